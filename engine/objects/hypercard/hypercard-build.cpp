// Building a stack from a parsed legacy card stack: its cards, backgrounds,
// buttons, fields, scripts and pictures.
#include "engine/objects/hypercard/hypercard-import.h"

#include "engine/objects/button/button.h"
#include "engine/objects/card/card-data.h"
#include "engine/objects/card/card.h"
#include "engine/objects/field/field.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/field/text-block.h"
#include "engine/objects/group/group.h"
#include "engine/objects/hypercard/hypercard-reader.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/media/audio-clip.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"

#include <cstring>
#include <new>

namespace
{

// Set on a field when bit 0x10 of the low flag byte is on; BuildField passes it to setFlag like
// the engine's own field flags, so it must not share a bit with them.
constexpr uint32_t kFieldFlagMultipleHilites = 0x1000000;
// The stack flag that "hcStack" reads; nothing sets it but an import.
constexpr uint32_t kStackFlagHcStack = 0x800000;
// Stands for "no style of its own". A text style with this value sets no style on its block, and a
// part of size 12 with this value and an unknown font keeps the template's font settings.
constexpr uint16_t kPlainStyle = 0x55;
// The two alignment bytes SetAlign acts on. Any other byte leaves the alignment the object already
// has.
constexpr uint8_t kAlignCentre = 1;
constexpr uint8_t kAlignRight = 0xFF;

// What a setter refuses is left as the template has it.
void SetValue(TQObject *p_object, uint32_t p_property, TQExecValue p_value)
{
    TQExecContext t_ctxt;
    (void)p_object->setProperty(t_ctxt, 0, p_property, nullptr, false, p_value);
}

void SetBool(TQObject *p_object, uint32_t p_property, bool p_on)
{
    TQExecValue t_value;
    t_value.type = kTQExecTypeBool;
    t_value.payload.nbool = p_on;
    SetValue(p_object, p_property, t_value);
}

void SetText(TQObject *p_object, uint32_t p_property, const char *p_text)
{
    TQStringRef t_text = nullptr;
    if (!TQStringCreateWithCString(p_text, t_text))
        return;
    TQExecValue t_value;
    t_value.type = kTQExecTypeString;
    t_value.payload.stringref = t_text;
    SetValue(p_object, p_property, t_value);
}

// Hands the caller a reference to release, as SetScript and Utf16 do, or null when the string
// cannot be made.
TQStringRef NativeString(const std::string &p_text)
{
    TQStringRef t_string = nullptr;
    if (!TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), uindex_t(p_text.size()),
                                       t_string))
        return nullptr;
    return t_string;
}

// Names are taken byte for byte.
void SetName(TQObject *p_object, const std::string &p_name)
{
    // When the name cannot be made, the object keeps the name it was cloned with. The local
    // reference is released once setName has returned.
    TQNameRef t_name = nullptr;
    if (!TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(p_name.data()), uindex_t(p_name.size()), t_name))
        return;
    p_object->setName(t_name);
    TQValueRelease(t_name);
}

// An empty script leaves the clone's script alone. TQHyperCardBuildStack does not use this helper
// for the stack's own script, so there an empty script is set as well.
void SetScript(TQObject *p_object, const std::string &p_script)
{
    if (p_script.empty())
        return;
    TQStringRef t_script = NativeString(p_script);
    if (t_script == nullptr)
        return;
    p_object->setScript(t_script);
    TQValueRelease(t_script);
}

// TextToParagraphs compares style run offsets with indexes into this result, so nothing may be
// inserted or dropped here. On failure the result is empty, which later gives one empty paragraph
// rather than none.
std::u16string Utf16(const std::string &p_native)
{
    TQStringRef t_string = NativeString(p_native);
    if (t_string == nullptr)
        return std::u16string();
    std::u16string t_chars(TQStringGetLength(t_string), u'\0');
    TQStringGetChars(t_string, TQRangeMake(0, uindex_t(t_chars.size())), reinterpret_cast<unichar_t *>(t_chars.data()));
    TQValueRelease(t_string);
    return t_chars;
}

// A linear search in which the first entry with the id wins. The pointer leads into the reader's
// own list and holds as long as that list is not changed.
const TQHyperCardFont *FindFont(const TQHyperCardReader &p_reader, uint16_t p_id)
{
    for (const TQHyperCardFont &t_font : p_reader.fonts)
        if (t_font.id == p_id)
            return &t_font;
    return nullptr;
}

const TQHyperCardStyle *FindStyle(const TQHyperCardReader &p_reader, uint16_t p_number)
{
    for (const TQHyperCardStyle &t_style : p_reader.styles)
        if (t_style.number == p_number)
            return &t_style;
    return nullptr;
}

void SetFont(TQObject *p_object, const char *p_name, uint16_t p_size, uint16_t p_style)
{
    TQExecContext t_ctxt;
    p_object->setTextFontProperty(t_ctxt, TQSTR(p_name));
    p_object->setTextSizeProperty(t_ctxt, &p_size);
    p_object->setTextStyleProperty(t_ctxt, p_style);
}

