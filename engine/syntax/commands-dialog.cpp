// answer and ask.

#include "engine/exec/dialogs.h"
#include "engine/exec/pending-operations.h"
#include "engine/exec/printing.h"
#include "engine/exec/recording.h"
#include "engine/script/parse-helpers.h"
#include "engine/syntax/commands.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/expression.h"
#include "engine/script/lexer.h"
#include "engine/runtime/file-services.h"
#include "foundation/memory.h"
#include "foundation/string.h"

#include <initializer_list>

namespace
{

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
constexpr uint16_t kOperatorAnd = 25;
constexpr uint16_t kOperatorOr = 26;
constexpr uint16_t kPrepositionAs = 2;

bool SkipAnswerWord(TQScriptLexer &lexer, uint16_t id)
{
    return Skip(lexer, kTQTableAnswer, kTQTokenWord, id);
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
    if (SkipAnswerWord(lexer, kTitled) && !Expression(lexer, m_title))
        return Fail(lexer, kTQParseErrorDialogBadTitle);
    if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, kPrepositionAs))
    {
        if (!SkipAnswerWord(lexer, kSheet))
            return Fail(lexer, kTQParseErrorAnswerBadOperand);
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
    } while (Skip(lexer, kTQTableCommands, kTQTokenCommand, kTQStatementType) || SkipAnswerWord(lexer, kTypes));
    lexer.recordParseError(error);
    return false;
}

uint32_t TQDialogCommand::parseAnswer(TQScriptLexer &lexer)
{
    if (SkipAnswerWord(lexer, kPage))
    {
        if (!SkipAnswerWord(lexer, kSetup))
            return Fail(lexer, kTQParseErrorPageSetupNoSetup);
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
            return Fail(lexer, kTQParseErrorAnswerBadOperand);
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
        {
            if (Skip(lexer, kTQTableCommands, kTQTokenCommand, kTQStatementFilter))
            {
                if (!Expression(lexer, m_filter))
                    return Fail(lexer, kTQParseErrorAnswerBadOperand);
                return 1;
            }
            if (Skip(lexer, kTQTableCommands, kTQTokenCommand, kTQStatementType))
                return parseTypes(lexer, kTQParseErrorAnswerBadOperand) ? 1 : 0;
            if (!Expression(lexer, m_default))
                return Fail(lexer, kTQParseErrorAnswerBadOperand);
        }
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
        {
            if (Skip(lexer, kTQTableCommands, kTQTokenCommand, kTQStatementFilter))
                return Expression(lexer, m_filter) ? 1 : Fail(lexer, kTQParseErrorAnswerBadOperand);
            if (Skip(lexer, kTQTableCommands, kTQTokenCommand, kTQStatementType))
                return parseTypes(lexer, kTQParseErrorAnswerBadOperand) ? 1 : 0;
            return Fail(lexer, kTQParseErrorAnswerBadOperand);
        }
        if (Skip(lexer, kTQTableFactor, kTQTokenOf, 0))
        {
            if (!Skip(lexer, kTQTableCommands, kTQTokenCommand, kTQStatementType) || !Expression(lexer, m_filter))
                return Fail(lexer, kTQParseErrorAnswerBadOperand);
        }
        return 1;
    case kFolder:
        if (!Expression(lexer, m_prompt))
            return Fail(lexer, kTQParseErrorAnswerBadOperand);
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) && !Expression(lexer, m_default))
            return Fail(lexer, kTQParseErrorAnswerBadOperand);
        return 1;
    case kColor:
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) && !Expression(lexer, m_default))
            return Fail(lexer, kTQParseErrorAnswerBadOperand);
        return 1;
    default:
        break;
    }
    if (!Expression(lexer, m_prompt))
        return Fail(lexer, kTQParseErrorAnswerBadOperand);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        do
        {
            TQExpression *t_button = nullptr;
            if (!Factor(lexer, t_button))
            {
                delete t_button;
                return Fail(lexer, kTQParseErrorAnswerBadOperand);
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
            else if (m_kind == kPassword && SkipAnswerWord(lexer, kClear))
                m_kind = kClear;
        }
    }
    if (m_kind == kFile)
    {
        if (!Expression(lexer, m_prompt))
            return Fail(lexer, kTQParseErrorAskBadOperand);
        for (int t_round = 0; t_round < 2 && Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith); t_round++)
        {
            if (Skip(lexer, kTQTableCommands, kTQTokenCommand, kTQStatementFilter))
                return Expression(lexer, m_filter) ? 1 : Fail(lexer, kTQParseErrorAskBadWith);
            if (Skip(lexer, kTQTableCommands, kTQTokenCommand, kTQStatementType))
                return parseTypes(lexer, kTQParseErrorAskBadWith) ? 1 : 0;
            if (t_round == 1 || !Expression(lexer, m_default))
                return Fail(lexer, kTQParseErrorAskBadWith);
        }
        return 1;
    }
    bool t_prompt = Expression(lexer, m_prompt);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        if (SkipAnswerWord(lexer, kHint))
            m_hint = 1;
        if (!Expression(lexer, m_default))
            return Fail(lexer, kTQParseErrorAskBadWith);
    }
    if (!t_prompt)
        return Fail(lexer, kTQParseErrorAskBadOperand);
    return 1;
}

