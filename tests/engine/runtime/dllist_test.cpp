/*
 * Checks an intrusive doubly linked list whose nodes form a ring, with the list itself being just
 * a pointer to its head node. The helpers build lists of tagged nodes and read a ring back as a
 * string, so that a test can compare "abc" with what an operation left. Operations that take the
 * list pointer update it when the head changes; spliceBefore and concatenate do not take it, so
 * the caller's pointer stays where it was. A null pointer is the empty list, and a node outside a
 * list is a ring of one.
 */
#include "engine/runtime/dllist.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Adds a letter to the list node, so that an order can be written as a string.
class Node : public TQDLList
{
public:
    explicit Node(char tag) : m_tag(tag) {}
    char tag() const { return m_tag; }

private:
    char m_tag;
};

// Walks the ring from a node forwards, checking every back link on the way.
std::string RingOrder(TQDLList *start)
{
    std::string t_order;
    TQDLList *t_node = start;
    do
    {
        // Reading forwards alone would miss a wrong back link, so both directions are checked at
        // each step.
        EXPECT_EQ(t_node->next()->prev(), t_node);
        t_order += static_cast<Node *>(t_node)->tag();
        // The length limit of 32 ends the walk if a damaged ring does not lead back to the start.
        t_node = t_node->next();
    } while (t_node != start && t_order.size() < 32);
    return t_order;
}

std::string ListOrder(TQDLList *list)
{
    // Null is the empty list and has no node to start from.
    return list == nullptr ? std::string() : RingOrder(list);
}

bool IsAlone(const TQDLList &node)
{
    return node.next() == &node && node.prev() == &node;
}

// Nodes tagged with the letters of tags, each alone.
std::vector<std::unique_ptr<Node>> MakeNodes(const char *tags)
{
    // The nodes are linked by address, so each is allocated separately; growing the vector then
    // moves the pointers and not the nodes.
    std::vector<std::unique_ptr<Node>> t_nodes;
    for (const char *t = tags; *t != '\0'; t++)
        t_nodes.push_back(std::make_unique<Node>(*t));
    return t_nodes;
}

// A list of the given nodes, in order.
TQDLList *MakeList(std::initializer_list<Node *> nodes)
{
    // The first append finds a null list and sets the head, and later ones leave it alone, so the
    // result is the first node given.
    TQDLList *t_list = nullptr;
    for (Node *t_node : nodes)
        t_node->appendToList(t_list);
    return t_list;
}

}  // namespace

TEST(DLListTest, ANewNodeIsARingOfOne)
{
    Node t_node('a');
    EXPECT_TRUE(IsAlone(t_node));
    // A copy must not take over the links: a plain copy of them would leave t_copy pointing at
    // t_node instead of itself.
    Node t_copy(t_node);
    EXPECT_TRUE(IsAlone(t_copy));
}

TEST(DLListTest, AppendAndPrependKeepRingOrder)
{
    auto n = MakeNodes("abcde");
    TQDLList *t_list = MakeList({n[0].get(), n[1].get()});
    EXPECT_EQ(ListOrder(t_list), "ab");

    // A ring of three appended as a whole, in its own order.
    TQDLList *t_ring = MakeList({n[2].get(), n[3].get(), n[4].get()});
    // The whole ring c, d, e goes between the tail b and the head a. The head pointer does not
    // move.
    t_ring->appendToList(t_list);
    EXPECT_EQ(t_list, n[0].get());
    EXPECT_EQ(ListOrder(t_list), "abcde");
    // The tail has no pointer of its own; it is the node before the head.
    EXPECT_EQ(t_list->prev(), n[4].get());

    auto m = MakeNodes("xy");
    TQDLList *t_other = MakeList({m[0].get(), m[1].get()});
    // The same insertion point as for an append, but the head pointer moves to x, which puts "xy"
    // in front.
    t_other->prependToList(t_list);
    EXPECT_EQ(t_list, m[0].get());
    EXPECT_EQ(ListOrder(t_list), "xyabcde");
}

TEST(DLListTest, PrependAndAppendToAnEmptyListMakeTheHead)
{
    Node a('a'), b('b');
    TQDLList *t_list = nullptr;
    a.prependToList(t_list);
    EXPECT_EQ(t_list, &a);
    EXPECT_TRUE(IsAlone(a));
    // Removing the sole node empties the list again, so b meets a null list as well.
    a.removeFromList(t_list);

    b.appendToList(t_list);
    EXPECT_EQ(t_list, &b);
    b.removeFromList(t_list);
}

