// Built-in extension modules: byte-code images compiled into the program with
// their native hooks, registered by static initialisation before main runs.
#pragma once

#include <cstdint>

// A loaded extension module; the virtual machine defines it.
struct TQScriptModule;
typedef TQScriptModule *TQScriptModuleRef;

typedef bool (*TQScriptBuiltinModuleInitializer)();
typedef void (*TQScriptBuiltinModuleFinalizer)();
// One native function reached by index from a module's byte code: it gets the
// storage for its result and the addresses of its arguments.
typedef void (*TQScriptNativeShim)(void *r_result, void **arguments);

struct TQScriptBuiltinModuleDescriptor
{
    // The next registered descriptor; null at the end of the list and before
    // registration.
    TQScriptBuiltinModuleDescriptor *link;
    // Read from the byte code when the module is first looked up (null until
    // then); the descriptor holds its one reference.
    TQScriptModuleRef module;
    const uint8_t *byte_code;
    uint32_t byte_code_length;
    TQScriptBuiltinModuleInitializer initializer;
    TQScriptBuiltinModuleFinalizer finalizer;
    const TQScriptNativeShim *native_table;
    // Entries in the native table; a binding beyond them finds an empty entry.
    uint32_t native_count;
};

// Pushes the descriptor on the front of the global list. A descriptor that is
// already in the list stays where it is. Runs before main, so it only links.
void TQScriptRegisterBuiltinModule(TQScriptBuiltinModuleDescriptor *descriptor);

// The head of the list (the newest registration first), or null.
TQScriptBuiltinModuleDescriptor *TQScriptGetBuiltinModules();
