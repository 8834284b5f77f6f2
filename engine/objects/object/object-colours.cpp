// The colour or pattern an object draws a role with, inherited from its
// owners and ending at the role's default.

#include "engine/objects/object/object.h"

#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"

namespace
{

// Resolves a role to a colour or a pattern by walking from an object up its owner chain.
// getColorOrPattern tries the object's own colour, then its own pattern, then the gray of a
// disabled object, and otherwise repeats the search on the owner. When no owner is left,
// DefaultColor supplies a fixed colour or one of three shared globals, which refreshSystemColors
// replaces when the driver has a system colour record.
constexpr uint16_t kLookMotif = 2;

constexpr TQObjectColor kBlack = {0, 0, 0};
constexpr TQObjectColor kWhite = {0xFFFF, 0xFFFF, 0xFFFF};
constexpr TQObjectColor kGray = {0x8080, 0x8080, 0x8080};
constexpr TQObjectColor kLightGray = {0xC0C0, 0xC0C0, 0xC0C0};
TQObjectColor FromSystem(const TQColor &colour)
{
    return TQObjectColor{colour.red, colour.green, colour.blue};
}

// The colour index each role asks for.
constexpr uint16_t kRoleIndex[15] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 0, 1, 2, 0, 1};

// These are the roles that kRoleIndex maps to 0, so a change to that table needs a matching change
// here.
bool IsForeRole(uint16_t role)
{
    return role == 0 || role == 8 || role == 10 || role == 13;
}

// The search passes drawing_object up unchanged, so roles 2 and 12 depend on the object being
// drawn and not on the owner where the search ended. A null object gets the plain hilite.
TQObjectColor DefaultColor(uint16_t role, const TQObject *drawing_object)
{
    switch (role)
    {
    case 1: case 9: case 11: case 14: return kLightGray;
    case 2: case 12:
        return drawing_object != nullptr && drawing_object->getType() == kTQObjectTypeButton ? g_default_button_hilite
                                                                                               : g_default_hilite;
    case 4: return kWhite;
    case 7: return g_default_accent;
    default: return kBlack;
    }
}

}  // namespace

// Until the platform's system colours are read; the accent colour without a
// system colour record is the buttons' hilite colour.
TQObjectColor g_default_hilite = {0, 0, 0x8080};
TQObjectColor g_default_button_hilite = {0, 0, 0x8080};
TQObjectColor g_default_accent = {0, 0, 0x8080};

void TQObject::refreshSystemColors()
{
    // Without a driver or a colour record the previous values stay in force.
    const TQSystemColors *t_colours = g_ui_driver != nullptr ? g_ui_driver->getSystemColors() : nullptr;
    if (t_colours == nullptr)
        return;
    g_default_hilite = FromSystem(t_colours->hilite);
    g_default_button_hilite = FromSystem(t_colours->button_hilite);
    g_default_accent = FromSystem(t_colours->accent);
}

// True means r_color holds the answer and the pattern and origin are untouched; false means
// r_pattern and the origin hold it.
bool TQObject::getColorOrPattern(uint16_t role, bool theme, TQObjectColor &r_color, void *&r_pattern,
                                 int16_t &r_origin_x, int16_t &r_origin_y, const TQObject *drawing_object,
                                 bool theme_hilited) const
{
    if (role > 14)
        role = 0;
    uint16_t t_index = kRoleIndex[role];
    if (getColor(t_index, r_color))
        return true;
    uint16_t t_slot;
    if (getPatternSlot(t_index, t_slot))
    {
        r_pattern = m_patterns[t_slot].reference;
        bool t_stack = getType() == kTQObjectTypeStack;
        r_origin_x = t_stack ? 0 : m_rect.x;
        r_origin_y = t_stack ? 0 : m_rect.y;
        return false;
    }
    bool t_disabled = (m_flags & kTQObjectFlagDisabled) != 0;
    // An object's own colour was tried first, so it survives disabling. Owners run the same test,
    // so an enabled object without a colour can still turn gray through a disabled owner.
    if (IsForeRole(role) && t_disabled)
    {
        r_color = kGray;
        return true;
    }
    const TQObject *t_owner = getOwner();
    // The dispatcher counts as no owner, which ends the walk at the role's default.
    if (t_owner == g_dispatch)
        t_owner = nullptr;
    if (theme && g_lookandfeel != kLookMotif && (m_flags & kTQObjectFlagOpaque) != 0 && !t_disabled)
    {
        // The platform's theme colours come with the platform layer: the
        // theme's back colour is then white.
        if (role == 1)
        {
            r_color = kWhite;
            return true;
        }
        if (t_owner != nullptr)
            return t_owner->getColorOrPattern(role, true, r_color, r_pattern, r_origin_x, r_origin_y, drawing_object,
                                              theme_hilited);
    }
    else if (t_owner != nullptr)
        return t_owner->getColorOrPattern(role, theme, r_color, r_pattern, r_origin_x, r_origin_y, drawing_object,
                                          theme_hilited);
    r_color = DefaultColor(role, drawing_object);
    return true;
}
