// One paragraph of a field's text: its characters (UTF-16 code units, no
// paragraph break inside), the style runs covering them and the optional
// attribute block. A field keeps a ring of these per card.
#pragma once

#include "engine/objects/field/text-block.h"
#include "engine/render/font.h"
#include "engine/runtime/dllist.h"
#include "engine/runtime/geometry.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TQDrawContext;
class TQField;
class TQFileHandle;
class TQLine;
class TQLineSegment;
class TQObject;
class TQObjectVisitor;

// A stretch of flagged text as scripts count it: first and last character,
// from 1.
struct TQFlaggedRange
{
    int32_t first;
    int32_t last;
};

constexpr int32_t kTQParagraphNoIndex = 0x7FFFFFFF;
constexpr int32_t kTQParagraphMaxLength = 0x7FFFFFFE;
// A joined paragraph may not grow beyond this.
constexpr int32_t kTQParagraphMaxJoinedLength = 0x7FFFFFDE;

// Paragraph state bits.
constexpr uint8_t kTQParagraphStateSelectedFromStart = 1;
constexpr uint8_t kTQParagraphStateSelectedToEnd = 2;
constexpr uint8_t kTQParagraphStateRunsChanged = 4;

// Deletion modes: 0 leaves a plain empty run at the point, 1 none, 2 one
// with the deleted text's style.
constexpr uint32_t kTQParagraphDeletePlain = 0;
constexpr uint32_t kTQParagraphDeleteClean = 1;
constexpr uint32_t kTQParagraphDeleteKeepStyle = 2;

// Presence bits of the attribute block.
constexpr uint32_t kTQParagraphAttrTextAlign = 0x00001;
constexpr uint32_t kTQParagraphAttrList = 0x00002;
constexpr uint32_t kTQParagraphAttrFirstIndent = 0x00004;
constexpr uint32_t kTQParagraphAttrLeftIndent = 0x00008;
constexpr uint32_t kTQParagraphAttrRightIndent = 0x00010;
constexpr uint32_t kTQParagraphAttrSpaceAbove = 0x00020;
constexpr uint32_t kTQParagraphAttrSpaceBelow = 0x00040;
constexpr uint32_t kTQParagraphAttrTabStops = 0x00080;
constexpr uint32_t kTQParagraphAttrBackgroundColor = 0x00100;
constexpr uint32_t kTQParagraphAttrBorderWidth = 0x00200;
constexpr uint32_t kTQParagraphAttrListIndent = 0x00400;
constexpr uint32_t kTQParagraphAttrHGrid = 0x00800;
constexpr uint32_t kTQParagraphAttrVGrid = 0x01000;
constexpr uint32_t kTQParagraphAttrBorderColor = 0x02000;
constexpr uint32_t kTQParagraphAttrDontWrap = 0x04000;
constexpr uint32_t kTQParagraphAttrPadding = 0x08000;
constexpr uint32_t kTQParagraphAttrHidden = 0x10000;
constexpr uint32_t kTQParagraphAttrMetadata = 0x20000;
constexpr uint32_t kTQParagraphAttrListIndex = 0x40000;
constexpr uint32_t kTQParagraphAttrTabAlign = 0x80000;
constexpr uint32_t kTQParagraphAttrPresenceMask = 0xFFFFF;

// List styles.
enum TQListStyle : uint8_t
{
    kTQListStyleNone,
    kTQListStyleDisc,
    kTQListStyleCircle,
    kTQListStyleSquare,
    kTQListStyleDecimal,
    kTQListStyleLowerLatin,
    kTQListStyleUpperLatin,
    kTQListStyleLowerRoman,
    kTQListStyleUpperRoman,
    kTQListStyleSkip,
};

