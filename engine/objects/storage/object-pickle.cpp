// Object pickles: objects as bytes for the clipboard, drag and drop and copy.
#include "engine/objects/storage/object-pickle.h"

#include "engine/objects/field/field.h"

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/media/audio-clip.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/storage/object-save-version.h"
#include "engine/objects/storage/stack-files.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/data.h"
#include "foundation/memory.h"

#include <initializer_list>
#include <new>

// Writes objects into a growing memory handle as self-contained blocks and reads such blocks back
// into live objects. TQObjectPickleBegin, TQObjectPickleAddObject and TQObjectPickleEnd are called
// in that order on one context; a failure sticks in the context and makes the end return no data.
// TQObjectUnpickle steps from block to block and has TQObjectCreateFromRecord rebuild each object.
// Both directions go through the global font table, and reading also sets TQStreamTranslateText,
// so a write and a read must not be interleaved.
struct TQObjectPickleContext
{
    // Owned by the context; TQObjectPickleEnd takes the written bytes out of it and closes it.
    TQFileHandle *handle;
    // Once set it stays set, and later objects are skipped, so a pickle with a half-written block
    // never reaches the caller.
    bool failed;
    bool legacy;
};

namespace
{

// Eight bytes of header text and the four-byte length. The accepted versions start at 2700 because
// TQStackFileHeaderForVersion gives a 255-byte header below that.
constexpr uint32_t kBlockHeaderSize = 12;
constexpr uint32_t kOldestBlockVersion = 2700;
constexpr uint32_t kNewestBlockVersion = 8100;

// The card whose per-card data the record carries, or null for part 0.
TQObject *CardOfPart(TQObject *object, uint32_t part)
{
    if (part == 0)
        return nullptr;
    // A card named by its own id is returned directly, which also works when it belongs to no
    // stack.
    if (object->getType() == kTQObjectTypeCard && object->getId() == part)
        return object;
    TQStack *t_stack = object->getStackObject();
    return t_stack != nullptr ? t_stack->getCardById(part) : nullptr;
}

uint32_t WriteRecordForm(TQFileHandle *handle, TQObject *object, uint32_t part, uint32_t version)
{
    TQObject *t_card = CardOfPart(object, part);
    // This zero is the character-set flag, which TQObjectCreateFromRecord reads back into
    // TQStreamTranslateText.
    uint32_t t_status = TQFileHandleWriteUInt8(0, handle);
    if (t_status == kTQStreamStatusSuccess)
    {
        // Each form carries a table of its own fonts only.
        TQFontTableClear();
        TQFontTableCollect(object, part);
        t_status = TQFontTableSave(handle, version);
    }
    if (t_status == kTQStreamStatusSuccess)
        t_status = object->saveRecord(handle, t_card, false, version);
    // A card's controls are written after its record, where LoadObject expects them.
    if (t_status == kTQStreamStatusSuccess && object->getType() == kTQObjectTypeCard)
        t_status = static_cast<TQCard *>(object)->saveObjects(handle, t_card, version);
    // The reader rejects a form whose last byte is not zero, which catches a record that was read
    // out of step.
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt8(0, handle);
    return t_status;
}

uint32_t WriteBlockStart(TQFileHandle *handle, uint32_t version, uint32_t &r_mark)
{
    uint32_t t_length = 0;
    const uint8_t *t_header = TQStackFileHeaderForVersion(version, t_length);
    uint32_t t_status = TQFileHandleWriteBlock(t_header, 1, t_length, handle);
    // Holds the place of the length, which is unknown until the record is written.
    static const uint8_t s_zero[4] = {0, 0, 0, 0};
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteBlock(s_zero, 1, 4, handle);
    // The mark lies just behind the length word, so the word itself starts at mark - 4.
    r_mark = uint32_t(TQFileHandleTell(handle));
    return t_status;
}

// The length word is big-endian whatever the stream's byte order.
uint32_t PatchBlockLength(TQFileHandle *handle, uint32_t mark)
{
    uint64_t t_end = TQFileHandleTell(handle);
    if (t_end < mark || t_end - mark > UINT32_MAX)
        return kTQStreamStatusError;
    // With the mark at 12 and the end at 112 the length is 100, stored as 0, 0, 0, 100 at offset
    // 8.
    uint32_t t_length = uint32_t(t_end - mark);
    uint8_t t_word[4] = {uint8_t(t_length >> 24), uint8_t(t_length >> 16), uint8_t(t_length >> 8),
                         uint8_t(t_length)};
    return TQFileHandleWriteAt(t_word, 4, mark - 4, handle);
}

void AddObject(TQObjectPickleContext &context, TQObject *object, uint32_t part, bool legacy)
{
    TQSaveOrigin = {0, 0};
    TQFileHandle *t_handle = context.handle;
    uint32_t t_mark = 0;
    uint32_t t_status;
    // The whole tree must fit the 7000 format for a legacy block; an object that needs more gets a
    // single 8100 form even in a legacy context.
    if (legacy && TQObjectGetMinimumSaveVersion(object) <= kTQStackFileVersion7000)
    {
        // The 2700 in the block's header is also what tells TQObjectUnpickle to look for the 5500
        // and 7000 forms behind the first one.
        t_status = WriteBlockStart(t_handle, kTQStackFileVersion2700, t_mark);
        if (t_status == kTQStreamStatusSuccess)
            t_status = WriteRecordForm(t_handle, object, part, kTQStackFileVersion2700);
        if (t_status == kTQStreamStatusSuccess)
            t_status = WriteRecordForm(t_handle, object, part, kTQStackFileVersion5500);
        // Readers keep the newest form that reads, so a 7000 form that
        // failed half-way costs nothing.
        if (t_status == kTQStreamStatusSuccess)
            (void)WriteRecordForm(t_handle, object, part, kTQStackFileVersion7000);
    }
    else
    {
        t_status = WriteBlockStart(t_handle, kTQStackFileVersion8100, t_mark);
        if (t_status == kTQStreamStatusSuccess)
            t_status = WriteRecordForm(t_handle, object, part, kTQStackFileVersion8100);
    }
    // The length takes in whatever a failed 7000 form left behind, so the next block is still
    // found.
    if (t_status == kTQStreamStatusSuccess)
        t_status = PatchBlockLength(t_handle, t_mark);
    if (t_status != kTQStreamStatusSuccess)
        context.failed = true;
    TQFontTableClear();
}

bool TakeData(TQFileHandle *&x_handle, TQDataRef &r_data)
{
    void *t_bytes = nullptr;
    uindex_t t_length = 0;
    if (TQMemoryFileHandleTakeBuffer(x_handle, t_bytes, t_length) != kTQStreamStatusSuccess)
    {
        TQMemoryDeallocate(t_bytes);
        return false;
    }
    if (t_length == 0)
    {
        TQMemoryDeallocate(t_bytes);
        // Retained so that the caller owns a reference here just as it does for newly made data.
        r_data = TQValueRetain(kTQEmptyData);
        return true;
    }
    // On success the data owns the bytes; on failure they are still ours to free.
    if (TQDataCreateWithBytesAndRelease(static_cast<uint8_t *>(t_bytes), t_length, r_data))
        return true;
    TQMemoryDeallocate(t_bytes);
    return false;
}

void DestroyObject(TQObject *object)
{
    if (object->getType() == kTQObjectTypeStack && g_dispatch != nullptr)
        g_dispatch->destroyStack(static_cast<TQStack *>(object), true);
    else
        delete object;
}

// The object a pickle's record tag makes; null for any other tag, and for
// the classes that do not exist yet.
TQObject *CreateForTag(uint8_t tag)
{
    // Control tags are settled here, so the switch below deals only with the remaining kinds.
    if (TQRecordTagIsControl(tag))
    {
        TQControl *t_control = nullptr;
        return TQControlCreateForRecordTag(tag, t_control) == kTQStreamStatusSuccess ? t_control : nullptr;
    }
    switch (tag)
    {
    case kTQRecordTagStack:
    {
        TQStack *t_stack = nullptr;
        return TQModeCreateStack(t_stack) ? t_stack : nullptr;
    }
    case kTQRecordTagCard:
        return new (std::nothrow) TQCard;
    case kTQRecordTagFieldContent:
        return new (std::nothrow) TQFieldContent;
    case kTQRecordTagAudioClip:
        return new (std::nothrow) TQAudioClip;
    default:
        // Video clips come with their subsystem; until then their records
        // cannot be read.
        return nullptr;
    }
}

uint32_t LoadObject(TQObject *object, uint8_t tag, TQFileHandle *handle, uint32_t version)
{
    if (tag == kTQRecordTagStack)
    {
        // A main stack's substacks follow its record, as in a stack file.
        TQStack *t_stack = static_cast<TQStack *>(object);
        uint32_t t_status = t_stack->loadStackRecord(handle, version, tag);
        if (t_status == kTQStreamStatusSuccess)
        {
            t_stack->markSharedGroups();
            t_status = t_stack->loadSubstacks(handle, version);
        }
        return t_status;
    }
    uint32_t t_status = object->loadRecord(handle, version);
    if (t_status == kTQStreamStatusSuccess && tag == kTQRecordTagCard)
        t_status = static_cast<TQCard *>(object)->loadObjects(handle, version);
    return t_status;
}

}  // namespace

