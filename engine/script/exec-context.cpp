// The context record, its errors, the result, the secure-mode checks, the
// script-text entry points, dates and times, and the debugger messages.
// Conversions and evaluation have files of their own.

#include "engine/script/exec-context.h"
#include "engine/script/error-list.h"
#include "engine/script/handler-call.h"

#include "engine/runtime/date-services.h"
#include "engine/runtime/date-time.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/secure-mode.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/expression.h"
#include "engine/script/handler.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"
#include "engine/script/parameter.h"
#include "engine/script/parse-factories.h"
#include "engine/script/variable.h"
#include "foundation/number.h"
#include "foundation/text-utilities.h"

#include <initializer_list>
#include <new>

#include <cmath>
#include <cstring>

// Says how the latest result is to be taken: plain, for value or for error. The functions that set
// the result store it along with the value.
uint32_t TQReturnMode = 0;
// Checked after each statement of a "do" text; once it is set, the remaining statements are not
// run.
bool TQExitAllFlag = false;
int32_t TQTryDepth = 0;

namespace
{

TQStringRef Retained(TQStringRef string)
{
    // Null passes through, so the delimiters of a record that was only cleared can be copied too.
    return string != nullptr ? static_cast<TQStringRef>(TQValueRetain(string)) : nullptr;
}

}  // namespace

void TQExecContext::releaseDelimiters()
{
    // Bit i of m_counted belongs to slot i in this order. A set bit means the slot owns a
    // reference; with a clear bit the string is only borrowed and its pointer is just dropped.
    // With m_counted at 0x05, the item and line delimiters are released and the other two are not.
    TQStringRef *const t_slots[4] = {&item_delimiter, &column_delimiter, &line_delimiter, &row_delimiter};
    for (uint8_t i = 0; i < 4; i++)
    {
        if ((m_counted & (1u << i)) != 0 && *t_slots[i] != nullptr)
            TQValueRelease(*t_slots[i]);
        *t_slots[i] = nullptr;
    }
    m_counted = 0;
}

TQExecContext::TQExecContext()
{
    // setDefaults does not touch the object, the handler, the position or abort_requested, so the
    // record is cleared first to give them values.
    clearRecord();
    setDefaults();
}

// The default delimiters are stored without a retain, unlike in setDefaults. A slot takes on a
// counted reference once replace or an assignment writes to it.
TQExecContext::TQExecContext(TQObjectHandle *me, TQHandlerList *list, TQScriptHandler *running_handler,
                             TQObjectHandle *parent_script_use)
    : status(kTQExecStatusNormal), object(me), parent_script_object(parent_script_use), behavior_use(nullptr),
      handler_list(list), handler(running_handler), item_delimiter(kTQCommaString), column_delimiter(kTQTabString),
      line_delimiter(kTQLineEndString), row_delimiter(kTQLineEndString), number_format{8, 6, 0}, century_cutoff(35),
      line(0), column(0), options(kTQExecOptionFormInsensitive | kTQExecOptionCaseInsensitive), flags(0),
      handler_name(running_handler != nullptr ? running_handler->getName() : nullptr), abort_requested(false)
{
}

TQExecContext::TQExecContext(const TQExecContext &other)
{
    // The assignment releases what the slots hold, so they have to be null before it runs on a new
    // record.
    clearRecord();
    *this = other;
}

TQExecContext &TQExecContext::operator=(const TQExecContext &other)
{
    if (this == &other)
        return *this;
    // The new references are taken before the old ones are released, so a string that both
    // contexts use cannot drop to zero in between.
    TQStringRef t_delimiters[4] = {Retained(other.item_delimiter), Retained(other.column_delimiter),
                                   Retained(other.line_delimiter), Retained(other.row_delimiter)};
    releaseDelimiters();
    // All four slots now own a reference, even where the source only borrowed its string.
    m_counted = 0x0F;
    status = other.status;
    object = other.object;
    parent_script_object = other.parent_script_object;
    behavior_use = other.behavior_use;
    handler_list = other.handler_list;
    handler = other.handler;
    item_delimiter = t_delimiters[0];
    column_delimiter = t_delimiters[1];
    line_delimiter = t_delimiters[2];
    row_delimiter = t_delimiters[3];
    number_format = other.number_format;
    century_cutoff = other.century_cutoff;
    line = other.line;
    column = other.column;
    options = other.options;
    // Bits outside kTQExecFlagsDefined stay behind with the source and do not reach the copy.
    flags = uint8_t(other.flags & kTQExecFlagsDefined);
    handler_name = other.handler_name;
    abort_requested = other.abort_requested;
    return *this;
}

void TQExecContext::clearRecord()
{
    // A record that is merely cleared reads as failed until setPlainDefaults makes the status
    // normal. Delimiter pointers are overwritten here without a release and m_counted is left
    // alone, so a caller must first have released the strings or put the pointers aside.
    status = kTQExecStatusError;
    object = nullptr;
    parent_script_object = nullptr;
    behavior_use = nullptr;
    handler_list = nullptr;
    handler = nullptr;
    item_delimiter = nullptr;
    column_delimiter = nullptr;
    line_delimiter = nullptr;
    row_delimiter = nullptr;
    number_format = TQNumberFormat{0, 0, 0};
    century_cutoff = 0;
    line = 0;
    column = 0;
    options = 0;
    flags = 0;
    handler_name = nullptr;
    abort_requested = false;
}

void TQExecContext::setDefaults()
{
    item_delimiter = Retained(kTQCommaString);
    column_delimiter = Retained(kTQTabString);
    line_delimiter = Retained(kTQLineEndString);
    row_delimiter = Retained(kTQLineEndString);
    m_counted = 0x0F;
    setPlainDefaults();
}

void TQExecContext::setPlainDefaults()
{
    // Covers the defaults that hold no references, so initForHandler can use it without touching
    // the delimiters.
    number_format = TQNumberFormat{8, 6, 0};
    century_cutoff = 35;
    options = kTQExecOptionFormInsensitive | kTQExecOptionCaseInsensitive;
    flags = 0;
    status = kTQExecStatusNormal;
}