// The first word holds the presence bits in 0-19 and the packed values in
// 20-31: textAlign 20-21, listStyle 22-25, listDepth - 1 26-29, vGrid 30,
// hGrid 31.
struct TQParagraphAttributes
{
    uint32_t flags = 0;
    // Bit 0 dontWrap, bit 1 hidden.
    uint8_t switches = 0;
    uint8_t borderWidth = 0;
    uint8_t padding = 0;
    // The first indent or the list indent, whichever presence bit is set.
    int16_t firstIndent = 0;
    int16_t leftIndent = 0;
    int16_t rightIndent = 0;
    int16_t spaceAbove = 0;
    int16_t spaceBelow = 0;
    uint16_t tabStopCount = 0;
    uint16_t *tabStops = nullptr;
    uint16_t listIndex = 0;
    uint32_t backgroundColor = 0;
    uint32_t borderColor = 0;
    TQNameRef metadata = nullptr;
    uint16_t tabAlignCount = 0;
    int32_t *tabAlign = nullptr;
};

class TQParagraph : public TQDLList
{
public:
    TQParagraph();
    TQParagraph(const TQParagraph &source);
    TQParagraph &operator=(const TQParagraph &) = delete;
    ~TQParagraph() override;

    TQParagraph *nextParagraph() const { return static_cast<TQParagraph *>(next()); }
    TQParagraph *prevParagraph() const { return static_cast<TQParagraph *>(prev()); }

    // ---- links ----
    TQObject *getParent() const { return m_parent; }
    void setParent(TQObject *field) { m_parent = field; }
    void open(TQFontRef font_context);
    void close();
    bool isOpen() const { return m_open_count != 0; }
    TQFontRef getFontContext() const { return m_font_context; }
    bool refreshFonts(TQFontRef font_context);

    // ---- text ----
    const std::u16string &getText() const { return m_text; }
    // Counts every change of any paragraph's text; with the rings' link
    // changes it tells whether text built from a ring still holds.
    static uint64_t textChanges() { return s_text_changes; }
    // Counts every change that may move any paragraph's layout or extents
    // (runs, attributes, a request to lay out again), so that measures kept
    // from a layout can tell whether they still hold.
    static uint64_t layoutChanges() { return s_layout_changes; }
    // Counts every paragraph that took selection marks (a selected range or
    // the selected-to-an-end states): while it stands, no paragraph gained
    // marks that a field did not put there itself.
    static uint64_t selectionMarks() { return s_selection_marks; }
    // An immutable copy; false when memory runs out.
    [[nodiscard]] bool copyText(TQStringRef &r_text) const;
    int32_t getLength();
    void setText(const std::u16string &text);
    // The run that took the text, for the caller to style.
    TQTextBlock *appendText(std::u16string_view text);
    // At the caret, splitting at every LF and U+2029; true when a split
    // happened.
    bool insertText(const std::u16string &text);
    // Nothing when to is beyond the length.
    void deleteRange(int32_t from, int32_t to, uint32_t mode);
    void deleteSelection();
    // The new paragraph (linked after this one).
    TQParagraph *split(int32_t index);
    TQParagraph *splitAtFocus() { return split(int32_t(m_focused_index)); }
    // False when the joined text would be too long (nothing changes then).
    bool join(bool keep_own_attributes = false);
    // Replaces the text and stretches the last run to its new end.
    void setTextKeepingRuns(const std::u16string &text);
    // A ring of one holding [from, to) with its runs and attributes.
    TQParagraph *copyRange(int32_t from, int32_t to) const;

    // The next or previous character (grapheme) boundary; none gives the
    // length, respectively 0.
    int32_t nextCharacter(int32_t index) const;
    int32_t previousCharacter(int32_t index) const;
    // The same for the foundation's word boundaries.
    int32_t nextWord(int32_t index) const;
    int32_t previousWord(int32_t index) const;
    // 0 left to right, 1 right to left: the first strong letter from the
    // index on, outside isolates.
    uint8_t getFirstStrongDirection(int32_t from) const;
    static bool isWhiteSpace(uint32_t codepoint);
    // Vertical tab and line separator: a line break inside a paragraph.
    static bool isSoftLineBreak(uint32_t codepoint);
    static bool isParagraphBreak(uint32_t codepoint);
    static bool isPunctuation(uint32_t codepoint);
    // The index after the next paragraph break from the index on, or
    // kTQParagraphNoIndex.
    static int32_t findParagraphBreak(const std::u16string &text, int32_t from);

