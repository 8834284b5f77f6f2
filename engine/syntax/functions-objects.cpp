/*
 * Parses and evaluates built-in script functions that take objects, folders, registry keys,
 * resources, fonts and similar operands, and picks the node class for a function id.
 * TQObjectFunctionCreate makes an empty node, parse fills its operand members from the lexer, and
 * eval turns those operands into arguments for an engine call and stores the result. A successful
 * parse must come before eval, because eval uses the operands its grammar requires without testing
 * them for null. Nodes own their operands and delete them in their destructors, so a parse that
 * stops halfway may leave some of them set. String results go through StoreString, which drops
 * them once the execution context has failed.
 */
#include "engine/syntax/functions-objects.h"

#include "engine/exec/arrays.h"
#include "engine/exec/card-navigation.h"
#include "engine/exec/clipboard-data.h"
#include "engine/exec/containers.h"
#include "engine/exec/engine-info.h"
#include "engine/exec/files.h"
#include "engine/exec/font-functions.h"
#include "engine/exec/interface-environment.h"
#include "engine/exec/interface-functions.h"
#include "engine/exec/message-sending.h"
#include "engine/exec/network.h"
#include "engine/exec/object-geometry.h"
#include "engine/exec/object-owner.h"
#include "engine/exec/selection.h"
#include "engine/exec/stand-ins.h"
#include "engine/objects/object/chunk-objects.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/function-parse.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"
#include "engine/script/variable.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/object-chunks.h"
#include "foundation/string.h"

#include <initializer_list>
#include <new>

namespace
{





// Reports at the node's own line and column, however far the lexer has read since, so a bad
// parameter list is blamed on the function. Does nothing while no error list is installed.
void RecordAt(const TQExpression &node, uint16_t code)
{
    if (TQParseErrors != nullptr)
        TQParseErrors->addCode(code, node.line, node.column);
}

// Consumes the next token only when it is the wanted symbol. A different token is put back, so
// callers can probe for one symbol and then another at the same place, as TQValueFunction::parse
// does with ")" and then ",".
bool NextIs(TQScriptLexer &lexer, TQSymbolType symbol)
{
    TQSymbolType t_type;
    TQLexResult t_result = lexer.next(t_type);
    if (t_result == kTQLexToken && t_type == symbol)
        return true;
    // Only a token that was really read is put back; after an end or an error from the lexer there
    // is nothing to return.
    if (t_result == kTQLexToken)
        (void)lexer.backup();
    return false;
}

// Reads one object reference into a new chunk. On failure, including a failed allocation, the
// half-built chunk is deleted and r_object is null again, so the owner's destructor has nothing
// left to free and callers need not record an error of their own.
bool ParseChunk(TQScriptLexer &lexer, TQChunk *&r_object)
{
    r_object = new (std::nothrow) TQChunk(kTQChunkKindObject);
    if (r_object != nullptr && r_object->parse(lexer, false) != 0)
        return true;
    delete r_object;
    r_object = nullptr;
    lexer.recordParseError(kTQParseErrorFunctionBadObject);
    return false;
}

// Takes over the caller's reference to value: it is released when the context has failed and
// otherwise handed on to the result. Callers must not release it afterwards. They may call this
// without checking for failure first, and value may be null in the failed case.
void StoreString(TQExecContext &ctxt, TQExecValue &r_out, TQStringRef value)
{
    if (ctxt.isFailed())
    {
        if (value != nullptr)
            TQValueRelease(value);
        return;
    }
    TQFunctionStoreResult(r_out, value);
}

}  // namespace

// ---- the object form ----

TQObjectFunction::~TQObjectFunction()
{
    delete m_object;
}

// Accepts "of <object>", "(<object>)" and, when m_required is false, "()" or the bare "the" form.
// The last two succeed with m_object still null, so a class that leaves the object optional has to
// handle null in eval, as TQSelectedFunction does.
uint32_t TQObjectFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    initPosition(lexer);
    // "of" is tried before the bare form is accepted; otherwise "the selectedText of field 1"
    // would end after the function name and leave "of field 1" unread.
    if (lexer.skipKeyword(kTQTableFactor, kTQTokenOf, 0) == kTQLexToken)
        return ParseChunk(lexer, m_object) ? 1 : 0;
    if (the_form && !m_required)
        return 1;
    if (!NextIs(lexer, kTQSymbolLeftParen))
    {
        lexer.recordParseError(kTQParseErrorMissingLeftParen);
        return 0;
    }
    // The empty parentheses must be tested before the chunk is parsed, since ParseChunk would
    // record an error on ")".
    if (!m_required && NextIs(lexer, kTQSymbolRightParen))
        return 1;
    if (!ParseChunk(lexer, m_object))
        return 0;
    if (!NextIs(lexer, kTQSymbolRightParen))
    {
        lexer.recordParseError(kTQParseErrorMissingRightParen);
        return 0;
    }
    return 1;
}

void TQExistsFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    // Whether the object exists is the answer itself, so the chunk is passed on unresolved instead
    // of being looked up here, where a missing object would count as an error.
    bool t_exists = false;
    TQInterfaceEvalThereIsAnObject(ctxt, *m_object, t_exists);
    TQFunctionStoreResult(r_out, t_exists);
}

void TQOwnerFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQObjectPart t_object;
    // No error is thrown at this point when the lookup fails, unlike in the functions below that
    // use getObjectAndPartId and then throw a code of their own.
    if (!m_object->getObjectChecked(ctxt, t_object, false))
        return;
    TQStringRef t_owner = nullptr;
    TQEngineEvalOwner(ctxt, t_object.object, t_object.part_id, t_owner);
    StoreString(ctxt, r_out, t_owner);
}

void TQTextHeightSumFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!m_object->getObjectAndPartId(ctxt, t_object, t_part, false))
    {
        ctxt.throwError(kTQExecErrorTextHeightSumNoObject);
        return;
    }
    // The sum is a plain number that holds no reference, so on failure it can simply be left
    // unstored; no release is needed as it is for strings.
    int32_t t_sum = 0;
    TQEvalTextHeightSum(ctxt, t_object, t_part, t_sum);
    if (!ctxt.isFailed())
        TQFunctionStoreResult(r_out, t_sum);
}

