// The references queued events hold on stacks and objects. Events keep the
// object itself; its handle, held here, tells whether it still exists when
// the event is dispatched.

#include "engine/objects/messages/event-references.h"

#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"

#include <new>

namespace
{

struct Reference
{
    const TQObject *object;
    TQObjectHandle *handle;
    uint32_t count;
};

Reference *s_references = nullptr;
uint32_t s_count = 0;
uint32_t s_capacity = 0;

// The entry of the object: a live one first, since an address may be reused
// once its object is gone.
Reference *Find(const TQObject *object)
{
    Reference *t_dead = nullptr;
    for (uint32_t i = 0; i < s_count; i++)
        if (s_references[i].object == object)
        {
            if (s_references[i].handle->isValid())
                return &s_references[i];
            if (t_dead == nullptr)
                t_dead = &s_references[i];
        }
    return t_dead;
}

}  // namespace

void TQEventReferenceRetain(TQObject *object)
{
    Reference *t_entry = Find(object);
    if (t_entry != nullptr && t_entry->handle->isValid())
    {
        t_entry->count++;
        return;
    }
    // An object whose references are removed is already gone for events.
    if (object->getHandle() == nullptr)
        return;
    if (s_count == s_capacity)
    {
        uint32_t t_capacity = s_capacity == 0 ? 8 : s_capacity * 2;
        Reference *t_grown = new (std::nothrow) Reference[t_capacity];
        // Out of memory the event holds nothing and its object reads as gone.
        if (t_grown == nullptr)
            return;
        for (uint32_t i = 0; i < s_count; i++)
            t_grown[i] = s_references[i];
        delete[] s_references;
        s_references = t_grown;
        s_capacity = t_capacity;
    }
    s_references[s_count++] = {object, object->getHandle()->retain(), 1};
}

void TQEventReferenceRelease(TQObject *object)
{
    Reference *t_entry = Find(object);
    if (t_entry == nullptr || --t_entry->count != 0)
        return;
    t_entry->handle->release();
    *t_entry = s_references[--s_count];
}

bool TQEventReferenceIsAlive(TQObject *object)
{
    Reference *t_entry = Find(object);
    return t_entry != nullptr && t_entry->handle->isValid();
}

void TQEventReferencesClear()
{
    for (uint32_t i = 0; i < s_count; i++)
        s_references[i].handle->release();
    delete[] s_references;
    s_references = nullptr;
    s_count = 0;
    s_capacity = 0;
}
