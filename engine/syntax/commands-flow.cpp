// do, debugdo, return, quit, wait, assert, include and require; the handler
// words inside a handler, server-tag text, breakpoints, and the locks.

#include "engine/objects/widget/widget-events.h"
#include "engine/objects/widget/widget.h"
#include "engine/exec/containers.h"
#include "engine/exec/control-flow.h"
#include "engine/exec/debugging.h"
#include "engine/exec/locks.h"
#include "engine/exec/script-flow.h"
#include "engine/exec/security.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-helpers.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"
#include "engine/syntax/statement-factory.h"

#include <cmath>

namespace
{

// The do command compares getType() with this id before it casts an object to TQWidget, since the
// static_cast itself checks nothing.
constexpr uint16_t kObjectTypeWidget = 59;

// Miscellaneous-word table ids.
constexpr uint16_t kMiscBrowser = 2;
constexpr uint16_t kMiscCaller = 18;
// The ids from here to kMiscFailure form the run 28 to 31 that assert walks to find its mode, so
// both ends must stay in step with the mode numbers derived from them.
constexpr uint16_t kMiscTrue = 28;
constexpr uint16_t kMiscFailure = 31;
constexpr uint16_t kMiscUrlResult = 43;
constexpr uint16_t kMiscError = 44;
constexpr uint16_t kMiscValue = 45;
// Repeat-word table ids.
constexpr uint16_t kRepeatFor = 2;
// The wait command stores the id of its repeat word as its mode, so this id and its neighbours are
// also the values that wait's exec compares against.
constexpr uint16_t kRepeatUntil = 5;
constexpr uint16_t kRepeatWhile = 6;
constexpr uint16_t kRepeatWith = 7;
// Wait-word table: "messages".
constexpr uint16_t kWaitMessages = 1;
// Lock targets.
constexpr uint32_t kLockColormap = 1;
constexpr uint32_t kLockCursor = 2;
constexpr uint32_t kLockErrors = 3;
constexpr uint32_t kLockMenus = 4;
constexpr uint32_t kLockMessages = 5;
constexpr uint32_t kLockMoves = 6;
constexpr uint32_t kLockRecent = 7;
constexpr uint32_t kLockScreen = 8;
// TQLockCommand::parse changes kLockScreen to this target once it has read the effect words, so
// exec can choose by target alone.
constexpr uint32_t kLockScreenForEffect = 9;
constexpr uint32_t kLockClipboard = 10;
constexpr uint16_t kVisualEffectWord = 1;

// The entry of the next token in the table (token type any), read; null
// with the token put back when it is none.
const TQKeywordEntry *NextEntry(TQScriptLexer &lexer, uint32_t table)
{
    // With no token left there is nothing to put back, so this path returns without a backup.
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return nullptr;
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(table, t_entry) != kTQLexToken)
    {
        lexer.backup();
        return nullptr;
    }
    return t_entry;
}

// Speculative parses: the lexer goes back to where it was.
class SavedLexer
{
public:
    // The copy is taken at construction, so the object has to be created before the first token
    // that may need to be read again.
    explicit SavedLexer(TQScriptLexer &lexer) : m_lexer(lexer) { m_saved.copy(lexer); }
    ~SavedLexer() { m_saved.finalize(); }
    // Copying is ruled out because each object finalizes its own saved lexer and is tied by
    // reference to one live lexer.
    SavedLexer(const SavedLexer &) = delete;
    SavedLexer &operator=(const SavedLexer &) = delete;
    // Only this call moves the lexer back. Leaving the scope without it keeps whatever was read
    // since.
    void restore() { m_lexer.assign(m_saved); }

private:
    TQScriptLexer &m_lexer;
    TQScriptLexer m_saved;
};

// Server scripts are not run by this system.
void TQServerExecInclude(TQExecContext &ctxt, TQStringRef, bool require)
{
    // The error list may be null, in which case no code is recorded, but the status below still
    // marks the statement as failed.
    if (TQExecErrors != nullptr)
        TQExecErrors->addCode(require ? kTQExecErrorRequireNotServed : kTQExecErrorIncludeNotServed, ctxt.line,
                              ctxt.column);
    ctxt.status = kTQExecStatusError;
}

