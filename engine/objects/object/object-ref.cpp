// A card's reference to one of the controls shown on it.
#include "engine/objects/object/object-ref.h"

#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"

// Turns a stored control id into a live object: getObject asks getHandle, which looks the id up in
// the stack of the card given to resolve and keeps a retained handle for later calls. The control
// and card handles each hold one reference, released on replacement or here. Without a live card
// only an already cached control can be reached.
TQObjectRef::~TQObjectRef()
{
    if (m_control != nullptr)
        m_control->release();
    if (m_card != nullptr)
        m_card->release();
}

void TQObjectRef::resolve(TQObject *card)
{
    TQObjectHandle *t_old = m_card;
    // The new handle is retained before the old one is released, so resolving to the same card
    // again cannot drop its last reference in between.
    m_card = card != nullptr && card->getHandle() != nullptr ? card->getHandle()->retain() : nullptr;
    if (t_old != nullptr)
        t_old->release();
    if (m_control != nullptr)
    {
        // The cached control may belong to the previous card's stack, so the id is looked up
        // afresh; an uncached reference stays lazy.
        dropHandle();
        (void)getHandle();
    }
}

void TQObjectRef::bind(TQObject *control)
{
    dropHandle();
    if (control == nullptr)
        return;
    m_id = control->getId();
    if (control->getHandle() != nullptr)
        m_control = control->getHandle()->retain();
}

TQObjectHandle *TQObjectRef::getHandle()
{
    if (m_control != nullptr)
        return m_control;
    TQObject *t_card = getCard();
    if (t_card == nullptr)
        return nullptr;
    TQStack *t_stack = t_card->getStackObject();
    TQObject *t_control = t_stack != nullptr ? t_stack->findObjectById(49, m_id) : nullptr;
    if (t_control == nullptr || t_control->getHandle() == nullptr)
        return nullptr;
    m_control = t_control->getHandle()->retain();
    return m_control;
}

TQObject *TQObjectRef::getObject()
{
    TQObjectHandle *t_handle = getHandle();
    if (t_handle == nullptr)
        return nullptr;
    TQObject *t_object = t_handle->get();
    if (t_object == nullptr)
    {
        // The control went; the next use looks the id up again.
        dropHandle();
        // One retry only; a second miss yields null.
        t_handle = getHandle();
        t_object = t_handle != nullptr ? t_handle->get() : nullptr;
    }
    return t_object;
}

void TQObjectRef::dropHandle()
{
    if (m_control != nullptr)
        m_control->release();
    m_control = nullptr;
}

void TQObjectRef::setId(uint32_t id)
{
    dropHandle();
    m_id = id;
}

bool TQObjectRef::visit(uint32_t options, uint32_t part, TQObjectVisitor *visitor)
{
    TQObject *t_object = getObject();
    return t_object == nullptr || t_object->visit(options, part, visitor);
}
