#include "platform/linux/gdk-driver-pointer.h"

#include <cstdlib>

// Last: Xlib's macros.
#include "platform/linux/desktop-libraries.h"

namespace
{

struct ModifierBit
{
    uint32_t state;
    uint16_t modifier;
};

// The first five are the ones the pointer query reports.
const ModifierBit kModifierBits[] = {
    {GDK_SHIFT_MASK, 0x01}, {GDK_LOCK_MASK, 0x80}, {GDK_CONTROL_MASK, 0x02}, {GDK_MOD1_MASK, 0x04},
    {GDK_MOD2_MASK, 0x08},  {GDK_MOD3_MASK, 0x10}, {GDK_MOD4_MASK, 0x20},    {GDK_MOD5_MASK, 0x40},
};
constexpr int kPointerModifierCount = 5;

uint16_t Modifiers(uint32_t state, int count)
{
    uint16_t t_word = 0;
    for (int i = 0; i < count; i++)
        if ((state & kModifierBits[i].state) != 0)
            t_word |= kModifierBits[i].modifier;
    return t_word;
}

}  // namespace

uint16_t TQGdkModifiersFromState(uint32_t state)
{
    return Modifiers(state, int(sizeof kModifierBits / sizeof kModifierBits[0]));
}

uint16_t TQGdkPointerModifiersFromState(uint32_t state)
{
    return Modifiers(state, kPointerModifierCount);
}

uint16_t TQGdkButtonsFromState(uint32_t state, uint32_t button, bool release)
{
    uint16_t t_word = uint16_t((state >> 8) & 0x1F);
    // The word has room for sixteen buttons.
    if (button >= 1 && button <= 16)
    {
        uint16_t t_bit = uint16_t(1u << (button - 1));
        t_word = release ? uint16_t(t_word & ~t_bit) : uint16_t(t_word | t_bit);
    }
    return t_word;
}

TQGdkPress TQGdkClassifyPress(TQGdkClickState &x_state, uint32_t time, TQPoint position, TQPoint previous,
                              uint16_t interval, uint16_t delta)
{
    // Unsigned 32-bit difference: right across the wrap of the server time,
    // and a press a multiple of 65.536 s later is no double click.
    uint32_t t_elapsed = time - x_state.last_click_time;
    x_state.last_click_time = time;
    bool t_close = t_elapsed < interval && std::abs(position.x - previous.x) < delta &&
                   std::abs(position.y - previous.y) < delta;
    if (!t_close)
    {
        x_state.double_click_pending = false;
        return TQGdkPress::kSingle;
    }
    if (x_state.double_click_pending)
    {
        x_state.double_click_pending = false;
        return TQGdkPress::kTriple;
    }
    x_state.double_click_pending = true;
    return TQGdkPress::kDouble;
}

bool TQGdkMotionMayPass(int32_t event_type)
{
    switch (event_type)
    {
    case GDK_EXPOSE:
    case GDK_DAMAGE:
    case GDK_CONFIGURE:
    case GDK_MAP:
    case GDK_UNMAP:
    case GDK_PROPERTY_NOTIFY:
    case GDK_VISIBILITY_NOTIFY:
    case GDK_WINDOW_STATE:
    case GDK_NO_EXPOSE:
        return true;
    default:
        return false;
    }
}

uint32_t TQGdkScrollKey(uint32_t direction)
{
    switch (direction)
    {
    case GDK_SCROLL_UP:
        return 0xFF1D;
    case GDK_SCROLL_DOWN:
        return 0xFF1C;
    case GDK_SCROLL_LEFT:
        return 0xFF1F;
    case GDK_SCROLL_RIGHT:
        return 0xFF1E;
    default:
        return 0;
    }
}
