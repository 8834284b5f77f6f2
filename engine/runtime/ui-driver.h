// The engine's single interface to the window system, and the home of the
// engine's own timing machinery (pending messages, timers, the wait).
//
// Exactly one driver exists while the engine is open. A platform subclasses it
// and overrides what it supports; every operation here has the behaviour of an
// engine without a user interface, so the base class itself is the headless
// driver. Callers never ask which driver they have.
#pragma once

#include "engine/runtime/colour.h"
#include "engine/runtime/dllist.h"
#include "engine/runtime/geometry.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

class TQObjectHandle;
class TQPrinter;
struct TQParameter;
struct TQNumberFormat;
class TQStack;
struct TQCursor;

// What the display allows cursors made from images to be.
struct TQCursorLimits
{
    bool colour = false;
    bool alpha = false;
    // The larger of the largest width and height.
    uint32_t largest = 64;
    // Cursors without colour are black and white.
    bool two_colour = true;
};
struct TQImageBitmap;
struct TQColorTransform;
struct TQScriptEnvironment;

// True while the display's colours go through a colour table the engine
// shares (a pseudo-colour visual chosen by id).
extern bool g_colormapped_display;

// The colours of a colour-mapped visual, entry by pixel; no names and no
// allocations until colours are allocated by name.
struct TQColorTable
{
    uint16_t count;
    TQColor *colors;
    TQStringRef *names;
    uint16_t *allocations;
};

// Where each channel lies in a true- or direct-colour pixel.
struct TQPixelLayout
{
    uint16_t red_shift, green_shift, blue_shift;
    uint16_t red_precision, green_precision, blue_precision;
};

// The most entries a colour table holds.
constexpr uint32_t kTQColorTableLimit = 4096;

// A platform window as the driver knows it; 0 is no window.
typedef uintptr_t TQWindowId;

// One screen of the display list.
struct TQDisplay
{
    uint32_t index;
    TQRectangle viewport;
    TQRectangle workarea;
    float pixel_scale;
};

// How a colour transform describes its source: a calibrated white point,
// primaries and gamma; sRGB with a rendering intent; or an ICC profile's
// bytes (lent for the call).
struct TQColorSpaceInfo
{
    enum Kind : uint32_t
    {
        kCalibrated = 1,
        kSRGB = 2,
        kICCProfile = 3,
    };
    Kind kind;
    // kSRGB.
    uint32_t intent;
    // kICCProfile.
    const void *profile;
    uindex_t profile_size;
    // kCalibrated.
    double white_x, white_y;
    double red_x, red_y, green_x, green_y, blue_x, blue_y;
    double gamma;
};

struct TQBeepAttributes
{
    int32_t volume;
    int32_t pitch;
    int32_t duration;
};

// A callback run by every wait cycle while registered.
typedef void (*TQRunloopActionCallback)(void *context);

struct TQRunloopAction
{
    TQRunloopActionCallback callback;
    void *context;
    uint32_t references;
    TQRunloopAction *next;
};

class TQUIDriver;

// A platform modal loop registers one of these while it runs, so that the
// debugger can end it before it stops.
typedef void (*TQModalLoopAbortCallback)(TQUIDriver *driver, void *context);

struct TQModalLoopHook
{
    TQModalLoopAbortCallback callback;
    void *context;
    TQModalLoopHook *next;
    bool fired;
};

// A delayed message: a script's "send ... in", an engine timer (id 0) or a
// message posted for later delivery.
struct TQPendingMessage
{
    TQObjectHandle *target;
    TQNameRef message;
    double due_time;
    TQParameter *parameters;
    uint32_t id;
};

// The most records scheduleMessage lets the list hold.
constexpr uindex_t kTQPendingMessageLimit = 65535;

// The colours of the platform's look that objects draw with by default.
struct TQSystemColors
{
    TQColor hilite;
    TQColor button_hilite;
    // Focus rings.
    TQColor accent;
};

class TQUIDriver
{
public:
    TQUIDriver();
    virtual ~TQUIDriver();

    TQUIDriver(const TQUIDriver &) = delete;
    TQUIDriver &operator=(const TQUIDriver &) = delete;

