// Parameter lists of built-in functions: '(a, b)', and 'the f of x' when the
// function was introduced by "the".
#pragma once

#include <cstdint>

class TQExpression;
class TQScriptLexer;
struct TQParameter;

constexpr uint32_t kTQFunctionParameterLimit = 7;

// Up to seven parameters, each written to r_parameters. Records the node's
// position. On failure nothing is left in r_parameters (count 0).
uint32_t TQFunctionParseParameterList(TQExpression &node, TQScriptLexer &lexer,
                                      TQExpression *(&r_parameters)[kTQFunctionParameterLimit], uint32_t &r_count);

// The arity family: each accepts only a count in its range and destroys the
// parameters otherwise, recording nothing further. The the-form variants
// read 'of <expression>' after "the".
uint32_t TQFunctionParseNoParameters(TQExpression &node, TQScriptLexer &lexer, bool the_form);
uint32_t TQFunctionParseOptionalParameter(TQExpression &node, TQScriptLexer &lexer, bool the_form,
                                          TQExpression *&r_parameter);
uint32_t TQFunctionParseOneParameter(TQExpression &node, TQScriptLexer &lexer, bool the_form,
                                     TQExpression *&r_parameter);
uint32_t TQFunctionParseOneOrTwoParameters(TQExpression &node, TQScriptLexer &lexer, bool the_form,
                                           TQExpression *&r_first, TQExpression *&r_second);
uint32_t TQFunctionParseOneOrTwoRequired(TQExpression &node, TQScriptLexer &lexer, bool the_form,
                                         TQExpression *&r_first, TQExpression *&r_second);
uint32_t TQFunctionParseTwoParameters(TQExpression &node, TQScriptLexer &lexer, TQExpression *&r_first,
                                      TQExpression *&r_second);
// r_parameters receives 2 or 3 (unused slots null).
uint32_t TQFunctionParseTwoOrThreeParameters(TQExpression &node, TQScriptLexer &lexer, TQExpression *(&r_parameters)[3]);
uint32_t TQFunctionParseThreeParameters(TQExpression &node, TQScriptLexer &lexer, TQExpression *(&r_parameters)[3]);
uint32_t TQFunctionParseFourOrFiveParameters(TQExpression &node, TQScriptLexer &lexer,
                                             TQExpression *(&r_parameters)[5]);
uint32_t TQFunctionParseSixParameters(TQExpression &node, TQScriptLexer &lexer, TQExpression *(&r_parameters)[6]);

// The parameters as a chain of TQParameter (script function calls and list
// functions); ',' directly before ')' adds one empty parameter.
uint32_t TQFunctionParseParameterChain(TQExpression &node, TQScriptLexer &lexer, TQParameter *&r_first);
