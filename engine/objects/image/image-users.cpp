// The objects that show an image, told when it changes or goes away.
#include "engine/objects/image/image-users.h"

#include "engine/objects/object/object.h"
#include "engine/runtime/object-handle.h"

#include <new>

// On false the entry is left untouched and holds nothing, so the caller may delete it without a
// release. On true it owns one reference to the handle, to be given back by
// TQObjectMRUEntryRelease.
bool TQObjectMRUEntryInit(TQObjectMRUEntry &entry, TQObject *object)
{
    TQObjectHandle *t_handle = object != nullptr ? object->getHandle() : nullptr;
    if (t_handle == nullptr)
        return false;
    entry.object = t_handle->retain();
    entry.previous = entry.next = nullptr;
    return true;
}

void TQObjectMRUEntryRelease(TQObjectMRUEntry &entry)
{
    if (entry.object != nullptr)
        entry.object->release();
    entry.object = nullptr;
}

TQObject *TQObjectMRUEntryGetObject(const TQObjectMRUEntry *entry)
{
    return entry != nullptr && entry->object != nullptr ? entry->object->get() : nullptr;
}

TQObjectMRUEntry *TQObjectMRUEntryGetNext(const TQObjectMRUEntry *entry)
{
    return entry != nullptr ? entry->next : nullptr;
}

void TQObjectMRUListPush(TQObjectMRUEntry *&x_first, TQObjectMRUEntry *entry)
{
    entry->previous = nullptr;
    entry->next = x_first;
    if (x_first != nullptr)
        x_first->previous = entry;
    x_first = entry;
}

// Clears the entry's own links as well, so it can be pushed again at once. Anyone walking the list
// must read next before calling this.
void TQObjectMRUListUnlink(TQObjectMRUEntry *&x_first, TQObjectMRUEntry *entry)
{
    if (entry->previous != nullptr)
        entry->previous->next = entry->next;
    else
        x_first = entry->next;
    if (entry->next != nullptr)
        entry->next->previous = entry->previous;
    entry->previous = entry->next = nullptr;
}

void TQObjectMRUList::dropEntry(TQObjectMRUEntry *entry)
{
    TQObjectMRUEntryRelease(*entry);
    delete entry;
}

// Bringing C forward in A, B, C gives C, A, B. The walk ends at the object's entry, so dead
// entries behind it wait for a later walk.
void TQObjectMRUList::bringToFront(TQObject *object)
{
    if (object == nullptr)
        return;
    TQObjectMRUEntry *t_entry = m_first;
    while (t_entry != nullptr)
    {
        // Taken first, because unlinking clears the link and dropping frees the entry.
        TQObjectMRUEntry *t_next = t_entry->next;
        TQObject *t_user = TQObjectMRUEntryGetObject(t_entry);
        if (t_user == nullptr)
        {
            TQObjectMRUListUnlink(m_first, t_entry);
            dropEntry(t_entry);
        }
        else if (t_user == object)
        {
            if (t_entry != m_first)
            {
                TQObjectMRUListUnlink(m_first, t_entry);
                TQObjectMRUListPush(m_first, t_entry);
            }
            return;
        }
        t_entry = t_next;
    }
    t_entry = new (std::nothrow) TQObjectMRUEntry;
    if (t_entry == nullptr)
        return;
    if (!TQObjectMRUEntryInit(*t_entry, object))
    {
        delete t_entry;
        return;
    }
    TQObjectMRUListPush(m_first, t_entry);
}

bool TQObjectMRUList::contains(const TQObject *object) const
{
    for (const TQObjectMRUEntry *t_entry = m_first; t_entry != nullptr; t_entry = t_entry->next)
        if (TQObjectMRUEntryGetObject(t_entry) == object)
            return true;
    return false;
}

// Entries already in the list keep their place ahead of the chain. If A and B were kept and A
// registered again while asked, the list holds A; the chain's A is dropped as a duplicate and B is
// linked after it, giving A, B.
void TQObjectMRUList::appendChain(TQObjectMRUEntry *chain)
{
    TQObjectMRUEntry *t_tail = m_first;
    while (t_tail != nullptr && t_tail->next != nullptr)
        t_tail = t_tail->next;
    while (chain != nullptr)
    {
        TQObjectMRUEntry *t_entry = chain;
        // Advanced before the entry is relinked or deleted.
        chain = chain->next;
        t_entry->previous = t_entry->next = nullptr;
        if (contains(TQObjectMRUEntryGetObject(t_entry)))
        {
            dropEntry(t_entry);
            continue;
        }
        t_entry->previous = t_tail;
        (t_tail != nullptr ? t_tail->next : m_first) = t_entry;
        t_tail = t_entry;
    }
}

void TQObjectMRUList::clear()
{
    // Unlinking the first entry moves m_first on, which is what ends the loop.
    while (m_first != nullptr)
    {
        TQObjectMRUEntry *t_entry = m_first;
        TQObjectMRUListUnlink(m_first, t_entry);
        dropEntry(t_entry);
    }
}