// The part's font when the table knows it, else helvetica unless the part
// keeps the default 12 point plain.
void SetPartFont(const TQHyperCardReader &p_reader, TQObject *p_object, const TQHyperCardPart &p_part)
{
    // With an unknown font id, 12 point plain changes nothing, while 14 point plain gives
    // helvetica 14 and 12 point in another style gives helvetica 12 in that style.
    if (const TQHyperCardFont *t_font = FindFont(p_reader, p_part.font_id))
        SetFont(p_object, t_font->name.c_str(), p_part.text_size, p_part.text_style);
    else if (p_part.text_size != 12 || p_part.text_style != kPlainStyle)
        SetFont(p_object, "helvetica", p_part.text_size, p_part.text_style);
}

// A copy of the template with the part's name, a new id, the part's id as its
// altId, its script and rectangle.
template <typename T> T *NewPart(T *p_template, const TQHyperCardPart &p_part)
{
    // A missing template and a failed clone both come out as null. BuildField and BuildButton pass
    // that on, and BuildParts then leaves the part out.
    T *t_object = p_template != nullptr ? static_cast<T *>(p_template->clone(false, 0, false)) : nullptr;
    if (t_object == nullptr)
        return nullptr;
    SetName(t_object, p_part.name);
    // The counter is raised before use, so each part gets an id above the counter's last value.
    // Part ids may repeat from one card or background to another, which is why the legacy id is
    // kept apart as the altId.
    t_object->setId(++g_hypercard_max_id);
    t_object->setAltId(p_part.id);
    SetScript(t_object, p_part.script);
    t_object->setRect(p_part.rect);
    return t_object;
}

void SetAlign(TQObject *p_object, uint8_t p_align)
{
    if (p_align == kAlignCentre)
        SetText(p_object, kTQPropertyTextAlign, "center");
    else if (p_align == kAlignRight)
        SetText(p_object, kTQPropertyTextAlign, "right");
}

// A text as paragraphs, each style run setting the font, size and style of
// the part of each paragraph it covers.
TQParagraph *TextToParagraphs(const TQHyperCardReader &p_reader, const TQHyperCardText &p_text)
{
    // Offsets count through the whole text, newlines included. "ab\ncd" gives the ranges 0-2 and
    // 3-5, and "ab\n" gives "ab" and an empty last paragraph. The result is null only when the
    // first paragraph cannot be allocated; if a later one fails, those already made are returned.
    std::u16string t_chars = Utf16(p_text.text);
    TQParagraph *t_ring = nullptr;
    size_t t_start = 0;
    for (;;)
    {
        size_t t_end = t_chars.find(u'\n', t_start);
        if (t_end == std::u16string::npos)
            t_end = t_chars.size();
        TQParagraph *t_paragraph = new (std::nothrow) TQParagraph;
        if (t_paragraph == nullptr)
            break;
        t_paragraph->appendToList(t_ring);
        // The inner loop cuts the paragraph at run starts. It is a do-while so that an empty
        // paragraph still gets one pass and its empty block.
        size_t t_at = t_start;
        do
        {
            // The run covering t_at, and where the next one starts.
            const TQHyperCardStyleRun *t_run = nullptr;
            // The paragraph end is the limit until a run starting sooner is found, so no block
            // crosses a newline, and a run that began in an earlier paragraph carries on into this
            // one.
            size_t t_next = t_end;
            // Relies on runs sorted by rising offset, since the search stops at the first start
            // after t_at. With runs at 0 and 3 over "hello", the first pass takes "hel" with run 0
            // and the second takes "lo" with run 3. Of runs with equal offsets the last one wins.
            for (const TQHyperCardStyleRun &t_each : p_text.runs)
            {
                if (t_each.offset <= t_at)
                    t_run = &t_each;
                else if (t_each.offset < t_next)
                {
                    // This offset is greater than t_at, so t_at moves forward on every pass over a
                    // paragraph that is not empty and the loop ends.
                    t_next = t_each.offset;
                    break;
                }
            }
            TQTextBlock *t_block = t_paragraph->appendText(std::u16string_view(t_chars).substr(t_at, t_next - t_at));
            // Text ahead of the first run, or under a style number the table lacks, is appended
            // without settings of its own.
            const TQHyperCardStyle *t_style = t_run != nullptr ? FindStyle(p_reader, t_run->style) : nullptr;
            if (t_block != nullptr && t_style != nullptr && t_next > t_at)
            {
                // Font, size and style are set independently: an unknown font id, the size 0xFFFF
                // or the plain style each leaves just that one setting off the block.
                if (const TQHyperCardFont *t_font = FindFont(p_reader, t_style->font_id))
                {
                    TQNameRef t_name = nullptr;
                    if (TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_font->name.data()),
                                                    uindex_t(t_font->name.size()), t_name))
                    {
                        t_block->setTextFont(t_name);
                        TQValueRelease(t_name);
                    }
                }
                if (t_style->size != 0xFFFF)
                    t_block->setTextSize(t_style->size);
                if (t_style->style != kPlainStyle)
                    t_block->setTextStyle(t_style->style);
            }
            t_at = t_next;
        } while (t_at < t_end);
        // t_end reaches the size only when no newline was left to find. A newline as the last
        // character stops one short of it, so one more round adds the empty paragraph after it.
        if (t_end >= t_chars.size())
            break;
        t_start = t_end + 1;
    }
    return t_ring;
}

