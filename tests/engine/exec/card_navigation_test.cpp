// Going to cards, the pushed cards, locks, marks, relayering, closing and the
// save version, on stacks built in code.
#include "engine/exec/card-navigation.h"
#include "engine/exec/group-operations.h"
#include "engine/exec/locks.h"
#include "engine/exec/script-flow.h"
#include "engine/exec/visual-effects.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/runtime/object-moves.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/error-list.h"
#include "engine/script/expression.h"
#include "engine/script/statement.h"
#include "engine/script/variable.h"
#include "foundation/name.h"

#include <bit>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include "tests/engine/objects/card-fixture.h"
#include "tests/support/temp_folder.h"

#include <functional>
#include <string>

namespace
{

class NavigationTest : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        // Stack files are big-endian, as engine start-up arranges.
        saved_byte_swap = TQStreamByteSwap;
        TQStreamByteSwap = std::endian::native == std::endian::little;
        ASSERT_TRUE(TQVariableCreateUnnamed(TQresult));
        TQresult->clear();
        c1 = NewCard(stack, "c1");
        c2 = NewCard(stack, "c2");
        ASSERT_TRUE(stack->setCurrentCard(c1, false, false));
        other = NewStack("Other", "other");
        o1 = NewCard(other, "o1");
        o2 = NewCard(other, "o2");
        ASSERT_TRUE(other->setCurrentCard(o1, false, false));
        ASSERT_TRUE(stack->openHeadless());
        g_recent_cards.clear();
        log.clear();
    }
    void TearDown() override
    {
        g_open_stacks.clear();
        TQVisualEffectsClear();
        TQUngroupedGroupsClear();
        TQStreamByteSwap = saved_byte_swap;
        TQresult->destroy();
        TQresult = nullptr;
        CardFixture::TearDown();
    }

public:
    std::string &Log() { return log; }
    // The first error code recorded, 0 without one.
    int FirstErrorCode()
    {
        std::string t_text = ErrorText();
        return t_text.empty() ? 0 : std::stoi(t_text);
    }
    std::string Result()
    {
        TQStringRef t_text = nullptr;
        TQExecContext t_ctxt;
        if (TQresult->getValue() == nullptr || !t_ctxt.convertToString(TQresult->getValue(), t_text))
            return "";
        std::string t_native = NativeText(t_text);
        TQValueRelease(t_text);
        return t_native;
    }

    TQExecContext ctxt;
    bool saved_byte_swap = false;
    TQCard *c1 = nullptr;
    TQCard *c2 = nullptr;
    TQStack *other = nullptr;
    TQCard *o1 = nullptr;
    TQCard *o2 = nullptr;
};

struct GoCase
{
    const char *name;
    std::function<void(NavigationTest &, TQExecContext &)> go;
    int error;
    const char *current;  // tag of the default stack's current card afterwards
    int32_t other_mode;   // window mode of "Other" afterwards
};

class GoForms : public NavigationTest, public ::testing::WithParamInterface<GoCase>
{
};

