// The Windows system interface: start-up, time, version, machine, the
// environment, the alarm, sleeping and waiting, error numbers, debug output,
// the message box, text conversion and the Windows services. Files and
// folders are in win32-files.cpp, processes and the shell in
// win32-processes.cpp.

#include "platform/windows/win32-system.h"

#include "engine/exec/global-settings.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/notify.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "foundation/number-text.h"
#include "foundation/windows/system-windows.h"
#include "platform/windows/dns-servers.h"
#include "platform/windows/registry.h"
#include "platform/windows/script-host.h"
#include "platform/windows/win32-sockets.h"
#include "platform/windows/win32-text.h"
#include "platform/windows/windows-version.h"

#include <winsock2.h>
#include <windows.h>
#include <mmsystem.h>
#include <ole2.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <io.h>
#include <string>

volatile uint8_t g_win32_abort_check = 0;
uint32_t g_win32_version_word = 0;

namespace
{

using StringHolder = TQValueHolder<TQStringObj>;

// The time base: the clock is read once and then advanced by the performance
// counter, which is monotonic where the clock may be set back, and finer than
// the millisecond count (the long seconds show it).
double s_base_time = 0.0;
uint64_t s_base_tick = 0;
bool s_no_fine_timer = false;
UINT s_alarm_timer = 0;

constexpr uint64_t kUnitsPerSecond = 10000000;

uint64_t SystemTick()
{
    static const uint64_t s_frequency = [] {
        LARGE_INTEGER t_frequency;
        return QueryPerformanceFrequency(&t_frequency) && t_frequency.QuadPart > 0 ? uint64_t(t_frequency.QuadPart)
                                                                                     : uint64_t(1);
    }();
    LARGE_INTEGER t_count;
    QueryPerformanceCounter(&t_count);
    uint64_t t_counts = uint64_t(t_count.QuadPart);
    // In two steps, so that the product cannot overflow.
    return t_counts / s_frequency * kUnitsPerSecond + t_counts % s_frequency * kUnitsPerSecond / s_frequency;
}

double SystemClock()
{
    FILETIME t_file_time;
    GetSystemTimePreciseAsFileTime(&t_file_time);
    uint64_t t_units = (uint64_t(t_file_time.dwHighDateTime) << 32) | t_file_time.dwLowDateTime;
    // 100-nanosecond units since 1601, to seconds since 1970.
    t_units -= 116444736000000000ull;
    return double(t_units / kUnitsPerSecond) + double(t_units % kUnitsPerSecond) / double(kUnitsPerSecond);
}

const TQWin32Clock kSystemClock = {SystemTick, SystemClock};
const TQWin32Clock *s_clock = &kSystemClock;

void CALLBACK AlarmFired(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR)
{
    g_win32_abort_check = 1;
}

// Floating-point exceptions are the scripts' to see as results, never a
// reason to end the engine.
void IgnoreFloatingPointSignal(int)
{
    signal(SIGFPE, IgnoreFloatingPointSignal);
}

// The registry value as the script language would read it as a number.
bool RegistryValueIsOne(TQValueRef value)
{
    if (value == nullptr)
        return false;
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeData)
    {
        TQDataRef t_data = static_cast<TQDataRef>(value);
        // A DWORD arrives as its four bytes, low byte first.
        if (TQDataGetLength(t_data) == 4)
        {
            const uint8_t *t_bytes = TQDataGetBytePtr(t_data);
            return t_bytes[0] == 1 && t_bytes[1] == 0 && t_bytes[2] == 0 && t_bytes[3] == 0;
        }
        return false;
    }
    if (TQValueGetTypeCode(value) != kTQValueTypeCodeString)
        return false;
    double t_number = 0.0;
    return TQTypeConvertStringToReal(static_cast<TQStringRef>(value), t_number, false) && t_number == 1.0;
}

