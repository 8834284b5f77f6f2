// The RTF reader: a token loop over outside bytes (every read bounded by the
// input's end) with a stack of group states, handing paragraphs and runs of
// equal style to a callback; and the callback that builds a field's ring.
// Fields other than links, anchors and metadata, objects and pictures are
// skipped: nothing named in the text is fetched or launched.
#include "engine/objects/field/field-rtf.h"

#include "engine/objects/field/field.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/field/text-block.h"
#include "engine/render/text-style.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/rtf-charset.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace
{

enum Word : int
{
    kWordUnknown,
    kWordPar, kWordLine, kWordNewline, kWordTab, kWordCell, kWordRow, kWordBin, kWordU, kWordUc, kWordPard,
    kWordPlain, kWordF, kWordFs, kWordB, kWordI, kWordUl, kWordStrike, kWordSuper, kWordUp, kWordSub, kWordDn,
    kWordUlNone, kWordNoSuperSub, kWordCf, kWordCb, kWordChCbPat, kWordHighlight, kWordAnsi, kWordMac, kWordPc,
    kWordPca, kWordAnsiCpg, kWordDeff, kWordFontTbl, kWordColorTbl, kWordListText, kWordFldInst, kWordStar,
    kWordHeader, kWordStyleSheet, kWordInfo, kWordObject, kWordPict, kWordPnText, kWordListTable,
    kWordListOverrideTable, kWordPn, kWordFi, kWordLi, kWordRi, kWordSb, kWordSa, kWordBrdrW, kWordBrdSp,
    kWordBrdrCf, kWordCbPat, kWordQl, kWordQc, kWordQr, kWordLs, kWordIlvl, kWordBullet, kWordLQuote,
    kWordRQuote, kWordLDblQuote, kWordRDblQuote, kWordField, kWordTx, kWordFCharset, kWordFName, kWordRed,
    kWordGreen, kWordBlue, kWordList, kWordListId, kWordListLevel, kWordLevelNfc, kWordLevelText,
    kWordListOverride, kWordPnLvl, kWordPnLvlBlt, kWordPnLvlBody, kWordPnDec, kWordPnLcLtr, kWordPnLcRm,
    kWordPnUcLtr, kWordPnUcRm, kWordPnTxtB, kWordPnTxtA, kWordCpg,
};

struct WordEntry
{
    const char *word;
    Word id;
};

const WordEntry kControlWords[] = {
    {"par", kWordPar}, {"line", kWordLine}, {"\n", kWordNewline}, {"tab", kWordTab}, {"cell", kWordCell},
    {"row", kWordRow}, {"bin", kWordBin}, {"u", kWordU}, {"uc", kWordUc}, {"pard", kWordPard},
    {"plain", kWordPlain}, {"f", kWordF}, {"fs", kWordFs}, {"b", kWordB}, {"i", kWordI}, {"ul", kWordUl},
    {"strike", kWordStrike}, {"super", kWordSuper}, {"up", kWordUp}, {"sub", kWordSub}, {"dn", kWordDn},
    {"ulnone", kWordUlNone}, {"nosupersub", kWordNoSuperSub}, {"cf", kWordCf}, {"cb", kWordCb},
    {"chcbpat", kWordChCbPat}, {"highlight", kWordHighlight}, {"ansi", kWordAnsi}, {"mac", kWordMac},
    {"pc", kWordPc}, {"pca", kWordPca}, {"ansicpg", kWordAnsiCpg}, {"deff", kWordDeff},
    {"fonttbl", kWordFontTbl}, {"colortbl", kWordColorTbl}, {"listtext", kWordListText},
    {"fldinst", kWordFldInst}, {"*", kWordStar}, {"header", kWordHeader}, {"stylesheet", kWordStyleSheet},
    {"info", kWordInfo}, {"object", kWordObject}, {"pict", kWordPict}, {"pntext", kWordPnText},
    {"listtable", kWordListTable}, {"listoverridetable", kWordListOverrideTable}, {"pn", kWordPn},
    {"fi", kWordFi}, {"li", kWordLi}, {"ri", kWordRi}, {"sb", kWordSb}, {"sa", kWordSa}, {"brdrw", kWordBrdrW},
    {"brdsp", kWordBrdSp}, {"brdrcf", kWordBrdrCf}, {"cbpat", kWordCbPat}, {"ql", kWordQl}, {"qc", kWordQc},
    {"qr", kWordQr}, {"ls", kWordLs}, {"ilvl", kWordIlvl}, {"bullet", kWordBullet}, {"lquote", kWordLQuote},
    {"rquote", kWordRQuote}, {"ldblquote", kWordLDblQuote}, {"rdblquote", kWordRDblQuote},
    {"field", kWordField}, {"tx", kWordTx}, {"fcharset", kWordFCharset}, {"fname", kWordFName},
    {"red", kWordRed}, {"green", kWordGreen}, {"blue", kWordBlue}, {"list", kWordList}, {"listid", kWordListId},
    {"listlevel", kWordListLevel}, {"levelnfc", kWordLevelNfc}, {"leveltext", kWordLevelText},
    {"listoverride", kWordListOverride}, {"pnlvl", kWordPnLvl}, {"pnlvlblt", kWordPnLvlBlt},
    {"pnlvlbody", kWordPnLvlBody}, {"pndec", kWordPnDec}, {"pnlcltr", kWordPnLcLtr}, {"pnlcrm", kWordPnLcRm},
    {"pnucltr", kWordPnUcLtr}, {"pnucrm", kWordPnUcRm}, {"pntxtb", kWordPnTxtB}, {"pntxta", kWordPnTxtA},
    {"cpg", kWordCpg},
};

enum Destination : uint8_t
{
    kDestSkip = 0,
    kDestBody = 1,
    kDestFontTable = 2,
    kDestColorTable = 3,
    kDestNumbering = 4,
    kDestNumberingText = 5,
    kDestListTable = 7,
    kDestLevelText = 8,
    kDestListOverrides = 9,
    kDestListText = 10,
    kDestFieldInstruction = 12,
};

enum CharFlags : uint8_t
{
    kItalic = 0x01,
    kBold = 0x02,
    kUnderline = 0x04,
    kSuperscript = 0x08,
    kSubscript = 0x10,
    kStrikeout = 0x20,
    kLink = 0x40,
};

constexpr uint32_t kNone = 0xFFFFFFFF;
// A code page nothing converts (the symbol character set).
constexpr uint32_t kNoCodePage = 0xFFFFFFFE;
constexpr uint32_t kMacRoman = 10000;
constexpr size_t kMaxWordLetters = 31;
constexpr size_t kMaxParameterChars = 19;
// Deeper nesting than any document needs is refused like a failed group.
constexpr size_t kMaxGroups = 4096;

struct Group
{
    Destination destination = kDestBody;
    uint32_t code_page = 0;
    int32_t unicode_skip = 1;
    int32_t font = -1;  // index into the font table
    uint8_t flags = 0;
    int32_t size = 0;
    uint32_t color = kNone;
    uint32_t background = kNone;
    int32_t list_level = 0;
    int32_t override_number = 0;
    uint8_t list_style = 0;
    uint8_t align = 0;
    int32_t border_width = 0, padding = 0, first = 0, left = 0, right = 0, before = 0, after = 0;
    uint32_t paragraph_background = kNone;
    uint32_t border_color = kNone;
    // Indices into the reader's strings; 0 is the empty string.
    uint32_t char_metadata = 0;
    uint32_t paragraph_metadata = 0;
    uint32_t link = 0;

    bool sameParagraph(const Group &other) const
    {
        return list_style == other.list_style && list_level == other.list_level &&
               override_number == other.override_number && align == other.align &&
               border_width == other.border_width && padding == other.padding && first == other.first &&
               left == other.left && right == other.right && before == other.before && after == other.after &&
               paragraph_background == other.paragraph_background && border_color == other.border_color &&
               paragraph_metadata == other.paragraph_metadata;
    }
};

struct Font
{
    int32_t number;
    std::string name;
    int32_t charset;
};

struct RunStyle
{
    uint32_t color = kNone;
    uint32_t background = kNone;
    int32_t font = -1;
    uint16_t size = 0;
    uint16_t style = 0;
    int16_t shift = 0;
    uint32_t link = 0;
    uint32_t metadata = 0;
};

enum TokenKind
{
    kTokenEnd,
    kTokenOpen,
    kTokenClose,
    kTokenChar,
    kTokenWord,
    kTokenError,
};

struct Token
{
    TokenKind kind = kTokenEnd;
    uint8_t byte = 0;
    Word word = kWordUnknown;
    bool has_parameter = false;
    int32_t parameter = 0;
    bool hex = false;
};

struct Reader
{
    const uint8_t *at = nullptr;
    const uint8_t *end = nullptr;
    TQRtfCallback callback = nullptr;
    void *context = nullptr;
    int32_t error = 0;

    std::string pending_bytes;
    uint32_t pending_code_page = 1252;
    std::u16string pending_text;
    std::vector<Group> groups;

    std::vector<Font> fonts;
    std::vector<uint32_t> colors;
    uint8_t red = 0, green = 0, blue = 0;
    bool component_given = false;
    bool font_open = false;
    Font font_being_read{0, std::string(), 0};
    int32_t last_charset = 0;
    bool skip_next_group = false;

    struct List
    {
        int32_t id = -1;
        uint8_t levels[9] = {};
    };
    std::vector<List> lists;
    bool list_table_read = false;
    std::vector<std::pair<int32_t, int32_t>> overrides;  // override number, list id
    int32_t level_counter = 0;
    uint8_t numbering_style = 0;
    int32_t numbering_level = 0;
    bool list_text_blank = false;
    std::u16string instruction;

    int64_t raw_remaining = 0;
    int32_t skip_tokens = 0;
    uint32_t document_code_page = 1252;
    int32_t default_font = 0;
    bool formatting_changed = false;
    bool paragraph_pending = true;
    bool cell_pending = false;
    RunStyle last;

    std::vector<std::u16string> strings{std::u16string()};
    std::vector<TQNameRef> names{nullptr};

    ~Reader()
    {
        for (TQNameRef t_name : names)
            if (t_name != nullptr)
                TQValueRelease(t_name);
    }
};

const Group kInitialGroup{};

const Group &Current(const Reader &reader)
{
    return reader.groups.empty() ? kInitialGroup : reader.groups.back();
}

uint32_t Intern(Reader &x_reader, const std::u16string &text)
{
    if (text.empty())
        return 0;
    x_reader.strings.push_back(text);
    x_reader.names.push_back(nullptr);
    return uint32_t(x_reader.strings.size() - 1);
}

TQNameRef NameOf(Reader &x_reader, uint32_t index)
{
    if (index == 0 || index >= x_reader.strings.size())
        return nullptr;
    if (x_reader.names[index] == nullptr)
    {
        const std::u16string &t_text = x_reader.strings[index];
        TQStringRef t_string = nullptr;
        TQNameRef t_name = nullptr;
        if (TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_text.data()), uindex_t(t_text.size()),
                                    t_string) &&
            TQNameCreateAndRelease(t_string, t_name))
            x_reader.names[index] = t_name;
        TQErrorReset();
    }
    return x_reader.names[index];
}

