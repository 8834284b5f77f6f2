// The field's HTML dialect out: paragraphs with their attributes, lists,
// and a stack of inline tags reopened only where a run's style changes.
#include "engine/objects/field/field-html.h"

#include "engine/objects/field/field.h"
#include "engine/objects/field/paragraph.h"
#include "engine/render/text-style.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <new>

namespace
{

// The order is the order in which Run opens tags within one run, so a link or metadata span that
// opens together with other tags encloses them. The values also index kTagNames, TagState arrays
// and the writer's stack. A new tag needs a name at the same position, and its place here decides
// how it nests.
enum InlineTag : int
{
    kTagA,
    kTagSpan,
    kTagI,
    kTagB,
    kTagStrike,
    kTagU,
    kTagSup,
    kTagSub,
    kTagCondensed,
    kTagExpanded,
    kTagThreeDBox,
    kTagBox,
    kTagFont,
    kTagCount
};

// Indexed by InlineTag. PopTag takes the closing name from here, so an entry out of step with the
// enum would write a closing tag that does not match its opening one.
const char *const kTagNames[kTagCount] = {"a",         "span",     "i",         "b",   "strike", "u",   "sup",
                                          "sub",       "condensed", "expanded", "threedbox", "box", "font"};

// Indexed by list style. Entries 1 to 3 are the bullet shapes that go out in ul, the later named
// ones are the numberings that go out in ol. The first and last are blank because no level is
// opened with them.
const char *const kListTypeNames[] = {"", "disc", "circle", "square", "1", "a", "A", "i", "I", ""};
// Lookups mask the code with 3, so four entries cover any index.
const char *const kAlignNames[] = {"left", "center", "right", "justify"};

// What one tag carries in the output, or should carry for the next run. A default state means the
// tag is closed. The text reference is borrowed from the run's style and is not released here.
struct TagState
{
    bool active = false;
    TQNameRef text = nullptr;  // link text, metadata or face
    // Chooses between href and name for the text of an a tag.
    bool is_link = false;
    // Negative for sup, otherwise sub; written out as the shift attribute.
    int32_t shift = 0;
    uint32_t size = 0;
    bool has_color = false;
    uint32_t color = 0;
    bool has_background = false;
    uint32_t background = 0;

