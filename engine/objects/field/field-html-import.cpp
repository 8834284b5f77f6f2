// The HTML reader: one forward scan over outside bytes, inline formatting as
// a stack of character styles, block structure as a pending-paragraph flag
// and a table of list levels. Nothing is fetched: image sources and links
// only become run attributes.
#include "engine/objects/field/field-html.h"

#include "engine/objects/field/field.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/field/text-block.h"
#include "engine/render/text-style.h"
#include "engine/runtime/colour.h"
#include "engine/script/exec-context.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

// ---- styles onto paragraphs and runs ----

void TQParagraphImportStyle(TQParagraph &paragraph, const TQExportParagraphStyle &style)
{
    // Attributes whose present bit is clear leave the paragraph as it is. Setters that take two
    // values at once are called with both, and the side that was not given is cleared afterwards.
    uint32_t t_present = style.present;
    if ((t_present & kTQExportParagraphTextAlign) != 0)
        paragraph.setTextAlign(style.text_align & 3);
    // A list style of 0 means no list, so neither style nor depth is set.
    if ((t_present & kTQExportParagraphListStyle) != 0 && style.list_style != 0)
    {
        paragraph.setListStyle(style.list_style);
        // The style counts depth from 0 and the setter takes it from 1. The mask limits the depth
        // to 16 levels: 0 becomes 1 and 15 becomes 16.
        paragraph.setListDepth(uint8_t((style.list_depth & 0xF) + 1));
    }
    // List indent and first indent exclude each other; when both are present the list indent is
    // used.
    if ((t_present & kTQExportParagraphListIndent) != 0)
        paragraph.setListIndent(style.list_indent);
    else if ((t_present & kTQExportParagraphFirstIndent) != 0)
        paragraph.setFirstIndent(style.first_indent);
    bool t_left = (t_present & kTQExportParagraphLeftIndent) != 0;
    bool t_right = (t_present & kTQExportParagraphRightIndent) != 0;
    if (t_left || t_right)
    {
        paragraph.setIndents(style.left_indent, style.right_indent);
        // Without this a paragraph with only a right indent would also carry a left indent of its
        // own, taken from the style's default.
        if (!t_left)
            paragraph.clearAttribute(kTQParagraphAttrLeftIndent);
        if (!t_right)
            paragraph.clearAttribute(kTQParagraphAttrRightIndent);
    }
    bool t_above = (t_present & kTQExportParagraphSpaceAbove) != 0;
    bool t_below = (t_present & kTQExportParagraphSpaceBelow) != 0;
    if (t_above || t_below)
    {
        paragraph.setSpacing(style.space_above, style.space_below);
        if (!t_above)
            paragraph.clearAttribute(kTQParagraphAttrSpaceAbove);
        if (!t_below)
            paragraph.clearAttribute(kTQParagraphAttrSpaceBelow);
    }
    // The bit alone is not enough for the two tab arrays: they are borrowed pointers and must be
    // there as well.
    if ((t_present & kTQExportParagraphTabStops) != 0 && style.tab_stops != nullptr)
        paragraph.setTabStops(style.tab_stops, style.tab_stop_count);
    // The style's count is wider than the setter's, so it is limited first and cannot wrap to a
    // small number.
    if ((t_present & kTQExportParagraphTabAlign) != 0 && style.tab_aligns != nullptr)
        paragraph.setTabAlign(style.tab_aligns, uint16_t(std::min<uint32_t>(style.tab_align_count, UINT16_MAX)));
    if ((t_present & kTQExportParagraphBackgroundColor) != 0)
        paragraph.setBackgroundColor(style.background_color & 0xFFFFFF);
    bool t_width = (t_present & kTQExportParagraphBorderWidth) != 0;
    bool t_colour = (t_present & kTQExportParagraphBorderColor) != 0;
    if (t_width || t_colour)
    {
        paragraph.setBorder(style.border_width, style.border_color & 0xFFFFFF);
        if (!t_width)
            paragraph.clearAttribute(kTQParagraphAttrBorderWidth);
        if (!t_colour)
            paragraph.clearAttribute(kTQParagraphAttrBorderColor);
    }
    if ((t_present & kTQExportParagraphPadding) != 0)
        paragraph.setPadding(style.padding);
    if ((t_present & kTQExportParagraphHGrid) != 0)
        paragraph.setHGrid(style.hgrid);
    if ((t_present & kTQExportParagraphVGrid) != 0)
        paragraph.setVGrid(style.vgrid);
    if ((t_present & kTQExportParagraphDontWrap) != 0)
        paragraph.setDontWrap(style.dont_wrap);
    if ((t_present & kTQExportParagraphMetadata) != 0)
        paragraph.setMetadata(style.metadata);
    // Zero means no number of its own, as it does in the export.
    if ((t_present & kTQExportParagraphListIndex) != 0 && style.list_index != 0)
        paragraph.setListIndex(style.list_index);
    // There is no present bit for hidden, so a style can hide a paragraph but cannot show a hidden
    // one.
    if (style.hidden)
        paragraph.setHidden(true);
}

namespace
{

// Multiplying by 257 spreads 8 bits over the full 16: 255 becomes 65535 and 128 becomes 32896. Red
// is the low byte, as in the export.
TQTextColor Unpack(uint32_t pixel)
{
    return TQTextColor{uint16_t((pixel & 0xFF) * 257), uint16_t(((pixel >> 8) & 0xFF) * 257),
                       uint16_t(((pixel >> 16) & 0xFF) * 257)};
}

}  // namespace

void TQTextBlockImportStyle(TQTextBlock &block, const TQExportCharacterStyle &style)
{
    // Sets what the style has marked as present and leaves the block's other attributes alone.
    uint32_t t_present = style.present;
    if ((t_present & kTQExportCharacterTextColor) != 0)
    {
        TQTextColor t_color = Unpack(style.text_color);
        block.setForegroundColor(&t_color);
    }
    if ((t_present & kTQExportCharacterBackgroundColor) != 0)
    {
        TQTextColor t_color = Unpack(style.background_color);
        block.setBackgroundColor(&t_color);
    }
    if ((t_present & kTQExportCharacterLinkText) != 0)
        block.setLinkText(style.link_text);
    if ((t_present & kTQExportCharacterImageSource) != 0)
        block.setImageSource(style.image_source);
    if ((t_present & kTQExportCharacterMetadata) != 0)
        block.setMetadata(style.metadata);
    // A font needs a name and, further down, a size must not be zero; otherwise the block keeps
    // what it has.
    if ((t_present & kTQExportCharacterTextFont) != 0 && style.text_font != nullptr)
        block.setTextFont(style.text_font);
    if ((t_present & kTQExportCharacterTextStyle) != 0)
        block.setTextStyle(style.text_style);
    if ((t_present & kTQExportCharacterTextSize) != 0 && style.text_size != 0)
        block.setTextSize(style.text_size);
    if ((t_present & kTQExportCharacterTextShift) != 0)
        block.setTextShift(style.text_shift);
}

// Creates a paragraph owned by the field's list and adds it at the end of the ring. A null ring
// starts a new one, and a null style leaves the default attributes. When memory runs out the
// result is null and the ring is unchanged.
TQParagraph *TQFieldHtmlAppendParagraph(TQField *field, TQParagraph *&x_ring, const TQExportParagraphStyle *style)
{
    TQParagraph *t_paragraph = new (std::nothrow) TQParagraph;
    if (t_paragraph == nullptr)
        return nullptr;
    t_paragraph->setParent(field);
    if (style != nullptr)
        TQParagraphImportStyle(*t_paragraph, *style);
    t_paragraph->appendToList(x_ring);
    return t_paragraph;
}

