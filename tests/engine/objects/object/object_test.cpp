// The base object: defaults, ids, handles, copies and deletion.
#include "engine/boot/engine-life.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/run-loop.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/parameter.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

std::string Native(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

// Counts its destructions, so a test sees when the pool frees it.
int s_destroyed = 0;

// The three test classes differ only in the type they answer. They share s_destroyed, so the count
// tells how many objects went, not which ones, and objects a test deletes by hand count too.
class TestCard : public TQObject
{
public:
    ~TestCard() override { s_destroyed++; }
    int32_t getType() const override { return kTQObjectTypeCard; }
    const char *getTypeName() const override { return "card"; }
};

class TestGroup : public TQObject
{
public:
    ~TestGroup() override { s_destroyed++; }
    int32_t getType() const override { return kTQObjectTypeGroup; }
    const char *getTypeName() const override { return "group"; }
};

class TestButton : public TQObject
{
public:
    ~TestButton() override { s_destroyed++; }
    int32_t getType() const override { return kTQObjectTypeButton; }
    const char *getTypeName() const override { return "button"; }
};

// Deleting as a script does: detach, forget, queue.
void DeleteAsScript(TQObject *object)
{
    // After these three calls the memory is still there: a drain of the pool, or the pop of the
    // frame it waits in, runs the destructor. That is what lets a handler delete its own target.
    object->deleteObject();
    object->removeReferences();
    object->scheduleDeletion(false);
}

// Reads TQExecErrors, which PoolFixture creates and deletes, so it works only in tests on that
// fixture. An entry reads code, line and column, then a text if there is one, as in 359,0,0,gray.
std::string ErrorText()
{
    TQStringRef t_text = nullptr;
    if (!TQExecErrors->copyText(t_text))
        return "<fail>";
    std::string t_native = Native(t_text);
    TQValueRelease(t_text);
    return t_native;
}

// A pool with the engine's error list; objects made here join its frames.
class PoolFixture : public ::testing::Test
{
protected:
    // The error list and the pool come up after the names and globals, and TearDown takes them
    // down in reverse. s_destroyed is static, so without the reset a test would start with the
    // count of the one before.
    void SetUp() override
    {
        ASSERT_TRUE(TQPredefinedNamesCreate());
        TQEngineInitializeGlobals();
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ASSERT_TRUE(TQDeletionPoolInitialize());
        s_destroyed = 0;
    }
    void TearDown() override
    {
        TQDeletionPoolFinalize();
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = nullptr;
        if (TQErrorObject != nullptr)
        {
            TQErrorObject->release();
            TQErrorObject = nullptr;
        }
        TQEngineInitializeGlobals();
        TQPredefinedNamesRelease();
    }
};

// A stack, a card and a button on it, and a step observer that answers for
// the objects whose steps the test scripts.
class PathFixture : public PoolFixture
{
protected:
    // The owner chain runs button, card, stack, root, and messages climb it in that order. Nothing
    // here opens the card or gives it an id, which is why a long name can read card id 0.
    void SetUp() override
    {
        PoolFixture::SetUp();
        s_fixture = this;
        stack = new TQStack;
        stack->setName(TQNAME("Main"));
        card = new TestCard;
        card->setOwner(stack);
        button = new TestButton;
        button->setOwner(card);
        button->setName(TQNAME("OK"));
        root = TQDispatch::create();
        ASSERT_NE(root, nullptr);
        stack->setOwner(root);
        TQObjectSetStepObserver(&s_provider);
    }
    void TearDown() override
    {
        // The observer goes first, since its callbacks use s_fixture and the objects below. Owned
        // objects are then deleted before their owners, and the root last. A test that gives the
        // card further objects has to see to their deletion itself.
        TQObjectSetStepObserver(nullptr);
        for (TQObject *t_object : {static_cast<TQObject *>(button), static_cast<TQObject *>(card)})
            if (t_object != nullptr)
                delete t_object;
        delete stack;
        root->destroy();
        s_fixture = nullptr;
        PoolFixture::TearDown();
    }

    // What an object's step does: answers the status, or null to not handle.
    std::function<bool(TQObject *, TQMessageStatus &)> step;
    std::vector<std::string> steps;

    // Any object other than the stack and the card is tagged button, including extra buttons a
    // test makes. A step of such a button therefore shows as one more button entry.
    std::string Tag(TQObject *object) const
    {
        if (object == stack)
            return "stack";
        if (object == card)
            return "card";
        return "button";
    }

    TQDispatch *root = nullptr;
    TQStack *stack = nullptr;
    TestCard *card = nullptr;
    TestButton *button = nullptr;

    // The provider holds plain function pointers, so the callbacks find the running fixture
    // through this pointer. Only one fixture can be in use at a time.
    static PathFixture *s_fixture;
    static bool CallHandler(const TQHandlerProvider *, TQNameRef, TQParameter *, TQMessageStatus &r_status)
    {
        // The step is recorded before it is answered, so steps also lists objects that did not
        // handle the message. While step is unset the answer is false, not handled.
        s_fixture->steps.push_back(s_fixture->Tag(TQCurrentStepObject));
        return s_fixture->step && s_fixture->step(TQCurrentStepObject, r_status);
    }
    static bool HasHandler(const TQHandlerProvider *, TQNameRef) { return true; }
    static const TQHandlerProvider s_provider;
};

PathFixture *PathFixture::s_fixture = nullptr;
const TQHandlerProvider PathFixture::s_provider = {HasHandler, CallHandler};

TEST_F(PoolFixture, NewObjectDefaultsAndIdsOnOpen)
{
    TQStack *t_stack = new TQStack;
    TestButton *t_button = new TestButton;
    EXPECT_EQ(t_button->getFlags(), 0x960u);
    EXPECT_EQ(t_button->getBorderWidth(), 2);
    EXPECT_EQ(t_button->getShadowOffset(), 4);
    EXPECT_EQ(t_button->getInk(), 3);
    EXPECT_EQ(t_button->getOpacity(), 100);
    EXPECT_EQ(t_button->getId(), 0u);

    // Without an owner no id is given.
    t_button->open();
    EXPECT_EQ(t_button->getId(), 0u);
    t_button->close();

    t_button->setOwner(t_stack);
    t_button->open();
    // The first open under an owner gives the id. Opening again keeps it and only raises the open
    // count, so each open needs its own close.
    uint32_t t_id = t_button->getId();
    EXPECT_NE(t_id, 0u);
    t_button->open();
    EXPECT_EQ(t_button->getId(), t_id);
    EXPECT_EQ(t_button->getOpenCount(), 2u);
    t_button->close();
    t_button->close();
    t_button->close();  // at 0 nothing happens
    EXPECT_EQ(t_button->getOpenCount(), 0u);

    EXPECT_FALSE(t_button->setFlag(true, kTQObjectFlagShowBorder));
    delete t_button;
    delete t_stack;
}

TEST_F(PoolFixture, RemovedReferencesLeaveHandlesThatOutliveTheObject)
{
    TestButton *t_button = new TestButton;
    // The extra reference keeps the handle's block alive past the delete. The handle turns invalid
    // already at removeReferences, while the object itself still exists.
    TQObjectHandle *t_held = t_button->getHandle()->retain();
    t_button->removeReferences();
    EXPECT_FALSE(t_held->isValid());
    delete t_button;
    // The block survives the object for its last holder.
    EXPECT_EQ(t_held->get(), nullptr);
    t_held->release();
}

TEST_F(PoolFixture, CopyIsUnselectedUnnumberedAndOwnedByTheDefaultStackWhenItsOwnerIsGone)
{
    TQStack *t_stack = new TQStack;
    g_default_stack = t_stack->getHandle()->retain();
    TestCard *t_card = new TestCard;
    TestButton *t_button = new TestButton;
    t_button->setOwner(t_card);
    t_button->setId(1005);
    t_button->setState(true, kTQObjectStateSelected);
    // From here on the button's link to its owner is dead, although the card is not yet deleted.
    // The copy cannot take over that owner and goes to the default stack.
    t_card->removeReferences();

    TestButton *t_copy = new TestButton(*t_button);
    EXPECT_EQ(t_copy->getId(), 0u);
    EXPECT_EQ(t_copy->getState() & kTQObjectStateSelected, 0u);
    EXPECT_NE(t_copy->getHandle(), t_button->getHandle());
    EXPECT_EQ(t_copy->getOwner(), t_stack);

    delete t_copy;
    delete t_button;
    delete t_card;
    // g_default_stack holds a retained handle, so it is released and cleared while the stack still
    // exists.
    g_default_stack->release();
    g_default_stack = nullptr;
    delete t_stack;
}

TEST_F(PoolFixture, ObjectDeletedInsideADispatchingWaitGoesWhenTheWaitEnds)
{
    // The push is what a dispatching wait does on entry. The button made inside belongs to this
    // frame, so the pop destroys it; until then the pending action bit announces the work.
    TQDeletionPoolPush(true);
    TestButton *t_button = new TestButton;
    DeleteAsScript(t_button);
    EXPECT_NE(g_pending_actions & kTQPendingActionDeletedObjects, 0u);
    EXPECT_EQ(s_destroyed, 0);
    TQDeletionPoolPop(true);
    EXPECT_EQ(s_destroyed, 1);
}

// A clock that never sleeps, so a wait of 0 seconds runs one cycle.
double StillClockNow(void *)
{
    return 100.0;
}
// Time stands still at 100.0 and the wait returns at once, so the result does not depend on the
// machine's speed.
bool StillClockWait(void *, double)
{
    return false;
}

TEST_F(PoolFixture, TheDriversDispatchingWaitOpensAFrameAndDestroysItsDeletionsOnReturn)
{
    // The wait reaches the deletion pool through the object layer's seam.
    TQObjectLayerInstallSeams();
    TQEngineClock t_clock = {StillClockNow, StillClockWait, nullptr};
    TQEngineSetClock(&t_clock);
    TQUIDriver t_driver;
    g_ui_driver = &t_driver;
    // outer is the frame from before the wait, for comparison inside the action. -1 is a count
    // that cannot occur, so an action that never ran fails the check below.
    struct Seen
    {
        TQDeletionPoolFrame *outer;
        bool inner_frame;
        int destroyed_inside;
    } t_seen = {TQDeletionPoolCurrent(), false, -1};
    TQRunloopAction *t_action = nullptr;
    // A lambda without captures converts to a plain function pointer, so what it sees goes out
    // through the context. It runs once in each of the two waits and deletes a new button each
    // time, which makes two destructions in all.
    ASSERT_TRUE(t_driver.addRunloopAction(
        [](void *context) {
            Seen *t_seen = static_cast<Seen *>(context);
            t_seen->inner_frame = TQDeletionPoolCurrent() != t_seen->outer;
            DeleteAsScript(new TestButton);
            t_seen->destroyed_inside = s_destroyed;
        },
        &t_seen, t_action));

    (void)t_driver.wait(0.0, true, false);
    // Inside the action the button is only queued and the count is 0. Leaving the wait pops the
    // frame, which brings the count to 1 and makes the earlier frame current again.
    EXPECT_TRUE(t_seen.inner_frame);
    EXPECT_EQ(t_seen.destroyed_inside, 0);
    EXPECT_EQ(s_destroyed, 1);
    EXPECT_EQ(TQDeletionPoolCurrent(), t_seen.outer);

    // Without dispatching no frame opens: the deletion waits for a drain.
    (void)t_driver.wait(0.0, false, false);
    EXPECT_EQ(s_destroyed, 1);
    TQEngineDoPendingActions(kTQPendingActionDeletedObjects);
    EXPECT_EQ(s_destroyed, 2);

    // The driver, the clock and the action's context are locals of this test, so everything that
    // points to them is taken back before they go.
    t_driver.removeRunloopAction(t_action);
    g_ui_driver = nullptr;
    TQEngineSetClock(nullptr);
    TQObjectLayerRemoveSeams();
}

TEST(ObjectLayerSeams, FillEveryEntryOfTheRuntimesObjectSeam)
{
    TQObjectLayerInstallSeams();
    EXPECT_TRUE(TQEngineObjectSeamIsInstalled());
    // Without a default stack there is no file to tell.
    TQStringRef t_file = nullptr;
    EXPECT_FALSE(TQEngineGetObjectSeam().copy_default_stack_file(t_file));
    TQObjectLayerRemoveSeams();
    EXPECT_FALSE(TQEngineObjectSeamIsInstalled());
}

TEST_F(PoolFixture, LockedOrNonDispatchingPushAndPopChangeNothing)
{
    TestButton *t_button = new TestButton;
    DeleteAsScript(t_button);
    TQDeletionPoolFrame *t_current = TQDeletionPoolCurrent();
    // Neither pair opens a frame: the first because it does not dispatch, the second because of
    // the lock. Push and pop sit inside the lock together, so the pop that is ignored matches the
    // push that was.
    TQDeletionPoolPush(false);
    TQDeletionPoolPop(false);
    TQDeletionPoolLock();
    TQDeletionPoolPush(true);
    TQDeletionPoolPop(true);
    TQDeletionPoolUnlock();
    EXPECT_EQ(TQDeletionPoolCurrent(), t_current);
    EXPECT_EQ(s_destroyed, 0);  // not even a drain
    TQDeletionPoolDrain();
    EXPECT_EQ(s_destroyed, 1);
}

TEST_F(PoolFixture, PoppedFrameWaitsForItsLastObjectAndSchedulingFindsALiveFrame)
{
    TQDeletionPoolFrame *t_outer = TQDeletionPoolCurrent();
    TQDeletionPoolPush(true);
    TestButton *t_survivor = new TestButton;
    TQDeletionPoolFrame *t_inner = TQDeletionPoolCurrent();
    // The one reference is the survivor's. It keeps the frame in existence after the pop, so the
    // survivor's pool pointer stays good.
    EXPECT_EQ(t_inner->references, 1);
    TQDeletionPoolPop(true);
    EXPECT_EQ(TQDeletionPoolCurrent(), t_outer);
    // Still referenced by the survivor.
    EXPECT_TRUE(t_inner->popped);
    EXPECT_EQ(t_survivor->getDeletionPool(), t_inner);
    EXPECT_FALSE(TQDeletionPoolHasSpare());

    // Scheduling moves the survivor from the popped frame to t_outer, which drops the last
    // reference to the inner one. t_inner must not be read after this.
    DeleteAsScript(t_survivor);
    // The popped frame went (kept as the spare); the object waits on the
    // nearest frame still on the stack.
    EXPECT_TRUE(TQDeletionPoolHasSpare());
    EXPECT_EQ(s_destroyed, 0);
    TQDeletionPoolDrain();
    EXPECT_EQ(s_destroyed, 1);
}

TEST_F(PoolFixture, DeletingAGroupQueuesOnlyTheGroup)
{
    TestGroup *t_group = new TestGroup;
    TestButton *t_child = new TestButton;
    t_child->setOwner(t_group);
    DeleteAsScript(t_group);
    // The child is scheduled as well, with true in place of false, and still the drain frees the
    // group alone. The child therefore stays the test's to delete.
    t_child->scheduleDeletion(true);
    EXPECT_NE(t_child->getDeletionPool(), nullptr);
    TQDeletionPoolDrain();
    EXPECT_EQ(s_destroyed, 1);
    delete t_child;
}

TEST_F(PoolFixture, AtMostOneFreedFrameIsKept)
{
    TQDeletionPoolPush(true);
    TQDeletionPoolPush(true);
    TQDeletionPoolPop(true);
    EXPECT_TRUE(TQDeletionPoolHasSpare());
    TQDeletionPoolPop(true);  // freed, not kept: the spare is taken
    EXPECT_TRUE(TQDeletionPoolHasSpare());
    TQDeletionPoolPush(true);  // reuses it
    EXPECT_FALSE(TQDeletionPoolHasSpare());
    TQDeletionPoolPop(true);
}

TEST_F(PathFixture, MessageReachesTheObjectThenItsOwnersUntilHandled)
{
    // Passed sends the message on to the owner, handled ends the walk, so the root behind the
    // stack is not reached.
    step = [this](TQObject *object, TQMessageStatus &r_status) {
        r_status = object == stack ? kTQMessageStatusHandled : kTQMessageStatusPassed;
        return true;
    };
    EXPECT_EQ(TQObjectSendMessage(button, TQNAME("mouseUp"), nullptr, true, false, false), kTQMessageStatusHandled);
    EXPECT_EQ(steps, (std::vector<std::string>{"button", "card", "stack"}));
}

TEST_F(PathFixture, DeliverMessageMakesTheTargetAndRestoresIt)
{
    TQObject *t_target_seen = nullptr;
    // The target is read inside the step because it is set only while the message is under way;
    // afterwards it is null again.
    step = [&](TQObject *, TQMessageStatus &r_status) {
        t_target_seen = TQTarget.get();
        r_status = kTQMessageStatusHandled;
        return true;
    };
    EXPECT_EQ(button->deliverMessage(1, TQNAME("ping"), nullptr), kTQMessageStatusHandled);
    EXPECT_EQ(t_target_seen, button);
    EXPECT_EQ(TQTarget.get(), nullptr);
}

TEST_F(PathFixture, RefusedMessages)
{
    struct Case
    {
        const char *what;
        bool lock_messages;
        bool disabled;
        bool send;
        TQMessageStatus status;
    } t_cases[] = {
        {"lockMessages", true, false, false, kTQMessageStatusNotHandled},
        {"disabled under browse", false, true, false, kTQMessageStatusNotHandled},
        {"disabled, sent by a script", false, true, true, kTQMessageStatusHandled},
        {"plain", false, false, false, kTQMessageStatusHandled},
    };
    step = [](TQObject *, TQMessageStatus &r_status) {
        r_status = kTQMessageStatusHandled;
        return true;
    };
    // The disabled flag stops a message under the browse tool, so the tool is set before the cases
    // run. The same flag lets the message through when send is true.
    g_tool = kTQToolBrowse;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        steps.clear();
        g_lockmessages = t_case.lock_messages;
        button->setFlag(t_case.disabled, kTQObjectFlagDisabled);
        EXPECT_EQ(TQObjectSendMessage(button, TQNAME("mouseUp"), nullptr, true, t_case.send, false), t_case.status);
        EXPECT_EQ(steps.empty(), t_case.status == kTQMessageStatusNotHandled);
    }
    g_lockmessages = false;
}

