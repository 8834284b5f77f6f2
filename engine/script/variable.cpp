/*
 * Holds script variables' values and carries stores, reads, removals and change notices for them,
 * together with the list of globals. A store either swaps the value through replaceExecValue or
 * gets a mutable array, data or string from the ensureMutable methods and edits that. setOnPath,
 * giveExecValue and the range calls end in notifyChanged, while the plain setters and removeOnPath
 * do not. m_value, m_editable, never_set and m_cursor describe one value between them and have to
 * change in step. A long text may live in m_editable instead of m_value, so settle has to run
 * before the string payload is read.
 */
#include "engine/script/variable.h"

#include "engine/runtime/debugger.h"
#include "engine/runtime/environment-variables.h"
#include "engine/runtime/object-handle.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/text-utilities.h"

#include <cstdlib>
#include <new>

TQVariable *TQresult = nullptr;
TQVariable *g_urlresult_variable = nullptr;
TQVariable *g_dialogdata_variable = nullptr;

namespace
{
// Head of a singly linked list threaded through next. The list owns its variables:
// TQVariableDestroyGlobal and TQVariableDestroyAllGlobals free what they unlink.
TQVariable *s_globals = nullptr;

// An empty path stands for the variable's whole value, not for an element of its array.
constexpr TQVariablePath kNoPath = {nullptr, 0};

// A conversion can return true and still leave one of these statuses behind, so the callers below
// test the return value and the status together.
bool StatusIsFailed(const TQExecContext &ctxt)
{
    return ctxt.status == kTQExecStatusError || ctxt.status == kTQExecStatusNotHandled ||
           ctxt.status == kTQExecStatusHandlerNotFound;
}

// The text form of a value or execution value, for the environment and the
// message box; null when the conversion left the context failed.
TQStringRef TextForNotification(TQExecContext &ctxt, TQValueRef value)
{
    // Starts null so that the failure branch can tell whether the conversion handed over a string
    // that still has to be released.
    TQStringRef t_text = nullptr;
    if (!ctxt.convertToString(value, t_text) || StatusIsFailed(ctxt))
    {
        if (t_text != nullptr)
            TQValueRelease(t_text);
        return nullptr;
    }
    return t_text;
}

// Converts the execution value, which it consumes; false, with nothing made,
// when that failed or left the context failed.
bool TakeAsValue(TQExecContext &ctxt, TQExecValue &x_value, TQValueRef &r_value)
{
    bool t_ok = ctxt.convertExecValueToValue(x_value.type, x_value.payload, r_value);
    // Freed before the outcome is looked at, so the caller must not free x_value again on either
    // result.
    TQExecValueFree(x_value);
    if (t_ok && !StatusIsFailed(ctxt))
        return true;
    if (t_ok)
        TQValueRelease(r_value);
    return false;
}

}  // namespace

// ---- creation ----

bool TQVariableCreate(TQNameRef name, TQVariable *&r_variable)
{
    TQVariable *t_variable = new (std::nothrow) TQVariable;
    if (t_variable == nullptr)
        return TQErrorThrowOutOfMemory();
    // Unlike m_editable and m_cursor, these members have no default initialisers, so each has to
    // be set before the variable is handed out.
    t_variable->next = nullptr;
    t_variable->is_message_box = false;
    t_variable->is_environment = false;
    t_variable->is_global = false;
    t_variable->never_set = false;
    t_variable->m_name = TQValueRetain(name);
    t_variable->m_value = TQExecValueMakeNone();
    r_variable = t_variable;
    return true;
}

bool TQVariableCreateUnnamed(TQVariable *&r_variable)
{
    return TQVariableCreate(kTQEmptyName, r_variable);
}

uint64_t TQParseGeneration = 0;

// Does not unlink the variable: a listed global has to come off the list first, as both global
// destroyers see to. The pointer is dead on return.
void TQVariable::destroy()
{
    TQParseContextChanged();
    // Goes before the free because it sets m_value to none; otherwise the free would meet a string
    // type that has no string.
    dropEditableText();
    TQExecValueFree(m_value);
    TQValueRelease(m_name);
    delete this;
}

// ---- plain setting ----

bool TQVariable::isEmpty() const
{
    // The editable text is asked directly, so a test for emptiness does not turn a long text back
    // into a string.
    if (m_editable != nullptr)
        return TQEditableTextGetLength(m_editable) == 0;
    // Only names and strings are examined. Other types give false whatever they hold, so an array
    // without elements does not count as empty.
    if (m_value.type == kTQExecTypeName)
        return TQNameIsEmpty(m_value.payload.nameref);
    if (m_value.type == kTQExecTypeString)
        return TQValueIsEmpty(m_value.payload.valueref);
    return false;
}

void TQVariable::clear()
{
    dropEditableText();
    TQExecValueFree(m_value);
    // A cursor is matched by the address of its text, and a later string could be given the same
    // address, so the cursor has to go when the string does.
    m_cursor.text = nullptr;
}

