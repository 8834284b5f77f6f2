// The root dispatch object at the end of the message path: what nobody
// handles comes back as not handled (telling the target when asked), a
// second main stack passes straight to it, and used stacks and back
// scripts are offered the message before it gives up.

#include "engine/objects/stack/stack-list.h"
#include "engine/render/font.h"
#include "engine/render/render-platform.h"
#include "platform/linux/font-table.h"
#include "tests/engine/objects/stack_fixture.h"

#include "engine/runtime/script-state.h"

namespace
{

using namespace stacktest;

// The card's script holds only a messageNotHandled handler, so the log shows whether the target
// was told and nothing else. The same send runs twice: with TQMessageMessages off the log stays
// empty, with it on the handler receives the kind "message" and the name "frobnicate".
TEST_F(StackFixture, UnhandledMessageIsNotHandledAndTheTargetHearsOfIt)
{
    TQStack *t_main = MainStack("Main");
    TQObject *t_card = AddCard(t_main, "one",
                               "on messageNotHandled pKind, pName\n  note pKind, pName\nend messageNotHandled\n");
    EXPECT_EQ(Send(t_card, "frobnicate"), kTQMessageStatusNotHandled);
    EXPECT_EQ(log, "");

    TQMessageMessages = true;
    EXPECT_EQ(Send(t_card, "frobnicate"), kTQMessageStatusNotHandled);
    EXPECT_EQ(log, "message,frobnicate|");
    // Telling the target must leave the switch on, or the next send below would go unannounced.
    EXPECT_TRUE(TQMessageMessages);

    // A message the stack's script passes comes back passed; the dispatch
    // itself handled nothing, so the target still hears of it.
    log.clear();
    t_main->setScript(TQSTR("on frobnicate\n  note \"main\"\n  pass frobnicate\nend frobnicate\n"));
    EXPECT_EQ(Send(t_card, "frobnicate"), kTQMessageStatusPassed);
    EXPECT_EQ(log, "main|message,frobnicate|");
}

// Message order and ownership differ here. From the card of Second, "frob" goes to Second and then
// straight to the root, so nothing is logged. From the card of Sub it goes to Sub and on to First,
// whose handler logs "first|".
TEST_F(StackFixture, SecondMainStackSkipsTheFirstAndASubstackReachesItsMain)
{
    TQStack *t_first = MainStack("First");
    TQStack *t_second = MainStack("Second");
    TQStack *t_sub = Substack(t_first, "Sub");
    t_first->setScript(TQSTR("on frob\n  note \"first\"\nend frob\n"));
    TQObject *t_second_card = AddCard(t_second, "two");
    TQObject *t_sub_card = AddCard(t_sub, "sub");
    // The second main stack is owned by the first, so a plain walk along getOwner would reach
    // First's handler. This check makes sure the skip is really being exercised.
    EXPECT_EQ(t_second->getOwner(), t_first);

    struct Case
    {
        TQObject *from;
        TQMessageStatus status;
        const char *log;
    } t_cases[] = {
        {t_second_card, kTQMessageStatusNotHandled, ""},
        {t_sub_card, kTQMessageStatusHandled, "first|"},
        {t_first, kTQMessageStatusHandled, "first|"},
    };
    for (const Case &t_case : t_cases)
    {
        log.clear();
        EXPECT_EQ(Send(t_case.from, "frob"), t_case.status);
        EXPECT_EQ(log, t_case.log);
    }
}

// Nothing on the card's own path knows "frob", so the used stack is asked first and the back
// script second. Library passes the message, which lets Back see it too, and Back handles it
// without a pass, so the final status is handled.
TEST_F(StackFixture, UsedStacksAndBackScriptsAreOfferedWhatNobodyHandled)
{
    TQStack *t_main = MainStack("Main");
    TQObject *t_card = AddCard(t_main, "one");
    TQStack *t_library = MainStack("Library");
    t_library->setScript(TQSTR("on frob\n  note \"library\"\n  pass frob\nend frob\n"));
    // Back is made by hand under the root instead of through MainStack, and the test deletes it
    // itself once no list entry refers to it.
    TQStack *t_back = new TQStack;
    t_back->setName(TQNAME("Back"));
    t_back->setOwner(root);
    t_back->setScript(TQSTR("on frob\n  note \"back\"\nend frob\n"));
    // The entry is built on a handle with its own retained reference, not on the bare stack
    // pointer.
    TQInsertedScript *t_entry = new TQInsertedScript(t_back->getHandle()->retain());
    t_entry->appendToList(g_back_scripts);

    ASSERT_TRUE(TQStacksInUseAdd(t_library));
    EXPECT_EQ(Send(t_card, "frob"), kTQMessageStatusHandled);
    EXPECT_EQ(log, "library|back|");

    // A removed back script is passed over: the used stack's pass stands.
    log.clear();
    t_entry->markRemoved();
    EXPECT_EQ(Send(t_card, "frob"), kTQMessageStatusPassed);
    EXPECT_EQ(log, "library|");

    // Marking leaves the entry linked in the list; this sweep takes it out, and since it was the
    // single entry the list becomes null. It has to run before t_back is deleted, while the
    // entry's handle still refers to a living stack.
    TQEngineRemoveMarkedScripts();
    EXPECT_EQ(g_back_scripts, nullptr);
    delete t_back;
    TQStacksInUseRemove(t_library);
    EXPECT_EQ(TQStacksInUseCount(), 0u);
}

// Both default-stack handles point at the stack about to be destroyed, which also has a substack.
// Afterwards both must lead to First, the main stack that is left, and messages must not stay
// locked.
TEST_F(StackFixture, DestroyingAStackMovesTheDefaultStacksOn)
{
    TQStack *t_first = MainStack("First");
    TQStack *t_second = MainStack("Second");
    Substack(t_second, "Sub");
    TQObjectHandleAssign(g_default_stack, t_second);
    TQObjectHandleAssign(g_chosen_default_stack, t_second);
    root->destroyStack(t_second, true);
    EXPECT_FALSE(root->isTopLevelStack(t_second));
    ASSERT_NE(g_chosen_default_stack, nullptr);
    EXPECT_EQ(g_chosen_default_stack->get(), t_first);
    EXPECT_EQ(g_default_stack->get(), t_first);
    EXPECT_FALSE(g_lockmessages);
    EXPECT_FALSE(root->hasOpenStacks());
    t_first->open();
    EXPECT_TRUE(root->hasOpenStacks());
    // The main loop counts the open-stack list, which a bare open does not join.
    EXPECT_FALSE(TQEngineGetObjectSeam().has_open_stacks());
    g_open_stacks.add(t_first);
    EXPECT_TRUE(TQEngineGetObjectSeam().has_open_stacks());
    // Closing takes the stack off the open-stack list even though the test put it there by hand,
    // so the main loop's test turns false again.
    t_first->close();
    EXPECT_FALSE(TQEngineGetObjectSeam().has_open_stacks());
    // Both globals give up their handles so that neither refers to this test's stack after it
    // ends.
    TQObjectHandleAssign(g_default_stack, nullptr);
    TQObjectHandleAssign(g_chosen_default_stack, nullptr);
}

TEST_F(StackFixture, DefaultPropertiesAnswerWhatNothingCloserSets)
{
    uindex_t t_count = 0;
    TQDispatch::getDefaults(t_count);
    // The count is fixed on purpose: adding or removing a default property has to change this
    // number as well.
    EXPECT_EQ(t_count, 29u);
    struct Case
    {
        uint32_t property;
        const char *value;
    } t_cases[] = {
        {298, "Helvetica"}, {300, "14"}, {297, "0"}, {661, "85"}, {299, "18"},
        {232, "12632256"}, {235, "16777215"}, {231, "0"}, {239, "black"}, {241, "white"}, {255, "0"},
    };
    for (const Case &t_case : t_cases)
    {
        TQValueRef t_value = nullptr;
        // The value comes back with a reference that belongs to the caller, hence the release in
        // each round. The property number is streamed with the checks because the loop would
        // otherwise not tell which row failed.
        ASSERT_TRUE(root->getDefaultProperty(t_case.property, t_value)) << t_case.property;
        EXPECT_EQ(Text(t_value), t_case.value) << t_case.property;
        TQValueRelease(t_value);
    }
    TQValueRef t_none = nullptr;
    // A property without a default makes the call return false, where the rows above return true
    // and a value.
    EXPECT_FALSE(root->getDefaultProperty(217, t_none));
    EXPECT_STREQ(root->getDefaultColorName(242), "black");
    EXPECT_STREQ(root->getDefaultColorName(240), "white");
    // An unknown colour property yields an empty string and not null; EXPECT_STREQ would tell the
    // two apart.
    EXPECT_STREQ(root->getDefaultColorName(1), "");
    EXPECT_TRUE(root->queryFlag(true));
    EXPECT_FALSE(root->queryFlag(false));
}

}  // namespace

