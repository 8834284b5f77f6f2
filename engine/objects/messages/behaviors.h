// Behaviours: an object may take the script of a button or a stack as its
// own. Objects name a behaviour by key (button id, or 0 for a stack, with the
// stack's name); every user of one key shares one record in a global hash
// registry, bound to the real object once the key resolves. Each object's
// uses form a chain (its behaviour, that behaviour's behaviour, ...) and
// hold the object's own copies of each behaviour script's script locals.
#pragma once

#include "engine/script/variable.h"
#include "foundation/value.h"

#include <cstdint>

class TQBehaviorUse;
class TQObject;
class TQObjectHandle;
class TQStack;
class TQVariable;

class TQBehavior
{
public:
    uint32_t getId() const { return m_id; }
    TQNameRef getStackName() const { return m_stack_name; }
    uint32_t getHash() const { return m_hash; }
    // The object whose script serves, or null while unbound (or gone).
    TQObject *getObject() const;
    bool isUnresolvable() const { return m_unresolvable; }
    TQBehaviorUse *getFirstUse() const { return m_first_use; }

    // Marks the object as a behaviour and its stack as a behaviour source.
    void bind(TQObject *object);
    void markUnresolvable() { m_unresolvable = true; }
    // Forgets the object and every user's copies of its script locals.
    void unbind();
    // Frees every user's copies of the script locals.
    void clearUserVariables();
    // Gives every use a new child chain for the bound object's behaviour;
    // false at the first chain that cannot be built.
    bool rebuildChains();
    // The long ids of the users, front use first, keyed 1 to n; immutable.
    [[nodiscard]] bool listUserIds(TQArrayRef &r_ids) const;

private:
    friend class TQBehaviorUse;
    friend TQBehaviorUse *TQBehaviorRegistryAcquire(TQObject *, uint32_t, TQNameRef);
    friend void TQBehaviorRegistryRemove(TQBehavior *);
    friend TQBehavior *TQBehaviorRegistryFindBound(TQObject *);
    friend void TQBehaviorRegistryUnbindStack(TQStack *);
    friend struct TQBehaviorRegistryAccess;

    TQBehavior(uint32_t hash, uint32_t id, TQNameRef stack_name);
    ~TQBehavior();
    void addUse(TQBehaviorUse *use);
    // False when it was the last use.
    bool removeUse(TQBehaviorUse *use);

    TQBehavior *m_next = nullptr;
    uint32_t m_hash;
    uint32_t m_id;
    TQNameRef m_stack_name;
    // Retained; a weak reference, so an object that goes without unbinding
    // is never reached.
    TQObjectHandle *m_object = nullptr;
    bool m_unresolvable = false;
    TQBehaviorUse *m_first_use = nullptr;
    TQBehaviorUse *m_last_use = nullptr;
};

class TQBehaviorUse final : public TQBehaviorLocals
{
public:
    TQBehavior *getBehavior() const { return m_behavior; }
    TQObject *getObject() const { return m_object; }
    // The link to the behaviour object's own behaviour, for the same object.
    TQBehaviorUse *getChild() const { return m_child; }
    TQBehaviorUse *getNext() const { return m_next; }
    uint32_t getVariableCount() const { return m_variable_count; }

    void clearVariables();
    // Old variable i moves to slot mapping[i] (-1 drops it); empty slots get
    // the new initial value (or none). Only a use with variables is touched.
    [[nodiscard]] bool remapVariables(const int32_t *mapping, const TQValueRef *initial_values, uint32_t new_count);
    // Replaces the child chain by one for the bound object's behaviour. A
    // chain that comes back to a record already on it ends there.
    [[nodiscard]] bool buildChain();
    // A copy of the chain for another object; null out of memory.
    TQBehaviorUse *clone(TQObject *object) const;
    // Releases the use and its child chain; a record losing its last use
    // leaves the registry.
    void release();

private:
    friend class TQBehavior;
    friend TQBehaviorUse *TQBehaviorRegistryAcquire(TQObject *, uint32_t, TQNameRef);

    struct ChainLink
    {
        const TQBehavior *record;
        const ChainLink *up;
    };

    TQBehaviorUse(TQBehavior *behavior, TQObject *object) : m_behavior(behavior), m_object(object) {}
    ~TQBehaviorUse() = default;
    bool buildChain(const ChainLink *up);
    bool makeVariables() override;
    void freeVariables();

    TQBehaviorUse *m_next = nullptr;
    TQBehaviorUse *m_previous = nullptr;
    TQBehaviorUse *m_child = nullptr;
    TQBehavior *m_behavior;
    TQObject *m_object;
};

// ---- the registry ----

// A new use of the record for (id, stack name), made when missing, placed at
// the front of its uses; null out of memory.
TQBehaviorUse *TQBehaviorRegistryAcquire(TQObject *object, uint32_t id, TQNameRef stack_name);
// Takes a record out of the table (its last use went).
void TQBehaviorRegistryRemove(TQBehavior *record);
// The first record, in bucket order, bound to the object.
TQBehavior *TQBehaviorRegistryFindBound(TQObject *object);
void TQBehaviorRegistryUnbindObject(TQObject *object);
void TQBehaviorRegistryUnbindStack(TQStack *stack);
// For the users of the record bound to a reparsed behaviour object.
[[nodiscard]] bool TQBehaviorRegistryRemapVariables(TQObject *object, const int32_t *mapping,
                                                    const TQValueRef *initial_values, uint32_t new_count);
void TQBehaviorRegistryClearVariables(TQObject *object);
// Frees the bucket array at engine close; records must all be gone.
void TQBehaviorRegistryFinalize();
uint32_t TQBehaviorRegistryGetBucketCount();
uint32_t TQBehaviorRegistryGetRecordCount();
// The key's hash: one-at-a-time over the id's bytes and the bytes of the
// stack name's caseless identity, least significant first, each signed.
uint32_t TQBehaviorHashKey(uint32_t id, TQNameRef stack_name);

// Set whenever an object loaded or set takes a behaviour reference, so that
// its stack resolves references once it is complete.
extern bool g_behaviors_seen;

// ---- lookups that wait for the stack's own ----
// The stack of that name seen from the object: its own stack, its substacks,
// then the top-level stacks and theirs. Null when none is found.
TQStack *TQBehaviorFindStackByName(TQObject *from, TQNameRef name);
// The button with the id anywhere in the stack; null when there is none.
TQObject *TQBehaviorFindButtonById(TQStack *stack, uint32_t id);
