// Behaviours: the registry shares one record per key, grows and shrinks by
// record counts, chains behaviours of behaviours, gives each user its own
// copies of a behaviour script's script locals, and the message path runs
// the chain's before, message and after handlers around the object's own.
// Handlers report through the command "note", which a handler provider logs.

#include "engine/boot/engine-life.h"
#include "engine/objects/messages/behaviors.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/parameter.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::string Text(TQValueRef value)
{
    TQExecContext t_ctxt;
    TQStringRef t_string = nullptr;
    if (value == nullptr || !t_ctxt.convertToString(value, t_string))
        return "<none>";
    uindex_t t_length = TQStringGetLength(t_string);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(t_string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    TQValueRelease(t_string);
    return t_text;
}

class Card : public TQObject
{
public:
    int32_t getType() const override { return kTQObjectTypeCard; }
    const char *getTypeName() const override { return "card"; }
};

class Button : public TQObject
{
public:
    Button() = default;
    Button(const Button &source) : TQObject(source) {}
    int32_t getType() const override { return kTQObjectTypeButton; }
    const char *getTypeName() const override { return "button"; }
    bool visitSelf(TQObjectVisitor *visitor) override { return visitor->onButton(this); }
};

// A stack whose visit reaches the objects built on it in the test.
class Stack : public TQStack
{
public:
    bool visitSelf(TQObjectVisitor *visitor) override { return visitor->onStack(this); }
    bool visitChildren(uint32_t options, uint32_t part, TQObjectVisitor *visitor) override
    {
        for (TQObject *t_child : children)
            if (!t_child->visit(options, part, visitor))
                return false;
        return true;
    }
    std::vector<TQObject *> children;
};

std::string s_log;

bool NoteHas(const TQHandlerProvider *, TQNameRef name)
{
    return TQNameIsEqualToCaseless(name, TQNAME("note"));
}

bool NoteCall(const TQHandlerProvider *, TQNameRef name, TQParameter *parameters, TQMessageStatus &r_status)
{
    if (!TQNameIsEqualToCaseless(name, TQNAME("note")))
        return false;
    for (TQParameter *p = parameters; p != nullptr; p = p->next)
        s_log += Text(p->value) + (p->next != nullptr ? "," : "");
    s_log += "|";
    r_status = kTQMessageStatusHandled;
    return true;
}

const TQHandlerProvider s_note = {NoteHas, NoteCall};

// Stack "Main" under the root, with one card; buttons are made on the card
// with ids from 1001 and registered with the stack's visit.
class BehaviorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQPredefinedNamesCreate());
        TQEngineInitializeGlobals();
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ASSERT_TRUE(TQErrorListCreate(TQParseErrors));
        ASSERT_TRUE(TQDeletionPoolInitialize());
        ASSERT_EQ(TQBehaviorRegistryGetRecordCount(), 0u);
        root = TQDispatch::create();
        ASSERT_NE(root, nullptr);
        g_dispatch = root;
        stack = new Stack;
        stack->setName(TQNAME("Main"));
        stack->setOwner(root);
        root->appendStack(stack);
        card = new Card;
        card->setOwner(stack);
        stack->children.push_back(card);
        ASSERT_TRUE(TQProviderRegister(0, &s_note));
        s_log.clear();
    }
    void TearDown() override
    {
        TQProviderUnregister(0, &s_note);
        for (auto t_it = buttons.rbegin(); t_it != buttons.rend(); ++t_it)
            delete *t_it;
        delete card;
        for (Stack *t_stack : {stack, library})
            if (t_stack != nullptr)
            {
                root->removeStack(t_stack);
                delete t_stack;
            }
        g_dispatch = nullptr;
        root->destroy();
        EXPECT_EQ(TQBehaviorRegistryGetRecordCount(), 0u);
        TQBehaviorRegistryFinalize();
        g_behaviors_seen = false;
        TQDeletionPoolFinalize();
        TQErrorListDelete(TQParseErrors);
        TQParseErrors = nullptr;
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

    Button *MakeButton(const char *script, Stack *on = nullptr)
    {
        Button *t_button = new Button;
        t_button->setId(1001 + uint32_t(buttons.size()));
        t_button->setOwner(on != nullptr ? static_cast<TQObject *>(on) : card);
        (on != nullptr ? on : stack)->children.push_back(t_button);
        t_button->setScript(TQSTR(script));
        buttons.push_back(t_button);
        return t_button;
    }

    // The object takes the button as its behaviour and resolves it.
    static void Use(TQObject *object, TQObject *behavior, const char *stack_name = "Main")
    {
        ASSERT_TRUE(object->setBehavior(behavior->getId(), TQNAME(stack_name)));
        ASSERT_TRUE(object->resolveBehavior());
        ASSERT_EQ(object->getBehavior()->getObject(), behavior);
    }

    static std::string LongId(TQObject *object)
    {
        TQStringRef t_id = nullptr;
        if (!object->getNameProperty(kTQPropertyLongId, false, t_id))
            return "<none>";
        std::string t_text = Text(t_id);
        TQValueRelease(t_id);
        return t_text;
    }

    static TQMessageStatus Send(TQObject *object, const char *message)
    {
        return TQObjectSendMessage(object, TQNAME(message), nullptr, true, false, false);
    }

    TQDispatch *root = nullptr;
    Stack *stack = nullptr;
    Stack *library = nullptr;
    Card *card = nullptr;
    std::vector<Button *> buttons;
};

