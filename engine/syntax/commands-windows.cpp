// The window-mode commands; select; enable, disable, hilite and unhilite.

#include "engine/exec/field-selection.h"
#include "engine/exec/pending-operations.h"
#include "engine/exec/popup-button.h"
#include "engine/exec/popup-widget.h"
#include "engine/exec/selection.h"
#include "engine/exec/text-chunks.h"
#include "engine/exec/window-modes.h"
#include "engine/objects/button/button.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-helpers.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"
#include "foundation/array.h"

#include <cstdio>
#include <vector>

namespace
{

constexpr uint16_t kChunkWidget = 59;
constexpr uint16_t kChunkStack = 41;
constexpr uint16_t kChunkThis = 10;
constexpr uint16_t kPrepositionAligned = 14;
constexpr uint16_t kRepeatWith = 7;
constexpr uint16_t kSortText = 7;
constexpr uint16_t kOperatorAnd = 25;

bool ParseChunkList(TQScriptLexer &lexer, uint32_t kind, TQChunk *&r_first)
{
    TQChunk **t_tail = &r_first;
    do
    {
        TQChunk *t_chunk = new TQChunk(kind);
        *t_tail = t_chunk;
        t_tail = &t_chunk->next;
        if (t_chunk->parse(lexer, false) != 1)
            return false;
    } while (Skip(lexer, kTQTableFactor, kTQTokenBinary, kOperatorAnd));
    return true;
}

}  // namespace

// ---- window modes ----

TQSubwindowCommand::~TQSubwindowCommand()
{
    delete m_target;
    delete m_parent;
    delete m_location;
    delete m_alignment;
    delete m_kind;
    delete m_properties;
}

uint32_t TQSubwindowCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (Skip(lexer, kTQTableFactor, kTQTokenChunk, kChunkWidget))
    {
        if (lexer.parseExpression(false, true, m_kind) != 1)
            return Fail(lexer, kTQParseErrorSubwindowBadOperand);
    }
    else
    {
        m_target = new TQChunk(kTQChunkKindObject);
        if (m_target->parse(lexer, false) != 1)
            return Fail(lexer, kTQParseErrorSubwindowBadOperand);
    }
    if (SkipWord(lexer, "at") && lexer.parseExpression(false, true, m_location) != 1)
        return Fail(lexer, kTQParseErrorSubwindowBadOperand);
    if (Skip(lexer, kTQTableFactor, kTQTokenIn, 0))
    {
        if (Skip(lexer, kTQTableFactor, kTQTokenChunk, kChunkThis))
        {
            (void)Skip(lexer, kTQTableFactor, kTQTokenChunk, kChunkStack);
            m_this_stack = 1;
            return 1;
        }
        if (!Skip(lexer, kTQTableFactor, kTQTokenChunk, kChunkStack))
            return Fail(lexer, kTQParseErrorSubwindowBadOperand);
        (void)Skip(lexer, kTQTableFactor, kTQTokenOf, 0);
        (void)Skip(lexer, kTQTableFactor, kTQTokenChunk, kChunkStack);
        if (lexer.parseExpression(false, true, m_parent) != 1)
            return Fail(lexer, kTQParseErrorSubwindowBadOperand);
    }
    if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, kPrepositionAligned))
    {
        (void)Skip(lexer, kTQTableFactor, kTQTokenTo, 0);
        if (lexer.parseExpression(false, true, m_alignment) != 1)
            return Fail(lexer, kTQParseErrorSubwindowBadOperand);
    }
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        (void)Skip(lexer, kTQTableFactor, kTQTokenProperty, kTQPropertyProperties);
        if (lexer.parseExpression(false, true, m_properties) != 1)
            return Fail(lexer, kTQParseErrorSubwindowBadOperand);
    }
    return 1;
}

