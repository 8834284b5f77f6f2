/*
 * Turns a parsed variable reference and its bracketed keys into the variable and path it
 * designates at that moment, then reads, writes, edits or removes what lies there. A container is
 * a variable plus a path of retained key names. A reference evaluates its key expressions into a
 * container, which passes the path on to the variable. Two shortcuts avoid building that path: a
 * variable without keys is used directly, and a single whole-number or text key can go straight to
 * the array. Key values and given values change owner along the way, so each exit has to account
 * for them.
 */
#include "engine/script/exec-context.h"
#include "engine/script/handler.h"
#include "engine/script/lexer.h"
#include "engine/script/variable-access.h"
#include "foundation/array.h"
#include "foundation/real-integer.h"
#include "foundation/data.h"
#include "foundation/string.h"
#include "foundation/text-utilities.h"

#include <new>

// ---- containers ----

bool TQContainer::appendName(TQNameRef name)
{
    // count tells where the names live: up to kInlineKeys in inline_keys, beyond that in
    // heap.keys. Each stored name holds its own reference, which clear() releases.
    if (count < kInlineKeys)
    {
        inline_keys[count++] = TQValueRetain(name);
        return true;
    }
    if (count == kInlineKeys)
    {
        TQNameRef *t_keys;
        if (!TQMemoryAllocateZeroedArray(kKeyGrowth, t_keys))
            return false;
        // The names move with the references they already hold, so nothing is retained or
        // released. kKeyGrowth must exceed kInlineKeys, because the first block takes all the
        // inline names and the new one.
        for (uint32_t i = 0; i < kInlineKeys; i++)
            t_keys[i] = inline_keys[i];
        heap.capacity = kKeyGrowth;
        heap.keys = t_keys;
    }
    else if (count == heap.capacity)
    {
        if (!TQMemoryResizeZeroedArray(heap.capacity + kKeyGrowth, heap.keys, heap.capacity))
            return false;
    }
    // This increment takes count past kInlineKeys on the first heap append, which is what makes
    // clear() treat the heap block as live.
    heap.keys[count++] = TQValueRetain(name);
    return true;
}

bool TQContainer::appendKey(TQExecContext &ctxt, TQValueRef value)
{
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeName)
        return appendName(static_cast<TQNameRef>(value));
    // A sequence used as a key stands for several keys and is flattened recursively: the elements
    // "a" and "b" act like ["a"]["b"]. An empty array falls through to the name conversion below.
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeArray && !TQArrayIsEmpty(static_cast<TQArrayRef>(value)))
    {
        TQArrayRef t_array = static_cast<TQArrayRef>(value);
        if (!TQArrayIsSequence(t_array))
        {
            ctxt.throwError(kTQExecErrorBadArrayKey);
            return false;
        }
        uindex_t t_count = TQArrayGetCount(t_array);
        for (uindex_t i = 1; i <= t_count; i++)
        {
            TQValueRef t_element;
            if (!TQArrayFetchValueAtIndex(t_array, index_t(i), t_element) || !appendKey(ctxt, t_element))
            {
                // A nested appendKey may already have thrown; only a failure without an error gets
                // one here, so the first error is kept. Names appended before the failure stay
                // until the container is cleared.
                if (!ctxt.hasError())
                    ctxt.throwError(kTQExecErrorBadArrayKey);
                return false;
            }
        }
        return true;
    }
    TQNameRef t_name;
    if (!ctxt.convertToName(value, t_name))
    {
        ctxt.throwError(kTQExecErrorBadArrayKey);
        return false;
    }
    bool t_ok = appendName(t_name);
    // appendName retained the name for the container, so the reference made by the conversion is
    // given up.
    TQValueRelease(t_name);
    return t_ok;
}

