#include "platform/windows/logic/win32-palettes-logic.h"

namespace
{

constexpr int32_t kPaletteMode = 4;

bool HasDocumentWindow(TQWin32PaletteRing &ring)
{
    uint32_t t_count = ring.count();
    for (uint32_t i = 0; i < t_count; i++)
        if (const void *t_stack = ring.stackAt(i); t_stack != nullptr && ring.modeOf(t_stack) <= 3)
            return true;
    return false;
}

}  // namespace

void TQWin32UpdatePalettesForActivation(TQWin32PaletteRing &ring, bool hide, bool hide_palettes)
{
    const bool t_active = !hide;
    // Showing or hiding a window lets Windows send messages that may open or
    // close stacks: the pass starts again when the ring changed under it,
    // at most once a stack it held, so that a ring that keeps changing
    // cannot hold the pass forever.
    uint32_t t_restarts = ring.count() + 1;
    bool t_again = true;
    while (t_again)
    {
        t_again = false;
        if (ring.count() == 0 || !HasDocumentWindow(ring))
            return;
        uint32_t t_count = ring.count();
        for (uint32_t i = 0; i < t_count; i++)
        {
            const void *t_stack = ring.stackAt(i);
            if (t_stack == nullptr || ring.modeOf(t_stack) != kPaletteMode || !ring.isVisible(t_stack))
                continue;
            if (!hide_palettes)
            {
                if (ring.hasWindow(t_stack))
                    ring.postFrameActive(t_stack, t_active);
                continue;
            }
            if (!ring.hasWindow(t_stack))
                continue;
            ring.showWindow(t_stack, t_active);
            ring.postFrameActive(t_stack, true);
            if ((ring.count() != t_count || ring.stackAt(i) != t_stack) && t_restarts-- != 0)
            {
                t_again = true;
                break;
            }
        }
    }
}
