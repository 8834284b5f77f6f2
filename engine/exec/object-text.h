// Puts into text held by objects: a chunk of a field's text or the text of a
// button, image or clip.
#pragma once

#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <cstdint>

class TQObject;

// A range of an object's text as the chunk resolver found it.
struct TQObjectTextRange
{
    TQObject *object = nullptr;
    uint32_t part_id = 0;
    // 0 when the chunk names the whole text.
    uint32_t chunk_type = 0;
    // Borrowed.
    TQStringRef text = nullptr;
    uindex_t start = 0;
    uindex_t end = 0;
    // Delimiters the range lies beyond the end of the text by.
    uindex_t missing = 0;
};

// Replaces each occurrence of the pattern in the field's text range, found
// with the context's case and form options in the text as it was before the
// first replacement (replacement text is never searched again); preserving
// keeps the styles of the replaced text. A text that cannot be read ends it
// quietly.
void TQInterfaceExecReplaceInField(TQExecContext &ctxt, TQStringRef pattern, TQStringRef replacement,
                                   const TQObjectTextRange &range, bool preserving);

// Mode: 7 into, 1 after, anything else before.
void TQInterfaceExecPutIntoField(TQExecContext &ctxt, TQStringRef text, uint32_t mode, const TQObjectTextRange &range);
void TQInterfaceExecPutUnicodeIntoField(TQExecContext &ctxt, TQDataRef data, uint32_t mode,
                                        const TQObjectTextRange &range);
void TQInterfaceExecPutIntoObjectText(TQExecContext &ctxt, TQStringRef text, uint32_t mode,
                                      const TQObjectTextRange &range);
void TQInterfaceExecPutValueIntoObjectText(TQExecContext &ctxt, TQValueRef value, uint32_t mode,
                                           const TQObjectTextRange &range);

// Deletes each range from its object's text, in order: a field's characters
// through the field, a button's from its text property; other objects keep
// their text. Ranges were taken before the first deletion.
void TQInterfaceExecDeleteObjectChunks(TQExecContext &ctxt, const TQObjectTextRange *ranges, uint32_t count);
