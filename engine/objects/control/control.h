// The base of every object that lives on a card: hit testing, finding and
// counting controls, per-card data, margins, layer attributes, creation
// placement, clone, paste and delete.
#pragma once

#include "engine/objects/object/object.h"
#include "engine/render/redraw.h"
#include "engine/runtime/geometry.h"
#include "graphics/geometry.h"

#include <cstdint>

class TQCard;
class TQCardData;
class TQExecContext;
class TQStack;
struct TQBitmapEffects;
class TQDrawContext;
struct TQTileCache;
struct TQThemeWidgetInfo;

// Flag-word bits the control base reads.
constexpr uint32_t kTQControlFlagHScrollbar = 0x400000;
constexpr uint32_t kTQControlFlagVScrollbar = 0x800000;
constexpr uint32_t kTQControlFlagLockLocation = 0x08000000;

// State-word bits of controls.
constexpr uint32_t kTQControlStateCreating = 0x4;
constexpr uint32_t kTQControlStatePressed = 0x20;
constexpr uint32_t kTQControlStateMoving = 0x80;
constexpr uint32_t kTQControlStateResizing = 0xF00;
constexpr uint32_t kTQControlStateKeepLayer = 0x20000000;
constexpr uint32_t kTQControlStateGrabbed = 0x40000000;
// Cleared by deselect and at the end of an edit drag.
constexpr uint32_t kTQControlStateEditMask = 0xF8C;

// Layer modes ("layermode").
constexpr uint8_t kTQLayerModeStatic = 0;
constexpr uint8_t kTQLayerModeDynamic = 1;
constexpr uint8_t kTQLayerModeScrolling = 2;
constexpr uint8_t kTQLayerModeContainer = 3;

// Creation codes of placeNew.
constexpr uint32_t kTQCreationPlaceAsIs = 0;
constexpr uint32_t kTQCreationCreate = 3;
constexpr uint32_t kTQCreationClone = 11;

// Keys that click a focused control.
constexpr uint32_t kTQKeySpace = 32;

// Engine-wide control settings.
extern uint16_t g_control_size_unit;  // 8
extern int16_t g_default_control_margin;  // 4
extern uint16_t g_focus_border_width;  // 2
extern int16_t g_duplicate_offset;  // 32
extern uint16_t g_default_scrollbar_width;  // 20
extern bool g_relayergroupedcontrols;
// Set while the selection is dragged to a new place: no selection handles
// are drawn meanwhile (TQSelectionList sets and clears it).
extern bool g_hide_handles;
// The control that has the pointer (13.102's); null when none.
extern TQObjectHandle *g_mouse_control;

// Margins {isRect, a, b, c, d}: with isRect left, top, right, bottom; else
// all four are a.
struct TQControlMargins
{
    bool is_rect;
    int16_t a, b, c, d;
};

class TQControl : public TQObject
{
public:
    TQControl();
    TQControl(const TQControl &source);
    ~TQControl() override;

    // ---- object operations ----
    const char *getTypeName() const override { return "control"; }
    bool visitSelf(TQObjectVisitor *visitor) override { return visitor->onControl(this); }
    void open() override;
    void close() override;
    bool deleteObject(bool ask = true) override;
    // The selection's delete, which undo can take back: a class with state
    // outside its record keeps it here.
    virtual bool deleteWithSavedState(bool ask) { return deleteObject(ask); }
    // Undo has just put the deleted control back on its card.
    virtual void undoRestored() {}
    // Keyboard focus; false when the control does not take it.
    virtual bool focusIn();
    void focusOut() override;
    // Whether the control takes the focus on traversal.
    bool focusNext(bool from_start) override;
    bool focusPrevious(bool from_start) override;
    // True when the key was taken.
    bool keyDown(TQStringRef text, uint32_t key) override;
    virtual uint16_t focusBorderWidth() const;
    int16_t getFocusBorderWidth() const override { return int16_t(focusBorderWidth()); }
    void select() override;
    void deselect() override;
    void undo(TQUndoRecord *record) override;
    // A control out of the object clipboard joins the default stack's card.
    // Answers the stack's effective mode, 0 when nothing was pasted.
    virtual uint32_t paste();
    // "mouseDoubleDown"/"mouseDoubleUp" with the button under the tools that
    // click controls; false for button 1 under the others.
    bool mouseDoubleDown(uint16_t button) override;
    bool mouseDoubleUp(uint16_t button) override;

