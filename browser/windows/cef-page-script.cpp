// A recursive-descent reader that evaluates as it reads.

#include "browser/windows/cef-page-script.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cefpagemodel
{
namespace
{

// Evaluates small page scripts straight from their text and picks titles and inline scripts out of
// markup. RunScript builds a Reader, whose program method runs one statement after another and
// keeps the last value. Each grammar method reads its part at a shared cursor and hands back a
// ScriptValue, so nothing is parsed ahead of being run. Titles and styles are written into the
// caller's PageState at once, and handler calls go out through the callback in the middle of the
// evaluation. The markup functions are plain caseless searches, not an HTML parser.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The first place at or after p_from where p_what occurs, ignoring case.
size_t FindCaseless(const std::string &p_text, const char *p_what, size_t p_from)
{
    size_t t_length = std::strlen(p_what);
    // The bound is a sum because size() minus t_length would wrap around when the text is shorter
    // than p_what.
    for (size_t i = p_from; i + t_length <= p_text.size(); i++)
    {
        size_t k = 0;
        while (k < t_length && Lower(p_text[i + k]) == Lower(p_what[k]))
            k++;
        if (k == t_length)
            return i;
    }
    return std::string::npos;
}

// Whole numbers print without a point or exponent; for others the precision grows until the text
// reads back as the same double. So 0.1 stops at one digit, while 1.0/3 needs sixteen.
std::string NumberText(double p_number)
{
    if (std::isnan(p_number))
        return "NaN";
    if (std::isinf(p_number))
        return p_number < 0 ? "-Infinity" : "Infinity";
    // Below 1e21 the text has at most 21 digits and a sign, which fits the buffer.
    if (p_number == std::floor(p_number) && std::fabs(p_number) < 1e21)
    {
        char t_text[32];
        std::snprintf(t_text, sizeof(t_text), "%.0f", p_number);
        // Negative zero prints as plain 0, as scripts expect.
        return std::strcmp(t_text, "-0") == 0 ? "0" : t_text;
    }
    char t_text[40];
    // Seventeen significant digits are enough for any double, so the text left by the last round
    // is exact even without the break.
    for (int t_precision = 1; t_precision <= 17; t_precision++)
    {
        std::snprintf(t_text, sizeof(t_text), "%.*g", t_precision, p_number);
        if (std::strtod(t_text, nullptr) == p_number)
            break;
    }
    return t_text;
}

// The number a value counts as in arithmetic and mixed comparisons. Null and the empty string are
// 0, true is 1, and undefined and arrays are NaN.
double NumberOf(const ScriptValue &p_value)
{
    switch (p_value.kind)
    {
    case ScriptValue::kNumber:
        return p_value.number;
    case ScriptValue::kBool:
        return p_value.boolean ? 1 : 0;
    case ScriptValue::kNull:
        return 0;
    case ScriptValue::kString:
    {
        if (p_value.text.empty())
            return 0;
        char *t_end = nullptr;
        double t_number = std::strtod(p_value.text.c_str(), &t_end);
        // The entire string has to be a number: for '12px' strtod stops at the p, and the result
        // is NaN instead of 12.
        return *t_end == '\0' ? t_number : NAN;
    }
    default:
        return NAN;
    }
}

// Zero, NaN, the empty string, null and undefined are false. An array is true even when empty, and
// so is the string '0'.
bool Truthy(const ScriptValue &p_value)
{
    switch (p_value.kind)
    {
    case ScriptValue::kBool:
        return p_value.boolean;
    case ScriptValue::kNumber:
        return p_value.number != 0 && !std::isnan(p_value.number);
    case ScriptValue::kString:
        return !p_value.text.empty();
    case ScriptValue::kArray:
        return true;
    default:
        return false;
    }
}

ScriptValue Number(double p_number)
{
    ScriptValue t_value;
    t_value.kind = ScriptValue::kNumber;
    t_value.number = p_number;
    return t_value;
}

ScriptValue Text(std::string p_text)
{
    ScriptValue t_value;
    t_value.kind = ScriptValue::kString;
    t_value.text = std::move(p_text);
    return t_value;
}

ScriptValue Boolean(bool p_flag)
{
    ScriptValue t_value;
    t_value.kind = ScriptValue::kBool;
    t_value.boolean = p_flag;
    return t_value;
}

// The text of the first element whose id is p_id: what lies between its
// start tag and the next tag.
bool ElementText(const std::string &p_markup, const std::string &p_id, std::string &r_text)
{
    for (const char *t_quote : {"'", "\""})
    {
        std::string t_attribute = std::string("id=") + t_quote + p_id + t_quote;
        size_t t_at = FindCaseless(p_markup, t_attribute.c_str(), 0);
        if (t_at == std::string::npos)
            continue;
        size_t t_start = p_markup.find('>', t_at);
        // A start tag that never closes has no text, so the element counts as not found.
        if (t_start == std::string::npos)
            return false;
        size_t t_end = p_markup.find('<', t_start + 1);
        // With <p id='a'>Hi<b>you</b></p> this gives Hi. If no tag follows, the text runs to the
        // end of the markup; an element that opens with a child tag gives an empty text and still
        // counts as found.
        r_text = p_markup.substr(t_start + 1, (t_end == std::string::npos ? p_markup.size() : t_end) - t_start - 1);
        return true;
    }
    return false;
}

// Precedence lies in the call chain: expression, additive, multiplicative, unary, primary, each
// calling the next tighter one. A method that returns false has recorded an error through fail,
// except path, accept and peek, where false just means no match. Effects on the page happen while
// reading, so a later error does not undo them.
class Reader
{
public:
    Reader(const std::string &p_source, PageState &x_page, const HandlerCall &p_call)
        : m_source(p_source), m_page(x_page), m_call(p_call)
    {
    }

    // A script that is blank or holds nothing but semicolons and comments succeeds with undefined.
    // The caller's r_value is written on success and r_error on failure, not both.
    bool program(ScriptValue &r_value, std::string &r_error)
    {
        ScriptValue t_last;
        for (;;)
        {
            skipSpace();
            if (atEnd())
                break;
            if (peek(';'))
            {
                // An empty statement leaves t_last alone, so '3;' still answers 3.
                m_at++;
                continue;
            }
            if (!statement(t_last))
                break;
            skipSpace();
            // Line breaks count as space, so two statements on separate lines still need a
            // semicolon between them.
            if (!atEnd() && !peek(';'))
                fail("SyntaxError: Unexpected token");
        }
        if (!m_error.empty())
        {
            r_error = m_error;
            return false;
        }
        r_value = t_last;
        return true;
    }

private:
    bool atEnd() const { return m_at >= m_source.size(); }
    bool peek(char c) const { return !atEnd() && m_source[m_at] == c; }
    bool fail(const std::string &p_error)
    {
        // The first error is kept, since it lies closest to the cause. The false result lets
        // callers fail and return in one step.
        if (m_error.empty())
            m_error = p_error;
        return false;
    }
    void skipSpace()
    {
        while (!atEnd())
        {
            char c = m_source[m_at];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                m_at++;
            else if (c == '/' && m_at + 1 < m_source.size() && m_source[m_at + 1] == '/')
                while (!atEnd() && m_source[m_at] != '\n')
                    m_at++;
            else
                break;
        }
    }
    // Leading space is skipped even when the character does not match, which costs nothing because
    // space has no meaning between tokens.
    bool accept(char c)
    {
        skipSpace();
        if (!peek(c))
            return false;
        m_at++;
        return true;
    }

    bool statement(ScriptValue &r_value)
    {
        // An assignment can't be told from an expression until its path has been read. The start
        // is kept so that, without a single '=', the same text can be read again as an expression;
        // path has no side effects, so the second reading is harmless.
        size_t t_start = m_at;
        std::string t_path;
        if (path(t_path))
        {
            skipSpace();
            // The second '=' is checked so that document.title == 'x' goes to expression as a
            // comparison.
            if (peek('=') && !(m_at + 1 < m_source.size() && m_source[m_at + 1] == '='))
            {
                m_at++;
                ScriptValue t_value;
                if (!expression(t_value))
                    return false;
                // The right side has already been evaluated here, so its handler calls have gone
                // out even if the target turns out to be unknown.
                if (!assign(t_path, t_value))
                    return false;
                r_value = t_value;
                return true;
            }
        }
        m_at = t_start;
        return expression(r_value);
    }

    bool expression(ScriptValue &r_value)
    {
        if (!additive(r_value))
            return false;
        for (;;)
        {
            skipSpace();
            // The cursor may stand at the very end of the source; compare accepts that position
            // and simply finds no match.
            bool t_equal = m_source.compare(m_at, 2, "==") == 0, t_unequal = m_source.compare(m_at, 2, "!=") == 0;
            if (!t_equal && !t_unequal)
                return true;
            m_at += 2;
            // The third character of === and !== is swallowed, so these forms compare exactly as
            // the short ones do.
            if (peek('='))
                m_at++;
            ScriptValue t_right;
            if (!additive(t_right))
                return false;
            // Two strings compare as text, any other pair as numbers. So 1 == '1' holds, and a
            // side that converts to NaN equals nothing.
            bool t_same = r_value.kind == ScriptValue::kString && t_right.kind == ScriptValue::kString
                              ? r_value.text == t_right.text
                              : NumberOf(r_value) == NumberOf(t_right);
            // For != the flag t_equal is false, which turns the answer round: in 1 != 2, t_same is
            // false too, and the result is true.
            r_value = Boolean(t_same == t_equal);
        }
    }

    bool additive(ScriptValue &r_value)
    {
        if (!multiplicative(r_value))
            return false;
        for (;;)
        {
            skipSpace();
            if (!peek('+') && !peek('-'))
                return true;
            char t_operator = m_source[m_at++];
            ScriptValue t_right;
            if (!multiplicative(t_right))
                return false;
            // A string or array on either side makes + join texts. Working left to right, 1 + 2 +
            // 'px' gives 3px, while 'a' + 1 + 2 gives a12. Minus has no text form, so '5' - 2 is
            // 3.
            if (t_operator == '+' && (r_value.kind == ScriptValue::kString || t_right.kind == ScriptValue::kString ||
                                      r_value.kind == ScriptValue::kArray || t_right.kind == ScriptValue::kArray))
                r_value = Text(ScriptValueText(r_value) + ScriptValueText(t_right));
            else if (t_operator == '+')
                r_value = Number(NumberOf(r_value) + NumberOf(t_right));
            else
                r_value = Number(NumberOf(r_value) - NumberOf(t_right));
        }
    }

    bool multiplicative(ScriptValue &r_value)
    {
        if (!unary(r_value))
            return false;
        for (;;)
        {
            skipSpace();
            if (!peek('*') && !peek('/') && !peek('%'))
                return true;
            char t_operator = m_source[m_at++];
            ScriptValue t_right;
            if (!unary(t_right))
                return false;
            double a = NumberOf(r_value), b = NumberOf(t_right);
            // Division by zero follows floating point and gives an infinity or NaN, not an error.
            // The remainder takes the sign of the left operand: -7 % 3 is -1.
            r_value = Number(t_operator == '*' ? a * b : t_operator == '/' ? a / b : std::fmod(a, b));
        }
    }

    bool unary(ScriptValue &r_value)
    {
        if (accept('-'))
        {
            // Calling itself lets prefixes stack: !!'a' is first false, then true.
            if (!unary(r_value))
                return false;
            r_value = Number(-NumberOf(r_value));
            return true;
        }
        if (accept('!'))
        {
            if (!unary(r_value))
                return false;
            r_value = Boolean(!Truthy(r_value));
            return true;
        }
        return primary(r_value);
    }

    bool primary(ScriptValue &r_value)
    {
        skipSpace();
        if (atEnd())
            return fail("SyntaxError: Unexpected end of script");
        char c = m_source[m_at];
        if (c == '(')
        {
            m_at++;
            if (!expression(r_value))
                return false;
            return accept(')') || fail("SyntaxError: Expected ')'");
        }
        if (c == '[')
        {
            m_at++;
            std::vector<ScriptValue> t_items;
            if (!list(']', t_items))
                return false;
            r_value = ScriptValue();
            r_value.kind = ScriptValue::kArray;
            r_value.items = std::move(t_items);
            return true;
        }
        if (c == '\'' || c == '"')
            return string(r_value);
        if ((c >= '0' && c <= '9') || c == '.')
        {
            const char *t_start = m_source.c_str() + m_at;
            char *t_end = nullptr;
            // Reading on the terminated text lets strtod find the end of the number by itself. A
            // minus sign has already been taken by unary. A lone point converts nothing and is
            // reported.
            double t_number = std::strtod(t_start, &t_end);
            if (t_end == t_start)
                return fail("SyntaxError: Unexpected token '.'");
            m_at += size_t(t_end - t_start);
            r_value = Number(t_number);
            return true;
        }
        std::string t_path;
        if (!path(t_path))
            return fail(std::string("SyntaxError: Unexpected token '") + c + "'");
        // The literal words are read as paths like other names, so they must be sorted out before
        // the call and the lookup below.
        if (t_path == "true" || t_path == "false")
        {
            r_value = Boolean(t_path == "true");
            return true;
        }
        if (t_path == "null" || t_path == "undefined")
        {
            r_value = ScriptValue();
            r_value.kind = t_path == "null" ? ScriptValue::kNull : ScriptValue::kUndefined;
            return true;
        }
        if (accept('('))
            return call(t_path, r_value);
        return read(t_path, r_value);
    }

    // Items up to the closing character, separated by commas.
    bool list(char p_close, std::vector<ScriptValue> &r_items)
    {
        // The caller has already consumed the opening character. Only an empty list may close
        // here; in [1,] the comma demands another item, and the closing bracket is then an
        // unexpected token.
        if (accept(p_close))
            return true;
        for (;;)
        {
            ScriptValue t_item;
            if (!expression(t_item))
                return false;
            r_items.push_back(std::move(t_item));
            if (accept(p_close))
                return true;
            if (!accept(','))
                return fail("SyntaxError: Unexpected token");
        }
    }

    bool string(ScriptValue &r_value)
    {
        // The opening quote is remembered, so the other kind of quote can stand inside the string
        // unescaped.
        char t_quote = m_source[m_at++];
        std::string t_text;
        while (!atEnd() && m_source[m_at] != t_quote)
        {
            char c = m_source[m_at++];
            if (c == '\\' && !atEnd())
            {
                char e = m_source[m_at++];
                // Besides the three control characters, an escaped character stands for itself,
                // which covers quotes and the backslash.
                c = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
            }
            t_text.push_back(c);
        }
        if (atEnd())
            return fail("SyntaxError: Unexpected EOF");
        m_at++;
        r_value = Text(std::move(t_text));
        return true;
    }

    // Names joined by dots.
    bool path(std::string &r_path)
    {
        skipSpace();
        size_t t_start = m_at;
        for (;;)
        {
            size_t t_name = m_at;
            // The cast matters: isalnum is undefined for the negative values that bytes of
            // non-ASCII text have where char is signed.
            while (!atEnd() && (std::isalnum(static_cast<unsigned char>(m_source[m_at])) || m_source[m_at] == '_' ||
                                m_source[m_at] == '$'))
                m_at++;
            // An empty name or one starting with a digit, as in a..b or a.1, rejects the entire
            // path and puts the cursor back where it stood. No error is recorded, so the caller
            // decides whether that is a failure.
            if (m_at == t_name || std::isdigit(static_cast<unsigned char>(m_source[t_name])))
            {
                m_at = t_start;
                return false;
            }
            if (!peek('.'))
                break;
            m_at++;
        }
        r_path = m_source.substr(t_start, m_at - t_start);
        return true;
    }

    bool read(const std::string &p_path, ScriptValue &r_value)
    {
        if (p_path == "document.title")
            r_value = Text(m_page.title);
        else if (p_path == "document.URL" || p_path == "location.href" || p_path == "window.location.href")
            r_value = Text(m_page.url);
        else if (p_path.rfind("document.body.style.", 0) == 0)
        {
            auto t_found = m_page.styles.find(p_path.substr(std::strlen("document.body.style.")));
            // A style that was not set reads as an empty string, not as undefined.
            r_value = Text(t_found != m_page.styles.end() ? t_found->second : std::string());
        }
        else
            return fail("ReferenceError: Can't find variable: " + p_path.substr(0, p_path.find('.')));
        return true;
    }

    // Values are stored as their text, so assigning 5 to the title makes it '5'. The URL can be
    // read but not set; assigning to it ends in the error below.
    bool assign(const std::string &p_path, const ScriptValue &p_value)
    {
        if (p_path == "document.title")
            m_page.title = ScriptValueText(p_value);
        else if (p_path.rfind("document.body.style.", 0) == 0)
            m_page.styles[p_path.substr(std::strlen("document.body.style."))] = ScriptValueText(p_value);
        else
            return fail("ReferenceError: Can't find variable: " + p_path.substr(0, p_path.find('.')));
        return true;
    }

    bool call(const std::string &p_path, ScriptValue &r_value)
    {
        std::vector<ScriptValue> t_arguments;
        // Arguments are evaluated before the name is looked up, so their own effects happen even
        // if the call then fails.
        if (!list(')', t_arguments))
            return false;
        // A handler hands back no result, so its call yields undefined.
        r_value = ScriptValue();
        if (p_path == "document.getElementById")
        {
            // Only its textContent is known.
            std::string t_text;
            bool t_found = !t_arguments.empty() && ElementText(m_page.markup, ScriptValueText(t_arguments[0]), t_text);
            if (!accept('.'))
                return fail("TypeError: an element is not a value here");
            std::string t_member;
            if (!path(t_member) || (t_member != "textContent" && t_member != "innerText"))
                return fail("TypeError: undefined is not an object");
            // A missing element is reported only after the member is known, because the message
            // quotes it.
            if (!t_found)
                return fail("TypeError: null is not an object (evaluating 'document.getElementById(...)." +
                            t_member + "')");
            r_value = Text(t_text);
            return true;
        }
        // The full dotted path has to equal a handler's name. The callback runs right here, before
        // the rest of the script is read.
        for (const std::string &t_handler : m_page.handlers)
            if (t_handler == p_path)
            {
                m_call(t_handler, t_arguments);
                return true;
            }
        return fail("ReferenceError: Can't find variable: " + p_path.substr(0, p_path.find('.')));
    }

    const std::string &m_source;
    PageState &m_page;
    const HandlerCall &m_call;
    // Index of the next unread character. It does not pass the size of m_source; reads of m_source
    // check atEnd or an index bound first.
    size_t m_at = 0;
    std::string m_error;
};

}  // namespace

bool RunScript(const std::string &p_source, PageState &x_page, const HandlerCall &p_call, ScriptValue &r_value,
               std::string &r_error)
{
    return Reader(p_source, x_page, p_call).program(r_value, r_error);
}

std::string ScriptValueText(const ScriptValue &p_value)
{
    switch (p_value.kind)
    {
    case ScriptValue::kUndefined:
        return "undefined";
    case ScriptValue::kNull:
        return "null";
    case ScriptValue::kBool:
        return p_value.boolean ? "true" : "false";
    case ScriptValue::kNumber:
        return NumberText(p_value.number);
    case ScriptValue::kString:
        return p_value.text;
    case ScriptValue::kArray:
    {
        std::string t_text;
        for (size_t i = 0; i < p_value.items.size(); i++)
        {
            if (i > 0)
                t_text += ",";
            ScriptValue::Kind t_kind = p_value.items[i].kind;
            // Null and undefined items leave an empty place: [1,null,2] becomes 1,,2. A nested
            // array adds its own commas, so [1,[2,3]] becomes 1,2,3.
            if (t_kind != ScriptValue::kUndefined && t_kind != ScriptValue::kNull)
                t_text += ScriptValueText(p_value.items[i]);
        }
        return t_text;
    }
    }
    return std::string();
}

std::string PageTitle(const std::string &p_markup)
{
    // The tag is searched without its closing bracket so that one with attributes is found too.
    // Each following step passes npos on, so a missing piece anywhere gives an empty title.
    size_t t_open = FindCaseless(p_markup, "<title", 0);
    size_t t_start = t_open != std::string::npos ? p_markup.find('>', t_open) : std::string::npos;
    size_t t_end = t_start != std::string::npos ? FindCaseless(p_markup, "</title", t_start) : std::string::npos;
    if (t_end == std::string::npos)
        return std::string();
    std::string t_title;
    for (size_t i = t_start + 1; i < t_end; i++)
    {
        char c = p_markup[i];
        bool t_space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!t_space)
            t_title.push_back(c);
        else if (!t_title.empty() && t_title.back() != ' ')
            t_title.push_back(' ');
    }
    // Folding leaves at most one space at the end, so removing one is enough.
    if (!t_title.empty() && t_title.back() == ' ')
        t_title.pop_back();
    return t_title;
}

std::vector<std::string> PageScripts(const std::string &p_markup)
{
    std::vector<std::string> t_scripts;
    size_t t_at = 0;
    for (;;)
    {
        size_t t_open = FindCaseless(p_markup, "<script", t_at);
        if (t_open == std::string::npos)
            break;
        size_t t_start = p_markup.find('>', t_open);
        if (t_start == std::string::npos)
            break;
        size_t t_end = FindCaseless(p_markup, "</script", t_start);
        // A script element without an end tag is dropped, and the scripts gathered before it are
        // still returned.
        if (t_end == std::string::npos)
            break;
        std::string t_tag = p_markup.substr(t_open, t_start - t_open);
        // An element that names an outside source has no body to run and is left out; the scan
        // still moves past it.
        if (FindCaseless(t_tag, " src=", 0) == std::string::npos)
            t_scripts.push_back(p_markup.substr(t_start + 1, t_end - t_start - 1));
        t_at = t_end + 1;
    }
    return t_scripts;
}

}  // namespace cefpagemodel
