// The engine's drag as a state machine, against a display that records what
// it is told: actions offered, cursors, drops and results.

#include "platform/linux/xdnd-source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Feeds a TQXdndSource made-up events and checks the result and the calls it makes on its peer.
// The peer answers from two preset fields and appends each command to one text, so a comparison
// covers order, repeats and calls that must not happen. Two numberings meet here: the engine uses
// 1 for move, 2 for copy and 4 for link, while GDK's are 4, 2 and 8.
class RecordingPeer : public TQXdndSourcePeer
{
public:
    // The destination under any point; null for none.
    void *destination = nullptr;
    bool succeeded = true;
    std::string log;

    // A protocol is reported even when there is no destination, so only the null pointer tells the
    // source that nothing is there.
    void *findDestination(int32_t, int32_t, uint32_t &r_protocol) override
    {
        r_protocol = 1;
        return destination;
    }
    void sendMotion(void *dest, uint32_t, int32_t x, int32_t y, uint32_t suggested, uint32_t possible,
                    uint32_t) override
    {
        // Ends with the suggested action before the possible ones: "8/14" is link out of copy,
        // move and link, 2 + 4 + 8.
        log += "motion " + std::string(dest != nullptr ? "over" : "none") + " " + std::to_string(x) + "," +
               std::to_string(y) + " " + std::to_string(suggested) + "/" + std::to_string(possible) + "|";
    }
    void sendDrop(uint32_t) override { log += "drop|"; }
    void setCursor(const char *name) override { log += std::string("cursor ") + name + "|"; }
    void updateModifiers() override { log += "modifiers|"; }
    void answerRequest(void *) override { log += "request|"; }
    void handleDropTargetEvent(void *) override { log += "target|"; }
    void ungrabPointer(uint32_t) override { log += "ungrab|"; }
    bool dropSucceeded() override { return succeeded; }
};

TQXdndEvent Event(TQXdndEventKind kind, uint32_t action = 0)
{
    TQXdndEvent t_event = {kind};
    t_event.action = action;
    // Each event has the same position, which is why every logged motion reads 10,20.
    t_event.x_root = 10;
    t_event.y_root = 20;
    return t_event;
}

TEST(XdndSource, EngineActionsBecomeGdkActions)
{
    // With several actions allowed, link is suggested before move and move before copy: 3 gives
    // move, 7 gives link.
    struct Case
    {
        uint32_t engine;
        uint32_t possible;
        uint32_t suggested;
    } const t_cases[] = {
        {0, 0, 0},
        {2, kTQGdkActionCopy, kTQGdkActionCopy},
        {1, kTQGdkActionMove, kTQGdkActionMove},
        {3, kTQGdkActionCopy | kTQGdkActionMove, kTQGdkActionMove},
        {7, kTQGdkActionCopy | kTQGdkActionMove | kTQGdkActionLink, kTQGdkActionLink},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.engine);
        EXPECT_EQ(TQXdndPossibleActions(t_case.engine), t_case.possible);
        EXPECT_EQ(TQXdndSuggestedAction(t_case.engine), t_case.suggested);
    }
    // A window's answer to a drag from elsewhere: anything but the three
    // actions refuses.
    EXPECT_EQ(TQXdndStatusFor(1), kTQGdkActionMove);
    EXPECT_EQ(TQXdndStatusFor(2), kTQGdkActionCopy);
    EXPECT_EQ(TQXdndStatusFor(4), kTQGdkActionLink);
    EXPECT_EQ(TQXdndStatusFor(0), 0u);
    // 3 combines move and copy; an answer must be exactly one action, so it counts as a refusal.
    EXPECT_EQ(TQXdndStatusFor(3), 0u);
}

TEST(XdndSource, DragsEndByTheirEvents)
{
    using K = TQXdndEventKind;
    // The grabbing cursor is logged before the effect of any event. A drop start logs both
    // "ungrab" and "target"; the cases without one show that a drop finish logs nothing.
    struct Case
    {
        const char *name;
        std::vector<TQXdndEvent> events;
        bool over_target;
        bool succeeded;
        // In the engine's numbering, so a link that the target accepted as GDK's 8 ends as 4. 0
        // means that nothing was dropped or taken.
        uint32_t result;
        const char *log;
    } const t_cases[] = {
        {"released over nothing",
         {Event(K::kMotion), Event(K::kRelease)},
         false,
         true,
         0,
         "cursor grabbing|cursor move|motion none 10,20 8/14|"},
        {"a target that takes a copy",
         {Event(K::kMotion), Event(K::kStatus, kTQGdkActionCopy), Event(K::kRelease), Event(K::kDropStart),
          Event(K::kDropFinished)},
         true,
         true,
         2,
         "cursor grabbing|motion over 10,20 8/14|cursor copy|drop|ungrab|target|"},
        // Link shows the move cursor.
        {"a target that links",
         {Event(K::kMotion), Event(K::kStatus, kTQGdkActionLink), Event(K::kRelease), Event(K::kDropFinished)},
         true,
         true,
         4,
         "cursor grabbing|motion over 10,20 8/14|cursor move|drop|"},
        {"a drop the target did not take",
         {Event(K::kMotion), Event(K::kStatus, kTQGdkActionMove), Event(K::kRelease), Event(K::kDropFinished)},
         true,
         false,
         0,
         "cursor grabbing|motion over 10,20 8/14|cursor move|drop|"},
        // After a refusal the release drops nothing.
        {"a target that takes and then refuses",
         {Event(K::kMotion), Event(K::kStatus, kTQGdkActionCopy), Event(K::kStatus, 0), Event(K::kRelease)},
         true,
         true,
         0,
         "cursor grabbing|motion over 10,20 8/14|cursor copy|cursor copy|"},
        {"a broken grab",
         {Event(K::kMotion), Event(K::kStatus, kTQGdkActionCopy), Event(K::kGrabBroken)},
         true,
         true,
         0,
         "cursor grabbing|motion over 10,20 8/14|cursor copy|"},
        {"requests, keys and own windows on the way",
         {Event(K::kSelectionRequest), Event(K::kKey), Event(K::kOwnWindowDrag), Event(K::kOther),
          Event(K::kRelease)},
         false,
         true,
         0,
         "cursor grabbing|request|modifiers|target|"},
    };
    // Only its address is used, as a destination that is not null.
    int t_somewhere = 0;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        // Declared before the source that is built on it, so it is destroyed after it.
        RecordingPeer t_peer;
        t_peer.destination = t_case.over_target ? &t_somewhere : nullptr;
        t_peer.succeeded = t_case.succeeded;
        // Move, copy and link allowed: link proposed.
        TQXdndSource t_source(t_peer, 7);
        // The return value is left aside here because the events differ in whether they end the
        // drag; the state is checked after the last one.
        for (const TQXdndEvent &t_event : t_case.events)
            (void)t_source.handle(t_event);
        EXPECT_TRUE(t_source.isOver());
        EXPECT_EQ(t_source.result(), t_case.result);
        EXPECT_EQ(t_peer.log, t_case.log);
        // Nothing more is done once it is over.
        EXPECT_FALSE(t_source.handle(Event(K::kMotion)));
        // The motion sent after the end would add a "motion" entry if the source still acted on
        // it.
        EXPECT_EQ(t_peer.log, t_case.log);
    }
}

}  // namespace
