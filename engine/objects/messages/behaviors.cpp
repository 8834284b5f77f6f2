// Behaviours: the registry of behaviour records, their uses and chains, and
// the base object's behaviour operations.
#include "engine/objects/messages/behaviors.h"

#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/script/handler.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstring>
#include <new>

// Shares one record among the objects that name the same behaviour key, and gives each of them a
// chain of uses with private copies of the script locals. setBehavior acquires a use from the hash
// table; resolveBehavior finds the named stack or button, binds the record to it, resolves that
// object in turn and then builds the child chain. A record lives as long as it has a use:
// releasing the last one takes it out of the table and frees it. Records are found by key through
// the hash, but by bound object only through a scan of the table.
bool g_behaviors_seen = false;

namespace
{

// Must be a power of two, because buckets are picked with the mask count - 1. Doubling and halving
// keep it one, and the table does not shrink below this size.
constexpr uint32_t kMinimumBuckets = 1024;

// Made on the first acquisition; only engine close frees the array.
struct Registry
{
    // Heads of chains linked through the records' m_next; null until EnsureRegistry has run.
    TQBehavior **buckets = nullptr;
    uint32_t bucket_count = 0;
    // Counts records in the table, not uses; it decides when to grow or shrink.
    uint32_t record_count = 0;
};

Registry s_registry;

bool EnsureRegistry()
{
    if (s_registry.buckets != nullptr)
        return true;
    // The trailing parentheses zero the array, so every bucket starts as an empty chain.
    s_registry.buckets = new (std::nothrow) TQBehavior *[kMinimumBuckets]();
    if (s_registry.buckets == nullptr)
        return false;
    s_registry.bucket_count = kMinimumBuckets;
    s_registry.record_count = 0;
    return true;
}

void Rehash(TQBehavior **buckets, uint32_t count, TQBehavior *chain);

}  // namespace

// The registry's walks need the record's links; they live in this file only.
struct TQBehaviorRegistryAccess
{
    static TQBehavior *&next(TQBehavior *record) { return record->m_next; }
    // The hash must be TQBehaviorHashKey of the same id and name, since lookups compare it before
    // the rest of the key. Null out of memory.
    static TQBehavior *make(uint32_t hash, uint32_t id, TQNameRef name)
    {
        return new (std::nothrow) TQBehavior(hash, id, name);
    }
    // The record must be out of the table and without uses by now, as nothing here unlinks it.
    static void free(TQBehavior *record) { delete record; }
};

namespace
{

// Moves every record of the chain to the front of its bucket in the array.
void Rehash(TQBehavior **buckets, uint32_t count, TQBehavior *chain)
{
    while (chain != nullptr)
    {
        // Saved first, because linking the record into its new bucket overwrites its next pointer.
        TQBehavior *t_next = TQBehaviorRegistryAccess::next(chain);
        uint32_t t_bucket = chain->getHash() & (count - 1);
        TQBehaviorRegistryAccess::next(chain) = buckets[t_bucket];
        buckets[t_bucket] = chain;
        chain = t_next;
    }
}

// Doubles the table; a failed allocation leaves it as it is.
void Grow()
{
    uint32_t t_count = s_registry.bucket_count * 2;
    TQBehavior **t_buckets = new (std::nothrow) TQBehavior *[t_count]();
    if (t_buckets == nullptr)
        return;
    // The lower half takes over the old chains as they are; the upper half starts empty.
    for (uint32_t i = 0; i < s_registry.bucket_count; i++)
        t_buckets[i] = s_registry.buckets[i];
    // Only records whose new bucket differs move; they move to the front.
    for (uint32_t i = 0; i < s_registry.bucket_count; i++)
    {
        TQBehavior **t_link = &t_buckets[i];
        while (*t_link != nullptr)
        {
            TQBehavior *t_record = *t_link;
            // One more hash bit counts now. Going from 1024 to 2048 buckets, hash 5 stays in
            // bucket 5, while hash 1029 moves from bucket 5 to bucket 1029.
            uint32_t t_bucket = t_record->getHash() & (t_count - 1);
            if (t_bucket == i)
            {
                t_link = &TQBehaviorRegistryAccess::next(t_record);
                continue;
            }
            *t_link = TQBehaviorRegistryAccess::next(t_record);
            // t_link is not advanced after a move, because it already holds the record that
            // followed.
            TQBehaviorRegistryAccess::next(t_record) = t_buckets[t_bucket];
            t_buckets[t_bucket] = t_record;
        }
    }
    delete[] s_registry.buckets;
    s_registry.buckets = t_buckets;
    s_registry.bucket_count = t_count;
}

// Halves the table; a failed allocation keeps the larger array in use.
void Shrink()
{
    uint32_t t_count = s_registry.bucket_count / 2;
    TQBehavior **t_buckets = new (std::nothrow) TQBehavior *[t_count]();
    if (t_buckets == nullptr)
        return;
    for (uint32_t i = 0; i < t_count; i++)
        t_buckets[i] = s_registry.buckets[i];
    // Each upper bucket folds into the one t_count below it: from 2048 to 1024, bucket 1029 joins
    // bucket 5.
    for (uint32_t i = t_count; i < s_registry.bucket_count; i++)
        Rehash(t_buckets, t_count, s_registry.buckets[i]);
    delete[] s_registry.buckets;
    s_registry.buckets = t_buckets;
    s_registry.bucket_count = t_count;
}

// The number comparisons run first, so names are compared only when hash and id agree.
bool KeyMatches(const TQBehavior *record, uint32_t hash, uint32_t id, TQNameRef name)
{
    return record->getHash() == hash && record->getId() == id &&
           TQNameIsEqualToCaseless(record->getStackName(), name);
}

}  // namespace

