/*
 * Tests how text is cut into chunks, how font records are cached, how font files are loaded and
 * unloaded, and how real fonts measure and draw. The chunk tests pass a null font, since cutting
 * depends only on the text. The cache and file tests install a TQFontObjectSeam, a set of plain
 * functions that replace the platform lookup and log into s_log, and the file tests also swap
 * g_ui_driver. The last group routes the same seam to a Linux font table, so its numbers come from
 * DejaVu. Fixtures build on FontCache, which resets the log and starts the font module before each
 * test and removes the seam after it.
 */
#include "engine/render/font.h"

#include "engine/render/font-table.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/string-encoding.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "graphics/context.h"
#include "graphics/image.h"
#include "platform/linux/font-table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// The caller owns the returned string and must release it. The cast relies on unichar_t being a
// 16-bit unit like char16_t.
TQStringRef Text(const std::u16string &units)
{
    TQStringRef t_text = nullptr;
    EXPECT_TRUE(TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(units.data()), units.size(), t_text));
    return t_text;
}

// Copies the units, so the result does not depend on the buffer after the call returns. Returning
// true asks for the next chunk.
bool Collect(TQFontRef, const unichar_t *units, uindex_t count, void *context)
{
    static_cast<std::vector<std::u16string> *>(context)->emplace_back(reinterpret_cast<const char16_t *>(units),
                                                                      count);
    return true;
}

// Chunks come back in the order they are delivered, each still wrapped in its direction marks.
std::vector<std::u16string> Chunks(const std::u16string &units, bool right_to_left = false)
{
    std::vector<std::u16string> t_chunks;
    TQStringRef t_text = Text(units);
    EXPECT_TRUE(TQFontForEachTextChunk(nullptr, t_text, 0, units.size(), right_to_left, Collect, &t_chunks));
    TQValueRelease(t_text);
    return t_chunks;
}

// Chunks are delivered between a direction override (U+202E for right to left, U+202D for left to
// right) and the closing U+202C. A chunk of n text units therefore arrives as n + 2.
std::u16string Wrap(const std::u16string &units, bool right_to_left = false)
{
    return (right_to_left ? u"\u202E" : u"\u202D") + units + u"\u202C";
}

// ---- chunks ----

TEST(FontChunks, TextWithoutBreaksIsCutEvery63Units)
{
    std::u16string t_text(200, u'a');
    for (bool t_rtl : {false, true})
    {
        std::vector<std::u16string> t_chunks = Chunks(t_text, t_rtl);
        std::vector<size_t> t_lengths;
        // The two direction marks are taken off, so 65 delivered units count as 63. The 200 units
        // split as 63 + 63 + 63 + 11, and right to left the short piece also comes last.
        for (const std::u16string &t_chunk : t_chunks)
            t_lengths.push_back(t_chunk.size() - 2);
        EXPECT_EQ(t_lengths, (std::vector<size_t>{63, 63, 63, 11})) << "right to left " << t_rtl;
    }
}

TEST(FontChunks, Table)
{
    // 70 marks are more than the 63-unit window, so the base and its marks have to exceed the
    // normal length to stay together.
    const std::u16string t_marks(70, u'\u0301');
    const std::u16string t_face = u"\U0001F600";
    // Units are counted from 0 at the start of the current chunk. With a solidus at 40 in 100
    // units, the cut falls before it, giving 40 and then 60. With solidi at 30 and 51, the cut
    // falls at 51. One at 0 cannot be a cut, as the chunk would be empty, so 71 units split as 63
    // and 8. The emoji is a surrogate pair: starting at 62 it would end past unit 63, so the first
    // chunk stops at 62 units.
    const struct
    {
        const char *name;
        std::u16string text;
        std::vector<std::u16string> chunks;
    } t_cases[] = {
        {"words: a space begins the next chunk", u"abc def ghi", {u"abc", u" def", u" ghi"}},
        {"short text is one chunk", u"abc", {u"abc"}},
        {"a solidus at 40 is the last break in the window",
         std::u16string(40, u'x') + u"/" + std::u16string(59, u'y'),
         {std::u16string(40, u'x'), u"/" + std::u16string(59, u'y')}},
        {"the last of two solidi in the window wins",
         std::u16string(30, u'x') + u"/" + std::u16string(20, u'y') + u"/" + std::u16string(30, u'z'),
         {std::u16string(30, u'x') + u"/" + std::u16string(20, u'y'), u"/" + std::u16string(30, u'z')}},
        {"a solidus at the front is taken as any unit", u"/" + std::u16string(70, u'y'),
         {u"/" + std::u16string(62, u'y'), std::u16string(8, u'y')}},
        {"combining marks stay with their base", u"e" + t_marks + u"z", {u"e" + t_marks, u"z"}},
        {"a pair at 62 begins the next chunk", std::u16string(62, u'a') + t_face + u"bb",
         {std::u16string(62, u'a'), t_face + u"bb"}},
        {"a pair at the front is taken whole", t_face, {t_face}},
        {"a leading space begins the text", u" ab", {u" ab"}},
    };
    for (const auto &t_case : t_cases)
    {
        std::vector<std::u16string> t_expected;
        for (const std::u16string &t_chunk : t_case.chunks)
            t_expected.push_back(Wrap(t_chunk));
        EXPECT_EQ(Chunks(t_case.text), t_expected) << t_case.name;
    }
}

