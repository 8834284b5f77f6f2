// A field's part in drag and drop: its selected text dragged out with its
// styles, the drop caret while text is dragged over it, and text dropped at
// the character under the pointer (moved within the field, inserted from
// elsewhere), each an edit that undo reverses.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQField;
class TQObject;

// The field shows the drop caret: it takes the text of the drag over it.
constexpr uint32_t kTQFieldStateDropTarget = 0x100000;

// The field when the object is one, else null.
TQField *TQFieldFromObject(TQObject *object);
bool TQFieldIsDropTarget(const TQField *field);
// Its selected text is what the drag under way carries.
bool TQFieldIsDraggingText(const TQField *field);

// A drag of text entered the field: unless its text is locked or the drag
// board holds no text, it shows the drop caret and takes the drop (the drop
// action becomes copy). False when it does not.
bool TQFieldBeginDropTracking(TQField *field);
// The drop caret follows the pointer (the control's last mouse position)
// and the drop action follows the modifier keys.
void TQFieldTrackDrop(TQField *field);
// The offset at which the drop caret stands.
int32_t TQFieldDropCaretOffset();
// The drop caret goes and the field stops taking the drop.
void TQFieldEndDropTracking(TQField *field);
// Where a drop goes: at the drop caret, else the character offset under
// the pointer.
int32_t TQFieldDropIndex(TQField *field);
// [start, end) of the text as the drag began.
void TQFieldGetDraggedRange(const TQField *field, int32_t &r_start, int32_t &r_end);

// The selected text moves to the offset (one undo entry of kind 7).
bool TQFieldMoveSelectedText(TQField *field, int32_t index);
// The drag board's text goes in at the offset (undo kind 6) and is selected
// then: styled text with its styles, plain text as typed.
bool TQFieldInsertDropped(TQField *field, int32_t index);
// The dragged text left the field: [start, end) goes with undo kind 4.
bool TQFieldDeleteDraggedRange(TQField *field, int32_t start, int32_t end);
// The drag is over for the field as its source.
void TQFieldEndTextDrag(TQField *field);
