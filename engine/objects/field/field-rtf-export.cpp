// Field text as RTF: a first walk gathers the font, colour and list tables,
// a second writes the document. Names, links and metadata are escaped so
// that no text of the field can end a group or inject a control word.
#include "engine/objects/field/field-rtf.h"

#include "engine/objects/field/field.h"
#include "engine/objects/field/paragraph.h"
#include "engine/render/text-style.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/rtf-charset.h"
#include "foundation/string.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{

constexpr int kMaxGroups = 4;

enum CharBits : uint8_t
{
    kItalic = 0x01,
    kBold = 0x02,
    kStrikeout = 0x04,
    kUnderline = 0x08,
    kShiftDown = 0x10,
    kShiftUp = 0x20,
    kLinkStyle = 0x40,
};

struct CharState
{
    uint8_t bits = 0;
    int32_t font = -1;
    int32_t size = -1;
    int32_t color = -1;
    int32_t background = -1;
    TQNameRef link = nullptr;
    TQNameRef metadata = nullptr;
};

struct Writer
{
    std::vector<TQNameRef> fonts;
    std::vector<uint32_t> colors;
    std::vector<uint32_t> lists;
    // Per paragraph of the first walk: 0 outside a list, else the 1-based
    // list; while its list is being built, the paragraph's index into
    // `members` instead.
    std::vector<uint32_t> paragraph_lists;
    std::vector<size_t> members;
    uint32_t building = 0;
    CharState groups[kMaxGroups];
    int depth = 0;
    size_t counter = 0;
    CharState field_default;
    bool header_written = false;
    // Whether the paragraph being written has characters.
    bool paragraph_has_text = false;
    std::string out;
};


template <typename T>
int32_t PositionOf(const std::vector<T> &table, T value)
{
    auto t_found = std::find(table.begin(), table.end(), value);
    return t_found == table.end() ? -1 : int32_t(t_found - table.begin());
}

template <typename T>
void AddOnce(std::vector<T> &x_table, T value)
{
    if (PositionOf(x_table, value) < 0)
        x_table.push_back(value);
}

int32_t ColorIndex(const Writer &writer, uint32_t pixel)
{
    return std::max(PositionOf(writer.colors, pixel & 0xFFFFFF), 0);
}

// ---- list descriptors ----

uint32_t LevelCount(uint32_t descriptor)
{
    return descriptor & 0xF;
}

uint32_t LevelCode(uint32_t descriptor, uint32_t level)
{
    return (descriptor >> (4 + 3 * level)) & 7;
}

uint32_t WithLevel(uint32_t descriptor, uint32_t level, uint32_t code)
{
    uint32_t t_shift = 4 + 3 * level;
    return (descriptor & ~(7u << t_shift)) | (code << t_shift);
}

void CloseDescriptor(Writer &x_writer)
{
    if (x_writer.building == 0)
        return;
    AddOnce(x_writer.lists, x_writer.building);
    uint32_t t_number = uint32_t(PositionOf(x_writer.lists, x_writer.building) + 1);
    for (size_t t_member : x_writer.members)
        x_writer.paragraph_lists[t_member] = t_number;
    x_writer.members.clear();
    x_writer.building = 0;
}

// ---- the first walk ----

void CollectParagraph(Writer &x_writer, const TQExportEventData &data)
{
    const TQExportParagraphStyle &t_style = data.paragraph_style;
    AddOnce(x_writer.colors, t_style.border_color & 0xFFFFFF);
    if ((t_style.present & kTQExportParagraphBackgroundColor) != 0)
        AddOnce(x_writer.colors, t_style.background_color & 0xFFFFFF);
    uint32_t t_list = (t_style.present & kTQExportParagraphListStyle) != 0 ? t_style.list_style : 0;
    uint32_t t_level = std::min<uint32_t>(t_style.list_depth, 8);
    if (t_list == 0)
    {
        CloseDescriptor(x_writer);
        x_writer.paragraph_lists.push_back(0);
        return;
    }
    if (t_list != kTQListStyleSkip && t_list <= 8)
    {
        uint32_t t_code = t_list - 1;
        if (x_writer.building == 0 || LevelCount(x_writer.building) < t_level + 1)
            x_writer.building = WithLevel((x_writer.building & ~0xFu) | (t_level + 1), t_level, t_code);
        else if (LevelCode(x_writer.building, t_level) != t_code)
        {
            CloseDescriptor(x_writer);
            x_writer.building = WithLevel(t_level + 1, t_level, t_code);
        }
    }
    if (x_writer.building == 0)
    {
        // A skip paragraph before any list item: a list of one bullet level.
        x_writer.building = WithLevel(t_level + 1, t_level, 0);
    }
    x_writer.members.push_back(x_writer.paragraph_lists.size());
    x_writer.paragraph_lists.push_back(0);
}

