/*
 * Matches text against wildcards, regular expressions and script expressions, and builds the
 * filter, match, replace, merge and split operations on that. A filter makes a matcher for one
 * source, compiles it if it is a regular expression, and then walks the entries of an array or the
 * delimited chunks of a text, asking the matcher about each. Matchers hold references to their
 * pattern and source and take chunks as offsets into that source, so the walk must use the same
 * text. The comparison options come from the execution context. Results are handed over as new
 * references, and on failure the context carries the error.
 */
#include "engine/exec/patterns.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/regex.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-chars.h"
#include "foundation/string-encoding.h"

#include <cstring>
#include <initializer_list>
#include <new>

namespace
{

TQStringCompareOption OptionOf(uint32_t options)
{
    // The two low bits of the options choose the comparison: 1 normalises and 2 ignores case, so 3
    // does both. Higher bits are cut off before the cast.
    return TQStringCompareOption(options & 3);
}

TQStringRef Retained(TQStringRef string)
{
    // Passes null through, so matchers can be built without a pattern or without a source; any
    // other string gains a reference that the receiver has to release.
    return string != nullptr ? static_cast<TQStringRef>(TQValueRetain(string)) : nullptr;
}

// ---- the native wildcard path ----

char_t FoldLatin1(char_t c)
{
    // Latin-1 small letters lie 0x20 above their capitals, so 0xC9 becomes 0xE9. 0xD7 is the
    // multiplication sign and must stay out, or it would equal the division sign at 0xF7.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return char_t(c + 0x20);
    return c;
}

// The class whose "[" is just before index j. False when it never closes;
// otherwise r_next is past its "]" and r_matched tells whether c is in it.
bool MatchClass(const char_t *pattern, uindex_t length, uindex_t j, char_t c, uindex_t &r_next, bool &r_matched)
{
    bool t_negate = false;
    // A "!" counts as negation only in the first place; later it is an ordinary member.
    if (j < length && pattern[j] == '!')
    {
        t_negate = true;
        j++;
    }
    bool t_found = false;
    bool t_first = true;
    while (j < length)
    {
        char_t t_member = pattern[j];
        // A "]" that comes first is a member and not the end, so "[]a]" matches "]" or "a". After
        // "[!" the same holds.
        if (t_member == ']' && !t_first)
        {
            r_next = j + 1;
            // Negation flips the result: for "[!a-c]" the character b is found and so does not
            // match, while x is not found and matches.
            r_matched = t_found != t_negate;
            return true;
        }
        t_first = false;
        // A "-" makes a range only with a member on both sides. In "[a-]" the "]" after it closes
        // the class, so the "-" is a plain member.
        if (j + 2 < length && pattern[j + 1] == '-' && pattern[j + 2] != ']')
        {
            if (c >= t_member && c <= pattern[j + 2])
                t_found = true;
            j += 3;
        }
        else
        {
            if (c == t_member)
                t_found = true;
            j++;
        }
    }
    // The pattern ended inside the class. r_next and r_matched have not been set, so the caller
    // must not use them.
    return false;
}

}  // namespace

bool TQWildcardMatchNative(const char_t *text, uindex_t text_length, const char_t *pattern, uindex_t pattern_length,
                           bool caseless)
{
    // The text is taken to end at its first zero byte, if it has one.
    const void *t_zero = memchr(text, 0, text_length);
    uindex_t n = t_zero != nullptr ? uindex_t(static_cast<const char_t *>(t_zero) - text) : text_length;

    // Marks that no star has been met yet; no index into a pattern can have this value.
    constexpr uindex_t kNoStar = ~uindex_t(0);
    uindex_t i = 0, j = 0;
    // Where to resume after a mismatch: the pattern just past the last star, and the text position
    // up to which that star has taken characters. Only the last star is kept, because anything an
    // earlier star could take in addition the later one can take as well.
    uindex_t t_star_pattern = kNoStar, t_star_text = 0;
    for (;;)
    {
        if (j < pattern_length)
        {
            char_t c = pattern[j];
            if (c == '*')
            {
                // A run of stars means the same as one. Skipping it also ensures that the
                // character remembered after the star is not itself a star.
                while (j < pattern_length && pattern[j] == '*')
                    j++;
                // A star at the end takes whatever is left, so the rest of the text need not be
                // looked at.
                if (j == pattern_length)
                    return true;
                t_star_pattern = j;
                t_star_text = i;
                continue;
            }
            if (i < n)
            {
                bool t_matched;
                uindex_t t_next = j + 1;
                if (c == '?')
                    t_matched = true;
                else if (c == '[')
                {
                    // A class that never closes matches no character.
                    if (!MatchClass(pattern, pattern_length, j + 1, text[i], t_next, t_matched))
                        t_matched = false;
                }
                else
                    t_matched = caseless ? FoldLatin1(text[i]) == FoldLatin1(c) : text[i] == c;
                if (t_matched)
                {
                    i++;
                    j = t_next;
                    continue;
                }
            }
        }
        else if (i == n)
            return true;

        // Let the last star take one more character, and no further than the
        // next place its following literal can start.
        if (t_star_pattern == kNoStar)
            return false;
        // For "a*bc" on "abbc" the star first takes nothing; "b" fits at 1 but "c" fails at 2. The
        // star then takes one character, the match resumes at 2 and "bc" completes it.
        t_star_text++;
        char_t t_after = pattern[t_star_pattern];
        // "?" and "[" can match many characters, so only a literal allows skipping ahead to its
        // next occurrence.
        if (t_after != '?' && t_after != '[')
        {
            char_t t_want = caseless ? FoldLatin1(t_after) : t_after;
            while (t_star_text < n && (caseless ? FoldLatin1(text[t_star_text]) : text[t_star_text]) != t_want)
                t_star_text++;
        }
        // What follows the star is not empty and needs at least one character, so with the text
        // used up there is no match.
        if (t_star_text >= n)
            return false;
        i = t_star_text;
        j = t_star_pattern;
    }
}