// The text becomes a block of its own at the end of the paragraph and the style applies to that
// block alone. Empty text adds no block.
void TQFieldHtmlAppendRun(TQParagraph &paragraph, const std::u16string &text, const TQExportCharacterStyle &style)
{
    if (text.empty())
        return;
    if (TQTextBlock *t_block = paragraph.appendText(text))
        TQTextBlockImportStyle(*t_block, style);
}

// ---- the reader ----

namespace
{

// The numbers matter: up to kTagPre they are block tags, above it inline ones, and the stack
// functions compare against that limit. The headings must stay consecutive, because HeadingStyle
// uses the distance from kTagH1 as an index.
enum Tag : int
{
    // Stands for an unknown tag, and for the base entry of the style stack.
    kTagNone = 0,
    kTagP = 1,
    kTagLi = 2,
    kTagH1 = 3,
    kTagH6 = 8,
    kTagBlockquote = 9,
    kTagDt = 10,
    kTagDd = 11,
    kTagBr = 12,
    kTagHr = 13,
    kTagOl = 14,
    kTagUl = 15,
    // The last block tag. Entries above this value are dropped at the end of a paragraph.
    kTagPre = 16,
    kTagA = 18,
    kTagImg = 19,
    kTagFont = 20,
    kTagB = 21,
    kTagI = 22,
    kTagU = 23,
    kTagStrike = 24,
    kTagCondensed = 25,
    kTagExpanded = 26,
    kTagBox = 27,
    kTagThreeDBox = 28,
    kTagSub = 29,
    kTagSup = 30,
    kTagSpan = 31,
    kTagMeta = 34,
    // Em and strong lie outside the range from kTagA to kTagSpan, so ApplyTag names them
    // separately.
    kTagEm = 43,
    kTagStrong = 45,
};

struct NamedCode
{
    const char *name;
    int code;
};

// Some names, such as title or table, have a code but no branch in ApplyTag. Such tags change
// nothing, and the text between them is read like any other.
constexpr NamedCode kTags[] = {
    {"p", 1},          {"li", 2},       {"h1", 3},        {"h2", 4},        {"h3", 5},      {"h4", 6},
    {"h5", 7},         {"h6", 8},       {"blockquote", 9}, {"dt", 10},       {"dd", 11},     {"br", 12},
    {"hr", 13},        {"ol", 14},      {"ul", 15},       {"pre", 16},      {"a", 18},      {"img", 19},
    {"font", 20},      {"b", 21},       {"i", 22},        {"u", 23},        {"strike", 24}, {"condensed", 25},
    {"expanded", 26},  {"box", 27},     {"threedbox", 28}, {"sub", 29},      {"sup", 30},    {"span", 31},
    {"title", 32},     {"head", 33},    {"meta", 34},     {"html", 35},     {"body", 36},   {"address", 37},
    {"big", 38},       {"caption", 39}, {"cite", 40},     {"code", 41},     {"def", 42},    {"em", 43},
    {"small", 44},     {"strong", 45},  {"var", 46},      {"table", 47},    {"td", 48},     {"th", 49},
    {"tr", 50},        {"tt", 51},
};

// Indexes both Tags::values and kAttributes, so the two lists must keep the same order.
enum Attribute : int
{
    kAttrShift,
    kAttrFace,
    kAttrSize,
    kAttrColor,
    kAttrBgColor,
    kAttrHref,
    kAttrName,
    kAttrMetadata,
    kAttrAlign,
    kAttrFirstIndent,
    kAttrListIndent,
    kAttrLeftIndent,
    kAttrRightIndent,
    kAttrSpaceAbove,
    kAttrSpaceBelow,
    kAttrTabStops,
    kAttrTabAlign,
    kAttrBorderWidth,
    kAttrBorderColor,
    kAttrPadding,
    kAttrHGrid,
    kAttrNoHGrid,
    kAttrVGrid,
    kAttrNoVGrid,
    kAttrWrap,
    kAttrNoWrap,
    kAttrHidden,
    kAttrSrc,
    kAttrChar,
    kAttrType,
    kAttrValue,
    kAttrStart,
    kAttrCharset,
    kAttrContent,
    kAttrCount
};

constexpr const char *kAttributes[kAttrCount] = {
    "shift",       "face",        "size",        "color",       "bgcolor",    "href",        "name",
    "metadata",    "align",       "firstindent", "listindent",  "leftindent", "rightindent", "spaceabove",
    "spacebelow",  "tabstops",    "tabalign",    "borderwidth", "bordercolor", "padding",    "hgrid",
    "nohgrid",     "vgrid",       "novgrid",     "wrap",        "nowrap",     "hidden",      "src",
    "char",        "type",        "value",       "start",       "charset",    "content"};

}  // namespace

// Indexed by the code minus 128: 128 gives 0x20AC, while 129 has no other character and stays
// 0x81.
const uint16_t kTQWindows1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                       0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

namespace
{

// The longest reference accepted between the ampersand and the semicolon. It bounds the search for
// a semicolon after a lone ampersand in long text.
constexpr size_t kMaxEntityLength = 16;
// List levels beyond this are not opened, which keeps the index into Reader::levels in range.
constexpr int kMaxLevels = 16;

// Only the input is lowered, so the word must be given in lower case.
bool EqualsCaseless(const uint8_t *bytes, size_t length, const char *word)
{
    // Most names differ in their first letter: the length is not needed.
    if (length == 0 || kTQNativeLowercaseTable[bytes[0]] != uint8_t(word[0]))
        return length == 0 && word[0] == '\0';
    size_t t_length = strlen(word);
    if (t_length != length)
        return false;
    for (size_t i = 0; i < length; i++)
        if (kTQNativeLowercaseTable[bytes[i]] != uint8_t(word[i]))
            return false;
    return true;
}

// The attributes of one tag. An absent attribute has no value at all; one written without "="
// holds an empty string, which is how switches such as hidden are recognised.
struct Tags
{
    // Present attributes and their values, and which of href and name came last.
    std::array<std::optional<std::u16string>, kAttrCount> values;
    // Index of the last href or name that had a value, or -1. When a tag has both, this decides
    // which one becomes the link text.
    int last_link = -1;
};

// One open list, kept from its start tag until it is closed.
struct Level
{
    uint8_t style = 0;
    // The number for the first item. ListAttributes sets it to 0 once used, so later items follow
    // on without a number of their own.
    int32_t start = 0;
    // Whether ol or ul opened the level, so that an end tag finds its partner.
    int tag = 0;
};

// Holds the complete style in force inside the tag, not just the tag's change. Ending a tag is
// therefore a plain pop, with nothing to undo.
struct StackEntry
{
    int tag;
    TQExportCharacterStyle style;
};

// Everything the scan carries along. Text collects in pending and reaches a paragraph through
// Flush, while tags change the stack; the two meet when the style of the collected text no longer
// equals the top of the stack.
struct Reader
{
    TQField *field = nullptr;
    // The first paragraph, or null before there is one. The ring is circular, so the paragraph
    // before it is the last one, which receives new text.
    TQParagraph *ring = nullptr;
    // The style of the text in pending. It may lag behind the top of the stack until the next
    // Flush.
    TQExportCharacterStyle current;
    // Read pushes a base entry that is not popped, so Top has an entry to return throughout the
    // scan.
    std::vector<StackEntry> stack;
    // Set when the next text has to open a paragraph. Delaying this means that an end tag followed
    // by a start tag leaves no empty paragraph in between.
    bool paragraph_pending = true;
    int depth = 0;
    Level levels[kMaxLevels];
    // True between li and its end. Inside a list but outside an item, text is dropped.
    bool in_item = false;
    int32_t item_value = 0;
    // Paragraphs made since the item began. From the second on they are written as skip, so the
    // item gets one marker.
    int32_t item_paragraphs = 0;
    std::u16string pending;
    bool preformatted = false;
    // Whether bytes from 0x80 up in the text are decoded as UTF-8. A meta tag can change it during
    // the scan.
    bool utf8 = false;
    // Set when the caller already knows the bytes are UTF-8; meta tags are then ignored.
    bool utf8_from_start = false;
    // Names the styles hold; released when the reader ends.
    std::vector<TQNameRef> names;
    // Tab settings borrowed by the paragraph style being applied.
    std::vector<uint16_t> tab_stops;
    std::vector<int32_t> tab_aligns;

