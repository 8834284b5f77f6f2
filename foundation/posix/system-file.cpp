// The system layer's files and folders on POSIX systems: whole-file reads,
// atomic whole-file writes, file streams, removal, folders, listing and file
// kinds (windows/system-file.cpp is Windows's).

#include "foundation/system.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/typeinfo.h"

namespace
{

// Reads, writes, streams, deletes and lists files through POSIX calls. Paths enter through
// TQSFilePathToNative, which checks them and hands back a native copy the caller must free. Failed
// system calls are mostly raised through TQSFileThrowIOError, whose result is always false so that
// a caller can return it directly. The error number is copied to a local before clean-up, since
// freeing or closing may change it. Whole-file reads choose between a sized and a chunked reader,
// and whole-file writes fill a temporary file that is then renamed over the target.
constexpr const char *kOpenMessage = "Failed to open file '%{path}': %{description}";
constexpr const char *kReadMessage = "Failed to read from file '%{path}': %{description}";
constexpr const char *kWriteMessage = "Failed to write to file '%{path}': %{description}";

// Both the size of ReadChunked's stack buffer and the first capacity for a source that fills it.
constexpr size_t kChunkSize = 4096;

bool ThrowInvalidPath(TQStringRef path)
{
    // The typed null pointer ends the variable list of name and value pairs; without it the callee
    // would read on past the arguments.
    return TQErrorCreateAndThrow(kTQSFileInvalidPathErrorTypeInfo, "path", static_cast<TQValueRef>(path),
                                 static_cast<const char *>(nullptr));
}

// The error's texts: the C library's description of the number, or
// "Unknown error" for 0.
bool MakeErrorTexts(int error_code, TQStringRef &r_description, TQNumberRef &r_code)
{
    if (!(error_code != 0 ? TQStringCreateWithSysString(strerror(error_code), r_description)
                          : TQStringCreateWithCString("Unknown error", r_description)))
        return false;
    // The description already exists at this point, so it is released on failure: the caller owns
    // both results or neither.
    if (!TQNumberCreateWithInteger(int32_t(error_code), r_code))
    {
        TQValueRelease(r_description);
        return false;
    }
    return true;
}

// Closes the descriptor without disturbing the error number a caller is about
// to report.
void CloseQuietly(int fd)
{
    int t_saved = errno;
    close(fd);
    errno = t_saved;
}

// The bytes read so far by the chunked reader.
struct ChunkBuffer
{
    // Null until the first growth; ReadChunked passes it to its caller on success and frees it on
    // failure.
    uint8_t *bytes = nullptr;
    size_t capacity = 0;
    size_t length = 0;
};

// Makes room for count more bytes as the whole-file read grows its buffer:
// first the first chunk's size (a full chunk when it was full), then doubling.
// Sets r_too_large instead of failing when the file outgrows 32-bit counts.
bool GrowChunkBuffer(ChunkBuffer &x_buffer, size_t count, bool &r_too_large)
{
    r_too_large = false;
    // Added in 64 bits, so a sum past 0xFFFFFFFF is caught below instead of wrapping.
    uint64_t t_total = uint64_t(x_buffer.length) + count;
    if (t_total <= x_buffer.capacity)
        return true;
    if (t_total > 0xFFFFFFFFu)
    {
        r_too_large = true;
        return false;
    }

    uint64_t t_capacity = x_buffer.capacity;
    // A 100-byte source arrives in one short chunk and gets exactly 100 bytes. A longer one gets
    // 4096 first, 8192 at its second full chunk and 16384 at its third.
    if (t_capacity == 0)
        t_capacity = count == kChunkSize ? kChunkSize : count;
    while (t_capacity < t_total)
    {
        // Doubling 0x80000000 would pass 32 bits, so growth stops there and a source that needs
        // more is reported as too large.
        if (t_capacity >= 0x80000000u)
        {
            r_too_large = true;
            return false;
        }
        t_capacity *= 2;
    }
    // The capacity is updated only after this succeeds, so it never claims room that was not
    // obtained.
    if (!TQMemoryReallocate(x_buffer.bytes, size_t(t_capacity), x_buffer.bytes))
        return false;
    x_buffer.capacity = size_t(t_capacity);
    return true;
}

// Reads a file whose size is unknown (a pipe, a device, a file under /proc).
// The stream takes over the descriptor.
bool ReadChunked(TQStringRef path, int fd, uint8_t *&r_bytes, size_t &r_length)
{
    FILE *t_file = fdopen(fd, "r");
    if (t_file == nullptr)
    {
        // A failed fdopen leaves the descriptor open and still ours, so it is closed here, after
        // its error number is saved.
        int t_error = errno;
        close(fd);
        return TQSFileThrowIOError(path, "Failed to open file '%{path}': fdopen() failed: %{description}", t_error);
    }

    ChunkBuffer t_buffer;
    bool t_success = true;
    while (t_success && !feof(t_file))
    {
        uint8_t t_chunk[kChunkSize];
        // Cleared so that a number left by an earlier call is not reported for this read.
        errno = 0;
        size_t t_read = fread(t_chunk, 1, kChunkSize, t_file);
        int t_error = errno;
        if (ferror(t_file))
        {
            t_success = TQSFileThrowIOError(path, kReadMessage, t_error);
            break;
        }
        // Reached when the source is empty or its length is an exact multiple of the chunk size,
        // as end of file then shows only on the next read. An empty source leaves the buffer null.
        if (t_read == 0)
            break;

        bool t_too_large;
        if (!GrowChunkBuffer(t_buffer, t_read, t_too_large))
        {
            if (t_too_large)
                TQSFileThrowIOError(path, "File '%{path}' is too large", 0);
            t_success = false;
            break;
        }
        memcpy(t_buffer.bytes + t_buffer.length, t_chunk, t_read);
        t_buffer.length += t_read;
    }
    // Closes the descriptor as well, since the stream took it over.
    fclose(t_file);

    if (!t_success)
    {
        TQMemoryDeallocate(t_buffer.bytes);
        return false;
    }
    r_bytes = t_buffer.bytes;
    r_length = t_buffer.length;
    return true;
}

// Reads a regular file of the given size; a file that shrank meanwhile gives
// fewer bytes.
bool ReadSized(TQStringRef path, int fd, uint64_t size, uint8_t *&r_bytes, size_t &r_length)
{
    // Refused before anything is allocated. The descriptor belongs to this function, so each way
    // out closes it, this one included.
    if (size > 0xFFFFFFFEu)
    {
        close(fd);
        return TQSFileThrowIOError(path, "File '%{path}' is too large", 0);
    }

    uint8_t *t_bytes;
    if (!TQMemoryAllocate(size_t(size), t_bytes))
    {
        close(fd);
        return false;
    }
    size_t t_done = 0;
    // Never asks for more than size bytes in total, so bytes appended after the size was taken are
    // left out.
    while (t_done < size)
    {
        ssize_t t_read = read(fd, t_bytes + t_done, size_t(size) - t_done);
        // A signal that arrives before any byte was read is not a failure; the same read is tried
        // again.
        if (t_read < 0 && errno == EINTR)
            continue;
        if (t_read < 0)
        {
            int t_error = errno;
            TQMemoryDeallocate(t_bytes);
            close(fd);
            return TQSFileThrowIOError(path, kReadMessage, t_error);
        }
        if (t_read == 0)
            break;
        t_done += size_t(t_read);
    }
    close(fd);
    r_bytes = t_bytes;
    r_length = t_done;
    return true;
}

// Writes every byte, repeating partial writes.
bool WriteAll(int fd, const uint8_t *bytes, size_t count)
{
    size_t t_done = 0;
    while (t_done < count)
    {
        ssize_t t_written = write(fd, bytes + t_done, count - t_done);
        if (t_written < 0 && errno == EINTR)
            continue;
        if (t_written <= 0)
        {
            // A write of 0 bytes sets no error number, so one is supplied for the caller, which
            // reports errno.
            if (t_written == 0)
                errno = EIO;
            return false;
        }
        t_done += size_t(t_written);
    }
    return true;
}

// Ends a failed atomic write: the temporary file goes, the error number stays.
void DiscardTemporary(int fd, const char *native_temporary)
{
    int t_saved = errno;
    // The descriptor is closed here, so callers must not use or close it afterwards.
    close(fd);
    unlink(native_temporary);
    errno = t_saved;
}

bool ThrowRenameError(TQStringRef path, TQStringRef temporary, int error_code)
{
    TQStringRef t_description;
    TQNumberRef t_code;
    if (!MakeErrorTexts(error_code, t_description, t_code))
        return false;
    // Raised directly instead of through TQSFileThrowIOError because the message also needs
    // temp_path, which that function does not pass.
    TQErrorCreateAndThrowWithMessage(kTQSFileIOErrorTypeInfo,
                                     TQSTR("Failed to rename file '%{temp_path}' to '%{path}': %{description}"),
                                     "path", static_cast<TQValueRef>(path), "temp_path",
                                     static_cast<TQValueRef>(temporary), "description",
                                     static_cast<TQValueRef>(t_description), "error_code",
                                     static_cast<TQValueRef>(t_code), static_cast<const char *>(nullptr));
    TQValueRelease(t_description);
    TQValueRelease(t_code);
    return false;
}

// Runs one system call on the checked path; a failure raises the message.
template <typename Call>
bool WithNativePath(TQStringRef path, const char *message, Call call)
{
    char *t_native;
    if (!TQSFilePathToNative(path, t_native))
        return false;
    errno = 0;
    // The callable must return true on success and otherwise leave the reason in errno, which is
    // read straight after it.
    bool t_success = call(t_native);
    int t_error = errno;
    TQMemoryDeallocate(t_native);
    if (!t_success)
        return TQSFileThrowIOError(path, message, t_error);
    return true;
}

}  // namespace

