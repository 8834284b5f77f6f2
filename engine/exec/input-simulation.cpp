#include "engine/exec/input-simulation.h"

#include "engine/objects/stack.h"

namespace
{

// The click command's own code, for what stack windows will bring.
constexpr uint16_t kExecErrorClick = 100;

}  // namespace

void TQInterfaceExecClick(TQExecContext &ctxt, uint16_t, TQPoint, uint32_t)
{
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack == nullptr || t_stack->getEffectiveMode() == 0 || !t_stack->hasWindow())
    {
        ctxt.throwError(kTQExecErrorClickNoWindow);
        return;
    }
    ctxt.throwError(kExecErrorClick);
}
