// The Linux system interface: files, folders, paths, the environment, time and
// the simple services. The wait, the alarm and sleeping are in event-wait.cpp.

#include "platform/linux/posix-system.h"

#include "engine/exec/global-settings.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/local-urls.h"
#include "engine/script/variable.h"

#include "foundation/foundation.h"
#include "platform/linux/gtk-dialogs.h"
#include "platform/linux/network-interfaces.h"
#include "platform/linux/posix-file-handle.h"
#include "platform/linux/posix-processes.h"
#include "platform/linux/text-conversion.h"

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <pwd.h>
#include <string>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <sys/utsname.h>
#include <syslog.h>
#include <unistd.h>

// Carries out the engine's system requests with POSIX calls, turning engine strings into
// system-charset buffers on the way in and back into strings on the way out. Paths take one of two
// routes: creating, deleting, renaming, linking, changing folder and folderExists go through
// TQPosixResolvePathLikeEngine first, while opening, listing, fileExists, fileNotWritable and
// changePermissions use the path as given. Process-wide results, such as the standard handles and
// the shell, sit in the global state below. initialize fills that state, so it has to run before
// code that uses the standard handles. Strings and lists returned through r_ parameters carry a
// reference the caller must release.
TQPosixEngineState g_posix_engine_state = {
    nullptr, nullptr, nullptr, nullptr, 0.0, 0.0, -1, 0, 0, false, nullptr, true,
};

namespace
{

// A string in the system character set for the length of one call.
class SysString
{
public:
    SysString() = default;
    // Copying is barred because two objects holding the same buffer would both release it.
    SysString(const SysString &) = delete;
    SysString &operator=(const SysString &) = delete;
    ~SysString()
    {
        if (m_text != nullptr)
            TQMemoryDeallocate(m_text);
    }

    // Call this once per object: an earlier buffer is not released here before m_text is filled
    // again. On false, no system call may be made with Get().
    bool Make(TQStringRef string)
    {
        // The length is dropped because the system calls here read up to the terminating null.
        uindex_t t_length;
        return TQStringConvertToSysString(string, m_text, t_length);
    }

    // The pointer is null until Make succeeds and dies with the object, so it must not be kept
    // beyond the enclosing scope.
    const char *Get() const { return m_text; }
    char *Mutable() { return m_text; }

private:
    char *m_text = nullptr;
};

// A string released at the end of a scope unless handed on.
using StringHolder = TQValueHolder<TQStringObj>;

// Resolves the path as the engine's wrappers do, then converts it for a system call.
bool ResolveToSys(TQSystemInterface &system, TQStringRef path, SysString &r_sys)
{
    // The resolved string is needed just until the conversion; r_sys owns its own buffer
    // afterwards. Callers chain this function with && before the system call, so a failed
    // resolution or conversion never reaches the kernel as a null path.
    StringHolder t_resolved;
    if (!TQPosixResolvePathLikeEngine(system, path, t_resolved.Ref()))
        return false;
    return r_sys.Make(t_resolved.Get());
}

// Both branches hand over a reference, so the caller releases the result the same way whether the
// input was null or not.
bool CopyOrEmpty(TQStringRef string, TQStringRef &r_copy)
{
    if (string == nullptr)
    {
        r_copy = TQValueRetain(kTQEmptyString);
        return true;
    }
    return TQStringCopy(string, r_copy);
}


}  // namespace

// Gives the one form of a path that the changing operations agree on. A null or empty path becomes
// empty in pathToNative and then the current folder in resolvePath, so callers that must refuse an
// empty path have to test for it beforehand. r_resolved is written by the last step alone.
bool TQPosixResolvePathLikeEngine(TQSystemInterface &system, TQStringRef path, TQStringRef &r_resolved)
{
    StringHolder t_native, t_resolved, t_back;
    if (!system.pathToNative(path, t_native.Ref()) || !system.resolvePath(t_native.Get(), t_resolved.Ref()) ||
        !system.pathFromNative(t_resolved.Get(), t_back.Ref()))
        return false;

    // Dot segments are handled last, on the text that resolvePath has already expanded, so a
    // relative "../x" has the current folder in front of it by then.
    return TQPathResolveDotSegments(t_back.Get(), r_resolved);
}

// ---- Start-up and simple services ----

void *TQPosixSystemInterface::queryInterface(uint32_t)
{
    // No extra interface is offered, whatever number is asked for, so callers have to handle null.
    return nullptr;
}

