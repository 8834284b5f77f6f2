// The typed property fetch and store over every value type code.
#include "engine/objects/object/property-types.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/properlist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

std::string Native(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

// What the test accessors hand out and what the setters were given.
struct Fake
{
    // Getter side.
    uint8_t native[16];
    bool no_value = false;
    bool mixed = false;
    std::vector<int32_t> integers;
    std::vector<std::string> strings;
    std::vector<double> reals;
    std::vector<TQPoint> points;
    // Setter side.
    int set_calls = 0;
    bool set_null = false;
    uint8_t stored[16];
    std::vector<std::string> stored_strings;
    std::vector<int32_t> stored_integers;
    std::vector<double> stored_reals;
    std::vector<TQPoint> stored_points;
    // Custom type.
    int frees = 0;
};

Fake *s_fake = nullptr;
uint32_t s_code = 0;

// Custom values are as large as their type says; everything else fits the
// engine's native storage.
size_t NativeSize()
{
    return s_code == 24 || s_code == 59 ? sizeof(int32_t) : sizeof(s_fake->native);
}

// Reference codes hand setters one reference.
size_t SetterSize()
{
    switch (s_code)
    {
    case 0: case 11: case 12: case 21: case 31: case 36: case 58:
        return sizeof(void *);
    default:
        return NativeSize();
    }
}

void GetPlain(TQExecContext &, const TQPropertyTarget &, void *r_native)
{
    memcpy(r_native, s_fake->native, NativeSize());
}

void GetOptional(TQExecContext &, const TQPropertyTarget &, void *&x_native)
{
    if (s_fake->no_value)
        x_native = nullptr;
    else
        memcpy(x_native, s_fake->native, NativeSize());
}

void *MakeCounted(uint32_t code, uindex_t &r_count)
{
    void *t_array = nullptr;
    switch (code)
    {
    case 38:
    case 46:
    case 63:
    {
        r_count = uindex_t(s_fake->strings.size());
        EXPECT_TRUE(TQMemoryAllocate(sizeof(TQStringRef) * (r_count + 1), t_array));
        for (uindex_t i = 0; i < r_count; i++)
            EXPECT_TRUE(TQStringCreateWithCString(s_fake->strings[i].c_str(), static_cast<TQStringRef *>(t_array)[i]));
        break;
    }
    case 41:
        r_count = uindex_t(s_fake->reals.size());
        EXPECT_TRUE(TQMemoryAllocate(sizeof(double) * (r_count + 1), t_array));
        memcpy(t_array, s_fake->reals.data(), sizeof(double) * r_count);
        break;
    case 42:
    case 66:
        r_count = uindex_t(s_fake->points.size());
        EXPECT_TRUE(TQMemoryAllocate(sizeof(TQPoint) * (r_count + 1), t_array));
        memcpy(t_array, s_fake->points.data(), sizeof(TQPoint) * r_count);
        break;
    default:
        r_count = uindex_t(s_fake->integers.size());
        EXPECT_TRUE(TQMemoryAllocate(sizeof(int32_t) * (r_count + 1), t_array));
        memcpy(t_array, s_fake->integers.data(), sizeof(int32_t) * r_count);
        break;
    }
    return t_array;
}

void GetCounted(TQExecContext &, const TQPropertyTarget &, uindex_t &r_count, void *&r_array)
{
    r_array = MakeCounted(s_code, r_count);
}

void GetMixed(TQExecContext &, const TQPropertyTarget &, bool &r_mixed, void *&x_native, uindex_t &r_count)
{
    r_mixed = s_fake->mixed;
    if (s_code == 62 || s_code == 63 || s_code == 64)
        x_native = MakeCounted(s_code, r_count);
    else if (s_fake->no_value)
        x_native = nullptr;
    else
        memcpy(x_native, s_fake->native, NativeSize());
}

void GetTyped(TQExecContext &, const TQPropertyTarget &, TQExecValue &r_value)
{
    r_value.payload.bits = 0;
    r_value.payload.sint = -12;
    r_value.type = kTQExecTypeInt;
}

void GetFailing(TQExecContext &ctxt, const TQPropertyTarget &, void *)
{
    ctxt.status = kTQExecStatusError;
}

void SetPlain(TQExecContext &, const TQPropertyTarget &, const void *native)
{
    s_fake->set_calls += 1;
    s_fake->set_null = native == nullptr;
    if (native != nullptr)
        memcpy(s_fake->stored, native, SetterSize());
}

void SetCounted(TQExecContext &, const TQPropertyTarget &, uindex_t count, const void *array)
{
    s_fake->set_calls += 1;
    s_fake->set_null = array == nullptr;
    for (uindex_t i = 0; i < count; i++)
        switch (s_code)
        {
        case 38:
        case 46:
        case 63:
            s_fake->stored_strings.push_back(Native(static_cast<const TQStringRef *>(array)[i]));
            break;
        case 41:
            s_fake->stored_reals.push_back(static_cast<const double *>(array)[i]);
            break;
        case 42:
        case 66:
            s_fake->stored_points.push_back(static_cast<const TQPoint *>(array)[i]);
            break;
        default:
            s_fake->stored_integers.push_back(static_cast<const int32_t *>(array)[i]);
            break;
        }
}

void SetTyped(TQExecContext &, const TQPropertyTarget &, TQExecValue &x_value)
{
    s_fake->set_calls += 1;
    TQExecValueFree(x_value);
}

const TQEnumPropertyTypeEntry kEofEntries[] = {{"", 0, 0}, {"eof", 1, 0}, {"reported", 2, 1}};
const TQEnumPropertyType kEofEnum = {"Files.EofEnum", 3, kEofEntries};
const TQSetPropertyTypeEntry kSetEntries[] = {{"shift", 0}, {"control", 2}, {"alt", 5}};
const TQSetPropertyType kModifierSet = {"Test.Modifiers", 3, kSetEntries};

bool CustomParse(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    if (!TQStringBeginsWithCString(text, "#", kTQStringCompareExact))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    *static_cast<int32_t *>(r_value) = int32_t(TQStringGetLength(text));
    return true;
}

bool CustomFormat(TQExecContext &, const void *value, TQStringRef &r_text)
{
    return TQStringFormat(r_text, "#%d", *static_cast<const int32_t *>(value));
}

void CustomFree(TQExecContext &, void *)
{
    s_fake->frees += 1;
}

const TQCustomPropertyType kCustom = {"Test.Custom", sizeof(int32_t), CustomParse, CustomFormat, CustomFree};

class PropertyTyped : public ::testing::Test
{
public:
    void SetUp() override
    {
        s_fake = &fake;
        memset(fake.native, 0, sizeof(fake.native));
        memset(fake.stored, 0, sizeof(fake.stored));
        m_saved = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ctxt.line = 4;
        ctxt.column = 9;
    }
    void TearDown() override
    {
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = m_saved;
        s_fake = nullptr;
    }

    TQPropertyInfo Entry(uint32_t code)
    {
        s_code = code;
        TQPropertyInfo t_info{};
        t_info.property_id = 1;
        t_info.type = code;
        switch (code)
        {
        case 22:
            t_info.type_info = &kModifierSet;
            break;
        case 23:
        case 35:
        case 60:
        case 61:
            t_info.type_info = &kEofEnum;
            break;
        case 24:
        case 59:
            t_info.type_info = &kCustom;
            break;
        default:
            break;
        }
        bool t_counted = code == 38 || code == 39 || code == 41 || code == 42 || code == 44 || code == 46 ||
                         code == 66 || code == 62 || code == 63;
        if (code == 65)
        {
            t_info.getter.typed = GetTyped;
            t_info.setter.typed = SetTyped;
        }
        else if (code >= 47 && code <= 64)
            t_info.getter.mixed = GetMixed;
        else if (t_counted)
            t_info.getter.counted = GetCounted;
        else if ((code >= 25 && code <= 35 && code != 31))
            t_info.getter.optional = GetOptional;
        else
            t_info.getter.plain = GetPlain;
        if (code != 65)
        {
            if (t_counted)
                t_info.setter.counted = SetCounted;
            else
                t_info.setter.plain = SetPlain;
        }
        return t_info;
    }

    template <typename T>
    void Give(T value)
    {
        static_assert(sizeof(T) <= sizeof(fake.native));
        memcpy(fake.native, &value, sizeof(T));
    }

    template <typename T>
    T Stored()
    {
        T t_value;
        memcpy(&t_value, fake.stored, sizeof(T));
        return t_value;
    }

    // Fetch as text (through the context's conversion).
    std::string FetchText(uint32_t code)
    {
        TQPropertyInfo t_info = Entry(code);
        TQExecValue t_value = TQExecValueMakeNone();
        TQPropertyFetchTyped(ctxt, t_info, TQPropertyTarget{nullptr, 0, nullptr}, t_value);
        EXPECT_FALSE(ctxt.isFailed());
        TQExecPayload t_text;
        EXPECT_TRUE(ctxt.convertExecValue(t_value.type, t_value.payload, kTQExecTypeString, t_text));
        std::string t_out = Native(t_text.stringref);
        TQValueRelease(t_text.stringref);
        return t_out;
    }

    TQExecValue Fetch(uint32_t code)
    {
        TQPropertyInfo t_info = Entry(code);
        TQExecValue t_value = TQExecValueMakeNone();
        TQPropertyFetchTyped(ctxt, t_info, TQPropertyTarget{nullptr, 0, nullptr}, t_value);
        return t_value;
    }

    // Stores a text value (exec type 1) and answers whether the context is
    // still fine.
    bool StoreText(uint32_t code, const char *text)
    {
        TQPropertyInfo t_info = Entry(code);
        TQStringRef t_string;
        EXPECT_TRUE(TQStringCreateWithCString(text, t_string));
        TQExecValue t_value;
        TQExecValueSetValueRef(t_value, t_string);
        t_value.type = kTQExecTypeValue;
        TQPropertyStoreTyped(ctxt, t_info, TQPropertyTarget{nullptr, 0, nullptr}, t_value);
        return !ctxt.isFailed();
    }

    std::string Errors()
    {
        TQStringRef t_text;
        EXPECT_TRUE(TQExecErrors->copyText(t_text));
        std::string t_out = Native(t_text);
        TQValueRelease(t_text);
        return t_out;
    }

    void Reset()
    {
        ctxt.status = kTQExecStatusNormal;
        TQExecErrors->clear();
        fake.set_calls = 0;
        fake.set_null = false;
        fake.stored_strings.clear();
        fake.stored_integers.clear();
        fake.stored_reals.clear();
        fake.stored_points.clear();
    }

    Fake fake;
    TQExecContext ctxt;
    TQErrorList *m_saved = nullptr;
};

TEST_F(PropertyTyped, PlainCodesFetchTheirExecType)
{
    struct Case
    {
        uint32_t code;
        void (*give)(PropertyTyped &);
        TQExecType type;
        const char *text;
    };
    const Case t_cases[] = {
        {1, [](PropertyTyped &t) { t.Give<bool>(true); }, kTQExecTypeBool, "true"},
        {2, [](PropertyTyped &t) { t.Give<int16_t>(-300); }, kTQExecTypeInt, "-300"},
        {3, [](PropertyTyped &t) { t.Give<int32_t>(-70000); }, kTQExecTypeInt, "-70000"},
        {4, [](PropertyTyped &t) { t.Give<uint32_t>(4000000000u); }, kTQExecTypeUInt, "4000000000"},
        {5, [](PropertyTyped &t) { t.Give<uint16_t>(65535); }, kTQExecTypeUInt, "65535"},
        {9, [](PropertyTyped &t) { t.Give<double>(0.25); }, kTQExecTypeDouble, "0.25"},
        {10, [](PropertyTyped &t) { t.Give<char_t>('q'); }, kTQExecTypeChar, "q"},
        {13, [](PropertyTyped &t) { t.Give<TQColor>(TQColor{0xFF00, 0, 0x1000}); }, kTQExecTypeColor, "255,0,16"},
        {14, [](PropertyTyped &t) { t.Give<TQRectangle>(TQRectangle{1, 2, 3, 4}); }, kTQExecTypeRectangle,
         "1,2,4,6"},
        {15, [](PropertyTyped &t) { t.Give<TQRectangle32>(TQRectangle32{-1, 2, 100000, 4}); }, kTQExecTypeString,
         "-1,2,99999,6"},
        {16, [](PropertyTyped &t) { t.Give<TQPoint>(TQPoint{-5, 6}); }, kTQExecTypePoint, "-5,6"},
        {17, [](PropertyTyped &t) { t.Give<TQPoint32>(TQPoint32{70000, -1}); }, kTQExecTypeString, "70000,-1"},
        {18, [](PropertyTyped &t) { t.Give<TQQuad32>(TQQuad32{{1, 2, 3, 4}}); }, kTQExecTypeString, "1,2,3,4"},
        {22, [](PropertyTyped &t) { t.Give<uint32_t>((1u << 0) | (1u << 5) | (1u << 9)); }, kTQExecTypeString,
         "shift,alt"},
        {23, [](PropertyTyped &t) { t.Give<int32_t>(1); }, kTQExecTypeString, "eof"},
        {24, [](PropertyTyped &t) { t.Give<int32_t>(42); }, kTQExecTypeString, "#42"},
        {11, [](PropertyTyped &t) { t.Give<TQStringRef>(nullptr); }, kTQExecTypeString, ""},
        {31, [](PropertyTyped &t) { t.Give<TQStringRef>(nullptr); }, kTQExecTypeString, ""},
        {21, [](PropertyTyped &t) { t.Give<TQArrayRef>(nullptr); }, kTQExecTypeString, ""},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.code);
        Reset();
        memset(fake.native, 0, sizeof(fake.native));
        c.give(*this);
        TQExecValue t_value = Fetch(c.code);
        EXPECT_EQ(t_value.type, c.type);
        TQExecPayload t_text;
        ASSERT_TRUE(ctxt.convertExecValue(t_value.type, t_value.payload, kTQExecTypeString, t_text));
        EXPECT_EQ(Native(t_text.stringref), c.text);
        TQValueRelease(t_text.stringref);
    }
    EXPECT_EQ(fake.frees, 1);  // the custom value was freed after formatting
}

