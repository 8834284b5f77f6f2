// The enumeration helpers that name property values, as extension code and
// the property tables use them.

#include "engine/objects/object/property-types.h"
#include "engine/script/exec-context.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

const TQEnumPropertyTypeEntry kModes[] = {{"plain", 0, 0}, {"bold", 1, 0}, {"heavy", 1, 0}, {"hidden", 7, 1}};
const TQEnumPropertyType kModesType = {"Test.Modes", 4, kModes};
const TQSetPropertyTypeEntry kEdges[] = {{"top", 3}, {"left", 0}, {"none", -1}, {"right", 31}};
const TQSetPropertyType kEdgesType = {"Test.Edges", 4, kEdges};

std::string TextOf(const TQExecValue &value)
{
    if (value.type != kTQExecTypeString)
        return "<not a string>";
    char *t_text = nullptr;
    uindex_t t_length = 0;
    if (!TQStringConvertToUTF8(value.payload.stringref, t_text, t_length))
        return "<unreadable>";
    std::string t_result(t_text, t_length);
    free(t_text);
    return t_result;
}

TEST(EnumTables, TheFirstEntryOfAValueNamesItAndNoEntryLeavesTheValue)
{
    TQExecContext t_ctxt;
    struct Case
    {
        int32_t value;
        const char *name;
    };
    // The entry a fetch reports is named too; a later entry of the same value is not.
    for (Case t_case : {Case{0, "plain"}, Case{1, "bold"}, Case{7, "hidden"}})
    {
        TQExecValue t_value = TQExecValueMakeNone();
        EXPECT_TRUE(TQEnumTableNameOfValue(t_ctxt, &kModesType, t_case.value, t_value));
        EXPECT_EQ(TextOf(t_value), t_case.name);
        TQExecValueFree(t_value);
    }
    TQExecValue t_value = TQExecValueMakeNone();
    EXPECT_FALSE(TQEnumTableNameOfValue(t_ctxt, &kModesType, 5, t_value));
    EXPECT_EQ(t_value.type, kTQExecTypeNone);
    EXPECT_FALSE(t_ctxt.hasError());
}

TEST(EnumTables, TheNamesOfASetComeInTableOrder)
{
    struct Case
    {
        uint32_t mask;
        const char *names;
    };
    for (Case t_case : {Case{0, ""}, Case{0x9u, "top,left"}, Case{0x80000008u, "top,right"}, Case{0x4u, ""}})
    {
        TQExecStatus t_status = kTQExecStatusNormal;
        TQExecValue t_value = TQExecValueMakeNone();
        TQEnumTableNamesOfSet(t_status, &kEdgesType, t_case.mask, t_value);
        EXPECT_EQ(t_status, kTQExecStatusNormal);
        EXPECT_EQ(TextOf(t_value), t_case.names) << t_case.mask;
        TQExecValueFree(t_value);
    }
}

}  // namespace
