// New-style externals: a descriptor with a handler table, handlers that take
// and give values through external variables, and the rules by which those
// values turn into text and numbers.

#include "engine/extensions/externals-v1.h"

#include "engine/objects/object/object.h"
#include "engine/runtime/exec-errors.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/number-format.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler-call.h"
#include "engine/script/variable.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// Carries script calls into a native library and script values across that boundary. TQExternalV1
// reads the library's descriptor in prepare, runs its initializer in initialize, dispatches calls
// in handle and shuts the library down in finalize, and the descriptor has to be in place before
// handlers are listed or called. For each call, handle wraps the parameters in variable objects,
// runs the native function under a guard, then hands the result or an error back to the script.
// The conversion functions at the end turn values into text, whole numbers, reals and booleans,
// and report problems as numeric codes. g_external_it is shared state: it holds the calling
// handler's "it" while a native handler runs, and is null when the caller has none.
TQExternalVariable *g_external_it = nullptr;

namespace
{

// Arguments and result arrive as variable objects that handle creates and deletes. A false return
// marks the call as failed, and the result's text then becomes the error hint.
typedef bool (*Handler)(TQExternalVariable **arguments, uint32_t count, TQExternalVariable *result);

// One row of the library's handler table. The table carries no length: a row whose type is 0 ends
// it.
struct HandlerEntry
{
    // 1 is a command and 2 a function, and handle declines a call whose kind doesn't match.
    uint32_t type;
    const char *name;
    Handler handler;
};

// Read directly from memory the library supplies, so the order and width of the fields are a
// binary contract. The two unused fields keep the later ones at their offsets. Both name and
// handlers may be null.
struct Descriptor
{
    uint32_t unused_1;
    uint32_t unused_2;
    const char *name;
    const HandlerEntry *handlers;
};

// Signatures of the symbols fetched by name through lookup. The casts there check nothing, so
// these types must match what the library exports.
typedef const Descriptor *(*Describe)();
typedef bool (*Initialize)(const void *interface);
typedef void (*Finalize)();

// These codes leave the conversion functions as plain numbers, so renumbering one changes what
// callers receive.
constexpr uint32_t kCodeSuccess = 0;
constexpr uint32_t kCodeFailed = 1;
constexpr uint32_t kCodeNotANumber = 10;
constexpr uint32_t kCodeNotAnInteger = 11;
constexpr uint32_t kCodeArrayAsText = 12;
constexpr uint32_t kCodeNotABoolean = 9;
constexpr uint32_t kCodeRange = 16;

// Holds a value of its own, used for results and for arguments that have no container. It keeps
// one reference from construction to destruction, and getValue lends that reference without adding
// another.
class ValueVariable : public TQExternalVariable
{
public:
    ValueVariable(TQValueRef value, bool transient) : m_value(TQValueRetain(value)), m_transient(transient) {}
    ~ValueVariable() override { TQValueRelease(m_value); }
    bool isTransient() const override { return m_transient; }
    bool isTemporary() const override { return true; }
    TQValueRef getValue() override { return m_value; }
    bool setValue(TQValueRef value) override
    {
        TQValueRef t_old = m_value;
        // The new value is retained before the old one is released, so setting a variable to the
        // value it already holds can't destroy that value in between.
        m_value = TQValueRetain(value);
        TQValueRelease(t_old);
        return true;
    }

private:
    TQValueRef m_value;
    bool m_transient;
};

// Passes reads and writes through to a script container, so what a handler assigns lands in the
// caller's variable. The container is borrowed and has to outlive this object.
class ScriptVariable : public TQExternalVariable
{
public:
    explicit ScriptVariable(TQContainer *container) : m_container(container) {}
    bool isTransient() const override { return false; }
    bool isTemporary() const override { return false; }
    TQValueRef getValue() override { return m_container->fetch(); }
    bool setValue(TQValueRef value) override
    {
        // Without a running context there is nothing to pass to set, so the value is stored
        // directly in the container.
        if (TQCurrentContext == nullptr)
            return m_container->store(value);
        return m_container->set(*TQCurrentContext, value, kTQVariableModeInto);
    }

private:
    TQContainer *m_container;
};

bool IsSpace(unichar_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int DigitValue(unichar_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // 99 is above every base in use, so the digit loop stops on any other character. Letters stop
    // it in base 10 too, since 'a' gives 10, which isn't below 10.
    return 99;
}

// Decides whether a leading 0 means base 8. Bits 28 and 29 of options choose: 0 follows the
// running context's setting (off without a context), 1 forces octal on, and 2 or 3 force it off.
// With octal on "010" reads as 8, otherwise as 10.
bool OctalInForce(uint32_t options)
{
    switch ((options >> 28) & 3)
    {
    case 0:
        return TQCurrentContext != nullptr && TQCurrentContext->getConvertOctals();
    case 1:
        return true;
    default:
        return false;
    }
}

// The whole number's range check; the magnitude is already known to fit
// 32 bits unsigned.
uint32_t ApplySign(bool negative, double magnitude, bool is_cardinal, uint32_t &r_bits)
{
    // A cardinal accepts 0 to 4294967295. "-0" passes because its magnitude is zero, while "-1" is
    // out of range.
    if (is_cardinal)
    {
        if (negative && magnitude != 0)
            return kCodeRange;
        if (magnitude > 4294967295.0)
            return kCodeRange;
        r_bits = uint32_t(magnitude);
        return kCodeSuccess;
    }
    // The negative side reaches one further than the positive: -2147483648 is accepted, 2147483648
    // is not.
    if (negative ? magnitude > 2147483648.0 : magnitude > 2147483647.0)
        return kCodeRange;
    // Negating in 64 bits keeps 2147483648 representable on the way to its negative. r_bits then
    // carries the two's complement pattern, so -1 is stored as 4294967295.
    int64_t t_value = negative ? -int64_t(magnitude) : int64_t(magnitude);
    r_bits = uint32_t(int32_t(t_value));
    return kCodeSuccess;
}

// Sign, prefix and digits from position x_at; the magnitude as a double so
// an overflow of 32 bits shows.
uint32_t ParseWhole(TQStringRef text, uindex_t &x_at, uint32_t options, bool allow_point, bool &r_negative,
                    double &r_magnitude)
{
    uindex_t t_length = TQStringGetLength(text);
    uindex_t i = x_at;
    r_negative = false;
    if (i < t_length && (TQStringGetCharAtIndex(text, i) == '+' || TQStringGetCharAtIndex(text, i) == '-'))
        r_negative = TQStringGetCharAtIndex(text, i++) == '-';
    uint32_t t_base = 10;
    // The prefix is skipped before the start of the digits is noted, so "0x" with nothing after it
    // counts as having no digits.
    if (i + 1 < t_length && TQStringGetCharAtIndex(text, i) == '0' &&
        (TQStringGetCharAtIndex(text, i + 1) == 'x' || TQStringGetCharAtIndex(text, i + 1) == 'X'))
    {
        t_base = 16;
        i += 2;
    }
    else if (i < t_length && TQStringGetCharAtIndex(text, i) == '0' && OctalInForce(options))
        t_base = 8;
    uindex_t t_digits_start = i;
    double t_value = 0;
    while (i < t_length && DigitValue(TQStringGetCharAtIndex(text, i)) < int(t_base))
    {
        t_value = t_value * t_base + DigitValue(TQStringGetCharAtIndex(text, i));
        i++;
    }
    if (i == t_digits_start)
        return kCodeNotANumber;
    // A decimal part is tolerated only if it is all zeros: "12.00" and "12." give 12, while
    // "12.50" stops at the 5 with kCodeNotAnInteger. Text such as ".5" has already failed for want
    // of a digit before the point.
    if (allow_point && t_base == 10 && i < t_length && TQStringGetCharAtIndex(text, i) == '.')
    {
        i++;
        while (i < t_length && DigitValue(TQStringGetCharAtIndex(text, i)) < 10)
            if (TQStringGetCharAtIndex(text, i++) != '0')
                return kCodeNotAnInteger;
    }
    if (t_value > 4294967295.0)
        return kCodeRange;
    // The position and magnitude are written only on success, and the position then sits just past
    // the number. Callers check what follows it, because "12abc" parses here as 12.
    x_at = i;
    r_magnitude = t_value;
    return kCodeSuccess;
}

uindex_t SkipSpace(TQStringRef text, uindex_t at)
{
    while (at < TQStringGetLength(text) && IsSpace(TQStringGetCharAtIndex(text, at)))
        at++;
    return at;
}

uint32_t WithText(TQValueRef value, uint32_t options, TQStringRef &r_text)
{
    return TQExternalTextOfValue(value, options, r_text);
}

// Owns neither the descriptor nor its strings, which stay in the library's memory. getName,
// listHandlers and handle all read through m_descriptor, so prepare must have succeeded before
// they are used.
class TQExternalV1 : public TQExternal
{
public:
    explicit TQExternalV1(TQSLibraryRef library) : TQExternal(library) {}

    const char *getName() const override { return m_descriptor->name != nullptr ? m_descriptor->name : ""; }

    uint32_t getHandlerKind(uint32_t index) const override
    {
        return m_descriptor->handlers[index].type == 1 ? kTQHandlerKindCommand : kTQHandlerKindFunction;
    }

    bool listHandlers(ListCallback callback, void *context) const override
    {
        // A null table lists nothing and still returns true. The position i given to the callback
        // is the same index that getHandlerKind and handle use, and a callback that returns false
        // ends the listing with false.
        for (uint32_t i = 0; m_descriptor->handlers != nullptr && m_descriptor->handlers[i].type != 0; i++)
            if (!callback(context, getHandlerKind(i), m_descriptor->handlers[i].name, true, i))
                return false;
        return true;
    }

    TQMessageStatus handle(TQObject *object, uint32_t kind, uint32_t index, TQParameter *parameters) override;

    bool prepare() override
    {
        Describe t_describe = reinterpret_cast<Describe>(lookup("TQExternalDescribe"));
        m_descriptor = t_describe();
        return m_descriptor != nullptr;
    }

    bool initialize() override
    {
        Initialize t_initialize = reinterpret_cast<Initialize>(lookup("TQExternalInitialize"));
        if (t_initialize == nullptr)
            return true;
        if (!t_initialize(TQExternalInterfaceTable()))
            return false;
        m_ready = true;
        return true;
    }

    void finalize() override
    {
        Finalize t_finalize = reinterpret_cast<Finalize>(lookup("TQExternalFinalize"));
        if (t_finalize != nullptr)
            t_finalize();
        m_ready = false;
    }

private:
    const Descriptor *m_descriptor = nullptr;
    // Set once the library's own initializer has returned true and cleared by finalize. While it
    // is false, handle reports an error and doesn't enter the library.
    bool m_ready = false;
};

TQMessageStatus TQExternalV1::handle(TQObject *, uint32_t kind, uint32_t index, TQParameter *parameters)
{
    const HandlerEntry &t_entry = m_descriptor->handlers[index];
    // Commands and functions are kept apart: a command entry called as a function is left as not
    // handled, with no error recorded.
    if (!((kind == kTQHandlerKindCommand && t_entry.type == 1) || (kind == kTQHandlerKindFunction && t_entry.type == 2)))
        return kTQMessageStatusNotHandled;
    // Stands in when no script context is running, so the "it" lookup and the result below have a
    // context to work on.
    TQExecContext t_empty;
    TQExecContext &t_caller = TQCurrentContext != nullptr ? *TQCurrentContext : t_empty;
    if (!m_ready)
    {
        TQStringRef t_name = nullptr;
        if (TQExternalCreateString(getName(), false, t_name))
        {
            if (TQExecErrors != nullptr)
                TQExecErrors->addWithValue(kTQExecErrorExternalNotInitialized, 0, 0, t_name);
            TQValueRelease(t_name);
        }
        return kTQMessageStatusError;
    }

    uint32_t t_count = 0;
    for (TQParameter *t_parameter = parameters; t_parameter != nullptr; t_parameter = t_parameter->next)
        t_count++;
    TQExternalVariable **t_arguments = new (std::nothrow) TQExternalVariable *[t_count == 0 ? 1 : t_count];
    if (t_arguments == nullptr)
        return kTQMessageStatusError;
    bool t_ok = true;
    // Counts the variables actually created, so after a failed allocation the cleanup loop deletes
    // just those and never touches an unfilled slot.
    uint32_t t_made = 0;
    for (TQParameter *t_parameter = parameters; t_ok && t_parameter != nullptr; t_parameter = t_parameter->next)
    {
        // A parameter with a container is wrapped so the handler can write back to it. Any other
        // is passed as a value, with the empty string in place of null, and writes to it end with
        // the call.
        TQExternalVariable *t_variable =
            t_parameter->getContainer() != nullptr
                ? TQExternalVariableCreateScript(t_parameter->getContainer())
                : TQExternalVariableCreateValue(
                      t_parameter->getValue() != nullptr ? t_parameter->getValue() : kTQEmptyString, false);
        t_ok = t_variable != nullptr;
        if (t_ok)
            t_arguments[t_made++] = t_variable;
    }
    TQExternalVariable *t_result = t_ok ? TQExternalVariableCreateValue(kTQEmptyString, false) : nullptr;
    TQMessageStatus t_status = kTQMessageStatusError;
    if (t_result != nullptr)
    {
        // "it" of the calling handler, for the context query.
        TQContainer t_it_container;
        TQContainer *t_it_slot = &t_it_container;
        TQVariableReference *t_it = t_caller.getItReference();
        TQExternalVariable *t_it_variable = nullptr;
        if (t_it != nullptr && t_it->evalContainer(t_caller, t_it_slot))
            t_it_variable = TQExternalVariableCreateScript(t_it_slot);
        // The previous pointer is saved and put back, so a handler call nested inside another gets
        // its own "it" and the outer one finds its own again afterwards.
        TQExternalVariable *t_saved_it = g_external_it;
        g_external_it = t_it_variable;

        // Starts as false so that a guarded run that ends before the assignment counts as a
        // failure.
        bool t_done = false;
        TQExternalRunGuarded([&]() { t_done = t_entry.handler(t_arguments, t_made, t_result); });

        g_external_it = t_saved_it;
        delete t_it_variable;
        // Borrowed from t_result, so it has to be used before t_result is deleted below.
        TQValueRef t_value = t_result->getValue();
        if (t_done)
        {
            TQResultSetValue(t_caller, t_value != nullptr ? t_value : kTQEmptyString);
            t_status = kTQMessageStatusHandled;
        }
        else if (TQExecErrors != nullptr)
        {
            TQStringRef t_hint = nullptr;
            // What the handler left in its result serves as the error hint. An array has no text
            // form here, so in that case the error is recorded without one.
            if (TQExternalTextOfValue(t_value, 0, t_hint) == kCodeSuccess)
            {
                TQExecErrors->addWithValue(kTQExecErrorExternalHandlerFailed, 0, 0, t_hint);
                TQValueRelease(t_hint);
            }
            else
                TQExecErrors->addCode(kTQExecErrorExternalHandlerFailed, 0, 0);
        }
        delete t_result;
    }
    // The library must not keep its arguments past the call.
    for (uint32_t i = 0; i < t_made; i++)
        delete t_arguments[i];
    delete[] t_arguments;
    return t_status;
}

}  // namespace

TQExternalVariable::~TQExternalVariable()
{
    // Whatever fills buffer has to allocate it with malloc, calloc or realloc to match this free.
    // A null buffer is fine.
    std::free(buffer);
}

// Returns null when memory runs out. Otherwise the caller must delete the variable, which takes
// its own reference to the value and leaves the caller's untouched.
TQExternalVariable *TQExternalVariableCreateValue(TQValueRef value, bool transient)
{
    return new (std::nothrow) ValueVariable(value, transient);
}

TQExternalVariable *TQExternalVariableCreateScript(TQContainer *container)
{
    return new (std::nothrow) ScriptVariable(container);
}

TQExternal *TQExternalV1Create(TQSLibraryRef library)
{
    return new (std::nothrow) TQExternalV1(library);
}

// ---- conversions ----

uint32_t TQExternalTextOfValue(TQValueRef value, uint32_t options, TQStringRef &r_text)
{
    // On success the caller owns one reference to r_text and must release it, which is why even
    // constant and existing strings are retained below. A null value is treated like the null type
    // and gives the empty string.
    r_text = nullptr;
    switch (value != nullptr ? TQValueGetTypeCode(value) : kTQValueTypeCodeNull)
    {
    case kTQValueTypeCodeNull:
        r_text = TQValueRetain(kTQEmptyString);
        return kCodeSuccess;
    case kTQValueTypeCodeBoolean:
        r_text = TQValueRetain(value == kTQTrue ? TQSTR("true") : TQSTR("false"));
        return kCodeSuccess;
    case kTQValueTypeCodeNumber:
    {
        double t_real = TQNumberFetchAsReal(static_cast<TQNumberRef>(value));
        const char *t_format = nullptr;
        // Bits 26 and 27 of options pick a fixed printf format. 0 leaves t_format null, and the
        // number then follows the script's own number format.
        switch ((options >> 26) & 3)
        {
        case 1:
            t_format = "%f";
            break;
        case 2:
            t_format = "%e";
            break;
        case 3:
            t_format = "%0.16g";
            break;
        default:
            break;
        }
        if (t_format == nullptr)
        {
            // t_number_format may refer into this object, so it has to stay in scope until
            // TQRealFormat has returned.
            TQExecContext t_defaults;
            const TQNumberFormat &t_number_format =
                TQCurrentContext != nullptr ? TQCurrentContext->number_format : t_defaults.number_format;
            return TQRealFormat(t_real, t_number_format, r_text) ? kCodeSuccess : kCodeFailed;
        }
        // Large enough for "%f" on the largest double, which needs 309 digits, a sign, a point and
        // six decimals.
        char t_buffer[400];
        int t_length = std::snprintf(t_buffer, sizeof t_buffer, t_format, t_real);
        if (t_length < 0 || size_t(t_length) >= sizeof t_buffer)
            return kCodeFailed;
        return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_buffer), uindex_t(t_length), r_text)
                   ? kCodeSuccess
                   : kCodeFailed;
    }
    case kTQValueTypeCodeName:
        r_text = TQValueRetain(TQNameGetString(static_cast<TQNameRef>(value)));
        return kCodeSuccess;
    case kTQValueTypeCodeString:
        r_text = static_cast<TQStringRef>(TQValueRetain(value));
        return kCodeSuccess;
    case kTQValueTypeCodeData:
    {
        TQDataRef t_data = static_cast<TQDataRef>(value);
        return TQStringCreateWithNativeChars(TQDataGetBytePtr(t_data), TQDataGetLength(t_data), r_text) ? kCodeSuccess
                                                                                                        : kCodeFailed;
    }
    case kTQValueTypeCodeArray:
        return kCodeArrayAsText;
    default:
    {
        // Other kinds read as the script would see them.
        TQExecContext t_defaults;
        TQExecContext &t_context = TQCurrentContext != nullptr ? *TQCurrentContext : t_defaults;
        return t_context.convertToString(value, r_text) ? kCodeSuccess : kCodeFailed;
    }
    }
}

