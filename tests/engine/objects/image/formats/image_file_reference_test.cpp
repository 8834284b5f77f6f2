// Image file references: density variants, geometry and fetched URLs.
#include "engine/objects/image/formats/image-file-reference.h"
#include "engine/objects/image/formats/image-formats.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/secure-mode.h"
#include "tests/support/platform-fixture.h"

#include "tests/engine/objects/image/formats/image-format-test-support.h"
#include "tests/engine/objects/image/formats/image-test-support.h"

#include <gtest/gtest.h>

namespace
{

// The caller owns the returned string and releases it with TQValueRelease.
TQStringRef Str(const std::string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), uindex_t(text.size()),
                                              t_string));
    return t_string;
}

// Narrows each character to one byte, which is enough for the plain ASCII paths used here.
std::string Text(TQStringRef string)
{
    std::string t_text;
    for (uindex_t i = 0; i < TQStringGetLength(string); i++)
        t_text.push_back(char(TQStringGetCharAtIndex(string, i)));
    return t_text;
}

// Only the last path component is split, so an @ or a dot in a folder name is left alone. The
// extension starts at its first dot, the last @ marks the density, and names are case-sensitive.
// An unknown name stays in the base and reports density 1 with no suffix found.
TEST(ImageDensityPaths, SplitTable)
{
    struct Case
    {
        const char *path;
        const char *base;
        const char *extension;
        bool hasDensity;
        float density;
    } t_cases[] = {
        {"img/photo@2x.png", "img/photo", ".png", true, 2.0f},
        {"img/photo@extra-high.png", "img/photo", ".png", true, 2.0f},
        {"img/photo@medium", "img/photo", "", true, 1.0f},
        {"img/photo@2x@low.png", "img/photo@2x", ".png", true, 0.75f},
        {"img/photo@other.png", "img/photo@other", ".png", false, 1.0f},
        {"img/photo@2X.png", "img/photo@2X", ".png", false, 1.0f},
        {"archive.tar.png", "archive", ".tar.png", false, 1.0f},
        {"a.b/c@high", "a.b/c", "", true, 1.5f},
        {"a.b/c", "a.b/c", "", false, 1.0f},
        {"x@2x/y.png", "x@2x/y", ".png", false, 1.0f},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.path);
        TQStringRef t_path = Str(t_case.path);
        TQStringRef t_base = nullptr, t_extension = nullptr;
        bool t_has = false;
        float t_density = 0;
        ASSERT_TRUE(TQImagePathSplitDensity(t_path, t_base, t_extension, t_has, t_density));
        EXPECT_EQ(Text(t_base), t_case.base);
        EXPECT_EQ(Text(t_extension), t_case.extension);
        EXPECT_EQ(t_has, t_case.hasDensity);
        // Exact comparison works because 0.75, 1, 1.5 and 2 have exact float values.
        EXPECT_EQ(t_density, t_case.density);
        TQValueRelease(t_base);
        TQValueRelease(t_extension);
        TQValueRelease(t_path);
    }
    const char *const *t_suffixes = nullptr;
    uint32_t t_count = 0;
    // One density can have several spellings: 2.0 has two, with @2x second. A density without a
    // suffix returns false.
    ASSERT_TRUE(TQImageSuffixesForDensity(2.0f, t_suffixes, t_count));
    ASSERT_EQ(t_count, 2u);
    EXPECT_STREQ(t_suffixes[1], "@2x");
    EXPECT_FALSE(TQImageSuffixesForDensity(3.0f, t_suffixes, t_count));
}