TEST_F(BehaviorFixture, KeysDifferingInLetterCaseShareOneRecordUntilTheLastUseGoes)
{
    TQObject *t_first = MakeButton("");
    TQObject *t_second = MakeButton("");
    TQBehaviorUse *t_a = TQBehaviorRegistryAcquire(t_first, 1004, TQNAME("Library"));
    TQBehaviorUse *t_b = TQBehaviorRegistryAcquire(t_second, 1004, TQNAME("LIBRARY"));
    TQBehaviorUse *t_other = TQBehaviorRegistryAcquire(t_second, 1005, TQNAME("Library"));
    ASSERT_NE(t_a, nullptr);
    ASSERT_NE(t_b, nullptr);
    ASSERT_NE(t_other, nullptr);
    EXPECT_EQ(TQBehaviorHashKey(1004, TQNAME("Library")), TQBehaviorHashKey(1004, TQNAME("lIbRaRy")));
    EXPECT_EQ(t_a->getBehavior(), t_b->getBehavior());
    EXPECT_NE(t_a->getBehavior(), t_other->getBehavior());
    // New uses go to the front.
    EXPECT_EQ(t_a->getBehavior()->getFirstUse(), t_b);
    EXPECT_EQ(TQBehaviorRegistryGetRecordCount(), 2u);

    t_a->release();
    EXPECT_EQ(TQBehaviorRegistryGetRecordCount(), 2u);
    EXPECT_EQ(t_b->getBehavior()->getFirstUse(), t_b);
    t_b->release();
    EXPECT_EQ(TQBehaviorRegistryGetRecordCount(), 1u);
    t_other->release();
    EXPECT_EQ(TQBehaviorRegistryGetRecordCount(), 0u);
}

TEST_F(BehaviorFixture, TheTableDoublesForThe1025thRecordAndHalvesBelow640)
{
    TQObject *t_user = MakeButton("");
    std::vector<TQBehaviorUse *> t_uses;
    for (uint32_t t_id = 1; t_id <= 1024; t_id++)
        t_uses.push_back(TQBehaviorRegistryAcquire(t_user, t_id, TQNAME("Lib")));
    EXPECT_EQ(TQBehaviorRegistryGetRecordCount(), 1024u);
    EXPECT_EQ(TQBehaviorRegistryGetBucketCount(), 1024u);
    // A second use of a known key adds no record.
    t_uses.push_back(TQBehaviorRegistryAcquire(t_user, 1024, TQNAME("lib")));
    EXPECT_EQ(TQBehaviorRegistryGetBucketCount(), 1024u);
    t_uses.push_back(TQBehaviorRegistryAcquire(t_user, 1025, TQNAME("Lib")));
    EXPECT_EQ(TQBehaviorRegistryGetRecordCount(), 1025u);
    EXPECT_EQ(TQBehaviorRegistryGetBucketCount(), 2048u);
    for (TQBehaviorUse *t_use : t_uses)
        ASSERT_NE(t_use, nullptr);

    // Every record is still found after the move: its key gives its use's record.
    TQBehaviorUse *t_probe = TQBehaviorRegistryAcquire(t_user, 7, TQNAME("LIB"));
    EXPECT_EQ(t_probe->getBehavior(), t_uses[6]->getBehavior());
    t_probe->release();

    // Release from the newest down: 640 records keep 2,048 buckets, 639 do not.
    while (TQBehaviorRegistryGetRecordCount() > 640)
    {
        t_uses.back()->release();
        t_uses.pop_back();
    }
    EXPECT_EQ(TQBehaviorRegistryGetBucketCount(), 2048u);
    t_uses.back()->release();
    t_uses.pop_back();
    EXPECT_EQ(TQBehaviorRegistryGetRecordCount(), 639u);
    EXPECT_EQ(TQBehaviorRegistryGetBucketCount(), 1024u);
    t_probe = TQBehaviorRegistryAcquire(t_user, 600, TQNAME("Lib"));
    EXPECT_EQ(t_probe->getBehavior(), t_uses[599]->getBehavior());
    t_probe->release();
    // Never below 1,024.
    for (TQBehaviorUse *t_use : t_uses)
        t_use->release();
    EXPECT_EQ(TQBehaviorRegistryGetBucketCount(), 1024u);
}

