/*
 * Turns property expressions of the script into nodes and runs them, both for reading and for
 * setting. Parsing settles which form a node has and leaves the answer in its fields: a variable,
 * a formatted word, a count, an object with a property, or a global property. Evaluation tests
 * those fields in that same order, and the first one set decides the path. Assignment knows the
 * variable, object and global paths and takes charge of the value it is given. Property ids carry
 * more than the word itself, since adjectives are folded into the number while parsing. Failures
 * travel through the context's status, which is set to an error even when a callee merely returned
 * false.
 */
#include "engine/syntax/property.h"

#include "engine/exec/date-functions.h"
#include "engine/exec/file-system.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object.h"
#include "engine/objects/object/property-types.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-helpers.h"
#include "engine/script/variable.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/global-properties.h"
#include "foundation/name.h"

#include <new>

namespace
{

// Word ids of the factor table.
constexpr uint16_t kWordOf = 8;
// Serves two readings: alone the word is the mark property, after "number of" it is a count type.
constexpr uint16_t kPluralMarked = 47;
constexpr uint16_t kChunkUrl = 30;
constexpr uint16_t kChunkBackground = 45;
// Looked up under two token types: as a chunk word it limits a count to one layer, as a plural
// word it may follow "marked".
constexpr uint16_t kChunkCard = 46;
// Plural ids must lie above this one to be counted within a card or background layer.
constexpr uint16_t kPluralGroup = 48;
// Plural ids from here on count pieces of text, which need a container named in the script.
constexpr uint32_t kChunkTextFirst = 61;

// Form offsets are added to an adjective's id, so one number carries both words: adjective 2 with
// "english" is 1002, with "system" 2002. "working" shares the 1000 offset.
constexpr uint32_t kFormEnglish = 1000;
constexpr uint32_t kFormSystem = 2000;
// 'the working screenRects' as text.
constexpr uint32_t kFormScreenRectsText = 1003;

// The next token is the factor word of that id (left unread either way).
bool NextIsFactorWord(TQScriptLexer &lexer, uint16_t id)
{
    // Compares the id alone, not the token type. The lookup works on the token just read, so it
    // has to come before the backup.
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
    {
        // Nothing was read at a line end.
        return false;
    }
    const TQKeywordEntry *t_entry = nullptr;
    bool t_match = lexer.lookupFactor(t_entry) == kTQLexToken && t_entry->id == id;
    lexer.backup();
    return t_match;
}

bool NextIsSymbol(TQScriptLexer &lexer, TQSymbolType symbol)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return false;
    // The symbol type was copied out by next, so it can still be compared after the token is put
    // back.
    lexer.backup();
    return t_type == symbol;
}

}  // namespace

// Gives null when out of memory instead of throwing, so the result needs a test before use.
TQExpression *TQPropertyCreate()
{
    return new (std::nothrow) TQProperty;
}

// The node owns its key, variable and object, whichever the parse made; the unset ones are null,
// which delete accepts. The custom name is a counted reference taken in parse.
TQProperty::~TQProperty()
{
    delete m_key;
    delete m_variable;
    delete m_object;
    if (m_custom != nullptr)
        TQValueRelease(m_custom);
}

// Returns 0 on failure. the_form says that "the" came before: it allows custom properties and the
// url property, and lets an object follow without "of".
uint32_t TQProperty::parse(TQScriptLexer &lexer, bool the_form)
{
    initPosition(lexer);
    TQSymbolType t_type;
    const TQKeywordEntry *t_entry = nullptr;
    // "effective" comes before the property word, so it is taken off first and the next token is
    // the property itself.
    if (lexer.skipKeyword(kTQTableFactor, kTQTokenProperty, kTQPropertyEffective) == kTQLexToken)
        m_effective = true;

    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorPropertyNothing);
    if (lexer.lookupFactor(t_entry) != kTQLexToken)
    {
        // Any other word after "the" and before "of" is a custom property.
        TQNameRef t_name = static_cast<TQNameRef>(TQValueRetain(lexer.getTokenName()));
        // The index stands between the name and "of", so it must be read before the test for "of".
        // From here each failing exit has to release the retained name.
        if (parseIndex(lexer) == 0)
        {
            TQValueRelease(t_name);
            return 0;
        }
        if (!the_form || !NextIsFactorWord(lexer, kWordOf))
        {
            TQValueRelease(t_name);
            return 0;
        }
        // The name's reference passes to the node here and is released by the destructor, so there
        // is no release on this path.
        m_property = kTQPropertyCustom;
        m_custom = t_name;
        (void)lexer.skipKeyword(kTQTableFactor, kTQTokenOf, kWordOf);
        return parseObject(lexer);
    }
    // "marked" is listed as a plural and "url" as a chunk word, so neither would pass the property
    // test below. "url" counts as a property only after "the".
    if (t_entry->token_type == kTQTokenPlural && t_entry->id == kPluralMarked)
        m_property = kTQPropertyMark;
    else if (the_form && t_entry->token_type == kTQTokenChunk && t_entry->id == kChunkUrl)
        m_property = kTQPropertyTheUrl;
    else if (t_entry->token_type == kTQTokenProperty)
        m_property = t_entry->id;
    else
        return Fail(lexer, kTQParseErrorPropertyNotAProperty);
    // Kept for the form that reads a variable of the word's name.
    TQNameRef t_word = static_cast<TQNameRef>(TQValueRetain(lexer.getTokenName()));
    uint32_t t_result = parseRest(lexer, the_form, t_word);
    // One release here covers every exit of parseRest, which is why that part is a separate
    // method.
    TQValueRelease(t_word);
    return t_result;
}