    [[nodiscard]] virtual bool setBeepSound(TQStringRef sound);
    // A new reference to the kept sound name.
    [[nodiscard]] virtual bool getBeepSound(TQStringRef &r_sound);
    [[nodiscard]] virtual bool hasFeature(uint32_t feature);
    [[nodiscard]] virtual bool open();
    [[nodiscard]] virtual bool close(bool force);
    virtual TQNameRef getDisplayName();
    virtual TQCursor *getStandardCursor(uint32_t index);
    // Frees and remakes the standard cursors; the base has none.
    virtual void resetCursors();
    virtual void setCursor(TQWindowId window, TQCursor *cursor);
    virtual void grabPointer(TQWindowId window);
    virtual void ungrabPointer();
    virtual uint16_t getWidthMM();
    virtual uint16_t getHeightMM();
    virtual uint16_t getMaxPoints();
    virtual uint16_t getVisualClass();
    virtual uint16_t getImageDepth();
    virtual uint16_t getDepth();
    virtual TQPoint logicalToScreenPoint(TQPoint point);
    virtual TQPoint screenToLogicalPoint(TQPoint point);
    virtual TQRectangle logicalToScreenRect(TQRectangle rect);
    virtual TQRectangle screenToLogicalRect(TQRectangle rect);
    [[nodiscard]] virtual bool canCacheDisplays();
    virtual uint16_t getWidth();
    virtual uint16_t getHeight();
    // The screens; effective asks for the areas as the desktop currently
    // leaves them. The list belongs to the caller (TQMemoryDeallocate).
    // False: no list.
    [[nodiscard]] virtual bool getDisplayList(bool effective, TQDisplay *&r_displays, uindex_t &r_count);
    [[nodiscard]] virtual bool getWindowGeometry(TQWindowId window, TQRectangle &r_rect);
    // Where the window's top-left corner is on the screen, inside its frame.
    // False when the desktop cannot say.
    [[nodiscard]] virtual bool getWindowOrigin(TQWindowId window, TQPoint &r_origin);
    virtual void boundRect(TQRectangle &x_rect, bool title, uint32_t window_mode);
    virtual void queryMouse(int16_t &r_x, int16_t &r_y);
    virtual void setMouse(int16_t x, int16_t y);
    virtual TQStack *getWindowAtPoint(int16_t x, int16_t y);
    virtual void *getNativeDisplay();
    [[nodiscard]] virtual bool fullscreenWindows();
    virtual TQRectangle getFullscreenRect(const TQDisplay &display);
    virtual void showWindow(TQWindowId window);
    virtual void hideWindow(TQWindowId window);
    virtual void destroyWindow(TQWindowId window);
    virtual void raiseWindow(TQWindowId window);
    virtual void iconifyWindow(TQWindowId window);
    virtual void uniconifyWindow(TQWindowId window);
    virtual void setWindowTitle(TQWindowId window, TQStringRef title);
    virtual void installColormap(TQWindowId window);
    virtual void sync(TQWindowId window);
    virtual void flush(TQWindowId window);
    virtual void beep();
    virtual void setInputFocus(TQWindowId window);
    virtual void setGraphicsExposures(bool on, TQStack *stack);
    virtual void copyArea(TQWindowId source, TQWindowId destination, int32_t depth, int16_t source_x, int16_t source_y,
                          uint16_t width, uint16_t height, int16_t destination_x, int16_t destination_y, uint32_t mode);
    [[nodiscard]] virtual TQColorTransform *createColorTransform(const TQColorSpaceInfo &info);
    virtual void freeColorTransform(TQColorTransform *transform);
    [[nodiscard]] virtual bool transformImageColors(TQColorTransform *transform, TQImageBitmap *bitmap);
    [[nodiscard]] virtual TQCursor *createCursor(TQImageBitmap *image, int16_t hot_x, int16_t hot_y);
    // What cursors made by createCursor may be; the base's limits.
    virtual void getCursorLimits(TQCursorLimits &r_limits);
    virtual void freeCursor(TQCursor *cursor);
    virtual uintptr_t getWindowId(TQWindowId window);
    [[nodiscard]] virtual bool lookupWindow(uint32_t id, TQWindowId &r_window);
    virtual uintptr_t getStackWindowId(TQStack *stack);
    virtual void getBeepAttributes(const TQBeepAttributes *&r_attributes);
    virtual void setBeepAttributes(const TQBeepAttributes &attributes);
    virtual TQNameRef getVendorName();
    virtual uint32_t getPixelBits();
    virtual TQWindowId getRootWindow();
    [[nodiscard]] virtual TQImageBitmap *snapshot(TQRectangle rect, TQWindowId window);
    // The same on another display, named; the window is that display's own
    // id (0 for none). Null where other displays cannot be reached.
    [[nodiscard]] virtual TQImageBitmap *snapshotOnDisplay(TQStringRef display, TQRectangle rect, uint32_t window)
    {
        (void)display;
        (void)rect;
        (void)window;
        return nullptr;
    }
    virtual void enableBackdrop(bool kind);
    virtual void disableBackdrop(bool kind);
    virtual void configureBackdrop(TQColor colour, TQImageBitmap *pattern, bool flag);
    // A window that belongs to the backdrop: kept in front of it while it
    // shows, let go of it while it does not. Without a backdrop, nothing.
    virtual void keepOverBackdrop(TQWindowId window);
    virtual void setTransientFor(TQWindowId window, TQWindowId parent);
    virtual void hideMenuBar();
    virtual void showMenuBar();
    virtual void hideTaskBar();
    virtual void showTaskBar();
    virtual int32_t getMenuBarInfo();
    // 0 light, 1 dark: light where the platform has no such setting.
    virtual uint32_t getSystemAppearance();
    // The platform's own colours, or null where it has none (the base).
    virtual const TQSystemColors *getSystemColors();
    virtual void handlePendingExposes();
    [[nodiscard]] virtual bool abortKeyPressed();
    virtual void windowRaisedHook(TQWindowId window);
    virtual void windowOpenedHook(TQWindowId window);
    virtual void handlePendingFocusOut();
    virtual uint16_t queryModifiers();
    // Whether the button (1 to 5; 0 any) is down; an interrupted query sets
    // the flag and answers false.
    [[nodiscard]] virtual bool getMouseButtonState(uint16_t button, bool &r_aborted);
    [[nodiscard]] virtual bool getMouseClick(uint16_t button, bool &r_abort);
    // Take over the parameters. False when the record could not be queued.
    virtual bool addMessage(TQObjectHandle *target, TQNameRef message, double due_time, TQParameter *parameters);
    virtual bool postMessage(TQObjectHandle *target, TQNameRef message, TQStringRef first, TQStringRef second);
    // Returns the quit flag.
    virtual bool wait(double duration, bool dispatch, bool any_event);
    // Any thread.
    virtual void wake();
    virtual void flushEvents(uint32_t mask);
    virtual void updateMenuBar();
    virtual uint32_t getInputLanguage();
    [[nodiscard]] virtual bool getKeysDown(TQListRef &r_keys);
    virtual uint8_t getFontCharset(TQNameRef font);
    virtual void resetInputMethod(TQWindowId window);
    virtual void setInputMethodPosition(int16_t x, int16_t y);
    virtual void activateInputMethod(bool activate);
    virtual void setIcon(uint32_t icon_id);
    virtual void setIconMenu(TQStringRef menu);
    virtual void configureStatusIcon(uint32_t icon_id, TQStringRef menu, TQStringRef tooltip);
    virtual void updateRaiseWindows();
    [[nodiscard]] virtual TQPrinter *createPrinter();
    [[nodiscard]] virtual bool listPrinters(TQStringRef &r_printers);
    virtual uint32_t dragDrop(TQWindowId window, uint32_t allowed_actions, TQImageBitmap *image, const TQPoint *offset);
    [[nodiscard]] virtual TQScriptEnvironment *createScriptEnvironment(TQStringRef language);
    [[nodiscard]] virtual bool loadFont(TQStringRef path, bool globally, void *&r_handle);
    [[nodiscard]] virtual bool unloadFont(TQStringRef path, bool globally, void *handle);
    virtual void controlFocused(TQObjectHandle *control, void *view);
    virtual void controlUnfocused(TQObjectHandle *control, void *view);
    virtual void keyTyped();
    virtual void getPlatformValue(TQNameRef key, TQValueRef &r_value);

