// Natives of "com.kestrix.date", "com.kestrix.file", "com.kestrix.stream" and
// "com.kestrix.system": thin passages to the system layer, whose failures
// stay pending. File natives first ask whether secure mode allows the disk.

#include "script-vm/natives.h"

#include "script-vm/script-vm.h"

#include "foundation/system.h"

#include <ctime>
#include <sys/time.h>

namespace
{

bool DiskAllowed()
{
    return TQScriptCanAccessDisk() || TQNativeThrow("disk access is not allowed in secure mode");
}

// Year, month, day, hour, minute, second and the zone as seven integers.
void DateList(const struct tm &time, int32_t zone, TQProperListRef *r_list)
{
    const int32_t t_fields[] = {time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour,
                                time.tm_min,         time.tm_sec,     zone};
    TQValueRef t_numbers[7] = {};
    bool t_made = true;
    for (int i = 0; t_made && i < 7; i++)
    {
        TQNumberRef t_number = nullptr;
        t_made = TQNumberCreateWithInteger(t_fields[i], t_number);
        t_numbers[i] = t_number;
    }
    if (t_made)
        t_made = TQProperListCreate(t_numbers, 7, *r_list);
    for (TQValueRef t_number : t_numbers)
        TQValueRelease(t_number);
}

}  // namespace

void TQDateExecGetLocalDate(TQProperListRef *r_rdatetime)
{
    time_t t_now = time(nullptr);
    struct tm t_local;
    if (localtime_r(&t_now, &t_local) == nullptr)
        return;
    tzset();
    DateList(t_local, int32_t(timezone), r_rdatetime);
}

void TQDateExecGetUniversalDate(TQProperListRef *r_rdatetime)
{
    time_t t_now = time(nullptr);
    struct tm t_universal;
    if (gmtime_r(&t_now, &t_universal) == nullptr)
        return;
    DateList(t_universal, 0, r_rdatetime);
}

void TQDateExecGetUniversalTime(double *r_rseconds)
{
    struct timeval t_now;
    gettimeofday(&t_now, nullptr);
    *r_rseconds = double(t_now.tv_sec) + double(t_now.tv_usec) / 1e6;
}

void TQFileExecGetContents(TQStringRef p_file, TQDataRef *r_contents)
{
    if (DiskAllowed())
        (void)TQSFileGetContents(p_file, *r_contents);
}

void TQFileExecSetContents(TQDataRef p_contents, TQStringRef p_file)
{
    if (DiskAllowed())
        (void)TQSFileSetContents(p_file, p_contents);
}

void TQFileExecDeleteFile(TQStringRef p_file)
{
    if (DiskAllowed())
        (void)TQSFileDelete(p_file);
}

void TQFileExecCreateDirectory(TQStringRef p_file)
{
    if (DiskAllowed())
        (void)TQSFileCreateDirectory(p_file);
}

void TQFileExecDeleteDirectory(TQStringRef p_file)
{
    if (DiskAllowed())
        (void)TQSFileDeleteDirectory(p_file);
}

void TQFileExecGetDirectoryEntries(TQStringRef p_directory, TQProperListRef *r_entries)
{
    if (DiskAllowed())
        (void)TQSFileGetDirectoryEntries(p_directory, *r_entries);
}

void TQStreamExecGetStandardOutput(TQStreamRef *r_stdout)
{
    (void)TQSStreamGetStandardOutput(*r_stdout);
}

void TQStreamExecGetStandardError(TQStreamRef *r_stdout)
{
    (void)TQSStreamGetStandardError(*r_stdout);
}

void TQStreamExecWriteToStream(TQDataRef p_buffer, TQStreamRef p_destination)
{
    if (!TQStreamIsWritable(p_destination))
    {
        TQNativeThrow("stream is not writable");
        return;
    }
    (void)TQStreamWrite(p_destination, TQDataGetBytePtr(p_buffer), TQDataGetLength(p_buffer));
}

void TQSystemExecGetOperatingSystem(TQStringRef *r_platform)
{
#if defined(_WIN32)
    *r_platform = static_cast<TQStringRef>(TQValueRetain(TQSTR("windows")));
#else
    *r_platform = static_cast<TQStringRef>(TQValueRetain(TQSTR("linux")));
#endif
}

void TQSystemExecGetArchitecture(TQStringRef *r_platform)
{
    (void)TQSInfoGetArchitecture(*r_platform);
}

void TQSystemExecGetCommandName(TQStringRef *r_platform)
{
    (void)TQSCommandLineGetName(*r_platform);
}

void TQSystemExecGetCommandArguments(TQProperListRef *r_commandarguments)
{
    (void)TQSCommandLineGetArguments(*r_commandarguments);
}

void TQSystemEvalErrorCode(uint32_t *r_code)
{
    *r_code = uint32_t(TQSErrorGetCode());
}

void TQSystemEvalErrorDescription(TQStringRef *r_platform)
{
    (void)TQSErrorGetDescription(TQSErrorGetCode(), *r_platform);
}
