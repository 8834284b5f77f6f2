// The text control: styled text as rings of paragraphs, one per card the
// field is shown on (or one shared), its record and extended data, and the
// field-content object that carries a text in pickles and on the clipboard.
// Selection, caret, typing and the field's keys and pointer live in
// field-select.cpp, field-edit.cpp and field-keys.cpp.
#pragma once

#include "engine/objects/control/control.h"
#include "engine/objects/field/field-find.h"
#include "engine/objects/field/field-text.h"
#include "engine/objects/field/paragraph-index.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/object/property-types.h"
#include "engine/script/property-ids.h"

#include <cstdint>

class TQButton;
class TQCardData;
class TQExecContext;

constexpr uint32_t kTQFieldFlagVGrid = 0x1;
constexpr uint32_t kTQFieldFlagHGrid = 0x2;
constexpr uint32_t kTQFieldFlagAlignMask = 0x600;
constexpr uint32_t kTQFieldFlagAutoTab = 0x4000;
constexpr uint32_t kTQFieldFlagDontSearch = 0x8000;
constexpr uint32_t kTQFieldFlagDontWrap = 0x10000;
constexpr uint32_t kTQFieldFlagFixedLineHeight = 0x20000;
constexpr uint32_t kTQFieldFlagLockText = 0x40000;
constexpr uint32_t kTQFieldFlagShowLines = 0x80000;
constexpr uint32_t kTQFieldFlagSharedText = 0x100000;
constexpr uint32_t kTQFieldFlagListBehavior = 0x200000;
constexpr uint32_t kTQFieldFlagHScrollbar = 0x400000;
constexpr uint32_t kTQFieldFlagVScrollbar = 0x800000;
constexpr uint32_t kTQFieldFlagTabStops = 0x4000000;

constexpr uint32_t kTQFieldStateImporting = 0x2;
constexpr uint32_t kTQFieldStateMouseSelecting = 0x2000;
constexpr uint32_t kTQFieldStateCursorSet = 0x10000;
constexpr uint32_t kTQFieldStateUserEdited = 0x20000;
constexpr uint32_t kTQFieldStatePendingDrag = 0x200000;
constexpr uint32_t kTQFieldStateFocusingPress = 0x2000000;
constexpr uint32_t kTQFieldStateNestedOpenKept = 0x1000000;
// The list of a combo box takes editing keys without being the active field.
constexpr uint32_t kTQFieldStateTakesKeys = kTQFieldStateNestedOpenKept;
constexpr uint32_t kTQFieldStateSendingTextChanged = 0x4000000;

constexpr uint8_t kTQRecordTagFieldContent = 25;

// Selection marks of the field's paragraphs not known to be clear.
constexpr uint64_t kTQFieldMarksUnknown = UINT64_MAX;

class TQField;

// What a range setter remembers at its start and redraws at its end.
struct TQFieldRangeUpdate
{
    int32_t v_scroll = 0;
    int32_t h_scroll = 0;
    int32_t selection_start = 0;
    int32_t selection_end = 0;
    TQRectangle redraw = {0, 0, 0, 0};
    bool height_changed = false;
    // The field is open and shows the very paragraphs the range addresses.
    bool active = false;
    bool full = false;
    bool had_focus = false;
    TQField *field = nullptr;
};

class TQField : public TQControl
{
public:
    TQField();
    TQField(const TQField &source);
    TQField &operator=(const TQField &) = delete;
    ~TQField() override;

    int32_t getType() const override { return kTQObjectTypeField; }
    const char *getTypeName() const override { return "field"; }
    bool visitSelf(TQObjectVisitor *visitor) override { return visitor->onField(this); }
    // The paragraphs and runs of each stored text (card 0's with
    // sharedText, the part's when one is named).
    bool visitChildren(uint32_t options, uint32_t part, TQObjectVisitor *visitor) override;
    // The own theme class, else list (8), label (6, locked and not opaque)
    // or input field (7).
    uint32_t getThemeClass() const override;
    const TQPropertyTable *getPropertyTable() const override;
    void open() override;
    void close() override;
    bool updateFont(TQFont *font, bool changed) override;
    TQControl *clone(bool place, uint32_t creation_code, bool hidden) override;