TEST(FontChunks, RightToLeftCutsFromTheEnd)
{
    // The end of the text is delivered first, and the space still goes with the word after it, as
    // it does left to right.
    EXPECT_EQ(Chunks(u"ab cd", true), (std::vector<std::u16string>{Wrap(u" cd", true), Wrap(u"ab", true)}));
    // A pair is one code point read backwards too, and may begin a chunk
    // that the 63 units examined before it fill.
    std::u16string t_face = u"\U0001F600";
    std::u16string t_text = u"bb" + t_face + std::u16string(62, u'a');
    // Reading backwards, 62 letters and the pair make 64 units, one more than plain text may have.
    // Left to right, a pair in that position is pushed to the next chunk instead.
    EXPECT_EQ(Chunks(t_text, true),
              (std::vector<std::u16string>{Wrap(t_face + std::u16string(62, u'a'), true), Wrap(u"bb", true)}));
    // Combining marks stay with their base.
    std::u16string t_marks(70, u'\u0301');
    // The base and its 70 marks already fill 71 units, so the space before them is left as a chunk
    // of its own.
    EXPECT_EQ(Chunks(u"z e" + t_marks, true),
              (std::vector<std::u16string>{Wrap(u"e" + t_marks, true), Wrap(u" ", true), Wrap(u"z", true)}));
}

TEST(FontChunks, RangesAndStops)
{
    TQStringRef t_text = Text(u"abc def ghi");
    std::vector<std::u16string> t_chunks;
    // The numbers are a start and a length, not a start and an end: 4 and 3 select units 4 to 6,
    // "def".
    EXPECT_TRUE(TQFontForEachTextChunk(nullptr, t_text, 4, 3, false, Collect, &t_chunks));
    EXPECT_EQ(t_chunks, (std::vector<std::u16string>{Wrap(u"def")}));
    t_chunks.clear();
    // An empty range succeeds without calling the callback.
    EXPECT_TRUE(TQFontForEachTextChunk(nullptr, t_text, 3, 0, false, Collect, &t_chunks));
    EXPECT_TRUE(t_chunks.empty());
    int t_calls = 0;
    auto t_stop = [](TQFontRef, const unichar_t *, uindex_t, void *context) {
        ++*static_cast<int *>(context);
        return false;
    };
    // A callback that returns false ends the walk at once and makes the whole call return false,
    // so only the first of three chunks is seen.
    EXPECT_FALSE(TQFontForEachTextChunk(nullptr, t_text, 0, 11, false, t_stop, &t_calls));
    EXPECT_EQ(t_calls, 1);
    TQValueRelease(t_text);
}

// ---- the font cache, over a lookup of our own ----

struct LookupLog
{
    std::vector<uint16_t> styles;
    std::vector<bool> inheritable;
    int discards = 0;
    int recomputes = 0;
    TQPlatformFont shared = {};
};

// Global because the seam takes plain function pointers with no context argument. FontCache::SetUp
// replaces it, so nothing carries over between tests.
LookupLog s_log;

