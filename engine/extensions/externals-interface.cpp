// The engine interface table of new-style externals: version 7 and 31
// operations, each answering a result code.

#include "engine/extensions/engine-module.h"
#include "engine/extensions/externals-v1.h"

#include "engine/exec/message-sending.h"
#include "engine/objects/object/chunk-objects.h"
#include "engine/objects/control/control.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/notify.h"
#include "engine/runtime/object-text.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/exec-context.h"
#include "engine/script/error-list.h"
#include "engine/script/handler-call.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"
#include "engine/script/property-ids.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/text-utilities.h"

#include <cstdlib>
#include <cstring>

namespace
{

typedef TQExternalVariable Variable;

// Result codes cross the table as plain numbers, so a value may not change even though the list is
// neither complete nor in order (18 follows 26).
enum : uint32_t
{
    kSuccess = 0,
    kFailed = 1,
    kNotAvailable = 2,
    kNullVariable = 3,
    kNullValue = 4,
    kNullIterator = 5,
    kBadType = 8,
    kNulInCString = 13,
    kNotAnArray = 14,
    kUnknownVariableQuery = 19,
    kUnknownContextQuery = 20,
    kNullObject = 23,
    kNullMessage = 25,
    kNullArguments = 26,
    kNoSuchObject = 18,
    kNullReference = 24,
    kBadReference = 27,
    kObjectGone = 29,
    kNoDefaultStack = 30,
    kScriptError = 32,
    kExitToTop = 33,
    kNullProperty = 34,
    kNullPropertyValue = 35,
    kUnknownInterfaceQuery = 36,
};

// The low byte of an options word. It decides what the accompanying void pointer points to: a
// Variable, a plain byte or number, a counted struct (5, 7, 9), a string pointer (6, 8, 10) or a
// single char (22).
enum : uint32_t
{
    kTypeVariable = 0,
    kTypeBoolean = 1,
    kTypeInteger = 2,
    kTypeCardinal = 3,
    kTypeReal = 4,
    kTypeNativeChars = 5,
    kTypeNativeCString = 6,
    kTypeUTF8Chars = 7,
    kTypeUTF8CString = 8,
    kTypeUTF16Chars = 9,
    kTypeUTF16CString = 10,
    kTypeNativeChar = 22,
};

// Object types above this one are controls, which draw themselves.
constexpr int32_t kLastNonControlType = 47;

// The counted form of native and UTF-8 text. The length is in bytes and leaves out any terminator.
struct Chars
{
    const char *chars;
    uint32_t length;
};

// The counted form of UTF-16 text; the count is in 16-bit units, not bytes.
struct CodeUnits
{
    const unichar_t *units;
    uint32_t count;
};

// Entries can be called while no script runs, when TQCurrentContext is null. They then share one
// static context whose state lasts from call to call, so an entry that causes a script error has
// to put its status back.
TQExecContext &Context()
{
    static TQExecContext s_defaults;
    return TQCurrentContext != nullptr ? *TQCurrentContext : s_defaults;
}

bool CaseSensitive(uint32_t options)
{
    // The top two bits choose the comparison: 0 follows the context, 1 is case-sensitive, 2 and 3
    // are not. For example 0x40000000 shifts down to 1 and gives true, 0x80000000 to 2 and gives
    // false.
    switch ((options >> 30) & 3)
    {
    case 0:
        return Context().getCaseSensitive();
    case 1:
        return true;
    default:
        return false;
    }
}

uint32_t Give(Variable *variable, TQValueRef value)
{
    // The caller's reference is used up whether or not the variable takes the value, so callers
    // pass a newly made value and do not release it. Null counts as a failure.
    bool t_ok = value != nullptr && variable->setValue(value);
    if (value != nullptr)
        TQValueRelease(value);
    return t_ok ? kSuccess : kFailed;
}

// The text a value pointer of the type describes; 8 for other types.
uint32_t TextOfPointer(uint32_t type, const void *pointer, TQStringRef &r_text)
{
    bool t_ok;
    switch (type)
    {
    case kTypeNativeChars:
    {
        const Chars *t_chars = static_cast<const Chars *>(pointer);
        t_ok = TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_chars->chars), t_chars->length, r_text);
        break;
    }
    // For the C string types the pointer is the address of the caller's string pointer, hence the
    // extra dereference. The counted types point at a struct instead, and kTypeNativeChar points
    // straight at the character.
    case kTypeNativeCString:
        t_ok = TQExternalCreateString(*static_cast<const char *const *>(pointer), false, r_text);
        break;
    case kTypeUTF8Chars:
    {
        const Chars *t_chars = static_cast<const Chars *>(pointer);
        t_ok = TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_chars->chars), t_chars->length,
                                       kTQStringEncodingUTF8, false, r_text);
        break;
    }
    case kTypeUTF8CString:
        t_ok = TQExternalCreateString(*static_cast<const char *const *>(pointer), true, r_text);
        break;
    case kTypeUTF16Chars:
    {
        const CodeUnits *t_units = static_cast<const CodeUnits *>(pointer);
        t_ok = TQStringCreateWithChars(t_units->units, t_units->count, r_text);
        break;
    }
    case kTypeUTF16CString:
        t_ok = TQStringCreateWithWString(*static_cast<const unichar_t *const *>(pointer), r_text);
        break;
    case kTypeNativeChar:
        t_ok = TQStringCreateWithNativeChars(static_cast<const char_t *>(pointer), 1, r_text);
        break;
    default:
        return kBadType;
    }
    return t_ok ? kSuccess : kFailed;
}

