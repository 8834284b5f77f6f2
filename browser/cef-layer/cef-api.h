// The web runtime's interface: reference-counted classes, UTF-16 strings,
// values and process messages, the client's handler interfaces, and the C
// entry points of the runtime library (libcef.so, built from this folder),
// which the program binds by name (cef-wrapper.h). The library runs each
// browser's page in the sub-process program libbrowser-cefprocess.
//
// Both sides are built by this project with one compiler, so the classes
// cross the library boundary as C++ virtual interfaces; every object frees
// itself when its count reaches zero, and strings carry their own free
// function, so no side frees what the other allocated.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// ---- strings ----

// A UTF-16 string; dtor (or null) frees str.
struct cef_string_utf16_t
{
    char16_t *str;
    size_t length;
    void (*dtor)(char16_t *str);
};
// A UTF-8 string; dtor (or null) frees str.
struct cef_string_utf8_t
{
    char *str;
    size_t length;
    void (*dtor)(char *str);
};
typedef cef_string_utf16_t cef_string_t;

// The conversions, written once here so that the program's string class works
// before the library is loaded; the library exports the same functions.
namespace cefstrings
{
inline void FreeUTF16(char16_t *p_string)
{
    std::free(p_string);
}
inline void FreeUTF8(char *p_string)
{
    std::free(p_string);
}

inline void ClearUTF16(cef_string_utf16_t *p_string)
{
    if (p_string == nullptr)
        return;
    if (p_string->dtor != nullptr && p_string->str != nullptr)
        p_string->dtor(p_string->str);
    p_string->str = nullptr;
    p_string->length = 0;
    p_string->dtor = nullptr;
}

inline void ClearUTF8(cef_string_utf8_t *p_string)
{
    if (p_string == nullptr)
        return;
    if (p_string->dtor != nullptr && p_string->str != nullptr)
        p_string->dtor(p_string->str);
    p_string->str = nullptr;
    p_string->length = 0;
    p_string->dtor = nullptr;
}

// Replaces the string's text with a copy of length code units (copy true) or
// with the caller's buffer, not owned (copy false). False when out of memory.
inline bool SetUTF16(const char16_t *p_source, size_t p_length, cef_string_utf16_t *p_string, bool p_copy)
{
    if (p_string == nullptr)
        return false;
    if (!p_copy)
    {
        ClearUTF16(p_string);
        p_string->str = const_cast<char16_t *>(p_source);
        p_string->length = p_length;
        return true;
    }
    if (p_length > (SIZE_MAX / sizeof(char16_t)) - 1)
        return false;
    char16_t *t_copy = static_cast<char16_t *>(std::malloc((p_length + 1) * sizeof(char16_t)));
    if (t_copy == nullptr)
        return false;
    if (p_length != 0)
        std::memcpy(t_copy, p_source, p_length * sizeof(char16_t));
    t_copy[p_length] = 0;
    ClearUTF16(p_string);
    p_string->str = t_copy;
    p_string->length = p_length;
    p_string->dtor = FreeUTF16;
    return true;
}

// Malformed UTF-8 becomes U+FFFD a byte.
inline bool UTF8ToUTF16(const char *p_source, size_t p_length, cef_string_utf16_t *p_string)
{
    std::u16string t_text;
    t_text.reserve(p_length);
    const unsigned char *s = reinterpret_cast<const unsigned char *>(p_source);
    size_t i = 0;
    while (i < p_length)
    {
        uint32_t c = s[i];
        size_t t_need = 0;
        uint32_t t_min = 0;
        if (c < 0x80)
            t_need = 0;
        else if ((c & 0xE0) == 0xC0)
            t_need = 1, c &= 0x1F, t_min = 0x80;
        else if ((c & 0xF0) == 0xE0)
            t_need = 2, c &= 0x0F, t_min = 0x800;
        else if ((c & 0xF8) == 0xF0)
            t_need = 3, c &= 0x07, t_min = 0x10000;
        else
        {
            t_text.push_back(0xFFFD);
            i++;
            continue;
        }
        bool t_valid = t_need == 0 || i + t_need < p_length;
        for (size_t k = 1; t_valid && k <= t_need; k++)
        {
            if ((s[i + k] & 0xC0) != 0x80)
                t_valid = false;
            else
                c = (c << 6) | (s[i + k] & 0x3F);
        }
        if (!t_valid || c < t_min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        {
            t_text.push_back(0xFFFD);
            i++;
            continue;
        }
        i += t_need + 1;
        if (c >= 0x10000)
        {
            c -= 0x10000;
            t_text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            t_text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
        else
            t_text.push_back(static_cast<char16_t>(c));
    }
    return SetUTF16(t_text.data(), t_text.size(), p_string, true);
}

// An unpaired surrogate becomes U+FFFD.
inline bool UTF16ToUTF8(const char16_t *p_source, size_t p_length, cef_string_utf8_t *p_string)
{
    if (p_string == nullptr)
        return false;
    std::string t_text;
    t_text.reserve(p_length);
    for (size_t i = 0; i < p_length; i++)
    {
        uint32_t c = p_source[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < p_length && p_source[i + 1] >= 0xDC00 && p_source[i + 1] <= 0xDFFF)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (p_source[i + 1] - 0xDC00);
            i++;
        }
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80)
            t_text.push_back(static_cast<char>(c));
        else if (c < 0x800)
        {
            t_text.push_back(static_cast<char>(0xC0 | (c >> 6)));
            t_text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            t_text.push_back(static_cast<char>(0xE0 | (c >> 12)));
            t_text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            t_text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else
        {
            t_text.push_back(static_cast<char>(0xF0 | (c >> 18)));
            t_text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            t_text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            t_text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    char *t_copy = static_cast<char *>(std::malloc(t_text.size() + 1));
    if (t_copy == nullptr)
        return false;
    std::memcpy(t_copy, t_text.data(), t_text.size());
    t_copy[t_text.size()] = 0;
    ClearUTF8(p_string);
    p_string->str = t_copy;
    p_string->length = t_text.size();
    p_string->dtor = FreeUTF8;
    return true;
}

inline bool WideToUTF16(const wchar_t *p_source, size_t p_length, cef_string_utf16_t *p_string)
{
    std::u16string t_text;
    for (size_t i = 0; i < p_length; i++)
    {
        uint32_t c = static_cast<uint32_t>(p_source[i]);
        if (sizeof(wchar_t) == 4 && c >= 0x10000 && c <= 0x10FFFF)
        {
            c -= 0x10000;
            t_text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            t_text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
        else
            t_text.push_back(c > 0xFFFF ? char16_t(0xFFFD) : static_cast<char16_t>(c));
    }
    return SetUTF16(t_text.data(), t_text.size(), p_string, true);
}

// Code-unit order; a shorter prefix sorts first (so the empty string before
// every other).
inline int CompareUTF16(const cef_string_utf16_t *a, const cef_string_utf16_t *b)
{
    size_t t_a = a != nullptr && a->str != nullptr ? a->length : 0;
    size_t t_b = b != nullptr && b->str != nullptr ? b->length : 0;
    size_t t_n = t_a < t_b ? t_a : t_b;
    for (size_t i = 0; i < t_n; i++)
        if (a->str[i] != b->str[i])
            return a->str[i] < b->str[i] ? -1 : 1;
    return t_a < t_b ? -1 : (t_a > t_b ? 1 : 0);
}
} // namespace cefstrings

// The string class: owns its cef_string_t, or (constructed from a pointer to
// one) reads and writes a struct someone else owns, such as a settings field.
class CefString
{
public:
    CefString() : m_string(&m_own) {}
    CefString(const char *p_utf8) : m_string(&m_own) { FromString(p_utf8 != nullptr ? p_utf8 : ""); }
    CefString(const std::string &p_utf8) : m_string(&m_own) { FromString(p_utf8); }
    CefString(const char16_t *p_utf16) : m_string(&m_own)
    {
        if (p_utf16 != nullptr)
            FromString16(std::u16string(p_utf16));
    }
    CefString(const std::u16string &p_utf16) : m_string(&m_own) { FromString16(p_utf16); }
    // Attaches to a struct the caller owns (null: an empty string of its own).
    explicit CefString(cef_string_t *p_string) : m_string(p_string != nullptr ? p_string : &m_own) {}
    CefString(const cef_string_t *p_string) : m_string(&m_own)
    {
        if (p_string != nullptr && p_string->str != nullptr)
            (void)cefstrings::SetUTF16(p_string->str, p_string->length, &m_own, true);
    }
    CefString(const CefString &p_other) : m_string(&m_own)
    {
        (void)cefstrings::SetUTF16(p_other.c_str(), p_other.length(), &m_own, true);
    }
    CefString &operator=(const CefString &p_other)
    {
        if (this != &p_other)
            (void)cefstrings::SetUTF16(p_other.c_str(), p_other.length(), m_string, true);
        return *this;
    }
    CefString &operator=(const char *p_utf8)
    {
        FromString(p_utf8 != nullptr ? p_utf8 : "");
        return *this;
    }
    CefString &operator=(const std::string &p_utf8)
    {
        FromString(p_utf8);
        return *this;
    }
    CefString &operator=(const std::u16string &p_utf16)
    {
        FromString16(p_utf16);
        return *this;
    }
    ~CefString() { cefstrings::ClearUTF16(&m_own); }

    // False when out of memory; the string is then unchanged.
    bool FromString(const std::string &p_utf8) { return cefstrings::UTF8ToUTF16(p_utf8.data(), p_utf8.size(), m_string); }
    bool FromString(const char *p_utf8, size_t p_length) { return cefstrings::UTF8ToUTF16(p_utf8, p_length, m_string); }
    bool FromString16(const std::u16string &p_utf16)
    {
        return cefstrings::SetUTF16(p_utf16.data(), p_utf16.size(), m_string, true);
    }
    std::string ToString() const
    {
        cef_string_utf8_t t_utf8 = {};
        if (!cefstrings::UTF16ToUTF8(c_str(), length(), &t_utf8))
            return std::string();
        std::string t_result(t_utf8.str, t_utf8.length);
        cefstrings::ClearUTF8(&t_utf8);
        return t_result;
    }
    std::u16string ToString16() const { return std::u16string(c_str(), length()); }

    const char16_t *c_str() const { return m_string->str != nullptr ? m_string->str : u""; }
    size_t length() const { return m_string->str != nullptr ? m_string->length : 0; }
    size_t size() const { return length(); }
    bool empty() const { return length() == 0; }
    void clear() { cefstrings::ClearUTF16(m_string); }
    int compare(const CefString &p_other) const { return cefstrings::CompareUTF16(m_string, p_other.m_string); }
    const cef_string_t *GetStruct() const { return m_string; }
    cef_string_t *GetWritableStruct() { return m_string; }

    bool operator<(const CefString &p_other) const { return compare(p_other) < 0; }
    bool operator==(const CefString &p_other) const { return compare(p_other) == 0; }
    bool operator!=(const CefString &p_other) const { return compare(p_other) != 0; }

private:
    cef_string_t m_own = {};
    cef_string_t *m_string;
};

// ---- reference counting ----

class CefBaseRefCounted
{
public:
    virtual void AddRef() const = 0;
    // True when this call freed the object.
    virtual bool Release() const = 0;
    virtual bool HasOneRef() const = 0;
    virtual bool HasAtLeastOneRef() const = 0;

protected:
    virtual ~CefBaseRefCounted() {}
};

// The atomic count behind IMPLEMENT_REFCOUNTING.
class CefRefCount
{
public:
    void AddRef() const { m_count.fetch_add(1, std::memory_order_relaxed); }
    bool Release() const { return m_count.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    bool HasOneRef() const { return m_count.load(std::memory_order_acquire) == 1; }
    bool HasAtLeastOneRef() const { return m_count.load(std::memory_order_acquire) >= 1; }

private:
    mutable std::atomic<int32_t> m_count{0};
};

// Put inside a class that implements CefBaseRefCounted: the count starts at
// zero and the object deletes itself when the last reference goes.
#define IMPLEMENT_REFCOUNTING(ClassName)                                                                               \
public:                                                                                                                \
    void AddRef() const override { m_ref_count.AddRef(); }                                                            \
    bool Release() const override                                                                                      \
    {                                                                                                                  \
        if (m_ref_count.Release())                                                                                     \
        {                                                                                                              \
            delete static_cast<const ClassName *>(this);                                                               \
            return true;                                                                                               \
        }                                                                                                              \
        return false;                                                                                                  \
    }                                                                                                                  \
    bool HasOneRef() const override { return m_ref_count.HasOneRef(); }                                               \
    bool HasAtLeastOneRef() const override { return m_ref_count.HasAtLeastOneRef(); }                                 \
                                                                                                                       \
private:                                                                                                               \
    CefRefCount m_ref_count

// A counted reference: adds one on copy, releases one on destruction.
template <class T> class CefRefPtr
{
public:
    CefRefPtr() : m_ptr(nullptr) {}
    CefRefPtr(std::nullptr_t) : m_ptr(nullptr) {}
    CefRefPtr(T *p_ptr) : m_ptr(p_ptr)
    {
        if (m_ptr != nullptr)
            m_ptr->AddRef();
    }
    CefRefPtr(const CefRefPtr &p_other) : CefRefPtr(p_other.m_ptr) {}
    template <class U> CefRefPtr(const CefRefPtr<U> &p_other) : CefRefPtr(p_other.get()) {}
    CefRefPtr(CefRefPtr &&p_other) noexcept : m_ptr(p_other.m_ptr) { p_other.m_ptr = nullptr; }
    ~CefRefPtr()
    {
        if (m_ptr != nullptr)
            m_ptr->Release();
    }
    CefRefPtr &operator=(T *p_ptr)
    {
        if (p_ptr != nullptr)
            p_ptr->AddRef();
        T *t_old = m_ptr;
        m_ptr = p_ptr;
        if (t_old != nullptr)
            t_old->Release();
        return *this;
    }
    CefRefPtr &operator=(const CefRefPtr &p_other) { return *this = p_other.m_ptr; }
    template <class U> CefRefPtr &operator=(const CefRefPtr<U> &p_other) { return *this = p_other.get(); }
    CefRefPtr &operator=(CefRefPtr &&p_other) noexcept
    {
        if (this != &p_other)
        {
            T *t_old = m_ptr;
            m_ptr = p_other.m_ptr;
            p_other.m_ptr = nullptr;
            if (t_old != nullptr)
                t_old->Release();
        }
        return *this;
    }
    CefRefPtr &operator=(std::nullptr_t) { return *this = static_cast<T *>(nullptr); }

    // Takes over a reference the caller already holds (as the library's
    // create functions hand out), without adding one.
    static CefRefPtr Adopt(T *p_ptr)
    {
        CefRefPtr t_ref;
        t_ref.m_ptr = p_ptr;
        return t_ref;
    }

    T *get() const { return m_ptr; }
    T *operator->() const { return m_ptr; }
    T &operator*() const { return *m_ptr; }
    operator T *() const { return m_ptr; }

private:
    T *m_ptr;
};

template <class T> using CefRawPtr = T *;

// ---- enumerations ----

#ifdef _WIN32
typedef uintptr_t cef_window_handle_t; // a window handle (HWND)
#else
typedef unsigned long cef_window_handle_t; // an X window id
#endif
typedef int64_t int64;

enum CefProcessId
{
    PID_BROWSER = 0,
    PID_RENDERER = 1,
};

enum cef_value_type_t
{
    VTYPE_INVALID = 0,
    VTYPE_NULL = 1,
    VTYPE_BOOL = 2,
    VTYPE_INT = 3,
    VTYPE_DOUBLE = 4,
    VTYPE_STRING = 5,
    VTYPE_BINARY = 6,
    VTYPE_DICTIONARY = 7,
    VTYPE_LIST = 8,
};
typedef cef_value_type_t CefValueType;

enum cef_errorcode_t
{
    ERR_NONE = 0,
    ERR_FAILED = -2,
    ERR_ABORTED = -3,
    ERR_INVALID_ARGUMENT = -4,
    ERR_FILE_NOT_FOUND = -6,
    ERR_TIMED_OUT = -7,
    ERR_ACCESS_DENIED = -10,
    ERR_CONNECTION_CLOSED = -100,
    ERR_CONNECTION_REFUSED = -102,
    ERR_NAME_NOT_RESOLVED = -105,
    ERR_CERT_INVALID = -207,
    ERR_INVALID_URL = -300,
    ERR_DISALLOWED_URL_SCHEME = -301,
    ERR_UNKNOWN_URL_SCHEME = -302,
    ERR_INVALID_RESPONSE = -320,
};

enum cef_transition_type_t
{
    TT_LINK = 0,
    TT_EXPLICIT = 1,
    TT_AUTO_SUBFRAME = 3,
    TT_MANUAL_SUBFRAME = 4,
    TT_FORM_SUBMIT = 7,
    TT_RELOAD = 8,
    TT_FORWARD_BACK_FLAG = 0x01000000,
};

enum cef_return_value_t
{
    RV_CANCEL = 0,
    RV_CONTINUE = 1,
    RV_CONTINUE_ASYNC = 2,
};

enum cef_window_open_disposition_t
{
    WOD_UNKNOWN = 0,
    WOD_CURRENT_TAB = 1,
    WOD_SINGLETON_TAB = 2,
    WOD_NEW_FOREGROUND_TAB = 3,
    WOD_NEW_BACKGROUND_TAB = 4,
    WOD_NEW_POPUP = 5,
    WOD_NEW_WINDOW = 6,
};

enum cef_drag_operations_mask_t
{
    DRAG_OPERATION_NONE = 0,
    DRAG_OPERATION_COPY = 1,
    DRAG_OPERATION_LINK = 2,
    DRAG_OPERATION_MOVE = 16,
    DRAG_OPERATION_EVERY = 0x7fffffff,
};

enum cef_termination_status_t
{
    TS_ABNORMAL_TERMINATION = 0,
    TS_PROCESS_WAS_KILLED = 1,
    TS_PROCESS_CRASHED = 2,
};

enum cef_menu_item_type_t
{
    MENUITEMTYPE_NONE = 0,
    MENUITEMTYPE_COMMAND = 1,
    MENUITEMTYPE_CHECK = 2,
    MENUITEMTYPE_RADIO = 3,
    MENUITEMTYPE_SEPARATOR = 4,
    MENUITEMTYPE_SUBMENU = 5,
};

// Menu command identifiers.
enum
{
    MENU_ID_BACK = 100,
    MENU_ID_FORWARD = 101,
    MENU_ID_RELOAD = 102,
    MENU_ID_RELOAD_NOCACHE = 103,
    MENU_ID_STOPLOAD = 104,
    MENU_ID_UNDO = 110,
    MENU_ID_REDO = 111,
    MENU_ID_CUT = 112,
    MENU_ID_COPY = 113,
    MENU_ID_PASTE = 114,
    MENU_ID_DELETE = 115,
    MENU_ID_SELECT_ALL = 116,
    MENU_ID_FIND = 130,
    MENU_ID_PRINT = 131,
    MENU_ID_VIEW_SOURCE = 132,
    MENU_ID_SPELLCHECK_SUGGESTION_0 = 200,
    MENU_ID_SPELLCHECK_SUGGESTION_4 = 204,
    MENU_ID_NO_SPELLING_SUGGESTIONS = 205,
    MENU_ID_ADD_TO_DICTIONARY = 206,
    MENU_ID_USER_FIRST = 26500,
};

enum cef_log_severity_t
{
    LOGSEVERITY_DEFAULT = 0,
    LOGSEVERITY_VERBOSE = 1,
    LOGSEVERITY_INFO = 2,
    LOGSEVERITY_WARNING = 3,
    LOGSEVERITY_ERROR = 4,
    LOGSEVERITY_DISABLE = 99,
};

// ---- plain structures ----

struct cef_main_args_t
{
    int argc;
    char **argv;
};

struct cef_settings_t
{
    size_t size;
    int no_sandbox;
    cef_string_t browser_subprocess_path;
    int multi_threaded_message_loop;
    int external_message_pump;
    int windowless_rendering_enabled;
    int command_line_args_disabled;
    cef_string_t cache_path;
    cef_string_t user_agent;
    cef_string_t locale;
    int log_severity;
    cef_string_t locales_dir_path;
    cef_string_t resources_dir_path;
};

struct cef_window_info_t
{
    cef_string_t window_name;
    int x;
    int y;
    int width;
    int height;
    // The X window the browser's window is made a child of at creation (0:
    // none; it then stays unmapped until someone reparents and maps it).
    cef_window_handle_t parent_window;
    int windowless_rendering_enabled;
    cef_window_handle_t window;
#ifdef _WIN32
    // The browser window's window styles.
    uint32_t style;
    uint32_t ex_style;
#endif
};

struct cef_browser_settings_t
{
    size_t size;
    int javascript;
    int plugins;
    int local_storage;
    int webgl;
};

struct cef_popup_features_t
{
    int x;
    int xSet;
    int y;
    int ySet;
    int width;
    int widthSet;
    int height;
    int heightSet;
};

// The structures with their strings freed on destruction.
class CefMainArgs : public cef_main_args_t
{
public:
    CefMainArgs() : cef_main_args_t{0, nullptr} {}
    CefMainArgs(int p_argc, char **p_argv) : cef_main_args_t{p_argc, p_argv} {}
};

class CefSettings : public cef_settings_t
{
public:
    CefSettings() : cef_settings_t{} { size = sizeof(cef_settings_t); }
    ~CefSettings()
    {
        for (cef_string_t *t_string : {&browser_subprocess_path, &cache_path, &user_agent, &locale, &locales_dir_path,
                                       &resources_dir_path})
            cefstrings::ClearUTF16(t_string);
    }
    CefSettings(const CefSettings &) = delete;
    CefSettings &operator=(const CefSettings &) = delete;
};

class CefWindowInfo : public cef_window_info_t
{
public:
    CefWindowInfo() : cef_window_info_t{} {}
    ~CefWindowInfo() { cefstrings::ClearUTF16(&window_name); }
    CefWindowInfo(const CefWindowInfo &p_other) : cef_window_info_t(p_other)
    {
        window_name = {};
        (void)cefstrings::SetUTF16(p_other.window_name.str, p_other.window_name.length, &window_name, true);
    }
    CefWindowInfo &operator=(const CefWindowInfo &) = delete;
    void SetAsChild(cef_window_handle_t p_parent, int p_x, int p_y, int p_width, int p_height)
    {
        parent_window = p_parent;
        x = p_x, y = p_y, width = p_width, height = p_height;
    }
    void SetAsWindowless(cef_window_handle_t p_parent)
    {
        parent_window = p_parent;
        windowless_rendering_enabled = 1;
    }
};

class CefBrowserSettings : public cef_browser_settings_t
{
public:
    CefBrowserSettings() : cef_browser_settings_t{} { size = sizeof(cef_browser_settings_t); }
};

class CefPopupFeatures : public cef_popup_features_t
{
public:
    CefPopupFeatures() : cef_popup_features_t{} {}
};

// ---- values and messages ----

class CefDictionaryValue;
class CefBinaryValue;

class CefListValue : public virtual CefBaseRefCounted
{
public:
    // A new empty list (needs the bound library, cef-wrapper.h).
    static CefRefPtr<CefListValue> Create();

    virtual bool IsValid() = 0;
    virtual bool IsOwned() = 0;
    virtual bool IsReadOnly() = 0;
    virtual bool IsSame(CefRefPtr<CefListValue> other) = 0;
    virtual bool IsEqual(CefRefPtr<CefListValue> other) = 0;
    virtual CefRefPtr<CefListValue> Copy() = 0;
    // Grows with null values or cuts off the end.
    virtual bool SetSize(size_t size) = 0;
    virtual size_t GetSize() = 0;
    virtual bool Clear() = 0;
    virtual bool Remove(size_t index) = 0;
    virtual CefValueType GetType(size_t index) = 0;
    virtual bool GetBool(size_t index) = 0;
    virtual int GetInt(size_t index) = 0;
    virtual double GetDouble(size_t index) = 0;
    virtual CefString GetString(size_t index) = 0;
    // The list's own element, changed in place; null for another type.
    virtual CefRefPtr<CefDictionaryValue> GetDictionary(size_t index) = 0;
    virtual CefRefPtr<CefListValue> GetList(size_t index) = 0;
    // The setters grow the list when index is at or past its end; a list or
    // dictionary value is copied in.
    virtual bool SetNull(size_t index) = 0;
    virtual bool SetBool(size_t index, bool value) = 0;
    virtual bool SetInt(size_t index, int value) = 0;
    virtual bool SetDouble(size_t index, double value) = 0;
    virtual bool SetString(size_t index, const CefString &value) = 0;
    virtual bool SetDictionary(size_t index, CefRefPtr<CefDictionaryValue> value) = 0;
    virtual bool SetList(size_t index, CefRefPtr<CefListValue> value) = 0;
};

class CefDictionaryValue : public virtual CefBaseRefCounted
{
public:
    typedef std::vector<CefString> KeyList;

    // A new empty dictionary (needs the bound library, cef-wrapper.h).
    static CefRefPtr<CefDictionaryValue> Create();

    virtual bool IsValid() = 0;
    virtual bool IsOwned() = 0;
    virtual bool IsReadOnly() = 0;
    virtual CefRefPtr<CefDictionaryValue> Copy(bool exclude_empty_children) = 0;
    virtual size_t GetSize() = 0;
    virtual bool Clear() = 0;
    virtual bool HasKey(const CefString &key) = 0;
    // Keys in the order they were first set.
    virtual bool GetKeys(KeyList &keys) = 0;
    virtual bool Remove(const CefString &key) = 0;
    virtual CefValueType GetType(const CefString &key) = 0;
    virtual bool GetBool(const CefString &key) = 0;
    virtual int GetInt(const CefString &key) = 0;
    virtual double GetDouble(const CefString &key) = 0;
    virtual CefString GetString(const CefString &key) = 0;
    virtual CefRefPtr<CefDictionaryValue> GetDictionary(const CefString &key) = 0;
    virtual CefRefPtr<CefListValue> GetList(const CefString &key) = 0;
    virtual bool SetNull(const CefString &key) = 0;
    virtual bool SetBool(const CefString &key, bool value) = 0;
    virtual bool SetInt(const CefString &key, int value) = 0;
    virtual bool SetDouble(const CefString &key, double value) = 0;
    virtual bool SetString(const CefString &key, const CefString &value) = 0;
    virtual bool SetDictionary(const CefString &key, CefRefPtr<CefDictionaryValue> value) = 0;
    virtual bool SetList(const CefString &key, CefRefPtr<CefListValue> value) = 0;
};

class CefProcessMessage : public virtual CefBaseRefCounted
{
public:
    // A new message with an empty argument list (needs the bound library).
    static CefRefPtr<CefProcessMessage> Create(const CefString &name);

    virtual bool IsValid() = 0;
    virtual bool IsReadOnly() = 0;
    virtual CefRefPtr<CefProcessMessage> Copy() = 0;
    virtual CefString GetName() = 0;
    virtual CefRefPtr<CefListValue> GetArgumentList() = 0;
};

class CefCommandLine : public virtual CefBaseRefCounted
{
public:
    virtual bool IsValid() = 0;
    virtual bool IsReadOnly() = 0;
    virtual bool HasSwitches() = 0;
    virtual bool HasSwitch(const CefString &name) = 0;
    virtual CefString GetSwitchValue(const CefString &name) = 0;
    virtual void AppendSwitch(const CefString &name) = 0;
    virtual void AppendSwitchWithValue(const CefString &name, const CefString &value) = 0;
    virtual void AppendArgument(const CefString &argument) = 0;
};

// ---- browser, frame, navigation ----

class CefBrowser;
class CefBrowserHost;
class CefClient;
class CefRequestContext : public virtual CefBaseRefCounted
{
};

class CefStringVisitor : public virtual CefBaseRefCounted
{
public:
    virtual void Visit(const CefString &string) = 0;
};

class CefFrame : public virtual CefBaseRefCounted
{
public:
    virtual bool IsValid() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void Delete() = 0;
    virtual void SelectAll() = 0;
    // The document's markup, handed to the visitor later, from the message-loop
    // step.
    virtual void GetSource(CefRefPtr<CefStringVisitor> visitor) = 0;
    virtual void GetText(CefRefPtr<CefStringVisitor> visitor) = 0;
    virtual void LoadURL(const CefString &url) = 0;
    virtual void LoadString(const CefString &string_val, const CefString &url) = 0;
    virtual void ExecuteJavaScript(const CefString &code, const CefString &script_url, int start_line) = 0;
    virtual bool IsMain() = 0;
    virtual bool IsFocused() = 0;
    virtual CefString GetName() = 0;
    virtual int64 GetIdentifier() = 0;
    virtual CefRefPtr<CefFrame> GetParent() = 0;
    virtual CefString GetURL() = 0;
    virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
};

class CefSSLStatus : public virtual CefBaseRefCounted
{
public:
    virtual bool IsSecureConnection() = 0;
};

class CefNavigationEntry : public virtual CefBaseRefCounted
{
public:
    virtual bool IsValid() = 0;
    virtual CefString GetURL() = 0;
    virtual CefString GetDisplayURL() = 0;
    virtual CefString GetOriginalURL() = 0;
    virtual CefString GetTitle() = 0;
    virtual int GetHttpStatusCode() = 0;
    // Null when the entry was not loaded over a secure connection attempt.
    virtual CefRefPtr<CefSSLStatus> GetSSLStatus() = 0;
};

class CefBrowser : public virtual CefBaseRefCounted
{
public:
    virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
    virtual bool CanGoBack() = 0;
    virtual void GoBack() = 0;
    virtual bool CanGoForward() = 0;
    virtual void GoForward() = 0;
    virtual bool IsLoading() = 0;
    virtual void Reload() = 0;
    virtual void ReloadIgnoreCache() = 0;
    virtual void StopLoad() = 0;
    virtual int GetIdentifier() = 0;
    virtual bool IsSame(CefRefPtr<CefBrowser> that) = 0;
    virtual bool IsPopup() = 0;
    virtual bool HasDocument() = 0;
    virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
    virtual CefRefPtr<CefFrame> GetFocusedFrame() = 0;
    virtual CefRefPtr<CefFrame> GetFrame(int64 identifier) = 0;
    virtual size_t GetFrameCount() = 0;
    // False when the page's process is gone (or never was, for a popup).
    virtual bool SendProcessMessage(CefProcessId target_process, CefRefPtr<CefProcessMessage> message) = 0;
};

class CefBrowserHost : public virtual CefBaseRefCounted
{
public:
    // Creates the browser and its page process; the client's OnAfterCreated
    // runs before this returns. Null when the process cannot be started.
    static CefRefPtr<CefBrowser> CreateBrowserSync(const CefWindowInfo &windowInfo, CefRefPtr<CefClient> client,
                                                   const CefString &url, const CefBrowserSettings &settings,
                                                   CefRefPtr<CefRequestContext> request_context);

    virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
    // Ends the page process; OnBeforeClose follows, at once with force_close,
    // else from a later message-loop step.
    virtual void CloseBrowser(bool force_close) = 0;
    virtual cef_window_handle_t GetWindowHandle() = 0;
    virtual cef_window_handle_t GetOpenerWindowHandle() = 0;
    virtual CefRefPtr<CefClient> GetClient() = 0;
    virtual CefRefPtr<CefNavigationEntry> GetVisibleNavigationEntry() = 0;
    virtual void SetFocus(bool focus) = 0;
    virtual void WasResized() = 0;
    virtual void WasHidden(bool hidden) = 0;
};

// ---- requests, callbacks, menus, drags ----

class CefRequest : public virtual CefBaseRefCounted
{
public:
    typedef std::multimap<CefString, CefString> HeaderMap;
    virtual bool IsReadOnly() = 0;
    virtual CefString GetURL() = 0;
    virtual void SetURL(const CefString &url) = 0;
    virtual CefString GetMethod() = 0;
    virtual void GetHeaderMap(HeaderMap &headerMap) = 0;
    virtual void SetHeaderMap(const HeaderMap &headerMap) = 0;
    virtual int GetTransitionType() = 0;
    virtual uint64_t GetIdentifier() = 0;
};

class CefRequestCallback : public virtual CefBaseRefCounted
{
public:
    virtual void Continue(bool allow) = 0;
    virtual void Cancel() = 0;
};

class CefAuthCallback : public virtual CefBaseRefCounted
{
public:
    virtual void Continue(const CefString &username, const CefString &password) = 0;
    virtual void Cancel() = 0;
};

class CefContextMenuParams : public virtual CefBaseRefCounted
{
public:
    virtual int GetXCoord() = 0;
    virtual int GetYCoord() = 0;
    virtual CefString GetLinkUrl() = 0;
    virtual CefString GetPageUrl() = 0;
    virtual CefString GetSelectionText() = 0;
    virtual bool IsEditable() = 0;
};

class CefMenuModel : public virtual CefBaseRefCounted
{
public:
    // A new empty model (needs the bound library, cef-wrapper.h).
    static CefRefPtr<CefMenuModel> Create();

    virtual bool Clear() = 0;
    virtual size_t GetCount() = 0;
    virtual bool AddSeparator() = 0;
    virtual bool AddItem(int command_id, const CefString &label) = 0;
    virtual bool AddCheckItem(int command_id, const CefString &label) = 0;
    virtual bool AddRadioItem(int command_id, const CefString &label, int group_id) = 0;
    virtual CefRefPtr<CefMenuModel> AddSubMenu(int command_id, const CefString &label) = 0;
    virtual bool Remove(int command_id) = 0;
    virtual bool RemoveAt(size_t index) = 0;
    virtual int GetIndexOf(int command_id) = 0;
    virtual int GetCommandIdAt(size_t index) = 0;
    virtual CefString GetLabelAt(size_t index) = 0;
    virtual cef_menu_item_type_t GetTypeAt(size_t index) = 0;
    virtual CefRefPtr<CefMenuModel> GetSubMenuAt(size_t index) = 0;
};

class CefDragData : public virtual CefBaseRefCounted
{
public:
    virtual bool IsLink() = 0;
    virtual bool IsFragment() = 0;
    virtual bool IsFile() = 0;
    virtual CefString GetLinkURL() = 0;
    virtual CefString GetFragmentText() = 0;
};

// ---- the client and its handlers ----

// Handlers this runtime never asks for; declared so that a client can name them.
class CefAudioHandler : public virtual CefBaseRefCounted
{
};
class CefDialogHandler : public virtual CefBaseRefCounted
{
};
class CefDisplayHandler : public virtual CefBaseRefCounted
{
};
class CefDownloadHandler : public virtual CefBaseRefCounted
{
};
class CefFindHandler : public virtual CefBaseRefCounted
{
};
class CefFocusHandler : public virtual CefBaseRefCounted
{
};
class CefJSDialogHandler : public virtual CefBaseRefCounted
{
};
class CefKeyboardHandler : public virtual CefBaseRefCounted
{
};
class CefRenderHandler : public virtual CefBaseRefCounted
{
};

class CefContextMenuHandler : public virtual CefBaseRefCounted
{
public:
    // The model holds the page's menu, with this runtime's command numbers;
    // what is left in it afterwards is shown (nothing when it is empty).
    virtual void OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams>,
                                     CefRefPtr<CefMenuModel>)
    {
    }
    virtual bool RunContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams>,
                                CefRefPtr<CefMenuModel>)
    {
        return false;
    }
    virtual bool OnContextMenuCommand(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams>,
                                      int, int)
    {
        return false;
    }
    virtual void OnContextMenuDismissed(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>) {}
};

class CefDragHandler : public virtual CefBaseRefCounted
{
public:
    // True cancels the drag.
    virtual bool OnDragEnter(CefRefPtr<CefBrowser>, CefRefPtr<CefDragData>, cef_drag_operations_mask_t)
    {
        return false;
    }
};

class CefLifeSpanHandler : public virtual CefBaseRefCounted
{
public:
    // True cancels the popup; false lets it be made, as a browser of its own
    // with this client, which has no window and no page of its own: its first
    // OnBeforeBrowse carries the popup's URL.
    virtual bool OnBeforePopup(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString &, const CefString &,
                               cef_window_open_disposition_t, bool, const CefPopupFeatures &, CefWindowInfo &,
                               CefRefPtr<CefClient> &, CefBrowserSettings &, bool *)
    {
        return false;
    }
    virtual void OnAfterCreated(CefRefPtr<CefBrowser>) {}
    virtual bool DoClose(CefRefPtr<CefBrowser>) { return false; }
    virtual void OnBeforeClose(CefRefPtr<CefBrowser>) {}
};

class CefLoadHandler : public virtual CefBaseRefCounted
{
public:
    virtual void OnLoadingStateChange(CefRefPtr<CefBrowser>, bool, bool, bool) {}
    virtual void OnLoadStart(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, cef_transition_type_t) {}
    virtual void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int) {}
    virtual void OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, cef_errorcode_t, const CefString &,
                             const CefString &)
    {
    }
};

class CefRequestHandler : public virtual CefBaseRefCounted
{
public:
    // True cancels the navigation.
    virtual bool OnBeforeBrowse(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>, bool, bool)
    {
        return false;
    }
    virtual bool OnOpenURLFromTab(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString &,
                                  cef_window_open_disposition_t, bool)
    {
        return false;
    }
    // Asked for each main-frame navigation that goes ahead; RV_CANCEL stops
    // it, and a "User-Agent" header left in the request is the one sent.
    virtual cef_return_value_t OnBeforeResourceLoad(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>,
                                                    CefRefPtr<CefRequestCallback>)
    {
        return RV_CONTINUE;
    }
    // True when the callback will be (or was) answered.
    virtual bool GetAuthCredentials(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, bool, const CefString &, int,
                                    const CefString &, const CefString &, CefRefPtr<CefAuthCallback>)
    {
        return false;
    }
    virtual bool CanGetCookies(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>) { return true; }
    virtual bool CanSetCookie(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>) { return true; }
    // The page's process ended (killed or crashed); the browser stays until
    // it is closed, and its process messages are no longer sent.
    virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser>, cef_termination_status_t) {}
};

