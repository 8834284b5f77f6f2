// The periodic messages of controls: entering, pressing and idle handlers
// start one "idle" timer per control, and each round turns it into
// "mouseWithin", "mouseStillDown" and "idle" while they apply.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/button/button.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/ui-driver.h"

namespace
{

class ControlTimerTest : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        g_ui_driver = &driver;
        card = NewCard(stack, "card");
        button = Place(new TQButton, card, "b");
        button->setStyle(kTQButtonStyleStandard);
        button->setRect(TQRectangleMake(100, 100, 80, 24));
        button->setFlag(true, kTQObjectFlagVisible);
        answer = CardTakes(kTQMessageStatusHandled);
    }
    // The card's step answers with the status; nobody else's.
    static std::function<TQMessageStatus(const std::string &, const std::string &)> CardTakes(TQMessageStatus status)
    {
        return [status](const std::string &tag, const std::string &) {
            return tag == "card" ? status : kTQMessageStatusNotHandled;
        };
    }
    void TearDown() override
    {
        g_button_mask = 0;
        g_tool = kTQToolBrowse;
        CancelAll();
        g_ui_driver = nullptr;
        CardFixture::TearDown();
    }
    // Handlers pass their messages on, so that the card's step logs them.
    // The card takes them. Parsing an open control's "idle" handler arms
    // its timer: the test starts from none.
    void Script(const char *text)
    {
        button->setScript(TQSTR(text));
        (void)button->handlesMessage(kTQIdleName);
        CancelAll();
    }
    void CancelAll()
    {
        while (driver.getPendingMessageCount() > 0)
            driver.cancelMessageId(driver.getPendingMessage(0).id);
    }
    // Whether an "idle" timer waits for the object (the button).
    bool Armed(const TQObject *object = nullptr) const
    {
        if (object == nullptr)
            object = button;
        for (uindex_t i = 0; i < driver.getPendingMessageCount(); i++)
        {
            const TQPendingMessage &t_record = driver.getPendingMessage(i);
            if (t_record.target != nullptr && t_record.target->get() == object &&
                TQNameIsEqualToCaseless(t_record.message, kTQIdleName))
                return true;
        }
        return false;
    }
    // One round as the driver would deliver it: the waiting timer is taken
    // and handed to the object (the button). The log holds what the round
    // sent.
    void Round(TQObject *object = nullptr)
    {
        if (object == nullptr)
            object = button;
        for (uindex_t i = 0; i < driver.getPendingMessageCount(); i++)
            if (driver.getPendingMessage(i).target->get() == object)
            {
                driver.cancelMessageId(driver.getPendingMessage(i).id);
                break;
            }
        log.clear();
        object->timer(kTQIdleName, nullptr);
    }

    TQUIDriver driver;
    TQCard *card = nullptr;
    TQButton *button = nullptr;
};

TEST_F(ControlTimerTest, MouseWithinComesRoundWhileThePointerRests)
{
    Script("on mouseWithin\n  pass mouseWithin\nend mouseWithin");
    OpenInWindow();
    EXPECT_FALSE(Armed());
    (void)card->mouseMove(120, 110);
    ASSERT_TRUE(Armed());
    Round();
    EXPECT_EQ(log, "card:mouseWithin|");
    EXPECT_TRUE(Armed());
    Round();
    EXPECT_EQ(log, "card:mouseWithin|");

    // Left: the next round finds the pointer outside and ends the chain.
    (void)card->mouseMove(10, 10);
    Round();
    EXPECT_EQ(log, "");
    EXPECT_FALSE(Armed());
}

TEST_F(ControlTimerTest, MouseStillDownWhileTheButtonIsHeld)
{
    Script("on mouseStillDown\n  pass mouseStillDown\nend mouseStillDown");
    OpenInWindow();
    (void)card->mouseMove(120, 110);
    // Entering alone starts nothing: nobody handles "mouseWithin".
    EXPECT_FALSE(Armed());
    g_button_mask = 1;
    (void)card->mouseDown(1);
    ASSERT_TRUE(Armed());
    Round();
    EXPECT_EQ(log, "card:mouseStillDown|");
    EXPECT_TRUE(Armed());
    // Held outside, it still comes.
    (void)card->mouseMove(10, 10);
    Round();
    EXPECT_EQ(log, "card:mouseStillDown|");
    g_button_mask = 0;
    (void)card->mouseUp(1, false);
    Round();
    EXPECT_EQ(log, "");
    EXPECT_FALSE(Armed());
}