TEST_P(GoForms, ReachTheirCardOrRecordTheirError)
{
    const GoCase &t_case = GetParam();
    t_case.go(*this, ctxt);
    EXPECT_EQ(FirstErrorCode(), t_case.error) << ErrorText();
    EXPECT_EQ(t_case.error != 0, ctxt.hasError());
    TQObject *t_default = g_default_stack->get();
    EXPECT_EQ(Tag(static_cast<TQStack *>(t_default)->getCurrentCard()), t_case.current);
    EXPECT_EQ(other->getWindowMode(), t_case.other_mode);
    EXPECT_EQ(g_screen_lock_count, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoForms,
    ::testing::Values(
        GoCase{"CardOfAnotherStackOpensItHeadless",
               [](NavigationTest &t, TQExecContext &c) {
                   TQInterfaceExecGoCardAsMode(c, t.o2, 16, kTQGoVisibilityUnchanged, false);
                   EXPECT_EQ(g_open_stacks.getNth(1), t.other);
                   EXPECT_EQ(g_top_stack, t.other);
                   EXPECT_NE(t.Log().find("other:preOpenStack"), std::string::npos);
               },
               0, "o2", 1},
        GoCase{"ModeHintThreeOpensModal",
               [](NavigationTest &t, TQExecContext &c) {
                   t.other->setFlag(true, 3);
                   TQInterfaceExecGoCardAsMode(c, t.o1, 16, kTQGoVisibilityUnchanged, false);
               },
               // A modal stack does not become the default stack.
               0, "c1", 5},
        GoCase{"InvisiblyClearsTheVisibleFlag",
               [](NavigationTest &t, TQExecContext &c) {
                   TQInterfaceExecGoCardAsMode(c, t.o1, 16, kTQGoVisibilityInvisible, false);
                   EXPECT_EQ(t.other->getFlags() & kTQObjectFlagVisible, 0u);
               },
               0, "o1", 1},
        GoCase{"NoCardLeavesNoSuchCard",
               [](NavigationTest &t, TQExecContext &c) {
                   TQInterfaceExecGoCardAsMode(c, nullptr, 16, kTQGoVisibilityUnchanged, false);
                   EXPECT_EQ(t.Result(), "No such card");
               },
               0, "c1", 0},
        GoCase{"AsAMenuNeedsAButton",
               [](NavigationTest &t, TQExecContext &c) {
                   TQInterfaceExecGoCardAsMode(c, t.o1, 8, kTQGoVisibilityUnchanged, false);
               },
               kTQExecErrorGoMenu, "c1", 0},
        GoCase{"IntoAnotherStacksWindow",
               [](NavigationTest &t, TQExecContext &c) {
                   TQInterfaceExecGoCardInWindow(c, t.o1, TQSTR("Main"), kTQGoVisibilityUnchanged, false);
               },
               kTQExecErrorGoWindow, "c1", 0},
        GoCase{"ASheetOnItsOwnStack",
               [](NavigationTest &t, TQExecContext &c) {
                   c.object = t.c1->getHandle();
                   TQInterfaceExecGoCardAsMode(c, t.c2, 6, kTQGoVisibilityUnchanged, false);
               },
               kTQExecErrorGoWindow, "c1", 0},
        GoCase{"RecentCardGoesBack",
               [](NavigationTest &t, TQExecContext &c) {
                   TQInterfaceExecGoCardAsMode(c, t.c2, 16, kTQGoVisibilityUnchanged, false);
                   TQInterfaceExecGoCardAsMode(c, t.o1, 16, kTQGoVisibilityUnchanged, false);
                   TQInterfaceExecGoRecentCard(c);
               },
               0, "c2", 1},
        GoCase{"BackByATruncatedCount",
               [](NavigationTest &t, TQExecContext &c) {
                   TQInterfaceExecGoCardAsMode(c, t.c2, 16, kTQGoVisibilityUnchanged, false);
                   TQInterfaceExecGoCardAsMode(c, t.o1, 16, kTQGoVisibilityUnchanged, false);
                   TQInterfaceExecGoCardAsMode(c, t.o2, 16, kTQGoVisibilityUnchanged, false);
                   TQInterfaceExecGoInHistory(c, false, 2.7);
               },
               0, "c2", 1},
        GoCase{"HistoryStartIsTheFirstVisited",
               [](NavigationTest &t, TQExecContext &c) {
                   TQInterfaceExecGoCardAsMode(c, t.c2, 16, kTQGoVisibilityUnchanged, false);
                   TQInterfaceExecGoCardAsMode(c, t.o2, 16, kTQGoVisibilityUnchanged, false);
                   TQInterfaceExecGoHistoryEnd(c, true);
               },
               0, "c2", 1}),
    [](const ::testing::TestParamInfo<GoCase> &info) { return std::string(info.param.name); });

TEST_F(NavigationTest, PushThenPopReturnsAndAnEmptyListGivesTheHomeCard)
{
    TQInterfaceExecPushCurrentCard(ctxt);
    ASSERT_TRUE(stack->setCurrentCard(c2, true, false));
    TQInterfaceExecPopToLast(ctxt);
    EXPECT_FALSE(ctxt.hasError());
    EXPECT_EQ(stack->getCurrentCard(), c1);

    // Nothing pushed: the home stack's current card.
    ASSERT_TRUE(stack->setCurrentCard(c2, true, false));
    TQStringRef t_id = nullptr;
    TQInterfaceEvalPoppedCard(ctxt, t_id);
    EXPECT_EQ(NativeText(t_id).find("card id " + std::to_string(c2->getId()) + " "), 0u) << NativeText(t_id);
    TQValueRelease(t_id);

    // A pushed card that is gone changes nothing.
    TQInterfaceExecPushCard(ctxt, o2);
    other->removeCard(o2);
    delete o2;
    o2 = nullptr;
    TQInterfaceExecPopToLast(ctxt);
    EXPECT_FALSE(ctxt.hasError());
    EXPECT_EQ(stack->getCurrentCard(), c2);
    EXPECT_EQ(other->getOpenCount(), 0u);
}

TEST_F(NavigationTest, ScreenLocksCountAndTheFlagsDoNot)
{
    TQInterfaceExecLockScreen(ctxt);
    TQRectangle t_rect = TQRectangleMake(1, 2, 3, 4);
    TQInterfaceExecLockScreenForEffect(ctxt, &t_rect);
    // Already locked: the effect rectangle stays as it was.
    EXPECT_EQ(g_effect_rect.width, 0);
    ASSERT_TRUE(TQInterfaceExecVisualEffect(ctxt, TQSTR("dissolve"), nullptr, nullptr, 0, 0, 0, 0, 0));
    ASSERT_NE(g_visual_effects, nullptr);
    TQInterfaceExecUnlockScreen(ctxt);
    EXPECT_EQ(g_screen_lock_count, 1u);
    EXPECT_NE(g_visual_effects, nullptr);
    TQInterfaceExecUnlockScreen(ctxt);
    EXPECT_EQ(g_screen_lock_count, 0u);
    EXPECT_EQ(g_visual_effects, nullptr);
    TQInterfaceExecUnlockScreen(ctxt);
    EXPECT_EQ(g_screen_lock_count, 0u);

    TQInterfaceExecLockScreenForEffect(ctxt, &t_rect);
    EXPECT_EQ(g_effect_rect.width, 3);
    TQInterfaceExecUnlockScreen(ctxt);

    TQInterfaceExecLockCursor(ctxt);
    TQInterfaceExecLockCursor(ctxt);
    TQInterfaceExecUnlockCursor(ctxt);
    EXPECT_FALSE(g_lockcursor);

    TQInterfaceExecLockMenus(ctxt);
    TQInterfaceExecLockMoves(ctxt);
    TQEngineExecLockMessages(ctxt);
    TQEngineExecLockErrors(ctxt);
    TQPasteboardExecLockClipboard(ctxt);
    TQPasteboardExecLockClipboard(ctxt);
    EXPECT_TRUE(g_lockmenus && g_moves_locked && g_lockmessages && g_lockerrordialogs);
    TQPasteboardExecUnlockClipboard(ctxt);
    EXPECT_EQ(g_clipboard_lock_count, 1);
    TQPasteboardExecUnlockClipboard(ctxt);
    TQPasteboardExecUnlockClipboard(ctxt);
    EXPECT_EQ(g_clipboard_lock_count, 0);
    TQInterfaceExecUnlockMenus(ctxt);
    TQInterfaceExecUnlockMoves(ctxt);
    TQEngineExecUnlockMessages(ctxt);
    TQEngineExecUnlockErrors(ctxt);
    EXPECT_FALSE(g_lockmenus || g_moves_locked || g_lockmessages || g_lockerrordialogs);

    // Recent locked: visits are not recorded.
    TQInterfaceExecLockRecent(ctxt);
    ASSERT_TRUE(stack->setCurrentCard(c2, true, false));
    TQInterfaceExecUnlockRecent(ctxt);
    EXPECT_EQ(g_recent_cards.getCount(), 0u);
}

// A visual effect statement: queues "dissolve", or fails.
class EffectStatement : public TQStatement
{
public:
    explicit EffectStatement(bool fails) : m_fails(fails) {}
    void exec(TQExecContext &ctxt) override
    {
        if (m_fails)
            ctxt.status = kTQExecStatusError;
        else
            (void)TQInterfaceExecVisualEffect(ctxt, TQSTR("dissolve"), nullptr, nullptr, 0, 0, 0, 0, 0);
    }

private:
    bool m_fails;
};

TEST_F(NavigationTest, UnlockingWithABadEffectKeepsTheScreenLocked)
{
    EffectStatement t_bad(true);
    EffectStatement t_good(false);
    TQInterfaceExecLockScreen(ctxt);
    TQInterfaceExecUnlockScreenWithEffect(ctxt, &t_bad);
    EXPECT_EQ(FirstErrorCode(), kTQExecErrorUnlockEffect);
    EXPECT_EQ(g_screen_lock_count, 1u);

    TQExecContext t_ctxt;
    TQInterfaceExecUnlockScreenWithEffect(t_ctxt, &t_good);
    EXPECT_FALSE(t_ctxt.hasError());
    EXPECT_EQ(g_screen_lock_count, 0u);
    // Headless the effect is dropped once the screen is free.
    EXPECT_EQ(g_visual_effects, nullptr);

    // A hide with an effect when the screen is free hides and drops it.
    TQInterfaceExecHideObjectWithEffect(t_ctxt, other, 0, &t_good);
    EXPECT_EQ(other->getFlags() & kTQObjectFlagVisible, 0u);
    EXPECT_EQ(g_visual_effects, nullptr);
    EXPECT_EQ(g_screen_lock_count, 0u);
    TQInterfaceExecHideObjectWithEffect(t_ctxt, stack, 0, &t_bad);
    EXPECT_NE(stack->getFlags() & kTQObjectFlagVisible, 0u);
}

TEST_F(NavigationTest, MarkingACardAndMarkedFlipping)
{
    TQMarkCard(ctxt, c2, 0, true);
    EXPECT_TRUE(c2->getMark());
    TQMarkCard(ctxt, stack, 0, true);
    EXPECT_EQ(FirstErrorCode(), kTQExecErrorNotACard);
    TQExecContext t_ctxt;
    TQInterfaceExecShowMarkedCards(t_ctxt);
    EXPECT_EQ(stack->getCurrentCard(), c2);
    TQMarkAllCards(t_ctxt, false);
    EXPECT_FALSE(c1->getMark() || c2->getMark());
}

TEST_F(NavigationTest, CloseStackRequestCanRefuse)
{
    answer = [](const std::string &tag, const std::string &message) {
        return tag == "c1" && message == "closeStackRequest" ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
    };
    TQInterfaceExecCloseStack(ctxt, stack);
    EXPECT_NE(stack->getOpenCount(), 0u);
    EXPECT_TRUE(g_open_stacks.contains(stack));
    answer = nullptr;
    TQInterfaceExecCloseDefaultStack(ctxt);
    EXPECT_EQ(stack->getOpenCount(), 0u);
    EXPECT_FALSE(g_open_stacks.contains(stack));
}

TEST(SaveVersion, ReadsTwoOrThreeNumbersInRange)
{
    struct
    {
        const char *text;
        int32_t version;  // 0: refused
    } const t_cases[] = {{"5.5", 5500}, {"8.1", 8100}, {"2.4", 2400}, {"7.0.5", 7050},
                         {"9.0", 0},    {"5", 0},      {"8.0.99", 0}, {"x.1", 0}};
    for (const auto &t_case : t_cases)
    {
        TQStringRef t_text = MakeString(t_case.text);
        int32_t t_version = 0;
        bool t_ok = TQStackParseSaveVersion(t_text, t_version);
        EXPECT_EQ(t_ok ? t_version : 0, t_case.version) << t_case.text;
        TQValueRelease(t_text);
    }
}

class RelayerTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        b1 = Place(new HiliteControl, c1, "b1");
        b2 = Place(new HiliteControl, c1, "b2");
        g = Place(new TQGroup, c1, "g");
        inner = new TQGroup;
        inner->setId(stack->allocateObjectId());
        g->appendChild(inner);
        tags[inner] = "inner";
        b3 = Place(new HiliteControl, c2, "b3");
    }
    std::string Layers(TQCard *card)
    {
        std::string t_text;
        TQObjectRef *t_first = card->getObjects();
        TQObjectRef *t_entry = t_first;
        if (t_entry != nullptr)
            do
            {
                t_text += Tag(t_entry->getObject()) + " ";
                t_entry = t_entry->nextRef();
            } while (t_entry != t_first);
        return t_text;
    }

    HiliteControl *b1 = nullptr;
    HiliteControl *b2 = nullptr;
    HiliteControl *b3 = nullptr;
    TQGroup *g = nullptr;
    TQGroup *inner = nullptr;
};