    // ---- control slots ----
    virtual void draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite);
    virtual bool acceptsFirstFocus(TQControl *candidate) { return candidate == this; }
    // A copy (placed with placeNew when asked), or null.
    virtual TQControl *clone(bool place, uint32_t creation_code, bool hidden);
    virtual TQControl *findByOrdinal(int32_t type, uint32_t &x_remaining);
    virtual TQControl *findByName(int32_t type, TQStringRef name);
    virtual TQControl *findById(int32_t type, uint32_t id, bool also_alt_id);
    // True when the count reached stop_at.
    virtual bool countObjects(int32_t type, TQObject *stop_at, uint32_t &x_count);
    virtual bool hitTest(TQRectangle rect);
    virtual void attachToStack(TQStack *stack) { (void)stack; }
    virtual void detachFromStack(TQStack *stack) { (void)stack; }
    // The record for the card, taken out (or a copy with keep); a new one
    // when there is none. Null for controls without per-card data.
    virtual TQCardData *getCardData(uint32_t card_id, bool keep);
    // Takes the first record off the ring as its data for the card.
    virtual void setCardData(TQCardData *&x_records, uint32_t card_id);
    virtual void tidyCardData() {}
    virtual void rebindCardData(TQStack *stack) { (void)stack; }
    virtual bool scrollHorizontally(int32_t delta, bool redraw);
    virtual bool scrollVertically(int32_t delta, bool redraw);
    virtual void readScrollbars() {}
    virtual void layoutScrollbars() {}
    virtual void updateScrollbars() {}
    virtual void flipHorizontally() {}
    virtual void flipVertically() {}
    virtual void scrollbarDeleted(TQControl *scrollbar) { (void)scrollbar; }
    virtual TQControl *findControlAt(int16_t x, int16_t y);
    virtual void drawSelectionHandles(TQDrawContext *context);
    virtual TQRectangle getEffectiveRect();
    virtual void setLeftMargin(int16_t value);
    virtual void setRightMargin(int16_t value);
    virtual void setTopMargin(int16_t value);
    virtual void setBottomMargin(int16_t value);
    virtual void setMargins(const TQControlMargins &margins);
    // The caller has set the widget type.
    virtual void getWidgetInfo(TQThemeWidgetInfo &x_info);
    // ---- the pointer (control-mouse.cpp) ----
    // Whether the control claims the pointer; "mouseMove" to the mouse control.
    bool mouseMove(int16_t x, int16_t y) override;
    // A pressed control's last move, then "mouseRelease"; else the release.
    virtual void mouseLeave();
    // The control becomes the mouse control ("mouseEnter").
    void mouseEnter();
    // The mouse control goes ("mouseLeave").
    void releaseMouseControl();

    // ---- the periodic messages (control-timer.cpp) ----
    // "idle" turns into "mouseWithin" while the pointer is inside,
    // "mouseStillDown" while pressed and "idle" for its handler; the chain
    // renews itself while any of them applies under the browse tool.
    void timer(TQNameRef message, TQParameter *parameters) override;
    void armIdleTimer();
    // Whether entering should start the chain: "mouseWithin" is handled and
    // no "idle" handler runs it already.
    bool wantsPointerTimer();
    // A press starts the chain for a "mouseStillDown" handler.
    void armStillDownTimer();

    // ---- the edit tools' press and release (control-edit-drag.cpp) ----
    // "mouseDown", then the control is selected (Shift toggles it) and, with
    // start_drag, the selection starts moving with the pointer. The status of
    // a "mouseDown" handler that kept the press, else 0.
    int startEditDrag(bool start_drag);
    // Ends the drag: "moveControl" when the selection moved, "resizeControl"
    // after a resize, the "new..." messages after a creation, then with the
    // message "mouseRelease" (released) or "mouseUp".
    void endEditDrag(bool send_mouse_message, bool released);
    // The edge mask (left 0x100, right 0x200, top 0x400, bottom 0x800) of
    // the selection handle under the point, 0 for none or a locked location.
    uint32_t handleAtPoint(int16_t x, int16_t y);
    // The same without the lock; a hit keeps the pointer's distance to the
    // grabbed edges for the resize.
    uint32_t hitHandle(int16_t x, int16_t y);
    // The grabbed edges follow the point: grid, Shift keeps the aspect
    // ratio, Option squares, crossing the opposite edge flips, centered
    // resizes about the centre.
    void resizeToPoint(int16_t x, int16_t y);
    // A control just made from a template, sized by the drag that follows
    // from its bottom-right handle.
    virtual void beginCreateDrag(int16_t x, int16_t y);
    // The grab command: the pressed control follows the pointer until the
    // release, which endGrab ends with "mouseUp".
    void startGrab();
    void endGrab(uint16_t button);
    // A grabbed control's release ends the grab; else the object's.
    bool mouseUp(uint16_t button, bool release) override;
    // A move during an edit drag or a grab: false when none is going on.
    bool editDragMove(int16_t x, int16_t y);
    // The square of selection handle 0-7 of the rectangle.
    static TQRectangle handleSquare(const TQRectangle &rect, uint32_t handle);
    // Marks the card area the handles of a selected control cover around
    // the rectangle for redrawing.
    void redrawSelectionHandles(const TQRectangle &rect);

    // The four margins as control records store them: left, right, top,
    // bottom. Loading says whether all four are the default margin.
    uint32_t saveMarginsRecord(TQFileHandle *handle) const;
    uint32_t loadMarginsRecord(TQFileHandle *handle, bool &r_default);

    // ---- the rest of the class ----
    // Finishes a new control: position, id, owner (group or card), "new..."
    // messages.
    void placeNew(uint32_t creation_code, bool hidden);
    // ---- drawing shared by the classes (control-drawing.cpp) ----
    // The focus outline around the rectangle, in the focus colour.
    void drawFocusBorder(TQDrawContext *context, const TQRectangle &dirty);
    // The layer a control draws into within its card: its opacity and ink
    // (a sprite keeps the context's), then a layer with its bitmap effects
    // over effects_rect, or a plain one (off screen when asked). False when
    // the effects layer could not begin: the control then draws nothing.
    [[nodiscard]] bool beginDrawLayer(TQDrawContext *context, bool sprite, const TQRectangle &effects_rect,
                                      bool offscreen);
    // A triangle pointing up (0), down (1), left (2) or right (3) in the
    // square at (x, y), optionally in a raised or pressed box.
    void drawArrow(TQDrawContext *context, int16_t x, int16_t y, uint16_t size, uint32_t direction, bool with_box,
                   bool pressed);
    // A mouse button went down on the control, is still down, and the
    // pointer is inside; never while selected.
    bool isPressedInside() const;
    void sendNewMessages();
    bool canMove() const { return (getFlags() & kTQControlFlagLockLocation) == 0; }
    // The stack shows invisible objects, or the control is visible.
    bool isShown();
    // The owner when it is a card, else null.
    TQCard *getOwnerCard() const;
    // Forgets the layer and the effective mode, and marks the attributes for
    // recomputation.
    void layerResetAttributes();
    // The effective layer mode, recomputed when marked (always when forced)
    // and stored when asked.
    uint8_t layerComputeAttributes(bool store, bool force = false);
    // The same for a group's children, deep.
    void layerResetAttributesDeep();

    // ---- layer redraw (layer-redraw.cpp) ----
    // A change becomes dirty tiles of the stack's tile cache and an
    // invalidated window area; nothing draws until the update pass. Each does
    // nothing while the control is closed.
    bool isLayerSprite() const { return (m_layer_flags & 0x08) != 0; }
    // Moved often enough to be drawn as a sprite (its layer mode unchanged).
    bool isLayerMoving() const { return m_layer_moves >= kLayerMovesForSprite; }
    bool isLayerScrolling() const { return getEffectiveLayerMode() == kTQLayerModeScrolling; }
    // The area a scrolling layer's content covers: the children's bounds,
    // with the group's rectangle when it is opaque.
    TQRectangle layerContentRect();
    void layerRedrawAll();
    void layerRedrawRect(const TQRectangle &rect);
    void layerRedrawVisibleArea();
    void layerRedrawOutset(int16_t margin);
    void layerSetRect(const TQRectangle &rect, bool redraw);
    void layerRedrawFromRect(const TQRectangle &old_effective);
    // The caller changed the rectangle itself, from the one given: what the
    // two effective rectangles cover is redrawn.
    void layerChangeEffectiveRect(const TQRectangle &old_rect, bool redraw);
    // After the visible flag changed; the rectangle is the effective one.
    void layerVisibilityChanged(const TQRectangle &old_effective);
    void layerRectChanged(const TQRectangle &old_effective, bool redraw_all, bool invalidate);
    void layerDirtyRect(const TQRectangle &rect, bool invalidate);
    void layerDirtyContentRect(const TQRectangle &rect, bool invalidate);
    void layerScrollContent(int32_t dx, int32_t dy);
    // The control joined or is leaving a card or group between the two.
    void layerInserted(TQControl *behind, TQControl *in_front);
    void layerRemoved(TQControl *behind, TQControl *in_front);
    // Hands the control's layer (a container: its children's) to the tile
    // cache for this frame.
    void layerSubmit(TQStack *stack, TQTileCache *cache, const TQRectangle &clip,
                     const TQGAffineTransform &device, bool visible);

    int16_t getLeftMargin() const { return m_left_margin; }
    int16_t getRightMargin() const { return m_right_margin; }
    int16_t getTopMargin() const { return m_top_margin; }
    int16_t getBottomMargin() const { return m_bottom_margin; }
    int16_t getLastMouseX() const { return m_last_mouse_x; }
    int16_t getLastMouseY() const { return m_last_mouse_y; }
    void setLastMouse(int16_t x, int16_t y)
    {
        m_last_mouse_x = x;
        m_last_mouse_y = y;
    }
    TQBitmapEffects *getBitmapEffects() const { return m_bitmap_effects; }
    // The effect properties set the record through this; null is no effect.
    TQBitmapEffects *&bitmapEffectsSlot() { return m_bitmap_effects; }
    // The layer the layer redraw gives the control.
    uint32_t getLayerId() const { return m_layer_id; }
    void setLayerId(uint32_t id) { m_layer_id = id; }
    uint8_t getLayerState() const { return m_layer_state; }
    uint8_t getLayerFlags() const { return m_layer_flags; }

    // ---- properties (control-properties.cpp) ----
    const TQPropertyTable *getPropertyTable() const override;
    void setInkProperty(TQExecContext &ctxt, const int32_t &ink) override;
    void setShowBorderProperty(TQExecContext &ctxt, const bool &on) override;
    void setShowFocusBorderProperty(TQExecContext &ctxt, const bool &on) override;
    void setOpaqueProperty(TQExecContext &ctxt, const bool &on) override;
    void setShadowProperty(TQExecContext &ctxt, const TQShadowValue &shadow) override;
    // "margins": one value when all four agree, else left, top, right, bottom.
    void getMarginsProperty(bool &r_uniform, int16_t r_values[4]) const;
    void getTooltipProperty(TQStringRef &r_text) const { r_text = TQValueRetain(getTooltip()); }
    void setTooltipProperty(TQStringRef text) { setTooltip(text); }
    // False when no clip is set.
    bool getLayerClipRect(TQRectangle &r_rect) const;
    // Null clears the clip.
    void setLayerClipRect(const TQRectangle *rect);
    uint8_t getLayerMode() const { return uint8_t((m_layer_state >> 1) & 7); }
    void setLayerMode(uint8_t mode);
    // What the layer redraw computed; the static mode until it exists.
    uint8_t getEffectiveLayerMode() const { return uint8_t((m_layer_state >> 4) & 7); }

    // ---- the parts of the extended block every control shares ----
    uint8_t getLayerModeBits() const override { return getLayerMode(); }
    // Keeps the high four bits; the mode goes to bits 1-3 with bit 0 set.
    void setLayerModeBits(uint8_t mode) override
    {
        m_layer_state = uint8_t((m_layer_state & 0xF0) | ((mode * 2 + 1) & 0x0F));
    }
    bool hasBitmapEffects() const override { return m_bitmap_effects != nullptr; }
    uint32_t measureBitmapEffects() const override;
    uint32_t saveBitmapEffects(TQObjectOutputStream &stream) override;
    uint32_t loadBitmapEffects(TQObjectInputStream &stream) override;

