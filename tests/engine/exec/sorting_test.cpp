/*
 * Checks one sorting behaviour at three levels: arrays of strings, lists of key and value pairs,
 * and the chunks of a whole text. Each level is run over tables of key types and directions, with
 * ties in the input to show that equal keys keep their input order. Strings come from Make and are
 * released by the test that made them, while sorted arrays and pair lists have release calls of
 * their own. The container tests also swap in a private error list, so that error codes can be
 * read back.
 */
#include "engine/exec/patterns.h"
#include "engine/exec/sorting.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "tests/engine/date-test-support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace
{

// Keeps the low byte of each character. UTF-16 text whose units are all below 256 therefore reads
// the same as its native twin, which the container comparison relies on.
std::string Text(TQStringRef string)
{
    std::string t_text;
    for (uindex_t i = 0; i < TQStringGetLength(string); i++)
        t_text += char(TQStringGetCharAtIndex(string, i));
    return t_text;
}

// The length comes from the std::string and not from a terminator, and bytes above 0x7F pass
// through unchanged. The caller releases the result.
TQStringRef Make(const std::string &text)
{
    TQStringRef t_string;
    EXPECT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), text.size(), t_string));
    return t_string;
}

// One run of the sort: the items in input order and the same items in the order expected back.
struct SortCase
{
    uint32_t type;
    uint32_t direction;
    bool case_sensitive;
    std::vector<std::string> items;
    std::vector<std::string> sorted;
};

TEST(SortItems, EachKeyTypeStableBothWays)
{
    // Date keys without a zone depend on the local one, so it is pinned for the length of the
    // test.
    tq_test::ZoneScope t_zone("UTC0");
    // Dates are read through the English table that engine start-up makes.
    if (g_english_date_locale == nullptr)
    {
        ASSERT_TRUE(TQDateLocaleCreateEnglish(g_english_date_locale));
    }
    // Descending is not ascending reversed: 2, 02 and 2.0 are equal numbers and stay in input
    // order in front of 1. A number is read from the start of a key, so " 12abc" counts as 12 and
    // follows 3. The date rows differ from text order, which would put 1/2/2020 before 12/31/2019
    // because "/" is below "2".
    const SortCase kCases[] = {
        // Unconvertible and empty numeric keys are the lowest, in input order.
        {kTQSortTypeNumeric, kTQSortAscending, false, {"10", "x", "2", ""}, {"x", "", "2", "10"}},
        {kTQSortTypeNumeric, kTQSortAscending, false, {" 12abc", "3", "-1e2"}, {"-1e2", "3", " 12abc"}},
        {kTQSortTypeNumeric, kTQSortDescending, false, {"2", "1", "02", "2.0"}, {"2", "02", "2.0", "1"}},
        {kTQSortTypeText, kTQSortAscending, false, {"b", "A", "a"}, {"A", "a", "b"}},
        {kTQSortTypeText, kTQSortDescending, false, {"a", "B", "A", "b"}, {"B", "b", "a", "A"}},
        {kTQSortTypeText, kTQSortAscending, true, {"b", "a", "B", "A"}, {"A", "B", "a", "b"}},
        // Any other type sorts as text.
        {3, kTQSortAscending, true, {"b", "a"}, {"a", "b"}},
        {kTQSortTypeBinary, kTQSortAscending, false, {"b", "B", "a", "\xE9"}, {"B", "a", "b", "\xE9"}},
        {kTQSortTypeBinary, kTQSortDescending, false, {"a", "b", "a"}, {"b", "a", "a"}},
        {kTQSortTypeInternational, kTQSortAscending, false, {"b", "B", "a", "\xC9", "e"}, {"a", "b", "B", "e", "\xC9"}},
        {kTQSortTypeInternational, kTQSortDescending, false, {"b", "a", "B"}, {"b", "B", "a"}},
        {kTQSortTypeDateTime, kTQSortAscending, false, {"1/2/2020", "12/31/2019", "abc", "1700000000"},
         {"abc", "12/31/2019", "1/2/2020", "1700000000"}},
        {kTQSortTypeDateTime, kTQSortDescending, false, {"abc", "1/2/2020", "x"}, {"1/2/2020", "abc", "x"}},
    };
    for (const SortCase &t_case : kCases)
    {
        TQExecContext t_ctxt;
        t_ctxt.setCaseSensitive(t_case.case_sensitive);
        std::vector<TQStringRef> t_items;
        for (const std::string &t_item : t_case.items)
            t_items.push_back(Make(t_item));
        TQStringRef *t_sorted = nullptr;
        uindex_t t_count = 0;
        ASSERT_TRUE(TQStringsSortItems(t_ctxt, t_case.direction, t_case.type, t_items.data(), t_items.size(), nullptr,
                                       t_sorted, t_count));
        std::vector<std::string> t_got;
        for (uindex_t i = 0; i < t_count; i++)
            t_got.push_back(Text(t_sorted[i]));
        EXPECT_EQ(t_got, t_case.sorted) << "type " << t_case.type << " direction " << t_case.direction;
        // The very items, reordered.
        for (uindex_t i = 0; i < t_count; i++)
            EXPECT_NE(std::find(t_items.begin(), t_items.end(), t_sorted[i]), t_items.end());
        EXPECT_FALSE(t_ctxt.isFailed());
        // The sorted array holds references of its own, so it is released as well as the items
        // made above, not instead of them.
        TQStringPiecesRelease(t_sorted, t_count);
        for (TQStringRef t_item : t_items)
            TQValueRelease(t_item);
    }
}

