// start and stop (stacks in use and the other kinds), insert script,
// cancel and log.

#include "engine/exec/audio-clip-operations.h"
#include "engine/exec/card-navigation.h"
#include "engine/exec/debugging.h"
#include "engine/exec/font-functions.h"
#include "engine/exec/message-sending.h"
#include "engine/exec/pending-operations.h"
#include "engine/exec/player-operations.h"
#include "engine/exec/printing.h"
#include "engine/exec/recording.h"
#include "engine/exec/script-flow.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler-call.h"
#include "engine/script/lexer.h"
#include "engine/script/parameter.h"
#include "engine/script/parse-helpers.h"
#include "engine/script/variable.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"

#include <new>

namespace
{

// Ids from kTQTableStart, kept in m_kind to steer both parse and exec. 0 is not among them,
// because ParseKind returns it on failure.
constexpr uint16_t kKindDrag = 1;
constexpr uint16_t kKindEditing = 2;
constexpr uint16_t kKindMoving = 3;
constexpr uint16_t kKindPlayer = 4;
// 5: "playing".
constexpr uint16_t kKindRecording = 6;
constexpr uint16_t kKindSession = 7;
constexpr uint16_t kKindUsing = 8;

// Chunk ids, as found in a keyword entry; the kObjectType values below are a separate numbering,
// compared with what getType returns.
constexpr uint16_t kChunkStack = 41;
constexpr uint16_t kChunkThis = 10;
constexpr int32_t kObjectTypeStack = kTQObjectTypeStack;
constexpr int32_t kObjectTypeGroup = kTQObjectTypeGroup;
constexpr int32_t kObjectTypePlayer = 53;
constexpr int32_t kObjectTypeAudioClip = 43;

// The start/stop word after the keyword; 0 with the error recorded.
uint16_t ParseKind(TQScriptLexer &lexer, uint16_t nothing, uint16_t unknown)
{
    TQSymbolType t_type;
    // A missing word and an unknown word are reported with different codes, which the caller
    // picks.
    if (lexer.next(t_type) != kTQLexToken)
        return uint16_t(Fail(lexer, nothing));
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableStart, t_entry) != kTQLexToken)
        return uint16_t(Fail(lexer, unknown));
    // "me" and "player" begin the object the chunk reads.
    if (t_entry->id == kKindPlayer)
        lexer.backup();
    // For the other kinds the word stays consumed, so the caller goes on with what follows it.
    return t_entry->id;
}

// The "using" forms: a stack chunk, a font file or a stack name.
bool ParseUsing(TQScriptLexer &lexer, TQChunk *&r_target, TQExpression *&r_font, TQExpression *&r_name,
                uint8_t *x_flags)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return false;
    const TQKeywordEntry *t_entry;
    // Only a word that opens a stack chunk, with id kChunkStack or kChunkThis, goes to the chunk
    // parser; everything else must be a font file or an expression naming a stack.
    bool t_object = lexer.lookupFactor(t_entry) == kTQLexToken && t_entry->token_type == kTQTokenChunk &&
                    (t_entry->id == kChunkStack || t_entry->id == kChunkThis);
    if (t_object)
    {
        lexer.backup();
        r_target = new TQChunk(kTQChunkKindObject);
        return r_target->parse(lexer, false) == 1;
    }
    if (lexer.tokenEquals("font"))
    {
        if (lexer.next(t_type) != kTQLexToken || !lexer.tokenEquals("file"))
            return false;
        if (lexer.parseExpression(false, true, r_font) != 1)
            return false;
        // Stop passes null for x_flags, so "globally" is looked for only by start. Bit 0 records
        // it, and exec tests the same bit.
        if (x_flags != nullptr && lexer.next(t_type) == kTQLexToken)
        {
            if (lexer.tokenEquals("globally"))
                *x_flags |= 1;
            else
                lexer.backup();
        }
        return true;
    }
    lexer.backup();
    return lexer.parseExpression(false, true, r_name) == 1;
}

// Turns a chunk into a stack or throws the error the caller chose; r_stack is set only when the
// result is true.
bool ResolveStack(TQExecContext &ctxt, TQChunk *chunk, uint16_t error, TQObject *&r_stack)
{
    TQObjectPart t_object;
    if (!chunk->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr ||
        t_object.object->getType() != kObjectTypeStack)
    {
        ctxt.throwError(error);
        return false;
    }
    r_stack = t_object.object;
    return true;
}

}  // namespace

