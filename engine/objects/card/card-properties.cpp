// The card's property table and its accessors.
#include "engine/objects/card/card-properties.h"

#include "engine/objects/card/card.h"
#include "engine/objects/object/property-entries.h"
#include "engine/objects/object/property-table.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/redraw.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/name.h"

#include <string_view>

namespace
{

// Answers script reads and writes of a card's properties through a table of typed accessors. Each
// accessor takes the target, recovers the card or its base object, and moves one native value in
// or out of the caller's storage. TQCard::setProperty looks a property up in this table first and
// stores through the row's setter, refuses rows that have no accessors, and hands the rest to
// TQObject. Geometry rows have getters only, and plain and effective reads share them. The look
// setters at the end run the object's own setter and then mark the whole stack window dirty.
TQCard *CardOf(const TQPropertyTarget &target)
{
    return static_cast<TQCard *>(target.object);
}

// ---- number ----

void GetNumber(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = int32_t(CardOf(target)->getNumber());
}

// A negative position, taken as unsigned, puts the card last.
void SetNumber(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // For example, -1 becomes 4294967295, which lies past the last card. The move itself is done
    // by the stack that owns the card.
    CardOf(target)->setNumber(uint32_t(*static_cast<const int32_t *>(native)));
}

// ---- flags ----

template <uint32_t kFlag>
void GetFlag(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (target.object->getFlags() & kFlag) != 0;
}

// The flag is a template argument, so one function body serves each boolean row, and each row gets
// a plain function pointer without a flag lookup at run time.
template <uint32_t kFlag>
void SetFlag(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    target.object->setFlag(*static_cast<const bool *>(native), kFlag);
}

void GetShowPict(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = CardOf(target)->getShowPict();
}

// This goes through the card's own setter and not through SetFlag, so whatever setShowPict does
// besides storing the value also happens for scripts.
void SetShowPict(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    CardOf(target)->setShowPict(*static_cast<const bool *>(native));
}

// ---- the formatted rectangle ----

void GetFormattedRect(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<TQRectangle *>(r_native) = CardOf(target)->computeFormattedRect();
}

// Picks the member of the formatted rectangle that a GetFormattedPart instance returns. The last
// case, kHeight, is the fallthrough of the conditional there, so a new part needs its own test.
enum class Part
{
    kLeft,
    kTop,
    kWidth,
    kHeight
};

// Each read computes the formatted rectangle afresh from the visible controls, so reading left,
// top, width and height one by one walks the card's controls four times.
template <Part kPart>
void GetFormattedPart(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQRectangle t_rect = CardOf(target)->computeFormattedRect();
    // The members are picked as 32-bit values and narrowed once at the end, because the rows
    // declare an Int16 and the caller's storage is exactly that wide.
    int32_t t_value = kPart == Part::kLeft  ? t_rect.x
                      : kPart == Part::kTop ? t_rect.y
                      : kPart == Part::kWidth ? t_rect.width
                                              : t_rect.height;
    *static_cast<int16_t *>(r_native) = int16_t(t_value);
}

// ---- the lists ----

template <uint32_t kWhich, bool kNames>
void GetList(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    // The text is built in a local, and the caller's slot is written only on success. On failure
    // the slot keeps its value and the failed status in the context tells the caller.
    TQStringRef t_text = nullptr;
    if (CardOf(target)->getObjectList(ctxt, kWhich, kNames, t_text))
        *static_cast<TQStringRef *>(r_native) = t_text;
}

// Works like the lists: an absent default button is a success with an empty string, and the slot
// stays untouched only when getting the button's name fails.
void GetDefaultButton(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_text = nullptr;
    if (CardOf(target)->getDefaultButtonProperty(ctxt, t_text))
        *static_cast<TQStringRef *>(r_native) = t_text;
}

// ---- geometry, read only: a card is never inside a group, so its
// effective rectangle is its own ----

void GetRect(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<TQRectangle *>(r_native) = target.object->getRect();
}

// Gives the height when true and the width when false. The result is written as UInt16, matching
// the type that the width and height rows declare.
template <bool kHeight>
void GetExtent(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    const TQRectangle &t_rect = target.object->getRect();
    *static_cast<uint16_t *>(r_native) = kHeight ? t_rect.height : t_rect.width;
}

// Picks the side that a GetEdge instance returns. The bottom is the fallthrough of the conditional
// there, so the order of the enumerators doesn't matter but a new one needs its own test.
enum class Edge
{
    kLeft,
    kRight,
    kBottom,
    kTop
};

// Right and bottom are the origin plus the extent, so they lie one past the last pixel. A card
// with x 0 and width 640 has left 0 and right 640.
template <Edge kEdge>
void GetEdge(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    const TQRectangle &t_rect = target.object->getRect();
    // The sum is made in 32 bits, since a 16-bit origin plus a 16-bit extent may not fit in 16
    // bits, and is narrowed to the Int16 of the row only when it is stored.
    int32_t t_value = kEdge == Edge::kLeft    ? t_rect.x
                      : kEdge == Edge::kRight ? t_rect.x + t_rect.width
                      : kEdge == Edge::kTop   ? t_rect.y
                                              : t_rect.y + t_rect.height;
    *static_cast<int16_t *>(r_native) = int16_t(t_value);
}

// Two booleans choose the corner: a card at 0,0 of 640 by 480 gives 640,0 for true, false and
// 640,480 for true, true. Edges are counted as in GetEdge, so corners and sides agree.
template <bool kRight, bool kBottom>
void GetCorner(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    const TQRectangle &t_rect = target.object->getRect();
    TQPoint t_point;
    t_point.x = int16_t(kRight ? t_rect.x + t_rect.width : t_rect.x);
    t_point.y = int16_t(kBottom ? t_rect.y + t_rect.height : t_rect.y);
    *static_cast<TQPoint *>(r_native) = t_point;
}

// ---- entry makers ----

using tq_property_entries::Entry;

// One of a plain and effective pair.
constexpr TQPropertyInfo Pair(uint32_t id, bool effective, uint32_t type, TQPropertyGetPlain get)
{
    // Only a getter is passed to Entry, which makes the row read only. The effective bit separates
    // the two rows of one id, and has_effective marks that the id has both forms, so a pair must
    // be entered twice, once with each value.
    TQPropertyInfo t_info = Entry(id, type, get);
    t_info.effective = effective ? 1 : 0;
    t_info.has_effective = 1;
    return t_info;
}

// No accessor: the object property is unavailable for cards.
constexpr TQPropertyInfo Hidden(uint32_t id)
{
    // Value initialisation leaves getter and setter null, and that pair of nulls is the mark by
    // which setProperty knows a hidden row. The bool type is a filler, as no value is converted
    // through it.
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.type = kTQPropertyTypeBool;
    return t_info;
}

// These numbers are the which argument of TQCard::getObjectList and must stay in step with its
// tests. There 0 to 2 filter the entries, while 3 and 4 take them all.
constexpr uint32_t kBackgrounds = 0;
constexpr uint32_t kSharedGroups = 1;
constexpr uint32_t kGroups = 2;
// Controls also list what is nested in groups, and child controls stop at the card's direct
// entries. A card with a field and a group of two buttons gives four lines for the first and two
// for the second.
constexpr uint32_t kControls = 3;
constexpr uint32_t kChildControls = 4;

// Layer and number share accessors, so for a card they are the same value. A row without a setter
// is read only, and a row without either accessor hides the property that the parent table would
// otherwise offer.
const TQPropertyInfo kCardEntries[] = {
    Entry(kTQPropertyLayer, kTQPropertyTypeInt32, GetNumber, SetNumber),
    Entry(kTQPropertyNumber, kTQPropertyTypeInt32, GetNumber, SetNumber),
    Entry(kTQPropertyCantDelete, kTQPropertyTypeBool, GetFlag<kTQCardFlagCantDelete>, SetFlag<kTQCardFlagCantDelete>),
    Entry(kTQPropertyDontSearch, kTQPropertyTypeBool, GetFlag<kTQCardFlagDontSearch>, SetFlag<kTQCardFlagDontSearch>),
    Entry(kTQPropertyMark, kTQPropertyTypeBool, GetFlag<kTQCardFlagMark>, SetFlag<kTQCardFlagMark>),
    Entry(kTQPropertyShowPict, kTQPropertyTypeBool, GetShowPict, SetShowPict),
    Entry(kTQPropertyFormattedLeft, kTQPropertyTypeInt16, GetFormattedPart<Part::kLeft>),
    Entry(kTQPropertyFormattedTop, kTQPropertyTypeInt16, GetFormattedPart<Part::kTop>),
    Entry(kTQPropertyFormattedHeight, kTQPropertyTypeInt16, GetFormattedPart<Part::kHeight>),
    Entry(kTQPropertyFormattedWidth, kTQPropertyTypeInt16, GetFormattedPart<Part::kWidth>),
    Entry(kTQPropertyFormattedRect, kTQPropertyTypeRectangle, GetFormattedRect),
    Entry(kTQPropertyBackgroundNames, kTQPropertyTypeString, GetList<kBackgrounds, true>),
    Entry(kTQPropertyBackgroundIds, kTQPropertyTypeString, GetList<kBackgrounds, false>),
    Entry(kTQPropertySharedGroupNames, kTQPropertyTypeString, GetList<kSharedGroups, true>),
    Entry(kTQPropertySharedGroupIds, kTQPropertyTypeString, GetList<kSharedGroups, false>),
    Entry(kTQPropertyGroupIds, kTQPropertyTypeString, GetList<kGroups, false>),
    Entry(kTQPropertyGroupNames, kTQPropertyTypeString, GetList<kGroups, true>),
    Entry(kTQPropertyControlIds, kTQPropertyTypeString, GetList<kControls, false>),
    Entry(kTQPropertyControlNames, kTQPropertyTypeString, GetList<kControls, true>),
    Entry(kTQPropertyChildControlIds, kTQPropertyTypeString, GetList<kChildControls, false>),
    Entry(kTQPropertyChildControlNames, kTQPropertyTypeString, GetList<kChildControls, true>),
    Entry(kTQPropertyDefaultButton, kTQPropertyTypeString, GetDefaultButton),

    Hidden(kTQPropertyVisible),
    Hidden(kTQPropertyInvisible),
    Hidden(kTQPropertyEnabled),
    Hidden(kTQPropertyDisabled),
    Hidden(kTQPropertyTraversalOn),
    Hidden(kTQPropertyShadow),
    Hidden(kTQPropertyLockLoc),
    Hidden(kTQPropertyTooltip),
    Hidden(kTQPropertyUnicodeTooltip),

    Pair(kTQPropertyRect, false, kTQPropertyTypeRectangle, GetRect),
    Pair(kTQPropertyRect, true, kTQPropertyTypeRectangle, GetRect),
    Pair(kTQPropertyWidth, false, kTQPropertyTypeUInt16, GetExtent<false>),
    Pair(kTQPropertyWidth, true, kTQPropertyTypeUInt16, GetExtent<false>),
    Pair(kTQPropertyHeight, false, kTQPropertyTypeUInt16, GetExtent<true>),
    Pair(kTQPropertyHeight, true, kTQPropertyTypeUInt16, GetExtent<true>),
    Pair(kTQPropertyLeft, false, kTQPropertyTypeInt16, GetEdge<Edge::kLeft>),
    Pair(kTQPropertyRight, false, kTQPropertyTypeInt16, GetEdge<Edge::kRight>),
    Pair(kTQPropertyBottom, false, kTQPropertyTypeInt16, GetEdge<Edge::kBottom>),
    Pair(kTQPropertyTop, false, kTQPropertyTypeInt16, GetEdge<Edge::kTop>),
    Pair(kTQPropertyTopLeft, false, kTQPropertyTypePoint, GetCorner<false, false>),
    Pair(kTQPropertyTopRight, false, kTQPropertyTypePoint, GetCorner<true, false>),
    Pair(kTQPropertyBottomLeft, false, kTQPropertyTypePoint, GetCorner<false, true>),
    Pair(kTQPropertyBottomRight, false, kTQPropertyTypePoint, GetCorner<true, true>),
    Pair(kTQPropertyLeft, true, kTQPropertyTypeInt16, GetEdge<Edge::kLeft>),
    Pair(kTQPropertyRight, true, kTQPropertyTypeInt16, GetEdge<Edge::kRight>),
    Pair(kTQPropertyBottom, true, kTQPropertyTypeInt16, GetEdge<Edge::kBottom>),
    Pair(kTQPropertyTop, true, kTQPropertyTypeInt16, GetEdge<Edge::kTop>),
    Pair(kTQPropertyTopLeft, true, kTQPropertyTypePoint, GetCorner<false, false>),
    Pair(kTQPropertyTopRight, true, kTQPropertyTypePoint, GetCorner<true, false>),
    Pair(kTQPropertyBottomLeft, true, kTQPropertyTypePoint, GetCorner<false, true>),
    Pair(kTQPropertyBottomRight, true, kTQPropertyTypePoint, GetCorner<true, true>),
};

// The count is 22 rows of the card's own, 9 hidden ones and 22 geometry rows. Adding or dropping a
// row stops the build until this number is changed along with it.
static_assert(sizeof(kCardEntries) / sizeof(kCardEntries[0]) == 53);

}  // namespace

