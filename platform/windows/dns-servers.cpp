#include "platform/windows/dns-servers.h"

std::vector<std::u16string> TQWin32SplitNameServers(const std::u16string &text)
{
    std::vector<std::u16string> t_items;
    std::u16string t_item;
    for (char16_t t_char : text)
    {
        if (t_char == u'\n' || t_char == u' ' || t_char == u',')
        {
            t_items.push_back(t_item);
            t_item.clear();
        }
        else
            t_item.push_back(t_char);
    }
    if (!t_item.empty())
        t_items.push_back(t_item);
    return t_items;
}

#if defined(_WIN32)

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <cerrno>

#include "foundation/windows/system-windows.h"
#include "platform/windows/registry.h"

namespace
{

bool ListOf(const std::vector<std::u16string> &items, TQStringRef &r_list)
{
    std::u16string t_text;
    for (size_t i = 0; i < items.size(); i++)
    {
        if (i > 0)
            t_text.push_back(u'\n');
        t_text += items[i];
    }
    return TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_text.data()), uindex_t(t_text.size()),
                                   r_list);
}

}  // namespace

bool TQWin32GetDNSServers(TQStringRef &r_list)
{
    std::vector<std::u16string> t_servers;
    ULONG t_size = 0;
    DWORD t_answer = GetNetworkParams(nullptr, &t_size);
    errno = int(t_answer);
    if (t_answer == ERROR_BUFFER_OVERFLOW)
    {
        std::vector<uint8_t> t_buffer(t_size);
        FIXED_INFO *t_info = reinterpret_cast<FIXED_INFO *>(t_buffer.data());
        t_answer = GetNetworkParams(t_info, &t_size);
        errno = int(t_answer);
        if (t_answer != ERROR_SUCCESS)
            return false;
        for (IP_ADDR_STRING *t_entry = &t_info->DnsServerList; t_entry != nullptr; t_entry = t_entry->Next)
        {
            if (t_entry->IpAddress.String[0] == '\0')
                break;
            std::u16string t_address;
            for (const char *t_char = t_entry->IpAddress.String; *t_char != '\0'; t_char++)
                t_address.push_back(char16_t(static_cast<unsigned char>(*t_char)));
            t_servers.push_back(t_address);
        }
    }
    else if (t_answer != ERROR_NO_DATA)
        return false;
    if (!t_servers.empty())
        return ListOf(t_servers, r_list);

    TQStringRef t_path;
    if (!TQStringCreateWithCString(
            "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\NameServer", t_path))
        return false;
    TQValueRef t_value = nullptr;
    TQStringRef t_type = nullptr;
    TQStringRef t_error = nullptr;
    bool t_success = TQWin32RegistryQuery(t_path, t_value, t_type, t_error);
    TQValueRelease(t_path);
    if (t_type != nullptr)
        TQValueRelease(t_type);
    if (t_success && t_error != nullptr)
        t_success = TQStringCopy(kTQEmptyString, r_list);
    else if (t_success && t_value != nullptr && TQValueGetTypeCode(t_value) == kTQValueTypeCodeString)
    {
        std::wstring t_text = TQWin32WideFromString(static_cast<TQStringRef>(t_value));
        t_success = ListOf(TQWin32SplitNameServers(std::u16string(t_text.begin(), t_text.end())), r_list);
    }
    else if (t_success && t_value == nullptr)
        t_success = TQStringCopy(kTQEmptyString, r_list);
    else
        t_success = false;
    if (t_error != nullptr)
        TQValueRelease(t_error);
    if (t_value != nullptr)
        TQValueRelease(t_value);
    return t_success;
}

#endif