// ---- start ----

TQStartCommand::~TQStartCommand()
{
    delete m_target;
    delete m_stack_name;
    delete m_font_path;
}

uint32_t TQStartCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    // m_preset means m_kind was chosen before parse ran, so no kind word is expected in the
    // script.
    if (!m_preset)
    {
        m_kind = ParseKind(lexer, kTQParseErrorStartNothing, kTQParseErrorStartBadWord);
        if (m_kind == 0)
            return 0;
    }
    // On success a "using" form fills exactly one of m_target, m_font_path and m_stack_name, and
    // exec picks its branch by which of them is not null.
    if (m_kind == kKindUsing)
        return ParseUsing(lexer, m_target, m_font_path, m_stack_name, &m_flags)
                   ? 1
                   : Fail(lexer, kTQParseErrorStartBadTarget);
    // Takes no operand: it parses, but exec throws kTQExecErrorNoSessions.
    if (m_kind == kKindSession)
        return 1;
    m_target = new TQChunk(kTQChunkKindObject);
    if (m_target->parse(lexer, false) != 1)
        return Fail(lexer, kTQParseErrorStartBadTarget);
    return 1;
}

void TQStartCommand::exec(TQExecContext &ctxt)
{
    if (m_kind == kKindSession)
    {
        ctxt.throwError(kTQExecErrorNoSessions);
        return;
    }
    if (m_kind == kKindUsing)
    {
        if (m_font_path != nullptr)
        {
            // In secure mode using a font file needs disk permission, and this is checked before
            // the path is even evaluated.
            if (g_secure_mode && !TQExecContextCheckSecurityDisk(ctxt))
            {
                ctxt.throwError(kTQExecErrorSecurityDisk);
                return;
            }
            TQStringRef t_path;
            if (!ctxt.evalAsString(m_font_path, kTQExecErrorStartBadFontPath, t_path))
                return;
            TQFontsExecStartUsingFont(ctxt, t_path, (m_flags & 1) != 0);
            TQValueRelease(t_path);
        }
        else if (m_stack_name != nullptr)
        {
            TQStringRef t_name;
            if (!ctxt.evalAsString(m_stack_name, kTQExecErrorNoStackToUse, t_name))
                return;
            TQEngineExecStartUsingStackByName(ctxt, t_name);
            TQValueRelease(t_name);
        }
        else
        {
            TQObject *t_stack;
            // ResolveStack has already thrown when it returns false, so there is no else.
            if (ResolveStack(ctxt, m_target, kTQExecErrorNoStackToUse, t_stack))
                TQEngineExecStartUsingStack(ctxt, t_stack);
        }
        return;
    }
    TQObjectPart t_object;
    if (!m_target->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr)
    {
        ctxt.throwError(kTQExecErrorNoStackToUse);
        return;
    }
    // From here the object's type, not m_kind, selects the action: a player is started and a group
    // is opened for editing, whatever the kind word was.
    int32_t t_type = t_object.object->getType();
    if (t_type == kObjectTypePlayer)
        TQMultimediaExecStartPlayer(ctxt, t_object.object);
    else if (t_type == kObjectTypeGroup)
        TQInterfaceExecStartEditingGroup(ctxt, t_object.object);
    else
        ctxt.throwError(kTQExecErrorStartCannotStart);
}

// ---- stop ----

TQStopCommand::~TQStopCommand()
{
    delete m_target;
    delete m_stack_name;
    delete m_font_path;
}

uint32_t TQStopCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    m_kind = ParseKind(lexer, kTQParseErrorStopNothing, kTQParseErrorStopBadWord);
    if (m_kind == 0)
        return 0;
    if (m_kind == kKindRecording || m_kind == kKindSession)
        return 1;
    if (m_kind == kKindUsing)
        return ParseUsing(lexer, m_target, m_font_path, m_stack_name, nullptr)
                   ? 1
                   : Fail(lexer, kTQParseErrorStartBadTarget);
    // The target is parsed under the error lock with the lexer saved, because "stop editing" may
    // stand without an object. If nothing parses, editing rewinds and goes on with m_target null,
    // while the other kinds fail.
    TQScriptLexer t_saved;
    t_saved.copy(lexer);
    TQErrorLockCount += 1;
    m_target = new TQChunk(kTQChunkKindObject);
    bool t_parsed = m_target->parse(lexer, false) == 1;
    // Lowered before the result is looked at, since Fail below must be able to record its error.
    TQErrorLockCount -= 1;
    if (!t_parsed)
    {
        delete m_target;
        m_target = nullptr;
        if (m_kind != kKindEditing)
        {
            t_saved.finalize();
            return Fail(lexer, kTQParseErrorStopBadTarget);
        }
        lexer.assign(t_saved);
    }
    t_saved.finalize();
    return 1;
}

