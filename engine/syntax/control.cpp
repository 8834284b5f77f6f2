/*
 * Implements the control statements of a script language: conditionals, loops, multi-way choice,
 * error handling, jumps and declarations. Each is an object made by TQControlStatementCreate,
 * filled by parse(), which reads the lexer and builds lists of nested statements, and later run by
 * exec(). Lists run through RunList, which stops at the first status other than normal; jumps
 * report through that status, and the enclosing loop, switch or try absorbs it or hands it
 * outwards. Declarations do their work in parse() and have an empty exec(). The nesting count,
 * TQTryDepth, TQExitAllFlag and the error lists are shared state, and a normal status has to be
 * read together with TQExitAllFlag.
 */
#include "engine/syntax/control.h"

#include "engine/exec/control-flow.h"
#include "engine/exec/text-chunks.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/run-loop.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/expression.h"
#include "engine/script/handler-call.h"
#include "engine/script/handler.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-factories.h"
#include "engine/script/parse-helpers.h"
#include "engine/script/variable-access.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <cstdio>
#include <new>

namespace
{

// Repeat forms (the words of the repeat table).
constexpr uint16_t kFormEach = 1;
// These values are compared with, or stored from, the id of a keyword-table entry, so each must
// stay equal to the id its word has there. The same holds for the units and the exit targets
// below.
constexpr uint16_t kFormFor = 2;
// Also what a bare "repeat" gets, with nothing after it on the line.
constexpr uint16_t kFormForever = 3;
constexpr uint16_t kFormStep = 4;
constexpr uint16_t kFormUntil = 5;
constexpr uint16_t kFormWhile = 6;
constexpr uint16_t kFormWith = 7;
constexpr uint16_t kFormTimes = 8;

// Units of "repeat for each".
constexpr uint16_t kUnitByte = 1;
constexpr uint16_t kUnitCodepoint = 3;
constexpr uint16_t kUnitCodeunit = 4;
constexpr uint16_t kUnitItem = 9;
constexpr uint16_t kUnitLine = 10;
constexpr uint16_t kUnitParagraph = 11;
constexpr uint16_t kUnitToken = 14;
constexpr uint16_t kUnitSentence = 15;
constexpr uint16_t kUnitWord = 16;
constexpr uint16_t kUnitTrueWord = 17;
// Elements and keys are collected from an array before the first round, while the text units are
// cut from the string as the loop goes on.
constexpr uint16_t kUnitElement = 22;
constexpr uint16_t kUnitKey = 23;

// Exit targets.
constexpr uint16_t kExitTop = 1;
constexpr uint16_t kExitRepeat = 2;
constexpr uint16_t kExitSwitch = 3;
// Names no target by itself: the next word must have the id kExitTop, and the status is then the
// same as for kExitTop alone.
constexpr uint16_t kExitTo = 4;

// How deeply structures may nest. Scripts come from outside; beyond this a
// parse fails rather than exhausting the machine stack in the parse, the run
// or the destruction of the nested lists.
constexpr uint32_t kNestingLimit = 500;
// Counts the structure parses in progress, not the structures in a script. Loops that follow one
// another each take it up by 1 and down again; 501 of them inside each other bring it to 501, and
// the innermost one fails.
uint32_t s_nesting = 0;

// The parse() of if, repeat, switch and try each hold one guard as a local, so the count goes down
// again on every return, failures included. A bare increment would stay behind after a failed
// parse and use up the depth left for later ones.
class NestingGuard
{
public:
    NestingGuard() { s_nesting += 1; }
    ~NestingGuard() { s_nesting -= 1; }
    // A copy would count down without ever having counted up.
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;
    bool tooDeep() const { return s_nesting > kNestingLimit; }
};

bool DebuggerActive()
{
    return g_tracing || g_breakpoint_count > 0;
}

// A TQTryDepth above zero means that a try statement is running and takes the error itself, so the
// debugger must not stop on it. Locked error dialogs turn the offer off as well.
bool MayOfferToDebugger()
{
    return DebuggerActive() && TQTryDepth <= 0 && !g_lockerrordialogs;
}

// The next token, with its command-table entry when it is one of its words.
TQLexResult NextWord(TQScriptLexer &lexer, TQSymbolType &r_type, const TQKeywordEntry *&r_entry)
{
    r_entry = nullptr;
    TQLexResult t_read = lexer.next(r_type);
    // The command table is asked for identifiers only, so a quoted literal or a sign gets no entry
    // even if its text matches a command. Callers have to test r_entry for null before they look
    // at its token_type.
    if (t_read == kTQLexToken && r_type == kTQSymbolIdentifier &&
        lexer.lookup(kTQTableCommands, r_entry) != kTQLexToken)
        r_entry = nullptr;
    return t_read;
}

// Tells the words that divide or close a structure from those that begin a statement. ParseBlock,
// the switch and the try test the words they handle themselves first, because this returns true
// for those as well. A null entry, as NextWord gives for plain names, is no structure word.
bool IsStructure(const TQKeywordEntry *entry)
{
    if (entry == nullptr)
        return false;
    switch (entry->token_type)
    {
    case kTQTokenCase:
    case kTQTokenCatch:
    case kTQTokenDefault:
    case kTQTokenThen:
    case kTQTokenElse:
    case kTQTokenEnd:
    case kTQTokenFinally:
        return true;
    default:
        return false;
    }
}

// A name a declaration or loop may take: an identifier that is neither a
// built-in word nor a constant.
bool IsFreeName(TQScriptLexer &lexer, TQSymbolType type)
{
    if (type != kTQSymbolIdentifier)
        return false;
    const TQKeywordEntry *t_entry;
    if (lexer.lookupFactor(t_entry) == kTQLexToken)
        return false;
    TQExpression *t_constant = nullptr;
    if (lexer.findConstant(t_constant) == kTQLexToken)
    {
        // A match hands over an expression that the caller has to delete; only the answer is
        // wanted here.
        delete t_constant;
        return false;
    }
    return true;
}

// The token is used up whether it matches or not. That is enough for the callers here, as each of
// them fails the parse on false. Only an identifier matches, so a quoted "if" does not end an if.
bool NextIsWord(TQScriptLexer &lexer, const char *word)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return false;
    if (t_type == kTQSymbolIdentifier && lexer.tokenEquals(word))
        return true;
    return false;
}

// Appends a statement made from the current token; 0 with the code recorded
// when the token is no word (non_word) or the statement fails (failed).
bool AppendStatement(TQScriptLexer &lexer, TQSymbolType type, const TQKeywordEntry *entry, TQStatement *&x_first,
                     TQStatement *&x_last, uint16_t non_word, uint16_t failed)
{
    TQStatement *t_statement = TQStatementCreateForLine(lexer, type, entry);
    if (t_statement == nullptr)
        return Fail(lexer, non_word) != 0;
    // The statement joins the list before it is parsed, so the destructor of the structure that
    // owns the list frees it even when its parse fails halfway.
    if (x_last == nullptr)
        x_first = t_statement;
    else
        x_last->next = t_statement;
    x_last = t_statement;
    if (t_statement->parse(lexer) != 1)
        return Fail(lexer, failed) != 0;
    return true;
}

// Each statement gives its own count, so nested structures add their contents: an if with two
// simple statements in its then list and one in its else list counts 4. An empty list counts 0.
uint32_t CountList(TQStatement *first)
{
    uint32_t t_count = 0;
    for (; first != nullptr; first = first->next)
        t_count += first->countStatements();
    return t_count;
}

// Runs one statement, offering a failure to the debugger first when it may
// take it (code 0: never); the status it ends with.
[[gnu::always_inline]] inline uint32_t RunStatement(TQExecContext &ctxt, TQStatement *statement, uint16_t code)
{
    for (;;)
    {
        // Set again on each attempt, since statements nested in this one move the position while
        // they run.
        ctxt.line = statement->line;
        ctxt.column = statement->column;
        ctxt.status = kTQExecStatusNormal;
        statement->exec(ctxt);
        uint32_t t_status = ctxt.status;
        // The status is taken out and the context set back to normal before the deferred actions
        // run, so they do not start under an error or an exit. The caller gets the status as the
        // return value only and has to write it into ctxt.status itself if it is to travel
        // further.
        ctxt.status = kTQExecStatusNormal;
        TQEngineRunDeferredActions();
        // Exits, "next repeat" and passes are no failures and go straight back, whatever the
        // debugger's state.
        if (t_status != kTQExecStatusError || code == 0 || !MayOfferToDebugger())
            return t_status;
        // True sends the loop round, and the whole statement runs again from its beginning. False
        // accepts the failure.
        if (!ctxt.sendTraceError(statement->line, statement->column, code))
            return t_status;
    }
}

// Runs a list without recording its own code; the first status other than
// 1, or 1 at the end or when an exit to the top is in progress. r_failed
// receives the statement that ended it.
[[gnu::always_inline]] inline uint32_t RunList(TQExecContext &ctxt, TQStatement *first, uint16_t debugger_code,
                                               TQStatement *&r_failed)
{
    r_failed = nullptr;
    for (TQStatement *t_statement = first; t_statement != nullptr; t_statement = t_statement->next)
    {
        if (DebuggerActive())
        {
            // The step comes before the statement runs. If the exit flag is up when it returns,
            // the statement is left out and r_failed stays null.
            ctxt.debugStep(t_statement->line, t_statement->column);
            if (TQExitAllFlag)
                return kTQExecStatusNormal;
        }
        uint32_t t_status = RunStatement(ctxt, t_statement, debugger_code);
        if (t_status == kTQExecStatusNormal)
        {
            // The statement ended normally, yet the flag cuts off the rest of the list. The status
            // alone does not tell this from a finished list, so a caller that means to go on
            // afterwards must test TQExitAllFlag.
            if (TQExitAllFlag)
                return kTQExecStatusNormal;
            continue;
        }
        // Set for each status other than normal, so after an exit or a pass it names the statement
        // that made the jump, not one that went wrong.
        r_failed = t_statement;
        return t_status;
    }
    return kTQExecStatusNormal;
}

