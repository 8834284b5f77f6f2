// Starting the Windows web runtime once, lazily, and the factory of Windows
// browsers over it. The runtime is the program's own page model (no web
// engine exists for Windows programs here), bound through the same table as
// a runtime library would be; it runs its own UI thread, so no run-loop step
// is registered.

#include "browser/cef-browser-factory.h"
#include "browser/cef-browser.h"
#include "browser/windows/cef-page-model.h"
#include "browser/windows/cef-windows-browser.h"

#include <windows.h>

#include <new>

namespace
{

// Brings the web runtime up and down and makes browsers on top of it. The factory starts the
// runtime when it is created and checks it again before each browser, while its destructor stops
// it. The state is shared by the entire program: the initialized flag, the browser count and one
// temporary cache folder. Starting binds the function table, fills in the settings, and
// initializes, in that order.
const char kCefFolder[] = ".";
const char kSubprocessProgram[] = "libbrowser-cefprocess.exe";

// Made on the first start and kept if a later step of the start fails, so the next attempt uses
// the same folder. TQCefStopRuntime deletes it.
CefScopedTempDir *s_cef_cache_dir = nullptr;

bool SetPath(cef_string_t &r_path, const std::string &p_folder, const char *p_name)
{
    std::string t_path = p_folder;
    // An empty name gives the folder itself; otherwise . and locales become .\locales.
    if (*p_name != '\0')
        t_path += std::string("\\") + p_name;
    return cefstrings::UTF8ToUTF16(t_path.data(), t_path.size(), &r_path);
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
    ~TQCefBrowserFactory() override { TQCefStopRuntime(); }

    bool createBrowser(void *, void *p_parent_view, TQBrowser *&r_browser) override
    {
        // After a successful start this check costs nothing more than reading a flag.
        if (p_parent_view == nullptr || !TQCefStartRuntime())
            return false;
        TQCefWindowsBrowser *t_browser = nullptr;
        if (!TQCefWindowsBrowserCreate(p_parent_view, t_browser))
            return false;
        if (!t_browser->createCefBrowser())
        {
            // The new browser still belongs to this method here. r_browser is set only on success,
            // so the caller has nothing to free after a failure.
            delete t_browser;
            return false;
        }
        r_browser = t_browser;
        return true;
    }
};

}  // namespace

const bool kTQCefRuntimeHasOwnThread = true;

bool TQCefStartRuntime()
{
    if (s_cef_initialized)
        return true;
    // The table is bound once and stays bound, so a restart after a stop skips this step.
    if (!g_cef_functions_bound && !TQCefBindFunctions(TQCefPageModelLookup, nullptr))
        return false;
    CefMainArgs t_arguments;
    CefSettings t_settings;
    t_settings.no_sandbox = 1;
    t_settings.multi_threaded_message_loop = 1;
    t_settings.windowless_rendering_enabled = 1;
    t_settings.command_line_args_disabled = 1;
    t_settings.log_severity = LOGSEVERITY_DISABLE;
    if (s_cef_cache_dir == nullptr)
        s_cef_cache_dir = new (std::nothrow) CefScopedTempDir;
    if (s_cef_cache_dir == nullptr || !SetPath(t_settings.browser_subprocess_path, kCefFolder, kSubprocessProgram) ||
        !SetPath(t_settings.locales_dir_path, kCefFolder, "locales") ||
        !SetPath(t_settings.resources_dir_path, kCefFolder, "") ||
        (s_cef_cache_dir->IsEmpty() && !s_cef_cache_dir->CreateUniqueTempDir()) ||
        !cefstrings::SetUTF16(s_cef_cache_dir->GetPath().c_str(), s_cef_cache_dir->GetPath().length(),
                              &t_settings.cache_path, true))
        return false;
    CefRefPtr<CefApp> t_application = new (std::nothrow) TQCefBrowserApp;
    // The call returns -1 in the main process. Another value means that this process was a helper
    // that has finished its work, so there is nothing to initialize.
    if (CefExecuteProcess(t_arguments, t_application, nullptr) != -1)
        return false;
    s_cef_initialized = CefInitialize(t_arguments, t_settings, t_application, nullptr);
    return s_cef_initialized;
}

void TQCefStopRuntime()
{
    // Makes a repeated stop harmless, including the one from the factory's destructor after a
    // failed start.
    if (!s_cef_initialized)
        return;
    if (s_cef_cache_dir != nullptr && s_cef_cache_dir->IsValid())
        (void)s_cef_cache_dir->Delete();
    CefShutdown();
    s_cef_initialized = false;
    delete s_cef_cache_dir;
    s_cef_cache_dir = nullptr;
}

bool TQCefPlatformUseHiDPI()
{
    typedef BOOL(WINAPI * IsProcessDPIAwareFunction)();
    static IsProcessDPIAwareFunction s_is_aware = nullptr;
    static bool s_looked_up = false;
    // The lookup runs once, and its failure is remembered as well. Without the function the answer
    // is false.
    if (!s_looked_up)
    {
        s_looked_up = true;
        HMODULE t_user32 = GetModuleHandleA("user32.dll");
        if (t_user32 != nullptr)
            s_is_aware =
                reinterpret_cast<IsProcessDPIAwareFunction>(reinterpret_cast<void *>(GetProcAddress(t_user32, "IsProcessDPIAware")));
    }
    return s_is_aware != nullptr && s_is_aware() != FALSE;
}

bool TQCefBrowserFactoryCreate(TQBrowserFactory *&r_factory)
{
    // The factory has to exist before the start: its constructor clears s_cef_initialized, so the
    // result of an earlier start would be lost.
    TQCefBrowserFactory *t_factory = new (std::nothrow) TQCefBrowserFactory;
    if (t_factory == nullptr)
        return false;
    if (!TQCefStartRuntime())
    {
        delete t_factory;
        return false;
    }
    r_factory = t_factory;
    return true;
}