// The order matters in places: the standard streams are opened before their handles are published
// at the end, and the signal handlers are installed before the engine goes on to write to pipes or
// sockets.
bool TQPosixSystemInterface::initialize()
{
    TQPosixEngineState &t_state = g_posix_engine_state;
    t_state.standard_input = openStdFile(0, kTQSystemOpenModeRead);
    t_state.standard_output = openStdFile(1, kTQSystemOpenModeWrite);
    t_state.standard_error = openStdFile(2, kTQSystemOpenModeWrite);

    // Just character classification and collation are switched. Number formatting keeps its
    // current locale, so the decimal point used by C library calls does not change here. If the
    // locale is not installed, setlocale changes nothing and start-up continues.
    setlocale(LC_CTYPE, "en_US.ISO-8859-1");
    setlocale(LC_COLLATE, "en_US.ISO-8859-1");

    t_state.infinity = HUGE_VAL;

    // A peer that goes away must fail the write, not end the engine (TLS
    // writes cannot ask for MSG_NOSIGNAL); the handler catches SIGPIPE rather
    // than ignoring it, so that children start with the default.
    TQPosixInstallSignalHandlers();

    if (!isInteractiveConsole(0))
    {
        // Standard input that is a pipe or a file is made non-blocking, so a read with no data
        // returns at once instead of stalling the engine. A terminal keeps its blocking reads.
        // O_APPEND is carried over because F_SETFL replaces the status flags as a whole.
        int t_flags = fcntl(0, F_GETFL);
        if (t_flags != -1)
            fcntl(0, F_SETFL, O_NONBLOCK | (t_flags & O_APPEND));
    }

    // Removing the no-break space from the engine's white-space class waits
    // for the engine's character-class table.

    TQStringRef t_shell = TQSTR("/bin/sh");
    // The state needs a reference of its own to the constant string. Retaining it before the old
    // value is released keeps the string alive even when both are the same object.
    TQValueRetain(t_shell);
    TQValueRelease(t_state.shell_command);
    t_state.shell_command = t_shell;
    // The engine's property is what the shell runs; it starts as this.
    if (g_shellcommand == nullptr || TQStringIsEmpty(g_shellcommand))
    {
        // A shell command that is already set and not empty is left alone; the global gets a
        // reference separate from the one the state holds.
        TQValueRelease(g_shellcommand);
        g_shellcommand = TQValueRetain(t_shell);
    }

    // Each engine-wide handle is the same object as the one in the state, not a second stream, so
    // it may be destroyed through just one of the two names. A handle is null when its descriptor
    // could not be opened.
    TQStandardInputHandle = t_state.standard_input;
    TQStandardOutputHandle = t_state.standard_output;
    TQStandardErrorHandle = t_state.standard_error;
    return true;
}

// This call releases nothing of what initialize set up.
void TQPosixSystemInterface::finalize()
{
}

void TQPosixSystemInterface::debugLog(TQStringRef text)
{
    SysString t_text;
    if (!t_text.Make(text))
        return;
    // The text is passed as an argument and not as the format, so a percent sign in it is logged
    // as it stands. Text that cannot be converted is dropped without notice.
    syslog(LOG_DEBUG, "%s", t_text.Get());
}

double TQPosixSystemInterface::getCurrentTime()
{
    struct timeval t_now;
    gettimeofday(&t_now, nullptr);
    // Seconds since 1970 with the microseconds as the fraction: 10 s and 250000 us give 10.25.
    // This is the wall clock, so it can step backwards when the system time is set.
    double t_time = double(t_now.tv_sec) + double(t_now.tv_usec) / 1000000.0;
    // Each call also moves last_time, so asking for the time is not free of side effects.
    g_posix_engine_state.last_time = t_time;
    return t_time;
}

bool TQPosixSystemInterface::getVersion(TQStringRef &r_version)
{
    struct utsname t_name;
    if (uname(&t_name) != 0)
        return false;
    // The holders release both parts on every way out, including when the second conversion or the
    // formatting fails.
    StringHolder t_system, t_release;
    return TQStringCreateWithSysString(t_name.sysname, t_system.Ref()) &&
           TQStringCreateWithSysString(t_name.release, t_release.Ref()) &&
           TQStringFormat(r_version, "%@ %@", t_system.Get(), t_release.Get());
}

bool TQPosixSystemInterface::getMachine(TQStringRef &r_machine)
{
    struct utsname t_name;
    if (uname(&t_name) != 0)
        return false;
    return TQStringCreateWithSysString(t_name.machine, r_machine);
}

bool TQPosixSystemInterface::getPlatform(TQStringRef &r_platform)
{
    return TQStringCreateWithCString("Linux", r_platform);
}

bool TQPosixSystemInterface::getArchitecture(TQStringRef &r_architecture)
{
    // The Linux program reports its architecture family, whatever the CPU
    // and the build.
    return TQStringCreateWithCString("x86", r_architecture);
}

bool TQPosixSystemInterface::getAddress(TQStringRef &r_address)
{
    struct utsname t_name;
    if (uname(&t_name) != 0)
        return false;
    StringHolder t_node;
    // The path is borrowed for the formatting and not retained. With node "box" and path
    // "/opt/app/engine" the address is "box:/opt/app/engine"; with no command path yet it is
    // "box:".
    TQStringRef t_path = g_posix_engine_state.command_path != nullptr ? g_posix_engine_state.command_path : kTQEmptyString;
    return TQStringCreateWithSysString(t_name.nodename, t_node.Ref()) &&
           TQStringFormat(r_address, "%@:%@", t_node.Get(), t_path);
}