// Answers each name, size and style with the same address, which lets a test see what the cache
// does when different keys meet in one platform font.
TQPlatformFont *SharedLookup(TQNameRef, uint16_t &, uint16_t style, bool inheritable)
{
    s_log.styles.push_back(style);
    s_log.inheritable.push_back(inheritable);
    return &s_log.shared;
}

// Logs the style and finds nothing, which is enough to test keys and flags without a font.
TQPlatformFont *NoPlatformFont(TQNameRef, uint16_t &, uint16_t style, bool)
{
    s_log.styles.push_back(style);
    return nullptr;
}

void CountDiscard()
{
    s_log.discards++;
}

void CountRecompute()
{
    s_log.recomputes++;
}

class FontCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_log = LookupLog();
        TQFontInitialize();
    }
    // Takes the test's seam away again, so a later test cannot reach lookups it did not install.
    void TearDown() override { TQFontSetObjectSeam(nullptr); }
};

TEST_F(FontCache, SameKeySharesOneRecordAndCaseMakesAnother)
{
    // Static, so the table stays valid until TearDown has removed it.
    static const TQFontObjectSeam kSeam = {NoPlatformFont, CountDiscard, CountRecompute};
    TQFontSetObjectSeam(&kSeam);
    TQFontRef t_first, t_second, t_other_case;
    ASSERT_TRUE(TQFontCreate(TQNAME("Fontname"), 0, 12, t_first));
    ASSERT_TRUE(TQFontCreate(TQNAME("Fontname"), 0, 12, t_second));
    ASSERT_TRUE(TQFontCreate(TQNAME("fontname"), 0, 12, t_other_case));
    // Equal keys return the same pointer and count one more reference, so each create needs its
    // own release. Names differing only in case are separate keys.
    EXPECT_EQ(t_first, t_second);
    EXPECT_EQ(t_first->references, 2u);
    EXPECT_NE(t_first, t_other_case);
    // Without a platform font everything measures and reads 0.
    TQStringRef t_text = Text(u"abc");
    EXPECT_EQ(TQFontMeasureTextFloat(t_first, t_text, TQGAffineTransformMakeIdentity()), 0);
    EXPECT_EQ(TQFontGetAscent(t_first), 0);
    EXPECT_EQ(TQFontGetAscent(nullptr), 0);
    // Starts at 1 so that a width of 0 shows the call has written the result.
    TQGRectangle t_bounds = {1, 1, 1, 1};
    EXPECT_TRUE(TQFontMeasureTextImageBounds(t_first, t_text, TQGAffineTransformMakeIdentity(), t_bounds));
    EXPECT_EQ(t_bounds.width, 0);
    TQValueRelease(t_text);
    // The first two entries are one record, which is released twice to match its two creates.
    for (TQFontRef t_font : {t_first, t_second, t_other_case})
        TQFontRelease(t_font);
}

TEST_F(FontCache, OnePlatformFontIsOneRecordWhateverTheKey)
{
    static const TQFontObjectSeam kSeam = {SharedLookup, CountDiscard, CountRecompute};
    TQFontSetObjectSeam(&kSeam);
    TQFontRef t_a, t_b;
    ASSERT_TRUE(TQFontCreate(TQNAME("One"), 0, 12, t_a));
    ASSERT_TRUE(TQFontCreate(TQNAME("Two"), 1, 14, t_b));
    EXPECT_EQ(t_a, t_b);
    // The second create differs in name, flags and size but finds the same platform font, so it
    // returns the existing record, which keeps the name it was first created with.
    EXPECT_EQ(TQFontGetName(t_a), TQNAME("One"));
    TQFontRelease(t_a);
    TQFontRelease(t_b);
}

TEST_F(FontCache, FlagsBecomeTheLookupsStyle)
{
    static const TQFontObjectSeam kSeam = {NoPlatformFont, CountDiscard, CountRecompute};
    TQFontSetObjectSeam(&kSeam);
    // Each flag changes one hex digit of the default 0x55: 1 the lowest, 8 and 0x10 the middle
    // one, 2 and 4 the highest. With 8 and 0x10 both set, 0x10 wins and gives 0x35. 0x20 has no
    // effect, so 0x21 gives the same 0x57 as 1.
    const struct
    {
        uint32_t flags;
        uint16_t style;
    } t_cases[] = {
        {0, 0x55}, {1, 0x57}, {2, 0x155}, {4, 0x255}, {8, 0x75}, {0x10, 0x35}, {0x18, 0x35}, {0x21, 0x57},
    };
    for (const auto &t_case : t_cases)
    {
        TQFontRef t_font;
        ASSERT_TRUE(TQFontCreate(TQNAME("Flags"), t_case.flags, 9, t_font));
        EXPECT_EQ(s_log.styles.back(), t_case.style) << t_case.flags;
        EXPECT_EQ(TQFontFlagsToTextStyle(t_case.flags), t_case.style);
        TQFontRelease(t_font);
    }
}