    // ---- per-card texts ----
    TQCardData *getCardData(uint32_t card_id, bool keep) override;
    void setCardData(TQCardData *&x_records, uint32_t card_id) override;
    void tidyCardData() override;
    // Only the shown text stays, as the current card's (card 0's with
    // sharedText); laid out anew when open.
    void keepCurrentCardData();
    // The record of the card in the ring (0 with sharedText); created and
    // appended when asked.
    TQCardData *findCardText(TQCardData *&x_ring, uint32_t card_id, bool create);
    // The paragraphs the card shows: the shown ones when open (and no card
    // is named, or with sharedText), else the card's record's; 0 names the
    // stack's current card.
    TQParagraph *getCardParagraphs(uint32_t card_id);
    TQParagraph *getParagraphs() const { return m_paragraphs; }
    TQCardData *getCardTexts() const { return m_card_texts; }
    TQCardData *getCardScrolls() const { return m_card_scrolls; }

    // The card's text with a line feed between paragraphs.
    [[nodiscard]] bool copyText(uint32_t card_id, TQStringRef &r_text);
    // The whole text last copied, kept until it changes.
    TQFieldTextCache &getTextCache() { return m_text_cache; }

    // Replaces [start, end) of the card's text (code units, each break
    // counting one) by the text, which takes the style found at start;
    // breaks in it make paragraphs. False when the range lies outside.
    [[nodiscard]] bool replaceText(uint32_t card_id, int32_t start, int32_t end, TQStringRef text);
    // Lines first to last (from 1) of the card's text as code units, when
    // each line is a paragraph: without the break after the last. False when
    // the text has fewer lines, the last asked for is the empty one after a
    // final break, or a paragraph holds a line feed; the chunk rules of
    // plain text answer those.
    bool getLineRange(uint32_t card_id, int32_t first, int32_t last, int32_t &r_start, int32_t &r_end);
    // Those lines' text, when getLineRange finds them.
    [[nodiscard]] bool copyLineText(uint32_t card_id, int32_t first, int32_t last, TQStringRef &r_text);
    // The paragraphs of the ring (one of this field's) that [start, end)
    // lies in replaced by the units, a line feed making a paragraph; mode as
    // the paragraph's deleteRange. The paragraphs the new text spans, their
    // index and number out, take the field as owner (opened when shown).
    // False when the range lies outside the text.
    [[nodiscard]] bool replaceUnits(TQParagraph *ring, int32_t start, int32_t end, const std::u16string &units,
                                    uint32_t mode, uint32_t &r_first, uint32_t &r_count);

    // ---- text ranges (field-range-properties.cpp) ----
    // The ring a card id stands for; a card without a text gets an empty
    // one. Null only when out of memory.
    TQParagraph *resolveParagraphs(uint32_t card_id) { return getCardParagraphs(card_id); }
    // The paragraph holding start (1-based number out), start and end made
    // relative to it; a start beyond the text is the empty range at its end.
    static TQParagraph *paragraphAtIndex(TQParagraph *paragraphs, int32_t &x_start, int32_t &x_end,
                                         uint32_t *r_number = nullptr);
    TQParagraph *beginRangeUpdate(TQFieldRangeUpdate &r_update, bool full, uint32_t card_id, int32_t &x_start,
                                  int32_t &x_end);
    void paragraphChanged(TQParagraph *paragraph, TQFieldRangeUpdate &x_update, bool now);
    void endRangeUpdate(TQFieldRangeUpdate &x_update);

    // ---- the last click and the pointer (field-click.cpp) ----
    // The character, word or line at the last click of an open field;
    // false when the click hit no text.
    bool locateCharAtClick(bool whole_line, bool word, bool include_break, int32_t &r_start, int32_t &r_end);
    // The same at a point of the card (the pointer's, for the mouse forms).
    bool locateCharAtPoint(int32_t x, int32_t y, bool whole_line, bool word, bool include_break, int32_t &r_start,
                           int32_t &r_end);
    // The link under the last click: its range of the shown text (the runs
    // of one link text around the clicked one) and where it shows; false
    // when no link was hit.
    bool getClickedLink(TQRectangle &r_rect, int32_t &r_start, int32_t &r_end);
    // A press takes the link under the click, shown pressed; false when
    // there is none.
    bool pressLinkAtClick();
    bool hasClickedLink() const;
    // The pressed look follows the pointer in and out of the link.
    void trackClickedLink(int16_t x, int16_t y);
    // The link lets go of its pressed look (marked visited when asked);
    // false when this field held none.
    bool releaseClickedLink(bool visit);
    // Released on the link: it is visited and "linkClicked" goes with its
    // link text, or its own text when it has none.
    TQMessageStatus sendLinkClicked();

