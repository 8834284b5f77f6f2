// Global properties of the interface: locks, timing, cursors, windows and
// screens, colours, icons, beeps and the tool.

#include "engine/exec/global-property-accessors.h"

#include "engine/exec/global-settings.h"
#include "engine/exec/interface-functions.h"
#include "engine/objects/button/button.h"
#include "engine/objects/card/card-data.h"
#include "engine/objects/control/control.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/image-cursors.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/pattern.h"
#include "engine/render/redraw.h"
#include "engine/render/theme.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <initializer_list>

namespace
{

// Cursors: 0-28 are the engine's own, 6 the busy one of eight turns.
constexpr uint32_t kCursorBusy = 6;
constexpr uint32_t kCursorBusyFirst = 16;
constexpr uint32_t kCursorLastStandard = 28;
constexpr uint32_t kCursorImageFallback = 29;
constexpr uint32_t kCursorArrow = 1;

// The engine keeps some timings wider than the property shows them.
uint16_t Clamped(uint32_t value)
{
    return value > 65535 ? 65535 : uint16_t(value);
}

TQStringRef Retained(TQStringRef string)
{
    return static_cast<TQStringRef>(TQValueRetain(string != nullptr ? string : kTQEmptyString));
}

void Replace(TQStringRef &x_slot, TQStringRef value)
{
    TQStringRef t_old = x_slot;
    x_slot = Retained(value);
    if (t_old != nullptr)
        TQValueRelease(t_old);
}

TQObject *DefaultStack()
{
    return g_default_stack != nullptr ? g_default_stack->get() : nullptr;
}

void RedrawAll()
{
    TQRedrawResetAllStackLayers();
}

void SetResult(const char *text)
{
    TQStringRef t_text;
    if (TQresult != nullptr && TQStringCreateWithCString(text, t_text))
    {
        (void)TQresult->setValue(t_text);
        TQValueRelease(t_text);
    }
}

// The stack that chooses its cursor after a cursor change.
void ResetCursor(TQObject *stack)
{
    const TQScriptStateSeam &t_seam = TQScriptStateGetSeam();
    TQStack *t_stack = stack != nullptr ? static_cast<TQStack *>(stack) : t_seam.default_stack();
    if (t_stack != nullptr)
        t_seam.reset_cursor(t_stack, false);
}

// The image of a cursor id above the standard ones, searched from the
// running object; null when there is none.
TQImage *FindCursorImage(TQExecContext &ctxt, uint32_t id)
{
    TQObject *t_running = ctxt.object != nullptr ? ctxt.object->get() : nullptr;
    TQObject *t_image = t_running != nullptr ? t_running->findImageById(id) : nullptr;
    return t_image != nullptr && t_image->getType() == kTQObjectTypeImage ? static_cast<TQImage *>(t_image) : nullptr;
}

void GetNamedColor(const TQColor &color, TQStringRef name, TQNamedColor &r_value)
{
    TQNamedColorMake(color, name, r_value);
}

}  // namespace

// ---- locks and state ----

void TQInterfaceGetLockScreen(TQExecContext &, bool &r_value)
{
    r_value = TQRedrawIsScreenLocked();
}

void TQInterfaceSetLockScreen(TQExecContext &, bool p_value)
{
    if (p_value)
        TQRedrawLockScreen();
    else
    {
        TQRedrawUnlockScreenWithEffect();
        (void)TQStackPlayPendingEffects();
    }
}

void TQInterfaceGetLockMessages(TQExecContext &, bool &r_value)
{
    r_value = g_lockmessages;
}

void TQInterfaceSetLockMessages(TQExecContext &, bool p_value)
{
    g_lockmessages = p_value;
}

void TQInterfaceGetLockMenus(TQExecContext &, bool &r_value)
{
    r_value = g_lockmenus;
}

void TQInterfaceSetLockMenus(TQExecContext &, bool p_value)
{
    g_lockmenus = p_value;
    if (g_ui_driver != nullptr)
        g_ui_driver->updateMenuBar();
}

void TQInterfaceGetLockMoves(TQExecContext &, bool &r_value)
{
    r_value = g_ui_driver != nullptr ? g_ui_driver->getLockMoves() : g_moves_locked;
}

void TQInterfaceSetLockMoves(TQExecContext &, bool p_value)
{
    g_moves_locked = p_value;
    if (g_ui_driver != nullptr)
        g_ui_driver->setLockMoves(p_value);
}