// The proxy Internet Explorer's settings name becomes the engine's HTTP proxy.
void ReadProxySettings(TQWin32SystemInterface &system)
{
    const char *kKey = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\";
    StringHolder t_enable_path, t_server_path;
    if (!TQStringFormat(t_enable_path.Ref(), "%sProxyEnable", kKey) ||
        !TQStringFormat(t_server_path.Ref(), "%sProxyServer", kKey))
        return;
    TQValueRef t_value = nullptr;
    TQStringRef t_type = nullptr, t_error = nullptr;
    bool t_enabled = system.queryRegistry(t_enable_path.Get(), t_value, t_type, t_error) && t_error == nullptr &&
                     RegistryValueIsOne(t_value);
    TQValueRelease(t_value);
    TQValueRelease(t_type);
    TQValueRelease(t_error);
    if (!t_enabled)
        return;
    t_value = nullptr;
    t_type = t_error = nullptr;
    if (system.queryRegistry(t_server_path.Get(), t_value, t_type, t_error) && t_error == nullptr &&
        t_value != nullptr && TQValueGetTypeCode(t_value) == kTQValueTypeCodeString &&
        !TQStringIsEmpty(static_cast<TQStringRef>(t_value)))
        TQGlobalAssign(g_httpproxy, static_cast<TQStringRef>(t_value));
    TQValueRelease(t_value);
    TQValueRelease(t_type);
    TQValueRelease(t_error);
}

}  // namespace

void TQWin32SetClock(const TQWin32Clock *clock)
{
    s_clock = clock != nullptr ? clock : &kSystemClock;
    s_base_tick = 0;
}

bool TQWin32VersionText(uint32_t version_word, TQStringRef &r_text)
{
    return TQStringFormat(r_text, "NT %d.%d", int((version_word >> 16) & 0xFF), int((version_word >> 8) & 0xFF));
}

// ---- Start-up and simple services ----

void *TQWin32SystemInterface::queryInterface(uint32_t id)
{
    if (id == kTQSystemWindowsServicesId)
        return static_cast<TQWindowsServiceInterface *>(this);
    return nullptr;
}

bool TQWin32SystemInterface::initialize()
{
    TQStandardInputHandle = openStdFile(int32_t(STD_INPUT_HANDLE), kTQSystemOpenModeRead);
    TQStandardOutputHandle = openStdFile(int32_t(STD_OUTPUT_HANDLE), kTQSystemOpenModeWrite);
    TQStandardErrorHandle = openStdFile(int32_t(STD_ERROR_HANDLE), kTQSystemOpenModeWrite);

    setlocale(LC_COLLATE, "");
    setlocale(LC_CTYPE, "");

    (void)getCurrentTime();
    if (timeBeginPeriod(1) != TIMERR_NOERROR)
        s_no_fine_timer = true;
    else
        resetTime();

    ReadProxySettings(*this);

    StringHolder t_comspec;
    if (!getEnv(TQSTR("COMSPEC"), t_comspec.Ref()))
        t_comspec.Ref() = TQValueRetain(kTQEmptyString);
    TQGlobalAssign(g_shellcommand, t_comspec.Get());

    g_win32_version_word = TQWin32VersionWord();

    // Best effort: without OLE only the services that need it fail.
    (void)OleInitialize(nullptr);
    signal(SIGFPE, IgnoreFloatingPointSignal);
    return true;
}

void TQWin32SystemInterface::finalize()
{
    OleUninitialize();
}

void TQWin32SystemInterface::debugLog(TQStringRef text)
{
    if (text != nullptr)
        OutputDebugStringW(TQWin32WideFromString(text).c_str());
}

double TQWin32SystemInterface::getCurrentTime()
{
    if (s_base_tick != 0)
    {
        uint64_t t_tick = s_clock->tick();
        if (t_tick >= s_base_tick)
            return double(t_tick - s_base_tick) / double(kUnitsPerSecond) + s_base_time;
        // The count went back: count on from a new base.
        s_base_tick = t_tick;
    }
    s_base_time = s_clock->system_time();
    return s_base_time;
}

void TQWin32SystemInterface::resetTime()
{
    if (s_no_fine_timer)
        return;
    s_base_tick = 0;
    (void)getCurrentTime();
    s_base_tick = s_clock->tick();
}

bool TQWin32SystemInterface::getVersion(TQStringRef &r_version)
{
    return TQWin32VersionText(g_win32_version_word, r_version);
}

bool TQWin32SystemInterface::getMachine(TQStringRef &r_machine)
{
    return TQSInfoGetArchitecture(r_machine);
}

bool TQWin32SystemInterface::getPlatform(TQStringRef &r_platform)
{
    return TQStringCreateWithCString("Win32", r_platform);
}

