/*
 * Turns free functions into calls on the single object held in g_system_interface, which a
 * registered factory supplies. The factory has to be set before TQSystemCreate or
 * TQSystemInitialize can make that object, and the forwarding functions then go through the
 * pointer without a null test. The byte conversions work apart from it: they build a string from
 * bytes in one encoding and write it out in another. The registry and media functions ask the
 * object for an optional Windows service and hand back "not supported" when there is none. Shell
 * commands and the program messaging functions also write to the shared TQresult.
 */
#include "engine/exec/system-environment.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/system-interface.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "foundation/locale.h"
#include "foundation/system.h"

// ---- life cycle ----

namespace
{

// Null until a factory is registered; TQSystemCreate is the only reader.
TQSystemInterfaceFactory s_interface_factory = nullptr;

// The bytes of text in one encoding as a new block in another.
bool ConvertBytes(const uint8_t *bytes, uindex_t count, TQStringEncoding from, TQStringEncoding to, uint8_t *&r_bytes,
                  uindex_t &r_count)
{
    // Clearing the low bit rounds an odd count down to whole two-byte units, so 7 bytes are read
    // as 6 and a single byte as none.
    if (from == kTQStringEncodingUTF16)
        count &= ~uindex_t(1);
    TQStringRef t_text = nullptr;
    if (!TQStringCreateWithBytes(bytes, count, from, false, t_text))
        return false;
    // The outcome is kept in a variable so that t_text, only a bridge between the two encodings,
    // is released whether or not the conversion worked.
    bool t_converted = TQStringConvertToBytes(t_text, to, false, r_bytes, r_count);
    TQValueRelease(t_text);
    return t_converted;
}

}  // namespace

void TQSystemSetInterfaceFactory(TQSystemInterfaceFactory factory)
{
    // Only the factory pointer changes here; an interface that an earlier factory made stays in
    // g_system_interface.
    s_interface_factory = factory;
}

bool TQSystemCreate()
{
    if (s_interface_factory == nullptr)
        return false;
    TQSystemInterface *t_interface = s_interface_factory();
    if (t_interface == nullptr)
        return false;
    // The global is written only once the factory has produced something, so both failures above
    // leave its earlier value in place.
    g_system_interface = t_interface;
    return true;
}

bool TQSystemInitialize()
{
    // The short circuit keeps an interface that already exists, so calling TQSystemCreate first
    // and this function afterwards makes just one object.
    if (g_system_interface == nullptr && !TQSystemCreate())
        return false;
    return TQSystemInitializeExisting();
}

bool TQSystemInitializeExisting()
{
    // The lexer and the number conversions take infinity from the C++
    // library, so no constant of the engine's needs setting here; nor does
    // this system deploy with a start-up hook.
    return g_system_interface != nullptr && g_system_interface->initialize();
}

void TQSystemFinalize()
{
    // The pointer is kept after finalize(), so g_system_interface stays non-null. A missing
    // interface is accepted, which lets this run after a start that never got as far as making
    // one.
    if (g_system_interface != nullptr)
        g_system_interface->finalize();
}

// ---- the rest of the system interface, forwarded ----

double TQSystemGetCurrentTime()
{
    return g_system_interface->getCurrentTime();
}

void TQSystemSetErrno(int32_t value)
{
    g_system_interface->setErrno(value);
}

int32_t TQSystemGetErrno()
{
    return g_system_interface->getErrno();
}

void TQSystemSleep(double seconds)
{
    g_system_interface->sleep(seconds);
}

void TQSystemSetAlarmInterval(double seconds)
{
    g_system_interface->alarm(seconds);
}

int32_t TQSystemGetProcessId()
{
    return g_system_interface->getProcessId();
}

bool TQSystemGetVersion(TQStringRef &r_version)
{
    return g_system_interface->getVersion(r_version);
}

bool TQSystemGetMachine(TQStringRef &r_machine)
{
    return g_system_interface->getMachine(r_machine);
}

bool TQSystemGetAddress(TQStringRef &r_address)
{
    return g_system_interface->getAddress(r_address);
}

void TQSystemLaunchDocument(TQStringRef path)
{
    g_system_interface->launchDocument(path);
}

void TQSystemLaunchUrl(TQStringRef url)
{
    g_system_interface->launchUrl(url);
}

void TQSystemDoAlternateLanguage(TQStringRef script, TQStringRef language)
{
    g_system_interface->doAlternateLanguage(script, language);
}

bool TQSystemListAlternateLanguages(TQListRef &r_languages)
{
    return g_system_interface->getAlternateLanguages(r_languages);
}

bool TQSystemStartProcess(TQNameRef command, TQStringRef document, uint32_t mode, bool elevated)
{
    return g_system_interface->startProcess(command, document, mode, elevated);
}