void TQInterfaceGetLockRecent(TQExecContext &, bool &r_value)
{
    r_value = g_lockrecent;
}

void TQInterfaceSetLockRecent(TQExecContext &, bool p_value)
{
    g_lockrecent = p_value;
}

void TQInterfaceGetLockCursor(TQExecContext &, bool &r_value)
{
    r_value = g_lockcursor;
}

void TQInterfaceSetLockCursor(TQExecContext &ctxt, bool p_value)
{
    g_lockcursor = p_value;
    if (!p_value)
    {
        TQObject *t_me = ctxt.object != nullptr ? ctxt.object->get() : nullptr;
        ResetCursor(t_me != nullptr ? t_me->getStackObject() : nullptr);
    }
}

void TQInterfaceGetLockErrorDialogs(TQExecContext &, bool &r_value)
{
    r_value = g_lockerrordialogs;
}

void TQInterfaceSetLockErrorDialogs(TQExecContext &ctxt, bool p_value)
{
    g_lockerrordialogs = p_value;
    if (g_lockerrordialogs_object != nullptr)
        g_lockerrordialogs_object->release();
    g_lockerrordialogs_object = ctxt.object != nullptr && ctxt.object->isValid() ? ctxt.object->retain() : nullptr;
}

void TQInterfaceGetEditBackground(TQExecContext &ctxt, bool &r_value)
{
    r_value = false;
    TQObject *t_stack = DefaultStack();
    if (t_stack != nullptr)
        (void)t_stack->getBoolProperty(ctxt, 0, kTQPropertyEditBackground, false, r_value);
}

void TQInterfaceSetEditBackground(TQExecContext &ctxt, bool p_value)
{
    TQObject *t_stack = DefaultStack();
    if (t_stack != nullptr)
        (void)t_stack->setBoolProperty(ctxt, 0, kTQPropertyEditBackground, false, p_value);
}

void TQInterfaceGetDefaultStack(TQExecContext &, TQStringRef &r_value)
{
    TQObject *t_stack = DefaultStack();
    r_value = Retained(t_stack != nullptr ? TQNameGetString(t_stack->getName()) : kTQEmptyString);
}

void TQInterfaceSetDefaultStack(TQExecContext &ctxt, TQStringRef p_value)
{
    TQObject *t_default = DefaultStack();
    TQStack *t_found = nullptr;
    if (t_default != nullptr && t_default->getType() == kTQObjectTypeStack)
        t_found = static_cast<TQStack *>(t_default)->findStackByName(p_value);
    else if (g_dispatch != nullptr)
        t_found = g_dispatch->findStackByName(p_value);
    if (t_found == nullptr)
    {
        ctxt.throwError(kTQExecErrorNoStackNamed);
        return;
    }
    for (TQObjectHandle **t_slot : {&g_default_stack, &g_chosen_default_stack})
    {
        TQObjectHandle *t_old = *t_slot;
        *t_slot = t_found->getHandle()->retain();
        if (t_old != nullptr)
            t_old->release();
    }
}

void TQInterfaceGetDefaultMenuBar(TQExecContext &ctxt, TQNameRef &r_value)
{
    TQObject *t_group = g_defaultmenubar != nullptr ? g_defaultmenubar->get() : nullptr;
    TQStringRef t_long_name = nullptr;
    if (t_group != nullptr && t_group->getNameProperty(kTQPropertyLongName, false, t_long_name))
    {
        if (!TQNameCreateAndRelease(t_long_name, r_value))
            ctxt.status = kTQExecStatusError;
        return;
    }
    r_value = static_cast<TQNameRef>(TQValueRetain(kTQEmptyName));
}

void TQInterfaceSetDefaultMenuBar(TQExecContext &ctxt, TQNameRef p_value)
{
    TQObject *t_group = nullptr;
    if (!TQNameIsEmpty(p_value))
    {
        TQStringRef t_text = TQNameGetString(p_value);
        TQObject *t_stack = DefaultStack();
        if (t_stack != nullptr && t_stack->getType() == kTQObjectTypeStack)
            t_group = static_cast<TQStack *>(t_stack)->findObjectByName(kTQObjectTypeGroup, t_text);
        TQObjectPart t_resolved;
        if (t_group == nullptr && TQInterfaceResolveObjectString(ctxt, t_text, t_resolved) &&
            t_resolved.object->getType() == kTQObjectTypeGroup)
            t_group = t_resolved.object;
        if (t_group == nullptr)
        {
            ctxt.throwError(kTQExecErrorNoSuchMenuBar);
            return;
        }
    }
    TQObjectHandle *t_old = g_defaultmenubar;
    g_defaultmenubar = t_group != nullptr ? t_group->getHandle()->retain() : nullptr;
    if (t_old != nullptr)
        t_old->release();
    if (g_ui_driver != nullptr)
        g_ui_driver->updateMenuBar();
}