namespace
{

// The values a dialog command evaluated; released when it ends.
struct DialogOperands
{
    TQStringRef title = nullptr;
    TQStringRef prompt = nullptr;
    TQStringRef answer = nullptr;
    TQStringRef filter = nullptr;
    TQStringRef *items = nullptr;
    uint32_t item_count = 0;

    DialogOperands() = default;
    DialogOperands(const DialogOperands &) = delete;
    DialogOperands &operator=(const DialogOperands &) = delete;
    ~DialogOperands()
    {
        for (TQStringRef t_value : {title, prompt, answer, filter})
            if (t_value != nullptr)
                TQValueRelease(t_value);
        for (uint32_t i = 0; i < item_count; i++)
            TQValueRelease(items[i]);
        TQMemoryDeallocate(items);
    }
};

// A default path holding "/" is resolved as a script path first.
bool ResolveDefaultPath(TQExecContext &ctxt, TQStringRef &x_path)
{
    uindex_t t_slash;
    if (x_path == nullptr || !TQStringFirstIndexOfChar(x_path, '/', 0, kTQStringCompareExact, t_slash))
        return true;
    TQStringRef t_resolved;
    if (!TQSystemResolvePath(x_path, t_resolved))
    {
        ctxt.throwError(kTQExecErrorOutOfMemory);
        return false;
    }
    TQValueRelease(x_path);
    x_path = t_resolved;
    return true;
}

// Prompt, default, filter and the items, in source order.
bool EvalOperands(TQExecContext &ctxt, TQExpression *const (&expressions)[3], TQExpression *const *items,
                  uint32_t item_count, uint16_t code, bool prompt_defaults_empty, bool filter_defaults_empty,
                  DialogOperands &x_operands)
{
    if (!ctxt.evalAsOptionalStringOrDefault(expressions[0], prompt_defaults_empty ? kTQEmptyString : nullptr, code,
                                            x_operands.prompt) ||
        !ctxt.evalAsOptionalString(expressions[1], code, x_operands.answer) ||
        !ctxt.evalAsOptionalStringOrDefault(expressions[2], filter_defaults_empty ? kTQEmptyString : nullptr, code,
                                            x_operands.filter))
        return false;
    if (item_count == 0)
        return true;
    void *t_block;
    if (!TQMemoryAllocate(sizeof(TQStringRef) * item_count, t_block))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    x_operands.items = static_cast<TQStringRef *>(t_block);
    for (uint32_t i = 0; i < item_count; i++)
    {
        if (!ctxt.evalAsString(items[i], code, x_operands.items[i]))
            return false;
        x_operands.item_count++;
    }
    return true;
}

}  // namespace