void TQExecContext::initForHandler(TQObjectHandle *me, TQHandlerList *list, TQScriptHandler *running_handler,
                                   TQObjectHandle *parent_script_use)
{
    // A context fresh from its constructor holds the default delimiters
    // already: a handler call changes no reference counts for them.
    TQStringRef t_delimiters[4] = {item_delimiter, column_delimiter, line_delimiter, row_delimiter};
    // Clearing would lose the delimiter pointers, hence the copies in t_delimiters. Since
    // m_counted is not cleared, its bits fit the slots again once the pointers are back.
    clearRecord();
    item_delimiter = t_delimiters[0];
    column_delimiter = t_delimiters[1];
    line_delimiter = t_delimiters[2];
    row_delimiter = t_delimiters[3];
    // Compares pointers, not characters. A different string with the same content is replaced as
    // well, which costs a little work and changes nothing in meaning.
    if (item_delimiter != kTQCommaString)
        replace(item_delimiter, kTQCommaString);
    if (column_delimiter != kTQTabString)
        replace(column_delimiter, kTQTabString);
    if (line_delimiter != kTQLineEndString)
        replace(line_delimiter, kTQLineEndString);
    if (row_delimiter != kTQLineEndString)
        replace(row_delimiter, kTQLineEndString);
    object = me;
    handler_list = list;
    handler = running_handler;
    parent_script_object = parent_script_use;
    // Has to come after clearRecord, which left the status at error.
    setPlainDefaults();
}

void TQExecContext::replace(TQStringRef &x_slot, TQStringRef value)
{
    // Retained before the old string is released, so passing the string the slot already holds
    // works. The old one is released only if the slot owned it; afterwards the slot counts as
    // owned in either case.
    TQStringRef t_new = Retained(value);
    uint8_t t_bit = countedBit(x_slot);
    if (x_slot != nullptr && (m_counted & t_bit) != 0)
        TQValueRelease(x_slot);
    x_slot = t_new;
    m_counted = uint8_t(m_counted | t_bit);
}

// The line is recorded at this context's line and column, so those must be up to date before an
// error is thrown. While the list is guarded no line is written, but the status still turns to
// error.
void TQExecContext::throwError(uint16_t code, TQValueRef hint)
{
    // The status carries the error even when the list cannot take its line.
    if (TQExecErrors != nullptr)
        TQExecErrors->addWithValue(code, line, column, hint);
    status = kTQExecStatusError;
}

void TQExecContext::throwErrorWithNumber(uint16_t code, uint32_t number)
{
    if (TQExecErrors != nullptr)
        TQExecErrors->addWithNumber(code, line, column, number);
    status = kTQExecStatusError;
}

// The text goes in with the lock on, so the guarded adds made by enclosing statements as the
// failure travels outwards add nothing to it. The lock stays until clear, setLocked or another
// setText changes it.
void TQExecContext::throwUserError(TQStringRef text)
{
    // A text that cannot be copied leaves the list as it was; the context
    // fails either way.
    if (TQExecErrors != nullptr)
        (void)TQExecErrors->setText(text, true);
    status = kTQExecStatusError;
}

// Returns false so that a bool method can record the error and leave in one statement, as the
// expression evaluators below do with "return fail(...)".
bool TQExecContext::fail(uint16_t error)
{
    if (TQExecErrors != nullptr)
        TQExecErrors->addWithValue(error, line, column, nullptr);
    status = kTQExecStatusError;
    return false;
}

// ---- script text at run time ----

namespace
{

// Records a line without touching any context's status, so the callers set that themselves.
void RecordAt(uint16_t code, uint16_t line, uint16_t column, TQValueRef hint)
{
    if (TQExecErrors != nullptr)
        TQExecErrors->addWithValue(code, line, column, hint);
}

// Parses the lines of the text into a statement list; false (with the list
// destroyed and the error recorded) when a line does not parse.
bool ParseStatements(TQScriptLexer &lexer, TQStringRef text, uint16_t at_line, uint16_t at_column,
                     TQStatement *&r_first)
{
    TQStatement *t_first = nullptr;
    TQStatement *t_last = nullptr;
    // Takes t_first by reference, so it frees whatever has been linked by the time it is called.
    // Code 0 stands for a failure that gets no line here, as when the lexer itself returns an
    // error.
    auto t_fail = [&](uint16_t code, TQValueRef hint) {
        if (code != 0)
            RecordAt(code, at_line, at_column, hint);
        TQStatementListDelete(t_first);
        return false;
    };
    for (;;)
    {
        TQSymbolType t_type;
        TQLexResult t_read = lexer.next(t_type);
        if (t_read == kTQLexEndOfScript)
            break;
        if (t_read == kTQLexEndOfLine)
        {
            // The regular end of the text is the end-of-script answer from next above. Reaching
            // the end of the script while skipping a line end is an error instead.
            if (lexer.skipEol() == kTQLexEndOfScript)
                return t_fail(kTQExecErrorDoBadLineEnd, text);
            continue;
        }
        if (t_read != kTQLexToken)
            return t_fail(0, nullptr);
        if (t_type != kTQSymbolIdentifier)
            return t_fail(kTQExecErrorDoNotIdentifier, lexer.getTokenString());
        const TQKeywordEntry *t_entry;
        // A word missing from the command table is let through with a null entry, and
        // TQStatementCreateForLine decides what to make of it. A word that is in the table but is
        // not a command is refused at once.
        if (lexer.lookup(kTQTableCommands, t_entry) != kTQLexToken)
            t_entry = nullptr;
        else if (t_entry->token_type != kTQTokenCommand)
            return t_fail(kTQExecErrorDoNotCommand, lexer.getTokenString());
        TQStatement *t_statement = TQStatementCreateForLine(lexer, t_type, t_entry);
        if (t_statement == nullptr)
            return t_fail(kTQExecErrorDoBadStatement, text);
        // The statement is linked before it is parsed, so when parse fails t_fail frees it with
        // the rest of the list.
        if (t_last == nullptr)
            t_first = t_statement;
        else
            t_last->next = t_statement;
        t_last = t_statement;
        if (t_statement->parse(lexer) != 1)
            return t_fail(kTQExecErrorDoBadStatement, text);
    }
    // Written only on success. A text without statements also succeeds and yields a null list.
    r_first = t_first;
    return true;
}

}  // namespace

