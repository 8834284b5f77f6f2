// The desktop's fonts for a test that measures text, from install() to
// the end of the test.
#pragma once

#include "engine/render/font-table.h"
#include "engine/render/font.h"
#include "graphics/platform-text.h"
#include "graphics/text-cache.h"
#include "platform/linux/font-table.h"

class RealFontsInstalled
{
public:
    // After anything else that sets the font seam.
    void install()
    {
        TQGPlatformTextInitialize();
        TQGTextCacheInitialize();
        s_table = TQLinuxFontTableCreate();
        static const TQFontObjectSeam kSeam = {Lookup, Discard, Recompute};
        TQFontSetObjectSeam(&kSeam);
    }
    ~RealFontsInstalled()
    {
        TQFontSetObjectSeam(nullptr);
        TQGTextCacheFinalize();
        TQFontTable::release(s_table);
        s_table = nullptr;
    }

private:
    static TQPlatformFont *Lookup(TQNameRef name, uint16_t &x_size, uint16_t style, bool inheritable)
    {
        return s_table != nullptr ? s_table->createFont(name, x_size, style, inheritable) : nullptr;
    }
    static void Discard()
    {
        TQFontTable::release(s_table);
        s_table = TQLinuxFontTableCreate();
    }
    static void Recompute() {}

    static inline TQFontTable *s_table = nullptr;
};
