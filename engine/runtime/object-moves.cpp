// Object moves. Each move travels its path segment by segment at a constant
// speed; a step puts the object where the elapsed time says, so a late wait
// catches up rather than slowing the move down.

#include "engine/runtime/object-moves.h"

#include "engine/runtime/object-handle.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/script-state.h"
#include "foundation/memory.h"
#include "foundation/name.h"

#include <cmath>
#include <new>

namespace
{

// One record per moving object, linked into a circular list; segment i runs from path[i] to path[i
// + 1], so path holds last_segment + 2 points.
struct TQMove : TQDLList
{
    TQObjectHandle *target;
    TQPoint *path;
    uint16_t last_segment;
    uint16_t current_segment;
    // Where the top-left corner stands at the end of the current segment: the path describes the
    // object's centre, so half its size is already subtracted.
    int16_t target_x;
    int16_t target_y;
    double dx;
    double dy;
    // In seconds on the engine clock, like segment_duration; speed is distance per second and
    // stays the same for the whole path.
    double segment_start;
    double segment_duration;
    double speed;
    bool silent;
    // Half the object's size, fixed at the start.
    int16_t half_width;
    int16_t half_height;

    // Drops the record's own handle reference and its copy of the path. A listed record must be
    // unlinked before it is deleted, as its neighbours still point to it.
    ~TQMove() override
    {
        if (target != nullptr)
            target->release();
        TQMemoryDeallocate(path);
    }
};

bool NoRect(TQObjectHandle *, TQRectangle &)
{
    return false;
}

void NoPosition(TQObjectHandle *, int16_t, int16_t) {}

const TQMoveObjectSeam kDefaultSeam = {NoRect, NoPosition};
TQMoveObjectSeam s_seam = kDefaultSeam;
bool s_seam_installed = false;

TQMove *s_moves = nullptr;
bool s_locked = false;
// The clock reading when the lock began, meaningful only while s_locked is true.
double s_locked_time = 0.0;

// Two different handle blocks match when they lead to the same live object. Handles whose objects
// are gone match only as the same block, so two deleted objects are not taken for one.
bool SameObject(TQObjectHandle *a, TQObjectHandle *b)
{
    return a == b || (a != nullptr && b != nullptr && a->get() != nullptr && a->get() == b->get());
}

TQMove *FindMove(TQObjectHandle *object)
{
    if (s_moves == nullptr)
        return nullptr;
    TQMove *t_move = s_moves;
    do
    {
        if (SameObject(t_move->target, object))
            return t_move;
        t_move = static_cast<TQMove *>(t_move->next());
    } while (t_move != s_moves);
    return nullptr;
}

void DestroyMove(TQMove *move)
{
    move->removeFromList(s_moves);
    delete move;
}

// Makes the record's current segment the one given: extent, duration and the
// corner's position at its end.
void EnterSegment(TQMove &x_move, uint16_t segment)
{
    // Reads path[segment + 1], so segment must not exceed last_segment.
    const TQPoint &t_from = x_move.path[segment];
    const TQPoint &t_to = x_move.path[segment + 1];
    x_move.current_segment = segment;
    x_move.dx = double(t_to.x) - double(t_from.x);
    x_move.dy = double(t_to.y) - double(t_from.y);
    double t_length = std::sqrt(x_move.dx * x_move.dx + x_move.dy * x_move.dy);
    // A path of zero length with a given duration has speed 0; the test avoids 0 / 0 and gives
    // duration 0. Otherwise, from (0,0) to (30,40) is 50 long and takes 0.5 seconds at speed 100.
    x_move.segment_duration = x_move.speed > 0.0 ? t_length / x_move.speed : 0.0;
    x_move.target_x = int16_t(t_to.x - x_move.half_width);
    x_move.target_y = int16_t(t_to.y - x_move.half_height);
}

// Places the object's corner there unless it already stands there; true when
// it moved.
bool PlaceAt(TQObjectHandle *object, int16_t x, int16_t y)
{
    TQRectangle t_rect;
    if (!s_seam.get_rect(object, t_rect))
        return false;
    if (t_rect.x == x && t_rect.y == y)
        return false;
    s_seam.set_position(object, x, y);
    return true;
}

// Under g_lockmessages the message is posted through the UI driver, if there is one; otherwise it
// is sent at once, so a handler may run before this returns.
void DeliverMoveStopped(TQObjectHandle *target)
{
    TQNameRef t_message = TQNAME("moveStopped");
    if (g_lockmessages && g_ui_driver != nullptr)
        g_ui_driver->postMessage(target, t_message, nullptr, nullptr);
    else
        TQEngineGetObjectSeam().send(target, t_message, nullptr);
}

}  // namespace