// Texts "do" parsed before, kept so that a loop running one text again skips
// the parse. An entry serves only the same text at the same line, in the same
// object, handler list and handler, while nothing a parse resolves names
// through has changed since (the parse generation), no provider could answer
// a call differently and the debugger shows no other context. A parse that
// changed anything itself (made a local, declared a global) is not kept: the
// next one finds what it made and is.
struct TQParsedDoText
{
    // Owned reference, released by FreeParsedDoText.
    TQStringRef text;
    uint16_t line;
    TQObjectHandle *object;  // retained
    // Neither the list nor the handler is retained; both serve only for comparing addresses.
    // TQExecForgetParsedTexts takes out the entries of an owner so that its address cannot match
    // by chance later on.
    TQHandlerList *list;
    TQScriptHandler *handler;
    // Value of TQParseGeneration when the entry was made. Any other current value makes the lookup
    // miss.
    uint64_t generation;
    // The array and the statements in it belong to the entry. Each statement's next is null, since
    // the array holds the order.
    TQStatement **statements;
    uindex_t count;
    // Runs using the entry; one dropped meanwhile is freed by its last run.
    uint32_t users;
    // True while a slot points at the entry. Once it is false, the run that brings users down to 0
    // has to free the entry.
    bool kept;
};

namespace
{

// Each slot holds one entry, so texts that fall into the same slot push each other out.
constexpr uint32_t kParsedDoTextSlots = 8;
TQParsedDoText *s_parsed_do_texts[kParsedDoTextSlots];

void FreeParsedDoText(TQParsedDoText *entry)
{
    for (uindex_t i = 0; i < entry->count; i++)
        delete entry->statements[i];
    TQMemoryDeallocate(entry->statements);
    TQValueRelease(entry->text);
    if (entry->object != nullptr)
        entry->object->release();
    delete entry;
}

// Empties the slot in both cases. An entry in use is only marked, because deleting it here would
// pull the statements out from under the runParsedDoText call that is executing them.
void DropParsedDoText(TQParsedDoText *&x_slot)
{
    if (x_slot == nullptr)
        return;
    if (x_slot->users == 0)
        FreeParsedDoText(x_slot);
    else
        x_slot->kept = false;
    x_slot = nullptr;
}

// Script locals that were never set are passed over by name lookup until
// they are: a parse made while one exists could resolve differently later.
bool ParsedTextsCanBeKept(const TQExecContext &ctxt)
{
    if (TQProviderAnyRegistered() || TQDebugContextIndex < g_debug_context_count)
        return false;
    // One script local that was never set is enough to rule out keeping. Without a handler list
    // there are no script locals to look at.
    return ctxt.handler_list == nullptr ||
           ctxt.handler_list->forEachScriptLocal([](void *, TQVariable *variable) { return !variable->never_set; },
                                                 nullptr);
}

TQParsedDoText *&ParsedDoTextSlot(TQStringRef text, uint16_t at_line)
{
    return s_parsed_do_texts[(TQStringGetLength(text) + at_line) % kParsedDoTextSlots];
}

TQParsedDoText *FindParsedDoText(const TQExecContext &ctxt, TQStringRef text, uint16_t at_line)
{
    TQParsedDoText *t_entry = ParsedDoTextSlot(text, at_line);
    // Cheap comparisons come first. The characters are compared only when everything else matches
    // and the two strings are not the same object.
    if (t_entry == nullptr || t_entry->generation != TQParseGeneration || t_entry->line != at_line ||
        t_entry->object != ctxt.object || t_entry->list != ctxt.handler_list || t_entry->handler != ctxt.handler ||
        (t_entry->text != text && !TQStringIsEqualTo(t_entry->text, text, kTQStringCompareExact)))
        return nullptr;
    // Asked again on each lookup, because a provider, a debugger context or a never-set script
    // local may have turned up since the entry was made.
    return ParsedTextsCanBeKept(ctxt) ? t_entry : nullptr;
}

// Takes the list into a new entry in the text's slot; null (the list left
// as it is) when out of memory.
TQParsedDoText *KeepParsedDoText(const TQExecContext &ctxt, TQStringRef text, uint16_t at_line, TQStatement *list)
{
    uindex_t t_count = 0;
    for (TQStatement *t_statement = list; t_statement != nullptr; t_statement = t_statement->next)
        t_count += 1;
    TQStatement **t_statements;
    if (!TQMemoryAllocateZeroedArray(t_count, t_statements))
        return nullptr;
    TQParsedDoText *t_entry = new (std::nothrow) TQParsedDoText{
        static_cast<TQStringRef>(TQValueRetain(text)), at_line, ctxt.object, ctxt.handler_list, ctxt.handler,
        TQParseGeneration, t_statements, t_count, 0, true};
    if (t_entry == nullptr)
    {
        TQValueRelease(text);
        TQMemoryDeallocate(t_statements);
        return nullptr;
    }
    // The reference keeps the object's address from being reused while the entry compares against
    // it.
    if (t_entry->object != nullptr)
        t_entry->object->retain();
    // Each runs on its own, as a statement taken off the list would.
    for (uindex_t i = 0; i < t_count; i++)
    {
        t_statements[i] = list;
        list = list->next;
        t_statements[i]->next = nullptr;
    }
    TQParsedDoText *&t_slot = ParsedDoTextSlot(text, at_line);
    // The previous entry of this slot may be running at this moment, for instance when its text
    // executed this "do". DropParsedDoText then leaves freeing it to that run.
    DropParsedDoText(t_slot);
    t_slot = t_entry;
    return t_entry;
}

}  // namespace

