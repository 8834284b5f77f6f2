// The chooser's filters from the script's descriptions, and chosen URIs back
// to local paths with their escapes decoded.

#include "platform/linux/gtk-dialogs.h"

#include "foundation/string-encoding.h"
#include "foundation/memory.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string Text(TQStringRef string)
{
    char *t_text = nullptr;
    if (!TQStringConvertToUTF8String(string, t_text))
        return "(unconvertible)";
    std::string t_result = t_text;
    TQMemoryDeallocate(t_text);
    return t_result;
}

TEST(GtkDialogs, FilterDescriptionsGiveANameAndPatterns)
{
    struct Case
    {
        const char *description;
        // Null: no filter.
        const char *name;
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
        TQValueRelease(t_description);
        ASSERT_EQ(t_made, t_case.name != nullptr);
        if (!t_made)
            continue;
        EXPECT_EQ(Text(t_name), t_case.name);
        EXPECT_EQ(Text(t_patterns), t_case.patterns);
        TQValueRelease(t_name);
        TQValueRelease(t_patterns);
    }
}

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
        ASSERT_EQ(t_made, t_case.path != nullptr);
        if (!t_made)
            continue;
        EXPECT_EQ(Text(t_path), t_case.path);
        TQValueRelease(t_path);
    }
}

}  // namespace