// Caseless text keys of native text fold on their way into the key bytes;
// among keys that are not all native they fold to the same UTF-16 units.
TEST(SortItems, CaselessKeysOfNativeTextFoldAsTheStringsWould)
{
    const unichar_t kPi[] = {0x3C0};
    for (bool t_with_unicode : {false, true})
    {
        SCOPED_TRACE(t_with_unicode ? "one key UTF-16" : "every key native");
        std::vector<TQStringRef> t_items = {Make("b"), Make("\xC9t"), Make("B"), Make("\xE9s"), Make("a"),
                                            Make("\xDE"), Make("\xFE")};
        // These are input positions in sorted order. \xC9 and \xE9 fold to one letter, so the
        // second letter decides and \xE9s (3) comes before \xC9t (1), though its first byte is
        // higher. \xDE and \xFE fold alike too and stay in input order, 5 then 6.
        std::vector<uindex_t> t_expected = {4, 0, 2, 3, 1, 5, 6};
        if (t_with_unicode)
        {
            TQStringRef t_pi;
            ASSERT_TRUE(TQStringCreateUnicodeWithChars(kPi, 1, t_pi));
            // Inserting in front moves each old position up by one, so 4 becomes 5 and 0 becomes
            // 1. The new key is first in the input but sorts last, since 0x3C0 is above every
            // native character.
            t_items.insert(t_items.begin(), t_pi);
            t_expected = {5, 1, 3, 4, 2, 6, 7, 0};
        }
        TQExecContext t_ctxt;
        t_ctxt.setCaseSensitive(false);
        TQStringRef *t_sorted = nullptr;
        uindex_t t_count = 0;
        ASSERT_TRUE(TQStringsSortItems(t_ctxt, kTQSortAscending, kTQSortTypeText, t_items.data(), t_items.size(),
                                       nullptr, t_sorted, t_count));
        ASSERT_EQ(t_count, t_expected.size());
        // Comparing pointers and not text ties each place to one particular input string.
        for (uindex_t i = 0; i < t_count; i++)
            EXPECT_EQ(t_sorted[i], t_items[t_expected[i]]) << "at " << i;
        TQStringPiecesRelease(t_sorted, t_count);
        for (TQStringRef t_item : t_items)
            TQValueRelease(t_item);
    }
}

TEST(SortItems, NothingForNoItems)
{
    TQExecContext t_ctxt;
    TQStringRef *t_sorted = nullptr;
    uindex_t t_count = 7;
    // A null array is accepted when the count is 0, and the call still succeeds.
    ASSERT_TRUE(TQStringsSortItems(t_ctxt, kTQSortAscending, kTQSortTypeText, nullptr, 0, nullptr, t_sorted, t_count));
    EXPECT_EQ(t_sorted, nullptr);
}

