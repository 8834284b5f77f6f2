// The questions whose answers depend on how the engine is deployed. This
// program is a standalone application and has exactly one set of answers;
// another deployment would change only these functions.
#pragma once

#include "engine/runtime/geometry.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/value.h"

#include <cstdint>

class TQFileHandle;
class TQObject;
class TQObjectInputStream;
class TQObjectOutputStream;
class TQStack;
class TQStatement;
class TQExpression;

// Set when a plain script file was run as the engine's only stack.
extern bool g_command_line_script;

// ---- objects and streams ----

// A new empty stack; false out of memory.
[[nodiscard]] bool TQModeCreateStack(TQStack *&r_stack);
// A new stack made as a copy of the given one; false when it cannot be made.
[[nodiscard]] bool TQModeCopyStack(TQStack *stack, TQStack *&r_copy);
// The streams of an object record's extended block over a file handle, the
// caller's to delete; false out of memory. The input reads at most budget
// bytes, as UTF-8 strings when unicode is set.
[[nodiscard]] bool TQModeCreateObjectInputStream(TQFileHandle *handle, uint32_t budget, bool unicode,
                                                 TQObjectInputStream *&r_stream);
[[nodiscard]] bool TQModeCreateObjectOutputStream(TQFileHandle *handle, TQObjectOutputStream *&r_stream);
// Exactly count bytes: 0, or 2 when fewer came.
[[nodiscard]] uint32_t TQModeReadBytes(void *buffer, uint32_t count, TQFileHandle *handle);
[[nodiscard]] uint32_t TQModeWriteBytes(const void *bytes, uint32_t count, TQFileHandle *handle);
// count bytes as UTF-8 text; 2 on a short read or bytes that do not decode.
[[nodiscard]] uint32_t TQModeReadUtf8Text(TQStringRef &r_string, uint32_t count, TQFileHandle *handle);
// Bit 31 of a legacy array's count word is never written, and ignored when read.
bool TQModeLegacyArrayWriteMark();
bool TQModeLegacyArrayReadMark(bool mark);
bool TQModeAcceptsTwoStringPreamble();

// ---- policy ----

// 2 with "can't save into standalone" in the result for the main stack
// (the first top-level stack); 0 otherwise.
uint32_t TQModeCheckSaveAllowed(TQStack *stack, TQStringRef path);
// "command line", "helper application" or "standalone application"; a
// constant, not retained.
TQStringRef TQModeGetEnvironment();
// 3 under secure mode, else 2.
int32_t TQModeGetModeNumber();
[[nodiscard]] bool TQModeGetResourcesFolder(TQStringRef &r_folder);
bool TQModeProgramNameIsFirstItem();
bool TQModeOpenCommandLineStacks();
bool TQModeKeepArgumentArray();
bool TQModeKeepEnvironmentArray();
// A script set on an object whose id is not 0 is parsed at once; templates
// (id 0) wait for their copies.
bool TQModeParseScriptOnSet(uint32_t object_id);
TQStatement *TQModeExtraCommand(uint32_t token_id);
TQExpression *TQModeExtraFunction(uint32_t token_id);
// Records kTQExecErrorDoInBrowserUnavailable and answers false.
bool TQModeDoInBrowser();
bool TQModeEncryptAllowed();
bool TQModeCanAccessHost(TQStringRef host);
bool TQModeUsesLocalWindows();
bool TQModeRunsModalLoop(TQStack *stack);
bool TQModeMainStackIsHome();

// ---- the UI driver on the stack's behalf ----

void TQModeSetImeActive(TQStack *stack, bool on);
void TQModeSetImePosition(TQObject *object, bool set, int16_t x, int16_t y);
void TQModeFocusStackWindow(TQStack *stack);
void TQModeApplyStackCursor(TQStack *stack);
void TQModeResetCursors();
TQRectangle TQModeGetStackDisplayRect(TQStack *stack);
// The default stack's window, else the top stack's, else 0.
TQWindowId TQModeGetDialogOwnerWindow();
// Title "Initialization Error"; the message is the result's text, else
// "unknown reason". Both retained.
[[nodiscard]] bool TQModeGetStartupErrorText(TQStringRef &r_title, TQStringRef &r_message);

// ---- notifications this deployment ignores ----

void TQModeWaitPass();
void TQModeEngineClosing();
void TQModeSelectPrepare();
void TQModeSelectCheck();
void TQModeTooltipShown();
void TQModeTooltipHidden();
void TQModeRemoteFileDialog();
void TQModeRemoteFolderDialog();
void TQModeAfterStackPropertiesLoaded(TQStack *stack);
void TQModeAfterStackReplaced(TQStack *stack);
void TQModeAfterWindowRectSynced(TQStack *stack);
void TQModeAfterModalLoop(TQStack *stack);
void TQModeAfterMenuOpened(TQStack *stack);
void TQModeAfterMenuClosed(TQStack *stack);
void TQModeBeforeWindowReshape(TQStack *stack);
