// The driver's defaults: what an engine without a user interface does. The
// pending-message list and the wait live in pending-messages.cpp.

#include "engine/runtime/object-moves.h"
#include "engine/runtime/ui-driver.h"

#include "engine/runtime/notify.h"
#include "engine/runtime/null-printer.h"
#include "engine/runtime/pending-messages.h"
#include "foundation/memory.h"

#include <cstring>
#include <new>

// Answers for a driver that has no user interface: most queries return fixed neutral values and
// window operations do nothing. Real work is done for run-loop actions, modal-loop hooks, the
// colour table, the palette and the display list. Actions are counted and owned by the driver,
// while hooks are only linked and stay with whoever pushed them. The display list is cached for
// the whole process: getDisplays fills it from getDisplayList, and the rectangle search, the scale
// query and the refresh all go through getDisplays.
TQColor g_default_color = {0xFFFF, 0xFFFF, 0xFFFF};
bool g_colormapped_display = false;

namespace
{

// The driver palette as 32-bit values, red in the low byte. Entries 0-9 and
// 246-255 are fixed; the rest are a colour cube and a grey ramp, filled in on
// first use.
const uint32_t kFixedHead[10] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
};
const uint32_t kFixedTail[10] = {
    0xFFF6F0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Each component must be 0 to 255; nothing is masked, so a larger value would spill into the next
// one.
uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return red | (green << 8) | (blue << 16);
}

// The three parts fill the table exactly: 10 fixed entries, 216 cube entries at 10 to 225, 20
// greys at 226 to 245, then the fixed tail from 246. Changing a loop's bounds or step would leave
// a gap or overwrite the tail.
struct Palette
{
    uint32_t entries[256];

    Palette()
    {
        for (uindex_t i = 0; i < 10; i++)
        {
            entries[i] = kFixedHead[i];
            entries[246 + i] = kFixedTail[i];
        }
        uindex_t t_index = 10;
        // Red runs fastest, so a cube colour sits at 10 + red + 6 * green + 36 * blue. Red 5,
        // green 0, blue 1 is entry 51 with the value Rgb(255, 0, 51).
        for (uint32_t blue = 0; blue < 6; blue++)
            for (uint32_t green = 0; green < 6; green++)
                for (uint32_t red = 0; red < 6; red++)
                    entries[t_index++] = Rgb(red * 51, green * 51, blue * 51);
        for (uint32_t grey = 16; grey <= 244; grey += 12)
            entries[t_index++] = Rgb(grey, grey, grey);
    }
};

// Built during static initialisation, so static initialisers in other source files must not count
// on its entries.
const Palette kPalette;

// The display cache, shared by whichever driver is current.
TQDisplay *s_displays = nullptr;
uindex_t s_display_count = 0;
// The flag the cached list was fetched with; asking with the other flag fetches again.
bool s_displays_effective = false;
// Separate from the pointer because a valid answer can be an empty list with a null array.
bool s_displays_valid = false;

// Arrays handed out by getDisplays dangle after this. s_displays_effective is left alone, so a
// later refresh still asks for the same kind of list.
void FreeDisplays()
{
    TQMemoryDeallocate(s_displays);
    s_displays = nullptr;
    s_display_count = 0;
    s_displays_valid = false;
}

int64_t OverlapArea(const TQRectangle &a, const TQRectangle &b)
{
    int32_t t_left = a.x > b.x ? a.x : b.x;
    int32_t t_top = a.y > b.y ? a.y : b.y;
    int32_t t_a_right = int32_t(a.x) + a.width, t_b_right = int32_t(b.x) + b.width;
    int32_t t_a_bottom = int32_t(a.y) + a.height, t_b_bottom = int32_t(b.y) + b.height;
    int32_t t_right = t_a_right < t_b_right ? t_a_right : t_b_right;
    int32_t t_bottom = t_a_bottom < t_b_bottom ? t_a_bottom : t_b_bottom;
    // Rectangles that merely touch count as not overlapping. For 100 by 100 rectangles at (0, 0)
    // and (50, 80) the common part is 50 by 20, giving 1000.
    if (t_right <= t_left || t_bottom <= t_top)
        return 0;
    // Widened before multiplying, since the product of two large sides need not fit in 32 bits.
    return int64_t(t_right - t_left) * int64_t(t_bottom - t_top);
}