TEST_F(PathFixture, HandlerDeletingItsTargetLeavesItAliveUntilTheOuterDrain)
{
    // The target is made while events are dispatched; its message moves it
    // to the frame outside that wait.
    TQDeletionPoolPush(true);
    TestButton *t_target = new TestButton;
    t_target->setOwner(card);
    step = [&](TQObject *object, TQMessageStatus &r_status) {
        if (object == t_target)
        {
            // A depth above 0 marks the object as running a handler. Its memory has to last until
            // that handler returns, so the frame popped below must leave it alone.
            EXPECT_GT(t_target->getScriptDepth(), 0);
            DeleteAsScript(t_target);
            // A frame opened and closed inside the handler does not free it.
            TQDeletionPoolPush(true);
            TQDeletionPoolPop(true);
            EXPECT_EQ(s_destroyed, 0);
        }
        r_status = kTQMessageStatusPassed;
        return true;
    };
    // The step passes the message, yet the result is handled: once the target is deleted the
    // message ends there.
    EXPECT_EQ(TQObjectSendMessage(t_target, TQNAME("mouseUp"), nullptr, true, false, false), kTQMessageStatusHandled);
    // The owner is not reached from a deleted object.
    EXPECT_EQ(steps, (std::vector<std::string>{"button"}));
    EXPECT_EQ(s_destroyed, 0);
    TQDeletionPoolPop(true);
    EXPECT_EQ(s_destroyed, 1);
}

