// Old-style externals: "getXtable" hands over a table of handlers taking C
// strings, and the library reaches the engine through a table of 58
// callbacks and a table of six security answers.

#include "engine/extensions/externals-private.h"

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/field/field-text.h"
#include "engine/objects/field/field.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/exec-errors.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/native-code.h"
#include "engine/runtime/object-text.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/secure-mode.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler-call.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace
{

// A handler answers through three out parameters that handle() sets to null, 0 and 0 before the
// call. One that writes none of them therefore counts as handled with an empty result.
typedef void (*Handler)(char **argv, int argc, char **r_result, int *r_pass, int *r_error);
// This shape serves both directions: the engine hands one to the library for strings the engine
// allocated, and the library returns one for the result strings its handlers allocate. A block
// must go back through the function of the side that made it.
typedef void (*ReleaseFunction)(void *block);
// The callbacks in the table share this one shape whatever they do. Numbers, handles and addresses
// therefore travel as pointers, and an entry that needs fewer arguments ignores the rest.
typedef char *(*Callback)(void *first, void *second, void *third, int *r_result);
typedef int (*SecurityFunction)(const char *argument);

// Five words per entry, 20 bytes on 32-bit builds.
struct TableEntry
{
    // The library builds these entries in its own memory, so the field order and sizes are a
    // binary contract. The two unused words have to stay, or handler would be read from the wrong
    // offset: it is the fourth word, at byte 12 with 4-byte pointers and byte 24 with 8-byte ones.
    const char *name;
    const char *type;
    void *unused_1;
    Handler handler;
    void *unused_2;
};

// The exchange runs both ways in one call: the engine gives its callbacks and its free function,
// and the library fills in its name, its handler table and its own release function.
typedef void (*GetXtable)(const Callback *callbacks, ReleaseFunction engine_free, const char **r_name,
                          TableEntry **r_table, ReleaseFunction *r_release);
typedef void (*SetVersion)(int version);
typedef void (*ConfigureSecurity)(const SecurityFunction *callbacks);
typedef void (*Shutdown)();

// The codes written through r_result. Most helpers use just the first two; Execute adds kAbnormal
// for statements that stopped without recording an error.
constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kAbnormal = 2;

// The strings some callbacks lend for the length of one handler call.
std::vector<char *> *s_temporaries = nullptr;

// Takes ownership of the string in either case: it joins the current call's list, or it is freed
// here and null comes back. Callers must not free it afterwards, and they treat null as failure.
char *Temporary(char *string, int *r_result)
{
    // Outside a handler call nothing would ever free it.
    if (s_temporaries == nullptr || string == nullptr)
    {
        // A null string may reach this line too, which is harmless because free ignores null.
        std::free(string);
        *r_result = kFailure;
        return nullptr;
    }
    // From here the string lives until handle() empties the list, just after the library's handler
    // returns.
    s_temporaries->push_back(string);
    *r_result = kSuccess;
    return string;
}

// Lets a helper set the failure code and return null in one statement.
char *Fail(int *r_result)
{
    *r_result = kFailure;
    return nullptr;
}

// Gives the library a copy it owns and frees with the engine function it got from getXtable,
// unlike Temporary, whose strings the engine frees itself. The result code is written here, so
// callers simply return the pointer.
char *HandedOver(TQStringRef text, bool utf8, int *r_result)
{
    char *t_copy = nullptr;
    bool t_ok = utf8 ? TQExternalCopyUTF8CString(text, t_copy) : TQExternalCopyNativeCString(text, t_copy);
    *r_result = t_ok ? kSuccess : kFailure;
    return t_ok ? t_copy : nullptr;
}

// ---- lookups ----

TQVariable *FindVariable(const void *name, bool utf8)
{
    // Variables are looked up in the context running at the time of the callback, so the lookup
    // fails when no script is running.
    TQExecContext *t_context = TQCurrentContext;
    TQStringRef t_string = nullptr;
    TQNameRef t_name = nullptr;
    // The string is not released after TQNameCreateAndRelease on either outcome, so this relies on
    // that call consuming it. Only the name is left to release.
    if (t_context == nullptr || name == nullptr ||
        !TQExternalCreateString(static_cast<const char *>(name), utf8, t_string) ||
        !TQNameCreateAndRelease(t_string, t_name))
        return nullptr;
    TQVariable *t_variable = nullptr;
    bool t_found = t_context->findVariable(t_name, t_variable);
    TQValueRelease(t_name);
    return t_found ? t_variable : nullptr;
}

// Null when there is no default stack, when the handle no longer leads to an object, or when the
// stack gives no current card. Callers have to test for it.
TQCard *CurrentCard()
{
    TQObject *t_stack = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    if (t_stack == nullptr)
        return nullptr;
    return static_cast<TQCard *>(static_cast<TQStack *>(t_stack)->getCurrentCard());
}

// Resolves a control on the current card of the default stack. The requested type goes into the
// search, and callers rely on that when they cast the result to TQField without checking again.
TQControl *FindControl(uint32_t chunk, const void *which, const void *card_flag, int32_t type, bool utf8)
{
    TQCard *t_card = CurrentCard();
    if (t_card == nullptr || which == nullptr)
        return nullptr;
    const char *t_flag = static_cast<const char *>(card_flag);
    // The flag is text, not a number: "true" keeps to card controls, "false" to background ones,
    // and null or other text such as "TRUE" searches both, because the comparison is exact.
    int32_t t_filter = kTQCardFilterAll;
    if (t_flag != nullptr && std::strcmp(t_flag, "true") == 0)
        t_filter = kTQCardFilterCard;
    else if (t_flag != nullptr && std::strcmp(t_flag, "false") == 0)
        t_filter = kTQCardFilterBackground;
    TQStringRef t_text = nullptr;
    if (!TQExternalCreateString(static_cast<const char *>(which), utf8, t_text))
        return nullptr;
    TQControl *t_control = t_card->getChild(chunk, t_text, type, t_filter);
    TQValueRelease(t_text);
    return t_control;
}

// ---- the entries, by family ----

char *Execute(const void *statements, bool utf8, int *r_result)
{
    // Statements run on behalf of the current card, so without a default stack this fails before
    // anything is executed.
    TQCard *t_card = CurrentCard();
    TQStringRef t_text = nullptr;
    if (t_card == nullptr || statements == nullptr ||
        !TQExternalCreateString(static_cast<const char *>(statements), utf8, t_text))
        return Fail(r_result);
    // The count is taken beforehand so that errors already listed are not mistaken for new ones.
    // With 1 error before and 2 after, the result is kFailure; with 1 before and still 1 after,
    // the statements ended abnormally without an error and the result is kAbnormal.
    uint16_t t_errors_before = TQExecErrors != nullptr ? TQExecErrors->getCount() : 0;
    bool t_normal = false;
    // Script is re-entered here from inside the library's own call, so the recursion guard has to
    // be rebased for the duration. The lambda may capture locals by reference because the work
    // finishes before this statement does.
    TQExternalRunGuarded([&]() { t_normal = t_card->executeStatements(t_text, nullptr, false); });
    TQValueRelease(t_text);
    if (t_normal)
        *r_result = kSuccess;
    else
        *r_result = TQExecErrors != nullptr && TQExecErrors->getCount() != t_errors_before ? kFailure : kAbnormal;
    // The result code is the library's only news of the failure.
    if (!t_normal && TQExecErrors != nullptr)
        TQExecErrors->clear();
    return nullptr;
}

// Evaluates in the running handler's context, so the expression sees that handler's variables. The
// value is turned into text before it crosses to the library.
char *Evaluate(const void *expression, bool utf8, int *r_result)
{
    TQExecContext *t_context = TQCurrentContext;
    TQStringRef t_text = nullptr;
    if (t_context == nullptr || expression == nullptr ||
        !TQExternalCreateString(static_cast<const char *>(expression), utf8, t_text))
        return Fail(r_result);
    TQValueRef t_value = nullptr;
    bool t_ok = false;
    TQExternalRunGuarded([&]() { t_ok = t_context->evalTextAsExpression(t_text, t_value); });
    TQValueRelease(t_text);
    TQStringRef t_string = nullptr;
    // The short circuit keeps a failed evaluation, where t_value may still be null, away from the
    // conversion.
    t_ok = t_ok && t_context->convertToString(t_value, t_string);
    if (t_value != nullptr)
        TQValueRelease(t_value);
    if (!t_ok)
    {
        // The context belongs to the script that called the external. Without this reset the
        // failed expression would leave that script in an error state, although the library is
        // told of the failure by the result code and may carry on.
        t_context->status = kTQExecStatusNormal;
        if (TQExecErrors != nullptr)
            TQExecErrors->clear();
        return Fail(r_result);
    }
    char *t_copy = HandedOver(t_string, utf8, r_result);
    TQValueRelease(t_string);
    return t_copy;
}

char *GetGlobal(const void *name, bool utf8, int *r_result)
{
    TQStringRef t_string = nullptr;
    if (name == nullptr || !TQExternalCreateString(static_cast<const char *>(name), utf8, t_string))
        return Fail(r_result);
    TQNameRef t_name = nullptr;
    // A name that could not be made skips the lookup, and both failures end in the same null
    // global, tested below once the name is released.
    TQVariable *t_global = TQNameCreateAndRelease(t_string, t_name) ? TQVariableFindGlobal(t_name) : nullptr;
    if (t_name != nullptr)
        TQValueRelease(t_name);
    TQStringRef t_text = nullptr;
    // A fresh context does the conversion, so reading a global works even when no script context
    // is current, unlike reading a variable through FindVariable.
    TQExecContext t_context;
    if (t_global == nullptr || !t_context.convertToString(t_global->getValue(), t_text))
        return Fail(r_result);
    char *t_copy = HandedOver(t_text, utf8, r_result);
    TQValueRelease(t_text);
    return t_copy;
}

char *SetGlobal(const void *name, const void *value, bool utf8, int *r_result)
{
    TQStringRef t_string = nullptr;
    TQNameRef t_name = nullptr;
    if (name == nullptr || !TQExternalCreateString(static_cast<const char *>(name), utf8, t_string) ||
        !TQNameCreateAndRelease(t_string, t_name))
        return Fail(r_result);
    TQVariable *t_global = nullptr;
    TQStringRef t_value = nullptr;
    // The chain stops at the first failure. t_value then stays null if its creation was not
    // reached, which is why its release below is guarded.
    bool t_ok = TQVariableLookupGlobal(t_name, t_global) &&
                TQExternalCreateString(static_cast<const char *>(value), utf8, t_value) && t_global->setValue(t_value);
    TQValueRelease(t_name);
    if (t_value != nullptr)
        TQValueRelease(t_value);
    *r_result = t_ok ? kSuccess : kFailure;
    return nullptr;
}

char *GetField(uint32_t chunk, const void *which, const void *card_flag, bool utf8, int *r_result)
{
    // FindControl was asked for a field, and that is what makes the cast below valid.
    TQControl *t_control = FindControl(chunk, which, card_flag, kTQObjectTypeField, utf8);
    if (t_control == nullptr)
        return Fail(r_result);
    TQField *t_field = static_cast<TQField *>(t_control);
    TQStringRef t_text = nullptr;
    // The range from 0 to INT32_MAX takes in the field's whole text.
    if (!TQFieldExportText(t_field, 0, 0, INT32_MAX, t_text))
        return Fail(r_result);
    char *t_copy = HandedOver(t_text, utf8, r_result);
    TQValueRelease(t_text);
    return t_copy;
}

char *SetField(uint32_t chunk, const void *which, const void *card_flag, const void *text, bool utf8, int *r_result)
{
    TQControl *t_control = FindControl(chunk, which, card_flag, kTQObjectTypeField, utf8);
    TQStringRef t_text = nullptr;
    // The control is tested first, so no string is created when there is no field to receive it.
    if (t_control == nullptr || !TQExternalCreateString(static_cast<const char *>(text), utf8, t_text))
        return Fail(r_result);
    TQField *t_field = static_cast<TQField *>(t_control);
    bool t_ok = t_field->setPlainText(0, t_text);
    TQValueRelease(t_text);
    *r_result = t_ok ? kSuccess : kFailure;
    return nullptr;
}

char *RedrawImage(uint32_t chunk, const void *which, const void *card_flag, bool utf8, int *r_result)
{
    TQControl *t_control = FindControl(chunk, which, card_flag, kTQObjectTypeImage, utf8);
    if (t_control == nullptr)
        return Fail(r_result);
    t_control->layerRedrawAll();
    *r_result = kSuccess;
    return nullptr;
}

// An image by id, or by a reference that names one.
char *RedrawImageByIdOrReference(const void *which, const void *card_flag, bool utf8, int *r_result)
{
    const char *t_text = static_cast<const char *>(which);
    if (t_text == nullptr)
        return Fail(r_result);
    // The first character alone decides: "1024" is looked up as an id on the current card, while
    // text starting with a letter is resolved as an object reference. The card flag has an effect
    // only in the id case.
    if (t_text[0] >= '0' && t_text[0] <= '9')
        return RedrawImage(kTQChunkById, which, card_flag, utf8, r_result);
    TQStringRef t_reference = nullptr;
    if (!TQExternalCreateString(t_text, utf8, t_reference))
        return Fail(r_result);
    // The return value of resolve is dropped because the object left in the target decides. It
    // must be present and be an image, or the cast to TQControl below would not be justified.
    TQObjectTextTarget t_target;
    (void)TQObjectTextGetSeam().resolve(TQCurrentContext, t_reference, true, t_target);
    TQValueRelease(t_reference);
    if (t_target.object == nullptr || t_target.object->getType() != kTQObjectTypeImage)
        return Fail(r_result);
    static_cast<TQControl *>(t_target.object)->layerRedrawAll();
    *r_result = kSuccess;
    return nullptr;
}

// ---- rectangles between a stack's window and the screen ----

// In the UI driver's 16-bit form.
TQRectangle DriverRect(const TQGIntegerRectangle &rect)
{
    // Clamping keeps large values at the edge instead of letting the narrowing casts wrap them. An
    // x of 40000 becomes 32767, where a plain cast would typically give -25536, and a width of -5
    // becomes 0.
    auto t_clamp = [](int64_t value, int64_t low, int64_t high) { return value < low ? low : value > high ? high : value; };
    return TQRectangle{int16_t(t_clamp(rect.x, -32768, 32767)), int16_t(t_clamp(rect.y, -32768, 32767)),
                       uint16_t(t_clamp(rect.width, 0, 65535)), uint16_t(t_clamp(rect.height, 0, 65535))};
}

// Converts the rectangle in place. The library passes four 32-bit integers in the order x, y,
// width, height, and on failure they are left untouched.
char *MapRect(const void *window, void *rectangle, bool to_screen, int *r_result)
{
    TQStack *t_stack = g_dispatch != nullptr ? g_dispatch->findStackWithWindowId(reinterpret_cast<uintptr_t>(window))
                                             : nullptr;
    if (t_stack == nullptr || rectangle == nullptr || g_ui_driver == nullptr)
        return Fail(r_result);
    int32_t *t_rect = static_cast<int32_t *>(rectangle);
    TQGIntegerRectangle t_in = TQGIntegerRectangleMake(t_rect[0], t_rect[1], t_rect[2], t_rect[3]);
    TQGIntegerRectangle t_out;
    if (to_screen)
    {
        // Towards the screen the stack's view transform is applied first and the driver's
        // logical-to-screen mapping second. The narrowing to 16 bits has to come after the
        // transform, since the driver takes the transformed coordinates.
        TQRectangle t_screen =
            g_ui_driver->logicalToScreenRect(DriverRect(TQGIntegerRectGetTransformedBound(t_in, t_stack->getViewTransform())));
        t_out = TQGIntegerRectangleMake(t_screen.x, t_screen.y, t_screen.width, t_screen.height);
    }
    else
    {
        // The way back undoes the same two steps in reverse order: first the driver's mapping,
        // then the inverse of the view transform. Swapping them would give wrong coordinates
        // whenever the two do not commute.
        TQRectangle t_logical = g_ui_driver->screenToLogicalRect(DriverRect(t_in));
        t_out = TQGIntegerRectGetTransformedBound(
            TQGIntegerRectangleMake(t_logical.x, t_logical.y, t_logical.width, t_logical.height),
            TQGAffineTransformInvert(t_stack->getViewTransform()));
    }
    t_rect[0] = t_out.x;
    t_rect[1] = t_out.y;
    t_rect[2] = t_out.width;
    t_rect[3] = t_out.height;
    *r_result = kSuccess;
    return nullptr;
}

char *GetVariable(const void *name, bool utf8, int *r_result)
{
    // A variable is found only when TQCurrentContext is set, so the dereference after the null
    // test needs no check of its own. SetVariable and the element and array helpers lean on the
    // same rule.
    TQVariable *t_variable = FindVariable(name, utf8);
    TQStringRef t_text = nullptr;
    if (t_variable == nullptr || !TQCurrentContext->convertToString(t_variable->getValue(), t_text))
        return Fail(r_result);
    char *t_copy = HandedOver(t_text, utf8, r_result);
    TQValueRelease(t_text);
    return t_copy;
}

char *SetVariable(const void *name, const void *value, bool utf8, int *r_result)
{
    TQVariable *t_variable = FindVariable(name, utf8);
    TQStringRef t_text = nullptr;
    if (t_variable == nullptr || !TQExternalCreateString(static_cast<const char *>(value), utf8, t_text))
        return Fail(r_result);
    bool t_ok = t_variable->setValue(t_text);
    TQValueRelease(t_text);
    // Notification follows a successful store only, so a failed assignment is not announced as a
    // change.
    if (t_ok)
        t_variable->notifyChanged(*TQCurrentContext);
    *r_result = t_ok ? kSuccess : kFailure;
    return nullptr;
}

// ---- elements and arrays ----

// {chars, length in bytes}.
struct Pair
{
    // Shared with the library as a binary layout. The bytes may contain NULs, so length counts and
    // not a terminator.
    const char *chars;
    int32_t length;
};

// Filled by GetArray and read by SetArray. The library supplies both the structure and the two
// parallel arrays, and values[i] belongs with keys[i].
struct ArrayOfPairs
{
    int32_t count;
    Pair *values;
    char **keys;
};

// The key as a name; null for none (a null or empty key means the whole
// value).
bool KeyName(const void *key, bool utf8, TQNameRef &r_key)
{
    // Cleared first, so a caller can tell "no key" (true with null) from a key that could not be
    // created (false).
    r_key = nullptr;
    const char *t_key = static_cast<const char *>(key);
    if (t_key == nullptr || t_key[0] == '\0')
        return true;
    TQStringRef t_text = nullptr;
    return TQExternalCreateString(t_key, utf8, t_text) && TQNameCreateAndRelease(t_text, r_key);
}

// The bytes of the text in the encoding, from the C allocator, with their
// length (NUL bytes kept).
bool CopyBytes(TQStringRef text, bool utf8, char *&r_bytes, uindex_t &r_length)
{
    char *t_bytes = nullptr;
    uindex_t t_length = 0;
    if (utf8)
    {
        if (!TQStringConvertToUTF8(text, t_bytes, t_length))
            return false;
    }
    else
    {
        // Composing first matters because a native character is a single unit: "e" followed by a
        // combining acute accent becomes the one character "é", which can have a native equivalent
        // where the separate accent may not.
        TQStringRef t_normal = nullptr;
        char_t *t_native = nullptr;
        bool t_ok = TQStringNormalizedCopyNFC(text, t_normal) && TQStringConvertToNative(t_normal, t_native, t_length);
        if (t_normal != nullptr)
            TQValueRelease(t_normal);
        if (!t_ok)
            return false;
        t_bytes = reinterpret_cast<char *>(t_native);
    }
    // The converted bytes come from the engine's allocator, while the strings lent to the library
    // are released with free, so they are copied into a malloc block. The extra byte holds a
    // terminator that is not counted in the length: 5 bytes of text take a block of 6 and report
    // 5.
    r_bytes = static_cast<char *>(std::malloc(size_t(t_length) + 1));
    if (r_bytes != nullptr)
    {
        std::memcpy(r_bytes, t_bytes, t_length);
        r_bytes[t_length] = '\0';
    }
    // Reached whether or not malloc succeeded, so the intermediate buffer does not outlive the
    // call.
    TQMemoryDeallocate(t_bytes);
    r_length = t_length;
    return r_bytes != nullptr;
}

// Lends the text of a variable, or of one array element, as a pair. The bytes belong to the
// running handler call, so the library must copy what it wants to keep. The encodings of the name
// and of the text are chosen separately.
char *GetElement(const void *name, const void *key, void *out, bool utf8_name, bool utf8_chars, int *r_result)
{
    TQVariable *t_variable = FindVariable(name, utf8_name);
    TQNameRef t_key = nullptr;
    if (t_variable == nullptr || out == nullptr || !KeyName(key, utf8_name, t_key))
        return Fail(r_result);
    // A borrowed value: neither it nor the element taken from it is released in this function.
    TQValueRef t_value = t_variable->getValue();
    if (t_key != nullptr)
    {
        TQValueRef t_element = nullptr;
        // A missing key, or a variable that holds no array, reads as empty text and is not a
        // failure.
        if (TQValueGetTypeCode(t_value) != kTQValueTypeCodeArray ||
            !TQArrayFetchValue(static_cast<TQArrayRef>(t_value), false, t_key, t_element))
            t_element = kTQEmptyString;
        t_value = t_element;
        TQValueRelease(t_key);
    }
    TQStringRef t_text = nullptr;
    char *t_bytes = nullptr;
    uindex_t t_length = 0;
    if (!TQCurrentContext->convertToString(t_value, t_text))
        return Fail(r_result);
    bool t_ok = CopyBytes(t_text, utf8_chars, t_bytes, t_length);
    TQValueRelease(t_text);
    // When copying failed there is nothing to lend, so the short circuit skips Temporary. On
    // success Temporary has already written the success code, and out is filled only after that.
    if (!t_ok || Temporary(t_bytes, r_result) == nullptr)
        return Fail(r_result);
    *static_cast<Pair *>(out) = Pair{t_bytes, int32_t(t_length)};
    return nullptr;
}

bool StringOfPair(const Pair &pair, bool utf8, TQStringRef &r_text)
{
    // An empty text needs a non-null pointer with length 0. A null pointer is refused even when
    // the length is 0.
    if (pair.chars == nullptr || pair.length < 0)
        return false;
    if (utf8)
        return TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(pair.chars), uindex_t(pair.length),
                                       kTQStringEncodingUTF8, false, r_text);
    return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(pair.chars), uindex_t(pair.length), r_text);
}