int32_t TQPosixSystemInterface::getProcessId()
{
    return int32_t(getpid());
}

void TQPosixSystemInterface::setEnv(TQStringRef name, TQStringRef value)
{
    SysString t_name;
    if (!t_name.Make(name))
        return;
    // Null removes the variable, whereas an empty string keeps it defined with an empty value;
    // getEnv tells the two apart.
    if (value == nullptr)
    {
        unsetenv(t_name.Get());
        return;
    }
    SysString t_value;
    // The final 1 makes setenv replace an existing value. If the value cannot be converted, the
    // variable keeps what it had.
    if (t_value.Make(value))
        setenv(t_name.Get(), t_value.Get(), 1);
}

bool TQPosixSystemInterface::getEnv(TQStringRef name, TQStringRef &r_value)
{
    SysString t_name;
    if (!t_name.Make(name))
        return false;
    // False means the variable is not set or a conversion failed. A variable set to nothing
    // succeeds with an empty string.
    const char *t_value = getenv(t_name.Get());
    if (t_value == nullptr)
        return false;
    return TQStringCreateWithSysString(t_value, r_value);
}

// ---- Files and folders ----

bool TQPosixSystemInterface::createFolder(TQStringRef path)
{
    SysString t_path;
    // The process umask takes bits away from 0777: with a umask of 022 the folder gets 0755. One
    // level is made, so the parent folder must already exist.
    return ResolveToSys(*this, path, t_path) && mkdir(t_path.Get(), 0777) == 0;
}

bool TQPosixSystemInterface::deleteFolder(TQStringRef path)
{
    SysString t_path;
    // rmdir refuses a folder that still has entries, so the contents have to be deleted first.
    return ResolveToSys(*this, path, t_path) && rmdir(t_path.Get()) == 0;
}

bool TQPosixSystemInterface::deleteFile(TQStringRef path)
{
    SysString t_path;
    // Resolution follows a link in the last component, so the path of a link leads to deletion of
    // the file it points to. A dangling link cannot be followed, keeps its own path and is itself
    // removed.
    return ResolveToSys(*this, path, t_path) && unlink(t_path.Get()) == 0;
}

bool TQPosixSystemInterface::rename(TQStringRef from, TQStringRef to)
{
    SysString t_from, t_to;
    // The leading :: picks the C library's function; without it the name would find this method.
    // An existing file at the new path is replaced, and a move to another file system fails.
    return ResolveToSys(*this, from, t_from) && ResolveToSys(*this, to, t_to) &&
           ::rename(t_from.Get(), t_to.Get()) == 0;
}

// Backups are plain renames here, as the engine's rename wrapper makes them.
bool TQPosixSystemInterface::backupFile(TQStringRef from, TQStringRef to)
{
    StringHolder t_from, t_to;
    // The unqualified rename is this class's method, which resolves both paths once more before
    // the system call.
    return TQPosixResolvePathLikeEngine(*this, from, t_from.Ref()) &&
           TQPosixResolvePathLikeEngine(*this, to, t_to.Ref()) && rename(t_from.Get(), t_to.Get());
}

bool TQPosixSystemInterface::unbackupFile(TQStringRef from, TQStringRef to)
{
    return backupFile(from, to);
}

bool TQPosixSystemInterface::createAlias(TQStringRef target, TQStringRef alias)
{
    SysString t_target, t_alias;
    // The target is resolved before it is stored, so a relative target is written into the link as
    // a full path and does not depend on the folder the link lies in. symlink does not require the
    // target to exist, but fails if the alias path is already taken.
    return ResolveToSys(*this, target, t_target) && ResolveToSys(*this, alias, t_alias) &&
           symlink(t_target.Get(), t_alias.Get()) == 0;
}

bool TQPosixSystemInterface::resolveAlias(TQStringRef path, TQStringRef &r_resolved)
{
    return TQPosixResolvePathLikeEngine(*this, path, r_resolved);
}

bool TQPosixSystemInterface::getCurrentFolder(TQStringRef &r_folder)
{
    // getcwd counts the terminating null in the size, so a folder path of up to 4096 bytes fits; a
    // longer one makes the call fail.
    char t_buffer[4097];
    if (getcwd(t_buffer, sizeof(t_buffer)) == nullptr)
        return false;
    return TQStringCreateWithSysString(t_buffer, r_folder);
}

bool TQPosixSystemInterface::setCurrentFolder(TQStringRef path)
{
    SysString t_path;
    // This changes the folder for the whole process, and with it the base for relative paths, the
    // free-space figure and a listing without a folder.
    return ResolveToSys(*this, path, t_path) && chdir(t_path.Get()) == 0;
}

