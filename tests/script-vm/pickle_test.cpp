// Pickle records: the wire form of values, records and variants, and reading
// outside bytes safely.

#include "script-vm/pickle.h"

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string.h"
#include "foundation/string-encoding.h"
#include "foundation/typeinfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Runs the callback on a fresh memory stream and returns what it wrote. The callback reports
// success with true, so a test that expects a write to fail has to negate its result.
template <typename Write>
Bytes WriteWith(Write write)
{
    TQStreamRef t_stream;
    EXPECT_TRUE(TQMemoryOutputStreamCreate(t_stream));
    EXPECT_TRUE(write(t_stream));
    void *t_bytes = nullptr;
    uindex_t t_size = 0;
    EXPECT_TRUE(TQMemoryOutputStreamFinish(t_stream, t_bytes, t_size));
    TQValueRelease(t_stream);
    // The bytes are copied because the buffer from the finish call must be freed here.
    Bytes t_result(static_cast<uint8_t *>(t_bytes), static_cast<uint8_t *>(t_bytes) + t_size);
    TQMemoryDeallocate(t_bytes);
    return t_result;
}

Bytes WriteValue(TQValueRef value)
{
    return WriteWith([&](TQStreamRef stream) { return TQPickleWriteValue(stream, value); });
}

// Reads one value; null when the read fails.
TQValueRef ReadValue(const Bytes &bytes)
{
    TQStreamRef t_stream;
    EXPECT_TRUE(TQMemoryInputStreamCreate(bytes.data(), uindex_t(bytes.size()), t_stream));
    TQValueRef t_value = nullptr;
    bool t_read = TQPickleReadValue(t_stream, t_value);
    TQValueRelease(t_stream);
    // A failed read may leave an error pending, which would otherwise reach the next check.
    TQErrorReset();
    // Null can also come from a successful read whose value is null, as with tag 29. A test that
    // must tell the two apart reads the stream itself.
    return t_read ? t_value : nullptr;
}

TQNumberRef Integer(int32_t value)
{
    TQNumberRef t_number;
    EXPECT_TRUE(TQNumberCreateWithInteger(value, t_number));
    return t_number;
}

TQNumberRef Real(double value)
{
    TQNumberRef t_number;
    EXPECT_TRUE(TQNumberCreateWithReal(value, t_number));
    return t_number;
}

TQValueRef Utf8(const char *text)
{
    TQStringRef t_string;
    EXPECT_TRUE(TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(text), uindex_t(strlen(text)),
                                        kTQStringEncodingUTF8, false, t_string));
    return t_string;
}

TEST(PickleTest, ValuesHaveTheirWireForms)
{
    struct Case
    {
        const char *what;
        TQValueRef value;
        Bytes bytes;
    };
    TQArrayRef t_empty_array;
    ASSERT_TRUE(TQArrayCreateMutable(t_empty_array));
    // The first byte is a tag. Tags 6 and 7 carry the magnitude of a positive or negative integer,
    // seven bits to a byte with the lowest first and the high bit set while more follow: 0xAC,
    // 0x02 is 44 + 2 * 128 = 300. Tag 11 carries a double with its highest byte first. 0, -1, -0.0
    // and 1.0 have tags of their own and no payload. A string's count is in UTF-8 bytes, so two
    // letters can count as 3.
    const Case t_cases[] = {
        {"127", Integer(127), {6, 0x7F}},
        {"128", Integer(128), {6, 0x80, 0x01}},
        {"300", Integer(300), {6, 0xAC, 0x02}},
        {"-2", Integer(-2), {7, 0x02}},
        {"most negative", Integer(std::numeric_limits<int32_t>::min()), {7, 0x80, 0x80, 0x80, 0x80, 0x08}},
        {"0", Integer(0), {3}},
        {"-1", Integer(-1), {5}},
        {"0.5", Real(0.5), {11, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0}},
        {"-0.0", Real(-0.0), {8}},
        {"real 1", Real(1.0), {9}},
        {"empty string", TQValueRetain(kTQEmptyString), {13, 0}},
        {"empty array", t_empty_array, {15, 0}},
        {"true", TQValueRetain(kTQTrue), {1}},
        {"null", TQValueRetain(kTQNull), {0}},
        {"string", Utf8("h\xC3\xA9"), {13, 3, 'h', 0xC3, 0xA9}},
    };
    for (const Case &t_case : t_cases)
    {
        EXPECT_EQ(WriteValue(t_case.value), t_case.bytes) << t_case.what;
        // Reading starts from the table's bytes, not from the writer's output, so a mistake made
        // alike in both directions still shows.
        TQValueRef t_back = ReadValue(t_case.bytes);
        ASSERT_NE(t_back, nullptr) << t_case.what;
        EXPECT_TRUE(TQValueIsEqualTo(t_back, t_case.value)) << t_case.what;
        TQValueRelease(t_back);
        TQValueRelease(t_case.value);
    }
}