class CefClient : public virtual CefBaseRefCounted
{
public:
    virtual CefRefPtr<CefAudioHandler> GetAudioHandler() { return nullptr; }
    virtual CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() { return nullptr; }
    virtual CefRefPtr<CefDialogHandler> GetDialogHandler() { return nullptr; }
    virtual CefRefPtr<CefDisplayHandler> GetDisplayHandler() { return nullptr; }
    virtual CefRefPtr<CefDownloadHandler> GetDownloadHandler() { return nullptr; }
    virtual CefRefPtr<CefDragHandler> GetDragHandler() { return nullptr; }
    virtual CefRefPtr<CefFindHandler> GetFindHandler() { return nullptr; }
    virtual CefRefPtr<CefFocusHandler> GetFocusHandler() { return nullptr; }
    virtual CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() { return nullptr; }
    virtual CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() { return nullptr; }
    virtual CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() { return nullptr; }
    virtual CefRefPtr<CefLoadHandler> GetLoadHandler() { return nullptr; }
    virtual CefRefPtr<CefRenderHandler> GetRenderHandler() { return nullptr; }
    virtual CefRefPtr<CefRequestHandler> GetRequestHandler() { return nullptr; }
    // A message from the page's process ("cefbrowser_result",
    // "cefbrowser_js_handler"); true when handled.
    virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefProcessId, CefRefPtr<CefProcessMessage>)
    {
        return false;
    }
};

