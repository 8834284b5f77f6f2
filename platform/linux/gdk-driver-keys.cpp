#include "platform/linux/gdk-driver-keys.h"

#include "foundation/string-encoding.h"
#include "platform/linux/desktop-libraries.h"

#include <algorithm>
#include <iterator>

namespace
{

struct KeyMapping
{
    uint32_t from;
    uint32_t to;
};

// Keys that arrive without a key symbol, by hardware code.
const KeyMapping kHardwareKeys[] = {
    {116, 0xFF6D},
    {117, 0xFF67},
    {115, 0xFF6C},
};

// Key symbols that stand for another key, ascending by symbol.
const KeyMapping kKeySymbols[] = {
    {0xFE20, 0xFF09},
    {0xFF65, 0x1004FF65},
    {0xFF6A, 0x1004FF6A},
    {0xFFCB, 0x1004FF65},
    {0xFFCD, 0x1004FF02},
    {0xFFCF, 0x1004FF04},
    {0xFFD1, 0x1004FF03},
    {0x1000FF02, 0x1004FF02},
    {0x1000FF03, 0x1004FF03},
    {0x1000FF04, 0x1004FF04},
    {0x1000FF72, 0xFF63},
    {0x1000FF73, 0xFFFF},
    {0x1000FF74, 0xFF09},
    {0x1004FF63, 0xFF63},
    {0x1004FFFF, 0xFFFF},
    {0x1005FF72, 0x1004FF02},
    {0x1005FF74, 0x1004FF04},
    {0x1005FF75, 0x1004FF03},
};

}  // namespace

uint32_t TQGdkTranslateKey(uint32_t key_symbol, uint32_t hardware_code)
{
    if (key_symbol == 0)
    {
        for (const KeyMapping &t_key : kHardwareKeys)
            if (t_key.from == hardware_code)
                return t_key.to;
        return 0;
    }
    const KeyMapping *t_found = std::lower_bound(
        std::begin(kKeySymbols), std::end(kKeySymbols), key_symbol,
        [](const KeyMapping &mapping, uint32_t symbol) { return mapping.from < symbol; });
    if (t_found != std::end(kKeySymbols) && t_found->from == key_symbol)
        return t_found->to;
    return key_symbol;
}

bool TQGdkKeyText(uint32_t key_symbol, TQStringRef &r_text)
{
    uint32_t t_char = g_gdk.gdk_keyval_to_unicode(key_symbol);
    if (t_char == 0)
    {
        r_text = TQValueRetain(kTQEmptyString);
        return true;
    }
    const uint8_t t_bytes[4] = {static_cast<uint8_t>(t_char), static_cast<uint8_t>(t_char >> 8),
                                static_cast<uint8_t>(t_char >> 16), static_cast<uint8_t>(t_char >> 24)};
    return TQStringCreateWithBytes(t_bytes, sizeof t_bytes, kTQStringEncodingUTF32LE, false, r_text);
}
