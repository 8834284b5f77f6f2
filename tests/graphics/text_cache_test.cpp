#include "graphics/platform-text.h"
#include "graphics/text-cache.h"

#include "foundation/memory.h"

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

void *Key(const std::string &text)
{
    uint8_t *t_key = nullptr;
    if (!TQMemoryAllocate(text.size() + 1, t_key))
        abort();
    memcpy(t_key, text.data(), text.size());
    return t_key;
}

void Add(TQGCache *cache, const std::string &key, uint32_t value)
{
    TQGCacheAdd(cache, Key(key), uint32_t(key.size()), &value, 4);
}

// 0 when absent.
uint32_t Find(TQGCache *cache, const std::string &key)
{
    const void *t_value = TQGCacheFind(cache, key.data(), uint32_t(key.size()));
    uint32_t t_result = 0;
    if (t_value != nullptr)
        memcpy(&t_result, t_value, 4);
    return t_result;
}

uint32_t Home(const std::string &key, uint32_t slots)
{
    uint32_t t_hash = 2166136261u;
    for (unsigned char c : key)
        t_hash = (t_hash ^ c) * 16777619u;
    return t_hash % slots;
}

TEST(GraphicsCache, AddFindReplaceAndFlush)
{
    TQGCache *t_cache;
    ASSERT_TRUE(TQGCacheCreate(64, 32, 4096, t_cache));
    EXPECT_EQ(TQGCacheGetBytesUsed(t_cache), 64u * 16 + 24);

    Add(t_cache, "alpha", 7);
    Add(t_cache, "beta", 9);
    EXPECT_EQ(Find(t_cache, "alpha"), 7u);
    EXPECT_EQ(Find(t_cache, "beta"), 9u);
    EXPECT_EQ(Find(t_cache, "gamma"), 0u);

    // The same key again: new value, the new key buffer freed, no new entry.
    Add(t_cache, "alpha", 11);
    EXPECT_EQ(Find(t_cache, "alpha"), 11u);
    EXPECT_EQ(TQGCacheGetEntryCount(t_cache), 2u);
    EXPECT_EQ(TQGCacheGetBytesUsed(t_cache), 64u * 16 + 24 + 9);

    TQGCacheFlush(t_cache);
    EXPECT_EQ(Find(t_cache, "beta"), 0u);
    EXPECT_EQ(TQGCacheGetEntryCount(t_cache), 0u);
    EXPECT_EQ(TQGCacheGetBytesUsed(t_cache), 64u * 16 + 24);
    TQGCacheDestroy(t_cache);

    // The slots alone must fit below the budget.
    EXPECT_FALSE(TQGCacheCreate(64, 32, 64 * 16 + 24, t_cache));
    // A null cache keeps nothing.
    Add(nullptr, "x", 1);
    EXPECT_EQ(Find(nullptr, "x"), 0u);
}

TEST(GraphicsCache, LimitsEvictAtRandom)
{
    TQGCache *t_cache;
    ASSERT_TRUE(TQGCacheCreate(64, 4, 4096, t_cache));
    for (int i = 0; i < 20; i++)
    {
        Add(t_cache, "key" + std::to_string(i), uint32_t(i + 1));
        EXPECT_LE(TQGCacheGetEntryCount(t_cache), 4u);
    }
    EXPECT_EQ(TQGCacheGetEntryCount(t_cache), 4u);
    EXPECT_EQ(Find(t_cache, "key19"), 20u);
    TQGCacheDestroy(t_cache);

    // Over the byte budget, keys go until the rest fit.
    ASSERT_TRUE(TQGCacheCreate(8, 8, 8 * 16 + 24 + 40, t_cache));
    for (int i = 0; i < 6; i++)
        Add(t_cache, std::string(15, char('a' + i)), 1);
    EXPECT_LT(TQGCacheGetBytesUsed(t_cache), 8u * 16 + 24 + 40 + 15);
    EXPECT_EQ(Find(t_cache, std::string(15, 'f')), 1u);
    TQGCacheDestroy(t_cache);
}

TEST(GraphicsCache, ZeroValuesAreNeverFoundAndDoNotCaptureOtherKeys)
{
    // Two keys with the same home slot share a probe chain.
    const uint32_t kSlots = 16;
    std::string t_first = "k0", t_second;
    for (int i = 1; t_second.empty(); i++)
        if (Home("k" + std::to_string(i), kSlots) == Home(t_first, kSlots))
            t_second = "k" + std::to_string(i);

    TQGCache *t_cache;
    ASSERT_TRUE(TQGCacheCreate(kSlots, 8, 4096, t_cache));
    Add(t_cache, t_first, 0);
    EXPECT_EQ(Find(t_cache, t_first), 0u);
    Add(t_cache, t_second, 5);
    EXPECT_EQ(Find(t_cache, t_second), 5u);
    // The zero-valued entry made way: it does not answer with the new value.
    EXPECT_EQ(Find(t_cache, t_first), 0u);
    EXPECT_EQ(TQGCacheGetEntryCount(t_cache), 1u);
    TQGCacheDestroy(t_cache);
}

TEST(GraphicsCache, FlushingAnEmptyCacheKeepsItUsable)
{
    TQGCache *t_cache;
    ASSERT_TRUE(TQGCacheCreate(16, 8, 4096, t_cache));
    uint32_t t_empty_bytes = TQGCacheGetBytesUsed(t_cache);
    TQGCacheFlush(t_cache);
    EXPECT_EQ(TQGCacheGetBytesUsed(t_cache), t_empty_bytes);
    Add(t_cache, "k", 3);
    EXPECT_EQ(Find(t_cache, "k"), 3u);
    TQGCacheDestroy(t_cache);
}

