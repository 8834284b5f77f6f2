// Properties of chunks that name text: 'the textFont of word 2 of field 1',
// 'set the textAlign of line 3 of field 1 to center'. The text is marked on
// the field's text, the row is looked up at the line or the character level
// and the typed fetch or store runs over the range.
#include "engine/objects/field/field.h"
#include "engine/objects/object/object.h"
#include "engine/objects/object/property-table.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/syntax/chunk.h"

#include <algorithm>

namespace
{

// Lowest of the consecutive text chunk types. NamesLinesOnly hands it and the
// kTQChunkTextTypeCount - 1 numbers after it to parts.get, so it has to match the numbering that
// get expects.
constexpr uint16_t kChunkLine = 61;

// Lines (and ranges of lines) alone ask for the paragraph rows first.
bool NamesLinesOnly(const TQChunkTextParts &parts)
{
    for (uint32_t t_type = kChunkLine + 1; t_type < kChunkLine + kTQChunkTextTypeCount; t_type++)
        if (parts.get(t_type) != nullptr)
            return false;
    // Reached when no finer part is present; a chunk with no text part at all gives false here
    // too.
    return parts.get(kChunkLine) != nullptr;
}

void AddError(uint16_t code)
{
    if (TQExecErrors != nullptr)
        TQExecErrors->addCode(code, 0, 0);
}

// What a text property of a chunk works on.
struct ChunkRange
{
    TQObjectPart object;
    // start and end take the marked range; index is filled in later, by the getter or setter, for
    // a keyed property.
    TQPropertyTarget target{nullptr, 0, nullptr};
    bool lines = false;
    // True when no text is named: target stays empty then, and the caller has to go to the
    // object's own property.
    bool whole = false;
};

// On success r_range is in one of two states: whole, or with target set to a character range. With
// for_set the field may already have changed by then, as missing delimiters are inserted here
// before the property is stored.
bool MarkChunkRange(TQChunk &chunk, TQExecContext &ctxt, bool for_set, ChunkRange &r_range)
{
    TQChunkTextParts t_parts;
    chunk.initTextParts(t_parts);
    // t_parts goes along because a reference held in a variable can bring text parts of its own.
    // From here on t_parts counts, not the chunk's own parts.
    chunk.getObject(ctxt, r_range.object, true, &t_parts);
    TQObject *t_object = r_range.object.object;
    if (t_object == nullptr)
    {
        if (!ctxt.isFailed())
            ctxt.throwError(kTQExecErrorChunkNoObject);
        ctxt.status = kTQExecStatusError;
        return false;
    }
    if (chunk.kind == kTQChunkKindFunction && t_object->getType() == kTQObjectTypeField)
    {
        r_range.lines = chunk.isLineChunk();
        r_range.target = TQPropertyTarget{t_object, r_range.object.part_id, nullptr};
        if (TQFieldGetChunkFunctionRange(static_cast<TQField *>(t_object), chunk.function_id,
                                         r_range.target.start, r_range.target.end))
            return true;
        ctxt.throwError(kTQExecErrorChunkMarkFailed);
        return false;
    }
    if (!t_parts.any())
    {
        r_range.whole = true;
        return true;
    }
    int32_t t_type = t_object->getType();
    if (t_type != kTQObjectTypeField && t_type != kTQObjectTypeButton)
    {
        ctxt.throwError(kTQExecErrorNoTextHolder);
        return false;
    }
    r_range.lines = NamesLinesOnly(t_parts);
    r_range.target = TQPropertyTarget{t_object, r_range.object.part_id, nullptr};
    bool t_is_field = t_type == kTQObjectTypeField;
    TQField *t_field = t_is_field ? static_cast<TQField *>(t_object) : nullptr;
    TQStringRef t_text = nullptr;
    bool t_copied = t_is_field ? t_field->copyText(r_range.object.part_id, t_text)
                               : t_object->getStringProperty(ctxt, r_range.object.part_id, kTQPropertyText, false, t_text);
    if (!t_copied)
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    // A button's lines beyond its text are not made: nothing is there.
    TQTextMark t_mark;
    t_mark.text = t_text;
    t_mark.finish = TQStringGetLength(t_text);
    chunk.markTextForChange(ctxt, t_parts, for_set && t_is_field, false, t_mark);
    if (ctxt.isFailed() || TQValueGetTypeCode(t_mark.text) != kTQValueTypeCodeString)
    {
        TQTextMarkClear(t_mark);
        ctxt.throwError(kTQExecErrorChunkMarkFailed);
        return false;
    }
    // The mark's ends may come in either order, so they are sorted before use.
    uindex_t t_start = std::min(t_mark.start, t_mark.finish);
    uindex_t t_end = std::max(t_mark.start, t_mark.finish);
    // A button line past its last one is clamped to the end of the text,
    // where no line starts: it names nothing.
    TQStringRef t_marked = static_cast<TQStringRef>(t_mark.text);
    uindex_t t_length = TQStringGetLength(t_marked);
    if (!t_is_field && t_start == t_length && t_length > 0 && TQStringGetCharAtIndex(t_marked, t_length - 1) != '\n')
        t_start = t_end = INT32_MAX;
    // The delimiters that reach a line or item beyond the end go in first.
    bool t_ok = true;
    if (for_set && t_is_field && t_mark.added > 0 && t_mark.added <= t_start)
    {
        TQStringRef t_delimiters = nullptr;
        t_ok = TQStringCopySubstring(static_cast<TQStringRef>(t_mark.text),
                                     TQRangeMake(t_start - t_mark.added, t_mark.added), t_delimiters) &&
               t_field->replaceText(r_range.object.part_id, int32_t(t_start - t_mark.added),
                                    int32_t(t_start - t_mark.added), t_delimiters);
        if (t_delimiters != nullptr)
            TQValueRelease(t_delimiters);
    }
    // Released only now, because t_delimiters is cut out of the mark's text.
    TQTextMarkClear(t_mark);
    if (!t_ok)
    {
        ctxt.throwError(kTQExecErrorChunkMarkFailed);
        return false;
    }
    r_range.target.start = int32_t(std::min<uindex_t>(t_start, INT32_MAX));
    r_range.target.end = int32_t(std::min<uindex_t>(t_end, INT32_MAX));
    return true;
}

const TQPropertyInfo *FindChunkRow(const ChunkRange &range, uint32_t property_id, bool keyed, bool effective,
                                   bool for_set)
{
    const TQPropertyInfo *t_entry = TQPropertyTableFindChunkProperty(
        range.object.object->getPropertyTable(), property_id, effective, keyed, range.lines);
    // A row without an accessor for the wanted direction counts as no row, so the caller reports
    // the property as not readable or not settable.
    if (t_entry == nullptr || (for_set ? t_entry->setter.none : t_entry->getter.none) == nullptr)
        return nullptr;
    return t_entry;
}

}  // namespace

