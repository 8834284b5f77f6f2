// The grab command: a control the mouse is down on follows the pointer
// until the release, keeping the offset of the press from its corner.

#include "engine/objects/control.h"
#include "engine/runtime/predefined-names.h"

namespace
{

// One grab at a time: the pointer's offset from the control's top left.
int16_t s_grab_offset_x = 0;
int16_t s_grab_offset_y = 0;

}  // namespace

void TQControl::startGrab()
{
    if ((getState() & kTQControlStatePressed) == 0)
        return;
    setState(true, kTQControlStateGrabbed);
    TQRectangle t_rect = getRect();
    s_grab_offset_x = int16_t(getLastMouseX() - t_rect.x);
    s_grab_offset_y = int16_t(getLastMouseY() - t_rect.y);
}

void TQControl::moveGrabbed(int16_t x, int16_t y)
{
    setLastMouse(x, y);
    TQRectangle t_rect = getRect();
    TQRectangle t_moved = t_rect;
    t_moved.x = int16_t(x - s_grab_offset_x);
    t_moved.y = int16_t(y - s_grab_offset_y);
    if (t_moved.x != t_rect.x || t_moved.y != t_rect.y)
        layerSetRect(t_moved, false);
}

void TQControl::endGrab(uint16_t button)
{
    setState(false, kTQControlStateGrabbed);
    layerRedrawAll();
    (void)TQObjectSendMessageWithInteger(this, kTQMouseUpName, button);
}