bool TQContainer::appendExecKey(TQExecContext &ctxt, TQExecValue &x_key)
{
    // A whole number names its digits, whatever the numberFormat: no value
    // is made for it.
    int64_t t_whole;
    // 3.0 becomes the name 3 here, while 2.5 or 3000000000 takes the general conversion below.
    if (x_key.type == kTQExecTypeDouble && TQRealIsWhole(x_key.payload.real, t_whole) && t_whole >= INT32_MIN &&
        t_whole <= INT32_MAX)
    {
        x_key = TQExecValueMakeNone();
        TQNameRef t_name;
        if (!TQNameCreateWithIndex(index_t(t_whole), t_name))
        {
            ctxt.throwError(kTQExecErrorBadArrayKey);
            return false;
        }
        bool t_ok = appendName(t_name);
        TQValueRelease(t_name);
        return t_ok;
    }
    TQExecPayload t_value;
    t_value.bits = 0;
    bool t_made = ctxt.convertExecValue(x_key.type, x_key.payload, kTQExecTypeValue, t_value);
    // The key counts as consumed whether or not the conversion worked. Callers therefore must not
    // free it after this method.
    x_key = TQExecValueMakeNone();
    // The conversion can produce a value and still leave the context failed; that value is
    // released before the error is thrown.
    if (!t_made || ctxt.isFailed())
    {
        if (t_made)
            TQValueRelease(t_value.valueref);
        ctxt.throwError(kTQExecErrorBadArrayKey);
        return false;
    }
    bool t_ok = appendKey(ctxt, t_value.valueref);
    TQValueRelease(t_value.valueref);
    return t_ok;
}

bool TQContainer::copyFrom(const TQContainer &other)
{
    // The path is appended to whatever names are held, so this container must be empty on entry. A
    // false return can leave part of the path behind, which resolve() clears.
    variable = other.variable;
    TQVariablePath t_path = other.getPath();
    for (uindex_t i = 0; i < t_path.count; i++)
        if (!appendName(t_path.data[i]))
            return false;
    return true;
}

void TQContainer::clear()
{
    // The path is taken and the block freed while count still tells which storage is in use;
    // setting count to 0 first would leak both names and block.
    TQVariablePath t_path = getPath();
    for (uindex_t i = 0; i < t_path.count; i++)
        TQValueRelease(t_path.data[i]);
    if (count > kInlineKeys)
        TQMemoryDeallocate(heap.keys);
    count = 0;
}

bool TQContainer::eval(TQExecContext &ctxt, TQValueRef &r_value)
{
    return variable->copyValueOnPath(ctxt, getPath(), r_value);
}

bool TQContainer::evalExecValue(TQExecContext &ctxt, TQExecValue &r_value)
{
    // Without keys the variable's value is copied in its exec form. With keys the result is a
    // value reference, which the caller then owns.
    if (count == 0)
        return variable->copyExecValue(r_value);
    TQValueRef t_value;
    if (!variable->copyValueOnPath(ctxt, getPath(), t_value))
        return false;
    r_value.payload.bits = 0;
    r_value.payload.valueref = t_value;
    r_value.type = kTQExecTypeValue;
    return true;
}

TQValueRef TQContainer::fetch()
{
    // There is no context to ask for case sensitivity, so the lookup is made with false, ignoring
    // case.
    return variable->fetchOnPath(false, getPath());
}

bool TQContainer::set(TQExecContext &ctxt, TQValueRef value, uint32_t mode)
{
    return variable->setOnPath(ctxt, value, getPath(), mode);
}

bool TQContainer::giveExecValue(TQExecContext &ctxt, TQExecValue &x_value, uint32_t mode)
{
    return variable->giveExecValue(ctxt, x_value, getPath(), mode);
}

bool TQContainer::remove(TQExecContext &ctxt)
{
    return variable->removeOnPath(ctxt, getPath());
}

namespace
{

void DropOwnName(TQVariable *variable)
{
    // A variable that was never set can hold its own name as its value. That placeholder is
    // cleared so it is not taken for content; any other value stays, and in both cases the
    // variable stops counting as never set.
    if (variable == nullptr || !variable->never_set)
        return;
    const TQExecValue &t_value = variable->getExecValue();
    if (t_value.type == kTQExecTypeName && TQNameIsEqualToCaseless(t_value.payload.nameref, variable->getName()))
        variable->clear();
    variable->never_set = false;
}

}  // namespace

bool TQContainer::store(TQValueRef value)
{
    // This comes before the store, so that a key is not stored into a variable still holding its
    // own name.
    DropOwnName(variable);
    return variable->storeOnPath(getPath(), false, value);
}

// ---- references ----

TQVariableReference::TQVariableReference(TQVariable *p_variable, uint16_t p_index, bool p_is_script_local)
    : variable(p_variable), handler(nullptr), m_single_key(nullptr), index(p_index), key_count(0),
      is_parameter(false), is_script_local(p_is_script_local)
{
}

