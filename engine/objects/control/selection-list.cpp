// The selection list: the objects selected in the edit tools, and their copy,
// cut, delete and move.
#include "engine/objects/control/selection-list.h"

#include "engine/objects/image/image-object.h"

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/field/field.h"
#include "engine/objects/group/group.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/storage/object-pickle.h"
#include "engine/runtime/clipboard.h"
#include "engine/runtime/exec-errors.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/variable.h"
#include "foundation/data.h"
#include "foundation/list.h"

#include <algorithm>
#include <new>
#include <vector>

TQSelectionList g_selection_list;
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

namespace
{

bool IsControlType(int32_t type)
{
    return type >= kTQObjectTypeGroup && type <= kTQObjectTypeField;
}

TQObject *OwnerStack(TQObject *object)
{
    return object != nullptr ? object->getStackObject() : nullptr;
}

void Notify(TQObject *object)
{
    if (object != nullptr)
        (void)TQObjectSendMessage(object, kTQSelectedObjectChangedName, nullptr, true, false, false);
}

// The keyboard forms report no script errors from the messages they send.
template <typename Operation>
bool WithErrorsLocked(Operation operation)
{
    bool t_was_locked = g_lockerrordialogs;
    g_lockerrordialogs = true;
    bool t_done = operation();
    g_lockerrordialogs = t_was_locked;
    return t_done;
}

}  // namespace

TQGroup *TQGroupTakeForGrouping(TQStack *stack)
{
    TQGroup *t_group = g_ungrouped_groups;
    if (t_group != nullptr)
    {
        t_group->removeFromList(g_ungrouped_groups);
        return t_group;
    }
    t_group = g_template_group != nullptr ? static_cast<TQGroup *>(g_template_group->clone(false, 0, false))
                                          : new (std::nothrow) TQGroup;
    if (t_group != nullptr)
    {
        t_group->setId(0);
        if (stack != nullptr)
            t_group->setId(stack->allocateObjectId());
    }
    return t_group;
}

uint16_t TQControlLayerOnCard(TQObject *object)
{
    TQStack *t_stack = object != nullptr ? object->getStackObject() : nullptr;
    TQObject *t_card = t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
    if (t_card == nullptr || !object->isControl())
        return 0;
    uint32_t t_count = 0;
    if (!static_cast<TQCard *>(t_card)->countChildren(kTQObjectTypeAnyControl, kTQCardFilterAll, object, t_count,
                                                      false))
        return 0;
    return uint16_t(std::min<uint32_t>(t_count, 0xFFFF));
}

// ---- entries ----

TQSelectionEntry::TQSelectionEntry(TQObjectHandle *handle) : m_handle(handle->retain())
{
    if (TQObject *t_object = m_handle->get())
        t_object->select();
}

TQSelectionEntry::~TQSelectionEntry()
{
    if (m_handle == nullptr)
        return;
    if (TQObject *t_object = m_handle->get())
        t_object->deselect();
    m_handle->release();
}

TQObject *TQSelectionEntry::getObject() const
{
    return m_handle != nullptr ? m_handle->get() : nullptr;
}

void TQSelectionEntry::dropHandle()
{
    if (m_handle != nullptr)
        m_handle->release();
    m_handle = nullptr;
}

// ---- the list ----

void TQSelectionList::destroyEntry(TQSelectionEntry *entry)
{
    entry->removeFromList(m_entries);
    delete entry;
}

TQSelectionEntry *TQSelectionList::findEntry(TQObject *object)
{
    if (m_entries == nullptr || object == nullptr)
        return nullptr;
    TQSelectionEntry *t_entry = m_entries;
    do
    {
        if (t_entry->getObject() == object)
            return t_entry;
        t_entry = t_entry->nextEntry();
    } while (t_entry != m_entries);
    return nullptr;
}

void TQSelectionList::purge()
{
    std::vector<TQSelectionEntry *> t_stale;
    if (m_entries != nullptr)
    {
        TQSelectionEntry *t_entry = m_entries;
        do
        {
            if (t_entry->getObject() == nullptr)
                t_stale.push_back(t_entry);
            t_entry = t_entry->nextEntry();
        } while (t_entry != m_entries);
    }
    for (TQSelectionEntry *t_entry : t_stale)
        destroyEntry(t_entry);
}

