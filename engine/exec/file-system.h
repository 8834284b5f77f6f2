// The file system as scripts see it beyond open files and listings of a named
// folder: path conversions, special folders, drives, the registry and
// resource functions (which this build answers with "not supported") and the
// global properties of the file layer.
//
// Secure-mode refusals record kTQExecErrorSecurityDisk or
// kTQExecErrorSecurityRegistry and fail the context; operational failures are texts in the result. Main thread only.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// ---- functions ----

// Both empty on Linux; a failed query fails the context.
void TQFilesEvalDriverNames(TQExecContext &ctxt, TQStringRef &r_names);
void TQFilesEvalDrives(TQExecContext &ctxt, TQStringRef &r_drives);
// "resources" is the deployment's folder; any other name the platform's. An
// empty answer puts "folder not found" into the result, any other clears it.
void TQFilesEvalSpecialFolderPath(TQExecContext &ctxt, TQStringRef name, TQStringRef &r_path);
// Failure: empty, with "can't get" in the result.
void TQFilesEvalLongFilePath(TQExecContext &ctxt, TQStringRef path, TQStringRef &r_path);
void TQFilesEvalShortFilePath(TQExecContext &ctxt, TQStringRef path, TQStringRef &r_path);
// The target of a symbolic link; failure: empty, the result untouched.
void TQFilesEvalAliasReference(TQExecContext &ctxt, TQStringRef path, TQStringRef &r_target);

// ---- registry: no registry here, so "not supported" in the result ----

void TQFilesEvalDeleteRegistry(TQExecContext &ctxt, TQStringRef key, bool &r_deleted);
void TQFilesEvalListRegistry(TQExecContext &ctxt, TQStringRef key, TQStringRef &r_names);
void TQFilesEvalQueryRegistry(TQExecContext &ctxt, TQStringRef key, TQValueRef &r_value);
void TQFilesEvalQueryRegistryWithType(TQExecContext &ctxt, TQStringRef key, TQValueRef &r_value, TQStringRef &r_type);
void TQFilesEvalSetRegistry(TQExecContext &ctxt, TQStringRef key, TQStringRef value, bool &r_set);
void TQFilesEvalSetRegistryWithType(TQExecContext &ctxt, TQStringRef key, TQStringRef value, TQStringRef type, bool &r_set);

// The reply of the media control interface; "not supported" here.
void TQSystemEvalMciSendString(TQExecContext &ctxt, TQStringRef command, TQStringRef &r_result);

// ---- resources: none here, so "not supported" in the result ----

void TQFilesEvalCopyResource(TQExecContext &ctxt, TQStringRef source, TQStringRef destination, TQStringRef type,
                             TQStringRef name, TQStringRef &r_result);
void TQFilesEvalCopyResourceWithNewId(TQExecContext &ctxt, TQStringRef source, TQStringRef destination,
                                      TQStringRef type, TQStringRef name, TQStringRef new_id, TQStringRef &r_result);
void TQFilesEvalDeleteResource(TQExecContext &ctxt, TQStringRef file, TQStringRef type, TQStringRef name,
                               TQStringRef &r_result);
void TQFilesEvalGetResource(TQExecContext &ctxt, TQStringRef file, TQStringRef type, TQStringRef name,
                            TQStringRef &r_result);
void TQFilesEvalGetResources(TQExecContext &ctxt, TQStringRef file, TQStringRef &r_result);
void TQFilesEvalGetResourcesOfType(TQExecContext &ctxt, TQStringRef file, TQStringRef type, TQStringRef &r_result);
void TQFilesEvalSetResource(TQExecContext &ctxt, TQStringRef file, TQStringRef type, TQStringRef id,
                            TQStringRef name, TQStringRef flags, TQStringRef value, TQStringRef &r_result);

// ---- the listings of the current folder ("the files", "the detailed
// folders"); a listing that fails fails the context ----

void TQFilesGetFiles(TQExecContext &ctxt, TQStringRef &r_value);
void TQFilesGetDetailedFiles(TQExecContext &ctxt, TQStringRef &r_value);
void TQFilesGetFolders(TQExecContext &ctxt, TQStringRef &r_value);
void TQFilesGetDetailedFolders(TQExecContext &ctxt, TQStringRef &r_value);

// ---- the special folders by name, read-only ----

// engine, home, documents, desktop, temporary.
void TQFilesGetSpecialFolder(TQExecContext &ctxt, TQNameRef name, TQStringRef &r_value);

// "hideconsolewindows": whether the children the shell and open process start
// hide their console windows (Windows).
[[nodiscard]] bool TQFilesHideConsoleWindows();
