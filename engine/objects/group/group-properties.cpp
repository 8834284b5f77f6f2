// The group's property table and its accessors.
#include "engine/objects/group/group-properties.h"

#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/objects/group/group.h"
#include "engine/objects/object/property-entries.h"
#include "engine/objects/object/property-table.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/memory.h"
#include "foundation/string.h"

namespace
{

// Casts without checking the object's type, so the accessors that go through it rely on the
// target's object being a group; with another type the members reached through the pointer would
// be meaningless.
TQGroup *GroupOf(const TQPropertyTarget &target)
{
    return static_cast<TQGroup *>(target.object);
}

// A setter gets its value through an untyped pointer whose real type is the one named in the
// property's row of the table below. This reads a bool, so it fits the rows declared
// kTQPropertyTypeBool and would misread the others.
bool BoolOf(const void *native)
{
    return *static_cast<const bool *>(native);
}

// ---- flags ----

template <uint32_t kFlag>
void GetFlag(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (target.object->getFlags() & kFlag) != 0;
}

// The behaviour flags whose change redraws the group.
template <uint32_t kFlag>
void SetRedrawingFlag(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GroupOf(target)->setRedrawingFlag(kFlag, BoolOf(native));
}

// Paired with Ignore in the kTQPropertyShowPict row: a read gives true for whatever group is
// asked, and a write is accepted and dropped without an error status. No flag stands behind that
// property.
void GetTrue(TQExecContext &, const TQPropertyTarget &, void *r_native)
{
    *static_cast<bool *>(r_native) = true;
}

void Ignore(TQExecContext &, const TQPropertyTarget &, const void *) {}

void SetShowName(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GroupOf(target)->setShowName(BoolOf(native));
}

// ---- hilited button: the button children on the reference's card ----

TQCard *CardOf(const TQPropertyTarget &target)
{
    TQStack *t_stack = target.object->getStackObject();
    if (t_stack == nullptr)
        return nullptr;
    // A part id of 0 names no card, so the current card stands in; the same fallback serves an id
    // that matches nothing in the stack.
    TQObject *t_card = target.part_id != 0 ? t_stack->findCardById(target.part_id) : nullptr;
    if (t_card == nullptr)
        t_card = t_stack->getCurrentCard();
    // The type is tested before the cast, so an object that is not a card gives null here. Callers
    // therefore have to allow for null, which also comes from a group without a stack.
    return t_card != nullptr && t_card->getType() == kTQObjectTypeCard ? static_cast<TQCard *>(t_card) : nullptr;
}

// Gives 0 when no card can be resolved, so HiliteButtons can pass an id on without testing for a
// card first.
uint32_t CardIdOf(const TQPropertyTarget &target)
{
    TQCard *t_card = CardOf(target);
    return t_card != nullptr ? t_card->getId() : 0;
}

// Numbers the button children from 1 in ring order and passes over other controls. With the
// children field, button A, button B and B hilited, t_count runs 1, 2 and the result is 2.
// HiliteButtons counts the same way, so a number read here selects the same button when it is
// written back.
void GetHilitedNumber(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQGroup *t_group = GroupOf(target);
    TQControl *t_hilited = t_group->getHilitedButton(CardOf(target));
    int16_t t_number = 0, t_count = 0;
    TQ_FOR_EACH_CHILD(t_group->getFirstChild(), t_child)
    {
        if (TQControlAsButton(t_child) == nullptr)
            continue;
        t_count++;
        // With no hilited button t_hilited is null, which equals no child, so the loop runs to its
        // end and the number stays 0.
        if (t_child == t_hilited)
        {
            t_number = t_count;
            break;
        }
    }
    *static_cast<int16_t *>(r_native) = t_number;
}

// Gives 0 when no button is hilited; SetHilitedId takes 0 as a wish for none, so the two agree on
// that value.
void GetHilitedId(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQControl *t_hilited = GroupOf(target)->getHilitedButton(CardOf(target));
    *static_cast<int16_t *>(r_native) = t_hilited != nullptr ? int16_t(t_hilited->getId()) : 0;
}

void GetHilitedName(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQControl *t_hilited = GroupOf(target)->getHilitedButton(CardOf(target));
    // A missing button and a button without a name both read as the empty string. The result is
    // retained in either case, so the caller owns one reference and can release it without knowing
    // where the string came from.
    TQStringRef t_name = t_hilited != nullptr && t_hilited->getName() != nullptr
                             ? TQNameGetString(t_hilited->getName())
                             : kTQEmptyString;
    *static_cast<TQStringRef *>(r_native) = TQValueRetain(t_name);
}

// Each button child is hilited exactly when it is the one chosen.
template <typename Chosen>
void HiliteButtons(const TQPropertyTarget &target, Chosen chosen)
{
    // The card is resolved once, before the loop, so all the buttons are changed for the same card
    // id.
    uint32_t t_card_id = CardIdOf(target);
    int16_t t_number = 0;
    TQ_FOR_EACH_CHILD(GroupOf(target)->getFirstChild(), t_child)
    {
        TQButton *t_button = TQControlAsButton(t_child);
        if (t_button == nullptr)
            continue;
        // Counted before chosen is called, so the first button is number 1. The loop does not stop
        // at a match: the buttons after it still have to lose their hilite.
        t_number++;
        // setCardHilite's result decides the redraw, so a button for which it reports false is not
        // drawn again.
        if (t_button->setCardHilite(t_card_id, chosen(t_button, t_number) ? 1 : 0))
            t_button->redrawIfOpenControl();
    }
}

// The focused and the mouse child follow the radio rule at once.
void SetRadioBehavior(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQGroup *t_group = GroupOf(target);
    // The flag is set before applyRadioBehavior runs, so the rule is applied under the new
    // setting. Both calls are made even if the flag already had this value; the redraw alone
    // depends on a change.
    bool t_changed = t_group->setFlag(BoolOf(native), kTQGroupFlagRadioBehavior);
    TQCard *t_card = CardOf(target);
    t_group->applyRadioBehavior(t_card, t_group->getKeyFocusedChild());
    t_group->applyRadioBehavior(t_card, t_group->getMouseFocusedChild());
    if (t_changed)
        t_group->layerRedrawAll();
}

// A value that matches no position, such as 0, a negative number or 5 in a group of three buttons,
// is not an error: the test is false for each button and all of them lose their hilite.
void SetHilitedNumber(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    int16_t t_wanted = *static_cast<const int16_t *>(native);
    HiliteButtons(target, [&](TQButton *, int16_t number) { return number == t_wanted; });
}

void SetHilitedId(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    int16_t t_wanted = *static_cast<const int16_t *>(native);
    // The sign is tested before the cast to unsigned. Without that test -1 would turn into
    // 4294967295 and be compared as if it were an id; with it, 0 and negative values clear the
    // hilite of all the buttons.
    HiliteButtons(target, [&](TQButton *button, int16_t) { return t_wanted > 0 && button->getId() == uint32_t(t_wanted); });
}

// Names are compared without regard to case. A button without a name never matches, not even an
// empty wanted string, and if two buttons share the wanted name both are hilited.
void SetHilitedName(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQStringRef t_wanted = *static_cast<const TQStringRef *>(native);
    HiliteButtons(target, [&](TQButton *button, int16_t) {
        return button->getName() != nullptr &&
               TQStringIsEqualTo(TQNameGetString(button->getName()), t_wanted, kTQStringCompareCaseless);
    });
}

// ---- label ----

void GetLabel(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    // A null label is read as the empty string, and the retain gives the caller a reference of its
    // own that outlives a later change of the label.
    TQStringRef t_label = GroupOf(target)->getLabel();
    *static_cast<TQStringRef *>(r_native) = TQValueRetain(t_label != nullptr ? t_label : kTQEmptyString);
}

void SetLabel(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GroupOf(target)->setLabelProperty(*static_cast<const TQStringRef *>(native));
}

// On success the reference made by the encoding passes straight to the caller, so it is not
// retained again. On failure r_native is left untouched and the group's method has set the error
// status.
void GetUnicodeLabel(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQDataRef t_data = nullptr;
    if (GroupOf(target)->getUnicodeLabelProperty(ctxt, t_data))
        *static_cast<TQDataRef *>(r_native) = t_data;
}

void SetUnicodeLabel(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (void)GroupOf(target)->setUnicodeLabelProperty(ctxt, *static_cast<const TQDataRef *>(native));
}

// ---- scrolling ----

template <bool kVertical>
void GetScroll(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = kVertical ? GroupOf(target)->getVScroll() : GroupOf(target)->getHScroll();
}

// setScrollProperty returns early, before its own alignment, when the value equals the current
// offset or the group is closed. It reports true in both cases, so the alignment here covers them
// too.
template <bool kVertical>
void SetScroll(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    if (GroupOf(target)->setScrollProperty(ctxt, kVertical, *static_cast<const int32_t *>(native)))
        GroupOf(target)->alignContentOrigin();
}

// Clamping the offset when a flag is cleared comes with group scrolling; the
// offset never leaves the range before then.
template <uint32_t kFlag>
void SetUnbounded(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GroupOf(target)->setRedrawingFlag(kFlag, BoolOf(native));
}

template <bool kVertical>
void SetScrollbar(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (void)GroupOf(target)->setScrollbarProperty(ctxt, kVertical, BoolOf(native));
}

void GetScrollbarWidth(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int16_t *>(r_native) = int16_t(GroupOf(target)->getScrollbarWidth());
}

void SetScrollbarWidth(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GroupOf(target)->setScrollbarWidth(uint16_t(*static_cast<const int16_t *>(native)));
}

// ---- the content rectangle ----

enum class Part
{
    kLeft,
    kTop,
    kWidth,
    kHeight
};

// One body serves four rows, the part being fixed at compile time. It reads the content rectangle
// and not the group's own, so content scrolled out of sight counts toward the size, and the left
// and top move as the group scrolls.
template <Part kPart>
void GetFormattedPart(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQRectangle t_rect = GroupOf(target)->getContentRect();
    int32_t t_value = kPart == Part::kLeft    ? t_rect.x
                      : kPart == Part::kTop   ? t_rect.y
                      : kPart == Part::kWidth ? t_rect.width
                                              : t_rect.height;
    *static_cast<int16_t *>(r_native) = int16_t(t_value);
}

void GetFormattedRect(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<TQRectangle *>(r_native) = GroupOf(target)->getContentRect();
}

// The pointer comes by reference because this property may have no value: setting it to null says
// so, while otherwise the rectangle is written where it points. Without the fixed flag the bounds
// are merely computed from the children, so none is reported.
void GetBoundingRect(TQExecContext &, const TQPropertyTarget &target, void *&x_native)
{
    if ((target.object->getFlags() & kTQGroupFlagBoundingRectFixed) == 0)
        x_native = nullptr;
    else
        *static_cast<TQRectangle *>(x_native) = GroupOf(target)->getContentRect();
}

// A null value is meaningful and is passed on as it is: setBoundingRect then drops the fixed
// bounds and computes them from the children again.
void SetBoundingRect(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    (void)GroupOf(target)->setBoundingRect(static_cast<const TQRectangle *>(native));
}

// ---- background and sharing ----

void GetBackgroundBehavior(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = GroupOf(target)->getBackgroundBehavior();
}

void SetBackgroundBehavior(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (void)GroupOf(target)->setBackgroundBehavior(ctxt, BoolOf(native));
}

void GetSharedBehavior(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = GroupOf(target)->getSharedBehavior();
}

void SetSharedBehavior(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (void)GroupOf(target)->setSharedBehavior(ctxt, BoolOf(native));
}

// Built from the group's own rectangle, not from its content, so with a locked location it can be
// smaller than the formatted size.
void GetBacksize(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    const TQRectangle &t_rect = target.object->getRect();
    *static_cast<TQPoint *>(r_native) = TQPoint{int16_t(t_rect.width), int16_t(t_rect.height)};
}

void SetBacksize(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GroupOf(target)->setBacksize(*static_cast<const TQPoint *>(native));
}

void GetSelectGrouped(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = GroupOf(target)->getSelectGroupedControls();
}

void SetSelectGrouped(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GroupOf(target)->setSelectGroupedControls(BoolOf(native));
}

// ---- the cards holding the group, one line each ----

template <bool kNames>
void GetCards(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t &r_count, void *&r_array)
{
    // Cleared before anything can fail, so each early return below leaves a count of 0 and no
    // array. A group that no card holds is such a return, with the status left alone.
    r_count = 0;
    r_array = nullptr;
    TQGroup *t_group = GroupOf(target);
    TQStack *t_stack = t_group->getStackObject();
    TQCard *t_first = t_stack != nullptr ? static_cast<TQCard *>(t_stack->getCards()) : nullptr;
    uindex_t t_count = 0;
    TQCard *t_card = t_first;
    // The cards form a ring, so the walk ends on coming back to the first one; the null test
    // covers a group without a stack or a stack without cards. This pass just counts, to size the
    // array exactly.
    while (t_card != nullptr)
    {
        if (t_card->hasControlId(t_group->getId()))
            t_count++;
        t_card = static_cast<TQCard *>(t_card->next());
        if (t_card == t_first)
            break;
    }
    if (t_count == 0)
        return;
    size_t t_size = kNames ? sizeof(TQStringRef) : sizeof(int32_t);
    void *t_array = nullptr;
    // The zero fill matters to the cleanup below, which tells the names already made from the
    // slots not yet reached by testing for null.
    if (!TQMemoryAllocateZeroedArray(t_count, t_size, t_array))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    uindex_t t_index = 0;
    bool t_ok = true;
    // Needs no test for the end of the ring: the first pass found t_count matching cards in the
    // same ring, so the index reaches the count within one round.
    for (t_card = t_first; t_ok && t_index < t_count;)
    {
        if (t_card->hasControlId(t_group->getId()))
        {
            if (kNames)
                t_ok = t_card->getNameProperty(kTQPropertyShortName, false,
                                               static_cast<TQStringRef *>(t_array)[t_index]);
            else
                static_cast<int32_t *>(t_array)[t_index] = int32_t(t_card->getId());
            t_index++;
        }
        t_card = static_cast<TQCard *>(t_card->next());
    }
    if (!t_ok)
    {
        // The id array holds plain numbers, so references are released for names alone before the
        // memory is returned.
        if (kNames)
            for (uindex_t i = 0; i < t_count; i++)
                if (static_cast<TQStringRef *>(t_array)[i] != nullptr)
                    TQValueRelease(static_cast<TQStringRef *>(t_array)[i]);
        TQMemoryDeallocate(t_array);
        ctxt.status = kTQExecStatusError;
        return;
    }
    // The outputs are set once the array is complete. From here the caller owns the array and, for
    // names, one reference in each slot.
    r_count = t_count;
    r_array = t_array;
}

// kNames chooses names or ids and kDeep adds the contents of nested groups. As with the unicode
// label, r_native is written on success alone and takes over the reference that getControlList
// made.
template <bool kNames, bool kDeep>
void GetControls(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_text = nullptr;
    if (GroupOf(target)->getControlList(ctxt, kNames, kDeep, t_text))
        *static_cast<TQStringRef *>(r_native) = t_text;
}

// ---- group options ----

template <uint8_t kOption>
void GetOption(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (GroupOf(target)->getGroupOptions() & kOption) != 0;
}

void SetLockUpdates(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GroupOf(target)->setLockUpdates(BoolOf(native));
}

void SetClipsToRect(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GroupOf(target)->setClipsToRect(BoolOf(native));
}

// ---- entry makers ----

using tq_property_entries::Entry;
using tq_property_entries::Optional;
using tq_property_entries::Counted;

// Each row ties a property id to the type its accessors cast the untyped value to, so a row's type
// and the casts in its functions have to change together. Entry rows use a plain value slot, the
// Optional row may answer with no value, and the Counted rows return a count with an array. Rows
// without a setter, such as the formatted ones and the lists of cards and controls, name a getter
// alone.
const TQPropertyInfo kGroupEntries[] = {
    Entry(kTQPropertyCantDelete, kTQPropertyTypeBool, GetFlag<kTQGroupFlagCantDelete>,
          SetRedrawingFlag<kTQGroupFlagCantDelete>),
    Entry(kTQPropertyDontSearch, kTQPropertyTypeBool, GetFlag<kTQGroupFlagDontSearch>,
          SetRedrawingFlag<kTQGroupFlagDontSearch>),
    Entry(kTQPropertyShowPict, kTQPropertyTypeBool, GetTrue, Ignore),
    Entry(kTQPropertyRadioBehavior, kTQPropertyTypeBool, GetFlag<kTQGroupFlagRadioBehavior>, SetRadioBehavior),
    Entry(kTQPropertyTabGroupBehavior, kTQPropertyTypeBool, GetFlag<kTQGroupFlagTabGroupBehavior>,
          SetRedrawingFlag<kTQGroupFlagTabGroupBehavior>),
    Entry(kTQPropertyHilitedButton, kTQPropertyTypeInt16, GetHilitedNumber, SetHilitedNumber),
    Entry(kTQPropertyHilitedButtonId, kTQPropertyTypeInt16, GetHilitedId, SetHilitedId),
    Entry(kTQPropertyHilitedButtonName, kTQPropertyTypeString, GetHilitedName, SetHilitedName),
    Entry(kTQPropertyShowName, kTQPropertyTypeBool, GetFlag<kTQGroupFlagShowName>, SetShowName),
    Entry(kTQPropertyLabel, kTQPropertyTypeString, GetLabel, SetLabel),
    Entry(kTQPropertyUnicodeLabel, kTQPropertyTypeBinaryString, GetUnicodeLabel, SetUnicodeLabel),
    Entry(kTQPropertyHScroll, kTQPropertyTypeInt32, GetScroll<false>, SetScroll<false>),
    Entry(kTQPropertyVScroll, kTQPropertyTypeInt32, GetScroll<true>, SetScroll<true>),
    Entry(kTQPropertyUnboundedHScroll, kTQPropertyTypeBool, GetFlag<kTQGroupFlagUnboundedHScroll>,
          SetUnbounded<kTQGroupFlagUnboundedHScroll>),
    Entry(kTQPropertyUnboundedVScroll, kTQPropertyTypeBool, GetFlag<kTQGroupFlagUnboundedVScroll>,
          SetUnbounded<kTQGroupFlagUnboundedVScroll>),
    Entry(kTQPropertyHScrollbar, kTQPropertyTypeBool, GetFlag<kTQControlFlagHScrollbar>, SetScrollbar<false>),
    Entry(kTQPropertyVScrollbar, kTQPropertyTypeBool, GetFlag<kTQControlFlagVScrollbar>, SetScrollbar<true>),
    Entry(kTQPropertyScrollbarWidth, kTQPropertyTypeInt16, GetScrollbarWidth, SetScrollbarWidth),
    Entry(kTQPropertyFormattedLeft, kTQPropertyTypeInt16, GetFormattedPart<Part::kLeft>),
    Entry(kTQPropertyFormattedHeight, kTQPropertyTypeInt16, GetFormattedPart<Part::kHeight>),
    Entry(kTQPropertyFormattedTop, kTQPropertyTypeInt16, GetFormattedPart<Part::kTop>),
    Entry(kTQPropertyFormattedWidth, kTQPropertyTypeInt16, GetFormattedPart<Part::kWidth>),
    Entry(kTQPropertyFormattedRect, kTQPropertyTypeRectangle, GetFormattedRect),
    Entry(kTQPropertyBackgroundBehavior, kTQPropertyTypeBool, GetBackgroundBehavior, SetBackgroundBehavior),
    Entry(kTQPropertySharedBehavior, kTQPropertyTypeBool, GetSharedBehavior, SetSharedBehavior),
    Optional(kTQPropertyBoundingRect, kTQPropertyTypeOptionalRectangle, GetBoundingRect, SetBoundingRect),
    Entry(kTQPropertyBackSize, kTQPropertyTypePoint, GetBacksize, SetBacksize),
    Entry(kTQPropertySelectGroupedControls, kTQPropertyTypeBool, GetSelectGrouped, SetSelectGrouped),
    Counted(kTQPropertyCardNames, kTQPropertyTypeLinesOfString, GetCards<true>),
    Counted(kTQPropertyCardIds, kTQPropertyTypeLinesOfLong, GetCards<false>),
    Entry(kTQPropertyControlIds, kTQPropertyTypeString, GetControls<false, true>),
    Entry(kTQPropertyControlNames, kTQPropertyTypeString, GetControls<true, true>),
    Entry(kTQPropertyChildControlIds, kTQPropertyTypeString, GetControls<false, false>),
    Entry(kTQPropertyChildControlNames, kTQPropertyTypeString, GetControls<true, false>),
    Entry(kTQPropertyLockUpdates, kTQPropertyTypeBool, GetOption<kTQGroupOptionLockUpdates>, SetLockUpdates),
    Entry(kTQPropertyClipsToRect, kTQPropertyTypeBool, GetOption<kTQGroupOptionClipsToRect>, SetClipsToRect),
};

// Adding or removing a row stops the build until this number is changed with it, which catches a
// row lost in a merge.
static_assert(sizeof(kGroupEntries) / sizeof(kGroupEntries[0]) == 36);

}  // namespace

// The first member links to the control table as the parent, and the row count is computed from
// the array, so it follows the rows by itself.
const TQPropertyTable kTQGroupPropertyTable = {&kTQControlPropertyTable,
                                               uint32_t(sizeof(kGroupEntries) / sizeof(kGroupEntries[0])),
                                               kGroupEntries};

const TQPropertyTable *TQGroup::getPropertyTable() const
{
    return &kTQGroupPropertyTable;
}
