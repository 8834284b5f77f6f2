// Active Scripting: the environment, the host object the scripts see and the
// site the engines call back. Everything runs on the thread that made the
// environment; the COM objects count their references atomically all the same.
#if defined(_WIN32)

#include "platform/windows/script-host.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <windows.h>
#include <activscp.h>
#include <comcat.h>
#include <oleauto.h>

#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"

namespace
{

constexpr const wchar_t *kHostItemName = L"__KWEXLAND_HOST__";
// Visible, with global members: scripts call the host functions by bare name.
constexpr DWORD kHostItemFlags = SCRIPTITEM_ISVISIBLE | SCRIPTITEM_GLOBALMEMBERS;

// The category of engines that parse script text (CATID_ActiveScriptParse).
constexpr GUID kCategoryActiveScriptParse = {0xF0B7A1A2, 0x9847, 0x11CF, {0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0, 0x64}};
// The system's component-category manager (CLSID_StdComponentCategoriesMgr).
constexpr GUID kCategoryManager = {0x0002E005, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// ---- Text ----

// A new NUL-terminated UTF-16 copy (free()d by the caller), or null.
wchar_t *WideFromUTF8(const char *text)
{
    int t_count = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (t_count <= 0)
        return nullptr;
    wchar_t *t_wide = static_cast<wchar_t *>(malloc(sizeof(wchar_t) * size_t(t_count)));
    if (t_wide != nullptr && MultiByteToWideChar(CP_UTF8, 0, text, -1, t_wide, t_count) != t_count)
    {
        free(t_wide);
        return nullptr;
    }
    return t_wide;
}

BSTR SystemStringFromUTF8(const char *text)
{
    wchar_t *t_wide = WideFromUTF8(text);
    if (t_wide == nullptr)
        return nullptr;
    BSTR t_string = SysAllocString(t_wide);
    free(t_wide);
    return t_string;
}

// A new NUL-terminated UTF-8 copy (free()d by the caller), or null.
char *UTF8FromWide(const wchar_t *chars, UINT count)
{
    int t_bytes = count == 0 ? 0 : WideCharToMultiByte(CP_UTF8, 0, chars, int(count), nullptr, 0, nullptr, nullptr);
    if (count != 0 && t_bytes <= 0)
        return nullptr;
    char *t_text = static_cast<char *>(malloc(size_t(t_bytes) + 1));
    if (t_text == nullptr)
        return nullptr;
    if (t_bytes != 0 && WideCharToMultiByte(CP_UTF8, 0, chars, int(count), t_text, t_bytes, nullptr, nullptr) != t_bytes)
    {
        free(t_text);
        return nullptr;
    }
    t_text[t_bytes] = '\0';
    return t_text;
}

char *UTF8FromSystemString(BSTR string)
{
    return UTF8FromWide(string != nullptr ? string : L"", SysStringLen(string));
}

// The value as automation converts it to text, with "True" and "False" for
// booleans; null when it has no text form.
char *UTF8FromVariant(VARIANT &value)
{
    VARIANT t_text;
    VariantInit(&t_text);
    if (FAILED(VariantChangeType(&t_text, &value, VARIANT_ALPHABOOL, VT_BSTR)))
        return nullptr;
    char *t_answer = UTF8FromSystemString(t_text.bstrVal);
    VariantClear(&t_text);
    return t_answer;
}

void ClearExceptionInfo(EXCEPINFO &info)
{
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    info = EXCEPINFO{};
}

// ---- The host object ----

struct HostFunction
{
    wchar_t *name;
    TQScriptEnvironmentCallback callback;
};

class TQWin32ScriptHost final : public IDispatch
{
public:
    bool defineFunction(const char *name, TQScriptEnvironmentCallback callback)
    {
        wchar_t *t_name = WideFromUTF8(name);
        if (t_name == nullptr)
            return false;
        if (m_count == m_capacity)
        {
            uint32_t t_capacity = m_capacity == 0 ? 4 : m_capacity * 2;
            void *t_grown = realloc(m_functions, sizeof(HostFunction) * t_capacity);
            if (t_grown == nullptr)
            {
                free(t_name);
                return false;
            }
            m_functions = static_cast<HostFunction *>(t_grown);
            m_capacity = t_capacity;
        }
        m_functions[m_count++] = HostFunction{t_name, callback};
        return true;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **r_object) override
    {
        if (r_object == nullptr)
            return E_POINTER;
        if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IDispatch)))
        {
            AddRef();
            *r_object = static_cast<IDispatch *>(this);
            return S_OK;
        }
        *r_object = nullptr;
        return E_NOINTERFACE;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&m_references)); }

    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG t_left = InterlockedDecrement(&m_references);
        if (t_left == 0)
        {
            for (uint32_t i = 0; i < m_count; i++)
                free(m_functions[i].name);
            free(m_functions);
            delete this;
        }
        return ULONG(t_left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *r_count) override
    {
        if (r_count == nullptr)
            return E_INVALIDARG;
        *r_count = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }

    // Exact, case-sensitive names; every name is answered, found or not.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *names, UINT count, LCID, DISPID *r_ids) override
    {
        HRESULT t_answer = S_OK;
        for (UINT n = 0; n < count; n++)
        {
            r_ids[n] = DISPID_UNKNOWN;
            for (uint32_t i = 0; i < m_count; i++)
                if (wcscmp(names[n], m_functions[i].name) == 0)
                {
                    r_ids[n] = DISPID(i);
                    break;
                }
            if (r_ids[n] == DISPID_UNKNOWN)
                t_answer = DISP_E_UNKNOWNNAME;
        }
        return t_answer;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS *parameters, VARIANT *r_result,
                                     EXCEPINFO *, UINT *r_argument_error) override
    {
        if ((flags & DISPATCH_METHOD) == 0)
            return DISP_E_MEMBERNOTFOUND;
        if (parameters != nullptr && parameters->cNamedArgs != 0)
            return DISP_E_NONAMEDARGS;
        if (id < 0 || uint32_t(id) >= m_count)
            return DISP_E_MEMBERNOTFOUND;

        UINT t_count = parameters != nullptr ? parameters->cArgs : 0;
        char **t_arguments = static_cast<char **>(calloc(t_count + 1, sizeof(char *)));
        if (t_arguments == nullptr)
            return E_OUTOFMEMORY;
        HRESULT t_failure = S_OK;
        // The parameter array holds the arguments last first.
        for (UINT i = 0; i < t_count; i++)
        {
            UINT t_position = t_count - 1 - i;
            VARIANT t_text;
            VariantInit(&t_text);
            HRESULT t_converted = VariantChangeType(&t_text, &parameters->rgvarg[t_position], VARIANT_ALPHABOOL, VT_BSTR);
            if (SUCCEEDED(t_converted))
            {
                t_arguments[i] = UTF8FromSystemString(t_text.bstrVal);
                VariantClear(&t_text);
                if (t_arguments[i] == nullptr)
                    t_converted = E_OUTOFMEMORY;
            }
            if (FAILED(t_converted) && t_failure == S_OK)
            {
                t_failure = t_converted;
                if (r_argument_error != nullptr)
                    *r_argument_error = t_position;
            }
        }
        if (t_failure == S_OK)
        {
            char *t_answer = m_functions[id].callback(t_arguments, t_count);
            if (r_result != nullptr)
            {
                VariantInit(r_result);
                if (t_answer != nullptr)
                {
                    r_result->vt = VT_BSTR;
                    r_result->bstrVal = SystemStringFromUTF8(t_answer);
                }
            }
            free(t_answer);
        }
        for (UINT i = 0; i < t_count; i++)
            free(t_arguments[i]);
        free(t_arguments);
        return t_failure;
    }

