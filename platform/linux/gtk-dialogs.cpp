/*
 * Runs GTK 2's file, folder, colour, print, page setup and message dialogs and turns the answers
 * into engine strings and plain structs. Each passes TQGtkInitialize before it makes a widget;
 * that binds s_gtk_dialogs, starts GTK and sets up the remembered folders once. All but the
 * message box are placed above their owner window and run with a repaint timer. Answers are read
 * from the live dialog, so CloseDialog comes last. The engine reaches the choosers through the
 * table from TQGtkNativeChoosers; the filter, URI, printer and paper conversions work without a
 * dialog.
 */
#include "platform/linux/gtk-dialogs.h"

#include "engine/exec/dialogs.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string-split.h"
#include "platform/linux/glib-loader.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "platform/linux/desktop-libraries.h"

namespace
{

// These must match GLib's own signatures, because the addresses from dlsym are cast to them
// unchecked.
typedef gchar *(*FilenameFromUri)(const gchar *uri, gchar **hostname, GError **error);
typedef void (*Free)(gpointer memory);

struct UriFunctions
{
    FilenameFromUri filename_from_uri;
    Free free;
};

// GLib's, looked up once in the library the program loaded.
const UriFunctions &BindUriFunctions()
{
    // A static local runs its initialiser once, on the first call. The library handle is never
    // closed, so the addresses stay valid; if the library or a name is not found the pointer stays
    // null, and LocalFileOfUri tests for that.
    static UriFunctions s_functions = [] {
        UriFunctions t_functions = {nullptr, nullptr};
        if (void *t_library = dlopen(kTQGLibFileName, RTLD_NOW | RTLD_LOCAL))
        {
            t_functions.filename_from_uri =
                reinterpret_cast<FilenameFromUri>(dlsym(t_library, "g_filename_from_uri"));
            t_functions.free = reinterpret_cast<Free>(dlsym(t_library, "g_free"));
        }
        return t_functions;
    }();
    return s_functions;
}

// The file a "file:" URI names, in the file system's bytes (free() it); null
// for any other URI.
char *LocalFileOfUri(const char *uri)
{
    const UriFunctions &t_glib = BindUriFunctions();
    if (uri == nullptr || t_glib.filename_from_uri == nullptr || t_glib.free == nullptr)
        return nullptr;
    gchar *t_file = t_glib.filename_from_uri(uri, nullptr, nullptr);
    if (t_file == nullptr)
        return nullptr;
    // Copied so that callers can use free(), while GLib's own text goes back through g_free.
    char *t_copy = strdup(t_file);
    t_glib.free(t_file);
    return t_copy;
}

// Keeps the patterns one a line: the newline goes in only before a second or later pattern, so
// "*.txt" followed by "jpg" gives "*.txt", a newline and "*.jpg", with none at the end.
bool AppendPattern(TQStringRef patterns, const char *prefix, TQStringRef extension)
{
    return (TQStringIsEmpty(patterns) || TQStringAppendChar(patterns, '\n')) &&
           TQStringAppendFormat(patterns, "%s%@", prefix, extension);
}

}  // namespace

// Splits a description into a label and its patterns: "Text files|txt,text|" gives the name "Text
// files" and the lines "*.txt" and "*.text". What follows the second bar is cut off and dropped.
// Without any bar the answer is false; on success the caller owns both strings.
bool TQGtkDialogFilterFromDescription(TQStringRef description, TQStringRef &r_name, TQStringRef &r_patterns)
{
    uindex_t t_bar;
    if (!TQStringFirstIndexOfChar(description, '|', 0, kTQStringCompareExact, t_bar))
        return false;
    TQStringRef t_name = nullptr, t_rest = nullptr, t_extensions = nullptr, t_after = nullptr, t_patterns = nullptr;
    bool t_ok = TQStringDivideAtIndex(description, t_bar, t_name, t_rest) &&
                TQStringDivideAtChar(t_rest, '|', kTQStringCompareExact, t_extensions, t_after) &&
                TQStringCreateMutable(0, t_patterns);
    // The label alone decides here, in any mix of case: "all files|txt|" still gets the pattern
    // "*", and its extensions are ignored.
    if (t_ok && TQStringIsEqualToCString(t_name, "All files", kTQStringCompareCaseless))
        t_ok = AppendPattern(t_patterns, "*", kTQEmptyString);
    else if (t_ok && TQStringIsEmpty(t_extensions))
        t_ok = AppendPattern(t_patterns, "*.", kTQEmptyString);
    else
    {
        TQRange *t_chunks = nullptr;
        uindex_t t_count = 0;
        // This branch is also reached when an earlier step failed, so t_ok is tested before
        // t_extensions is touched.
        t_ok = t_ok && TQStringBreakIntoChunks(t_extensions, ',', kTQStringCompareExact, t_chunks, t_count);
        for (uindex_t i = 0; t_ok && i < t_count; i++)
        {
            TQStringRef t_extension;
            t_ok = TQStringCopySubstring(t_extensions, t_chunks[i], t_extension);
            if (t_ok)
            {
                t_ok = AppendPattern(t_patterns, "*.", t_extension);
                TQValueRelease(t_extension);
            }
        }
        TQMemoryFreeArray(t_chunks);
    }
    // t_name is not in this list because it is either handed out or released at the end.
    for (TQStringRef t_value : {t_rest, t_extensions, t_after})
        if (t_value != nullptr)
            TQValueRelease(t_value);
    // The patterns were built in a mutable string; the caller gets a copy and the builder is given
    // up in the same call.
    if (t_ok)
        t_ok = TQStringCopyAndRelease(t_patterns, r_patterns);
    else if (t_patterns != nullptr)
        TQValueRelease(t_patterns);
    if (!t_ok)
    {
        if (t_name != nullptr)
            TQValueRelease(t_name);
        return false;
    }
    r_name = t_name;
    return true;
}

