// The stack: the object that owns a window, its cards, the controls shown on
// them, its audio and video clips and its substacks, and that stands between
// its cards and the root dispatch object on the message path.
//
// Cards, controls and clips are held through the object base until their
// classes exist; what a stack asks of them goes through the few card steps
// at the top of stack.cpp. Windows belong to the platform layer: a stack
// never has one yet, and what needs one does nothing.
#pragma once

#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack-accelerators.h"
#include "engine/objects/stack/window-mode.h"
#include "engine/render/regions.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/statement.h"
#include "graphics/geometry.h"

#include <cstdint>
#include <vector>

class TQObjectIdCache;
class TQDrawContext;
class TQWindowSurface;
struct TQTileCache;
struct TQStackWindowShape;
struct TQGImage;
struct TQGContext;
class TQButton;
class TQControl;
class TQGroup;
class TQExpression;
class TQObjectInputStream;
class TQObjectOutputStream;

// Stack flag word bits.
constexpr uint32_t kTQStackFlagStyleMask = 0x7;
constexpr uint32_t kTQStackFlagCantDelete = 0x4000;
// The abort key does not interrupt while the stack is the default one.
constexpr uint32_t kTQStackFlagCantAbort = 0x10000;
constexpr uint32_t kTQStackFlagCantModify = 0x40000;
constexpr uint32_t kTQStackFlagDynamicPaths = 0x80000;
constexpr uint32_t kTQStackFlagDecorationsExplicit = 0x200000;
constexpr uint32_t kTQStackFlagHcAddressing = 0x400000;
constexpr uint32_t kTQStackFlagResizable = 0x1000000;
constexpr uint32_t kTQStackFlagDestroyWindow = 0x10000000;
constexpr uint32_t kTQStackFlagDestroyStack = 0x20000000;
constexpr uint32_t kTQStackFlagLinkAttributes = 0x20;
constexpr uint32_t kTQStackFlagOldVersion = 0x40;
constexpr uint32_t kTQStackFlagMenubar = 0x20000;
constexpr uint32_t kTQStackFlagTitle = 0x2000000;
constexpr uint32_t kTQStackFlagStackFiles = 0x80000000;
constexpr uint32_t kTQStackInitialFlags = 0x1200840;

// Stack state word bits.
constexpr uint32_t kTQStackStateHasFocus = 0x10;
constexpr uint32_t kTQStackStateMoved = 0x2000;
constexpr uint32_t kTQStackStateOpening = 0x8000;
constexpr uint32_t kTQStackStateSuspended = 0x10000;
constexpr uint32_t kTQStackStateMarkedOnly = 0x20000;
constexpr uint32_t kTQStackStateIconic = 0x40000;
constexpr uint32_t kTQStackStateAdoptedWindow = 0x200000;
constexpr uint32_t kTQStackStateClosing = 0x400000;
// A re-show or new rectangle asked for while the screen was locked.
constexpr uint32_t kTQStackStateWindowPending = 0x800000;
constexpr uint32_t kTQStackStateBeingDeleted = 0x1000000;
constexpr uint32_t kTQStackStateTitleStale = 0x4000000;
constexpr uint32_t kTQStackStateSyncingRect = 0x40000000;
constexpr uint32_t kTQStackStateEffectRunning = 0x20000000;

// Second flag word bits.
constexpr uint32_t kTQStackFlag2IgnoreMouseEvents = 0x20000;
constexpr uint32_t kTQStackFlag2BehaviorsPending = 0x40000;
constexpr uint32_t kTQStackFlag2Blocked = 0x100000;
constexpr uint32_t kTQStackFlag2ModifiedMark = 0x200000;
constexpr uint32_t kTQStackFlag2HeldForSubstacks = 0x400000;
constexpr uint32_t kTQStackFlag2BehaviorSource = 0x800000;
constexpr uint32_t kTQStackFlag2Fullscreen = 0x1000000;

// How a full-screen stack's content fills the display; the numbers are the
// fullscreenMode property's. None is the content as it is, outside full
// screen.
enum TQFullscreenMode : int32_t
{
    kTQFullscreenModeNone = 0,
    // "": as it is.
    kTQFullscreenModeAsIs = 1,
    kTQFullscreenModeExactFit = 2,
    kTQFullscreenModeLetterbox = 3,
    kTQFullscreenModeNoBorder = 4,
    kTQFullscreenModeNoScale = 5,
    kTQFullscreenModeShowAll = 6,
};

// The link colours a stack may set for itself.
struct TQStackLinkAttributes
{
    TQColor color;
    TQStringRef color_name;
    TQColor hilite_color;
    TQStringRef hilite_color_name;
    TQColor visited_color;
    TQStringRef visited_color_name;
    bool underline;
};

// Menu byte bits.
constexpr uint8_t kTQStackMenuScrolling = 0x1;
constexpr uint8_t kTQStackMenuScriptOnly = 0x2;
constexpr uint8_t kTQStackMenuLineEndings = 0x1C;
constexpr uint8_t kTQStackMenuLockedToplevel = 0x20;

// Window callback codes.
constexpr uint32_t kTQStackWindowDeleting = 0;
constexpr uint32_t kTQStackWindowCreated = 1;
constexpr uint32_t kTQStackWindowDestroyed = 2;
constexpr uint32_t kTQStackWindowToolChanged = 3;

typedef void (*TQStackWindowCallback)(void *user_data, TQStack *stack, uint32_t code);

class TQExternalList;
class TQStack : public TQObject
{
public:
    // The tool, the stacking and refreshes reach every platform view
    // inside.
    void toolChanged(uint32_t tool) override;
    void layerOrderChanged() override;
    void transformChanged() override;
    TQStack();
    ~TQStack() override;

    // A copy of the source (no cards, controls or clips yet: see
    // createCopy), named "Stack <seconds>" when the source has no name.
    TQStack(const TQStack &source);
    // A copy with copies of the source's cards, controls and clips. Fails
    // (null) when one of them cannot be copied: the copy never goes on
    // without one.
    [[nodiscard]] static bool createCopy(const TQStack &source, TQStack *&r_copy);

