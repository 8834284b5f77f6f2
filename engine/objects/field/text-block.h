// A style run of a field paragraph: a range of the paragraph's text and the
// character attributes that differ from the field's. A run holds no text of
// its own.
#pragma once

#include "engine/render/font.h"
#include "engine/runtime/dllist.h"
#include "foundation/value.h"

#include <cstdint>

class TQDrawContext;
class TQFileHandle;
class TQImage;
class TQObject;
class TQObjectHandle;
class TQObjectVisitor;
class TQParagraph;
struct TQColor;

// Flag bits of a run.
constexpr uint32_t kTQTextBlockFlagFontIndex = 0x00000008;  // records only
constexpr uint32_t kTQTextBlockFlagTextColor = 0x00004000;
constexpr uint32_t kTQTextBlockFlagMetadata = 0x00008000;
constexpr uint32_t kTQTextBlockFlagTextShift = 0x00010000;
constexpr uint32_t kTQTextBlockFlagBackgroundColor = 0x00020000;
constexpr uint32_t kTQTextBlockFlagTextColorName = 0x00040000;  // records only
constexpr uint32_t kTQTextBlockFlagSegmented = 0x00080000;      // records only
constexpr uint32_t kTQTextBlockFlagBackgroundColorName = 0x00100000;  // records only
constexpr uint32_t kTQTextBlockFlagLinkText = 0x00200000;
constexpr uint32_t kTQTextBlockFlagImageSource = 0x00400000;
constexpr uint32_t kTQTextBlockFlagFlagged = 0x00800000;
constexpr uint32_t kTQTextBlockFlagTextFont = 0x01000000;
constexpr uint32_t kTQTextBlockFlagTextSize = 0x02000000;
constexpr uint32_t kTQTextBlockFlagTextStyle = 0x04000000;
constexpr uint32_t kTQTextBlockFlagLinkHilited = 0x08000000;
constexpr uint32_t kTQTextBlockFlagLinkVisited = 0x10000000;
constexpr uint32_t kTQTextBlockFlagUnicode = 0x20000000;
// The bits whose values live in the attribute block.
constexpr uint32_t kTQTextBlockAttributeMask = 0x0763C000;
constexpr uint32_t kTQTextBlockFontMask = 0x07000000;

// Run record tags.
constexpr uint8_t kTQRecordTagTextBlock = 13;
constexpr uint8_t kTQRecordTagTextBlockExtended = 27;

// The bytes a string takes in the records of field text: UTF-8 with its
// compact count from 7000 on, else a native C string with a 2-byte prefix.
uint32_t TQTextRecordStringLength(TQNameRef name, uint32_t version);

// Three 16-bit channels.
struct TQTextColor
{
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

struct TQTextBlockAttributes
{
    TQTextColor *textColor = nullptr;
    TQTextColor *backgroundColor = nullptr;
    // Interned, so equal texts compare by identity.
    TQNameRef linkText = nullptr;
    TQNameRef imageSource = nullptr;
    TQNameRef metadata = nullptr;
    // A handle, so an image deleted while shown leaves the run as text.
    TQObjectHandle *image = nullptr;
    int16_t imageX = 0;
    int16_t imageY = 0;
    TQNameRef textFont = nullptr;
    uint16_t textSize = 0;
    uint16_t textStyle = 0;
    int16_t textShift = 0;
};

class TQTextBlock : public TQDLList
{
public:
    TQTextBlock();
    // Attributes are copied deeply; the copy is closed, unplaced, unmeasured.
    TQTextBlock(const TQTextBlock &source);
    TQTextBlock &operator=(const TQTextBlock &) = delete;
    ~TQTextBlock() override;

    TQTextBlock *nextBlock() const { return static_cast<TQTextBlock *>(next()); }
    TQTextBlock *prevBlock() const { return static_cast<TQTextBlock *>(prev()); }

