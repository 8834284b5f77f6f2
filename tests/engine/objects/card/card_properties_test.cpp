// The card and group property tables: their entries and codes through the
// lookup, and the accessors reached through them as a script reaches them.
#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/card/card-properties.h"
#include "engine/objects/group/group-properties.h"
#include "engine/objects/object/property-table.h"
#include "engine/render/redraw.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/error-list.h"
#include "foundation/data.h"

#include <memory>
#include <vector>

namespace
{

class CardProperties : public CardFixture
{
protected:
    // The property as a script reads it, or "<fail>".
    std::string Get(TQObject *object, uint32_t id, bool effective = false)
    {
        TQExecContext t_ctxt;
        TQExecValue t_value = TQExecValueMakeNone();
        if (!object->getProperty(t_ctxt, 0, id, nullptr, effective, t_value))
            return "<fail>";
        TQValueRef t_ref = nullptr;
        std::string t_text = "<none>";
        if (t_ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_ref))
        {
            TQStringRef t_string = nullptr;
            if (t_ctxt.convertToString(t_ref, t_string))
            {
                t_text = NativeText(t_string);
                TQValueRelease(t_string);
            }
            TQValueRelease(t_ref);
        }
        TQExecValueFree(t_value);
        return t_text;
    }
    bool Set(TQObject *object, uint32_t id, const char *text)
    {
        TQExecContext t_ctxt;
        TQExecValue t_value = TQExecValueMakeNone();
        // As a script hands values over: empty text is "no value".
        t_value.type = kTQExecTypeValue;
        t_value.payload.valueref = MakeString(text);
        return object->setProperty(t_ctxt, 0, id, nullptr, false, t_value);
    }
    // The code of the last execution error, 0 when none; the list is emptied.
    std::string TakeError()
    {
        std::string t_text = ErrorText();
        TQExecErrors->clear();
        return t_text.substr(0, t_text.find(','));
    }
};

struct EntryCase
{
    uint32_t id;
    bool effective;
    uint32_t type;
    bool readable;
    bool settable;
};

void ExpectEntries(const TQPropertyTable *table, const std::vector<EntryCase> &cases)
{
    for (const EntryCase &t_case : cases)
    {
        const TQPropertyInfo *t_entry = TQPropertyTableFind(table, t_case.id, t_case.effective, false);
        ASSERT_NE(t_entry, nullptr) << t_case.id;
        EXPECT_EQ(t_entry->property_id, t_case.id);
        EXPECT_EQ(t_entry->type, t_case.type) << t_case.id;
        EXPECT_EQ(t_entry->getter.none != nullptr, t_case.readable) << t_case.id;
        EXPECT_EQ(t_entry->setter.none != nullptr, t_case.settable) << t_case.id;
        // Found in this table, not a parent's.
        EXPECT_TRUE(t_entry >= table->entries && t_entry < table->entries + table->count) << t_case.id;
    }
}

TEST_F(CardProperties, CardEntriesAndTheirCodes)
{
    TQCard *t_card = NewCard(stack, "card");
    EXPECT_EQ(t_card->getPropertyTable(), &kTQCardPropertyTable);
    EXPECT_EQ(kTQCardPropertyTable.parent, &kTQObjectPropertyTable);
    EXPECT_EQ(kTQCardPropertyTable.count, 53u);
    ExpectEntries(&kTQCardPropertyTable,
                  {
                      {459, false, 3, true, true},     // layer
                      {226, false, 3, true, true},     // number
                      {315, false, 1, true, true},     // cantDelete
                      {551, false, 1, true, true},     // dontSearch
                      {403, false, 1, true, true},     // mark
                      {395, false, 1, true, true},     // showPict
                      {559, false, 2, true, false},    // formattedLeft
                      {562, false, 2, true, false},    // formattedHeight
                      {563, false, 14, true, false},   // formattedRect
                      {335, false, 11, true, false},   // backgroundNames
                      {407, false, 11, true, false},   // sharedGroupIds
                      {406, false, 11, true, false},   // groupNames
                      {634, false, 11, true, false},   // controlIds
                      {637, false, 11, true, false},   // childControlNames
                      {404, false, 11, true, false},   // defaultButton
                      {273, false, 1, false, false},   // visible: hidden
                      {272, true, 1, false, false},    // invisible, either form
                      {461, false, 1, false, false},   // traversalOn
                      {260, false, 1, false, false},   // lockLoc
                      {367, false, 1, false, false},   // unicodeTooltip
                      {264, false, 14, true, false},   // rect
                      {264, true, 14, true, false},    // effective rect
                      {274, true, 5, true, false},     // effective width
                      {228, false, 2, true, false},    // bottom
                      {230, true, 16, true, false},    // effective bottomRight
                  });
    // Geometry pairs are told apart by their effective field.
    EXPECT_NE(TQPropertyTableFind(&kTQCardPropertyTable, 258, false, false),
              TQPropertyTableFind(&kTQCardPropertyTable, 258, true, false));
    // What the card does not list is the object table's.
    EXPECT_EQ(TQPropertyTableFind(&kTQCardPropertyTable, 217, false, false),
              TQPropertyTableFind(&kTQObjectPropertyTable, 217, false, false));
}

