// Class property tables: lookup through the parent chain, reading and
// writing by id with the refusals 348 and 361, keyed and effective forms,
// and custom properties offered to getProp and setProp handlers first.

#include "engine/boot/engine-life.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/custom-property-sets.h"
#include "engine/objects/object/object.h"
#include "engine/objects/object/property-table.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/parameter.h"
#include "engine/script/variable.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string Text(TQExecContext &ctxt, const TQExecValue &value)
{
    TQValueRef t_value = nullptr;
    TQExecValue t_copy = value;
    if (!ctxt.convertExecValueToValue(t_copy.type, t_copy.payload, t_value))
        return "<none>";
    TQStringRef t_string = nullptr;
    bool t_ok = ctxt.convertToString(t_value, t_string);
    TQValueRelease(t_value);
    if (!t_ok)
        return "<none>";
    uindex_t t_length = TQStringGetLength(t_string);
    // The buffer gets exactly the string's length, since the range copy below is counted and needs
    // no room for a terminator.
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(t_string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    TQValueRelease(t_string);
    return t_text;
}

// An unsigned integer value; it holds no reference, so there is nothing to free.
TQExecValue Number(uint32_t value)
{
    TQExecValue t_value = TQExecValueMakeNone();
    t_value.payload.uint = value;
    t_value.type = kTQExecTypeUInt;
    return t_value;
}

// A string value carrying a newly created string. The creation is checked with EXPECT because
// ASSERT can only be used in functions that return void.
TQExecValue String(const char *text)
{
    TQExecValue t_value = TQExecValueMakeNone();
    EXPECT_TRUE(TQStringCreateWithCString(text, t_value.payload.stringref));
    t_value.type = kTQExecTypeString;
    return t_value;
}

// ---- a small class hierarchy with tables of its own ----

constexpr uint32_t kPropWidth = 274;
// Has two entries in the base table, one for the plain form and one for the effective form.
constexpr uint32_t kPropTextSize = 300;
// Also has two entries, but split by key: a read-only text for the whole style and a bool for a
// single named style.
constexpr uint32_t kPropTextStyle = 661;
// Present in both the base and the card table, which is what the masking tests rely on.
constexpr uint32_t kPropVisible = 273;
// Listed only in the field table, so a Shape, whose search starts at the card table, does not know
// it.
constexpr uint32_t kPropFieldOnly = 900;
constexpr uint32_t kPropChunkOnly = 901;
// Its getter throws, which separates a failure inside an accessor from a refusal by the lookup.
constexpr uint32_t kPropReadOnly = 902;

// An object whose accessors cover the different thunk forms: plain, optional, keyed and per part.
// They work on public fields, so a test can set or inspect the state without going through the
// table being tested.
class Shape : public TQObject
{
public:
    const TQPropertyTable *getPropertyTable() const override;

    void GetWidth(TQExecContext &, uint16_t &r_value) { r_value = width; }
    void SetWidth(TQExecContext &, const uint16_t &value) { width = value; }
    // Optional getter: x_value comes in pointing at the caller's storage. A set size is written
    // through the pointer, and an unset one is reported by nulling the pointer itself.
    void GetTextSize(TQExecContext &, uint16_t *&x_value)
    {
        // Zero is the mark for "not set", so a size of 0 cannot be told apart from no size.
        if (text_size == 0)
            x_value = nullptr;
        else
            *x_value = text_size;
    }
    // A null pointer clears the size back to the unset mark.
    void SetTextSize(TQExecContext &, const uint16_t *value) { text_size = value != nullptr ? *value : 0; }
    // The effective size is never absent: an unset size reads as 14, and a size of 18 reads as 18.
    void GetEffectiveTextSize(TQExecContext &, uint16_t &r_value) { r_value = text_size != 0 ? text_size : 14; }
    // Any key but "bold" reads as false; the comparison ignores case.
    void GetStyle(TQExecContext &, TQNameRef index, bool &r_value)
    {
        r_value = TQNameIsEqualToCaseless(index, TQNAME("bold")) && bold;
    }
    // Keys other than "bold" are ignored without an error.
    void SetStyle(TQExecContext &, TQNameRef index, const bool &value)
    {
        if (TQNameIsEqualToCaseless(index, TQNAME("bold")))
            bold = value;
    }
    void GetStyleText(TQExecContext &, TQStringRef &r_value)
    {
        // The caller receives a reference it will release, so the constant string is retained
        // before it is handed out.
        r_value = static_cast<TQStringRef>(TQValueRetain(bold ? TQSTR("bold") : TQSTR("plain")));
    }
    void GetVisible(TQExecContext &, uint32_t part_id, bool &r_value)
    {
        // Remembers the part id so that a test can see both that the accessor ran and which part
        // it was given.
        last_part = part_id;
        r_value = visible;
    }
    void SetVisible(TQExecContext &, uint32_t part_id, const bool &value)
    {
        last_part = part_id;
        visible = value;
    }
    // Reads a separate field that starts false while visible starts true, so the value read tells
    // which of the two entries answered.
    void GetCardVisible(TQExecContext &, bool &r_value) { r_value = card_visible; }
    // Leaves the out value untouched. The code 999 is distinct from the refusals 348 and 361, so
    // the recorded error shows where the failure came from.
    void GetFailing(TQExecContext &ctxt, uint16_t &) { ctxt.throwError(999); }

    uint16_t width = 10;
    uint16_t text_size = 0;
    bool bold = false;
    bool visible = true;
    bool card_visible = false;
    // A start value that no test passes as a part id; finding it unchanged proves that no per-part
    // accessor ran.
    uint32_t last_part = 12345;
};

// Builds one table row. The defaults describe an ordinary unkeyed entry with no effective partner.
// For a pair, both rows set has_effective and differ in effective, as the two text size rows do
// with 0, 1 and 1, 1.
TQPropertyInfo Entry(uint32_t id, uint32_t code, TQPropertyGetter getter, TQPropertySetter setter,
                     uint8_t effective = 0, uint8_t has_effective = 0, uint8_t is_array = 0, uint32_t chunk = 0)
{
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.effective = effective;
    t_info.type = code;
    t_info.getter = getter;
    t_info.setter = setter;
    t_info.has_effective = has_effective;
    t_info.is_array = is_array;
    t_info.chunk = chunk;
    return t_info;
}

// Wraps a thunk that goes in the plain member. Keyed and per-part thunks use this as well; only
// the optional getter needs the other wrapper.
TQPropertyGetter Plain(TQPropertyGetPlain getter)
{
    TQPropertyGetter t_getter{};
    t_getter.plain = getter;
    return t_getter;
}

// For getters that may answer "not set" by nulling their pointer, such as the plain text size.
TQPropertyGetter Optional(TQPropertyGetOptional getter)
{
    TQPropertyGetter t_getter{};
    t_getter.optional = getter;
    return t_getter;
}

// Optional setters are wrapped here too, so unlike getters there is a single wrapper for every
// setter.
TQPropertySetter Setter(TQPropertySetPlain setter)
{
    TQPropertySetter t_setter{};
    t_setter.plain = setter;
    return t_setter;
}

// An empty setter marks an entry as read-only: a write that finds it is refused with 361.
const TQPropertySetter kNoSetter{};
const TQPropertyGetter kNoGetter{};

// The "base" table: the object-wide entries.
const TQPropertyInfo kBaseEntries[] = {
    Entry(kPropWidth, 5, Plain(TQPropertyThunkGet<Shape, uint16_t, &Shape::GetWidth>),
          Setter(TQPropertyThunkSet<Shape, uint16_t, &Shape::SetWidth>)),
    Entry(kPropTextSize, 28, Optional(TQPropertyThunkGetOptional<Shape, uint16_t, &Shape::GetTextSize>),
          Setter(TQPropertyThunkSetOptional<Shape, uint16_t, &Shape::SetTextSize>), 0, 1),
    Entry(kPropTextSize, 5, Plain(TQPropertyThunkGet<Shape, uint16_t, &Shape::GetEffectiveTextSize>), kNoSetter, 1,
          1),
    Entry(kPropTextStyle, 11, Plain(TQPropertyThunkGet<Shape, TQStringRef, &Shape::GetStyleText>), kNoSetter),
    Entry(kPropTextStyle, 1, Plain(TQPropertyThunkGetKeyed<Shape, bool, &Shape::GetStyle>),
          Setter(TQPropertyThunkSetKeyed<Shape, bool, &Shape::SetStyle>), 0, 0, 1),
    Entry(kPropVisible, 1, Plain(TQPropertyThunkGetPart<Shape, bool, &Shape::GetVisible>),
          Setter(TQPropertyThunkSetPart<Shape, bool, &Shape::SetVisible>)),
    Entry(kPropChunkOnly, 5, Plain(TQPropertyThunkGet<Shape, uint16_t, &Shape::GetWidth>), kNoSetter, 0, 0, 0, 1),
    Entry(kPropReadOnly, 5, Plain(TQPropertyThunkGet<Shape, uint16_t, &Shape::GetFailing>), kNoSetter),
};
// The null parent ends the chain. The count follows the array, but the find test names entries by
// index, so a row inserted in the middle shifts the entries it expects.
const TQPropertyTable kBaseTable = {nullptr, sizeof(kBaseEntries) / sizeof(kBaseEntries[0]), kBaseEntries};

// A "card" table that masks the base's visible and has no parent of its own
// beyond the base.
const TQPropertyInfo kCardEntries[] = {
    Entry(kPropVisible, 1, Plain(TQPropertyThunkGet<Shape, bool, &Shape::GetCardVisible>), kNoSetter),
};
// The count is written by hand and has to change with the array. Anything not found here is looked
// up in the base table.
const TQPropertyTable kCardTable = {&kBaseTable, 1, kCardEntries};

// A "field" level below the card that adds one property.
const TQPropertyInfo kFieldEntries[] = {
    Entry(kPropFieldOnly, 5, Plain(TQPropertyThunkGet<Shape, uint16_t, &Shape::GetWidth>), kNoSetter),
};
// Searched in the order field, card, base. No class returns this table; the find test passes it in
// directly.
const TQPropertyTable kFieldTable = {&kCardTable, 1, kFieldEntries};

// Starting at the card table means visible is answered by the card's entry, while width, text size
// and text style are reached through the parent link.
const TQPropertyTable *Shape::getPropertyTable() const
{
    return &kCardTable;
}

// Script commands the handlers use: note logs its parameters, give sets the
// result, fail fails.
std::string s_log;

// Must accept the same names that TestCall handles, again without regard to case.
bool TestHas(const TQHandlerProvider *, TQNameRef name)
{
    return TQNameIsEqualToCaseless(name, TQNAME("note")) || TQNameIsEqualToCaseless(name, TQNAME("give")) ||
           TQNameIsEqualToCaseless(name, TQNAME("fail"));
}

// The return value says whether the name is one of these commands, and r_status says how the
// command went. A failing command therefore still returns true, with the error status set.
bool TestCall(const TQHandlerProvider *, TQNameRef name, TQParameter *parameters, TQMessageStatus &r_status)
{
    // A context of its own, so a conversion failure here does not disturb the status of the
    // context the test is checking.
    TQExecContext t_ctxt;
    r_status = kTQMessageStatusHandled;
    if (TQNameIsEqualToCaseless(name, TQNAME("fail")))
        r_status = kTQMessageStatusError;
    else if (TQNameIsEqualToCaseless(name, TQNAME("give")))
        (void)TQresult->setValue(parameters->value);
    else if (TQNameIsEqualToCaseless(name, TQNAME("note")))
    {
        TQStringRef t_text = nullptr;
        // Called without parameters, note logs nothing. Otherwise each call adds its text and a
        // closing bar, so one call with 9 leaves "9|".
        if (parameters != nullptr && t_ctxt.convertToString(parameters->value, t_text))
        {
            TQExecValue t_value = TQExecValueMakeNone();
            t_value.payload.stringref = t_text;
            t_value.type = kTQExecTypeString;
            s_log += Text(t_ctxt, t_value) + "|";
            TQValueRelease(t_text);
        }
    }
    else
        return false;
    return true;
}

const TQHandlerProvider s_test_commands = {TestHas, TestCall};

// Brings up just enough of the engine to run scripts, with an owner chain of shape, stack and
// root. Each test gets a fresh fixture, so objects, errors and context do not carry over.
class PropertyTableFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQPredefinedNamesCreate());
        TQEngineInitializeGlobals();
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ASSERT_TRUE(TQErrorListCreate(TQParseErrors));
        ASSERT_TRUE(TQDeletionPoolInitialize());
        // The give command writes its value into this variable, and that is how a getProp
        // handler's answer gets back to the reader.
        ASSERT_TRUE(TQVariableLookupGlobal(TQNAME("TQresult"), TQresult));
        stack = new TQStack;
        stack->setName(TQNAME("Main"));
        shape = new Shape;
        // Owner links run from the shape to the stack and from there to the root made below.
        shape->setOwner(stack);
        root = TQDispatch::create();
        ASSERT_NE(root, nullptr);
        stack->setOwner(root);
        ASSERT_TRUE(TQProviderRegister(0, &s_test_commands));
        // The log is shared by the whole program, so the previous test's text has to go.
        s_log.clear();
    }
    // Undoes SetUp roughly in reverse: commands first, then each object before its owner, then the
    // pool, variables and error lists, with the predefined names last.
    void TearDown() override
    {
        TQProviderUnregister(0, &s_test_commands);
        delete shape;
        delete stack;
        root->destroy();
        TQDeletionPoolFinalize();
        // The variable behind this pointer is destroyed by the next call, so the pointer is
        // dropped first.
        TQresult = nullptr;
        TQVariableDestroyAllGlobals();
        TQErrorListDelete(TQParseErrors);
        TQParseErrors = nullptr;
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = nullptr;
        TQEngineInitializeGlobals();
        TQPredefinedNamesRelease();
    }

    // The whole error list as text. Comparing it in full with "361,0,0" also proves that nothing
    // else was recorded.
    std::string Errors()
    {
        TQStringRef t_text = nullptr;
        if (!TQExecErrors->copyText(t_text))
            return "<none>";
        TQExecValue t_value = TQExecValueMakeNone();
        t_value.payload.stringref = t_text;
        t_value.type = kTQExecTypeString;
        std::string t_result = Text(ctxt, t_value);
        TQValueRelease(t_text);
        return t_result;
    }

    TQDispatch *root = nullptr;
    TQStack *stack = nullptr;
    Shape *shape = nullptr;
    // Its status stays set from one call to the next, so tests that go on after a failure put it
    // back to normal themselves.
    TQExecContext ctxt;
};