TEST(FontStyle, FlagsFromTextStyle)
{
    // The way back is by range, not by exact value: a lowest digit of 6 or 7 sets flag 1, while 4
    // and 5 do not. 0x56 thus becomes 1, which converts forward to 0x57, so a round trip may
    // change the style. In 0x377 the 3 sets both 2 and 4, and each 7 sets its own flag.
    const struct
    {
        uint16_t style;
        uint32_t flags;
    } t_cases[] = {
        {0x55, 0}, {0x57, 1}, {0x56, 1}, {0x54, 0}, {0x155, 2}, {0x255, 4}, {0x75, 8}, {0x65, 8}, {0x35, 0x10},
        {0x05, 0x10},  // an undefined width counts as condensed
        {0x377, 1 | 2 | 4 | 8},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(TQFontFlagsFromTextStyle(t_case.style), t_case.flags) << std::hex << t_case.style;
}

// ---- font files, through a driver of our own ----

class FontFileDriver : public TQUIDriver
{
public:
    // Reports success with a null handle, so the font list has to go by the return value and not
    // by the handle.
    bool loadFont(TQStringRef, bool, void *&r_handle) override
    {
        loads++;
        r_handle = nullptr;
        return true;
    }
    // Counts the call even when it refuses, which lets tests tell a refused unload from one never
    // tried.
    bool unloadFont(TQStringRef, bool, void *) override
    {
        unloads++;
        return accept_unload;
    }
    int loads = 0;
    int unloads = 0;
    bool accept_unload = true;
};

class FontFiles : public FontCache
{
protected:
    void SetUp() override
    {
        FontCache::SetUp();
        static const TQFontObjectSeam kSeam = {SharedLookup, CountDiscard, CountRecompute};
        TQFontSetObjectSeam(&kSeam);
        // The driver is a global shared with other tests, so the old one is kept and put back in
        // TearDown.
        m_saved = g_ui_driver;
        g_ui_driver = &m_driver;
    }
    void TearDown() override
    {
        // The order matters. A test may have left the driver refusing, so it is set to accept
        // first; the files are then unloaded while m_driver is still installed, and only
        // afterwards does the saved driver return and the base remove the seam.
        m_driver.accept_unload = true;
        TQFontUnloadAllFontFiles();
        g_ui_driver = m_saved;
        FontCache::TearDown();
    }

    // The caller of TQFontGetLoadedFontFiles owns both the array and each string in it, so every
    // path is released and then the array is freed.
    std::vector<std::string> Loaded()
    {
        TQStringRef *t_paths = nullptr;
        uindex_t t_count = 0;
        EXPECT_TRUE(TQFontGetLoadedFontFiles(t_paths, t_count));
        std::vector<std::string> t_names;
        for (uindex_t i = 0; i < t_count; i++)
        {
            char *t_utf8 = nullptr;
            EXPECT_TRUE(TQStringConvertToCString(t_paths[i], t_utf8));
            t_names.emplace_back(t_utf8);
            TQMemoryDeallocate(t_utf8);
            TQValueRelease(t_paths[i]);
        }
        TQMemoryDeallocate(t_paths);
        return t_names;
    }

    FontFileDriver m_driver;
    TQUIDriver *m_saved = nullptr;
};

TEST_F(FontFiles, LoadingAgainWithTheSameScopeDoesNothing)
{
    EXPECT_TRUE(TQFontLoadFontFile(TQSTR("/fonts/A.ttf"), false));
    EXPECT_TRUE(TQFontLoadFontFile(TQSTR("/fonts/a.TTF"), false));
    EXPECT_EQ(m_driver.loads, 1);
    EXPECT_TRUE(TQFontLoadFontFile(TQSTR("/fonts/b.ttf"), false));
    // Paths compare without regard to case, so "a.TTF" is the file already loaded and the first
    // spelling stays. The newest file is listed first.
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"/fonts/b.ttf", "/fonts/A.ttf"}));
    // Each change rebinds the fonts and refreshes the stacks.
    EXPECT_EQ(s_log.discards, 2);
    EXPECT_EQ(s_log.recomputes, 2);
}