    // ---- found text (field-find.cpp) ----
    // Searches the card's text for the string in a find mode, after the found text with
    // continue_search, never wrapping; with continue_search a hit becomes
    // the found text. False for dontSearch or a card without a text.
    bool findString(TQExecContext &ctxt, uint32_t mode, uint32_t card_id, TQStringRef string, bool continue_search);
    // The found range (its paragraph in line mode); false without one.
    bool getFoundRange(bool whole_line, bool include_break, int32_t &r_start, int32_t &r_end);
    void showFoundText();
    void clearFoundText();

    // ---- offsets ----
    uint32_t countCharsInRange(uint32_t card_id, int32_t start, int32_t end);
    void indicesToCharRange(uint32_t card_id, int32_t &x_start, int32_t &x_end);
    void charRangeToIndices(uint32_t card_id, int32_t &r_start, int32_t &r_end, int32_t char_start,
                            int32_t char_count);

    // ---- settings ----
    bool isVisualCursorMovement() const { return m_cursor_movement != 2; }
    int32_t getTextDirection() const { return m_text_direction; }
    void setTextDirection(int32_t direction) { m_text_direction = direction; }
    int32_t getCursorMovement() const { return m_cursor_movement; }
    void setCursorMovement(int32_t movement) { m_cursor_movement = movement; }
    uint8_t getKeyboardType() const { return m_keyboard_types & 0xF; }
    uint8_t getReturnKeyType() const { return uint8_t(m_keyboard_types >> 4); }
    void setKeyboardTypes(uint8_t keyboard, uint8_t return_key)
    {
        m_keyboard_types = uint8_t((keyboard & 0xF) | (return_key << 4));
    }
    int16_t getFirstIndent() const { return m_first_indent; }
    int16_t getScrollbarWidth() const { return m_scrollbar_width; }
    int32_t getVScroll() const { return m_v_scroll; }
    // Only kept per card with a vertical scrollbar.
    void setVScroll(int32_t scroll) { m_v_scroll = scroll; }
    uint16_t getTabStopCount() const { return m_tab_stop_count; }
    const uint16_t *getTabStops() const { return m_tab_stops; }
    // The stops layout uses: the field's own, else one default stop of
    // 8 space widths (64 when closed or the font gives no width).
    void getEffectiveTabStops(const uint16_t *&r_stops, uint16_t &r_count, bool &r_vgrid);
    // Eight of these make the default tab stop and list indent; 0 when
    // closed or the font gives none.
    int32_t getSpaceWidth();
    // The width inside the border, shadow and vertical scrollbar; 0 outside
    // 1 to 65534.
    int32_t getTextAreaWidth() const;
    // The width paragraphs wrap to: the text area less the side margins.
    int32_t getLayoutWidth() const;
    int32_t getTextAreaHeight() const;
    // Lays out every shown paragraph (all of them when forced) and takes
    // the text's extents.
    void layoutAll(bool force);
    void layoutIfOpen(bool force);
    int32_t getTextHeight() const { return m_text_height; }
    // The widest paragraph's width, pending widths measured first.
    int32_t getTextWidth();
    uint16_t getMaxAscent() const { return m_max_ascent; }
    uint16_t getMaxDescent() const { return m_max_descent; }
    uint16_t getFixedHeight() const { return m_fixed_height; }
    // The size the field would need to show all its text; 0 when closed.
    int32_t getFormattedWidth();
    int32_t getFormattedHeight();
    // Sets the has-tab-stops flag to match.
    void setTabStops(const uint16_t *stops, uint16_t count);
    uint16_t getTabAlignCount() const { return m_tab_align_count; }
    const int32_t *getTabAligns() const { return m_tab_aligns; }
    void setTabAligns(const int32_t *codes, uint16_t count);
    // 0 scrolling, 1 rectangle, 2 transparent, 3 shadow, 4 opaque.
    uint32_t getStyle() const;

    // Turned on, the text the field shows (closed: the current card's)
    // becomes the shared one unless card 0 has one already.
    void setSharedText(bool on);

    // Sends "textChanged" unless one is on its way.
    void notifyTextChanged();

    // ---- text in and out ----
    // start and end are offsets into the whole ring, each paragraph break
    // counting one; an end beyond the text (INT32_MAX) means to its end.
    // False when the callback stopped the walk or a flag is not served.
    static bool exportParagraphs(uint32_t flags, TQParagraph *first, int32_t start, int32_t end,
                                 TQExportCallback callback, void *context);
    // The card's whole text becomes the ring, which the field then owns;
    // laid out and redrawn when shown.
    [[nodiscard]] bool setCardParagraphs(TQParagraph *ring, uint32_t card_id);
    [[nodiscard]] bool setPlainText(uint32_t card_id, TQStringRef text);

