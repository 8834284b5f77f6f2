// The pointer tool's selection on a card: the handles of the selected
// controls drawn over everything, and the marquee that selects what it is
// dragged across.

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/graphic/graphic-edit.h"
#include "engine/objects/group/group.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/draw-context.h"
#include "engine/render/tile-cache.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/predefined-names.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// Draws the selection handles of a card's controls and runs the drag of a marquee that selects
// them. beginMarquee sets the start point and a state on the card, each dragMarquee compares the
// previous rectangle with the new one and changes the selection of controls that crossed its
// border, and endMarquee clears the state. The marquee lives in file statics, so just one drag can
// run at a time. A flag on the card pairs the started and ended messages: both are sent only if
// the drag changed the selection.
constexpr uint32_t kCardStateMarquee = 0xF00;
constexpr uint8_t kSelectionStarted = 0x1;
constexpr int16_t kHandleSize = 8;

// One marquee at a time, engine-wide.
int16_t s_marquee_start_x = 0;
int16_t s_marquee_start_y = 0;
TQRectangle s_marquee = {0, 0, 0, 0};

// A rectangle with either extent zero covers nothing, even if the other is large.
bool IsEmpty(const TQRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

bool IsSelectable(TQControl *control)
{
    return (control->getOptionBits() & 0x1) == 0;
}

// An empty marquee holds nothing, so a drag that has come back to its start's row or column takes
// its controls out again.
bool IsInside(TQControl *control, const TQRectangle &marquee)
{
    if (IsEmpty(marquee))
        return false;
    TQRectangle t_rect = control->getRect();
    if (TQSelectionMode() == kTQSelectionModeSurround)
        return TQRectangleContainsRectangle(t_rect, marquee);
    if (control->hitTest(marquee))
        return true;
    // A control with no width or height, such as a flat line, may give the hit test no area, so
    // its bare rectangle decides.
    return (t_rect.width == 0 || t_rect.height == 0) && TQRectangleOverlaps(marquee, t_rect);
}

// The next entry is read before the visitor runs, and the walk ends when it comes back to the
// first one. An empty ring gives null at once and visits nothing.
template <typename Visit>
void ForEachEntry(TQCard *card, Visit visit)
{
    TQObjectRef *t_first = card->getObjects();
    for (TQObjectRef *t_entry = t_first; t_entry != nullptr;)
    {
        TQObjectRef *t_next = t_entry->nextRef();
        visit(t_entry);
        if (t_next == t_first)
            break;
        t_entry = t_next;
    }
}

}  // namespace

void TQCard::drawSelectionHandles(TQDrawContext *context, const TQRectangle &)
{
    TQStack *t_stack = getStackObject();
    bool t_invisibles = t_stack != nullptr && t_stack->getEffectiveShowInvisibles();
    ForEachEntry(this, [&](TQObjectRef *entry) {
        TQControl *t_control = entryControl(entry);
        // Handles are drawn for open controls that are visible, or for hidden ones too while the
        // stack shows invisibles. The marquee outline follows the loop and so lies over the
        // handles.
        if (t_control != nullptr && t_control->getOpenCount() != 0 &&
            (t_invisibles || (t_control->getFlags() & kTQObjectFlagVisible) != 0))
            t_control->drawSelectionHandles(context);
    });
    if (isDraggingMarquee())
    {
        context->setOpacity(255);
        context->setInk(3);
        TQDrawSelectionOutline(context, s_marquee);
    }
}

void TQCard::invalidateRect(const TQRectangle &rect)
{
    TQStack *t_stack = getStackObject();
    if (t_stack == nullptr || IsEmpty(rect))
        return;
    // Handles stick out half their size, so the area grows by 4 on each side: 10,10 with 20 by 20
    // becomes 6,6 with 28 by 28. Without this, old handles would leave traces.
    TQRectangle t_rect = TQRectangleInset(rect, int16_t(-(kHandleSize >> 1)));
    // The tile cache is told in device coordinates, while the stack's dirty area below takes the
    // untransformed rectangle. A zero layer id means there is no layer to update.
    if (TQTileCache *t_cache = t_stack->getTileCache(); t_cache != nullptr && m_layer_ids[0] != 0)
        TQTileCacheUpdateScenery(t_cache, m_layer_ids[0], TQLayerDeviceRect(t_stack->getDeviceTransform(), t_rect));
    t_stack->dirtyRect(t_rect);
}

