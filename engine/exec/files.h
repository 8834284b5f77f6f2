// Files, serial devices, processes and the standard streams as scripts use
// them by name: opening and closing, timed reads, writes and seeks, the
// shell, kill, launches, folder listings and the file-system operations.
//
// Outcomes for the script user are texts in the result; bad operands and
// secure-mode refusals are execution errors. Main thread only.
#pragma once

#include "engine/script/function-ids.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQFileHandle;

enum TQOpenMode : uint32_t
{
    kTQOpenModeAppend = 0,
    kTQOpenModeNeither = 1,
    kTQOpenModeRead = 3,
    kTQOpenModeWrite = 4,
    kTQOpenModeUpdate = 5,
};

enum TQFileEncoding : uint32_t
{
    kTQFileEncodingDetect = 0,
    kTQFileEncodingNative = 1,
    kTQFileEncodingUTF8 = 2,
    kTQFileEncodingUTF16 = 3,
    kTQFileEncodingUTF16LE = 4,
    kTQFileEncodingUTF16BE = 5,
    kTQFileEncodingUTF32 = 6,
    kTQFileEncodingUTF32LE = 7,
    kTQFileEncodingUTF32BE = 8,
    kTQFileEncodingBinary = 9,
};

enum TQReadStatus : uint32_t
{
    kTQReadStatusComplete = 0,
    kTQReadStatusError = 2,
    kTQReadStatusEnd = 3,
    kTQReadStatusTimedOut = 4,
};

// Chunk kinds of reads and writes.
enum TQFileChunk : uint32_t
{
    kTQFileChunkByte = 1,
    kTQFileChunkChar = 2,
    kTQFileChunkCodepoint = 3,
    kTQFileChunkCodeunit = 4,
    kTQFileChunkInt1 = 5,
    kTQFileChunkInt2 = 6,
    kTQFileChunkInt4 = 7,
    kTQFileChunkInt8 = 8,
    kTQFileChunkItem = 9,
    kTQFileChunkLine = 10,
    kTQFileChunkReal4 = 12,
    kTQFileChunkReal8 = 13,
    kTQFileChunkWord = 16,
    kTQFileChunkUInt1 = 18,
    kTQFileChunkUInt2 = 19,
    kTQFileChunkUInt4 = 20,
    kTQFileChunkUInt8 = 21,
};

// Time-limit units: the function ids of their words.
constexpr uint32_t kTQTimeUnitMilliseconds = kTQFunctionMilliseconds;
constexpr uint32_t kTQTimeUnitSeconds = kTQFunctionSeconds;
constexpr uint32_t kTQTimeUnitTicks = kTQFunctionTicks;

struct TQSignalName
{
    const char *name;
    int32_t number;
};
// The signal names kill accepts, searched from the last row, caselessly.
extern const TQSignalName kTQSignalNames[38];
// The number of a signal name; 15 for a name not in the table.
int32_t TQFilesSignalNumber(const char *name);

// The duration in seconds.
double TQFilesTimeLimit(double duration, uint32_t unit);

// ---- the reading machinery ----

// What a read works on: the handle, the process-table index when the handle
// is a process's output (-1 otherwise), the time left (decreased by the
// waits) and the outcome. look_ahead, when not null, is where characters
// read beyond a character's end are kept for the next read.
struct TQFileReader
{
    TQExecContext *ctxt;
    TQFileHandle *handle;
    int32_t process;
    double time_left;
    TQReadStatus status;
    TQStringRef *look_ahead;
};

// Text reads up to a delimiter from a file or memory take this many bytes
// first, then twice as many each time until the delimiter is among them.
constexpr uindex_t kTQFilesReadBlock = 256;

// Appends one character (one or two UTF-16 units) read in the encoding to the
// mutable text; the number of units appended.
uindex_t TQFilesReadCharacter(TQFileReader &x_reader, uint32_t encoding, bool no_wait, TQStringRef text);
// count items of a kind: bytes as data (binary) or native text, numbers as
// comma-separated text.
[[nodiscard]] bool TQFilesReadBinaryChunks(TQFileReader &x_reader, uint32_t kind, uint32_t count, uint32_t encoding, TQValueRef &r_value);
[[nodiscard]] bool TQFilesReadCharacterChunks(TQFileReader &x_reader, uint32_t kind, uint32_t count, uint32_t encoding, TQStringRef &r_text);
// Up to count chunk ends: the delimiter, or white space in words mode.
[[nodiscard]] bool TQFilesReadTextUntil(TQFileReader &x_reader, uint32_t count, TQStringRef delimiter, bool words, uint32_t encoding, TQStringRef &r_text);
[[nodiscard]] bool TQFilesReadBinaryUntil(TQFileReader &x_reader, uint32_t count, TQStringRef delimiter, bool words, TQDataRef &r_data);
// Lines, items and words by delimiter; everything else by kind.
[[nodiscard]] bool TQFilesReadChunks(TQFileReader &x_reader, uint32_t kind, uint32_t count, uint32_t encoding, TQValueRef &r_value);

