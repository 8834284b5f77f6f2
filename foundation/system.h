// The system layer: the foundation's thin interface to the operating system
// (command line, libraries, random data, standard streams, files and folders).
// Every operation returns true on success; what it makes goes to an
// out-parameter the caller owns. A failure with a reason leaves a pending error.
#pragma once

#include <cstdio>

#include "foundation/stream.h"
#include "foundation/value.h"

// A loaded shared library: a custom value holding the loader's handle.
struct TQSLibraryObj : TQValueObj {};
typedef TQSLibraryObj *TQSLibraryRef;

// "kestrix.system.Library".
extern TQTypeInfoRef kTQSLibraryTypeInfo;

// Stream errors: "com.kestrix.stream.IOError" and "com.kestrix.stream.EndOfFileError".
extern TQTypeInfoRef kTQSStreamIOErrorTypeInfo;
extern TQTypeInfoRef kTQSStreamEndOfFileErrorTypeInfo;

// File errors: "kestrix.lang.FileIOError", "kestrix.lang.EndOfFileError" (made
// for other users; nothing here raises it) and "kestrix.lang.InvalidFilenameError".
extern TQTypeInfoRef kTQSFileIOErrorTypeInfo;
extern TQTypeInfoRef kTQSFileEndOfFileErrorTypeInfo;
extern TQTypeInfoRef kTQSFileInvalidPathErrorTypeInfo;

// Called by the program entry right after the foundation starts (and stopped
// before it ends); not part of TQFoundationInitialize.
[[nodiscard]] bool TQSInitialize();
void TQSFinalize();

// ---- Command line ----

// Argument 0 becomes the name, the rest the arguments, each converted from the
// system character set. A count of 0 gives the empty name and no arguments.
[[nodiscard]] bool TQSCommandLineCapture(uindex_t arg_count, const char *const *args);
[[nodiscard]] bool TQSCommandLineSetName(TQStringRef name);
[[nodiscard]] bool TQSCommandLineSetArguments(TQProperListRef arguments);
[[nodiscard]] bool TQSCommandLineSetFilename(TQStringRef filename);
// The empty string (or the empty list) when nothing is stored.
[[nodiscard]] bool TQSCommandLineGetName(TQStringRef &r_name);
[[nodiscard]] bool TQSCommandLineGetArguments(TQProperListRef &r_arguments);
[[nodiscard]] bool TQSCommandLineGetFilename(TQStringRef &r_filename);

// ---- Operating-system errors ----

void TQSErrorReset();
int TQSErrorGetCode();
[[nodiscard]] bool TQSErrorGetDescription(int code, TQStringRef &r_description);

// ---- Libraries ----
// Loading never leaves a pending error except for an invalid path: callers
// test the result and report in their own words.

// The file name suffix of the system's shared libraries, without its dot:
// "so", or "dll" on Windows.
const char *TQSLibraryGetSuffix();
// A path beginning with "./" names a file in the program's own folder, never
// in the current folder.
[[nodiscard]] bool TQSLibraryCreateWithPath(TQStringRef path, TQSLibraryRef &r_library);
// The library (or the main program) that holds the address.
[[nodiscard]] bool TQSLibraryCreateWithAddress(void *address, TQSLibraryRef &r_library);
[[nodiscard]] bool TQSLibraryCopyNativePath(TQSLibraryRef library, TQStringRef &r_path);
[[nodiscard]] bool TQSLibraryCopyPath(TQSLibraryRef library, TQStringRef &r_path);
// Null when the symbol is absent.
[[nodiscard]] void *TQSLibraryLookupSymbol(TQSLibraryRef library, TQStringRef symbol);

// ---- Random data from the system ----

[[nodiscard]] bool TQSRandomData(uindex_t count, TQDataRef &r_data);
// In [0, 1); a quiet NaN when the system has no random data to give.
double TQSRandomReal();

// ---- Standard streams ----
// Unbuffered streams over the C library's standard streams, shared while the
// C library keeps the same FILE objects.

[[nodiscard]] bool TQSStreamGetStandardOutput(TQStreamRef &r_stream);
[[nodiscard]] bool TQSStreamGetStandardInput(TQStreamRef &r_stream);
[[nodiscard]] bool TQSStreamGetStandardError(TQStreamRef &r_stream);

// ---- Architecture ----

// "x86" in the 32-bit build, "x86_64" in the 64-bit one.
[[nodiscard]] bool TQSInfoGetArchitecture(TQStringRef &r_architecture);

// ---- Files and folders ----

enum TQSFileType : uint32_t
{
    kTQSFileTypeRegular = 1,
    kTQSFileTypeDirectory = 2,
    kTQSFileTypeSymbolicLink = 0x20,
    kTQSFileTypeUnsupported = 0x80000000u,
};

enum TQSFileOpenMode : uint32_t
{
    kTQSFileOpenModeRead = 1,
    kTQSFileOpenModeWrite = 2,
    kTQSFileOpenModeAppend = 4,
    kTQSFileOpenModeCreateExclusive = 8,  // only together with write
};

[[nodiscard]] bool TQSFileGetContents(TQStringRef path, TQDataRef &r_data);
// Replaces the file through a temporary file in the same folder and a rename,
// so that readers see the old or the new content, never a mix.
[[nodiscard]] bool TQSFileSetContents(TQStringRef path, TQDataRef data);
// A stream over the file: reads start at the current position; writes go to
// the end only in append modes and are made in place otherwise.
[[nodiscard]] bool TQSFileCreateStream(TQStringRef path, uint32_t mode, TQStreamRef &r_stream);
[[nodiscard]] bool TQSFileDelete(TQStringRef path);
[[nodiscard]] bool TQSFileCreateDirectory(TQStringRef path);
[[nodiscard]] bool TQSFileDeleteDirectory(TQStringRef path);
// Entry names without "." and "..", unsorted.
[[nodiscard]] bool TQSFileGetDirectoryEntries(TQStringRef path, TQProperListRef &r_entries);
[[nodiscard]] bool TQSFileGetType(TQStringRef path, bool follow_links, TQSFileType &r_type);
[[nodiscard]] bool TQSFileGetCurrentDirectory(TQStringRef &r_path);
[[nodiscard]] bool TQSFilePathIsAbsolute(TQStringRef path);

// ---- Shared by the layer's own files ----

// Checks that the path survives the trip to the system character set and back
// and gives its system form (free with TQMemoryDeallocate).
[[nodiscard]] bool TQSFilePathToNative(TQStringRef path, char *&r_native_path);
// A stream over an open FILE, which the stream closes when it goes (the
// standard streams' FILEs are the process's and stay open). Append streams write at the end of the file.
[[nodiscard]] bool TQSStdioStreamCreate(FILE *file, bool append, TQStreamRef &r_stream);
// Always false.
bool TQSStreamThrowIOError(const char *message, int error_code);
bool TQSFileThrowIOError(TQStringRef path, const char *message, int error_code);
// The named type of the name bound to the type (which it consumes), or the
// binding that an earlier start-up left when some value kept the named type.
[[nodiscard]] bool TQSBindNamedType(const char *name, TQTypeInfoRef type, TQTypeInfoRef &r_named);
[[nodiscard]] bool TQSNamedErrorTypeCreate(const char *name, const char *domain, const char *message, TQTypeInfoRef &r_type);
// Start-up and shut-down of the file error types.
[[nodiscard]] bool TQSFileInitialize();
void TQSFileFinalize();