// Mixes in the four id bytes, then the bytes of the address of the name's caseless key, then
// scrambles the sum once more. Because an address goes in, the value holds only within one run and
// must not be stored in a file.
uint32_t TQBehaviorHashKey(uint32_t id, TQNameRef stack_name)
{
    uint32_t t_hash = 0;
    auto t_add = [&t_hash](uint8_t byte) {
        // Bytes count as signed: 0xFF adds -1, which is 0xFFFFFFFF in 32 bits, rather than 255.
        t_hash += uint32_t(int32_t(int8_t(byte)));
        t_hash += t_hash << 10;
        t_hash ^= t_hash >> 6;
    };
    for (int i = 0; i < 4; i++)
        t_add(uint8_t(id >> (8 * i)));
    // The caseless key is one object for all caselessly equal names.
    uintptr_t t_identity = reinterpret_cast<uintptr_t>(TQNameGetCaselessSearchKey(stack_name));
    for (size_t i = 0; i < sizeof t_identity; i++)
        t_add(uint8_t(t_identity >> (8 * i)));
    t_hash += t_hash << 3;
    t_hash ^= t_hash >> 11;
    t_hash += t_hash << 15;
    return t_hash;
}

// ---- records ----

TQBehavior::TQBehavior(uint32_t hash, uint32_t id, TQNameRef stack_name)
    : m_hash(hash), m_id(id), m_stack_name(TQValueRetain(stack_name))
{
}

TQBehavior::~TQBehavior()
{
    if (m_object != nullptr)
        m_object->release();
    TQValueRelease(m_stack_name);
}

TQObject *TQBehavior::getObject() const
{
    return m_object != nullptr ? m_object->get() : nullptr;
}

void TQBehavior::bind(TQObject *object)
{
    // Binding to the same object again changes neither the flags nor the handle.
    if (getObject() == object)
        return;
    TQObjectHandle *t_handle = object->getHandle();
    // Without a handle the record keeps whatever binding it had.
    if (t_handle == nullptr)
        return;
    t_handle->retain();
    if (m_object != nullptr)
        m_object->release();
    m_object = t_handle;
    // A bind overrides an earlier failed lookup; with the mark left on, resolveBehavior would not
    // look again after an unbind.
    m_unresolvable = false;
    object->setIsBehavior(true);
    TQStack *t_stack = object->getStackObject();
    if (t_stack != nullptr)
        (void)t_stack->setStackFlag(true, kTQStackFlag2BehaviorSource);
}

// The uses stay linked, so the record lives on, and unless it is marked unresolvable the next
// resolveBehavior of a user looks the key up again.
void TQBehavior::unbind()
{
    if (m_object != nullptr)
    {
        m_object->release();
        m_object = nullptr;
    }
    // The copies were made from the forgotten object's script locals, so they do not fit whatever
    // is bound next.
    clearUserVariables();
}