// ---- tokens ----

int HexDigit(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsLetter(uint8_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

Word LookUp(const char *word, size_t length)
{
    for (const WordEntry &t_entry : kControlWords)
        if (length != 0 && t_entry.word[0] == word[0] && strlen(t_entry.word) == length &&
            memcmp(t_entry.word, word, length) == 0)
            return t_entry.id;
    return kWordUnknown;
}

Token NextToken(Reader &x_reader)
{
    Token t_token;
    const uint8_t *&x_at = x_reader.at;
    const uint8_t *t_end = x_reader.end;
    while (x_at < t_end && (*x_at == '\r' || *x_at == '\n'))
        x_at++;
    if (x_at >= t_end)
    {
        x_reader.raw_remaining = 0;
        return t_token;
    }
    if (x_reader.raw_remaining > 0)
    {
        x_reader.raw_remaining--;
        t_token.kind = kTokenChar;
        t_token.byte = *x_at++;
        return t_token;
    }
    uint8_t c = *x_at++;
    if (c == '{' || c == '}')
    {
        t_token.kind = c == '{' ? kTokenOpen : kTokenClose;
        return t_token;
    }
    if (c != '\\')
    {
        t_token.kind = kTokenChar;
        t_token.byte = c;
        return t_token;
    }
    if (x_at >= t_end || *x_at == 0)
    {
        t_token.kind = kTokenError;
        x_reader.error = kTQRtfErrorBackslash;
        return t_token;
    }
    c = *x_at;
    if (c == '\'')
    {
        int t_high = x_at + 1 < t_end ? HexDigit(x_at[1]) : -1;
        int t_low = x_at + 2 < t_end ? HexDigit(x_at[2]) : -1;
        if (t_high < 0 || t_low < 0)
        {
            t_token.kind = kTokenError;
            x_reader.error = kTQRtfErrorHexEscape;
            return t_token;
        }
        x_at += 3;
        t_token.kind = kTokenChar;
        t_token.hex = true;
        t_token.byte = uint8_t(t_high << 4 | t_low);
        return t_token;
    }
    if (c == '{' || c == '}' || c == '\\')
    {
        x_at++;
        t_token.kind = kTokenChar;
        t_token.byte = c;
        return t_token;
    }
    t_token.kind = kTokenWord;
    if (!IsLetter(c))
    {
        x_at++;
        char t_symbol = char(c);
        t_token.word = LookUp(&t_symbol, 1);
        return t_token;
    }
    const uint8_t *t_word = x_at;
    while (x_at < t_end && IsLetter(*x_at))
    {
        if (size_t(x_at - t_word) >= kMaxWordLetters)
        {
            t_token.kind = kTokenError;
            x_reader.error = kTQRtfErrorLongWord;
            return t_token;
        }
        x_at++;
    }
    t_token.word = LookUp(reinterpret_cast<const char *>(t_word), size_t(x_at - t_word));
    const uint8_t *t_parameter = x_at;
    bool t_negative = false;
    if (x_at < t_end && *x_at == '-')
    {
        t_negative = true;
        x_at++;
    }
    uint32_t t_value = 0;
    bool t_digits = false;
    while (x_at < t_end && *x_at >= '0' && *x_at <= '9')
    {
        if (size_t(x_at - t_parameter) >= kMaxParameterChars)
        {
            t_token.kind = kTokenError;
            x_reader.error = kTQRtfErrorLongParameter;
            return t_token;
        }
        // Wraps in unsigned arithmetic, as the parameter is 32 bits.
        t_value = t_value * 10u + uint32_t(*x_at - '0');
        t_digits = true;
        x_at++;
    }
    if (t_negative || t_digits)
    {
        t_token.has_parameter = true;
        t_token.parameter = int32_t(t_negative ? 0u - t_value : t_value);
    }
    if (x_at < t_end && *x_at == ' ')
        x_at++;
    return t_token;
}

// ---- text ----

uint32_t GroupCodePage(const Reader &reader)
{
    uint32_t t_page = Current(reader).code_page;
    return t_page == 0 ? reader.document_code_page : t_page;
}

void ConvertPending(Reader &x_reader)
{
    std::string &x_bytes = x_reader.pending_bytes;
    if (x_bytes.empty())
        return;
    uint32_t t_page = x_reader.pending_code_page;
    bool t_ascii = std::all_of(x_bytes.begin(), x_bytes.end(), [](char c) { return uint8_t(c) < 0x80; });
    if (t_page != kNoCodePage && t_ascii)
        for (char c : x_bytes)
            x_reader.pending_text.push_back(char16_t(uint8_t(c)));
    else if (t_page == 1252)
        // The default set needs no platform conversion.
        for (char c : x_bytes)
        {
            uint8_t t_byte = uint8_t(c);
            x_reader.pending_text.push_back(t_byte >= 0x80 && t_byte < 0xA0 ? char16_t(kTQWindows1252High[t_byte - 0x80])
                                                                            : char16_t(t_byte));
        }
    else if (t_page != kNoCodePage)
    {
        std::vector<unichar_t> t_units(x_bytes.size() * 2 + 2);
        uindex_t t_needed = 0;
        uindex_t t_capacity = uindex_t(t_units.size() * sizeof(unichar_t));
        bool t_ok = TQTextConvertToUTF16(0x10000 + t_page, reinterpret_cast<const uint8_t *>(x_bytes.data()),
                                         uindex_t(x_bytes.size()), t_units.data(), t_capacity, t_needed);
        if (!t_ok && t_needed > t_capacity && t_needed <= x_bytes.size() * 8 + 16)
        {
            t_units.resize(t_needed / sizeof(unichar_t) + 1);
            t_capacity = uindex_t(t_units.size() * sizeof(unichar_t));
            t_ok = TQTextConvertToUTF16(0x10000 + t_page, reinterpret_cast<const uint8_t *>(x_bytes.data()),
                                        uindex_t(x_bytes.size()), t_units.data(), t_capacity, t_needed);
        }
        if (t_ok)
            x_reader.pending_text.append(reinterpret_cast<const char16_t *>(t_units.data()),
                                         std::min<size_t>(t_needed / sizeof(unichar_t), t_units.size()));
    }
    x_bytes.clear();
}

// One character of a code page as UTF-16 (for the tables' destinations).
char16_t ConvertOne(Reader &x_reader, uint8_t byte)
{
    std::string t_saved;
    t_saved.swap(x_reader.pending_bytes);
    std::u16string t_text;
    t_text.swap(x_reader.pending_text);
    uint32_t t_page = x_reader.pending_code_page;
    x_reader.pending_code_page = GroupCodePage(x_reader);
    x_reader.pending_bytes.push_back(char(byte));
    ConvertPending(x_reader);
    char16_t t_char = x_reader.pending_text.empty() ? 0 : x_reader.pending_text[0];
    x_reader.pending_text.swap(t_text);
    x_reader.pending_bytes.swap(t_saved);
    x_reader.pending_code_page = t_page;
    return t_char;
}

RunStyle StyleOf(const Group &group)
{
    RunStyle t_style;
    t_style.color = group.color;
    t_style.background = group.background;
    t_style.font = group.font;
    t_style.size = uint16_t(std::clamp<int64_t>(int64_t(group.size) * 96 / 144, 0, 65535));
    t_style.style = 0x55;
    if ((group.flags & kBold) != 0)
        t_style.style = 0x57;
    if ((group.flags & kItalic) != 0)
        t_style.style |= kTQTextStyleItalic;
    if ((group.flags & kUnderline) != 0)
        t_style.style |= kTQTextStyleUnderline;
    if ((group.flags & kStrikeout) != 0)
        t_style.style |= kTQTextStyleStrikeout;
    if ((group.flags & kLink) != 0)
        t_style.style |= kTQTextStyleLink;
    t_style.shift = (group.flags & kSuperscript) != 0 ? -4 : (group.flags & kSubscript) != 0 ? 4 : 0;
    t_style.link = group.link;
    t_style.metadata = group.char_metadata;
    return t_style;
}

bool SameStyle(const Reader &reader, const RunStyle &left, const RunStyle &right)
{
    auto t_font = [&](int32_t index) -> const std::string * {
        return index >= 0 && size_t(index) < reader.fonts.size() ? &reader.fonts[size_t(index)].name : nullptr;
    };
    const std::string *t_left = t_font(left.font), *t_right = t_font(right.font);
    bool t_same_font = (t_left == nullptr) == (t_right == nullptr) && (t_left == nullptr || *t_left == *t_right);
    return t_same_font && left.color == right.color && left.background == right.background &&
           left.size == right.size && left.style == right.style && left.shift == right.shift &&
           left.link == right.link && left.metadata == right.metadata;
}

uint8_t ListStyleOfLevel(const Reader &reader, const Group &group)
{
    for (const auto &t_override : reader.overrides)
    {
        if (t_override.first != group.override_number)
            continue;
        for (const Reader::List &t_list : reader.lists)
            if (t_list.id == t_override.second)
                return t_list.levels[std::clamp(group.list_level + 1, 1, 9) - 1];
        return 0;
    }
    return 0;
}

int16_t Pixels(int32_t twips)
{
    return int16_t(std::clamp<int32_t>(twips / 20, INT16_MIN, INT16_MAX));
}

void BeginParagraph(Reader &x_reader)
{
    const Group &t_group = Current(x_reader);
    TQRtfParagraphRecord t_record;
    if (!x_reader.groups.empty())
    {
        t_record.text_align = t_group.align;
        t_record.border_width = uint8_t(std::clamp<int32_t>(t_group.border_width / 20, 0, 255));
        t_record.padding = uint8_t(std::clamp<int32_t>(t_group.padding / 20, 0, 255));
        t_record.first_indent = Pixels(t_group.first);
        t_record.left_indent = Pixels(t_group.left);
        t_record.right_indent = Pixels(t_group.right);
        t_record.space_above = Pixels(t_group.before);
        t_record.space_below = Pixels(t_group.after);
        t_record.background_color = t_group.paragraph_background;
        t_record.border_color = t_group.border_color;
        if (t_group.paragraph_metadata != 0)
        {
            const std::u16string &t_text = x_reader.strings[t_group.paragraph_metadata];
            // Carried as UTF-8 to the callback.
            TQStringRef t_string = nullptr;
            char *t_utf8 = nullptr;
            uindex_t t_count = 0;
            if (TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_text.data()), uindex_t(t_text.size()),
                                        t_string) &&
                TQStringConvertToUTF8(t_string, t_utf8, t_count))
            {
                t_record.metadata.assign(t_utf8, t_count);
                TQMemoryDeallocate(t_utf8);
            }
            if (t_string != nullptr)
                TQValueRelease(t_string);
            TQErrorReset();
        }
        uint8_t t_style = 0;
        int32_t t_depth = 0;
        if (x_reader.lists.empty() || t_group.list_style == kTQListStyleSkip)
        {
            t_style = t_group.list_style;
            t_depth = t_group.list_level + 1;
        }
        else if (t_group.override_number != 0)
        {
            t_style = ListStyleOfLevel(x_reader, t_group);
            t_depth = t_style != 0 ? t_group.list_level + 1 : 0;
        }
        t_record.list_style = t_style;
        t_record.list_depth = t_style != 0 ? uint8_t(std::clamp(t_depth, 1, 16)) : 0;
    }
    x_reader.callback(x_reader.context, &t_record, nullptr);
}

