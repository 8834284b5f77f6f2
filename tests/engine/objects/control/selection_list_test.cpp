// The selection list and the undo list: who may join a selection, the lock,
// deletion with undo and redo, grouping, and moves with the mouse.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/control/selection-list.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/storage/object-pickle.h"
#include "engine/runtime/clipboard.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/statement.h"
#include "engine/script/variable.h"
#include "foundation/data.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

class SelectionFixture : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        ASSERT_TRUE(TQVariableCreateUnnamed(TQresult));
        saved_grid = g_grid;
        g_grid = false;
        card = NewCard(stack, "card");
        for (int i = 0; i < 3; i++)
        {
            buttons[i] = Place(new HiliteControl, card, ("b" + std::to_string(i + 1)).c_str());
            buttons[i]->setRect(TQRectangleMake(int16_t(10 + 40 * i), 10, 30, 20));
        }
        other = NewStack("Other", "other");
        other_card = NewCard(other, "other card");
        foreign = Place(new HiliteControl, other_card, "foreign");
        log.clear();
    }

public:
    using CardFixture::Background;
    using CardFixture::Place;
    using CardFixture::stack;
    using CardFixture::tags;

protected:
    void TearDown() override
    {
        g_grid = saved_grid;
        list.setLocked(false);
        list.clear(false);
        g_undo_list.clear();
        g_selection_list.setLocked(false);
        g_selection_list.clear(false);
        TQUngroupedGroupsClear();
        TQDeletionPoolDrain();
        TQresult->destroy();
        TQresult = nullptr;
        CardFixture::TearDown();
    }
    // The tags of the objects whose selected bit is set, bottom layer first.
    std::string Marked()
    {
        std::string t_tags;
        for (TQObject *t_object : AllSelectable())
            if ((t_object->getState() & kTQObjectStateSelected) != 0)
                t_tags += (t_tags.empty() ? "" : ",") + Tag(t_object);
        return t_tags;
    }
    std::vector<TQObject *> AllSelectable()
    {
        return {card, buttons[0], buttons[1], buttons[2], other_card, foreign};
    }
    // The tags of the card's top-level controls, bottom first.
    std::string Layers(TQCard *of)
    {
        std::string t_tags;
        uint32_t t_count = 0;
        (void)of->countChildren(kTQObjectTypeAnyControl, kTQCardFilterAll, nullptr, t_count, false);
        for (uint32_t i = 1; i <= t_count; i++)
        {
            TQControl *t_control = of->getChildByOrdinal(i, kTQObjectTypeAnyControl, kTQCardFilterAll);
            t_tags += (t_tags.empty() ? "" : ",") + Tag(t_control);
        }
        return t_tags;
    }

public:
    bool saved_grid = false;
    TQSelectionList list;
    TQCard *card = nullptr;
    HiliteControl *buttons[3] = {};
    TQStack *other = nullptr;
    TQCard *other_card = nullptr;
    HiliteControl *foreign = nullptr;
};

struct JoinCase
{
    const char *name;
    std::vector<int> picks;  // indexes into AllSelectable, added in order
    const char *selected;    // the tags whose selected bit is set afterwards
    uint32_t count;
};

class SelectionJoins : public SelectionFixture, public ::testing::WithParamInterface<JoinCase>
{
};

