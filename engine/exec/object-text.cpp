/*
 * Writes, replaces and deletes text that objects hold, at ranges that were resolved beforehand.
 * Fields are edited in place through their own calls, while for other objects the whole text is
 * read, changed in a copy and set again. A put of a value goes to the field or the object form
 * according to the object's type, and a put of UTF-16 data is decoded and then runs as an ordinary
 * field put. Ranges are offsets into the text as it was when resolved, so the code that makes
 * several edits has to allow for earlier ones.
 */
#include "engine/exec/object-text.h"
#include "engine/exec/text-chunks.h"

#include "engine/objects/field/field.h"
#include "engine/objects/image/image-object.h"

#include "foundation/error.h"
#include "foundation/string-encoding.h"

#include <algorithm>

namespace
{
}

void TQInterfaceExecPutIntoField(TQExecContext &ctxt, TQStringRef text, uint32_t mode, const TQObjectTextRange &range)
{
    // The cast is unchecked, so the caller must pass a range whose object is a field.
    TQField *t_field = static_cast<TQField *>(range.object);
    if (mode == kTQPutModeInto && range.chunk_type == 0)
    {
        if (!t_field->setPlainText(range.part_id, text))
            ctxt.throwError(kTQExecErrorNotText);
        return;
    }
    int32_t t_start = int32_t(range.start);
    int32_t t_end = int32_t(range.end);
    // The delimiters the resolver added to reach the chunk go in first.
    uindex_t t_missing = range.missing;
    // If item 3 of "a" was resolved to the text "a,," with start 3 and missing 2, the two commas
    // at 1 to 3 are inserted at field position 1. The field then has a position 3 for the put
    // below. The last test keeps start minus missing from wrapping below zero.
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
            ctxt.throwError(kTQExecErrorNotText);
            return;
        }
    }
    // Before and after become replacements of an empty range: after collapses the range to its
    // end, before to its start, and into keeps both ends.
    if (mode == kTQPutModeAfter)
        t_start = t_end;
    else if (mode != kTQPutModeInto)
        t_end = t_start;
    if (!t_field->replaceText(range.part_id, t_start, t_end, text))
        ctxt.throwError(kTQExecErrorNotText);
}

void TQInterfaceExecPutUnicodeIntoField(TQExecContext &ctxt, TQDataRef data, uint32_t mode,
                                        const TQObjectTextRange &range)
{
    TQStringRef t_text = nullptr;
    // UTF-16 units take two bytes, so data of odd length is refused without trying to decode it.
    if ((TQDataGetLength(data) & 1) != 0 || !TQStringDecode(data, kTQStringEncodingUTF16, false, t_text))
    {
        // The decoder's own error is cleared so that the one thrown next is the one that counts.
        TQErrorReset();
        ctxt.throwError(kTQExecErrorChunkBadBinaryPut);
        return;
    }
    TQInterfaceExecPutIntoField(ctxt, t_text, mode, range);
    TQValueRelease(t_text);
}

void TQInterfaceExecPutIntoObjectText(TQExecContext &ctxt, TQStringRef text, uint32_t mode,
                                      const TQObjectTextRange &range)
{
    // Image content is offered first; a true result means the put has been dealt with here and the
    // text path must not run as well.
    if (TQImagePutContent(ctxt, range.object, range.chunk_type, mode, text))
        return;
    // A chunk put edits the text the resolver saw, so it cannot go on without that text; a put to
    // the whole text can, as it reads the property itself.
    if (range.object == nullptr || (range.chunk_type != 0 && range.text == nullptr))
    {
        ctxt.throwError(kTQExecErrorCannotPutText);
        return;
    }
    if (mode == kTQPutModeInto && range.chunk_type == 0)
    {
        (void)range.object->setStringPropertyTyped(ctxt, range.part_id, kTQPropertyText, false, text);
        return;
    }
    // The whole text is rewritten: only fields edit their text in place.
    TQStringRef t_text = nullptr;
    if (range.chunk_type != 0)
        t_text = TQValueRetain(range.text);
    else if (!range.object->getStringProperty(ctxt, range.part_id, kTQPropertyText, false, t_text))
        return;
    const uindex_t t_length = TQStringGetLength(t_text);
    // Both ends are clamped to the text, so a range beyond it becomes an append. With "abcdef",
    // start 2 and end 4, into replaces "cd", after inserts at 4 and before inserts at 2.
    uindex_t t_start = std::min(range.chunk_type != 0 ? range.start : 0, t_length);
    uindex_t t_end = std::min(range.chunk_type != 0 ? range.end : t_length, t_length);
    if (mode == kTQPutModeAfter)
        t_start = t_end;
    else if (mode != kTQPutModeInto)
        t_end = t_start;
    TQStringRef t_edited = nullptr;
    bool t_ok = TQStringMutableCopyAndRelease(t_text, t_edited) &&
                TQStringReplace(t_edited, TQRangeMake(t_start, t_end - t_start), text);
    if (t_ok)
        t_ok = range.object->setStringPropertyTyped(ctxt, range.part_id, kTQPropertyText, false, t_edited);
    else
        TQErrorReset();
    if (t_edited != nullptr)
        TQValueRelease(t_edited);
    // The setter may have recorded an error already; the plain error status is set only if the
    // context does not show a failure yet.
    if (!t_ok && !ctxt.isFailed())
        ctxt.status = kTQExecStatusError;
}

