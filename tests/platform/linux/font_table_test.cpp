/*
 * Checks the Pango font table through the calls a renderer makes: create a font, describe it,
 * measure text, list families and shape glyph runs. The fixture gives each of its tests a table of
 * its own, and fonts are used only while their table lives. Shaping reports its runs through a
 * callback, which gathers them into one record the tests can compare. The tests need the DejaVu
 * Sans and DejaVu Sans Mono families installed. The last test covers the null table, which answers
 * the same calls without any font.
 */
#include "platform/linux/font-table.h"

#include "engine/render/font-table.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/string-encoding.h"
#include "foundation/memory.h"
#include "graphics/geometry.h"
#include "graphics/platform-text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Copies the converted characters into a std::string and frees the buffer, so the caller owns
// nothing extra. A failed conversion gives the empty string.
std::string Utf8(TQStringRef text)
{
    char *t_chars = nullptr;
    if (!TQStringConvertToUTF8String(text, t_chars))
        return "";
    std::string t_text(t_chars);
    TQMemoryDeallocate(t_chars);
    return t_text;
}

// A new table per test means no font cached by one test is found by another.
class PangoTable : public ::testing::Test
{
protected:
    void SetUp() override { m_table = TQLinuxFontTableCreate(); }
    // Runs even when a test stops at a failed assertion; release accepts null, as the last test
    // checks.
    void TearDown() override { TQFontTable::release(m_table); }
    TQFontTable *m_table = nullptr;
};

// The same pointer means the same cache entry: case does not matter, while another style or size
// gives another font.
TEST_F(PangoTable, FontsAreCachedByCaselessNameSizeAndStyle)
{
    ASSERT_NE(m_table, nullptr);
    uint16_t t_size = 12;
    TQPlatformFont *t_font = m_table->createFont(TQNAME("DejaVu Sans"), t_size, 0x55, false);
    ASSERT_NE(t_font, nullptr);
    EXPECT_EQ(m_table->createFont(TQNAME("dejavu sans"), t_size, 0x55, false), t_font);
    EXPECT_NE(m_table->createFont(TQNAME("DejaVu Sans"), t_size, 0x57, false), t_font);
    uint16_t t_other = 13;
    EXPECT_NE(m_table->createFont(TQNAME("DejaVu Sans"), t_other, 0x55, false), t_font);
    EXPECT_EQ(t_font->size, 12);
    EXPECT_GT(t_font->ascent, 0);
    EXPECT_GT(t_font->descent, 0);
    // The three metrics together make the line height, 12 to 16 for this 12-point font.
    EXPECT_NEAR(t_font->ascent + t_font->descent + t_font->leading, 14, 2);  // the face's line height

    TQNameRef t_name;
    uint16_t t_style;
    // Starts as true so that the false expected below must have been written by describeFont.
    bool t_printer = true;
    ASSERT_TRUE(m_table->describeFont(t_name, t_size, t_style, t_printer, t_font));
    EXPECT_EQ(t_name, TQNAME("DejaVu Sans"));
    EXPECT_EQ(t_size, 12);
    EXPECT_EQ(t_style, 0x55);
    EXPECT_FALSE(t_printer);
}

// The full name, comma part included, stays the cache key, so the two fonts are distinct objects
// although they use the same family.
TEST_F(PangoTable, OnlyTheTextBeforeACommaNamesTheFamily)
{
    uint16_t t_size = 20;
    TQPlatformFont *t_plain = m_table->createFont(TQNAME("DejaVu Sans Mono"), t_size, 0x55, false);
    TQPlatformFont *t_comma = m_table->createFont(TQNAME("DejaVu Sans Mono,Unicode"), t_size, 0x55, false);
    ASSERT_NE(t_plain, nullptr);
    ASSERT_NE(t_comma, nullptr);
    EXPECT_NE(t_plain, t_comma);
    // Monospaced: every glyph as wide as the next.
    EXPECT_EQ(m_table->measureText(t_comma, "iiii", 4, false), m_table->measureText(t_plain, "mmmm", 4, false));
}