TEST_F(RelayerTest, ErrorsLeaveTheLayersAsTheyWere)
{
    struct
    {
        uint32_t relation;
        TQObject *control;
        TQObject *target;
        uint32_t target_part;
        int error;
    } const t_cases[] = {
        {kTQRelayerBefore, c1, b2, 0, kTQExecErrorRelayerNotControl},
        {kTQRelayerFront, b1, b2, 0, kTQExecErrorRelayerTarget},
        {kTQRelayerAfter, b1, c1, 0, kTQExecErrorRelayerNeedsControl},
        {kTQRelayerBefore, b1, b3, c2->getId(), kTQExecErrorRelayerOtherCard},
        {kTQRelayerFront, g, inner, 0, kTQExecErrorRelayerIntoItself},
    };
    for (const auto &t_case : t_cases)
    {
        TQExecErrors->clear();
        TQExecContext t_ctxt;
        TQRelayerControl(t_ctxt, t_case.relation, t_case.control, 0, t_case.target, t_case.target_part);
        EXPECT_EQ(FirstErrorCode(), t_case.error);
        EXPECT_EQ(Layers(c1), "b1 b2 g ");
    }
    TQExecErrors->clear();
    TQExecContext t_ctxt;
    TQRelayerToLayer(t_ctxt, kTQRelayerBefore, b1, 0, 9);
    EXPECT_EQ(FirstErrorCode(), kTQExecErrorRelayerLayer);
}

