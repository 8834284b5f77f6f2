// Stacks as objects: defaults, names of copies and pasted stacks, closing
// and its messages, deleting, file paths, rectangle maps, focus, and the
// lookups over cards, controls and stacks.

#include "engine/objects/stack/stack-list.h"
#include "tests/engine/objects/stack_fixture.h"

#include "engine/objects/group/group.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-id-cache.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "foundation/number.h"

#include <vector>

namespace
{

using namespace stacktest;

TEST_F(StackFixture, NewStackDefaults)
{
    TQStack t_stack;
    EXPECT_EQ(t_stack.getFlags(), 0x1200840u);
    EXPECT_EQ(t_stack.getId(), 1001u);
    EXPECT_EQ(t_stack.getRect().width, 256);
    EXPECT_EQ(t_stack.getRect().height, 256);
    EXPECT_EQ(t_stack.getDecorations(), 543);
    EXPECT_EQ(t_stack.getMinWidth(), 32);
    EXPECT_EQ(t_stack.getMaxHeight(), 65535);
    EXPECT_EQ(t_stack.getPreviousBlend(), 100);
    EXPECT_EQ(t_stack.allocateObjectId(), 1002u);
    EXPECT_EQ(t_stack.getId(), 1002u);
    EXPECT_FALSE(t_stack.hasWindow());
    EXPECT_FALSE(t_stack.ensureWindow());
}

double s_clock = 0;
double ClockNow(void *)
{
    return s_clock;
}
bool ClockWait(void *, double)
{
    return false;
}

TEST_F(StackFixture, UnnamedCopiesAreNamedBySecondAndCounter)
{
    const TQEngineClock t_clock = {ClockNow, ClockWait, nullptr};
    TQEngineSetClock(&t_clock);
    TQStack t_source;
    t_source.setLabel(TQSTR("Label"));
    t_source.setExternals(TQSTR("ext"));
    t_source.setFileName(TQSTR("/a/b.kwx"));
    t_source.setStackFlag(true, kTQStackFlag2Fullscreen);
    const struct
    {
        double time;
        const char *name;
    } t_cases[] = {
        {1000.2, "Stack 1000"}, {1000.7, "Stack 1000.2"}, {1000.9, "Stack 1000.3"}, {1001.0, "Stack 1001"},
        {1001.5, "Stack 1001.2"},
    };
    for (const auto &t_case : t_cases)
    {
        s_clock = t_case.time;
        TQStack *t_copy = nullptr;
        ASSERT_TRUE(TQModeCopyStack(&t_source, t_copy));
        EXPECT_EQ(Text(t_copy->getName()), t_case.name);
        // Kept: label, externals and the id counter; cleared: the file name
        // and the second flag word.
        EXPECT_EQ(Text(t_copy->getLabel()), "Label");
        EXPECT_EQ(Text(t_copy->getExternals()), "ext");
        EXPECT_EQ(Text(t_copy->getFileName()), "");
        EXPECT_EQ(t_copy->getStackFlags(), 0u);
        EXPECT_EQ(t_copy->getId(), t_source.getId());
        delete t_copy;
    }
    // A named source keeps its name.
    t_source.setName(TQNAME("Named"));
    TQStack *t_copy = nullptr;
    ASSERT_TRUE(TQModeCopyStack(&t_source, t_copy));
    EXPECT_EQ(Text(t_copy->getName()), "Named");
    delete t_copy;
    // Cards and groups come along with their ids; the copy's cards refer to
    // the copy's groups.
    Card *t_one = AddCard(&t_source, "one");
    AddCard(&t_source, "two");
    TQGroup *t_group = new TQGroup;
    t_group->setId(t_source.allocateObjectId());
    t_group->setOwner(&t_source);
    t_source.appendControl(t_group);
    t_one->addObject(t_group);
    ASSERT_TRUE(TQModeCopyStack(&t_source, t_copy));
    uint32_t t_count = 0;
    ASSERT_TRUE(t_copy->countObjects(kTQObjectTypeCard, nullptr, t_count));
    EXPECT_EQ(t_count, 2u);
    TQCard *t_first = static_cast<TQCard *>(t_copy->getCards());
    EXPECT_EQ(t_first->getId(), t_one->getId());
    EXPECT_EQ(t_copy->getCurrentCard(), t_first);
    TQObject *t_copied_group = t_copy->findControlById(kTQObjectTypeGroup, t_group->getId());
    ASSERT_NE(t_copied_group, nullptr);
    EXPECT_NE(t_copied_group, t_group);
    TQObjectRef *t_entry = t_first->findObjectEntry(t_copied_group);
    ASSERT_NE(t_entry, nullptr);
    EXPECT_EQ(t_entry->getObject(), t_copied_group);
    delete t_copy;
    TQEngineSetClock(nullptr);
}

TEST_F(StackFixture, PastedStacksTakeTheFirstFreeCopyName)
{
    TQStack *t_main = MainStack("Main");
    MainStack("Copy of Main");
    MainStack("");
    struct Case
    {
        const char *name;
        const char *pasted;
    } t_cases[] = {
        {"Main", "Copy (2) of Main"},
        {"Fresh", "Fresh"},
        // The empty name finds the unnamed stack.
        {"", "Copy of Unnamed"},
    };
    for (const Case &t_case : t_cases)
    {
        TQStack *t_stack = new TQStack;
        t_stack->setName(TQNAME(t_case.name));
        t_stack->paste();
        EXPECT_EQ(Text(t_stack->getName()), t_case.pasted);
        EXPECT_TRUE(root->isTopLevelStack(t_stack));
        EXPECT_EQ(t_stack->getOwner(), t_main);
        EXPECT_EQ(t_stack->getOpenCount(), 1u);
    }
}

TEST_F(StackFixture, CloseSendsItsMessagesOnceEvenWhenAHandlerClosesAgain)
{
    TQStack *t_stack = MainStack("Main");
    TQObject *t_card = AddCard(t_stack, "one",
                               "on closeCard\n  note \"closeCard\"\n  act\nend closeCard\n"
                               "on closeStack\n  note \"closeStack\"\nend closeStack\n");
    EXPECT_EQ(t_stack->getCurrentCard(), t_card);
    t_stack->open();
    t_card->open();
    t_stack->setState(true, kTQStackStateSuspended);
    int t_nested = 0;
    act = [&] {
        t_nested++;
        t_stack->close();
    };
    t_stack->close();
    EXPECT_EQ(log, "closeCard|closeStack|");
    EXPECT_EQ(t_nested, 1);
    EXPECT_EQ(g_screen_lock_count, 0);
    EXPECT_EQ(t_stack->getOpenCount(), 0u);
    EXPECT_EQ(t_card->getOpenCount(), 0u);
    EXPECT_EQ(t_stack->getState() & (kTQStackStateClosing | kTQStackStateSuspended), 0u);

    // Closed: nothing is sent.
    log.clear();
    t_stack->close();
    EXPECT_EQ(log, "");
}

TEST_F(StackFixture, DeletingChecksOnlyTheMainStackForCantDelete)
{
    MainStack("First");
    TQStack *t_main = MainStack("Main");
    AddCard(t_main, "card", "on deleteStack\n  note \"deleted\"\nend deleteStack\n");
    TQStack *t_sub = Substack(t_main, "Sub");
    TQStack *t_deeper = Substack(t_sub, "Deeper");
    t_sub->setFlag(true, kTQStackFlagCantDelete);
    TQObjectHandle *t_sub_handle = t_sub->getHandle()->retain();
    TQObjectHandle *t_main_handle = t_main->getHandle()->retain();

    // cantDelete on the main stack refuses a user's deletion.
    t_main->setFlag(true, kTQStackFlagCantDelete);
    EXPECT_FALSE(t_main->deleteObject(true));
    EXPECT_EQ(ErrorText(), "347,0,0,stack \"Main\"");
    TQExecErrors->clear();
    // The first top-level stack is never deleted.
    EXPECT_FALSE(root->getStacks()->deleteObject(false));
    TQExecErrors->clear();

    t_main->setFlag(false, kTQStackFlagCantDelete);
    TQObjectHandleAssign(g_default_stack, t_main);
    EXPECT_TRUE(t_main->deleteObject(true));
    (void)t_deeper;
    EXPECT_FALSE(t_sub_handle->isValid());
    EXPECT_FALSE(t_main_handle->isValid());
    EXPECT_FALSE(root->isTopLevelStack(t_main));
    EXPECT_EQ(log, "deleted|");
    // The default stack fell back to the chosen one (none here).
    EXPECT_EQ(g_default_stack, nullptr);
    TQDeletionPoolDrain();
    t_sub_handle->release();
    t_main_handle->release();
}

TEST_F(StackFixture, FilePathsResolveAgainstTheStackFileFolder)
{
    TQStack *t_main = MainStack("Main");
    TQStack *t_sub = Substack(t_main, "Sub");
    struct Case
    {
        const char *file;
        TQStack *stack;
        const char *path;
        bool ok;
        const char *result;
    } t_cases[] = {
        {"/home/u/app.kwx", t_main, "./data.txt", true, "/home/u/data.txt"},
        {"/home/u/app.kwx", t_main, ".\\data.txt", true, "/home/u/data.txt"},
        {"/home/u/app.kwx", t_main, "./", true, "/home/u/"},
        {"/home/u/app.kwx", t_main, "sub/x", true, "/home/u/sub/x"},
        {"/home/u/app.kwx", t_main, "", true, ""},
        // A substack without its own file name uses its main stack's.
        {"/home/u/app.kwx", t_sub, "./x", true, "/home/u/x"},
        {"app.kwx", t_main, "./x", false, ""},
        {"", t_main, "./x", false, ""},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(std::string(t_case.file) + " " + t_case.path);
        t_main->setFileName(TQSTR(t_case.file));
        TQStringRef t_result = nullptr;
        EXPECT_EQ(t_case.stack->resolveFilePath(TQSTR(t_case.path), t_result), t_case.ok);
        if (t_case.ok)
        {
            EXPECT_EQ(Text(t_result), t_case.result);
            TQValueRelease(t_result);
        }
    }
}

TEST_F(StackFixture, RectangleMapsClampToSixteenBits)
{
    TQStack t_stack;
    t_stack.setRect(TQRectangle{-30000, 30000, 100, 100});
    TQRectangle t_global = t_stack.cardRectToGlobalRect(TQRectangle{-10000, 5000, 60000, 10});
    EXPECT_EQ(t_global.x, -32768);
    EXPECT_EQ(t_global.y, 32767);
    EXPECT_EQ(t_global.width, 60000);
    TQRectangle t_card = t_stack.globalRectToCardRect(TQRectangle{-30000, 30010, 5, 6});
    EXPECT_EQ(t_card.x, 0);
    EXPECT_EQ(t_card.y, 10);
    EXPECT_EQ(t_card.height, 6);
    EXPECT_NE(t_stack.getState() & kTQStackStateMoved, 0u);
    EXPECT_EQ(t_stack.getStoredRect().x, -30000);

    uint16_t t_width = 10, t_height = 4464;
    t_stack.setSizeLimits(32, 32, 500, 400);
    t_stack.constrainSize(t_width, t_height);
    EXPECT_EQ(t_width, 32);
    EXPECT_EQ(t_height, 400);
}

TEST_F(StackFixture, FocusOutSuspendsAndFocusInResumes)
{
    TQStack *t_stack = MainStack("Main");
    AddCard(t_stack, "one",
            "on suspendStack\n  note \"suspend\"\nend suspendStack\n"
            "on resumeStack\n  note \"resume\"\nend resumeStack\n");
    t_stack->focusIn();  // closed: nothing
    EXPECT_EQ(g_focused_stack, nullptr);
    t_stack->open();
    t_stack->focusIn();
    EXPECT_EQ(log, "");
    ASSERT_NE(g_focused_stack, nullptr);
    EXPECT_EQ(g_focused_stack->get(), t_stack);
    t_stack->focusOut();
    EXPECT_EQ(log, "suspend|");
    EXPECT_EQ(g_focused_stack, nullptr);
    EXPECT_NE(t_stack->getState() & kTQStackStateSuspended, 0u);
    t_stack->focusOut();  // no focus: nothing
    t_stack->focusIn();
    EXPECT_EQ(log, "suspend|resume|");
    EXPECT_EQ(t_stack->getState() & kTQStackStateSuspended, 0u);
    EXPECT_NE(t_stack->getState() & kTQStackStateHasFocus, 0u);
    t_stack->close();
    EXPECT_EQ(g_focused_stack, nullptr);
}

TEST_F(StackFixture, KeysNeedAnOpenStackAndTheNavigationArrows)
{
    TQStack *t_stack = MainStack("Main");
    AddCard(t_stack, "one");
    EXPECT_FALSE(t_stack->keyDown(kTQEmptyString, kTQKeyRight));
    t_stack->open();
    g_navigationarrows = false;
    EXPECT_FALSE(t_stack->keyDown(kTQEmptyString, kTQKeyRight));
    // Undo and the clipboard keys have nothing to act on.
    g_navigationarrows = true;
    EXPECT_FALSE(t_stack->keyDown(kTQEmptyString, kTQKeyUndo));
    EXPECT_FALSE(t_stack->keyDown(kTQEmptyString, kTQKeyPaste));
    t_stack->close();
}

// One lookup table over a stack of four cards (the second and third
// marked), a button and a substack.
TEST_F(StackFixture, LookupsOverCardsControlsAndStacks)
{
    TQStack *t_main = MainStack("Main");
    TQStack *t_other = MainStack("Other");
    Card *t_cards[4];
    const char *t_names[] = {"alpha", "beta", "gamma", "delta"};
    for (int i = 0; i < 4; i++)
        t_cards[i] = AddCard(t_main, t_names[i]);
    t_cards[1]->setFlag(true, 0x8000);
    t_cards[2]->setFlag(true, 0x8000);
    ASSERT_TRUE(t_main->setCurrentCard(t_cards[0], false, false));
    TQStack *t_sub = Substack(t_main, "Sub");
    Button *t_button = new Button;
    t_button->setId(t_sub->allocateObjectId());
    t_button->setName(TQNAME("OK"));
    t_button->setOwner(t_sub);
    t_sub->appendControl(t_button);

    struct Case
    {
        const char *what;
        bool marked_only;
        uint32_t kind;
        const char *expression;
        TQObject *expected;
    } t_cases[] = {
        {"number 0", false, 28, "0", nullptr},
        {"number 2", false, 28, "2", t_cards[1]},
        {"number 5", false, 28, "5", nullptr},
        {"number past 32 bits", false, 28, "4294967297", nullptr},
        {"first", false, 11, nullptr, t_cards[0]},
        {"last", false, 21, nullptr, t_cards[3]},
        {"middle", false, 24, nullptr, t_cards[2]},
        {"this", false, 10, nullptr, t_cards[0]},
        {"window", false, 28, "window", t_cards[0]},
        // With a capital letter it is a name like any other: no such card.
        {"Window", false, 28, "WINDOW", nullptr},
        {"name", false, 28, "Gamma", t_cards[2]},
        {"card name", false, 28, "card \"delta\"", t_cards[3]},
        {"next", false, 22, nullptr, t_cards[1]},
        {"previous", false, 23, nullptr, t_cards[3]},
        {"last marked", true, 21, nullptr, t_cards[2]},
        // Positions count only the cards that pass; one past them is no card.
        {"first marked", true, 11, nullptr, t_cards[1]},
        {"second marked", true, 12, nullptr, t_cards[2]},
        {"third marked", true, 13, nullptr, nullptr},
        {"number 2 marked", true, 28, "2", t_cards[2]},
        {"number 3 marked", true, 28, "3", nullptr},
        {"middle marked", true, 24, nullptr, t_cards[2]},
        {"tenth", false, 20, nullptr, nullptr},
        {"next marked", true, 22, nullptr, t_cards[1]},
        {"previous marked", true, 23, nullptr, t_cards[2]},
        // The current card answers its id whatever the filters.
        {"current by id", true, 27, "1002", t_cards[0]},
        {"filtered by id", true, 27, "1005", nullptr},
        {"by id", false, 27, "1005", t_cards[3]},
        {"unknown name", false, 28, "omega", nullptr},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        if (t_case.marked_only)
            t_main->beginMarkedCardsOnly();
        else
            t_main->endMarkedCardsOnly();
        TQStringRef t_expression = t_case.expression != nullptr ? TQSTR(t_case.expression) : nullptr;
        EXPECT_EQ(t_main->findCard(t_case.kind, t_expression, kTQObjectTypeCard), t_case.expected);
    }
    t_main->endMarkedCardsOnly();
    // With only the current card passing, next is the current card; with
    // none, nothing.
    t_cards[1]->setFlag(false, 0x8000);
    t_cards[2]->setFlag(false, 0x8000);
    t_cards[0]->setFlag(true, 0x8000);
    t_main->beginMarkedCardsOnly();
    EXPECT_EQ(t_main->findCard(22, nullptr, kTQObjectTypeCard), t_cards[0]);
    t_cards[0]->setFlag(false, 0x8000);
    EXPECT_EQ(t_main->findCard(22, nullptr, kTQObjectTypeCard), nullptr);
    EXPECT_EQ(t_main->findCard(21, nullptr, kTQObjectTypeCard), nullptr);
    EXPECT_EQ(t_main->findCard(11, nullptr, kTQObjectTypeCard), nullptr);
    t_main->endMarkedCardsOnly();

    uint32_t t_count = 0;
    EXPECT_TRUE(t_main->countObjects(kTQObjectTypeCard, t_cards[2], t_count));
    EXPECT_EQ(t_count, 3u);
    EXPECT_TRUE(t_main->countObjects(kTQObjectTypeStack, t_other, t_count));
    EXPECT_EQ(t_count, 1u);  // not a substack: the number of substacks

    // Stacks by name, from anywhere in the tree and through the dispatch.
    EXPECT_EQ(t_sub->findStackByName(TQSTR("main")), t_main);
    EXPECT_EQ(t_main->findStackByName(TQSTR("sub")), t_sub);
    EXPECT_EQ(t_main->findStackByName(TQSTR("stack \"Other\"")), t_other);
    EXPECT_EQ(t_main->findStackByName(TQSTR("1")), t_sub);
    EXPECT_EQ(t_main->findStackByName(TQSTR("Nowhere")), nullptr);
    EXPECT_EQ(root->findStackByName(TQSTR("SUB")), t_sub);

    // Controls by id and name, through the tree and the dispatch.
    uint32_t t_id = t_button->getId();
    EXPECT_EQ(t_main->findObjectById(kTQObjectTypeButton, t_id), t_button);
    EXPECT_EQ(t_other->findObjectById(49, t_id), t_button);
    EXPECT_EQ(t_other->findObjectById(kTQObjectTypeField, t_id), nullptr);
    EXPECT_EQ(t_main->findObjectByName(kTQObjectTypeButton, TQSTR("ok")), t_button);
    EXPECT_EQ(t_main->findObjectById(kTQObjectTypeButton, 0), nullptr);
    EXPECT_TRUE(t_button->isInIdCache());
    // A deleted object's id finds nothing.
    t_sub->removeControl(t_button);
    delete t_button;
    EXPECT_EQ(t_main->findObjectById(kTQObjectTypeButton, t_id), nullptr);
    EXPECT_EQ(t_sub->getIdCache()->getCount(), 0u);

    TQStringRef t_names_text = nullptr;
    ASSERT_TRUE(root->listStackNames(t_names_text));
    EXPECT_EQ(Text(t_names_text), "Main\nOther");
    TQValueRelease(t_names_text);
}

TEST_F(StackFixture, CardsAddRemoveAndMove)
{
    TQStack *t_stack = MainStack("Main");
    Card *a = AddCard(t_stack, "a", "on newCard\n  note \"new\"\nend newCard\n");
    Card *b = AddCard(t_stack, "b");
    Card *c = AddCard(t_stack, "c");
    EXPECT_EQ(log, "new|");
    // A closed stack goes to each added card, which follows the current one.
    EXPECT_EQ(t_stack->getCurrentCard(), c);
    auto Order = [&] {
        std::string t_order;
        TQObject *t_card = t_stack->getCards();
        do
        {
            t_order += Text(t_card->getName());
            t_card = static_cast<TQObject *>(t_card->next());
        } while (t_card != t_stack->getCards());
        return t_order;
    };
    EXPECT_EQ(Order(), "abc");
    t_stack->moveCardToPosition(c, 0);
    EXPECT_EQ(Order(), "cab");
    t_stack->moveCardToPosition(c, 9);
    EXPECT_EQ(Order(), "abc");
    t_stack->moveCardToPosition(a, 2);
    EXPECT_EQ(Order(), "bac");
    t_stack->removeCard(c);
    EXPECT_EQ(Order(), "ba");
    EXPECT_EQ(t_stack->getCurrentCard(), b);
    delete c;
    EXPECT_TRUE(t_stack->setCurrentCard(a, false, false));
    EXPECT_EQ(t_stack->getCurrentCard(), a);
}

TEST_F(StackFixture, WindowCallbacksAreNotifiedOnceEach)
{
    TQStack *t_stack = new TQStack;
    std::vector<uint32_t> t_codes;
    auto t_callback = [](void *user_data, TQStack *, uint32_t code) {
        static_cast<std::vector<uint32_t> *>(user_data)->push_back(code);
    };
    EXPECT_TRUE(t_stack->addWindowCallback(&t_codes, t_callback));
    EXPECT_TRUE(t_stack->addWindowCallback(&t_codes, t_callback));
    // No window: nothing at registration.
    EXPECT_TRUE(t_codes.empty());
    t_stack->notifyWindowCallbacks(kTQStackWindowToolChanged);
    EXPECT_EQ(t_codes, (std::vector<uint32_t>{3}));
    t_stack->removeWindowCallback(&t_codes, t_callback);
    t_stack->notifyWindowCallbacks(kTQStackWindowToolChanged);
    EXPECT_EQ(t_codes.size(), 1u);
    EXPECT_TRUE(t_stack->addWindowCallback(&t_codes, t_callback));
    delete t_stack;
    EXPECT_EQ(t_codes, (std::vector<uint32_t>{3, kTQStackWindowDestroyed}));
}

}  // namespace

