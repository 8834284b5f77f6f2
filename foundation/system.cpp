// The system layer's core: start-up, command line, library values and the
// streams over C library FILEs. What the operating system answers (errors,
// loading libraries, random data) is in posix/system-platform.cpp and
// windows/system-platform.cpp.

#include "foundation/system.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/system-platform.h"
#include "foundation/typeinfo.h"

// Keeps the system layer's process-wide state (named types, command line, cached standard streams)
// and wraps module handles and C FILEs as foundation values. TQSInitialize must bind the types
// before a library value is created or a stream error thrown; TQSFinalize releases what the
// globals hold. Stream operations arrive through kStdioCallbacks, find their FILE and flags in the
// stream's state, and report system failures through TQSStreamThrowIOError. The command line is
// captured or set piece by piece, and its getters hand out copies.
TQTypeInfoRef kTQSLibraryTypeInfo = nullptr;
TQTypeInfoRef kTQSStreamIOErrorTypeInfo = nullptr;
TQTypeInfoRef kTQSStreamEndOfFileErrorTypeInfo = nullptr;
TQTypeInfoRef kTQSFileIOErrorTypeInfo = nullptr;
TQTypeInfoRef kTQSFileEndOfFileErrorTypeInfo = nullptr;
TQTypeInfoRef kTQSFileInvalidPathErrorTypeInfo = nullptr;

namespace
{

// Each of these three slots owns one reference or is null; the getters turn null into the empty
// string or list.
TQStringRef s_command_name = nullptr;
TQProperListRef s_command_arguments = nullptr;
TQStringRef s_command_filename = nullptr;

// ---- Named types ----

template <typename T>
void ReleaseAndClear(T *&x_value)
{
    // The null test and the clearing let this run on a slot that was never filled, or twice on the
    // same one.
    if (x_value != nullptr)
        TQValueRelease(x_value);
    x_value = nullptr;
}

// Retains the new value before releasing the old one. If the slot already held the last reference
// to the same value, the opposite order would destroy it before it was stored. A null value just
// empties the slot.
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

// Returns a reference to the field, so the same helper reads the handle, sets it after creation
// and clears it on destruction.
inline void *&HandleOf(TQValueRef library)
{
    return static_cast<LibraryBody *>(TQValueGetCustomBody(library))->handle;
}

void LibraryDestroy(TQValueRef value)
{
    if (HandleOf(value) != nullptr)
        TQSPlatformLibraryClose(HandleOf(value));
    HandleOf(value) = nullptr;
}

// A copy is the same value with one more reference. With release set, the caller's own reference
// becomes the result, so the count stays as it was.
bool LibraryCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    r_copy = release ? value : TQValueRetain(value);
    return true;
}

// Two values are equal when they hold the same handle. LibraryHash hashes that handle too, so
// equal values hash alike; the two must change together.
bool LibraryEqual(TQValueRef value, TQValueRef other)
{
    return HandleOf(value) == HandleOf(other);
}

uint32_t LibraryHash(TQValueRef value)
{
    return TQHashPointer(HandleOf(value));
}

// Offers no description and leaves the output untouched.
bool LibraryDescribe(TQValueRef, TQStringRef &)
{
    return false;
}

// ---- stdio streams ----

// The stream's state: the FILE and what the stream last did with it.
struct StdioState
{
    FILE *file;
    uint32_t flags;
};

// Fixed when the stream is created; StdioWrite then moves to the end before writing.
constexpr uint32_t kStdioAppend = 1;
// At most one of the two direction flags is set. Both are clear on a new stream and after a
// successful seek, when either direction may follow.
constexpr uint32_t kStdioLastRead = 2;
constexpr uint32_t kStdioLastWrite = 4;
// Over one of the process's standard FILEs, which outlive the stream.
constexpr uint32_t kStdioBorrowed = 8;

inline StdioState &StateOf(TQStreamRef stream)
{
    return *static_cast<StdioState *>(TQStreamGetState(stream));
}

// Closes a FILE the stream owns, but only flushes a borrowed one, since closing it would take
// standard input or output away from the rest of the process.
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
    // feof turns true only after a read has run into the end. A stream that has just delivered its
    // last byte still counts as unfinished.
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
    // Recorded before reading, so that a following write repositions even when this read fails.
    t_state.flags = (t_state.flags & ~kStdioLastWrite) | kStdioLastRead;

    // Cleared so that a value found after a short fread comes from this read and not from an
    // earlier call.
    errno = 0;
    size_t t_done = 0;
    bool t_success = true;
    for (;;)
    {
        // Continues behind the bytes already held: with a count of 10 and 4 bytes from the first
        // pass, the next asks for 6 at offset 4.
        t_done += fread(t_scratch + t_done, 1, count - t_done, t_file);
        if (t_done == count)
            break;

        // Saved at once, because the calls below may change errno.
        int t_error = errno;
        // Reaching the end before the full count is a failure even if some bytes came. Those bytes
        // have been taken from the file, although the caller's buffer does not show them.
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
        // A short read without a stream error, or one interrupted by a signal, is tried again with
        // the bytes so far kept.
        if (!ferror(t_file) || t_error == EINTR)
        {
            clearerr(t_file);
            errno = 0;
            continue;
        }
        // The error is cleared before throwing, so a later read is judged on its own result.
        clearerr(t_file);
        t_success = TQSStreamThrowIOError("Failed to read from stream: %{description}", t_error);
        break;
    }

    if (t_success)
        memcpy(buffer, t_scratch, count);
    TQMemoryFreeArray(t_scratch);
    return t_success;
}

