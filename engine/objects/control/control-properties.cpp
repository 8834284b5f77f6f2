// Properties every control shares beyond the object-wide ones, and the
// control's refinements of the object-wide setters that the layer mode
// depends on.

#include "engine/objects/control/control-properties.h"

#include "engine/objects/control/control.h"
#include "engine/objects/object/property-table.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/objects/stack/tooltip.h"
#include "engine/render/bitmap-effects.h"
#include "engine/runtime/number-format.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/data.h"
#include "foundation/number-text.h"
#include "foundation/string.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <string>

namespace
{

// ---- margins ----

// One number sets all four sides; otherwise four numbers, left, top, right,
// bottom.
bool ParseMargins(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    TQControlMargins &r_margins = *static_cast<TQControlMargins *>(r_value);
    int16_t t_single = 0;
    // A lone number is tried first: "8" becomes {false, 8, 0, 0, 0}, where the false marks the
    // three zeros as unused.
    if (TQStringToInt16(text, t_single))
    {
        r_margins = TQControlMargins{false, t_single, 0, 0, 0};
        return true;
    }
    int16_t t_left = 0, t_top = 0, t_right = 0, t_bottom = 0;
    // "4,8,6,10" becomes {true, 4, 8, 6, 10}. Text that fits neither form throws the margins error
    // and leaves r_value as it was.
    if (!TQStringToRectangleCoordinates(text, t_left, t_top, t_right, t_bottom))
    {
        ctxt.throwError(kTQExecErrorBadMargins);
        return false;
    }
    r_margins = TQControlMargins{true, t_left, t_top, t_right, t_bottom};
    return true;
}

// The reverse of ParseMargins: is_rect chooses between the two forms, so margins set as "8" read
// back as "8" and not as "8,0,0,0".
bool FormatMargins(TQExecContext &ctxt, const void *value, TQStringRef &r_text)
{
    const TQControlMargins &t_margins = *static_cast<const TQControlMargins *>(value);
    bool t_ok = t_margins.is_rect ? TQStringFormat(r_text, "%d,%d,%d,%d", t_margins.a, t_margins.b, t_margins.c,
                                                   t_margins.d)
                                  : TQStringFormat(r_text, "%d", t_margins.a);
    if (!t_ok)
        ctxt.status = kTQExecStatusError;
    return t_ok;
}

// Margins are plain numbers with nothing allocated behind them, so the custom type's free slot has
// no work to do.
void FreeNothing(TQExecContext &, void *)
{
}

constexpr TQEnumPropertyTypeEntry kLayerModeNames[] = {
    {"static", 0, 0}, {"dynamic", 1, 0}, {"scrolling", 2, 0}, {"container", 3, 0}};

// ---- accessors ----

TQControl *ControlOf(const TQPropertyTarget &target)
{
    // The cast is unchecked: rows using these accessors belong in tables that are handed out by
    // controls, as TQControl::getPropertyTable does.
    return static_cast<TQControl *>(target.object);
}

// kSide counts left, right, top, bottom from 0 to 3, which is not the left, top, right, bottom
// order of the margins text. The array here and the switch in SetMargin must keep the same
// numbering, or a side would be read from one margin and written to another.
template <int kSide>
void GetMargin(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQControl *t_control = ControlOf(target);
    int16_t t_values[4] = {t_control->getLeftMargin(), t_control->getRightMargin(), t_control->getTopMargin(),
                           t_control->getBottomMargin()};
    *static_cast<int16_t *>(r_native) = t_values[kSide];
}

template <int kSide>
void SetMargin(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQControl *t_control = ControlOf(target);
    int16_t t_value = *static_cast<const int16_t *>(native);
    // kSide is fixed for each instantiation, so one case applies: SetMargin<2> sets the top
    // margin. The default stands for side 3, the bottom.
    switch (kSide)
    {
    case 0: t_control->setLeftMargin(t_value); break;
    case 1: t_control->setRightMargin(t_value); break;
    case 2: t_control->setTopMargin(t_value); break;
    default: t_control->setBottomMargin(t_value); break;
    }
}

void GetMargins(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    bool t_uniform;
    int16_t t_values[4];
    // The control reports whether its margins are uniform, while is_rect means the opposite, hence
    // the negation below. A uniform 8 gives is_rect false, and FormatMargins then prints the first
    // value alone.
    ControlOf(target)->getMarginsProperty(t_uniform, t_values);
    *static_cast<TQControlMargins *>(r_native) =
        TQControlMargins{!t_uniform, t_values[0], t_values[1], t_values[2], t_values[3]};
}

void SetMargins(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ControlOf(target)->setMargins(*static_cast<const TQControlMargins *>(native));
}

void GetTooltip(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    ControlOf(target)->getTooltipProperty(*static_cast<TQStringRef *>(r_native));
}

void SetTooltip(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQStringRef t_text = *static_cast<const TQStringRef *>(native);
    TQControl *t_control = ControlOf(target);
    // A control without a tooltip has null here, which counts as a change even when the new text
    // is empty. The comparison is exact, so altering just the case of a letter is a change too.
    TQStringRef t_old = t_control->getTooltip();
    if (t_old != nullptr && TQStringIsEqualTo(t_old, t_text, kTQStringCompareExact))
        return;
    t_control->setTooltipProperty(t_text);
    // Told after the text is stored, so a tooltip that belongs to this control can follow the
    // change.
    TQTooltipTargetTextChanged(t_control, t_text);
}

// Hands out the tooltip as the raw bytes of its UTF-16 units in the machine's own byte order: "Hi"
// gives four bytes. A missing tooltip gives empty data, not an error.
void GetUnicodeTooltip(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQDataRef &r_data = *static_cast<TQDataRef *>(r_native);
    r_data = nullptr;
    TQStringRef t_text = ControlOf(target)->getTooltip();
    uindex_t t_length = t_text != nullptr ? TQStringGetLength(t_text) : 0;
    std::basic_string<unichar_t> t_chars(t_length, 0);
    if (t_length != 0)
        (void)TQStringGetChars(t_text, TQRange{0, t_length}, t_chars.data());
    if (!TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(t_chars.data()),
                               uindex_t(t_length * sizeof(unichar_t)), r_data))
        ctxt.status = kTQExecStatusError;
}

