// Enabling, disabling and marking menu items in a button's text, and the
// closed-button refusal of the select operations.

#include "engine/exec/selection.h"
#include "engine/objects/button/button.h"
#include "tests/engine/objects/stack_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace stacktest;

// Covers two kinds of button: Apply uses one that stands alone, and ClosedButtonsRefuseSelection
// puts one on a card of a stack.
class SelectionTest : public StackFixture
{
protected:
    // A button outside any stack (id 0) counts as open.
    std::string Apply(void (*operation)(TQExecContext &, const TQObjectTextRange &), const char *text,
                      uindex_t start)
    {
        // A fresh button for each call keeps one case's text out of the next. It is a local, so
        // the range that points to it must not outlive this call.
        TQButton t_button;
        TQStringRef t_text = nullptr;
        EXPECT_TRUE(TQStringCreateWithCString(text, t_text));
        t_button.setMenuText(t_text);
        TQValueRelease(t_text);
        TQObjectTextRange t_range;
        t_range.object = &t_button;
        // The start is a character offset into the text, not a line number: with one letter on the
        // first line, offset 2 is the start of the second line.
        t_range.start = start;
        t_range.end = start;
        TQExecContext t_ctxt;
        operation(t_ctxt, t_range);
        EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);
        return Text(t_button.getMenuText());
    }
};

TEST_F(SelectionTest, MenuItemsChangeTheirLine)
{
    struct Case
    {
        void (*operation)(TQExecContext &, const TQObjectTextRange &);
        const char *text;
        uindex_t start;
        const char *expected;
    };
    // Hiliting turns the mark letter n into c and u into r; unhiliting turns them back. A leading
    // "(" is passed over and kept, so "(!nOff" becomes "(!cOff".
    const Case t_cases[] = {
        {TQInterfaceExecDisableMenuItem, "a\nb", 2, "a\n(b"},
        // Disabling twice leaves one "(".
        {TQInterfaceExecDisableMenuItem, "a\n(b", 2, "a\n(b"},
        {TQInterfaceExecEnableMenuItem, "a\n(b", 2, "a\nb"},
        {TQInterfaceExecEnableMenuItem, "a\nb", 2, "a\nb"},
        {TQInterfaceExecHiliteMenuItem, "!nOne\n!uTwo", 0, "!cOne\n!uTwo"},
        {TQInterfaceExecHiliteMenuItem, "!nOne\n!uTwo", 6, "!nOne\n!rTwo"},
        {TQInterfaceExecHiliteMenuItem, "(!nOff", 0, "(!cOff"},
        {TQInterfaceExecUnhiliteMenuItem, "!cOne\n(!rTwo", 6, "!cOne\n(!uTwo"},
        {TQInterfaceExecUnhiliteMenuItem, "!cOne", 0, "!nOne"},
        // No mark letter: nothing changes.
        {TQInterfaceExecHiliteMenuItem, "Plain", 0, "Plain"},
        {TQInterfaceExecHiliteMenuItem, "!cOn", 0, "!cOn"},
        // The mark would lie past the text: an empty last line, a lone "(".
        {TQInterfaceExecHiliteMenuItem, "a\n", 2, "a\n"},
        {TQInterfaceExecHiliteMenuItem, "a\n(", 2, "a\n("},
        {TQInterfaceExecUnhiliteMenuItem, "a\n!", 2, "a\n!"},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(Apply(t_case.operation, t_case.text, t_case.start), t_case.expected)
            << t_case.text << " at " << t_case.start;
}

TEST_F(SelectionTest, ClosedButtonsRefuseSelection)
{
    TQStack *t_stack = MainStack("Main");
    Card *t_card = AddCard(t_stack, "one");
    TQButton *t_button = new TQButton;
    // With an owner and an id from the stack, this button is not the id 0 case that Apply relies
    // on.
    t_button->setOwner(t_card);
    t_button->setId(t_stack->allocateObjectId());
    t_stack->appendControl(t_button);
    t_card->addObject(t_button);
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString("a\nb", t_text));
    t_button->setMenuText(t_text);
    TQValueRelease(t_text);

    TQExecContext t_ctxt;
    TQObjectTextRange t_range;
    t_range.object = t_button;
    t_range.start = 2;
    TQInterfaceExecSelectTextOfButton(t_ctxt, 0, t_range);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
    // The comma is part of the check: without it a code such as 930 would match too.
    EXPECT_EQ(ErrorText().substr(0, 3), "93,");
    // Offset 2 lies in the second line, so a history still at 1 shows that the refusal left the
    // choice alone.
    EXPECT_EQ(t_button->getMenuHistory(), 1);
}

}  // namespace