TEST_F(BehaviorFixture, AChainOfBehavioursListsEveryObjectItPassesThrough)
{
    Button *t_c = MakeButton("");
    Button *t_b = MakeButton("");
    Button *t_a = MakeButton("");
    Use(t_b, t_c);
    Use(t_a, t_b);
    TQBehaviorUse *t_use = t_a->getBehaviorUse();
    ASSERT_NE(t_use->getChild(), nullptr);
    EXPECT_EQ(t_use->getChild()->getBehavior(), t_b->getBehavior());
    EXPECT_EQ(t_use->getChild()->getObject(), t_a);
    EXPECT_EQ(t_use->getChild()->getChild(), nullptr);
    EXPECT_TRUE(t_b->isBehavior());
    EXPECT_TRUE(t_c->isBehavior());
    EXPECT_FALSE(t_a->isBehavior());
    EXPECT_NE(stack->getStackFlags() & kTQStackFlag2BehaviorSource, 0u);

    TQArrayRef t_ids = nullptr;
    ASSERT_TRUE(TQBehaviorRegistryFindBound(t_c)->listUserIds(t_ids));
    ASSERT_EQ(TQArrayGetCount(t_ids), 2u);
    TQValueRef t_id = nullptr;
    ASSERT_TRUE(TQArrayFetchValueAtIndex(t_ids, 1, t_id));
    EXPECT_EQ(Text(t_id), LongId(t_a));
    ASSERT_TRUE(TQArrayFetchValueAtIndex(t_ids, 2, t_id));
    EXPECT_EQ(Text(t_id), LongId(t_b));
    TQValueRelease(t_ids);

    // A copy of A gets a chain of its own through the same records.
    Button *t_copy = new Button(*t_a);
    ASSERT_NE(t_copy->getBehaviorUse(), nullptr);
    EXPECT_EQ(t_copy->getBehavior(), t_a->getBehavior());
    ASSERT_NE(t_copy->getBehaviorUse()->getChild(), nullptr);
    EXPECT_EQ(t_copy->getBehaviorUse()->getChild()->getObject(), t_copy);
    EXPECT_EQ(TQBehaviorRegistryFindBound(t_c)->getFirstUse()->getObject(), t_copy);
    delete t_copy;
    EXPECT_EQ(TQBehaviorRegistryFindBound(t_c)->getFirstUse()->getObject(), t_a);

    // Releasing A's use takes its link through C's record with it; C stays
    // B's behaviour. B's record goes with its last use.
    t_a->clearBehavior();
    EXPECT_EQ(TQBehaviorRegistryGetRecordCount(), 1u);
    EXPECT_FALSE(t_b->isBehavior());
    EXPECT_EQ(TQBehaviorRegistryFindBound(t_c)->getFirstUse()->getObject(), t_b);
    t_b->clearBehavior();
    EXPECT_FALSE(t_c->isBehavior());
}

