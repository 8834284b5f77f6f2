// Deferred destruction of objects: deleting only detaches an object and
// queues it on a frame of a stack of pool frames; the frame destroys it when
// it is drained, when nothing further down the machine stack can still use
// it. The UI driver's dispatching wait pushes and pops frames.
#pragma once

#include <cstdint>

class TQDLList;
class TQObject;

struct TQDeletionPoolFrame
{
    // Objects created in the frame, plus one per newer frame linked here.
    int32_t references;
    TQDeletionPoolFrame *older;
    // Objects waiting for destruction on this frame.
    TQDLList *pending;
    bool popped;
};

[[nodiscard]] bool TQDeletionPoolInitialize();
void TQDeletionPoolFinalize();
void TQDeletionPoolLock();
void TQDeletionPoolUnlock();
void TQDeletionPoolPush(bool dispatching);
void TQDeletionPoolPop(bool dispatching);
// Destroys every object waiting on the current frame.
TQDeletionPoolFrame *TQDeletionPoolDrain();
void TQDeletionPoolRegister(TQObject *object);
TQDeletionPoolFrame *TQDeletionPoolRelease(TQObject *object);
// Protection of a message's target: its membership moves one frame outward
// (r_frame is null when an outer message already protects it) until Restore.
void TQDeletionPoolMoveOutward(TQObject *object, TQDeletionPoolFrame *&r_frame);
void TQDeletionPoolRestore(TQObject *object, TQDeletionPoolFrame *frame);

// The current frame; null before initialisation.
TQDeletionPoolFrame *TQDeletionPoolCurrent();
// Whether a freed frame record is kept for the next push.
bool TQDeletionPoolHasSpare();