void TQBehavior::clearUserVariables()
{
    for (TQBehaviorUse *t_use = m_first_use; t_use != nullptr; t_use = t_use->m_next)
        t_use->clearVariables();
}

bool TQBehavior::rebuildChains()
{
    // Stops at the first failure, so uses later in the list keep the chains they had.
    for (TQBehaviorUse *t_use = m_first_use; t_use != nullptr; t_use = t_use->m_next)
        if (!t_use->buildChain())
            return false;
    return true;
}

bool TQBehavior::listUserIds(TQArrayRef &r_ids) const
{
    TQArrayRef t_ids = nullptr;
    if (!TQArrayCreateMutable(t_ids))
        return false;
    // Keys follow list order: if A and then B were added, front insertion gives B key 1 and A key
    // 2.
    index_t t_index = 1;
    for (TQBehaviorUse *t_use = m_first_use; t_use != nullptr; t_use = t_use->m_next)
    {
        TQStringRef t_long_id = nullptr;
        // A user whose long id cannot be had still gets an entry, so keys keep matching positions
        // in the list.
        if (!t_use->getObject()->getNameProperty(kTQPropertyLongId, false, t_long_id))
            t_long_id = TQValueRetain(kTQEmptyString);
        bool t_stored = TQArrayStoreValueAtIndex(t_ids, t_index++, t_long_id);
        TQValueRelease(t_long_id);
        if (!t_stored)
        {
            TQValueRelease(t_ids);
            return false;
        }
    }
    return TQArrayCopyAndRelease(t_ids, r_ids);
}

// The use must not be in a list yet, since both its links are overwritten.
void TQBehavior::addUse(TQBehaviorUse *use)
{
    use->m_previous = nullptr;
    use->m_next = m_first_use;
    if (m_first_use != nullptr)
        m_first_use->m_previous = use;
    else
        m_last_use = use;
    m_first_use = use;
}

bool TQBehavior::removeUse(TQBehaviorUse *use)
{
    // A use without a predecessor is taken for the head. One that was never added must not come
    // here: it would set m_first_use to null and lose the whole list.
    if (use->m_previous != nullptr)
        use->m_previous->m_next = use->m_next;
    else
        m_first_use = use->m_next;
    if (use->m_next != nullptr)
        use->m_next->m_previous = use->m_previous;
    else
        m_last_use = use->m_previous;
    use->m_next = use->m_previous = nullptr;
    return m_first_use != nullptr;
}

// ---- uses ----

namespace
{

// Carries the state of one makeVariables call through forEachScriptLocal. The index is both the
// next free slot and the number of variables finished so far.
struct LocalsCopy
{
    TQVariable **variables;
    TQHandlerList *list;
    uint32_t index;
};

bool CopyScriptLocal(void *context, TQVariable *variable)
{
    LocalsCopy *t_copy = static_cast<LocalsCopy *>(context);
    TQVariable *t_variable = nullptr;
    if (!TQVariableCreate(variable->getName(), t_variable))
        return false;
    // Pairs the visited variable with the initial value at the running index, so the visit must go
    // in index order.
    TQValueRef t_initial = t_copy->list->getScriptLocalInitialValue(uint16_t(t_copy->index));
    if (t_initial != nullptr && !t_variable->setValue(t_initial))
    {
        t_variable->destroy();
        return false;
    }
    // Counted only when complete, so the cleanup in makeVariables destroys exactly the finished
    // variables.
    t_copy->variables[t_copy->index++] = t_variable;
    return true;
}

}  // namespace

// Makes this use's own copies of the bound object's script locals, each starting from its initial
// value. The use must hold none beforehand, as the new array simply replaces the pointer. False
// means either that there was nothing to copy (unbound, no handler list, no locals) or that making
// the copies failed; in both cases the use is unchanged.
bool TQBehaviorUse::makeVariables()
{
    TQObject *t_object = m_behavior->getObject();
    TQHandlerList *t_list = t_object != nullptr ? t_object->getHandlerList() : nullptr;
    uint32_t t_count = t_list != nullptr ? t_list->getScriptLocalCount() : 0;
    if (t_count == 0)
        return false;
    TQVariable **t_variables = new (std::nothrow) TQVariable *[t_count]();
    if (t_variables == nullptr)
        return false;
    LocalsCopy t_copy = {t_variables, t_list, 0};
    // A visit that yields fewer variables than counted is a failure too, since it would leave null
    // slots.
    if (!t_list->forEachScriptLocal(CopyScriptLocal, &t_copy) || t_copy.index != t_count)
    {
        for (uint32_t i = 0; i < t_copy.index; i++)
            t_variables[i]->destroy();
        delete[] t_variables;
        return false;
    }
    m_variables = t_variables;
    m_variable_count = t_count;
    return true;
}