    // ---- records ----
    uint32_t saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version) override;
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override;
    uint32_t saveExtendedData(TQObjectOutputStream &stream, TQObject *part, uint32_t version) override;
    uint32_t loadExtendedDataIfPresent(TQObjectInputStream &stream, uint32_t version, uint32_t remaining) override;
    uint32_t minimumSaveVersion() const override;
    // Adds the fonts of styled runs to the stack file's font table.
    bool addRunFontsToTable();

    // ---- geometry, scrolling and drawing ----
    // The area inside the border, shadow and scrollbars that text lies in.
    TQRectangle getTextRect() const;
    int32_t getTextOriginX() const;
    int32_t getTextOriginY() const;
    int32_t getHScroll() const { return m_h_scroll; }
    int32_t getTopY() const { return m_top_y; }
    int32_t getFocusedY() const { return m_focused_y; }
    int32_t getFirstSelectedY() const { return m_first_selected_y; }
    // Clamped to the text; true when nothing moved. A move redraws the
    // visible text when asked and sends "scrollbarDrag".
    bool hScrollBy(int32_t delta, bool redraw);
    bool vScrollBy(int32_t delta, bool redraw);
    bool scrollHorizontally(int32_t delta, bool redraw) override { return hScrollBy(delta, redraw); }
    bool scrollVertically(int32_t delta, bool redraw) override { return vScrollBy(delta, redraw); }
    // The scrollbars along the bottom and right edges inside the border.
    void layoutScrollbars() override;
    // Thumbs (and, unless thumb_only, ranges and steps) from the scrolls.
    void updateScrollbars() override { updateScrollbars(false); }
    void updateScrollbars(bool thumb_only);
    // A scrollbar was moved by the user: the text follows its thumb.
    void readScrollbars() override { scrollbarsMoved(); }
    void scrollbarsMoved();
    void scrollbarDeleted(TQControl *scrollbar) override { detachScrollbar(scrollbar); }
    void detachScrollbar(TQControl *scrollbar);
    // The field's own scrollbar: owned, embedded, refusing messages.
    void adoptScrollbar(TQControl *scrollbar, bool vertical);
    // The pointer goes to a shown scrollbar under it (or the one being
    // tracked) before the text; true when one took it.
    TQControl *scrollbarAtPoint(int16_t x, int16_t y) const;
    TQControl *trackedScrollbar() const;
    bool scrollbarMouseMove(int16_t x, int16_t y);
    bool scrollbarMouseDown(uint16_t button);
    bool scrollbarMouseUp(uint16_t button, bool release);
    // An image that runs may show changed (or goes, with drop): those runs
    // are laid out and drawn anew. True when a run shows it.
    bool imageSourceChanged(TQObject *image, bool drop);
    bool imageChanged(TQImage *image, bool deleting) override;
    void setRect(const TQRectangle &rect) override;
    uint16_t focusBorderWidth() const override;
    uint32_t getThemeState() override;
    void redrawTextRect(const TQRectangle &rect);
    bool drawsLines() const;
    void draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite) override;
    void drawTextArea(TQDrawContext *context, const TQRectangle &dirty);
    void drawCaret(TQDrawContext *context, const TQRectangle &dirty);

    // ---- whole-field properties ----
    void setFirstIndent(int16_t indent) { m_first_indent = indent; }
    void setScrollbarWidth(int16_t width) { m_scrollbar_width = width; }
    TQStringRef getLabel() const { return m_label; }
    void setLabel(TQStringRef label);
    // Creates (a copy of the scrollbar template, owned, not traversable) or
    // deletes the embedded scrollbar and stores its flag; false when out of
    // memory.
    bool setScrollbar(bool vertical, bool on);
    TQControl *getScrollbar(bool vertical) const { return vertical ? m_v_scrollbar : m_h_scrollbar; }
    // The card's text from a styled-text array; one empty paragraph when
    // the value gives none.
    [[nodiscard]] bool setStyledText(TQExecContext &ctxt, uint32_t card_id, TQValueRef value);
    // Margins change the width text wraps to: each lays the text out anew.
    void setLeftMargin(int16_t value) override;
    void setRightMargin(int16_t value) override;
    void setTopMargin(int16_t value) override;
    void setBottomMargin(int16_t value) override;
    void setMargins(const TQControlMargins &margins) override;
    // Font and border setters lay the text out anew; threeD also reaches
    // the embedded scrollbars.
    void setTextHeightProperty(TQExecContext &ctxt, const uint16_t *height) override;
    void setTextFontProperty(TQExecContext &ctxt, const TQStringRef &font) override;
    void setTextSizeProperty(TQExecContext &ctxt, const uint16_t *size) override;
    void setTextStyleProperty(TQExecContext &ctxt, const uint16_t &style) override;
    void setShowBorderProperty(TQExecContext &ctxt, const bool &on) override;
    void setBorderWidthProperty(TQExecContext &ctxt, const uint16_t &width) override;
    void setOpaqueProperty(TQExecContext &ctxt, const bool &on) override;
    void setShadowProperty(TQExecContext &ctxt, const TQShadowValue &shadow) override;
    void setThreeDProperty(TQExecContext &ctxt, const bool &on) override;

    // ---- keys, pointer, focus and timers ----
    bool keyDown(TQStringRef text, uint32_t key) override;
    // Selected as an object, the field lets its text selection go first.
    void select() override;
    bool focusIn() override;
    void focusOut() override;
    bool mouseMove(int16_t x, int16_t y) override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool release) override;
    bool mouseDoubleDown(uint16_t button) override;
    bool mouseDoubleUp(uint16_t button) override;
    void mouseLeave() override;
    // Its selected text onto the drag board (field-drag.cpp).
    void dragStart() override;
    void timer(TQNameRef message, TQParameter *parameters) override;
    // An action code of the key tables carried out; false when it is none
    // or one the field cannot carry out yet (the clipboard's).
    bool doAction(uint32_t action, TQStringRef text);

    // ---- selection and caret ----
    // Offsets count code units over the shown text, each break one; the
    // selection is [start, end) with the caret at one of its ends.
    int32_t getSelectionStart() const { return m_sel_start; }
    int32_t getSelectionEnd() const { return m_sel_end; }
    int32_t getCaretOffset() const { return m_caret_at_start ? m_sel_start : m_sel_end; }
    bool isListField() const { return (getFlags() & kTQFieldFlagListBehavior) != 0; }
    // The text offset under a point of the card; in word mode the word's
    // range, in line mode the paragraph's (its break when asked).
    int32_t offsetAtPoint(int32_t x, int32_t y);
    void hitTestPoint(int32_t x, int32_t y, bool whole_line, bool word, bool include_break, int32_t &r_start,
                      int32_t &r_end);
    // The caret's rectangle in card coordinates (its paragraph's line).
    TQRectangle getCaretRect(int32_t offset);
    // What the caret shows: the caret's line band, or in a list field the
    // focused line's outline.
    TQRectangle getCaretOutline();
    // The same two unclamped: in a long text they lie beyond a rectangle's
    // 16 bits, and scrolling to them must reach them.
    TQRectangle32 getCaretBox(int32_t offset);
    TQRectangle32 getCaretOutlineBox();
    void showCaret(bool scroll, bool remember_goal);
    void cancelSelectionTracking();
    // While a drag is over the field: the caret at the character under the
    // pointer, the text scrolled to show it, and the drop action chosen.
    void showDropCaret();
    // The arrow over the selected text (it can be dragged), else the I-beam.
    void updateDragCursor();
    // Places the selection (clamped to the text) and redraws what changed;
    // the caret goes to end, or to start when caret_at_start.
    void setSelection(int32_t start, int32_t end, bool caret_at_start);
    bool selectTextRange(int32_t start, int32_t end, bool take_focus, bool redraw);
    void unfocusText(bool drop_owner, bool clear_primary);
    // After the shown text was replaced: the selection stays where it still
    // fits, else a caret at its start (or the text's end).
    void resetSelection();
    bool getSelectedRange(bool whole_lines, int32_t &r_start, int32_t &r_end, bool ignore_owner, bool in_characters);
    bool copySelectedText(TQStringRef &r_text);
    void startMouseSelection(int32_t x, int32_t y, bool double_click);
    void extendSelectionToPoint(int32_t x, int32_t y);
    void trackSelection(int32_t x, int32_t y);
    void finishMouseSelection();
    // hilitedLines signalled changed and "selectionChanged" sent.
    void notifySelectionChanged();
    void moveCaret(uint32_t action);
    void scrollByAction(uint32_t action);
    void focusByAction(uint32_t action);
    // List fields: whole paragraphs hilited, numbered from 1.
    bool isLineHilited(uint32_t line);
    void setLineHilited(uint32_t line, bool on);
    uint32_t unhiliteAll();
    // Exactly the listed lines hilited; the last of them becomes the focused
    // line, outlined and (when asked) scrolled into view.
    void setHilitedLines(const int32_t *lines, uint32_t count, bool scroll);
    // The first hilited line; the line count when none is.
    uint32_t countToFirstHilite();
    uint32_t countLines();
    // A menu-like list (autoArm, listBehavior, lockText) hilites the line
    // under the point alone; nothing outside the text area.
    void hiliteLineAtPoint(int32_t x, int32_t y);

    // ---- editing ----
    // Kinds 4 to 7 of the undo list are the field's own; others go to the
    // control's.
    void undo(TQUndoRecord *record) override;
    // A copy of [start, end) of the shown text, one paragraph per line;
    // null when the range is empty.
    TQParagraph *copyRangeParagraphs(int32_t start, int32_t end);
    // The undo list is made to hold the deletion of [start, end) of the
    // shown text (called before it goes), or extended by typing that put
    // count characters at start.
    void recordDeletion(int32_t start, int32_t end);
    // The same with the removed text already copied (the field's then).
    void recordDeletedParagraphs(int32_t start, TQParagraph *removed);
    void recordTyping(int32_t start, int32_t count);
    // The undo list holds one record of count characters put in at start in
    // place of the replaced paragraphs (taken; null when none were).
    void recordReplacement(int32_t start, int32_t count, TQParagraph *replaced);
    // A change not made by typing leaves the offsets of the field's record
    // behind: the list goes when its newest entry is the field's.
    void dropUndo();
    void insertTypedText(TQStringRef text);
    // The text typed at the caret (a selection this field owns gives way to
    // a caret first): fewer than 32 characters go as "keyDown" and "keyUp"
    // each, a character whose "keyDown" is handled staying out; a longer
    // text goes in whole without messages.
    void typeString(TQStringRef text);
    bool deleteSelection(bool force);
    void deleteByAction(uint32_t action);
    void breakLine(uint32_t action);
    void tabKey(TQStringRef text);
    // Replaces [start, end) of the card's text by the string (code units,
    // each break one; INT32_MAX is the end); mode as the paragraph's
    // deleteRange. A script change: the user-edited mark goes. False when
    // the range lies outside the text.
    [[nodiscard]] bool deleteTextRange(uint32_t card_id, int32_t start, int32_t end, TQStringRef text, bool keep_undo,
                                       uint32_t mode);

    // The ring (which the field then owns) takes the place of [start, end)
    // of the card's text: its first paragraph joins the text before start,
    // its last the text after end. An empty first half takes the first new
    // paragraph's attributes unless keep_styles. Both ends INT32_MIN replace
    // the whole text. False, with the ring freed, when the range lies
    // outside.
    [[nodiscard]] bool replaceParagraphs(TQParagraph *ring, uint32_t card_id, int32_t start, int32_t end,
                                         bool keep_styles);

    // Relinks the first count paragraphs of the card's text in the order
    // given (each index once); the rest stay after them. Shown text is laid
    // out anew. False when the order does not fit the text.
    [[nodiscard]] bool reorderParagraphs(uint32_t card_id, const uint32_t *order, uint32_t count);

    // ---- the fields of menu buttons (field-menu-setup.cpp) ----
    // The list of a list menu: a locked list hiliting the line under the
    // pointer, lines text_height apart, scrolling when asked.
    [[nodiscard]] bool setupComboField(TQStringRef text, uint16_t text_height, bool scrollbar);
    // The entry field of a combo box: owned by the button and named as it,
    // an editable line holding the text.
    [[nodiscard]] bool setupPopupListField(TQButton *button, TQStringRef text);
    // The first hilited line of a list (from 1), 0 when none is.
    uint32_t getHilitedMenuLine();
    // The text of a line (a paragraph), empty beyond the last.
    [[nodiscard]] bool copyMenuLineText(uint32_t line, TQStringRef &r_text);
    // The line (clamped to the lines there are) alone hilited, the keys
    // starting from it, and scrolled into sight.
    void hiliteMenuLine(uint32_t line);

    // ---- input-method composition (field-composition.cpp) ----
    // While this field composes, the text replaces the composed text and
    // stays composed; false, nothing done, otherwise.
    bool insertComposedText(TQStringRef text);
    // Ends this field's composition, the composed text thrown away when
    // asked (else kept as typed); with sync the platform's input method is
    // reset first. Without a composition it answers sync.
    bool stopComposition(bool discard, bool sync);
    // The caret rectangle (card coordinates) at the offset into the composed
    // text, -1 for the composition's caret; false when this field does not
    // compose or the offset lies beyond the composed text.
    bool getCompositionCaretRect(TQRectangle &r_rect, int32_t offset);