bool TQChunk::getTextProperty(TQExecContext &ctxt, uint32_t property_id, TQNameRef key, bool effective,
                              TQExecValue &r_value)
{
    ChunkRange t_range;
    if (!MarkChunkRange(*this, ctxt, false, t_range))
        return false;
    bool t_keyed = key != nullptr && !TQNameIsEmpty(key);
    // target was not filled for a whole object, so this has to come before the row lookup.
    if (t_range.whole)
        return t_range.object.object->getProperty(ctxt, t_range.object.part_id, property_id, key, effective,
                                                  r_value);
    const TQPropertyInfo *t_entry = FindChunkRow(t_range, property_id, t_keyed, effective, false);
    if (t_entry == nullptr)
    {
        AddError(kTQExecErrorPropertyNotReadable);
        ctxt.status = kTQExecStatusError;
        return false;
    }
    t_range.target.index = t_keyed ? key : nullptr;
    TQPropertyFetchTyped(ctxt, *t_entry, t_range.target, r_value);
    return !ctxt.isFailed();
}

// Takes charge of x_value: the failures found here free it, otherwise it is handed on to the
// object's setProperty or to the typed store.
bool TQChunk::setTextProperty(TQExecContext &ctxt, uint32_t property_id, TQNameRef key, bool effective,
                              TQExecValue &x_value)
{
    ChunkRange t_range;
    if (!MarkChunkRange(*this, ctxt, true, t_range))
    {
        TQExecValueFree(x_value);
        return false;
    }
    bool t_keyed = key != nullptr && !TQNameIsEmpty(key);
    if (t_range.whole)
        return t_range.object.object->setProperty(ctxt, t_range.object.part_id, property_id, key, effective,
                                                  x_value);
    const TQPropertyInfo *t_entry = FindChunkRow(t_range, property_id, t_keyed, effective, true);
    if (t_entry == nullptr)
    {
        TQExecValueFree(x_value);
        AddError(kTQExecErrorPropertyNotSettable);
        ctxt.status = kTQExecStatusError;
        return false;
    }
    t_range.target.index = t_keyed ? key : nullptr;
    TQPropertyStoreTyped(ctxt, *t_entry, t_range.target, x_value);
    return !ctxt.isFailed();
}