TEST(PickleTest, SpecialValuesReadBackAsTheSharedOnes)
{
    TQValueRef t_zero = ReadValue({8});
    // Tag 8 is what -0.0 is written as. Reading it must give the shared zero object itself, as the
    // comparison is by pointer.
    EXPECT_EQ(t_zero, kTQZero);
    TQValueRelease(t_zero);
    TQValueRef t_array = ReadValue({15, 0});
    ASSERT_NE(t_array, nullptr);
    // An empty array must come back open to changes, so a shared constant array would not do.
    EXPECT_TRUE(TQArrayIsMutable(static_cast<TQArrayRef>(t_array)));
    TQValueRelease(t_array);
    TQValueRef t_number = ReadValue({23});
    EXPECT_EQ(t_number, TQNumberTypeInfo());
    TQValueRelease(t_number);
}

TEST(PickleTest, ContainersRoundTrip)
{
    // The two constants are retained so that the loop at the end can release the three elements
    // alike.
    TQValueRef t_elements[] = {Integer(1000), TQValueRetain(TQSTR("x")), TQValueRetain(TQNAME("Key"))};
    TQProperListRef t_list;
    ASSERT_TRUE(TQProperListCreate(t_elements, 3, t_list));
    TQArrayRef t_array;
    ASSERT_TRUE(TQArrayCreateMutable(t_array));
    // With true, the keys "list" and "List" stay apart. The count of 2 after the round trip shows
    // that reading does not fold them together.
    ASSERT_TRUE(TQArrayStoreValue(t_array, true, TQNAME("list"), t_list));
    ASSERT_TRUE(TQArrayStoreValue(t_array, true, TQNAME("List"), kTQTrue));

    TQValueRef t_back = ReadValue(WriteValue(t_array));
    ASSERT_NE(t_back, nullptr);
    EXPECT_TRUE(TQValueIsEqualTo(t_back, t_array));
    EXPECT_EQ(TQArrayGetCount(static_cast<TQArrayRef>(t_back)), 2u);
    TQValueRelease(t_back);
    TQValueRelease(t_array);
    TQValueRelease(t_list);
    for (TQValueRef t_element : t_elements)
        TQValueRelease(t_element);
}

TEST(PickleTest, TypeInfosRoundTripAndRecordsAreEmpty)
{
    TQTypeInfoRef t_optional;
    ASSERT_TRUE(TQOptionalTypeInfoCreate(TQStringTypeInfo(), t_optional));
    TQHandlerTypeFieldInfo t_parameters[] = {{TQNumberTypeInfo(), kTQHandlerParameterModeIn},
                                             {t_optional, kTQHandlerParameterModeInOut}};
    TQTypeInfoRef t_handler;
    ASSERT_TRUE(TQHandlerTypeInfoCreate(t_parameters, 2, TQBooleanTypeInfo(), t_handler));
    TQValueRef t_back = ReadValue(WriteValue(t_handler));
    // Compared by pointer: reading has to arrive at the existing type info, not at an equal copy.
    EXPECT_EQ(t_back, t_handler);
    TQValueRelease(t_back);
    TQValueRelease(t_handler);
    TQValueRelease(t_optional);

    TQRecordTypeFieldInfo t_fields[] = {{TQNAME("x"), TQNumberTypeInfo()}};
    TQTypeInfoRef t_record;
    ASSERT_TRUE(TQRecordTypeInfoCreate(t_fields, 1, t_record));
    // The field x is not written; the tag alone stands for any record type.
    EXPECT_EQ(WriteValue(t_record), Bytes{29});
    TQValueRelease(t_record);

    TQStreamRef t_stream;
    const uint8_t t_bytes[] = {29};
    ASSERT_TRUE(TQMemoryInputStreamCreate(t_bytes, 1, t_stream));
    // It starts as something other than a null pointer, so the check below proves that the
    // successful read stored one.
    TQValueRef t_value = kTQNull;
    EXPECT_TRUE(TQPickleReadValue(t_stream, t_value));
    EXPECT_EQ(t_value, nullptr);
    TQValueRelease(t_stream);
}

