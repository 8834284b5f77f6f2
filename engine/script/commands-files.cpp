// open, close, kill and secure; read, write and seek.

#include "engine/exec/card-navigation.h"
#include "engine/exec/pending-operations.h"
#include "engine/objects/object.h"
#include "engine/runtime/script-state.h"
#include "engine/script/chunk.h"
#include "engine/script/commands.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/statement-factory.h"

#include <initializer_list>

namespace
{

enum Target : uint32_t
{
    kDirectory = 1,
    kDriver = 2,
    kFile = 3,
    kStack = 4,
    kPrinting = 5,
    kProcess = 6,
    kSocket = 7,
    kStderr = 8,
    kStdin = 9,
    kStdout = 10,
};

constexpr uint16_t kRepeatFor = 2;
constexpr uint16_t kRepeatUntil = 5;
constexpr uint16_t kRepeatWith = 7;
constexpr uint16_t kMiscWithout = 12;
constexpr uint16_t kPrepositionAs = 2;
constexpr uint16_t kModeBinary = 7;
constexpr uint16_t kModeText = 6;
constexpr uint16_t kStatementGo = 47;

bool Skip(TQScriptLexer &lexer, uint32_t table, TQTokenType type, uint16_t id)
{
    return lexer.skipKeyword(table, type, id) == kTQLexToken;
}

uint32_t Fail(TQScriptLexer &lexer, uint16_t code)
{
    lexer.recordParseError(code);
    return 0;
}

bool SkipWord(TQScriptLexer &lexer, const char *word)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return false;
    if (lexer.tokenEquals(word))
        return true;
    lexer.backup();
    return false;
}

bool SkipNoise(TQScriptLexer &lexer)
{
    for (const char *t_word : {"callback", "empty", "keyword", "message", "new"})
        if (SkipWord(lexer, t_word))
            return true;
    return false;
}

// A word of the table after the current token; 0 with a code when none.
uint32_t Word(TQScriptLexer &lexer, uint32_t table, uint16_t none, uint16_t unknown, uint16_t &r_error)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
    {
        r_error = none;
        return 0;
    }
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(table, t_entry) != kTQLexToken)
    {
        r_error = unknown;
        return 0;
    }
    r_error = 0;
    return t_entry->id == 0 ? UINT32_MAX : t_entry->id;
}

bool EvalName(TQExecContext &ctxt, TQExpression *expression, uint16_t error)
{
    TQNameRef t_name;
    if (!ctxt.evalAsName(expression, error, t_name))
        return false;
    TQValueRelease(t_name);
    return true;
}

bool EvalString(TQExecContext &ctxt, TQExpression *expression, uint16_t error)
{
    TQStringRef t_value;
    if (!ctxt.evalAsString(expression, error, t_value))
        return false;
    TQValueRelease(t_value);
    return true;
}

}  // namespace

// ---- open ----

TQOpenCommand::~TQOpenCommand()
{
    delete m_name;
    delete m_message;
    delete m_encoding;
    delete m_options;
    delete m_fallback;
    if (m_format != nullptr)
        TQValueRelease(m_format);
    delete m_host;
    delete m_local;
}