// The first member links the object's table as the parent, and the row count is taken from the
// array, so it follows the rows without upkeep.
const TQPropertyTable kTQCardPropertyTable = {&kTQObjectPropertyTable,
                                              uint32_t(sizeof(kCardEntries) / sizeof(kCardEntries[0])),
                                              kCardEntries};

const TQPropertyTable *TQCard::getPropertyTable() const
{
    return &kTQCardPropertyTable;
}

bool TQCard::setProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, TQNameRef index,
                         bool effective, TQExecValue &x_value)
{
    // A hidden entry is no property of cards at all, not merely a read-only
    // one: setting it says so as reading it does.
    bool t_keyed = index != nullptr && !TQNameIsEmpty(index);
    // This searches the card's own table by id, effective form and whether an index was given. An
    // empty index name counts as no index, and the target then carries null.
    const TQPropertyInfo *t_entry = TQPropertyTableFind(&kTQCardPropertyTable, property_id, effective, t_keyed);
    // Only rows with a setter are stored here. A row with a getter alone passes both tests and
    // ends in TQObject::setProperty, like an id that has no row.
    if (t_entry != nullptr && t_entry->setter.none != nullptr)
    {
        // The row the object's own search finds first, so it is stored at once.
        TQPropertyTarget t_target{this, part_id, t_keyed ? index : nullptr};
        TQPropertyStoreTyped(ctxt, *t_entry, t_target, x_value);
        return !ctxt.isFailed();
    }
    if (t_entry != nullptr && t_entry->getter.none == nullptr && t_entry->setter.none == nullptr)
    {
        // The value was handed over for storing, and since nothing will store it on this path, it
        // is freed before the refusal is reported.
        TQExecValueFree(x_value);
        if (TQExecErrors != nullptr)
            TQExecErrors->addCode(kTQExecErrorPropertyNotReadable, 0, 0);
        return false;
    }
    return TQObject::setProperty(ctxt, part_id, property_id, index, effective, x_value);
}

