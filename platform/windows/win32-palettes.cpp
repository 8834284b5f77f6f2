/*
 * Keeps the application's active state and reacts to a change of activation. The new state is
 * stored first; then, unless the program runs without a UI, the open stacks are wrapped in an
 * OpenStacks ring and handed with the hide-palettes setting to TQWin32UpdatePalettesForActivation.
 * The ring passes stacks as opaque pointers and turns them back into TQStack for queries and
 * window calls.
 */
#if defined(_WIN32)

#include "platform/windows/win32-palettes.h"

#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "platform/windows/logic/win32-palettes-logic.h"

#include <windows.h>

namespace
{

bool s_application_active = true;

// The open stacks, front first.
class OpenStacks : public TQWin32PaletteRing
{
public:
    uint32_t count() override { return g_open_stacks.getCount(); }
    const void *stackAt(uint32_t index) override
    {
        // The index counts from 0 and getNth from 1 in 16 bits; index 0xFFFF would wrap to 0.
        return index < 0xFFFF ? g_open_stacks.getNth(uint16_t(index + 1)) : nullptr;
    }
    int32_t modeOf(const void *stack) override { return StackOf(stack)->getWindowMode(); }
    bool isVisible(const void *stack) override { return (StackOf(stack)->getFlags() & kTQObjectFlagVisible) != 0; }
    bool hasWindow(const void *stack) override { return StackOf(stack)->hasWindow(); }
    void showWindow(const void *stack, bool show) override
    {
        // SW_SHOWNA shows the window without activating it, so returning palettes take no focus.
        ShowWindow(WindowOf(stack), show ? SW_SHOWNA : SW_HIDE);
    }
    void postFrameActive(const void *stack, bool active) override
    {
        PostMessageW(WindowOf(stack), WM_NCACTIVATE, active ? 1 : 0, 0);
    }

private:
    static const TQStack *StackOf(const void *stack) { return static_cast<const TQStack *>(stack); }
    static HWND WindowOf(const void *stack) { return reinterpret_cast<HWND>(StackOf(stack)->getWindow()); }
};

}  // namespace

void TQWin32SetPalettesForActivation(bool hide)
{
    // Stored before the UI test, so the state stays right without a UI.
    s_application_active = !hide;
    if (g_no_ui)
        return;
    OpenStacks t_ring;
    TQWin32UpdatePalettesForActivation(t_ring, hide, g_hidepalettes);
}

bool TQWin32ApplicationIsActive()
{
    return s_application_active;
}

#endif
