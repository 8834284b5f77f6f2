// Benchmarks that draw controls: the graphics library started before main,
// and a stack without a window holding one card to put controls on.
#pragma once

#include "bench/bench-support.h"
#include "engine/boot/engine-life.h"
#include "engine/objects/card/card.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/predefined-names.h"
#include "graphics/context.h"

#include <cstdlib>

namespace bench
{

inline bool StartGraphics()
{
    if (!TQGraphicsInitialize())
        abort();
    return true;
}

[[maybe_unused]] static const bool s_graphics_started = StartGraphics();

// The engine's names and globals started, then a stack and its card of the
// size at the origin.
inline TQCard *MakeCardOfStack(int width, int height, TQStack *&r_stack)
{
    if (!TQPredefinedNamesCreate())
        abort();
    TQEngineInitializeGlobals();
    r_stack = new TQStack;
    r_stack->setRect(TQRectangleMake(0, 0, uint16_t(width), uint16_t(height)));
    TQCard *t_card = new TQCard;
    t_card->setId(r_stack->allocateObjectId());
    t_card->setRect(TQRectangleMake(0, 0, uint16_t(width), uint16_t(height)));
    r_stack->addCard(t_card);
    return t_card;
}

}  // namespace bench
