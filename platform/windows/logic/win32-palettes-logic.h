// What the palettes do when the application gains or loses activation:
// hidden while another program is active when hidePalettes is on, else
// shown with their title bars following the application's state.
#pragma once

#include <cstdint>

// The open stacks in ring order as the palette pass sees them.
class TQWin32PaletteRing
{
public:
    virtual ~TQWin32PaletteRing() = default;
    virtual uint32_t count() = 0;
    // The stack at the index, null past the end.
    virtual const void *stackAt(uint32_t index) = 0;
    virtual int32_t modeOf(const void *stack) = 0;
    virtual bool isVisible(const void *stack) = 0;
    virtual bool hasWindow(const void *stack) = 0;
    // Shows without activating, or hides.
    virtual void showWindow(const void *stack, bool show) = 0;
    // Draws the window's frame active or inactive.
    virtual void postFrameActive(const void *stack, bool active) = 0;
};

// Hide: the application was deactivated.
void TQWin32UpdatePalettesForActivation(TQWin32PaletteRing &ring, bool hide, bool hide_palettes);