// ---- Shared by the layer's own files ----

bool TQSFilePathToNative(TQStringRef path, char *&r_native_path)
{
    // An empty path is refused up front; it would come through the round trip below unchanged.
    if (TQStringIsEmpty(path))
        return ThrowInvalidPath(path);

    char *t_native;
    uindex_t t_byte_count;
    if (!TQStringConvertToSysString(path, t_native, t_byte_count))
    {
        // The conversion refuses characters the system set cannot hold
        // without saying why: the path has no native form.
        if (!TQErrorIsPending())
            ThrowInvalidPath(path);
        return false;
    }

    // The trip back catches what the conversion lets through but changes,
    // a NUL that would cut the path short among them.
    TQStringRef t_round_trip;
    if (!TQStringCreateWithSysString(t_native, t_round_trip))
    {
        TQMemoryDeallocate(t_native);
        if (!TQErrorIsPending())
            ThrowInvalidPath(path);
        return false;
    }
    // A path made of "a", a NUL and "b" comes back as "a", with length 1 instead of 3, and is
    // refused instead of naming another file.
    bool t_same = TQStringIsEqualTo(t_round_trip, path, kTQStringCompareExact) &&
                  TQStringGetLength(t_round_trip) == TQStringGetLength(path);
    TQValueRelease(t_round_trip);
    if (!t_same)
    {
        TQMemoryDeallocate(t_native);
        return ThrowInvalidPath(path);
    }
    // Set only on success; the caller frees it with TQMemoryDeallocate.
    r_native_path = t_native;
    return true;
}