// A loop round runs its body through this without a call of its own.
[[gnu::always_inline]] inline uint32_t RunRecordingList(TQExecContext &ctxt, TQStatement *first, uint16_t error)
{
    TQStatement *t_failed;
    uint32_t t_status = RunList(ctxt, first, error, t_failed);
    if (t_status != kTQExecStatusError)
        return t_status;
    // While an exit to the top is in progress the error is dropped: no code is recorded, and the
    // list ends as normal.
    if (TQExitAllFlag)
        return kTQExecStatusNormal;
    // Comes on top of what the failed statement recorded itself, so an error deep inside nested
    // structures gains one such code at each list it leaves through here. A normal or jump status
    // never gets this far, so t_failed is set.
    if (TQExecErrors != nullptr)
        TQExecErrors->addCode(error, t_failed->line, t_failed->column);
    return kTQExecStatusError;
}

}  // namespace

// The form of RunRecordingList that other code can call; the if and the switch run their lists
// through it. ctxt.status is left normal by the statements that ran, so the caller must store the
// returned status. A null list runs nothing and gives the normal status.
uint32_t TQExecStatementList(TQExecContext &ctxt, TQStatement *first, uint16_t error)
{
    return RunRecordingList(ctxt, first, error);
}

// Runs the body once and decides whether the loop goes on: true ends the loop with r_status as its
// result, false asks for another round. The loop forms in TQRepeatStatement all run their rounds
// through this, so exits, the abort key and the debugger act alike in each of them.
bool TQExecRunLoopRound(TQExecContext &ctxt, TQStatement *body, uint16_t line, uint16_t column, uint32_t &r_status)
{
    uint32_t t_status = RunRecordingList(ctxt, body, kTQExecErrorLoopStatementFailed);
    // Needs a test of its own, because a normal status would otherwise pass for a finished round
    // and the loop would start another one.
    if (t_status == kTQExecStatusNormal && TQExitAllFlag)
    {
        r_status = kTQExecStatusNormal;
        return true;
    }
    // "exit repeat" is used up by the innermost loop. Handed on as it is, it would end the loops
    // around this one as well.
    if (t_status == kTQExecStatusExitRepeat)
    {
        r_status = kTQExecStatusNormal;
        return true;
    }
    // "next repeat" only cut the body short and counts as a finished round. Any other status, such
    // as an error or an exit from the handler, ends the loop and goes outwards unchanged.
    if (t_status != kTQExecStatusNormal && t_status != kTQExecStatusNextRepeat)
    {
        r_status = t_status;
        return true;
    }
    // Asked after each round that would go on, even one with an empty body, which is what lets a
    // user stop a "repeat forever" with no exit in it. Without a UI driver there is no key to ask
    // for.
    if (g_ui_driver != nullptr && g_ui_driver->abortKeyPressed())
    {
        if (TQExecErrors != nullptr)
            TQExecErrors->addCode(kTQExecErrorLoopAborted, ctxt.line, ctxt.column);
        r_status = kTQExecStatusError;
        return true;
    }
    if (DebuggerActive())
    {
        // Puts the debugger back on the loop's header between rounds; line and column are those of
        // the loop, not of the last statement in the body.
        ctxt.debugStep(line, column);
        if (TQExitAllFlag)
        {
            r_status = kTQExecStatusNormal;
            return true;
        }
    }
    r_status = kTQExecStatusNormal;
    return false;
}

namespace
{

// ---- if ----

class TQIfStatement : public TQStatement
{
public:
    // The condition and both lists belong to this object. Each may still be null, or filled only
    // in part, when the parse failed.
    ~TQIfStatement() override
    {
        delete m_condition;
        TQStatementListDelete(m_then);
        TQStatementListDelete(m_else);
    }

    uint32_t parse(TQScriptLexer &lexer) override
    {
        initPosition(lexer);
        NestingGuard t_guard;
        if (t_guard.tooDeep())
            return Fail(lexer, kTQParseErrorIfBadCondition);
        if (lexer.parseExpression(false, false, m_condition) != 1)
            return Fail(lexer, kTQParseErrorIfBadCondition);
        enum
        {
            // kNone lasts until "then" or "else" has been read, and a statement that comes before
            // that is an error.
            kNone,
            kThen,
            kElse
        } t_part = kNone;
        // True while the next statement belongs to the current part. It goes false after a
        // one-line "then" statement, when nothing but an "else" can still continue this if.
        bool t_open = false;
        // How the if is laid out over its lines. 0: on the first line, no statement yet. 1: a
        // statement followed "then" on the first line. 2: that line, or a first line without
        // "then", has ended. 3: a then block over several lines, or the lines after a finished
        // "then" statement. 4: an else block that runs up to "end if".
        int t_layout = 0;
        TQStatement *t_then_last = nullptr;
        TQStatement *t_else_last = nullptr;
        for (;;)
        {
            TQSymbolType t_type;
            const TQKeywordEntry *t_entry;
            TQLexResult t_read = NextWord(lexer, t_type, t_entry);
            if (t_read == kTQLexEndOfLine)
            {
                // "if a then b" puts b into the then list with layout 1, and this line end makes
                // it 2. If the next line is "else c", the if ends after c. If it is "else" alone,
                // its line end turns 2 into 4, and a block up to "end if" follows.
                if (t_layout == 1)
                {
                    // "if a then b else" with nothing more on the line ends with an empty else
                    // list.
                    if (t_part == kElse)
                        return 1;
                    t_open = false;
                    t_layout = 2;
                }
                else if (t_layout == 0)
                    t_layout = t_part == kThen ? 3 : 2;
                else if (t_layout == 2)
                    t_layout = t_part == kElse ? 4 : 3;
                else if (t_layout == 3 && t_part == kElse)
                    t_layout = 4;
                if (lexer.skipEol() != kTQLexToken)
                    return Fail(lexer, kTQParseErrorIfBadLineEnd);
                continue;
            }
            // The end of the script closes the if as "end if" would.
            if (t_read == kTQLexEndOfScript)
                return 1;
            if (t_read != kTQLexToken)
                return Fail(lexer, kTQParseErrorIfBadToken);
            if (t_entry != nullptr && t_entry->token_type == kTQTokenThen)
            {
                t_part = kThen;
                t_open = true;
                continue;
            }
            if (t_entry != nullptr && t_entry->token_type == kTQTokenElse)
            {
                t_part = kElse;
                t_open = true;
                continue;
            }
            if (IsStructure(t_entry))
            {
                // The if was already complete, so the word belongs to a structure around it. It is
                // put back for that one to read: after a one-line if inside a loop, "end repeat"
                // must still reach the loop.
                if (!t_open)
                {
                    lexer.backup();
                    return 1;
                }
                // While a part is open, "end if" is the only structure word that fits here, "then"
                // and "else" having been dealt with above.
                if (t_entry->token_type == kTQTokenEnd && NextIsWord(lexer, "if"))
                    return 1;
                return Fail(lexer, kTQParseErrorIfMisplacedWord);
            }
            if (!t_open)
            {
                if (t_part == kNone)
                    return Fail(lexer, kTQParseErrorIfStatementBeforeThen);
                // The if was complete and this word begins the statement after it, so it goes back
                // for the list that holds the if.
                lexer.backup();
                return 1;
            }
            if (t_part == kThen)
            {
                if (!AppendStatement(lexer, t_type, t_entry, m_then, t_then_last, kTQParseErrorIfNotAStatement,
                                     kTQParseErrorIfBadStatement))
                    return 0;
                // In layout 2 the word "then" stood on a line after the condition, and one
                // statement on that line completes the part. Layout 3 leaves the part open, so a
                // block takes as many statements as come.
                if (t_layout == 2)
                    t_open = false;
                else if (t_layout == 0)
                {
                    t_open = false;
                    t_layout = 1;
                }
                else if (t_layout != 3)
                    return 0;
            }
            else
            {
                if (!AppendStatement(lexer, t_type, t_entry, m_else, t_else_last, kTQParseErrorIfNotAStatement,
                                     kTQParseErrorIfBadStatement))
                    return 0;
                // Only an else block begun by a line end takes more than one statement. "else c"
                // is complete at once and needs no "end if".
                if (t_layout != 4)
                    return 1;
            }
        }
    }

    void exec(TQExecContext &ctxt) override
    {
        bool t_true;
        if (!ctxt.evalAsBooleanStringRetrying(m_condition, line, column, kTQExecErrorIfBadCondition, t_true))
            return;
        // The statements of the list leave ctxt.status normal, so the result has to be stored
        // back; without that an "exit repeat" inside an if would never reach its loop. A false
        // condition with no else part runs a null list and ends normally.
        ctxt.status = TQExecStatus(TQExecStatementList(ctxt, t_true ? m_then : m_else, kTQExecErrorIfStatementFailed));
    }

