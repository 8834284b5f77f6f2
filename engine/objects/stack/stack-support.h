// What the parts of the stack class share: steps along the rings of its
// objects and substacks, handle and string upkeep, the plain send, and the
// chunk kinds both a reference and the arrow keys name.
#pragma once

#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace tq_stack_support
{

// Chunk kinds of a reference.
constexpr uint32_t kKindFirst = 11;
constexpr uint32_t kKindLast = 21;
constexpr uint32_t kKindNext = 22;
constexpr uint32_t kKindPrevious = 23;

// A copy of the engine's template card (a plain card before engine open
// makes one) with an id of the stack.
TQObject *CardCreateFromTemplate(TQStack *stack);

// A card told that the pointer left it; other objects are passed over.
void CardMouseLeave(TQObject *card);

inline TQObject *Next(TQObject *object)
{
    return static_cast<TQObject *>(object->next());
}

inline TQObject *Prev(TQObject *object)
{
    return static_cast<TQObject *>(object->prev());
}

inline TQStack *NextStack(TQStack *stack)
{
    return static_cast<TQStack *>(stack->next());
}

inline void AssignString(TQStringRef &x_field, TQStringRef value)
{
    TQStringRef t_old = x_field;
    x_field = TQValueRetain(value != nullptr ? value : kTQEmptyString);
    if (t_old != nullptr)
        TQValueRelease(t_old);
}

inline bool HandleDesignates(TQObjectHandle *handle, const TQObject *object)
{
    return handle != nullptr && handle->get() == object;
}

inline void ReleaseHandle(TQObjectHandle *&x_handle)
{
    if (x_handle != nullptr)
        x_handle->release();
    x_handle = nullptr;
}

// The index-th object of the ring, counting from the ring's first; null past its end.
TQObject *RingAt(TQObject *ring, uindex_t index);

inline bool NameIs(TQNameRef name, TQStringRef text)
{
    return TQStringIsEqualTo(TQNameGetString(name), text, kTQStringCompareCaseless);
}

// The message without parameters; not handled without an object.
TQMessageStatus SendPlain(TQObject *object, TQNameRef message);

// Clears the pointer when it holds the stack, letting the event queue's hold
// on the stack go.
void ReleaseEventStack(TQStack *&x_stack, TQStack *stack);

}  // namespace tq_stack_support