namespace
{

using namespace stacktest;

// The event queue reaches real stacks: queued focus changes suspend and
// resume, and the run loop sees an open stack.
TEST_F(StackFixture, QueuedFocusEventsReachTheStack)
{
    // The object layer's seams first, the dispatch's on top of them.
    root->destroy();
    TQObjectLayerInstallSeams();
    root = TQDispatch::create();
    ASSERT_NE(root, nullptr);
    g_dispatch = root;
    TQEventQueueInitialize();

    TQStack *t_stack = MainStack("Main");
    AddCard(t_stack, "one", "on suspendStack\n  note \"suspend\"\nend suspendStack\n");
    t_stack->open();
    g_open_stacks.add(t_stack);
    EXPECT_TRUE(TQEngineGetObjectSeam().has_open_stacks());
    ASSERT_TRUE(TQEventQueuePostKeyFocus(t_stack, true));
    ASSERT_TRUE(TQEventQueuePostKeyFocus(t_stack, false));
    while (TQEventQueueDispatchOne())
        ;
    EXPECT_EQ(log, "suspend|");
    EXPECT_NE(t_stack->getState() & kTQStackStateSuspended, 0u);
    TQObjectHandleAssign(g_default_stack, root);
    EXPECT_EQ(TQScriptStateGetSeam().default_stack(), nullptr);
    TQObjectHandleAssign(g_default_stack, t_stack);
    EXPECT_EQ(TQScriptStateGetSeam().default_stack(), t_stack);
    TQObjectHandleAssign(g_default_stack, nullptr);

    TQEventQueueFinalize();
    root->destroy();
    TQObjectLayerRemoveSeams();
    root = TQDispatch::create();
    g_dispatch = root;
}

}  // namespace