// ---- matchers ----

TQPatternMatcher::TQPatternMatcher(TQStringRef pattern, TQStringRef source_text, TQArrayRef source_array,
                                   uint32_t options)
    : m_pattern(Retained(pattern)), m_source_text(Retained(source_text)),
      m_source_array(source_array != nullptr ? static_cast<TQArrayRef>(TQValueRetain(source_array)) : nullptr),
      m_options(options)
{
}

// Also releases the pattern a TQRegexMatcher puts into m_pattern after the base was built with
// null. Each of the three may be null, as a matcher has either a text or an array as its source.
TQPatternMatcher::~TQPatternMatcher()
{
    if (m_pattern != nullptr)
        TQValueRelease(m_pattern);
    if (m_source_text != nullptr)
        TQValueRelease(m_source_text);
    if (m_source_array != nullptr)
        TQValueRelease(m_source_array);
}

// Gives the text that stands for an array entry: its key when keys are filtered, otherwise its
// element converted to a string. On true the caller owns r_text; on false, for a missing element
// or one without a text form, there is nothing to release.
bool TQPatternMatcher::entryText(TQExecContext &ctxt, TQNameRef key, bool keys, TQStringRef &r_text)
{
    if (keys || m_source_array == nullptr)
    {
        r_text = Retained(TQNameGetString(key));
        return true;
    }
    TQValueRef t_element;
    // The key comes from walking this same array, so it is looked up exactly whatever the
    // context's case option says.
    if (!TQArrayFetchValue(m_source_array, true, key, t_element))
        return false;
    return ctxt.convertToString(t_element, r_text);
}

TQWildcardMatcher::TQWildcardMatcher(TQStringRef pattern, TQStringRef source_text, uint32_t options)
    : TQPatternMatcher(pattern, source_text, nullptr, options),
      m_native(TQStringIsNative(pattern) && TQStringIsNative(source_text))
{
}

// Elements differ in form from entry to entry, so array filters go through the general matcher.
TQWildcardMatcher::TQWildcardMatcher(TQStringRef pattern, TQArrayRef source_array, uint32_t options)
    : TQPatternMatcher(pattern, nullptr, source_array, options), m_native(false)
{
}

bool TQWildcardMatcher::compile(TQStringRef &)
{
    return true;
}

bool TQWildcardMatcher::matchRange(TQExecContext &, uindex_t start, uindex_t length)
{
    if (m_native)
    {
        const char_t *t_text = TQStringGetNativeCharPtr(m_source_text);
        const char_t *t_pattern = TQStringGetNativeCharPtr(m_pattern);
        // An empty pattern may have no character pointer, which is fine as it is not read then. If
        // the text, or a pattern with characters, gives none, the general matcher below does the
        // work.
        if (t_text != nullptr && (t_pattern != nullptr || TQStringGetLength(m_pattern) == 0))
            return TQWildcardMatchNative(t_text + start, length, t_pattern, TQStringGetLength(m_pattern),
                                         (m_options & 2) != 0);
    }
    return TQStringWildcardMatch(m_source_text, TQRangeMake(start, length), m_pattern, OptionOf(m_options));
}

bool TQWildcardMatcher::matchEntry(TQExecContext &ctxt, TQNameRef key, bool keys)
{
    TQStringRef t_text;
    // An entry without a text form counts as not matching; it does not end the filter.
    if (!entryText(ctxt, key, keys, t_text))
        return false;
    bool t_match = TQStringWildcardMatch(t_text, TQRangeMake(0, TQStringGetLength(t_text)), m_pattern,
                                         OptionOf(m_options));
    TQValueRelease(t_text);
    return t_match;
}

namespace
{

// The NFC form when the options normalise, else the pattern itself.
TQStringRef RegexPattern(TQStringRef pattern, uint32_t options)
{
    TQStringRef t_nfc;
    // If normalising fails the pattern is used as given. Either way the caller owns one reference.
    if ((options & 1) != 0 && TQStringNormalizedCopyNFC(pattern, t_nfc))
        return t_nfc;
    return Retained(pattern);
}

}  // namespace

TQRegexMatcher::TQRegexMatcher(TQStringRef pattern, TQStringRef source_text, uint32_t options)
    : TQPatternMatcher(nullptr, source_text, nullptr, options)
{
    // The base was given null, so this slot is empty and takes over the reference without
    // releasing anything.
    m_pattern = RegexPattern(pattern, options);
}

TQRegexMatcher::TQRegexMatcher(TQStringRef pattern, TQArrayRef source_array, uint32_t options)
    : TQPatternMatcher(nullptr, nullptr, source_array, options)
{
    m_pattern = RegexPattern(pattern, options);
}