void TQSelectionList::clear(bool send_message)
{
    if (m_locked || m_entries == nullptr)
        return;
    g_hide_handles = false;
    TQObjectHandle *t_last = static_cast<TQSelectionEntry *>(m_entries->prev())->getHandle();
    if (t_last != nullptr)
        t_last->retain();
    while (m_entries != nullptr)
        destroyEntry(m_entries);
    if (t_last != nullptr)
    {
        if (send_message)
            Notify(t_last->get());
        t_last->release();
    }
}

void TQSelectionList::add(TQObject *object, bool send_message)
{
    if (object == nullptr)
        return;
    purge();
    if (m_entries != nullptr)
    {
        TQObject *t_first = m_entries->getObject();
        if (OwnerStack(object) != OwnerStack(t_first) || !t_first->isControl())
            clear(false);
    }
    // Selecting objects ends text editing: keys go to them, not to a field.
    if (TQField *t_field = TQFieldGetActive())
        t_field->unfocusText(true, true);
    TQObjectHandle *t_handle = object->getHandle();
    if (t_handle == nullptr)
        return;
    TQSelectionEntry *t_entry = new (std::nothrow) TQSelectionEntry(t_handle);
    if (t_entry == nullptr)
        return;
    t_entry->appendToList(m_entries);
    if (send_message)
        Notify(object);
}

void TQSelectionList::selectOnly(TQObject *object)
{
    clear(false);
    add(object, true);
}

void TQSelectionList::remove(TQObject *object, bool send_message)
{
    purge();
    TQSelectionEntry *t_entry = findEntry(object);
    if (t_entry == nullptr)
        return;
    t_entry->removeFromList(m_entries);
    if (send_message)
        Notify(object);
    delete t_entry;
}

void TQSelectionList::makeFirst(TQObject *object)
{
    purge();
    if (TQSelectionEntry *t_entry = findEntry(object))
        t_entry->moveToHead(m_entries);
}

void TQSelectionList::sortByLayer()
{
    if (m_entries == nullptr || m_entries->next() == m_entries)
        return;
    std::vector<std::pair<uint16_t, TQSelectionEntry *>> t_order;
    while (m_entries != nullptr)
    {
        TQSelectionEntry *t_entry = m_entries;
        t_entry->removeFromList(m_entries);
        t_order.emplace_back(TQControlLayerOnCard(t_entry->getObject()), t_entry);
    }
    // Equal layers keep their selection order.
    std::stable_sort(t_order.begin(), t_order.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &t_item : t_order)
        t_item.second->appendToList(m_entries);
}

TQObjectHandle *TQSelectionList::getFirst()
{
    purge();
    return m_entries != nullptr ? m_entries->getHandle()->retain() : nullptr;
}

TQObject *TQSelectionList::getFirstObject()
{
    purge();
    return m_entries != nullptr ? m_entries->getObject() : nullptr;
}

bool TQSelectionList::isSelected(TQObject *object)
{
    purge();
    return findEntry(object) != nullptr;
}

bool TQSelectionList::copyLongIds(TQStringRef &r_list)
{
    purge();
    TQListRef t_list = nullptr;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list))
        return false;
    if (m_entries != nullptr)
    {
        TQSelectionEntry *t_entry = m_entries;
        do
        {
            TQStringRef t_id = nullptr;
            bool t_ok = t_entry->getObject()->getNameProperty(kTQPropertyLongId, false, t_id) &&
                        TQListAppend(t_list, t_id);
            TQValueRelease(t_id);
            if (!t_ok)
            {
                TQValueRelease(t_list);
                return false;
            }
            t_entry = t_entry->nextEntry();
        } while (t_entry != m_entries);
    }
    bool t_done = TQListCopyAsStringAndRelease(t_list, r_list);
    if (!t_done)
        TQValueRelease(t_list);
    return t_done;
}

uint32_t TQSelectionList::count()
{
    purge();
    uint32_t t_count = 0;
    if (m_entries != nullptr)
        for (TQSelectionEntry *t_entry = m_entries; t_count == 0 || t_entry != m_entries; t_entry = t_entry->nextEntry())
            t_count++;
    return t_count;
}

bool TQSelectionList::canDeleteAll()
{
    purge();
    if (m_entries == nullptr)
        return true;
    TQSelectionEntry *t_entry = m_entries;
    do
    {
        if (!t_entry->getObject()->checkDeletable(true))
            return false;
        t_entry = t_entry->nextEntry();
    } while (t_entry != m_entries);
    return true;
}

