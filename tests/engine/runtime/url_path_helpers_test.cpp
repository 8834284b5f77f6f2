/*
 * Checks the URL and path helpers against tables of literal inputs: one classifies a text as an
 * internet address or an absolute path, the other joins a folder with a relative path. Both loops
 * stream their inputs into the failure message, which tells the failing row.
 */
#include "engine/runtime/url-path-helpers.h"

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(UrlPathHelpers, InternetAddressesAndAbsolutePaths)
{
    const struct
    {
        const char *text;
        bool internet;
        bool absolute;
    } kCases[] = {
        {"HTTPS://x", true, false}, {"http://x", true, false}, {"ftp://x", true, false},
        {"file:/x", false, false},  {"http:/x", false, false}, {"/a", false, true},
        {"C:x", false, true},       {"x", false, false},       {"", false, false},
    };
    for (const auto &t_case : kCases)
    {
        EXPECT_EQ(TQUrlIsInternet(TQSTR(t_case.text)), t_case.internet) << t_case.text;
        EXPECT_EQ(TQPathIsAbsolute(TQSTR(t_case.text)), t_case.absolute) << t_case.text;
    }
}

TEST(UrlPathHelpers, AppendJoinsWithOneSlash)
{
    // Slashes at the seam collapse, so "/a/" and "//b" give "/a/b". After a bare "C:" none is put
    // in, and an empty side adds none.
    const struct
    {
        const char *folder;
        const char *relative;
        const char *joined;
    } kCases[] = {
        {"/a", "b", "/a/b"},  {"/a/", "b", "/a/b"}, {"/a", "/b", "/a/b"}, {"/a", "//b", "/a/b"},
        {"/a/", "//b", "/a/b"}, {"C:", "/b", "C:b"},  {"C:/", "b", "C:/b"},  {"/a", "", "/a"},
        {"", "b/c", "b/c"},   {"", "", ""},
    };
    for (const auto &t_case : kCases)
    {
        TQStringRef t_joined = nullptr;
        ASSERT_TRUE(TQPathAppend(TQSTR(t_case.folder), TQSTR(t_case.relative), t_joined));
        EXPECT_TRUE(TQStringIsEqualToCString(t_joined, t_case.joined, kTQStringCompareExact))
            << t_case.folder << " + " << t_case.relative;
        EXPECT_FALSE(TQStringIsMutable(t_joined));
        TQValueRelease(t_joined);
    }
}

}  // namespace
