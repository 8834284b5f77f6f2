// The Windows side of host-name lookups (engine/runtime/name-lookups.h): each
// lookup runs on a worker thread of its own once WinSock runs, and a waiting
// caller keeps the engine's wait running meanwhile, without script messages.
#pragma once

#include "engine/runtime/name-lookups.h"

// The hooks the lookups run on here.
const TQNameLookupPlatform &TQWin32NameLookupPlatform();