// A new value is no longer the variable's own name, so reading it must not
// give the name even when no put dropped the name first.
void TQVariable::replaceExecValue(const TQExecValue &value)
{
    // Takes over the reference in value without retaining it, and releases the old value first.
    // The argument must therefore be a separate value with a reference of its own, not m_value
    // itself.
    dropEditableText();
    TQExecValueFree(m_value);
    m_value = value;
    never_set = false;
    m_cursor.text = nullptr;
}

bool TQVariable::setValue(TQValueRef value)
{
    // The copy is made before the old value is touched, so a value lent by this same variable can
    // be passed in, and a failed copy changes nothing.
    TQValueRef t_copy;
    if (!TQValueCopy(value, t_copy))
        return false;
    TQExecValue t_value;
    TQExecValueSetValueRef(t_value, t_copy);
    // A value stored as none leaves the payload owning no reference, so the copy is released here
    // and the bits are cleared to keep no pointer to it.
    if (t_value.type == kTQExecTypeNone)
        TQValueRelease(t_copy), t_value.payload.bits = 0;
    replaceExecValue(t_value);
    return true;
}

bool TQVariable::setCString(const char *cstring)
{
    TQStringRef t_string;
    // On failure the old value stays. On success the single reference made here passes to m_value,
    // which is why no release follows.
    if (!TQStringCreateWithCString(cstring, t_string))
        return false;
    TQExecValue t_value;
    TQExecValueSetValueRef(t_value, t_string);
    replaceExecValue(t_value);
    return true;
}

bool TQVariable::setNativeString(const char_t *chars, uindex_t count)
{
    // Has to come before the reuse test: while an editable text holds the value, the type says
    // string but the payload is null. Dropping it sets the type to none, so that test is skipped.
    dropEditableText();
    // A string only this variable holds takes the new text in place.
    if (m_value.type == kTQExecTypeString && TQStringReuseWithNativeChars(m_value.payload.stringref, chars, count))
    {
        never_set = false;
        // Reuse keeps the string's address while its characters change, so a kept cursor would
        // still match by address and point into the wrong text.
        m_cursor.text = nullptr;
        return true;
    }
    TQStringRef t_string;
    if (!TQStringCreateWithNativeChars(chars, count, t_string))
        return false;
    TQExecValue t_value;
    TQExecValueSetValueRef(t_value, t_string);
    replaceExecValue(t_value);
    return true;
}

bool TQVariable::takeNativeChars(char_t *chars, uindex_t count)
{
    TQStringRef t_string;
    bool t_made = TQStringCreateWithNativeChars(chars, count, t_string);
    // Placed between making the string and testing the result, so the failure return cannot leak
    // the buffer.
    free(chars);
    if (!t_made)
        return false;
    TQExecValue t_value;
    TQExecValueSetValueRef(t_value, t_string);
    replaceExecValue(t_value);
    return true;
}

// The slower half of setReal, which writes over a number or nothing directly. Here the old value
// may own a reference or an editable text, so it goes through replaceExecValue.
void TQVariable::setRealOverValue(double real)
{
    TQExecValue t_value;
    t_value.payload.bits = 0;
    t_value.payload.real = real;
    t_value.type = kTQExecTypeDouble;
    replaceExecValue(t_value);
}

void TQVariable::setEmptyString()
{
    TQExecValue t_value;
    t_value.payload.bits = 0;
    // Retains the shared empty string instead of making one, so there is no allocation to fail,
    // and holdsEmptyString can recognise it by address.
    t_value.payload.valueref = TQValueRetain(kTQEmptyString);
    t_value.type = kTQExecTypeString;
    replaceExecValue(t_value);
}

void TQVariable::setToOwnName()
{
    TQExecValue t_value;
    TQExecValueSetValueRef(t_value, TQValueRetain(m_name));
    replaceExecValue(t_value);
    // Has to follow replaceExecValue, which clears the flag; set any earlier, it would be lost.
    never_set = true;
    TQParseContextChanged();
}

// ---- reading ----

TQValueRef TQVariable::getValue()
{
    // Without this, a variable holding an editable text would hand out the null payload that
    // stands in for its string.
    settle();
    if (never_set)
        return m_name;
    if (m_value.type == kTQExecTypeNone)
        return kTQNull;
    if (!TQExecValueTypeIsValueRef(m_value.type))
    {
        // Boxed once and kept.
        TQValueRef t_boxed;
        // If boxing fails, the variable keeps its unboxed value and the caller reads the empty
        // string.
        if (!TQExecValueMakeValue(m_value.type, m_value.payload, t_boxed))
            return kTQEmptyString;
        // The variable owns the boxed form, so the reference can be lent and the next call has
        // nothing to box. The type is no longer double afterwards, so peekReal stops finding a
        // number here.
        TQExecValue t_value;
        t_value.payload.bits = 0;
        t_value.payload.valueref = t_boxed;
        t_value.type = kTQExecTypeValue;
        replaceExecValue(t_value);
    }
    return m_value.payload.valueref;
}

