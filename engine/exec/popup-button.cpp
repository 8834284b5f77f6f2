#include "engine/exec/popup-button.h"

#include "engine/objects/button/button-menu-text.h"
#include "engine/objects/button/button.h"
#include "engine/runtime/event-queue.h"

void TQInterfaceExecPopupButton(TQExecContext &ctxt, TQButton *button, const TQPoint *at)
{
    if (g_mouse_stack == nullptr)
    {
        ctxt.throwError(kTQExecErrorPopupNotAButton);
        return;
    }
    if (button == nullptr)
        return;
    if (at != nullptr)
    {
        g_mouse_x = at->x;
        g_mouse_y = at->y;
    }
    button->setMenuMode(kTQMenuModePopup);
    if (!button->prepareMenu(true))
        return;
    // The press under way lets go first, or its release would be the menu's.
    TQObject *t_target = ctxt.object != nullptr ? ctxt.object->get() : nullptr;
    for (uint16_t t_button = 1; t_button <= 5 && t_target != nullptr; t_button++)
        if ((g_button_mask & (1u << (t_button - 1))) != 0)
            (void)t_target->mouseUp(t_button, false);
    // The menu opens where the pointer is, in the stack under it.
    button->setLastMouse(g_mouse_x, g_mouse_y);
    (void)button->openMenu(true);
}