// Copes with null slots and with no array at all; resetting the count makes a second call
// harmless.
void TQBehaviorUse::freeVariables()
{
    for (uint32_t i = 0; i < m_variable_count; i++)
        if (m_variables[i] != nullptr)
            m_variables[i]->destroy();
    delete[] m_variables;
    m_variables = nullptr;
    m_variable_count = 0;
}

void TQBehaviorUse::clearVariables()
{
    freeVariables();
}

// Makes the new slots before touching the old ones, so false leaves the use as it was. With two
// old variables, mapping {1, -1} and new_count 2, slot 0 gets a fresh variable, slot 1 takes old
// variable 0, and old variable 1 is destroyed. The mapping needs one entry per old variable;
// initial_values, when given, needs one per new slot.
bool TQBehaviorUse::remapVariables(const int32_t *mapping, const TQValueRef *initial_values, uint32_t new_count)
{
    if (m_variable_count == 0)
        return true;
    TQVariable **t_variables = nullptr;
    if (new_count != 0)
    {
        t_variables = new (std::nothrow) TQVariable *[new_count]();
        if (t_variables == nullptr)
            return false;
    }
    bool t_made = true;
    for (uint32_t i = 0; i < new_count && t_made; i++)
    {
        // Slots that an old variable will fill are left for it.
        bool t_taken = false;
        for (uint32_t j = 0; j < m_variable_count && !t_taken; j++)
            t_taken = mapping[j] == int32_t(i);
        if (t_taken)
            continue;
        t_made = TQVariableCreateUnnamed(t_variables[i]);
        if (t_made && initial_values != nullptr && initial_values[i] != nullptr)
            t_made = t_variables[i]->setValue(initial_values[i]);
    }
    if (!t_made)
    {
        // Only fresh variables are in the array at this point, so the old ones are not touched.
        for (uint32_t i = 0; i < new_count; i++)
            if (t_variables[i] != nullptr)
                t_variables[i]->destroy();
        delete[] t_variables;
        return false;
    }
    // Nothing can fail from here on. Pointers are handed over rather than copied, so surviving
    // variables keep their current values.
    for (uint32_t j = 0; j < m_variable_count; j++)
    {
        int32_t t_slot = mapping[j];
        // A slot claimed twice keeps the first; the second goes like a drop.
        if (t_slot >= 0 && uint32_t(t_slot) < new_count && t_variables[t_slot] == nullptr)
            t_variables[t_slot] = m_variables[j];
        else if (m_variables[j] != nullptr)
            m_variables[j]->destroy();
    }
    delete[] m_variables;
    m_variables = t_variables;
    m_variable_count = new_count;
    return true;
}

bool TQBehaviorUse::buildChain()
{
    // The links live on the stack, one per level of recursion, and record the path walked from
    // this use.
    ChainLink t_top = {m_behavior, nullptr};
    return buildChain(&t_top);
}

bool TQBehaviorUse::buildChain(const ChainLink *up)
{
    // The old chain goes before the new one is tried, so a failure leaves the use without a child.
    if (m_child != nullptr)
    {
        m_child->release();
        m_child = nullptr;
    }
    TQObject *t_bound = m_behavior->getObject();
    // The chain follows the bound object's own use, which also keeps t_record alive while the
    // child is made.
    TQBehaviorUse *t_next_use = t_bound != nullptr ? t_bound->getBehaviorUse() : nullptr;
    if (t_next_use == nullptr)
        return true;
    // References read from files can form a ring: the chain ends where it
    // would come back to its own object or to a record already on it.
    TQBehavior *t_record = t_next_use->m_behavior;
    if (t_record->getObject() == m_object)
        return true;
    // If B's behaviour is C and C's is B, a user of B gets the chain B, C: the step back to B is
    // found through the links and ends it.
    for (const ChainLink *t_link = up; t_link != nullptr; t_link = t_link->up)
        if (t_link->record == t_record)
            return true;
    TQBehaviorUse *t_child = new (std::nothrow) TQBehaviorUse(t_record, m_object);
    if (t_child == nullptr)
        return false;
    ChainLink t_here = {t_record, up};
    if (!t_child->buildChain(&t_here))
    {
        if (t_child->m_child != nullptr)
            t_child->m_child->release();
        // Deleted directly, not released: the child is not in its record's list yet, and release
        // would unlink it as if it were the head.
        delete t_child;
        return false;
    }
    t_record->addUse(t_child);
    m_child = t_child;
    return true;
}