// Writes the text in the type; native buffers of type 5 and 6 are lent
// through the variable's buffer when one is given, else handed over.
uint32_t WriteText(TQStringRef text, uint32_t type, void *pointer, Variable *lender)
{
    switch (type)
    {
    case kTypeNativeChars:
    case kTypeNativeCString:
    {
        char *t_native = nullptr;
        // The copy is released with std::free on the failing path below and when a lender replaces
        // it, so it has to come from malloc.
        if (!TQExternalCopyNativeCString(text, t_native))
            return kFailed;
        // The NFC copy has the length of its native form.
        TQStringRef t_normal = nullptr;
        uindex_t t_length = TQStringNormalizedCopyNFC(text, t_normal) ? TQStringGetLength(t_normal) : 0;
        if (t_normal != nullptr)
            TQValueRelease(t_normal);
        // A C string ends at its first NUL, so text with one inside cannot be passed in type 6.
        // For "a", NUL, "b" strlen gives 1 against a length of 3 and the answer is 13; type 5
        // hands over the same text with length 3.
        if (type == kTypeNativeCString && std::strlen(t_native) != t_length)
        {
            std::free(t_native);
            return kNulInCString;
        }
        // The lender keeps a single buffer. Lending a new one frees the last, so a native text
        // pointer from an earlier fetch of the same variable is dead after the next fetch of type
        // 5 or 6.
        if (lender != nullptr)
        {
            std::free(lender->buffer);
            lender->buffer = t_native;
        }
        if (type == kTypeNativeChars)
            *static_cast<Chars *>(pointer) = Chars{t_native, uint32_t(t_length)};
        else
            *static_cast<char **>(pointer) = t_native;
        return kSuccess;
    }
    case kTypeUTF8Chars:
    case kTypeUTF8CString:
    {
        char *t_utf8 = nullptr;
        uindex_t t_count = 0;
        if (!TQStringConvertToUTF8(text, t_utf8, t_count))
            return kFailed;
        // The converted text belongs to the foundation's allocator and is given back to it below.
        // The receiver gets a malloc block like the native one, with a byte added for the
        // terminator.
        char *t_copy = static_cast<char *>(std::malloc(size_t(t_count) + 1));
        if (t_copy != nullptr)
        {
            std::memcpy(t_copy, t_utf8, t_count);
            t_copy[t_count] = '\0';
        }
        TQMemoryDeallocate(t_utf8);
        if (t_copy == nullptr)
            return kFailed;
        if (type == kTypeUTF8Chars)
            *static_cast<Chars *>(pointer) = Chars{t_copy, uint32_t(t_count)};
        else
            *static_cast<char **>(pointer) = t_copy;
        return kSuccess;
    }
    case kTypeUTF16Chars:
    case kTypeUTF16CString:
    {
        uindex_t t_count = TQStringGetLength(text);
        // One unit more than the text, for the zero written after the loop: "ab" takes three units
        // and is reported with a count of 2. The size is worked out in size_t so that a long text
        // does not overflow a narrower type.
        unichar_t *t_units = static_cast<unichar_t *>(std::malloc((size_t(t_count) + 1) * sizeof(unichar_t)));
        if (t_units == nullptr)
            return kFailed;
        for (uindex_t i = 0; i < t_count; i++)
            t_units[i] = TQStringGetCharAtIndex(text, i);
        t_units[t_count] = 0;
        if (type == kTypeUTF16Chars)
            *static_cast<CodeUnits *>(pointer) = CodeUnits{t_units, uint32_t(t_count)};
        else
            *static_cast<unichar_t **>(pointer) = t_units;
        return kSuccess;
    }
    case kTypeNativeChar:
    {
        // Just the first native character is passed on. Empty text gives the terminator, so the
        // caller receives a zero byte.
        char *t_native = nullptr;
        if (!TQExternalCopyNativeCString(text, t_native))
            return kFailed;
        *static_cast<char *>(pointer) = t_native[0];
        std::free(t_native);
        return kSuccess;
    }
    default:
        return kBadType;
    }
}

// ---- entry 1 ----

struct Deferred
{
    void (*callback)(void *);
    void *context;
};

uint32_t MainThreadCall(void (*callback)(void *), void *context, uint32_t options)
{
    // Either of the bits 0x10 and 0x20 asks for a direct call on the calling thread, and no other
    // bit may go with them: 0x10 runs the callback now, 0x11 leaves 1 after masking and is
    // refused.
    if ((options & 0x30) != 0)
    {
        if ((options & ~uint32_t(0x30)) != 0)
            return kNotAvailable;
        callback(context);
        return kSuccess;
    }
    // A queued call needs bit 0 or bit 2, so 0 and 2 are refused. Bit 0 turns waiting off, bit 2
    // turns safe off and bit 1 makes the call abandonable: 1 gives no wait but safe, 4 gives wait
    // but not safe, 5 gives neither.
    if ((options & 5) == 0)
        return kNotAvailable;
    bool t_wait = (options & 1) == 0;
    bool t_safe = (options & 4) == 0;
    bool t_abandonable = (options & 2) != 0;
    // The cast passes through void (*)() as a neutral function type. Calling the result is sound
    // only while TQNotifyCallback has the callback's own signature, one context pointer and no
    // return value.
    TQNotifyCallback t_callback = reinterpret_cast<TQNotifyCallback>(reinterpret_cast<void (*)()>(callback));
    return TQNotifyPush(t_callback, context, t_wait, t_safe, t_abandonable) ? kSuccess : kFailed;
}

// ---- variables ----

uint32_t VariableCreate(Variable **r_variable)
{
    // A new variable holds the empty string rather than no value, so it can be read or appended to
    // at once. The caller gives it back through VariableRelease.
    if (r_variable == nullptr)
        return kNullVariable;
    *r_variable = TQExternalVariableCreateValue(kTQEmptyString, true);
    return *r_variable != nullptr ? kSuccess : kFailed;
}

uint32_t VariableRetain(Variable *variable)
{
    if (variable == nullptr)
        return kNullVariable;
    variable->references++;
    return kSuccess;
}

uint32_t VariableRelease(Variable *variable)
{
    if (variable == nullptr)
        return kNullVariable;
    // The last release deletes the variable, so its pointer must not be used afterwards; a caller
    // that shares it needs a VariableRetain for each further holder.
    if (--variable->references == 0)
        delete variable;
    return kSuccess;
}

uint32_t VariableQuery(Variable *variable, uint32_t query, void *r_answer)
{
    if (variable == nullptr)
        return kNullVariable;
    TQValueRef t_value = variable->getValue();
    TQValueTypeCode t_code = t_value != nullptr ? TQValueGetTypeCode(t_value) : kTQValueTypeCodeNull;
    // The query also sets the width of the answer: one byte for 1, 2, 5, 6 and 7, a 32-bit integer
    // for 3 and 4. An unknown query writes nothing.
    switch (query)
    {
    case 1:
        *static_cast<uint8_t *>(r_answer) = variable->isTransient();
        return kSuccess;
    case 2:
        *static_cast<uint8_t *>(r_answer) = variable->isTemporary();
        return kSuccess;
    case 3:
    {
        // This relies on the order of the type codes: those up to kTQValueTypeCodeData answer 1,
        // except numbers, which answer 2. Arrays answer 4, and other codes beyond Data keep 0.
        int32_t t_kind = 0;
        if (t_code <= kTQValueTypeCodeData)
            t_kind = t_code == kTQValueTypeCodeNumber ? 2 : 1;
        else if (t_code == kTQValueTypeCodeArray)
            t_kind = 4;
        *static_cast<int32_t *>(r_answer) = t_kind;
        return kSuccess;
    }
    // The reference count is reported for transient variables; the others answer 0.
    case 4:
        *static_cast<int32_t *>(r_answer) = variable->isTransient() ? int32_t(variable->references) : 0;
        return kSuccess;
    // An empty value passes as an array here, matching ArrayOf, which reads it as an array without
    // keys.
    case 5:
        *static_cast<uint8_t *>(r_answer) = t_code == kTQValueTypeCodeArray || TQValueIsEmpty(t_value);
        return kSuccess;
    case 6:
        *static_cast<uint8_t *>(r_answer) =
            TQValueIsEmpty(t_value) ||
            (t_code == kTQValueTypeCodeArray && TQArrayIsSequence(static_cast<TQArrayRef>(t_value)));
        return kSuccess;
    case 7:
        *static_cast<uint8_t *>(r_answer) = TQValueIsEmpty(t_value);
        return kSuccess;
    default:
        return kUnknownVariableQuery;
    }
}