char *SetElement(const void *name, const void *key, const void *pair, bool utf8_name, bool utf8_chars,
                 int *r_result)
{
    TQVariable *t_variable = FindVariable(name, utf8_name);
    TQNameRef t_key = nullptr;
    TQStringRef t_text = nullptr;
    if (t_variable == nullptr || pair == nullptr || !KeyName(key, utf8_name, t_key))
        return Fail(r_result);
    // The path has one step when a key was given and none otherwise, so the same call stores
    // either into an element or over the whole value. With the key "a" the count is 1; with a null
    // or empty key it is 0 and t_key is not used as a step.
    bool t_ok = StringOfPair(*static_cast<const Pair *>(pair), utf8_chars, t_text) &&
                t_variable->storeOnPath(TQVariablePath{&t_key, t_key != nullptr ? 1u : 0u}, false, t_text);
    if (t_key != nullptr)
        TQValueRelease(t_key);
    if (t_text != nullptr)
        TQValueRelease(t_text);
    *r_result = t_ok ? kSuccess : kFailure;
    return nullptr;
}

// Meant to be called twice: with count 0 it reports how many elements there are, and the library
// then allocates both arrays and calls again with count set to the room it has. The strings are
// lent for the current handler call.
char *GetArray(const void *name, void *structure, bool utf8_keys, bool utf8_values, int *r_result)
{
    TQVariable *t_variable = FindVariable(name, utf8_keys);
    ArrayOfPairs *t_out = static_cast<ArrayOfPairs *>(structure);
    if (t_variable == nullptr || t_out == nullptr)
        return Fail(r_result);
    TQValueRef t_value = t_variable->getValue();
    // A variable without an array counts as zero elements and succeeds, so the library needs no
    // separate test.
    if (TQValueGetTypeCode(t_value) != kTQValueTypeCodeArray)
    {
        t_out->count = 0;
        *r_result = kSuccess;
        return nullptr;
    }
    TQArrayRef t_array = static_cast<TQArrayRef>(t_value);
    // Neither values nor keys is touched in this branch, so they need not point anywhere yet.
    if (t_out->count == 0)
    {
        t_out->count = int32_t(TQArrayGetCount(t_array));
        *r_result = kSuccess;
        return nullptr;
    }
    uindex_t t_cursor = 0;
    TQNameRef t_key = nullptr;
    TQValueRef t_element = nullptr;
    int32_t t_filled = 0;
    // The room is tested before the iterator advances, so nothing is written past the library's
    // arrays. For an array of 3 elements, a count of 2 fills 2 and a count of 5 fills 3; count is
    // then set to the number filled.
    while (t_filled < t_out->count && TQArrayIterate(t_array, t_cursor, t_key, t_element))
    {
        TQStringRef t_text = nullptr;
        char *t_key_bytes = nullptr;
        char *t_bytes = nullptr;
        uindex_t t_length = 0;
        uindex_t t_key_length = 0;
        bool t_ok = TQCurrentContext->convertToString(t_element, t_text) &&
                    CopyBytes(t_text, utf8_values, t_bytes, t_length) &&
                    CopyBytes(TQNameGetString(t_key), utf8_keys, t_key_bytes, t_key_length);
        if (t_text != nullptr)
            TQValueRelease(t_text);
        if (!t_ok || Temporary(t_bytes, r_result) == nullptr || Temporary(t_key_bytes, r_result) == nullptr)
            return Fail(r_result);
        // Stored only once both strings are on the temporaries list, so a filled slot points at
        // memory that lasts for the rest of the handler call.
        t_out->values[t_filled] = Pair{t_bytes, int32_t(t_length)};
        t_out->keys[t_filled] = t_key_bytes;
        t_filled++;
    }
    t_out->count = t_filled;
    *r_result = kSuccess;
    return nullptr;
}