TEST_F(CardProperties, CardNumbersThroughTheTable)
{
    std::vector<TQCard *> t_cards;
    for (int i = 0; i < 5; i++)
    {
        (void)stack->setCurrentCard(t_cards.empty() ? nullptr : t_cards.back(), false, false);
        t_cards.push_back(NewCard(stack, "c"));
    }
    EXPECT_EQ(Get(t_cards[2], 226), "3");
    EXPECT_EQ(Get(t_cards[2], 459), "3");
    struct Case
    {
        const char *number;
        const char *expected;
    } t_cases[] = {{"0", "1"}, {"3", "3"}, {"1", "1"}, {"99", "5"}, {"2", "2"}, {"-1", "5"}};
    for (const Case &t_case : t_cases)
    {
        EXPECT_TRUE(Set(t_cards[2], 226, t_case.number)) << t_case.number;
        EXPECT_EQ(Get(t_cards[2], 226), t_case.expected) << t_case.number;
    }
    EXPECT_TRUE(Set(t_cards[2], 459, "1"));
    EXPECT_EQ(Get(t_cards[2], 459), "1");
}

TEST_F(CardProperties, CardListsFlagsAndFormattedRectThroughTheTable)
{
    TQCard *t_card = NewCard(stack, "card");
    TQGroup *t_bg = Background(t_card, "bg");
    t_bg->setName(TQNAME("bg"));
    TQGroup *t_group = Place(new TQGroup, t_card, "g");
    t_group->setName(TQNAME("g"));
    HiliteControl *t_inner = new HiliteControl;
    t_inner->setName(TQNAME("inner"));
    t_group->appendChild(t_inner);
    t_inner->setId(stack->allocateObjectId());
    t_inner->setRect(TQRectangleMake(10, 20, 30, 40));
    HiliteControl *t_button = Place(new HiliteControl, t_card, "b");
    t_button->setName(TQNAME("b"));
    t_button->setRect(TQRectangleMake(50, 70, 10, 10));
    // Empty groups of no size and the hidden button count for nothing.
    t_bg->setFlag(false, kTQObjectFlagVisible);
    t_group->setRect(TQRectangleMake(10, 20, 30, 40));
    HiliteControl *t_hidden = Place(new HiliteControl, t_card, "h");
    t_hidden->setName(TQNAME("h"));
    t_hidden->setRect(TQRectangleMake(300, 200, 10, 10));
    t_hidden->setFlag(false, kTQObjectFlagVisible);

    std::string t_id = std::to_string(t_group->getId());
    struct Case
    {
        uint32_t id;
        std::string expected;
    } t_cases[] = {
        {335, "bg"},
        {408, "bg"},
        {406, "bg\ng"},
        {405, std::to_string(t_bg->getId()) + "\n" + t_id},
        {635, "bg\ng\ninner\nb\nh"},
        {634, std::to_string(t_bg->getId()) + "\n" + t_id + "\n" + std::to_string(t_inner->getId()) + "\n" +
                  std::to_string(t_button->getId()) + "\n" + std::to_string(t_hidden->getId())},
        {637, "bg\ng\nb\nh"},
        {404, ""},
        {563, "10,20,60,80"},
        {559, "10"},
        {560, "20"},
        {561, "50"},
        {562, "60"},
        {395, "true"},
        {264, "0,0,400,300"},
        {269, "0"},
        {230, "400,300"},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(Get(t_card, t_case.id), t_case.expected) << t_case.id;
    EXPECT_EQ(Get(t_card, 274, true), "400");

    for (uint32_t t_flag_id : {315u, 551u, 403u})
    {
        EXPECT_EQ(Get(t_card, t_flag_id), "false") << t_flag_id;
        EXPECT_TRUE(Set(t_card, t_flag_id, "true")) << t_flag_id;
        EXPECT_EQ(Get(t_card, t_flag_id), "true") << t_flag_id;
    }
    EXPECT_EQ(t_card->getFlags() & (kTQCardFlagCantDelete | kTQCardFlagDontSearch | kTQCardFlagMark),
              kTQCardFlagCantDelete | kTQCardFlagDontSearch | kTQCardFlagMark);
    // showPict takes a value and stays true.
    EXPECT_TRUE(Set(t_card, 395, "false"));
    EXPECT_EQ(Get(t_card, 395), "true");
}

TEST_F(CardProperties, HiddenCardEntriesFailWith348ReadOnlyOnesWith361)
{
    TQCard *t_card = NewCard(stack, "card");
    for (uint32_t t_id : {273u, 272u, 262u, 261u, 461u, 266u, 260u, 366u, 367u})
    {
        EXPECT_EQ(Get(t_card, t_id), "<fail>") << t_id;
        EXPECT_EQ(TakeError(), "348") << t_id;
        EXPECT_FALSE(Set(t_card, t_id, "true")) << t_id;
        EXPECT_EQ(TakeError(), "348") << t_id;
    }
    // The rectangle and the formatted one can be read, not set.
    for (uint32_t t_id : {264u, 563u, 635u})
    {
        EXPECT_FALSE(Set(t_card, t_id, "1,2,3,4")) << t_id;
        EXPECT_EQ(TakeError(), "361") << t_id;
    }
    EXPECT_EQ(t_card->getRect().width, 400);
}

TEST_F(CardProperties, ALookChangeRedrawsTheWholeWindowUnlessItFailed)
{
    TQCard *t_card = NewCard(stack, "card");
    OpenInWindow();
    ASSERT_EQ(stack->getCurrentCard(), t_card);
    EXPECT_FALSE(Redrawn());
    TQExecContext t_ctxt;
    t_card->redrawWindowAfterLookChange(t_ctxt, true);
    EXPECT_EQ(stack->getUpdateArea().width, 400);
    EXPECT_EQ(stack->getUpdateArea().height, 300);
    EXPECT_TRUE(Redrawn());
    t_ctxt.status = kTQExecStatusError;
    t_card->redrawWindowAfterLookChange(t_ctxt, true);
    EXPECT_FALSE(Redrawn());
    t_card->redrawWindowAfterLookChange(t_ctxt, false);
    EXPECT_TRUE(Redrawn());

    // Through the card's own setters: a colour, a pattern, a text size.
    TQExecContext t_set;
    const uint32_t t_pixel = 0xFF0000, t_pattern = 12;
    const uint16_t t_size = 18;
    t_card->setBackPixelProperty(t_set, &t_pixel);
    EXPECT_TRUE(Redrawn());
    t_card->setBackPatternProperty(t_set, &t_pattern);
    EXPECT_TRUE(Redrawn());
    t_card->setTextSizeProperty(t_set, &t_size);
    EXPECT_TRUE(Redrawn());
    EXPECT_FALSE(t_set.isFailed());
}

// ---- the group table ----

TEST_F(CardProperties, GroupEntriesAndTheirCodes)
{
    TQCard *t_card = NewCard(stack, "card");
    TQGroup *t_group = Place(new TQGroup, t_card, "g");
    EXPECT_EQ(t_group->getPropertyTable(), &kTQGroupPropertyTable);
    EXPECT_EQ(kTQGroupPropertyTable.parent, &kTQControlPropertyTable);
    EXPECT_EQ(kTQControlPropertyTable.parent, &kTQObjectPropertyTable);
    EXPECT_EQ(kTQGroupPropertyTable.count, 36u);
    ExpectEntries(&kTQGroupPropertyTable,
                  {
                      {315, false, 1, true, true},    // cantDelete
                      {395, false, 1, true, true},    // showpict
                      {391, false, 1, true, true},    // radioBehavior
                      {392, false, 2, true, true},    // hilitedButton
                      {394, false, 11, true, true},   // hilitedbuttonname
                      {497, false, 11, true, true},   // label
                      {399, false, 12, true, true},   // unicodelabel
                      {565, false, 3, true, true},    // vScroll
                      {400, false, 1, true, true},    // unboundedVScroll
                      {570, false, 2, true, true},    // scrollbarWidth
                      {560, false, 2, true, false},   // formattedtop
                      {563, false, 14, true, false},  // formattedrect
                      {397, false, 1, true, true},    // backgroundBehavior
                      {402, false, 1, true, true},    // sharedBehavior
                      {398, false, 32, true, true},   // boundingRect
                      {396, false, 16, true, true},   // backsize
                      {170, false, 1, true, true},    // selectGroupedControls
                      {337, false, 38, true, false},  // cardnames
                      {336, false, 39, true, false},  // cardids
                      {634, false, 11, true, false},  // controlids
                      {637, false, 11, true, false},  // childcontrolnames
                      {36, false, 1, true, true},     // lockupdates
                      {648, false, 1, true, true},    // clipsToRect
                  });
}

TEST_F(CardProperties, GroupBehaviourSettersRefuseWith721And722)
{
    TQCard *t_first = NewCard(stack, "one");
    TQGroup *t_group = Background(t_first, "bg");
    (void)stack->setCurrentCard(t_first, false, false);
    TQCard *t_second = NewCard(stack, "two");
    t_second->addObject(t_group);

    // On two cards the group stays shared.
    EXPECT_FALSE(Set(t_group, 402, "false"));
    EXPECT_EQ(TakeError(), "722");
    EXPECT_EQ(Get(t_group, 402), "true");
    // On one card it may stop being shared.
    t_second->removeObject(t_group, true);
    EXPECT_TRUE(Set(t_group, 402, "false"));
    EXPECT_EQ(Get(t_group, 402), "false");

    // A nested group is never a background nor shared.
    TQGroup *t_inner = new TQGroup;
    t_inner->setId(stack->allocateObjectId());
    t_group->appendChild(t_inner);
    EXPECT_FALSE(Set(t_inner, 397, "true"));
    EXPECT_EQ(TakeError(), "721");
    EXPECT_EQ(Get(t_inner, 397), "false");
    EXPECT_FALSE(Set(t_inner, 402, "true"));
    EXPECT_EQ(TakeError(), "721");
    EXPECT_EQ(Get(t_inner, 402), "false");
}

TEST_F(CardProperties, GroupListsAndGeometryThroughTheTable)
{
    TQCard *t_first = NewCard(stack, "one");
    t_first->setName(TQNAME("one"));
    TQGroup *t_group = Background(t_first, "bg");
    (void)stack->setCurrentCard(t_first, false, false);
    TQCard *t_second = NewCard(stack, "two");
    (void)stack->setCurrentCard(t_second, false, false);
    TQCard *t_third = NewCard(stack, "three");
    t_third->setName(TQNAME("three"));
    t_third->addObject(t_group);

    TQGroup *t_nested = new TQGroup;
    t_nested->setName(TQNAME("nested"));
    t_nested->setId(stack->allocateObjectId());
    t_group->appendChild(t_nested);
    HiliteControl *t_deep = new HiliteControl;
    t_deep->setName(TQNAME("deep"));
    t_deep->setId(stack->allocateObjectId());
    t_nested->appendChild(t_deep);
    HiliteControl *t_top = new HiliteControl;
    t_top->setName(TQNAME("top"));
    t_top->setId(stack->allocateObjectId());
    t_group->appendChild(t_top);
    // An empty nested group adds no line of its own content.
    TQGroup *t_empty = new TQGroup;
    t_empty->setName(TQNAME("empty"));
    t_empty->setId(stack->allocateObjectId());
    t_group->appendChild(t_empty);

    auto t_id = [](TQObject *object) { return std::to_string(object->getId()); };
    struct Case
    {
        uint32_t id;
        std::string expected;
    } t_cases[] = {
        {337, "one\nthree"},
        {336, t_id(t_first) + "\n" + t_id(t_third)},
        {635, "nested\ndeep\ntop\nempty"},
        {634, t_id(t_nested) + "\n" + t_id(t_deep) + "\n" + t_id(t_top) + "\n" + t_id(t_empty)},
        {637, "nested\ntop\nempty"},
        {636, t_id(t_nested) + "\n" + t_id(t_top) + "\n" + t_id(t_empty)},
        {398, ""},
        {392, "0"},
        {394, ""},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(Get(t_group, t_case.id), t_case.expected) << t_case.id;

    // A fixed bounding rectangle is the content rectangle and the formatted one.
    EXPECT_TRUE(Set(t_group, 398, "5,6,105,56"));
    EXPECT_EQ(Get(t_group, 398), "5,6,105,56");
    EXPECT_EQ(Get(t_group, 563), "5,6,105,56");
    EXPECT_EQ(Get(t_group, 561), "100");
    EXPECT_EQ(Get(t_group, 562), "50");
    EXPECT_TRUE(Set(t_group, 398, ""));
    EXPECT_EQ(Get(t_group, 398), "");

    EXPECT_TRUE(Set(t_group, 396, "300,200"));
    EXPECT_EQ(Get(t_group, 396), "300,200");
    EXPECT_TRUE(Set(t_group, 170, "false"));
    EXPECT_EQ(Get(t_group, 170), "false");
    EXPECT_TRUE(Set(t_group, 648, "true"));
    EXPECT_EQ(Get(t_group, 648), "true");
    EXPECT_EQ(Get(t_group, 36), "false");
    // A closed group ignores a scroll and keeps its offset.
    EXPECT_TRUE(Set(t_group, 564, "30"));
    EXPECT_EQ(Get(t_group, 564), "0");
}

TEST_F(CardProperties, AUnicodeLabelSetThroughTheTableIsSaved)
{
    TQCard *t_card = NewCard(stack, "card");
    TQGroup *t_group = Place(new TQGroup, t_card, "g");
    const unichar_t t_chars[] = {u'Z', u'\u00e4', u'h', u'l'};
    TQExecContext t_ctxt;
    TQExecValue t_value = TQExecValueMakeNone();
    t_value.type = kTQExecTypeData;
    ASSERT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(t_chars), sizeof t_chars,
                                      t_value.payload.dataref));
    ASSERT_TRUE(t_group->setProperty(t_ctxt, 0, 399, nullptr, false, t_value));
    EXPECT_NE(t_group->getFlags() & kTQGroupFlagLabelStored, 0u);

    bool t_swap = TQStreamByteSwap;
    TQStreamByteSwap = true;
    TQMemoryFileHandle t_output;
    ASSERT_EQ(t_group->saveRecord(&t_output, nullptr, false, 8100), 0u);
    const uint8_t *t_bytes = static_cast<const uint8_t *>(t_output.getNativeHandle());
    std::vector<uint8_t> t_record(t_bytes, t_bytes + t_output.getSize());
    ASSERT_GT(t_record.size(), 1u);
    EXPECT_EQ(t_record[0], kTQRecordTagGroup);

    auto t_loaded = std::make_unique<TQGroup>();
    t_loaded->setOwner(stack);
    TQMemoryFileHandle t_input(t_record.data() + 1, uint32_t(t_record.size() - 1));
    ASSERT_EQ(t_loaded->loadRecord(&t_input, 8100), 0u);
    TQStreamByteSwap = t_swap;
    EXPECT_EQ(Get(t_loaded.get(), 497), "Z\xe4hl");
    EXPECT_EQ(Get(t_loaded.get(), 497), Get(t_group, 497));

    // Bytes that are no UTF-16 fail and leave the label alone.
    TQExecContext t_bad;
    TQExecValue t_odd = TQExecValueMakeNone();
    t_odd.type = kTQExecTypeData;
    const uint8_t t_three[] = {'a', 0, 'b'};
    ASSERT_TRUE(TQDataCreateWithBytes(t_three, sizeof t_three, t_odd.payload.dataref));
    EXPECT_FALSE(t_group->setProperty(t_bad, 0, 399, nullptr, false, t_odd));
    EXPECT_EQ(Get(t_group, 497), "Z\xe4hl");
}

