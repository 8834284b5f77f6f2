// Script values made values of extension types, and extension values made
// ones a script can hold.
#include "engine/extensions/value-bridge.h"

#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/record.h"
#include "foundation/set.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

std::string Utf8(TQStringRef string)
{
    char *t_chars = nullptr;
    if (!TQStringConvertToUTF8String(string, t_chars))
        return "?";
    std::string t_text(t_chars);
    TQMemoryDeallocate(t_chars);
    return t_text;
}

// A short text of the value's kind and contents.
std::string Describe(TQValueRef value)
{
    char t_number[32];
    std::string t_text;
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeNull:
        return "nothing";
    case kTQValueTypeCodeBoolean:
        return value == kTQTrue ? "true" : "false";
    case kTQValueTypeCodeNumber:
        snprintf(t_number, sizeof t_number, "%g", TQNumberFetchAsReal(static_cast<TQNumberRef>(value)));
        return std::string("n:") + t_number;
    case kTQValueTypeCodeString:
        return "s:" + Utf8(static_cast<TQStringRef>(value));
    case kTQValueTypeCodeName:
        return "name:" + Utf8(TQNameGetString(static_cast<TQNameRef>(value)));
    case kTQValueTypeCodeData:
        return "d:" + std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(static_cast<TQDataRef>(value))),
                                  TQDataGetLength(static_cast<TQDataRef>(value)));
    case kTQValueTypeCodeArray:
    {
        // Keys in order, so that the text does not hang on the hash order.
        std::vector<std::string> t_entries;
        uindex_t t_cursor = 0;
        TQNameRef t_key;
        TQValueRef t_element;
        while (TQArrayIterate(static_cast<TQArrayRef>(value), t_cursor, t_key, t_element))
            t_entries.push_back(Utf8(TQNameGetString(t_key)) + "=" + Describe(t_element));
        std::sort(t_entries.begin(), t_entries.end());
        for (const std::string &t_entry : t_entries)
            t_text += (t_text.empty() ? "" : ",") + t_entry;
        return "{" + t_text + "}";
    }
    case kTQValueTypeCodeProperList:
        for (uindex_t i = 0; i < TQProperListGetLength(static_cast<TQProperListRef>(value)); i++)
            t_text += (i == 0 ? "" : ",") +
                      Describe(TQProperListFetchElementAtIndex(static_cast<TQProperListRef>(value), i));
        return "[" + t_text + "]";
    case kTQValueTypeCodeRecord:
    {
        uindex_t t_cursor = 0;
        TQNameRef t_field;
        TQValueRef t_element;
        while (TQRecordIterate(static_cast<TQRecordRef>(value), t_cursor, t_field, t_element))
            t_text += (t_text.empty() ? "" : ",") + Utf8(TQNameGetString(t_field)) + "=" + Describe(t_element);
        return "record(" + t_text + ")";
    }
    case kTQValueTypeCodeForeignValue:
        return "foreign";
    default:
        return "other";
    }
}

TQValueRef Number(double value)
{
    TQNumberRef t_number = nullptr;
    EXPECT_TRUE(TQNumberCreateWithReal(value, t_number));
    return t_number;
}

// An array of the keys and values (the value is consumed).
TQValueRef Array(std::vector<std::pair<const char *, TQValueRef>> entries)
{
    TQArrayRef t_array = nullptr;
    EXPECT_TRUE(TQArrayCreateMutable(t_array));
    for (auto &t_entry : entries)
    {
        EXPECT_TRUE(TQArrayStoreValue(t_array, false, TQNAME(t_entry.first), t_entry.second));
        TQValueRelease(t_entry.second);
    }
    return t_array;
}

TQValueRef List(std::vector<TQValueRef> values)
{
    TQProperListRef t_list = nullptr;
    EXPECT_TRUE(TQProperListCreate(values.data(), uindex_t(values.size()), t_list));
    for (TQValueRef t_value : values)
        TQValueRelease(t_value);
    return t_list;
}

