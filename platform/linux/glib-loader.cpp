/*
 * Binds GLib's functions by name at run time and keeps the pointers in two tables. One list,
 * kGLibFunctions, drives it: the four calls the system layer's wait needs go into
 * g_posix_main_context, the others into g_glib. TQGLibBind and TQGLibLoad hand the same
 * description to the binder, so nothing may be called through either table before one of them has
 * succeeded.
 */
#include "platform/linux/glib-loader.h"

#include "platform/linux/posix-system.h"

TQGLibFunctions g_glib;

const char kTQGLibFileName[] = "libglib-2.0.so.0";

namespace
{

// The wait's functions keep the plain types the system layer declares them
// with, so that it needs no GLib header.
#define POSIX_ENTRY(function, field)                                                                          \
    TQBinderFunction{#function, [](void (*address)()) {                                                       \
                         g_posix_main_context.field = reinterpret_cast<decltype(g_posix_main_context.field)>( \
                             address);                                                                        \
                     }},
#define GLIB_ENTRY(function) TQ_BINDER_ENTRY(g_glib, function)

// A function added to TQ_GLIB_FUNCTIONS gets its field and its row here together.
const TQBinderFunction kGLibFunctions[] = {
    POSIX_ENTRY(g_main_context_default, context_default)  //
    POSIX_ENTRY(g_main_context_prepare, prepare)          //
    POSIX_ENTRY(g_main_context_query, query)              //
    POSIX_ENTRY(g_main_context_check, check)              //
    TQ_GLIB_FUNCTIONS(GLIB_ENTRY)};

}  // namespace

const TQBinderLibrary kTQGLibLibrary = {
    "glib", kTQGLibFileName, true, kGLibFunctions, sizeof kGLibFunctions / sizeof kGLibFunctions[0], nullptr};

bool TQGLibBind(const char *file, const char *&r_missing)
{
    return TQBinderBindFrom(kTQGLibLibrary, file, r_missing);
}

void TQGLibLoad()
{
    TQBinderLoad(kTQGLibLibrary);
}