uint32_t VariableClear(Variable *variable)
{
    if (variable == nullptr)
        return kNullVariable;
    // Clearing stores the empty string; the variable itself and its references stay.
    return variable->setValue(kTQEmptyString) ? kSuccess : kFailed;
}

uint32_t VariableExchange(Variable *variable, Variable *other)
{
    if (variable == nullptr || other == nullptr)
        return kNullVariable;
    // The retain keeps the first value alive after setValue has replaced it, until the other
    // variable has taken it. A variable without a value takes part as the empty string.
    TQValueRef t_mine = TQValueRetain(variable->getValue() != nullptr ? variable->getValue() : kTQEmptyString);
    bool t_ok = variable->setValue(other->getValue() != nullptr ? other->getValue() : kTQEmptyString) &&
                other->setValue(t_mine);
    TQValueRelease(t_mine);
    return t_ok ? kSuccess : kFailed;
}

uint32_t VariableStore(Variable *variable, uint32_t options, void *pointer)
{
    if (variable == nullptr)
        return kNullVariable;
    if (pointer == nullptr)
        return kNullValue;
    // Storing looks at the low byte alone. The remaining option bits, which fetching and appending
    // pass on to the conversions, have no effect here.
    uint32_t t_type = options & 0xff;
    TQNumberRef t_number = nullptr;
    switch (t_type)
    {
    case kTypeVariable:
    {
        TQValueRef t_value = static_cast<Variable *>(pointer)->getValue();
        return variable->setValue(t_value != nullptr ? t_value : kTQEmptyString) ? kSuccess : kFailed;
    }
    // Any byte other than zero stores true, so 2 and 255 do too.
    case kTypeBoolean:
        return variable->setValue(*static_cast<uint8_t *>(pointer) != 0 ? kTQTrue : kTQFalse) ? kSuccess : kFailed;
    case kTypeInteger:
        if (!TQNumberCreateWithInteger(*static_cast<int32_t *>(pointer), t_number))
            return kFailed;
        return Give(variable, t_number);
    case kTypeCardinal:
        if (!TQNumberCreateWithUnsignedInteger(*static_cast<uint32_t *>(pointer), t_number))
            return kFailed;
        return Give(variable, t_number);
    case kTypeReal:
        if (!TQNumberCreateWithReal(*static_cast<double *>(pointer), t_number))
            return kFailed;
        return Give(variable, t_number);
    // Text types are turned into a string first. An unknown type also ends up here and comes back
    // from TextOfPointer as kBadType, with the variable unchanged.
    default:
    {
        TQStringRef t_text = nullptr;
        uint32_t t_code = TextOfPointer(t_type, pointer, t_text);
        return t_code == kSuccess ? Give(variable, t_text) : t_code;
    }
    }
}

uint32_t VariableFetch(Variable *variable, uint32_t options, void *pointer)
{
    if (variable == nullptr)
        return kNullVariable;
    if (pointer == nullptr)
        return kNullValue;
    TQValueRef t_value = variable->getValue();
    uint32_t t_type = options & 0xff;
    switch (t_type)
    {
    case kTypeVariable:
        return static_cast<Variable *>(pointer)->setValue(t_value != nullptr ? t_value : kTQEmptyString) ? kSuccess
                                                                                                         : kFailed;
    case kTypeBoolean:
    {
        // The conversion goes into a local, here and in the number cases below, so the caller's
        // memory is left as it was when the value does not convert.
        bool t_boolean = false;
        uint32_t t_code = TQExternalBooleanOfValue(t_value, t_boolean);
        if (t_code == kSuccess)
            *static_cast<uint8_t *>(pointer) = t_boolean ? 1 : 0;
        return t_code;
    }
    case kTypeInteger:
    case kTypeCardinal:
    {
        // Signed and unsigned results share one 32-bit pattern: -1 fetched as an integer is stored
        // as 0xffffffff, which the caller reads back through its int32_t as -1.
        uint32_t t_bits = 0;
        uint32_t t_code = TQExternalIntegerOfValue(t_value, options, t_type == kTypeCardinal, t_bits);
        if (t_code == kSuccess)
            *static_cast<uint32_t *>(pointer) = t_bits;
        return t_code;
    }
    case kTypeReal:
    {
        double t_real = 0;
        uint32_t t_code = TQExternalRealOfValue(t_value, options, t_real);
        if (t_code == kSuccess)
            *static_cast<double *>(pointer) = t_real;
        return t_code;
    }
    default:
    {
        // The type is checked before the value is converted, so an unsupported one answers
        // kBadType whatever the variable holds. Type 11 is above 10 and not 22 and is refused; 22
        // passes.
        if (t_type > kTypeUTF16CString && t_type != kTypeNativeChar)
            return kBadType;
        TQStringRef t_text = nullptr;
        uint32_t t_code = TQExternalTextOfValue(t_value, options, t_text);
        if (t_code != kSuccess)
            return t_code;
        // Naming the variable as lender decides who frees the text. Native text of types 5 and 6
        // stays with the variable and the caller must not free it; UTF-8 and UTF-16 blocks pass to
        // the caller.
        t_code = WriteText(t_text, t_type, pointer, variable);
        TQValueRelease(t_text);
        return t_code;
    }
    }
}