namespace
{

using namespace stacktest;

// The limit is reached without any real recursion: the recorded stack base is moved 64 KB away
// from the current frame while the limit is 1000, so the next dispatch already counts as too deep.
TEST_F(StackFixture, DispatchPastTheRecursionLimitFailsAndBlamesTheFirstStack)
{
    TQStack *t_first = MainStack("First");
    char t_marker;
    // The address of a local variable stands in for the current depth of the machine stack.
    uintptr_t t_here = reinterpret_cast<uintptr_t>(&t_marker);
    g_recursion_check = true;
    g_recursionlimit = 1000;
    // Far enough from here in either direction the machine stack may grow.
    g_stack_base = t_here + 64 * 1024;
    // With the base above the current frame the check trips if the stack grows downward. If it
    // does not trip, the base is put the same distance below instead.
    bool t_exceeded = TQEngineRecursionLimitExceeded();
    if (!t_exceeded)
        g_stack_base = t_here - 64 * 1024;
    TQNameRef t_name = Name("frob");
    EXPECT_EQ(root->handle(1, t_name, nullptr, nullptr), kTQMessageStatusError);
    TQValueRelease(t_name);
    // The faked base is dropped as soon as the dispatch has returned, so the code run by the
    // checks below is not measured against it.
    g_stack_base = 0;
    EXPECT_EQ(ErrorText(), "2,0,0");
    ASSERT_NE(TQErrorObject, nullptr);
    // The message was given to the root itself, yet the error is recorded against the first main
    // stack.
    EXPECT_EQ(TQErrorObject->get(), t_first);
}

}  // namespace

