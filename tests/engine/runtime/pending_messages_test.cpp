#include "driver_fixture.h"

#include "engine/runtime/notify.h"
#include "engine/runtime/number-format.h"
#include "engine/script/variable.h"

namespace
{

using PendingMessagesTest = DriverFixture;
using Sent = DriverFixture::Sent;

TEST_F(PendingMessagesTest, OneDeliveryPerWaitCycleInInsertionOrder)
{
    driver->addMessage(handles[0], TQNAME("first"), now, nullptr);
    driver->addMessage(handles[1], TQNAME("second"), now, nullptr);
    driver->addMessage(handles[2], TQNAME("third"), now, nullptr);

    // A zero wait is one cycle, whether or not it stops at the first event.
    driver->wait(0.0, true, false);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Sent{"A", "first", "", "", true}));
    EXPECT_TRUE(sleeps.empty());

    driver->wait(0.0, true, true);
    driver->wait(0.0, true, true);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].message, "second");
    EXPECT_EQ(sent[2].message, "third");
    EXPECT_EQ(driver->getPendingMessageCount(), 0u);
}

TEST_F(PendingMessagesTest, WaitSleepsUntilEachDueTimeThenTheDeadline)
{
    driver->addMessage(handles[0], TQNAME("late"), now + 2.0, Parameters("x", "y"));
    driver->addMessage(handles[1], TQNAME("early"), now + 1.0, nullptr);
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"early", "late"}));

    EXPECT_FALSE(driver->wait(3.0, true, false));

    EXPECT_EQ(sent, (std::vector<Sent>{{"B", "early", "", "", true}, {"A", "late", "x", "y", true}}));
    // To the first due time, a poll after the delivery, to the second, a poll,
    // to the deadline.
    EXPECT_EQ(sleeps, (std::vector<double>{1.0, 0.0, 1.0, 0.0, 1.0}));
    EXPECT_EQ(now, 1003.0);
}

TEST_F(PendingMessagesTest, WaitWithoutDispatchDeliversOnlyEngineTimersAndRearmsIdle)
{
    driver->addMessage(handles[0], TQNAME("scripted"), now, nullptr);
    driver->addTimer(handles[1], TQNAME("IDLE"), 0);
    driver->addTimer(handles[2], TQNAME("tick"), 0);

    driver->wait(0.0, false, false);
    // "scripted" waits for a dispatching wait; "idle" moves on without
    // delivery; "tick" is delivered.
    EXPECT_EQ(sent, (std::vector<Sent>{{"C", "tick", "", "", true}}));
    ASSERT_EQ(PendingNames(), (std::vector<std::string>{"scripted", "IDLE"}));
    EXPECT_EQ(driver->getPendingMessage(1).due_time, now + 0.2);

    driver->wait(0.0, true, false);
    EXPECT_EQ(sent.back().message, "scripted");
}

TEST_F(PendingMessagesTest, RearmedIdleGoesBehindRecordsDueNoLater)
{
    driver->addTimer(handles[0], kTQIdleName, 0);
    driver->addTimer(handles[1], TQNAME("soon"), 200);
    driver->addTimer(handles[2], TQNAME("later"), 300);

    double t_now = now;
    double t_wake = now + 10.0;
    EXPECT_FALSE(driver->dispatchPendingMessages(t_now, t_wake, false));
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"soon", "idle", "later"}));
    EXPECT_EQ(t_wake, now + 0.2);
}

TEST_F(PendingMessagesTest, WakeTimeIgnoresAFirstRecordThatThisWaitCannotDeliver)
{
    driver->addMessage(handles[0], TQNAME("scripted"), now + 1.0, nullptr);

    double t_now = now;
    double t_wake = now + 5.0;
    driver->dispatchPendingMessages(t_now, t_wake, false);
    EXPECT_EQ(t_wake, now + 5.0);
    driver->dispatchPendingMessages(t_now, t_wake, true);
    EXPECT_EQ(t_wake, now + 1.0);
}

TEST_F(PendingMessagesTest, AddTimerLeavesOneRecordWithTheNewDueTime)
{
    driver->addTimer(handles[0], TQNAME("tick"), 100);
    driver->addTimer(handles[1], TQNAME("tick"), 100);
    driver->addTimer(handles[0], TQNAME("TICK"), 500);

    ASSERT_EQ(driver->getPendingMessageCount(), 2u);
    const TQPendingMessage &t_record = driver->getPendingMessage(1);
    EXPECT_EQ(t_record.target, handles[0]);
    EXPECT_EQ(t_record.due_time, now + 0.5);
    EXPECT_EQ(t_record.id, 0u);
}

TEST_F(PendingMessagesTest, ScheduleMessagePutsEachNewIdIntoTheResult)
{
    ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), g_result_variable));

    driver->postMessage(handles[0], TQNAME("posted"), TQSTR("a"), nullptr);
    ASSERT_TRUE(driver->scheduleMessage(handles[0], TQNAME("later"), now + 1.0, Parameters("p")));
    EXPECT_EQ(NativeText(g_result_variable->getValue()), "2");
    ASSERT_TRUE(driver->scheduleMessage(handles[1], TQNAME("later"), now + 1.0, nullptr));
    EXPECT_EQ(NativeText(g_result_variable->getValue()), "3");

    driver->cancelMessageId(2);
    ASSERT_EQ(driver->getPendingMessageCount(), 2u);
    EXPECT_EQ(driver->getPendingMessage(0).id, 1u);
    EXPECT_EQ(driver->getPendingMessage(1).id, 3u);
    // An id that is not there changes nothing.
    driver->cancelMessageId(2);
    EXPECT_EQ(driver->getPendingMessageCount(), 2u);

    g_result_variable->destroy();
    g_result_variable = nullptr;
}

