// The audio clip's properties as scripts see them. The setters only store:
// a clip is not drawn.

#include "engine/objects/media/audio-clip.h"

#include "engine/objects/object/property-entries.h"
#include "engine/objects/object/property-table.h"
#include "engine/script/property-ids.h"

namespace
{

// The values match TQAudioClip::getPlayDestination, which answers 0 for external and 1 for
// internal; the 2 in kDestinationType is the length of this array and changes with it.
const TQEnumPropertyTypeEntry kDestinationNames[] = {{"external", 0, 0}, {"internal", 1, 0}};
const TQEnumPropertyType kDestinationType = {"Interface.PlayDestination", 2, kDestinationNames};

// The cast is unchecked: it relies on the target being a TQAudioClip, the class whose
// getPropertyTable answers this table.
TQAudioClip *ClipOf(const TQPropertyTarget &target)
{
    return static_cast<TQAudioClip *>(target.object);
}

// The byte count in full: a clip is often larger than 16 bits can say.
void GetSize(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint32_t *>(r_native) = ClipOf(target)->getSamples().size;
}

void GetPlayDestination(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = ClipOf(target)->getPlayDestination();
}

// Only 0 sets the clip's external flag; any other number clears it and so means internal.
void SetPlayDestination(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ClipOf(target)->setPlayDestination(*static_cast<const int32_t *>(native));
}

void GetPlayLoudness(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int16_t *>(r_native) = ClipOf(target)->getLoudness();
}

void SetPlayLoudness(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // setLoudness clamps the number, so a script that sets 150 reads back 100.
    ClipOf(target)->setLoudness(*static_cast<const int16_t *>(native));
}

using tq_property_entries::Entry;

// Each accessor casts its untyped pointer to the width its entry names: uint32_t for the size,
// int32_t for the enum, int16_t for the loudness. Change the two together. The size has no setter.
const TQPropertyInfo kAudioClipEntries[] = {
    Entry(kTQPropertySize, kTQPropertyTypeUInt32, GetSize),
    Entry(kTQPropertyPlayDestination, kTQPropertyTypeEnum, GetPlayDestination, SetPlayDestination, &kDestinationType),
    Entry(kTQPropertyPlayLoudness, kTQPropertyTypeInt16, GetPlayLoudness, SetPlayLoudness),
};

}  // namespace

const TQPropertyTable kTQAudioClipPropertyTable = {
    &kTQObjectPropertyTable, uint32_t(sizeof(kAudioClipEntries) / sizeof(kAudioClipEntries[0])), kAudioClipEntries};

const TQPropertyTable *TQAudioClip::getPropertyTable() const
{
    return &kTQAudioClipPropertyTable;
}