    // Run-loop actions.
    [[nodiscard]] bool addRunloopAction(TQRunloopActionCallback callback, void *context, TQRunloopAction *&r_action);
    void removeRunloopAction(TQRunloopAction *action);
    TQRunloopAction *findRunloopAction(TQRunloopActionCallback callback, void *context);
    void runRunloopActions();
    [[nodiscard]] bool hasRunloopActions() const { return m_runloop_actions != nullptr; }

    // Modal-loop hooks, newest first.
    void pushModalLoopHook(TQModalLoopHook &hook);
    void popModalLoopHook();
    void abortModalLoops();

    // The display list, cached engine-wide with the effective flag it was
    // made for while canCacheDisplays allows. The list stays the cache's.
    uindex_t getDisplays(bool effective, const TQDisplay *&r_displays);
    // Refills the cache; changed when the count or any record differs.
    void refreshDisplays(bool &r_changed);
    void clearDisplays();
    // The display sharing the largest area with the rectangle, else the one
    // whose working area's centre is nearest; null without displays.
    const TQDisplay *findDisplayForRect(TQRectangle rect);
    // 1 without displays.
    float getMaxPixelScale();

    // Locked moves stand still: the time spent locked does not count.
    void setLockMoves(bool lock);
    [[nodiscard]] bool getLockMoves() const { return m_moves_locked; }