TQTypeInfoRef Optional(TQTypeInfoRef type)
{
    TQTypeInfoRef t_optional = nullptr;
    EXPECT_TRUE(TQOptionalTypeInfoCreate(type, t_optional));
    return t_optional;
}

TQTypeInfoRef OneFieldRecord()
{
    TQRecordTypeFieldInfo t_field = {TQNAME("x"), kTQNumberTypeInfo};
    TQTypeInfoRef t_type = nullptr;
    EXPECT_TRUE(TQRecordTypeInfoCreate(&t_field, 1, t_type));
    return t_type;
}

std::string PendingReason()
{
    TQErrorRef t_error = nullptr;
    if (!TQErrorCatch(t_error))
        return "";
    std::string t_message = Utf8(TQErrorGetMessage(t_error));
    TQValueRelease(t_error);
    return t_message;
}

struct ToTypeCase
{
    const char *what;
    TQValueRef value;  // consumed
    TQTypeInfoRef type;
    const char *result;  // null: not convertible
};

TEST(ValueBridge, ScriptValuesTowardsExtensionTypes)
{
    const ToTypeCase kCases[] = {
        {"text of a number", TQValueRetain(TQSTR("1e3")), kTQNumberTypeInfo, "n:1000"},
        {"empty text, optional number", TQValueRetain(kTQEmptyString), Optional(kTQNumberTypeInfo), "nothing"},
        {"empty text, number", TQValueRetain(kTQEmptyString), kTQNumberTypeInfo, nullptr},
        {"text that is no number", TQValueRetain(TQSTR("12abc")), kTQNumberTypeInfo, nullptr},
        {"TRUE", TQValueRetain(TQSTR("TRUE")), kTQBooleanTypeInfo, "true"},
        {"yes", TQValueRetain(TQSTR("yes")), kTQBooleanTypeInfo, nullptr},
        {"a name as text", TQValueRetain(TQNAME("Abc")), kTQStringTypeInfo, "s:Abc"},
        {"a boolean as text", TQValueRetain(kTQFalse), kTQStringTypeInfo, "s:false"},
        {"an integer as text", Number(12), kTQStringTypeInfo, "s:12"},
        {"a real in the number format", Number(0.125), kTQStringTypeInfo, "s:0.125"},
        {"nothing as text", TQValueRetain(kTQNull), kTQStringTypeInfo, "s:"},
        {"a list is no text", List({Number(1)}), kTQStringTypeInfo, nullptr},
        {"text as data", TQValueRetain(TQSTR("ab")), kTQDataTypeInfo, "d:ab"},
        {"text as an array", TQValueRetain(TQSTR("x")), kTQArrayTypeInfo, "{}"},
        {"names in an array become text", Array({{"k", TQValueRetain(TQNAME("v"))}}), kTQArrayTypeInfo, "{k=s:v}"},
        {"names at any depth, for any",
         Array({{"k", Array({{"j", TQValueRetain(TQNAME("v"))}})}}), kTQAnyTypeInfo, "{k={j=s:v}}"},
        {"a sequence as a list", Array({{"1", Number(1)}, {"2", Number(2)}, {"3", TQValueRetain(TQNAME("c"))}}),
         kTQProperListTypeInfo, "[n:1,n:2,s:c]"},
        {"keys 1 and 3 are no list", Array({{"1", Number(1)}, {"3", Number(3)}}), kTQProperListTypeInfo, nullptr},
        {"the empty array as a list", TQValueRetain(kTQEmptyArray), kTQProperListTypeInfo, "[]"},
        {"text is no one-field record", TQValueRetain(TQSTR("x")), OneFieldRecord(), nullptr},
        {"an array as a record, fields caseless", Array({{"X", TQValueRetain(TQSTR("2"))}}), OneFieldRecord(),
         "record(x=n:2)"},
        {"an array with another field", Array({{"y", Number(2)}}), OneFieldRecord(), nullptr},
        {"a field that does not convert", Array({{"x", TQValueRetain(TQSTR("two"))}}), OneFieldRecord(), nullptr},
        {"text to a foreign double", TQValueRetain(TQSTR("2.5")), TQForeignDoubleTypeInfo(), "foreign"},
        {"a set is no text", nullptr, kTQStringTypeInfo, nullptr},
    };
    for (const ToTypeCase &t_case : kCases)
    {
        SCOPED_TRACE(t_case.what);
        TQValueRef t_slot = t_case.value;
        if (t_slot == nullptr)
        {
            TQSetRef t_set = nullptr;
            ASSERT_TRUE(TQSetCreateSingleton(2, t_set));
            t_slot = t_set;
        }
        TQExecContext t_context;
        bool t_convertible = false;
        ASSERT_TRUE(TQExtensionConvertToType(t_context, t_case.type, t_slot, t_convertible)) << PendingReason();
        EXPECT_EQ(t_convertible, t_case.result != nullptr);
        if (t_case.result != nullptr)
        {
            EXPECT_EQ(Describe(t_slot), t_case.result);
        }
        TQValueRelease(t_slot);
    }
}