void TQSystemCloseProcess(uint16_t index)
{
    g_system_interface->closeProcess(index);
}

void TQSystemReapChildProcesses()
{
    g_system_interface->checkProcesses();
}

int32_t TQSystemKillProcess(int32_t pid, int32_t signal)
{
    return g_system_interface->kill(pid, signal);
}

void TQSystemCloseAllProcesses()
{
    g_system_interface->killAll();
}

int32_t TQSystemGetSystemError()
{
    return g_system_interface->getSystemError();
}

bool TQSystemListDNSServers(TQListRef &r_servers)
{
    return g_system_interface->getDNSServers(r_servers);
}

bool TQSystemWaitForEvent(double seconds, bool any_event)
{
    // The interface's wait returns at the first input anyway; any_event
    // only matters to the UI driver's loop around it.
    (void)any_event;
    return g_system_interface->waitForEvent(seconds, -1);
}

bool TQSystemIsInteractiveConsole(int32_t descriptor)
{
    return g_system_interface->isInteractiveConsole(descriptor);
}

uint32_t TQSystemRunShellCommand(TQStringRef command, TQStringRef &r_output)
{
    TQDataRef t_output = nullptr;
    int32_t t_status = 0;
    // Returning here, before TQresult, TQReturnMode or r_output is written, is what keeps all
    // three as they were when the shell cannot run.
    if (!g_system_interface->shell(command, t_output, t_status))
        return 2;
    if (TQresult != nullptr)
    {
        if (t_status != 0)
        {
            // An exit status of 3 becomes the number 3 in TQresult. If the number cannot be made,
            // TQresult keeps its earlier content and the command still counts as run.
            TQNumberRef t_number = nullptr;
            if (TQNumberCreateWithInteger(t_status, t_number))
            {
                (void)TQresult->setValue(t_number);
                TQValueRelease(t_number);
            }
        }
        else
            TQresult->clear();
    }
    TQReturnMode = kTQReturnModePlain;
    // Output that cannot be made into a string comes back as empty text, not as a failure. The
    // retain gives the caller a reference to release, just as a newly created string would.
    if (!TQStringCreateWithNativeChars(TQDataGetBytePtr(t_output), TQDataGetLength(t_output), r_output))
        r_output = TQValueRetain(kTQEmptyString);
    // The string above is built from a pointer into t_output, so the data can be released only
    // after that.
    TQValueRelease(t_output);
    return 0;
}

bool TQSystemGetPlatform(TQStringRef &r_platform)
{
    return g_system_interface->getPlatform(r_platform);
}

bool TQSystemGetArchitecture(TQStringRef &r_architecture)
{
    return g_system_interface->getArchitecture(r_architecture);
}

uindex_t TQSystemConvertText(const void *source, uindex_t source_length, void *destination, uindex_t destination_size,
                             uint32_t from_charset, uint32_t to_charset)
{
    return g_system_interface->convertText(source, source_length, destination, destination_size, from_charset,
                                           to_charset);
}

// ---- conversions of byte ranges ----

bool TQSystemConvertNativeToUTF16(const uint8_t *bytes, uindex_t count, uint8_t *&r_bytes, uindex_t &r_count)
{
    return ConvertBytes(bytes, count, kTQStringEncodingNative, kTQStringEncodingUTF16, r_bytes, r_count);
}

bool TQSystemConvertUTF16ToNative(const uint8_t *bytes, uindex_t count, uint8_t *&r_bytes, uindex_t &r_count)
{
    return ConvertBytes(bytes, count, kTQStringEncodingUTF16, kTQStringEncodingNative, r_bytes, r_count);
}

bool TQSystemConvertNativeToUTF8(const uint8_t *bytes, uindex_t count, uint8_t *&r_bytes, uindex_t &r_count)
{
    return ConvertBytes(bytes, count, kTQStringEncodingNative, kTQStringEncodingUTF8, r_bytes, r_count);
}

bool TQSystemConvertUTF8ToNative(const uint8_t *bytes, uindex_t count, uint8_t *&r_bytes, uindex_t &r_count)
{
    return ConvertBytes(bytes, count, kTQStringEncodingUTF8, kTQStringEncodingNative, r_bytes, r_count);
}

bool TQLocaleCreateEnUS(TQLocaleRef &r_locale)
{
    return TQLocaleCreateWithName(TQSTR("en_US"), r_locale);
}

// ---- services only some platforms offer ----

namespace
{

void NotSupported(TQStringRef &r_text)
{
    // Retained so that the caller can release this text like one from the services. The old
    // pointer in r_text is overwritten without a release, which is why the callers set it to null
    // first.
    r_text = TQValueRetain(TQSTR("not supported"));
}

void ResultNotSupported()
{
    // With no TQresult the message is simply dropped.
    if (TQresult != nullptr)
        (void)TQresult->setCString("not supported");
}

}  // namespace

