// The Linux side of host-name lookups (engine/runtime/name-lookups.h): each
// lookup runs on a detached POSIX thread, and a waiting caller keeps the UI
// driver's wait (or the notification queue's wake-up) running meanwhile.
#pragma once

#include "engine/runtime/name-lookups.h"
#include "engine/runtime/notify.h"
#include "foundation/value.h"

// Runs work(context) on a new detached thread, then pushes
// completion(context) to the main thread as an ordinary notification. False
// when the thread cannot be started or the queue is not open; nothing runs
// then.
[[nodiscard]] bool TQThreadRunDetached(TQThreadWorkCallback work, TQNotifyCallback completion, void *context);

// The hooks the lookups run on here.
const TQNameLookupPlatform &TQPosixNameLookupPlatform();

// The machine's IPv4 interface addresses, one per line.
[[nodiscard]] bool TQListInterfaceAddresses(TQStringRef &r_text);

// Whether the socket layer can be used; always on this platform.
[[nodiscard]] bool TQSocketsAvailable();
