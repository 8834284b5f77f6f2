// What the stored record of every object leans on beside the object itself:
// the save origin, the stack file's font table, the check byte and the seam
// through which behaviour references are stored and resolved.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQFileHandle;
class TQObject;

// Stack-file versions at which the base record changes.
constexpr uint32_t kTQStackFileVersion2700 = 2700;
constexpr uint32_t kTQStackFileVersion5500 = 5500;
constexpr uint32_t kTQStackFileVersion7000 = 7000;
constexpr uint32_t kTQStackFileVersion8100 = 8100;

// Added to every object's left and top as its record is written; the stack
// writer sets both to 0 before saving.
struct TQSavePoint
{
    int16_t h;
    int16_t v;
};
extern TQSavePoint TQSaveOrigin;

// The fixed mixing step of the byte that closes a record (readers ignore it).
uint8_t TQObjectRecordCheckByte(uint32_t flags, uint32_t id);

// ---- the font table of the stack file being read or written ----
struct TQFontTableEntry
{
    TQNameRef name;
    uint16_t style;
    uint16_t size;
    bool unicode;
};
// The index of the entry with these keys; -1 for an empty table, the last
// index when none matches.
int32_t TQFontTableLookup(TQNameRef name, uint16_t style, uint16_t size, bool unicode);
// Beyond the table: the default font, style 85, size 14, not unicode. The
// name is borrowed.
void TQFontTableGet(uint16_t index, TQNameRef &r_name, uint16_t &r_style, uint16_t &r_size, bool &r_unicode);
// The stack writer fills the table before writing, the reader as it reads.
[[nodiscard]] bool TQFontTableAdd(TQNameRef name, uint16_t style, uint16_t size, bool unicode);
void TQFontTableClear();
// Adds the fonts of the object and everything in it (for the part) to the
// table, as a pickle writes them.
void TQFontTableCollect(TQObject *object, uint32_t part);
// The table as stack records carry it: a count, then size, style and name
// per entry. Statuses 0 success, 2 error, 3 end of the data.
[[nodiscard]] uint32_t TQFontTableSave(TQFileHandle *handle, uint32_t version);
// Replaces the table with the one read.
[[nodiscard]] uint32_t TQFontTableLoad(TQFileHandle *handle, uint32_t version);
uint32_t TQFontTableGetCount();

// Names of the stored theme and theme-class values.
extern const char *const kTQInterfaceThemeNames[3];
// Indexed by value; "" where a value has no name beside 0.
bool TQInterfaceControlTypeName(uint32_t value, const char *&r_name);
bool TQInterfaceControlTypeFromName(TQStringRef name, uint32_t &r_value);
bool TQInterfaceThemeFromName(TQStringRef name, uint32_t &r_value);
