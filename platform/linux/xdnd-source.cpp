/*
 * Converts drag actions between the engine's bits and GDK's, and steps an outgoing drag from event
 * to event. Motion proposes the actions worked out in the constructor; the status that comes back
 * sets m_result, and a release sends the drop only while that is nonzero, else it ends the drag.
 * After a drop is sent the drag stays open until the drop-finished event or a broken grab. The
 * display is reached only through the peer, which must outlive the source.
 */
#include "platform/linux/xdnd-source.h"

#include "engine/runtime/drag-actions.h"

// Bits are mapped one by one because the two sets number them differently: engine 3 (move 1, copy
// 2) gives 4 | 2 = 6.
uint32_t TQXdndPossibleActions(uint32_t engine_actions)
{
    uint32_t t_actions = 0;
    if ((engine_actions & kTQDragActionCopy) != 0)
        t_actions |= kTQGdkActionCopy;
    if ((engine_actions & kTQDragActionMove) != 0)
        t_actions |= kTQGdkActionMove;
    if ((engine_actions & kTQDragActionLink) != 0)
        t_actions |= kTQGdkActionLink;
    return t_actions;
}

uint32_t TQXdndSuggestedAction(uint32_t engine_actions)
{
    if ((engine_actions & kTQDragActionLink) != 0)
        return kTQGdkActionLink;
    if ((engine_actions & kTQDragActionMove) != 0)
        return kTQGdkActionMove;
    if ((engine_actions & kTQDragActionCopy) != 0)
        return kTQGdkActionCopy;
    return 0;
}

// Matches one whole action, not bits: a combined value such as 3 falls to the default and refuses.
uint32_t TQXdndStatusFor(uint32_t engine_action)
{
    switch (engine_action)
    {
    case kTQDragActionCopy:
        return kTQGdkActionCopy;
    case kTQDragActionMove:
        return kTQGdkActionMove;
    case kTQDragActionLink:
        return kTQGdkActionLink;
    default:
        return 0;
    }
}

TQXdndSource::TQXdndSource(TQXdndSourcePeer &peer, uint32_t engine_actions)
    : m_peer(peer), m_possible(TQXdndPossibleActions(engine_actions)),
      m_suggested(TQXdndSuggestedAction(engine_actions))
{
    m_peer.setCursor("grabbing");
}

bool TQXdndSource::handle(const TQXdndEvent &event)
{
    if (m_over)
        return false;
    switch (event.kind)
    {
    case TQXdndEventKind::kMotion:
    {
        uint32_t t_protocol = 0;
        void *t_destination = m_peer.findDestination(event.x_root, event.y_root, t_protocol);
        if (t_destination == nullptr)
        {
            m_peer.setCursor("move");
            // Forgets the last destination's answer, so that a release out here ends the drag
            // instead of dropping.
            m_result = 0;
        }
        // Without a destination the last one hears that the drag left it.
        m_peer.sendMotion(t_destination, t_protocol, event.x_root, event.y_root, m_suggested, m_possible, event.time);
        break;
    }
    case TQXdndEventKind::kRelease:
        // m_result is kept while the drop runs; kDropFinished clears it if the drop failed.
        if (m_result == 0)
            m_over = true;
        else
            m_peer.sendDrop(event.time);
        break;
    case TQXdndEventKind::kKey:
        m_peer.updateModifiers();
        break;
    case TQXdndEventKind::kSelectionRequest:
        m_peer.answerRequest(event.native);
        break;
    case TQXdndEventKind::kOwnWindowDrag:
        m_peer.handleDropTargetEvent(event.native);
        break;
    case TQXdndEventKind::kStatus:
        if (event.action == kTQGdkActionLink)
        {
            m_result = kTQDragActionLink;
            m_peer.setCursor("move");
        }
        else if (event.action == kTQGdkActionMove)
        {
            m_result = kTQDragActionMove;
            m_peer.setCursor("move");
        }
        else if (event.action == kTQGdkActionCopy)
        {
            m_result = kTQDragActionCopy;
            m_peer.setCursor("copy");
        }
        else
        {
            // A refusal: no drop while it lasts.
            m_peer.setCursor(m_result == kTQDragActionCopy ? "copy" : "move");
            // Cleared only after the cursor is picked, which still reads the old answer.
            m_result = 0;
        }
        break;
    case TQXdndEventKind::kDropStart:
        m_peer.ungrabPointer(event.time);
        m_peer.handleDropTargetEvent(event.native);
        break;
    case TQXdndEventKind::kDropFinished:
        if (!m_peer.dropSucceeded())
            m_result = 0;
        m_over = true;
        break;
    case TQXdndEventKind::kGrabBroken:
        m_result = 0;
        m_over = true;
        break;
    case TQXdndEventKind::kOther:
        break;
    }
    return !m_over;
}
