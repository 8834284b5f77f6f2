// The desktop UI driver: the X display through GDK 2, bound at run time.
// Every GDK event goes to GTK first and then, as a copy, into the driver's
// pending ring; only a dispatching wait turns ring events into the root
// object's window entry points.
#pragma once

#include "engine/runtime/dllist.h"
#include "engine/runtime/ui-driver.h"
#include "platform/linux/gdk-driver-pointer.h"
#include "platform/linux/desktop-libraries.h"

#include <cstdint>

// One GDK event copy of the pending ring; destroying the node frees it.
class TQGdkEventNode : public TQDLList
{
public:
    explicit TQGdkEventNode(GdkEvent *event) : m_event(event) {}
    ~TQGdkEventNode() override;
    GdkEvent *event() const { return m_event; }
    // Hands the event over; the node then frees nothing.
    GdkEvent *take()
    {
        GdkEvent *t_event = m_event;
        m_event = nullptr;
        return t_event;
    }
    TQGdkEventNode *nextNode() const { return static_cast<TQGdkEventNode *>(next()); }

private:
    GdkEvent *m_event;
};

// The first motion event of the ring that comes before any event a motion
// may not pass (TQGdkMotionMayPass); null when there is none.
TQGdkEventNode *TQGdkFindNewerMotion(TQGdkEventNode *ring);

// A cursor: its standard number (0 for one made from an image) and GDK's.
struct TQCursor
{
    int32_t number;
    GdkCursor *cursor;
};

constexpr uint32_t kTQGdkStandardCursorCount = 29;

// Whether a ring event is the one looked for.
typedef bool (*TQGdkEventPredicate)(GdkEvent *event, void *context);

// The GTK theme's hooks into the display's life: reloaded once GTK can use the
// display, dropped before it closes. Null until the theme registers them.
struct TQGdkThemeHooks
{
    void (*display_opened)();
    void (*display_closing)();
};
extern TQGdkThemeHooks g_gdk_theme_hooks;

class TQGdkUIDriver : public TQUIDriver
{
public:
    TQGdkUIDriver();
    ~TQGdkUIDriver() override;

