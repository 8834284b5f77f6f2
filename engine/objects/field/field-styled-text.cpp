// Styled-text arrays: the flat style records the walker reports, the writer
// that turns a walk into nested arrays of paragraphs and runs, and the
// tolerant reader that builds a ring from such arrays, whatever their shape.
#include "engine/objects/field/field-text.h"

#include "engine/objects/field/field.h"
#include "engine/objects/field/text-block.h"
#include "engine/objects/object/object-properties.h"
#include "engine/runtime/colour.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <array>
#include <climits>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

// ---- style records ----

void TQParagraphExportStyle(const TQParagraph &paragraph, TQExportParagraphStyle &x_style)
{
    // A paragraph without an attribute block leaves x_style exactly as it came in, hidden and
    // present bits included, so the caller has to hand over a record that already holds its
    // defaults. Bits are added to present here and none is cleared.
    const TQParagraphAttributes *t_attributes = paragraph.getAttributes();
    if (t_attributes == nullptr)
        return;
    uint32_t t_flags = t_attributes->flags;
    if ((t_flags & kTQParagraphAttrTextAlign) != 0)
    {
        x_style.present |= kTQExportParagraphTextAlign;
        x_style.text_align = paragraph.getOwnTextAlign();
    }
    if ((t_flags & kTQParagraphAttrList) != 0)
    {
        x_style.present |= kTQExportParagraphListStyle;
        x_style.list_style = paragraph.getListStyle();
        x_style.list_depth = paragraph.getListDepth();
    }
    // Attributes whose value is one number of the block.
    auto t_take = [&](uint32_t attribute, uint32_t bit, auto &r_value, auto value) {
        // When the attribute flag is off, neither the value nor its present bit is touched, so
        // whatever the caller put in the record stays readable. That matters to the effective mode
        // of the writer, which writes values without asking for their bits.
        if ((t_flags & attribute) == 0)
            return;
        x_style.present |= bit;
        r_value = value;
    };
    t_take(kTQParagraphAttrFirstIndent, kTQExportParagraphFirstIndent, x_style.first_indent, t_attributes->firstIndent);
    // List indent and first indent are read from the same number, firstIndent; the flags tell
    // which meaning applies. The writer and the reader below both treat the two keys as exclusive
    // for this reason.
    t_take(kTQParagraphAttrListIndent, kTQExportParagraphListIndent, x_style.list_indent, t_attributes->firstIndent);
    t_take(kTQParagraphAttrLeftIndent, kTQExportParagraphLeftIndent, x_style.left_indent, t_attributes->leftIndent);
    t_take(kTQParagraphAttrRightIndent, kTQExportParagraphRightIndent, x_style.right_indent,
           t_attributes->rightIndent);
    t_take(kTQParagraphAttrSpaceAbove, kTQExportParagraphSpaceAbove, x_style.space_above, t_attributes->spaceAbove);
    t_take(kTQParagraphAttrSpaceBelow, kTQExportParagraphSpaceBelow, x_style.space_below, t_attributes->spaceBelow);
    t_take(kTQParagraphAttrBackgroundColor, kTQExportParagraphBackgroundColor, x_style.background_color,
           t_attributes->backgroundColor);
    t_take(kTQParagraphAttrBorderWidth, kTQExportParagraphBorderWidth, x_style.border_width,
           t_attributes->borderWidth);
    t_take(kTQParagraphAttrBorderColor, kTQExportParagraphBorderColor, x_style.border_color,
           t_attributes->borderColor);
    // Both grid settings need two bits of the flags word: the attribute bit tells that the
    // paragraph has a setting of its own, and one of the two top bits holds its value. A grid
    // explicitly turned off therefore still gets its present bit, with false as the value.
    t_take(kTQParagraphAttrHGrid, kTQExportParagraphHGrid, x_style.hgrid, (t_flags & 0x80000000u) != 0);
    t_take(kTQParagraphAttrVGrid, kTQExportParagraphVGrid, x_style.vgrid, (t_flags & 0x40000000u) != 0);
    t_take(kTQParagraphAttrDontWrap, kTQExportParagraphDontWrap, x_style.dont_wrap,
           (t_attributes->switches & 1) != 0);
    t_take(kTQParagraphAttrPadding, kTQExportParagraphPadding, x_style.padding, t_attributes->padding);
    t_take(kTQParagraphAttrListIndex, kTQExportParagraphListIndex, x_style.list_index, t_attributes->listIndex);
    if ((t_flags & kTQParagraphAttrTabStops) != 0)
    {
        // The record borrows the paragraph's arrays instead of copying them. The pointers hold
        // only while the attribute block is unchanged, so a record must be used up before the
        // paragraph is edited or destroyed. The same goes for the alignment codes below.
        x_style.present |= kTQExportParagraphTabStops;
        x_style.tab_stop_count = t_attributes->tabStopCount;
        x_style.tab_stops = t_attributes->tabStops;
    }
    if ((t_flags & kTQParagraphAttrTabAlign) != 0)
    {
        x_style.present |= kTQExportParagraphTabAlign;
        x_style.tab_align_count = t_attributes->tabAlignCount;
        x_style.tab_aligns = t_attributes->tabAlign;
    }
    if ((t_flags & kTQParagraphAttrMetadata) != 0 && t_attributes->metadata != nullptr)
    {
        x_style.present |= kTQExportParagraphMetadata;
        x_style.metadata = t_attributes->metadata;
    }
    // Hidden has no bit in present; it is copied whatever the flags say. ParagraphStyleArray
    // therefore decides by the value itself whether the key is written.
    x_style.hidden = paragraph.getHidden();
}

namespace
{

// Channels of 16 bits as a packed pixel (red in bits 0-7).
template <typename Color>
uint32_t PackColor(const Color &color)
{
    // Keeps the high byte of each channel and sets the top byte to 0xFF. Red 0xFFFF, green 0x8000
    // and blue 0 become 0xFF0080FF. The low byte is lost, so two colours that differ only there
    // pack to the same pixel.
    return 0xFF000000u | uint32_t(color.red >> 8) | uint32_t(color.green >> 8) << 8 | uint32_t(color.blue >> 8) << 16;
}

}  // namespace

