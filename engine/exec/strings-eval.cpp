/*
 * Searches text in several ways and turns the position found into a chunk number. Lines and items
 * go through a delimiter search, characters through a string search with positions mapped to and
 * from characters, and the remaining chunk types through an iterator that is created and deleted
 * within the call. The dispatcher by chunk id picks among these routes. The predicates store a
 * bool, and each negated form calls its positive one and flips the answer. Failures travel through
 * the context: searches set its status, while joins throw an error and raise a global exit flag.
 */
#include "engine/exec/strings-eval.h"

#include "engine/exec/text-chunks.h"
#include "engine/script/exec-context.h"
#include "engine/script/keyword-tables.h"
#include "foundation/data.h"
#include "foundation/string-chars.h"
#include "foundation/string-split.h"
#include "foundation/string.h"
#include "foundation/text-utilities.h"

namespace
{

// Masks the context's options down to the bits of kTQStringCompareCaselessNormalized, so that no
// other option bit reaches the comparison argument.
TQStringCompareOption CompareOption(const TQExecContext &ctxt)
{
    return TQStringCompareOption(ctxt.options & kTQStringCompareCaselessNormalized);
}

// Returns false so that a join can end in "|| JoinFailed(ctxt)": it runs only after the create
// call has failed, and its value becomes the join's own result.
bool JoinFailed(TQExecContext &ctxt)
{
    ctxt.throwError(kTQExecErrorOutOfMemory);
    TQExitAllFlag = true;
    return false;
}

// Line and item offsets: the delimited search, going on past occurrences
// that are not whole chunks when wholeMatches asks for those.
uint32_t DelimitedOffset(TQExecContext &ctxt, TQStringRef part, TQStringRef text, TQStringRef delimiter,
                         uint32_t skip)
{
    TQStringCompareOption t_option = CompareOption(ctxt);
    uindex_t t_length = TQStringGetLength(text);
    uindex_t t_start = 0;
    // Chunks before t_start.
    uint64_t t_passed = 0;
    // The caller's skip applies to the first pass only; later passes start beyond chunks already
    // counted and skip none.
    uindex_t t_skip = skip;
    for (;;)
    {
        uindex_t t_index;
        TQRange t_found, t_preceding, t_following;
        if (t_start > t_length ||
            !TQStringDelimitedOffset(text, TQRangeMake(t_start, t_length - t_start), part, delimiter, t_skip, t_option,
                                     t_index, &t_found, &t_preceding, &t_following))
            return 0;
        // t_index counts from t_start and includes the skipped chunks, hence the subtraction of
        // skip below. Take the item "b" in "ab,b" with wholeMatches: the first pass finds chunk 0,
        // which is not whole; the second starts at unit 3 with t_passed 1, finds index 0 and
        // returns 1 + 1 - 0 = 2.
        uint64_t t_chunk = t_passed + t_index;
        // The match fills its chunk when it begins where the preceding delimiter ends and ends
        // where the following one begins.
        bool t_whole = t_found.start == t_preceding.start + t_preceding.count &&
                       t_found.start + t_found.count == t_following.start;
        // Without wholeMatches the first occurrence decides. The number is computed in 64 bits and
        // capped at UINT32_MAX rather than wrapped.
        if (!ctxt.getWholeMatches() || t_whole)
            return t_chunk + 1 - skip > UINT32_MAX ? UINT32_MAX : uint32_t(t_chunk + 1 - skip);
        // The chunk ends the text: nothing follows it.
        if (t_following.count == 0)
            return 0;
        // The rest of this chunk needs no search: a chunk equal to the part would have matched
        // from its first unit.
        t_start = t_following.start + t_following.count;
        t_passed = t_chunk + 1;
        t_skip = 0;
    }
}

// The other chunk types: the iterator's own walk.
uint32_t IteratorOffset(TQExecContext &ctxt, uint32_t chunk_type, TQStringRef part, TQStringRef text, uint32_t skip)
{
    // The iterator belongs to this call and is deleted below. A null one also yields 0, so the
    // status is what tells a failure from "not found".
    TQTextChunkIterator *t_iterator = TQChunksCreateIterator(ctxt, text, chunk_type);
    if (t_iterator == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return 0;
    }
    // Capped before narrowing to index_t, so that a huge skip stays huge instead of wrapping.
    index_t t_skip = skip > uint32_t(INT32_MAX) ? INT32_MAX : index_t(skip);
    uindex_t t_offset = t_iterator->chunkOffset(part, t_skip, nullptr, ctxt.getWholeMatches());
    delete t_iterator;
    return t_offset;
}

}  // namespace

