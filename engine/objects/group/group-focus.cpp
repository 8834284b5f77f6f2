// A group's share of keyboard focus and pointer lookup: traversal through
// its children in layer order, tab groups moved with the arrow keys, and
// the deepest control under a point.
#include "engine/objects/group/group.h"

#include "engine/objects/card/card.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/event-queue.h"

#include <initializer_list>

namespace
{

constexpr uint32_t kKeyTab = 0xFF09;
constexpr uint32_t kModifierShift = 0x1;

// Used where a group gives the focus away; callers check the result for null first.
TQObject *CurrentCardOf(TQControl *control)
{
    return control->getStackCurrentCard();
}

}  // namespace

// Two fields share the work: m_key_focused_child holds the focus now, m_last_key_focused_child is
// the one to return to. If nothing is remembered and no child accepts, the focus is offered to the
// card's next object and the group reports false.
bool TQGroup::focusIn()
{
    if ((getState() & kTQObjectStateFocused) != 0)
        return true;
    // A successful walk only remembers the child that takes the focus; it
    // is focused here, as when the card hands the focus over.
    if (m_last_key_focused_child == nullptr && !focusNext(true))
    {
        TQObject *t_card = CurrentCardOf(this);
        if (t_card != nullptr)
            (void)t_card->focusNext(false);
        return false;
    }
    if (m_key_focused_child == nullptr)
        m_key_focused_child = m_last_key_focused_child;
    if (m_key_focused_child == nullptr)
        return false;
    // The state is set before the child is called, so a handler that focuses this group again
    // returns at once. The child's own answer is ignored: the group counts as focused either way.
    setState(true, kTQObjectStateFocused);
    (void)m_key_focused_child->focusIn();
    return true;
}

// Here and in focusPrevious, the flag means the same to traverseFocus: ignore the current child
// and begin at the end where the walk starts.
bool TQGroup::focusNext(bool from_start)
{
    return traverseFocus(true, from_start);
}

bool TQGroup::focusPrevious(bool from_end)
{
    return traverseFocus(false, from_end);
}

// True means the focus has a place in this group. Without a current child the walk just records
// who would take it; with one, it moves the focus there and then.
bool TQGroup::traverseFocus(bool forward, bool from_end)
{
    bool t_held = (getState() & kTQObjectStateFocused) != 0;
    // Focus leaves a tab group in one step.
    if (t_held && (getFlags() & kTQGroupFlagTabGroupBehavior) != 0)
        return false;
    if ((getFlags() & kTQObjectFlagTraversalOn) == 0 || !isShown())
        return false;
    // While a child is handling a key or a mouse release, a forward request returns the focus to
    // that child without a walk.
    if (forward && m_key_target_child != nullptr)
    {
        m_key_focused_child = m_key_target_child;
        return true;
    }

    TQControl *t_taker = nullptr;
    if (m_children != nullptr)
    {
        // The children form a closed ring, so the one before the first is the last.
        TQControl *t_last = static_cast<TQControl *>(m_children->prev());
        // The walk begins at the current child itself, not at its neighbour, so a nested group can
        // first move the focus among its own children.
        TQControl *t_child = !from_end && m_key_focused_child != nullptr ? m_key_focused_child
                             : forward                                    ? m_children
                                                                          : t_last;
        for (;;)
        {
            if (forward ? t_child->focusNext(from_end) : t_child->focusPrevious(from_end))
            {
                t_taker = t_child;
                break;
            }
            // The walk stops at the end of the ring without wrapping. keyDown gets its wrap by
            // calling a second time from the far end.
            if (t_child == (forward ? t_last : m_children))
                break;
            t_child = static_cast<TQControl *>(forward ? t_child->next() : t_child->prev());
        }
    }

    if (t_taker != nullptr)
    {
        if (m_key_focused_child == nullptr)
        {
            m_last_key_focused_child = t_taker;
            return true;
        }
        if (t_taker == m_key_focused_child)
            return true;
        TQControl *t_old = m_key_focused_child;
        // Cleared before focusOut runs, so that a value found afterwards must have been set during
        // that call.
        m_key_focused_child = nullptr;
        t_old->focusOut();
        // A focusOut handler may have moved the focus itself.
        if (m_key_focused_child != nullptr)
            return true;
        m_key_focused_child = t_taker;
        bool t_taken = t_taker->focusIn();
        // The group counts as focused even if the new child refused; the refusal shows only in the
        // returned value.
        setState(true, kTQObjectStateFocused);
        return t_taken;
    }

    if (!t_held)
        return false;
    TQControl *t_old = m_key_focused_child;
    if (t_old != nullptr)
    {
        m_key_focused_child = nullptr;
        t_old->focusOut();
        if (m_key_focused_child != nullptr)
            return true;
        // Nobody took the focus, so the old child is put back. The group's own focusOut then still
        // finds it and can remember it for the next focusIn.
        m_key_focused_child = t_old;
    }
    return false;
}

