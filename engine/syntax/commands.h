// The command classes of the engine's own vocabulary: put, get and set; the
// script control commands (do, return, quit, wait, assert, include); the
// message commands (send, call, dispatch); locks, breakpoints and the start
// and stop of stacks in use.
#pragma once

#include "engine/exec/files.h"
#include "engine/exec/message-sending.h"
#include "engine/objects/field/field-find.h"
#include "engine/objects/stack/window-mode.h"
#include "engine/script/property-ids.h"
#include "engine/script/statement.h"
#include "foundation/string.h"

#include <cstdint>

// Forward declarations are enough here because the header uses these types through pointers. A
// source file that deletes such a pointer needs the full definition, or the destructor of the
// pointed-to object is not run.
class TQChunk;
class TQExpression;
class TQVariableReference;
struct TQParameter;

// The class of a statement id among the commands built here; null for other
// ids.
TQStatement *TQCommandStatementCreate(uint16_t id);

// Evaluates a value and stores it in a target, or sends it to one of the outputs. Besides the
// parsed parts it holds two findings worked out once and kept between runs, so they must depend on
// the statement's own shape and not on values that change from one exec to the next.
class TQPutCommand : public TQStatement
{
public:
    ~TQPutCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

    // Prepositions beyond into (7), before (4) and after (1).
    static constexpr uint8_t kOutput = 0;
    // These constants share m_preposition with the table's into, before and after. A new one has
    // to differ from 0, 1, 4, 7 and 15 to 20, and has to fit in eight bits.
    static constexpr uint8_t kHeader = 15;
    static constexpr uint8_t kNewHeader = 16;
    static constexpr uint8_t kContent = 17;
    static constexpr uint8_t kMarkup = 18;
    static constexpr uint8_t kBinary = 19;
    static constexpr uint8_t kCookie = 20;

private:
    // Takes no execution context. Its answer suits the one-time cache in m_join_in_place, where 0
    // stands for not yet asked, 1 for yes and 2 for no.
    bool appendsJoinInPlace();
    // Returns nothing, so what it finds reaches exec through members: the class of put in
    // m_into_whole and, for a plain variable as the value, m_value_variable.
    void findWholeTarget();

    // The expression is stored, not its result, so a put inside a loop is evaluated afresh on each
    // run.
    TQExpression *m_value = nullptr;
    TQChunk *m_target = nullptr;
    // Starting at kOutput makes a put without a preposition go to the output rather than to a
    // container.
    uint8_t m_preposition = kOutput;
    // 1 when the value is a join that may go straight onto the target
    // variable's text, 2 when not; found once.
    uint8_t m_join_in_place = 0;
    // Found once: 1 when the value is a join put into a whole variable, 2
    // when another value is put into a whole variable, 3 for other puts;
    // the value when it is a variable without keys.
    uint8_t m_into_whole = 0;
    // A second view of the value already held in m_value, not another object. Deleting both would
    // free the same expression twice.
    TQVariableReference *m_value_variable = nullptr;
    uint8_t m_unicode = 0;
    // The four cookie clauses go with kCookie. A null pointer marks a clause that was left out,
    // which is different from a clause whose expression evaluates to empty.
    TQExpression *m_cookie_name = nullptr;
    TQExpression *m_cookie_path = nullptr;
    TQExpression *m_cookie_domain = nullptr;
    TQExpression *m_cookie_expiry = nullptr;
    // Both cookie attributes start off, so they have to be asked for in the statement.
    uint8_t m_secure = 0;
    uint8_t m_http_only = 0;
};

// Holds a value but no target: where the result goes is fixed by the command and is not part of
// the parsed statement, unlike put.
class TQGetCommand : public TQStatement
{
public:
    ~TQGetCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_value = nullptr;
};

class TQProperty;

// Pairs one property reference with one value. The target is a TQProperty rather than a TQChunk,
// so it names an attribute and not a piece of text or a container.
class TQSetCommand : public TQStatement
{
public:
    ~TQSetCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQProperty *m_property = nullptr;
    TQExpression *m_value = nullptr;
};

// Runs a script held in an expression, which means that the text is known no earlier than exec.
// Language, widget and flags say where and how it runs.
class TQDoCommand : public TQStatement
{
public:
    // Sets m_flags, which has no initializer of its own: 2 for the debug form, 0 otherwise.
    explicit TQDoCommand(bool debug = false) : m_flags(debug ? kDebug : 0) {}
    ~TQDoCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

    // Single bits that can be combined in m_flags. A debug do that also runs in the caller holds 2
    // | 4 = 6, so test with & and add with |; a plain assignment of kInCaller would drop kDebug.
    static constexpr uint8_t kInBrowser = 1;
    static constexpr uint8_t kDebug = 2;
    static constexpr uint8_t kInCaller = 4;

private:
    TQExpression *m_script = nullptr;
    TQExpression *m_language = nullptr;
    TQChunk *m_widget = nullptr;
    uint8_t m_flags;
};

class TQDebugDoCommand : public TQDoCommand
{
public:
    TQDebugDoCommand() : TQDoCommand(true) {}
};

// Hands back a value in one of four modes. The second expression, m_url_result, belongs to the
// kReturnWithUrlResult mode.
class TQReturnCommand : public TQStatement
{
public:
    ~TQReturnCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;
    // Overrides the base count, so a return contributes 0 to a total built from this call.
    uint32_t countStatements() override { return 0; }

private:
    // What the value is returned as.
    static constexpr uint32_t kReturnPlain = 0;
    // The modes are alternatives, not bits: 3 is a mode of its own and does not mean 1 and 2
    // together.
    static constexpr uint32_t kReturnForValue = 1;
    static constexpr uint32_t kReturnForError = 2;
    static constexpr uint32_t kReturnWithUrlResult = 3;

    TQExpression *m_value = nullptr;
    TQExpression *m_url_result = nullptr;
    uint32_t m_mode = kReturnPlain;
};

// The exit status is optional: m_status starts null, which keeps "no status given" apart from an
// explicit 0.
class TQQuitCommand : public TQStatement
{
public:
    ~TQQuitCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_status = nullptr;
};