TEST_F(RelayerTest, MovesWithinTheCardAndIntoAndOutOfGroups)
{
    TQRelayerControl(ctxt, kTQRelayerAfter, b1, 0, b2, 0);
    EXPECT_EQ(Layers(c1), "b2 b1 g ");
    TQRelayerToLayer(ctxt, kTQRelayerBefore, b1, 0, 1);
    EXPECT_EQ(Layers(c1), "b1 b2 g ");

    // After the last child of a group: into the group, on top.
    TQRelayerControl(ctxt, kTQRelayerAfter, b1, 0, inner, 0);
    EXPECT_EQ(b1->getOwner(), g);
    EXPECT_EQ(g->getFirstChild()->prev(), b1);
    EXPECT_EQ(Layers(c1), "b2 g ");

    // To the back of the card: out of the group, the card's bottom control.
    TQRelayerControl(ctxt, kTQRelayerBack, b1, 0, c1, 0);
    EXPECT_EQ(b1->getOwner(), c1);
    EXPECT_EQ(Layers(c1), "b1 b2 g ");
    EXPECT_FALSE(ctxt.hasError());
}

TEST_F(RelayerTest, GroupThenUngroupThenGroupGivesBackTheSameGroup)
{
    TQObjectPart t_parts[] = {{b1, 0}, {b2, 0}};
    TQInterfaceExecGroupObjects(ctxt, t_parts, 2);
    TQObject *t_group = b1->getOwner();
    ASSERT_NE(t_group, nullptr);
    ASSERT_EQ(t_group->getType(), kTQObjectTypeGroup);
    EXPECT_EQ(b2->getOwner(), t_group);
    EXPECT_EQ(c1->findObjectEntry(b1), nullptr);
    EXPECT_NE(c1->findObjectEntry(t_group), nullptr);
    uint32_t t_id = t_group->getId();

    tags[t_group] = "made";
    TQInterfaceExecUngroupObject(ctxt, static_cast<TQGroup *>(t_group));
    EXPECT_EQ(Layers(c1), "g b1 b2 ");
    EXPECT_EQ(g_ungrouped_groups, t_group);

    TQInterfaceExecGroupObjects(ctxt, t_parts, 2);
    EXPECT_EQ(b1->getOwner(), t_group);
    EXPECT_EQ(t_group->getId(), t_id);
    EXPECT_EQ(g_ungrouped_groups, nullptr);
}

