#include "engine/runtime/startup.h"

#include "engine/runtime/globals.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace
{

constexpr size_t kBufferSize = 65536;

// Each tool is the fallback of the one before; the variables are expanded by
// the inner shell, so the message reaches every tool unchanged.
constexpr const char kBoxScript[] =
    "zenity --error --title \"$TITLE\" --text \"$TEXT\" 2>/dev/null 1>/dev/null"
    " || echo \"wm state . withdrawn ; tk_messageBox -icon error -message \\\"$TEXT\\\" -title \\\"$TITLE\\\""
    " -type ok ; exit \" | wish"
    " || xmessage -center -buttons OK -default OK \"$TITLE:\" \"$TEXT\"";

[[noreturn]] void ShowBoxAndExit(const char *library, const char *tried)
{
    // Never freed: the process ends here.
    char *t_message = new (std::nothrow) char[kBufferSize];
    char *t_command = new (std::nothrow) char[kBufferSize];
    if (t_message != nullptr && t_command != nullptr)
    {
        TQStartupFailureBoxFormat(library, tried, t_message, kBufferSize, t_command, kBufferSize);
        // The box runs in the background, so this returns at once.
        int t_ignored = std::system(t_command);
        (void)t_ignored;
    }
    std::exit(-1);
}

}  // namespace

void TQStartupFailureBoxFormat(const char *library, const char *tried, char *message, size_t message_size,
                               char *command, size_t command_size)
{
    std::snprintf(message, message_size, "Failed to load library '%s' (tried %s)", library, tried);
    std::snprintf(command, command_size, "TITLE=\"Kestrix startup error\" TEXT=\"%s\" /bin/sh -c '%s' &", message,
                  kBoxScript);
}

void TQReportLibraryLoadFailure(const char *library, const char *tried)
{
    ShowBoxAndExit(library, tried);
}

void TQReportSecurityLibraryLoadFailure(const char *library)
{
    ShowBoxAndExit(library, "./kwxsecurity");
}