// Pauses for a time or on a condition. The same m_expression serves both, and m_mode decides how
// it is read: as a duration for kWaitFor, as a condition for until and while.
class TQWaitCommand : public TQStatement
{
public:
    ~TQWaitCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // The repeat-word table's "for": without until or while, a wait is for
    // a time.
    static constexpr uint32_t kWaitFor = 2;

    uint32_t m_mode = kWaitFor;
    TQExpression *m_expression = nullptr;
    // A duration without a unit counts in ticks. The unit has no bearing on the until and while
    // forms.
    uint32_t m_unit = kTQDelayTicks;
    // Off by default, so letting messages through during the wait has to be requested.
    uint8_t m_with_messages = 0;
};

// Checks a condition against an expected outcome. The outcome is a mode fixed at parse, while the
// condition is an expression evaluated when the statement runs.
class TQAssertCommand : public TQStatement
{
public:
    ~TQAssertCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // Without "true", "false", "success" or "failure" (modes 1-4 in turn).
    static constexpr uint32_t kAssertPlain = 0;

    uint32_t m_mode = kAssertPlain;
    TQExpression *m_condition = nullptr;
};

// Include and require share this class. m_require is set at construction and is what parse and
// exec can use to tell the two keywords apart.
class TQIncludeCommand : public TQStatement
{
public:
    explicit TQIncludeCommand(bool require = false) : m_require(require ? 1 : 0) {}
    ~TQIncludeCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    uint8_t m_require;
    TQExpression *m_file = nullptr;
};

class TQRequireCommand : public TQIncludeCommand
{
public:
    TQRequireCommand() : TQIncludeCommand(true) {}
};

// Overrides parse alone, so running it falls to the base class's exec. It adds no fields and needs
// no destructor of its own.
class TQHandlerKeywordCommand : public TQStatement
{
public:
    uint32_t parse(TQScriptLexer &lexer) override;
};

// Server-tag text: it replaces the message box.
class TQLiteralTextCommand : public TQStatement
{
public:
    // Needs its text up front, which an id can't supply, so this class is built directly and not
    // through TQCommandStatementCreate.
    explicit TQLiteralTextCommand(TQStringRef text);
    ~TQLiteralTextCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQStringRef m_text;
};

// The shared body of send and call. Both take a message and an optional target; m_is_send marks
// which keyword built the object, for the parts where they differ.
class TQMessageCommand : public TQStatement
{
public:
    explicit TQMessageCommand(bool is_send) : m_is_send(is_send) {}
    ~TQMessageCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_message = nullptr;
    // The message's text when it is a quoted literal (the literal's own).
    TQStringRef m_message_text = nullptr;
    // Starts null, so a message without a stated type can be recognised at exec.
    TQExpression *m_event_type = nullptr;
    TQChunk *m_target = nullptr;
    // One slot with two readings: a program when m_program is set, otherwise a delay counted in
    // m_unit. Test the flag before using the expression, or a delay would be taken for a program
    // name.
    TQExpression *m_program_or_delay = nullptr;
    // Held by value, so what it remembers lasts exactly as long as this statement and is not
    // shared with another one that sends the same message.
    TQMessageNameCache m_name_cache;
    uint16_t m_unit = kTQDelayTicks;
    bool m_program = false;
    // Waiting is the default; a statement has to ask for the form that doesn't wait.
    bool m_wait = true;
    // Has no initializer because the constructor is required to supply it.
    bool m_is_send;
    bool m_script = false;
};

class TQSendCommand : public TQMessageCommand
{
public:
    TQSendCommand() : TQMessageCommand(true) {}
};

class TQCallCommand : public TQMessageCommand
{
public:
    TQCallCommand() : TQMessageCommand(false) {}
};

// Stands apart from TQMessageCommand: the parameters are parsed into a list of their own instead
// of being part of the message expression.
class TQDispatchCommand : public TQStatement
{
public:
    ~TQDispatchCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_message = nullptr;
    TQChunk *m_target = nullptr;
    // The pointer and m_parameter_count describe one list and have to change together. The count
    // is 16 bits wide, so it can't go past 65535.
    TQParameter *m_parameters = nullptr;
    uint16_t m_parameter_count = 0;
    uint8_t m_flags = 0;
};

// Adds no fields: nothing about the breakpoint beyond the statement itself is kept here.
class TQBreakpointCommand : public TQStatement
{
public:
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;
};

// The thing to lock is a number chosen at parse. The rectangle is an extra that some targets may
// carry, and it stays null otherwise.
class TQLockCommand : public TQStatement
{
public:
    ~TQLockCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    uint32_t m_target = 0;
    TQExpression *m_rectangle = nullptr;
};

class TQUnlockCommand : public TQStatement
{
public:
    ~TQUnlockCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    uint32_t m_target = 0;
    // A whole statement nested in this one, so an effect can be described by its own class and run
    // as part of the unlock.
    TQStatement *m_effect = nullptr;
};

// start/library and stop/release: kinds of the start/stop word table
// (1 drag, 2 editing, 3 moving, 4 me/player, 5 playing, 6 recording,
// 7 session, 8 using).
class TQStartCommand : public TQStatement
{
public:
    // Derives m_preset from the kind. TQStartCommand(8) gives kind 8 and m_preset true, so the
    // keyword has already said what is started; the default 0 gives m_preset false and leaves the
    // kind to be read from the script. Kind 0 can therefore not be used as a preset.
    explicit TQStartCommand(uint16_t kind = 0) : m_kind(kind), m_preset(kind != 0) {}
    ~TQStartCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_target = nullptr;
    // Name and font path are expressions kept in separate slots beside the target chunk; m_kind
    // tells which of them applies.
    TQExpression *m_stack_name = nullptr;
    TQExpression *m_font_path = nullptr;
    uint8_t m_flags = 0;
    uint16_t m_kind;
    bool m_preset;
};

// The counterpart of TQStartCommand, using the same kind numbers. It has no preset: m_kind always
// begins at 0.
class TQStopCommand : public TQStatement
{
public:
    ~TQStopCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_target = nullptr;
    TQExpression *m_stack_name = nullptr;
    TQExpression *m_font_path = nullptr;
    uint16_t m_kind = 0;
};

