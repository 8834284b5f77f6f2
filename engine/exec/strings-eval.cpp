#include "engine/exec/strings-eval.h"

#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/string-chars.h"
#include "foundation/string.h"
#include "foundation/text-utilities.h"

namespace
{

constexpr uint16_t kErrorOutOfMemory = 1;

TQStringCompareOption CompareOption(const TQExecContext &ctxt)
{
    return TQStringCompareOption(ctxt.options & kTQStringCompareCaselessNormalized);
}

bool JoinFailed(TQExecContext &ctxt)
{
    ctxt.throwError(kErrorOutOfMemory);
    TQExitAllFlag = true;
    return false;
}

}  // namespace

void TQStringsEvalContains(TQExecContext &ctxt, TQStringRef text, TQStringRef part, bool &r_result)
{
    r_result = false;
    if (TQStringIsEmpty(part))
        return;
    TQRange t_found;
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
    uindex_t t_length = 0;
    r_result = TQStringBeginsWith(text, prefix, CompareOption(ctxt), &t_length) &&
               TQStringIsGraphemeClusterBoundary(text, t_length);
}

void TQStringsEvalEndsWith(TQExecContext &ctxt, TQStringRef text, TQStringRef suffix, bool &r_result)
{
    uindex_t t_length = 0;
    r_result = TQStringEndsWith(text, suffix, CompareOption(ctxt), &t_length) &&
               TQStringIsGraphemeClusterBoundary(text, TQStringGetLength(text) - t_length);
}

void TQStringsEvalDataContains(TQExecContext &, TQDataRef data, TQDataRef part, bool &r_result)
{
    uindex_t t_offset;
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
    if (value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeArray)
        return;
    TQStringRef t_string;
    if (!ctxt.convertToString(value, t_string))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    uindex_t t_length = TQStringGetLength(t_string);
    bool t_ascii = t_length != 0;
    for (uindex_t i = 0; t_ascii && i < t_length; i++)
        t_ascii = TQStringGetCharAtIndex(t_string, i) < 0x80;
    TQValueRelease(t_string);
    r_result = t_ascii;
}

void TQStringsEvalIsNotAscii(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    TQStringsEvalIsAscii(ctxt, value, r_result);
    r_result = !r_result;
}

bool TQStringsEvalConcatenate(TQExecContext &ctxt, TQStringRef left, TQStringRef right, TQStringRef &r_result)
{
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

void TQStringsEvalLength(TQExecContext &ctxt, TQStringRef text, int32_t &r_length)
{
    TQRange t_characters;
    if (!TQStringUnmapGraphemeIndices(text, TQRange{0, TQStringGetLength(text)}, t_characters))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    r_length = int32_t(t_characters.count);
}