TEST_F(BehaviorFixture, ResolutionMarksMissingKeysAndPassesOverThemAfterwards)
{
    Button *t_user = MakeButton("");
    ASSERT_TRUE(t_user->setBehavior(1002, TQNAME("main")));
    EXPECT_TRUE(g_behaviors_seen);
    // No button 1002 yet: unresolvable, and not searched for again.
    EXPECT_TRUE(t_user->resolveBehavior());
    EXPECT_TRUE(t_user->getBehavior()->isUnresolvable());
    Button *t_late = MakeButton("");
    ASSERT_EQ(t_late->getId(), 1002u);
    EXPECT_TRUE(t_user->resolveBehavior());
    EXPECT_EQ(t_user->getBehavior()->getObject(), nullptr);
    // A direct bind clears the mark.
    t_user->getBehavior()->bind(t_late);
    EXPECT_FALSE(t_user->getBehavior()->isUnresolvable());

    // An object is never its own behaviour.
    Button *t_self = MakeButton("");
    ASSERT_TRUE(t_self->setBehavior(t_self->getId(), TQNAME("Main")));
    EXPECT_TRUE(t_self->resolveBehavior());
    EXPECT_TRUE(t_self->getBehavior()->isUnresolvable());

    // A stack is found by name among the top-level stacks: key (0, name).
    library = new Stack;
    library->setName(TQNAME("Library"));
    library->setOwner(root);
    root->appendStack(library);
    Button *t_stack_user = MakeButton("");
    ASSERT_TRUE(t_stack_user->setBehavior(0, TQNAME("LIBRARY")));
    EXPECT_TRUE(t_stack_user->resolveBehavior());
    EXPECT_EQ(t_stack_user->getBehavior()->getObject(), library);
    EXPECT_NE(library->getStackFlags() & kTQStackFlag2BehaviorSource, 0u);

    // A renamed source stack unbinds its records, which keep the old name:
    // the next resolution finds nothing.
    library->setName(TQNAME("Renamed"));
    TQBehaviorRegistryUnbindStack(library);
    EXPECT_EQ(t_stack_user->getBehavior()->getObject(), nullptr);
    EXPECT_EQ(t_user->getBehavior()->getObject(), t_late);
    EXPECT_TRUE(t_stack_user->resolveBehavior());
    EXPECT_TRUE(t_stack_user->getBehavior()->isUnresolvable());
}

// Giving the stack that holds a bound behaviour a new name lets the record
// go; a change of letter case alone keeps it.
TEST_F(BehaviorFixture, RenamingTheSourceStackUnbindsItsRecords)
{
    library = new Stack;
    library->setName(TQNAME("Library"));
    library->setOwner(root);
    root->appendStack(library);
    Button *t_source = MakeButton("", library);
    Button *t_user = MakeButton("");
    Use(t_user, t_source, "Library");
    EXPECT_NE(library->getStackFlags() & kTQStackFlag2BehaviorSource, 0u);

    TQExecContext t_ctxt;
    library->setNameProperty(t_ctxt, TQSTR("LIBRARY"));
    EXPECT_EQ(t_user->getBehavior()->getObject(), t_source);
    library->setNameProperty(t_ctxt, TQSTR("Renamed"));
    EXPECT_FALSE(t_ctxt.isFailed());
    EXPECT_EQ(t_user->getBehavior()->getObject(), nullptr);
    EXPECT_EQ(library->getStackFlags() & kTQStackFlag2BehaviorSource, 0u);
}

TEST_F(BehaviorFixture, PendingStacksResolveTheirObjectsAndReferencesInARingEnd)
{
    // A and B name each other: resolution and the chains end.
    Button *t_a = MakeButton("");
    Button *t_b = MakeButton("");
    ASSERT_TRUE(t_a->setBehavior(t_b->getId(), TQNAME("Main")));
    ASSERT_TRUE(t_b->setBehavior(t_a->getId(), TQNAME("Main")));
    root->resolvePendingBehaviours();
    EXPECT_EQ(t_a->getBehavior()->getObject(), nullptr);
    ASSERT_TRUE(stack->setStackFlag(true, kTQStackFlag2BehaviorsPending));
    root->resolvePendingBehaviours();
    EXPECT_EQ(t_a->getBehavior()->getObject(), t_b);
    EXPECT_EQ(t_b->getBehavior()->getObject(), t_a);
    EXPECT_EQ(t_a->getBehaviorUse()->getChild(), nullptr);
    EXPECT_EQ(t_b->getBehaviorUse()->getChild(), nullptr);
    EXPECT_NE(stack->getStackFlags() & kTQStackFlag2BehaviorsPending, 0u);
    EXPECT_EQ(Send(t_a, "mouseUp"), kTQMessageStatusNotHandled);
}

