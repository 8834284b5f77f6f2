// The names Windows gives the engine's kinds of clipboard data: the standard
// clipboard formats and the registered ones.
#pragma once

#include "engine/runtime/clipboard.h"

const TQClipboardTypeNames &TQWin32ClipboardTypeNames();
