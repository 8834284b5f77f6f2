// choose, domenu, edit, reset and resolve.

#include "engine/exec/control-flow.h"
#include "engine/exec/editor-commands.h"
#include "engine/exec/image-lookup.h"
#include "engine/exec/image-operations.h"
#include "engine/exec/pending-operations.h"
#include "engine/exec/printing.h"
#include "engine/exec/tool-choice.h"
#include "engine/objects/object/object.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-helpers.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"

namespace
{

constexpr uint16_t kChunkImage = 54;
constexpr uint16_t kPrepositionAt = 3;

}  // namespace

// ---- choose ----

TQChooseCommand::~TQChooseCommand()
{
    delete m_name;
}

uint32_t TQChooseCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    (void)Skip(lexer, kTQTableFactor, kTQTokenThe, 0);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorChooseOrResetNothing);
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableTools, t_entry) == kTQLexToken && t_entry->token_type == kTQTokenTool)
    {
        m_tool = t_entry->id;
        while (Skip(lexer, kTQTableTools, kTQTokenTool, 0))
        {
        }
    }
    else
    {
        lexer.backup();
        if (lexer.parseExpression(false, true, m_name) != 1)
            return Fail(lexer, kTQParseErrorChooseBadTool);
    }
    (void)Skip(lexer, kTQTableTools, kTQTokenEnd, 0);
    return 1;
}

void TQChooseCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_name;
    if (!ctxt.evalAsOptionalStringOrDefault(m_name, kTQEmptyString, kTQExecErrorChooseBadTool, t_name))
        return;
    TQInterfaceExecChooseTool(ctxt, t_name, m_tool);
    TQValueRelease(t_name);
}

// ---- domenu ----

TQDomenuCommand::~TQDomenuCommand()
{
    delete m_item;
}

uint32_t TQDomenuCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (lexer.parseExpression(false, true, m_item) != 1)
        return Fail(lexer, kTQParseErrorDomenuBadItem);
    return 1;
}

void TQDomenuCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_item;
    if (!ctxt.evalAsString(m_item, kTQExecErrorDomenuBadItem, t_item))
        return;
    TQExecDoMenu(ctxt, t_item);
    TQValueRelease(t_item);
}

// ---- edit ----

TQEditCommand::~TQEditCommand()
{
    delete m_object;
    delete m_position;
}

uint32_t TQEditCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    (void)Skip(lexer, kTQTableFactor, kTQTokenThe, 0);
    if (!Skip(lexer, kTQTableFactor, kTQTokenProperty, 0))
        return Fail(lexer, kTQParseErrorEditNoProperty);
    if (!Skip(lexer, kTQTableFactor, kTQTokenOf, 0))
        return Fail(lexer, kTQParseErrorEditNoOf);
    m_object = new TQChunk(kTQChunkKindObject);
    if (m_object->parse(lexer, false) != 1)
        return Fail(lexer, kTQParseErrorEditBadObject);
    if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, kPrepositionAt) &&
        lexer.parseExpression(false, true, m_position) != 1)
        return Fail(lexer, kTQParseErrorEditBadPosition);
    return 1;
}

void TQEditCommand::exec(TQExecContext &ctxt)
{
    TQObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!m_object->getObjectAndPartId(ctxt, t_object, t_part, true) || t_object == nullptr)
    {
        ctxt.throwError(kTQExecErrorEditNoObject);
        return;
    }
    TQStringRef t_position = nullptr;
    if (!ctxt.evalAsOptionalString(m_position, kTQExecErrorEditBadPosition, t_position))
        return;
    TQExecEditScriptOf(ctxt, t_object, t_position);
    if (t_position != nullptr)
        TQValueRelease(t_position);
}

// ---- reset ----

uint32_t TQResetCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    (void)Skip(lexer, kTQTableFactor, kTQTokenThe, 0);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorChooseOrResetNothing);
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableReset, t_entry) != kTQLexToken)
        return Fail(lexer, kTQParseErrorResetBadWord);
    m_what = t_entry->id;
    return 1;
}

void TQResetCommand::exec(TQExecContext &ctxt)
{
    switch (m_what)
    {
    case 1:
        return TQInterfaceExecResetCursors(ctxt);
    case 2:
        return TQGraphicsExecResetPaint(ctxt);
    case 3:
        return TQPrintingExecResetPrinting(ctxt);
    default:
        return TQInterfaceExecResetTemplate(ctxt, m_what);
    }
}

// ---- resolve ----

TQResolveCommand::~TQResolveCommand()
{
    delete m_object;
    delete m_name_or_id;
}

uint32_t TQResolveCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!Skip(lexer, kTQTableFactor, kTQTokenChunk, kChunkImage))
        return Fail(lexer, kTQParseErrorResolveBadImage);
    if (Skip(lexer, kTQTableFactor, kTQTokenProperty, kTQPropertyId))
        m_flags |= 1;
    if (lexer.parseExpression(false, true, m_name_or_id) != 1)
        return Fail(lexer, kTQParseErrorResolveBadImage);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken || !(lexer.tokenEquals("relative") || lexer.tokenEquals("rel")) ||
        !Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
        return Fail(lexer, kTQParseErrorResolveNoRelativeTo);
    m_object = new TQChunk(kTQChunkKindObject);
    return m_object->parse(lexer, false);
}

void TQResolveCommand::exec(TQExecContext &ctxt)
{
    TQObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!m_object->getObjectAndPartId(ctxt, t_object, t_part, true) || t_object == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    if ((m_flags & 1) != 0)
    {
        uint32_t t_id;
        if (!ctxt.evalAsUnsigned(m_name_or_id, kTQExecErrorResolveBadImage, t_id))
            return;
        TQObjectExecResolveImageById(ctxt, t_object, t_id);
        return;
    }
    TQStringRef t_name;
    if (!ctxt.evalAsString(m_name_or_id, kTQExecErrorResolveBadImage, t_name))
        return;
    TQObjectExecResolveImageByName(ctxt, t_object, t_name);
    TQValueRelease(t_name);
}
