#include "engine/exec/file-system.h"

#include "engine/exec/global-property-accessors.h"
#include "engine/exec/global-settings.h"
#include "engine/exec/system-environment.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/secure-mode.h"
#include "engine/script/exec-context.h"
#include "foundation/list.h"
#include "foundation/string.h"

namespace
{

// Retained text, never null.
TQStringRef Retained(TQStringRef value)
{
    return TQValueRetain(value != nullptr ? value : kTQEmptyString);
}

void Replace(TQStringRef &x_slot, TQStringRef value)
{
    TQStringRef t_old = x_slot;
    x_slot = Retained(value);
    if (t_old != nullptr)
        TQValueRelease(t_old);
}

void Fail(TQExecContext &ctxt)
{
    ctxt.status = kTQExecStatusError;
}

bool CheckRegistry(TQExecContext &ctxt, bool write)
{
    if (write ? TQSecurityCheckRegistryWrite(0, 0) : TQSecurityCheckRegistryRead(0, 0))
        return true;
    Fail(ctxt);
    return false;
}

// The error text of an optional service into the result (consumed), or the
// result emptied when there is none; true after success.
bool SettleServiceError(TQExecContext &ctxt, TQStringRef error)
{
    if (error == nullptr)
    {
        TQResultSetEmpty(ctxt);
        return true;
    }
    TQResultSetValue(ctxt, error);
    TQValueRelease(error);
    return false;
}

void EmptyText(TQStringRef &r_text)
{
    r_text = TQValueRetain(kTQEmptyString);
}

void Listing(TQExecContext &ctxt, bool files, bool detailed, TQStringRef &r_value)
{
    r_value = nullptr;
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    TQListRef t_list = nullptr;
    if (!TQSystemListFolderEntries(nullptr, files, detailed, false, t_list) ||
        !TQListCopyAsStringAndRelease(t_list, r_value))
    {
        TQValueRelease(t_list);
        r_value = nullptr;
        Fail(ctxt);
    }
}

using PathConversion = bool (*)(TQStringRef, TQStringRef &);

void ConvertPath(TQExecContext &ctxt, PathConversion convert, TQStringRef path, TQStringRef &r_path)
{
    r_path = nullptr;
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    if (convert(path, r_path))
    {
        TQResultSetEmpty(ctxt);
        return;
    }
    EmptyText(r_path);
    TQResultSetCString(ctxt, "can't get");
}

bool s_hide_console_windows = false;

}  // namespace

// ---- functions ----

void TQFilesEvalDriverNames(TQExecContext &ctxt, TQStringRef &r_names)
{
    r_names = nullptr;
    if (TQExecContextCheckSecurityDisk(ctxt) && !TQSystemGetDriverNames(r_names))
        Fail(ctxt);
}

void TQFilesEvalDrives(TQExecContext &ctxt, TQStringRef &r_drives)
{
    r_drives = nullptr;
    if (TQExecContextCheckSecurityDisk(ctxt) && !TQSystemListDrives(r_drives))
        Fail(ctxt);
}

void TQFilesEvalSpecialFolderPath(TQExecContext &ctxt, TQStringRef name, TQStringRef &r_path)
{
    r_path = nullptr;
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    if (TQStringIsEqualToCString(name, "resources", kTQStringCompareCaseless))
    {
        // No resources folder is an empty answer, which the script is told.
        if (!TQModeGetResourcesFolder(r_path))
            r_path = nullptr;
    }
    else
    {
        TQNameRef t_name = nullptr;
        bool t_found = TQNameCreate(name, t_name) && TQSystemGetSpecialFolder(t_name, r_path);
        TQValueRelease(t_name);
        if (!t_found)
        {
            r_path = nullptr;
            Fail(ctxt);
            return;
        }
    }
    if (r_path == nullptr || TQStringIsEmpty(r_path))
    {
        TQValueRelease(r_path);
        EmptyText(r_path);
        TQResultSetCString(ctxt, "folder not found");
    }
    else
        TQResultSetEmpty(ctxt);
}