namespace
{

using namespace stacktest;

TEST_F(StackFixture, StackFamiliesStopAtTheFirstRefusalAndMappingsIgnoreCase)
{
    // The callback returns true to go on and false to stop. It appends the name before deciding,
    // so B, which refuses, is still in the text: A, then B, and C is not visited.
    auto t_count = [](TQStack *stack, void *context) {
        auto *t_seen = static_cast<std::string *>(context);
        *t_seen += Text(stack->getName());
        return Text(stack->getName()) != "B";
    };
    std::string t_seen;
    // With no stacks there is nobody to refuse, so the walk reports success and the callback does
    // not run.
    EXPECT_TRUE(root->forEachStackFamily(t_count, &t_seen));
    EXPECT_EQ(t_seen, "");
    MainStack("A");
    MainStack("B");
    MainStack("C");
    EXPECT_FALSE(root->forEachStackFamily(t_count, &t_seen));
    EXPECT_EQ(t_seen, "AB");

    ASSERT_TRUE(root->setLibraryMapping(TQNAME("Revdb"), TQSTR("./db.so")));
    ASSERT_NE(root->fetchLibraryMapping(TQNAME("REVDB")), nullptr);
    EXPECT_EQ(Text(root->fetchLibraryMapping(TQNAME("revdb"))), "./db.so");
    EXPECT_EQ(root->fetchLibraryMapping(TQNAME("other")), nullptr);

    // Externals are not loaded by this engine.
    EXPECT_FALSE(root->loadExternal(TQSTR("./ext.so")));

    // Platform fonts come from the platform's table, made on first use and
    // made again after the fonts are discarded.
    static const TQRenderPlatformSeam kPlatform = {TQLinuxFontTableCreate, []() -> TQTheme * { return nullptr; }};
    // The seam is given an address, so the struct is static and stays valid for as long as the
    // pointer is installed.
    TQRenderSetPlatformSeam(&kPlatform);
    uint16_t t_size = 12;
    TQPlatformFont *t_font = root->lookupFont(TQNAME("DejaVu Sans"), t_size, 0x55, false);
    ASSERT_NE(t_font, nullptr);
    // Asking again in another letter case returns the same pointer, so the font was found and not
    // made a second time.
    EXPECT_EQ(root->lookupFont(TQNAME("dejavu sans"), t_size, 0x55, false), t_font);
    EXPECT_EQ(t_font->size, 12);
    root->discardFonts();
    // Discarding ends the life of the font t_font pointed to, so the pointer is replaced by a new
    // lookup before it is read again.
    t_font = root->lookupFont(TQNAME("DejaVu Sans"), t_size, 0x57, false);
    ASSERT_NE(t_font, nullptr);
    EXPECT_GT(t_font->ascent, 0);
    root->discardFonts();
    TQRenderSetPlatformSeam(nullptr);
    // With no platform installed there is nothing to make a font table from, and a lookup answers
    // null.
    EXPECT_EQ(root->lookupFont(TQNAME("DejaVu Sans"), t_size, 0x57, false), nullptr);
}

}  // namespace