bool TQVariable::copyValue(TQValueRef &r_value)
{
    return TQValueCopy(getValue(), r_value);
}

bool TQVariable::copyValueFor(TQExecContext &, TQValueRef &r_value)
{
    return copyValue(r_value);
}

TQValueRef TQVariable::fetchOnPath(bool case_sensitive, TQVariablePath path)
{
    if (path.count == 0)
        return getValue();
    TQValueRef t_element;
    // No settle is needed on this route: an editable text has the string type, and whatever is not
    // an array gives the empty string, just as a missing key does.
    if (m_value.type == kTQExecTypeArray &&
        TQArrayFetchValueOnPath(m_value.payload.arrayref, case_sensitive, path, t_element))
        return t_element;
    return kTQEmptyString;
}

bool TQVariable::copyValueOnPath(TQExecContext &ctxt, TQVariablePath path, TQValueRef &r_value)
{
    return TQValueCopy(fetchOnPath(ctxt.getCaseSensitive(), path), r_value);
}

// ---- storing ----

// The array the variable holds, made its own and mutable; a new one in place
// of anything else.
bool TQVariable::ensureMutableArray(TQArrayRef &r_array)
{
    // Text and numbers give way to an empty array here: a variable holding "abc" loses it once an
    // element is stored. An editable text also has the string type, and replaceExecValue drops it.
    if (m_value.type != kTQExecTypeArray)
    {
        TQArrayRef t_array;
        if (!TQArrayCreateMutable(t_array))
            return false;
        TQExecValue t_value;
        t_value.payload.bits = 0;
        t_value.payload.arrayref = t_array;
        t_value.type = kTQExecTypeArray;
        replaceExecValue(t_value);
    }
    else if (!TQArrayIsMutable(m_value.payload.arrayref))
    {
        TQArrayRef t_copy;
        if (!TQArrayMutableCopy(m_value.payload.arrayref, t_copy))
            return false;
        // The old array is released only once the copy exists, so a failed copy leaves the
        // variable as it was. The array handed back is lent, since m_value owns it.
        TQValueRelease(m_value.payload.arrayref);
        m_value.payload.arrayref = t_copy;
    }
    r_array = m_value.payload.arrayref;
    return true;
}

bool TQVariable::storeOnPath(TQVariablePath path, bool case_sensitive, TQValueRef value)
{
    if (path.count == 0)
        return setValue(value);
    TQArrayRef t_array;
    TQValueRef t_copy;
    if (!ensureMutableArray(t_array) || !TQValueCopy(value, t_copy))
        return false;
    bool t_stored = TQArrayStoreValueOnPath(t_array, case_sensitive, path, t_copy);
    // Released whether or not the store worked; the array is relied on to hold a reference of its
    // own to what it keeps.
    TQValueRelease(t_copy);
    return t_stored;
}

bool TQVariable::isByteCompatibleOnPath(TQExecContext &ctxt, TQVariablePath path)
{
    TQValueRef t_content;
    settle();
    if (path.count == 0)
    {
        // Nothing, data and unboxed numbers can be joined as bytes straight away. Text further
        // down passes only while it is native; for other text, joinValue and giveExecValue take
        // the text route instead.
        if (m_value.type == kTQExecTypeData || m_value.type == kTQExecTypeNone ||
            !TQExecValueTypeIsValueRef(m_value.type))
            return true;
        t_content = never_set ? m_name : m_value.payload.valueref;
    }
    else
        t_content = fetchOnPath(ctxt.getCaseSensitive(), path);
    switch (TQValueGetTypeCode(t_content))
    {
    case kTQValueTypeCodeString:
        return TQStringIsNative(static_cast<TQStringRef>(t_content));
    case kTQValueTypeCodeName:
        return TQStringIsNative(TQNameGetString(static_cast<TQNameRef>(t_content)));
    default:
        return true;
    }
}

// Keeps data; converts anything else through text. A value that cannot be
// converted (or none) gives empty data with the status put back to normal.
bool TQVariable::ensureMutableData(TQExecContext &ctxt, TQDataRef &r_data)
{
    settle();
    if (m_value.type == kTQExecTypeData && !never_set)
    {
        // Mutable data is handed out as it is. Immutable data is swapped for a mutable copy, and
        // the old reference is given up only after the copy has succeeded.
        if (!TQDataIsMutable(m_value.payload.dataref))
        {
            TQDataRef t_copy;
            if (!TQDataMutableCopy(m_value.payload.dataref, t_copy))
                return false;
            TQValueRelease(m_value.payload.dataref);
            m_value.payload.dataref = t_copy;
        }
        r_data = m_value.payload.dataref;
        return true;
    }
    TQDataRef t_data = nullptr;
    TQStringRef t_text = nullptr;
    // The test for none comes first, so a variable without a value never reaches the conversion.
    // One still holding its own name does, and getValue supplies that name.
    if (m_value.type == kTQExecTypeNone || !ctxt.convertToString(getValue(), t_text) || StatusIsFailed(ctxt))
    {
        if (t_text != nullptr)
            TQValueRelease(t_text);
        ctxt.status = kTQExecStatusNormal;
        if (!TQDataCreateMutable(0, t_data))
            return false;
    }
    else
    {
        TQDataRef t_converted;
        bool t_ok = ctxt.convertToData(t_text, t_converted);
        TQValueRelease(t_text);
        if (!t_ok)
            return false;
        if (!TQDataMutableCopyAndRelease(t_converted, t_data))
            return false;
    }
    TQExecValue t_value;
    t_value.payload.bits = 0;
    t_value.payload.dataref = t_data;
    t_value.type = kTQExecTypeData;
    replaceExecValue(t_value);
    never_set = false;
    // Lent: m_value owns the data, so the reference is good only until the value is next replaced.
    r_data = t_data;
    return true;
}