// Reads what may follow the property word, as decided by the word's group: nothing, a bracketed
// key, a second word, or an object. The word is borrowed and is used only when the node turns out
// to be a variable.
uint32_t TQProperty::parseRest(TQScriptLexer &lexer, bool the_form, TQNameRef word)
{
    TQSymbolType t_type;
    const TQKeywordEntry *t_entry = nullptr;

    // These two ids came from other token types, so their group is set here instead of being
    // looked up.
    TQPropertyGroup t_group =
        m_property == kTQPropertyMark || m_property == kTQPropertyTheUrl ? TQPropertyGroup::kObject
                                                                          : TQPropertyGetGroup(m_property);
    // Adjectives: formatted forms of dates, times and lists, or the forms
    // of name, id and owner.
    if (t_group == TQPropertyGroup::kAdjective)
    {
        // A result of 2 means that an object is still to be read. The adjective may have been
        // folded into m_property by then, so the group has to be looked up again for the new id.
        uint32_t t_adjectives = parseAdjectives(lexer);
        if (t_adjectives != 2)
            return t_adjectives;
        t_group = TQPropertyGetGroup(m_property);
    }

    // The second word is only checked; m_property keeps the id of the first one.
    if (t_group == TQPropertyGroup::kFolder)
    {
        if (lexer.next(t_type) != kTQLexToken)
            return Fail(lexer, kTQParseErrorPropertyMissingWord);
        if (lexer.lookupFactor(t_entry) != kTQLexToken || t_entry->id != kTQPropertyDefaultFolder)
            return Fail(lexer, kTQParseErrorPropertyBadWord);
        return 1;
    }

    switch (t_group)
    {
    case TQPropertyGroup::kGlobal:
        return 1;
    case TQPropertyGroup::kKeyedGlobal:
        // The key is optional: a line end or another token gives the property without a key, and
        // that token is put back for the next reader.
        if (lexer.next(t_type) == kTQLexToken)
        {
            if (t_type != kTQSymbolLeftBracket)
            {
                lexer.backup();
                return 1;
            }
            if (lexer.parseExpression(false, true, m_key) != 1)
                return Fail(lexer, kTQParseErrorBadArrayKey);
            if (lexer.next(t_type) != kTQLexToken || t_type != kTQSymbolRightBracket)
                return Fail(lexer, kTQParseErrorArrayKeyEnd);
        }
        return 1;
    case TQPropertyGroup::kTool:
        // Empty parentheses end the global form at once. Without them the "of" test decides
        // between the global and the object's property.
        if (lexer.next(t_type) == kTQLexToken)
        {
            if (t_type == kTQSymbolLeftParen)
            {
                if (lexer.next(t_type) != kTQLexToken || t_type != kTQSymbolRightParen)
                    return Fail(lexer, kTQParseErrorMissingRightParen);
                return 1;
            }
            lexer.backup();
        }
        // Peeks only: "of" stays unread because the object form below reads it itself.
        if (!NextIsFactorWord(lexer, kWordOf))
            return 1;
        break;
    case TQPropertyGroup::kGlobalOrObject:
        // textStyle always takes the object form.
        if (m_property != kTQPropertyTextStyle && !NextIsFactorWord(lexer, kWordOf))
            return 1;
        break;
    case TQPropertyGroup::kAdjective:
    case TQPropertyGroup::kFolder:
    case TQPropertyGroup::kObject:
        break;
    }

    // The object form: "[" index "]", then "(", "of", or after "the" the
    // object itself.
    // Without an object the word is a variable, and a bracket after it
    // belongs to the variable.
    TQScriptLexer t_before_index;
    // Only peeks at the bracket, so that the copy of the lexer taken next still stands before it.
    bool t_indexed = NextIsSymbol(lexer, kTQSymbolLeftBracket);
    if (t_indexed)
    {
        // The way back in case no object follows: by then the index has been consumed, and it must
        // be readable again as part of the variable.
        t_before_index.copy(lexer);
        if (parseIndex(lexer) == 0)
        {
            t_before_index.finalize();
            return 0;
        }
    }
    // After "the" an object is expected even without "of" or a parenthesis; otherwise one of these
    // has to appear.
    bool t_object_follows = the_form;
    bool t_parenthesised = false;
    if (lexer.next(t_type) == kTQLexToken)
    {
        if (t_type == kTQSymbolLeftParen)
            t_object_follows = t_parenthesised = true;
        else if (lexer.lookupFactor(t_entry) == kTQLexToken && t_entry->token_type == kTQTokenOf)
            t_object_follows = true;
        else
            lexer.backup();
    }
    // With a property word foo and no "the", foo["a"] followed by neither "(" nor "of" goes back
    // to before the bracket and drops the parsed key. The copy is finalized after the assign,
    // since the assign reads from it, and on both outcomes.
    if (t_indexed)
    {
        if (!t_object_follows)
        {
            lexer.assign(t_before_index);
            delete m_key;
            m_key = nullptr;
        }
        t_before_index.finalize();
    }
    if (!t_object_follows)
    {
        // A property word alone reads the variable of that name.
        if (lexer.findOrAddImplicitVariable(word, m_variable) != kTQLexToken)
            return Fail(lexer, kTQParseErrorProperty);
        return 1;
    }
    if (parseObject(lexer) == 0)
        return 0;
    // A token other than the closing parenthesis is put back for the next reader.
    if (t_parenthesised && lexer.next(t_type) == kTQLexToken && t_type != kTQSymbolRightParen)
        lexer.backup();
    return 1;
}