TQControl *BuildField(const TQHyperCardReader &p_reader, const TQHyperCardPart &p_part,
                      const std::vector<const TQHyperCardText *> &p_texts)
{
    // Works from a clone of the template in a fixed order: flags are cleared, then set from the
    // record's two flag bytes, then adjusted by the style, and the texts come last. Later steps
    // override earlier ones, so the order matters.
    TQField *t_field = NewPart(g_template_field, p_part);
    if (t_field == nullptr)
        return nullptr;
    t_field->setTextHeight(p_part.text_height);
    SetPartFont(p_reader, t_field, p_part);
    // Cleared first, so that these settings come from the record and not from the user's template.
    // kTQFieldFlagFixedLineHeight is not among them: it stays as the template has it unless bit
    // 0x04 of the high byte takes it away.
    t_field->setFlag(false, kTQFieldFlagVGrid | kTQFieldFlagHGrid | kTQFieldFlagAutoTab | kTQFieldFlagDontSearch |
                                kTQFieldFlagDontWrap | kTQFieldFlagLockText | kTQFieldFlagShowLines);
    t_field->setFlag(false, kTQObjectFlagShowBorder | kTQObjectFlagOpaque | kTQObjectFlagShadow);
    t_field->setSharedText(false);

    uint8_t t_low = uint8_t(p_part.flags);
    uint8_t t_high = uint8_t(p_part.flags >> 8);
    if ((t_low & 0x10) != 0)
        t_field->setFlag(true, kFieldFlagMultipleHilites);
    if ((t_low & 0x20) != 0)
        SetText(t_field, kTQPropertyMargins, "14");
    if ((t_low & 0x40) != 0)
        t_field->setFlag(true, kTQFieldFlagShowLines);
    // Remembered because the lock bit below must not take traversal away from a list field. Flags
    // 0x0180 give a locked list that keeps traversal; 0x0100 gives a locked field without it.
    bool t_auto_select = (t_low & 0x80) != 0;
    if (t_auto_select)
    {
        // A list field, as its setter makes it: unwrapped and locked.
        t_field->setFlag(true, kTQFieldFlagListBehavior | kTQFieldFlagDontWrap | kTQFieldFlagLockText |
                                   kTQObjectFlagTraversalOn);
    }
    if ((t_high & 0x01) != 0)
    {
        t_field->setFlag(true, kTQFieldFlagLockText);
        if (!t_auto_select)
            t_field->setFlag(false, kTQObjectFlagTraversalOn);
    }
    if ((t_high & 0x02) != 0)
        t_field->setFlag(true, kTQFieldFlagAutoTab);
    if ((t_high & 0x04) != 0)
        t_field->setFlag(false, kTQFieldFlagFixedLineHeight);
    // Shared text is locked too, even when the record's own lock bit is off.
    if ((t_high & 0x08) != 0)
    {
        t_field->setSharedText(true);
        t_field->setFlag(true, kTQFieldFlagLockText);
    }
    if ((t_high & 0x10) != 0)
        t_field->setFlag(true, kTQFieldFlagDontSearch);
    if ((t_high & 0x20) != 0)
        t_field->setFlag(true, kTQFieldFlagDontWrap);
    if ((t_high & 0x80) != 0)
        t_field->setFlag(false, kTQObjectFlagVisible);
    SetAlign(t_field, p_part.text_align);

    // Border, opaque and shadow were cleared above, so a style without a case here shows none of
    // the three.
    switch (p_part.style)
    {
    case 0:
        t_field->setFlag(true, kTQObjectFlagThreeD);
        break;
    case 1:
        t_field->setFlag(true, kTQObjectFlagThreeD | kTQObjectFlagOpaque);
        break;
    case 2:
        t_field->setFlag(true, kTQObjectFlagThreeD | kTQObjectFlagOpaque | kTQObjectFlagShowBorder);
        break;
    case 4:
        t_field->setFlag(true, kTQObjectFlagOpaque | kTQObjectFlagShowBorder | kTQObjectFlagShadow);
        break;
    case 7:
        t_field->setFlag(true, kTQObjectFlagThreeD | kTQObjectFlagOpaque | kTQObjectFlagShowBorder);
        // Has to come after the flag bytes were read: bit 0x40 may have turned the lines on, and a
        // scrolling field drops them again.
        t_field->setFlag(false, kTQFieldFlagShowLines);
        // Without memory for the scrollbar the field is built without one.
        (void)t_field->setScrollbar(true, true);
        break;
    default:
        break;
    }
    if (p_part.outline)
        SetText(t_field, kTQPropertyForeColor, "white");

    // One field holds a separate set of paragraphs for each card id. A background field gets its
    // own texts first and then those the cards hold for it, in card order.
    for (const TQHyperCardText *t_text : p_texts)
    {
        TQParagraph *t_ring = TextToParagraphs(p_reader, *t_text);
        if (t_ring != nullptr)
            (void)t_field->setCardParagraphs(t_ring, t_text->card_id);
    }
    return t_field;
}