// Refers to the object through a chunk, so which object's script is inserted is settled at exec.
class TQInsertScriptCommand : public TQStatement
{
public:
    ~TQInsertScriptCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_object = nullptr;
    uint16_t m_front = 0;
};

// The id is an expression, since the number of a pending message is known only while the script
// runs.
class TQCancelCommand : public TQStatement
{
public:
    ~TQCancelCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_id = nullptr;
};

class TQLogCommand : public TQStatement
{
public:
    ~TQLogCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // As in dispatch, list and count belong together; a null list goes with a count of 0.
    TQParameter *m_parameters = nullptr;
    uint16_t m_parameter_count = 0;
};

// add, subtract, multiply and divide: which one is fixed at creation.
class TQArithmeticCommand : public TQStatement
{
public:
    // Numbered from 0 for kAdd to 3 for kDivide and stored in one byte. Code that switches on the
    // kind needs a branch for each added value.
    enum Kind : uint8_t
    {
        kAdd,
        kSubtract,
        kMultiply,
        kDivide,
    };
    // There is no default kind, so each subclass has to name its operation.
    explicit TQArithmeticCommand(Kind kind) : m_kind(kind) {}
    ~TQArithmeticCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // The bool says no more than whether a destination was read. An error code for parse to return
    // has to be chosen by the caller.
    bool parseDestination(TQScriptLexer &lexer);
    Kind m_kind;
    TQExpression *m_source = nullptr;
    // The destination has two possible forms, a chunk or a direct variable reference, and both
    // slots start null. Check which one is set before storing the result.
    TQChunk *m_destination = nullptr;
    TQVariableReference *m_variable = nullptr;
    // The source when it is a variable without keys; found once.
    TQVariableReference *m_source_variable = nullptr;
    // Needed beside m_source_variable because null there is a valid finding. False means that the
    // source has not been looked at; true with a null pointer means that it was, and is not a
    // plain variable.
    bool m_source_known = false;
    // Tells the destructor whether m_variable is this object's to delete. Code that assigns
    // m_variable has to set this to match, or the reference is leaked or freed twice.
    bool m_owns_variable = false;
};

class TQAddCommand : public TQArithmeticCommand
{
public:
    TQAddCommand() : TQArithmeticCommand(kAdd) {}
};
class TQSubtractCommand : public TQArithmeticCommand
{
public:
    TQSubtractCommand() : TQArithmeticCommand(kSubtract) {}
};
class TQMultiplyCommand : public TQArithmeticCommand
{
public:
    TQMultiplyCommand() : TQArithmeticCommand(kMultiply) {}
};
class TQDivideCommand : public TQArithmeticCommand
{
public:
    TQDivideCommand() : TQArithmeticCommand(kDivide) {}
};

// Converts a variable between array and text in place, in the direction given by m_form: 1 for
// combine, 0 for split. One container serves as both source and result.
class TQCombineSplitCommand : public TQStatement
{
public:
    explicit TQCombineSplitCommand(bool combine) : m_form(combine ? 1 : 0) {}
    ~TQCombineSplitCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQVariableReference *m_container = nullptr;
    TQExpression *m_element_delimiter = nullptr;
    // Kept apart from the element delimiter so that it can be left out by itself, in which case it
    // stays null.
    TQExpression *m_key_delimiter = nullptr;
    // A number rather than a bool, set by the constructor and open to change afterwards, so it can
    // tell more forms apart than the two keywords.
    uint16_t m_form;
};

class TQCombineCommand : public TQCombineSplitCommand
{
public:
    TQCombineCommand() : TQCombineSplitCommand(true) {}
};
class TQSplitCommand : public TQCombineSplitCommand
{
public:
    TQSplitCommand() : TQCombineSplitCommand(false) {}
};

// union (1), intersect (3), difference (5), symmetric difference (6); the
// recursive forms are 2 and 4.
class TQUnionCommand : public TQStatement
{
public:
    // The operation has no default. The starting values 1 and 3 each leave the next number free
    // for their recursive form, so a recursive union is 2 and a recursive intersect 4. Difference
    // and symmetric difference, 5 and 6, are adjacent and have no such form.
    explicit TQUnionCommand(uint32_t operation) : m_operation(operation) {}
    ~TQUnionCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // The destination is a variable reference, because the result is written there. The two
    // operands are expressions and are just read.
    TQVariableReference *m_destination = nullptr;
    TQExpression *m_first = nullptr;
    TQExpression *m_second = nullptr;
    uint32_t m_operation;
    uint8_t m_into = 0;
};

// answer and ask: one layout; the dialog kind is a word of the answer/ask
// table (21: page setup).
class TQDialogCommand : public TQStatement
{
public:
    // One class serves both keywords, and m_is_answer picks between parseAnswer and parseAsk.
    explicit TQDialogCommand(bool is_answer) : m_is_answer(is_answer) {}
    ~TQDialogCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // Has the same return type as parse, so parse can pass the outcome straight on, error code
    // included.
    uint32_t parseAnswer(TQScriptLexer &lexer);
    uint32_t parseAsk(TQScriptLexer &lexer);
    uint32_t parseTitle(TQScriptLexer &lexer);
    // The caller supplies the error code, which lets one routine serve several clauses that report
    // different errors.
    bool parseTypes(TQScriptLexer &lexer, uint16_t error);
    // Appends to m_items and can fail. On false the caller has to treat the statement as not
    // parsed, since the list would lack an item.
    bool addItem(TQExpression *item);

    bool m_is_answer;
    uint32_t m_kind = 0;
    TQExpression *m_title = nullptr;
    uint8_t m_sheet = 0;
    TQExpression *m_prompt = nullptr;
    TQExpression *m_default = nullptr;
    TQExpression *m_filter = nullptr;
    uint8_t m_hint = 0;
    // An array of pointers whose length is known from m_item_count alone. Freeing it takes two
    // steps, first the expressions and then the array; releasing the array first would lose the
    // pointers.
    TQExpression **m_items = nullptr;
    uint32_t m_item_count = 0;
};

