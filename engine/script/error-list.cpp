/*
 * Keeps script failures as lines of text in one mutable string, together with a line count, the
 * position of the first error that had a line, and a lock. The guarded adds first ask isGuarded,
 * then turn their hint into a string and pass it to add, which builds the line and does the
 * bookkeeping. Text and count can differ, because setText swaps the text and leaves the count
 * alone. clear brings text, count, position and lock back to their starting state together, and
 * for the execution list it also drops TQErrorObject.
 */
#include "engine/script/error-list.h"

#include "engine/runtime/exec-errors.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/script-state.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-errors.h"
#include "engine/script/value-text.h"
#include "foundation/error.h"
#include "foundation/string.h"

#include <cstddef>
#include <new>

namespace
{

// The tables list their codes in ascending order, so a number cannot get a
// second name.
template <size_t N>
constexpr bool Ascending(const uint16_t (&codes)[N])
{
    // Starts at 1 so that codes[i - 1] exists. Equal neighbours fail as well: 3, 5, 5 is refused
    // at i = 2.
    for (size_t i = 1; i < N; i++)
        if (codes[i - 1] >= codes[i])
            return false;
    return true;
}

constexpr uint16_t kParseErrorCodes[] = {
#define TQ_PARSE_ERROR(name, code) code,
#include "engine/script/parse-errors.def"
#undef TQ_PARSE_ERROR
};
static_assert(Ascending(kParseErrorCodes), "parse-errors.def: one line per code, in ascending order");

constexpr uint16_t kExecErrorCodes[] = {
#define TQ_EXEC_ERROR(name, code) code,
#include "engine/runtime/exec-errors.def"
#undef TQ_EXEC_ERROR
};
static_assert(Ascending(kExecErrorCodes), "exec-errors.def: one line per code, in ascending order");

}  // namespace

TQErrorList *TQParseErrors = nullptr;
TQErrorList *TQExecErrors = nullptr;

TQObjectHandle *TQErrorObject = nullptr;

bool TQErrorListCreate(TQErrorList *&r_list)
{
    TQErrorList *t_list = new (std::nothrow) TQErrorList;
    if (t_list == nullptr)
        return TQErrorThrowOutOfMemory();
    // Nothing else has been set up when this fails, so a plain delete is enough, and r_list keeps
    // its old value.
    if (!TQStringCreateMutable(0, t_list->m_text))
    {
        delete t_list;
        return false;
    }
    t_list->m_first_line = 0;
    t_list->m_first_column = 0;
    t_list->m_count = 0;
    t_list->m_locked = false;
    r_list = t_list;
    return true;
}

void TQErrorListDelete(TQErrorList *list)
{
    if (list == nullptr)
        return;
    TQValueRelease(list->m_text);
    delete list;
}

void TQErrorList::add(uint16_t code, uint16_t line, uint16_t column, TQStringRef hint)
{
    // A full list still remembers where the first error with a line was.
    if (line != 0 && m_first_line == 0)
    {
        m_first_line = line;
        m_first_column = column;
    }
    // With a limit of 1025, the line that would be number 1026 is dropped. The position above has
    // already been noted by then.
    if (m_count >= kTQErrorListLineLimit)
        return;

    uindex_t t_hint_length = hint != nullptr ? TQStringGetLength(hint) : 0;
    uindex_t t_line_feed;
    // Cuts the hint before its first line feed, since one would start a new entry: "ab\ncd"
    // becomes "ab". A hint that begins with a line feed comes down to length 0 and adds no fourth
    // field.
    if (t_hint_length != 0 && TQStringFirstIndexOfChar(hint, '\n', 0, kTQStringCompareExact, t_line_feed))
        t_hint_length = t_line_feed;

    // The line is built apart so that a failure leaves the text as it was.
    TQStringRef t_line = nullptr;
    // The separator goes in front of each line but the first, so the text never ends in a stray
    // line feed added here. With "12,3,4" in the list, the next line is built as "\n13,5,6".
    bool t_success = TQStringCreateMutable(0, t_line) &&
                     (TQStringIsEmpty(m_text) || TQStringAppendNativeChar(t_line, '\n')) &&
                     TQStringAppendFormat(t_line, "%u,%u,%u", unsigned(code), unsigned(line), unsigned(column));
    if (t_success && t_hint_length != 0)
        t_success = TQStringAppendNativeChar(t_line, ',') &&
                    TQStringAppendSubstring(t_line, hint, TQRange{0, t_hint_length});
    if (t_success)
        t_success = TQStringAppend(m_text, t_line);
    if (t_line != nullptr)
        TQValueRelease(t_line);
    if (t_success)
        m_count += 1;
    else
    {
        // The lists report nothing; a line that cannot be made is lost.
        TQErrorRef t_error;
        if (TQErrorCatch(t_error))
            TQValueRelease(t_error);
    }
}

