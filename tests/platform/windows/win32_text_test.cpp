#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/windows/win32-text.h"

namespace
{

TEST(Win32TextTest, CharsetsAndLanguagesTakeTheFirstMatch)
{
    struct Case
    {
        uint32_t charset;
        uint32_t language;
    };
    const Case kCases[] = {{0, 1033}, {1, 1033}, {2, 1041}, {7, 1049}, {13, 2052}, {17, 1024}, {15, 0}, {99, 0}};
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQWin32LanguageFromCharset(t_case.charset), t_case.language) << t_case.charset;
    // English belongs to charset 0 (the first of two rows); only the low 16
    // bits of a keyboard layout are its language.
    EXPECT_EQ(TQWin32CharsetFromLanguage(1033), 0u);
    EXPECT_EQ(TQWin32CharsetFromLanguage(0x04110411), 2u);
    EXPECT_EQ(TQWin32CharsetFromLanguage(1031), 0u);
}

TEST(Win32TextTest, ConvertTextSizesThenConverts)
{
    // Russian: code page 1251, where 0xC0 is U+0410.
    const uint8_t kBytes[] = {0xC0, 'a'};
    EXPECT_EQ(TQWin32ConvertText(kBytes, 2, nullptr, 0, 7, kTQWin32CharsetUnicode), 4u);
    char16_t t_units[2] = {};
    ASSERT_EQ(TQWin32ConvertText(kBytes, 2, t_units, sizeof t_units, 7, kTQWin32CharsetUnicode), 4u);
    EXPECT_EQ(t_units[0], u'\u0410');
    EXPECT_EQ(t_units[1], u'a');

    uint8_t t_back[2] = {};
    EXPECT_EQ(TQWin32ConvertText(t_units, 4, nullptr, 0, kTQWin32CharsetUnicode, 7), 2u);
    ASSERT_EQ(TQWin32ConvertText(t_units, 4, t_back, 2, kTQWin32CharsetUnicode, 7), 2u);
    EXPECT_EQ(memcmp(t_back, kBytes, 2), 0);
}

TEST(Win32TextTest, ConvertTextEncodingByCodePage)
{
    uindex_t t_produced = 99;
    // Below 1024: nothing, and no failure.
    EXPECT_TRUE(TQWin32ConvertTextEncoding(500, "abc", 3, nullptr, nullptr, t_produced));
    EXPECT_EQ(t_produced, 0u);

    // 0x10000 + 1252: 0x80 is the euro sign there.
    const char kText[] = "\x80x";
    uindex_t t_capacity = 2;
    char16_t t_units[2] = {};
    EXPECT_FALSE(TQWin32ConvertTextEncoding(0x10000 + 1252, kText, 2, t_units, &t_capacity, t_produced));
    EXPECT_EQ(t_produced, 4u);
    t_capacity = sizeof t_units;
    ASSERT_TRUE(TQWin32ConvertTextEncoding(0x10000 + 1252, kText, 2, t_units, &t_capacity, t_produced));
    EXPECT_EQ(t_produced, 4u);
    EXPECT_EQ(t_units[0], u'\u20AC');

    // 1024 is the Macintosh set (code page 10000): 0x80 is A with diaeresis.
    ASSERT_TRUE(TQWin32ConvertTextEncoding(1024, "\x80", 1, t_units, &t_capacity, t_produced));
    EXPECT_EQ(t_produced, 2u);
    EXPECT_EQ(t_units[0], u'\u00C4');

    // UTF-8 through its code page.
    ASSERT_TRUE(TQWin32ConvertTextEncoding(0x10000 + 65001, "\xC3\xA9", 2, t_units, &t_capacity, t_produced));
    EXPECT_EQ(t_produced, 2u);
    EXPECT_EQ(t_units[0], u'\u00E9');
}

}  // namespace