namespace
{

using namespace stacktest;

class Group : public TQObject
{
public:
    int32_t getType() const override { return kTQObjectTypeGroup; }
    const char *getTypeName() const override { return "group"; }
};

class AudioClip : public TQObject
{
public:
    int32_t getType() const override { return 43; }
    const char *getTypeName() const override { return "audioclip"; }
};

TEST_F(StackFixture, ClipsAndBackgroundsByReference)
{
    TQStack *t_stack = MainStack("Main");
    AudioClip *t_clips[3];
    for (AudioClip *&t_clip : t_clips)
    {
        t_clip = new AudioClip;
        t_stack->appendAudioClip(t_clip);
    }
    t_clips[1]->setName(TQNAME("12"));
    t_clips[2]->setName(TQNAME("beep"));
    Group *t_groups[2];
    for (Group *&t_group : t_groups)
    {
        t_group = new Group;
        t_group->setOwner(t_stack);
        t_group->setId(t_stack->allocateObjectId());
        t_stack->appendControl(t_group);
    }
    t_groups[1]->setName(TQNAME("Nav"));
    // Ids come from the counter: the clips took 1002 to 1004.
    EXPECT_EQ(t_clips[0]->getId(), 1002u);
    struct Case
    {
        const char *what;
        bool clip;
        uint32_t kind;
        const char *expression;
        TQObject *expected;
    } t_cases[] = {
        {"clip 2", true, 28, "2", t_clips[1]},
        {"clip named 12", true, 28, "12", nullptr},
        {"clip by name", true, 28, "BEEP", t_clips[2]},
        {"last clip", true, 21, nullptr, t_clips[2]},
        {"clip by id", true, 27, "1003", t_clips[1]},
        {"clip 0", true, 28, "0", nullptr},
        {"first background", false, 11, nullptr, t_groups[0]},
        {"background 2", false, 28, "2", t_groups[1]},
        {"background by name", false, 28, "nav", t_groups[1]},
        {"background by id", false, 27, "1005", t_groups[0]},
        {"third background", false, 13, nullptr, nullptr},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        TQStringRef t_expression = t_case.expression != nullptr ? TQSTR(t_case.expression) : nullptr;
        TQObject *t_found = t_case.clip ? t_stack->findClip(t_case.kind, t_expression, 43)
                                        : t_stack->findBackground(t_case.kind, t_expression, kTQObjectTypeGroup);
        EXPECT_EQ(t_found, t_case.expected);
    }
    // A name that reads as a number names the clip when no id and no
    // ordinal takes it.
    EXPECT_EQ(t_stack->findObjectByName(43, TQSTR("12")), t_clips[1]);
    EXPECT_EQ(t_stack->findObjectByName(43, TQSTR("1004")), t_clips[2]);
    uint32_t t_count = 0;
    EXPECT_TRUE(t_stack->countObjects(43, nullptr, t_count));
    EXPECT_EQ(t_count, 3u);
    EXPECT_TRUE(t_stack->countObjects(45, t_groups[0], t_count));
    EXPECT_EQ(t_count, 1u);
}

TEST_F(StackFixture, SubstacksFromTextKeepCopyAndDelete)
{
    TQStack *t_main = MainStack("Main");
    TQStack *t_other = MainStack("Other");
    t_other->setScript(TQSTR("on mainStackChanged a, b\n  note \"copy\", a, b\nend mainStackChanged\n"));
    TQStack *t_a = Substack(t_main, "A");
    TQStack *t_b = Substack(t_main, "B");
    t_b->setScript(TQSTR("on mainStackChanged a, b\n  note \"B\", a, b\nend mainStackChanged\n"));
    TQObjectHandle *t_a_handle = t_a->getHandle()->retain();

    EXPECT_FALSE(t_main->setSubstacksFromText(TQSTR("b\nOther\nNope\n")));
    EXPECT_EQ(ErrorText(), "559,0,0,Nope");
    EXPECT_EQ(log, "B,Main,Main|copy,Other,Main|");
    EXPECT_FALSE(t_a_handle->isValid());
    t_a_handle->release();
    ASSERT_EQ(t_main->getSubstacks(), t_b);
    TQStack *t_copy = static_cast<TQStack *>(t_b->next());
    EXPECT_NE(t_copy, t_other);
    EXPECT_EQ(Text(t_copy->getName()), "Other");
    EXPECT_EQ(t_copy->getOwner(), t_main);
    EXPECT_EQ(t_copy->next(), t_b);
}

}  // namespace