    int32_t getType() const override { return kTQObjectTypeStack; }
    const char *getTypeName() const override { return "stack"; }
    // The stack table (stack-properties.cpp), whose accessors reach the
    // window fields kept for a closed stack.
    const TQPropertyTable *getPropertyTable() const override;
    friend struct TQStackProperties;
    // Setter overrides: ids stay above the ids given out, names take no
    // commas, and what every object of the stack inherits redraws them all.
    void setIdProperty(TQExecContext &ctxt, const uint32_t &id) override;
    void setNameProperty(TQExecContext &ctxt, const TQStringRef &name) override;
    void setTextFontProperty(TQExecContext &ctxt, const TQStringRef &font) override;
    void setBlendLevelProperty(TQExecContext &ctxt, const uint16_t &level) override;
#define TQ_STACK_INHERITED_SETTER(Name, Type) void Name(TQExecContext &ctxt, Type value) override;
#include "engine/objects/stack/stack-inherited-setters.def"
#undef TQ_STACK_INHERITED_SETTER
    TQObjectHandle *getStack() override { return getHandle() != nullptr ? getHandle()->retain() : nullptr; }
    bool visitSelf(TQObjectVisitor *visitor) override { return visitor->onStack(this); }
    bool visitChildren(uint32_t options, uint32_t part, TQObjectVisitor *visitor) override;
    // The new font passes on to the open children.
    bool updateFont(TQFont *font, bool changed) override;

    // ---- life ----
    void close() override;
    // A user's delete: checks with cantDelete, deletes the substacks first.
    bool deleteObject(bool ask = true) override;
    // Whether the stack and everything in it may be deleted now; records
    // kTQExecErrorObjectNotDeletable with the long name when not.
    bool checkDeletable(bool ask = true) override;
    void removeReferences() override;
    // Names a stack made from a pickle so that it does not clash, makes it
    // a top-level stack centred on the default stack, and opens it.
    void paste();
    // Runs the script-only stack's script and gives it a card. False when
    // the card could not be made.
    bool setScriptOnlyScript(TQStringRef script);
    bool isScriptOnly() const { return (m_menu_byte & kTQStackMenuScriptOnly) != 0; }
    // 0 LF, 1 CR, 2 CR LF: how a script-only stack's file ended its lines.
    uint32_t getLineEndingStyle() const { return uint32_t(m_menu_byte & kTQStackMenuLineEndings) >> 2; }
    void setLineEndingStyle(uint32_t style)
    {
        m_menu_byte = uint8_t((m_menu_byte & ~kTQStackMenuLineEndings) | ((style << 2) & kTQStackMenuLineEndings));
    }
    // A plain script file run as the only stack: stores and parses the
    // text; false, with a line on standard error, when it does not parse or
    // has no handler.
    bool setScriptFromText(TQStringRef text);

    // ---- the stored record ----
    // The stack, its cards, controls, clips and substacks. Statuses 0, 2, 3.
    uint32_t saveRecord(TQFileHandle *handle, TQObject *card, bool force_extended, uint32_t version) override;
    // Stacks are read through loadStackRecord.
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override;
    uint32_t saveExtendedData(TQObjectOutputStream &stream, TQObject *card, uint32_t version) override;
    uint32_t loadExtendedDataIfPresent(TQObjectInputStream &stream, uint32_t version, uint32_t remaining) override;
    // The stack's own record and its cards, controls and clips; the caller
    // has consumed the tag.
    uint32_t loadStackRecord(TQFileHandle *handle, uint32_t version, uint8_t tag);
    // Substack records while the next tag is a stack's.
    uint32_t loadSubstacks(TQFileHandle *handle, uint32_t version);
    // Groups on no card or on several become shared.
    void markSharedGroups();
    // "name,path" lines; lines without a path are passed over.
    [[nodiscard]] bool setStackFilesFromText(TQStringRef text);
    [[nodiscard]] bool getStackFilesText(TQStringRef &r_text) const;
    // The stack the stack-file list names for the name, loaded from its file.
    TQStack *findStackInStackFiles(TQStringRef name);
    const TQStackLinkAttributes *getLinkAttributes() const { return m_link_attributes; }
    // Copies the attributes in; null removes them.
    [[nodiscard]] bool setLinkAttributes(const TQStackLinkAttributes *attributes);
    uint32_t getIcon() const { return m_icon; }
    void setIcon(uint32_t id) { m_icon = id; }
    void setDecorations(uint16_t decorations) { m_decorations = decorations; }
    void setMenubar(TQNameRef name);
    TQNameRef getMenubar() const { return m_menubar; }
    void setScroll(int32_t scroll) { m_scroll = scroll; }
    int32_t getScroll() const { return m_scroll; }

    // ---- coordinate maps: card, window (logical), device pixels ----
    // The view is the scale factor and full-screen fitting; the identity
    // for a plain window.
    TQGAffineTransform getScrollTransform() const;
    TQGAffineTransform getCardToWindowTransform() const;
    TQGAffineTransform getCardToGlobalTransform() const;
    TQGAffineTransform getDeviceTransform() const;
    float getMaxDeviceScale() const;
    TQPoint windowPointToCardPoint(TQPoint point) const;
    TQPoint cardPointToWindowPoint(TQPoint point) const;
    // {0, 0, width, height + scroll} of the stack size in card space.
    TQRectangle getCardRect() const;
    // Points are truncated toward zero and clamped to 16 bits; rectangles
    // map as their bounding box, left and top clamped to 16 bits signed,
    // width and height to 16 bits unsigned.
    static TQPoint MapPoint(const TQGAffineTransform &transform, TQPoint point);
    static TQRectangle MapRect(const TQGAffineTransform &transform, const TQRectangle &rect);
    // The largest version the stack and everything in it need.
    uint32_t getMinimumSaveVersion();

