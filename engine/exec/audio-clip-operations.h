// The script commands over audio clips that need no sound output.
#pragma once

#include "foundation/value.h"

class TQExecContext;

// Imports the sound file into a new audio clip of the default stack, named
// after the path's last component. Errors 262 (the file does not open or
// the disk is closed), 264 (the stack cannot be modified) and 263 (not a
// readable sound).
void TQInterfaceExecImportAudioClip(TQExecContext &ctxt, TQStringRef path);
