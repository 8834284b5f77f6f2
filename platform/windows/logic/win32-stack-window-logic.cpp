/*
 * Computes window style bits and sizing limits purely from the input structs, keeping no state
 * between calls. The style is built in layers whose order matters: decorations first, then the
 * mode, which may add to or replace those bits, then the system decoration, layering and mouse
 * pass-through. The limits are computed separately: tracking sizes for every mode, a maximised
 * size and position only for modes below 5.
 */
#include "platform/windows/logic/win32-stack-window-logic.h"

#include <algorithm>

namespace
{

// Both frame edges that let the user resize or maximise.
constexpr uint32_t kResizeParts = kTQWin32StyleThickFrame | kTQWin32StyleMaximizeBox;
// Removed as a group from layered windows. The caption value contains the dialog frame bit, so
// that goes too.
constexpr uint32_t kFrameParts = kTQWin32StyleCaption | kTQWin32StyleSystemMenu | kTQWin32StyleThickFrame |
                                 kTQWin32StyleMinimizeBox | kTQWin32StyleMaximizeBox;
constexpr uint32_t kEdgeParts = kTQWin32ExStyleStaticEdge | kTQWin32ExStyleClientEdge | kTQWin32ExStyleWindowEdge |
                                kTQWin32ExStyleDialogModalFrame;
// An undocumented style bit the dialog-frame popups of mode 3 and the
// modal modes carry.
constexpr uint32_t kDialogBit = 0x800;

// The two directions are not symmetrical: turning resizing on adds only the thick frame, while
// turning it off also takes away the maximise box.
void ApplyResizable(uint32_t &x_style, bool resizable)
{
    if (resizable)
        x_style |= kTQWin32StyleThickFrame;
    else
        x_style &= ~kResizeParts;
}

}  // namespace

bool TQWin32WindowHasCloseCommand(bool custom_decorations, uint16_t decorations)
{
    // Without custom decorations the bits are ignored and the command stays; with them, either
    // close bit is enough.
    return !custom_decorations ||
           (decorations & (kTQWin32DecorationClose | kTQWin32DecorationCloseAlternative)) != 0;
}

TQWin32WindowStylePair TQWin32ComputeWindowStyle(const TQWin32WindowStyleInput &input)
{
    uint32_t t_style = 0, t_ex = 0;
    bool t_by_mode = true;
    const uint16_t t_decorations = input.decorations;
    // Custom decorations without a title leave no caption to mark as a
    // tool window's.
    const bool t_untitled = input.custom_decorations && (t_decorations & kTQWin32DecorationTitle) == 0;
    if (input.custom_decorations)
    {
        if (t_decorations & kTQWin32DecorationTitle)
            t_style |= kTQWin32StyleCaption;
        if (t_decorations & kTQWin32DecorationMenu)
            t_style |= kTQWin32StyleSystemMenu;
        // Windows shows a minimise or maximise box only beside a system menu, so both decorations
        // bring the menu with them.
        if (t_decorations & kTQWin32DecorationMinimize)
            t_style |= kTQWin32StyleSystemMenu | kTQWin32StyleMinimizeBox;
        if (t_decorations & kTQWin32DecorationMaximize)
            t_style |= kTQWin32StyleSystemMenu | kTQWin32StyleMaximizeBox;
        if (t_decorations & kTQWin32DecorationSystem)
            t_ex |= kTQWin32ExStyleTopmost;
        if (t_decorations & kTQWin32DecorationForceTaskbar)
            t_ex |= kTQWin32ExStyleAppWindow;
        // Tests only the style bits, so decorations of close alone (0x10) also land here. The
        // window becomes a bare popup and the mode switch is skipped.
        if (t_style == 0)
        {
            t_style = kTQWin32StylePopup;
            t_ex |= kTQWin32ExStyleToolWindow;
            t_by_mode = false;
        }
    }
    else
        t_style = kTQWin32StyleCaption | kTQWin32StyleSystemMenu | kTQWin32StyleMinimizeBox;

    if (t_by_mode)
    {
        switch (input.mode)
        {
        case 1:
        case 2:
            if (!input.custom_decorations)
                t_style |= kTQWin32StyleOverlappedWindow;
            // Runs after the overlapped bits are added, since they include the thick frame and
            // maximise box: a fixed-size window goes from 0x00CF0000 to 0x00CA0000.
            ApplyResizable(t_style, input.resizable);
            break;
        case 3:
            t_style |= kTQWin32StylePopup | kTQWin32StyleDialogFrame | kDialogBit;
            ApplyResizable(t_style, input.resizable);
            // An assignment, so extended bits gathered from the decorations are dropped here, the
            // taskbar one included.
            t_ex = kTQWin32ExStyleToolWindow;
            break;
        case 4:
        case 13:
            if (input.resizable)
                t_style |= kTQWin32StyleThickFrame;
            if (!t_untitled)
                t_ex |= kTQWin32ExStyleToolWindow;
            break;
        case 5:
        case 6:
            // Replaces whatever style the decorations built; from here on they matter only through
            // the title, which decides the caption and the tool window bit.
            t_style = 0x880;
            if (input.resizable)
                t_style |= kTQWin32StyleThickFrame;
            if (!t_untitled)
                t_style |= kTQWin32StylePopup | kTQWin32StyleCaption;
            t_ex = kTQWin32ExStyleDialogModalFrame;
            if (!t_untitled)
                t_ex |= kTQWin32ExStyleToolWindow;
            break;
        // Any other mode becomes a topmost popup whatever its decorations or resizability.
        default:
            t_style = kTQWin32StylePopup;
            t_ex = kTQWin32ExStyleToolWindow | kTQWin32ExStyleTopmost;
            break;
        }
    }

    // Repeated after the switch because modes 3, 5 and 6 overwrite the extended style and would
    // lose the topmost bit.
    if (input.custom_decorations && (t_decorations & kTQWin32DecorationSystem) != 0)
    {
        t_ex |= kTQWin32ExStyleTopmost;
        if (input.resizable)
            t_style |= kTQWin32StyleThickFrame;
    }

    // Comes after the mode and decorations so that no frame or edge bit they set survives on a
    // window drawn from its own bitmap.
    if (TQWin32WindowIsLayeredKind(input.opaque_window, input.alpha_mask_shape))
    {
        t_style &= ~kFrameParts;
        t_ex &= ~kEdgeParts;
        t_style |= kTQWin32StylePopup;
        t_ex |= kTQWin32ExStyleLayered;
    }
    else if (input.blend_level < 100)
        t_ex |= kTQWin32ExStyleLayered;

    // The transparent bit is paired with the layered one, so even a fully opaque window becomes
    // layered when it lets the mouse through.
    if (input.pass_through)
        t_ex |= kTQWin32ExStyleLayered | kTQWin32ExStyleTransparent;
    return {t_style, t_ex};
}

