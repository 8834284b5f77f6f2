// What the parts of the legacy card-stack importer share: the import log, the
// process-wide format and id counter, and bounded big-endian reads.
#pragma once

#include "foundation/foundation.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Appends one formatted line to the import log (the "hcimportstat" property).
void TQHyperCardLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Borrowed; null or empty when nothing is logged.
TQStringRef TQHyperCardGetLog();
void TQHyperCardSetLog(TQStringRef log);
void TQHyperCardFinalizeLog();

// 1 or 2, set by each stack block and left as it is after the import.
extern uint8_t g_hypercard_format;
// The highest object id used so far; each import starts it at 0.
extern uint32_t g_hypercard_max_id;

inline void TQHyperCardRaiseId(uint32_t id)
{
    if (id > g_hypercard_max_id)
        g_hypercard_max_id = id;
}

// The ceiling of decoded container data, the budget of image data.
constexpr size_t kTQHyperCardDataLimit = size_t(1) << 28;

inline uint16_t TQHyperCardU16(const uint8_t *p)
{
    return uint16_t((p[0] << 8) | p[1]);
}

inline uint32_t TQHyperCardU32(const uint8_t *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Whether count bytes at offset lie inside size bytes, without overflow.
inline bool TQHyperCardFits(size_t size, size_t offset, size_t count)
{
    return offset <= size && count <= size - offset;
}

// The zero-terminated text at offset, byte for byte, and the offset just
// behind its zero byte; false when no zero byte ends it inside size.
[[nodiscard]] bool TQHyperCardReadCText(const uint8_t *data, size_t size, size_t offset, std::string &r_text,
                                        size_t &r_next);

// Mac OS Roman to native: CR becomes LF, the upper half goes through the
// engine's legacy table, and scripts also spell out the four operators the
// native set lacks.
std::string TQHyperCardConvertText(const uint8_t *bytes, size_t count, bool is_script);

// The engine's text style word for Mac style bits in the high byte (FFFF plain).
uint16_t TQHyperCardConvertStyle(uint16_t style_bits);
