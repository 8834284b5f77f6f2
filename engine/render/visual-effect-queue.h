// The queue of visual effects that the next card change, show or screen
// unlock plays.
#pragma once

#include "foundation/string.h"

#include <cstdint>

struct TQVisualEffectArgumentNode
{
    TQVisualEffectArgumentNode *next;
    TQStringRef key;
    TQStringRef value;
};

// One queued effect. Its arguments are prepended as they are stored, so they
// stand in the reverse of their written order.
struct TQVisualEffect
{
    TQVisualEffect *next;
    TQStringRef name;
    TQStringRef sound;  // null when none
    TQVisualEffectArgumentNode *arguments;
    uint32_t kind;
    uint32_t direction;
    uint32_t speed;
    uint32_t destination;
};

// The effectRate setting: how long a very slow effect takes, in
// milliseconds.
extern uint32_t g_effectrate;

// The engine's queue, in order of queueing.
extern TQVisualEffect *g_visual_effects;

// Puts the effect at the end of the queue, which owns it from then on.
void TQVisualEffectsAppend(TQVisualEffect *effect);
// Releases one queued effect (name, sound and argument chain) and its entry.
void TQVisualEffectDestroy(TQVisualEffect *effect);
// Empties the queue (the stack that plays the effects, screen unlock, engine close).
void TQVisualEffectsClear();