// ---- the control table, through a group ----

TEST_F(CardProperties, SharedControlEntriesThroughAGroup)
{
    TQCard *t_card = NewCard(stack, "card");
    TQGroup *t_group = Place(new TQGroup, t_card, "g");
    HiliteControl *t_button = Place(new HiliteControl, t_card, "b");
    EXPECT_EQ(t_button->getPropertyTable(), &kTQControlPropertyTable);

    // One number sets all four; one side alone makes them read as four. The
    // group stores margins only while they differ from the default.
    EXPECT_TRUE(Set(t_group, 491, "8"));
    EXPECT_EQ(Get(t_group, 491), "8");
    EXPECT_NE(t_group->getFlags() & kTQGroupFlagMarginsStored, 0u);
    EXPECT_TRUE(Set(t_group, 492, "4"));
    EXPECT_EQ(Get(t_group, 491), "4,8,8,8");
    EXPECT_EQ(Get(t_group, 495), "8");
    EXPECT_TRUE(Set(t_group, 491, "1,2,3,4"));
    EXPECT_EQ(Get(t_group, 493), "3");
    EXPECT_EQ(Get(t_group, 494), "2");
    EXPECT_TRUE(Set(t_group, 491, "4"));
    EXPECT_EQ(t_group->getFlags() & kTQGroupFlagMarginsStored, 0u);
    EXPECT_FALSE(Set(t_group, 491, "1,2"));
    EXPECT_EQ(Get(t_group, 491), "4");

    EXPECT_EQ(Get(t_button, 366), "");
    EXPECT_TRUE(Set(t_button, 366, "Hilfe"));
    EXPECT_EQ(Get(t_button, 366), "Hilfe");
    EXPECT_EQ(Get(t_button, 367).size(), 10u);

    EXPECT_EQ(Get(t_group, 747), "");
    EXPECT_TRUE(Set(t_group, 747, "1,2,11,22"));
    EXPECT_EQ(Get(t_group, 747), "1,2,11,22");
    EXPECT_TRUE(Set(t_group, 747, ""));
    EXPECT_EQ(Get(t_group, 747), "");

    EXPECT_EQ(Get(t_group, 624), "static");
    EXPECT_TRUE(Set(t_group, 624, "scrolling"));
    EXPECT_EQ(Get(t_group, 624), "scrolling");
    // What the layer redraw computed: the static mode until it exists.
    EXPECT_EQ(Get(t_group, 624, true), "static");
    EXPECT_FALSE(Set(t_group, 624, "sideways"));
    EXPECT_EQ(Get(t_group, 624), "scrolling");
}


// Disabling a group disables each child through its own setter; enabling
// brings them back.
TEST_F(CardProperties, DisablingAGroupDisablesItsChildren)
{
    TQCard *t_card = NewCard(stack, "card");
    TQGroup *t_group = Place(new TQGroup, t_card, "g");
    HiliteControl *t_child = new HiliteControl;
    t_group->appendChild(t_child);
    TQExecContext t_ctxt;
    t_group->setDisabledProperty(t_ctxt, 0, true);
    EXPECT_NE(t_child->getFlags() & kTQObjectFlagDisabled, 0u);
    t_group->setEnabledProperty(t_ctxt, 0, true);
    EXPECT_EQ(t_child->getFlags() & kTQObjectFlagDisabled, 0u);
    EXPECT_EQ(t_group->getFlags() & kTQObjectFlagDisabled, 0u);
}

}  // namespace
