// Errors and the one pending-error slot. A failing function throws an error
// and returns false; callers pass the false up until someone catches.

#include "foundation/error.h"

#include <cstdlib>
#include <cstring>

#include "foundation/array.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/typeinfo.h"
#include "foundation/value-private.h"

// One step of an error's backtrace in a singly linked list owned by the record; TQErrorUnwind adds
// the nodes and TQErrorDestroy frees them.
struct TQErrorBacktraceNode
{
    TQErrorBacktraceNode *next;
    // A reference of the node's own, or null when TQErrorUnwind was given no target, so a null
    // from TQErrorGetTargetAtLevel can mean no target as well as no such level.
    TQValueRef target;
    uint32_t row;
    uint32_t column;
};

// The type must stay the first field: the value core reads a value's type info
// from the word after the header.
struct TQErrorRecord : TQErrorObj
{
    TQTypeInfoRef type;
    // The expanded text, not the template: placeholders are filled in once, at creation, so later
    // changes to the info array do not reach it.
    TQStringRef message;
    // Null when the error was created without info, as the shared out-of-memory error is. The pair
    // forms store an array even when no pair was given.
    TQArrayRef info;
    TQErrorBacktraceNode *backtrace;  // level 0 first
};

// TQErrorInitialize sets these four and TQErrorFinalize releases them and sets them back to null;
// each holds one reference.
TQTypeInfoRef kTQOutOfMemoryErrorTypeInfo = nullptr;
TQTypeInfoRef kTQGenericErrorTypeInfo = nullptr;
TQTypeInfoRef kTQUnboundTypeErrorTypeInfo = nullptr;
TQTypeInfoRef kTQUnimplementedErrorTypeInfo = nullptr;