TQRegexMatcher::~TQRegexMatcher()
{
    // The compiled form is null if compile was not called or failed. The strings are released
    // afterwards by the base destructor.
    if (m_compiled != nullptr)
        TQRegexFree(m_compiled);
}

bool TQRegexMatcher::compile(TQStringRef &r_error)
{
    // Bit 2 of the options ignores case, and the compiler is asked for case sensitivity, so the
    // test is inverted. This has to run before the first match: until then both match methods
    // answer false. A second call would overwrite the pointer, so compile once per matcher.
    m_compiled = TQRegexCompile(m_pattern, (m_options & 2) == 0);
    if (m_compiled != nullptr)
        return true;
    // The caller owns the message in r_error and has to release it.
    TQRegexLastError(r_error);
    return false;
}

// Searches the NFC form of a text from start to end. Callers must have checked m_compiled.
bool TQRegexMatcher::search(TQStringRef text)
{
    TQStringRef t_nfc;
    if (!TQStringNormalizedCopyNFC(text, t_nfc))
        return false;
    bool t_match = TQRegexMatch(m_compiled, t_nfc, 0, TQStringGetLength(t_nfc));
    TQValueRelease(t_nfc);
    return t_match;
}

bool TQRegexMatcher::matchRange(TQExecContext &, uindex_t start, uindex_t length)
{
    if (m_compiled == nullptr)
        return false;
    // Without normalising, the chunk is matched inside the source without a copy. Otherwise it is
    // cut out first, since normalising may change lengths and the offsets would no longer fit.
    if ((m_options & 1) == 0)
        return TQRegexMatch(m_compiled, m_source_text, start, length);
    TQStringRef t_range;
    if (!TQStringCopySubstring(m_source_text, TQRangeMake(start, length), t_range))
        return false;
    bool t_match = search(t_range);
    TQValueRelease(t_range);
    return t_match;
}

bool TQRegexMatcher::matchEntry(TQExecContext &ctxt, TQNameRef key, bool keys)
{
    if (m_compiled == nullptr)
        return false;
    TQStringRef t_text;
    if (!entryText(ctxt, key, keys, t_text))
        return false;
    bool t_match = search(t_text);
    TQValueRelease(t_text);
    return t_match;
}

TQExpressionMatcher::TQExpressionMatcher(TQExpression *expression, TQStringRef source_text, uint32_t options)
    : TQPatternMatcher(nullptr, source_text, nullptr, options), m_expression(expression)
{
}

TQExpressionMatcher::TQExpressionMatcher(TQExpression *expression, TQArrayRef source_array, uint32_t options)
    : TQPatternMatcher(nullptr, nullptr, source_array, options), m_expression(expression)
{
}

bool TQExpressionMatcher::compile(TQStringRef &)
{
    // The expression arrives ready to evaluate, so there is nothing to prepare and nothing that
    // can fail.
    return true;
}

// Puts the piece into the global variable "each" and evaluates the expression as a boolean, so the
// expression sees the current piece under that name. The variable is not restored: after a filter
// it holds the last piece.
bool TQExpressionMatcher::evaluate(TQExecContext &ctxt, TQValueRef value)
{
    TQVariable *t_each;
    if (!TQVariableLookupGlobal(kTQEachName != nullptr ? kTQEachName : TQNAME("each"), t_each) ||
        !t_each->modify(ctxt, value, 0))
        return false;
    bool t_result = false;
    // Raised just around the evaluation and lowered before the result is looked at, so the count
    // balances on both paths.
    TQErrorLockCount++;
    bool t_ok = ctxt.evalAsBoolean(m_expression, 0, t_result);
    TQErrorLockCount--;
    if (!t_ok)
    {
        // A piece the expression cannot judge is no match; the filter goes on.
        ctxt.status = kTQExecStatusNormal;
        return false;
    }
    return t_result;
}

bool TQExpressionMatcher::matchRange(TQExecContext &ctxt, uindex_t start, uindex_t length)
{
    TQStringRef t_range;
    if (!TQStringCopySubstring(m_source_text, TQRangeMake(start, length), t_range))
        return false;
    bool t_match = evaluate(ctxt, t_range);
    // The piece is released only after the evaluation, which reads it through the variable.
    TQValueRelease(t_range);
    return t_match;
}

bool TQExpressionMatcher::matchEntry(TQExecContext &ctxt, TQNameRef key, bool keys)
{
    // The key's string is borrowed from the name, so unlike the chunk case there is nothing to
    // release.
    if (keys)
        return evaluate(ctxt, TQNameGetString(key));
    TQValueRef t_element;
    if (!TQArrayFetchValue(m_source_array, true, key, t_element))
        return false;
    return evaluate(ctxt, t_element);
}

// ---- array filters ----

namespace
{

void FilterArray(TQExecContext &ctxt, TQArrayRef array, TQPatternMatcher &matcher, bool without, bool keys,
                 TQArrayRef &r_result)
{
    // Entries are removed from a copy while the original is walked; removing from the array being
    // iterated could upset the cursor.
    TQArrayRef t_copy;
    if (!TQArrayMutableCopy(array, t_copy))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (TQArrayIterate(array, t_cursor, t_key, t_value))
    {
        // An entry goes when its match equals without: a plain filter drops entries that do not
        // match (false == false), and "without" drops those that do (true == true). The removal is
        // tried only for entries that have to go.
        if (matcher.matchEntry(ctxt, t_key, keys) == without &&
            !TQArrayRemoveValue(t_copy, ctxt.getCaseSensitive(), t_key))
        {
            TQValueRelease(t_copy);
            ctxt.status = kTQExecStatusError;
            return;
        }
    }
    // Set only when the walk is complete, so a failure leaves r_result as the caller had it.
    r_result = t_copy;
}

}  // namespace