void TQInterfaceGetStackFileType(TQExecContext &, TQStringRef &r_value)
{
    r_value = Retained(g_stackfiletype);
}

void TQInterfaceSetStackFileType(TQExecContext &, TQStringRef p_value)
{
    Replace(g_stackfiletype, p_value);
}

void TQInterfaceGetStackFileVersion(TQExecContext &, uint32_t &r_value)
{
    r_value = g_stackfileversion;
}

void TQInterfaceSetStackFileVersion(TQExecContext &, const uint32_t &p_value)
{
    g_stackfileversion = p_value;
}

void TQInterfaceGetDialogData(TQExecContext &ctxt, TQValueRef &r_value)
{
    if (g_dialogdata_variable == nullptr || !g_dialogdata_variable->copyValue(r_value))
    {
        r_value = nullptr;
        ctxt.status = kTQExecStatusError;
    }
}

void TQInterfaceSetDialogData(TQExecContext &ctxt, TQValueRef p_value)
{
    if (g_dialogdata_variable == nullptr || !g_dialogdata_variable->setValue(p_value))
        ctxt.status = kTQExecStatusError;
}

void TQInterfaceGetRecentCards(TQExecContext &ctxt, TQStringRef &r_value)
{
    if (!g_recent_cards.list(ctxt, nullptr, kTQPropertyLongId, r_value))
    {
        r_value = nullptr;
        ctxt.status = kTQExecStatusError;
    }
}

void TQInterfaceGetRecentNames(TQExecContext &ctxt, TQStringRef &r_value)
{
    if (!g_recent_cards.list(ctxt, nullptr, kTQPropertyShortName, r_value))
    {
        r_value = nullptr;
        ctxt.status = kTQExecStatusError;
    }
}

void TQInterfaceGetProcessType(TQExecContext &, int32_t &r_value)
{
    // No desktop services: foreground, and the result says why.
    SetResult("not supported");
    r_value = 1;
}

void TQInterfaceSetProcessType(TQExecContext &, int32_t)
{
    SetResult("not supported");
}

// ---- timing and input ----

void TQInterfaceGetIdleRate(TQExecContext &, uint16_t &r_value)
{
    r_value = Clamped(g_idlerate);
}

void TQInterfaceSetIdleRate(TQExecContext &, uint16_t p_value)
{
    g_idlerate = p_value != 0 ? p_value : 1;
}

void TQInterfaceGetIdleTicks(TQExecContext &, uint16_t &r_value)
{
    r_value = Clamped(uint32_t(uint64_t(g_idlerate) * 60 / 1000));
}

void TQInterfaceSetIdleTicks(TQExecContext &, uint16_t p_value)
{
    uint32_t t_rate = uint32_t(p_value) * 1000 / 60;
    g_idlerate = t_rate != 0 ? t_rate : 1;
}

void TQInterfaceGetBlinkRate(TQExecContext &, uint16_t &r_value)
{
    r_value = Clamped(g_blinkrate);
}

void TQInterfaceSetBlinkRate(TQExecContext &, uint16_t p_value)
{
    g_blinkrate = p_value != 0 ? p_value : 1;
}

void TQInterfaceGetRepeatRate(TQExecContext &, uint16_t &r_value)
{
    r_value = Clamped(g_repeatrate);
}

void TQInterfaceSetRepeatRate(TQExecContext &, uint16_t p_value)
{
    g_repeatrate = p_value != 0 ? p_value : 1;
}

void TQInterfaceGetRepeatDelay(TQExecContext &, uint16_t &r_value)
{
    r_value = Clamped(g_repeatdelay);
}

void TQInterfaceSetRepeatDelay(TQExecContext &, uint16_t p_value)
{
    g_repeatdelay = p_value;
}

void TQInterfaceGetTypingRate(TQExecContext &, uint16_t &r_value)
{
    r_value = Clamped(g_typingrate);
}

void TQInterfaceSetTypingRate(TQExecContext &, uint16_t p_value)
{
    g_typingrate = p_value;
}

void TQInterfaceGetSyncRate(TQExecContext &, uint16_t &r_value)
{
    r_value = Clamped(g_syncrate);
}

