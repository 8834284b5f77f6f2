// GLib, loaded by name when the program starts. The program does not link it:
// the library it finds at run time must match the program's architecture.
#pragma once

// The main-loop functions beyond the wait's prepare, query and check (which go
// into g_posix_main_context): dispatching the sources a wait found ready and
// running whole iterations are the UI driver's business.
struct TQGLibFunctions
{
    void (*main_context_dispatch)(void *context);
    int (*main_context_iteration)(void *context, int may_block);
};

extern TQGLibFunctions g_glib;

// The file the program loads GLib from.
extern const char kTQGLibFileName[];

// Opens file and binds every function the program uses from GLib; on success
// fills g_posix_main_context and g_glib and keeps the library open for good.
// On failure nothing changes and r_missing is the file when it cannot be
// opened, else the first function that cannot be found.
[[nodiscard]] bool TQGLibBind(const char *file, const char *&r_missing);

// The program entry's loading step. GLib is required: when it or one of its
// functions is missing, the start-up failure box ends the process.
void TQGLibLoad();