void FlushRun(Reader &x_reader, bool forced)
{
    bool t_differs = false;
    RunStyle t_style;
    if (x_reader.formatting_changed)
    {
        t_style = StyleOf(Current(x_reader));
        t_differs = !SameStyle(x_reader, t_style, x_reader.last);
    }
    else if (!forced)
        return;
    ConvertPending(x_reader);
    if (!x_reader.pending_text.empty() && (t_differs || forced))
    {
        if (x_reader.paragraph_pending)
        {
            x_reader.paragraph_pending = false;
            BeginParagraph(x_reader);
        }
        const RunStyle &t_last = x_reader.last;
        TQRtfRunRecord t_run;
        t_run.text_color = t_last.color;
        t_run.background_color = t_last.background;
        std::string t_font_name;
        if (t_last.font >= 0 && size_t(t_last.font) < x_reader.fonts.size())
        {
            t_font_name = x_reader.fonts[size_t(t_last.font)].name;
            t_run.font_name = t_font_name.c_str();
        }
        t_run.text_size = t_last.size;
        t_run.text_style = t_last.style;
        t_run.text_shift = t_last.shift;
        t_run.link_text = NameOf(x_reader, t_last.link);
        t_run.metadata = NameOf(x_reader, t_last.metadata);
        t_run.chars = x_reader.pending_text.data();
        t_run.length = x_reader.pending_text.size();
        x_reader.callback(x_reader.context, nullptr, &t_run);
        x_reader.pending_text.clear();
    }
    if (t_differs)
    {
        x_reader.last = t_style;
        x_reader.formatting_changed = false;
    }
}

