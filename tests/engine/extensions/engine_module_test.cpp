// The engine module's natives over a stack built in code: script objects
// named by reference text, their existence after deletion, properties by
// name, owner and children, the access block, the run-loop actions' use
// counts, delimiters, keys and file paths; and one extension handler that
// reaches them through the native table.

#include "engine/extensions/engine-module.h"

#include "engine/objects/button/button.h"
#include "engine/objects/group/group.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/variable.h"
#include "engine/syntax/object-chunks.h"
#if defined(_WIN32)
#include "platform/windows/entry.h"
#else
#include "platform/linux/entry.h"
#endif
#include "script-vm/script-object.h"
#include "script-vm/script-vm.h"
#include "tests/engine/objects/stack_fixture.h"
#include "tools/module-writer/source.h"

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/system.h"

#include <initializer_list>
#include <string>

namespace
{

using namespace stacktest;

using stacktest::TakeError;

// Calls the engine module's natives directly on a small stack built in code: two cards, the first
// one current and holding a button. The script machine is started once for the suite, while the
// stack is rebuilt for each test and made the default one, because reference texts and relative
// paths start from there. Natives hand back script objects that can outlive the object they name,
// so tests ask whether the object exists rather than look for null. Several natives depend on
// globals, which a test that changes them has to put back. The last test takes the same route from
// extension code instead of C++.
class EngineModule : public StackFixture
{
protected:
    // Runs once for all tests of the fixture. The built-in modules must be registered before the
    // engine module can be looked up by name, and the script machine must be running before the
    // module is made usable. The last assertion confirms that the script object type then exists.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(TQPlatformBuiltinModulesRegistered());
        TQSyntaxInstallObjectText();
        ASSERT_TRUE(TQSInitialize());
        ASSERT_TRUE(TQScriptInitialize()) << TakeError();
        // Making the module usable runs its initialiser.
        TQScriptModuleRef t_module = nullptr;
        ASSERT_TRUE(TQScriptLookupModule(TQNAME("com.kestrix.engine"), t_module)) << TakeError();
        ASSERT_TRUE(TQScriptEnsureModuleIsUsable(t_module)) << TakeError();
        ASSERT_NE(TQEngineScriptObjectTypeInfo(), nullptr);
    }
    static void TearDownTestSuite() { TQScriptFinalize(); }

    // The base fixture comes first because it provides what MainStack and AddCard use. The stack
    // must be assigned before AddButton, which takes ids from it, and a current card is needed for
    // "this card" to mean something.
    void SetUp() override
    {
        StackFixture::SetUp();
        main = MainStack("Main");
        first = AddCard(main, "one");
        second = AddCard(main, "two");
        ok = AddButton(first, "OK");
        (void)main->setCurrentCard(first, false, false);
        ASSERT_EQ(main->getCurrentCard(), first);
        TQObjectHandleAssign(g_default_stack, main);
    }
    // Goes in the reverse order of SetUp: the default stack is cleared and the kept values are
    // released while the stack still exists, and only then does the base fixture take it down.
    void TearDown() override
    {
        TQObjectHandleAssign(g_default_stack, nullptr);
        for (TQValueRef &t_value : m_values)
            TQValueRelease(t_value);
        StackFixture::TearDown();
    }

    // Without an owner the button is entered in both the stack's controls and the card's objects,
    // and the card argument must really be a card because it is cast to one. With an owner it only
    // points to that owner and is in no list, so a test may delete it directly.
    TQButton *AddButton(TQObject *card, const char *name, TQObject *owner = nullptr)
    {
        TQButton *t_button = new TQButton;
        t_button->setName(TQNAME(name));
        t_button->setOwner(owner != nullptr ? owner : card);
        t_button->setId(main->allocateObjectId());
        if (owner == nullptr)
        {
            main->appendControl(t_button);
            static_cast<TQCard *>(card)->addObject(t_button);
        }
        return t_button;
    }