TEST_F(RelayerTest, UngroupingRenumbersAChildWhoseIdIsTaken)
{
    // The inner group is a group too, so its id may clash with another group's.
    TQGroup *t_other = Place(new TQGroup, c1, "other");
    stack->addToIdCache(t_other);
    uint32_t t_taken = t_other->getId();
    inner->setId(t_taken);
    ::testing::internal::CaptureStderr();
    TQInterfaceExecUngroupObject(ctxt, g);
    std::string t_printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(t_printed, "ERROR: found duplicate id " + std::to_string(t_taken) + "\n");
    EXPECT_NE(inner->getId(), t_taken);
    EXPECT_EQ(inner->getOwner(), c1);
    EXPECT_EQ(Layers(c1), "b1 b2 inner other ");
}

TEST_F(RelayerTest, GroupPlaceAndRemoveErrorsChangeNothing)
{
    TQObjectPart t_parts[] = {{b1, 0}, {b3, 0}};
    TQInterfaceExecGroupObjects(ctxt, t_parts, 2);
    EXPECT_EQ(FirstErrorCode(), kTQExecErrorGroupOtherCards);
    EXPECT_EQ(b1->getOwner(), c1);

    TQExecErrors->clear();
    TQExecContext t_place;
    TQInterfaceExecPlaceGroupOnCard(t_place, g, c1);
    EXPECT_EQ(FirstErrorCode(), kTQExecErrorPlaceOtherCard);
    TQExecErrors->clear();
    TQExecContext t_other;
    TQInterfaceExecPlaceGroupOnCard(t_other, g, o1);
    EXPECT_EQ(FirstErrorCode(), kTQExecErrorPlaceOtherCard);

    TQExecErrors->clear();
    TQExecContext t_nested;
    TQInterfaceExecRemoveGroupFromCard(t_nested, inner, 0, c1);
    EXPECT_EQ(FirstErrorCode(), kTQExecErrorGroupNotBackground);

    // Placed on the second card it is shared; removed, it stays shared.
    TQExecContext t_ok;
    TQInterfaceExecPlaceGroupOnCard(t_ok, g, c2);
    EXPECT_FALSE(t_ok.hasError());
    EXPECT_TRUE(c2->hasControlId(g->getId()));
    TQInterfaceExecRemoveGroupFromCard(t_ok, g, 0, c2);
    EXPECT_FALSE(c2->hasControlId(g->getId()));
    EXPECT_NE(g->getFlags() & kTQGroupFlagSharedBehavior, 0u);
}

