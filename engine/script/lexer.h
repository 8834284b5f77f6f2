// The script lexer: reads tokens in place over the UTF-16 text of a script
// or an expression string, keeping line and column for error positions.
#pragma once

#include "engine/script/keyword-tables.h"
#include "engine/script/parse-errors.h"
#include "foundation/value.h"

class TQExecContext;
class TQExpression;
class TQHandlerList;
class TQObjectHandle;
class TQScriptHandler;
class TQVariableReference;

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

// How deeply expressions may nest (parenthesised groups and parses of one
// expression inside another, such as parameters of nested calls). Scripts
// come from outside; beyond this a parse fails rather than exhausting the
// machine stack in the parse, evaluation or destruction of the tree.
constexpr uint32_t kTQParseNestingLimit = 2000;

// A plain value, usually a local of a parse routine. Every lexer that was
// initialised (or copied into) must be finalized.
class TQScriptLexer
{
public:
    TQScriptLexer();
    TQScriptLexer(const TQScriptLexer &) = delete;
    TQScriptLexer &operator=(const TQScriptLexer &) = delete;

    // Every init form answers false when out of memory (the lexer is then
    // empty, and still to be finalized).
    // A script: UTF-16 units followed by one 0 unit (retained); line 1,
    // column 1.
    [[nodiscard]] bool initWithData(TQObjectHandle *object, TQHandlerList *list, TQDataRef text);
    // A script in a string: line 1, column 1.
    [[nodiscard]] bool initWithObject(TQObjectHandle *object, TQHandlerList *list, TQStringRef string);
    // An expression string of a running handler: line 0, column 0.
    [[nodiscard]] bool initWithContext(TQExecContext &ctxt, TQStringRef string);
    // An expression string: line 0, column 0.
    [[nodiscard]] bool initWithString(TQStringRef string);
    // No text, for parsers driven without one: line 0, column 0.
    [[nodiscard]] bool initEmpty(TQExecContext &ctxt);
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

    // ---- keyword tables ----
    // kTQLexToken and the entry when the current token is a word of the
    // table, else kTQLexNoMatch; quoted literals and empty tokens never match.
    TQLexResult lookup(uint32_t table, const TQKeywordEntry *&r_entry);
    TQLexResult lookupFactor(const TQKeywordEntry *&r_entry);
    // Reads a token and keeps it when it is a word of the table with that
    // token type and (unless 0) that id; otherwise backs up and answers
    // kTQLexNoMatch. A reading result other than a token is handed back.
    TQLexResult skipKeyword(uint32_t table, TQTokenType type, uint16_t id);
    // Whether the token spells a text, true, false or infinity constant
    // exactly as its value (or name) is written.
    bool isConstantLiteral();

    // ---- expression parsing ----
    // kTQLexToken with a new literal when the token names a constant, else
    // kTQLexNoMatch.
    TQLexResult findConstant(TQExpression *&r_expression);
    TQLexResult findVariable(TQNameRef name, TQVariableReference *&r_reference);
    TQLexResult findOrAddVariable(TQNameRef name, TQValueRef initial, TQVariableReference *&r_reference);
    TQLexResult findOrAddImplicitVariable(TQNameRef name, TQVariableReference *&r_reference);
    // Places an operator by rank above or below the last node.
    bool insertOperator(TQExpression *node, TQExpression *&x_last, TQExpression *&x_root);
    // 1 or 0. On failure the caller owns (and destroys) whatever tree was
    // stored in r_root. With after_the the expression continues a "the" that
    // its caller has already read ('the number of lines of the colorNames').
    uint32_t parseExpression(bool single_factor, bool commas, TQExpression *&r_root, bool after_the = false);

    // Records the code on the parse error list at the lexer's position.
    void recordParseError(uint16_t code);

    TQObjectHandle *getObject() const { return m_object; }
    TQHandlerList *getHandlerList() const { return m_handler_list; }
    TQScriptHandler *getHandler() const { return m_handler; }
    void setHandler(TQScriptHandler *handler) { m_handler = handler; }

    uint16_t getLine() const { return m_line; }
    // Text run by "do" counts its lines from the line of the statement.
    void setLine(uint16_t line) { m_line = line; }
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

    // While on, a backslash in a quoted literal takes the next character
    // with it (a quote does not end the literal); both stay in the token.
    void setKeepEscapes(bool value) { m_keep_escapes = value; }
    [[nodiscard]] bool getKeepEscapes() const { return m_keep_escapes; }

    static uint32_t charClass(codepoint_t codepoint);
    [[nodiscard]] static bool isIdentifierChar(codepoint_t codepoint, bool first);

private:
    void decode();
    void advance();
    codepoint_t peek(uindex_t units) const;
    void clearToken();
    TQLexResult skipSpace();
    void recordError(uint16_t code);
    bool initWithText(TQStringRef string, uint16_t line);
    // The token in the native character set (ISO-8859-1; others as "?"),
    // in a buffer of at least the token's length, or false when too long.
    bool getTokenNative(char_t *buffer, uindex_t capacity);
    uint32_t parseExpressionNested(bool single_factor, bool commas, TQExpression *&r_root);

    TQDataRef m_text;
    uindex_t m_length;
    TQObjectHandle *m_object;
    TQHandlerList *m_handler_list;
    TQScriptHandler *m_handler;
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
    bool m_keep_escapes = false;
};

// Whether the text is exactly one script token.
[[nodiscard]] bool TQScriptStringIsSingleToken(TQStringRef text);
// The same with lexing errors kept out of the error lists.
[[nodiscard]] bool TQStringIsSingleToken(TQStringRef string);