// Text outside server tags is the page itself: once it is out, the handlers
// that produced it have nothing more to say.
void TQServerExecEcho(TQExecContext &ctxt, TQStringRef text)
{
    // If the text cannot be put into the message box, the quit flag is raised as well. The exit
    // flag is set in both cases.
    if (!TQMessageBoxModify(ctxt, kTQMessageBoxSet, text))
        g_quitting = true;
    TQExitAllFlag = true;
}

}  // namespace

// ---- do and debugdo ----

TQDoCommand::~TQDoCommand()
{
    // Parsing can stop before some of these are made, and deleting a null pointer does nothing, so
    // no tests are needed.
    delete m_script;
    delete m_language;
    delete m_widget;
}

// The script expression comes first, then at most one qualifier: a place after "in" or a language
// after the preposition. The debug flag is not set here; exec only reads it.
uint32_t TQDoCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!Expression(lexer, m_script))
        return Fail(lexer, kTQParseErrorDoBadScript);
    if (Skip(lexer, kTQTableFactor, kTQTokenIn, 0))
    {
        // The two fixed words are tried before the general case, because anything else after "in"
        // is parsed as an object chunk.
        if (Skip(lexer, kTQTableOptions, kTQTokenWord, kMiscBrowser))
            m_flags |= kInBrowser;
        else if (Skip(lexer, kTQTableOptions, kTQTokenWord, kMiscCaller))
            m_flags |= kInCaller;
        else
        {
            // The chunk is stored in the field before it is parsed, so the destructor frees it
            // when the parse fails.
            m_widget = new TQChunk(kTQChunkKindObject);
            if (m_widget->parse(lexer, false) != 1)
                return Fail(lexer, kTQParseErrorDoBadWidget);
        }
    }
    else if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, 2))
    {
        if (!Expression(lexer, m_language))
            return Fail(lexer, kTQParseErrorDoBadLanguage);
    }
    return 1;
}

// The tests run in order of precedence: widget, browser, language, debug, caller, plain. A debug
// flag therefore has no effect when a widget, the browser or a language was named. No branch
// returns early, because the script text has to be released at the end.
void TQDoCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_script;
    if (!ctxt.evalAsString(m_script, kTQExecErrorDoOrAnchorBadText, t_script))
        return;
    if (m_widget != nullptr)
    {
        TQObject *t_object = nullptr;
        uint32_t t_part = 0;
        // A failed lookup, a null object and an object of another type all give the same error,
        // and the cast below is reached only for a widget.
        if (!m_widget->getObjectAndPartId(ctxt, t_object, t_part, false) || t_object == nullptr ||
            t_object->getType() != kObjectTypeWidget)
            ctxt.throwError(kTQExecErrorDoNotAWidget);
        else
            TQWidgetExecDo(ctxt, t_script, static_cast<TQWidget *>(t_object));
    }
    else if ((m_flags & kInBrowser) != 0)
        TQExecDoInBrowser(ctxt, t_script);
    else if (m_language != nullptr)
    {
        TQStringRef t_language;
        if (ctxt.evalAsString(m_language, kTQExecErrorDoBadLanguage, t_language))
        {
            TQScriptingExecDoAsAlternateLanguage(ctxt, t_script, t_language);
            TQValueRelease(t_language);
        }
    }
    else if ((m_flags & kDebug) != 0)
        TQDebuggingExecDebugDo(ctxt, t_script, line, column);
    else if ((m_flags & kInCaller) != 0)
        TQEngineExecDoInCaller(ctxt, t_script, line, column);
    else
        TQEngineExecDo(ctxt, t_script, line, column);
    TQValueRelease(t_script);
}

// ---- return ----

TQReturnCommand::~TQReturnCommand()
{
    delete m_value;
    delete m_url_result;
}