// Callers pass an error number saved earlier, or 0 when no system call failed, as for a file that
// is too large.
bool TQSFileThrowIOError(TQStringRef path, const char *message, int error_code)
{
    TQStringRef t_description;
    TQNumberRef t_code;
    if (!MakeErrorTexts(error_code, t_description, t_code))
        return false;
    // A null path is allowed and becomes the empty string, so the error still carries a path
    // value.
    TQValueRef t_path = path != nullptr ? static_cast<TQValueRef>(path) : static_cast<TQValueRef>(kTQEmptyString);
    // With a null message the error is raised from its type and values alone.
    if (message != nullptr)
        TQErrorCreateAndThrowWithMessage(kTQSFileIOErrorTypeInfo, TQSTR(message), "path", t_path, "description",
                                         static_cast<TQValueRef>(t_description), "error_code",
                                         static_cast<TQValueRef>(t_code), static_cast<const char *>(nullptr));
    else
        TQErrorCreateAndThrow(kTQSFileIOErrorTypeInfo, "path", t_path, "description",
                              static_cast<TQValueRef>(t_description), "error_code", static_cast<TQValueRef>(t_code),
                              static_cast<const char *>(nullptr));
    TQValueRelease(t_description);
    TQValueRelease(t_code);
    return false;
}