// Has to run before a handler list or handler goes away, as entries hold bare pointers to them. A
// null owner empties all slots.
void TQExecForgetParsedTexts(const void *owner)
{
    for (TQParsedDoText *&t_slot : s_parsed_do_texts)
        if (t_slot != nullptr && (owner == nullptr || t_slot->list == owner || t_slot->handler == owner))
            DropParsedDoText(t_slot);
}

// Tries a kept parse first. Otherwise the text is parsed and, if the parse may be kept, run from
// its new entry; if not, the statements are run once and deleted one by one. A failure shows in
// this context's status.
void TQExecContext::doScript(TQStringRef text, uint16_t at_line, uint16_t at_column)
{
    TQParsedDoText *t_kept = FindParsedDoText(*this, text, at_line);
    if (t_kept != nullptr)
    {
        runParsedDoText(*t_kept, text, at_line, at_column);
        return;
    }

    TQScriptLexer t_lexer;
    if (!t_lexer.initWithContext(*this, text))
    {
        // Finalized on the failure path too, so the lexer is closed however far its setup came.
        t_lexer.finalize();
        status = kTQExecStatusError;
        return;
    }
    t_lexer.setLine(at_line > 0 ? uint16_t(at_line - 1) : uint16_t(0));

    // The text may use variables it never declared.
    bool t_explicit_variables = g_explicit_variables;
    // The setting is global, so it is put back right after the parse and before the outcome is
    // tested, which covers success and failure alike.
    g_explicit_variables = false;
    TQStatement *t_list = nullptr;
    uint64_t t_generation = TQParseGeneration;
    bool t_parsed = ParseStatements(t_lexer, text, at_line, at_column, t_list);
    g_explicit_variables = t_explicit_variables;
    t_lexer.finalize();
    if (!t_parsed)
    {
        status = kTQExecStatusError;
        return;
    }
    // The generation is compared with the one read before the parse. If it went from 40 to 41
    // meanwhile, the list is run once and thrown away; a later parse that starts and ends at 41
    // can be kept. When KeepParsedDoText returns null, t_list is still intact for the loop below.
    if (t_generation == TQParseGeneration && ParsedTextsCanBeKept(*this))
        if (TQParsedDoText *t_entry = KeepParsedDoText(*this, text, at_line, t_list))
        {
            runParsedDoText(*t_entry, text, at_line, at_column);
            return;
        }

    // Context-local settings the text changes end with the copy.
    TQExecContext t_copy(*this);
    while (t_list != nullptr)
    {
        TQStatement *t_statement = t_list;
        // The rest of the list is secured and the statement detached before it runs, so t_list
        // holds exactly what is left to free if the text ends early.
        t_list = t_statement->next;
        t_statement->next = nullptr;
        t_copy.status = kTQExecStatusNormal;
        t_statement->exec(t_copy);
        delete t_statement;
        if (t_copy.status == kTQExecStatusError)
        {
            TQStatementListDelete(t_list);
            // Recorded after the lines the statement itself produced, which keeps the list in
            // innermost-first order.
            RecordAt(kTQExecErrorDoStatementFailed, at_line, at_column, text);
            status = kTQExecStatusError;
            return;
        }
        // Exits, returns and passes end the text; the copy's status goes
        // with it.
        if (t_copy.status != kTQExecStatusNormal || TQExitAllFlag)
        {
            TQStatementListDelete(t_list);
            return;
        }
    }
    // Reached only when the text ran to its end, or had no statements. An error or an early exit
    // has returned already.
    if (g_ui_driver != nullptr && g_ui_driver->abortKeyPressed())
    {
        RecordAt(kTQExecErrorDoAborted, at_line, at_column, nullptr);
        status = kTQExecStatusError;
    }
}

void TQExecContext::runParsedDoText(TQParsedDoText &entry, TQStringRef text, uint16_t at_line, uint16_t at_column)
{
    // The entry stays while it runs, even when a nested "do" takes its slot.
    entry.users += 1;
    TQExecContext t_copy(*this);
    bool t_ended = false;
    for (uindex_t i = 0; i < entry.count && !t_ended; i++)
    {
        // The same rules as in the loop of doScript apply: the copy starts each statement with a
        // normal status, an error is passed on to this context, and other endings just stop the
        // text.
        t_copy.status = kTQExecStatusNormal;
        entry.statements[i]->exec(t_copy);
        if (t_copy.status == kTQExecStatusError)
        {
            RecordAt(kTQExecErrorDoStatementFailed, at_line, at_column, text);
            status = kTQExecStatusError;
            t_ended = true;
        }
        else if (t_copy.status != kTQExecStatusNormal || TQExitAllFlag)
            t_ended = true;
    }
    entry.users -= 1;
    // True when a nested "do" or TQExecForgetParsedTexts dropped the entry during this run and no
    // outer run still uses it. The entry must not be touched after this.
    if (!entry.kept && entry.users == 0)
        FreeParsedDoText(&entry);
    if (t_ended)
        return;
    if (g_ui_driver != nullptr && g_ui_driver->abortKeyPressed())
    {
        RecordAt(kTQExecErrorDoAborted, at_line, at_column, nullptr);
        status = kTQExecStatusError;
    }
}

namespace
{

// Parses the whole text as one expression; null (status 0, no code of its
// own) when it does not parse or something follows it.
TQExpression *ParseExpressionText(TQExecContext &ctxt, TQStringRef text)
{
    TQScriptLexer t_lexer;
    TQExpression *t_expression = nullptr;
    bool t_parsed = t_lexer.initWithContext(ctxt, text) && t_lexer.parseExpression(false, false, t_expression) == 1;
    if (t_parsed)
    {
        TQSymbolType t_type;
        // The expression has to use up the whole text. In "1 + 2 3" the expression parses, but the
        // 3 left over makes the text fail.
        t_parsed = t_lexer.next(t_type) == kTQLexEndOfScript;
    }
    t_lexer.finalize();
    if (!t_parsed)
    {
        // An expression may already exist here if something followed it. When none was made the
        // pointer is null, and deleting null does nothing.
        delete t_expression;
        ctxt.status = kTQExecStatusError;
        return nullptr;
    }
    return t_expression;
}

}  // namespace