    uint32_t countStatements() override { return 1 + CountList(m_then) + CountList(m_else); }

private:
    TQExpression *m_condition = nullptr;
    TQStatement *m_then = nullptr;
    TQStatement *m_else = nullptr;
};

// Reads the lines of a block up to "end" and the word that must follow it.
// Codes: other structure word, statement failed, line not a word, bad token,
// line end / wrong word after "end", end of script (0: the block ends).
struct BlockCodes
{
    // Callers fill this structure by position, so the order of its fields is part of the contract.
    uint16_t structure;
    uint16_t statement;
    uint16_t non_word;
    uint16_t bad_token;
    uint16_t end_word;
    uint16_t end_of_script;
};

bool ParseBlock(TQScriptLexer &lexer, const char *end_word, const BlockCodes &codes, TQStatement *&x_first)
{
    // A list already in x_first is continued. Its tail has to be found first, because
    // AppendStatement replaces the head when it is given no tail.
    TQStatement *t_last = x_first;
    while (t_last != nullptr && t_last->next != nullptr)
        t_last = t_last->next;
    for (;;)
    {
        TQSymbolType t_type;
        const TQKeywordEntry *t_entry;
        TQLexResult t_read = NextWord(lexer, t_type, t_entry);
        if (t_read == kTQLexEndOfLine)
        {
            if (lexer.skipEol() != kTQLexToken)
                return Fail(lexer, codes.end_word) != 0;
            continue;
        }
        if (t_read == kTQLexEndOfScript)
            return codes.end_of_script == 0 || Fail(lexer, codes.end_of_script) != 0;
        if (t_read != kTQLexToken)
            return Fail(lexer, codes.bad_token) != 0;
        // Has to come before the IsStructure test, which counts "end" as a structure word and
        // would turn a proper block end into an error.
        if (t_entry != nullptr && t_entry->token_type == kTQTokenEnd)
        {
            if (!NextIsWord(lexer, end_word))
                return Fail(lexer, codes.end_word) != 0;
            return true;
        }
        if (IsStructure(t_entry))
            return Fail(lexer, codes.structure) != 0;
        if (!AppendStatement(lexer, t_type, t_entry, x_first, t_last, codes.non_word, codes.statement))
            return false;
    }
}

// ---- repeat ----

class TQRepeatStatement : public TQStatement
{
public:
    ~TQRepeatStatement() override
    {
        delete m_start;
        delete m_main;
        delete m_variable;
        delete m_step_expression;
        TQStatementListDelete(m_body);
    }

    uint32_t parse(TQScriptLexer &lexer) override
    {
        initPosition(lexer);
        NestingGuard t_guard;
        if (t_guard.tooDeep())
            return Fail(lexer, kTQParseErrorRepeatBadToken);
        TQSymbolType t_type;
        TQLexResult t_read = lexer.next(t_type);
        const TQKeywordEntry *t_entry;
        if (t_read == kTQLexEndOfLine)
            m_form = kFormForever;
        else if (t_read != kTQLexToken)
            return Fail(lexer, kTQParseErrorRepeatBadToken);
        else if (lexer.lookup(kTQTableRepeat, t_entry) == kTQLexToken)
        {
            // The word's id becomes the form and has to be stored before parseForm, which chooses
            // the rest of the header by it.
            m_form = t_entry->id;
            if (m_form == kFormEach || m_form == kFormStep || m_form == kFormTimes)
            {
                fputs("Repeat: ERROR bad control form\n", stderr);
                return 0;
            }
            if (!parseForm(lexer))
                return 0;
        }
        else
        {
            // The word names no loop form, so it begins a count, as in "repeat 5". It goes back
            // for the expression parser, and the loop then runs as a "repeat for" without a
            // variable.
            lexer.backup();
            m_form = kFormFor;
            if (lexer.parseExpression(false, false, m_main) != 1)
                return Fail(lexer, kTQParseErrorRepeatBadHeader);
        }
        if (lexer.skipEol() != kTQLexToken)
            return Fail(lexer, kTQParseErrorRepeatBadLineEnd);
        // The last code makes the end of the script an error here, so a loop has to be closed by
        // "end repeat", while an if, a switch or a try may be closed by the end of the script.
        static const BlockCodes kCodes = {kTQParseErrorRepeatMisplacedWord, kTQParseErrorRepeatBadStatement,
                                          kTQParseErrorRepeatNotAStatement, kTQParseErrorRepeatBadTokenInBody,
                                          kTQParseErrorRepeatBadEnd, kTQParseErrorRepeatBadTokenInBody};
        return ParseBlock(lexer, "repeat", kCodes, m_body) ? 1 : 0;
    }

    void exec(TQExecContext &ctxt) override
    {
        uint32_t t_status = kTQExecStatusNormal;
        switch (m_form)
        {
        case kFormFor:
            // Counting and "for each" share one form id. Only "for each" sets a variable, so the
            // variable tells the two apart.
            if (m_variable != nullptr)
                t_status = execForEach(ctxt);
            else
                t_status = execCount(ctxt);
            break;
        case kFormUntil:
        case kFormWhile:
            t_status = execCondition(ctxt, m_form == kFormWhile);
            break;
        case kFormWith:
            t_status = execWith(ctxt);
            break;
        default:
            // With neither count nor condition, TQExecRunLoopRound is the one way out: an exit, an
            // error, the abort key or TQExitAllFlag.
            for (;;)
                if (TQExecRunLoopRound(ctxt, m_body, line, column, t_status))
                    break;
            break;
        }
        ctxt.status = TQExecStatus(t_status);
    }

    uint32_t countStatements() override { return 1 + CountList(m_body); }

private:
    // After the form word; the header line's end is left unread.
    bool parseForm(TQScriptLexer &lexer)
    {
        TQSymbolType t_type;
        switch (m_form)
        {
        case kFormForever:
            return true;
        case kFormUntil:
        case kFormWhile:
            // The condition must fill the rest of the line; a word left over makes the header bad.
            if (lexer.parseExpression(false, false, m_main) != 1 || !atLineEnd(lexer))
                return Fail(lexer, kTQParseErrorRepeatBadHeader) != 0;
            return true;
        case kFormFor: {
            const TQKeywordEntry *t_entry;
            if (lexer.next(t_type) == kTQLexToken && lexer.lookup(kTQTableRepeat, t_entry) == kTQLexToken &&
                t_entry->id == kFormEach)
            {
                if (lexer.next(t_type) != kTQLexToken || lexer.lookup(kTQTableUnits, t_entry) != kTQLexToken)
                    return Fail(lexer, kTQParseErrorRepeatBadHeader) != 0;
                // Stays 0 in the other forms. It later decides whether execForEach reads the value
                // as text, as an array or as bytes.
                m_unit = t_entry->id;
                if (lexer.next(t_type) != kTQLexToken)
                    return Fail(lexer, kTQParseErrorRepeatBadHeader) != 0;
                if (!variable(lexer, t_type))
                    return false;
                if (!NextIsWord(lexer, "in"))
                    return Fail(lexer, kTQParseErrorRepeatNoIn) != 0;
                if (lexer.parseExpression(false, false, m_main) != 1 || !atLineEnd(lexer))
                    return Fail(lexer, kTQParseErrorRepeatBadHeader) != 0;
                return true;
            }
            // The word was read only to see whether it was "each". It is the start of the count
            // and has to go back before the expression is parsed.
            lexer.backup();
            if (lexer.parseExpression(false, false, m_main) != 1)
                return Fail(lexer, kTQParseErrorRepeatBadHeader) != 0;
            TQLexResult t_read = lexer.next(t_type);
            if (t_read == kTQLexEndOfLine || t_read == kTQLexEndOfScript)
                return true;
            // "times" is optional: "repeat for 3" and "repeat for 3 times" give the same loop.
            if (t_read == kTQLexToken && lexer.tokenEquals("times") && atLineEnd(lexer))
                return true;
            return Fail(lexer, kTQParseErrorRepeatBadHeader) != 0;
        }
        case kFormWith: {
            if (lexer.next(t_type) != kTQLexToken)
                return Fail(lexer, kTQParseErrorRepeatWithNoVariable) != 0;
            if (!variable(lexer, t_type))
                return false;
            if (lexer.next(t_type) != kTQLexToken)
                return Fail(lexer, kTQParseErrorRepeatWithNoEquals) != 0;
            if (!lexer.tokenEquals("="))
                return Fail(lexer, kTQParseErrorRepeatWithNotEquals) != 0;
            if (lexer.parseExpression(false, false, m_start) != 1)
                return Fail(lexer, kTQParseErrorRepeatBadStartOrStep) != 0;
            if (lexer.next(t_type) != kTQLexToken)
                return Fail(lexer, kTQParseErrorRepeatNoTo) != 0;
            const TQKeywordEntry *t_entry;
            if (lexer.tokenEquals("down"))
            {
                // "down" only sets the default step, and the word for "to" still has to follow it.
                // A "step" later in the header replaces this value, sign and all.
                m_step = -1.0;
                if (lexer.next(t_type) != kTQLexToken || lexer.lookupFactor(t_entry) != kTQLexToken ||
                    t_entry->token_type != kTQTokenTo)
                    return Fail(lexer, kTQParseErrorRepeatDownNoTo) != 0;
            }
            else if (lexer.lookupFactor(t_entry) == kTQLexToken)
            {
                if (t_entry->token_type != kTQTokenTo)
                    return Fail(lexer, kTQParseErrorRepeatBadToWord) != 0;
                m_step = 1.0;
            }
            else
                return Fail(lexer, kTQParseErrorRepeatNoTo) != 0;
            if (lexer.parseExpression(false, false, m_main) != 1)
                return Fail(lexer, kTQParseErrorRepeatBadEndValue) != 0;
            TQLexResult t_read = lexer.next(t_type);
            if (t_read == kTQLexEndOfLine || t_read == kTQLexEndOfScript)
                return true;
            // The step is kept as an expression and worked out when the loop starts, so it may
            // depend on variables.
            if (t_read == kTQLexToken && lexer.tokenEquals("step"))
            {
                if (lexer.parseExpression(false, false, m_step_expression) != 1)
                    return Fail(lexer, kTQParseErrorRepeatBadStartOrStep) != 0;
                return atLineEnd(lexer) || Fail(lexer, kTQParseErrorRepeatBadHeader) != 0;
            }
            return Fail(lexer, kTQParseErrorRepeatBadHeader) != 0;
        }
        default:
            return Fail(lexer, kTQParseErrorRepeatBadHeader) != 0;
        }
    }

