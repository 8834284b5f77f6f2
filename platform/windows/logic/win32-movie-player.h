// The playback object a player holds: a reference-counted movie player with a
// fixed set of operations and a numbered property list. The player object
// talks to it only through the forwarders below; the Windows program's one
// implementation is the DirectShow player. Nothing here calls Windows, so
// players can be tested against a fake implementation on any system.
#pragma once

#include "engine/runtime/geometry.h"

#include <cstdint>

struct TQImageBitmap;

// The form of a property value: the caller passes it with the value, which
// travels through an untyped pointer to storage of that form.
enum TQPlatformPropertyType : uint32_t
{
    kTQPlatformPropertyTypeBool = 1,          // bool
    kTQPlatformPropertyTypeUInt16 = 2,        // uint16_t
    kTQPlatformPropertyTypeUInt32 = 4,        // uint32_t
    kTQPlatformPropertyTypeUInt64 = 6,        // uint64_t
    kTQPlatformPropertyTypeDouble = 8,        // double
    kTQPlatformPropertyTypeRectangle = 9,     // TQRectangle
    kTQPlatformPropertyTypeNativeCString = 11, // char *, UTF-8 (track media-type names)
    kTQPlatformPropertyTypeString = 12,       // TQStringRef
    kTQPlatformPropertyTypeMediaTypes = 20,   // uint32_t: bit 0 video, bit 1 audio
    kTQPlatformPropertyTypeConstraints = 21,  // TQPlatformMoviePlayerConstraints
    kTQPlatformPropertyTypeMarkerList = 24,   // TQPlatformMoviePlayerMarkerList
};

enum TQPlatformMoviePlayerProperty : uint32_t
{
    kTQPlatformMoviePlayerPropertyURL = 0,                // string, set
    kTQPlatformMoviePlayerPropertyFilename = 1,           // string, set
    kTQPlatformMoviePlayerPropertyInvalidFilename = 2,    // bool: the last load failed
    kTQPlatformMoviePlayerPropertyOffscreen = 3,          // bool
    kTQPlatformMoviePlayerPropertyMovieRect = 5,          // rectangle at (0, 0), the natural size
    kTQPlatformMoviePlayerPropertyMediaTypes = 7,         // media types
    kTQPlatformMoviePlayerPropertyDuration = 8,           // uint64, time-scale units
    kTQPlatformMoviePlayerPropertyTimeScale = 9,          // uint64, units a second
    kTQPlatformMoviePlayerPropertyCurrentTime = 10,       // uint64
    kTQPlatformMoviePlayerPropertyStartTime = 11,         // uint64: the selection's start
    kTQPlatformMoviePlayerPropertyFinishTime = 12,        // uint64: the selection's end
    kTQPlatformMoviePlayerPropertyPlayRate = 13,          // double
    kTQPlatformMoviePlayerPropertyVolume = 14,            // uint16, 0 to 100
    kTQPlatformMoviePlayerPropertyMarkers = 15,           // marker list, set
    kTQPlatformMoviePlayerPropertyLoadedTime = 16,        // uint64: how far the movie is available
    kTQPlatformMoviePlayerPropertyLeftBalance = 17,       // double
    kTQPlatformMoviePlayerPropertyRightBalance = 18,      // double
    kTQPlatformMoviePlayerPropertyAudioPan = 19,          // double
    kTQPlatformMoviePlayerPropertyShowSelection = 20,     // bool, set
    kTQPlatformMoviePlayerPropertyOnlyPlaySelection = 21, // bool
    kTQPlatformMoviePlayerPropertyLoop = 22,              // bool
    kTQPlatformMoviePlayerPropertyMirrored = 23,          // bool
    kTQPlatformMoviePlayerPropertyQTVRNode = 25,          // uint16
    kTQPlatformMoviePlayerPropertyQTVRPan = 26,           // double
    kTQPlatformMoviePlayerPropertyQTVRTilt = 27,          // double
    kTQPlatformMoviePlayerPropertyQTVRZoom = 28,          // double
    kTQPlatformMoviePlayerPropertyQTVRConstraints = 29,   // constraints, get
};

// Read with a track index.
enum TQPlatformMoviePlayerTrackProperty : uint32_t
{
    kTQPlatformMoviePlayerTrackPropertyId = 0,            // uint32
    kTQPlatformMoviePlayerTrackPropertyMediaTypeName = 1, // native C string
    kTQPlatformMoviePlayerTrackPropertyOffset = 2,        // uint32
    kTQPlatformMoviePlayerTrackPropertyDuration = 3,      // uint32
    kTQPlatformMoviePlayerTrackPropertyEnabled = 4,       // bool, also set
};

// The media-types bits, in the order of the player's media-types set.
constexpr uint32_t kTQPlatformMoviePlayerMediaTypeVideo = 1u << 0;
constexpr uint32_t kTQPlatformMoviePlayerMediaTypeAudio = 1u << 1;

struct TQPlatformMoviePlayerMarkerList
{
    uint64_t *times;
    uint32_t count;
};

