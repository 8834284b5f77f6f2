#include "platform/windows/registry.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace
{

struct TypeEntry
{
    const char *name;
    uint32_t type;
};

// Searched in order: the first name of a type is its name.
constexpr TypeEntry kTypes[] = {
    {"binary", 3},   {"dword", 4},        {"dwordlittleendian", 4}, {"dwordbigendian", 5}, {"expandsz", 2},
    {"link", 6},     {"multisz", 7},      {"none", 0},              {"resourcelist", 8},   {"string", 1},
    {"sz", 1},       {"qword", 11},       {"qwordlittleendian", 11},
};

}  // namespace

uint32_t TQWin32RegistryTypeFromName(TQStringRef name)
{
    if (name == nullptr)
        return 1;
    for (const TypeEntry &t_entry : kTypes)
        if (TQStringIsEqualToCString(name, t_entry.name, kTQStringCompareCaseless))
            return t_entry.type;
    return 1;
}

bool TQWin32RegistryTypeName(uint32_t type, TQStringRef &r_name)
{
    for (const TypeEntry &t_entry : kTypes)
        if (t_entry.type == type)
            return TQStringCreateWithCString(t_entry.name, r_name);
    r_name = TQValueRetain(kTQEmptyString);
    return false;
}

#if defined(_WIN32)

#include <windows.h>
#include <shlwapi.h>

#include "engine/exec/system-environment.h"
#include "foundation/windows/system-windows.h"
#include "platform/windows/windows-version.h"