void TQArraysEvalFilterWildcard(TQExecContext &ctxt, TQArrayRef array, TQStringRef pattern, bool without, bool keys,
                                TQArrayRef &r_result)
{
    // No compile call is needed, as it does nothing for wildcards and cannot fail.
    TQWildcardMatcher t_matcher(pattern, array, ctxt.options);
    FilterArray(ctxt, array, t_matcher, without, keys, r_result);
}

void TQArraysEvalFilterRegex(TQExecContext &ctxt, TQArrayRef array, TQStringRef pattern, bool without, bool keys,
                             TQArrayRef &r_result)
{
    TQRegexMatcher t_matcher(pattern, array, ctxt.options);
    TQStringRef t_error = nullptr;
    if (!t_matcher.compile(t_error))
    {
        // The detailed message is dropped: the script gets the general bad-pattern error, and
        // r_result is not set.
        if (t_error != nullptr)
            TQValueRelease(t_error);
        ctxt.throwError(kTQExecErrorBadPattern);
        return;
    }
    FilterArray(ctxt, array, t_matcher, without, keys, r_result);
}

void TQArraysEvalFilterExpression(TQExecContext &ctxt, TQArrayRef array, TQExpression *expression, bool without,
                                  bool keys, TQArrayRef &r_result)
{
    TQExpressionMatcher t_matcher(expression, array, ctxt.options);
    FilterArray(ctxt, array, t_matcher, without, keys, r_result);
}

// ---- text filters ----

void TQStringsFilterChunks(TQExecContext &ctxt, TQStringRef text, bool without, TQStringRef delimiter,
                           TQPatternMatcher &matcher, TQStringRef &r_result)
{
    uindex_t t_length = TQStringGetLength(text);
    if (t_length == 0)
    {
        // Empty text has no chunks: the matcher is not asked, and even "without" gives an empty
        // result.
        r_result = Retained(kTQEmptyString);
        return;
    }
    TQStringRef t_result;
    if (!TQStringCreateMutable(0, t_result))
    {
        ctxt.throwError(kTQExecErrorOutOfMemory);
        return;
    }
    TQStringCompareOption t_option = OptionOf(ctxt.options);
    uindex_t t_delimiter_length = TQStringGetLength(delimiter);
    // Native text split by a delimiter of one unit up to "@", which every
    // comparison takes exactly: a byte search, and the chunks copied as
    // bytes.
    uindex_t t_native_length, t_delimiter_units;
    const char_t *t_native = TQStringPeekNativeChars(text, t_native_length);
    const char_t *t_delimiter_native = TQStringPeekNativeChars(delimiter, t_delimiter_units);
    bool t_bytes = t_native != nullptr && t_delimiter_native != nullptr && t_delimiter_units == 1 &&
                   t_delimiter_native[0] <= 64;
    uindex_t t_position = 0;
    bool t_first = true;
    bool t_ok = true;
    for (;;)
    {
        // The delimiter may match more or fewer units than its own length
        // under a caseless or normalising comparison: the next chunk starts
        // after what it matched in the text (a match of nothing would never
        // move on, and ends the walk).
        TQRange t_found = TQRangeMake(t_length, 0);
        // While this stays false, t_found is the empty range at the end of the text, so the last
        // chunk runs to the end.
        bool t_more;
        if (t_bytes)
        {
            const void *t_at = memchr(t_native + t_position, t_delimiter_native[0], t_length - t_position);
            t_more = t_at != nullptr;
            if (t_more)
                t_found = TQRangeMake(uindex_t(static_cast<const char_t *>(t_at) - t_native), 1);
        }
        else
            t_more = t_delimiter_length != 0 &&
                     TQStringFind(text, TQRangeMake(t_position, t_length - t_position), delimiter, t_option,
                                  t_found) &&
                     t_found.count != 0;
        uindex_t t_end = t_more ? t_found.start : t_length;
        // For the items "a,b,,c" and the pattern "?", the empty item fails and the result is
        // "a,b,c"; with "without" only the empty item is kept. A trailing delimiter leaves one
        // last empty chunk, which is judged like the others.
        if (matcher.matchRange(ctxt, t_position, t_end - t_position) != without)
        {
            // The delimiter goes before each kept chunk except the first, so dropped chunks leave
            // no doubled delimiters. It is the delimiter asked for that is written, not the form
            // that matched in the text.
            if (t_bytes)
                t_ok = (t_first || TQStringAppendNativeChars(t_result, t_delimiter_native, 1)) &&
                       TQStringAppendNativeChars(t_result, t_native + t_position, t_end - t_position);
            else
                t_ok = (t_first || TQStringAppend(t_result, delimiter)) &&
                       TQStringAppendSubstring(t_result, text, TQRangeMake(t_position, t_end - t_position));
            t_first = false;
            if (!t_ok)
                break;
        }
        if (!t_more)
            break;
        // Ranges from both searches count from the start of the whole text, so no offset has to be
        // added.
        t_position = t_found.start + t_found.count;
    }
    if (!t_ok || !TQStringCopyAndRelease(t_result, r_result))
    {
        TQValueRelease(t_result);
        ctxt.throwError(kTQExecErrorOutOfMemory);
    }
}

