// The frames of a visual effect: each is composed on the window's surface
// from the picture before the change and the picture after it.
#pragma once

#include "engine/render/visual-effect-queue.h"
#include "graphics/image.h"

#include <cstdint>

class TQStack;
class TQStackSurface;

// Effect kinds, directions, speeds and target pictures as the visual
// effect command codes them.
enum TQVisualEffectCode : uint32_t
{
    kTQEffectClose = 3,
    kTQEffectOpen = 4,
    kTQEffectIn = 5,
    kTQEffectOut = 6,
    kTQEffectDown = 7,
    kTQEffectLeft = 8,
    kTQEffectRight = 9,
    kTQEffectUp = 10,
    kTQEffectBottom = 11,
    kTQEffectCenter = 12,
    kTQEffectTop = 13,
    kTQEffectBarnDoor = 14,
    kTQEffectCheckerboard = 16,
    kTQEffectDissolve = 17,
    kTQEffectIris = 18,
    kTQEffectPlain = 19,
    kTQEffectPush = 20,
    kTQEffectReveal = 21,
    kTQEffectScroll = 22,
    kTQEffectShrink = 23,
    kTQEffectStretch = 24,
    kTQEffectVenetianBlinds = 25,
    kTQEffectWipe = 27,
    kTQEffectZoom = 28,
    kTQEffectCurl = 47,
    kTQEffectFlip = 48,
    kTQEffectVerySlow = 30,
    kTQEffectSlow = 31,
    kTQEffectNormal = 32,
    kTQEffectFast = 33,
    kTQEffectVeryFast = 34,
    kTQEffectToBlack = 37,
    kTQEffectToCard = 38,
    kTQEffectToGray = 39,
    kTQEffectToInverse = 40,
    kTQEffectToWhite = 41,
};

// One frame: the pictures (either may be missing, which draws nothing), the
// effect, its rectangle in window device pixels and the time in
// milliseconds.
struct TQStackEffectFrame
{
    TQGImageRef start;
    TQGImageRef end;
    const TQVisualEffect *effect;
    int16_t x;
    int16_t y;
    uint16_t width;
    uint16_t height;
    uint32_t elapsed;
    uint32_t duration;
};

// The start picture over the whole rectangle.
bool TQStackDrawEffectStart(TQStackSurface *surface, const TQStackEffectFrame &frame);
// One frame of the effect at its elapsed time. False for a kind or direction
// without geometry, which shows the end picture only once the time is up.
bool TQStackDrawEffectFrame(TQStackSurface *surface, const TQStackEffectFrame &frame);

// The effect rate divided by the speed (very slow 1 to very fast 5; any
// other speed is normal), at least 1 ms; dissolve takes twice as long.
uint32_t TQStackEffectDuration(uint32_t kind, uint32_t speed, uint32_t effect_rate);
// The window opacity byte on the way from one opacity level (percent) to
// another.
uint8_t TQStackEffectOpacity(uint32_t from_level, uint32_t to_level, uint32_t elapsed, uint32_t duration);

// Where an effect's sound would come from.
enum class TQStackEffectSoundSource
{
    kNone,
    kAudioClip,
    kFile,
};
// An audio clip of the stack by that name, else a file of that name unless
// secure mode forbids the disk.
TQStackEffectSoundSource TQStackFindEffectSound(TQStack *stack, TQStringRef sound);
