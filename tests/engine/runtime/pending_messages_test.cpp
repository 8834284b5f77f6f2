/*
 * Checks the driver's list of pending messages: its order by due time, delivery, timers,
 * cancelling, listing and growth. Tests queue records on the fixture's handles, run wait or a
 * single dispatchPendingMessages, and read back what was sent, what is still pending and how long
 * each sleep was. The clock is the fixture's now, which moves on as the wait sleeps, so the tests
 * take no real time. Message ids count up from 1 for each driver, and several tests rely on that.
 * The growth tests replace the function that resizes the list, to refuse or count requests.
 */
#include "driver_fixture.h"

#include "engine/runtime/notify.h"
#include "engine/runtime/number-format.h"
#include "engine/script/variable.h"
#include "foundation/memory.h"

#include <algorithm>

namespace
{

using PendingMessagesTest = DriverFixture;
using Sent = DriverFixture::Sent;

// All three are due at the same time, so only the order of insertion decides which goes first.
TEST_F(PendingMessagesTest, OneDeliveryPerWaitCycleInInsertionOrder)
{
    driver->addMessage(handles[0], TQNAME("first"), now, nullptr);
    driver->addMessage(handles[1], TQNAME("second"), now, nullptr);
    driver->addMessage(handles[2], TQNAME("third"), now, nullptr);

    // A zero wait is one cycle, whether or not it stops at the first event.
    driver->wait(0.0, true, false);
    ASSERT_EQ(sent.size(), 1u);
    // The last field is true for a message delivered from the pending list; signals and
    // moveStopped, sent directly, show false.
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
    // Queued in the opposite order: the list is sorted by due time, not by arrival.
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"early", "late"}));

    // False because g_quit is not set; the test that sets it gets true.
    EXPECT_FALSE(driver->wait(3.0, true, false));

    EXPECT_EQ(sent, (std::vector<Sent>{{"B", "early", "", "", true}, {"A", "late", "x", "y", true}}));
    // To the first due time, a poll after the delivery, to the second, a poll,
    // to the deadline.
    EXPECT_EQ(sleeps, (std::vector<double>{1.0, 0.0, 1.0, 0.0, 1.0}));
    // The sleeps add up to 3 s, exactly the wait asked for, so deliveries did not lengthen it.
    EXPECT_EQ(now, 1003.0);
}

TEST_F(PendingMessagesTest, WaitWithoutDispatchDeliversOnlyEngineTimersAndRearmsIdle)
{
    driver->addMessage(handles[0], TQNAME("scripted"), now, nullptr);
    // Upper case on purpose: the name is matched without regard to case, and the rearmed record
    // keeps its spelling.
    driver->addTimer(handles[1], TQNAME("IDLE"), 0);
    driver->addTimer(handles[2], TQNAME("tick"), 0);

    driver->wait(0.0, false, false);
    // "scripted" waits for a dispatching wait; "idle" moves on without
    // delivery; "tick" is delivered.
    EXPECT_EQ(sent, (std::vector<Sent>{{"C", "tick", "", "", true}}));
    ASSERT_EQ(PendingNames(), (std::vector<std::string>{"scripted", "IDLE"}));
    // Rearmed 0.2 s on from now, not left due, or it would come up again in every cycle.
    EXPECT_EQ(driver->getPendingMessage(1).due_time, now + 0.2);

    driver->wait(0.0, true, false);
    EXPECT_EQ(sent.back().message, "scripted");
}

// Idle moves to now + 0.2, exactly when "soon" is due. On a tie the rearmed record goes behind, as
// a new one would, and still ahead of "later" at 0.3.
TEST_F(PendingMessagesTest, RearmedIdleGoesBehindRecordsDueNoLater)
{
    driver->addTimer(handles[0], kTQIdleName, 0);
    driver->addTimer(handles[1], TQNAME("soon"), 200);
    driver->addTimer(handles[2], TQNAME("later"), 300);

    double t_now = now;
    double t_wake = now + 10.0;
    // False, because rearming idle is not a delivery. The wake time still comes forward from 10 s
    // to the new first due time.
    EXPECT_FALSE(driver->dispatchPendingMessages(t_now, t_wake, false));
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"soon", "idle", "later"}));
    EXPECT_EQ(t_wake, now + 0.2);
}