TQObjectPickleContext *TQObjectPickleBegin(bool legacy)
{
    TQObjectPickleContext *t_context = new (std::nothrow) TQObjectPickleContext{nullptr, false, legacy};
    if (t_context == nullptr)
        return nullptr;
    t_context->handle = TQMemoryFileHandleCreate();
    if (t_context->handle == nullptr)
    {
        delete t_context;
        return nullptr;
    }
    return t_context;
}

void TQObjectPickleAddObject(TQObjectPickleContext *context, TQObject *object, uint32_t part)
{
    if (context == nullptr || context->failed || object == nullptr)
        return;
    AddObject(*context, object, part, context->legacy);
}

bool TQObjectPickleEnd(TQObjectPickleContext *context, TQDataRef &r_data)
{
    if (context == nullptr)
        return false;
    // After a failure the buffer is not taken and r_data stays untouched.
    bool t_made = !context->failed && TakeData(context->handle, r_data);
    TQFileHandleClose(context->handle);
    delete context;
    return t_made;
}

bool TQObjectPickleSingle(TQObject *object, uint32_t part, TQDataRef &r_data)
{
    TQObjectPickleContext *t_context = TQObjectPickleBegin(false);
    if (t_context == nullptr)
        return false;
    TQObjectPickleAddObject(t_context, object, part);
    return TQObjectPickleEnd(t_context, r_data);
}