namespace
{

TQStringRef FilterDelimiter(TQExecContext &ctxt, bool lines)
{
    // The string still belongs to the context, so callers use it without releasing it.
    return lines ? ctxt.line_delimiter : ctxt.item_delimiter;
}

}  // namespace

void TQStringsEvalFilterWildcard(TQExecContext &ctxt, TQStringRef text, TQStringRef pattern, bool without, bool lines,
                                 TQStringRef &r_result)
{
    TQWildcardMatcher t_matcher(pattern, text, ctxt.options);
    // The matcher and the walk get the same text, because the walk passes only offsets and the
    // matcher applies them to its own source.
    TQStringsFilterChunks(ctxt, text, without, FilterDelimiter(ctxt, lines), t_matcher, r_result);
}

void TQStringsEvalFilterRegex(TQExecContext &ctxt, TQStringRef text, TQStringRef pattern, bool without, bool lines,
                              TQStringRef &r_result)
{
    TQRegexMatcher t_matcher(pattern, text, ctxt.options);
    TQStringRef t_error = nullptr;
    // Compiling comes before the walk, so a bad pattern is reported even when the text is empty.
    if (!t_matcher.compile(t_error))
    {
        if (t_error != nullptr)
            TQValueRelease(t_error);
        ctxt.throwError(kTQExecErrorBadPattern);
        return;
    }
    TQStringsFilterChunks(ctxt, text, without, FilterDelimiter(ctxt, lines), t_matcher, r_result);
}

void TQStringsEvalFilterExpression(TQExecContext &ctxt, TQStringRef text, TQExpression *expression, bool without,
                                   bool lines, TQStringRef &r_result)
{
    TQExpressionMatcher t_matcher(expression, text, ctxt.options);
    TQStringsFilterChunks(ctxt, text, without, FilterDelimiter(ctxt, lines), t_matcher, r_result);
}

// ---- regular-expression functions ----

namespace
{

void ReleaseSlots(TQStringRef *values, uindex_t count)
{
    // Works on partly filled slots, as null ones are skipped. Released slots are set to null so
    // that the caller cannot release them a second time.
    for (uindex_t i = 0; i < count; i++)
        if (values[i] != nullptr)
        {
            TQValueRelease(values[i]);
            values[i] = nullptr;
        }
}

// Compiles case-sensitively (a pattern asks for caseless itself) and matches
// the whole text once; null after recording the code when it does not compile.
TQRegex *MatchOnce(TQExecContext &ctxt, TQStringRef text, TQStringRef pattern, uint16_t error, bool &r_match)
{
    TQRegex *t_regex = TQRegexCompile(pattern, true);
    if (t_regex == nullptr)
    {
        ctxt.throwError(error);
        return nullptr;
    }
    // The ranges of the match stay inside the returned object, so the caller reads them first and
    // then frees it.
    r_match = TQRegexMatch(t_regex, text, 0, TQStringGetLength(text));
    return t_regex;
}

}  // namespace

void TQStringsEvalMatchText(TQExecContext &ctxt, TQStringRef text, TQStringRef pattern, TQStringRef *r_values,
                            uindex_t count, bool &r_match)
{
    // Kept in a local so that r_match is written only when every slot has been filled.
    bool t_match = false;
    TQRegex *t_regex = MatchOnce(ctxt, text, pattern, kTQExecErrorBadPattern, t_match);
    if (t_regex == nullptr)
        return;
    // Cleared before any slot is filled, so that the clean-up after a failure can tell filled
    // slots from empty ones.
    for (uindex_t i = 0; i < count; i++)
        r_values[i] = nullptr;
    bool t_ok = true;
    for (uindex_t i = 0; t_ok && i < count; i++)
    {
        // Slot 0 takes the first group, as range 0 is the whole match. For "ab12" and
        // "([a-z]+)([0-9]+)" the slots become "ab" and "12". The remainder keeps the index inside
        // the table when there are many slots.
        const TQRegexRange &t_range = t_regex->matches[(i + 1) % kTQRegexRangeCount];
        // No match at all, or a group that took no part in it (a negative start), gives an empty
        // string, so slots are not left null on success.
        if (!t_match || t_range.start < 0)
            r_values[i] = Retained(kTQEmptyString);
        else
            t_ok = TQStringCopySubstring(text, TQRangeMake(uindex_t(t_range.start), uindex_t(t_range.end - t_range.start)),
                                         r_values[i]);
    }
    TQRegexFree(t_regex);
    if (!t_ok)
    {
        ReleaseSlots(r_values, count);
        ctxt.status = kTQExecStatusError;
        return;
    }
    r_match = t_match;
}