TEST_F(FontFiles, AnotherScopeUnloadsAndLoadsAgain)
{
    EXPECT_TRUE(TQFontLoadFontFile(TQSTR("/fonts/a.ttf"), false));
    EXPECT_TRUE(TQFontLoadFontFile(TQSTR("/fonts/a.ttf"), true));
    // The scope of a loaded file is changed by one unload followed by a second load, and the list
    // still holds a single entry.
    EXPECT_EQ(m_driver.loads, 2);
    EXPECT_EQ(m_driver.unloads, 1);
    EXPECT_EQ(Loaded().size(), 1u);
    // A refused unload keeps the entry and answers false.
    m_driver.accept_unload = false;
    EXPECT_FALSE(TQFontLoadFontFile(TQSTR("/fonts/a.ttf"), false));
    EXPECT_FALSE(TQFontUnloadFontFile(TQSTR("/fonts/a.ttf")));
    EXPECT_EQ(Loaded().size(), 1u);
}

TEST_F(FontFiles, UnloadingWhatWasNeverLoadedSucceeds)
{
    // A path that is not in the list counts as already unloaded: the answer is true and the driver
    // is not asked.
    EXPECT_TRUE(TQFontUnloadFontFile(TQSTR("/fonts/none.ttf")));
    EXPECT_EQ(m_driver.unloads, 0);
    EXPECT_TRUE(TQFontLoadFontFile(TQSTR("/fonts/a.ttf"), false));
    EXPECT_TRUE(TQFontUnloadFontFile(TQSTR("/fonts/A.ttf")));
    EXPECT_TRUE(Loaded().empty());
}

TEST_F(FontFiles, ShutDownEndsWhenTheDriverRefusesAnUnload)
{
    EXPECT_TRUE(TQFontLoadFontFile(TQSTR("/fonts/a.ttf"), false));
    EXPECT_TRUE(TQFontLoadFontFile(TQSTR("/fonts/b.ttf"), false));
    m_driver.accept_unload = false;
    TQFontUnloadAllFontFiles();
    // Each file is tried once and dropped even though the driver refuses; keeping refused entries,
    // as TQFontUnloadFontFile does, could leave the loop without an end.
    EXPECT_EQ(m_driver.unloads, 2);
    EXPECT_TRUE(Loaded().empty());
}

TEST_F(FontFiles, AFailedLoadLeavesTheListAlone)
{
    TQUIDriver t_plain;  // the base driver loads nothing
    g_ui_driver = &t_plain;
    EXPECT_FALSE(TQFontLoadFontFile(TQSTR("/fonts/a.ttf"), false));
    EXPECT_TRUE(Loaded().empty());
    // t_plain ends with this body, so the global must point at m_driver again before TearDown uses
    // it.
    g_ui_driver = &m_driver;
}

// ---- real fonts: the Linux table's DejaVu ----

class RealFonts : public FontCache
{
protected:
    void SetUp() override
    {
        FontCache::SetUp();
        // The table has to exist before the seam is installed, because TableLookup reads it.
        s_table = TQLinuxFontTableCreate();
        static const TQFontObjectSeam kSeam = {TableLookup, DiscardTable, CountRecompute};
        TQFontSetObjectSeam(&kSeam);
    }
    void TearDown() override
    {
        TQFontTable::release(s_table);
        // Set to null after the release, so a lookup made before the base removes the seam finds
        // no font instead of using the released table.
        s_table = nullptr;
        FontCache::TearDown();
    }

    static TQPlatformFont *TableLookup(TQNameRef name, uint16_t &x_size, uint16_t style, bool inheritable)
    {
        return s_table != nullptr ? s_table->createFont(name, x_size, style, inheritable) : nullptr;
    }
    // Puts a new table in place of the old one, so lookups made after a discard return platform
    // fonts of the new table.
    static void DiscardTable()
    {
        TQFontTable::release(s_table);
        s_table = TQLinuxFontTableCreate();
    }