// Waking for a record that may not be delivered would end the sleep for nothing, and once it was
// due the wait would spin. So the wake time moves only when dispatching is allowed.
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
    // Same target and, but for case, same name as the first timer, so it replaces that one. B's
    // "tick" is untouched and now comes first.
    driver->addTimer(handles[0], TQNAME("TICK"), 500);

    ASSERT_EQ(driver->getPendingMessageCount(), 2u);
    const TQPendingMessage &t_record = driver->getPendingMessage(1);
    EXPECT_EQ(t_record.target, handles[0]);
    EXPECT_EQ(t_record.due_time, now + 0.5);
    // Timers have id 0 and use up no message id.
    EXPECT_EQ(t_record.id, 0u);
}

TEST_F(PendingMessagesTest, ScheduleMessagePutsEachNewIdIntoTheResult)
{
    // The ids are written into this global variable, so it has to exist first. It is destroyed and
    // set to null at the end, because the global outlives the test.
    ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));

    driver->postMessage(handles[0], TQNAME("posted"), TQSTR("a"), nullptr);
    ASSERT_TRUE(driver->scheduleMessage(handles[0], TQNAME("later"), now + 1.0, Parameters("p")));
    // The posted message took id 1 without reporting it, so the first scheduled one gets 2.
    EXPECT_EQ(NativeText(TQresult->getValue()), "2");
    ASSERT_TRUE(driver->scheduleMessage(handles[1], TQNAME("later"), now + 1.0, nullptr));
    EXPECT_EQ(NativeText(TQresult->getValue()), "3");

    driver->cancelMessageId(2);
    ASSERT_EQ(driver->getPendingMessageCount(), 2u);
    EXPECT_EQ(driver->getPendingMessage(0).id, 1u);
    EXPECT_EQ(driver->getPendingMessage(1).id, 3u);
    // An id that is not there changes nothing.
    driver->cancelMessageId(2);
    EXPECT_EQ(driver->getPendingMessageCount(), 2u);

    TQresult->destroy();
    TQresult = nullptr;
}

TEST_F(PendingMessagesTest, PostMessageMakesParametersOfTheTextsGiven)
{
    // With no first text there are no parameters at all, even though a second text is given.
    driver->postMessage(handles[0], TQNAME("none"), nullptr, TQSTR("ignored"));
    driver->postMessage(handles[0], TQNAME("one"), TQSTR("1"), nullptr);
    driver->postMessage(handles[0], TQNAME("two"), TQSTR("1"), TQSTR("2"));
    // Each wait is one cycle and delivers one message, hence three waits.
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

    // Only the first record matches in target, name (without regard to case) and first parameter.
    // The record of the cleared handle goes as well, although it was not asked for.
    driver->cancelMessage(handles[0], TQNAME("M"), TQSTR("x"));
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"m", "m", "other"}));
    // B's "m" is due now and so comes before A's remaining records at 0.1 s. It is also spared by
    // the next cancel, which with null name and parameter removes everything of A's.
    EXPECT_EQ(driver->getPendingMessage(0).target, handles[1]);

    driver->cancelMessage(handles[0], nullptr, nullptr);
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"m"}));
}

TEST_F(PendingMessagesTest, DeliveryDropsARecordWhoseTargetIsGone)
{
    driver->addMessage(handles[0], TQNAME("gone"), now, nullptr);
    driver->addMessage(handles[1], TQNAME("kept"), now, nullptr);
    handles[0]->clear();

    // Dropping the dead record uses up this cycle: nothing is sent, and "kept" waits for the next
    // one although it is due.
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
    // Each line holds the id, due time, name and object. The ids go from 1 to 3 because the
    // message to the cleared handle took 2, while the timer took none.
    EXPECT_EQ(NativeText(t_list), "1,1001,hello,button \"A\"\n3,1002.5,bye,button \"B\"");
    TQValueRelease(t_list);
}