bool TQVariable::ensureMutableString(TQExecContext &ctxt, TQStringRef &r_string)
{
    // Whoever asks may change the text anywhere.
    m_cursor.text = nullptr;
    settle();
    // Text being built up is already its own.
    if (m_value.type == kTQExecTypeString && !never_set && TQStringIsMutable(m_value.payload.stringref) &&
        TQValueGetRetainCount(m_value.payload.stringref) == 1)
    {
        // The retain count matters here: with a second holder it would be 2, and an edit in place
        // would show up in that holder's text. Such a string goes on to the copy below.
        r_string = m_value.payload.stringref;
        return true;
    }
    TQStringRef t_text = nullptr;
    // The extra reference keeps the text alive past the free below. For a string held only here
    // the count goes from 1 to 2 and back to 1, so the mutable copy finds a single holder.
    if (m_value.type == kTQExecTypeString && !never_set)
        t_text = TQValueRetain(m_value.payload.stringref);
    else if (m_value.type == kTQExecTypeNone || !ctxt.convertToString(getValue(), t_text) ||
             StatusIsFailed(ctxt))
    {
        if (t_text != nullptr)
            TQValueRelease(t_text);
        ctxt.status = kTQExecStatusNormal;
        t_text = TQValueRetain(kTQEmptyString);
    }
    // Release the variable's hold first so an unshared string changes in place.
    TQExecValueFree(m_value);
    // The value is swapped here without replaceExecValue, so the flag has to be cleared by hand.
    // The cursor was already forgotten at the top.
    never_set = false;
    TQStringRef t_mutable;
    if (!TQStringMutableCopyAndRelease(t_text, t_mutable))
        return false;
    m_value.payload.bits = 0;
    m_value.payload.stringref = t_mutable;
    m_value.type = kTQExecTypeString;
    r_string = t_mutable;
    return true;
}

bool TQVariable::joinData(TQExecContext &ctxt, TQDataRef data, TQVariablePath path, uint32_t mode,
                          const TQRange *range)
{
    if (path.count == 0)
    {
        TQDataRef t_target;
        if (!ensureMutableData(ctxt, t_target))
            return false;
        if (range != nullptr)
        {
            // The range is clipped to the content. With 10 bytes, start 8 and count 5 become 8 and
            // 2, while start 15 and count 3 become 10 and 0, which inserts at the end. Comparing
            // the count with length minus start avoids a sum that could overflow.
            uindex_t t_length = TQDataGetLength(t_target);
            uindex_t t_start = range->start < t_length ? range->start : t_length;
            uindex_t t_count = range->count < t_length - t_start ? range->count : t_length - t_start;
            return TQDataReplace(t_target, t_start, t_count, data);
        }
        // Whatever is not "after" is taken as "before". That holds because joinValue and
        // giveExecValue turn other modes away before they call without a range.
        return mode == kTQVariableModeAfter ? TQDataAppend(t_target, data) : TQDataPrepend(t_target, data);
    }
    TQDataRef t_content;
    // An element is edited on a working copy and then stored back, so a failure before the store
    // leaves the array alone. The whole value above is edited in place instead.
    if (!ctxt.convertToData(fetchOnPath(ctxt.getCaseSensitive(), path), t_content))
        return false;
    TQDataRef t_mutable;
    if (!TQDataMutableCopyAndRelease(t_content, t_mutable))
        return false;
    bool t_ok;
    if (range != nullptr)
    {
        uindex_t t_length = TQDataGetLength(t_mutable);
        uindex_t t_start = range->start < t_length ? range->start : t_length;
        uindex_t t_count = range->count < t_length - t_start ? range->count : t_length - t_start;
        t_ok = TQDataReplace(t_mutable, t_start, t_count, data);
    }
    else
        t_ok = mode == kTQVariableModeAfter ? TQDataAppend(t_mutable, data) : TQDataPrepend(t_mutable, data);
    t_ok = t_ok && storeOnPath(path, ctxt.getCaseSensitive(), t_mutable);
    // storeOnPath puts a copy of its own into the array, so the working copy is released on
    // success and failure alike.
    TQValueRelease(t_mutable);
    return t_ok;
}

