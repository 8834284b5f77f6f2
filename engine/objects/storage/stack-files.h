// The stack-file envelope (header, the bytes around the stack record), the
// script-only text form, plain files on disk for the readers and writers,
// and the deployed start-up that finds and opens the application.
#pragma once

#include "engine/runtime/file-handles.h"
#include "foundation/value.h"

#include <cstdint>

class TQDispatch;
class TQStack;

// The newest format read and written; 8101 and later are refused.
constexpr uint32_t kTQStackFileNewestVersion = 8100;

// ---- the envelope ----

// Checks the 8-byte "KWEX" form and computes its version.
[[nodiscard]] bool TQStackFileParseHeader(const uint8_t header[8], uint32_t &r_version);
// 8 bytes, else 255 as the legacy form; the handle stands after the header.
// 2 when neither, with "stack was corrupted by a non-binary file transfer"
// in the result for a legacy marker after a CR LF.
uint32_t TQStackFileCheckHeader(TQFileHandle *handle, uint32_t &r_version);
const uint8_t *TQStackFileHeaderForVersion(uint32_t version, uint32_t &r_length);
uint32_t TQStackFileFormatForVersion(uint32_t version);

// ---- plain files ----

// A handle over a file on disk that reads, or creates or truncates and
// writes. Null when it cannot be opened.
constexpr uint32_t kTQStackFileRead = 0;
constexpr uint32_t kTQStackFileWrite = 1;
TQFileHandle *TQStackFileOpen(TQStringRef path, uint32_t mode);

// ---- script-only text ----

// The stack a script-only text makes (decoded, line endings found and
// normalised); false with no stack when the text's first line is no header,
// or out of memory.
[[nodiscard]] bool TQScriptOnlyStackCreate(const uint8_t *bytes, uindex_t length, TQStack *&r_stack);
// The bytes a script-only stack saves as (new[] array, the caller's).
[[nodiscard]] bool TQScriptOnlyStackEncode(TQStack *stack, uint8_t *&r_bytes, uindex_t &r_length);

// ---- deployed start-up ----

// The `.project` section: its word, then the capsule's bytes when the word
// is above 0. Null means word 0 (the first script argument names the stack
// file). The program sets it before engine open.
extern const uint8_t *g_project_section;

// The platform's single-instance relay: hands this start's command line to a
// running copy of the application named by the identity text; true when one
// took it. Null (the default) where the platform has none.
typedef bool (*TQDeployRelaunchHandler)(TQStringRef identity_text);
void TQDeploySetRelaunchHandler(TQDeployRelaunchHandler handler);

// 0 on success, 2 with the reason (if any) in the result. An application
// carried in the program whose main stack handles "relaunch" asks for the
// relay: when a running copy takes the start, this one quits with status 0.
uint32_t TQDeployedStartup(TQDispatch *dispatch, const TQStringRef *script_arguments, uindex_t count);