// Builds a new array from the library's pairs and then assigns it to the variable. The bytes are
// copied into engine strings, so the library keeps ownership of its structure.
char *SetArray(const void *name, const void *structure, bool utf8_keys, bool utf8_values, int *r_result)
{
    TQVariable *t_variable = FindVariable(name, utf8_keys);
    const ArrayOfPairs *t_in = static_cast<const ArrayOfPairs *>(structure);
    TQArrayRef t_array = nullptr;
    if (t_variable == nullptr || t_in == nullptr || !TQArrayCreateMutable(t_array))
        return Fail(r_result);
    bool t_ok = true;
    for (int32_t i = 0; t_ok && i < t_in->count; i++)
    {
        TQNameRef t_key = nullptr;
        TQStringRef t_text = nullptr;
        // An entry without a key is stored under its position counted from 1, so the third value
        // gets the key 3. A key that is present but empty makes the call fail, because KeyName
        // turns it into null, which cannot name an element.
        t_ok = StringOfPair(t_in->values[i], utf8_values, t_text);
        if (t_ok && t_in->keys != nullptr && t_in->keys[i] != nullptr)
            t_ok = KeyName(t_in->keys[i], utf8_keys, t_key) && t_key != nullptr;
        else if (t_ok)
            t_ok = TQNameCreateWithIndex(index_t(i + 1), t_key);
        // The key and text references are dropped right after this store, in each round and also
        // when the round failed.
        t_ok = t_ok && TQArrayStoreValue(t_array, false, t_key, t_text);
        if (t_key != nullptr)
            TQValueRelease(t_key);
        if (t_text != nullptr)
            TQValueRelease(t_text);
    }
    t_variable->clear();
    t_ok = t_ok && t_variable->setValue(t_array);
    TQValueRelease(t_array);
    *r_result = t_ok ? kSuccess : kFailure;
    return nullptr;
}