bool TQGtkDialogPathFromUri(const char *uri, TQStringRef &r_path)
{
    char *t_file = LocalFileOfUri(uri);
    if (t_file == nullptr)
        return false;
    // The string is made from the file system's bytes, not from UTF-8, since the decoded name is
    // in that encoding. The temporary name is freed whether or not this works.
    bool t_made = TQStringCreateWithSysString(t_file, r_path);
    free(t_file);
    return t_made;
}

// ---- the dialogs ----

namespace
{

// One list serves twice, for the fields of TQGtkDialogFunctions and for the binder's rows, so a
// function added here is both declared and bound.
#define TQ_GTK_DIALOG_FUNCTIONS(F)                                                                            \
    F(gtk_widget_get_window) F(gtk_events_pending) F(gtk_main_iteration)                                     \
    F(gtk_file_chooser_get_current_folder) F(gtk_file_chooser_get_filter) F(gtk_file_filter_get_name)        \
    F(gtk_print_unix_dialog_set_manual_capabilities) F(gtk_printer_get_name) F(gtk_print_settings_get)       \
    F(gtk_printer_is_virtual)                                                                               \
    F(gtk_page_setup_unix_dialog_new) F(gtk_page_setup_unix_dialog_get_page_setup)                           \
    F(gtk_page_setup_get_paper_width) F(gtk_page_setup_get_paper_height) F(gtk_page_setup_get_orientation)   \
    F(gtk_message_dialog_new) F(gtk_message_dialog_format_secondary_text) F(g_timeout_add)                  \
    F(g_source_remove) F(g_strdup) F(g_free) F(g_slist_free)

struct TQGtkDialogFunctions
{
    TQ_GTK_DIALOG_FUNCTIONS(TQ_BINDER_FIELD)
};
TQGtkDialogFunctions s_gtk_dialogs;

#define BIND_GTK_DIALOG(function) TQ_BINDER_ENTRY(s_gtk_dialogs, function)
const TQBinderFunction kGtkDialogs[] = {TQ_GTK_DIALOG_FUNCTIONS(BIND_GTK_DIALOG)};
bool s_gtk_dialogs_bound = false;
// Marked as not required, unlike GLib's table: when the library or a function is missing,
// TQGtkDialogsAvailable reports it and the program goes on.
const TQBinderLibrary kGtkDialogsLibrary = {"gtk dialogs",         "libgtk-x11-2.0.so.0", false, kGtkDialogs,
                                            std::size(kGtkDialogs), &s_gtk_dialogs_bound};

// GTK's responses that count.
constexpr gint kResponseAccept = -3;
// The colour, print and page setup dialogs answer with OK, the file choosers with the accept
// response that NewChooser gives their button.
constexpr gint kResponseOk = -5;
constexpr gint kResponseCancel = -6;
// In milliseconds.
constexpr guint kRepaintInterval = 100;
// The print dialog offers to make PostScript itself.
constexpr GtkPrintCapabilities kGeneratePostScript = GtkPrintCapabilities(32);

bool s_initialised = false;
// Where the last open and save choosers were left; GLib's texts.
gchar *s_open_folder = nullptr;
// Allocated by GLib, so RememberFolder replaces them with g_free and never with free().
gchar *s_save_folder = nullptr;

// A text for GTK: UTF-8, or the file system's bytes. Empty for none.
class DialogText
{
public:
    // file_name selects the file system's encoding, for paths; labels and titles take UTF-8. A
    // failed conversion is treated like no text, and get() then gives an empty string, never null.
    DialogText(TQStringRef string, bool file_name)
    {
        if (string == nullptr)
            return;
        uindex_t t_length;
        if (file_name ? !TQStringConvertToSysString(string, m_text, t_length)
                      : !TQStringConvertToUTF8String(string, m_text))
            m_text = nullptr;
    }
    ~DialogText() { TQMemoryDeallocate(m_text); }
    // The destructor frees m_text, so a copy would free it twice.
    DialogText(const DialogText &) = delete;
    DialogText &operator=(const DialogText &) = delete;

