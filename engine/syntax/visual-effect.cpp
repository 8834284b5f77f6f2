/*
 * Parses a visual effect command and runs it. The parse keeps an effect expression and the
 * direction, speed and destination words, then an optional sound with a list of extra parameters.
 * At run time the effect expression is evaluated to text, and that text goes through the same
 * parse in a temporary statement, whose words override those of the source line. The evaluated
 * strings and parameter pairs are then built into a description, which is executed and freed. The
 * statement owns its expressions and parameter names, and exec leaves its own fields unchanged.
 */
#include "engine/syntax/visual-effect.h"

#include "engine/exec/visual-effects.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/expression.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"
#include "engine/script/literal.h"
#include "engine/syntax/operator.h"
#include "foundation/memory.h"
#include "foundation/string.h"

#include <new>

namespace
{

// Word ids of kTQTableVisual, like the plain numbers in the tests below.
constexpr uint16_t kWordEffect = 1;
constexpr uint16_t kWordWith = 42;
constexpr uint16_t kWordSound = 43;
bool IsDirection(uint16_t id)
{
    return id >= 3 && id <= 13;
}

bool IsEffectWord(uint32_t id)
{
    // An effect_id of 0, as when no visual word was found, fails this test.
    return (id >= 14 && id <= 28) || id == 47 || id == 48;
}

bool IsSpeed(uint16_t id)
{
    return id == kTQVisualSpeedVery || (id >= 31 && id <= 33);
}

bool IsDestination(uint16_t id)
{
    return id >= 37 && id <= 41;
}

// One operand: a single factor.
bool ParseOperand(TQScriptLexer &lexer, TQExpression *&r_expression)
{
    TQExpression *t_expression = nullptr;
    if (lexer.parseExpression(true, false, t_expression) == 0)
    {
        // r_expression is set only on success; on failure whatever the lexer handed back is
        // deleted here, so the caller has nothing to free.
        delete t_expression;
        return false;
    }
    r_expression = t_expression;
    return true;
}

}  // namespace

TQVisualEffectStatement::~TQVisualEffectStatement()
{
    while (parameters != nullptr)
    {
        // The head moves on before the node is deleted, since next is read from the node.
        Parameter *t_parameter = parameters;
        parameters = t_parameter->next;
        TQValueRelease(t_parameter->name);
        delete t_parameter->value;
        delete t_parameter;
    }
    delete sound_expression;
    delete effect_expression;
}

uint32_t TQVisualEffectStatement::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    (void)lexer.skipKeyword(kTQTableVisual, kTQTokenVisualEffect, kWordEffect);

    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
    {
        lexer.recordParseError(kTQParseErrorBadVisualEffect);
        return 0;
    }
    const TQKeywordEntry *t_entry;
    // Any visual word but "effect" is kept, even one that is no effect word: a table entry with id
    // 5 sets effect_id to 5, yet fails IsEffectWord and is read as an expression.
    if (lexer.lookup(kTQTableVisual, t_entry) == kTQLexToken && t_entry->id != kWordEffect)
        effect_id = t_entry->id;
    // An effect word stands for itself even when it also names a property
    // ("zoom", "scroll"): read as an expression it would be that property.
    bool t_parsed;
    if (t_type == kTQSymbolIdentifier && IsEffectWord(effect_id))
        t_parsed = (effect_expression = TQLiteralCreate(lexer.getTokenString())) != nullptr;
    else
    {
        // The first token is already taken, so it goes back for the expression parser to start
        // from.
        lexer.backup();
        t_parsed = lexer.parseExpression(false, false, effect_expression) != 0;
    }
    if (!t_parsed)
    {
        lexer.recordParseError(kTQParseErrorBadVisualEffect);
        return 0;
    }

    for (;;)
    {
        if (lexer.next(t_type) != kTQLexToken)
            return 1;
        if (t_type != kTQSymbolIdentifier && t_type != kTQSymbolLiteral)
        {
            // A token of another kind ends the command without an error and is left for the
            // caller.
            lexer.backup();
            return 1;
        }
        if (t_type == kTQSymbolIdentifier && lexer.lookup(kTQTableCommands, t_entry) == kTQLexToken &&
            t_entry->token_type == kTQTokenElse)
        {
            // A one-line "if" goes on after "else".
            lexer.backup();
            return 1;
        }
        if (t_type == kTQSymbolLiteral || lexer.lookup(kTQTableVisual, t_entry) != kTQLexToken)
        {
            lexer.recordParseError(kTQParseErrorBadVisualEffect);
            return 0;
        }
        uint16_t t_id = t_entry->id;
        if (IsDirection(t_id))
        {
            if (direction != kTQVisualDirectionNone)
            {
                lexer.recordParseError(kTQParseErrorVisualEffectTwoDirections);
                return 0;
            }
            direction = t_id;
        }
        else if (IsSpeed(t_id))
        {
            // "very" is held until the next speed word: kTQVisualSpeedFast then gives
            // kTQVisualSpeedVeryFast, and any other gives kTQVisualSpeedVerySlow. Otherwise a
            // later speed word replaces an earlier one.
            if (speed == kTQVisualSpeedVery)
                speed = t_id == kTQVisualSpeedFast ? kTQVisualSpeedVeryFast : kTQVisualSpeedVerySlow;
            else
                speed = t_id;
            // Tells exec that a speed was named, which the value alone cannot show when it equals
            // the default.
            m_speed_named = true;
        }
        else if (IsDestination(t_id))
        {
            destination = t_id;
            m_destination_named = true;
        }
        else if (t_id == kWordWith)
            return parseWith(lexer);
        // Further effect words, "to", "from", "option" and "effect" say
        // nothing here.
    }
}