    // Kept until the test ends.
    TQValueRef Keep(TQValueRef value)
    {
        // Null is let through without being stored, so the result of a native that may fail can be
        // passed in directly.
        if (value != nullptr)
            m_values.push_back(value);
        return value;
    }
    // Goes through the text parser. A text that names nothing still gives a value, while a blocked
    // access gives null and leaves an error pending.
    TQValueRef Resolve(const char *text) { return Keep(TQEngineExecResolveScriptObject(TQSTR(text))); }
    // Makes the value straight from the object, so tests of other natives do not depend on
    // reference texts. The part id is carried along and counts in equality.
    TQValueRef Of(TQObject *object, uint32_t part = 0)
    {
        TQValueRef t_value = nullptr;
        EXPECT_TRUE(TQEngineScriptObjectCreate(object, part, t_value));
        return Keep(t_value);
    }
    bool Exists(TQValueRef object)
    {
        bool t_exists = false;
        TQEngineEvalScriptObjectExists(object, &t_exists);
        return t_exists;
    }
    // The property as text, or the error's reason.
    std::string Get(const char *property, TQValueRef object)
    {
        TQValueRef t_value = nullptr;
        TQEngineExecGetPropertyOfScriptObject(TQSTR(property), object, &t_value);
        // Checked before the value is used, and TakeError clears the error so that the test can go
        // on with further reads.
        if (TQErrorIsPending())
            return "error: " + TakeError();
        std::string t_text = Text(t_value);
        // Only the text leaves this helper, so the value is released here and not kept.
        if (t_value != nullptr)
            TQValueRelease(t_value);
        return t_text;
    }

    TQStack *main = nullptr;
    Card *first = nullptr;
    Card *second = nullptr;
    TQButton *ok = nullptr;

private:
    std::vector<TQValueRef> m_values;
};

TEST_F(EngineModule, ReferenceTextsResolveFromTheDefaultStack)
{
    // The forms lean on different things: "this card" on the current card, the button on the
    // default stack's current card, and "card 2" on the stack it names.
    const std::pair<const char *, TQObject *> t_cases[] = {
        {"this card", first},
        {"button \"OK\"", ok},
        {"card 2 of stack \"Main\"", second},
        {"this stack", main},
    };
    for (const auto &[t_text, t_expected] : t_cases)
    {
        TQValueRef t_object = Resolve(t_text);
        ASSERT_NE(t_object, nullptr) << t_text;
        EXPECT_EQ(TQEngineScriptObjectGetObject(t_object), t_expected) << t_text;
    }
    // Words after the reference, or a reference to nothing, name no object.
    for (const char *t_text : {"this card and more", "button \"Cancel\"", "card 7"})
    {
        TQValueRef t_object = Resolve(t_text);
        // The value itself is not null even though it names nothing, so a caller that tests only
        // for null would take it for a live object.
        ASSERT_NE(t_object, nullptr) << t_text;
        EXPECT_FALSE(Exists(t_object)) << t_text;
    }
    // Without a default stack this card is nothing.
    TQObjectHandleAssign(g_default_stack, nullptr);
    // The same text resolved to the first card above; only the default stack has changed. The
    // failure is silent, as the next check shows.
    EXPECT_FALSE(Exists(Resolve("this card")));
    EXPECT_FALSE(TQErrorIsPending());
}

TEST_F(EngineModule, ADeletedObjectNoLongerExistsAndEqualityIsHandleAndPart)
{
    // Given an owner, so it is in neither the stack's nor the card's list, and deleting it below
    // leaves no entry behind.
    TQButton *t_doomed = AddButton(first, "Doomed", first);
    TQValueRef t_object = Of(t_doomed);
    TQValueRef t_same = Of(t_doomed);
    // Any part id other than 0 would do here; the card's id is just a number at hand.
    TQValueRef t_other_part = Of(t_doomed, first->getId());
    EXPECT_TRUE(TQValueIsEqualTo(t_object, t_same));
    EXPECT_FALSE(TQValueIsEqualTo(t_object, t_other_part));
    EXPECT_EQ(Describe(t_object), "<script object button \"Doomed\" of card \"one\" of stack \"Main\">");
    delete t_doomed;
    bool t_gone = false;
    TQEngineEvalScriptObjectDoesNotExist(t_object, &t_gone);
    EXPECT_TRUE(t_gone);
    // The description must not reach into the deleted object, so the name shown before is gone.
    EXPECT_EQ(Describe(t_object), "<deleted script object>");
    // Equality compares the handle and the part, neither of which changes when the object goes, so
    // two values that were equal stay equal.
    EXPECT_TRUE(TQValueIsEqualTo(t_object, t_same));
    // Asking for existence gives a plain answer, but reading a property of a deleted object raises
    // an error.
    EXPECT_EQ(Get("name", t_object), "error: object does not exist");
}

