// find, mark, unmark, sort and convert.

#include "engine/exec/card-navigation.h"
#include "engine/exec/date-functions.h"
#include "engine/exec/field-selection.h"
#include "engine/exec/pending-operations.h"
#include "engine/exec/sorting.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-helpers.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"

namespace
{

constexpr uint16_t kOperatorAnd = 25;

// An optional find-mode word.
void ParseMode(TQScriptLexer &lexer, uint32_t &x_mode)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return;
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableFind, t_entry) == kTQLexToken)
        x_mode = t_entry->id;
    else
        lexer.backup();
}

bool ParseInField(TQScriptLexer &lexer, TQChunk *&r_field)
{
    if (!Skip(lexer, kTQTableFactor, kTQTokenIn, 0))
        return true;
    r_field = new TQChunk(kTQChunkKindObject);
    return r_field->parse(lexer, false) == 1;
}

}  // namespace

// ---- find ----

TQFindCommand::~TQFindCommand()
{
    delete m_text;
    delete m_field;
}

uint32_t TQFindCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorFindNothing);
    lexer.backup();
    ParseMode(lexer, m_mode);
    if (lexer.parseExpression(false, true, m_text) != 1)
        return Fail(lexer, kTQParseErrorFindBadText);
    if (!ParseInField(lexer, m_field))
        return Fail(lexer, kTQParseErrorFindBadField);
    return 1;
}

namespace
{

// The field of 'in field ...'; false with an error when it names none.
bool FieldOfChunk(TQExecContext &ctxt, TQChunk *chunk, TQObject *&r_field)
{
    r_field = nullptr;
    if (chunk == nullptr)
        return true;
    TQObjectPart t_object;
    if (!chunk->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr ||
        t_object.object->getType() != kTQObjectTypeField)
    {
        if (!ctxt.isFailed())
            ctxt.status = kTQExecStatusError;
        return false;
    }
    r_field = t_object.object;
    return true;
}

}  // namespace

void TQFindCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_text;
    if (!ctxt.evalAsString(m_text, kTQExecErrorFindBadText, t_text))
        return;
    TQObject *t_field = nullptr;
    if (FieldOfChunk(ctxt, m_field, t_field))
        TQInterfaceExecFind(ctxt, m_mode, t_text, t_field);
    TQValueRelease(t_text);
}

// ---- mark and unmark ----

TQMarkCommand::~TQMarkCommand()
{
    delete m_condition;
    delete m_text;
    delete m_field;
    delete m_card;
}

uint32_t TQMarkCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorMarkBadForm);
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableMark, t_entry) != kTQLexToken)
    {
        lexer.backup();
        m_card = new TQChunk(kTQChunkKindObject);
        if (m_card->parse(lexer, false) != 1)
            return Fail(lexer, kTQParseErrorMarkBadCard);
        return 1;
    }
    if (t_entry->id == 1)
    {
        if (!Skip(lexer, kTQTableMark, kTQTokenWord, 3))
            return Fail(lexer, kTQParseErrorMarkBadForm);
        m_all = 1;
        return 1;
    }
    if (t_entry->id != 3)
        return Fail(lexer, kTQParseErrorMarkBadForm);
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorMarkNothingAfterCards);
    if (lexer.lookup(kTQTableMark, t_entry) != kTQLexToken)
        return Fail(lexer, kTQParseErrorMarkNoWhereOrBy);
    if (t_entry->id == 5)
        return lexer.parseExpression(false, true, m_condition) == 1 ? 1 : Fail(lexer, kTQParseErrorMarkBadCondition);
    if (t_entry->id != 2)
        return Fail(lexer, kTQParseErrorMarkNoWhereOrBy);
    if (!Skip(lexer, kTQTableMark, kTQTokenWord, 4))
        return Fail(lexer, kTQParseErrorMarkNoFinding);
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorMarkNothingToFind);
    lexer.backup();
    ParseMode(lexer, m_mode);
    if (lexer.parseExpression(false, true, m_text) != 1)
        return Fail(lexer, kTQParseErrorMarkBadText);
    if (!ParseInField(lexer, m_field))
        return Fail(lexer, kTQParseErrorMarkBadField);
    return 1;
}