void TQInterfaceSetSyncRate(TQExecContext &, uint16_t p_value)
{
    g_syncrate = p_value != 0 ? p_value : 1;
}

void TQInterfaceGetEffectRate(TQExecContext &, uint16_t &r_value)
{
    r_value = Clamped(g_effectrate);
}

void TQInterfaceSetEffectRate(TQExecContext &, uint16_t p_value)
{
    g_effectrate = p_value;
}

void TQInterfaceGetDoubleClickInterval(TQExecContext &, uint16_t &r_value)
{
    r_value = Clamped(g_doubleclickinterval);
}

void TQInterfaceSetDoubleClickInterval(TQExecContext &, uint16_t p_value)
{
    g_doubleclickinterval = p_value;
}

void TQInterfaceGetDoubleClickDelta(TQExecContext &, uint16_t &r_value)
{
    r_value = g_doubleclickdelta;
}

void TQInterfaceSetDoubleClickDelta(TQExecContext &, uint16_t p_value)
{
    g_doubleclickdelta = p_value;
}

void TQInterfaceGetTooltipDelay(TQExecContext &, uint16_t &r_value)
{
    r_value = Clamped(g_tooltipdelay);
}

void TQInterfaceSetTooltipDelay(TQExecContext &, uint16_t p_value)
{
    g_tooltipdelay = p_value;
}

void TQInterfaceGetDragDelta(TQExecContext &, uint16_t &r_value)
{
    r_value = g_dragdelta;
}

void TQInterfaceSetDragDelta(TQExecContext &, uint16_t p_value)
{
    g_dragdelta = p_value;
}

void TQInterfaceGetDragSpeed(TQExecContext &, uint16_t &r_value)
{
    r_value = g_dragspeed;
}

void TQInterfaceSetDragSpeed(TQExecContext &, uint16_t p_value)
{
    g_dragspeed = p_value;
}

void TQInterfaceGetMoveSpeed(TQExecContext &, uint16_t &r_value)
{
    r_value = Clamped(g_movespeed);
}

void TQInterfaceSetMoveSpeed(TQExecContext &, uint16_t p_value)
{
    g_movespeed = p_value;
}

void TQInterfaceGetExtendKey(TQExecContext &, uint16_t &r_value)
{
    r_value = g_extendkey;
}

void TQInterfaceSetExtendKey(TQExecContext &, uint16_t p_value)
{
    g_extendkey = p_value;
}

// ---- cursors ----

void TQInterfaceGetCursor(TQExecContext &, uint32_t *&x_value)
{
    *x_value = g_cursor;
}

void TQInterfaceSetCursor(TQExecContext &ctxt, const uint32_t *p_value)
{
    uint32_t t_id = p_value != nullptr ? *p_value : 0;
    if (t_id == kCursorBusy)
    {
        t_id = kCursorBusyFirst + g_busy_cursor_index;
        g_busy_cursor_index = uint8_t((g_busy_cursor_index + 1) % 8);
    }
    TQImage *t_image = t_id > kCursorLastStandard ? FindCursorImage(ctxt, t_id) : nullptr;
    if (t_id > kCursorLastStandard && t_image == nullptr && t_id != kCursorImageFallback)
    {
        ctxt.throwError(kTQExecErrorNoSuchCursorImage);
        return;
    }
    // Without its image, id 29 stands for the standard arrow; the id set
    // reads back.
    (void)kCursorArrow;
    if (t_image != nullptr)
        t_image->setAsCursor(false);
    TQObjectHandleAssign(g_script_cursor, t_image);
    g_cursor = t_id;
    ResetCursor(nullptr);
}

void TQInterfaceGetDefaultCursor(TQExecContext &, uint32_t &r_value)
{
    r_value = g_defaultcursor;
}

void TQInterfaceSetDefaultCursor(TQExecContext &ctxt, uint32_t p_value)
{
    TQImage *t_image = p_value > kCursorLastStandard ? FindCursorImage(ctxt, p_value) : nullptr;
    if (t_image != nullptr)
        t_image->setAsCursor(true);
    else
        TQImageCursorsClearDefault();
    if (p_value > kCursorImageFallback && t_image == nullptr)
        ctxt.throwError(kTQExecErrorNoSuchCursorImage);
    g_defaultcursor = p_value;
    ResetCursor(nullptr);
}

// ---- windows, screens and appearance ----

void TQInterfaceGetLookAndFeel(TQExecContext &, int32_t &r_value)
{
    r_value = g_lookandfeel;
}