    // All fields take part, so a font tag that differs in size alone counts as changed and is
    // closed and reopened. Text is compared by reference, not by characters.
    bool operator==(const TagState &other) const
    {
        return active == other.active && text == other.text && is_link == other.is_link && shift == other.shift &&
               size == other.size && has_color == other.has_color && color == other.color &&
               has_background == other.has_background && background == other.background;
    }
};

// State kept between export events: the text so far, the open list levels and the open inline
// tags. One writer serves one export.
struct Writer
{
    std::string out;
    // When set, most attributes are written even where the paragraph or run does not set them
    // itself.
    bool effective = false;
    // The number of open list levels, 0 outside a list. The innermost level's style is at
    // list_styles[depth - 1].
    int depth = 0;
    uint8_t list_styles[16] = {};
    TagState current[kTagCount];
    // Open tags, outermost first. Run closes a changed tag before opening it again, so a tag is on
    // the stack at most once and kTagCount entries are enough.
    int stack[kTagCount] = {};
    int stack_count = 0;
};


// Red sits in the low byte of a pixel, so 0x0000FF is written as #FF0000. The precision of two
// keeps leading zeros: a byte of 10 becomes 0A.
void AppendColor(std::string &x_out, uint32_t pixel)
{
    TQFieldTextAppendFormat(x_out, "#%2.2X%2.2X%2.2X", pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF);
}

// A null name and an empty one both give an empty string, so callers can pass an optional name
// without a test.
std::u16string Chars(TQNameRef name)
{
    TQStringRef t_string = name != nullptr ? TQNameGetString(name) : nullptr;
    uindex_t t_length = t_string != nullptr ? TQStringGetLength(t_string) : 0;
    std::u16string t_chars(t_length, u'\0');
    if (t_length != 0)
        TQStringGetChars(t_string, TQRangeMake(0, t_length), reinterpret_cast<unichar_t *>(t_chars.data()));
    return t_chars;
}

// Writes the value without its quotes; the caller has opened them and must close them.
void AppendAttribute(std::string &x_out, TQNameRef value)
{
    std::u16string t_chars = Chars(value);
    TQHtmlAppendEscaped(x_out, t_chars.data(), t_chars.size(), kTQHtmlEscapeAttribute);
}

// Needs at least one open level. The test for ul must agree with the one BeginParagraph uses when
// it opens a level, or the tags will not pair up.
void CloseLevel(Writer &x_writer)
{
    uint8_t t_style = x_writer.list_styles[x_writer.depth - 1];
    x_writer.out += t_style >= 1 && t_style <= 3 ? "</ul>" : "</ol>";
    x_writer.depth--;
}

// Closes the innermost tag. Clearing its state is what lets Run see that the tag is gone and open
// it again if the next run still wants it.
void PopTag(Writer &x_writer)
{
    int t_tag = x_writer.stack[--x_writer.stack_count];
    TQFieldTextAppendFormat(x_writer.out, "</%s>", kTagNames[t_tag]);
    x_writer.current[t_tag] = TagState();
}

// Brings the open lists in line with the paragraph first, then writes the p tag. An item is closed
// when the next paragraph arrives, not when its own ends, because only then is it known whether a
// skip paragraph continues it.
void BeginParagraph(Writer &x_writer, const TQExportEventData &data)
{
    const TQExportParagraphStyle &t_style = data.paragraph_style;
    bool t_effective = x_writer.effective;
    int t_list = 0, t_depth = 0, t_index = 0;
    if (data.has_paragraph_style && (t_style.present & kTQExportParagraphListStyle) != 0 && t_style.list_style != 0)
    {
        // The style is four bits and files may hold any of them: the values
        // past the named ones are written as skip, as the other writers do.
        t_list = std::min<int>(t_style.list_style, kTQListStyleSkip);
        // The style counts depth from 0 while the writer counts open levels, so a list_depth of 0
        // asks for one level. Outside a list t_depth stays 0, which closes all levels below.
        t_depth = t_style.list_depth + 1;
        if ((t_style.present & kTQExportParagraphListIndex) != 0)
            t_index = t_style.list_index;
    }
    // A skip paragraph belongs to the item before it and gets no li of its own.
    bool t_skip = t_list == kTQListStyleSkip;
    std::string &x_out = x_writer.out;
    // The item stays open only for a skip paragraph at the same depth. A deeper list therefore
    // follows a closed li instead of sitting inside it, and levels closed here have no outer li
    // left to end. Going from depth 2 to depth 1 writes one li end and one list end.
    if (x_writer.depth > 0 && !(t_depth == x_writer.depth && t_skip))
    {
        x_out += "</li>\n";
        while (x_writer.depth > t_depth)
            CloseLevel(x_writer);
    }
    if (t_depth > 0)
    {
        // Same depth but another style, as when a numbered list directly follows a bulleted one:
        // the old level is closed and the loop below opens the new one.
        if (t_depth == x_writer.depth && !t_skip && x_writer.list_styles[x_writer.depth - 1] != t_list)
            CloseLevel(x_writer);
        // Levels that are jumped over take the paragraph's own style. Going from no list to depth
        // 3 with circles opens three circle lists.
        while (x_writer.depth < t_depth)
        {
            // A level opened by a skip paragraph is written as a bullet list.
            uint8_t t_open = t_skip ? uint8_t(kTQListStyleDisc) : uint8_t(t_list);
            x_writer.list_styles[x_writer.depth++] = t_open;
            TQFieldTextAppendFormat(x_out, t_open <= 3 ? "<ul type=\"%s\">\n" : "<ol type=\"%s\">\n", kListTypeNames[t_open]);
        }
        if (!t_skip)
        {
            // An index of 0 means the item has no number of its own, so no value is written.
            if (t_index != 0)
                TQFieldTextAppendFormat(x_out, "<li value=\"%d\">", t_index);
            else
                x_out += "<li>\n";
        }
    }
    // With no style of its own and no effective values asked for, there is nothing to write as
    // attributes.
    if (!data.has_paragraph_style && !t_effective)
    {
        x_out += "<p>";
        return;
    }
    uint32_t t_present = data.has_paragraph_style ? t_style.present : 0;
    // True for an attribute the paragraph sets, and for any when effective values are wanted.
    // Metadata, list indent and background test t_present directly, so effective mode does not add
    // them.
    auto t_set = [&](uint32_t bit) { return (t_present & bit) != 0 || t_effective; };
    x_out += "<p";
    if ((t_present & kTQExportParagraphMetadata) != 0)
    {
        x_out += " metadata=\"";
        AppendAttribute(x_out, t_style.metadata);
        x_out += "\"";
    }
    if (t_set(kTQExportParagraphTextAlign))
        TQFieldTextAppendFormat(x_out, " align=\"%s\"", kAlignNames[t_style.text_align & 3]);
    // The two indents exclude each other and the list indent wins; TQParagraphImportStyle makes
    // the same choice when reading.
    if ((t_present & kTQExportParagraphListIndent) != 0)
        TQFieldTextAppendFormat(x_out, " listindent=\"%d\"", t_style.list_indent);
    else if (t_set(kTQExportParagraphFirstIndent))
        TQFieldTextAppendFormat(x_out, " firstindent=\"%d\"", t_style.first_indent);
    if (t_set(kTQExportParagraphLeftIndent))
        TQFieldTextAppendFormat(x_out, " leftindent=\"%d\"", t_style.left_indent);
    if (t_set(kTQExportParagraphRightIndent))
        TQFieldTextAppendFormat(x_out, " rightindent=\"%d\"", t_style.right_indent);
    if (t_set(kTQExportParagraphSpaceAbove))
        TQFieldTextAppendFormat(x_out, " spaceabove=\"%d\"", t_style.space_above);
    if (t_set(kTQExportParagraphSpaceBelow))
        TQFieldTextAppendFormat(x_out, " spacebelow=\"%d\"", t_style.space_below);
    if (t_set(kTQExportParagraphTabStops))
    {
        x_out += " tabstops=\"";
        // The comma is part of the format from the second stop on, so stops 72 and 144 give
        // "72,144".
        for (uint16_t i = 0; i < t_style.tab_stop_count && t_style.tab_stops != nullptr; i++)
            TQFieldTextAppendFormat(x_out, i == 0 ? "%d" : ",%d", t_style.tab_stops[i]);
        x_out += "\"";
    }
    if (t_set(kTQExportParagraphTabAlign))
    {
        x_out += " tabalign=\"";
        for (uint32_t i = 0; i < t_style.tab_align_count && t_style.tab_aligns != nullptr; i++)
        {
            if (i != 0)
                x_out += ",";
            x_out += kAlignNames[t_style.tab_aligns[i] & 3];
        }
        x_out += "\"";
    }
    if ((t_present & kTQExportParagraphBackgroundColor) != 0)
    {
        x_out += " bgcolor=\"";
        AppendColor(x_out, t_style.background_color);
        x_out += "\"";
    }
    if (t_set(kTQExportParagraphBorderWidth))
        TQFieldTextAppendFormat(x_out, " borderwidth=\"%d\"", t_style.border_width);
    if (t_set(kTQExportParagraphBorderColor))
    {
        x_out += " bordercolor=\"";
        AppendColor(x_out, t_style.border_color);
        x_out += "\"";
    }
    if (t_set(kTQExportParagraphPadding))
        TQFieldTextAppendFormat(x_out, " padding=\"%d\"", t_style.padding);
    // Off is written as a word of its own, so a reader can tell a grid that was turned off from
    // one that was not set. The wrap setting works the same way.
    if (t_set(kTQExportParagraphHGrid))
        x_out += t_style.hgrid ? " hgrid" : " nohgrid";
    if (t_set(kTQExportParagraphVGrid))
        x_out += t_style.vgrid ? " vgrid" : " novgrid";
    if (t_set(kTQExportParagraphDontWrap))
        x_out += t_style.dont_wrap ? " nowrap" : " wrap";
    // Hidden has no present bit; the value itself decides in both modes.
    if (t_style.hidden)
        x_out += " hidden";
    x_out += ">";
}

// Works out the tags this run needs, closes open ones that differ, opens missing ones and then
// writes the text. Tags that stay the same are left open across runs, which keeps a row of similar
// runs short.
void Run(Writer &x_writer, const TQExportEventData &data)
{
    TagState t_wanted[kTagCount];
    const TQExportCharacterStyle &t_style = data.character_style;
    bool t_effective = x_writer.effective;
    if (t_effective || data.has_character_style)
    {
        uint32_t t_present = data.has_character_style ? t_style.present : 0;
        auto t_set = [&](uint32_t bit) { return (t_present & bit) != 0 || t_effective; };
        if (t_set(kTQExportCharacterTextStyle))
        {
            uint16_t t_word = t_style.text_style;
            t_wanted[kTagI].active = (t_word & (kTQTextStyleItalic | kTQTextStyleOblique)) != 0;
            // The low four bits hold the weight as a number, so bold is an exact match and not a
            // bit test. The width in the next four bits is compared the same way.
            t_wanted[kTagB].active = (t_word & 0xF) == kTQTextStyleWeightBold;
            t_wanted[kTagStrike].active = (t_word & kTQTextStyleStrikeout) != 0;
            t_wanted[kTagU].active = (t_word & kTQTextStyleUnderline) != 0;
            t_wanted[kTagBox].active = (t_word & kTQTextStyleBox) != 0;
            t_wanted[kTagThreeDBox].active = (t_word & kTQTextStyleThreeDBox) != 0;
            t_wanted[kTagExpanded].active = ((t_word >> 4) & 0xF) == kTQTextStyleWidthExpanded;
            t_wanted[kTagCondensed].active = ((t_word >> 4) & 0xF) == kTQTextStyleWidthCondensed;
        }
        if (t_set(kTQExportCharacterTextShift))
        {
            // The sign picks the tag: -4 gives a sup with shift -4, and 4 gives a sub with shift
            // 4.
            TagState &x_shift = t_wanted[t_style.text_shift < 0 ? kTagSup : kTagSub];
            x_shift.active = true;
            x_shift.shift = t_style.text_shift;
        }
        // Face, size and both colours share one font tag, so a change in one of them rewrites the
        // whole tag.
        TagState &x_font = t_wanted[kTagFont];
        if (t_set(kTQExportCharacterTextColor))
        {
            x_font.has_color = true;
            // The upper byte is dropped so that two equal colours also compare equal in TagState.
            x_font.color = t_style.text_color & 0xFFFFFF;
        }
        if ((t_present & kTQExportCharacterBackgroundColor) != 0)
        {
            x_font.has_background = true;
            x_font.background = t_style.background_color & 0xFFFFFF;
        }
        if (t_set(kTQExportCharacterTextFont))
            x_font.text = t_style.text_font;
        if (t_set(kTQExportCharacterTextSize))
            x_font.size = t_style.text_size;
        x_font.active = x_font.has_color || x_font.has_background || x_font.text != nullptr || x_font.size != 0;
        // Taken from the run's own bits even in effective mode.
        bool t_link_bit = (t_present & kTQExportCharacterTextStyle) != 0 && (t_style.text_style & kTQTextStyleLink) != 0;
        // Link text without the link style is an anchor and goes out as name, with it as href. The
        // link style without text becomes an a tag with no attribute, which the import turns back
        // into the link style.
        if ((t_present & kTQExportCharacterLinkText) != 0)
        {
            t_wanted[kTagA].active = true;
            t_wanted[kTagA].text = t_style.link_text;
            t_wanted[kTagA].is_link = t_link_bit;
        }
        else if (t_link_bit)
            t_wanted[kTagA].active = true;
        if ((t_present & kTQExportCharacterMetadata) != 0)
        {
            t_wanted[kTagSpan].active = true;
            t_wanted[kTagSpan].text = t_style.metadata;
        }
    }
    // Close what changed, popping down to it (the outer two: everything).
    for (int t_tag = 0; t_tag < kTagCount; t_tag++)
    {
        if (!x_writer.current[t_tag].active || t_wanted[t_tag] == x_writer.current[t_tag])
            continue;
        if (t_tag == kTagA || t_tag == kTagSpan)
        {
            while (x_writer.stack_count > 0)
                PopTag(x_writer);
            continue;
        }
        // Tags opened inside the changed one go with it, and the loop below reopens those still
        // wanted. With i, b and font open and b no longer wanted, font and b are closed, i stays,
        // and font is opened again.
        while (x_writer.current[t_tag].active && x_writer.stack_count > 0)
            PopTag(x_writer);
    }
    std::string &x_out = x_writer.out;
    for (int t_tag = 0; t_tag < kTagCount; t_tag++)
    {
        if (!t_wanted[t_tag].active || t_wanted[t_tag] == x_writer.current[t_tag])
            continue;
        // State and stack are set together here and undone together in PopTag; the closing loops
        // rely on the two agreeing.
        x_writer.current[t_tag] = t_wanted[t_tag];
        x_writer.stack[x_writer.stack_count++] = t_tag;
        const TagState &t_state = t_wanted[t_tag];
        // A link without text falls through to the last branch and is written as a plain a tag.
        if (t_tag == kTagA && t_state.text != nullptr)
        {
            TQFieldTextAppendFormat(x_out, "<a %s=\"", t_state.is_link ? "href" : "name");
            AppendAttribute(x_out, t_state.text);
            x_out += "\">";
        }
        else if (t_tag == kTagSpan)
        {
            x_out += "<span metadata=\"";
            AppendAttribute(x_out, t_state.text);
            x_out += "\">";
        }
        else if (t_tag == kTagSup || t_tag == kTagSub)
            TQFieldTextAppendFormat(x_out, "<%s shift=\"%d\">", kTagNames[t_tag], t_state.shift);
        else if (t_tag == kTagFont)
        {
            x_out += "<font";
            if (t_state.text != nullptr)
            {
                x_out += " face=\"";
                AppendAttribute(x_out, t_state.text);
                x_out += "\"";
            }
            if (t_state.size != 0)
                TQFieldTextAppendFormat(x_out, " size=\"%u\"", t_state.size);
            if (t_state.has_color)
            {
                x_out += " color=\"";
                AppendColor(x_out, t_state.color);
                x_out += "\"";
            }
            if (t_state.has_background)
            {
                x_out += " bgcolor=\"";
                AppendColor(x_out, t_state.background);
                x_out += "\"";
            }
            x_out += ">";
        }
        else
            TQFieldTextAppendFormat(x_out, "<%s>", kTagNames[t_tag]);
    }
    // Start and length count UTF-16 units in the paragraph's text, not characters or bytes.
    const char16_t *t_chars = data.text->data() + data.start;
    // An image replaces the run's text in the output, so the text it stands on is saved in the
    // char attribute. The import puts it back as the run's characters.
    if ((data.has_character_style || t_effective) && (t_style.present & kTQExportCharacterImageSource) != 0)
    {
        x_out += "<img src=\"";
        AppendAttribute(x_out, t_style.image_source);
        x_out += "\" char=\"";
        TQHtmlAppendEscaped(x_out, t_chars, size_t(data.length), kTQHtmlEscapeAttribute);
        x_out += "\">";
    }
    else
        TQHtmlAppendEscaped(x_out, t_chars, size_t(data.length), kTQHtmlEscapeText);
}

// Closes the inline tags before the p, so no tag crosses a paragraph and the next one starts with
// an empty stack.
void EndParagraph(Writer &x_writer, const TQExportEventData &data)
{
    while (x_writer.stack_count > 0)
        PopTag(x_writer);
    x_writer.out += data.is_last_paragraph && x_writer.depth == 0 ? "</p>" : "</p>\n";
    // No further paragraph will come to close the item and its levels, so the last one does it.
    if (data.is_last_paragraph && x_writer.depth > 0)
    {
        x_writer.out += "</li>\n";
        while (x_writer.depth > 0)
            CloseLevel(x_writer);
    }
}

// Native and Unicode runs take the same path, as both deliver UTF-16 text. Events not named here
// write nothing.
bool HtmlExportCallback(void *context, TQExportEvent event, const TQExportEventData &data)
{
    Writer &x_writer = *static_cast<Writer *>(context);
    switch (event)
    {
    case kTQExportBeginParagraph:
        BeginParagraph(x_writer, data);
        break;
    case kTQExportEndParagraph:
        EndParagraph(x_writer, data);
        break;
    case kTQExportNativeRun:
    case kTQExportUnicodeRun:
        Run(x_writer, data);
        break;
    default:
        break;
    }
    return true;
}

}  // namespace