uint32_t TQOpenCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (SkipWord(lexer, "secure"))
        m_flags |= 8;
    else if (SkipWord(lexer, "datagram") || SkipWord(lexer, "datagrams"))
        m_flags |= 2;
    else if (SkipWord(lexer, "elevated"))
        m_flags |= 64;
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, 264);
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableStream, t_entry) != kTQLexToken)
    {
        lexer.backup();
        TQErrorLockCount += 1;
        m_fallback = TQStatementCreate(kStatementGo);
        bool t_parsed = m_fallback->parse(lexer) == 1;
        TQErrorLockCount -= 1;
        return t_parsed ? 1 : Fail(lexer, 262);
    }
    m_target = t_entry->id;
    if (m_target == kPrinting)
    {
        if (!Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
        {
            if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) && Skip(lexer, kTQTableLock, kTQTokenWord, 3))
            {
                m_flags |= 1;
                if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, kPrepositionAs) &&
                    Skip(lexer, kTQTableAnswer, kTQTokenWord, 15))
                    m_flags |= 4;
            }
            return 1;
        }
        if (lexer.next(t_type) != kTQLexToken)
            return Fail(lexer, 483);
        m_format = TQValueRetain(lexer.getTokenName());
        if (lexer.parseExpression(false, true, m_name) != 1)
            return Fail(lexer, 484);
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) &&
            (!SkipWord(lexer, "options") || lexer.parseExpression(false, true, m_options) != 1))
            return Fail(lexer, 485);
        return 1;
    }
    if (m_target == kSocket && Skip(lexer, kTQTableFactor, kTQTokenFrom, 0) &&
        lexer.parseExpression(false, true, m_local) != 1)
        return Fail(lexer, 577);
    (void)Skip(lexer, kTQTableFactor, kTQTokenTo, 11);
    if (lexer.parseExpression(false, true, m_name) != 1)
        return Fail(lexer, 261);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatFor))
    {
        if (lexer.next(t_type) != kTQLexToken)
            return Fail(lexer, 263);
        if (lexer.lookup(kTQTableOpen, t_entry) != kTQLexToken)
        {
            lexer.backup();
            if (lexer.parseExpression(true, false, m_encoding) != 1)
                return Fail(lexer, 546);
            if (lexer.next(t_type) != kTQLexToken)
                return Fail(lexer, 260);
            if (lexer.lookup(kTQTableOpen, t_entry) != kTQLexToken)
                return Fail(lexer, 260);
            if (t_entry->id == kModeBinary)
                return Fail(lexer, 547);
        }
        if (t_entry->id == kModeText || t_entry->id == kModeBinary)
        {
            if (t_entry->id == kModeText)
                m_flags |= 32;
            else
                m_flags &= uint8_t(~32);
            if (lexer.next(t_type) != kTQLexToken)
                return Fail(lexer, 263);
            if (lexer.lookup(kTQTableOpen, t_entry) != kTQLexToken)
                return Fail(lexer, 260);
        }
        m_mode = t_entry->id;
    }
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        (void)SkipNoise(lexer);
        if (lexer.parseExpression(false, true, m_message) != 1)
            return Fail(lexer, 259);
    }
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        if (!SkipWord(lexer, "verification"))
            lexer.recordParseError(259);
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatFor))
        {
            if (!SkipWord(lexer, "host"))
                return Fail(lexer, 551);
            if (lexer.parseExpression(false, true, m_host) != 1)
                return Fail(lexer, 550);
        }
    }
    if (Skip(lexer, kTQTableOptions, kTQTokenPreposition, kMiscWithout))
    {
        if (SkipWord(lexer, "verification"))
            m_flags &= uint8_t(~16);
        else
            lexer.recordParseError(259);
    }
    return 1;
}