// The variable stays null: the handler's slot or local is looked up by index at each use, since it
// depends on the current run.
TQVariableReference::TQVariableReference(TQScriptHandler *p_handler, uint16_t p_index, bool p_is_parameter)
    : variable(nullptr), handler(p_handler), m_single_key(nullptr), index(p_index), key_count(0),
      is_parameter(p_is_parameter), is_script_local(false)
{
}

TQVariableReference::~TQVariableReference()
{
    // The reference owns its key expressions. One key sits in m_single_key without an array; from
    // two on, m_keys holds them all.
    if (key_count == 1)
        delete m_single_key;
    else if (key_count > 1)
    {
        for (uint32_t i = 0; i < key_count; i++)
            delete m_keys[i];
        TQMemoryDeallocate(m_keys);
    }
}

bool TQVariableReference::addKey(TQExpression *key)
{
    // The key is owned by the reference only on a true return; after false the caller still has to
    // delete it.
    if (key_count == 0)
    {
        m_single_key = key;
        key_count = 1;
        return true;
    }
    TQExpression **t_keys;
    if (key_count == 1)
    {
        if (!TQMemoryAllocateZeroedArray(2, t_keys))
            return false;
        // The single key is read before m_keys is assigned, then becomes element 0 of the new
        // array.
        t_keys[0] = m_single_key;
    }
    else
    {
        t_keys = m_keys;
        uindex_t t_count = key_count;
        if (!TQMemoryResizeZeroedArray(t_count + 1, t_keys, t_count))
            return false;
    }
    // key_count still has the old count here, so it is the index of the new key; it goes up only
    // once m_keys is in place.
    t_keys[key_count] = key;
    m_keys = t_keys;
    key_count += 1;
    return true;
}

uint32_t TQVariableReference::parseKeys(TQScriptLexer &lexer)
{
    for (;;)
    {
        TQSymbolType t_type;
        // No bracket is no failure: a reference may have no keys at all, and those read so far
        // stand.
        if (lexer.next(t_type) != kTQLexToken)
            return 1;
        if (t_type != kTQSymbolLeftBracket)
        {
            (void)lexer.backup();
            return 1;
        }
        TQExpression *t_key = nullptr;
        // The limit is tested first, so a key too many is refused without being parsed and t_key
        // is still null at the delete. Keys added earlier stay with the reference, whose
        // destructor frees them.
        if (key_count >= kTQVariableMaxKeys || lexer.parseExpression(false, true, t_key) == 0)
        {
            delete t_key;
            lexer.recordParseError(kTQParseErrorBadArrayKey);
            return 0;
        }
        if (lexer.next(t_type) != kTQLexToken || t_type != kTQSymbolRightBracket)
        {
            delete t_key;
            lexer.recordParseError(kTQParseErrorArrayKeyEnd);
            return 0;
        }
        if (!addKey(t_key))
        {
            delete t_key;
            lexer.recordParseError(kTQParseErrorBadArrayKey);
            return 0;
        }
    }
}

namespace
{

// The index an evaluated key names as a whole number: the key a container
// would make from its digits. Arrays reach such keys by index, so that an
// array kept by position makes no name for them.
inline bool IndexKey(const TQExecValue &key, index_t &r_index)
{
    if (key.type != kTQExecTypeDouble)
        return false;
    int64_t t_whole;
    // The same test as in appendExecKey, so both routes reach the same element. 2.0 gives index 2,
    // while 2.5 is refused and so is the text "2", whose type is not double.
    if (!TQRealIsWhole(key.payload.real, t_whole) || t_whole < INT32_MIN || t_whole > INT32_MAX)
        return false;
    r_index = index_t(t_whole);
    return true;
}

// A key that is text, for a variable holding an array that keeps its keys in
// a table: the table is searched by the text, without making its name.
inline bool IsTextKey(const TQExecValue &key, const TQExecValue &held)
{
    // Arrays kept as a sequence are left out, so a text key for them takes the ordinary path of
    // names.
    return key.type == kTQExecTypeString && key.payload.stringref != nullptr && held.type == kTQExecTypeArray &&
           !TQArrayIsKeptAsSequence(held.payload.arrayref);
}

}  // namespace

bool TQVariableReference::resolveSingleKey(TQExecContext &ctxt, TQVariable *&r_variable, TQExecValue &r_key)
{
    // Valid only with exactly one key, since m_single_key holds nothing usable otherwise, and not
    // for parameters, whose slot can carry a path of its own. On success the caller owns r_key.
    r_variable = TQVariableReferenceDesignated(*this, ctxt);
    return r_variable != nullptr && ctxt.evalToExecValue(m_single_key, kTQExecErrorBadArrayKey, r_key);
}