// Covers four function ids with one class. Without an object the engine is asked about the current
// selection; with one, the matching "Of" call is made for that object and part. Both switches must
// list the same ids, because an id without a case is answered as selectedText.
void TQSelectedFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_result = nullptr;
    if (m_object == nullptr)
    {
        switch (m_id)
        {
        case kTQFunctionSelectedChunk:
            TQInterfaceEvalSelectedChunk(ctxt, t_result);
            break;
        case kTQFunctionSelectedLine:
            TQInterfaceEvalSelectedLine(ctxt, t_result);
            break;
        case kTQFunctionSelectedLoc:
            TQInterfaceEvalSelectedLoc(ctxt, t_result);
            break;
        default:
            TQInterfaceEvalSelectedText(ctxt, t_result);
            break;
        }
        StoreString(ctxt, r_out, t_result);
        return;
    }
    TQObject *t_object = nullptr;
    uint32_t t_part = 0;
    // The object is resolved before the switch so that the four calls share one failure path.
    // t_result is still null here, so there is nothing to release.
    if (!m_object->getObjectAndPartId(ctxt, t_object, t_part, false))
    {
        ctxt.throwError(kTQExecErrorSelectionBadObject);
        return;
    }
    switch (m_id)
    {
    case kTQFunctionSelectedChunk:
        TQInterfaceEvalSelectedChunkOf(ctxt, t_object, t_part, t_result);
        break;
    case kTQFunctionSelectedLine:
        TQInterfaceEvalSelectedLineOf(ctxt, t_object, t_part, t_result);
        break;
    case kTQFunctionSelectedLoc:
        TQInterfaceEvalSelectedLocOf(ctxt, t_object, t_part, t_result);
        break;
    default:
        TQInterfaceEvalSelectedTextOf(ctxt, t_object, t_part, t_result);
        break;
    }
    StoreString(ctxt, r_out, t_result);
}

// ---- files and folders ----

TQFilesFunction::~TQFilesFunction()
{
    delete m_folder;
    delete m_kind;
}

// The "the" form takes no parameters and leaves m_folder and m_kind null. Otherwise the shared
// helper reads the parameters, and a failure is recorded under the code for files or for folders,
// depending on m_files.
uint32_t TQFilesFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    initPosition(lexer);
    if (the_form)
        return 1;
    if (TQFunctionParseOneOrTwoParameters(*this, lexer, false, m_folder, m_kind) != 0)
        return 1;
    RecordAt(*this, m_files ? kTQParseErrorFilesParameters : kTQParseErrorFoldersParameters);
    return 0;
}

// Evaluates the folder first and the kind second, so each exit after the folder has been evaluated
// must release t_folder if it is set. An omitted folder reaches the listing call as null, not as
// an empty string.
void TQFilesFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_folder = nullptr;
    if (m_folder != nullptr &&
        !ctxt.evalAsString(m_folder, m_files ? kTQExecErrorFilesBadFolder : kTQExecErrorFoldersBadFolder, t_folder))
        return;
    bool t_detailed = false;
    bool t_utf8 = false;
    if (m_kind != nullptr)
    {
        uint16_t t_error = m_files ? kTQExecErrorFilesBadKind : kTQExecErrorFoldersBadKind;
        TQStringRef t_kind = nullptr;
        if (!ctxt.evalAsString(m_kind, t_error, t_kind))
        {
            if (t_folder != nullptr)
                TQValueRelease(t_folder);
            return;
        }
        // Emptiness is noted now because t_kind is released before the check that needs it. An
        // empty kind means the plain listing, the same as no kind at all.
        bool t_empty = TQStringIsEmpty(t_kind);
        t_detailed = TQStringIsEqualToCString(t_kind, "detailed", kTQStringCompareCaseless);
        t_utf8 = TQStringIsEqualToCString(t_kind, "detailed-utf8", kTQStringCompareCaseless);
        TQValueRelease(t_kind);
        // Anything other than empty, "detailed" or "detailed-utf8", in either case of letters, is
        // an error. For example "Detailed" passes, while "detail" matches none of the three and
        // throws.
        if (!t_empty && !t_detailed && !t_utf8)
        {
            if (t_folder != nullptr)
                TQValueRelease(t_folder);
            ctxt.throwError(t_error);
            return;
        }
        // The UTF-8 form is also a detailed one. For "detailed-utf8" the first comparison gives
        // false and the second true, so this line makes both flags true; for "detailed" only
        // t_detailed is set.
        t_detailed = t_detailed || t_utf8;
    }
    TQStringRef t_listing = nullptr;
    TQFilesEvalFileListing(ctxt, t_folder, m_files, t_detailed, t_utf8, t_listing);
    if (t_folder != nullptr)
        TQValueRelease(t_folder);
    StoreString(ctxt, r_out, t_listing);
}

// ---- plain strings ----

void TQPlainStringFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_result = nullptr;
    switch (m_id)
    {
    case kTQFunctionBackScripts:
        TQEngineEvalBackScripts(ctxt, t_result);
        break;
    case kTQFunctionFrontScripts:
        TQEngineEvalFrontScripts(ctxt, t_result);
        break;
    // Takes both screenRect and screenRects; the flag is true only for the plural id. A new id
    // given to this class without a case of its own would land here too.
    default:
        TQInterfaceEvalScreenRect(ctxt, m_id == kTQFunctionScreenRects, t_result);
        break;
    }
    StoreString(ctxt, r_out, t_result);
}

// ---- top stack ----

TQTopStackFunction::~TQTopStackFunction()
{
    delete m_index;
}

// The index is optional in either form. When it is left out m_index stays null, and eval uses that
// to choose between its two engine calls.
uint32_t TQTopStackFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    initPosition(lexer);
    if (TQFunctionParseOptionalParameter(*this, lexer, the_form, m_index) != 0)
        return 1;
    RecordAt(*this, kTQParseErrorTopStackParameters);
    return 0;
}

void TQTopStackFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_result = nullptr;
    if (m_index == nullptr)
        TQInterfaceEvalTopStack(ctxt, t_result);
    else
    {
        uint32_t t_index;
        // On failure t_index is not set, so eval leaves before it is read. No string has been
        // produced yet and nothing needs releasing.
        if (!ctxt.evalAsUnsigned(m_index, kTQExecErrorTopStackBadIndex, t_index))
            return;
        TQInterfaceEvalTopStackAt(ctxt, t_index, t_result);
    }
    StoreString(ctxt, r_out, t_result);
}

// ---- mouse ----

TQMouseFunction::~TQMouseFunction()
{
    delete m_button;
}