// The preparation every character of the body shares.
void BeforeText(Reader &x_reader)
{
    if (x_reader.cell_pending)
    {
        x_reader.cell_pending = false;
        ConvertPending(x_reader);
        x_reader.pending_text.push_back(u'\t');
    }
    if (x_reader.formatting_changed)
        FlushRun(x_reader, false);
}

void AppendByte(Reader &x_reader, uint8_t byte)
{
    BeforeText(x_reader);
    uint32_t t_page = GroupCodePage(x_reader);
    if (t_page != x_reader.pending_code_page)
    {
        ConvertPending(x_reader);
        x_reader.pending_code_page = t_page;
    }
    x_reader.pending_bytes.push_back(char(byte));
}

void AppendUnit(Reader &x_reader, char16_t unit)
{
    BeforeText(x_reader);
    ConvertPending(x_reader);
    x_reader.pending_text.push_back(unit);
}

void EndParagraph(Reader &x_reader)
{
    FlushRun(x_reader, true);
    if (x_reader.paragraph_pending)
        BeginParagraph(x_reader);
    x_reader.paragraph_pending = true;
}

// ---- charsets ----

uint32_t CodePageOfCharset(const Reader &reader, int32_t charset)
{
    struct Row
    {
        int32_t charset;
        uint32_t code_page;
    };
    static const Row kRows[] = {{0, 1252},    {77, kMacRoman}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},
                                {136, 950},   {161, 1253},     {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
                                {186, 1257},  {204, 1251},     {222, 874},  {238, 1250}, {254, 437}};
    for (const Row &t_row : kRows)
        if (t_row.charset == charset)
            return t_row.code_page;
    if (charset == 1)
        return reader.document_code_page;
    if (charset == 2)
        return kNoCodePage;
    return 0;
}

// ---- destinations ----

Group *Mutable(Reader &x_reader)
{
    return x_reader.groups.empty() ? nullptr : &x_reader.groups.back();
}

uint32_t ColorAt(const Reader &reader, int32_t index)
{
    return index >= 0 && size_t(index) < reader.colors.size() ? reader.colors[size_t(index)] : kNone;
}

void SetFlag(Group &x_group, uint8_t flag, const Token &token)
{
    if (token.has_parameter && token.parameter == 0)
        x_group.flags &= uint8_t(~flag);
    else
        x_group.flags |= flag;
}

void StartSkip(Reader &x_reader, Destination destination)
{
    if (Group *t_group = Mutable(x_reader))
        t_group->destination = destination;
}

