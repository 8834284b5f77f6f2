// filter; encrypt and decrypt; print.

#include "engine/exec/patterns.h"
#include "engine/exec/pending-operations.h"
#include "engine/exec/printing.h"
#include "engine/exec/security.h"
#include "engine/objects/card/card.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-helpers.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"
#include "foundation/array.h"

#include <initializer_list>

namespace
{

constexpr uint16_t kRepeatWith = 7;
constexpr uint16_t kMiscWithout = 12;
constexpr uint16_t kOperatorAnd = 25;

// "with", "without", "matching", "not matching" or "where" (kind 3).
bool ParseMatch(TQScriptLexer &lexer, uint32_t &r_invert, uint32_t &r_kind)
{
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) || SkipWord(lexer, "matching"))
        r_invert = 0;
    else if (Skip(lexer, kTQTableOptions, kTQTokenPreposition, kMiscWithout))
        r_invert = 1;
    else if (SkipWord(lexer, "not"))
    {
        if (!SkipWord(lexer, "matching"))
            return false;
        r_invert = 1;
    }
    else if (SkipWord(lexer, "where"))
        r_kind = 3;
    else
        return false;
    return true;
}

void ReleaseAll(std::initializer_list<TQStringRef> values)
{
    for (TQStringRef t_value : values)
        if (t_value != nullptr)
            TQValueRelease(t_value);
}

// The filter operations of text and of arrays differ only in what they
// filter: kind 2 by regular expression, 3 by expression, else by wildcard.
template <typename Ref>
Ref Filter(TQExecContext &ctxt, uint32_t kind, Ref source, TQStringRef pattern, TQExpression *expression,
           bool without, bool part, void (*by_wildcard)(TQExecContext &, Ref, TQStringRef, bool, bool, Ref &),
           void (*by_regex)(TQExecContext &, Ref, TQStringRef, bool, bool, Ref &),
           void (*by_expression)(TQExecContext &, Ref, TQExpression *, bool, bool, Ref &))
{
    Ref t_filtered = nullptr;
    if (kind == 2)
        by_regex(ctxt, source, pattern, without, part, t_filtered);
    else if (kind == 3)
        by_expression(ctxt, source, expression, without, part, t_filtered);
    else
        by_wildcard(ctxt, source, pattern, without, part, t_filtered);
    return t_filtered;
}

}  // namespace

// ---- filter ----

TQFilterCommand::~TQFilterCommand()
{
    delete m_source_container;
    delete m_target;
    delete m_source;
    delete m_pattern;
}

uint32_t TQFilterCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    bool t_word = true;
    if (Skip(lexer, kTQTableFactor, kTQTokenPlural, 61))
        m_chunk_type = 61;
    else if (Skip(lexer, kTQTableFactor, kTQTokenPlural, 64))
        m_chunk_type = 64;
    else if (Skip(lexer, kTQTableFactor, kTQTokenPlural, 72))
        m_chunk_type = 72;
    else if (Skip(lexer, kTQTableFactor, kTQTokenFunction, kTQFunctionKeys))
        m_chunk_type = 74;
    else
        t_word = false;
    if (t_word && !Skip(lexer, kTQTableFactor, kTQTokenOf, 0))
        return Fail(lexer, kTQParseErrorFilterBadContainer);
    {
        TQScriptLexer t_saved;
        t_saved.copy(lexer);
        TQErrorLockCount += 1;
        m_source_container = new TQChunk(kTQChunkKindDestination);
        // A container only when the match word follows it: "someList()"
        // begins with a word that is a variable too.
        bool t_chunk = m_source_container->parse(lexer, false) == 1 && ParseMatch(lexer, m_invert, m_kind);
        bool t_source = t_chunk;
        if (!t_chunk)
        {
            delete m_source_container;
            m_source_container = nullptr;
            lexer.assign(t_saved);
            t_source = Factor(lexer, m_source);
        }
        TQErrorLockCount -= 1;
        t_saved.finalize();
        if (!t_source)
            return Fail(lexer, kTQParseErrorFilterBadContainer);
        if (!t_chunk && !ParseMatch(lexer, m_invert, m_kind))
            return Fail(lexer, kTQParseErrorFilterNoMatchWord);
    }
    if (m_kind != 3)
    {
        if (SkipWord(lexer, "regex"))
            m_kind = 2;
        else if (SkipWord(lexer, "wildcard"))
            m_kind = 1;
        (void)SkipWord(lexer, "pattern");
    }
    if (!Expression(lexer, m_pattern))
        return Fail(lexer, kTQParseErrorFilterBadPattern);
    if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, kTQPrepositionInto))
    {
        m_target = new TQChunk(kTQChunkKindDestination);
        if (m_target->parse(lexer, false) != 1)
            return Fail(lexer, kTQParseErrorFilterBadContainer);
    }
    return 1;
}

