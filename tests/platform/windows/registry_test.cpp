#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/windows/registry.h"

namespace
{

std::string Text(TQStringRef string)
{
    std::string t_text;
    if (string == nullptr)
        return "<null>";
    for (uindex_t i = 0; i < TQStringGetLength(string); i++)
    {
        unichar_t t_char = TQStringGetCharAtIndex(string, i);
        t_text += t_char == 0 ? std::string("<NUL>") : std::string(1, char(t_char));
    }
    return t_text;
}

TQStringRef Make(const char *text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithCString(text, t_string));
    return t_string;
}

TEST(RegistryTypesTest, NamesAndNumbers)
{
    const std::pair<const char *, uint32_t> kFromName[] = {
        {"SZ", 1}, {"dword", 4}, {"DWordBigEndian", 5}, {"qwordlittleendian", 11}, {"none", 0}, {"nonsense", 1},
    };
    for (const auto &[t_name, t_type] : kFromName)
    {
        TQStringRef t_string = Make(t_name);
        EXPECT_EQ(TQWin32RegistryTypeFromName(t_string), t_type) << t_name;
        TQValueRelease(t_string);
    }
    EXPECT_EQ(TQWin32RegistryTypeFromName(nullptr), 1u);

    const std::pair<uint32_t, const char *> kToName[] = {{1, "string"}, {4, "dword"}, {11, "qword"}, {0, "none"},
                                                         {7, "multisz"}};
    for (const auto &[t_type, t_name] : kToName)
    {
        TQStringRef t_string = nullptr;
        EXPECT_TRUE(TQWin32RegistryTypeName(t_type, t_string)) << t_type;
        EXPECT_EQ(Text(t_string), t_name);
        TQValueRelease(t_string);
    }
    TQStringRef t_none = nullptr;
    EXPECT_FALSE(TQWin32RegistryTypeName(9, t_none));
    EXPECT_EQ(Text(t_none), "");
    TQValueRelease(t_none);
}

#if defined(_WIN32)

constexpr const char *kBase = "HKEY_CURRENT_USER\\Software\\RunvaneTests";

class RegistryTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        TQStringRef t_path = Make(kBase);
        TQStringRef t_error = nullptr;
        (void)TQWin32RegistryDelete(t_path, t_error);
        if (t_error != nullptr)
            TQValueRelease(t_error);
        TQValueRelease(t_path);
    }

    // Sets and reads back; answers the read value's text or "<error: ...>".
    static void Set(const std::string &path, TQValueRef value, uint32_t type)
    {
        TQStringRef t_path = Make(path.c_str());
        TQStringRef t_error = nullptr;
        ASSERT_TRUE(TQWin32RegistrySet(t_path, value, type, t_error)) << path;
        EXPECT_EQ(t_error, nullptr) << path << ": " << Text(t_error);
        TQValueRelease(t_path);
    }

    struct Answer
    {
        TQValueRef value = nullptr;
        std::string type;
        std::string error;
    };

    static Answer Query(const std::string &path)
    {
        TQStringRef t_path = Make(path.c_str());
        TQValueRef t_value = nullptr;
        TQStringRef t_type = nullptr;
        TQStringRef t_error = nullptr;
        EXPECT_TRUE(TQWin32RegistryQuery(t_path, t_value, t_type, t_error)) << path;
        Answer t_answer;
        t_answer.value = t_value;
        t_answer.type = t_type != nullptr ? Text(t_type) : "<null>";
        t_answer.error = t_error != nullptr ? Text(t_error) : "";
        if (t_type != nullptr)
            TQValueRelease(t_type);
        if (t_error != nullptr)
            TQValueRelease(t_error);
        TQValueRelease(t_path);
        return t_answer;
    }
};

TEST_F(RegistryTest, StringsRoundTripUnderTheCurrentUser)
{
    TQStringRef t_text = Make("hello registry");
    Set(std::string(kBase) + "\\Sub\\greeting", t_text, 1);
    Set(std::string(kBase) + "\\Sub\\", t_text, 1);
    TQValueRelease(t_text);

    Answer t_answer = Query(std::string(kBase) + "\\Sub\\greeting");
    EXPECT_EQ(t_answer.error, "");
    EXPECT_EQ(t_answer.type, "string");
    EXPECT_EQ(Text(static_cast<TQStringRef>(t_answer.value)), "hello registry");
    TQValueRelease(t_answer.value);

    // A lower-case root and a trailing backslash read the default value.
    t_answer = Query("hkey_current_user\\Software\\RunvaneTests\\Sub\\");
    EXPECT_EQ(t_answer.error, "");
    EXPECT_EQ(Text(static_cast<TQStringRef>(t_answer.value)), "hello registry");
    TQValueRelease(t_answer.value);

    // The last part names a subkey: an empty value of type none.
    t_answer = Query(std::string(kBase) + "\\Sub");
    EXPECT_EQ(t_answer.error, "");
    EXPECT_EQ(t_answer.type, "none");
    EXPECT_EQ(Text(static_cast<TQStringRef>(t_answer.value)), "");
    TQValueRelease(t_answer.value);

    TQStringRef t_path = Make(kBase);
    TQStringRef t_list = nullptr;
    TQStringRef t_error = nullptr;
    ASSERT_TRUE(TQWin32RegistryList(t_path, t_list, t_error));
    EXPECT_EQ(t_error, nullptr);
    EXPECT_EQ(Text(t_list), "Sub");
    TQValueRelease(t_list);

    ASSERT_TRUE(TQWin32RegistryDelete(t_path, t_error));
    EXPECT_EQ(t_error, nullptr);
    TQValueRelease(t_path);
    t_answer = Query(std::string(kBase) + "\\Sub\\greeting");
    EXPECT_EQ(t_answer.error, "bad key");
}