bool CollectCallback(void *context, TQExportEvent event, const TQExportEventData &data)
{
    Writer &x_writer = *static_cast<Writer *>(context);
    if (event == kTQExportBeginParagraph)
        CollectParagraph(x_writer, data);
    else if (event == kTQExportNativeRun || event == kTQExportUnicodeRun)
    {
        const TQExportCharacterStyle &t_style = data.character_style;
        AddOnce(x_writer.fonts, t_style.text_font);
        AddOnce(x_writer.colors, t_style.text_color & 0xFFFFFF);
        if ((t_style.present & kTQExportCharacterBackgroundColor) != 0)
            AddOnce(x_writer.colors, t_style.background_color & 0xFFFFFF);
    }
    return true;
}

// ---- writing ----

CharState ComputeCharState(const Writer &writer, const TQExportCharacterStyle &style)
{
    CharState t_state;
    uint16_t t_word = style.text_style;
    if ((t_word & (kTQTextStyleItalic | kTQTextStyleOblique)) != 0)
        t_state.bits |= kItalic;
    if ((t_word & 0xF) == kTQTextStyleWeightBold)
        t_state.bits |= kBold;
    if ((t_word & kTQTextStyleStrikeout) != 0)
        t_state.bits |= kStrikeout;
    if ((t_word & kTQTextStyleUnderline) != 0)
        t_state.bits |= kUnderline;
    if ((t_word & kTQTextStyleLink) != 0)
        t_state.bits |= kLinkStyle;
    if (style.text_shift > 0)
        t_state.bits |= kShiftDown;
    else if (style.text_shift < 0)
        t_state.bits |= kShiftUp;
    t_state.font = std::max(PositionOf(writer.fonts, style.text_font), 0);
    t_state.size = int32_t(style.text_size) * 3 / 2;
    t_state.color = ColorIndex(writer, style.text_color);
    t_state.background =
        (style.present & kTQExportCharacterBackgroundColor) != 0 ? ColorIndex(writer, style.background_color) : -1;
    if ((style.present & kTQExportCharacterLinkText) != 0)
        t_state.link = style.link_text;
    if ((style.present & kTQExportCharacterMetadata) != 0)
        t_state.metadata = style.metadata;
    return t_state;
}

void WriteCharStateChanges(std::string &x_out, const CharState &old_state, const CharState &new_state)
{
    struct Word
    {
        uint8_t bit;
        const char *on;
        const char *off;
    };
    static const Word kWords[] = {{kItalic, "\\i ", "\\i0 "},
                                  {kBold, "\\b ", "\\b0 "},
                                  {kStrikeout, "\\strike ", "\\strike0 "},
                                  {kUnderline, "\\ul ", "\\ul0 "}};
    for (const Word &t_word : kWords)
        if ((old_state.bits & t_word.bit) != (new_state.bits & t_word.bit))
            x_out += (new_state.bits & t_word.bit) != 0 ? t_word.on : t_word.off;
    if ((old_state.bits & (kShiftDown | kShiftUp)) != (new_state.bits & (kShiftDown | kShiftUp)))
        x_out += (new_state.bits & kShiftDown) != 0 ? "\\sub " : (new_state.bits & kShiftUp) != 0 ? "\\super "
                                                                                                : "\\nosupersub ";
    if (old_state.font != new_state.font)
        TQFieldTextAppendFormat(x_out, "\\f%d ", new_state.font);
    if (old_state.size != new_state.size)
        TQFieldTextAppendFormat(x_out, "\\fs%d ", new_state.size);
    if (old_state.color != new_state.color)
        TQFieldTextAppendFormat(x_out, "\\cf%d ", new_state.color + 1);
    if (old_state.background != new_state.background && new_state.background != -1)
        TQFieldTextAppendFormat(x_out, "\\cb%d\\chcbpat%d ", new_state.background + 1, new_state.background + 1);
}