// Writes straight from the caller's buffer. Unlike a read it is not all or nothing: bytes accepted
// before a failure stay written.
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
        // After a partial write the loop goes on with the remainder: 3 of 8 bytes accepted leaves
        // 5 to write from offset 3.
        t_done += fwrite(t_bytes + t_done, 1, count - t_done, t_file);
        if (t_done == count)
            break;

        int t_error = errno;
        // An interruption by a signal does not count as failure; the loop clears the stream's
        // error and carries on.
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
    // A larger position would not fit off_t and could turn negative in the cast below. It is
    // refused with EINVAL before the FILE is touched.
    if (position > uint64_t(std::numeric_limits<off_t>::max()))
        return TQSStreamThrowIOError("Failed to seek in stream: %{description}", EINVAL);
    if (fseeko(t_state.file, off_t(position), SEEK_SET) != 0)
        return TQSStreamThrowIOError("Failed to seek in stream: %{description}", errno);
    // The seek is itself the positioning call needed between reading and writing, so the next
    // operation needs no other.
    t_state.flags &= ~(kStdioLastRead | kStdioLastWrite);
    return true;
}

// The entries are positional and must follow the order of TQStreamCallbacks; null stands where
// this stream supplies no function.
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
    // The cached stream serves only while it wraps the same FILE. If the C library's stream
    // variable now names another one, a new wrapper replaces it.
    if (t_cached != nullptr && StateOf(t_cached).file == file)
    {
        r_stream = TQValueRetain(t_cached);
        return true;
    }

    // Without buffering, output reaches the descriptor at once and keeps its order with output
    // written there by other means.
    setvbuf(file, nullptr, _IONBF, 0);
    // If this was the last reference, the old wrapper goes now; being borrowed, it flushes its
    // FILE without closing it.
    ReleaseAndClear(t_cached);
    TQStreamRef t_stream;
    if (!TQSStdioStreamCreate(file, TQSPlatformStreamIsAppend(file), t_stream))
        return false;
    // Set after creation, because TQSStdioStreamCreate assigns the flags afresh. Without it, the
    // stream's destruction would close the process's standard FILE.
    StateOf(t_stream).flags |= kStdioBorrowed;
    t_cached = t_stream;
    // The cache keeps the reference from creation and the caller gets one of its own.
    r_stream = TQValueRetain(t_stream);
    return true;
}

}  // namespace

// ---- Shared by the layer's own files ----

const TQValueCustomCallbacks kTQSLibraryCallbacks = {
    0, LibraryDestroy, LibraryCopy, LibraryEqual, LibraryHash, LibraryDescribe, nullptr, nullptr,
};

bool TQSPlatformLibraryCreate(void *handle, TQSLibraryRef &r_library)
{
    TQValueRef t_value;
    if (!TQValueCreateCustom(kTQSLibraryTypeInfo, sizeof(LibraryBody), t_value))
    {
        TQSPlatformLibraryClose(handle);
        return false;
    }
    // From here on LibraryDestroy closes the handle, so the caller must not.
    HandleOf(t_value) = handle;
    r_library = static_cast<TQSLibraryRef>(t_value);
    return true;
}

void *TQSPlatformLibraryHandle(TQSLibraryRef library)
{
    return HandleOf(library);
}

// Takes over the caller's reference to the type and releases it on success and failure alike. On
// success the caller owns the named type.
bool TQSBindNamedType(const char *name, TQTypeInfoRef type, TQTypeInfoRef &r_named)
{
    TQTypeInfoRef t_named;
    if (!TQNamedTypeInfoCreate(TQNAME(name), t_named))
    {
        TQValueRelease(type);
        return false;
    }
    // A name that is already bound keeps its present type and the one passed in is dropped, so
    // initialising again does not fail here.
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
    // The new type's reference passes to TQSBindNamedType, so nothing is released here.
    return TQSBindNamedType(name, t_type, r_type);
}

// On success the stream owns the FILE and closes it when destroyed, unless it is marked borrowed
// afterwards. On failure the FILE is untouched and stays with the caller.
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