// style is the text given to the style property. The two flag words are kept apart for reading
// only; BuildButton joins them in one setFlag call.
struct ButtonStyle
{
    const char *style;
    uint32_t flags;
    uint32_t button_flags;
};

constexpr uint32_t kBorderOpaque3D = kTQObjectFlagShowBorder | kTQObjectFlagOpaque | kTQObjectFlagThreeD;
constexpr uint32_t kArmHilite = kTQButtonFlagArmBorder | kTQButtonFlagHiliteFill | kTQButtonFlagHiliteBorder;

// By legacy style 0-11; 7 has no row.
constexpr ButtonStyle kButtonStyles[] = {
    {"rectangle", kTQObjectFlagThreeD, 0},
    {"rectangle", kTQObjectFlagOpaque | kTQObjectFlagThreeD, kTQButtonFlagHiliteFill},
    {"rectangle", kBorderOpaque3D, kArmHilite},
    {"roundrect", kTQObjectFlagShowBorder | kTQObjectFlagOpaque, kTQButtonFlagHiliteFill},
    {"rectangle", kTQObjectFlagShowBorder | kTQObjectFlagOpaque | kTQObjectFlagShadow,
     kTQButtonFlagHiliteFill | kTQButtonFlagHiliteBorder},
    {"checkbox", kTQObjectFlagThreeD, 0},
    {"radiobutton", kTQObjectFlagThreeD, 0},
    {nullptr, 0, 0},
    {"standard", kBorderOpaque3D, kArmHilite},
    {"standard", kBorderOpaque3D, kArmHilite | kTQButtonFlagDefault},
    {"oval", 0, kTQButtonFlagHiliteFill},
    {"menu", kBorderOpaque3D, kTQButtonFlagArmBorder},
};

// An icon that came with the stack wins over a built-in one of the same id. If neither is known,
// as with id 77, the result is 330. This needs the reader's icon list, so buttons must be built
// before BuildImageGroup empties it.
uint32_t FindIcon(const TQHyperCardReader &p_reader, uint16_t p_id)
{
    for (const TQHyperCardBitmap &t_icon : p_reader.icons)
        if (t_icon.id == p_id)
            return p_id;
    return TQHyperCardMapIcon(p_id);
}