void TQFilesEvalLongFilePath(TQExecContext &ctxt, TQStringRef path, TQStringRef &r_path)
{
    ConvertPath(ctxt, TQSystemGetLongFilePath, path, r_path);
}

void TQFilesEvalShortFilePath(TQExecContext &ctxt, TQStringRef path, TQStringRef &r_path)
{
    ConvertPath(ctxt, TQSystemGetShortFilePath, path, r_path);
}

void TQFilesEvalAliasReference(TQExecContext &ctxt, TQStringRef path, TQStringRef &r_target)
{
    r_target = nullptr;
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    if (TQSystemResolveAlias(path, r_target))
        TQResultSetEmpty(ctxt);
    else
        EmptyText(r_target);
}

// ---- registry ----

void TQFilesEvalDeleteRegistry(TQExecContext &ctxt, TQStringRef key, bool &r_deleted)
{
    r_deleted = false;
    TQStringRef t_error = nullptr;
    if (CheckRegistry(ctxt, true) && TQSystemDeleteRegistry(key, t_error))
        r_deleted = SettleServiceError(ctxt, t_error);
}

void TQFilesEvalListRegistry(TQExecContext &ctxt, TQStringRef key, TQStringRef &r_names)
{
    r_names = nullptr;
    if (!CheckRegistry(ctxt, false))
        return;
    TQListRef t_list = nullptr;
    TQStringRef t_error = nullptr;
    bool t_asked = TQSystemListRegistry(key, t_list, t_error);
    if (t_asked && SettleServiceError(ctxt, t_error) && t_list != nullptr &&
        TQListCopyAsStringAndRelease(t_list, r_names))
        return;
    if (!t_asked)
        TQValueRelease(t_error);
    TQValueRelease(t_list);
    EmptyText(r_names);
}

void TQFilesEvalQueryRegistryWithType(TQExecContext &ctxt, TQStringRef key, TQValueRef &r_value, TQStringRef &r_type)
{
    r_value = nullptr;
    r_type = nullptr;
    if (!CheckRegistry(ctxt, false))
        return;
    TQStringRef t_error = nullptr;
    bool t_asked = TQSystemQueryRegistry(key, r_value, r_type, t_error);
    if (t_asked && SettleServiceError(ctxt, t_error) && r_value != nullptr)
    {
        if (r_type == nullptr)
            EmptyText(r_type);
        return;
    }
    if (!t_asked)
        TQValueRelease(t_error);
    TQValueRelease(r_value);
    TQValueRelease(r_type);
    r_value = TQValueRetain(kTQEmptyString);
    EmptyText(r_type);
}

void TQFilesEvalQueryRegistry(TQExecContext &ctxt, TQStringRef key, TQValueRef &r_value)
{
    TQStringRef t_type = nullptr;
    TQFilesEvalQueryRegistryWithType(ctxt, key, r_value, t_type);
    TQValueRelease(t_type);
}

void TQFilesEvalSetRegistryWithType(TQExecContext &ctxt, TQStringRef key, TQStringRef value, TQStringRef type,
                                    bool &r_set)
{
    r_set = false;
    TQStringRef t_error = nullptr;
    uint32_t t_type = TQSystemRegistryTypeFromName(type);
    if (CheckRegistry(ctxt, true) && TQSystemSetRegistry(key, value, t_type, t_error))
        r_set = SettleServiceError(ctxt, t_error);
}

void TQFilesEvalSetRegistry(TQExecContext &ctxt, TQStringRef key, TQStringRef value, bool &r_set)
{
    TQFilesEvalSetRegistryWithType(ctxt, key, value, nullptr, r_set);
}