    // ---- visits ----
    // The paragraph, then its runs (runs first in post order, when the
    // paragraph's answer is the result).
    bool visit(uint32_t options, uint32_t part, TQObjectVisitor *visitor);

    // ---- the keys' commands ----
    // Deletes by a deletion command: 1 the previous character, 2 the last
    // code point of its decomposed form, 3 the previous word, 4 the next
    // character, 5 the next word, 6 to the start of the caret's line, 9 to
    // the paragraph's end. -1 when a backward command meets the start, 1
    // when a forward one meets the end (nothing deleted), else 0 with a
    // copy of what went (the caller's) and the caret at its start.
    int32_t deleteByKey(uint32_t code, TQParagraph *&r_copy);
    // Moves the caret by a caret command; 0 when it moved inside the
    // paragraph, else the command that goes on in the neighbour.
    uint32_t moveFocus(uint32_t code, bool no_visual);

    // [from, to) goes (mode 1) and the ring takes its place: the text after
    // to follows the ring's last paragraph and the ring follows this one.
    // True when this paragraph was empty and alone, and was deleted: the
    // ring is then the caller's whole text.
    bool replaceRange(int32_t from, int32_t to, TQParagraph *ring);

    // ---- runs ----
    TQTextBlock *getBlocks() { return m_blocks; }
    TQTextBlock *getBlockAtIndex(int32_t index, bool for_insertion, bool prefer_before);
    void resetBlocks();
    bool deleteEmptyBlocks(TQTextBlock *from);
    void mergeBlocks();
    void setBlockLevels(int32_t from, int32_t to, uint8_t level);
    uint32_t getMinimumSaveVersion() const;
    // The run at the index answers.
    bool getLinkVisitedAt(int32_t index);
    TQNameRef getLinkTextAt(int32_t index);
    TQNameRef getImageSourceAt(int32_t index);
    TQStringRef getMetadataAt(int32_t index);
    // The visited mark on every run from the one at from that starts before
    // to.
    void setVisited(int32_t from, int32_t to, bool on);
    // Whether every non-empty run over [from, to) agrees on the flags under
    // the mask, and their answer.
    bool getUniformFlag(uint32_t mask, int32_t from, int32_t to, bool &r_value);
    // Flagged text over [from, to), touching runs joined, the paragraph
    // starting at offset of the card's text (0: the one shown).
    void getFlaggedRanges(int32_t from, int32_t to, int32_t offset, uint32_t card_id,
                          std::vector<TQFlaggedRange> &x_ranges);
    // The first (last) run of the link the run is part of and its start
    // (end): neighbours with the link style and the same link text.
    TQTextBlock *getLinkStart(TQTextBlock *block, int32_t &r_index);
    TQTextBlock *getLinkEnd(TQTextBlock *block, int32_t &r_index);
    // Whether a run shows the image; with clear the runs forget it.
    bool detachImage(TQObject *image, bool clear);

    // ---- caret and selection ----
    uint32_t getFocusedIndex() const { return m_focused_index; }
    void setFocusedIndex(uint32_t index) { m_focused_index = index; }
    int32_t getStartIndex() const { return m_start_index; }
    int32_t getEndIndex() const { return m_end_index; }
    void setSelection(int32_t start, int32_t end)
    {
        m_start_index = start;
        m_end_index = end;
        if (start != kTQParagraphNoIndex || end != kTQParagraphNoIndex)
            s_selection_marks++;
    }
    int32_t getOriginalIndex() const { return m_original_index; }
    void setOriginalIndex(int32_t index) { m_original_index = index; }
    bool getCaretAffinity() const { return m_caret_affinity; }
    void setCaretAffinity(bool before) { m_caret_affinity = before; }
    uint8_t getState() const { return m_state; }
    void setState(uint8_t state)
    {
        m_state = state;
        if ((state & (kTQParagraphStateSelectedFromStart | kTQParagraphStateSelectedToEnd)) != 0)
            s_selection_marks++;
    }
    bool getNeedsLayout() const { return m_needs_layout; }
    // The count of layout changes at this paragraph's last one: measures
    // taken since still hold for it.
    uint64_t getLayoutStamp() const { return m_layout_stamp; }
    void setNeedsLayout(bool needs)
    {
        if (needs)
            markForLayout();
        else
            m_needs_layout = false;
    }