// One value is required. An optional "for" or "with" part then selects the mode that exec switches
// on; with neither, m_mode keeps its initial value.
uint32_t TQReturnCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!Expression(lexer, m_value))
        return Fail(lexer, kTQParseErrorReturnBadValue);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatFor))
    {
        if (Skip(lexer, kTQTableOptions, kTQTokenWord, kMiscValue))
            m_mode = kReturnForValue;
        else if (Skip(lexer, kTQTableOptions, kTQTokenWord, kMiscError))
            m_mode = kReturnForError;
        else
            return Fail(lexer, kTQParseErrorReturnBadFor);
        // Returning for a value or an error is accepted only inside a command or function handler.
        // The word is checked first, so a bad word is reported ahead of a bad place.
        TQScriptHandler *t_handler = lexer.getHandler();
        if (t_handler == nullptr ||
            (t_handler->getKind() != kTQHandlerKindCommand && t_handler->getKind() != kTQHandlerKindFunction))
            return Fail(lexer, kTQParseErrorReturnForOutsideHandler);
    }
    else if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        // The word and its expression are both required, and a lack of either gives the same error
        // as a bad return value.
        if (!Skip(lexer, kTQTableOptions, kTQTokenWord, kMiscUrlResult) || !Expression(lexer, m_url_result))
            return Fail(lexer, kTQParseErrorReturnBadValue);
        m_mode = kReturnWithUrlResult;
    }
    return 1;
}

// A plain number leaves by a short path. Everything else is boxed into a value owned by this
// method, handed to the routine for the mode, and released.
void TQReturnCommand::exec(TQExecContext &ctxt)
{
    TQExecValue t_exec;
    if (!ctxt.evalToExecValue(m_value, kTQExecErrorReturnBadValue, t_exec))
        return;
    // A plain number returned stays a number: the caller reads it unboxed.
    // A NaN is boxed, equal only to itself.
    if (m_mode == kReturnPlain && t_exec.type == kTQExecTypeDouble && !std::isnan(t_exec.payload.real))
    {
        TQResultSetReal(ctxt, t_exec.payload.real);
        // The short path skips the status handling at the end of the method, so it has to set the
        // return status itself.
        ctxt.status = kTQExecStatusReturn;
        return;
    }
    TQExecPayload t_boxed;
    // A conversion can report success and still leave the context failed, so both are tested
    // before the boxed value is used.
    if (!ctxt.convertExecValue(t_exec.type, t_exec.payload, kTQExecTypeValue, t_boxed) || ctxt.isFailed())
    {
        ctxt.throwError(kTQExecErrorReturnBadValue);
        return;
    }
    TQValueRef t_value = t_boxed.valueref;
    switch (m_mode)
    {
    case kReturnForValue:
        TQEngineExecReturnValue(ctxt, t_value);
        break;
    case kReturnForError:
        TQEngineExecReturnError(ctxt, t_value);
        break;
    case kReturnWithUrlResult:
    {
        TQValueRef t_url_result;
        // The URL result is evaluated after the main value. If it fails, the main value is already
        // owned and must be released before leaving.
        if (!ctxt.evalAsValue(m_url_result, kTQExecErrorReturnBadValue, t_url_result))
        {
            TQValueRelease(t_value);
            return;
        }
        TQExecReturnWithUrlResult(ctxt, t_value, t_url_result);
        TQValueRelease(t_url_result);
        break;
    }
    default:
        TQEngineExecReturn(ctxt, t_value);
        break;
    }
    TQValueRelease(t_value);
    // An error, not-handled or handler-not-found status left by the calls above is kept. Any other
    // status is replaced by the return status, which would otherwise hide those three.
    if (ctxt.status != kTQExecStatusError && ctxt.status != kTQExecStatusNotHandled &&
        ctxt.status != kTQExecStatusHandlerNotFound)
        ctxt.status = kTQExecStatusReturn;
}

// ---- quit ----

TQQuitCommand::~TQQuitCommand()
{
    delete m_status;
}

// The exit code is optional, so an expression that does not parse is dropped and the command still
// succeeds. The error lock is raised for the attempt and must be lowered on both outcomes.
uint32_t TQQuitCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQErrorLockCount += 1;
    TQExpression *t_status = nullptr;
    if (lexer.parseExpression(false, true, t_status) == 1)
        m_status = t_status;
    else
        delete t_status;
    TQErrorLockCount -= 1;
    return 1;
}

void TQQuitCommand::exec(TQExecContext &ctxt)
{
    // Without an expression the code is 0, so a bare quit passes 0 on.
    int32_t t_status;
    if (!ctxt.evalAsOptionalInteger(m_status, 0, 0, t_status))
        return;
    TQEngineExecQuit(ctxt, t_status);
}