// No media control interface here: the answer of the system layer is the
// value, or, flagged as an error, goes into the result with an empty value.
void TQSystemEvalMciSendString(TQExecContext &ctxt, TQStringRef command, TQStringRef &r_result)
{
    r_result = nullptr;
    TQStringRef t_answer = nullptr;
    bool t_is_error = false;
    TQSystemMediaControlString(command, t_answer, t_is_error);
    if (t_answer == nullptr)
        EmptyText(t_answer);
    if (!t_is_error)
    {
        TQResultSetEmpty(ctxt);
        r_result = t_answer;
        return;
    }
    TQResultSetValue(ctxt, t_answer);
    TQValueRelease(t_answer);
    EmptyText(r_result);
}

// ---- resources ----

namespace
{

// After the disk check the wrapper runs; its error text goes into the result
// and the value is always empty.
template <typename Ask>
void Resource(TQExecContext &ctxt, TQStringRef &r_result, Ask ask)
{
    r_result = nullptr;
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    TQStringRef t_error = nullptr;
    if (ask(t_error))
        (void)SettleServiceError(ctxt, t_error);
    else
        TQValueRelease(t_error);
    EmptyText(r_result);
}

}  // namespace

void TQFilesEvalCopyResource(TQExecContext &ctxt, TQStringRef source, TQStringRef destination, TQStringRef type,
                             TQStringRef name, TQStringRef &r_result)
{
    TQFilesEvalCopyResourceWithNewId(ctxt, source, destination, type, name, nullptr, r_result);
}

void TQFilesEvalCopyResourceWithNewId(TQExecContext &ctxt, TQStringRef source, TQStringRef destination,
                                      TQStringRef type, TQStringRef name, TQStringRef new_id, TQStringRef &r_result)
{
    Resource(ctxt, r_result, [&](TQStringRef &r_error) {
        return TQSystemCopyResource(source, destination, type, name, new_id, r_error);
    });
}

void TQFilesEvalDeleteResource(TQExecContext &ctxt, TQStringRef file, TQStringRef type, TQStringRef name,
                               TQStringRef &r_result)
{
    Resource(ctxt, r_result,
             [&](TQStringRef &r_error) { return TQSystemDeleteResource(file, type, name, r_error); });
}

void TQFilesEvalGetResource(TQExecContext &ctxt, TQStringRef file, TQStringRef type, TQStringRef name,
                            TQStringRef &r_result)
{
    Resource(ctxt, r_result, [&](TQStringRef &r_error) {
        TQStringRef t_value = nullptr;
        bool t_asked = TQSystemGetResource(file, type, name, t_value, r_error);
        TQValueRelease(t_value);
        return t_asked;
    });
}

void TQFilesEvalGetResourcesOfType(TQExecContext &ctxt, TQStringRef file, TQStringRef type, TQStringRef &r_result)
{
    Resource(ctxt, r_result, [&](TQStringRef &r_error) {
        TQStringRef t_list = nullptr;
        bool t_asked = TQSystemListResources(file, type, t_list, r_error);
        TQValueRelease(t_list);
        return t_asked;
    });
}

void TQFilesEvalGetResources(TQExecContext &ctxt, TQStringRef file, TQStringRef &r_result)
{
    TQFilesEvalGetResourcesOfType(ctxt, file, nullptr, r_result);
}

void TQFilesEvalSetResource(TQExecContext &ctxt, TQStringRef file, TQStringRef type, TQStringRef id,
                            TQStringRef name, TQStringRef flags, TQStringRef value, TQStringRef &r_result)
{
    Resource(ctxt, r_result, [&](TQStringRef &r_error) {
        return TQSystemSetResource(file, type, id, name, flags, value, r_error);
    });
}

// ---- listings of the current folder ----

void TQFilesGetFiles(TQExecContext &ctxt, TQStringRef &r_value)
{
    Listing(ctxt, true, false, r_value);
}

void TQFilesGetDetailedFiles(TQExecContext &ctxt, TQStringRef &r_value)
{
    Listing(ctxt, true, true, r_value);
}