// Clones the rest of the chain first, so each new use receives a finished child. The records are
// shared and gain a use each; the values of script locals are not copied.
TQBehaviorUse *TQBehaviorUse::clone(TQObject *object) const
{
    TQBehaviorUse *t_child = nullptr;
    if (m_child != nullptr)
    {
        t_child = m_child->clone(object);
        if (t_child == nullptr)
            return nullptr;
    }
    TQBehaviorUse *t_use = new (std::nothrow) TQBehaviorUse(m_behavior, object);
    if (t_use == nullptr)
    {
        // The child copies are already in their records' lists, so they must be released, not just
        // deleted.
        if (t_child != nullptr)
            t_child->release();
        return nullptr;
    }
    t_use->m_child = t_child;
    m_behavior->addUse(t_use);
    return t_use;
}

// Unlinks the use, ends its record if no use is left, then releases the child chain and deletes
// itself. Pointers to the use are invalid afterwards.
void TQBehaviorUse::release()
{
    TQBehavior *t_record = m_behavior;
    if (!t_record->removeUse(this))
    {
        // Removal reads the record's hash and the next step reads its bound object, so both must
        // come before the record is freed.
        TQBehaviorRegistryRemove(t_record);
        TQObject *t_bound = t_record->getObject();
        if (t_bound != nullptr)
            t_bound->setIsBehavior(false);
        TQBehaviorRegistryAccess::free(t_record);
    }
    freeVariables();
    if (m_child != nullptr)
        m_child->release();
    delete this;
}

// ---- the registry ----

TQBehaviorUse *TQBehaviorRegistryAcquire(TQObject *object, uint32_t id, TQNameRef stack_name)
{
    if (!EnsureRegistry())
        return nullptr;
    uint32_t t_hash = TQBehaviorHashKey(id, stack_name);
    TQBehavior *t_record = s_registry.buckets[t_hash & (s_registry.bucket_count - 1)];
    while (t_record != nullptr && !KeyMatches(t_record, t_hash, id, stack_name))
        t_record = t_record->m_next;
    bool t_new = t_record == nullptr;
    if (t_new)
    {
        t_record = TQBehaviorRegistryAccess::make(t_hash, id, stack_name);
        if (t_record == nullptr)
            return nullptr;
    }
    // Made before a new record is linked in, so a failure here can drop that record without
    // touching the table.
    TQBehaviorUse *t_use = new (std::nothrow) TQBehaviorUse(t_record, object);
    if (t_use == nullptr)
    {
        if (t_new)
            TQBehaviorRegistryAccess::free(t_record);
        return nullptr;
    }
    if (t_new)
    {
        // Grows once there is a record per bucket: with 1024 records in 1024 buckets, the next one
        // doubles the array first. If Grow gets no memory the record still goes in, and the chains
        // just become longer.
        if (s_registry.record_count == s_registry.bucket_count)
            Grow();
        // Worked out after Grow, which may have replaced the array and changed the mask.
        TQBehavior *&t_bucket = s_registry.buckets[t_hash & (s_registry.bucket_count - 1)];
        t_record->m_next = t_bucket;
        t_bucket = t_record;
        s_registry.record_count++;
    }
    t_record->addUse(t_use);
    return t_use;
}

