// GTK's own file, folder, colour, printer and page setup dialogs, and its
// message box. GTK is reached through the entry points bound at run time;
// each dialog runs modally in GTK's loop, above the window of the default
// (else the top) stack, while a timer keeps the engine's windows repainted.
#pragma once

#include "engine/runtime/colour.h"
#include "foundation/string.h"

#include <cstdint>

struct TQDialogNativeChoosers;

// GTK made ready for the dialogs, once for the process; false without GTK
// or without the entry points the dialogs need.
bool TQGtkInitialize();
// Whether the dialogs could run: GTK and their entry points are there.
bool TQGtkDialogsAvailable();

// Flags of the file choosers.
enum : uint32_t
{
    kTQGtkDialogSeveral = 2,
    kTQGtkDialogReportFilter = 4,
};

// Each answers true; the outcome is in the out-values. Nothing chosen leaves
// the files null and, for answer file, "Cancel" in the filter. Several
// files come one per line. Null prompts, titles and paths are absent.
bool TQGtkAnswerFile(TQStringRef prompt, TQStringRef title, const TQStringRef *filters, uindex_t filter_count,
                     TQStringRef initial, uint32_t flags, TQStringRef &r_files, TQStringRef &r_filter);
// The filter is the current one's name also when nothing was chosen.
bool TQGtkAskFile(TQStringRef prompt, TQStringRef title, const TQStringRef *filters, uindex_t filter_count,
                  TQStringRef initial, uint32_t flags, TQStringRef &r_file, TQStringRef &r_filter);
bool TQGtkAnswerFolder(TQStringRef prompt, TQStringRef title, TQStringRef initial, uint32_t flags,
                       TQStringRef &r_folder);
bool TQGtkAnswerColor(TQStringRef title, const TQColor &initial, bool &r_chosen, TQColor &r_colour);

// What the page setup chose: the paper upright in points and the
// orientation (0 portrait, 1 reverse portrait, 2 landscape, 3 reverse
// landscape).
struct TQGtkPaperChoice
{
    int32_t width;
    int32_t height;
    int32_t orientation;
};
// What the printer setup chose. The texts are the caller's (free()).
struct TQGtkPrinterChoice
{
    char *printer_name;
    // 1 the spooler, 2 a file.
    int32_t output_kind;
    char *output_file;
    // The paper of the dialog's page setup, when it gave one.
    bool has_paper;
    TQGtkPaperChoice paper;
};
enum TQGtkDialogOutcome
{
    kTQGtkDialogChosen,
    kTQGtkDialogCancelled,
    kTQGtkDialogFailed,
};
TQGtkDialogOutcome TQGtkPrinterSetup(TQGtkPrinterChoice &r_choice);
TQGtkDialogOutcome TQGtkPageSetup(TQGtkPaperChoice &r_choice);

// The printer the dialog chose and its output. GTK's file printer is known by
// being virtual (its name is translated): it writes the local file of the
// output URI, and fails when that URI names none.
[[nodiscard]] bool TQGtkPrinterChoiceFrom(const char *printer_name, bool is_virtual, const char *output_uri,
                                          TQGtkPrinterChoice &r_choice);
// GTK's paper size for the orientation (GtkPageOrientation) brought upright.
TQGtkPaperChoice TQGtkPaperChoiceFrom(double width, double height, int32_t gtk_orientation);

// A modal information box with one Close button; nothing without GTK.
void TQGtkShowMessageDialog(TQStringRef title, TQStringRef message);

// The choosers the answer and ask commands use when the driver offers them.
const TQDialogNativeChoosers &TQGtkNativeChoosers();

// A description "name|ext1,ext2" names a filter and its extensions; one
// without "|" makes no filter (false). The patterns, one per line: "*" for
// "All files" (any case), else "*.ext" per extension, "*." for none.
[[nodiscard]] bool TQGtkDialogFilterFromDescription(TQStringRef description, TQStringRef &r_name,
                                                    TQStringRef &r_patterns);

// The local file a "file:" URI names, its escapes decoded by GLib
// (g_filename_from_uri); false for any other URI or without GLib.
[[nodiscard]] bool TQGtkDialogPathFromUri(const char *uri, TQStringRef &r_path);