// Replaces the global system interface and security mask for each test and puts both back
// afterwards.
class ImageFileReference : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved_system = g_system_interface;
        m_saved_mask = g_secure_mode_mask;
        g_system_interface = &m_system;
        // No access is forbidden unless a test sets a bit itself.
        g_secure_mode_mask = 0;
    }
    void TearDown() override
    {
        // A message armed the real interrupt alarm: it must not go off in a later test.
        m_system.alarm(0.0);
        g_system_interface = m_saved_system;
        g_secure_mode_mask = m_saved_mask;
    }

    // A PNG of the size at the name in the folder.
    void Picture(const std::string &name, uint32_t width, uint32_t height)
    {
        // One flat colour fills the picture, so tests tell variants apart by width alone.
        BitmapOwner t_bitmap(MakeBitmap(width, height, std::vector<uint32_t>(width * height, 0xFF336699)));
        Bytes t_png;
        ASSERT_TRUE(WriteToBytes(
            [&](TQFileHandle *s, uint32_t &c) { return TQImagePNGWrite(t_bitmap.bitmap, nullptr, s, c); }, t_png));
        WriteFile(m_folder / name, t_png);
    }

    // Returns null both when creation fails and when it succeeds without a rep. A non-null result
    // carries a reference that the caller has to release.
    TQImageRep *Create(const std::string &name)
    {
        TQStringRef t_path = Str(m_folder / name);
        TQImageRep *t_rep = nullptr;
        bool t_ok = TQImageRepCreateWithPath(t_path, t_rep);
        TQValueRelease(t_path);
        return t_ok ? t_rep : nullptr;
    }

    // A null rep or failed query is recorded as a test failure and gives 0, so a missing variant
    // does not crash the test.
    static uint32_t WidthOf(TQImageRep *rep)
    {
        uint32_t t_width = 0, t_height = 0;
        EXPECT_TRUE(rep != nullptr && rep->getGeometry(t_width, t_height));
        return t_width;
    }

    testsupport::PlatformSystemInterface m_system;
    TQSystemInterface *m_saved_system = nullptr;
    uint32_t m_saved_mask = 0;
    TempFolder m_folder;
};

