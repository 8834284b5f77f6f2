// The system layer's core: start-up, command line, operating-system errors,
// libraries, random data and the streams over C library FILEs.

#include "foundation/system.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"

TQTypeInfoRef kTQSLibraryTypeInfo = nullptr;
TQTypeInfoRef kTQSStreamIOErrorTypeInfo = nullptr;
TQTypeInfoRef kTQSStreamEndOfFileErrorTypeInfo = nullptr;

namespace
{

TQStringRef s_command_name = nullptr;
TQProperListRef s_command_arguments = nullptr;
TQStringRef s_command_filename = nullptr;

// ---- Named types ----

template <typename T>
void ReleaseAndClear(T *&x_value)
{
    if (x_value != nullptr)
        TQValueRelease(x_value);
    x_value = nullptr;
}

template <typename T>
void Assign(T *&x_slot, T *value)
{
    if (value != nullptr)
        TQValueRetain(value);
    ReleaseAndClear(x_slot);
    x_slot = value;
}

// ---- Library values ----

struct LibraryBody
{
    void *handle;
};

inline void *&HandleOf(TQValueRef library)
{
    return static_cast<LibraryBody *>(TQValueGetCustomBody(library))->handle;
}

void LibraryDestroy(TQValueRef value)
{
    if (HandleOf(value) != nullptr)
        dlclose(HandleOf(value));
    HandleOf(value) = nullptr;
}

bool LibraryCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    r_copy = release ? value : TQValueRetain(value);
    return true;
}

bool LibraryEqual(TQValueRef value, TQValueRef other)
{
    return HandleOf(value) == HandleOf(other);
}

uint32_t LibraryHash(TQValueRef value)
{
    return TQHashPointer(HandleOf(value));
}

bool LibraryDescribe(TQValueRef, TQStringRef &)
{
    return false;
}

const TQValueCustomCallbacks kLibraryCallbacks = {
    0, LibraryDestroy, LibraryCopy, LibraryEqual, LibraryHash, LibraryDescribe, nullptr, nullptr,
};

bool LibraryCreate(void *handle, TQSLibraryRef &r_library)
{
    TQValueRef t_value;
    if (!TQValueCreateCustom(kTQSLibraryTypeInfo, sizeof(LibraryBody), t_value))
    {
        dlclose(handle);
        return false;
    }
    HandleOf(t_value) = handle;
    r_library = static_cast<TQSLibraryRef>(t_value);
    return true;
}

// The folder of the running program, without a trailing "/", in a buffer of
// PATH_MAX bytes.
bool GetProgramFolder(char *r_folder)
{
    if (realpath("/proc/self/exe", r_folder) == nullptr)
        return false;
    char *t_slash = strrchr(r_folder, '/');
    if (t_slash == nullptr)
        return false;
    *t_slash = '\0';
    return true;
}

// ---- stdio streams ----

// The stream's state: the FILE and what the stream last did with it.
struct StdioState
{
    FILE *file;
    uint32_t flags;
};

constexpr uint32_t kStdioAppend = 1;
constexpr uint32_t kStdioLastRead = 2;
constexpr uint32_t kStdioLastWrite = 4;
// Over one of the process's standard FILEs, which outlive the stream.
constexpr uint32_t kStdioBorrowed = 8;

inline StdioState &StateOf(TQStreamRef stream)
{
    return *static_cast<StdioState *>(TQStreamGetState(stream));
}

void StdioDestroy(TQStreamRef stream)
{
    StdioState &t_state = StateOf(stream);
    if (t_state.file == nullptr)
        return;
    if ((t_state.flags & kStdioBorrowed) != 0)
        fflush(t_state.file);
    else
        fclose(t_state.file);
    t_state.file = nullptr;
}

bool StdioIsFinished(TQStreamRef stream, bool &r_finished)
{
    r_finished = feof(StateOf(stream).file) != 0;
    return true;
}

