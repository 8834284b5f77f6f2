// The node factories the expression parser asks for words it does not build
// itself. Built-in functions come from TQFunctionCreate; properties, chunks
// and script function calls come with their own subsystems. Without a
// factory the parser answers for its words as for a word with no class
// (function 110, chunk 109, property 297 after "the" or with explicit
// variables, script call 117).
#pragma once

#include <cstdint>

class TQExpression;

struct TQParseFactories
{
    // A built-in function node for a function id, or null when the id has
    // no class.
    TQExpression *(*function)(uint16_t id);
    // A property node that parses from the property word (the lexer stands
    // before it).
    TQExpression *(*property)();
};

extern TQParseFactories g_parse_factories;

// Whether a name that is neither declared nor a constant is an error
// ("explicitVariables"), read while parsing.
extern bool g_explicit_variables;