    ~Reader()
    {
        for (TQNameRef t_name : names)
            TQValueRelease(t_name);
    }
};

// Turns text into a name that lives until the reader ends. Styles are copied freely on the stack
// and hold the bare reference, so the reader does the one release. On failure the error is cleared
// and null returned, and the caller leaves the attribute out.
TQNameRef KeepName(Reader &x_reader, const std::u16string &text)
{
    TQStringRef t_string = nullptr;
    TQNameRef t_name = nullptr;
    if (!TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(text.data()), uindex_t(text.size()), t_string) ||
        !TQNameCreateAndRelease(t_string, t_name))
    {
        TQErrorReset();
        return nullptr;
    }
    x_reader.names.push_back(t_name);
    return t_name;
}

bool StylesEqual(const TQExportCharacterStyle &left, const TQExportCharacterStyle &right)
{
    return TQExportCharacterStylesEqual(left, right, true);
}

// Valid only after Read has pushed the base entry. The reference does not survive a push or a pop
// on the stack.
const TQExportCharacterStyle &Top(const Reader &reader)
{
    return reader.stack.back().style;
}

// Adds list style, depth and number for a paragraph about to be created, and changes the reader as
// it does so: numbers are used up and the item's count goes up. It must run once per paragraph.
void ListAttributes(Reader &x_reader, TQExportParagraphStyle &x_style)
{
    if (x_reader.depth <= 0)
        return;
    Level &x_level = x_reader.levels[x_reader.depth - 1];
    x_style.present |= kTQExportParagraphListStyle;
    x_style.list_depth = uint8_t(x_reader.depth - 1);
    // A second paragraph in the same item continues it without a marker.
    x_style.list_style = x_reader.in_item && x_reader.item_paragraphs > 0 ? uint8_t(kTQListStyleSkip) : x_level.style;
    int32_t t_index = 0;
    // The item's own value goes before the list's start. For a list that starts at 5, the first
    // paragraph gets index 5 and the start is cleared, so the next item has no index and simply
    // counts on.
    if (x_reader.in_item && x_reader.item_value != 0)
        t_index = x_reader.item_value;
    else if (x_level.start != 0)
    {
        t_index = x_level.start;
        x_level.start = 0;
    }
    // Numbers that do not fit the 16-bit index, and those on a skip paragraph, are left out.
    if (t_index > 0 && t_index <= 65535 && x_style.list_style != kTQListStyleSkip)
    {
        x_style.present |= kTQExportParagraphListIndex;
        x_style.list_index = uint16_t(t_index);
    }
    // The item's value numbers its first paragraph only.
    if (x_reader.in_item)
        x_reader.item_value = 0;
    x_reader.item_paragraphs++;
    // A list opened with an empty type has style 0. Its paragraphs are made without the list
    // attribute.
    if (x_style.list_style == 0)
        x_style.present &= ~kTQExportParagraphListStyle;
}

// Works on a copy, so the caller's style does not pick up the list attributes. Afterwards text
// goes into this paragraph and not into another new one.
void NewParagraph(Reader &x_reader, TQExportParagraphStyle *style, bool list)
{
    TQExportParagraphStyle t_style;
    if (style != nullptr)
        t_style = *style;
    if (list)
        ListAttributes(x_reader, t_style);
    TQFieldHtmlAppendParagraph(x_reader.field, x_reader.ring, &t_style);
    x_reader.paragraph_pending = false;
}

// Moves the collected text into the last paragraph under the style it was collected with, and only
// then takes over the style on top of the stack. The other way round, the text would get the style
// of what follows it.
void Flush(Reader &x_reader)
{
    if (!x_reader.pending.empty())
    {
        // This is where a paragraph that was only announced is really made, so blocks without text
        // leave none behind.
        if (x_reader.paragraph_pending || x_reader.ring == nullptr)
            NewParagraph(x_reader, nullptr, true);
        // The ring is still null when the paragraph could not be created; the text is then
        // dropped.
        if (x_reader.ring != nullptr)
            TQFieldHtmlAppendRun(*x_reader.ring->prevParagraph(), x_reader.pending, x_reader.current);
    }
    x_reader.current = Top(x_reader);
    x_reader.pending.clear();
}

// Covers the white space and stray text between the list tag and its items.
bool DroppingText(const Reader &reader)
{
    return reader.depth > 0 && !reader.in_item;
}

// Text in the current style; a change of style (or an image on either side)
// closes the run first.
void AppendChar(Reader &x_reader, uint32_t code)
{
    if (DroppingText(x_reader))
        return;
    const TQExportCharacterStyle &t_top = Top(x_reader);
    // Two images in a row can have equal styles. The image bit forces the flush, so they stay two
    // runs and following text does not join the image.
    if (!StylesEqual(x_reader.current, t_top) ||
        (x_reader.current.present & kTQExportCharacterImageSource) != 0 ||
        (t_top.present & kTQExportCharacterImageSource) != 0)
        Flush(x_reader);
    // Splits a code point beyond 16 bits into a surrogate pair: 0x1F600 becomes D83D and DE00.
    if (code >= 0x10000)
    {
        code -= 0x10000;
        x_reader.pending.push_back(char16_t(0xD800 + (code >> 10)));
        x_reader.pending.push_back(char16_t(0xDC00 + (code & 0x3FF)));
    }
    else
        x_reader.pending.push_back(char16_t(code));
}

// Finishes the paragraph and drops the inline entries, so a b left open does not reach the next
// paragraph. Entries of block tags stay, which keeps a heading's style over several paragraphs.
// With whole_stack set, only the base entry remains.
void EndParagraph(Reader &x_reader, bool whole_stack)
{
    // Does nothing when a paragraph is already due and no text is waiting, so repeated block ends
    // do not add up.
    if (!x_reader.paragraph_pending || !x_reader.pending.empty())
    {
        Flush(x_reader);
        auto t_keep = [&](const StackEntry &entry) { return whole_stack ? false : entry.tag <= kTagPre; };
        std::vector<StackEntry> t_kept;
        t_kept.push_back(x_reader.stack.front());
        for (size_t i = 1; i < x_reader.stack.size(); i++)
            if (t_keep(x_reader.stack[i]))
                t_kept.push_back(x_reader.stack[i]);
        x_reader.stack.swap(t_kept);
        x_reader.current = Top(x_reader);
        x_reader.paragraph_pending = true;
    }
}