namespace
{

using namespace stacktest;

int s_idle_callbacks = 0;

TEST_F(StackFixture, IdleRunsWhileTheStackHasTheFocusAndRenewsItsTimer)
{
    s_idle_callbacks = 0;
    TQUIDriver t_driver;
    g_ui_driver = &t_driver;
    TQStack *t_stack = MainStack("Main");
    t_stack->setScript(TQSTR("on idle\n  note \"idle\"\nend idle\n"));
    AddCard(t_stack, "one");
    t_stack->open();
    t_stack->focusIn();
    ASSERT_EQ(t_driver.getPendingMessageCount(), 1u);
    EXPECT_EQ(t_driver.getPendingMessage(0).target, t_stack->getHandle());
    t_stack->setIdleCallback([](TQStack *) { s_idle_callbacks++; });

    t_stack->timer(kTQIdleName, nullptr);
    EXPECT_EQ(log, "idle|");
    EXPECT_EQ(s_idle_callbacks, 1);
    EXPECT_EQ(t_driver.getPendingMessageCount(), 1u);

    // Without the focus the timer is not renewed and nothing is sent.
    t_stack->focusOut();
    t_driver.cancelMessage(t_stack->getHandle(), nullptr, nullptr);
    t_stack->timer(kTQIdleName, nullptr);
    EXPECT_EQ(log, "idle|");
    EXPECT_EQ(t_driver.getPendingMessageCount(), 0u);
    t_stack->close();
    g_ui_driver = nullptr;
}

}  // namespace