char *OpenLibrary(const void *name, int *r_result)
{
    if (name == nullptr)
        return Fail(r_result);
    TQSLibraryRef t_library = TQEngineLoadNativeLibraryWithCString(static_cast<const char *>(name));
    if (t_library == nullptr)
        return Fail(r_result);
    *r_result = kSuccess;
    // The library handle travels in the char pointer the callback shape returns. It is not text
    // and must not be freed as a string; it goes back to the lookup, path and release entries.
    return reinterpret_cast<char *>(t_library);
}

char *LookupSymbol(const void *library, const void *symbol, int *r_result)
{
    // The casts remove the const that the helper's signature added; the handle came from
    // OpenLibrary as a plain pointer.
    void *t_address = library != nullptr && symbol != nullptr
                          ? TQEngineLookupLibrarySymbolWithCString(
                                static_cast<TQSLibraryRef>(const_cast<void *>(library)), static_cast<const char *>(symbol))
                          : nullptr;
    if (t_address == nullptr)
        return Fail(r_result);
    *r_result = kSuccess;
    return static_cast<char *>(t_address);
}

char *LibraryPath(const void *library, int *r_result)
{
    // Unlike the recoded strings, this path is returned directly and is not put on the temporaries
    // list.
    char *t_path = library != nullptr
                       ? TQEngineCopyLibraryPathUTF8(static_cast<TQSLibraryRef>(const_cast<void *>(library)))
                       : nullptr;
    if (t_path == nullptr)
        return Fail(r_result);
    *r_result = kSuccess;
    return t_path;
}