TEST_F(PathFixture, CheckDeletableRefusesARunningObjectWithItsLongName)
{
    EXPECT_TRUE(button->checkDeletable());
    // Locking the script makes the object count as running. The refusal adds error 347 with the
    // long name, while the first call, which succeeds, adds nothing, so the text holds a single
    // entry.
    button->lockScript();
    EXPECT_FALSE(button->checkDeletable());
    button->unlockScript();
    EXPECT_EQ(ErrorText(), "347,0,0,button \"OK\" of card id 0 of stack \"Main\"");
}

TEST_F(PathFixture, RaisedRecursionLimitGivesErrorTwoInsteadOfACrash)
{
    uintptr_t t_saved_base = g_stack_base;
    char t_mark;
    // The address of a local becomes the stack's base, so the depth is measured from this test.
    g_stack_base = reinterpret_cast<uintptr_t>(&t_mark);
    g_recursionlimit = UINT32_MAX;
    step = [this](TQObject *object, TQMessageStatus &r_status) {
        if (object != button)
            return false;
        // Nothing in the step ends this recursion, so only the limit does. UINT32_MAX as set would
        // be no bound at all; the effective limit is lower and stops the calls with error 2.
        r_status = TQObjectSendMessage(button, TQNAME("again"), nullptr, true, true, false);
        return true;
    };
    EXPECT_EQ(TQObjectSendMessage(button, TQNAME("again"), nullptr, true, true, false), kTQMessageStatusError);
    EXPECT_EQ(ErrorText().substr(0, 5), "2,0,0");
    // The property keeps what was set.
    EXPECT_EQ(g_recursionlimit, UINT32_MAX);
    EXPECT_LT(TQEngineEffectiveRecursionLimit(), uintptr_t(UINT32_MAX));
    // A limit within the stack is applied as set.
    g_recursionlimit = 400000;
    EXPECT_EQ(TQEngineEffectiveRecursionLimit(), 400000u);
    g_stack_base = t_saved_base;
}