void TQSubwindowCommand::exec(TQExecContext &ctxt)
{
    if (m_kind != nullptr)
    {
        TQNameRef t_kind;
        if (!ctxt.evalAsName(m_kind, kTQExecErrorSubwindowBadOperand, t_kind))
            return;
        TQPoint t_storage;
        TQPoint *t_location = &t_storage;
        TQArrayRef t_properties = nullptr;
        if (ctxt.evalAsOptionalPoint(m_location, nullptr, kTQExecErrorSubwindowBadOperand, t_location) &&
            ctxt.evalAsOptionalArray(m_properties, kTQEmptyArray, kTQExecErrorSubwindowBadOperand, t_properties))
        {
            TQInterfaceExecPopupWidget(ctxt, t_kind, t_location, t_properties);
            TQValueRelease(t_properties);
        }
        TQValueRelease(t_kind);
        return;
    }
    TQResultSetEmpty(ctxt);
    TQObjectPart t_object;
    {
        TQExecContext t_copy(ctxt);
        TQErrorLockCount += 1;
        (void)m_target->getObjectChecked(t_copy, t_object, true);
        TQErrorLockCount -= 1;
    }
    int32_t t_type = t_object.object != nullptr ? t_object.object->getType() : 0;
    // A stack that does not resolve is named: the operation finds it.
    TQStringRef t_name = nullptr;
    if (t_type != kTQObjectTypeButton && t_type != kTQObjectTypeStack &&
        !ctxt.evalAsString(m_target, kTQExecErrorSubwindowBadOperand, t_name))
        return;
    TQStack *t_stack = t_type == kTQObjectTypeStack ? static_cast<TQStack *>(t_object.object) : nullptr;
    if (t_type == kTQObjectTypeButton)
    {
        if (m_mode != kTQWindowModePopup)
        {
            ctxt.throwError(kTQExecErrorPopupNotAButton);
            return;
        }
        TQPoint t_storage;
        TQPoint *t_location = &t_storage;
        if (!ctxt.evalAsOptionalPoint(m_location, nullptr, kTQExecErrorSubwindowBadOperand, t_location))
            return;
        TQInterfaceExecPopupButton(ctxt, static_cast<TQButton *>(t_object.object), t_location);
        return;
    }
    switch (m_mode)
    {
    case kTQWindowModeToplevel:
    case kTQWindowModeModeless:
    case kTQWindowModePalette:
    case kTQWindowModeModal:
        if (t_stack != nullptr)
            TQInterfaceExecOpenStack(ctxt, t_stack, int32_t(m_mode));
        else
            TQInterfaceExecOpenStackByName(ctxt, t_name, int32_t(m_mode));
        break;
    case kTQWindowModeSheet:
    case kTQWindowModeDrawer:
    {
        TQStringRef t_parent = nullptr;
        if (!ctxt.evalAsOptionalString(m_parent, kTQExecErrorSubwindowBadOperand, t_parent))
            break;
        if (m_mode == kTQWindowModeSheet)
        {
            if (t_stack != nullptr)
                TQInterfaceExecSheetStack(ctxt, t_stack, t_parent, m_this_stack != 0);
            else
                TQInterfaceExecSheetStackByName(ctxt, t_name, t_parent, m_this_stack != 0);
        }
        else
        {
            TQStringRef t_position = nullptr;
            TQStringRef t_alignment = nullptr;
            if (ctxt.evalAsOptionalString(m_location, kTQExecErrorSubwindowBadOperand, t_position) &&
                ctxt.evalAsOptionalString(m_alignment, kTQExecErrorSubwindowBadOperand, t_alignment))
            {
                int32_t t_side, t_align;
                TQDrawerPlacementFromWords(t_position, t_alignment, t_side, t_align);
                if (t_stack != nullptr)
                    TQInterfaceExecDrawerStack(ctxt, t_stack, t_parent, m_this_stack != 0, t_side, t_align);
                else
                    TQInterfaceExecDrawerStackByName(ctxt, t_name, t_parent, m_this_stack != 0, t_side, t_align);
            }
            if (t_position != nullptr)
                TQValueRelease(t_position);
            if (t_alignment != nullptr)
                TQValueRelease(t_alignment);
        }
        if (t_parent != nullptr)
            TQValueRelease(t_parent);
        break;
    }
    case kTQWindowModePulldown:
    case kTQWindowModePopup:
    case kTQWindowModeOption:
    {
        TQPoint t_storage;
        TQPoint *t_location = &t_storage;
        if (!ctxt.evalAsOptionalPoint(m_location, nullptr, kTQExecErrorSubwindowBadOperand, t_location))
            break;
        if (t_stack != nullptr)
            TQInterfaceExecPopupStack(ctxt, t_stack, t_location, int32_t(m_mode));
        else
            TQInterfaceExecPopupStackByName(ctxt, t_name, t_location, int32_t(m_mode));
        break;
    }
    default:
        fprintf(stderr, "Subwindow: ERROR bad mode\n");
        break;
    }
    if (t_name != nullptr)
        TQValueRelease(t_name);
}