// The flags are cleared twice around the style setter, then filled from the flag bytes, then from
// the style table. Texts become menu text or per-card hilites, and the shared hilite is stored at
// the end.
TQControl *BuildButton(const TQHyperCardReader &p_reader, const TQHyperCardPart &p_part,
                       const std::vector<const TQHyperCardText *> &p_texts)
{
    TQButton *t_button = NewPart(g_template_button, p_part);
    if (t_button == nullptr)
        return nullptr;
    // Null for style 7 and for numbers of 12 and up. Such a button skips the style setter and the
    // table flags and keeps just what its flag bytes give it.
    const ButtonStyle *t_style = p_part.style < sizeof(kButtonStyles) / sizeof(kButtonStyles[0]) &&
                                         kButtonStyles[p_part.style].style != nullptr
                                     ? &kButtonStyles[p_part.style]
                                     : nullptr;
    constexpr uint32_t kCleared = kTQObjectFlagShowBorder | kTQObjectFlagOpaque | kTQObjectFlagShadow |
                                  kTQButtonFlagAlignMask | kTQObjectFlagTraversalOn | kTQButtonFlagAutoHilite |
                                  kTQButtonFlagSharedHilite | kTQButtonFlagShowIcon | kTQButtonFlagShowName |
                                  kTQButtonFlagArmFill | kTQButtonFlagArmBorder | kTQButtonFlagHiliteFill |
                                  kTQButtonFlagHiliteBorder;
    t_button->setFlag(false, kTQButtonStyleMask | kCleared);
    // The style's setter brings flags of its own: only its kind stays.
    if (t_style != nullptr)
        SetText(t_button, kTQPropertyStyle, t_style->style);
    // Clears the same set again except for the kind bits, which the setter has just chosen. Flags
    // taken from the record must be set after this line or they would be lost.
    t_button->setFlag(false, (kTQButtonStyleMask & ~kTQButtonKindMask) | kCleared);
    uint8_t t_low = uint8_t(p_part.flags);
    uint8_t t_high = uint8_t(p_part.flags >> 8);
    // The low four bits are the family, 0 to 15. A low byte of 0x93 gives family 3, a hilite kept
    // per card (0x10 on), a shown name (0x80) and auto-hilite.
    t_button->setFamily(t_low & 0x0F);
    bool t_shared = (t_low & 0x10) == 0;
    t_button->setFlag(t_shared, kTQButtonFlagSharedHilite);
    t_button->setFlag((t_low & 0x80) != 0, kTQButtonFlagShowName);
    // The mask 0x2F joins bit 0x20 with the family bits, so a button in a family hilites by itself
    // even when bit 0x20 is off.
    t_button->setFlag((t_low & 0x2F) != 0, kTQButtonFlagAutoHilite);
    t_button->setFlag((t_high & 0x01) != 0, kTQObjectFlagDisabled);
    if ((t_high & 0x80) != 0)
        t_button->setFlag(false, kTQObjectFlagVisible);

    // A text has two meanings here. For a shared hilite or card id 0 it is the button's menu text;
    // otherwise it is the hilite state on that one card, on when its first character is '1' and
    // off when it is empty.
    for (const TQHyperCardText *t_text : p_texts)
    {
        if (t_shared || t_text->card_id == 0)
        {
            TQStringRef t_menu = NativeString(t_text->text);
            if (t_menu != nullptr)
                t_button->setMenuText(t_menu);
            TQValueRelease(t_menu);
        }
        else if (TQCardData *t_record = new (std::nothrow) TQCardData(t_text->card_id))
        {
            t_record->setHilite(!t_text->text.empty() && t_text->text[0] == '1');
            // appendToList takes the list head by reference, so starting from null makes a ring of
            // this one record, stored under the card's id.
            TQCardData *t_ring = nullptr;
            t_record->appendToList(t_ring);
            t_button->setCardData(t_ring, t_text->card_id);
        }
    }

    bool t_icon_allowed = true;
    // Comes before the style block because checkboxes, radio buttons and menus replace the part's
    // own alignment.
    SetAlign(t_button, p_part.text_align);
    if (t_style != nullptr)
    {
        t_button->setFlag(true, t_style->flags | t_style->button_flags);
        if (p_part.style == 5 || p_part.style == 6)
        {
            t_icon_allowed = false;
            SetText(t_button, kTQPropertyTextAlign, "left");
        }
        // In a menu button the icon field holds no icon: its number goes to setMenuHistory. With
        // icons disallowed, the same number cannot be looked up as a picture further down.
        if (p_part.style == 11)
        {
            t_icon_allowed = false;
            SetText(t_button, kTQPropertyMenuMode, "option");
            SetText(t_button, kTQPropertyTextAlign, "center");
            t_button->setMenuHistory(p_part.icon_id);
            t_button->setLabelWidth(p_part.title_width);
        }
    }

    // A button with an icon ignores the part's font and gets a fixed small label, size 9 on a
    // height of 12.
    if (t_icon_allowed && p_part.icon_id != 0)
    {
        t_button->setIconId(kTQButtonIconIcon, FindIcon(p_reader, p_part.icon_id));
        t_button->setFlag(true, kTQButtonFlagShowIcon);
        SetFont(t_button, "textfont", 9, kPlainStyle);
        t_button->setTextHeight(12);
    }
    else
    {
        // Line height is four thirds of the text size, rounded down: 12 gives 16 and 10 gives 13.
        t_button->setTextHeight(uint16_t(uint32_t(p_part.text_size) * 4 / 3));
        SetPartFont(p_reader, t_button, p_part);
    }
    if (p_part.outline)
        SetText(t_button, kTQPropertyForeColor, "white");
    // A shared hilite has one state for all cards, stored under card id 0 and taken from bit 0x40.
    // Without sharing, that bit is not used and the states come from the texts above.
    if (t_shared)
        if (TQCardData *t_record = new (std::nothrow) TQCardData(0))
        {
            t_record->setHilite((t_low & 0x40) != 0);
            TQCardData *t_ring = nullptr;
            t_record->appendToList(t_ring);
            t_button->setCardData(t_ring, 0);
        }
    return t_button;
}

// The parts of a card or background in part order, each with the texts that
// attach to it: a field with the text's part id, or failing that a button.
void BuildParts(const TQHyperCardReader &p_reader, const TQHyperCardCard &p_owner,
                const std::vector<const TQHyperCardText *> &p_texts, std::vector<TQControl *> &r_controls)
{
    // Runs parallel to the owner's parts: entry i holds the texts of part i. The pointers lead
    // into the reader's records, which must stay in place until the controls are built.
    std::vector<std::vector<const TQHyperCardText *>> t_attached(p_owner.parts.size());
    for (const TQHyperCardText *t_text : p_texts)
    {
        // The part count serves as "not found". A text whose part id matches nothing keeps that
        // value and is attached nowhere.
        size_t t_found = p_owner.parts.size();
        // Fields are searched completely before buttons, so if a button and a field both have id
        // 3, the text goes to the field even when the button comes first. Within one kind the
        // first match wins.
        for (uint8_t t_kind : {kTQHyperCardPartField, kTQHyperCardPartButton})
        {
            for (size_t i = 0; i < p_owner.parts.size() && t_found == p_owner.parts.size(); i++)
                if (p_owner.parts[i].kind == t_kind && p_owner.parts[i].id == t_text->part_id)
                    t_found = i;
            if (t_found != p_owner.parts.size())
                break;
        }
        if (t_found != p_owner.parts.size())
            t_attached[t_found].push_back(t_text);
    }
    for (size_t i = 0; i < p_owner.parts.size(); i++)
    {
        const TQHyperCardPart &t_part = p_owner.parts[i];
        TQControl *t_control = t_part.kind == kTQHyperCardPartField ? BuildField(p_reader, t_part, t_attached[i])
                                                                     : BuildButton(p_reader, t_part, t_attached[i]);
        if (t_control != nullptr)
            r_controls.push_back(t_control);
    }
}