// "the mouse" stands alone and takes no button, while the call form may have one in its
// parentheses. In both cases a missing button leaves m_button null, and eval then asks about
// button 1.
uint32_t TQMouseFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    initPosition(lexer);
    if (the_form)
        return 1;
    if (TQFunctionParseOptionalParameter(*this, lexer, false, m_button) != 0)
        return 1;
    RecordAt(*this, kTQParseErrorMouseParameters);
    return 0;
}

void TQMouseFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    uint32_t t_button = 1;
    if (m_button != nullptr && !ctxt.evalAsUnsigned(m_button, kTQExecErrorMouseBadButton, t_button))
        return;
    TQNameRef t_state = nullptr;
    TQInterfaceEvalMouse(ctxt, t_button, t_state);
    // The state is a name rather than a string, so StoreString cannot take it and the same rule is
    // written out here: release it on failure, otherwise hand the reference to the result.
    if (ctxt.isFailed())
    {
        if (t_state != nullptr)
            TQValueRelease(t_state);
        return;
    }
    TQFunctionStoreResult(r_out, t_state);
}

// ---- value ----

TQValueFunction::~TQValueFunction()
{
    delete m_text;
    delete m_object;
}

// The "the" form takes just the text. Only the call form allows a second operand, as in value("the
// name of me", button 1), which names the object that the text is evaluated in.
uint32_t TQValueFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    initPosition(lexer);
    if (the_form)
    {
        if (TQFunctionParseOneParameter(*this, lexer, true, m_text) != 0)
            return 1;
        lexer.recordParseError(kTQParseErrorValueParameters);
        return 0;
    }
    if (!NextIs(lexer, kTQSymbolLeftParen))
    {
        lexer.recordParseError(kTQParseErrorMissingLeftParen);
        return 0;
    }
    if (lexer.parseExpression(false, false, m_text) == 0)
    {
        lexer.recordParseError(kTQParseErrorValueParameters);
        return 0;
    }
    // A ")" here ends the one-parameter form with m_object null. NextIs puts any other token back,
    // so the comma test that follows sees the same token.
    if (NextIs(lexer, kTQSymbolRightParen))
        return 1;
    if (!NextIs(lexer, kTQSymbolComma))
    {
        lexer.recordParseError(kTQParseErrorMissingRightParen);
        return 0;
    }
    // The chunk goes straight into the member, so when its parse fails the destructor frees it and
    // this method needs no cleanup of its own.
    m_object = new (std::nothrow) TQChunk(kTQChunkKindObject);
    if (m_object == nullptr || m_object->parse(lexer, false) == 0)
    {
        lexer.recordParseError(kTQParseErrorValueBadObject);
        return 0;
    }
    if (!NextIs(lexer, kTQSymbolRightParen))
    {
        lexer.recordParseError(kTQParseErrorMissingRightParen);
        return 0;
    }
    return 1;
}

// Evaluates the text operand to a string and then has the engine evaluate that string as script,
// in the given object if there is one. The result may be of any type, so it is kept as a
// TQValueRef and its failure path is written out instead of going through StoreString.
void TQValueFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_text = nullptr;
    if (!ctxt.evalAsOptionalString(m_text, kTQExecErrorValueBadText, t_text))
        return;
    TQValueRef t_value = nullptr;
    // The object is used only when there is text to evaluate. If the optional evaluation gives
    // null, the plain call below receives the empty string instead and the object is never
    // resolved.
    if (m_object != nullptr && t_text != nullptr)
    {
        TQObject *t_object = nullptr;
        uint32_t t_part = 0;
        if (!m_object->getObjectAndPartId(ctxt, t_object, t_part, false))
        {
            TQValueRelease(t_text);
            ctxt.throwError(kTQExecErrorValueBadObject);
            return;
        }
        TQEngineEvalValueInObject(ctxt, t_text, t_object, t_part, t_value);
    }
    else
        TQEngineEvalValue(ctxt, t_text != nullptr ? t_text : kTQEmptyString, t_value);
    // Only a string that came from the operand is released. The kTQEmptyString that may have been
    // passed in its place is not owned here.
    if (t_text != nullptr)
        TQValueRelease(t_text);
    if (ctxt.isFailed())
    {
        if (t_value != nullptr)
            TQValueRelease(t_value);
        return;
    }
    TQFunctionStoreResult(r_out, t_value);
}

// ---- resources ----

TQResourceFunction::~TQResourceFunction()
{
    for (TQExpression *t_operand : m_operands)
        delete t_operand;
}

// Each resource function has its own range for the number of parameters: getResources one or two,
// deleteResource and getResource three, copyResource four or five, and setResource exactly six.
// eval relies on these counts when it indexes its texts.
uint32_t TQResourceFunction::parse(TQScriptLexer &lexer, bool)
{
    initPosition(lexer);
    uint32_t t_least = 1, t_most = 2;
    switch (m_id)
    {
    case kTQFunctionCopyResource:
        t_least = 4, t_most = 5;
        break;
    case kTQFunctionDeleteResource:
    case kTQFunctionGetResource:
        t_least = t_most = 3;
        break;
    case kTQFunctionSetResource:
        t_least = t_most = 6;
        break;
    default:
        break;
    }
    // Parameters are collected in a local array first, because the list may hold more than the
    // function allows. They move to m_operands only once the count fits; until then this method
    // owns them.
    TQExpression *t_parameters[kTQFunctionParameterLimit] = {};
    uint32_t t_count = 0;
    bool t_parsed = TQFunctionParseParameterList(*this, lexer, t_parameters, t_count) != 0;
    if (t_parsed && t_count >= t_least && t_count <= t_most)
    {
        for (uint32_t i = 0; i < t_count; i++)
            m_operands[i] = t_parameters[i];
        m_count = t_count;
        return 1;
    }
    // The rejected parameters were never put in m_operands, so the destructor would miss them.
    // With deleteResource and two parameters, for example, 2 is below the least count of 3 and
    // both are deleted here.
    for (uint32_t i = 0; i < t_count; i++)
        delete t_parameters[i];
    RecordAt(*this, kTQParseErrorResourceParameters);
    return 0;
}

void TQResourceFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    // Starting from nulls lets the release loop below run over all six entries, however many
    // parameters there were and wherever evaluation stopped.
    TQStringRef t_texts[6] = {};
    uint32_t t_evaluated = 0;
    bool t_ok = true;
    // Stops at the first operand that fails to evaluate. The entries after it stay null, and t_ok
    // keeps the engine call and the store from running.
    for (; t_evaluated < m_count && t_ok; t_evaluated++)
        t_ok = ctxt.evalAsString(m_operands[t_evaluated], kTQExecErrorResourceBadParameter, t_texts[t_evaluated]);
    // The id and the name of a new resource must both be given.
    if (t_ok && m_id == kTQFunctionSetResource && (TQStringIsEmpty(t_texts[2]) || TQStringIsEmpty(t_texts[3])))
    {
        ctxt.throwError(kTQExecErrorResourceBadParameter);
        t_ok = false;
    }
    TQStringRef t_result = nullptr;
    if (t_ok)
    {
        switch (m_id)
        {
        case kTQFunctionCopyResource:
            if (m_count == 5)
                TQFilesEvalCopyResourceWithNewId(ctxt, t_texts[0], t_texts[1], t_texts[2], t_texts[3], t_texts[4],
                                                 t_result);
            else
                TQFilesEvalCopyResource(ctxt, t_texts[0], t_texts[1], t_texts[2], t_texts[3], t_result);
            break;
        case kTQFunctionDeleteResource:
            TQFilesEvalDeleteResource(ctxt, t_texts[0], t_texts[1], t_texts[2], t_result);
            break;
        case kTQFunctionGetResource:
            TQFilesEvalGetResource(ctxt, t_texts[0], t_texts[1], t_texts[2], t_result);
            break;
        // The number of parameters picks the call: with two, the second one narrows the listing to
        // a type; with one, everything in the file is listed.
        case kTQFunctionGetResources:
            if (m_count == 2)
                TQFilesEvalGetResourcesOfType(ctxt, t_texts[0], t_texts[1], t_result);
            else
                TQFilesEvalGetResources(ctxt, t_texts[0], t_result);
            break;
        // Reached by setResource, the one id without a case of its own. It reads all six texts,
        // which is correct only because parse insists on six parameters for it.
        default:
            TQFilesEvalSetResource(ctxt, t_texts[0], t_texts[1], t_texts[2], t_texts[3], t_texts[4], t_texts[5],
                                   t_result);
            break;
        }
    }
    for (TQStringRef t_text : t_texts)
        if (t_text != nullptr)
            TQValueRelease(t_text);
    // When t_ok is false no engine call was made, so there is no result to store or to release.
    if (t_ok)
        StoreString(ctxt, r_out, t_result);
}

// ---- keys ----

namespace
{

// The position in this table plus one becomes m_property, and the switch in TQKeysFunction::eval
// uses the same numbers. "rawdragdata" is at index 3, so it is stored as 4 and handled by case 4.
// Reordering or adding entries means changing the switch and the limit of 6 in parse as well.
const char *const kKeysProperties[] = {"clipboarddata",    "dragdata",          "rawclipboarddata",
                                       "rawdragdata",      "fullclipboarddata", "fulldragdata"};

}  // namespace

TQKeysFunction::~TQKeysFunction()
{
    delete m_array;
}

// Accepts "keys(<array>)" and "keys of <array>", and in place of the array one of the clipboard or
// drag properties written with "the". Exactly one of the two is set on success: either m_property
// is not zero, or m_array holds the expression.
uint32_t TQKeysFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    initPosition(lexer);
    // The "the" form never looks for a parenthesis, so "the keys" has to be followed by "of".
    bool t_parenthesised = !the_form && NextIs(lexer, kTQSymbolLeftParen);
    if (!t_parenthesised && lexer.skipKeyword(kTQTableFactor, kTQTokenOf, 0) != kTQLexToken)
    {
        lexer.recordParseError(kTQParseErrorFunctionOf);
        return 0;
    }
    // One token is read ahead to see whether the argument starts with "the". If it does not, the
    // token is put back and the expression parser starts from it.
    TQSymbolType t_type;
    TQLexResult t_read = lexer.next(t_type);
    bool t_after_the = t_read == kTQLexToken && lexer.tokenEquals("the");
    if (t_after_the)
    {
        if (lexer.next(t_type) != kTQLexToken)
        {
            lexer.recordParseError(kTQParseErrorKeysParameters);
            return 0;
        }
        // The loop ends at the first match, since m_property is then no longer zero. With "the
        // dragData", a match at index 1 gives m_property 2, and no expression is parsed.
        for (uint32_t i = 0; i < 6 && m_property == 0; i++)
            if (lexer.tokenEquals(kKeysProperties[i]))
                m_property = i + 1;
        // Any other "the" starts the argument: "keys(the customKeys of x)".
        if (m_property == 0)
            (void)lexer.backup();
    }
    else if (t_read == kTQLexToken)
        (void)lexer.backup();
    // Inside parentheses the argument is a whole expression; after "of" a
    // factor.
    if (m_property == 0 && lexer.parseExpression(!t_parenthesised, false, m_array, t_after_the) == 0)
    {
        lexer.recordParseError(kTQParseErrorKeysParameters);
        return 0;
    }
    if (t_parenthesised)
        (void)NextIs(lexer, kTQSymbolRightParen);
    return 1;
}

// Case 0 takes the keys of the evaluated array; 1 to 6 are the properties in table order, with 6
// falling to the default. A failure in any branch is caught by StoreString at the end, which also
// releases whatever keys were made.
void TQKeysFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_keys = nullptr;
    switch (m_property)
    {
    case 0:
    {
        TQArrayRef t_array = nullptr;
        ctxt.evalAsArrayOrEmpty(m_array, kTQExecErrorKeysBadArray, t_array);
        TQArraysEvalKeys(ctxt, t_array, t_keys);
        if (t_array != nullptr)
            TQValueRelease(t_array);
        break;
    }
    case 1:
        TQInterfaceEvalKeysOfClipboardData(ctxt, t_keys);
        break;
    case 2:
        TQInterfaceEvalKeysOfDragData(ctxt, t_keys);
        break;
    case 3:
        TQInterfaceEvalKeysOfRawClipboardData(ctxt, t_keys);
        break;
    case 4:
        TQInterfaceEvalKeysOfRawDragData(ctxt, t_keys);
        break;
    case 5:
        TQInterfaceEvalKeysOfFullClipboardData(ctxt, t_keys);
        break;
    default:
        TQInterfaceEvalKeysOfFullDragData(ctxt, t_keys);
        break;
    }
    StoreString(ctxt, r_out, t_keys);
}

