// Calls of script handlers by name: a statement line that begins with a word
// that is no command, and a word followed by a parenthesised list inside an
// expression. Both find the handler (a private one of the running script,
// cached per call site; front scripts; the message path; handler providers),
// run it on the engine's call stack, and turn the returned value into the
// caller's view.
#pragma once

#include "engine/script/expression.h"
#include "engine/script/lexer.h"
#include "engine/script/statement.h"
#include "foundation/name.h"

#include <cstdint>

class TQExecContext;
class TQObjectHandle;
class TQScriptHandler;
struct TQContainer;
struct TQKeywordEntry;
struct TQParameter;

// The running handler calls, outermost first: the debugger's context stack
// (TQCallStack, g_debug_context_count); a call beyond the limit runs
// unrecorded. TQCurrentContext is the innermost running call.
extern TQExecContext *TQCurrentContext;
// Whether a message follows a dynamic path (the card a dynamic-path stack
// went to): set by the message path of the objects, saved and restored
// around every call.
extern bool TQDynamicPathFlag;

class TQHandlerCallSite
{
public:
    explicit TQHandlerCallSite(TQNameRef name);
    TQHandlerCallSite(const TQHandlerCallSite &) = delete;
    TQHandlerCallSite &operator=(const TQHandlerCallSite &) = delete;
    ~TQHandlerCallSite();

    // Counts the parameters that may bind by reference and asks the
    // handler providers about the name.
    void finishParse();
    // Leaves the status in the context.
    void invoke(TQExecContext &ctxt, uint16_t line, uint16_t column, bool is_function);

    TQNameRef name;
    TQParameter *parameters = nullptr;
    TQScriptHandler *handler = nullptr;
    // Bit i: parameter i is a literal of text, passed as its value.
    uint32_t literal_parameters = 0;
    uint16_t container_count = 0;
    uint8_t flags = 0;
};

class TQCommandCall : public TQStatement
{
public:
    explicit TQCommandCall(TQNameRef name) : m_site(name) {}
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;
    TQNameRef getName() const { return m_site.name; }

private:
    TQHandlerCallSite m_site;
};

class TQFunctionCall : public TQExpression
{
public:
    explicit TQFunctionCall(TQNameRef name) : m_site(name) {}
    uint32_t parse(TQScriptLexer &lexer, bool the_form) override;
    void eval(TQExecContext &ctxt, TQExecValue &r_value) override;

private:
    TQHandlerCallSite m_site;
};

// The private handler of that name and kind in the running script; null
// when there is none or it is not private.
TQScriptHandler *TQExecResolveHandler(TQExecContext &ctxt, TQNameRef name, bool is_function);
// Binds each parameter by reference into the next free container, else to
// its evaluated value; false once one fails (its error recorded). The
// literal mask names the first 32 parameters that are literals of text: each
// takes the literal's value, as evaluating it would give.
[[nodiscard]] bool TQExecBindParameters(TQExecContext &ctxt, TQParameter *first, TQContainer *containers,
                                        uint16_t line, uint16_t column, bool is_function,
                                        uint32_t literal_mask = 0);
void TQExecClearParameters(TQParameter *first);
// Finds and runs the handler; the status stays in the context.
void TQExecCallHandler(TQExecContext &ctxt, TQScriptHandler *handler, TQParameter *first, TQNameRef name,
                       uint16_t line, uint16_t column, bool provider, bool is_function);
// Runs the handler in a fresh context for the same object and list; the
// status it ends with. With an object, the object layer's runner does it.
uint32_t TQExecRunHandler(TQExecContext &ctxt, TQScriptHandler *handler, TQParameter *first);

// How a private handler of the running script runs on "me": the object's
// own run of a handler (or its behaviour's, for a behaviour's script), with
// the recursion guard and the line naming a failing script. The object layer
// installs it at engine open; null restores the plain fresh context.
typedef uint32_t (*TQExecHandlerRunner)(TQExecContext &ctxt, TQScriptHandler *handler, TQParameter *first);
void TQExecSetHandlerRunner(TQExecHandlerRunner runner);

// How a call nobody else took goes up the message path from "me": the
// object's step with the handler kind (1 command, 2 function), then its
// owners'. The object layer installs its own at engine open; null restores
// the default, which sends a command through the engine's object seam and
// leaves a function not handled.
typedef uint32_t (*TQExecObjectPath)(TQObjectHandle *object, uint32_t kind, TQNameRef name, TQParameter *first);
void TQExecSetObjectPath(TQExecObjectPath path);

// The statement a block line begins with: the command of a statement word,
// a command call for any other identifier; null for a token that is no word,
// and for a statement word while no statement factory is installed.
// The entry is the token's command-table entry or null.
TQStatement *TQStatementCreateForLine(TQScriptLexer &lexer, TQSymbolType type, const TQKeywordEntry *entry);