protected:
    // Deletion-time work shared by every class: messages and unlinking.
    bool deleteControl(bool ask);

private:
    static constexpr uint8_t kLayerMovesForSprite = 2;

    int16_t m_last_mouse_x = 0;
    int16_t m_last_mouse_y = 0;
    int16_t m_left_margin;
    int16_t m_right_margin;
    int16_t m_top_margin;
    int16_t m_bottom_margin;
    TQBitmapEffects *m_bitmap_effects = nullptr;
    uint32_t m_layer_id = 0;
    TQRectangle m_layer_clip_rect{};
    uint8_t m_layer_state = 1;
    uint8_t m_layer_flags = 0;
    // Moves in a row without a change of size: a static control moved again
    // and again is drawn as a sprite, so a move composites its pixels
    // instead of drawing it afresh.
    uint8_t m_layer_moves = 0;
};

constexpr uint8_t kTQControlLayerClipRectSet = 0x10;
// The low layer flags the attributes compute.
constexpr uint8_t kTQControlLayerOpaque = 0x01;
constexpr uint8_t kTQControlLayerUnobstructedSprite = 0x02;
constexpr uint8_t kTQControlLayerUnobstructed = 0x04;
constexpr uint8_t kTQControlLayerSprite = 0x08;

// The table every control class's own table searches after itself (margins,
// tooltip, layer properties), then the object table's.
extern const TQPropertyTable kTQControlPropertyTable;