TEST(PickleTest, ElementsWithoutContentsAreNothing)
{
    // A list and an array holding a record type info, whose contents are not
    // kept.
    TQValueRef t_list = ReadValue({16, 2, 29, 4});
    ASSERT_NE(t_list, nullptr);
    // The input is a list of two, tag 29 and then tag 4. The first has no contents to restore, so
    // the null value takes its place and the second keeps its position.
    EXPECT_EQ(TQProperListFetchElementAtIndex(static_cast<TQProperListRef>(t_list), 0), kTQNull);
    TQValueRelease(t_list);
    TQValueRef t_array = ReadValue({15, 1, 1, 'k', 31});
    ASSERT_NE(t_array, nullptr);
    TQValueRef t_element = nullptr;
    ASSERT_TRUE(TQArrayFetchValue(static_cast<TQArrayRef>(t_array), true, TQNAME("k"), t_element));
    EXPECT_EQ(t_element, kTQNull);
    TQValueRelease(t_array);
}

TEST(PickleTest, BadInputFailsWithoutCrashing)
{
    // Five varint bytes already carry 35 bits, so a sixth is refused for a 32-bit number. The
    // bytes FF FF FF FF 0F spell 4294967295, a count far beyond the few bytes that follow it.
    const Bytes t_cases[] = {
        {},
        {32},                                     // no such tag
        {6},                                      // no magnitude
        {6, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01},  // six-byte varint
        {13, 5, 'a'},                             // text shorter than its count
        {13, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F},       // a count the input cannot hold
        {14, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 1},
        {17, 1, 'a', 29},                         // an alias of nothing
        {30, 1, 9, 23, 21},                       // a parameter mode that does not exist
        {16, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0},
    };
    for (const Bytes &t_bytes : t_cases)
        EXPECT_EQ(ReadValue(t_bytes), nullptr) << t_bytes.size();

    // Deep nesting is refused, not followed down the machine stack.
    Bytes t_deep;
    // A round adds a list of one element, and the final 0 closes the innermost with null. The
    // bytes are therefore well formed, and depth is the sole reason to refuse them.
    for (int i = 0; i < 100000; i++)
    {
        t_deep.push_back(16);
        t_deep.push_back(1);
    }
    t_deep.push_back(0);
    EXPECT_EQ(ReadValue(t_deep), nullptr);
}

// A small record tree exercising every array kind and a variant.
struct Leaf
{
    // Selects the description for the rest of the leaf. It is missing from kLeafFields because the
    // variant handles it through its offset.
    uint32_t kind;
    uint32_t number;
    TQStringRef text;
};

struct Pair
{
    TQNameRef name;
    uint32_t number;
};

struct Tree
{
    uint8_t flag;
    uint32_t number;
    TQValueRef value;
    uint8_t *bytes;
    uint32_t byte_count;
    uint32_t *numbers;
    uint32_t number_count;
    TQNameRef *names;
    uint32_t name_count;
    // Pairs lie side by side in one block, while leaves are pointers to separately held records,
    // as variant cases may differ in size.
    Pair *pairs;
    uint32_t pair_count;
    Leaf **leaves;
    uint32_t leaf_count;
};