TQImage *BuildImage(TQHyperCardBitmap &x_bitmap)
{
    TQImageBitmap *t_pixels = nullptr;
    TQRectangle t_rect{};
    bool t_made = TQHyperCardBitmapToBitmap(x_bitmap, t_pixels, t_rect);
    // The source bits are given up whether or not the conversion worked, so a record can yield one
    // image at most. Callers must set the record's visible member before they come here.
    x_bitmap.freeBits();
    if (!t_made || g_template_image == nullptr)
    {
        TQImageBitmapDestroy(t_pixels);
        return nullptr;
    }
    TQImage *t_image = static_cast<TQImage *>(g_template_image->clone(false, 0, false));
    // t_pixels remains this function's to destroy on success and failure alike. A clone that could
    // not take the pixels is deleted here, since nothing else knows of it yet.
    if (t_image == nullptr || !t_image->setBitmap(t_pixels, false))
    {
        delete t_image;
        TQImageBitmapDestroy(t_pixels);
        return nullptr;
    }
    TQImageBitmapDestroy(t_pixels);
    // The image keeps the record's id instead of getting a new one, because cards list their
    // picture by that id and buttons refer to a stack's own icons by theirs.
    t_image->setId(x_bitmap.id);
    t_image->setRect(t_rect);
    SetName(t_image, x_bitmap.name);
    t_image->setHotSpot(x_bitmap.x_hot, x_bitmap.y_hot);
    if (!x_bitmap.visible)
        t_image->setFlag(false, kTQObjectFlagVisible);
    return t_image;
}

TQGroup *NewGroup()
{
    if (g_template_group == nullptr)
        return nullptr;
    TQGroup *t_group = static_cast<TQGroup *>(g_template_group->clone(false, 0, false));
    if (t_group == nullptr)
        return nullptr;
    // Backgrounds and the icon and cursor groups all start from this, so a change to these two
    // flags affects both uses.
    t_group->setFlag(false, kTQGroupFlagNotBackground);
    t_group->setFlag(true, kTQGroupFlagSharedBehavior);
    return t_group;
}

// A group of images that no card shows: the icons or the cursors.
void BuildImageGroup(TQStack *p_stack, const char *p_name, std::vector<TQHyperCardBitmap> &x_bitmaps)
{
    // A stack without icons or cursors gets no empty group, and no id is used up for it.
    if (x_bitmaps.empty())
        return;
    TQGroup *t_group = NewGroup();
    if (t_group == nullptr)
        return;
    t_group->setId(++g_hypercard_max_id);
    SetName(t_group, p_name);
    for (TQHyperCardBitmap &t_bitmap : x_bitmaps)
        if (TQImage *t_image = BuildImage(t_bitmap))
            t_group->appendChild(t_image);
    x_bitmaps.clear();
    p_stack->appendControl(t_group);
}

// Id 0 means that a card or background has no picture, so it matches nothing, not even a record
// whose id is 0.
TQHyperCardBitmap *FindBitmap(TQHyperCardReader &x_reader, uint32_t p_id)
{
    for (TQHyperCardBitmap &t_bitmap : x_reader.bitmaps)
        if (t_bitmap.id == p_id && p_id != 0)
            return &t_bitmap;
    return nullptr;
}

TQGroup *BuildBackground(TQHyperCardReader &x_reader, const TQHyperCardBackground &p_background,
                         const std::vector<const TQHyperCardText *> &p_texts, std::vector<uint32_t> &x_used_bitmaps)
{
    TQGroup *t_group = NewGroup();
    if (t_group == nullptr)
        return nullptr;
    // Keeps the legacy id: the cards were built earlier and already list their background by it.
    t_group->setId(p_background.id);
    SetName(t_group, p_background.name);
    SetScript(t_group, p_background.script);
    t_group->setRect(TQRectangleMake(0, 0, x_reader.card_width, x_reader.card_height));
    if ((p_background.flags & kTQHyperCardDontSearch) != 0)
        t_group->setFlag(true, kTQGroupFlagDontSearch);
    if ((p_background.flags & kTQHyperCardCantDelete) != 0)
        t_group->setFlag(true, kTQGroupFlagCantDelete);
    // The id is marked as used even if the image cannot be built, so the later pass over the
    // remaining pictures skips it. The picture is added ahead of the parts, making it the group's
    // first child.
    if (TQHyperCardBitmap *t_bitmap = FindBitmap(x_reader, p_background.bitmap_id))
    {
        t_bitmap->visible = (p_background.flags & kTQHyperCardHidePicture) == 0;
        x_used_bitmaps.push_back(t_bitmap->id);
        if (TQImage *t_image = BuildImage(*t_bitmap))
            t_group->appendChild(t_image);
    }
    std::vector<TQControl *> t_controls;
    BuildParts(x_reader, p_background, p_texts, t_controls);
    for (TQControl *t_control : t_controls)
        t_group->appendChild(t_control);
    return t_group;
}

}  // namespace