void TQFilterCommand::exec(TQExecContext &ctxt)
{
    TQExpression *t_source_expression =
        m_source_container != nullptr ? static_cast<TQExpression *>(m_source_container) : m_source;
    TQValueRef t_source;
    if (!ctxt.evalAsValue(t_source_expression, kTQExecErrorFilterBadSource, t_source))
        return;
    TQStringRef t_pattern = nullptr;
    if (m_kind != 3 && !ctxt.evalAsString(m_pattern, kTQExecErrorFilterBadPattern, t_pattern))
    {
        TQValueRelease(t_source);
        return;
    }
    bool t_text = m_chunk_type == 61 || m_chunk_type == 64;
    bool t_without = m_invert != 0;
    TQValueRef t_result = nullptr;
    if (t_text)
    {
        TQStringRef t_string = nullptr;
        if (!ctxt.convertToString(t_source, t_string))
            ctxt.throwError(kTQExecErrorFilterBadSource);
        else
        {
            bool t_lines = m_chunk_type == 61;
            t_result = Filter(ctxt, m_kind, t_string, t_pattern, m_pattern, t_without, t_lines,
                              TQStringsEvalFilterWildcard, TQStringsEvalFilterRegex, TQStringsEvalFilterExpression);
            TQValueRelease(t_string);
        }
    }
    else
    {
        TQArrayRef t_array = nullptr;
        // What is no array filters as the empty one.
        if (!ctxt.convertToArray(t_source, false, t_array))
            t_array = static_cast<TQArrayRef>(TQValueRetain(kTQEmptyArray));
        bool t_keys = m_chunk_type == 74;
        t_result = Filter(ctxt, m_kind, t_array, t_pattern, m_pattern, t_without, t_keys, TQArraysEvalFilterWildcard,
                          TQArraysEvalFilterRegex, TQArraysEvalFilterExpression);
        TQValueRelease(t_array);
    }
    TQValueRelease(t_source);
    if (t_pattern != nullptr)
        TQValueRelease(t_pattern);

    if (t_result != nullptr)
    {
        if (m_target != nullptr)
            (void)m_target->set(ctxt, kTQPrepositionInto, t_result, false);
        else if (m_source_container != nullptr)
            (void)m_source_container->set(ctxt, kTQPrepositionInto, t_result, false);
        else
            ctxt.setIt(t_result);
        TQValueRelease(t_result);
    }
    else if (m_target == nullptr && m_source_container == nullptr)
        ctxt.clearIt();
    if (ctxt.isFailed())
        ctxt.throwError(kTQExecErrorFilterFailed);
}

// ---- encrypt and decrypt ----

TQEncryptCommand::~TQEncryptCommand()
{
    delete m_cipher;
    delete m_source;
    delete m_key;
    delete m_bits;
    delete m_salt;
    delete m_iv;
    delete m_passphrase;
}