bool TQErrorList::isGuarded() const
{
    return m_locked || TQErrorLockCount > 0;
}

void TQErrorList::addWithValue(uint16_t code, uint16_t line, uint16_t column, TQValueRef hint)
{
    if (isGuarded())
        return;
    TQStringRef t_hint = nullptr;
    // A value with no string form still gets its line, just without the hint. The conversion's own
    // pending error is caught and released so that it does not surface later.
    if (hint != nullptr && !TQConvertValueToString(hint, t_hint))
    {
        t_hint = nullptr;
        TQErrorRef t_error;
        if (TQErrorCatch(t_error))
            TQValueRelease(t_error);
    }
    add(code, line, column, t_hint);
    if (t_hint != nullptr)
        TQValueRelease(t_hint);
}

void TQErrorList::addCode(uint16_t code, uint16_t line, uint16_t column)
{
    if (isGuarded())
        return;
    add(code, line, column, nullptr);
}

void TQErrorList::addWithCString(uint16_t code, uint16_t line, uint16_t column, const char *hint)
{
    if (isGuarded())
        return;
    TQStringRef t_hint = nullptr;
    if (hint != nullptr && !TQStringCreateWithCString(hint, t_hint))
        t_hint = nullptr;
    add(code, line, column, t_hint);
    if (t_hint != nullptr)
        TQValueRelease(t_hint);
}

void TQErrorList::addWithNumber(uint16_t code, uint16_t line, uint16_t column, uint32_t number)
{
    if (isGuarded())
        return;
    TQStringRef t_hint = nullptr;
    if (!TQStringFormat(t_hint, "%u", unsigned(number)))
        t_hint = nullptr;
    add(code, line, column, t_hint);
    if (t_hint != nullptr)
        TQValueRelease(t_hint);
}

void TQErrorList::addAtLexer(uint16_t code, TQScriptLexer &lexer)
{
    if (isGuarded())
        return;
    // Steps back from the lexer's current place to the token start. At column 20, offset 30 and
    // token start 24 the distance is 6, which gives column 14. When the distance reaches the
    // column or passes it, column 1 is used, which also keeps the unsigned subtraction from
    // wrapping.
    uindex_t t_back = lexer.getOffset() - lexer.getPreviousTokenStartOffset();
    uint16_t t_column = lexer.getColumn() > t_back ? uint16_t(lexer.getColumn() - t_back) : uint16_t(1);
    TQStringRef t_hint = lexer.getTokenLength() != 0 ? lexer.getTokenString() : nullptr;
    add(code, lexer.getLine(), t_column, t_hint);
}

bool TQErrorList::setText(TQStringRef text, bool lock)
{
    TQStringRef t_copy;
    // The copy is made before the old text goes, so a failure leaves both text and lock unchanged.
    if (!TQStringMutableCopy(text, t_copy))
        return false;
    TQValueRelease(m_text);
    m_text = t_copy;
    m_locked = lock;
    return true;
}

bool TQErrorList::copyText(TQStringRef &r_text) const
{
    return TQStringCopy(m_text, r_text);
}

void TQErrorList::clear()
{
    (void)TQStringRemove(m_text, TQRange{0, TQStringGetLength(m_text)});
    m_first_line = 0;
    m_first_column = 0;
    m_count = 0;
    m_locked = false;
    if (this == TQExecErrors && TQErrorObject != nullptr)
    {
        TQErrorObject->release();
        TQErrorObject = nullptr;
    }
}

void TQErrorList::getFirstPosition(uint16_t &r_line, uint16_t &r_column) const
{
    r_line = m_first_line;
    r_column = m_first_column;
}

bool TQErrorList::isEmpty() const
{
    // Looks at the text and not at the count, because text placed by setText leaves the count as
    // it was.
    return TQStringIsEmpty(m_text);
}
