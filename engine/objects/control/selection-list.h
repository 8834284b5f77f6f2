// The objects selected in the edit tools: controls of one card, or a card or
// a stack. The list holds weak handles and never owns an object; one whose
// object was deleted drops out the next time the list is used.
#pragma once

#include "engine/runtime/dllist.h"
#include "foundation/value.h"

#include <cstdint>

class TQObject;
class TQObjectHandle;
class TQGroup;
class TQStack;

class TQSelectionEntry : public TQDLList
{
public:
    // Selects the object while it exists.
    explicit TQSelectionEntry(TQObjectHandle *handle);
    // Deselects the object while it exists.
    ~TQSelectionEntry() override;
    TQObject *getObject() const;
    TQObjectHandle *getHandle() const { return m_handle; }
    // Lets go of the handle without deselecting (the object was deleted for
    // the undo list).
    void dropHandle();
    TQSelectionEntry *nextEntry() const { return static_cast<TQSelectionEntry *>(next()); }

private:
    TQObjectHandle *m_handle;
};

class TQSelectionList
{
public:
    TQSelectionList() = default;
    TQSelectionList(const TQSelectionList &) = delete;
    TQSelectionList &operator=(const TQSelectionList &) = delete;
    ~TQSelectionList()
    {
        m_locked = false;
        clear(false);
    }

    void purge();
    // Nothing while locked; with the message, "selectedObjectChanged" goes
    // to the object selected last.
    void clear(bool send_message);
    // Another stack, or a card or stack selected first, replaces the list.
    void add(TQObject *object, bool send_message);
    void selectOnly(TQObject *object);
    void remove(TQObject *object, bool send_message);
    void makeFirst(TQObject *object);
    // By layer on each object's card; stale entries count as layer 0.
    void sortByLayer();
    // Retained, or null when nothing is selected.
    TQObjectHandle *getFirst();
    TQObject *getFirstObject();
    // The long ids, one a line; false with nothing given when one fails.
    bool copyLongIds(TQStringRef &r_list);
    uint32_t count();
    bool canDeleteAll();
    bool isEmpty() const { return m_entries == nullptr; }
    bool isSelected(TQObject *object);

    // Copies of the selected controls become the selection; the copy of
    // the given object is answered.
    TQObject *duplicate(TQObject *object);
    // The selected controls into a new group; kTQExecErrorGroupSharedGroup
    // and kTQExecErrorGroupOtherCards at the line and column give false. True
    // without a group when nothing fits.
    bool group(uint16_t line, uint16_t column, TQGroup *&r_group);
    bool copy();
    bool cut();
    bool copyFromKeyboard();
    bool cutFromKeyboard();
    bool deleteSelected();
    bool deleteFromKeyboard();

    void setDragStart(int16_t x, int16_t y, bool duplicate);
    void continueDrag(int16_t x, int16_t y);
    bool endDrag();
    void redrawAll();
    // Sets g_hide_handles; a change redraws where the handles are.
    void setHandlesHidden(bool hidden);

    void setLocked(bool on) { m_locked = on; }
    bool isLocked() const { return m_locked; }

private:
    // Each selected object that still exists, in order.
    template <typename Visit> void eachObject(Visit visit)
    {
        purge();
        TQSelectionEntry *t_entry = m_entries;
        while (t_entry != nullptr)
        {
            visit(t_entry->getObject());
            t_entry = t_entry->nextEntry();
            if (t_entry == m_entries)
                break;
        }
    }
    void destroyEntry(TQSelectionEntry *entry);
    bool copyOrCut(bool cut);
    TQSelectionEntry *findEntry(TQObject *object);

    TQSelectionEntry *m_entries = nullptr;
    int16_t m_start_x = 0;
    int16_t m_start_y = 0;
    int16_t m_drag_x = 0;
    int16_t m_drag_y = 0;
    bool m_locked = false;
    bool m_duplicate_on_drag = false;
};

// The engine's selection.
extern TQSelectionList g_selection_list;

// The groups ungrouped, newest first, which grouping takes again so that an
// ungroup and a group give back the same group; freed at engine close.
extern TQGroup *g_ungrouped_groups;
void TQUngroupedGroupsClear();
// The group that grouping fills: the newest ungrouped one, else a copy of
// the template group with a new id of the stack. Null out of memory.
TQGroup *TQGroupTakeForGrouping(TQStack *stack);