private:
    ~TQWin32ScriptHost() = default;

    LONG m_references = 1;
    HostFunction *m_functions = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
};

// ---- The site ----

class TQWin32ScriptSite final : public IActiveScriptSite, public IActiveScriptSiteWindow
{
public:
    explicit TQWin32ScriptSite(TQWin32ScriptHost *host) : m_host(host) { m_host->AddRef(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **r_object) override
    {
        if (r_object == nullptr)
            return E_POINTER;
        if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IActiveScriptSite)))
            *r_object = static_cast<IActiveScriptSite *>(this);
        else if (IsEqualIID(iid, __uuidof(IActiveScriptSiteWindow)))
            *r_object = static_cast<IActiveScriptSiteWindow *>(this);
        else
        {
            *r_object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&m_references)); }

    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG t_left = InterlockedDecrement(&m_references);
        if (t_left == 0)
        {
            m_host->Release();
            delete this;
        }
        return ULONG(t_left);
    }

    HRESULT STDMETHODCALLTYPE GetLCID(LCID *r_locale) override { return r_locale == nullptr ? E_POINTER : E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown **r_object, ITypeInfo **r_type) override
    {
        if ((mask & SCRIPTINFO_IUNKNOWN) != 0 && r_object != nullptr && wcscmp(name, kHostItemName) == 0)
        {
            m_host->AddRef();
            *r_object = static_cast<IUnknown *>(m_host);
            return S_OK;
        }
        if ((mask & SCRIPTINFO_IUNKNOWN) != 0)
        {
            if (r_object == nullptr)
                return E_INVALIDARG;
            *r_object = nullptr;
        }
        if ((mask & SCRIPTINFO_ITYPEINFO) != 0)
        {
            if (r_type == nullptr)
                return E_INVALIDARG;
            *r_type = nullptr;
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }

    HRESULT STDMETHODCALLTYPE GetDocVersionString(BSTR *r_version) override
    {
        return r_version == nullptr ? E_POINTER : E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE OnScriptTerminate(const VARIANT *, const EXCEPINFO *) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnStateChange(SCRIPTSTATE) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnEnterScript() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnLeaveScript() override { return S_OK; }

    // Errors are not reported: the script's answer is then empty.
    HRESULT STDMETHODCALLTYPE OnScriptError(IActiveScriptError *error) override
    {
        EXCEPINFO t_info = {};
        if (error != nullptr && SUCCEEDED(error->GetExceptionInfo(&t_info)))
            ClearExceptionInfo(t_info);
        return S_OK;
    }

    // The program without windows has no stack to own a script's dialogs.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND *r_window) override
    {
        if (r_window == nullptr)
            return E_POINTER;
        *r_window = nullptr;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }

private:
    ~TQWin32ScriptSite() = default;

    LONG m_references = 1;
    TQWin32ScriptHost *m_host;
};

// ---- The environment ----

class TQWin32ScriptEnvironment final : public TQScriptEnvironment
{
public:
    bool initialize(const wchar_t *language)
    {
        TQWin32ScriptHost *t_host = new (std::nothrow) TQWin32ScriptHost;
        TQWin32ScriptSite *t_site = t_host != nullptr ? new (std::nothrow) TQWin32ScriptSite(t_host) : nullptr;
        if (t_site == nullptr)
        {
            if (t_host != nullptr)
                t_host->Release();
            return false;
        }

        CLSID t_class;
        IActiveScript *t_engine = nullptr;
        IActiveScriptParse64 *t_parse = nullptr;
        bool t_started = SUCCEEDED(CLSIDFromProgID(language, &t_class)) &&
                         SUCCEEDED(CoCreateInstance(t_class, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IActiveScript),
                                                    reinterpret_cast<void **>(&t_engine))) &&
                         SUCCEEDED(t_engine->QueryInterface(__uuidof(IActiveScriptParse64), reinterpret_cast<void **>(&t_parse))) &&
                         SUCCEEDED(t_engine->SetScriptSite(t_site)) && SUCCEEDED(t_parse->InitNew()) &&
                         SUCCEEDED(t_engine->AddNamedItem(kHostItemName, kHostItemFlags)) &&
                         SUCCEEDED(t_engine->SetScriptState(SCRIPTSTATE_STARTED));
        // The engine holds the site itself from here on.
        t_site->Release();
        if (!t_started)
        {
            t_host->Release();
            if (t_parse != nullptr)
                t_parse->Release();
            if (t_engine != nullptr)
            {
                t_engine->Close();
                t_engine->Release();
            }
            return false;
        }
        m_engine = t_engine;
        m_parse = t_parse;
        m_host = t_host;
        m_references = 1;
        return true;
    }

    void release() override
    {
        if (--m_references > 0)
            return;
        if (m_parse != nullptr)
            m_parse->Release();
        if (m_engine != nullptr)
        {
            m_engine->Close();
            m_engine->Release();
        }
        if (m_host != nullptr)
            m_host->Release();
        delete this;
    }

    bool define(const char *function, TQScriptEnvironmentCallback callback) override
    {
        return m_host->defineFunction(function, callback);
    }

    // Null only when the script cannot be handed over; a script that fails or
    // sets no "result" answers the empty text.
    char *run(const char *script) override
    {
        wchar_t *t_script = WideFromUTF8(script);
        if (t_script == nullptr)
            return nullptr;
        EXCEPINFO t_info = {};
        HRESULT t_ran = m_parse->ParseScriptText(t_script, nullptr, nullptr, nullptr, 0, 0, SCRIPTTEXT_ISVISIBLE,
                                                 nullptr, &t_info);
        ClearExceptionInfo(t_info);
        free(t_script);

        char *t_answer = nullptr;
        IDispatch *t_global = nullptr;
        if (SUCCEEDED(t_ran) && SUCCEEDED(m_engine->GetScriptDispatch(nullptr, &t_global)) && t_global != nullptr)
        {
            LPOLESTR t_name = const_cast<LPOLESTR>(L"result");
            DISPID t_id;
            VARIANT t_value;
            VariantInit(&t_value);
            DISPPARAMS t_none = {nullptr, nullptr, 0, 0};
            if (SUCCEEDED(t_global->GetIDsOfNames(IID_NULL, &t_name, 1, 0, &t_id)) &&
                SUCCEEDED(t_global->Invoke(t_id, IID_NULL, 0, DISPATCH_PROPERTYGET, &t_none, &t_value, nullptr, nullptr)))
                t_answer = UTF8FromVariant(t_value);
            VariantClear(&t_value);
        }
        if (t_global != nullptr)
            t_global->Release();
        if (t_answer == nullptr)
            t_answer = static_cast<char *>(calloc(1, 1));
        return t_answer;
    }

    char *call(const char *function, const char *const *arguments, uint32_t count) override
    {
        IDispatch *t_global = nullptr;
        if (FAILED(m_engine->GetScriptDispatch(nullptr, &t_global)) || t_global == nullptr)
            return nullptr;
        char *t_answer = nullptr;
        BSTR t_name = SystemStringFromUTF8(function);
        VARIANT *t_arguments = static_cast<VARIANT *>(calloc(count + 1, sizeof(VARIANT)));
        bool t_ready = t_name != nullptr && t_arguments != nullptr;
        // Automation wants the last argument first.
        for (uint32_t i = 0; t_ready && i < count; i++)
        {
            VARIANT &t_argument = t_arguments[count - 1 - i];
            VariantInit(&t_argument);
            t_argument.vt = VT_BSTR;
            t_argument.bstrVal = SystemStringFromUTF8(arguments[i]);
            t_ready = t_argument.bstrVal != nullptr;
        }
        DISPID t_id;
        if (t_ready && SUCCEEDED(t_global->GetIDsOfNames(IID_NULL, &t_name, 1, 0, &t_id)))
        {
            DISPPARAMS t_parameters = {t_arguments, nullptr, UINT(count), 0};
            VARIANT t_value;
            VariantInit(&t_value);
            if (SUCCEEDED(t_global->Invoke(t_id, IID_NULL, 0, DISPATCH_METHOD, &t_parameters, &t_value, nullptr, nullptr)))
                t_answer = UTF8FromVariant(t_value);
            VariantClear(&t_value);
        }
        if (t_arguments != nullptr)
        {
            for (uint32_t i = 0; i < count; i++)
                VariantClear(&t_arguments[i]);
            free(t_arguments);
        }
        SysFreeString(t_name);
        t_global->Release();
        return t_answer;
    }

private:
    ~TQWin32ScriptEnvironment() = default;

    int32_t m_references = 0;
    IActiveScript *m_engine = nullptr;
    IActiveScriptParse64 *m_parse = nullptr;
    TQWin32ScriptHost *m_host = nullptr;
};

}  // namespace

