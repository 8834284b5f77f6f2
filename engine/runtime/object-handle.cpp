/*
 * Allocates a handle holding one reference, and frees it when the inline release drops the count
 * to zero.
 */
#include "engine/runtime/object-handle.h"

#include <new>

TQObjectHandle *TQObjectHandle::create(TQObject *object)
{
    TQObjectHandle *t_handle = new (std::nothrow) TQObjectHandle;
    if (t_handle == nullptr)
        return nullptr;
    t_handle->m_references = 1;
    t_handle->m_object = object;
    return t_handle;
}

void TQObjectHandle::destroy()
{
    delete this;
}