// Unlinks the record without freeing it; a record that is not in the table changes nothing.
void TQBehaviorRegistryRemove(TQBehavior *record)
{
    if (s_registry.buckets == nullptr)
        return;
    TQBehavior **t_link = &s_registry.buckets[record->m_hash & (s_registry.bucket_count - 1)];
    // Walking the addresses of the links lets the bucket head and later records be unlinked the
    // same way.
    while (*t_link != nullptr && *t_link != record)
        t_link = &(*t_link)->m_next;
    if (*t_link == nullptr)
        return;
    *t_link = record->m_next;
    record->m_next = nullptr;
    s_registry.record_count--;
    // The division rounds down, so 2048 buckets shrink at 639 records (10224 / 2048 gives 4) but
    // not at 640 (gives 5). The 639 then sit in 1024 buckets, well short of growing again. The
    // 64-bit product cannot overflow.
    if (s_registry.bucket_count > kMinimumBuckets &&
        (16 * uint64_t(s_registry.record_count)) / s_registry.bucket_count <= 4)
        Shrink();
}

TQBehavior *TQBehaviorRegistryFindBound(TQObject *object)
{
    if (object == nullptr)
        return nullptr;
    // The table is keyed by id and name, not by object, hence the full scan. Before the first
    // acquisition the count is 0 and the loop does nothing.
    for (uint32_t i = 0; i < s_registry.bucket_count; i++)
        for (TQBehavior *t_record = s_registry.buckets[i]; t_record != nullptr; t_record = t_record->m_next)
            if (t_record->getObject() == object)
                return t_record;
    return nullptr;
}

void TQBehaviorRegistryUnbindObject(TQObject *object)
{
    TQBehavior *t_record = TQBehaviorRegistryFindBound(object);
    if (t_record != nullptr)
        t_record->unbind();
}

void TQBehaviorRegistryUnbindStack(TQStack *stack)
{
    // Unbinding leaves the table's links alone, so it can be done during the walk.
    for (uint32_t i = 0; i < s_registry.bucket_count; i++)
        for (TQBehavior *t_record = s_registry.buckets[i]; t_record != nullptr; t_record = t_record->m_next)
        {
            TQObject *t_object = t_record->getObject();
            if (t_object != nullptr && t_object->getStackObject() == stack)
                t_record->unbind();
        }
}

bool TQBehaviorRegistryRemapVariables(TQObject *object, const int32_t *mapping, const TQValueRef *initial_values,
                                      uint32_t new_count)
{
    TQBehavior *t_record = TQBehaviorRegistryFindBound(object);
    // With no record bound to the object there is nothing to remap, which counts as success.
    if (t_record == nullptr)
        return true;
    bool t_done = true;
    for (TQBehaviorUse *t_use = t_record->getFirstUse(); t_use != nullptr; t_use = t_use->getNext())
        if (!t_use->remapVariables(mapping, initial_values, new_count))
        {
            // A use that cannot be remapped starts again from the script.
            t_use->clearVariables();
            // The walk goes on after a failure, so the remaining uses still get their new slots.
            t_done = false;
        }
    return t_done;
}

void TQBehaviorRegistryClearVariables(TQObject *object)
{
    TQBehavior *t_record = TQBehaviorRegistryFindBound(object);
    if (t_record != nullptr)
        t_record->clearUserVariables();
}

// Puts the table back to its state before the first acquisition; a later acquire would make a new
// array.
void TQBehaviorRegistryFinalize()
{
    delete[] s_registry.buckets;
    s_registry.buckets = nullptr;
    s_registry.bucket_count = 0;
    s_registry.record_count = 0;
}

uint32_t TQBehaviorRegistryGetBucketCount()
{
    return s_registry.bucket_count;
}

uint32_t TQBehaviorRegistryGetRecordCount()
{
    return s_registry.record_count;
}

// ---- lookups ----

namespace
{

// Ends the visit at the first stack whose name matches regardless of case; found stays null when
// none does.
class StackNameVisitor : public TQObjectVisitor
{
public:
    explicit StackNameVisitor(TQNameRef name) : m_name(name) {}
    bool onStack(TQObject *object) override
    {
        if (!TQNameIsEqualToCaseless(object->getName(), m_name))
            return true;
        found = static_cast<TQStack *>(object);
        return false;
    }
    TQStack *found = nullptr;

private:
    TQNameRef m_name;
};

// Overrides only the button callback, so another kind of object with the same id is not taken.
class ButtonIdVisitor : public TQObjectVisitor
{
public:
    explicit ButtonIdVisitor(uint32_t id) : m_id(id) {}
    bool onButton(TQObject *object) override
    {
        if (object->getId() != m_id)
            return true;
        found = object;
        return false;
    }
    TQObject *found = nullptr;

private:
    uint32_t m_id;
};

// The stack itself or one of its substacks, as far as its visit reaches.
TQStack *FindInStack(TQStack *stack, TQNameRef name)
{
    StackNameVisitor t_visitor(name);
    (void)stack->visit(0, 0, &t_visitor);
    return t_visitor.found;
}

}  // namespace

