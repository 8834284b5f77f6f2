// The record of the fields every object shares, for every save version, and
// the extended block that carries what later versions added.

#include "engine/objects/object/object-record.h"

#include "engine/objects/messages/behaviors.h"
#include "engine/objects/object/custom-property-sets.h"
#include "engine/objects/object/object-stream.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/exec-errors.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/error-list.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Writes and reads the binary record of an object's common fields, in a layout that shifts with
// the file version, plus an optional length-prefixed block for later additions. saveRecord decides
// which optional fields are present, announces them in a presence word and writes them in a fixed
// order that loadRecord has to repeat. Both pass the block to saveExtendedData and
// loadExtendedData through object streams. Fonts are stored as indexes into one table shared by
// the whole program, so it must be filled before records using it are saved and before non-stack
// objects are loaded. A status is carried from step to step, and the first failure ends the work.
TQSavePoint TQSaveOrigin = {0, 0};

namespace
{

// Flag word bits the record itself reads and writes.
constexpr uint32_t kFlagFontFields = 0x8;

// Bits of the presence word.
constexpr uint16_t kPresencePatternCount = 0x000F;
// The bit values do not give the order of the fields in the file: opacity has a low bit here, yet
// its byte comes after the extended block. Change the order of the fields in saveRecord and
// loadRecord together.
constexpr uint16_t kPresenceExtended = 0x0010;
constexpr uint16_t kPresenceOpacity = 0x0020;
// The three option bits carry their value in the presence word itself, with no bytes following.
// They are scattered: bit 1 of m_option_bits goes to 0x0200, bit 2 to 0x0080 and bit 4 to 0x0040.
constexpr uint16_t kPresenceOption2 = 0x0040;
constexpr uint16_t kPresenceOption1 = 0x0080;
constexpr uint16_t kPresenceScriptElsewhere = 0x0100;
constexpr uint16_t kPresenceOption0 = 0x0200;
constexpr uint16_t kPresenceInk = 0x0400;
constexpr uint16_t kPresenceAltId = 0x0800;
constexpr uint16_t kPresenceTooltip = 0x1000;
constexpr uint16_t kPresenceShadow = 0x2000;
constexpr uint16_t kPresenceBorder = 0x4000;
constexpr uint16_t kPresenceCustomSets = 0x8000;

// Parts of the base block of the extended data.
constexpr uint32_t kPartCustomSets = 0x01;
// The bodies of the parts follow the tag from the lowest bit to the highest. A new part needs a
// higher bit and a body after the others, so that a reader without it can still skip to the end of
// the block.
constexpr uint32_t kPartBehavior = 0x02;
constexpr uint32_t kPartEffects = 0x04;
constexpr uint32_t kPartLayerMode = 0x08;
constexpr uint32_t kPartFontBits = 0x10;
constexpr uint32_t kPartTheme = 0x20;

// Old files wrote scripts longer than this outside the main record.
constexpr uindex_t kShortScriptLimit = 65534;


// A record stores the position of an entry here, so entries must not be reordered between building
// the table and saving or loading records. An entry with a name holds its own reference to it
// until TQFontTableClear.
std::vector<TQFontTableEntry> s_font_table;

// Gives the number of colour or pattern slots a mask byte stands for; 0x05 has two bits set and so
// two slots.
uint16_t PopCount(uint32_t bits)
{
    return uint16_t(__builtin_popcount(bits));
}

// Bytes the handle says it has left; false when it cannot say.
bool BytesLeft(TQFileHandle *handle, uint64_t &r_left)
{
    // A size of 0 counts as unknown, not as an empty file. With size 100 and position 40 the
    // answer is 60; when the answer is false, loadRecord goes without its check of the colour
    // count against the remaining bytes.
    uint64_t t_size = TQFileHandleGetSize(handle);
    uint64_t t_position = TQFileHandleTell(handle);
    if (t_size == 0 || t_position > t_size)
        return false;
    r_left = t_size - t_position;
    return true;
}

// The outputs are set only when there is a behavior. saveRecord needs just the result, to choose
// the extended block, while saveExtendedData also writes the values.
bool GetBehavior(const TQObject *object, uint32_t &r_id, TQNameRef &r_stack)
{
    const TQBehavior *t_behavior = object->getBehavior();
    if (t_behavior == nullptr)
        return false;
    r_id = t_behavior->getId();
    r_stack = t_behavior->getStackName();
    return true;
}

}  // namespace

// ---- helpers ----

uint8_t TQObjectRecordCheckByte(uint32_t flags, uint32_t id)
{
    // The id is mixed with the complement of itself with its halves exchanged, then with the flags
    // and a constant, and eight scattered bits are packed into a byte, the first picked bit
    // lowest. Flags 0 and id 0 give the mixed word 0x61C88646, in which only bit 30 of the picked
    // bits is set, so the result is 0x80.
    uint32_t t_folded = id ^ ~((id << 16) | (id >> 16));
    uint32_t t_mixed = flags ^ 0x9E3779B9u ^ t_folded;
    static const uint8_t kPicked[8] = {3, 7, 11, 14, 18, 21, 26, 30};
    uint8_t t_byte = 0;
    for (uint32_t i = 0; i < 8; i++)
        t_byte = uint8_t(t_byte | (((t_mixed >> kPicked[i]) & 1u) << i));
    return t_byte;
}