// ---- Whole files ----

bool TQSFileGetContents(TQStringRef path, TQDataRef &r_data)
{
    errno = 0;
    char *t_native;
    if (!TQSFilePathToNative(path, t_native))
        return false;
    // O_CLOEXEC keeps the descriptor from leaking into programs the process starts.
    int t_fd = open(t_native, O_RDONLY | O_CLOEXEC);
    int t_error = errno;
    TQMemoryDeallocate(t_native);
    if (t_fd < 0)
        return TQSFileThrowIOError(path, kOpenMessage, t_error);

    struct stat t_status;
    // Asks about the open descriptor, not the path, so the size and kind belong to the file being
    // read even if the path is replaced meanwhile.
    if (fstat(t_fd, &t_status) != 0)
    {
        t_error = errno;
        close(t_fd);
        return TQSFileThrowIOError(path, "Failed to get the attributes of file '%{path}': %{description}", t_error);
    }

    uint8_t *t_bytes = nullptr;
    size_t t_length = 0;
    // A reported size of 0 does not prove a file empty: files under /proc report 0 and still have
    // content, so they are read in chunks to the end. Both readers close the descriptor, whether
    // they succeed or fail.
    bool t_read = S_ISREG(t_status.st_mode) && t_status.st_size > 0
                      ? ReadSized(path, t_fd, uint64_t(t_status.st_size), t_bytes, t_length)
                      : ReadChunked(path, t_fd, t_bytes, t_length);
    if (!t_read)
        return false;

    // The buffer is null when the chunked reader found nothing, and allocated when a regular file
    // shrank to nothing; either way the shared empty data is returned with a reference added.
    if (t_length == 0)
    {
        TQMemoryDeallocate(t_bytes);
        r_data = TQValueRetain(kTQEmptyData);
        return true;
    }
    // On success the data takes over the buffer without a copy; on failure the buffer is still
    // ours to free.
    if (!TQDataCreateWithBytesAndRelease(t_bytes, uindex_t(t_length), r_data))
    {
        TQMemoryDeallocate(t_bytes);
        return false;
    }
    return true;
}