// Drops inline entries from the top until a block entry or the base is reached.
void PopInline(Reader &x_reader)
{
    while (x_reader.stack.size() > 1 && x_reader.stack.back().tag > kTagPre)
        x_reader.stack.pop_back();
}

// Pops down to and including the nearest entry of the tag; inline tags stop
// at a block entry.
void PopTag(Reader &x_reader, int tag, bool stop_at_block)
{
    // Stops before index 0, so the base entry survives an end tag that has no start tag.
    for (size_t i = x_reader.stack.size(); i-- > 1;)
    {
        int t_tag = x_reader.stack[i].tag;
        if (t_tag == tag)
        {
            // Entries above the match go too: with b and then i open, the end of b ends both.
            x_reader.stack.resize(i);
            return;
        }
        // An inline end tag inside a heading cannot end a tag that was opened before the heading.
        if (stop_at_block && t_tag <= kTagPre)
            return;
    }
}

// Decimal or hexadecimal digits exactly, never overflowing; 0, surrogates
// and values past Unicode read as U+FFFD.
uint32_t NumericReference(const uint8_t *bytes, size_t length, bool &r_valid)
{
    bool t_hex = length > 0 && bytes[0] == 'x';
    size_t i = t_hex ? 1 : 0;
    // No digits at all is not a reference; the caller then keeps the ampersand as text.
    r_valid = i < length;
    uint32_t t_value = 0;
    bool t_over = false;
    for (; i < length && r_valid; i++)
    {
        uint8_t c = bytes[i];
        uint32_t t_digit;
        if (c >= '0' && c <= '9')
            t_digit = c - '0';
        else if (t_hex && c >= 'a' && c <= 'f')
            t_digit = c - 'a' + 10;
        else if (t_hex && c >= 'A' && c <= 'F')
            t_digit = c - 'A' + 10;
        else
        {
            r_valid = false;
            break;
        }
        // After the value has passed the limit the digits are still checked but no longer added. A
        // reference with too many digits therefore stays valid and reads as U+FFFD, and the
        // product before the limit fits easily into 32 bits.
        if (!t_over)
        {
            t_value = t_value * (t_hex ? 16 : 10) + t_digit;
            t_over = t_value > 0x10FFFF;
        }
    }
    if (t_over || t_value == 0 || (t_value >= 0xD800 && t_value < 0xE000))
        return 0xFFFD;
    // Numbers in this range are read as Windows-1252 bytes: 146 gives U+2019, entry 18 of the
    // table.
    if (t_value >= 128 && t_value < 160)
        return kTQWindows1252High[t_value - 128];
    return t_value;
}

// At "&": the code point and the bytes used, or 0 when it is no reference.
uint32_t ParseEntity(const uint8_t *bytes, size_t length, size_t &r_used)
{
    // The two extra bytes are the ampersand and the semicolon.
    size_t t_limit = std::min(length, kMaxEntityLength + 2);
    size_t t_semicolon = 1;
    while (t_semicolon < t_limit && bytes[t_semicolon] != ';')
        t_semicolon++;
    // Without a semicolon in range, or with nothing before it, the ampersand is ordinary text.
    if (t_semicolon >= t_limit || t_semicolon == 1)
        return 0;
    // Counts both ends, so "&amp;" uses 5 bytes.
    r_used = t_semicolon + 1;
    if (bytes[1] == '#')
    {
        bool t_valid = false;
        uint32_t t_code = NumericReference(bytes + 2, t_semicolon - 2, t_valid);
        // A valid number does not come back as 0, since NumericReference replaces it, so 0 is free
        // to mean no reference.
        return t_valid ? t_code : 0;
    }
    return TQHtmlLookupEntity(reinterpret_cast<const char *>(bytes + 1), t_semicolon - 1);
}

// Decodes strictly and puts one U+FFFD in place of each faulty sequence, so bad input neither
// stops the scan nor gets lost without a trace. Read passes only bytes from 0x80 up.
void AppendUtf8(Reader &x_reader, const uint8_t *bytes, size_t length)
{
    size_t i = 0;
    while (i < length)
    {
        uint8_t c = bytes[i];
        uint32_t t_code = 0xFFFD;
        // The number of following bytes the lead byte asks for. Stray continuation bytes and leads
        // that cannot start a valid sequence give 0 and count as one faulty byte.
        size_t t_need = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xC2 && c <= 0xDF ? 1 : 0;
        size_t t_used = 1;
        if (t_need != 0)
        {
            // Leaves the lead byte's data bits: five, four or three of them for one, two or three
            // following bytes. E2 82 AC starts with 2 and ends as 0x20AC.
            uint32_t t_value = c & (0x3F >> t_need);
            size_t k = 1;
            for (; k <= t_need && i + k < length; k++)
            {
                uint8_t t_next = bytes[i + k];
                // The byte that breaks the sequence is not used up, so it is looked at again as a
                // possible new start.
                if ((t_next & 0xC0) != 0x80)
                    break;
                t_value = t_value << 6 | (t_next & 0x3F);
            }
            if (k == t_need + 1)
            {
                // Rejects values written with more bytes than they need. A two-byte sequence needs
                // no test, because the lead bytes C0 and C1 were already refused.
                bool t_shortest = t_need == 1 || (t_need == 2 && t_value >= 0x800) || (t_need == 3 && t_value >= 0x10000);
                if (t_shortest && t_value <= 0x10FFFF && !(t_value >= 0xD800 && t_value < 0xE000))
                    t_code = t_value;
            }
            t_used = k;
        }
        AppendChar(x_reader, t_code);
        i += t_used;
    }
}

// The table covers 256 codes, so characters above that stay as they are. The keywords compared
// with the result are plain ASCII.
std::u16string Lowered(const std::u16string &text)
{
    std::u16string t_lower = text;
    for (char16_t &x_char : t_lower)
        if (x_char < 256)
            x_char = kTQNativeLowercaseTable[x_char];
    return t_lower;
}

// Reads blanks, a sign and digits, and ignores what follows, so "12px" gives 12. The result is
// false when there is no digit, and r_value is then 0.
bool ParseInteger(const std::u16string &text, int32_t &r_value)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        i++;
    bool t_negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        t_negative = text[i++] == '-';
    int64_t t_value = 0;
    size_t t_first = i;
    // Limited after each digit, so the 64-bit product cannot overflow however long the number is.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++)
        t_value = std::min<int64_t>(t_value * 10 + (text[i] - '0'), INT32_MAX);
    r_value = int32_t(t_negative ? -t_value : t_value);
    return i > t_first;
}

// A missing attribute and one without digits both give 0; callers that must tell them apart test
// the value first.
int32_t Number(const Tags &tags, int attribute)
{
    int32_t t_value = 0;
    if (tags.values[attribute])
        (void)ParseInteger(*tags.values[attribute], t_value);
    return t_value;
}

// The caller releases the string. On failure it is null and the error has been cleared.
TQStringRef MakeString(const std::u16string &text)
{
    TQStringRef t_string = nullptr;
    if (!TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(text.data()), uindex_t(text.size()), t_string))
        TQErrorReset();
    return t_string;
}