void TQOpenCommand::exec(TQExecContext &ctxt)
{
    if (m_fallback != nullptr)
    {
        m_fallback->exec(ctxt);
        return;
    }
    TQResultSetEmpty(ctxt);
    if (m_target == kPrinting)
    {
        if (m_format != nullptr)
        {
            if (!EvalString(ctxt, m_name, 368))
                return;
            TQArrayRef t_options = nullptr;
            if (m_options != nullptr && !ctxt.evalAsArray(m_options, 707, t_options))
                return;
            if (t_options != nullptr)
                TQValueRelease(t_options);
            return TQPrintingExecOpenPrintingToDestination(ctxt, 368);
        }
        return (m_flags & 1) != 0 ? TQPrintingExecOpenPrintingWithDialog(ctxt, 368) : TQPrintingExecOpenPrinting(ctxt, 368);
    }
    if (!EvalName(ctxt, m_name, 368))
        return;
    if (m_encoding != nullptr && !EvalString(ctxt, m_encoding, 842))
        return;
    switch (m_target)
    {
    case kDriver:
        return TQFilesExecOpenDriver(ctxt, 368);
    case kFile:
        return TQFilesExecOpenFile(ctxt, 368);
    case kProcess:
        return (m_flags & 64) != 0 ? TQFilesExecOpenElevatedProcess(ctxt, 368) : TQFilesExecOpenProcess(ctxt, 368);
    case kSocket:
    {
        TQNameRef t_message = nullptr;
        if (!ctxt.evalAsOptionalName(m_message, 367, t_message))
            return;
        if (t_message != nullptr)
            TQValueRelease(t_message);
        if ((m_local != nullptr && !EvalName(ctxt, m_local, 900)) || (m_host != nullptr && !EvalName(ctxt, m_host, 809)))
            return;
        if ((m_flags & 2) != 0)
            return TQNetworkExecOpenDatagramSocket(ctxt, 368);
        if ((m_flags & 8) != 0)
            return TQNetworkExecOpenSecureSocket(ctxt, 368);
        return TQNetworkExecOpenSocket(ctxt, 368);
    }
    default:
        return;
    }
}

// ---- close ----

TQCloseCommand::~TQCloseCommand()
{
    delete m_name;
    delete m_stack;
}

uint32_t TQCloseCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, 52);
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableStream, t_entry) == kTQLexToken)
    {
        m_target = t_entry->id;
        if (m_target != kPrinting && lexer.parseExpression(false, true, m_name) != 1)
            return Fail(lexer, 51);
        return 1;
    }
    if (lexer.lookup(kTQTableVisual, t_entry) == kTQLexToken)
    {
        (void)SkipWord(lexer, "window");
        return 1;
    }
    lexer.backup();
    m_stack = new TQChunk(kTQChunkKindObject);
    if (m_stack->parse(lexer, false) != 1)
        return Fail(lexer, 50);
    return 1;
}

void TQCloseCommand::exec(TQExecContext &ctxt)
{
    switch (m_target)
    {
    case kStack:
    {
        if (m_stack == nullptr)
            return TQInterfaceExecCloseDefaultStack(ctxt);
        TQObjectPart t_object;
        if (!m_stack->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr ||
            t_object.object->getType() != kTQObjectTypeStack)
        {
            ctxt.throwError(108);
            return;
        }
        return TQInterfaceExecCloseStack(ctxt, t_object.object->getStackObject());
    }
    case kPrinting:
        return TQPrintingExecClosePrinting(ctxt, 107);
    default:
        break;
    }
    if (!EvalName(ctxt, m_name, 107))
        return;
    switch (m_target)
    {
    case kDriver:
        return TQFilesExecCloseDriver(ctxt, 107);
    case kFile:
        return TQFilesExecCloseFile(ctxt, 107);
    case kProcess:
        return TQFilesExecCloseProcess(ctxt, 107);
    case kSocket:
        return TQNetworkExecCloseSocket(ctxt, 107);
    default:
        return;
    }
}

// ---- kill and secure ----

TQKillCommand::~TQKillCommand()
{
    delete m_signal;
    delete m_name;
}

uint32_t TQKillCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!Skip(lexer, kTQTableStream, kTQTokenWord, kProcess))
    {
        if (lexer.parseExpression(false, true, m_signal) != 1 || !Skip(lexer, kTQTableStream, kTQTokenWord, kProcess))
            return Fail(lexer, 211);
    }
    if (lexer.parseExpression(false, true, m_name) != 1)
        return Fail(lexer, 210);
    return 1;
}

void TQKillCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_signal = nullptr;
    if (!ctxt.evalAsOptionalString(m_signal, 279, t_signal))
        return;
    if (t_signal != nullptr)
        TQValueRelease(t_signal);
    if (EvalString(ctxt, m_name, 278))
        TQFilesExecKillProcess(ctxt, 278);
}