TEST_F(EngineModule, PropertiesByName)
{
    TQValueRef t_button = Of(ok);
    // The plain name includes the kind of object and the quotes, while the short name is the bare
    // text.
    EXPECT_EQ(Get("name", t_button), "button \"OK\"");
    EXPECT_EQ(Get("short name", t_button), "OK");
    TQStringRef t_long_id = nullptr;
    // The expected text comes from the object itself, since ids are handed out while the stack is
    // built and are not fixed in the test.
    ASSERT_TRUE(ok->getNameProperty(kTQPropertyLongId, false, t_long_id));
    EXPECT_EQ(Get("long id", t_button), Text(t_long_id));
    TQValueRelease(t_long_id);

    // A custom property, made in the current set; "long" before a word that
    // is no name or id names a custom property of the whole text.
    TQEngineExecSetPropertyOfScriptObject(TQSTR("green"), TQSTR("colourWord"), t_button);
    ASSERT_FALSE(TQErrorIsPending()) << TakeError();
    // Set as "colourWord" and read as "colourword": the case of a custom property's name does not
    // matter.
    EXPECT_EQ(Get("colourword", t_button), "green");
    TQEngineExecSetPropertyOfScriptObject(TQSTR("x"), TQSTR("long width"), t_button);
    ASSERT_FALSE(TQErrorIsPending()) << TakeError();
    EXPECT_EQ(Get("long width", t_button), "x");
    TQEngineExecSetPropertyOfScriptObject(TQSTR("Renamed"), TQSTR("name"), t_button);
    ASSERT_FALSE(TQErrorIsPending()) << TakeError();
    // Read back in the short form to show that setting the name changed the object's real name and
    // did not create a custom property.
    EXPECT_EQ(Get("short name", t_button), "Renamed");
    // A property the object does not have ends in a script error.
    EXPECT_EQ(Get("hilite of", t_button), "");
    // The two reads differ: "hilite of" gives empty text and no error, while the lone word "short"
    // ends in a script error.
    EXPECT_EQ(Get("short", t_button), "error: script error");
}

TEST_F(EngineModule, OwnersAndChildren)
{
    TQValueRef t_parent = nullptr;
    TQEngineEvalOwnerOfScriptObject(Of(first), &t_parent);
    Keep(t_parent);
    EXPECT_EQ(TQEngineScriptObjectGetObject(t_parent), main);
    // The owner keeps the part id; a main stack has none.
    uint32_t t_part = 0;
    // The part id 7 need not belong to anything here. It is passed on to the owner's value
    // unchanged.
    TQEngineEvalOwnerOfScriptObject(Of(ok, 7), &t_parent);
    Keep(t_parent);
    EXPECT_EQ(TQEngineScriptObjectGetObject(t_parent, &t_part), first);
    EXPECT_EQ(t_part, 7u);
    TQEngineEvalOwnerOfScriptObject(Of(main), &t_parent);
    Keep(t_parent);
    // For an object without an owner the native still answers with a value, one that names no
    // object, rather than null.
    EXPECT_FALSE(Exists(t_parent));

    // A card with two buttons and a group: three children, not the
    // group's own button.
    AddButton(first, "Second");
    // Built with the same steps as AddButton: the group must be in the stack's controls and also
    // in the card's objects to count as a child of the card.
    TQGroup *t_group = new TQGroup;
    t_group->setName(TQNAME("Box"));
    t_group->setOwner(first);
    t_group->setId(main->allocateObjectId());
    main->appendControl(t_group);
    first->addObject(t_group);
    TQButton *t_inner = new TQButton;
    t_inner->setName(TQNAME("Inner"));
    // Added to the group alone, so it would turn up in the names below only if the native went
    // down into groups.
    t_group->appendChild(t_inner);
    TQProperListRef t_children = nullptr;
    TQEngineEvalChildrenOfScriptObject(Of(first), &t_children);
    ASSERT_NE(t_children, nullptr) << TakeError();
    Keep(t_children);
    std::string t_names;
    // The names are joined in list order, so this checks the order of the children as well as
    // which ones are there.
    for (uindex_t i = 0; i < TQProperListGetLength(t_children); i++)
        t_names += Text(TQEngineScriptObjectGetObject(TQProperListFetchElementAtIndex(t_children, i))->getName()) + ",";
    EXPECT_EQ(t_names, "OK,Second,Box,");
    // A stack: its cards first.
    TQEngineEvalChildrenOfScriptObject(Of(main), &t_children);
    ASSERT_NE(t_children, nullptr) << TakeError();
    Keep(t_children);
    // A lower bound and not an exact count, because only the leading cards are tested; other
    // children may follow them.
    ASSERT_GE(TQProperListGetLength(t_children), 2u);
    EXPECT_EQ(TQEngineScriptObjectGetObject(TQProperListFetchElementAtIndex(t_children, 0)), first);
    EXPECT_EQ(TQEngineScriptObjectGetObject(TQProperListFetchElementAtIndex(t_children, 1)), second);
}

