// "select" of a field's text and the script functions that describe the
// selected text of a field: its chunk, its lines, its text and location.
#pragma once

#include "engine/exec/object-text.h"
#include "engine/script/exec-context.h"

#include <cstdint>

class TQField;
class TQObject;

// Selects the range in the field (before or after it: a caret there),
// which takes the focus; nothing happens to a closed field.
void TQInterfaceExecSelectTextOfField(TQExecContext &ctxt, uint32_t preposition, const TQObjectTextRange &range);
void TQInterfaceExecSelectAllTextOfField(TQExecContext &ctxt, TQObject *field, uint32_t part_id);

enum class TQFieldSelectionForm
{
    kChunk,
    kLine,
    kText,
    kLoc,
    // "field n" of the field itself.
    kField,
};
// The form of [start, end) of the field's shown text.
void TQFieldDescribeRange(TQExecContext &ctxt, TQField *field, int32_t start, int32_t end, TQFieldSelectionForm form,
                          TQStringRef &r_result);
// Empty when the field selects nothing.
void TQFieldDescribeSelection(TQExecContext &ctxt, TQField *field, TQFieldSelectionForm form, TQStringRef &r_result);
// The same forms of the found text; empty without one or while closed.
void TQFieldDescribeFound(TQExecContext &ctxt, TQFieldSelectionForm form, TQStringRef &r_result);
// Of the text at the last click in the clicked field: the character (or,
// with word, the word; with line, the line) under it.
enum class TQFieldClickUnit
{
    kChar,
    kWord,
    kLine,
};
void TQFieldDescribeClick(TQExecContext &ctxt, TQFieldClickUnit unit, TQFieldSelectionForm form,
                          TQStringRef &r_result);
// The same of the field under the pointer (the control under it on the
// mouse stack's card) at the pointer; empty over anything else.
void TQFieldDescribeMouse(TQExecContext &ctxt, TQFieldClickUnit unit, TQFieldSelectionForm form,
                          TQStringRef &r_result);

// "find": an empty text clears the found text and answers "not found";
// otherwise the default stack finds it. A find never fails the handler.
void TQInterfaceExecFind(TQExecContext &ctxt, uint32_t mode, TQStringRef text, TQObject *field);
