// Where and whether one text occurs in another: the offset functions, the
// operators "contains", "is in", "begins with", "ends with", "is among" and
// "is ascii", and the joins "&" and "&&".
// Comparisons use the context's case and form options; matches must start
// and end on character (grapheme cluster) boundaries.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// The offset functions: the 1-based number of the chunk that holds the first
// occurrence of part after the first skip chunks of text, counted from the
// first chunk after those; 0 when there is none or part is empty. With
// wholeMatches only an occurrence that is a whole chunk counts.
#define TQ_STRINGS_DECLARE_OFFSET(Name)                                                                          \
    void TQStringsEval##Name(TQExecContext &ctxt, TQStringRef part, TQStringRef text, uint32_t skip,              \
                             uint32_t &r_result);
TQ_STRINGS_DECLARE_OFFSET(Offset)
TQ_STRINGS_DECLARE_OFFSET(LineOffset)
TQ_STRINGS_DECLARE_OFFSET(ItemOffset)
TQ_STRINGS_DECLARE_OFFSET(ParagraphOffset)
TQ_STRINGS_DECLARE_OFFSET(SentenceOffset)
TQ_STRINGS_DECLARE_OFFSET(WordOffset)
TQ_STRINGS_DECLARE_OFFSET(TruewordOffset)
TQ_STRINGS_DECLARE_OFFSET(TokenOffset)
TQ_STRINGS_DECLARE_OFFSET(CodepointOffset)
TQ_STRINGS_DECLARE_OFFSET(CodeunitOffset)
#undef TQ_STRINGS_DECLARE_OFFSET
// In bytes: the first occurrence lying wholly after the first skip bytes.
void TQStringsEvalByteOffset(TQExecContext &ctxt, TQDataRef part, TQDataRef data, uint32_t skip, uint32_t &r_result);
// The offset function of a text chunk id (61 line ... 70 codeunit).
void TQStringsEvalChunkOffset(TQExecContext &ctxt, uint32_t chunk_type, TQStringRef part, TQStringRef text,
                              uint32_t skip, uint32_t &r_result);

// Whether some chunk of the type (61-70, not char) equals the part; never
// for an empty part.
void TQStringsEvalIsAmongChunks(TQExecContext &ctxt, uint32_t chunk_type, TQStringRef part, TQStringRef text,
                                bool &r_result);
void TQStringsEvalIsNotAmongChunks(TQExecContext &ctxt, uint32_t chunk_type, TQStringRef part, TQStringRef text,
                                   bool &r_result);

// Whether the part occurs in the text; false for an empty part.
void TQStringsEvalContains(TQExecContext &ctxt, TQStringRef text, TQStringRef part, bool &r_result);
void TQStringsEvalDoesNotContain(TQExecContext &ctxt, TQStringRef text, TQStringRef part, bool &r_result);
void TQStringsEvalBeginsWith(TQExecContext &ctxt, TQStringRef text, TQStringRef prefix, bool &r_result);
void TQStringsEvalEndsWith(TQExecContext &ctxt, TQStringRef text, TQStringRef suffix, bool &r_result);
// Byte containment; an empty part is never contained.
void TQStringsEvalDataContains(TQExecContext &ctxt, TQDataRef data, TQDataRef part, bool &r_result);
void TQStringsEvalDataDoesNotContain(TQExecContext &ctxt, TQDataRef data, TQDataRef part, bool &r_result);
// Not an array, not empty, and every character below 128.
void TQStringsEvalIsAscii(TQExecContext &ctxt, TQValueRef value, bool &r_result);
void TQStringsEvalIsNotAscii(TQExecContext &ctxt, TQValueRef value, bool &r_result);

// The joins: when the result cannot be made, kTQExecErrorOutOfMemory is recorded
// and the exit to the top is raised.
[[nodiscard]] bool TQStringsEvalConcatenate(TQExecContext &ctxt, TQStringRef left, TQStringRef right,
                                            TQStringRef &r_result);
[[nodiscard]] bool TQStringsEvalConcatenateData(TQExecContext &ctxt, TQDataRef left, TQDataRef right,
                                                TQDataRef &r_result);
[[nodiscard]] bool TQStringsEvalConcatenateWithSpace(TQExecContext &ctxt, TQStringRef left, TQStringRef right,
                                                     TQStringRef &r_result);
[[nodiscard]] bool TQStringsEvalConcatenateWithComma(TQExecContext &ctxt, TQStringRef left, TQStringRef right,
                                                     TQStringRef &r_result);
// A join that ran out of memory: the error recorded, everything stopped;
// false.
bool TQStringsEvalJoinFailed(TQExecContext &ctxt);

// The number of characters (grapheme clusters) of the text.
void TQStringsEvalLength(TQExecContext &ctxt, TQStringRef text, int32_t &r_length);
