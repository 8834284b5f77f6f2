// The foundation's printf: the C library formats runs of ordinary conversions,
// "%@" and "%*@" insert foundation values.

#include "foundation/c-locale.h"
#include "foundation/string-private.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// Runs up to this size are formatted on the stack; longer ones go to the heap.
constexpr size_t kStackBufferSize = 256;

// The size written between the precision and the conversion letter. SkipArgument needs it to take
// a value of the right type off the argument list; the C library reads the same letters again from
// the run's own text.
enum class Length
{
    kNone,
    kChar,      // hh
    kShort,     // h
    kLong,      // l
    kLongLong,  // ll
    kLongDouble,  // L
    kIntMax,    // j
    kSize,      // z
    kPtrDiff,   // t
};

// One parsed "%" directive (not "%%").
struct Directive
{
    // A star stands for an argument that comes before the converted one. Before "@" the width star
    // takes a TQRange pointer instead of an int.
    bool star_width;
    bool star_precision;
    Length length;
    char conversion;
};

bool IsFlag(char c)
{
    return c == ' ' || c == '0' || c == '#' || c == '+' || c == '-';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Parses the directive after a "%"; false when it is not of the format language.
bool ParseDirective(const char *&x_cursor, Directive &r_directive)
{
    // Works on a copy, so a refused directive leaves x_cursor alone. For "-*.3lld" the flag goes
    // first, then the star, ".3", "ll" and "d", which gives star_width, kLongLong and 'd'.
    const char *p = x_cursor;
    r_directive = Directive{false, false, Length::kNone, 0};

    while (IsFlag(*p))
        p++;

    // Written digits take no argument, so they are stepped over unrecorded, here and in the
    // precision.
    if (*p == '*')
    {
        r_directive.star_width = true;
        p++;
    }
    else
        while (IsDigit(*p))
            p++;

    if (*p == '.')
    {
        p++;
        if (*p == '*')
        {
            r_directive.star_precision = true;
            p++;
        }
        else
            while (IsDigit(*p))
                p++;
    }

    switch (*p)
    {
        case 'h':
            p++;
            r_directive.length = Length::kShort;
            if (*p == 'h')
            {
                p++;
                r_directive.length = Length::kChar;
            }
            break;
        case 'l':
            p++;
            r_directive.length = Length::kLong;
            if (*p == 'l')
            {
                p++;
                r_directive.length = Length::kLongLong;
            }
            break;
        case 'L':
            p++;
            r_directive.length = Length::kLongDouble;
            break;
        case 'j':
            p++;
            r_directive.length = Length::kIntMax;
            break;
        case 'z':
            p++;
            r_directive.length = Length::kSize;
            break;
        case 't':
            p++;
            r_directive.length = Length::kPtrDiff;
            break;
        default:
            break;
    }

    // A format that ends too early, as in "50%", meets its NUL here and is refused, and so is a
    // letter not listed, such as "n".
    switch (*p)
    {
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'c':
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        case 's': case 'p': case '@':
            r_directive.conversion = *p;
            x_cursor = p + 1;
            return true;
        default:
            return false;
    }
}

bool IsFloatConversion(char c)
{
    switch (c)
    {
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
            return true;
        default:
            return false;
    }
}

// Steps the argument list past the value of a C conversion, by the type the
// C library reads for it.
void SkipArgument(const Directive &directive, va_list &x_args)
{
    // Width, precision, value: the order in which printf reads them. A wrong type or order here
    // would shift the arguments of everything after this directive.
    if (directive.star_width)
        (void)va_arg(x_args, int);
    if (directive.star_precision)
        (void)va_arg(x_args, int);

    switch (directive.conversion)
    {
        case 's':
        case 'p':
            (void)va_arg(x_args, void *);
            return;
        case 'c':
            (void)va_arg(x_args, int);
            return;
        default:
            break;
    }

    if (IsFloatConversion(directive.conversion))
    {
        // A float passed through "..." arrives as a double, so the other lengths share one case.
        if (directive.length == Length::kLongDouble)
            (void)va_arg(x_args, long double);
        else
            (void)va_arg(x_args, double);
        return;
    }

    switch (directive.length)
    {
        case Length::kLong:
            (void)va_arg(x_args, long);
            break;
        case Length::kLongLong:
        case Length::kLongDouble:  // the C library reads "L" integers as long long
            (void)va_arg(x_args, long long);
            break;
        case Length::kIntMax:
            (void)va_arg(x_args, intmax_t);
            break;
        case Length::kSize:
            (void)va_arg(x_args, size_t);
            break;
        case Length::kPtrDiff:
            (void)va_arg(x_args, ptrdiff_t);
            break;
        // char and short values arrive promoted to int, so kChar and kShort end here together with
        // kNone. Unsigned conversions take the signed type of the same size.
        default:
            (void)va_arg(x_args, int);
            break;
    }
}

// Formats one run with the C library and appends its text as native
// characters. Failures of the scratch buffers leave no pending error.
bool AppendRun(TQStringRef string, const char *run, size_t run_length, bool has_conversion, bool has_float,
               va_list args)
{
    // Text without a "%" is appended as it stands. "%%" counts as a conversion because the C
    // library has to turn it into one "%".
    if (!has_conversion)
        return TQStringAppendNativeChars(string, reinterpret_cast<const char_t *>(run), uindex_t(run_length));

    char t_format_stack[kStackBufferSize];
    char *t_format = t_format_stack;
    // The run is a slice of a longer format, so it is copied to get a NUL of its own: 255
    // characters still fit the stack, 256 need the heap.
    if (run_length >= sizeof(t_format_stack))
    {
        t_format = static_cast<char *>(malloc(run_length + 1));
        if (t_format == nullptr)
            return false;
    }
    memcpy(t_format, run, run_length);
    t_format[run_length] = '\0';

    char t_output_stack[kStackBufferSize];
    char *t_output = t_output_stack;
    // Formatting uses up a va_list, so each attempt gets a fresh copy and args stays at the run's
    // first argument.
    va_list t_args;
    va_copy(t_args, args);
    // Numbers are written with "." whatever the user's locale.
    auto t_print = has_float ? TQCLocaleVsnprintf : vsnprintf;
    int t_length = t_print(t_output_stack, sizeof(t_output_stack), t_format, t_args);
    va_end(t_args);
    // The C library returns the full length without the NUL even when it cut the output. 255 fits;
    // at 256 the last character was lost, so the run is formatted again into 257 bytes.
    if (t_length >= 0 && size_t(t_length) >= sizeof(t_output_stack))
    {
        t_output = static_cast<char *>(malloc(size_t(t_length) + 1));
        if (t_output != nullptr)
        {
            va_copy(t_args, args);
            t_length = t_print(t_output, size_t(t_length) + 1, t_format, t_args);
            va_end(t_args);
        }
    }

    // A failed allocation leaves t_output null and a failed conversion a negative length; both
    // skip the append but still reach the frees below. The bytes, those of "%s" included, are
    // taken as native characters, not as UTF-8.
    bool t_success = t_output != nullptr && t_length >= 0 &&
                     TQStringAppendNativeChars(string, reinterpret_cast<const char_t *>(t_output), uindex_t(t_length));

    if (t_output != t_output_stack)
        free(t_output);
    if (t_format != t_format_stack)
        free(t_format);
    return t_success;
}

// Inserts a value: a string as it is, null as "(null)", anything else by its
// description; a range, when given, picks part of that text.
bool AppendValue(TQStringRef string, TQValueRef value, const TQRange *range)
{
    // Whichever branch sets it, t_text holds a reference of its own, so the one release below fits
    // them all.
    TQStringRef t_text;
    if (value == nullptr)
        t_text = TQValueRetain(TQSTR("(null)"));
    else if (TQValueGetTypeCode(value) == kTQValueTypeCodeString)
        t_text = TQValueRetain(static_cast<TQStringRef>(value));
    else if (!TQValueCopyDescription(value, t_text))
        return false;

    bool t_success;
    if (range != nullptr)
        t_success = TQStringAppendSubstring(string, t_text, *range);
    else
        t_success = TQStringAppend(string, t_text);
    TQValueRelease(t_text);
    return t_success;
}

// Splits the format at its "%@" directives. A round takes one run of text and ordinary
// conversions, which AppendRun formats whole, and then the value behind it: "x=%d, %@!" gives the
// run "x=%d, ", a value, and in a second round the run "!". The scan must leave x_args at the
// value's arguments, so it skips what the run reads from its own copy. A failure can leave earlier
// text in the string, which TQStringFormatV then throws away.
bool FormatInto(TQStringRef string, const char *format, va_list &x_args)
{
    const char *p = format;
    while (*p != '\0')
    {
        // The run's arguments start here; the scan steps x_args past them.
        va_list t_run_args;
        va_copy(t_run_args, x_args);

        const char *t_run = p;
        const char *t_run_end = nullptr;
        bool t_has_conversion = false;
        bool t_has_float = false;
        // Zeroed, so a round that ends at the format's NUL does not look for a value.
        Directive t_value_directive{};
        bool t_failed = false;

        while (t_run_end == nullptr)
        {
            if (*p == '\0')
            {
                t_run_end = p;
                break;
            }
            if (*p != '%')
            {
                p++;
                continue;
            }
            if (p[1] == '%')
            {
                t_has_conversion = true;
                p += 2;
                continue;
            }

            const char *t_directive_start = p;
            const char *t_cursor = p + 1;
            Directive t_directive;
            if (!ParseDirective(t_cursor, t_directive))
            {
                t_failed = true;
                break;
            }
            if (t_directive.conversion == '@')
            {
                // The run stops before the directive while p goes past it. In "%@%@" both runs are
                // empty, and AppendRun is not called for them.
                t_run_end = t_directive_start;
                t_value_directive = t_directive;
                p = t_cursor;
                break;
            }

            SkipArgument(t_directive, x_args);
            t_has_conversion = true;
            t_has_float = t_has_float || IsFloatConversion(t_directive.conversion);
            p = t_cursor;
        }

        if (!t_failed && t_run_end != t_run)
            t_failed = !AppendRun(string, t_run, size_t(t_run_end - t_run), t_has_conversion, t_has_float, t_run_args);
        va_end(t_run_args);
        if (t_failed)
            return false;

        if (t_value_directive.conversion == '@')
        {
            // The star of "%*@" takes a pointer to a range; a null one picks the whole text.
            const TQRange *t_range = nullptr;
            if (t_value_directive.star_width)
                t_range = static_cast<const TQRange *>(va_arg(x_args, void *));
            // A "*" precision has no meaning here; its int is taken and ignored.
            if (t_value_directive.star_precision)
                (void)va_arg(x_args, int);
            TQValueRef t_value = static_cast<TQValueRef>(va_arg(x_args, void *));
            if (!AppendValue(string, t_value, t_range))
                return false;
        }
    }
    return true;
}

}  // namespace