// The switch settles the kinds that need no further object handling; the rest go on to the code
// after it, where the kind is tested before the object's type.
void TQStopCommand::exec(TQExecContext &ctxt)
{
    switch (m_kind)
    {
    case kKindDrag:
        return;
    case kKindSession:
        ctxt.throwError(kTQExecErrorNoSessions);
        return;
    case kKindRecording:
        TQMultimediaExecStopRecording(ctxt);
        return;
    case kKindUsing:
        if (m_font_path != nullptr)
        {
            TQStringRef t_path;
            if (!ctxt.evalAsString(m_font_path, kTQExecErrorStartBadFontPath, t_path))
                return;
            TQFontsExecStopUsingFont(ctxt, t_path);
            TQValueRelease(t_path);
        }
        else if (m_stack_name != nullptr)
        {
            TQStringRef t_name;
            if (!ctxt.evalAsString(m_stack_name, kTQExecErrorStopNoTarget, t_name))
                return;
            TQEngineExecStopUsingStackByName(ctxt, t_name);
            TQValueRelease(t_name);
        }
        else
        {
            TQObject *t_stack;
            if (ResolveStack(ctxt, m_target, kTQExecErrorStopNoTarget, t_stack))
                TQEngineExecStopUsingStack(ctxt, t_stack);
        }
        return;
    default:
        break;
    }
    if (m_target == nullptr)
    {
        // Without a target, "stop editing" applies to the default stack.
        if (m_kind == kKindEditing)
            TQInterfaceExecStopEditingDefaultStack(ctxt);
        else
            TQMultimediaExecStopPlaying(ctxt);
        return;
    }
    TQObjectPart t_object;
    if (!m_target->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr)
    {
        ctxt.throwError(kTQExecErrorStopNoTarget);
        return;
    }
    // Editing is decided first because it accepts only a group, while moving takes an object of
    // any type. Only then does the type choose between player and audio clip.
    if (m_kind == kKindEditing)
    {
        if (t_object.object->getType() != kObjectTypeGroup)
            ctxt.throwError(kTQExecErrorStopNotAGroup);
        else
            TQInterfaceExecStopEditingGroup(ctxt, t_object.object);
    }
    else if (m_kind == kKindMoving)
        TQInterfaceExecStopMovingObject(ctxt, t_object.object);
    else if (t_object.object->getType() == kObjectTypePlayer)
        TQMultimediaExecStopPlayer(ctxt, t_object.object);
    else if (t_object.object->getType() == kObjectTypeAudioClip)
        TQMultimediaExecStopAudioClip(ctxt);
    else
        ctxt.throwError(kTQExecErrorStopNoTarget);
}

// ---- insert script ----

TQInsertScriptCommand::~TQInsertScriptCommand()
{
    delete m_object;
}

// Reads "[the] script of OBJECT into WHERE", where only "the" may be left out.
uint32_t TQInsertScriptCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    (void)Skip(lexer, kTQTableFactor, kTQTokenThe, 0);
    if (!Skip(lexer, kTQTableFactor, kTQTokenProperty, kTQPropertyScript) || !Skip(lexer, kTQTableFactor, kTQTokenOf, 0))
        return Fail(lexer, kTQParseErrorInsertNoScriptOf);
    m_object = new TQChunk(kTQChunkKindObject);
    if (m_object->parse(lexer, false) != 1)
        return Fail(lexer, kTQParseErrorInsertBadObject);
    if (!Skip(lexer, kTQTableFactor, kTQTokenPreposition, kTQPrepositionInto))
        return Fail(lexer, kTQParseErrorInsertNoInto);
    TQSymbolType t_type;
    const TQKeywordEntry *t_entry;
    if (lexer.next(t_type) != kTQLexToken || lexer.lookup(kTQTableInsert, t_entry) != kTQLexToken)
        return Fail(lexer, kTQParseErrorInsertBadWhere);
    // m_front keeps the table id of the place word; exec treats 1 as the front and every other id
    // as not the front.
    m_front = t_entry->id;
    return 1;
}