void SetUnicodeTooltip(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQDataRef t_data = *static_cast<const TQDataRef *>(native);
    uindex_t t_bytes = t_data != nullptr ? TQDataGetLength(t_data) : 0;
    // The division rounds down, so five bytes make room for two units and the copy below takes
    // four bytes. The odd byte is caught by the remainder test further on, before a string is
    // created.
    std::basic_string<unichar_t> t_chars(t_bytes / sizeof(unichar_t), 0);
    if (t_bytes != 0)
        memcpy(t_chars.data(), TQDataGetBytePtr(t_data), t_chars.size() * sizeof(unichar_t));
    TQStringRef t_text = nullptr;
    if ((t_bytes % sizeof(unichar_t)) != 0 ||
        !TQStringCreateWithChars(t_chars.data(), uindex_t(t_chars.size()), t_text))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQControl *t_control = ControlOf(target);
    TQStringRef t_old = t_control->getTooltip();
    if (t_old == nullptr || !TQStringIsEqualTo(t_old, t_text, kTQStringCompareExact))
    {
        t_control->setTooltipProperty(t_text);
        TQTooltipTargetTextChanged(t_control, t_text);
    }
    // t_text was created here, so this function's reference is given up whether or not the tooltip
    // changed.
    TQValueRelease(t_text);
}

// x_native arrives pointing at storage for a rectangle. Setting the pointer itself to null is how
// an optional property says it has no value, which is different from an empty rectangle.
void GetLayerClipRect(TQExecContext &, const TQPropertyTarget &target, void *&x_native)
{
    if (!ControlOf(target)->getLayerClipRect(*static_cast<TQRectangle *>(x_native)))
        x_native = nullptr;
}

void SetLayerClipRect(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQControl *t_control = ControlOf(target);
    TQRectangle t_old;
    bool t_was_set = t_control->getLayerClipRect(t_old);
    const TQRectangle *t_new = static_cast<const TQRectangle *>(native);
    // A null new value clears the clip and is a change just when one was set. Otherwise the
    // rectangles are compared, but only after t_was_set is known to be true, because t_old holds
    // nothing meaningful without it.
    bool t_changed = t_new == nullptr ? t_was_set : !t_was_set || memcmp(&t_old, t_new, sizeof t_old) != 0;
    if (!t_changed)
        return;
    t_control->setLayerClipRect(t_new);
}

void GetLayerMode(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = ControlOf(target)->getLayerMode();
}

// Reads the mode the control actually works with, which can differ from the one asked for. Its
// table row has a null setter, so a script cannot assign it.
void GetEffectiveLayerMode(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = ControlOf(target)->getEffectiveLayerMode();
}

void SetLayerMode(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQControl *t_control = ControlOf(target);
    // The enum type carries four-byte values while the control keeps its mode in one byte. The
    // kLayerModeNames values, 0 to 3, survive the narrowing.
    uint8_t t_mode = uint8_t(*static_cast<const int32_t *>(native));
    if (t_control->getLayerMode() == t_mode)
        return;
    t_control->setLayerMode(t_mode);
}