// Appends formatted text of any length. Short results use the stack buffer; longer ones are
// formatted a second time into a string of the right size. A formatting error or an empty result
// appends nothing.
void TQFieldTextAppendFormat(std::string &x_out, const char *format, ...)
{
    char t_buffer[256];
    va_list t_args;
    va_start(t_args, format);
    int t_length = vsnprintf(t_buffer, sizeof(t_buffer), format, t_args);
    va_end(t_args);
    if (t_length <= 0)
        return;
    // The returned length leaves out the terminator, so 255 characters still fit and 256 take the
    // long path.
    if (size_t(t_length) < sizeof(t_buffer))
    {
        x_out.append(t_buffer, size_t(t_length));
        return;
    }
    std::string t_long(size_t(t_length) + 1, '\0');
    // The first pass used up the argument list, so it has to be started again.
    va_start(t_args, format);
    vsnprintf(t_long.data(), t_long.size(), format, t_args);
    va_end(t_args);
    x_out.append(t_long.data(), size_t(t_length));
}

// Text mode escapes angle brackets, attribute mode escapes the double quote; both escape the
// ampersand. Whatever is not printable ASCII becomes a reference, so the callers can hand the
// bytes on without choosing an encoding.
void TQHtmlAppendEscaped(std::string &x_output, const char16_t *chars, size_t length, TQHtmlEscapeMode mode)
{
    for (size_t i = 0; i < length; i++)
    {
        uint32_t t_code = chars[i];
        // Joins a surrogate pair into one code point: D83D followed by DE00 gives 0x1F600. The
        // index moves past the second half here. A half without its partner keeps its own value.
        if (t_code >= 0xD800 && t_code < 0xDC00 && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] < 0xE000)
            t_code = 0x10000 + ((t_code - 0xD800) << 10) + (chars[++i] - 0xDC00);
        // Controls and the codes from 127 to 159 are written as numbers, so a line feed becomes
        // &#10;. Named entities are looked up from 160 on.
        if (t_code < 160)
        {
            if (t_code == '&')
                x_output += "&amp;";
            else if (mode == kTQHtmlEscapeAttribute && t_code == '"')
                x_output += "&quot;";
            else if (mode == kTQHtmlEscapeText && t_code == '<')
                x_output += "&lt;";
            else if (mode == kTQHtmlEscapeText && t_code == '>')
                x_output += "&gt;";
            else if (t_code < 32 || t_code > 126)
                TQFieldTextAppendFormat(x_output, "&#%u;", t_code);
            else
                x_output += char(t_code);
            continue;
        }
        if (const char *t_name = TQHtmlEntityNameOf(t_code))
            TQFieldTextAppendFormat(x_output, "&%s;", t_name);
        else
            TQFieldTextAppendFormat(x_output, "&#%u;", t_code);
    }
}

