/*
 * Reads the parameters of a built-in function in one of two spellings, a parenthesised list or
 * 'of' after "the", and checks how many there are. For lists, the fixed-arity readers go through
 * ParseCounted, which collects the whole list first and only then judges the count, while the
 * chain reader builds linked parameters as it goes. Both list readers share OpenList and the same
 * loop shape: a parameter, then a comma or the right parenthesis. A result of 1 hands the parsed
 * trees to the caller; on 0 whatever was parsed has been destroyed.
 */
#include "engine/script/function-parse.h"

#include "engine/script/expression.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"
#include "engine/script/parameter.h"
#include "engine/script/parse-helpers.h"

namespace
{

void DestroyAll(TQExpression **parameters, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
    {
        delete parameters[i];
        parameters[i] = nullptr;
    }
}

// Reads the list and keeps it only when its count is in [low, high]; the
// parameters land in the first slots of r_out, the rest are null.
uint32_t ParseCounted(TQExpression &node, TQScriptLexer &lexer, uint32_t low, uint32_t high, TQExpression **r_out,
                      uint32_t &r_count)
{
    TQExpression *t_parameters[kTQFunctionParameterLimit] = {};
    uint32_t t_count = 0;
    if (TQFunctionParseParameterList(node, lexer, t_parameters, t_count) == 0)
        return 0;
    // A wrong count frees the parameters and leaves r_out and r_count unwritten. With low 2 and
    // high 3, 'f(a)' fails here and 'f(a, b)' gives a, b, null.
    if (t_count < low || t_count > high)
    {
        DestroyAll(t_parameters, t_count);
        return 0;
    }
    // The loop runs to high, so r_out needs that many slots; with high 0 it never runs, which is
    // why TQFunctionParseNoParameters may pass null.
    for (uint32_t i = 0; i < high; i++)
        r_out[i] = i < t_count ? t_parameters[i] : nullptr;
    r_count = t_count;
    return 1;
}

// After "the": whether "of" (or "on") follows; it is consumed when it does.
bool SkipOf(TQScriptLexer &lexer)
{
    return Skip(lexer, kTQTableFactor, kTQTokenOf, 0);
}

// 'of <expression>': one full expression, or one factor.
uint32_t ParseOf(TQScriptLexer &lexer, bool single_factor, TQExpression *&r_parameter)
{
    TQExpression *t_parameter = nullptr;
    if (lexer.parseExpression(single_factor, false, t_parameter) == 0)
    {
        delete t_parameter;
        lexer.recordParseError(kTQParseErrorFunctionParameter);
        return 0;
    }
    r_parameter = t_parameter;
    return 1;
}

// Whether "(" comes next, leaving it unread.
bool OpensList(TQScriptLexer &lexer)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return false;
    lexer.backup();
    return t_type == kTQSymbolLeftParen;
}

// Reads the "(" of a parameter list: 0 failed (recorded), 1 the list is
// "()", 2 parameters follow. A line that ends inside the list ends it badly;
// backing up over a line end would land before the "(" again.
uint32_t OpenList(TQExpression &node, TQScriptLexer &lexer)
{
    node.initPosition(lexer);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken || t_type != kTQSymbolLeftParen)
    {
        lexer.recordParseError(kTQParseErrorMissingLeftParen);
        return 0;
    }
    if (lexer.next(t_type) != kTQLexToken)
    {
        lexer.recordParseError(kTQParseErrorMissingRightParen);
        return 0;
    }
    if (t_type == kTQSymbolRightParen)
        return 1;
    lexer.backup();
    return 2;
}

}  // namespace