// Characters that the native set holds as text (escaped where RTF needs
// it), the rest as Unicode escapes with "?" for readers that skip one.
void WriteChars(std::string &x_out, const char16_t *chars, size_t length)
{
    std::vector<char_t> t_native(length + 1);
    size_t t_at = 0;
    while (t_at < length)
    {
        uindex_t t_used = 0, t_made = 0;
        TQTextSplitNativeRun(reinterpret_cast<const unichar_t *>(chars + t_at), uindex_t(length - t_at),
                             t_native.data(), t_used, t_made);
        if (t_used == 0)
            break;
        if (t_made != 0)
        {
            for (uindex_t i = 0; i < t_made; i++)
            {
                uint8_t c = uint8_t(t_native[i]);
                if (c == 11)
                    x_out += "\\line ";
                else if (c >= 0x80 && c < 0xA0)
                    // Readers take bytes as Windows-1252, whose characters
                    // here are others: the code itself is written.
                    TQFieldTextAppendFormat(x_out, "\\u%u?", unsigned(c));
                else if (c >= 0x20 && c <= 0x7F && c != '\\' && c != '{' && c != '}')
                    x_out += char(c);
                else
                    TQFieldTextAppendFormat(x_out, "\\'%02X", c);
            }
        }
        else
            for (uindex_t i = 0; i < t_used; i++)
                TQFieldTextAppendFormat(x_out, "\\u%u?", unsigned(uint16_t(chars[t_at + i])));
        t_at += t_used;
    }
}

// A name's characters as RTF text; inside a quoted field argument a quote
// and a backslash are themselves escaped by a backslash first.
void WriteName(std::string &x_out, TQNameRef name, bool argument)
{
    TQStringRef t_string = name != nullptr ? TQNameGetString(name) : nullptr;
    uindex_t t_length = t_string != nullptr ? TQStringGetLength(t_string) : 0;
    std::u16string t_chars(t_length, u'\0');
    if (t_length != 0)
        TQStringGetChars(t_string, TQRangeMake(0, t_length), reinterpret_cast<unichar_t *>(t_chars.data()));
    if (argument)
    {
        std::u16string t_escaped;
        for (char16_t t_char : t_chars)
        {
            if (t_char == u'"' || t_char == u'\\')
                t_escaped.push_back(u'\\');
            t_escaped.push_back(t_char);
        }
        t_chars.swap(t_escaped);
    }
    // A vertical tab would read back as a line: written as its code.
    std::string t_out;
    WriteChars(t_out, t_chars.data(), t_chars.size());
    size_t t_line = 0;
    while ((t_line = t_out.find("\\line ", t_line)) != std::string::npos)
        t_out.replace(t_line, 6, "\\'0B");
    x_out += t_out;
}

void CloseGroups(Writer &x_writer)
{
    for (int k = x_writer.depth; k > 0; k--)
    {
        const CharState &t_inner = x_writer.groups[k];
        const CharState &t_outer = x_writer.groups[k - 1];
        if (t_inner.metadata != t_outer.metadata)
            x_writer.out += "}}";
        if (t_inner.link != t_outer.link)
            x_writer.out += "}}";
        if (t_inner.background != t_outer.background)
            x_writer.out += "}";
    }
    x_writer.depth = 0;
}

void Push(Writer &x_writer)
{
    if (x_writer.depth + 1 >= kMaxGroups)
        return;
    x_writer.groups[x_writer.depth + 1] = x_writer.groups[x_writer.depth];
    x_writer.depth++;
}

const char *const kMarkers[] = {"disc", "circle", "square"};
const int kBullets[] = {8226, 9702, 9642};
// RTF number formats of decimal, lower latin, upper latin, lower roman,
// upper roman.
const int kNumberFormats[] = {0, 4, 3, 2, 1};

void WriteHeader(Writer &x_writer, const TQExportEventData &data)
{
    std::string &x_out = x_writer.out;
    x_out += "{\\rtf1\\ansi ";
    x_writer.header_written = true;
    if (!x_writer.fonts.empty())
    {
        x_out += "{\\fonttbl";
        for (size_t i = 0; i < x_writer.fonts.size(); i++)
        {
            TQFieldTextAppendFormat(x_out, "{\\f%d\\fnil \\fcharset0 ", int(i));
            WriteName(x_out, x_writer.fonts[i], false);
            x_out += ";}";
        }
        x_out += "}\n";
    }
    if (!x_writer.colors.empty())
    {
        x_out += "{\\colortbl;";
        for (uint32_t t_color : x_writer.colors)
            TQFieldTextAppendFormat(x_out, "\\red%u\\green%u\\blue%u;", t_color & 0xFF, (t_color >> 8) & 0xFF, (t_color >> 16) & 0xFF);
        x_out += "}\n";
    }
    if (x_writer.lists.empty())
        return;
    x_writer.field_default = ComputeCharState(x_writer, data.character_style);
    x_out += "{\\*\\listtable";
    for (size_t n = 0; n < x_writer.lists.size(); n++)
    {
        uint32_t t_descriptor = x_writer.lists[n];
        x_out += "{\\list\n";
        for (uint32_t i = 0; i < LevelCount(t_descriptor); i++)
        {
            uint32_t t_code = LevelCode(t_descriptor, i);
            if (t_code < 3)
                TQFieldTextAppendFormat(x_out,
                       "{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\levelfollow0{\\*\\levelmarker \\{%s\\}}"
                       "{\\leveltext\\'01\\u%d.;}{\\levelnumbers;}",
                       kMarkers[t_code], kBullets[t_code]);
            else
                TQFieldTextAppendFormat(x_out,
                       "{\\listlevel\\levelnfc%d\\leveljc0\\levelstartat1\\levelfollow0{\\leveltext\\'02\\'0%u.;}"
                       "{\\levelnumbers\\'01;}",
                       kNumberFormats[t_code - 3], i);
            WriteCharStateChanges(x_out, x_writer.groups[0], x_writer.field_default);
            x_out += "}\n";
        }
        TQFieldTextAppendFormat(x_out, "\\listid%d}\n", int(n + 1));
    }
    x_out += "}\n{\\*\\listoverridetable";
    for (size_t n = 1; n <= x_writer.lists.size(); n++)
        TQFieldTextAppendFormat(x_out, "{\\listoverride\\listid%d\\listoverridecount0\\ls%d}\n", int(n), int(n));
    x_out += "}\n";
}