bool TQSFileSetContents(TQStringRef path, TQDataRef data)
{
    errno = 0;
    char *t_native;
    if (!TQSFilePathToNative(path, t_native))
        return false;

    TQStringRef t_temporary;
    // Until the file is made this name, with its X's unreplaced, serves only for error messages.
    if (!TQStringFormat(t_temporary, "%@.XXXXXX", path))
    {
        TQMemoryDeallocate(t_native);
        return false;
    }
    size_t t_native_length = strlen(t_native);
    char *t_native_temporary;
    // Room for the seven characters of the suffix and the NUL: a 10-byte path needs 18 bytes. The
    // second memcpy below copies 8 bytes, so it brings the NUL along.
    if (!TQMemoryAllocate(t_native_length + 8, t_native_temporary))
    {
        TQValueRelease(t_temporary);
        TQMemoryDeallocate(t_native);
        return false;
    }
    memcpy(t_native_temporary, t_native, t_native_length);
    memcpy(t_native_temporary + t_native_length, ".XXXXXX", 8);

    // The temporary file gets a name nobody can guess and is created only if
    // it does not exist, in the target's own folder so that the rename stays
    // within one file system.
    mode_t t_mask = umask(0177);
    // Replaces the six X's in place, so t_native_temporary holds the real name from here on.
    int t_fd = mkostemp(t_native_temporary, O_CLOEXEC);
    int t_error = errno;
    // The mask belongs to the whole process, so it is put back at once; the old value also sets
    // the final permissions below.
    umask(t_mask);

    bool t_success = false;
    if (t_fd < 0)
        TQSFileThrowIOError(t_temporary, "Failed to create temporary file '%{path}': %s", t_error);
    else
    {
        // From here on errors name the file actually made.
        TQStringRef t_made;
        // If the real name cannot be made into a string, the file is dropped and t_success stays
        // false, which skips the steps below.
        if (!TQStringCreateWithSysString(t_native_temporary, t_made))
            DiscardTemporary(t_fd, t_native_temporary);
        else
        {
            TQValueRelease(t_temporary);
            t_temporary = t_made;
            t_success = true;
        }
    }

    // From here on each step runs only while t_success holds, and a failing step disposes of the
    // temporary file itself, so later steps never touch a closed descriptor.
    if (t_success && !WriteAll(t_fd, TQDataGetBytePtr(data), TQDataGetLength(data)))
    {
        t_error = errno;
        DiscardTemporary(t_fd, t_native_temporary);
        t_success = TQSFileThrowIOError(t_temporary, kWriteMessage, t_error);
    }

    // The file was created for its owner alone; this gives it the mode an ordinary creation would:
    // 0644 under a mask of 022. The mask is applied by hand because fchmod, unlike open, ignores
    // it.
    if (t_success && fchmod(t_fd, 0666 & ~t_mask) != 0)
    {
        t_error = errno;
        t_success = TQSFileThrowIOError(t_temporary, "Failed to set permissions of file '%{path}': %s", t_error);
        DiscardTemporary(t_fd, t_native_temporary);
    }

    // Replacing content that exists must not leave an empty file behind after
    // a crash: the new bytes reach the disk before the rename.
    struct stat t_status;
    // A target that is missing or empty has no content to lose, so the sync is skipped. lstat
    // looks at a symbolic link itself, which is also what rename replaces.
    if (t_success && lstat(t_native, &t_status) == 0 && t_status.st_size > 0 && fsync(t_fd) != 0)
    {
        t_error = errno;
        t_success = TQSFileThrowIOError(t_temporary, "Failed to write to file %{path}; fsync() failed: %{description}",
                                        t_error);
        DiscardTemporary(t_fd, t_native_temporary);
    }

    // close can report a delayed write error, so it must succeed before the rename. After a
    // failure only the file is removed; the descriptor is not closed again.
    if (t_success && close(t_fd) != 0)
    {
        unlink(t_native_temporary);
        t_success = false;
    }

    // The rename is atomic: whoever opens the target finds either the old content or all of the
    // new.
    if (t_success && rename(t_native_temporary, t_native) != 0)
    {
        t_error = errno;
        unlink(t_native_temporary);
        t_success = ThrowRenameError(path, t_temporary, t_error);
    }

    // Success and failure after the file's creation both end here, so these three are released
    // once; t_temporary may by now be the real name's string.
    TQValueRelease(t_temporary);
    TQMemoryDeallocate(t_native_temporary);
    TQMemoryDeallocate(t_native);
    return t_success;
}

// ---- Streams ----