// Squared distance between the centres, in doubled coordinates so that odd
// sizes need no rounding.
int64_t CentreDistance(const TQRectangle &a, const TQRectangle &b)
{
    // Twice the centre is 2 * x + width: x 0 and width 5 give 5 for a centre at 2.5. The result is
    // four times the true squared distance, which does not matter as long as it is only compared
    // with others of its kind.
    int64_t t_dx = (2 * int64_t(a.x) + a.width) - (2 * int64_t(b.x) + b.width);
    int64_t t_dy = (2 * int64_t(a.y) + a.height) - (2 * int64_t(b.y) + b.height);
    return t_dx * t_dx + t_dy * t_dy;
}

}  // namespace

// A null m_beep_sound stands for "system", so no string has to be created here.
TQUIDriver::TQUIDriver()
    : m_pending_messages(nullptr),
      m_pending_capacity(0),
      m_pending_first(0),
      m_pending_count(0),
      m_moves(nullptr),
      m_moves_locked(false),
      m_locked_time(0.0),
      m_message_id(0),
      m_black{0, 0, 0},
      m_white{0xFFFF, 0xFFFF, 0xFFFF},
      m_grey{0x8080, 0x8080, 0x8080},
      m_background{0xC0C0, 0xC0C0, 0xC0C0},
      m_color_table{},
      m_pixel_layout{},
      m_runloop_actions(nullptr),
      m_modal_loop_hooks(nullptr),
      m_beep_sound(nullptr)
{
    // The pen, brush, hilite, accent and selection-handle colours belong to
    // the drawing layer, which resets them itself once it exists.
    (void)TQNotifyInitialize();  // the engine checks it when it opens the driver
}

// Hooks still linked are not touched, as their storage belongs to those who pushed them. The
// display cache is left too, because it is shared between drivers.
TQUIDriver::~TQUIDriver()
{
    TQNotifyFinalize();
    freePendingMessages();
    freeColorTable();

    // Actions go whatever their reference count, so pointers from addRunloopAction must not be
    // used once the driver is gone.
    while (m_runloop_actions != nullptr)
    {
        TQRunloopAction *t_action = m_runloop_actions;
        m_runloop_actions = t_action->next;
        TQMemoryDelete(t_action);
    }
    if (m_beep_sound != nullptr)
        TQValueRelease(m_beep_sound);
}

bool TQUIDriver::setBeepSound(TQStringRef sound)
{
    // The fixed spelling is stored, not the caller's: setting "SYSTEM" reads back as "system". Any
    // other word is refused and the setting stays as it was.
    const char *t_kept;
    if (TQStringIsEqualToCString(sound, "internal", kTQStringCompareCaseless))
        t_kept = "internal";
    else if (TQStringIsEqualToCString(sound, "system", kTQStringCompareCaseless))
        t_kept = "system";
    else
        return false;
    TQStringRef t_sound;
    // Created before the old string is released, so a failed allocation keeps the earlier setting.
    if (!TQStringCreateWithCString(t_kept, t_sound))
        return false;
    if (m_beep_sound != nullptr)
        TQValueRelease(m_beep_sound);
    m_beep_sound = t_sound;
    return true;
}

bool TQUIDriver::getBeepSound(TQStringRef &r_sound)
{
    // Both branches give the caller a reference of its own to release.
    if (m_beep_sound != nullptr)
    {
        r_sound = TQValueRetain(m_beep_sound);
        return true;
    }
    return TQStringCreateWithCString("system", r_sound);
}

bool TQUIDriver::hasFeature(uint32_t)
{
    return false;
}

bool TQUIDriver::open()
{
    return true;
}

bool TQUIDriver::close(bool)
{
    return true;
}

TQNameRef TQUIDriver::getDisplayName()
{
    return kTQEmptyName;
}

TQCursor *TQUIDriver::getStandardCursor(uint32_t)
{
    return nullptr;
}

void TQUIDriver::resetCursors() {}

