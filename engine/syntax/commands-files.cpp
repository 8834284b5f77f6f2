// open, close, kill and secure; read, write and seek.

#include "engine/exec/card-navigation.h"
#include "engine/exec/files.h"
#include "engine/exec/network.h"
#include "engine/exec/pending-operations.h"
#include "engine/exec/printing.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-helpers.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"
#include "engine/syntax/statement-factory.h"

#include <cmath>
#include <initializer_list>
#include <string>

namespace
{

enum TQOpenTarget : uint32_t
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

// ---- sockets ----

void OpenSocket(TQExecContext &ctxt, TQNameRef name, TQExpression *message, TQExpression *local,
                TQExpression *host, uint8_t flags)
{
    TQValueHolder<TQNameObj> t_message, t_local, t_host;
    if (!ctxt.evalAsOptionalName(message, kTQExecErrorBadCallbackMessage, t_message.Ref()) ||
        !ctxt.evalAsOptionalName(local, kTQExecErrorOpenBadLocalAddress, t_local.Ref()) ||
        !ctxt.evalAsOptionalName(host, kTQExecErrorOpenBadHost, t_host.Ref()))
        return;
    if ((flags & 2) != 0)
        TQExecOpenDatagramSocket(ctxt, name, t_local.Get(), t_message.Get(), t_host.Get());
    else if ((flags & 8) != 0)
        TQExecOpenSecureSocket(ctxt, name, t_local.Get(), t_message.Get(), t_host.Get(), (flags & 16) != 0);
    else
        TQExecOpenSocket(ctxt, name, t_local.Get(), t_message.Get(), t_host.Get());
}

void ReadSocket(TQExecContext &ctxt, TQExpression *name, TQExpression *message, uint32_t form,
                TQExpression *operand, uint32_t kind)
{
    TQValueHolder<TQNameObj> t_name, t_message;
    if (!ctxt.evalAsName(name, kTQExecErrorBadStreamOrCipherOperand, t_name.Ref()) ||
        !ctxt.evalAsOptionalName(message, kTQExecErrorStreamBadOperand, t_message.Ref()))
        return;
    if (form == kRepeatFor)
    {
        uint32_t t_count;
        if (operand == nullptr)
            ctxt.throwError(kTQExecErrorReadBadCount);
        else if (ctxt.evalAsUnsigned(operand, kTQExecErrorReadBadCount, t_count))
            TQExecReadFromSocketFor(ctxt, t_name.Get(), t_count, kind, t_message.Get());
        return;
    }
    if (form != kRepeatUntil)
    {
        ctxt.throwError(kTQExecErrorReadBadForm);
        return;
    }
    TQValueHolder<TQStringObj> t_terminator;
    if (ctxt.evalAsOptionalString(operand, kTQExecErrorReadBadDelimiter, t_terminator.Ref()))
        TQExecReadFromSocketUntil(ctxt, t_name.Get(), t_terminator.Get(), t_message.Get());
}

void WriteSocket(TQExecContext &ctxt, TQExpression *data, TQExpression *name, TQExpression *message)
{
    TQValueHolder<TQStringObj> t_data;
    TQValueHolder<TQNameObj> t_name, t_message;
    if (!ctxt.evalAsString(data, kTQExecErrorStreamBadOperand, t_data.Ref()) ||
        !ctxt.evalAsName(name, kTQExecErrorStreamBadOperand, t_name.Ref()) ||
        !ctxt.evalAsOptionalName(message, kTQExecErrorStreamBadOperand, t_message.Ref()))
        return;
    TQExecWriteToSocket(ctxt, t_name.Get(), t_data.Get(), t_message.Get());
}
// Truncates toward zero, clamped to the 64-bit range (NaN gives 0).
int64_t Truncate64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775807.0)
        return INT64_MAX;
    if (value <= -9223372036854775808.0)
        return INT64_MIN;
    return int64_t(value);
}