TEST_F(EngineModule, TheAccessBlockRefusesScriptAccessOnly)
{
    TQValueRef t_button = Of(ok);
    // The block is global and not tied to this fixture, so it has to be lifted again before the
    // test ends.
    TQEngineBlockScriptAccess();
    // A refused native returns null and leaves an error pending, unlike a text that names nothing,
    // which gives a value without an error.
    EXPECT_EQ(Resolve("this card"), nullptr);
    EXPECT_EQ(TakeError(), "script access not allowed");
    EXPECT_EQ(Get("name", t_button), "error: script access not allowed");
    EXPECT_EQ(TQEngineExecResolveFilePath(TQSTR("a.txt")), nullptr);
    EXPECT_EQ(TakeError(), "script access not allowed");
    // Existence and owners need no access.
    EXPECT_TRUE(Exists(t_button));
    TQValueRef t_parent = nullptr;
    TQEngineEvalOwnerOfScriptObject(t_button, &t_parent);
    Keep(t_parent);
    EXPECT_EQ(TQEngineScriptObjectGetObject(t_parent), first);
    TQEngineUnblockScriptAccess();
    // The same value works again once the block is lifted, so being refused did not damage it.
    EXPECT_EQ(Get("short name", t_button), "OK");
}

TEST_F(EngineModule, FilePathsResolveAgainstTheStackFolder)
{
    main->setFileName(TQSTR("/tmp/engine-module-stacks/main.kwxs"));
    // The folder comes from the file name of the stack that holds the object: the last part,
    // main.kwxs, is dropped and the relative path is added.
    TQStringRef t_path = TQEngineExecResolveFilePathRelativeToObject(TQSTR("pics/a.png"), Of(ok));
    EXPECT_EQ(Text(t_path), "/tmp/engine-module-stacks/pics/a.png");
    TQValueRelease(t_path);
    // Absolute paths of either system stay as they are.
    for (const char *t_absolute : {"/etc/hosts", "C:/data/b.txt"})
    {
        // Both forms have to pass on every system, so a drive letter counts as absolute on Linux
        // too.
        t_path = TQEngineExecResolveFilePath(TQSTR(t_absolute));
        EXPECT_EQ(Text(t_path), t_absolute);
        TQValueRelease(t_path);
    }
    // With no object given, the folder of the default stack is used.
    t_path = TQEngineExecResolveFilePath(TQSTR("b.txt"));
    EXPECT_EQ(Text(t_path), "/tmp/engine-module-stacks/b.txt");
    TQValueRelease(t_path);
    TQObjectHandleAssign(g_default_stack, nullptr);
    // A relative path has nothing to start from without a default stack, so the call gives null
    // and an error. An unresolved object reference, by contrast, raises none.
    EXPECT_EQ(TQEngineExecResolveFilePath(TQSTR("b.txt")), nullptr);
    EXPECT_EQ(TakeError(), "no default stack");
}

