// The node factories the parser asks for every node it does not build itself:
// statements, operators, built-in functions, properties and chunks. The
// syntax floor fills the table at engine open (TQSyntaxInstallFactories), so
// the core never names a node class. Without a factory the parser answers for
// its words as for a word with no class (statement: the line fails to parse,
// operator 117, function 110, chunk 109, property 297 after "the" or with
// explicit variables).
#pragma once

#include <cstdint>

class TQExpression;
class TQStatement;

struct TQParseFactories
{
    // A built-in function node for a function id, or null when the id has
    // no class.
    TQExpression *(*function)(uint16_t id);
    // A property node that parses from the property word (the lexer stands
    // before it).
    TQExpression *(*property)();
    // Why a node of the property factory failed to parse: the error it
    // kept for its caller, 0 for none (and for a node of another class).
    uint16_t (*property_failure)(const TQExpression *node);
    // A statement of a command keyword's statement id, position 0 and no
    // next; null when out of memory.
    TQStatement *(*statement)(uint16_t id);
    // An operator node for an operator id (keyword-tables.h), its rank set;
    // null when out of memory.
    TQExpression *(*operator_node)(uint16_t id);
    // A chunk or object expression that parses from its first word; null
    // when out of memory.
    TQExpression *(*chunk)();
};

extern TQParseFactories g_parse_factories;

// Whether a name that is neither declared nor a constant is an error
// ("explicitVariables"), read while parsing.
extern bool g_explicit_variables;