bool TQWin32SystemInterface::getArchitecture(TQStringRef &r_architecture)
{
    return TQSInfoGetArchitecture(r_architecture);
}

bool TQWin32SystemInterface::getAddress(TQStringRef &r_address)
{
    char t_host[65] = {};
    if (!TQWin32SocketsStart() || gethostname(t_host, 64) != 0)
        return TQStringCreateWithCString("unknown", r_address);
    t_host[64] = '\0';
    TQStringRef t_path = g_engine_path != nullptr ? g_engine_path : kTQEmptyString;
    return TQStringFormat(r_address, "%s:%@", t_host, t_path);
}

int32_t TQWin32SystemInterface::getProcessId()
{
    return int32_t(GetCurrentProcessId());
}

void TQWin32SystemInterface::alarm(double seconds)
{
    if (g_no_ui)
        return;
    if (seconds == 0.0)
    {
        if (s_alarm_timer != 0)
            timeKillEvent(s_alarm_timer);
        s_alarm_timer = 0;
        return;
    }
    // A running alarm keeps the interval it was started with.
    if (s_alarm_timer == 0)
        s_alarm_timer = timeSetEvent(UINT(seconds * 1000.0), 100, AlarmFired, 0, TIME_PERIODIC);
}

void TQWin32SystemInterface::sleep(double seconds)
{
    Sleep(seconds > 0.0 ? DWORD(seconds * 1000.0) : 0);
}

void TQWin32SystemInterface::setEnv(TQStringRef name, TQStringRef value)
{
    std::wstring t_name = TQWin32WideFromString(name);
    if (value == nullptr)
    {
        SetEnvironmentVariableW(t_name.c_str(), nullptr);
        return;
    }
    std::wstring t_value = TQWin32WideFromString(value);
    SetEnvironmentVariableW(t_name.c_str(), t_value.c_str());
}

bool TQWin32SystemInterface::getEnv(TQStringRef name, TQStringRef &r_value)
{
    std::wstring t_name = TQWin32WideFromString(name);
    SetLastError(NO_ERROR);
    DWORD t_size = GetEnvironmentVariableW(t_name.c_str(), nullptr, 0);
    if (t_size == 0)
    {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND)
            return false;
        r_value = TQValueRetain(kTQEmptyString);
        return true;
    }
    std::wstring t_value(t_size, L'\0');
    SetLastError(NO_ERROR);
    DWORD t_length = GetEnvironmentVariableW(t_name.c_str(), t_value.data(), t_size);
    // A variable set to nothing is there, with the empty value.
    if (t_length == 0 && GetLastError() == NO_ERROR)
    {
        r_value = TQValueRetain(kTQEmptyString);
        return true;
    }
    if (t_length == 0 || t_length > t_size)
        return false;
    return TQWin32StringFromWide(t_value.data(), t_length, r_value);
}

// ---- Text conversion ----

uindex_t TQWin32SystemInterface::convertText(const void *source, uindex_t source_length, void *destination,
                                             uindex_t destination_size, uint32_t from_charset, uint32_t to_charset)
{
    return TQWin32ConvertText(source, source_length, destination, destination_size, from_charset, to_charset);
}

bool TQWin32SystemInterface::convertTextEncoding(uint32_t charset, const void *source, uindex_t source_length,
                                                 void *destination, uindex_t *x_destination_size, uindex_t &r_written)
{
    return TQWin32ConvertTextEncoding(charset, source, source_length, destination, x_destination_size, r_written);
}

// ---- Errors, consoles, waiting ----

int32_t TQWin32SystemInterface::getSystemError()
{
    return int32_t(GetLastError());
}

bool TQWin32SystemInterface::isInteractiveConsole(int32_t descriptor)
{
    return _isatty(descriptor) != 0;
}

int32_t TQWin32SystemInterface::getErrno()
{
    return errno;
}

void TQWin32SystemInterface::setErrno(int32_t value)
{
    errno = value;
}