TEST_F(RelayerTest, AWaitedMoveEndsAtItsLastPointAndHidingClearsVisible)
{
    b1->setRect(TQRectangleMake(0, 0, 20, 20));
    TQPoint t_by = {10, 0};
    TQInterfaceExecMoveObjectAlong(ctxt, b1, &t_by, 1, true, 100, kTQMoveUnitMilliseconds, true, false);
    EXPECT_FALSE(ctxt.hasError());
    TQRectangle t_rect = b1->getRect();
    EXPECT_EQ(t_rect.x + t_rect.width / 2, 20);
    EXPECT_EQ(t_rect.y + t_rect.height / 2, 10);
    EXPECT_FALSE(TQMovesInProgress());

    // While the screen is locked only the hiding happens.
    TQInterfaceExecLockScreen(ctxt);
    TQInterfaceExecHideObjectWithEffect(ctxt, b2, 0, nullptr);
    EXPECT_EQ(b2->getFlags() & kTQObjectFlagVisible, 0u);
    EXPECT_EQ(g_screen_lock_count, 1u);
    TQInterfaceExecUnlockScreen(ctxt);
}

TEST_F(RelayerTest, ShowingMovesFirstAndAnEffectOnlyWhenTheScreenIsFree)
{
    g->setRect(TQRectangleMake(0, 0, 20, 20));
    g->setFlag(false, kTQObjectFlagVisible);
    TQPoint t_at = {100, 50};
    TQInterfaceExecShowObject(ctxt, g, 0, &t_at);
    EXPECT_FALSE(ctxt.hasError());
    EXPECT_NE(g->getFlags() & kTQObjectFlagVisible, 0u);
    TQRectangle t_rect = g->getRect();
    EXPECT_EQ(t_rect.x + t_rect.width / 2, 100);
    EXPECT_EQ(t_rect.y + t_rect.height / 2, 50);

    // With the screen locked the effect is not even evaluated.
    EffectStatement t_bad(true);
    b1->setFlag(false, kTQObjectFlagVisible);
    TQInterfaceExecLockScreen(ctxt);
    TQInterfaceExecShowObjectWithEffect(ctxt, b1, 0, nullptr, &t_bad);
    EXPECT_FALSE(ctxt.hasError());
    EXPECT_NE(b1->getFlags() & kTQObjectFlagVisible, 0u);
    TQInterfaceExecUnlockScreen(ctxt);
    // Unlocked, a bad effect stops the show (543) after the move.
    b1->setFlag(false, kTQObjectFlagVisible);
    TQExecErrors->clear();
    TQExecContext t_effect;
    TQInterfaceExecShowObjectWithEffect(t_effect, b1, 0, &t_at, &t_bad);
    EXPECT_EQ(FirstErrorCode(), 543);
    EXPECT_EQ(b1->getFlags() & kTQObjectFlagVisible, 0u);
}