bool TQExecContext::evalTextAsExpression(TQStringRef text, TQValueRef &r_value)
{
    TQExecValue t_value;
    // A failure in here has already set the status, so no second error is added.
    if (!evalTextAsExpressionToExecValue(text, t_value))
        return false;
    if (!convertExecValueToValue(t_value.type, t_value.payload, r_value))
    {
        // The payload is freed on both paths, as r_value does not take over t_value.
        TQExecValueFree(t_value);
        return fail(kTQExecErrorValueEvalFailed);
    }
    TQExecValueFree(t_value);
    return true;
}

bool TQExecContext::evalTextAsExpressionToExecValue(TQStringRef text, TQExecValue &r_value)
{
    TQExpression *t_expression = ParseExpressionText(*this, text);
    if (t_expression == nullptr)
        return false;
    // Starts as an empty value so that it can be freed even if eval fails before storing anything.
    TQExecValue t_value = TQExecValueMakeNone();
    t_expression->eval(*this, t_value);
    delete t_expression;
    if (isFailed())
    {
        TQExecValueFree(t_value);
        return fail(kTQExecErrorValueEvalFailed);
    }
    // Ownership of the payload moves to the caller, who has to free it with TQExecValueFree.
    r_value = t_value;
    return true;
}

TQVariableReference *TQExecContext::getItReference()
{
    return handler != nullptr ? handler->getIt() : nullptr;
}

// Without a running handler there is no "it": the context fails.
void TQExecContext::setIt(TQValueRef value)
{
    TQVariableReference *t_it = getItReference();
    if (t_it == nullptr || !t_it->setWithMode(*this, value, kTQVariableModeInto))
        status = kTQExecStatusError;
}

// Takes the value over in every case: it is freed here when there is no "it" and otherwise handed
// to giveValue, so the caller must not free it.
void TQExecContext::setItToExecValue(TQExecValue &x_value)
{
    TQVariableReference *t_it = getItReference();
    if (t_it == nullptr)
    {
        TQExecValueFree(x_value);
        status = kTQExecStatusError;
    }
    else if (!t_it->giveValue(*this, x_value, kTQVariableModeInto))
        status = kTQExecStatusError;
}

void TQExecContext::clearIt()
{
    setIt(kTQEmptyString);
}

// Asks the running handler when there is one, and the handler list only without one. A name that
// is not found gives false and leaves the status alone, so the caller decides whether that is an
// error.
bool TQExecContext::findVariable(TQNameRef name, TQVariable *&r_variable)
{
    TQVariableReference *t_reference = nullptr;
    TQLexResult t_found = kTQLexNoMatch;
    if (handler != nullptr)
        t_found = handler->findVariable(name, t_reference);
    else if (handler_list != nullptr)
        t_found = handler_list->findVariable(name, false, t_reference);
    if (t_found != kTQLexToken)
        return false;
    TQVariable *t_variable = t_reference->getVariable(*this);
    // The reference is only a way to reach the variable and is deleted here. The caller gets a
    // plain pointer to the variable and does not own it.
    delete t_reference;
    if (t_variable == nullptr)
        return false;
    r_variable = t_variable;
    return true;
}

// ---- the result ----

namespace
{

void SetResult(TQValueRef value, uint32_t mode)
{
    // Null clears the variable, while any other value is stored. The mode is set even when there
    // is no result variable.
    if (TQresult != nullptr)
    {
        if (value == nullptr)
            TQresult->clear();
        else
            (void)TQresult->setValue(value);
    }
    TQReturnMode = mode;
}

}  // namespace

void TQResultSetEmpty(TQExecContext &)
{
    // Passes null, so the result variable is cleared. TQResultSetValue turns a null value into the
    // empty string and stores that instead.
    SetResult(nullptr, kTQReturnModePlain);
}

void TQResultSetValue(TQExecContext &, TQValueRef value)
{
    SetResult(value != nullptr ? value : kTQEmptyString, kTQReturnModePlain);
}

void TQResultSetCString(TQExecContext &, const char *text)
{
    // Text that cannot be made leaves the old result; the mode is set anyway.
    TQStringRef t_string;
    if (TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text), uindex_t(strlen(text)), t_string))
    {
        SetResult(t_string, kTQReturnModePlain);
        TQValueRelease(t_string);
    }
    else
        TQReturnMode = kTQReturnModePlain;
}

void TQResultSetCStringChecked(TQExecContext &ctxt, const char *text)
{
    TQResultSetCString(ctxt, text);
}

void TQResultSetReal(TQExecContext &, double value)
{
    // Kept as the number itself; a NaN is boxed, equal only to itself.
    if (TQresult != nullptr && !std::isnan(value))
    {
        TQresult->setReal(value);
        TQReturnMode = kTQReturnModePlain;
        return;
    }
    // Reached for a NaN, and also when there is no result variable. In that second case SetResult
    // merely sets the mode.
    TQNumberRef t_number;
    if (TQNumberCreateWithReal(value, t_number))
    {
        SetResult(t_number, kTQReturnModePlain);
        TQValueRelease(t_number);
    }
    else
        TQReturnMode = kTQReturnModePlain;
}

void TQResultSetForValue(TQExecContext &, TQValueRef value)
{
    // The value is handled as in TQResultSetValue. Only the mode differs, and it is what tells a
    // return for value or for error from a plain result.
    SetResult(value != nullptr ? value : kTQEmptyString, kTQReturnModeForValue);
}

void TQResultSetForError(TQExecContext &, TQValueRef value)
{
    SetResult(value != nullptr ? value : kTQEmptyString, kTQReturnModeForError);
}

// ---- secure mode ----
// Recorded without a position so that the statement that fails in turn owns
// the list's first position.

