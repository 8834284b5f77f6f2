// The browser layer's lists and dictionaries: typed elements with no
// numeric conversion, caseless keys that keep their first spelling, growth
// one slot at a time through the allocator hooks.

#include "browser/browser-library.h"
#include "browser/browser-values.h"

#include "foundation/memory.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The text getters hand out memory the caller must free, so this copies the characters first and
// only then gives the buffer back through TQMemoryDeallocate. Null becomes the text "(null)",
// because building a std::string from a null pointer is undefined; a comparison then fails with a
// readable message.
std::string Take(char *p_text)
{
    std::string t_text = p_text != nullptr ? p_text : "(null)";
    TQMemoryDeallocate(p_text);
    return t_text;
}

TEST(BrowserList, ElementsAreTypedAndReadOnlyAsTheirOwnType)
{
    TQBrowserListRef t_list = nullptr;
    ASSERT_TRUE(TQBrowserListCreate(t_list, 3));
    uint32_t t_size = 0;
    ASSERT_TRUE(TQBrowserListGetSize(t_list, t_size));
    EXPECT_EQ(t_size, 3u);
    // Starts as true so that a refused read which still stored false would show in the check after
    // the loop.
    bool t_bool = true;
    for (uint32_t i = 0; i < 3; i++)
    {
        // Starts as a type the new elements cannot have, so reading None proves that the call
        // wrote its result.
        TQBrowserValueType t_type = kTQBrowserValueTypeList;
        ASSERT_TRUE(TQBrowserListGetType(t_list, i, t_type));
        EXPECT_EQ(t_type, kTQBrowserValueTypeNone);
        EXPECT_FALSE(TQBrowserListGetBoolean(t_list, i, t_bool));
    }
    EXPECT_TRUE(t_bool);

    ASSERT_TRUE(TQBrowserListSetInteger(t_list, 0, 42));
    ASSERT_TRUE(TQBrowserListSetDouble(t_list, 1, 2.5));
    ASSERT_TRUE(TQBrowserListSetUTF8String(t_list, 2, "drei"));
    // Index 3 is one past the end of a list of three. Setting never lengthens the list here; only
    // the append calls below do.
    EXPECT_FALSE(TQBrowserListSetBoolean(t_list, 3, true));

    // The -1 and null values act as markers: after four refused reads they must still be there,
    // which shows that a getter leaves its output alone when the type does not match.
    double t_double = -1;
    int32_t t_integer = -1;
    char *t_text = nullptr;
    // No conversion between the numeric types, nor from text.
    EXPECT_FALSE(TQBrowserListGetDouble(t_list, 0, t_double));
    EXPECT_FALSE(TQBrowserListGetInteger(t_list, 1, t_integer));
    EXPECT_FALSE(TQBrowserListGetInteger(t_list, 2, t_integer));
    EXPECT_FALSE(TQBrowserListGetUTF8String(t_list, 0, t_text));
    EXPECT_EQ(t_double, -1);
    EXPECT_EQ(t_integer, -1);
    EXPECT_EQ(t_text, nullptr);

    ASSERT_TRUE(TQBrowserListGetInteger(t_list, 0, t_integer));
    ASSERT_TRUE(TQBrowserListGetDouble(t_list, 1, t_double));
    ASSERT_TRUE(TQBrowserListGetUTF8String(t_list, 2, t_text));
    EXPECT_EQ(t_integer, 42);
    EXPECT_EQ(t_double, 2.5);
    EXPECT_EQ(Take(t_text), "drei");

    ASSERT_TRUE(TQBrowserListAppendBoolean(t_list, true));
    // Appending null text succeeds and still takes an element: three created plus two appended
    // gives the size 5 checked below, with the boolean at index 3 and the null string at 4.
    ASSERT_TRUE(TQBrowserListAppendUTF8String(t_list, nullptr));
    ASSERT_TRUE(TQBrowserListGetSize(t_list, t_size));
    EXPECT_EQ(t_size, 5u);
    ASSERT_TRUE(TQBrowserListGetBoolean(t_list, 3, t_bool));
    EXPECT_TRUE(t_bool);
    // A null string element reads as null.
    t_text = reinterpret_cast<char *>(1);
    // The pointer value 1 is only a marker and must not be dereferenced or freed. It lets the test
    // tell a null that was written from a variable that was never touched.
    ASSERT_TRUE(TQBrowserListGetUTF8String(t_list, 4, t_text));
    EXPECT_EQ(t_text, nullptr);
    TQBrowserListRelease(t_list);
}

