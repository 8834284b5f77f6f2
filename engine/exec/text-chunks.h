// Text chunks for chunk expressions and "repeat for each": turning chunk
// numbers and ordinal words into chunk runs, locating runs inside a range of
// a text, counting, narrowing a mark level by level for reading and for
// changing, and the iterators that walk the chunks of a text with the
// running handler's delimiters.
//
// Offsets are UTF-16 code units of the whole text (bytes once a mark holds
// data); ranges are half-open.
#pragma once

#include "foundation/data.h"
#include "foundation/string.h"
#include "foundation/text-chunk.h"

#include <cstdint>

class TQExecContext;

// The iterator kind of a text chunk id (61 line ... 71 byte): 0 line,
// 1 paragraph, 2 sentence, 3 item, 5 word, 4 trueword, 6 token, 7 char,
// 8 codepoint, 9 codeunit, 10 byte.
uint32_t TQChunkTypeToIteratorType(uint32_t chunk_type);

// The string comparison option the context's caseSensitive and
// formSensitive make.
TQStringCompareOption TQChunksGetCompareOption(const TQExecContext &ctxt);

// A text being narrowed: a string, or data once a byte level applied (one
// reference owned). start and finish may come in either order.
struct TQTextMark
{
    TQValueRef text = nullptr;
    uindex_t start = 0;
    uindex_t finish = 0;
    // Code units inserted by padding.
    uindex_t added = 0;
};

// Releases the text and zeroes the mark.
void TQTextMarkClear(TQTextMark &x_mark);

////////////////////////////////////////////////////////////////////////////////
// Locating and counting

// The run of count chunks after the first first chunks of the range.
// r_missing is the number of separators a line, item or paragraph run lacks
// at the end of the range. include_delimiter takes the separator in (for
// deleting) unless further_levels says a finer level follows.
void TQChunksLocateInRange(TQExecContext &ctxt, TQStringRef text, uindex_t range_start, uindex_t range_length,
                           uint32_t chunk_type, uindex_t first, uindex_t count, uindex_t &r_start,
                           uindex_t &r_finish, bool include_delimiter, bool further_levels, uindex_t &r_missing);

void TQChunksCount(TQExecContext &ctxt, uint32_t chunk_type, TQStringRef text, uindex_t &r_count);
void TQChunksCountInRange(TQExecContext &ctxt, uint32_t chunk_type, TQStringRef text, uindex_t range_start,
                          uindex_t range_length, uindex_t &r_count);

// What the chunk-number resolver's count callback reads.
struct TQChunksCountInfo
{
    TQExecContext *ctxt;
    TQStringRef text;
    uint32_t chunk_type;
    // No range: the whole text.
    const TQRange *range;
};
// The count callback of TQTextChunkResolveRange; info is a TQChunksCountInfo.
index_t TQChunksCountCallback(void *info);

////////////////////////////////////////////////////////////////////////////////
// Narrowing marks

// Chunk numbers are 1-based, negative from the end; one number n is passed as
// first = last = n. Types 61-70; every text type but bytes.
void TQChunksNarrowMarkByRange(TQExecContext &ctxt, uint32_t chunk_type, int32_t first, int32_t last, bool pad,
                               bool include_delimiter, bool further_levels, TQTextMark &x_mark);
// Ordinal ids 11-25; "next", "previous" and other ids write the bad-extents
// line to standard error, record kTQExecErrorChunkBadExtents and leave the
// mark as it was.
void TQChunksNarrowMarkByOrdinal(TQExecContext &ctxt, uint32_t chunk_type, uint32_t ordinal, bool pad,
                                 bool include_delimiter, bool further_levels, TQTextMark &x_mark);

// The per-type forms used when changing.
#define TQ_CHUNKS_DECLARE_NARROW(Name)                                                                            \
    void TQChunksNarrowMarkTo##Name##ByRange(TQExecContext &ctxt, int32_t first, int32_t last, bool pad,          \
                                             bool include_delimiter, bool further_levels, TQTextMark &x_mark);   \
    void TQChunksNarrowMarkTo##Name##ByOrdinal(TQExecContext &ctxt, uint32_t ordinal, bool pad,                   \
                                               bool include_delimiter, bool further_levels, TQTextMark &x_mark);
TQ_CHUNKS_DECLARE_NARROW(Lines)
TQ_CHUNKS_DECLARE_NARROW(Paragraphs)
TQ_CHUNKS_DECLARE_NARROW(Sentences)
TQ_CHUNKS_DECLARE_NARROW(Items)
TQ_CHUNKS_DECLARE_NARROW(Words)
TQ_CHUNKS_DECLARE_NARROW(TrueWords)
TQ_CHUNKS_DECLARE_NARROW(Tokens)
TQ_CHUNKS_DECLARE_NARROW(Chars)
TQ_CHUNKS_DECLARE_NARROW(Codepoints)
TQ_CHUNKS_DECLARE_NARROW(Codeunits)
#undef TQ_CHUNKS_DECLARE_NARROW

// Bytes: the text becomes data first; offsets are not clipped. The ordinal
// form answers whether a byte was marked.
void TQChunksNarrowMarkToBytesByRange(TQExecContext &ctxt, int32_t first, int32_t last, TQTextMark &x_mark);
bool TQChunksNarrowMarkToBytesByOrdinal(TQExecContext &ctxt, uint32_t ordinal, TQTextMark &x_mark);

// Inserts the missing line or item delimiters at the mark's finish.
void TQChunksPadMark(TQExecContext &ctxt, uint32_t chunk_type, uindex_t missing, TQTextMark &x_mark);

// The marked range (either order), clipped; a copy that cannot be made sets
// the error status.
void TQChunksCopyMarkedText(TQExecContext &ctxt, TQStringRef string, uindex_t start, uindex_t finish,
                            TQStringRef &r_string);
void TQChunksCopyMarkedData(TQExecContext &ctxt, TQDataRef data, uindex_t start, uindex_t finish, TQDataRef &r_data);

////////////////////////////////////////////////////////////////////////////////
// Iterators

// Script tokens as the script lexer reads them; comments and line ends are
// passed over and a bad token ends the walk.
class TQTextChunkIteratorToken : public TQTextChunkIterator
{
public:
    explicit TQTextChunkIteratorToken(TQStringRef string);
    ~TQTextChunkIteratorToken() override;
    // False when the lexer cannot be made.
    [[nodiscard]] bool start();
    bool next() override;

private:
    struct Lexer;
    Lexer *m_lexer = nullptr;
};

// With the context's delimiters and comparison option; null when memory runs
// out (an empty walk to the caller). Types 61-70.
TQTextChunkIterator *TQChunksCreateIterator(TQExecContext &ctxt, TQStringRef text, uint32_t chunk_type);
TQTextChunkIterator *TQChunksCreateIteratorInRange(TQExecContext &ctxt, TQStringRef text, uindex_t range_start,
                                                   uindex_t range_length, uint32_t chunk_type);
// One step of "repeat for each": the context's delimiters and options as they
// are now, then next().
bool TQChunksIteratorStep(TQExecContext &ctxt, TQTextChunkIterator *iterator);