    // ---- record ----
    // From the text on; the caller read the tag (26 with an attribute block).
    [[nodiscard]] uint32_t load(TQFileHandle *handle, uint32_t version, bool has_attributes);
    // Tag, text, attribute block, runs. A text or run offset that the
    // format cannot hold fails with status 2 before anything is written.
    [[nodiscard]] uint32_t save(TQFileHandle *handle, uint32_t version);

    // ---- attribute block ----
    bool hasAttributes() const { return m_attributes != nullptr; }
    const TQParagraphAttributes *getAttributes() const { return m_attributes; }
    void copyAttributes(const TQParagraph &other);
    void freeAttributes();
    void freeAttributesIfEmpty();
    bool hasHighAttributeFlags() const;
    [[nodiscard]] uint32_t loadAttributes(TQFileHandle *handle, uint32_t version);
    [[nodiscard]] uint32_t saveAttributes(TQFileHandle *handle, uint32_t version) const;
    uint32_t measureAttributes(uint32_t version) const;

    // Own values (0, false or empty without the attribute).
    uint8_t getOwnTextAlign() const
    {
        return hasAttribute(kTQParagraphAttrTextAlign) ? uint8_t((m_attributes->flags >> 20) & 3) : 0;
    }
    bool hasOwnTextAlign() const { return hasAttribute(kTQParagraphAttrTextAlign); }
    bool isList() const { return hasAttribute(kTQParagraphAttrList); }
    uint8_t getListStyle() const { return isList() ? uint8_t((m_attributes->flags >> 22) & 0xF) : 0; }
    // The stored depth minus 1.
    uint8_t getListDepth() const { return isList() ? uint8_t((m_attributes->flags >> 26) & 0xF) : 0; }
    uint16_t getListIndex() const { return hasListIndex() ? m_attributes->listIndex : 0; }
    bool hasListIndex() const { return hasAttribute(kTQParagraphAttrListIndex); }
    int16_t getSpaceAbove() const { return hasAttribute(kTQParagraphAttrSpaceAbove) ? m_attributes->spaceAbove : 0; }
    int16_t getSpaceBelow() const { return hasAttribute(kTQParagraphAttrSpaceBelow) ? m_attributes->spaceBelow : 0; }
    uint8_t getBorderWidth() const { return hasAttribute(kTQParagraphAttrBorderWidth) ? m_attributes->borderWidth : 0; }
    uint8_t getPadding() const { return hasAttribute(kTQParagraphAttrPadding) ? m_attributes->padding : 0; }
    int16_t getLeftIndent() const { return hasAttribute(kTQParagraphAttrLeftIndent) ? m_attributes->leftIndent : 0; }
    int16_t getRightIndent() const { return hasAttribute(kTQParagraphAttrRightIndent) ? m_attributes->rightIndent : 0; }
    bool getHidden() const { return m_attributes != nullptr && (m_attributes->switches & 2) != 0; }
    TQNameRef getMetadata() const;
    bool hasAttribute(uint32_t bit) const { return m_attributes != nullptr && (m_attributes->flags & bit) != 0; }

    void setListStyle(uint8_t style);
    // 1 to 16; makes the paragraph a disc list when it was none.
    void setListDepth(uint8_t depth);
    void setMetadata(TQNameRef metadata);
    void setListIndex(uint16_t index);
    void setTextAlign(uint8_t align);
    void setHidden(bool hidden);
    void setDontWrap(bool on);
    void setVGrid(bool on);
    void setHGrid(bool on);
    // Own tab stops; none clears.
    void setTabStops(const uint16_t *stops, uint16_t count);
    void setTabAlign(const int32_t *codes, uint16_t count);
    // Clears the list indent.
    void setFirstIndent(int16_t indent);
    // Clears the first indent; a paragraph that is no list becomes a disc list.
    void setListIndent(int16_t indent);
    void setIndents(int16_t left, int16_t right);
    void setSpacing(int16_t above, int16_t below);
    void setBorder(uint8_t width, uint32_t colour);
    void setPadding(uint8_t padding);
    void setBackgroundColor(uint32_t pixel);
    void clearAttribute(uint32_t bit);