    const char *get() const { return m_text != nullptr ? m_text : ""; }

private:
    char *m_text = nullptr;
};

bool IsGiven(TQStringRef text)
{
    return text != nullptr && !TQStringIsEmpty(text);
}

// The prompt when there is one, else the title.
TQStringRef DialogTitle(TQStringRef prompt, TQStringRef title, bool empty_prompt_counts)
{
    // The save chooser passes true for empty_prompt_counts, so an empty prompt there leaves the
    // dialog without a title; the open and folder choosers fall back to the title.
    if (prompt != nullptr && (empty_prompt_counts || !TQStringIsEmpty(prompt)))
        return prompt;
    return title;
}

void PlaceAboveStack(GtkWidget *dialog)
{
    // A GTK 2 widget has no GDK window until it is realized, and the transient link below needs
    // one.
    g_gtk.gtk_widget_realize(dialog);
    TQWindowId t_owner = TQDialogOwnerWindow();
    // Without an owner window the dialog is left to the window manager's placing.
    if (t_owner == 0)
        return;
    GdkWindow *t_own = s_gtk_dialogs.gtk_widget_get_window(dialog);
    // Transient for the owner, the dialog is kept over that window alone. Keeping it above all
    // windows is the fallback for when its GDK window is not to be had.
    if (t_own != nullptr)
        g_gdk.gdk_window_set_transient_for(t_own, reinterpret_cast<GdkWindow *>(t_owner));
    else
        g_gtk.gtk_window_set_keep_above(reinterpret_cast<GtkWindow *>(dialog), TRUE);
}

gboolean RepaintWindows(gpointer)
{
    if (g_ui_driver != nullptr)
        g_ui_driver->handlePendingExposes();
    // TRUE keeps the timer running; RunDialog removes it.
    return TRUE;
}

// The engine's windows stay drawn while GTK's loop runs the dialog; the timer
// goes with the dialog.
gint RunDialog(GtkWidget *dialog)
{
    guint t_timer = s_gtk_dialogs.g_timeout_add(kRepaintInterval, RepaintWindows, nullptr);
    // Blocks in a main loop of GTK's own until the user answers or closes the dialog. The timer is
    // served by that loop, which is why it has to be added before this call.
    gint t_response = g_gtk.gtk_dialog_run(reinterpret_cast<GtkDialog *>(dialog));
    s_gtk_dialogs.g_source_remove(t_timer);
    return t_response;
}

void CloseDialog(GtkWidget *dialog)
{
    g_gtk.gtk_widget_destroy(dialog);
    // Works off the events the destruction leaves behind, so that the dialog is gone from the
    // screen before the engine carries on. The pending test matters, as an iteration with nothing
    // to do would block.
    while (s_gtk_dialogs.gtk_events_pending())
        s_gtk_dialogs.gtk_main_iteration();
}

GtkFileChooser *AsChooser(GtkWidget *dialog)
{
    return reinterpret_cast<GtkFileChooser *>(dialog);
}

void AddFilter(GtkFileChooser *chooser, TQStringRef description)
{
    TQStringRef t_name = nullptr, t_patterns = nullptr;
    // A description without a bar adds no filter, and the chooser still opens.
    if (!TQGtkDialogFilterFromDescription(description, t_name, t_patterns))
        return;
    // Both texts are converted to bytes of their own, so the engine's strings can be released at
    // once.
    DialogText t_label(t_name, false), t_lines(t_patterns, false);
    TQValueRelease(t_name);
    TQValueRelease(t_patterns);
    GtkFileFilter *t_filter = g_gtk.gtk_file_filter_new();
    if (t_filter == nullptr)
        return;
    g_gtk.gtk_file_filter_set_name(t_filter, t_label.get());
    std::string t_all = t_lines.get();
    // Walks the lines by position: for "*.txt" and "*.text" the starts are 0 and 6, and the next
    // start, 13, is past the size of 12 and ends the loop. The comparison allows equality, so an
    // empty text would still add one empty pattern.
    for (size_t t_start = 0; t_start <= t_all.size();)
    {
        size_t t_end = t_all.find('\n', t_start);
        if (t_end == std::string::npos)
            t_end = t_all.size();
        g_gtk.gtk_file_filter_add_pattern(t_filter, t_all.substr(t_start, t_end - t_start).c_str());
        t_start = t_end + 1;
    }
    // The chooser takes the new filter over, so it is not released here.
    g_gtk.gtk_file_chooser_add_filter(chooser, t_filter);
}

void AddFilters(GtkFileChooser *chooser, const TQStringRef *filters, uindex_t count)
{
    for (uindex_t i = 0; i < count; i++)
        AddFilter(chooser, filters[i]);
}

// The filters given, and above the stack.
GtkWidget *NewChooser(TQStringRef title, GtkFileChooserAction action, const char *accept_label,
                      const TQStringRef *filters, uindex_t filter_count)
{
    // Needs to live only through the call that makes the dialog, which copies the title.
    DialogText t_title(title, false);
    // The button arguments are label and response pairs ended by the null. The labels are GTK
    // stock names, which GTK translates. Closing the window gives neither response, and callers
    // count anything but accept as a cancel.
    GtkWidget *t_dialog = g_gtk.gtk_file_chooser_dialog_new(t_title.get(), nullptr, action, "gtk-cancel",
                                                             kResponseCancel, accept_label, kResponseAccept, nullptr);
    if (t_dialog == nullptr)
        return nullptr;
    // Done before the dialog runs, because this realizes it and links it to its owner.
    PlaceAboveStack(t_dialog);
    AddFilters(AsChooser(t_dialog), filters, filter_count);
    return t_dialog;
}

void SetCurrentFolder(GtkFileChooser *chooser, const char *folder)
{
    // The remembered folders start out empty, so the first chooser of a session opens where GTK
    // itself likes.
    if (folder != nullptr && *folder != '\0')
        g_gtk.gtk_file_chooser_set_current_folder(chooser, folder);
}

void RememberFolder(GtkFileChooser *chooser, gchar *&x_folder)
{
    // The chooser returns a new text, which is kept as it is in place of the old one. When it has
    // no folder to name, the earlier one is kept.
    gchar *t_folder = s_gtk_dialogs.gtk_file_chooser_get_current_folder(chooser);
    if (t_folder == nullptr)
        return;
    s_gtk_dialogs.g_free(x_folder);
    x_folder = t_folder;
}

// Takes the name over: it is freed whether or not the string could be made.
bool TakeFileName(gchar *name, TQStringRef &r_name)
{
    bool t_made = TQStringCreateWithSysString(name, r_name);
    s_gtk_dialogs.g_free(name);
    return t_made;
}

// The accepted choice, one name a line.
bool ChosenFiles(GtkFileChooser *chooser, bool several, TQStringRef &r_files)
{
    if (!several)
    {
        gchar *t_name = g_gtk.gtk_file_chooser_get_filename(chooser);
        // No name counts as no choice, and the caller then treats the dialog as cancelled.
        return t_name != nullptr && TakeFileName(t_name, r_files);
    }
    GSList *t_names = g_gtk.gtk_file_chooser_get_filenames(chooser);
    TQStringRef t_list = nullptr;
    bool t_ok = TQStringCreateMutable(0, t_list);
    // The loop goes through to the end even after a failure, because TakeFileName is also what
    // frees each name. For that reason it is called before t_ok is looked at.
    for (GSList *t_item = t_names; t_item != nullptr; t_item = t_item->next)
    {
        TQStringRef t_name = nullptr;
        bool t_made = TakeFileName(static_cast<gchar *>(t_item->data), t_name);
        t_ok = t_ok && t_made && (TQStringIsEmpty(t_list) || TQStringAppendChar(t_list, '\n')) &&
               TQStringAppend(t_list, t_name);
        if (t_name != nullptr)
            TQValueRelease(t_name);
    }
    // Frees the list's nodes only; the names in them went one by one above.
    s_gtk_dialogs.g_slist_free(t_names);
    // An empty list is no choice, so the result is false and r_files is left alone.
    if (t_ok && !TQStringIsEmpty(t_list))
        return TQStringCopyAndRelease(t_list, r_files);
    if (t_list != nullptr)
        TQValueRelease(t_list);
    return false;
}

// With no filter in use, or one without a name, the result is an empty string rather than a
// failure.
bool CurrentFilterName(GtkFileChooser *chooser, TQStringRef &r_name)
{
    GtkFileFilter *t_filter = s_gtk_dialogs.gtk_file_chooser_get_filter(chooser);
    const gchar *t_name = t_filter != nullptr ? s_gtk_dialogs.gtk_file_filter_get_name(t_filter) : nullptr;
    if (t_name == nullptr)
        t_name = "";
    return TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_name), uindex_t(strlen(t_name)),
                                   kTQStringEncodingUTF8, false, r_name);
}

