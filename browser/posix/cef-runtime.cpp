// Starting the web runtime once, lazily, from the library beside the
// program, and the factory of X11 browsers over it.

#include "browser/cef-browser-factory.h"
#include "browser/cef-browser.h"
#include "browser/posix/cef-linux-browser.h"

#include "browser/browser-library.h"

#include "engine/runtime/native-code.h"
#include "foundation/memory.h"

#include <csignal>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace
{

const char kCefLibrary[] = "./CEF/libcef";
const char kExternalsCefLibrary[] = "./Externals/CEF/libcef";
const char kSubprocessProgram[] = "libbrowser-cefprocess";

const int kSavedSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL, SIGABRT, SIGFPE,  SIGSEGV,
                             SIGALRM, SIGTERM, SIGCHLD, SIGBUS, SIGTRAP, SIGPIPE};
constexpr size_t kSavedSignalCount = sizeof(kSavedSignals) / sizeof(kSavedSignals[0]);
struct sigaction s_saved_actions[kSavedSignalCount];

TQSLibraryRef s_library = nullptr;
CefScopedTempDir *s_cef_cache_dir = nullptr;
char *s_program_folder = nullptr;

void *LookUp(void *p_library, const char *p_name)
{
    return TQEngineLookupLibrarySymbolWithCString(static_cast<TQSLibraryRef>(p_library), p_name);
}

bool TQCefLoadLibrary()
{
    if (g_cef_functions_bound)
        return true;
    TQSLibraryRef t_library = TQEngineLoadNativeLibraryWithCString(kExternalsCefLibrary);
    if (t_library == nullptr)
        return false;
    if (!TQCefBindFunctions(LookUp, t_library))
    {
        TQEngineReleaseLibrary(t_library);
        return false;
    }
    s_library = t_library;
    return true;
}

void TQCefUnloadLibrary()
{
    TQCefUnbindFunctions();
    TQEngineReleaseLibrary(s_library);
    s_library = nullptr;
}

// The running program's folder, without a trailing slash; null (tried again
// next time) when it cannot be read.
const char *TQCefGetProgramFolder()
{
    if (s_program_folder != nullptr)
        return s_program_folder;
    struct stat t_link;
    if (lstat("/proc/self/exe", &t_link) != 0)
        return nullptr;
    size_t t_size = size_t(t_link.st_size > 0 ? t_link.st_size : 255) + 1;
    void *t_block = nullptr;
    if (!TQBrowserReallocate(nullptr, t_size, t_block))
        return nullptr;
    char *t_buffer = static_cast<char *>(t_block);
    for (;;)
    {
        ssize_t t_read = readlink("/proc/self/exe", t_buffer, t_size);
        if (t_read < 0)
        {
            TQBrowserDeallocate(t_buffer);
            return nullptr;
        }
        if (size_t(t_read) < t_size)
        {
            t_buffer[t_read] = '\0';
            break;
        }
        t_size = size_t(t_read) * 2 + 1;
        if (!TQBrowserReallocate(t_buffer, t_size, t_block))
        {
            TQBrowserDeallocate(t_buffer);
            return nullptr;
        }
        t_buffer = static_cast<char *>(t_block);
    }
    char *t_slash = std::strrchr(t_buffer, '/');
    if (t_slash == nullptr)
    {
        TQBrowserDeallocate(t_buffer);
        return nullptr;
    }
    *t_slash = '\0';
    s_program_folder = t_buffer;
    return s_program_folder;
}

bool TQCefSetPath(cef_string_t &r_path, const char *p_folder, const char *p_name)
{
    std::string t_path;
    if (p_folder == nullptr)
        t_path = p_name;
    else if (*p_name != '\0' && (*p_folder == '\0' || p_folder[std::strlen(p_folder) - 1] != '/'))
        t_path = std::string(p_folder) + "/" + p_name;
    else
        t_path = std::string(p_folder) + p_name;
    return cefstrings::UTF8ToUTF16(t_path.data(), t_path.size(), &r_path);
}

// The CEF folder: where "./CEF/libcef" (or the Externals copy) lies.
bool CefFolder(std::string &r_folder)
{
    TQSLibraryRef t_probe = TQEngineLoadNativeLibraryWithCString(kCefLibrary);
    if (t_probe == nullptr)
        t_probe = TQEngineLoadNativeLibraryWithCString(kExternalsCefLibrary);
    if (t_probe == nullptr)
        return false;
    char *t_path = TQEngineCopyLibraryPathUTF8(t_probe);
    TQEngineReleaseLibrary(t_probe);
    if (t_path == nullptr)
        return false;
    const char *t_slash = std::strrchr(t_path, '/');
    bool t_found = t_slash != nullptr;
    if (t_found)
        r_folder.assign(t_path, size_t(t_slash - t_path));
    TQMemoryDeallocate(t_path);
    return t_found;
}

