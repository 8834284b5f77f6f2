/*
 * Forwards a stack's window requests to a table of platform callbacks, testing both the table and
 * the entry first so that a missing one gives a neutral answer. Hiding goes straight to the UI
 * driver, and destroying falls back to it. Showing, hiding and applying attributes also keep the
 * list of open stacks in step, which tracks what a modal window blocks and which palettes lie on
 * top.
 */
#include "engine/objects/stack/stack-platform.h"

#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/window-mode.h"
#include "engine/runtime/globals.h"

namespace
{

// Borrowed, not copied: the registered table has to stay alive and in place for as long as it is
// set here.
const TQStackPlatformSeam *s_seam = nullptr;

}  // namespace

void TQStackSetPlatformSeam(const TQStackPlatformSeam *seam)
{
    s_seam = seam;
}

bool TQStackPlatformSeamIsInstalled()
{
    return s_seam != nullptr;
}

bool TQPlatformCreateStackWindow(TQStack *stack)
{
    // False covers three cases alike: no table, no entry, and a platform that could not make the
    // window.
    return s_seam != nullptr && s_seam->create_window != nullptr && s_seam->create_window(stack);
}

void TQPlatformApplyWindowAttributes(TQStack *stack)
{
    if (s_seam == nullptr || s_seam->apply_window_attributes == nullptr)
        return;
    s_seam->apply_window_attributes(stack, TQStackGetWindowStyle(stack));
    // Applying attributes may change how the window is stacked, so palettes are raised again
    // afterwards, but only for a stack that is open and has a window.
    if (stack->hasWindow() && stack->getOpenCount() != 0)
        (void)g_open_stacks.raisePalettes(stack);
}

void TQPlatformSyncWindowRect(TQStack *stack)
{
    if (s_seam != nullptr && s_seam->sync_window_rect != nullptr)
        s_seam->sync_window_rect(stack);
}

TQRectangle TQPlatformSetWindowRect(TQStack *stack, const TQRectangle &rect)
{
    // Without the entry the rectangle asked for comes back, so a caller comparing it with the
    // previous one sees no change.
    return s_seam != nullptr && s_seam->set_window_rect != nullptr ? s_seam->set_window_rect(stack, rect) : rect;
}

TQRectangle TQPlatformGetWindowRect(TQStack *stack)
{
    return s_seam != nullptr && s_seam->get_window_rect != nullptr ? s_seam->get_window_rect(stack)
                                                                   : TQRectangle{0, 0, 0, 0};
}

TQRectangle TQPlatformGetWindowFrameRect(TQStack *stack)
{
    return s_seam != nullptr && s_seam->get_window_frame_rect != nullptr ? s_seam->get_window_frame_rect(stack)
                                                                         : TQRectangle{0, 0, 0, 0};
}

namespace
{

// The window a modal stack's window stays over: a sheet's, the window of the
// stack it is attached to; otherwise the window of the frontmost other open
// stack. 0 when there is none.
TQWindowId ModalOwner(TQStack *stack)
{
    // Only a sheet looks at its attached stack; if that stack is null or has no window, the search
    // through the open stacks below decides.
    TQStack *t_parent = stack->getWindowMode() == kTQWindowModeSheet ? stack->getAttachedStack() : nullptr;
    if (t_parent != nullptr && t_parent->hasWindow())
        return t_parent->getWindow();
    // The stack itself is in front already: its owner is the next one.
    for (uint16_t n = 1;; n++)
    {
        // Positions count from 1, and a null answer marks the end of the list, which is what ends
        // this loop.
        TQStack *t_other = g_open_stacks.getNth(n);
        if (t_other == nullptr)
            return 0;
        // Open stacks without a window are passed over, since an owner is named by its window.
        if (t_other != stack && t_other->hasWindow())
            return t_other->getWindow();
    }
}

}  // namespace