TQScriptEnvironment *TQWin32ScriptEnvironmentCreate(const char *language)
{
    wchar_t *t_language = WideFromUTF8(language);
    if (t_language == nullptr)
        return nullptr;
    TQWin32ScriptEnvironment *t_environment = new (std::nothrow) TQWin32ScriptEnvironment;
    bool t_ready = t_environment != nullptr && t_environment->initialize(t_language);
    free(t_language);
    if (!t_ready)
    {
        if (t_environment != nullptr)
            t_environment->release();
        return nullptr;
    }
    return t_environment;
}

bool TQWin32DoAlternateLanguage(TQStringRef script, TQStringRef language, TQStringRef &r_result)
{
    char *t_language = nullptr;
    if (!TQStringConvertToUTF8String(language, t_language))
        return false;
    TQScriptEnvironment *t_environment = TQWin32ScriptEnvironmentCreate(t_language);
    TQMemoryDeallocate(t_language);
    if (t_environment == nullptr)
        return TQStringCreateWithCString("alternate language not found", r_result);

    char *t_script = nullptr;
    char *t_answer = nullptr;
    if (TQStringConvertToUTF8String(script, t_script))
        t_answer = t_environment->run(t_script);
    TQMemoryDeallocate(t_script);
    t_environment->release();
    if (t_answer == nullptr)
        return TQStringCreateWithCString("execution error", r_result);
    bool t_made = TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_answer), uindex_t(strlen(t_answer)),
                                          kTQStringEncodingUTF8, false, r_result);
    free(t_answer);
    return t_made;
}

