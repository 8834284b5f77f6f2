// The video clip's properties as scripts see them. The setters only store:
// a clip is not drawn.

#include "engine/objects/media/video-clip.h"

#include "engine/objects/object/property-entries.h"
#include "engine/objects/object/property-table.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/memory.h"
#include "foundation/string.h"

namespace
{

// The cast is unchecked, so the target must hold a video clip. The accessors here are reached
// through the clip's own property table, and listing one of them in another class's table would
// break that.
TQVideoClip *ClipOf(const TQPropertyTarget &target)
{
    return static_cast<TQVideoClip *>(target.object);
}

// The byte count in full: a movie is almost always larger than 16 bits say.
void GetSize(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint32_t *>(r_native) = ClipOf(target)->getSize();
}

// The value is one bit of the object's flag word, so no cast to the clip is needed.
void GetDontRefresh(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (target.object->getFlags() & kTQVideoClipFlagDontRefresh) != 0;
}

void SetDontRefresh(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    target.object->setFlag(*static_cast<const bool *>(native), kTQVideoClipFlagDontRefresh);
}

// The pointer is passed by reference so that the getter can set it to null, which reports that the
// clip has no frame rate. Otherwise the number goes into the storage it points to.
void GetFrameRate(TQExecContext &, const TQPropertyTarget &target, void *&x_native)
{
    uint16_t t_rate;
    if (!ClipOf(target)->getFrameRate(t_rate))
        x_native = nullptr;
    else
        *static_cast<int16_t *>(x_native) = int16_t(t_rate);
}

// Null stands for no rate, matching what the getter reports. A number is reinterpreted as unsigned
// 16 bits: -1 is passed on as 65535, and the getter's cast turns 65535 back into -1.
void SetFrameRate(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    if (native == nullptr)
        return ClipOf(target)->setFrameRate(nullptr);
    uint16_t t_rate = uint16_t(*static_cast<const int16_t *>(native));
    ClipOf(target)->setFrameRate(&t_rate);
}

void GetScale(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<double *>(r_native) = ClipOf(target)->getScale();
}

void SetScale(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ClipOf(target)->setScale(*static_cast<const double *>(native));
}

// One native character per byte.
void GetText(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    const TQVideoClip *t_clip = ClipOf(target);
    TQStringRef t_text = nullptr;
    // On failure the result is left unwritten and only the status tells the caller. On success the
    // new string is handed over without being released here.
    if (!TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_clip->getData()), t_clip->getSize(), t_text))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    *static_cast<TQStringRef *>(r_native) = t_text;
}

void SetText(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQStringRef t_text = *static_cast<const TQStringRef *>(native);
    uindex_t t_length = TQStringGetLength(t_text);
    // Stays null for empty text, which skips the allocation and reaches setData as null with
    // length 0.
    char_t *t_bytes = nullptr;
    if (t_length != 0 && !TQMemoryAllocate(t_length, t_bytes))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    (void)TQStringGetNativeChars(t_text, TQRangeMake(0, t_length), t_bytes);
    if (!ClipOf(target)->setData(reinterpret_cast<const uint8_t *>(t_bytes), t_length))
        ctxt.status = kTQExecStatusError;
    // Reached whether or not setData succeeded, so the temporary buffer is freed on both paths.
    TQMemoryDeallocate(t_bytes);
}

using tq_property_entries::Entry;
using tq_property_entries::Optional;

// The size has no setter, which makes it read-only. The frame rate needs Optional because its
// accessors exchange null for a missing value.
const TQPropertyInfo kVideoClipEntries[] = {
    Entry(kTQPropertyDontRefresh, kTQPropertyTypeBool, GetDontRefresh, SetDontRefresh),
    Optional(kTQPropertyFrameRate, kTQPropertyTypeOptionalInt16, GetFrameRate, SetFrameRate),
    Entry(kTQPropertyScale, kTQPropertyTypeDouble, GetScale, SetScale),
    Entry(kTQPropertySize, kTQPropertyTypeUInt32, GetSize),
    Entry(kTQPropertyText, kTQPropertyTypeString, GetText, SetText),
};

}  // namespace

// The row count is computed from the array, so a new entry needs no change here. The first field
// links to the table of general object properties.
const TQPropertyTable kTQVideoClipPropertyTable = {
    &kTQObjectPropertyTable, uint32_t(sizeof(kVideoClipEntries) / sizeof(kVideoClipEntries[0])), kVideoClipEntries};

const TQPropertyTable *TQVideoClip::getPropertyTable() const
{
    return &kTQVideoClipPropertyTable;
}
