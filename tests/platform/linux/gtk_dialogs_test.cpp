// The chooser's filters from the script's descriptions, and chosen URIs back
// to local paths with their escapes decoded.

#include "platform/linux/gtk-dialogs.h"

#include "foundation/string-encoding.h"
#include "foundation/memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

// Copies the converted text into a std::string so that the buffer, which belongs to the caller,
// can be freed here. A failed conversion gives a marker that no expected value equals.
std::string Text(TQStringRef string)
{
    char *t_text = nullptr;
    if (!TQStringConvertToUTF8String(string, t_text))
        return "(unconvertible)";
    std::string t_result = t_text;
    TQMemoryDeallocate(t_text);
    return t_result;
}

// A description is split at its bars into a name, a comma-separated list of extensions and a rest
// that is ignored: "Mehr|a,b|Rest" gives the name "Mehr" and the patterns "*.a" and "*.b". The
// name "All files", in any case, overrides the list, so "ALL FILES|txt" still matches everything.
// An empty list under another name gives "*.", and an empty name is allowed. Without a bar there
// is no filter.
TEST(GtkDialogs, FilterDescriptionsGiveANameAndPatterns)
{
    struct Case
    {
        const char *description;
        // Null: no filter.
        const char *name;
        // One pattern to a line, in the order of the extensions.
        const char *patterns;
    } const kCases[] = {
        {"Text|txt", "Text", "*.txt"},
        {"Bilder|png,jpg", "Bilder", "*.png\n*.jpg"},
        {"All files|", "All files", "*"},
        {"ALL FILES|txt", "ALL FILES", "*"},
        {"Leer|", "Leer", "*."},
        {"Mehr|a,b|Rest", "Mehr", "*.a\n*.b"},
        {"|kwx", "", "*.kwx"},
        {"Ohne Strich", nullptr, nullptr},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.description);
        TQStringRef t_description;
        ASSERT_TRUE(TQStringCreateWithCString(t_case.description, t_description));
        TQStringRef t_name = nullptr, t_patterns = nullptr;
        bool t_made = TQGtkDialogFilterFromDescription(t_description, t_name, t_patterns);
        // Released before the assertion, which leaves the test at once when it fails.
        TQValueRelease(t_description);
        ASSERT_EQ(t_made, t_case.name != nullptr);
        // A refused description hands back no strings, so there is nothing to compare or release.
        if (!t_made)
            continue;
        EXPECT_EQ(Text(t_name), t_case.name);
        EXPECT_EQ(Text(t_patterns), t_case.patterns);
        TQValueRelease(t_name);
        TQValueRelease(t_patterns);
    }
}

// Only file URIs are accepted; another scheme or a bare path returns false. Decoding is a single
// pass over the escapes: "100%25.ps" becomes "100%.ps", and the percent sign it produces is left
// alone.
TEST(GtkDialogs, FileUrisBecomeLocalPathsWithTheirEscapesDecoded)
{
    struct Case
    {
        const char *uri;
        // Null: not a local file.
        const char *path;
    } const kCases[] = {
        {"file:///tmp/plain.ps", "/tmp/plain.ps"},
        {"file:///tmp/mit%20Leerzeichen.ps", "/tmp/mit Leerzeichen.ps"},
        {"file:///tmp/100%25.ps", "/tmp/100%.ps"},
        // An escaped separator would make another path: refused.
        {"file:///tmp/a%2Fb.ps", nullptr},
        {"http://example.org/a.ps", nullptr},
        {"/tmp/no-uri.ps", nullptr},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.uri);
        TQStringRef t_path = nullptr;
        bool t_made = TQGtkDialogPathFromUri(t_case.uri, t_path);
        // The path is looked at only after this has held, so a case that expects a refusal never
        // reads it.
        ASSERT_EQ(t_made, t_case.path != nullptr);
        if (!t_made)
            continue;
        EXPECT_EQ(Text(t_path), t_case.path);
        TQValueRelease(t_path);
    }
}

