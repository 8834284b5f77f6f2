/*
 * Runs the engine's main loop on the fixture's simulated clock, which records message sends in
 * sent and waits in sleeps. An iteration returns true while something keeps the program alive and
 * otherwise sends shutDown, sets g_quit and returns false. The tests set the global counters,
 * stacks and pending bits directly and check what an iteration does with them.
 */
#include "driver_fixture.h"

#include "engine/runtime/run-loop.h"

namespace
{

// The fixture starts and ends each test with the program's start values.
using RunLoopTest = DriverFixture;
using Sent = DriverFixture::Sent;

TEST_F(RunLoopTest, NothingLeftSendsShutDownAndQuits)
{
    EXPECT_FALSE(TQEngineRunLoopIteration());
    EXPECT_TRUE(g_quit);
    EXPECT_EQ(sent, (std::vector<Sent>{{"card", "shutDown", "", "", false}}));
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(RunLoopTest, PendingMessageKeepsTheProgramAliveUntilDelivered)
{
    driver->addMessage(handles[0], TQNAME("later"), now + 5.0, nullptr);

    TQEngineRunLoop();

    EXPECT_EQ(sent, (std::vector<Sent>{{"A", "later", "", "", true}, {"card", "shutDown", "", "", false}}));
    // A single wait of exactly 5.0 shows that the loop sleeps until the message is due.
    EXPECT_EQ(sleeps, (std::vector<double>{5.0}));
}

TEST_F(RunLoopTest, OpenSocketStackOrIconifiedStackKeepsItRunning)
{
    struct Case
    {
        uint16_t sockets;
        uint16_t iconified;
        bool stacks;
    };
    // Each case sets one reason and clears the other two, so each must be enough by itself.
    for (const Case &t_case : {Case{1, 0, false}, Case{0, 1, false}, Case{0, 0, true}})
    {
        g_open_socket_count = t_case.sockets;
        g_iconified_stack_count = t_case.iconified;
        open_stacks = t_case.stacks;
        sleeps.clear();

        EXPECT_TRUE(TQEngineRunLoopIteration());
        EXPECT_FALSE(g_quit);
        // The iteration's wait lasts the maximum wait when nothing arrives.
        EXPECT_EQ(sleeps, (std::vector<double>{60.0}));
    }
    EXPECT_TRUE(sent.empty());

    g_open_socket_count = 0;
    g_iconified_stack_count = 0;
    open_stacks = false;
    EXPECT_FALSE(TQEngineRunLoopIteration());
}

TEST_F(RunLoopTest, RunLoopRunsNoIterationOnceQuitIsSet)
{
    g_quit = true;
    TQEngineRunLoop();
    EXPECT_TRUE(sent.empty());
}

TEST_F(RunLoopTest, IterationReinstallsTheChosenDefaultStackAndDeliversSignals)
{
    g_open_socket_count = 1;
    // Each global owns a reference to its stack, so the handles are retained before being stored.
    g_default_stack = handles[0]->retain();
    g_chosen_default_stack = handles[1]->retain();
    // Index 1 is reported as signal "2" in the message sent below.
    g_user_signal_counts[1] = 1;
    g_interrupt_received = 1;

    // The wait delivers the signal; nothing else arrives, so it runs out.
    EXPECT_TRUE(TQEngineRunLoopIteration());
    EXPECT_EQ(g_default_stack, handles[1]);
    EXPECT_EQ(g_interrupt_received, 0);
    EXPECT_EQ(sent, (std::vector<Sent>{{"card", "signal", "2", "", false}}));

    // Both globals now point to the same stack but each holds its own reference, hence two
    // releases.
    g_default_stack->release();
    g_chosen_default_stack->release();
    g_default_stack = nullptr;
    g_chosen_default_stack = nullptr;
}

TEST_F(RunLoopTest, PendingActionsRunOnlyForBitsInTheMask)
{
    g_pending_actions = kTQPendingActionWindowUpdates | kTQPendingActionDeletedObjects | 2;
    TQEngineDoPendingActions(kTQPendingActionWindowUpdates);
    // Bits outside the mask stay pending for a later call; the bit 2 is in neither mask and
    // survives both.
    EXPECT_EQ(g_pending_actions, kTQPendingActionDeletedObjects | 2);
    TQEngineDoPendingActions(kTQPendingActionDeletedObjects | kTQPendingActionWindowUpdates);
    EXPECT_EQ(g_pending_actions, 2u);
}

}  // namespace