void TQInterfaceGetSystemAppearance(TQExecContext &, int32_t &r_value)
{
    r_value = g_ui_driver != nullptr ? int32_t(g_ui_driver->getSystemAppearance()) : 0;
}

void TQInterfaceSetLookAndFeel(TQExecContext &, int32_t p_value)
{
    if (p_value == 1)
    {
        // A native theme stays; otherwise a new one must load, or the
        // previous theme and look stay.
        uint16_t t_family;
        if (TQThemeCurrentIsNative() || !TQThemeLoadCurrent(t_family))
            return;
        g_lookandfeel = t_family;
        TQButtonsAppearanceChanged();
        RedrawAll();
        return;
    }
    if (int32_t(g_lookandfeel) == p_value && TQThemeGetCurrent() == nullptr)
        return;
    TQThemeDropCurrent();
    g_lookandfeel = uint16_t(p_value);
    if (p_value == 4)
        TQObject::refreshSystemColors();
    TQButtonsAppearanceChanged();
    RedrawAll();
}

void TQInterfaceGetScreenMouseLoc(TQExecContext &, TQPoint &r_value)
{
    r_value = TQPoint{0, 0};
    if (g_ui_driver != nullptr)
        g_ui_driver->queryMouse(r_value.x, r_value.y);
}

void TQInterfaceSetScreenMouseLoc(TQExecContext &, const TQPoint &p_value)
{
    if (g_ui_driver != nullptr)
        g_ui_driver->setMouse(p_value.x, p_value.y);
}

void TQInterfaceGetBackdrop(TQExecContext &, TQBackdropValue &r_value)
{
    r_value = g_backdrop;
    if (r_value.kind == kTQBackdropColor && r_value.name != nullptr)
        TQValueRetain(r_value.name);
}

namespace
{

// The pattern's image as the driver tiles it; false when it cannot be had.
bool ShowBackdropPattern(TQPattern *pattern)
{
    TQGImageRef t_image = nullptr;
    TQGAffineTransform t_transform;
    if (!TQPatternLock(pattern, TQGAffineTransformMakeIdentity(), t_image, t_transform))
        return false;
    TQGRaster t_raster;
    TQImageBitmap *t_bitmap = nullptr;
    bool t_ok = TQGImageGetRaster(t_image, t_raster) &&
                TQImageBitmapCreateWithPixels(t_raster.pixels, t_raster.stride, t_raster.width, t_raster.height,
                                              t_bitmap);
    TQPatternUnlock(pattern, t_image);
    if (!t_ok)
        return false;
    g_ui_driver->configureBackdrop(TQColor{0, 0, 0}, t_bitmap, false);
    TQImageBitmapDestroy(t_bitmap);
    return true;
}

}  // namespace

void TQInterfaceSetBackdrop(TQExecContext &ctxt, const TQBackdropValue &p_value)
{
    const TQBackdropValue &t_old = g_backdrop;
    if (t_old.kind == p_value.kind)
    {
        if (p_value.kind == kTQBackdropNone)
            return;
        if (p_value.kind == kTQBackdropPattern && t_old.pattern == p_value.pattern)
            return;
        if (p_value.kind == kTQBackdropColor)
        {
            TQNamedColor t_left, t_right;
            TQNamedColorMake(t_old.color, t_old.name, t_left);
            TQNamedColorMake(p_value.color, p_value.name, t_right);
            bool t_same = TQNamedColorIsEqual(t_left, t_right);
            TQNamedColorFree(t_left);
            TQNamedColorFree(t_right);
            if (t_same)
                return;
        }
    }
    TQBackdropFree(g_backdrop);
    TQObject::releasePattern(g_backdrop_pattern);
    g_backdrop = p_value;
    if (g_backdrop.kind == kTQBackdropColor && g_backdrop.name != nullptr)
        TQValueRetain(g_backdrop.name);
    if (g_ui_driver == nullptr)
        return;
    switch (g_backdrop.kind)
    {
    case kTQBackdropColor:
        g_ui_driver->configureBackdrop(g_backdrop.color, nullptr, false);
        g_ui_driver->enableBackdrop(false);
        break;
    case kTQBackdropPattern:
        // An id that names no image shows the default colour.
        g_backdrop_pattern =
            TQObject::acquirePattern(g_backdrop.pattern, ctxt.object != nullptr ? ctxt.object->get() : nullptr);
        if (g_backdrop_pattern == nullptr || !ShowBackdropPattern(g_backdrop_pattern))
            g_ui_driver->configureBackdrop(TQColor{0, 0, 0}, nullptr, false);
        g_ui_driver->enableBackdrop(false);
        break;
    default:
        g_ui_driver->disableBackdrop(false);
        g_ui_driver->configureBackdrop(TQColor{0, 0, 0}, nullptr, false);
        break;
    }
}

