#include "engine/exec/group-operations.h"

#include "engine/exec/card-navigation.h"
#include "engine/objects/card.h"
#include "engine/runtime/script-state.h"
#include "engine/objects/group.h"
#include "engine/objects/stack.h"

#include <new>

TQGroup *g_ungrouped_groups = nullptr;

void TQUngroupedGroupsClear()
{
    while (g_ungrouped_groups != nullptr)
    {
        TQGroup *t_group = g_ungrouped_groups;
        t_group->removeFromList(g_ungrouped_groups);
        delete t_group;
    }
}

void TQInterfaceExecGroupObjects(TQExecContext &ctxt, const TQObjectPart *objects, uindex_t count)
{
    if (count == 0)
        return;
    TQObject *t_first_card = nullptr;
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
            ctxt.throwError(kTQExecErrorGroupShared);
            return;
        }
        if (t_first_card == nullptr)
            t_first_card = t_owner;
        else if (t_owner != t_first_card)
        {
            ctxt.throwError(kTQExecErrorGroupOtherCards);
            return;
        }
    }
    TQCard *t_card = static_cast<TQCard *>(t_first_card);
    TQStack *t_stack = t_card->getStackObject();

    TQGroup *t_group = g_ungrouped_groups;
    if (t_group != nullptr)
        t_group->removeFromList(g_ungrouped_groups);
    else
    {
        t_group = g_template_group != nullptr ? static_cast<TQGroup *>(g_template_group->clone(false, 0, false))
                                              : new (std::nothrow) TQGroup;
        if (t_group == nullptr)
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        t_group->setId(0);
        if (t_stack != nullptr)
            t_group->setId(t_stack->allocateObjectId());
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
    if (t_stack == nullptr || !t_stack->ungroup(group))
        return;
    (void)ctxt;
    group->prependToList(g_ungrouped_groups);
}

void TQInterfaceExecPlaceGroupOnCard(TQExecContext &ctxt, TQGroup *group, TQCard *card)
{
    TQObject *t_owner = group != nullptr ? group->getOwner() : nullptr;
    if (t_owner == nullptr || card == nullptr)
        return;
    if (t_owner->getType() != kTQObjectTypeCard && t_owner->getType() != kTQObjectTypeStack)
    {
        ctxt.throwError(kTQExecErrorPlaceOwner);
        return;
    }
    if (group->getStackObject() != card->getStackObject() || card->hasControlId(group->getId()))
    {
        ctxt.throwError(kTQExecErrorPlaceOtherCard);
        return;
    }
    // A group placed on a card becomes one of its backgrounds.
    if ((group->getFlags() & kTQGroupFlagSharedBehavior) == 0)
        group->setFlag(false, kTQGroupFlagNotBackground);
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
        ctxt.throwError(kTQExecErrorRemoveNestedGroup);
        return;
    }
    (void)card->removeObject(group, true);
    group->setFlag(true, kTQGroupFlagSharedBehavior);
}

void TQInterfaceExecGroupSelection(TQExecContext &ctxt)
{
    ctxt.status = kTQExecStatusError;
}

void TQInterfaceExecUngroupSelection(TQExecContext &ctxt)
{
    ctxt.throwError(kTQExecErrorUngroupSelection);
}

void TQInterfaceExecUndo(TQExecContext &ctxt)
{
    ctxt.status = kTQExecStatusError;
}

void TQInterfaceExecRevert(TQExecContext &ctxt)
{
    if (g_top_stack != nullptr)
        TQStackRevert(ctxt, g_top_stack);
}

void TQInterfaceExecRevertStack(TQExecContext &ctxt, TQObject *object)
{
    if (object == nullptr || object->getType() != kTQObjectTypeStack)
    {
        ctxt.throwError(kTQExecErrorRevertNotStack);
        return;
    }
    TQStackRevert(ctxt, static_cast<TQStack *>(object));
}
