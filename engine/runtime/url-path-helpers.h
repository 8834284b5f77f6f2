// Deciding whether a name is an internet address or an absolute path, and
// joining a folder and a relative path. Paths are in script form ("/"
// between folders); a drive letter ("X:") counts as a root too, so the same
// rules serve Windows paths.
#pragma once

#include "foundation/value.h"

// Begins with "http://", "https://" or "ftp://", in any case.
[[nodiscard]] bool TQUrlIsInternet(TQStringRef string);
// Begins with "/", or has ":" as its second character.
[[nodiscard]] bool TQPathIsAbsolute(TQStringRef string);
// The folder and the relative path joined by exactly one "/" (none after a
// folder that ends with "/" or is a bare drive). False only when a string
// could not be made.
[[nodiscard]] bool TQPathAppend(TQStringRef folder, TQStringRef relative, TQStringRef &r_path);
