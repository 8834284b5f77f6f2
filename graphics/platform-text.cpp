// The measures every system's text layer shares: widths through the text
// cache.
#include "graphics/platform-text.h"

#include "graphics/text-cache.h"
#include "foundation/memory.h"

#include <cstring>

float TQGContextMeasurePlatformText(TQGContext *context, const void *text, uint32_t byte_length,
                                    const TQGFont &font, const TQGAffineTransform &transform)
{
    if (text == nullptr || byte_length == 0)
        return 0.0f;
    if (byte_length > 0xFFFF)
        return TQGContextMeasurePlatformTextUncached(context, text, byte_length, font, transform);
    if (g_text_cache == nullptr)
        return 0.0f;

    // The run, its length, the font's identity and size word, the linear
    // part of the transform: the translation does not change a width.
    uintptr_t t_font = reinterpret_cast<uintptr_t>(font.platform_font);
    uint16_t t_size_word = uint16_t((font.size & 0x3FFF) | (font.fixed_advance != 0 ? 0x4000 : 0) |
                                    (font.flag ? 0x8000 : 0));
    float t_linear[4] = {transform.a, transform.b, transform.c, transform.d};
    uint32_t t_key_length = byte_length + 4 + uint32_t(sizeof t_font) + 2 + 16;
    uint8_t *t_key;
    if (!TQMemoryAllocate(t_key_length, t_key))
        return 0.0f;
    uint8_t *t_at = t_key;
    memcpy(t_at, text, byte_length), t_at += byte_length;
    memcpy(t_at, &byte_length, 4), t_at += 4;
    memcpy(t_at, &t_font, sizeof t_font), t_at += sizeof t_font;
    memcpy(t_at, &t_size_word, 2), t_at += 2;
    memcpy(t_at, t_linear, 16);

    if (const void *t_hit = TQGCacheFind(g_text_cache, t_key, t_key_length))
    {
        float t_width;
        memcpy(&t_width, t_hit, 4);
        TQMemoryDeallocate(t_key);
        return t_width;
    }
    float t_width = TQGContextMeasurePlatformTextUncached(context, text, byte_length, font, transform);
    TQGCacheAdd(g_text_cache, t_key, t_key_length, &t_width, 4);
    return t_width;
}
