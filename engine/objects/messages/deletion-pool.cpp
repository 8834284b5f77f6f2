// The deletion pool: deleted objects queued on frames and destroyed when their
// frame drains.
#include "engine/objects/messages/deletion-pool.h"

#include "engine/objects/object/object.h"
#include "engine/runtime/globals.h"

#include <new>

namespace
{

// Keeps a stack of frames, linked from the newest to the oldest through older, and destroys queued
// objects only when their frame is the current one and gets drained. An object counts as a
// reference on the frame it is registered in, and so does a newer frame linked to it, so a popped
// frame stays allocated until both are gone. Scheduling a deletion gives up the object's reference
// and queues it on the nearest frame not yet popped. Before TQDeletionPoolInitialize there is no
// current frame, and objects registered then belong to none.
TQDeletionPoolFrame *s_root = nullptr;
TQDeletionPoolFrame *s_current = nullptr;
TQDeletionPoolFrame *s_spare = nullptr;
int32_t s_lock_count = 0;

TQDeletionPoolFrame *NewFrame(TQDeletionPoolFrame *older, int32_t references)
{
    TQDeletionPoolFrame *t_frame = s_spare;
    if (t_frame != nullptr)
        s_spare = nullptr;
    else
        t_frame = new (std::nothrow) TQDeletionPoolFrame;
    if (t_frame == nullptr)
        return nullptr;
    t_frame->references = references;
    t_frame->older = older;
    t_frame->pending = nullptr;
    t_frame->popped = false;
    return t_frame;
}

void FreeFrame(TQDeletionPoolFrame *frame)
{
    if (s_spare == nullptr)
        s_spare = frame;
    else
        delete frame;
}

// Drops one reference from the frame; popped frames left without references
// go, each dropping its reference on the next older one.
void DropReference(TQDeletionPoolFrame *frame)
{
    frame->references -= 1;
    // With A older than B older than C, B and C popped and one object left in C, dropping that
    // object frees C, which takes B to 0 and frees it too; the walk stops at A, which is not
    // popped.
    while (frame != nullptr && frame->popped && frame->references == 0)
    {
        TQDeletionPoolFrame *t_older = frame->older;
        if (t_older != nullptr)
            t_older->references -= 1;
        FreeFrame(frame);
        frame = t_older;
    }
}

// Frees the popped frame and the popped older frames this leaves unreferenced.
void FreeUnreferencedPopped(TQDeletionPoolFrame *frame)
{
    while (frame != nullptr && frame->popped && frame->references == 0)
    {
        TQDeletionPoolFrame *t_older = frame->older;
        if (t_older != nullptr)
            t_older->references -= 1;
        FreeFrame(frame);
        frame = t_older;
    }
}

}  // namespace

bool TQDeletionPoolInitialize()
{
    // One reference stands for the link from the frame made next, which NewFrame does not count
    // itself; the other belongs to no object or frame and keeps the root's count above 0.
    s_root = NewFrame(nullptr, 2);
    if (s_root == nullptr)
        return false;
    s_current = NewFrame(s_root, 0);
    if (s_current == nullptr)
    {
        delete s_root;
        s_root = nullptr;
        return false;
    }
    return true;
}

void TQDeletionPoolFinalize()
{
    if (s_root == nullptr)
        return;
    while (s_current->older != nullptr)
    {
        // Unlike TQDeletionPoolPop, this unwinding does not ask for the lock count or a
        // dispatching wait.
        TQDeletionPoolDrain();
        TQDeletionPoolFrame *t_popped = s_current;
        s_current = t_popped->older;
        t_popped->popped = true;
        FreeUnreferencedPopped(t_popped);
        TQDeletionPoolDrain();
    }
    TQDeletionPoolDrain();
    // Frames still referenced by live objects are left to those objects,
    // which no longer drop into them.
    if (s_current == s_root)
    {
        delete s_root;
        s_root = nullptr;
        s_current = nullptr;
    }
    delete s_spare;
    s_spare = nullptr;
}

void TQDeletionPoolLock()
{
    s_lock_count += 1;
}

void TQDeletionPoolUnlock()
{
    s_lock_count -= 1;
}