uint32_t TQHyperCardMapIcon(uint32_t p_id)
{
    // The rows of the built-in icons this engine knows; the others show 330.
    static constexpr struct
    {
        uint32_t legacy, engine;
    } kIcons[] = {{24694, 330}, {2002, 361}, {1000, 344}, {1004, 342}, {1005, 343}};
    for (const auto &t_row : kIcons)
        if (t_row.legacy == p_id)
            return t_row.engine;
    return 330;
}

// Cards come first, because walking them collects the background texts and sets the visibility of
// their pictures. Backgrounds, remaining pictures, icons, cursors and sounds follow. Without a
// stack the result is null; after that a failed object is left out and the import goes on. The
// reader's main lists are empty at the end.
TQStack *TQHyperCardBuildStack(TQHyperCardReader &x_reader)
{
    if (g_template_stack == nullptr)
        return nullptr;
    TQStack *t_stack = g_template_stack->createCopyAsNewStack();
    if (t_stack == nullptr)
        return nullptr;
    t_stack->setLegacyAddressing(true);
    t_stack->setFlag(true, kStackFlagHcStack);
    SetBool(t_stack, kTQPropertyDynamicPaths, true);
    size_t t_slash = x_reader.file_name.rfind('/');
    // "stacks/Home" becomes "Home"; a name without a slash is used whole.
    SetName(t_stack, t_slash == std::string::npos ? x_reader.file_name : x_reader.file_name.substr(t_slash + 1));
    TQStringRef t_script = NativeString(x_reader.script);
    if (t_script != nullptr)
        t_stack->setScript(t_script);
    TQValueRelease(t_script);
    t_stack->setRect(TQRectangleMake(0, 0, x_reader.card_width, x_reader.card_height));
    SetFont(t_stack, "helvetica", 12, kPlainStyle);
    // The same four thirds as for buttons: 12 point on a height of 16.
    t_stack->setTextHeight(16);

    std::vector<TQHyperCardCardOrderEntry> t_order = x_reader.cardOrder();
    // The texts of background parts that cards hold go to their background.
    std::vector<std::vector<const TQHyperCardText *>> t_background_texts(x_reader.backgrounds.size());
    // Returns the number of backgrounds when the id is unknown, so callers must compare the result
    // with the size before using it as an index.
    auto t_background_index = [&](uint32_t p_id) {
        for (size_t i = 0; i < x_reader.backgrounds.size(); i++)
            if (x_reader.backgrounds[i].id == p_id)
                return i;
        return x_reader.backgrounds.size();
    };
    // A background's own texts go in first; the card loop adds those held by cards behind them.
    for (size_t i = 0; i < x_reader.backgrounds.size(); i++)
        for (const TQHyperCardText &t_text : x_reader.backgrounds[i].texts)
            t_background_texts[i].push_back(&t_text);

    std::vector<uint32_t> t_used_bitmaps;
    std::vector<TQCard *> t_cards;
    for (const TQHyperCardCardOrderEntry &t_entry : t_order)
    {
        TQHyperCardCard *t_record = nullptr;
        // The search does not stop at a match, so of several cards with the same id the last one
        // is used. An order entry without a card is skipped.
        for (TQHyperCardCard &t_each : x_reader.cards)
            if (t_each.id == t_entry.id)
                t_record = &t_each;
        if (t_record == nullptr || g_template_card == nullptr)
            continue;
        TQCard *t_card = g_template_card->clone(false, false, t_stack);
        if (t_card == nullptr)
            continue;
        t_card->setId(t_record->id);
        SetName(t_card, t_record->name);
        SetScript(t_card, t_record->script);
        t_card->setDontSearch((t_record->flags & kTQHyperCardDontSearch) != 0);
        t_card->setCantDelete((t_record->flags & kTQHyperCardCantDelete) != 0);
        // The mark belongs to the order entry, not to the card record. When the reader has no
        // pages, the clone's mark is left alone.
        if (!x_reader.pages.empty())
            t_card->setMark(t_entry.marked);
        (void)t_card->appendObjectId(t_record->background_id);
        // Just the visibility is settled here; the image is built after all cards and backgrounds.
        // If several cards name the same picture, the last one in card order decides.
        if (TQHyperCardBitmap *t_bitmap = FindBitmap(x_reader, t_record->bitmap_id))
            t_bitmap->visible = (t_record->flags & kTQHyperCardHidePicture) == 0;
        if (t_record->bitmap_id != 0)
            (void)t_card->appendObjectId(t_record->bitmap_id);

        std::vector<const TQHyperCardText *> t_own;
        for (const TQHyperCardText &t_text : t_record->texts)
        {
            // A card also holds texts for parts of its background. Those are passed to the
            // background's list and carry their card id along; if the background is unknown they
            // are dropped.
            if (t_text.card_part)
                t_own.push_back(&t_text);
            else if (size_t t_index = t_background_index(t_record->background_id);
                     t_index < x_reader.backgrounds.size())
                t_background_texts[t_index].push_back(&t_text);
        }
        std::vector<TQControl *> t_controls;
        BuildParts(x_reader, *t_record, t_own, t_controls);
        // The stack owns a card's controls and the card just lists their ids, after its background
        // and picture. Controls of a background become children of its group instead.
        for (TQControl *t_control : t_controls)
        {
            t_control->setOwner(t_stack);
            t_stack->appendControl(t_control);
            (void)t_card->appendObjectId(t_control->getId());
        }
        t_stack->appendCard(t_card);
    }

    // Must follow the card loop, since the text lists are complete only once all cards have been
    // read.
    for (size_t i = 0; i < x_reader.backgrounds.size(); i++)
        if (TQGroup *t_group =
                BuildBackground(x_reader, x_reader.backgrounds[i], t_background_texts[i], t_used_bitmaps))
        {
            t_group->setOwner(t_stack);
            t_stack->appendControl(t_group);
        }

    // What the backgrounds did not take, chiefly card pictures, goes straight into the stack,
    // where the cards find it by the id they listed.
    for (TQHyperCardBitmap &t_bitmap : x_reader.bitmaps)
    {
        bool t_used = false;
        for (uint32_t t_id : t_used_bitmaps)
            t_used = t_used || t_id == t_bitmap.id;
        if (t_used)
            continue;
        if (TQImage *t_image = BuildImage(t_bitmap))
        {
            t_image->setOwner(t_stack);
            t_stack->appendControl(t_image);
        }
    }
    // Placed after all buttons are built, because this call empties the icon list that FindIcon
    // searches.
    BuildImageGroup(t_stack, "HC Icons", x_reader.icons);
    BuildImageGroup(t_stack, "HC cursors", x_reader.cursors);

    for (TQHyperCardSound &t_sound : x_reader.sounds)
    {
        TQAudioClip *t_clip = new (std::nothrow) TQAudioClip;
        if (t_clip == nullptr)
            continue;
        TQAudioSamples t_samples;
        void *t_data = nullptr;
        // The samples are copied out of the reader, which is emptied below. A sound without
        // samples skips the copy and still becomes a clip, with null data and size 0; if the copy
        // fails, the sound is left out.
        if (!t_sound.samples.empty() && !TQMemoryAllocateCopy(t_sound.samples.data(), t_sound.samples.size(), t_data))
        {
            delete t_clip;
            continue;
        }
        t_samples.data = static_cast<uint8_t *>(t_data);
        t_samples.size = uint32_t(t_sound.samples.size());
        // Describes the data as one channel of signed one-byte samples, which makes the byte count
        // also the sample count.
        t_samples.format = kTQAudioFormatSigned;
        t_samples.channels = 1;
        t_samples.sample_size = 1;
        // The rate is held at the largest 16-bit value: 70000 becomes 65535, where a plain cast
        // would wrap to 4464.
        t_samples.rate = uint16_t(t_sound.rate > 0xFFFF ? 0xFFFF : t_sound.rate);
        t_clip->setSamples(t_samples);
        SetName(t_clip, t_sound.name);
        t_stack->appendAudioClip(t_clip);
        t_clip->setId(t_sound.id);
    }

    // From here on the text pointers gathered above are stale, so nothing that uses them may be
    // added after this line.
    x_reader.cards.clear();
    x_reader.backgrounds.clear();
    x_reader.bitmaps.clear();
    x_reader.sounds.clear();
    // Comes last because parts and image groups raise the counter as they are built; read earlier,
    // it would miss their ids.
    t_stack->setId(g_hypercard_max_id);
    return t_stack;
}