bool StdioRead(TQStreamRef stream, void *buffer, uindex_t count)
{
    StdioState &t_state = StateOf(stream);
    FILE *t_file = t_state.file;
    if (count == 0)
        return true;

    // The caller's buffer stays as it was unless the whole count arrives.
    uint8_t *t_scratch;
    if (!TQMemoryAllocateZeroedArray(count, t_scratch))
        return false;

    // An update stream needs a positioning call between a write and a read.
    if ((t_state.flags & kStdioLastWrite) != 0)
        fseeko(t_file, 0, SEEK_CUR);
    t_state.flags = (t_state.flags & ~kStdioLastWrite) | kStdioLastRead;

    errno = 0;
    size_t t_done = 0;
    bool t_success = true;
    for (;;)
    {
        t_done += fread(t_scratch + t_done, 1, count - t_done, t_file);
        if (t_done == count)
            break;

        int t_error = errno;
        if (feof(t_file))
        {
            TQErrorCreateAndThrow(kTQSStreamEndOfFileErrorTypeInfo, static_cast<const char *>(nullptr));
            if (ferror(t_file) && t_error != EINTR)
            {
                clearerr(t_file);
                TQSStreamThrowIOError("Failed to read from stream: %{description}", t_error);
            }
            t_success = false;
            break;
        }
        if (!ferror(t_file) || t_error == EINTR)
        {
            clearerr(t_file);
            errno = 0;
            continue;
        }
        clearerr(t_file);
        t_success = TQSStreamThrowIOError("Failed to read from stream: %{description}", t_error);
        break;
    }

    if (t_success)
        memcpy(buffer, t_scratch, count);
    TQMemoryFreeArray(t_scratch);
    return t_success;
}

bool StdioWrite(TQStreamRef stream, const void *buffer, uindex_t count)
{
    StdioState &t_state = StateOf(stream);
    FILE *t_file = t_state.file;

    // Only append streams go to the end; the others write where they stand,
    // and an update stream needs a positioning call between a read and a
    // write. A stream that cannot move (a pipe, a terminal) writes anyway.
    if ((t_state.flags & kStdioAppend) != 0)
        fseeko(t_file, 0, SEEK_END);
    else if ((t_state.flags & kStdioLastRead) != 0)
        fseeko(t_file, 0, SEEK_CUR);
    t_state.flags = (t_state.flags & ~kStdioLastRead) | kStdioLastWrite;

    errno = 0;
    const uint8_t *t_bytes = static_cast<const uint8_t *>(buffer);
    size_t t_done = 0;
    while (t_done < count)
    {
        t_done += fwrite(t_bytes + t_done, 1, count - t_done, t_file);
        if (t_done == count)
            break;

        int t_error = errno;
        bool t_failed = ferror(t_file) && t_error != EINTR;
        clearerr(t_file);
        if (t_failed)
            return TQSStreamThrowIOError("Failed to write to stream: %{description}", t_error);
        errno = 0;
    }
    return true;
}

bool StdioTell(TQStreamRef stream, uint64_t &r_position)
{
    off_t t_position = ftello(StateOf(stream).file);
    if (t_position == -1)
        return TQSStreamThrowIOError("Failed to get position in stream: %{description}", errno);
    r_position = uint64_t(t_position);
    return true;
}

bool StdioSeek(TQStreamRef stream, uint64_t position)
{
    StdioState &t_state = StateOf(stream);
    if (position > uint64_t(std::numeric_limits<off_t>::max()))
        return TQSStreamThrowIOError("Failed to seek in stream: %{description}", EINVAL);
    if (fseeko(t_state.file, off_t(position), SEEK_SET) != 0)
        return TQSStreamThrowIOError("Failed to seek in stream: %{description}", errno);
    t_state.flags &= ~(kStdioLastRead | kStdioLastWrite);
    return true;
}

const TQStreamCallbacks kStdioCallbacks = {
    StdioDestroy,
    StdioIsFinished,
    nullptr,
    StdioRead,
    nullptr,
    StdioWrite,
    nullptr,
    nullptr,
    nullptr,
    StdioTell,
    StdioSeek,
};

// ---- Standard streams ----

TQStreamRef s_standard_streams[3] = {nullptr, nullptr, nullptr};

bool GetStandardStream(uindex_t index, FILE *file, TQStreamRef &r_stream)
{
    TQStreamRef &t_cached = s_standard_streams[index];
    if (t_cached != nullptr && StateOf(t_cached).file == file)
    {
        r_stream = TQValueRetain(t_cached);
        return true;
    }

    setvbuf(file, nullptr, _IONBF, 0);
    ReleaseAndClear(t_cached);
    int t_flags = fcntl(fileno(file), F_GETFL);
    TQStreamRef t_stream;
    if (!TQSStdioStreamCreate(file, t_flags != -1 && (t_flags & O_APPEND) != 0, t_stream))
        return false;
    StateOf(t_stream).flags |= kStdioBorrowed;
    t_cached = t_stream;
    r_stream = TQValueRetain(t_stream);
    return true;
}

}  // namespace

