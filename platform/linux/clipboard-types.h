// The names the Linux desktop gives the engine's kinds of clipboard data:
// X selection targets and MIME types, with the other names programs offer.
// Free of GDK, so that tests can take them too.
#pragma once

#include "engine/runtime/clipboard.h"

const TQClipboardTypeNames &TQLinuxClipboardTypeNames();
