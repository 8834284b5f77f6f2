// The Linux side of the lookups: detached POSIX threads, the wait of a
// waiting caller, and the machine's interface addresses.

#include "platform/linux/name-resolution.h"

#include "engine/runtime/c-text.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/notify.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/variable.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/number-text.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <netdb.h>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace
{

struct ThreadJob
{
    TQThreadWorkCallback work;
    TQNotifyCallback completion;
    void *context;
};

void *ThreadMain(void *argument)
{
    ThreadJob *t_job = static_cast<ThreadJob *>(argument);
    t_job->work(t_job->context);
    // When the queue is closed (the engine is finishing) or memory runs out,
    // the completion is lost.
    (void)TQNotifyPush(t_job->completion, t_job->context, false, false, false);
    delete t_job;
    return nullptr;
}

// One slice of a waited lookup: the UI driver's wait, or, before the engine
// has one, the notification queue's own wake-up.
void WaitSlice()
{
    double t_slice = g_sockettimeoutinterval > 0.0 ? g_sockettimeoutinterval : 10.0;
    if (g_ui_driver != nullptr)
    {
        g_ui_driver->wait(t_slice, false, true);
        return;
    }
    if (TQNotifyDispatch(false))
        return;
    struct pollfd t_poll = {TQNotifyGetWakeDescriptor(), POLLIN, 0};
    int t_timeout = int(std::fmin(t_slice * 1000.0, 60000.0));
    if (poll(&t_poll, 1, t_timeout) > 0)
    {
        char t_byte;
        ssize_t t_read = read(t_poll.fd, &t_byte, 1);
        (void)t_read;
    }
    TQNotifyDispatch(false);
}

}  // namespace

bool TQSocketsAvailable()
{
    return true;
}

bool TQThreadRunDetached(TQThreadWorkCallback work, TQNotifyCallback completion, void *context)
{
    // Without the queue the answer could never come back.
    if (TQNotifyGetWakeDescriptor() < 0)
        return false;
    ThreadJob *t_job = new (std::nothrow) ThreadJob{work, completion, context};
    if (t_job == nullptr)
        return false;
    pthread_attr_t t_attributes;
    if (pthread_attr_init(&t_attributes) != 0)
    {
        delete t_job;
        return false;
    }
    pthread_attr_setdetachstate(&t_attributes, PTHREAD_CREATE_DETACHED);
    pthread_t t_thread;
    bool t_started = pthread_create(&t_thread, &t_attributes, ThreadMain, t_job) == 0;
    pthread_attr_destroy(&t_attributes);
    if (!t_started)
        delete t_job;
    return t_started;
}

const TQNameLookupPlatform &TQPosixNameLookupPlatform()
{
    static const TQNameLookupPlatform kPlatform = {TQThreadRunDetached, WaitSlice, TQSocketsAvailable};
    return kPlatform;
}

bool TQListInterfaceAddresses(TQStringRef &r_text)
{
    TQListRef t_list = nullptr;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list))
        return false;
    struct ifaddrs *t_interfaces = nullptr;
    bool t_success = true;
    if (getifaddrs(&t_interfaces) == 0)
    {
        for (struct ifaddrs *t_entry = t_interfaces; t_entry != nullptr && t_success; t_entry = t_entry->ifa_next)
        {
            if (t_entry->ifa_addr == nullptr || t_entry->ifa_addr->sa_family != AF_INET)
                continue;
            char t_text[INET_ADDRSTRLEN];
            const struct sockaddr_in *t_address = reinterpret_cast<const struct sockaddr_in *>(t_entry->ifa_addr);
            if (inet_ntop(AF_INET, &t_address->sin_addr, t_text, sizeof(t_text)) != nullptr)
                t_success = TQListAppendNativeChars(t_list, reinterpret_cast<const char_t *>(t_text),
                                                    uindex_t(strlen(t_text)));
        }
        freeifaddrs(t_interfaces);
    }
    if (!t_success)
    {
        TQValueRelease(t_list);
        return false;
    }
    return TQListCopyAsStringAndRelease(t_list, r_text);
}
