// "_internal": verbs named by one or two words, each its own statement.

#include "engine/exec/vector-path-operations.h"
#include "engine/syntax/commands.h"
#include "engine/script/exec-context.h"
#include "engine/script/expression.h"
#include "engine/script/lexer.h"

#include <new>

namespace
{

// One table row: the words that select a verb and the factory that makes its statement. parse
// tries the rows in table order.
struct InternalVerb
{
    const char *first;
    // Null for a verb of one word.
    const char *second;
    TQStatement *(*create)();
};

// A new verb needs a row here, and its statement must read its own operands and stop at the end of
// the line.
const InternalVerb kVerbs[] = {
    {"vectorpath", "getbbox", TQInternalVectorPathGetBBoxCreate},
};

// Words are compared exactly, case included.
bool TokenIs(TQScriptLexer &lexer, const char *word)
{
    return TQStringIsEqualToCString(lexer.getTokenString(), word, kTQStringCompareExact);
}

}  // namespace

TQInternalCommand::~TQInternalCommand()
{
    delete m_verb;
}

uint32_t TQInternalCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
    {
        lexer.recordParseError(kTQParseErrorInternalUnknownVerb);
        return 0;
    }
    for (const InternalVerb &t_verb : kVerbs)
    {
        if (!TokenIs(lexer, t_verb.first))
            continue;
        if (t_verb.second != nullptr)
        {
            if (lexer.next(t_type) != kTQLexToken)
                continue;
            if (!TokenIs(lexer, t_verb.second))
            {
                // Gives the second word back so that later rows can compare the first word again.
                lexer.backup();
                continue;
            }
        }
        m_verb = t_verb.create();
        break;
    }
    // Null here means that no row matched or that the factory returned null for lack of memory;
    // both end the parse.
    if (m_verb == nullptr)
    {
        lexer.recordParseError(kTQParseErrorInternalUnknownVerb);
        return 0;
    }
    if (m_verb->parse(lexer) != 1)
        return 0;
    // The verb has taken its operands by now, so anything but the end of the line or script is an
    // error.
    TQLexResult t_end = lexer.next(t_type);
    if (t_end != kTQLexEndOfLine && t_end != kTQLexEndOfScript)
    {
        lexer.recordParseError(kTQParseErrorInternalExtraWords);
        return 0;
    }
    return 1;
}

void TQInternalCommand::exec(TQExecContext &ctxt)
{
    // Needs a successful parse, which is what sets m_verb.
    m_verb->exec(ctxt);
    // Every status but normal, not just an error, leaves this command as an error.
    if (ctxt.status != kTQExecStatusNormal)
        ctxt.status = kTQExecStatusError;
}

TQStatement *TQInternalVectorPathGetBBoxCreate()
{
    return new (std::nothrow) TQInternalVectorPathGetBBox;
}

TQInternalVectorPathGetBBox::~TQInternalVectorPathGetBBox()
{
    delete m_path;
}

uint32_t TQInternalVectorPathGetBBox::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (lexer.parseExpression(false, false, m_path) != 1)
    {
        lexer.recordParseError(kTQParseErrorPutBadExpression);
        return 0;
    }
    return 1;
}

void TQInternalVectorPathGetBBox::exec(TQExecContext &ctxt)
{
    TQStringRef t_text = nullptr;
    if (!ctxt.evalAsString(m_path, kTQExecErrorNoMemoryForList, t_text))
        return;
    TQVectorPathExecGetBoundingBox(ctxt, t_text);
    TQValueRelease(t_text);
}
