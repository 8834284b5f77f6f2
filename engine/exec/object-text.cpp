#include "engine/exec/object-text.h"

#include "engine/objects/field/field.h"
#include "engine/objects/image-object.h"

// Buttons and clips are not built yet, and field chunks wait for field
// editing: those puts are refused until their text operations exist.

void TQInterfaceExecPutIntoField(TQExecContext &ctxt, TQStringRef, uint32_t, const TQObjectTextRange &)
{
    ctxt.throwError(kTQExecErrorFieldReplace);
}

void TQInterfaceExecPutUnicodeIntoField(TQExecContext &ctxt, TQDataRef, uint32_t, const TQObjectTextRange &)
{
    ctxt.throwError(kTQExecErrorFieldReplace);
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
    // A field's whole text takes puts; chunks of it wait for field editing.
    if (range.object == nullptr || range.object->getType() != kTQObjectTypeField)
    {
        ctxt.throwError(kTQExecErrorObjectText);
        return;
    }
    if (range.chunk_type != 0)
    {
        ctxt.throwError(kTQExecErrorFieldReplace);
        return;
    }
    TQField *t_field = static_cast<TQField *>(range.object);
    TQStringRef t_text = nullptr, t_old = nullptr;
    if (!ctxt.convertToString(value, t_text) || !t_field->copyText(range.part_id, t_old))
    {
        if (t_text != nullptr)
            TQValueRelease(t_text);
        ctxt.status = kTQExecStatusError;
        return;
    }
    int32_t t_length = int32_t(TQStringGetLength(t_old));
    TQValueRelease(t_old);
    int32_t t_start = mode == 1 ? t_length : 0;
    int32_t t_end = mode == 7 ? t_length : t_start;
    if (!t_field->replaceText(range.part_id, t_start, t_end, t_text))
        ctxt.throwError(kTQExecErrorFieldReplace);
    TQValueRelease(t_text);
}