// Searches in code units but answers in characters: skip is mapped to units, the match is sought
// from there, and the units before it are mapped back. For "c" in "abcabc" with skip 3, the search
// starts at unit 3, finds unit 5 and gives 5 - 3 + 1 = 3.
void TQStringsEvalOffset(TQExecContext &ctxt, TQStringRef part, TQStringRef text, uint32_t skip, uint32_t &r_result)
{
    r_result = 0;
    if (TQStringIsEmpty(part))
        return;
    TQRange t_skipped;
    if (!TQStringMapIndices(text, kTQStringUnitKindGrapheme, TQRangeMake(0, skip), t_skipped))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    uindex_t t_index;
    if (t_skipped.count > TQStringGetLength(text) ||
        !TQStringFirstIndexOf(text, part, t_skipped.count, CompareOption(ctxt), t_index))
        return;
    TQRange t_before;
    if (!TQStringUnmapIndices(text, kTQStringUnitKindGrapheme, TQRangeMake(0, t_index), t_before))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // t_index counts from the start of the text, so t_before still includes the skipped
    // characters.
    r_result = t_before.count - skip + 1;
}

void TQStringsEvalLineOffset(TQExecContext &ctxt, TQStringRef part, TQStringRef text, uint32_t skip,
                             uint32_t &r_result)
{
    r_result = DelimitedOffset(ctxt, part, text, ctxt.line_delimiter, skip);
}

void TQStringsEvalItemOffset(TQExecContext &ctxt, TQStringRef part, TQStringRef text, uint32_t skip,
                             uint32_t &r_result)
{
    r_result = DelimitedOffset(ctxt, part, text, ctxt.item_delimiter, skip);
}

// Each expansion defines one public function that fixes the chunk type for IteratorOffset; its
// name must also be in the header's list of declarations.
#define TQ_STRINGS_ITERATOR_OFFSET(Name, chunk_type)                                                              \
    void TQStringsEval##Name(TQExecContext &ctxt, TQStringRef part, TQStringRef text, uint32_t skip,              \
                             uint32_t &r_result)                                                                  \
    {                                                                                                             \
        r_result = IteratorOffset(ctxt, chunk_type, part, text, skip);                                            \
    }
TQ_STRINGS_ITERATOR_OFFSET(ParagraphOffset, kTQChunkParagraph)
TQ_STRINGS_ITERATOR_OFFSET(SentenceOffset, kTQChunkSentence)
TQ_STRINGS_ITERATOR_OFFSET(WordOffset, kTQChunkWord)
TQ_STRINGS_ITERATOR_OFFSET(TruewordOffset, kTQChunkTrueWord)
TQ_STRINGS_ITERATOR_OFFSET(TokenOffset, kTQChunkToken)
TQ_STRINGS_ITERATOR_OFFSET(CodepointOffset, kTQChunkCodepoint)
TQ_STRINGS_ITERATOR_OFFSET(CodeunitOffset, kTQChunkCodeunit)
#undef TQ_STRINGS_ITERATOR_OFFSET

void TQStringsEvalByteOffset(TQExecContext &, TQDataRef part, TQDataRef data, uint32_t skip, uint32_t &r_result)
{
    r_result = 0;
    uindex_t t_length = TQDataGetLength(data);
    // The skip test must precede t_length - skip below, which would wrap for a skip beyond the
    // data.
    if (TQDataGetLength(part) == 0 || skip > t_length)
        return;
    // The offset found is relative to the skipped bytes already.
    uindex_t t_offset;
    // With skip 2 and a match at byte 2, t_offset is 0 and the result 1.
    if (TQDataFirstIndexOf(data, part, skip, t_length - skip, t_offset))
        r_result = t_offset + 1;
}

void TQStringsEvalChunkOffset(TQExecContext &ctxt, uint32_t chunk_type, TQStringRef part, TQStringRef text,
                              uint32_t skip, uint32_t &r_result)
{
    // Line, item and char have routes of their own; any other id goes to the iterator factory.
    switch (chunk_type)
    {
    case kTQChunkLine:
        return TQStringsEvalLineOffset(ctxt, part, text, skip, r_result);
    case kTQChunkItem:
        return TQStringsEvalItemOffset(ctxt, part, text, skip, r_result);
    case kTQChunkChar:
        return TQStringsEvalOffset(ctxt, part, text, skip, r_result);
    default:
        r_result = IteratorOffset(ctxt, chunk_type, part, text, skip);
        return;
    }
}

