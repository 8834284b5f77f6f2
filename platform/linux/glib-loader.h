// GLib, loaded by name when the program starts. The program does not link it:
// the library it finds at run time must match the program's architecture.
#pragma once

#include "platform/linux/library-binder.h"

#include <glib.h>

// The main-loop functions beyond the wait's default context, prepare, query
// and check (which go into g_posix_main_context): dispatching the sources a
// wait found ready and running whole iterations are the UI driver's business;
// the rest frees what GLib and GTK hand out.
#define TQ_GLIB_FUNCTIONS(F) F(g_main_context_dispatch) F(g_main_context_iteration) F(g_free) F(g_slist_free) \
    F(g_error_free)

struct TQGLibFunctions
{
    TQ_GLIB_FUNCTIONS(TQ_BINDER_FIELD)
};

extern TQGLibFunctions g_glib;

// The file the program loads GLib from.
extern const char kTQGLibFileName[];

// GLib's table: required.
extern const TQBinderLibrary kTQGLibLibrary;

// Binds GLib's table from file, filling g_posix_main_context and g_glib; see
// TQBinderBindFrom.
[[nodiscard]] bool TQGLibBind(const char *file, const char *&r_missing);

// The program entry's loading step. GLib is required: when it or one of its
// functions is missing, the start-up failure box ends the process.
void TQGLibLoad();