    // One attribute on the runs of [from, to) of this paragraph alone: no
    // layout, redraw or update (field-range-properties.cpp). A colour's
    // empty name clears it; style 0, a null font or size clear theirs.
    void setRunColorOfRange(int32_t from, int32_t to, const TQTextColor *color);
    void setRunStyleOfRange(int32_t from, int32_t to, uint16_t style);
    void setRunFontOfRange(int32_t from, int32_t to, TQNameRef font);
    void setRunSizeOfRange(int32_t from, int32_t to, const uint16_t *size);

    // ---- tab stops ----
    // Own vertical grid lines (else the field's), and no list style.
    bool getVGrid() const;
    // Own stops, else the field's; grid mode with them.
    void getTabStops(const uint16_t *&r_stops, uint16_t &r_count, bool &r_grid) const;
    int32_t nextTabStop(uint32_t column, int32_t x) const;
    // In grid mode with the last two stops equal, one less than that stop;
    // else 0.
    int32_t getGridWidth() const;

    // ---- effective attributes: own, else the field's ----
    // The field the paragraph belongs to, or null.
    TQField *getField() const;
    uint8_t getTextAlign() const;
    bool getHGrid() const;
    // Grid-mode paragraphs never wrap.
    bool getDontWrap() const;
    uint8_t getEffectivePadding() const;
    int16_t getFirstIndent() const;
    int32_t getListIndent() const;
    int32_t getLabelIndent() const;
    void getTabAlignments(const int32_t *&r_codes, uint16_t &r_count) const;
    int32_t getLeftInset() const;
    int32_t getRightInset() const;
    // The wrap widths of the first and the other lines, each at least 1.
    void getLineWidths(int32_t &r_other, int32_t &r_first) const;
    int32_t getTopLineWidth() const;
    int32_t getBottomLineWidth() const;
    int32_t getTopInset() const;
    int32_t getBottomInset() const;

    // ---- layout ----
    // Lays the runs out in lines when they changed (always when forced);
    // with report_count_change, whether the number of lines changed.
    bool layout(bool force, bool report_count_change = false);
    // The single line on its own, keeping the runs' levels.
    void layoutNoWrap();
    // Splits the runs so each has one bidi level, from the text and the
    // field's direction.
    void computeBlockLevels();
    TQLine *getLines() const { return m_lines; }
    uint32_t getLineCount() const;
    // The paragraph's ring of segments, over all its lines.
    TQLineSegment *getSegments() const { return m_segments; }
    void addSegment(TQLineSegment *segment);
    int32_t getHeight(int32_t fixed_line_height) const;
    int32_t getWidth() const;
    void getMaxExtents(int32_t &r_width, int32_t &r_ascent, int32_t &r_descent) const;
    // The tallest ascent and deepest descent of the lines alone.
    void getLineExtents(int32_t &r_ascent, int32_t &r_descent) const;
    // Whether a line's width waits to be measured.
    bool hasPendingWidth() const;
    void clearRepaint();
    void markRangeRepaint(int32_t from, int32_t to);
    // The area of the lines that need repainting, relative to the paragraph
    // top; empty when none does.
    TQRectangle getRepaintRect(int32_t fixed_line_height) const;

    // ---- geometry ----
    // Boxes of the paragraph at left, top in a text width W, its own width
    // w and height h: the content and, around it, the border.
    void computeBoxes(int32_t left, int32_t top, int32_t text_width, int32_t own_width, int32_t height,
                      TQRectangle &r_content, TQRectangle &r_border) const;
    // Where the line starts, from the field's content left; the offset
    // alone within an available width.
    int32_t getLineOrigin(const TQLine &line) const;
    int32_t getLineOffset(int32_t available, const TQLine &line) const;
    // A paragraph that does not wrap moves by its alignment within the
    // field's text width; its formatted width with it.
    void getAlignOffset(int32_t &r_offset, int32_t &r_width) const;
    // The content's x and width within the field's text width.
    void getContentOffset(int32_t &r_x, int32_t &r_width) const;
    // A grid paragraph whose stops end in two equal ones is as wide as that
    // step: both boxes move to its first line's place and narrow to it.
    void applyGridWidth(TQRectangle &x_content, TQRectangle &x_border) const;