// The result is false on every path, so a callback can throw and fail in one return statement.
bool TQSStreamThrowIOError(const char *message, int error_code)
{
    TQStringRef t_description = nullptr;
    TQNumberRef t_code = nullptr;
    // Code 0 carries no reason, and strerror would describe it as success, so a fixed text
    // replaces it. If the description cannot be made, the number is not attempted and stays null.
    bool t_made = (error_code != 0 ? TQStringCreateWithSysString(strerror(error_code), t_description)
                                   : TQStringCreateWithCString("Unknown error", t_description)) &&
                  TQNumberCreateWithInteger(int32_t(error_code), t_code);
    if (t_made)
    {
        // Without a message of its own, the error uses the text of its type. In both calls a typed
        // null pointer ends the variable list of keys and values.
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

// Stops at the first type that fails. Those already made stay in their globals, where
// TQSFileFinalize finds them.
bool TQSFileInitialize()
{
    return TQSNamedErrorTypeCreate("kestrix.lang.FileIOError", "file",
                                   "File input/output error for '%{path}': %{description}",
                                   kTQSFileIOErrorTypeInfo) &&
           TQSNamedErrorTypeCreate("kestrix.lang.EndOfFileError", "file", "End of file '%{path}'",
                                   kTQSFileEndOfFileErrorTypeInfo) &&
           TQSNamedErrorTypeCreate("kestrix.lang.InvalidFilenameError", "file",
                                   "No valid native path representation for path '%{path}'",
                                   kTQSFileInvalidPathErrorTypeInfo);
}

void TQSFileFinalize()
{
    for (TQTypeInfoRef *t_type :
         {&kTQSFileIOErrorTypeInfo, &kTQSFileEndOfFileErrorTypeInfo, &kTQSFileInvalidPathErrorTypeInfo})
    {
        // Null entries are skipped, so this also works after an initialisation that stopped
        // halfway.
        if (*t_type != nullptr)
            TQValueRelease(*t_type);
        *t_type = nullptr;
    }
}

// ---- Start-up and shut-down ----

bool TQSInitialize()
{
    ReleaseAndClear(s_command_name);
    ReleaseAndClear(s_command_arguments);

    if (!TQSFileInitialize())
        return false;

    // Dropping the cached streams makes the next request wrap the standard FILEs anew.
    for (TQStreamRef &t_stream : s_standard_streams)
        ReleaseAndClear(t_stream);
    if (!TQSNamedErrorTypeCreate("com.kestrix.stream.IOError", "stdio", "Stream input/output error: %{description}",
                                 kTQSStreamIOErrorTypeInfo) ||
        !TQSNamedErrorTypeCreate("com.kestrix.stream.EndOfFileError", "stdio",
                                 "Reached end of file while reading from stream", kTQSStreamEndOfFileErrorTypeInfo))
        return false;

    TQTypeInfoRef t_library_type;
    if (!TQCustomTypeInfoCreate(kTQNullTypeInfo, &kTQSLibraryCallbacks, t_library_type))
        return false;
    // The binder takes the only reference to the custom type; afterwards the global named type
    // stands for it.
    return TQSBindNamedType("kestrix.system.Library", t_library_type, kTQSLibraryTypeInfo);
}

void TQSFinalize()
{
    ReleaseAndClear(kTQSLibraryTypeInfo);
    // Only the cache's references go here; a stream that someone still holds lives on.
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
    // With no arguments there is not even a program name, so args is never read.
    if (arg_count == 0)
    {
        Assign(s_command_name, kTQEmptyString);
        Assign(s_command_arguments, kTQEmptyProperList);
        return true;
    }

    // Name and list are built in locals, so a failure on the way leaves the earlier command line
    // in place.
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
    // Starts behind the program name: for "prog a b" the count is 3, the name is "prog" and the
    // list holds "a" and "b".
    for (uindex_t i = 1; t_success && i < arg_count; i++)
    {
        TQStringRef t_argument;
        t_success = TQStringCreateWithSysString(args[i], t_argument);
        if (t_success)
        {
            t_success = TQProperListPushElementOntoBack(t_arguments, t_argument);
            // Our reference is released whether or not the push worked; the list looks after its
            // own.
            TQValueRelease(t_argument);
        }
    }
    // The mutable list was only for building; what gets stored is the copy made from it.
    if (t_success)
        t_success = TQProperListCopyAndRelease(t_arguments, t_arguments);
    if (!t_success)
    {
        TQValueRelease(t_arguments);
        TQValueRelease(t_name);
        return false;
    }

    // The new references move straight into the slots. Assign would retain them once more and
    // leave a surplus reference.
    ReleaseAndClear(s_command_name);
    ReleaseAndClear(s_command_arguments);
    s_command_name = t_name;
    s_command_arguments = t_arguments;
    return true;
}

bool TQSCommandLineSetName(TQStringRef name)
{
    // Assign takes a reference of its own, so the caller keeps the one it has. Null is accepted
    // and makes the getter answer with the empty string.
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

// ---- Standard streams ----

bool TQSStreamGetStandardInput(TQStreamRef &r_stream)
{
    // The index picks the cache slot and must differ for each of the three standard streams, or
    // they would evict one another.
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
    // Chosen when compiling, so it names the architecture of the program: a 32-bit build on a
    // 64-bit machine answers "x86".
    const char *t_architecture = "x86_64";
#elif defined(__i386__)
    const char *t_architecture = "x86";
#else
#error "unsupported processor architecture"
#endif
    return TQStringCreateWithCString(t_architecture, r_architecture);
}