// The order of the entries is the order on the wire, and the End entry stops the walk. The first
// offset locates the field, the second the count that belongs to an array, and the last member
// describes nested records.
const TQPickleField kLeafFields[] = {
    {kTQPickleFieldKindUInt, "number", offsetof(Leaf, number), 0, nullptr},
    {kTQPickleFieldKindString, "text", offsetof(Leaf, text), 0, nullptr},
    {kTQPickleFieldKindEnd, nullptr, 0, 0, nullptr},
};
const TQPickleDescription kLeaf = {sizeof(Leaf), kLeafFields};
// Kind 4 has a description, kind 7 is listed without one, and -1 ends the table.
const TQPickleCase kLeafCases[] = {{4, &kLeaf}, {7, nullptr}, {-1, nullptr}};
const TQPickleVariant kLeaves = {offsetof(Leaf, kind), kLeafCases};
const TQPickleField kPairFields[] = {
    {kTQPickleFieldKindName, "name", offsetof(Pair, name), 0, nullptr},
    {kTQPickleFieldKindUInt, "number", offsetof(Pair, number), 0, nullptr},
    {kTQPickleFieldKindEnd, nullptr, 0, 0, nullptr},
};
const TQPickleDescription kPair = {sizeof(Pair), kPairFields};
// The count members have no entries of their own: an array's count is written just ahead of its
// elements and stored through the second offset.
const TQPickleField kTreeFields[] = {
    {kTQPickleFieldKindByte, "flag", offsetof(Tree, flag), 0, nullptr},
    {kTQPickleFieldKindUInt, "number", offsetof(Tree, number), 0, nullptr},
    {kTQPickleFieldKindValue, "value", offsetof(Tree, value), 0, nullptr},
    {kTQPickleFieldKindBytes, "bytes", offsetof(Tree, bytes), offsetof(Tree, byte_count), nullptr},
    {kTQPickleFieldKindUIntArray, "numbers", offsetof(Tree, numbers), offsetof(Tree, number_count), nullptr},
    {kTQPickleFieldKindNameArray, "names", offsetof(Tree, names), offsetof(Tree, name_count), nullptr},
    {kTQPickleFieldKindRecordArray, "pairs", offsetof(Tree, pairs), offsetof(Tree, pair_count), &kPair},
    {kTQPickleFieldKindVariantArray, "leaves", offsetof(Tree, leaves), offsetof(Tree, leaf_count), &kLeaves},
    {kTQPickleFieldKindEnd, nullptr, 0, 0, nullptr},
};
const TQPickleDescription kTree = {sizeof(Tree), kTreeFields};

Bytes TreeBytes()
{
    // Typed fields carry no tag, as the description already tells their kind; only the value field
    // does, here 13 for a string. The number 400 is 0x10 + 3 * 128. A leaf is its kind, then
    // number, then text, so 4, 3, 0 is kind 4, number 3 and an empty text.
    return {
        1,                       // flag
        0x90, 0x03,              // number 400
        13, 1, 'v',              // value "v"
        2, 0xAA, 0xBB,           // bytes
        2, 5, 0x80, 0x01,        // numbers 5, 128
        1, 2, 'n', 'm',          // names "nm"
        1, 1, 'p', 9,            // pairs {"p", 9}
        2, 4, 3, 0, 4, 1, 1, 'x', // leaves {4: 3, ""}, {4: 1, "x"}
    };
}

// The callers pass a zeroed tree. After success they must release it with the same description;
// after failure there is nothing left to free.
bool ReadTree(const Bytes &bytes, Tree &r_tree)
{
    TQStreamRef t_stream;
    EXPECT_TRUE(TQMemoryInputStreamCreate(bytes.data(), uindex_t(bytes.size()), t_stream));
    bool t_read = TQPickleRead(t_stream, &kTree, &r_tree);
    TQValueRelease(t_stream);
    TQErrorReset();
    return t_read;
}

bool IsEmpty(const Tree &tree)
{
    // Flag and number are left out because they own no memory.
    return tree.value == nullptr && tree.bytes == nullptr && tree.numbers == nullptr && tree.names == nullptr &&
           tree.pairs == nullptr && tree.leaves == nullptr && tree.name_count == 0 && tree.pair_count == 0 &&
           tree.leaf_count == 0;
}