namespace
{

// The platform's Windows services; null where there are none.
TQWindowsServiceInterface *WindowsServices()
{
    // A missing interface is accepted here, unlike in the forwarding functions, so the registry
    // and media functions then take their "not supported" path.
    if (g_system_interface == nullptr)
        return nullptr;
    // The cast has no run-time check: it relies on the object answering this id with a
    // TQWindowsServiceInterface pointer.
    return static_cast<TQWindowsServiceInterface *>(g_system_interface->queryInterface(kTQSystemWindowsServicesId));
}

}  // namespace

bool TQSystemQueryRegistry(TQStringRef key, TQValueRef &r_value, TQStringRef &r_type, TQStringRef &r_error)
{
    // Clearing all three first means that without the services only r_error is set. The true
    // returned then does not mean a value was read; the caller has to look at r_error.
    r_value = nullptr;
    r_type = nullptr;
    r_error = nullptr;
    if (TQWindowsServiceInterface *t_services = WindowsServices())
        return t_services->queryRegistry(key, r_value, r_type, r_error);
    NotSupported(r_error);
    return true;
}

bool TQSystemSetRegistry(TQStringRef key, TQValueRef value, uint32_t type, TQStringRef &r_error)
{
    // A null r_error is how the caller recognises success, so whatever it passed in must not
    // survive the call.
    r_error = nullptr;
    if (TQWindowsServiceInterface *t_services = WindowsServices())
        return t_services->setRegistry(key, value, type, r_error);
    NotSupported(r_error);
    return true;
}

bool TQSystemDeleteRegistry(TQStringRef key, TQStringRef &r_error)
{
    r_error = nullptr;
    if (TQWindowsServiceInterface *t_services = WindowsServices())
        return t_services->deleteRegistry(key, r_error);
    NotSupported(r_error);
    return true;
}

bool TQSystemListRegistry(TQStringRef key, TQListRef &r_list, TQStringRef &r_error)
{
    r_list = nullptr;
    r_error = nullptr;
    TQWindowsServiceInterface *t_services = WindowsServices();
    if (t_services == nullptr)
    {
        NotSupported(r_error);
        return true;
    }
    TQStringRef t_names = nullptr;
    // No list exists yet, so a failure leaves r_list null, while r_error keeps what the services
    // put there.
    if (!t_services->listRegistry(key, t_names, r_error))
        return false;
    // No names gives true with a null r_list, not an empty list, so the caller must test r_list
    // before using it.
    if (t_names == nullptr)
        return true;
    // One element of every name, one a line, as the caller reads it back.
    bool t_made = TQListCreateMutableWithDelimiterChar('\n', r_list) && TQListAppend(r_list, t_names);
    TQValueRelease(t_names);
    if (!t_made)
    {
        TQValueRelease(r_list);
        r_list = nullptr;
    }
    return t_made;
}

uint32_t TQSystemRegistryTypeFromName(TQStringRef name)
{
    if (TQWindowsServiceInterface *t_services = WindowsServices())
        return t_services->registryTypeFromName(name);
    return 0;
}

void TQSystemMediaControlString(TQStringRef command, TQStringRef &r_answer, bool &r_is_error)
{
    r_answer = nullptr;
    r_is_error = false;
    if (TQWindowsServiceInterface *t_services = WindowsServices())
    {
        // A failed command that brought an answer keeps the flag the service set; only a failure
        // with no answer at all is turned into an error here.
        if (!t_services->sendMediaCommand(command, r_answer, r_is_error) && r_answer == nullptr)
            r_is_error = true;
        return;
    }
    // r_is_error stays false on this path, so the caller sees "not supported" as an ordinary
    // answer.
    NotSupported(r_answer);
}

void TQSystemSendToProgram(TQStringRef, TQStringRef, const char *, bool)
{
    // Nothing is sent; the text in TQresult is the only trace of the call.
    ResultNotSupported();
}

void TQSystemReply(TQStringRef, TQStringRef, bool)
{
    ResultNotSupported();
}

void TQSystemRequestMessageData(TQStringRef, uint16_t, TQStringRef &r_text)
{
    // The caller gets a null text and finds the reason in TQresult.
    r_text = nullptr;
    ResultNotSupported();
}

void TQSystemRequestFromProgram(TQStringRef, TQStringRef, TQStringRef &r_text)
{
    r_text = nullptr;
    ResultNotSupported();
}

bool TQSystemSetProcessType(bool)
{
    ResultNotSupported();
    // The answer is true although no process type changes; only TQresult tells the difference.
    return true;
}

uint32_t TQSystemGetProcessType()
{
    ResultNotSupported();
    // The answer is fixed, and merely asking overwrites TQresult.
    return 1;
}
