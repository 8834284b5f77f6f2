/*
 * Declares the data of a visual effect and the functions that build, free and queue it; whatever a
 * make function has filled goes to the matching free function once it is done with.
 */
#pragma once

// The "visual" command only describes an effect and queues it.

#include "engine/render/visual-effect-queue.h"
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
    // Holds argument_count elements, and is null when there are none.
    TQVisualEffectArgument *arguments;
    uindex_t argument_count;
    uint32_t kind;
    uint32_t direction;
    uint32_t speed;
    uint32_t destination;
};

// The value comes before the key here, the reverse of the struct's order; both are string
// references, so swapped arguments would still compile.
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