bool Resolved(TQStringRef path, TQStringRef &r_resolved)
{
    return TQSystemResolvePath(path, r_resolved);
}

// An answer-file path: absolute, "~" or "." forms resolved as they are,
// others against the current folder.
bool ResolveOpenPath(TQStringRef path, TQStringRef &r_resolved)
{
    // The path must not be empty, as its first character is read; ChooseOpenStart checks that
    // beforehand.
    unichar_t t_first = TQStringGetCharAtIndex(path, 0);
    if (t_first == '/' || t_first == '~' || t_first == '.')
        return Resolved(path, r_resolved);
    TQStringRef t_folder = nullptr, t_joined = nullptr;
    TQSystemGetCurrentFolder(t_folder);
    // With "/home/me" as the current folder, "notes.txt" is resolved as "/home/me/notes.txt".
    bool t_ok = TQStringFormat(t_joined, "%@/%@", t_folder, path) && Resolved(t_joined, r_resolved);
    TQValueRelease(t_folder);
    if (t_joined != nullptr)
        TQValueRelease(t_joined);
    return t_ok;
}

// Sets where an open chooser starts: the folder left last time when nothing is given, else the
// given path. A path that cannot be resolved changes nothing.
void ChooseOpenStart(GtkFileChooser *chooser, TQStringRef initial)
{
    if (!IsGiven(initial))
        return SetCurrentFolder(chooser, s_open_folder);
    TQStringRef t_path = nullptr;
    if (!ResolveOpenPath(initial, t_path))
        return;
    DialogText t_native(t_path, true);
    // An existing file is preselected, which also shows its folder. Anything else is offered to
    // GTK as a folder.
    if (TQSystemFileOrFolderExists(t_path, true))
        g_gtk.gtk_file_chooser_set_filename(chooser, t_native.get());
    else
        SetCurrentFolder(chooser, t_native.get());
    TQValueRelease(t_path);
}