// Fills the record from the settings the block reports as its own: a getter that answers false
// leaves the present bit off. As in the paragraph version, bits are only added, so the record must
// arrive initialised.
void TQTextBlockExportStyle(const TQTextBlock &block, TQExportCharacterStyle &x_style)
{
    const TQTextColor *t_color = nullptr;
    if (block.getForegroundColor(t_color) && t_color != nullptr)
    {
        x_style.present |= kTQExportCharacterTextColor;
        x_style.text_color = PackColor(*t_color);
    }
    if (block.getBackgroundColor(t_color) && t_color != nullptr)
    {
        x_style.present |= kTQExportCharacterBackgroundColor;
        x_style.background_color = PackColor(*t_color);
    }
    if (TQNameRef t_link = block.getLinkText())
    {
        x_style.present |= kTQExportCharacterLinkText;
        x_style.link_text = t_link;
    }
    if (TQNameRef t_source = block.getImageSource())
    {
        x_style.present |= kTQExportCharacterImageSource;
        x_style.image_source = t_source;
    }
    if ((block.getFlags() & kTQTextBlockFlagMetadata) != 0)
    {
        TQNameRef t_metadata = nullptr;
        if (TQNameCreate(block.getMetadata(), t_metadata))
        {
            // Interned: the table keeps the name alive while the run does.
            x_style.present |= kTQExportCharacterMetadata;
            x_style.metadata = t_metadata;
            TQValueRelease(t_metadata);
        }
        // Export goes on when the metadata name could not be made: the run then simply lacks its
        // metadata bit, and the pending error is dropped so that it does not surface in a later
        // call.
        TQErrorReset();
    }
    TQNameRef t_font = nullptr;
    if (block.getTextFont(t_font))
    {
        x_style.present |= kTQExportCharacterTextFont;
        x_style.text_font = t_font;
    }
    // The getter writes straight into the record and its answer decides the bit. The size and
    // shift below work the same way.
    if (block.getTextStyle(x_style.text_style))
        x_style.present |= kTQExportCharacterTextStyle;
    if (block.getTextSize(x_style.text_size))
        x_style.present |= kTQExportCharacterTextSize;
    if (block.getTextShift(x_style.text_shift))
        x_style.present |= kTQExportCharacterTextShift;
}

bool TQExportCharacterStylesEqual(const TQExportCharacterStyle &left, const TQExportCharacterStyle &right,
                                  bool compare_presence)
{
    // With compare_presence, a setting made explicitly differs from the same value left at its
    // default. Without it only the resulting values count, which suits records that hold effective
    // styles.
    if (compare_presence && left.present != right.present)
        return false;
    auto t_color = [](const TQExportCharacterStyle &style, uint32_t bit, uint32_t value) {
        // The condition groups as (bit present or text colour) ? value : 0. Text colour is thus
        // compared by value even when its bit is off, while an absent background counts as 0. The
        // mask drops the top byte, so a black background, 0xFF000000, compares equal to none
        // unless presence is compared too.
        return (style.present & bit) != 0 || bit == kTQExportCharacterTextColor ? value & 0xFFFFFF : 0u;
    };
    return t_color(left, kTQExportCharacterTextColor, left.text_color) ==
               t_color(right, kTQExportCharacterTextColor, right.text_color) &&
           t_color(left, kTQExportCharacterBackgroundColor, left.background_color) ==
               t_color(right, kTQExportCharacterBackgroundColor, right.background_color) &&
           left.link_text == right.link_text && left.image_source == right.image_source &&
           left.metadata == right.metadata && left.text_font == right.text_font &&
           left.text_style == right.text_style && left.text_size == right.text_size &&
           left.text_shift == right.text_shift;
}

// ---- writing ----

namespace
{

// State of one walk, carried through the callback's context pointer. The counts double as the
// 1-based keys under which the current paragraph and run are stored. Each non-null array is a
// reference the writer owns; run, runs and paragraph are null while none is open.
struct StyledTextWriter
{
    bool effective = false;
    bool failed = false;
    index_t paragraph_count = 0;
    index_t run_count = 0;
    TQArrayRef result = nullptr;
    TQArrayRef paragraph = nullptr;
    TQArrayRef runs = nullptr;
    TQArrayRef run = nullptr;
};

// A missing key is the loss an allocation failure may cause.
void Store(TQArrayRef array, const char *key, TQValueRef value)
{
    // The value stays the caller's, whose own reference is not given up here. A null value stores
    // nothing, which lets callers pass on the result of a failed conversion directly; the error
    // reset at the end also clears what that conversion left pending.
    TQNameRef t_key = nullptr;
    if (value != nullptr && TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(key),
                                                         uindex_t(std::char_traits<char>::length(key)), t_key))
    {
        (void)TQArrayStoreValue(array, false, t_key, value);
        TQValueRelease(t_key);
    }
    TQErrorReset();
}

// Takes over the caller's reference, for values created just for this key. Use Store for borrowed
// values such as the string of a name, since releasing those would drop a reference nobody here
// owns.
void StoreAndRelease(TQArrayRef array, const char *key, TQValueRef value)
{
    Store(array, key, value);
    if (value != nullptr)
        TQValueRelease(value);
}

TQValueRef Text(const char *format, ...) __attribute__((format(printf, 1, 2)));
TQValueRef Text(const char *format, ...)
{
    // The result is cut at 63 characters. The longest texts built here are far shorter:
    // "-2147483648" for an integer and "255,255,255" for a colour. A wider format needs a larger
    // buffer.
    char t_buffer[64];
    va_list t_args;
    va_start(t_args, format);
    std::vsnprintf(t_buffer, sizeof(t_buffer), format, t_args);
    va_end(t_args);
    TQStringRef t_text = nullptr;
    return TQStringCreateWithCString(t_buffer, t_text) ? t_text : nullptr;
}

// Numbers enter the arrays as decimal text, not as number values; AsInteger on the reading side
// converts them back.
TQValueRef Integer(int32_t value)
{
    return Text("%d", value);
}

TQValueRef Color(uint32_t pixel)
{
    // Takes the channels in the order PackColor lays them down, red lowest: 0xFF0080FF gives
    // "255,128,0". The top byte is ignored.
    return Text("%u,%u,%u", pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF);
}

TQValueRef Boolean(bool value)
{
    // The constants are shared, so an extra reference is taken; it balances the release in
    // StoreAndRelease.
    return TQValueRetain(value ? kTQTrue : kTQFalse);
}

// A new mutable array, or null (nothing pending) when out of memory.
TQArrayRef EmptyArray()
{
    TQArrayRef t_array = nullptr;
    if (!TQArrayCreateMutable(t_array))
    {
        TQErrorReset();
        return nullptr;
    }
    return t_array;
}

// The position in each table is the stored code, and the reader looks words up in the same tables,
// so reordering an entry changes the meaning in both directions. Entry 0 of the list styles is
// empty because code 0 means no list.
const char *const kAlignNames[] = {"left", "center", "right", "justify"};
const char *const kListStyleNames[] = {"",       "disc",        "circle",      "square",      "decimal",
                                       "lower latin", "upper latin", "lower roman", "upper roman", "skip"};

