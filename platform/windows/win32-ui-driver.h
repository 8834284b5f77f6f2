// The Windows UI driver: every engine window is a Win32 window sharing one
// window procedure; the pump takes Windows messages in the engine's waits and
// stores those that arrive while a script runs without dispatching, to replay
// them in order later.
//
// The class is written in several files: the driver itself, its screens
// (backdrop, snapshot, task bar, status icon) and the pump here; the window
// procedure, key translation, pointer, keyboard, cursors and displays in
// win32-window-procedure.cpp, win32-keys.cpp and win32-pointer.cpp; regions
// and window masks in win32-regions.cpp; stack windows in
// win32-stack-window*.cpp.
#pragma once
#if defined(_WIN32)

#include "engine/runtime/dllist.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/system-wake.h"

#include <windows.h>

#include <cstdint>

struct TQImageBitmap;
struct TQStackPlatformSeam;

// ---- The pump's state, shared with the window procedure ----

// One record per running pump call; each call saves the current record and
// restores it on return, so a handler that waits does not disturb the pump
// that called it.
struct TQWin32PumpState
{
    // The pump may hand events to the engine.
    uint8_t dispatching;
    // The user asked to abort the running script.
    uint8_t abort;
    // A key or mouse message went to the engine.
    uint8_t text_handled;
    // The message was handled as an engine event.
    uint8_t handled;
    // 1 for a message just taken from Windows, 0 for a stored one replayed.
    uint8_t live;
    // 0 a key-down, 1 a key-up, 2 neither.
    int32_t key_transition;
    // The engine key code of a key message; 0 when none.
    uint32_t key_code;
};

// The pump state of the innermost running pump; when no pump runs, a record
// of zeros.
TQWin32PumpState &TQWin32CurrentPumpState();

// A window message stored for replay by the next dispatching wait.
class TQWin32QueuedMessage : public TQDLList
{
public:
    TQWin32QueuedMessage *nextMessage() const { return static_cast<TQWin32QueuedMessage *>(next()); }

    HWND window = nullptr;
    UINT message = 0;
    uint64_t wparam = 0;
    uint64_t lparam = 0;
    // The engine's modifier word when stored.
    uint16_t modifiers = 0;
    // The engine's event time when stored.
    uint32_t time = 0;
    // The engine key code of a key-down message, else 0.
    uint32_t key_code = 0;
};

// The message the hidden window is sent to end a pump's sleep.
constexpr UINT kTQWin32WakeMessage = WM_USER;
// The status icon's callback message.
constexpr UINT kTQWin32StatusIconMessage = WM_USER + 1;

// ---- The driver ----

class TQWin32UIDriver : public TQUIDriver
{
public:
    TQWin32UIDriver();
    ~TQWin32UIDriver() override;

    // win32-ui-driver.cpp
    [[nodiscard]] bool hasFeature(uint32_t feature) override;
    [[nodiscard]] bool open() override;
    [[nodiscard]] bool close(bool force) override;
    TQNameRef getDisplayName() override;
    void grabPointer(TQWindowId window) override;
    void ungrabPointer() override;
    uint16_t getWidthMM() override;
    uint16_t getHeightMM() override;
    uint16_t getMaxPoints() override;
    uint16_t getVisualClass() override;
    uint16_t getImageDepth() override;
    TQPoint logicalToScreenPoint(TQPoint point) override;
    TQPoint screenToLogicalPoint(TQPoint point) override;
    TQRectangle logicalToScreenRect(TQRectangle rect) override;
    TQRectangle screenToLogicalRect(TQRectangle rect) override;
    uint16_t getWidth() override;
    uint16_t getHeight() override;
    [[nodiscard]] bool getWindowGeometry(TQWindowId window, TQRectangle &r_rect) override;
    [[nodiscard]] bool getWindowOrigin(TQWindowId window, TQPoint &r_origin) override;
    TQStack *getWindowAtPoint(int16_t x, int16_t y) override;
    void destroyWindow(TQWindowId window) override;
    void raiseWindow(TQWindowId window) override;
    void iconifyWindow(TQWindowId window) override;
    void uniconifyWindow(TQWindowId window) override;
    void setWindowTitle(TQWindowId window, TQStringRef title) override;
    void sync(TQWindowId window) override;
    void beep() override;
    void setInputFocus(TQWindowId window) override;
    void setGraphicsExposures(bool on, TQStack *stack) override;
    void copyArea(TQWindowId source, TQWindowId destination, int32_t depth, int16_t source_x, int16_t source_y,
                  uint16_t width, uint16_t height, int16_t destination_x, int16_t destination_y,
                  uint32_t mode) override;
    uintptr_t getWindowId(TQWindowId window) override;
    [[nodiscard]] bool lookupWindow(uint32_t id, TQWindowId &r_window) override;
    uintptr_t getStackWindowId(TQStack *stack) override;
    void getBeepAttributes(const TQBeepAttributes *&r_attributes) override;
    void setBeepAttributes(const TQBeepAttributes &attributes) override;
    TQNameRef getVendorName() override;
    uint32_t getPixelBits() override;
    TQWindowId getRootWindow() override;
    uint32_t getInputLanguage() override;
    const TQSystemColors *getSystemColors() override;
    [[nodiscard]] TQPrinter *createPrinter() override;
    [[nodiscard]] bool listPrinters(TQStringRef &r_printers) override;
    [[nodiscard]] bool loadFont(TQStringRef path, bool globally, void *&r_handle) override;
    [[nodiscard]] bool unloadFont(TQStringRef path, bool globally, void *handle) override;