// There are four cases: nothing given, a file that exists, a bare name, and a folder with a new
// name. Only the second may use the full file name, because GTK's call for that expects an
// existing file; a new one needs its folder and its name set separately.
void ChooseSaveStart(GtkFileChooser *chooser, TQStringRef initial)
{
    if (!IsGiven(initial))
        return SetCurrentFolder(chooser, s_save_folder);
    if (TQSystemFileOrFolderExists(initial, true))
    {
        TQStringRef t_path = nullptr;
        if (Resolved(initial, t_path))
        {
            DialogText t_native(t_path, true);
            g_gtk.gtk_file_chooser_set_filename(chooser, t_native.get());
            TQValueRelease(t_path);
        }
        return;
    }
    uindex_t t_slash;
    // A bare name is proposed in the folder of the last save.
    if (!TQStringLastIndexOfChar(initial, '/', TQStringGetLength(initial), kTQStringCompareExact, t_slash))
    {
        DialogText t_name(initial, false);
        g_gtk.gtk_file_chooser_set_current_name(chooser, t_name.get());
        return SetCurrentFolder(chooser, s_save_folder);
    }
    TQStringRef t_folder = nullptr, t_name = nullptr, t_resolved = nullptr;
    // The slash belongs to neither part: in "/tmp/out.txt" it is at 4, so the folder is characters
    // 0 to 3, "/tmp", and the name is the 12 - 4 - 1 = 7 characters from 5, "out.txt".
    if (!TQStringCopySubstring(initial, TQRangeMake(0, t_slash), t_folder) ||
        !TQStringCopySubstring(initial, TQRangeMake(t_slash + 1, TQStringGetLength(initial) - t_slash - 1), t_name))
    {
        if (t_folder != nullptr)
            TQValueRelease(t_folder);
        return;
    }
    // A folder that does not exist is proposed as it was written.
    if (TQSystemFileOrFolderExists(t_folder, false) && !Resolved(t_folder, t_resolved))
        t_resolved = nullptr;
    {
        DialogText t_native(t_resolved != nullptr ? t_resolved : t_folder, true);
        // "/name" lies in the root.
        SetCurrentFolder(chooser, TQStringIsEmpty(t_folder) ? "/" : t_native.get());
        // Goes in as UTF-8, since it is text for the name field, while the folder above is in the
        // file system's encoding.
        DialogText t_proposed(t_name, false);
        g_gtk.gtk_file_chooser_set_current_name(chooser, t_proposed.get());
    }
    // Null entries are skipped; t_resolved is null when the folder does not exist or could not be
    // resolved.
    for (TQStringRef t_value : {t_folder, t_name, t_resolved})
        if (t_value != nullptr)
            TQValueRelease(t_value);
}

// ---- the engine's choosers ----

// The lines of every type, each a filter description.
bool TypeLines(const TQStringRef *types, uindex_t count, std::vector<TQStringRef> &r_lines)
{
    // The lines are added to r_lines as they are made, so after a failure it holds those made so
    // far. The caller releases them either way.
    bool t_ok = true;
    for (uindex_t i = 0; t_ok && i < count; i++)
    {
        TQRange *t_chunks = nullptr;
        uindex_t t_count = 0;
        t_ok = TQStringBreakIntoChunks(types[i], '\n', kTQStringCompareExact, t_chunks, t_count);
        for (uindex_t j = 0; t_ok && j < t_count; j++)
        {
            TQStringRef t_line;
            t_ok = TQStringCopySubstring(types[i], t_chunks[j], t_line);
            if (t_ok)
                r_lines.push_back(t_line);
        }
        TQMemoryFreeArray(t_chunks);
    }
    return t_ok;
}

// The engine's entry for files and folders. False means that GTK could not start or the types
// could not be split; a cancelled dialog is true with r_chosen null. Both results are cleared
// first, so they can be read after any return.
bool ChooseFile(TQDialogNativeChoosers::FileKind kind, TQStringRef title, TQStringRef prompt, TQStringRef filter,
                const TQStringRef *types, uindex_t type_count, TQStringRef initial, uint32_t options,
                TQStringRef &r_chosen, TQStringRef &r_type)
{
    r_chosen = nullptr;
    r_type = nullptr;
    if (!TQGtkInitialize())
        return false;
    // Folders take no filters and report no type, so they leave before the filter list is built.
    // The options are cut down to the one flag that passes through.
    if (kind == TQDialogNativeChoosers::kAnswerFolder)
        return TQGtkAnswerFolder(prompt, title, initial, options & kTQGtkDialogSeveral, r_chosen);

    // The filter form's text is one description; the types form's lines are
    // one each, and the chosen one is reported.
    std::vector<TQStringRef> t_filters;
    // Whether the type is reported depends on the form used, not on what the caller's options say.
    uint32_t t_flags = options & kTQGtkDialogSeveral;
    if (types != nullptr && type_count > 0)
    {
        t_flags |= kTQGtkDialogReportFilter;
        if (!TypeLines(types, type_count, t_filters))
        {
            for (TQStringRef t_line : t_filters)
                TQValueRelease(t_line);
            return false;
        }
    }
    else if (IsGiven(filter))
        t_filters.push_back(TQValueRetain(filter));

    // TQGtkAskFile reports the current filter whatever its flags, and TQGtkAnswerFile writes
    // "Cancel" in the same place, so the type is sifted after the call.
    TQStringRef t_type = nullptr;
    if (kind == TQDialogNativeChoosers::kAskFile)
        (void)TQGtkAskFile(prompt, title, t_filters.data(), uindex_t(t_filters.size()), initial, t_flags, r_chosen,
                           t_type);
    else
        (void)TQGtkAnswerFile(prompt, title, t_filters.data(), uindex_t(t_filters.size()), initial, t_flags,
                              r_chosen, t_type);
    // Each entry holds a reference of its own, the filter form's through the retain above, so one
    // loop lets go of both forms.
    for (TQStringRef t_line : t_filters)
        TQValueRelease(t_line);
    // No choice is the engine's "Cancel"; a type is reported for the types
    // form alone.
    if (t_type != nullptr && (r_chosen == nullptr || (t_flags & kTQGtkDialogReportFilter) == 0 ||
                              TQStringIsEmpty(t_type)))
    {
        TQValueRelease(t_type);
        t_type = nullptr;
    }
    r_type = t_type;
    return true;
}

