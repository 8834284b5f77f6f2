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

TQObjectHandle *TQObjectHandle::retain()
{
    m_references += 1;
    return this;
}

void TQObjectHandle::release()
{
    m_references -= 1;
    if (m_references == 0)
        delete this;
}