void TQCefSaveSignalHandlers()
{
    for (size_t i = 0; i < kSavedSignalCount; i++)
        sigaction(kSavedSignals[i], nullptr, &s_saved_actions[i]);
}

void TQCefRestoreSignalHandlers()
{
    for (size_t i = 0; i < kSavedSignalCount; i++)
        sigaction(kSavedSignals[i], &s_saved_actions[i], nullptr);
}

class TQCefBrowserFactory : public TQBrowserFactory
{
public:
    TQCefBrowserFactory()
    {
        s_cef_initialized = false;
        s_cef_pump_installed = false;
        s_cef_browser_count = 0;
    }
    ~TQCefBrowserFactory() override
    {
        if (s_cef_pump_installed)
        {
            TQBrowserRemoveRunloopAction(TQCefPump, nullptr);
            s_cef_pump_installed = false;
        }
        TQCefStopRuntime();
    }

    bool createBrowser(void *p_display, void *p_parent_view, TQBrowser *&r_browser) override
    {
        if (p_parent_view == nullptr)
            return false;
        if (!s_cef_pump_installed)
        {
            if (!TQCefStartRuntime())
                return false;
            s_cef_pump_installed = TQBrowserAddRunloopAction(TQCefPump, nullptr);
            if (!s_cef_pump_installed)
                return false;
        }
        TQCefLinuxBrowser *t_browser = nullptr;
        if (!TQCefLinuxBrowserCreate(p_display, p_parent_view, t_browser))
            return false;
        if (!t_browser->createCefBrowser())
        {
            delete t_browser;
            return false;
        }
        r_browser = t_browser;
        return true;
    }
};

}  // namespace

const bool kTQCefRuntimeHasOwnThread = false;

bool TQCefStartRuntime()
{
    if (s_cef_initialized)
        return true;
    if (!TQCefLoadLibrary())
        return false;
    std::string t_cef_folder;
    if (!CefFolder(t_cef_folder))
        return false;
    CefMainArgs t_arguments;
    CefSettings t_settings;
    t_settings.no_sandbox = 1;
    t_settings.windowless_rendering_enabled = 1;
    t_settings.command_line_args_disabled = 1;
    t_settings.log_severity = LOGSEVERITY_DISABLE;
    if (s_cef_cache_dir == nullptr)
        s_cef_cache_dir = new (std::nothrow) CefScopedTempDir;
    if (s_cef_cache_dir == nullptr ||
        !TQCefSetPath(t_settings.browser_subprocess_path, TQCefGetProgramFolder(), kSubprocessProgram) ||
        !TQCefSetPath(t_settings.locales_dir_path, t_cef_folder.c_str(), "locales") ||
        !TQCefSetPath(t_settings.resources_dir_path, t_cef_folder.c_str(), "") ||
        (s_cef_cache_dir->IsEmpty() && !s_cef_cache_dir->CreateUniqueTempDir()) ||
        !cefstrings::SetUTF16(s_cef_cache_dir->GetPath().c_str(), s_cef_cache_dir->GetPath().length(),
                              &t_settings.cache_path, true))
        return false;
    CefRefPtr<CefApp> t_application = new (std::nothrow) TQCefBrowserApp;
    if (CefExecuteProcess(t_arguments, t_application, nullptr) != -1)
        return false;

    struct itimerval t_stopped = {}, t_timer = {};
    setitimer(ITIMER_REAL, &t_stopped, &t_timer);
    TQCefSaveSignalHandlers();
    bool t_started = CefInitialize(t_arguments, t_settings, t_application, nullptr);
    TQCefRestoreSignalHandlers();
    setitimer(ITIMER_REAL, &t_timer, nullptr);
    s_cef_initialized = t_started;
    return t_started;
}

void TQCefStopRuntime()
{
    if (!s_cef_initialized)
        return;
    if (s_cef_cache_dir != nullptr && s_cef_cache_dir->IsValid())
        (void)s_cef_cache_dir->Delete();
    CefShutdown();
    s_cef_initialized = false;
    delete s_cef_cache_dir;
    s_cef_cache_dir = nullptr;
    TQCefUnloadLibrary();
}

bool TQCefBrowserFactoryCreate(TQBrowserFactory *&r_factory)
{
    TQCefBrowserFactory *t_factory = new (std::nothrow) TQCefBrowserFactory;
    if (t_factory == nullptr)
        return false;
    if (!TQCefStartRuntime())
    {
        delete t_factory;
        return false;
    }
    s_cef_pump_installed = TQBrowserAddRunloopAction(TQCefPump, nullptr);
    if (!s_cef_pump_installed)
    {
        delete t_factory;
        return false;
    }
    r_factory = t_factory;
    return true;
}
