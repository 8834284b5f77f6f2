// The Windows font table over GDI, DirectWrite and Uniscribe, on the fonts
// the test machine has (DejaVu, as on Linux).

#include <gtest/gtest.h>

#include "engine/render/font-table.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "graphics/paint.h"
#include "graphics/platform-text.h"
#include "graphics/windows/platform-text-dwrite.h"
#include "platform/windows/win32-fonts.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

class Win32Fonts : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(TQGraphicsInitialize()); }
    static void TearDownTestSuite() { TQGraphicsFinalize(); }

    void SetUp() override
    {
        m_table.reset(TQWin32FontTableCreate());
        ASSERT_NE(m_table, nullptr);
    }

    TQWin32PlatformFont *font(const char *name, uint16_t size, uint16_t style = 5, bool printer = false)
    {
        TQNameRef t_name = nullptr;
        EXPECT_TRUE(TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(name), uindex_t(strlen(name)), t_name));
        TQPlatformFont *t_font = m_table->createFont(t_name, size, style, printer);
        TQValueRelease(t_name);
        return static_cast<TQWin32PlatformFont *>(t_font);
    }

    static std::wstring FaceOf(const TQWin32PlatformFont *font)
    {
        LOGFONTW t_logical = {};
        GetObjectW(font->font, sizeof t_logical, &t_logical);
        return t_logical.lfFaceName;
    }

    static TQGFont GFont(const TQWin32PlatformFont *font)
    {
        TQGFont t_font = {};
        t_font.platform_font = font->description;
        t_font.size = font->size;
        return t_font;
    }

    std::unique_ptr<TQFontTable> m_table;
};

TEST_F(Win32Fonts, ARequestIsMadeOnceAndSizeZeroTakesAnyNodeOfTheName)
{
    TQWin32PlatformFont *t_font = font("DejaVu Sans", 12);
    ASSERT_NE(t_font, nullptr);
    ASSERT_NE(t_font->font, nullptr);
    EXPECT_EQ(t_font->description, t_font->font);
    EXPECT_EQ(font("dejavu sans", 12), t_font);
    EXPECT_EQ(font("DejaVu Sans", 0, 0x107), t_font);
    EXPECT_NE(font("DejaVu Sans", 12, 0x107), t_font);
    EXPECT_NE(font("DejaVu Sans", 12, 5, true), t_font);
    LOGFONTW t_logical = {};
    GetObjectW(t_font->font, sizeof t_logical, &t_logical);
    EXPECT_EQ(t_logical.lfHeight, 15);
    EXPECT_EQ(t_logical.lfWeight, 500);
    EXPECT_GT(t_font->ascent, 0.0f);
    EXPECT_GT(t_font->descent, 0.0f);
    EXPECT_GT(t_font->x_height, 0.0f);
    EXPECT_LT(t_font->x_height, t_font->ascent);

    TQNameRef t_name = nullptr;
    uint16_t t_size = 0, t_style = 0;
    bool t_printer = true;
    ASSERT_TRUE(m_table->describeFont(t_name, t_size, t_style, t_printer, t_font));
    EXPECT_TRUE(TQStringIsEqualToCString(TQNameGetString(t_name), "DejaVu Sans", kTQStringCompareExact));
    EXPECT_EQ(t_size, 12);
    EXPECT_FALSE(t_printer);
}

TEST_F(Win32Fonts, FacesAreCutAtTheCommaAndSubstitutedWhenTheSystemLacksThem)
{
    EXPECT_EQ(FaceOf(font("DejaVu Sans,Greek", 12)), L"DejaVu Sans");
    // The node still answers to the requested name.
    TQWin32PlatformFont *t_helvetica = font("Helvetica", 12);
    wchar_t t_chosen[LF_FACESIZE] = {};
    HDC t_dc = CreateCompatibleDC(nullptr);
    SelectObject(t_dc, t_helvetica->font);
    GetTextFaceW(t_dc, LF_FACESIZE, t_chosen);
    DeleteDC(t_dc);
    // Where the system has Helvetica itself it is kept.
    if (_wcsicmp(t_chosen, L"Helvetica") != 0)
    {
        EXPECT_EQ(FaceOf(t_helvetica), L"Arial");
        LOGFONTW t_logical = {};
        GetObjectW(t_helvetica->font, sizeof t_logical, &t_logical);
        EXPECT_EQ(t_logical.lfCharSet, ANSI_CHARSET);
        EXPECT_EQ(t_logical.lfOutPrecision, OUT_TT_ONLY_PRECIS);
    }
    EXPECT_EQ(FaceOf(font("No Such Face Anywhere", 12, 5, true)), L"Arial");
    EXPECT_EQ(FaceOf(font("No Such Face Anywhere", 12)), L"No Such Face Anywhere");
}

