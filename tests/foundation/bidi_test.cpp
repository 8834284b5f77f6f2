#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "test-support.h"

namespace
{

// Test texts are spelled in ASCII; some letters stand for characters whose
// bidi class has been stable since Unicode 9:
//   H U+05D0 Hebrew alef (R)        A U+0627 Arabic alef (AL)
//   N U+0661 Arabic-Indic one (AN)  M U+0301 combining acute (NSM)
//   Z U+200B zero width space (BN)  P U+2029 paragraph separator (B)
//   S U+10900 Phoenician alf (R, a surrogate pair)
//   Q LRE  W RLE  X PDF  Y LRO  V RLO  I LRI  J RLI  F FSI  D PDI
// Everything else (lower-case letters L, digits EN, "$" ET, "+" ES, "," CS,
// space WS, "!" ON, tab S) stands for itself.
std::u16string Spell(const std::string &pattern)
{
    std::u16string t_text;
    for (char t_char : pattern)
    {
        switch (t_char)
        {
        case 'H': t_text += u'\u05D0'; break;
        case 'A': t_text += u'\u0627'; break;
        case 'N': t_text += u'\u0661'; break;
        case 'M': t_text += u'\u0301'; break;
        case 'Z': t_text += u'\u200B'; break;
        case 'P': t_text += u'\u2029'; break;
        case 'S': t_text += u"\U00010900"; break;
        case 'Q': t_text += u'\u202A'; break;
        case 'W': t_text += u'\u202B'; break;
        case 'X': t_text += u'\u202C'; break;
        case 'Y': t_text += u'\u202D'; break;
        case 'V': t_text += u'\u202E'; break;
        case 'I': t_text += u'\u2066'; break;
        case 'J': t_text += u'\u2067'; break;
        case 'F': t_text += u'\u2068'; break;
        case 'D': t_text += u'\u2069'; break;
        default: t_text += char16_t(t_char); break;
        }
    }
    return t_text;
}

TQStringRef MakeText(const std::string &pattern)
{
    std::u16string t_units = Spell(pattern);
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_units.data()), uindex_t(t_units.size()),
                                        t_string));
    return t_string;
}

// The levels as one digit per unit (levels above 9 do not occur in the tables).
std::string LevelsOf(TQStringRef string, int32_t base_level)
{
    uint8_t *t_levels = nullptr;
    uindex_t t_count = 0;
    EXPECT_TRUE(TQBidiResolveLevels(string, base_level, t_levels, t_count));
    EXPECT_EQ(t_count, TQStringGetLength(string));
    std::string t_text;
    for (uindex_t i = 0; i < t_count; i++)
        t_text += char('0' + t_levels[i]);
    TQMemoryFreeArray(t_levels);
    return t_text;
}

using BidiTest = tq_test::NoPendingErrorTest;

TEST_F(BidiTest, FirstStrongDirection)
{
    struct Row
    {
        const char *pattern;
        uindex_t index;
        uint8_t direction;
    } const t_rows[] = {
        {"", 0, 0},
        {"123 !", 0, 0},
        {"123 abc", 0, 0},
        {"123 H", 0, 1},
        {"  A", 0, 1},
        {"S", 0, 1},
        {"aH", 1, 1},
        {"aH", 2, 0},
        {"aH", 99, 0},
        // Isolates are skipped; FSI opens none, PDI at depth 0 closes none.
        {"JHDa", 0, 0},
        {"IaDH", 0, 1},
        {"IJaDbDH", 0, 1},
        {"IJaDbDH", 5, 1},
        {"FH", 0, 1},
        {"DH", 0, 1},
        {"IaH", 0, 0},
        // Embeddings and overrides are no isolates.
        {"WaH", 0, 0},
    };
    for (const auto &t_row : t_rows)
    {
        TQStringRef t_string = MakeText(t_row.pattern);
        EXPECT_EQ(TQBidiGetFirstStrongDirection(t_string, t_row.index), t_row.direction)
            << t_row.pattern << " from " << t_row.index;
        TQValueRelease(t_string);
    }

    TQStringRef t_native = tq_test::MakeString("Gr\xFC\xDF" "e 123");
    EXPECT_EQ(TQBidiGetFirstStrongDirection(t_native, 0), 0);
    TQValueRelease(t_native);
}