bool TQPosixSystemInterface::getStandardFolder(TQNameRef name, TQStringRef &r_folder)
{
    // The home folder is looked up before the name is examined, so a failure here fails the
    // request for any name.
    StringHolder t_home;
    if (!TQPosixResolvePathLikeEngine(*this, TQSTR("~"), t_home.Ref()))
        return false;

    if (TQNameIsEqualToCaseless(name, TQNAME("desktop")))
        return TQStringFormat(r_folder, "%@/Desktop", t_home.Get());
    if (TQNameIsEqualToCaseless(name, TQNAME("home")))
    {
        // Take hands the reference to the caller; the holder then has nothing left to release.
        r_folder = t_home.Take();
        return true;
    }
    if (TQNameIsEqualToCaseless(name, TQNAME("temporary")))
        return TQStringCreateWithCString("/tmp", r_folder);
    if (TQNameIsEqualToCaseless(name, TQNAME("engine")) || TQNameIsEqualToCaseless(name, TQNAME("resources")))
    {
        // The engine's own global: the copy in g_posix_engine_state is made
        // only after start-up, when "startUp" has already run.
        TQStringRef t_path = g_engine_path != nullptr ? g_engine_path : g_posix_engine_state.command_path;
        if (t_path == nullptr)
            t_path = kTQEmptyString;
        uindex_t t_slash;
        if (!TQStringLastIndexOfChar(t_path, '/', TQStringGetLength(t_path), kTQStringCompareExact, t_slash))
            return TQStringCopy(t_path, r_folder);
        // The index of the last slash doubles as the length to keep: in "/opt/app/engine" it is 8,
        // which leaves "/opt/app". A path without a slash was returned whole just above.
        return TQStringCopySubstring(t_path, TQRange{0, t_slash}, r_folder);
    }
    // An unknown name is not an error: the caller gets true and an empty string.
    r_folder = TQValueRetain(kTQEmptyString);
    return true;
}

double TQPosixSystemInterface::getFreeDiskSpace()
{
    struct statvfs t_status;
    if (statvfs(".", &t_status) != 0)
        return 0.0;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. Multiplying as
    // doubles avoids integer overflow: 2,000,000 blocks of 4096 bytes are 8,192,000,000 bytes,
    // beyond 32 bits. The figure is for the file system of the current folder, and 0.0 also stands
    // for failure.
    return double(t_status.f_bavail) * double(t_status.f_frsize);
}

bool TQPosixSystemInterface::getVolumes(TQStringRef &r_volumes)
{
    r_volumes = TQValueRetain(kTQEmptyString);
    return true;
}

bool TQPosixSystemInterface::getDrives(TQStringRef &r_drives)
{
    r_drives = TQValueRetain(kTQEmptyString);
    return true;
}

bool TQPosixSystemInterface::fileExists(TQStringRef path)
{
    if (TQStringIsEmpty(path))
        return false;
    SysString t_path;
    struct stat t_status;
    // The path is not resolved first, so a leading "~" is an ordinary character here. stat follows
    // links, so a link to a regular file counts, while folders, devices and pipes do not.
    return t_path.Make(path) && stat(t_path.Get(), &t_status) == 0 && S_ISREG(t_status.st_mode);
}

bool TQPosixSystemInterface::folderExists(TQStringRef path)
{
    // Without this test an empty path would resolve to the current folder and be reported as
    // existing.
    if (TQStringIsEmpty(path))
        return false;
    SysString t_path;
    struct stat t_status;
    return ResolveToSys(*this, path, t_path) && stat(t_path.Get(), &t_status) == 0 && S_ISDIR(t_status.st_mode);
}

bool TQPosixSystemInterface::fileNotWritable(TQStringRef path)
{
    SysString t_path;
    struct stat t_status;
    // A file that is missing or cannot be examined answers false, the same as a writable one.
    if (!t_path.Make(path) || stat(t_path.Get(), &t_status) != 0)
        return false;
    if (S_ISDIR(t_status.st_mode))
        return true;
    // The answer comes from the owner's write bit alone, whoever runs the engine: mode 0644 gives
    // false, 0444 gives true.
    return (t_status.st_mode & S_IWUSR) == 0;
}

void TQPosixSystemInterface::changePermissions(TQStringRef path, uint16_t mode)
{
    SysString t_path;
    // chmod sets the bits exactly as given, without the umask. Nothing is returned, so a failure
    // shows at most in errno.
    if (t_path.Make(path))
        chmod(t_path.Get(), mode_t(mode));
}

uint16_t TQPosixSystemInterface::setUmask(uint16_t mask)
{
    // The mask can be read just by setting it: the value returned is the previous one, which the
    // caller passes back to restore it.
    return uint16_t(umask(mode_t(mask)));
}

