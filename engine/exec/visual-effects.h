#pragma once

// The queue of visual effects that the next card change, show or screen
// unlock plays. The "visual" command only describes an effect and queues it.

#include "foundation/string.h"

class TQExecContext;

struct TQVisualEffectArgument
{
    TQStringRef key;
    TQStringRef value;
};

// A description built per execution of the command and released afterwards.
struct TQVisualEffectDescription
{
    TQStringRef name;
    TQStringRef sound;
    TQVisualEffectArgument *arguments;
    uindex_t argument_count;
    uint32_t kind;
    uint32_t direction;
    uint32_t speed;
    uint32_t destination;
};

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

// The engine's queue, in order of queueing.
extern TQVisualEffect *g_visual_effects;

[[nodiscard]] bool TQInterfaceMakeVisualEffectArgument(TQStringRef value, TQStringRef key, bool is_id,
                                         TQVisualEffectArgument &r_pair);
void TQInterfaceFreeVisualEffectArgument(TQVisualEffectArgument &pair);
[[nodiscard]] bool TQInterfaceMakeVisualEffect(TQExecContext &ctxt, TQStringRef name, TQStringRef sound,
                                 const TQVisualEffectArgument *pairs, uindex_t count, uint32_t kind,
                                 uint32_t direction, uint32_t speed, uint32_t destination,
                                 TQVisualEffectDescription &r_effect);
void TQInterfaceFreeVisualEffect(TQVisualEffectDescription &effect);
[[nodiscard]] bool TQInterfaceExecVisualEffect(TQExecContext &ctxt, TQStringRef name, TQStringRef sound,
                                 const TQVisualEffectArgument *pairs, uindex_t count, uint32_t kind,
                                 uint32_t direction, uint32_t speed, uint32_t destination);

// Releases one queued effect (name, sound and argument chain) and its entry.
void TQVisualEffectDestroy(TQVisualEffect *effect);
// Empties the queue (the stack that plays the effects, screen unlock, engine close).
void TQVisualEffectsClear();