TEST_F(ControlTimerTest, EachRoundPerHandlerAndTool)
{
    struct Case
    {
        const char *name;
        const char *script;
        bool inside;
        bool pressed;
        uint32_t tool;
        TQMessageStatus status;  // what every handler answers
        const char *heard;
        bool again;
    } const kCases[] = {
        {"idle alone", "on idle\n  pass idle\nend idle", false, false, kTQToolBrowse, kTQMessageStatusHandled, "card:idle|", true},
        {"within and idle", "on mouseWithin\n  pass mouseWithin\nend mouseWithin\non idle\n  pass idle\nend idle", true, false, kTQToolBrowse,
         kTQMessageStatusHandled, "card:mouseWithin|card:idle|", true},
        {"held with idle", "on mouseStillDown\n  pass mouseStillDown\nend mouseStillDown\non idle\n  pass idle\nend idle", false, true, kTQToolBrowse,
         kTQMessageStatusHandled, "card:mouseStillDown|card:idle|", true},
        // A failing handler is reported and renews nothing.
        {"within fails", "on mouseWithin\n  pass mouseWithin\nend mouseWithin", true, false, kTQToolBrowse, kTQMessageStatusError,
         "card:mouseWithin|", false},
        {"idle fails", "on idle\n  pass idle\nend idle", false, false, kTQToolBrowse, kTQMessageStatusError, "card:idle|", false},
        // Only the browse tool runs the chain.
        {"pointer tool", "on mouseWithin\n  pass mouseWithin\nend mouseWithin\non idle\n  pass idle\nend idle", true, false, 16,
         kTQMessageStatusHandled, "", false},
        {"nothing applies", "on mouseWithin\n  pass mouseWithin\nend mouseWithin", false, false, kTQToolBrowse,
         kTQMessageStatusHandled, "", false},
    };
    OpenInWindow();
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        Script(t_case.script);
        g_tool = t_case.tool;
        button->setLastMouse(t_case.inside ? 120 : 10, t_case.inside ? 110 : 10);
        button->setState(t_case.pressed, kTQControlStatePressed);
        answer = CardTakes(t_case.status);
        Round();
        EXPECT_EQ(log, t_case.heard);
        EXPECT_EQ(Armed(), t_case.again);
        answer = CardTakes(kTQMessageStatusHandled);
        button->setState(false, kTQControlStatePressed);
        g_tool = kTQToolBrowse;
        CancelAll();
    }
}

TEST_F(ControlTimerTest, AHandlerThatClosesItsControlEndsTheRound)
{
    Script("on mouseWithin\n  pass mouseWithin\nend mouseWithin\non idle\n  pass idle\nend idle");
    OpenInWindow();
    button->setLastMouse(120, 110);
    answer = [this](const std::string &tag, const std::string &message) {
        if (message == "mouseWithin")
            button->close();
        return tag == "card" ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
    };
    Round();
    EXPECT_EQ(log, "card:mouseWithin|");
    EXPECT_FALSE(Armed());
    answer = nullptr;
    button->open();
}

}  // namespace

