/*
 * Keeps values of up to four bytes under byte-string keys in a fixed table, probed slot by slot
 * from the key's hash. Adding first evicts from a random place if the budget or entry limit is
 * reached, then walks from the home slot to one that has no value or the same key. Finding walks
 * the same way and gives up at a slot without a value. The limits are judged by two counters,
 * which insertion, eviction and flushing keep up to date. One shared instance lives between
 * TQGTextCacheInitialize and TQGTextCacheFinalize.
 */
#include "graphics/text-cache.h"

#include "foundation/memory.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{

// A clear slot is all zero. A non-null key marks an entry to be freed and counted; a non-zero
// value is what probing looks at.
struct Slot
{
    uint32_t hash;
    uint32_t key_length;
    uint8_t *key;
    uint8_t value[4];
};

// The cache's own storage counts as 16 bytes a slot plus the record,
// whatever the pointer size, so that budgets mean the same in every build.
constexpr uint32_t kSlotCost = 16;
constexpr uint32_t kRecordCost = 24;

bool HasValue(const Slot &slot)
{
    return slot.value[0] != 0 || slot.value[1] != 0 || slot.value[2] != 0 || slot.value[3] != 0;
}

// Xors each byte in, then multiplies, wrapping at 32 bits. An empty key hashes to the starting
// value 2166136261, whose home among 65535 slots is 7906.
uint32_t Fnv1a(const void *key, uint32_t length)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(key);
    uint32_t t_hash = 2166136261u;
    for (uint32_t i = 0; i < length; i++)
    {
        t_hash ^= t_bytes[i];
        t_hash *= 16777619u;
    }
    return t_hash;
}

} // namespace

struct TQGCache
{
    uint32_t slot_count;
    uint32_t entries;
    uint32_t entry_limit;
    uint32_t byte_budget;
    uint32_t bytes_used;
    Slot *slots;
};

TQGCache *g_text_cache = nullptr;

namespace
{

// The counters must drop before the slot is cleared, since key_length is read from it. The slot
// must hold a key, or entries would be one too low.
void Evict(TQGCache &cache, Slot &slot)
{
    TQMemoryDeallocate(slot.key);
    cache.bytes_used -= slot.key_length;
    cache.entries--;
    slot = Slot{};
}

// Evicts the first slot holding a key at or after a random slot; answers its
// index, or slot_count when no slot holds a key.
uint32_t EvictRandom(TQGCache &cache, uint32_t from)
{
    for (uint32_t i = 0; i < cache.slot_count; i++)
    {
        uint32_t t_index = (from + i) % cache.slot_count;
        if (cache.slots[t_index].key != nullptr)
        {
            Evict(cache, cache.slots[t_index]);
            return t_index;
        }
    }
    return cache.slot_count;
}

// The stored hash and length rule out most other keys before the bytes are compared.
bool Matches(const Slot &slot, uint32_t hash, const void *key, uint32_t length)
{
    return slot.key != nullptr && slot.hash == hash && slot.key_length == length &&
           memcmp(slot.key, key, length) == 0;
}

} // namespace

bool TQGCacheCreate(uint32_t slot_count, uint32_t entry_limit, uint32_t byte_budget, TQGCache *&r_cache)
{
    // Worked in 64 bits so that a large slot_count cannot wrap. The shared cache costs 65535 * 16
    // + 24 = 1048584 of its 16776960 bytes before it holds a key.
    uint64_t t_overhead = uint64_t(slot_count) * kSlotCost + kRecordCost;
    if (t_overhead >= byte_budget)
        return false;
    TQGCache *t_cache;
    if (!TQMemoryNew(sizeof(TQGCache), t_cache))
        return false;
    Slot *t_slots = nullptr;
    if (slot_count != 0 && !TQMemoryAllocateZeroedArray(slot_count, t_slots))
    {
        TQMemoryDelete(t_cache);
        return false;
    }
    *t_cache = TQGCache{slot_count, 0, entry_limit, byte_budget, uint32_t(t_overhead), t_slots};
    r_cache = t_cache;
    return true;
}

void TQGCacheFlush(TQGCache *cache)
{
    // Without entries every slot is already clear; a walk would only bring
    // the untouched table into memory.
    if (cache == nullptr || cache->entries == 0)
        return;
    for (uint32_t i = 0; i < cache->slot_count; i++)
    {
        TQMemoryDeallocate(cache->slots[i].key);
        cache->slots[i] = Slot{};
    }
    cache->entries = 0;
    // This cannot overflow 32 bits: TQGCacheCreate refused any slot count whose cost reaches the
    // budget.
    cache->bytes_used = cache->slot_count * kSlotCost + kRecordCost;
}

