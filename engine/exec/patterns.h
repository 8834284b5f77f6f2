// Pattern matching over text and arrays: the wildcard, regular-expression and
// "where" matchers behind filter, the text and array filters, matchText,
// matchChunk, replaceText, merge, the replace command's text operation and
// the two exact splits other commands cut text with.
#pragma once

#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQExpression;
struct TQRegex;

// Decides whether one line, item, key or element matches. One instance per
// filter operation; it holds a reference to its pattern and source.
class TQPatternMatcher
{
public:
    TQPatternMatcher(TQStringRef pattern, TQStringRef source_text, TQArrayRef source_array, uint32_t options);
    TQPatternMatcher(const TQPatternMatcher &) = delete;
    TQPatternMatcher &operator=(const TQPatternMatcher &) = delete;
    virtual ~TQPatternMatcher();

    // False, with the reason in r_error (owned by the caller), when the
    // pattern cannot be used.
    [[nodiscard]] virtual bool compile(TQStringRef &r_error) = 0;
    // The code units [start, start + length) of the source text.
    [[nodiscard]] virtual bool matchRange(TQExecContext &ctxt, uindex_t start, uindex_t length) = 0;
    // The key itself with keys, else the source array's element under it.
    [[nodiscard]] virtual bool matchEntry(TQExecContext &ctxt, TQNameRef key, bool keys) = 0;

    TQStringRef getSourceText() const { return m_source_text; }

protected:
    // The text an entry is matched as: the key, or its element as text. False
    // when the element does not convert.
    bool entryText(TQExecContext &ctxt, TQNameRef key, bool keys, TQStringRef &r_text);

    TQStringRef m_pattern;
    TQStringRef m_source_text;
    TQArrayRef m_source_array;
    // The context's option bits: bit 0 normalise, bit 1 caseless.
    uint32_t m_options;
};

class TQWildcardMatcher final : public TQPatternMatcher
{
public:
    TQWildcardMatcher(TQStringRef pattern, TQStringRef source_text, uint32_t options);
    TQWildcardMatcher(TQStringRef pattern, TQArrayRef source_array, uint32_t options);
    [[nodiscard]] bool compile(TQStringRef &r_error) override;
    [[nodiscard]] bool matchRange(TQExecContext &ctxt, uindex_t start, uindex_t length) override;
    [[nodiscard]] bool matchEntry(TQExecContext &ctxt, TQNameRef key, bool keys) override;

private:
    // Pattern and source text are both 8-bit.
    bool m_native;
};

class TQRegexMatcher final : public TQPatternMatcher
{
public:
    TQRegexMatcher(TQStringRef pattern, TQStringRef source_text, uint32_t options);
    TQRegexMatcher(TQStringRef pattern, TQArrayRef source_array, uint32_t options);
    ~TQRegexMatcher() override;
    [[nodiscard]] bool compile(TQStringRef &r_error) override;
    [[nodiscard]] bool matchRange(TQExecContext &ctxt, uindex_t start, uindex_t length) override;
    [[nodiscard]] bool matchEntry(TQExecContext &ctxt, TQNameRef key, bool keys) override;

private:
    bool search(TQStringRef text);
    TQRegex *m_compiled = nullptr;
};

// The expression is the caller's; each piece becomes the variable each.
class TQExpressionMatcher final : public TQPatternMatcher
{
public:
    TQExpressionMatcher(TQExpression *expression, TQStringRef source_text, uint32_t options);
    TQExpressionMatcher(TQExpression *expression, TQArrayRef source_array, uint32_t options);
    [[nodiscard]] bool compile(TQStringRef &r_error) override;
    [[nodiscard]] bool matchRange(TQExecContext &ctxt, uindex_t start, uindex_t length) override;
    [[nodiscard]] bool matchEntry(TQExecContext &ctxt, TQNameRef key, bool keys) override;

private:
    bool evaluate(TQExecContext &ctxt, TQValueRef value);
    TQExpression *m_expression;
};

// Wildcard match of 8-bit text: the whole text against the whole pattern.
// It backtracks only to the last "*" seen, so neither time nor stack grows
// with nesting of stars. A zero byte ends the text. Caseless folds literals
// by ISO-8859-1; class members compare exactly.
[[nodiscard]] bool TQWildcardMatchNative(const char_t *text, uindex_t text_length, const char_t *pattern,
                                         uindex_t pattern_length, bool caseless);

// ---- Array filters: a new array; the given one is untouched ----
void TQArraysEvalFilterWildcard(TQExecContext &ctxt, TQArrayRef array, TQStringRef pattern, bool without, bool keys,
                                TQArrayRef &r_result);
// kTQExecErrorBadPattern when the expression does not compile.
void TQArraysEvalFilterRegex(TQExecContext &ctxt, TQArrayRef array, TQStringRef pattern, bool without, bool keys,
                             TQArrayRef &r_result);
void TQArraysEvalFilterExpression(TQExecContext &ctxt, TQArrayRef array, TQExpression *expression, bool without,
                                  bool keys, TQArrayRef &r_result);

// ---- Text filters: lines (the line delimiter) or items ----
void TQStringsFilterChunks(TQExecContext &ctxt, TQStringRef text, bool without, TQStringRef delimiter,
                           TQPatternMatcher &matcher, TQStringRef &r_result);
void TQStringsEvalFilterWildcard(TQExecContext &ctxt, TQStringRef text, TQStringRef pattern, bool without, bool lines,
                                 TQStringRef &r_result);
void TQStringsEvalFilterRegex(TQExecContext &ctxt, TQStringRef text, TQStringRef pattern, bool without, bool lines,
                              TQStringRef &r_result);
void TQStringsEvalFilterExpression(TQExecContext &ctxt, TQStringRef text, TQExpression *expression, bool without,
                                   bool lines, TQStringRef &r_result);

// ---- Regular-expression functions ----

// Slot i gets group (i + 1) mod 50 (empty when it took no part). The slots
// are the caller's array of count references, filled only on success.
void TQStringsEvalMatchText(TQExecContext &ctxt, TQStringRef text, TQStringRef pattern, TQStringRef *r_values,
                            uindex_t count, bool &r_match);
// Slot pairs get the 1-based first and last character of each group.
void TQStringsEvalMatchChunk(TQExecContext &ctxt, TQStringRef text, TQStringRef pattern, TQStringRef *r_values,
                             uindex_t count, bool &r_match);
// Replaces every non-empty match, literally; kTQExecErrorReplaceTextBadPattern
// for a bad pattern.
void TQStringsEvalReplaceText(TQExecContext &ctxt, TQStringRef text, TQStringRef pattern, TQStringRef replacement,
                              TQStringRef &r_result);
// Evaluates "[[expression]]" and "<?statements?>" segments.
void TQStringsEvalMerge(TQExecContext &ctxt, TQStringRef text, TQStringRef &r_result);
// Every occurrence, under the context's options, in the mutable text.
void TQStringsExecReplace(TQExecContext &ctxt, TQStringRef pattern, TQStringRef replacement, TQStringRef x_text);

// ---- Exact splits: occurrences + 1 pieces (one empty piece for empty text) ----
// TQStringPiecesRelease releases the pieces and frees their array.
[[nodiscard]] bool TQStringSplitByChar(TQStringRef text, codepoint_t separator, TQStringRef *&r_pieces,
                                       uindex_t &r_count);
[[nodiscard]] bool TQStringSplitByString(TQStringRef text, TQStringRef separator, TQStringRef *&r_pieces,
                                         uindex_t &r_count);
void TQStringPiecesRelease(TQStringRef *pieces, uindex_t count);