class TQAnswerCommand : public TQDialogCommand
{
public:
    TQAnswerCommand() : TQDialogCommand(true) {}
};
class TQAskCommand : public TQDialogCommand
{
public:
    TQAskCommand() : TQDialogCommand(false) {}
};

// show and hide: the form is a word of the show/hide table (2: an object).
class TQShowHideCommand : public TQStatement
{
public:
    // Show and hide keep the same fields and differ in m_show, which both parse and exec can
    // consult.
    explicit TQShowHideCommand(bool show) : m_show(show) {}
    ~TQShowHideCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // Handles the object form apart from the other words of the table and returns parse's kind of
    // result code.
    uint32_t parseObject(TQScriptLexer &lexer);
    bool m_show;
    // Starts at 2, the object form, so a word that is not in the table can be taken as the
    // beginning of an object reference.
    uint32_t m_which = 2;
    uint32_t m_card = 0;
    TQChunk *m_object = nullptr;
    TQExpression *m_count = nullptr;
    TQExpression *m_location = nullptr;
    // A nested statement, as in TQUnlockCommand; null means that no effect was given.
    TQStatement *m_effect = nullptr;
};

class TQShowCommand : public TQShowHideCommand
{
public:
    TQShowCommand() : TQShowHideCommand(true) {}
};
class TQHideCommand : public TQShowHideCommand
{
public:
    TQHideCommand() : TQShowHideCommand(false) {}
};

// click, drag and type.
class TQClickCommand : public TQStatement
{
public:
    ~TQClickCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // The button may be an expression evaluated at exec. When it is left out and stays null,
    // m_which still holds a usable value, 1.
    TQExpression *m_button = nullptr;
    TQExpression *m_point = nullptr;
    uint32_t m_modifiers = 0;
    uint16_t m_which = 1;
};

class TQDragCommand : public TQStatement
{
public:
    ~TQDragCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_button = nullptr;
    // Start and end are separate expressions, since a drag needs two points where a click needs
    // one.
    TQExpression *m_from = nullptr;
    TQExpression *m_to = nullptr;
    uint32_t m_modifiers = 0;
    uint16_t m_which = 1;
};

class TQTypeCommand : public TQStatement
{
public:
    ~TQTypeCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_text = nullptr;
    // A bit set of the keys held during typing; 0 means none.
    uint32_t m_modifiers = 0;
};

// Moves an object over time. The flags start with the plain form in mind: absolute, with messages
// allowed, and with the script waiting for the move to end. A clause in the script has to switch
// each of these.
class TQMoveCommand : public TQStatement
{
public:
    ~TQMoveCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_object = nullptr;
    TQExpression *m_from = nullptr;
    TQExpression *m_to = nullptr;
    TQExpression *m_duration = nullptr;
    // Applies to m_duration; a bare number is taken in ticks.
    uint16_t m_unit = kTQDelayTicks;
    bool m_relative = false;
    bool m_messages = true;
    bool m_waiting = true;
};

class TQFocusCommand : public TQStatement
{
public:
    ~TQFocusCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_object = nullptr;
};

class TQBeepCommand : public TQStatement
{
public:
    ~TQBeepCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // Null when no count was written, which lets exec tell a bare beep from a count that evaluates
    // to 0.
    TQExpression *m_count = nullptr;
};

// Names the tool in one of two ways: m_tool is a code settled at parse, while m_name is an
// expression evaluated at exec. A null m_name means that the code decides.
class TQChooseCommand : public TQStatement
{
public:
    ~TQChooseCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    uint32_t m_tool = 0;
    TQExpression *m_name = nullptr;
};

class TQDomenuCommand : public TQStatement
{
public:
    ~TQDomenuCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // The menu item is evaluated on each run, so it can come from a variable.
    TQExpression *m_item = nullptr;
};

// The object is a chunk, and the position is an optional expression that stays null when it is not
// given.
class TQEditCommand : public TQStatement
{
public:
    ~TQEditCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_object = nullptr;
    TQExpression *m_position = nullptr;
};

// What is reset is a code settled at parse. With no pointers to release, the class needs no
// destructor of its own.
class TQResetCommand : public TQStatement
{
public:
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    uint32_t m_what = 0;
};

class TQResolveCommand : public TQStatement
{
public:
    ~TQResolveCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_object = nullptr;
    TQExpression *m_name_or_id = nullptr;
    uint8_t m_flags = 0;
};

// Collects the parts of a destination, such as a card within a stack in a given window, during
// parse and resolves them during exec. Nothing is looked up while parsing, so the statement can
// name a stack that comes into being later.
class TQGoCommand : public TQStatement
{
public:
    ~TQGoCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

    // A card, background or stack named by the statement.
    struct Node
    {
        // A node records how the object is referred to and what it is; the expression holds the
        // name, number or id to evaluate.
        uint32_t form = 0;
        uint32_t type = 0;
        TQExpression *expression = nullptr;
        // Null ends the list. Freeing a list has to read next before the node is deleted.
        Node *next = nullptr;
    };

private:
    // Puts one parsed reference into a node and can fail. The expression arrives as a raw pointer,
    // so parse has to be clear who deletes it when the result is false.
    bool addNode(uint32_t type, uint32_t form, TQExpression *expression);
    // Backgrounds, stacks and cards have separate heads, so the order in which the script names
    // them does not matter once they are parsed.
    Node *m_background = nullptr;
    Node *m_stacks = nullptr;
    Node *m_card = nullptr;
    TQExpression *m_window = nullptr;
    // Keeps the default mode unless the statement asks for a particular kind of window.
    uint32_t m_mode = kTQWindowModeDefault;
    uint8_t m_marked = 0;
    uint32_t m_visibility = 0;
    uint8_t m_this_window = 0;
    // The widget form goes with m_widget_direction; a null widget means an ordinary go between
    // cards.
    TQChunk *m_widget = nullptr;
    uint32_t m_widget_direction = 2;
};