bool TQSFileCreateStream(TQStringRef path, uint32_t mode, TQStreamRef &r_stream)
{
    char *t_native;
    if (!TQSFilePathToNative(path, t_native))
        return false;

    bool t_read = (mode & kTQSFileOpenModeRead) != 0;
    bool t_write = (mode & kTQSFileOpenModeWrite) != 0;
    bool t_append = (mode & kTQSFileOpenModeAppend) != 0;
    int t_flags;
    const char *t_stream_mode;
    if (t_read && t_write)
    {
        // An existing file keeps its content when opened for both reading and writing; only plain
        // writing below truncates.
        t_flags = O_RDWR | O_CREAT | (t_append ? O_APPEND : 0);
        t_stream_mode = t_append ? "a+" : "r+";
    }
    else if (t_read)
    {
        t_flags = O_RDONLY;
        t_stream_mode = "r";
    }
    else if (t_write)
    {
        // O_TRUNC has to be given here because fdopen with "w", unlike fopen, does not truncate.
        t_flags = O_WRONLY | O_CREAT | (t_append ? O_APPEND : O_TRUNC);
        t_stream_mode = t_append ? "a" : "w";
    }
    else
    {
        // Append or exclusive creation without read or write names no access, so it is refused as
        // an invalid argument.
        TQMemoryDeallocate(t_native);
        return TQSFileThrowIOError(path, kOpenMessage, EINVAL);
    }
    // O_EXCL has a defined meaning only together with O_CREAT, which both writing cases set; for a
    // read-only open the request is ignored.
    if (t_write && (mode & kTQSFileOpenModeCreateExclusive) != 0)
        t_flags |= O_EXCL;

    errno = 0;
    // 0666 is reduced by the process's mask: 0644 under 022. It matters only when the call creates
    // the file.
    int t_fd = open(t_native, t_flags | O_CLOEXEC, 0666);
    int t_error = errno;
    TQMemoryDeallocate(t_native);
    if (t_fd < 0)
        return TQSFileThrowIOError(path, kOpenMessage, t_error);

    // The stream mode has to agree with the access flags of the descriptor, which is why the two
    // are chosen together above.
    FILE *t_file = fdopen(t_fd, t_stream_mode);
    if (t_file == nullptr)
    {
        t_error = errno;
        CloseQuietly(t_fd);
        return TQSFileThrowIOError(path, kOpenMessage, t_error);
    }
    // On success the open file stays with the stream; on failure fclose closes it together with
    // its descriptor.
    if (!TQSStdioStreamCreate(t_file, t_append, r_stream))
    {
        fclose(t_file);
        return false;
    }
    return true;
}

// ---- Files and folders ----

bool TQSFileDelete(TQStringRef path)
{
    // On a symbolic link this removes the link, not its target; a directory is refused.
    return WithNativePath(path, "Failed to delete file %{path}: %{description}",
                          [](const char *native) { return unlink(native) == 0; });
}

bool TQSFileCreateDirectory(TQStringRef path)
{
    // Makes only the last part of the path: the parent must exist, and a path that already exists
    // is an error.
    return WithNativePath(path, "Failed to create directory %{path}: %{description}",
                          [](const char *native) { return mkdir(native, 0777) == 0; });
}

bool TQSFileDeleteDirectory(TQStringRef path)
{
    // rmdir takes only an empty directory, so content is never removed along with it.
    return WithNativePath(path, "Failed to delete directory %{path}: %{description}",
                          [](const char *native) { return rmdir(native) == 0; });
}

// With follow_links a link reports its target's kind, and a link whose target is missing fails.
// The symbolic link kind therefore comes only from lstat; pipes, sockets and devices give the
// unsupported kind.
bool TQSFileGetType(TQStringRef path, bool follow_links, TQSFileType &r_type)
{
    struct stat t_status;
    if (!WithNativePath(path, "Failed to stat %{path}: %{description}", [&](const char *native) {
            return (follow_links ? stat(native, &t_status) : lstat(native, &t_status)) == 0;
        }))
        return false;

    if (S_ISREG(t_status.st_mode))
        r_type = kTQSFileTypeRegular;
    else if (S_ISDIR(t_status.st_mode))
        r_type = kTQSFileTypeDirectory;
    else if (S_ISLNK(t_status.st_mode))
        r_type = kTQSFileTypeSymbolicLink;
    else
        r_type = kTQSFileTypeUnsupported;
    return true;
}