    // ---- the window's pixels (stack-render.cpp) ----
    // The surface of the stack's window (not owned); null detaches it. With
    // a surface the stack keeps a tile cache when one can be made, else each
    // update draws directly. Without one, redraw requests have no window to
    // mark and are dropped.
    void setWindowSurface(TQWindowSurface *surface);
    TQWindowSurface *getWindowSurface() const { return m_surface; }
    TQTileCache *getTileCache() const { return m_tile_cache; }
    // The bounds of the window region the next update redraws; empty when
    // none.
    TQGIntegerRectangle getUpdateArea() const;
    bool isUpdateRegionPending() const { return m_update_pending; }
    // Adds the part of the window rectangle (window coordinates) that shows
    // the stack's view to the update region.
    void invalidateWindowRect(const TQRectangle &rect);
    // Marks the window area of a card rectangle for the next update.
    void dirtyRect(const TQRectangle &rect);
    // Everything on the current card is laid out and drawn again.
    void dirtyAll();
    // Around a visit to other cards that only draws them elsewhere (printing)
    // and comes back: the window still shows what it showed, so what the
    // next update redraws goes back to what it was before the visit. False,
    // nothing held, when the stack has no window surface or memory runs out.
    [[nodiscard]] bool holdWindowUpdate(TQRegionRef &r_held);
    // The held region (null for none) is taken over; the tile cache's frame
    // is made again where the window next needs it.
    void restoreWindowUpdate(TQRegionRef held);
    // The update pass for this stack alone (applyPendingGeometry).
    void update();
    // Redraws the update region at once, leaving it as it is.
    void redrawUpdateRegion();
    // Redraws the region of the card (card coordinates) at once.
    void redrawCardRegion(TQRegionRef region);
    // The tile cache's frame: the card's layers over the stack's black
    // scenery layer. Nothing without a tile cache. With a device area, only
    // the tiles it touches are visited and made again.
    void rebuildSceneryLayer();
    void rebuildSceneryLayer(const TQGIntegerRectangle &area);
    // The tile cache's picture of the card rectangle as the window shows
    // it; false without a tile cache or when its compositor keeps none.
    bool snapshotFromTileCache(const TQRectangle &rect, TQGImage *&r_image);
    // The platform's redraw callback: the device area of the window comes
    // from the card (through the tile cache when the stack has one).
    void redrawWindowArea(TQWindowSurface *surface, const TQGIntegerRectangle &area);
    // After the stack took a new size, marks the strips it uncovered beyond
    // the old one.
    void redrawExposedArea(uint16_t old_width, uint16_t old_height);
    // Draws the current card for the dirty rectangle (card coordinates).
    virtual void render(TQDrawContext *context, const TQRectangle &dirty);
    // False for a stack that draws its window itself rather than through
    // its card's layers in the tile cache.
    virtual bool composesCardLayers() const { return true; }
    // Draws the card area under the rectangle (card coordinates) into a
    // graphics-library context, shifted by the scroll as the window shows it.
    void renderIntoGraphicsContext(TQGContext *context, const TQGRectangle &rect);
    // The window rectangle of the view given to the window now, or, while
    // the screen is locked or updates are deferred for an open visible
    // stack, by the next update pass.
    void setWindowRectDeferred();
    // The update pass's part: a window rectangle left waiting is applied,
    // the tile cache's frame rebuilt and the update region redrawn.
    void applyPendingGeometry();
    bool isGeometryPending() const { return m_geometry_pending; }
    // A rectangle changed under a screen lock; the update pass applies it.
    bool isWindowRectPending() const { return (getState() & kTQStackStateWindowPending) != 0; }
    // Fits the card to the rectangle set under the lock and marks the whole
    // window; false when there was nothing pending.
    bool resyncWindowRect();
    // Builds the window shape from the alpha of the image named by
    // windowShape; false when the window stays unshaped (no such image, an
    // opaque one, or no platform to shape it).
    bool loadWindowShape();
    bool hasWindowShape() const { return m_window_shape_record != nullptr; }
    TQStackWindowShape *getWindowShapeRecord() const { return m_window_shape_record; }
    // Frees the old record, keeps the new one, gives it to the window and
    // redraws the whole stack.
    void setWindowShape(TQStackWindowShape *record);
    // Frees the record; the window is left as it is.
    void destroyWindowShape();
    // The before-image of a visual effect: 0 with a snapshot taken, 0
    // without one when there is nothing to take it from.
    uint32_t takeEffectSnapshot(const TQRectangle &rect);
    TQGImage *getEffectSnapshot() const { return m_effect_snapshot; }
    void moveEffectSnapshotFrom(TQStack *other);
    void releaseEffectSnapshot();

    // ---- opening ----
    // A main stack with substacks (or any, forced) is held open for them
    // without counting as open.
    void holdForSubstacks(bool force);
    void releaseForSubstacks(bool force);
    // Opens the stack without a window: the opening messages in order, and
    // the stack counts as open. False when a message ended in an error.
    bool openHeadless();
    // Gives a stack without cards its first card; false out of memory.
    bool ensureCard();
    // Lets "saveStackRequest" refuse, then saves the main stack's file; the
    // version -1 chooses. 0 or 2 with the reason in the result.
    uint32_t saveToFile(TQStringRef path, int32_t version);