// Counts references from outside: the creator holds one and the element that stores the list adds
// one, giving 2.
TEST(BrowserList, ANestedListIsHeldOnceAndReleasedWhenReplaced)
{
    TQBrowserListRef t_outer = nullptr;
    TQBrowserListRef t_inner = nullptr;
    ASSERT_TRUE(TQBrowserListCreate(t_outer, 1));
    ASSERT_TRUE(TQBrowserListCreate(t_inner, 0));
    ASSERT_TRUE(TQBrowserListSetList(t_outer, 0, t_inner));
    EXPECT_EQ(t_inner->referenceCount(), 2u);
    // Storing what the element already holds keeps it alive.
    ASSERT_TRUE(TQBrowserListSetList(t_outer, 0, t_inner));
    // The count stays at 2, neither 3 nor 1. Releasing the old value before retaining the new one
    // would be dangerous when both are the same list and the element holds the last reference.
    EXPECT_EQ(t_inner->referenceCount(), 2u);
    // Reading a nested list lends the pointer without adding a reference, unlike text, which comes
    // back as a copy to free. That is why t_read is never released.
    TQBrowserListRef t_read = nullptr;
    ASSERT_TRUE(TQBrowserListGetList(t_outer, 0, t_read));
    EXPECT_EQ(t_read, t_inner);
    EXPECT_EQ(t_inner->referenceCount(), 2u);
    // Overwriting the element with another type drops the list it held, so only the creator's
    // reference is left for the release below.
    ASSERT_TRUE(TQBrowserListSetUTF8String(t_outer, 0, "text"));
    EXPECT_EQ(t_inner->referenceCount(), 1u);
    TQBrowserListRelease(t_inner);
    TQBrowserListRelease(t_outer);
}

TEST(BrowserDictionary, KeysCompareIgnoringCaseAndKeepTheirFirstSpelling)
{
    TQBrowserDictionaryRef t_dictionary = nullptr;
    ASSERT_TRUE(TQBrowserDictionaryCreate(t_dictionary, 0));
    ASSERT_TRUE(TQBrowserDictionarySetInteger(t_dictionary, "Count", 1));
    int32_t t_integer = 0;
    ASSERT_TRUE(TQBrowserDictionaryGetInteger(t_dictionary, "COUNT", t_integer));
    EXPECT_EQ(t_integer, 1);
    // A different spelling finds the existing entry, so this replaces the value 1 with 2 instead
    // of adding a key. The stored key stays "Count".
    ASSERT_TRUE(TQBrowserDictionarySetInteger(t_dictionary, "count", 2));
    uint32_t t_count = 0;
    ASSERT_TRUE(TQBrowserDictionaryGetKeyCount(t_dictionary, t_count));
    EXPECT_EQ(t_count, 1u);
    char *t_key = nullptr;
    ASSERT_TRUE(TQBrowserDictionaryGetKey(t_dictionary, 0, t_key));
    EXPECT_EQ(Take(t_key), "Count");
    ASSERT_TRUE(TQBrowserDictionaryGetInteger(t_dictionary, "Count", t_integer));
    EXPECT_EQ(t_integer, 2);
    EXPECT_FALSE(TQBrowserDictionaryGetKey(t_dictionary, 1, t_key));

    double t_double = 0;
    TQBrowserValueType t_type = kTQBrowserValueTypeNone;
    // The key is found but holds an integer, so the double read is refused just as it is for list
    // elements.
    EXPECT_FALSE(TQBrowserDictionaryGetDouble(t_dictionary, "count", t_double));
    EXPECT_FALSE(TQBrowserDictionaryGetType(t_dictionary, "missing", t_type));
    ASSERT_TRUE(TQBrowserDictionaryGetType(t_dictionary, "cOuNt", t_type));
    EXPECT_EQ(t_type, kTQBrowserValueTypeInteger);
    TQBrowserDictionaryRelease(t_dictionary);
}