uint32_t TQVisualEffectStatement::parseWith(TQScriptLexer &lexer)
{
    (void)lexer.skipKeyword(kTQTableVisual, kTQTokenVisualEffect, kWordSound);
    if (!ParseOperand(lexer, sound_expression))
    {
        lexer.recordParseError(kTQParseErrorBadVisualEffect);
        return 0;
    }
    // Each "and" brings one more parameter. One that fails records its error, but the clause still
    // returns 1.
    while (lexer.skipKeyword(kTQTableFactor, kTQTokenBinary, kTQOperatorAnd) == kTQLexToken)
        if (!addParameter(lexer))
            lexer.recordParseError(kTQParseErrorVisualEffectBadParameter);
    return 1;
}

bool TQVisualEffectStatement::addParameter(TQScriptLexer &lexer)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken || t_type != kTQSymbolIdentifier)
        return false;
    // This reference is held until the new node takes it over; the failure path below releases it.
    TQStringRef t_name = TQValueRetain(lexer.getTokenString());
    bool t_is_id = lexer.skipKeyword(kTQTableFactor, kTQTokenProperty, kTQPropertyId) == kTQLexToken;
    TQExpression *t_value = nullptr;
    Parameter *t_parameter = nullptr;
    // The operand is parsed before the node is allocated, so a failed allocation still leaves a
    // value to delete.
    if (!ParseOperand(lexer, t_value) || (t_parameter = new (std::nothrow) Parameter) == nullptr)
    {
        delete t_value;
        TQValueRelease(t_name);
        return false;
    }
    *t_parameter = Parameter{parameters, t_name, t_is_id, t_value};
    parameters = t_parameter;
    return true;
}

void TQVisualEffectStatement::exec(TQExecContext &ctxt)
{
    TQStringRef t_effect;
    if (!ctxt.evalAsString(effect_expression, kTQExecErrorVisualEffectBadValue, t_effect))
        return;
    TQStringRef t_sound = nullptr;
    if (!ctxt.evalAsOptionalString(sound_expression, kTQExecErrorVisualEffectBadValue, t_sound))
    {
        TQValueRelease(t_effect);
        return;
    }

    // The text's own words, read as the statement reads them. Its sound and
    // parameters play no part.
    uint32_t t_effect_id = effect_id;
    uint32_t t_direction = direction;
    uint32_t t_speed = speed;
    uint32_t t_destination = destination;
    {
        TQScriptLexer t_lexer;
        if (t_lexer.initWithObject(ctxt.object, ctxt.handler_list, t_effect))
        {
            // The result of this parse is ignored, so words read before a failure still count. The
            // error lock count must go up and down as a pair around it.
            TQVisualEffectStatement t_again;
            TQErrorLockCount += 1;
            (void)t_again.parse(t_lexer);
            TQErrorLockCount -= 1;
            // A setting found in the text beats the source line; one the text leaves out keeps the
            // source line's value.
            if (t_again.effect_id != 0)
                t_effect_id = t_again.effect_id;
            if (t_again.direction != kTQVisualDirectionNone)
                t_direction = t_again.direction;
            if (t_again.m_speed_named)
                t_speed = t_again.speed;
            if (t_again.m_destination_named)
                t_destination = t_again.destination;
        }
        // Runs whether or not the lexer could be set up, and after the temporary statement is
        // destroyed.
        t_lexer.finalize();
    }

    uindex_t t_count = 0;
    for (Parameter *t_parameter = parameters; t_parameter != nullptr; t_parameter = t_parameter->next)
        t_count += 1;
    TQVisualEffectArgument *t_pairs = nullptr;
    bool t_done = t_count == 0 || TQMemoryAllocateZeroedArray(t_count, t_pairs);
    if (!t_done)
        ctxt.status = kTQExecStatusError;
    // The list runs newest first; the pairs stand in source order.
    uindex_t t_made = 0;
    // With parameters a, b and c the list runs c, b, a: c goes to slot 3 - 1 - 0 = 2 and a to slot
    // 0. The values are evaluated in that reverse order too.
    for (Parameter *t_parameter = parameters; t_done && t_parameter != nullptr; t_parameter = t_parameter->next)
    {
        TQStringRef t_value;
        if (!ctxt.evalAsString(t_parameter->value, kTQExecErrorVisualEffectBadValue, t_value))
        {
            t_done = false;
            break;
        }
        t_done = TQInterfaceMakeVisualEffectArgument(t_value, t_parameter->name, t_parameter->is_id,
                                                     t_pairs[t_count - 1 - t_made]);
        TQValueRelease(t_value);
        if (!t_done)
            ctxt.status = kTQExecStatusError;
        else
            t_made += 1;
    }

    if (t_done)
    {
        TQVisualEffectDescription t_description{};
        // Without a sound the call gets kTQEmptyString in place of null.
        if (TQInterfaceMakeVisualEffect(ctxt, t_effect, t_sound != nullptr ? t_sound : kTQEmptyString, t_pairs,
                                        t_count, t_effect_id, t_direction, t_speed, t_destination, t_description))
        {
            (void)TQInterfaceExecVisualEffect(ctxt, t_description.name, t_description.sound, t_description.arguments,
                                              t_description.argument_count, t_description.kind,
                                              t_description.direction, t_description.speed,
                                              t_description.destination);
            // Freed only after the run, which is passed the description's own fields.
            TQInterfaceFreeVisualEffect(t_description);
        }
    }

    for (uindex_t i = 0; i < t_count; i++)
        if (t_pairs[i].key != nullptr)
            TQInterfaceFreeVisualEffectArgument(t_pairs[i]);
    TQMemoryFreeArray(t_pairs);
    TQValueRelease(t_sound);
    TQValueRelease(t_effect);
}