TQObject *TQObjectCreateFromRecord(TQFileHandle *handle, uint32_t version, TQStack *destination)
{
    uint8_t t_charset = 0, t_tag = 0;
    if (TQFileHandleReadUInt8(t_charset, handle) != kTQStreamStatusSuccess)
        return nullptr;
    // Stays set after the return. TQObjectUnpickle saves the old value and puts it back; any other
    // caller has to do the same.
    TQStreamTranslateText = t_charset != 0;
    if (TQFontTableLoad(handle, version) != kTQStreamStatusSuccess ||
        TQFileHandleReadUInt8(t_tag, handle) != kTQStreamStatusSuccess)
        return nullptr;
    TQObject *t_object = CreateForTag(t_tag);
    if (t_object == nullptr)
        return nullptr;
    // Starts at 1 so that only a zero really read from the stream counts as the end byte.
    uint8_t t_end = 1;
    if (LoadObject(t_object, t_tag, handle, version) != kTQStreamStatusSuccess ||
        TQFileHandleReadUInt8(t_end, handle) != kTQStreamStatusSuccess || t_end != 0)
    {
        DestroyObject(t_object);
        return nullptr;
    }
    // What a control shows per card travels as the data of one card; it
    // becomes the data of the card it lands on. A card keeps its own.
    TQObject *t_current = destination != nullptr ? destination->getCurrentCard() : nullptr;
    // The condition covers both tests before the question mark: a card, or a destination without a
    // current card, gives 0 and skips the relabelling.
    uint32_t t_card_id = t_tag == kTQRecordTagCard || t_current == nullptr ? 0 : t_current->getId();
    if (t_card_id != 0)
    {
        TQCardIdRelabelVisitor t_relabel(t_card_id);
        (void)t_object->visit(0, 0, &t_relabel);
    }
    return t_object;
}