bool TQVariable::joinText(TQExecContext &ctxt, TQStringRef text, TQVariablePath path, uint32_t mode,
                          const TQRange *range)
{
    // One edit serves both the variable's own string and an element's working copy. A range takes
    // precedence over the mode and is clipped to the text as joinData clips to its bytes.
    auto t_apply = [&](TQStringRef target) -> bool {
        if (range != nullptr)
        {
            uindex_t t_length = TQStringGetLength(target);
            uindex_t t_start = range->start < t_length ? range->start : t_length;
            uindex_t t_count = range->count < t_length - t_start ? range->count : t_length - t_start;
            return TQStringReplace(target, TQRange{t_start, t_count}, text);
        }
        return mode == kTQVariableModeAfter ? TQStringAppend(target, text) : TQStringPrepend(target, text);
    };
    if (path.count == 0)
    {
        TQStringRef t_target;
        // The edit runs only when ensureMutableString has set t_target. It changes the string that
        // m_value holds, so nothing has to be stored back.
        return ensureMutableString(ctxt, t_target) && t_apply(t_target);
    }
    TQStringRef t_content;
    if (!ctxt.convertToString(fetchOnPath(ctxt.getCaseSensitive(), path), t_content))
        return false;
    TQStringRef t_mutable;
    if (!TQStringMutableCopyAndRelease(t_content, t_mutable))
        return false;
    bool t_ok = t_apply(t_mutable) && storeOnPath(path, ctxt.getCaseSensitive(), t_mutable);
    TQValueRelease(t_mutable);
    return t_ok;
}

bool TQVariable::joinValue(TQExecContext &ctxt, TQValueRef value, TQVariablePath path, uint32_t mode)
{
    // "Into" is turned away too, since setOnPath sends that mode to storeOnPath and never here.
    if (mode != kTQVariableModeAfter && mode != kTQVariableModeBefore)
        return false;
    // Bytes stay bytes only when the target can take them. Data joined to text that is not native
    // is converted to text, so the target itself is not put through convertToData.
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeData && isByteCompatibleOnPath(ctxt, path))
        return joinData(ctxt, static_cast<TQDataRef>(value), path, mode, nullptr);
    TQStringRef t_text;
    if (!ctxt.convertToString(value, t_text))
        return false;
    bool t_ok = joinText(ctxt, t_text, path, mode, nullptr);
    TQValueRelease(t_text);
    return t_ok;
}

bool TQVariable::setOnPath(TQExecContext &ctxt, TQValueRef value, TQVariablePath path, uint32_t mode)
{
    bool t_ok = mode == kTQVariableModeInto ? storeOnPath(path, ctxt.getCaseSensitive(), value)
                                            : joinValue(ctxt, value, path, mode);
    // The notice comes after the change because notifyChangedOutward reads the new value back
    // through getValue. A failed change tells nobody.
    if (t_ok)
        notifyChanged(ctxt);
    return t_ok;
}

bool TQVariable::modify(TQExecContext &ctxt, TQValueRef value, uint32_t mode)
{
    return setOnPath(ctxt, value, kNoPath, mode);
}

bool TQVariable::giveExecValue(TQExecContext &ctxt, TQExecValue &x_value, TQVariablePath path, uint32_t mode)
{
    bool t_ok;
    if (mode == kTQVariableModeInto)
    {
        if (path.count == 0)
        {
            // The value moves into a local and x_value is emptied at once, so the returns below
            // leave the caller nothing to free.
            TQExecValue t_value = x_value;
            x_value = TQExecValueMakeNone();
            if (TQExecValueTypeIsValueRef(t_value.type))
            {
                // A shared mutable value must not change under the variable.
                TQValueRef t_copy;
                bool t_copied = TQValueCopy(t_value.payload.valueref, t_copy);
                TQExecValueFree(t_value);
                if (!t_copied)
                    return false;
                TQExecValueSetValueRef(t_value, t_copy);
            }
            replaceExecValue(t_value);
            t_ok = true;
        }
        else
        {
            TQValueRef t_value;
            // Returns without a free because TakeAsValue has consumed x_value even when it failed.
            if (!TakeAsValue(ctxt, x_value, t_value))
                return false;
            t_ok = storeOnPath(path, ctxt.getCaseSensitive(), t_value);
            TQValueRelease(t_value);
        }
    }
    else if (mode != kTQVariableModeAfter && mode != kTQVariableModeBefore)
    {
        // An unknown mode changes nothing, but the value still has to be consumed, as on the other
        // paths.
        TQExecValueFree(x_value);
        return false;
    }
    else if (TQExecValueTypeIsValueRef(x_value.type) &&
             TQValueGetTypeCode(x_value.payload.valueref) == kTQValueTypeCodeData &&
             isByteCompatibleOnPath(ctxt, path))
    {
        t_ok = joinData(ctxt, x_value.payload.dataref, path, mode, nullptr);
        // The join reads the data that x_value owns, so the free has to wait until after it.
        TQExecValueFree(x_value);
    }
    else
    {
        TQExecPayload t_text;
        t_text.bits = 0;
        uint32_t t_type = x_value.type;
        // No free follows on this path: the conversion is relied on to use up the payload. The
        // type is cleared before it and the bits after it, so the caller cannot release the same
        // reference again.
        x_value.type = kTQExecTypeNone;
        bool t_converted = ctxt.convertExecValue(t_type, x_value.payload, kTQExecTypeString, t_text);
        x_value.payload.bits = 0;
        if (!t_converted || StatusIsFailed(ctxt))
        {
            if (t_converted)
                TQValueRelease(t_text.stringref);
            // A value without a text form is reported by the return value alone; the context goes
            // on with a normal status.
            ctxt.status = kTQExecStatusNormal;
            return false;
        }
        t_ok = joinText(ctxt, t_text.stringref, path, mode, nullptr);
        TQValueRelease(t_text.stringref);
    }
    if (t_ok)
        notifyChanged(ctxt);
    return t_ok;
}