namespace
{
// The slot owns one reference to the error in it; null means nothing is pending. Only TQErrorThrow
// and TQErrorCatch change it.
TQErrorRef s_pending = nullptr;
// Thrown on exhausted memory, so that throwing it never allocates.
TQErrorRef s_out_of_memory = nullptr;

// The cast is unchecked: it holds because TQErrorCreateWithMessage, the one place here that
// allocates an error, makes it a TQErrorRecord.
inline TQErrorRecord *TQErrorRecordOf(TQErrorRef error)
{
    return static_cast<TQErrorRecord *>(error);
}

// Appends the description of the info value under the key text (looked up
// caselessly); a missing key or array appends nothing.
bool TQErrorAppendPlaceholder(TQStringRef x_message, TQStringRef template_string, uindex_t start, uindex_t end,
                              TQArrayRef info)
{
    // The end is exclusive and leaves out the brace: for "%{reason}" at offset 0 the range runs
    // from 2 to 8 and gives "reason".
    TQStringRef t_key_string;
    if (!TQStringCopySubstring(template_string, TQRangeMake(start, end - start), t_key_string))
        return false;
    TQNameRef t_key;
    if (!TQNameCreateAndRelease(t_key_string, t_key))
    {
        // TQNameCreateAndRelease takes over the string only when it succeeds, so on failure it is
        // still ours to release.
        TQValueRelease(t_key_string);
        return false;
    }

    bool t_success = true;
    TQValueRef t_value;
    if (info != nullptr && TQArrayFetchValue(info, false, t_key, t_value))
    {
        TQStringRef t_description;
        t_success = TQStringFormat(t_description, "%@", t_value);
        if (t_success)
        {
            // The description goes in as it is and is not scanned again, so a value whose text
            // contains "%{key}" does not expand any further.
            t_success = TQStringAppend(x_message, t_description);
            TQValueRelease(t_description);
        }
    }
    TQValueRelease(t_key);
    return t_success;
}

// Walks the template once; each turn consumes a literal run, a "%{key}" placeholder or a percent
// sign. With type described as "x", "50%% of %{type}" gives "50", "%", " of " and "x", so "50% of
// x". The result is collected in a mutable string, which becomes immutable only at the end.
bool TQErrorExpandMessage(TQStringRef template_string, TQArrayRef info, TQStringRef &r_message)
{
    TQStringRef t_message;
    if (!TQStringCreateMutable(0, t_message))
        return false;

    const uindex_t t_length = TQStringGetLength(template_string);
    bool t_success = true;
    uindex_t i = 0;
    while (t_success && i < t_length)
    {
        // Copy the literal run up to the next "%" in one piece.
        uindex_t t_run_end = i;
        while (t_run_end < t_length && TQStringGetCharAtIndex(template_string, t_run_end) != u'%')
            t_run_end++;
        if (t_run_end > i)
        {
            t_success = TQStringAppendSubstring(t_message, template_string, TQRangeMake(i, t_run_end - i));
            i = t_run_end;
            continue;
        }

        // A "%" at i.
        if (i + 2 < t_length && TQStringGetCharAtIndex(template_string, i + 1) == u'{')
        {
            // The test above asks for at least one unit after the brace, so a template that ends
            // in "%{" falls through and keeps both units as literal text.
            uindex_t t_key_start = i + 2;
            uindex_t t_key_end = t_key_start;
            while (t_key_end < t_length && TQStringGetCharAtIndex(template_string, t_key_end) != u'}')
                t_key_end++;
            if (t_key_end == t_length)
            {
                // Unterminated: the key text stands for itself and the template ends.
                t_success = TQStringAppendSubstring(t_message, template_string,
                                                    TQRangeMake(t_key_start, t_key_end - t_key_start));
                break;
            }
            t_success = TQErrorAppendPlaceholder(t_message, template_string, t_key_start, t_key_end, info);
            i = t_key_end + 1;
            continue;
        }

        // Both "%%" and a "%" before anything else add one percent sign. The first skips two
        // units; the second skips one and leaves the next to the literal run, so "5%x" stays
        // "5%x".
        t_success = TQStringAppendChar(t_message, u'%');
        if (i + 1 < t_length && TQStringGetCharAtIndex(template_string, i + 1) == u'%')
            i += 2;
        else
            i += 1;
    }

    if (!t_success)
    {
        TQValueRelease(t_message);
        return false;
    }
    if (!TQStringCopyAndRelease(t_message, r_message))
    {
        // The mutable string is given up only on success, so the failure path still has to release
        // it.
        TQValueRelease(t_message);
        return false;
    }
    return true;
}

// Builds a mutable info array from (key, value) pairs ended by a null key.
bool TQErrorCreateInfoFromPairs(va_list pairs, TQArrayRef &r_info)
{
    TQArrayRef t_info;
    if (!TQArrayCreateMutable(t_info))
        return false;

    for (;;)
    {
        // Arguments behind "..." are not converted to a parameter type, so callers must pass real
        // pointers and end the list with a null cast to const char *.
        const char *t_key_chars = va_arg(pairs, const char *);
        if (t_key_chars == nullptr)
            break;
        // The value is taken off the list before it is tested, so skipping a null one does not
        // shift the pairs behind it.
        TQValueRef t_value = va_arg(pairs, TQValueRef);
        if (t_value == nullptr)
            continue;

        TQNameRef t_key;
        if (!TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_key_chars),
                                         static_cast<uindex_t>(strlen(t_key_chars)), t_key))
        {
            TQValueRelease(t_info);
            return false;
        }
        bool t_stored = TQArrayStoreValue(t_info, true, t_key, t_value);
        // Our reference to the key ends here whether or not the store worked; t_stored is tested
        // afterwards so that both outcomes share this release.
        TQValueRelease(t_key);
        if (!t_stored)
        {
            TQValueRelease(t_info);
            return false;
        }
    }

    r_info = t_info;
    return true;
}

// Returns false on every path. When the error cannot be created nothing is thrown here, and what
// is pending is whatever the failed step threw, not an error of the requested type.
bool TQErrorCreateAndThrowV(TQTypeInfoRef type, TQStringRef message, va_list pairs)
{
    TQErrorRef t_error;
    if (!TQErrorCreateWithMessageV(t_error, type, message, pairs))
        return false;
    TQErrorThrow(t_error);
    // TQErrorThrow took a reference for the slot, so the one from creation is dropped.
    TQValueRelease(t_error);
    return false;
}

// Reached through kTQErrorKindOps. It releases what the record holds but does not free the record
// itself.
void TQErrorDestroy(TQValueRef value)
{
    TQErrorRecord *t_error = static_cast<TQErrorRecord *>(value);
    TQValueRelease(t_error->type);
    TQValueRelease(t_error->message);
    TQValueRelease(t_error->info);
    TQErrorBacktraceNode *t_node = t_error->backtrace;
    while (t_node != nullptr)
    {
        // The link is read before the node is deleted, since the node's memory is gone afterwards.
        TQErrorBacktraceNode *t_next = t_node->next;
        TQValueRelease(t_node->target);
        TQMemoryDelete(t_node);
        t_node = t_next;
    }
}