// ---- wait ----

TQWaitCommand::~TQWaitCommand()
{
    delete m_expression;
}

// The command reads an optional repeat word, then either the messages word or an expression, then
// a unit if the mode is "for", and last an optional "with messages".
uint32_t TQWaitCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorWaitNothing);
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableRepeat, t_entry) == kTQLexToken)
        m_mode = t_entry->id;
    else
        lexer.backup();
    // The messages word can stand in place of an expression. m_expression then stays null, and
    // exec recognises this form by that.
    if (Skip(lexer, kTQTableWait, kTQTokenWord, kWaitMessages))
    {
        m_with_messages = 1;
        return 1;
    }
    if (!Expression(lexer, m_expression))
        return Fail(lexer, kTQParseErrorBadDuration);
    // A unit is read only for a duration. The until and while modes take a condition, so a unit
    // word after it is not consumed here.
    if (m_mode == kRepeatFor)
    {
        if (Skip(lexer, kTQTableFactor, kTQTokenFunction, kTQDelayMilliseconds))
            m_unit = kTQDelayMilliseconds;
        else if (Skip(lexer, kTQTableFactor, kTQTokenFunction, kTQDelaySeconds) ||
                 Skip(lexer, kTQTableFactor, kTQTokenChunk, 12))
            m_unit = kTQDelaySeconds;
        else
        {
            (void)Skip(lexer, kTQTableFactor, kTQTokenFunction, kTQDelayTicks);
            // Ticks are the default and their word may be left out: "wait for 30" and "wait for 30
            // ticks" both store a duration of 30 with this unit.
            m_unit = kTQDelayTicks;
        }
    }
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        (void)Skip(lexer, kTQTableWait, kTQTokenWord, kWaitMessages);
        // The flag is set by "with" alone, since the result of skipping the messages word is
        // ignored.
        m_with_messages = 1;
    }
    return 1;
}

void TQWaitCommand::exec(TQExecContext &ctxt)
{
    bool t_with = m_with_messages != 0;
    // A parsed command has no expression only in the messages form, so t_with is true here and the
    // wait is a fixed 60 with no unit.
    if (m_expression == nullptr)
        TQEngineExecWaitFor(ctxt, 60, kTQWaitUnitNone, t_with);
    else if (m_mode == kRepeatUntil)
        TQEngineExecWaitUntil(ctxt, m_expression, t_with);
    else if (m_mode == kRepeatWhile)
        TQEngineExecWaitWhile(ctxt, m_expression, t_with);
    else if (m_mode == kRepeatFor)
    {
        // The duration is evaluated once, before waiting. The until and while calls above receive
        // the expression itself, not a value computed here.
        double t_duration;
        if (!ctxt.evalAsDouble(m_expression, kTQExecErrorWaitBadDuration, t_duration))
            return;
        TQEngineExecWaitFor(ctxt, t_duration, uint16_t(m_unit), t_with);
    }
}

// ---- assert ----

TQAssertCommand::~TQAssertCommand()
{
    delete m_condition;
}

// The parse allows for a mode word that is really the condition. In "assert true" the word is
// first taken as a mode, no condition follows, and the second attempt reads it again as a plain
// condition.
uint32_t TQAssertCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    // The position is saved before the mode word, so that a restore gives this word back too.
    SavedLexer t_saved(lexer);
    for (uint16_t t_id = kMiscTrue; t_id <= kMiscFailure; t_id++)
        if (Skip(lexer, kTQTableOptions, kTQTokenWord, t_id))
        {
            // The ids map to modes 1 to 4: id 28 gives 28 - 28 + 1 = 1 and id 31 gives 4.
            m_mode = t_id - kMiscTrue + 1;
            break;
        }
    if (Expression(lexer, m_condition))
        return 1;
    // The leftover of the failed attempt is freed and the field cleared before it is filled again,
    // so neither a leak nor a second delete in the destructor can follow.
    delete m_condition;
    m_condition = nullptr;
    if (m_mode != kAssertPlain)
    {
        // The first attempt may have recorded errors that no longer apply if the second reading
        // succeeds.
        if (TQParseErrors != nullptr)
            TQParseErrors->clear();
        t_saved.restore();
        m_mode = kAssertPlain;
        if (Expression(lexer, m_condition))
            return 1;
    }
    return Fail(lexer, kTQParseErrorAssertBadCondition);
}

