/*
 * Opens stacks in a window mode: plainly, as a sheet or drawer over a parent, or as a popup for
 * the running object. The forms that take a name look the stack up and pass it to the form that
 * takes a pointer. That form settles the parent, a reference rectangle and the placement numbers,
 * and OpenCore does the opening. A stack name that is not found is reported in the result, while a
 * bad parent or a missing menu target throws an error.
 */
#include "engine/exec/window-modes.h"

#include "engine/exec/card-navigation.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/redraw.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "foundation/string.h"

namespace
{

// Drawers with no alignment given are centred.
constexpr int32_t kAlignCentre = 3;

TQStack *FindStack(TQExecContext &ctxt, TQStringRef name)
{
    // When there is a running stack its search is final: if it finds nothing, the dispatcher is
    // not asked as well.
    TQStack *t_running = TQExecRunningStack(ctxt);
    if (t_running != nullptr)
        return t_running->findStackByName(name);
    return g_dispatch != nullptr ? g_dispatch->findStackByName(name) : nullptr;
}

// The named stack, or "can't find stack" in an empty result.
TQStack *FindNamedStack(TQExecContext &ctxt, TQStringRef name)
{
    TQStack *t_stack = name != nullptr ? FindStack(ctxt, name) : nullptr;
    if (t_stack == nullptr && TQResultIsEmpty())
        TQResultSetCString(ctxt, "can't find stack");
    return t_stack;
}

bool HasOpenWindow(TQStack *stack)
{
    return stack != nullptr && stack->getOpenCount() != 0 && stack->hasWindow();
}

bool IsShown(TQStack *stack)
{
    return HasOpenWindow(stack) && (stack->getFlags() & kTQObjectFlagVisible) != 0;
}

// Every window-mode open ends here.
void OpenCore(TQExecContext &ctxt, TQStack *stack, TQStack *parent, const TQRectangle &rect, int32_t position,
              int32_t alignment, int32_t mode)
{
    // A retained handle is kept instead of a stack pointer, because the default stack may be gone
    // once the other has opened; get() is checked for null before anything is restored.
    TQObjectHandle *t_default = g_default_stack != nullptr ? g_default_stack->retain() : nullptr;
    bool t_tracing = g_tracing;
    // Tracing is off while the stack opens and gets its former value back afterwards, even when
    // the opening fails.
    g_tracing = false;
    if (mode > kTQWindowModeToplevelLocked)
        TQRedrawResetScreenLock();
    if (!stack->openInMode(rect, mode, parent, position, alignment))
        ctxt.status = kTQExecStatusError;
    g_tracing = t_tracing;
    // Modes below kTQWindowModeToplevelLocked keep whatever default stack the opening left. From
    // that mode up the former one is put back, if it still exists and the global handle is now a
    // different one.
    if (mode >= kTQWindowModeToplevelLocked && t_default != nullptr && t_default->get() != nullptr &&
        t_default != g_default_stack)
        TQObjectHandleAssign(g_default_stack, t_default->get());
    if (t_default != nullptr)
        t_default->release();
}

bool WordIs(TQStringRef word, const char *text)
{
    return word != nullptr && TQStringIsEqualToCString(word, text, kTQStringCompareCaseless);
}

}  // namespace

void TQInterfaceExecOpenStack(TQExecContext &ctxt, TQStack *stack, int32_t mode)
{
    if (stack == nullptr)
        return;
    TQStack *t_default = TQStackGetDefault();
    TQStack *t_top = g_open_stacks.getNth(1);
    // The reference is the default stack's rectangle if that stack is open and visible, else that
    // of the first open stack if it is visible, else the stack's own.
    TQRectangle t_rect = IsShown(t_default) ? t_default->getRect()
                         : t_top != nullptr && (t_top->getFlags() & kTQObjectFlagVisible) != 0 ? t_top->getRect()
                                                                                               : stack->getRect();
    OpenCore(ctxt, stack, nullptr, t_rect, 0, 0, mode);
}

void TQInterfaceExecOpenStackByName(TQExecContext &ctxt, TQStringRef name, int32_t mode)
{
    if (TQStack *t_stack = FindNamedStack(ctxt, name))
        TQInterfaceExecOpenStack(ctxt, t_stack, mode);
}