template <uint32_t kKind>
void GetEffect(TQExecContext &ctxt, const TQPropertyTarget &target, TQExecValue &r_value)
{
    // target.index is passed on as it came, so the same function serves the row for a single array
    // element and the row for the whole effect.
    if (!TQBitmapEffects::getProperty(ctxt, ControlOf(target)->getBitmapEffects(), target.index, kKind, r_value))
        ctxt.status = kTQExecStatusError;
}

// The change is made on a copy, so that a change redraws both the area the
// control covered and the one it covers now.
template <uint32_t kKind>
void SetEffect(TQExecContext &ctxt, const TQPropertyTarget &target, TQExecValue &x_value)
{
    TQControl *t_control = ControlOf(target);
    TQBitmapEffects *t_working = nullptr;
    if (!TQBitmapEffects::assign(t_working, t_control->getBitmapEffects()))
    {
        // setProperty is not reached on this path, so the incoming value has to be freed here.
        TQExecValueFree(x_value);
        ctxt.throwError(kTQExecErrorNoMemoryForList);
        return;
    }
    bool t_changed = false;
    bool t_done = TQBitmapEffects::setProperty(ctxt, t_working, target.index, kKind, x_value, t_changed);
    if (!t_done)
        ctxt.status = kTQExecStatusError;
    // A failed or empty change throws the working copy away; the control keeps its old record and
    // is not redrawn.
    if (!t_done || !t_changed)
    {
        TQBitmapEffects::destroy(t_working);
        return;
    }
    t_control->redrawIfOpenControl();
    // Taken by reference because the pointer in the control is replaced, not just what it points
    // to. The old record is destroyed before the slot is overwritten, and the control then owns
    // t_working, so it must not be destroyed here.
    TQBitmapEffects *&x_record = t_control->bitmapEffectsSlot();
    TQBitmapEffects::destroy(x_record);
    x_record = t_working;
    // Comes after the swap, so the layer attributes are worked out from the new effects before the
    // second redraw uses them.
    t_control->layerResetAttributes();
    t_control->redrawIfOpenControl();
}

// ---- rows ----

constexpr TQPropertyInfo Plain(uint32_t id, uint8_t effective, uint32_t code, const void *type_info,
                               TQPropertyGetPlain getter, TQPropertySetPlain setter, uint8_t has_effective)
{
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.effective = effective;
    t_info.type = code;
    t_info.type_info = type_info;
    // Types 23 and 24 are the ones whose rows carry a type_info, and their getter goes into a
    // different member. A new row with such a type has to come through here, or its getter would
    // sit where it is not looked for.
    if (code == 23 || code == 24)
        t_info.getter.local = getter;
    else
        t_info.getter.plain = getter;
    t_info.setter.plain = setter;
    t_info.has_effective = has_effective;
    return t_info;
}

// Builds a row whose value may be absent: the getter can null its pointer, and the setter receives
// null to clear the property.
constexpr TQPropertyInfo Optional(uint32_t id, uint32_t code, TQPropertyGetOptional getter,
                                  TQPropertySetPlain setter)
{
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.type = code;
    t_info.getter.optional = getter;
    t_info.setter.plain = setter;
    return t_info;
}

template <uint32_t kKind>
constexpr TQPropertyInfo Effect(uint32_t id, uint8_t is_array)
{
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.type = kTQPropertyTypeExecValue;
    t_info.getter.typed = GetEffect<kKind>;
    t_info.setter.typed = SetEffect<kKind>;
    t_info.is_array = is_array;
    return t_info;
}

}  // namespace

const TQCustomPropertyType kTQInterfaceMarginsType = {"Interface.Margins", sizeof(TQControlMargins), ParseMargins,
                                                      FormatMargins, FreeNothing};
// The 4 is the size of the int32_t that the layer mode accessors read and write through their
// untyped pointers; the two must agree.
const TQEnumPropertyType kTQInterfaceLayerModeType = {"Interface.LayerMode", 4, kLayerModeNames};