// Returns 0 with r_stack set, or 2 with r_stack untouched when reading fails or no stack could be
// made.
uint32_t TQHyperCardImport(const char *p_path, TQFileHandle *p_stream, TQStack *&r_stack)
{
    TQHyperCardReader t_reader;
    if (TQHyperCardImportRead(p_path, p_stream, t_reader) != 0)
        return 2;
    TQStack *t_stack = TQHyperCardBuildStack(t_reader);
    if (t_stack == nullptr)
        return 2;

    // A log beyond its first line shows in the status stack, when there is one.
    TQStringRef t_log = TQHyperCardGetLog();
    // Receives the position of the newline, but just the fact that one exists counts. A log of a
    // single line without a newline opens nothing, nor does any log while error dialogs are
    // locked.
    uindex_t t_line_end = 0;
    TQStack *t_default = TQStackGetDefault();
    if (t_log != nullptr && TQStringFirstIndexOfChar(t_log, '\n', 0, kTQStringCompareExact, t_line_end) && !g_lockerrordialogs &&
        t_default != nullptr)
        if (TQStack *t_status = t_default->findStackByName(TQSTR("HyperCard Import Status")))
            (void)t_status->openInMode(t_default->getRect(), kTQWindowModeModeless, nullptr, 0, 0);
    r_stack = t_stack;
    return 0;
}