void TQMarkCommand::exec(TQExecContext &ctxt)
{
    bool t_mark = m_mark != 0;
    if (m_card != nullptr)
    {
        TQObjectPart t_object;
        if (!m_card->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr ||
            t_object.object->getType() != kTQObjectTypeCard)
        {
            ctxt.throwError(kTQExecErrorNotACard);
            return;
        }
        return t_mark ? TQMarkCard(ctxt, t_object.object, t_object.part_id, true)
                      : TQUnmarkCard(ctxt, t_object.object, t_object.part_id);
    }
    if (m_text != nullptr)
    {
        TQStringRef t_text;
        if (!ctxt.evalAsString(m_text, kTQExecErrorMarkBadText, t_text))
            return;
        TQObject *t_field = nullptr;
        if (FieldOfChunk(ctxt, m_field, t_field))
            TQMarkCardsByFinding(ctxt, m_mode, t_text, t_field, t_mark);
        TQValueRelease(t_text);
        return;
    }
    if (m_condition != nullptr)
        return t_mark ? TQMarkCardsWhere(ctxt, m_condition, true) : TQUnmarkCardsWhere(ctxt, m_condition);
    t_mark ? TQMarkAllCards(ctxt, true) : TQUnmarkAllCards(ctxt);
}

// ---- sort ----

TQSortCommand::~TQSortCommand()
{
    delete m_container;
    delete m_key;
}

uint32_t TQSortCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    for (;;)
    {
        TQSymbolType t_type;
        if (lexer.next(t_type) != kTQLexToken)
            break;
        const TQKeywordEntry *t_entry;
        if (lexer.lookup(kTQTableSort, t_entry) != kTQLexToken)
        {
            lexer.backup();
            if (m_container != nullptr)
                break;
            m_container = new TQChunk(kTQChunkKindDestination);
            if (m_container->parse(lexer, false) != 1)
                return Fail(lexer, kTQParseErrorSortBadContainer);
            continue;
        }
        switch (t_entry->id)
        {
        case 1:
            break;
        case 2:
            if (m_container == nullptr && m_chunk_type == 60)
                m_chunk_type = 46;
            if (lexer.parseExpression(false, true, m_key) != 1)
                return Fail(lexer, kTQParseErrorSortBadKey);
            return 1;
        case 3:
            m_chunk_type = 61;
            break;
        case 4:
            m_chunk_type = 64;
            break;
        case 5:
            m_chunk_type = 47;
            break;
        case 6:
            if (m_chunk_type != 47)
                m_chunk_type = 46;
            break;
        case 12:
        case 13:
            m_direction = t_entry->id;
            break;
        default:
            m_type = t_entry->id;
            break;
        }
    }
    if (m_container == nullptr && m_chunk_type == 60)
        return Fail(lexer, kTQParseErrorSortNothing);
    return 1;
}

void TQSortCommand::exec(TQExecContext &ctxt)
{
    TQObjectPart t_object;
    if (m_container != nullptr)
    {
        TQErrorLockCount += 1;
        m_container->getObject(ctxt, t_object, false);
        TQErrorLockCount -= 1;
        if (ctxt.hasError())
            ctxt.status = kTQExecStatusNormal;
    }
    else if (g_default_stack != nullptr)
        t_object.object = g_default_stack->get();
    int32_t t_type = t_object.object != nullptr ? t_object.object->getType() : 0;
    uint32_t t_chunk_type = m_chunk_type;
    bool t_cards = t_chunk_type == 46 || t_chunk_type == 47;
    bool t_ascending = m_direction == 12;
    if ((t_object.object != nullptr && t_type < 49 && t_cards) || (m_container == nullptr && t_cards))
    {
        if (t_type != kTQObjectTypeStack)
        {
            ctxt.throwError(kTQExecErrorSortCannotSort);
            return;
        }
        return TQInterfaceExecSortCardsOfStack(ctxt, static_cast<TQStack *>(t_object.object), t_ascending, m_type,
                                               m_key, t_chunk_type == 47);
    }
    if (t_object.object != nullptr && t_type >= 49 && t_cards)
        t_chunk_type = 61;
    if (t_object.object == nullptr || t_type == kTQObjectTypeButton)
    {
        TQStringRef t_text;
        if (!ctxt.evalAsString(m_container, kTQExecErrorSortBadContainer, t_text))
            return;
        TQInterfaceExecSortContainer(ctxt, t_text, t_chunk_type, t_ascending, m_type, m_key);
        if (!ctxt.isFailed())
            (void)m_container->set(ctxt, kTQPrepositionInto, t_text, false);
        TQValueRelease(t_text);
        return;
    }
    if (t_type == kTQObjectTypeField && !m_container->hasTextParts())
        return TQInterfaceExecSortField(ctxt, t_object.object, t_object.part_id, t_chunk_type, t_ascending, m_type,
                                        m_key);
    ctxt.throwError(kTQExecErrorSortCannotSort);
}