    TQParagraph *getParagraph() const { return m_paragraph; }
    void setParagraph(TQParagraph *paragraph) { m_paragraph = paragraph; }
    uint32_t getFlags() const { return m_flags; }
    bool getFlag(uint32_t mask) const { return (m_flags & mask) != 0; }
    void setFlag(uint32_t mask, bool on) { m_flags = on ? m_flags | mask : m_flags & ~mask; }
    uint8_t getLevel() const { return m_level; }
    void setLevel(uint8_t level) { m_level = level; }
    float getWidth() const { return m_width; }
    void setWidth(float width) { m_width = width; }
    float getX() const { return m_x; }
    void setX(float x) { m_x = x; }
    uint16_t getVisualIndex() const { return m_visual_index; }
    void setVisualIndex(uint16_t index) { m_visual_index = index; }
    void *getSegment() const { return m_segment; }
    void setSegment(void *segment) { m_segment = segment; }
    TQFontRef getFont() const { return m_font; }
    bool isOpen() const { return m_open_count != 0; }

    // ---- range ----
    // A new run after this one from the absolute offset to the old end; this
    // run ends at the offset.
    TQTextBlock *split(int32_t at);
    void setRange(int32_t index, int32_t size);
    void moveRange(int32_t index_delta, int32_t size_delta);
    void getRange(int32_t &r_index, int32_t &r_size) const
    {
        r_index = m_index;
        r_size = m_size;
    }
    int32_t getIndex() const { return m_index; }
    int32_t getSize() const { return m_size; }
    int32_t getEnd() const { return m_index + m_size; }
    uint32_t getCodepointAt(int32_t offset) const;
    uint32_t getMinimumSaveVersion() const;

    // ---- attributes ----
    bool getTextFont(TQNameRef &r_name) const;
    bool getTextSize(uint16_t &r_size) const;
    bool getTextStyle(uint16_t &r_style) const;
    bool getTextShift(int16_t &r_shift) const;
    bool hasFontAttributes() const { return (m_flags & kTQTextBlockFontMask) != 0; }
    // Null clears; an empty name clears.
    void setTextFont(TQNameRef name);
    // 0 clears.
    void setTextSize(uint16_t size);
    void setTextStyle(uint16_t style);
    void setTextShift(int16_t shift);
    // Own values where set, the field's effective ones elsewhere.
    void getEffectiveFontAttributes(TQNameRef &r_name, uint16_t &r_size, uint16_t &r_style) const;
    bool getForegroundColor(const TQTextColor *&r_color) const;
    bool getBackgroundColor(const TQTextColor *&r_color) const;
    void setForegroundColor(const TQTextColor *color);
    void setBackgroundColor(const TQTextColor *color);
    TQNameRef getLinkText() const;
    TQNameRef getImageSource() const;
    // The empty string when none.
    TQStringRef getMetadata() const;
    // Null or empty clears.
    void setLinkText(TQNameRef text);
    void setImageSource(TQNameRef source);
    void setMetadata(TQNameRef metadata);
    void setLinkHilite(bool on) { setFlag(kTQTextBlockFlagLinkHilited, on); }
    bool isImageRun() const { return (m_flags & kTQTextBlockFlagImageSource) != 0; }
    void clearAttributes();
    void clearLinkImageMetadata();

    // ---- fonts, images, comparison ----
    void open(TQFontRef parent_font);
    void close();
    void computeFont(TQFontRef parent_font);
    void releaseFont();
    bool refreshFont(TQFontRef parent_font);
    bool sameStyle(const TQTextBlock &other, bool ignore_link_state) const;
    // The image an open image run shows: its source as an id (behaviour
    // stacks first), else as a name on the field's stack; opened while
    // shown. Null when none is found: the run then shows its characters.
    TQImage *getImage() const;
    void resolveImage();
    void closeImage();
    bool forgetImage(TQObject *image, bool clear);
    int16_t getImageX() const { return m_attributes != nullptr ? m_attributes->imageX : 0; }
    int16_t getImageY() const { return m_attributes != nullptr ? m_attributes->imageY : 0; }
    bool visit(TQObjectVisitor *visitor);