void TQUIDriver::setCursor(TQWindowId, TQCursor *) {}
void TQUIDriver::grabPointer(TQWindowId) {}
void TQUIDriver::ungrabPointer() {}

uint16_t TQUIDriver::getWidthMM()
{
    return 1;
}

uint16_t TQUIDriver::getHeightMM()
{
    return 1;
}

uint16_t TQUIDriver::getMaxPoints()
{
    return 1;
}

uint16_t TQUIDriver::getVisualClass()
{
    return 1;
}

uint16_t TQUIDriver::getImageDepth()
{
    return 0;
}

uint16_t TQUIDriver::getDepth()
{
    return 0;
}

// Logical and screen coordinates are the same here, so the four conversions return their argument
// unchanged.
TQPoint TQUIDriver::logicalToScreenPoint(TQPoint point)
{
    return point;
}

TQPoint TQUIDriver::screenToLogicalPoint(TQPoint point)
{
    return point;
}

TQRectangle TQUIDriver::logicalToScreenRect(TQRectangle rect)
{
    return rect;
}

TQRectangle TQUIDriver::screenToLogicalRect(TQRectangle rect)
{
    return rect;
}

// With false, getDisplays fetches anew at each call, so an array it returned is valid only until
// the next call.
bool TQUIDriver::canCacheDisplays()
{
    return false;
}

uint16_t TQUIDriver::getWidth()
{
    return 1;
}

uint16_t TQUIDriver::getHeight()
{
    return 1;
}

// Failing is not fatal to the callers here: getDisplays records it as an empty list.
bool TQUIDriver::getDisplayList(bool, TQDisplay *&r_displays, uindex_t &r_count)
{
    r_displays = nullptr;
    r_count = 0;
    return false;
}

bool TQUIDriver::getWindowGeometry(TQWindowId, TQRectangle &r_rect)
{
    // Reported as a success, so callers get a usable 32 by 32 rectangle for any window id;
    // getWindowOrigin below fails instead, though it still sets its result.
    r_rect = TQRectangle{0, 0, 32, 32};
    return true;
}

bool TQUIDriver::getWindowOrigin(TQWindowId, TQPoint &r_origin)
{
    r_origin = TQPoint{0, 0};
    return false;
}

void TQUIDriver::boundRect(TQRectangle &, bool, uint32_t) {}

void TQUIDriver::queryMouse(int16_t &r_x, int16_t &r_y)
{
    r_x = 0;
    r_y = 0;
}

void TQUIDriver::setMouse(int16_t, int16_t) {}

TQStack *TQUIDriver::getWindowAtPoint(int16_t, int16_t)
{
    return nullptr;
}

void *TQUIDriver::getNativeDisplay()
{
    return nullptr;
}

bool TQUIDriver::fullscreenWindows()
{
    return false;
}

TQRectangle TQUIDriver::getFullscreenRect(const TQDisplay &display)
{
    return display.viewport;
}

void TQUIDriver::showWindow(TQWindowId) {}
void TQUIDriver::hideWindow(TQWindowId) {}
void TQUIDriver::destroyWindow(TQWindowId) {}
void TQUIDriver::raiseWindow(TQWindowId) {}
void TQUIDriver::iconifyWindow(TQWindowId) {}
void TQUIDriver::uniconifyWindow(TQWindowId) {}
void TQUIDriver::setWindowTitle(TQWindowId, TQStringRef) {}
void TQUIDriver::installColormap(TQWindowId) {}
void TQUIDriver::sync(TQWindowId) {}
void TQUIDriver::flush(TQWindowId) {}
void TQUIDriver::beep() {}
void TQUIDriver::setInputFocus(TQWindowId) {}
void TQUIDriver::setGraphicsExposures(bool, TQStack *) {}
void TQUIDriver::copyArea(TQWindowId, TQWindowId, int32_t, int16_t, int16_t, uint16_t, uint16_t, int16_t, int16_t,
                          uint32_t)
{
}

TQColorTransform *TQUIDriver::createColorTransform(const TQColorSpaceInfo &)
{
    return nullptr;
}

void TQUIDriver::freeColorTransform(TQColorTransform *) {}

bool TQUIDriver::transformImageColors(TQColorTransform *, TQImageBitmap *)
{
    return false;
}