TEST_F(PropertyTyped, ReferenceCodesHandOverTheirValue)
{
    TQStringRef t_string;
    ASSERT_TRUE(TQStringCreateWithCString("label", t_string));
    Give<TQStringRef>(t_string);
    EXPECT_EQ(FetchText(11), "label");

    TQNameRef t_name;
    ASSERT_TRUE(TQNameCreate(TQSTR("menu"), t_name));
    Give<TQNameRef>(t_name);
    TQExecValue t_value = Fetch(36);
    EXPECT_EQ(t_value.type, kTQExecTypeName);
    TQExecValueFree(t_value);

    TQProperListRef t_list;
    TQValueRef t_elements[] = {TQSTR("a"), TQSTR("b")};
    ASSERT_TRUE(TQProperListCreate(t_elements, 2, t_list));
    Give<TQProperListRef>(t_list);
    EXPECT_EQ(FetchText(37), "a\nb");
    ASSERT_TRUE(TQProperListCreate(t_elements, 2, t_list));
    Give<TQProperListRef>(t_list);
    EXPECT_EQ(FetchText(43), "a,b");

    t_value = Fetch(65);
    EXPECT_EQ(t_value.type, kTQExecTypeInt);
    EXPECT_EQ(t_value.payload.sint, -12);
}