uint32_t TQEncryptCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!Expression(lexer, m_source))
        return Fail(lexer, kTQParseErrorEncryptBadSource);
    if (!Skip(lexer, kTQTableEncrypt, kTQTokenWord, 5))
        return Fail(lexer, kTQParseErrorEncryptNoUsing);
    if (Skip(lexer, kTQTableEncrypt, kTQTokenWord, 9))
        m_rsa = true;
    else if (!Factor(lexer, m_cipher))
        return Fail(lexer, kTQParseErrorEncryptBadCipher);
    if (!Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
        return Fail(lexer, kTQParseErrorEncryptNoWith);
    if (m_rsa)
    {
        if (Skip(lexer, kTQTableEncrypt, kTQTokenWord, 10))
            m_rsa_kind = 0;
        else if (Skip(lexer, kTQTableEncrypt, kTQTokenWord, 11))
            m_rsa_kind = 2;
        else
            return Fail(lexer, kTQParseErrorEncryptMissingWord);
        if (!Skip(lexer, kTQTableEncrypt, kTQTokenWord, 2))
            return Fail(lexer, kTQParseErrorEncryptMissingWord);
        if (!Factor(lexer, m_key))
            return Fail(lexer, kTQParseErrorEncryptBadKey);
        if (Skip(lexer, kTQTableFactor, kTQTokenBinary, kOperatorAnd))
        {
            if (!Skip(lexer, kTQTableEncrypt, kTQTokenWord, 12))
                return Fail(lexer, kTQParseErrorEncryptMissingWord);
            if (!Factor(lexer, m_passphrase))
                return Fail(lexer, kTQParseErrorEncryptBadKey);
        }
        return 1;
    }
    if (Skip(lexer, kTQTableEncrypt, kTQTokenWord, 2))
        m_password = false;
    else
        (void)Skip(lexer, kTQTableEncrypt, kTQTokenWord, 3);
    if (!Factor(lexer, m_key))
        return Fail(lexer, kTQParseErrorEncryptBadKey);
    if (Skip(lexer, kTQTableFactor, kTQTokenBinary, kOperatorAnd))
    {
        bool t_iv_next = true;
        if (Skip(lexer, kTQTableEncrypt, kTQTokenWord, 4))
        {
            if (!m_password)
                return Fail(lexer, kTQParseErrorEncryptMissingWord);
            if (!Factor(lexer, m_salt))
                return Fail(lexer, kTQParseErrorEncryptBadSalt);
            t_iv_next = Skip(lexer, kTQTableFactor, kTQTokenBinary, kOperatorAnd);
        }
        if (t_iv_next)
        {
            if (!Skip(lexer, kTQTableEncrypt, kTQTokenWord, 1))
                return Fail(lexer, kTQParseErrorEncryptMissingWord);
            if (!Factor(lexer, m_iv))
                return Fail(lexer, kTQParseErrorEncryptBadIv);
        }
    }
    if (SkipWord(lexer, "at"))
    {
        if (!Factor(lexer, m_bits))
            return Fail(lexer, kTQParseErrorEncryptBadBits);
        if (!Skip(lexer, kTQTableEncrypt, kTQTokenWord, 0))
            return Fail(lexer, kTQParseErrorEncryptNoBit);
    }
    return 1;
}

void TQEncryptCommand::exec(TQExecContext &ctxt)
{
    TQResultSetEmpty(ctxt);
    if (m_rsa)
    {
        TQStringRef t_key = nullptr, t_passphrase = nullptr, t_source = nullptr;
        if (ctxt.evalAsString(m_key, kTQExecErrorBadStreamOrCipherOperand, t_key) &&
            ctxt.evalAsOptionalStringOrDefault(m_passphrase, kTQEmptyString, kTQExecErrorBadStreamOrCipherOperand,
                                               t_passphrase) &&
            ctxt.evalAsString(m_source, kTQExecErrorBadStreamOrCipherOperand, t_source))
        {
            bool t_public = m_rsa_kind != 2;
            if (m_decrypt)
                TQSecurityExecRsaDecrypt(ctxt, t_source, t_public, t_key, t_passphrase);
            else
                TQSecurityExecRsaEncrypt(ctxt, t_source, t_public, t_key, t_passphrase);
        }
        ReleaseAll({t_key, t_passphrase, t_source});
        return;
    }
    TQNameRef t_cipher = nullptr;
    TQStringRef t_key = nullptr, t_salt = nullptr, t_iv = nullptr, t_source = nullptr;
    uint32_t t_bits = 0;
    bool t_ok = ctxt.evalAsName(m_cipher, kTQExecErrorBadStreamOrCipherOperand, t_cipher) &&
                ctxt.evalAsString(m_key, kTQExecErrorBadStreamOrCipherOperand, t_key) &&
                ctxt.evalAsOptionalUnsigned(m_bits, 0, kTQExecErrorBadStreamOrCipherOperand, t_bits);
    // A key length past 16 bits ends the command quietly: "it" keeps what it
    // held and the result stays empty.
    t_ok = t_ok && t_bits <= 65535;
    t_ok = t_ok && ctxt.evalAsOptionalString(m_salt, kTQExecErrorBadStreamOrCipherOperand, t_salt) &&
           ctxt.evalAsOptionalString(m_iv, kTQExecErrorBadStreamOrCipherOperand, t_iv) &&
           ctxt.evalAsString(m_source, kTQExecErrorCipher, t_source);
    if (t_ok)
    {
        if (m_password && m_decrypt)
            TQSecurityExecDecryptWithPassword(ctxt, t_source, t_cipher, t_key, t_salt, t_iv, t_bits);
        else if (m_password)
            TQSecurityExecEncryptWithPassword(ctxt, t_source, t_cipher, t_key, t_salt, t_iv, t_bits);
        else if (m_decrypt)
            TQSecurityExecDecryptWithKey(ctxt, t_source, t_cipher, t_key, t_iv, t_bits);
        else
            TQSecurityExecEncryptWithKey(ctxt, t_source, t_cipher, t_key, t_iv, t_bits);
    }
    if (t_cipher != nullptr)
        TQValueRelease(t_cipher);
    ReleaseAll({t_key, t_salt, t_iv, t_source});
}