uint32_t TQFunctionParseParameterList(TQExpression &node, TQScriptLexer &lexer,
                                      TQExpression *(&r_parameters)[kTQFunctionParameterLimit], uint32_t &r_count)
{
    r_count = 0;
    uint32_t t_opened = OpenList(node, lexer);
    // Both 0 and 1 are already final answers: failure, or success with no parameters and r_count
    // 0.
    if (t_opened != 2)
        return t_opened;
    TQSymbolType t_type;

    uint32_t t_count = 0;
    for (;;)
    {
        TQExpression *t_parameter = nullptr;
        if (lexer.parseExpression(false, false, t_parameter) == 0)
        {
            delete t_parameter;
            lexer.recordParseError(kTQParseErrorFunctionParameter);
            break;
        }
        // Slots fill from the front and t_count covers exactly the filled ones, so the clean-up
        // below frees what was stored and no more.
        r_parameters[t_count++] = t_parameter;
        TQLexResult t_read = lexer.next(t_type);
        if (t_read == kTQLexToken && t_type == kTQSymbolRightParen)
        {
            r_count = t_count;
            return 1;
        }
        // This test comes after the one for the right parenthesis, so seven parameters followed by
        // ')' pass, while a comma after the seventh is reported as a missing parenthesis and the
        // array is never overrun.
        if (t_count == kTQFunctionParameterLimit || t_read != kTQLexToken)
        {
            lexer.recordParseError(kTQParseErrorMissingRightParen);
            break;
        }
        if (t_type != kTQSymbolComma)
        {
            lexer.recordParseError(kTQParseErrorFunctionSeparator);
            break;
        }
    }
    DestroyAll(r_parameters, t_count);
    return 0;
}

uint32_t TQFunctionParseNoParameters(TQExpression &node, TQScriptLexer &lexer, bool the_form)
{
    // Plain 'the f' ends right after the name and succeeds; 'the f()' goes on to the list reader,
    // as does the form without "the".
    if (the_form && !OpensList(lexer))
    {
        node.initPosition(lexer);
        return 1;
    }
    uint32_t t_count;
    return ParseCounted(node, lexer, 0, 0, nullptr, t_count);
}

uint32_t TQFunctionParseOptionalParameter(TQExpression &node, TQScriptLexer &lexer, bool the_form,
                                          TQExpression *&r_parameter)
{
    if (the_form && !OpensList(lexer))
    {
        node.initPosition(lexer);
        // Without "of" the parse still succeeds and r_parameter is not written, so it keeps the
        // value the caller gave it.
        if (!SkipOf(lexer))
            return 1;
        return ParseOf(lexer, false, r_parameter);
    }
    uint32_t t_count;
    return ParseCounted(node, lexer, 0, 1, &r_parameter, t_count);
}

uint32_t TQFunctionParseOneParameter(TQExpression &node, TQScriptLexer &lexer, bool the_form,
                                     TQExpression *&r_parameter)
{
    if (the_form)
    {
        node.initPosition(lexer);
        if (!SkipOf(lexer))
        {
            lexer.recordParseError(kTQParseErrorFunctionOf);
            return 0;
        }
        // One factor only: 'the f of a + b' takes a as the parameter and leaves '+ b' to the
        // surrounding expression, whereas the optional-parameter readers take the whole sum.
        return ParseOf(lexer, true, r_parameter);
    }
    uint32_t t_count;
    return ParseCounted(node, lexer, 1, 1, &r_parameter, t_count);
}

uint32_t TQFunctionParseOneOrTwoParameters(TQExpression &node, TQScriptLexer &lexer, bool the_form,
                                           TQExpression *&r_first, TQExpression *&r_second)
{
    if (the_form && !OpensList(lexer))
    {
        node.initPosition(lexer);
        if (!SkipOf(lexer))
            return 1;
        return ParseOf(lexer, false, r_first);
    }
    TQExpression *t_out[2];
    uint32_t t_count;
    // Zero is an accepted count here: '()' succeeds with both results null, and one parameter
    // leaves only r_second null.
    if (ParseCounted(node, lexer, 0, 2, t_out, t_count) == 0)
        return 0;
    r_first = t_out[0];
    r_second = t_out[1];
    return 1;
}