    // ---- lists ----
    // The walk back stops before the stop paragraph.
    uint32_t getListNumber(const TQParagraph *stop) const;
    // The label of the paragraph's own numbered style.
    void getListLabel(const TQParagraph *stop, char *buffer, uint32_t &r_length) const;

    // ---- drawing ----
    // At (left, top): background, selection, list labels, the lines, the
    // found-text box and the composition underline, then borders and grid
    // lines. Fixed ascent and descent (0 without) replace each line's;
    // width and height size the border box. Empty ranges draw nothing.
    void draw(TQDrawContext *context, int32_t left, int32_t top, int32_t fixed_ascent, int32_t fixed_descent,
              int32_t found_from, int32_t found_to, int32_t comp_from, int32_t comp_to, int32_t width,
              int32_t height);
    // The x of an index in the line, from the line origin.
    float getXOfIndex(const TQLine &line, int32_t index) const;

private:
    // What a field keeps of its text and layout holds until its ring changes.
    bool countsLinkChanges() const override { return true; }
    TQParagraphAttributes *ensureAttributes();
    uint32_t moveFocusVisually(uint32_t code);
    void deleteLines();
    void deleteSegments();
    bool isFirstInField() const;
    bool isLastInField() const;
    // Whether the grid line towards the neighbour is drawn once for both.
    bool sharesTopLine() const;
    bool sharesBottomLine() const;
    void textChanged() { s_text_changes++; }
    void markForLayout()
    {
        m_needs_layout = true;
        noteLayoutChange();
    }
    void noteLayoutChange() { m_layout_stamp = ++s_layout_changes; }
    void markChanged()
    {
        m_state |= kTQParagraphStateRunsChanged;
        markForLayout();
    }
    TQTextBlock *newBlock();
    void deleteAllBlocks();
    // The run starting at the offset, splitting one when the offset is inside.
    TQTextBlock *splitBlockAt(int32_t at);
    void insertPlain(const char16_t *chars, int32_t count);
    uint32_t loadLegacyText(TQFileHandle *handle, uint32_t version, bool has_attributes);
    uint32_t loadRuns(TQFileHandle *handle, uint32_t version, TQTextBlock *&r_runs);

    TQObject *m_parent = nullptr;
    std::u16string m_text;
    TQTextBlock *m_blocks = nullptr;
    uint32_t m_focused_index = 0;
    int32_t m_start_index = kTQParagraphNoIndex;
    int32_t m_end_index = kTQParagraphNoIndex;
    int32_t m_original_index = kTQParagraphNoIndex;
    bool m_caret_affinity = true;
    uint16_t m_open_count = 0;
    uint8_t m_state = 0;
    bool m_needs_layout = true;
    TQFontRef m_font_context = nullptr;
    TQParagraphAttributes *m_attributes = nullptr;
    TQLine *m_lines = nullptr;
    TQLineSegment *m_segments = nullptr;
    // A new paragraph counts as a change of layout: one made where another
    // was freed must not pass for it.
    uint64_t m_layout_stamp = ++s_layout_changes;

    static uint64_t s_text_changes;
    static uint64_t s_layout_changes;
    static uint64_t s_selection_marks;
};

// The label of a number in a numbered list style ("%d.", bijective base 26,
// roman capped at 4000), into a buffer of at least 18 bytes.
void TQListLabelFormat(uint8_t style, uint32_t number, char *buffer, uint32_t &r_length);
// The bullet of a bulleted style; 0x95 when not Unicode.
uint32_t TQListBulletChar(uint8_t style, bool unicode);

// Visits every paragraph of the ring (none when null) until one answers
// false.
bool TQParagraphVisitRing(TQParagraph *ring, uint32_t options, uint32_t part, TQObjectVisitor *visitor);