void TQGCacheDestroy(TQGCache *cache)
{
    if (cache == nullptr)
        return;
    TQGCacheFlush(cache);
    TQMemoryFreeArray(cache->slots);
    TQMemoryDelete(cache);
}

void TQGCacheAdd(TQGCache *cache, void *key, uint32_t key_length, const void *value, uint32_t value_length)
{
    if (cache == nullptr || cache->slot_count == 0)
    {
        TQMemoryDeallocate(key);
        return;
    }
    if (value_length > 4)
        value_length = 4;

    // Tested before the new key is counted, so the last key added may carry bytes_used past the
    // budget; the next add then evicts.
    if (cache->bytes_used >= cache->byte_budget)
    {
        // Emptying the table brings bytes_used down to the fixed cost, which is below the budget,
        // so one round is enough.
        uint32_t t_index = EvictRandom(*cache, uint32_t(rand()) % cache->slot_count);
        // Go on from the evicted slot until the keys fit the budget again.
        for (uint32_t i = 1; t_index < cache->slot_count && cache->bytes_used >= cache->byte_budget &&
                             i < cache->slot_count; i++)
        {
            Slot &t_slot = cache->slots[(t_index + i) % cache->slot_count];
            if (t_slot.key != nullptr)
                Evict(*cache, t_slot);
        }
    }
    if (cache->entries >= cache->entry_limit)
        EvictRandom(*cache, uint32_t(rand()) % cache->slot_count);

    uint32_t t_hash = Fnv1a(key, key_length);
    uint32_t t_home = t_hash % cache->slot_count;
    Slot *t_stop = nullptr;
    if (cache->entries != cache->slot_count)
    {
        for (uint32_t i = 0; i < cache->slot_count; i++)
        {
            Slot &t_slot = cache->slots[(t_home + i) % cache->slot_count];
            if (!HasValue(t_slot) || Matches(t_slot, t_hash, key, key_length))
            {
                t_stop = &t_slot;
                break;
            }
        }
    }

    if (t_stop != nullptr && Matches(*t_stop, t_hash, key, key_length))
    {
        // The slot keeps its own equal key, so the one passed in is freed and neither counter
        // changes.
        TQMemoryDeallocate(key);
        memset(t_stop->value, 0, 4);
        memcpy(t_stop->value, value, value_length);
        return;
    }
    // No slot stopped the walk, as when the table is full: the entry in the home slot gives way.
    if (t_stop == nullptr)
        t_stop = &cache->slots[t_home];
    // A stopping slot may still hold another key whose value was all zero:
    // that entry goes, rather than taking the new key's value.
    if (t_stop->key != nullptr)
        Evict(*cache, *t_stop);
    t_stop->hash = t_hash;
    t_stop->key = static_cast<uint8_t *>(key);
    t_stop->key_length = key_length;
    // A value shorter than four bytes is padded with zeros, so nothing of an earlier value shows
    // through.
    memset(t_stop->value, 0, 4);
    memcpy(t_stop->value, value, value_length);
    cache->bytes_used += key_length;
    cache->entries++;
}

// The answer points into the slot itself, so it must be read before the next add, flush or
// destroy.
const void *TQGCacheFind(TQGCache *cache, const void *key, uint32_t key_length)
{
    if (cache == nullptr || cache->slot_count == 0 || cache->entries == cache->slot_count)
        return nullptr;
    uint32_t t_hash = Fnv1a(key, key_length);
    uint32_t t_home = t_hash % cache->slot_count;
    for (uint32_t i = 0; i < cache->slot_count; i++)
    {
        const Slot &t_slot = cache->slots[(t_home + i) % cache->slot_count];
        if (!HasValue(t_slot))
            return nullptr;
        if (Matches(t_slot, t_hash, key, key_length))
            return t_slot.value;
    }
    return nullptr;
}

uint32_t TQGCacheGetEntryCount(const TQGCache *cache)
{
    return cache != nullptr ? cache->entries : 0;
}

uint32_t TQGCacheGetBytesUsed(const TQGCache *cache)
{
    return cache != nullptr ? cache->bytes_used : 0;
}

// A repeated call starts again with an empty cache. If creation fails the pointer stays null, and
// then adding just frees the key and finding answers null. The limit of 32767 entries keeps the
// table at most half full.
void TQGTextCacheInitialize()
{
    srand(unsigned(time(nullptr)));
    TQGCacheDestroy(g_text_cache);
    g_text_cache = nullptr;
    if (!TQGCacheCreate(65535, 32767, 0xFFFF00, g_text_cache))
        g_text_cache = nullptr;
}

void TQGTextCacheFinalize()
{
    TQGCacheDestroy(g_text_cache);
    g_text_cache = nullptr;
}

void TQGTextCacheFlush()
{
    TQGCacheFlush(g_text_cache);
}