// Nothing in the Windows program fills it.
struct TQPlatformMoviePlayerConstraints
{
    double x_min, x_max;
    double y_min, y_max;
    double z_min, z_max;
};

class TQPlatformMoviePlayer
{
public:
    TQPlatformMoviePlayer() = default;
    TQPlatformMoviePlayer(const TQPlatformMoviePlayer &) = delete;
    TQPlatformMoviePlayer &operator=(const TQPlatformMoviePlayer &) = delete;
    virtual ~TQPlatformMoviePlayer();

    // The platform view (a window handle); false when there is none.
    [[nodiscard]] virtual bool getNativeView(void *&r_view) = 0;
    // The stack's window; false when the view cannot be made.
    [[nodiscard]] virtual bool setNativeParentView(void *parent_view) = 0;
    [[nodiscard]] virtual bool isPlaying() = 0;
    virtual void start(double rate) = 0;
    virtual void stop() = 0;
    virtual void step(int32_t frames) = 0;
    // An image of the current frame of about the wanted size; false when
    // frames are not handed out.
    [[nodiscard]] virtual bool lockBitmap(TQRectangle wanted_size, TQImageBitmap *&r_bitmap) = 0;
    virtual void unlockBitmap(TQImageBitmap *bitmap) = 0;
    // A property the implementation does not know, or a failed platform call,
    // leaves the storage as the caller filled it: zero it before a get.
    virtual void setProperty(TQPlatformMoviePlayerProperty property, TQPlatformPropertyType type, void *value) = 0;
    virtual void getProperty(TQPlatformMoviePlayerProperty property, TQPlatformPropertyType type, void *r_value) = 0;
    virtual void countTracks(uint32_t &r_count) = 0;
    [[nodiscard]] virtual bool findTrackWithId(uint32_t id, uint32_t &r_index) = 0;
    virtual void setTrackProperty(uint32_t index, TQPlatformMoviePlayerTrackProperty property,
                                  TQPlatformPropertyType type, void *value) = 0;
    virtual void getTrackProperty(uint32_t index, TQPlatformMoviePlayerTrackProperty property,
                                  TQPlatformPropertyType type, void *r_value) = 0;

    void retain() { m_references += 1; }
    // Whether another holder than the caller remains.
    bool isShared() const { return m_references > 1; }
    // Destroys the object when the count was 1.
    void release();

private:
    int32_t m_references = 1;
};

// The platform's playback object (the flag is the player's don't-use-QuickTime
// setting, which Windows ignores); r_player is null on failure.
[[nodiscard]] bool TQPlatformMoviePlayerCreate(bool dont_use_qt, TQPlatformMoviePlayer *&r_player);
void TQPlatformMoviePlayerRetain(TQPlatformMoviePlayer *player);
void TQPlatformMoviePlayerRelease(TQPlatformMoviePlayer *player);
// The view, or null when there is none.
void *TQPlatformMoviePlayerGetNativeView(TQPlatformMoviePlayer *player);
[[nodiscard]] bool TQPlatformMoviePlayerSetNativeParentView(TQPlatformMoviePlayer *player, void *parent_view);
[[nodiscard]] bool TQPlatformMoviePlayerIsPlaying(TQPlatformMoviePlayer *player);
void TQPlatformMoviePlayerStart(TQPlatformMoviePlayer *player, double rate);
void TQPlatformMoviePlayerStop(TQPlatformMoviePlayer *player);
void TQPlatformMoviePlayerStep(TQPlatformMoviePlayer *player, int32_t frames);
[[nodiscard]] bool TQPlatformMoviePlayerLockBitmap(TQPlatformMoviePlayer *player, TQRectangle wanted_size,
                                                   TQImageBitmap *&r_bitmap);
void TQPlatformMoviePlayerUnlockBitmap(TQPlatformMoviePlayer *player, TQImageBitmap *bitmap);
void TQPlatformMoviePlayerSetProperty(TQPlatformMoviePlayer *player, TQPlatformMoviePlayerProperty property,
                                      TQPlatformPropertyType type, void *value);
void TQPlatformMoviePlayerGetProperty(TQPlatformMoviePlayer *player, TQPlatformMoviePlayerProperty property,
                                      TQPlatformPropertyType type, void *r_value);
void TQPlatformMoviePlayerCountTracks(TQPlatformMoviePlayer *player, uint32_t &r_count);
[[nodiscard]] bool TQPlatformMoviePlayerFindTrackWithId(TQPlatformMoviePlayer *player, uint32_t id,
                                                        uint32_t &r_index);
void TQPlatformMoviePlayerSetTrackProperty(TQPlatformMoviePlayer *player, uint32_t index,
                                           TQPlatformMoviePlayerTrackProperty property, TQPlatformPropertyType type,
                                           void *value);
void TQPlatformMoviePlayerGetTrackProperty(TQPlatformMoviePlayer *player, uint32_t index,
                                           TQPlatformMoviePlayerTrackProperty property, TQPlatformPropertyType type,
                                           void *r_value);