// ---- convert ----

TQConvertCommand::~TQConvertCommand()
{
    delete m_container;
    delete m_expression;
}

bool TQConvertCommand::parseFormats(TQScriptLexer &lexer, uint32_t &r_first, uint32_t &r_second)
{
    uint32_t t_base = 0;
    uint32_t t_slots[2] = {0, 0};
    for (;;)
    {
        TQSymbolType t_type;
        if (lexer.next(t_type) != kTQLexToken)
            return Fail(lexer, kTQParseErrorConvertNoFormat) != 0;
        const TQKeywordEntry *t_entry;
        if (lexer.lookup(kTQTableConvert, t_entry) != kTQLexToken)
            return Fail(lexer, kTQParseErrorConvertBadFormat) != 0;
        uint32_t t_id = t_entry->id;
        if (t_id == 1000 || t_id == 2000 || t_id == 1 || t_id == 2 || t_id == 3 || t_id == 4)
        {
            if (t_id >= 1000)
                t_base = t_id;
            else if (t_slots[0] == 0)
                t_slots[0] = t_id;
            else
                t_slots[1] = t_id;
            if (Skip(lexer, kTQTableFactor, kTQTokenBinary, kOperatorAnd))
                return Fail(lexer, kTQParseErrorConvertBadAnd) != 0;
            continue;
        }
        if (t_id == 5 || t_id == 6)
        {
            t_slots[0] = t_id;
            break;
        }
        // "date" or "time".
        uint32_t t_slot = t_slots[0] != 0 && t_slots[0] < 5 ? 0 : t_slots[1] != 0 && t_slots[1] < 5 ? 1
                          : t_slots[0] == 0                 ? 0
                                                            : 1;
        uint32_t t_modifier = t_slots[t_slot] != 0 && t_slots[t_slot] < 5 ? t_slots[t_slot] : 1;
        t_slots[t_slot] = uint16_t(t_base + t_id + t_modifier);
        if (!Skip(lexer, kTQTableFactor, kTQTokenBinary, kOperatorAnd))
            break;
    }
    r_first = t_slots[0];
    r_second = t_slots[1];
    return true;
}

uint32_t TQConvertCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    {
        TQScriptLexer t_saved;
        t_saved.copy(lexer);
        TQErrorLockCount += 1;
        m_container = new TQChunk(kTQChunkKindDestination);
        bool t_parsed = m_container->parse(lexer, false) == 1;
        TQErrorLockCount -= 1;
        if (!t_parsed)
        {
            delete m_container;
            m_container = nullptr;
            lexer.assign(t_saved);
            t_saved.finalize();
            if (lexer.parseExpression(false, true, m_expression) != 1)
                return Fail(lexer, kTQParseErrorConvertBadSource);
        }
        else
            t_saved.finalize();
    }
    if (Skip(lexer, kTQTableFactor, kTQTokenFrom, 0) && !parseFormats(lexer, m_from[0], m_from[1]))
        return 0;
    if (!Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
        return Fail(lexer, kTQParseErrorConvertNoTo);
    return parseFormats(lexer, m_to[0], m_to[1]) ? 1 : 0;
}

void TQConvertCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_text;
    if (!ctxt.evalAsString(m_container != nullptr ? static_cast<TQExpression *>(m_container) : m_expression,
                           kTQExecErrorConvertBadSource, t_text))
        return;
    auto t_form = [](uint32_t code) { return static_cast<int32_t>(code); };
    if (m_container == nullptr)
    {
        TQDateTimeExecConvertIntoIt(ctxt, t_text, t_form(m_from[0]), t_form(m_from[1]), t_form(m_to[0]),
                                    t_form(m_to[1]));
        TQValueRelease(t_text);
        return;
    }
    TQValueRef t_converted = nullptr;
    TQDateTimeExecConvert(ctxt, t_text, t_form(m_from[0]), t_form(m_from[1]), t_form(m_to[0]), t_form(m_to[1]),
                          t_converted);
    TQValueRelease(t_text);
    if (t_converted == nullptr)
        return;
    (void)m_container->set(ctxt, kTQPrepositionInto, t_converted, false);
    if (ctxt.isFailed())
        ctxt.throwError(kTQExecErrorConvertCannotStore, t_converted);
    TQValueRelease(t_converted);
}