void TQStringsEvalIsAmongChunks(TQExecContext &ctxt, uint32_t chunk_type, TQStringRef part, TQStringRef text,
                                bool &r_result)
{
    // False stands for an empty part and for a failed iterator alike; only the latter sets the
    // status.
    r_result = false;
    if (TQStringIsEmpty(part))
        return;
    TQTextChunkIterator *t_iterator = TQChunksCreateIterator(ctxt, text, chunk_type);
    if (t_iterator == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    r_result = t_iterator->isAmongChunks(part);
    delete t_iterator;
}

void TQStringsEvalIsNotAmongChunks(TQExecContext &ctxt, uint32_t chunk_type, TQStringRef part, TQStringRef text,
                                   bool &r_result)
{
    TQStringsEvalIsAmongChunks(ctxt, chunk_type, part, text, r_result);
    // The flip covers the empty part too, which therefore counts as not among the chunks.
    r_result = !r_result;
}

void TQStringsEvalContains(TQExecContext &ctxt, TQStringRef text, TQStringRef part, bool &r_result)
{
    r_result = false;
    if (TQStringIsEmpty(part))
        return;
    TQRange t_found;
    // The end tested below comes from the range found in the text, since a normalized match can
    // differ in length from the part. If "e" is found at the start of "e" plus a combining accent,
    // its end at unit 1 lies inside a cluster and the answer is false.
    if (!TQStringFind(text, TQRange{0, TQStringGetLength(text)}, part, CompareOption(ctxt), t_found))
        return;
    // Only the first occurrence counts, even when it splits a character.
    r_result = TQStringIsGraphemeClusterBoundary(text, t_found.start) &&
               TQStringIsGraphemeClusterBoundary(text, t_found.start + t_found.count);
}

void TQStringsEvalDoesNotContain(TQExecContext &ctxt, TQStringRef text, TQStringRef part, bool &r_result)
{
    TQStringsEvalContains(ctxt, text, part, r_result);
    r_result = !r_result;
}

void TQStringsEvalBeginsWith(TQExecContext &ctxt, TQStringRef text, TQStringRef prefix, bool &r_result)
{
    // Receives how many units of the text matched, which under normalization can differ from the
    // prefix's own length.
    uindex_t t_length = 0;
    r_result = TQStringBeginsWith(text, prefix, CompareOption(ctxt), &t_length) &&
               TQStringIsGraphemeClusterBoundary(text, t_length);
}

void TQStringsEvalEndsWith(TQExecContext &ctxt, TQStringRef text, TQStringRef suffix, bool &r_result)
{
    uindex_t t_length = 0;
    // The cut to check is where the suffix begins: 5 units with 2 matched put it at 3.
    r_result = TQStringEndsWith(text, suffix, CompareOption(ctxt), &t_length) &&
               TQStringIsGraphemeClusterBoundary(text, TQStringGetLength(text) - t_length);
}

void TQStringsEvalDataContains(TQExecContext &, TQDataRef data, TQDataRef part, bool &r_result)
{
    uindex_t t_offset;
    // The length test settles an empty part without a search.
    r_result = TQDataGetLength(part) != 0 &&
               TQDataFirstIndexOf(data, part, 0, TQDataGetLength(data), t_offset);
}

void TQStringsEvalDataDoesNotContain(TQExecContext &ctxt, TQDataRef data, TQDataRef part, bool &r_result)
{
    TQStringsEvalDataContains(ctxt, data, part, r_result);
    r_result = !r_result;
}

void TQStringsEvalIsAscii(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    r_result = false;
    // The null test guards the type query. An array is answered without a conversion, so it raises
    // no error.
    if (value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeArray)
        return;
    TQStringRef t_string;
    if (!ctxt.convertToString(value, t_string))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    uindex_t t_length = TQStringGetLength(t_string);
    // Starting from false makes an empty string fail; otherwise the loop stops at the first
    // character of 0x80 or more.
    bool t_ascii = t_length != 0;
    for (uindex_t i = 0; t_ascii && i < t_length; i++)
        t_ascii = TQStringGetCharAtIndex(t_string, i) < 0x80;
    TQValueRelease(t_string);
    r_result = t_ascii;
}

void TQStringsEvalIsNotAscii(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    // Arrays and empty text thus count as not ASCII.
    TQStringsEvalIsAscii(ctxt, value, r_result);
    r_result = !r_result;
}

bool TQStringsEvalConcatenate(TQExecContext &ctxt, TQStringRef left, TQStringRef right, TQStringRef &r_result)
{
    // When this returns false the error and the exit flag are already set, so the caller only has
    // to stop.
    return TQStringCreateWithStrings(r_result, left, right) || JoinFailed(ctxt);
}

bool TQStringsEvalConcatenateData(TQExecContext &ctxt, TQDataRef left, TQDataRef right, TQDataRef &r_result)
{
    return TQDataCreateWithData(r_result, left, right) || JoinFailed(ctxt);
}

bool TQStringsEvalConcatenateWithSpace(TQExecContext &ctxt, TQStringRef left, TQStringRef right,
                                       TQStringRef &r_result)
{
    return TQStringCreateWithStringsAndSeparator(r_result, ' ', left, right) || JoinFailed(ctxt);
}

bool TQStringsEvalConcatenateWithComma(TQExecContext &ctxt, TQStringRef left, TQStringRef right,
                                       TQStringRef &r_result)
{
    return TQStringCreateWithStringsAndSeparator(r_result, ',', left, right) || JoinFailed(ctxt);
}

bool TQStringsEvalJoinFailed(TQExecContext &ctxt)
{
    // Makes the same failure handling available outside this file, as the helper itself has
    // internal linkage.
    return JoinFailed(ctxt);
}

void TQStringsEvalLength(TQExecContext &ctxt, TQStringRef text, int32_t &r_length)
{
    TQRange t_characters;
    // The whole unit range maps to a range of characters, whose count is the length. On failure
    // r_length is not assigned here, so the status must be read first.
    if (!TQStringUnmapGraphemeIndices(text, TQRange{0, TQStringGetLength(text)}, t_characters))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    r_length = int32_t(t_characters.count);
}
