// answer and ask.

#include "engine/exec/pending-operations.h"
#include "engine/exec/recording.h"
#include "engine/syntax/commands.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/expression.h"
#include "engine/script/lexer.h"
#include "foundation/memory.h"

namespace
{

constexpr uint16_t kErrorPageSetup = 11;
constexpr uint16_t kErrorAnswer = 12;
constexpr uint16_t kErrorTitle = 13;
constexpr uint16_t kErrorAskPrompt = 19;
constexpr uint16_t kErrorAskWith = 20;
constexpr uint16_t kErrorExecFile = 20;
constexpr uint16_t kErrorExecNotify = 21;
constexpr uint16_t kErrorExecTitle = 22;
constexpr uint16_t kErrorExecAsk = 29;

enum Kind : uint32_t
{
    kPlain = 0,
    kClear = 1,
    kColor = 2,
    kEffect = 3,
    kFile = 5,
    kFolder = 6,
    kPassword = 8,
    kPrinter = 9,
    kQuestion = 11,
    kRecord = 12,
    kTitled = 13,
    kSheet = 15,
    kFiles = 16,
    kTypes = 17,
    kPage = 19,
    kSetup = 20,
    kPageSetup = 21,
    kHint = 22,
};

constexpr uint16_t kRepeatWith = 7;
constexpr uint16_t kStatementFilter = 41;
constexpr uint16_t kStatementType = 125;
constexpr uint16_t kOperatorAnd = 25;
constexpr uint16_t kOperatorOr = 26;
constexpr uint16_t kPrepositionAs = 2;

bool Skip(TQScriptLexer &lexer, uint32_t table, TQTokenType type, uint16_t id)
{
    return lexer.skipKeyword(table, type, id) == kTQLexToken;
}

uint32_t Fail(TQScriptLexer &lexer, uint16_t code)
{
    lexer.recordParseError(code);
    return 0;
}

bool SkipWord(TQScriptLexer &lexer, uint16_t id)
{
    return Skip(lexer, kTQTableAnswer, kTQTokenWord, id);
}

bool Expression(TQScriptLexer &lexer, TQExpression *&r_expression)
{
    return lexer.parseExpression(false, true, r_expression) == 1;
}

bool Factor(TQScriptLexer &lexer, TQExpression *&r_expression)
{
    return lexer.parseExpression(true, false, r_expression) == 1;
}

}  // namespace

TQDialogCommand::~TQDialogCommand()
{
    delete m_title;
    delete m_prompt;
    delete m_default;
    delete m_filter;
    for (uint32_t i = 0; i < m_item_count; i++)
        delete m_items[i];
    TQMemoryDeallocate(m_items);
}

bool TQDialogCommand::addItem(TQExpression *item)
{
    TQExpression **t_items = m_items;
    if (!TQMemoryReallocate(m_items, sizeof(TQExpression *) * (m_item_count + 1), t_items))
    {
        delete item;
        return false;
    }
    m_items = t_items;
    m_items[m_item_count++] = item;
    return true;
}

uint32_t TQDialogCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if ((m_is_answer ? parseAnswer(lexer) : parseAsk(lexer)) != 1)
        return 0;
    return parseTitle(lexer);
}

uint32_t TQDialogCommand::parseTitle(TQScriptLexer &lexer)
{
    if (SkipWord(lexer, kTitled) && !Expression(lexer, m_title))
        return Fail(lexer, kErrorTitle);
    if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, kPrepositionAs))
    {
        if (!SkipWord(lexer, kSheet))
            return Fail(lexer, kErrorAnswer);
        m_sheet = 1;
    }
    return 1;
}