    static bool atLineEnd(TQScriptLexer &lexer)
    {
        TQSymbolType t_type;
        TQLexResult t_read = lexer.next(t_type);
        if (t_read == kTQLexEndOfLine || t_read == kTQLexEndOfScript)
            return true;
        // A word met instead of the line end is put back; the end itself needs no such step, as
        // skipEol deals with it later.
        if (t_read == kTQLexToken)
            lexer.backup();
        return false;
    }

    // Built-in words and constants are refused as loop variables. A name not known yet is added as
    // a variable, so the header can introduce it.
    bool variable(TQScriptLexer &lexer, TQSymbolType type)
    {
        if (!IsFreeName(lexer, type) ||
            lexer.findOrAddVariable(lexer.getTokenName(), kTQEmptyString, m_variable) != kTQLexToken)
            return Fail(lexer, kTQParseErrorRepeatBadVariable) != 0;
        return true;
    }

    // The count is worked out once, before the first round, so the body cannot change how often it
    // runs. Zero or a negative count gives no round and a normal status.
    uint32_t execCount(TQExecContext &ctxt)
    {
        TQValueRef t_value;
        if (!ctxt.evalAsValueRetrying(m_main, line, column, kTQExecErrorRepeatBadCount, t_value))
            return kTQExecStatusError;
        int32_t t_count = 0;
        bool t_number = ctxt.convertToInteger(t_value, t_count);
        TQValueRelease(t_value);
        // A value that does not convert to an integer runs no round and ends the loop with a
        // normal status. The debugger may be shown the code, but its answer is not used.
        if (!t_number)
        {
            if (MayOfferToDebugger())
                (void)ctxt.sendTraceError(line, column, kTQExecErrorRepeatBadCount);
            return kTQExecStatusNormal;
        }
        uint32_t t_status = kTQExecStatusNormal;
        for (int32_t i = 0; i < t_count; i++)
            if (TQExecRunLoopRound(ctxt, m_body, line, column, t_status))
                break;
        return t_status;
    }

    // The condition is evaluated before each round, the first included, so both "while" and
    // "until" may run the body not even once.
    uint32_t execCondition(TQExecContext &ctxt, bool is_while)
    {
        uint32_t t_status = kTQExecStatusNormal;
        for (;;)
        {
            bool t_true;
            if (!ctxt.evalAsBooleanStringRetrying(m_main, line, column, kTQExecErrorRepeatBadCondition, t_true))
                return ctxt.status;
            // One test serves both words. For "while" is_while is true and the loop stops when the
            // condition is false; for "until" it is false and the loop stops when the condition is
            // true.
            if (t_true != is_while)
                return kTQExecStatusNormal;
            if (TQExecRunLoopRound(ctxt, m_body, line, column, t_status))
                return t_status;
        }
    }

    // The variable holds the number itself; text is made when text is asked
    // for, under the numberFormat of that moment.
    bool storeReal(TQExecContext &ctxt, double value)
    {
        // Writing straight into a plain variable means calling notifyChanged by hand. Where the
        // reference has no plain variable, the number goes through giveValue of the reference
        // instead.
        if (TQVariable *t_plain = m_variable->getPlainVariable(ctxt))
        {
            t_plain->setReal(value);
            t_plain->notifyChanged(ctxt);
            return true;
        }
        TQExecValue t_number = TQExecValueMakeNone();
        t_number.type = kTQExecTypeDouble;
        t_number.payload.real = value;
        return m_variable->giveValue(ctxt, t_number, kTQVariableModeInto);
    }

    // Tries the cheapest way first: a number lying in the plain variable, then a double from an
    // evaluation, then a conversion. So a body may put text such as "7" into the loop variable,
    // and the loop goes on from 7.
    bool readReal(TQExecContext &ctxt, double &r_value)
    {
        TQVariable *t_plain = m_variable->getPlainVariable(ctxt);
        if (t_plain != nullptr && t_plain->peekReal(r_value))
            return true;
        TQExecValue t_value = TQExecValueMakeNone();
        m_variable->eval(ctxt, t_value);
        if (ctxt.isFailed())
            return false;
        if (t_value.type == kTQExecTypeDouble)
        {
            // The double sits in the payload itself, so there is no reference to free on this
            // path.
            r_value = t_value.payload.real;
            return true;
        }
        // Starts as null so that a failed conversion leaves nothing to release below. The &&
        // further down also keeps convertToReal from running without a value.
        TQValueRef t_ref = nullptr;
        bool t_ok = ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_ref);
        TQExecValueFree(t_value);
        t_ok = t_ok && ctxt.convertToReal(t_ref, r_value);
        if (t_ref != nullptr)
            TQValueRelease(t_ref);
        return t_ok;
    }

    // Reports at the position of the loop's header. It sets ctxt.status and returns the same
    // status, so callers can fail in a single return statement.
    uint32_t failWith(TQExecContext &ctxt, uint16_t code)
    {
        if (TQExecErrors != nullptr)
            TQExecErrors->addCode(code, line, column);
        ctxt.status = kTQExecStatusError;
        return kTQExecStatusError;
    }

    // The variable is set one step before the start, and each round adds the step before the body
    // runs. "repeat with i = 1 to 3" stores 0 and runs the body with 1, 2 and 3; the test before a
    // fourth round finds 3 and stops, and i keeps 3.
    uint32_t execWith(TQExecContext &ctxt)
    {
        // 1 or -1 from the header, unless a step expression replaces it: "1 to 10 step 3" stores
        // -2 first and runs rounds with 1, 4, 7 and 10.
        double t_step = m_step;
        if (m_step_expression != nullptr)
        {
            if (!ctxt.evalAsDoubleRetrying(m_step_expression, line, column, kTQExecErrorRepeatBadStep, t_step))
                return kTQExecStatusError;
            // A step of zero would never bring the variable closer to the end value.
            if (t_step == 0.0)
                return failWith(ctxt, kTQExecErrorRepeatBadStep);
        }
        double t_start, t_end;
        if (!ctxt.evalAsDoubleRetrying(m_start, line, column, kTQExecErrorRepeatBadBounds, t_start))
            return kTQExecStatusError;
        // The order matters: the end expression is evaluated after this store, so if it reads the
        // loop variable it sees the start less one step, not what the variable held before the
        // loop.
        if (!storeReal(ctxt, t_start - t_step))
            return failWith(ctxt, kTQExecErrorRepeatBadVariable);
        if (!ctxt.evalAsDoubleRetrying(m_main, line, column, kTQExecErrorRepeatBadBounds, t_end))
            return kTQExecStatusError;
        uint32_t t_status = kTQExecStatusNormal;
        for (;;)
        {
            // The body may have put anything into the variable; while it
            // holds the number, the step is taken where it lies.
            TQVariable *t_plain = TQVariableReferencePlain(*m_variable, ctxt);
            double t_value;
            bool t_number = t_plain != nullptr && t_plain->peekReal(t_value);
            if (!t_number && !readReal(ctxt, t_value))
                return failWith(ctxt, kTQExecErrorRepeatBadVariable);
            // Compares the value before the step is added. "3 down to 1" stores 4, finds 1 >= 4, 1
            // >= 3 and 1 >= 2 false, so it runs with 3, 2 and 1, and stops as 1 >= 1 holds. "5 to
            // 1" stores 4, finds 1 <= 4 true and runs no round.
            if (t_step < 0 ? t_end >= t_value : t_end <= t_value)
                return kTQExecStatusNormal;
            // t_plain was fetched in this same round and no script has run since, so the number
            // can be replaced in place. If the body left text in the variable, storeReal puts a
            // number there again, and the next round can take the short way.
            if (t_number)
            {
                t_plain->setReal(t_value + t_step);
                t_plain->notifyChanged(ctxt);
            }
            else if (!storeReal(ctxt, t_value + t_step))
                return failWith(ctxt, kTQExecErrorRepeatBadVariable);
            if (TQExecRunLoopRound(ctxt, m_body, line, column, t_status))
                return t_status;
        }
    }

    // The text chunk id a unit walks; the binary unit words walk characters.
    uint32_t unitChunkType() const
    {
        switch (m_unit)
        {
        case kUnitCodepoint:
            return kTQChunkCodepoint;
        case kUnitCodeunit:
            return kTQChunkCodeunit;
        case kUnitItem:
            return kTQChunkItem;
        case kUnitLine:
            return kTQChunkLine;
        case kUnitParagraph:
            return kTQChunkParagraph;
        case kUnitToken:
            return kTQChunkToken;
        case kUnitSentence:
            return kTQChunkSentence;
        case kUnitWord:
            return kTQChunkWord;
        case kUnitTrueWord:
            return kTQChunkTrueWord;
        default:
            return kTQChunkChar;
        }
    }