TQVariable *TQVariableReference::getVariable(TQExecContext &ctxt)
{
    return TQVariableReferenceDesignated(*this, ctxt);
}

bool TQVariableReference::resolve(TQExecContext &ctxt, TQContainer &r_container)
{
    if (is_parameter)
    {
        // A slot may stand for an element, so its path is copied first and the reference's own
        // keys follow. If p stands for a["x"], then p["y"] resolves to variable a with the path x,
        // y.
        TQContainer *t_slot = handler != nullptr ? handler->getSlot(index) : nullptr;
        if (t_slot == nullptr || !r_container.copyFrom(*t_slot))
        {
            r_container.clear();
            return false;
        }
    }
    else
    {
        r_container.variable = TQVariableReferenceDesignated(*this, ctxt);
        if (r_container.variable == nullptr)
            return false;
    }
    for (uint32_t i = 0; i < key_count; i++)
    {
        // Keys are evaluated in source order on each call. appendExecKey consumes t_key even when
        // it fails, so only the container needs clearing.
        TQExecValue t_key;
        if (!ctxt.evalToExecValue(keyAt(i), kTQExecErrorBadArrayKey, t_key) || !r_container.appendExecKey(ctxt, t_key))
        {
            r_container.clear();
            return false;
        }
    }
    return true;
}

bool TQVariableReference::evalContainer(TQExecContext &ctxt, TQContainer *&r_container)
{
    // Fills the container the caller supplies; the pointer itself is not replaced.
    return r_container != nullptr && resolve(ctxt, *r_container);
}

TQVariable *TQVariableReference::getPlainVariable(TQExecContext &ctxt)
{
    return TQVariableReferencePlain(*this, ctxt);
}

bool TQVariableReference::peekNumber(TQExecContext &ctxt, double &r_real)
{
    return TQVariableReferencePeekNumber(*this, ctxt, r_real);
}

void TQVariableReference::eval(TQExecContext &ctxt, TQExecValue &r_value)
{
    if (TQVariable *t_plain = TQVariableReferencePlain(*this, ctxt))
    {
        if (!t_plain->copyExecValue(r_value))
            ctxt.status = kTQExecStatusError;
        return;
    }
    TQContainer t_container;
    // Parameters are kept out of this shortcut because the path of their slot would be lost.
    if (key_count == 1 && !is_parameter)
    {
        TQExecValue t_key;
        index_t t_index;
        if (!resolveSingleKey(ctxt, t_container.variable, t_key))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        // Looked at only after the key was evaluated, because evaluating it may run script that
        // changes the variable.
        const TQExecValue &t_held = t_container.variable->getExecValue();
        bool t_by_index = IndexKey(t_key, t_index);
        if (t_by_index || IsTextKey(t_key, t_held))
        {
            // What fetching on the path of that one key finds.
            TQValueRef t_element;
            // A whole-number key into something that is not an array finds nothing, and a missing
            // element reads as the empty string, not as an error.
            bool t_found = t_held.type == kTQExecTypeArray &&
                           (t_by_index ? TQArrayFetchValueAtIndex(t_held.payload.arrayref, t_index, t_element)
                                       : TQArrayFetchValueWithText(t_held.payload.arrayref, ctxt.getCaseSensitive(),
                                                                   t_key.payload.stringref, t_element));
            TQValueRef t_copy;
            bool t_copied = TQValueCopy(t_found ? t_element : kTQEmptyString, t_copy);
            // The text lookup reads the key's string, so the key is freed only after the search
            // and the copy are done.
            TQExecValueFree(t_key);
            if (!t_copied)
            {
                ctxt.status = kTQExecStatusError;
                return;
            }
            r_value.payload.bits = 0;
            r_value.payload.valueref = t_copy;
            r_value.type = kTQExecTypeValue;
            return;
        }
        // Left for this path are names, arrays used as keys, numbers that are not whole or are out
        // of range, and text keys the table search does not take.
        if (!t_container.appendExecKey(ctxt, t_key) || !t_container.evalExecValue(ctxt, r_value))
            ctxt.status = kTQExecStatusError;
        return;
    }
    if (!resolve(ctxt, t_container) || !t_container.evalExecValue(ctxt, r_value))
        ctxt.status = kTQExecStatusError;
}