// Converts between UTF-8 and native text in the direction the flag gives. The result is lent like
// an element's text, so outside a handler call this fails.
char *Recode(const void *text, bool from_utf8, int *r_result)
{
    TQStringRef t_string = nullptr;
    if (text == nullptr || !TQExternalCreateString(static_cast<const char *>(text), from_utf8, t_string))
        return Fail(r_result);
    char *t_copy = nullptr;
    bool t_ok = from_utf8 ? TQExternalCopyNativeCString(t_string, t_copy) : TQExternalCopyUTF8CString(t_string, t_copy);
    TQValueRelease(t_string);
    return t_ok ? Temporary(t_copy, r_result) : Fail(r_result);
}

// Removing nothing counts as success, so a null action or an absent UI driver is not an error.
char *RemoveRunloopAction(const void *action, int *r_result)
{
    if (g_ui_driver != nullptr && action != nullptr)
        g_ui_driver->removeRunloopAction(static_cast<TQRunloopAction *>(const_cast<void *>(action)));
    *r_result = kSuccess;
    return nullptr;
}

// ---- idle callbacks ----

typedef void (*IdleFunction)();

// Ties one function to one stack. SetIdleCallback updates an existing entry for the stack instead
// of adding a second, so CallIdleFunction can stop at its first match.
struct IdleCallback
{
    TQStack *stack;
    IdleFunction function;
};

std::vector<IdleCallback> s_idle_callbacks;
// Read when SetIdleCallback starts the timer. Changing it through callback entry 2 therefore takes
// effect at the next registration; this file does not restart a running timer.
uint32_t s_idle_interval = 200;

