// How stacks and the root object reach the externals, which live in a higher
// floor: the extensions install these operations when the engine opens.
// Until they do, no list is built and no external takes a message.
#pragma once

#include "engine/runtime/pending-messages.h"
#include "foundation/value.h"

#include <cstdint>

class TQObject;
class TQExternalList;
struct TQParameter;

struct TQExternalsSeam
{
    // A list of the libraries named one per line; null when none of them
    // loads or offers a handler.
    TQExternalList *(*build)(TQStringRef names);
    void (*destroy)(TQExternalList *list);
    TQMessageStatus (*handle)(TQExternalList *list, TQObject *object, uint32_t kind, TQNameRef message,
                              TQParameter *parameters);
    // The handler names of the kind (1 commands, 2 functions), one per line.
    bool (*listHandlers)(TQExternalList *list, uint32_t kind, TQStringRef &r_text);
    bool (*listExternals)(TQExternalList *list, TQStringRef &r_text);
    // The engine-wide list; null while it holds no handlers.
    TQExternalList *(*root)();
    // Adds the library to the engine-wide list; false when it does not load.
    bool (*addToRoot)(TQStringRef name_or_path);
};

// The table must outlive its use; null removes it.
void TQObjectsSetExternalsSeam(const TQExternalsSeam *seam);
// Null while none is installed.
const TQExternalsSeam *TQObjectsGetExternalsSeam();