TQObject *TQSelectionList::duplicate(TQObject *object)
{
    purge();
    sortByLayer();
    std::vector<TQObjectHandle *> t_sources;
    if (m_entries != nullptr)
    {
        TQSelectionEntry *t_entry = m_entries;
        do
        {
            t_sources.push_back(t_entry->getHandle()->retain());
            t_entry = t_entry->nextEntry();
        } while (t_entry != m_entries);
    }
    clear(false);
    TQObjectHandle *t_wanted = nullptr;
    for (TQObjectHandle *t_source : t_sources)
    {
        TQObject *t_object = t_source->get();
        if (t_object != nullptr && t_object->isControl())
        {
            TQControl *t_copy = static_cast<TQControl *>(t_object)->clone(true, 0, false);
            if (t_copy != nullptr)
            {
                t_copy->select();
                if (t_object == object && t_wanted == nullptr && t_copy->getHandle() != nullptr)
                    t_wanted = t_copy->getHandle()->retain();
                t_object->deselect();
                add(t_copy, false);
            }
        }
        t_source->release();
    }
    TQObject *t_result = t_wanted != nullptr ? t_wanted->get() : nullptr;
    if (t_wanted != nullptr)
        t_wanted->release();
    Notify(t_result);
    return t_result;
}

bool TQSelectionList::group(uint16_t line, uint16_t column, TQGroup *&r_group)
{
    r_group = nullptr;
    purge();
    if (TQresult != nullptr)
        TQresult->clear();
    if (m_entries == nullptr || !IsControlType(m_entries->getObject()->getType()))
        return true;
    TQObject *t_container = m_entries->getObject()->getOwner();
    TQSelectionEntry *t_entry = m_entries;
    do
    {
        TQObject *t_object = t_entry->getObject();
        uint16_t t_error = 0;
        if (t_object->getType() == kTQObjectTypeGroup &&
            (t_object->getFlags() & kTQGroupFlagSharedBehavior) != 0)
            t_error = kTQExecErrorGroupSharedGroup;
        else if (!t_object->isControl() || t_object->getOwner() != t_container)
            t_error = kTQExecErrorGroupOtherCards;
        if (t_error != 0)
        {
            if (TQExecErrors != nullptr)
                TQExecErrors->addCode(t_error, line, column);
            return false;
        }
        t_entry = t_entry->nextEntry();
    } while (t_entry != m_entries);
    if (t_container == nullptr)
        return true;

    TQGroup *t_group = TQGroupTakeForGrouping(t_container->getStackObject());
    if (t_group == nullptr)
        return false;
    sortByLayer();
    TQControl *t_chain = nullptr;
    while (m_entries != nullptr)
    {
        TQControl *t_control = static_cast<TQControl *>(m_entries->getObject());
        destroyEntry(m_entries);
        // Taken out as they are, open, for the group to adopt.
        if (t_container->getType() == kTQObjectTypeCard)
            static_cast<TQCard *>(t_container)->removeControlEntry(t_control);
        else
            static_cast<TQGroup *>(t_container)->removeChild(t_control);
        t_control->appendToList(t_chain);
    }

    t_group->makeFromControls(t_chain, t_container);
    add(t_group, false);
    Notify(t_group);
    r_group = t_group;
    return true;
}