// ---- within and intersect ----

TQWithinFunction::~TQWithinFunction()
{
    delete m_object;
    delete m_point;
}

// Only the call form with both operands is accepted: an object, a comma, then a point. The
// operands are stored as they are read, so after a failure the destructor frees whatever was
// already there.
uint32_t TQWithinFunction::parse(TQScriptLexer &lexer, bool)
{
    initPosition(lexer);
    if (!NextIs(lexer, kTQSymbolLeftParen))
    {
        lexer.recordParseError(kTQParseErrorMissingLeftParen);
        return 0;
    }
    m_object = new (std::nothrow) TQChunk(kTQChunkKindObject);
    if (m_object == nullptr || m_object->parse(lexer, false) == 0)
    {
        lexer.recordParseError(kTQParseErrorWithinBadObject);
        return 0;
    }
    // The point is parsed as a factor, not as a whole expression. The comma test comes first, so
    // without a comma nothing is parsed for the point and both mistakes share one error.
    if (!NextIs(lexer, kTQSymbolComma) || lexer.parseExpression(true, false, m_point) == 0)
    {
        lexer.recordParseError(kTQParseErrorWithinBadPoint);
        return 0;
    }
    if (!NextIs(lexer, kTQSymbolRightParen))
    {
        lexer.recordParseError(kTQParseErrorMissingRightParen);
        return 0;
    }
    return 1;
}

void TQWithinFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!m_object->getObjectAndPartId(ctxt, t_object, t_part, false))
    {
        ctxt.throwError(kTQExecErrorWithinBadObject);
        return;
    }
    TQPoint t_point;
    // Converts the operand to a point and reports a bad one under the code passed in. t_point has
    // no value until this succeeds.
    if (!TQFunctionEvalParameter(ctxt, m_point, kTQExecErrorWithinBadPoint, t_point))
        return;
    bool t_within = false;
    TQInterfaceEvalWithin(ctxt, t_object, t_part, t_point, t_within);
    if (!ctxt.isFailed())
        TQFunctionStoreResult(r_out, t_within);
}

TQIntersectFunction::~TQIntersectFunction()
{
    delete m_first;
    delete m_second;
    delete m_threshold;
}

// Reads two objects and an optional threshold. m_threshold stays null when it is left out, and
// eval takes that as a request to compare bounds.
uint32_t TQIntersectFunction::parse(TQScriptLexer &lexer, bool)
{
    initPosition(lexer);
    if (!NextIs(lexer, kTQSymbolLeftParen))
    {
        lexer.recordParseError(kTQParseErrorMissingLeftParen);
        return 0;
    }
    // Both chunks are made before either is parsed so that one condition can cover the allocations
    // and the grammar. Its parts run from left to right, first object, comma, second object, and
    // stop at the first failure, so their order is the order of the tokens.
    m_first = new (std::nothrow) TQChunk(kTQChunkKindObject);
    m_second = new (std::nothrow) TQChunk(kTQChunkKindObject);
    if (m_first == nullptr || m_second == nullptr || m_first->parse(lexer, false) == 0 ||
        !NextIs(lexer, kTQSymbolComma) || m_second->parse(lexer, false) == 0)
    {
        lexer.recordParseError(kTQParseErrorIntersectParameters);
        return 0;
    }
    // Without a comma the second half is skipped and the closing parenthesis is checked next. With
    // a comma, an expression has to follow.
    if (NextIs(lexer, kTQSymbolComma) && lexer.parseExpression(false, false, m_threshold) == 0)
    {
        lexer.recordParseError(kTQParseErrorIntersectParameters);
        return 0;
    }
    if (!NextIs(lexer, kTQSymbolRightParen))
    {
        lexer.recordParseError(kTQParseErrorMissingRightParen);
        return 0;
    }
    return 1;
}

void TQIntersectFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQObject *t_first = nullptr;
    TQObject *t_second = nullptr;
    uint32_t t_first_part = 0;
    uint32_t t_second_part = 0;
    if (!m_first->getObjectAndPartId(ctxt, t_first, t_first_part, false) ||
        !m_second->getObjectAndPartId(ctxt, t_second, t_second_part, false))
    {
        ctxt.throwError(kTQExecErrorIntersectNoObject);
        return;
    }
    bool t_result = false;
    // The threshold is handed to the engine as text and not interpreted here. It is evaluated
    // after both objects are resolved, so a missing object is reported first.
    if (m_threshold == nullptr)
        TQInterfaceEvalIntersectBounds(ctxt, t_first, t_first_part, t_second, t_second_part, t_result);
    else
    {
        TQStringRef t_threshold = nullptr;
        if (!ctxt.evalAsString(m_threshold, kTQExecErrorIntersectBadThreshold, t_threshold))
            return;
        TQInterfaceEvalIntersect(ctxt, t_first, t_first_part, t_second, t_second_part, t_threshold, t_result);
        TQValueRelease(t_threshold);
    }
    if (!ctxt.isFailed())
        TQFunctionStoreResult(r_out, t_result);
}

// ---- the system's text functions ----

TQSystemTextFunction::~TQSystemTextFunction()
{
    for (TQExpression *t_operand : m_operands)
        delete t_operand;
}

// Serves three functions with different parameter lists, chosen by m_id. Each branch sets its own
// error code, the starting value being the one for the proxy function, so a single RecordAt at the
// end is enough.
uint32_t TQSystemTextFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    initPosition(lexer);
    uint16_t t_error = kTQParseErrorAliasOrProxyParameters;
    bool t_parsed = false;
    switch (m_id)
    {
    case kTQFunctionMciSendString:
        if (the_form)
            return 1;
        t_error = kTQParseErrorMciSendStringParameters;
        t_parsed = TQFunctionParseOneParameter(*this, lexer, false, m_operands[0]) != 0;
        break;
    case kTQFunctionHostNameToAddress:
        t_error = kTQParseErrorHostNameToAddressParameters;
        t_parsed = TQFunctionParseOneOrTwoRequired(*this, lexer, the_form, m_operands[0], m_operands[1]) != 0;
        break;
    default:
        t_parsed = TQFunctionParseTwoOrThreeParameters(*this, lexer, m_operands) != 0;
        break;
    }
    if (t_parsed)
        return 1;
    RecordAt(*this, t_error);
    return 0;
}