// ---- the application ----

class CefSchemeRegistrar
{
public:
    virtual ~CefSchemeRegistrar() {}
};
class CefResourceBundleHandler : public virtual CefBaseRefCounted
{
};
class CefRenderProcessHandler : public virtual CefBaseRefCounted
{
};
class CefPrintHandler : public virtual CefBaseRefCounted
{
};

class CefBrowserProcessHandler : public virtual CefBaseRefCounted
{
public:
    virtual void OnContextInitialized() {}
    // The page process's command line before it starts: switches appended
    // here reach the sub-process program as --name or --name=value.
    virtual void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine>) {}
    virtual void OnRenderProcessThreadCreated(CefRefPtr<CefListValue>) {}
    virtual CefRefPtr<CefPrintHandler> GetPrintHandler() { return nullptr; }
    virtual void OnScheduleMessagePumpWork(int64) {}
};

class CefApp : public virtual CefBaseRefCounted
{
public:
    // Once, from CefInitialize, with the browser process's command line (its
    // switches go to every page process too).
    virtual void OnBeforeCommandLineProcessing(const CefString &, CefRefPtr<CefCommandLine>) {}
    virtual void OnRegisterCustomSchemes(CefRawPtr<CefSchemeRegistrar>) {}
    virtual CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() { return nullptr; }
    virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() { return nullptr; }
    virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

// ---- the library's entry points ----

// What cef_api_hash(0) answers; the wrapper refuses a library that differs.
#define TQ_CEF_API_HASH "runvane-web-1"

// Every entry point the library exports, in one list: X(name, result, parameters).
// The objects handed out carry one reference, which the caller owns.
#define TQ_CEF_FUNCTIONS(X)                                                                                            \
    X(cef_execute_process, int, (const cef_main_args_t *args, CefApp *application, void *windows_sandbox_info))        \
    X(cef_initialize, int,                                                                                             \
      (const cef_main_args_t *args, const cef_settings_t *settings, CefApp *application, void *windows_sandbox_info)) \
    X(cef_do_message_loop_work, void, ())                                                                              \
    X(cef_shutdown, void, ())                                                                                          \
    X(cef_browser_host_create_browser_sync, CefBrowser *,                                                              \
      (const cef_window_info_t *window_info, CefClient *client, const cef_string_t *url,                               \
       const cef_browser_settings_t *settings, CefRequestContext *request_context))                                    \
    X(cef_process_message_create, CefProcessMessage *, (const cef_string_t *name))                                     \
    X(cef_list_value_create, CefListValue *, ())                                                                       \
    X(cef_dictionary_value_create, CefDictionaryValue *, ())                                                           \
    X(cef_menu_model_create, CefMenuModel *, ())                                                                       \
    X(cef_create_new_temp_directory, int, (const cef_string_t *prefix, cef_string_t *new_temp_path))                   \
    X(cef_directory_exists, int, (const cef_string_t *path))                                                           \
    X(cef_delete_file, int, (const cef_string_t *path, int recursive))                                                 \
    X(cef_api_hash, const char *, (int entry))                                                                         \
    X(cef_string_utf8_to_utf16, int, (const char *src, size_t src_len, cef_string_utf16_t *output))                    \
    X(cef_string_utf16_to_utf8, int, (const char16_t *src, size_t src_len, cef_string_utf8_t *output))                 \
    X(cef_string_wide_to_utf16, int, (const wchar_t *src, size_t src_len, cef_string_utf16_t *output))                \
    X(cef_string_utf16_set, int, (const char16_t *src, size_t src_len, cef_string_utf16_t *output, int copy))          \
    X(cef_string_utf16_cmp, int, (const cef_string_utf16_t *a, const cef_string_utf16_t *b))                           \
    X(cef_string_utf16_clear, void, (cef_string_utf16_t * string))                                                     \
    X(cef_string_utf8_clear, void, (cef_string_utf8_t * string))