// Fills the slots in pairs, with the first and last character position of each group, counted from
// 1 and both inclusive. For "ab12" and "([a-z]+)([0-9]+)" the four slots are "1", "2", "3" and
// "4". Without a match the slots are empty strings.
void TQStringsEvalMatchChunk(TQExecContext &ctxt, TQStringRef text, TQStringRef pattern, TQStringRef *r_values,
                             uindex_t count, bool &r_match)
{
    bool t_match = false;
    TQRegex *t_regex = MatchOnce(ctxt, text, pattern, kTQExecErrorBadPattern, t_match);
    if (t_regex == nullptr)
        return;
    for (uindex_t i = 0; i < count; i++)
        r_values[i] = nullptr;
    bool t_ok = true;
    for (uindex_t k = 0; t_ok && 2 * k < count; k++)
    {
        const TQRegexRange &t_range = t_regex->matches[(k + 1) % kTQRegexRangeCount];
        // With a count of 3, the second group (k = 1) has slot 2 for its start and no slot 3 for
        // its end.
        bool t_last_odd = 2 * k + 1 == count;
        if (!t_match || t_range.start < 0)
        {
            r_values[2 * k] = Retained(kTQEmptyString);
            if (!t_last_odd)
                r_values[2 * k + 1] = Retained(kTQEmptyString);
            continue;
        }
        TQRange t_chars;
        // The regex reports string units, but scripts count characters, and one character may take
        // several units. The range is therefore converted before it is written.
        t_ok = TQStringUnmapGraphemeIndices(
            text, TQRangeMake(uindex_t(t_range.start), uindex_t(t_range.end - t_range.start)), t_chars);
        // A start of 0 becomes position 1. The end needs no addition, since start plus count is
        // already the inclusive last position when counting from 1.
        if (t_ok)
            t_ok = TQStringFormat(r_values[2 * k], "%d", int32_t(t_chars.start + 1));
        if (t_ok && !t_last_odd)
            t_ok = TQStringFormat(r_values[2 * k + 1], "%d", int32_t(t_chars.start + t_chars.count));
        else if (t_ok)
        {
            // An odd last slot has no partner to hold the end.
            TQValueRelease(r_values[2 * k]);
            r_values[2 * k] = Retained(kTQEmptyString);
        }
    }
    TQRegexFree(t_regex);
    if (!t_ok)
    {
        ReleaseSlots(r_values, count);
        ctxt.status = kTQExecStatusError;
        return;
    }
    r_match = t_match;
}

// Replaces each match in turn with the replacement, taken literally: group references in it are
// not expanded. A pattern that does not compile is an error, and a text without a match is copied
// unchanged.
void TQStringsEvalReplaceText(TQExecContext &ctxt, TQStringRef text, TQStringRef pattern, TQStringRef replacement,
                              TQStringRef &r_result)
{
    TQRegex *t_regex = TQRegexCompile(pattern, true);
    if (t_regex == nullptr)
    {
        ctxt.throwError(kTQExecErrorReplaceTextBadPattern);
        return;
    }
    // Only a "^" as the very first character is recognised here.
    bool t_anchored = TQStringGetLength(pattern) > 0 && TQStringGetCharAtIndex(pattern, 0) == '^';
    uindex_t t_length = TQStringGetLength(text);
    // One UTF-16 copy of the text for every match: each search starts at its
    // position in that copy and sees the rest of the text as its subject.
    unichar_t *t_units = nullptr;
    TQStringRef t_result = nullptr;
    // The extra unit keeps the allocation from being of size zero for an empty text.
    bool t_ok = TQMemoryAllocate((size_t(t_length) + 1) * sizeof(unichar_t), t_units) &&
                TQStringCreateMutable(t_length, t_result);
    if (t_ok)
        TQStringGetChars(text, TQRangeMake(0, t_length), t_units);
    uindex_t t_position = 0;
    while (t_ok && t_position < t_length && TQRegexMatchUnits(t_regex, t_units + t_position, t_length - t_position))
    {
        const TQRegexRange &t_whole = t_regex->matches[0];
        // An empty match would not move the position and the loop would not end, so it stops the
        // replacing; the rest of the text is copied below.
        if (t_whole.end <= t_whole.start)
            break;
        // Match ranges count from t_position, so the start is also the length of the text before
        // the match. Replacing "[0-9]" by "#" in "a1b2" matches 1 to 2 both times: "a#" is
        // written, the position moves to 2, then "b#", giving "a#b#".
        t_ok = TQStringAppendSubstring(t_result, text, TQRangeMake(t_position, uindex_t(t_whole.start))) &&
               TQStringAppend(t_result, replacement);
        t_position += uindex_t(t_whole.end);
        // "^" would anchor again at every later position.
        if (t_anchored)
            break;
    }
    TQRegexFree(t_regex);
    TQMemoryDeallocate(t_units);
    // Copies what follows the last match, or the whole text when there was none.
    if (t_ok)
        t_ok = TQStringAppendSubstring(t_result, text, TQRangeMake(t_position, t_length - t_position)) &&
               TQStringCopyAndRelease(t_result, r_result);
    else if (t_result != nullptr)
        TQValueRelease(t_result);
    if (!t_ok)
        ctxt.status = kTQExecStatusError;
}

// ---- merge ----

