// The engine's list of loaded extension modules: built-in library and widget
// modules, the capsule's module records and the modules scripts load from
// files and data. Each entry holds its module, the one instance of a library
// module and the module's resource folder. Failures reach scripts only
// through the result.
#pragma once

#include "script-vm/script-object.h"

#include "foundation/system.h"

#include "foundation/properlist.h"
#include "foundation/value.h"

class TQExecContext;

struct TQLoadedExtension
{
    TQLoadedExtension *next;  // older
    TQNameRef name;
    TQStringRef resource_path;  // null when none
    // Null for a built-in widget module until something asks for it by
    // module: reading one reads everything it imports.
    TQScriptModuleRef module;
    TQScriptInstanceRef instance;  // a library module's; null otherwise
};

// Empties the list, installs the virtual machine's library loader, loads
// every built-in library module and lists every built-in widget module;
// false at the first that fails. Needs the virtual machine started.
[[nodiscard]] bool TQExtensionsInitialize();
// Unloads every entry and removes the library loader.
void TQExtensionsFinalize();

// Makes the module usable, instantiates a library and adds the entry. A
// failure's text becomes the result.
[[nodiscard]] bool TQExtensionLoad(TQScriptModuleRef module);
[[nodiscard]] bool TQExtensionLoadBuiltin(TQScriptModuleRef module);
// The first module is the main one, the others must be named after it; the
// main one alone gets an entry. A failure gives its text in r_message (a new
// reference, or null when the load step put it into the result).
[[nodiscard]] bool TQExtensionLoadModuleSet(const TQScriptModuleArray &modules, TQStringRef resource_path,
                                            TQStringRef &r_message);
// The script command's operations; failures go to the result.
void TQExtensionLoadFromData(TQExecContext &ctxt, TQDataRef data, TQStringRef resource_path);
void TQExtensionLoadFromFile(TQExecContext &ctxt, TQStringRef path, TQStringRef resource_path);
void TQExtensionUnload(TQExecContext &ctxt, TQStringRef name);
// The loaded modules' names, newest first.
[[nodiscard]] bool TQExtensionListLoaded(TQExecContext &ctxt, TQProperListRef &r_names);

[[nodiscard]] bool TQExtensionSetResourcePath(TQScriptModuleRef module, TQStringRef path);
// The empty string when the module has none; false when it is not loaded.
[[nodiscard]] bool TQExtensionGetResourcePath(TQScriptModuleRef module, TQStringRef &r_path);

// The virtual machine's loader of the native libraries foreign handlers name.
bool TQExtensionLoadLibraryForModule(TQScriptModuleRef module, TQStringRef name, TQSLibraryRef &r_library);

// The newest entry, and whether an entry came or went since the flag was
// last cleared.
TQLoadedExtension *TQExtensionListFirst();
bool TQExtensionListChanged();
void TQExtensionListClearChanged();