uint32_t TQExternalIntegerOfValue(TQValueRef value, uint32_t options, bool is_cardinal, uint32_t &r_bits)
{
    if (value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeNumber)
    {
        double t_real = TQNumberFetchAsReal(static_cast<TQNumberRef>(value));
        double t_whole;
        // Splitting the absolute value lets one tolerance serve both signs. A fraction within
        // about 2.2e-15 of a whole number is taken as rounding noise: 2.9999999999999996 becomes 3
        // and 3.000000000000001 also becomes 3, but 0.5 is kCodeNotAnInteger. Infinity has a zero
        // fraction and fails the range check instead.
        double t_fraction = std::modf(std::fabs(t_real), &t_whole);
        if (t_fraction > 1 - 2.220446e-15)
            t_whole += 1;
        else if (t_fraction >= 2.220446e-15)
            return kCodeNotAnInteger;
        if (t_whole > 4294967296.0)
            return kCodeRange;
        return ApplySign(t_real < 0, t_whole, is_cardinal, r_bits);
    }
    TQStringRef t_text = nullptr;
    uint32_t t_code = WithText(value, options, t_text);
    if (t_code != kCodeSuccess)
        return t_code;
    // Other types go through their text, so null, empty or blank input ends as kCodeNotANumber,
    // and an array has already returned kCodeArrayAsText.
    uindex_t t_at = SkipSpace(t_text, 0);
    bool t_negative = false;
    double t_magnitude = 0;
    t_code = t_at == TQStringGetLength(t_text) ? kCodeNotANumber
                                               : ParseWhole(t_text, t_at, options, true, t_negative, t_magnitude);
    // Only white space may follow the number: " 12 " is accepted, "12 3" is not.
    if (t_code == kCodeSuccess && SkipSpace(t_text, t_at) != TQStringGetLength(t_text))
        t_code = kCodeNotANumber;
    // The text is released on every path after the conversion, before the sign and range are
    // settled.
    TQValueRelease(t_text);
    return t_code == kCodeSuccess ? ApplySign(t_negative, t_magnitude, is_cardinal, r_bits) : t_code;
}