// The row count must stay equal to kTQControlPropertyCount: an extra row would not compile, while
// a missing one would leave a zeroed entry at the end. The layer mode has two rows told apart by
// the effective flag, and each effect has two told apart by is_array.
const TQPropertyInfo kTQControlPropertyEntries[kTQControlPropertyCount] = {
    Plain(kTQPropertyLeftMargin, 0, 2, nullptr, GetMargin<0>, SetMargin<0>, 0),
    Plain(kTQPropertyRightMargin, 0, 2, nullptr, GetMargin<1>, SetMargin<1>, 0),
    Plain(kTQPropertyTopMargin, 0, 2, nullptr, GetMargin<2>, SetMargin<2>, 0),
    Plain(kTQPropertyBottomMargin, 0, 2, nullptr, GetMargin<3>, SetMargin<3>, 0),
    Plain(kTQPropertyMargins, 0, 24, &kTQInterfaceMarginsType, GetMargins, SetMargins, 0),
    Plain(kTQPropertyTooltip, 0, 11, nullptr, GetTooltip, SetTooltip, 0),
    Plain(kTQPropertyUnicodeTooltip, 0, 12, nullptr, GetUnicodeTooltip, SetUnicodeTooltip, 0),
    Optional(kTQPropertyLayerClipRect, 32, GetLayerClipRect, SetLayerClipRect),
    Plain(kTQPropertyLayerMode, 0, 23, &kTQInterfaceLayerModeType, GetLayerMode, SetLayerMode, 1),
    Plain(kTQPropertyLayerMode, 1, 23, &kTQInterfaceLayerModeType, GetEffectiveLayerMode, nullptr, 1),
    Effect<kTQBitmapEffectDropShadow>(kTQPropertyDropShadow, 1),
    Effect<kTQBitmapEffectDropShadow>(kTQPropertyDropShadow, 0),
    Effect<kTQBitmapEffectInnerShadow>(kTQPropertyInnerShadow, 1),
    Effect<kTQBitmapEffectInnerShadow>(kTQPropertyInnerShadow, 0),
    Effect<kTQBitmapEffectOuterGlow>(kTQPropertyOuterGlow, 1),
    Effect<kTQBitmapEffectOuterGlow>(kTQPropertyOuterGlow, 0),
    Effect<kTQBitmapEffectInnerGlow>(kTQPropertyInnerGlow, 1),
    Effect<kTQBitmapEffectInnerGlow>(kTQPropertyInnerGlow, 0),
    Effect<kTQBitmapEffectColorOverlay>(kTQPropertyColorOverlay, 1),
    Effect<kTQBitmapEffectColorOverlay>(kTQPropertyColorOverlay, 0),
};

const TQPropertyTable kTQControlPropertyTable = {&kTQObjectPropertyTable, kTQControlPropertyCount,
                                                 kTQControlPropertyEntries};

const TQPropertyTable *TQControl::getPropertyTable() const
{
    return &kTQControlPropertyTable;
}

// The layer mode is worked out again after these change.
void TQControl::setInkProperty(TQExecContext &ctxt, const int32_t &ink)
{
    // The object-wide setter runs first, so that layerResetAttributes sees the new ink; in the
    // other order it would work from the old one. The four setters below keep this order for the
    // same reason.
    TQObject::setInkProperty(ctxt, ink);
    layerResetAttributes();
}

void TQControl::setShowBorderProperty(TQExecContext &ctxt, const bool &on)
{
    TQObject::setShowBorderProperty(ctxt, on);
    layerResetAttributes();
}

void TQControl::setShowFocusBorderProperty(TQExecContext &ctxt, const bool &on)
{
    TQObject::setShowFocusBorderProperty(ctxt, on);
    layerResetAttributes();
}

void TQControl::setOpaqueProperty(TQExecContext &ctxt, const bool &on)
{
    TQObject::setOpaqueProperty(ctxt, on);
    layerResetAttributes();
}

void TQControl::setShadowProperty(TQExecContext &ctxt, const TQShadowValue &shadow)
{
    // Neither this setter nor its neighbours look at the context's status, so the layer attributes
    // are worked out again even when the base setter reports an error.
    TQObject::setShadowProperty(ctxt, shadow);
    layerResetAttributes();
}

// ---- scrolling helpers of fields and groups ----

