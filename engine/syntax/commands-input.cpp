// click, drag, type, move, focus and beep.

#include "engine/exec/card-navigation.h"
#include "engine/exec/input-simulation.h"
#include "engine/exec/locks.h"
#include "engine/exec/pending-operations.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-helpers.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"
#include "foundation/memory.h"

namespace
{

// Ids count within one keyword table, so 7 must go to Skip with kTQTableRepeat and 12 with
// kTQTableOptions; with another table they would match other words.
constexpr uint16_t kRepeatWith = 7;
constexpr uint16_t kMiscWithout = 12;

// "[with] [button BUTTON]" of click and drag.
bool ParseButton(TQScriptLexer &lexer, TQExpression *&r_button)
{
    (void)Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith);
    // With no "button" the expression stays null and the result is still true, which lets
    // EvalButton fall back on the stored number.
    if (!SkipWord(lexer, "button"))
        return true;
    return lexer.parseExpression(false, false, r_button) == 1;
}

// No trailing "with" is a success that leaves x_modifiers as it was; false means only that the key
// list after "with" could not be read.
bool ParseModifiers(TQScriptLexer &lexer, uint32_t &x_modifiers)
{
    if (!Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
        return true;
    return TQParseModifierKeys(lexer, x_modifiers);
}

// The button number: the stored one by default, stored back.
bool EvalButton(TQExecContext &ctxt, TQExpression *button, uint16_t error, uint16_t &x_which)
{
    // A null button yields x_which itself, so writing the result back changes nothing. On failure
    // x_which keeps its old value.
    uint32_t t_which;
    if (!ctxt.evalAsOptionalUnsigned(button, x_which, error, t_which))
        return false;
    x_which = uint16_t(t_which);
    return true;
}

}  // namespace

// ---- click ----

TQClickCommand::~TQClickCommand()
{
    // Both stay null until parse reaches them, and deleting null does nothing, so a command whose
    // parse broke off midway can be destroyed as well.
    delete m_button;
    delete m_point;
}

// Reads button, point and modifier keys in that fixed order and returns 1 on success. Each Fail
// records its own error code and gives 0.
uint32_t TQClickCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!ParseButton(lexer, m_button))
        return Fail(lexer, kTQParseErrorClickBadButton);
    if (!SkipWord(lexer, "at"))
        return Fail(lexer, kTQParseErrorClickNoAt);
    if (lexer.parseExpression(false, true, m_point) != 1)
        return Fail(lexer, kTQParseErrorClickBadPoint);
    return ParseModifiers(lexer, m_modifiers) ? 1 : 0;
}

void TQClickCommand::exec(TQExecContext &ctxt)
{
    TQPoint t_point;
    // The button is evaluated before the point, and || stops at the first failure. The evaluators
    // are handed the error code, so nothing more is thrown here.
    if (!EvalButton(ctxt, m_button, kTQExecErrorClickBadButton, m_which) ||
        !ctxt.evalAsPoint(m_point, kTQExecErrorClickBadPoint, t_point))
        return;
    TQInterfaceExecClick(ctxt, m_which, t_point, m_modifiers);
}

// ---- drag ----

TQDragCommand::~TQDragCommand()
{
    delete m_button;
    delete m_from;
    delete m_to;
}

uint32_t TQDragCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!ParseButton(lexer, m_button))
        return Fail(lexer, kTQParseErrorDragBadButton);
    if (!Skip(lexer, kTQTableFactor, kTQTokenFrom, 0))
        return Fail(lexer, kTQParseErrorDragNoFrom);
    if (lexer.parseExpression(false, true, m_from) != 1)
        return Fail(lexer, kTQParseErrorDragBadFrom);
    if (!Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
        return Fail(lexer, kTQParseErrorDragNoTo);
    if (lexer.parseExpression(false, true, m_to) != 1)
        return Fail(lexer, kTQParseErrorDragBadTo);
    return ParseModifiers(lexer, m_modifiers) ? 1 : 0;
}

void TQDragCommand::exec(TQExecContext &ctxt)
{
    TQPoint t_from;
    TQPoint t_to;
    // All three operands must evaluate before the drag begins, so a bad end point leaves no
    // half-done drag behind.
    if (!EvalButton(ctxt, m_button, kTQExecErrorDragBadButton, m_which) ||
        !ctxt.evalAsPoint(m_from, kTQExecErrorDragBadFrom, t_from) ||
        !ctxt.evalAsPoint(m_to, kTQExecErrorDragBadTo, t_to))
        return;
    TQInterfaceExecDrag(ctxt, m_which, t_from, t_to, m_modifiers);
}

// ---- type ----

TQTypeCommand::~TQTypeCommand()
{
    delete m_text;
}

uint32_t TQTypeCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (lexer.parseExpression(false, true, m_text) != 1)
        return Fail(lexer, kTQParseErrorTypeBadText);
    return ParseModifiers(lexer, m_modifiers) ? 1 : 0;
}

void TQTypeCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_text;
    if (!ctxt.evalAsString(m_text, kTQExecErrorTypeBadText, t_text))
        return;
    TQInterfaceExecType(ctxt, t_text, m_modifiers);
    // t_text belongs to this method once evalAsString succeeds, so it is released after the call;
    // the failing return above has nothing to release.
    TQValueRelease(t_text);
}

// ---- move ----

TQMoveCommand::~TQMoveCommand()
{
    delete m_object;
    delete m_from;
    delete m_to;
    delete m_duration;
}