namespace
{

struct RootEntry
{
    const wchar_t *name;
    HKEY key;
    REGSAM view;
};

const RootEntry kRoots[] = {
    {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT, 0},
    {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER, 0},
    {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE, 0},
    {L"HKEY_LOCAL_MACHINE_32", HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY},
    {L"HKEY_LOCAL_MACHINE_64", HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY},
    {L"HKEY_USERS", HKEY_USERS, 0},
    {L"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA, 0},
    {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG, 0},
    {L"HKEY_DYN_DATA", HKEY_DYN_DATA, 0},
};

const RootEntry *FindRoot(const std::wstring &name)
{
    for (const RootEntry &t_root : kRoots)
        if (_wcsicmp(t_root.name, name.c_str()) == 0)
            return &t_root;
    return nullptr;
}

bool Error(const char *text, TQStringRef &r_error)
{
    return TQStringCreateWithCString(text, r_error);
}

// The parts of a value path: root, key (absent when the first and last
// backslash are one), value name (absent without a backslash).
struct ValuePath
{
    std::wstring root;
    bool has_key = false;
    std::wstring key;
    bool has_value = false;
    std::wstring value;
};

ValuePath SplitValuePath(const std::wstring &path)
{
    ValuePath t_parts;
    size_t t_first = path.find(L'\\');
    if (t_first == std::wstring::npos)
    {
        t_parts.root = path;
        return t_parts;
    }
    size_t t_last = path.rfind(L'\\');
    t_parts.root = path.substr(0, t_first);
    t_parts.has_value = true;
    t_parts.value = path.substr(t_last + 1);
    if (t_last != t_first)
    {
        t_parts.has_key = true;
        t_parts.key = path.substr(t_first + 1, t_last - t_first - 1);
    }
    return t_parts;
}

void SplitKeyPath(const std::wstring &path, std::wstring &r_root, std::wstring &r_key)
{
    size_t t_first = path.find(L'\\');
    r_root = path.substr(0, t_first);
    r_key = t_first == std::wstring::npos ? std::wstring() : path.substr(t_first + 1);
}

bool StringOfUnits(const wchar_t *units, size_t count, TQStringRef &r_string)
{
    return TQWin32StringFromWide(units, count, r_string);
}

}  // namespace

bool TQWin32RegistryQuery(TQStringRef path, TQValueRef &r_value, TQStringRef &r_type_name, TQStringRef &r_error)
{
    r_value = nullptr;
    r_type_name = nullptr;
    r_error = nullptr;
    ValuePath t_parts = SplitValuePath(TQWin32WideFromString(path));
    if (!t_parts.has_value)
    {
        r_value = TQValueRetain(kTQEmptyString);
        return Error("no key", r_error);
    }
    const RootEntry *t_root = FindRoot(t_parts.root);
    if (t_root == nullptr)
        return Error("bad key", r_error);

    REGSAM t_access = KEY_READ | (TQWin32VersionWord() >= 0x50100 ? t_root->view : 0);
    HKEY t_key;
    if (RegOpenKeyExW(t_root->key, t_parts.key.c_str(), 0, t_access, &t_key) != ERROR_SUCCESS)
        return Error("bad key", r_error);

    DWORD t_size = 0;
    DWORD t_type = 0;
    LSTATUS t_status = RegQueryValueExW(t_key, t_parts.value.c_str(), nullptr, &t_type, nullptr, &t_size);
    if (t_status != ERROR_SUCCESS)
    {
        // The last part may name a subkey rather than a value.
        if (t_status == ERROR_FILE_NOT_FOUND)
        {
            std::wstring t_subkey = t_parts.key.empty() ? t_parts.value : t_parts.key + L"\\" + t_parts.value;
            HKEY t_sub;
            if (RegOpenKeyExW(t_root->key, t_subkey.c_str(), 0, t_access, &t_sub) == ERROR_SUCCESS)
            {
                RegCloseKey(t_sub);
                RegCloseKey(t_key);
                r_value = TQValueRetain(kTQEmptyString);
                return TQStringCreateWithCString("none", r_type_name);
            }
        }
        RegCloseKey(t_key);
        errno = int(t_status);
        return Error("can't find key", r_error);
    }

    std::string t_bytes(t_size, '\0');
    t_status = RegQueryValueExW(t_key, t_parts.value.c_str(), nullptr, &t_type,
                                reinterpret_cast<BYTE *>(t_bytes.data()), &t_size);
    RegCloseKey(t_key);
    if (t_status != ERROR_SUCCESS)
    {
        errno = int(t_status);
        return Error("can't find key", r_error);
    }
    if (t_size == 0)
        return true;
    t_bytes.resize(t_size);

    if (!TQWin32RegistryTypeName(t_type, r_type_name))
    {
        // A type without a name still answers its bytes.
    }
    bool t_made;
    const wchar_t *t_units = reinterpret_cast<const wchar_t *>(t_bytes.data());
    size_t t_count = t_size / 2;
    switch (t_type)
    {
        case REG_NONE:
            r_value = TQValueRetain(kTQEmptyString);
            t_made = true;
            break;
        case REG_SZ:
        case REG_EXPAND_SZ:
        case REG_MULTI_SZ:
        {
            size_t t_length = t_count;
            while (t_length > 0 && t_units[t_length - 1] == L'\0')
                t_length--;
            // A multi-string keeps the NUL that ends its last item.
            if (t_type == REG_MULTI_SZ && t_length < t_count)
                t_length++;
            TQStringRef t_text;
            t_made = StringOfUnits(t_units, t_length, t_text);
            r_value = t_made ? static_cast<TQValueRef>(t_text) : nullptr;
            break;
        }
        case REG_LINK:
        {
            TQStringRef t_text;
            t_made = StringOfUnits(t_units, t_count, t_text);
            r_value = t_made ? static_cast<TQValueRef>(t_text) : nullptr;
            break;
        }
        default:
        {
            TQDataRef t_data;
            t_made = TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(t_bytes.data()), uindex_t(t_size), t_data);
            r_value = t_made ? static_cast<TQValueRef>(t_data) : nullptr;
            break;
        }
    }
    if (!t_made)
    {
        TQValueRelease(r_type_name);
        r_type_name = nullptr;
    }
    return t_made;
}

bool TQWin32RegistrySet(TQStringRef path, TQValueRef value, uint32_t type, TQStringRef &r_error)
{
    r_error = nullptr;
    ValuePath t_parts = SplitValuePath(TQWin32WideFromString(path));
    const RootEntry *t_root = FindRoot(t_parts.root);
    if (t_root == nullptr)
        return Error("bad key", r_error);
    if (!t_parts.has_key)
        return Error("bad key specified", r_error);

    HKEY t_key;
    LSTATUS t_status = RegCreateKeyExW(t_root->key, t_parts.key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_ALL_ACCESS, nullptr, &t_key, nullptr);
    if (t_status != ERROR_SUCCESS)
    {
        errno = int(t_status);
        return Error("can't create key", r_error);
    }

    bool t_empty = TQValueGetTypeCode(value) == kTQValueTypeCodeString
                       ? TQStringGetLength(static_cast<TQStringRef>(value)) == 0
                       : TQValueGetTypeCode(value) == kTQValueTypeCodeData &&
                             TQDataGetLength(static_cast<TQDataRef>(value)) == 0;
    if (t_empty)
    {
        t_status = RegDeleteValueW(t_key, t_parts.value.c_str());
        RegCloseKey(t_key);
        if (t_status != ERROR_SUCCESS)
        {
            errno = int(t_status);
            return Error("can't delete value", r_error);
        }
        return true;
    }

    if (type == REG_NONE)
        t_status = RegSetValueExW(t_key, t_parts.value.c_str(), 0, REG_NONE, nullptr, 0);
    else if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_LINK || type == REG_MULTI_SZ)
    {
        if (TQValueGetTypeCode(value) != kTQValueTypeCodeString)
        {
            RegCloseKey(t_key);
            return false;
        }
        std::wstring t_text = TQWin32WideFromString(static_cast<TQStringRef>(value));
        t_status = RegSetValueExW(t_key, t_parts.value.c_str(), 0, type,
                                  reinterpret_cast<const BYTE *>(t_text.c_str()), DWORD(t_text.size() * 2 + 2));
    }
    else
    {
        if (TQValueGetTypeCode(value) != kTQValueTypeCodeData)
        {
            RegCloseKey(t_key);
            return false;
        }
        TQDataRef t_data = static_cast<TQDataRef>(value);
        t_status = RegSetValueExW(t_key, t_parts.value.c_str(), 0, type, TQDataGetBytePtr(t_data),
                                  DWORD(TQDataGetLength(t_data)));
    }
    RegCloseKey(t_key);
    if (t_status != ERROR_SUCCESS)
    {
        errno = int(t_status);
        return Error("can't set value", r_error);
    }
    return true;
}