enum PositionForm
{
    kPositionEnd,
    kPositionNumber,
    kPositionBad,
};

// A file position as scripts write it: the end-of-file character or "eof",
// else a number.
PositionForm ParsePosition(TQExecContext &ctxt, TQStringRef text, double &r_number)
{
    r_number = 0;
    if ((TQStringGetLength(text) > 0 && TQStringGetCharAtIndex(text, 0) == 4) ||
        TQStringIsEqualToCString(text, "eof", kTQStringCompareCaseless))
        return kPositionEnd;
    return ctxt.convertToReal(text, r_number) ? kPositionNumber : kPositionBad;
}

// The encoding an open asks for: detect for text and binary without a name;
// a name is matched with case, punctuation and leading zeros ignored.
bool OpenEncoding(TQExecContext &ctxt, TQExpression *expression, bool text, uint32_t &r_encoding)
{
    if (expression == nullptr)
    {
        r_encoding = text ? kTQFileEncodingDetect : kTQFileEncodingBinary;
        return true;
    }
    TQStringRef t_name;
    if (!ctxt.evalAsString(expression, kTQExecErrorOpenBadEncoding, t_name))
        return false;
    std::string t_key;
    bool t_binary = TQStringIsEqualToCString(t_name, "binary", kTQStringCompareCaseless);
    bool t_after_digit = false;
    for (uindex_t i = 0; !t_binary && i < TQStringGetLength(t_name); i++)
    {
        unichar_t t_char = TQStringGetCharAtIndex(t_name, i);
        bool t_digit = (t_char >= '1' && t_char <= '9') || (t_char == '0' && t_after_digit);
        if (t_char >= 'A' && t_char <= 'Z')
            t_key += char(t_char - 'A' + 'a');
        else if ((t_char >= 'a' && t_char <= 'z') || t_digit)
            t_key += char(t_char);
        t_after_digit = t_digit;
    }
    TQValueRelease(t_name);
    if (t_binary)
    {
        r_encoding = kTQFileEncodingBinary;
        return true;
    }
    static const struct
    {
        const char *name;
        uint32_t encoding;
    } kNames[] = {
        {"iso88591", kTQFileEncodingNative}, {"native", kTQFileEncodingNative},   {"utf8", kTQFileEncodingUTF8},
        {"utf16", kTQFileEncodingUTF16},     {"utf16le", kTQFileEncodingUTF16LE}, {"utf16be", kTQFileEncodingUTF16BE},
        {"utf32", kTQFileEncodingUTF32},     {"utf32le", kTQFileEncodingUTF32LE}, {"utf32be", kTQFileEncodingUTF32BE},
        {"ascii", UINT32_MAX},               {"macroman", UINT32_MAX},            {"cp1252", UINT32_MAX},
    };
    for (const auto &t_entry : kNames)
        if (t_key == t_entry.name)
        {
            if (t_entry.encoding == UINT32_MAX)
            {
                ctxt.throwError(kTQExecErrorOpenUnsupportedEncoding);
                return false;
            }
            r_encoding = t_entry.encoding;
            return true;
        }
    ctxt.throwError(kTQExecErrorOpenBadEncoding);
    return false;
}