// ---- Opening files ----

namespace
{

// Takes ownership of the stream in every case: the new handle holds it, or it is closed when no
// handle can be made. A null stream passes through as a null handle, so callers can wrap an fopen
// result directly.
TQFileHandle *WrapStream(FILE *stream)
{
    if (stream == nullptr)
        return nullptr;
    TQFileHandle *t_handle = new (std::nothrow) TQSystemFileHandle(stream);
    if (t_handle == nullptr)
        fclose(stream);
    return t_handle;
}

// Whole files of 1 to 2^32 - 2 bytes are mapped; anything else (or a failed
// mapping) is read through a stream instead.
TQFileHandle *OpenMapped(const char *path)
{
    int t_descriptor = open(path, O_RDONLY);
    if (t_descriptor != -1)
    {
        struct stat t_status;
        // An empty file is excluded because mmap rejects a length of zero. The SIZE_MAX test keeps
        // the cast to size_t from cutting the length short where size_t is narrow.
        if (fstat(t_descriptor, &t_status) == 0 && t_status.st_size >= 1 &&
            uint64_t(t_status.st_size) <= 4294967294u && uint64_t(t_status.st_size) <= SIZE_MAX)
        {
            uint64_t t_length = uint64_t(t_status.st_size);
            void *t_address = mmap(nullptr, size_t(t_length), PROT_READ, MAP_SHARED, t_descriptor, 0);
            if (t_address != MAP_FAILED)
            {
                // On success the handle receives the descriptor along with the mapping, so neither
                // is released here. If the allocation fails, the mapping is undone and control
                // falls through to close the descriptor before the stream is tried.
                TQFileHandle *t_handle = new (std::nothrow) TQMappedFileHandle(t_descriptor, t_address, t_length);
                if (t_handle != nullptr)
                    return t_handle;
                munmap(t_address, size_t(t_length));
            }
        }
        close(t_descriptor);
    }
    return WrapStream(fopen(path, "r"));
}

}  // namespace

TQFileHandle *TQPosixSystemInterface::openFile(TQStringRef path, uint32_t mode)
{
    // This mode differs in two ways: the path is converted to UTF-8 and not to the system
    // character set, and "wb+" creates the file or empties an existing one.
    if (mode == kTQSystemOpenModeNewUTF8)
    {
        char *t_path;
        uindex_t t_length;
        if (!TQStringConvertToUTF8(path, t_path, t_length))
            return nullptr;
        TQFileHandle *t_handle = WrapStream(fopen(t_path, "wb+"));
        TQMemoryDeallocate(t_path);
        return t_handle;
    }
    if (mode > kTQSystemOpenModeAppend)
        return nullptr;
    // Ordinary opening passes false for map, so a mapped file is obtained just by calling
    // openFileMapped directly.
    return openFileMapped(path, mode, false);
}

TQFileHandle *TQPosixSystemInterface::openFileMapped(TQStringRef path, uint32_t mode, bool map)
{
    SysString t_path;
    if (!t_path.Make(path))
        return nullptr;

    // Mapping needs three things at once: the caller's wish, the global switch and read mode.
    // Otherwise the request is served by a stream, so the caller cannot count on a mapping.
    if (map && g_posix_engine_state.memory_map && mode == kTQSystemOpenModeRead)
        return OpenMapped(t_path.Get());

    const char *t_mode = TQPosixOpenModeString(mode);
    if (t_mode == nullptr)
        return nullptr;
    FILE *t_stream = fopen(t_path.Get(), t_mode);
    // Writing to a file that does not exist creates it; an existing file
    // that refuses the mode is never emptied by a second try.
    if (t_stream == nullptr && mode != kTQSystemOpenModeRead && errno == ENOENT)
        t_stream = fopen(t_path.Get(), "w+");
    return WrapStream(t_stream);
}

TQFileHandle *TQPosixSystemInterface::openStdFile(int32_t descriptor, uint32_t mode)
{
    const char *t_mode = TQPosixOpenModeString(mode);
    if (t_mode == nullptr)
        return nullptr;
    // fdopen adopts the existing descriptor instead of duplicating it, so closing the stream
    // closes the process's standard descriptor too.
    FILE *t_stream = fdopen(descriptor, t_mode);
    if (t_stream == nullptr)
        return nullptr;
    // A terminal gets an unbuffered stream so that prompts and output appear at once; a pipe or
    // file keeps the usual buffering. setvbuf has to come before the first read or write on the
    // stream.
    if (isatty(descriptor))
        setvbuf(t_stream, nullptr, _IONBF, 0);
    return WrapStream(t_stream);
}