TQArrayRef ParagraphStyleArray(const TQExportParagraphStyle &style, bool effective)
{
    TQArrayRef t_array = EmptyArray();
    if (t_array == nullptr)
        return nullptr;
    // In effective mode a key is written whether or not the paragraph sets it itself, with the
    // value the record holds. Keys that test present directly, such as listStyle, listIndex and
    // backgroundColor, need their bit in both modes.
    auto t_wanted = [&](uint32_t bit) { return effective || (style.present & bit) != 0; };
    // The mask keeps the index within the four alignment names whatever the record holds; the list
    // style below is capped at 9 for the same purpose.
    if (t_wanted(kTQExportParagraphTextAlign))
        StoreAndRelease(t_array, "textAlign", Text("%s", kAlignNames[style.text_align & 3]));
    bool t_list = (style.present & kTQExportParagraphListStyle) != 0 && style.list_style != 0;
    if (t_list)
    {
        StoreAndRelease(t_array, "listStyle", Text("%s", kListStyleNames[std::min<uint8_t>(style.list_style, 9)]));
        // The depth is written one higher than the record holds it, so the outermost level, 0,
        // comes out as 1.
        StoreAndRelease(t_array, "listDepth", Integer(style.list_depth + 1));
        if ((style.present & kTQExportParagraphListIndent) != 0)
            StoreAndRelease(t_array, "listIndent", Integer(style.list_indent));
    }
    // Left out when a list indent is present, since both records carry the same number and the key
    // would repeat it under the wrong meaning.
    if (t_wanted(kTQExportParagraphFirstIndent) && (style.present & kTQExportParagraphListIndent) == 0)
        StoreAndRelease(t_array, "firstIndent", Integer(style.first_indent));
    if (t_wanted(kTQExportParagraphLeftIndent))
        StoreAndRelease(t_array, "leftIndent", Integer(style.left_indent));
    if (t_wanted(kTQExportParagraphRightIndent))
        StoreAndRelease(t_array, "rightIndent", Integer(style.right_indent));
    if (t_wanted(kTQExportParagraphSpaceAbove))
        StoreAndRelease(t_array, "spaceAbove", Integer(style.space_above));
    if (t_wanted(kTQExportParagraphSpaceBelow))
        StoreAndRelease(t_array, "spaceBelow", Integer(style.space_below));
    if ((style.present & kTQExportParagraphListIndex) != 0)
        StoreAndRelease(t_array, "listIndex", Integer(style.list_index));
    if (t_wanted(kTQExportParagraphTabStops))
    {
        TQStringRef t_stops = nullptr;
        // On success t_stops is a new string handed on to the array; on failure the key is left
        // out and the error cleared, so one bad value does not spoil the rest of the style.
        if (TQFieldFormatTabStops(kTQPropertyTabStops, style.tab_stops, style.tab_stop_count, t_stops))
            StoreAndRelease(t_array, "tabStops", t_stops);
        TQErrorReset();
    }
    if (t_wanted(kTQExportParagraphTabAlign))
    {
        TQStringRef t_aligns = nullptr;
        // The formatter takes a 16-bit count. Capping first avoids wrap-around: a count of 65536
        // would otherwise turn into 0 and lose the whole list, whereas it now formats 65535
        // entries.
        if (TQFieldFormatAlignmentList(style.tab_aligns, uint16_t(std::min<uint32_t>(style.tab_align_count, 0xFFFF)),
                                       t_aligns))
            StoreAndRelease(t_array, "tabAlign", t_aligns);
        TQErrorReset();
    }
    if ((style.present & kTQExportParagraphBackgroundColor) != 0)
        StoreAndRelease(t_array, "backgroundColor", Color(style.background_color));
    if (t_wanted(kTQExportParagraphBorderWidth))
        StoreAndRelease(t_array, "borderWidth", Integer(style.border_width));
    if (t_wanted(kTQExportParagraphHGrid))
        StoreAndRelease(t_array, "hGrid", Boolean(style.hgrid));
    if (t_wanted(kTQExportParagraphVGrid))
        StoreAndRelease(t_array, "vGrid", Boolean(style.vgrid));
    if (t_wanted(kTQExportParagraphDontWrap))
        StoreAndRelease(t_array, "dontWrap", Boolean(style.dont_wrap));
    if (t_wanted(kTQExportParagraphBorderColor))
        StoreAndRelease(t_array, "borderColor", Color(style.border_color));
    if (t_wanted(kTQExportParagraphPadding))
        StoreAndRelease(t_array, "padding", Integer(style.padding));
    // There is no present bit to ask, so outside effective mode the key appears only for a hidden
    // paragraph. Its absence stands for visible.
    if (style.hidden || effective)
        StoreAndRelease(t_array, "hidden", Boolean(style.hidden));
    return t_array;
}

TQArrayRef CharacterStyleArray(const TQExportCharacterStyle &style, bool effective)
{
    TQArrayRef t_array = EmptyArray();
    if (t_array == nullptr)
        return nullptr;
    // Background, link, image source and shift stay out even in effective mode unless their bit is
    // set. Colour, font, style and size are written in effective mode for each run.
    auto t_wanted = [&](uint32_t bit) { return effective || (style.present & bit) != 0; };
    if (t_wanted(kTQExportCharacterTextColor))
        StoreAndRelease(t_array, "textColor", Color(style.text_color));
    if ((style.present & kTQExportCharacterBackgroundColor) != 0)
        StoreAndRelease(t_array, "backgroundColor", Color(style.background_color));
    // The string belongs to the name, hence Store and not StoreAndRelease. The same holds for the
    // image source and the font.
    if ((style.present & kTQExportCharacterLinkText) != 0 && style.link_text != nullptr)
        Store(t_array, "linkText", TQNameGetString(style.link_text));
    if ((style.present & kTQExportCharacterImageSource) != 0 && style.image_source != nullptr)
        Store(t_array, "imageSource", TQNameGetString(style.image_source));
    if (t_wanted(kTQExportCharacterTextFont))
        Store(t_array, "textFont", style.text_font != nullptr ? TQNameGetString(style.text_font) : kTQEmptyString);
    if (t_wanted(kTQExportCharacterTextStyle))
    {
        TQStringRef t_style = nullptr;
        if (TQTextStyleFormat(style.text_style, t_style))
            StoreAndRelease(t_array, "textStyle", t_style);
        TQErrorReset();
    }
    if (t_wanted(kTQExportCharacterTextSize))
        StoreAndRelease(t_array, "textSize", Integer(style.text_size));
    if ((style.present & kTQExportCharacterTextShift) != 0)
        StoreAndRelease(t_array, "textShift", Integer(style.text_shift));
    return t_array;
}

TQArrayRef NewArray(StyledTextWriter &x_writer)
{
    TQArrayRef t_array = EmptyArray();
    if (t_array == nullptr)
        x_writer.failed = true;
    return t_array;
}

// Moves the open run into runs under its number and closes it. With no open run it does nothing,
// so it can be called before each new run and again at the end of the paragraph. If runs could not
// be allocated, the run is released and dropped.
void FlushRun(StyledTextWriter &x_writer)
{
    if (x_writer.run == nullptr)
        return;
    if (x_writer.runs != nullptr)
        (void)TQArrayStoreValueAtIndex(x_writer.runs, x_writer.run_count, x_writer.run);
    TQErrorReset();
    TQValueRelease(x_writer.run);
    x_writer.run = nullptr;
}

TQValueRef RunText(const TQExportEventData &data, bool vertical_tab)
{
    // Start must not lie beyond the end of the text, or substr throws; a length that reaches too
    // far is cut at the end. Length 0 with vertical_tab gives a string of just the tab, which the
    // line break case uses.
    std::u16string t_text = data.text->substr(size_t(data.start), size_t(data.length));
    if (vertical_tab)
        t_text.push_back(u'\v');
    TQStringRef t_string = nullptr;
    if (!TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_text.data()), uindex_t(t_text.size()),
                                 t_string))
    {
        TQErrorReset();
        return nullptr;
    }
    return t_string;
}

