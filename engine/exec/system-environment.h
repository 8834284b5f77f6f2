// The process through the one system interface (g_system_interface); its
// environment variables are the runtime's (environment-variables.h).
#pragma once

#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

class TQSystemInterface;

// ---- life cycle ----

// How the platform makes its system interface. The platform layer, above the
// engine, registers it with its other seams before anything starts; null
// takes it away.
typedef TQSystemInterface *(*TQSystemInterfaceFactory)();
void TQSystemSetInterfaceFactory(TQSystemInterfaceFactory factory);

// Makes the one system interface into g_system_interface; false when no
// factory is registered or it made none.
[[nodiscard]] bool TQSystemCreate();
// Makes the interface first when there is none, then starts it (standard
// streams, locale, signals, the shell).
[[nodiscard]] bool TQSystemInitialize();
// Starts the interface that exists; false without one.
[[nodiscard]] bool TQSystemInitializeExisting();
// At engine close.
void TQSystemFinalize();

// ---- the rest of the system interface, forwarded ----
// Each calls the one operation of g_system_interface named after it; the
// interface must exist.

double TQSystemGetCurrentTime();
void TQSystemSetErrno(int32_t value);
int32_t TQSystemGetErrno();
void TQSystemSleep(double seconds);
// The periodic alarm that raises the interrupt check; 0 stops it.
void TQSystemSetAlarmInterval(double seconds);
int32_t TQSystemGetProcessId();
[[nodiscard]] bool TQSystemGetVersion(TQStringRef &r_version);
[[nodiscard]] bool TQSystemGetMachine(TQStringRef &r_machine);
[[nodiscard]] bool TQSystemGetAddress(TQStringRef &r_address);
void TQSystemLaunchDocument(TQStringRef path);
void TQSystemLaunchUrl(TQStringRef url);
void TQSystemDoAlternateLanguage(TQStringRef script, TQStringRef language);
[[nodiscard]] bool TQSystemListAlternateLanguages(TQListRef &r_languages);
[[nodiscard]] bool TQSystemStartProcess(TQNameRef command, TQStringRef document, uint32_t mode, bool elevated);
void TQSystemCloseProcess(uint16_t index);
void TQSystemReapChildProcesses();
int32_t TQSystemKillProcess(int32_t pid, int32_t signal);
// Ends every child with pipes and empties the process table: at engine close.
void TQSystemCloseAllProcesses();
int32_t TQSystemGetSystemError();
[[nodiscard]] bool TQSystemListDNSServers(TQListRef &r_servers);
[[nodiscard]] bool TQSystemWaitForEvent(double seconds, bool any_event);
[[nodiscard]] bool TQSystemIsInteractiveConsole(int32_t descriptor);

// Runs the command through the shell program. On success a non-zero exit
// status becomes the result (a zero one clears it), the output comes back as
// native text, and the answer is 0; 2 when the shell could not run, with the
// result and the output untouched.
[[nodiscard]] uint32_t TQSystemRunShellCommand(TQStringRef command, TQStringRef &r_output);

// The platform's name and the processor architecture's, as scripts see them.
[[nodiscard]] bool TQSystemGetPlatform(TQStringRef &r_platform);
[[nodiscard]] bool TQSystemGetArchitecture(TQStringRef &r_architecture);
// 8-bit text to UTF-16 or back, through the platform; the bytes written.
uindex_t TQSystemConvertText(const void *source, uindex_t source_length, void *destination, uindex_t destination_size,
                             uint32_t from_charset, uint32_t to_charset);

// ---- conversions of byte ranges ----
// Each reads the bytes as text in the first encoding (native, UTF-16 in host
// order, UTF-8) and hands out a new block (free with TQMemoryDeallocate) of
// the text in the second; UTF-16 input of an odd length loses its last byte.

[[nodiscard]] bool TQSystemConvertNativeToUTF16(const uint8_t *bytes, uindex_t count, uint8_t *&r_bytes, uindex_t &r_count);
[[nodiscard]] bool TQSystemConvertUTF16ToNative(const uint8_t *bytes, uindex_t count, uint8_t *&r_bytes, uindex_t &r_count);
[[nodiscard]] bool TQSystemConvertNativeToUTF8(const uint8_t *bytes, uindex_t count, uint8_t *&r_bytes, uindex_t &r_count);
[[nodiscard]] bool TQSystemConvertUTF8ToNative(const uint8_t *bytes, uindex_t count, uint8_t *&r_bytes, uindex_t &r_count);

// The "en_US" locale of the text functions; the caller releases it.
[[nodiscard]] bool TQLocaleCreateEnUS(TQLocaleRef &r_locale);

// ---- services only some platforms offer (none on Linux) ----
// The registry and the media control interface go to the system interface's
// Windows services. Without them the error text (or answer) is "not
// supported" and the registry functions still answer true; after a success
// the text is null.
[[nodiscard]] bool TQSystemQueryRegistry(TQStringRef key, TQValueRef &r_value, TQStringRef &r_type, TQStringRef &r_error);
[[nodiscard]] bool TQSystemSetRegistry(TQStringRef key, TQValueRef value, uint32_t type, TQStringRef &r_error);
[[nodiscard]] bool TQSystemDeleteRegistry(TQStringRef key, TQStringRef &r_error);
[[nodiscard]] bool TQSystemListRegistry(TQStringRef key, TQListRef &r_list, TQStringRef &r_error);
// The registry type named; null names the default. Always 0 (no type)
// without the Windows services: callers pass the value as text.
uint32_t TQSystemRegistryTypeFromName(TQStringRef name);
void TQSystemMediaControlString(TQStringRef command, TQStringRef &r_answer, bool &r_is_error);
void TQSystemSendToProgram(TQStringRef message, TQStringRef program, const char *event_type, bool wait);
void TQSystemReply(TQStringRef reply, TQStringRef keyword, bool is_error);
void TQSystemRequestMessageData(TQStringRef keyword, uint16_t mode, TQStringRef &r_text);
void TQSystemRequestFromProgram(TQStringRef expression, TQStringRef program, TQStringRef &r_text);
[[nodiscard]] bool TQSystemSetProcessType(bool foreground);
// 1: foreground.
uint32_t TQSystemGetProcessType();
