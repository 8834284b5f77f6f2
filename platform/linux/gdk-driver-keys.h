// Key events of the desktop driver: the engine's key code and key text of a
// GDK key event.
#pragma once

#include "foundation/string.h"

#include <cstdint>

// The engine key code of an X key symbol and the event's hardware key code:
// vendor and keypad variants of a few keys become one code; keys without a
// symbol are known by their hardware code alone, else 0.
uint32_t TQGdkTranslateKey(uint32_t key_symbol, uint32_t hardware_code);

// The character of an untranslated key symbol as a one-character string, or
// the empty string when the symbol has none. Needs GDK bound. False only when
// the string cannot be made.
[[nodiscard]] bool TQGdkKeyText(uint32_t key_symbol, TQStringRef &r_text);