#define TQ_INTERFACE_BOOLEAN(Property, global)                                                                      \
    void TQInterfaceGet##Property(TQExecContext &, bool &r_value)                                                    \
    {                                                                                                                \
        r_value = global;                                                                                            \
    }                                                                                                                \
    void TQInterfaceSet##Property(TQExecContext &, bool p_value)                                                     \
    {                                                                                                                \
        global = p_value;                                                                                            \
    }

TQ_INTERFACE_BOOLEAN(HideBackdrop, g_hidebackdrop)
TQ_INTERFACE_BOOLEAN(RaiseMenus, g_raisemenus)
TQ_INTERFACE_BOOLEAN(ActivatePalettes, g_activatepalettes)
TQ_INTERFACE_BOOLEAN(HidePalettes, g_hidepalettes)
TQ_INTERFACE_BOOLEAN(PointerFocus, g_pointerfocus)
TQ_INTERFACE_BOOLEAN(NavigationArrows, g_navigationarrows)
TQ_INTERFACE_BOOLEAN(EmacsKeyBindings, g_emacskeybindings)
TQ_INTERFACE_BOOLEAN(AllowInlineInput, g_allowinlineinput)
TQ_INTERFACE_BOOLEAN(DontUseNS, g_dontusens)
TQ_INTERFACE_BOOLEAN(BufferHiddenImages, g_bufferhiddenimages)
TQ_INTERFACE_BOOLEAN(ScreenSharedMemory, g_screensharedmemory)
TQ_INTERFACE_BOOLEAN(SystemFileSelector, g_systemfileselector)
TQ_INTERFACE_BOOLEAN(SystemColorSelector, g_systemcolorselector)
TQ_INTERFACE_BOOLEAN(SystemPrintSelector, g_systemprintselector)
TQ_INTERFACE_BOOLEAN(SelectGroupedControls, g_selectgroupedcontrols)
TQ_INTERFACE_BOOLEAN(RelayerGroupedControls, g_relayergroupedcontrols)

#undef TQ_INTERFACE_BOOLEAN

void TQInterfaceGetRaiseWindows(TQExecContext &, bool &r_value)
{
    r_value = g_raisewindows;
}

void TQInterfaceSetRaiseWindows(TQExecContext &, bool p_value)
{
    g_raisewindows = p_value;
    if (g_ui_driver != nullptr)
        g_ui_driver->updateRaiseWindows();
}

void TQInterfaceGetRaisePalettes(TQExecContext &, bool &r_value)
{
    r_value = g_raisepalettes;
}

void TQInterfaceSetRaisePalettes(TQExecContext &, bool p_value)
{
    g_raisepalettes = p_value;
    (void)g_open_stacks.raisePalettes(nullptr);
}

void TQInterfaceGetScreenGamma(TQExecContext &, double &r_value)
{
    r_value = g_screengamma;
}

void TQInterfaceSetScreenGamma(TQExecContext &, double p_value)
{
    g_screengamma = p_value;
}

void TQInterfaceGetWindowBoundingRect(TQExecContext &, TQRectangle &r_value)
{
    r_value = g_windowboundingrect;
}

void TQInterfaceSetWindowBoundingRect(TQExecContext &, const TQRectangle &p_value)
{
    g_windowboundingrect = p_value;
}

void TQInterfaceGetProportionalThumbs(TQExecContext &, bool &r_value)
{
    r_value = g_proportionalthumbs;
}

void TQInterfaceSetProportionalThumbs(TQExecContext &, bool p_value)
{
    // No theme is loaded, so no theme's id can refuse it.
    g_proportionalthumbs = p_value;
    RedrawAll();
}

void TQInterfaceGetShowInvisibles(TQExecContext &, bool &r_value)
{
    r_value = g_show_invisibles;
}

void TQInterfaceSetShowInvisibles(TQExecContext &, bool p_value)
{
    g_show_invisibles = p_value;
    RedrawAll();
}

void TQInterfaceGetUnderlineLinks(TQExecContext &, bool &r_value)
{
    r_value = g_underlinelinks;
}