bool TQVariableReference::setWithMode(TQExecContext &ctxt, TQValueRef value, uint32_t mode)
{
    // An empty path addresses the whole variable. A parameter standing for an element is not plain
    // and goes through resolve() instead.
    if (TQVariable *t_plain = getPlainVariable(ctxt))
        return t_plain->setOnPath(ctxt, value, TQVariablePath{nullptr, 0}, mode);
    TQContainer t_container;
    return resolve(ctxt, t_container) && t_container.set(ctxt, value, mode);
}

bool TQVariableReference::giveValue(TQExecContext &ctxt, TQExecValue &x_value, uint32_t mode)
{
    // x_value is consumed on every route: the variable takes it over, or it is freed here when the
    // target cannot be resolved.
    if (TQVariable *t_plain = getPlainVariable(ctxt))
        return t_plain->giveExecValue(ctxt, x_value, TQVariablePath{nullptr, 0}, mode);
    TQContainer t_container;
    // Only the "into" mode can store by index or text directly; other modes go through the path.
    if (key_count == 1 && !is_parameter && mode == kTQVariableModeInto)
    {
        TQExecValue t_key;
        index_t t_index;
        if (!resolveSingleKey(ctxt, t_container.variable, t_key))
        {
            TQExecValueFree(x_value);
            return false;
        }
        // An index key is a plain double, so there is nothing to free.
        if (IndexKey(t_key, t_index))
            return t_container.variable->giveExecValueAtIndex(ctxt, x_value, t_index);
        if (IsTextKey(t_key, t_container.variable->getExecValue()))
        {
            // The text is only lent to the call, so the key is still freed here.
            bool t_given = t_container.variable->giveExecValueWithText(ctxt, x_value, t_key.payload.stringref);
            TQExecValueFree(t_key);
            return t_given;
        }
        if (!t_container.appendExecKey(ctxt, t_key))
        {
            // The key is already consumed at this point; only the value is left to free.
            TQExecValueFree(x_value);
            return false;
        }
        return t_container.giveExecValue(ctxt, x_value, mode);
    }
    if (!resolve(ctxt, t_container))
    {
        TQExecValueFree(x_value);
        return false;
    }
    return t_container.giveExecValue(ctxt, x_value, mode);
}

bool TQVariableReference::replaceRange(TQExecContext &ctxt, TQValueRef value, TQRange range)
{
    TQContainer t_container;
    if (!resolve(ctxt, t_container))
        return false;
    TQVariable *t_variable = t_container.variable;
    // Data is spliced in as bytes only when the target can be treated as bytes. Otherwise the
    // value is converted to a string and the range is applied to text.
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeData &&
        t_variable->isByteCompatibleOnPath(ctxt, t_container.getPath()))
        return t_variable->replaceDataRangeOnPath(ctxt, static_cast<TQDataRef>(value), range,
                                                  t_container.getPath());
    TQStringRef t_text;
    if (!ctxt.convertToString(value, t_text))
        return false;
    bool t_ok = t_variable->replaceTextRangeOnPath(ctxt, t_text, range, t_container.getPath());
    TQValueRelease(t_text);
    return t_ok;
}

bool TQVariableReference::deleteRange(TQExecContext &ctxt, TQRange range)
{
    TQContainer t_container;
    if (!resolve(ctxt, t_container))
        return false;
    TQVariable *t_variable = t_container.variable;
    // What is held now decides the kind of edit, so data stays data and is not turned into text by
    // a deletion. The fetched content is borrowed and not released.
    TQValueRef t_content = t_variable->fetchOnPath(ctxt.getCaseSensitive(), t_container.getPath());
    if (TQValueGetTypeCode(t_content) == kTQValueTypeCodeData)
        return t_variable->replaceDataRangeOnPath(ctxt, kTQEmptyData, range, t_container.getPath());
    return t_variable->replaceTextRangeOnPath(ctxt, kTQEmptyString, range, t_container.getPath());
}

bool TQVariableReference::remove(TQExecContext &ctxt)
{
    TQContainer t_container;
    return resolve(ctxt, t_container) && t_container.remove(ctxt);
}

void TQVariableReference::dropOwnName(TQExecContext &ctxt)
{
    // Acts on the designated variable itself and ignores any keys. A reference that designates
    // nothing yields null, which DropOwnName accepts.
    DropOwnName(getVariable(ctxt));
}