void EmitParagraph(Writer &x_writer, const TQExportEventData &data)
{
    std::string &x_out = x_writer.out;
    if (data.is_first_paragraph && !x_writer.header_written)
        WriteHeader(x_writer, data);
    else
        x_out += "\\par ";
    x_out += "\\pard ";
    x_writer.paragraph_has_text = false;
    const TQExportParagraphStyle &t_style = data.paragraph_style;
    if ((t_style.present & kTQExportParagraphBackgroundColor) != 0)
        TQFieldTextAppendFormat(x_out, "\\cbpat%d ", ColorIndex(x_writer, t_style.background_color) + 1);
    if (t_style.border_width != 0)
        TQFieldTextAppendFormat(x_out, "\\box\\brdrw%d\\brdrcf%d\\brdsp%d ", t_style.border_width * 20,
               ColorIndex(x_writer, t_style.border_color) + 1, t_style.padding * 20);
    uint8_t t_list = (t_style.present & kTQExportParagraphListStyle) != 0 ? t_style.list_style : 0;
    int32_t t_depth = t_style.list_depth + 1;
    int32_t t_first = t_style.first_indent;
    int32_t t_left = t_style.left_indent;
    if (t_list != 0)
    {
        if ((t_style.present & kTQExportParagraphListIndent) != 0)
        {
            int32_t t_indent = std::abs(int32_t(t_style.list_indent));
            t_left = t_style.left_indent + t_indent * t_depth;
            t_first = -t_indent;
        }
        else
            t_first = -std::abs(t_first);
    }
    if (t_first != 0)
        TQFieldTextAppendFormat(x_out, "\\fi%d ", t_first * 20);
    if (t_left != 0)
        TQFieldTextAppendFormat(x_out, "\\li%d ", t_left * 20);
    if (t_style.right_indent != 0)
        TQFieldTextAppendFormat(x_out, "\\ri%d ", t_style.right_indent * 20);
    uint32_t t_number =
        x_writer.counter < x_writer.paragraph_lists.size() ? x_writer.paragraph_lists[x_writer.counter] : 0;
    if (t_number != 0 && t_list != 0)
    {
        TQFieldTextAppendFormat(x_out, "\\tx%d\\ls%u\\ilvl%d{\\listtext\\tab", -t_first * 20, t_number, std::min(t_depth - 1, 8));
        WriteCharStateChanges(x_out, x_writer.groups[x_writer.depth], x_writer.field_default);
        if (t_list >= kTQListStyleDisc && t_list <= kTQListStyleSquare)
            TQFieldTextAppendFormat(x_out, "\\u%d.\\tab}", kBullets[t_list - kTQListStyleDisc]);
        else if (t_list == kTQListStyleSkip)
            x_out += "\\tab}";
        else
        {
            char t_label[32];
            uint32_t t_length = 0;
            TQListLabelFormat(t_list, uint32_t(std::max(data.paragraph_number, 0)), t_label, t_length);
            TQFieldTextAppendFormat(x_out, " %.*s\\tab}", int(std::min<uint32_t>(t_length, sizeof(t_label))), t_label);
        }
    }
    if ((t_style.text_align & 3) == 1)
        x_out += "\\qc ";
    else if ((t_style.text_align & 3) == 2)
        x_out += "\\qr ";
    if (t_style.space_above != 0)
        TQFieldTextAppendFormat(x_out, "\\sb%d ", t_style.space_above * 20);
    if (t_style.space_below != 0)
        TQFieldTextAppendFormat(x_out, "\\sa%d ", t_style.space_below * 20);
    x_writer.counter++;
}