void CallIdleFunction(TQStack *stack)
{
    for (const IdleCallback &t_entry : s_idle_callbacks)
        if (t_entry.stack == stack)
        {
            // Returning straight after the call matters: the function may register another
            // callback, which can grow the vector and invalidate both t_entry and the loop's
            // iterators.
            t_entry.function();
            return;
        }
}

// Registers the function for whichever stack is the default at this moment. It has no result code
// to write, so a missing default stack goes unreported.
char *SetIdleCallback(void *function)
{
    TQObject *t_object = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    if (t_object == nullptr)
        return nullptr;
    TQStack *t_stack = static_cast<TQStack *>(t_object);
    IdleFunction t_function = reinterpret_cast<IdleFunction>(function);
    bool t_known = false;
    for (IdleCallback &t_entry : s_idle_callbacks)
        if (t_entry.stack == t_stack)
        {
            t_entry.function = t_function;
            t_known = true;
        }
    if (!t_known)
        s_idle_callbacks.push_back(IdleCallback{t_stack, t_function});
    t_stack->setIdleCallback(CallIdleFunction);
    // The timer is attached to the stack's window, so a stack without a window handle keeps its
    // registration but gets no timer here.
    if (g_ui_driver != nullptr && t_stack->getHandle() != nullptr)
        (void)g_ui_driver->addTimer(t_stack->getHandle(), kTQIdleName, s_idle_interval);
    return nullptr;
}

// Wraps a body in a lambda without captures, which converts to the plain function pointer the
// table needs. The casts to void silence warnings about arguments a body ignores. A body must not
// hold a comma outside parentheses, since braces do not stop the preprocessor from splitting macro
// arguments there.
#define TQ_V0_ENTRY(body)                                                                                         \
    [](void *a1, void *a2, void *a3, int *r) -> char * {                                                            \
        (void)a1;                                                                                                   \
        (void)a2;                                                                                                   \
        (void)a3;                                                                                                   \
        (void)r;                                                                                                    \
        body;                                                                                                       \
    }

// Entries this engine does not offer: they report failure.
char *NotOffered(void *, void *, void *, int *r_result)
{
    return Fail(r_result);
}

// The library calls by position, so entries must not be moved, removed or inserted. Entries 3 to
// 22 work with native text, and 28 to 49 repeat that family in UTF-8. There the element and array
// calls come in pairs: the first of a pair uses UTF-8 for names and contents, the second UTF-8
// names with native contents, as with 43 and 44. The array entries take their structure from the
// third argument and ignore the second.
const Callback kTQExternalV0Callbacks[58] = {
    // Entries 0 and 2 never write the result code.
    TQ_V0_ENTRY(return SetIdleCallback(a1)),
    NotOffered,  // 1 null entry
    TQ_V0_ENTRY({
        s_idle_interval = uint32_t(reinterpret_cast<uintptr_t>(a1));
        return nullptr;
    }),
    TQ_V0_ENTRY(return Execute(a1, false, r)),
    TQ_V0_ENTRY(return Execute(a1, false, r)),
    TQ_V0_ENTRY(return Evaluate(a1, false, r)),
    TQ_V0_ENTRY(return GetGlobal(a1, false, r)),
    TQ_V0_ENTRY(return SetGlobal(a1, a2, false, r)),
    TQ_V0_ENTRY(return GetField(kTQChunkByNameOrNumber, a1, a2, false, r)),
    TQ_V0_ENTRY(return GetField(kTQChunkByNameOrNumber, a1, a2, false, r)),
    TQ_V0_ENTRY(return GetField(kTQChunkById, a1, a2, false, r)),
    TQ_V0_ENTRY(return SetField(kTQChunkByNameOrNumber, a1, a2, a3, false, r)),
    TQ_V0_ENTRY(return SetField(kTQChunkByNameOrNumber, a1, a2, a3, false, r)),
    TQ_V0_ENTRY(return SetField(kTQChunkById, a1, a2, a3, false, r)),
    TQ_V0_ENTRY(return RedrawImage(kTQChunkByNameOrNumber, a1, a2, false, r)),
    TQ_V0_ENTRY(return RedrawImage(kTQChunkByNameOrNumber, a1, a2, false, r)),
    TQ_V0_ENTRY(return RedrawImageByIdOrReference(a1, a2, false, r)),
    TQ_V0_ENTRY(return GetVariable(a1, false, r)),
    TQ_V0_ENTRY(return SetVariable(a1, a2, false, r)),
    TQ_V0_ENTRY(return GetElement(a1, a2, a3, false, false, r)),
    TQ_V0_ENTRY(return SetElement(a1, a2, a3, false, false, r)),
    TQ_V0_ENTRY(return GetArray(a1, a3, false, false, r)),
    TQ_V0_ENTRY(return SetArray(a1, a3, false, false, r)),
    TQ_V0_ENTRY({
        TQRunloopAction *t_action = nullptr;
        if (g_ui_driver == nullptr || a3 == nullptr ||
            !g_ui_driver->addRunloopAction(reinterpret_cast<TQRunloopActionCallback>(a1), a2, t_action))
            return Fail(r);
        *static_cast<TQRunloopAction **>(a3) = t_action;
        *r = kSuccess;
        return nullptr;
    }),
    TQ_V0_ENTRY(return RemoveRunloopAction(a1, r)),
    TQ_V0_ENTRY({
        if (g_ui_driver != nullptr)
            (void)g_ui_driver->wait(60.0, true, true);
        *r = kSuccess;
        return nullptr;
    }),
    TQ_V0_ENTRY(return MapRect(a1, a2, true, r)),
    TQ_V0_ENTRY(return MapRect(a1, a2, false, r)),
    TQ_V0_ENTRY(return Execute(a1, true, r)),
    TQ_V0_ENTRY(return Evaluate(a1, true, r)),
    TQ_V0_ENTRY(return GetGlobal(a1, true, r)),
    TQ_V0_ENTRY(return SetGlobal(a1, a2, true, r)),
    TQ_V0_ENTRY(return GetField(kTQChunkByNameOrNumber, a1, a2, true, r)),
    TQ_V0_ENTRY(return GetField(kTQChunkByNameOrNumber, a1, a2, true, r)),
    TQ_V0_ENTRY(return GetField(kTQChunkById, a1, a2, true, r)),
    TQ_V0_ENTRY(return SetField(kTQChunkByNameOrNumber, a1, a2, a3, true, r)),
    TQ_V0_ENTRY(return SetField(kTQChunkByNameOrNumber, a1, a2, a3, true, r)),
    TQ_V0_ENTRY(return SetField(kTQChunkById, a1, a2, a3, true, r)),
    TQ_V0_ENTRY(return RedrawImage(kTQChunkByNameOrNumber, a1, a2, true, r)),
    TQ_V0_ENTRY(return RedrawImage(kTQChunkByNameOrNumber, a1, a2, true, r)),
    TQ_V0_ENTRY(return RedrawImageByIdOrReference(a1, a2, true, r)),
    TQ_V0_ENTRY(return GetVariable(a1, true, r)),
    TQ_V0_ENTRY(return SetVariable(a1, a2, true, r)),
    TQ_V0_ENTRY(return GetElement(a1, a2, a3, true, true, r)),
    TQ_V0_ENTRY(return GetElement(a1, a2, a3, true, false, r)),
    TQ_V0_ENTRY(return SetElement(a1, a2, a3, true, true, r)),
    TQ_V0_ENTRY(return SetElement(a1, a2, a3, true, false, r)),
    TQ_V0_ENTRY(return GetArray(a1, a3, true, true, r)),
    TQ_V0_ENTRY(return GetArray(a1, a3, true, false, r)),
    TQ_V0_ENTRY(return SetArray(a1, a3, true, true, r)),
    TQ_V0_ENTRY(return SetArray(a1, a3, true, false, r)),
    TQ_V0_ENTRY(return OpenLibrary(a1, r)),
    TQ_V0_ENTRY({
        TQEngineReleaseLibrary(static_cast<TQSLibraryRef>(a1));
        *r = kSuccess;
        return nullptr;
    }),
    TQ_V0_ENTRY(return LookupSymbol(a1, a2, r)),
    TQ_V0_ENTRY({
        void *t_display = g_ui_driver != nullptr ? g_ui_driver->getNativeDisplay() : nullptr;
        if (t_display == nullptr)
            return Fail(r);
        *r = kSuccess;
        return static_cast<char *>(t_display);
    }),
    TQ_V0_ENTRY(return Recode(a1, false, r)),
    TQ_V0_ENTRY(return Recode(a1, true, r)),
    TQ_V0_ENTRY(return LibraryPath(a1, r)),
};

