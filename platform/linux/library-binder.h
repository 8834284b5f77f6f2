// Libraries the program does not link but binds by name when it needs them.
// Each library is one table: the file, whether the program can run without
// it, the functions it must provide and the feature flag that says it is
// there. A table binds whole or not at all.
#pragma once

#include <cstddef>

// One function of a table: its name and what stores its address (null
// clears it).
struct TQBinderFunction
{
    const char *name;
    void (*assign)(void (*address)());
};

struct TQBinderLibrary
{
    // The library's name in the start-up failure box ("x11").
    const char *name;
    const char *file;
    bool required;
    const TQBinderFunction *functions;
    size_t function_count;
    // Set when the table binds, cleared when it does not; may be null.
    bool *feature;
};

// Binds every function of the table from file: all found, true and the
// library stays open for good; else false, every function of the table
// cleared, the flag cleared and r_missing the file when it cannot be opened,
// else the first function not found.
[[nodiscard]] bool TQBinderBindFrom(const TQBinderLibrary &library, const char *file, const char *&r_missing);

// The table from its own file. A required table that cannot bind ends the
// process through the start-up failure box; an optional one answers false.
bool TQBinderLoad(const TQBinderLibrary &library);

// A table's functions are the fields of one structure, each declared from the
// library's own header and named after the function it holds:
//     #define TQ_X11_FUNCTIONS(F) F(XOpenDisplay) F(XCloseDisplay)
//     struct TQX11Functions { TQ_X11_FUNCTIONS(TQ_BINDER_FIELD) };
// and the table lists the same names:
//     #define BIND_X11(name) TQ_BINDER_ENTRY(g_x11, name)
//     const TQBinderFunction kX11[] = {TQ_X11_FUNCTIONS(BIND_X11)};
#define TQ_BINDER_FIELD(function) decltype(&::function) function;

// dlsym hands out object pointers; the detour through void (*)() says the
// change of type is meant.
#define TQ_BINDER_ENTRY(functions, function)                                                                  \
    TQBinderFunction{#function, [](void (*address)()) {                                                       \
                         (functions).function = reinterpret_cast<decltype((functions).function)>(address);    \
                     }},