TQCursor *TQUIDriver::createCursor(TQImageBitmap *, int16_t, int16_t)
{
    return nullptr;
}

void TQUIDriver::freeCursor(TQCursor *) {}

void TQUIDriver::getCursorLimits(TQCursorLimits &r_limits)
{
    r_limits = TQCursorLimits();
}

uintptr_t TQUIDriver::getWindowId(TQWindowId)
{
    return 1;
}

bool TQUIDriver::lookupWindow(uint32_t, TQWindowId &r_window)
{
    // Any id resolves to window 1, the same one getRootWindow answers.
    r_window = 1;
    return true;
}

uintptr_t TQUIDriver::getStackWindowId(TQStack *)
{
    return 0;
}

void TQUIDriver::getBeepAttributes(const TQBeepAttributes *&r_attributes)
{
    r_attributes = nullptr;
}

void TQUIDriver::setBeepAttributes(const TQBeepAttributes &) {}

TQNameRef TQUIDriver::getVendorName()
{
    return kTQEmptyName;
}

uint32_t TQUIDriver::getPixelBits()
{
    return 32;
}

TQWindowId TQUIDriver::getRootWindow()
{
    return 1;
}

TQImageBitmap *TQUIDriver::snapshot(TQRectangle, TQWindowId)
{
    return nullptr;
}

void TQUIDriver::enableBackdrop(bool) {}
void TQUIDriver::disableBackdrop(bool) {}
void TQUIDriver::configureBackdrop(TQColor, TQImageBitmap *, bool) {}
void TQUIDriver::keepOverBackdrop(TQWindowId) {}
void TQUIDriver::setTransientFor(TQWindowId, TQWindowId) {}
void TQUIDriver::hideMenuBar() {}
void TQUIDriver::showMenuBar() {}
void TQUIDriver::hideTaskBar() {}
void TQUIDriver::showTaskBar() {}

int32_t TQUIDriver::getMenuBarInfo()
{
    return 0;
}

uint32_t TQUIDriver::getSystemAppearance()
{
    return 0;
}

const TQSystemColors *TQUIDriver::getSystemColors()
{
    return nullptr;
}

void TQUIDriver::handlePendingExposes() {}

bool TQUIDriver::abortKeyPressed()
{
    return false;
}

void TQUIDriver::windowRaisedHook(TQWindowId) {}
void TQUIDriver::windowOpenedHook(TQWindowId) {}
void TQUIDriver::handlePendingFocusOut() {}

uint16_t TQUIDriver::queryModifiers()
{
    return 0;
}

bool TQUIDriver::getMouseButtonState(uint16_t, bool &r_aborted)
{
    // The flag is cleared even though the answer is false, so the caller can tell a button that is
    // up from an aborted wait.
    r_aborted = false;
    return false;
}

bool TQUIDriver::getMouseClick(uint16_t, bool &r_abort)
{
    r_abort = false;
    return false;
}

void TQUIDriver::wake()
{
    // Goes to the notification layer instead of a window system, so waking works without a user
    // interface too.
    TQNotifyWake();
}

void TQUIDriver::flushEvents(uint32_t) {}

void TQUIDriver::updateMenuBar()
{
    // Choosing the menu-bar group and preparing its menus needs the control
    // objects; until they exist there is no menu bar to prepare.
}

uint32_t TQUIDriver::getInputLanguage()
{
    return 0;
}

bool TQUIDriver::getKeysDown(TQListRef &r_keys)
{
    // Retained because the caller releases its result, even though the empty list is a shared
    // value.
    r_keys = TQValueRetain(kTQEmptyList);
    return true;
}

uint8_t TQUIDriver::getFontCharset(TQNameRef)
{
    return 0;
}

void TQUIDriver::resetInputMethod(TQWindowId) {}
void TQUIDriver::setInputMethodPosition(int16_t, int16_t) {}
void TQUIDriver::activateInputMethod(bool) {}
void TQUIDriver::setIcon(uint32_t) {}
void TQUIDriver::setIconMenu(TQStringRef) {}
void TQUIDriver::configureStatusIcon(uint32_t, TQStringRef, TQStringRef) {}
void TQUIDriver::updateRaiseWindows() {}