uint32_t VariableAppend(Variable *variable, uint32_t options, void *pointer)
{
    if (variable == nullptr)
        return kNullVariable;
    if (pointer == nullptr)
        return kNullValue;
    // Appending works on text for every type, so adding the integer 5 to a variable holding 12
    // gives "125", not 17. The suffix is made before the variable is read, and a bad type
    // therefore leaves the variable alone.
    uint32_t t_type = options & 0xff;
    TQStringRef t_suffix = nullptr;
    uint32_t t_code = kSuccess;
    TQNumberRef t_number = nullptr;
    switch (t_type)
    {
    case kTypeVariable:
        t_code = TQExternalTextOfValue(static_cast<Variable *>(pointer)->getValue(), options, t_suffix);
        break;
    case kTypeBoolean:
        // The constant is retained because the suffix is released at the end, like the newly made
        // strings of the other cases.
        t_suffix = TQValueRetain(*static_cast<uint8_t *>(pointer) != 0 ? TQSTR("true") : TQSTR("false"));
        break;
    case kTypeInteger:
        t_code = TQStringFormat(t_suffix, "%d", *static_cast<int32_t *>(pointer)) ? kSuccess : kFailed;
        break;
    case kTypeCardinal:
        t_code = TQStringFormat(t_suffix, "%u", *static_cast<uint32_t *>(pointer)) ? kSuccess : kFailed;
        break;
    case kTypeReal:
        // A real goes through a number value so that the options shape its text in the same way as
        // the variable's own. The integer cases print their digits directly and do not look at the
        // options.
        t_code = TQNumberCreateWithReal(*static_cast<double *>(pointer), t_number) ? kSuccess : kFailed;
        if (t_code == kSuccess)
        {
            t_code = TQExternalTextOfValue(t_number, options, t_suffix);
            TQValueRelease(t_number);
        }
        break;
    default:
        t_code = TextOfPointer(t_type, pointer, t_suffix);
        break;
    }
    if (t_code != kSuccess)
        return t_code;
    // The variable's old text and the suffix are joined in a new string, so appending a variable
    // to itself is fine. The variable is set by Give as the last step, and a failure before that
    // keeps its old value.
    TQStringRef t_text = nullptr;
    t_code = TQExternalTextOfValue(variable->getValue(), options, t_text);
    TQStringRef t_joined = nullptr;
    if (t_code == kSuccess)
        t_code = TQStringCreateWithStrings(t_joined, t_text, t_suffix) ? kSuccess : kFailed;
    if (t_text != nullptr)
        TQValueRelease(t_text);
    TQValueRelease(t_suffix);
    return t_code == kSuccess ? Give(variable, t_joined) : t_code;
}

// Fills the two unused slots. They must hold a function so that the later entries keep their
// positions and a call gets an answer instead of jumping through null.
uint32_t NeverAvailable()
{
    return kNotAvailable;
}

// ---- arrays ----

uint32_t ArrayOf(Variable *variable, TQArrayRef &r_array, bool &r_empty)
{
    if (variable == nullptr)
        return kNullVariable;
    TQValueRef t_value = variable->getValue();
    if (t_value == nullptr)
        return kNullValue;
    // Both out parameters are set from here on; after an earlier return they must not be read. The
    // array is borrowed from the variable and stays valid only while the variable keeps that
    // value.
    r_array = nullptr;
    r_empty = false;
    if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeArray)
    {
        r_array = static_cast<TQArrayRef>(t_value);
        return kSuccess;
    }
    // An empty value succeeds with a null array and r_empty raised. A real array without keys has
    // already left above with r_empty false, so the flag means "no array yet", not "no keys".
    if (TQValueIsEmpty(t_value))
    {
        r_empty = true;
        return kSuccess;
    }
    return kNotAnArray;
}

uint32_t ArrayKeyCount(Variable *variable, uint32_t *r_count)
{
    TQArrayRef t_array;
    bool t_empty;
    uint32_t t_code = ArrayOf(variable, t_array, t_empty);
    // On an error the count is left untouched.
    if (t_code == kSuccess)
        *r_count = t_empty ? 0 : TQArrayGetCount(t_array);
    return t_code;
}

// The key as text from a pointer to a C string pointer: native for type 6,
// UTF-8 for type 8.
uint32_t KeyOfPointer(uint32_t options, const void *pointer, TQNameRef &r_key)
{
    uint32_t t_type = options & 0xff;
    if ((t_type != kTypeNativeCString && t_type != kTypeUTF8CString) || pointer == nullptr)
        return kBadType;
    TQStringRef t_text = nullptr;
    // The reference to t_text goes into the name, and the caller has to release r_key.
    if (!TQExternalCreateString(*static_cast<const char *const *>(pointer), t_type == kTypeUTF8CString, t_text) ||
        !TQNameCreateAndRelease(t_text, r_key))
        return kFailed;
    return kSuccess;
}

uint32_t ArrayIterate(Variable *variable, uint32_t *x_iterator, uint32_t options, void *key_pointer,
                      Variable **r_element)
{
    if (variable == nullptr)
        return kNullVariable;
    if (x_iterator == nullptr)
        return kNullIterator;
    TQArrayRef t_array;
    bool t_empty;
    uint32_t t_code = ArrayOf(variable, t_array, t_empty);
    // A variable that is no array, or holds nothing, sends the iterator back to 0.
    if (t_code != kSuccess || t_empty)
    {
        *x_iterator = 0;
        return t_code;
    }
    // Without a key pointer no step is taken: the call merely confirms that the value is an array.
    // Asking for the element without its key is refused.
    if (key_pointer == nullptr)
        return r_element != nullptr ? kNullVariable : kSuccess;
    // The step is made on a local cursor, and x_iterator is updated after the key and element have
    // been delivered. A call that fails on the key's type can thus be repeated for the same key
    // with another type.
    uindex_t t_cursor = *x_iterator;
    TQNameRef t_key = nullptr;
    TQValueRef t_value = nullptr;
    if (!TQArrayIterate(t_array, t_cursor, t_key, t_value))
        return kSuccess;
    // Keys are names, so the typed forms are conversions of the key's text: the key "3" can be
    // read as the integer 3, while "red" has no integer form.
    TQStringRef t_key_text = TQNameGetString(t_key);
    uint32_t t_type = options & 0xff;
    switch (t_type)
    {
    case kTypeVariable:
        t_code = static_cast<Variable *>(key_pointer)->setValue(t_key_text) ? kSuccess : kFailed;
        break;
    case kTypeBoolean:
    {
        bool t_boolean = false;
        t_code = TQExternalBooleanOfValue(t_key_text, t_boolean);
        if (t_code == kSuccess)
            *static_cast<uint8_t *>(key_pointer) = t_boolean;
        break;
    }
    case kTypeInteger:
    case kTypeCardinal:
        t_code = TQExternalIntegerOfValue(t_key_text, options, t_type == kTypeCardinal,
                                          *static_cast<uint32_t *>(key_pointer));
        break;
    case kTypeReal:
        t_code = TQExternalRealOfValue(t_key_text, options, *static_cast<double *>(key_pointer));
        break;
    case kTypeNativeChars:
    case kTypeNativeCString:
    case kTypeUTF8CString:
        // There is no lender for a key, so the caller owns the buffer and has to free it.
        t_code = WriteText(t_key_text, t_type, key_pointer, nullptr);
        break;
    default:
        t_code = kBadType;
        break;
    }
    if (t_code != kSuccess)
        return t_code;
    // The element is optional. When asked for, it is a new variable that the caller must give back
    // through VariableRelease.
    if (r_element != nullptr)
    {
        *r_element = TQExternalVariableCreateValue(t_value, true);
        if (*r_element == nullptr)
            return kFailed;
    }
    *x_iterator = uint32_t(t_cursor);
    return kSuccess;
}