// The layer starts on its first use; a finish before that use leaves nothing
// to start, and a new start brings it back.
TEST(PlatformTextStart, StartsOnFirstUseAndNotAfterAFinish)
{
    TQGPlatformTextInitialize();
    TQGPlatformTextFinalize();
    EXPECT_FALSE(TQGPlatformTextIsAvailable());
    TQGFont t_no_font{nullptr, 20, 0, 0, 0, 0, false};
    const char16_t t_text[] = u"abc";
    EXPECT_EQ(TQGContextMeasurePlatformTextUncached(nullptr, t_text, 6, t_no_font, TQGAffineTransformMakeIdentity()),
              0.0f);
    TQGPlatformTextInitialize();
    EXPECT_TRUE(TQGPlatformTextIsAvailable());
    TQGPlatformTextFinalize();
    EXPECT_FALSE(TQGPlatformTextIsAvailable());
}

class PlatformText : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TQGPlatformTextInitialize();
        TQGTextCacheInitialize();
    }
    static void TearDownTestSuite()
    {
        TQGTextCacheFinalize();
        TQGPlatformTextFinalize();
    }

    void SetUp() override
    {
        ASSERT_TRUE(TQGPlatformTextIsAvailable());
        TQGTextCacheFlush();
        description = pango_font_description_from_string("DejaVu Sans 20px");
        font = TQGFont{description, 20, 0, 0, 0, 0, false};
    }
    void TearDown() override { pango_font_description_free(description); }

    float Measure(const std::u16string &text, const TQGAffineTransform &transform)
    {
        return TQGContextMeasurePlatformText(nullptr, text.data(), uint32_t(text.size() * 2), font, transform);
    }

    PangoFontDescription *description;
    TQGFont font;
};

TEST_F(PlatformText, MeasuresThroughTheCacheKeyedByTheLinearTransform)
{
    TQGAffineTransform t_identity = TQGAffineTransformMakeIdentity();
    float t_short = Measure(u"ii", t_identity);
    float t_long = Measure(u"WWWW", t_identity);
    EXPECT_GT(t_short, 0.0f);
    EXPECT_GT(t_long, 2 * t_short);
    EXPECT_EQ(TQGCacheGetEntryCount(g_text_cache), 2u);

    EXPECT_EQ(Measure(u"WWWW", TQGAffineTransformMakeTranslation(30, 7)), t_long);
    EXPECT_EQ(TQGCacheGetEntryCount(g_text_cache), 2u);
    Measure(u"WWWW", TQGAffineTransformMakeScale(2, 2));
    EXPECT_EQ(TQGCacheGetEntryCount(g_text_cache), 3u);

    // The fixed-advance bit and the flag are part of the key.
    font.fixed_advance = 12;
    Measure(u"WWWW", t_identity);
    font.flag = true;
    Measure(u"WWWW", t_identity);
    EXPECT_EQ(TQGCacheGetEntryCount(g_text_cache), 5u);

    EXPECT_EQ(Measure(u"", t_identity), 0.0f);
    // Runs over 0xFFFF bytes are measured directly.
    std::u16string t_huge(0x8000, u'i');
    EXPECT_GT(Measure(t_huge, t_identity), 0.0f);
    EXPECT_EQ(TQGCacheGetEntryCount(g_text_cache), 5u);
}

// Text without line breaks is shaped without a layout; a line break after
// it sends the same text through the layout (whose second line is empty):
// both must measure alike, whatever the scripts, marks and directions.
TEST_F(PlatformText, ShapedAloneMeasuresAsTheLayoutDoes)
{
    const std::u16string t_texts[] = {u"line 12345",
                                      u"AVAWAY To Ty",
                                      u"office \uFB01 flow",
                                      u"  spaced  ",
                                      u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
                                      u"abc \u05E9\u05DC\u05D5\u05DD 123",
                                      u"\u6F22\u5B57\u304B\u306A",
                                      u"\U0001F600 ok",
                                      u"e\u0301a\u0308",
                                      u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35",
                                      u"\u0928\u092E\u0938\u094D\u0924\u0947"};
    const TQGAffineTransform t_transforms[] = {TQGAffineTransformMakeIdentity(), TQGAffineTransformMakeScale(1.5f, 1.5f),
                                               TQGAffineTransformMakeRotation(30)};
    for (const TQGAffineTransform &t_transform : t_transforms)
        for (const std::u16string &t_text : t_texts)
        {
            std::u16string t_through_layout = t_text + u"\n";
            float t_shaped = TQGContextMeasurePlatformTextUncached(nullptr, t_text.data(), uint32_t(t_text.size() * 2),
                                                                   font, t_transform);
            float t_laid_out = TQGContextMeasurePlatformTextUncached(
                nullptr, t_through_layout.data(), uint32_t(t_through_layout.size() * 2), font, t_transform);
            EXPECT_GT(t_shaped, 0.0f);
            EXPECT_EQ(t_shaped, t_laid_out) << std::string(t_text.begin(), t_text.end());
        }
}

TEST_F(PlatformText, BoundsAreUntransformedInk)
{
    // A scaled measurement leaves the shared context scaled; bounds must not see it.
    Measure(u"x", TQGAffineTransformMakeScale(3, 3));
    TQGRectangle t_bounds;
    std::u16string t_text = u"H";
    ASSERT_TRUE(TQGContextMeasurePlatformTextBounds(nullptr, t_text.data(), 2, font,
                                                    TQGAffineTransformMakeIdentity(), t_bounds));
    // A 20-pixel capital H stands above the baseline, well under 20 pixels tall.
    EXPECT_LT(t_bounds.y, 0.0f);
    EXPECT_GT(t_bounds.height, 8.0f);
    EXPECT_LT(t_bounds.height, 20.0f);
    EXPECT_GT(t_bounds.width, 5.0f);
}

} // namespace