bool ChooseColor(TQStringRef title, const TQColor &initial, bool, bool &r_chosen, TQColor &r_colour)
{
    // TQGtkAnswerColor returns true even when GTK will not start, so that case is told apart here
    // by starting GTK first. A cancel is true with r_chosen false.
    return TQGtkInitialize() && TQGtkAnswerColor(title, initial, r_chosen, r_colour);
}

// GTK's colour selection keeps no custom colours the engine could read or
// set: the engine keeps the script's own.
const TQDialogNativeChoosers kChoosers = {ChooseFile, ChooseColor, nullptr, nullptr};

}  // namespace

bool TQGtkDialogsAvailable()
{
    // Asked before the display opens, the answer is no, and binding waits.
    if (!g_desktop_features.gtk)
        return false;
    // The static is reached only once the desktop has GTK, so an early "no" is not kept. After
    // that the library is bound once and the outcome stands.
    static const bool s_bound = TQBinderLoad(kGtkDialogsLibrary);
    return s_bound;
}

bool TQGtkInitialize()
{
    if (s_initialised)
        return true;
    // Binding comes first, since the code below calls through the bound table. A failure is not
    // remembered, so the next dialog tries again.
    if (!TQGtkDialogsAvailable() || !TQDesktopStartGtk())
        return false;
    s_initialised = true;
    // X errors a dialog provokes are GTK's own business from now on.
    g_gdk.gdk_error_trap_push();
    // Never null from here on unless memory runs out; empty means that no folder is remembered
    // yet.
    s_open_folder = s_gtk_dialogs.g_strdup("");
    s_save_folder = s_gtk_dialogs.g_strdup("");
    return true;
}

// The result is always true; the outcome is in the outputs. On a cancel r_files is null and
// r_filter holds "Cancel"; when GTK cannot start both are null. After a choice r_filter is set
// only if the flags ask for it.
bool TQGtkAnswerFile(TQStringRef prompt, TQStringRef title, const TQStringRef *filters, uindex_t filter_count,
                     TQStringRef initial, uint32_t flags, TQStringRef &r_files, TQStringRef &r_filter)
{
    r_files = nullptr;
    r_filter = nullptr;
    if (!TQGtkInitialize())
        return true;
    GtkWidget *t_dialog = NewChooser(DialogTitle(prompt, title, false), GTK_FILE_CHOOSER_ACTION_OPEN, "gtk-open",
                                     filters, filter_count);
    if (t_dialog == nullptr)
    {
        (void)TQStringCreateWithCString("Cancel", r_filter);
        return true;
    }
    GtkFileChooser *t_chooser = AsChooser(t_dialog);
    bool t_several = (flags & kTQGtkDialogSeveral) != 0;
    if (t_several)
        g_gtk.gtk_file_chooser_set_select_multiple(t_chooser, TRUE);
    ChooseOpenStart(t_chooser, initial);
    // The files are read only after an accept. An accept that yields no file is reported as a
    // cancel as well.
    if (RunDialog(t_dialog) != kResponseAccept || !ChosenFiles(t_chooser, t_several, r_files))
        (void)TQStringCreateWithCString("Cancel", r_filter);
    else if ((flags & kTQGtkDialogReportFilter) != 0)
        (void)CurrentFilterName(t_chooser, r_filter);
    // Done after a cancel too, so the next open chooser starts in the folder the user had browsed
    // to. The chooser must still exist for this.
    RememberFolder(t_chooser, s_open_folder);
    CloseDialog(t_dialog);
    return true;
}

// Like TQGtkAnswerFile but for one new file, with two differences: the flags are not read, and
// r_filter gets the current filter's name even after a cancel. A null r_file is what marks the
// cancel.
bool TQGtkAskFile(TQStringRef prompt, TQStringRef title, const TQStringRef *filters, uindex_t filter_count,
                  TQStringRef initial, uint32_t, TQStringRef &r_file, TQStringRef &r_filter)
{
    r_file = nullptr;
    r_filter = nullptr;
    if (!TQGtkInitialize())
        return true;
    GtkWidget *t_dialog = NewChooser(DialogTitle(prompt, title, true), GTK_FILE_CHOOSER_ACTION_SAVE, "gtk-save",
                                     filters, filter_count);
    if (t_dialog == nullptr)
        return true;
    GtkFileChooser *t_chooser = AsChooser(t_dialog);
    ChooseSaveStart(t_chooser, initial);
    if (RunDialog(t_dialog) == kResponseAccept && !ChosenFiles(t_chooser, false, r_file))
        r_file = nullptr;
    (void)CurrentFilterName(t_chooser, r_filter);
    // Kept apart from the open folder, so saving does not move where the open chooser starts.
    RememberFolder(t_chooser, s_save_folder);
    CloseDialog(t_dialog);
    return true;
}