// A list must hold one or two parameters. After "the" a single factor is read and r_second is not
// written, so its earlier value stands.
uint32_t TQFunctionParseOneOrTwoRequired(TQExpression &node, TQScriptLexer &lexer, bool the_form,
                                         TQExpression *&r_first, TQExpression *&r_second)
{
    if (the_form)
        return TQFunctionParseOneParameter(node, lexer, true, r_first);
    TQExpression *t_out[2];
    uint32_t t_count;
    if (ParseCounted(node, lexer, 1, 2, t_out, t_count) == 0)
        return 0;
    r_first = t_out[0];
    r_second = t_out[1];
    return 1;
}

uint32_t TQFunctionParseTwoParameters(TQExpression &node, TQScriptLexer &lexer, TQExpression *&r_first,
                                      TQExpression *&r_second)
{
    TQExpression *t_out[2];
    uint32_t t_count;
    if (ParseCounted(node, lexer, 2, 2, t_out, t_count) == 0)
        return 0;
    r_first = t_out[0];
    r_second = t_out[1];
    return 1;
}

uint32_t TQFunctionParseTwoOrThreeParameters(TQExpression &node, TQScriptLexer &lexer, TQExpression *(&r_parameters)[3])
{
    uint32_t t_count;
    return ParseCounted(node, lexer, 2, 3, r_parameters, t_count);
}

uint32_t TQFunctionParseThreeParameters(TQExpression &node, TQScriptLexer &lexer, TQExpression *(&r_parameters)[3])
{
    uint32_t t_count;
    return ParseCounted(node, lexer, 3, 3, r_parameters, t_count);
}

uint32_t TQFunctionParseFourOrFiveParameters(TQExpression &node, TQScriptLexer &lexer,
                                             TQExpression *(&r_parameters)[5])
{
    uint32_t t_count;
    return ParseCounted(node, lexer, 4, 5, r_parameters, t_count);
}

uint32_t TQFunctionParseSixParameters(TQExpression &node, TQScriptLexer &lexer, TQExpression *(&r_parameters)[6])
{
    uint32_t t_count;
    return ParseCounted(node, lexer, 6, 6, r_parameters, t_count);
}

// Appends through a tail pointer, so the order is kept and no limit on the count applies; '()'
// succeeds with r_first null.
uint32_t TQFunctionParseParameterChain(TQExpression &node, TQScriptLexer &lexer, TQParameter *&r_first)
{
    r_first = nullptr;
    uint32_t t_opened = OpenList(node, lexer);
    if (t_opened != 2)
        return t_opened;
    TQSymbolType t_type;

    TQParameter **t_tail = &r_first;
    for (;;)
    {
        TQParameter *t_parameter;
        if (!TQParameterCreate(nullptr, t_parameter))
            break;
        *t_tail = t_parameter;
        // The new parameter joins the chain before it is parsed, so a failure at any later point
        // frees it along with the others through r_first.
        t_tail = &t_parameter->next;
        if (!TQParameterParse(*t_parameter, lexer))
        {
            lexer.recordParseError(kTQParseErrorFunctionParameter);
            break;
        }
        TQLexResult t_read = lexer.next(t_type);
        if (t_read != kTQLexToken)
        {
            lexer.recordParseError(kTQParseErrorMissingRightParen);
            break;
        }
        if (t_type == kTQSymbolRightParen)
            return 1;
        if (t_type != kTQSymbolComma)
        {
            lexer.recordParseError(kTQParseErrorFunctionSeparator);
            break;
        }
        if (lexer.next(t_type) != kTQLexToken)
        {
            // Backing up over a line end would land before the comma again.
            lexer.recordParseError(kTQParseErrorMissingRightParen);
            break;
        }
        if (t_type == kTQSymbolRightParen)
        {
            // 'f(a,)': one empty parameter ends the list.
            TQParameter *t_empty;
            if (!TQParameterCreate(nullptr, t_empty))
                break;
            // The empty parameter has no token of its own to take a position from, so it borrows
            // that of the parameter before the comma.
            t_empty->line = t_parameter->line;
            t_empty->column = t_parameter->column;
            *t_tail = t_empty;
            return 1;
        }
        // The token after the comma was read only to look for ')'; it belongs to the next
        // parameter.
        lexer.backup();
    }
    TQParameterFreeParsedList(r_first);
    r_first = nullptr;
    return 0;
}
