// accept, reply and request; play and prepare.

#include "engine/exec/audio-clip-operations.h"
#include "engine/exec/image-operations.h"
#include "engine/exec/network.h"
#include "engine/exec/pending-operations.h"
#include "engine/exec/player-operations.h"
#include "engine/exec/security.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-helpers.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"

#include <initializer_list>

namespace
{

// These ids go with different tokens: 7 is matched in kTQTableRepeat, 12 in kTQTableOptions and 54
// among the chunk words of kTQTableFactor.
constexpr uint16_t kRepeatWith = 7;
constexpr uint16_t kMiscWithout = 12;
constexpr uint16_t kChunkImage = 54;

// The word after "with" in accept, reply and request.
bool SkipWithWord(TQScriptLexer &lexer)
{
    // At most one word is taken. Accept requires one of them; reply and request ignore the result,
    // so there the word may be left out.
    for (const char *t_word : {"message", "callback", "keyword", "empty", "new"})
        if (SkipWord(lexer, t_word))
            return true;
    return false;
}

}  // namespace

// ---- accept ----

TQAcceptCommand::~TQAcceptCommand()
{
    delete m_port;
    delete m_message;
}

uint32_t TQAcceptCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    // At most one of m_secure and m_datagram is set, so the order in which exec tests them makes
    // no difference.
    if (Skip(lexer, kTQTableAccept, kTQTokenWord, 4))
        m_secure = true;
    else if (Skip(lexer, kTQTableAccept, kTQTokenWord, 3))
        m_datagram = true;
    // The fixed part of the statement is one chain: || stops at the first piece that does not fit,
    // and all misfits share one error code. The order of the operands is the order of the words in
    // the script, so it cannot be rearranged.
    if (!Skip(lexer, kTQTableAccept, kTQTokenWord, 0) || !Skip(lexer, kTQTableAccept, kTQTokenWord, 1) ||
        !Skip(lexer, kTQTableAccept, kTQTokenWord, 2) || lexer.parseExpression(false, true, m_port) != 1 ||
        !Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith) || !SkipWithWord(lexer) ||
        lexer.parseExpression(false, true, m_message) != 1)
        return Fail(lexer, kTQParseErrorAcceptBadForm);
    // The clause is optional; without it m_verification keeps the value it had before parse.
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        if (!SkipWord(lexer, "verification"))
            return Fail(lexer, kTQParseErrorSocketBadWith);
        m_verification = true;
    }
    else if (Skip(lexer, kTQTableOptions, kTQTokenPreposition, kMiscWithout) && SkipWord(lexer, "verification"))
        m_verification = false;
    return 1;
}

void TQAcceptCommand::exec(TQExecContext &ctxt)
{
    uint32_t t_port;
    if (!ctxt.evalAsUnsigned(m_port, kTQExecErrorAcceptBadOperand, t_port))
        return;
    // Tested before the cast to uint16_t, which would otherwise wrap: 70000 would become port 4464
    // (70000 - 65536). 65535 itself is still accepted.
    if (t_port > 65535)
    {
        ctxt.throwError(kTQExecErrorAcceptBadOperand);
        return;
    }
    TQNameRef t_message;
    if (!ctxt.evalAsName(m_message, kTQExecErrorAcceptBadOperand, t_message))
        return;
    if (m_datagram)
        TQExecAcceptDatagramConnections(ctxt, uint16_t(t_port), t_message);
    else if (m_secure)
        TQExecAcceptSecureConnections(ctxt, uint16_t(t_port), t_message, m_verification);
    else
        TQExecAcceptConnections(ctxt, uint16_t(t_port), t_message);
    // All three branches come back here, so the name taken by evalAsName is released once.
    TQValueRelease(t_message);
}

// ---- reply and request ----

TQReplyCommand::~TQReplyCommand()
{
    delete m_message;
    delete m_keyword;
}

uint32_t TQReplyCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (Skip(lexer, kTQTableLock, kTQTokenWord, 3))
        m_error = true;
    if (lexer.parseExpression(false, true, m_message) != 1)
        return Fail(lexer, kTQParseErrorReplyBadMessage);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        (void)SkipWithWord(lexer);
        if (lexer.parseExpression(true, false, m_keyword) != 1)
            return Fail(lexer, kTQParseErrorReplyBadKeyword);
    }
    return 1;
}

void TQReplyCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_message = nullptr;
    if (!ctxt.evalAsString(m_message, kTQExecErrorReplyBadMessage, t_message))
        return;
    // An error reply carries only the message; a keyword is evaluated just for the ordinary form.
    if (m_error)
        TQSystemExecReplyError(ctxt, t_message);
    else
    {
        // Starts as null so the release below can tell whether a string was obtained; without a
        // "with" clause there may be none.
        TQStringRef t_keyword = nullptr;
        if (ctxt.evalAsOptionalString(m_keyword, kTQExecErrorReplyBadKeyword, t_keyword))
            TQSystemExecReply(ctxt, t_message, t_keyword);
        if (t_keyword != nullptr)
            TQValueRelease(t_keyword);
    }
    TQValueRelease(t_message);
}

TQRequestCommand::~TQRequestCommand()
{
    delete m_expression;
    delete m_program;
}

// Handles two forms. The one that opens with id 1 of kTQTableAppleEvent stores a part id in m_part
// and may add a keyword; the other reads an expression and a program. exec tells them apart by
// m_part being nonzero.
uint32_t TQRequestCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (Skip(lexer, kTQTableAppleEvent, kTQTokenWord, 1))
    {
        TQSymbolType t_type;
        if (lexer.next(t_type) != kTQLexToken)
            return Fail(lexer, kTQParseErrorRequestNoPart);
        const TQKeywordEntry *t_entry;
        // Id 1 is the opening word itself, so repeating it does not name a part.
        if (lexer.lookup(kTQTableAppleEvent, t_entry) != kTQLexToken || t_entry->id == 1)
            return Fail(lexer, kTQParseErrorRequestBadPart);
        m_part = t_entry->id;
        if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
        {
            (void)SkipWithWord(lexer);
            // m_program does double duty: here it holds the keyword, in the other form the
            // program.
            if (lexer.parseExpression(false, true, m_program) != 1)
                return Fail(lexer, kTQParseErrorRequestBadExpression);
        }
        return 1;
    }
    // Between the expression and the program, the three linking words are each optional.
    if (lexer.parseExpression(false, true, m_expression) != 1)
        return Fail(lexer, kTQParseErrorRequestBadExpression);
    (void)Skip(lexer, kTQTableFactor, kTQTokenFrom, 0);
    (void)Skip(lexer, kTQTableFactor, kTQTokenOf, 0);
    (void)Skip(lexer, kTQTableAnswer, kTQTokenWord, 10);
    if (lexer.parseExpression(false, true, m_program) != 1)
        return Fail(lexer, kTQParseErrorRequestBadProgram);
    return 1;
}

void TQRequestCommand::exec(TQExecContext &ctxt)
{
    if (m_part != 0)
    {
        TQStringRef t_keyword = nullptr;
        if (!ctxt.evalAsOptionalString(m_program, kTQExecErrorRequestBadKeyword, t_keyword))
            return;
        TQSystemExecRequestAppleEvent(ctxt, m_part, t_keyword);
        if (t_keyword != nullptr)
            TQValueRelease(t_keyword);
        return;
    }
    TQStringRef t_expression = nullptr, t_program = nullptr;
    // && leaves t_program null when the expression fails, so each string is released only if it
    // was obtained.
    if (ctxt.evalAsString(m_expression, kTQExecErrorRequestBadExpression, t_expression) &&
        ctxt.evalAsString(m_program, kTQExecErrorRequestBadProgram, t_program))
        TQSystemExecRequestFromProgram(ctxt, t_expression, t_program);
    if (t_expression != nullptr)
        TQValueRelease(t_expression);
    if (t_program != nullptr)
        TQValueRelease(t_program);
}

// ---- play and prepare ----

TQPlayCommand::~TQPlayCommand()
{
    delete m_clip;
    delete m_tempo;
    delete m_at;
    delete m_options;
    delete m_container;
}