TEST_F(PendingMessagesTest, UserSignalsAreDeliveredByKindInOrder)
{
    g_user_signal_counts[0] = 3;
    g_user_signal_counts[1] = 1;

    // Unlike pending messages, all the signals counted so far go out in one cycle. The counter at
    // index 0 is sent as signal "1", and each counter ends at zero.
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

    // Quit lets the cycle under way finish, so the first due message is still delivered, but the
    // wait neither sleeps nor goes round again.
    EXPECT_TRUE(driver->wait(10.0, true, false));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(PendingMessagesTest, AnyEventWaitEndsOnNotificationsOrArrivingInput)
{
    // Static because a lambda passed as a plain function pointer can't capture. It is set again
    // below so that repeated runs in one process start from zero.
    static int s_runs = 0;
    s_runs = 0;
    ASSERT_TRUE(TQNotifyPush([](void *) { s_runs++; }, nullptr, false, false, false));
    // Notifications run even in a wait that may not dispatch messages, and one that has run counts
    // as an event.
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
    // The message left over from the previous wait has been due since its 4 s sleep, so it goes
    // out first; then come a poll and the full 10 s.
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(sleeps, (std::vector<double>{0.0, 10.0}));
}

// A socket's or a lookup's notification posts its message from inside the
// wait; the wait must not then sleep to the wake time it reckoned before.
TEST_F(PendingMessagesTest, MessagesPostedByNotificationsAreDeliveredAtOnce)
{
    ASSERT_TRUE(TQNotifyPush(
        [](void *target) {
            g_ui_driver->postMessage(static_cast<TQObjectHandle *>(target), TQNAME("ready"), nullptr, nullptr);
        },
        handles[0], false, false, false));
    EXPECT_FALSE(driver->wait(10.0, true, false));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, "ready");
    // A poll after the notification, one after the delivery, then the rest.
    EXPECT_EQ(sleeps, (std::vector<double>{0.0, 0.0, 10.0}));
}

// ---- growth of the list and its failures ----

// Resizes refused above this many bytes (0: none refused); every request is
// counted.
size_t s_resize_limit = 0;
int s_resizes = 0;

// A refusal returns before touching the block or r_block, so the list's old memory stays valid, as
// it does when a real reallocation fails.
bool LimitedResize(void *block, size_t size, void *&r_block)
{
    s_resizes++;
    if (s_resize_limit != 0 && size > s_resize_limit)
        return false;
    return TQMemoryReallocate(block, size, r_block);
}

bool FailingResize(void *, size_t, void *&)
{
    return false;
}

// Starts each test with no limit and a zero count, as both are globals.
class PendingGrowthTest : public PendingMessagesTest
{
protected:
    void SetUp() override
    {
        PendingMessagesTest::SetUp();
        s_resize_limit = 0;
        s_resizes = 0;
    }
    void TearDown() override
    {
        // Null brings back the ordinary resizing, which must not stay replaced for later tests.
        TQEngineSetPendingResize(nullptr);
        PendingMessagesTest::TearDown();
    }

    // The ids in list order, which is the order of due times and not of creation.
    std::vector<uint32_t> PendingIds() const
    {
        std::vector<uint32_t> t_ids;
        for (uindex_t i = 0; i < driver->getPendingMessageCount(); i++)
            t_ids.push_back(driver->getPendingMessage(i).id);
        return t_ids;
    }
};