class TQPushCommand : public TQStatement
{
public:
    ~TQPushCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // Null when the statement names no card; m_recent marks the separate form that refers to the
    // recent card.
    TQChunk *m_card = nullptr;
    uint8_t m_recent = 0;
};

// The preposition has a meaning just when m_destination is set. Left at 0 and null, they describe
// a pop that stores its result nowhere.
class TQPopCommand : public TQStatement
{
public:
    ~TQPopCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    uint32_t m_preposition = 0;
    TQChunk *m_destination = nullptr;
};

// Creates files, aliases and objects from one set of fields, with m_type and m_flags selecting the
// form. m_flags is a bit set that starts at 2, visible: adding the script-only bit gives 2 | 8 =
// 10, and an invisible object needs bit 2 cleared.
class TQCreateCommand : public TQStatement
{
public:
    ~TQCreateCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // The object forms, once the name is known.
    void execCreate(TQExecContext &ctxt, TQStringRef name);

    uint32_t m_type = 0;
    TQExpression *m_name = nullptr;
    TQExpression *m_target = nullptr;
    TQExpression *m_kind = nullptr;
    TQChunk *m_container = nullptr;
    // 1 folder, 2 visible, 4 alias, 8 script-only stack.
    uint8_t m_flags = 2;
};

class TQCloneCommand : public TQStatement
{
public:
    ~TQCloneCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_source = nullptr;
    TQExpression *m_name = nullptr;
    // Visible unless the statement says otherwise, the same default as the visible bit of
    // TQCreateCommand.
    uint8_t m_visible = 1;
};

// Covers unrelated forms of delete in one class: a path, a URL, a variable, the session or a list
// of chunks. The flags and the non-null pointer tell which was parsed, so exec has to sort out the
// form before it touches anything.
class TQDeleteCommand : public TQStatement
{
public:
    ~TQDeleteCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // Handles the form in which m_targets refers to objects; it takes no list and reads the
    // member.
    void deleteObjectChunks(TQExecContext &ctxt);

    TQExpression *m_path = nullptr;
    TQChunk *m_targets = nullptr;
    // Qualifies m_path: set for a folder, 0 for a file. The two need different system calls.
    uint8_t m_folder = 0;
    uint8_t m_url = 0;
    TQVariableReference *m_variable = nullptr;
    uint8_t m_session = 0;
};

// copy and cut share their parse and exec; isCut tells them apart.
class TQClipboardCommand : public TQStatement
{
public:
    ~TQClipboardCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;
    // Pure, so the shared class can't be created by itself. It must not be called from this
    // class's constructor or destructor, where the derived override is not in effect.
    virtual bool isCut() const = 0;

private:
    TQChunk *m_sources = nullptr;
    // Null when no destination is named, in which case the sources go to the clipboard.
    TQChunk *m_destination = nullptr;
};

class TQCopyCommand : public TQClipboardCommand
{
public:
    bool isCut() const override { return false; }
};
class TQCutCommand : public TQClipboardCommand
{
public:
    bool isCut() const override { return true; }
};

// Keeps nothing from the script, because what is pasted is whatever the clipboard holds at exec.
class TQPasteCommand : public TQStatement
{
public:
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;
};

// toplevel, modeless, palette, modal, sheet, pulldown, popup, option and
// drawer: the mode is fixed by the keyword.
class TQSubwindowCommand : public TQStatement
{
public:
    // Takes the window mode as a required argument, so parse does not have to work it out from the
    // keyword again.
    explicit TQSubwindowCommand(uint32_t mode) : m_mode(mode) {}
    ~TQSubwindowCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;
    // Lets code outside the class read the mode without running the statement.
    uint32_t getMode() const { return m_mode; }

private:
    TQChunk *m_target = nullptr;
    // An alternative to m_target: the current stack is meant, and no chunk is needed to name it.
    uint8_t m_this_stack = 0;
    // The expressions from here to m_properties are optional clauses that suit different modes;
    // each stays null when its clause is absent.
    TQExpression *m_parent = nullptr;
    TQExpression *m_location = nullptr;
    TQExpression *m_alignment = nullptr;
    TQExpression *m_kind = nullptr;
    TQExpression *m_properties = nullptr;
    uint32_t m_mode;
};

class TQSelectCommand : public TQStatement
{
public:
    ~TQSelectCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    uint32_t m_preposition = 3;
    // Marks the form that selects the text of the targets rather than the targets themselves.
    uint8_t m_text = 0;
    TQChunk *m_targets = nullptr;
};

// enable, disable, hilite and unhilite: the disabled or hilite property and
// the value set.
class TQObjectFlagCommand : public TQStatement
{
public:
    // Fixes both the property and the value, so parse has just the target left to read and exec
    // has a single assignment to make. Adding a keyword of this kind takes no more than a subclass
    // with another pair.
    TQObjectFlagCommand(uint32_t property, bool value) : m_property(property), m_value(value) {}
    ~TQObjectFlagCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_target = nullptr;
    uint32_t m_property;
    bool m_value;
};

// The property is the negative one, which inverts the sense: enabling stores false in disabled.
class TQEnableCommand : public TQObjectFlagCommand
{
public:
    TQEnableCommand() : TQObjectFlagCommand(kTQPropertyDisabled, false) {}
};
class TQDisableCommand : public TQObjectFlagCommand
{
public:
    TQDisableCommand() : TQObjectFlagCommand(kTQPropertyDisabled, true) {}
};
class TQHiliteCommand : public TQObjectFlagCommand
{
public:
    TQHiliteCommand() : TQObjectFlagCommand(kTQPropertyHilite, true) {}
};
class TQUnhiliteCommand : public TQObjectFlagCommand
{
public:
    TQUnhiliteCommand() : TQObjectFlagCommand(kTQPropertyHilite, false) {}
};

// group, ungroup, place, remove, relayer and grab.
class TQGroupCommand : public TQStatement
{
public:
    ~TQGroupCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // May stand for several objects. It stays null for a group command that names none.
    TQChunk *m_targets = nullptr;
};

class TQUngroupCommand : public TQStatement
{
public:
    ~TQUngroupCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_group = nullptr;
};