void BodyToken(Reader &x_reader, const Token &token)
{
    if (token.kind == kTokenChar)
    {
        AppendByte(x_reader, token.byte);
        return;
    }
    Group *t_group = Mutable(x_reader);
    int32_t t_value = token.parameter;
    bool t_has = token.has_parameter;
    bool t_formatting = false;
    switch (token.word)
    {
    case kWordPar:
    case kWordLine:
    case kWordNewline:
        EndParagraph(x_reader);
        break;
    case kWordRow:
        EndParagraph(x_reader);
        x_reader.cell_pending = false;
        break;
    case kWordTab:
        AppendUnit(x_reader, u'\t');
        break;
    case kWordCell:
        if (x_reader.cell_pending)
        {
            ConvertPending(x_reader);
            x_reader.pending_text.push_back(u'\t');
        }
        if (x_reader.formatting_changed)
            FlushRun(x_reader, false);
        x_reader.cell_pending = true;
        break;
    case kWordU:
        if (!t_has)
            break;
        x_reader.skip_tokens = t_group != nullptr ? t_group->unicode_skip : 1;
        if (uint16_t(t_value) == 0x2028 || uint16_t(t_value) == 0x2029)
            EndParagraph(x_reader);
        else
            AppendUnit(x_reader, char16_t(uint16_t(t_value)));
        break;
    case kWordUc:
        if (t_has && t_group != nullptr)
            t_group->unicode_skip = std::max(t_value, 0);
        break;
    case kWordBullet:
        AppendUnit(x_reader, u'\u2022');
        break;
    case kWordLQuote:
        AppendUnit(x_reader, u'\u2018');
        break;
    case kWordRQuote:
        AppendUnit(x_reader, u'\u2019');
        break;
    case kWordLDblQuote:
        AppendUnit(x_reader, u'\u201C');
        break;
    case kWordRDblQuote:
        AppendUnit(x_reader, u'\u201D');
        break;
    case kWordAnsi:
        x_reader.document_code_page = 1252;
        break;
    case kWordMac:
        x_reader.document_code_page = kMacRoman;
        break;
    case kWordPc:
        x_reader.document_code_page = 437;
        break;
    case kWordPca:
        x_reader.document_code_page = 850;
        break;
    case kWordAnsiCpg:
        if (t_has)
            x_reader.document_code_page = uint32_t(t_value) < 0xFFFF ? uint32_t(t_value) : kNoCodePage;
        break;
    case kWordDeff:
        if (t_has)
            x_reader.default_font = t_value;
        break;
    case kWordFontTbl:
        StartSkip(x_reader, kDestFontTable);
        break;
    case kWordColorTbl:
        StartSkip(x_reader, kDestColorTable);
        break;
    case kWordListText:
        StartSkip(x_reader, kDestListText);
        x_reader.list_text_blank = true;
        break;
    case kWordFldInst:
        StartSkip(x_reader, kDestFieldInstruction);
        break;
    case kWordStar:
    case kWordHeader:
    case kWordStyleSheet:
    case kWordInfo:
    case kWordObject:
    case kWordPict:
    case kWordPnText:
        StartSkip(x_reader, kDestSkip);
        break;
    case kWordListTable:
        StartSkip(x_reader, kDestListTable);
        x_reader.list_table_read = true;
        break;
    case kWordListOverrideTable:
        StartSkip(x_reader, kDestListOverrides);
        break;
    default:
        break;
    }
    if (t_group == nullptr)
        return;
    Group &x_group = *t_group;
    switch (token.word)
    {
    case kWordPard:
        x_group.list_style = 0;
        x_group.list_level = 0;
        x_group.override_number = 0;
        x_group.align = 0;
        x_group.border_width = x_group.padding = x_group.first = x_group.left = x_group.right = 0;
        x_group.before = x_group.after = 0;
        x_group.paragraph_background = x_group.border_color = kNone;
        break;
    case kWordPlain:
        x_group.font = -1;
        x_group.flags = 0;
        x_group.size = 0;
        t_formatting = true;
        break;
    case kWordF:
        if (!t_has)
            break;
        x_group.font = -1;
        x_group.code_page = 1252;
        for (size_t i = 0; i < x_reader.fonts.size(); i++)
            if (x_reader.fonts[i].number == t_value)
            {
                x_group.font = int32_t(i);
                x_group.code_page = CodePageOfCharset(x_reader, x_reader.fonts[i].charset);
                break;
            }
        t_formatting = true;
        break;
    case kWordFs:
        if (t_has)
            x_group.size = t_value;
        t_formatting = t_has;
        break;
    case kWordB:
        SetFlag(x_group, kBold, token);
        t_formatting = true;
        break;
    case kWordI:
        SetFlag(x_group, kItalic, token);
        t_formatting = true;
        break;
    case kWordUl:
        SetFlag(x_group, kUnderline, token);
        t_formatting = true;
        break;
    case kWordStrike:
        SetFlag(x_group, kStrikeout, token);
        t_formatting = true;
        break;
    case kWordSuper:
    case kWordUp:
        SetFlag(x_group, kSuperscript, token);
        t_formatting = true;
        break;
    case kWordSub:
    case kWordDn:
        SetFlag(x_group, kSubscript, token);
        t_formatting = true;
        break;
    case kWordUlNone:
        x_group.flags &= uint8_t(~kUnderline);
        t_formatting = true;
        break;
    case kWordNoSuperSub:
        x_group.flags &= uint8_t(~(kSuperscript | kSubscript));
        t_formatting = true;
        break;
    case kWordCf:
        if (t_has)
            x_group.color = ColorAt(x_reader, t_value);
        t_formatting = t_has;
        break;
    case kWordCb:
    case kWordChCbPat:
    case kWordHighlight:
        if (t_has)
            x_group.background = ColorAt(x_reader, t_value);
        t_formatting = t_has;
        break;
    case kWordFi:
        if (t_has)
            x_group.first = t_value;
        break;
    case kWordLi:
        if (t_has)
            x_group.left = t_value;
        break;
    case kWordRi:
        if (t_has)
            x_group.right = t_value;
        break;
    case kWordSb:
        if (t_has)
            x_group.before = t_value;
        break;
    case kWordSa:
        if (t_has)
            x_group.after = t_value;
        break;
    case kWordBrdrW:
        if (t_has)
            x_group.border_width = t_value;
        break;
    case kWordBrdSp:
        if (t_has)
            x_group.padding = t_value;
        break;
    case kWordBrdrCf:
        if (t_has)
            x_group.border_color = ColorAt(x_reader, t_value);
        break;
    case kWordCbPat:
        if (t_has)
            x_group.paragraph_background = ColorAt(x_reader, t_value);
        break;
    case kWordQl:
        x_group.align = 0;
        break;
    case kWordQc:
        x_group.align = 1;
        break;
    case kWordQr:
        x_group.align = 2;
        break;
    case kWordLs:
        if (t_has)
            x_group.override_number = t_value;
        break;
    case kWordIlvl:
        if (t_has && t_value >= 0 && t_value <= 8)
            x_group.list_level = t_value;
        break;
    default:
        break;
    }
    if (t_formatting)
        x_reader.formatting_changed = true;
}

void SkipToken(Reader &x_reader, const Token &token)
{
    if (token.kind != kTokenWord)
        return;
    switch (token.word)
    {
    case kWordPn:
        if (!x_reader.list_table_read)
        {
            x_reader.numbering_style = 0;
            x_reader.numbering_level = 0;
            StartSkip(x_reader, kDestNumbering);
        }
        break;
    case kWordListTable:
        x_reader.list_table_read = true;
        StartSkip(x_reader, kDestListTable);
        break;
    case kWordListOverrideTable:
        StartSkip(x_reader, kDestListOverrides);
        break;
    case kWordFldInst:
        StartSkip(x_reader, kDestFieldInstruction);
        break;
    default:
        break;
    }
}

bool OpensSkippedGroup(Word word)
{
    return word == kWordStar || word == kWordHeader || word == kWordStyleSheet || word == kWordInfo ||
           word == kWordObject || word == kWordPict || word == kWordPnText;
}