// ---- Shared by the layer's own files ----

bool TQSBindNamedType(const char *name, TQTypeInfoRef type, TQTypeInfoRef &r_named)
{
    TQTypeInfoRef t_named;
    if (!TQNamedTypeInfoCreate(TQNAME(name), t_named))
    {
        TQValueRelease(type);
        return false;
    }
    bool t_success = TQNamedTypeInfoIsBound(t_named) || TQNamedTypeInfoBind(t_named, type);
    TQValueRelease(type);
    if (!t_success)
    {
        TQValueRelease(t_named);
        return false;
    }
    r_named = t_named;
    return true;
}

bool TQSNamedErrorTypeCreate(const char *name, const char *domain, const char *message, TQTypeInfoRef &r_type)
{
    TQTypeInfoRef t_type;
    if (!TQErrorTypeInfoCreate(TQNAME(domain), TQSTR(message), t_type))
        return false;
    return TQSBindNamedType(name, t_type, r_type);
}

bool TQSStdioStreamCreate(FILE *file, bool append, TQStreamRef &r_stream)
{
    TQStreamRef t_stream;
    if (!TQStreamCreate(&kStdioCallbacks, sizeof(StdioState), t_stream))
        return false;
    StateOf(t_stream).file = file;
    StateOf(t_stream).flags = append ? kStdioAppend : 0;
    r_stream = t_stream;
    return true;
}

bool TQSStreamThrowIOError(const char *message, int error_code)
{
    TQStringRef t_description = nullptr;
    TQNumberRef t_code = nullptr;
    bool t_made = (error_code != 0 ? TQStringCreateWithSysString(strerror(error_code), t_description)
                                   : TQStringCreateWithCString("Unknown error", t_description)) &&
                  TQNumberCreateWithInteger(int32_t(error_code), t_code);
    if (t_made)
    {
        if (message != nullptr)
            TQErrorCreateAndThrowWithMessage(kTQSStreamIOErrorTypeInfo, TQSTR(message), "description",
                                             static_cast<TQValueRef>(t_description), "error_code",
                                             static_cast<TQValueRef>(t_code), static_cast<const char *>(nullptr));
        else
            TQErrorCreateAndThrow(kTQSStreamIOErrorTypeInfo, "description", static_cast<TQValueRef>(t_description),
                                  "error_code", static_cast<TQValueRef>(t_code), static_cast<const char *>(nullptr));
    }
    if (t_description != nullptr)
        TQValueRelease(t_description);
    if (t_code != nullptr)
        TQValueRelease(t_code);
    return false;
}

// ---- Start-up and shut-down ----

bool TQSInitialize()
{
    ReleaseAndClear(s_command_name);
    ReleaseAndClear(s_command_arguments);

    if (!TQSFileInitialize())
        return false;

    for (TQStreamRef &t_stream : s_standard_streams)
        ReleaseAndClear(t_stream);
    if (!TQSNamedErrorTypeCreate("com.kestrix.stream.IOError", "stdio", "Stream input/output error: %{description}",
                                 kTQSStreamIOErrorTypeInfo) ||
        !TQSNamedErrorTypeCreate("com.kestrix.stream.EndOfFileError", "stdio",
                                 "Reached end of file while reading from stream", kTQSStreamEndOfFileErrorTypeInfo))
        return false;

    TQTypeInfoRef t_library_type;
    if (!TQCustomTypeInfoCreate(kTQNullTypeInfo, &kLibraryCallbacks, t_library_type))
        return false;
    return TQSBindNamedType("kestrix.system.Library", t_library_type, kTQSLibraryTypeInfo);
}

void TQSFinalize()
{
    ReleaseAndClear(kTQSLibraryTypeInfo);
    for (TQStreamRef &t_stream : s_standard_streams)
        ReleaseAndClear(t_stream);
    ReleaseAndClear(kTQSStreamIOErrorTypeInfo);
    ReleaseAndClear(kTQSStreamEndOfFileErrorTypeInfo);
    TQSFileFinalize();
    ReleaseAndClear(s_command_arguments);
    ReleaseAndClear(s_command_name);
    ReleaseAndClear(s_command_filename);
}

// ---- Command line ----