TEST(DLListTest, RemoveFromList)
{
    struct Case
    {
        int remove;
        const char *order;
    };
    // Head, middle and tail of "abc".
    for (Case t_case : {Case{0, "bc"}, Case{1, "ac"}, Case{2, "ab"}})
    {
        auto n = MakeNodes("abc");
        TQDLList *t_list = MakeList({n[0].get(), n[1].get(), n[2].get()});
        Node *t_removed = n[t_case.remove].get();
        // The removed node is returned, and when it was the head the list moves on to the next
        // one: taking a from "abc" leaves "bc".
        EXPECT_EQ(t_removed->removeFromList(t_list), t_removed);
        EXPECT_TRUE(IsAlone(*t_removed));
        EXPECT_EQ(ListOrder(t_list), t_case.order) << t_case.remove;
    }

    Node t_only('a');
    TQDLList *t_list = nullptr;
    t_only.appendToList(t_list);
    t_only.removeFromList(t_list);
    EXPECT_EQ(t_list, nullptr);
    EXPECT_TRUE(IsAlone(t_only));
}

TEST(DLListTest, MoveToHead)
{
    auto n = MakeNodes("abc");
    TQDLList *t_list = MakeList({n[0].get(), n[1].get(), n[2].get()});

    // Moving the current head must change nothing.
    n[0]->moveToHead(t_list);
    EXPECT_EQ(ListOrder(t_list), "abc");

    n[2]->moveToHead(t_list);
    EXPECT_EQ(t_list, n[2].get());
    EXPECT_EQ(ListOrder(t_list), "cab");

    n[1]->moveToHead(t_list);
    EXPECT_EQ(ListOrder(t_list), "bca");

    // From another list into an empty one.
    TQDLList *t_empty = nullptr;
    // The node leaves its old ring by itself, but just the destination pointer is passed, so
    // t_list still points at b.
    n[1]->moveToHead(t_empty);
    EXPECT_EQ(t_empty, n[1].get());
    EXPECT_TRUE(IsAlone(*n[1]));
    // The old list still had b as its head pointer; fix it as the caller must.
    t_list = n[2].get();
    EXPECT_EQ(ListOrder(t_list), "ca");
}

TEST(DLListTest, SpliceBeforePutsTheNodeDirectlyInFront)
{
    auto n = MakeNodes("abc");
    TQDLList *t_list = MakeList({n[0].get(), n[1].get(), n[2].get()});
    auto m = MakeNodes("xyz");
    // The returned head is not needed, as the ring is reached through m[0].
    MakeList({m[0].get(), m[1].get(), m[2].get()});

    // x's successors come first, x last, right before c.
    m[0]->spliceBefore(n[2].get());
    EXPECT_EQ(ListOrder(t_list), "abyzxc");

    Node t_single('s');
    // Placed before a, which is still the head since no list pointer was passed. Read from a, the
    // new node therefore comes last.
    t_single.spliceBefore(n[0].get());
    EXPECT_EQ(ListOrder(t_list), "abyzxcs");
    EXPECT_EQ(n[0]->prev(), &t_single);
}

TEST(DLListTest, ConcatenateJoinsTwoRings)
{
    auto n = MakeNodes("abcd");
    TQDLList *t_first = MakeList({n[0].get(), n[1].get()});
    TQDLList *t_second = MakeList({n[2].get(), n[3].get()});
    t_first->concatenate(t_second);
    EXPECT_EQ(RingOrder(t_first), "abcd");
    // Both pointers now lead into the same ring and differ just in where reading starts.
    EXPECT_EQ(RingOrder(t_second), "cdab");
}

TEST(DLListTest, DestroyingALinkedNodeUnlinksIt)
{
    Node a('a'), c('c');
    TQDLList *t_list = MakeList({&a});
    {
        Node b('b');
        b.appendToList(t_list);
        // c follows b, so that the node destroyed at the end of the block sits in the middle and
        // both neighbours need new links.
        c.appendToList(t_list);
        EXPECT_EQ(ListOrder(t_list), "abc");
    }
    EXPECT_EQ(ListOrder(t_list), "ac");
}

TEST(DLListTest, TypedListsKeepTheirType)
{
    auto n = MakeNodes("ab");
    // The list pointer has the derived type, so tag() can be called on the head without a cast.
    Node *t_list = nullptr;
    n[0]->appendToList(t_list);
    n[1]->prependToList(t_list);
    EXPECT_EQ(t_list->tag(), 'b');
    n[0]->moveToHead(t_list);
    EXPECT_EQ(t_list->tag(), 'a');
    n[0]->removeFromList(t_list);
    EXPECT_EQ(t_list->tag(), 'b');
    n[1]->removeFromList(t_list);
    EXPECT_EQ(t_list, nullptr);
}
