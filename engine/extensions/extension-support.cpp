/*
 * Joins the extension and widget code to lower layers by handing them function pointers: a bounds
 * reader for vector paths, a hook table for the script layer and a module loader for capsules.
 * Initialising installs these, then starts the widget parts and the extensions; finalising puts
 * null in their place and closes the parts again. The functions in the unnamed namespace are the
 * adapters behind the pointers, turning the callees' errors and values into what the receiving
 * layer expects.
 */
#include "engine/extensions/extension-support.h"

#include "engine/exec/vector-path-operations.h"
#include "engine/extensions/canvas/canvas-path-data.h"
#include "engine/extensions/engine-module.h"
#include "engine/extensions/loaded-extensions.h"
#include "engine/extensions/value-bridge.h"
#include "engine/extensions/widget-events.h"
#include "engine/extensions/widget-host-script.h"
#include "engine/extensions/widget-tree.h"
#include "engine/objects/storage/capsule.h"
#include "engine/script/extension-hooks.h"
#include "engine/script/variable.h"

#include "foundation/error.h"

namespace
{

// False when the text makes no path or the path cannot be measured; the temporary path is released
// in either case.
bool PathDataBounds(TQStringRef instructions, TQGRectangle &r_bounds)
{
    TQGPathRef t_path = nullptr;
    if (!TQCanvasPathCreateWithInstructions(instructions, t_path))
        return false;
    bool t_measured = TQGPathGetBoundingBox(t_path, r_bounds);
    TQGPathRelease(t_path);
    return t_measured;
}

// A capsule's module record: one set of modules, without a resource folder.
bool LoadCapsuleModules(const uint8_t *bytes, uint32_t length, TQStringRef &r_error)
{
    r_error = nullptr;
    TQScriptModuleArray t_modules;
    TQErrorRef t_error = nullptr;
    if (!TQScriptCreateModulesFromBytes(bytes, length, t_modules))
    {
        if (TQErrorCatch(t_error))
        {
            // The message is retained before the error that holds it is released, so the caller
            // owns r_error.
            r_error = TQValueRetain(TQErrorGetMessage(t_error));
            TQValueRelease(t_error);
        }
        return false;
    }
    if (TQExtensionLoadModuleSet(t_modules, nullptr, r_error))
        return true;
    // The load step leaves its text in the result.
    TQValueRef t_result = nullptr;
    // The result is read only when the load gave no text itself. A string passes to r_error with
    // its reference; any other value is released and r_error stays null.
    if (r_error == nullptr && TQresult != nullptr && TQresult->copyValue(t_result))
    {
        if (TQValueGetTypeCode(t_result) == kTQValueTypeCodeString)
            r_error = static_cast<TQStringRef>(t_result);
        else
            TQValueRelease(t_result);
    }
    return false;
}

bool ListLoaded(TQExecContext &ctxt, TQProperListRef &r_names)
{
    return TQExtensionListLoaded(ctxt, r_names);
}

// The development property describes with every detail the describer has,
// as a script value (its lists become arrays numbered from 1).
bool DescribeScript(TQObject *object, TQArrayRef &r_description)
{
    TQArrayRef t_description = nullptr;
    if (!TQEngineDescribeScriptOfObject(object, true, t_description))
        return false;
    // t_value takes over the description's reference, so from here on it is the one to release.
    TQValueRef t_value = t_description;
    if (!TQExtensionMakeScriptValue(t_value))
    {
        // The property's failure is the script's error; none stays pending.
        TQErrorRef t_error = nullptr;
        if (TQErrorCatch(t_error))
            TQValueRelease(t_error);
        TQValueRelease(t_value);
        return false;
    }
    r_description = static_cast<TQArrayRef>(t_value);
    return true;
}

const TQExtensionHooks kHooks = {
    TQExtensionLoadFromData,       TQExtensionLoadFromFile, TQExtensionUnload, ListLoaded,
    TQExtensionCallLibraryHandler, DescribeScript,
};

}  // namespace

bool TQExtensionSupportInitialize()
{
    // This step comes first because its failure returns before any hook is installed.
    if (!TQCanvasPathDataInitialize())
        return false;
    TQVectorPathSetBoundsReader(PathDataBounds);
    TQExecSetExtensionHooks(&kHooks);
    TQCapsuleSetModuleLoader(LoadCapsuleModules);
    TQWidgetHostInitialize();
    TQWidgetEventsInitialize();
    TQWidgetHostScriptInitialize();
    return TQExtensionsInitialize();
}

void TQExtensionSupportFinalize()
{
    TQCapsuleSetModuleLoader(nullptr);
    TQWidgetEventsFinalize();
    TQWidgetHostScriptFinalize();
    TQWidgetHostFinalize();
    TQExecSetExtensionHooks(nullptr);
    TQExtensionBridgeFinalize();
    TQExtensionsFinalize();
    TQVectorPathSetBoundsReader(nullptr);
}