    // Static because the seam functions have no fixture object to reach it through.
    static TQFontTable *s_table;
};

TQFontTable *RealFonts::s_table = nullptr;

// The text length is passed in bytes, two per unit: a full chunk of 63 units plus its two
// direction marks is 65 units, or 130 bytes. Widths are added unrounded, so the sum can be
// compared with the measured float.
bool SumChunk(TQFontRef font, const unichar_t *units, uindex_t count, void *context)
{
    *static_cast<float *>(context) += TQGContextMeasurePlatformText(nullptr, units, uint32_t(count * 2),
                                                                    TQFontGetGFont(font),
                                                                    TQGAffineTransformMakeIdentity());
    return true;
}

TEST_F(RealFonts, MeasuresTheSumOfItsChunks)
{
    if (!TQGPlatformTextIsAvailable())
        GTEST_SKIP() << "no platform text layer";
    TQFontRef t_font;
    ASSERT_TRUE(TQFontCreate(TQNAME("DejaVu Sans"), 0, 20, t_font));
    ASSERT_NE(TQFontGetPlatformFont(t_font), nullptr);
    // Metrics of DejaVu Sans at 20 pixels: a tall ascent, a short descent.
    EXPECT_GT(TQFontGetAscent(t_font), 15);
    EXPECT_LT(TQFontGetAscent(t_font), 22);
    EXPECT_GT(TQFontGetDescent(t_font), 3);
    EXPECT_LT(TQFontGetDescent(t_font), TQFontGetAscent(t_font) / 2);
    EXPECT_GT(TQFontGetXHeight(t_font), 8);
    EXPECT_LT(TQFontGetXHeight(t_font), TQFontGetAscent(t_font));
    // 0 is the answer for a proportional font, not a failure; the monospaced test below expects a
    // positive value.
    EXPECT_EQ(TQFontGetFixedAdvance(t_font), 0);

    // Short words give cuts at spaces, and the run of 150 letters is long enough to force cuts at
    // the 63-unit limit as well.
    TQStringRef t_text = Text(u"abc def ghi " + std::u16string(150, u'm'));
    float t_sum = 0;
    ASSERT_TRUE(TQFontForEachTextChunk(t_font, t_text, 0, TQStringGetLength(t_text), false, SumChunk, &t_sum));
    TQGAffineTransform t_identity = TQGAffineTransformMakeIdentity();
    float t_width = TQFontMeasureTextFloat(t_font, t_text, t_identity);
    EXPECT_GT(t_width, 150 * 10);
    EXPECT_FLOAT_EQ(t_width, t_sum);
    // The whole-number measure rounds down, so a width of 40.9 reads as 40.
    EXPECT_EQ(TQFontMeasureText(t_font, t_text, t_identity), int32_t(std::floor(t_width)));
    // Start 4 and length 3 pick "def" without the space before it, so the width must match the
    // word measured alone.
    EXPECT_FLOAT_EQ(TQFontMeasureSubstringFloat(t_font, t_text, 4, 3, t_identity),
                    TQFontMeasureTextFloat(t_font, TQSTR("def"), t_identity));
    // Widths are in user space: a scaling transform changes only the
    // hinting.
    TQGAffineTransform t_double = t_identity;
    t_double.a = 2, t_double.d = 2;
    // Hinting may shift the widths slightly, hence a tolerance of 2; a width that had been scaled
    // would be about twice as large and fail.
    EXPECT_NEAR(TQFontMeasureTextFloat(t_font, TQSTR("def"), t_double),
                TQFontMeasureTextFloat(t_font, TQSTR("def"), t_identity), 2);

    TQGRectangle t_bounds;
    EXPECT_TRUE(TQFontMeasureTextImageBounds(t_font, TQSTR("abc def"), t_identity, t_bounds));
    EXPECT_GT(t_bounds.width, TQFontMeasureTextFloat(t_font, TQSTR("abc"), t_identity));
    // Bounds are relative to the baseline with y growing downwards, so letters rising above it
    // give a negative top.
    EXPECT_LT(t_bounds.y, 0);
    TQValueRelease(t_text);
    TQFontRelease(t_font);
}

