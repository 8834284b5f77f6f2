// The engine as the source of an X drag and drop, as a state machine over
// the events its loop reads: what it tells the display and which cursor it
// shows, until the drop is finished or abandoned. Free of GDK so that the
// rules can be tried without a display.
#pragma once

#include <cstdint>

// GDK's drag actions.
constexpr uint32_t kTQGdkActionCopy = 2;
constexpr uint32_t kTQGdkActionMove = 4;
constexpr uint32_t kTQGdkActionLink = 8;

// The engine's actions (1 move, 2 copy, 4 link) as GDK's: every allowed one,
// and the one proposed (link, else move, else copy; 0 for none).
uint32_t TQXdndPossibleActions(uint32_t engine_actions);
uint32_t TQXdndSuggestedAction(uint32_t engine_actions);
// What a drop target is told of the engine action its window chose: copy,
// move or link; anything else refuses the drop (0).
uint32_t TQXdndStatusFor(uint32_t engine_action);

enum class TQXdndEventKind
{
    kMotion,
    kRelease,
    kKey,
    kSelectionRequest,
    // Drag events on the engine's own windows: the drop-target handler's.
    kOwnWindowDrag,
    kStatus,
    kDropStart,
    kDropFinished,
    kGrabBroken,
    kOther,
};

struct TQXdndEvent
{
    TQXdndEventKind kind;
    int32_t x_root = 0;
    int32_t y_root = 0;
    uint32_t time = 0;
    // A status: the action the destination chose.
    uint32_t action = 0;
    // The native event, handed back to the peer for requests and drop-target
    // events.
    void *native = nullptr;
};

// What the loop asks of the display.
class TQXdndSourcePeer
{
public:
    virtual ~TQXdndSourcePeer() = default;
    // The destination under the root point, or null.
    virtual void *findDestination(int32_t x_root, int32_t y_root, uint32_t &r_protocol) = 0;
    virtual void sendMotion(void *destination, uint32_t protocol, int32_t x_root, int32_t y_root,
                            uint32_t suggested, uint32_t possible, uint32_t time) = 0;
    virtual void sendDrop(uint32_t time) = 0;
    // "grabbing", "copy" or "move".
    virtual void setCursor(const char *name) = 0;
    virtual void updateModifiers() = 0;
    virtual void answerRequest(void *native) = 0;
    virtual void handleDropTargetEvent(void *native) = 0;
    virtual void ungrabPointer(uint32_t time) = 0;
    virtual bool dropSucceeded() = 0;
};

class TQXdndSource
{
public:
    TQXdndSource(TQXdndSourcePeer &peer, uint32_t engine_actions);
    // False once the drag is over; result() then holds the engine action
    // performed (0 for none).
    bool handle(const TQXdndEvent &event);
    bool isOver() const { return m_over; }
    uint32_t result() const { return m_result; }
    uint32_t getPossible() const { return m_possible; }
    uint32_t getSuggested() const { return m_suggested; }

private:
    TQXdndSourcePeer &m_peer;
    uint32_t m_possible;
    uint32_t m_suggested;
    uint32_t m_result = 0;
    bool m_over = false;
};