void TQInterfaceExecOpenStackInMode(TQExecContext &ctxt, TQStack *stack, TQStringRef parent, bool this_stack,
                                    int32_t position, int32_t alignment, int32_t mode)
{
    if (stack == nullptr)
        return;
    TQStack *t_parent = nullptr;
    // A named parent takes precedence over this_stack.
    if (parent != nullptr)
    {
        t_parent = FindStack(ctxt, parent);
        if (t_parent == nullptr)
        {
            ctxt.throwError(kTQExecErrorSubwindowBadOperand);
            return;
        }
    }
    else if (this_stack)
        t_parent = TQStackGetDefault();
    if (t_parent != nullptr)
    {
        // A parent the caller asked for must have an open window. The stack itself is let through
        // and becomes no parent further down.
        if (t_parent != stack && !HasOpenWindow(t_parent))
        {
            ctxt.throwError(kTQExecErrorSubwindowBadOperand);
            return;
        }
    }
    else
    {
        // This branch is also reached when this_stack is set but there is no default stack. A
        // default stack without a window is no error here: the first open stack, if there is one,
        // takes its place.
        t_parent = TQStackGetDefault();
        if (!HasOpenWindow(t_parent) && g_open_stacks.getNth(1) != nullptr)
            t_parent = g_open_stacks.getNth(1);
    }
    // A stack is no parent of itself.
    if (t_parent == stack)
        t_parent = nullptr;
    TQRectangle t_rect = t_parent != nullptr ? t_parent->getRect() : stack->getRect();
    OpenCore(ctxt, stack, t_parent, t_rect, position, alignment, mode);
}

void TQInterfaceExecSheetStack(TQExecContext &ctxt, TQStack *stack, TQStringRef parent, bool this_stack)
{
    TQInterfaceExecOpenStackInMode(ctxt, stack, parent, this_stack, 0, kAlignCentre, kTQWindowModeSheet);
}

void TQInterfaceExecSheetStackByName(TQExecContext &ctxt, TQStringRef name, TQStringRef parent, bool this_stack)
{
    if (TQStack *t_stack = FindNamedStack(ctxt, name))
        TQInterfaceExecSheetStack(ctxt, t_stack, parent, this_stack);
}

void TQInterfaceExecDrawerStack(TQExecContext &ctxt, TQStack *stack, TQStringRef parent, bool this_stack,
                                int32_t position, int32_t alignment)
{
    TQInterfaceExecOpenStackInMode(ctxt, stack, parent, this_stack, position, alignment, kTQWindowModeDrawer);
}

void TQInterfaceExecDrawerStackByName(TQExecContext &ctxt, TQStringRef name, TQStringRef parent, bool this_stack,
                                      int32_t position, int32_t alignment)
{
    if (TQStack *t_stack = FindNamedStack(ctxt, name))
        TQInterfaceExecDrawerStack(ctxt, t_stack, parent, this_stack, position, alignment);
}