// Waits for the stack's own search by name (by short name, file name and
// the search path); until then only names and the visits stacks offer count.
TQStack *TQBehaviorFindStackByName(TQObject *from, TQNameRef name)
{
    // The object's own stack is searched first, so of two stacks with the same name the one nearer
    // the object wins.
    TQStack *t_stack = from != nullptr ? from->getStackObject() : nullptr;
    if (t_stack != nullptr)
    {
        TQStack *t_found = FindInStack(t_stack, name);
        if (t_found != nullptr)
            return t_found;
    }
    TQStack *t_first = g_dispatch != nullptr ? g_dispatch->getStacks() : nullptr;
    if (t_first == nullptr)
        return nullptr;
    TQStack *t_top = t_first;
    // The stacks form a ring, so the first is searched before meeting it again ends the walk. The
    // object's own stack may come up a second time, which only repeats a search that found
    // nothing.
    do
    {
        TQStack *t_found = FindInStack(t_top, name);
        if (t_found != nullptr)
            return t_found;
        t_top = static_cast<TQStack *>(t_top->next());
    } while (t_top != t_first);
    return nullptr;
}

// Waits for the stack's id lookup (with its id cache); until then a visit
// of everything the stack holds.
TQObject *TQBehaviorFindButtonById(TQStack *stack, uint32_t id)
{
    ButtonIdVisitor t_visitor(id);
    (void)stack->visit(0, 0, &t_visitor);
    return t_visitor.found;
}

// ---- the object's side ----

TQBehavior *TQObject::getBehavior() const
{
    return m_behavior != nullptr ? m_behavior->getBehavior() : nullptr;
}

bool TQObject::setBehavior(uint32_t id, TQNameRef stack_name)
{
    // Acquired before the old use is released, so running out of memory keeps the old behaviour,
    // and setting the same key again does not cost the record its last use.
    TQBehaviorUse *t_use = TQBehaviorRegistryAcquire(this, id, stack_name);
    if (t_use == nullptr)
        return false;
    replaceBehaviorUse(t_use);
    g_behaviors_seen = true;
    return true;
}

void TQObject::clearBehavior()
{
    replaceBehaviorUse(nullptr);
}

void TQObject::replaceBehaviorUse(TQBehaviorUse *use)
{
    TQBehaviorUse *t_old = m_behavior;
    // Switched before the release, so the object does not point at a deleted use.
    m_behavior = use;
    if (t_old != nullptr)
        t_old->release();
}

// Finds and binds the object behind this object's key, then does the same for that object's own
// behaviour. A key that leads nowhere is not an error and gives true; false comes from a chain
// that could not be built.
bool TQObject::resolveBehavior()
{
    if (m_behavior == nullptr)
        return true;
    TQBehavior *t_record = m_behavior->getBehavior();
    // The mark sits on the shared record, so one failed lookup settles the key for its other users
    // too, until something binds the record.
    if (t_record->getObject() != nullptr || t_record->isUnresolvable())
        return true;
    TQStack *t_stack = TQBehaviorFindStackByName(this, t_record->getStackName());
    TQObject *t_found = t_stack;
    if (t_stack != nullptr && t_record->getId() != 0)
        t_found = TQBehaviorFindButtonById(t_stack, t_record->getId());
    // An object that turns out to be its own behaviour is treated like a key that was not found.
    if (t_found == nullptr || t_found == this)
    {
        t_record->markUnresolvable();
        return true;
    }
    // Bound before the recursion, which is what ends a ring: with A using B and B using A,
    // resolving A binds B, resolving B binds A, and the second call on A finds its record bound
    // and returns.
    t_record->bind(t_found);
    if (!t_found->resolveBehavior())
        return false;
    // Comes last because the chain runs through the records further along, which the recursion has
    // just bound.
    return m_behavior->buildChain();
}