// Handles the same three ids as parse, each with its own operand layout in m_operands: one
// optional command, a host with an optional message, or two or three texts.
void TQSystemTextFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_result = nullptr;
    if (m_id == kTQFunctionMciSendString)
    {
        // Bare "the mciSendString" has no command: the empty one is sent.
        TQStringRef t_command = nullptr;
        if (!ctxt.evalAsOptionalStringOrDefault(m_operands[0], kTQEmptyString, kTQExecErrorMciSendStringBadCommand,
                                                t_command))
            return;
        TQSystemEvalMciSendString(ctxt, t_command, t_result);
        TQValueRelease(t_command);
        StoreString(ctxt, r_out, t_result);
        return;
    }
    if (m_id == kTQFunctionHostNameToAddress)
    {
        TQStringRef t_host = nullptr;
        if (!ctxt.evalAsString(m_operands[0], kTQExecErrorHostNameToAddressBadName, t_host))
            return;
        TQNameRef t_message = nullptr;
        // The callback message is optional and becomes the empty name when it is left out. The
        // host has already been evaluated by now, so this failure path has to release it.
        if (!ctxt.evalAsNameOrDefault(m_operands[1], kTQEmptyName, kTQExecErrorBadCallbackMessage, t_message))
        {
            TQValueRelease(t_host);
            return;
        }
        TQEvalHostNameToAddress(ctxt, t_host, t_message, t_result);
        TQValueRelease(t_host);
        TQValueRelease(t_message);
        StoreString(ctxt, r_out, t_result);
        return;
    }
    // The proxy function. The third entry stays null unless a third operand was given, and that
    // alone decides which of the two overloads is called.
    TQStringRef t_texts[3] = {};
    bool t_ok = true;
    for (uint32_t i = 0; i < 3 && t_ok; i++)
        if (m_operands[i] != nullptr)
            t_ok = ctxt.evalAsString(m_operands[i], 0, t_texts[i]);
    if (t_ok)
    {
        if (t_texts[2] != nullptr)
            TQEvalHttpProxyForUrl(ctxt, t_texts[0], t_texts[1], t_texts[2], t_result);
        else
            TQEvalHttpProxyForUrl(ctxt, t_texts[0], t_texts[1], t_result);
    }
    // Runs whether or not evaluation succeeded, so the texts evaluated before a failing operand
    // are released as well.
    for (TQStringRef t_text : t_texts)
        if (t_text != nullptr)
            TQValueRelease(t_text);
    if (t_ok)
        StoreString(ctxt, r_out, t_result);
}

// ---- controls at a point, fonts ----

TQControlAtLocFunction::~TQControlAtLocFunction()
{
    delete m_point;
}

uint32_t TQControlAtLocFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    initPosition(lexer);
    if (TQFunctionParseOneParameter(*this, lexer, the_form, m_point) != 0)
        return 1;
    RecordAt(*this, kTQParseErrorControlAtLocParameters);
    return 0;
}

// Both functions take the same kind of point; m_screen, set by TQObjectFunctionCreate, decides
// whether it is looked up as a screen location or not.
void TQControlAtLocFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQPoint t_point;
    if (!TQFunctionEvalParameter(ctxt, m_point, kTQExecErrorControlAtLocBadPoint, t_point))
        return;
    TQStringRef t_control = nullptr;
    if (m_screen)
        TQInterfaceEvalControlAtScreenLoc(ctxt, t_point, t_control);
    else
        TQInterfaceEvalControlAtLoc(ctxt, t_point, t_control);
    StoreString(ctxt, r_out, t_control);
}

TQFontNamesFunction::~TQFontNamesFunction()
{
    delete m_type;
}

uint32_t TQFontNamesFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    initPosition(lexer);
    if (the_form)
        return 1;
    if (TQFunctionParseOptionalParameter(*this, lexer, false, m_type) != 0)
        return 1;
    RecordAt(*this, kTQParseErrorFontNamesParameters);
    return 0;
}

void TQFontNamesFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_type = nullptr;
    // A missing type becomes the empty string, so t_type is always set from here on and can be
    // released without a null test.
    if (!ctxt.evalAsOptionalStringOrDefault(m_type, kTQEmptyString, kTQExecErrorFontNamesBadType, t_type))
        return;
    TQStringRef t_names = nullptr;
    TQInterfaceEvalFontNames(ctxt, t_type, t_names);
    TQValueRelease(t_type);
    StoreString(ctxt, r_out, t_names);
}

TQFontStylesFunction::~TQFontStylesFunction()
{
    delete m_font;
    delete m_size;
}

uint32_t TQFontStylesFunction::parse(TQScriptLexer &lexer, bool)
{
    initPosition(lexer);
    if (TQFunctionParseTwoParameters(*this, lexer, m_font, m_size) != 0)
        return 1;
    RecordAt(*this, kTQParseErrorFontStylesParameters);
    return 0;
}

void TQFontStylesFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_font = nullptr;
    if (!ctxt.evalAsString(m_font, kTQExecErrorFontStylesBadFont, t_font))
        return;
    uint32_t t_size = 0;
    // A size of zero converts without trouble but is still refused, so this branch is reached in
    // two ways: by a failed conversion or by a real 0.
    if (!ctxt.evalAsUnsigned(m_size, kTQExecErrorFontStylesBadSize, t_size) || t_size == 0)
    {
        // After a failed conversion the context may already carry an error, which must not be
        // thrown a second time. With a size of 0 the conversion succeeded, so the error is thrown
        // here.
        if (!ctxt.isFailed())
            ctxt.throwError(kTQExecErrorFontStylesBadSize);
        TQValueRelease(t_font);
        return;
    }
    TQStringRef t_styles = nullptr;
    TQInterfaceEvalFontStyles(ctxt, t_font, t_size, t_styles);
    TQValueRelease(t_font);
    StoreString(ctxt, r_out, t_styles);
}

// ---- registry ----

TQQueryRegistryFunction::~TQQueryRegistryFunction()
{
    delete m_key;
    delete m_type;
}

// The second parameter is not a value to read but a place to write to: eval puts the type of the
// registry entry into it.
uint32_t TQQueryRegistryFunction::parse(TQScriptLexer &lexer, bool the_form)
{
    initPosition(lexer);
    if (TQFunctionParseOneOrTwoRequired(*this, lexer, the_form, m_key, m_type) != 0)
        return 1;
    RecordAt(*this, kTQParseErrorQueryRegistryParameters);
    return 0;
}