void EmitRun(Writer &x_writer, const TQExportEventData &data)
{
    std::string &x_out = x_writer.out;
    CharState t_new = ComputeCharState(x_writer, data.character_style);
    const CharState &t_top = x_writer.groups[x_writer.depth];
    if ((t_new.link != t_top.link || t_new.metadata != t_top.metadata || t_new.background != t_top.background) &&
        x_writer.depth > 0)
        CloseGroups(x_writer);
    if (t_new.link != nullptr && t_new.link != x_writer.groups[x_writer.depth].link)
    {
        x_out += "{\\field{\\*\\fldinst ";
        x_out += (t_new.bits & kLinkStyle) != 0 ? "HYPERLINK" : "KXANCHOR";
        x_out += " \"";
        WriteName(x_out, t_new.link, true);
        x_out += "\"}{\\fldrslt ";
        Push(x_writer);
        x_writer.groups[x_writer.depth].link = t_new.link;
    }
    if (t_new.metadata != nullptr && t_new.metadata != x_writer.groups[x_writer.depth].metadata)
    {
        x_out += "{\\field{\\*\\fldinst KXMETADATA \"";
        WriteName(x_out, t_new.metadata, true);
        x_out += "\"}{\\fldrslt ";
        Push(x_writer);
        x_writer.groups[x_writer.depth].metadata = t_new.metadata;
    }
    if (t_new.background != -1 && t_new.background != x_writer.groups[x_writer.depth].background)
    {
        x_out += "{";
        Push(x_writer);
    }
    WriteCharStateChanges(x_out, x_writer.groups[x_writer.depth], t_new);
    x_writer.groups[x_writer.depth] = t_new;
    if (data.length > 0)
        x_writer.paragraph_has_text = true;
    WriteChars(x_out, data.text->data() + data.start, size_t(data.length));
}

bool EmitCallback(void *context, TQExportEvent event, const TQExportEventData &data)
{
    Writer &x_writer = *static_cast<Writer *>(context);
    switch (event)
    {
    case kTQExportBeginParagraph:
        EmitParagraph(x_writer, data);
        break;
    case kTQExportNativeRun:
    case kTQExportUnicodeRun:
        EmitRun(x_writer, data);
        break;
    case kTQExportEndParagraph:
        CloseGroups(x_writer);
        if (!data.is_last_paragraph)
            x_writer.out += "\n";
        else if (!data.is_first_paragraph && !x_writer.paragraph_has_text)
            // Readers drop a paragraph that a document ends in before any
            // text: an empty last paragraph is ended explicitly to be kept.
            x_writer.out += "\\par ";
        break;
    default:
        break;
    }
    return true;
}

}  // namespace

bool TQParagraphsExportRtfText(TQField *, TQParagraph *first, int32_t start, int32_t end, std::string &r_rtf)
{
    Writer *t_writer = new (std::nothrow) Writer;
    if (t_writer == nullptr)
        return false;
    uint32_t t_flags = kTQExportParagraphs | kTQExportRuns | kTQExportParagraphStyles | kTQExportCharacterStyles |
                       kTQExportEffectiveStyles;
    bool t_ok = true;
    try
    {
        if (first != nullptr)
        {
            TQField::exportParagraphs(t_flags, first, start, end, CollectCallback, t_writer);
            CloseDescriptor(*t_writer);
            TQField::exportParagraphs(t_flags | kTQExportNumbering, first, start, end, EmitCallback, t_writer);
        }
        // An empty range still makes a whole document.
        if (!t_writer->header_written)
            t_writer->out += "{\\rtf1\\ansi ";
        t_writer->out += "\n}";
        r_rtf.swap(t_writer->out);
    }
    catch (const std::bad_alloc &)
    {
        t_ok = false;
    }
    delete t_writer;
    return t_ok;
}

bool TQFieldExportRTF(TQField *field, TQParagraph *paragraphs, int32_t start, int32_t end, TQStringRef &r_rtf)
{
    std::string t_rtf;
    if (!TQParagraphsExportRtfText(field, paragraphs, start, end, t_rtf))
        return false;
    return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_rtf.data()), uindex_t(t_rtf.size()),
                                         r_rtf);
}

bool TQFieldExportRtfText(TQField *field, uint32_t card_id, int32_t start, int32_t end, TQStringRef &r_rtf)
{
    return TQFieldExportRTF(field, field->getCardParagraphs(card_id), start, end, r_rtf);
}