void TQCard::beginMarquee(int16_t x, int16_t y)
{
    setState(true, kCardStateMarquee);
    // Clearing the flag here makes the first selection change of this drag send its own started
    // message.
    m_selection_flags = uint8_t(m_selection_flags & ~kSelectionStarted);
    s_marquee_start_x = x;
    s_marquee_start_y = y;
    s_marquee = TQRectangleMake(x, y, 1, 1);
}

bool TQCard::isDraggingMarquee() const
{
    return (getState() & kCardStateMarquee) != 0;
}

void TQCard::dragMarquee(int16_t x, int16_t y)
{
    TQRectangle t_old = s_marquee;
    // The smaller coordinate becomes the origin, so dragging works in each direction. From 100,100
    // to 60,130 the marquee is at 60,100 and measures 40 by 30.
    int32_t t_left = std::min<int32_t>(x, s_marquee_start_x), t_top = std::min<int32_t>(y, s_marquee_start_y);
    s_marquee = TQRectangleMake(int16_t(t_left), int16_t(t_top),
                                uint16_t(std::abs(int32_t(x) - s_marquee_start_x)),
                                uint16_t(std::abs(int32_t(y) - s_marquee_start_y)));
    TQRectangle t_united = {0, 0, 0, 0};
    ForEachEntry(this, [&](TQObjectRef *entry) {
        if (TQControl *t_control = entryControl(entry))
            selectInRect(t_control, t_old, s_marquee, t_united);
    });
    // Both rectangles are redrawn: the old one to erase its outline, the new one to show it.
    invalidateRect(t_old);
    invalidateRect(s_marquee);
}

void TQCard::endMarquee()
{
    if (!isDraggingMarquee())
        return;
    setState(false, kCardStateMarquee);
    invalidateRect(s_marquee);
    if ((m_selection_flags & kSelectionStarted) != 0)
    {
        // The flag is cleared before the message goes out, so a handler that starts another
        // marquee finds clean state.
        m_selection_flags = uint8_t(m_selection_flags & ~kSelectionStarted);
        (void)TQObjectSendMessage(this, kTQObjectSelectionEndedName, nullptr, true, false, false);
    }
}

// Selects or deselects one control by comparing where it stood in the two marquees. For a group
// that offers its children it calls itself on them instead, and the group is not selected.
void TQCard::selectInRect(TQControl *control, const TQRectangle &old_marquee, const TQRectangle &new_marquee,
                          TQRectangle &x_united)
{
    bool t_group = control->getType() == kTQObjectTypeGroup;
    bool t_into_group = t_group && TQGroupEngineSelectsGroupedControls();
    if (!IsSelectable(control) && !t_into_group)
        return;
    // A group that keeps its controls to itself is selected as one.
    if (t_into_group && (control->getFlags() & kTQObjectFlagVisible) != 0 &&
        static_cast<TQGroup *>(control)->getSelectGroupedControls())
    {
        TQGroup *t_group_object = static_cast<TQGroup *>(control);
        TQRectangle t_bounds = control->getRect();
        // Both marquees are clipped to the group, so a child is judged only by the part that lies
        // within the group's bounds.
        TQRectangle t_old = TQRectangleIntersect(old_marquee, t_bounds);
        TQRectangle t_new = TQRectangleIntersect(new_marquee, t_bounds);
        TQ_FOR_EACH_CHILD(t_group_object->getFirstChild(), t_child)
        {
            if (TQRectangleOverlaps(t_child->getRect(), t_bounds))
                selectInRect(t_child, t_old, t_new, x_united);
        }
        return;
    }
    if (!IsSelectable(control))
        return;
    bool t_was = IsInside(control, old_marquee);
    bool t_is = IsInside(control, new_marquee);
    // Only a change between the two marquees touches the selection, so a control that stays inside
    // is not added again at each mouse move.
    if (t_was == t_is)
        return;
    if (t_is)
        g_selection_list.add(control, true);
    else
        g_selection_list.remove(control, true);
    x_united = IsEmpty(x_united) ? control->getRect() : TQRectangleUnion(x_united, control->getRect());
    if ((m_selection_flags & kSelectionStarted) == 0)
    {
        m_selection_flags = uint8_t(m_selection_flags | kSelectionStarted);
        (void)TQObjectSendMessage(this, kTQObjectSelectionStartedName, nullptr, true, false, false);
    }
}