// Releases the values a command evaluated when it ends.
struct Held
{
    TQValueRef value = nullptr;
    ~Held()
    {
        if (value != nullptr)
            TQValueRelease(value);
    }
};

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
        return Fail(lexer, kTQParseErrorOpenNothing);
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableStream, t_entry) != kTQLexToken)
    {
        lexer.backup();
        TQErrorLockCount += 1;
        m_fallback = TQStatementCreate(kTQStatementGo);
        bool t_parsed = m_fallback->parse(lexer) == 1;
        TQErrorLockCount -= 1;
        return t_parsed ? 1 : Fail(lexer, kTQParseErrorOpenBadObject);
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
            return Fail(lexer, kTQParseErrorOpenPrintingNoFormat);
        m_format = TQValueRetain(lexer.getTokenName());
        if (lexer.parseExpression(false, true, m_name) != 1)
            return Fail(lexer, kTQParseErrorOpenPrintingBadDestination);
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) &&
            (!SkipWord(lexer, "options") || lexer.parseExpression(false, true, m_options) != 1))
            return Fail(lexer, kTQParseErrorOpenPrintingBadOptions);
        return 1;
    }
    if (m_target == kSocket && Skip(lexer, kTQTableFactor, kTQTokenFrom, 0) &&
        lexer.parseExpression(false, true, m_local) != 1)
        return Fail(lexer, kTQParseErrorOpenBadLocalAddress);
    (void)Skip(lexer, kTQTableFactor, kTQTokenTo, 11);
    if (lexer.parseExpression(false, true, m_name) != 1)
        return Fail(lexer, kTQParseErrorOpenBadName);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatFor))
    {
        if (lexer.next(t_type) != kTQLexToken)
            return Fail(lexer, kTQParseErrorOpenNoMode);
        if (lexer.lookup(kTQTableOpen, t_entry) != kTQLexToken)
        {
            lexer.backup();
            if (lexer.parseExpression(true, false, m_encoding) != 1)
                return Fail(lexer, kTQParseErrorOpenBadEncoding);
            if (lexer.next(t_type) != kTQLexToken)
                return Fail(lexer, kTQParseErrorOpenBadMode);
            if (lexer.lookup(kTQTableOpen, t_entry) != kTQLexToken)
                return Fail(lexer, kTQParseErrorOpenBadMode);
            if (t_entry->id == kModeBinary)
                return Fail(lexer, kTQParseErrorOpenBinaryWithEncoding);
        }
        if (t_entry->id == kModeText || t_entry->id == kModeBinary)
        {
            if (t_entry->id == kModeText)
                m_flags |= 32;
            else
                m_flags &= uint8_t(~32);
            if (lexer.next(t_type) != kTQLexToken)
                return Fail(lexer, kTQParseErrorOpenNoMode);
            if (lexer.lookup(kTQTableOpen, t_entry) != kTQLexToken)
                return Fail(lexer, kTQParseErrorOpenBadMode);
        }
        m_mode = t_entry->id;
    }
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        (void)SkipNoise(lexer);
        if (lexer.parseExpression(false, true, m_message) != 1)
            return Fail(lexer, kTQParseErrorSocketBadWith);
    }
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        if (!SkipWord(lexer, "verification"))
            lexer.recordParseError(kTQParseErrorSocketBadWith);
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatFor))
        {
            if (!SkipWord(lexer, "host"))
                return Fail(lexer, kTQParseErrorOpenNoHost);
            if (lexer.parseExpression(false, true, m_host) != 1)
                return Fail(lexer, kTQParseErrorOpenBadHost);
        }
    }
    if (Skip(lexer, kTQTableOptions, kTQTokenPreposition, kMiscWithout))
    {
        if (SkipWord(lexer, "verification"))
            m_flags &= uint8_t(~16);
        else
            lexer.recordParseError(kTQParseErrorSocketBadWith);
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
            TQStringRef t_path;
            if (!ctxt.evalAsString(m_name, kTQExecErrorBadStreamOrCipherOperand, t_path))
                return;
            TQArrayRef t_options = nullptr;
            if (m_options != nullptr && !ctxt.evalAsArray(m_options, kTQExecErrorOpenPrintingBadOptions, t_options))
            {
                TQValueRelease(t_path);
                return;
            }
            TQPrintingExecOpenPrintingToDestination(ctxt, m_format, t_path, t_options);
            TQValueRelease(t_path);
            if (t_options != nullptr)
                TQValueRelease(t_options);
            return;
        }
        return (m_flags & 1) != 0 ? TQPrintingExecOpenPrintingWithDialog(ctxt, (m_flags & 4) != 0)
                                  : TQPrintingExecOpenPrinting(ctxt);
    }
    TQNameRef t_name;
    if (!ctxt.evalAsName(m_name, kTQExecErrorBadStreamOrCipherOperand, t_name))
        return;
    Held t_held_name{t_name};
    uint32_t t_encoding;
    if (!OpenEncoding(ctxt, m_encoding, (m_flags & 32) != 0, t_encoding))
        return;
    switch (m_target)
    {
    case kSocket:
        return OpenSocket(ctxt, t_name, m_message, m_local, m_host, m_flags);
    case kDriver:
        return TQFilesExecOpenDriver(ctxt, t_name, m_mode, t_encoding);
    case kFile:
        return TQFilesExecOpenFile(ctxt, t_name, m_mode, t_encoding);
    case kProcess:
        if ((m_flags & 64) != 0)
            return TQFilesExecOpenElevatedProcess(ctxt, t_name, m_mode, t_encoding);
        return TQFilesExecOpenProcess(ctxt, t_name, m_mode, t_encoding);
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
        return Fail(lexer, kTQParseErrorCloseNothing);
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableStream, t_entry) == kTQLexToken)
    {
        m_target = t_entry->id;
        if (m_target != kPrinting && lexer.parseExpression(false, true, m_name) != 1)
            return Fail(lexer, kTQParseErrorCloseBadName);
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
        return Fail(lexer, kTQParseErrorCloseBadStack);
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
            ctxt.throwError(kTQExecErrorCloseNotAStack);
            return;
        }
        return TQInterfaceExecCloseStack(ctxt, t_object.object->getStackObject());
    }
    case kPrinting:
        return TQPrintingExecClosePrinting(ctxt);
    default:
        break;
    }
    TQNameRef t_name;
    if (!ctxt.evalAsName(m_name, kTQExecErrorCloseBadName, t_name))
        return;
    Held t_held_name{t_name};
    switch (m_target)
    {
    case kDriver:
        return TQFilesExecCloseDriver(ctxt, t_name);
    case kFile:
        return TQFilesExecCloseFile(ctxt, t_name);
    case kProcess:
        return TQFilesExecCloseProcess(ctxt, t_name);
    case kSocket:
        return TQExecCloseSocket(ctxt, t_name);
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
            return Fail(lexer, kTQParseErrorKillNoProcess);
    }
    if (lexer.parseExpression(false, true, m_name) != 1)
        return Fail(lexer, kTQParseErrorKillBadName);
    return 1;
}

void TQKillCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_signal = nullptr;
    if (!ctxt.evalAsOptionalString(m_signal, kTQExecErrorKillBadSignal, t_signal))
        return;
    Held t_held_signal{t_signal};
    TQStringRef t_name;
    if (!ctxt.evalAsString(m_name, kTQExecErrorKillBadName, t_name))
        return;
    Held t_held_name{t_name};
    TQFilesExecKillProcess(ctxt, t_name, t_signal);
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
        return Fail(lexer, kTQParseErrorSecureNoSocket);
    if (lexer.parseExpression(false, true, m_name) != 1)
        return Fail(lexer, kTQParseErrorSecureBadName);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        if (!SkipWord(lexer, "verification"))
            return Fail(lexer, kTQParseErrorSecureNoVerification);
        m_verification = 1;
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatFor))
        {
            if (!SkipWord(lexer, "host"))
                return Fail(lexer, kTQParseErrorSecureNoHost);
            if (lexer.parseExpression(false, true, m_host) != 1)
                return Fail(lexer, kTQParseErrorSecureBadHost);
        }
    }
    if (Skip(lexer, kTQTableOptions, kTQTokenPreposition, kMiscWithout))
    {
        if (!SkipWord(lexer, "verification"))
            return Fail(lexer, kTQParseErrorSecureNoVerification);
        m_verification = 0;
    }
    return 1;
}