namespace
{

bool SetScroll(TQExecContext &ctxt, TQControl *control, bool vertical, int32_t old_offset, int32_t new_offset)
{
    if (control->getOpenCount() == 0)
        return true;
    // The scroll calls take a distance, not a position: going from 40 to 100 passes 60, and going
    // back passes -60.
    int32_t t_delta = new_offset - old_offset;
    bool t_done = vertical ? control->scrollVertically(t_delta, true) : control->scrollHorizontally(t_delta, true);
    if (!t_done)
        ctxt.status = kTQExecStatusError;
    // Done after a failed scroll as well, so the scrollbars are brought up to date whatever the
    // outcome.
    control->updateScrollbars();
    return t_done;
}

bool SetScrollbar(TQExecContext &ctxt, TQControl *control, bool vertical, TQControl *&x_scrollbar, uint16_t &x_width)
{
    uint32_t t_flag = vertical ? kTQControlFlagVScrollbar : kTQControlFlagHScrollbar;
    bool t_open = control->getOpenCount() != 0;
    // The flag must already hold its new value when this is called, as it alone decides between
    // creating and deleting. A scrollbar that is already there is kept as it is, so repeating a
    // call makes no second one.
    if ((control->getFlags() & t_flag) != 0)
    {
        if (x_scrollbar == nullptr)
        {
            TQControl *t_copy = g_template_scrollbar != nullptr
                                    ? g_template_scrollbar->clone(false, kTQCreationPlaceAsIs, false)
                                    : new (std::nothrow) TQScrollbar;
            // Covers both a failed clone and a failed allocation. The place stays null, and the
            // layer attributes are not touched.
            if (t_copy == nullptr)
            {
                ctxt.status = kTQExecStatusError;
                return false;
            }
            TQScrollbar *t_scrollbar = static_cast<TQScrollbar *>(t_copy);
            t_scrollbar->setOwner(control);
            t_scrollbar->setEmbedded(true);
            t_scrollbar->setEmbeddingOwner(control);
            t_scrollbar->setFlag(false, kTQObjectFlagTraversalOn);
            // These bits are copied once, at creation; a later change to the control's own flags
            // does not pass through here.
            t_scrollbar->setFlag((control->getFlags() & kTQObjectFlagThreeD) != 0, kTQObjectFlagThreeD);
            t_scrollbar->setFlag((control->getFlags() & kTQObjectFlagDisabled) != 0, kTQObjectFlagDisabled);
            // The place is filled before the scroll and layout calls below, which work through the
            // control and take no scrollbar of their own.
            x_scrollbar = t_scrollbar;
            if (t_open)
            {
                // The offset is kept inside the limits the scrollbar leaves.
                (void)(vertical ? control->scrollVertically(0, true) : control->scrollHorizontally(0, true));
                t_scrollbar->open();
                TQRectangle t_rect = t_scrollbar->getRect();
                if (vertical)
                    x_width = t_rect.width;
                else
                {
                    // For a horizontal scrollbar the thickness is its height, so that is what goes
                    // into x_width. With the control closed, this block is skipped and x_width
                    // keeps its value.
                    x_width = t_rect.height;
                    // Lying down until the layout places it.
                    t_rect.width = uint16_t(t_rect.height + 1);
                    // A height of 16 gives a rectangle 17 wide and 16 high, just enough to be
                    // wider than tall.
                    t_scrollbar->setRect(t_rect);
                }
                control->layoutScrollbars();
            }
            t_scrollbar->setState(true, kTQScrollbarStateRefusesMessages);
        }
    }
    else if (x_scrollbar != nullptr)
    {
        TQControl *t_scrollbar = x_scrollbar;
        // The place is emptied before the scrollbar is closed and deleted, so code reached from
        // those steps does not find a dying scrollbar through it.
        x_scrollbar = nullptr;
        static_cast<TQScrollbar *>(t_scrollbar)->setEmbeddingOwner(nullptr);
        // An open scrollbar has to be closed before the delete; one whose control was never opened
        // goes straight to it.
        if (t_scrollbar->getOpenCount() != 0)
            t_scrollbar->close();
        delete t_scrollbar;
        if (t_open)
            control->layoutScrollbars();
    }
    // Reached on each successful path, including the one where the scrollbar already matched the
    // flag.
    control->layerResetAttributes();
    return true;
}

}  // namespace

bool TQControlSetHScroll(TQExecContext &ctxt, TQControl *control, int32_t old_offset, int32_t new_offset)
{
    return SetScroll(ctxt, control, false, old_offset, new_offset);
}

bool TQControlSetVScroll(TQExecContext &ctxt, TQControl *control, int32_t old_offset, int32_t new_offset)
{
    return SetScroll(ctxt, control, true, old_offset, new_offset);
}

bool TQControlSetHScrollbar(TQExecContext &ctxt, TQControl *control, TQControl *&x_scrollbar, uint16_t &x_width)
{
    return SetScrollbar(ctxt, control, false, x_scrollbar, x_width);
}

bool TQControlSetVScrollbar(TQExecContext &ctxt, TQControl *control, TQControl *&x_scrollbar, uint16_t &x_width)
{
    return SetScrollbar(ctxt, control, true, x_scrollbar, x_width);
}

void TQControlSetScrollbarWidth(TQControl *control, uint16_t &x_width, uint16_t width)
{
    // Stored before the layout, which is given no width and can see the new one just when x_width
    // refers to the control's own field. Unlike SetScrollbar, this lays out a closed control too.
    x_width = width;
    control->layoutScrollbars();
}
