// The undo list: recording the last user action and undoing and redoing it.
#include "engine/objects/messages/undo-list.h"

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/group/group.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/predefined-names.h"

#include <new>

TQUndoList g_undo_list;

namespace
{

void FreeRecord(TQObject *object, TQUndoRecord *record)
{
    if (record == nullptr)
        return;
    if (object != nullptr)
        object->freeUndo(record);
    if (record->kind == kTQUndoDeleted && object != nullptr)
        delete object;
    if (record->kind >= kTQUndoFieldTypingFirst && record->kind <= kTQUndoFieldTypingLast)
        while (record->paragraphs != nullptr)
        {
            TQParagraph *t_paragraph = record->paragraphs;
            t_paragraph->removeFromList(record->paragraphs);
            delete t_paragraph;
        }
    if (record->card != nullptr)
        record->card->release();
    delete record;
}

}  // namespace

void TQUndoEntry::destroyContents()
{
    FreeRecord(m_object, m_record);
    m_object = nullptr;
    m_record = nullptr;
}

void TQUndoList::recordAction(TQObject *object, TQUndoRecord *record)
{
    TQUndoEntry *t_entry = new (std::nothrow) TQUndoEntry(object, record);
    if (t_entry == nullptr)
    {
        FreeRecord(object, record);
        return;
    }
    t_entry->appendToList(m_entries);
    TQObject *t_default = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    if (t_default == nullptr || t_default->getType() != kTQObjectTypeStack)
        return;
    if (TQObject *t_card = static_cast<TQStack *>(t_default)->getCurrentCard())
        (void)TQObjectSendMessage(t_card, kTQUndoChangedName, nullptr, true, false, false);
}

// The entry leaves the ring before its contents go: a deleted control it
// owns asks the list to forget it while it is destroyed.
void TQUndoList::destroyEntry(TQUndoEntry *entry)
{
    entry->removeFromList(m_entries);
    entry->destroyContents();
    delete entry;
}

void TQUndoList::clear()
{
    while (m_entries != nullptr)
        destroyEntry(m_entries);
}

void TQUndoList::forgetObject(TQObject *object)
{
    // While an undo runs, its entries wait in two rings of their own.
    for (TQUndoEntry **t_ring : {&m_entries, &m_pending, &m_done})
    {
        if (*t_ring == nullptr)
            continue;
        TQUndoEntry *t_entry = *t_ring;
        do
        {
            if (t_entry->getObject() == object)
            {
                t_entry->removeFromList(*t_ring);
                // The object is on its way out already: only the record goes.
                t_entry->dropObject();
                t_entry->destroyContents();
                delete t_entry;
                return;
            }
            t_entry = t_entry->nextEntry();
        } while (t_entry != *t_ring);
    }
}

TQObject *TQUndoList::getFirstObject() const
{
    return m_entries != nullptr ? m_entries->getObject() : nullptr;
}

TQUndoRecord *TQUndoList::getFirstRecord() const
{
    return m_entries != nullptr ? m_entries->getRecord() : nullptr;
}

bool TQUndoList::undo()
{
    if (m_entries == nullptr || m_pending != nullptr)
        return false;
    // Taken off before the objects act, so that what their undo records or
    // clears does not meet the entries being replayed; an object destroyed
    // meanwhile still takes its entry with it.
    m_pending = m_entries;
    m_entries = nullptr;
    while (m_pending != nullptr)
    {
        TQUndoEntry *t_entry = m_pending;
        t_entry->removeFromList(m_pending);
        t_entry->prependToList(m_done);
        t_entry->getObject()->undo(t_entry->getRecord());
    }
    // Anything recorded meanwhile belongs to no action being undone.
    clear();
    m_entries = m_done;
    m_done = nullptr;
    return true;
}

// ---- the records of controls ----

namespace
{

void UpdateOwnerGroup(TQControl *control)
{
    TQObject *t_owner = control->getOwner();
    if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeGroup)
        (void)static_cast<TQGroup *>(t_owner)->computeChildBounds(false);
}

// Deletion told every holder of a handle that the control and what it
// holds were gone; brought back, they take new ones.
bool RenewHandles(TQControl *control)
{
    if (!control->renewHandle())
        return false;
    // The cache's entry went with the old handle.
    control->setInIdCache(false);
    if (control->getType() == kTQObjectTypeGroup)
    {
        TQ_FOR_EACH_CHILD(static_cast<TQGroup *>(control)->getFirstChild(), t_child)
        if (!RenewHandles(t_child))
            return false;
    }
    return true;
}

// Back on its card before the control that holds the layer now (the
// outermost group of a nested one), on top when there is none.
bool Restore(TQControl *control, TQUndoRecord *record)
{
    TQObject *t_card = record->card != nullptr ? record->card->get() : nullptr;
    if (t_card == nullptr || t_card->getType() != kTQObjectTypeCard)
        return false;
    if (!RenewHandles(control))
        return false;
    TQCard *t_target = static_cast<TQCard *>(t_card);
    TQControl *t_before = record->layer > 0 ? t_target->getChildByOrdinal(record->layer, kTQObjectTypeAnyControl,
                                                                            kTQCardFilterAll)
                                            : nullptr;
    while (t_before != nullptr && t_before->getOwner() != t_target)
    {
        TQObject *t_owner = t_before->getOwner();
        t_before = t_owner != nullptr && t_owner->isControl() ? static_cast<TQControl *>(t_owner) : nullptr;
    }
    t_target->insertControlBefore(control, t_before);
    TQStack *t_stack = t_target->getStackObject();
    if (t_stack != nullptr)
        t_stack->addToIdCache(control);
    if (t_target->getOpenCount() != 0)
    {
        control->open();
        control->layerRedrawAll();
    }
    return true;
}

}  // namespace

void TQControl::undo(TQUndoRecord *record)
{
    switch (record->kind)
    {
    case kTQUndoMove:
    {
        // A control that may not move stays; its record is kept as it is.
        if (!canMove())
            break;
        TQRectangle t_rect = getRect();
        t_rect.x = int16_t(t_rect.x - record->dx);
        t_rect.y = int16_t(t_rect.y - record->dy);
        layerSetRect(t_rect, true);
        UpdateOwnerGroup(this);
        record->dx = int16_t(-record->dx);
        record->dy = int16_t(-record->dy);
        break;
    }
    case kTQUndoResize:
    {
        TQRectangle t_previous = getRect();
        layerSetRect(record->rect, true);
        UpdateOwnerGroup(this);
        record->rect = t_previous;
        break;
    }
    case kTQUndoDeleted:
        if (Restore(this, record))
        {
            record->kind = kTQUndoDeleteAgain;
            undoRestored();
            // The controls brought back are selected together, as they
            // were when deleted.
            bool t_locked = g_selection_list.isLocked();
            g_selection_list.setLocked(true);
            g_selection_list.add(this, true);
            g_selection_list.setLocked(t_locked);
        }
        break;
    case kTQUndoDeleteAgain:
    {
        uint16_t t_layer = TQControlLayerOnCard(this);
        deselect();
        if (deleteWithSavedState(true))
        {
            record->kind = kTQUndoDeleted;
            record->layer = t_layer;
        }
        break;
    }
    default:
        break;
    }
}