    // ---- message path and events ----
    TQMessageStatus handle(uint32_t kind, TQNameRef message, TQParameter *parameters, TQObject *pass_from) override;
    void timer(TQNameRef message, TQParameter *parameters) override;
    void focusIn();
    void focusOut() override;
    void mouseLeave();
    bool mouseMove(int16_t x, int16_t y) override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool release) override;
    bool keyDown(TQStringRef text, uint32_t key) override;
    bool keyUp(TQStringRef text, uint32_t key) override;
    void setRect(const TQRectangle &rect) override;
    bool mouseDoubleDown(uint16_t button) override;
    bool mouseDoubleUp(uint16_t button) override;
    // An open stack's current card takes it.
    void dragStart() override;
    // Whether the stack takes events now: open and not closing.
    bool isActive() const;

    // ---- what the message path asks ----
    // The tool in force for the object: the engine's tool.
    uint32_t getEffectiveTool(TQObject *object) const;
    // The next object id, never reused; the counter is the stack's id.
    uint32_t allocateObjectId();
    // The object's script as the parser reads it (retained).
    TQStringRef copyScriptForParsing(TQObject *object) const;
    bool getLegacyAddressing() const { return (getFlags() & kTQStackFlagHcAddressing) != 0; }
    void setLegacyAddressing(bool on) { setFlag(on, kTQStackFlagHcAddressing); }

    // ---- fields ----
    TQStringRef getFileName() const { return m_file_name; }
    void setFileName(TQStringRef name);
    TQStringRef getExternals() const { return m_externals; }
    // Null while no external of the stack offers a handler.
    TQExternalList *getExternalList() const { return m_external_list; }
    void setExternals(TQStringRef text);
    TQStringRef getLabel() const { return m_label; }
    void setLabel(TQStringRef label);
    uint32_t getStackFlags() const { return m_flags2; }
    // False when nothing changed.
    bool setStackFlag(bool on, uint32_t bits);
    // Every object of the stack resolves its behaviour reference; false at
    // the first failure.
    bool resolveBehaviors();
    uint8_t getMenuByte() const { return m_menu_byte; }
    // ---- a stack shown as a button's menu ----
    bool isBuiltMenu() const { return m_built_menu != 0; }
    void setBuiltMenu(bool on) { m_built_menu = on ? 1 : 0; }
    // From the menu's top to the middle of the chosen item of an option menu.
    void setMenuItemOffset(uint16_t offset) { m_menu_item_offset = offset; }
    // The offset of the n-th button of the current card, else the fallback;
    // answers it.
    uint16_t setChosenItemOffset(uint32_t n, uint16_t fallback);
    // The item whose accelerator is the key with the current modifiers, into
    // cascades: its text, or the cascade items' texts and its own joined
    // with "|"; empty when none. False only out of memory.
    bool findMenuItemByAccelerator(uint32_t key, TQStringRef &r_text, bool &r_disabled);
    // The pick a release of the mouse button makes in this menu: the
    // current card's focused item while it is armed, else the control
    // under the pointer. A list field gives its hilited line and its
    // number, a button its text (its name when the menu reports names) and
    // its number among the card's controls; cascade items, separators and
    // disabled items pick nothing. Then the card of an author's menu hears
    // the release. True with r_text retained when something was picked.
    [[nodiscard]] bool menuPickFromMouse(uint16_t button, TQStringRef &r_text, uint16_t &r_number);
    // The pick a key (Space, Return, Enter) makes: an author's menu stack
    // leaves the key to its card and picks nothing itself; a built or list
    // menu picks its armed item (or the list's hilited line), as the pointer
    // does, and its card loses the keyboard focus.
    [[nodiscard]] bool menuPickFromKey(TQStringRef text, uint32_t key, TQStringRef &r_text, uint16_t &r_number);
    // Turns the stack into a list menu of the controls (a list field, or
    // buttons), width by height: a card of them, bordered by the look.
    // Answers the last control added; null when no card could be made.
    TQObject *buildListMenu(TQControl *const *controls, uint32_t count, uint16_t width, uint16_t height);
    // The buttons that show this stack as their named menu; each is told
    // when the stack goes. Adding a listed button changes nothing.
    void addMenuButton(TQButton *button);
    void removeMenuButton(TQButton *button);
    // The controls of the current card answer their accelerators in the
    // button's stack too, or no longer.
    void propagateToCardControls(TQButton *button);
    void propagateDetachToCardControls(TQButton *button);
    // ---- a menu cut to its display (stack-menu.cpp) ----
    // A scrolling menu taller than its display is cut to it when it opens
    // and scrolls its items under arrow strips.
    void setScrollingMenu(bool on);
    bool isScrollingMenu() const { return (m_menu_byte & kTQStackMenuScrolling) != 0; }
    // A scrolling menu that shows only part of its items.
    bool isCutMenu() const;
    int16_t getMenuScrollOffset() const { return m_menu_scroll_offset; }
    uint16_t getMenuFullHeight() const { return m_menu_full_height; }
    // Moves every control down by delta (up when negative).
    void scrollMenuBy(int32_t delta, bool redraw);
    // Scrolls until the item's rectangle is clear of the arrow strips.
    void scrollMenuToItem(const TQRectangle &item);
    // The pointer over a cut menu: true while it lies in a scroll zone,
    // which scrolls the menu a step at a time.
    bool trackMenuScrollZone(int16_t x, int16_t y);
    // One step of the zone's scrolling; true while the zone goes on.
    bool stepMenuScroll();
    void drawMenuScrollArrows(TQDrawContext *context, const TQRectangle &dirty);
    uint16_t getDecorations() const { return m_decorations; }
    uint16_t getMinWidth() const { return m_min_width; }
    uint16_t getMinHeight() const { return m_min_height; }
    uint16_t getMaxWidth() const { return m_max_width; }
    uint16_t getMaxHeight() const { return m_max_height; }
    void setSizeLimits(uint16_t min_width, uint16_t min_height, uint16_t max_width, uint16_t max_height);
    uint8_t getPreviousBlend() const { return m_previous_blend; }
    int32_t getWindowMode() const { return m_window_mode; }
    TQWindowId getWindow() const { return m_window; }
    bool hasWindow() const { return m_window != 0; }
    // Makes the window without showing it; false headless or when the
    // platform makes none.
    bool ensureWindow();
    // This stack, closed, takes over the other's open window with its
    // geometry, view and mode, after the other's current card has heard
    // "closeCard" and "closeStack"; false when there is no such window or a
    // handler failed.
    bool takeOverWindow(TQStack *other);
    // A platform window made elsewhere becomes this stack's, at the
    // rectangle the driver reports; false when it reports none.
    bool adoptWindow(TQWindowId window);
    const TQRectangle &getStoredRect() const { return m_stored_rect; }
    uint32_t getShowInvisiblesSetting() const { return m_show_invisibles; }
    void setShowInvisibles(uint32_t value) { m_show_invisibles = value; }
    bool getEffectiveShowInvisibles() const;
    bool getShowInvisibles() const { return getEffectiveShowInvisibles(); }
    bool getCantModify() const { return (getFlags() & kTQStackFlagCantModify) != 0; }
    bool isEditingBackground() const { return m_editing != nullptr; }
    // The mode the stack's window is in; closed while it has none, iconic
    // while iconified.
    uint32_t getEffectiveMode() const
    {
        return m_window_mode != kTQWindowModeClosed && (getState() & kTQStackStateIconic) != 0
                   ? uint32_t(kTQWindowModeIconic)
                   : uint32_t(m_window_mode);
    }
    void setIdleCallback(void (*callback)(TQStack *)) { m_idle_callback = callback; }
    bool handlesIdle();

    // ---- rings ----
    TQObject *getCards() const { return m_cards; }
    TQObject *getCurrentCard() const { return m_current_card; }
    TQObject *getControls() const { return m_controls; }
    TQStack *getSubstacks() const { return m_substacks; }
    TQObject *getBackgroundBeingEdited() const { return m_editing; }

    // ---- background editing ----
    // While a background is edited the stack shows one temporary card that
    // holds the group's children, which make the control ring meanwhile.
    // Starting does nothing on a closed stack; another background being
    // edited is put back first.
    void startEditingBackground(TQGroup *group);
    void stopEditingBackground();
    // Stops when a background is being edited, else nothing.
    void endBackgroundEditing();
    // The main stack: itself for a main stack, else its owner.
    TQStack *getMainStack();
    bool isMainStack() const;
    // A new top-level stack: owned by the first top-level stack (or the
    // root object) and listed with the others.
    void adoptAsTopLevel();
    // A copy of this stack as a new top-level stack, placed on the default
    // stack; "newStack" is sent to it. Null when it could not be copied.
    TQStack *createCopyAsNewStack();
    // Links a substack at the end of the substacks and owns it.
    void appendSubstack(TQStack *substack);
    void removeSubstack(TQStack *substack);
    // Links a control or clip in or out of its ring only.
    void appendControl(TQObject *control);
    void removeControl(TQObject *control);
    // Links at the end of the clip ring, numbers it, owns it and sends
    // "newAudioclip" / "newVideoclip"; removal sends the deletion message
    // first.
    void appendAudioClip(TQObject *clip);
    void removeAudioClip(TQObject *clip);
    void appendVideoClip(TQObject *clip);
    void removeVideoClip(TQObject *clip);

    // ---- cards ----
    // Owns the card; after the current card (and going to it) or as the
    // first and current card; sends "newCard".
    void addCard(TQObject *card);
    // At the end of the cards, with no message; the first becomes current.
    void appendCard(TQObject *card);
    // Makes a new stack one of the engine's own (a tooltip, a popup): named,
    // refusing messages, with one card of the template refusing them too.
    void becomePrivate(TQNameRef name);
    void removeCard(TQObject *card);
    // 1 or less: first; past the end: last.
    void moveCardToPosition(TQObject *card, uint32_t number);
    // The card's 1-based position; 0 when it is not in the ring.
    uint32_t getCardNumber(const TQObject *card) const;
    // On a closed stack the card just becomes current. Changing the card of
    // an open stack comes with card opening: it answers false, unchanged.
    bool setCurrentCard(TQObject *card, bool add_to_history, bool dynamic_path);
    bool gotoCardIfAllowed(TQObject *card, bool add_to_history, bool dynamic_path);
    // Steps through count cards after the current one (only marked ones
    // while marked-only lookups are on); the abort key stops it with 488.
    void showCards(TQExecContext &ctxt, uint32_t count);
    // Sort codes: types 7 text, 8 binary, 9 numeric, 10 international, 11
    // dateTime; directions 12 ascending, 13 descending. The key is evaluated
    // with each card current; with marked only, unmarked cards sort last.
    void sortCards(TQExecContext &ctxt, uint32_t direction, uint32_t type, TQExpression *key, bool marked_only);
    // Every card for which the condition holds (every card without one) is
    // marked or unmarked; the current card is put back.
    void markCardsWhere(TQExecContext &ctxt, TQExpression *condition, bool mark);
    // The find command (stack-find.cpp): from the current card round the
    // ring for the text in the find mode (field-find.h), in the field only
    // when given. The result is empty when found,
    // "not found" after a full round.
    void findText(TQExecContext &ctxt, uint32_t mode, TQStringRef text, TQObject *field);
    // Marks or unmarks every card whose fields hold the text.
    void markCardsByFinding(TQExecContext &ctxt, uint32_t mode, TQStringRef text, TQObject *field, bool mark);
    uint32_t countCards() const;
    // The group leaves the current card and its children take its place on
    // the card; the group stays the stack's. False when the current card
    // does not show it.
    bool ungroup(TQObject *group);
    // Without windows a mode is recorded, not shown: closed and default take
    // the stack's own mode. Opens the stack headless when it is closed, else
    // brings it to the front of the open stacks.
    bool openInMode(int32_t mode);
    // The mode default asks for: the default-mode hint's, else closed. Hint 1
    // is modeless and each next hint the next mode.
    int32_t getHintedMode() const
    {
        uint32_t t_hint = getFlags() & kTQStackFlagStyleMask;
        return t_hint != 0 ? int32_t(kTQWindowModeModeless) - 1 + int32_t(t_hint) : int32_t(kTQWindowModeClosed);
    }

    // ---- object ids ----
    void addToIdCache(TQObject *object);
    void removeFromIdCache(TQObject *object);
    TQObject *findInIdCache(uint32_t id);
    TQObjectIdCache *getIdCache() const { return m_id_cache; }

    // ---- lookups ----
    // Card lookups by chunk kind (10 this, 11-20 first-tenth, 21 last, 22
    // next, 23 previous, 24 middle, 25 any, 27 id, 28 number or name).
    TQObject *findCard(uint32_t kind, TQValueRef expression, int32_t type);
    TQObject *findRelativeCard(uint32_t kind);
    TQObject *findCardById(uint32_t id);
    TQObject *findCardByName(TQStringRef name);
    TQObject *getCardById(uint32_t id);
    bool cardPassesFilters(TQObject *card) const;
    void beginMarkedCardsOnly() { setState(true, kTQStackStateMarkedOnly); }
    void endMarkedCardsOnly() { setState(false, kTQStackStateMarkedOnly); }
    void setBackgroundFilter(uint32_t group_id) { m_background_filter = group_id; }
    void clearBackgroundFilter() { m_background_filter = 0; }
    // The 1-based position or count as the chunk code needs it.
    bool countObjects(int32_t type, TQObject *stop, uint32_t &r_count);
    // The object of the type with the id: this stack's clips or controls,
    // then the main stack's tree, then every open stack.
    TQObject *findObjectById(int32_t type, uint32_t id);
    TQObject *findObjectByIdInTree(int32_t type, uint32_t id);
    TQObject *findObjectByName(int32_t type, TQStringRef name);
    TQObject *findObjectByNameInTree(int32_t type, TQStringRef name);
    TQObject *findControlById(int32_t type, uint32_t id);
    TQObject *findControlByName(int32_t type, TQStringRef name);
    TQObject *findClip(uint32_t kind, TQValueRef expression, int32_t type);
    TQObject *findClipById(int32_t type, uint32_t id);
    TQObject *findClipByName(int32_t type, TQStringRef name);
    // Backgrounds (type 48) by chunk kind, among the stack's groups.
    TQObject *findBackground(uint32_t kind, TQValueRef expression, int32_t type);
    TQObject *findRelativeBackground(uint32_t kind);
    // This stack or a substack whose window it is.
    TQStack *findStackOfWindowIn(TQWindowId window);
    // Keeps, copies in or deletes substacks so that they are the listed
    // ones, in order. False, with kTQExecErrorUnknownSubstack naming it, when
    // a name found no stack.
    bool setSubstacksFromText(TQStringRef text);
    // This stack when the type is 41 and the name designates it.
    TQStack *nameMatches(int32_t type, TQStringRef name);
    TQStack *findSubstack(TQStringRef name);
    TQStack *findSubstackOrSelf(TQStringRef name);
    TQStack *findStackByName(TQStringRef name);

    // ---- files ----
    // The path against the folder of the stack's file (or its main stack's);
    // false when neither has a folder. An empty path gives empty text.
    [[nodiscard]] bool resolveFilePath(TQStringRef path, TQStringRef &r_path) const;
    // The resolved path when a file exists there, else the path as given.
    TQStringRef resolveExistingFilePath(TQStringRef path) const;
    [[nodiscard]] bool resolveFilePathFromCurrentFolder(TQStringRef path, TQStringRef &r_path) const;

    // ---- geometry ----
    TQRectangle cardRectToGlobalRect(const TQRectangle &rect) const;
    TQRectangle globalRectToCardRect(const TQRectangle &rect) const;
    TQRectangle getEffectiveRect(bool effective) const;
    // The content area as a solid rectangle in card coordinates.
    bool lockShape(TQObjectShape &r_shape) override;
    void constrainSize(uint16_t &x_width, uint16_t &x_height) const;

    // ---- window callbacks ----
    bool addWindowCallback(void *user_data, TQStackWindowCallback callback);
    void removeWindowCallback(void *user_data, TQStackWindowCallback callback);
    void notifyWindowCallbacks(uint32_t code);
    // The externals load when the window is first made (secure mode
    // permitting) and stay until the stack is deleted.
    void loadExternals();
    void unloadExternals();
    // The step of the message path after the stack's own script.
    TQMessageStatus handleExternals(uint32_t kind, TQNameRef message, TQParameter *parameters);

    // ---- the view: scale, full screen and window geometry (stack-view.cpp) ----
    // The window shows the stack through the view transform (stack to window
    // coordinates); the device scale takes window coordinates to pixels.
    struct Geometry
    {
        TQRectangle stack_rect;
        TQRectangle window_rect;
        TQGAffineTransform view;
    };
    // How content of the stack's size fits a window of the given size in a
    // full-screen mode (0 and 1: as it is).
    static TQGAffineTransform computeViewTransform(int32_t mode, float stack_width, float stack_height,
                                                   float window_width, float window_height);
    // The integer bound of the transformed rectangle, clamped to 16 bits.
    static TQRectangle MapRectBound(const TQGAffineTransform &transform, const TQRectangle &rect);
    Geometry computeGeometry(const TQRectangle &requested) const;
    void applyGeometry(bool keep_on_display);
    // Stores the rectangle asked for and answers the stack rectangle that
    // results.
    TQRectangle setRequestedRect(const TQRectangle &rect);
    const TQRectangle &getRequestedRect() const { return m_requested_rect; }
    // The platform moved or resized the window: the stack takes its
    // rectangle through the view. Only full screen redraws the whole window;
    // otherwise what a larger window shows is redrawn.
    void windowReshaped(bool send_messages);
    bool isFullscreen() const;
    void setFullscreen(bool on);
    int32_t getFullscreenMode() const { return m_fullscreen_mode; }
    void setFullscreenMode(int32_t mode);
    double getScaleFactor() const { return m_scale_factor; }
    void setScaleFactor(double factor);
    double getDeviceScale() const { return m_device_scale; }
    void setDeviceScale(double scale);
    const TQGAffineTransform &getViewTransform() const { return m_view_transform; }
    TQGAffineTransform getWindowToScreenTransform() const;
    const TQRectangle &getWindowRect() const { return m_window_rect; }
    const TQRectangle &getViewRect() const { return m_view_rect; }
    TQPoint windowToStackPoint(TQPoint point) const;
    TQPoint stackToWindowPoint(TQPoint point) const;
    // Draws the window area (window coordinates) through the view, with
    // black bars where a full-screen mode leaves the window uncovered.
    void renderView(TQGContext *context, const TQRectangle &window_area);
    TQRectangle getPlatformWindowRect();
    // The compositor settings, on the stack's tile cache; 0 without one.
    bool hasTileCache() const { return m_tile_cache != nullptr; }
    void setAcceleratedRendering(bool on);
    void setCompositorType(int32_t type);
    int32_t getCompositorType() const;
    void setCompositorCacheLimit(uint32_t bytes);
    uint32_t getCompositorCacheLimit() const;
    void setCompositorTileSize(uint32_t size);
    uint32_t getCompositorTileSize() const;

    // ---- visual effects (stack-effects.cpp) ----
    // Plays and empties the queue of effects on the window over the area
    // (card coordinates), then marks the area for a normal redraw. A stack
    // not shown, or without a snapshot, drops the queue. r_aborted tells
    // whether a wait of the effect was interrupted.
    void runVisualEffects(const TQRectangle &area, bool &r_aborted);
    // ---- keyboard mnemonics (stack-accelerators.cpp) ----
    // Keys are folded when added and when searched; the first entry wins.
    [[nodiscard]] bool addMnemonic(TQObject *object, uint32_t key);
    void removeMnemonic(TQObject *object);
    TQObject *findMnemonic(uint32_t key) const;

    // ---- focus, cursor, menu bar, title and opacity (stack-focus.cpp) ----
    // The standard cursor (0-28) of the current tool.
    uint32_t chooseToolCursor() const;
    // Only with a window: the busy cursor wins; set when forced or changed.
    void setCursor(uint32_t cursor, bool force);
    void resetCursor(bool force);
    void beginIBeamCursor();
    void endIBeamCursor();
    void hideCursorIfUnderMouse();
    // Chooses the cursor again and sends "mouseEnter" to the current card.
    void resetCursorAndEnter();
    // The cursor last set on the window, or kTQStackNoCursor.
    uint32_t getWindowCursor() const { return m_window_cursor; }
    friend void TQStackForgetStandardCursor(TQStack *stack);
    // Only for an open stack: the window asks for the input focus and the
    // current card gives the object (or the first that takes it) the focus.
    void setKeyboardFocus(TQObject *object);
    // Makes the group the menubar names current (or none) and refreshes.
    void updateMenubar();
    // The title the window shows: label or name, the card number and the
    // editable mark, or the background being edited.
    [[nodiscard]] bool composeWindowTitle(TQStringRef &r_title);
    void updateWindowTitle();
    void invalidateTitle();
    TQStringRef getAppliedTitle() const { return m_applied_title; }
    // From the update pass: the title when stale and the window opacity.
    void applyPendingWindowChanges();
    // ---- the platform window ----
    // Set by the platform layer as it makes or lets go the window.
    void setWindow(TQWindowId window) { m_window = window; }
    // The going-away notification, then the window goes.
    void destroyWindow();
    // The stack a sheet or drawer is attached to, while it exists.
    TQStack *getAttachedStack();
    // Opens in the mode, placed against the rectangle: the stack's own for
    // ordinary opens, a button's for menus, the parent's for sheets and
    // drawers. Position picks a drawer's side; 1 puts a popup exactly on
    // the rectangle.
    bool openInMode(const TQRectangle &rect, int32_t mode, TQStack *parent, int32_t position, int32_t alignment);
    // Modal and sheet stacks wait here, dispatching, until the stack closes
    // or leaves the mode. False when the wait was interrupted (the stack is
    // closed then).
    bool runModalLoop();
    // After the view took the window's rectangle (windowReshaped): the card
    // takes the stack's new size, the strips a larger window shows are
    // redrawn and, with messages, the script hears "resizeStack" and, when
    // the stack moved from previous, "moveStack".
    void windowMovedOrResized(const TQRectangle &previous, bool messages);
    // A style, decoration or full-screen change the window manager only
    // reads from a new window: the open stack's window is made again, with
    // its attributes, placement and title, and shown when the stack is.
    void recreateWindow();
    // Font files came or went: the stack takes its owner's font again, the
    // platform views inside hear of it and it redraws.
    void refreshScaledFonts();
    // The style of an open stack changed: it leaves its opening mode for
    // the style's and takes a new window.
    void restyleWindow();
    // A menu kept on its display's working area, beside the rectangle it
    // hangs from.
    void fitMenuOntoDisplay(const TQRectangle &given, int32_t mode);
    // The platform saw the window iconified or restored: state, count of
    // iconified stacks, "iconifyStack" and "uniconifyStack".
    void noteIconified();
    void noteUniconified();
    // Only the iconified bit, with the engine's count kept in step.
    void setIconified(bool iconified);