#undef TQ_V0_ENTRY

// General network permission answers first, before the host is even looked at. Without it the
// decision is made per host, and a null or unconvertible name is refused.
int CanAccessHost(const char *host, bool utf8)
{
    if (TQSecurityCanAccessNetwork())
        return 1;
    TQStringRef t_host = nullptr;
    if (host == nullptr || !TQExternalCreateString(host, utf8, t_host))
        return 0;
    bool t_allowed = TQModeCanAccessHost(t_host);
    TQValueRelease(t_host);
    return t_allowed ? 1 : 0;
}

// Entries 2 and 5 are the checks before the library loads other native
// code: they answer from the externals restriction.
const SecurityFunction kTQExternalSecurityCallbacks[6] = {
    [](const char *) -> int { return TQSecurityCanAccessDisk() ? 1 : 0; },
    [](const char *host) -> int { return CanAccessHost(host, false); },
    [](const char *) -> int { return TQSecurityCanUseExternals() ? 1 : 0; },
    [](const char *) -> int { return TQSecurityCanAccessDisk() ? 1 : 0; },
    [](const char *host) -> int { return CanAccessHost(host, true); },
    [](const char *) -> int { return TQSecurityCanUseExternals() ? 1 : 0; },
};

// The function given to the library for the strings it takes over. It has to match the C allocator
// those copies come from.
void ReleaseEngineString(void *block)
{
    std::free(block);
}

// The case of the type letter carries the encoding: lower case marks a handler that takes and
// returns UTF-8, upper case one that uses native text.
bool IsUtf8Type(char type)
{
    return type >= 'a' && type <= 'z';
}

// A null type gives NUL, which is neither a command nor a function letter, so handle() declines
// such an entry.
char TypeLetter(const char *type)
{
    return type != nullptr ? type[0] : '\0';
}

// Removes the encoding from the letter so that kinds can be compared: 'f' and 'F' both give 'F'.
// The arithmetic is for ASCII and does not depend on the locale.
char UpperType(const char *type)
{
    char t_letter = TypeLetter(type);
    return IsUtf8Type(t_letter) ? char(t_letter - 'a' + 'A') : t_letter;
}

// The name, table and function pointers are borrowed from the library's memory, so the object
// depends on the library staying loaded. prepare() must succeed before the handlers are listed or
// called, because m_table is null until then.
class TQExternalV0 : public TQExternal
{
public:
    explicit TQExternalV0(TQSLibraryRef library) : TQExternal(library) {}

    const char *getName() const override { return m_name != nullptr ? m_name : ""; }

    // Any letter other than C or c is listed as a function, while handle() insists on an F for
    // one.
    uint32_t getHandlerKind(uint32_t index) const override
    {
        return UpperType(m_table[index].type) == 'C' ? kTQHandlerKindCommand : kTQHandlerKindFunction;
    }

    // The index given to the callback is the position in the table, not in the listing, so skipped
    // entries leave gaps. That same index must come back to handle().
    bool listHandlers(ListCallback callback, void *context) const override
    {
        for (uint32_t i = 0; !isEnd(i); i++)
        {
            // When a handler exists in both encodings, the native entry is passed over and the
            // UTF-8 one is offered, so the name is not listed twice for that pair.
            bool t_utf8 = IsUtf8Type(TypeLetter(m_table[i].type));
            if (!t_utf8 && hasUtf8Twin(i))
                continue;
            if (!callback(context, getHandlerKind(i), m_table[i].name, t_utf8, i))
                return false;
        }
        return true;
    }

    TQMessageStatus handle(TQObject *object, uint32_t kind, uint32_t index, TQParameter *parameters) override;