bool TQPosixSystemInterface::getTempFileName(TQStringRef &r_name)
{
    // A name made and released at once: the C library's name generator with
    // no file left behind and without the linker's warning about tmpnam.
    char t_template[] = P_tmpdir "/fileXXXXXX";
    // mkstemp writes the chosen letters over the X's, so the template has to be a writable array;
    // the same array then holds the finished name.
    int t_descriptor = mkstemp(t_template);
    if (t_descriptor == -1)
        return false;
    close(t_descriptor);
    unlink(t_template);
    return TQStringCreateWithSysString(t_template, r_name);
}

bool TQPosixSystemInterface::listFolderEntries(TQStringRef folder, TQSystemListFolderEntriesCallback callback, void *context)
{
    SysString t_folder_sys;
    // A null folder means the current one. A folder that is given is used unresolved.
    const char *t_folder = ".";
    if (folder != nullptr)
    {
        if (!t_folder_sys.Make(folder))
            return false;
        t_folder = t_folder_sys.Get();
    }

    DIR *t_dir = opendir(t_folder);
    if (t_dir == nullptr)
        return false;

    size_t t_folder_length = strlen(t_folder);
    char *t_path;
    // The 257 extra bytes are one for the slash, 255 for the longest entry name and one for the
    // null. For "/tmp" that makes 261: 5 for "/tmp/", 255 and 1.
    if (!TQMemoryAllocate(t_folder_length + 257, t_path))
    {
        closedir(t_dir);
        return false;
    }
    memcpy(t_path, t_folder, t_folder_length);
    // A slash is added just when the folder does not end in one. t_folder_length then marks where
    // each entry name is written over the previous one.
    if (t_folder_length == 0 || t_folder[t_folder_length - 1] != '/')
        t_path[t_folder_length++] = '/';

    bool t_success = true;
    // readdir returns null both at the end and on an error, so a listing cut short by a read error
    // still counts as complete.
    for (struct dirent *t_entry = readdir(t_dir); t_entry != nullptr; t_entry = readdir(t_dir))
    {
        // The folder itself is left out, but ".." is passed to the callback like an ordinary
        // entry.
        if (strcmp(t_entry->d_name, ".") == 0)
            continue;
        strcpy(t_path + t_folder_length, t_entry->d_name);

        TQFolderEntry t_record;
        memset(&t_record, 0, sizeof(t_record));
        struct stat t_status;
        // An entry whose status cannot be read (a dangling link) is still
        // listed, with zeros.
        if (stat(t_path, &t_status) == 0)
        {
            t_record.data_size = uint64_t(t_status.st_size);
            t_record.modification_time = uint32_t(t_status.st_mtime);
            t_record.access_time = uint32_t(t_status.st_atime);
            t_record.user_id = uint32_t(t_status.st_uid);
            t_record.group_id = uint32_t(t_status.st_gid);
            // Just the nine read, write and execute bits are kept; the file type and the set-id
            // bits are masked off, so 0100644 becomes 0644.
            t_record.permissions = uint32_t(t_status.st_mode & 0777);
            // stat has followed links, so a link to a folder is reported as a folder, with the
            // sizes and times of its target.
            t_record.is_folder = S_ISDIR(t_status.st_mode);
        }
        if (!TQStringCreateWithSysString(t_entry->d_name, t_record.name))
        {
            t_success = false;
            break;
        }
        // The name is released straight after the call, so a callback that wants to keep it must
        // retain it. Returning false ends the listing and makes the whole call return false, just
        // as a failed name conversion does.
        bool t_go_on = callback(context, &t_record);
        TQValueRelease(t_record.name);
        if (!t_go_on)
        {
            t_success = false;
            break;
        }
    }

    TQMemoryDeallocate(t_path);
    closedir(t_dir);
    return t_success;
}

// ---- Paths ----

bool TQPosixSystemInterface::pathToNative(TQStringRef path, TQStringRef &r_native)
{
    return CopyOrEmpty(path, r_native);
}

bool TQPosixSystemInterface::pathFromNative(TQStringRef path, TQStringRef &r_path)
{
    return CopyOrEmpty(path, r_path);
}

bool TQPosixSystemInterface::longFilePath(TQStringRef path, TQStringRef &r_long)
{
    return CopyOrEmpty(path, r_long);
}

bool TQPosixSystemInterface::shortFilePath(TQStringRef path, TQStringRef &r_short)
{
    return CopyOrEmpty(path, r_short);
}

