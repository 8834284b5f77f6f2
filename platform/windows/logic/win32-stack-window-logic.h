// The arithmetic of stack windows that needs no window: the style pair of a
// mode and its decorations, and the size limits answered to
// WM_GETMINMAXINFO.
#pragma once

#include <cstdint>

// The Windows style bits the table uses (the values of windows.h).
constexpr uint32_t kTQWin32StylePopup = 0x80000000u;
constexpr uint32_t kTQWin32StyleCaption = 0x00C00000u;
constexpr uint32_t kTQWin32StyleDialogFrame = 0x00400000u;
constexpr uint32_t kTQWin32StyleSystemMenu = 0x00080000u;
constexpr uint32_t kTQWin32StyleThickFrame = 0x00040000u;
constexpr uint32_t kTQWin32StyleMinimizeBox = 0x00020000u;
constexpr uint32_t kTQWin32StyleMaximizeBox = 0x00010000u;
constexpr uint32_t kTQWin32StyleOverlappedWindow = 0x00CF0000u;
constexpr uint32_t kTQWin32ExStyleDialogModalFrame = 0x00000001u;
constexpr uint32_t kTQWin32ExStyleTopmost = 0x00000008u;
constexpr uint32_t kTQWin32ExStyleTransparent = 0x00000020u;
constexpr uint32_t kTQWin32ExStyleToolWindow = 0x00000080u;
constexpr uint32_t kTQWin32ExStyleWindowEdge = 0x00000100u;
constexpr uint32_t kTQWin32ExStyleClientEdge = 0x00000200u;
constexpr uint32_t kTQWin32ExStyleAppWindow = 0x00040000u;
constexpr uint32_t kTQWin32ExStyleStaticEdge = 0x00020000u;
constexpr uint32_t kTQWin32ExStyleLayered = 0x00080000u;

// Decoration bits of a stack with custom decorations.
constexpr uint16_t kTQWin32DecorationTitle = 0x01;
constexpr uint16_t kTQWin32DecorationMenu = 0x02;
constexpr uint16_t kTQWin32DecorationMinimize = 0x04;
constexpr uint16_t kTQWin32DecorationMaximize = 0x08;
constexpr uint16_t kTQWin32DecorationClose = 0x10;
constexpr uint16_t kTQWin32DecorationCloseAlternative = 0x20;
constexpr uint16_t kTQWin32DecorationSystem = 0x100;
constexpr uint16_t kTQWin32DecorationForceTaskbar = 0x400;

struct TQWin32WindowStyleInput
{
    int32_t mode;
    bool custom_decorations;
    uint16_t decorations;
    bool resizable;
    // False for a stack whose window is never opaque (a popup widget's).
    bool opaque_window;
    bool alpha_mask_shape;
    // 0-100, 100 fully opaque.
    uint8_t blend_level;
    // Mouse input passes through the window.
    bool pass_through;
};

struct TQWin32WindowStylePair
{
    uint32_t style;
    uint32_t ex_style;
};

TQWin32WindowStylePair TQWin32ComputeWindowStyle(const TQWin32WindowStyleInput &input);

// Whether the window's system menu keeps its close command.
bool TQWin32WindowHasCloseCommand(bool custom_decorations, uint16_t decorations);

// Whether the window draws through its own per-pixel alpha bitmap rather
// than WM_PAINT.
inline bool TQWin32WindowIsLayeredKind(bool opaque_window, bool alpha_mask_shape)
{
    return !opaque_window || alpha_mask_shape;
}

struct TQWin32Rect
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct TQWin32MinMaxInput
{
    int32_t mode;
    // Frame size added by Windows (grown width - content width), screen
    // units.
    int32_t frame_width;
    int32_t frame_height;
    // The display holding the stack: its working area and viewport in
    // logical units, and its pixel scale.
    TQWin32Rect working_area;
    TQWin32Rect viewport;
    float display_scale;
    // The engine's window bounding rectangle, logical units.
    TQWin32Rect bounding_rect;
    // Logical to screen units for the usable area and viewport.
    float logical_scale;
    uint16_t min_width;
    uint16_t min_height;
    uint16_t max_width;
    uint16_t max_height;
};

struct TQWin32MinMaxOutput
{
    int32_t max_size_x;
    int32_t max_size_y;
    int32_t max_position_x;
    int32_t max_position_y;
    int32_t min_track_x;
    int32_t min_track_y;
    int32_t max_track_x;
    int32_t max_track_y;
    // False: the maximised size and position are left as Windows gave them.
    bool has_max_size;
};

TQWin32MinMaxOutput TQWin32ComputeMinMaxInfo(const TQWin32MinMaxInput &input);