// Finds the index a record stores for a font. Null and empty names count as the same, case is
// ignored, and style, size and the unicode mark must match exactly; with duplicates the first one
// wins.
int32_t TQFontTableLookup(TQNameRef name, uint16_t style, uint16_t size, bool unicode)
{
    // saveRecord narrows this -1 to 65535. TQFontTableAdd stops at 65535 entries, so 65535 is
    // beyond the last possible index and TQFontTableGet answers it with its defaults.
    if (s_font_table.empty())
        return -1;
    for (size_t i = 0; i < s_font_table.size(); i++)
    {
        const TQFontTableEntry &t_entry = s_font_table[i];
        bool t_same_name = (name == nullptr || TQNameIsEmpty(name))
                               ? (t_entry.name == nullptr || TQNameIsEmpty(t_entry.name))
                               : t_entry.name != nullptr && TQNameIsEqualToCaseless(t_entry.name, name);
        if (t_same_name && t_entry.style == style && t_entry.size == size && t_entry.unicode == unicode)
            return int32_t(i);
    }
    return int32_t(s_font_table.size() - 1);
}

// The name handed back is borrowed from the table, so a caller that keeps it past TQFontTableClear
// must retain it first.
void TQFontTableGet(uint16_t index, TQNameRef &r_name, uint16_t &r_style, uint16_t &r_size, bool &r_unicode)
{
    // An index outside the table is not an error: the object still loads, with a default font.
    // This also covers a table that has not been filled yet.
    if (index >= s_font_table.size())
    {
        r_name = TQNAME("Helvetica");
        r_style = 85;
        r_size = 14;
        r_unicode = false;
        return;
    }
    const TQFontTableEntry &t_entry = s_font_table[index];
    r_name = t_entry.name != nullptr ? t_entry.name : kTQEmptyName;
    r_style = t_entry.style;
    r_size = t_entry.size;
    r_unicode = t_entry.unicode;
}

bool TQFontTableAdd(TQNameRef name, uint16_t style, uint16_t size, bool unicode)
{
    // Records store the index in 16 bits. At 65535 entries the highest index is 65534, and one
    // more entry would take 65535, the value written when the table is empty.
    if (s_font_table.size() >= 0xFFFF)
        return false;
    // The reference taken here belongs to the table, so the caller keeps its own and still has to
    // release it.
    TQFontTableEntry t_entry = {name != nullptr ? TQValueRetain(name) : nullptr, style, size, unicode};
    s_font_table.push_back(t_entry);
    return true;
}

void TQFontTableClear()
{
    // The entries hold plain pointers, so clearing the vector alone would leak the references
    // taken in TQFontTableAdd.
    for (TQFontTableEntry &t_entry : s_font_table)
        if (t_entry.name != nullptr)
            TQValueRelease(t_entry.name);
    s_font_table.clear();
}

uint32_t TQFontTableGetCount()
{
    return uint32_t(s_font_table.size());
}

// The position in the list is the value kept in m_theme, while files carry the name. The limit of
// 3 is repeated in TQInterfaceThemeFromName and saveExtendedData and has to change with the list.
const char *const kTQInterfaceThemeNames[3] = {"", "native", "legacy"};

namespace
{

// The position is the value kept in m_theme_class, for example 2 for "checkbox" and 18 for
// "slider". Files store the name, so renaming an entry makes loadExtendedData reject files that
// used the old one.
const char *const kControlTypeNames[23] = {
    "",        "button",     "checkbox",    "radiobutton",  "tabbutton", "tabpane",     "label",      "inputfield",
    "list",    "menu",       "menuitem",    "optionmenu",   "pulldownmenu", "combobox", "popupmenu",  "progressbar",
    "richtext", "scrollbar", "slider",      "spinarrows",   "tooltip",   "window",      "messagebox",
};

// Compares without regard to case and returns the position of the first match. r_value stays
// untouched when nothing matches, so callers must look at the result first.
bool FromName(TQStringRef name, const char *const *names, uint32_t count, uint32_t &r_value)
{
    for (uint32_t i = 0; i < count; i++)
        if (TQStringIsEqualToNativeChars(name, reinterpret_cast<const char_t *>(names[i]), uindex_t(strlen(names[i])),
                                         kTQStringCompareCaseless))
        {
            r_value = i;
            return true;
        }
    return false;
}

}  // namespace

bool TQInterfaceControlTypeName(uint32_t value, const char *&r_name)
{
    // Values run from 0 to 22. saveExtendedData depends on this refusal to fail the save instead
    // of indexing past the names.
    if (value >= 23)
        return false;
    r_name = kControlTypeNames[value];
    return true;
}

bool TQInterfaceControlTypeFromName(TQStringRef name, uint32_t &r_value)
{
    return FromName(name, kControlTypeNames, 23, r_value);
}

bool TQInterfaceThemeFromName(TQStringRef name, uint32_t &r_value)
{
    return FromName(name, kTQInterfaceThemeNames, 3, r_value);
}

// ---- the base record ----