void TQMovesSetObjectSeam(const TQMoveObjectSeam *seam)
{
    // The seam is copied, so the caller's struct need not outlive the call.
    s_seam = seam != nullptr ? *seam : kDefaultSeam;
    s_seam_installed = seam != nullptr;
}

bool TQMovesObjectSeamIsInstalled()
{
    return s_seam_installed;
}

bool TQMoveStart(TQObjectHandle *object, const TQPoint *points, uindex_t count, double &x_duration, bool silent)
{
    // Comes before the checks: an earlier move of this object ends, without "moveStopped", even
    // when the new one cannot start.
    TQMoveStop(object, false);

    // The segment indices are 16-bit.
    if (object == nullptr || count < 2 || count > 65536)
        return false;
    TQRectangle t_rect;
    if (!s_seam.get_rect(object, t_rect))
        return false;

    TQMove *t_move = new (std::nothrow) TQMove;
    if (t_move == nullptr)
        return false;
    // Set before anything can fail, because the destructor reads target and the path allocation
    // below may lead to a delete.
    t_move->target = nullptr;
    t_move->path = nullptr;
    if (!TQMemoryAllocateCopy(points, sizeof(TQPoint) * count, reinterpret_cast<void *&>(t_move->path)))
    {
        delete t_move;
        return false;
    }
    t_move->target = object->retain();
    // Three points make segments 0 and 1, so last_segment is 1; the largest count, 65536, gives
    // 65534.
    t_move->last_segment = uint16_t(count - 2);
    t_move->silent = silent;
    t_move->half_width = int16_t(t_rect.width / 2);
    t_move->half_height = int16_t(t_rect.height / 2);

    double t_length = 0.0;
    for (uindex_t i = 0; i + 1 < count; i++)
    {
        double t_dx = double(points[i + 1].x) - double(points[i].x);
        double t_dy = double(points[i + 1].y) - double(points[i].y);
        t_length += std::sqrt(t_dx * t_dx + t_dy * t_dy);
    }
    // A given duration is spread over the total length: 300 units in 2 seconds is speed 150 on
    // every segment. Otherwise "movespeed" sets the speed, with 1 in place of 0 so that the
    // division holds.
    if (x_duration != 0.0)
        t_move->speed = t_length / x_duration;
    else
    {
        t_move->speed = g_movespeed != 0 ? double(g_movespeed) : 1.0;
        x_duration = t_length / t_move->speed;
    }
    EnterSegment(*t_move, 0);

    t_move->appendToList(s_moves);
    PlaceAt(object, int16_t(points[0].x - t_move->half_width), int16_t(points[0].y - t_move->half_height));
    // A move started under the lock counts from the lock time, so that unlocking, which adds the
    // whole locked span, makes it begin at the moment of unlocking.
    t_move->segment_start = s_locked ? s_locked_time : TQEngineClockNow();
    return true;
}

void TQMovesStep(double now, double &x_wake_time)
{
    if (s_moves == nullptr)
        return;
    // Only while something moves: an idle engine must not poll.
    // Through memory, so that the x87 unit rounds the sum to a double.
    volatile double t_next = now + g_syncrate / 1000.0;
    // Only ever lowers the wake time, so an earlier wake asked for elsewhere is kept.
    if (t_next < x_wake_time)
        x_wake_time = t_next;

    // The ring is walked over a snapshot of its length, as records leave it.
    TQMove *t_done = nullptr;
    uindex_t t_count = 0;
    TQMove *t_move = s_moves;
    do
    {
        t_count++;
        t_move = static_cast<TQMove *>(t_move->next());
    } while (t_move != s_moves);

    t_move = s_moves;
    for (uindex_t i = 0; i < t_count && t_move != nullptr; i++)
    {
        // Both are read before the record can be freed or change lists, since removing the head
        // also changes s_moves.
        TQMove *t_next_move = static_cast<TQMove *>(t_move->next());
        bool t_was_last = t_next_move == s_moves;

        // The object was deleted: its move is dropped without "moveStopped".
        if (!t_move->target->isValid())
        {
            DestroyMove(t_move);
            t_move = t_was_last ? nullptr : t_next_move;
            continue;
        }

        double t_overshoot = now - (t_move->segment_start + t_move->segment_duration);
        TQRectangle t_rect;
        bool t_has_rect = s_seam.get_rect(t_move->target, t_rect);
        bool t_finished;
        int16_t t_x, t_y;
        // A segment ends when its time is up, when the object has no rectangle, or early when the
        // corner already stands at the target.
        if (t_overshoot >= 0.0 || !t_has_rect || (t_rect.x == t_move->target_x && t_rect.y == t_move->target_y))
        {
            t_finished = true;
            t_x = t_move->target_x;
            t_y = t_move->target_y;
        }
        else
        {
            const TQPoint &t_from = t_move->path[t_move->current_segment];
            double t_fraction = (now - t_move->segment_start) / t_move->segment_duration;
            // The centre is truncated to whole units before half the size comes off: from 10 with
            // dx 100, a quarter of the way and half_width 8, the corner goes to 35 - 8 = 27.
            t_x = int16_t(int32_t(t_from.x + t_fraction * t_move->dx) - t_move->half_width);
            t_y = int16_t(int32_t(t_from.y + t_fraction * t_move->dy) - t_move->half_height);
            t_finished = false;
        }
        if (t_has_rect && (t_rect.x != t_x || t_rect.y != t_y))
            s_seam.set_position(t_move->target, t_x, t_y);

        if (t_finished && t_move->current_segment < t_move->last_segment)
        {
            // Catch up over every segment the time has already passed.
            do
            {
                // With 0.5 seconds of overshoot, a next segment of 0.2 is passed whole (0.3 left)
                // and one of 1.0 is entered (-0.7), giving a start of now - 0.3. The last segment
                // is never skipped; if its time is over too, the next step finishes it.
                EnterSegment(*t_move, uint16_t(t_move->current_segment + 1));
                t_overshoot -= t_move->segment_duration;
            } while (t_overshoot > 0.0 && t_move->current_segment < t_move->last_segment);
            // The segment reached began when the previous one ended, so the
            // next step puts the object part-way along it.
            t_move->segment_start = now - (t_move->segment_duration + t_overshoot);
        }
        else if (t_finished)
        {
            t_move->removeFromList(s_moves);
            t_move->appendToList(t_done);
        }
        t_move = t_was_last ? nullptr : t_next_move;
    }

    // Ended moves hear of it only after the walk: a "moveStopped" handler
    // may start or stop moves.
    while (t_done != nullptr)
    {
        // The record is in no shared list by now, so a handler that stops or restarts this object
        // cannot free it here.
        TQMove *t_ended = t_done;
        t_ended->removeFromList(t_done);
        if (!t_ended->silent)
            DeliverMoveStopped(t_ended->target);
        delete t_ended;
    }
}