// Reads an optional bracketed index into m_key. Without a bracket it succeeds, consumes nothing
// and leaves m_key alone, so 1 does not mean that there is a key.
uint32_t TQProperty::parseIndex(TQScriptLexer &lexer)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return 1;
    if (t_type != kTQSymbolLeftBracket)
    {
        lexer.backup();
        return 1;
    }
    if (lexer.parseExpression(false, true, m_key) != 1 || lexer.next(t_type) != kTQLexToken ||
        t_type != kTQSymbolRightBracket)
        return Fail(lexer, kTQParseErrorPropertyBadIndex);
    return 1;
}

// Folds the adjectives into m_property and looks at the word after them. Gives 0 on failure, 1
// when the expression is complete with m_form_word set, and 2 when the word was name, id or owner,
// whose object the caller must still parse.
uint32_t TQProperty::parseAdjectives(TQScriptLexer &lexer)
{
    // Consumes the word when it matches, so the order of the tests below matters: each runs only
    // if the ones before it took nothing.
    auto t_follows = [&lexer](uint16_t id) {
        return lexer.skipKeyword(kTQTableFactor, kTQTokenProperty, id) == kTQLexToken;
    };
    // Either the first word is itself the form or the second one modifies it. "long system" gives
    // 2000 plus the id of "long", while "system" alone gives 2000 plus its own id. "internet" as
    // the second word replaces the first adjective entirely.
    uint32_t t_adjective = m_property;
    if (t_adjective == kTQPropertySystem)
        t_adjective = kFormSystem + kTQPropertySystem;
    else if (t_follows(kTQPropertySystem))
        t_adjective += kFormSystem;
    else if (t_adjective == kTQPropertyEnglish)
        t_adjective = kFormEnglish + kTQPropertyEnglish;
    else if (t_follows(kTQPropertyEnglish))
        t_adjective += kFormEnglish;
    else if (t_adjective == kTQPropertyWorking)
        t_adjective = kFormEnglish + kTQPropertyWorking;
    else if (t_follows(kTQPropertyWorking))
        t_adjective += kFormEnglish;
    else if (t_follows(kTQPropertyInternet))
        t_adjective = kTQPropertyInternet;
    m_property = t_adjective;

    TQSymbolType t_type;
    const TQKeywordEntry *t_entry = nullptr;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorPropertyMissingWord);
    if (lexer.lookupFactor(t_entry) != kTQLexToken)
        return Fail(lexer, kTQParseErrorPropertyBadWord);
    // True for a bare adjective; one with a form offset, such as 1001, falls outside. Only bare
    // ones combine with name, id and owner.
    bool t_plain = t_adjective >= 1 && t_adjective <= 3;
    if (t_entry->token_type == kTQTokenFunction)
    {
        switch (t_entry->id)
        {
        case kTQFunctionDate:
        case kTQFunctionDateFormat:
        case kTQFunctionFolders:
        case kTQFunctionFiles:
        case kTQFunctionMilliseconds:
        case kTQFunctionMonthNames:
        case kTQFunctionSeconds:
        case kTQFunctionTicks:
        case kTQFunctionTime:
        case kTQFunctionWeekdayNames:
            // The internet form exists for the date alone.
            if (t_adjective == kTQPropertyInternet && t_entry->id != kTQFunctionDate)
                return Fail(lexer, kTQParseErrorFunctionParameter);
            m_form_word = t_entry->id;
            return 1;
        case kTQFunctionScreenRect:
        case kTQFunctionScreenRects:
            if (t_adjective != kFormEnglish + kTQPropertyWorking)
                return Fail(lexer, kTQParseErrorFunctionParameter);
            // Both words share one form word; the rectangle and the text of several are told apart
            // by m_property in evalFormatted.
            m_form_word = kTQFunctionScreenRect;
            if (t_entry->id == kTQFunctionScreenRects)
                m_property = kFormScreenRectsText;
            return 1;
        // "owner" is listed as a function, but with an adjective it is an object property, so it
        // goes on to the object form.
        case kTQFunctionOwner:
            if (t_plain)
                m_property = kTQPropertyOwner + t_adjective;
            return 2;
        default:
            return Fail(lexer, kTQParseErrorPropertyFunction);
        }
    }
    if (t_entry->token_type == kTQTokenProperty)
    {
        if (t_entry->id != kTQPropertyName && t_entry->id != kTQPropertyId)
            return Fail(lexer, kTQParseErrorPropertyBadAdjective);
        // Relies on the property ids being laid out with the three adjective forms straight after
        // the plain word: adjective 2 before "name" becomes the id of name plus 2.
        if (t_plain)
            m_property = t_entry->id + t_adjective;
        return 2;
    }
    return Fail(lexer, kTQParseErrorPropertyBadWord);
}