bool StyledTextExportCallback(void *context, TQExportEvent event, const TQExportEventData &data)
{
    // Expects each begin to be matched by an end before the next begin, because a begin overwrites
    // the paragraph and runs pointers without releasing them. Returning true throughout lets the
    // walk go on even after an array could not be made.
    StyledTextWriter &x_writer = *static_cast<StyledTextWriter *>(context);
    switch (event)
    {
        case kTQExportBeginParagraph:
            x_writer.paragraph_count++;
            x_writer.paragraph = NewArray(x_writer);
            if (x_writer.paragraph != nullptr && (data.has_paragraph_style || x_writer.effective))
            {
                // Metadata is stored beside "style" in the paragraph array and not inside it;
                // ReadParagraphElement looks for it in the same place. Runs follow the same
                // layout.
                StoreAndRelease(x_writer.paragraph, "style",
                                ParagraphStyleArray(data.paragraph_style, x_writer.effective));
                if (data.has_paragraph_style && (data.paragraph_style.present & kTQExportParagraphMetadata) != 0)
                    Store(x_writer.paragraph, "metadata", TQNameGetString(data.paragraph_style.metadata));
            }
            x_writer.runs = NewArray(x_writer);
            x_writer.run_count = 0;
            x_writer.run = nullptr;
            break;
        case kTQExportNativeRun:
        case kTQExportUnicodeRun:
            // A run is not stored when its text arrives but when the next run or the end of the
            // paragraph comes. Until then it stays open, so that a line break can still extend its
            // text.
            FlushRun(x_writer);
            x_writer.run_count++;
            x_writer.run = NewArray(x_writer);
            if (x_writer.run == nullptr)
                break;
            StoreAndRelease(x_writer.run, "text", RunText(data, false));
            if ((data.character_style.present & kTQExportCharacterMetadata) != 0 &&
                data.character_style.metadata != nullptr)
                Store(x_writer.run, "metadata", TQNameGetString(data.character_style.metadata));
            if (data.has_character_style || x_writer.effective)
                StoreAndRelease(x_writer.run, "style", CharacterStyleArray(data.character_style, x_writer.effective));
            break;
        case kTQExportLineBreak:
        {
            // A break with no run before it, as on an empty first line, has no text to extend. It
            // gets a run of its own that holds only the tab and no style. That run stays open, so
            // a second break right after it makes the text two tabs.
            if (x_writer.run == nullptr)
            {
                x_writer.run_count++;
                x_writer.run = NewArray(x_writer);
                if (x_writer.run == nullptr)
                    break;
                // The copy keeps the text pointer and start but takes no characters, whatever
                // length the event came with.
                TQExportEventData t_empty = data;
                t_empty.length = 0;
                StoreAndRelease(x_writer.run, "text", RunText(t_empty, true));
                break;
            }
            // The run just written ends the line: its text gains the tab.
            TQValueRef t_text = nullptr;
            TQStringRef t_with_tab = nullptr;
            TQNameRef t_key = nullptr;
            // The new text replaces the old under the same key, so the run's style and metadata
            // stay as they are: "ab" becomes "ab" plus a vertical tab. The fetched text is
            // borrowed and not released; the formatted string is a new reference that
            // StoreAndRelease takes over. If a step fails, the run keeps its text without the tab.
            if (TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>("text"), 4, t_key) &&
                TQArrayFetchValue(x_writer.run, false, t_key, t_text) &&
                TQValueGetTypeCode(t_text) == kTQValueTypeCodeString &&
                TQStringFormat(t_with_tab, "%@\v", t_text))
                StoreAndRelease(x_writer.run, "text", t_with_tab);
            if (t_key != nullptr)
                TQValueRelease(t_key);
            TQErrorReset();
            break;
        }
        case kTQExportEndParagraph:
            // The order goes from the inside out: last run into runs, runs into the paragraph,
            // paragraph into the result. Each array is complete before it is stored, so nothing
            // depends on whether storing shares or copies it.
            FlushRun(x_writer);
            if (x_writer.paragraph != nullptr)
            {
                if (x_writer.runs != nullptr)
                    Store(x_writer.paragraph, "runs", x_writer.runs);
                (void)TQArrayStoreValueAtIndex(x_writer.result, x_writer.paragraph_count, x_writer.paragraph);
                TQErrorReset();
                TQValueRelease(x_writer.paragraph);
                x_writer.paragraph = nullptr;
            }
            if (x_writer.runs != nullptr)
                TQValueRelease(x_writer.runs);
            x_writer.runs = nullptr;
            break;
    }
    return true;
}

bool ExportStyled(TQParagraph *first, int32_t start, int32_t end, bool formatted, bool effective,
                  TQArrayRef &r_array)
{
    // Collects the walk in a mutable array and hands the caller a copy of it in r_array. A null
    // first paragraph is no failure and gives an empty array. False is returned only when the
    // result array cannot be created or copied.
    StyledTextWriter t_writer;
    t_writer.effective = effective;
    if (!TQArrayCreateMutable(t_writer.result))
        return false;
    uint32_t t_flags = kTQExportParagraphs | kTQExportRuns | kTQExportParagraphStyles | kTQExportCharacterStyles;
    if (formatted)
        t_flags |= kTQExportLines;
    if (effective)
        t_flags |= kTQExportEffectiveStyles;
    // The walk's own result is ignored: paragraphs finished before it stopped are still delivered.
    if (first != nullptr)
        (void)TQField::exportParagraphs(t_flags, first, start, end, StyledTextExportCallback, &t_writer);
    // After a complete walk all three are null. If the walk ended between the begin and the end of
    // a paragraph, its parts were never stored and are released here.
    for (TQArrayRef t_left : {t_writer.run, t_writer.runs, t_writer.paragraph})
        if (t_left != nullptr)
            TQValueRelease(t_left);
    bool t_copied = TQArrayCopy(t_writer.result, r_array);
    TQValueRelease(t_writer.result);
    return t_copied;
}

}  // namespace

// Works on a bare list of paragraphs, without a field; no layout is brought up to date here, so
// formatted output uses the lines the paragraphs have at the time.
bool TQParagraphsExportStyledText(TQParagraph *first, int32_t start, int32_t end, bool formatted, bool effective,
                                  TQArrayRef &r_array)
{
    return ExportStyled(first, start, end, formatted, effective, r_array);
}

bool TQFieldExportStyledText(TQField *field, uint32_t card_id, int32_t start, int32_t end, bool formatted,
                             bool effective, TQArrayRef &r_array)
{
    // The lines must be those of the current text.
    if (formatted && field->getOpenCount() != 0)
        field->layoutAll(false);
    // The paragraphs are fetched after the layout pass above, which runs only for formatted output
    // of an open field.
    return ExportStyled(field->getCardParagraphs(card_id), start, end, formatted, effective, r_array);
}

// ---- reading ----

namespace
{

// Sequences nested deeper than this are passed over: outside values cannot
// make the reader recurse or loop without end.
constexpr uint32_t kMaxNesting = 256;

// Returns a borrowed value that lasts as long as the array holds it; callers must not release it.
// A missing key and a failed lookup both give null and leave no error pending, so a caller can
// probe for optional keys freely.
TQValueRef Fetch(TQArrayRef array, const char *key)
{
    TQNameRef t_key = nullptr;
    TQValueRef t_value = nullptr;
    if (!TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(key),
                                     uindex_t(std::char_traits<char>::length(key)), t_key))
    {
        TQErrorReset();
        return nullptr;
    }
    if (!TQArrayFetchValue(array, false, t_key, t_value))
        t_value = nullptr;
    TQValueRelease(t_key);
    TQErrorReset();
    return t_value;
}

bool IsArray(TQValueRef value)
{
    return value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeArray;
}