TEST_F(RegistryTest, MultiStringsAndDwords)
{
    const char16_t kMulti[] = u"a\0b\0";
    TQStringRef t_multi = nullptr;
    ASSERT_TRUE(TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(kMulti), 4, t_multi));
    Set(std::string(kBase) + "\\list", t_multi, 7);
    TQValueRelease(t_multi);
    Answer t_answer = Query(std::string(kBase) + "\\list");
    EXPECT_EQ(t_answer.type, "multisz");
    EXPECT_EQ(Text(static_cast<TQStringRef>(t_answer.value)), "a<NUL>b<NUL>");
    TQValueRelease(t_answer.value);

    const uint8_t kDword[] = {1, 2, 3, 4};
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQDataCreateWithBytes(kDword, 4, t_data));
    Set(std::string(kBase) + "\\count", t_data, 4);
    TQValueRelease(t_data);
    t_answer = Query(std::string(kBase) + "\\count");
    EXPECT_EQ(t_answer.type, "dword");
    ASSERT_EQ(TQValueGetTypeCode(t_answer.value), kTQValueTypeCodeData);
    EXPECT_EQ(TQDataGetLength(static_cast<TQDataRef>(t_answer.value)), 4u);
    EXPECT_EQ(memcmp(TQDataGetBytePtr(static_cast<TQDataRef>(t_answer.value)), kDword, 4), 0);
    TQValueRelease(t_answer.value);

    // A dword needs bytes, not text: an internal failure, no error text.
    TQStringRef t_path = Make((std::string(kBase) + "\\count").c_str());
    TQStringRef t_text = Make("1234");
    TQStringRef t_error = nullptr;
    EXPECT_FALSE(TQWin32RegistrySet(t_path, t_text, 4, t_error));
    EXPECT_EQ(t_error, nullptr);
    TQValueRelease(t_text);
    TQValueRelease(t_path);
}

TEST_F(RegistryTest, ErrorTexts)
{
    Answer t_answer = Query("HKEY_CURRENT_USER");
    EXPECT_EQ(t_answer.error, "no key");
    EXPECT_EQ(Text(static_cast<TQStringRef>(t_answer.value)), "");
    TQValueRelease(t_answer.value);
    EXPECT_EQ(Query("HKEY_NOWHERE\\x\\y").error, "bad key");
    EXPECT_EQ(Query(std::string(kBase) + "\\missing\\value").error, "bad key");
    EXPECT_EQ(Query("HKEY_CURRENT_USER\\Software\\no-such-value-here").error, "can't find key");

    struct Case
    {
        const char *path;
        const char *error;
    };
    TQStringRef t_value = Make("v");
    for (const Case &t_case : {Case{"HKEY_CURRENT_USER\\value", "bad key specified"}, Case{"HKEY_NOWHERE\\a\\b", "bad key"}})
    {
        TQStringRef t_path = Make(t_case.path);
        TQStringRef t_error = nullptr;
        ASSERT_TRUE(TQWin32RegistrySet(t_path, t_value, 1, t_error));
        EXPECT_EQ(Text(t_error), t_case.error) << t_case.path;
        TQValueRelease(t_error);
        TQValueRelease(t_path);
    }
    TQValueRelease(t_value);

    for (const Case &t_case : {Case{"HKEY_CURRENT_USER", "no key"}, Case{"HKEY_NOWHERE\\a", "bad key"}})
    {
        TQStringRef t_path = Make(t_case.path);
        TQStringRef t_error = nullptr;
        ASSERT_TRUE(TQWin32RegistryDelete(t_path, t_error));
        EXPECT_EQ(Text(t_error), t_case.error) << t_case.path;
        TQValueRelease(t_error);
        TQValueRelease(t_path);
    }
}

#endif

}  // namespace
