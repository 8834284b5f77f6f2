// The last user action that can be undone: one entry per object involved,
// each with a record only the object's class reads. Undoing turns every
// record into the one that redoes the action, so a second undo redoes.
#pragma once

#include "engine/runtime/dllist.h"
#include "engine/runtime/geometry.h"

#include <cstdint>

class TQObject;
class TQObjectHandle;
class TQParagraph;

constexpr uint32_t kTQUndoMove = 0;
constexpr uint32_t kTQUndoResize = 1;
// A deleted control, owned by its entry until undone.
constexpr uint32_t kTQUndoDeleted = 2;
// The redo form of a deletion: the control is to be deleted again.
constexpr uint32_t kTQUndoDeleteAgain = 3;
// Field text edits carry the paragraphs they replaced.
constexpr uint32_t kTQUndoFieldTypingFirst = 4;
constexpr uint32_t kTQUndoFieldTypingLast = 7;
constexpr uint32_t kTQUndoPaint = 8;

struct TQUndoRecord
{
    uint32_t kind = 0;
    // Move: the offset of the action.
    int16_t dx = 0;
    int16_t dy = 0;
    // Resize: the rectangle before the action.
    TQRectangle rect = {0, 0, 0, 0};
    // Deletion: the layer on its card, and the card (retained), since a
    // control taken off an open card is owned by the stack meanwhile.
    uint16_t layer = 0;
    TQObjectHandle *card = nullptr;
    // Field edits: a ring of saved paragraphs, destroyed with the record;
    // where the edit starts, where moved text came from, and how many
    // characters were put in.
    TQParagraph *paragraphs = nullptr;
    int32_t start = 0;
    int32_t old_start = 0;
    int32_t count = 0;
};

class TQUndoEntry : public TQDLList
{
public:
    TQUndoEntry(TQObject *object, TQUndoRecord *record) : m_object(object), m_record(record) {}
    TQObject *getObject() const { return m_object; }
    TQUndoRecord *getRecord() const { return m_record; }
    TQUndoEntry *nextEntry() const { return static_cast<TQUndoEntry *>(next()); }
    TQUndoEntry *prevEntry() const { return static_cast<TQUndoEntry *>(prev()); }
    // Frees what the record holds (a deleted control with it) and the record.
    void destroyContents();
    // The object is being destroyed by others: the entry lets go of it.
    void dropObject() { m_object = nullptr; }

private:
    TQObject *m_object;
    TQUndoRecord *m_record;
};

class TQUndoList
{
public:
    TQUndoList() = default;
    TQUndoList(const TQUndoList &) = delete;
    TQUndoList &operator=(const TQUndoList &) = delete;
    ~TQUndoList() { clear(); }

    // Appends an entry that takes the record, then sends "undoChanged" to
    // the default stack's current card when there is one. A record that
    // cannot be kept is freed as the entry would free it.
    void recordAction(TQObject *object, TQUndoRecord *record);
    void clear();
    // An object going away takes its entry with it.
    void forgetObject(TQObject *object);
    TQObject *getFirstObject() const;
    TQUndoRecord *getFirstRecord() const;
    // The newest entry, which typing may extend; null on an empty list.
    TQUndoEntry *getLastEntry() const { return m_entries != nullptr ? m_entries->prevEntry() : nullptr; }
    bool isEmpty() const { return m_entries == nullptr; }
    // False on an empty list. Each object undoes its record, first to last;
    // the list then holds the entries in reverse order.
    bool undo();

private:
    void destroyEntry(TQUndoEntry *entry);

    TQUndoEntry *m_entries = nullptr;
    // The entries an undo has yet to replay, and those it has.
    TQUndoEntry *m_pending = nullptr;
    TQUndoEntry *m_done = nullptr;
};

// The control's layer on the current card of its stack: its count among
// the card's controls, those in groups included; 0 when it is not there.
uint16_t TQControlLayerOnCard(TQObject *object);

// The engine's undo list.
extern TQUndoList g_undo_list;