// The variable's array as a copy that may change, put back by the caller.
uint32_t MutableArrayOf(Variable *variable, bool create, TQArrayRef &r_array, bool &r_empty)
{
    TQArrayRef t_array;
    uint32_t t_code = ArrayOf(variable, t_array, r_empty);
    if (t_code != kSuccess)
        return t_code;
    // Success with a null array means that the variable is empty and nothing was to be created;
    // callers have to test for this before using it.
    r_array = nullptr;
    if (r_empty && !create)
        return kSuccess;
    // The borrowed array may be shared with other holders of the same value, so changes are made
    // on a copy. The caller owns the result and must release it after putting it back.
    bool t_ok = r_empty ? TQArrayCreateMutable(r_array) : TQArrayMutableCopy(t_array, r_array);
    return t_ok ? kSuccess : kFailed;
}

uint32_t ArrayRemoveKey(Variable *variable, uint32_t options, void *key_pointer)
{
    TQArrayRef t_array = nullptr;
    bool t_empty;
    uint32_t t_code = MutableArrayOf(variable, false, t_array, t_empty);
    // An empty variable has no key to remove, so the call succeeds before the key pointer is even
    // looked at.
    if (t_code != kSuccess || t_empty)
        return t_code;
    TQNameRef t_key = nullptr;
    t_code = KeyOfPointer(options, key_pointer, t_key);
    if (t_code == kSuccess)
    {
        // The changed copy is put back only after the removal has worked, so a failed removal
        // leaves the variable's array as it was. Both failures answer kScriptError here, not
        // kFailed.
        t_code = TQArrayRemoveValue(t_array, CaseSensitive(options), t_key) && variable->setValue(t_array)
                     ? kSuccess
                     : kScriptError;
        TQValueRelease(t_key);
    }
    TQValueRelease(t_array);
    return t_code;
}

uint32_t ArrayLookupKey(Variable *variable, uint32_t options, void *key_pointer, bool create, Variable **r_element)
{
    TQArrayRef t_array = nullptr;
    bool t_empty;
    uint32_t t_code = MutableArrayOf(variable, create, t_array, t_empty);
    if (t_code != kSuccess)
        return t_code;
    // Looking up a key in an empty variable without creating is no error: the element is null and
    // the code is success.
    if (t_array == nullptr)
    {
        *r_element = nullptr;
        return kSuccess;
    }
    TQNameRef t_key = nullptr;
    t_code = KeyOfPointer(options, key_pointer, t_key);
    TQValueRef t_value = nullptr;
    if (t_code == kSuccess)
    {
        bool t_case = CaseSensitive(options);
        // Without create, a missing key leaves t_value null. With create, an empty string is
        // stored under the key and the copy is put back: looking up "b" in an array holding just
        // "a" leaves both keys and gives an empty element. A key that exists leaves the variable
        // alone.
        if (!TQArrayFetchValue(t_array, t_case, t_key, t_value))
        {
            t_value = nullptr;
            if (create)
                t_code = TQArrayStoreValue(t_array, t_case, t_key, kTQEmptyString) && variable->setValue(t_array)
                             ? kSuccess
                             : kFailed;
            if (create)
                t_value = kTQEmptyString;
        }
        TQValueRelease(t_key);
    }
    // Success with a null element tells the caller that the key is missing. The element is made
    // before the array is released, because t_value is borrowed from that array.
    if (t_code == kSuccess)
    {
        *r_element = t_value != nullptr ? TQExternalVariableCreateValue(t_value, true) : nullptr;
        if (t_value != nullptr && *r_element == nullptr)
            t_code = kFailed;
    }
    TQValueRelease(t_array);
    return t_code;
}

// ---- objects ----

uint32_t ObjectResolve(const char *reference, TQObjectHandle **r_object)
{
    if (reference == nullptr)
        return kNullReference;
    if (r_object == nullptr)
        return kSuccess;
    TQStringRef t_text = nullptr;
    if (!TQExternalCreateString(reference, true, t_text))
        return kFailed;
    // The resolver's return value is ignored; the target record tells the outcome. Text that does
    // not parse answers kBadReference, while a well-formed reference to nothing answers
    // kNoSuchObject.
    TQObjectTextTarget t_target;
    (void)TQObjectTextGetSeam().resolve(TQCurrentContext, t_text, true, t_target);
    TQValueRelease(t_text);
    if (!t_target.parsed)
        return kBadReference;
    if (t_target.object == nullptr)
        return kNoSuchObject;
    // The caller receives a handle with a reference of its own, not the object, since the object
    // can be deleted while an external still holds on to it. ObjectRelease gives the reference
    // back.
    if (t_target.object->getHandle() == nullptr)
        return kFailed;
    *r_object = t_target.object->getHandle()->retain();
    return kSuccess;
}

// A handle may outlive its object, and get() then returns null. Here that is a normal answer of 0;
// dispatch, property access and update return kObjectGone for it.
uint32_t ObjectExists(TQObjectHandle *object, uint8_t *r_exists)
{
    if (object == nullptr)
        return kNullObject;
    *r_exists = object->get() != nullptr;
    return kSuccess;
}

// The count belongs to the handle. Retaining keeps the handle usable but does not keep the object
// from being deleted.
uint32_t ObjectRetain(TQObjectHandle *object)
{
    if (object == nullptr)
        return kNullObject;
    (void)object->retain();
    return kSuccess;
}

uint32_t ObjectRelease(TQObjectHandle *object)
{
    if (object == nullptr)
        return kNullObject;
    object->release();
    return kSuccess;
}

