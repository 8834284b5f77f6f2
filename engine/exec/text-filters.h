// Whole-value filters of the text functions: gzip compression, base64, the
// legacy Macintosh byte tables, URL coding and UTF-16 coding. Each makes a new
// value; a failure records its code (or only fails the status) and makes
// nothing.
#pragma once

#include "foundation/value.h"

class TQExecContext;

// Failure: 115.
void TQFiltersEvalCompress(TQExecContext &ctxt, TQDataRef data, TQDataRef &r_result);
// Not gzip data: 141; a member that does not inflate: 142.
void TQFiltersEvalDecompress(TQExecContext &ctxt, TQDataRef data, TQDataRef &r_result);
void TQFiltersEvalBase64Encode(TQExecContext &ctxt, TQDataRef data, TQStringRef &r_result);
void TQFiltersEvalBase64Decode(TQExecContext &ctxt, TQStringRef text, TQDataRef &r_result);
// Byte for byte; the two tables are not inverse for every byte.
void TQFiltersEvalIsoToMac(TQExecContext &ctxt, TQDataRef data, TQDataRef &r_result);
void TQFiltersEvalMacToIso(TQExecContext &ctxt, TQDataRef data, TQDataRef &r_result);
// Over the text's native bytes.
void TQFiltersEvalUrlEncode(TQExecContext &ctxt, TQStringRef text, TQStringRef &r_result);
void TQFiltersEvalUrlDecode(TQExecContext &ctxt, TQStringRef text, TQStringRef &r_result);
// UTF-16 in host byte order.
void TQFiltersEvalUniEncode(TQExecContext &ctxt, TQStringRef text, TQDataRef &r_result);
void TQFiltersEvalUniDecode(TQExecContext &ctxt, TQDataRef data, TQStringRef &r_result);
// Between text in the language's character set (an unknown language names
// the native one) and UTF-16 data.
void TQFiltersEvalUniEncodeWithLanguage(TQExecContext &ctxt, TQNameRef language, TQDataRef data, TQDataRef &r_result);
void TQFiltersEvalUniDecodeWithLanguage(TQExecContext &ctxt, TQNameRef language, TQDataRef data, TQDataRef &r_result);