// m_form_word picks what is fetched and m_property the form it takes. Each case leaves either a
// text or a number for the shared ending below; the single screen rectangle is delivered on the
// spot.
void TQProperty::evalFormatted(TQExecContext &ctxt, TQExecValue &r_value)
{
    int32_t t_form = int32_t(m_property);
    // Holds for the bare adjective only: "long english files" carries 1000 plus the id of "long"
    // and so gets the plain list.
    bool t_long = m_property == kTQPropertyLong;
    TQStringRef t_text = nullptr;
    double t_number = 0;
    bool t_is_number = false;
    switch (m_form_word)
    {
    case kTQFunctionDate:
        TQDateTimeEvalDateInForm(ctxt, t_form, t_text);
        break;
    case kTQFunctionTime:
        TQDateTimeEvalTimeInForm(ctxt, t_form, t_text);
        break;
    case kTQFunctionDateFormat:
        TQDateTimeEvalDateFormatInForm(ctxt, t_form, t_text);
        break;
    case kTQFunctionMonthNames:
        TQDateTimeEvalMonthNamesInForm(ctxt, t_form, t_text);
        break;
    case kTQFunctionWeekdayNames:
        TQDateTimeEvalWeekdayNamesInForm(ctxt, t_form, t_text);
        break;
    case kTQFunctionFolders:
        t_long ? TQFilesGetDetailedFolders(ctxt, t_text) : TQFilesGetFolders(ctxt, t_text);
        break;
    case kTQFunctionFiles:
        t_long ? TQFilesGetDetailedFiles(ctxt, t_text) : TQFilesGetFiles(ctxt, t_text);
        break;
    case kTQFunctionMilliseconds:
        t_long ? TQDateTimeEvalLongMilliseconds(ctxt, t_number) : TQDateTimeEvalMilliseconds(ctxt, t_number);
        t_is_number = true;
        break;
    case kTQFunctionSeconds:
        t_long ? TQDateTimeEvalLongSeconds(ctxt, t_number) : TQDateTimeEvalSeconds(ctxt, t_number);
        t_is_number = true;
        break;
    case kTQFunctionTicks:
        t_long ? TQDateTimeEvalLongTicks(ctxt, t_number) : TQDateTimeEvalTicks(ctxt, t_number);
        t_is_number = true;
        break;
    case kTQFunctionScreenRect:
        if (m_property == kFormScreenRectsText)
            TQInterfaceGetScreenRects(ctxt, true, m_effective, t_text);
        else
        {
            TQRectangle t_rect{};
            TQInterfaceGetScreenRect(ctxt, true, m_effective, t_rect);
            if (ctxt.isFailed())
                return;
            r_value.payload.bits = 0;
            r_value.payload.rectangle = t_rect;
            r_value.type = kTQExecTypeRectangle;
            return;
        }
        break;
    default:
        break;
    }
    // Tested before any result is delivered, so a failed fetch leaves r_value untouched; a text
    // made before the failure is released here.
    if (ctxt.isFailed())
    {
        if (t_text != nullptr)
            TQValueRelease(t_text);
        return;
    }
    if (t_is_number)
    {
        r_value.payload.bits = 0;
        r_value.payload.real = t_number;
        r_value.type = kTQExecTypeDouble;
        return;
    }
    // A missing text without a reported failure becomes an error, so that no string value with a
    // null reference gets out.
    if (t_text == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // The text's reference passes to r_value, so it is not released here.
    r_value.payload.bits = 0;
    r_value.payload.stringref = t_text;
    r_value.type = kTQExecTypeString;
}

// Tells "number of" a plural from the number of one object. Gives 0 on failure, 1 for a count with
// m_count_type and m_object set, and 2 when the words begin an object, with what was read put
// back.
uint32_t TQProperty::parseCount(TQScriptLexer &lexer)
{
    TQSymbolType t_type;
    const TQKeywordEntry *t_entry = nullptr;
    if (lexer.next(t_type) != kTQLexToken || lexer.lookupFactor(t_entry) != kTQLexToken)
    {
        lexer.backup();
        return 2;
    }
    // 'card buttons' and 'background fields' count within one layer.
    if (t_entry->token_type == kTQTokenChunk && (t_entry->id == kChunkCard || t_entry->id == kChunkBackground))
    {
        uint32_t t_layer = t_entry->id;
        const TQKeywordEntry *t_plural = nullptr;
        // Only a plural above the group's id makes this a layer count. For "card buttons" the
        // qualifier becomes 46 and t_entry moves on to the plural, whose id is then the count
        // type.
        if (lexer.next(t_type) == kTQLexToken && lexer.lookupFactor(t_plural) == kTQLexToken &&
            t_plural->token_type == kTQTokenPlural && t_plural->id > kPluralGroup)
        {
            m_count_qualifier = t_layer;
            t_entry = t_plural;
        }
        else
        {
            // Both words start an object.
            lexer.backup();
            lexer.backup();
            return 2;
        }
    }
    else if (t_entry->token_type != kTQTokenPlural)
    {
        lexer.backup();
        return 2;
    }
    m_count_type = t_entry->id;
    // The plural word after "marked" is optional and adds nothing to the count type.
    if (m_count_type == kPluralMarked)
        (void)lexer.skipKeyword(kTQTableFactor, kTQTokenPlural, kChunkCard);

    // The result is kept because it later decides whether there is a token to put back and which
    // error is reported.
    TQLexResult t_next = lexer.next(t_type);
    const TQKeywordEntry *t_of = nullptr;
    if (t_next == kTQLexToken && lexer.lookupFactor(t_of) == kTQLexToken &&
        (t_of->token_type == kTQTokenOf || t_of->token_type == kTQTokenIn))
    {
        // A "the" before the container is consumed here and handed to the chunk as a flag.
        bool t_the = lexer.skipKeyword(kTQTableFactor, kTQTokenThe, 0) == kTQLexToken;
        m_object = new (std::nothrow) TQChunk(kTQChunkKindObject);
        if (m_object == nullptr || m_object->parse(lexer, t_the) == 0)
        {
            m_failure = kTQParseErrorBadObjectChunk;
            return Fail(lexer, kTQParseErrorBadObjectChunk);
        }
        return 1;
    }
    if (t_next == kTQLexToken)
        lexer.backup();
    // Text has no default container; objects count on the current card.
    if (m_count_type >= kChunkTextFirst)
        return Fail(lexer, t_next == kTQLexToken ? kTQParseErrorPropertyCountWord : kTQParseErrorPropertyCountEnd);
    // This chunk is not parsed: left as constructed, it stands for the default container.
    m_object = new (std::nothrow) TQChunk(kTQChunkKindObject);
    if (m_object == nullptr)
        return Fail(lexer, kTQParseErrorBadObjectChunk);
    return 1;
}

// Relies on parseCount having set m_object along with the count type. A false result without a
// failed status is turned into an error, because the status is what reports the failure.
void TQProperty::evalCount(TQExecContext &ctxt, TQExecValue &r_value)
{
    uindex_t t_count = 0;
    if (!m_object->count(ctxt, m_count_type, t_count, m_count_qualifier) || ctxt.isFailed())
    {
        if (!ctxt.isFailed())
            ctxt.status = kTQExecStatusError;
        return;
    }
    r_value.payload.uint = uint32_t(t_count);
    r_value.type = kTQExecTypeUInt;
}

// Parses the object after the property, or the whole count for "number". The token is read and put
// back first so that a line end gets its own error.
uint32_t TQProperty::parseObject(TQScriptLexer &lexer)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
    {
        m_failure = kTQParseErrorPropertyNoObject;
        return Fail(lexer, kTQParseErrorPropertyNoObject);
    }
    lexer.backup();
    if (m_property == kTQPropertyNumber && m_custom == nullptr)
    {
        uint32_t t_counted = parseCount(lexer);
        if (t_counted != 2)
            return t_counted;
    }
    m_object = new (std::nothrow) TQChunk(kTQChunkKindObject);
    if (m_object == nullptr || m_object->parse(lexer, false) == 0)
    {
        m_failure = kTQParseErrorBadObjectChunk;
        return Fail(lexer, kTQParseErrorBadObjectChunk);
    }
    const TQChunk &t_chunk = *m_object;
    // Marks an object that is "this card" and nothing more, so that objectOf can fetch the card
    // directly. Apart from its position the chunk is then ignored, so any further part of a chunk
    // that changes what it names must be excluded here too.
    m_this_card = t_chunk.kind == kTQChunkKindObject && t_chunk.card != nullptr &&
                  t_chunk.card->mode == kTQChunkThis && t_chunk.card->next == nullptr && t_chunk.stacks == nullptr &&
                  t_chunk.background == nullptr && t_chunk.groups == nullptr && t_chunk.controls == nullptr &&
                  (t_chunk.flags & 1) == 0 && !t_chunk.isTextChunk();
    return 1;
}