private:
    // ---- layout kept between edits (paragraph-layout.cpp) ----
    // A hash of the field's own values that layout reads.
    uint64_t layoutInputs();
    // The shown text is laid out and measured, and nothing it depends on
    // changed since.
    bool layoutHolds();
    // The index, while its measures hold for the shown text: it finds a
    // paragraph by offset or y without walking the paragraphs.
    TQParagraphIndex *heldIndex() { return layoutHolds() ? &m_index : nullptr; }
    // Lays out and measures paragraphs [from, to); true when one needed it.
    bool measureParagraphs(uint32_t from, uint32_t to, bool force, int32_t fixed_line_height);
    // The text's extents from the measures; true when its size changed.
    // After a relayout the caller counts the layout changed already.
    bool takeLayoutTotals(int32_t line_height, int32_t old_width, bool relaid);
    // The widths left pending measured, and the text's width with them.
    void settleTextWidth();
    // Scrollbars, the clicked field and the caret after the layout changed.
    void layoutChanged();
    // Only the paragraphs [first, first + count) changed since the layout.
    void layoutEdited(uint32_t first, uint32_t count);
    // After an edit of the shown text made [first, first + count): laid out
    // and the selection pushed into the paragraphs, for those paragraphs
    // alone when layout and marks held before it.
    void layoutAndSelectEdited(bool laid_out, bool marks_clear, uint32_t first, uint32_t count);
    // The shown text's [start, end) replaced as a user's edit: recorded for
    // undo, laid out, the caret after the new text and shown, "textChanged"
    // sent.
    void userReplace(int32_t start, int32_t end, const std::u16string &units);
    bool selectionMarksClear() const { return m_selection_marks_seen == TQParagraph::selectionMarks(); }
    // An edit of shown text that was not laid out leaves layout (and the
    // selection's place in the paragraphs) until the text is drawn or
    // measured: what reads them settles it first. So does shown text that a
    // whole replacement left unmeasured: a scroll clamped to its old height
    // would stop short.
    void settleDeferredLayout()
    {
        if (m_layout_deferred || (getOpenCount() != 0 && !layoutHolds()))
            layoutAll(false);
    }

    void drawLineOutline(TQDrawContext *context, const TQRectangle &rect);
    void markLink(int32_t start, int32_t end, bool pressed, bool visited);
    void redrawLink();
    // Lays out what changed and pushes the selection into the paragraphs.
    void applySelection();
    TQStack *getFieldStack();
    uint32_t currentCardId();
    // Stores the shown paragraphs into the head record.
    void storeShownParagraphs();
    void storeScroll(uint32_t card_id);
    // The shown paragraphs get the field as owner and its font.
    void attachParagraphs(TQParagraph *paragraphs);
    void closeParagraphs(TQParagraph *paragraphs);

    TQCardData *m_card_texts = nullptr;
    TQCardData *m_saved_card_text = nullptr;
    TQCardData *m_card_scrolls = nullptr;
    TQParagraph *m_paragraphs = nullptr;
    TQParagraph *m_saved_paragraphs = nullptr;
    int32_t m_h_scroll = 0;
    int32_t m_v_scroll = 0;
    int16_t m_first_indent = 0;
    int16_t m_scrollbar_width;
    uint16_t m_tab_stop_count = 0;
    uint16_t *m_tab_stops = nullptr;
    uint16_t m_tab_align_count = 0;
    int32_t *m_tab_aligns = nullptr;
    TQControl *m_v_scrollbar = nullptr;
    TQControl *m_h_scrollbar = nullptr;
    TQStringRef m_label;
    int32_t m_text_direction = -1;
    int32_t m_cursor_movement = 0;
    uint8_t m_keyboard_types = 0;
    int32_t m_text_height = 0;
    // Lines of thousands of characters are wider than 16 bits hold.
    int32_t m_text_width = 0;
    // Whether no paragraph's width was pending when m_text_width was taken.
    bool m_text_width_exact = true;
    uint16_t m_max_ascent = 0;
    uint16_t m_max_descent = 0;
    uint16_t m_fixed_height = 0;
    // Text coordinates of the top paragraph, the caret's paragraph and the
    // first selected one: the top margin less the scroll.
    int32_t m_top_y = 8;
    int32_t m_focused_y = 8;
    int32_t m_first_selected_y = 8;
    int32_t m_sel_start = 0;
    int32_t m_sel_end = 0;
    bool m_caret_at_start = false;
    // What a mouse selection grows from: the pressed range (a word or a
    // line with a double or triple click).
    int32_t m_anchor_start = 0;
    int32_t m_anchor_end = 0;
    TQFieldTextCache m_text_cache;
    TQParagraphIndex m_index;
    uint64_t m_layout_inputs = 0;
    // The stack's device scale the kept measures were taken under.
    uint64_t m_measured_device = 0;
    uint64_t m_layout_changes_seen = UINT64_MAX;
    // The layout changes counted when every measure was last seen to hold.
    uint64_t m_measures_held = UINT64_MAX;
    // The count of selection marks when the last selection left none.
    uint64_t m_selection_marks_seen = kTQFieldMarksUnknown;
    bool m_layout_deferred = false;
};