// Gives bare names without the folder's path, in whatever order readdir returns them; a caller
// that needs them sorted must do it.
bool TQSFileGetDirectoryEntries(TQStringRef path, TQProperListRef &r_entries)
{
    constexpr const char *kMessage = "Failed get entries of directory %{path}: %{description}";

    char *t_native;
    if (!TQSFilePathToNative(path, t_native))
        return false;
    errno = 0;
    DIR *t_folder = opendir(t_native);
    int t_error = errno;
    TQMemoryDeallocate(t_native);
    if (t_folder == nullptr)
        return TQSFileThrowIOError(path, kMessage, t_error);

    TQProperListRef t_entries;
    if (!TQProperListCreateMutable(t_entries))
    {
        closedir(t_folder);
        return false;
    }

    bool t_success = true;
    for (;;)
    {
        // readdir returns null both at the end and on an error; only an errno cleared before each
        // call tells the two apart.
        errno = 0;
        struct dirent *t_entry = readdir(t_folder);
        if (t_entry == nullptr)
        {
            if (errno != 0)
                t_success = TQSFileThrowIOError(path, kMessage, errno);
            break;
        }
        if (strcmp(t_entry->d_name, ".") == 0 || strcmp(t_entry->d_name, "..") == 0)
            continue;

        TQStringRef t_name;
        if (!TQStringCreateWithSysString(t_entry->d_name, t_name))
        {
            t_success = false;
            break;
        }
        t_success = TQProperListPushElementOntoBack(t_entries, t_name);
        // Our reference to the name is dropped whether or not the push worked, so neither path
        // leaks it.
        TQValueRelease(t_name);
        if (!t_success)
            break;
    }
    closedir(t_folder);

    // On success the mutable list is consumed by this call. After a failure here or in the loop it
    // is still ours, so it is released below.
    if (!t_success || !TQProperListCopyAndRelease(t_entries, r_entries))
    {
        TQValueRelease(t_entries);
        return false;
    }
    return true;
}

bool TQSFileGetCurrentDirectory(TQStringRef &r_path)
{
    size_t t_capacity = 256;
    char *t_buffer = nullptr;
    for (;;)
    {
        // Reallocating the null buffer makes the first allocation, so one call serves both the
        // first round and the growth.
        if (!TQMemoryReallocate(t_buffer, t_capacity, t_buffer))
        {
            TQMemoryDeallocate(t_buffer);
            return false;
        }
        errno = 0;
        if (getcwd(t_buffer, t_capacity) != nullptr)
            break;
        int t_error = errno;
        // ERANGE means only that the buffer was too short, so 256 bytes become 512, then 1024 and
        // so on. Another error, or a capacity that has reached 0x40000000, ends the search.
        if (t_error != ERANGE || t_capacity >= 0x40000000u)
        {
            TQMemoryDeallocate(t_buffer);
            return TQSFileThrowIOError(kTQEmptyString, "Failed to get current working directory: %{description}",
                                       t_error);
        }
        t_capacity *= 2;
    }
    bool t_success = TQStringCreateWithSysString(t_buffer, r_path);
    TQMemoryDeallocate(t_buffer);
    return t_success;
}

// Converts the path only to check it. A path with no native form raises an error and gives false,
// while a relative one such as "a/b" gives false with no error, so false alone does not tell the
// two apart.
bool TQSFilePathIsAbsolute(TQStringRef path)
{
    char *t_native;
    if (!TQSFilePathToNative(path, t_native))
        return false;
    TQMemoryDeallocate(t_native);
    return TQStringBeginsWithCString(path, "/", kTQStringCompareExact);
}
