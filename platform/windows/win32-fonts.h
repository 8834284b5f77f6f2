// Fonts on Windows: the dispatch's font table of GDI fonts, measured and
// drawn through DirectWrite, shaped for printers through Uniscribe.
#pragma once

#include "engine/render/font.h"

#include <windows.h>

class TQFontTable;

// The platform font the table hands out; its description is the HFONT.
struct TQWin32PlatformFont : TQPlatformFont
{
    HFONT font;
    bool printer;
    float average_width;
};

// A new table; without DirectWrite the table lists and measures nothing.
TQFontTable *TQWin32FontTableCreate();