// Keys exactly 1 to N.
bool IsSequence(TQValueRef value)
{
    // Since the array has N keys, finding 1 to N proves there are no others. Keys 1, 2 and 4 fail
    // at 3. An empty array passes, as the loop has nothing to check. This test is what separates
    // containers from run and paragraph arrays, whose keys are words such as "text".
    if (!IsArray(value))
        return false;
    TQArrayRef t_array = static_cast<TQArrayRef>(value);
    uindex_t t_count = TQArrayGetCount(t_array);
    for (uindex_t i = 1; i <= t_count; i++)
    {
        TQValueRef t_element = nullptr;
        if (!TQArrayFetchValueAtIndex(t_array, index_t(i), t_element))
        {
            TQErrorReset();
            return false;
        }
    }
    return true;
}

// Borrowed like the result of Fetch, and null when the index has no element.
TQValueRef ElementAt(TQArrayRef array, uindex_t index)
{
    TQValueRef t_element = nullptr;
    if (!TQArrayFetchValueAtIndex(array, index_t(index), t_element))
    {
        TQErrorReset();
        return nullptr;
    }
    return t_element;
}

bool IsEmptyValue(TQValueRef value)
{
    // Numbers and booleans are never empty, so a 0 or false still counts as a given setting. Empty
    // strings, names and arrays count the same as a missing key.
    if (value == nullptr || value == kTQNull)
        return true;
    switch (TQValueGetTypeCode(value))
    {
        case kTQValueTypeCodeNull:
            return true;
        case kTQValueTypeCodeString:
            return TQStringGetLength(static_cast<TQStringRef>(value)) == 0;
        case kTQValueTypeCodeName:
            return TQNameIsEmpty(static_cast<TQNameRef>(value));
        case kTQValueTypeCodeArray:
            return TQArrayGetCount(static_cast<TQArrayRef>(value)) == 0;
        default:
            return false;
    }
}

// The value as a string, or null when it has no text form.
TQStringRef AsString(TQExecContext &ctxt, TQValueRef value)
{
    // Returns a new reference the caller must release. Arrays are refused before the conversion is
    // tried, so a nested array under a style key is treated as no value.
    if (value == nullptr || IsArray(value))
        return nullptr;
    TQStringRef t_text = nullptr;
    if (!ctxt.convertToString(value, t_text))
    {
        TQErrorReset();
        return nullptr;
    }
    return t_text;
}

bool AsReal(TQExecContext &ctxt, TQValueRef value, double &r_real)
{
    if (value == nullptr || IsArray(value))
        return false;
    // NaN is turned away here because comparisons with it are false, so the range limits in
    // AsInteger would let it through to the cast. Infinities pass and end at a limit.
    if (!ctxt.convertToReal(value, r_real) || std::isnan(r_real))
    {
        TQErrorReset();
        return false;
    }
    return true;
}

bool AsInteger(TQExecContext &ctxt, TQValueRef value, int32_t low, int32_t high, int32_t &r_value)
{
    double t_real = 0;
    if (!AsReal(ctxt, value, t_real))
        return false;
    // Fractions are cut toward zero, then the value is limited before the cast, since casting a
    // double outside the int32_t range is undefined. With 16-bit limits, 12.9 gives 12, -3.7 gives
    // -3 and 40000 gives 32767. On failure r_value is untouched, which ApplyPair and the border
    // code rely on.
    t_real = std::trunc(t_real);
    r_value = t_real < low ? low : t_real > high ? high : int32_t(t_real);
    return true;
}

bool AsBoolean(TQExecContext &ctxt, TQValueRef value, bool &r_value)
{
    // The two constants are recognised without a conversion. Other values must read as true or
    // false in any case; a word such as "yes" makes the function return false, and r_value must
    // then not be used.
    if (value == kTQTrue || value == kTQFalse)
    {
        r_value = value == kTQTrue;
        return true;
    }
    TQStringRef t_text = AsString(ctxt, value);
    if (t_text == nullptr)
        return false;
    bool t_true = TQStringIsEqualToCString(t_text, "true", kTQStringCompareCaseless);
    bool t_false = TQStringIsEqualToCString(t_text, "false", kTQStringCompareCaseless);
    TQValueRelease(t_text);
    r_value = t_true;
    return t_true || t_false;
}

bool AsColor(TQExecContext &ctxt, TQValueRef value, TQColor &r_color)
{
    TQStringRef t_text = AsString(ctxt, value);
    if (t_text == nullptr)
        return false;
    // The colour is cleared before parsing, so nothing of an earlier colour in the same variable
    // survives a failed parse. Callers use it only when the function returns true.
    r_color = TQColor{};
    bool t_parsed = TQColorParse(t_text, r_color, nullptr);
    TQValueRelease(t_text);
    TQErrorReset();
    return t_parsed;
}

TQNameRef AsName(TQExecContext &ctxt, TQValueRef value)
{
    TQStringRef t_text = AsString(ctxt, value);
    TQNameRef t_name = nullptr;
    // TQNameCreateAndRelease takes over the string, so it is not released here. The name returned
    // is a reference for the caller to release.
    if (t_text == nullptr || !TQNameCreateAndRelease(t_text, t_name))
    {
        TQErrorReset();
        return nullptr;
    }
    return t_name;
}

int32_t WordIndex(TQExecContext &ctxt, TQValueRef value, const char *const *words, int32_t count)
{
    TQStringRef t_text = AsString(ctxt, value);
    if (t_text == nullptr)
        return -1;
    // Returns the position of the first word that matches in any case, or -1. Empty table entries
    // are skipped, so "no list" at position 0 of the list styles can never be found and an empty
    // string matches nothing.
    int32_t t_found = -1;
    for (int32_t i = 0; i < count && t_found < 0; i++)
        if (words[i][0] != '\0' && TQStringIsEqualToCString(t_text, words[i], kTQStringCompareCaseless))
            t_found = i;
    TQValueRelease(t_text);
    return t_found;
}

// Two settings the paragraph stores together, from the keys that hold
// something; one the style lacks stays unset.
void ApplyPair(TQExecContext &ctxt, TQParagraph &paragraph, TQArrayRef style, const std::array<const char *, 2> &keys,
               std::array<int32_t, 2> values, void (TQParagraph::*set)(int16_t, int16_t),
               const std::array<uint32_t, 2> &attributes)
{
    bool t_has[2];
    // A key that gives no number leaves its entry in values as the caller seeded it, with the
    // paragraph's present setting, so the joint setter gets a sensible partner for the one that
    // was given.
    for (int i = 0; i < 2; i++)
        t_has[i] = AsInteger(ctxt, Fetch(style, keys[i]), INT16_MIN, INT16_MAX, values[i]);
    if (!t_has[0] && !t_has[1])
        return;
    (paragraph.*set)(int16_t(values[0]), int16_t(values[1]));
    // The setter writes both numbers, so the one the style did not name loses its attribute again.
    // A style with just leftIndent 20 sets 20 and the current right indent, then clears the right
    // indent, which stays inherited.
    for (int i = 0; i < 2; i++)
        if (!t_has[i])
            paragraph.clearAttribute(attributes[i]);
}

