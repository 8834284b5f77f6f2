// The shared libraries the i386 program opens when it first calls one of their
// functions instead of at load (cairo and what it brings in, libpng, zlib):
// a run that never draws does not load them. The program's stubs for those
// functions and their tables are made at build time
// (tools/lazy-libraries/make-lazy-stubs); other links, the test programs'
// among them, name the libraries as usual.
#pragma once

#include <cstdint>

// One library of the stubs: its functions are the count names from first.
struct TQLazyLibrary
{
    const char *soname;
    uint32_t first;
    uint32_t count;
};

// The stubs' tables: a slot and a name for each stub, the libraries in order.
struct TQLazyTables
{
    void (**slots)();
    const char *const *names;
    const TQLazyLibrary *libraries;
    uint32_t library_count;
};

// Binds every function of library from the open handle into its slots: true
// when all were found, else false with r_missing the first missing one and
// no slot changed.
[[nodiscard]] bool TQLazyLibraryBindFrom(const TQLazyTables &tables, const TQLazyLibrary &library, void *handle,
                                         const char *&r_missing);

// The first call through stub index: opens its library, binds every slot of
// it and answers the function the stub stands for. A library or function
// that cannot be found ends the process with the start-up failure box, as a
// library missing at load would have stopped it.
extern "C" void (*TQLazyLibrariesBind(const TQLazyTables *tables, uint32_t index))();