TEST_F(EngineModule, QueriesOutsideAnyScript)
{
    TQStringRef t_delimiter = nullptr;
    TQEngineEvalTheItemDelimiter(&t_delimiter);
    // No handler is running that could have set its own delimiters, so the defaults answer: a
    // comma for items and a tab for columns.
    EXPECT_EQ(Text(t_delimiter), ",");
    TQValueRelease(t_delimiter);
    TQEngineEvalTheColumnDelimiter(&t_delimiter);
    EXPECT_EQ(Text(t_delimiter), "\t");
    TQValueRelease(t_delimiter);
    // Bits of the modifier state recorded with the event.
    g_modifier_state = 0x02;
    struct Case
    {
        uint8_t key;
        bool down;
    };
    // With this state, keys 1 and 2 both count as down, and 0, 3 and 5 do not.
    for (Case t_case : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}, Case{5, false}})
    {
        // Starts as the opposite of the expected answer, so a native that wrote nothing would fail
        // the check.
        bool t_down = !t_case.down;
        TQEngineEvalKeyIsDown(t_case.key, true, &t_down);
        EXPECT_EQ(t_down, t_case.down) << int(t_case.key);
    }
    // The state is a global that other tests would otherwise see.
    g_modifier_state = 0;
    // No module runs: no resources folder, and no error.
    TQStringRef t_folder = nullptr;
    // Called from C++ there is no current module to ask about, so the output keeps its null.
    TQEngineEvalMyResourcesFolder(&t_folder);
    EXPECT_EQ(t_folder, nullptr);
    EXPECT_FALSE(TQErrorIsPending());
}

// A list of the values, kept until the test ends.
TQProperListRef ListOf(std::initializer_list<TQValueRef> values)
{
    // The list comes back with a reference that the caller owns, so it has to be passed to Keep.
    TQProperListRef t_list = nullptr;
    EXPECT_TRUE(TQProperListCreateMutable(t_list));
    for (TQValueRef t_value : values)
        EXPECT_TRUE(TQProperListPushElementOntoBack(t_list, t_value));
    return t_list;
}

TEST_F(EngineModule, SendAndExecuteAnswerTheResult)
{
    // The natives take their answer from the global result variable, so the test puts in one of
    // its own and restores the saved one at the end.
    TQVariable *t_saved = TQresult;
    ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
    first->setScript(TQSTR("function twice pNumber\n"
                           "  return pNumber * 2\n"
                           "end twice\n"
                           "on relay\n"
                           "  note \"relayed\"\n"
                           "  pass relay\n"
                           "end relay\n"));
    TQNumberRef t_21 = nullptr;
    ASSERT_TRUE(TQNumberCreateWithInteger(21, t_21));
    TQProperListRef t_arguments = ListOf({t_21});
    // The list holds its own reference to the number, so this one can go.
    TQValueRelease(t_21);
    Keep(t_arguments);

    // The first argument is true because twice is a function; the messages below are sent with
    // false. The argument 21 comes back as 21 * 2 = 42.
    TQValueRef t_twice = Keep(TQEngineExecSendToScriptObjectWithArguments(true, TQSTR("twice"), Of(first), t_arguments));
    EXPECT_EQ(Text(t_twice), "42") << TakeError();
    bool t_handled = false;
    TQEngineEvalMessageWasHandled(&t_handled);
    EXPECT_TRUE(t_handled);
    // A passed message and one nobody handles leave the flag false and give
    // nothing.
    for (const char *t_message : {"relay", "nobodyHandlesThis"})
    {
        EXPECT_EQ(TQEngineExecSend(false, TQSTR(t_message)), nullptr) << t_message;
        EXPECT_FALSE(TQErrorIsPending()) << TakeError();
        TQEngineEvalMessageWasNotHandled(&t_handled);
        // This native answers the opposite question, so true here means that the message was not
        // handled.
        EXPECT_TRUE(t_handled) << t_message;
    }
    // The handler for relay did run, and ran once, although passing the message made it count as
    // not handled.
    EXPECT_EQ(log, "relayed|");

    // The argument reaches the script text through param, so the answer is 21 + 1 = 22. It runs in
    // the button, not in the card that holds the script above.
    TQValueRef t_sum = Keep(TQEngineExecExecuteScriptInScriptObjectWithArguments(
        TQSTR("return param(1) + 1"), Of(ok), t_arguments));
    EXPECT_EQ(Text(t_sum), "22") << TakeError();
    // The second text sets no result: nothing, not the first one's.
    EXPECT_EQ(TQEngineExecExecuteScript(TQSTR("get 1")), nullptr);
    EXPECT_FALSE(TQErrorIsPending()) << TakeError();
    EXPECT_EQ(TQEngineExecExecuteScript(TQSTR("put (")), nullptr);
    // The text does not parse. That is reported as the general script error, without details of
    // the parse.
    EXPECT_EQ(TakeError(), "script error");
    // Without a default stack there is no target.
    TQObjectHandleAssign(g_default_stack, nullptr);
    EXPECT_EQ(TQEngineExecSend(false, TQSTR("relay")), nullptr);
    EXPECT_EQ(TakeError(), "no default stack");
    // The test's own variable is destroyed while the global still points to it, and then the saved
    // pointer goes back.
    TQresult->destroy();
    TQresult = t_saved;
}