// The result is false only when memory runs out, and r_html then keeps its old content. A null
// first paragraph is not an error: it gives an empty text.
bool TQParagraphsExportHtmlText(TQParagraph *first, int32_t start, int32_t end, bool effective, std::string &r_html)
{
    Writer *t_writer = new (std::nothrow) Writer;
    if (t_writer == nullptr)
        return false;
    t_writer->effective = effective;
    uint32_t t_flags = kTQExportParagraphs | kTQExportRuns | kTQExportParagraphStyles | kTQExportCharacterStyles |
                       (effective ? uint32_t(kTQExportEffectiveStyles) : 0u);
    bool t_ok = true;
    try
    {
        if (first != nullptr)
            TQField::exportParagraphs(t_flags, first, start, end, HtmlExportCallback, t_writer);
        // Swapped in as the last step, so the caller does not see a half-written text.
        r_html.swap(t_writer->out);
    }
    catch (const std::bad_alloc &)
    {
        t_ok = false;
    }
    delete t_writer;
    return t_ok;
}

// Exports the paragraphs of one card and turns the text into a string. A false result comes from
// either step, and the string is created only after the export has succeeded.
bool TQFieldExportHtmlText(TQField *field, uint32_t card_id, int32_t start, int32_t end, bool effective,
                           TQStringRef &r_html)
{
    std::string t_html;
    if (!TQParagraphsExportHtmlText(field->getCardParagraphs(card_id), start, end, effective, t_html))
        return false;
    return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_html.data()), uindex_t(t_html.size()),
                                         r_html);
}

// Takes the paragraphs directly instead of looking up a card, and delivers the text as bytes. The
// second call is skipped when the export fails.
bool TQFieldExportHTML(TQField *, TQParagraph *paragraphs, int32_t start, int32_t end, bool effective,
                       TQDataRef &r_data)
{
    std::string t_html;
    return TQParagraphsExportHtmlText(paragraphs, start, end, effective, t_html) &&
           TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(t_html.data()), uindex_t(t_html.size()), r_data);
}