TEST(BrowserDictionary, ACapacityOfTwoTakesTwoKeysThenGrowsByOne)
{
    TQBrowserDictionaryRef t_dictionary = nullptr;
    ASSERT_TRUE(TQBrowserDictionaryCreate(t_dictionary, 2));
    ASSERT_TRUE(TQBrowserDictionarySetBoolean(t_dictionary, "a", true));
    ASSERT_TRUE(TQBrowserDictionarySetUTF8String(t_dictionary, "b", "zwei"));
    // The requested capacity is used up exactly by two keys. The third goes from 2 to 3, not to 4
    // as doubling would give.
    EXPECT_EQ(t_dictionary->capacity, 2u);
    ASSERT_TRUE(TQBrowserDictionarySetDouble(t_dictionary, "c", 3.0));
    EXPECT_EQ(t_dictionary->capacity, 3u);
    char **t_keys = nullptr;
    uint32_t t_count = 0;
    ASSERT_TRUE(TQBrowserDictionaryGetKeys(t_dictionary, t_keys, t_count));
    EXPECT_EQ(t_count, 3u);
    // Keys are listed in the order they were added, so the one that caused the growth is last, at
    // index 2.
    EXPECT_STREQ(t_keys[2], "c");
    char *t_text = nullptr;
    ASSERT_TRUE(TQBrowserDictionaryGetUTF8String(t_dictionary, "B", t_text));
    EXPECT_EQ(Take(t_text), "zwei");
    TQBrowserDictionaryRelease(t_dictionary);
}

// Allocator hook that refuses every request and leaves the output pointer untouched.
bool Refuse(size_t, void *&)
{
    return false;
}

// Reallocator counterpart of Refuse: growth fails while fresh allocations still work.
bool RefuseGrowth(void *, size_t, void *&)
{
    return false;
}

TEST(BrowserContainers, FailedAllocationsLeaveNothingOrTheOldContents)
{
    TQBrowserListRef t_list = nullptr;
    TQBrowserLibrarySetAllocator(Refuse);
    EXPECT_FALSE(TQBrowserListCreate(t_list, 2));
    EXPECT_EQ(t_list, nullptr);
    // The hooks are shared by the whole library, not tied to one container. Passing null ends the
    // refusal, without which the creation below would fail too.
    TQBrowserLibrarySetAllocator(nullptr);

    ASSERT_TRUE(TQBrowserListCreate(t_list, 1));
    ASSERT_TRUE(TQBrowserListSetInteger(t_list, 0, 5));
    TQBrowserLibrarySetReallocator(RefuseGrowth);
    EXPECT_FALSE(TQBrowserListAppendInteger(t_list, 6));
    TQBrowserDictionaryRef t_dictionary = nullptr;
    // Creating with capacity 0 succeeds although growth is refused. The first key then needs a
    // slot, and that is the step that fails.
    ASSERT_TRUE(TQBrowserDictionaryCreate(t_dictionary, 0));
    EXPECT_FALSE(TQBrowserDictionarySetInteger(t_dictionary, "k", 1));
    TQBrowserLibrarySetReallocator(nullptr);
    uint32_t t_size = 0;
    ASSERT_TRUE(TQBrowserListGetSize(t_list, t_size));
    EXPECT_EQ(t_size, 1u);
    int32_t t_value = 0;
    ASSERT_TRUE(TQBrowserListGetInteger(t_list, 0, t_value));
    EXPECT_EQ(t_value, 5);
    // Starts at 7 so that the 0 read back must have been written: the refused key was not counted.
    uint32_t t_count = 7;
    ASSERT_TRUE(TQBrowserDictionaryGetKeyCount(t_dictionary, t_count));
    EXPECT_EQ(t_count, 0u);
    TQBrowserDictionaryRelease(t_dictionary);
    TQBrowserListRelease(t_list);
}

// Each call must cope with a null container by itself. t_size goes through both size queries and
// keeps its 9, so a refused query does not write its output either.
TEST(BrowserContainers, NullContainersAnswerFalse)
{
    uint32_t t_size = 9;
    int32_t t_integer = 0;
    EXPECT_FALSE(TQBrowserListGetSize(nullptr, t_size));
    EXPECT_FALSE(TQBrowserListSetInteger(nullptr, 0, 1));
    EXPECT_FALSE(TQBrowserListAppendInteger(nullptr, 1));
    EXPECT_FALSE(TQBrowserDictionaryGetKeyCount(nullptr, t_size));
    EXPECT_FALSE(TQBrowserDictionarySetInteger(nullptr, "k", 1));
    EXPECT_FALSE(TQBrowserDictionaryGetInteger(nullptr, "k", t_integer));
    EXPECT_EQ(t_size, 9u);
    EXPECT_EQ(TQBrowserListRetain(nullptr), nullptr);
    TQBrowserListRelease(nullptr);
    TQBrowserDictionaryRelease(nullptr);
}

}  // namespace