// Errors are equal when their types are; message, info and backtrace play no part. TQErrorKindHash
// must stay in step with this.
bool TQErrorKindIsEqual(TQValueRef value, TQValueRef other)
{
    return TQValueIsEqualTo(static_cast<TQErrorRecord *>(value)->type, static_cast<TQErrorRecord *>(other)->type);
}

// Equal errors must hash alike, and a constant keeps that rule. The price is that errors used as
// hash keys all collide.
uint32_t TQErrorKindHash(TQValueRef)
{
    return 0;
}

bool TQErrorKindDescribe(TQValueRef value, TQStringRef &r_description)
{
    return TQStringCopy(static_cast<TQErrorRecord *>(value)->message, r_description);
}

// Level 0 is the first node added. With two nodes, level 1 gives the second and level 2 gives
// null, which the level getters turn into null or 0.
TQErrorBacktraceNode *TQErrorGetNodeAtLevel(TQErrorRef error, uindex_t level)
{
    TQErrorBacktraceNode *t_node = TQErrorRecordOf(error)->backtrace;
    for (; t_node != nullptr && level > 0; level--)
        t_node = t_node->next;
    return t_node;
}

// Starting from null lets one run of releases serve every outcome: if making the message fails,
// both names exist and are released while t_message is still null. The releases also run on
// success, so the new type has to hold references of its own.
bool TQErrorCreateBuiltinType(const char *name, const char *message, TQTypeInfoRef &r_type)
{
    TQNameRef t_name = nullptr;
    // All types made here share the domain "runtime"; the 7 below is the length of that text and
    // must change with it.
    TQNameRef t_domain = nullptr;
    TQStringRef t_message = nullptr;
    bool t_success = TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(name),
                                                 static_cast<uindex_t>(strlen(name)), t_name) &&
                     TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>("runtime"), 7, t_domain) &&
                     TQStringCreateWithCString(message, t_message) &&
                     TQNamedErrorTypeInfoCreate(t_name, t_domain, t_message, r_type);
    TQValueRelease(t_message);
    TQValueRelease(t_domain);
    TQValueRelease(t_name);
    return t_success;
}
}  // namespace

const TQValueKindOps kTQErrorKindOps = {
    TQErrorDestroy,
    nullptr,
    TQErrorKindIsEqual,
    TQErrorKindHash,
    TQErrorKindDescribe,
};

// The other creating functions all end up here. The message is expanded before the record is
// allocated, so that once the record exists nothing can fail and no half-filled record has to be
// destroyed.
bool TQErrorCreateWithMessage(TQTypeInfoRef type, TQStringRef message, TQArrayRef info, TQErrorRef &r_error)
{
    TQStringRef t_message;
    if (!TQErrorExpandMessage(message, info, t_message))
        return false;

    TQErrorRecord *t_error;
    if (!TQValueAllocate(kTQValueTypeCodeError, t_error))
    {
        TQValueRelease(t_message);
        return false;
    }
    // Every field is set here because TQErrorDestroy releases the three values and walks the
    // backtrace. The type and info get new references, while the expanded message is handed over
    // without one.
    t_error->type = TQValueRetain(type);
    t_error->message = t_message;
    t_error->info = info != nullptr ? TQValueRetain(info) : nullptr;
    t_error->backtrace = nullptr;

    r_error = t_error;
    return true;
}

// The result comes first here because the variable arguments must follow the last named parameter.
bool TQErrorCreateWithMessageS(TQErrorRef &r_error, TQTypeInfoRef type, TQStringRef message, ...)
{
    va_list t_pairs;
    va_start(t_pairs, message);
    bool t_success = TQErrorCreateWithMessageV(r_error, type, message, t_pairs);
    va_end(t_pairs);
    return t_success;
}

bool TQErrorCreateWithMessageV(TQErrorRef &r_error, TQTypeInfoRef type, TQStringRef message, va_list pairs)
{
    TQArrayRef t_info;
    if (!TQErrorCreateInfoFromPairs(pairs, t_info))
        return false;
    bool t_success = TQErrorCreateWithMessage(type, message, t_info, r_error);
    // The error retained the array, so after this release it is the holder; if creation failed,
    // the array goes away here.
    TQValueRelease(t_info);
    return t_success;
}