    // Walks the chunks with the context's delimiters and options as they are
    // at each step, so the body may change how the rest is cut.
    uint32_t walkText(TQExecContext &ctxt, TQStringRef text)
    {
        // Owned here. Each way out of the loop below is a break, never a return, so the delete at
        // the end is always reached.
        TQTextChunkIterator *t_iterator = TQChunksCreateIterator(ctxt, text, unitChunkType());
        uint32_t t_status = kTQExecStatusNormal;
        // Chunks of native text go to a plain variable as characters: the
        // string it holds from the last round takes them when nothing else
        // holds it.
        uindex_t t_length;
        // Points into the text itself, so the caller has to keep the text alive until the walk is
        // over. When it is null, each chunk is copied as a string of its own.
        const char_t *t_native = TQStringPeekNativeChars(text, t_length);
        for (;;)
        {
            // A text without any chunk ends here on the first step: no round runs, and the
            // variable is emptied.
            if (!TQChunksIteratorStep(ctxt, t_iterator))
            {
                // Found out only by asking for one more: the variable ends empty.
                if (!m_variable->setWithMode(ctxt, kTQEmptyString, 0))
                    t_status = failWith(ctxt, kTQExecErrorRepeatBadVariable);
                break;
            }
            // Asked again in each round, because the body has run in between. The way the chunk is
            // stored may therefore differ from one round to the next.
            TQVariable *t_plain = t_native != nullptr ? m_variable->getPlainVariable(ctxt) : nullptr;
            if (t_plain != nullptr)
            {
                TQRange t_range = t_iterator->getChunk();
                // Read before the body runs, since the body may change the delimiters the iterator
                // works with.
                bool t_last = t_iterator->isExhausted();
                // The last chunk is known as such: the variable gets it again.
                auto t_give = [&]() {
                    // t_plain is captured by reference, so the second call, after the body, writes
                    // into the variable as it was fetched again there, not into the earlier
                    // pointer.
                    if (!t_plain->setNativeString(t_native + t_range.start, t_range.count))
                        return false;
                    t_plain->notifyChanged(ctxt);
                    return true;
                };
                bool t_set = t_give();
                bool t_stop = !t_set;
                if (!t_set)
                    t_status = failWith(ctxt, kTQExecErrorRepeatBadVariable);
                else
                    t_stop = TQExecRunLoopRound(ctxt, m_body, line, column, t_status);
                // Also done when the body itself stopped the loop on the last chunk. If the items
                // of "a,b" are walked and the iterator reports b as the last, a body that empties
                // the variable still leaves "b" in it. After an earlier exit the variable keeps
                // what the body left.
                if (t_set && t_last)
                {
                    t_plain = m_variable->getPlainVariable(ctxt);
                    if (t_plain == nullptr || !t_give())
                        t_status = failWith(ctxt, kTQExecErrorRepeatBadVariable);
                }
                if (t_stop || t_last)
                    break;
                continue;
            }
            TQStringRef t_chunk;
            // This way serves text that is not native and variables that are not plain. The copy
            // belongs to this round and is released only after the possible second store.
            if (!TQStringCopySubstring(text, t_iterator->getChunk(), t_chunk))
            {
                t_status = failWith(ctxt, kTQExecErrorRepeatBadCount);
                break;
            }
            bool t_last = t_iterator->isExhausted();
            bool t_set = m_variable->setWithMode(ctxt, t_chunk, 0);
            bool t_stop = !t_set;
            if (!t_set)
                t_status = failWith(ctxt, kTQExecErrorRepeatBadVariable);
            else
                t_stop = TQExecRunLoopRound(ctxt, m_body, line, column, t_status);
            // The last chunk is known as such: the variable gets it again.
            if (t_set && t_last && !m_variable->setWithMode(ctxt, t_chunk, 0))
                t_status = failWith(ctxt, kTQExecErrorRepeatBadVariable);
            TQValueRelease(t_chunk);
            if (t_stop || t_last)
                break;
        }
        delete t_iterator;
        return t_status;
    }

    // Takes the items out before the first round, each with a reference of its own, so the body
    // may change or empty the container without changing what is walked. The caller releases the
    // items and the array of pointers.
    bool collectArray(TQExecContext &ctxt, TQValueRef value, TQValueRef *&r_items, uindex_t &r_count)
    {
        TQArrayRef t_array;
        if (!ctxt.convertToArray(value, false, t_array))
            return false;
        uindex_t t_count = TQArrayGetCount(t_array);
        bool t_ok = TQMemoryAllocateZeroedArray(t_count, r_items);
        // Values of keys 1..n walk in key order.
        bool t_sequence = m_unit == kUnitElement && t_count > 0;
        for (uindex_t i = 1; t_ok && t_sequence && i <= t_count; i++)
        {
            TQValueRef t_element;
            // With three entries under 1, 2 and 4, index 3 is missing, and the elements come in
            // the order TQArrayIterate gives. With 1, 2 and 3 each index is found, and since the
            // count is 3 there can be no further keys.
            t_sequence = TQArrayFetchValueAtIndex(t_array, index_t(i), t_element);
        }
        uindex_t t_cursor = 0, t_index = 0;
        TQNameRef t_key;
        TQValueRef t_element;
        if (t_ok && t_sequence)
            for (uindex_t i = 1; i <= t_count; i++)
            {
                (void)TQArrayFetchValueAtIndex(t_array, index_t(i), t_element);
                r_items[t_index++] = TQValueRetain(t_element);
            }
        else
            while (t_ok && TQArrayIterate(t_array, t_cursor, t_key, t_element) && t_index < t_count)
                r_items[t_index++] = TQValueRetain(m_unit == kUnitKey ? TQValueRef(t_key) : t_element);
        TQValueRelease(t_array);
        // The number of slots really filled. It stays 0 when the allocation fails, so the caller
        // then has nothing to release.
        r_count = t_index;
        return t_ok;
    }

    // Evaluates the container once and picks one of three ways by the unit: array entries and
    // bytes go into a list of values that is walked below, while text goes to walkText and returns
    // from there.
    uint32_t execForEach(TQExecContext &ctxt)
    {
        TQValueRef t_value;
        if (!ctxt.evalContainerRetrying(m_main, line, column, kTQExecErrorRepeatBadCount, t_value))
            return kTQExecStatusError;
        TQValueRef *t_items = nullptr;
        uindex_t t_count = 0;
        // Each unit other than key, element and byte is cut from the text form of the value.
        bool t_text = m_unit != kUnitKey && m_unit != kUnitElement && m_unit != kUnitByte;
        bool t_ok;
        if (!t_text && m_unit != kUnitByte)
            t_ok = collectArray(ctxt, t_value, t_items, t_count);
        else if (m_unit == kUnitByte)
        {
            TQDataRef t_data;
            t_ok = ctxt.convertToData(t_value, t_data);
            if (t_ok)
            {
                t_count = TQDataGetLength(t_data);
                t_ok = TQMemoryAllocateZeroedArray(t_count, t_items);
                for (uindex_t i = 0; t_ok && i < t_count; i++)
                {
                    uint8_t t_byte = TQDataGetByteAtIndex(t_data, i);
                    TQDataRef t_one;
                    t_ok = TQDataCreateWithBytes(&t_byte, 1, t_one);
                    // A failed creation leaves null in its slot and ends the filling. The release
                    // loop at the end goes over the full count and skips nulls, which is why the
                    // array has to start zeroed.
                    t_items[i] = t_ok ? t_one : nullptr;
                }
                TQValueRelease(t_data);
            }
        }
        else
        {
            // A value without a text form ends the loop without a round.
            TQStringRef t_string;
            bool t_text_ok = ctxt.convertToString(t_value, t_string);
            TQValueRelease(t_value);
            if (!t_text_ok)
                return kTQExecStatusNormal;
            // The walk may read characters straight out of t_string, so the string is released
            // only after it has returned.
            uint32_t t_walked = walkText(ctxt, t_string);
            TQValueRelease(t_string);
            return t_walked;
        }
        TQValueRelease(t_value);
        uint32_t t_status = kTQExecStatusNormal;
        if (!t_ok)
            t_status = failWith(ctxt, kTQExecErrorRepeatBadCount);
        else if (t_count == 0 && t_text)
        {
            if (!m_variable->setWithMode(ctxt, kTQEmptyString, 0))
                t_status = failWith(ctxt, kTQExecErrorRepeatBadVariable);
        }
        for (uindex_t i = 0; t_ok && i < t_count; i++)
        {
            // A failed store ends the loop at once, before the body could run with the value of
            // the round before.
            if (!m_variable->setWithMode(ctxt, t_items[i], 0))
            {
                t_status = failWith(ctxt, kTQExecErrorRepeatBadVariable);
                break;
            }
            // After the last byte the variable gets that byte again, even if the body stopped the
            // loop there. After the last key or element it keeps what the body left in it.
            bool t_stop = TQExecRunLoopRound(ctxt, m_body, line, column, t_status);
            // The last chunk is known as such: the variable gets it again.
            if (i + 1 == t_count && (t_text || m_unit == kUnitByte) && !m_variable->setWithMode(ctxt, t_items[i], 0))
                t_status = failWith(ctxt, kTQExecErrorRepeatBadVariable);
            if (t_stop)
                break;
        }
        // Covers the items an early exit never reached as well, as each slot holds its own
        // reference.
        for (uindex_t i = 0; i < t_count; i++)
            if (t_items != nullptr && t_items[i] != nullptr)
                TQValueRelease(t_items[i]);
        TQMemoryDeallocate(t_items);
        return t_status;
    }

    uint16_t m_form = kFormForever;
    TQExpression *m_start = nullptr;
    // The count, the condition, the end value or the container, depending on m_form.
    TQExpression *m_main = nullptr;
    // Set by "with" and "for each" only. With kFormFor its presence selects the "for each" loop.
    TQVariableReference *m_variable = nullptr;
    // Only the direction the header gave; execWith ignores it when there is a step expression.
    double m_step = 1.0;
    TQExpression *m_step_expression = nullptr;
    TQStatement *m_body = nullptr;
    uint16_t m_unit = 0;
};

// ---- switch ----

class TQSwitchStatement : public TQStatement
{
public:
    ~TQSwitchStatement() override
    {
        delete m_value;
        // Just the first m_case_count slots hold expressions; a slot gained by a resize that was
        // followed by a failure is not counted.
        for (uint16_t i = 0; i < m_case_count; i++)
            delete m_cases[i];
        TQMemoryDeallocate(m_cases);
        TQMemoryDeallocate(m_starts);
        TQStatementListDelete(m_statements);
    }