TEST_F(PropertyTyped, OptionalAndMixedFetch)
{
    Give<uint16_t>(12);
    EXPECT_EQ(FetchText(28), "12");
    fake.no_value = true;
    EXPECT_EQ(FetchText(28), "");
    EXPECT_EQ(FetchText(56), "");
    fake.no_value = false;
    EXPECT_EQ(FetchText(50), "12");
    fake.mixed = true;
    EXPECT_EQ(FetchText(50), "mixed");
    fake.integers = {1, 2};
    EXPECT_EQ(FetchText(62), "mixed");
    fake.mixed = false;
    EXPECT_EQ(FetchText(62), "1,2");
    EXPECT_EQ(FetchText(64), "1\n2");
    fake.strings = {"x", "y"};
    EXPECT_EQ(FetchText(63), "x,y");
    fake.mixed = true;
    EXPECT_EQ(FetchText(63), "mixed");  // its strings are released all the same
}

TEST_F(PropertyTyped, CountedFetchJoinsAndFrees)
{
    fake.strings = {"one", "", "three"};
    EXPECT_EQ(FetchText(38), "one\n\nthree");
    EXPECT_EQ(FetchText(46), "one\n\nthree");
    fake.integers = {-1, 20};
    EXPECT_EQ(FetchText(39), "-1\n20");
    EXPECT_EQ(FetchText(44), "-1,20");
    fake.reals = {0.5};
    EXPECT_EQ(FetchText(41), "0.500000");
    fake.points = {TQPoint{1, 2}, TQPoint{kTQPointBreak, kTQPointBreak}, TQPoint{3, 4}};
    EXPECT_EQ(FetchText(42), "1,2\n\n3,4");
}