uint32_t ObjectDispatch(TQObjectHandle *object, uint32_t flags, const char *message, Variable **arguments,
                        uint32_t count, uint32_t *r_status)
{
    if (object == nullptr)
        return kNullObject;
    if (message == nullptr)
        return kNullMessage;
    if (arguments == nullptr && count != 0)
        return kNullArguments;
    TQObject *t_object = object->get();
    if (t_object == nullptr)
        return kObjectGone;
    TQStringRef t_text = nullptr;
    TQNameRef t_name = nullptr;
    if (!TQExternalCreateString(message, true, t_text) || !TQNameCreateAndRelease(t_text, t_name))
        return kSuccess;
    TQParameter *t_first = nullptr;
    // t_link points at the link to fill next, at first the head itself, so the parameters keep the
    // order of the arguments with no special case for the first.
    TQParameter **t_link = &t_first;
    bool t_ok = true;
    for (uint32_t i = 0; t_ok && i < count; i++)
    {
        // A null argument, or a variable without a value, is sent as the empty string so that the
        // later arguments keep their positions.
        TQValueRef t_value = arguments[i] != nullptr ? arguments[i]->getValue() : nullptr;
        t_ok = TQParameterCreate(t_value != nullptr ? t_value : kTQEmptyString, *t_link);
        if (t_ok)
            t_link = &(*t_link)->next;
    }
    if (t_ok)
    {
        TQObjectPart t_target{};
        t_target.object = t_object;
        // Any flag other than zero sends the message as a function, zero as a command.
        uint32_t t_status = TQEngineDispatchMessage(Context(), flags != 0 ? kTQDispatchFunction : kTQDispatchCommand,
                                                    t_name, &t_target, t_first);
        // The script's outcome goes to r_status, apart from the result code: 0 handled, 1 not
        // handled, 2 passed, 3 error, 4 exit to top. The exit flag is tested last, so an error or
        // a pass is reported even while the flag is up.
        uint32_t t_answer = 0;
        if (t_status == kTQExecStatusError)
            t_answer = 3;
        else if (t_status == kTQExecStatusPass)
            t_answer = 2;
        else if (t_status == kTQExecStatusNotHandled || t_status == kTQExecStatusHandlerNotFound)
            t_answer = 1;
        else if (TQExitAllFlag)
            t_answer = 4;
        if (r_status != nullptr)
            *r_status = t_answer;
    }
    TQParameterFreeChain(t_first);
    TQValueRelease(t_name);
    return kSuccess;
}

uint32_t Wait(uint32_t options)
{
    // Without a driver the call returns at once. The wait has a limit of 60.0 and its own answer
    // is dropped, so an external cannot tell from the code why it ended; bit 0 of the options is
    // passed on to the driver.
    if (g_ui_driver != nullptr)
        (void)g_ui_driver->wait(60.0, (options & 1) != 0, true);
    return kSuccess;
}

uint32_t BreakWait()
{
    TQEngineRunloopBreakWait();
    return kSuccess;
}

// One word that is a property keyword names a built-in property; anything
// else is a custom property.
uint32_t PropertyWord(TQStringRef name)
{
    TQScriptLexer t_lexer;
    TQSymbolType t_type;
    const TQKeywordEntry *t_entry = nullptr;
    uint32_t t_id = kTQPropertyCustom;
    // Raising the lock keeps a name that does not lex from leaving script errors behind, since
    // such a name is simply a custom property. There must be no return before the matching
    // decrement.
    TQErrorLockCount += 1;
    // The order counts: the first word has to be looked up before next() moves on, and that second
    // next() must find no further token. A property keyword alone gives its id; the same keyword
    // followed by another word stays custom.
    if (t_lexer.initWithString(name) && t_lexer.next(t_type) == kTQLexToken &&
        t_lexer.lookup(kTQTableFactor, t_entry) == kTQLexToken && t_entry->token_type == kTQTokenProperty &&
        t_lexer.next(t_type) != kTQLexToken)
        t_id = t_entry->id;
    TQErrorLockCount -= 1;
    return t_id;
}

// The property's object, names and key for entries 25 and 26.
struct PropertyAccess
{
    // The object is borrowed from its handle, while the two names are owned and released by the
    // destructor.
    TQObject *object = nullptr;
    uint32_t id = kTQPropertyCustom;
    TQNameRef name = nullptr;
    TQNameRef key = nullptr;

    PropertyAccess() = default;
    // A copy would release the same names a second time. Declaring this constructor also removes
    // the implicit default one, which is why that is asked for explicitly above.
    PropertyAccess(const PropertyAccess &) = delete;
    PropertyAccess &operator=(const PropertyAccess &) = delete;
    ~PropertyAccess()
    {
        if (name != nullptr)
            TQValueRelease(name);
        if (key != nullptr)
            TQValueRelease(key);
    }

    // Must succeed before the other members are used. A failure part of the way may leave a name
    // set, which the destructor then releases, so callers can just return the code.
    uint32_t open(TQObjectHandle *handle, const char *property, const char *key_text, Variable *variable)
    {
        if (handle == nullptr)
            return kNullObject;
        if (property == nullptr)
            return kNullProperty;
        // A missing variable has its own code in the property entries, 35 instead of 3.
        if (variable == nullptr)
            return kNullPropertyValue;
        object = handle->get();
        if (object == nullptr)
            return kObjectGone;
        TQStringRef t_text = nullptr;
        if (!TQExternalCreateString(property, true, t_text))
            return kFailed;
        id = PropertyWord(t_text);
        bool t_ok = TQNameCreateAndRelease(t_text, name);
        // A null key means no key, whereas empty key text still makes a key. The difference
        // matters for custom properties, where having a key changes what the name stands for.
        if (t_ok && key_text != nullptr)
            t_ok = TQExternalCreateString(key_text, true, t_text) && TQNameCreateAndRelease(t_text, key);
        return t_ok ? kSuccess : kFailed;
    }

    // Custom property: with a key, the name is the set and the key the
    // property in it.
    TQNameRef setName() const { return key != nullptr ? name : object->getCurrentCustomPropertySetName(); }
    // With name "colors" and key "red" the access goes to property "red" of the set "colors".
    // Without a key it goes to property "colors" of the object's current set.
    TQNameRef propertyName() const { return key != nullptr ? key : name; }
};

uint32_t Outcome(bool done, TQExecContext &ctxt)
{
    // The exit flag is tested first, so an exit to top is reported even when the access itself
    // succeeded.
    if (TQExitAllFlag)
        return kExitToTop;
    if (!done || ctxt.isFailed())
    {
        // The context goes on being used after the external has its code, so the failed status is
        // cleared; otherwise the next call would see this failure as its own.
        ctxt.status = kTQExecStatusNormal;
        return kScriptError;
    }
    return kSuccess;
}