TEST_F(PendingGrowthTest, ListThatCannotGrowRefusesEveryWayOfQueueing)
{
    ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
    // A known text, so that the check below can tell an untouched result from one that was
    // overwritten or emptied.
    ASSERT_TRUE(TQresult->setNativeString(reinterpret_cast<const char_t *>("before"), 6));
    TQEngineSetPendingResize(FailingResize);

    // Each takes over (and so frees) the parameters it was given.
    EXPECT_FALSE(driver->addMessage(handles[0], TQNAME("a"), now, Parameters("p", "q")));
    EXPECT_FALSE(driver->postMessage(handles[0], TQNAME("b"), TQSTR("x"), TQSTR("y")));
    EXPECT_FALSE(driver->scheduleMessage(handles[0], TQNAME("c"), now + 1.0, Parameters("p")));
    EXPECT_FALSE(driver->addTimer(handles[0], TQNAME("d"), 10));
    EXPECT_FALSE(driver->sendMessageAfter(handles[0], TQSTR("v"), TQNAME("e"), 10));
    EXPECT_EQ(driver->getPendingMessageCount(), 0u);
    // No id was handed to the script for a message that was never queued.
    EXPECT_EQ(NativeText(TQresult->getValue()), "before");

    // Nothing is delivered and the program is not kept alive by phantoms.
    driver->wait(0.0, true, false);
    EXPECT_TRUE(sent.empty());

    TQEngineSetPendingResize(nullptr);
    // The refusals leave the list usable: once resizing works again, records are queued and sorted
    // as usual.
    EXPECT_TRUE(driver->scheduleMessage(handles[0], TQNAME("c"), now + 1.0, Parameters("p")));
    EXPECT_TRUE(driver->addTimer(handles[1], TQNAME("d"), 10));
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"d", "c"}));

    TQresult->destroy();
    TQresult = nullptr;
}

TEST_F(PendingGrowthTest, FullListKeepsItsRecordsAndUsesRoomThatDeliveriesFree)
{
    // The limit is in bytes, so it is the size of 40 records. The list may fill up earlier, if its
    // next larger size would go over the limit, so the test only asks for at most 40.
    s_resize_limit = 40 * sizeof(TQPendingMessage);
    TQEngineSetPendingResize(LimitedResize);

    uindex_t t_queued = 0;
    // Runs until the first refusal. Each record is due one second after the last and the targets
    // take turns, so its index gives its expected id, time and handle.
    while (driver->addMessage(handles[t_queued % 3], TQNAME("m"), now + t_queued, nullptr))
        t_queued++;
    ASSERT_GT(t_queued, 0u);
    ASSERT_LE(t_queued, 40u);
    std::vector<uint32_t> t_ids = PendingIds();
    ASSERT_EQ(t_ids.size(), t_queued);
    // The refused one took no place; the others are intact and in order.
    for (uindex_t i = 0; i < t_queued; i++)
    {
        EXPECT_EQ(t_ids[i], i + 1);
        EXPECT_EQ(driver->getPendingMessage(i).due_time, now + i);
        EXPECT_EQ(driver->getPendingMessage(i).target, handles[i % 3]);
    }

    // Delivering the first frees room at the front: the list takes a new
    // record, anywhere in the order, without growing.
    double t_now = now;
    double t_wake = now + 100.0;
    ASSERT_TRUE(driver->dispatchPendingMessages(t_now, t_wake, true));
    EXPECT_TRUE(driver->addMessage(handles[0], TQNAME("last"), now + 1000.0, nullptr));
    EXPECT_EQ(driver->getPendingMessageCount(), t_queued);
    EXPECT_EQ(NativeText(driver->getPendingMessage(t_queued - 1).message), "last");
    EXPECT_EQ(driver->getPendingMessage(0).id, 2u);
    // The new record used the one place that was freed, so the list is full again and refuses as
    // before.
    EXPECT_FALSE(driver->addMessage(handles[0], TQNAME("refused"), now, nullptr));
}

TEST_F(PendingGrowthTest, ArrayGrowsGeometrically)
{
    TQEngineSetPendingResize(LimitedResize);
    for (int i = 0; i < 20000; i++)
        ASSERT_TRUE(driver->addMessage(handles[0], TQNAME("m"), now + i, nullptr));
    // One resize per record would be 20,000.
    EXPECT_LE(s_resizes, 20);

    // A list kept at a steady length by deliveries and posts reuses the room
    // deliveries free: it grows once at most.
    s_resizes = 0;
    for (int i = 0; i < 50000; i++)
    {
        // So far ahead that the first record is always due, which makes each turn deliver exactly
        // one.
        double t_now = now + 1e9;
        double t_wake = t_now;
        ASSERT_TRUE(driver->dispatchPendingMessages(t_now, t_wake, true));
        // Due after everything queued, so records leave at the front and join at the back. A list
        // that never reused the front would creep along its memory and keep growing.
        ASSERT_TRUE(driver->addMessage(handles[0], TQNAME("m"), now + 20000 + i, nullptr));
    }
    EXPECT_LE(s_resizes, 1);
    EXPECT_EQ(driver->getPendingMessageCount(), 20000u);
}