// Collects the leading words into flags in a fixed order, then reads the clip, its container and
// the trailing options. A Skip that does not match leaves the word for the next test, so a word
// out of order ends up in the clip expression.
uint32_t TQPlayCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (m_prepare && Skip(lexer, kTQTableFactor, kTQTokenChunk, kChunkImage))
    {
        if (SkipWord(lexer, "file"))
        {
            m_image_file = true;
            return lexer.parseExpression(false, true, m_clip) == 1 ? 1 : Fail(lexer, kTQParseErrorPlayBadClip);
        }
        // Gives back the image word so that the chunk parser reads the whole object reference from
        // its first word.
        lexer.backup();
        m_image_object = true;
        m_container = new TQChunk(kTQChunkKindObject);
        return m_container->parse(lexer, false) == 1 ? 1 : Fail(lexer, kTQParseErrorPlayBadObject);
    }
    if (Skip(lexer, kTQTablePlay, kTQTokenWord, 13))
    {
        m_video = true;
        return lexer.parseExpression(false, true, m_clip) == 1 ? 1 : Fail(lexer, kTQParseErrorPlayBadClip);
    }
    if (Skip(lexer, kTQTablePlay, kTQTokenWord, 9))
    {
        m_video = true;
        if (Skip(lexer, kTQTablePlay, kTQTokenWord, 3))
            m_step_forward = true;
        if (Skip(lexer, kTQTablePlay, kTQTokenWord, 2))
            m_step_back = true;
    }
    m_pause = Skip(lexer, kTQTablePlay, kTQTokenWord, 6);
    m_resume = Skip(lexer, kTQTablePlay, kTQTokenWord, 8);
    m_stop = Skip(lexer, kTQTablePlay, kTQTokenWord, 10);
    if (Skip(lexer, kTQTablePlay, kTQTokenWord, 1))
        m_audio = true;
    if (Skip(lexer, kTQTablePlay, kTQTokenWord, 12))
        m_video = true;
    if (Skip(lexer, kTQTableFactor, kTQTokenChunk, 45))
        m_layer = 45;
    else if (Skip(lexer, kTQTableFactor, kTQTokenChunk, 46))
        m_layer = 46;
    if (Skip(lexer, kTQTablePlay, kTQTokenWord, 7))
        m_player = true;
    if (Skip(lexer, kTQTableFactor, kTQTokenProperty, kTQPropertyId))
        m_lookup = 27;
    // A stop with no video or player word ends here without a clip; exec then takes its null clip
    // branch and stops playing.
    if (m_stop && !m_video && !m_player)
    {
        m_audio = true;
        return 1;
    }
    // With no kind word the statement means audio.
    if (!m_audio && !m_video && !m_player)
        m_audio = true;
    (void)SkipWord(lexer, "url");
    {
        // The clip is tried under the error lock with the lexer saved, since some forms have none.
        // The braces end the life of this t_saved, and the same name is used again further down.
        TQScriptLexer t_saved;
        t_saved.copy(lexer);
        TQErrorLockCount += 1;
        bool t_clip = lexer.parseExpression(false, true, m_clip) == 1;
        TQErrorLockCount -= 1;
        if (!t_clip)
        {
            delete m_clip;
            m_clip = nullptr;
            lexer.assign(t_saved);
        }
        t_saved.finalize();
        // Only stepping and stopping can do without a clip; for the rest a missing one is an
        // error, recorded now that the lock is off.
        if (!t_clip)
            return m_step_forward || m_step_back || m_stop ? 1 : Fail(lexer, kTQParseErrorPlayBadClip);
    }
    if (Skip(lexer, kTQTableFactor, kTQTokenOf, 0))
    {
        m_container = new TQChunk(kTQChunkKindObject);
        if (m_container->parse(lexer, false) != 1)
            return Fail(lexer, kTQParseErrorPlayBadObject);
    }
    if (Skip(lexer, kTQTablePlay, kTQTokenWord, 4))
        m_looping = true;
    // Video and player take "at" and an options string and finish here; audio goes on to a tempo.
    if (m_video || m_player)
    {
        if (SkipWord(lexer, "at") && lexer.parseExpression(false, true, m_at) != 1)
            return Fail(lexer, kTQParseErrorPlayBadAt);
        if (Skip(lexer, kTQTablePlay, kTQTokenWord, 5) && lexer.parseExpression(false, true, m_options) != 1)
            return Fail(lexer, kTQParseErrorPlayBadOptions);
        return 1;
    }
    if (Skip(lexer, kTQTablePlay, kTQTokenWord, 11) && lexer.parseExpression(false, false, m_tempo) != 1)
        return Fail(lexer, kTQParseErrorPlayBadTempo);
    // The last audio operand is optional. A look ahead finds out whether a word is left, and if
    // that word does not begin an expression the lexer rewinds, so it is left to the caller.
    TQScriptLexer t_saved;
    t_saved.copy(lexer);
    TQErrorLockCount += 1;
    TQSymbolType t_type;
    bool t_any = lexer.next(t_type) == kTQLexToken;
    if (t_any)
        lexer.backup();
    if (t_any && lexer.parseExpression(false, true, m_at) != 1)
    {
        delete m_at;
        m_at = nullptr;
        lexer.assign(t_saved);
    }
    TQErrorLockCount -= 1;
    t_saved.finalize();
    return 1;
}