void TQSecureCommand::exec(TQExecContext &ctxt)
{
    TQValueHolder<TQNameObj> t_name, t_host;
    if (!ctxt.evalAsName(m_name, kTQExecErrorSecureBadName, t_name.Ref()) ||
        !ctxt.evalAsOptionalName(m_host, kTQExecErrorSecureBadHost, t_host.Ref()))
        return;
    TQExecSecureSocket(ctxt, t_name.Get(), m_verification != 0, t_host.Get());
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
        return Fail(lexer, kTQParseErrorReadNoFrom);
    uint16_t t_error;
    m_target = Word(lexer, kTQTableStream, kTQParseErrorReadNoSource, kTQParseErrorReadBadSource, t_error);
    if (m_target == 0)
        return Fail(lexer, t_error);
    if (m_target != kStdin && lexer.parseExpression(false, true, m_name) != 1)
        return Fail(lexer, kTQParseErrorReadBadName);
    if (SkipWord(lexer, "at") && lexer.parseExpression(false, true, m_at_or_message) != 1)
        return Fail(lexer, kTQParseErrorReadBadAt);
    uint32_t t_form = Word(lexer, kTQTableRepeat, kTQParseErrorReadNoCondition, kTQParseErrorReadBadCondition, t_error);
    if (t_form == 0)
        return Fail(lexer, t_error);
    if (t_form == kRepeatWith)
    {
        (void)Skip(lexer, kTQTableShow, kTQTokenWord, 9);
        delete m_at_or_message;
        m_at_or_message = nullptr;
        if (lexer.parseExpression(false, true, m_at_or_message) != 1)
            return Fail(lexer, kTQParseErrorReadBadMessage);
        m_form = m_target == kSocket ? 5 : 7;
        return 1;
    }
    m_form = t_form;
    if (SkipWord(lexer, "no") || SkipWord(lexer, "not"))
        (void)SkipNoise(lexer);
    else if (lexer.parseExpression(false, true, m_operand) != 1)
        return Fail(lexer, kTQParseErrorReadBadOperand);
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
        return Fail(lexer, kTQParseErrorBadDuration);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) && Skip(lexer, kTQTableShow, kTQTokenWord, 9))
    {
        delete m_at_or_message;
        m_at_or_message = nullptr;
        if (lexer.parseExpression(false, true, m_at_or_message) != 1)
            return Fail(lexer, kTQParseErrorReadBadMessage);
    }
    return 1;
}