// The smallest density that is at least the requested one wins: 1.5 picks the 20-pixel @2x file.
// Above the highest density the highest is used, so 8.0 gives 40. When a plain file and @medium
// both stand for 1.0, @medium wins.
TEST_F(ImageFileReference, VariantChoice)
{
    struct Case
    {
        const char *name;
        // The cases share one folder, so each uses its own first letter; otherwise files of one
        // case would join the family of another.
        std::vector<std::pair<const char *, uint32_t>> files;
        std::vector<std::pair<float, uint32_t>> choices;  // density, pixel width chosen
    } t_cases[] = {
        {"three", {{"a.png", 10}, {"a@2x.png", 20}, {"a@ultra-high.png", 40}},
         {{1.0f, 10}, {1.5f, 20}, {2.0f, 20}, {3.0f, 40}, {8.0f, 40}, {0.5f, 10}}},
        {"low only", {{"b@low.png", 30}, {"b@extra-low.png", 20}},
         {{1.0f, 30}, {0.6f, 30}, {0.5f, 20}, {0.25f, 20}}},
        {"medium and plain", {{"c@medium.png", 7}, {"c.png", 9}}, {{1.0f, 7}}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        for (const auto &[t_file, t_width] : t_case.files)
            Picture(t_file, t_width, 4);
        std::string t_plain = t_case.files[0].first;
        t_plain = t_plain.substr(0, 1) + ".png";
        TQImageRep *t_rep = Create(t_plain);
        ASSERT_NE(t_rep, nullptr);
        EXPECT_EQ(t_rep->getType(), uint32_t(kTQImageRepFileReference));
        for (const auto &[t_density, t_width] : t_case.choices)
        {
            SCOPED_TRACE(t_density);
            // The chosen variant is not released here; only the family rep is.
            TQImageRep *t_variant = TQImageRepDensityMappedChoose(t_rep, t_density);
            EXPECT_EQ(WidthOf(t_variant), t_width);
        }
        TQImageRepRelease(t_rep);
    }
}

// When only the @2x file exists, the plain path reports half its pixel size, rounded down: 21 by
// 13 becomes 10 by 6.
TEST_F(ImageFileReference, OnlyTheDoubleFileGivesHalfGeometryAndScales)
{
    Picture("d@2x.png", 21, 13);
    TQImageRep *t_odd = Create("d.png");
    ASSERT_NE(t_odd, nullptr);
    uint32_t t_width = 0, t_height = 0;
    ASSERT_TRUE(t_odd->getGeometry(t_width, t_height));
    EXPECT_EQ(t_width, 10u);
    EXPECT_EQ(t_height, 6u);
    TQImageRepRelease(t_odd);

    Picture("e@2x.png", 20, 12);
    TQImageRep *t_rep = Create("e.png");
    ASSERT_NE(t_rep, nullptr);
    EXPECT_EQ(t_rep->getFrameCount(), 1u);
    EXPECT_EQ(t_rep->getCompressionKind(), uint32_t(kTQImageCompressionPNG));
    TQImageFrame t_frame = {};
    ASSERT_TRUE(t_rep->lockImageFrame(0, 1.0f, t_frame));
    // The frame keeps its full 20 pixels, and the scale of 2 relates them to the halved geometry
    // of 10.
    EXPECT_EQ(t_frame.xScale, 2.0f);
    EXPECT_EQ(t_frame.yScale, 2.0f);
    t_rep->unlockImageFrame(0, t_frame);
    TQImageBitmap *t_bitmap = nullptr;
    ASSERT_TRUE(t_rep->lockBitmapFrame(0, 1.0f, t_bitmap));
    EXPECT_EQ(t_bitmap->width, 20u);
    t_rep->unlockBitmapFrame(0, t_bitmap);

    // The same path again is the listed family; a named density its file.
    TQImageRep *t_again = Create("e.png");
    EXPECT_EQ(t_again, t_rep);
    TQImageRepRelease(t_again);
    TQImageRep *t_double = Create("e@2x.png");
    ASSERT_NE(t_double, nullptr);
    // Naming the density asks for that file itself, so its width is not halved.
    EXPECT_EQ(WidthOf(t_double), 20u);
    TQImageRepRelease(t_double);
    TQImageRepRelease(t_rep);

    // A missing file with a density suffix: true and nothing; a missing plain path: false.
    TQStringRef t_missing = Str(m_folder / "none@2x.png");
    TQImageRep *t_none = nullptr;
    // A true result alone does not promise a rep; the pointer has to be checked too. Create()
    // turns both outcomes into null.
    EXPECT_TRUE(TQImageRepCreateWithPath(t_missing, t_none));
    EXPECT_EQ(t_none, nullptr);
    TQValueRelease(t_missing);
    EXPECT_EQ(Create("none.png"), nullptr);
}

TEST_F(ImageFileReference, URLsAreFetchedOnceAndNotFromAForbiddenDisk)
{
    Picture("f.png", 5, 3);
    TQStringRef t_url = Str("binfile:" + (m_folder / "f.png"));

    // Disk access forbidden: the fetch must not read the file either.
    g_secure_mode_mask = kTQSecurityDisk;
    TQImageRep *t_forbidden = nullptr;
    ASSERT_TRUE(TQImageRepCreateWithUrl(t_url, t_forbidden));
    EXPECT_EQ(t_forbidden->getFrameCount(), 0u);
    TQStringRef t_plain = Str(m_folder / "f.png");
    TQImageRep *t_file = nullptr;
    // A direct file reference has to obey the same restriction as the URL.
    ASSERT_TRUE(TQImageRepCreateFileReference(t_plain, t_plain, t_file));
    EXPECT_EQ(t_file->getFrameCount(), 0u);
    TQImageRepRelease(t_file);
    TQValueRelease(t_plain);
    // Not tried again once the disk is allowed.
    g_secure_mode_mask = 0;
    uint32_t t_width, t_height;
    // The failed fetch is remembered by this rep, so lifting the restriction does not revive it.
    EXPECT_FALSE(t_forbidden->getGeometry(t_width, t_height));
    // Released before the URL is used again, because a rep still held is returned for the same
    // URL, as t_same shows below.
    TQImageRepRelease(t_forbidden);

    TQImageRep *t_rep = nullptr;
    ASSERT_TRUE(TQImageRepCreateWithUrl(t_url, t_rep));
    TQImageRep *t_same = nullptr;
    ASSERT_TRUE(TQImageRepCreateWithUrl(t_url, t_same));
    EXPECT_EQ(t_same, t_rep);
    TQImageRepRelease(t_same);
    // Asking for the width requires the file's contents, so this has to come before the file is
    // removed.
    EXPECT_EQ(WidthOf(t_rep), 5u);
    // The bytes were kept: the file can go.
    RunTool("rm " + (m_folder / "f.png"));
    TQImageBitmap *t_bitmap = nullptr;
    // Decoding now has to work from the kept bytes, and the flat colour from Picture() confirms
    // the content.
    ASSERT_TRUE(t_rep->lockBitmapFrame(0, 1.0f, t_bitmap));
    EXPECT_EQ(TQImageBitmapGetPixel(t_bitmap, 0, 0), 0xFF336699u);
    t_rep->unlockBitmapFrame(0, t_bitmap);
    TQImageRepRelease(t_rep);
    TQValueRelease(t_url);
}

}  // namespace
