/*
 * Turns the parts of a visual effect into structures that hold their own references to the
 * strings. Two separate paths start from the same key and value pairs. One fills a description
 * with a counted array, which the caller later hands to the matching free function. The other
 * builds an effect with a linked list of arguments and appends it to the effect queue.
 */
#include "engine/exec/visual-effects.h"

#include "engine/script/exec-context.h"
#include "foundation/memory.h"

#include <new>

bool TQInterfaceMakeVisualEffectArgument(TQStringRef value, TQStringRef key, bool is_id,
                                         TQVisualEffectArgument &r_pair)
{
    TQStringRef t_value;
    if (is_id)
    {
        // With is_id set, a value of 1002 becomes "id 1002". When formatting fails r_pair has not
        // been touched, so the caller has nothing to free.
        if (!TQStringFormat(t_value, "id %@", value))
            return false;
    }
    else
        t_value = TQValueRetain(value);
    r_pair.key = TQValueRetain(key);
    r_pair.value = t_value;
    return true;
}

void TQInterfaceFreeVisualEffectArgument(TQVisualEffectArgument &pair)
{
    TQValueRelease(pair.key);
    TQValueRelease(pair.value);
    pair.key = nullptr;
    pair.value = nullptr;
}

bool TQInterfaceMakeVisualEffect(TQExecContext &ctxt, TQStringRef name, TQStringRef sound,
                                 const TQVisualEffectArgument *pairs, uindex_t count, uint32_t kind,
                                 uint32_t direction, uint32_t speed, uint32_t destination,
                                 TQVisualEffectDescription &r_effect)
{
    void *t_block = nullptr;
    // With no pairs nothing is allocated and the array stays null; the count of 0 keeps it from
    // being read.
    if (count != 0 && !TQMemoryAllocateZeroedArray(count, sizeof(TQVisualEffectArgument), t_block))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    TQVisualEffectArgument *t_arguments = static_cast<TQVisualEffectArgument *>(t_block);
    for (uindex_t i = 0; i < count; i++)
    {
        t_arguments[i].key = TQValueRetain(pairs[i].key);
        t_arguments[i].value = TQValueRetain(pairs[i].value);
    }
    r_effect.name = TQValueRetain(name);
    r_effect.sound = sound != nullptr ? TQValueRetain(sound) : nullptr;
    r_effect.arguments = t_arguments;
    r_effect.argument_count = count;
    r_effect.kind = kind;
    r_effect.direction = direction;
    r_effect.speed = speed;
    r_effect.destination = destination;
    return true;
}

void TQInterfaceFreeVisualEffect(TQVisualEffectDescription &effect)
{
    TQValueRelease(effect.name);
    TQValueRelease(effect.sound);
    for (uindex_t i = 0; i < effect.argument_count; i++)
        TQInterfaceFreeVisualEffectArgument(effect.arguments[i]);
    TQMemoryFreeArray(effect.arguments);
    // Clearing the fields leaves no pointer to the released strings or the freed array, and sets
    // the count back to 0.
    effect = TQVisualEffectDescription{};
}

bool TQInterfaceExecVisualEffect(TQExecContext &ctxt, TQStringRef name, TQStringRef sound,
                                 const TQVisualEffectArgument *pairs, uindex_t count, uint32_t kind,
                                 uint32_t direction, uint32_t speed, uint32_t destination)
{
    TQVisualEffect *t_effect = new (std::nothrow) TQVisualEffect{};
    if (t_effect == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    t_effect->kind = kind;
    t_effect->direction = direction;
    t_effect->speed = speed;
    t_effect->destination = destination;
    t_effect->name = TQValueRetain(name);
    // An empty sound is left out, just like a null one.
    if (sound != nullptr && TQStringGetLength(sound) != 0)
        t_effect->sound = TQValueRetain(sound);
    for (uindex_t i = 0; i < count; i++)
    {
        TQVisualEffectArgumentNode *t_node = new (std::nothrow) TQVisualEffectArgumentNode{};
        if (t_node == nullptr)
        {
            // The effect is not queued yet, so it has to be destroyed here, along with the nodes
            // already linked to it.
            TQVisualEffectDestroy(t_effect);
            ctxt.status = kTQExecStatusError;
            return false;
        }
        t_node->key = TQValueRetain(pairs[i].key);
        t_node->value = TQValueRetain(pairs[i].value);
        // Each node goes to the front, so the pairs a, b, c end up in the list as c, b, a.
        t_node->next = t_effect->arguments;
        t_effect->arguments = t_node;
    }

    TQVisualEffectsAppend(t_effect);
    return true;
}