TQPrinter *TQUIDriver::createPrinter()
{
    // A printer is requested from the null-printer module here, unlike the cursor and snapshot
    // calls, which simply answer null.
    return TQNullPrinterCreate();
}

bool TQUIDriver::listPrinters(TQStringRef &r_printers)
{
    // Having no printers is a success with an empty text, not a failure.
    r_printers = TQValueRetain(kTQEmptyString);
    return true;
}

uint32_t TQUIDriver::dragDrop(TQWindowId, uint32_t, TQImageBitmap *, const TQPoint *)
{
    return 0;
}

TQScriptEnvironment *TQUIDriver::createScriptEnvironment(TQStringRef)
{
    return nullptr;
}

bool TQUIDriver::loadFont(TQStringRef, bool, void *&r_handle)
{
    r_handle = nullptr;
    return false;
}

bool TQUIDriver::unloadFont(TQStringRef, bool, void *)
{
    return false;
}

void TQUIDriver::controlFocused(TQObjectHandle *, void *) {}
void TQUIDriver::controlUnfocused(TQObjectHandle *, void *) {}
void TQUIDriver::keyTyped() {}

void TQUIDriver::getPlatformValue(TQNameRef, TQValueRef &r_value)
{
    // Null tells the caller that there is no such value.
    r_value = nullptr;
}

// ---- run-loop actions ----

TQRunloopAction *TQUIDriver::findRunloopAction(TQRunloopActionCallback callback, void *context)
{
    // The pair of callback and context identifies an action; the same callback with another
    // context is a separate one.
    for (TQRunloopAction *t_action = m_runloop_actions; t_action != nullptr; t_action = t_action->next)
        if (t_action->callback == callback && t_action->context == context)
            return t_action;
    return nullptr;
}

bool TQUIDriver::addRunloopAction(TQRunloopActionCallback callback, void *context, TQRunloopAction *&r_action)
{
    TQRunloopAction *t_action = findRunloopAction(callback, context);
    if (t_action != nullptr)
    {
        // Adding a pair again returns the same action with a higher count, so each add needs its
        // own remove: after two adds the first remove only lowers the count from 2 to 1, and the
        // second unlinks and frees.
        t_action->references++;
        r_action = t_action;
        return true;
    }
    // On failure r_action is left unset and the list is unchanged.
    if (!TQMemoryNew(sizeof(TQRunloopAction), t_action))
        return false;
    t_action->callback = callback;
    t_action->context = context;
    t_action->references = 1;
    // New actions go to the head. One added by a callback during runRunloopActions therefore lies
    // behind the walk and first runs in the next pass.
    t_action->next = m_runloop_actions;
    m_runloop_actions = t_action;
    r_action = t_action;
    return true;
}

void TQUIDriver::removeRunloopAction(TQRunloopAction *action)
{
    if (action == nullptr)
        return;
    // Other holders remain, so the action stays linked and keeps running.
    if (action->references > 1)
    {
        action->references--;
        return;
    }
    // Walks the links instead of the actions, so removing the head needs no case of its own.
    for (TQRunloopAction **t_link = &m_runloop_actions; *t_link != nullptr; t_link = &(*t_link)->next)
        if (*t_link == action)
        {
            *t_link = action->next;
            TQMemoryDelete(action);
            return;
        }
}

void TQUIDriver::runRunloopActions()
{
    TQRunloopAction *t_action = m_runloop_actions;
    while (t_action != nullptr)
    {
        // The callback may remove its own action.
        TQRunloopAction *t_next = t_action->next;
        t_action->callback(t_action->context);
        t_action = t_next;
    }
}

// ---- modal-loop hooks ----

void TQUIDriver::pushModalLoopHook(TQModalLoopHook &hook)
{
    // The hook is the caller's storage and is linked, not copied, so it must stay alive until it
    // is popped. Clearing fired allows a hook to be used again.
    hook.fired = false;
    hook.next = m_modal_loop_hooks;
    m_modal_loop_hooks = &hook;
}