    // win32-screens.cpp
    void showWindow(TQWindowId window) override;
    void hideWindow(TQWindowId window) override;
    [[nodiscard]] TQImageBitmap *snapshot(TQRectangle rect, TQWindowId window) override;
    void enableBackdrop(bool kind) override;
    void disableBackdrop(bool kind) override;
    void configureBackdrop(TQColor colour, TQImageBitmap *pattern, bool flag) override;
    void hideTaskBar() override;
    void showTaskBar() override;
    void configureStatusIcon(uint32_t icon_id, TQStringRef menu, TQStringRef tooltip) override;

    // win32-pump.cpp
    bool addMessage(TQObjectHandle *target, TQNameRef message, double due_time, TQParameter *parameters) override;
    bool wait(double duration, bool dispatch, bool any_event) override;
    void wake() override;
    void flushEvents(uint32_t mask) override;

    // win32-keys.cpp
    [[nodiscard]] bool getKeysDown(TQListRef &r_keys) override;

    // win32-drag-drop.cpp
    uint32_t dragDrop(TQWindowId window, uint32_t allowed_actions, TQImageBitmap *image, const TQPoint *offset) override;

    // win32-pointer.cpp
    TQCursor *getStandardCursor(uint32_t index) override;
    void resetCursors() override;
    void setCursor(TQWindowId window, TQCursor *cursor) override;
    [[nodiscard]] bool canCacheDisplays() override;
    [[nodiscard]] bool getDisplayList(bool effective, TQDisplay *&r_displays, uindex_t &r_count) override;
    void boundRect(TQRectangle &x_rect, bool title, uint32_t window_mode) override;
    void queryMouse(int16_t &r_x, int16_t &r_y) override;
    void setMouse(int16_t x, int16_t y) override;
    [[nodiscard]] TQColorTransform *createColorTransform(const TQColorSpaceInfo &info) override;
    void freeColorTransform(TQColorTransform *transform) override;
    [[nodiscard]] bool transformImageColors(TQColorTransform *transform, TQImageBitmap *bitmap) override;
    [[nodiscard]] TQCursor *createCursor(TQImageBitmap *image, int16_t hot_x, int16_t hot_y) override;
    void getCursorLimits(TQCursorLimits &r_limits) override;
    void freeCursor(TQCursor *cursor) override;
    void handlePendingExposes() override;
    [[nodiscard]] bool abortKeyPressed() override;
    uint16_t queryModifiers() override;
    [[nodiscard]] bool getMouseButtonState(uint16_t button, bool &r_aborted) override;
    [[nodiscard]] bool getMouseClick(uint16_t button, bool &r_abort) override;
    uint8_t getFontCharset(TQNameRef font) override;
    void resetInputMethod(TQWindowId window) override;
    void setInputMethodPosition(int16_t x, int16_t y) override;
    void activateInputMethod(bool activate) override;
    [[nodiscard]] TQScriptEnvironment *createScriptEnvironment(TQStringRef language) override;

    // win32-regions.cpp: the alpha of the bitmap as a window region;
    // null for none.
    HRGN createRegionFromMask(const TQImageBitmap *bitmap);

    // ---- own operations (win32-ui-driver.cpp) ----

    // max(DPI) / 96 with pixel scaling on, else 1.
    float getPixelScale() const;
    // Re-reads the DPI pair and the non-client metrics.
    void refreshScreenMetrics();
    // The bitmap drawn into an icon (or a cursor with its hot spot) of the
    // size; false when any step fails.
    [[nodiscard]] bool createIconFromImage(TQImageBitmap *bitmap, int32_t width, int32_t height, bool is_cursor,
                                           int32_t hot_x, int32_t hot_y, HICON &r_icon);

    // ---- own operations (win32-screens.cpp) ----

    // Screen metrics read again; with announce and a changed display list
    // "desktopChanged" is posted, with refresh_fonts the stacks' fonts are
    // refreshed.
    void refreshDisplays(bool announce, bool refresh_fonts);
    // The status icon's callback message (lParam is the event).
    void handleStatusIconMessage(HWND window, LPARAM event);
    // From WM_ACTIVATEAPP: the backdrop hides while another program is
    // active, when "hidebackdrop" is on.
    void hideBackdropWhileInactive(bool inactive);
    [[nodiscard]] bool isBackdropShown() const { return m_backdrop_for_setting || m_backdrop_for_mode; }

    // ---- own operations (win32-pump.cpp) ----