void TQMovesStepUnlessLocked(double now, double &x_wake_time)
{
    // While locked the wake time is left alone too.
    if (!s_locked)
        TQMovesStep(now, x_wake_time);
}

void TQMovesSetLocked(bool lock)
{
    // Locking twice must not overwrite s_locked_time, or the time already spent locked would count
    // as movement.
    if (lock == s_locked)
        return;
    s_locked = lock;
    double t_now = TQEngineClockNow();
    if (lock)
    {
        s_locked_time = t_now;
        return;
    }
    if (s_moves == nullptr)
        return;
    TQMove *t_move = s_moves;
    do
    {
        // Locked at 10 and unlocked at 14, a segment begun at 9 now begins at 13: one second of it
        // has still elapsed.
        t_move->segment_start += t_now - s_locked_time;
        t_move = static_cast<TQMove *>(t_move->next());
    } while (t_move != s_moves);
}

bool TQMovesGetLocked()
{
    return s_locked;
}

void TQMoveStop(TQObjectHandle *object, bool finish)
{
    TQMove *t_move = FindMove(object);
    if (t_move == nullptr)
        return;
    // Unlinked before PlaceAt calls out through the seam, so code run from there no longer finds
    // this move. No "moveStopped" is sent either way.
    t_move->removeFromList(s_moves);
    if (finish && t_move->target->isValid())
    {
        const TQPoint &t_end = t_move->path[t_move->last_segment + 1];
        PlaceAt(t_move->target, int16_t(t_end.x - t_move->half_width), int16_t(t_end.y - t_move->half_height));
    }
    delete t_move;
}

bool TQMovesList(TQStringRef &r_list)
{
    TQStringRef t_list;
    if (!TQStringCreateMutable(0, t_list))
        return false;
    bool t_success = true;
    bool t_first = true;
    if (s_moves != nullptr)
    {
        TQMove *t_move = s_moves;
        do
        {
            if (t_move->target->isValid())
            {
                TQStringRef t_id = nullptr;
                t_success = TQEngineGetObjectSeam().copy_long_id(t_move->target, t_id) &&
                            TQStringAppendFormat(t_list, t_first ? "%@" : "\n%@", t_id);
                // Released whether or not the append succeeded; a failure then ends the walk and
                // the partial list is dropped.
                if (t_id != nullptr)
                    TQValueRelease(t_id);
                t_first = false;
            }
            t_move = static_cast<TQMove *>(t_move->next());
        } while (t_success && t_move != s_moves);
    }
    if (t_success && TQStringCopyAndRelease(t_list, r_list))
        return true;
    TQValueRelease(t_list);
    return false;
}

bool TQMovesInProgress()
{
    return s_moves != nullptr;
}

void TQMovesClear()
{
    while (s_moves != nullptr)
        DestroyMove(s_moves);
    // The lock goes as well, so moves started later run at once.
    s_locked = false;
}