void TQAssertCommand::exec(TQExecContext &ctxt)
{
    bool t_value = false;
    // A condition that cannot be evaluated is an outcome for the assertion to judge, not a failure
    // of the statement. The status is therefore set back to normal and the failure is passed on as
    // t_evaluated.
    bool t_evaluated = ctxt.evalAsBooleanString(m_condition, 0, t_value);
    if (!t_evaluated)
        ctxt.status = kTQExecStatusNormal;
    TQDebuggingExecAssert(ctxt, m_mode, t_evaluated, t_value);
}

// ---- include and require ----

TQIncludeCommand::~TQIncludeCommand()
{
    delete m_file;
}

uint32_t TQIncludeCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!Expression(lexer, m_file))
        return Fail(lexer, kTQParseErrorIncludeBadFile);
    return 1;
}

// The file expression is evaluated first, so a bad one is reported with its own error. With a good
// one the statement still ends in an error status, set by TQServerExecInclude.
void TQIncludeCommand::exec(TQExecContext &ctxt)
{
    TQStringRef t_file;
    if (!ctxt.evalAsString(m_file, kTQExecErrorIncludeBadFile, t_file))
        return;
    TQServerExecInclude(ctxt, t_file, m_require != 0);
    TQValueRelease(t_file);
}

// ---- handler words, server text, breakpoint ----

uint32_t TQHandlerKeywordCommand::parse(TQScriptLexer &lexer)
{
    // Returning 0 refuses the word as a statement, and no error is recorded in this method.
    initPosition(lexer);
    return 0;
}

// The command holds its own reference to the text, which the destructor gives back, so the caller
// may release its own after construction.
TQLiteralTextCommand::TQLiteralTextCommand(TQStringRef text) : m_text(TQValueRetain(text)) {}

TQLiteralTextCommand::~TQLiteralTextCommand()
{
    TQValueRelease(m_text);
}

uint32_t TQLiteralTextCommand::parse(TQScriptLexer &lexer)
{
    // The text came with the constructor, so parsing has only the position to note.
    initPosition(lexer);
    return 1;
}

void TQLiteralTextCommand::exec(TQExecContext &ctxt)
{
    TQServerExecEcho(ctxt, m_text);
}

uint32_t TQBreakpointCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    return 1;
}

void TQBreakpointCommand::exec(TQExecContext &ctxt)
{
    TQDebuggingExecBreakpoint(ctxt, line, column);
}

// ---- lock and unlock ----

TQLockCommand::~TQLockCommand()
{
    delete m_rectangle;
}

// The target id from the lock table is stored as it is, except for the screen, which can become
// the separate effect target.
uint32_t TQLockCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    (void)Skip(lexer, kTQTableFactor, kTQTokenThe, 0);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorLockNothing);
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableLock, t_entry) != kTQLexToken)
        return Fail(lexer, kTQParseErrorLockBadTarget);
    m_target = t_entry->id;
    // The errors target may be followed by a second word of the same table. NextEntry puts back a
    // token that is not in it, so later text is not lost.
    if (m_target == kLockErrors)
        (void)NextEntry(lexer, kTQTableLock);
    else if (m_target == kLockScreen && Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatFor))
    {
        // After "for", both effect words are required. A partial match is an error and does not
        // fall back to a plain screen lock.
        if (!Skip(lexer, kTQTableCommands, kTQTokenCommand, kTQStatementVisual) ||
            !Skip(lexer, kTQTableVisual, kTQTokenVisualEffect, kVisualEffectWord))
            return Fail(lexer, kTQParseErrorLockBadTarget);
        // The target is set before the area is looked for, so the command is complete without one;
        // m_rectangle then stays null.
        m_target = kLockScreenForEffect;
        if (Skip(lexer, kTQTableFactor, kTQTokenIn, 0))
        {
            if (lexer.next(t_type) != kTQLexToken || !(lexer.tokenEquals("rect") || lexer.tokenEquals("rectangle")))
                return Fail(lexer, kTQParseErrorLockNoRect);
            if (!Expression(lexer, m_rectangle))
                return Fail(lexer, kTQParseErrorLockBadRect);
        }
    }
    return 1;
}