void TQFilesGetFolders(TQExecContext &ctxt, TQStringRef &r_value)
{
    Listing(ctxt, false, false, r_value);
}

void TQFilesGetDetailedFolders(TQExecContext &ctxt, TQStringRef &r_value)
{
    Listing(ctxt, false, true, r_value);
}

// ---- special folders ----

void TQFilesGetSpecialFolder(TQExecContext &ctxt, TQNameRef name, TQStringRef &r_value)
{
    if (!TQSystemGetSpecialFolder(name, r_value))
        EmptyText(r_value);
    TQResultSetEmpty(ctxt);
}

void TQFilesGetEngine(TQExecContext &ctxt, TQStringRef &r_value)
{
    TQFilesGetSpecialFolder(ctxt, TQNAME("engine"), r_value);
}

void TQFilesGetHome(TQExecContext &ctxt, TQStringRef &r_value)
{
    TQFilesGetSpecialFolder(ctxt, TQNAME("home"), r_value);
}

void TQFilesGetDocuments(TQExecContext &ctxt, TQStringRef &r_value)
{
    TQFilesGetSpecialFolder(ctxt, TQNAME("documents"), r_value);
}

void TQFilesGetDesktop(TQExecContext &ctxt, TQStringRef &r_value)
{
    TQFilesGetSpecialFolder(ctxt, TQNAME("desktop"), r_value);
}

void TQFilesGetTemporary(TQExecContext &ctxt, TQStringRef &r_value)
{
    TQFilesGetSpecialFolder(ctxt, TQNAME("temporary"), r_value);
}

// ---- global properties ----

void TQFilesGetUmask(TQExecContext &, uint16_t &r_value)
{
    r_value = g_system_interface != nullptr ? TQSystemGetUmask() : 0;
}

void TQFilesSetUmask(TQExecContext &, uint16_t p_value)
{
    if (g_system_interface != nullptr)
        (void)TQSystemSetUmask(p_value);
}

void TQFilesGetFileType(TQExecContext &, TQStringRef &r_value)
{
    r_value = Retained(g_filetype);
}

void TQFilesSetFileType(TQExecContext &, TQStringRef p_value)
{
    Replace(g_filetype, p_value);
}

void TQFilesGetShellCommand(TQExecContext &, TQStringRef &r_value)
{
    r_value = Retained(g_shellcommand);
}

void TQFilesSetShellCommand(TQExecContext &, TQStringRef p_value)
{
    Replace(g_shellcommand, p_value);
}

void TQFilesGetDefaultFolder(TQExecContext &ctxt, TQStringRef &r_value)
{
    r_value = nullptr;
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    TQSystemGetCurrentFolder(r_value);
    if (TQStringIsEmpty(r_value))
    {
        TQValueRelease(r_value);
        r_value = nullptr;
        Fail(ctxt);
    }
}

void TQFilesSetDefaultFolder(TQExecContext &ctxt, TQStringRef p_value)
{
    if (TQExecContextCheckSecurityDisk(ctxt) && !TQSystemSetCurrentFolder(p_value))
        TQResultSetCString(ctxt, "can't open directory");
}

void TQNetworkGetSerialControlString(TQExecContext &, TQStringRef &r_value)
{
    r_value = Retained(g_serialcontrolstring);
}

void TQNetworkSetSerialControlString(TQExecContext &, TQStringRef p_value)
{
    Replace(g_serialcontrolstring, p_value);
}

// Kept for scripts that read it back; Linux has no console windows to hide.
bool TQFilesHideConsoleWindows()
{
    return s_hide_console_windows;
}

void TQInterfaceGetHideConsoleWindows(TQExecContext &, bool &r_value)
{
    r_value = s_hide_console_windows;
}

void TQInterfaceSetHideConsoleWindows(TQExecContext &, bool p_value)
{
    s_hide_console_windows = p_value;
}
