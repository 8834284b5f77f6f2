// The script commands and functions over audio clips.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQStack;

// Imports the sound file into a new audio clip of the default stack, named
// after the path's last component. Errors kTQExecErrorImportCannotOpen (the
// file does not open or the disk is closed), kTQExecErrorImportCannotModify
// (the stack cannot be modified) and kTQExecErrorImportCannotDecode (not a
// readable sound).
void TQInterfaceExecImportAudioClip(TQExecContext &ctxt, TQStringRef path);

// Stops the clip that plays, then plays the clip of the stack (the default
// stack when null) found by id (lookup 27) or name, else a disposable clip
// made from the file or URL of that name. Result texts "no data in
// audioClip" and "error reading audioClip".
void TQMultimediaExecPlayAudioClip(TQExecContext &ctxt, TQStack *stack, uint32_t lookup, TQStringRef name,
                                   bool looping);
// Stops the playing audio clip and every player the play command started.
void TQMultimediaExecStopPlaying(TQExecContext &ctxt);
void TQMultimediaExecStopAudioClip(TQExecContext &ctxt);
// After a step of the playing clip: its name while it plays, else "done".
void TQMultimediaEvalSound(TQExecContext &ctxt, TQStringRef &r_result);