    bool prepare() override
    {
        // The version is announced before the table is requested, so the library already knows it
        // when it builds the table. An external that lacks this symbol is simply not told.
        SetVersion t_set_version = reinterpret_cast<SetVersion>(lookup("setExternalInterfaceVersion"));
        if (t_set_version != nullptr)
            t_set_version(5);
        // Both pointers tested at the end are filled in here. They start as null, so a library
        // that leaves either unset is detected.
        GetXtable t_get = reinterpret_cast<GetXtable>(lookup("getXtable"));
        t_get(kTQExternalV0Callbacks, ReleaseEngineString, &m_name, &m_table, &m_release);
        ConfigureSecurity t_configure = reinterpret_cast<ConfigureSecurity>(lookup("configureSecurity"));
        if (t_configure != nullptr)
            t_configure(kTQExternalSecurityCallbacks);
        m_shutdown = reinterpret_cast<Shutdown>(lookup("shutdownXtable"));
        // Without a table or a release function the library cannot be served.
        return m_table != nullptr && m_release != nullptr;
    }

    // The library was set up in prepare(), so nothing remains to be done at this stage.
    bool initialize() override { return true; }

    // The shutdown function is optional, and a library without one is not notified.
    void finalize() override
    {
        if (m_shutdown != nullptr)
            m_shutdown();
    }

private:
    // The table has no count: an entry with a null or empty name closes it. Loops have to test
    // this before reading the rest of an entry.
    bool isEnd(uint32_t index) const { return m_table[index].name == nullptr || m_table[index].name[0] == '\0'; }

    // Scans the whole table, because the twin may stand before or after the entry. Names are
    // compared byte for byte, so "Foo" and "foo" are different handlers here.
    bool hasUtf8Twin(uint32_t index) const
    {
        for (uint32_t i = 0; !isEnd(i); i++)
            if (i != index && std::strcmp(m_table[i].name, m_table[index].name) == 0 &&
                IsUtf8Type(TypeLetter(m_table[i].type)))
                return true;
        return false;
    }

    const char *m_name = nullptr;
    TableEntry *m_table = nullptr;
    ReleaseFunction m_release = nullptr;
    Shutdown m_shutdown = nullptr;
};

// Converts the parameters to C strings, calls the library and turns its answer into the script's
// result or an error. A parameter that cannot be converted means the handler is not called and the
// status is an error.
TQMessageStatus TQExternalV0::handle(TQObject *object, uint32_t kind, uint32_t index, TQParameter *parameters)
{
    const TableEntry &t_entry = m_table[index];
    char t_type = UpperType(t_entry.type);
    // Kinds other than command and function are declined as not handled, as is a request whose
    // kind disagrees with the entry's letter.
    if ((kind == kTQHandlerKindFunction && t_type != 'F') || (kind == kTQHandlerKindCommand && t_type != 'C') ||
        (kind != kTQHandlerKindFunction && kind != kTQHandlerKindCommand))
        return kTQMessageStatusNotHandled;
    bool t_utf8 = IsUtf8Type(TypeLetter(t_entry.type));

    // A context of its own serves the parameter conversion and also stands in as the result's
    // target when no script context is current.
    TQExecContext t_context;
    t_context.object = object != nullptr ? object->getHandle() : nullptr;
    std::vector<char *> t_arguments;
    bool t_ok = true;
    for (TQParameter *t_parameter = parameters; t_ok && t_parameter != nullptr; t_parameter = t_parameter->next)
    {
        TQStringRef t_text = nullptr;
        char *t_cstring = nullptr;
        t_ok = TQExternalParameterText(t_context, t_parameter, t_text) &&
               (t_utf8 ? TQExternalCopyUTF8CString(t_text, t_cstring) : TQExternalCopyNativeCString(t_text, t_cstring));
        if (t_text != nullptr)
            TQValueRelease(t_text);
        // Only successful copies join the list, so the final loop frees exactly those, including
        // the ones made before a later parameter failed.
        if (t_ok)
            t_arguments.push_back(t_cstring);
    }
    TQMessageStatus t_status = kTQMessageStatusError;
    if (t_ok)
    {
        char *t_result = nullptr;
        int t_pass = 0;
        int t_error = 0;
        std::vector<char *> t_temporaries;
        // Handler calls can nest: a callback may run statements that call another external. Each
        // call installs its own list and puts the outer one back, so an inner call ending does not
        // free strings the outer handler still uses. At the outermost level the saved value is
        // null, which makes Temporary refuse again.
        std::vector<char *> *t_saved = s_temporaries;
        s_temporaries = &t_temporaries;
        // With no parameters argc is 0 and argv may be null, so a handler has to look at argc
        // before it reads argv.
        t_entry.handler(t_arguments.data(), int(t_arguments.size()), &t_result, &t_pass, &t_error);
        for (char *t_string : t_temporaries)
            std::free(t_string);
        s_temporaries = t_saved;

        // The result belongs to the script that made the call, so its context is preferred over
        // the local one.
        TQExecContext &t_caller = TQCurrentContext != nullptr ? *TQCurrentContext : t_context;
        // An error takes precedence over the pass flag. The result string then serves as the
        // error's text, with an empty text when the handler gave none.
        if (t_error != 0)
        {
            if (TQExecErrors != nullptr)
                TQExecErrors->addWithCString(kTQExecErrorExternalHandlerFailed, 0, 0,
                                             t_result != nullptr ? t_result : "");
            t_status = kTQMessageStatusError;
        }
        else
        {
            if (t_result == nullptr)
                TQResultSetEmpty(t_caller);
            else if (t_utf8)
            {
                TQStringRef t_value = nullptr;
                if (TQExternalCreateString(t_result, true, t_value))
                {
                    TQResultSetValue(t_caller, t_value);
                    TQValueRelease(t_value);
                }
            }
            else
                TQResultSetCStringChecked(t_caller, t_result);
            // The result is set before the pass flag is considered, so a handler that passes the
            // message still leaves its result behind.
            t_status = t_pass != 0 ? kTQMessageStatusPassed : kTQMessageStatusHandled;
        }
        // The handler's result was allocated by the library, so its own release function frees it,
        // after the error and result branches have read it. prepare() made sure that the function
        // exists.
        if (t_result != nullptr)
            m_release(t_result);
    }
    // The argument copies stay valid for the whole handler call and are freed here on the failure
    // path as well.
    for (char *t_argument : t_arguments)
        std::free(t_argument);
    return t_status;
}

}  // namespace

TQExternal *TQExternalV0Create(TQSLibraryRef library)
{
    // Construction only stores the library reference and calls nothing in it. The nothrow form
    // turns an allocation failure into the null that the declaration promises.
    return new (std::nothrow) TQExternalV0(library);
}
