// The 16-bit text style word: weight in bits 0-3, width in bits 4-7, then
// italic, oblique, box, threedbox, underline, strikeout and link, with the
// names scripts use for them.
#pragma once

#include "foundation/value.h"

#include <cstdint>

constexpr uint16_t kTQTextStylePlain = 85;
constexpr uint16_t kTQTextStyleWeightMedium = 5;
constexpr uint16_t kTQTextStyleWeightBold = 7;
constexpr uint16_t kTQTextStyleWidthNormal = 5;
constexpr uint16_t kTQTextStyleWidthCondensed = 3;
constexpr uint16_t kTQTextStyleWidthExpanded = 7;
constexpr uint16_t kTQTextStyleItalic = 0x100;
constexpr uint16_t kTQTextStyleOblique = 0x200;
constexpr uint16_t kTQTextStyleBox = 0x400;
constexpr uint16_t kTQTextStyleThreeDBox = 0x800;
constexpr uint16_t kTQTextStyleUnderline = 0x1000;
constexpr uint16_t kTQTextStyleStrikeout = 0x2000;
constexpr uint16_t kTQTextStyleLink = 0x4000;

// The style fonts are made with: 0, the word of an object and owners that
// set none, is plain (read as a width it would be the narrowest).
inline uint16_t TQTextStyleOrPlain(uint16_t style)
{
    return style != 0 ? style : kTQTextStylePlain;
}

// Style indexes of the single-style names.
enum TQTextStyleIndex : uint32_t
{
    kTQTextStyleIndexBold = 1,
    kTQTextStyleIndexCondensed = 2,
    kTQTextStyleIndexExpanded = 3,
    kTQTextStyleIndexItalic = 4,
    kTQTextStyleIndexOblique = 5,
    kTQTextStyleIndexBox = 6,
    kTQTextStyleIndexThreeDBox = 7,
    kTQTextStyleIndexUnderline = 8,
    kTQTextStyleIndexStrikeout = 9,
    kTQTextStyleIndexLink = 10,
};

constexpr uint32_t kTQTextStyleNameCount = 10;
// Ten names each; an index of 10 or more reads as "undefined".
extern const char *const kTQTextStyleWeightNames[kTQTextStyleNameCount];
extern const char *const kTQTextStyleWidthNames[kTQTextStyleNameCount];
const char *TQTextStyleWeightName(uint32_t index);
const char *TQTextStyleWidthName(uint32_t index);

// Caseless; false when the name is no single style.
bool TQTextStyleFromName(TQStringRef name, TQTextStyleIndex &r_index);
bool TQTextStyleTest(uint16_t style, TQTextStyleIndex index);
void TQTextStyleChange(uint16_t &x_style, TQTextStyleIndex index, bool on);
