/*
 * Carries out group, ungroup, place, remove, undo and revert on objects, cards and the shared
 * selection list. Both ways of grouping end by putting the new group's long id into "it".
 * Ungrouping the selection goes through the same code as ungrouping a given object, which puts the
 * dissolved group at the front of g_ungrouped_groups, and its children become the selection.
 * Errors go into the context, either as a thrown code or as a bare error status when a lower call
 * failed.
 */
#include "engine/exec/group-operations.h"

#include "engine/exec/card-navigation.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/group/group.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/script-state.h"

#include <new>
#include <vector>

void TQInterfaceExecGroupObjects(TQExecContext &ctxt, const TQObjectPart *objects, uindex_t count)
{
    if (count == 0)
        return;
    TQObject *t_first_card = nullptr;
    // All objects are checked before any is moved, so a bad one at the end of the array leaves the
    // card as it was. A null object counts as having no owner and fails the first test.
    for (uindex_t i = 0; i < count; i++)
    {
        TQObject *t_object = objects[i].object;
        TQObject *t_owner = t_object != nullptr ? t_object->getOwner() : nullptr;
        if (t_owner == nullptr || t_owner->getType() != kTQObjectTypeCard || !t_object->isControl())
        {
            ctxt.throwError(kTQExecErrorGroupNotOnCard);
            return;
        }
        if (t_object->getType() == kTQObjectTypeGroup && (t_object->getFlags() & kTQGroupFlagSharedBehavior) != 0)
        {
            ctxt.throwError(kTQExecErrorGroupSharedGroup);
            return;
        }
        // The first object fixes the card and later ones are compared with it: objects on cards A,
        // A and B fail at the third.
        if (t_first_card == nullptr)
            t_first_card = t_owner;
        else if (t_owner != t_first_card)
        {
            ctxt.throwError(kTQExecErrorGroupOtherCards);
            return;
        }
    }
    // The cast holds because count is not zero and the loop accepted only owners of card type.
    TQCard *t_card = static_cast<TQCard *>(t_first_card);

    // The group is obtained before any control leaves the card, so a failure here has nothing to
    // put back.
    TQGroup *t_group = TQGroupTakeForGrouping(t_card->getStackObject());
    if (t_group == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }

    TQControl *t_children = nullptr;
    for (uindex_t i = 0; i < count; i++)
    {
        TQControl *t_control = static_cast<TQControl *>(objects[i].object);
        t_card->removeControlEntry(t_control);
        t_control->appendToList(t_children);
    }
    t_group->makeFromControls(t_children, t_card);

    TQStringRef t_id = nullptr;
    if (t_group->getNameProperty(kTQPropertyLongId, false, t_id))
    {
        ctxt.setIt(t_id);
        TQValueRelease(t_id);
    }
}

void TQInterfaceExecUngroupObject(TQExecContext &ctxt, TQGroup *group)
{
    TQStack *t_stack = group != nullptr ? group->getStackObject() : nullptr;
    if (t_stack == nullptr)
        return;
    // The children become the selection.
    std::vector<TQControl *> t_children;
    // The children form a ring, so the walk stops on reaching the first again. They are copied out
    // before ungroup() runs, since the selection is rebuilt from them afterwards.
    if (TQControl *t_first = group->getFirstChild())
    {
        TQControl *t_child = t_first;
        do
        {
            t_children.push_back(t_child);
            t_child = static_cast<TQControl *>(t_child->next());
        } while (t_child != t_first);
    }
    g_selection_list.remove(group, false);
    if (!t_stack->ungroup(group))
        return;
    (void)ctxt;
    group->prependToList(g_ungrouped_groups);
    g_selection_list.clear(false);
    // The second argument is true for the last child only: with three children the calls pass
    // false, false, true.
    for (size_t i = 0; i < t_children.size(); i++)
        g_selection_list.add(t_children[i], i + 1 == t_children.size());
}

void TQInterfaceExecPlaceGroupOnCard(TQExecContext &ctxt, TQGroup *group, TQCard *card)
{
    TQObject *t_owner = group != nullptr ? group->getOwner() : nullptr;
    if (t_owner == nullptr || card == nullptr)
        return;
    // A group nested in another group is refused here, because its owner is neither a card nor a
    // stack.
    if (t_owner->getType() != kTQObjectTypeCard && t_owner->getType() != kTQObjectTypeStack)
    {
        ctxt.throwError(kTQExecErrorPlaceBadGroup);
        return;
    }
    // Two cases share this error: the card is in another stack, or it already holds this group's
    // id.
    if (group->getStackObject() != card->getStackObject() || card->hasControlId(group->getId()))
    {
        ctxt.throwError(kTQExecErrorPlaceOtherCard);
        return;
    }
    // A group placed on a card becomes one of its backgrounds.
    if ((group->getFlags() & kTQGroupFlagSharedBehavior) == 0)
        group->setFlag(false, kTQGroupFlagNotBackground);
    // Set after the test above, which reads the same flag: kTQGroupFlagNotBackground is cleared
    // only for a group that was not yet shared.
    group->setFlag(true, kTQGroupFlagSharedBehavior);
    (void)card->addObject(group);
}

void TQInterfaceExecRemoveGroupFromCard(TQExecContext &ctxt, TQGroup *group, uint32_t part, TQCard *card)
{
    (void)part;
    TQObject *t_owner = group != nullptr ? group->getOwner() : nullptr;
    if (t_owner == nullptr || card == nullptr)
        return;
    if (t_owner->getType() == kTQObjectTypeGroup)
    {
        ctxt.throwError(kTQExecErrorGroupNotBackground);
        return;
    }
    (void)card->removeObject(group, true);
    // With this flag set, TQInterfaceExecGroupObjects refuses the group as a member of a new one.
    group->setFlag(true, kTQGroupFlagSharedBehavior);
}

void TQInterfaceExecGroupSelection(TQExecContext &ctxt)
{
    TQGroup *t_group = nullptr;
    // False means a failed check. True with a null group means nothing was grouped, which is no
    // error and only empties "it".
    if (!g_selection_list.group(ctxt.line, ctxt.column, t_group))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (t_group == nullptr)
    {
        ctxt.clearIt();
        return;
    }
    TQStringRef t_id = nullptr;
    if (!t_group->getNameProperty(kTQPropertyLongId, false, t_id))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    ctxt.setIt(t_id);
    TQValueRelease(t_id);
}

void TQInterfaceExecUngroupSelection(TQExecContext &ctxt)
{
    if (g_top_stack == nullptr)
        return;
    TQObject *t_first = g_selection_list.getFirstObject();
    if (t_first == nullptr || t_first->getType() != kTQObjectTypeGroup)
    {
        ctxt.throwError(kTQExecErrorUngroupNotAGroup);
        return;
    }
    TQInterfaceExecUngroupObject(ctxt, static_cast<TQGroup *>(t_first));
}

void TQInterfaceExecUndo(TQExecContext &ctxt)
{
    (void)ctxt;
    (void)g_undo_list.undo();
}

void TQInterfaceExecRevert(TQExecContext &ctxt)
{
    if (g_top_stack != nullptr)
        TQStackRevert(ctxt, g_top_stack);
}

void TQInterfaceExecRevertStack(TQExecContext &ctxt, TQObject *object)
{
    // Null gets the same error as an object of another type, and passing the test makes the cast
    // below valid.
    if (object == nullptr || object->getType() != kTQObjectTypeStack)
    {
        ctxt.throwError(kTQExecErrorRevertNotStack);
        return;
    }
    TQStackRevert(ctxt, static_cast<TQStack *>(object));
}