TEST_F(PropertyTyped, GetterFailureStops)
{
    TQPropertyInfo t_info = Entry(5);
    t_info.getter.plain = GetFailing;
    TQExecValue t_value = TQExecValueMakeNone();
    TQPropertyFetchTyped(ctxt, t_info, TQPropertyTarget{nullptr, 0, nullptr}, t_value);
    EXPECT_EQ(ctxt.status, kTQExecStatusError);
    EXPECT_EQ(t_value.type, kTQExecTypeNone);
}

TEST_F(PropertyTyped, RangesOfTheNumericCodes)
{
    struct Case
    {
        uint32_t code;
        const char *text;
        bool stored;
    };
    const Case t_cases[] = {
        {2, "32767", true},   {2, "-32768", true},   {2, "40000", false}, {5, "65535", true},
        {5, "65536", false},  {26, "255", true},     {26, "256", false},  {27, "-32769", false},
        {28, "65536", false}, {55, "256", false},    {3, "1e300", true},  {8, "4294967295", true},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.text);
        Reset();
        EXPECT_EQ(StoreText(c.code, c.text), c.stored);
        EXPECT_EQ(fake.set_calls, c.stored ? 1 : 0);
        EXPECT_EQ(Errors(), c.stored ? "" : "453,4,9");
    }
    Reset();
    ASSERT_TRUE(StoreText(2, "-2.5"));
    EXPECT_EQ(Stored<int16_t>(), -3);
    ASSERT_TRUE(StoreText(3, "1e300"));
    EXPECT_EQ(Stored<int32_t>(), INT32_MAX);
}