// The order of runs within one object, with and without pass.
TEST_F(BehaviorFixture, BeforeOwnBehaviourAndAfterHandlersRunInOrder)
{
    Button *t_c = MakeButton("before mouseUp\n  note \"c before\"\nend mouseUp\n"
                             "on mouseUp\n  note \"c up\"\nend mouseUp\n"
                             "after mouseUp\n  note \"c after\"\nend mouseUp\n");
    // Each stage walks the chain on while the handlers pass.
    Button *t_b = MakeButton("before mouseUp\n  note \"b before\"\n  pass mouseUp\nend mouseUp\n"
                             "on mouseUp\n  note \"b up\"\n  pass mouseUp\nend mouseUp\n"
                             "after mouseUp\n  note \"b after\"\n  pass mouseUp\nend mouseUp\n"
                             "on mouseDown\n  note \"b down\"\nend mouseDown\n");
    Button *t_a = MakeButton("");
    card->setScript(TQSTR("on mouseUp\n  note \"card up\"\nend mouseUp\n"
                          "on mouseDown\n  note \"card down\"\nend mouseDown\n"));
    Use(t_b, t_c);
    Use(t_a, t_b);
    struct Case
    {
        const char *script;
        const char *message;
        const char *log;
        TQMessageStatus status;
    };
    const Case t_cases[] = {
        // The own handler passes: the behaviours' handlers follow, then the after stage.
        {"on mouseUp\n  note \"a up\"\n  pass mouseUp\nend mouseUp\n", "mouseUp",
         "b before|c before|a up|b up|c up|b after|c after|", kTQMessageStatusHandled},
        // It does not pass: only the before and after stages run around it.
        {"on mouseUp\n  note \"a up\"\nend mouseUp\n", "mouseUp", "b before|c before|a up|b after|c after|",
         kTQMessageStatusHandled},
        // A private handler does not take the message; the behaviours do.
        {"private command mouseUp\n  note \"a private\"\nend mouseUp\n", "mouseUp",
         "b before|c before|b up|c up|b after|c after|", kTQMessageStatusHandled},
        // No own handler, and the first behaviour handles it: the owner never sees it.
        {"", "mouseDown", "b down|", kTQMessageStatusHandled},
        // The object's own before handler is no part of its step.
        {"before mouseUp\nend mouseUp\non mouseUp\n  note \"a up\"\nend mouseUp\n", "mouseUp",
         "b before|c before|a up|b after|c after|", kTQMessageStatusHandled},
    };
    for (const Case &t_case : t_cases)
    {
        s_log.clear();
        t_a->setScript(TQSTR(t_case.script));
        EXPECT_EQ(Send(t_a, t_case.message), t_case.status) << t_case.script;
        EXPECT_EQ(s_log, t_case.log) << t_case.script;
    }

    // A before handler that fails: the answer is an error and nothing else runs.
    t_c->setScript(TQSTR("before mouseUp\n  throw \"stop\"\nend mouseUp\n"));
    t_a->setScript(TQSTR("on mouseUp\n  note \"a up\"\nend mouseUp\n"));
    s_log.clear();
    EXPECT_EQ(Send(t_a, "mouseUp"), kTQMessageStatusError);
    EXPECT_EQ(s_log, "b before|");

    // A before handler that does not pass keeps the rest of the chain's
    // before handlers from running, but not the object's own handler.
    t_b->setScript(TQSTR("before mouseUp\n  note \"b before\"\nend mouseUp\n"));
    s_log.clear();
    EXPECT_EQ(Send(t_a, "mouseUp"), kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "b before|a up|");
}

TEST_F(BehaviorFixture, EachUserHasItsOwnCopiesOfTheScriptLocals)
{
    // A private handler of the behaviour's script, called from it, sees the
    // same copies.
    Button *t_b = MakeButton("local sGreeting = \"hi\"\n"
                             "on mouseUp\n  greet\nend mouseUp\n"
                             "private command greet\n  note sGreeting\nend greet\n");
    Button *t_first = MakeButton("");
    Button *t_second = MakeButton("");
    Use(t_first, t_b);
    Use(t_second, t_b);
    EXPECT_EQ(Send(t_first, "mouseUp"), kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "hi|");
    TQVariable *t_own = t_first->getBehaviorUse()->getVariable(0);
    ASSERT_NE(t_own, nullptr);
    ASSERT_TRUE(t_own->setValue(TQSTR("first's own")));

    s_log.clear();
    for (TQObject *t_object : {static_cast<TQObject *>(t_first), static_cast<TQObject *>(t_second),
                               static_cast<TQObject *>(t_b)})
        EXPECT_EQ(Send(t_object, "mouseUp"), kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "first's own|hi|hi|");

    // Remapping keeps a moved variable and fills new slots.
    const int32_t t_mapping[] = {1};
    const TQValueRef t_initial[] = {nullptr, nullptr, TQSTR("new")};
    ASSERT_TRUE(TQBehaviorRegistryRemapVariables(t_b, t_mapping, t_initial, 3));
    ASSERT_EQ(t_first->getBehaviorUse()->getVariableCount(), 3u);
    EXPECT_EQ(Text(t_first->getBehaviorUse()->getVariable(1)->getValue()), "first's own");
    EXPECT_EQ(Text(t_first->getBehaviorUse()->getVariable(2)->getValue()), "new");

    // Parsing the behaviour's script again starts every user afresh.
    t_b->setScript(TQSTR("local sGreeting = \"hello\"\non mouseUp\n  note sGreeting\nend mouseUp\n"));
    s_log.clear();
    EXPECT_EQ(Send(t_first, "mouseUp"), kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "hello|");

    // A deleted behaviour unbinds: its users run without it and lose their copies.
    t_b->removeReferences();
    EXPECT_FALSE(t_b->isBehavior());
    EXPECT_EQ(t_first->getBehavior()->getObject(), nullptr);
    EXPECT_EQ(t_first->getBehaviorUse()->getVariableCount(), 0u);
    s_log.clear();
    EXPECT_EQ(Send(t_first, "mouseUp"), kTQMessageStatusNotHandled);
    EXPECT_EQ(s_log, "");
}