TEST_F(PathFixture, NameForms)
{
    card->setId(1002);
    button->setId(1004);
    // With named false the button's name is cleared and the forms fall back to its id. legacy puts
    // card before the type word, as in card button id 1004, and changes nothing where the form has
    // no type word, as in OK.
    struct Case
    {
        uint32_t property;
        bool named;
        bool legacy;
        const char *text;
    } t_cases[] = {
        {kTQPropertyName, true, false, "button \"OK\""},
        {kTQPropertyName, false, false, "button id 1004"},
        {kTQPropertyShortName, true, false, "OK"},
        {kTQPropertyShortName, false, false, "button id 1004"},
        {kTQPropertyAbbrevName, true, false, "button \"OK\""},
        {kTQPropertyId, true, false, "1004"},
        {kTQPropertyShortId, true, false, "1004"},
        {kTQPropertyAbbrevId, true, false, "button id 1004"},
        {kTQPropertyLongName, true, false, "button \"OK\" of card id 1002 of stack \"Main\""},
        {kTQPropertyLongName, false, false, "button id 1004 of card id 1002 of stack \"Main\""},
        {kTQPropertyLongId, true, false, "button id 1004 of card id 1002 of stack \"Main\""},
        {kTQPropertyName, false, true, "card button id 1004"},
        {kTQPropertyShortName, true, true, "OK"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        button->setName(t_case.named ? TQNAME("OK") : kTQEmptyName);
        stack->setLegacyAddressing(t_case.legacy);
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(button->getNameProperty(t_case.property, false, t_text));
        EXPECT_EQ(Native(t_text), t_case.text);
        TQValueRelease(t_text);
    }
    TQStringRef t_text = nullptr;
    EXPECT_FALSE(button->getNameProperty(300, false, t_text));

    // Names of a stack with a file and of template objects.
    stack->setFileName(TQSTR("/x/s"));
    // With a file name set, the stack is named by its file instead of Main.
    ASSERT_TRUE(card->getNameProperty(kTQPropertyLongId, false, t_text));
    EXPECT_EQ(Native(t_text), "card id 1002 of stack \"/x/s\"");
    TQValueRelease(t_text);
    TestButton t_template;
    ASSERT_TRUE(t_template.getNameProperty(kTQPropertyLongName, false, t_text));
    EXPECT_EQ(Native(t_text), "the templateButton");
    TQValueRelease(t_text);
}

TEST_F(PathFixture, UncaughtErrorPrintsItsLineHeadlessAndQueuesErrorDialogOtherwise)
{
    TQUIDriver t_driver;
    g_ui_driver = &t_driver;
    TQStringRef t_saved_path = g_engine_path;
    g_engine_path = TQSTR("runvane");
    step = [this](TQObject *object, TQMessageStatus &r_status) {
        if (object != button)
            return false;
        TQExecErrors->addCode(219, 3, 7);
        r_status = kTQMessageStatusError;
        return true;
    };

    g_no_ui = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(TQObjectSendMessage(button, TQNAME("mouseUp"), nullptr, true, false, false), kTQMessageStatusError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "runvane: Script execution error at line 3, column 7 in button \"OK\"\n");
    EXPECT_EQ(t_driver.getPendingMessageCount(), 0u);
    TQExecErrors->clear();

    // Inside a try nothing is reported.
    TQTryDepth = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(TQObjectSendMessage(button, TQNAME("mouseUp"), nullptr, true, false, false), kTQMessageStatusError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    TQTryDepth = 0;
    TQExecErrors->clear();

    // With a user interface the error becomes one queued message and the list is emptied, so no
    // clear is needed here as it was after the two runs before.
    g_no_ui = false;
    EXPECT_EQ(TQObjectSendMessage(button, TQNAME("mouseUp"), nullptr, true, false, false), kTQMessageStatusError);
    EXPECT_EQ(t_driver.getPendingMessageCount(), 1u);
    EXPECT_TRUE(TQExecErrors->isEmpty());

    g_engine_path = t_saved_path;
    g_ui_driver = nullptr;
}

TEST_F(PathFixture, FontAttributesComeFromTheNearestOwnerThatSetsThem)
{
    stack->setFontAttributes(7, TQNAME("Courier"), 12, 1);
    // The first argument says which values count: 1 the font, 4 the size and 7 all three, which
    // leaves 2 for the style. The button sets only its size, so its null name and style 0 are
    // ignored, and Courier and style 1 come from the stack.
    button->setFontAttributes(4, nullptr, 20, 0);
    TQNameRef t_name = nullptr;
    uint16_t t_size = 0, t_style = 0;
    EXPECT_EQ(button->getTextFontAttributes(t_name, t_size, t_style), 7u);
    EXPECT_EQ(Native(TQNameGetString(t_name)), "Courier");
    EXPECT_EQ(t_size, 20);
    EXPECT_EQ(t_style, 1);
    // Without a height of its own the button gets one computed from the size. The heights in these
    // tests fit four thirds of the size, rounded down: 20 gives 26, 14 gives 18, 12 gives 16.
    EXPECT_EQ(button->getEffectiveTextHeight(), 26);
    button->setTextHeight(30);
    EXPECT_EQ(button->getEffectiveTextHeight(), 30);
    TestButton t_copy;
    t_copy.copyFontAttributes(*button);
    // Only what the button sets itself is copied: 4, the size, not the 7 it shows together with
    // its owners' values.
    EXPECT_EQ(t_copy.getFontBits() & 7, 4u);

    stack->setFontAttributes(0, nullptr, 0, 0);
    EXPECT_EQ(button->getTextFontAttributes(t_name, t_size, t_style), 4u);
    EXPECT_EQ(Native(TQNameGetString(t_name)), "Helvetica");

    // An object without owner asks the default stack.
    TQStack t_default;
    t_default.setFontAttributes(1, TQNAME("Times"), 0, 0);
    g_default_stack = t_default.getHandle()->retain();
    TestButton t_template;
    EXPECT_EQ(t_template.getTextFontAttributes(t_name, t_size, t_style), 1u);
    EXPECT_EQ(Native(TQNameGetString(t_name)), "Times");
    g_default_stack->release();
    g_default_stack = nullptr;
}

TEST_F(PathFixture, FontFieldsAndInheritanceFollowTheOwnAttributes)
{
    // Nothing set anywhere: the default font, no font fields.
    EXPECT_EQ(Native(TQNameGetString(button->getEffectiveTextFont())), "Helvetica");
    EXPECT_EQ(button->getEffectiveTextSize(), 14);
    EXPECT_EQ(button->getEffectiveTextStyle(), 0);
    EXPECT_EQ(button->getEffectiveTextHeight(), 18);
    EXPECT_FALSE(button->hasFontFields());
    EXPECT_FALSE(button->inheritsFontAttributes());
    card->setFontAttributes(4, nullptr, 12, 0);
    EXPECT_EQ(button->getEffectiveTextSize(), 12);
    EXPECT_EQ(button->getEffectiveTextHeight(), 16);
    EXPECT_FALSE(button->hasFontFields());
    // Some own attributes inherit the rest; all three inherit nothing.
    button->setFontAttributes(1, TQNAME("Courier"), 0, 0);
    EXPECT_TRUE(button->hasFontFields());
    EXPECT_TRUE(button->inheritsFontAttributes());
    button->setFontAttributes(7, TQNAME("Courier"), 10, 1);
    EXPECT_FALSE(button->inheritsFontAttributes());
    button->clearFontAttributes();
    // A text height alone is enough to count as a font field, and as none of the three attributes
    // is set, they are all inherited.
    button->setTextHeight(20);
    EXPECT_TRUE(button->hasFontFields());
    EXPECT_TRUE(button->inheritsFontAttributes());
}

TEST(ObjectGeometry, DropShadowStrips)
{
    struct Case
    {
        int16_t offset;
        TQRectangle first, second;
    };
    // The shadow lies inside the rectangle given, whose right and bottom edges are 110 and 60. For
    // 4 the bottom strip starts at y 60 - 4 = 56 and the right one at x 110 - 4 = 106, and both
    // reach into the corner. For -4 the side strip starts at 14, below the top one, and ends at 14
    // + 42 = 56.
    const Case t_cases[] = {
        {4, TQRectangleMake(14, 56, 96, 4), TQRectangleMake(106, 14, 4, 46)},
        {-4, TQRectangleMake(10, 10, 96, 4), TQRectangleMake(10, 14, 4, 42)},
    };
    for (const Case &t_case : t_cases)
    {
        TQRectangle t_strips[2];
        TQObject::getDropShadowStrips(TQRectangleMake(10, 10, 100, 50), t_case.offset, t_strips);
        for (int i = 0; i < 2; i++)
        {
            const TQRectangle &t_expected = i == 0 ? t_case.first : t_case.second;
            EXPECT_EQ(t_strips[i].x, t_expected.x) << t_case.offset << " " << i;
            EXPECT_EQ(t_strips[i].y, t_expected.y) << t_case.offset << " " << i;
            EXPECT_EQ(t_strips[i].width, t_expected.width) << t_case.offset << " " << i;
            EXPECT_EQ(t_strips[i].height, t_expected.height) << t_case.offset << " " << i;
        }
    }
}

TEST_F(PathFixture, ColoursAndPatternsShareIndexesAndKeepIndexOrder)
{
    // Set out of order: the entries still follow the index order.
    ASSERT_TRUE(button->setColor(5, TQObjectColor{0xFFFF, 0, 0}, TQSTR("red")));
    ASSERT_TRUE(button->setColor(1, TQObjectColor{0, 0xFFFF, 0}, nullptr));
    uint16_t t_slot = 0;
    // Index 1 was added second but sorts in front, so the entry of index 5 moves from slot 0 to
    // slot 1.
    ASSERT_TRUE(button->getColorSlot(5, t_slot));
    EXPECT_EQ(t_slot, 1);
    TQObjectColor t_color;
    ASSERT_TRUE(button->getColor(5, t_color));
    EXPECT_EQ(t_color.red, 0xFFFF);

    // Numbers below 136 are counted from 136, so 3 becomes 136 + 3 = 139 and 135 becomes 271,
    // while 136 and 2000 are taken as they are. The empty text comes last and removes the pattern,
    // which leaves index 5 with nothing for the mask check below.
    struct Case
    {
        const char *text;
        bool answer;
        uint32_t id;  // 0: no pattern
    } t_cases[] = {
        {"3", true, 139}, {"135", true, 271}, {"136", true, 136}, {"2000", true, 2000}, {"", true, 0},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        EXPECT_EQ(button->setPatternFromString(5, TQSTR(t_case.text)), t_case.answer);
        uint32_t t_id = 0;
        EXPECT_EQ(button->getPatternId(5, t_id), t_case.id != 0);
        if (t_case.id != 0)
        {
            EXPECT_EQ(t_id, t_case.id);
        }
    }
    // The pattern took the colour's place; colour 1 stayed.
    EXPECT_EQ(button->getColorPatternMask(), 1u << 1);

    EXPECT_FALSE(button->setPatternFromString(2, TQSTR("gray")));
    EXPECT_EQ(ErrorText(), "359,0,0,gray");
    uint32_t t_id = 0;
    EXPECT_FALSE(button->getPatternId(2, t_id));
}

TEST_F(PathFixture, ColourRolesComeFromTheObjectItsOwnersThenTheDefaults)
{
    struct Seen
    {
        bool is_color;
        TQObjectColor color;
        int16_t x, y;
    };
    auto t_look = [this](TQObject *object, uint16_t role, bool theme) {
        Seen t_seen{};
        void *t_pattern = nullptr;
        t_seen.is_color = object->getColorOrPattern(role, theme, t_seen.color, t_pattern, t_seen.x, t_seen.y, button,
                                                     false);
        return t_seen;
    };
    auto t_same = [](const TQObjectColor &a, const TQObjectColor &b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    };
    const TQObjectColor t_black{0, 0, 0}, t_white{0xFFFF, 0xFFFF, 0xFFFF}, t_light{0xC0C0, 0xC0C0, 0xC0C0},
        t_gray{0x8080, 0x8080, 0x8080}, t_hilite{0, 0, 0x8080}, t_red{0xFFFF, 0, 0};
    // Nothing set anywhere: the defaults of the roles.
    const TQObjectColor t_defaults[] = {t_black, t_light, t_hilite, t_black, t_white, t_black, t_black, t_hilite,
                                        t_black, t_light, t_black, t_light, t_hilite, t_black, t_light};
    for (uint16_t t_role = 0; t_role < 15; t_role++)
    {
        Seen t_seen = t_look(button, t_role, false);
        EXPECT_TRUE(t_seen.is_color && t_same(t_seen.color, t_defaults[t_role])) << t_role;
    }
    // An owner's colour is inherited; a disabled object's fore roles are gray
    // whatever its owners set.
    ASSERT_TRUE(card->setColor(0, t_red, nullptr));
    ASSERT_TRUE(card->setColor(1, t_red, nullptr));
    EXPECT_TRUE(t_same(t_look(button, 0, false).color, t_red));
    button->setFlag(true, kTQObjectFlagDisabled);
    // The card's red at index 0 is still set, so gray here means that being disabled comes before
    // the owners. Role 9 is not a fore role and goes on to the card's red at index 1.
    for (uint16_t t_role : {0, 8, 10, 13})
        EXPECT_TRUE(t_same(t_look(button, t_role, false).color, t_gray)) << t_role;
    EXPECT_TRUE(t_same(t_look(button, 9, false).color, t_red));
    button->setFlag(false, kTQObjectFlagDisabled);
    // A theme's back colour is white for an opaque object, except under
    // Motif, which has no theme colours.
    uint16_t t_saved_look = g_lookandfeel;
    g_lookandfeel = 5;
    // The card's red at index 1 is still set, so white here means that the theme comes before the
    // owner chain. With the other look the same call gives red again.
    EXPECT_TRUE(t_same(t_look(button, 1, true).color, t_white));
    g_lookandfeel = 2;
    EXPECT_TRUE(t_same(t_look(button, 1, true).color, t_red));
    g_lookandfeel = t_saved_look;
    // A pattern answers false with the object's corner as origin (a stack's is 0, 0).
    button->setRect(TQRectangleMake(30, 40, 10, 10));
    ASSERT_TRUE(button->setPatternFromString(1, TQSTR("3")));
    // Role 11 has no entry of its own and falls back to index 1, where the pattern was set.
    Seen t_seen = t_look(button, 11, false);
    EXPECT_FALSE(t_seen.is_color);
    EXPECT_EQ(t_seen.x, 30);
    EXPECT_EQ(t_seen.y, 40);
    stack->setRect(TQRectangleMake(5, 5, 10, 10));
    ASSERT_TRUE(stack->setPatternFromString(4, TQSTR("3")));
    t_seen = t_look(button, 4, false);
    EXPECT_FALSE(t_seen.is_color);
    EXPECT_EQ(t_seen.x, 0);
    EXPECT_EQ(t_seen.y, 0);
}

TEST_F(PathFixture, EffectivePixelComesFromTheOwnerChainThenTheDefaults)
{
    stack->setColor(3, TQObjectColor{0x1111, 0x2222, 0x3333}, nullptr);
    // Each 16-bit channel gives its high byte, with red lowest and alpha on top: 0x1111, 0x2222
    // and 0x3333 become 11, 22 and 33 from the low end.
    EXPECT_EQ(button->getEffectivePixel(3), 0xFF332211u);
    EXPECT_EQ(button->getEffectivePixel(1), 0xFFC0C0C0u);
    // 0 has no alpha, so it differs from black, which would be 0xFF000000.
    EXPECT_EQ(button->getEffectivePixel(4), 0u);
}

// A platform without system colours keeps the defaults; one with them
// gives the hilite roles and the focus role their colours.
TEST_F(PathFixture, SystemColoursBecomeTheDefaultsAtTheEndOfTheChain)
{
    struct ColourDriver : TQUIDriver
    {
        const TQSystemColors *colours = nullptr;
        const TQSystemColors *getSystemColors() override { return colours; }
    } t_driver;
    TQUIDriver *t_saved_driver = g_ui_driver;
    // refreshSystemColors changes these three globals, so they are saved here and put back at the
    // end.
    const TQObjectColor t_saved[3] = {g_default_hilite, g_default_button_hilite, g_default_accent};
    g_ui_driver = &t_driver;
    TQObject::refreshSystemColors();
    EXPECT_EQ(button->getEffectivePixel(2), 0xFF800000u);

    const TQSystemColors t_colours = {{0x1100, 0x2200, 0x3300}, {0x4400, 0x5500, 0x6600}, {0x7700, 0x8800, 0x9900}};
    t_driver.colours = &t_colours;
    TQObject::refreshSystemColors();
    EXPECT_EQ(button->getEffectivePixel(2), 0xFF332211u);
    EXPECT_EQ(button->getEffectivePixel(7), 0xFF665544u);
    TQObjectColor t_color{};
    void *t_pattern = nullptr;
    int16_t t_x = 0, t_y = 0;
    // The same role 2 on the same card depends on the object it is asked for: the button gets the
    // second colour, the card the first. Role 7 asked for the card gives the third.
    ASSERT_TRUE(card->getColorOrPattern(2, false, t_color, t_pattern, t_x, t_y, button, false));
    EXPECT_EQ(t_color.blue, 0x6600);
    ASSERT_TRUE(card->getColorOrPattern(2, false, t_color, t_pattern, t_x, t_y, card, false));
    EXPECT_EQ(t_color.blue, 0x3300);
    ASSERT_TRUE(card->getColorOrPattern(7, false, t_color, t_pattern, t_x, t_y, card, false));
    EXPECT_EQ(t_color.blue, 0x9900);

    g_default_hilite = t_saved[0];
    g_default_button_hilite = t_saved[1];
    g_default_accent = t_saved[2];
    g_ui_driver = t_saved_driver;
}

TEST_F(PathFixture, QueuedEventsReachOnlyObjectsThatStillExist)
{
    TQObjectLayerInstallSeams();
    TQEventQueueInitialize();
    step = [](TQObject *, TQMessageStatus &r_status) {
        r_status = kTQMessageStatusHandled;
        return true;
    };
    // This button would be tagged button as well, so a delivered menu pick would show as a second
    // entry. It is destroyed before the first dispatch, with its event still in the queue.
    TestButton *t_gone = new TestButton;
    t_gone->setOwner(card);
    ASSERT_TRUE(TQEventQueuePostMouseDownMessage(button));
    ASSERT_TRUE(TQEventQueuePostMenuPick(t_gone, TQSTR("Open")));
    DeleteAsScript(t_gone);
    TQDeletionPoolDrain();
    EXPECT_EQ(s_destroyed, 1);

    while (TQEventQueueDispatchOne())
        ;
    // The deleted button's menu pick went nowhere.
    EXPECT_EQ(steps, (std::vector<std::string>{"button"}));
    TQEventQueueFinalize();
    TQObjectLayerRemoveSeams();
}

// A driver whose pointer the test moves, counting grabs.
class PointerDriver : public TQUIDriver
{
public:
    void queryMouse(int16_t &r_x, int16_t &r_y) override
    {
        r_x = x;
        r_y = y;
    }
    // One counter serves both calls: 1 means a grab is held, 0 that each one was given back.
    void grabPointer(TQWindowId) override { grabs++; }
    void ungrabPointer() override { grabs--; }
    int16_t x = 50, y = 50;
    int grabs = 0;
};

TEST_F(PathFixture, OpenMenuHoldsTheGrabUntilThePointerMovesTheDragDistance)
{
    PointerDriver t_driver;
    g_ui_driver = &t_driver;
    g_dragdelta = 4;
    TQStack *t_menu = new TQStack;
    t_menu->open();
    ASSERT_TRUE(button->openMenu(t_menu));
    EXPECT_FALSE(card->openMenu(t_menu));  // one menu at a time
    EXPECT_EQ(t_driver.grabs, 1);
    EXPECT_EQ(TQObjectGetOpenMenuStack(), t_menu);
    // An open menu makes the button undeletable. The refusal raises an error, which is cleared so
    // that it does not stay in the list.
    EXPECT_FALSE(button->checkDeletable());
    TQExecErrors->clear();

    // The pointer was at 50 when the menu opened. At 51 it has moved 1, less than the 4 of
    // g_dragdelta, and the menu stays. At 54 it has moved exactly 4, which is enough to close it.
    t_driver.x = 51;
    EXPECT_TRUE(button->mouseUp(1, false));
    EXPECT_NE(button->getState() & kTQObjectStateMenuOpen, 0u);
    t_driver.x = 54;
    EXPECT_TRUE(button->mouseUp(1, false));
    EXPECT_EQ(button->getState() & kTQObjectStateMenuOpen, 0u);
    EXPECT_EQ(t_driver.grabs, 0);
    EXPECT_EQ(t_menu->getOpenCount(), 0u);
    EXPECT_EQ(TQObjectGetOpenMenuStack(), nullptr);
    EXPECT_TRUE(button->checkDeletable());
    EXPECT_FALSE(button->mouseUp(1, false));  // no menu: not tracked

    delete t_menu;
    g_ui_driver = nullptr;
}

TEST_F(PathFixture, SendIfHandledAsksOnlyObjectsThatRememberAHandler)
{
    step = [](TQObject *, TQMessageStatus &r_status) {
        r_status = kTQMessageStatusHandled;
        return true;
    };
    // A script without the handler is parsed once and never sent the message.
    button->setScript(TQSTR("on mouseUp\nend mouseUp"));
    // Handled comes back although no handler ran, so the status does not tell whether one did; the
    // empty steps do. The script is parsed all the same, as the handler list shows.
    EXPECT_EQ(TQObjectSendMessageIfHandled(button, kTQObjectHandlerMouseWithin, TQNAME("mouseWithin")),
              kTQMessageStatusHandled);
    EXPECT_TRUE(steps.empty());
    EXPECT_NE(button->getHandlerList(), nullptr);
    // One with it is parsed on the first call and remembers the handler.
    button->setScript(TQSTR("on mouseWithin\n  pass mouseWithin\nend mouseWithin"));
    EXPECT_EQ(TQObjectSendMessageIfHandled(button, kTQObjectHandlerMouseWithin, TQNAME("mouseWithin")),
              kTQMessageStatusHandled);
    EXPECT_EQ(button->getHandlerFlags(), kTQObjectHandlerMouseWithin);
    // The button's own handler passes the message on to the card.
    EXPECT_EQ(steps, (std::vector<std::string>{"card"}));
    // An empty script forgets the flags.
    button->setHandlerFlags(kTQObjectHandlerMouseWithin);
    // The flag is set by hand just before, so the call below would send the message if the empty
    // script left it in place.
    button->setScript(kTQEmptyString);
    steps.clear();
    (void)TQObjectSendMessageIfHandled(button, kTQObjectHandlerMouseWithin, TQNAME("mouseWithin"));
    EXPECT_TRUE(steps.empty());
}

TEST_F(PathFixture, ParametersOfTheWrappersArriveInOrder)
{
    std::vector<std::string> t_seen;
    // The callbacks are plain functions and cannot capture, so they reach the test's vector
    // through a static pointer that is set anew on each run.
    static std::vector<std::string> *s_seen;
    s_seen = &t_seen;
    static const TQHandlerProvider s_recorder = {
        [](const TQHandlerProvider *, TQNameRef) { return true; },
        [](const TQHandlerProvider *, TQNameRef, TQParameter *parameters, TQMessageStatus &r_status) {
            for (TQParameter *t_parameter = parameters; t_parameter != nullptr; t_parameter = t_parameter->next)
            {
                TQValueRef t_value = t_parameter->value;
                // The type code tells numbers from the rest, and the rest is taken for strings.
                // std::to_string writes six decimals, so -2 shows as -2.000000.
                if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeNumber)
                    s_seen->push_back(std::to_string(TQNumberFetchAsReal(static_cast<TQNumberRef>(t_value))));
                else
                    s_seen->push_back(Native(static_cast<TQStringRef>(t_value)));
            }
            r_status = kTQMessageStatusHandled;
            return true;
        }};
    TQObjectSetStepObserver(&s_recorder);
    EXPECT_EQ(TQObjectSendMessageWithThreeStrings(button, TQNAME("m"), TQSTR("a"), TQSTR("b"), TQSTR("c")),
              kTQMessageStatusHandled);
    EXPECT_EQ(TQObjectSendMessageWithFourIntegers(button, TQNAME("m"), 1, -2, 3, 4), kTQMessageStatusHandled);
    EXPECT_EQ(t_seen, (std::vector<std::string>{"a", "b", "c", "1.000000", "-2.000000", "3.000000", "4.000000"}));
    TQObjectSetStepObserver(&s_provider);
}

// Stops at one object and records the order of visits.
class OrderVisitor : public TQObjectVisitor
{
public:
    bool onObject(TQObject *object) override
    {
        // The object is recorded before the answer, so the one that stops the visit is in the list
        // too.
        order.push_back(object);
        return object != stop;
    }
    std::vector<TQObject *> order;
    TQObject *stop = nullptr;
};

// A group that visits one child.
class VisitingGroup : public TestGroup
{
public:
    bool visitChildren(uint32_t options, uint32_t part, TQObjectVisitor *visitor) override
    {
        return child == nullptr || child->visit(options, part, visitor);
    }
    TQObject *child = nullptr;
};

TEST_F(PoolFixture, PostOrderVisitStopsBeforeTheParentWhenAChildSaysNo)
{
    VisitingGroup t_group;
    TestButton t_child;
    t_group.child = &t_child;
    OrderVisitor t_visitor;
    EXPECT_TRUE(t_group.visit(0, 0, &t_visitor));
    EXPECT_EQ(t_visitor.order, (std::vector<TQObject *>{&t_group, &t_child}));
    t_visitor.order.clear();
    t_visitor.stop = &t_child;
    // With children first, the child's false ends the walk before the group is reached. In the
    // default order above the group comes first.
    EXPECT_FALSE(t_group.visit(kTQVisitPostOrder, 0, &t_visitor));
    EXPECT_EQ(t_visitor.order, (std::vector<TQObject *>{&t_child}));
}

TEST(ObjectGeometry, AlignRectTo)
{
    // The target spans 100 to 160 and 200 to 260, and the button is 10 by 20. Codes 1 and 6 put it
    // just before the target, 100 - 10 = 90 and 200 - 20 = 180. Codes 2 and 7 align the near
    // edges, 3 and 8 centre it, as in 100 + (60 - 10) / 2 = 125, 4 and 9 align the far edges, and
    // 5 and 10 put it just behind. Code 0 leaves it where it is.
    struct Case
    {
        uint16_t horizontal, vertical;
        int16_t x, y;
    } t_cases[] = {
        {1, 6, 90, 180}, {2, 7, 100, 200}, {3, 8, 125, 220}, {4, 9, 150, 240}, {5, 10, 160, 260}, {0, 0, 5, 6},
    };
    for (const Case &t_case : t_cases)
    {
        TestButton t_button;
        t_button.setRect(TQRectangle{5, 6, 10, 20});
        t_button.alignRectTo(TQRectangle{100, 200, 60, 60}, t_case.horizontal, t_case.vertical);
        EXPECT_EQ(t_button.getRect().x, t_case.x) << t_case.horizontal;
        EXPECT_EQ(t_button.getRect().y, t_case.y) << t_case.vertical;
    }
}

}  // namespace