// Needs two references, the group and the card it goes on, since a group can be placed on more
// than one card.
class TQPlaceCommand : public TQStatement
{
public:
    ~TQPlaceCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_group = nullptr;
    TQChunk *m_card = nullptr;
};

// Has two forms: taking an object off a card, or, with m_script set, taking a script out of the
// list chosen by m_list. m_card belongs to the first form.
class TQRemoveCommand : public TQStatement
{
public:
    ~TQRemoveCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_object = nullptr;
    TQChunk *m_card = nullptr;
    uint8_t m_script = 0;
    uint8_t m_all = 0;
    uint32_t m_list = 0;
};

// Changes a control's layer, given either relative to another object or as a layer number. m_form
// and m_relation say which reading applies, so m_target_object and m_target_layer are
// alternatives.
class TQRelayerCommand : public TQStatement
{
public:
    ~TQRelayerCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    uint8_t m_form = 0;
    uint8_t m_relation = 0;
    TQChunk *m_control = nullptr;
    TQChunk *m_target_object = nullptr;
    TQExpression *m_target_layer = nullptr;
};

class TQGrabCommand : public TQStatement
{
public:
    ~TQGrabCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_targets = nullptr;
};

// flip, rotate and crop.
class TQFlipCommand : public TQStatement
{
public:
    ~TQFlipCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // A code settled at parse, unlike the rotate command's angle, which is an expression evaluated
    // at exec.
    uint32_t m_direction = 0;
    TQChunk *m_image = nullptr;
};

class TQRotateCommand : public TQStatement
{
public:
    ~TQRotateCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_angle = nullptr;
    TQChunk *m_image = nullptr;
};

class TQCropCommand : public TQStatement
{
public:
    ~TQCropCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // Evaluated at exec, so the rectangle can be computed by the script; the image is changed in
    // place.
    TQExpression *m_rectangle = nullptr;
    TQChunk *m_image = nullptr;
};

// save, compact and revert.
class TQSaveCommand : public TQStatement
{
public:
    ~TQSaveCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_stack = nullptr;
    // Null for a plain save, which leaves the stack's file name as it is; set for the "as" form.
    TQExpression *m_path = nullptr;
    TQExpression *m_format = nullptr;
    // Asks for the newest file format and so takes the place of an explicit m_format.
    uint8_t m_newest = 0;
};

class TQCompactCommand : public TQStatement
{
public:
    ~TQCompactCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_stack = nullptr;
};

class TQRevertCommand : public TQStatement
{
public:
    ~TQRevertCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_stack = nullptr;
};

class TQLoadCommand : public TQStatement
{
public:
    // Required and explicit, so load and unload each have to state their direction.
    explicit TQLoadCommand(bool unload) : m_unload(unload) {}
    ~TQLoadCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // The branch for flag 1. Bits 2 and 4 refine it: an extension with a resource path has 1 | 2 =
    // 3, and one loaded from data has bit 4 set.
    void loadExtension(TQExecContext &ctxt);

    bool m_unload;
    TQExpression *m_source = nullptr;
    // The second operand, whose meaning depends on the form: a message for a URL, or the resource
    // path when flag 2 is set.
    TQExpression *m_extra = nullptr;
    // 1 extension, 2 with resource path, 4 from data.
    uint8_t m_flags = 0;
};

class TQUnloadCommand : public TQLoadCommand
{
public:
    TQUnloadCommand() : TQLoadCommand(true) {}
};

class TQLaunchCommand : public TQStatement
{
public:
    ~TQLaunchCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // Receives values that are already evaluated, so evaluation errors have to be dealt with by
    // exec before this call.
    void launch(TQExecContext &ctxt, TQNameRef program, TQStringRef document);

    TQExpression *m_document = nullptr;
    TQExpression *m_application = nullptr;
    TQChunk *m_widget = nullptr;
    uint8_t m_url = 0;
};

class TQPostCommand : public TQStatement
{
public:
    ~TQPostCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // Data and address are evaluated separately at exec; the data comes first in the statement.
    TQExpression *m_data = nullptr;
    TQExpression *m_url = nullptr;
};

class TQRecordCommand : public TQStatement
{
public:
    ~TQRecordCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_path = nullptr;
    // Marks the pause form, which needs no path.
    uint8_t m_pause = 0;
};

class TQRenameCommand : public TQStatement
{
public:
    ~TQRenameCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_old = nullptr;
    TQExpression *m_new = nullptr;
};

// Changes the text of a container, which is why the target is a chunk and not an expression: the
// result has to be written back.
class TQReplaceCommand : public TQStatement
{
public:
    ~TQReplaceCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_pattern = nullptr;
    TQExpression *m_replacement = nullptr;
    TQChunk *m_container = nullptr;
    // Plain text, or field text "replacing styles" or "preserving styles".
    static constexpr uint32_t kReplaceText = 0;
    // The style modes matter for fields, as other containers hold plain text without styles.
    static constexpr uint32_t kReplaceReplacingStyles = 1;
    static constexpr uint32_t kReplacePreservingStyles = 2;
    uint32_t m_mode = kReplaceText;
};

// define and undefine parse a name and an object and do nothing.
class TQDefineCommand : public TQStatement
{
public:
    ~TQDefineCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // Still parsed although exec ignores it, so the words after the keyword are consumed and the
    // next statement starts in the right place.
    TQChunk *m_target = nullptr;
};

class TQUndefineCommand : public TQDefineCommand
{
};

// Undo and redo keep no fields; what they act on is state held outside the statement.
class TQUndoCommand : public TQStatement
{
public:
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;
};

class TQRedoCommand : public TQStatement
{
public:
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;
};

class TQFindCommand : public TQStatement
{
public:
    ~TQFindCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // Shares its codes with TQMarkCommand, which can also pick its cards by searching for text.
    uint32_t m_mode = kTQFindModeNormal;
    TQExpression *m_text = nullptr;
    TQChunk *m_field = nullptr;
};