private:
    struct WindowCallback
    {
        WindowCallback *next;
        void *user_data;
        TQStackWindowCallback callback;
    };

    // The steps of deleting this stack once it may go.
    void deleteStack();
    // Unlinks from whichever ring holds the stack.
    void unlinkFromOwner();
    void clearEngineHandles();
    // Unbinds the behaviour records bound to objects of this stack.
    void releaseBehaviorRecords();
    // The current card takes the card rectangle: the stack's size (and
    // scroll), in full screen the whole window seen through the view.
    void fitCurrentCard();
    // The card ring a lookup walks.
    TQObject *cardList() const { return m_editing != nullptr ? m_saved_cards : m_cards; }
    TQObject *cardAtOrdinal(uint32_t kind, TQValueRef expression);

    TQWindowId m_window = 0;
    TQStack *m_substacks = nullptr;
    TQObject *m_cards = nullptr;
    TQObject *m_current_card = nullptr;
    TQObject *m_controls = nullptr;
    TQObject *m_editing = nullptr;
    TQObject *m_saved_current_card = nullptr;
    TQObject *m_saved_cards = nullptr;
    TQObject *m_saved_controls = nullptr;
    TQObject *m_audio_clips = nullptr;
    TQObject *m_video_clips = nullptr;
    uint32_t m_background_filter = 0;
    int32_t m_window_mode = kTQWindowModeClosed;
    int32_t m_open_position = 0;
    int32_t m_open_alignment = 0;
    TQStringRef m_label;
    TQStringRef m_applied_title;
    uint32_t m_icon = 0;
    uint32_t m_window_shape = 0;
    TQStackWindowShape *m_window_shape_record = nullptr;
    uint16_t m_min_width;
    uint16_t m_min_height;
    uint16_t m_max_width = 65535;
    uint16_t m_max_height = 65535;
    uint16_t m_decorations = 543;
    uint16_t m_menu_item_offset = 0;
    int16_t m_menu_scroll_offset = 0;
    uint16_t m_menu_full_height = 0;
    uint8_t m_menu_scroll_zone = 0;
    uint8_t m_previous_blend = 100;
    TQStringRef m_externals;
    // Built from m_externals when the window is made; kept until deletion.
    TQExternalList *m_external_list = nullptr;
    TQStringRef m_file_name;
    TQNameRef m_menubar;
    void (*m_idle_callback)(TQStack *) = nullptr;
    uint32_t m_flags2 = 0;
    TQObjectHandle *m_attached_stack = nullptr;
    int32_t m_scroll = 0;
    TQObjectIdCache *m_id_cache = nullptr;
    bool m_defer_screen_updates = false;
    // The view's window rectangle waits for the update pass.
    bool m_geometry_pending = false;
    TQRectangle m_stored_rect{};
    uint8_t m_menu_byte = 0;
    TQStringRef m_document_filename;
    WindowCallback *m_window_callbacks = nullptr;
    uint32_t m_show_invisibles = 0;
    uint8_t m_built_menu = 0;
    std::vector<TQObjectHandle *> m_menu_buttons;
    uint8_t m_cursor_held = 0;
    TQStackLinkAttributes *m_link_attributes = nullptr;
    TQStringRef *m_stack_files = nullptr;
    uint16_t m_stack_file_count = 0;
    // How the content fits a full-screen window, and the view's scale.
    int32_t m_fullscreen_mode = kTQFullscreenModeAsIs;
    double m_scale_factor = 1.0;
    TQWindowSurface *m_surface = nullptr;
    TQTileCache *m_tile_cache = nullptr;
    // The window region waiting to be redrawn (device pixels, which are the
    // window's coordinates at a device scale of 1); kept once made.
    TQRegionRef m_update_region = nullptr;
    bool m_update_pending = false;
    // Layers changed since the tile cache's last frame.
    bool m_frame_stale = true;
    uint32_t m_scenery_layer_id = 0;
    void addToUpdateRegion(const TQGIntegerRectangle &area);
    void drawWindowArea(TQWindowSurface *surface, const TQGIntegerRectangle &area);
    TQGImage *m_effect_snapshot = nullptr;
    TQRectangle m_requested_rect{};
    TQRectangle m_window_rect{};
    TQRectangle m_view_rect{};
    TQGAffineTransform m_view_transform = {1, 0, 0, 1, 0, 0};
    double m_device_scale = 1.0;
    void updateTileCacheViewport();
    // The device pixels of the window that show the stack: the whole window
    // in full screen, else the card's part.
    TQGIntegerRectangle getWindowDeviceArea() const;
    // Blacks out what a full-screen mode leaves uncovered in the area.
    void drawViewBars(TQWindowSurface *surface, const TQGIntegerRectangle &area);
    TQStackMnemonics m_mnemonics;
    uint32_t resolveCursor(uint32_t cursor);
    void applyChosenCursor();
    uint32_t m_window_cursor = 0xFFFFFFFF;
};

