// show and hide.

#include "engine/exec/card-navigation.h"
#include "engine/script/parse-helpers.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/syntax/statement-factory.h"

namespace
{

enum Form : uint32_t
{
    kAll = 1,
    kObject = 2,
    kBackground = 3,
    kCard = 5,
    kGroups = 6,
    kMarked = 7,
    kMenubar = 8,
    kMessageBox = 9,
    kWindowLegacy = 10,
    kPicture = 11,
    kTaskbar = 12,
    kWindow = 14,
};

constexpr uint16_t kChunkCard = 46;

void SkipShowWords(TQScriptLexer &lexer)
{
    while (Skip(lexer, kTQTableShow, kTQTokenWord, 0))
    {
    }
}

bool SkipAt(TQScriptLexer &lexer)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return false;
    if (lexer.tokenEquals("at"))
        return true;
    lexer.backup();
    return false;
}

}  // namespace

TQShowHideCommand::~TQShowHideCommand()
{
    delete m_object;
    delete m_count;
    delete m_location;
    delete m_effect;
}

uint32_t TQShowHideCommand::parseObject(TQScriptLexer &lexer)
{
    uint16_t t_error = m_show ? kTQParseErrorShowBadObject : kTQParseErrorHideBadObject;
    m_object = new TQChunk(kTQChunkKindObject);
    if (m_object->parse(lexer, false) != 1)
        return Fail(lexer, t_error);
    if (m_show)
    {
        if (SkipAt(lexer))
        {
            if (lexer.parseExpression(false, true, m_location) != 1)
                return Fail(lexer, kTQParseErrorShowBadLocation);
        }
        else if (Skip(lexer, kTQTableFactor, kTQTokenChunk, kChunkCard) ||
                 Skip(lexer, kTQTableFactor, kTQTokenPlural, kChunkCard))
            m_which = kCard;
    }
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, 0))
    {
        (void)Skip(lexer, kTQTableCommands, kTQTokenCommand, kTQStatementVisual);
        m_effect = TQStatementCreate(kTQStatementVisual);
        if (m_effect->parse(lexer) != 1)
            return Fail(lexer, m_show ? kTQParseErrorShowBadEffect : kTQParseErrorHideBadEffect);
    }
    return 1;
}

uint32_t TQShowHideCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    uint16_t t_error = m_show ? kTQParseErrorShowBadObject : kTQParseErrorHideBadObject;
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, t_error);
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableShow, t_entry) != kTQLexToken)
    {
        lexer.backup();
        return parseObject(lexer);
    }
    m_which = t_entry->id;
    switch (m_which)
    {
    case kAll:
    case kMarked:
        if (!m_show)
            break;
        if (!Skip(lexer, kTQTableFactor, kTQTokenPlural, kChunkCard))
            return Fail(lexer, kTQParseErrorShowBadObject);
        return 1;
    case kBackground:
    case kCard:
        if (Skip(lexer, kTQTableShow, kTQTokenWord, kPicture))
        {
            m_card = m_which == kCard ? 1 : 0;
            m_which = kPicture;
            return 1;
        }
        if (Skip(lexer, kTQTableShow, kTQTokenWord, kWindow))
        {
            m_which = kWindowLegacy;
            return 1;
        }
        lexer.backup();
        m_which = kObject;
        return parseObject(lexer);
    case kWindow:
        lexer.backup();
        m_which = kObject;
        return parseObject(lexer);
    case kGroups:
        return 1;
    case kPicture:
        (void)Skip(lexer, kTQTableFactor, kTQTokenOf, 0);
        return parseObject(lexer);
    default:
        break;
    }
    SkipShowWords(lexer);
    if (m_show && SkipAt(lexer) && lexer.parseExpression(false, true, m_location) != 1)
        return Fail(lexer, kTQParseErrorShowBadLocation);
    return 1;
}

void TQShowHideCommand::exec(TQExecContext &ctxt)
{
    switch (m_which)
    {
    case kObject:
    {
        TQObjectPart t_object;
        if (!m_object->getObjectChecked(ctxt, t_object, true))
        {
            ctxt.throwError(m_show ? kTQExecErrorShowNoObject : kTQExecErrorHideNoObject);
            return;
        }
        if (!m_show)
        {
            if (m_effect != nullptr)
                TQInterfaceExecHideObjectWithEffect(ctxt, t_object.object, t_object.part_id, m_effect);
            else
                TQInterfaceExecHideObject(ctxt, t_object.object, t_object.part_id);
            return;
        }
        TQPoint t_storage;
        TQPoint *t_location = &t_storage;
        if (!ctxt.evalAsOptionalPoint(m_location, nullptr, kTQExecErrorShowBadLocation, t_location))
            return;
        if (m_effect != nullptr)
            TQInterfaceExecShowObjectWithEffect(ctxt, t_object.object, t_object.part_id, t_location, m_effect);
        else
            TQInterfaceExecShowObject(ctxt, t_object.object, t_object.part_id, t_location);
        return;
    }
    case kCard:
    {
        if (!m_show)
            return;
        uint32_t t_count;
        if (m_object == nullptr || !ctxt.evalAsUnsigned(m_object, kTQExecErrorShowBadCount, t_count))
        {
            if (m_object == nullptr)
                ctxt.throwError(kTQExecErrorShowBadCount);
            return;
        }
        TQInterfaceExecShowCards(ctxt, t_count);
        return;
    }
    case kAll:
        if (m_show)
            TQInterfaceExecShowAllCards(ctxt);
        return;
    case kMarked:
        if (m_show)
            TQInterfaceExecShowMarkedCards(ctxt);
        return;
    case kGroups:
        return m_show ? TQInterfaceExecShowGroups(ctxt) : TQInterfaceExecHideGroups(ctxt);
    case kMenubar:
        return m_show ? TQInterfaceExecShowMenubar(ctxt) : TQInterfaceExecHideMenubar(ctxt);
    case kMessageBox:
        return m_show ? TQInterfaceExecShowMessageBox(ctxt) : TQInterfaceExecHideMessageBox(ctxt);
    case kTaskbar:
        return m_show ? TQInterfaceExecShowTaskbar(ctxt) : TQInterfaceExecHideTaskbar(ctxt);
    default:
        return;
    }
}