// A value of the description at the key path, as text.
std::string At(TQArrayRef description, std::initializer_list<const char *> path)
{
    // Walks down one key at a time, with t_value replaced by each fetch. The type is checked
    // before the cast, so a path that leads through something other than an array gives
    // "<missing>" instead of a bad cast.
    TQValueRef t_value = description;
    for (const char *t_key : path)
    {
        if (t_value == nullptr || TQValueGetTypeCode(t_value) != kTQValueTypeCodeArray ||
            !TQArrayFetchValue(static_cast<TQArrayRef>(t_value), false, TQNAME(t_key), t_value))
            return "<missing>";
    }
    if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeProperList)
    {
        // A separator follows every element, the last one too, so two parameters read
        // "pWhere;pHow;". A test can then search for "tSeen;" without matching a longer name that
        // merely begins the same way.
        std::string t_text;
        for (uindex_t i = 0; i < TQProperListGetLength(static_cast<TQProperListRef>(t_value)); i++)
            t_text += Text(TQProperListFetchElementAtIndex(static_cast<TQProperListRef>(t_value), i)) + ";";
        return t_text;
    }
    return Text(t_value);
}

TEST_F(EngineModule, ScriptDescriptions)
{
    first->setScript(TQSTR("local sCount\n"
                           "on mouseUp pWhere, pHow\n"
                           "  local tSeen\n"
                           "  beep\n"
                           "end mouseUp\n"
                           "private function helper\n"
                           "  return 1\n"
                           "end helper\n"));
    // The plain form, asked for with false, leaves out private handlers and locals, so those paths
    // must be missing and not merely empty.
    TQArrayRef t_plain = TQEngineExecDescribeScriptOfScriptObject(Of(first), false);
    ASSERT_NE(t_plain, nullptr) << TakeError();
    Keep(t_plain);
    EXPECT_EQ(At(t_plain, {"valid"}), "true");
    EXPECT_EQ(At(t_plain, {"handlers", "mouseUp", "type"}), "command");
    EXPECT_EQ(At(t_plain, {"handlers", "mouseUp", "parameters"}), "pWhere;pHow;");
    EXPECT_EQ(At(t_plain, {"handlers", "mouseUp", "start_line"}), "2");
    EXPECT_EQ(At(t_plain, {"handlers", "mouseUp", "end_line"}), "5");
    EXPECT_EQ(At(t_plain, {"handlers", "helper"}), "<missing>");
    EXPECT_EQ(At(t_plain, {"locals"}), "<missing>");

    TQArrayRef t_detail = TQEngineExecDescribeScriptOfScriptObject(Of(first), true);
    ASSERT_NE(t_detail, nullptr) << TakeError();
    Keep(t_detail);
    EXPECT_EQ(At(t_detail, {"handlers", "helper", "type"}), "function");
    EXPECT_EQ(At(t_detail, {"handlers", "helper", "is_private"}), "true");
    // Only looks for the name within the list, so the order and any further entries do not matter.
    EXPECT_EQ(At(t_detail, {"handlers", "mouseUp", "locals"}).find("tSeen;") != std::string::npos, true);
    EXPECT_EQ(At(t_detail, {"locals"}).find("sCount;") != std::string::npos, true);

    // A script that does not parse.
    second->setScript(TQSTR("on mouseUp\n  put (\nend mouseUp\n"));
    // A script that does not parse still yields a description and raises no error. Callers have to
    // look at "valid" before they expect handlers.
    TQArrayRef t_invalid = TQEngineExecDescribeScriptOfScriptObject(Of(second), true);
    ASSERT_NE(t_invalid, nullptr) << TakeError();
    Keep(t_invalid);
    EXPECT_EQ(At(t_invalid, {"valid"}), "false");
    EXPECT_EQ(At(t_invalid, {"handlers"}), "<missing>");
}

// Serves as the run-loop callback. The context pointer must point to an int that lives as long as
// the action is registered.
void CountCall(void *context)
{
    *static_cast<int *>(context) += 1;
}