bool TQSCommandLineCapture(uindex_t arg_count, const char *const *args)
{
    if (arg_count == 0)
    {
        Assign(s_command_name, kTQEmptyString);
        Assign(s_command_arguments, kTQEmptyProperList);
        return true;
    }

    TQStringRef t_name;
    if (!TQStringCreateWithSysString(args[0], t_name))
        return false;

    TQProperListRef t_arguments;
    if (!TQProperListCreateMutable(t_arguments))
    {
        TQValueRelease(t_name);
        return false;
    }
    bool t_success = true;
    for (uindex_t i = 1; t_success && i < arg_count; i++)
    {
        TQStringRef t_argument;
        t_success = TQStringCreateWithSysString(args[i], t_argument);
        if (t_success)
        {
            t_success = TQProperListPushElementOntoBack(t_arguments, t_argument);
            TQValueRelease(t_argument);
        }
    }
    if (t_success)
        t_success = TQProperListCopyAndRelease(t_arguments, t_arguments);
    if (!t_success)
    {
        TQValueRelease(t_arguments);
        TQValueRelease(t_name);
        return false;
    }

    ReleaseAndClear(s_command_name);
    ReleaseAndClear(s_command_arguments);
    s_command_name = t_name;
    s_command_arguments = t_arguments;
    return true;
}

bool TQSCommandLineSetName(TQStringRef name)
{
    Assign(s_command_name, name);
    return true;
}

bool TQSCommandLineSetArguments(TQProperListRef arguments)
{
    Assign(s_command_arguments, arguments);
    return true;
}

bool TQSCommandLineSetFilename(TQStringRef filename)
{
    Assign(s_command_filename, filename);
    return true;
}

bool TQSCommandLineGetName(TQStringRef &r_name)
{
    return TQStringCopy(s_command_name != nullptr ? s_command_name : kTQEmptyString, r_name);
}

bool TQSCommandLineGetArguments(TQProperListRef &r_arguments)
{
    return TQProperListCopy(s_command_arguments != nullptr ? s_command_arguments : kTQEmptyProperList, r_arguments);
}

bool TQSCommandLineGetFilename(TQStringRef &r_filename)
{
    return TQStringCopy(s_command_filename != nullptr ? s_command_filename : kTQEmptyString, r_filename);
}

// ---- Operating-system errors ----

void TQSErrorReset()
{
    errno = 0;
}

int TQSErrorGetCode()
{
    return errno;
}

bool TQSErrorGetDescription(int code, TQStringRef &r_description)
{
    return TQStringCreateWithSysString(strerror(code), r_description);
}

// ---- Libraries ----

bool TQSLibraryCreateWithPath(TQStringRef path, TQSLibraryRef &r_library)
{
    char *t_native;
    if (!TQSFilePathToNative(path, t_native))
        return false;

    // "./name" means beside the program: loading from the current folder
    // would let whoever controls it plant code.
    char *t_resolved = nullptr;
    if (strncmp(t_native, "./", 2) == 0)
    {
        char t_folder[PATH_MAX];
        size_t t_length = strlen(t_native);
        bool t_made = GetProgramFolder(t_folder);
        size_t t_folder_length = t_made ? strlen(t_folder) : 0;
        if (t_made && TQMemoryAllocate(t_folder_length + t_length, t_resolved))
        {
            memcpy(t_resolved, t_folder, t_folder_length);
            memcpy(t_resolved + t_folder_length, t_native + 1, t_length);
        }
        TQMemoryDeallocate(t_native);
        if (t_resolved == nullptr)
            return false;
        t_native = t_resolved;
    }

    void *t_handle = dlopen(t_native, RTLD_LAZY);
    TQMemoryDeallocate(t_native);
    if (t_handle == nullptr)
    {
        dlerror();
        return false;
    }
    return LibraryCreate(t_handle, r_library);
}

bool TQSLibraryCreateWithAddress(void *address, TQSLibraryRef &r_library)
{
    Dl_info t_info;
    struct link_map *t_map = nullptr;
    if (dladdr1(address, &t_info, reinterpret_cast<void **>(&t_map), RTLD_DL_LINKMAP) == 0 || t_map == nullptr)
        return false;

    void *t_handle = nullptr;
    if (t_map->l_name != nullptr && t_map->l_name[0] != '\0')
        t_handle = dlopen(t_map->l_name, RTLD_LAZY);
    else if (t_info.dli_fname != nullptr && t_info.dli_fname[0] != '\0')
        t_handle = dlopen(nullptr, RTLD_LAZY);
    else
        return false;

    if (t_handle == nullptr)
    {
        dlerror();
        return false;
    }
    return LibraryCreate(t_handle, r_library);
}