void TQInsertScriptCommand::exec(TQExecContext &ctxt)
{
    TQObjectPart t_object;
    if (!m_object->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr)
    {
        ctxt.throwError(kTQExecErrorInsertScriptNoObject);
        return;
    }
    TQEngineExecInsertScript(ctxt, t_object.object, m_front == 1);
}

// ---- cancel ----

TQCancelCommand::~TQCancelCommand()
{
    delete m_id;
}

uint32_t TQCancelCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQSymbolType t_type;
    // The first word is only peeked at: "printing" leaves m_id null, which exec reads as
    // cancelling the printing, and any other word goes back to begin the id expression.
    if (lexer.next(t_type) == kTQLexToken)
    {
        if (lexer.tokenEquals("printing"))
            return 1;
        lexer.backup();
    }
    if (lexer.parseExpression(false, true, m_id) != 1)
        return Fail(lexer, kTQParseErrorCancelBadId);
    return 1;
}

void TQCancelCommand::exec(TQExecContext &ctxt)
{
    if (m_id == nullptr)
    {
        TQPrintingExecCancelPrinting(ctxt);
        return;
    }
    int32_t t_id;
    if (!ctxt.evalAsInteger(m_id, kTQExecErrorCancelBadId, t_id))
        return;
    TQEngineExecCancel(ctxt, uint32_t(t_id));
}

// ---- log ----

TQLogCommand::~TQLogCommand()
{
    // The parameters are a linked list and need the list's own release function instead of a plain
    // delete.
    TQParameterFreeParsedList(m_parameters);
}

uint32_t TQLogCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!TQParseParameterChain(lexer, m_parameters))
        return Fail(lexer, kTQParseErrorCommandCallParameters);
    // Counted once here so that exec can size its container array without walking the list.
    for (TQParameter *p = m_parameters; p != nullptr && m_parameter_count < UINT16_MAX; p = p->next)
        m_parameter_count += 1;
    return 1;
}

void TQLogCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_message;
    // An empty log message switches logging off: the command returns before it evaluates its
    // parameters, so side effects in them do not happen.
    TQDebuggingGetLogMessage(ctxt, t_message);
    bool t_empty = TQStringIsEmpty(t_message);
    TQValueRelease(t_message);
    if (t_empty)
        return;
    // Falls back to the name "log" when no global message name is set.
    TQNameRef t_name = g_log_message != nullptr ? g_log_message : TQNAME("log");
    TQContainer *t_containers = nullptr;
    // With no parameters t_containers stays null, and the delete[] below does nothing on null.
    if (m_parameter_count > 0)
    {
        t_containers = new (std::nothrow) TQContainer[m_parameter_count];
        if (t_containers == nullptr)
        {
            ctxt.throwError(kTQExecErrorOutOfMemory);
            return;
        }
    }
    // The handler runs only if binding returned true and the context has not failed; either way
    // control goes on to the cleanup.
    if (TQExecBindParameters(ctxt, m_parameters, t_containers, line, column, false) && !ctxt.isFailed())
    {
        ctxt.line = line;
        TQScriptHandler *t_handler = TQExecResolveHandler(ctxt, t_name, false);
        TQExecCallHandler(ctxt, t_handler, m_parameters, t_name, line, column, false, false);
    }
    // The parameters are cleared before the containers they were bound with are destroyed; the
    // other order could leave them referring to freed memory.
    TQExecClearParameters(m_parameters);
    delete[] t_containers;
    if (TQReturnMode == kTQReturnModeForValue)
    {
        TQValueRef t_value = nullptr;
        // The handler returned a value: a copy goes into "it", the local reference is dropped and
        // the result is emptied. If there is no result, or it cannot be copied, the status becomes
        // an error.
        if (TQresult != nullptr && TQresult->copyValue(t_value))
        {
            ctxt.setIt(t_value);
            TQValueRelease(t_value);
            TQResultSetEmpty(ctxt);
        }
        else
            ctxt.status = kTQExecStatusError;
    }
    else if (TQReturnMode == kTQReturnModeForError)
    {
        // A returned error ends here: the result is emptied and the mode set back to plain, so
        // neither carries over to later statements.
        TQResultSetEmpty(ctxt);
        TQReturnMode = kTQReturnModePlain;
    }
}