TEST_F(EngineModule, RunloopActionsAreCountedPerCallbackAndContext)
{
    // A driver of the test's own takes the place of the global one, so only the actions added here
    // are run and counted.
    TQUIDriver t_driver;
    TQUIDriver *t_saved = g_ui_driver;
    g_ui_driver = &t_driver;
    int t_calls = 0;
    void *t_first = nullptr, *t_again = nullptr;
    ASSERT_TRUE(TQEngineAddRunloopAction(reinterpret_cast<void *>(CountCall), &t_calls, &t_first));
    // The same callback with the same context gives back the first action and raises its use count
    // to 2, rather than registering a second one.
    ASSERT_TRUE(TQEngineAddRunloopAction(reinterpret_cast<void *>(CountCall), &t_calls, &t_again));
    EXPECT_EQ(t_first, t_again);
    // This lowers the count from 2 to 1, so the action is still there. The run below calls it
    // once, not twice.
    TQEngineRemoveRunloopAction(t_first);
    t_driver.runRunloopActions();
    EXPECT_EQ(t_calls, 1);
    // The last use ends here, which takes the action away from the driver.
    TQEngineRemoveRunloopAction(t_first);
    EXPECT_FALSE(t_driver.hasRunloopActions());
    // Removing null must be accepted, so a caller need not check for it first.
    TQEngineRemoveRunloopAction(nullptr);
    g_ui_driver = t_saved;
}

// Extension code reaching the natives by their table indices.
const char kSource[] = R"(module test.engine.module
use com.kestrix.engine
use com.kestrix.foreign
use __builtin__
import type ScriptObject from com.kestrix.engine
import handler TQEngineExecResolveScriptObject from com.kestrix.engine
import handler TQEngineExecGetPropertyOfScriptObject from com.kestrix.engine
handler NameOf(in pReference as String) returns any
  local tObject as ScriptObject
  local tName as any
  invoke TQEngineExecResolveScriptObject, tObject, pReference
  assignconstant %4, "name"
  invoke TQEngineExecGetPropertyOfScriptObject, %3, %4, tObject, tName
  return tName
end handler
)";

TEST_F(EngineModule, ExtensionCodeReachesTheNatives)
{
    kxwriter::ModuleSource t_source;
    std::string t_message;
    // The source text is turned into module bytes and loaded from them, so the handler calls the
    // natives through the module's imports and not as C++ functions.
    ASSERT_TRUE(kxwriter::ReadModuleSourceText(kSource, t_source, t_message)) << t_message;
    kxwriter::Bytes t_bytes = t_source.builder->Write();
    TQScriptModuleRef t_module = nullptr;
    ASSERT_TRUE(TQScriptCreateModuleFromBytes(t_bytes.data(), uindex_t(t_bytes.size()), t_module));
    ASSERT_TRUE(TQScriptEnsureModuleIsUsable(t_module)) << TakeError();
    TQScriptInstanceRef t_instance = nullptr;
    ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_module, t_instance));
    // The argument has a reference of its own, which the test releases after the call.
    TQValueRef t_argument = TQValueRetain(TQSTR("button 1 of card \"one\""));
    TQValueRef t_result = nullptr;
    EXPECT_TRUE(TQScriptCallHandlerOfInstance(t_instance, TQNAME("NameOf"), &t_argument, 1, t_result)) << TakeError();
    // The handler resolves the text and reads the name, the same two steps as Resolve followed by
    // Get, so the answer has the same form.
    EXPECT_EQ(Text(t_result), "button \"OK\"");
    if (t_result != nullptr)
        TQValueRelease(t_result);
    TQValueRelease(t_argument);
    // A reference to nothing fails in the property read.
    t_argument = TQValueRetain(TQSTR("button 9"));
    t_result = nullptr;
    // The error raised in a native makes the whole handler call fail, and its reason arrives
    // unchanged.
    EXPECT_FALSE(TQScriptCallHandlerOfInstance(t_instance, TQNAME("NameOf"), &t_argument, 1, t_result));
    EXPECT_EQ(TakeError(), "object does not exist");
    TQValueRelease(t_argument);
    // The instance goes before the module it was made from.
    TQScriptReleaseInstance(t_instance);
    TQScriptReleaseModule(t_module);
}

}  // namespace