// The socket layer watches its sockets on a thread of its own and hands what
// is ready to the main thread as notifications, so the wait ends when one is
// queued (the queue's wake event) or the time is up.
bool TQWin32SystemInterface::waitForEvent(double seconds, int32_t)
{
    if (TQNotifyHasPending())
        return true;
    double t_milliseconds = seconds > 0.0 ? seconds * 1000.0 : 0.0;
    DWORD t_timeout = t_milliseconds >= double(INFINITE - 1) ? INFINITE - 1 : DWORD(t_milliseconds);
    HANDLE t_wake = TQNotifyGetWakeDescriptor();
    if (t_wake == kTQSNoWakeHandle)
    {
        Sleep(t_timeout);
        return TQNotifyHasPending();
    }
    return WaitForSingleObject(t_wake, t_timeout) == WAIT_OBJECT_0 || TQNotifyHasPending();
}

bool TQWin32WaitSlice(double seconds)
{
    if (g_ui_driver != nullptr)
        return g_ui_driver->wait(seconds, false, true);
    if (g_system_interface != nullptr)
        (void)g_system_interface->waitForEvent(seconds, -1);
    (void)TQNotifyDispatch(false);
    return g_quit;
}

// ---- Desktop services ----

void TQWin32SystemInterface::showMessageDialog(TQStringRef title, TQStringRef message)
{
    std::wstring t_title = TQWin32WideFromString(title);
    std::wstring t_message = TQWin32WideFromString(message);
    MessageBoxW(nullptr, t_message.c_str(), t_title.c_str(), MB_OK);
}

// The script host for other languages comes with the COM host.
void TQWin32SystemInterface::doAlternateLanguage(TQStringRef script, TQStringRef language)
{
    TQStringRef t_answer = nullptr;
    if (TQresult == nullptr || !TQWin32DoAlternateLanguage(script, language, t_answer))
        return;
    (void)TQresult->setValue(t_answer);
    TQValueRelease(t_answer);
}

bool TQWin32SystemInterface::getAlternateLanguages(TQListRef &r_languages)
{
    return TQWin32GetAlternateLanguages(r_languages);
}

bool TQWin32SystemInterface::getDNSServers(TQListRef &r_servers)
{
    StringHolder t_text;
    if (!TQWin32GetDNSServers(t_text.Ref()))
        return false;
    TQListRef t_list = nullptr;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list) || !TQListAppend(t_list, t_text.Get()))
    {
        TQValueRelease(t_list);
        return false;
    }
    r_servers = t_list;
    return true;
}

bool TQWin32SystemInterface::getNetworkInterfaces(TQStringRef &r_addresses)
{
    return TQWin32ListInterfaceAddresses(r_addresses);
}

// ---- Windows services ----

bool TQWin32SystemInterface::sendMediaCommand(TQStringRef command, TQStringRef &r_text, bool &r_is_error)
{
    std::wstring t_command = TQWin32WideFromString(command);
    wchar_t t_answer[256] = {};
    MCIERROR t_error = mciSendStringW(t_command.c_str(), t_answer, 255, nullptr);
    r_is_error = t_error != 0;
    if (!r_is_error)
    {
        t_answer[255] = L'\0';
        return TQWin32StringFromWide(t_answer, wcslen(t_answer), r_text);
    }
    wchar_t t_description[256] = {};
    if (!mciGetErrorStringW(t_error, t_description, 255))
        return false;
    return TQWin32StringFromWide(t_description, wcslen(t_description), r_text);
}

bool TQWin32SystemInterface::queryRegistry(TQStringRef path, TQValueRef &r_value, TQStringRef &r_type,
                                           TQStringRef &r_error)
{
    return TQWin32RegistryQuery(path, r_value, r_type, r_error);
}

bool TQWin32SystemInterface::setRegistry(TQStringRef path, TQValueRef value, uint32_t type, TQStringRef &r_error)
{
    return TQWin32RegistrySet(path, value, type, r_error);
}

bool TQWin32SystemInterface::deleteRegistry(TQStringRef path, TQStringRef &r_error)
{
    bool t_done = TQWin32RegistryDelete(path, r_error);
    if (t_done && r_error == nullptr && TQresult != nullptr)
        TQresult->clear();
    return t_done;
}

bool TQWin32SystemInterface::listRegistry(TQStringRef path, TQStringRef &r_list, TQStringRef &r_error)
{
    return TQWin32RegistryList(path, r_list, r_error);
}

uint32_t TQWin32SystemInterface::registryTypeFromName(TQStringRef name)
{
    return TQWin32RegistryTypeFromName(name);
}