// Applies the keys of a paragraph attribute array that hold something.
void ApplyParagraphStyle(TQExecContext &ctxt, TQParagraph &paragraph, TQArrayRef style)
{
    // Each key is handled on its own: one that is absent or cannot be read leaves its attribute
    // alone and does not stop the others. Numbers out of range are limited rather than refused.
    int32_t t_value = 0;
    bool t_flag = false;
    TQValueRef t_entry = Fetch(style, "textAlign");
    int32_t t_align = WordIndex(ctxt, t_entry, kAlignNames, 4);
    if (t_align >= 0)
        paragraph.setTextAlign(uint8_t(t_align));
    int32_t t_list = WordIndex(ctxt, Fetch(style, "listStyle"), kListStyleNames, 10);
    // Depth and indent are read only for a recognised list style. A depth that is absent or no
    // number becomes 1; one beyond the range is limited, so 40 becomes 16.
    if (t_list > 0)
    {
        paragraph.setListStyle(uint8_t(t_list));
        if (AsInteger(ctxt, Fetch(style, "listDepth"), 1, 16, t_value))
            paragraph.setListDepth(uint8_t(t_value));
        else
            paragraph.setListDepth(1);
        if (AsInteger(ctxt, Fetch(style, "listIndent"), INT16_MIN, INT16_MAX, t_value))
            paragraph.setListIndent(int16_t(t_value));
    }
    // The list indent is applied first and wins: it shares its number with the first indent, so
    // setting both would overwrite it.
    if (!paragraph.hasAttribute(kTQParagraphAttrListIndent) &&
        AsInteger(ctxt, Fetch(style, "firstIndent"), INT16_MIN, INT16_MAX, t_value))
        paragraph.setFirstIndent(int16_t(t_value));
    ApplyPair(ctxt, paragraph, style, {"leftIndent", "rightIndent"},
              {paragraph.getLeftIndent(), paragraph.getRightIndent()}, &TQParagraph::setIndents,
              {kTQParagraphAttrLeftIndent, kTQParagraphAttrRightIndent});
    ApplyPair(ctxt, paragraph, style, {"spaceAbove", "spaceBelow"},
              {paragraph.getSpaceAbove(), paragraph.getSpaceBelow()}, &TQParagraph::setSpacing,
              {kTQParagraphAttrSpaceAbove, kTQParagraphAttrSpaceBelow});
    // Zero means no explicit number and is skipped. A negative index is limited to 0 and therefore
    // skipped as well, while 70000 becomes 65535.
    if (AsInteger(ctxt, Fetch(style, "listIndex"), 0, 65535, t_value) && t_value != 0)
        paragraph.setListIndex(uint16_t(t_value));
    if (TQStringRef t_text = AsString(ctxt, Fetch(style, "tabStops")))
    {
        uint16_t *t_stops = nullptr;
        uint16_t t_count = 0;
        // Parsing gets a context of its own, so an error in the tab stops is not recorded in the
        // caller's. The parsed buffer belongs to this function and is deleted after use, whether
        // or not parsing succeeded; setTabStops must not hold on to the pointer.
        TQExecContext t_quiet;
        if (TQStringGetLength(t_text) != 0 &&
            TQFieldParseTabStops(t_quiet, kTQPropertyTabStops, t_text, t_stops, t_count))
            paragraph.setTabStops(t_stops, t_count);
        delete[] t_stops;
        TQValueRelease(t_text);
        TQErrorReset();
    }
    if (TQStringRef t_text = AsString(ctxt, Fetch(style, "tabAlign")))
    {
        int32_t *t_codes = nullptr;
        uint16_t t_count = 0;
        if (TQStringGetLength(t_text) != 0 && TQFieldParseAlignmentList(t_text, t_codes, t_count))
            paragraph.setTabAlign(t_codes, t_count);
        delete[] t_codes;
        TQValueRelease(t_text);
        TQErrorReset();
    }
    TQColor t_color{};
    if (AsColor(ctxt, Fetch(style, "backgroundColor"), t_color))
        paragraph.setBackgroundColor(PackColor(t_color));
    // Width and colour go through one setter, so this follows the scheme of ApplyPair: start from
    // the current values, set both, then clear the attribute the style did not give. A paragraph
    // without an attribute block has no border colour to start from and uses 0.
    int32_t t_border = paragraph.getBorderWidth();
    bool t_has_border = AsInteger(ctxt, Fetch(style, "borderWidth"), 0, 255, t_border);
    bool t_has_border_color = AsColor(ctxt, Fetch(style, "borderColor"), t_color);
    if (t_has_border || t_has_border_color)
    {
        const TQParagraphAttributes *t_attributes = paragraph.getAttributes();
        uint32_t t_pixel = t_has_border_color ? PackColor(t_color)
                           : t_attributes != nullptr ? t_attributes->borderColor
                                                     : 0;
        paragraph.setBorder(uint8_t(t_border), t_pixel);
        if (!t_has_border)
            paragraph.clearAttribute(kTQParagraphAttrBorderWidth);
        if (!t_has_border_color)
            paragraph.clearAttribute(kTQParagraphAttrBorderColor);
    }
    if (AsBoolean(ctxt, Fetch(style, "hGrid"), t_flag))
        paragraph.setHGrid(t_flag);
    if (AsBoolean(ctxt, Fetch(style, "vGrid"), t_flag))
        paragraph.setVGrid(t_flag);
    if (AsBoolean(ctxt, Fetch(style, "dontWrap"), t_flag))
        paragraph.setDontWrap(t_flag);
    if (AsInteger(ctxt, Fetch(style, "padding"), 0, 255, t_value))
        paragraph.setPadding(uint8_t(t_value));
    if (AsBoolean(ctxt, Fetch(style, "hidden"), t_flag))
        paragraph.setHidden(t_flag);
}

// State of one read. The ring is circular and null until the first paragraph is appended; its head
// is the first paragraph, so ring->prevParagraph() is the last one, where new text goes.
struct Reader
{
    TQExecContext &ctxt;
    TQField *field;
    TQParagraph *ring = nullptr;
};

TQParagraph *AppendParagraph(Reader &x_reader, TQArrayRef style, TQNameRef metadata, bool copy_previous)
{
    // Style and metadata are applied before the paragraph joins the ring. appendToList receives
    // the ring pointer itself, so the first paragraph can become its head. Returns null when
    // memory runs out, with the ring unchanged. The caller keeps its own reference to the metadata
    // name.
    TQParagraph *t_paragraph = new (std::nothrow) TQParagraph;
    if (t_paragraph == nullptr)
        return nullptr;
    t_paragraph->setParent(x_reader.field);
    if (style != nullptr)
        ApplyParagraphStyle(x_reader.ctxt, *t_paragraph, style);
    if (metadata != nullptr)
        t_paragraph->setMetadata(metadata);
    if (style == nullptr && metadata == nullptr && copy_previous && x_reader.ring != nullptr)
    {
        t_paragraph->copyAttributes(*x_reader.ring->prevParagraph());
        t_paragraph->clearAttribute(kTQParagraphAttrListIndex);
    }
    t_paragraph->appendToList(x_reader.ring);
    return t_paragraph;
}