    [[nodiscard]] bool hasFeature(uint32_t feature) override;
    [[nodiscard]] bool open() override;
    [[nodiscard]] bool close(bool force) override;
    TQNameRef getDisplayName() override { return m_display_name; }
    void grabPointer(TQWindowId window) override;
    void ungrabPointer() override;
    uint16_t getWidthMM() override;
    uint16_t getHeightMM() override;
    uint16_t getMaxPoints() override;
    uint16_t getVisualClass() override;
    uint16_t getImageDepth() override;
    uint16_t getDepth() override;
    uint16_t getWidth() override { return uint16_t(getScreenWidth()); }
    uint16_t getHeight() override { return uint16_t(getScreenHeight()); }
    [[nodiscard]] bool getDisplayList(bool effective, TQDisplay *&r_displays, uindex_t &r_count) override;
    [[nodiscard]] bool getWindowGeometry(TQWindowId window, TQRectangle &r_rect) override;
    [[nodiscard]] bool getWindowOrigin(TQWindowId window, TQPoint &r_origin) override;
    void boundRect(TQRectangle &x_rect, bool title, uint32_t window_mode) override;
    void queryMouse(int16_t &r_x, int16_t &r_y) override;
    void setMouse(int16_t x, int16_t y) override;
    // The frontmost shown stack window holding the screen point.
    TQStack *getWindowAtPoint(int16_t x, int16_t y) override;
    void *getNativeDisplay() override;
    void showWindow(TQWindowId window) override;
    void hideWindow(TQWindowId window) override;
    void destroyWindow(TQWindowId window) override;
    void raiseWindow(TQWindowId window) override;
    void iconifyWindow(TQWindowId window) override;
    void uniconifyWindow(TQWindowId window) override;
    void setWindowTitle(TQWindowId window, TQStringRef title) override;
    void sync(TQWindowId window) override;
    void flush(TQWindowId window) override;
    void beep() override;
    void setInputFocus(TQWindowId window) override;
    void getBeepAttributes(const TQBeepAttributes *&r_attributes) override;
    void setBeepAttributes(const TQBeepAttributes &attributes) override;
    uintptr_t getWindowId(TQWindowId window) override;
    [[nodiscard]] bool lookupWindow(uint32_t id, TQWindowId &r_window) override;
    uintptr_t getStackWindowId(TQStack *stack) override;
    TQNameRef getVendorName() override { return m_vendor_name; }
    uint32_t getPixelBits() override { return 32; }
    TQWindowId getRootWindow() override;
    // The screen under the rectangle (relative to the window when one is
    // given), clipped to the screen, as an opaque bitmap (gdk-driver-snapshot.cpp).
    [[nodiscard]] TQImageBitmap *snapshot(TQRectangle rect, TQWindowId window) override;
    [[nodiscard]] TQImageBitmap *snapshotOnDisplay(TQStringRef display, TQRectangle rect, uint32_t window) override;
    [[nodiscard]] bool abortKeyPressed() override;
    void handlePendingFocusOut() override;
    uint16_t queryModifiers() override;
    [[nodiscard]] bool getMouseButtonState(uint16_t button, bool &r_aborted) override;
    [[nodiscard]] bool getMouseClick(uint16_t button, bool &r_abort) override;
    bool wait(double duration, bool dispatch, bool any_event) override;
    void flushEvents(uint32_t mask) override;
    [[nodiscard]] bool getKeysDown(TQListRef &r_keys) override;
    [[nodiscard]] bool loadFont(TQStringRef path, bool globally, void *&r_handle) override;
    [[nodiscard]] bool unloadFont(TQStringRef path, bool globally, void *handle) override;
    void resetInputMethod(TQWindowId window) override;
    void setInputMethodPosition(int16_t x, int16_t y) override;
    void activateInputMethod(bool activate) override;
    [[nodiscard]] bool listPrinters(TQStringRef &r_printers) override;
    [[nodiscard]] TQPrinter *createPrinter() override;
    TQCursor *getStandardCursor(uint32_t index) override;
    // Images with the numbers as ids in the open stacks stand for their
    // standard cursors.
    void resetCursors() override;
    void setCursor(TQWindowId window, TQCursor *cursor) override;
    void setGraphicsExposures(bool on, TQStack *stack) override;
    void copyArea(TQWindowId source, TQWindowId destination, int32_t depth, int16_t source_x, int16_t source_y,
                  uint16_t width, uint16_t height, int16_t destination_x, int16_t destination_y,
                  uint32_t mode) override;
    [[nodiscard]] TQColorTransform *createColorTransform(const TQColorSpaceInfo &info) override;
    void freeColorTransform(TQColorTransform *transform) override;
    [[nodiscard]] bool transformImageColors(TQColorTransform *transform, TQImageBitmap *bitmap) override;
    [[nodiscard]] TQCursor *createCursor(TQImageBitmap *image, int16_t hot_x, int16_t hot_y) override;
    void freeCursor(TQCursor *cursor) override;
    void getCursorLimits(TQCursorLimits &r_limits) override;
    void enableBackdrop(bool forced) override;
    void disableBackdrop(bool forced) override;
    void configureBackdrop(TQColor colour, TQImageBitmap *pattern, bool flag) override;
    // Transient for the backdrop window while it shows, else for none.
    void keepOverBackdrop(TQWindowId window) override;
    // Paints every expose and damage event of the ring (stack-surface.cpp).
    void handlePendingExposes() override;
    // XDND (xdnd.cpp): the engine's drag from the window, its loop running
    // until the drop is over; the engine action done, 0 for none.
    uint32_t dragDrop(TQWindowId window, uint32_t allowed_actions, TQImageBitmap *image, const TQPoint *offset) override;
    // A drag event on one of the engine's windows, whoever drags.
    void handleDropTargetEvent(GdkEvent *event);