TEST(ValueBridge, NotConvertibleThrowsWhenAsked)
{
    TQExecContext t_context;
    TQValueRef t_slot = TQValueRetain(TQSTR("yes"));
    EXPECT_FALSE(TQExtensionConvertToTypeOrThrow(t_context, kTQBooleanTypeInfo, t_slot));
    EXPECT_EQ(PendingReason(), "cannot convert value");
    TQValueRelease(t_slot);
}

TEST(ValueBridge, ExtensionValuesMadeScriptValues)
{
    TQRecordRef t_record = nullptr;
    ASSERT_TRUE(TQRecordCreateMutable(OneFieldRecord(), t_record));
    TQValueRef t_seven = Number(7);
    ASSERT_TRUE(TQRecordStoreValue(t_record, TQNAME("x"), t_seven));
    TQValueRelease(t_seven);
    TQValueRef t_double = nullptr;
    {
        TQExecContext t_context;
        t_double = TQValueRetain(TQSTR("2.5"));
        bool t_convertible = false;
        ASSERT_TRUE(TQExtensionConvertToType(t_context, TQForeignDoubleTypeInfo(), t_double, t_convertible));
    }
    const struct
    {
        const char *what;
        TQValueRef value;
        const char *result;
    } kCases[] = {
        {"a name stays", TQValueRetain(TQNAME("n")), "name:n"},
        {"a list of lists", List({List({Number(1), TQValueRetain(TQSTR("a"))}), List({})}), "{1={1=n:1,2=s:a},2={}}"},
        {"an array keeps its keys", Array({{"k", List({Number(2)})}, {"3", Number(3)}}), "{3=n:3,k={1=n:2}}"},
        {"a record by its field names", t_record, "{x=n:7}"},
        {"a foreign double", t_double, "n:2.5"},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.what);
        TQValueRef t_slot = t_case.value;
        ASSERT_TRUE(TQExtensionMakeScriptValue(t_slot)) << PendingReason();
        EXPECT_EQ(Describe(t_slot), t_case.result);
        TQValueRelease(t_slot);
    }

    TQSetRef t_set = nullptr;
    ASSERT_TRUE(TQSetCreateSingleton(1, t_set));
    TQValueRef t_slot = t_set;
    EXPECT_FALSE(TQExtensionMakeScriptValue(t_slot));
    EXPECT_EQ(PendingReason(), "unrepresentable value");
    TQValueRelease(t_slot);
    // Also inside an array.
    t_slot = Array({{"inner", TQValueRetain(kTQStringTypeInfo)}});
    EXPECT_FALSE(TQExtensionMakeScriptValue(t_slot));
    EXPECT_EQ(PendingReason(), "unrepresentable value");
    TQValueRelease(t_slot);
}

}  // namespace