// ---- print ----

TQPrintCommand::~TQPrintCommand()
{
    delete m_object;
    delete m_first;
    delete m_second;
    delete m_third;
    delete m_initial;
}

uint32_t TQPrintCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (SkipWord(lexer, "anchor"))
    {
        m_kind = 6;
        if (!Expression(lexer, m_first))
            return Fail(lexer, kTQParseErrorPrintAnchorBadName);
        if (!SkipWord(lexer, "at"))
            return Fail(lexer, kTQParseErrorPrintAnchorNoAt);
        return Expression(lexer, m_third) ? 1 : Fail(lexer, kTQParseErrorPrintAnchorBadPoint);
    }
    if (SkipWord(lexer, "link"))
    {
        m_kind = 7;
        if (!Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
            return Fail(lexer, kTQParseErrorPrintLinkNoTo);
        if (SkipWord(lexer, "anchor"))
            m_kind = 10;
        else if (SkipWord(lexer, "url"))
            m_kind = 11;
        if (!Expression(lexer, m_second))
            return Fail(lexer, kTQParseErrorPrintLinkBadTarget);
        if (!Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) || !(SkipWord(lexer, "rect") || SkipWord(lexer, "rectangle")))
            return Fail(lexer, kTQParseErrorPrintLinkNoRect);
        return Expression(lexer, m_third) ? 1 : Fail(lexer, kTQParseErrorPrintLinkBadRect);
    }
    bool t_unicode = SkipWord(lexer, "unicode");
    if (t_unicode && !SkipWord(lexer, "bookmark"))
        return Fail(lexer, kTQParseErrorPrintUnicodeNoBookmark);
    if (t_unicode || SkipWord(lexer, "bookmark"))
    {
        m_kind = t_unicode ? 9 : 8;
        if (!Expression(lexer, m_first))
            return Fail(lexer, kTQParseErrorPrintBookmarkBadTitle);
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
        {
            if (!SkipWord(lexer, "level"))
                return Fail(lexer, kTQParseErrorPrintBookmarkNoLevel);
            if (!Expression(lexer, m_second))
                return Fail(lexer, kTQParseErrorPrintBookmarkBadLevel);
        }
        if (SkipWord(lexer, "at") && !Expression(lexer, m_third))
            return Fail(lexer, kTQParseErrorPrintBookmarkBadPosition);
        if (SkipWord(lexer, "initially"))
        {
            if (SkipWord(lexer, "open"))
                m_closed = 0;
            else if (SkipWord(lexer, "closed"))
                m_closed = 1;
            else if (!Expression(lexer, m_initial))
                return Fail(lexer, kTQParseErrorPrintBookmarkBadInitial);
        }
        return 1;
    }
    TQSymbolType t_type;
    if (lexer.next(t_type) == kTQLexToken)
    {
        const TQKeywordEntry *t_entry;
        if (lexer.lookup(kTQTableShow, t_entry) == kTQLexToken)
        {
            switch (t_entry->id)
            {
            case 7:
            case 1:
                m_kind = t_entry->id == 7 ? 4 : 1;
                if (!Skip(lexer, kTQTableFactor, kTQTokenPlural, 46))
                    return Fail(lexer, kTQParseErrorPrintBadObject);
                (void)Skip(lexer, kTQTableFactor, kTQTokenOf, 0);
                break;
            case 4:
                m_kind = 2;
                (void)Skip(lexer, kTQTableShow, kTQTokenWord, 4);
                return 1;
            case 5:
            {
                lexer.backup();
                TQScriptLexer t_saved;
                t_saved.copy(lexer);
                TQErrorLockCount += 1;
                m_object = new TQChunk(kTQChunkKindObject);
                if (m_object->parse(lexer, false) != 1)
                {
                    delete m_object;
                    m_object = nullptr;
                    lexer.assign(t_saved);
                }
                TQErrorLockCount -= 1;
                t_saved.finalize();
                break;
            }
            default:
                lexer.backup();
                break;
            }
        }
        else
            lexer.backup();
    }
    if (m_object == nullptr)
    {
        if (lexer.next(t_type) == kTQLexToken)
        {
            lexer.backup();
            if (!SkipWord(lexer, "from") && !SkipWord(lexer, "into"))
            {
                m_object = new TQChunk(kTQChunkKindObject);
                if (m_object->parse(lexer, false) != 1)
                    return Fail(lexer, kTQParseErrorPrintBadObject);
            }
            else
                lexer.backup();
        }
    }
    if (m_object != nullptr && Skip(lexer, kTQTableFactor, kTQTokenPlural, 46))
        m_kind = 5;
    if (Skip(lexer, kTQTableFactor, kTQTokenFrom, 0))
    {
        if (!Expression(lexer, m_first))
            return Fail(lexer, kTQParseErrorPrintBadFrom);
        if (!Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
            return Fail(lexer, kTQParseErrorPrintNoTo);
        if (!Expression(lexer, m_second))
            return Fail(lexer, kTQParseErrorPrintBadTo);
    }
    if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, kTQPrepositionInto))
    {
        (void)(SkipWord(lexer, "rect") || SkipWord(lexer, "rectangle"));
        if (!Expression(lexer, m_third))
            return Fail(lexer, kTQParseErrorPrintBadRect);
    }
    return 1;
}