void FontTableToken(Reader &x_reader, const Token &token)
{
    if (token.kind == kTokenChar)
    {
        x_reader.skip_next_group = false;
        if (!x_reader.font_open)
            return;
        if (token.byte == ';')
        {
            x_reader.fonts.push_back(x_reader.font_being_read);
            x_reader.last_charset = x_reader.font_being_read.charset;
            x_reader.font_open = false;
            return;
        }
        x_reader.font_being_read.name.push_back(char(token.byte));
        return;
    }
    if (token.word == kWordF || token.word == kWordFCharset || token.word == kWordFName)
    {
        x_reader.skip_next_group = false;
        if (token.word == kWordF && token.has_parameter)
        {
            x_reader.font_open = true;
            x_reader.font_being_read = Font{token.parameter, std::string(), x_reader.last_charset};
        }
        else if (token.word == kWordFCharset && token.has_parameter && x_reader.font_open)
            x_reader.font_being_read.charset = token.parameter;
        return;
    }
    if (OpensSkippedGroup(token.word))
    {
        x_reader.skip_next_group = true;
        return;
    }
    if (x_reader.skip_next_group)
    {
        x_reader.skip_next_group = false;
        StartSkip(x_reader, kDestSkip);
    }
}

void ColorTableToken(Reader &x_reader, const Token &token)
{
    if (token.kind == kTokenChar)
    {
        if (token.byte != ';')
            return;
        x_reader.colors.push_back(x_reader.component_given ? uint32_t(x_reader.red) | uint32_t(x_reader.green) << 8 |
                                                                 uint32_t(x_reader.blue) << 16
                                                           : kNone);
        x_reader.component_given = false;
        return;
    }
    uint8_t t_value = uint8_t(token.parameter);
    switch (token.word)
    {
    case kWordRed:
        x_reader.red = t_value;
        x_reader.component_given = true;
        break;
    case kWordGreen:
        x_reader.green = t_value;
        x_reader.component_given = true;
        break;
    case kWordBlue:
        x_reader.blue = t_value;
        x_reader.component_given = true;
        break;
    case kWordStar:
        StartSkip(x_reader, kDestSkip);
        break;
    default:
        break;
    }
}

uint8_t BulletStyle(char16_t unit)
{
    return unit == 0x25AA ? kTQListStyleSquare : unit == 0x25E6 ? kTQListStyleCircle : kTQListStyleDisc;
}

void NumberingToken(Reader &x_reader, const Token &token)
{
    if (token.kind != kTokenWord)
        return;
    switch (token.word)
    {
    case kWordPnLvl:
        if (token.has_parameter)
            x_reader.numbering_level = std::clamp(token.parameter, 1, 9);
        break;
    case kWordPnLvlBlt:
        x_reader.numbering_style = kTQListStyleDisc;
        x_reader.numbering_level = 1;
        break;
    case kWordPnLvlBody:
        x_reader.numbering_style = kTQListStyleDecimal;
        x_reader.numbering_level = 1;
        break;
    case kWordPnDec:
        x_reader.numbering_style = kTQListStyleDecimal;
        break;
    case kWordPnLcLtr:
        x_reader.numbering_style = kTQListStyleLowerLatin;
        break;
    case kWordPnUcLtr:
        x_reader.numbering_style = kTQListStyleUpperLatin;
        break;
    case kWordPnLcRm:
        x_reader.numbering_style = kTQListStyleLowerRoman;
        break;
    case kWordPnUcRm:
        x_reader.numbering_style = kTQListStyleUpperRoman;
        break;
    case kWordPnTxtB:
        StartSkip(x_reader, kDestNumberingText);
        break;
    case kWordPnTxtA:
    case kWordStar:
        StartSkip(x_reader, kDestSkip);
        break;
    default:
        break;
    }
}

// A character or \u of the label destinations: the unit, 0 for none.
char16_t LabelUnit(Reader &x_reader, const Token &token)
{
    if (token.kind == kTokenChar)
        return ConvertOne(x_reader, token.byte);
    if (token.word == kWordU && token.has_parameter)
    {
        const Group &t_group = Current(x_reader);
        x_reader.skip_tokens = t_group.unicode_skip;
        return char16_t(uint16_t(token.parameter));
    }
    if (token.word == kWordStar)
        StartSkip(x_reader, kDestSkip);
    return 0;
}

void NumberingTextToken(Reader &x_reader, const Token &token)
{
    char16_t t_unit = LabelUnit(x_reader, token);
    if (t_unit != 0)
        x_reader.numbering_style = BulletStyle(t_unit);
}

uint8_t *LevelOfLastList(Reader &x_reader, int32_t limit)
{
    if (x_reader.lists.empty() || x_reader.level_counter > limit)
        return nullptr;
    int32_t t_level = std::clamp(x_reader.level_counter, 1, 9);
    return &x_reader.lists.back().levels[t_level - 1];
}

void ListTableToken(Reader &x_reader, const Token &token)
{
    if (token.kind != kTokenWord)
        return;
    switch (token.word)
    {
    case kWordList:
        x_reader.lists.push_back(Reader::List());
        x_reader.level_counter = 0;
        break;
    case kWordListId:
        if (token.has_parameter && !x_reader.lists.empty())
            x_reader.lists.back().id = token.parameter;
        break;
    case kWordListLevel:
        if (x_reader.level_counter < INT32_MAX)
            x_reader.level_counter++;
        break;
    case kWordLevelNfc:
        if (token.has_parameter)
            if (uint8_t *t_level = LevelOfLastList(x_reader, 8))
                if (*t_level == 0)
                {
                    int32_t t_format = token.parameter;
                    *t_level = t_format == 0 || t_format == 22 ? kTQListStyleDecimal
                               : t_format == 1                 ? kTQListStyleUpperRoman
                               : t_format == 2                 ? kTQListStyleLowerRoman
                               : t_format == 3                 ? kTQListStyleUpperLatin
                               : t_format == 4                 ? kTQListStyleLowerLatin
                                                               : 0;
                }
        break;
    case kWordLevelText:
        StartSkip(x_reader, kDestLevelText);
        break;
    default:
        break;
    }
}

void LevelTextToken(Reader &x_reader, const Token &token)
{
    if (token.kind == kTokenChar && (token.byte < 32 || token.byte == ';'))
        return;
    char16_t t_unit = LabelUnit(x_reader, token);
    if (t_unit == 0)
        return;
    if (uint8_t *t_level = LevelOfLastList(x_reader, 9))
        if (*t_level == 0)
            *t_level = BulletStyle(t_unit);
}

void ListOverridesToken(Reader &x_reader, const Token &token)
{
    if (token.kind != kTokenWord)
        return;
    if (token.word == kWordListOverride)
        x_reader.overrides.push_back({-1, -1});
    else if (token.word == kWordLs && token.has_parameter && !x_reader.overrides.empty())
        x_reader.overrides.back().first = token.parameter;
    else if (token.word == kWordListId && token.has_parameter && !x_reader.overrides.empty())
        x_reader.overrides.back().second = token.parameter;
}

void ListTextToken(Reader &x_reader, const Token &token)
{
    char16_t t_unit = LabelUnit(x_reader, token);
    if (t_unit != 0 && t_unit != u' ')
        x_reader.list_text_blank = false;
}

