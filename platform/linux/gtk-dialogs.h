// The parts of GTK's file choosers that need no dialog: the filters made
// from the script's descriptions, and the local path of a chosen URI.
#pragma once

#include "foundation/string.h"

// A description "name|ext1,ext2" names a filter and its extensions; one
// without "|" makes no filter (false). The patterns, one per line: "*" for
// "All files" (any case), else "*.ext" per extension, "*." for none.
[[nodiscard]] bool TQGtkDialogFilterFromDescription(TQStringRef description, TQStringRef &r_name,
                                                    TQStringRef &r_patterns);

// The local file a "file:" URI names, its escapes decoded by GLib
// (g_filename_from_uri); false for any other URI or without GLib.
[[nodiscard]] bool TQGtkDialogPathFromUri(const char *uri, TQStringRef &r_path);