namespace
{

// A property read ends here: the key goes, and a failed read leaves
// nothing and the status failed.
void DeliverValue(TQExecContext &ctxt, bool ok, TQNameRef key, TQExecValue &x_value, TQExecValue &r_value)
{
    // The key goes first, as both outcomes need its release.
    if (key != nullptr)
        TQValueRelease(key);
    if (!ok)
    {
        // r_value stays untouched on failure, and whatever the read had put into its own value is
        // freed.
        TQExecValueFree(x_value);
        if (!ctxt.isFailed())
            ctxt.status = kTQExecStatusError;
        return;
    }
    r_value = x_value;
}

}  // namespace

// Finds the object to read or write. The quick path for "this card" records its own error, at the
// place of the chunk rather than of the property.
bool TQProperty::objectOf(TQExecContext &ctxt, TQObjectPart &r_object)
{
    if (!m_this_card)
        return m_object->getObjectForProperty(ctxt, r_object);
    TQChunkGetThisCard(ctxt, r_object);
    if (r_object.object != nullptr)
        return true;
    if (TQExecErrors != nullptr)
        TQExecErrors->addCode(kTQExecErrorChunkNoObject, m_object->line, m_object->column);
    ctxt.status = kTQExecStatusError;
    return false;
}

// The object is found before the key is evaluated, so a missing object ends the read with nothing
// to release. A custom property of a text chunk takes the object path, not the text one.
void TQProperty::evalObject(TQExecContext &ctxt, TQExecValue &r_value)
{
    if (!m_this_card && m_custom == nullptr && m_object->isTextChunk())
    {
        evalTextRange(ctxt, r_value);
        return;
    }
    TQObjectPart t_object;
    if (!objectOf(ctxt, t_object))
        return;
    TQNameRef t_key = nullptr;
    if (!evalKey(ctxt, t_key))
        return;
    TQExecValue t_value = TQExecValueMakeNone();
    bool t_ok;
    if (m_custom != nullptr)
    {
        // With a key the word names the set and the key the property.
        bool t_keyed = t_key != nullptr && !TQNameIsEmpty(t_key);
        // 'the foo["bar"] of' an object asks for property bar in the set foo; without a key, or
        // with an empty one, foo is the property and kTQEmptyName the set.
        t_ok = t_object.object->getCustomProperty(ctxt, t_keyed ? m_custom : kTQEmptyName,
                                                  t_keyed ? t_key : m_custom, nullptr, t_value);
    }
    else
        t_ok = t_object.object->getProperty(ctxt, t_object.part_id, m_property, t_key, m_effective, t_value);
    DeliverValue(ctxt, t_ok, t_key, t_value, r_value);
}

