// One page of a stack. The stack owns every control; the card keeps an
// ordered list of references to the controls and groups shown on it (first
// = bottom layer), moves the keyboard focus among them, finds them, and puts
// its background groups on the message path between itself and its stack.
#pragma once

#include "engine/objects/object/object-ref.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/geometry.h"
#include "engine/script/keyword-tables.h"

#include <cstdint>

class TQCardData;
class TQDrawContext;
struct TQTileCache;
class TQControl;
class TQExecContext;
class TQGroup;
class TQStack;

// Card flag bits.
constexpr uint32_t kTQCardFlagCantDelete = 0x4000;
constexpr uint32_t kTQCardFlagMark = 0x8000;
constexpr uint32_t kTQCardFlagDontSearch = 0x10000;

// Lookup kinds beside the ordinal chunks: by id, by name or number.
constexpr uint32_t kTQChunkById = 27;
constexpr uint32_t kTQChunkByNameOrNumber = 28;

// The card's lookup filters.
constexpr int32_t kTQCardFilterAll = 0;
constexpr int32_t kTQCardFilterBackground = 45;
constexpr int32_t kTQCardFilterCard = 46;

class TQCard : public TQObject
{
public:
    TQCard();
    // Entries keep their ids and bind to the new card; focus, defaults and
    // saved data start empty.
    TQCard(const TQCard &source);
    ~TQCard() override;

    int32_t getType() const override { return kTQObjectTypeCard; }
    const char *getTypeName() const override { return "card"; }
    // A visit for another card passes this one over.
    bool visit(uint32_t options, uint32_t part, TQObjectVisitor *visitor) override;
    bool visitSelf(TQObjectVisitor *visitor) override { return visitor->onCard(this); }
    bool visitChildren(uint32_t options, uint32_t part, TQObjectVisitor *visitor) override;
    void open() override;
    // The new font passes on to the open children.
    bool updateFont(TQFont *font, bool changed) override;
    void close() override;
    TQMessageStatus handle(uint32_t kind, TQNameRef message, TQParameter *parameters, TQObject *pass_from) override;
    bool checkDeletable(bool ask = true) override;
    bool deleteObject(bool ask = true) override;
    // A card out of a pickle joins the default stack under a new id.
    void paste();

