// The objects that show an image (buttons by icon, fields by imageSource),
// most recently registered first. Each entry holds a weak handle, so a user
// that is deleted simply drops out the next time the list is walked.
#pragma once

#include <cstdint>

class TQObject;
class TQObjectHandle;

struct TQObjectMRUEntry
{
    TQObjectHandle *object = nullptr;
    TQObjectMRUEntry *previous = nullptr;
    TQObjectMRUEntry *next = nullptr;
};

// False when the object has no handle to hold.
[[nodiscard]] bool TQObjectMRUEntryInit(TQObjectMRUEntry &entry, TQObject *object);
void TQObjectMRUEntryRelease(TQObjectMRUEntry &entry);
// The object, or null once it was deleted.
TQObject *TQObjectMRUEntryGetObject(const TQObjectMRUEntry *entry);
TQObjectMRUEntry *TQObjectMRUEntryGetNext(const TQObjectMRUEntry *entry);
void TQObjectMRUListPush(TQObjectMRUEntry *&x_first, TQObjectMRUEntry *entry);
void TQObjectMRUListUnlink(TQObjectMRUEntry *&x_first, TQObjectMRUEntry *entry);

class TQObjectMRUList
{
public:
    TQObjectMRUList() = default;
    TQObjectMRUList(const TQObjectMRUList &) = delete;
    TQObjectMRUList &operator=(const TQObjectMRUList &) = delete;
    ~TQObjectMRUList() { clear(); }

    // Moves the object's entry to the front, or adds one there; entries of
    // deleted objects met on the way go. Out of memory the list stays as it
    // was.
    void bringToFront(TQObject *object);
    // Asks every living user whether it still shows the image (it redraws
    // when it does); those that do not, are gone, or are told the image is
    // deleted leave the list. Users registered while they are asked stay.
    template <typename Ask>
    void notify(bool deleting, Ask &&ask)
    {
        // The askers redraw, and a redraw registers again: walk a detached
        // list so that those registrations land in a fresh one.
        TQObjectMRUEntry *t_walk = m_first;
        m_first = nullptr;
        TQObjectMRUEntry *t_kept = nullptr;
        TQObjectMRUEntry *t_kept_last = nullptr;
        while (t_walk != nullptr)
        {
            TQObjectMRUEntry *t_entry = t_walk;
            t_walk = t_entry->next;
            t_entry->previous = t_entry->next = nullptr;
            TQObject *t_user = TQObjectMRUEntryGetObject(t_entry);
            if (t_user != nullptr && ask(t_user) && !deleting)
            {
                t_entry->previous = t_kept_last;
                (t_kept_last != nullptr ? t_kept_last->next : t_kept) = t_entry;
                t_kept_last = t_entry;
                continue;
            }
            dropEntry(t_entry);
        }
        appendChain(t_kept);
    }
    bool isEmpty() const { return m_first == nullptr; }
    const TQObjectMRUEntry *first() const { return m_first; }
    void clear();

private:
    bool contains(const TQObject *object) const;
    // Links the kept entries after those registered meanwhile, once each.
    void appendChain(TQObjectMRUEntry *chain);
    static void dropEntry(TQObjectMRUEntry *entry);

    TQObjectMRUEntry *m_first = nullptr;
};