// ---- select ----

TQSelectCommand::~TQSelectCommand()
{
    TQChunkListDelete(m_targets);
}

uint32_t TQSelectCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    (void)Skip(lexer, kTQTableFactor, kTQTokenThe, 0);
    if (Skip(lexer, kTQTableSort, kTQTokenWord, kSortText))
        m_text = 1;
    else
    {
        TQSymbolType t_type;
        if (lexer.next(t_type) != kTQLexToken)
            return Fail(lexer, kTQParseErrorSelectNothing);
        if (lexer.tokenEquals("empty"))
            return 1;
        const TQKeywordEntry *t_entry;
        if (lexer.lookup(kTQTableFactor, t_entry) == kTQLexToken && t_entry->token_type == kTQTokenPreposition)
        {
            m_preposition = t_entry->id;
            if (Skip(lexer, kTQTableSort, kTQTokenWord, kSortText))
                m_text = 1;
        }
        else
            lexer.backup();
    }
    (void)Skip(lexer, kTQTableFactor, kTQTokenOf, 0);
    if (!ParseChunkList(lexer, kTQChunkKindDestination, m_targets))
        return Fail(lexer, kTQParseErrorSelectBadChunk);
    return 1;
}

// The range a text chunk names in a button's text (its menu lines) or a
// field's.
static bool ButtonTextRange(TQExecContext &ctxt, TQChunk *chunk, TQObjectTextRange &r_range)
{
    TQChunkTextParts t_parts;
    chunk->initTextParts(t_parts);
    TQObjectPart t_object;
    chunk->getObject(ctxt, t_object, true, &t_parts);
    if (t_object.object == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    TQStringRef t_text = nullptr;
    if (!t_object.object->getStringProperty(ctxt, t_object.part_id, kTQPropertyText, false, t_text))
        return false;
    TQTextMark t_mark;
    t_mark.text = t_text;
    t_mark.finish = TQStringGetLength(t_text);
    bool t_ok = chunk->markText(ctxt, t_parts, t_mark);
    r_range.object = t_object.object;
    r_range.part_id = t_object.part_id;
    r_range.chunk_type = chunk->getTextChunkType();
    r_range.start = t_mark.start;
    r_range.end = t_mark.finish;
    TQTextMarkClear(t_mark);
    return t_ok && !ctxt.isFailed();
}

void TQSelectCommand::exec(TQExecContext &ctxt)
{
    if (m_targets == nullptr)
        return TQInterfaceExecSelectEmpty(ctxt);
    std::vector<TQObjectPart> t_objects(1);
    TQObjectPart &t_object = t_objects[0];
    if (!m_targets->getObjectChecked(ctxt, t_object, true))
    {
        ctxt.throwError(kTQExecErrorSelectNoTarget);
        return;
    }
    for (TQChunk *t_chunk = m_targets->next; t_chunk != nullptr && m_text == 0; t_chunk = t_chunk->next)
    {
        TQObjectPart t_other;
        if (!t_chunk->getObjectChecked(ctxt, t_other, true))
        {
            ctxt.throwError(kTQExecErrorSelectNoTarget);
            return;
        }
        t_objects.push_back(t_other);
    }
    TQObjectPart t_first = t_objects[0];
    int32_t t_type = t_first.object != nullptr ? t_first.object->getType() : 0;
    bool t_field = t_type == kTQObjectTypeField;
    bool t_button = t_type == kTQObjectTypeButton;
    if (m_text != 0 && m_preposition == 3)
    {
        if (!t_field && !t_button)
            return ctxt.throwError(kTQExecErrorNoTextHolder);
        if (t_field)
            return TQInterfaceExecSelectAllTextOfField(ctxt, t_first.object, t_first.part_id);
        return TQInterfaceExecSelectAllTextOfButton(ctxt, t_first.object, t_first.part_id);
    }
    if (m_text == 0 && m_targets->next != nullptr)
        return TQInterfaceExecSelectObjects(ctxt, t_objects.data(), uint32_t(t_objects.size()));
    if (m_targets->isTextChunk() || m_preposition == kTQPrepositionBefore || m_preposition == kTQPrepositionAfter)
    {
        if (!t_field && !t_button)
            return ctxt.throwError(kTQExecErrorNoTextHolder);
        TQObjectTextRange t_range;
        if (!ButtonTextRange(ctxt, m_targets, t_range))
            return ctxt.throwError(kTQExecErrorSelectNoTarget);
        if (t_field)
            return TQInterfaceExecSelectTextOfField(ctxt, m_preposition, t_range);
        return TQInterfaceExecSelectTextOfButton(ctxt, m_preposition, t_range);
    }
    TQInterfaceExecSelectObjects(ctxt, &t_first, 1);
}

// ---- enable, disable, hilite, unhilite ----

TQObjectFlagCommand::~TQObjectFlagCommand()
{
    TQChunkListDelete(m_target);
}

uint32_t TQObjectFlagCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!ParseChunkList(lexer, kTQChunkKindObject, m_target))
        return Fail(lexer, kTQParseErrorEnableBadTarget);
    return 1;
}