// r_real is meaningful only when kCodeSuccess is returned, since it may be written before the
// trailing text is checked.
uint32_t TQExternalRealOfValue(TQValueRef value, uint32_t options, double &r_real)
{
    if (value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeNumber)
    {
        r_real = TQNumberFetchAsReal(static_cast<TQNumberRef>(value));
        return kCodeSuccess;
    }
    TQStringRef t_text = nullptr;
    uint32_t t_code = WithText(value, options, t_text);
    if (t_code != kCodeSuccess)
        return t_code;
    uindex_t t_length = TQStringGetLength(t_text);
    uindex_t t_at = SkipSpace(t_text, 0);
    // A second position looks past the sign for a prefix, while t_at stays on the sign so that
    // ParseWhole or strtod reads it itself.
    uindex_t t_number = t_at;
    if (t_number < t_length &&
        (TQStringGetCharAtIndex(t_text, t_number) == '+' || TQStringGetCharAtIndex(t_text, t_number) == '-'))
        t_number++;
    bool t_hex = t_number + 1 < t_length && TQStringGetCharAtIndex(t_text, t_number) == '0' &&
                 (TQStringGetCharAtIndex(t_text, t_number + 1) == 'x' ||
                  TQStringGetCharAtIndex(t_text, t_number + 1) == 'X');
    bool t_octal = !t_hex && t_number < t_length && TQStringGetCharAtIndex(t_text, t_number) == '0' &&
                   OctalInForce(options);
    t_code = kCodeNotANumber;
    if (t_at == t_length)
        t_code = kCodeNotANumber;
    else if (t_hex || t_octal)
    {
        bool t_negative = false;
        double t_magnitude = 0;
        // Prefixed numbers share the whole number parser, so "-0x10" gives -16 and a magnitude
        // above 4294967295 is kCodeRange, although a double could hold it.
        t_code = ParseWhole(t_text, t_at, options, false, t_negative, t_magnitude);
        if (t_code == kCodeSuccess)
            r_real = t_negative ? -t_magnitude : t_magnitude;
    }
    else
    {
        char t_buffer[384];
        uindex_t t_count = 0;
        // Copies one byte per character, so an offset in the buffer is also an offset in the text.
        // Characters outside ASCII become '?', which stops strtod there. Text beyond 383
        // characters isn't read as digits, and unless it is white space the check below rejects
        // it.
        while (t_at + t_count < t_length && t_count < 383)
        {
            unichar_t t_char = TQStringGetCharAtIndex(t_text, t_at + t_count);
            t_buffer[t_count++] = t_char < 128 ? char(t_char) : '?';
        }
        t_buffer[t_count] = '\0';
        char *t_end = nullptr;
        double t_real = std::strtod(t_buffer, &t_end);
        // strtod leaves t_end at the start when it finds no number, which tells that case apart
        // from a real zero.
        if (t_end != t_buffer)
        {
            t_at += uindex_t(t_end - t_buffer);
            t_code = kCodeSuccess;
            r_real = t_real;
        }
    }
    if (t_code == kCodeSuccess && SkipSpace(t_text, t_at) != t_length)
        t_code = kCodeNotANumber;
    TQValueRelease(t_text);
    return t_code;
}

uint32_t TQExternalBooleanOfValue(TQValueRef value, bool &r_boolean)
{
    if (value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeBoolean)
    {
        r_boolean = value == kTQTrue;
        return kCodeSuccess;
    }
    TQStringRef t_text = nullptr;
    // Any failure to get text, an array included, is reported as kCodeNotABoolean instead of the
    // text conversion's own code.
    if (TQExternalTextOfValue(value, 0, t_text) != kCodeSuccess)
        return kCodeNotABoolean;
    uint32_t t_code = kCodeNotABoolean;
    // The whole text has to match, ignoring case. White space isn't skipped as it is for numbers,
    // and "1" or an empty string is not a boolean.
    if (TQStringIsEqualToCString(t_text, "true", kTQStringCompareCaselessNormalized))
    {
        r_boolean = true;
        t_code = kCodeSuccess;
    }
    else if (TQStringIsEqualToCString(t_text, "false", kTQStringCompareCaselessNormalized))
    {
        r_boolean = false;
        t_code = kCodeSuccess;
    }
    TQValueRelease(t_text);
    return t_code;
}