TQWin32MinMaxOutput TQWin32ComputeMinMaxInfo(const TQWin32MinMaxInput &input)
{
    TQWin32MinMaxOutput t_out{};
    const float s = input.display_scale;
    // Content limits are scaled, but the frame is already in screen units and is added as it is:
    // 200 at scale 1.5 with a frame of 16 gives 316.
    t_out.min_track_x = int32_t(float(input.min_width) * s + float(input.frame_width));
    t_out.min_track_y = int32_t(float(input.min_height) * s + float(input.frame_height));
    t_out.max_track_x = int32_t(float(input.max_width) * s + float(input.frame_width));
    t_out.max_track_y = int32_t(float(input.max_height) * s + float(input.frame_height));
    // The output started zeroed, so has_max_size is still false here.
    if (input.mode >= 5)
        return t_out;

    const TQWin32Rect &t_work = input.working_area;
    TQWin32Rect t_usable = t_work;
    const TQWin32Rect &t_bound = input.bounding_rect;
    // The bounding rectangle counts only when its top left corner lies in the working area;
    // otherwise the whole working area is used. Its right and bottom are then cut to that area.
    if (t_bound.left >= t_work.left && t_bound.left < t_work.right && t_bound.top >= t_work.top &&
        t_bound.top < t_work.bottom)
    {
        t_usable.left = std::max(t_work.left, t_bound.left);
        t_usable.top = std::max(t_work.top, t_bound.top);
        t_usable.right = std::min(t_work.right, t_bound.right);
        t_usable.bottom = std::min(t_work.bottom, t_bound.bottom);
    }
    if (t_usable.left != t_work.left || t_usable.top != t_work.top || t_usable.right != t_work.right ||
        t_usable.bottom != t_work.bottom)
    {
        // Half the frame on each side, so that the frame of a window
        // maximised into the bounding rectangle may lie outside it.
        int32_t t_grow = input.frame_width / 2;
        t_usable.left -= t_grow;
        t_usable.top -= t_grow;
        t_usable.right += t_grow;
        t_usable.bottom += t_grow;
    }
    auto t_screen = [&](int32_t v) { return int32_t(float(v) * input.logical_scale); };
    int32_t t_usable_width = t_screen(t_usable.right - t_usable.left);
    int32_t t_usable_height = t_screen(t_usable.bottom - t_usable.top);
    t_out.has_max_size = true;
    // The smaller limit wins: a maximum of 65535 with a frame of 16 against a usable width of 1920
    // gives 1920.
    t_out.max_size_x = std::min(int32_t(input.max_width) + input.frame_width, t_usable_width);
    t_out.max_size_y = std::min(int32_t(input.max_height) + input.frame_height, t_usable_height);
    // Windows takes the maximised position relative to the display, so the viewport's origin is
    // subtracted. At scale 1, a usable left of 1980 on a display starting at 1920 gives 60.
    t_out.max_position_x = t_screen(t_usable.left) - t_screen(input.viewport.left);
    t_out.max_position_y = t_screen(t_usable.top) - t_screen(input.viewport.top);
    return t_out;
}