// ---- engine stack state ----

// The stack with the keyboard focus (between focusIn and focusOut).
extern TQObjectHandle *g_focused_stack;
// The card a dynamic-path stack went to; with TQDynamicPathFlag set,
// messages that reach another stack go to it.
extern TQObjectHandle *g_dynamic_path_object;
// Set once any stack is given externals (whose stacks open windows for
// them as messages pass).
extern bool g_stacks_have_externals;
// The template "create stack" copies; made by engine open.
extern TQStack *g_template_stack;
// The second and counter that name unnamed stack copies.
extern int32_t g_stack_copy_second;
extern int32_t g_stack_copy_counter;
// How far right and down a new stack is placed from the default stack's
// centre.
extern int16_t g_new_stack_offset;
// The engine's showInvisibles setting.
extern bool g_show_invisibles;
// Ordinary minimum stack size.
constexpr uint16_t kTQStackMinimumSize = 32;
// A new stack is 8 times this wide and high.
constexpr uint16_t kTQStackSizeUnit = 32;


// The default stack, or null when there is none.
TQStack *TQStackGetDefault();

// Full-screen mode names: "" 1, "exactFit" 2, "letterbox" 3, "noBorder" 4,
// "noScale" 5, "showAll" 6, matched caselessly.
const char *TQStackGetFullscreenModeName(int32_t mode);
[[nodiscard]] bool TQStackParseFullscreenMode(TQStringRef text, int32_t &r_mode);
// Once the screen is unlocked, the default stack plays the queued effects
// over its card (without one they are dropped); false when they were
// interrupted.
bool TQStackPlayPendingEffects();
// Tile sizes are powers of two from 16 to 256.
[[nodiscard]] bool TQStackIsValidTileSize(uint32_t size);
// The group the stack that last updated the menu bar made current; null
// while none did.
extern TQObjectHandle *g_menubar;

// Raised while the pointer is over editable field text.
extern uint32_t g_ibeam_count;
constexpr uint32_t kTQStackStandardCursorCount = 29;
constexpr uint32_t kTQStackNoCursor = 0xFFFFFFFF;
// Drops the stack's window cursor when it is a standard one (the table is
// being rebuilt).
void TQStackForgetStandardCursor(TQStack *stack);
// The window opacity (0-255) of the stored opacity percentage, which is
// 100 - blendLevel: 100 gives 255, 50 gives 127.
uint8_t TQStackGetWindowOpacityByte(uint8_t stored);
// "preOpenStack", the backgrounds', "preOpenCard" and the card's groups'
// (before), or the open messages after the window shows; the rest is left
// out when the current card changes. False when one ended in an error.
bool TQStackSendOpeningMessages(TQStack *stack, bool before);