TQSecureCommand::~TQSecureCommand()
{
    delete m_name;
    delete m_host;
}

uint32_t TQSecureCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!Skip(lexer, kTQTableStream, kTQTokenWord, kSocket))
        return Fail(lexer, 539);
    if (lexer.parseExpression(false, true, m_name) != 1)
        return Fail(lexer, 540);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        if (!SkipWord(lexer, "verification"))
            return Fail(lexer, 541);
        m_verification = 1;
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatFor))
        {
            if (!SkipWord(lexer, "host"))
                return Fail(lexer, 549);
            if (lexer.parseExpression(false, true, m_host) != 1)
                return Fail(lexer, 548);
        }
    }
    if (Skip(lexer, kTQTableOptions, kTQTokenPreposition, kMiscWithout))
    {
        if (!SkipWord(lexer, "verification"))
            return Fail(lexer, 541);
        m_verification = 0;
    }
    return 1;
}

void TQSecureCommand::exec(TQExecContext &ctxt)
{
    if (EvalName(ctxt, m_name, 805) && (m_host == nullptr || EvalName(ctxt, m_host, 808)))
        TQNetworkExecSecureSocket(ctxt, 805);
}

// ---- read, write, seek ----

TQReadCommand::~TQReadCommand()
{
    delete m_name;
    delete m_operand;
    delete m_duration;
    delete m_at_or_message;
}

uint32_t TQReadCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!Skip(lexer, kTQTableFactor, kTQTokenFrom, 0))
        return Fail(lexer, 311);
    uint16_t t_error;
    m_target = Word(lexer, kTQTableStream, 313, 309, t_error);
    if (m_target == 0)
        return Fail(lexer, t_error);
    if (m_target != kStdin && lexer.parseExpression(false, true, m_name) != 1)
        return Fail(lexer, 308);
    if (SkipWord(lexer, "at") && lexer.parseExpression(false, true, m_at_or_message) != 1)
        return Fail(lexer, 305);
    uint32_t t_form = Word(lexer, kTQTableRepeat, 310, 312, t_error);
    if (t_form == 0)
        return Fail(lexer, t_error);
    if (t_form == kRepeatWith)
    {
        (void)Skip(lexer, kTQTableShow, kTQTokenWord, 9);
        delete m_at_or_message;
        m_at_or_message = nullptr;
        if (lexer.parseExpression(false, true, m_at_or_message) != 1)
            return Fail(lexer, 307);
        m_form = m_target == kSocket ? 5 : 7;
        return 1;
    }
    m_form = t_form;
    if (SkipWord(lexer, "no") || SkipWord(lexer, "not"))
        (void)SkipNoise(lexer);
    else if (lexer.parseExpression(false, true, m_operand) != 1)
        return Fail(lexer, 306);
    if (m_form == kRepeatFor)
    {
        TQSymbolType t_type;
        if (lexer.next(t_type) == kTQLexToken)
        {
            const TQKeywordEntry *t_entry;
            if (lexer.lookup(kTQTableUnits, t_entry) == kTQLexToken)
                m_kind = t_entry->id;
            else
                lexer.backup();
        }
    }
    if (!TQParseDelay(lexer, m_duration, m_unit))
        return Fail(lexer, 449);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) && Skip(lexer, kTQTableShow, kTQTokenWord, 9))
    {
        delete m_at_or_message;
        m_at_or_message = nullptr;
        if (lexer.parseExpression(false, true, m_at_or_message) != 1)
            return Fail(lexer, 307);
    }
    return 1;
}

