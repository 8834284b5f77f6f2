// URL containers of scripts ("file:", "binfile:", "resfile:" served by the
// engine, every other URL handed to script handlers) and the two path helpers
// the whole engine shares. Paths are in the engine's form: "/" between
// components on every platform.
#pragma once

#include "foundation/value.h"

class TQExecContext;

// Whether the text looks like "scheme:rest".
[[nodiscard]] bool TQUrlHasScheme(TQStringRef string);

// The URL's content. Failures of the local schemes are worded in the result;
// a failed "getURL" handler fails the context. r_value is always set (the
// empty string when nothing was read).
void TQUrlGet(TQExecContext &ctxt, TQStringRef url, TQValueRef &r_value);
void TQUrlPut(TQExecContext &ctxt, TQStringRef url, TQValueRef data);

// Folder and leaf of a path (either out may be null). False only when a
// string could not be made.
[[nodiscard]] bool TQPathSplit(TQStringRef path, TQStringRef *r_folder, TQStringRef *r_leaf);
// The same, keeping "//server/share" and "X:" or "X:/" as the smallest folder.
[[nodiscard]] bool TQPathSplitWindows(TQStringRef path, TQStringRef *r_folder, TQStringRef *r_leaf);

// Removes "." and ".." segments and doubled "/" (a leading "//" stays; a
// trailing "/." or "/.." stays).
[[nodiscard]] bool TQPathResolveDotSegments(TQStringRef path, TQStringRef &r_path);

// Percent encoding over native bytes or, with utf8 set, UTF-8.
[[nodiscard]] bool TQStringURLEncode(TQStringRef string, bool utf8, TQStringRef &r_string);
[[nodiscard]] bool TQStringURLDecode(TQStringRef string, bool utf8, TQStringRef &r_string);
