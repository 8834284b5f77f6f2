// A card of a stack without a window, for benchmarks that draw or move
// controls as the engine holds them.
#pragma once

#include "bench/bench-support.h"
#include "engine/boot/engine-life.h"
#include "engine/objects/card.h"
#include "engine/objects/control.h"
#include "engine/objects/stack.h"
#include "engine/runtime/predefined-names.h"

#include <cstdlib>

namespace bench
{

struct WindowlessCard
{
    TQStack *stack = nullptr;
    TQCard *card = nullptr;

    // The control gets the stack's next id and joins the card on top.
    void add(TQControl *control)
    {
        control->setId(stack->allocateObjectId());
        control->setOwner(card);
        stack->appendControl(control);
        card->addObject(control);
    }
};

// Starts the engine's globals; aborts when the names cannot be made.
inline WindowlessCard MakeWindowlessCard(uint16_t width, uint16_t height)
{
    if (!TQPredefinedNamesCreate())
        abort();
    TQEngineInitializeGlobals();
    WindowlessCard t_world;
    t_world.stack = new TQStack;
    t_world.card = new TQCard;
    t_world.card->setId(t_world.stack->allocateObjectId());
    t_world.card->setRect(TQRectangleMake(0, 0, width, height));
    t_world.stack->addCard(t_world.card);
    return t_world;
}

}  // namespace bench
