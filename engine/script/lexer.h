// The script lexer: reads tokens in place over the UTF-16 text of a script
// or an expression string, keeping line and column for error positions.
#pragma once

#include "foundation/value.h"

class TQErrorList;

// The character class of a code point, which is also the symbol type of a
// token (the class of its first character; identifiers are always 15).
enum TQSymbolType : uint32_t
{
    kTQSymbolOther = 0,
    kTQSymbolEnd = 2,
    kTQSymbolEol = 3,
    kTQSymbolSpace = 4,
    kTQSymbolComment = 5,
    kTQSymbolOperator = 6,
    kTQSymbolMinus = 7,
    kTQSymbolNumber = 8,
    kTQSymbolLeftParen = 9,
    kTQSymbolRightParen = 10,
    kTQSymbolLeftBracket = 11,
    kTQSymbolRightBracket = 12,
    kTQSymbolComma = 13,
    kTQSymbolSemicolon = 14,
    kTQSymbolIdentifier = 15,
    kTQSymbolContinuation = 16,
    kTQSymbolLiteral = 17,
    kTQSymbolLeftBrace = 18,
    kTQSymbolRightBrace = 19,
    kTQSymbolQuestion = 21,
};

// Results of reading.
enum TQLexResult : uint32_t
{
    kTQLexBad = 0,          // an error was recorded
    kTQLexToken = 1,
    kTQLexEndOfLine = 2,    // a line end or ";", not consumed
    kTQLexEndOfScript = 3,
    kTQLexNoMatch = 4,      // keyword lookups only
};

struct TQCharacterClassPair
{
    uint32_t codepoint;
    uint32_t symbol_class;
};

// Classes of U+0000-U+00FF; a zero entry is looked up in the pairs too.
extern const uint8_t kTQCharacterClasses[256];
constexpr uindex_t kTQCharacterClassPairCount = 48;
// Sorted by code point.
extern const TQCharacterClassPair kTQCharacterClassPairs[kTQCharacterClassPairCount];

// Parse errors: unterminated block comment, unterminated quoted literal.
constexpr uint16_t kTQParseErrorBadComment = 267;
constexpr uint16_t kTQParseErrorBadLiteral = 268;

// Where the lexer records its parse errors, and the counter that silences
// them while above 0; engine open points these at the engine's parse error
// list and error lock count. Until set, errors are not recorded (reading still
// fails).
void TQScriptLexerSetParseErrors(TQErrorList *list, const int32_t *lock_count);

// A plain value, usually a local of a parse routine. Every lexer that was
// initialised (or copied into) must be finalized.
class TQScriptLexer
{
public:
    TQScriptLexer();
    TQScriptLexer(const TQScriptLexer &) = delete;
    TQScriptLexer &operator=(const TQScriptLexer &) = delete;

    // An expression string: line 0, column 0. False when out of memory
    // (the lexer is then empty, and still to be finalized).
    [[nodiscard]] bool initWithString(TQStringRef string);
    // A new lexer over the same text with the same positions, token, line
    // and column; its cached name is empty and its last symbol type 0.
    void copy(const TQScriptLexer &other);
    // Takes over the other's whole state (to restore after a speculative
    // parse); the other keeps its own references.
    void assign(const TQScriptLexer &other);
    void finalize();

    TQLexResult next(TQSymbolType &r_type);
    TQLexResult nextSkippingEols(TQSymbolType &r_type);
    // Past the end of the current line or the next ";" outside quotes.
    TQLexResult skipEol();
    // Undoes one next().
    TQLexResult backup();

    // The current token as an interned name (borrowed; cached until the
    // token changes); the empty name when there is no token.
    TQNameRef getTokenName();
    TQStringRef getTokenString();
    [[nodiscard]] bool tokenEquals(const char *cstring);

    uint16_t getLine() const { return m_line; }
    uint16_t getColumn() const { return m_column; }
    // Offsets in UTF-16 units from the start of the text.
    uindex_t getOffset() const { return uindex_t(m_position - m_text_chars); }
    uindex_t getTokenOffset() const { return uindex_t(m_token_text - m_text_chars); }
    uindex_t getTokenStartOffset() const { return uindex_t(m_token_start - m_text_chars); }
    uindex_t getPreviousTokenStartOffset() const { return uindex_t(m_previous_token_start - m_text_chars); }
    uindex_t getTokenLength() const { return m_token_length; }
    uindex_t getLength() const { return m_length; }
    TQSymbolType getLastSymbolType() const { return m_last_type; }
    [[nodiscard]] bool isAtEnd() const { return m_position >= m_limit; }

    static uint32_t charClass(codepoint_t codepoint);
    [[nodiscard]] static bool isIdentifierChar(codepoint_t codepoint, bool first);

private:
    void decode();
    void advance();
    codepoint_t peek(uindex_t units) const;
    void clearToken();
    TQLexResult skipSpace();
    void recordError(uint16_t code);

    TQDataRef m_text;
    uindex_t m_length;
    const unichar_t *m_text_chars;
    const unichar_t *m_position;
    const unichar_t *m_token_start;
    const unichar_t *m_previous_token_start;
    const unichar_t *m_limit;
    const unichar_t *m_token_text;
    uindex_t m_token_length;
    TQNameRef m_token_name;  // null while not made
    uint16_t m_line;
    uint16_t m_column;
    TQSymbolType m_last_type;
    codepoint_t m_char;
    uint8_t m_width;
};

// Whether the text is exactly one script token.
[[nodiscard]] bool TQScriptStringIsSingleToken(TQStringRef text);