TEST_F(PendingMessagesTest, PostMessageMakesParametersOfTheTextsGiven)
{
    driver->postMessage(handles[0], TQNAME("none"), nullptr, TQSTR("ignored"));
    driver->postMessage(handles[0], TQNAME("one"), TQSTR("1"), nullptr);
    driver->postMessage(handles[0], TQNAME("two"), TQSTR("1"), TQSTR("2"));
    for (int i = 0; i < 3; i++)
        driver->wait(0.0, true, true);

    EXPECT_EQ(sent, (std::vector<Sent>{{"A", "none", "", "", true},
                                       {"A", "one", "1", "", true},
                                       {"A", "two", "1", "2", true}}));
}

TEST_F(PendingMessagesTest, CancelMatchesNameAndFirstParameterAndDropsDeadTargets)
{
    driver->sendMessageAfter(handles[0], TQSTR("x"), TQNAME("m"), 100);
    driver->sendMessageAfter(handles[0], TQSTR("y"), TQNAME("m"), 100);
    driver->sendMessageAfter(handles[0], TQSTR("x"), TQNAME("other"), 100);
    driver->addMessage(handles[1], TQNAME("m"), now, nullptr);
    driver->addMessage(handles[2], TQNAME("gone"), now, nullptr);
    handles[2]->clear();

    driver->cancelMessage(handles[0], TQNAME("M"), TQSTR("x"));
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"m", "m", "other"}));
    EXPECT_EQ(driver->getPendingMessage(0).target, handles[1]);

    driver->cancelMessage(handles[0], nullptr, nullptr);
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"m"}));
}

TEST_F(PendingMessagesTest, DeliveryDropsARecordWhoseTargetIsGone)
{
    driver->addMessage(handles[0], TQNAME("gone"), now, nullptr);
    driver->addMessage(handles[1], TQNAME("kept"), now, nullptr);
    handles[0]->clear();

    driver->wait(0.0, true, true);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"kept"}));
}

TEST_F(PendingMessagesTest, ListOmitsTimersAndDeadTargets)
{
    driver->addMessage(handles[0], TQNAME("hello"), now + 1.0, nullptr);
    driver->addTimer(handles[0], TQNAME("tick"), 0);
    driver->addMessage(handles[2], TQNAME("gone"), now, nullptr);
    driver->addMessage(handles[1], TQNAME("bye"), now + 2.5, nullptr);
    handles[2]->clear();

    TQStringRef t_list;
    ASSERT_TRUE(driver->listPendingMessages(TQNumberFormat{0, 6, 0}, t_list));
    EXPECT_EQ(NativeText(t_list), "1,1001,hello,button \"A\"\n3,1002.5,bye,button \"B\"");
    TQValueRelease(t_list);
}

TEST_F(PendingMessagesTest, UserSignalsAreDeliveredByKindInOrder)
{
    g_user_signal_counts[0] = 3;
    g_user_signal_counts[1] = 1;

    driver->wait(0.0, true, true);

    Sent t_first{"card", "signal", "1", "", false};
    Sent t_second{"card", "signal", "2", "", false};
    EXPECT_EQ(sent, (std::vector<Sent>{t_first, t_first, t_first, t_second}));
    EXPECT_EQ(g_user_signal_counts[0], 0);
    EXPECT_EQ(g_user_signal_counts[1], 0);
}

TEST_F(PendingMessagesTest, WaitReturnsAfterOneCycleWhileQuitIsSet)
{
    g_quit = true;
    driver->addMessage(handles[0], TQNAME("a"), now, nullptr);
    driver->addMessage(handles[0], TQNAME("b"), now, nullptr);

    EXPECT_TRUE(driver->wait(10.0, true, false));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(PendingMessagesTest, AnyEventWaitEndsOnNotificationsOrArrivingInput)
{
    static int s_runs = 0;
    s_runs = 0;
    ASSERT_TRUE(TQNotifyPush([](void *) { s_runs++; }, nullptr, false, false, false));
    EXPECT_FALSE(driver->wait(10.0, false, true));
    EXPECT_EQ(s_runs, 1);
    EXPECT_TRUE(sleeps.empty());

    // Nothing handled when the system's wait reports input: the wait ends
    // there, although the message it slept for is now due.
    input_arrives = true;
    driver->addMessage(handles[0], TQNAME("m"), now + 4.0, nullptr);
    driver->wait(10.0, true, true);
    EXPECT_EQ(sleeps, (std::vector<double>{4.0}));
    EXPECT_TRUE(sent.empty());

    // Without the any-event flag, input does not end the wait early.
    sleeps.clear();
    driver->wait(10.0, true, false);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(sleeps, (std::vector<double>{0.0, 10.0}));
}

TEST_F(PendingMessagesTest, DestroyingTheDriverFreesWhatIsPending)
{
    driver->addMessage(handles[0], TQNAME("m"), now + 1.0, Parameters("a", "b"));
    driver->sendMessageAfter(handles[1], TQSTR("p"), TQNAME("n"), 10);
    // TearDown deletes the driver; the sanitizer build reports any leak.
    EXPECT_EQ(driver->getPendingMessageCount(), 2u);
}

}  // namespace