void TQInterfaceSetUnderlineLinks(TQExecContext &, bool p_value)
{
    g_underlinelinks = p_value;
    RedrawAll();
}

void TQInterfaceGetLinkColor(TQExecContext &, TQNamedColor &r_value)
{
    GetNamedColor(g_linkcolor, g_linkcolorname, r_value);
}

void TQInterfaceSetLinkColor(TQExecContext &, const TQNamedColor &p_value)
{
    TQNamedColorSplit(g_linkcolor, g_linkcolorname, p_value);
    RedrawAll();
}

void TQInterfaceGetLinkHiliteColor(TQExecContext &, TQNamedColor &r_value)
{
    GetNamedColor(g_linkhilitecolor, g_linkhilitecolorname, r_value);
}

void TQInterfaceSetLinkHiliteColor(TQExecContext &, const TQNamedColor &p_value)
{
    TQNamedColorSplit(g_linkhilitecolor, g_linkhilitecolorname, p_value);
    RedrawAll();
}

void TQInterfaceGetLinkVisitedColor(TQExecContext &, TQNamedColor &r_value)
{
    GetNamedColor(g_linkvisitedcolor, g_linkvisitedcolorname, r_value);
}

void TQInterfaceSetLinkVisitedColor(TQExecContext &, const TQNamedColor &p_value)
{
    TQNamedColorSplit(g_linkvisitedcolor, g_linkvisitedcolorname, p_value);
    RedrawAll();
}

void TQInterfaceGetAccentColor(TQExecContext &, TQNamedColor &r_value)
{
    GetNamedColor(g_accentcolor, g_accentcolorname, r_value);
}

void TQInterfaceSetAccentColor(TQExecContext &, const TQNamedColor &p_value)
{
    TQNamedColorSplit(g_accentcolor, g_accentcolorname, p_value);
}

void TQInterfaceGetHiliteColor(TQExecContext &, TQNamedColor &r_value)
{
    GetNamedColor(g_hilitecolor, g_hilitecolorname, r_value);
}

void TQInterfaceSetHiliteColor(TQExecContext &, const TQNamedColor &p_value)
{
    TQNamedColorSplit(g_hilitecolor, g_hilitecolorname, p_value);
}

void TQInterfaceGetSelectionHandleColor(TQExecContext &, TQNamedColor &r_value)
{
    GetNamedColor(g_selectionhandlecolor, g_selectionhandlecolorname, r_value);
}

void TQInterfaceSetSelectionHandleColor(TQExecContext &, const TQNamedColor &p_value)
{
    TQNamedColorSplit(g_selectionhandlecolor, g_selectionhandlecolorname, p_value);
    TQScriptStateGetSeam().redraw_selection();
}

void TQInterfaceGetSelectionMode(TQExecContext &, int32_t &r_value)
{
    r_value = int32_t(g_selectionmode);
}

void TQInterfaceSetSelectionMode(TQExecContext &, int32_t p_value)
{
    g_selectionmode = p_value != 0 ? 1 : 0;
}

void TQInterfaceGetJPEGQuality(TQExecContext &, uint16_t &r_value)
{
    r_value = g_jpegquality;
}

void TQInterfaceSetJPEGQuality(TQExecContext &, uint16_t p_value)
{
    g_jpegquality = p_value > 100 ? 100 : p_value;
}

void TQInterfaceGetIcon(TQExecContext &, uint32_t &r_value)
{
    r_value = g_icon;
}

void TQInterfaceSetIcon(TQExecContext &, uint32_t p_value)
{
    g_icon = p_value;
    if (g_ui_driver != nullptr)
        g_ui_driver->setIcon(p_value);
}

void TQInterfaceGetIconMenu(TQExecContext &, TQStringRef &r_value)
{
    r_value = Retained(g_iconmenu);
}

void TQInterfaceSetIconMenu(TQExecContext &, TQStringRef p_value)
{
    if (g_iconmenu == nullptr || !TQStringIsEqualTo(g_iconmenu, p_value, kTQStringCompareExact))
        Replace(g_iconmenu, p_value);
    if (g_ui_driver != nullptr)
        g_ui_driver->setIconMenu(g_iconmenu);
}

namespace
{

void ConfigureStatusIcon()
{
    if (g_ui_driver != nullptr)
        g_ui_driver->configureStatusIcon(g_statusicon, g_statusiconmenu, g_statusicontooltip);
}

}  // namespace

