// Objects moving along a path of points in the background, advanced by the
// UI driver's waits and ending with "moveStopped".
#pragma once

#include "engine/runtime/geometry.h"
#include "foundation/string.h"

#include <cstdint>

class TQObjectHandle;

// How moves reach the objects they move. Until the object layer installs its
// own, no object has a rectangle, so no move can start.
struct TQMoveObjectSeam
{
    // The object's rectangle (a stack's: its window's).
    bool (*get_rect)(TQObjectHandle *object, TQRectangle &r_rect);
    // Moves the object's top-left corner there (a stack moves its window, a
    // control sets its rectangle and redraws).
    void (*set_position)(TQObjectHandle *object, int16_t x, int16_t y);
};

// A null seam restores the default.
void TQMovesSetObjectSeam(const TQMoveObjectSeam *seam);
[[nodiscard]] bool TQMovesObjectSeamIsInstalled();

// Starts moving the object through the points (copied). A duration of 0 moves
// at "movespeed" and gives back the time the move takes. False when the path
// has fewer than two points, the object has no rectangle or memory runs out.
[[nodiscard]] bool TQMoveStart(TQObjectHandle *object, const TQPoint *points, uindex_t count, double &x_duration, bool silent);
// Advances every move to now. With moves in progress the wake time is lowered
// to the next step ("syncrate" milliseconds on).
void TQMovesStep(double now, double &x_wake_time);
void TQMovesStepUnlessLocked(double now, double &x_wake_time);
// Locked moves stand still: the time spent locked does not count.
void TQMovesSetLocked(bool lock);
[[nodiscard]] bool TQMovesGetLocked();
// With finish, the object is placed at the end of its path first. Nothing
// when the object is not moving.
void TQMoveStop(TQObjectHandle *object, bool finish);
// The long id of every moving object that still exists, one per line.
[[nodiscard]] bool TQMovesList(TQStringRef &r_list);
[[nodiscard]] bool TQMovesInProgress();
// Drops every move without "moveStopped" (engine close).
void TQMovesClear();