TEST_F(Win32Fonts, AFaceOfThirtyTwoUnitsOrMoreIsCutAndStillMakesAFont)
{
    std::string t_long(40, 'Q');
    TQWin32PlatformFont *t_font = font(t_long.c_str(), 12);
    ASSERT_NE(t_font, nullptr);
    EXPECT_NE(t_font->font, nullptr);
    EXPECT_EQ(FaceOf(t_font), std::wstring(31, L'Q'));
}

TEST_F(Win32Fonts, MeasuresCountTrailingSpacesAndBoundsSitOnTheBaseline)
{
    TQGFont t_font = GFont(font("DejaVu Sans", 20));
    const std::u16string t_text = u"Hello", t_spaced = u"Hello   ";
    float t_width = TQGContextMeasurePlatformTextUncached(nullptr, t_text.data(), 10, t_font,
                                                         TQGAffineTransformMakeIdentity());
    float t_spaced_width = TQGContextMeasurePlatformTextUncached(nullptr, t_spaced.data(), 16, t_font,
                                                                TQGAffineTransformMakeIdentity());
    EXPECT_GT(t_width, 40.0f);
    EXPECT_LT(t_width, 70.0f);
    EXPECT_GT(t_spaced_width, t_width + 10.0f);
    TQGRectangle t_bounds;
    ASSERT_TRUE(TQGContextMeasurePlatformTextBounds(nullptr, t_text.data(), 10, t_font,
                                                    TQGAffineTransformMakeIdentity(), t_bounds));
    EXPECT_LT(t_bounds.y, -10.0f);
    EXPECT_GT(t_bounds.height, 15.0f);
    EXPECT_NEAR(t_bounds.width, t_width, 1.0f);
    // A run with a line break is measured by its first line's baseline.
    const std::u16string t_lines = u"Hello\nthere";
    TQGRectangle t_first;
    ASSERT_TRUE(TQGContextMeasurePlatformTextBounds(nullptr, t_lines.data(), uint32_t(t_lines.size() * 2), t_font,
                                                    TQGAffineTransformMakeIdentity(), t_first));
    EXPECT_EQ(t_first.y, t_bounds.y);
    EXPECT_GT(t_first.height, t_bounds.height * 1.5f);
    EXPECT_TRUE(TQGPlatformTextLayoutLine(t_lines.data(), uint32_t(t_lines.size() * 2), t_font,
                                          TQGAffineTransformMakeIdentity(), t_first));
}

TEST_F(Win32Fonts, ARunIsDrawnAsCoverageOfTheFillOnlyWhereItsGlyphsAre)
{
    TQGFont t_font = GFont(font("DejaVu Sans", 20));
    const std::u16string t_text = u"Hi";
    TQGRectangle t_extents;
    ASSERT_TRUE(TQGPlatformTextLayoutLine(t_text.data(), 4, t_font, TQGAffineTransformMakeIdentity(), t_extents));
    EXPECT_LT(t_extents.y, -10.0f);
    constexpr int kWidth = 40, kHeight = 30;
    std::vector<uint8_t> t_grey(kWidth * kHeight, 0);
    // The baseline 22 pixels down the buffer.
    TQGPlatformTextRenderLine(TQGAffineTransformMakeTranslation(2, 22), t_grey.data(), kWidth, kHeight);
    int t_covered = 0, t_below = 0;
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++)
            if (t_grey[size_t(y * kWidth + x)] > 128)
                (y <= 22 ? t_covered : t_below)++;
    EXPECT_GT(t_covered, 40);
    EXPECT_EQ(t_below, 0);
}

// The glyph runs a layout calls back with, copied.
struct Runs
{
    struct Run
    {
        std::u16string chars;
        std::vector<uint16_t> clusters;
        std::vector<TQFontGlyph> glyphs;
    };
    std::vector<Run> runs;
    static void Add(void *context, const TQFontGlyphRun &run)
    {
        Run t_run;
        t_run.chars.assign(reinterpret_cast<const char16_t *>(run.chars), run.char_count);
        t_run.clusters.assign(run.clusters, run.clusters + run.char_count);
        t_run.glyphs.assign(run.glyphs, run.glyphs + run.glyph_count);
        static_cast<Runs *>(context)->runs.push_back(t_run);
    }
};