// Read-only colours of the controls' own drawing: the dark gray of the
// Macintosh shapes first, then the shades the scrollbars use.
extern const TQColor kTQControlColors[7];

// Makes the parent the owner of each control it visits, and its children's
// parent in turn.
class TQControlReparentVisitor : public TQObjectVisitor
{
public:
    explicit TQControlReparentVisitor(TQObject *parent) : m_parent(parent) {}
    bool onControl(TQObject *object) override;

private:
    TQObject *m_parent;
};

// A new control of the class a record tag names (card/control-factory.cpp,
// above the kinds). 2 for a tag of no control class.
[[nodiscard]] uint32_t TQControlCreateForRecordTag(uint8_t tag, TQControl *&r_control);

// An engine drag and drop is going on over the stacks.
bool TQControlIsEngineDragging();

// Whether the record tag is one of a control class (groups included).
bool TQRecordTagIsControl(uint8_t tag);

// "%d,%d,%d" of the high bytes of the three channels.
[[nodiscard]] bool TQColorFormatRGB(const TQColor &color, TQStringRef &r_text);

// The dashed black and white outline of a selected object's rectangle.
void TQDrawSelectionOutline(TQDrawContext *context, const TQRectangle &rect);

// A card rectangle in device pixels (its integral bound), and a device
// rectangle read back as a card rectangle clamped to 16 bits.
TQGIntegerRectangle TQLayerDeviceRect(const TQGAffineTransform &device, const TQRectangle &rect);
TQRectangle TQLayerCardRect(const TQGAffineTransform &device, const TQGIntegerRectangle &rect);