    // ---- the stored record ----
    // Tag 4, the base record, the custom property sets and one reference
    // (7, control id) per entry, bottom first. Statuses 0 success, 2 error,
    // 3 end of the data.
    uint32_t saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version) override;
    // The tag has been read; the first byte after the references is put
    // back for the caller.
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override;
    // A pickled card's controls after its record: one record per entry, in
    // entry order.
    uint32_t saveObjects(TQFileHandle *handle, TQObject *part, uint32_t version);
    // Controls read this way are the card's own until paste hands them to
    // the stack.
    uint32_t loadObjects(TQFileHandle *handle, uint32_t version);

    // ---- the object list ----
    TQObjectRef *getObjects() const { return m_objects; }
    TQObjectRef *addObject(TQControl *control);
    // A reference to the control of that id, bound to this card, on top;
    // it resolves through the stack once the control is there.
    TQObjectRef *appendObjectId(uint32_t id);
    bool removeObject(TQControl *control, bool clear_focus);
    void insertControlBefore(TQControl *control, TQControl *before);
    void moveControlBefore(TQControl *control, TQControl *before);
    void removeControlEntry(TQControl *control);
    bool relayer(TQControl *control, uint32_t layer);
    TQObjectRef *findObjectEntry(TQObject *control) const;
    bool hasControlId(uint32_t id) const;
    bool containsObject(uint32_t id, bool marked_only) const;
    void replaceControlId(uint32_t old_id, uint32_t new_id);
    void rebindAll();
    // Resolves every entry again; entries of vanished controls go.
    void cleanObjectList();
    void dropHandles();
    void forgetFocusOf(TQObject *control);
    void forgetDefaultButton(TQObject *button);
    void setMark(bool on) { setFlag(on, kTQCardFlagMark); }
    void propagateToControls(TQStack *stack, bool attach);
    // Moves a group just made from controls to its background number.
    void insertGroupAtBackgroundNumber(TQGroup *group);

    // ---- focus ----
    bool focusNext(bool from_start) override;
    bool focusPrevious(bool from_start) override;
    void focusIn();
    void focusOut() override;
    void focusFirstControl(TQControl *control);
    TQControl *getKeyFocusedControl() const;
    TQControl *getMouseFocusedControl() const;
    // ---- input (card-input.cpp) ----
    bool mouseMove(int16_t x, int16_t y) override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool release) override;
    bool keyDown(TQStringRef text, uint32_t key) override;
    bool keyUp(TQStringRef text, uint32_t key) override;
    void mouseLeave();
    void timer(TQNameRef message, TQParameter *parameters) override;
    // An image the size of the card for a paint tool to paint on; it becomes
    // the mouse focus.
    TQControl *newPaintImage();
    // Finds the control that claims the point; false when none does.
    bool updateMouseFocus(int16_t x, int16_t y);
    bool isMousePressed() const { return m_mouse_pressed != 0; }
    void setMousePressed(bool on) { m_mouse_pressed = on ? 1 : 0; }
    TQObject *getCurrentDefaultButton() const { return m_default_button; }
    TQObject *getDesignatedDefaultButton() const { return m_designated_default; }
    void setCurrentDefaultButton(TQObject *button) { m_default_button = button; }
    void setDesignatedDefaultButton(TQObject *button) { m_designated_default = button; }
    // A creation tool's press: a copy of the template joins the stack and
    // the card as the mouse focus and is sized by the drag that follows.
    bool createFromTemplate(TQControl *source, int16_t x, int16_t y);
    // A copy of the template on the card, the mouse focus; null on failure.
    TQControl *placeFromTemplate(TQControl *source);
    void deliverEarlyRelease(uint16_t button);

    // ---- the pointer tool's selection (card-selection.cpp) ----
    // Each open control's selection handles, then the marquee being dragged.
    void drawSelectionHandles(TQDrawContext *context, const TQRectangle &dirty);
    // Marks a card area, grown by half a handle, for redrawing over the
    // controls.
    void invalidateRect(const TQRectangle &rect);
    // The pointer tool's press on the bare card starts a marquee at the point.
    void beginMarquee(int16_t x, int16_t y);
    bool isDraggingMarquee() const;
    // The marquee spans from its start to the point: what it came to
    // cover or left is selected or deselected.
    void dragMarquee(int16_t x, int16_t y);
    // The release: "objectSelectionEnded" when the marquee changed the
    // selection.
    void endMarquee();
    // The control's selection follows whether it is inside the new marquee
    // rather than the old; a change widens the united area.
    void selectInRect(TQControl *control, const TQRectangle &old_marquee, const TQRectangle &new_marquee,
                      TQRectangle &x_united);

    // ---- lookups ----
    bool countChildren(int32_t type, int32_t filter, TQObject *up_to, uint32_t &r_count, bool hc_rule);
    TQControl *getChild(uint32_t kind, TQStringRef text, int32_t type, int32_t filter);
    TQControl *getChildByOrdinal(uint32_t n, int32_t type, int32_t filter);
    TQControl *getChildById(uint32_t id, int32_t type, int32_t filter);
    TQControl *getChildByName(TQStringRef name, int32_t type, int32_t filter);
    // The topmost control under the point, else the card.
    TQObject *getControlAtPoint(int16_t x, int16_t y);
    // The first button of the family whose hilite is on for this card, among
    // the background's buttons or the card's own: "bkgnd button n" or "card
    // button n"; empty when none. False only out of memory.
    bool getSelectedButton(uint16_t family, bool background, TQStringRef &r_text);
    TQCard *matchesName(int32_t type, TQStringRef name);
    TQCard *matchesId(int32_t type, uint32_t id, bool also_alt_id);

    // ---- messages ----
    bool sendToBackgrounds(TQNameRef message, TQCard *other_card);
    bool openBackgrounds(bool pre, TQCard *previous_card);
    bool closeBackgrounds(TQCard *next_card);
    bool openCardGroups(bool pre);
    bool closeCardGroups();

    // ---- copying ----
    // The new card, or null. targetStack null: the default stack.
    TQCard *clone(bool new_ids, bool copy_controls, TQStack *target_stack);
    void copyCardData(TQCard *source);
    void moveCardData(TQStack *target_stack);
    TQCardData *getSavedCardData() const { return m_saved_data; }

    // ---- properties (card-properties.cpp) ----
    const TQPropertyTable *getPropertyTable() const override;
    // Setting a property the card hides fails with 348, as reading it does.
    bool setProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, TQNameRef index, bool effective,
                     TQExecValue &x_value) override;
    // What every change of the card's look ends with (colours, patterns, text
    // attributes, theme): everything on the card inherits it, so the whole
    // window of its stack is redrawn. With unless_failed nothing is asked
    // when the setter before it failed.
    void redrawWindowAfterLookChange(TQExecContext &ctxt, bool unless_failed);
    // The card's look setters: the base stores the value, then the whole
    // window of its stack is redrawn (everything on the card inherits it).
