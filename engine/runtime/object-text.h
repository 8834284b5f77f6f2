// Object references written as text ("button 1 of card 2 of stack "Main"").
// Reading one takes the script parser and chunk resolution, which stand on
// higher floors: the syntax floor installs the reader at start-up. Until it
// does, no text names an object.
#pragma once

#include "foundation/string.h"

#include <cstdint>

class TQExecContext;
class TQObject;
class TQObjectHandle;

// What a text names: the object (opaque on this floor), its own handle (not
// retained; null when the object has none) and the id of the card a shared
// control is meant for (0).
struct TQObjectTextTarget
{
    bool parsed = false;
    TQObject *object = nullptr;
    TQObjectHandle *handle = nullptr;
    uint32_t part_id = 0;
};

struct TQObjectTextSeam
{
    // Reads the text as one object chunk and resolves it, recording no
    // errors: in a copy of the context, or in one of default settings when
    // it is null. With strict, the chunk must use up the text. r_target.parsed
    // tells whether the chunk parsed; true when it names an object.
    bool (*resolve)(TQExecContext *context, TQStringRef text, bool strict, TQObjectTextTarget &r_target);
};

// A null seam restores the default, which resolves nothing.
void TQObjectTextSetSeam(const TQObjectTextSeam *seam);
const TQObjectTextSeam &TQObjectTextGetSeam();
bool TQObjectTextSeamIsInstalled();