namespace
{

using namespace stacktest;

class Tally : public TQObjectVisitor
{
public:
    bool onObject(TQObject *object) override
    {
        seen += Text(object->getName()) + " ";
        return true;
    }
    bool onStack(TQObject *object) override
    {
        seen += "[" + Text(object->getName()) + "] ";
        return true;
    }
    std::string seen;
};

TEST_F(StackFixture, ShallowVisitsSkipSubstacksAndDeepVisitsReachThem)
{
    TQStack *t_main = MainStack("Main");
    AddCard(t_main, "c1");
    AddCard(t_main, "c2");
    Button *t_button = new Button;
    t_button->setName(TQNAME("b"));
    t_button->setOwner(t_main);
    t_main->appendControl(t_button);
    TQStack *t_sub = Substack(t_main, "Sub");
    AddCard(t_sub, "s1");

    Tally t_shallow;
    EXPECT_TRUE(t_main->visit(0, 0, &t_shallow));
    EXPECT_EQ(t_shallow.seen, "[Main] c1 c2 b ");
    Tally t_deep;
    EXPECT_TRUE(t_main->visit(4, 0, &t_deep));
    EXPECT_EQ(t_deep.seen, "[Main] c1 c2 b [Sub] s1 ");
}

TEST_F(StackFixture, PastedStackIsCentredOnTheDefaultStack)
{
    TQStack *t_main = MainStack("Main");
    t_main->setRect(TQRectangle{100, 50, 400, 300});
    TQObjectHandleAssign(g_default_stack, t_main);
    TQStack *t_pasted = new TQStack;
    t_pasted->setName(TQNAME("Pasted"));
    t_pasted->setRect(TQRectangle{0, 0, 200, 100});
    t_pasted->paste();
    EXPECT_EQ(t_pasted->getRect().x, 200);
    EXPECT_EQ(t_pasted->getRect().y, 150);
    TQObjectHandleAssign(g_default_stack, nullptr);
}

}  // namespace

