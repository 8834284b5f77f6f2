#include "platform/windows/win32-host-names.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/notify.h"
#include "platform/windows/win32-sockets.h"
#include "platform/windows/win32-system.h"

#include <windows.h>

#include <new>

namespace
{

struct WorkerJob
{
    TQThreadWorkCallback work;
    TQNotifyCallback completion;
    void *context;
};

DWORD WINAPI WorkerMain(void *argument)
{
    WorkerJob *t_job = static_cast<WorkerJob *>(argument);
    t_job->work(t_job->context);
    // When the queue has closed meanwhile (the engine is finishing) the
    // completion is lost with its request.
    (void)TQNotifyPush(t_job->completion, t_job->context, false, false, false);
    delete t_job;
    return 0;
}

void Nothing(void *)
{
}

bool RunOnWorker(TQThreadWorkCallback work, TQNotifyCallback completion, void *context)
{
    // A queue that refuses work could never carry the answer back.
    if (!TQNotifyPush(Nothing, nullptr, false, false, false))
        return false;
    WorkerJob *t_job = new (std::nothrow) WorkerJob{work, completion, context};
    if (t_job == nullptr)
        return false;
    HANDLE t_thread = CreateThread(nullptr, 0, WorkerMain, t_job, 0, nullptr);
    if (t_thread == nullptr)
    {
        delete t_job;
        return false;
    }
    CloseHandle(t_thread);
    return true;
}

void WaitSlice()
{
    (void)TQWin32WaitSlice(g_sockettimeoutinterval > 0.0 ? g_sockettimeoutinterval : 10.0);
}

}  // namespace

const TQNameLookupPlatform &TQWin32NameLookupPlatform()
{
    static const TQNameLookupPlatform kPlatform = {RunOnWorker, WaitSlice, TQWin32SocketsStart};
    return kPlatform;
}