TEST_F(NavigationTest, RevertLoadsTheStackAgainFromItsFile)
{
    std::string t_folder;
    ASSERT_TRUE(testsupport::MakeTempFolder("navrevert", t_folder));
    std::string t_path = std::string(t_folder) + "/fresh.kwx";
    TQStringRef t_file = MakeString(t_path.c_str());
    TQStack *t_fresh = NewStack("Fresh");
    TQCard *t_card = NewCard(t_fresh, "f1");
    t_card->setName(TQNAME("first"));
    t_fresh->setFileName(t_file);
    TQExecContext t_ctxt;
    TQInterfaceExecSaveStack(t_ctxt, t_fresh);
    ASSERT_TRUE(std::ifstream(t_path).good()) << Result();
    t_card->setName(TQNAME("changed"));
    TQInterfaceExecRevertStack(t_ctxt, t_fresh);
    EXPECT_FALSE(t_ctxt.hasError());
    TQStack *t_back = root->findStackByName(TQSTR("Fresh"));
    ASSERT_NE(t_back, nullptr) << Result();
    EXPECT_NE(t_back, t_fresh);
    EXPECT_EQ(NativeText(TQNameGetString(t_back->getCards()->getName())), "first");
    TQInterfaceExecRevertStack(t_ctxt, c1);
    EXPECT_EQ(FirstErrorCode(), kTQExecErrorRevertNotStack);
    TQExecErrors->clear();
    TQInterfaceExecRevertStack(t_ctxt, stack);
    EXPECT_EQ(FirstErrorCode(), kTQExecErrorRevertHome);
    std::remove(t_path.c_str());
    std::remove((t_path + "~").c_str());
    TQValueRelease(t_file);
    rmdir(t_folder.c_str());
}

// The sort key: the name of the default stack's current card.
class CardNameKey : public TQExpression
{
public:
    void eval(TQExecContext &, TQExecValue &r_value) override
    {
        TQStack *t_stack = static_cast<TQStack *>(g_default_stack->get());
        TQExecValueSetValueRef(r_value, TQValueRetain(TQNameGetString(t_stack->getCurrentCard()->getName())));
    }
};