void TQLockCommand::exec(TQExecContext &ctxt)
{
    switch (m_target)
    {
    case kLockColormap:
        TQExecLockColormap(ctxt);
        break;
    case kLockCursor:
        TQInterfaceExecLockCursor(ctxt);
        break;
    case kLockErrors:
        TQEngineExecLockErrors(ctxt);
        break;
    case kLockMenus:
        TQInterfaceExecLockMenus(ctxt);
        break;
    case kLockMessages:
        TQEngineExecLockMessages(ctxt);
        break;
    case kLockMoves:
        TQInterfaceExecLockMoves(ctxt);
        break;
    case kLockRecent:
        TQInterfaceExecLockRecent(ctxt);
        break;
    case kLockScreen:
        TQInterfaceExecLockScreen(ctxt);
        break;
    case kLockScreenForEffect:
    {
        // The pointer starts at local storage that lives until the lock call has returned. Null is
        // the default supplied for a command without a rectangle.
        TQRectangle t_storage;
        TQRectangle *t_rectangle = &t_storage;
        if (!ctxt.evalAsOptionalRectangle(m_rectangle, nullptr, kTQExecErrorLockBadRect, t_rectangle))
            return;
        TQInterfaceExecLockScreenForEffect(ctxt, t_rectangle);
        break;
    }
    case kLockClipboard:
        TQPasteboardExecLockClipboard(ctxt);
        break;
    // A target with no case of its own does nothing and raises no error.
    default:
        break;
    }
}

TQUnlockCommand::~TQUnlockCommand()
{
    delete m_effect;
}

// This follows the lock parse up to the target. The screen target then differs: a repeat word
// introduces a visual effect to play on unlocking.
uint32_t TQUnlockCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    (void)Skip(lexer, kTQTableFactor, kTQTokenThe, 0);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorUnlockNothing);
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableLock, t_entry) != kTQLexToken)
        return Fail(lexer, kTQParseErrorUnlockBadTarget);
    m_target = t_entry->id;
    if (m_target == kLockErrors)
        (void)NextEntry(lexer, kTQTableLock);
    else if (m_target == kLockScreen && NextEntry(lexer, kTQTableRepeat) != nullptr)
    {
        (void)Skip(lexer, kTQTableCommands, kTQTokenCommand, kTQStatementVisual);
        // The effect is a complete visual statement that parses its own words; the visual word
        // before it is optional. It is stored before parsing so that the destructor frees it on
        // failure.
        m_effect = TQStatementCreate(kTQStatementVisual);
        if (m_effect->parse(lexer) != 1)
            return Fail(lexer, kTQParseErrorUnlockBadEffect);
    }
    return 1;
}

void TQUnlockCommand::exec(TQExecContext &ctxt)
{
    // The targets match those of lock, except that kLockScreenForEffect has no case here and falls
    // to the default.
    switch (m_target)
    {
    case kLockColormap:
        TQExecUnlockColormap(ctxt);
        break;
    case kLockCursor:
        TQInterfaceExecUnlockCursor(ctxt);
        break;
    case kLockErrors:
        TQEngineExecUnlockErrors(ctxt);
        break;
    case kLockMenus:
        TQInterfaceExecUnlockMenus(ctxt);
        break;
    case kLockMessages:
        TQEngineExecUnlockMessages(ctxt);
        break;
    case kLockMoves:
        TQInterfaceExecUnlockMoves(ctxt);
        break;
    case kLockRecent:
        TQInterfaceExecUnlockRecent(ctxt);
        break;
    case kLockScreen:
        // The presence of an effect, not a separate target, decides how the screen is unlocked.
        if (m_effect != nullptr)
            TQInterfaceExecUnlockScreenWithEffect(ctxt, m_effect);
        else
            TQInterfaceExecUnlockScreen(ctxt);
        break;
    case kLockClipboard:
        TQPasteboardExecUnlockClipboard(ctxt);
        break;
    default:
        break;
    }
}