bool TQDialogCommand::parseTypes(TQScriptLexer &lexer, uint16_t error)
{
    do
    {
        TQExpression *t_type = nullptr;
        if (!Factor(lexer, t_type))
        {
            delete t_type;
            lexer.recordParseError(error);
            return false;
        }
        if (!addItem(t_type))
            return false;
        if (!Skip(lexer, kTQTableFactor, kTQTokenBinary, kOperatorOr))
            return true;
    } while (Skip(lexer, kTQTableCommands, kTQTokenCommand, kStatementType) || SkipWord(lexer, kTypes));
    lexer.recordParseError(error);
    return false;
}

uint32_t TQDialogCommand::parseAnswer(TQScriptLexer &lexer)
{
    if (SkipWord(lexer, kPage))
    {
        if (!SkipWord(lexer, kSetup))
            return Fail(lexer, kErrorPageSetup);
        m_kind = kPageSetup;
        return 1;
    }
    TQSymbolType t_type;
    if (lexer.next(t_type) == kTQLexToken)
    {
        const TQKeywordEntry *t_entry;
        if (lexer.lookup(kTQTableAnswer, t_entry) == kTQLexToken && (t_entry->id <= 14 || t_entry->id == kFiles))
            m_kind = t_entry->id;
        else
            lexer.backup();
    }
    switch (m_kind)
    {
    case kEffect:
    case kPrinter:
    case kRecord:
        return 1;
    case kFile:
    case kFiles:
        if (!Expression(lexer, m_prompt))
            return Fail(lexer, kErrorAnswer);
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
        {
            if (Skip(lexer, kTQTableCommands, kTQTokenCommand, kStatementFilter))
            {
                if (!Expression(lexer, m_filter))
                    return Fail(lexer, kErrorAnswer);
                return 1;
            }
            if (Skip(lexer, kTQTableCommands, kTQTokenCommand, kStatementType))
                return parseTypes(lexer, kErrorAnswer) ? 1 : 0;
            if (!Expression(lexer, m_default))
                return Fail(lexer, kErrorAnswer);
        }
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
        {
            if (Skip(lexer, kTQTableCommands, kTQTokenCommand, kStatementFilter))
                return Expression(lexer, m_filter) ? 1 : Fail(lexer, kErrorAnswer);
            if (Skip(lexer, kTQTableCommands, kTQTokenCommand, kStatementType))
                return parseTypes(lexer, kErrorAnswer) ? 1 : 0;
            return Fail(lexer, kErrorAnswer);
        }
        if (Skip(lexer, kTQTableFactor, kTQTokenOf, 0))
        {
            if (!Skip(lexer, kTQTableCommands, kTQTokenCommand, kStatementType) || !Expression(lexer, m_filter))
                return Fail(lexer, kErrorAnswer);
        }
        return 1;
    case kFolder:
        if (!Expression(lexer, m_prompt))
            return Fail(lexer, kErrorAnswer);
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) && !Expression(lexer, m_default))
            return Fail(lexer, kErrorAnswer);
        return 1;
    case kColor:
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) && !Expression(lexer, m_default))
            return Fail(lexer, kErrorAnswer);
        return 1;
    default:
        break;
    }
    if (!Expression(lexer, m_prompt))
        return Fail(lexer, kErrorAnswer);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        do
        {
            TQExpression *t_button = nullptr;
            if (!Factor(lexer, t_button))
            {
                delete t_button;
                return Fail(lexer, kErrorAnswer);
            }
            if (!addItem(t_button))
                return 0;
        } while (Skip(lexer, kTQTableFactor, kTQTokenBinary, kOperatorOr) ||
                 Skip(lexer, kTQTableFactor, kTQTokenBinary, kOperatorAnd));
    }
    return 1;
}