void TQPrintCommand::exec(TQExecContext &ctxt)
{
    switch (m_kind)
    {
    case 6:
    {
        TQStringRef t_name;
        if (!ctxt.evalAsString(m_first, kTQExecErrorDoOrAnchorBadText, t_name))
            return;
        TQPoint t_point;
        if (ctxt.evalAsPoint(m_third, kTQExecErrorPrintAnchorBadPoint, t_point))
            TQPrintingExecPrintAnchor(ctxt, t_name, t_point);
        TQValueRelease(t_name);
        return;
    }
    case 7:
    case 10:
    case 11:
    {
        TQStringRef t_target;
        if (!ctxt.evalAsString(m_second, kTQExecErrorPrintLinkBadTarget, t_target))
            return;
        TQRectangle t_rect;
        if (ctxt.evalAsRectangle(m_third, kTQExecErrorPrintLinkBadRect, t_rect))
            TQPrintingExecPrintLink(ctxt, m_kind == 10 ? 1 : m_kind == 11 ? 2 : 0, t_target, t_rect);
        TQValueRelease(t_target);
        return;
    }
    case 8:
    case 9:
    {
        TQValueRef t_title = nullptr;
        if (m_kind == 9)
        {
            TQDataRef t_data;
            if (!ctxt.evalAsData(m_first, kTQExecErrorPrintBookmarkBadTitle, t_data))
                return;
            t_title = t_data;
        }
        else
        {
            TQStringRef t_string;
            if (!ctxt.evalAsString(m_first, kTQExecErrorPrintBookmarkBadTitle, t_string))
                return;
            t_title = t_string;
        }
        uint32_t t_level;
        TQPoint t_storage;
        TQPoint *t_point = &t_storage;
        bool t_ok = ctxt.evalAsOptionalUnsigned(m_second, 0, kTQExecErrorPrintBookmarkBadLevel, t_level) &&
                    ctxt.evalAsOptionalPoint(m_third, nullptr, kTQExecErrorPrintBookmarkBadPosition, t_point);
        bool t_closed = m_closed != 0;
        if (t_ok && m_initial != nullptr)
        {
            TQStringRef t_state;
            t_ok = ctxt.evalAsString(m_initial, kTQExecErrorPrintBookmarkBadInitial, t_state);
            if (t_ok)
            {
                t_closed = TQStringIsEqualToCString(t_state, "closed", kTQStringCompareExact);
                t_ok = t_closed || TQStringIsEqualToCString(t_state, "open", kTQStringCompareExact);
                TQValueRelease(t_state);
                if (!t_ok)
                    ctxt.throwError(kTQExecErrorPrintBookmarkBadInitial);
            }
        }
        if (t_ok && m_kind == 9)
            TQPrintingExecPrintUnicodeBookmark(ctxt, static_cast<TQDataRef>(t_title), t_point, t_level, t_closed);
        else if (t_ok)
            TQPrintingExecPrintBookmark(ctxt, static_cast<TQStringRef>(t_title), t_point, t_level, t_closed);
        TQValueRelease(t_title);
        return;
    }
    case 2:
        return TQPrintingExecPrintBreak(ctxt);
    default:
        break;
    }
    TQObjectPart t_object;
    if (m_object != nullptr && m_kind != 5 && !m_object->getObjectChecked(ctxt, t_object, true))
    {
        ctxt.throwError(m_kind == 3 ? kTQExecErrorPrintNotCardOrStack : kTQExecErrorPrintNotAStack);
        return;
    }
    TQPoint t_from;
    TQPoint t_to;
    if (m_first != nullptr && (!ctxt.evalAsPoint(m_first, kTQExecErrorPrintBadAreaPoint, t_from) ||
                               !ctxt.evalAsPoint(m_second, kTQExecErrorPrintBadAreaPoint, t_to)))
        return;
    bool t_area = m_first != nullptr;
    if (m_kind == 5)
    {
        int32_t t_count;
        if (!ctxt.evalAsInteger(m_object, kTQExecErrorPrintBadCount, t_count))
            return;
        return t_area ? TQPrintingExecPrintSomeCardsArea(ctxt, t_count, t_from, t_to)
                      : TQPrintingExecPrintSomeCards(ctxt, t_count);
    }
    int32_t t_type = t_object.object != nullptr ? t_object.object->getType() : 0;
    if (m_kind == 1 || m_kind == 4 || t_type == kTQObjectTypeStack)
    {
        if (t_object.object != nullptr && t_type != kTQObjectTypeStack)
        {
            ctxt.throwError(kTQExecErrorPrintNotAStack);
            return;
        }
        TQStack *t_stack = static_cast<TQStack *>(t_object.object);
        bool t_marked = m_kind == 4;
        return t_area ? TQPrintingExecPrintAllCardsArea(ctxt, t_stack, t_marked, t_from, t_to)
                      : TQPrintingExecPrintAllCards(ctxt, t_stack, t_marked);
    }
    if (t_object.object != nullptr && t_type != kTQObjectTypeCard)
    {
        ctxt.throwError(kTQExecErrorPrintNotCardOrStack);
        return;
    }
    TQCard *t_card = static_cast<TQCard *>(t_object.object);
    if (m_third != nullptr)
    {
        TQRectangle t_rect;
        if (!ctxt.evalAsRectangle(m_third, kTQExecErrorPrintBadRect, t_rect))
            return;
        return t_area ? TQPrintingExecPrintCardAreaIntoRect(ctxt, t_card, t_from, t_to, t_rect)
                      : TQPrintingExecPrintCardIntoRect(ctxt, t_card, t_rect);
    }
    t_area ? TQPrintingExecPrintCardArea(ctxt, t_card, t_from, t_to) : TQPrintingExecPrintCard(ctxt, t_card);
}
