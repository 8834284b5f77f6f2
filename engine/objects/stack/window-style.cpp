#include "engine/objects/stack/window-style.h"

#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/window-mode.h"

namespace
{

// The decorations word, when explicit.
constexpr uint16_t kDecorationTitle = 0x01;
constexpr uint16_t kDecorationMenu = 0x02;
constexpr uint16_t kDecorationMinimise = 0x04;
constexpr uint16_t kDecorationMaximise = 0x08;
constexpr uint16_t kDecorationClose = 0x10;
constexpr uint16_t kDecorationNoFrame = 0x20;
constexpr uint16_t kDecorationKeepAbove = 0x100;
constexpr uint16_t kDecorationFrameParts =
    kDecorationTitle | kDecorationMenu | kDecorationMinimise | kDecorationMaximise | kDecorationClose;

// Document windows wider than this get a minimise button by default.
constexpr uint16_t kNarrowWidth = 96;

void SetKind(TQWindowStyle &x_style, int32_t mode)
{
    x_style.kind = TQWindowKind::kDocument;
    x_style.managed = true;
    switch (mode)
    {
    case kTQWindowModePalette:
        x_style.kind = TQWindowKind::kPalette;
        break;
    case kTQWindowModeModal:
    case kTQWindowModeSheet:
        x_style.kind = TQWindowKind::kDialog;
        x_style.modal = true;
        break;
    case kTQWindowModePulldown:
        x_style.kind = TQWindowKind::kDropdownMenu;
        break;
    case kTQWindowModePopup:
    case kTQWindowModeOption:
    case kTQWindowModeCascade:
        x_style.kind = TQWindowKind::kPopupMenu;
        break;
    case kTQWindowModeComboList:
        x_style.kind = TQWindowKind::kComboList;
        break;
    case kTQWindowModeDrawer:
        x_style.kind = TQWindowKind::kDialog;
        break;
    case kTQWindowModeTooltip:
        x_style.kind = TQWindowKind::kTooltip;
        break;
    default:
        break;
    }
    // Menus, tooltips, drawers and centred dialogs place themselves.
    x_style.managed = mode < kTQWindowModePulldown || mode > kTQWindowModeCentered;
}

void SetExplicitFrame(TQWindowStyle &x_style, bool resizable, uint16_t word)
{
    if ((word & kDecorationFrameParts) == 0)
    {
        // Nothing to frame: it can only be moved, and only when the word
        // asks for anything at all.
        x_style.movable = word != 0;
        return;
    }
    if ((word & kDecorationNoFrame) == 0)
    {
        x_style.border = (word & kDecorationTitle) != 0;
        x_style.resize_handles = resizable;
        x_style.title_bar = (word & kDecorationTitle) != 0;
        x_style.menu = (word & kDecorationMenu) != 0;
        x_style.minimise_button = (word & kDecorationMinimise) != 0;
        x_style.maximise_button = (word & kDecorationMaximise) != 0;
    }
    x_style.resizable = resizable;
    x_style.movable = true;
    x_style.minimisable = (word & kDecorationMinimise) != 0;
    x_style.maximisable = (word & kDecorationMaximise) != 0;
    x_style.closable = (word & kDecorationClose) != 0;
}

void SetDefaultFrame(TQWindowStyle &x_style, int32_t mode, uint16_t width, bool resizable)
{
    bool t_document = mode == kTQWindowModeToplevel || mode == kTQWindowModeToplevelLocked ||
                      mode == kTQWindowModeModeless || mode == kTQWindowModeDrawer;
    bool t_wide_document = t_document && width > kNarrowWidth;
    x_style.title_bar = true;
    // Resize handles take the border's place.
    x_style.resize_handles = resizable;
    x_style.border = !resizable;
    x_style.menu = t_document || mode == kTQWindowModePalette;
    x_style.minimise_button = t_wide_document;
    x_style.maximise_button = resizable;
    // A centred dialog is framed, but nothing may be done to it.
    if (mode == kTQWindowModeCentered)
        return;
    x_style.resizable = resizable;
    x_style.movable = true;
    x_style.closable = true;
    // A fixed-size window can always be minimised; a resizable one only as a
    // document wide enough to show the button.
    x_style.minimisable = t_wide_document || !resizable;
    x_style.maximisable = resizable;
}

}  // namespace

TQWindowStyle TQWindowStyleFor(int32_t mode, uint16_t width, bool resizable, bool explicit_decorations,
                               uint16_t decorations)
{
    TQWindowStyle t_style{};
    SetKind(t_style, mode);
    if (explicit_decorations)
        SetExplicitFrame(t_style, resizable, decorations);
    else
        SetDefaultFrame(t_style, mode, width, resizable);
    t_style.keep_above = (decorations & kDecorationKeepAbove) != 0;
    return t_style;
}

TQWindowStyle TQStackGetWindowStyle(TQStack *stack)
{
    return TQWindowStyleFor(stack->getWindowMode(), stack->getRect().width,
                            (stack->getFlags() & kTQStackFlagResizable) != 0,
                            (stack->getFlags() & kTQStackFlagDecorationsExplicit) != 0, stack->getDecorations());
}