namespace
{

// The card's own timer: a press on the card itself, outside every control,
// starts it for a "mouseStillDown" handler of the card.
class CardTimerTest : public ControlTimerTest
{
protected:
    // The card's handlers pass their messages on to the stack's step.
    static std::function<TQMessageStatus(const std::string &, const std::string &)> StackTakes(TQMessageStatus status)
    {
        return [status](const std::string &tag, const std::string &) {
            return tag == "stack" || tag == "card" ? status : kTQMessageStatusNotHandled;
        };
    }
    void CardScript(const char *text)
    {
        card->setScript(TQSTR(text));
        (void)card->handlesMessage(kTQIdleName);
        CancelAll();
    }
    bool CardArmed() const { return Armed(card); }
    void CardRound() { Round(card); }
};

TEST_F(CardTimerTest, APressOnTheCardSendsMouseStillDownUntilReleased)
{
    CardScript("on mouseStillDown\n  pass mouseStillDown\nend mouseStillDown");
    answer = StackTakes(kTQMessageStatusHandled);
    OpenInWindow();
    (void)card->mouseMove(10, 10);
    g_button_mask = 1;
    (void)card->mouseDown(1);
    ASSERT_TRUE(CardArmed());
    CardRound();
    EXPECT_EQ(log, "stack:mouseStillDown|");
    EXPECT_TRUE(CardArmed());
    g_button_mask = 0;
    (void)card->mouseUp(1, false);
    CardRound();
    EXPECT_EQ(log, "");
    EXPECT_FALSE(CardArmed());
}

TEST_F(CardTimerTest, EachCardRoundPerHandlerAndTool)
{
    struct Case
    {
        const char *name;
        const char *script;
        uint32_t buttons;
        uint32_t tool;
        TQMessageStatus status;
        const char *heard;
        bool again;
    } const kCases[] = {
        {"held", "on mouseStillDown\n  pass mouseStillDown\nend mouseStillDown", 1, kTQToolBrowse,
         kTQMessageStatusHandled, "stack:mouseStillDown|", true},
        {"held with idle", "on mouseStillDown\n  pass mouseStillDown\nend mouseStillDown\non idle\n  pass idle\nend idle", 1,
         kTQToolBrowse, kTQMessageStatusHandled, "stack:mouseStillDown|stack:idle|", true},
        {"idle alone", "on idle\n  pass idle\nend idle", 0, kTQToolBrowse, kTQMessageStatusHandled, "stack:idle|", true},
        {"idle fails", "on idle\n  pass idle\nend idle", 0, kTQToolBrowse, kTQMessageStatusError, "stack:idle|", false},
        // A failing "mouseStillDown" is reported; an idle handler still hears "idle".
        {"held fails", "on mouseStillDown\n  pass mouseStillDown\nend mouseStillDown", 1, kTQToolBrowse,
         kTQMessageStatusError, "stack:mouseStillDown|", false},
        {"pointer tool", "on mouseStillDown\n  pass mouseStillDown\nend mouseStillDown\non idle\n  pass idle\nend idle", 1, 16,
         kTQMessageStatusHandled, "", false},
        {"released", "on mouseStillDown\n  pass mouseStillDown\nend mouseStillDown", 0, kTQToolBrowse,
         kTQMessageStatusHandled, "", false},
    };
    OpenInWindow();
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        CardScript(t_case.script);
        g_tool = t_case.tool;
        g_button_mask = t_case.buttons;
        answer = StackTakes(t_case.status);
        CardRound();
        EXPECT_EQ(log, t_case.heard);
        EXPECT_EQ(CardArmed(), t_case.again);
        answer = CardTakes(kTQMessageStatusHandled);
        g_tool = kTQToolBrowse;
        g_button_mask = 0;
        CancelAll();
    }
}

TEST_F(CardTimerTest, APressOverAControlLeavesTheCardsTimerAlone)
{
    CardScript("on mouseStillDown\n  pass mouseStillDown\nend mouseStillDown");
    OpenInWindow();
    (void)card->mouseMove(120, 110);
    g_button_mask = 1;
    (void)card->mouseDown(1);
    EXPECT_FALSE(CardArmed());
    // Held over the button, the card's round has nothing to say.
    CardRound();
    EXPECT_EQ(log, "");
    g_button_mask = 0;
    (void)card->mouseUp(1, false);
}

// A button released while the press's handlers ran is released right after
// them, once: its own release arriving later finds nothing to do.
TEST_F(CardTimerTest, AReleaseDuringThePressIsDeliveredOnceAfterIt)
{
    for (bool t_on_button : {true, false})
    {
        SCOPED_TRACE(t_on_button ? "on the button" : "on the card");
        bool t_synthesized = false;
        answer = [&](const std::string &tag, const std::string &message) {
            if (message == "mouseDown")
                g_button_mask = 0;
            if (message == "mouseUp")
                t_synthesized = g_synthesized_release;
            return tag == "card" ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
        };
        OpenInWindow();
        (void)card->mouseMove(t_on_button ? 120 : 10, t_on_button ? 110 : 10);
        g_button_mask = 1;
        log.clear();
        (void)card->mouseDown(1);
        EXPECT_EQ(log, t_on_button ? "b:focusIn|card:focusIn|b:mouseDown|card:mouseDown|b:mouseUp|card:mouseUp|"
                                   : "card:focusOut|card:mouseDown|card:mouseUp|");
        EXPECT_TRUE(t_synthesized);
        EXPECT_FALSE(g_synthesized_release);
        log.clear();
        (void)card->mouseUp(1, false);
        EXPECT_EQ(log, "");
        // The next press and release are the usual ones.
        answer = CardTakes(kTQMessageStatusHandled);
        g_button_mask = 1;
        (void)card->mouseDown(1);
        g_button_mask = 0;
        log.clear();
        (void)card->mouseUp(1, false);
        EXPECT_EQ(log, t_on_button ? "b:mouseUp|card:mouseUp|" : "card:mouseUp|");
        stack->close();
    }
}

}  // namespace