// Puts the value into one element of the variable's array, as a put into
// the element's path does; the store puts the copy there.
template <typename Store>
bool TQVariable::giveExecValueToElement(TQExecContext &ctxt, TQExecValue &x_value, Store store)
{
    // Converted before the array is asked for, so a value that cannot be converted does not cost
    // the variable its text or number.
    TQValueRef t_value;
    if (!TakeAsValue(ctxt, x_value, t_value))
        return false;
    TQArrayRef t_array;
    TQValueRef t_copy = nullptr;
    // The chain stops at the first failure, so the store sees a mutable array and a finished copy.
    // t_copy starts null because the chain may stop before setting it.
    bool t_ok = ensureMutableArray(t_array) && TQValueCopy(t_value, t_copy) && store(t_array, t_copy);
    if (t_copy != nullptr)
        TQValueRelease(t_copy);
    TQValueRelease(t_value);
    if (t_ok)
        notifyChanged(ctxt);
    return t_ok;
}

bool TQVariable::giveExecValueAtIndex(TQExecContext &ctxt, TQExecValue &x_value, index_t index)
{
    return giveExecValueToElement(ctxt, x_value, [index](TQArrayRef array, TQValueRef value) {
        return TQArrayStoreValueAtIndex(array, index, value);
    });
}

bool TQVariable::giveExecValueWithText(TQExecContext &ctxt, TQExecValue &x_value, TQStringRef key)
{
    bool t_case_sensitive = ctxt.getCaseSensitive();
    // Capturing by reference is enough, since the store is called before this method returns.
    return giveExecValueToElement(ctxt, x_value, [&](TQArrayRef array, TQValueRef value) {
        return TQArrayStoreValueWithText(array, t_case_sensitive, key, value);
    });
}

bool TQVariable::replaceDataRangeOnPath(TQExecContext &ctxt, TQDataRef data, TQRange range, TQVariablePath path)
{
    bool t_ok = joinData(ctxt, data, path, kTQVariableModeInto, &range);
    if (t_ok)
        notifyChanged(ctxt);
    return t_ok;
}

bool TQVariable::replaceTextRangeOnPath(TQExecContext &ctxt, TQStringRef text, TQRange range,
                                        TQVariablePath path)
{
    bool t_ok = joinText(ctxt, text, path, kTQVariableModeInto, &range);
    if (t_ok)
        notifyChanged(ctxt);
    return t_ok;
}

bool TQVariable::replaceTextRangeKeepingCursor(TQExecContext &ctxt, TQStringRef text, TQRange range,
                                               const TQTextCursor &cursor)
{
    // Copied because the argument may be the variable's own m_cursor, as textCursor lends it, and
    // the edit below clears that cursor's text.
    TQTextCursor t_cursor = cursor;
    if (!replaceTextRangeOnPath(ctxt, text, range, kNoPath))
        return false;
    // The edit left the text before the cursor as it was; one told of the
    // change might have changed it again.
    if (t_cursor.text != nullptr && t_cursor.offset <= range.start && !is_environment && !is_message_box &&
        g_watched_variable_count == 0)
    {
        // The edit may have put a new string object in place, so the cursor is tied to the present
        // one. A cursor at offset 20 survives an edit starting at 25, but not one starting at 15,
        // which could move its offset or change the delimiters counted before it.
        t_cursor.text = peekString();
        keepTextCursor(t_cursor);
    }
    return true;
}

bool TQVariable::removeOnPath(TQExecContext &ctxt, TQVariablePath path)
{
    if (path.count == 0)
    {
        dropEditableText();
        TQExecValueFree(m_value);
        m_cursor.text = nullptr;
        TQStringRef t_name;
        if (environmentName(t_name))
        {
            // Done directly because removal does not go through notifyChanged; otherwise the
            // process environment would keep the old entry.
            TQSystemUnsetEnvironmentVariable(t_name);
            TQValueRelease(t_name);
        }
        return true;
    }
    // Without an array there is no element to remove, and that counts as success. An editable text
    // ends here too, having the string type.
    if (m_value.type != kTQExecTypeArray)
        return true;
    // Unlike ensureMutableArray, this never makes an array where there is none; it only swaps an
    // immutable one for a mutable copy.
    if (!TQArrayIsMutable(m_value.payload.arrayref))
    {
        TQArrayRef t_copy;
        if (!TQArrayMutableCopy(m_value.payload.arrayref, t_copy))
            return false;
        TQValueRelease(m_value.payload.arrayref);
        m_value.payload.arrayref = t_copy;
    }
    return TQArrayRemoveValueOnPath(m_value.payload.arrayref, ctxt.getCaseSensitive(), path);
}