TEST_F(RealFonts, MonospacedFontsHaveAFixedAdvance)
{
    if (!TQGPlatformTextIsAvailable())
        GTEST_SKIP() << "no platform text layer";
    TQFontRef t_font;
    ASSERT_TRUE(TQFontCreate(TQNAME("DejaVu Sans Mono"), 0, 20, t_font));
    float t_space = TQFontMeasureTextFloat(t_font, TQSTR(" "), TQGAffineTransformMakeIdentity());
    // The fixed advance is rounded to the nearest pixel, unlike TQFontMeasureText, which rounds
    // down: a space of 12.6 would give 13 here and 12 there.
    EXPECT_EQ(TQFontGetFixedAdvance(t_font), int32_t(std::floor(t_space + 0.5f)));
    EXPECT_GT(TQFontGetFixedAdvance(t_font), 0);
    TQFontRelease(t_font);
}

TEST_F(RealFonts, ReloadingRebindsEveryFont)
{
    TQFontRef t_font;
    ASSERT_TRUE(TQFontCreate(TQNAME("DejaVu Sans"), 1, 16, t_font));
    TQPlatformFont *t_before = TQFontGetPlatformFont(t_font);
    ASSERT_NE(t_before, nullptr);
    // Goes through DiscardTable, so the font must be looked up again in a new table while t_font
    // itself stays valid. The old and new pointers are not compared, as a new allocation may reuse
    // an address.
    TQFontReloadPlatformFonts();
    TQPlatformFont *t_after = TQFontGetPlatformFont(t_font);
    ASSERT_NE(t_after, nullptr);
    EXPECT_EQ(t_after->size, 16);
    EXPECT_FLOAT_EQ(TQFontGetAscent(t_font), t_after->ascent);
    EXPECT_GT(t_after->ascent, 0);
    TQFontRelease(t_font);
}

TEST_F(RealFonts, ChunkedDrawingAdvancesByEachChunk)
{
    if (!TQGPlatformTextIsAvailable())
        GTEST_SKIP() << "no platform text layer";
    TQFontRef t_font;
    ASSERT_TRUE(TQFontCreate(TQNAME("DejaVu Sans"), 0, 16, t_font));
    // Both forms draw the same words; chunked text ends where its measure
    // says.
    auto t_render = [&](bool chunked, std::vector<uint32_t> &r_pixels) {
        // Clears the raster, so any pixel that is not 0 afterwards is ink. The vector owns the
        // memory the context draws into and must keep its size until the context is released.
        r_pixels.assign(400 * 40, 0);
        TQGRaster t_raster = {kTQGRasterFormatPremultiplied, 400, 40, 400 * 4, r_pixels.data()};
        TQGContext *t_context = nullptr;
        // A failed assertion leaves only the lambda. The pixels then stay 0, the right edge is -1
        // and the checks below fail.
        ASSERT_TRUE(TQGContextCreateWithRaster(t_raster, t_context));
        TQGContextSetFillRGBAColor(t_context, 0, 0, 0, 1);
        TQFontDrawText(t_context, 2, 25, TQSTR("abc def ghi"), t_font, false, chunked);
        TQGContextRelease(t_context);
    };
    std::vector<uint32_t> t_plain, t_chunked;
    t_render(false, t_plain);
    t_render(true, t_chunked);
    // Returns the column of the rightmost ink, or -1 for an empty raster.
    auto t_right = [](const std::vector<uint32_t> &pixels) {
        int32_t t_edge = -1;
        for (int32_t y = 0; y < 40; y++)
            for (int32_t x = 0; x < 400; x++)
                if (pixels[size_t(y) * 400 + size_t(x)] != 0 && x > t_edge)
                    t_edge = x;
        return t_edge;
    };
    float t_width = TQFontMeasureTextFloat(t_font, TQSTR("abc def ghi"), TQGAffineTransformMakeIdentity());
    // The text starts at x 2, so its ink should end near 2 plus the width, with 12 pixels of slack
    // on the left and 1 on the right. If every chunk were drawn at x 2, the edge would stop near
    // the end of the longest chunk, well short of this.
    EXPECT_GT(t_right(t_chunked), 2 + t_width - 12);
    EXPECT_LE(t_right(t_chunked), 2 + t_width + 1);
    EXPECT_NEAR(t_right(t_chunked), t_right(t_plain), 2);
    TQFontRelease(t_font);
}

}  // namespace