namespace
{

// saveRecord and saveExtendedData both ask this, and the answers must agree, because the font bits
// part makes sense only beside the font fields. A text height alone is enough: font bits 0 with
// height 18 still gives true. So does bit 0x40 on the owner.
bool WritesFontFields(const TQObject &object)
{
    const TQObject *t_owner = object.getOwner();
    return (object.getFontBits() & 0x47) != 0 || object.getTextHeight() != 0 ||
           (t_owner != nullptr && (t_owner->getFontBits() & 0x40) != 0);
}

// Writes through a fresh object stream and patches the block's length in
// front of it; old versions put the script first and a 0 byte last.
template <typename Body>
uint32_t WriteExtendedBlock(TQFileHandle *handle, bool old_form, Body body)
{
    uint64_t t_start = TQFileHandleTell(handle);
    // TQFileHandleWriteAt is given a 32-bit offset below, so a block that starts beyond that range
    // could not have its length patched.
    if (t_start > UINT32_MAX)
        return kTQStreamStatusError;
    // Holds the place of the length, which is known only once the body has been written.
    uint32_t t_status = TQFileHandleWriteUInt32(0, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    {
        // The stream lives in its own scope and is flushed before the position is read again;
        // otherwise buffered bytes would be missing from the length.
        std::unique_ptr<TQObjectOutputStream> t_stream(new (std::nothrow) TQObjectOutputStream(handle));
        if (t_stream == nullptr)
            return kTQStreamStatusError;
        t_status = body(*t_stream);
        if (t_status == kTQStreamStatusSuccess)
            t_status = t_stream->flush(true);
    }
    if (t_status == kTQStreamStatusSuccess && old_form)
        t_status = TQFileHandleWriteUInt8(0, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // The four bytes of the length itself are not counted, but the closing 0 byte of the old form
    // is. A block starting at 1000 and ending at 1030 gets 26.
    uint64_t t_length = TQFileHandleTell(handle) - t_start - 4;
    if (t_length > UINT32_MAX)
        return kTQStreamStatusError;
    // The patch is a raw write, so the word is put together by hand with the high byte first.
    uint8_t t_word[4] = {uint8_t(t_length >> 24), uint8_t(t_length >> 16), uint8_t(t_length >> 8), uint8_t(t_length)};
    return TQFileHandleWriteAt(t_word, 4, uint32_t(t_start), handle);
}

}  // namespace

// Settles the flags and the layout first, then writes the fields in file order. The tests for
// extended data here must cover each part saveExtendedData can write, or that part is silently
// left out when nothing else asks for the block.
uint32_t TQObject::saveRecord(TQFileHandle *handle, TQObject *card, bool force_extended, uint32_t version)
{
    bool t_unicode = version >= kTQStackFileVersion7000;
    bool t_font_fields = WritesFontFields(*this);
    uint32_t t_behavior_id;
    TQNameRef t_behavior_stack;
    // The block can also be forced. The base part may then have nothing to store, and a new-form
    // block can end up with length 0, which loadRecord accepts.
    bool t_extended = (version >= kTQStackFileVersion2700 && force_extended) ||
                      (!t_unicode && TQCustomPropertySetsNeedExtendedBlock(this)) ||
                      GetBehavior(this, t_behavior_id, t_behavior_stack) || hasBitmapEffects() ||
                      getLayerModeBits() != 0 || (t_font_fields && (m_font_bits & 7) != 7) || m_theme != 0 ||
                      m_theme_class != 0;

    // When a card is passed in, 0 is stored in place of the object's id. The check byte at the end
    // is computed from this stored value, not from m_id.
    uint32_t t_id = card != nullptr ? 0 : m_id;
    uint32_t t_status = TQFileHandleWriteUInt32(t_id, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteName(m_name, t_unicode, 2, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    bool t_has_script = !TQStringIsEmpty(m_script);
    if (t_has_script)
        m_flags |= kTQObjectFlagHasScript;
    // The flags written are a copy, so the font bit and the moved script do not disturb the live
    // object. Only the script bit is set in m_flags itself, just above.
    uint32_t t_flags = t_has_script ? m_flags : m_flags & ~kTQObjectFlagHasScript;
    if (t_font_fields)
        t_flags |= kFlagFontFields;
    uint16_t t_presence = uint16_t((m_pattern_count & kPresencePatternCount) | (t_extended ? kPresenceExtended : 0));
    // Before version 7000 the script leaves the main record when it is too long or when an
    // extended block exists. A script of 65534 characters with no block stays inline, one of 65535
    // moves. Clearing the flag tells the reader not to expect it here, and the presence bit tells
    // it to look further on.
    if (!t_unicode && ((t_has_script && TQStringGetLength(m_script) > kShortScriptLimit) || t_extended))
    {
        t_flags &= ~kTQObjectFlagHasScript;
        t_presence |= kPresenceScriptElsewhere;
    }
    t_status = TQFileHandleWriteUInt32(t_flags, handle);

    if (t_status == kTQStreamStatusSuccess && t_font_fields)
    {
        TQNameRef t_font_name = nullptr;
        uint16_t t_size = 0, t_style = 0;
        (void)getTextFontAttributes(t_font_name, t_size, t_style);
        // The table must already hold this font, because saving adds nothing to it.
        int32_t t_index = TQFontTableLookup(t_font_name, t_style, t_size, (m_font_bits & 0x40) != 0);
        t_status = TQFileHandleWriteUInt16(uint16_t(t_index), handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt16(m_text_height, handle);
    }
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQObjectFlagHasScript) != 0)
        t_status = TQFileHandleWriteString(m_script, t_unicode, 2, handle);

    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(m_mask, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(m_color_count, handle);
    // A colour without a name is written with an empty one, since the reader expects a name after
    // each triple. loadRecord turns empty names back into null slots.
    for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < m_color_count; i++)
    {
        t_status = TQFileHandleWriteUInt16(m_colors[i].red, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt16(m_colors[i].green, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt16(m_colors[i].blue, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteString(m_color_names[i] != nullptr ? m_color_names[i] : kTQEmptyString,
                                               t_unicode, 2, handle);
    }
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    // A missing bit means the default: border 2, shadow 4, no tooltip, alternate id 0, ink 3,
    // opacity 100. loadRecord leaves the member as it was in that case, so these numbers must
    // match the values of a newly made object.
    if (m_custom_properties != nullptr)
        t_presence |= kPresenceCustomSets;
    if (m_border_width != 2)
        t_presence |= kPresenceBorder;
    if (m_shadow_offset != 4)
        t_presence |= kPresenceShadow;
    if (!TQStringIsEmpty(m_tooltip))
        t_presence |= kPresenceTooltip;
    if (m_alt_id != 0)
        t_presence |= kPresenceAltId;
    if (m_ink != 3)
        t_presence |= kPresenceInk;
    // Files before version 2700 have no place for opacity, so a value other than 100 is dropped
    // there.
    if (version >= kTQStackFileVersion2700 && m_opacity != 100)
        t_presence |= kPresenceOpacity;
    if ((m_option_bits & 1) != 0)
        t_presence |= kPresenceOption0;
    if ((m_option_bits & 2) != 0)
        t_presence |= kPresenceOption1;
    if ((m_option_bits & 4) != 0)
        t_presence |= kPresenceOption2;

    // The low four bits give the number of pattern ids that follow at once, so the word has to be
    // complete before it is written.
    t_status = TQFileHandleWriteUInt16(t_presence, handle);
    for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < m_pattern_count; i++)
        t_status = TQFileHandleWriteUInt32(m_patterns[i].id, handle);
    // The position is shifted by the global save origin, which is zero unless set elsewhere: x 10
    // with an origin h of 5 is stored as 15. The sum is cut to 16 bits, and loadRecord takes the
    // stored number as it is.
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteInt16(int16_t(m_rect.x + TQSaveOrigin.h), handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteInt16(int16_t(m_rect.y + TQSaveOrigin.v), handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(m_rect.width, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(m_rect.height, handle);

    // The presence bit is set for all versions when custom properties exist, but these bytes
    // follow it only before version 7000. The reader makes the same version test, so the two stay
    // in step.
    if (t_status == kTQStreamStatusSuccess && !t_unicode && (t_presence & kPresenceCustomSets) != 0)
        t_status = saveUnnamedCustomPropertySet(handle);
    if (t_status == kTQStreamStatusSuccess && (t_presence & kPresenceBorder) != 0)
        t_status = TQFileHandleWriteUInt8(m_border_width, handle);
    if (t_status == kTQStreamStatusSuccess && (t_presence & kPresenceShadow) != 0)
        t_status = TQFileHandleWriteInt8(m_shadow_offset, handle);
    if (t_status == kTQStreamStatusSuccess && (t_presence & kPresenceTooltip) != 0)
    {
        // Tooltips have three encodings by version: the legacy form below 5500, UTF-8 up to 7000
        // and the general string form from there on. The same split appears in loadRecord.
        if (version < kTQStackFileVersion5500)
            t_status = TQFileHandleWriteStringLegacy(m_tooltip, false, 2, handle);
        else if (!t_unicode)
            t_status = TQFileHandleWriteUTF8CString(m_tooltip, 2, handle);
        else
            t_status = TQFileHandleWriteString(m_tooltip, true, 2, handle);
    }
    if (t_status == kTQStreamStatusSuccess && (t_presence & kPresenceAltId) != 0)
        t_status = TQFileHandleWriteUInt16(m_alt_id, handle);
    // An ink with bit 7 set is an image's legacy blend, written as it is.
    if (t_status == kTQStreamStatusSuccess && (t_presence & kPresenceInk) != 0)
        t_status = TQFileHandleWriteUInt8(
            version < kTQStackFileVersion2700 && m_ink > 24 && (m_ink & 0x80) == 0 ? 3 : m_ink, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    // In the old form the script opens the block even when it is empty, because the reader starts
    // by taking a string from it. In the new form the script is already in the main record.
    if (t_extended)
        t_status = WriteExtendedBlock(handle, !t_unicode, [&](TQObjectOutputStream &stream) {
            uint32_t t_inner = kTQStreamStatusSuccess;
            if (!t_unicode)
                t_inner = stream.writeStringRef(m_script, false);
            if (t_inner == kTQStreamStatusSuccess)
                t_inner = saveExtendedData(stream, card, version);
            return t_inner;
        });
    else if (!t_unicode && (t_presence & kPresenceScriptElsewhere) != 0)
        t_status = TQFileHandleWriteString(m_script, false, 4, handle);
    // Older versions end here, with neither opacity nor a check byte.
    if (t_status != kTQStreamStatusSuccess || version < kTQStackFileVersion2700)
        return t_status;

    if ((t_presence & kPresenceOpacity) != 0)
        t_status = TQFileHandleWriteUInt8(m_opacity, handle);
    // Uses the flags and id exactly as stored, including the cleared script bit and the 0 written
    // for a card, since those are the values found in the file.
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt8(TQObjectRecordCheckByte(t_flags, t_id), handle);
    return t_status;
}

// Works in two passes over the same conditions: the first collects the part bits and adds up the
// byte count, the second writes the bodies. The count goes out first in the tag, so a change to a
// body must also be made to its measure, or the reader's skip lands in the wrong place.
uint32_t TQObject::saveExtendedData(TQObjectOutputStream &stream, TQObject *, uint32_t version)
{
    bool t_unicode = version >= kTQStackFileVersion7000;
    uint32_t t_parts = 0;
    uint32_t t_length = 0;
    if (!t_unicode && TQCustomPropertySetsNeedExtendedBlock(this))
    {
        t_parts |= kPartCustomSets;
        // The 4 is for the zero word written after the sets.
        t_length += TQCustomPropertySetsMeasureExtended(this) + 4;
    }
    uint32_t t_behavior_id = 0;
    TQNameRef t_behavior_stack = nullptr;
    if (GetBehavior(this, t_behavior_id, t_behavior_stack))
    {
        t_parts |= kPartBehavior;
        // The 6 is made up of two single bytes and the 32-bit id. The empty string after the stack
        // name is measured too, because it still takes up space.
        t_length += 6 + TQObjectOutputStream::measureStringRef(TQNameGetString(t_behavior_stack), t_unicode) +
                    TQObjectOutputStream::measureStringRef(kTQEmptyString, t_unicode);
    }
    if (hasBitmapEffects())
    {
        t_parts |= kPartEffects;
        t_length += measureBitmapEffects();
    }
    if (getLayerModeBits() != 0)
    {
        t_parts |= kPartLayerMode;
        t_length += 1;
    }
    // Full font bits are left out because loadRecord assumes 7 whenever the font fields are
    // present. Bits of 5, for instance, have to be written, or the object would come back with 7.
    if (WritesFontFields(*this) && (m_font_bits & 7) != 7)
    {
        t_parts |= kPartFontBits;
        t_length += 1;
    }
    const char *t_theme_name = nullptr;
    const char *t_class_name = nullptr;
    TQStringRef t_theme_text = nullptr;
    TQStringRef t_class_text = nullptr;
    // Both names are written even if just one value is set. A value without a name fails the save
    // here, before the tag of this block has gone out.
    if (m_theme != 0 || m_theme_class != 0)
    {
        if (m_theme >= 3 || !TQInterfaceControlTypeName(m_theme_class, t_class_name))
            return kTQStreamStatusError;
        t_theme_name = kTQInterfaceThemeNames[m_theme];
        t_theme_text = TQSTR(t_theme_name);
        t_class_text = TQSTR(t_class_name);
        t_parts |= kPartTheme;
        t_length += TQObjectOutputStream::measureStringRef(t_theme_text, t_unicode) +
                    TQObjectOutputStream::measureStringRef(t_class_text, t_unicode);
    }
    // No tag is written for an empty set of parts, so a reader must know from the remaining length
    // whether a base block follows.
    if (t_parts == 0)
        return kTQStreamStatusSuccess;

    uint32_t t_status = stream.writeTag(t_parts, t_length);
    if (t_status == kTQStreamStatusSuccess && (t_parts & kPartCustomSets) != 0)
    {
        t_status = saveCustomPropertySetsExtended(stream);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeU32(0);
    }
    if (t_status == kTQStreamStatusSuccess && (t_parts & kPartBehavior) != 0)
    {
        t_status = stream.writeU8(1);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeU8(0x80);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeU32(t_behavior_id);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeNameRef(t_behavior_stack, t_unicode);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeStringRef(kTQEmptyString, t_unicode);
    }
    if (t_status == kTQStreamStatusSuccess && (t_parts & kPartEffects) != 0)
        t_status = saveBitmapEffects(stream);
    if (t_status == kTQStreamStatusSuccess && (t_parts & kPartLayerMode) != 0)
        t_status = stream.writeU8(getLayerModeBits());
    if (t_status == kTQStreamStatusSuccess && (t_parts & kPartFontBits) != 0)
        t_status = stream.writeU8(uint8_t(m_font_bits & 7));
    if (t_status == kTQStreamStatusSuccess && (t_parts & kPartTheme) != 0)
    {
        t_status = stream.writeStringRef(t_theme_text, t_unicode);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeStringRef(t_class_text, t_unicode);
    }
    return t_status;
}

// For classes with no extended fields of their own: an empty tag takes the place of the class's
// block, so that the base data comes second, where loadEmptyClassExtendedData looks for it.
uint32_t TQObject::saveEmptyClassExtendedData(TQObjectOutputStream &stream, TQObject *card, uint32_t version)
{
    uint32_t t_status = stream.writeTag(0, 0);
    if (t_status == kTQStreamStatusSuccess)
        t_status = saveExtendedData(stream, card, version);
    return t_status;
}

uint32_t TQObject::loadExtendedDataIfPresent(TQObjectInputStream &stream, uint32_t version, uint32_t remaining)
{
    if (remaining == 0)
        return kTQStreamStatusSuccess;
    return loadExtendedData(stream, version);
}

uint32_t TQObject::loadEmptyClassExtendedData(TQObjectInputStream &stream, uint32_t version, uint32_t remaining)
{
    if (remaining == 0)
        return kTQStreamStatusSuccess;
    uint32_t t_flags, t_length, t_tag_size;
    uint32_t t_status = stream.readTag(t_flags, t_length, t_tag_size);
    // Passes over the class's block whatever its length, so data found there does not upset the
    // base block behind it.
    if (t_status == kTQStreamStatusSuccess)
        t_status = stream.readBytes(nullptr, t_length);
    // Base data follows only if the tag and its block leave something over. If the tag took 4
    // bytes with length 0, a remaining count of 20 means a base block and a count of 4 means none.
    // The sum is made in 64 bits so that a huge length cannot wrap round.
    if (t_status == kTQStreamStatusSuccess && uint64_t(t_tag_size) + t_length < remaining)
        t_status = loadExtendedData(stream, version);
    return t_status;
}

uint32_t TQObject::loadExtendedData(TQObjectInputStream &stream, uint32_t)
{
    bool t_unicode = stream.isUnicode();
    uint32_t t_parts, t_length, t_tag_size;
    uint32_t t_status = stream.readTag(t_parts, t_length, t_tag_size);
    // The length in the tag counts from behind the tag, so the mark has to be set before a part is
    // read.
    if (t_status == kTQStreamStatusSuccess)
        t_status = stream.mark();
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    if ((t_parts & kPartCustomSets) != 0)
    {
        t_status = loadCustomPropertySetsExtended(stream);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
    if ((t_parts & kPartBehavior) != 0)
    {
        uint32_t t_id;
        // Drops the two bytes, 1 and 0x80, that saveExtendedData puts before the id.
        t_status = stream.readBytes(nullptr, 2);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.readU32(t_id);
        TQNameRef t_stack = nullptr;
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.readNameRef(t_stack, t_unicode);
        TQStringRef t_ignored = nullptr;
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.readStringRef(t_ignored, t_unicode);
        // The trailing string has no use here but must be read to reach the next part. Its
        // reference is released on failure too.
        if (t_ignored != nullptr)
            TQValueRelease(t_ignored);
        // A behavior the object refuses fails the whole load. The local stack name is released
        // afterwards in both cases.
        if (t_status == kTQStreamStatusSuccess &&
            !setBehavior(t_id, t_stack))
            t_status = kTQStreamStatusError;
        if (t_stack != nullptr)
            TQValueRelease(t_stack);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
    if ((t_parts & kPartEffects) != 0)
    {
        t_status = loadBitmapEffects(stream);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
    if ((t_parts & kPartLayerMode) != 0)
    {
        uint8_t t_mode;
        t_status = stream.readU8(&t_mode);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        setLayerModeBits(t_mode);
    }
    if ((t_parts & kPartFontBits) != 0)
    {
        // Replaces the 7 that loadRecord assumed from the font flag. loadRecord reads the result
        // after the block to decide which font attributes to store.
        t_status = stream.readU8(&m_font_bits);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
    if ((t_parts & kPartTheme) != 0)
    {
        TQStringRef t_theme = nullptr, t_class = nullptr;
        t_status = stream.readStringRef(t_theme, t_unicode);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.readStringRef(t_class, t_unicode);
        uint32_t t_theme_value = 0, t_class_value = 0;
        if (t_status == kTQStreamStatusSuccess)
        {
            bool t_known = TQInterfaceThemeFromName(t_theme, t_theme_value);
            // Chooses the name to report: the theme if that one is unknown, otherwise the class.
            // The error is recorded before both strings are released.
            TQStringRef t_missing = t_known ? t_class : t_theme;
            t_known = t_known && TQInterfaceControlTypeFromName(t_class, t_class_value);
            if (!t_known)
            {
                if (TQExecErrors != nullptr)
                    TQExecErrors->addWithValue(kTQExecErrorBadEnumName, 0, 0, t_missing);
                t_status = kTQStreamStatusError;
            }
        }
        if (t_theme != nullptr)
            TQValueRelease(t_theme);
        if (t_class != nullptr)
            TQValueRelease(t_class);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        // Stored only when both names are known, so a failed part leaves the earlier pair
        // unchanged.
        m_theme = t_theme_value;
        m_theme_class = t_class_value;
    }
    // Parts of newer versions are passed over.
    return stream.skipFromMark(t_length);
}

// Exchanges arrays, counts and mask as one unit, since the mask says what the array slots mean.
// Ownership moves with the pointers, nothing is allocated or released, and a second call with the
// same set restores the first state.
void TQObject::swapColorSet(TQObjectColorSet &x_set)
{
    std::swap(m_colors, x_set.colors);
    std::swap(m_color_names, x_set.names);
    std::swap(m_patterns, x_set.patterns);
    std::swap(m_mask, x_set.mask);
    std::swap(m_color_count, x_set.color_count);
    std::swap(m_pattern_count, x_set.pattern_count);
}

// Reads in the order saveRecord writes. Fields are stored as they arrive, so after a failure the
// object holds a mix of new and earlier values, though its arrays still agree with their counts.
uint32_t TQObject::loadRecord(TQFileHandle *handle, uint32_t version)
{
    bool t_unicode = version >= kTQStackFileVersion7000;
    uint32_t t_status = TQFileHandleReadUInt32(m_id, handle);
    TQNameRef t_name = nullptr;
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadName(t_unicode, 2, t_name, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    setName(t_name);
    TQValueRelease(t_name);
    t_status = TQFileHandleReadUInt32(m_flags, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    // Remembers that the index, not a written-out font, was read. The index is resolved at the
    // very end, because the extended block may still narrow the font bits.
    bool t_font_index_read = false;
    uint16_t t_font_index = 0;
    if ((m_flags & kFlagFontFields) != 0)
    {
        // All three attributes are assumed present unless the font bits part of the extended block
        // says otherwise.
        m_font_bits |= 7;
        // Later files hold an index into the font table. Files up to 1300 spell out name, height,
        // size and style in the record, so they need no table.
        if (version > 1300)
        {
            t_status = TQFileHandleReadUInt16(t_font_index, handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleReadUInt16(m_text_height, handle);
            t_font_index_read = t_status == kTQStreamStatusSuccess;
        }
        else
        {
            TQStringRef t_font_text = nullptr;
            uint16_t t_size = 0, t_style = 0;
            t_status = TQFileHandleReadStringLegacy(false, 2, t_font_text, handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleReadUInt16(m_text_height, handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleReadUInt16(t_size, handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleReadUInt16(t_style, handle);
            TQNameRef t_font_name = nullptr;
            if (t_status == kTQStreamStatusSuccess && !TQNameCreate(t_font_text, t_font_name))
                t_status = kTQStreamStatusError;
            if (t_font_text != nullptr)
                TQValueRelease(t_font_text);
            if (t_status == kTQStreamStatusSuccess)
            {
                // The bits were set above only so that all three are stored.
                m_font_bits &= ~7u;
                setFontAttributes(7, t_font_name, t_size, t_style);
            }
            if (t_font_name != nullptr)
                TQValueRelease(t_font_name);
        }
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
    else if (getOwner() != nullptr && (getOwner()->getFontBits() & 0x80) != 0)
        m_font_bits |= 0x80;

    if ((m_flags & kTQObjectFlagHasScript) != 0)
    {
        TQStringRef t_script = nullptr;
        t_status = TQFileHandleReadString(t_unicode, 2, t_script, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        setScript(t_script);
        TQValueRelease(t_script);
    }

    uint16_t t_mask, t_color_count;
    t_status = TQFileHandleReadUInt16(t_mask, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt16(t_color_count, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // The slots of colours and patterns follow the mask; a count that
    // disagrees with it would index past them later.
    uint64_t t_left = 0;
    // The count must match the low mask byte: mask 0x05 needs 2 colours. A type that carries a
    // colour table may differ, up to 256. Where the remaining size is known, 8 bytes per colour
    // must also be left, which stops a false count before memory is allocated for it.
    if ((t_color_count != PopCount(t_mask & 0xFF) && (!recordCarriesColorTable() || t_color_count > 256)) ||
        (BytesLeft(handle, t_left) && uint64_t(t_color_count) * 8 > t_left))
        return kTQStreamStatusError;
    {
        TQObjectColor *t_colors = nullptr;
        TQStringRef *t_names = nullptr;
        if (t_color_count != 0)
        {
            // Both arrays are allocated before the old ones go, so running out of memory leaves
            // the object's colours as they were. The entries start zeroed, which later releases
            // rely on for names not yet read.
            t_colors = new (std::nothrow) TQObjectColor[t_color_count]();
            t_names = new (std::nothrow) TQStringRef[t_color_count]();
            if (t_colors == nullptr || t_names == nullptr)
            {
                delete[] t_colors;
                delete[] t_names;
                return kTQStreamStatusError;
            }
        }
        // Replaces what the object had (with the mask, so the two agree);
        // unread name slots stay null.
        for (uint16_t i = m_color_count; i > 0; i--)
            if (m_color_names[i - 1] != nullptr)
                TQValueRelease(m_color_names[i - 1]);
        delete[] m_colors;
        delete[] m_color_names;
        m_colors = t_colors;
        m_color_names = t_names;
        m_color_count = t_color_count;
        // Only the low byte changes here. The high byte still describes the old patterns, which
        // stay in place until their own count has been checked; a failure in between leaves mask
        // and arrays in agreement.
        m_mask = uint16_t((m_mask & 0xFF00) | (t_mask & 0xFF));
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < t_color_count; i++)
        {
            t_status = TQFileHandleReadUInt16(m_colors[i].red, handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleReadUInt16(m_colors[i].green, handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleReadUInt16(m_colors[i].blue, handle);
            TQStringRef t_color_name = nullptr;
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleReadString(t_unicode, 2, t_color_name, handle);
            if (t_status == kTQStreamStatusSuccess)
            {
                // An empty name is stored as a null slot, and its reference is given up here.
                // Other names pass their reference to the array.
                if (TQStringIsEmpty(t_color_name))
                    TQValueRelease(t_color_name);
                else
                    m_color_names[i] = t_color_name;
            }
        }
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }

    uint16_t t_presence;
    t_status = TQFileHandleReadUInt16(t_presence, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    uint16_t t_pattern_count = t_presence & kPresencePatternCount;
    // The high mask byte has one bit per pattern, so 0x0300 needs a count of 2. Unlike colours,
    // patterns have no exception for special types.
    if (t_pattern_count != PopCount(t_mask >> 8))
        return kTQStreamStatusError;
    {
        TQObjectPattern *t_patterns = nullptr;
        if (t_pattern_count != 0)
        {
            t_patterns = new (std::nothrow) TQObjectPattern[t_pattern_count]();
            if (t_patterns == nullptr)
                return kTQStreamStatusError;
        }
        delete[] m_patterns;
        m_patterns = t_patterns;
        m_pattern_count = t_pattern_count;
        // The new pattern array is in place, so the whole mask can now be taken over.
        m_mask = t_mask;
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < t_pattern_count; i++)
            t_status = TQFileHandleReadUInt32(m_patterns[i].id, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }

    // Read into a local first, so that a record cut short here does not leave a half-changed
    // rectangle.
    TQRectangle t_rect;
    t_status = TQFileHandleReadInt16(t_rect.x, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadInt16(t_rect.y, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt16(t_rect.width, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt16(t_rect.height, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    m_rect = t_rect;

    if (!t_unicode && (t_presence & kPresenceCustomSets) != 0)
        t_status = loadUnnamedCustomPropertySet(handle);
    if (t_status == kTQStreamStatusSuccess && (t_presence & kPresenceBorder) != 0)
        t_status = TQFileHandleReadUInt8(m_border_width, handle);
    if (t_status == kTQStreamStatusSuccess && (t_presence & kPresenceShadow) != 0)
        t_status = TQFileHandleReadInt8(m_shadow_offset, handle);
    if (t_status == kTQStreamStatusSuccess && (t_presence & kPresenceTooltip) != 0)
    {
        TQStringRef t_tooltip = nullptr;
        if (version < kTQStackFileVersion5500)
            t_status = TQFileHandleReadStringLegacy(false, 2, t_tooltip, handle);
        else if (!t_unicode)
            t_status = TQFileHandleReadUTF8CString(2, t_tooltip, handle);
        else
            t_status = TQFileHandleReadString(true, 2, t_tooltip, handle);
        if (t_status == kTQStreamStatusSuccess)
        {
            setTooltip(t_tooltip);
            TQValueRelease(t_tooltip);
        }
    }
    if (t_status == kTQStreamStatusSuccess && (t_presence & kPresenceAltId) != 0)
        t_status = TQFileHandleReadUInt16(m_alt_id, handle);
    if (t_status == kTQStreamStatusSuccess && (t_presence & kPresenceInk) != 0)
        t_status = TQFileHandleReadUInt8(m_ink, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    m_option_bits = uint8_t((m_option_bits & 2) | ((t_presence & kPresenceOption0) != 0 ? 1 : 0) |
                            ((t_presence & kPresenceOption2) != 0 ? 4 : 0));

    if ((t_presence & kPresenceExtended) != 0)
    {
        uint32_t t_length;
        t_status = TQFileHandleReadUInt32(t_length, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        std::unique_ptr<TQObjectInputStream> t_stream(new (std::nothrow) TQObjectInputStream(handle, t_length, t_unicode));
        if (t_stream == nullptr)
            return kTQStreamStatusError;
        if (t_unicode)
        {
            // A length of 0 is valid in the new form and means there is no extended data.
            if (t_length != 0)
                t_status = loadExtendedDataIfPresent(*t_stream, version, t_length);
        }
        else
        {
            // The script first, a 0 byte last.
            if (t_length == 0)
                return kTQStreamStatusError;
            // Sets the closing 0 byte aside first. With a block of 20 bytes, 19 remain; a script
            // of 11 characters and its terminator take 12, leaving 7 for the extended data.
            uint32_t t_left = t_length - 1;
            TQStringRef t_script = nullptr;
            t_status = t_stream->readCString(t_script);
            if (t_status == kTQStreamStatusSuccess)
            {
                uint32_t t_used = TQStringGetLength(t_script) + 1;
                // A script that runs into the closing byte or beyond it means the length is wrong.
                // Without this test the subtraction would wrap to a huge remainder.
                if (t_used > t_left)
                    t_status = kTQStreamStatusError;
                else
                    t_left -= t_used;
                if (!TQStringIsEmpty(t_script))
                    setScript(t_script);
                TQValueRelease(t_script);
            }
            if (t_status == kTQStreamStatusSuccess && t_left != 0)
                t_status = loadExtendedDataIfPresent(*t_stream, version, t_left);
            uint8_t t_end = 0;
            if (t_status == kTQStreamStatusSuccess)
                t_status = t_stream->readU8(&t_end);
            // A closing byte other than 0 shows that the script or the parts were not read to
            // their proper end, so the record is rejected.
            if (t_status == kTQStreamStatusSuccess && t_end != 0)
                t_status = kTQStreamStatusError;
        }
        // Moves past whatever is left of the block, since the fields behind it are read directly
        // from the file handle.
        if (t_status == kTQStreamStatusSuccess)
            t_status = t_stream->skipToEnd();
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
    else if (!t_unicode && (t_presence & kPresenceScriptElsewhere) != 0)
    {
        TQStringRef t_script = nullptr;
        t_status = TQFileHandleReadString(false, 4, t_script, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        setScript(t_script);
        TQValueRelease(t_script);
    }

    if ((t_presence & kPresenceOpacity) != 0)
        t_status = TQFileHandleReadUInt8(m_opacity, handle);
    if (t_status == kTQStreamStatusSuccess && version >= kTQStackFileVersion2700)
    {
        uint8_t t_check;
        t_status = TQFileHandleReadUInt8(t_check, handle);
    }
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    // The flag and the index are kept together for stacks alone. Other objects turn the index into
    // attributes here and drop the flag; saveRecord works it out again from the font bits and
    // height.
    if (!t_font_index_read)
        m_flags &= ~kFlagFontFields;
    else if (getType() == kTQObjectTypeStack)
        m_font_index = t_font_index;
    else
    {
        m_flags &= ~kFlagFontFields;
        TQNameRef t_font_name;
        uint16_t t_style, t_size;
        bool t_font_unicode;
        // Needs the table to be filled by now; an index beyond its end gives the default font
        // instead of a failure.
        TQFontTableGet(t_font_index, t_font_name, t_style, t_size, t_font_unicode);
        // Usually 7, or the smaller set from the extended block. With 0, as when a text height
        // alone caused the font fields, no attributes are stored and the looked-up font is
        // ignored.
        uint8_t t_kept = m_font_bits & 7;
        // The attributes are stored afresh for the bits that remain.
        m_font_bits &= ~7u;
        if (t_kept != 0)
            setFontAttributes(t_kept, t_font_name, t_size, t_style);
        if (t_font_unicode)
            m_font_bits |= 0x80;
    }
    return kTQStreamStatusSuccess;
}