// Marks the whole stack window for redraw, since a font or colour change on the card can reach any
// control that takes its look from it. With unless_failed set, a context that has already failed
// leaves the window alone.
void TQCard::redrawWindowAfterLookChange(TQExecContext &ctxt, bool unless_failed)
{
    if (unless_failed && ctxt.isFailed())
        return;
    TQObjectHandle *t_stack = getStack();
    if (t_stack == nullptr)
        return;
    // The handle may be empty or refer to something other than a stack, so both are checked before
    // the cast.
    if (t_stack->get() != nullptr && t_stack->get()->getType() == kTQObjectTypeStack)
        static_cast<TQStack *>(t_stack->get())->dirtyAll();
    // The handle from getStack is given back on each path that got one, whether or not it led to a
    // stack.
    t_stack->release();
}

// The text font's redraw waits for the font to be found: a failed setter asks
// nothing. The others redraw whatever happened.
#define TQ_CARD_LOOK_SETTER(name, type)                                                                     \
    void TQCard::name(TQExecContext &ctxt, type value)                                                      \
    {                                                                                                       \
        TQObject::name(ctxt, value);                                                                        \
        redrawWindowAfterLookChange(ctxt, std::string_view(#name) == "setTextFontProperty");                \
    }
#include "engine/objects/card/card-look-setters.def"
#undef TQ_CARD_LOOK_SETTER