// The type's own message serves as the template, so "%{type}" in the unbound type's message is
// filled from the "type" entry of info.
bool TQErrorCreate(TQTypeInfoRef type, TQArrayRef info, TQErrorRef &r_error)
{
    return TQErrorCreateWithMessage(type, TQErrorTypeInfoGetMessage(type), info, r_error);
}

bool TQErrorCreateS(TQErrorRef &r_error, TQTypeInfoRef type, ...)
{
    va_list t_pairs;
    va_start(t_pairs, type);
    bool t_success = TQErrorCreateV(r_error, type, t_pairs);
    va_end(t_pairs);
    return t_success;
}

bool TQErrorCreateV(TQErrorRef &r_error, TQTypeInfoRef type, va_list pairs)
{
    return TQErrorCreateWithMessageV(r_error, type, TQErrorTypeInfoGetMessage(type), pairs);
}

// Puts the error in the slot in place of any earlier one. The caller keeps its own reference, and
// the constant false lets a failing function write "return TQErrorThrow(error)".
bool TQErrorThrow(TQErrorRef error)
{
    // Retain first: the error may be the one already pending.
    TQValueRetain(error);
    TQErrorRef t_previous = s_pending;
    s_pending = error;
    // Released only after the slot holds the new error, so the slot never points at an error that
    // is being destroyed.
    TQValueRelease(t_previous);
    return false;
}

bool TQErrorCreateAndThrow(TQTypeInfoRef type, ...)
{
    va_list t_pairs;
    va_start(t_pairs, type);
    // The result is ignored because it is always false, and va_end has to run before returning.
    TQErrorCreateAndThrowV(type, TQErrorTypeInfoGetMessage(type), t_pairs);
    va_end(t_pairs);
    return false;
}

bool TQErrorCreateAndThrowWithMessage(TQTypeInfoRef type, TQStringRef message, ...)
{
    va_list t_pairs;
    va_start(t_pairs, message);
    TQErrorCreateAndThrowV(type, message, t_pairs);
    va_end(t_pairs);
    return false;
}

bool TQErrorThrowOutOfMemory()
{
    // Without the error prepared by TQErrorInitialize there is nothing that can be thrown without
    // allocating, so a call before it or after TQErrorFinalize ends the process.
    if (s_out_of_memory == nullptr)
        abort();
    return TQErrorThrow(s_out_of_memory);
}

// The key must match the "%{reason}" in the type's message. A null reason is skipped as a pair,
// which leaves the message empty.
bool TQErrorThrowGeneric(TQStringRef reason)
{
    return TQErrorCreateAndThrow(kTQGenericErrorTypeInfo, "reason", static_cast<TQValueRef>(reason),
                                 static_cast<const char *>(nullptr));
}

bool TQErrorThrowGenericWithMessage(TQStringRef message, ...)
{
    va_list t_pairs;
    va_start(t_pairs, message);
    TQErrorCreateAndThrowV(kTQGenericErrorTypeInfo, message, t_pairs);
    va_end(t_pairs);
    return false;
}

bool TQErrorThrowUnimplemented(TQStringRef reason)
{
    return TQErrorCreateAndThrow(kTQUnimplementedErrorTypeInfo, "reason", static_cast<TQValueRef>(reason),
                                 static_cast<const char *>(nullptr));
}

bool TQErrorThrowUnboundType(TQTypeInfoRef named_type)
{
    return TQErrorCreateAndThrow(kTQUnboundTypeErrorTypeInfo, "type",
                                 static_cast<TQValueRef>(TQNamedTypeInfoGetName(named_type)),
                                 static_cast<const char *>(nullptr));
}

bool TQErrorIsPending()
{
    return s_pending != nullptr;
}

// The result is borrowed from the slot: retain it to keep it beyond the next throw, catch or
// reset.
TQErrorRef TQErrorPeek()
{
    return s_pending;
}

// Moves the slot's reference to the caller, who must release it. With nothing pending r_error is
// left unset.
bool TQErrorCatch(TQErrorRef &r_error)
{
    if (s_pending == nullptr)
        return false;
    r_error = s_pending;
    s_pending = nullptr;
    return true;
}

// Goes through TQErrorCatch so that the slot is already empty when the error is released.
void TQErrorReset()
{
    TQErrorRef t_error;
    if (TQErrorCatch(t_error))
        TQValueRelease(t_error);
}