void InstructionToken(Reader &x_reader, const Token &token)
{
    if (token.kind == kTokenChar)
        x_reader.instruction.push_back(char16_t(token.byte));
    else if (token.word == kWordU && token.has_parameter)
    {
        x_reader.skip_tokens = Current(x_reader).unicode_skip;
        x_reader.instruction.push_back(char16_t(uint16_t(token.parameter)));
    }
    else if (token.word == kWordStar)
        StartSkip(x_reader, kDestSkip);
}

// HYPERLINK, KXANCHOR, KXMETADATA, KXLINEMETADATA with a quoted argument, in
// which a backslash makes the next character literal.
void ApplyFieldInstruction(Reader &x_reader)
{
    std::u16string t_text;
    t_text.swap(x_reader.instruction);
    Group *t_group = Mutable(x_reader);
    if (t_group == nullptr)
        return;
    size_t i = t_text.find_first_not_of(u' ');
    if (i == std::u16string::npos)
        return;
    size_t t_word_end = t_text.find(u' ', i);
    if (t_word_end == std::u16string::npos)
        return;
    std::u16string t_word = t_text.substr(i, t_word_end - i);
    for (char16_t &x_char : t_word)
        if (x_char >= 'a' && x_char <= 'z')
            x_char = char16_t(x_char - 'a' + 'A');
    size_t k = t_text.find_first_not_of(u' ', t_word_end);
    if (k == std::u16string::npos || t_text[k] != u'"')
        return;
    std::u16string t_argument;
    bool t_closed = false;
    for (k++; k < t_text.size(); k++)
    {
        char16_t t_char = t_text[k];
        if (t_char == u'\\' && k + 1 < t_text.size())
        {
            t_argument.push_back(t_text[++k]);
            continue;
        }
        if (t_char == u'"')
        {
            t_closed = true;
            break;
        }
        t_argument.push_back(t_char);
    }
    if (!t_closed)
        return;
    if (t_word == u"HYPERLINK")
    {
        t_group->link = Intern(x_reader, t_argument);
        t_group->flags |= kLink;
    }
    else if (t_word == u"KXANCHOR")
        t_group->link = Intern(x_reader, t_argument);
    else if (t_word == u"KXMETADATA")
        t_group->char_metadata = Intern(x_reader, t_argument);
    else if (t_word == u"KXLINEMETADATA")
        t_group->paragraph_metadata = Intern(x_reader, t_argument);
}

void Dispatch(Reader &x_reader, const Token &token)
{
    switch (Current(x_reader).destination)
    {
    case kDestSkip:
        SkipToken(x_reader, token);
        break;
    case kDestBody:
        BodyToken(x_reader, token);
        break;
    case kDestFontTable:
        FontTableToken(x_reader, token);
        break;
    case kDestColorTable:
        ColorTableToken(x_reader, token);
        break;
    case kDestNumbering:
        NumberingToken(x_reader, token);
        break;
    case kDestNumberingText:
        NumberingTextToken(x_reader, token);
        break;
    case kDestListTable:
        ListTableToken(x_reader, token);
        break;
    case kDestLevelText:
        LevelTextToken(x_reader, token);
        break;
    case kDestListOverrides:
        ListOverridesToken(x_reader, token);
        break;
    case kDestListText:
        ListTextToken(x_reader, token);
        break;
    case kDestFieldInstruction:
        InstructionToken(x_reader, token);
        break;
    }
}

bool CloseGroup(Reader &x_reader)
{
    if (x_reader.groups.empty())
    {
        x_reader.error = kTQRtfErrorUnmatchedClose;
        return false;
    }
    const Group &t_closing = x_reader.groups.back();
    const Group &t_outer = x_reader.groups.size() > 1 ? x_reader.groups[x_reader.groups.size() - 2] : kInitialGroup;
    if (!t_closing.sameParagraph(t_outer))
        FlushRun(x_reader, true);
    Destination t_destination = t_closing.destination;
    x_reader.groups.pop_back();
    Group *t_now = Mutable(x_reader);
    if (t_now != nullptr)
    {
        if (t_destination == kDestNumbering)
        {
            t_now->list_style = x_reader.numbering_style;
            t_now->list_level = std::max(x_reader.numbering_level - 1, 0);
        }
        else if (t_destination == kDestListText && x_reader.list_text_blank)
            t_now->list_style = kTQListStyleSkip;
        else if (t_destination == kDestFieldInstruction && t_now->destination != kDestFieldInstruction)
            ApplyFieldInstruction(x_reader);
    }
    if (t_destination == kDestFieldInstruction && (t_now == nullptr || t_now->destination != kDestFieldInstruction))
        x_reader.instruction.clear();
    x_reader.formatting_changed = true;
    return true;
}

void Run(Reader &x_reader)
{
    for (;;)
    {
        Token t_token = NextToken(x_reader);
        if (t_token.kind == kTokenError)
            return;
        if (x_reader.skip_tokens > 0)
        {
            if (t_token.kind == kTokenChar || t_token.kind == kTokenWord)
            {
                x_reader.skip_tokens--;
                if (t_token.kind == kTokenWord && t_token.word == kWordBin && t_token.has_parameter &&
                    t_token.parameter > 0)
                    x_reader.at += std::min<int64_t>(t_token.parameter, x_reader.end - x_reader.at);
                continue;
            }
            x_reader.skip_tokens = 0;
        }
        switch (t_token.kind)
        {
        case kTokenEnd:
            return;
        case kTokenOpen:
            if (x_reader.groups.size() >= kMaxGroups)
            {
                x_reader.error = kTQRtfErrorGroup;
                return;
            }
            x_reader.groups.push_back(Current(x_reader));
            break;
        case kTokenClose:
            if (!CloseGroup(x_reader))
                return;
            break;
        default:
            if (t_token.kind == kTokenWord && t_token.word == kWordBin)
            {
                if (t_token.has_parameter && t_token.parameter > 0)
                    x_reader.raw_remaining = t_token.parameter;
                break;
            }
            Dispatch(x_reader, t_token);
            break;
        }
    }
}

}  // namespace

const char *TQRtfErrorText(int32_t error)
{
    switch (error)
    {
    case kTQRtfErrorNone:
        return "no error";
    case kTQRtfErrorMemory:
        return "out of memory";
    case kTQRtfErrorUnmatchedClose:
        return "a closing brace without its group";
    case kTQRtfErrorGroup:
        return "groups nested too deep";
    case kTQRtfErrorHexEscape:
        return "a bad hexadecimal escape";
    case kTQRtfErrorBackslash:
        return "a backslash at the end of the text";
    case kTQRtfErrorLongWord:
        return "a control word longer than 31 letters";
    case kTQRtfErrorLongParameter:
        return "a parameter longer than 19 characters";
    default:
        return "unreadable text";
    }
}

bool TQRtfRead(const uint8_t *bytes, size_t length, TQRtfCallback callback, void *context, int32_t &r_error)
{
    Reader *t_reader = new (std::nothrow) Reader;
    if (t_reader == nullptr)
    {
        r_error = kTQRtfErrorMemory;
        return false;
    }
    t_reader->at = bytes;
    t_reader->end = bytes + length;
    t_reader->callback = callback;
    t_reader->context = context;
    try
    {
        Run(*t_reader);
        if (t_reader->error == 0)
            FlushRun(*t_reader, true);
    }
    catch (const std::bad_alloc &)
    {
        t_reader->error = kTQRtfErrorMemory;
    }
    r_error = t_reader->error;
    delete t_reader;
    return r_error == 0;
}