void TQDialogCommand::exec(TQExecContext &ctxt)
{
    DialogOperands t_operands;
    if (!ctxt.evalAsOptionalStringOrDefault(m_title, kTQEmptyString, kTQExecErrorDialogBadTitle, t_operands.title))
        return;
    bool t_sheet = m_sheet != 0;
    TQExpression *const t_expressions[3] = {m_prompt, m_default, m_filter};
    if (m_is_answer)
        switch (m_kind)
        {
        case kColor:
        {
            TQColor t_colour;
            TQColor *t_initial = &t_colour;
            if (!ctxt.evalAsOptionalColor(m_default, nullptr, kTQExecErrorDialogBadFileOperand, t_initial))
                return;
            return TQDialogExecAnswerColor(ctxt, t_initial, t_operands.title, t_sheet);
        }
        case kEffect:
            return TQMultimediaExecAnswerEffect(ctxt);
        case kFile:
        case kFiles:
            if (!EvalOperands(ctxt, t_expressions, m_items, m_item_count, kTQExecErrorDialogBadFileOperand, true, true,
                              t_operands) ||
                !ResolveDefaultPath(ctxt, t_operands.answer))
                return;
            if (m_item_count > 0)
                return TQDialogExecAnswerFileWithTypes(ctxt, m_kind == kFiles, t_operands.prompt, t_operands.answer,
                                                       t_operands.items, t_operands.item_count, t_operands.title,
                                                       t_sheet);
            return TQDialogExecAnswerFileWithFilter(ctxt, m_kind == kFiles, t_operands.prompt, t_operands.answer,
                                                    t_operands.filter, t_operands.title, t_sheet);
        case kFolder:
            if (!EvalOperands(ctxt, t_expressions, m_items, m_item_count, kTQExecErrorDialogBadFileOperand, true, false,
                              t_operands) ||
                !ResolveDefaultPath(ctxt, t_operands.answer))
                return;
            return TQDialogExecAnswerFolder(ctxt, false, t_operands.prompt, t_operands.answer, t_operands.title,
                                            t_sheet);
        case kPrinter:
            return TQPrintingExecAnswerPrinter(ctxt, t_sheet);
        case kRecord:
            return TQMultimediaExecAnswerRecord(ctxt);
        case kPageSetup:
            return TQPrintingExecAnswerPageSetup(ctxt, t_sheet);
        default:
            if (!EvalOperands(ctxt, t_expressions, m_items, m_item_count, kTQExecErrorAnswerBadOperand, false, false,
                              t_operands))
                return;
            return TQDialogExecAnswerNotify(ctxt, m_kind, t_operands.prompt, t_operands.items,
                                            t_operands.item_count, t_operands.title, t_sheet);
        }
    if (m_kind == kFile)
    {
        if (!EvalOperands(ctxt, t_expressions, m_items, m_item_count, kTQExecErrorDialogBadFileOperand, false, false,
                          t_operands) ||
            !ResolveDefaultPath(ctxt, t_operands.answer))
            return;
        if (m_item_count > 0)
            return TQDialogExecAskFileWithTypes(ctxt, t_operands.prompt, t_operands.answer, t_operands.items,
                                                t_operands.item_count, t_operands.title, t_sheet);
        if (m_filter != nullptr)
            return TQDialogExecAskFileWithFilter(ctxt, t_operands.prompt, t_operands.answer, t_operands.filter,
                                                 t_operands.title, t_sheet);
        return TQDialogExecAskFile(ctxt, t_operands.prompt, t_operands.answer, t_operands.title, t_sheet);
    }
    if (!EvalOperands(ctxt, t_expressions, m_items, m_item_count, kTQExecErrorAskBadOperand, false, false, t_operands))
        return;
    if (m_kind == kPassword || m_kind == kClear)
        return TQDialogExecAskPassword(ctxt, m_kind == kClear, t_operands.prompt, t_operands.answer, m_hint != 0,
                                       t_operands.title, t_sheet);
    TQDialogExecAskQuestion(ctxt, m_kind, t_operands.prompt, t_operands.answer, m_hint != 0, t_operands.title,
                            t_sheet);
}
