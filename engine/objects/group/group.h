// The control that holds other controls: its children in layer order, their
// focus, lookups, copies, deletion and the rectangle their content covers.
// A group on a card without kTQGroupFlagNotBackground is a background that
// several cards may share.
#pragma once

#include "engine/objects/control/control.h"

#include <cstdint>

class TQExecContext;

constexpr uint32_t kTQGroupFlagRadioBehavior = 0x4000;
constexpr uint32_t kTQGroupFlagTabGroupBehavior = 0x8000;
constexpr uint32_t kTQGroupFlagCantDelete = 0x10000;
constexpr uint32_t kTQGroupFlagDontSearch = 0x20000;
constexpr uint32_t kTQGroupFlagShowName = 0x40000;
constexpr uint32_t kTQGroupFlagMarginsStored = 0x80000;
constexpr uint32_t kTQGroupFlagLabelStored = 0x200000;
constexpr uint32_t kTQGroupFlagNotBackground = 0x1000000;
constexpr uint32_t kTQGroupFlagBoundingRectFixed = 0x2000000;
constexpr uint32_t kTQGroupFlagNoSelectGroupedControls = 0x4000000;
constexpr uint32_t kTQGroupFlagUnboundedHScroll = 0x10000000;
constexpr uint32_t kTQGroupFlagUnboundedVScroll = 0x20000000;
constexpr uint32_t kTQGroupFlagSharedBehavior = 0x40000000;
// Not a background, radio behaviour, traversal on.
constexpr uint32_t kTQGroupInitialFlags = 0x1006000;

// "resizeControl" is being sent.
constexpr uint32_t kTQGroupStateResizeMessage = 0x10000;

constexpr uint8_t kTQGroupOptionLockUpdates = 0x1;
constexpr uint8_t kTQGroupOptionClipsToRect = 0x2;

// The deepest nesting of groups a record may hold: the reader recurses on
// the file's bytes, and deeper input is malformed, not worth a machine stack.
constexpr uint32_t kTQGroupRecordDepthLimit = 256;

class TQGroup : public TQControl
{
public:
    // The tool, the stacking and refreshes reach every platform view
    // inside.
    void toolChanged(uint32_t tool) override;
    void layerOrderChanged() override;
    void transformChanged() override;
    // Moved, resized or scrolled along with an outer group: the views
    // inside are clipped to the new view rectangle.
    void geometryChanged(const TQRectangle &rect) override;
    void viewportChanged(const TQRectangle &rect) override;
    TQGroup();
    // With keep_ids the copies keep the children's ids (a stack copy).
    TQGroup(const TQGroup &source, bool keep_ids);
    TQGroup(const TQGroup &source) : TQGroup(source, false) {}
    ~TQGroup() override;