namespace
{

bool ContextCheck(TQExecContext &ctxt, bool (*check)(uint16_t, uint16_t))
{
    if (check(0, 0))
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

}  // namespace

bool TQExecContextCheckSecurityDisk(TQExecContext &ctxt)
{
    return ContextCheck(ctxt, TQSecurityCheckDisk);
}

bool TQExecContextCheckSecurityNetwork(TQExecContext &ctxt)
{
    return ContextCheck(ctxt, TQSecurityCheckNetwork);
}

bool TQExecContextCheckSecurityProcess(TQExecContext &ctxt)
{
    return ContextCheck(ctxt, TQSecurityCheckProcess);
}

bool TQExecContextCheckSecurityPrinting(TQExecContext &ctxt)
{
    return ContextCheck(ctxt, TQSecurityCheckPrinting);
}

bool TQExecContextCheckSecurityPrivacy(TQExecContext &ctxt)
{
    return ContextCheck(ctxt, TQSecurityCheckPrivacy);
}

// ---- Dates and times ----

bool TQExecContext::evalDate(int32_t form, TQStringRef &r_string)
{
    TQDateTime t_now;
    TQDateTimeFieldsGetLocalNow(t_now);
    switch (TQDateFormBase(form))
    {
    // This form uses the English locale and a fixed pattern, so the system date setting has no
    // effect on it. evalTime answers it with the same pattern, so both give date and time alike.
    case kTQDateFormInternet:
        return TQDateTimeFormat(g_english_date_locale, TQSTR(kTQDateInternetPattern), t_now, r_string);
    case kTQDateFormAbbreviated:
        return TQDateTimeFormatEntry(TQDateFormLocale(getUseSystemDate(), form), kTQDateLocaleAbbreviatedDate, t_now,
                                     r_string);
    case kTQDateFormLong:
        return TQDateTimeFormatEntry(TQDateFormLocale(getUseSystemDate(), form), kTQDateLocaleLongDate, t_now,
                                     r_string);
    // Any form not named above ends up as the short date.
    default:
        return TQDateTimeFormatEntry(TQDateFormLocale(getUseSystemDate(), form), kTQDateLocaleShortDate, t_now,
                                     r_string);
    }
}

bool TQExecContext::evalTime(int32_t form, TQStringRef &r_string)
{
    TQDateTime t_now;
    TQDateTimeFieldsGetLocalNow(t_now);
    switch (TQDateFormBase(form))
    {
    case kTQDateFormInternet:
        return TQDateTimeFormat(g_english_date_locale, TQSTR(kTQDateInternetPattern), t_now, r_string);
    case kTQDateFormLong:
        return TQDateTimeFormatEntry(TQDateFormLocale(getUseSystemDate(), form), TQDateLocaleTimeEntry(true), t_now,
                                     r_string);
    // Times come in two lengths only, so the abbreviated form gives the same text as the short
    // one.
    default:
        return TQDateTimeFormatEntry(TQDateFormLocale(getUseSystemDate(), form), TQDateLocaleTimeEntry(false), t_now,
                                     r_string);
    }
}

bool TQExecContext::evalMonthNames(int32_t form, TQStringRef &r_string)
{
    // Both the full and the abbreviated entry are passed along and the form picks one. The 12 is
    // the number of names to list; the weekday version passes 7.
    return TQDateFormatNameList(getUseSystemDate(), form, 12, kTQDateLocaleMonthNames,
                                kTQDateLocaleAbbreviatedMonthNames, r_string);
}

bool TQExecContext::evalWeekdayNames(int32_t form, TQStringRef &r_string)
{
    return TQDateFormatNameList(getUseSystemDate(), form, 7, kTQDateLocaleWeekdayNames,
                                kTQDateLocaleAbbreviatedWeekdayNames, r_string);
}

bool TQExecContext::parseDateTime(TQValueRef value, int32_t from_form, int32_t second_from_form,
                                 TQDateTime &r_record)
{
    if (TQValueIsEmpty(value))
        return false;

    int32_t t_form = TQDateFormBase(from_form);
    double t_seconds;
    // When seconds are asked for, the value has to be a number; it is not tried as date text.
    if (t_form == kTQDateFormSeconds)
        return convertToReal(value, t_seconds) && TQDateTimeFieldsFromSeconds(t_seconds, r_record);
    // Without a form, a number counts as seconds only from 0 to kTQDateMaximumFormlessSeconds. A
    // number outside that range, such as -5, fails here and does not go on to the text parser.
    // What is not a number is parsed as text below.
    if (t_form == kTQDateFormNone && convertToReal(value, t_seconds))
        return t_seconds >= 0 && t_seconds <= kTQDateMaximumFormlessSeconds &&
               TQDateTimeFieldsFromSeconds(t_seconds, r_record);

    TQStringRef t_text;
    if (!convertToString(value, t_text))
        return false;
    bool t_success =
        TQDateTimeParseText(century_cutoff, getUseSystemDate(), t_text, from_form, second_from_form, r_record);
    TQValueRelease(t_text);
    return t_success;
}

bool TQExecContext::formatDateTime(const TQDateTime &record, int32_t to_form, int32_t second_to_form,
                                  TQValueRef &r_value)
{
    int32_t t_form = TQDateFormBase(to_form);
    // Seconds are counted from the universal record, so this comes before the change to local
    // time. A second form is ignored here.
    if (t_form == kTQDateFormSeconds)
    {
        double t_seconds;
        TQNumberRef t_number;
        if (!record.universalToSeconds(t_seconds) || !TQNumberCreateWithReal(t_seconds, t_number))
            return false;
        r_value = t_number;
        return true;
    }

    // The record belongs to the caller and stays universal, so the conversion to local time works
    // on a copy.
    TQDateTime t_local = record;
    if (!t_local.universalToLocal())
        return false;
    const TQDateLocale *t_locale;
    TQStringRef t_pattern;
    TQDateFormatSelect(getUseSystemDate(), to_form, t_locale, t_pattern);
    TQStringRef t_first;
    if (!TQDateTimeFormat(t_locale, t_pattern, t_local, t_first))
        return false;
    // The first text is the whole answer if there is no second form, if the first form is the
    // internet date, or if the second is date items.
    if (second_to_form == kTQDateFormNone || t_form == kTQDateFormInternetDate ||
        TQDateFormBase(second_to_form) == kTQDateFormDateItems)
    {
        r_value = t_first;
        return true;
    }

    // Locale and pattern are selected anew, since the second form may call for a different locale
    // than the first.
    TQDateFormatSelect(getUseSystemDate(), second_to_form, t_locale, t_pattern);
    TQStringRef t_second;
    bool t_success = TQDateTimeFormat(t_locale, t_pattern, t_local, t_second);
    TQStringRef t_joined;
    if (t_success)
    {
        // Joins the two with one space, so "3/4/25" and "10:15" give "3/4/25 10:15". Both parts
        // are released whether or not this succeeds, and t_joined is read only after success.
        t_success = TQStringFormat(t_joined, "%@ %@", t_first, t_second);
        TQValueRelease(t_second);
    }
    TQValueRelease(t_first);
    if (!t_success)
        return false;
    r_value = t_joined;
    return true;
}

bool TQExecContext::convertDateTime(TQValueRef value, int32_t from_form, int32_t second_from_form,
                                   int32_t to_form, int32_t second_to_form, TQValueRef &r_value)
{
    TQDateTime t_record;
    // The record in between is in universal time. If the value does not parse, nothing is
    // formatted and r_value is not written.
    return parseDateTime(value, from_form, second_from_form, t_record) &&
           formatDateTime(t_record, to_form, second_to_form, r_value);
}

// ---- Debugger messages ----

namespace
{

// Builds the chain from the values in order; false (chain freed) on failure.
bool MakeParameters(std::initializer_list<TQValueRef> values, TQParameter *&r_chain)
{
    TQParameter *t_chain = nullptr;
    // Points at the place where the next parameter belongs: first the head, then the next field of
    // the last one. The first element therefore needs no special case, and on failure t_chain
    // holds exactly the part to free.
    TQParameter **t_tail = &t_chain;
    for (TQValueRef t_value : values)
    {
        if (!TQParameterCreate(t_value, *t_tail))
        {
            TQParameterFreeChain(t_chain);
            return false;
        }
        t_tail = &(*t_tail)->next;
    }
    r_chain = t_chain;
    return true;
}

}  // namespace

void TQExecContext::putMessageBox(TQStringRef text)
{
    // Makes this the debugger's context while the message is shown. The push can be refused, and
    // then there must be no pop, which would take off somebody else's entry.
    bool t_pushed = TQDebugContextPush(this);
    TQDebuggerPutMessageBox(object, text, handler_name, line);
    if (t_pushed)
        TQDebugContextPop();
}

// Runs the debugger's handler in the middle of another handler. What that could disturb is saved
// first and put back afterwards: script state, result variable, return mode and recursion check.
// The caller keeps the parameters and frees them.
TQMessageStatus TQExecContext::sendDebuggerMessage(TQNameRef message, TQParameter *parameters)
{
    TQScriptState t_state;
    TQScriptStateSave(t_state);
    TQEngineResetScriptState(true);
    g_tracing = false;

    // The debugger's own result must not disturb the interrupted handler's.
    TQVariable *t_saved_result = TQresult;
    TQVariable *t_debug_result = nullptr;
    // If the variable cannot be made, the message is still sent, with TQresult left pointing at
    // the interrupted handler's variable.
    if (TQVariableCreate(TQNAME("TQdebugresult"), t_debug_result))
        TQresult = t_debug_result;
    g_debug_continue = false;
    g_debug_abort = false;
    uint32_t t_result_mode = TQReturnMode;
    bool t_recursion_check = g_recursion_check;
    g_recursion_check = false;

    TQMessageStatus t_status = TQEngineGetObjectSeam().send(object, message, parameters);

    // Waits for the user only if some handler took the message; otherwise nobody would be there to
    // continue. Should the wait end in an abort, abort_requested tells the code running this
    // context to stop.
    if (t_status == kTQMessageStatusHandled)
    {
        g_recursion_check = true;
        if (TQDebuggerAwaitContinue(object))
            abort_requested = true;
    }

    // The pointer goes back before the temporary variable is destroyed, so TQresult does not point
    // at a deleted variable.
    TQresult = t_saved_result;
    if (t_debug_result != nullptr)
        t_debug_result->destroy();
    g_recursion_check = t_recursion_check;
    TQScriptStateRestore(t_state);
    TQReturnMode = t_result_mode;
    return t_status;
}

TQMessageStatus TQExecContext::notifyDebugger(TQNameRef message, uint16_t p_line, uint16_t p_column,
                                              uint16_t error_code, TQStringRef text)
{
    bool t_pushed = TQDebugContextPush(this);
    // The new position stays after the message, so errors thrown later in this context are
    // reported there until it is changed again.
    line = p_line;
    column = p_column;

    TQStringRef t_line = nullptr, t_column = nullptr, t_extra = nullptr;
    bool t_success = TQStringFormat(t_line, "%u", unsigned(p_line)) &&
                     TQStringFormat(t_column, "%u", unsigned(p_column));
    // An error code takes precedence over text: the fourth parameter is then the error list,
    // including lines already in it, with the code and the object's long id added at the end.
    if (t_success && error_code != 0 && TQExecErrors != nullptr)
    {
        // Uses add directly because the guarded adds would write nothing while the list is locked,
        // and the debugger would miss the reason for the stop.
        TQExecErrors->add(error_code, p_line, p_column, nullptr);
        TQStringRef t_long_id = nullptr;
        if (object != nullptr && TQEngineGetObjectSeam().copy_long_id(object, t_long_id))
        {
            TQExecErrors->add(kTQExecErrorFailedInObject, p_line, p_column, t_long_id);
            TQValueRelease(t_long_id);
        }
        else
            TQExecErrors->add(kTQExecErrorFailedInObject, p_line, p_column, nullptr);
        t_success = TQExecErrors->copyText(t_extra);
        // The debugger has its copy by now, so the list is emptied before its handler runs. This
        // also lifts the lock and lets go of TQErrorObject.
        TQExecErrors->clear();
    }
    else if (t_success && text != nullptr && !TQStringIsEmpty(text))
        t_extra = static_cast<TQStringRef>(TQValueRetain(text));

    // Stays at error when a string or the parameters cannot be made, in which case no message is
    // sent.
    TQMessageStatus t_status = kTQMessageStatusError;
    TQParameter *t_parameters = nullptr;
    TQStringRef t_handler = TQDebuggerNameString(handler_name);
    // Without extra text the message carries three parameters, not four with an empty last one. An
    // empty text passed by the caller counts as none.
    if (t_success &&
        (t_extra != nullptr ? MakeParameters({t_handler, t_line, t_column, t_extra}, t_parameters)
                            : MakeParameters({t_handler, t_line, t_column}, t_parameters)))
    {
        t_status = sendDebuggerMessage(message, t_parameters);
        TQParameterFreeChain(t_parameters);
    }
    // t_handler is left out because it is borrowed. The other three were made or retained here.
    for (TQStringRef t_string : {t_line, t_column, t_extra})
        if (t_string != nullptr)
            TQValueRelease(t_string);
    if (t_pushed)
        TQDebugContextPop();
    return t_status;
}

void TQExecContext::debugStep(uint16_t p_line, uint16_t p_column)
{
    // Handlers called "message", in any letter case, are not stepped through and do not stop at
    // breakpoints.
    if (handler_name != nullptr && TQNameIsEqualToCaseless(handler_name, TQNAME("message")))
        return;
    if (g_tracing)
    {
        // With no depth set, every step is reported. Otherwise steps are passed over until the
        // number of debug contexts equals the depth: with a depth of 2, a step made at 3 is
        // skipped. Resetting the depth then makes later steps report again.
        if (g_trace_depth == kTQTraceDepthNone || g_trace_depth == g_debug_context_count)
        {
            g_trace_depth = kTQTraceDepthNone;
            notifyDebugger(TQNAME("trace"), p_line, p_column, 0, kTQEmptyString);
        }
        // Breakpoints are not consulted while tracing.
        return;
    }
    // In a parent script the running code belongs to another object than the context's own, and
    // breakpoints are matched against the script's owner.
    TQObjectHandle *t_owner = runsParentScript() ? parent_script_object : object;
    for (uindex_t i = 0; i < g_breakpoint_count; i++)
    {
        if (!TQBreakpointMatches(g_breakpoints[i], p_line, t_owner))
            continue;
        // The extra reference keeps the condition alive during the message, whatever becomes of
        // the breakpoint entry meanwhile. The loop goes on after a match, so two matching
        // breakpoints send two messages.
        TQStringRef t_condition = static_cast<TQStringRef>(TQValueRetain(g_breakpoints[i].condition));
        notifyDebugger(TQNAME("traceBreak"), p_line, p_column, 0, t_condition);
        TQValueRelease(t_condition);
    }
}

void TQExecContext::sendTraceBreak(uint16_t p_line, uint16_t p_column)
{
    // Modal loops are ended before the message goes out. The user interface driver may be absent,
    // hence the test.
    if (g_ui_driver != nullptr)
        g_ui_driver->abortModalLoops();
    notifyDebugger(TQNAME("traceBreak"), p_line, p_column, 0, kTQEmptyString);
}

bool TQExecContext::sendTraceError(uint16_t p_line, uint16_t p_column, uint16_t error_code)
{
    // An error raised while an earlier traceError is still being handled sends no message of its
    // own; without this, a failing debugger handler would call itself again and again.
    if (g_trace_error_active)
        return false;
    if (g_ui_driver != nullptr)
        g_ui_driver->abortModalLoops();
    g_trace_error_active = true;
    g_trace_error_count++;
    TQMessageStatus t_status = notifyDebugger(TQNAME("traceError"), p_line, p_column, error_code, kTQEmptyString);
    g_trace_error_active = false;
    // True means that a handler took the message. A message that was passed over or failed gives
    // false, like the refusal above.
    return t_status == kTQMessageStatusHandled;
}

void TQExecContext::sendTraceDone()
{
    // Goes out without parameters and skips notifyDebugger, so it neither pushes a debug context
    // nor changes the position.
    sendDebuggerMessage(TQNAME("traceDone"), nullptr);
}

void TQExecContext::sendUpdateVariable(TQNameRef name, TQValueRef value)
{
    TQParameter *t_parameters;
    // A null value is sent as the empty string, so this message has two parameters in any case. If
    // they cannot be made, the update is dropped silently.
    if (!MakeParameters({TQNameGetString(name), value != nullptr ? value : kTQEmptyString}, t_parameters))
        return;
    sendDebuggerMessage(TQNAME("updateVariable"), t_parameters);
    TQParameterFreeChain(t_parameters);
}

void TQExecContext::sendUpdateVariableList(TQNameRef name, TQProperListRef values)
{
    // The variable's name, then each value as a parameter of its own.
    TQParameter *t_parameters;
    if (!MakeParameters({TQNameGetString(name)}, t_parameters))
        return;
    // Remembers the end of the chain so that each value is appended without walking it again. A
    // list of three values gives four parameters in all; a null list gives the name alone.
    TQParameter *t_last = t_parameters;
    uindex_t t_count = values != nullptr ? TQProperListGetLength(values) : 0;
    for (uindex_t i = 0; i < t_count; i++)
    {
        TQParameter *t_next;
        if (!MakeParameters({TQProperListFetchElementAtIndex(values, i)}, t_next))
        {
            // One value that cannot be added cancels the whole message, so the debugger does not
            // receive a shortened list. t_parameters still links all the earlier ones, and freeing
            // it frees them too.
            TQParameterFreeChain(t_parameters);
            return;
        }
        t_last->next = t_next;
        t_last = t_next;
    }
    sendDebuggerMessage(TQNAME("updateVariable"), t_parameters);
    TQParameterFreeChain(t_parameters);
}