uint32_t ObjectGetProperty(TQObjectHandle *object, uint32_t, const char *property, const char *key,
                           Variable *r_variable)
{
    PropertyAccess t_access;
    uint32_t t_code = t_access.open(object, property, key, r_variable);
    if (t_code != kSuccess)
        return t_code;
    TQExecContext &t_context = Context();
    TQExecValue t_value = TQExecValueMakeNone();
    // PropertyWord's id picks the path. A custom property is found by set and name; a built-in one
    // by its id, with the key, null if none was given, passed along.
    bool t_got = t_access.id == kTQPropertyCustom
                     ? t_access.object->getCustomProperty(t_context, t_access.setName(), t_access.propertyName(),
                                                          nullptr, t_value)
                     : t_access.object->getProperty(t_context, 0, t_access.id, t_access.key, false, t_value);
    t_code = Outcome(t_got, t_context);
    TQValueRef t_result = nullptr;
    // A value is converted only after the read has succeeded. A read that fails is a script error,
    // a result that cannot be converted is kFailed.
    if (t_code == kSuccess && !t_context.convertExecValueToValue(t_value.type, t_value.payload, t_result))
        t_code = kFailed;
    TQExecValueFree(t_value);
    if (t_code == kSuccess)
        t_code = Give(r_variable, t_result);
    return t_code;
}

uint32_t ObjectSetProperty(TQObjectHandle *object, uint32_t, const char *property, const char *key,
                           Variable *variable)
{
    PropertyAccess t_access;
    uint32_t t_code = t_access.open(object, property, key, variable);
    if (t_code != kSuccess)
        return t_code;
    TQExecContext &t_context = Context();
    TQExecValue t_value = TQExecValueMakeNone();
    // The retain gives the set a reference of its own to use up, so the variable keeps its value.
    // A variable without a value sets the property to empty.
    TQExecValueSetValueRef(t_value, TQValueRetain(variable->getValue() != nullptr ? variable->getValue()
                                                                                  : kTQEmptyString));
    // The set consumes the value.
    bool t_set = t_access.id == kTQPropertyCustom
                     ? t_access.object->setCustomProperty(t_context, t_access.setName(), t_access.propertyName(),
                                                          nullptr, t_value)
                     : t_access.object->setProperty(t_context, 0, t_access.id, t_access.key, false, t_value);
    return Outcome(t_set, t_context);
}

uint32_t InterfaceQuery(uint32_t query, void *r_answer)
{
    // Query 2 is the one known here; its answer is a double, so r_answer must point to room for
    // one.
    if (query != 2)
        return kUnknownInterfaceQuery;
    *static_cast<double *>(r_answer) = 1.0;
    return kSuccess;
}

uint32_t ObjectUpdate(TQObjectHandle *object, uint32_t options, const int32_t *rectangle)
{
    if (object == nullptr)
        return kNullObject;
    TQObject *t_object = object->get();
    if (t_object == nullptr)
        return kObjectGone;
    // Only controls draw themselves.
    if (t_object->getType() <= kLastNonControlType)
        return kSuccess;
    // The type test above is what makes this cast valid.
    TQControl *t_control = static_cast<TQControl *>(t_object);
    // A partial redraw needs both bit 0 and a rectangle; otherwise the whole control is redrawn.
    if ((options & 1) != 0 && rectangle != nullptr)
    {
        const TQRectangle &t_frame = t_control->getRect();
        // The rectangle comes as left, top, right and bottom from the control's own corner and
        // becomes a position with a size. {10, 20, 60, 50} in a control at 100, 200 gives x 110, y
        // 220, width 50 and height 30. The sizes are unsigned 16-bit, so right and bottom must not
        // lie before left and top.
        TQRectangle t_part{int16_t(rectangle[0] + t_frame.x), int16_t(rectangle[1] + t_frame.y),
                           uint16_t(rectangle[2] - rectangle[0]), uint16_t(rectangle[3] - rectangle[1])};
        t_control->layerRedrawRect(t_part);
    }
    else
        t_control->layerRedrawAll();
    return kSuccess;
}

// ---- script text ----

uint32_t Evaluate(const char *expression, uint32_t, Variable **, uint32_t, Variable *result)
{
    TQStringRef t_text = nullptr;
    if (expression == nullptr || !TQExternalCreateString(expression, true, t_text))
        return kFailed;
    TQExecContext &t_context = Context();
    TQValueRef t_value = nullptr;
    // It starts false, so a guarded run that ends before the assignment counts as a failure.
    bool t_ok = false;
    TQExternalRunGuarded([&]() { t_ok = t_context.evalTextAsExpression(t_text, t_value); });
    TQValueRelease(t_text);
    if (!t_ok)
    {
        // The failure is reported by code alone; the status is put back so that it does not affect
        // what the context runs next.
        t_context.status = kTQExecStatusNormal;
        return kScriptError;
    }
    // The result variable is optional, for expressions evaluated for their effects. The value is
    // released below whether or not it was stored.
    uint32_t t_code = result != nullptr && !result->setValue(t_value) ? kFailed : kSuccess;
    TQValueRelease(t_value);
    return t_code;
}

uint32_t Execute(const char *statements, uint32_t, Variable **, uint32_t)
{
    TQStringRef t_text = nullptr;
    if (statements == nullptr || !TQExternalCreateString(statements, true, t_text))
        return kFailed;
    TQExecContext &t_context = Context();
    TQExternalRunGuarded([&]() { t_context.doScript(t_text, 0, 0); });
    TQValueRelease(t_text);
    // The outcome of doScript is read from the context's status, not from a return value, and has
    // to be looked at before the status is reset.
    if (t_context.status == kTQExecStatusError)
    {
        t_context.status = kTQExecStatusNormal;
        return kScriptError;
    }
    return kSuccess;
}

// ---- context ----

TQStringRef Delimiter(uint32_t query)
{
    TQExecContext &t_context = Context();
    // The string is borrowed from the context and must not be released. The default covers 11, the
    // row delimiter, as callers pass nothing outside 8 to 11.
    switch (query)
    {
    case 8:
        return t_context.item_delimiter;
    case 9:
        return t_context.line_delimiter;
    case 10:
        return t_context.column_delimiter;
    default:
        return t_context.row_delimiter;
    }
}

// The answer is a retained handle, which the caller returns through ObjectRelease. A null object,
// or one that has no handle, writes nothing.
uint32_t GiveObject(TQObject *object, void *r_answer)
{
    if (object == nullptr || object->getHandle() == nullptr)
        return kFailed;
    *static_cast<TQObjectHandle **>(r_answer) = object->getHandle()->retain();
    return kSuccess;
}