    // The statements of all branches go into one list, and each case keeps the index where it
    // begins. Two cases one above the other, then A and "exit switch", then default and B, give
    // both cases the start 0 and m_default the value 2. If the second case matches, A runs and
    // "exit switch" keeps B from running.
    uint32_t parse(TQScriptLexer &lexer) override
    {
        initPosition(lexer);
        NestingGuard t_guard;
        if (t_guard.tooDeep())
            return Fail(lexer, kTQParseErrorSwitchBadExpression);
        TQSymbolType t_type;
        TQLexResult t_read = lexer.next(t_type);
        // A "switch" with nothing after it leaves m_value null, and exec() then compares the cases
        // with true, so that each case can be a condition.
        if (t_read == kTQLexToken)
        {
            lexer.backup();
            if (lexer.parseExpression(false, false, m_value) != 1)
                return Fail(lexer, kTQParseErrorSwitchBadExpression);
        }
        else if (t_read != kTQLexEndOfLine)
            return Fail(lexer, kTQParseErrorSwitchBadEnd);
        TQStatement *t_last = nullptr;
        uint16_t t_count = 0;
        for (;;)
        {
            const TQKeywordEntry *t_entry;
            t_read = NextWord(lexer, t_type, t_entry);
            if (t_read == kTQLexEndOfLine)
            {
                if (lexer.skipEol() != kTQLexToken)
                    return Fail(lexer, kTQParseErrorSwitchBadEnd);
                continue;
            }
            if (t_read == kTQLexEndOfScript)
                return 1;
            if (t_read != kTQLexToken)
                return Fail(lexer, kTQParseErrorSwitchBadToken);
            if (t_entry != nullptr && t_entry->token_type == kTQTokenEnd)
                return NextIsWord(lexer, "switch") ? 1 : Fail(lexer, kTQParseErrorSwitchBadEnd);
            if (t_entry != nullptr && t_entry->token_type == kTQTokenCase)
            {
                TQExpression *t_case = nullptr;
                if (lexer.parseExpression(false, false, t_case) != 1)
                {
                    delete t_case;
                    return Fail(lexer, kTQParseErrorSwitchBadCase);
                }
                // Two sizes, because each resize call updates the one it is given and both arrays
                // grow from the same count.
                uindex_t t_size = m_case_count, t_size2 = m_case_count;
                // The count is a uint16_t, so one more case at its limit would wrap it to 0.
                if (m_case_count == UINT16_MAX || !TQMemoryResizeZeroedArray(m_case_count + 1, m_cases, t_size) ||
                    !TQMemoryResizeZeroedArray(m_case_count + 1, m_starts, t_size2))
                {
                    delete t_case;
                    return Fail(lexer, kTQParseErrorSwitchBadCase);
                }
                m_cases[m_case_count] = t_case;
                m_starts[m_case_count] = t_count;
                // Raised only when both arrays hold the new entry, so a failure above leaves the
                // object in a state its destructor can handle.
                m_case_count += 1;
                TQLexResult t_after = lexer.next(t_type);
                // The line has to end after the expression of a case; its statements begin on the
                // next line. After "default" a statement may follow on the same line.
                if (t_after == kTQLexToken || t_after == kTQLexBad)
                    return Fail(lexer, kTQParseErrorSwitchBadCase);
                continue;
            }
            if (t_entry != nullptr && t_entry->token_type == kTQTokenDefault)
            {
                m_default = int16_t(t_count);
                continue;
            }
            if (IsStructure(t_entry))
                return Fail(lexer, kTQParseErrorSwitchBadCase);
            if (!AppendStatement(lexer, t_type, t_entry, m_statements, t_last, kTQParseErrorSwitchNotAStatement,
                                 kTQParseErrorSwitchBadStatement))
                return 0;
            // Counts the entries of this list, not the statements nested inside them, because
            // exec() finds a branch by following next that many times.
            t_count += 1;
        }
    }

    void exec(TQExecContext &ctxt) override
    {
        TQStringRef t_value = nullptr;
        if (m_value != nullptr)
        {
            TQValueRef t_ref;
            if (!ctxt.evalAsValueRetrying(m_value, line, column, kTQExecErrorSwitchBadValue, t_ref))
                return;
            bool t_ok = ctxt.convertToString(t_ref, t_value);
            TQValueRelease(t_ref);
            if (!t_ok)
            {
                ctxt.throwError(kTQExecErrorSwitchBadValue);
                return;
            }
        }
        else
            t_value = TQValueRetain(kTQTrueString);
        // The default is used only when no case matches, wherever it stands among the cases. -1
        // means that there is none.
        int32_t t_start = m_default;
        TQStringCompareOption t_option = TQStringCompareOption(ctxt.options & 3);
        for (uint16_t i = 0; i < m_case_count; i++)
        {
            // Cases are evaluated in script order and only up to the first match, so later case
            // expressions have no effect once one fits. The returns in this loop must release
            // t_value, which is held across all the rounds.
            TQValueRef t_ref;
            if (!ctxt.evalAsValueRetrying(m_cases[i], line, column, kTQExecErrorCaseBadValue, t_ref))
            {
                TQValueRelease(t_value);
                return;
            }
            TQStringRef t_case;
            bool t_ok = ctxt.convertToString(t_ref, t_case);
            TQValueRelease(t_ref);
            if (!t_ok)
            {
                TQValueRelease(t_value);
                ctxt.throwError(kTQExecErrorCaseBadValue);
                return;
            }
            // Both sides are compared as text, so the string "01" does not match the string "1".
            // The mode comes from the context's options as they are when the switch runs.
            bool t_match = TQStringIsEqualTo(t_value, t_case, t_option);
            TQValueRelease(t_case);
            if (t_match)
            {
                t_start = m_starts[i];
                break;
            }
        }
        TQValueRelease(t_value);
        // No case matched and there is no default, so nothing runs.
        if (t_start < 0)
            return;
        TQStatement *t_statement = m_statements;
        // A branch without statements at the very end starts at the length of the list. The walk
        // then stops at null, and the list runner has nothing to do.
        for (int32_t i = 0; i < t_start && t_statement != nullptr; i++)
            t_statement = t_statement->next;
        // Runs on through the statements of the branches below until the list ends or a status
        // stops it, so a branch without an exit falls into the next one.
        uint32_t t_status = TQExecStatementList(ctxt, t_statement, kTQExecErrorSwitchStatementFailed);
        // The exit from the switch is used up here. Other statuses pass through, so an "exit
        // repeat" in a branch still reaches the loop around the switch.
        ctxt.status = TQExecStatus(t_status == kTQExecStatusExitSwitch ? uint32_t(kTQExecStatusNormal) : t_status);
    }

    uint32_t countStatements() override { return 1 + CountList(m_statements); }

private:
    TQExpression *m_value = nullptr;
    TQExpression **m_cases = nullptr;
    TQStatement *m_statements = nullptr;
    // Runs parallel to m_cases: entry i is the index in m_statements where case i begins. Cases
    // with no statement between them share the same value.
    uint16_t *m_starts = nullptr;
    int16_t m_default = -1;
    uint16_t m_case_count = 0;
};

// ---- try ----

class TQTryStatement : public TQStatement
{
public:
    ~TQTryStatement() override
    {
        TQStatementListDelete(m_try);
        TQStatementListDelete(m_catch);
        TQStatementListDelete(m_finally);
        delete m_variable;
    }

    uint32_t parse(TQScriptLexer &lexer) override
    {
        initPosition(lexer);
        NestingGuard t_guard;
        if (t_guard.tooDeep())
            return Fail(lexer, kTQParseErrorTryBadEnd);
        if (lexer.skipEol() != kTQLexToken)
            return Fail(lexer, kTQParseErrorTryBadEnd);
        // The list that statements go to at the moment, with t_last as its tail. Both have to
        // change together when "catch" or "finally" is met, or statements would be linked to the
        // wrong list.
        TQStatement **t_list = &m_try;
        TQStatement *t_last = nullptr;
        for (;;)
        {
            TQSymbolType t_type;
            const TQKeywordEntry *t_entry;
            TQLexResult t_read = NextWord(lexer, t_type, t_entry);
            if (t_read == kTQLexEndOfLine)
            {
                if (lexer.skipEol() != kTQLexToken)
                    return Fail(lexer, kTQParseErrorTryBadEnd);
                continue;
            }
            if (t_read == kTQLexEndOfScript)
                return 1;
            if (t_read != kTQLexToken)
                return Fail(lexer, kTQParseErrorTryBadToken);
            if (t_entry != nullptr && t_entry->token_type == kTQTokenEnd)
                return NextIsWord(lexer, "try") ? 1 : Fail(lexer, kTQParseErrorTryBadEnd);
            if (t_entry != nullptr && t_entry->token_type == kTQTokenCatch)
            {
                // The variable name is required. A second "catch" is refused, which is why the
                // catch list is known to be empty and its tail can simply be set to null below.
                if (m_seen_catch || lexer.next(t_type) != kTQLexToken || !IsFreeName(lexer, t_type) ||
                    lexer.findOrAddVariable(lexer.getTokenName(), kTQEmptyString, m_variable) != kTQLexToken)
                    return Fail(lexer, kTQParseErrorBadVariableName);
                m_seen_catch = true;
                t_list = &m_catch;
                t_last = nullptr;
                continue;
            }
            if (t_entry != nullptr && t_entry->token_type == kTQTokenFinally)
            {
                // A second "finally" goes on with the first one's list, which
                // must not be dropped.
                t_list = &m_finally;
                t_last = m_finally;
                while (t_last != nullptr && t_last->next != nullptr)
                    t_last = t_last->next;
                continue;
            }
            if (IsStructure(t_entry))
                return Fail(lexer, kTQParseErrorTryBadStatement);
            if (!AppendStatement(lexer, t_type, t_entry, *t_list, t_last, kTQParseErrorTryNotAStatement,
                                 kTQParseErrorTryBadStatement))
                return 0;
        }
    }

    void exec(TQExecContext &ctxt) override
    {
        if (m_try == nullptr)
            return;
        // The raised depth covers the catch and finally lists as well as the body. run() returns
        // from several places, so the count is kept out here, where one decrement matches each
        // increment.
        TQTryDepth += 1;
        ctxt.status = TQExecStatus(run(ctxt));
        TQTryDepth -= 1;
    }