// The flags only say whether several folders may be chosen, which are then listed one a line. No
// folder is remembered here: without a usable initial path GTK decides where to start.
bool TQGtkAnswerFolder(TQStringRef prompt, TQStringRef title, TQStringRef initial, uint32_t flags,
                       TQStringRef &r_folder)
{
    r_folder = nullptr;
    if (!TQGtkInitialize())
        return true;
    GtkWidget *t_dialog =
        NewChooser(DialogTitle(prompt, title, false), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "gtk-open", nullptr, 0);
    if (t_dialog == nullptr)
        return true;
    GtkFileChooser *t_chooser = AsChooser(t_dialog);
    bool t_several = (flags & kTQGtkDialogSeveral) != 0;
    if (t_several)
        g_gtk.gtk_file_chooser_set_select_multiple(t_chooser, TRUE);
    TQStringRef t_folder = nullptr;
    if (IsGiven(initial) && Resolved(initial, t_folder))
    {
        DialogText t_native(t_folder, true);
        SetCurrentFolder(t_chooser, t_native.get());
        TQValueRelease(t_folder);
    }
    if (RunDialog(t_dialog) == kResponseAccept && !ChosenFiles(t_chooser, t_several, r_folder))
        r_folder = nullptr;
    CloseDialog(t_dialog);
    return true;
}

bool TQGtkAnswerColor(TQStringRef title, const TQColor &initial, bool &r_chosen, TQColor &r_colour)
{
    r_chosen = false;
    if (!TQGtkInitialize())
        return true;
    DialogText t_title(title, false);
    GtkWidget *t_dialog = g_gtk.gtk_color_selection_dialog_new(t_title.get());
    if (t_dialog == nullptr)
        return true;
    PlaceAboveStack(t_dialog);
    // Part of the dialog, so it goes with it and is not released on its own.
    GtkWidget *t_selection = g_gtk.gtk_color_selection_dialog_get_color_selection(
        reinterpret_cast<GtkColorSelectionDialog *>(t_dialog));
    // The leading 0 is GdkColor's pixel field, which does not matter here; the three channels are
    // passed over without scaling.
    GdkColor t_colour = {0, initial.red, initial.green, initial.blue};
    g_gtk.gtk_color_selection_set_current_color(reinterpret_cast<GtkColorSelection *>(t_selection), &t_colour);
    // r_colour is written only on OK, so after a cancel the caller's value is still in place.
    if (RunDialog(t_dialog) == kResponseOk)
    {
        g_gtk.gtk_color_selection_get_current_color(reinterpret_cast<GtkColorSelection *>(t_selection), &t_colour);
        r_colour = {t_colour.red, t_colour.green, t_colour.blue};
        r_chosen = true;
    }
    CloseDialog(t_dialog);
    return true;
}

// Builds the choice from plain values, without a dialog. The choice starts as kind 1 with no paper
// reported and 612 by 792 points, which is 8.5 by 11 inches at 72 points an inch. On success the
// name, and the output file if any, are malloc'd copies that belong to the caller.
bool TQGtkPrinterChoiceFrom(const char *printer_name, bool is_virtual, const char *output_uri,
                            TQGtkPrinterChoice &r_choice)
{
    r_choice = {nullptr, 1, nullptr, false, {612, 792, 0}};
    if (printer_name == nullptr)
        printer_name = "";
    // A virtual printer without an output URI (such as a command's) spools.
    if (is_virtual && output_uri != nullptr)
    {
        r_choice.output_file = LocalFileOfUri(output_uri);
        if (r_choice.output_file == nullptr)
            return false;
        r_choice.output_kind = 2;
    }
    r_choice.printer_name = strdup(printer_name);
    if (r_choice.printer_name == nullptr)
    {
        // Undoes the half-made choice, so that a failure leaves the caller nothing to free.
        free(r_choice.output_file);
        r_choice = {nullptr, 1, nullptr, false, {612, 792, 0}};
        return false;
    }
    return true;
}

// GTK's page setup gives width and height as already turned, so the two landscape cases swap them
// back to the upright sheet. A4 in landscape arrives as 841.89 by 595.28 and is returned as 595,
// 841 with orientation 2, the fractions being dropped.
TQGtkPaperChoice TQGtkPaperChoiceFrom(double width, double height, int32_t gtk_orientation)
{
    int32_t t_width = int32_t(width), t_height = int32_t(height);
    switch (gtk_orientation)
    {
    case GTK_PAGE_ORIENTATION_LANDSCAPE:
        return {t_height, t_width, 2};
    case GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT:
        return {t_width, t_height, 1};
    case GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE:
        return {t_height, t_width, 3};
    default:
        return {t_width, t_height, 0};
    }
}