void TQPlayCommand::exec(TQExecContext &ctxt)
{
    // Emptied first, so a result left by an earlier statement cannot be taken for this one's.
    TQResultSetEmpty(ctxt);
    // parse leaves m_clip null for an image object, so this case must come before the null clip
    // test, which would stop playback instead.
    if (m_image_object)
    {
        TQObjectPart t_object;
        if (!m_container->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr ||
            t_object.object->getType() != 54)
        {
            ctxt.throwError(kTQExecErrorPlayBadOperand);
            return;
        }
        return TQGraphicsExecPrepareImage(ctxt, t_object.object);
    }
    if (m_image_file)
    {
        TQStringRef t_path = nullptr;
        if (ctxt.evalAsString(m_clip, kTQExecErrorPlayBadOperand, t_path))
        {
            TQGraphicsExecPrepareImageFile(ctxt, t_path);
            TQValueRelease(t_path);
        }
        return;
    }
    if (m_clip == nullptr)
    {
        if (m_video)
        {
            // The first flag set wins, from top to bottom: step forward together with pause gives
            // step forward. With none set the code is play.
            uint32_t t_code = m_step_forward ? kTQPlayCodeStepForward
                              : m_step_back  ? kTQPlayCodeStepBack
                              : m_pause      ? kTQPlayCodePause
                              : m_stop       ? kTQPlayCodeStop
                              : m_resume     ? kTQPlayCodeResume
                                             : kTQPlayCodePlay;
            return TQMultimediaExecControlCurrentVideo(ctxt, t_code);
        }
        return TQMultimediaExecStopPlaying(ctxt);
    }
    TQObject *t_stack = nullptr;
    if (m_container != nullptr)
    {
        TQObjectPart t_object;
        // Only a stack may contain the clip; the static_cast to TQStack below relies on this test.
        // Without a container t_stack stays null.
        if (!m_container->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr ||
            t_object.object->getType() != kTQObjectTypeStack)
        {
            ctxt.throwError(kTQExecErrorPlayBadOperand);
            return;
        }
        t_stack = t_object.object;
    }
    TQStringRef t_name = nullptr;
    if (!ctxt.evalAsString(m_clip, kTQExecErrorPlayBadOperand, t_name))
        return;
    if (!m_player && !m_video)
    {
        TQMultimediaExecPlayAudioClip(ctxt, static_cast<TQStack *>(t_stack), m_lookup, t_name, m_looping);
        TQValueRelease(t_name);
        return;
    }
    // The same kind of choice for a named clip, but with pause tested first.
    uint32_t t_code = m_pause          ? kTQPlayCodePause
                      : m_step_forward ? kTQPlayCodeStepForward
                      : m_step_back    ? kTQPlayCodeStepBack
                      : m_stop         ? kTQPlayCodeStop
                      : m_resume       ? kTQPlayCodeResume
                                       : kTQPlayCodePlay;
    if (m_player)
        TQMultimediaExecPlayPlayer(ctxt, t_stack, m_lookup, t_name, m_layer, t_code);
    else if (t_code != kTQPlayCodePlay)
        TQMultimediaExecControlVideoClip(ctxt, t_stack, m_lookup, t_name, t_code);
    else
    {
        TQPoint t_storage;
        TQPoint *t_point = &t_storage;
        TQStringRef t_options = nullptr;
        if (ctxt.evalAsOptionalPoint(m_at, nullptr, kTQExecErrorPlayBadAt, t_point) &&
            ctxt.evalAsOptionalString(m_options, kTQExecErrorPlayBadOptions, t_options))
        {
            if (m_prepare)
                TQMultimediaExecPrepareVideoClip(ctxt, t_stack, m_lookup, t_name, m_looping, t_point, t_options);
            else
                TQMultimediaExecPlayVideoClip(ctxt, t_stack, m_lookup, t_name, m_looping, t_point, t_options);
        }
        if (t_options != nullptr)
            TQValueRelease(t_options);
    }
    // Reached by the player, control and play branches alike, even after a bad position or option,
    // so t_name is released once.
    TQValueRelease(t_name);
}
