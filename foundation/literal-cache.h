// Values made from literals, remembered by the literal's address. A call site
// asks for its literal on every run, and finding it again in the intern
// tables costs far more than one slot here. A slot answers only while the
// text at the address is still the value's text, so a caller passing a
// buffer it rewrites gets the right value too.
#pragma once

#include "foundation/string.h"

#include <cstdint>
#include <cstring>

struct TQLiteralSlot
{
    const char *key;
    TQValueRef value;
    // The value's text: the string itself, or a name's string.
    TQStringRef text;
};

constexpr uint32_t kTQLiteralSlotCount = 512;

inline TQLiteralSlot &TQLiteralSlotFor(TQLiteralSlot *slots, const char *key)
{
    uintptr_t t_address = reinterpret_cast<uintptr_t>(key);
    return slots[(t_address ^ (t_address >> 9)) % kTQLiteralSlotCount];
}

inline bool TQLiteralTextIs(TQStringRef text, const char *key)
{
    if (!TQStringIsNative(text))
        return false;
    uindex_t t_length = TQStringGetLength(text);
    return memcmp(TQStringGetNativeCharPtr(text), key, t_length) == 0 && key[t_length] == '\0';
}

inline bool TQLiteralSlotHolds(const TQLiteralSlot &slot, const char *key)
{
    return slot.key == key && TQLiteralTextIs(slot.text, key);
}

inline void TQLiteralSlotRemember(TQLiteralSlot &slot, const char *key, TQValueRef value, TQStringRef text)
{
    if (TQLiteralTextIs(text, key))
        slot = TQLiteralSlot{key, value, text};
}