    uint32_t countStatements() override { return 1 + CountList(m_try) + CountList(m_catch) + CountList(m_finally); }

private:
    static void ClearExecErrors()
    {
        if (TQExecErrors != nullptr)
            TQExecErrors->clear();
    }

    uint32_t run(TQExecContext &ctxt)
    {
        // Holds a jump out of the body or the catch list until the finally list has run. With
        // "exit repeat" in the body the catch list is skipped, the finally list runs, and then the
        // loop around the try gets its status.
        uint32_t t_result = kTQExecStatusNormal;
        TQStatement *t_failed;
        // The body runs without a code of its own, since its failure is to be caught here and not
        // reported.
        uint32_t t_status = RunList(ctxt, m_try, 0, t_failed);
        bool t_run_catch = false;
        if (t_status == kTQExecStatusError)
        {
            if (TQExitAllFlag)
                return kTQExecStatusNormal;
            TQStringRef t_text = nullptr;
            // Has to be done before the error list is cleared, because the text comes from that
            // list. Without a catch part there is no variable: the error is cleared all the same,
            // and the null catch list ends normally.
            if (m_variable != nullptr && TQExecErrors != nullptr && TQExecErrors->copyText(t_text))
            {
                (void)m_variable->setWithMode(ctxt, t_text, 0);
                TQValueRelease(t_text);
            }
            ClearExecErrors();
            if (TQParseErrors != nullptr)
                TQParseErrors->clear();
            t_run_catch = true;
        }
        else if (t_status == kTQExecStatusNormal)
            ClearExecErrors();
        else
            t_result = t_status;

        if (t_run_catch)
        {
            // A normal end of the catch list settles the error, so whatever was recorded meanwhile
            // is cleared.
            t_status = RunList(ctxt, m_catch, kTQExecErrorPassInCatch, t_failed);
            if (t_status == kTQExecStatusNormal)
                ClearExecErrors();
            else if (t_status == kTQExecStatusPass)
            {
                // A pass in the catch list raises the caught error again. Its text is read from
                // the variable as it stands now, so the catch list may reword the error before
                // handing it on.
                TQStringRef t_text = nullptr;
                if (m_variable != nullptr && TQExecErrors != nullptr)
                {
                    TQValueRef t_value = nullptr;
                    TQExecValue t_exec = TQExecValueMakeNone();
                    m_variable->eval(ctxt, t_exec);
                    // The evaluation may have changed the status. It is reset, because the result
                    // of the try is worked out in t_result and not taken from the context.
                    ctxt.status = kTQExecStatusNormal;
                    if (ctxt.convertExecValueToValue(t_exec.type, t_exec.payload, t_value) &&
                        ctxt.convertToString(t_value, t_text))
                        (void)TQExecErrors->setText(t_text, false);
                    TQExecValueFree(t_exec);
                    if (t_value != nullptr)
                        TQValueRelease(t_value);
                    if (t_text != nullptr)
                        TQValueRelease(t_text);
                }
                // Adds the position of the try itself to the error that goes outwards.
                if (TQExecErrors != nullptr)
                    TQExecErrors->addCode(kTQExecErrorPassInCatch, line, column);
                // Only noted here, so that the finally list still runs before the error leaves the
                // try.
                t_result = kTQExecStatusError;
            }
            else if (t_status == kTQExecStatusError)
                return TQExitAllFlag ? kTQExecStatusNormal : kTQExecStatusError;
            else
                t_result = t_status;
        }

        t_status = RunList(ctxt, m_finally, kTQExecErrorPassInCatch, t_failed);
        if (t_status == kTQExecStatusError)
            return TQExitAllFlag ? kTQExecStatusNormal : kTQExecStatusError;
        if (t_status != kTQExecStatusNormal)
        {
            ClearExecErrors();
            return kTQExecStatusNormal;
        }
        if (TQExitAllFlag)
            return kTQExecStatusNormal;
        // The jump or error kept above is handed on only after the finally list has ended
        // normally.
        return t_result;
    }

    TQStatement *m_try = nullptr;
    TQStatement *m_catch = nullptr;
    TQStatement *m_finally = nullptr;
    TQVariableReference *m_variable = nullptr;
    // Needed apart from m_catch, which stays null after a "catch" with no statements.
    bool m_seen_catch = false;
};

// ---- exit, next, pass, break, throw ----

class TQExitStatement : public TQStatement
{
public:
    uint32_t parse(TQScriptLexer &lexer) override
    {
        initPosition(lexer);
        TQSymbolType t_type;
        if (lexer.next(t_type) != kTQLexToken)
            return Fail(lexer, kTQParseErrorExitBadTarget);
        const TQKeywordEntry *t_entry;
        // The words of the table are tried before the handler's name, so "exit repeat" means the
        // loop even inside a handler called "repeat".
        if (lexer.lookup(kTQTableExit, t_entry) == kTQLexToken)
        {
            switch (t_entry->id)
            {
            case kExitRepeat:
                m_status = kTQExecStatusExitRepeat;
                return 1;
            case kExitSwitch:
                m_status = kTQExecStatusExitSwitch;
                return 1;
            case kExitTop:
                m_status = kTQExecStatusExitAll;
                return 1;
            case kExitTo:
                if (lexer.next(t_type) != kTQLexToken)
                    return Fail(lexer, kTQParseErrorExitToNothing);
                if (lexer.lookup(kTQTableExit, t_entry) != kTQLexToken || t_entry->id != kExitTop)
                    return Fail(lexer, kTQParseErrorExitBadTarget);
                m_status = kTQExecStatusExitAll;
                return 1;
            default:
                break;
            }
        }
        // What is left must be the name of the handler being parsed, compared without regard to
        // case. Outside a handler there is nothing to compare with, and the parse fails.
        TQScriptHandler *t_handler = lexer.getHandler();
        if (t_handler != nullptr && TQNameIsEqualToCaseless(lexer.getTokenName(), t_handler->getName()))
        {
            m_status = kTQExecStatusExitHandler;
            return 1;
        }
        return Fail(lexer, kTQParseErrorExitBadTarget);
    }

    void exec(TQExecContext &ctxt) override { TQExecExit(ctxt.status, m_status); }

private:
    // Settled once by the parse; exec() only hands it to TQExecExit.
    uint32_t m_status = kTQExecStatusExitHandler;
};

// Accepts "repeat" as its one target. TQExecRunLoopRound then takes the round as finished and goes
// on to the abort key and the debugger, so those checks are not skipped.
class TQNextStatement : public TQStatement
{
public:
    uint32_t parse(TQScriptLexer &lexer) override
    {
        initPosition(lexer);
        TQSymbolType t_type;
        if (lexer.next(t_type) != kTQLexToken)
            return Fail(lexer, kTQParseErrorNextNothing);
        if (!lexer.tokenEquals("repeat"))
            return Fail(lexer, kTQParseErrorNextNotRepeat);
        return 1;
    }
    void exec(TQExecContext &ctxt) override { TQExecNextRepeat(ctxt.status); }
};

// Valid only inside a handler, and only with the name of that handler. In a catch list a pass
// status does not leave the handler but raises the caught error again, as TQTryStatement::run
// describes.
class TQPassStatement : public TQStatement
{
public:
    uint32_t parse(TQScriptLexer &lexer) override
    {
        initPosition(lexer);
        TQScriptHandler *t_handler = lexer.getHandler();
        TQSymbolType t_type;
        if (t_handler == nullptr || lexer.next(t_type) != kTQLexToken ||
            !TQNameIsEqualToCaseless(lexer.getTokenName(), t_handler->getName()))
            return Fail(lexer, kTQParseErrorPassBadName);
        const TQKeywordEntry *t_entry;
        TQLexResult t_read = lexer.next(t_type);
        if (t_read == kTQLexToken)
        {
            // The part after the name is optional. A word other than "to" is not part of this
            // statement and goes back to the lexer.
            if (lexer.lookupFactor(t_entry) == kTQLexToken && t_entry->token_type == kTQTokenTo)
            {
                if (lexer.next(t_type) != kTQLexToken)
                    return Fail(lexer, kTQParseErrorPassBadName);
                m_to_top = true;
            }
            else
                lexer.backup();
        }
        // Tested last, so a wrong name is reported as such even in a private handler.
        if (t_handler->isPrivate())
            return Fail(lexer, kTQParseErrorPassInPrivateHandler);
        return 1;
    }
    void exec(TQExecContext &ctxt) override
    {
        if (m_to_top)
            TQExecPassToTop(ctxt.status);
        else
            TQExecPass(ctxt.status);
    }

private:
    bool m_to_top = false;
};

// Has no operand, so the parse notes the position and reads nothing; a word after it is left for
// the enclosing parse.
class TQBreakStatement : public TQStatement
{
public:
    uint32_t parse(TQScriptLexer &lexer) override
    {
        initPosition(lexer);
        return 1;
    }
    void exec(TQExecContext &ctxt) override { TQExecBreak(ctxt.status); }
};

// The expression is evaluated when the statement runs, not in the parse, so the text can describe
// the state at that moment.
class TQThrowStatement : public TQStatement
{
public:
    ~TQThrowStatement() override { delete m_expression; }
    uint32_t parse(TQScriptLexer &lexer) override
    {
        initPosition(lexer);
        if (lexer.parseExpression(false, false, m_expression) != 1)
            return Fail(lexer, kTQParseErrorThrowBadExpression);
        return 1;
    }
    void exec(TQExecContext &ctxt) override
    {
        TQStringRef t_text;
        // On failure there is no text to release, and nothing is thrown on top of the failed
        // evaluation.
        if (!ctxt.evalAsString(m_expression, kTQExecErrorThrowBadValue, t_text))
            return;
        TQExecThrow(ctxt, t_text);
        TQValueRelease(t_text);
    }

private:
    TQExpression *m_expression = nullptr;
};

// ---- declarations ----