// ---- editable text ----

namespace
{
// Shorter texts change in place as strings: moving what follows an edit
// costs less than making and keeping the editable form.
constexpr uindex_t kEditableTextLength = 4096;
}  // namespace

TQEditableTextRef TQVariable::editableText()
{
    // A shared text falls through: settle copies it into a string and gives up this variable's
    // hold, and a fresh editable text is then made from that string.
    if (m_editable != nullptr && !TQEditableTextIsShared(m_editable))
        return m_editable;
    // A put under way holds the text as it was: it stays so, and the
    // variable goes on from a string of its own.
    settle();
    // A string of length 4095 stays as it is, while one of length 4096 gets the editable form.
    if (m_value.type != kTQExecTypeString || never_set ||
        TQStringGetLength(m_value.payload.stringref) < kEditableTextLength)
        return nullptr;
    TQEditableTextRef t_text;
    if (!TQEditableTextCreateWithString(m_value.payload.stringref, t_text))
    {
        // Null only means that the text remains a string, which can still be edited, so the error
        // from the failed attempt must not stay pending.
        TQErrorReset();
        return nullptr;
    }
    TQExecValueFree(m_value);
    // The type is set again after the free while the payload stays null. settle looks for exactly
    // this pair; without it, readers would miss the editable text.
    m_value.type = kTQExecTypeString;
    m_editable = t_text;
    m_cursor.text = nullptr;
    s_editable_texts_made = true;
    return t_text;
}

bool TQVariable::replaceEditableTextRange(TQExecContext &ctxt, TQRange range, TQStringRef text)
{
    // Fails without a notice when there is no editable text, so editableText has to succeed first,
    // with nothing in between that settles the value. The range is passed on unclipped, unlike in
    // joinText.
    if (m_editable == nullptr || !TQEditableTextReplace(m_editable, range, text))
        return false;
    // Telling others reads the value, which settles it. The editable text may be gone afterwards
    // and has to be asked for again before the next edit.
    notifyChanged(ctxt);
    return true;
}

void TQVariable::settleEditableText() const
{
    if (m_editable == nullptr)
        return;
    TQStringRef t_string;
    if (!TQEditableTextCopyString(m_editable, t_string))
    {
        // Out of memory (the error stays pending): the text is lost rather
        // than left half read.
        t_string = TQValueRetain(kTQEmptyString);
    }
    TQEditableTextRelease(m_editable);
    m_editable = nullptr;
    // From here the payload is a real string, even on the failure path, so settle does not call
    // this again for the same text.
    m_value.payload.bits = 0;
    m_value.payload.stringref = t_string;
    m_value.type = kTQExecTypeString;
}

void TQVariable::releaseEditableText()
{
    TQEditableTextRelease(m_editable);
    m_editable = nullptr;
    // Clears the string type along with the text; left behind, it would make readers expect a
    // string where the payload is null.
    m_value = TQExecValueMakeNone();
}

// ---- notification ----

bool TQVariable::environmentName(TQStringRef &r_name) const
{
    if (!is_environment)
        return false;
    TQStringRef t_text = TQNameGetString(m_name);
    uindex_t t_length = TQStringGetLength(t_text);
    // "$PATH" has length 5, so the range of start 1 and count 4 below gives "PATH". A lone "$"
    // stops here, and "$1" and "$#" stop at the next test.
    if (t_length < 2 || TQStringGetCharAtIndex(t_text, 0) != '$')
        return false;
    unichar_t t_first = TQStringGetCharAtIndex(t_text, 1);
    if ((t_first >= '0' && t_first <= '9') || t_first == '#')
        return false;
    return TQStringCopySubstring(t_text, TQRange{1, t_length - 1}, r_name);
}