// GTK reports the paper as the orientation shows it; the printer keeps it
// upright with the orientation beside it.
TEST(GtkDialogs, PageSetupGivesTheUprightPaperAndTheOrientation)
{
    // GTK's orientations: 0 portrait, 1 landscape, 2 reverse portrait, 3
    // reverse landscape.
    struct Case
    {
        double width, height;
        int32_t gtk_orientation;
        // Width, height and orientation as the printer counts them. Its numbers differ from GTK's
        // in the middle: GTK's 1 becomes 2 and its 2 becomes 1, while 0 and 3 stay. Fractions of a
        // point are dropped, not rounded, so 841.89 gives 841. For the landscape orientations 1
        // and 3 the sides are swapped back, turning 841.89 by 595.28 into 595 by 841.
        TQGtkPaperChoice expected;
    } const kCases[] = {
        {612.0, 792.0, 0, {612, 792, 0}},
        {841.89, 595.28, 1, {595, 841, 2}},
        {595.28, 841.89, 2, {595, 841, 1}},
        {841.89, 595.28, 3, {595, 841, 3}},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.gtk_orientation);
        TQGtkPaperChoice t_choice = TQGtkPaperChoiceFrom(t_case.width, t_case.height, t_case.gtk_orientation);
        EXPECT_EQ(t_choice.width, t_case.expected.width);
        EXPECT_EQ(t_choice.height, t_case.expected.height);
        EXPECT_EQ(t_choice.orientation, t_case.expected.orientation);
    }
}

// A printer prints through the spooler; GTK's file printer, virtual under
// whatever name the locale gives it, writes the local file its URI names,
// escapes decoded.
TEST(GtkDialogs, PrinterSetupGivesThePrinterAndItsOutput)
{
    struct Case
    {
        const char *printer;
        // This flag and not the name decides whether the URI counts: "Print to File" with false
        // goes to the spooler and its URI is ignored, while the German name with true writes the
        // file.
        bool is_virtual;
        const char *uri;
        // False only for a virtual printer whose URI names no local file. A virtual printer
        // without a URI is still accepted, as kind 1.
        bool made;
        // 1 prints through the spooler, 2 writes to a file.
        int32_t kind;
        // Null: no file.
        const char *file;
    } const kCases[] = {
        {"Laser im Flur", false, "file:///tmp/unused.pdf", true, 1, nullptr},
        {"Print to File", true, "file:///tmp/output.pdf", true, 2, "/tmp/output.pdf"},
        {"In Datei drucken", true, "file:///tmp/mit%20Leerzeichen%25.pdf", true, 2, "/tmp/mit Leerzeichen%.pdf"},
        {"Print to File", true, "smb://host/share/a.pdf", false, 1, nullptr},
        {"Print to File", false, "file:///tmp/output.pdf", true, 1, nullptr},
        {"Befehl", true, nullptr, true, 1, nullptr},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(std::string(t_case.printer) + " " + (t_case.uri != nullptr ? t_case.uri : "(none)"));
        TQGtkPrinterChoice t_choice;
        ASSERT_EQ(TQGtkPrinterChoiceFrom(t_case.printer, t_case.is_virtual, t_case.uri, t_choice), t_case.made);
        // Kind and file are checked after a refusal too: the choice must then still read as kind 1
        // with no file and no name.
        EXPECT_EQ(t_choice.output_kind, t_case.kind);
        // Null on either side becomes "(none)", so two nulls compare equal and no string is built
        // from a null pointer.
        EXPECT_EQ(t_choice.output_file != nullptr ? std::string(t_choice.output_file) : std::string("(none)"),
                  t_case.file != nullptr ? t_case.file : "(none)");
        if (t_case.made)
            EXPECT_STREQ(t_choice.printer_name, t_case.printer);
        else
            EXPECT_EQ(t_choice.printer_name, nullptr);
        // Both strings belong to the caller and are released with free, which accepts the null
        // left where there is no name or file.
        free(t_choice.printer_name);
        free(t_choice.output_file);
    }
}

}  // namespace