// The list against a plain model: records sorted by due time, equal times in
// insertion order, under a mix of inserts anywhere, deliveries and cancels.
TEST_F(PendingGrowthTest, OrderHoldsThroughInsertsDeliveriesAndCancels)
{
    // Only what is compared: the due time decides the order, the id tells equal times apart.
    struct Model
    {
        double due;
        uint32_t id;
    };
    std::vector<Model> t_model;
    uint32_t t_next_id = 0;
    // A fixed seed, so that a failure comes back at the same step in each run.
    uint32_t t_seed = 12345;
    auto t_random = [&](uint32_t range) {
        t_seed = t_seed * 1103515245u + 12345u;
        // The low bits of this kind of generator repeat after a short cycle, so they are shifted
        // away before the range is taken.
        return (t_seed >> 8) % range;
    };

    for (int t_step = 0; t_step < 4000; t_step++)
    {
        // Six in ten steps insert, two deliver and two cancel. Inserts outnumber removals, so the
        // list tends to grow, by about one record in five steps.
        const uint32_t t_choice = t_random(10);
        if (t_choice < 6)
        {
            // A handful of due times, so that many are equal.
            const double t_due = now + t_random(8);
            ASSERT_TRUE(driver->addMessage(handles[0], TQNAME("m"), t_due, nullptr));
            // upper_bound finds the place after all records with an equal due time, which is the
            // insertion order expected of the driver.
            auto t_at = std::upper_bound(t_model.begin(), t_model.end(), t_due,
                                         [](double due, const Model &m) { return due < m.due; });
            // Counts in step with the driver's ids, which start at 1 and go up with each message
            // added.
            t_model.insert(t_at, Model{t_due, ++t_next_id});
        }
        else if (t_choice < 8)
        {
            double t_now = now + 100.0;
            double t_wake = t_now;
            // True exactly when something was delivered, so an empty list must answer false. The
            // due times reach at most 7 s ahead, so at 100 s the first record is always due.
            EXPECT_EQ(driver->dispatchPendingMessages(t_now, t_wake, true), !t_model.empty());
            if (!t_model.empty())
                t_model.erase(t_model.begin());
        }
        else if (!t_model.empty())
        {
            // The model is known not to be empty here; otherwise t_random would divide by zero.
            // The id comes from the model, so the find_if below always finds a record to erase.
            const uint32_t t_id = t_model[t_random(uint32_t(t_model.size()))].id;
            driver->cancelMessageId(t_id);
            t_model.erase(std::find_if(t_model.begin(), t_model.end(), [&](const Model &m) { return m.id == t_id; }));
        }

        // The whole list is compared after each step, so a failure names the step that broke the
        // order and not a later one.
        ASSERT_EQ(driver->getPendingMessageCount(), t_model.size()) << "step " << t_step;
        for (uindex_t i = 0; i < t_model.size(); i++)
        {
            ASSERT_EQ(driver->getPendingMessage(i).id, t_model[i].id) << "step " << t_step << " record " << i;
            ASSERT_EQ(driver->getPendingMessage(i).due_time, t_model[i].due);
        }
    }
}

TEST_F(PendingMessagesTest, DestroyingTheDriverFreesWhatIsPending)
{
    // Covers parameters handed over with the message as well as those the driver makes from a
    // text.
    driver->addMessage(handles[0], TQNAME("m"), now + 1.0, Parameters("a", "b"));
    driver->sendMessageAfter(handles[1], TQSTR("p"), TQNAME("n"), 10);
    // TearDown deletes the driver; the sanitizer build reports any leak.
    EXPECT_EQ(driver->getPendingMessageCount(), 2u);
}

}  // namespace