// Marks cards by one of several routes: a condition, a text search using m_text, m_field and
// m_mode, a single card, or all of them. m_mark is the value given to the cards found, so unmark
// is the same search with 0 instead of 1.
class TQMarkCommand : public TQStatement
{
public:
    explicit TQMarkCommand(bool mark = true) : m_mark(mark ? 1 : 0) {}
    ~TQMarkCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_condition = nullptr;
    TQExpression *m_text = nullptr;
    TQChunk *m_field = nullptr;
    TQChunk *m_card = nullptr;
    uint32_t m_mode = kTQFindModeNormal;
    uint8_t m_all = 0;
    uint8_t m_mark;
};

class TQUnmarkCommand : public TQMarkCommand
{
public:
    TQUnmarkCommand() : TQMarkCommand(false) {}
};

class TQSortCommand : public TQStatement
{
public:
    ~TQSortCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQChunk *m_container = nullptr;
    // Chunk type, direction and comparison type all start with a value, so a sort without those
    // clauses is still fully described.
    uint32_t m_chunk_type = 60;
    uint32_t m_direction = 12;
    uint32_t m_type = 7;
    TQExpression *m_key = nullptr;
};

// Works on a container or on an expression. A container can take the result back, while an
// expression has no place to store it, so the two are kept apart.
class TQConvertCommand : public TQStatement
{
public:
    ~TQConvertCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // Reads a format of one or two parts into the references passed. The pair matches the two
    // elements of m_from and m_to, so one routine can fill either array; a part left at 0 means
    // none was given.
    bool parseFormats(TQScriptLexer &lexer, uint32_t &r_first, uint32_t &r_second);
    TQChunk *m_container = nullptr;
    TQExpression *m_expression = nullptr;
    uint32_t m_from[2] = {0, 0};
    uint32_t m_to[2] = {0, 0};
};

class TQAcceptCommand : public TQStatement
{
public:
    ~TQAcceptCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_port = nullptr;
    // The message to send for a new connection, kept as an expression and evaluated when accept
    // runs.
    TQExpression *m_message = nullptr;
    bool m_datagram = false;
    bool m_secure = false;
    bool m_verification = false;
};

class TQReplyCommand : public TQStatement
{
public:
    ~TQReplyCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_message = nullptr;
    TQExpression *m_keyword = nullptr;
    // Turns the reply into an error reply; false is the ordinary answer.
    bool m_error = false;
};

class TQRequestCommand : public TQStatement
{
public:
    ~TQRequestCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_expression = nullptr;
    TQExpression *m_program = nullptr;
    // A code for which part is requested, settled at parse, while the expression and program wait
    // for exec.
    uint32_t m_part = 0;
};

// play and prepare share one class; the prepare flag tells them apart.
class TQPlayCommand : public TQStatement
{
public:
    // The default serves play; prepare passes true and otherwise uses the same parse and exec.
    explicit TQPlayCommand(bool prepare = false) : m_prepare(prepare) {}
    ~TQPlayCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_clip = nullptr;
    TQExpression *m_tempo = nullptr;
    TQExpression *m_at = nullptr;
    TQExpression *m_options = nullptr;
    TQChunk *m_container = nullptr;
    // Independent flags, so the type itself allows combinations such as pause with resume. Keeping
    // them exclusive is up to the code that sets them.
    bool m_audio = false, m_video = false, m_player = false, m_pause = false, m_resume = false;
    bool m_step_forward = false, m_step_back = false, m_looping = false, m_stop = false;
    bool m_image_object = false, m_image_file = false;
    uint32_t m_layer = 46;
    uint32_t m_lookup = 28;
    bool m_prepare;
};

class TQPrepareCommand : public TQPlayCommand
{
public:
    TQPrepareCommand() : TQPlayCommand(true) {}
};

// Opens files, processes, sockets and stacks through one set of fields, with m_target telling them
// apart. m_flags starts at 16 | 32 = 48, so verification and text are on by default: asking for
// secure adds 8 and gives 56, while binary has to clear 32. The highest flag is 64, which leaves
// one free bit in the byte.
class TQOpenCommand : public TQStatement
{
public:
    ~TQOpenCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_name = nullptr;
    TQExpression *m_message = nullptr;
    TQExpression *m_encoding = nullptr;
    TQExpression *m_options = nullptr;
    // A complete statement held inside this one, for a form of open that another command class
    // carries out.
    TQStatement *m_fallback = nullptr;
    TQNameRef m_format = nullptr;
    uint32_t m_target = 0;
    // Without a mode clause the target is opened for update, meaning both reading and writing.
    uint32_t m_mode = kTQOpenModeUpdate;
    // 1 dialog, 2 datagram, 4 sheet, 8 secure, 16 verification, 32 text,
    // 64 elevated.
    uint8_t m_flags = 16 | 32;
    TQExpression *m_host = nullptr;
    TQExpression *m_local = nullptr;
};

class TQCloseCommand : public TQStatement
{
public:
    ~TQCloseCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    uint32_t m_target = 4;
    // Files, processes and the like are closed by name, whereas a stack is referred to by the
    // chunk in m_stack.
    TQExpression *m_name = nullptr;
    TQChunk *m_stack = nullptr;
};

class TQKillCommand : public TQStatement
{
public:
    ~TQKillCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // Null when no signal was given, which differs from a signal that evaluates to 0.
    TQExpression *m_signal = nullptr;
    TQExpression *m_name = nullptr;
};

class TQSecureCommand : public TQStatement
{
public:
    ~TQSecureCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_name = nullptr;
    // Verification is on from the start, so a statement has to turn it off explicitly.
    uint8_t m_verification = 1;
    TQExpression *m_host = nullptr;
};

class TQReadCommand : public TQStatement
{
public:
    ~TQReadCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    uint32_t m_target = 0;
    TQExpression *m_name = nullptr;
    uint32_t m_form = 0;
    // The operand of the form in m_form, such as the text to read until or the amount to read for.
    TQExpression *m_operand = nullptr;
    uint32_t m_kind = 2;
    // An optional time limit; m_unit gives its unit and has no use without it.
    TQExpression *m_duration = nullptr;
    uint16_t m_unit = 0;
    // One slot for two clauses, so a read can carry a position or a message but not both.
    TQExpression *m_at_or_message = nullptr;
};