TEST_F(PropertyTyped, StoreConvertsByCode)
{
    ASSERT_TRUE(StoreText(1, "TRUE"));
    EXPECT_TRUE(Stored<bool>());
    ASSERT_TRUE(StoreText(9, "0.125"));
    EXPECT_EQ(Stored<double>(), 0.125);
    ASSERT_TRUE(StoreText(14, "10,20,30,50"));
    EXPECT_EQ(Stored<TQRectangle>().width, 20);
    EXPECT_EQ(Stored<TQRectangle>().height, 30);
    ASSERT_TRUE(StoreText(16, "7,8"));
    EXPECT_EQ(Stored<TQPoint>().y, 8);
    ASSERT_TRUE(StoreText(15, "10,20,30,50"));
    EXPECT_EQ(Stored<TQRectangle32>().width, 20);
    EXPECT_EQ(Stored<TQRectangle32>().height, 30);
    ASSERT_TRUE(StoreText(17, "7,8"));
    EXPECT_EQ(Stored<TQPoint32>().x, 7);
    ASSERT_TRUE(StoreText(18, "1,2,3,4"));
    EXPECT_EQ(Stored<TQQuad32>().values[3], 4);
    ASSERT_TRUE(StoreText(20, "1,2,3,100000"));
    EXPECT_EQ(Stored<TQQuad32>().values[3], 100000);

    // Three numbers are no rectangle: status 0, no line of the store's own.
    Reset();
    EXPECT_FALSE(StoreText(14, "1,2,3"));
    EXPECT_EQ(fake.set_calls, 0);
    EXPECT_EQ(Errors(), "");

    struct Case
    {
        uint32_t code;
        const char *text;
        const char *error;
    };
    const Case t_failures[] = {
        {15, "1,2,3", "854,4,9"}, {17, "x", "853,4,9"}, {18, "1,2", "854,4,9"},
        {20, "1", "854,4,9"},     {23, "nope", "855,4,9"}, {23, "reported", "855,4,9"},
    };
    for (const Case &c : t_failures)
    {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.text);
        Reset();
        EXPECT_FALSE(StoreText(c.code, c.text));
        EXPECT_EQ(fake.set_calls, 0);
        EXPECT_EQ(Errors(), c.error);
    }
}