    // ---- own operations ----
    void *getNativeScreen() { return nullptr; }
    int32_t getScreenWidth();
    int32_t getScreenHeight();
    // The screens with their working areas; the list is the caller's.
    [[nodiscard]] bool buildDisplayList(TQDisplay *&r_displays, uindex_t &r_count);
    void queryPointer(int16_t &r_x, int16_t &r_y);
    void warpPointer(int16_t x, int16_t y);
    // Unreferences the object in the cell and empties it.
    void releaseGObject(void *&x_object);
    // Depth 0 or 32: 24 over a 24-bit visual, else 32.
    GdkPixmap *createPixmap(int32_t width, int32_t height, int32_t depth);
    [[nodiscard]] bool getPixmapGeometry(GdkPixmap *pixmap, uint16_t &r_width, uint16_t &r_height,
                                         uint16_t &r_depth);
    GdkPixbuf *createPixbuf(int32_t depth, int32_t width, int32_t height, bool clear, uint8_t fill);
    void releasePixbuf(GdkPixbuf *pixbuf);
    void drawPixbuf(GdkDrawable *drawable, GdkPixbuf *pixbuf, int32_t source_x, int32_t source_y, int32_t x,
                    int32_t y, int32_t width, int32_t height);
    GdkPixbuf *pixbufFromDrawable(GdkDrawable *drawable, int32_t x, int32_t y, int32_t width, int32_t height);
    // X raster operations 0 to 15 on the driver's gc; others change nothing.
    void setRasterFunction(uint32_t function);
    // The engine gained (hide false) or lost (hide true) the desktop's focus.
    void backdropSuspendHook(bool hide);
    [[nodiscard]] bool isBackdropShown() const;
    // The backdrop changed: the engine puts the windows that belong to it
    // over it.
    void restackOverBackdrop();
    GdkGC *getGC() const { return m_gc; }

    // ---- the pending ring ----
    // Runs GLib's main context until it has nothing more to do (blocking
    // once at most), so that GDK hands every event it read to the ring.
    void fetchPendingEvents(bool may_block);
    // The first ring event the predicate accepts, taken out of the ring and
    // the caller's to free; false, nothing taken, when none does.
    [[nodiscard]] bool takeMatchingEvent(TQGdkEventPredicate predicate, GdkEvent *&r_event, void *context,
                                         bool may_block);
    // Takes the event over; a node that cannot be made drops it.
    void appendEvent(GdkEvent *event);
    // Dispatches every queued event; true when one was handled.
    bool dispatchEvents(bool dispatch, bool any_event, bool &x_aborted, bool &x_clicked);
    uindex_t pendingEventCount() const;
    [[nodiscard]] bool isTripleClick() const;
    uint32_t getLastEventTime() const { return m_last_event_time; }
    GdkDisplay *getDisplay() const { return m_display; }
    GdkVisual *getVisual() const { return m_visual; }
    GdkColormap *getColormap() const { return m_colormap; }
    GdkWindow *getBackdropWindow() const { return m_backdrop_window; }
    GdkWindow *getGroupLeader() const { return m_group_leader; }

private:
    // False when memory for the colour table runs out.
    [[nodiscard]] bool chooseVisual();
    [[nodiscard]] bool setUpChosenVisual();
    void handleMotion(GdkEvent *event, bool &x_handled);
    void handlePress(GdkEvent *event, bool &x_handled, bool &x_clicked);
    void handleRelease(GdkEvent *event, bool &x_handled, bool &x_clicked);
    void handleKey(GdkEvent *event, bool &x_handled, bool &x_aborted);
    void handleFocus(GdkEvent *event, bool &x_handled);
    // A window made larger or smaller than its stack allows is sized back.
    void constrainToStackLimits(TQStack *stack, const GdkEventConfigure &configure);
    void updateModifiersAndButtons(uint32_t state, uint32_t key, uint32_t button, bool release);
    bool isDebugWindow(GdkWindow *window) const;

    GdkGC *m_gc = nullptr;
    bool m_application_active = true;
    bool m_display_open = false;
    GdkWindow *m_group_leader = nullptr;
    TQGdkEventNode *m_pending = nullptr;
    TQGdkClickState m_clicks;
    GdkColormap *m_colormap = nullptr;
    GdkVisual *m_visual = nullptr;
    GdkWindow *m_backdrop_window = nullptr;
    bool m_input_method_usable = false;
    GtkIMContext *m_input_method = nullptr;
    GdkDisplay *m_display = nullptr;
    TQNameRef m_display_name = nullptr;
    TQNameRef m_vendor_name = nullptr;
    uint32_t m_last_event_time = 0;
    double m_last_button_poll = 0.0;
    TQBeepAttributes m_beep = {50, 440, 100};
    Atom m_atoms[4] = {0, 0, 0, 0};
    TQCursor *m_cursors[kTQGdkStandardCursorCount] = {};
    bool m_backdrop_requested = false;
    bool m_backdrop_forced = false;
    TQColor m_backdrop_colour = {0, 0, 0};
    GdkPixmap *m_backdrop_pattern = nullptr;
};