    int32_t getType() const override { return kTQObjectTypeGroup; }
    const char *getTypeName() const override { return "group"; }
    bool visitSelf(TQObjectVisitor *visitor) override { return visitor->onGroup(this); }
    bool visitChildren(uint32_t options, uint32_t part, TQObjectVisitor *visitor) override;
    void open() override;
    // The new font passes on to the open children.
    bool updateFont(TQFont *font, bool changed) override;
    void close() override;
    bool deleteObject(bool ask = true) override;
    void removeReferences() override;
    void scheduleDeletion(bool part_of_deleted_parent) override;
    // With ask the group's cantDelete counts; every child must agree.
    bool checkDeletable(bool ask = true) override;
    uint16_t focusBorderWidth() const override { return 0; }
    // ---- focus and pointer (group-focus.cpp) ----
    // The remembered child, else the first that takes the focus; when none
    // does, the card's focus moves past the group.
    bool focusIn() override;
    // True when a child of this group took the focus; from_start begins at
    // the first (last) child rather than the focused one.
    bool focusNext(bool from_start) override;
    bool focusPrevious(bool from_end) override;
    void focusOut() override;
    // Keys go to the focused child; a tab group moves among its children
    // with the arrow keys and hands Tab to the card.
    bool keyDown(TQStringRef text, uint32_t key) override;
    bool keyUp(TQStringRef text, uint32_t key) override;
    // The group's scrollbars, then its children; an empty group is hit in
    // every tool but browse.
    bool hitTest(TQRectangle rect) override;
    // The deepest control at the point, top layer first; an opaque group
    // answers itself where no child is.
    TQControl *findControlAtPoint(int16_t x, int16_t y);
    TQControl *findControlAt(int16_t x, int16_t y) override { return findControlAtPoint(x, y); }
    // ---- the pointer (group-mouse.cpp) ----
    // The child under the pointer takes the moves; a pressed child keeps
    // them until the release; the group's scrollbars come first.
    bool mouseMove(int16_t x, int16_t y) override;
    void mouseLeave() override;
    void dragStart() override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool release) override;
    bool mouseDoubleDown(uint16_t button) override;
    bool mouseDoubleUp(uint16_t button) override;
    // Top layer first; deep looks into nested groups only.
    bool findMouseChild(int16_t x, int16_t y, bool deep);
    // Ends the mouse focus without messages.
    void clearMouseFocus();
    // With radioBehavior, a hilited (or pressed) radio button turns the
    // group's other radio buttons off on the card.
    void applyRadioBehavior(TQCard *card, TQControl *button);
    // The first hilited button child on the card, not the one being pressed.
    TQControl *getHilitedButton(TQCard *card);

    // ---- the stored record ----
    // Tag 5, the base record, label, margins, bounding rectangle, custom
    // property sets, scrollbars, every child's record and the end tag 6;
    // children and bounds unscrolled. Statuses 0 success, 2 error, 3 end.
    uint32_t saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version) override;
    // The tag has been read. Ends at tag 6, or before any byte that starts
    // no child, which is left to the caller. A child of a class that does
    // not exist yet, or nesting beyond kTQGroupRecordDepthLimit, fails with
    // 2; a failed child is freed.
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override
    {
        return loadRecordAtDepth(handle, version, 1);
    }
    // The group's own block (clipsToRect) before the base block.
    uint32_t saveExtendedData(TQObjectOutputStream &stream, TQObject *part, uint32_t version) override;
    uint32_t loadExtendedDataIfPresent(TQObjectInputStream &stream, uint32_t version, uint32_t remaining) override;

    bool acceptsFirstFocus(TQControl *candidate) override;
    // ---- scrolling ----
    // Moves the children by the clamped step and sends "scrollbarDrag" with
    // the new offset when open; its answer is whether that was handled.
    bool scrollHorizontally(int32_t delta, bool redraw) override;
    bool scrollVertically(int32_t delta, bool redraw) override;
    // The offsets follow the scrollbars' thumbs.
    void readScrollbars() override;
    void layoutScrollbars() override;
    void updateScrollbars() override { updateScrollbarValues(false); }
    void scrollbarDeleted(TQControl *scrollbar) override;
    TQControl *getHScrollbar() const { return m_h_scrollbar; }
    TQControl *getVScrollbar() const { return m_v_scrollbar; }
    TQControl *clone(bool place, uint32_t creation_code, bool hidden) override;
    TQControl *findByOrdinal(int32_t type, uint32_t &x_remaining) override;
    TQControl *findByName(int32_t type, TQStringRef name) override;
    TQControl *findById(int32_t type, uint32_t id, bool also_alt_id) override;
    bool countObjects(int32_t type, TQObject *stop_at, uint32_t &x_count) override;
    void attachToStack(TQStack *stack) override;
    void detachFromStack(TQStack *stack) override;
    // The children's records for the card, as one ring.
    TQCardData *getCardData(uint32_t card_id, bool keep) override;
    void setCardData(TQCardData *&x_records, uint32_t card_id) override;
    void tidyCardData() override;
    void rebindCardData(TQStack *stack) override;

    // ---- children ----
    // Counts the group's background number on its card first.
    TQControl *getChildren();
    TQControl *getFirstChild() const { return m_children; }
    TQControl *getMouseFocusedChild() const;
    TQControl *getKeyFocusedChild() const { return m_key_focused_child; }
    TQControl *getLastKeyFocusedChild() const { return m_last_key_focused_child; }
    void setChildren(TQControl *ring);
    // At the top; opened to the group's count when the group is open.
    void appendChild(TQControl *control);
    // Before before, at the top when null.
    void insertChild(TQControl *control, TQControl *before);
    void relayerChild(TQControl *control, TQControl *before);
    void removeChild(TQControl *control);
    // Out of the group into its stack's control list.
    void detachChild(TQControl *control, bool forget);
    // The ring of controls becomes the group's children on the target.
    void makeFromControls(TQControl *ring, TQObject *target);
    // Clears every focus reference to the control, outward to the card.
    void forgetChild(TQControl *control);
    void assignChildIds();
    bool sendOpenControl(bool pre);
    bool sendCloseControl();
    int16_t getBackgroundNumber() const { return m_background_number; }
    void setBackgroundNumber(int16_t number) { m_background_number = number; }

    // ---- lookups ----
    TQControl *findChildByOrdinal(uint32_t chunk, int32_t type);
    TQControl *findChildById(uint32_t id, int32_t type);
    TQControl *findChildByNameOrNumber(TQStringRef name, int32_t type);
    TQControl *findDeepById(int32_t type, uint32_t id);

    // ---- layout ----
    // Recomputes the content and, for a group that fits it, the rectangle;
    // true when the rectangle changed and the change was redrawn.
    bool computeChildBounds(bool do_scroll);
    void alignContentOrigin();
    // Moved, the children move along keeping the offsets; resized from the
    // top-left, the children stay and a scrolling group's offsets change.
    void setRect(const TQRectangle &rect) override;
    TQRectangle getContentRect() const { return m_content_rect; }
    int32_t getHScroll() const { return m_h_scroll; }
    int32_t getVScroll() const { return m_v_scroll; }
    uint8_t getGroupOptions() const { return m_group_options; }
    // The rectangle clipped by every enclosing group.
    TQRectangle getClippedRect() const;
    // The group's font: ascent and line height (ascent + descent).
    uint16_t getFontAscent() const;
    uint16_t getFontLineHeight() const;
    // ---- drawing (group-drawing.cpp) ----
    // Background, the children inside the view, the scrollbars, then the
    // border and label.
    void draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite) override;
    void drawBorderAndLabel(TQDrawContext *context, const TQRectangle &dirty);
    void drawThemedFrame(TQDrawContext *context, const TQRectangle &rect, bool with_label);
    void drawSelectionHandles(TQDrawContext *context) override;
    // The label, else the name; null when both are empty.
    TQStringRef getShownLabel() const;

    // ---- properties (group-properties.cpp) ----
    const TQPropertyTable *getPropertyTable() const override;
    TQStringRef getLabel() const { return m_label; }
    void setLabelProperty(TQStringRef label);
    // UTF-16 in host byte order; a value that does not decode fails.
    bool setUnicodeLabelProperty(TQExecContext &ctxt, TQDataRef value);
    bool getUnicodeLabelProperty(TQExecContext &ctxt, TQDataRef &r_value) const;
    bool getBackgroundBehavior() const { return (getFlags() & kTQGroupFlagNotBackground) == 0; }
    bool setBackgroundBehavior(TQExecContext &ctxt, bool on);
    bool getSharedBehavior() const;
    bool setSharedBehavior(TQExecContext &ctxt, bool on);
    // The cards of the stack that hold the group: short names or ids.
    bool getCardList(TQExecContext &ctxt, bool names, TQStringRef &r_text);
    // Depth first (plain) or the direct children only; ids or short names.
    bool getControlList(TQExecContext &ctxt, bool names, bool deep, TQStringRef &r_text);
    // Flags whose change redraws the group: cantDelete, dontSearch,
    // tabGroupBehavior, radioBehavior (the radio rule comes with buttons).
    void setRedrawingFlag(uint32_t flag, bool on);
    void setShowName(bool on);
    bool getShowPict() const { return true; }
    // The size changes; the children stay where they are.
    void setBacksize(TQPoint size);
    bool getSelectGroupedControls() const { return (getFlags() & kTQGroupFlagNoSelectGroupedControls) == 0; }
    void setSelectGroupedControls(bool on) { setFlag(!on, kTQGroupFlagNoSelectGroupedControls); }
    uint16_t getScrollbarWidth() const { return m_scrollbar_width; }
    void setScrollbarWidth(uint16_t width);
    // Turning one on embeds a copy of the template scrollbar.
    bool setScrollbarProperty(TQExecContext &ctxt, bool vertical, bool on);
    // Scrolls by the difference to the offset asked for.
    bool setScrollProperty(TQExecContext &ctxt, bool vertical, int32_t value);
    void setLockUpdates(bool on);
    void setClipsToRect(bool on);
    bool setBoundingRect(const TQRectangle *rect);
    void setMargins(const TQControlMargins &margins) override;
    // Setters that change what the children may use re-run the layout; the
    // disabled state goes to every child.
    void setTextSizeProperty(TQExecContext &ctxt, const uint16_t *size) override;
    void setShowBorderProperty(TQExecContext &ctxt, const bool &on) override;
    void setBorderWidthProperty(TQExecContext &ctxt, const uint16_t &width) override;
    void setDisabledProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on) override;
    void setLeftMargin(int16_t value) override;
    void setRightMargin(int16_t value) override;
    void setTopMargin(int16_t value) override;
    void setBottomMargin(int16_t value) override;

    TQRectangle getNativeViewport() const override;