TEST(SortValueList, PairsSortByTheirKeysStably)
{
    // The order column lists input positions: for b, A, a, B ascending without case, A (1) and a
    // (2) tie and come first, then b (0) and B (3).
    const struct
    {
        uint32_t type;
        uint32_t direction;
        std::vector<std::string> items;
        std::vector<int> order;
    } kCases[] = {
        {kTQSortTypeText, kTQSortAscending, {"b", "A", "a", "B"}, {1, 2, 0, 3}},
        {kTQSortTypeText, kTQSortDescending, {"b", "A", "a", "B"}, {0, 3, 1, 2}},
        {kTQSortTypeNumeric, kTQSortAscending, {"3", "", "1", "q"}, {1, 3, 2, 0}},
        {kTQSortTypeBinary, kTQSortAscending, {"b", "B", "a"}, {1, 2, 0}},
        {kTQSortTypeInternational, kTQSortAscending, {"b", "a", "B"}, {1, 0, 2}},
    };
    for (const auto &t_case : kCases)
    {
        TQExecContext t_ctxt;
        // The list has its full size before any key is made, because the calls below write through
        // a raw pointer and do not grow it.
        std::vector<TQSortValue> t_pairs(t_case.items.size());
        uindex_t t_index = 0;
        for (size_t i = 0; i < t_case.items.size(); i++)
        {
            TQStringRef t_item = Make(t_case.items[i]);
            // Fills the pair at t_index and moves t_index on, which the count check after the loop
            // confirms. The pair's item is opaque to the sort, so the input position is carried in
            // the pointer itself.
            TQExecContextEvalSortKey(t_ctxt, t_pairs.data(), t_index, t_case.type, t_item,
                                     reinterpret_cast<void *>(uintptr_t(i)), nullptr);
            TQValueRelease(t_item);
        }
        EXPECT_EQ(t_index, t_case.items.size());
        // The keys were made for this type, so the sort has to be given the same type to compare
        // them.
        ASSERT_TRUE(TQSortValueList(t_pairs.data(), t_pairs.size(), t_case.direction, t_case.type, t_ctxt.options));
        std::vector<int> t_order;
        for (const TQSortValue &t_pair : t_pairs)
            t_order.push_back(int(reinterpret_cast<uintptr_t>(t_pair.item)));
        EXPECT_EQ(t_order, t_case.order) << "type " << t_case.type;
        // Clears what the pairs hold before the vector goes away; the vector would free just its
        // own storage.
        TQSortValueListClear(t_pairs.data(), t_pairs.size());
    }
}

class SortContainer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
    }
    void TearDown() override
    {
        // The private list goes first: once the global points back at the saved list, this one can
        // no longer be reached through it.
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = m_saved;
    }
    TQErrorList *m_saved = nullptr;
};

TEST_F(SortContainer, LinesKeepTheirEndingItemsDoNot)
{
    // A final newline ends the last line and stays at the end, but a final comma opens one more,
    // empty item. So "b,a," has three items and the empty one sorts to the front, giving ",a,b".
    // Among numbers, x and the empty item tie as lowest and keep their order.
    const struct
    {
        const char *text;
        uint32_t chunk;
        bool ascending;
        uint32_t type;
        const char *sorted;
    } kCases[] = {
        {"c\nb\na\n", 61, true, kTQSortTypeText, "a\nb\nc\n"},
        {"c\n\nb", 61, true, kTQSortTypeText, "\nb\nc"},
        {"10,x,2,", kTQSortChunkItems, true, kTQSortTypeNumeric, "x,,2,10"},
        {"b,a,", kTQSortChunkItems, true, kTQSortTypeText, ",a,b"},
        {"1\n3\n2", 61, false, kTQSortTypeNumeric, "3\n2\n1"},
        {"", 61, true, kTQSortTypeText, ""},
    };
    for (const auto &t_case : kCases)
    {
        TQExecContext t_ctxt;
        TQStringRef t_text = Make(t_case.text);
        // Sorts in place through the reference, so t_text may hold another string afterwards; the
        // release below must use the variable, not a saved copy.
        TQInterfaceExecSortContainer(t_ctxt, t_text, t_case.chunk, t_case.ascending, t_case.type, nullptr);
        EXPECT_FALSE(t_ctxt.isFailed());
        EXPECT_EQ(Text(t_text), t_case.sorted) << t_case.text;
        TQValueRelease(t_text);
    }
}