bool TQPosixSystemInterface::resolvePath(TQStringRef path, TQStringRef &r_resolved)
{
    // The current folder is returned as it is, without the link check further down.
    if (TQStringIsEmpty(path))
        return getCurrentFolder(r_resolved);

    SysString t_path;
    if (!t_path.Make(path))
        return false;
    const char *t_text = t_path.Get();

    StringHolder t_result;
    if (t_text[0] == '~')
    {
        const char *t_slash = strchr(t_text, '/');
        // t_end is the length of the "~" part up to the slash or the end: 1 for "~/x", which means
        // the current user, and 4 for "~bob/x", which means a named one.
        size_t t_end = t_slash != nullptr ? size_t(t_slash - t_text) : strlen(t_text);
        struct passwd *t_user;
        // The home folder comes from the user database and not from the HOME variable, so changing
        // HOME does not change what "~" means here.
        if (t_end == 1)
            t_user = getpwuid(getuid());
        else
        {
            char *t_name;
            // t_end bytes are exactly enough: for "~bob" the tilde is dropped, three letters are
            // copied and the fourth byte takes the null.
            if (!TQMemoryAllocate(t_end, t_name))
                return false;
            memcpy(t_name, t_text + 1, t_end - 1);
            t_name[t_end - 1] = '\0';
            t_user = getpwnam(t_name);
            TQMemoryDeallocate(t_name);
        }

        // An unknown user leaves the path as written, tilde included, and does not put the current
        // folder in front. The call still succeeds.
        if (t_user == nullptr)
        {
            if (!TQStringCopy(path, t_result.Ref()))
                return false;
        }
        else
        {
            StringHolder t_home;
            if (!TQStringCreateWithSysString(t_user->pw_dir, t_home.Ref()))
                return false;
            if (t_slash == nullptr)
                t_result.Ref() = t_home.Take();
            else
            {
                StringHolder t_rest;
                // t_slash still points into the original text, so the rest keeps its leading
                // slash: "~/x" with home "/home/u" becomes "/home/u/x".
                if (!TQStringCreateWithSysString(t_slash, t_rest.Ref()) ||
                    !TQStringFormat(t_result.Ref(), "%@%@", t_home.Get(), t_rest.Get()))
                    return false;
            }
        }
    }
    else if (t_text[0] == '/')
    {
        if (!TQStringCopy(path, t_result.Ref()))
            return false;
    }
    else
    {
        StringHolder t_folder;
        if (!getCurrentFolder(t_folder.Ref()) || !TQStringFormat(t_result.Ref(), "%@/%@", t_folder.Get(), path))
            return false;
    }

    // Only a link in the last component is followed.
    SysString t_result_sys;
    // lstat looks at the last component itself, where stat would already have followed the link
    // and S_ISLNK could not be true.
    struct stat t_status;
    if (t_result_sys.Make(t_result.Get()) && lstat(t_result_sys.Get(), &t_status) == 0 && S_ISLNK(t_status.st_mode))
    {
        // Once the last component is a link, realpath makes the whole path canonical, links in the
        // parent folders included; otherwise those stay as written. For a dangling link it returns
        // null and the path of the link is kept.
        char *t_target = realpath(t_result_sys.Get(), nullptr);
        if (t_target != nullptr)
        {
            StringHolder t_canonical;
            bool t_made = TQStringCreateWithSysString(t_target, t_canonical.Ref());
            // realpath allocated this buffer with malloc, so it goes back through free and not
            // through the engine's deallocator.
            free(t_target);
            if (!t_made)
                return false;
            // The holder releases just what it holds at the end of its scope, so the path being
            // replaced has to be released here.
            TQValueRelease(t_result.Take());
            t_result.Ref() = t_canonical.Take();
        }
    }

    r_resolved = t_result.Take();
    return true;
}

// ---- Text conversion and desktop services ----

uindex_t TQPosixSystemInterface::convertText(const void *source, uindex_t source_length, void *destination,
                                             uindex_t destination_size, uint32_t from_charset, uint32_t to_charset)
{
    // Every 8-bit charset is treated alike here: a byte is the code unit of
    // the same value, and back again the low byte of each unit.
    constexpr uint32_t kCharsetUTF16 = 17;
    if (to_charset == kCharsetUTF16)
    {
        // A destination size of zero asks for the space needed, in bytes: 5 source bytes need 10.
        // The destination is not touched then and may be null.
        if (destination_size == 0)
            return source_length * 2;
        // Output stops at what fits in whole units: a 5-byte destination takes 2 units, and the
        // return value is the 4 bytes written.
        uindex_t t_count = source_length < destination_size / 2 ? source_length : destination_size / 2;
        const uint8_t *t_bytes = static_cast<const uint8_t *>(source);
        unichar_t *t_units = static_cast<unichar_t *>(destination);
        for (uindex_t i = 0; i < t_count; i++)
            t_units[i] = t_bytes[i];
        return t_count * 2;
    }
    if (from_charset == kCharsetUTF16)
    {
        // The source length is in bytes, so an odd last byte is ignored.
        uindex_t t_units = source_length / 2;
        if (destination_size == 0)
            return t_units;
        uindex_t t_count = t_units < destination_size ? t_units : destination_size;
        const unichar_t *t_source = static_cast<const unichar_t *>(source);
        uint8_t *t_bytes = static_cast<uint8_t *>(destination);
        // Just the low byte survives: unit 0x0041 becomes 0x41, and 0x0141 becomes 0x41 as well,
        // so the conversion cannot be undone for units above 255.
        for (uindex_t i = 0; i < t_count; i++)
            t_bytes[i] = uint8_t(t_source[i]);
        return t_count;
    }
    // With UTF-16 on neither side nothing is converted, and zero is returned.
    return 0;
}

