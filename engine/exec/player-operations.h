// Players and video clips as the play, prepare, start and stop commands and
// import drive them.
#pragma once

#include "engine/runtime/geometry.h"
#include "engine/script/exec-context.h"

#include <cstdint>

class TQObject;

// Control codes of the play command on players and video clips.
constexpr uint32_t kTQPlayCodePlay = 0;
constexpr uint32_t kTQPlayCodeStepBack = 2;
constexpr uint32_t kTQPlayCodeStepForward = 3;
constexpr uint32_t kTQPlayCodePause = 6;
constexpr uint32_t kTQPlayCodeResume = 8;
constexpr uint32_t kTQPlayCodeStop = 10;

// Lookups of the clip or player name.
constexpr uint32_t kTQPlayLookupId = 27;
constexpr uint32_t kTQPlayLookupName = 28;

// "start player": prepares and plays it.
void TQMultimediaExecStartPlayer(TQExecContext &ctxt, TQObject *player);
// "stop playing player": a player made for a video clip stops, any other
// pauses.
void TQMultimediaExecStopPlayer(TQExecContext &ctxt, TQObject *player);
// The code applied to the player control of the stack's current card (the
// default stack's without one); "videoClip is not playing" when none.
void TQMultimediaExecPlayPlayer(TQExecContext &ctxt, TQObject *stack, uint32_t lookup, TQStringRef name,
                                uint32_t layer, uint32_t code);
// Plays (or prepares, invisible) a video clip of the stack, a movie file or
// the movie bytes of a long name in a new player on the current card, at the
// point or the card's centre. A player of the play command already showing
// that clip is resumed instead.
void TQMultimediaExecPlayVideoClip(TQExecContext &ctxt, TQObject *stack, uint32_t lookup, TQStringRef name,
                                   bool looping, const TQPoint *at, TQStringRef options);
void TQMultimediaExecPrepareVideoClip(TQExecContext &ctxt, TQObject *stack, uint32_t lookup, TQStringRef name,
                                      bool looping, const TQPoint *at, TQStringRef options);
// The code applied to the named or numbered video clip's player.
void TQMultimediaExecControlVideoClip(TQExecContext &ctxt, TQObject *stack, uint32_t lookup, TQStringRef name,
                                      uint32_t code);
// The code applied to the newest video clip's player.
void TQMultimediaExecControlCurrentVideo(TQExecContext &ctxt, uint32_t code);
// Stops every player the play command made (for "play stop").
void TQMultimediaExecStopVideoPlayers(TQExecContext &ctxt);
// A movie file becomes a video clip of the default stack.
void TQInterfaceExecImportVideoClip(TQExecContext &ctxt, TQStringRef path);