// Returns the registry value and, when a second operand was given, also stores the value's type in
// that variable. The type is written before the result is stored, and if writing it fails the
// value is discarded.
void TQQueryRegistryFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_key = nullptr;
    if (!ctxt.evalAsString(m_key, kTQExecErrorQueryRegistryBadKey, t_key))
        return;
    TQValueRef t_value = nullptr;
    if (m_type == nullptr)
        TQFilesEvalQueryRegistry(ctxt, t_key, t_value);
    else
    {
        TQContainer t_container;
        TQContainer *t_place = &t_container;
        // The operand has to resolve to a container backed by a variable; a literal such as "x"
        // cannot receive the type. This is checked before the registry is queried.
        if (!m_type->evalContainer(ctxt, t_place) || t_place->variable == nullptr)
        {
            TQValueRelease(t_key);
            ctxt.throwError(kTQExecErrorQueryRegistryBadType);
            return;
        }
        TQStringRef t_type = nullptr;
        TQFilesEvalQueryRegistryWithType(ctxt, t_key, t_value, t_type);
        // Storing the type can fail on its own. The status is then set to an error so that the
        // failure check below releases t_value instead of returning it.
        if (!ctxt.isFailed() && !t_place->set(ctxt, t_type, 0))
            ctxt.status = kTQExecStatusError;
        if (t_type != nullptr)
            TQValueRelease(t_type);
    }
    TQValueRelease(t_key);
    if (ctxt.isFailed())
    {
        if (t_value != nullptr)
            TQValueRelease(t_value);
        return;
    }
    TQFunctionStoreResult(r_out, t_value);
}

TQSetRegistryFunction::~TQSetRegistryFunction()
{
    for (TQExpression *t_operand : m_operands)
        delete t_operand;
}

uint32_t TQSetRegistryFunction::parse(TQScriptLexer &lexer, bool)
{
    initPosition(lexer);
    if (TQFunctionParseTwoOrThreeParameters(*this, lexer, m_operands) != 0)
        return 1;
    RecordAt(*this, kTQParseErrorRegistryParameters);
    return 0;
}

// Writes to the registry and answers true or false, with the optional third operand giving the
// type. A failed operand ends the loop, skips the write and leaves the result unset.
void TQSetRegistryFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQStringRef t_texts[3] = {};
    bool t_ok = true;
    for (uint32_t i = 0; i < 3 && t_ok; i++)
        if (m_operands[i] != nullptr)
            t_ok = ctxt.evalAsString(m_operands[i], kTQExecErrorRegistryParameter, t_texts[i]);
    bool t_set = false;
    if (t_ok)
    {
        if (t_texts[2] != nullptr)
            TQFilesEvalSetRegistryWithType(ctxt, t_texts[0], t_texts[1], t_texts[2], t_set);
        else
            TQFilesEvalSetRegistry(ctxt, t_texts[0], t_texts[1], t_set);
    }
    for (TQStringRef t_text : t_texts)
        if (t_text != nullptr)
            TQValueRelease(t_text);
    // Both tests are needed: t_ok covers the operands, and isFailed covers an error raised by the
    // write itself.
    if (t_ok && !ctxt.isFailed())
        TQFunctionStoreResult(r_out, t_set);
}

// ---- measureText ----

TQMeasureTextFunction::~TQMeasureTextFunction()
{
    delete m_text;
    delete m_object;
    delete m_mode;
}

// Reads a text, an object and an optional mode, separated by commas. Each part has an error code
// of its own, and m_mode stays null when the third one is missing.
uint32_t TQMeasureTextFunction::parse(TQScriptLexer &lexer, bool)
{
    initPosition(lexer);
    if (!NextIs(lexer, kTQSymbolLeftParen))
    {
        lexer.recordParseError(kTQParseErrorMissingLeftParen);
        return 0;
    }
    if (lexer.parseExpression(true, false, m_text) == 0)
    {
        lexer.recordParseError(kTQParseErrorMeasureTextBadText);
        return 0;
    }
    m_object = new (std::nothrow) TQChunk(kTQChunkKindObject);
    // The comma is tested before the chunk is parsed, so a missing comma is reported as a bad
    // object. The chunk made just above is already in the member and is freed by the destructor
    // either way.
    if (!NextIs(lexer, kTQSymbolComma) || m_object == nullptr || m_object->parse(lexer, false) == 0)
    {
        lexer.recordParseError(kTQParseErrorMeasureTextBadObject);
        return 0;
    }
    if (NextIs(lexer, kTQSymbolComma) && lexer.parseExpression(true, false, m_mode) == 0)
    {
        lexer.recordParseError(kTQParseErrorMeasureTextBadMode);
        return 0;
    }
    if (!NextIs(lexer, kTQSymbolRightParen))
    {
        lexer.recordParseError(kTQParseErrorMissingRightParen);
        return 0;
    }
    return 1;
}

// Resolves the object first, then the text, then the mode. That order keeps cleanup short: nothing
// is held if the object or the text fails, and only the text if the mode does. m_unicode is passed
// through and is the only difference between measureText and measureUnicodeText.
void TQMeasureTextFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    TQObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!m_object->getObjectAndPartId(ctxt, t_object, t_part, false))
    {
        ctxt.throwError(kTQExecErrorMeasureTextFailed);
        return;
    }
    TQStringRef t_text = nullptr;
    if (!ctxt.evalAsString(m_text, kTQExecErrorMeasureTextBadText, t_text))
        return;
    TQStringRef t_mode = nullptr;
    if (!ctxt.evalAsOptionalString(m_mode, kTQExecErrorMeasureTextBadText, t_mode))
    {
        TQValueRelease(t_text);
        return;
    }
    TQStringRef t_result = nullptr;
    TQInterfaceEvalMeasureText(ctxt, t_object, t_part, t_text, t_mode, m_unicode, t_result);
    TQValueRelease(t_text);
    if (t_mode != nullptr)
        TQValueRelease(t_mode);
    StoreString(ctxt, r_out, t_result);
}

// ---- selectedButton ----

namespace
{

// Compares the token the lexer last read against several spellings. It does not move the lexer, so
// the caller reads the next token itself after a match.
bool TokenIsOneOf(TQScriptLexer &lexer, std::initializer_list<const char *> words)
{
    for (const char *t_word : words)
        if (lexer.tokenEquals(t_word))
            return true;
    return false;
}

}  // namespace

TQSelectedButtonFunction::~TQSelectedButtonFunction()
{
    delete m_family;
    delete m_object;
}