TEST_P(SelectionJoins, AnotherStackOrAFirstCardReplacesTheSelection)
{
    const JoinCase &t_case = GetParam();
    for (int t_pick : t_case.picks)
        list.add(AllSelectable()[size_t(t_pick)], false);
    EXPECT_EQ(Marked(), t_case.selected);
    EXPECT_EQ(list.count(), t_case.count);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionJoins,
                         ::testing::Values(JoinCase{"ControlsOfOneCardJoin", {1, 2}, "b1,b2", 2},
                                           JoinCase{"AnotherStackReplaces", {1, 2, 5}, "foreign", 1},
                                           JoinCase{"ACardFirstIsReplaced", {0, 1}, "b1", 1},
                                           JoinCase{"ACardJoinsControlsOfItsStack", {1, 0}, "card,b1", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SelectionFixture, ALockedListKeepsItsEntries)
{
    list.add(buttons[0], false);
    list.add(buttons[1], false);
    list.setLocked(true);
    list.clear(true);
    list.add(foreign, false);
    list.selectOnly(buttons[2]);
    EXPECT_EQ(Marked(), "b1,b2,b3,foreign");
    EXPECT_EQ(list.count(), 4u);
    list.setLocked(false);
    list.clear(false);
    EXPECT_EQ(Marked(), "");
}

TEST_F(SelectionFixture, ClearingTellsTheObjectSelectedLast)
{
    list.add(buttons[0], false);
    list.add(buttons[2], false);
    list.add(buttons[1], false);
    log.clear();
    list.clear(true);
    EXPECT_EQ(log.substr(0, log.find('|')), "b2:selectedObjectChanged");
}

TEST_F(SelectionFixture, ADeletedObjectDropsOutAndFirstFollowsTheRing)
{
    list.add(buttons[0], false);
    list.add(buttons[1], false);
    ASSERT_TRUE(buttons[0]->deleteObject(true));
    buttons[0]->scheduleDeletion(false);
    TQDeletionPoolDrain();
    EXPECT_EQ(list.count(), 1u);
    EXPECT_EQ(list.getFirstObject(), buttons[1]);
    list.add(buttons[2], false);
    list.makeFirst(buttons[2]);
    EXPECT_EQ(list.getFirstObject(), buttons[2]);
    list.remove(buttons[2], false);
    EXPECT_EQ(list.getFirstObject(), buttons[1]);
    EXPECT_EQ(buttons[2]->getState() & kTQObjectStateSelected, 0u);
}

TEST_F(SelectionFixture, DeleteThenUndoRestoresTheLayersAndASecondUndoRedoes)
{
    HiliteControl *t_fourth = Place(new HiliteControl, card, "b4");
    // Either selection order: each comes back where it was.
    for (bool t_bottom_first : {true, false})
    {
        SCOPED_TRACE(t_bottom_first ? "bottom first" : "top first");
        g_selection_list.clear(false);
        list.add(t_bottom_first ? buttons[0] : buttons[2], false);
        list.add(t_bottom_first ? buttons[2] : buttons[0], false);
        ASSERT_TRUE(list.deleteSelected());
        EXPECT_EQ(Layers(card), "b2,b4");
        EXPECT_TRUE(list.isEmpty());
        ASSERT_TRUE(g_undo_list.undo());
        EXPECT_EQ(Layers(card), "b1,b2,b3,b4");
        EXPECT_EQ(buttons[0]->getOwner(), card);
        // Brought back, they are selected again.
        EXPECT_EQ(g_selection_list.count(), 2u);
        EXPECT_TRUE(g_selection_list.isSelected(buttons[2]));
        ASSERT_TRUE(g_undo_list.undo());
        EXPECT_EQ(Layers(card), "b2,b4");
        ASSERT_TRUE(g_undo_list.undo());
        EXPECT_EQ(Layers(card), "b1,b2,b3,b4");
        EXPECT_EQ(stack->findControlById(kTQObjectTypeButton, buttons[2]->getId()), buttons[2]);
        (void)t_fourth;
    }
}

TEST_F(SelectionFixture, DeletingTheSelectionOnlyDropsACardAndRefusalsDeleteNothing)
{
    list.add(buttons[0], false);
    list.add(card, false);
    log.clear();
    ASSERT_TRUE(list.deleteSelected());
    EXPECT_EQ(Layers(card), "b2,b3");
    EXPECT_EQ(card->getState() & kTQObjectStateSelected, 0u);
    EXPECT_EQ(log, "b1:deleteButton|card:deleteButton|stack:deleteButton|card:undoChanged|stack:undoChanged|"
                   "stack:selectedObjectChanged|");
    // One object that may not go keeps every other one.
    TQGroup *t_kept = Place(new TQGroup, card, "kept");
    t_kept->setFlag(true, kTQGroupFlagCantDelete);
    list.add(buttons[1], false);
    list.add(t_kept, false);
    EXPECT_FALSE(list.deleteSelected());
    EXPECT_EQ(Layers(card), "b2,b3,kept");
    EXPECT_EQ(list.count(), 2u);
}

TEST_F(SelectionFixture, TheStacksKeysDeleteAndUndoTheSelection)
{
    ASSERT_TRUE(stack->openHeadless());
    g_selection_list.add(buttons[1], false);
    EXPECT_TRUE(stack->keyDown(kTQEmptyString, kTQKeyBackSpace));
    EXPECT_EQ(Layers(card), "b1,b3");
    EXPECT_TRUE(stack->keyDown(kTQEmptyString, kTQKeyUndo));
    EXPECT_EQ(Layers(card), "b1,b2,b3");
    // With nothing selected the key is left to others.
    EXPECT_TRUE(g_selection_list.isSelected(buttons[1]));
    g_selection_list.clear(false);
    EXPECT_FALSE(stack->keyDown(kTQEmptyString, kTQKeyDelete));
}

// Tells when it is destroyed.
class TrackedControl : public HiliteControl
{
public:
    explicit TrackedControl(bool *destroyed) : m_destroyed(destroyed) {}
    ~TrackedControl() override { *m_destroyed = true; }

private:
    bool *m_destroyed;
};

TEST_F(SelectionFixture, ClearingTheUndoListDestroysADeletedControlForGood)
{
    bool t_destroyed = false;
    TrackedControl *t_control = Place(new TrackedControl(&t_destroyed), card, "tracked");
    list.add(t_control, false);
    ASSERT_TRUE(list.deleteSelected());
    TQDeletionPoolDrain();
    EXPECT_FALSE(t_destroyed);
    g_undo_list.clear();
    EXPECT_TRUE(t_destroyed);
    EXPECT_FALSE(g_undo_list.undo());
    EXPECT_EQ(Layers(card), "b1,b2,b3");
}

TEST_F(SelectionFixture, ADestroyedObjectLeavesNoUndoEntry)
{
    TQUndoRecord *t_record = new TQUndoRecord;
    t_record->kind = kTQUndoMove;
    t_record->dx = 5;
    g_undo_list.recordAction(buttons[0], t_record);
    EXPECT_EQ(g_undo_list.getFirstObject(), buttons[0]);
    ASSERT_TRUE(buttons[0]->deleteObject(true));
    buttons[0]->scheduleDeletion(false);
    TQDeletionPoolDrain();
    EXPECT_TRUE(g_undo_list.isEmpty());
    EXPECT_FALSE(g_undo_list.undo());
}

// Destroys another object when it undoes its record.
class DestroyingControl : public HiliteControl
{
public:
    void undo(TQUndoRecord *) override
    {
        delete victim;
        victim = nullptr;
    }
    TQObject *victim = nullptr;
};

TEST_F(SelectionFixture, AnObjectDestroyedWhileAnUndoRunsTakesItsEntry)
{
    DestroyingControl *t_first = new DestroyingControl;
    t_first->victim = new HiliteControl;
    g_undo_list.recordAction(t_first, new TQUndoRecord);
    g_undo_list.recordAction(t_first->victim, new TQUndoRecord);
    ASSERT_TRUE(g_undo_list.undo());
    EXPECT_EQ(g_undo_list.getFirstObject(), t_first);
    delete t_first;
    EXPECT_TRUE(g_undo_list.isEmpty());
}

TEST_F(SelectionFixture, RecordingTellsTheDefaultStacksCurrentCard)
{
    TQUndoRecord *t_record = new TQUndoRecord;
    g_undo_list.recordAction(buttons[0], t_record);
    EXPECT_EQ(log, "card:undoChanged|stack:undoChanged|");
    // Without a default stack the entry is kept without a message.
    g_default_stack->release();
    g_default_stack = nullptr;
    log.clear();
    g_undo_list.recordAction(buttons[1], new TQUndoRecord);
    EXPECT_EQ(log, "");
    EXPECT_EQ(g_undo_list.getFirstObject(), buttons[0]);
}

TEST_F(SelectionFixture, AMoveUndoneTwiceIsBackInOrder)
{
    list.add(buttons[0], false);
    list.add(buttons[1], false);
    list.setDragStart(100, 100, false);
    list.continueDrag(107, 103);
    list.continueDrag(110, 105);
    ASSERT_TRUE(list.endDrag());
    EXPECT_EQ(buttons[0]->getRect().x, 20);
    EXPECT_EQ(buttons[1]->getRect().y, 15);
    ASSERT_TRUE(g_undo_list.undo());
    EXPECT_EQ(buttons[0]->getRect().x, 10);
    EXPECT_EQ(buttons[1]->getRect().y, 10);
    EXPECT_EQ(g_undo_list.getFirstObject(), buttons[1]);
    ASSERT_TRUE(g_undo_list.undo());
    EXPECT_EQ(buttons[1]->getRect().x, 60);
    EXPECT_EQ(g_undo_list.getFirstObject(), buttons[0]);
}

TEST_F(SelectionFixture, AResizeUndoneGoesBackAndASecondUndoRedoesIt)
{
    TQUndoRecord *t_record = new TQUndoRecord;
    t_record->kind = kTQUndoResize;
    t_record->rect = buttons[0]->getRect();
    buttons[0]->setRect(TQRectangleMake(5, 6, 70, 80));
    g_undo_list.recordAction(buttons[0], t_record);
    ASSERT_TRUE(g_undo_list.undo());
    EXPECT_EQ(buttons[0]->getRect().width, 30);
    EXPECT_EQ(buttons[0]->getRect().x, 10);
    ASSERT_TRUE(g_undo_list.undo());
    EXPECT_EQ(buttons[0]->getRect().width, 70);
    EXPECT_EQ(buttons[0]->getRect().y, 6);
}

TEST_F(SelectionFixture, ALockedLocationStaysButTheDragGoesOn)
{
    buttons[0]->setFlag(true, kTQControlFlagLockLocation);
    list.add(buttons[0], false);
    list.add(buttons[1], false);
    list.setDragStart(0, 0, false);
    list.continueDrag(4, 4);
    EXPECT_EQ(buttons[0]->getRect().x, 10);
    EXPECT_EQ(buttons[1]->getRect().x, 54);
    // A drag that ends where it began records nothing.
    list.continueDrag(0, 0);
    EXPECT_FALSE(list.endDrag());
    EXPECT_TRUE(g_undo_list.isEmpty());
    // Nor does undo move a control locked since.
    list.continueDrag(6, 0);
    ASSERT_TRUE(list.endDrag());
    buttons[1]->setFlag(true, kTQControlFlagLockLocation);
    ASSERT_TRUE(g_undo_list.undo());
    EXPECT_EQ(buttons[1]->getRect().x, 56);
}

TEST_F(SelectionFixture, TheFirstObjectSnapsToTheGridAndTheOthersFollowIt)
{
    g_grid = true;
    uint16_t t_size = g_gridsize;
    g_gridsize = 8;
    list.add(buttons[0], false);
    list.add(buttons[1], false);
    list.setDragStart(0, 0, false);
    // 10 + 3 snaps to 16: every object moves by 6, and the drag point too.
    list.continueDrag(3, 0);
    EXPECT_EQ(buttons[0]->getRect().x, 16);
    EXPECT_EQ(buttons[1]->getRect().x, 56);
    ASSERT_TRUE(list.endDrag());
    g_gridsize = t_size;
    ASSERT_TRUE(g_undo_list.undo());
    EXPECT_EQ(buttons[1]->getRect().x, 50);
}

TEST_F(SelectionFixture, DuplicateOnDragMovesCopiesAndLeavesTheSources)
{
    list.add(buttons[1], false);
    list.setDragStart(50, 20, true);
    list.continueDrag(50, 20);
    EXPECT_EQ(Layers(card), "b1,b2,b3");
    list.continueDrag(58, 20);
    TQObject *t_copy = list.getFirstObject();
    ASSERT_NE(t_copy, buttons[1]);
    EXPECT_EQ(buttons[1]->getRect().x, 50);
    EXPECT_EQ(t_copy->getRect().x, 58);
    EXPECT_EQ((buttons[1]->getState() & kTQObjectStateSelected), 0u);
    EXPECT_EQ(list.count(), 1u);
}

struct GroupCase
{
    const char *name;
    std::function<void(SelectionFixture &, TQSelectionList &)> select;
    int error;
};

class GroupRefusals : public SelectionFixture, public ::testing::WithParamInterface<GroupCase>
{
};

TEST_P(GroupRefusals, LeaveTheSelectionAsItWas)
{
    GetParam().select(*this, list);
    std::string t_before = Marked();
    TQGroup *t_group = nullptr;
    EXPECT_FALSE(list.group(7, 3, t_group));
    EXPECT_EQ(t_group, nullptr);
    EXPECT_EQ(ErrorText().substr(0, 8), std::to_string(GetParam().error) + ",7,3");
    EXPECT_EQ(Marked(), t_before);
    EXPECT_EQ(Layers(card).substr(0, 8), "b1,b2,b3");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupRefusals,
    ::testing::Values(GroupCase{"ASharedGroup",
                                [](SelectionFixture &t, TQSelectionList &l) {
                                    TQGroup *t_shared = t.Background(t.card, "shared");
                                    l.add(t.buttons[0], false);
                                    l.add(t_shared, false);
                                },
                                723},
                      GroupCase{"AControlOfAnotherOwner",
                                [](SelectionFixture &t, TQSelectionList &l) {
                                    TQGroup *t_group = t.Place(new TQGroup, t.card, "g");
                                    HiliteControl *t_inner = new HiliteControl;
                                    t_inner->setId(t.stack->allocateObjectId());
                                    t_group->appendChild(t_inner);
                                    t.tags[t_inner] = "inner";
                                    l.add(t.buttons[0], false);
                                    l.add(t_inner, false);
                                },
                                782}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SelectionFixture, GroupingTakesTheSelectedControlsInLayerOrder)
{
    // A group ungrouped before is the one taken again.
    TQGroup *t_kept = new TQGroup;
    tags[t_kept] = "kept";
    t_kept->prependToList(g_ungrouped_groups);
    list.add(buttons[2], false);
    list.add(buttons[0], false);
    log.clear();
    TQGroup *t_group = nullptr;
    ASSERT_TRUE(list.group(1, 1, t_group));
    ASSERT_EQ(t_group, t_kept);
    EXPECT_EQ(g_ungrouped_groups, nullptr);
    EXPECT_EQ(Layers(card), "b2,kept,b1,b3");
    EXPECT_EQ(t_group->getFirstChild(), buttons[0]);
    EXPECT_EQ(t_group->getFirstChild()->next(), buttons[2]);
    EXPECT_EQ(buttons[2]->getOwner(), t_group);
    EXPECT_EQ(list.getFirstObject(), t_group);
    EXPECT_EQ(list.count(), 1u);
    EXPECT_NE(log.find("kept:selectedObjectChanged"), std::string::npos);
    // A card first groups nothing and succeeds.
    list.selectOnly(card);
    t_group = nullptr;
    EXPECT_TRUE(list.group(1, 1, t_group));
    EXPECT_EQ(t_group, nullptr);
}

// Copy and cut write the pickle of the selection to the system clipboard,
// which is the process's own without a desktop.
class SelectionClipboard : public SelectionFixture
{
protected:
    void SetUp() override
    {
        SelectionFixture::SetUp();
        TQStreamByteSwap = true;
        first = Place(new TQGroup, card, "first");
        second = Place(new TQGroup, card, "second");
        TQClipboard *t_clipboard = TQClipboardGetSystem();
        t_clipboard->lock(true);
        t_clipboard->clear();
        ASSERT_TRUE(t_clipboard->addText(kTQEmptyString));
        t_clipboard->unlock();
    }
    void TearDown() override
    {
        TQFontTableClear();
        TQStreamByteSwap = false;
        SelectionFixture::TearDown();
    }
    // How many objects the clipboard's pickle holds; -1 without one.
    int PickledCount()
    {
        TQClipboard *t_clipboard = TQClipboardGetSystem();
        TQDataRef t_pickle = nullptr;
        t_clipboard->lock(true);
        bool t_has = t_clipboard->copyAsObjects(t_pickle);
        t_clipboard->unlock();
        if (!t_has)
            return -1;
        TQObject *t_ring = TQObjectUnpickle(t_pickle, stack);
        TQValueRelease(t_pickle);
        int t_count = 0;
        if (t_ring != nullptr)
            for (TQObject *t_object = t_ring; t_count == 0 || t_object != t_ring;
                 t_object = static_cast<TQObject *>(t_object->next()))
                t_count++;
        TQObjectPickleFreeObjects(t_ring);
        return t_count;
    }
    TQGroup *first = nullptr;
    TQGroup *second = nullptr;
};

// Each paste key pastes into the top stack, which becomes the default stack.
TEST_F(SelectionClipboard, ThePasteKeysPasteIntoTheTopStack)
{
    ASSERT_TRUE(stack->openHeadless());
    list.add(first, false);
    ASSERT_TRUE(list.copy());
    const struct
    {
        uint32_t key;
        uint32_t modifiers;
    } t_cases[] = {{kTQKeyPaste, 0}, {kTQKeyInsert, kTQModifierShift}, {'v', kTQModifierControl}};
    std::string t_layers = Layers(card);
    g_tool = 16;
    // Control shortcuts are not Motif's.
    const uint16_t t_look = g_lookandfeel;
    g_lookandfeel = 5;
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.key);
        TQObjectHandleAssign(g_default_stack, other);
        g_top_stack = stack;
        g_modifier_state = t_case.modifiers;
        EXPECT_TRUE(stack->keyDown(kTQEmptyString, t_case.key));
        t_layers += ",?";
        EXPECT_EQ(Layers(card), t_layers);
        EXPECT_EQ(g_default_stack->get(), stack);
    }
    // Insert without shift copies instead.
    g_modifier_state = 0;
    EXPECT_TRUE(stack->keyDown(kTQEmptyString, kTQKeyInsert));
    EXPECT_EQ(Layers(card), t_layers);
    g_lookandfeel = t_look;
    g_tool = kTQToolBrowse;
    g_top_stack = nullptr;
    g_selection_list.clear(false);
}

TEST_F(SelectionClipboard, CopyWithNothingSelectedLeavesTheClipboardAlone)
{
    EXPECT_FALSE(list.copy());
    EXPECT_EQ(PickledCount(), -1);
    EXPECT_TRUE(TQClipboardGetSystem()->hasText());
}

TEST_F(SelectionClipboard, CopyPicklesTheSelectionAndCutAlsoDeletesIt)
{
    list.add(first, false);
    list.add(second, false);
    ASSERT_TRUE(list.copy());
    EXPECT_EQ(PickledCount(), 2);
    EXPECT_FALSE(TQClipboardGetSystem()->hasText());
    EXPECT_EQ(Layers(card), "b1,b2,b3,first,second");

    list.selectOnly(second);
    log.clear();
    ASSERT_TRUE(list.cutFromKeyboard());
    EXPECT_EQ(PickledCount(), 1);
    EXPECT_EQ(Layers(card), "b1,b2,b3,first");
    EXPECT_TRUE(list.isEmpty());
    EXPECT_NE(log.find("stack:selectedObjectChanged"), std::string::npos);
}

TEST_F(SelectionClipboard, ThePasteKeyPastesObjectsOnlyUnderThePointerTool)
{
    ASSERT_TRUE(stack->openHeadless());
    list.add(first, false);
    ASSERT_TRUE(list.copy());
    EXPECT_FALSE(stack->keyDown(kTQEmptyString, kTQKeyPaste));
    EXPECT_EQ(Layers(card), "b1,b2,b3,first,second");
    g_tool = 16;
    EXPECT_TRUE(stack->keyDown(kTQEmptyString, kTQKeyPaste));
    g_tool = kTQToolBrowse;
    EXPECT_EQ(Layers(card), "b1,b2,b3,first,second,?");
    // The pasted group is what the engine's selection holds now.
    EXPECT_EQ(g_selection_list.count(), 1u);
    EXPECT_FALSE(g_selection_list.isSelected(first));
    g_selection_list.clear(false);
}

}  // namespace
