// What a stack's window is to the desktop, worked out once from the stack's
// window mode, size and decorations: its kind, its frame and what the user
// may do to it. Each desktop maps the style to its own window hints, so no
// platform reads modes or decoration bits itself.
#pragma once

#include <cstdint>

class TQStack;

enum class TQWindowKind : uint8_t
{
    kDocument,
    kPalette,
    kDialog,
    kDropdownMenu,
    kPopupMenu,
    kComboList,
    kTooltip,
};

struct TQWindowStyle
{
    TQWindowKind kind;
    // False: the window manager neither frames nor places the window.
    bool managed;
    // The parts of the frame the window manager draws; none is a window
    // without a frame.
    bool border;
    bool resize_handles;
    bool title_bar;
    // The window menu.
    bool menu;
    bool minimise_button;
    bool maximise_button;
    // What the user may do to the window.
    bool resizable;
    bool movable;
    bool minimisable;
    bool maximisable;
    bool closable;
    bool keep_above;
    // Shown modal, over the window its owner names.
    bool modal;

    bool operator==(const TQWindowStyle &) const = default;
};

// The style of a window of the mode, width and resizable setting; with
// explicit decorations, the decorations word decides the frame instead of
// the mode.
TQWindowStyle TQWindowStyleFor(int32_t mode, uint16_t width, bool resizable, bool explicit_decorations,
                               uint16_t decorations);
// The style of the stack's window as its settings stand.
TQWindowStyle TQStackGetWindowStyle(TQStack *stack);