void TQInterfaceExecPopupStack(TQExecContext &ctxt, TQStack *stack, const TQPoint *at, int32_t mode)
{
    if (stack == nullptr)
        return;
    TQObject *t_target = ctxt.object != nullptr ? ctxt.object->get() : nullptr;
    if (t_target == nullptr)
    {
        ctxt.throwError(kTQExecErrorMenuNoTarget);
        return;
    }
    TQStack *t_own = t_target->getStackObject();
    // This has to be tested before openMenu, so that a refused popup does not leave the target
    // holding a menu.
    if (t_own == stack)
    {
        ctxt.throwError(kTQExecErrorSubwindowBadOperand);
        return;
    }
    // The target holds the menu while it is open; one that already holds a
    // menu refuses another.
    if (!t_target->openMenu(stack))
        return;
    // A stack or card target is measured from 0,0 with its stack's size, and any other target by
    // its own rectangle. These are not screen coordinates yet; the conversion follows below.
    TQRectangle t_rect = t_target->getType() == kTQObjectTypeStack || t_target->getType() == kTQObjectTypeCard
                             ? TQRectangle{0, 0, t_own != nullptr ? t_own->getRect().width : uint16_t(0),
                                           t_own != nullptr ? t_own->getRect().height : uint16_t(0)}
                             : t_target->getRect();
    int32_t t_position = 0;
    // The point counts only in popup mode. It replaces the mouse position in any case, but it sets
    // the reference rectangle only when no stack is under the pointer.
    if (mode == kTQWindowModePopup && at != nullptr)
    {
        g_mouse_x = at->x;
        g_mouse_y = at->y;
        // Without a stack under the pointer the point is the running
        // stack's: the popup goes exactly there.
        if (g_mouse_stack == nullptr && t_own != nullptr)
        {
            // The empty rectangle serves to convert the point alone; the size is then taken from
            // the stack to open. Position 1 also keeps the conversions below from moving this
            // rectangle a second time.
            TQRectangle t_at = t_own->cardRectToGlobalRect(TQRectangle{at->x, at->y, 0, 0});
            t_rect = TQRectangle{t_at.x, t_at.y, stack->getRect().width, stack->getRect().height};
            t_position = 1;
        }
    }
    // The reference is in screen coordinates: a control's through its
    // stack's view, which a scaled or full-screen window changes.
    if (t_own != nullptr && t_position == 0 && t_target->isControl())
        t_rect = t_own->cardRectToGlobalRect(t_rect);
    else if (t_own != nullptr && t_position == 0)
    {
        // For a stack at 100,50 that is 400 by 300, the local 0,0,400,300 becomes 100,50,400,300.
        // The sums are computed as int, hence the casts back to 16 bits.
        t_rect.x = int16_t(t_rect.x + t_own->getRect().x);
        t_rect.y = int16_t(t_rect.y + t_own->getRect().y);
    }
    OpenCore(ctxt, stack, nullptr, t_rect, t_position, 0, mode);
}

void TQInterfaceExecPopupStackByName(TQExecContext &ctxt, TQStringRef name, const TQPoint *at, int32_t mode)
{
    if (TQStack *t_stack = FindNamedStack(ctxt, name))
        TQInterfaceExecPopupStack(ctxt, t_stack, at, mode);
}

void TQDrawerPlacementFromWords(TQStringRef location, TQStringRef alignment, int32_t &r_position,
                                int32_t &r_alignment)
{
    r_position = 0;
    r_alignment = kAlignCentre;
    // Without a location the defaults stand, and an alignment given alone is ignored.
    if (location == nullptr)
        return;
    // The extra reference lets the release at the end treat the whole location and a piece cut
    // from it alike.
    TQStringRef t_position = TQValueRetain(location);
    TQStringRef t_alignment = alignment != nullptr ? TQValueRetain(alignment) : nullptr;
    uindex_t t_comma;
    // The location is split only when no separate alignment is given: "right,bottom" becomes
    // "right" and "bottom", which give position 5 and alignment 10. Blanks are not trimmed, so a
    // piece with a blank after the comma matches no word below.
    if (alignment == nullptr && TQStringFirstIndexOfChar(location, ',', 0, kTQStringCompareExact, t_comma))
    {
        TQStringRef t_first = nullptr, t_second = nullptr;
        uindex_t t_length = TQStringGetLength(location);
        if (TQStringCopySubstring(location, TQRangeMake(0, t_comma), t_first) &&
            TQStringCopySubstring(location, TQRangeMake(t_comma + 1, t_length - t_comma - 1), t_second))
        {
            TQValueRelease(t_position);
            t_position = t_first;
            t_alignment = t_second;
        }
        else
        {
            // Either copy may have failed, so just the piece that exists is released. The whole
            // text with its comma then matches no word, which gives the defaults.
            if (t_first != nullptr)
                TQValueRelease(t_first);
            if (t_second != nullptr)
                TQValueRelease(t_second);
        }
    }
    r_position = WordIs(t_position, "right") ? 5 : WordIs(t_position, "left") ? 6 : WordIs(t_position, "top") ? 7
                 : WordIs(t_position, "bottom")                                                                 ? 8
                                                                                                                : 0;
    // The two tables differ: "left" is 6 as a position but 1 as an alignment, and "top" is 7 but
    // 6. A missing or unknown alignment gives 3, the value of kAlignCentre.
    r_alignment = WordIs(t_alignment, "right") ? 5 : WordIs(t_alignment, "bottom") ? 10 : WordIs(t_alignment, "top") ? 6
                  : WordIs(t_alignment, "left")                                                                    ? 1
                                                                                                                   : 3;
    TQValueRelease(t_position);
    if (t_alignment != nullptr)
        TQValueRelease(t_alignment);
}
