// "_internal": the one fixed verb is "vectorpath getbbox"; no verbs are
// registered at run time yet.

#include "engine/exec/pending-operations.h"
#include "engine/syntax/commands.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/parameter.h"

namespace
{

constexpr uint16_t kErrorInternalVerb = 494;

}  // namespace

TQInternalCommand::~TQInternalCommand()
{
    TQParameterFreeParsedList(m_parameters);
}

uint32_t TQInternalCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken || !lexer.tokenEquals("vectorpath") || lexer.next(t_type) != kTQLexToken ||
        !lexer.tokenEquals("getbbox"))
    {
        lexer.recordParseError(kErrorInternalVerb);
        return 0;
    }
    if (!TQParseParameterChain(lexer, m_parameters))
    {
        lexer.recordParseError(kErrorInternalVerb);
        return 0;
    }
    return 1;
}

void TQInternalCommand::exec(TQExecContext &ctxt)
{
    for (TQParameter *p = m_parameters; p != nullptr; p = p->next)
    {
        TQStringRef t_value;
        if (!TQParameterEvalAsString(*p, ctxt, t_value))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        TQValueRelease(t_value);
    }
    TQVectorPathExecGetBoundingBox(ctxt, kErrorInternalVerb);
    if (ctxt.status != kTQExecStatusNormal)
        ctxt.status = kTQExecStatusError;
}