TEST_F(Win32Fonts, LatinTextShapesAsOneRunOfGlyphsScaledToTheSize)
{
    TQWin32PlatformFont *t_font = font("DejaVu Sans", 20);
    const std::u16string t_text = u"Hello";
    Runs t_runs;
    ASSERT_TRUE(m_table->shapeText(reinterpret_cast<const unichar_t *>(t_text.data()), 5, t_font, Runs::Add, &t_runs));
    ASSERT_EQ(t_runs.runs.size(), 1u);
    const Runs::Run &t_run = t_runs.runs[0];
    EXPECT_EQ(t_run.chars, t_text);
    ASSERT_EQ(t_run.glyphs.size(), 5u);
    EXPECT_EQ(t_run.glyphs[0].x, 0.0);
    for (size_t i = 1; i < 5; i++)
        EXPECT_GT(t_run.glyphs[i].x, t_run.glyphs[i - 1].x);
    EXPECT_EQ(t_run.clusters, (std::vector<uint16_t>{0, 1, 2, 3, 4}));
    // The pen ends near the measured width.
    float t_width = TQGContextMeasurePlatformTextUncached(nullptr, t_text.data(), 10, GFont(t_font),
                                                         TQGAffineTransformMakeIdentity());
    EXPECT_NEAR(t_run.glyphs[4].x, t_width * 0.8, t_width * 0.2);
}

TEST_F(Win32Fonts, MixedLatinAndArabicGiveRunsInVisualOrder)
{
    TQWin32PlatformFont *t_font = font("DejaVu Sans", 20);
    const std::u16string t_text = u"ab \u0627\u0628\u062A";
    Runs t_runs;
    ASSERT_TRUE(m_table->shapeText(reinterpret_cast<const unichar_t *>(t_text.data()), uindex_t(t_text.size()), t_font,
                                   Runs::Add, &t_runs));
    ASSERT_GE(t_runs.runs.size(), 2u);
    const Runs::Run &t_arabic = t_runs.runs.back();
    ASSERT_EQ(t_arabic.chars, u"\u0627\u0628\u062A");
    // Its cluster map counts down: the first character's glyph is drawn
    // last.
    EXPECT_GT(t_arabic.clusters.front(), t_arabic.clusters.back());
    // Runs follow one another left to right.
    EXPECT_GT(t_arabic.glyphs.front().x, t_runs.runs.front().glyphs.front().x);
}

TEST_F(Win32Fonts, CharactersTheFontLacksAreKeptInTheRuns)
{
    // The system's fallback draws the Chinese in a font of its own.
    TQWin32PlatformFont *t_font = font("DejaVu Sans", 20);
    const std::u16string t_text = u"Hello \u4E2D\u6587";
    Runs t_runs;
    ASSERT_TRUE(m_table->shapeText(reinterpret_cast<const unichar_t *>(t_text.data()), uindex_t(t_text.size()), t_font,
                                   Runs::Add, &t_runs));
    std::u16string t_shaped;
    for (const Runs::Run &t_run : t_runs.runs)
    {
        t_shaped += t_run.chars;
        EXPECT_FALSE(t_run.glyphs.empty());
    }
    EXPECT_EQ(t_shaped, t_text);
}

TEST_F(Win32Fonts, FamiliesWithWindowsListSortedAndAPrivateFileJoinsThem)
{
    std::vector<std::wstring> t_families;
    ASSERT_TRUE(TQWin32DWriteListFontFamilies(t_families));
    EXPECT_NE(std::find(t_families.begin(), t_families.end(), L"DejaVu Sans"), t_families.end());
    size_t t_system = t_families.size();

    wchar_t t_program[MAX_PATH];
    std::wstring t_path(t_program, GetModuleFileNameW(nullptr, t_program, MAX_PATH));
    t_path = t_path.substr(0, t_path.find_last_of(L"\\/")) + L"\\runvane-test-sans.ttf";
    ASSERT_NE(GetFileAttributesW(t_path.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(TQWin32DWriteAddFontFile(t_path));
    // A second add is already done.
    ASSERT_TRUE(TQWin32DWriteAddFontFile(t_path));
    t_families.clear();
    ASSERT_TRUE(TQWin32DWriteListFontFamilies(t_families));
    ASSERT_EQ(t_families.size(), t_system + 1);
    EXPECT_EQ(t_families.back(), L"Runvane Test Sans");

    ASSERT_TRUE(TQWin32DWriteRemoveFontFile(t_path));
    ASSERT_TRUE(TQWin32DWriteRemoveFontFile(t_path));
    t_families.clear();
    ASSERT_TRUE(TQWin32DWriteListFontFamilies(t_families));
    EXPECT_EQ(t_families.size(), t_system);
}

}  // namespace
