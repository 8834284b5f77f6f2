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
#include "foundation/name.h"

#include <string_view>

namespace
{

// Property ids of the card's entries.
enum : uint32_t
{
    kPropLayer = 459,
    kPropNumber = 226,
    kPropCantDelete = 315,
    kPropDontSearch = 551,
    kPropMark = 403,
    kPropShowPict = 395,
    kPropFormattedLeft = 559,
    kPropFormattedTop = 560,
    kPropFormattedWidth = 561,
    kPropFormattedHeight = 562,
    kPropFormattedRect = 563,
    kPropBackgroundIds = 334,
    kPropBackgroundNames = 335,
    kPropSharedGroupIds = 407,
    kPropSharedGroupNames = 408,
    kPropGroupIds = 405,
    kPropGroupNames = 406,
    kPropControlIds = 634,
    kPropControlNames = 635,
    kPropChildControlIds = 636,
    kPropChildControlNames = 637,
    kPropDefaultButton = 404,
    kPropVisible = 273,
    kPropInvisible = 272,
    kPropEnabled = 262,
    kPropDisabled = 261,
    kPropTraversalOn = 461,
    kPropShadow = 266,
    kPropLockLoc = 260,
    kPropTooltip = 366,
    kPropUnicodeTooltip = 367,
    kPropRect = 264,
    kPropWidth = 274,
    kPropHeight = 257,
    kPropLeft = 258,
    kPropRight = 265,
    kPropBottom = 228,
    kPropTop = 269,
    kPropTopLeft = 270,
    kPropTopRight = 271,
    kPropBottomLeft = 229,
    kPropBottomRight = 230,
};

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
    CardOf(target)->setNumber(uint32_t(*static_cast<const int32_t *>(native)));
}

// ---- flags ----

template <uint32_t kFlag>
void GetFlag(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (target.object->getFlags() & kFlag) != 0;
}

template <uint32_t kFlag>
void SetFlag(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    target.object->setFlag(*static_cast<const bool *>(native), kFlag);
}

void GetShowPict(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = CardOf(target)->getShowPict();
}

void SetShowPict(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    CardOf(target)->setShowPict(*static_cast<const bool *>(native));
}

// ---- the formatted rectangle ----

void GetFormattedRect(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<TQRectangle *>(r_native) = CardOf(target)->computeFormattedRect();
}

enum class Part
{
    kLeft,
    kTop,
    kWidth,
    kHeight
};

template <Part kPart>
void GetFormattedPart(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQRectangle t_rect = CardOf(target)->computeFormattedRect();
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
    TQStringRef t_text = nullptr;
    if (CardOf(target)->getObjectList(ctxt, kWhich, kNames, t_text))
        *static_cast<TQStringRef *>(r_native) = t_text;
}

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

template <bool kHeight>
void GetExtent(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    const TQRectangle &t_rect = target.object->getRect();
    *static_cast<uint16_t *>(r_native) = kHeight ? t_rect.height : t_rect.width;
}

enum class Edge
{
    kLeft,
    kRight,
    kBottom,
    kTop
};

template <Edge kEdge>
void GetEdge(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    const TQRectangle &t_rect = target.object->getRect();
    int32_t t_value = kEdge == Edge::kLeft    ? t_rect.x
                      : kEdge == Edge::kRight ? t_rect.x + t_rect.width
                      : kEdge == Edge::kTop   ? t_rect.y
                                              : t_rect.y + t_rect.height;
    *static_cast<int16_t *>(r_native) = int16_t(t_value);
}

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
    TQPropertyInfo t_info = Entry(id, type, get);
    t_info.effective = effective ? 1 : 0;
    t_info.has_effective = 1;
    return t_info;
}

// No accessor: the object property is unavailable for cards.
constexpr TQPropertyInfo Hidden(uint32_t id)
{
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.type = kTQPropertyTypeBool;
    return t_info;
}

constexpr uint32_t kBackgrounds = 0;
constexpr uint32_t kSharedGroups = 1;
constexpr uint32_t kGroups = 2;
constexpr uint32_t kControls = 3;
constexpr uint32_t kChildControls = 4;

