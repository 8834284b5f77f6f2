#include "engine/exec/object-text.h"
#include "engine/exec/text-chunks.h"

#include "engine/objects/field/field.h"
#include "engine/objects/image-object.h"

#include "foundation/error.h"
#include "foundation/string-encoding.h"

// Buttons and clips are not built yet: their puts are refused until their
// text operations exist.

void TQInterfaceExecPutIntoField(TQExecContext &ctxt, TQStringRef text, uint32_t mode, const TQObjectTextRange &range)
{
    TQField *t_field = static_cast<TQField *>(range.object);
    if (mode == 7 && range.chunk_type == 0)
    {
        if (!t_field->setPlainText(range.part_id, text))
            ctxt.throwError(kTQExecErrorFieldReplace);
        return;
    }
    int32_t t_start = int32_t(range.start);
    int32_t t_end = int32_t(range.end);
    // The delimiters the resolver added to reach the chunk go in first.
    uindex_t t_missing = range.missing;
    if (t_missing > 0 && range.text != nullptr && t_missing <= range.start)
    {
        TQStringRef t_delimiters = nullptr;
        bool t_ok = TQStringCopySubstring(range.text, TQRangeMake(range.start - t_missing, t_missing), t_delimiters) &&
                    t_field->replaceText(range.part_id, t_start - int32_t(t_missing), t_start - int32_t(t_missing),
                                         t_delimiters);
        if (t_delimiters != nullptr)
            TQValueRelease(t_delimiters);
        if (!t_ok)
        {
            ctxt.throwError(kTQExecErrorFieldReplace);
            return;
        }
    }
    if (mode == 1)
        t_start = t_end;
    else if (mode != 7)
        t_end = t_start;
    if (!t_field->replaceText(range.part_id, t_start, t_end, text))
        ctxt.throwError(kTQExecErrorFieldReplace);
}

void TQInterfaceExecPutUnicodeIntoField(TQExecContext &ctxt, TQDataRef data, uint32_t mode,
                                        const TQObjectTextRange &range)
{
    TQStringRef t_text = nullptr;
    if ((TQDataGetLength(data) & 1) != 0 || !TQStringDecode(data, kTQStringEncodingUTF16, false, t_text))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQInterfaceExecPutIntoField(ctxt, t_text, mode, range);
    TQValueRelease(t_text);
}

void TQInterfaceExecPutIntoObjectText(TQExecContext &ctxt, TQStringRef text, uint32_t mode,
                                      const TQObjectTextRange &range)
{
    if (TQImagePutContent(ctxt, range.object, range.chunk_type, mode, text))
        return;
    ctxt.throwError(kTQExecErrorObjectText);
}

void TQInterfaceExecPutValueIntoObjectText(TQExecContext &ctxt, TQValueRef value, uint32_t mode,
                                           const TQObjectTextRange &range)
{
    if (TQImagePutContent(ctxt, range.object, range.chunk_type, mode, value))
        return;
    if (range.object == nullptr || range.object->getType() != kTQObjectTypeField)
    {
        ctxt.throwError(kTQExecErrorObjectText);
        return;
    }
    TQStringRef t_text = nullptr;
    if (!ctxt.convertToString(value, t_text))
    {
        ctxt.throwError(kTQExecErrorFieldReplace);
        return;
    }
    TQInterfaceExecPutIntoField(ctxt, t_text, mode, range);
    TQValueRelease(t_text);
}

void TQInterfaceExecReplaceInField(TQExecContext &ctxt, TQStringRef pattern, TQStringRef replacement,
                                   const TQObjectTextRange &range, bool preserving)
{
    TQField *t_field = static_cast<TQField *>(range.object);
    TQStringRef t_text = nullptr;
    if (range.text != nullptr)
        t_text = TQValueRetain(range.text);
    else if (!t_field->copyText(range.part_id, t_text))
        return;
    const uindex_t t_end = range.chunk_type != 0 ? range.end : TQStringGetLength(t_text);
    const uindex_t t_pattern_length = TQStringGetLength(pattern);
    const int64_t t_growth = int64_t(TQStringGetLength(replacement)) - int64_t(t_pattern_length);
    const TQStringCompareOption t_option = TQChunksGetCompareOption(ctxt);
    int64_t t_shift = 0;
    uindex_t t_from = range.chunk_type != 0 ? range.start : 0;
    uindex_t t_found;
    while (t_pattern_length != 0 && TQStringFirstIndexOf(t_text, pattern, t_from, t_option, t_found) &&
           t_found + t_pattern_length <= t_end)
    {
        const int64_t t_start = int64_t(t_found) + t_shift;
        if (!t_field->deleteTextRange(range.part_id, int32_t(t_start), int32_t(t_start + t_pattern_length),
                                      replacement, false,
                                      preserving ? kTQParagraphDeleteKeepStyle : kTQParagraphDeletePlain))
            break;
        t_from = t_found + t_pattern_length;
        t_shift += t_growth;
    }
    TQValueRelease(t_text);
}