void TQReadCommand::exec(TQExecContext &ctxt)
{
    double t_duration;
    if (!ctxt.evalAsOptionalDouble(m_duration, 4294967295.0, 473, t_duration))
        return;
    TQResultSetEmpty(ctxt);
    if (m_target != kStdin && !EvalName(ctxt, m_name, 368))
        return;
    if (m_at_or_message != nullptr && !EvalString(ctxt, m_at_or_message, m_target == kSocket ? 629 : 471))
        return;
    if (m_form == kRepeatFor)
    {
        uint32_t t_count;
        if (m_operand == nullptr || !ctxt.evalAsUnsigned(m_operand, 478, t_count))
        {
            if (m_operand == nullptr)
                ctxt.throwError(478);
            return;
        }
        return TQFilesExecReadFor(ctxt, 478);
    }
    if (m_form == kRepeatUntil)
    {
        TQStringRef t_delimiter = nullptr;
        if (!ctxt.evalAsOptionalString(m_operand, 476, t_delimiter))
            return;
        if (t_delimiter != nullptr)
            TQValueRelease(t_delimiter);
        return TQFilesExecReadUntil(ctxt, 476);
    }
    ctxt.throwError(472);
}

TQWriteCommand::~TQWriteCommand()
{
    delete m_data;
    delete m_name;
    delete m_at_or_message;
}

uint32_t TQWriteCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (lexer.parseExpression(false, true, m_data) != 1)
        return Fail(lexer, 454);
    if (!Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
        return Fail(lexer, 457);
    uint16_t t_error;
    m_target = Word(lexer, kTQTableStream, 458, 456, t_error);
    if (m_target == 0)
        return Fail(lexer, t_error);
    if (m_target != kStderr && m_target != kStdout && lexer.parseExpression(false, true, m_name) != 1)
        return Fail(lexer, 455);
    if (SkipWord(lexer, "at"))
    {
        if (lexer.parseExpression(false, true, m_at_or_message) != 1)
            return Fail(lexer, 453);
    }
    else if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) && Skip(lexer, kTQTableShow, kTQTokenWord, 9))
    {
        m_message = true;
        if (lexer.parseExpression(false, true, m_at_or_message) != 1)
            return Fail(lexer, 453);
    }
    if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, 0))
    {
        TQSymbolType t_type;
        if (lexer.next(t_type) == kTQLexToken)
        {
            const TQKeywordEntry *t_entry;
            if (lexer.lookup(kTQTableUnits, t_entry) == kTQLexToken)
                m_kind = t_entry->id;
            else
                lexer.backup();
        }
    }
    return 1;
}

void TQWriteCommand::exec(TQExecContext &ctxt)
{
    TQResultSetEmpty(ctxt);
    if (!EvalString(ctxt, m_data, 629))
        return;
    if (m_target != kStderr && m_target != kStdout)
    {
        if (!EvalName(ctxt, m_name, 629))
            return;
        if (m_at_or_message != nullptr && !EvalString(ctxt, m_at_or_message, 629))
            return;
    }
    TQFilesExecWrite(ctxt, 629);
}

TQSeekCommand::~TQSeekCommand()
{
    delete m_position;
    delete m_name;
}

uint32_t TQSeekCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, 362);
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableFactor, t_entry) != kTQLexToken ||
        (t_entry->token_type != kTQTokenTo && t_entry->token_type != kTQTokenFrom))
        return Fail(lexer, 357);
    m_mode = t_entry->id;
    if (lexer.parseExpression(false, true, m_position) != 1)
        return Fail(lexer, 360);
    if (!Skip(lexer, kTQTableFactor, kTQTokenIn, 0))
        return Fail(lexer, 361);
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, 363);
    if (!lexer.tokenEquals("file"))
        return Fail(lexer, 359);
    if (lexer.parseExpression(false, true, m_name) != 1)
        return Fail(lexer, 358);
    return 1;
}

void TQSeekCommand::exec(TQExecContext &ctxt)
{
    if (!EvalName(ctxt, m_name, 521) || !EvalString(ctxt, m_position, 0))
        return;
    TQFilesExecSeek(ctxt, 522);
}