// The length passed to measureText counts bytes: three two-byte units are 6, and must measure the
// same as the three native characters.
TEST_F(PangoTable, MeasuresNativeAndUnicodeText)
{
    uint16_t t_size = 20;
    TQPlatformFont *t_font = m_table->createFont(TQNAME("DejaVu Sans"), t_size, 0x55, false);
    EXPECT_EQ(m_table->measureText(t_font, "", 0, false), 0);
    int32_t t_native = m_table->measureText(t_font, "abc", 3, false);
    const unichar_t t_units[] = {'a', 'b', 'c'};
    // A lower bound, so that the equality below cannot hold with both widths at zero.
    EXPECT_GT(t_native, 20);
    EXPECT_EQ(m_table->measureText(t_font, t_units, 6, true), t_native);
    // Bold is wider.
    TQPlatformFont *t_bold = m_table->createFont(TQNAME("DejaVu Sans"), t_size, 0x57, false);
    EXPECT_GT(m_table->measureText(t_bold, "abc", 3, false), t_native);
}

// Each list comes back as a string the caller must release before the variable is reused.
TEST_F(PangoTable, ListsFamiliesSizesAndStyles)
{
    TQStringRef t_list = nullptr;
    ASSERT_TRUE(m_table->listFamilies(nullptr, t_list));
    EXPECT_NE(Utf8(t_list).find("DejaVu Sans"), std::string::npos);
    TQValueRelease(t_list);
    ASSERT_TRUE(m_table->listSizes(TQSTR("dejavu sans"), t_list));
    EXPECT_EQ(Utf8(t_list), "0");  // scalable
    TQValueRelease(t_list);
    // An unknown family is not a failure: the call succeeds with an empty list.
    ASSERT_TRUE(m_table->listSizes(TQSTR("No Such Family"), t_list));
    EXPECT_EQ(Utf8(t_list), "");
    TQValueRelease(t_list);
    ASSERT_TRUE(m_table->listStyles(TQSTR("DejaVu Sans"), 12, t_list));
    EXPECT_NE(Utf8(t_list).find("Bold"), std::string::npos);
    TQValueRelease(t_list);
}

// Everything shaping reported, joined over all runs: units and clusters have one entry per UTF-16
// unit, pen one per glyph.
struct ShapedRuns
{
    std::vector<unichar_t> units;
    std::vector<uint16_t> clusters;
    std::vector<double> pen;
    uindex_t glyphs = 0;
    bool fonts = true;
};

// Called once per run with the ShapedRuns passed to shapeText as its context. It copies the
// arrays, so the record does not depend on the run after the call returns.
void CollectRun(void *context, const TQFontGlyphRun &run)
{
    ShapedRuns &t_runs = *static_cast<ShapedRuns *>(context);
    t_runs.units.insert(t_runs.units.end(), run.chars, run.chars + run.char_count);
    t_runs.clusters.insert(t_runs.clusters.end(), run.clusters, run.clusters + run.char_count);
    for (uindex_t i = 0; i < run.glyph_count; i++)
        t_runs.pen.push_back(run.glyphs[i].x);
    t_runs.glyphs += run.glyph_count;
    // One run without a font turns this false for good.
    t_runs.fonts = t_runs.fonts && run.platform_font != nullptr;
}

TEST_F(PangoTable, ShapesRunsWithAClusterMapPerUnit)
{
    uint16_t t_size = 20;
    TQPlatformFont *t_font = m_table->createFont(TQNAME("DejaVu Sans"), t_size, 0x55, false);
    ASSERT_NE(t_font, nullptr);
    // a, e acute (two UTF-8 bytes, one unit), e and a combining acute: the
    // mark starts no cluster and takes the index before it.
    const unichar_t t_text[] = {'a', 0xE9, 'e', 0x301};
    ShapedRuns t_runs;
    // Unlike measureText, the length here counts units, not bytes.
    ASSERT_TRUE(m_table->shapeText(t_text, 4, t_font, CollectRun, &t_runs));
    EXPECT_EQ(t_runs.units, std::vector<unichar_t>(t_text, t_text + 4));
    EXPECT_EQ(t_runs.clusters, (std::vector<uint16_t>{0, 1, 2, 2}));
    // Three clusters need at least three glyphs; the combining mark may add one of its own.
    EXPECT_GE(t_runs.glyphs, 3u);
    EXPECT_TRUE(t_runs.fonts);
    ASSERT_GE(t_runs.pen.size(), 3u);
    EXPECT_EQ(t_runs.pen[0], 0.0);
    EXPECT_GT(t_runs.pen[1], t_runs.pen[0]);
    EXPECT_GT(t_runs.pen[2], t_runs.pen[1]);
}