TEST_F(NavigationTest, SortingByAKeyPutsUnmarkedCardsLast)
{
    TQCard *t_c3 = NewCard(stack, "c3");
    c1->setName(TQNAME("pear"));
    c2->setName(TQNAME("apple"));
    t_c3->setName(TQNAME("fig"));
    CardNameKey t_key;
    stack->sortCards(ctxt, 12, 7, &t_key, false);
    EXPECT_EQ(stack->getCardNumber(c2), 1u);
    EXPECT_EQ(stack->getCardNumber(t_c3), 2u);
    EXPECT_EQ(stack->getCardNumber(c1), 3u);
    EXPECT_EQ(stack->getCurrentCard(), c2);

    // Only pear and fig are marked: apple goes last.
    c1->setMark(true);
    t_c3->setMark(true);
    stack->sortCards(ctxt, 12, 7, &t_key, true);
    EXPECT_EQ(stack->getCardNumber(t_c3), 1u);
    EXPECT_EQ(stack->getCardNumber(c1), 2u);
    EXPECT_EQ(stack->getCardNumber(c2), 3u);
    stack->sortCards(ctxt, 13, 7, &t_key, false);
    EXPECT_EQ(stack->getCardNumber(c1), 1u);

    // Numbers and dates compare by value, not as text.
    c1->setName(TQNAME("10"));
    c2->setName(TQNAME("9"));
    t_c3->setName(TQNAME("100"));
    stack->sortCards(ctxt, 12, 9, &t_key, false);
    EXPECT_EQ(stack->getCardNumber(c2), 1u);
    EXPECT_EQ(stack->getCardNumber(t_c3), 3u);
    c1->setName(TQNAME("1/2/2020"));
    c2->setName(TQNAME("12/31/2019"));
    t_c3->setName(TQNAME("3/1/2019"));
    stack->sortCards(ctxt, 12, 11, &t_key, false);
    EXPECT_EQ(stack->getCardNumber(t_c3), 1u);
    EXPECT_EQ(stack->getCardNumber(c2), 2u);
    EXPECT_EQ(stack->getCardNumber(c1), 3u);
    EXPECT_FALSE(ctxt.hasError());
}

TEST_F(NavigationTest, SavingWritesTheFormatAskedUnlessARequestHandlerRefuses)
{
    std::string t_folder;
    ASSERT_TRUE(testsupport::MakeTempFolder("navsave", t_folder));
    // The home stack is the application itself and is never saved.
    std::string t_path = std::string(t_folder) + "/other.kwx";
    TQStringRef t_file = MakeString(t_path.c_str());
    TQStringRef t_old = MakeString("5.5");
    TQInterfaceExecSaveStackAsWithVersion(ctxt, other, t_file, t_old);
    EXPECT_FALSE(ctxt.hasError()) << ErrorText();
    char t_header[9] = {0};
    std::ifstream(t_path, std::ios::binary).read(t_header, 8);
    EXPECT_STREQ(t_header, "KWEX5500") << Result();

    TQStringRef t_bad = MakeString("9.0");
    TQInterfaceExecSaveStackAsWithVersion(ctxt, other, t_file, t_bad);
    EXPECT_EQ(FirstErrorCode(), kTQExecErrorBadStackFileVersion);

    std::remove(t_path.c_str());
    std::remove((t_path + "~").c_str());
    answer = [](const std::string &tag, const std::string &message) {
        return tag == "o1" && message == "saveStackRequest" ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
    };
    TQExecContext t_ctxt;
    TQInterfaceExecSaveStackAsWithNewestFormat(t_ctxt, other, t_file);
    EXPECT_FALSE(std::ifstream(t_path).good());

    std::remove(t_path.c_str());
    std::remove((t_path + "~").c_str());
    for (TQStringRef t_string : {t_file, t_old, t_bad})
        TQValueRelease(t_string);
    rmdir(t_folder.c_str());
}

}  // namespace