class TQWriteCommand : public TQStatement
{
public:
    ~TQWriteCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_data = nullptr;
    uint32_t m_target = 0;
    TQExpression *m_name = nullptr;
    uint32_t m_kind = 2;
    // Shared by two clauses as in TQReadCommand; here m_message says which one it holds.
    TQExpression *m_at_or_message = nullptr;
    bool m_message = false;
};

class TQSeekCommand : public TQStatement
{
public:
    ~TQSeekCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // The seek-word table's "to"; otherwise relative.
    static constexpr uint32_t kSeekTo = 11;

    // Starts as an absolute seek. In the relative mode the same m_position is read as an offset
    // from the current place.
    uint32_t m_mode = kSeekTo;
    TQExpression *m_position = nullptr;
    TQExpression *m_name = nullptr;
};

// Keeps or drops chunks of a text according to a pattern. A source container can take the result
// back, while a source expression can't, which is why they have separate slots beside the optional
// m_target.
class TQFilterCommand : public TQStatement
{
public:
    ~TQFilterCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    uint32_t m_chunk_type = 61;
    TQChunk *m_source_container = nullptr;
    TQChunk *m_target = nullptr;
    TQExpression *m_source = nullptr;
    TQExpression *m_pattern = nullptr;
    uint32_t m_kind = 1;
    uint32_t m_invert = 0;
};

// encrypt and decrypt.
class TQEncryptCommand : public TQStatement
{
public:
    // One class for both directions, because the clauses are the same; m_decrypt reverses the
    // operation.
    explicit TQEncryptCommand(bool decrypt = false) : m_decrypt(decrypt) {}
    ~TQEncryptCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_cipher = nullptr;
    TQExpression *m_source = nullptr;
    TQExpression *m_key = nullptr;
    TQExpression *m_bits = nullptr;
    TQExpression *m_salt = nullptr;
    TQExpression *m_iv = nullptr;
    // True means that m_key is a password from which the key is derived, with m_salt going into
    // that step; false means that it is the key itself.
    bool m_password = true;
    // Selects the RSA form, to which m_rsa_kind and m_passphrase belong.
    bool m_rsa = false;
    uint32_t m_rsa_kind = 0;
    TQExpression *m_passphrase = nullptr;
    bool m_decrypt;
};

class TQDecryptCommand : public TQEncryptCommand
{
public:
    TQDecryptCommand() : TQEncryptCommand(true) {}
};

class TQPrintCommand : public TQStatement
{
public:
    ~TQPrintCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    uint32_t m_kind = 3;
    TQChunk *m_object = nullptr;
    // General slots whose meaning depends on m_kind, so they must not be read before the kind is
    // known.
    TQExpression *m_first = nullptr;
    TQExpression *m_second = nullptr;
    TQExpression *m_third = nullptr;
    TQExpression *m_initial = nullptr;
    uint8_t m_closed = 0;
};

// "_internal" and the words of an internal verb; the verb's own statement
// runs, any outcome but normal counting as an error.
class TQInternalCommand : public TQStatement
{
public:
    ~TQInternalCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // Does the actual work: parse hands the remaining words to it, and exec runs it and checks the
    // outcome. It stays null until a verb has been recognised.
    TQStatement *m_verb = nullptr;
};

// "vectorpath getbbox PATHDATA": the bounds of the path into the result.
class TQInternalVectorPathGetBBox : public TQStatement
{
public:
    ~TQInternalVectorPathGetBBox() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    TQExpression *m_path = nullptr;
};
// Takes no arguments and returns the base type, a shape that lets it be stored as a function
// pointer beside the verb's words.
TQStatement *TQInternalVectorPathGetBBoxCreate();

// The snapshot clauses import and export share.
struct TQSnapshotSource
{
    TQExpression *rectangle = nullptr;
    TQExpression *window = nullptr;
    TQExpression *display = nullptr;
    TQChunk *object = nullptr;
    TQExpression *size = nullptr;
    bool with_effects = false;
    // Releases the expressions and the object. The implicit copy would duplicate just the pointers
    // and lead to a double release, so the struct stays a direct member of one statement and is
    // not passed by value.
    ~TQSnapshotSource();
};

// Parses all kinds of import into one set of fields, and m_kind then decides which of the three
// routines runs.
class TQImportCommand : public TQStatement
{
public:
    ~TQImportCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    void importImage(TQExecContext &ctxt);
    void importAudioClip(TQExecContext &ctxt);
    // Works from m_snapshot, whose clauses take the place of m_source and m_mask.
    void importSnapshot(TQExecContext &ctxt);
    uint32_t m_kind = 0;
    TQExpression *m_source = nullptr;
    TQExpression *m_mask = nullptr;
    TQChunk *m_container = nullptr;
    // Held by value, so its destructor runs by itself after this class's destructor body;
    // releasing its pointers there too would free them twice.
    TQSnapshotSource m_snapshot;
};

class TQExportCommand : public TQStatement
{
public:
    ~TQExportCommand() override;
    uint32_t parse(TQScriptLexer &lexer) override;
    void exec(TQExecContext &ctxt) override;

private:
    // An image, or with snapshot set a snapshot, to a file or a container.
    void exportPicture(TQExecContext &ctxt, bool snapshot);
    // The output format is kept apart from m_kind, since the same picture can be written in
    // several formats.
    uint32_t m_format = 0;
    uint32_t m_kind = 0;
    TQSnapshotSource m_snapshot;
    TQExpression *m_path = nullptr;
    TQExpression *m_mask = nullptr;
    // Chooses how the colours are reduced; m_palette and m_color_count are the operands for the
    // kinds that need one.
    uint32_t m_palette_kind = 0;
    TQExpression *m_palette = nullptr;
    TQExpression *m_color_count = nullptr;
    TQChunk *m_source = nullptr;
    // The alternative to m_path: the result goes into a container instead of a file.
    TQChunk *m_destination = nullptr;
    TQExpression *m_metadata = nullptr;
    bool m_array = false;
};