bool TQSelectionList::copyOrCut(bool cut)
{
    purge();
    if (m_entries == nullptr)
        return false;
    TQObjectPickleContext *t_pickle = TQObjectPickleBegin(true);
    if (t_pickle == nullptr)
        return false;
    TQSelectionEntry *t_entry = m_entries;
    do
    {
        TQObject *t_object = t_entry->getObject();
        TQObject *t_card = t_object->getStackCurrentCard();
        TQObjectPickleAddObject(t_pickle, t_object, t_card != nullptr ? t_card->getId() : 0);
        t_entry = t_entry->nextEntry();
    } while (t_entry != m_entries);
    TQDataRef t_data = nullptr;
    if (!TQObjectPickleEnd(t_pickle, t_data))
        t_data = nullptr;
    else if (TQDataIsEmpty(t_data))
    {
        TQValueRelease(t_data);
        return false;
    }

    TQClipboard *t_clipboard = TQClipboardGetSystem();
    if (t_clipboard == nullptr)
    {
        TQValueRelease(t_data);
        return false;
    }
    t_clipboard->lock(true);
    t_clipboard->clear();
    if (t_data == nullptr || !t_clipboard->addObjects(t_data))
    {
        // Nothing is cut when the clipboard did not take the objects.
        t_clipboard->unlock();
        if (TQresult != nullptr)
            (void)TQresult->setCString("can't write to clipboard");
        TQValueRelease(t_data);
        return true;
    }
    // Other programs can paste the picture of a lone image.
    if (m_entries->nextEntry() == m_entries)
        (void)TQImageAddToClipboard(m_entries->getObject(), *t_clipboard);
    t_clipboard->unlock();
    TQValueRelease(t_data);
    if (!cut)
        return true;

    TQObjectHandle *t_stack = m_entries->getObject()->getStack();
    while (m_entries != nullptr)
    {
        TQSelectionEntry *t_first = m_entries;
        t_first->removeFromList(m_entries);
        TQObject *t_object = t_first->getObject();
        if (t_object != nullptr && t_object->deleteObject(true))
        {
            if (t_object->getType() == kTQObjectTypeStack)
                g_stacks_to_destroy.remove(static_cast<TQStack *>(t_object));
            t_object->scheduleDeletion(false);
        }
        delete t_first;
    }
    if (t_stack != nullptr)
    {
        Notify(t_stack->get());
        t_stack->release();
    }
    return true;
}

bool TQSelectionList::copy()
{
    return copyOrCut(false);
}

bool TQSelectionList::cut()
{
    return copyOrCut(true);
}

bool TQSelectionList::copyFromKeyboard()
{
    return WithErrorsLocked([this] { return copyOrCut(false); });
}

bool TQSelectionList::cutFromKeyboard()
{
    return WithErrorsLocked([this] { return copyOrCut(true); });
}

bool TQSelectionList::deleteSelected()
{
    if (m_entries == nullptr)
        return false;
    purge();
    if (m_entries == nullptr)
        return false;
    TQSelectionEntry *t_entry = m_entries;
    do
    {
        if (!t_entry->getObject()->checkDeletable(true))
            return false;
        t_entry = t_entry->nextEntry();
    } while (t_entry != m_entries);

    g_undo_list.clear();
    TQObjectHandle *t_stack = m_entries->getObject()->getStack();
    // Deleted bottom first, each noted at the layer it had before any went:
    // undone in that order, every control lands where it was.
    sortByLayer();
    std::vector<uint16_t> t_layers;
    t_entry = m_entries;
    do
    {
        t_layers.push_back(TQControlLayerOnCard(t_entry->getObject()));
        t_entry = t_entry->nextEntry();
    } while (t_entry != m_entries);
    for (size_t t_index = 0; m_entries != nullptr; t_index++)
    {
        TQSelectionEntry *t_first = m_entries;
        t_first->removeFromList(m_entries);
        TQObject *t_object = t_first->getObject();
        if (t_object != nullptr && t_object->isControl())
        {
            uint16_t t_layer = t_layers[t_index];
            TQObject *t_card = t_object->getStackCurrentCard();
            // Deselected first: a deleted control keeps no selection state
            // for the undo that brings it back.
            t_object->deselect();
            if (static_cast<TQControl *>(t_object)->deleteWithSavedState(true))
            {
                TQUndoRecord *t_record = new (std::nothrow) TQUndoRecord;
                if (t_record != nullptr)
                {
                    t_record->kind = kTQUndoDeleted;
                    t_record->layer = t_layer;
                    if (t_card != nullptr && t_card->getHandle() != nullptr)
                        t_record->card = t_card->getHandle()->retain();
                    g_undo_list.recordAction(t_object, t_record);
                }
                else
                    t_object->scheduleDeletion(false);
                t_first->dropHandle();
            }
        }
        delete t_first;
    }
    if (t_stack != nullptr)
    {
        Notify(t_stack->get());
        t_stack->release();
    }
    return true;
}

bool TQSelectionList::deleteFromKeyboard()
{
    return WithErrorsLocked([this] { return deleteSelected(); });
}

// ---- moving with the mouse ----

void TQSelectionList::setDragStart(int16_t x, int16_t y, bool duplicate)
{
    // A drag that never ended (its control went) leaves nothing hidden.
    setHandlesHidden(false);
    if (m_entries == nullptr)
        return;
    m_duplicate_on_drag = duplicate;
    m_start_x = m_drag_x = x;
    m_start_y = m_drag_y = y;
}