TQGtkDialogOutcome TQGtkPrinterSetup(TQGtkPrinterChoice &r_choice)
{
    // Reset before anything can fail, so each early return leaves a choice that owns nothing.
    r_choice = {nullptr, 1, nullptr, false, {612, 792, 0}};
    if (!TQGtkInitialize())
        return kTQGtkDialogFailed;
    GtkWidget *t_dialog = g_gtk.gtk_print_unix_dialog_new(nullptr, nullptr);
    if (t_dialog == nullptr)
        return kTQGtkDialogFailed;
    GtkPrintUnixDialog *t_print = reinterpret_cast<GtkPrintUnixDialog *>(t_dialog);
    s_gtk_dialogs.gtk_print_unix_dialog_set_manual_capabilities(t_print, kGeneratePostScript);
    PlaceAboveStack(t_dialog);
    TQGtkDialogOutcome t_outcome = kTQGtkDialogCancelled;
    if (RunDialog(t_dialog) == kResponseOk)
    {
        GtkPrinter *t_printer = g_gtk.gtk_print_unix_dialog_get_selected_printer(t_print);
        GtkPrintSettings *t_settings = g_gtk.gtk_print_unix_dialog_get_settings(t_print);
        // This text belongs to the settings, so they are released only after
        // TQGtkPrinterChoiceFrom has copied what it needs from it.
        const gchar *t_uri =
            t_settings != nullptr ? s_gtk_dialogs.gtk_print_settings_get(t_settings, "output-uri") : nullptr;
        // With no printer selected the name becomes an empty string and the printer counts as not
        // virtual, so any output URI is ignored.
        t_outcome = TQGtkPrinterChoiceFrom(
                        t_printer != nullptr ? s_gtk_dialogs.gtk_printer_get_name(t_printer) : nullptr,
                        t_printer != nullptr && s_gtk_dialogs.gtk_printer_is_virtual(t_printer), t_uri, r_choice)
                        ? kTQGtkDialogChosen
                        : kTQGtkDialogFailed;
        // The dialog's own page setup; the dialog keeps it.
        GtkPageSetup *t_setup = g_gtk.gtk_print_unix_dialog_get_page_setup(t_print);
        // When the dialog has no page setup the default paper stays and has_paper remains false,
        // which tells the caller that the size was not chosen.
        if (t_outcome == kTQGtkDialogChosen && t_setup != nullptr)
        {
            r_choice.paper = TQGtkPaperChoiceFrom(s_gtk_dialogs.gtk_page_setup_get_paper_width(t_setup, GTK_UNIT_POINTS),
                                                  s_gtk_dialogs.gtk_page_setup_get_paper_height(t_setup, GTK_UNIT_POINTS),
                                                  s_gtk_dialogs.gtk_page_setup_get_orientation(t_setup));
            r_choice.has_paper = true;
        }
        if (t_settings != nullptr)
            g_gobject.g_object_unref(t_settings);
    }
    CloseDialog(t_dialog);
    return t_outcome;
}

// A cancel or a failure leaves the default paper in r_choice, so the outcome has to be checked to
// know whether the user picked it.
TQGtkDialogOutcome TQGtkPageSetup(TQGtkPaperChoice &r_choice)
{
    r_choice = {612, 792, 0};
    if (!TQGtkInitialize())
        return kTQGtkDialogFailed;
    GtkWidget *t_dialog = s_gtk_dialogs.gtk_page_setup_unix_dialog_new(nullptr, nullptr);
    if (t_dialog == nullptr)
        return kTQGtkDialogFailed;
    PlaceAboveStack(t_dialog);
    TQGtkDialogOutcome t_outcome = kTQGtkDialogCancelled;
    if (RunDialog(t_dialog) == kResponseOk)
    {
        GtkPageSetup *t_setup = s_gtk_dialogs.gtk_page_setup_unix_dialog_get_page_setup(
            reinterpret_cast<GtkPageSetupUnixDialog *>(t_dialog));
        if (t_setup == nullptr)
            t_outcome = kTQGtkDialogFailed;
        else
        {
            r_choice = TQGtkPaperChoiceFrom(s_gtk_dialogs.gtk_page_setup_get_paper_width(t_setup, GTK_UNIT_POINTS),
                                            s_gtk_dialogs.gtk_page_setup_get_paper_height(t_setup, GTK_UNIT_POINTS),
                                            s_gtk_dialogs.gtk_page_setup_get_orientation(t_setup));
            // Unlike the print dialog's page setup, this one is returned with a reference for the
            // caller, which is dropped once the sizes are read.
            g_gobject.g_object_unref(t_setup);
            t_outcome = kTQGtkDialogChosen;
        }
    }
    CloseDialog(t_dialog);
    return t_outcome;
}

void TQGtkShowMessageDialog(TQStringRef title, TQStringRef message)
{
    char *t_title = nullptr, *t_message = nullptr;
    // The texts are converted before GTK is started, and the first failure skips the rest. Both
    // pointers start as null, so the clean-up can be the same wherever it stopped.
    if (!TQStringConvertToUTF8String(title, t_title) || !TQStringConvertToUTF8String(message, t_message) ||
        !TQGtkInitialize())
    {
        TQMemoryDeallocate(t_title);
        TQMemoryDeallocate(t_message);
        return;
    }
    // The title goes in through "%s" because GTK reads this argument as a format; a percent sign
    // in the text would otherwise be taken for a conversion. The message below is passed the same
    // way.
    GtkWidget *t_dialog = s_gtk_dialogs.gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                                               GTK_BUTTONS_CLOSE, "%s", t_title);
    if (t_dialog != nullptr)
    {
        s_gtk_dialogs.gtk_message_dialog_format_secondary_text(reinterpret_cast<GtkMessageDialog *>(t_dialog), "%s",
                                                               t_message);
        (void)g_gtk.gtk_dialog_run(reinterpret_cast<GtkDialog *>(t_dialog));
        // The response is not looked at: closing the box is the only answer there is.
        CloseDialog(t_dialog);
    }
    TQMemoryDeallocate(t_title);
    TQMemoryDeallocate(t_message);
}

const TQDialogNativeChoosers &TQGtkNativeChoosers()
{
    // The table is a constant with static storage, so the reference stays valid for the whole run.
    // Getting it does not start GTK; the choosers do that when called.
    return kChoosers;
}
