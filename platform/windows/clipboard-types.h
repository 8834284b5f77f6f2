// The names Windows gives the engine's kinds of clipboard data: the standard
// clipboard formats and the registered ones. Until the Windows clipboard
// exists, the engine's local clipboards keep data under these names.
#pragma once

#include "engine/runtime/clipboard.h"

const TQClipboardTypeNames &TQWin32ClipboardTypeNames();