// ---- building a field's ring ----

namespace
{

struct RingBuilder
{
    TQField *field;
    TQParagraph *ring;
};

bool RtfParagraphCallback(void *context, const TQRtfParagraphRecord *paragraph, const TQRtfRunRecord *run)
{
    RingBuilder &x_builder = *static_cast<RingBuilder *>(context);
    if (paragraph != nullptr)
    {
        x_builder.ring->prevParagraph()->mergeBlocks();
        TQExportParagraphStyle t_style;
        if (paragraph->text_align != 0)
        {
            t_style.present |= kTQExportParagraphTextAlign;
            t_style.text_align = paragraph->text_align & 3;
        }
        if (paragraph->list_style != 0)
        {
            t_style.present |= kTQExportParagraphListStyle;
            t_style.list_style = paragraph->list_style;
            t_style.list_depth = uint8_t(std::clamp<int>(paragraph->list_depth, 1, 16) - 1);
        }
        auto t_number = [&](auto value, uint32_t bit, auto &r_field) {
            if (value == 0)
                return;
            t_style.present |= bit;
            r_field = value;
        };
        t_number(paragraph->border_width, kTQExportParagraphBorderWidth, t_style.border_width);
        t_number(paragraph->padding, kTQExportParagraphPadding, t_style.padding);
        t_number(paragraph->first_indent, kTQExportParagraphFirstIndent, t_style.first_indent);
        t_number(paragraph->left_indent, kTQExportParagraphLeftIndent, t_style.left_indent);
        t_number(paragraph->right_indent, kTQExportParagraphRightIndent, t_style.right_indent);
        t_number(paragraph->space_above, kTQExportParagraphSpaceAbove, t_style.space_above);
        t_number(paragraph->space_below, kTQExportParagraphSpaceBelow, t_style.space_below);
        if (paragraph->background_color != 0xFFFFFFFF)
        {
            t_style.present |= kTQExportParagraphBackgroundColor;
            t_style.background_color = paragraph->background_color;
        }
        if (paragraph->border_color != 0xFFFFFFFF)
        {
            t_style.present |= kTQExportParagraphBorderColor;
            t_style.border_color = paragraph->border_color;
        }
        TQNameRef t_metadata = nullptr;
        if (!paragraph->metadata.empty())
        {
            TQStringRef t_string = nullptr;
            if (TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(paragraph->metadata.data()),
                                        uindex_t(paragraph->metadata.size()), kTQStringEncodingUTF8, false,
                                        t_string) &&
                TQNameCreateAndRelease(t_string, t_metadata))
            {
                t_style.present |= kTQExportParagraphMetadata;
                t_style.metadata = t_metadata;
            }
            TQErrorReset();
        }
        TQFieldHtmlAppendParagraph(x_builder.field, x_builder.ring, &t_style);
        if (t_metadata != nullptr)
            TQValueRelease(t_metadata);
        return true;
    }
    if (run == nullptr || run->length == 0)
        return true;
    TQExportCharacterStyle t_style;
    if (run->text_color != 0xFFFFFFFF)
    {
        t_style.present |= kTQExportCharacterTextColor;
        t_style.text_color = run->text_color;
    }
    if (run->background_color != 0xFFFFFFFF)
    {
        t_style.present |= kTQExportCharacterBackgroundColor;
        t_style.background_color = run->background_color;
    }
    if (run->text_shift != 0)
    {
        t_style.present |= kTQExportCharacterTextShift;
        t_style.text_shift = run->text_shift;
    }
    if (run->text_size != 0)
    {
        t_style.present |= kTQExportCharacterTextSize;
        t_style.text_size = run->text_size;
    }
    if (run->text_style != 0)
    {
        t_style.present |= kTQExportCharacterTextStyle;
        t_style.text_style = run->text_style;
    }
    if (run->link_text != nullptr)
    {
        t_style.present |= kTQExportCharacterLinkText;
        t_style.link_text = run->link_text;
    }
    if (run->metadata != nullptr)
    {
        t_style.present |= kTQExportCharacterMetadata;
        t_style.metadata = run->metadata;
    }
    TQNameRef t_font = nullptr;
    if (run->font_name != nullptr && run->font_name[0] != 0)
    {
        // Font names are bytes of the font table, read as native characters.
        if (TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(run->font_name),
                                        uindex_t(strlen(run->font_name)), t_font))
        {
            t_style.present |= kTQExportCharacterTextFont;
            t_style.text_font = t_font;
        }
        TQErrorReset();
    }
    TQFieldHtmlAppendRun(*x_builder.ring->prevParagraph(), std::u16string(run->chars, run->length), t_style);
    if (t_font != nullptr)
        TQValueRelease(t_font);
    return true;
}

}  // namespace

TQParagraph *TQFieldBuildParagraphsFromRtfBytes(TQField *field, const uint8_t *bytes, size_t length,
                                                int32_t &r_error)
{
    RingBuilder t_builder{field, nullptr};
    if (TQFieldHtmlAppendParagraph(field, t_builder.ring, nullptr) == nullptr)
    {
        r_error = kTQRtfErrorMemory;
        return nullptr;
    }
    (void)TQRtfRead(bytes, length, RtfParagraphCallback, &t_builder, r_error);
    TQParagraph *t_first = t_builder.ring;
    if (t_first->nextParagraph() != t_first)
    {
        t_builder.ring = t_first->nextParagraph();
        t_first->removeFromList(t_builder.ring);
        delete t_first;
    }
    t_builder.ring->prevParagraph()->mergeBlocks();
    return t_builder.ring;
}

TQParagraph *TQFieldBuildParagraphsFromRtf(TQField *field, TQStringRef rtf, int32_t &r_error)
{
    uindex_t t_length = rtf != nullptr ? TQStringGetLength(rtf) : 0;
    std::vector<char_t> t_native(t_length + 1);
    uindex_t t_got = t_length != 0 ? TQStringGetNativeChars(rtf, TQRangeMake(0, t_length), t_native.data()) : 0;
    return TQFieldBuildParagraphsFromRtfBytes(field, reinterpret_cast<const uint8_t *>(t_native.data()), t_got,
                                              r_error);
}

TQParagraph *TQFieldImportRTF(TQField *field, TQStringRef rtf)
{
    int32_t t_error = 0;
    TQParagraph *t_ring = TQFieldBuildParagraphsFromRtf(field, rtf, t_error);
    bool t_nothing = t_ring != nullptr && t_ring->nextParagraph() == t_ring && t_ring->getText().empty();
    if (t_error != 0 && t_nothing)
    {
        TQParagraph *t_only = t_ring;
        t_only->removeFromList(t_ring);
        delete t_only;
        return nullptr;
    }
    return t_ring;
}
