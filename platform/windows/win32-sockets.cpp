/*
 * Starts WinSock through the system layer and lists the machine's IPv4 addresses as text. The
 * listing starts WinSock itself first, because getnameinfo fails without it, so callers need no
 * start call of their own.
 */
#include "platform/windows/win32-sockets.h"

#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "foundation/system-socket.h"

#include <windows.h>
#include <iphlpapi.h>

#include <cerrno>
#include <string>
#include <vector>

// The system layer starts WinSock once for the whole process.
bool TQWin32SocketsStart()
{
    // The outcome is also reported through TQresult, but only when that object exists; the return
    // value holds in either case.
    bool t_started = TQSSocketsStart();
    if (TQresult != nullptr)
    {
        if (t_started)
            TQresult->clear();
        else
            (void)TQresult->setCString("can't find a usable winsock.dll");
    }
    errno = 0;
    return t_started;
}

bool TQWin32ListInterfaceAddresses(TQStringRef &r_addresses)
{
    if (!TQWin32SocketsStart())
        return false;
    std::string t_text;
    ULONG t_size = 16384;
    std::vector<uint8_t> t_buffer;
    // Starting from the overflow code lets the loop run its first round. When the buffer is too
    // small, GetAdaptersAddresses writes the needed size into t_size and the next round grows to
    // it. Adapters can appear between two calls, hence up to three rounds.
    ULONG t_answer = ERROR_BUFFER_OVERFLOW;
    for (int t_try = 0; t_try < 3 && t_answer == ERROR_BUFFER_OVERFLOW; t_try++)
    {
        t_buffer.resize(t_size);
        t_answer = GetAdaptersAddresses(AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST, nullptr,
                                        reinterpret_cast<IP_ADAPTER_ADDRESSES *>(t_buffer.data()), &t_size);
    }
    if (t_answer == NO_ERROR)
    {
        for (IP_ADAPTER_ADDRESSES *t_adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES *>(t_buffer.data());
             t_adapter != nullptr; t_adapter = t_adapter->Next)
        {
            if (t_adapter->OperStatus != IfOperStatusUp)
                continue;
            for (IP_ADAPTER_UNICAST_ADDRESS *t_address = t_adapter->FirstUnicastAddress; t_address != nullptr;
                 t_address = t_address->Next)
            {
                const sockaddr *t_socket = t_address->Address.lpSockaddr;
                if (t_socket == nullptr || t_socket->sa_family != AF_INET)
                    continue;
                char t_numeric[64];
                if (getnameinfo(t_socket, socklen_t(t_address->Address.iSockaddrLength), t_numeric,
                                sizeof t_numeric, nullptr, 0, NI_NUMERICHOST) != 0)
                    continue;
                // The separator goes before every address but the first, so the text has no
                // trailing line break.
                if (!t_text.empty())
                    t_text.push_back('\n');
                t_text += t_numeric;
            }
        }
    }
    else if (t_answer != ERROR_NO_DATA)
        return false;
    // ERROR_NO_DATA also arrives here, so a machine without addresses gives an empty string and
    // not a failure.
    return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text.data()), uindex_t(t_text.size()),
                                         r_addresses);
}