void TQReadCommand::exec(TQExecContext &ctxt)
{
    double t_duration;
    if (!ctxt.evalAsOptionalDouble(m_duration, 4294967295.0, kTQExecErrorReadBadTimeout, t_duration))
        return;
    TQResultSetEmpty(ctxt);
    if (m_target == kSocket)
        return ReadSocket(ctxt, m_name, m_at_or_message, m_form, m_operand, m_kind);
    TQNameRef t_name = nullptr;
    if (m_target != kStdin && !ctxt.evalAsName(m_name, kTQExecErrorBadStreamOrCipherOperand, t_name))
        return;
    Held t_held_name{t_name};
    bool t_file = m_target == kFile || m_target == kDriver;
    // Scripts count positions from 1; a negative one counts from the end.
    PositionForm t_at = kPositionBad;
    int64_t t_position = 0;
    // The message of a message read is no position.
    if (t_file && m_at_or_message != nullptr && m_form != kRepeatWith)
    {
        TQStringRef t_text;
        if (!ctxt.evalAsString(m_at_or_message, kTQExecErrorCipher, t_text))
            return;
        double t_number;
        t_at = ParsePosition(ctxt, t_text, t_number);
        TQValueRelease(t_text);
        if (t_at == kPositionBad)
        {
            TQResultSetCString(ctxt, "error seeking in file");
            return;
        }
        if (t_at == kPositionNumber && t_number < 0)
        {
            t_at = kPositionEnd;
            t_position = Truncate64(t_number);
        }
        else if (t_at == kPositionNumber)
            t_position = Truncate64(t_number) - 1;
    }
    bool t_driver = m_target == kDriver;
    uint32_t t_unit = m_unit;
    if (m_form == kRepeatFor)
    {
        uint32_t t_count;
        // A whole number written in the script needs no evaluation.
        double t_constant;
        if (m_operand != nullptr && m_operand->getConstantNumber(t_constant) && t_constant >= 0 &&
            t_constant <= 4294967295.0 && t_constant == double(uint32_t(t_constant)))
            t_count = uint32_t(t_constant);
        else if (m_operand == nullptr || !ctxt.evalAsUnsigned(m_operand, kTQExecErrorReadBadCount, t_count))
        {
            if (m_operand == nullptr)
                ctxt.throwError(kTQExecErrorReadBadCount);
            return;
        }
        switch (m_target)
        {
        case kFile:
        case kDriver:
            if (m_at_or_message == nullptr)
                return TQFilesExecReadFromFileFor(ctxt, t_driver, t_name, t_count, m_kind, t_duration, t_unit);
            if (t_at == kPositionEnd)
                return TQFilesExecReadFromFileAtEndFor(ctxt, t_driver, t_name, t_position, t_count, m_kind, t_duration, t_unit);
            return TQFilesExecReadFromFileAtFor(ctxt, t_driver, t_name, t_position, t_count, m_kind, t_duration, t_unit);
        case kProcess:
            return TQFilesExecReadFromProcessFor(ctxt, t_name, t_count, m_kind, t_duration, t_unit);
        case kStdin:
            return TQFilesExecReadFromStdinFor(ctxt, t_count, m_kind, t_duration, t_unit);
        default:
            return;
        }
    }
    if (m_form == kRepeatUntil)
    {
        TQStringRef t_delimiter = nullptr;
        if (!ctxt.evalAsOptionalString(m_operand, kTQExecErrorReadBadDelimiter, t_delimiter))
            return;
        Held t_held_delimiter{t_delimiter};
        switch (m_target)
        {
        case kFile:
        case kDriver:
            if (m_at_or_message == nullptr)
                return TQFilesExecReadFromFileUntil(ctxt, t_driver, t_name, t_delimiter, t_duration, t_unit);
            if (t_at == kPositionEnd)
                return TQFilesExecReadFromFileAtEndUntil(ctxt, t_driver, t_name, t_position, t_delimiter, t_duration, t_unit);
            return TQFilesExecReadFromFileAtUntil(ctxt, t_driver, t_name, t_position, t_delimiter, t_duration, t_unit);
        case kProcess:
            return TQFilesExecReadFromProcessUntil(ctxt, t_name, t_delimiter, t_duration, t_unit);
        case kStdin:
            return TQFilesExecReadFromStdinUntil(ctxt, t_delimiter, t_duration, t_unit);
        default:
            return;
        }
    }
    ctxt.throwError(kTQExecErrorReadBadForm);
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
        return Fail(lexer, kTQParseErrorWriteBadData);
    if (!Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
        return Fail(lexer, kTQParseErrorWriteNoTo);
    uint16_t t_error;
    m_target = Word(lexer, kTQTableStream, kTQParseErrorWriteNoTarget, kTQParseErrorWriteBadTarget, t_error);
    if (m_target == 0)
        return Fail(lexer, t_error);
    if (m_target != kStderr && m_target != kStdout && lexer.parseExpression(false, true, m_name) != 1)
        return Fail(lexer, kTQParseErrorWriteBadName);
    if (SkipWord(lexer, "at"))
    {
        if (lexer.parseExpression(false, true, m_at_or_message) != 1)
            return Fail(lexer, kTQParseErrorWriteBadAtOrMessage);
    }
    else if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) && Skip(lexer, kTQTableShow, kTQTokenWord, 9))
    {
        m_message = true;
        if (lexer.parseExpression(false, true, m_at_or_message) != 1)
            return Fail(lexer, kTQParseErrorWriteBadAtOrMessage);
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
    if (m_target == kSocket)
        return WriteSocket(ctxt, m_data, m_name, m_at_or_message);
    TQStringRef t_data;
    if (!ctxt.evalAsString(m_data, kTQExecErrorStreamBadOperand, t_data))
        return;
    Held t_held_data{t_data};
    if (m_target == kStderr)
        return TQFilesExecWriteToStderr(ctxt, t_data, m_kind);
    if (m_target == kStdout)
        return TQFilesExecWriteToStdout(ctxt, t_data, m_kind);
    TQNameRef t_name;
    if (!ctxt.evalAsName(m_name, kTQExecErrorStreamBadOperand, t_name))
        return;
    Held t_held_name{t_name};
    switch (m_target)
    {
    case kFile:
    case kDriver:
    {
        if (m_at_or_message == nullptr || m_message)
            return TQFilesExecWriteToFile(ctxt, t_name, t_data, m_kind);
        // Unlike read, write takes the position as a zero-based offset.
        TQStringRef t_text;
        if (!ctxt.evalAsString(m_at_or_message, kTQExecErrorStreamBadOperand, t_text))
            return;
        double t_number;
        PositionForm t_at = ParsePosition(ctxt, t_text, t_number);
        TQValueRelease(t_text);
        if (t_at == kPositionEnd)
            return TQFilesExecWriteToFileAtEnd(ctxt, t_name, t_data, m_kind);
        if (t_at == kPositionNumber)
            return TQFilesExecWriteToFileAt(ctxt, t_name, t_data, m_kind, Truncate64(t_number));
        TQResultSetCString(ctxt, "error seeking in file");
        return;
    }
    case kProcess:
        return TQFilesExecWriteToProcess(ctxt, t_name, t_data, m_kind);
    default:
        return;
    }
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
        return Fail(lexer, kTQParseErrorSeekNothing);
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableFactor, t_entry) != kTQLexToken ||
        (t_entry->token_type != kTQTokenTo && t_entry->token_type != kTQTokenFrom))
        return Fail(lexer, kTQParseErrorSeekNoToOrRelative);
    m_mode = t_entry->id;
    if (lexer.parseExpression(false, true, m_position) != 1)
        return Fail(lexer, kTQParseErrorSeekBadPosition);
    if (!Skip(lexer, kTQTableFactor, kTQTokenIn, 0))
        return Fail(lexer, kTQParseErrorSeekNoIn);
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorSeekNothingAfterIn);
    if (!lexer.tokenEquals("file"))
        return Fail(lexer, kTQParseErrorSeekNoFile);
    if (lexer.parseExpression(false, true, m_name) != 1)
        return Fail(lexer, kTQParseErrorSeekBadName);
    return 1;
}

void TQSeekCommand::exec(TQExecContext &ctxt)
{
    TQNameRef t_name;
    if (!ctxt.evalAsName(m_name, kTQExecErrorSeekBadName, t_name))
        return;
    Held t_held_name{t_name};
    TQStringRef t_text;
    if (!ctxt.evalAsString(m_position, 0, t_text))
        return;
    double t_number;
    PositionForm t_at = ParsePosition(ctxt, t_text, t_number);
    TQValueRelease(t_text);
    if (t_at == kPositionEnd)
        return TQFilesExecSeekToEnd(ctxt, t_name);
    if (t_at == kPositionBad)
    {
        ctxt.throwError(kTQExecErrorSeekBadPosition);
        return;
    }
    if (m_mode == kSeekTo)
        return TQFilesExecSeekTo(ctxt, Truncate64(t_number), t_name);
    TQFilesExecSeekRelative(ctxt, Truncate64(t_number), t_name);
}
