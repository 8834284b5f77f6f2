/*
 * Translates between style names, style indexes and the packed 16-bit style word. Weight and width
 * are four-bit numbers that are compared and replaced whole, while the remaining styles are single
 * bits handled through one index-to-bit mapping.
 */
#include "engine/render/text-style.h"

#include "foundation/string.h"

const char *const kTQTextStyleWeightNames[kTQTextStyleNameCount] = {
    "undefined", "ultralight", "extralight", "light", "semilight", "medium", "demibold", "bold", "extrabold",
    "ultrabold"};
const char *const kTQTextStyleWidthNames[kTQTextStyleNameCount] = {
    "undefined", "ultracondensed", "extracondensed", "condensed", "semicondensed", "normal", "semiexpanded",
    "expanded", "extraexpanded", "ultraexpanded"};

const char *TQTextStyleWeightName(uint32_t index)
{
    return kTQTextStyleWeightNames[index < kTQTextStyleNameCount ? index : 0];
}

const char *TQTextStyleWidthName(uint32_t index)
{
    return kTQTextStyleWidthNames[index < kTQTextStyleNameCount ? index : 0];
}

namespace
{

struct StyleName
{
    const char *name;
    TQTextStyleIndex index;
};

// Two names, "group" and "link", lead to the same index, so an index does not identify the name it
// came from.
constexpr StyleName kStyleNames[] = {
    {"bold", kTQTextStyleIndexBold},           {"condensed", kTQTextStyleIndexCondensed},
    {"expanded", kTQTextStyleIndexExpanded},   {"italic", kTQTextStyleIndexItalic},
    {"oblique", kTQTextStyleIndexOblique},     {"box", kTQTextStyleIndexBox},
    {"threedbox", kTQTextStyleIndexThreeDBox}, {"underline", kTQTextStyleIndexUnderline},
    {"strikeout", kTQTextStyleIndexStrikeout}, {"group", kTQTextStyleIndexLink},
    {"link", kTQTextStyleIndexLink},
};

// Bold, condensed and expanded have no bit of their own and give 0, as does an unknown index. With
// 0 the default branches below test false and leave the word unchanged.
uint16_t BitOf(TQTextStyleIndex index)
{
    switch (index)
    {
    case kTQTextStyleIndexItalic: return kTQTextStyleItalic;
    case kTQTextStyleIndexOblique: return kTQTextStyleOblique;
    case kTQTextStyleIndexBox: return kTQTextStyleBox;
    case kTQTextStyleIndexThreeDBox: return kTQTextStyleThreeDBox;
    case kTQTextStyleIndexUnderline: return kTQTextStyleUnderline;
    case kTQTextStyleIndexStrikeout: return kTQTextStyleStrikeout;
    case kTQTextStyleIndexLink: return kTQTextStyleLink;
    default: return 0;
    }
}

}  // namespace

bool TQTextStyleFromName(TQStringRef name, TQTextStyleIndex &r_index)
{
    for (const StyleName &t_entry : kStyleNames)
        if (TQStringIsEqualToCString(name, t_entry.name, kTQStringCompareCaseless))
        {
            r_index = t_entry.index;
            return true;
        }
    return false;
}

bool TQTextStyleTest(uint16_t style, TQTextStyleIndex index)
{
    switch (index)
    {
    // Weight is a number, not a flag: a heavier weight such as 9 does not count as bold.
    case kTQTextStyleIndexBold: return (style & 0xF) == kTQTextStyleWeightBold;
    case kTQTextStyleIndexCondensed: return ((style >> 4) & 0xF) == kTQTextStyleWidthCondensed;
    case kTQTextStyleIndexExpanded: return ((style >> 4) & 0xF) == kTQTextStyleWidthExpanded;
    default: return (style & BitOf(index)) != 0;
    }
}

void TQTextStyleChange(uint16_t &x_style, TQTextStyleIndex index, bool on)
{
    switch (index)
    {
    case kTQTextStyleIndexBold:
        // Plain is 85, or 0x55: bold on gives 0x57, and off gives 0x55 again. Turning bold off
        // sets medium whatever the weight was, so a light weight is lost too.
        x_style = uint16_t((x_style & ~0xF) | (on ? kTQTextStyleWeightBold : kTQTextStyleWeightMedium));
        break;
    case kTQTextStyleIndexCondensed:
    case kTQTextStyleIndexExpanded:
    {
        // Condensed and expanded share one field, so setting one replaces the other. Turning
        // either off gives normal width, even when the other was set: expanded off turns 0x35 into
        // 0x55.
        uint16_t t_width = on ? (index == kTQTextStyleIndexCondensed ? kTQTextStyleWidthCondensed
                                                                      : kTQTextStyleWidthExpanded)
                              : kTQTextStyleWidthNormal;
        x_style = uint16_t((x_style & ~0xF0) | (t_width << 4));
        break;
    }
    default:
        x_style = on ? uint16_t(x_style | BitOf(index)) : uint16_t(x_style & ~BitOf(index));
        break;
    }
}
