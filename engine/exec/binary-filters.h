// binaryEncode and binaryDecode: packing script values into bytes and back
// under a format of one-letter directives, each with an optional encoding
// name in braces and a count ("NnA4" packs a big-endian 32-bit and 16-bit
// integer and four space-padded characters).
#pragma once

#include "foundation/string-encoding.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// A count of "*".
constexpr int64_t kTQBinaryCountAll = -1;

// Reads the directive at x_position and moves past it. x_encoding is preset
// by the caller (to native) and changed by a braced name. False for a
// missing "}" or an unknown encoding name.
[[nodiscard]] bool TQFiltersParseFormatDirective(TQStringRef format, uindex_t &x_position, unichar_t &r_letter,
                                                 int64_t &r_count, TQStringEncoding &x_encoding);

// values are the parameters after the format, in order. Numbers beyond the
// range of a directive's integer saturate at its ends.
void TQFiltersEvalBinaryEncode(TQExecContext &ctxt, TQStringRef format, TQValueRef const *values,
                               uindex_t value_count, TQDataRef &r_data);

// slots (slot_count of them, all null on entry) receive new values the
// caller owns, also after a failure. r_converted counts the slots passed
// over (filled or left empty by the format). Null data records
// kTQExecErrorBinaryDecodeBadData.
void TQFiltersEvalBinaryDecode(TQExecContext &ctxt, TQStringRef format, TQDataRef data, TQValueRef *slots,
                               uindex_t slot_count, int32_t &r_converted);
