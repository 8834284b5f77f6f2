// The base of everything the engine keeps in intrusive lists. A node lives in
// a circular doubly linked ring; a list is a pointer to its head node (null
// when empty) and the head's previous node is the tail. A node in no list is
// a ring of one.
#pragma once

#include <cstdint>

class TQDLList
{
public:
    TQDLList() : m_next(this), m_prev(this) {}
    // A copy starts out alone: links belong to the node, not to its contents.
    TQDLList(const TQDLList &) : m_next(this), m_prev(this) {}
    TQDLList &operator=(const TQDLList &) { return *this; }

    // Unlinks the node from its ring. A list whose head it is must be updated
    // first with removeFromList.
    virtual ~TQDLList();

    // Does nothing; kept as a slot that subclasses may take over.
    virtual void hook();

    // Counts every change of links in any ring whose nodes count them, so
    // that what is built from a ring can be kept until one happens.
    static uint64_t linkChanges() { return s_link_changes; }

    TQDLList *next() const { return m_next; }
    TQDLList *prev() const { return m_prev; }

    // The list is always given as its head pointer, which these update.
    //
    // Links this node's whole ring, in its order, in after the tail.
    void appendToList(TQDLList *&x_list);
    // Links this node's ring in front of the head; this node becomes the head.
    void prependToList(TQDLList *&x_list);
    // Makes this node the head, taking it out of wherever it was first.
    void moveToHead(TQDLList *&x_list);
    // Takes this node out of the list and leaves it alone; returns it.
    TQDLList *removeFromList(TQDLList *&x_list);
    // Inserts this node's ring before the other node so that this node is
    // directly in front of it, its successor first.
    void spliceBefore(TQDLList *other);
    // Joins the other ring after this ring's last node.
    void concatenate(TQDLList *other);

    // The same operations on lists typed as a subclass's head pointer.
    template <typename T>
    void appendToList(T *&x_list)
    {
        TQDLList *t_list = x_list;
        appendToList(t_list);
        x_list = static_cast<T *>(t_list);
    }
    template <typename T>
    void prependToList(T *&x_list)
    {
        TQDLList *t_list = x_list;
        prependToList(t_list);
        x_list = static_cast<T *>(t_list);
    }
    template <typename T>
    void moveToHead(T *&x_list)
    {
        TQDLList *t_list = x_list;
        moveToHead(t_list);
        x_list = static_cast<T *>(t_list);
    }
    template <typename T>
    TQDLList *removeFromList(T *&x_list)
    {
        TQDLList *t_list = x_list;
        TQDLList *t_node = removeFromList(t_list);
        x_list = static_cast<T *>(t_list);
        return t_node;
    }

protected:
    // Only the rings that something is kept for count their changes: the
    // many others (lines remade by each layout, queued events) would void
    // it for nothing.
    virtual bool countsLinkChanges() const { return false; }

private:
    // Unlinks from the ring and makes a ring of one.
    void unlink();
    void noteLinkChange() const
    {
        if (countsLinkChanges())
            s_link_changes++;
    }

    static uint64_t s_link_changes;
    TQDLList *m_next;
    TQDLList *m_prev;
};