bool TQStringFormatV(TQStringRef &r_string, const char *format, va_list args)
{
    TQStringRef t_string;
    if (!TQStringCreateMutable(0, t_string))
        return false;

    va_list t_args;
    // FormatInto moves the list through a reference. Where va_list is an array type, a parameter
    // of that type is really a pointer and cannot be bound to it; a local copy can.
    va_copy(t_args, args);
    bool t_success = FormatInto(t_string, format, t_args);
    va_end(t_args);

    // TQStringCopyAndRelease takes the mutable string over on success; otherwise it is still owned
    // here and has to be released.
    if (!t_success || !TQStringCopyAndRelease(t_string, r_string))
    {
        TQValueRelease(t_string);
        return false;
    }
    return true;
}

bool TQStringFormat(TQStringRef &r_string, const char *format, ...)
{
    va_list t_args;
    va_start(t_args, format);
    bool t_success = TQStringFormatV(r_string, format, t_args);
    va_end(t_args);
    return t_success;
}

// Formats into a string of its own first, so a bad directive leaves the target as it was.
bool TQStringAppendFormatV(TQStringRef string, const char *format, va_list args)
{
    TQStringRef t_formatted;
    if (!TQStringFormatV(t_formatted, format, args))
        return false;
    bool t_success = TQStringAppend(string, t_formatted);
    TQValueRelease(t_formatted);
    return t_success;
}

bool TQStringAppendFormat(TQStringRef string, const char *format, ...)
{
    va_list t_args;
    va_start(t_args, format);
    bool t_success = TQStringAppendFormatV(string, format, t_args);
    va_end(t_args);
    return t_success;
}