bool TQPosixSystemInterface::convertTextEncoding(uint32_t charset, const void *source, uindex_t source_length, void *destination, uindex_t *x_destination_size, uindex_t &r_written)
{
    return TQPosixConvertTextEncoding(charset, source, source_length, destination, x_destination_size, r_written);
}

int32_t TQPosixSystemInterface::getSystemError()
{
    // errno is overwritten by later library calls, so it has to be read straight after the call
    // that failed.
    return errno;
}

bool TQPosixSystemInterface::isInteractiveConsole(int32_t descriptor)
{
    return isatty(descriptor) != 0;
}

int32_t TQPosixSystemInterface::getErrno()
{
    return errno;
}

void TQPosixSystemInterface::setErrno(int32_t value)
{
    errno = value;
}

// Linux offers no other script language to hand text to.
void TQPosixSystemInterface::doAlternateLanguage(TQStringRef, TQStringRef)
{
    if (TQresult != nullptr)
        (void)TQresult->setCString("alternate language not found");
}

bool TQPosixSystemInterface::getAlternateLanguages(TQListRef &r_languages)
{
    // The shared empty list is retained, so the caller releases it like a list made for it.
    r_languages = TQValueRetain(kTQEmptyList);
    return true;
}

// Gathers the second word of each line whose first word is "nameserver" in any letter case. A file
// that cannot be opened gives an empty string and true, the same as a file naming no server; false
// comes just from making the string.
bool TQPosixReadNameServers(const char *path, TQStringRef &r_servers)
{
    std::string t_servers;
    FILE *t_file = fopen(path, "rb");
    if (t_file != nullptr)
    {
        // Words end at spaces, tabs and line ends, as a script's words do.
        auto t_word = [](const std::string &line, size_t &x_at) {
            const char *kSpace = " \t\r";
            size_t t_start = line.find_first_not_of(kSpace, x_at);
            if (t_start == std::string::npos)
            {
                x_at = line.size();
                return std::string();
            }
            // x_at carries the position from one call to the next. For "nameserver A" the first
            // call returns the keyword and leaves x_at at 10; the second skips the space, returns
            // "A" and leaves it at 12. Past the last word it returns an empty string.
            size_t t_end = line.find_first_of(kSpace, t_start);
            if (t_end == std::string::npos)
                t_end = line.size();
            x_at = t_end;
            return line.substr(t_start, t_end - t_start);
        };
        std::string t_line;
        int t_char;
        bool t_more = true;
        while (t_more)
        {
            t_char = fgetc(t_file);
            if (t_char != EOF && t_char != '\n')
            {
                t_line.push_back(char(t_char));
                continue;
            }
            // The loop flag is cleared before the line is examined, so a last line without a line
            // end is still processed.
            t_more = t_char != EOF;
            size_t t_at = 0;
            if (strcasecmp(t_word(t_line, t_at).c_str(), "nameserver") == 0)
            {
                std::string t_server = t_word(t_line, t_at);
                t_servers += t_server + "\n";
            }
            t_line.clear();
        }
        fclose(t_file);
    }
    // Each server was added with a line end after it, so the last one is dropped: "A\nB\n" becomes
    // "A\nB".
    if (!t_servers.empty())
        t_servers.pop_back();
    return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_servers.data()),
                                         uindex_t(t_servers.size()), r_servers);
}

// One element holding every server, one a line; the result holds the same
// text.
bool TQPosixSystemInterface::getDNSServers(TQListRef &r_servers)
{
    // Clearing first means that a failure further on does not leave an earlier command's result in
    // place.
    if (TQresult != nullptr)
        TQresult->clear();
    TQStringRef t_text = nullptr;
    if (!TQPosixReadNameServers("/etc/resolv.conf", t_text))
        return false;
    if (TQresult != nullptr)
        (void)TQresult->setValue(t_text);
    TQListRef t_list = nullptr;
    bool t_ok = TQListCreateMutableWithDelimiterChar('\n', t_list) && TQListAppend(t_list, t_text);
    // The local reference is given up whether or not the list could be made, so it does not leak
    // on the failure path.
    TQValueRelease(t_text);
    if (!t_ok)
    {
        TQValueRelease(t_list);
        return false;
    }
    r_servers = t_list;
    return true;
}

void TQPosixSystemInterface::showMessageDialog(TQStringRef title, TQStringRef message)
{
    TQGtkShowMessageDialog(title, message);
}

bool TQPosixSystemInterface::getNetworkInterfaces(TQStringRef &r_addresses)
{
    return TQPlatformGetNetworkInterfaces(r_addresses);
}