void TQVariable::notifyChangedOutward(TQExecContext &ctxt)
{
    TQStringRef t_env_name;
    if (environmentName(t_env_name))
    {
        TQStringRef t_text = TextForNotification(ctxt, getValue());
        // A value without a text form leaves the environment entry as it was.
        if (t_text != nullptr)
        {
            TQSystemSetEnvironmentVariable(t_env_name, t_text);
            TQValueRelease(t_text);
        }
        TQValueRelease(t_env_name);
    }
    else if (is_message_box)
    {
        TQStringRef t_text = TextForNotification(ctxt, getValue());
        if (t_text != nullptr)
        {
            ctxt.putMessageBox(t_text);
            TQValueRelease(t_text);
        }
    }

    for (uint16_t i = 0; i < g_watched_variable_count; i++)
    {
        // A watch without an object or a handler matches any in that respect. One with neither
        // applies to globals only, so a handler's local of the same name does not set it off.
        const TQWatchedVariable &t_watch = g_watched_variables[i];
        if (t_watch.object != nullptr && t_watch.object->isValid() &&
            (ctxt.object == nullptr || t_watch.object->get() != ctxt.object->get()))
            continue;
        if (t_watch.handler != nullptr &&
            (ctxt.handler_name == nullptr || !TQNameIsEqualToCaseless(t_watch.handler, ctxt.handler_name)))
            continue;
        if (t_watch.variable == nullptr || !TQNameIsEqualToCaseless(t_watch.variable, m_name))
            continue;
        if (t_watch.object == nullptr && t_watch.handler == nullptr && !is_global)
            continue;
        bool t_send = true;
        if (t_watch.expression != nullptr && !TQStringIsEmpty(t_watch.expression))
        {
            TQValueRef t_result;
            // Assumed unmet until proven: a condition that cannot be evaluated or turned into a
            // boolean holds the update back.
            t_send = false;
            if (ctxt.evalTextAsExpression(t_watch.expression, t_result))
            {
                TQBooleanRef t_boolean;
                if (ctxt.convertToBoolean(t_result, t_boolean))
                {
                    t_send = t_boolean == kTQTrue;
                    TQValueRelease(t_boolean);
                }
                TQValueRelease(t_result);
            }
        }
        if (t_send)
            ctxt.sendUpdateVariable(m_name, getValue());
        // The search ends at the first entry that matches, even when its condition held the update
        // back, so one change sends at most one update.
        break;
    }
}

TQVariableReference *TQVariable::createReference()
{
    return new (std::nothrow) TQVariableReference(this);
}

// ---- the global list ----

TQVariable *TQVariableFindGlobal(TQNameRef name)
{
    for (TQVariable *t_var = s_globals; t_var != nullptr; t_var = t_var->next)
        if (TQNameIsEqualToCaseless(t_var->getName(), name))
            return t_var;
    return nullptr;
}

TQVariable *TQVariableFindGlobalByCString(const char *name)
{
    TQStringRef t_string;
    if (!TQStringCreateWithCString(name, t_string))
    {
        // Null already tells the caller that nothing was found, so the error is cleared instead of
        // being left pending.
        TQErrorReset();
        return nullptr;
    }
    // A name that was never made names no variable.
    TQNameRef t_name = TQNameLookupCaseless(t_string);
    TQValueRelease(t_string);
    return t_name != nullptr ? TQVariableFindGlobal(t_name) : nullptr;
}

TQVariable *TQVariableFirstGlobal()
{
    return s_globals;
}

bool TQVariableLookupGlobal(TQNameRef name, TQVariable *&r_variable)
{
    // Searching first keeps names unique without regard to case: after "Total" has been made,
    // looking up "total" gives that same variable.
    TQVariable *t_var = TQVariableFindGlobal(name);
    if (t_var == nullptr)
    {
        if (!TQVariableCreate(name, t_var))
            return false;
        TQParseContextChanged();
        TQStringRef t_text = TQNameGetString(name);
        uindex_t t_length = TQStringGetLength(t_text);
        if (t_length > 0 && TQStringGetCharAtIndex(t_text, 0) == '$')
        {
            t_var->is_environment = true;
            TQStringRef t_env_name, t_value;
            if (!TQStringCopySubstring(t_text, TQRange{1, t_length - 1}, t_env_name))
            {
                // The variable is not on the list yet, so destroying it is enough and a walk of
                // the list never meets a half-made global.
                t_var->destroy();
                return false;
            }
            bool t_ok = true;
            // A name missing from the environment is no failure; the new global simply has no
            // value.
            if (TQSystemGetEnvironmentVariable(t_env_name, t_value))
            {
                // setValue does not notify, so the text just read from the environment is not
                // written back to it.
                t_ok = t_var->setValue(t_value);
                TQValueRelease(t_value);
            }
            TQValueRelease(t_env_name);
            if (!t_ok)
            {
                t_var->destroy();
                return false;
            }
        }
        t_var->is_global = true;
        t_var->next = s_globals;
        s_globals = t_var;
    }
    r_variable = t_var;
    return true;
}

void TQVariableDestroyGlobal(TQVariable *variable)
{
    if (variable == nullptr)
        return;
    // Walks the links rather than the variables, so removing the head needs no case of its own. A
    // variable that is not listed changes no link and is still destroyed below.
    for (TQVariable **t_link = &s_globals; *t_link != nullptr; t_link = &(*t_link)->next)
        if (*t_link == variable)
        {
            *t_link = variable->next;
            break;
        }
    variable->destroy();
}

void TQVariableDestroyAllGlobals()
{
    while (s_globals != nullptr)
    {
        TQVariable *t_var = s_globals;
        // The head moves on before the destroy, because next lives in the object that destroy
        // frees.
        s_globals = t_var->next;
        t_var->destroy();
    }
}