// Leaves r_pixel alone when the text is no colour, so callers can pass a style's field directly
// and set the present bit on success. The upper byte of each 16-bit channel is kept, which
// reverses Unpack.
bool ParseColor(const std::u16string &text, uint32_t &r_pixel)
{
    TQStringRef t_string = MakeString(text);
    if (t_string == nullptr)
        return false;
    TQColor t_color{};
    bool t_ok = TQColorParse(t_string, t_color, nullptr);
    TQValueRelease(t_string);
    // An unknown colour in the HTML is just ignored and must not leave an error behind for the
    // script.
    TQErrorReset();
    if (t_ok)
        r_pixel = uint32_t(t_color.red >> 8) | uint32_t(t_color.green >> 8) << 8 | uint32_t(t_color.blue >> 8) << 16;
    return t_ok;
}

// Limits instead of cutting off bits: 40000 becomes 32767 and not a negative number.
int16_t Clamp16(int32_t value)
{
    return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// Collects the attributes of a p tag into a style. The tab arrays it points to belong to the
// reader and are overwritten by the next p that has them, so the style has to be applied before
// that; ApplyTag does so at once.
void ReadParagraphAttributes(Reader &x_reader, const Tags &tags, TQExportParagraphStyle &x_style)
{
    const auto &t_values = tags.values;
    if (t_values[kAttrAlign])
    {
        std::u16string t_word = Lowered(*t_values[kAttrAlign]);
        static const char16_t *const kAligns[] = {u"left", u"center", u"right", u"justify"};
        // An unknown word leaves the alignment unset.
        for (uint8_t i = 0; i < 4; i++)
            if (t_word == kAligns[i])
            {
                x_style.present |= kTQExportParagraphTextAlign;
                x_style.text_align = i;
            }
    }
    // Ties an attribute to its present bit and its field, so that the six signed distances share
    // one loop.
    struct Indent
    {
        int attribute;
        uint32_t bit;
        int16_t TQExportParagraphStyle::*field;
    };
    static const Indent kIndents[] = {
        {kAttrFirstIndent, kTQExportParagraphFirstIndent, &TQExportParagraphStyle::first_indent},
        {kAttrListIndent, kTQExportParagraphListIndent, &TQExportParagraphStyle::list_indent},
        {kAttrLeftIndent, kTQExportParagraphLeftIndent, &TQExportParagraphStyle::left_indent},
        {kAttrRightIndent, kTQExportParagraphRightIndent, &TQExportParagraphStyle::right_indent},
        {kAttrSpaceAbove, kTQExportParagraphSpaceAbove, &TQExportParagraphStyle::space_above},
        {kAttrSpaceBelow, kTQExportParagraphSpaceBelow, &TQExportParagraphStyle::space_below},
    };
    // An attribute without a usable number still counts as set, with the value 0.
    for (const Indent &t_indent : kIndents)
        if (t_values[t_indent.attribute])
        {
            x_style.present |= t_indent.bit;
            x_style.*t_indent.field = Clamp16(Number(tags, t_indent.attribute));
        }
    if (t_values[kAttrTabStops])
        if (TQStringRef t_text = MakeString(*t_values[kAttrTabStops]))
        {
            uint16_t *t_stops = nullptr;
            uint16_t t_count = 0;
            TQExecContext t_quiet;
            if (TQFieldParseTabStops(t_quiet, kTQPropertyTabStops, t_text, t_stops, t_count) && t_count != 0)
            {
                // Copied because the parser's array is deleted a few lines down while the style
                // still needs the numbers.
                x_reader.tab_stops.assign(t_stops, t_stops + t_count);
                x_style.present |= kTQExportParagraphTabStops;
                x_style.tab_stops = x_reader.tab_stops.data();
                x_style.tab_stop_count = t_count;
            }
            delete[] t_stops;
            TQValueRelease(t_text);
            TQErrorReset();
        }
    if (t_values[kAttrTabAlign])
        if (TQStringRef t_text = MakeString(*t_values[kAttrTabAlign]))
        {
            int32_t *t_codes = nullptr;
            uint16_t t_count = 0;
            if (TQFieldParseAlignmentList(t_text, t_codes, t_count) && t_count != 0)
            {
                x_reader.tab_aligns.assign(t_codes, t_codes + t_count);
                x_style.present |= kTQExportParagraphTabAlign;
                x_style.tab_aligns = x_reader.tab_aligns.data();
                x_style.tab_align_count = t_count;
            }
            delete[] t_codes;
            TQValueRelease(t_text);
            TQErrorReset();
        }
    if (t_values[kAttrBgColor] && ParseColor(*t_values[kAttrBgColor], x_style.background_color))
        x_style.present |= kTQExportParagraphBackgroundColor;
    if (t_values[kAttrBorderColor] && ParseColor(*t_values[kAttrBorderColor], x_style.border_color))
        x_style.present |= kTQExportParagraphBorderColor;
    if (t_values[kAttrBorderWidth])
    {
        x_style.present |= kTQExportParagraphBorderWidth;
        x_style.border_width = uint8_t(Number(tags, kAttrBorderWidth));
    }
    if (t_values[kAttrPadding])
    {
        x_style.present |= kTQExportParagraphPadding;
        x_style.padding = uint8_t(Number(tags, kAttrPadding));
    }
    // For pairs such as hgrid and nohgrid. Either word sets the present bit, and if a tag has
    // both, the first argument wins.
    auto t_switch = [&](int on, int off, uint32_t bit, bool TQExportParagraphStyle::*field) {
        if (t_values[on] || t_values[off])
        {
            x_style.present |= bit;
            x_style.*field = bool(t_values[on]);
        }
    };
    t_switch(kAttrHGrid, kAttrNoHGrid, kTQExportParagraphHGrid, &TQExportParagraphStyle::hgrid);
    t_switch(kAttrVGrid, kAttrNoVGrid, kTQExportParagraphVGrid, &TQExportParagraphStyle::vgrid);
    // The field says "do not wrap", so nowrap is the word that turns it on.
    t_switch(kAttrNoWrap, kAttrWrap, kTQExportParagraphDontWrap, &TQExportParagraphStyle::dont_wrap);
    if (t_values[kAttrHidden])
        x_style.hidden = true;
    if (t_values[kAttrMetadata] && !t_values[kAttrMetadata]->empty())
        if (TQNameRef t_name = KeepName(x_reader, *t_values[kAttrMetadata]))
        {
            x_style.present |= kTQExportParagraphMetadata;
            x_style.metadata = t_name;
        }
}

// An empty type gives 0, which ListAttributes later turns into paragraphs without a list. An
// unknown type gives the fallback for the tag.
uint8_t ListType(const std::u16string &type, uint8_t fallback)
{
    if (type.empty())
        return 0;
    // The two upper-case numberings are tested before lowering, since "A" and "a" would look the
    // same afterwards.
    if (type == u"A")
        return kTQListStyleUpperLatin;
    if (type == u"I")
        return kTQListStyleUpperRoman;
    std::u16string t_lower = Lowered(type);
    static const char16_t *const kNames[] = {u"disc", u"circle", u"square", u"1", u"a", u"i"};
    static const uint8_t kStyles[] = {kTQListStyleDisc,    kTQListStyleCircle,     kTQListStyleSquare,
                                      kTQListStyleDecimal, kTQListStyleLowerLatin, kTQListStyleLowerRoman};
    for (size_t i = 0; i < 6; i++)
        if (t_lower == kNames[i])
            return kStyles[i];
    return fallback;
}

// Clears the bits in mask and sets those in set. Weight and width are numbers in four bits each
// and need their mask, while the other styles are single bits that are just added. A style without
// a text style starts from plain.
void SetTextStyle(TQExportCharacterStyle &x_style, uint16_t set, uint16_t mask)
{
    if ((x_style.present & kTQExportCharacterTextStyle) == 0)
    {
        x_style.present |= kTQExportCharacterTextStyle;
        x_style.text_style = kTQTextStylePlain;
    }
    x_style.text_style = uint16_t((x_style.text_style & ~mask) | set);
}

// The style a start tag pushes: the top's, changed by the tag.
TQExportCharacterStyle DerivedStyle(Reader &x_reader, int tag, const Tags &tags)
{
    TQExportCharacterStyle t_style = Top(x_reader);
    const auto &t_values = tags.values;
    switch (tag)
    {
    case kTagB:
    case kTagStrong:
        SetTextStyle(t_style, kTQTextStyleWeightBold, 0xF);
        break;
    case kTagI:
    case kTagEm:
        SetTextStyle(t_style, kTQTextStyleItalic, 0);
        break;
    case kTagU:
        SetTextStyle(t_style, kTQTextStyleUnderline, 0);
        break;
    case kTagStrike:
        SetTextStyle(t_style, kTQTextStyleStrikeout, 0);
        break;
    case kTagBox:
        SetTextStyle(t_style, kTQTextStyleBox, 0);
        break;
    case kTagThreeDBox:
        SetTextStyle(t_style, kTQTextStyleThreeDBox, 0);
        break;
    case kTagCondensed:
        SetTextStyle(t_style, kTQTextStyleWidthCondensed << 4, 0xF0);
        break;
    case kTagExpanded:
        SetTextStyle(t_style, kTQTextStyleWidthExpanded << 4, 0xF0);
        break;
    case kTagA:
        if (tags.last_link >= 0)
            if (TQNameRef t_name = KeepName(x_reader, *t_values[tags.last_link]))
            {
                t_style.present |= kTQExportCharacterLinkText;
                t_style.link_text = t_name;
            }
        // A name makes an anchor without the link style. An href makes a link, and so does an a
        // tag with neither attribute.
        if (tags.last_link != kAttrName)
            SetTextStyle(t_style, kTQTextStyleLink, 0);
        break;
    case kTagFont:
        if (t_values[kAttrFace])
            if (TQNameRef t_name = KeepName(x_reader, *t_values[kAttrFace]))
            {
                t_style.present |= kTQExportCharacterTextFont;
                t_style.text_font = t_name;
            }
        if (t_values[kAttrColor] && ParseColor(*t_values[kAttrColor], t_style.text_color))
            t_style.present |= kTQExportCharacterTextColor;
        if (t_values[kAttrBgColor] && ParseColor(*t_values[kAttrBgColor], t_style.background_color))
            t_style.present |= kTQExportCharacterBackgroundColor;
        if (t_values[kAttrSize])
        {
            const std::u16string &t_text = *t_values[kAttrSize];
            int32_t t_number = 0;
            size_t t_lead = t_text.find_first_not_of(u" \t");
            // Only the sign tells the relative sizes from the absolute ones, as ParseInteger
            // returns the same 1 for "1" and "+1".
            bool t_relative = t_lead != std::u16string::npos && (t_text[t_lead] == '+' || t_text[t_lead] == '-');
            if (ParseInteger(t_text, t_number) && t_number != 0)
            {
                int64_t t_size = t_number;
                if (t_relative)
                {
                    static const int32_t kSizes[] = {8, 10, 12, 14, 17, 20, 25};
                    // Steps from -3 to 3 index the table at step plus 3: "+1" gives 17 and "-2"
                    // gives 10.
                    t_size = t_size >= -3 && t_size <= 3 ? kSizes[t_size + 3] : t_size == -4 ? 14 : t_size + 4;
                }
                // A size that is zero, negative or beyond 16 bits is ignored, and the surrounding
                // size stays in force.
                if (t_size > 0 && t_size <= 65535)
                {
                    t_style.present |= kTQExportCharacterTextSize;
                    t_style.text_size = uint16_t(t_size);
                }
            }
        }
        break;
    case kTagSub:
    case kTagSup:
        t_style.present |= kTQExportCharacterTextShift;
        // Without a shift attribute sub moves by 4 and sup by -4, the same signs the export uses
        // to choose the tag.
        t_style.text_shift = t_values[kAttrShift] ? Clamp16(Number(tags, kAttrShift)) : tag == kTagSub ? 4 : -4;
        break;
    case kTagSpan:
        if (t_values[kAttrMetadata])
            if (TQNameRef t_name = KeepName(x_reader, *t_values[kAttrMetadata]))
            {
                t_style.present |= kTQExportCharacterMetadata;
                t_style.metadata = t_name;
            }
        break;
    case kTagImg:
        if (t_values[kAttrSrc])
            if (TQNameRef t_name = KeepName(x_reader, *t_values[kAttrSrc]))
            {
                t_style.present |= kTQExportCharacterImageSource;
                t_style.image_source = t_name;
            }
        break;
    default:
        break;
    }
    return t_style;
}

// Sets weight, slant and size of a heading. The tag's distance from h1 is the index: h1 gives 34,
// and h5 gives 12 and is also italic. The surrounding text style is replaced, while font and
// colours stay.
void HeadingStyle(TQExportCharacterStyle &x_style, int tag)
{
    static const uint16_t kSizes[] = {34, 24, 18, 14, 12, 10};
    int t_level = tag - kTagH1;
    x_style.present |= kTQExportCharacterTextStyle | kTQExportCharacterTextSize;
    x_style.text_style = uint16_t(kTQTextStylePlain & 0xF0) | kTQTextStyleWeightBold |
                         (t_level == 4 ? kTQTextStyleItalic : 0);
    x_style.text_size = kSizes[t_level];
}

// Closes the innermost list of this kind and all lists inside it. With ul, ol and ul open, the end
// of ol leaves depth 1. When no level matches, all of them are closed.
void CloseLevels(Reader &x_reader, int tag)
{
    int t_found = -1;
    for (int i = x_reader.depth; i-- > 0;)
        if (x_reader.levels[i].tag == tag)
        {
            t_found = i;
            break;
        }
    x_reader.depth = t_found >= 0 ? t_found : 0;
    // The outer item does not resume after a nested list; text there is dropped until the next li.
    x_reader.in_item = false;
}

// Carries out one complete tag. Block tags end the paragraph first, so the waiting text is flushed
// before the state it depends on changes. Inline tags only change the stack, and the difference
// shows at the next character.
void ApplyTag(Reader &x_reader, int tag, bool end, const Tags &tags)
{
    if (tag == kTagNone)
        return;
    if (tag == kTagP)
    {
        EndParagraph(x_reader, false);
        // The end of p has done its work by now. A p between a list tag and its first item makes
        // no paragraph, matching the text that is dropped there.
        if (end || (x_reader.depth > 0 && !x_reader.in_item))
            return;
        TQExportParagraphStyle t_style;
        ReadParagraphAttributes(x_reader, tags, t_style);
        // Made at once and not left pending, so an empty p still gives an empty paragraph.
        NewParagraph(x_reader, &t_style, x_reader.in_item);
        return;
    }
    if (tag == kTagLi)
    {
        EndParagraph(x_reader, false);
        // An item makes no paragraph itself; its first text or p does, with the value noted here.
        x_reader.in_item = !end;
        if (!end)
        {
            x_reader.item_value = Number(tags, kAttrValue);
            x_reader.item_paragraphs = 0;
        }
        return;
    }
    if ((tag >= kTagH1 && tag <= kTagH6) || tag == kTagBlockquote || tag == kTagDt || tag == kTagDd)
    {
        EndParagraph(x_reader, false);
        if (end)
        {
            // Searches through other block entries as well. EndParagraph took its current style
            // from the entry removed here, so that has to be refreshed.
            PopTag(x_reader, tag, false);
            x_reader.current = Top(x_reader);
            return;
        }
        NewParagraph(x_reader, nullptr, true);
        TQExportCharacterStyle t_style = Top(x_reader);
        // Blockquote, dt and dd start a paragraph but keep the surrounding style.
        if (tag <= kTagH6)
            HeadingStyle(t_style, tag);
        x_reader.stack.push_back({tag, t_style});
        x_reader.current = Top(x_reader);
        return;
    }
    if (tag == kTagBr || tag == kTagHr)
    {
        if (end)
            return;
        // Unlike p, a line break leaves the stack alone, so open inline styles continue in the
        // next paragraph.
        Flush(x_reader);
        // A break before any text must still end something, so an empty paragraph is made first.
        if (x_reader.paragraph_pending || x_reader.ring == nullptr)
            NewParagraph(x_reader, nullptr, true);
        // Taken before the append, after which the last paragraph would be the new one.
        TQParagraph *t_previous = x_reader.ring != nullptr ? x_reader.ring->prevParagraph() : nullptr;
        TQParagraph *t_next = TQFieldHtmlAppendParagraph(x_reader.field, x_reader.ring, nullptr);
        if (t_next != nullptr && t_previous != nullptr)
        {
            t_next->copyAttributes(*t_previous);
            // Copying brought the number along; leaving it would number the continuation like the
            // item itself.
            t_next->clearAttribute(kTQParagraphAttrListIndex);
            if (t_previous->isList())
            {
                // In a list the new paragraph continues the item at the same depth. The getter
                // counts from 0 and the setter from 1, as in TQParagraphImportStyle.
                uint8_t t_depth = uint8_t(t_previous->getListDepth() + 1);
                t_next->setListStyle(kTQListStyleSkip);
                t_next->setListDepth(t_depth);
            }
        }
        x_reader.paragraph_pending = false;
        return;
    }
    if (tag == kTagOl || tag == kTagUl)
    {
        EndParagraph(x_reader, false);
        if (end)
        {
            CloseLevels(x_reader, tag);
            return;
        }
        if (x_reader.depth < kMaxLevels)
        {
            uint8_t t_default = tag == kTagOl ? kTQListStyleDecimal : kTQListStyleDisc;
            Level &x_level = x_reader.levels[x_reader.depth++];
            x_level.style = tags.values[kAttrType] ? ListType(*tags.values[kAttrType], t_default) : t_default;
            x_level.start = Number(tags, kAttrStart);
            x_level.tag = tag;
        }
        // Text is dropped from here until an li opens. This also holds for a nested list, which
        // ends the outer item.
        x_reader.in_item = false;
        x_reader.item_paragraphs = 0;
        return;
    }
    if (tag == kTagPre)
    {
        if (end)
        {
            x_reader.preformatted = false;
            // Inline tags opened inside pre and not ended there go first, then the entry of pre
            // itself.
            PopInline(x_reader);
            PopTag(x_reader, kTagPre, false);
        }
        else
        {
            x_reader.preformatted = true;
            // The style does not change; the entry marks a block, so inline end tags inside pre
            // stop at it.
            x_reader.stack.push_back({kTagPre, Top(x_reader)});
        }
        return;
    }
    if (tag == kTagMeta)
    {
        if (end || x_reader.utf8_from_start)
            return;
        bool t_utf8 = false;
        // Lowering allows any case, and searching inside the text finds the charset in a longer
        // content value too.
        for (int t_attribute : {kAttrCharset, kAttrContent})
            if (tags.values[t_attribute] && Lowered(*tags.values[t_attribute]).find(u"utf-8") != std::u16string::npos)
                t_utf8 = true;
        x_reader.utf8 = t_utf8;
        return;
    }
    if (tag == kTagImg)
    {
        if (end)
            return;
        // The entry is on the stack just long enough for Flush to write the text before the image
        // and take the image style as current. The image's character then goes into pending, and
        // popping leaves the surrounding style on top for what follows.
        x_reader.stack.push_back({tag, DerivedStyle(x_reader, tag, tags)});
        Flush(x_reader);
        if (!DroppingText(x_reader))
        {
            if (tags.values[kAttrChar] && !tags.values[kAttrChar]->empty())
                x_reader.pending += *tags.values[kAttrChar];
            else
                x_reader.pending.push_back(u' ');
        }
        PopTag(x_reader, kTagImg, false);
        return;
    }
    if ((tag >= kTagA && tag <= kTagSpan) || tag == kTagEm || tag == kTagStrong)
    {
        // Inline end tags without a start tag in the same block are ignored.
        if (end)
            PopTag(x_reader, tag, true);
        else
            x_reader.stack.push_back({tag, DerivedStyle(x_reader, tag, tags)});
    }
}

bool IsSpace(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// At "<": reads the tag and applies it; false when it has no ">" (the rest
// of the input is passed over). r_next is the index after the tag.
bool ReadTag(Reader &x_reader, const uint8_t *bytes, size_t length, size_t at, size_t &r_next, bool &r_start)
{
    size_t i = at + 1;
    bool t_end = i < length && bytes[i] == '/';
    if (t_end)
        i++;
    size_t t_name = i;
    while (i < length && !IsSpace(bytes[i]) && bytes[i] != '>')
        i++;
    size_t t_name_end = i;
    // In "<br/>" the name runs up to the bracket and would be "br/"; the slash is cut off for the
    // comparison.
    if (t_name_end > t_name && bytes[t_name_end - 1] == '/' && i < length && bytes[i] == '>')
        t_name_end--;
    // The attributes of an unknown tag are still read, so that its end is found correctly, for
    // instance behind a bracket in quotes.
    int t_tag = kTagNone;
    for (const NamedCode &t_entry : kTags)
        if (EqualsCaseless(bytes + t_name, t_name_end - t_name, t_entry.name))
            t_tag = t_entry.code;
    Tags t_tags;
    for (;;)
    {
        while (i < length && IsSpace(bytes[i]))
            i++;
        if (i >= length)
            return false;
        if (bytes[i] == '>')
            break;
        if (bytes[i] == '/' && i + 1 < length && bytes[i + 1] == '>')
        {
            i++;
            break;
        }
        size_t t_attribute = i;
        while (i < length && !IsSpace(bytes[i]) && bytes[i] != '>' && bytes[i] != '=')
            i++;
        size_t t_attribute_end = i;
        if (t_attribute_end == t_attribute)
        {
            // A stray "=" or "/": passed over.
            i++;
            continue;
        }
        std::optional<std::u16string> t_value;
        if (i < length && bytes[i] == '=')
        {
            i++;
            size_t t_from = i, t_to = i;
            if (i < length && (bytes[i] == '"' || bytes[i] == '\''))
            {
                uint8_t t_quote = bytes[i];
                t_from = ++i;
                // Only the same quote ends the value, so spaces, ">" and the other kind of quote
                // can be part of it.
                while (i < length && bytes[i] != t_quote)
                    i++;
                if (i >= length)
                    return false;
                t_to = i++;
            }
            else
            {
                // Without quotes the value runs to the next space or bracket, so slashes inside an
                // address are kept.
                while (i < length && !IsSpace(bytes[i]) && bytes[i] != '>')
                    i++;
                t_to = i;
            }
            std::u16string t_text;
            for (size_t k = t_from; k < t_to;)
            {
                size_t t_used = 0;
                // The length stops at the end of the value, so a reference cannot reach into the
                // rest of the tag. An ampersand that begins no reference is kept as it is.
                uint32_t t_code = bytes[k] == '&' ? ParseEntity(bytes + k, t_to - k, t_used) : 0;
                if (t_code == 0)
                {
                    t_text.push_back(char16_t(bytes[k++]));
                    continue;
                }
                if (t_code >= 0x10000)
                {
                    t_text.push_back(char16_t(0xD800 + ((t_code - 0x10000) >> 10)));
                    t_text.push_back(char16_t(0xDC00 + ((t_code - 0x10000) & 0x3FF)));
                }
                else
                    t_text.push_back(char16_t(t_code));
                k += t_used;
            }
            t_value = std::move(t_text);
        }
        for (int a = 0; a < kAttrCount; a++)
            if (EqualsCaseless(bytes + t_attribute, t_attribute_end - t_attribute, kAttributes[a]))
            {
                if ((a == kAttrHref || a == kAttrName) && t_value)
                    t_tags.last_link = a;
                // The last of several equal attributes wins. One without a value is stored as an
                // empty string and so counts as present.
                t_tags.values[a] = t_value ? std::move(t_value) : std::optional<std::u16string>(std::u16string());
                break;
            }
    }
    r_next = i + 1;
    r_start = !t_end;
    // Called only when the closing bracket has been found, so a tag cut off by the end of the
    // input has no effect.
    ApplyTag(x_reader, t_tag, t_end, t_tags);
    return true;
}

// The scan itself: each round handles a tag, a reference, a line break, a group of UTF-8 bytes or
// one plain byte, and moves on by at least one byte.
void Read(Reader &x_reader, const uint8_t *bytes, size_t length)
{
    // The base entry: the plain style that remains when all tags have ended.
    x_reader.stack.push_back({kTagNone, TQExportCharacterStyle()});
    size_t i = 0;
    bool t_after_start_tag = false;
    while (i < length)
    {
        uint8_t c = bytes[i];
        // A "<" followed by a space is taken as text, so "a < b" survives.
        if (c == '<' && !(i + 1 < length && bytes[i + 1] == ' '))
        {
            size_t t_next = 0;
            bool t_start = false;
            if (!ReadTag(x_reader, bytes, length, i, t_next, t_start))
                break;
            i = t_next;
            // Remembered for the next round only: a line break right after a start tag is layout
            // of the source and adds no space.
            t_after_start_tag = t_start;
            continue;
        }
        bool t_follows_start = t_after_start_tag;
        t_after_start_tag = false;
        if (c == '&' && !(i + 1 < length && bytes[i + 1] == ' '))
        {
            size_t t_used = 0;
            uint32_t t_code = ParseEntity(bytes + i, length - i, t_used);
            if (t_code != 0)
            {
                AppendChar(x_reader, t_code);
                i += t_used;
                continue;
            }
            // Not a known reference, so just the ampersand is used up and the rest is read as
            // normal text.
            AppendChar(x_reader, '&');
            i++;
            continue;
        }
        if (c == '\n' || c == '\r')
        {
            if (x_reader.preformatted)
            {
                // A carriage return with its line feed is one break. The paragraph is made at
                // once, so blank lines inside pre are kept as empty paragraphs.
                i += c == '\r' && i + 1 < length && bytes[i + 1] == '\n' ? 2 : 1;
                EndParagraph(x_reader, true);
                NewParagraph(x_reader, nullptr, true);
                continue;
            }
            // Outside pre a group of line breaks counts as one space. It is left out after a start
            // tag, before an end tag, at the end of the input and where no text is waiting.
            while (i < length && (bytes[i] == '\n' || bytes[i] == '\r'))
                i++;
            bool t_before_end_tag = i + 1 < length && bytes[i] == '<' && bytes[i + 1] == '/';
            if (!t_follows_start && !t_before_end_tag && i < length && !x_reader.pending.empty())
                AppendChar(x_reader, ' ');
            continue;
        }
        if (x_reader.utf8 && c >= 0x80)
        {
            size_t t_from = i;
            // Takes all the high bytes in a row, so a sequence is not cut in two before decoding.
            while (i < length && bytes[i] >= 0x80)
                i++;
            AppendUtf8(x_reader, bytes + t_from, i - t_from);
            continue;
        }
        AppendChar(x_reader, c);
        i++;
    }
    // Writes the text after the last tag, which no later change of style would flush.
    Flush(x_reader);
    PopInline(x_reader);
}

}  // namespace

// Returns the ring of new paragraphs, at least one even for empty input. It is null only when the
// reader or that single paragraph cannot be allocated.
TQParagraph *TQFieldBuildParagraphsFromHtmlBytes(TQField *field, const uint8_t *bytes, size_t length, bool utf8)
{
    Reader *t_reader = new (std::nothrow) Reader;
    if (t_reader == nullptr)
        return nullptr;
    t_reader->field = field;
    t_reader->utf8 = utf8;
    t_reader->utf8_from_start = utf8;
    try
    {
        Read(*t_reader, bytes, length);
    }
    catch (const std::bad_alloc &)
    {
        // What was built stays.
    }
    // Taken before the reader goes; deleting it releases its names but not the paragraphs.
    TQParagraph *t_ring = t_reader->ring;
    delete t_reader;
    if (t_ring == nullptr)
        return TQFieldHtmlAppendParagraph(field, t_ring, nullptr);
    for (TQParagraph *t_each = t_ring;;)
    {
        // Done once the reader is finished, as runs are split during the scan wherever an image or
        // a change of style forced a flush. The loop ends when the ring comes round to its start.
        t_each->mergeBlocks();
        t_each = t_each->nextParagraph();
        if (t_each == t_ring)
            break;
    }
    return t_ring;
}

// Chooses the byte form for the reader. Null HTML gives one empty paragraph, while null as the
// result means that the text could not be converted or memory ran out.
TQParagraph *TQFieldBuildParagraphsFromHtml(TQField *field, TQStringRef html)
{
    if (html == nullptr)
        return TQFieldBuildParagraphsFromHtmlBytes(field, nullptr, 0, false);
    uindex_t t_length = TQStringGetLength(html);
    // Native text is passed as not being UTF-8, so a meta tag inside it can still switch the
    // decoding on.
    if (TQStringCanBeNative(html))
    {
        // One more than the length, so even an empty string has a buffer to point to.
        std::vector<char_t> t_native(t_length + 1);
        uindex_t t_got = TQStringGetNativeChars(html, TQRangeMake(0, t_length), t_native.data());
        return TQFieldBuildParagraphsFromHtmlBytes(field, reinterpret_cast<const uint8_t *>(t_native.data()), t_got,
                                                   false);
    }
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TQStringConvertToUTF8(html, t_utf8, t_count))
    {
        TQErrorReset();
        return nullptr;
    }
    // Here the bytes are known to be UTF-8, so a meta tag that names another charset is ignored.
    TQParagraph *t_ring =
        TQFieldBuildParagraphsFromHtmlBytes(field, reinterpret_cast<const uint8_t *>(t_utf8), t_count, true);
    // The paragraphs hold their own text by now, as the reader collects characters and not
    // pointers into this buffer.
    TQMemoryDeallocate(t_utf8);
    return t_ring;
}

TQParagraph *TQFieldImportHTML(TQField *field, TQStringRef html)
{
    return TQFieldBuildParagraphsFromHtml(field, html);
}