// Adds the fonts of the ring's styled runs to the record font table.
bool TQParagraphsAddRunFontsToTable(TQParagraph *ring);

// A field text on its own, for pickles and the styled-text clipboard.
class TQFieldContent : public TQObject
{
public:
    TQFieldContent() = default;
    TQFieldContent(const TQFieldContent &) = delete;
    TQFieldContent &operator=(const TQFieldContent &) = delete;
    ~TQFieldContent() override;

    const char *getTypeName() const override { return "field content"; }
    bool visitChildren(uint32_t options, uint32_t part, TQObjectVisitor *visitor) override;
    uint32_t saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version) override;
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override;
    void setParagraphs(TQParagraph *paragraphs);
    TQParagraph *getParagraphs() const { return m_paragraphs; }
    // Adds the fonts of styled runs to the record font table.
    bool addRunFontsToTable() { return TQParagraphsAddRunFontsToTable(m_paragraphs); }
    // Every paragraph gets the owner; the content is left empty.
    TQParagraph *takeParagraphs(TQObject *owner);

private:
    TQParagraph *m_paragraphs = nullptr;
};

// The engine-wide field handles; each empties when its field goes.
TQField *TQFieldGetActive();
// The field whose caret shows, or null.
TQField *TQFieldGetCaretField();
TQField *TQFieldGetFound();
TQField *TQFieldGetClicked();
void TQFieldSetActive(TQField *field);
void TQFieldSetFound(TQField *field);
void TQFieldSetClicked(TQField *field);
// A field going lets go of the link it held.
void TQFieldForgetClickedLink(TQField *field);
// The range of the field's text a chunk function names (its id): the found
// text, the selection, the text under the last click or the pointer, or
// their lines; false when the function names none.
bool TQFieldGetChunkFunctionRange(TQField *field, uint32_t function_id, int32_t &r_start, int32_t &r_end);