bool TQSLibraryCopyNativePath(TQSLibraryRef library, TQStringRef &r_path)
{
    void *t_handle = HandleOf(library);
    struct link_map *t_map = nullptr;
    if (t_handle == nullptr || dlinfo(t_handle, RTLD_DI_LINKMAP, &t_map) != 0 || t_map == nullptr)
    {
        dlerror();
        return false;
    }
    if (t_map->l_name != nullptr && t_map->l_name[0] != '\0')
        return TQStringCreateWithSysString(t_map->l_name, r_path);

    char t_program[PATH_MAX];
    if (realpath("/proc/self/exe", t_program) == nullptr)
        return false;
    return TQStringCreateWithSysString(t_program, r_path);
}

bool TQSLibraryCopyPath(TQSLibraryRef library, TQStringRef &r_path)
{
    return TQSLibraryCopyNativePath(library, r_path);
}

void *TQSLibraryLookupSymbol(TQSLibraryRef library, TQStringRef symbol)
{
    // A null handle would make dlsym search every loaded module.
    void *t_handle = HandleOf(library);
    if (t_handle == nullptr)
        return nullptr;
    uindex_t t_length = TQStringGetLength(symbol);
    for (uindex_t i = 0; i < t_length; i++)
        if (TQStringGetCharAtIndex(symbol, i) > 0xFF)
            return nullptr;
    char_t *t_name;
    uindex_t t_count;
    if (!TQStringConvertToNative(symbol, t_name, t_count))
    {
        TQErrorReset();
        return nullptr;
    }
    void *t_address = dlsym(t_handle, reinterpret_cast<const char *>(t_name));
    TQMemoryDeallocate(t_name);
    if (t_address == nullptr)
        dlerror();
    return t_address;
}

// ---- Random data ----

bool TQSRandomData(uindex_t count, TQDataRef &r_data)
{
    TQDataRef t_data;
    if (!TQDataCreateMutable(count, t_data))
        return false;

    TQStreamRef t_stream;
    if (!TQSFileCreateStream(TQSTR("/dev/urandom"), kTQSFileOpenModeRead, t_stream))
    {
        TQValueRelease(t_data);
        return false;
    }
    bool t_success = TQStreamRead(t_stream, TQDataGetBytePtr(t_data), count);
    TQValueRelease(t_stream);
    if (!t_success || !TQDataCopyAndRelease(t_data, r_data))
    {
        TQValueRelease(t_data);
        return false;
    }
    return true;
}

double TQSRandomReal()
{
    constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
    int t_fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (t_fd < 0)
        return kNoValue;

    double t_result = kNoValue;
    for (;;)
    {
        uint8_t t_bytes[sizeof(double)];
        size_t t_done = 0;
        while (t_done < sizeof t_bytes)
        {
            ssize_t t_read = read(t_fd, t_bytes + t_done, sizeof t_bytes - t_done);
            if (t_read < 0 && errno == EINTR)
                continue;
            if (t_read <= 0)
                break;
            t_done += size_t(t_read);
        }
        if (t_done < sizeof t_bytes)
            break;

        double t_value;
        memcpy(&t_value, t_bytes, sizeof t_value);
        if (!std::isfinite(t_value) || t_value == 0.0)
            continue;
        int t_exponent;
        double t_mantissa = std::frexp(std::fabs(t_value), &t_exponent);
        t_result = 2.0 * t_mantissa - 1.0;
        break;
    }
    close(t_fd);
    return t_result;
}

// ---- Standard streams ----

bool TQSStreamGetStandardInput(TQStreamRef &r_stream)
{
    return GetStandardStream(0, stdin, r_stream);
}

bool TQSStreamGetStandardOutput(TQStreamRef &r_stream)
{
    return GetStandardStream(1, stdout, r_stream);
}

bool TQSStreamGetStandardError(TQStreamRef &r_stream)
{
    return GetStandardStream(2, stderr, r_stream);
}

// ---- Architecture ----

bool TQSInfoGetArchitecture(TQStringRef &r_architecture)
{
#if defined(__x86_64__)
    const char *t_architecture = "x86_64";
#elif defined(__i386__)
    const char *t_architecture = "x86";
#else
#error "unsupported processor architecture"
#endif
    return TQStringCreateWithCString(t_architecture, r_architecture);
}