void TQInterfaceGetStatusIcon(TQExecContext &, uint32_t &r_value)
{
    r_value = g_statusicon;
}

void TQInterfaceSetStatusIcon(TQExecContext &, uint32_t p_value)
{
    if (p_value == g_statusicon)
        return;
    g_statusicon = p_value;
    ConfigureStatusIcon();
}

void TQInterfaceGetStatusIconMenu(TQExecContext &, TQStringRef &r_value)
{
    r_value = Retained(g_statusiconmenu);
}

void TQInterfaceSetStatusIconMenu(TQExecContext &, TQStringRef p_value)
{
    if (g_statusiconmenu == nullptr || !TQStringIsEqualTo(g_statusiconmenu, p_value, kTQStringCompareExact))
        Replace(g_statusiconmenu, p_value);
    ConfigureStatusIcon();
}

void TQInterfaceGetStatusIconTooltip(TQExecContext &, TQStringRef &r_value)
{
    r_value = Retained(g_statusicontooltip);
}

void TQInterfaceSetStatusIconTooltip(TQExecContext &, TQStringRef p_value)
{
    if (g_statusicontooltip == nullptr ||
        !TQStringIsEqualTo(g_statusicontooltip, p_value, kTQStringCompareExact))
        Replace(g_statusicontooltip, p_value);
    ConfigureStatusIcon();
}

// ---- beep and tools ----

namespace
{

enum class BeepPart
{
    kLoudness,
    kPitch,
    kDuration,
};

void GetBeep(BeepPart part, int16_t &r_value)
{
    r_value = 0;
    const TQBeepAttributes *t_attributes = nullptr;
    if (g_ui_driver != nullptr)
        g_ui_driver->getBeepAttributes(t_attributes);
    if (t_attributes == nullptr)
        return;
    int32_t t_value = part == BeepPart::kLoudness ? t_attributes->volume
                      : part == BeepPart::kPitch  ? t_attributes->pitch
                                                  : t_attributes->duration;
    r_value = int16_t(t_value);
}

void SetBeep(BeepPart part, int16_t value)
{
    if (g_ui_driver == nullptr)
        return;
    const TQBeepAttributes *t_current = nullptr;
    g_ui_driver->getBeepAttributes(t_current);
    TQBeepAttributes t_attributes = t_current != nullptr ? *t_current : TQBeepAttributes{0, 0, 0};
    if (part == BeepPart::kLoudness)
        t_attributes.volume = value;
    else if (part == BeepPart::kPitch)
        t_attributes.pitch = value;
    else
        t_attributes.duration = value;
    g_ui_driver->setBeepAttributes(t_attributes);
}

}  // namespace

void TQInterfaceGetBeepLoudness(TQExecContext &, int16_t &r_value)
{
    GetBeep(BeepPart::kLoudness, r_value);
}

void TQInterfaceSetBeepLoudness(TQExecContext &, int16_t p_value)
{
    SetBeep(BeepPart::kLoudness, p_value);
}

void TQInterfaceGetBeepPitch(TQExecContext &, int16_t &r_value)
{
    GetBeep(BeepPart::kPitch, r_value);
}

void TQInterfaceSetBeepPitch(TQExecContext &, int16_t p_value)
{
    SetBeep(BeepPart::kPitch, p_value);
}

void TQInterfaceGetBeepDuration(TQExecContext &, int16_t &r_value)
{
    GetBeep(BeepPart::kDuration, r_value);
}

void TQInterfaceSetBeepDuration(TQExecContext &, int16_t p_value)
{
    SetBeep(BeepPart::kDuration, p_value);
}

void TQInterfaceGetBeepSound(TQExecContext &, TQStringRef &r_value)
{
    TQStringRef t_sound = nullptr;
    if (g_ui_driver != nullptr && g_ui_driver->getBeepSound(t_sound) && t_sound != nullptr)
        r_value = t_sound;
    else
        r_value = Retained(kTQEmptyString);
}

void TQInterfaceSetBeepSound(TQExecContext &ctxt, TQStringRef p_value)
{
    if (g_ui_driver == nullptr || !g_ui_driver->setBeepSound(p_value))
        ctxt.status = kTQExecStatusError;
}

void TQInterfaceGetTool(TQExecContext &ctxt, TQStringRef &r_value)
{
    const char *t_name = g_tool < kTQToolCount ? kTQToolNames[g_tool] : kTQToolNames[0];
    if (!TQStringFormat(r_value, "%s tool", t_name))
        ctxt.status = kTQExecStatusError;
}