    // ---- measuring ----
    // The font's, with the text shift moving the run down; never below 0.
    float getAscent() const;
    float getDescent() const;
    float getLeading() const;
    // The advance of [start, start + count) of the paragraph text with the
    // run's font; a trailing soft break, then a trailing tab, are left out.
    float measureRange(int32_t start, int32_t count) const;
    // The whole run's advance, measured once and cached.
    float measureWidth();
    void clearWidth() { m_width = 0; }
    // How much of the run fits in the width: the break position after the
    // last chunk that fits (spaces after it kept), whether any chunk fits;
    // true when the whole run does.
    bool fitWidth(float available, int32_t &r_break, bool &r_anything_fits);
    // Whether a vertical tab lies in the run; the position after it.
    bool findLineBreak(int32_t &r_position) const;

    // ---- carets ----
    // The x of a caret position, relative to the segment's content start.
    float getCursorX(int32_t position);
    // The position for an x relative to the segment's content start: the
    // nearest caret position, or with containing the character under x. On
    // its line's last run the caret stays before a wrap's last character.
    int32_t getIndexAtX(float x, bool containing, bool last_on_line, bool forward);
    // The run holding the caret position before (after) the given one,
    // which moves there; null when there is none.
    TQTextBlock *previousCursorRun(int32_t &x_position);
    TQTextBlock *nextCursorRun(int32_t &x_position);
    // The neighbouring run in visual order, across segments; null at the
    // ends.
    TQTextBlock *nextVisualRun();
    TQTextBlock *previousVisualRun();

    // ---- drawing ----
    // Style bits of text decorations.
    static constexpr uint16_t kStyleBox = 0x0400;
    static constexpr uint16_t kStyleThreeDBox = 0x0800;
    static constexpr uint16_t kStyleUnderline = 0x1000;
    static constexpr uint16_t kStyleStrikeout = 0x2000;
    static constexpr uint16_t kStyleLink = 0x4000;
    // Edge flags: a box decoration begins (1) or ends (2) at this run.
    static constexpr uint32_t kEdgeBoxStart = 1;
    static constexpr uint32_t kEdgeBoxEnd = 2;
    // The run at x (its left edge) on the baseline, with the selection's
    // middle in the selected-text colour and the decorations of its style.
    void draw(TQDrawContext *context, float x, int16_t cell_left, int16_t cell_right, int16_t baseline,
              int32_t selection_start, int32_t selection_end, uint16_t inherited_style, uint32_t edge_flags);
    // A range of the run's text with the decoration bits asked for.
    void drawText(TQDrawContext *context, float x, int16_t cell_left, int16_t cell_right, int16_t baseline,
                  int32_t start, int32_t count, bool opaque, uint16_t decorations);
    void setTextColor(TQDrawContext *context, const TQColor *color);
    void setSelectedTextColor(TQDrawContext *context, const TQColor *color);

    // ---- record ----
    // After the tag byte, which the paragraph has read.
    [[nodiscard]] uint32_t load(TQFileHandle *handle, uint32_t version, bool extended);
    [[nodiscard]] uint32_t save(TQFileHandle *handle, uint32_t version) const;
    uint32_t measureRecordAttributes(uint32_t version) const;
    // Whether the paragraph's text is stored as native bytes (records before
    // 7000 store runs of such text as single bytes).
    bool isNativeText() const;

private:
    TQTextBlockAttributes *ensureAttributes();
    void freeAttributesIfEmpty();
    void setColorOrRole(TQDrawContext *context, const TQColor *color, uint16_t role);
    // The field the paragraph shows, or null.
    TQObject *getField() const;

    TQParagraph *m_paragraph = nullptr;
    uint32_t m_flags = kTQTextBlockFlagUnicode;
    TQTextBlockAttributes *m_attributes = nullptr;
    int32_t m_index = 0;
    int32_t m_size = 0;
    float m_width = 0;
    float m_x = 0;
    uint16_t m_open_count = 0;
    uint16_t m_visual_index = 0;
    uint8_t m_level = 0;
    void *m_segment = nullptr;
    TQFontRef m_font = nullptr;
};
