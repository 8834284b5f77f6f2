// The deployed capsule: one raw-deflate stream that, inflated, is a sequence
// of typed records. The reader inflates as it goes, offering each record's
// payload to a handler as a read-only handle that draws straight from the
// inflater, so no record is ever held whole.
#pragma once

#include "engine/runtime/file-handles.h"
#include "foundation/value.h"

#include <cstdint>
#include <vector>

class TQObject;

// Record types.
constexpr uint32_t kTQCapsuleEnd = 0;
constexpr uint32_t kTQCapsuleChecksum = 2;
constexpr uint32_t kTQCapsuleMainStack = 3;
constexpr uint32_t kTQCapsuleMainScriptStack = 4;
constexpr uint32_t kTQCapsuleExternal = 5;
constexpr uint32_t kTQCapsuleModule = 6;
constexpr uint32_t kTQCapsuleStack = 7;
constexpr uint32_t kTQCapsuleScriptStack = 8;
constexpr uint32_t kTQCapsuleRedirect = 9;
constexpr uint32_t kTQCapsuleStartupScript = 10;
constexpr uint32_t kTQCapsuleFontMap = 11;
constexpr uint32_t kTQCapsuleLibraryMapping = 12;

// Input is fed in multiples of 4 bytes, at most this many at a time; the
// look-ahead of inflated bytes is as large.
constexpr uint32_t kTQCapsuleBufferSize = 4096;

// False stops the reading. The digest is the MD5 of every inflated byte
// before the record's header; the payload handle stays the reader's.
typedef bool (*TQCapsuleRecordHandler)(void *context, const uint8_t digest[16], uint32_t type, uint32_t length,
                                       TQFileHandle *payload);

struct TQCapsuleReader;

[[nodiscard]] bool TQCapsuleReaderCreate(TQCapsuleRecordHandler handler, void *context, TQCapsuleReader *&r_reader);
// The bytes are not copied: they must outlive the reader.
[[nodiscard]] bool TQCapsuleReaderAddData(TQCapsuleReader *reader, const void *bytes, uint32_t length, bool last);
// The part of the file from offset to its end; false when it cannot be
// opened. The file is closed once used up or with the reader.
[[nodiscard]] bool TQCapsuleReaderAddFile(TQCapsuleReader *reader, const char *path, uint64_t offset, bool last);
// Runs the records until the end of the data, the first handler that fails,
// an inflater error or a cut header. True only when all input was used.
[[nodiscard]] bool TQCapsuleReaderProcess(TQCapsuleReader *reader);
void TQCapsuleReaderDestroy(TQCapsuleReader *reader);

// A record's whole payload of the declared length. It grows as bytes arrive,
// so a false length ends at the end of the data instead of in one huge
// allocation.
[[nodiscard]] bool TQCapsuleReadPayload(TQFileHandle *payload, uint32_t length, std::vector<uint8_t> &r_bytes);

// ---- the record handler of deployed start-up ----

// What start-up lends the handler to act on records; a missing operation
// makes its records fail. Each answers success; the stack readers give the
// stack they read (the main stack) or register it themselves (the others).
struct TQCapsuleStartupOperations
{
    bool (*readMainStack)(TQFileHandle *payload, uint32_t length, bool script_only, TQObject *&r_stack);
    bool (*readStack)(TQFileHandle *payload, uint32_t length, bool script_only);
    // Runs the text as the body of a handler with the main stack as target.
    void (*runStartupScript)(TQObject *main_stack, TQStringRef script);
    bool (*addLibraryMapping)(TQStringRef text);
    // Loads the modules of the byte code as one extension library; a
    // failure's text goes into r_error (a new string, or left null).
    // Without it, the installed module loader.
    bool (*loadModules)(const uint8_t *bytes, uint32_t length, TQStringRef &r_error);
    // Loads the external at the path; without it, the installed loader.
    bool (*loadExternal)(TQStringRef path);
};

// Adds the external library at the path to the engine's list of externals.
// The extensions layer installs its loader at start-up; until it does, no
// external loads. A null loader restores that default.
typedef bool (*TQCapsuleExternalLoader)(TQStringRef path);
void TQCapsuleSetExternalLoader(TQCapsuleExternalLoader loader);
bool TQCapsuleExternalLoaderIsInstalled();

// Loads a module record's byte code as one set of extension modules; a
// failure's text goes into r_error (a new string, or left null). The
// extensions layer installs it at start-up; until then module records fail.
typedef bool (*TQCapsuleModuleLoader)(const uint8_t *bytes, uint32_t length, TQStringRef &r_error);
void TQCapsuleSetModuleLoader(TQCapsuleModuleLoader loader);

struct TQCapsuleContext
{
    const TQCapsuleStartupOperations *operations = nullptr;
    TQObject *main_stack = nullptr;
    bool end_seen = false;
};

// Acts on one record (the context is a TQCapsuleContext); a failure puts its
// text into the result.
bool TQCapsuleHandleRecord(void *context, const uint8_t digest[16], uint32_t type, uint32_t length,
                           TQFileHandle *payload);