void TQObjectFlagCommand::exec(TQExecContext &ctxt)
{
    TQObjectPart t_object;
    if (!m_target->getObjectChecked(ctxt, t_object, true))
    {
        ctxt.throwError(kTQExecErrorEnableBadTarget);
        return;
    }
    bool t_disabled = m_property == kTQPropertyDisabled;
    if (!m_target->isTextChunk())
    {
        if (t_object.object == nullptr)
            return ctxt.throwError(kTQExecErrorEnableBadTarget);
        if (t_disabled)
            return m_value ? TQInterfaceExecDisableObject(ctxt, t_object.object, t_object.part_id)
                           : TQInterfaceExecEnableObject(ctxt, t_object.object, t_object.part_id);
        return m_value ? TQInterfaceExecHiliteObject(ctxt, t_object.object, t_object.part_id)
                       : TQInterfaceExecUnhiliteObject(ctxt, t_object.object, t_object.part_id);
    }
    if (t_object.object == nullptr || t_object.object->getType() != kTQObjectTypeButton)
    {
        ctxt.throwError(kTQExecErrorEnableBadTarget);
        return;
    }
    TQObjectTextRange t_range;
    if (!ButtonTextRange(ctxt, m_target, t_range))
        return ctxt.throwError(kTQExecErrorEnableBadTarget);
    if (t_disabled)
        return m_value ? TQInterfaceExecDisableMenuItem(ctxt, t_range) : TQInterfaceExecEnableMenuItem(ctxt, t_range);
    m_value ? TQInterfaceExecHiliteMenuItem(ctxt, t_range) : TQInterfaceExecUnhiliteMenuItem(ctxt, t_range);
}