    // Takes and dispatches one Windows message (or a stored one when
    // dispatching), sleeping up to the time when there is none; true when it
    // was handled as an engine event.
    bool pumpMessages(double sleep, bool dispatch, bool any_event, bool &r_abort, bool &r_text_handled);
    // Stores the message for the next dispatching wait (the window procedure
    // calls it); a record that cannot be made drops the message.
    void queueNativeMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, uint32_t key_code);
    [[nodiscard]] bool hasQueuedNativeMessages() const { return m_queued_messages != nullptr; }

    // ---- fields the window procedure, the stack windows and the screens
    // share ----

    // Memory contexts for pixmaps used as copy source and destination (and
    // snapshots).
    HDC m_source_dc = nullptr;
    HDC m_destination_dc = nullptr;
    // Window messages kept for replay (the window procedure stores them,
    // the pump replays them).
    TQWin32QueuedMessage *m_queued_messages = nullptr;
    uint32_t m_red_mask = 0xFF0000;
    uint32_t m_green_mask = 0xFF00;
    uint32_t m_blue_mask = 0xFF;
    TQBeepAttributes m_beep = {100, 440, 100};
    // Set by grabPointer; cleared by ungrabPointer and when the capture is
    // cancelled.
    bool m_pointer_grabbed = false;
    // copyArea invalidates what scrolls in.
    bool m_graphics_exposures = false;
    // Guards the records other threads hand to addMessage.
    TQSLockRef m_message_lock = nullptr;
    // 8 x 8 popup of class "TQWinClass": owner of the snapshot and backdrop
    // windows, receiver of status-icon and wake-up messages.
    HWND m_hidden_window = nullptr;
    // The one-shot multimedia timer checking whether the pointer left the
    // stack under it; 0 when none.
    uint32_t m_leave_timer = 0;
    bool m_backdrop_for_setting = false;
    bool m_backdrop_for_mode = false;
    HWND m_backdrop_window = nullptr;
    TQColor m_backdrop_colour = {0, 0, 0};
    TQRectangle m_backdrop_rect = {0, 0, 0, 0};
    float m_backdrop_pixel_scale = 1.0f;
    TQImageBitmap *m_backdrop_pattern = nullptr;
    TQImageBitmap *m_backdrop_image = nullptr;
    HDC m_extra_dc = nullptr;
    HANDLE m_colour_profile = nullptr;
    uint32_t m_horizontal_dpi = 96;
    uint32_t m_vertical_dpi = 96;
    NONCLIENTMETRICSW m_nonclient_metrics = {};
    uint16_t m_open_count = 0;
    bool m_status_icon_shown = false;
    HMENU m_status_icon_menu = nullptr;
    // Set while the last status-icon event was a double click.
    bool m_status_icon_double_click = false;
    uint32_t m_ansi_code_page = 0;
    uint32_t m_input_code_page = 0;
    HKL m_keyboard_layout = nullptr;
    bool m_task_bar_hidden = false;
    // Set by the window procedure; the input-language query answers it.
    bool m_last_click_was_double = false;
    // The highlight and accent colours read at open.
    TQSystemColors m_system_colors = {};
    // The standard cursors (win32-pointer.cpp).
    TQCursor *m_cursors[29] = {};

private:
    // Records handed over by other threads, moved into the pending list by
    // the main thread.
    struct HandedMessage;
    void takeHandedMessages();

    DWORD m_main_thread = 0;
    TQNameRef m_display_name = nullptr;
    HandedMessage *m_handed_messages = nullptr;
    TQWindowId m_root_window = 0;
};

// The engine time of a Windows message time, given the engine time and the
// tick count now.
double TQWin32MessageTimeToEngineTime(double now, uint32_t tick_now, uint32_t message_time);
// Whether flushEvents of the kind drops a stored message of the number.
bool TQWin32FlushKindMatches(uint32_t kind, UINT message);
// The selection of the interactive snapshot from the press to the release:
// empty when at most 3 by 3.
RECT TQWin32SnapshotSelection(POINT start, POINT end);
// The status icon's menu from its text: one item a line, tabs for depth,
// "label|name", "-" a separator, a label starting with one "(" disabled.
[[nodiscard]] bool TQWin32BuildStatusMenu(TQStringRef text, HMENU &r_menu);
// The names from the top menu down to the item of the id, joined by "|".
[[nodiscard]] bool TQWin32StatusMenuPath(HMENU menu, UINT id, TQStringRef &r_path);

// The stack that owns the window; null when none does.
TQStack *TQWin32FindStackByWindow(HWND window);

// The driver while it is the engine's.
TQWin32UIDriver *TQWin32Driver();

// New, not opened; the factory of the platform seam.
TQUIDriver *TQWin32UIDriverCreate();

// ---- Provided by the files of the window procedure and the keys ----

// win32-window-procedure.cpp: the procedure of every engine window
// class ("TQWinClass", "TQWinClassW", the popup and menu classes).
LRESULT CALLBACK TQWin32WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// win32-keys.cpp: the engine key code of a key message.
uint32_t TQWin32TranslateKey(TQWin32UIDriver *driver, WPARAM virtual_key, LPARAM lparam);

#endif
