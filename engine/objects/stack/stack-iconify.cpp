// A stack's window iconified and restored from outside (the window manager,
// the user), and the count of iconified stacks that keeps the main loop
// running while every window is an icon.
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/tooltip.h"
#include "engine/render/redraw.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"

void TQStack::setIconified(bool iconified)
{
    if (((getState() & kTQStackStateIconic) != 0) == iconified)
        return;
    setState(iconified, kTQStackStateIconic);
    if (iconified)
        g_iconified_stack_count++;
    else if (g_iconified_stack_count > 0)
        g_iconified_stack_count--;
}

void TQStack::noteIconified()
{
    if ((getState() & kTQStackStateIconic) != 0)
        return;
    if (TQTooltip *t_tooltip = TQTooltipGet())
        t_tooltip->hideText();
    setIconified(true);
    TQPlatformStackChanged(this, kTQStackChangedIcon);
    if (m_current_card != nullptr)
        (void)TQObjectSendMessage(m_current_card, kTQIconifyStackName, nullptr, true, false, false);
}

void TQStack::noteUniconified()
{
    if ((getState() & kTQStackStateIconic) == 0)
        return;
    setIconified(false);
    g_open_stacks.bringToTop(this);
    if (m_current_card != nullptr)
        (void)TQObjectSendMessage(m_current_card, kTQUniconifyStackName, nullptr, true, false, false);
    if (getOpenCount() != 0 && (getFlags() & kTQObjectFlagVisible) != 0)
        dirtyAll();
    resetCursor(false);
    invalidateTitle();
    TQRedrawRequestUpdate();
}