// Native text sorts by its own chunks; the same characters held as UTF-16
// go through a string per chunk. Both must give one order, keys that read as no
// number, or only in part, included.
TEST_F(SortContainer, NativeChunksSortAsTheSameTextInUTF16)
{
    // The keys mix signs, blanks, hex, leading zeros, partial numbers and 1e400, which is too
    // large for a double. The last literal is split because a hex escape takes in every hex digit
    // after it, and the 8 would become part of \xA0.
    const char *const kKeys[] = {"10", " 12abc", "", "x", "-1e2", "012", "0x1F", "+4", "2.0", "2", "\t7 ", "3-",
                                 "1.5.2", "-", "1,5", "  ", "9\xE9", "02", "-0", "1e400",
                                 "\t12abc", "\xA0" "8y"};
    std::string t_lines, t_items;
    // Three rounds give each key equals far apart in the input, so a difference in how the two
    // paths order ties would show.
    for (int t_round = 0; t_round < 3; t_round++)
        for (const char *t_key : kKeys)
        {
            t_lines += std::string(t_key) + "\n";
            t_items += std::string(t_key) + ";;";
        }
    for (bool t_octals : {false, true})
        for (bool t_ascending : {true, false})
            for (bool t_lines_chunks : {true, false})
            {
                SCOPED_TRACE(std::string(t_octals ? "octals" : "decimal") + (t_ascending ? ", up" : ", down") +
                             (t_lines_chunks ? ", lines" : ", items"));
                TQExecContext t_ctxt;
                t_ctxt.setConvertOctals(t_octals);
                TQStringRef t_delimiter = Make(";;");
                t_ctxt.setItemDelimiter(t_delimiter);
                // The context keeps the delimiter for the sorts below, so this reference can go at
                // once.
                TQValueRelease(t_delimiter);
                uint32_t t_chunk = t_lines_chunks ? 61 : kTQSortChunkItems;
                TQStringRef t_native = Make(t_lines_chunks ? t_lines : t_items);
                std::u16string t_units;
                // Going through uint8_t stops sign extension: where char is signed, \xE9 would
                // otherwise become 0xFFE9 and not 0x00E9.
                for (char c : t_lines_chunks ? t_lines : t_items)
                    t_units += char16_t(uint8_t(c));
                TQStringRef t_wide;
                ASSERT_TRUE(TQStringCreateUnicodeWithChars(reinterpret_cast<const unichar_t *>(t_units.data()),
                                                           uindex_t(t_units.size()), t_wide));
                uindex_t t_unused;
                // Confirms that the wide string offers no native characters. If it did, both sorts
                // could take the same path and their agreement would prove nothing.
                ASSERT_EQ(TQStringPeekNativeChars(t_wide, t_unused), nullptr);
                TQInterfaceExecSortContainer(t_ctxt, t_native, t_chunk, t_ascending, kTQSortTypeNumeric, nullptr);
                TQInterfaceExecSortContainer(t_ctxt, t_wide, t_chunk, t_ascending, kTQSortTypeNumeric, nullptr);
                EXPECT_FALSE(t_ctxt.isFailed());
                std::string t_native_text = Text(t_native);
                EXPECT_EQ(t_native_text, Text(t_wide));
                // Agreement alone would miss a chunk or delimiter dropped by both paths; sorting
                // moves chunks about, so the length must not change.
                EXPECT_EQ(t_native_text.size(), (t_lines_chunks ? t_lines : t_items).size());
                TQValueRelease(t_native);
                TQValueRelease(t_wide);
            }
}

TEST_F(SortContainer, AnEmptyDelimiterIs551AndLeavesTheText)
{
    TQExecContext t_ctxt;
    t_ctxt.setLineDelimiter(kTQEmptyString);
    TQStringRef t_text = Make("b\na");
    // A plain copy of the pointer, without a reference of its own. Finding the same pointer after
    // the call shows that the string was not replaced.
    TQStringRef t_before = t_text;
    TQInterfaceExecSortContainer(t_ctxt, t_text, 61, true, kTQSortTypeText, nullptr);
    EXPECT_TRUE(t_ctxt.isFailed());
    EXPECT_EQ(t_text, t_before);
    TQStringRef t_errors;
    ASSERT_TRUE(TQExecErrors->copyText(t_errors));
    EXPECT_EQ(Text(t_errors).substr(0, 4), "551,");
    TQValueRelease(t_errors);
    TQValueRelease(t_text);

    TQExecContext t_cards;
    // Sorting the cards of no stack is reported as a failure of the context.
    TQInterfaceExecSortCardsOfStack(t_cards, nullptr, true, kTQSortTypeText, nullptr, false);
    EXPECT_TRUE(t_cards.isFailed());
}

}  // namespace