// 0xD834 and 0xDD1E together encode the one character U+1D11E, so four units hold three
// characters.
TEST_F(PangoTable, ASurrogatePairIsTwoUnitsOfOneCluster)
{
    uint16_t t_size = 20;
    TQPlatformFont *t_font = m_table->createFont(TQNAME("DejaVu Sans"), t_size, 0x55, false);
    const unichar_t t_text[] = {'x', 0xD834, 0xDD1E, 'y'};
    ShapedRuns t_runs;
    ASSERT_TRUE(m_table->shapeText(t_text, 4, t_font, CollectRun, &t_runs));
    EXPECT_EQ(t_runs.units, std::vector<unichar_t>(t_text, t_text + 4));
    // Stops the test before the indexing below could read past the end.
    ASSERT_EQ(t_runs.clusters.size(), 4u);
    // The trailing surrogate shares its lead's glyph.
    EXPECT_EQ(t_runs.clusters[2], t_runs.clusters[1]);
    // Pen positions keep growing from run to run.
    for (size_t i = 1; i < t_runs.pen.size(); i++)
        EXPECT_GT(t_runs.pen[i], t_runs.pen[i - 1]);
}

// The table and the text layer share one binding of Pango, not its objects:
// the layer draws with the table's fonts, and the table outlives the layer.
TEST_F(PangoTable, SharesPangoWithTheTextLayerButNotItsObjects)
{
    TQGPlatformTextInitialize();
    ASSERT_TRUE(TQGPlatformTextIsAvailable());
    uint16_t t_size = 20;
    TQPlatformFont *t_font = m_table->createFont(TQNAME("DejaVu Sans"), t_size, 0x55, false);
    ASSERT_NE(t_font, nullptr);
    int32_t t_width = m_table->measureText(t_font, "abc", 3, false);
    EXPECT_GT(t_width, 20);

    // The layer gets the table's own font description and metrics, so both measure with the same
    // font.
    TQGFont t_layer_font = {t_font->description, 20, 0, t_font->ascent, t_font->descent, t_font->leading, false};
    const unichar_t t_units[] = {'a', 'b', 'c'};
    float t_layer_width = TQGContextMeasurePlatformTextUncached(nullptr, t_units, 6, t_layer_font,
                                                                TQGAffineTransformMakeIdentity());
    // The table gives whole numbers and the layer a float, hence a tolerance instead of equality.
    EXPECT_NEAR(t_layer_width, float(t_width), 2.0f);

    // Both the existing table and one created after this point must still measure the same width
    // with the layer shut down.
    TQGPlatformTextFinalize();
    EXPECT_EQ(m_table->measureText(t_font, "abc", 3, false), t_width);
    TQFontTable *t_second = TQLinuxFontTableCreate();
    uint16_t t_again = 20;
    TQPlatformFont *t_other = t_second->createFont(TQNAME("DejaVu Sans"), t_again, 0x55, false);
    ASSERT_NE(t_other, nullptr);
    EXPECT_EQ(t_second->measureText(t_other, "abc", 3, false), t_width);
    TQFontTable::release(t_second);
    // Leaves the layer initialized again for whatever runs later in this process.
    TQGPlatformTextInitialize();
}

TEST(NullFontTable, KnowsNoFonts)
{
    TQFontTable *t_table = TQNullFontTableCreate();
    ASSERT_NE(t_table, nullptr);
    EXPECT_TRUE(t_table->initialize());
    uint16_t t_size = 12;
    EXPECT_EQ(t_table->createFont(TQNAME("DejaVu Sans"), t_size, 0x55, false), nullptr);
    TQStringRef t_list = nullptr;
    EXPECT_FALSE(t_table->listFamilies(nullptr, t_list));
    EXPECT_FALSE(t_table->listSizes(TQSTR("x"), t_list));
    EXPECT_EQ(t_table->measureText(nullptr, "abc", 3, false), 0);
    const unichar_t t_units[] = {'a'};
    // The context is null and CollectRun would dereference it, so the call must return false
    // without reporting a run.
    EXPECT_FALSE(t_table->shapeText(t_units, 1, nullptr, CollectRun, nullptr));
    TQNameRef t_name = nullptr;
    uint16_t t_style = 1;
    // Size and style hold 12 and 1 beforehand, so the zeros below show that the call resets its
    // outputs even for a null font.
    t_table->getFontAttributes(nullptr, t_name, t_size, t_style);
    EXPECT_EQ(t_name, kTQEmptyName);
    EXPECT_EQ(t_size, 0);
    EXPECT_EQ(t_style, 0);
    TQFontTable::release(t_table);
    TQFontTable::release(nullptr);
}

}  // namespace