// Accepts "of [background or card] family <number> [of <object>]". For "of bkgnd family 2 of card
// 1", the word bkgnd sets m_background, 2 goes into m_family and card 1 into m_object. The first
// "of" is required; there is no form with parentheses around the operands.
uint32_t TQSelectedButtonFunction::parse(TQScriptLexer &lexer, bool)
{
    initPosition(lexer);
    if (lexer.skipKeyword(kTQTableFactor, kTQTokenOf, 0) != kTQLexToken)
    {
        lexer.recordParseError(kTQParseErrorFunctionOf);
        return 0;
    }
    TQSymbolType t_type;
    TQLexResult t_read = lexer.next(t_type);
    if (t_read == kTQLexToken && TokenIsOneOf(lexer, {"background", "backgrounds", "bkgnd", "bkgnds", "bg", "bgs"}))
    {
        // The result of reading the following token replaces t_read, so the test for "family"
        // below also catches a script that ends right after the layer word. The card words are
        // just stepped over and leave m_background as it was.
        m_background = true;
        t_read = lexer.next(t_type);
    }
    else if (t_read == kTQLexToken && TokenIsOneOf(lexer, {"card", "cards", "cd", "cds"}))
        t_read = lexer.next(t_type);
    if (t_read != kTQLexToken || !lexer.tokenEquals("family"))
    {
        lexer.recordParseError(kTQParseErrorSelectedButtonBadFamily);
        return 0;
    }
    // Parsed as a factor, so the number does not extend over operators that come after it.
    if (lexer.parseExpression(true, false, m_family) == 0)
    {
        lexer.recordParseError(kTQParseErrorFunctionParameter);
        return 0;
    }
    if (lexer.skipKeyword(kTQTableFactor, kTQTokenOf, 0) == kTQLexToken)
    {
        m_object = new (std::nothrow) TQChunk(kTQChunkKindObject);
        if (m_object == nullptr || m_object->parse(lexer, false) == 0)
        {
            lexer.recordParseError(kTQParseErrorSelectedButtonBadObject);
            return 0;
        }
    }
    return 1;
}

void TQSelectedButtonFunction::eval(TQExecContext &ctxt, TQExecValue &r_out)
{
    int32_t t_family;
    if (!TQFunctionEvalParameter(ctxt, m_family, kTQExecErrorSelectedButtonBadFamily, t_family))
        return;
    TQStringRef t_result = nullptr;
    // Without an object the engine chooses the place to look; with one, the search is made for
    // that object. A failed lookup throws before any result string exists.
    if (m_object == nullptr)
        TQInterfaceEvalSelectedButton(ctxt, m_background, t_family, t_result);
    else
    {
        TQObject *t_object = nullptr;
        uint32_t t_part = 0;
        if (!m_object->getObjectAndPartId(ctxt, t_object, t_part, false))
        {
            ctxt.throwError(kTQExecErrorSelectedButtonBadObject);
            return;
        }
        TQInterfaceEvalSelectedButtonOfObject(ctxt, m_background, t_family, t_object, t_part, t_result);
    }
    StoreString(ctxt, r_out, t_result);
}

// Maps a function id to a new node, which the caller owns and has to parse before evaluating. Null
// means either an id not handled here or a failed allocation. Classes that are given the id choose
// their behaviour by it in eval, often with a default branch, so a new id added to one of those
// groups also needs a case in that class or it will quietly act as another function.
TQExpression *TQObjectFunctionCreate(uint16_t id)
{
    switch (id)
    {
    case kTQFunctionExists:
        return new (std::nothrow) TQExistsFunction;
    case kTQFunctionOwner:
        return new (std::nothrow) TQOwnerFunction;
    case kTQFunctionTextHeightSum:
        return new (std::nothrow) TQTextHeightSumFunction;
    case kTQFunctionSelectedChunk:
    case kTQFunctionSelectedLine:
    case kTQFunctionSelectedLoc:
    case kTQFunctionSelectedText:
        return new (std::nothrow) TQSelectedFunction(id);
    case kTQFunctionFiles:
        return new (std::nothrow) TQFilesFunction(true);
    case kTQFunctionFolders:
        return new (std::nothrow) TQFilesFunction(false);
    case kTQFunctionBackScripts:
    case kTQFunctionFrontScripts:
    case kTQFunctionScreenRect:
    case kTQFunctionScreenRects:
        return new (std::nothrow) TQPlainStringFunction(id);
    case kTQFunctionTopStack:
        return new (std::nothrow) TQTopStackFunction;
    case kTQFunctionMouse:
        return new (std::nothrow) TQMouseFunction;
    case kTQFunctionValue:
        return new (std::nothrow) TQValueFunction;
    case kTQFunctionControlAtLoc:
        return new (std::nothrow) TQControlAtLocFunction(false);
    case kTQFunctionControlAtScreenLoc:
        return new (std::nothrow) TQControlAtLocFunction(true);
    case kTQFunctionFontNames:
        return new (std::nothrow) TQFontNamesFunction;
    case kTQFunctionFontStyles:
        return new (std::nothrow) TQFontStylesFunction;
    case kTQFunctionSetRegistry:
        return new (std::nothrow) TQSetRegistryFunction;
    case kTQFunctionMeasureText:
        return new (std::nothrow) TQMeasureTextFunction(false);
    case kTQFunctionMeasureUnicodeText:
        return new (std::nothrow) TQMeasureTextFunction(true);
    case kTQFunctionSelectedButton:
        return new (std::nothrow) TQSelectedButtonFunction;
    case kTQFunctionQueryRegistry:
        return new (std::nothrow) TQQueryRegistryFunction;
    case kTQFunctionKeys:
        return new (std::nothrow) TQKeysFunction;
    case kTQFunctionWithin:
        return new (std::nothrow) TQWithinFunction;
    case kTQFunctionIntersect:
        return new (std::nothrow) TQIntersectFunction;
    case kTQFunctionMciSendString:
    case kTQFunctionHostNameToAddress:
    case kTQFunctionHttpProxyForUrl:
        return new (std::nothrow) TQSystemTextFunction(id);
    case kTQFunctionCopyResource:
    case kTQFunctionDeleteResource:
    case kTQFunctionGetResource:
    case kTQFunctionGetResources:
    case kTQFunctionSetResource:
        return new (std::nothrow) TQResourceFunction(id);
    default:
        return nullptr;
    }
}
