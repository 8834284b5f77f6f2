// Intrusive circular doubly linked rings.

#include "engine/runtime/dllist.h"

uint64_t TQDLList::s_link_changes = 0;

TQDLList::~TQDLList()
{
    // What the node was no longer shows here: a node still in a ring counts.
    if (m_next != this)
        s_link_changes++;
    m_next->m_prev = m_prev;
    m_prev->m_next = m_next;
}

void TQDLList::hook() {}

void TQDLList::unlink()
{
    noteLinkChange();
    m_next->m_prev = m_prev;
    m_prev->m_next = m_next;
    m_next = this;
    m_prev = this;
}

void TQDLList::appendToList(TQDLList *&x_list)
{
    noteLinkChange();
    if (x_list == nullptr)
    {
        x_list = this;
        return;
    }
    x_list->concatenate(this);
}

void TQDLList::prependToList(TQDLList *&x_list)
{
    noteLinkChange();
    // Prepending is appending to the ring and then moving the head back.
    appendToList(x_list);
    x_list = this;
}

void TQDLList::moveToHead(TQDLList *&x_list)
{
    if (x_list == this)
        return;
    unlink();
    prependToList(x_list);
}

TQDLList *TQDLList::removeFromList(TQDLList *&x_list)
{
    noteLinkChange();
    if (x_list == this)
        x_list = m_next != this ? m_next : nullptr;
    unlink();
    return this;
}

void TQDLList::spliceBefore(TQDLList *other)
{
    noteLinkChange();
    // The ring goes in starting with this node's successor, so that this node
    // ends up last, directly in front of the other.
    TQDLList *t_first = m_next;
    TQDLList *t_before = other->m_prev;
    t_before->m_next = t_first;
    t_first->m_prev = t_before;
    m_next = other;
    other->m_prev = this;
}

void TQDLList::concatenate(TQDLList *other)
{
    noteLinkChange();
    TQDLList *t_last = m_prev;
    TQDLList *t_other_last = other->m_prev;
    t_last->m_next = other;
    other->m_prev = t_last;
    t_other_last->m_next = this;
    m_prev = t_other_last;
}
