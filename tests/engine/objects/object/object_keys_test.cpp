// The base object's drag-start, help and edit-script messages: who hears
// them, with what, and what they leave behind.

#include "tests/engine/objects/stack_fixture.h"

#include "engine/objects/field/field-keys.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/event-queue.h"

namespace
{

using namespace stacktest;

TEST_F(StackFixture, DragHelpAndEditScriptMessagesReachTheirHandlers)
{
    TQStack *t_main = MainStack("Main");
    Card *t_card = AddCard(t_main, "one",
                           "on dragStart\n  note \"drag\"\nend dragStart\n"
                           "on help\n  note \"help\"\nend help\n"
                           "on editScript pId, pExtra\n  note \"edit\", pId, pExtra\nend editScript\n");
    Button *t_button = new Button;
    t_button->setOwner(t_card);
    t_button->setId(t_main->allocateObjectId());
    TQStringRef t_long_id = nullptr;
    ASSERT_TRUE(t_button->getNameProperty(kTQPropertyLongId, false, t_long_id));
    const std::string t_id = Text(t_long_id);
    EXPECT_NE(t_id.find("button"), std::string::npos) << t_id;
    TQValueRelease(t_long_id);

    // The drag source is the object that started the drag (the base
    // operation: a card's own waits for a press).
    t_card->TQObject::dragStart();
    EXPECT_EQ(log, "drag|");
    ASSERT_NE(g_drag_source, nullptr);
    EXPECT_EQ(g_drag_source->get(), t_card);

    // Help puts back the tool chosen before the help tool.
    log.clear();
    g_previous_tool = kTQToolBrowse;
    g_tool = kTQToolBrowse + 1;
    t_card->handleHelpKey();
    EXPECT_EQ(log, "help|");
    EXPECT_EQ(g_tool, kTQToolBrowse);

    // The script editor hears of the object, from the card, with the extra
    // value only when there is one.
    log.clear();
    t_button->sendEditScript(nullptr);
    t_button->sendEditScript(TQSTR("12"));
    EXPECT_EQ(log, "edit," + t_id + ",|edit," + t_id + ",12|");
    delete t_button;
}

// Control-C not taken as a command key is copying, unless emacs bindings
// keep control's letters for editing.
TEST_F(StackFixture, ControlLettersAreEditShortcutsWithoutEmacsBindings)
{
    TQStack *t_main = MainStack("Main");
    Card *t_card = AddCard(t_main, "one",
                           "on commandKeyDown c\n  note \"cmd\", c\n  pass commandKeyDown\nend commandKeyDown\n"
                           "on copyKey\n  note \"copy\"\nend copyKey\n");
    const TQFieldInputSettings t_saved = TQFieldGetInputSettings();
    for (bool t_emacs : {false, true})
    {
        TQFieldSetInputSettings(TQFieldInputSettings{t_saved.text_arrows, &t_emacs, t_saved.blink_rate});
        log.clear();
        g_modifier_state = 2;
        EXPECT_EQ(t_card->keyDown(TQSTR("c"), 'c'), !t_emacs) << t_emacs;
        EXPECT_EQ(log, t_emacs ? "cmd,c|" : "cmd,c|copy|") << t_emacs;
    }
    g_modifier_state = 0;
    TQFieldSetInputSettings(t_saved);
}

}  // namespace