uint32_t TQMoveCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    // Stored in the member before parsing, so the destructor frees the chunk if parse fails.
    m_object = new TQChunk(kTQChunkKindObject);
    if (m_object->parse(lexer, false) != 1)
        return Fail(lexer, kTQParseErrorMoveBadObject);
    if (Skip(lexer, kTQTableFactor, kTQTokenFrom, 0) && !Expression(lexer, m_from))
        return Fail(lexer, kTQParseErrorMoveBadFrom);
    TQSymbolType t_type;
    const TQKeywordEntry *t_entry;
    // The word is looked up by token type instead of skipped, because it must remain the current
    // token: the next step compares its spelling to tell a relative move from an absolute one.
    if (lexer.next(t_type) != kTQLexToken || lexer.lookup(kTQTableFactor, t_entry) != kTQLexToken ||
        t_entry->token_type != kTQTokenTo)
        return Fail(lexer, kTQParseErrorMoveNoTo);
    m_relative = lexer.tokenEquals("rel") || lexer.tokenEquals("relative");
    if (!Expression(lexer, m_to))
        return Fail(lexer, kTQParseErrorMoveBadTo);
    if (!TQParseDelay(lexer, m_duration, m_unit))
        return 0;
    if (Skip(lexer, kTQTableOptions, kTQTokenPreposition, kMiscWithout))
    {
        // One word is read after "without", so a statement can switch off messages or waiting, but
        // not both.
        if (SkipWord(lexer, "messages"))
            m_messages = false;
        else if (SkipWord(lexer, "waiting"))
            m_waiting = false;
        else
            return Fail(lexer, kTQParseErrorMoveBadWithout);
    }
    return 1;
}

void TQMoveCommand::exec(TQExecContext &ctxt)
{
    TQObjectPart t_object;
    if (!m_object->getObjectChecked(ctxt, t_object, true))
    {
        ctxt.throwError(kTQExecErrorMoveNoObject);
        return;
    }
    double t_duration;
    if (!ctxt.evalAsOptionalDouble(m_duration, 0, kTQExecErrorMoveBadDuration, t_duration))
        return;
    // With "from", "to" is a single point and the move runs between the two. Without it the same
    // m_to expression is read as text holding a list of points, and m_relative goes along.
    if (m_from != nullptr)
    {
        TQPoint t_to;
        TQPoint t_from;
        if (!ctxt.evalAsPoint(m_to, kTQExecErrorMoveBadTo, t_to) ||
            !ctxt.evalAsPoint(m_from, kTQExecErrorMoveBadFrom, t_from))
            return;
        TQInterfaceExecMoveObjectBetween(ctxt, t_object.object, t_from, t_to, t_duration, m_unit, m_waiting,
                                         m_messages);
        return;
    }
    TQStringRef t_text;
    if (!ctxt.evalAsString(m_to, kTQExecErrorMoveBadTo, t_text))
        return;
    TQPoint *t_points = nullptr;
    uint16_t t_count = 0;
    bool t_read = TQStringToPointList(t_points, t_count, t_text);
    TQValueRelease(t_text);
    if (!t_read)
        ctxt.throwError(kTQExecErrorMoveBadPointList);
    else
        TQInterfaceExecMoveObjectAlong(ctxt, t_object.object, t_points, t_count, m_relative, t_duration, m_unit,
                                       m_waiting, m_messages);
    // Runs after a failed read as well, which is why t_points starts as null.
    TQMemoryDeallocate(t_points);
}

// ---- focus ----

TQFocusCommand::~TQFocusCommand()
{
    delete m_object;
}

uint32_t TQFocusCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    (void)Skip(lexer, kTQTableFactor, kTQTokenOf, 9);
    // Leaves m_object null, which exec takes as the request to clear the focus.
    if (SkipWord(lexer, "nothing"))
        return 1;
    m_object = new TQChunk(kTQChunkKindObject);
    if (m_object->parse(lexer, false) != 1)
        return Fail(lexer, kTQParseErrorFocusBadObject);
    return 1;
}

void TQFocusCommand::exec(TQExecContext &ctxt)
{
    if (m_object == nullptr)
    {
        TQInterfaceExecFocusOnNothing(ctxt);
        return;
    }
    TQObjectPart t_object;
    // The type test is a range: every type number from kTQObjectTypeGroup to kTQObjectTypeField
    // counts, both ends included, so the order of those numbers matters. The null test has to come
    // before getType.
    if (!m_object->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr ||
        t_object.object->getType() < kTQObjectTypeGroup || t_object.object->getType() > kTQObjectTypeField)
    {
        ctxt.throwError(kTQExecErrorFocusNotAControl);
        return;
    }
    TQInterfaceExecFocusOnObject(ctxt, t_object.object);
}

// ---- beep ----

TQBeepCommand::~TQBeepCommand()
{
    delete m_count;
}

uint32_t TQBeepCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    // The count is optional, so it is tried speculatively: the lexer is saved, errors are held
    // back by the lock, and a failed try rewinds. A bare "beep" thus parses with m_count null, and
    // exec beeps once.
    TQScriptLexer t_saved;
    t_saved.copy(lexer);
    TQErrorLockCount += 1;
    if (lexer.parseExpression(false, true, m_count) != 1)
    {
        delete m_count;
        m_count = nullptr;
        lexer.assign(t_saved);
    }
    // The lock is a count, so this must match the increase above; a return in between would leave
    // errors suppressed.
    TQErrorLockCount -= 1;
    t_saved.finalize();
    return 1;
}

void TQBeepCommand::exec(TQExecContext &ctxt)
{
    uint32_t t_count;
    if (!ctxt.evalAsOptionalUnsigned(m_count, 1, kTQExecErrorBeepBadCount, t_count))
        return;
    TQInterfaceExecBeep(ctxt, t_count);
}