// After a declared name: "," (true, more follow), or the end of the line
// (false); anything else records kTQParseErrorExpectedCommaOrEnd.
bool NextDeclaration(TQScriptLexer &lexer, bool &r_more)
{
    TQSymbolType t_type;
    TQLexResult t_read = lexer.next(t_type);
    if (t_read == kTQLexEndOfLine || t_read == kTQLexEndOfScript)
    {
        // The end of the script counts as a line end, so a declaration may be the last thing in
        // it.
        r_more = false;
        return true;
    }
    if (t_read == kTQLexToken && t_type == kTQSymbolComma)
    {
        r_more = true;
        return true;
    }
    return Fail(lexer, kTQParseErrorExpectedCommaOrEnd) != 0;
}

// Each name is declared as soon as it is read, so when a later name on the line fails, the ones
// before it stay declared.
class TQGlobalStatement : public TQStatement
{
public:
    uint32_t parse(TQScriptLexer &lexer) override
    {
        initPosition(lexer);
        for (;;)
        {
            TQSymbolType t_type;
            TQLexResult t_read = lexer.next(t_type);
            // Met at once by a bare "global", or after a comma with nothing behind it; both are
            // accepted.
            if (t_read == kTQLexEndOfLine || t_read == kTQLexEndOfScript)
                return 1;
            if (t_read != kTQLexToken || !IsFreeName(lexer, t_type))
                return Fail(lexer, kTQParseErrorGlobalBadName);
            // The name of the current token, so it has to be used before NextDeclaration reads on.
            TQNameRef t_name = lexer.getTokenName();
            TQVariableReference *t_existing = nullptr;
            if (lexer.findVariable(t_name, t_existing) == kTQLexToken)
            {
                // The reference is this method's to delete, as only the fact that the name exists
                // matters. It is an error only while variables have to be declared.
                delete t_existing;
                if (g_explicit_variables)
                    return Fail(lexer, kTQParseErrorGlobalAlreadyVariable);
            }
            TQScriptHandler *t_handler = lexer.getHandler();
            // Inside a handler the name is declared for that handler, outside one in the handler
            // list. With neither there is nothing to declare it in, and the 0 lets the name pass.
            int32_t t_index = t_handler != nullptr ? t_handler->addGlobal(t_name)
                              : lexer.getHandlerList() != nullptr ? lexer.getHandlerList()->declareGlobal(t_name)
                                                                  : 0;
            if (t_index < 0)
                return Fail(lexer, kTQParseErrorGlobalBadName);
            bool t_more;
            if (!NextDeclaration(lexer, t_more))
                return 0;
            if (!t_more)
                return 1;
        }
    }
    void exec(TQExecContext &) override {}
};

// Serves both "local" and "constant". m_constant selects which names count as duplicates, makes a
// value compulsory and decides where the name is stored.
class TQLocalStatement : public TQStatement
{
public:
    explicit TQLocalStatement(bool is_constant) : m_constant(is_constant) {}

    uint32_t parse(TQScriptLexer &lexer) override
    {
        initPosition(lexer);
        for (;;)
        {
            TQSymbolType t_type;
            TQLexResult t_read = lexer.next(t_type);
            if (t_read == kTQLexEndOfLine || t_read == kTQLexEndOfScript)
                return 1;
            if (t_read != kTQLexToken || !IsFreeName(lexer, t_type))
                return Fail(lexer, kTQParseErrorBadVariableName);
            // declare() reads further tokens, so the lexer's token name would not stay this one.
            // The reference taken here keeps the name until the declaration is done.
            TQNameRef t_name = TQValueRetain(lexer.getTokenName());
            uint32_t t_outcome = declare(lexer, t_name);
            TQValueRelease(t_name);
            if (t_outcome != 2)
                return t_outcome;
        }
    }
    void exec(TQExecContext &) override {}

private:
    // 2 when another name follows, 1 at the end of the line, 0 on failure.
    uint32_t declare(TQScriptLexer &lexer, TQNameRef name)
    {
        TQScriptHandler *t_handler = lexer.getHandler();
        TQHandlerList *t_list = lexer.getHandlerList();
        // "it" is exempt from the search for duplicates, so declaring it does not fail at this
        // point even if it is already known.
        if (!TQNameIsEqualToCaseless(name, TQNAME("it")))
        {
            bool t_exists;
            if (m_constant)
            {
                TQExpression *t_found = nullptr;
                t_exists = (t_handler != nullptr   ? t_handler->findConstant(name, t_found)
                            : t_list != nullptr    ? t_list->findConstant(name, t_found)
                                                   : kTQLexNoMatch) == kTQLexToken;
                // A match hands over an expression, and in the branch below a variable reference.
                // Both are deleted, since only the answer is needed.
                delete t_found;
            }
            else
            {
                TQVariableReference *t_found = nullptr;
                t_exists = lexer.findVariable(name, t_found) == kTQLexToken;
                delete t_found;
            }
            if (t_exists)
                return Fail(lexer, kTQParseErrorLocalAlreadyDeclared);
        }

        // Stays null when no value is given. readValue sets it only on success, so its failure
        // leaves nothing to release.
        TQValueRef t_value = nullptr;
        TQSymbolType t_type;
        TQLexResult t_read = lexer.next(t_type);
        bool t_more = false;
        if (t_read == kTQLexToken && lexer.tokenEquals("="))
        {
            if (!readValue(lexer, t_value))
                return Fail(lexer, m_constant ? kTQParseErrorConstantBadValue : kTQParseErrorLocalBadValue);
            if (!NextDeclaration(lexer, t_more))
            {
                // The value has not been handed to a handler or list yet, so this early return has
                // to release it.
                TQValueRelease(t_value);
                return 0;
            }
        }
        else if (m_constant)
            return Fail(lexer, kTQParseErrorConstantNoValue);
        else if (t_read == kTQLexEndOfLine || t_read == kTQLexEndOfScript)
            t_more = false;
        else if (t_read == kTQLexToken && t_type == kTQSymbolComma)
            t_more = true;
        else
            return Fail(lexer, kTQParseErrorExpectedCommaOrEnd);

        bool t_added;
        if (m_constant)
            t_added = t_handler != nullptr ? t_handler->addConstant(name, t_value)
                      : t_list != nullptr  ? t_list->addConstant(name, t_value)
                                           : true;
        else
        {
            // A declared local starts empty (null); only an undeclared name
            // holds its own name.
            TQVariableReference *t_reference = t_handler != nullptr
                                                   ? t_handler->addLocal(name, t_value != nullptr ? t_value : kTQNull)
                                               : t_list != nullptr
                                                   ? t_list->addScriptLocal(name, t_value, t_value != nullptr)
                                                   : nullptr;
            // The reference that comes back serves as proof of success and is deleted at once.
            // With neither a handler nor a list nothing could be added, and that counts as
            // success.
            t_added = t_reference != nullptr || (t_handler == nullptr && t_list == nullptr);
            delete t_reference;
        }
        // Gives up the reference readValue made, whether or not the name could be added; the
        // failure test comes after it for that reason.
        if (t_value != nullptr)
            TQValueRelease(t_value);
        if (!t_added)
            return Fail(lexer, kTQParseErrorBadVariableName);
        return t_more ? 2 : 1;
    }

    // Takes a single literal, not an expression: for "local x = 1 + 2" it reads 1, and
    // NextDeclaration then fails on the "+".
    static bool readValue(TQScriptLexer &lexer, TQValueRef &r_value)
    {
        TQSymbolType t_type;
        if (lexer.next(t_type) != kTQLexToken)
            return false;
        // The sign is a token of its own, and only a number may follow it. "-5" is put together
        // again as the text "-5", while "+5" gives "5".
        if (t_type == kTQSymbolMinus || (t_type == kTQSymbolOperator && lexer.tokenEquals("+")))
        {
            bool t_minus = t_type == kTQSymbolMinus;
            if (lexer.next(t_type) != kTQLexToken || t_type != kTQSymbolNumber)
                return false;
            if (!t_minus)
                return copyToken(lexer, r_value);
            TQStringRef t_text;
            if (!TQStringFormat(t_text, "-%@", lexer.getTokenString()))
                return false;
            r_value = t_text;
            return true;
        }
        // A bare word stands for its own text as long as variables need no declaration. When they
        // do, only numbers, quoted literals and constant literals are accepted.
        if (t_type == kTQSymbolNumber || t_type == kTQSymbolLiteral || !g_explicit_variables ||
            lexer.isConstantLiteral())
            return copyToken(lexer, r_value);
        return false;
    }

    static bool copyToken(TQScriptLexer &lexer, TQValueRef &r_value)
    {
        TQStringRef t_text;
        // A copy is needed because the lexer's token changes with the next read. The caller
        // releases it.
        if (!TQStringCopy(lexer.getTokenString(), t_text))
            return false;
        r_value = t_text;
        return true;
    }

    bool m_constant;
};

}  // namespace

// The caller owns the new object and has to parse it successfully before running it, as exec()
// relies on expressions that parse() sets. An id that is not handled here gives null, which the
// caller must test for.
TQStatement *TQControlStatementCreate(uint16_t id)
{
    switch (id)
    {
    case kTQStatementBreak:
        return new TQBreakStatement;
    case kTQStatementConstant:
        return new TQLocalStatement(true);
    case kTQStatementExit:
        return new TQExitStatement;
    case kTQStatementGlobal:
        return new TQGlobalStatement;
    case kTQStatementIf:
        return new TQIfStatement;
    case kTQStatementLocal:
        return new TQLocalStatement(false);
    case kTQStatementNext:
        return new TQNextStatement;
    case kTQStatementPass:
        return new TQPassStatement;
    case kTQStatementRepeat:
        return new TQRepeatStatement;
    case kTQStatementSwitch:
        return new TQSwitchStatement;
    case kTQStatementThrow:
        return new TQThrowStatement;
    case kTQStatementTry:
        return new TQTryStatement;
    default:
        return nullptr;
    }
}