TEST_F(BehaviorFixture, PreserveVariablesMovesTheUsersCopiesWithTheirNames)
{
    Button *t_b = MakeButton("local sKept\nlocal sGone\non mouseUp\n  note sKept\nend mouseUp\n");
    Button *t_user = MakeButton("");
    Use(t_user, t_b);
    EXPECT_EQ(Send(t_user, "mouseUp"), kTQMessageStatusHandled);
    ASSERT_TRUE(t_user->getBehaviorUse()->getVariable(0)->setValue(TQSTR("user's")));
    struct Case
    {
        bool preserve;
        const char *log;
    };
    for (const Case &t_case : {Case{true, "user's|new|"}, Case{false, "|new|"}})
    {
        g_preserve_variables = t_case.preserve;
        // sKept moves to index 1, sGone goes, sNew starts from its value.
        t_b->setScript(TQSTR("local sNew = \"new\"\nlocal sKept\non mouseUp\n  note sKept\n  note sNew\nend mouseUp\n"));
        s_log.clear();
        EXPECT_EQ(Send(t_user, "mouseUp"), kTQMessageStatusHandled);
        EXPECT_EQ(s_log, t_case.log) << t_case.preserve;
        ASSERT_EQ(t_user->getBehaviorUse()->getVariableCount(), 2u);
        // Back to the first script for the next case.
        g_preserve_variables = false;
        t_b->setScript(TQSTR("local sKept\nlocal sGone\non mouseUp\n  note sKept\nend mouseUp\n"));
        EXPECT_EQ(Send(t_user, "mouseUp"), kTQMessageStatusHandled);
        ASSERT_TRUE(t_user->getBehaviorUse()->getVariable(0)->setValue(TQSTR("user's")));
    }
}

TEST_F(BehaviorFixture, SendIfHandledAndHandlesMessageLookThroughTheChain)
{
    Button *t_b = MakeButton("on mouseWithin\n  note \"b within\"\nend mouseWithin\n"
                             "after idle\nend idle\n");
    Button *t_a = MakeButton("");
    Use(t_a, t_b);
    EXPECT_TRUE(t_a->handlesMessage(TQNAME("mouseWithin")));
    EXPECT_TRUE(t_a->handlesMessage(TQNAME("idle")));
    EXPECT_FALSE(t_a->handlesMessage(TQNAME("mouseStillDown")));
    EXPECT_EQ(TQObjectSendMessageIfHandled(t_a, kTQObjectHandlerMouseWithin, TQNAME("mouseWithin")),
              kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "b within|");
    s_log.clear();
    EXPECT_EQ(TQObjectSendMessageIfHandled(t_a, kTQObjectHandlerMouseStillDown, TQNAME("mouseWithin")),
              kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "");
    // The idle flag describes the object's own script only.
    EXPECT_EQ(t_a->getHandlerFlags() & kTQObjectHandlerIdle, 0);
}

TEST_F(BehaviorFixture, MessageMessagesAnnounceEachHandlerRun)
{
    Button *t_b = MakeButton("on mouseUp\n  note \"b up\"\nend mouseUp\n");
    Button *t_a = MakeButton("on messageHandled pKind, pName\n  note pKind, pName\nend messageHandled\n");
    Use(t_a, t_b);
    TQMessageMessages = true;
    EXPECT_EQ(Send(t_a, "mouseUp"), kTQMessageStatusHandled);
    TQMessageMessages = false;
    EXPECT_EQ(s_log, "message,mouseUp|b up|");
}

}  // namespace