namespace
{

// The end (index of the closing "]]") of an expression segment whose inner
// text starts at from; false when it never closes at depth 0.
bool FindExpressionEnd(TQStringRef text, uindex_t from, uindex_t &r_end)
{
    uindex_t t_length = TQStringGetLength(text);
    // Counts the single brackets open inside the expression, so that an index does not end it. In
    // "[[a[1]]]" the search starts at 2, the "]" at 5 closes the one at 3, and the pair at 6 is
    // the end, which leaves "a[1]" as the inner text.
    uindex_t t_depth = 0;
    for (uindex_t k = from; k < t_length; k++)
    {
        unichar_t c = TQStringGetCharAtIndex(text, k);
        if (c == '[')
            t_depth++;
        else if (c == ']')
        {
            if (t_depth == 0)
            {
                // A lone "]" at depth 0 is passed over and the search goes on.
                if (k + 1 < t_length && TQStringGetCharAtIndex(text, k + 1) == ']')
                {
                    r_end = k;
                    return true;
                }
            }
            else
                t_depth--;
        }
    }
    return false;
}

// Evaluates one segment's inner text on a copy of the context. False when the
// evaluation fails (the segment stays); r_failed when its value has no text.
bool EvaluateSegment(TQExecContext &ctxt, TQStringRef inner, bool statements, TQStringRef &r_text, bool &r_failed)
{
    // A failure inside the segment marks the copy, so the caller's context stays usable and the
    // merge can go on.
    TQExecContext t_copy(ctxt);
    TQValueRef t_value = nullptr;
    TQErrorLockCount++;
    bool t_ok;
    if (statements)
    {
        t_copy.doScript(inner, ctxt.line, ctxt.column);
        // Statements have no value of their own; what they leave in the global result is taken as
        // the segment's text.
        t_ok = !t_copy.isFailed() && TQresult != nullptr && TQresult->copyValue(t_value);
        // Cleared after it has been copied, so that a later segment which sets no result does not
        // pick up this one.
        if (TQresult != nullptr)
            TQresult->clear();
    }
    else
        t_ok = t_copy.evalTextAsExpression(inner, t_value);
    TQErrorLockCount--;
    if (!t_ok)
        return false;
    bool t_converted = t_copy.convertToString(t_value, r_text);
    TQValueRelease(t_value);
    // Tells the two kinds of false apart: a value that exists but has no text form ends the merge,
    // while a failed evaluation just leaves the segment as written.
    r_failed = !t_converted;
    return t_converted;
}

}  // namespace

// Copies the text while replacing each "[[expression]]" by its value and each "<?statements?>" by
// the result they leave. "Sum: [[1+2]]!" becomes "Sum: 3!". Inserted values are not scanned again,
// because the position moves only through the source text.
void TQStringsEvalMerge(TQExecContext &ctxt, TQStringRef text, TQStringRef &r_result)
{
    uindex_t t_length = TQStringGetLength(text);
    TQStringRef t_result;
    if (!TQStringCreateMutable(t_length, t_result))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    static const unichar_t kStatementOpen[] = {'<', '?'};
    static const unichar_t kExpressionOpen[] = {'[', '['};
    TQStringRef t_statement_open = nullptr, t_expression_open = nullptr, t_statement_close = nullptr;
    bool t_ok = TQStringCreateWithChars(kStatementOpen, 2, t_statement_open) &&
                TQStringCreateWithChars(kExpressionOpen, 2, t_expression_open) &&
                TQStringCreateWithCString("?>", t_statement_close);
    uindex_t t_position = 0;
    while (t_ok && t_position < t_length)
    {
        uindex_t t_statement = t_length, t_expression = t_length;
        // A failed search is set back to the text length, which stands for "none" in the
        // comparison below.
        if (!TQStringFirstIndexOf(text, t_statement_open, t_position, kTQStringCompareExact, t_statement))
            t_statement = t_length;
        if (!TQStringFirstIndexOf(text, t_expression_open, t_position, kTQStringCompareExact, t_expression))
            t_expression = t_length;
        // The earlier opening wins. The two can be equal only when neither exists, since they
        // begin with different characters.
        uindex_t t_open = t_statement < t_expression ? t_statement : t_expression;
        if (t_open == t_length)
        {
            t_ok = TQStringAppendSubstring(t_result, text, TQRangeMake(t_position, t_length - t_position));
            t_position = t_length;
            break;
        }
        bool t_is_statement = t_open == t_statement;
        uindex_t t_inner = t_open + 2;
        uindex_t t_close;
        bool t_closed = t_is_statement
                            ? TQStringFirstIndexOf(text, t_statement_close, t_inner, kTQStringCompareExact, t_close)
                            : FindExpressionEnd(text, t_inner, t_close);
        if (!t_closed)
        {
            // An opening without its closing is plain text.
            t_ok = TQStringAppendSubstring(t_result, text, TQRangeMake(t_position, t_inner - t_position));
            // Moves past the opening only, not to the end of the text, so segments that follow it
            // are still found.
            t_position = t_inner;
            continue;
        }
        uindex_t t_after = t_close + 2;
        t_ok = TQStringAppendSubstring(t_result, text, TQRangeMake(t_position, t_open - t_position));
        // An empty segment, such as "[[]]", is not evaluated and leaves nothing in the result.
        if (t_ok && t_close > t_inner)
        {
            TQStringRef t_inner_text;
            t_ok = TQStringCopySubstring(text, TQRangeMake(t_inner, t_close - t_inner), t_inner_text);
            if (!t_ok)
                break;
            TQStringRef t_value = nullptr;
            bool t_failed = false;
            if (EvaluateSegment(ctxt, t_inner_text, t_is_statement, t_value, t_failed))
            {
                t_ok = TQStringAppend(t_result, t_value);
                TQValueRelease(t_value);
            }
            else if (t_failed)
                t_ok = false;
            else
                t_ok = TQStringAppendSubstring(t_result, text, TQRangeMake(t_open, t_after - t_open));
            // The opening, the inner text and the closing have been dealt with by now; a failed
            // segment was copied back with its markers by the branch above.
            TQValueRelease(t_inner_text);
        }
        t_position = t_after;
    }
    for (TQStringRef t_string : {t_statement_open, t_expression_open, t_statement_close})
        if (t_string != nullptr)
            TQValueRelease(t_string);
    if (!t_ok || !TQStringCopyAndRelease(t_result, r_result))
    {
        TQValueRelease(t_result);
        ctxt.status = kTQExecStatusError;
    }
}