private:
    friend class TQCard;
    // depth: 1 for a group read on its own, one more per enclosing group.
    uint32_t loadRecordAtDepth(TQFileHandle *handle, uint32_t version, uint32_t depth);
    uint32_t loadChildren(TQFileHandle *handle, uint32_t version, uint32_t depth);
    // focusNext (forward) or focusPrevious; only forward looks at the key
    // target child.
    bool traverseFocus(bool forward, bool from_end);
    // The views the layout uses: where children show, and the scroll range.
    TQRectangle getViewRect(bool with_border) const;
    void marginsChanged();
    void moveChildren(int16_t dx, int16_t dy);
    bool scrollBy(bool vertical, int32_t delta, bool redraw);
    // While a child is dragged: half way toward a last mouse position
    // outside the view, without redraw.
    void scrollTowardPointer();
    void updateScrollbarValues(bool value_only);
    // Where the scrollbars lie: inside the border, below half the label.
    TQRectangle getScrollbarBand() const;
    void adoptScrollbar(TQControl *scrollbar, bool vertical);
    bool isOnCardOrInGroup() const;
    // Forgets the mouse child, which gets mouseLeave when asked.
    void dropMouseFocus(bool leave);
    bool takeMouseChild(TQControl *child, int16_t x, int16_t y);
    // The mouse child takes the press and keeps the mouse until the release.
    bool pressChild(uint16_t button, bool double_click);
    // In the pointer tool a group is one object unless both settings let
    // its children be selected.
    bool handledAsOneObject(uint32_t tool);
    TQControl *trackedScrollbar() const;
    TQControl *scrollbarAtPoint(int16_t x, int16_t y) const;
    bool scrollbarMouseMove(int16_t x, int16_t y);
    bool scrollbarMouseDown(uint16_t button);
    bool scrollbarMouseUp(uint16_t button, bool release);
    // A theme draws the frame: border width 2, showBorder and threeD.
    bool drawsThemedFrame() const;

    TQControl *m_children = nullptr;
    TQControl *m_key_focused_child = nullptr;
    TQControl *m_last_key_focused_child = nullptr;
    TQControl *m_key_target_child = nullptr;
    TQObjectHandle *m_mouse_focused_child = nullptr;
    TQControl *m_v_scrollbar = nullptr;
    TQControl *m_h_scrollbar = nullptr;
    int32_t m_h_scroll = 0;
    int32_t m_v_scroll = 0;
    uint16_t m_scrollbar_width;
    TQStringRef m_label;
    TQRectangle m_content_rect{};
    int16_t m_background_number = -1;
    bool m_mouse_pressed_in_child = false;
    uint8_t m_group_options = 0;
    // Scrolls move the children only: no message, no redraw.
    bool m_quiet_scroll = false;
};

class TQButton;
// The control when it is a button object, else null.
TQButton *TQControlAsButton(TQControl *control);

// The engine-wide "selectGroupedControls", handed over by the execution
// layer at start-up; true until then.
void TQGroupSetSettings(const bool *select_grouped_controls);
// The engine-wide "selectGroupedControls" (true until installed).
bool TQGroupEngineSelectsGroupedControls();

// A control's rectangle was set: the group holding it fits or scrolls
// its content again (unless it locks updates).
void TQGroupChildRectChanged(TQControl *child);

// The template group ("the templateGroup").
extern TQGroup *g_template_group;

// Walks a ring of controls; the body may not unlink the current one.
#define TQ_FOR_EACH_CHILD(ring, var)                                                                  \
    for (TQControl *var = (ring), *var##_first = (ring); var != nullptr;                                \
         var = static_cast<TQControl *>(var->next()) == var##_first ? nullptr                           \
                                                                     : static_cast<TQControl *>(var->next()))
