/*
 * Exercises records: creation, field access, copying, equality, hashing, iteration, conversion to
 * and from arrays, and use with named types. The fixture builds one two-field type and one
 * conforming value per field, and the tests make their own records from these. Ownership is tested
 * as closely as content: a test releases what it creates, and several then compare retain counts
 * with the starting value of 1. Errors stay pending until reset, so a test that provokes one
 * clears it before it checks that a later failure is quiet.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "test-support.h"

namespace
{
using tq_test::MakeName;
using tq_test::MakeNumber;
using tq_test::ExpectValueCopyIsNewAndEqual;
using tq_test::MakeString;
using tq_test::ToStd;

std::string PendingMessage()
{
    if (!TQErrorIsPending())
        return "<none>";
    EXPECT_EQ(TQErrorGetType(TQErrorPeek()), kTQGenericErrorTypeInfo);
    return ToStd(TQErrorGetMessage(TQErrorPeek()));
}

// A record type {Title: string, Count: number} and a few values.
class RecordTest : public tq_test::ResetErrorTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and, in TearDown, torn down last, so the values below
        // are made and released while it is active.
        ResetErrorTest::SetUp();
        m_title = MakeName("Title");
        m_count = MakeName("Count");
        const TQRecordTypeFieldInfo t_fields[] = {{m_title, kTQStringTypeInfo}, {m_count, kTQNumberTypeInfo}};
        // The order of this array fixes the field order: values passed to TQRecordCreate are
        // matched by position, Title first and Count second.
        ASSERT_TRUE(TQRecordTypeInfoCreate(t_fields, 2, m_type));
        m_text = MakeString("alpha");
        m_number = MakeNumber(7);
    }

    void TearDown() override
    {
        for (TQValueRef t_value : {static_cast<TQValueRef>(m_title), static_cast<TQValueRef>(m_count),
                                   static_cast<TQValueRef>(m_type), static_cast<TQValueRef>(m_text),
                                   static_cast<TQValueRef>(m_number)})
            TQValueRelease(t_value);
        ResetErrorTest::TearDown();
    }

    // Expects creation to succeed, so it suits conforming values only. The caller owns the
    // returned record and must release it.
    TQRecordRef MakeRecord(TQValueRef title, TQValueRef count)
    {
        const TQValueRef t_values[] = {title, count};
        TQRecordRef t_record = nullptr;
        EXPECT_TRUE(TQRecordCreate(m_type, t_values, 2, t_record));
        return t_record;
    }

    // Looks a field up by a temporary name, which is released again before returning. The result
    // is borrowed from the record: callers compare it but do not release it, and it must not be
    // used once the record is gone or the field replaced.
    TQValueRef Fetch(TQRecordRef record, const char *field)
    {
        TQNameRef t_name = MakeName(field);
        TQValueRef t_value = nullptr;
        EXPECT_TRUE(TQRecordFetchValue(record, t_name, t_value)) << field;
        TQValueRelease(t_name);
        return t_value;
    }

    // The fixture owns one reference to each of these from SetUp to TearDown. A retain count of 1
    // on m_text or m_number therefore means that no record or array still holds it.
    TQNameRef m_title = nullptr;
    TQNameRef m_count = nullptr;
    TQTypeInfoRef m_type = nullptr;
    TQStringRef m_text = nullptr;
    TQNumberRef m_number = nullptr;
};

TEST_F(RecordTest, MutableRecordFieldAccess)
{
    TQRecordRef t_record = nullptr;
    ASSERT_TRUE(TQRecordCreateMutable(m_type, t_record));
    EXPECT_TRUE(TQRecordIsMutable(t_record));
    EXPECT_EQ(TQValueGetTypeCode(t_record), kTQValueTypeCodeRecord);
    EXPECT_EQ(TQValueGetTypeInfo(t_record), m_type);
    // Fields of a new mutable record start as kTQNull, even though creating a record with an
    // explicit null for Title is refused.
    EXPECT_EQ(Fetch(t_record, "Title"), kTQNull);

    // Field names match caselessly.
    TQNameRef t_lower = MakeName("title");
    ASSERT_TRUE(TQRecordStoreValue(t_record, t_lower, m_text));
    EXPECT_EQ(Fetch(t_record, "TITLE"), static_cast<TQValueRef>(m_text));
    // One reference belongs to the fixture and one to the record. The fetch just above added none.
    EXPECT_EQ(TQValueGetRetainCount(m_text), 2u);

    // A non-conforming value is refused and the field keeps its value.
    EXPECT_FALSE(TQRecordStoreValue(t_record, t_lower, m_number));
    EXPECT_EQ(PendingMessage(), "");
    TQErrorReset();
    EXPECT_EQ(Fetch(t_record, "Title"), static_cast<TQValueRef>(m_text));

    // Replacing a value releases the old one.
    TQStringRef t_other = MakeString("beta");
    ASSERT_TRUE(TQRecordStoreValue(t_record, m_title, t_other));
    EXPECT_EQ(TQValueGetRetainCount(m_text), 1u);
    EXPECT_EQ(Fetch(t_record, "title"), static_cast<TQValueRef>(t_other));

    // Unknown fields are absent, not errors.
    TQNameRef t_unknown = MakeName("Missing");
    TQValueRef t_value = nullptr;
    EXPECT_FALSE(TQRecordFetchValue(t_record, t_unknown, t_value));
    // The value is a string that Title would accept, so the unknown name alone causes the refusal.
    EXPECT_FALSE(TQRecordStoreValue(t_record, t_unknown, t_other));
    EXPECT_FALSE(TQErrorIsPending());

    // Records describe themselves with nothing, and throw nothing doing so.
    TQStringRef t_description = nullptr;
    EXPECT_FALSE(TQValueCopyDescription(t_record, t_description));
    EXPECT_FALSE(TQErrorIsPending());

    for (TQValueRef t_release : {static_cast<TQValueRef>(t_record), static_cast<TQValueRef>(t_lower),
                                 static_cast<TQValueRef>(t_other), static_cast<TQValueRef>(t_unknown)})
        TQValueRelease(t_release);
}

TEST_F(RecordTest, CreateChecksCountAndTypes)
{
    // Serves both as the surplus third value and as the wrongly typed Count, so its retain count
    // at the end covers a success and a failure.
    TQStringRef t_other = MakeString("gamma");
    // One call to TQRecordCreate. Only the first count entries of values are offered; the others
    // may be unset, as in the "too few" row, which passes 1 value for 2 fields.
    struct Row
    {
        const char *label;
        TQValueRef values[3];
        uindex_t count;
        const char *error;  // null: success
    } const t_rows[] = {
        {"exact", {m_text, m_number}, 2, nullptr},
        {"extra values ignored", {m_text, m_number, t_other}, 3, nullptr},
        {"too few", {m_text}, 1, "record does not conform to target type: not enough fields"},
        {"wrong type", {m_text, t_other}, 2,
         "record field gamma does not conform to target type <type: kestrix.lang.number>"},
        {"null refused", {kTQNull, m_number}, 2,
         "record field <null> does not conform to target type <type: kestrix.lang.string>"},
        {"set refused", {m_text, kTQEmptySet}, 2, "record field {} does not conform to target type <type: kestrix.lang.number>"},
    };
    for (const Row &t_row : t_rows)
    {
        // A failing row leaves its error pending, so each row starts by clearing what the one
        // before it raised.
        TQErrorReset();
        TQRecordRef t_record = nullptr;
        bool t_created = TQRecordCreate(m_type, t_row.values, t_row.count, t_record);
        EXPECT_EQ(t_created, t_row.error == nullptr) << t_row.label;
        if (!t_created)
        {
            // The message contains the description of the refused value, which is why the rows
            // expect gamma, <null> and {} in the same place. It names the first field that does
            // not fit and the type that field wanted.
            EXPECT_EQ(PendingMessage(), t_row.error) << t_row.label;
            continue;
        }
        EXPECT_FALSE(TQRecordIsMutable(t_record));
        // These compare pointers: the record holds the very values it was given, not copies of
        // them.
        EXPECT_EQ(Fetch(t_record, "title"), t_row.values[0]) << t_row.label;
        EXPECT_EQ(Fetch(t_record, "count"), t_row.values[1]) << t_row.label;
        TQValueRelease(t_record);
    }
    // The records made above are released by now, so a count of 1 shows that neither the ignored
    // extra value nor the failed creation kept a reference.
    EXPECT_EQ(TQValueGetRetainCount(t_other), 1u);

    // A record cannot describe itself, yet a record in the wrong place is
    // still reported.
    TQRecordRef t_record = MakeRecord(m_text, m_number);
    const TQValueRef t_values[] = {t_record, m_number};
    TQRecordRef t_refused = nullptr;
    TQErrorReset();
    EXPECT_FALSE(TQRecordCreate(m_type, t_values, 2, t_refused));
    // The two spaces after "field" are intended: the record's description is empty, so nothing
    // stands between them.
    EXPECT_EQ(PendingMessage(), "record field  does not conform to target type <type: kestrix.lang.string>");

    TQValueRelease(t_record);
    TQValueRelease(t_other);
}

TEST_F(RecordTest, CopiesAreMadeAtOnce)
{
    TQRecordRef t_record = nullptr;
    ASSERT_TRUE(TQRecordCreateMutable(m_type, t_record));
    ASSERT_TRUE(TQRecordStoreValue(t_record, m_title, m_text));
    ASSERT_TRUE(TQRecordStoreValue(t_record, m_count, m_number));

    TQRecordRef t_copy = nullptr;
    ASSERT_TRUE(TQRecordCopy(t_record, t_copy));
    EXPECT_NE(t_copy, t_record);
    EXPECT_FALSE(TQRecordIsMutable(t_copy));
    // Equality looks at type and values, not at mutability: the source can still change and the
    // copy cannot.
    EXPECT_TRUE(TQValueIsEqualTo(t_copy, t_record));

    TQNumberRef t_eight = MakeNumber(8);
    // Changing the source after the copy shows that they share no field storage. The copy keeps 7
    // while the source now holds 8, so they stop being equal.
    ASSERT_TRUE(TQRecordStoreValue(t_record, m_count, t_eight));
    EXPECT_EQ(Fetch(t_copy, "Count"), static_cast<TQValueRef>(m_number));
    EXPECT_FALSE(TQValueIsEqualTo(t_copy, t_record));

    // An immutable record is shared; a mutable copy is a new record.
    TQRecordRef t_same = nullptr;
    ASSERT_TRUE(TQRecordCopy(t_copy, t_same));
    EXPECT_EQ(t_same, t_copy);
    // Copying an immutable record returns the same pointer with a reference of its own, which has
    // to be given back separately from t_copy.
    TQValueRelease(t_same);
    TQRecordRef t_mutable = nullptr;
    ASSERT_TRUE(TQRecordMutableCopy(t_copy, t_mutable));
    EXPECT_TRUE(TQRecordIsMutable(t_mutable));
    ASSERT_TRUE(TQRecordStoreValue(t_mutable, m_count, t_eight));
    EXPECT_EQ(Fetch(t_copy, "Count"), static_cast<TQValueRef>(m_number));

    // Held only by the caller: frozen in place.
    TQRecordRef t_frozen = nullptr;
    ASSERT_TRUE(TQRecordCopyAndRelease(t_mutable, t_frozen));
    // The reference held in t_mutable has moved to t_frozen, so the clean-up list names t_frozen
    // only. Releasing both would drop one reference too many.
    EXPECT_EQ(t_frozen, t_mutable);
    EXPECT_FALSE(TQRecordIsMutable(t_frozen));

    // Shared: a new record, the source reference consumed.
    TQValueRetain(t_record);
    TQRecordRef t_shared_copy = nullptr;
    ASSERT_TRUE(TQRecordCopyAndRelease(t_record, t_shared_copy));
    EXPECT_NE(t_shared_copy, t_record);
    EXPECT_EQ(TQValueGetRetainCount(t_record), 1u);
    // The two were reached by different routes but both hold "alpha" and 8: one is a copy of
    // t_record after its update, the other the frozen t_mutable.
    EXPECT_TRUE(TQValueIsEqualTo(t_shared_copy, t_frozen));

    // The value core copies through the record's own copy.
    ExpectValueCopyIsNewAndEqual(t_record);

    for (TQValueRef t_value : {static_cast<TQValueRef>(t_record), static_cast<TQValueRef>(t_copy),
                               static_cast<TQValueRef>(t_eight), static_cast<TQValueRef>(t_frozen),
                               static_cast<TQValueRef>(t_shared_copy)})
        TQValueRelease(t_value);
    // Back at the starting count, so no copy, replacement or freeze above has leaked a reference
    // or dropped one too many.
    EXPECT_EQ(TQValueGetRetainCount(m_number), 1u);
    EXPECT_EQ(TQValueGetRetainCount(m_text), 1u);
}

TEST_F(RecordTest, EqualityAndHash)
{
    // A second, field-for-field identical type: record types are never shared.
    const TQRecordTypeFieldInfo t_fields[] = {{m_title, kTQStringTypeInfo}, {m_count, kTQNumberTypeInfo}};
    TQTypeInfoRef t_twin = nullptr;
    ASSERT_TRUE(TQRecordTypeInfoCreate(t_fields, 2, t_twin));
    ASSERT_NE(t_twin, m_type);

    TQStringRef t_same_text = MakeString("alpha");
    TQNumberRef t_nine = MakeNumber(9);
    // Against t_a, t_b has an equal string in a different object, t_c has 9 instead of 7, and t_d
    // has the same values under the twin type. Only t_b may compare equal.
    TQRecordRef t_a = MakeRecord(m_text, m_number);
    TQRecordRef t_b = MakeRecord(t_same_text, m_number);
    TQRecordRef t_c = MakeRecord(m_text, t_nine);
    const TQValueRef t_values[] = {m_text, m_number};
    TQRecordRef t_d = nullptr;
    ASSERT_TRUE(TQRecordCreate(t_twin, t_values, 2, t_d));

    EXPECT_TRUE(TQValueIsEqualTo(t_a, t_b));
    // Equal records must hash alike, even when their strings are separate objects. The unequal
    // hash expected below holds for these two values; hashes in general may collide.
    EXPECT_EQ(TQValueHash(t_a), TQValueHash(t_b));
    EXPECT_FALSE(TQValueIsEqualTo(t_a, t_c));
    EXPECT_NE(TQValueHash(t_a), TQValueHash(t_c));
    EXPECT_FALSE(TQValueIsEqualTo(t_a, t_d));

    // The hash streams the type's pointer hash, then each field value's hash.
    uint32_t t_parts[] = {TQHashPointer(m_type), TQValueHash(m_text), TQValueHash(m_number)};
    // The hash starts at 0 and feeds each result into the next step, four bytes at a time. The
    // order type, Title, Count is thus part of the result, and changing it would change the hash.
    uint32_t t_expected = 0;
    for (uint32_t t_part : t_parts)
        t_expected = TQHashBytesStream(t_expected, &t_part, sizeof(t_part));
    EXPECT_EQ(TQValueHash(t_a), t_expected);

    for (TQValueRef t_value : {static_cast<TQValueRef>(t_twin), static_cast<TQValueRef>(t_same_text),
                               static_cast<TQValueRef>(t_nine), static_cast<TQValueRef>(t_a),
                               static_cast<TQValueRef>(t_b), static_cast<TQValueRef>(t_c), static_cast<TQValueRef>(t_d)})
        TQValueRelease(t_value);
}

TEST_F(RecordTest, IterateInFieldOrder)
{
    TQRecordRef t_record = MakeRecord(m_text, m_number);
    // The cursor starts at 0 and is advanced by the call itself, so the test only passes it back.
    // Two calls succeed, one per field, and the third returns false. The value comes back
    // borrowed, as with a fetch.
    uindex_t t_cursor = 0;
    TQNameRef t_field = nullptr;
    TQValueRef t_value = nullptr;
    ASSERT_TRUE(TQRecordIterate(t_record, t_cursor, t_field, t_value));
    EXPECT_EQ(t_field, m_title);
    EXPECT_EQ(t_value, static_cast<TQValueRef>(m_text));
    ASSERT_TRUE(TQRecordIterate(t_record, t_cursor, t_field, t_value));
    EXPECT_EQ(t_field, m_count);
    EXPECT_EQ(t_value, static_cast<TQValueRef>(m_number));
    EXPECT_FALSE(TQRecordIterate(t_record, t_cursor, t_field, t_value));
    TQValueRelease(t_record);
}

TEST_F(RecordTest, EncodeAndDecodeThroughArrays)
{
    TQRecordRef t_record = MakeRecord(m_text, m_number);
    TQArrayRef t_array = nullptr;
    ASSERT_TRUE(TQRecordEncodeAsArray(t_record, t_array));
    EXPECT_FALSE(TQArrayIsMutable(t_array));
    EXPECT_EQ(TQArrayGetCount(t_array), 2u);
    TQNameRef t_key = MakeName("TITLE");
    TQValueRef t_value = nullptr;
    // With false as the second argument the key TITLE finds the entry made for the field Title, so
    // the lookup ignores case here.
    ASSERT_TRUE(TQArrayFetchValue(t_array, false, t_key, t_value));
    EXPECT_EQ(t_value, static_cast<TQValueRef>(m_text));
    TQValueRelease(t_key);

    TQRecordRef t_decoded = nullptr;
    ASSERT_TRUE(TQRecordDecodeFromArray(t_array, m_type, t_decoded));
    EXPECT_FALSE(TQRecordIsMutable(t_decoded));
    // The round trip keeps both the type and the values, since equality needs both.
    EXPECT_TRUE(TQValueIsEqualTo(t_decoded, t_record));

    // A missing field fails quietly; a wrong type fails with an error.
    TQArrayRef t_partial = nullptr;
    ASSERT_TRUE(TQArrayMutableCopy(t_array, t_partial));
    // Works on a mutable copy because the encoded array is immutable. Count is removed first and
    // then put back with a string, which gives the two kinds of failure in turn.
    ASSERT_TRUE(TQArrayRemoveValue(t_partial, false, m_count));
    TQRecordRef t_failed = nullptr;
    EXPECT_FALSE(TQRecordDecodeFromArray(t_partial, m_type, t_failed));
    EXPECT_FALSE(TQErrorIsPending());

    ASSERT_TRUE(TQArrayStoreValue(t_partial, false, m_count, m_text));
    EXPECT_FALSE(TQRecordDecodeFromArray(t_partial, m_type, t_failed));
    EXPECT_TRUE(TQErrorIsPending());
    TQErrorReset();

    for (TQValueRef t_release : {static_cast<TQValueRef>(t_record), static_cast<TQValueRef>(t_array),
                                 static_cast<TQValueRef>(t_decoded), static_cast<TQValueRef>(t_partial)})
        TQValueRelease(t_release);
    // The record, both arrays and the decoded record each had a claim on the text; once they are
    // released only the fixture's reference is left.
    EXPECT_EQ(TQValueGetRetainCount(m_text), 1u);
}

// A record made for a named type reports that type and conforms to it, so it
// can be stored in a field of that type.
TEST_F(RecordTest, NamedRecordTypes)
{
    TQNameRef t_name = MakeName("test.records.Entry");
    TQTypeInfoRef t_named = nullptr;
    ASSERT_TRUE(TQNamedTypeInfoCreate(t_name, t_named));
    // The name is bound to the record type before it is used to create a record, which needs the
    // fields of m_type to check the values against.
    ASSERT_TRUE(TQNamedTypeInfoBind(t_named, m_type));

    const TQValueRef t_values[] = {m_text, m_number};
    TQRecordRef t_inner = nullptr;
    ASSERT_TRUE(TQRecordCreate(t_named, t_values, 2, t_inner));
    // The record reports the type it was created with, the named one, and not the type bound to
    // it.
    EXPECT_EQ(TQValueGetTypeInfo(t_inner), t_named);
    EXPECT_EQ(Fetch(t_inner, "count"), static_cast<TQValueRef>(m_number));

    TQNameRef t_field = MakeName("Entry");
    const TQRecordTypeFieldInfo t_fields[] = {{t_field, t_named}};
    TQTypeInfoRef t_outer_type = nullptr;
    ASSERT_TRUE(TQRecordTypeInfoCreate(t_fields, 1, t_outer_type));
    TQRecordRef t_outer = nullptr;
    ASSERT_TRUE(TQRecordCreateMutable(t_outer_type, t_outer));
    EXPECT_TRUE(TQRecordStoreValue(t_outer, t_field, t_inner));
    // A record made directly for the unnamed type does not pass for the named one.
    TQRecordRef t_plain = MakeRecord(m_text, m_number);
    EXPECT_FALSE(TQRecordStoreValue(t_outer, t_field, t_plain));
    TQErrorReset();

    TQValueRelease(t_outer);
    TQValueRelease(t_inner);
    TQValueRelease(t_plain);
    TQValueRelease(t_outer_type);
    TQValueRelease(t_field);
    // Unbinding waits until the records and the outer type that refer to the named type have been
    // released.
    ASSERT_TRUE(TQNamedTypeInfoUnbind(t_named));
    TQValueRelease(t_named);
    TQValueRelease(t_name);
}

}  // namespace