void TQStringsExecReplace(TQExecContext &ctxt, TQStringRef pattern, TQStringRef replacement, TQStringRef x_text)
{
    // The text is changed in place, so the caller must pass a mutable string. The context's
    // options decide what counts as equal.
    if (!TQStringFindAndReplace(x_text, pattern, replacement, OptionOf(ctxt.options)))
        ctxt.status = kTQExecStatusError;
}

// ---- splits ----

namespace
{

// Splits text with a find function that gives the next separator at or after a position. It runs
// over the text twice, first to count and then to cut, so find must give the same answers both
// times. On success the caller owns the pieces and frees them with TQStringPiecesRelease; on
// failure the results are not set.
template <typename Find>
bool SplitWith(TQStringRef text, uindex_t separator_length, Find find, TQStringRef *&r_pieces, uindex_t &r_count)
{
    uindex_t t_length = TQStringGetLength(text);
    // There is one piece more than there are separators: "a,b," has two commas and gives "a", "b"
    // and an empty piece. An empty text gives one empty piece, and an empty separator gives the
    // whole text as one piece.
    uindex_t t_count = 1;
    if (separator_length != 0)
    {
        uindex_t t_at = 0, t_found;
        while (t_at <= t_length && find(t_at, t_found))
        {
            t_count++;
            t_at = t_found + separator_length;
        }
    }
    // The parentheses set the slots to null, which the release after a failed cut depends on.
    TQStringRef *t_pieces = new (std::nothrow) TQStringRef[t_count]();
    if (t_pieces == nullptr)
        return false;
    uindex_t t_at = 0;
    for (uindex_t i = 0; i < t_count; i++)
    {
        uindex_t t_found = t_length;
        // The last piece is not searched for; it runs to the end of the text.
        if (i + 1 < t_count && !find(t_at, t_found))
            t_found = t_length;
        if (!TQStringCopySubstring(text, TQRangeMake(t_at, t_found - t_at), t_pieces[i]))
        {
            TQStringPiecesRelease(t_pieces, t_count);
            return false;
        }
        t_at = t_found + separator_length;
    }
    r_pieces = t_pieces;
    r_count = t_count;
    return true;
}

}  // namespace

bool TQStringSplitByChar(TQStringRef text, codepoint_t separator, TQStringRef *&r_pieces, uindex_t &r_count)
{
    // A code point above 0xFFFF takes two UTF-16 units, and the split has to step over both.
    uindex_t t_width = separator > 0xFFFF ? 2 : 1;
    return SplitWith(
        text, t_width,
        [&](uindex_t after, uindex_t &r_found) {
            return TQStringFirstIndexOfChar(text, separator, after, kTQStringCompareExact, r_found);
        },
        r_pieces, r_count);
}

bool TQStringSplitByString(TQStringRef text, TQStringRef separator, TQStringRef *&r_pieces, uindex_t &r_count)
{
    // Native text and separator compare as bytes: the first byte by memchr,
    // then the rest.
    uindex_t t_length, t_separator_length;
    const char_t *t_chars = TQStringPeekNativeChars(text, t_length);
    const char_t *t_separator = TQStringPeekNativeChars(separator, t_separator_length);
    // An empty separator must not come here, as its first byte is read; the general path below
    // handles it.
    if (t_chars != nullptr && t_separator != nullptr && t_separator_length != 0)
        return SplitWith(
            text, t_separator_length,
            [&](uindex_t after, uindex_t &r_found) {
                while (after < t_length && t_length - after >= t_separator_length)
                {
                    const void *t_first = memchr(t_chars + after, t_separator[0], t_length - after);
                    if (t_first == nullptr)
                        return false;
                    uindex_t t_at = uindex_t(static_cast<const char_t *>(t_first) - t_chars);
                    // The first byte was found too close to the end for a whole separator, and
                    // later places are closer still.
                    if (t_length - t_at < t_separator_length)
                        return false;
                    if (memcmp(t_chars + t_at, t_separator, t_separator_length) == 0)
                    {
                        r_found = t_at;
                        return true;
                    }
                    // Goes on just one byte further, as the real match may overlap the failed one:
                    // for "ab" in "aab" the try at 0 fails and the one at 1 succeeds.
                    after = t_at + 1;
                }
                return false;
            },
            r_pieces, r_count);
    return SplitWith(
        text, TQStringGetLength(separator),
        [&](uindex_t after, uindex_t &r_found) {
            return TQStringFirstIndexOf(text, separator, after, kTQStringCompareExact, r_found);
        },
        r_pieces, r_count);
}

void TQStringPiecesRelease(TQStringRef *pieces, uindex_t count)
{
    // Null is accepted, and so are null slots, so a split that stopped halfway can be released
    // too. The array comes from new[], hence delete[].
    if (pieces == nullptr)
        return;
    for (uindex_t i = 0; i < count; i++)
        if (pieces[i] != nullptr)
            TQValueRelease(pieces[i]);
    delete[] pieces;
}