TQStringRef TQErrorGetMessage(TQErrorRef error)
{
    return TQErrorRecordOf(error)->message;
}

TQArrayRef TQErrorGetInfo(TQErrorRef error)
{
    return TQErrorRecordOf(error)->info;
}

TQNameRef TQErrorGetDomain(TQErrorRef error)
{
    return TQErrorTypeInfoGetDomain(TQErrorRecordOf(error)->type);
}

TQTypeInfoRef TQErrorGetType(TQErrorRef error)
{
    return TQErrorRecordOf(error)->type;
}

// Adds a node at the end of the list, so the first call for an error gives level 0 and each later
// call the next level. When memory runs out the backtrace stays as it was.
bool TQErrorUnwind(TQErrorRef error, TQValueRef target, uindex_t row, uindex_t column)
{
    TQErrorBacktraceNode *t_node;
    if (!TQMemoryNew(sizeof(TQErrorBacktraceNode), t_node))
        return false;
    t_node->next = nullptr;
    t_node->target = target != nullptr ? TQValueRetain(target) : nullptr;
    t_node->row = row;
    t_node->column = column;

    // Points at the link to fill, first the record's and then each node's next, so an empty list
    // needs no case of its own.
    TQErrorBacktraceNode **t_link = &TQErrorRecordOf(error)->backtrace;
    while (*t_link != nullptr)
        t_link = &(*t_link)->next;
    *t_link = t_node;
    return true;
}

uindex_t TQErrorGetDepth(TQErrorRef error)
{
    uindex_t t_depth = 0;
    for (TQErrorBacktraceNode *t_node = TQErrorRecordOf(error)->backtrace; t_node != nullptr; t_node = t_node->next)
        t_depth++;
    return t_depth;
}

TQValueRef TQErrorGetTargetAtLevel(TQErrorRef error, uindex_t level)
{
    TQErrorBacktraceNode *t_node = TQErrorGetNodeAtLevel(error, level);
    return t_node != nullptr ? t_node->target : nullptr;
}

// A missing level gives 0, which looks the same as a recorded 0; compare the level with
// TQErrorGetDepth to tell them apart.
uindex_t TQErrorGetRowAtLevel(TQErrorRef error, uindex_t level)
{
    TQErrorBacktraceNode *t_node = TQErrorGetNodeAtLevel(error, level);
    return t_node != nullptr ? t_node->row : 0;
}

uindex_t TQErrorGetColumnAtLevel(TQErrorRef error, uindex_t level)
{
    TQErrorBacktraceNode *t_node = TQErrorGetNodeAtLevel(error, level);
    return t_node != nullptr ? t_node->column : 0;
}

bool TQErrorInitialize()
{
    // Runs before the builtin type constants exist: error types need only
    // names, strings and interning.
    if (!TQErrorCreateBuiltinType("kestrix.lang.OutOfMemoryError", "out of memory", kTQOutOfMemoryErrorTypeInfo) ||
        !TQErrorCreateBuiltinType("kestrix.lang.GenericError", "%{reason}", kTQGenericErrorTypeInfo) ||
        !TQErrorCreateBuiltinType("kestrix.lang.UnboundTypeError", "attempt to use unbound named type %{type}",
                                  kTQUnboundTypeErrorTypeInfo) ||
        !TQErrorCreateBuiltinType("kestrix.lang.UnimplementedError", "%{reason}", kTQUnimplementedErrorTypeInfo))
        return false;

    // Comes last because it needs its type. Until it succeeds, TQErrorThrowOutOfMemory aborts.
    return TQErrorCreate(kTQOutOfMemoryErrorTypeInfo, nullptr, s_out_of_memory);
}

void TQErrorFinalize()
{
    // The pending error and the prepared one go before the types they refer to.
    TQErrorReset();
    TQValueRelease(s_out_of_memory);
    s_out_of_memory = nullptr;

    TQValueRelease(kTQOutOfMemoryErrorTypeInfo);
    TQValueRelease(kTQGenericErrorTypeInfo);
    TQValueRelease(kTQUnboundTypeErrorTypeInfo);
    TQValueRelease(kTQUnimplementedErrorTypeInfo);
    kTQOutOfMemoryErrorTypeInfo = nullptr;
    kTQGenericErrorTypeInfo = nullptr;
    kTQUnboundTypeErrorTypeInfo = nullptr;
    kTQUnimplementedErrorTypeInfo = nullptr;
}
