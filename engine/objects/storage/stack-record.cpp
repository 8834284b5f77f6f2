// The stack's record in a stack file: its own fields, then the records of
// everything it owns, then its substacks. Also the fix-ups after a read
// (shared groups, the stack's own font) and the stack-file list's text.
#include "engine/objects/card/card-data.h"
#include "engine/objects/field/field.h"
#include "engine/objects/media/audio-clip.h"
#include "engine/objects/media/video-clip.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"

#include "engine/objects/card/card.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/object/object-properties.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/object/object-stream.h"
#include "engine/objects/storage/object-save-version.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/error-list.h"
#include "engine/script/handler.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstdio>
#include <initializer_list>
#include <new>

namespace
{

// Groups on no card or on several cards share their behaviour.
constexpr uint32_t kGroupFlagSharedBehavior = 0x40000000;
constexpr uint32_t kFlagOwnFont = 0x8;
constexpr uint32_t kFlagBit30 = 0x40000000;

// A copy of the engine's template card with an id of the stack.
TQObject *NewCard(TQStack *stack)
{
    TQCard *t_card = g_template_card != nullptr ? new (std::nothrow) TQCard(*g_template_card)
                                                : new (std::nothrow) TQCard;
    if (t_card != nullptr)
        t_card->setId(stack->allocateObjectId());
    return t_card;
}

TQObject *Next(TQObject *object)
{
    return static_cast<TQObject *>(object->next());
}

uint32_t SaveChild(TQObject *child, TQFileHandle *handle, TQObject *card, bool force, uint32_t version)
{
    // Every control class built so far writes its own tag first.
    switch (child->getType())
    {
    case kTQObjectTypeCard:
    case kTQObjectTypeGroup:
    case kTQObjectTypeButton:
    case kTQObjectTypeField:
    case kTQObjectTypeGraphic:
    case kTQObjectTypeImage:
    case kTQObjectTypeScrollbar:
    case kTQObjectTypeEPS:
    case kTQObjectTypeColorPalette:
    case kTQObjectTypeMagnifier:
    case kTQObjectTypeAudioClip:
    case kTQObjectTypeVideoClip:
    case kTQObjectTypePlayer:
    case kTQObjectTypeWidget:
        return child->saveRecord(handle, card, force, version);
    default:
        return kTQStreamStatusError;
    }
}

// A new object for an owned record's tag; null for a class not built yet
// (the read then fails).
TQObject *CreateChild(uint8_t tag)
{
    if (tag == kTQRecordTagCard)
        return new (std::nothrow) TQCard;
    if (tag == kTQRecordTagAudioClip)
        return new (std::nothrow) TQAudioClip;
    if (tag == kTQRecordTagVideoClip)
        return new (std::nothrow) TQVideoClip;
    TQControl *t_control = nullptr;
    if (TQControlCreateForRecordTag(tag, t_control) != kTQStreamStatusSuccess)
        return nullptr;
    return t_control;
}

bool IsOwnedTag(uint8_t tag)
{
    return tag == kTQRecordTagCard || TQRecordTagIsControl(tag) || tag == kTQRecordTagAudioClip ||
           tag == kTQRecordTagVideoClip;
}

uint32_t WriteStringForVersion(TQStringRef string, uint32_t version, TQFileHandle *handle)
{
    return TQFileHandleWriteString(string != nullptr ? string : kTQEmptyString, version > 6999, 2, handle);
}

uint32_t ReadStringForVersion(uint32_t version, TQStringRef &r_string, TQFileHandle *handle)
{
    return TQFileHandleReadString(version > 6999, 2, r_string, handle);
}

// An empty name is held as none.
uint32_t ReadLinkName(uint32_t version, TQStringRef &r_name, TQFileHandle *handle)
{
    TQStringRef t_name = nullptr;
    uint32_t t_status = ReadStringForVersion(version, t_name, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    if (TQStringIsEmpty(t_name))
    {
        TQValueRelease(t_name);
        t_name = nullptr;
    }
    r_name = t_name;
    return kTQStreamStatusSuccess;
}

void ReleaseIf(TQStringRef &x_string)
{
    if (x_string != nullptr)
        TQValueRelease(x_string);
    x_string = nullptr;
}

TQStringRef RetainIf(TQStringRef string)
{
    return string != nullptr ? TQValueRetain(string) : nullptr;
}

class FontCollector : public TQObjectVisitor
{
public:
    bool onObject(TQObject *object) override
    {
        if (TQFieldContent *t_content = dynamic_cast<TQFieldContent *>(object))
            return t_content->addRunFontsToTable();
        if (!object->hasFontAttributes())
            return true;
        TQNameRef t_name = nullptr;
        uint16_t t_size = 0, t_style = 0;
        (void)object->getTextFontAttributes(t_name, t_size, t_style);
        return TQFontTableAdd(t_name != nullptr ? t_name : kTQEmptyName, t_style, t_size,
                              (object->getFontBits() & 0x40) != 0);
    }
    bool onField(TQObject *object) override
    {
        return onObject(object) && static_cast<TQField *>(object)->addRunFontsToTable();
    }
};

uint32_t SaveFontTable(uint32_t version, TQFileHandle *handle)
{
    uint32_t t_count = TQFontTableGetCount();
    uint32_t t_status = TQFileHandleWriteUInt16(uint16_t(t_count), handle);
    for (uint32_t i = 0; t_status == kTQStreamStatusSuccess && i < t_count; i++)
    {
        TQNameRef t_name;
        uint16_t t_style, t_size;
        bool t_unicode;
        TQFontTableGet(uint16_t(i), t_name, t_style, t_size, t_unicode);
        t_status = TQFileHandleWriteUInt16(uint16_t(t_size & 0x7FFF), handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt16(t_style, handle);
        if (t_status != kTQStreamStatusSuccess)
            break;
        TQStringRef t_text = nullptr;
        if (t_unicode ? !TQStringFormat(t_text, "%@,unicode", t_name != nullptr ? t_name : kTQEmptyName)
                      : !TQStringCopy(TQNameGetString(t_name != nullptr ? t_name : kTQEmptyName), t_text))
            return kTQStreamStatusError;
        t_status = WriteStringForVersion(t_text, version, handle);
        TQValueRelease(t_text);
    }
    return t_status;
}

uint32_t LoadFontTable(uint32_t version, TQFileHandle *handle)
{
    TQFontTableClear();
    uint16_t t_count;
    uint32_t t_status = TQFileHandleReadUInt16(t_count, handle);
    for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < t_count; i++)
    {
        uint16_t t_size, t_style;
        TQStringRef t_text = nullptr;
        t_status = TQFileHandleReadUInt16(t_size, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleReadUInt16(t_style, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = ReadStringForVersion(version, t_text, handle);
        if (t_status != kTQStreamStatusSuccess)
            break;
        uindex_t t_comma;
        bool t_unicode = TQStringFirstIndexOfChar(t_text, ',', 0, kTQStringCompareExact, t_comma);
        TQNameRef t_name = nullptr;
        bool t_made = t_unicode ? TQStringCopySubstringAndRelease(t_text, TQRangeMake(0, t_comma), t_text) &&
                                      TQNameCreateAndRelease(t_text, t_name)
                                : TQNameCreateAndRelease(t_text, t_name);
        if (!t_made)
            return kTQStreamStatusError;
        bool t_added = TQFontTableAdd(t_name, t_style, uint16_t(t_size & 0x7FFF), t_unicode);
        TQValueRelease(t_name);
        if (!t_added)
            return kTQStreamStatusError;
    }
    return t_status;
}

// Removes "/./" segments and "/../" with the component before each.
bool NormalizePath(TQStringRef path, TQStringRef &r_path)
{
    uindex_t t_length = TQStringGetLength(path);
    void *t_block = nullptr;
    if (!TQMemoryAllocate((size_t(t_length) + 1) * sizeof(unichar_t), t_block))
        return false;
    unichar_t *t_chars = static_cast<unichar_t *>(t_block);
    TQStringGetChars(path, TQRangeMake(0, t_length), t_chars);
    uindex_t t_out = 0;
    for (uindex_t i = 0; i < t_length;)
    {
        if (t_chars[i] == '/' && i + 2 < t_length && t_chars[i + 1] == '.' && t_chars[i + 2] == '/')
        {
            i += 2;
            continue;
        }
        if (t_chars[i] == '/' && i + 3 < t_length && t_chars[i + 1] == '.' && t_chars[i + 2] == '.' &&
            t_chars[i + 3] == '/')
        {
            while (t_out > 0 && t_chars[t_out - 1] != '/')
                t_out--;
            if (t_out > 0)
                t_out--;
            i += 3;
            continue;
        }
        t_chars[t_out++] = t_chars[i++];
    }
    return TQStringCreateWithCharsAndRelease(t_chars, t_out, r_path);
}

}  // namespace

// ---- the font table for object pickles ----

void TQFontTableCollect(TQObject *object, uint32_t part)
{
    FontCollector t_collector;
    (void)object->visit(kTQVisitDeep, part, &t_collector);
}

uint32_t TQFontTableSave(TQFileHandle *handle, uint32_t version)
{
    return SaveFontTable(version, handle);
}

uint32_t TQFontTableLoad(TQFileHandle *handle, uint32_t version)
{
    return LoadFontTable(version, handle);
}

// ---- fields ----

void TQStack::setFileName(TQStringRef name)
{
    TQStringRef t_path = nullptr;
    if (name == nullptr || !NormalizePath(name, t_path))
        t_path = TQValueRetain(name != nullptr ? name : kTQEmptyString);
    if (m_file_name != nullptr)
        TQValueRelease(m_file_name);
    m_file_name = t_path;
}

bool TQStack::setLinkAttributes(const TQStackLinkAttributes *attributes)
{
    TQStackLinkAttributes *t_new = nullptr;
    if (attributes != nullptr)
    {
        t_new = new (std::nothrow) TQStackLinkAttributes(*attributes);
        if (t_new == nullptr)
            return false;
        t_new->color_name = RetainIf(attributes->color_name);
        t_new->hilite_color_name = RetainIf(attributes->hilite_color_name);
        t_new->visited_color_name = RetainIf(attributes->visited_color_name);
    }
    if (m_link_attributes != nullptr)
    {
        ReleaseIf(m_link_attributes->color_name);
        ReleaseIf(m_link_attributes->hilite_color_name);
        ReleaseIf(m_link_attributes->visited_color_name);
        delete m_link_attributes;
    }
    m_link_attributes = t_new;
    setFlag(t_new != nullptr, kTQStackFlagLinkAttributes);
    return true;
}

bool TQStack::setStackFilesFromText(TQStringRef text)
{
    for (uint32_t i = 0; i < uint32_t(m_stack_file_count) * 2; i++)
        ReleaseIf(m_stack_files[i]);
    delete[] m_stack_files;
    m_stack_files = nullptr;
    m_stack_file_count = 0;
    setFlag(false, kTQStackFlagStackFiles);
    if (text == nullptr || TQStringIsEmpty(text))
        return true;

    uindex_t t_length = TQStringGetLength(text);
    uindex_t t_lines = TQStringCountChar(text, TQRangeMake(0, t_length), '\n', kTQStringCompareExact) + 1;
    if (t_lines > UINT16_MAX)
        t_lines = UINT16_MAX;
    TQStringRef *t_files = new (std::nothrow) TQStringRef[t_lines * 2]();
    if (t_files == nullptr)
        return false;
    uint16_t t_count = 0;
    uindex_t t_start = 0;
    bool t_ok = true;
    while (t_ok && t_start <= t_length && t_count < t_lines)
    {
        uindex_t t_end;
        if (!TQStringFirstIndexOfChar(text, '\n', t_start, kTQStringCompareExact, t_end))
            t_end = t_length;
        uindex_t t_comma;
        if (TQStringFirstIndexOfCharInRange(text, ',', TQRangeMake(t_start, t_end - t_start), kTQStringCompareExact,
                                            t_comma) &&
            t_comma + 1 < t_end)
        {
            t_ok = TQStringCopySubstring(text, TQRangeMake(t_start, t_comma - t_start), t_files[t_count * 2]) &&
                   TQStringCopySubstring(text, TQRangeMake(t_comma + 1, t_end - t_comma - 1),
                                         t_files[t_count * 2 + 1]);
            t_count++;
        }
        t_start = t_end + 1;
    }
    if (!t_ok || t_count == 0)
    {
        for (uindex_t i = 0; i < t_lines * 2; i++)
            ReleaseIf(t_files[i]);
        delete[] t_files;
        return t_ok;
    }
    m_stack_files = t_files;
    m_stack_file_count = t_count;
    setFlag(true, kTQStackFlagStackFiles);
    return true;
}

bool TQStack::getStackFilesText(TQStringRef &r_text) const
{
    TQStringRef t_text;
    if (!TQStringCreateMutable(0, t_text))
        return false;
    for (uint16_t i = 0; i < m_stack_file_count; i++)
        if (!TQStringAppendFormat(t_text, i == 0 ? "%@,%@" : "\n%@,%@", m_stack_files[i * 2],
                                  m_stack_files[i * 2 + 1]))
        {
            TQValueRelease(t_text);
            return false;
        }
    return TQStringCopyAndRelease(t_text, r_text);
}

TQStack *TQStack::findStackInStackFiles(TQStringRef name)
{
    for (uint16_t i = 0; i < m_stack_file_count; i++)
    {
        if (!TQStringIsEqualTo(m_stack_files[i * 2], name, kTQStringCompareCaseless))
            continue;
        TQStringRef t_path = nullptr;
        if (!resolveFilePath(m_stack_files[i * 2 + 1], t_path))
            t_path = TQValueRetain(m_stack_files[i * 2 + 1]);
        TQStack *t_stack = nullptr;
        uint32_t t_status = g_dispatch != nullptr ? g_dispatch->loadStackFile(t_path, t_stack) : 2;
        TQValueRelease(t_path);
        if (t_status == 0 && t_stack != nullptr)
            return t_stack->findSubstackOrSelf(name) != nullptr ? t_stack->findSubstackOrSelf(name) : t_stack;
        return nullptr;
    }
    return nullptr;
}

uint32_t TQStack::getMinimumSaveVersion()
{
    return TQObjectGetMinimumSaveVersion(this);
}

// ---- script text as the stack's script ----

bool TQStack::setScriptFromText(TQStringRef text)
{
    if (getScript() == nullptr || !TQStringIsEqualTo(getScript(), text, kTQStringCompareExact))
        setScript(text);
    uint16_t t_line = 0, t_column = 0;
    if (!parseScript(false, &t_line, &t_column))
    {
        TQObjectPrintParseError(t_line, t_column);
        return false;
    }
    TQHandlerList *t_list = getHandlerList();
    uint32_t t_count = 0;
    for (uint32_t k = 1; t_list != nullptr && k <= kTQHandlerKindCount; k++)
        t_count += t_list->getHandlerCount(TQHandlerKind(k));
    if (t_count != 0)
        return true;
    const char *t_program = "runvane";
    char *t_program_text = nullptr;
    if (g_command_name != nullptr && !TQStringIsEmpty(g_command_name) &&
        TQStringConvertToCString(g_command_name, t_program_text))
        t_program = t_program_text;
    fprintf(stderr, "%s: Script has no handlers\n", t_program);
    TQMemoryDeallocate(t_program_text);
    return false;
}

// ---- extended data ----

uint32_t TQStack::saveExtendedData(TQObjectOutputStream &stream, TQObject *card, uint32_t version)
{
    uint32_t t_status = stream.writeTag(0, 0);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQObject::saveExtendedData(stream, card, version);
    return t_status;
}

uint32_t TQStack::loadExtendedDataIfPresent(TQObjectInputStream &stream, uint32_t version, uint32_t remaining)
{
    return loadEmptyClassExtendedData(stream, version, remaining);
}

// ---- writing ----

uint32_t TQStack::saveRecord(TQFileHandle *handle, TQObject *card, bool force_extended, uint32_t version)
{
    (void)force_extended;
    // The background's children go back to it before they are written.
    endBackgroundEditing();
    TQFontTableClear();
    FontCollector t_collector;
    (void)t_collector.onObject(this);
    TQObject *t_child = m_cards;
    for (TQObject *t_ring : {m_cards, m_controls})
        if ((t_child = t_ring) != nullptr)
            do
            {
                (void)t_child->visit(4, 0, &t_collector);
                t_child = Next(t_child);
            } while (t_child != t_ring);
    // A stack being background-edited is not saved: the record must hold the
    // real cards and controls.
    if (m_editing != nullptr)
        return kTQStreamStatusError;

    setFlag(m_link_attributes != nullptr, kTQStackFlagLinkAttributes);
    setFlag(!TQStringIsEmpty(m_label), kTQStackFlagTitle);
    setFlag(false, kFlagBit30);
    setFlag(m_stack_file_count != 0, kTQStackFlagStackFiles);
    bool t_old = version <= 2699 && (getFlags() & kTQStackFlagOldVersion) == 0;
    if (t_old)
        setFlag(true, kTQStackFlagOldVersion);

    TQRectangle t_live = getRect();
    TQRectangle t_written = (m_flags2 & kTQStackFlag2Fullscreen) != 0 ? m_stored_rect : t_live;
    t_written.height = uint16_t(t_written.height + m_scroll);
    TQObject::setRect(t_written);
    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagStack, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQObject::saveRecord(handle, nullptr, true, version);
    TQObject::setRect(t_live);
    if (t_old)
        setFlag(false, kTQStackFlagOldVersion);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    t_status = TQFileHandleWriteUInt32(0, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt32(m_icon, handle);
    if (t_status == kTQStreamStatusSuccess && version >= 1001 && (getFlags() & kTQStackFlagTitle) != 0)
    {
        if (version > 6999)
            t_status = TQFileHandleWriteString(m_label, true, 2, handle);
        else if (version >= 5500)
            t_status = TQFileHandleWriteUTF8CString(m_label, 2, handle);
        else
            t_status = TQFileHandleWriteStringLegacy(m_label, false, 2, handle);
    }
    if (t_status == kTQStreamStatusSuccess && version >= 1001 && (getFlags() & kTQStackFlagDecorationsExplicit) != 0)
    {
        t_status = TQFileHandleWriteUInt16(m_decorations, handle);
        if (t_status == kTQStreamStatusSuccess && (m_decorations & 0x8000) == 0 && (m_decorations & 0x20) != 0)
            t_status = TQFileHandleWriteUInt32(m_window_shape, handle);
    }
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQStackFlagResizable) != 0)
        for (uint16_t t_size : {m_min_width, m_min_height, m_max_width, m_max_height})
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleWriteUInt16(t_size, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = WriteStringForVersion(m_externals, version, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = SaveFontTable(version, handle);
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQStackFlagStackFiles) != 0)
    {
        TQStringRef t_text = nullptr;
        if (!getStackFilesText(t_text))
            return kTQStreamStatusError;
        t_status = WriteStringForVersion(t_text, version, handle);
        TQValueRelease(t_text);
    }
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQStackFlagMenubar) != 0)
        t_status = TQFileHandleWriteName(m_menubar, version > 6999, 2, handle);
    if (t_status == kTQStreamStatusSuccess && m_link_attributes != nullptr)
    {
        const TQStackLinkAttributes &t_link = *m_link_attributes;
        const TQColor *t_colors[3] = {&t_link.color, &t_link.hilite_color, &t_link.visited_color};
        TQStringRef t_names[3] = {t_link.color_name, t_link.hilite_color_name, t_link.visited_color_name};
        for (int i = 0; i < 3 && t_status == kTQStreamStatusSuccess; i++)
        {
            t_status = TQFileHandleWriteColor(*t_colors[i], handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = WriteStringForVersion(t_names[i], version, handle);
        }
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt8(t_link.underline ? 1 : 0, handle);
    }
    if (t_status == kTQStreamStatusSuccess)
        t_status = saveCustomPropertySets(handle, version);

    for (TQObject *t_ring : {m_cards, m_controls, m_audio_clips, m_video_clips})
        if (t_status == kTQStreamStatusSuccess && (t_child = t_ring) != nullptr)
            do
            {
                t_status = SaveChild(t_child, handle, card, false, version);
                t_child = Next(t_child);
            } while (t_status == kTQStreamStatusSuccess && t_child != t_ring);

    TQStack *t_substack = m_substacks;
    if (t_status == kTQStreamStatusSuccess && t_substack != nullptr)
        do
        {
            t_status = t_substack->saveRecord(handle, card, false, version);
            t_substack = static_cast<TQStack *>(t_substack->next());
        } while (t_status == kTQStreamStatusSuccess && t_substack != m_substacks);
    return t_status;
}

// ---- reading ----

uint32_t TQStack::loadRecord(TQFileHandle *handle, uint32_t version)
{
    return loadStackRecord(handle, version, kTQRecordTagStack);
}

uint32_t TQStack::loadStackRecord(TQFileHandle *handle, uint32_t version, uint8_t tag)
{
    if (tag != kTQRecordTagStack)
        return kTQStreamStatusError;
    uint32_t t_status = TQObject::loadRecord(handle, version);
    uint32_t t_ignored;
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt32(t_ignored, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt32(m_icon, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    if (version <= 2699)
        setFlag(true, kTQStackFlagOldVersion);

    if (version <= 1000)
        setFlag(false, 0x20 | 0x40 | 0x100 | kTQStackFlagDecorationsExplicit | kTQStackFlagTitle | 0x8000000);
    else
    {
        if ((getFlags() & kTQStackFlagTitle) != 0)
        {
            TQStringRef t_title = nullptr;
            if (version > 6999)
                t_status = TQFileHandleReadString(true, 2, t_title, handle);
            else if (version >= 5500)
                t_status = TQFileHandleReadUTF8CString(2, t_title, handle);
            else
                t_status = TQFileHandleReadStringLegacy(false, 2, t_title, handle);
            if (t_status != kTQStreamStatusSuccess)
                return t_status;
            setLabel(t_title);
            TQValueRelease(t_title);
        }
        if ((getFlags() & kTQStackFlagDecorationsExplicit) != 0)
        {
            t_status = TQFileHandleReadUInt16(m_decorations, handle);
            if (t_status == kTQStreamStatusSuccess && (m_decorations & 0x8000) == 0 && (m_decorations & 0x20) != 0)
                t_status = TQFileHandleReadUInt32(m_window_shape, handle);
            if (t_status != kTQStreamStatusSuccess)
                return t_status;
        }
        if (version < 2300)
            setFlag(false, 0x20 | 0x40 | 0x100 | 0x8000000);
    }

    if ((getFlags() & kTQStackFlagResizable) != 0)
    {
        for (uint16_t *t_size : {&m_min_width, &m_min_height, &m_max_width, &m_max_height})
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleReadUInt16(*t_size, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        if (m_max_width == 1280 && m_max_height == 1024)
            m_max_width = m_max_height = 65535;
    }

    TQStringRef t_externals = nullptr;
    t_status = ReadStringForVersion(version, t_externals, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    setExternals(t_externals);
    TQValueRelease(t_externals);
    if (version > 1300)
    {
        t_status = LoadFontTable(version, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        if ((getFlags() & kFlagOwnFont) != 0)
        {
            setFlag(false, kFlagOwnFont);
            TQNameRef t_name;
            uint16_t t_style, t_size;
            bool t_unicode;
            TQFontTableGet(getLoadedFontIndex(), t_name, t_style, t_size, t_unicode);
            clearFontAttributes();
            setFontAttributes(7, t_name, t_size, t_style);
        }
    }

    if ((getFlags() & kTQStackFlagStackFiles) != 0)
    {
        TQStringRef t_text = nullptr;
        t_status = ReadStringForVersion(version, t_text, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        bool t_set = setStackFilesFromText(t_text);
        TQValueRelease(t_text);
        if (!t_set)
            return kTQStreamStatusError;
    }
    if ((getFlags() & kTQStackFlagMenubar) != 0)
    {
        TQNameRef t_menubar = nullptr;
        t_status = TQFileHandleReadName(version > 6999, 2, t_menubar, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        setMenubar(t_menubar);
        TQValueRelease(t_menubar);
    }
    if ((getFlags() & kTQStackFlagLinkAttributes) != 0)
    {
        TQStackLinkAttributes t_link{};
        TQColor *t_colors[3] = {&t_link.color, &t_link.hilite_color, &t_link.visited_color};
        TQStringRef *t_names[3] = {&t_link.color_name, &t_link.hilite_color_name, &t_link.visited_color_name};
        for (int i = 0; i < 3 && t_status == kTQStreamStatusSuccess; i++)
        {
            t_status = TQFileHandleReadColor(*t_colors[i], handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = ReadLinkName(version, *t_names[i], handle);
        }
        uint8_t t_underline = 0;
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleReadUInt8(t_underline, handle);
        t_link.underline = t_underline != 0;
        if (t_status == kTQStreamStatusSuccess && !setLinkAttributes(&t_link))
            t_status = kTQStreamStatusError;
        for (TQStringRef *t_name : t_names)
            ReleaseIf(*t_name);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
    t_status = loadCustomPropertySets(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    TQModeAfterStackPropertiesLoaded(this);

    for (;;)
    {
        uint8_t t_tag;
        t_status = TQFileHandleReadUInt8(t_tag, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        if (!IsOwnedTag(t_tag))
        {
            if (TQFileHandlePutBack(char(t_tag), handle) != kTQStreamStatusSuccess)
                return kTQStreamStatusError;
            m_stored_rect = getRect();
            return kTQStreamStatusSuccess;
        }
        TQObject *t_child = CreateChild(t_tag);
        if (t_child == nullptr)
            return kTQStreamStatusError;
        t_child->setOwner(this);
        t_status = t_child->loadRecord(handle, version);
        if (t_status != kTQStreamStatusSuccess)
        {
            delete t_child;
            return t_status;
        }
        if (t_tag == kTQRecordTagCard)
        {
            t_child->appendToList(m_cards);
            if (m_current_card == nullptr)
                m_current_card = t_child;
        }
        else if (t_tag == kTQRecordTagAudioClip)
            t_child->appendToList(m_audio_clips);
        else if (t_tag == kTQRecordTagVideoClip)
            t_child->appendToList(m_video_clips);
        else
            appendControl(t_child);
    }
}

uint32_t TQStack::loadSubstacks(TQFileHandle *handle, uint32_t version)
{
    for (;;)
    {
        uint8_t t_tag;
        uint32_t t_status = TQFileHandleReadUInt8(t_tag, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        if (t_tag != kTQRecordTagStack)
            return TQFileHandlePutBack(char(t_tag), handle);
        TQStack *t_stack = nullptr;
        if (!TQModeCreateStack(t_stack))
            return kTQStreamStatusError;
        t_stack->setOwner(this);
        t_status = t_stack->loadStackRecord(handle, version, t_tag);
        if (t_status != kTQStreamStatusSuccess)
        {
            if (g_dispatch != nullptr)
                g_dispatch->destroyStack(t_stack, false);
            else
                delete t_stack;
            return t_status;
        }
        appendSubstack(t_stack);
        t_stack->markSharedGroups();
    }
}

void TQStack::markSharedGroups()
{
    if (m_cards == nullptr || m_controls == nullptr)
        return;
    TQObject *t_control = m_controls;
    do
    {
        if (t_control->getType() == kTQObjectTypeGroup && (t_control->getFlags() & kGroupFlagSharedBehavior) == 0)
        {
            // Counting stops at two: all that matters is whether it is one.
            uint32_t t_count = 0;
            TQObject *t_card = m_cards;
            do
            {
                TQObjectRef *t_entries = static_cast<TQCard *>(t_card)->getObjects();
                TQObjectRef *t_entry = t_entries;
                if (t_entry != nullptr)
                    do
                    {
                        if (t_entry->getId() == t_control->getId())
                            t_count++;
                        t_entry = t_entry->nextRef();
                    } while (t_count < 2 && t_entry != t_entries);
                t_card = Next(t_card);
            } while (t_count < 2 && t_card != m_cards);
            if (t_count != 1)
                t_control->setFlag(true, kGroupFlagSharedBehavior);
        }
        t_control = Next(t_control);
    } while (t_control != m_controls);
}

// ---- holding for substacks and the headless open ----

void TQStack::holdForSubstacks(bool force)
{
    if (!force && m_substacks == nullptr)
        return;
    // The generic open would make the stack's fonts and pattern images
    // available to its substacks; both come with their subsystems, and the
    // open count does not change, so the bit is all there is to it yet.
    m_flags2 |= kTQStackFlag2HeldForSubstacks;
}

void TQStack::releaseForSubstacks(bool force)
{
    if (!force && (m_flags2 & kTQStackFlag2HeldForSubstacks) == 0)
        return;
    m_flags2 &= ~kTQStackFlag2HeldForSubstacks;
}

bool TQStack::ensureCard()
{
    if (m_cards == nullptr)
    {
        TQObject *t_card = NewCard(this);
        if (t_card == nullptr)
            return false;
        t_card->setOwner(this);
        t_card->appendToList(m_cards);
    }
    if (m_current_card == nullptr)
        m_current_card = m_cards;
    return true;
}

bool TQStack::openHeadless()
{
    if (getOpenCount() != 0 || (getState() & (kTQStackStateOpening | kTQStackStateClosing | kTQStackStateBeingDeleted)) != 0)
        return true;
    if (!ensureCard())
        return false;
    if (m_window_mode == kTQWindowModeClosed)
        m_window_mode = getCantModify() ? kTQWindowModeToplevelLocked : kTQWindowModeToplevel;
    TQObject::open();
    m_current_card->open();
    TQObjectHandleAssign(g_chosen_default_stack, this);
    g_stacks_to_destroy.remove(this);
    g_open_stacks.add(this);
    if (m_window_mode == kTQWindowModeToplevel || m_window_mode == kTQWindowModeToplevelLocked)
        g_recent_cards.addCard(static_cast<TQCard *>(m_current_card));

    setState(true, kTQStackStateOpening);
    bool t_ok = TQStackSendOpeningMessages(this, true);
    if (!t_ok)
    {
        setState(false, kTQStackStateOpening);
        return false;
    }
    t_ok = TQStackSendOpeningMessages(this, false);
    setState(false, kTQStackStateOpening);
    return t_ok;
}