// Needs no fixture, since the lookup works on the static tables alone. Comparing entry addresses
// shows exactly which row was chosen, even where two rows share a getter.
TEST(PropertyTableFind, SearchesTheChainInOrderAndPassesOverChunkEntries)
{
    struct Case
    {
        const TQPropertyTable *table;
        uint32_t id;
        bool effective;
        bool keyed;
        // Null where the lookup is expected to find nothing.
        const TQPropertyInfo *expected;
    };
    const Case t_cases[] = {
        // The card's own entry masks the base's.
        {&kCardTable, kPropVisible, false, false, &kCardEntries[0]},
        {&kBaseTable, kPropVisible, false, false, &kBaseEntries[5]},
        // Two tables up.
        {&kFieldTable, kPropWidth, false, false, &kBaseEntries[0]},
        {&kFieldTable, kPropFieldOnly, false, false, &kFieldEntries[0]},
        {&kCardTable, kPropFieldOnly, false, false, nullptr},
        // An entry without an effective pair answers both forms.
        {&kFieldTable, kPropWidth, true, false, &kBaseEntries[0]},
        // A pair answers each form with its own entry.
        {&kCardTable, kPropTextSize, false, false, &kBaseEntries[1]},
        {&kCardTable, kPropTextSize, true, false, &kBaseEntries[2]},
        // Keyed and plain entries never stand in for each other.
        {&kCardTable, kPropTextStyle, false, false, &kBaseEntries[3]},
        {&kCardTable, kPropTextStyle, false, true, &kBaseEntries[4]},
        {&kCardTable, kPropWidth, false, true, nullptr},
        // Chunk entries are the chunk access's only.
        {&kCardTable, kPropChunkOnly, false, false, nullptr},
        {nullptr, kPropWidth, false, false, nullptr},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(TQPropertyTableFind(t_case.table, t_case.id, t_case.effective, t_case.keyed), t_case.expected)
            << t_case.id << " effective " << t_case.effective << " keyed " << t_case.keyed;
}

TEST_F(PropertyTableFixture, ReadsAndWritesThroughTheClassChain)
{
    TQExecValue t_value = TQExecValueMakeNone();
    // The card table has no width, so this read goes on to the base entry and returns the field's
    // start value.
    ASSERT_TRUE(shape->getProperty(ctxt, 0, kPropWidth, nullptr, false, t_value));
    EXPECT_EQ(Text(ctxt, t_value), "10");
    TQExecValueFree(t_value);

    TQExecValue t_new = Number(50);
    ASSERT_TRUE(shape->setProperty(ctxt, 0, kPropWidth, nullptr, false, t_new));
    EXPECT_EQ(shape->width, 50);

    // The masking card entry is the one read; it has no setter.
    bool t_visible = true;
    // The variable starts true and the result is false, so the value must have been written by the
    // card's getter.
    ASSERT_TRUE(shape->getBoolProperty(ctxt, 0, kPropVisible, false, t_visible));
    EXPECT_FALSE(t_visible);
    // The search stops at the card's entry even though the base's visible has a setter. Had the
    // base been reached, last_part would now be 7.
    EXPECT_FALSE(shape->setBoolProperty(ctxt, 7, kPropVisible, false, false));
    // The typed write turns a refusal into an error status, whereas the general setProperty leaves
    // the status alone, as the refusals test shows.
    EXPECT_EQ(ctxt.status, kTQExecStatusError);
    EXPECT_TRUE(shape->visible);
    EXPECT_EQ(shape->last_part, 12345u);
    EXPECT_EQ(Errors(), "361,0,0");
}

TEST_F(PropertyTableFixture, EffectiveAndOptionalFormsUseTheirOwnEntries)
{
    uint32_t t_size = 0;
    // Nothing is set yet, so the effective entry supplies its fallback of 14.
    ASSERT_TRUE(shape->getUIntProperty(ctxt, 0, kPropTextSize, true, t_size));
    EXPECT_EQ(t_size, 14u);
    TQStringRef t_text = nullptr;
    // The same unset size in its plain form comes back as an empty string, not as a failure, and
    // the caller still has to release it.
    ASSERT_TRUE(shape->getStringProperty(ctxt, 0, kPropTextSize, false, t_text));
    EXPECT_EQ(TQStringGetLength(t_text), 0u);
    TQValueRelease(t_text);

    EXPECT_TRUE(shape->setUIntProperty(ctxt, 0, kPropTextSize, false, 18));
    EXPECT_EQ(shape->text_size, 18);
    EXPECT_TRUE(TQExecErrors->isEmpty());

    // The effective form has no setter.
    ctxt.status = kTQExecStatusNormal;
    // The effective write finds the effective row and is refused; it is not redirected to the
    // plain row's setter, so the size stays 18.
    EXPECT_FALSE(shape->setUIntProperty(ctxt, 0, kPropTextSize, true, 20));
    EXPECT_EQ(shape->text_size, 18);
    EXPECT_EQ(Errors(), "361,0,0");
}

TEST_F(PropertyTableFixture, RefusalsRecordAtTheStartAndLeaveTheStatus)
{
    struct Case
    {
        uint32_t id;
        const char *key;
        bool write;
        const char *errors;
    };
    // A read is refused with 348 when no usable entry is found. A write gives 361 both for a
    // missing entry, as in the second row, and for an entry without a setter, as in the last one.
    const Case t_cases[] = {
        {kPropFieldOnly, nullptr, false, "348,0,0"},
        {kPropFieldOnly, nullptr, true, "361,0,0"},
        {kPropChunkOnly, nullptr, false, "348,0,0"},
        {kPropWidth, "bold", false, "348,0,0"},
        {kPropTextStyle, nullptr, true, "361,0,0"},
    };
    for (const Case &t_case : t_cases)
    {
        // Each row starts from an empty list, so the comparison sees only its own error.
        TQExecErrors->clear();
        ctxt.status = kTQExecStatusNormal;
        TQNameRef t_key = t_case.key != nullptr ? TQNAME(t_case.key) : nullptr;
        if (t_case.write)
        {
            TQExecValue t_value = Number(1);
            EXPECT_FALSE(shape->setProperty(ctxt, 0, t_case.id, t_key, false, t_value)) << t_case.id;
        }
        else
        {
            TQExecValue t_value = TQExecValueMakeNone();
            EXPECT_FALSE(shape->getProperty(ctxt, 0, t_case.id, t_key, false, t_value)) << t_case.id;
        }
        EXPECT_EQ(ctxt.status, kTQExecStatusNormal) << t_case.id;
        EXPECT_EQ(Errors(), t_case.errors) << t_case.id;
    }

    // An accessor's own failure is the accessor's.
    TQExecErrors->clear();
    TQExecValue t_value = TQExecValueMakeNone();
    // Here the entry is found and its getter runs, so the thrown error sets the status and no 348
    // is recorded.
    EXPECT_FALSE(shape->getProperty(ctxt, 0, kPropReadOnly, nullptr, false, t_value));
    EXPECT_EQ(ctxt.status, kTQExecStatusError);
    // Only the code is compared; the position recorded with a thrown error is not part of this
    // test.
    EXPECT_EQ(Errors().substr(0, 4), "999,");
}

TEST_F(PropertyTableFixture, AKeyFindsTheKeyedEntryAndAnEmptyKeyIsNone)
{
    TQExecValue t_on = TQExecValueMakeNone();
    t_on.payload.nbool = true;
    t_on.type = kTQExecTypeBool;
    // "Bold" is accepted because the accessor compares the key without regard to case.
    ASSERT_TRUE(shape->setProperty(ctxt, 0, kPropTextStyle, TQNAME("Bold"), false, t_on));
    EXPECT_TRUE(shape->bold);

    TQExecValue t_value = TQExecValueMakeNone();
    ASSERT_TRUE(shape->getProperty(ctxt, 0, kPropTextStyle, TQNAME("bold"), false, t_value));
    EXPECT_EQ(Text(ctxt, t_value), "true");
    TQExecValueFree(t_value);
    // An empty key counts as no key and selects the text entry, hence "bold". Had it reached the
    // keyed entry, the answer would have been "false".
    ASSERT_TRUE(shape->getProperty(ctxt, 0, kPropTextStyle, kTQEmptyName, false, t_value));
    EXPECT_EQ(Text(ctxt, t_value), "bold");
    TQExecValueFree(t_value);
}

TEST_F(PropertyTableFixture, PerPartAccessorsGetThePartId)
{
    // Starts the search at the base table, where visible is a per-part entry; in Shape itself the
    // card's entry would hide it. Inside this test the class name hides the helper function of the
    // same name.
    class Plain : public Shape
    {
    public:
        const TQPropertyTable *getPropertyTable() const override { return &kBaseTable; }
    };
    Plain t_object;
    EXPECT_TRUE(t_object.setBoolProperty(ctxt, 1005, kPropVisible, false, false));
    EXPECT_EQ(t_object.last_part, 1005u);
    EXPECT_FALSE(t_object.visible);
    bool t_visible = true;
    // A different id from the one written, so last_part shows that the getter received its own
    // part and is not left over from the setter.
    EXPECT_TRUE(t_object.getBoolProperty(ctxt, 1007, kPropVisible, false, t_visible));
    EXPECT_EQ(t_object.last_part, 1007u);
}

TEST_F(PropertyTableFixture, BaseObjectsAnswerFromTheObjectTableAndTheSharedOne)
{
    TQObject t_object;
    EXPECT_EQ(t_object.getPropertyTable(), &kTQObjectPropertyTable);
    EXPECT_EQ(t_object.getSecondaryPropertyTable(), &kTQSharedPropertyTable);
    // Width is an object-wide property; the field's own ones are not.
    const TQPropertyInfo *t_width = TQObjectFindProperty(&t_object, kPropWidth, false, false);
    // Stops the test here on a null result, since the next line reads through the pointer.
    ASSERT_NE(t_width, nullptr);
    EXPECT_EQ(t_width->property_id, kPropWidth);
    EXPECT_EQ(TQObjectFindProperty(&t_object, kPropFieldOnly, false, false), nullptr);
}

// ---- custom properties ----

TEST_F(PropertyTableFixture, CustomPropertiesLiveInSetsWhenNoHandlerTakesThem)
{
    TQExecValue t_value = TQExecValueMakeNone();
    // Absent sets and keys read as empty.
    ASSERT_TRUE(shape->getCustomProperty(ctxt, kTQEmptyName, TQNAME("score"), nullptr, t_value));
    EXPECT_EQ(Text(ctxt, t_value), "");
    TQExecValueFree(t_value);
    ASSERT_TRUE(shape->getCustomProperty(ctxt, TQNAME("extra"), TQNAME("score"), nullptr, t_value));
    EXPECT_EQ(Text(ctxt, t_value), "");
    TQExecValueFree(t_value);

    TQExecValue t_new = String("7");
    ASSERT_TRUE(shape->setCustomProperty(ctxt, kTQEmptyName, TQNAME("score"), nullptr, t_new));
    t_new = String("blue");
    ASSERT_TRUE(shape->setCustomProperty(ctxt, TQNAME("Colours"), TQNAME("back"), nullptr, t_new));
    // The set was stored as "Colours" and is found as "colours", so set names ignore case.
    ASSERT_TRUE(shape->getCustomProperty(ctxt, TQNAME("colours"), TQNAME("back"), nullptr, t_value));
    EXPECT_EQ(Text(ctxt, t_value), "blue");
    TQExecValueFree(t_value);
    ASSERT_TRUE(shape->getCustomProperty(ctxt, kTQEmptyName, TQNAME("score"), nullptr, t_value));
    EXPECT_EQ(Text(ctxt, t_value), "7");
    TQExecValueFree(t_value);

    // The new named set went after the current, unnamed one.
    TQCustomPropertySet *t_sets = shape->getCustomPropertySets();
    ASSERT_NE(t_sets, nullptr);
    EXPECT_TRUE(TQNameIsEmpty(t_sets->name));
    ASSERT_NE(t_sets->next, nullptr);
    EXPECT_TRUE(TQNameIsEqualToCaseless(t_sets->next->name, TQNAME("colours")));

    // A key path is not for the base.
    TQNameRef t_path[1] = {TQNAME("x")};
    // With a key path both calls return false but record no error, as the empty error list below
    // confirms.
    EXPECT_FALSE(shape->getCustomProperty(ctxt, kTQEmptyName, TQNAME("score"), t_path, t_value));
    t_new = String("1");
    EXPECT_FALSE(shape->setCustomProperty(ctxt, kTQEmptyName, TQNAME("score"), t_path, t_new));
    EXPECT_TRUE(TQExecErrors->isEmpty());

    // A copy carries its own sets.
    Shape t_copy(*shape);
    ASSERT_TRUE(t_copy.getCustomProperty(ctxt, TQNAME("colours"), TQNAME("back"), nullptr, t_value));
    EXPECT_EQ(Text(ctxt, t_value), "blue");
    TQExecValueFree(t_value);
}

TEST_F(PropertyTableFixture, GetPropAndSetPropHandlersComeFirstUnlessRefused)
{
    // The third handler takes the key in brackets and gives it back, which makes visible what a
    // named set passes along.
    shape->setScript(TQSTR("getProp score\n  give 42\nend score\n"
                           "setProp score newValue\n  note newValue\nend score\n"
                           "getProp colours[pKey]\n  give pKey\nend colours\n"));
    TQExecValue t_value = TQExecValueMakeNone();
    // No set exists yet, so 42 can only have come from the handler.
    ASSERT_TRUE(shape->getCustomProperty(ctxt, kTQEmptyName, TQNAME("score"), nullptr, t_value));
    EXPECT_EQ(Text(ctxt, t_value), "42");
    TQExecValueFree(t_value);
    // A named set reaches the handler of the set's name with the key.
    ASSERT_TRUE(shape->getCustomProperty(ctxt, TQNAME("colours"), TQNAME("back"), nullptr, t_value));
    EXPECT_EQ(Text(ctxt, t_value), "back");
    TQExecValueFree(t_value);

    // The setProp handler takes the value and does not pass: nothing stored.
    TQExecValue t_new = String("9");
    // The write counts as a success once the handler has taken it, although no set is created.
    ASSERT_TRUE(shape->setCustomProperty(ctxt, kTQEmptyName, TQNAME("score"), nullptr, t_new));
    EXPECT_EQ(shape->getCustomPropertySets(), nullptr);
    EXPECT_EQ(s_log, "9|");

    // With messages locked the sets answer directly.
    g_lockmessages = true;
    t_new = String("9");
    ASSERT_TRUE(shape->setCustomProperty(ctxt, kTQEmptyName, TQNAME("score"), nullptr, t_new));
    // With the handler bypassed the read gives the stored 9 instead of 42.
    ASSERT_TRUE(shape->getCustomProperty(ctxt, kTQEmptyName, TQNAME("score"), nullptr, t_value));
    EXPECT_EQ(Text(ctxt, t_value), "9");
    TQExecValueFree(t_value);
    // Unlocked again before the next read, so that it is the running handler, not the lock, that
    // keeps getProp from being called.
    g_lockmessages = false;

    // The handler of that name running in this object reads the stored value.
    TQExecContext t_inside;
    t_inside.object = shape->getHandle();
    // Differs in case from the property on purpose: the match with the running handler ignores
    // case. Without that match the read would give 42.
    t_inside.handler_name = TQNAME("Score");
    ASSERT_TRUE(shape->getCustomProperty(t_inside, kTQEmptyName, TQNAME("score"), nullptr, t_value));
    EXPECT_EQ(Text(ctxt, t_value), "9");
    TQExecValueFree(t_value);
    t_inside.object = nullptr;
    t_inside.handler_name = nullptr;
}

// A handler that ends in an error makes the read return false; the read does not fall back to the
// empty value that an absent key gives.
TEST_F(PropertyTableFixture, AFailingGetPropHandlerFailsTheRead)
{
    shape->setScript(TQSTR("getProp score\n  fail\nend score\n"));
    TQExecValue t_value = TQExecValueMakeNone();
    EXPECT_FALSE(shape->getCustomProperty(ctxt, kTQEmptyName, TQNAME("score"), nullptr, t_value));
}

// The stack and card answers the theme state asks for.
TQObject *s_card = nullptr;
// Null stands for a pointer that is over no stack. These answers live at file scope because the
// seam takes plain function pointers, which cannot carry state.
TQObject *s_mouse_stack = nullptr;
int16_t s_mouse_x = 0;
int16_t s_mouse_y = 0;

// Ignores its argument and serves two places in the seam, so both questions get the same card.
TQObject *CardOf(TQObject *)
{
    return s_card;
}

TQObject *MouseStack()
{
    return s_mouse_stack;
}

void MousePosition(int16_t &r_x, int16_t &r_y)
{
    r_x = s_mouse_x;
    r_y = s_mouse_y;
}

TQObject *NoFocus(TQObject *)
{
    return nullptr;
}

bool NoKeyFocus(TQObject *)
{
    return false;
}

TEST_F(PropertyTableFixture, ThemeStateAndQueries)
{
    // Filled by position, with CardOf in the first and third places. The focus answers are fixed
    // at "none", so focus adds nothing to the states compared below.
    const TQPropertyThemeSeam t_seam = {CardOf, MouseStack, CardOf, MousePosition, NoFocus, NoKeyFocus};
    TQPropertyThemeSetSeam(&t_seam);
    TQObject t_card;
    s_card = &t_card;
    s_mouse_stack = stack;
    // Left 10, top 20, width 30 and height 40 put the right edge at 40 and the bottom edge at 60,
    // so (39, 59) is the last point inside.
    shape->setRect(TQRectangle{10, 20, 30, 40});
    struct Case
    {
        int16_t x, y;
        bool inside;
    };
    // Left and top edges are in, right and bottom edges out.
    const Case t_cases[] = {{10, 20, true}, {39, 59, true}, {40, 30, false}, {15, 60, false}, {9, 30, false}};
    for (const Case &t_case : t_cases)
    {
        s_mouse_x = t_case.x;
        s_mouse_y = t_case.y;
        EXPECT_EQ((shape->getThemeState() & kTQThemeStateHover) != 0, t_case.inside) << t_case.x << "," << t_case.y;
    }
    // Another stack under the pointer: no hover.
    s_mouse_x = 15;
    s_mouse_y = 30;
    // The point (15, 30) lies inside the rectangle, so only the changed stack can remove the hover
    // state.
    s_mouse_stack = nullptr;
    EXPECT_EQ(shape->getThemeState() & kTQThemeStateHover, 0u);

    shape->setFlag(true, kTQObjectFlagDisabled);
    // The shape has no theme of its own yet and takes the one of its owner, the stack.
    stack->setTheme(kTQThemeLegacy, 0);
    EXPECT_EQ(shape->getEffectiveTheme(), kTQThemeLegacy);
    EXPECT_EQ(shape->getThemeState(), kTQThemeStateDisabled | kTQThemeStateLegacy);
    // The shape's own theme now wins over the stack's, and the legacy bit disappears from the
    // state.
    shape->setTheme(kTQThemeNative, 0);
    EXPECT_EQ(shape->getThemeState(), kTQThemeStateDisabled);

    uint32_t t_class, t_part, t_state, t_kind, t_type;
    // This property adds the hilited bit to the object's current state; the next one has the same
    // kind but leaves that bit out.
    ASSERT_TRUE(shape->getThemePropertyInfo(241, t_class, t_part, t_state, t_kind, t_type));
    EXPECT_EQ(t_kind, 3u);
    EXPECT_EQ(t_type, 1u);
    EXPECT_EQ(t_state, kTQThemeStateDisabled | kTQThemeStateHilited);
    ASSERT_TRUE(shape->getThemePropertyInfo(232, t_class, t_part, t_state, t_kind, t_type));
    EXPECT_EQ(t_kind, 3u);
    EXPECT_EQ(t_state & kTQThemeStateHilited, 0u);
    ASSERT_TRUE(shape->getThemePropertyInfo(300, t_class, t_part, t_state, t_kind, t_type));
    EXPECT_EQ(t_kind, 2u);
    EXPECT_EQ(t_type, 2u);
    // A property without a theme counterpart returns false, so the out values are not checked.
    EXPECT_FALSE(shape->getThemePropertyInfo(274, t_class, t_part, t_state, t_kind, t_type));
    // The seam and the card are locals of this test, so both are detached before it ends.
    TQPropertyThemeSetSeam(nullptr);
    s_card = nullptr;
}

}  // namespace