bool TQWin32GetAlternateLanguages(TQListRef &r_languages)
{
    TQListRef t_list = nullptr;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list))
        return false;
    ICatInformation *t_categories = nullptr;
    IEnumCLSID *t_classes = nullptr;
    bool t_ok = true;
    if (SUCCEEDED(CoCreateInstance(kCategoryManager, nullptr, CLSCTX_INPROC_SERVER, __uuidof(ICatInformation),
                                   reinterpret_cast<void **>(&t_categories))) &&
        SUCCEEDED(t_categories->EnumClassesOfCategories(1, const_cast<GUID *>(&kCategoryActiveScriptParse), ULONG(-1),
                                                        nullptr, &t_classes)))
    {
        CLSID t_class;
        ULONG t_fetched = 0;
        while (t_ok && t_classes->Next(1, &t_class, &t_fetched) == S_OK && t_fetched == 1)
        {
            LPOLESTR t_name = nullptr;
            if (FAILED(ProgIDFromCLSID(t_class, &t_name)) || t_name == nullptr)
                continue;
            char *t_text = UTF8FromWide(t_name, UINT(wcslen(t_name)));
            CoTaskMemFree(t_name);
            TQStringRef t_string = nullptr;
            t_ok = t_text != nullptr &&
                   TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_text), uindex_t(strlen(t_text)),
                                           kTQStringEncodingUTF8, false, t_string) &&
                   TQListAppend(t_list, t_string);
            TQValueRelease(t_string);
            free(t_text);
        }
    }
    if (t_classes != nullptr)
        t_classes->Release();
    if (t_categories != nullptr)
        t_categories->Release();
    if (!t_ok)
    {
        TQValueRelease(t_list);
        return false;
    }
    r_languages = t_list;
    return true;
}

#endif