TEST_F(PropertyTyped, EnumerationsAndSets)
{
    ASSERT_TRUE(StoreText(23, "EOF"));
    EXPECT_EQ(Stored<int32_t>(), 1);
    ASSERT_TRUE(StoreText(23, ""));
    EXPECT_EQ(Stored<int32_t>(), 0);

    struct Case
    {
        const char *text;
        uint32_t bits;
    };
    const Case t_cases[] = {
        {"shift,alt", (1u << 0) | (1u << 5)},
        {"Shift", 0},
        {"shift, alt", 1u << 0},
        {"nothing,control", 1u << 2},
        {"", 0},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.text);
        Reset();
        ASSERT_TRUE(StoreText(22, c.text));
        EXPECT_EQ(Stored<uint32_t>(), c.bits);
    }
}

TEST_F(PropertyTyped, OptionalStoreOfEmpty)
{
    ASSERT_TRUE(StoreText(28, ""));
    EXPECT_EQ(fake.set_calls, 1);
    EXPECT_TRUE(fake.set_null);
    Reset();
    ASSERT_TRUE(StoreText(28, "12"));
    EXPECT_FALSE(fake.set_null);
    EXPECT_EQ(Stored<uint16_t>(), 12);

    // Optional strings keep the empty text.
    Reset();
    ASSERT_TRUE(StoreText(31, ""));
    EXPECT_EQ(fake.set_calls, 1);
    EXPECT_FALSE(fake.set_null);
    Reset();
    ASSERT_TRUE(StoreText(58, ""));
    EXPECT_FALSE(fake.set_null);
}

TEST_F(PropertyTyped, ListsSplitForStore)
{
    ASSERT_TRUE(StoreText(46, "a,,b,"));
    EXPECT_EQ(fake.stored_strings, (std::vector<std::string>{"a", "", "b", ""}));
    Reset();
    ASSERT_TRUE(StoreText(44, "1,,3,"));
    EXPECT_EQ(fake.stored_integers, (std::vector<int32_t>{1, 0, 3}));
    Reset();
    ASSERT_TRUE(StoreText(38, "x\ny"));
    EXPECT_EQ(fake.stored_strings, (std::vector<std::string>{"x", "y"}));
    Reset();
    ASSERT_TRUE(StoreText(41, "0.5\n\n2"));
    EXPECT_EQ(fake.stored_reals, (std::vector<double>{0.5, 0.0, 2.0}));
    Reset();
    ASSERT_TRUE(StoreText(39, ""));
    EXPECT_EQ(fake.set_calls, 1);
    EXPECT_TRUE(fake.set_null);

    Reset();
    EXPECT_FALSE(StoreText(39, "1\nx"));
    EXPECT_EQ(fake.set_calls, 0);
    EXPECT_EQ(Errors(), "453,4,9");

    Reset();
    ASSERT_TRUE(StoreText(42, "1,2\n\n3,4"));
    ASSERT_EQ(fake.stored_points.size(), 3u);
    EXPECT_EQ(fake.stored_points[1].x, kTQPointBreak);
    EXPECT_EQ(fake.stored_points[2].y, 4);

    Reset();
    ASSERT_TRUE(StoreText(66, "1,2,3,4"));
    EXPECT_EQ(fake.stored_points.size(), 2u);
}

TEST_F(PropertyTyped, CustomAndTypedStore)
{
    ASSERT_TRUE(StoreText(24, "#abc"));
    EXPECT_EQ(Stored<int32_t>(), 4);
    EXPECT_EQ(fake.frees, 1);
    Reset();
    EXPECT_FALSE(StoreText(24, "abc"));
    EXPECT_EQ(fake.set_calls, 0);

    Reset();
    ASSERT_TRUE(StoreText(65, "anything"));
    EXPECT_EQ(fake.set_calls, 1);

    // Code 0 hands the value over as it is.
    Reset();
    ASSERT_TRUE(StoreText(0, "tip"));
    EXPECT_EQ(fake.set_calls, 1);
}

}  // namespace