void TQProperty::evalTextRange(TQExecContext &ctxt, TQExecValue &r_value)
{
    TQNameRef t_key = nullptr;
    if (!evalKey(ctxt, t_key))
        return;
    TQExecValue t_value = TQExecValueMakeNone();
    bool t_ok = m_object->getTextProperty(ctxt, m_property, t_key, m_effective, t_value);
    DeliverValue(ctxt, t_ok, t_key, t_value, r_value);
}

// Takes charge of x_value: exits before the setter free it, and once it has been handed to a
// setter it is not touched again.
void TQProperty::assignObject(TQExecContext &ctxt, TQExecValue &x_value)
{
    if (!m_this_card && m_custom == nullptr && m_object->isTextChunk())
    {
        TQNameRef t_key = nullptr;
        if (!evalKey(ctxt, t_key))
        {
            TQExecValueFree(x_value);
            return;
        }
        bool t_ok = m_object->setTextProperty(ctxt, m_property, t_key, m_effective, x_value);
        if (t_key != nullptr)
            TQValueRelease(t_key);
        failedWrite(ctxt, t_ok);
        return;
    }
    TQObjectPart t_object;
    TQNameRef t_key = nullptr;
    // The key is evaluated only when the object was found, and evalKey leaves it null on failure,
    // so there is no key to release here.
    if (!objectOf(ctxt, t_object) || !evalKey(ctxt, t_key))
    {
        TQExecValueFree(x_value);
        return;
    }
    bool t_ok;
    if (m_custom != nullptr)
    {
        // Must choose set and property exactly as evalObject does, or a written value would not be
        // read back under the same expression.
        bool t_keyed = t_key != nullptr && !TQNameIsEmpty(t_key);
        t_ok = t_object.object->setCustomProperty(ctxt, t_keyed ? m_custom : kTQEmptyName,
                                                  t_keyed ? t_key : m_custom, nullptr, x_value);
    }
    else
        t_ok = t_object.object->setProperty(ctxt, t_object.part_id, m_property, t_key, m_effective, x_value);
    if (t_key != nullptr)
        TQValueRelease(t_key);
    failedWrite(ctxt, t_ok);
}