const TQPropertyInfo kCardEntries[] = {
    Entry(kPropLayer, kTQPropertyTypeInt32, GetNumber, SetNumber),
    Entry(kPropNumber, kTQPropertyTypeInt32, GetNumber, SetNumber),
    Entry(kPropCantDelete, kTQPropertyTypeBool, GetFlag<kTQCardFlagCantDelete>, SetFlag<kTQCardFlagCantDelete>),
    Entry(kPropDontSearch, kTQPropertyTypeBool, GetFlag<kTQCardFlagDontSearch>, SetFlag<kTQCardFlagDontSearch>),
    Entry(kPropMark, kTQPropertyTypeBool, GetFlag<kTQCardFlagMark>, SetFlag<kTQCardFlagMark>),
    Entry(kPropShowPict, kTQPropertyTypeBool, GetShowPict, SetShowPict),
    Entry(kPropFormattedLeft, kTQPropertyTypeInt16, GetFormattedPart<Part::kLeft>),
    Entry(kPropFormattedTop, kTQPropertyTypeInt16, GetFormattedPart<Part::kTop>),
    Entry(kPropFormattedHeight, kTQPropertyTypeInt16, GetFormattedPart<Part::kHeight>),
    Entry(kPropFormattedWidth, kTQPropertyTypeInt16, GetFormattedPart<Part::kWidth>),
    Entry(kPropFormattedRect, kTQPropertyTypeRectangle, GetFormattedRect),
    Entry(kPropBackgroundNames, kTQPropertyTypeString, GetList<kBackgrounds, true>),
    Entry(kPropBackgroundIds, kTQPropertyTypeString, GetList<kBackgrounds, false>),
    Entry(kPropSharedGroupNames, kTQPropertyTypeString, GetList<kSharedGroups, true>),
    Entry(kPropSharedGroupIds, kTQPropertyTypeString, GetList<kSharedGroups, false>),
    Entry(kPropGroupIds, kTQPropertyTypeString, GetList<kGroups, false>),
    Entry(kPropGroupNames, kTQPropertyTypeString, GetList<kGroups, true>),
    Entry(kPropControlIds, kTQPropertyTypeString, GetList<kControls, false>),
    Entry(kPropControlNames, kTQPropertyTypeString, GetList<kControls, true>),
    Entry(kPropChildControlIds, kTQPropertyTypeString, GetList<kChildControls, false>),
    Entry(kPropChildControlNames, kTQPropertyTypeString, GetList<kChildControls, true>),
    Entry(kPropDefaultButton, kTQPropertyTypeString, GetDefaultButton),

    Hidden(kPropVisible),
    Hidden(kPropInvisible),
    Hidden(kPropEnabled),
    Hidden(kPropDisabled),
    Hidden(kPropTraversalOn),
    Hidden(kPropShadow),
    Hidden(kPropLockLoc),
    Hidden(kPropTooltip),
    Hidden(kPropUnicodeTooltip),

    Pair(kPropRect, false, kTQPropertyTypeRectangle, GetRect),
    Pair(kPropRect, true, kTQPropertyTypeRectangle, GetRect),
    Pair(kPropWidth, false, kTQPropertyTypeUInt16, GetExtent<false>),
    Pair(kPropWidth, true, kTQPropertyTypeUInt16, GetExtent<false>),
    Pair(kPropHeight, false, kTQPropertyTypeUInt16, GetExtent<true>),
    Pair(kPropHeight, true, kTQPropertyTypeUInt16, GetExtent<true>),
    Pair(kPropLeft, false, kTQPropertyTypeInt16, GetEdge<Edge::kLeft>),
    Pair(kPropRight, false, kTQPropertyTypeInt16, GetEdge<Edge::kRight>),
    Pair(kPropBottom, false, kTQPropertyTypeInt16, GetEdge<Edge::kBottom>),
    Pair(kPropTop, false, kTQPropertyTypeInt16, GetEdge<Edge::kTop>),
    Pair(kPropTopLeft, false, kTQPropertyTypePoint, GetCorner<false, false>),
    Pair(kPropTopRight, false, kTQPropertyTypePoint, GetCorner<true, false>),
    Pair(kPropBottomLeft, false, kTQPropertyTypePoint, GetCorner<false, true>),
    Pair(kPropBottomRight, false, kTQPropertyTypePoint, GetCorner<true, true>),
    Pair(kPropLeft, true, kTQPropertyTypeInt16, GetEdge<Edge::kLeft>),
    Pair(kPropRight, true, kTQPropertyTypeInt16, GetEdge<Edge::kRight>),
    Pair(kPropBottom, true, kTQPropertyTypeInt16, GetEdge<Edge::kBottom>),
    Pair(kPropTop, true, kTQPropertyTypeInt16, GetEdge<Edge::kTop>),
    Pair(kPropTopLeft, true, kTQPropertyTypePoint, GetCorner<false, false>),
    Pair(kPropTopRight, true, kTQPropertyTypePoint, GetCorner<true, false>),
    Pair(kPropBottomLeft, true, kTQPropertyTypePoint, GetCorner<false, true>),
    Pair(kPropBottomRight, true, kTQPropertyTypePoint, GetCorner<true, true>),
};

static_assert(sizeof(kCardEntries) / sizeof(kCardEntries[0]) == 53);

}  // namespace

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
    const TQPropertyInfo *t_entry = TQPropertyTableFind(&kTQCardPropertyTable, property_id, effective, t_keyed);
    if (t_entry != nullptr && t_entry->setter.none != nullptr)
    {
        // The row the object's own search finds first, so it is stored at once.
        TQPropertyTarget t_target{this, part_id, t_keyed ? index : nullptr};
        TQPropertyStoreTyped(ctxt, *t_entry, t_target, x_value);
        return !ctxt.isFailed();
    }
    if (t_entry != nullptr && t_entry->getter.none == nullptr && t_entry->setter.none == nullptr)
    {
        TQExecValueFree(x_value);
        if (TQExecErrors != nullptr)
            TQExecErrors->addCode(kTQExecErrorPropertyNotReadable, 0, 0);
        return false;
    }
    return TQObject::setProperty(ctxt, part_id, property_id, index, effective, x_value);
}

void TQCard::redrawWindowAfterLookChange(TQExecContext &ctxt, bool unless_failed)
{
    if (unless_failed && ctxt.isFailed())
        return;
    TQObjectHandle *t_stack = getStack();
    if (t_stack == nullptr)
        return;
    if (t_stack->get() != nullptr && t_stack->get()->getType() == kTQObjectTypeStack)
        static_cast<TQStack *>(t_stack->get())->dirtyAll();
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