uint32_t ContextQuery(uint32_t query, uint32_t type, void *r_answer)
{
    // The variable for the result is made at the first query 3 and handed out again at later ones.
    // It is given without an extra reference, so a caller must not release it. The container is
    // static as well because the variable is built on its address.
    static TQContainer s_result_container;
    static Variable *s_result = nullptr;
    TQExecContext &t_context = Context();
    // Going through the handle gives null both when no default stack is set and when the stack has
    // been deleted, and queries 12 and 13 answer kNoDefaultStack for either.
    TQObject *t_default = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    switch (query)
    {
    case 1:
        return GiveObject(t_context.object != nullptr ? t_context.object->get() : nullptr, r_answer);
    case 2:
    {
        TQObject *t_target = TQTarget.get();
        // A missing target has the code kNullObject, unlike a missing context object in query 1,
        // which GiveObject reports as kFailed.
        return t_target != nullptr ? GiveObject(t_target, r_answer) : kNullObject;
    }
    case 3:
        if (s_result == nullptr)
        {
            s_result_container.variable = TQresult;
            s_result = TQExternalVariableCreateScript(&s_result_container);
        }
        *static_cast<Variable **>(r_answer) = s_result;
        return s_result != nullptr ? kSuccess : kFailed;
    case 4:
        *static_cast<Variable **>(r_answer) = g_external_it;
        return g_external_it != nullptr ? kSuccess : kFailed;
    case 5:
        *static_cast<uint8_t *>(r_answer) = t_context.getCaseSensitive();
        return kSuccess;
    case 6:
        *static_cast<uint8_t *>(r_answer) = t_context.getConvertOctals();
        return kSuccess;
    case 8:
    case 9:
    case 10:
    case 11:
        // The delimiters are the one group that reads the type argument: query 9 with type 8 gives
        // the line delimiter as a UTF-8 C string. With no lender, the caller owns the buffer.
        return WriteText(Delimiter(query), type, r_answer, nullptr);
    case 12:
        return t_default != nullptr ? GiveObject(t_default, r_answer) : kNoDefaultStack;
    case 13:
        return t_default != nullptr ? GiveObject(static_cast<TQStack *>(t_default)->getCurrentCard(), r_answer)
                                    : kNoDefaultStack;
    case 14:
        *static_cast<uint8_t *>(r_answer) = t_context.getWholeMatches();
        return kSuccess;
    case 19:
        *static_cast<uint8_t *>(r_answer) = 1;
        return kSuccess;
    default:
        return kUnknownContextQuery;
    }
}

uint32_t ContextQueryChars(uint32_t query, void *r_answer)
{
    // This form has no type argument, so a delimiter is written as one native char and a longer
    // one is cut to its first: ", " arrives as ",". The other queries do not read the type, so the
    // kTypeVariable passed on below is a mere filler.
    if (query >= 8 && query <= 11)
        return WriteText(Delimiter(query), kTypeNativeChar, r_answer, nullptr);
    return ContextQuery(query, kTypeVariable, r_answer);
}

// Field by field as the 32-bit layout, with native sizes.
struct Interface
{
    // Externals reach the entries by position, counting this field as 0, so a field must not be
    // moved, removed or inserted between others. That is how the property entries come to be 25
    // and 26.
    uint32_t version;
    uint32_t (*main_thread_call)(void (*)(void *), void *, uint32_t);
    uint32_t (*context_query_chars)(uint32_t, void *);
    uint32_t (*variable_create)(Variable **);
    uint32_t (*variable_retain)(Variable *);
    uint32_t (*variable_release)(Variable *);
    uint32_t (*variable_query)(Variable *, uint32_t, void *);
    uint32_t (*variable_clear)(Variable *);
    uint32_t (*variable_exchange)(Variable *, Variable *);
    uint32_t (*variable_store)(Variable *, uint32_t, void *);
    uint32_t (*variable_fetch)(Variable *, uint32_t, void *);
    uint32_t (*variable_append)(Variable *, uint32_t, void *);
    uint32_t (*unused_12)();
    uint32_t (*unused_13)();
    uint32_t (*array_key_count)(Variable *, uint32_t *);
    uint32_t (*array_iterate)(Variable *, uint32_t *, uint32_t, void *, Variable **);
    uint32_t (*array_remove_key)(Variable *, uint32_t, void *);
    uint32_t (*array_lookup_key)(Variable *, uint32_t, void *, bool, Variable **);
    uint32_t (*object_resolve)(const char *, TQObjectHandle **);
    uint32_t (*object_exists)(TQObjectHandle *, uint8_t *);
    uint32_t (*object_retain)(TQObjectHandle *);
    uint32_t (*object_release)(TQObjectHandle *);
    uint32_t (*object_dispatch)(TQObjectHandle *, uint32_t, const char *, Variable **, uint32_t, uint32_t *);
    uint32_t (*wait)(uint32_t);
    uint32_t (*break_wait)();
    uint32_t (*object_get_property)(TQObjectHandle *, uint32_t, const char *, const char *, Variable *);
    uint32_t (*object_set_property)(TQObjectHandle *, uint32_t, const char *, const char *, Variable *);
    uint32_t (*interface_query)(uint32_t, void *);
    uint32_t (*object_update)(TQObjectHandle *, uint32_t, const int32_t *);
    uint32_t (*evaluate)(const char *, uint32_t, Variable **, uint32_t, Variable *);
    uint32_t (*execute)(const char *, uint32_t, Variable **, uint32_t);
    uint32_t (*context_query)(uint32_t, uint32_t, void *);
};

// Filled by position, in the order of the struct. Several neighbours share a signature, such as
// VariableRetain, VariableRelease and VariableClear, so swapping them would compile without a word
// and call the wrong operation.
const Interface kTQExternalInterface = {
    7,
    MainThreadCall,
    ContextQueryChars,
    VariableCreate,
    VariableRetain,
    VariableRelease,
    VariableQuery,
    VariableClear,
    VariableExchange,
    VariableStore,
    VariableFetch,
    VariableAppend,
    NeverAvailable,
    NeverAvailable,
    ArrayKeyCount,
    ArrayIterate,
    ArrayRemoveKey,
    ArrayLookupKey,
    ObjectResolve,
    ObjectExists,
    ObjectRetain,
    ObjectRelease,
    ObjectDispatch,
    Wait,
    BreakWait,
    ObjectGetProperty,
    ObjectSetProperty,
    InterfaceQuery,
    ObjectUpdate,
    Evaluate,
    Execute,
    ContextQuery,
};

}  // namespace

// Every caller gets the address of the same constant table, which lasts as long as the program and
// is not to be freed. The type is lost in the const void pointer, so the receiver has to read it
// with exactly this layout.
const void *TQExternalInterfaceTable()
{
    return &kTQExternalInterface;
}