// Accepts a write only if the setter returned true and the status is clean; either sign of failure
// ends in the same error.
void TQProperty::failedWrite(TQExecContext &ctxt, bool ok)
{
    if (ok && !ctxt.isFailed())
        return;
    // The node's place, not the setter's: the error names the statement's property.
    if (TQExecErrors != nullptr)
        TQExecErrors->addCode(kTQExecErrorPropertyWriteFailed, line, column);
    ctxt.status = kTQExecStatusError;
}

// True when an assignment would go straight to the object's setProperty: a built-in property
// without a key, and neither a variable, count, formatted word nor range of text.
bool TQProperty::takesPlainNumbers() const
{
    return m_object != nullptr && m_custom == nullptr && m_key == nullptr && m_variable == nullptr &&
           m_count_type == 0 && m_form_word == 0 && (m_this_card || !m_object->isTextChunk());
}

// Success with a null key means that no key was written. On failure r_key is null as well;
// otherwise the caller must release the name.
bool TQProperty::evalKey(TQExecContext &ctxt, TQNameRef &r_key)
{
    r_key = nullptr;
    if (m_key == nullptr)
        return true;
    TQNameRef t_key = nullptr;
    if (!ctxt.evalAsName(m_key, kTQExecErrorPropertyBadKey, t_key))
        return false;
    r_key = t_key;
    return true;
}

// Without a key the row depends only on fields settled by the parse, so it is kept after the first
// find. With one, the row can differ from run to run, because a key that evaluates to empty counts
// as unkeyed. A lookup that found nothing is repeated next time.
const TQPropertyInfo *TQProperty::findGlobalRow(bool keyed)
{
    if (m_key != nullptr)
        return TQGlobalPropertyFind(m_property, m_effective, keyed);
    if (m_global_row == nullptr)
        m_global_row = TQGlobalPropertyFind(m_property, m_effective, false);
    return m_global_row;
}