// ---- open files and drivers ----

void TQFilesExecOpenFile(TQExecContext &ctxt, TQNameRef name, uint32_t mode, uint32_t encoding);
void TQFilesExecOpenDriver(TQExecContext &ctxt, TQNameRef name, uint32_t mode, uint32_t encoding);
void TQFilesExecCloseFile(TQExecContext &ctxt, TQNameRef name);
void TQFilesExecCloseDriver(TQExecContext &ctxt, TQNameRef name);
void TQFilesEvalOpenFiles(TQExecContext &ctxt, TQStringRef &r_text);

// ---- reads ----
// Each puts the outcome into the result and the value read into "it"; the
// Fetch forms hand the value out instead (null when nothing was read) and
// leave "it" alone.

// The result text of a status, "it" from the value (text with its line
// endings made line feeds).
void TQFilesSetReadResult(TQExecContext &ctxt, TQValueRef value, TQReadStatus status, bool is_text);

// Position forms: 0 at the current position, 1 at an absolute position, 2
// from the end (the position then 0 or negative).
enum TQFilePosition : uint32_t
{
    kTQFilePositionCurrent = 0,
    kTQFilePositionAt = 1,
    kTQFilePositionFromEnd = 2,
};

[[nodiscard]] bool TQFilesFetchFromFileFor(TQExecContext &ctxt, TQNameRef name, uint32_t position_form, int64_t position, uint32_t count, uint32_t kind, double duration, uint32_t unit, TQValueRef &r_value, TQReadStatus &r_status);
[[nodiscard]] bool TQFilesFetchFromFileUntil(TQExecContext &ctxt, TQNameRef name, uint32_t position_form, int64_t position, TQStringRef delimiter, double duration, uint32_t unit, TQValueRef &r_value, TQReadStatus &r_status);
[[nodiscard]] bool TQFilesFetchFromProcessFor(TQExecContext &ctxt, TQNameRef name, uint32_t count, uint32_t kind, double duration, uint32_t unit, TQValueRef &r_value, TQReadStatus &r_status);
[[nodiscard]] bool TQFilesFetchFromProcessUntil(TQExecContext &ctxt, TQNameRef name, TQStringRef delimiter, double duration, uint32_t unit, TQValueRef &r_value, TQReadStatus &r_status);

void TQFilesExecReadFromFileFor(TQExecContext &ctxt, bool is_driver, TQNameRef name, uint32_t count, uint32_t kind, double duration, uint32_t unit);
void TQFilesExecReadFromFileAtFor(TQExecContext &ctxt, bool is_driver, TQNameRef name, int64_t position, uint32_t count, uint32_t kind, double duration, uint32_t unit);
void TQFilesExecReadFromFileAtEndFor(TQExecContext &ctxt, bool is_driver, TQNameRef name, int64_t offset, uint32_t count, uint32_t kind, double duration, uint32_t unit);
void TQFilesExecReadFromFileUntil(TQExecContext &ctxt, bool is_driver, TQNameRef name, TQStringRef delimiter, double duration, uint32_t unit);
void TQFilesExecReadFromFileAtUntil(TQExecContext &ctxt, bool is_driver, TQNameRef name, int64_t position, TQStringRef delimiter, double duration, uint32_t unit);
void TQFilesExecReadFromFileAtEndUntil(TQExecContext &ctxt, bool is_driver, TQNameRef name, int64_t offset, TQStringRef delimiter, double duration, uint32_t unit);
void TQFilesExecReadFromProcessFor(TQExecContext &ctxt, TQNameRef name, uint32_t count, uint32_t kind, double duration, uint32_t unit);
void TQFilesExecReadFromProcessUntil(TQExecContext &ctxt, TQNameRef name, TQStringRef delimiter, double duration, uint32_t unit);
void TQFilesExecReadFromStdinFor(TQExecContext &ctxt, uint32_t count, uint32_t kind, double duration, uint32_t unit);
void TQFilesExecReadFromStdinUntil(TQExecContext &ctxt, TQStringRef delimiter, double duration, uint32_t unit);

