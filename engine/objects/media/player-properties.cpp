// The player's properties as scripts see them: its fields, its flags and
// what the back end answers. On this platform the movie-controller, track,
// panorama and balance properties report constants.

#include "engine/objects/media/player.h"

#include "engine/objects/object/property-entries.h"
#include "engine/objects/object/property-table.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/string.h"

#include <cmath>

namespace
{

// The target's object is cast without a check, so functions that use this may be bound only to
// targets whose object is a TQPlayer.
TQPlayer *PlayerOf(const TQPropertyTarget &target)
{
    return static_cast<TQPlayer *>(target.object);
}

// Script numbers reach the player's unsigned times through here, so out-of-range ones are clamped
// before the conversion: -3 becomes 0 and 12.9 becomes 12.
uint64_t ToTime(double value)
{
    return TQPlayerTimeFromNumber(value);
}

// Bit is a template argument because a table entry takes a plain function pointer, with no room
// for extra data. Each flag gets its own instantiation, such as GetFlag<kTQPlayerFlagLooping>.
template <uint32_t Bit>
void GetFlag(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (target.object->getFlags() & Bit) != 0;
}

// Stores the bit; answers whether it changed.
bool StoreFlag(const TQPropertyTarget &target, uint32_t bit, const void *native)
{
    // SetLooping and others use the answer to skip the back end and the redraw when a script sets
    // the value the flag already had.
    return target.object->setFlag(*static_cast<const bool *>(native), bit);
}

void GetFileName(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    // The reader gets a reference of its own, so the string outlives a later change of file name.
    // A player without a file name reads as the empty string, not as null.
    TQStringRef t_name = PlayerOf(target)->getFileName();
    *static_cast<TQStringRef *>(r_native) = TQValueRetain(t_name != nullptr ? t_name : kTQEmptyString);
}

void SetFileName(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // More than a store: setFileNameProperty can stop the movie, clear the start and end times and
    // prepare the new file, so a playStopped handler may run before this returns.
    PlayerOf(target)->setFileNameProperty(*static_cast<const TQStringRef *>(native));
}

void SetDontRefresh(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // Redraws only on a real change. redrawIfOpen in turn does nothing for a closed or hidden
    // player.
    if (StoreFlag(target, kTQPlayerFlagDontRefresh, native))
        PlayerOf(target)->redrawIfOpen();
}

void GetCurrentTime(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<double *>(r_native) = double(PlayerOf(target)->getCurrentTime());
}

void SetCurrentTime(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // TQPlayer only keeps this time, while GetCurrentTime asks the back end, so the number read
    // next need not be the number set here.
    PlayerOf(target)->setCurrentTime(ToTime(*static_cast<const double *>(native)), true);
    PlayerOf(target)->redrawIfOpen();
}

void GetZero(TQExecContext &, const TQPropertyTarget &, void *r_native)
{
    *static_cast<double *>(r_native) = 0.0;
}

// The duration is in the back end's own units, not seconds, and is 0 while the player has no back
// end.
void GetDuration(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<double *>(r_native) = double(PlayerOf(target)->getDuration());
}

// Dividing a time by this gives seconds: 1000000 at a scale of 250000 is 4 seconds. Without a back
// end it is 0, so check before dividing.
void GetTimeScale(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<double *>(r_native) = double(PlayerOf(target)->getTimeScale());
}

void SetLooping(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // An unchanged flag ends here, so setting looping to true twice in a row sends the back end
    // one call.
    if (!StoreFlag(target, kTQPlayerFlagLooping, native))
        return;
    PlayerOf(target)->setLooping(*static_cast<const bool *>(native));
    PlayerOf(target)->redrawIfOpen();
}

// Asks the back end rather than reading the paused state bit, and answers false while no back end
// exists.
void GetPaused(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = PlayerOf(target)->isPaused();
}

void SetPaused(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    (void)PlayerOf(target)->setPause(*static_cast<const bool *>(native));
}

void SetAlwaysBuffer(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    (void)StoreFlag(target, kTQPlayerFlagAlwaysBuffer, native);
    // Redraws even when the bit did not change. Setting the bit does not prepare the movie;
    // TQPlayer::open looks at it when the player opens.
    PlayerOf(target)->redrawIfOpen();
}

void GetPlayRate(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<double *>(r_native) = PlayerOf(target)->getRate();
}

void SetPlayRate(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // The order matters: setPlayRate takes no argument and sends the rate held in the player, so
    // the new rate must be in place first.
    PlayerOf(target)->setRate(*static_cast<const double *>(native));
    PlayerOf(target)->setPlayRate();
}

// One body serves both properties, End choosing the field that is read.
template <bool End>
void GetTime(TQExecContext &, const TQPropertyTarget &target, void *&x_native)
{
    uint64_t t_time = End ? PlayerOf(target)->getEndTime() : PlayerOf(target)->getStartTime();
    // An unset time is reported by nulling the pointer. Otherwise the pointer already leads to
    // storage for a double, which is filled in place.
    if (t_time == kTQPlayerTimeNone)
        x_native = nullptr;
    else
        *static_cast<double *>(x_native) = double(t_time);
}

void SetStartTime(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQPlayer *t_player = PlayerOf(target);
    // Null means the script emptied the property. Both ends are cleared together, so that no
    // half-set selection remains.
    if (native == nullptr)
    {
        t_player->setStartTime(kTQPlayerTimeNone);
        t_player->setEndTime(kTQPlayerTimeNone);
    }
    else
    {
        uint64_t t_start = ToTime(*static_cast<const double *>(native));
        t_player->setStartTime(t_start);
        // An unset end is given the movie's duration. An end before the new start is pulled up to
        // it: start 500 with end 300 gives 500 to 500, an empty range instead of a reversed one.
        if (t_player->getEndTime() == kTQPlayerTimeNone)
            t_player->setEndTime(t_player->getDuration());
        else if (t_player->getEndTime() < t_start)
            t_player->setEndTime(t_start);
    }
    // Comes after both ends are settled, so the selection is not updated from a half-changed pair.
    t_player->updateSelection();
}

void SetEndTime(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQPlayer *t_player = PlayerOf(target);
    if (native == nullptr)
    {
        t_player->setStartTime(kTQPlayerTimeNone);
        t_player->setEndTime(kTQPlayerTimeNone);
    }
    else
    {
        uint64_t t_end = ToTime(*static_cast<const double *>(native));
        uint64_t t_duration = t_player->getDuration();
        // An end past the movie is cut back: with a duration of 1000, 1500 becomes 1000. This
        // happens before the start is compared, so the start is measured against the end that is
        // really stored.
        if (t_end >= t_duration)
            t_end = t_duration;
        t_player->setEndTime(t_end);
        // An unset start becomes the beginning of the movie. A start behind the new end moves back
        // to it: start 800 with end 600 gives 600 to 600.
        if (t_player->getStartTime() == kTQPlayerTimeNone)
            t_player->setStartTime(0);
        else if (t_player->getStartTime() > t_end)
            t_player->setStartTime(t_end);
    }
    t_player->updateSelection();
}

void SetShowBadge(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // While the always-buffer flag is set the badge cannot be changed: the flag keeps its old
    // value and reads back so.
    if ((target.object->getFlags() & kTQPlayerFlagAlwaysBuffer) != 0)
        return;
    if (!StoreFlag(target, kTQPlayerFlagShowBadge, native))
        return;
    PlayerOf(target)->setShowBadge(*static_cast<const bool *>(native));
    PlayerOf(target)->redrawIfOpen();
}

void SetShowController(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // The flag keeps what the script asked for, but the controller is asked to show only on a
    // visible player. Setting true on a hidden one stores true and passes false.
    if (StoreFlag(target, kTQPlayerFlagShowController, native))
        PlayerOf(target)->setShowController(*static_cast<const bool *>(native) &&
                                            (target.object->getFlags() & kTQObjectFlagVisible) != 0);
}

void SetPlaySelection(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // The flag is stored before the call, so code reached from setPlaySelection already sees the
    // new value.
    if (StoreFlag(target, kTQPlayerFlagPlaySelection, native))
        PlayerOf(target)->setPlaySelection(*static_cast<const bool *>(native));
}

void SetShowSelection(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    if (StoreFlag(target, kTQPlayerFlagShowSelection, native))
        PlayerOf(target)->setShowSelection(*static_cast<const bool *>(native));
}

void GetCallbacks(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    // Null and ownership work as in GetFileName: empty string for null, and one reference handed
    // to the reader.
    TQStringRef t_text = PlayerOf(target)->getCallbacks();
    *static_cast<TQStringRef *>(r_native) = TQValueRetain(t_text != nullptr ? t_text : kTQEmptyString);
}

void SetCallbacks(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // setCallbacks takes a reference of its own; the one behind native stays the caller's.
    PlayerOf(target)->setCallbacks(*static_cast<const TQStringRef *>(native));
}

// The constant answers of a platform without controllers, tracks or
// panoramas; what is set is ignored.
void GetInt32Zero(TQExecContext &, const TQPropertyTarget &, void *r_native)
{
    *static_cast<int32_t *>(r_native) = 0;
}

// Each width needs its own getter, since the write must match the entry's type: a uint32_t written
// where the caller holds a uint16_t would overrun its storage.
void GetUInt16Zero(TQExecContext &, const TQPropertyTarget &, void *r_native)
{
    *static_cast<uint16_t *>(r_native) = 0;
}

void GetUInt32Zero(TQExecContext &, const TQPropertyTarget &, void *r_native)
{
    *static_cast<uint32_t *>(r_native) = 0;
}

// Even the shared constant is retained, so the receiver can treat every string property alike.
void GetEmpty(TQExecContext &, const TQPropertyTarget &, void *r_native)
{
    *static_cast<TQStringRef *>(r_native) = TQValueRetain(kTQEmptyString);
}

// For properties that accept a value without effect. Entries such as mediaTypes carry a null
// setter instead.
void Ignore(TQExecContext &, const TQPropertyTarget &, const void *) {}

void GetConstraints(TQExecContext &, const TQPropertyTarget &, void *r_native)
{
    // The caller's storage must hold a whole TQPlayerConstraints, the size given in
    // kTQPlayerConstraintsType.
    TQPlayerConstraints *t_constraints = static_cast<TQPlayerConstraints *>(r_native);
    *t_constraints = TQPlayerConstraints{};
}

void GetEnabledTracks(TQExecContext &, const TQPropertyTarget &, uindex_t &r_count, void *&r_array)
{
    // An empty list is a count of 0 with a null array, so nothing is allocated for it.
    r_count = 0;
    r_array = nullptr;
}

void SetEnabledTracks(TQExecContext &, const TQPropertyTarget &, uindex_t, const void *) {}

void GetPlayLoudness(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint16_t *>(r_native) = PlayerOf(target)->getLoudness();
}

void SetPlayLoudness(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // Stored first, because setLoudness takes no argument and sends the stored value, and does so
    // only on a prepared player.
    PlayerOf(target)->setStoredLoudness(*static_cast<const uint16_t *>(native));
    PlayerOf(target)->setLoudness();
}

template <bool Height>
void GetFormattedSize(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    // Width and height come from the preferred rectangle, not from the rectangle the player has
    // now.
    TQRectangle t_rect = PlayerOf(target)->getPreferredRect();
    *static_cast<int32_t *>(r_native) = Height ? t_rect.height : t_rect.width;
}

void GetDontUseQT(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = PlayerOf(target)->getDontUseQT();
}

void SetDontUseQT(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    PlayerOf(target)->setDontUseQT(*static_cast<const bool *>(native));
}

void GetLeftBalance(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<double *>(r_native) = PlayerOf(target)->getLeftBalance();
}

void SetLeftBalance(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // 150 becomes 100. std::fmin answers its other argument when one is NaN, so NaN becomes 100 as
    // well.
    PlayerOf(target)->setLeftBalance(std::fmin(*static_cast<const double *>(native), 100.0));
}

void GetRightBalance(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<double *>(r_native) = PlayerOf(target)->getRightBalance();
}

void SetRightBalance(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    PlayerOf(target)->setRightBalance(std::fmin(*static_cast<const double *>(native), 100.0));
}

void GetAudioPan(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<double *>(r_native) = PlayerOf(target)->getAudioPan();
}

void SetAudioPan(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // Limits the pan to -100 through 100: -250 becomes -100. NaN turns into 100 in the inner
    // std::fmin.
    PlayerOf(target)->setAudioPan(std::fmax(-100.0, std::fmin(*static_cast<const double *>(native), 100.0)));
}

// ---- the multimedia value types ----

bool ParseNothing(TQExecContext &, TQStringRef, void *)
{
    // Answers true and leaves the value as it was; the text is not looked at.
    return true;
}

// For the types that have nothing to release. The track type owns a name string and uses
// FreeTrack.
void FreeNothing(TQExecContext &, void *) {}

bool FormatTrack(TQExecContext &ctxt, const void *value, TQStringRef &r_text)
{
    const TQPlayerTrack *t_track = static_cast<const TQPlayerTrack *>(value);
    // Track 3 named Sound with offset 0 and duration 600 gives "3,Sound,0,600". The casts make the
    // arguments match %d, and a null name prints as nothing between its commas.
    if (TQStringFormat(r_text, "%d,%@,%d,%d", int32_t(t_track->id),
                       t_track->name != nullptr ? t_track->name : kTQEmptyString, int32_t(t_track->offset),
                       int32_t(t_track->duration)))
        return true;
    // Failure is told twice, by the status in the context and by the answer; keep both in step.
    ctxt.status = kTQExecStatusError;
    return false;
}

void FreeTrack(TQExecContext &, void *value)
{
    TQPlayerTrack *t_track = static_cast<TQPlayerTrack *>(value);
    // The pointer is nulled after the release, so freeing the same track again releases nothing.
    if (t_track->name != nullptr)
        TQValueRelease(t_track->name);
    t_track->name = nullptr;
}

bool FormatNode(TQExecContext &ctxt, const void *value, TQStringRef &r_text)
{
    const TQPlayerNode *t_node = static_cast<const TQPlayerNode *>(value);
    // Kind 0 is a panorama and every other kind an object: id 5 with kind 1 gives "5,object".
    if (TQStringFormat(r_text, "%d,%s", int32_t(t_node->id), t_node->kind == 0 ? "panorama" : "object"))
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

bool FormatHotSpot(TQExecContext &ctxt, const void *value, TQStringRef &r_text)
{
    static const char *const s_kinds[] = {"link", "url", "undefined"};
    const TQPlayerNode *t_spot = static_cast<const TQPlayerNode *>(value);
    // The kind is checked before it indexes s_kinds, which has three words. Id 7 with kind 1 gives
    // "7,url"; a kind of 3 is an error rather than a read past the array.
    if (t_spot->kind <= 2 && TQStringFormat(r_text, "%d,%s", int32_t(t_spot->id), s_kinds[t_spot->kind]))
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

bool FormatConstraints(TQExecContext &ctxt, const void *value, TQStringRef &r_text)
{
    const TQPlayerConstraints *t_c = static_cast<const TQPlayerConstraints *>(value);
    // Three lines for pan, tilt and zoom, each with its minimum before its maximum. The casts give
    // %f the double it expects.
    if (TQStringFormat(r_text, "%f,%f\n%f,%f\n%f,%f", double(t_c->pan_min), double(t_c->pan_max),
                       double(t_c->tilt_min), double(t_c->tilt_max), double(t_c->zoom_min), double(t_c->zoom_max)))
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

const TQSetPropertyTypeEntry kMediaTypeNames[] = {{"video", 0}, {"audio", 1}, {"text", 2},
                                                  {"qtvr", 3},  {"sprite", 4}, {"flash", 4}};

using tq_property_entries::Counted;
using tq_property_entries::Entry;
using tq_property_entries::Optional;

// Each entry's type must match what its functions read and write through the untyped pointer: a
// kTQPropertyTypeDouble entry needs functions that cast to double. Start and end time use Optional
// because their value may be null, enabled tracks use Counted because theirs is an array with a
// length.
const TQPropertyInfo kPlayerEntries[] = {
    Entry(kTQPropertyFileName, kTQPropertyTypeString, GetFileName, SetFileName),
    Entry(kTQPropertyDontRefresh, kTQPropertyTypeBool, GetFlag<kTQPlayerFlagDontRefresh>, SetDontRefresh),
    Entry(kTQPropertyCurrentTime, kTQPropertyTypeDouble, GetCurrentTime, SetCurrentTime),
    Entry(kTQPropertyLoadedTime, kTQPropertyTypeDouble, GetZero),
    Entry(kTQPropertyDuration, kTQPropertyTypeDouble, GetDuration),
    Entry(kTQPropertyLooping, kTQPropertyTypeBool, GetFlag<kTQPlayerFlagLooping>, SetLooping),
    Entry(kTQPropertyPaused, kTQPropertyTypeBool, GetPaused, SetPaused),
    Entry(kTQPropertyAlwaysBuffer, kTQPropertyTypeBool, GetFlag<kTQPlayerFlagAlwaysBuffer>, SetAlwaysBuffer),
    Entry(kTQPropertyPlayRate, kTQPropertyTypeDouble, GetPlayRate, SetPlayRate),
    Optional(kTQPropertyStartTime, kTQPropertyTypeOptionalDouble, GetTime<false>, SetStartTime),
    Optional(kTQPropertyEndTime, kTQPropertyTypeOptionalDouble, GetTime<true>, SetEndTime),
    Entry(kTQPropertyShowBadge, kTQPropertyTypeBool, GetFlag<kTQPlayerFlagShowBadge>, SetShowBadge),
    Entry(kTQPropertyShowController, kTQPropertyTypeBool, GetFlag<kTQPlayerFlagShowController>, SetShowController),
    Entry(kTQPropertyPlaySelection, kTQPropertyTypeBool, GetFlag<kTQPlayerFlagPlaySelection>, SetPlaySelection),
    Entry(kTQPropertyShowSelection, kTQPropertyTypeBool, GetFlag<kTQPlayerFlagShowSelection>, SetShowSelection),
    Entry(kTQPropertyCallbacks, kTQPropertyTypeString, GetCallbacks, SetCallbacks),
    Entry(kTQPropertyMovieControllerId, kTQPropertyTypeInt32, GetInt32Zero, Ignore),
    Entry(kTQPropertyMediaTypes, kTQPropertyTypeSet, GetUInt32Zero, nullptr, &kTQPlayerMediaTypesType),
    Entry(kTQPropertyCurrentNode, kTQPropertyTypeUInt16, GetUInt16Zero, Ignore),
    Entry(kTQPropertyPan, kTQPropertyTypeDouble, GetZero, Ignore),
    Entry(kTQPropertyTilt, kTQPropertyTypeDouble, GetZero, Ignore),
    Entry(kTQPropertyZoom, kTQPropertyTypeDouble, GetZero, Ignore),
    Entry(kTQPropertyTracks, kTQPropertyTypeString, GetEmpty),
    Entry(kTQPropertyTrackCount, kTQPropertyTypeUInt32, GetUInt32Zero),
    Entry(kTQPropertyNodes, kTQPropertyTypeString, GetEmpty),
    Entry(kTQPropertyHotSpots, kTQPropertyTypeString, GetEmpty),
    Entry(kTQPropertyConstraints, kTQPropertyTypeCustom, GetConstraints, nullptr, &kTQPlayerConstraintsType),
    Counted(kTQPropertyEnabledTracks, kTQPropertyTypeLinesOfLong, GetEnabledTracks, SetEnabledTracks),
    Entry(kTQPropertyPlayLoudness, kTQPropertyTypeUInt16, GetPlayLoudness, SetPlayLoudness),
    Entry(kTQPropertyTimeScale, kTQPropertyTypeDouble, GetTimeScale),
    Entry(kTQPropertyFormattedHeight, kTQPropertyTypeInt32, GetFormattedSize<true>),
    Entry(kTQPropertyFormattedWidth, kTQPropertyTypeInt32, GetFormattedSize<false>),
    Entry(kTQPropertyDontUseQT, kTQPropertyTypeBool, GetDontUseQT, SetDontUseQT),
    Entry(kTQPropertyLeftBalance, kTQPropertyTypeDouble, GetLeftBalance, SetLeftBalance),
    Entry(kTQPropertyRightBalance, kTQPropertyTypeDouble, GetRightBalance, SetRightBalance),
    Entry(kTQPropertyAudioPan, kTQPropertyTypeDouble, GetAudioPan, SetAudioPan),
};

// Stops the build when an entry is added or removed without changing this count.
static_assert(sizeof(kPlayerEntries) / sizeof(kPlayerEntries[0]) == 36, "the player has 36 properties");

}  // namespace

uint64_t TQPlayerTimeFromNumber(double value)
{
    // Written as a negated test so that NaN, for which every comparison is false, also gives 0.
    if (!(value > 0.0))
        return 0;
    // As a double this literal rounds to 2 to the power of 64, one more than a uint64_t can hold.
    // Converting such a value would be undefined, so it is caught first.
    if (value >= 18446744073709551615.0)
        return UINT64_MAX;
    return uint64_t(value);
}

// The 6 must stay equal to the number of names in kMediaTypeNames.
const TQSetPropertyType kTQPlayerMediaTypesType = {"Interface.MediaTypes", 6, kMediaTypeNames};
// The size and the functions must belong to the same struct, because the functions cast an untyped
// pointer to it.
const TQCustomPropertyType kTQPlayerTrackType = {"Multimedia.Track", sizeof(TQPlayerTrack), ParseNothing, FormatTrack,
                                                 FreeTrack};
const TQCustomPropertyType kTQPlayerNodeType = {"Multimedia.QTVRNode", sizeof(TQPlayerNode), ParseNothing,
                                                FormatNode, FreeNothing};
// Hot spots share the TQPlayerNode struct with nodes. Only the formatter differs, which reads kind
// as one of three words instead of two.
const TQCustomPropertyType kTQPlayerHotSpotType = {"Multimedia.QTVRHotSpot", sizeof(TQPlayerNode), ParseNothing,
                                                   FormatHotSpot, FreeNothing};
const TQCustomPropertyType kTQPlayerConstraintsType = {"Multimedia.QTVRConstraints", sizeof(TQPlayerConstraints),
                                                       ParseNothing, FormatConstraints, FreeNothing};

// The count is computed from the array, so it follows when entries change. The first member links
// to the table of the control, the player's base class.
const TQPropertyTable kTQPlayerPropertyTable = {
    &kTQControlPropertyTable, uint32_t(sizeof(kPlayerEntries) / sizeof(kPlayerEntries[0])), kPlayerEntries};

const TQPropertyTable *TQPlayer::getPropertyTable() const
{
    // The table has static storage and is shared by all players, so the caller neither frees nor
    // changes it.
    return &kTQPlayerPropertyTable;
}