void TQProperty::eval(TQExecContext &ctxt, TQExecValue &r_value)
{
    // Set before anything is evaluated, so that errors raised on the way carry this node's place.
    ctxt.line = line;
    ctxt.column = column;
    if (m_variable != nullptr)
    {
        m_variable->eval(ctxt, r_value);
        return;
    }
    if (m_form_word != 0)
    {
        evalFormatted(ctxt, r_value);
        return;
    }
    // Has to come before the object test: a count also sets m_object and would otherwise be read
    // as a property of its container.
    if (m_count_type != 0)
    {
        evalCount(ctxt, r_value);
        return;
    }
    if (m_object != nullptr)
    {
        evalObject(ctxt, r_value);
        return;
    }

    TQNameRef t_key = nullptr;
    if (!evalKey(ctxt, t_key))
    {
        // The property is then read without its key.
        ctxt.status = kTQExecStatusNormal;
        t_key = nullptr;
    }
    bool t_keyed = t_key != nullptr && !TQNameIsEmpty(t_key);
    const TQPropertyInfo *t_row = findGlobalRow(t_keyed);
    // A row without a getter is treated like an unknown property.
    if (t_row == nullptr || t_row->getter.none == nullptr)
    {
        if (t_key != nullptr)
            TQValueRelease(t_key);
        ctxt.throwError(kTQExecErrorGlobalNotReadable);
        return;
    }
    // The target only borrows the key, so the release has to wait until the fetch is done. An
    // empty key is passed as null.
    TQPropertyTarget t_target{nullptr, 0, t_keyed ? t_key : nullptr};
    TQExecValue t_value = TQExecValueMakeNone();
    TQPropertyFetchTyped(ctxt, *t_row, t_target, t_value);
    if (t_key != nullptr)
        TQValueRelease(t_key);
    if (ctxt.isFailed())
        return;
    r_value = t_value;
}

// Takes charge of x_value on every path: it is handed on to the variable, object or property
// store, or freed when the write stops before that.
void TQProperty::assign(TQExecContext &ctxt, TQExecValue &x_value)
{
    if (m_variable != nullptr)
    {
        (void)m_variable->giveValue(ctxt, x_value, 0);
        return;
    }
    if (m_object != nullptr)
    {
        assignObject(ctxt, x_value);
        return;
    }
    // Unlike in eval, a key that fails ends the operation, so the value does not land in the
    // property without its key.
    TQNameRef t_key = nullptr;
    if (!evalKey(ctxt, t_key))
    {
        TQExecValueFree(x_value);
        return;
    }
    bool t_keyed = t_key != nullptr && !TQNameIsEmpty(t_key);
    const TQPropertyInfo *t_row = findGlobalRow(t_keyed);
    if (t_row == nullptr || t_row->setter.none == nullptr)
    {
        if (t_key != nullptr)
            TQValueRelease(t_key);
        TQExecValueFree(x_value);
        ctxt.throwError(kTQExecErrorGlobalNotSettable);
        return;
    }
    TQPropertyTarget t_target{nullptr, 0, t_keyed ? t_key : nullptr};
    // The value is the store's from here on and is not freed afterwards; the key is still this
    // method's to release.
    TQPropertyStoreTyped(ctxt, *t_row, t_target, x_value);
    if (t_key != nullptr)
        TQValueRelease(t_key);
}

// Replaces x_value in place with a value reference. On failure it gives false, with x_value set to
// none and the status failed. A reference type holding null takes the conversion path.
bool TQEngineSetValueOf(TQExecContext &ctxt, TQExecValue &x_value)
{
    // A reference is already the value it would be made into.
    if (TQExecValueTypeIsValueRef(x_value.type) && x_value.payload.valueref != nullptr)
    {
        TQExecValueSetValueRef(x_value, x_value.payload.valueref);
        return true;
    }
    TQExecPayload t_payload;
    // Clears the reference too, so it starts as null whatever the conversion does.
    t_payload.bits = 0;
    // A number or another plain form holds no reference: its value is made.
    bool t_made = x_value.type > kTQExecTypeNumber
                      ? ctxt.convertExecValueToValue(x_value.type, x_value.payload, t_payload.valueref)
                      : ctxt.convertExecValue(x_value.type, x_value.payload, kTQExecTypeValue, t_payload);
    // Reset without a free, as the conversion is counted on to have used up the old contents; it
    // comes before the test so that a failure leaves no stale value behind.
    x_value = TQExecValueMakeNone();
    if (!t_made || ctxt.isFailed())
    {
        if (!ctxt.isFailed())
            ctxt.status = kTQExecStatusError;
        return false;
    }
    TQExecValueSetValueRef(x_value, t_payload.valueref);
    return true;
}

// assign returns nothing, so the status tells whether it worked. The error thrown here for the
// statement comes after those recorded on the way.
void TQEngineExecSet(TQExecContext &ctxt, TQProperty *property, TQExecValue &x_value)
{
    property->assign(ctxt, x_value);
    if (ctxt.isFailed())
        ctxt.throwError(kTQExecErrorSetPropertyFailed);
}