    // The display's standard colours, set when it opens.
    TQColor getBlack() const { return m_black; }
    TQColor getWhite() const { return m_white; }
    TQColor getGrey() const { return m_grey; }
    TQColor getBackground() const { return m_background; }
    // Empty unless the visual is colour-mapped.
    const TQColorTable &getColorTable() const { return m_color_table; }
    const TQPixelLayout &getPixelLayout() const { return m_pixel_layout; }

    // Entry 0 to 255 of the driver's palette; black above.
    static TQColor getPaletteEntry(uint32_t index);

    // Colour specifications and names (colour.h), the same for every driver.
    [[nodiscard]] bool parseColor(TQStringRef text, TQColor &x_colour, TQStringRef *x_name);
    [[nodiscard]] bool parseColorNoName(TQStringRef text, TQColor &x_colour);
    [[nodiscard]] bool lookupColorName(TQStringRef text, TQColor &x_colour);
    [[nodiscard]] bool listColorNames(TQStringRef &r_names);

    // Pending messages.
    // Each false when the record could not be queued (a full list, or no
    // memory); nothing is queued then.
    [[nodiscard]] bool scheduleMessage(TQObjectHandle *target, TQNameRef message, double due_time, TQParameter *parameters);
    bool addTimer(TQObjectHandle *target, TQNameRef message, uint32_t delay);
    bool sendMessageAfter(TQObjectHandle *target, TQValueRef parameter, TQNameRef message, uint32_t delay);
    void cancelMessage(TQObjectHandle *target, TQNameRef message, TQValueRef parameter);
    void cancelMessageFor(TQObjectHandle *target, TQNameRef message, TQValueRef parameter)
    {
        cancelMessage(target, message, parameter);
    }
    void cancelMessageId(uint32_t id);
    // One line per script-visible record whose target exists: id, due time in
    // the number format, message, target's long id.
    [[nodiscard]] bool listPendingMessages(const TQNumberFormat &format, TQStringRef &r_list);
    // True when a message was delivered.
    bool dispatchPendingMessages(double &x_now, double &x_wake_time, bool dispatch);
    void dispatchUserSignals();

    uindex_t getPendingMessageCount() const { return m_pending_count; }
    const TQPendingMessage &getPendingMessage(uindex_t index) const { return pendingAt(index); }

protected:
    // Inserts in due order, after every record due no later. Takes over the
    // parameters; false, with them freed and nothing queued, when the list
    // cannot grow.
    bool insertPendingMessage(TQObjectHandle *target, TQNameRef message, double due_time, TQParameter *parameters,
                              uint32_t id);
    // Frees the record's fields and closes the gap.
    void removePendingMessage(uindex_t index);
    // Closes the gap without freeing: the caller has taken the record over.
    void takePendingMessage(uindex_t index);
    uint32_t nextMessageId() { return ++m_message_id; }

    // Copies white into the engine's default colour.
    void setStandardColors(TQColor black, TQColor white, TQColor grey, TQColor background);
    // A table of count entries (at most the limit), black, unnamed and
    // unallocated; false, with no table, when memory runs out.
    [[nodiscard]] bool makeColorTable(uint32_t count);
    TQColor *colorTableEntries() { return m_color_table.colors; }
    void freeColorTable();
    void setPixelLayout(const TQPixelLayout &layout) { m_pixel_layout = layout; }

private:
    TQPendingMessage &pendingAt(uindex_t index) const { return m_pending_messages[m_pending_first + index]; }
    // Room for one more record at the end of the live ones.
    bool reservePendingSlot();
    void freePendingMessages();

    // The live records are [first, first + count) of the array: delivery
    // takes the first one without moving the rest.
    TQPendingMessage *m_pending_messages;
    uindex_t m_pending_capacity;
    uindex_t m_pending_first;
    uindex_t m_pending_count;
    // Object moves in progress; advanced by the waits once moves exist.
    TQDLList *m_moves;
    bool m_moves_locked;
    double m_locked_time;
    uint32_t m_message_id;
    TQColor m_black;
    TQColor m_white;
    TQColor m_grey;
    TQColor m_background;
    TQColorTable m_color_table;
    TQPixelLayout m_pixel_layout;
    TQRunloopAction *m_runloop_actions;
    TQModalLoopHook *m_modal_loop_hooks;
    // "internal" or "system"; null until one is set.
    TQStringRef m_beep_sound;
};