void TQInterfaceExecPutValueIntoObjectText(TQExecContext &ctxt, TQValueRef value, uint32_t mode,
                                           const TQObjectTextRange &range)
{
    if (TQImagePutContent(ctxt, range.object, range.chunk_type, mode, value))
        return;
    if (range.object == nullptr)
    {
        ctxt.throwError(kTQExecErrorCannotPutText);
        return;
    }
    // A whole-text put to an object other than a field hands over the value unconverted, so it
    // need not have a text form. Fields and chunk puts need a string and go on below.
    if (range.object->getType() != kTQObjectTypeField && mode == kTQPutModeInto && range.chunk_type == 0)
    {
        if (range.object->setValueProperty(ctxt, range.part_id, kTQPropertyText, false, value))
            range.object->signalPropertyChanged(kTQPropertyText);
        return;
    }
    TQStringRef t_text = nullptr;
    if (!ctxt.convertToString(value, t_text))
    {
        if (range.object->getType() == kTQObjectTypeField)
            ctxt.throwError(kTQExecErrorNotText);
        else
            ctxt.status = kTQExecStatusError;
        return;
    }
    if (range.object->getType() == kTQObjectTypeField)
        TQInterfaceExecPutIntoField(ctxt, t_text, mode, range);
    else
    {
        TQInterfaceExecPutIntoObjectText(ctxt, t_text, mode, range);
        // The text form of the put does not signal the change, so it is done here, and only after
        // success.
        if (!ctxt.isFailed())
            range.object->signalPropertyChanged(kTQPropertyText);
    }
    TQValueRelease(t_text);
}

void TQInterfaceExecReplaceInField(TQExecContext &ctxt, TQStringRef pattern, TQStringRef replacement,
                                   const TQObjectTextRange &range, bool preserving)
{
    TQField *t_field = static_cast<TQField *>(range.object);
    TQStringRef t_text = nullptr;
    // The retained string is a snapshot: the searches below run on it while the field itself
    // changes.
    if (range.text != nullptr)
        t_text = TQValueRetain(range.text);
    else if (!t_field->copyText(range.part_id, t_text))
        return;
    const uindex_t t_end = range.chunk_type != 0 ? range.end : TQStringGetLength(t_text);
    const uindex_t t_pattern_length = TQStringGetLength(pattern);
    // Signed, because a replacement shorter than the pattern moves the later matches to the left.
    const int64_t t_growth = int64_t(TQStringGetLength(replacement)) - int64_t(t_pattern_length);
    const TQStringCompareOption t_option = TQChunksGetCompareOption(ctxt);
    int64_t t_shift = 0;
    uindex_t t_from = range.chunk_type != 0 ? range.start : 0;
    uindex_t t_found;
    // An empty pattern would match without moving on, so it replaces nothing. A match that reaches
    // past the end of the range ends the loop.
    while (t_pattern_length != 0 && TQStringFirstIndexOf(t_text, pattern, t_from, t_option, t_found) &&
           t_found + t_pattern_length <= t_end)
    {
        // Matches are found in the old text and shifted to their place in the edited field.
        // Replacing "X" by "YY" in "aXbX" finds 1 and 3; the growth is 1, so the second edit
        // starts at 4, where "aYYbX" has its "X".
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

void TQInterfaceExecDeleteObjectChunks(TQExecContext &ctxt, const TQObjectTextRange *ranges, uint32_t count)
{
    for (uint32_t t_index = 0; t_index < count; t_index++)
    {
        const TQObjectTextRange &t_range = ranges[t_index];
        // Empty and reversed ranges are skipped, which also keeps the length taken below from
        // going negative.
        if (t_range.object == nullptr || t_range.end <= t_range.start)
            continue;
        if (t_range.object->getType() == kTQObjectTypeField)
        {
            // A range an earlier deletion left past the end changes nothing.
            (void)static_cast<TQField *>(t_range.object)
                ->deleteTextRange(t_range.part_id, int32_t(t_range.start), int32_t(t_range.end), kTQEmptyString,
                                  false, kTQParagraphDeletePlain);
            continue;
        }
        if (t_range.object->getType() != kTQObjectTypeButton)
            continue;
        TQStringRef t_text = nullptr;
        // The button's text is read again for each range, so it includes earlier deletions, and
        // the ends are clamped because it may have become shorter.
        if (!t_range.object->getStringProperty(ctxt, t_range.part_id, kTQPropertyText, false, t_text))
            return;
        const uindex_t t_length = TQStringGetLength(t_text);
        const uindex_t t_start = std::min(t_range.start, t_length);
        const uindex_t t_end = std::min(t_range.end, t_length);
        TQStringRef t_left = nullptr;
        bool t_ok = TQStringMutableCopy(t_text, t_left) && TQStringRemove(t_left, TQRangeMake(t_start, t_end - t_start));
        TQValueRelease(t_text);
        if (t_ok)
            t_ok = t_range.object->setStringPropertyTyped(ctxt, t_range.part_id, kTQPropertyText, false, t_left);
        if (t_left != nullptr)
            TQValueRelease(t_left);
        if (!t_ok)
        {
            if (!ctxt.isFailed())
                ctxt.status = kTQExecStatusError;
            // A button that fails ends the whole command; deletions already made stay.
            return;
        }
    }
}