void TQSelectionList::continueDrag(int16_t x, int16_t y)
{
    purge();
    if (m_entries == nullptr)
        return;
    int32_t t_moved_x = int32_t(m_drag_x) - m_start_x;
    int32_t t_moved_y = int32_t(m_drag_y) - m_start_y;
    int32_t t_dx = int32_t(x) - m_drag_x;
    int32_t t_dy = int32_t(y) - m_drag_y;

    // The first object snaps to the grid; the pointer is corrected so that
    // the others move by the same amount.
    TQObject *t_first = m_entries->getObject();
    TQRectangle t_first_rect = t_first->getRect();
    int16_t t_left = int16_t(t_first_rect.x + t_dx);
    int16_t t_top = int16_t(t_first_rect.y + t_dy);
    TQGridSnapCoordinate(&t_left);
    TQGridSnapCoordinate(&t_top);
    if (m_duplicate_on_drag && (t_left != t_first_rect.x || t_top != t_first_rect.y) && t_first->isControl())
    {
        m_duplicate_on_drag = false;
        TQObject *t_copy = duplicate(t_first);
        if (t_copy != nullptr)
        {
            t_copy->setFlag(false, kTQControlFlagLockLocation);
            t_first->setState(false, kTQControlStateMoving | kTQControlStatePressed);
            t_copy->setState(true, kTQControlStateMoving | kTQControlStatePressed);
            makeFirst(t_copy);
        }
        continueDrag(x, y);
        return;
    }
    int32_t t_start_left = int32_t(t_first_rect.x) - t_moved_x;
    int32_t t_start_top = int32_t(t_first_rect.y) - t_moved_y;
    int32_t t_pointer_x = m_start_x + (int32_t(t_left) - t_start_left);
    int32_t t_pointer_y = m_start_y + (int32_t(t_top) - t_start_top);
    t_dx = t_pointer_x - m_drag_x;
    t_dy = t_pointer_y - m_drag_y;
    if (t_dx != 0 || t_dy != 0)
        setHandlesHidden(true);

    TQSelectionEntry *t_entry = m_entries;
    do
    {
        TQObject *t_object = t_entry->getObject();
        if (t_object->isControl() && (t_object->getFlags() & kTQControlFlagLockLocation) == 0)
        {
            TQRectangle t_rect = t_object->getRect();
            t_rect.x = int16_t(t_rect.x + t_dx);
            t_rect.y = int16_t(t_rect.y + t_dy);
            static_cast<TQControl *>(t_object)->layerSetRect(t_rect, true);
            (void)t_object->updateParentGroupBounds();
        }
        t_entry = t_entry->nextEntry();
    } while (t_entry != m_entries);
    m_drag_x = int16_t(t_pointer_x);
    m_drag_y = int16_t(t_pointer_y);
}

bool TQSelectionList::endDrag()
{
    setHandlesHidden(false);
    purge();
    if (m_entries == nullptr || (m_drag_x == m_start_x && m_drag_y == m_start_y))
        return false;
    g_undo_list.clear();
    TQSelectionEntry *t_entry = m_entries;
    do
    {
        TQUndoRecord *t_record = new (std::nothrow) TQUndoRecord;
        if (t_record != nullptr)
        {
            t_record->kind = kTQUndoMove;
            t_record->dx = int16_t(m_drag_x - m_start_x);
            t_record->dy = int16_t(m_drag_y - m_start_y);
            g_undo_list.recordAction(t_entry->getObject(), t_record);
        }
        t_entry = t_entry->nextEntry();
    } while (t_entry != m_entries);
    return true;
}

void TQSelectionList::setHandlesHidden(bool hidden)
{
    if (g_hide_handles == hidden)
        return;
    g_hide_handles = hidden;
    eachObject([](TQObject *object) {
        if (object->isControl())
            static_cast<TQControl *>(object)->redrawSelectionHandles(object->getRect());
    });
}

void TQSelectionList::redrawAll()
{
    eachObject([](TQObject *object) {
        if (object->isControl())
            static_cast<TQControl *>(object)->layerRedrawAll();
        else if (TQStack *t_stack = object->getStackObject())
            t_stack->dirtyAll();
    });
}