// Remembers the child that had the focus so that focusIn can return to it. If none had it, the
// memory is cleared as well and the next focusIn has to walk the children again.
void TQGroup::focusOut()
{
    if (m_key_focused_child != nullptr)
    {
        TQControl *t_old = m_key_focused_child;
        m_key_focused_child = nullptr;
        t_old->focusOut();
        // A handler that focused another child keeps the group focused.
        if (m_key_focused_child != nullptr)
            return;
        m_last_key_focused_child = t_old;
    }
    else
        m_last_key_focused_child = nullptr;
    setState(false, kTQObjectStateFocused);
}

// The first accepting child is only remembered here; focusIn hands it the focus later. If none
// accepts, the group gives up any focus it holds.
bool TQGroup::acceptsFirstFocus(TQControl *candidate)
{
    TQ_FOR_EACH_CHILD(m_children, t_child)
    if (t_child->acceptsFirstFocus(candidate))
    {
        m_last_key_focused_child = t_child;
        return true;
    }
    focusOut();
    return false;
}

// Falls back on the remembered child and makes it the current one. Without tab group behaviour the
// key goes straight to that child.
bool TQGroup::keyDown(TQStringRef text, uint32_t key)
{
    TQControl *t_target = m_key_focused_child;
    if (t_target == nullptr)
        t_target = m_key_focused_child = m_last_key_focused_child;
    if (t_target == nullptr)
        return false;
    if ((getFlags() & kTQGroupFlagTabGroupBehavior) == 0)
        return t_target->keyDown(text, key);

    switch (key)
    {
    case kTQKeyLeft:
    case kTQKeyUp:
    case kTQKeyRight:
    case kTQKeyDown:
    {
        bool t_forward = key == kTQKeyRight || key == kTQKeyDown;
        // Moves inside the group, wrapping at either end.
        setState(false, kTQObjectStateFocused);
        // traverseFocus refuses to move within a tab group that holds the focus, hence the state
        // cleared around these calls. With children A, B and C and the focus on C, the right arrow
        // finds nobody after C, and the second call starts again at A.
        if (!traverseFocus(t_forward, false))
            (void)traverseFocus(t_forward, true);
        setState(true, kTQObjectStateFocused);
        return true;
    }
    case kKeyTab:
    {
        // The group still holds its focused state here, so when the card asks it to move on,
        // traverseFocus declines and the focus leaves the whole group. The key is used up even
        // without a card.
        TQObject *t_card = CurrentCardOf(this);
        if (t_card != nullptr)
            (void)((g_modifier_state & kModifierShift) != 0 ? t_card->focusPrevious(false) : t_card->focusNext(false));
        return true;
    }
    default:
    {
        // Set only while the child handles the key, so that a forward focus request made meanwhile
        // comes back to it.
        m_key_target_child = t_target;
        bool t_taken = t_target->keyDown(text, key);
        // A radio button clicked by its key turns the others off.
        if (t_taken)
            applyRadioBehavior(static_cast<TQCard *>(CurrentCardOf(this)), t_target);
        m_key_target_child = nullptr;
        return t_taken;
    }
    }
}

// Unlike keyDown, this does not fall back on the remembered child.
bool TQGroup::keyUp(TQStringRef text, uint32_t key)
{
    return m_key_focused_child != nullptr && m_key_focused_child->keyUp(text, key);
}

// Being inside the group is not enough: the rectangle must also touch a scrollbar or hit a child,
// so the gaps between children do not count.
bool TQGroup::hitTest(TQRectangle rect)
{
    if (!TQControl::hitTest(rect))
        return false;
    for (TQControl *t_scrollbar : {m_v_scrollbar, m_h_scrollbar})
        if (t_scrollbar != nullptr)
        {
            TQRectangle t_overlap = TQRectangleIntersect(rect, t_scrollbar->getRect());
            if (t_overlap.width != 0 && t_overlap.height != 0)
                return true;
        }
    if (m_children == nullptr)
    {
        // A group without children can be hit with the editing tools but not while browsing.
        return getStackTool(g_tool) != kTQToolBrowse;
    }
    TQ_FOR_EACH_CHILD(m_children, t_child)
    if (t_child->hitTest(rect))
        return true;
    return false;
}

TQControl *TQGroup::findControlAtPoint(int16_t x, int16_t y)
{
    if (!isShown())
        return nullptr;
    uint32_t t_tool = getStackTool(g_tool);
    // While browsing, a disabled group hides its children from the lookup too.
    if ((getFlags() & kTQObjectFlagDisabled) != 0 && t_tool == kTQToolBrowse)
        return nullptr;
    // Asks the base class, because the group's own hitTest rejects the gaps between children,
    // where an opaque group must still be found.
    if (!TQControl::hitTest(TQRectangleMake(x, y, 1, 1)))
        return nullptr;
    if (m_children != nullptr)
    {
        TQControl *t_child = static_cast<TQControl *>(m_children->prev());
        for (;;)
        {
            TQControl *t_found = t_child->findControlAt(x, y);
            if (t_found != nullptr)
                return t_found;
            if (t_child == m_children)
                break;
            t_child = static_cast<TQControl *>(t_child->prev());
        }
    }
    // Where no child is found, an opaque group answers for itself, while any other lets the search
    // go on to what lies beneath.
    return (getFlags() & kTQObjectFlagOpaque) != 0 ? this : nullptr;
}