void AppendRun(Reader &x_reader, TQParagraph &paragraph, TQArrayRef style, const std::u16string &text,
               TQNameRef metadata)
{
    // An empty text makes no block, so the style and metadata given with it have nothing to hold
    // on to and are dropped.
    if (text.empty())
        return;
    TQTextBlock *t_block = paragraph.appendText(text);
    if (t_block == nullptr)
        return;
    if (metadata != nullptr)
        t_block->setMetadata(metadata);
    if (style == nullptr)
        return;
    TQExecContext &t_ctxt = x_reader.ctxt;
    TQColor t_color{};
    TQValueRef t_entry = Fetch(style, "textColor");
    // An empty value counts as not given: the block keeps no colour of its own instead of failing
    // to parse one. The other settings down to textStyle are guarded in the same way.
    if (!IsEmptyValue(t_entry) && AsColor(t_ctxt, t_entry, t_color))
    {
        TQTextColor t_text_color{t_color.red, t_color.green, t_color.blue};
        t_block->setForegroundColor(&t_text_color);
    }
    t_entry = Fetch(style, "backgroundColor");
    if (!IsEmptyValue(t_entry) && AsColor(t_ctxt, t_entry, t_color))
    {
        TQTextColor t_text_color{t_color.red, t_color.green, t_color.blue};
        t_block->setBackgroundColor(&t_text_color);
    }
    int32_t t_value = 0;
    t_entry = Fetch(style, "textShift");
    if (!IsEmptyValue(t_entry) && AsInteger(t_ctxt, t_entry, INT16_MIN, INT16_MAX, t_value))
        t_block->setTextShift(int16_t(t_value));
    t_entry = Fetch(style, "textFont");
    if (!IsEmptyValue(t_entry))
        if (TQStringRef t_font = AsString(t_ctxt, t_entry))
        {
            // "name,size,style" keeps the name only.
            uindex_t t_comma = 0;
            TQStringRef t_name_text = nullptr;
            TQNameRef t_name = nullptr;
            // With "Serif,12,bold" the comma is at 5 and the first five characters, "Serif",
            // become the font. Without a comma the whole text is the name. Size and style in the
            // tail are ignored, as they have their own keys.
            uindex_t t_length = TQStringFirstIndexOfChar(t_font, ',', 0, kTQStringCompareExact, t_comma)
                                    ? t_comma
                                    : TQStringGetLength(t_font);
            if (TQStringCopySubstring(t_font, TQRangeMake(0, t_length), t_name_text) &&
                TQNameCreateAndRelease(t_name_text, t_name))
            {
                t_block->setTextFont(t_name);
                TQValueRelease(t_name);
            }
            TQValueRelease(t_font);
            TQErrorReset();
        }
    t_entry = Fetch(style, "textSize");
    if (!IsEmptyValue(t_entry) && AsInteger(t_ctxt, t_entry, 0, 65535, t_value))
        t_block->setTextSize(uint16_t(t_value));
    t_entry = Fetch(style, "textStyle");
    if (!IsEmptyValue(t_entry))
        if (TQStringRef t_text = AsString(t_ctxt, t_entry))
        {
            uint16_t t_style = 0;
            // As with tab stops, a separate context keeps a style word that cannot be parsed from
            // raising an error for the caller; the block then simply gets no style.
            TQExecContext t_quiet;
            if (TQTextStyleParse(t_quiet, t_text, t_style))
                t_block->setTextStyle(t_style);
            TQValueRelease(t_text);
            TQErrorReset();
        }
    for (const char *t_key : {"linkText", "imageSource"})
    {
        t_entry = Fetch(style, t_key);
        // Unlike the settings above, a key that is present but empty still calls the setter, with
        // a null name; only an absent key is skipped.
        if (t_entry == nullptr)
            continue;
        TQNameRef t_name = IsEmptyValue(t_entry) ? nullptr : AsName(t_ctxt, t_entry);
        // The first letter tells the two keys apart. A further key in the list above would fall to
        // setImageSource unless this test is changed as well.
        if (t_key[0] == 'l')
            t_block->setLinkText(t_name);
        else
            t_block->setImageSource(t_name);
        if (t_name != nullptr)
            TQValueRelease(t_name);
    }
}

std::u16string Chars(TQStringRef text)
{
    // The length counts 16-bit units, so a character outside the basic plane takes two. Zero
    // length skips the copy.
    uindex_t t_length = TQStringGetLength(text);
    std::u16string t_chars(t_length, u'\0');
    if (t_length != 0)
        TQStringGetChars(text, TQRangeMake(0, t_length), reinterpret_cast<unichar_t *>(t_chars.data()));
    return t_chars;
}

// One run array (not a sequence): its text split at line feeds, each line
// feed a new paragraph that carries the previous one's attributes.
void ReadOneRun(Reader &x_reader, TQArrayRef run)
{
    TQValueRef t_style_value = Fetch(run, "style");
    TQArrayRef t_style = nullptr;
    if (!IsEmptyValue(t_style_value) && IsArray(t_style_value))
        t_style = static_cast<TQArrayRef>(t_style_value);
    TQValueRef t_metadata_value = Fetch(run, "metadata");
    TQNameRef t_metadata = IsEmptyValue(t_metadata_value) ? nullptr : AsName(x_reader.ctxt, t_metadata_value);
    TQValueRef t_text_value = Fetch(run, "text");
    // "unicodeText" is consulted only when "text" is absent or empty. If both are empty the run
    // adds nothing, not even a first paragraph.
    if (IsEmptyValue(t_text_value))
        t_text_value = Fetch(run, "unicodeText");
    TQStringRef t_text = IsEmptyValue(t_text_value) ? nullptr : AsString(x_reader.ctxt, t_text_value);
    if (t_text != nullptr)
    {
        std::u16string t_chars = Chars(t_text);
        size_t t_from = 0;
        for (;;)
        {
            // The first text of a value may arrive before any paragraph exists; a plain one is
            // then made to hold it.
            if (x_reader.ring == nullptr && AppendParagraph(x_reader, nullptr, nullptr, false) == nullptr)
                break;
            // For "ab\ncd", "ab" goes to the last paragraph, a new one is appended, t_from becomes
            // 3 and "cd" goes there. "ab\n" ends with an empty paragraph: the search from 3 finds
            // nothing and the rest is empty, so no block is added. Style and metadata are given to
            // each piece.
            size_t t_break = t_chars.find(u'\n', t_from);
            size_t t_stop = t_break == std::u16string::npos ? t_chars.size() : t_break;
            AppendRun(x_reader, *x_reader.ring->prevParagraph(), t_style, t_chars.substr(t_from, t_stop - t_from),
                      t_metadata);
            if (t_break == std::u16string::npos)
                break;
            TQParagraph *t_previous = x_reader.ring->prevParagraph();
            TQParagraph *t_next = new (std::nothrow) TQParagraph;
            if (t_next == nullptr)
                break;
            t_next->setParent(x_reader.field);
            t_next->copyAttributes(*t_previous);
            // An explicit list number belongs to the paragraph it was given for; copied along,
            // each split line would carry the same number.
            t_next->clearAttribute(kTQParagraphAttrListIndex);
            t_next->appendToList(x_reader.ring);
            t_from = t_break + 1;
        }
        TQValueRelease(t_text);
    }
    if (t_metadata != nullptr)
        TQValueRelease(t_metadata);
}

