// What the targets of the secure layer share: the crypto library loaded the
// way the engine loads it, from beside the program (the fuzz programs live
// one folder below it), with the system interface its folder listings use.
#pragma once

#include "fuzz/fuzz-support.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/ssl.h"
#include "platform/linux/posix-system.h"

#include <csignal>

namespace fuzz
{

inline bool LoadSecurityLibrary()
{
    // A peer that goes away must not end the run.
    signal(SIGPIPE, SIG_IGN);
    g_ssl_library_path = "./../kwxsecurity";
    if (g_system_interface == nullptr)
        g_system_interface = new TQPosixSystemInterface;
    return TQSInitialize() && TQSSLInitialize();
}

}  // namespace fuzz
