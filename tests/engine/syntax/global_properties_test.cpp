// The global property table: its rows as the language words map onto them,
// the keyed and effective forms, shared accessors, and reading and setting
// through the rows.

#include "engine/script/handler.h"
#include "engine/exec/global-settings.h"
#include "engine/runtime/clipboard.h"
#include "engine/script/parse-factories.h"
#include "tests/engine/syntax/global_property_access.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace
{

TEST(GlobalPropertyTable, RowsKeepTheirOrderCodesAndFlags)
{
    struct Case
    {
        uint32_t index;
        uint32_t id;
        uint32_t code;
        bool setter;
        uint8_t effective;
        uint8_t has_effective;
        uint8_t is_array;
        const char *descriptor;
    };
    const Case t_cases[] = {
        {0, 9, 1, true, 0, 0, 0, nullptr},                      // casesensitive: context-local rows first
        {4, 13, 11, true, 0, 0, 0, nullptr},                    // itemdelimiter
        {6, 16, 11, true, 0, 0, 0, nullptr},                    // rowdelimiter before linedelimiter
        {11, 17, 24, true, 0, 0, 0, "Engine.NumberFormat"},     // numberformat
        {12, 97, 22, false, 0, 0, 0, "PrinterFeatures"},        // printerfeatures
        {37, 197, 23, true, 0, 0, 0, "Server.ErrorMode"},       // errormode
        {46, 746, 11, true, 0, 0, 1, nullptr},                  // kwxlibrarymapping, keyed only
        {54, 133, 24, true, 0, 0, 0, "Interface.Backdrop"},     // backdrop
        {83, 623, 8, true, 0, 1, 0, nullptr},                   // stacklimit
        {84, 623, 8, false, 1, 1, 0, nullptr},                  // the effective stacklimit
        {155, 143, 24, true, 0, 0, 0, "Interface.StackFileVersion"},
        {158, 21, 29, true, 0, 0, 0, nullptr},                  // cursor
        {243, 123, 0, true, 0, 0, 1, nullptr},                  // clipboarddata[key]
        {245, 123, 0, true, 0, 0, 0, nullptr},                  // clipboarddata
        {264, 748, 23, false, 0, 0, 0, "SystemAppearance"},     // systemappearance, last
    };
    for (const Case &t_case : t_cases)
    {
        const TQPropertyInfo &t_row = kTQGlobalPropertyTable[t_case.index];
        EXPECT_EQ(t_row.property_id, t_case.id) << t_case.index;
        EXPECT_EQ(t_row.type, t_case.code) << t_case.index;
        EXPECT_EQ(t_row.setter.none != nullptr, t_case.setter) << t_case.index;
        EXPECT_NE(t_row.getter.none, nullptr) << t_case.index;
        EXPECT_EQ(t_row.effective, t_case.effective) << t_case.index;
        EXPECT_EQ(t_row.has_effective, t_case.has_effective) << t_case.index;
        EXPECT_EQ(t_row.is_array, t_case.is_array) << t_case.index;
        EXPECT_EQ(t_row.chunk, 0u) << t_case.index;
        const char *t_name = nullptr;
        if (t_row.type_info != nullptr && t_case.code == 24)
            t_name = static_cast<const TQCustomPropertyType *>(t_row.type_info)->name;
        else if (t_row.type_info != nullptr && t_case.code == 23)
            t_name = static_cast<const TQEnumPropertyType *>(t_row.type_info)->name;
        else if (t_row.type_info != nullptr)
            t_name = static_cast<const TQSetPropertyType *>(t_row.type_info)->name;
        EXPECT_STREQ(t_name, t_case.descriptor) << t_case.index;
    }

    // Only the stacklimit rows carry an effective pair; every row of codes
    // 22-24 has its descriptor, and no other row has one.
    uint32_t t_paired = 0;
    for (const TQPropertyInfo &t_row : kTQGlobalPropertyTable)
    {
        if (t_row.has_effective != 0)
        {
            EXPECT_EQ(t_row.property_id, 623u);
            t_paired++;
        }
        EXPECT_EQ(t_row.type_info != nullptr, t_row.type >= 22 && t_row.type <= 24) << t_row.property_id;
    }
    EXPECT_EQ(t_paired, 2u);
}

TEST(GlobalPropertyTable, EnumerationsAndSetsListTheirEntriesInOrder)
{
    const auto *t_errormode = static_cast<const TQEnumPropertyType *>(kTQGlobalPropertyTable[37].type_info);
    ASSERT_EQ(t_errormode->count, 5u);
    EXPECT_STREQ(t_errormode->entries[0].name, "");
    EXPECT_NE(t_errormode->entries[0].fetch_only, 0);
    EXPECT_STREQ(t_errormode->entries[4].name, "debugger");
    EXPECT_EQ(t_errormode->entries[4].value, 4);
    EXPECT_NE(t_errormode->entries[4].fetch_only, 0);
    EXPECT_EQ(t_errormode->entries[2].value, 3);  // "stderr" before "inline"

    // The two security rows share one descriptor.
    const TQPropertyInfo *t_categories = TQGlobalPropertyFind(622, false, false);
    const TQPropertyInfo *t_permissions = TQGlobalPropertyFind(621, false, false);
    ASSERT_NE(t_categories, nullptr);
    ASSERT_NE(t_permissions, nullptr);
    EXPECT_EQ(t_categories->type_info, t_permissions->type_info);
    const auto *t_set = static_cast<const TQSetPropertyType *>(t_categories->type_info);
    ASSERT_EQ(t_set->count, 11u);
    EXPECT_STREQ(t_set->entries[3].name, "registryRead");
    EXPECT_EQ(t_set->entries[10].bit, 10);
}

TEST(GlobalPropertyTable, KeyedEffectiveAndSharedRows)
{
    // Keyed and plain clipboard rows are different rows of one id.
    const TQPropertyInfo *t_keyed = TQGlobalPropertyFind(123, false, true);
    const TQPropertyInfo *t_plain = TQGlobalPropertyFind(123, false, false);
    ASSERT_NE(t_keyed, nullptr);
    ASSERT_NE(t_plain, nullptr);
    EXPECT_NE(t_keyed, t_plain);
    EXPECT_EQ(t_keyed->is_array, 1);
    for (uint32_t t_id : {118u, 736u, 737u, 738u, 739u})
    {
        EXPECT_NE(TQGlobalPropertyFind(t_id, false, true), nullptr) << t_id;
        EXPECT_NE(TQGlobalPropertyFind(t_id, false, false), nullptr) << t_id;
    }

    // The library mapping exists keyed only.
    EXPECT_EQ(TQGlobalPropertyFind(746, false, false), nullptr);
    EXPECT_NE(TQGlobalPropertyFind(746, false, true), nullptr);

    // The effective stacklimit is its own, read-only row; other rows serve
    // both forms.
    const TQPropertyInfo *t_limit = TQGlobalPropertyFind(623, false, false);
    const TQPropertyInfo *t_effective = TQGlobalPropertyFind(623, true, false);
    ASSERT_NE(t_limit, nullptr);
    ASSERT_NE(t_effective, nullptr);
    EXPECT_NE(t_limit, t_effective);
    EXPECT_EQ(t_effective->setter.none, nullptr);
    EXPECT_EQ(TQGlobalPropertyFind(13, true, false), TQGlobalPropertyFind(13, false, false));
    EXPECT_EQ(TQGlobalPropertyFind(999, false, false), nullptr);

    // Shared accessors: the pen sizes, and the print text attributes.
    const TQPropertyInfo *t_linesize = TQGlobalPropertyFind(286, false, false);
    for (uint32_t t_id : {151u, 152u})
    {
        const TQPropertyInfo *t_row = TQGlobalPropertyFind(t_id, false, false);
        ASSERT_NE(t_row, nullptr);
        EXPECT_EQ(t_row->getter.plain, t_linesize->getter.plain) << t_id;
        EXPECT_EQ(t_row->setter.plain, t_linesize->setter.plain) << t_id;
    }
    const uint32_t t_pairs[][2] = {{298, 111}, {299, 112}, {300, 113}, {661, 114}};
    for (const auto &t_pair : t_pairs)
    {
        const TQPropertyInfo *t_text = TQGlobalPropertyFind(t_pair[0], false, false);
        const TQPropertyInfo *t_print = TQGlobalPropertyFind(t_pair[1], false, false);
        EXPECT_EQ(t_text->getter.plain, t_print->getter.plain) << t_pair[0];
        EXPECT_EQ(t_text->setter.plain, t_print->setter.plain) << t_pair[0];
    }
    const TQPropertyInfo *t_align = TQGlobalPropertyFind(297, false, false);
    const TQPropertyInfo *t_print_align = TQGlobalPropertyFind(110, false, false);
    EXPECT_EQ(t_align->getter.plain, t_print_align->getter.plain);
    EXPECT_EQ(t_align->setter.none, nullptr);
    EXPECT_NE(t_print_align->setter.none, nullptr);
}

// A lookup answers the first row in table order that fits the id and the
// forms asked, for every id there is and a few beyond, or none.
TEST(GlobalPropertyTable, LookupsFindTheFirstFittingRow)
{
    uint32_t t_largest = 0;
    for (const TQPropertyInfo &t_row : kTQGlobalPropertyTable)
        t_largest = std::max(t_largest, t_row.property_id);
    for (uint32_t t_id = 0; t_id <= t_largest + 2; t_id++)
        for (int t_form = 0; t_form < 4; t_form++)
        {
            bool t_effective = (t_form & 1) != 0;
            bool t_array = (t_form & 2) != 0;
            const TQPropertyInfo *t_expected = nullptr;
            for (const TQPropertyInfo &t_row : kTQGlobalPropertyTable)
                if (t_row.property_id == t_id && t_row.is_array == (t_array ? 1 : 0) &&
                    (t_row.has_effective == 0 || t_row.effective == (t_effective ? 1 : 0)))
                {
                    t_expected = &t_row;
                    break;
                }
            ASSERT_EQ(TQGlobalPropertyFind(t_id, t_effective, t_array), t_expected) << t_id << " " << t_form;
        }
    EXPECT_EQ(TQGlobalPropertyFind(0xFFFFFFFFu, false, false), nullptr);
}

TEST(GlobalPropertyTable, EverySettableRowOfAFetchOnlyCodeIsReadOnly)
{
    std::set<uint32_t> t_ids;
    for (const TQPropertyInfo &t_row : kTQGlobalPropertyTable)
    {
        t_ids.insert(t_row.property_id);
        if (t_row.type == 37)
        {
            EXPECT_EQ(t_row.setter.none, nullptr) << t_row.property_id;
        }
    }
    // Shared ids: stacklimit and the six data rows pairs.
    EXPECT_EQ(t_ids.size() + 7, kTQGlobalPropertyCount);
}

using GlobalProperties = GlobalPropertyFixture;

TEST_F(GlobalProperties, ContextLocalRowsReadAndWriteTheContext)
{
    EXPECT_EQ(Get(13), ",");
    EXPECT_TRUE(Set(13, ";"));
    EXPECT_EQ(Get(13), ";");
    EXPECT_EQ(GlobalText(ctxt.item_delimiter), ";");
    EXPECT_EQ(Get(9), "false");
    EXPECT_TRUE(Set(9, "true"));
    EXPECT_TRUE(ctxt.getCaseSensitive());
    EXPECT_EQ(Get(11), "35");
    EXPECT_EQ(Get(17), "0.######");
    EXPECT_TRUE(Set(17, "0.00##"));
    EXPECT_EQ(ctxt.number_format.width, 6);
    EXPECT_EQ(ctxt.number_format.max_decimals, 4);
    EXPECT_EQ(ctxt.number_format.min_decimals, 2);
    EXPECT_EQ(Get(17), "0.00##");

    // A fresh context has its own defaults.
    TQExecContext t_other;
    EXPECT_EQ(GlobalText(t_other.item_delimiter), ",");
}

TEST_F(GlobalProperties, FailuresOfTheRowsAndOfLaterLayers)
{
    struct Case
    {
        uint32_t id;
        const char *key;
        bool effective;
        const char *value;  // null: read
        const char *read;
        const char *codes;
        bool no_setter;
    };
    const Case t_cases[] = {
        // No plain row: the expression records 456.
        {746, nullptr, false, nullptr, "<456>", "", false},
        // The effective stacklimit cannot be set: 448.
        {623, nullptr, true, "100", nullptr, "", true},
        {623, nullptr, true, nullptr, "8388608", "", false},
        {623, nullptr, false, "100", nullptr, "", false},
        // Read-only rows.
        {208, nullptr, false, "x", nullptr, "", true},
        {213, nullptr, false, "x", nullptr, "", true},
        // A fetch-only enumeration name.
        {197, nullptr, false, "debugger", nullptr, "855", false},
        // No printer before engine open: reads fail. The clipboard is empty
        // until a text is set.
        {97, nullptr, false, nullptr, "<failed>", "456", false},
        {123, "text", false, nullptr, "", "", false},
        {123, nullptr, false, "x", nullptr, "", false},
        {123, "text", false, nullptr, "x", "", false},
        // No library mapping to read or write: 907.
        {746, "lib", false, nullptr, "<failed>", "907", false},
        {746, "lib", false, "/x.so", nullptr, "907", false},
        // A destination without "file:" is no destination.
        {96, nullptr, false, "file", nullptr, "438", false},
    };
    TQClipboardGetSystem()->clear();
    for (const Case &t_case : t_cases)
    {
        Codes();
        if (t_case.value == nullptr)
        {
            EXPECT_EQ(Get(t_case.id, t_case.key, t_case.effective), t_case.read) << t_case.id;
        }
        else
        {
            EXPECT_FALSE(Set(t_case.id, t_case.value, t_case.key, t_case.effective) && t_case.codes[0] != '\0')
                << t_case.id;
            EXPECT_EQ(no_setter, t_case.no_setter) << t_case.id;
        }
        EXPECT_EQ(Codes(), t_case.codes) << t_case.id;
    }
    TQClipboardGetSystem()->clear();
    EXPECT_EQ(g_stacklimit, 100u);
    EXPECT_EQ(Get(623), "100");
    EXPECT_EQ(Get(623, nullptr, true), "8388608");
}

TEST_F(GlobalProperties, ParserSettings)
{
    EXPECT_EQ(Get(136), "false");
    EXPECT_TRUE(Set(136, "true"));
    EXPECT_TRUE(g_explicit_variables);
    EXPECT_TRUE(Set(136, "false"));
    EXPECT_FALSE(g_explicit_variables);
    EXPECT_TRUE(Set(137, "true"));
    EXPECT_TRUE(g_preserve_variables);
    EXPECT_EQ(Get(137), "true");
    EXPECT_TRUE(Set(137, "false"));
}

TEST_F(GlobalProperties, SecurityCanOnlyTighten)
{
    EXPECT_EQ(Get(621), "disk,network,process,registryRead,registryWrite,printing,privacy,applescript,doalternate,"
                        "external,extension");
    EXPECT_TRUE(Set(621, "disk,network,Process"));
    EXPECT_EQ(Get(621), "disk,network");
    EXPECT_TRUE(Set(621, "disk,network,process"));
    EXPECT_EQ(Get(621), "disk,network");
    EXPECT_EQ(Get(145), "false");
    EXPECT_TRUE(Set(145, "false"));
    EXPECT_EQ(Get(145), "true");
    EXPECT_EQ(Get(621), "");
}

}  // namespace