uint32_t TQDialogCommand::parseAsk(TQScriptLexer &lexer)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) == kTQLexToken)
    {
        const TQKeywordEntry *t_entry;
        if (lexer.lookup(kTQTableAnswer, t_entry) != kTQLexToken)
            lexer.backup();
        else
        {
            m_kind = t_entry->id;
            if (m_kind > 14 || m_kind == kClear || m_kind == kColor || m_kind == kEffect || m_kind == kFolder ||
                m_kind == kPrinter || m_kind == 10 || m_kind == kRecord || m_kind == kTitled)
            {
                lexer.backup();
                m_kind = kQuestion;
            }
            else if (m_kind == kPassword && SkipWord(lexer, kClear))
                m_kind = kClear;
        }
    }
    if (m_kind == kFile)
    {
        if (!Expression(lexer, m_prompt))
            return Fail(lexer, kErrorAskPrompt);
        for (int t_round = 0; t_round < 2 && Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith); t_round++)
        {
            if (Skip(lexer, kTQTableCommands, kTQTokenCommand, kStatementFilter))
                return Expression(lexer, m_filter) ? 1 : Fail(lexer, kErrorAskWith);
            if (Skip(lexer, kTQTableCommands, kTQTokenCommand, kStatementType))
                return parseTypes(lexer, kErrorAskWith) ? 1 : 0;
            if (t_round == 1 || !Expression(lexer, m_default))
                return Fail(lexer, kErrorAskWith);
        }
        return 1;
    }
    bool t_prompt = Expression(lexer, m_prompt);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        if (SkipWord(lexer, kHint))
            m_hint = 1;
        if (!Expression(lexer, m_default))
            return Fail(lexer, kErrorAskWith);
    }
    if (!t_prompt)
        return Fail(lexer, kErrorAskPrompt);
    return 1;
}

void TQDialogCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_title;
    if (!ctxt.evalAsOptionalStringOrDefault(m_title, kTQEmptyString, kErrorExecTitle, t_title))
        return;
    TQValueRelease(t_title);
    uint16_t t_code = m_is_answer ? (m_kind == kFile || m_kind == kFiles || m_kind == kFolder || m_kind == kColor
                                         ? kErrorExecFile
                                         : kErrorExecNotify)
                                  : (m_kind == kFile ? kErrorExecFile : kErrorExecAsk);
    // Operands in source order, each with the kind's code.
    TQExpression *const t_operands[] = {m_prompt, m_default, m_filter};
    for (TQExpression *t_operand : t_operands)
    {
        TQStringRef t_value;
        if (!ctxt.evalAsOptionalStringOrDefault(t_operand, kTQEmptyString, t_code, t_value))
            return;
        TQValueRelease(t_value);
    }
    for (uint32_t i = 0; i < m_item_count; i++)
    {
        TQStringRef t_value;
        if (!ctxt.evalAsString(m_items[i], t_code, t_value))
            return;
        TQValueRelease(t_value);
    }
    if (m_is_answer)
        switch (m_kind)
        {
        case kColor:
            return TQDialogExecAnswerColor(ctxt, t_code);
        case kEffect:
            return TQMultimediaExecAnswerEffect(ctxt, t_code);
        case kFile:
        case kFiles:
            if (m_item_count > 0)
                return TQDialogExecAnswerFileWithTypes(ctxt, t_code);
            return TQDialogExecAnswerFileWithFilter(ctxt, t_code);
        case kFolder:
            return TQDialogExecAnswerFolder(ctxt, t_code);
        case kPrinter:
            return TQPrintingExecAnswerPrinter(ctxt, t_code);
        case kRecord:
            return TQMultimediaExecAnswerRecord(ctxt);
        case kPageSetup:
            return TQPrintingExecAnswerPageSetup(ctxt, t_code);
        default:
            return TQDialogExecAnswerNotify(ctxt, t_code);
        }
    if (m_kind == kFile)
    {
        if (m_item_count > 0)
            return TQDialogExecAskFileWithTypes(ctxt, t_code);
        if (m_filter != nullptr)
            return TQDialogExecAskFileWithFilter(ctxt, t_code);
        return TQDialogExecAskFile(ctxt, t_code);
    }
    if (m_kind == kPassword || m_kind == kClear)
        return TQDialogExecAskPassword(ctxt, t_code);
    TQDialogExecAskQuestion(ctxt, t_code);
}