TEST(PickleTest, RecordsReadAndWriteTheSameBytes)
{
    Tree t_tree = {};
    ASSERT_TRUE(ReadTree(TreeBytes(), t_tree));
    EXPECT_EQ(t_tree.flag, 1);
    EXPECT_EQ(t_tree.number, 400u);
    EXPECT_EQ(t_tree.byte_count, 2u);
    ASSERT_EQ(t_tree.number_count, 2u);
    EXPECT_EQ(t_tree.numbers[1], 128u);
    ASSERT_EQ(t_tree.name_count, 1u);
    // Equal names are one object, so comparing pointers is enough.
    EXPECT_EQ(t_tree.names[0], TQNAME("nm"));
    ASSERT_EQ(t_tree.pair_count, 1u);
    EXPECT_EQ(t_tree.pairs[0].number, 9u);
    ASSERT_EQ(t_tree.leaf_count, 2u);
    EXPECT_EQ(t_tree.leaves[1]->kind, 4u);
    EXPECT_TRUE(TQStringIsEqualToCString(t_tree.leaves[1]->text, "x", kTQStringCompareExact));

    EXPECT_EQ(WriteWith([&](TQStreamRef stream) { return TQPickleWrite(stream, &kTree, &t_tree); }), TreeBytes());
    // Besides freeing, the release must reset the pointers and counts, which is what the next
    // check looks at.
    TQPickleRelease(&kTree, &t_tree);
    EXPECT_TRUE(IsEmpty(t_tree));
}

TEST(PickleTest, EveryCutOfARecordFailsAndLeavesItEmpty)
{
    Bytes t_bytes = TreeBytes();
    // The cuts run from no bytes up to one short of the full record, so something is missing each
    // time. The late ones fail when most arrays are already built and must be freed again.
    for (size_t t_cut = 0; t_cut < t_bytes.size(); t_cut++)
    {
        Tree t_tree = {};
        EXPECT_FALSE(ReadTree(Bytes(t_bytes.begin(), t_bytes.begin() + t_cut), t_tree)) << t_cut;
        EXPECT_TRUE(IsEmpty(t_tree)) << t_cut;
    }
}

TEST(PickleTest, VariantKindsWithoutADescriptionAreRefused)
{
    Bytes t_bytes = TreeBytes();
    // The second leaf's kind becomes 7 (no description), then 5 (no case).
    for (uint8_t t_kind : {uint8_t(7), uint8_t(5)})
    {
        Bytes t_changed = t_bytes;
        // The last four bytes are the second leaf: kind, number, text length and 'x'. By then the
        // first leaf has been read and has to be released with the rest.
        t_changed[t_changed.size() - 4] = t_kind;
        Tree t_tree = {};
        EXPECT_FALSE(ReadTree(t_changed, t_tree));
        EXPECT_TRUE(IsEmpty(t_tree));
    }

    Tree t_tree = {};
    ASSERT_TRUE(ReadTree(t_bytes, t_tree));
    // Saved because releasing also picks the description by kind. With 7 still in place the leaf's
    // text could not be found and freed.
    uint32_t t_kept = t_tree.leaves[0]->kind;
    t_tree.leaves[0]->kind = 7;
    Bytes t_written = WriteWith([&](TQStreamRef stream) {
        // Negated, since WriteWith expects true and this write has to fail.
        return !TQPickleWrite(stream, &kTree, &t_tree);
    });
    // Writing stops at the first leaf, after the earlier fields have already gone out.
    EXPECT_LT(t_written.size(), t_bytes.size());
    t_tree.leaves[0]->kind = t_kept;
    TQPickleRelease(&kTree, &t_tree);
}

TEST(PickleTest, CountsBeyondTheInputAreRefusedBeforeAllocating)
{
    // Four billion pairs claimed by a handful of bytes.
    Bytes t_bytes = {1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0};
    // The bytes give flag 1, number 0, a null value and three empty arrays, then 4294967295 as the
    // count of pairs with one byte left. Allocating on the strength of that count would ask for
    // tens of gigabytes.
    Tree t_tree = {};
    EXPECT_FALSE(ReadTree(t_bytes, t_tree));
    EXPECT_TRUE(IsEmpty(t_tree));
}

}  // namespace
