/*
 * Splits a script's UTF-16 text into tokens and matches them against the keyword tables. An init
 * call sets the text, next() skips space and comments and reads one token, skipEol() crosses the
 * line end at which next() stops, and backup() puts a token back. m_char and m_width must stay in
 * step with m_position: advance() sees to it, while loops that move m_position directly call
 * decode() when done. A token is a slice of the buffer; its name is made on demand and dropped by
 * clearToken().
 */
#include "engine/script/lexer.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/unicode.h"

#include <algorithm>

namespace
{

bool IsHighSurrogate(unichar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(unichar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

uint32_t TQScriptLexer::charClass(codepoint_t codepoint)
{
    // Class 0 in the table means undecided, so such a code point below 256 still goes to the
    // sorted pairs.
    if (codepoint < 256 && kTQCharacterClasses[codepoint] != 0)
        return kTQCharacterClasses[codepoint];
    const TQCharacterClassPair *t_end = kTQCharacterClassPairs + kTQCharacterClassPairCount;
    const TQCharacterClassPair *t_found =
        std::lower_bound(kTQCharacterClassPairs, t_end, codepoint,
                         [](const TQCharacterClassPair &pair, codepoint_t value) { return pair.codepoint < value; });
    if (t_found != t_end && t_found->codepoint == codepoint)
        return t_found->symbol_class;
    return kTQSymbolOther;
}

// The class tables decide first; Unicode is asked only about characters they leave as
// kTQSymbolOther. A number character can continue an identifier but not start one: "a1" is one
// identifier, "1a" begins as a number.
bool TQScriptLexer::isIdentifierChar(codepoint_t codepoint, bool first)
{
    uint32_t t_class = charClass(codepoint);
    if (t_class == kTQSymbolIdentifier)
        return true;
    if (t_class == kTQSymbolNumber)
        return !first;
    if (t_class != kTQSymbolOther)
        return false;
    return first ? TQUnicodeIsIdentifierStart(codepoint) : TQUnicodeIsIdentifierContinue(codepoint);
}

TQScriptLexer::TQScriptLexer()
    : m_text(nullptr), m_length(0), m_object(nullptr), m_handler_list(nullptr), m_handler(nullptr),
      m_text_chars(nullptr), m_position(nullptr), m_token_start(nullptr),
      m_previous_token_start(nullptr), m_limit(nullptr), m_token_text(nullptr), m_token_length(0),
      m_token_name(nullptr), m_line(0), m_column(0), m_last_type(kTQSymbolOther), m_char(0), m_width(1)
{
}

// The starting line also serves as the starting column. A null string gives an empty text of just
// the terminator. When the buffer cannot be made the lexer stays finalized, and next() then
// answers kTQLexEndOfScript.
bool TQScriptLexer::initWithText(TQStringRef string, uint16_t line)
{
    finalize();
    m_line = line;
    m_column = line;
    m_last_type = kTQSymbolOther;

    // The text always ends in one 0 unit, so reading never needs a bounds
    // check to stop.
    uindex_t t_length = string != nullptr ? TQStringGetLength(string) : 0;
    TQDataRef t_data;
    if (!TQDataCreateMutable((t_length + 1) * uindex_t(sizeof(unichar_t)), t_data))
        return false;
    unichar_t *t_chars = reinterpret_cast<unichar_t *>(TQDataGetBytePtr(t_data));
    if (t_length != 0)
        TQStringGetChars(string, TQRangeMake(0, t_length), t_chars);
    t_chars[t_length] = 0;

    m_text = t_data;
    m_length = t_length;
    m_text_chars = t_chars;
    m_position = m_token_start = m_previous_token_start = m_token_text = t_chars;
    m_limit = t_chars + t_length;
    decode();
    return true;
}

// Reads the caller's data in place, retaining it, when its last unit is 0; that unit is left out
// of m_length.
bool TQScriptLexer::initWithData(TQObjectHandle *object, TQHandlerList *list, TQDataRef text)
{
    finalize();
    m_object = object;
    m_handler_list = list;
    m_handler = nullptr;
    m_line = 1;
    m_column = 1;
    m_last_type = kTQSymbolOther;
    uindex_t t_units = TQDataGetLength(text) / uindex_t(sizeof(unichar_t));
    const unichar_t *t_chars = reinterpret_cast<const unichar_t *>(TQDataGetBytePtr(text));
    if (t_units == 0 || t_chars[t_units - 1] != 0)
    {
        // Without its terminator the text is read from a terminated copy.
        TQStringRef t_string;
        if (!TQStringCreateWithChars(t_chars, t_units, t_string))
            return false;
        bool t_success = initWithObject(object, list, t_string);
        TQValueRelease(t_string);
        return t_success;
    }
    m_text = TQValueRetain(text);
    m_length = t_units - 1;
    m_text_chars = t_chars;
    m_position = m_token_start = m_previous_token_start = m_token_text = m_text_chars;
    m_limit = m_text_chars + m_length;
    decode();
    return true;
}

bool TQScriptLexer::initWithObject(TQObjectHandle *object, TQHandlerList *list, TQStringRef string)
{
    bool t_success = initWithText(string, 1);
    m_object = object;
    m_handler_list = list;
    m_handler = nullptr;
    return t_success;
}

bool TQScriptLexer::initWithContext(TQExecContext &ctxt, TQStringRef string)
{
    bool t_success = initWithText(string, 0);
    m_object = ctxt.object;
    m_handler_list = ctxt.handler_list;
    m_handler = ctxt.handler;
    return t_success;
}

bool TQScriptLexer::initWithString(TQStringRef string)
{
    bool t_success = initWithText(string, 0);
    m_object = nullptr;
    m_handler_list = nullptr;
    m_handler = nullptr;
    return t_success;
}

bool TQScriptLexer::initEmpty(TQExecContext &ctxt)
{
    return initWithContext(ctxt, nullptr);
}

// Both lexers retain one buffer, so the copied pointers stay valid in each and the two can move on
// independently. The cached name is not taken over; getTokenName() makes it again from the copied
// text and length.
void TQScriptLexer::copy(const TQScriptLexer &other)
{
    finalize();
    m_text = other.m_text != nullptr ? TQValueRetain(other.m_text) : nullptr;
    m_length = other.m_length;
    m_object = other.m_object;
    m_handler_list = other.m_handler_list;
    m_handler = other.m_handler;
    m_text_chars = other.m_text_chars;
    m_position = other.m_position;
    m_token_start = other.m_token_start;
    m_previous_token_start = other.m_previous_token_start;
    m_limit = other.m_limit;
    m_token_text = other.m_token_text;
    m_token_length = other.m_token_length;
    m_line = other.m_line;
    m_column = other.m_column;
    m_last_type = kTQSymbolOther;
    m_char = other.m_char;
    m_width = other.m_width;
    m_keep_escapes = other.m_keep_escapes;
}

void TQScriptLexer::assign(const TQScriptLexer &other)
{
    // copy() finalizes the target before reading the source, so assigning a lexer to itself would
    // lose its text.
    if (this == &other)
        return;
    copy(other);
    m_token_name = other.m_token_name != nullptr ? TQValueRetain(other.m_token_name) : nullptr;
    m_last_type = other.m_last_type;
}

// Leaves the object, handler list, handler and line as they were. The null m_position is what the
// reading methods test for a lexer without text.
void TQScriptLexer::finalize()
{
    clearToken();
    if (m_text != nullptr)
        TQValueRelease(m_text);
    m_text = nullptr;
    m_length = 0;
    m_text_chars = m_position = m_token_start = m_previous_token_start = m_limit = m_token_text = nullptr;
    m_char = 0;
    m_width = 1;
}

void TQScriptLexer::decode()
{
    m_width = 1;
    if (m_position == nullptr)
    {
        m_char = 0;
        return;
    }
    unichar_t t_unit = m_position[0];
    // A pair is joined only when both halves lie inside the text: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600 with width 2. A lone surrogate stays its own code point with width
    // 1.
    if (IsHighSurrogate(t_unit) && m_position + 1 < m_limit && IsLowSurrogate(m_position[1]))
    {
        m_char = 0x10000 + ((codepoint_t(t_unit) - 0xD800) << 10) + (codepoint_t(m_position[1]) - 0xDC00);
        m_width = 2;
        return;
    }
    m_char = t_unit;
}

void TQScriptLexer::advance()
{
    if (m_position >= m_limit)
        return;
    m_position += m_width;
    decode();
}

// Counts units, not code points; the callers here pass 1 while on a one-unit ASCII character. Past
// the end the answer is 0, like the terminator.
codepoint_t TQScriptLexer::peek(uindex_t units) const
{
    if (m_position == nullptr || m_position + units > m_limit)
        return 0;
    return m_position[units];
}

void TQScriptLexer::clearToken()
{
    m_token_length = 0;
    if (m_token_name != nullptr)
        TQValueRelease(m_token_name);
    m_token_name = nullptr;
}

void TQScriptLexer::recordError(uint16_t code)
{
    if (TQParseErrors != nullptr)
        TQParseErrors->addAtLexer(code, *this);
}

// kTQLexToken means a token starts at m_position. At a line end or semicolon it stops in front of
// that character, so repeated calls give the same answer until skipEol() moves on.
TQLexResult TQScriptLexer::skipSpace()
{
    for (;;)
    {
        uint32_t t_class = charClass(m_char);
        if (t_class == kTQSymbolSpace)
        {
            advance();
            continue;
        }
        if (t_class == kTQSymbolEnd)
            return kTQLexEndOfScript;
        if (t_class == kTQSymbolEol || t_class == kTQSymbolSemicolon)
            return kTQLexEndOfLine;

        // A lone "-" is left to be a token. The comment runs up to the line end but not over it,
        // so the caller still sees kTQLexEndOfLine.
        if (m_char == '#' || (m_char == '-' && peek(1) == '-') || (m_char == '/' && peek(1) == '/'))
        {
            while (charClass(m_char) != kTQSymbolEnd && charClass(m_char) != kTQSymbolEol)
                advance();
            return charClass(m_char) == kTQSymbolEnd ? kTQLexEndOfScript : kTQLexEndOfLine;
        }

        if (m_char == '/' && peek(1) == '*')
        {
            // Saved so that an unclosed comment puts the lexer back on its opening "/" before
            // next() records the error.
            const unichar_t *t_open = m_position;
            uint16_t t_line = m_line;
            uint16_t t_column = m_column;
            // The closing search starts at the opening "*", so "/*/" closes.
            m_column += 1;
            m_position += 1;
            for (;;)
            {
                if (m_position >= m_limit)
                {
                    m_position = t_open;
                    m_line = t_line;
                    m_column = t_column;
                    decode();
                    return kTQLexBad;
                }
                unichar_t t_unit = m_position[0];
                if (t_unit == '*' && m_position[1] == '/')
                {
                    m_position += 2;
                    m_column += 2;
                    break;
                }
                if (t_unit == '\r' || t_unit == '\n')
                {
                    m_position += (t_unit == '\r' && m_position[1] == '\n') ? 2 : 1;
                    m_line += 1;
                    m_column = 1;
                    continue;
                }
                m_position += 1;
                m_column += 1;
            }
            decode();
            continue;
        }

        // Whatever follows the continuation mark on its line is dropped, and scanning goes on in
        // the next line as though no line had ended.
        if (t_class == kTQSymbolContinuation)
        {
            while (charClass(m_char) != kTQSymbolEnd && charClass(m_char) != kTQSymbolEol)
                advance();
            if (charClass(m_char) == kTQSymbolEnd)
                return kTQLexEndOfScript;
            // Taken before advance() overwrites m_char; CR LF then counts as one line.
            bool t_crlf = m_char == '\r' && peek(1) == '\n';
            advance();
            if (t_crlf)
                advance();
            m_line += 1;
            m_column = 1;
            continue;
        }

        return kTQLexToken;
    }
}

TQLexResult TQScriptLexer::next(TQSymbolType &r_type)
{
    clearToken();
    if (m_position == nullptr)
        return kTQLexEndOfScript;
    const unichar_t *t_call_start = m_position;

    TQLexResult t_space = skipSpace();
    if (t_space != kTQLexToken)
    {
        m_token_text = m_position;
        if (t_space == kTQLexBad)
            recordError(kTQParseErrorBadComment);
        return t_space;
    }

    uint32_t t_type;
    if (isIdentifierChar(m_char, true))
        t_type = kTQSymbolIdentifier;
    else
    {
        t_type = charClass(m_char);
        if (t_type == kTQSymbolQuestion)
            t_type = kTQSymbolIdentifier;
    }

    // After a backup() the position already equals m_token_start; shifting the starts then would
    // lose the earlier one, which a second backup() needs.
    if (m_position != m_token_start)
    {
        m_previous_token_start = m_token_start;
        m_token_start = m_position;
    }

    // m_token_start stays on the opening quote while the text begins after it, so after backup()
    // the token is read as a literal again.
    if (t_type == kTQSymbolLiteral)
        advance();
    m_token_text = m_position;

    switch (t_type)
    {
    // Takes digits, the letters a to f and x without checking their form: "0x1F" is one token and
    // so is "12abc". An "e" directly followed by a sign takes the sign too, so "2e-3" is one
    // token, while "2-3" stops after the 2.
    case kTQSymbolNumber:
        advance();
        for (;;)
        {
            while (charClass(m_char) == kTQSymbolNumber)
                advance();
            if (m_char > 0x7F)
                break;
            codepoint_t t_lower = m_char >= 'A' && m_char <= 'Z' ? m_char + ('a' - 'A') : m_char;
            if (!((t_lower >= 'a' && t_lower <= 'f') || t_lower == 'x'))
                break;
            bool t_signed = t_lower == 'e' && (peek(1) == '+' || peek(1) == '-');
            advance();
            if (t_signed)
                advance();
        }
        break;

    // Neighbouring operator characters merge into one token. Minus and the parentheses have
    // classes of their own, so they end the run and are read singly by the default case.
    case kTQSymbolOperator:
        advance();
        while (charClass(m_char) == kTQSymbolOperator)
            advance();
        break;

    case kTQSymbolIdentifier:
        // The "#" must be taken here, because one left for the next call would start a comment in
        // skipSpace().
        if (m_char == '$' && peek(1) == '#')
        {
            advance();
            advance();
            break;
        }
        advance();
        while (m_char == '?' || isIdentifierChar(m_char, false))
            advance();
        break;

    case kTQSymbolLiteral:
        while (m_char != '"')
        {
            uint32_t t_class = charClass(m_char);
            // A literal cannot span lines. The lexer stops at the line end with a token length of
            // 0, so skipEol() can carry on with the next line.
            if (t_class == kTQSymbolEnd || t_class == kTQSymbolEol)
            {
                recordError(kTQParseErrorBadLiteral);
                return kTQLexBad;
            }
            // The backslash stays in the token and shields the next character, so an escaped quote
            // does not close the literal. At a line end it shields nothing; otherwise the literal
            // would run on into the next line.
            if (m_keep_escapes && m_char == '\\')
            {
                uint32_t t_next = charClass(peek(1));
                if (t_next != kTQSymbolEnd && t_next != kTQSymbolEol)
                    advance();
            }
            advance();
        }
        break;

    default:
        advance();
        break;
    }

    if (t_type == kTQSymbolLiteral)
    {
        // Measured before the closing quote is passed: for "ab" with its opening quote at unit 0
        // the text begins at 1, the position is 3 and the length 2. An empty literal is a token of
        // length 0.
        m_token_length = uindex_t(m_position - m_token_text);
        advance();
    }
    else
        m_token_length = uindex_t(m_position - m_token_start);

    m_column = uint16_t(m_column + (m_position - t_call_start));
    m_last_type = TQSymbolType(t_type);
    r_type = m_last_type;
    return kTQLexToken;
}

TQLexResult TQScriptLexer::nextSkippingEols(TQSymbolType &r_type)
{
    TQLexResult t_result = next(r_type);
    while (t_result == kTQLexEndOfLine)
    {
        if (skipEol() == kTQLexEndOfScript)
            return kTQLexEndOfScript;
        t_result = next(r_type);
    }
    return t_result;
}

// Drops whatever is left of the statement. Quotes are tracked, starting outside of one, so a
// semicolon inside a literal does not count; a line end does even there. kTQLexToken here means
// only that a line end or semicolon was passed.
TQLexResult TQScriptLexer::skipEol()
{
    if (m_position == nullptr)
        return kTQLexEndOfScript;
    bool t_in_quote = false;
    for (;;)
    {
        if (m_position >= m_limit)
        {
            decode();
            return kTQLexEndOfScript;
        }
        unichar_t t_unit = m_position[0];
        if (t_unit == '"')
            t_in_quote = !t_in_quote;
        else if (t_unit == '\\' && t_in_quote && m_keep_escapes && m_position + 1 < m_limit &&
                 m_position[1] != 0 && m_position[1] != '\r' && m_position[1] != '\n')
            // The escaped character stays inside the literal, as next() reads it.
            m_position += 1;
        else if (t_unit == '\r' || t_unit == '\n')
        {
            m_position += (t_unit == '\r' && m_position[1] == '\n') ? 2 : 1;
            m_line += 1;
            m_column = 1;
            m_token_start = m_position;
            decode();
            return kTQLexToken;
        }
        else if (t_unit == ';' && !t_in_quote)
        {
            m_position += 1;
            decode();
            return kTQLexToken;
        }
        m_position += 1;
    }
}

// Returns to the start of the last token, or of the one before when already there. Only two starts
// are kept, so at most two calls in a row step back. The token is cleared and must be read again
// with next().
TQLexResult TQScriptLexer::backup()
{
    const unichar_t *t_from = m_position;
    m_position = m_position == m_token_start ? m_previous_token_start : m_token_start;
    m_column = uint16_t(m_column - (t_from - m_position));
    decode();
    clearToken();
    return kTQLexToken;
}

// The lexer owns the cached name and releases it in clearToken(), so a caller that needs it past
// the next token must retain it. A name that cannot be made gives kTQEmptyName and is not cached,
// so a later call tries again.
TQNameRef TQScriptLexer::getTokenName()
{
    if (m_token_name != nullptr)
        return m_token_name;
    if (m_token_length == 0)
        return kTQEmptyName;
    TQNameRef t_name;
    if (!TQNameCreateWithChars(m_token_text, m_token_length, t_name))
        return kTQEmptyName;
    m_token_name = t_name;
    return m_token_name;
}

TQStringRef TQScriptLexer::getTokenString()
{
    return TQNameGetString(getTokenName());
}

bool TQScriptLexer::tokenEquals(const char *cstring)
{
    return TQStringIsEqualToCString(getTokenString(), cstring, kTQStringCompareCaselessNormalized);
}

// One token covering the whole text: a quoted literal or surrounding space
// leaves the token shorter than the text.
bool TQScriptStringIsSingleToken(TQStringRef text)
{
    TQScriptLexer t_lexer;
    if (!t_lexer.initWithString(text))
        return false;
    TQSymbolType t_type;
    TQLexResult t_result = t_lexer.nextSkippingEols(t_type);
    // For "ab" with its quotes the text has 4 units and the token 2, so the lengths differ; a b
    // fails because the lexer is not at the end after the a.
    bool t_single = t_result != kTQLexBad && t_result != kTQLexEndOfScript && t_lexer.isAtEnd() &&
                    t_lexer.getTokenLength() == TQStringGetLength(text);
    t_lexer.finalize();
    return t_single;
}

bool TQStringIsSingleToken(TQStringRef string)
{
    // A count rather than a flag, so a lock the caller already holds outlasts this one.
    TQErrorLockCount += 1;
    bool t_single = TQScriptStringIsSingleToken(string);
    TQErrorLockCount -= 1;
    return t_single;
}

// ---- keyword tables ----

namespace
{

// Longer than every keyword and constant name: a longer token matches none.
constexpr uindex_t kNativeTokenCapacity = 64;

}  // namespace

// Writes no terminator; m_token_length gives the length. Units above 255 become "?", so the bytes
// serve to find an entry, not for an exact comparison.
bool TQScriptLexer::getTokenNative(char_t *buffer, uindex_t capacity)
{
    if (m_token_length > capacity)
        return false;
    for (uindex_t i = 0; i < m_token_length; i++)
    {
        unichar_t t_unit = m_token_text[i];
        buffer[i] = t_unit < 256 ? char_t(t_unit) : char_t('?');
    }
    return true;
}

TQLexResult TQScriptLexer::lookup(uint32_t table, const TQKeywordEntry *&r_entry)
{
    // A quoted word does not match as a keyword. r_entry is set only when the answer is
    // kTQLexToken.
    if (m_token_length == 0 || m_last_type == kTQSymbolLiteral || table >= kTQKeywordTableCount)
        return kTQLexNoMatch;
    char_t t_native[kNativeTokenCapacity];
    if (!getTokenNative(t_native, kNativeTokenCapacity))
        return kTQLexNoMatch;
    int32_t t_index = TQKeywordSearch(kTQKeywordTables[table], kTQKeywordTableCounts[table], t_native, m_token_length);
    if (t_index < 0)
        return kTQLexNoMatch;
    r_entry = &kTQKeywordTables[table][t_index];
    return kTQLexToken;
}

TQLexResult TQScriptLexer::lookupFactor(const TQKeywordEntry *&r_entry)
{
    return lookup(kTQTableFactor, r_entry);
}

// Consumes the next token only if the table has it with the given type and, unless id is 0, that
// id. A rejected token is backed up and gives kTQLexNoMatch; a line end, script end or bad token
// is answered as next() gave it, without a backup().
TQLexResult TQScriptLexer::skipKeyword(uint32_t table, TQTokenType type, uint16_t id)
{
    TQSymbolType t_type;
    TQLexResult t_result = next(t_type);
    if (t_result != kTQLexToken)
        return t_result;
    const TQKeywordEntry *t_entry;
    bool t_considered = t_type == kTQSymbolOperator || t_type == kTQSymbolMinus || t_type == kTQSymbolLeftParen ||
                        t_type == kTQSymbolRightParen || t_type == kTQSymbolIdentifier;
    if (t_considered && lookup(table, t_entry) == kTQLexToken && t_entry->token_type == type &&
        (id == 0 || t_entry->id == id))
        return kTQLexToken;
    backup();
    return kTQLexNoMatch;
}

// Whether the token is a built-in constant written exactly as the text it stands for. The search
// ignores case but the last comparison does not: with a constant named "true", the token "TRUE" is
// found and then rejected at its first unit.
bool TQScriptLexer::isConstantLiteral()
{
    if (m_token_length == 0 || m_last_type == kTQSymbolLiteral)
        return false;
    char_t t_native[kNativeTokenCapacity];
    if (!getTokenNative(t_native, kNativeTokenCapacity))
        return false;
    int32_t t_index = TQBuiltinConstantSearch(t_native, m_token_length);
    if (t_index < 0)
        return false;
    const TQBuiltinConstant &t_constant = kTQBuiltinConstants[t_index];
    const char *t_spelling;
    switch (t_constant.kind)
    {
    // Compared with its value, not its name, so a constant whose text differs from its name in
    // more than case cannot pass.
    case kTQConstantText:
        t_spelling = t_constant.value.text;
        break;
    case kTQConstantTrue:
    case kTQConstantFalse:
    case kTQConstantInfinity:
        t_spelling = t_constant.name;
        break;
    default:
        return false;
    }
    // Exactly as written: the units themselves, not their native forms.
    for (uindex_t i = 0; i < m_token_length; i++)
        if (t_spelling[i] == 0 || m_token_text[i] != unichar_t(char_t(t_spelling[i])))
            return false;
    // Without this a longer spelling with the same beginning would pass.
    return t_spelling[m_token_length] == 0;
}
