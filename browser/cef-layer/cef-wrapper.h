// The program's side of the web runtime: the table of the library's entry
// points, bound by name once the library is loaded, and the calls the
// browser layer makes through it. Until the table is bound every call fails
// (or does nothing), so a missing library never crashes.
#pragma once

#include "browser/cef-layer/cef-api.h"

struct TQCefFunctionTable
{
#define TQ_CEF_TABLE_ENTRY(name, result, parameters) result(*name) parameters;
    TQ_CEF_FUNCTIONS(TQ_CEF_TABLE_ENTRY)
#undef TQ_CEF_TABLE_ENTRY
};

inline TQCefFunctionTable g_cef_functions = {};
inline bool g_cef_functions_bound = false;

// Fills the table through lookup (name to address, null when absent). All or
// nothing: with any name missing the table stays unbound and the result is
// false.
inline bool TQCefBindFunctions(void *(*p_lookup)(void *context, const char *name), void *p_context)
{
    TQCefFunctionTable t_table = {};
    bool t_complete = true;
#define TQ_CEF_BIND_ENTRY(name, result, parameters)                                                                    \
    t_table.name = reinterpret_cast<result(*) parameters>(p_lookup(p_context, #name));                                 \
    t_complete = t_complete && t_table.name != nullptr;
    TQ_CEF_FUNCTIONS(TQ_CEF_BIND_ENTRY)
#undef TQ_CEF_BIND_ENTRY
    if (!t_complete)
        return false;
    g_cef_functions = t_table;
    g_cef_functions_bound = true;
    return true;
}

inline void TQCefUnbindFunctions()
{
    g_cef_functions = {};
    g_cef_functions_bound = false;
}

// The library implements this program's interface.
inline bool TQCefApiMatches()
{
    if (!g_cef_functions_bound)
        return false;
    const char *t_hash = g_cef_functions.cef_api_hash(0);
    return t_hash != nullptr && std::strcmp(t_hash, TQ_CEF_API_HASH) == 0;
}

// -1 in the browser process (always, here: the page runs in a program of its
// own); -2 when the library is missing or of another interface.
inline int CefExecuteProcess(const CefMainArgs &p_args, CefRefPtr<CefApp> p_application, void *p_sandbox_info)
{
    if (!TQCefApiMatches())
        return -2;
    return g_cef_functions.cef_execute_process(&p_args, p_application.get(), p_sandbox_info);
}

// False when the library is missing, of another interface, or the page
// process program named in the settings cannot be run.
inline bool CefInitialize(const CefMainArgs &p_args, const CefSettings &p_settings, CefRefPtr<CefApp> p_application,
                          void *p_sandbox_info)
{
    if (!TQCefApiMatches())
        return false;
    return g_cef_functions.cef_initialize(&p_args, &p_settings, p_application.get(), p_sandbox_info) != 0;
}

// One step of the runtime's work: reads what the page processes sent and
// calls the clients back. Never blocks.
inline void CefDoMessageLoopWork()
{
    if (g_cef_functions_bound)
        g_cef_functions.cef_do_message_loop_work();
}

// Closes every browser and ends their processes.
inline void CefShutdown()
{
    if (g_cef_functions_bound)
        g_cef_functions.cef_shutdown();
}

inline CefRefPtr<CefBrowser> CefBrowserHost::CreateBrowserSync(const CefWindowInfo &p_window_info,
                                                              CefRefPtr<CefClient> p_client, const CefString &p_url,
                                                              const CefBrowserSettings &p_settings,
                                                              CefRefPtr<CefRequestContext> p_request_context)
{
    if (!g_cef_functions_bound)
        return nullptr;
    return CefRefPtr<CefBrowser>::Adopt(g_cef_functions.cef_browser_host_create_browser_sync(
        &p_window_info, p_client.get(), p_url.GetStruct(), &p_settings, p_request_context.get()));
}

inline CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString &p_name)
{
    if (!g_cef_functions_bound)
        return nullptr;
    return CefRefPtr<CefProcessMessage>::Adopt(g_cef_functions.cef_process_message_create(p_name.GetStruct()));
}

inline CefRefPtr<CefListValue> CefListValue::Create()
{
    if (!g_cef_functions_bound)
        return nullptr;
    return CefRefPtr<CefListValue>::Adopt(g_cef_functions.cef_list_value_create());
}

inline CefRefPtr<CefDictionaryValue> CefDictionaryValue::Create()
{
    if (!g_cef_functions_bound)
        return nullptr;
    return CefRefPtr<CefDictionaryValue>::Adopt(g_cef_functions.cef_dictionary_value_create());
}

inline CefRefPtr<CefMenuModel> CefMenuModel::Create()
{
    if (!g_cef_functions_bound)
        return nullptr;
    return CefRefPtr<CefMenuModel>::Adopt(g_cef_functions.cef_menu_model_create());
}

// A unique temporary folder, deleted with everything in it when the object
// goes (or on Delete).
class CefScopedTempDir
{
public:
    CefScopedTempDir() = default;
    ~CefScopedTempDir() { (void)Delete(); }
    CefScopedTempDir(const CefScopedTempDir &) = delete;
    CefScopedTempDir &operator=(const CefScopedTempDir &) = delete;

    // Its name starts "scoped_dir"; false when the library is missing or the
    // folder cannot be made.
    bool CreateUniqueTempDir()
    {
        if (!g_cef_functions_bound || !m_path.empty())
            return false;
        CefString t_prefix("scoped_dir");
        CefString t_path;
        if (g_cef_functions.cef_create_new_temp_directory(t_prefix.GetStruct(), t_path.GetWritableStruct()) == 0)
            return false;
        m_path = t_path;
        return true;
    }
    const CefString &GetPath() const { return m_path; }
    bool IsEmpty() const { return m_path.empty(); }
    bool IsValid() const
    {
        return !m_path.empty() && g_cef_functions_bound && g_cef_functions.cef_directory_exists(m_path.GetStruct()) != 0;
    }
    // Deletes the folder; true when there was nothing to delete or it went.
    bool Delete()
    {
        if (m_path.empty())
            return true;
        if (!g_cef_functions_bound)
            return false;
        bool t_done = g_cef_functions.cef_delete_file(m_path.GetStruct(), 1) != 0;
        if (t_done)
            m_path.clear();
        return t_done;
    }
    // Forgets the folder without deleting it; its path.
    CefString Take()
    {
        CefString t_path = m_path;
        m_path.clear();
        return t_path;
    }

private:
    CefString m_path;
};