namespace stacktest
{
namespace
{

// A deep visit goes stack, cards, controls, substacks; a visitor that stops
// stops the whole walk and the visit answers false.
TEST_F(StackFixture, DeepVisitOrderAndStop)
{
    struct Recorder : TQObjectVisitor
    {
        std::vector<TQObject *> seen;
        TQObject *stop_at = nullptr;
        bool onObject(TQObject *object) override
        {
            seen.push_back(object);
            return object != stop_at;
        }
    };
    TQStack *t_main = MainStack("Main");
    Card *t_card = AddCard(t_main, "one");
    TQGroup *t_group = new TQGroup;
    t_group->setId(t_main->allocateObjectId());
    t_group->setOwner(t_main);
    t_main->appendControl(t_group);
    TQStack *t_sub = Substack(t_main, "Sub");
    Card *t_inner = AddCard(t_sub, "inner");

    Recorder t_all;
    EXPECT_TRUE(t_main->visit(kTQVisitDeep, 0, &t_all));
    EXPECT_EQ(t_all.seen, (std::vector<TQObject *>{t_main, t_card, t_group, t_sub, t_inner}));

    Recorder t_stopping;
    t_stopping.stop_at = t_group;
    EXPECT_FALSE(t_main->visit(kTQVisitDeep, 0, &t_stopping));
    EXPECT_EQ(t_stopping.seen, (std::vector<TQObject *>{t_main, t_card, t_group}));
}

}  // namespace
}  // namespace stacktest