TQObject *TQObjectUnpickle(TQDataRef data, TQStack *destination)
{
    if (data == nullptr || TQDataIsEmpty(data))
        return nullptr;
    const uint8_t *t_bytes = TQDataGetBytePtr(data);
    uindex_t t_length = TQDataGetLength(data);
    bool t_translate = TQStreamTranslateText;
    TQObject *t_ring = nullptr;
    bool t_failed = false;
    for (uindex_t t_offset = 0; !t_failed && t_offset < t_length;)
    {
        uint32_t t_version = 0;
        // The size is tested first, so the header and length word are read only when all 12 bytes
        // are there.
        if (t_length - t_offset < kBlockHeaderSize || !TQStackFileParseHeader(t_bytes + t_offset, t_version) ||
            t_version < kOldestBlockVersion || t_version > kNewestBlockVersion)
        {
            t_failed = true;
            break;
        }
        const uint8_t *t_word = t_bytes + t_offset + 8;
        // The bytes 0, 0, 1, 4 give 256 + 4 = 260.
        uint32_t t_block = uint32_t(t_word[0]) << 24 | uint32_t(t_word[1]) << 16 | uint32_t(t_word[2]) << 8 |
                           uint32_t(t_word[3]);
        // Compared by subtraction so that a huge length cannot wrap round. With 100 bytes left, a
        // block may claim at most 88.
        if (t_length - t_offset - kBlockHeaderSize < t_block)
        {
            t_failed = true;
            break;
        }
        // The handle sees only this block's bytes, so a damaged record cannot read on into the
        // next block.
        TQMemoryFileHandle t_handle(t_bytes + t_offset + kBlockHeaderSize, t_block);
        TQObject *t_object = TQObjectCreateFromRecord(&t_handle, t_version, destination);
        if (t_object == nullptr)
        {
            t_failed = true;
            break;
        }
        // A legacy block gives the newest of its forms that reads; after a
        // form that does not, the rest of the block means nothing.
        if (t_version == kTQStackFileVersion2700)
            for (uint32_t t_newer : {kTQStackFileVersion5500, kTQStackFileVersion7000})
            {
                // The forms lie one behind the other, so the same handle goes on where the last
                // form ended.
                TQObject *t_replacement = TQObjectCreateFromRecord(&t_handle, t_newer, destination);
                if (t_replacement == nullptr)
                    break;
                DestroyObject(t_object);
                t_object = t_replacement;
            }
        t_object->appendToList(t_ring);
        TQFontTableClear();
        // Advances by the stated length and not by the bytes consumed, which steps over a form
        // that was left unread.
        t_offset += kBlockHeaderSize + t_block;
    }
    TQFontTableClear();
    TQStreamTranslateText = t_translate;
    // One bad block discards the objects of the earlier blocks too; freeing them leaves t_ring
    // null for the return.
    if (t_failed)
        TQObjectPickleFreeObjects(t_ring);
    return t_ring;
}

void TQObjectPickleFreeObjects(TQObject *&x_ring)
{
    while (x_ring != nullptr)
    {
        TQObject *t_object = x_ring;
        // Unlinking comes before destroying, and moves x_ring on until it is null after the last
        // object.
        t_object->removeFromList(x_ring);
        DestroyObject(t_object);
    }
}