bool TQWin32RegistryDelete(TQStringRef path, TQStringRef &r_error)
{
    r_error = nullptr;
    std::wstring t_root_name;
    std::wstring t_key;
    SplitKeyPath(TQWin32WideFromString(path), t_root_name, t_key);
    if (t_key.empty())
        return Error("no key", r_error);
    const RootEntry *t_root = FindRoot(t_root_name);
    if (t_root == nullptr)
        return Error("bad key", r_error);
    if (SHDeleteKeyW(t_root->key, t_key.c_str()) != ERROR_SUCCESS)
        return Error("could not delete key", r_error);
    return true;
}

bool TQWin32RegistryList(TQStringRef path, TQStringRef &r_list, TQStringRef &r_error)
{
    r_list = nullptr;
    r_error = nullptr;
    std::wstring t_root_name;
    std::wstring t_key_name;
    SplitKeyPath(TQWin32WideFromString(path), t_root_name, t_key_name);
    const RootEntry *t_root = FindRoot(t_root_name);
    HKEY t_key;
    if (t_root == nullptr || RegOpenKeyExW(t_root->key, t_key_name.c_str(), 0, KEY_READ, &t_key) != ERROR_SUCCESS)
        return Error("bad key", r_error);

    DWORD t_longest = 0;
    if (RegQueryInfoKeyW(t_key, nullptr, nullptr, nullptr, nullptr, &t_longest, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
    {
        RegCloseKey(t_key);
        return false;
    }
    std::wstring t_list;
    std::wstring t_name(size_t(t_longest) + 1, L'\0');
    for (DWORD i = 0;; i++)
    {
        DWORD t_length = DWORD(t_name.size());
        LSTATUS t_status = RegEnumKeyExW(t_key, i, t_name.data(), &t_length, nullptr, nullptr, nullptr, nullptr);
        if (t_status == ERROR_NO_MORE_ITEMS)
            break;
        if (t_status != ERROR_SUCCESS)
        {
            RegCloseKey(t_key);
            return false;
        }
        if (!t_list.empty())
            t_list.push_back(L'\n');
        t_list.append(t_name.data(), t_length);
    }
    RegCloseKey(t_key);
    return TQWin32StringFromWide(t_list.data(), t_list.size(), r_list);
}

TQStringRef TQWin32ReadRegistryColourText(const char *path)
{
    TQStringRef t_path = nullptr;
    if (!TQStringCreateWithCString(path, t_path))
        return nullptr;
    TQValueRef t_value = nullptr;
    TQStringRef t_type = nullptr, t_error = nullptr;
    bool t_read = TQSystemQueryRegistry(t_path, t_value, t_type, t_error);
    TQValueRelease(t_path);
    TQValueRelease(t_type);
    TQValueRelease(t_error);
    TQStringRef t_text = nullptr;
    if (t_read && t_value != nullptr && TQValueGetTypeCode(t_value) == kTQValueTypeCodeString &&
        !TQStringIsEmpty(static_cast<TQStringRef>(t_value)) &&
        (!TQStringMutableCopy(static_cast<TQStringRef>(t_value), t_text) ||
         !TQStringFindAndReplaceChar(t_text, ' ', ',', kTQStringCompareExact)))
    {
        TQValueRelease(t_text);
        t_text = nullptr;
    }
    TQValueRelease(t_value);
    return t_text;
}

#endif
