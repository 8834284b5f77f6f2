// URL containers of scripts ("file:", "binfile:", "resfile:" served by the
// engine, every other URL handed to script handlers) and the two path helpers
// the whole engine shares. Paths are in the engine's form: "/" between
// components on every platform.
#pragma once

#include "foundation/value.h"

class TQObjectHandle;
struct TQNumberFormat;

// Whether the text looks like "scheme:rest".
[[nodiscard]] bool TQUrlHasScheme(TQStringRef string);

// The URL's content. Failures of the local schemes are worded in the result;
// false when the caller's script fails: a failed "getURL" handler, or no
// memory for its message. The owner (the script's object; null for the
// default stack's card) receives the handler message. r_value is always set
// (the empty string when nothing was read).
[[nodiscard]] bool TQUrlGet(TQObjectHandle *owner, TQStringRef url, TQValueRef &r_value);
// Stores the data. Failures of the local schemes are worded in the result;
// false when the caller's script fails: data without the text or bytes a
// scheme needs (numbers formatted with the number format), or a failed
// "putURL" handler.
[[nodiscard]] bool TQUrlPut(TQObjectHandle *owner, const TQNumberFormat &number_format, TQStringRef url,
                            TQValueRef data);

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