// A run value: a run array, or sequences of them nested; deeper than the
// limit is passed over. Walked with an explicit stack.
void ReadRun(Reader &x_reader, TQValueRef value)
{
    struct Level
    {
        TQArrayRef array;
        uindex_t next;
    };
    std::vector<Level> t_stack;
    auto t_visit = [&](TQValueRef run) {
        TQArrayRef t_array = nullptr;
        if (run == nullptr)
            return;
        // Arrays are retained so that every path holds one reference of its own, as a converted
        // value already does. It then passes to the stack or is released: after reading, or at
        // once when the nesting limit is reached.
        if (IsArray(run))
            t_array = static_cast<TQArrayRef>(TQValueRetain(run));
        else if (!x_reader.ctxt.convertToArray(run, false, t_array) || t_array == nullptr)
        {
            TQErrorReset();
            return;
        }
        if (IsSequence(t_array))
        {
            if (t_stack.size() < kMaxNesting)
                t_stack.push_back({t_array, 1});
            else
                TQValueRelease(t_array);
            return;
        }
        ReadOneRun(x_reader, t_array);
        TQValueRelease(t_array);
    };
    t_visit(value);
    while (!t_stack.empty())
    {
        Level &x_top = t_stack.back();
        if (x_top.next > TQArrayGetCount(x_top.array))
        {
            TQValueRelease(x_top.array);
            t_stack.pop_back();
            continue;
        }
        // The position moves on before the visit, because the visit may push a level and make the
        // vector reallocate, after which x_top no longer refers to anything. Do not use x_top
        // after t_visit.
        TQValueRef t_element = ElementAt(x_top.array, x_top.next++);
        t_visit(t_element);
    }
}

// One paragraph element (not a sequence).
void ReadParagraphElement(Reader &x_reader, TQArrayRef element, bool &x_new_paragraph)
{
    // An element with "runs" is a paragraph of its own. One without is a lone run, and
    // neighbouring lone runs share a paragraph. Elements {runs}, {text "a"}, {text "b"} give two
    // paragraphs, the second reading "ab". A null under "runs" counts as no such key.
    TQValueRef t_runs = Fetch(element, "runs");
    if (t_runs != nullptr && t_runs != kTQNull && TQValueGetTypeCode(t_runs) != kTQValueTypeCodeNull)
    {
        // An empty string under "runs" stands for a paragraph without text. Any other value that
        // is not a sequence, such as a number or an array with word keys, makes the whole element
        // pass over, leaving x_new_paragraph as it was.
        bool t_no_runs = IsEmptyValue(t_runs) && !IsArray(t_runs);
        if (!t_no_runs && !(IsArray(t_runs) && (TQArrayGetCount(static_cast<TQArrayRef>(t_runs)) == 0 ||
                                                IsSequence(t_runs))))
            return;
        TQValueRef t_style = Fetch(element, "style");
        TQValueRef t_metadata_value = Fetch(element, "metadata");
        TQNameRef t_metadata = t_metadata_value == nullptr ? nullptr : AsName(x_reader.ctxt, t_metadata_value);
        TQParagraph *t_paragraph =
            AppendParagraph(x_reader, IsArray(t_style) ? static_cast<TQArrayRef>(t_style) : nullptr, t_metadata, false);
        // An explicit empty style or metadata still starts plain.
        if (t_metadata != nullptr)
            TQValueRelease(t_metadata);
        if (t_paragraph == nullptr)
            return;
        // Elements of runs that are not arrays are skipped, so the paragraph stays even if none of
        // them can be read.
        if (IsArray(t_runs))
        {
            TQArrayRef t_array = static_cast<TQArrayRef>(t_runs);
            uindex_t t_count = TQArrayGetCount(t_array);
            for (uindex_t j = 1; j <= t_count; j++)
            {
                TQValueRef t_run = ElementAt(t_array, j);
                if (IsArray(t_run))
                    ReadRun(x_reader, t_run);
            }
        }
        // This paragraph is complete: a lone run that follows must open a new one instead of
        // adding to it.
        x_new_paragraph = true;
        return;
    }
    // The paragraph is made before the run is read, so an element with neither "runs" nor text
    // still yields an empty paragraph at this point.
    if (x_new_paragraph && AppendParagraph(x_reader, nullptr, nullptr, false) == nullptr)
        return;
    ReadRun(x_reader, element);
    x_new_paragraph = false;
}

// Sequences of paragraphs are flattened with an explicit stack; deeper than
// the limit they are passed over.
void ReadParagraphs(Reader &x_reader, TQArrayRef array)
{
    struct Level
    {
        TQArrayRef array;
        uindex_t next;
    };
    std::vector<Level> t_stack;
    t_stack.push_back({static_cast<TQArrayRef>(TQValueRetain(array)), 1});
    // True at the start, so a leading lone run opens a paragraph. The flag is shared by all
    // levels, so the borders of nested sequences do not split lone runs into separate paragraphs.
    bool t_new_paragraph = true;
    while (!t_stack.empty())
    {
        Level &x_top = t_stack.back();
        if (x_top.next > TQArrayGetCount(x_top.array))
        {
            TQValueRelease(x_top.array);
            t_stack.pop_back();
            continue;
        }
        // As in ReadRun, the position advances before anything is pushed, since a push can move
        // the levels and invalidate x_top. Each level holds its own reference to its array,
        // released when the level is popped.
        TQValueRef t_element = ElementAt(x_top.array, x_top.next++);
        if (!IsArray(t_element))
            continue;
        if (IsSequence(t_element))
        {
            if (t_stack.size() < kMaxNesting)
                t_stack.push_back({static_cast<TQArrayRef>(TQValueRetain(t_element)), 1});
            continue;
        }
        ReadParagraphElement(x_reader, static_cast<TQArrayRef>(t_element), t_new_paragraph);
    }
}

}  // namespace

TQParagraph *TQFieldBuildParagraphsFromStyledText(TQExecContext &ctxt, TQField *field, TQValueRef value)
{
    // Returns null for a value that is not a sequence and also when no paragraph came out of it,
    // as with an empty array, so callers must handle null. Otherwise the caller receives the whole
    // ring through its head.
    if (!IsSequence(value))
        return nullptr;
    Reader t_reader{ctxt, field, nullptr};
    ReadParagraphs(t_reader, static_cast<TQArrayRef>(value));
    TQErrorReset();
    // Blocks are merged once all text is in place, because AppendRun adds one per piece. The ring
    // has no null end, so the loop stops when the next paragraph is the head again; with a single
    // paragraph that is after the first pass.
    for (TQParagraph *t_each = t_reader.ring; t_each != nullptr;)
    {
        t_each->mergeBlocks();
        t_each = t_each->nextParagraph() != t_reader.ring ? t_each->nextParagraph() : nullptr;
    }
    return t_reader.ring;
}

bool TQField::setStyledText(TQExecContext &ctxt, uint32_t card_id, TQValueRef value)
{
    TQParagraph *t_ring = TQFieldBuildParagraphsFromStyledText(ctxt, this, value);
    // A value that yields no paragraphs does not leave the old text standing: the card gets the
    // ring built from the empty string. False means that even this ring could not be made or that
    // setCardParagraphs failed.
    if (t_ring == nullptr)
        t_ring = TQFieldBuildParagraphsFromText(this, kTQEmptyString);
    return t_ring != nullptr && setCardParagraphs(t_ring, card_id);
}