void TQUIDriver::popModalLoopHook()
{
    // Takes off the most recently pushed hook, whichever that is, so pushes and pops must nest
    // strictly. With nothing pushed it does nothing.
    if (m_modal_loop_hooks != nullptr)
        m_modal_loop_hooks = m_modal_loop_hooks->next;
}

void TQUIDriver::abortModalLoops()
{
    // Runs from the innermost loop outwards and unlinks nothing; each owner still pops its hook
    // and can read fired to learn that it was aborted. Hooks that have already fired are called
    // again if this runs a second time before they are popped.
    for (TQModalLoopHook *t_hook = m_modal_loop_hooks; t_hook != nullptr; t_hook = t_hook->next)
    {
        t_hook->callback(this, t_hook->context);
        t_hook->fired = true;
    }
}

// ---- moves ----

void TQUIDriver::setLockMoves(bool lock)
{
    // Locking does not nest. A repeated lock is ignored, which keeps the time of the first one in
    // m_locked_time, and a single unlock ends it.
    if (lock == m_moves_locked)
        return;
    m_moves_locked = lock;
    if (lock)
        m_locked_time = TQEngineClockNow();
    // Unlocking moves each move's segment start on by the time spent locked.
    TQMovesSetLocked(lock);
}

// ---- colours ----

void TQUIDriver::setStandardColors(TQColor black, TQColor white, TQColor grey, TQColor background)
{
    m_black = black;
    m_white = white;
    m_grey = grey;
    m_background = background;
    // The global default colour follows white, so both have to be changed together.
    g_default_color = white;
}

bool TQUIDriver::makeColorTable(uint32_t count)
{
    // The old table goes first, so after a failure the driver has an empty table and not the
    // previous one. Counts above the limit are cut to it without notice, and 0 succeeds with an
    // empty table.
    freeColorTable();
    if (count > kTQColorTableLimit)
        count = kTQColorTableLimit;
    if (count == 0)
        return true;
    void *t_colors = nullptr, *t_names = nullptr, *t_allocations = nullptr;
    // Evaluation stops at the first failure, leaving the later pointers null. The third array
    // needs no freeing below, because if its allocation succeeds the branch is not taken.
    if (!TQMemoryAllocateZeroedArray(count, sizeof(TQColor), t_colors) ||
        !TQMemoryAllocateZeroedArray(count, sizeof(TQStringRef), t_names) ||
        !TQMemoryAllocateZeroedArray(count, sizeof(uint16_t), t_allocations))
    {
        TQMemoryFreeArray(t_colors);
        TQMemoryFreeArray(t_names);
        return false;
    }
    // The members are set only once all three arrays exist, so count holds for each of them
    // whenever freeColorTable runs.
    m_color_table.count = uint16_t(count);
    m_color_table.colors = static_cast<TQColor *>(t_colors);
    // A null name is the empty one.
    m_color_table.names = static_cast<TQStringRef *>(t_names);
    m_color_table.allocations = static_cast<uint16_t *>(t_allocations);
    return true;
}

void TQUIDriver::freeColorTable()
{
    // The names hold references and must be released before their array is freed.
    for (uint32_t i = 0; i < m_color_table.count; i++)
        TQValueRelease(m_color_table.names[i]);
    TQMemoryFreeArray(m_color_table.colors);
    TQMemoryFreeArray(m_color_table.names);
    TQMemoryFreeArray(m_color_table.allocations);
    // Resetting makes a repeated call find a count of 0, as happens when makeColorTable runs on an
    // empty table.
    m_color_table = TQColorTable{};
}

// ---- palette ----

TQColor TQUIDriver::getPaletteEntry(uint32_t index)
{
    // An index past the table gives black instead of an error.
    if (index > 255)
        return TQColor{0, 0, 0};
    uint32_t t_value = kPalette.entries[index];
    // Multiplying by 257 repeats the byte in both halves of the 16-bit component, so 0xFF becomes
    // 0xFFFF and 0x80 becomes 0x8080, and full intensity stays full.
    return TQColor{uint16_t((t_value & 0xFF) * 257), uint16_t(((t_value >> 8) & 0xFF) * 257),
                   uint16_t(((t_value >> 16) & 0xFF) * 257)};
}

// ---- displays ----

