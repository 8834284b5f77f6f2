// The computed font of an object: made from the attributes it inherits,
// shared with the owner when the object sets nothing of its own.

#include "engine/objects/object/object.h"
#include "engine/objects/object/property-table.h"
#include "engine/render/font.h"
#include "engine/render/text-style.h"
#include "foundation/name.h"

#include <algorithm>
#include <cmath>

namespace
{

// Without a platform theme font, "(Default)" is the default of the font
// attributes: Helvetica at 14.
bool CreateThemeFont(uint32_t flags, TQFont *&r_font)
{
    return TQFontCreate(TQNAME("Helvetica"), flags, 14, r_font);
}

}  // namespace

bool TQObject::isFontIndependent() const
{
    // Any of the low three font bits, a non-legacy theme or a theme class gives the object a font
    // of its own; otherwise it shares its owner's.
    return (m_font_bits & 7) != 0 || getEffectiveTheme() != kTQThemeLegacy || getThemeClass() != 0;
}

bool TQObject::sharesOwnerFont() const
{
    return !isFontIndependent();
}

// A shared font counts only if the owner's chain is in order too, so the walk climbs past objects
// that share. It computes a font for the first object found without one, or fails if the chain
// ends first.
bool TQObject::ensureFont(bool inherited)
{
    TQObject *t_object = this;
    while (t_object->m_font != nullptr)
    {
        if (t_object->isFontIndependent())
            return true;
        t_object = t_object->getOwner();
        if (t_object == nullptr)
            return false;
        inherited = true;
    }
    if (t_object->getType() == kTQObjectTypeImage)
        return false;
    return t_object->computeFont(inherited);
}

// With inherited set, the theme font is never made here: the call fails instead, and the object
// that first asked falls back to the theme font itself.
bool TQObject::computeFont(bool inherited)
{
    TQObject *t_owner = getOwner();
    bool t_owner_temporary = false;
    bool t_owner_font = false;
    if (t_owner != nullptr)
    {
        // Noted before ensureFont can fill it in, so that a font made only for this computation is
        // released again at the end. A shared font survives that, because this object holds its
        // own reference.
        t_owner_temporary = t_owner->m_font == nullptr;
        t_owner_font = t_owner->ensureFont(true) && t_owner->m_font != nullptr;
    }

    bool t_result = true;
    TQFont *t_font = nullptr;
    if (isFontIndependent())
    {
        TQNameRef t_name;
        uint16_t t_size, t_style;
        (void)getTextFontAttributes(t_name, t_size, t_style);
        uint32_t t_flags = TQFontFlagsFromTextStyle(TQTextStyleOrPlain(t_style));
        if (t_owner != nullptr && TQFontGetInheritableFlag(t_owner->m_font))
            t_flags |= kTQFontFlagInheritable;
        if (TQNameIsEqualToCaseless(t_name, TQNAME("(Default)")))
            t_result = !inherited && CreateThemeFont(t_flags, t_font);
        else
            t_result = TQFontCreate(t_name, t_flags, t_size, t_font);
    }
    else if (t_owner_font)
        t_font = TQFontRetain(t_owner->m_font);
    else
        t_result = !inherited && CreateThemeFont(0, t_font);

    // On failure the font already held stays in place.
    if (t_result)
    {
        TQFontRelease(m_font);
        m_font = t_font;
    }
    if (t_owner_temporary && t_owner->m_font != nullptr)
        t_owner->releaseFont();
    return t_result;
}

// Takes over the given font, or recomputes when there is none or the object is independent. The
// result says whether the font differs, or passes on the caller's changed flag.
bool TQObject::updateFont(TQFont *font, bool changed)
{
    if (font == nullptr || isFontIndependent())
    {
        // The extra reference keeps the old font alive during the recompute, so a new font can't
        // reuse its address and pass for unchanged.
        TQFont *t_old = m_font != nullptr ? TQFontRetain(m_font) : nullptr;
        releaseFont();
        if (getType() != kTQObjectTypeImage)
            (void)computeFont(false);
        bool t_changed = m_font != t_old || changed;
        TQFontRelease(t_old);
        return t_changed;
    }
    if (font == m_font)
        return changed;
    TQFontRelease(m_font);
    m_font = TQFontRetain(font);
    return true;
}

// The caller owns the returned reference and must release it. An object without a font computes
// one and hands it over, so it ends without a font as before.
void TQObject::copyFont(TQFont *&r_font)
{
    if (m_font != nullptr)
    {
        r_font = TQFontRetain(m_font);
        return;
    }
    r_font = nullptr;
    if (!ensureFont(false) || m_font == nullptr)
        return;
    r_font = m_font;  // the temporary font's reference passes to the caller
    m_font = nullptr;
}

void TQObject::releaseFont()
{
    TQFontRelease(m_font);
    m_font = nullptr;
}

TQRectangle TQObject::measureText(TQStringRef text)
{
    TQFont *t_font = nullptr;
    copyFont(t_font);
    float t_ascent = TQFontGetAscent(t_font);
    float t_descent = TQFontGetDescent(t_font);
    // Stacks show at scale 1 until they have windows.
    float t_width = TQFontMeasureText(t_font, text, TQGAffineTransformMakeIdentity());
    TQFontRelease(t_font);
    auto t_size = [](float value) { return uint16_t(std::clamp(value, 0.0f, 65535.0f)); };
    // The baseline lies at y 0, so the top is the negated ascent. Ascent 11.5, descent 3 and width
    // 40.7 give 0, -11, 40, 14, as fractions are cut off. Clamping first keeps the conversions
    // within the integer ranges.
    return TQRectangle{0, int16_t(-std::clamp(t_ascent, 0.0f, 32767.0f)), t_size(t_width), t_size(t_ascent + t_descent)};
}