TEST_F(BidiTest, ResolvedLevels)
{
    struct Row
    {
        const char *what;
        const char *pattern;
        int32_t base;
        const char *levels;
    } const t_rows[] = {
        {"latin, automatic", "abc def", -1, "0000000"},
        {"latin, right to left", "abc def", 1, "2222222"},
        {"hebrew, automatic", "HHH", -1, "111"},
        {"hebrew, left to right", "HHH", 0, "111"},
        {"hebrew and digits, ltr", "HHH 123", 0, "1111222"},
        {"hebrew and digits, rtl", "HHH 123", 1, "1111222"},
        {"latin then hebrew, ltr", "abc HHH", 0, "0000111"},
        {"latin then hebrew, rtl", "abc HHH", 1, "2221111"},
        {"hebrew then latin, automatic", "HH ab", -1, "11122"},
        {"arabic letters make digits arabic", "AAA 12", 0, "111122"},
        {"arabic-indic digits", "HH NN", 0, "11122"},
        {"digits after latin are latin", "a1b", 1, "222"},
        {"numbers between hebrew words", "H 12 H", 0, "112211"},
        {"mixed with a full stop", "abc HH 12.5!", 0, "000011122220"},
        {"surrogate pair", "aSb", -1, "0110"},
        {"surrogate pair decides the paragraph", "S1", -1, "112"},
        // W1
        {"mark after hebrew", "HM", 0, "11"},
        {"mark after latin", "aM", 1, "22"},
        {"mark at the start", "Ma", 1, "12"},
        // W4
        {"comma between digits", "1,2", 1, "222"},
        {"two commas between digits", "1,,2", 1, "2112"},
        {"plus between digits", "1+2", 1, "222"},
        {"comma between arabic digits", "N,N", 0, "222"},
        {"plus between arabic digits", "N+N", 0, "212"},
        {"zero width space passed over", "1Z,2", 1, "2122"},
        // W5
        {"dollar before digit, rtl", "$5", 1, "22"},
        {"dollar before letters", "$a5", 1, "122"},
        {"dollars after digits", "5$$ H", 1, "22211"},
        {"dollar and zero width space", "$Z5", 1, "212"},
        {"dollar in hebrew", "H$5", 0, "122"},
        {"dollar apart from the digit", "H$H5", 0, "1112"},
        // N1, N2
        {"space between hebrew and latin, rtl", "H a", 1, "112"},
        {"tab and space between hebrew", "H\t H", 0, "1111"},
        {"paragraph separator", "HPa", -1, "112"},
        // Explicit embeddings and overrides.
        {"rle", "aWbXc", 0, "01200"},
        {"lre in rtl", "HQaXH", 1, "12211"},
        {"rlo", "VabcX", 0, "11110"},
        {"lro in rtl", "HYHHX", 1, "12221"},
        {"unmatched pdf", "aXb", 0, "000"},
        // Isolates.
        {"unclosed lri", "HIab", -1, "1122"},
        {"rli closed", "aJHHDb", 0, "001100"},
        {"fsi before hebrew acts as rli", "aFHHD", 0, "00110"},
        {"fsi before latin acts as lri", "HFbD", 1, "1121"},
        {"mark after pdi", "IaDM", 1, "1211"},
        {"pdi without isolate", "WaDb", 0, "1222"},
        {"pdf cannot pop an isolate", "JaXb", 0, "0212"},
        {"pdi closes embeddings inside", "JQaDb", 0, "02200"},
        {"pdi ends override", "JVaDb", 0, "03300"},
    };
    for (const auto &t_row : t_rows)
    {
        TQStringRef t_string = MakeText(t_row.pattern);
        EXPECT_EQ(LevelsOf(t_string, t_row.base), t_row.levels) << t_row.what << ": " << t_row.pattern;
        TQValueRelease(t_string);
    }
}

TEST_F(BidiTest, EmptyText)
{
    uint8_t *t_levels = nullptr;
    uindex_t t_count = 99;
    ASSERT_TRUE(TQBidiResolveLevels(kTQEmptyString, -1, t_levels, t_count));
    EXPECT_EQ(t_count, 0u);
    TQMemoryFreeArray(t_levels);
}

TEST_F(BidiTest, NativeTextIsResolvedToo)
{
    TQStringRef t_string = tq_test::MakeString("ab 12");
    EXPECT_EQ(LevelsOf(t_string, -1), "00000");
    EXPECT_EQ(LevelsOf(t_string, 1), "22222");
    TQValueRelease(t_string);
}

// 130 nested RLEs: 125 push, the others only count, and their PDFs are the
// first to be used up on the way out.
TEST_F(BidiTest, EmbeddingOverflow)
{
    std::string t_pattern = std::string(130, 'W') + "a" + std::string(130, 'X') + "b";
    TQStringRef t_string = MakeText(t_pattern);
    uint8_t *t_levels = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(TQBidiResolveLevels(t_string, 0, t_levels, t_count));
    ASSERT_EQ(t_count, 262u);
    EXPECT_EQ(t_levels[0], 1);
    EXPECT_EQ(t_levels[1], 3);
    EXPECT_EQ(t_levels[124], 249);
    EXPECT_EQ(t_levels[129], 249);
    EXPECT_EQ(t_levels[130], 250);  // the letter
    EXPECT_EQ(t_levels[131], 249);  // first overflow PDF
    EXPECT_EQ(t_levels[135], 249);  // last overflow PDF
    EXPECT_EQ(t_levels[136], 247);  // first pop
    EXPECT_EQ(t_levels[259], 1);
    EXPECT_EQ(t_levels[260], 0);
    EXPECT_EQ(t_levels[261], 0);
    TQMemoryFreeArray(t_levels);
    TQValueRelease(t_string);
}

}  // namespace