void TQDeletionPoolPush(bool dispatching)
{
    if (!dispatching || s_lock_count != 0 || s_current == nullptr)
        return;
    TQDeletionPoolDrain();
    TQDeletionPoolFrame *t_frame = NewFrame(s_current, 0);
    if (t_frame == nullptr)
        return;
    // Counted only once the new frame exists, so a failed allocation leaves the current frame's
    // count as it was.
    s_current->references += 1;
    s_current = t_frame;
}

void TQDeletionPoolPop(bool dispatching)
{
    if (!dispatching || s_lock_count != 0 || s_current == nullptr || s_current->older == nullptr)
        return;
    // The frame must be empty before it is popped: it may be freed at once, and scheduleDeletion
    // passes over popped frames.
    TQDeletionPoolDrain();
    TQDeletionPoolFrame *t_popped = s_current;
    t_popped->popped = true;
    s_current = t_popped->older;
    FreeUnreferencedPopped(t_popped);
    // Objects of the older frame may have been queued on it while it was not current; this is
    // their turn.
    TQDeletionPoolDrain();
}

TQDeletionPoolFrame *TQDeletionPoolDrain()
{
    // The head is read afresh each time round, so objects that a destructor queues here are
    // destroyed in the same drain.
    while (s_current != nullptr && s_current->pending != nullptr)
    {
        TQDLList *t_node = s_current->pending->removeFromList(s_current->pending);
        delete static_cast<TQObject *>(t_node);
    }
    return s_current;
}

void TQDeletionPoolRegister(TQObject *object)
{
    object->m_deletion_pool = s_current;
    object->m_lifecycle &= ~kTQObjectLifePoolMovedOut;
    if (s_current != nullptr)
        s_current->references += 1;
}

TQDeletionPoolFrame *TQDeletionPoolRelease(TQObject *object)
{
    TQDeletionPoolFrame *t_frame = object->m_deletion_pool;
    // Cleared before the drop, so a second release finds null and takes no further reference away.
    object->m_deletion_pool = nullptr;
    if (t_frame != nullptr)
        DropReference(t_frame);
    return t_frame;
}

void TQObject::scheduleDeletion(bool part_of_deleted_parent)
{
    if (part_of_deleted_parent || m_deletion_pool == nullptr)
        return;
    TQDeletionPoolFrame *t_frame = m_deletion_pool;
    m_deletion_pool = nullptr;
    // The walk to a live frame must start before the drop may free this one.
    TQDeletionPoolFrame *t_target = t_frame;
    // The walk ends at the root at the latest, since neither popping nor finalizing marks a frame
    // without an older one as popped.
    while (t_target->popped)
        t_target = t_target->older;
    DropReference(t_frame);
    appendToList(t_target->pending);
    if (t_target == s_current)
        g_pending_actions |= kTQPendingActionDeletedObjects;
}

void TQDeletionPoolMoveOutward(TQObject *object, TQDeletionPoolFrame *&r_frame)
{
    r_frame = nullptr;
    if ((object->m_lifecycle & kTQObjectLifePoolMovedOut) != 0 || object->m_deletion_pool == nullptr)
        return;
    TQDeletionPoolFrame *t_frame = object->m_deletion_pool;
    // The root has nothing further out, so there the object stays put and the root simply gains a
    // second reference. The original frame keeps its reference in both cases, which keeps r_frame
    // valid until the restore.
    TQDeletionPoolFrame *t_older = t_frame->older != nullptr ? t_frame->older : t_frame;
    t_older->references += 1;
    object->m_deletion_pool = t_older;
    object->m_lifecycle |= kTQObjectLifePoolMovedOut;
    r_frame = t_frame;
}

void TQDeletionPoolRestore(TQObject *object, TQDeletionPoolFrame *frame)
{
    if (frame == nullptr)
        return;
    // A null membership means the object was scheduled for deletion meanwhile, which already
    // dropped the outer reference; only the one still held on the original frame is left to give
    // back.
    if (object->m_deletion_pool != nullptr)
    {
        DropReference(object->m_deletion_pool);
        object->m_deletion_pool = frame;
    }
    else
        DropReference(frame);
    object->m_lifecycle &= ~kTQObjectLifePoolMovedOut;
}

TQDeletionPoolFrame *TQDeletionPoolCurrent()
{
    return s_current;
}

bool TQDeletionPoolHasSpare()
{
    return s_spare != nullptr;
}