#define TQ_CARD_LOOK_SETTER(name, type) void name(TQExecContext &ctxt, type value) override;
#include "engine/objects/card/card-look-setters.def"
#undef TQ_CARD_LOOK_SETTER
    bool getCantDelete() const { return (getFlags() & kTQCardFlagCantDelete) != 0; }
    void setCantDelete(bool on) { setFlag(on, kTQCardFlagCantDelete); }
    bool getMark() const { return (getFlags() & kTQCardFlagMark) != 0; }
    bool getDontSearch() const { return (getFlags() & kTQCardFlagDontSearch) != 0; }
    // The find on this card: every word in the fields (the field alone when
    // given), the first one after the found text with continue_search.
    bool findText(TQExecContext &ctxt, bool continue_search, uint32_t mode, TQStringRef *words, uint32_t count,
                  TQObject *field);
    void setDontSearch(bool on) { setFlag(on, kTQCardFlagDontSearch); }
    bool getShowPict() const { return true; }
    void setShowPict(bool) {}
    // The card's rectangle becomes (0, 0, width, height).
    void setSize(uint16_t width, uint16_t height) { setRect(TQRectangleMake(0, 0, width, height)); }
    uint32_t getNumber();
    void setNumber(uint32_t number);
    TQRectangle computeFormattedRect();
    // Which: 0 backgrounds, 1 shared groups, 2 groups, 3 controls (deep),
    // 4 child controls.
    bool getObjectList(TQExecContext &ctxt, uint32_t which, bool names, TQStringRef &r_text);
    bool getDefaultButtonProperty(TQExecContext &ctxt, TQStringRef &r_text);

    // ---- drawing and layers (layer-redraw.cpp) ----
    // The card and its controls back to front, straight into the context.
    void draw(TQDrawContext *context, const TQRectangle &dirty);
    void drawForeground(TQDrawContext *context, const TQRectangle &dirty);
    void drawBackground(TQDrawContext *context, const TQRectangle &dirty);
    // Hands the card's layers to the stack's tile cache for one frame,
    // front to back.
    void submitLayers(TQStack *stack, TQTileCache *cache);
    // Forgets every layer: the cache was flushed.
    void resetLayers();
    uint32_t getBackgroundLayerId() const { return m_layer_ids[1]; }
    // Save, opacity 255, ink 3, clip, draw, restore.
    static void DrawControl(TQDrawContext *context, TQControl *control, const TQRectangle &dirty);

    // ---- double clicks and drag starts (pointer-gestures.cpp) ----
    // To the mouse-focus control, else "mouseDoubleDown"/"mouseDoubleUp"
    // to the card by tool and button; always taken.
    bool mouseDoubleDown(uint16_t button) override;
    bool mouseDoubleUp(uint16_t button) override;
    // Only while pressed under the browse tool: the mouse-focus control, else
    // "dragStart" to the card, which becomes the drag source.
    void dragStart() override;
    // The tool, the stacking and refreshes reach every platform view
    // inside.
    void toolChanged(uint32_t tool) override;
    void layerOrderChanged() override;
    void transformChanged() override;

private:
    void clearFocusFields();
    // Whether an entry takes part in a lookup with the filter.
    static bool TakesPart(TQControl *control, int32_t type, int32_t filter);
    int32_t effectiveFilter(int32_t type, int32_t filter);
    // The control of an entry, adopted by the card when its owner is the stack.
    TQControl *entryControl(TQObjectRef *entry);
    TQControl *getChildByIdIn(uint32_t id, int32_t type, int32_t filter);
    // Hands the focus away from the key-focus entry; false when the control
    // losing it went away meanwhile.
    bool unfocusCurrent();
    void focusEntry(TQObjectRef *entry);
    void showDefaultButton();
    TQObjectRef *unlinkEntry(TQControl *control);

    TQObjectRef *m_objects = nullptr;
    TQObjectRef *m_key_focus = nullptr;
    TQObjectRef *m_previous_key_focus = nullptr;
    TQObjectRef *m_mouse_focus = nullptr;
    TQObject *m_default_button = nullptr;
    TQObject *m_designated_default = nullptr;
    uint8_t m_mouse_pressed = 0;
    TQCardData *m_saved_data = nullptr;
    TQControl *m_pickled_controls = nullptr;
    uint32_t m_layer_ids[2] = {0, 0};
    uint8_t m_selection_flags = 0;
};

// Gives the per-card data recorded for card id 0 the pasted card's id.
class TQCardIdRelabelVisitor : public TQObjectVisitor
{
public:
    explicit TQCardIdRelabelVisitor(uint32_t card_id) : m_card_id(card_id) {}
    bool onButton(TQObject *object) override;
    bool onField(TQObject *object) override;

private:
    bool relabel(TQObject *object, uint32_t shared_flag);
    uint32_t m_card_id;
};

// The template every new card is made from ("the templateCard").
extern TQCard *g_template_card;
// Set while the card delivers a release that happened during the press's
// handlers.
extern bool g_synthesized_release;
// One shot: the pointer tool's next press on the card starts a marquee even
// when its "mouseDown" handler takes it.
extern bool g_select_anyway;

// The object properties a card hides ("visible", "tooltip" ...): true, with
// kTQExecErrorPropertyNotReadable recorded, when the name is one of them.
bool TQCardRefusesProperty(TQExecContext &ctxt, TQCard *card, TQStringRef name);

// The templates "create" copies for the classes that exist: card and group.
// False when memory runs out.
[[nodiscard]] bool TQControlTemplatesCreate();
void TQControlTemplatesDestroy();