void TQPlatformShowStackWindow(TQStack *stack)
{
    if (s_seam == nullptr || s_seam->show_window == nullptr)
        return;
    // Fetched once, so the platform gets the same style that decided whether an owner is looked
    // up.
    TQWindowStyle t_style = TQStackGetWindowStyle(stack);
    s_seam->show_window(stack, t_style, t_style.modal ? ModalOwner(stack) : 0);
    // Runs after the window is shown; false stands for a window appearing, where
    // TQPlatformHideStackWindow passes true for one going away.
    if (stack->hasWindow())
        g_open_stacks.updateModality(stack->getWindow(), false);
}

void TQPlatformHideStackWindow(TQStack *stack)
{
    // The table has no entry for hiding, so this depends on the UI driver alone and works without
    // a registered platform.
    if (!stack->hasWindow() || g_ui_driver == nullptr)
        return;
    // The window going away blocks nothing from now on.
    g_open_stacks.updateModality(stack->getWindow(), true);
    g_ui_driver->hideWindow(stack->getWindow());
}

void TQPlatformSetWindowOpacity(TQStack *stack, uint8_t opacity)
{
    if (s_seam != nullptr && s_seam->set_window_opacity != nullptr)
        s_seam->set_window_opacity(stack, opacity);
}

void TQPlatformSetWindowInputEnabled(TQStack *stack, bool enabled)
{
    if (s_seam != nullptr && s_seam->set_window_input_enabled != nullptr)
        s_seam->set_window_input_enabled(stack, enabled);
}

void TQPlatformUpdateWindowSizeLimits(TQStack *stack)
{
    if (s_seam != nullptr && s_seam->update_window_size_limits != nullptr)
        s_seam->update_window_size_limits(stack);
}

TQStackWindowShape *TQPlatformCreateWindowShape(const TQImageBitmap *bitmap)
{
    if (s_seam == nullptr || s_seam->create_window_shape == nullptr)
        return nullptr;
    return s_seam->create_window_shape(bitmap);
}

void TQPlatformFreeWindowShape(TQStackWindowShape *shape)
{
    // A null shape is accepted and ignored, so callers need not test what
    // TQPlatformCreateWindowShape gave them.
    if (shape != nullptr && s_seam != nullptr && s_seam->free_window_shape != nullptr)
        s_seam->free_window_shape(shape);
}

void TQPlatformApplyWindowShape(TQStack *stack)
{
    if (s_seam != nullptr && s_seam->apply_window_shape != nullptr)
        s_seam->apply_window_shape(stack);
}

void TQPlatformRedrawStackRegion(TQStack *stack, TQRegionRef region)
{
    if (s_seam != nullptr && s_seam->redraw_region != nullptr)
        s_seam->redraw_region(stack, region);
}

void TQPlatformUpdateStackWithCallback(TQStack *stack, TQRegionRef region, TQStackSurfaceCallback callback,
                                       void *context)
{
    if (s_seam != nullptr && s_seam->update_with_callback != nullptr)
        s_seam->update_with_callback(stack, region, callback, context);
}

void TQPlatformSetTransientFor(TQWindowId window, TQWindowId owner)
{
    if (s_seam != nullptr && s_seam->set_transient_for != nullptr)
        s_seam->set_transient_for(window, owner);
}

void TQPlatformStackChanged(TQStack *stack, uint32_t what)
{
    if (s_seam != nullptr && s_seam->stack_changed != nullptr)
        s_seam->stack_changed(stack, what);
}

void TQPlatformWindowTakenOver(TQStack *stack)
{
    if (s_seam != nullptr && s_seam->window_taken_over != nullptr)
        s_seam->window_taken_over(stack);
}

void TQPlatformDestroyStackWindow(TQStack *stack)
{
    if (s_seam != nullptr && s_seam->destroy_window != nullptr)
    {
        // The platform's entry also clears the stack's window, hence the return: the fallback
        // below must not destroy it a second time.
        s_seam->destroy_window(stack);
        return;
    }
    if (stack->hasWindow() && g_ui_driver != nullptr)
        g_ui_driver->destroyWindow(stack->getWindow());
    // Cleared even when no driver was there to destroy the window, so the stack stops naming it.
    stack->setWindow(0);
}