uindex_t TQUIDriver::getDisplays(bool effective, const TQDisplay *&r_displays)
{
    // The cached list serves only if it is valid, was fetched with the same flag and the driver
    // permits caching. The array remains the cache's: callers must not free it or keep it across a
    // call that may fetch again.
    if (!s_displays_valid || s_displays_effective != effective || !canCacheDisplays())
    {
        FreeDisplays();
        TQDisplay *t_displays = nullptr;
        uindex_t t_count = 0;
        if (!getDisplayList(effective, t_displays, t_count))
        {
            // Whatever a failed fetch left in its outputs is disregarded. The empty list then
            // counts as valid, so a driver that caches is not asked again until a refresh or
            // clear.
            t_displays = nullptr;
            t_count = 0;
        }
        // The cache takes over the array and later frees it with TQMemoryDeallocate, so
        // getDisplayList has to allocate it to match.
        s_displays = t_displays;
        s_display_count = t_count;
        s_displays_effective = effective;
        s_displays_valid = true;
    }
    r_displays = s_displays;
    return s_display_count;
}

void TQUIDriver::refreshDisplays(bool &r_changed)
{
    TQDisplay *t_old = s_displays;
    uindex_t t_old_count = s_display_count;
    // Detaches the old array before fetching. Otherwise FreeDisplays, called inside getDisplays,
    // would free it and the comparison below would read released memory.
    s_displays = nullptr;
    s_display_count = 0;
    s_displays_valid = false;

    const TQDisplay *t_new;
    uindex_t t_new_count = getDisplays(s_displays_effective, t_new);
    // Counts are compared first, so the byte comparison runs only when both arrays have the same
    // length. If nothing had been fetched before, the old count is 0 and any display found counts
    // as a change.
    r_changed = t_new_count != t_old_count ||
                (t_new_count != 0 && memcmp(t_new, t_old, sizeof(TQDisplay) * t_new_count) != 0);
    TQMemoryDeallocate(t_old);
}

void TQUIDriver::clearDisplays()
{
    FreeDisplays();
}

// Picks the display whose work area overlaps the rectangle most, or the nearest one when none
// overlaps. The result points into the cached array and is valid only as long as that array; null
// means that there are no displays.
const TQDisplay *TQUIDriver::findDisplayForRect(TQRectangle rect)
{
    const TQDisplay *t_displays;
    uindex_t t_count = getDisplays(false, t_displays);
    if (t_count == 0)
        return nullptr;

    const TQDisplay *t_best = nullptr;
    int64_t t_best_area = 0;
    for (uindex_t i = 0; i < t_count; i++)
    {
        int64_t t_area = OverlapArea(t_displays[i].workarea, rect);
        // Being strict, this never takes an overlap of 0 and leaves a tie with the earlier
        // display.
        if (t_area > t_best_area)
        {
            t_best = &t_displays[i];
            t_best_area = t_area;
        }
    }
    if (t_best != nullptr)
        return t_best;

    int64_t t_best_distance = 0;
    for (uindex_t i = 0; i < t_count; i++)
    {
        // With work areas of 100 by 100 at (0, 0) and (200, 0), a 20 by 20 rectangle at (130, 10)
        // overlaps neither. The distances are 180 * 180 + 60 * 60 = 36000 and 220 * 220 + 60 * 60
        // = 52000, so the first display is chosen.
        int64_t t_distance = CentreDistance(t_displays[i].workarea, rect);
        // The null test takes the first display unconditionally; the starting distance of 0 would
        // otherwise beat every candidate.
        if (t_best == nullptr || t_distance < t_best_distance)
        {
            t_best = &t_displays[i];
            t_best_distance = t_distance;
        }
    }
    return t_best;
}

float TQUIDriver::getMaxPixelScale()
{
    const TQDisplay *t_displays;
    uindex_t t_count = getDisplays(false, t_displays);
    if (t_count == 0)
        return 1.0f;
    // Starts from a real display and not from 1, so when all scales are below 1 the largest of
    // them is returned.
    float t_max = t_displays[0].pixel_scale;
    for (uindex_t i = 1; i < t_count; i++)
        if (t_displays[i].pixel_scale > t_max)
            t_max = t_displays[i].pixel_scale;
    return t_max;
}