// Tab stops as text: comma-separated non-negative integers; for tabStops a
// value below the previous stop is relative to it, for tabWidths every value
// after the first. A bad value records 204 with the text as hint; a stop
// beyond 65,535 too. The array is new[] and the caller's.
[[nodiscard]] bool TQFieldParseTabStops(TQExecContext &ctxt, uint32_t property_id, TQStringRef text,
                                        uint16_t *&r_stops, uint16_t &r_count);
[[nodiscard]] bool TQFieldFormatTabStops(uint32_t property_id, const uint16_t *stops, uint16_t count,
                                         TQStringRef &r_text);
// "left", "center", "right", caselessly; the array is new[].
[[nodiscard]] bool TQFieldParseAlignmentList(TQStringRef text, int32_t *&r_codes, uint16_t &r_count);
[[nodiscard]] bool TQFieldFormatAlignmentList(const int32_t *codes, uint16_t count, TQStringRef &r_text);

// Calls the body on every paragraph of the ring (none when null); the body
// may unlink the one it is given.
template <typename F>
void TQFieldForEachParagraph(TQParagraph *ring, F body)
{
    if (ring == nullptr)
        return;
    TQParagraph *t_paragraph = ring;
    do
    {
        TQParagraph *t_next = t_paragraph->nextParagraph();
        body(t_paragraph);
        t_paragraph = t_next;
    } while (t_paragraph != ring);
}

// The code units of the ring's text with a break between paragraphs.
int32_t TQFieldCountUnits(TQParagraph *ring);
// A copy of [start, end) of the ring (offsets as TQFieldCountUnits counts),
// one paragraph per paragraph touched; null when the range is empty.
TQParagraph *TQParagraphsCopyRange(TQParagraph *ring, int32_t start, int32_t end);

extern TQField *g_template_field;