// ---- writes and seeks ----

// Encodes the text for the kind and encoding and writes it.
void TQFilesWriteChunks(TQExecContext &ctxt, TQFileHandle *handle, TQStringRef text, uint32_t kind, uint32_t encoding, TQReadStatus &r_status);
void TQFilesExecWriteToStdout(TQExecContext &ctxt, TQStringRef text, uint32_t kind);
void TQFilesExecWriteToStderr(TQExecContext &ctxt, TQStringRef text, uint32_t kind);
void TQFilesExecWriteToFile(TQExecContext &ctxt, TQNameRef name, TQStringRef text, uint32_t kind);
// Negative: from the end; otherwise an absolute zero-based position.
void TQFilesExecWriteToFileAt(TQExecContext &ctxt, TQNameRef name, TQStringRef text, uint32_t kind, int64_t position);
void TQFilesExecWriteToFileAtEnd(TQExecContext &ctxt, TQNameRef name, TQStringRef text, uint32_t kind);
void TQFilesExecWriteToProcess(TQExecContext &ctxt, TQNameRef name, TQStringRef text, uint32_t kind);
void TQFilesExecSeekTo(TQExecContext &ctxt, int64_t position, TQNameRef name);
void TQFilesExecSeekRelative(TQExecContext &ctxt, int64_t offset, TQNameRef name);
void TQFilesExecSeekToEnd(TQExecContext &ctxt, TQNameRef name);
// Shared by the three above: from the end, from the current position, or
// from the start.
void TQFilesSeekFile(TQExecContext &ctxt, TQNameRef name, bool from_end, bool relative, int64_t offset);

// ---- processes ----

void TQFilesExecOpenProcess(TQExecContext &ctxt, TQNameRef name, uint32_t mode, uint32_t encoding);
void TQFilesExecOpenElevatedProcess(TQExecContext &ctxt, TQNameRef name, uint32_t mode, uint32_t encoding);
void TQFilesExecCloseProcess(TQExecContext &ctxt, TQNameRef name);
void TQFilesExecKillProcess(TQExecContext &ctxt, TQStringRef name, TQStringRef signal);
void TQFilesEvalShell(TQExecContext &ctxt, TQStringRef command, TQStringRef &r_output);
void TQFilesExecLaunchUrl(TQExecContext &ctxt, TQStringRef url);
void TQFilesExecLaunchDocument(TQExecContext &ctxt, TQStringRef path);
void TQFilesExecLaunchApplication(TQExecContext &ctxt, TQStringRef program, TQStringRef document);
void TQFilesEvalOpenProcesses(TQExecContext &ctxt, TQStringRef &r_text);
void TQFilesEvalOpenProcessIds(TQExecContext &ctxt, TQStringRef &r_text);
void TQFilesEvalProcessId(TQExecContext &ctxt, int32_t &r_pid);
void TQFilesEvalThereIsAProcess(TQExecContext &ctxt, TQStringRef name, bool negated, bool &r_result);

// ---- folders and the file system ----

// Lines of names, or detailed lines; folders start with "..". Empty when
// the folder cannot be listed.
void TQFilesEvalFileListing(TQExecContext &ctxt, TQStringRef folder, bool files, bool detailed, bool utf8, TQStringRef &r_text);
void TQFilesExecRename(TQExecContext &ctxt, TQStringRef from, TQStringRef to);
void TQFilesExecDeleteFile(TQExecContext &ctxt, TQStringRef path);
void TQFilesExecCreateFolder(TQExecContext &ctxt, TQStringRef path);
void TQFilesExecCreateAlias(TQExecContext &ctxt, TQStringRef alias, TQStringRef target);
void TQFilesEvalThereIsAFile(TQExecContext &ctxt, TQStringRef path, bool negated, bool &r_result);
void TQFilesEvalThereIsAFolder(TQExecContext &ctxt, TQStringRef path, bool negated, bool &r_result);
void TQFilesEvalDiskSpace(TQExecContext &ctxt, double &r_bytes);
void TQFilesEvalTempName(TQExecContext &ctxt, TQStringRef &r_name);
