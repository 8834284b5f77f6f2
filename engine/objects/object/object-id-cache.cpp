// A stack's cache of the objects it has found by id.
#include "engine/objects/object/object-id-cache.h"

#include "engine/objects/object/object.h"

#include <new>

namespace
{

// Primes growing by about 1.6; each threshold is the largest count its
// capacity is chosen for (about 62 % from index 8 on).
constexpr uint32_t kCapacities[40] = {
    0u,        3u,        7u,         13u,        23u,        41u,        71u,        127u,
    191u,      251u,      383u,       631u,       1087u,      1759u,      2851u,      4603u,
    7451u,     12037u,    19469u,     31489u,     50923u,     82373u,     133241u,    215497u,
    348547u,   563777u,   911851u,    1474877u,   2385571u,   3858581u,   6241097u,   10094759u,
    16327943u, 26409833u, 42717013u,  69093289u,  111755999u, 180761473u, 292375487u, 472907251u,
};
// Read with the same index as kCapacities. grow takes the first threshold that is not below the
// wanted count: 7 entries pass 0, 3 and 6, stop at 11 (index 3) and so get 13 slots.
constexpr uint32_t kThresholds[40] = {
    0u,        3u,        6u,        11u,       19u,        32u,        52u,        85u,
    118u,      155u,      237u,      390u,      672u,       1087u,      1762u,      2845u,
    4605u,     7439u,     12033u,    19461u,    31472u,     50909u,     82347u,     133184u,
    215414u,   348433u,   563555u,   911524u,   1474364u,   2384734u,   3857210u,   6238904u,
    10091224u, 16322174u, 26400566u, 42702001u, 69069006u,  111716734u, 180697988u, 292272755u,
};

// Marks a slot whose entry was dropped. It must differ from null because a probe has to walk past
// it: an entry placed further along while the slot was in use would otherwise no longer be found.
// It is no real handle, so IsLive has to be asked before a slot is dereferenced.
TQObjectHandle *const kDeleted = reinterpret_cast<TQObjectHandle *>(~uintptr_t(0));

bool IsLive(TQObjectHandle *slot)
{
    return slot != nullptr && slot != kDeleted;
}

}  // namespace

// Ids are handed out in sequence: a hash near the identity would lay them
// in one long run of slots that every miss walks to its end, so every bit of
// the id is spread over the whole word.
uint32_t TQObjectIdCacheHash(uint32_t id)
{
    // Each step can be undone (a shifted xor, an odd multiplier), so two different ids never share
    // a full hash; they can meet only once probeStart takes the remainder.
    uint32_t h = id;
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

TQObjectIdCache *TQObjectIdCache::create()
{
    return new (std::nothrow) TQObjectIdCache;
}

TQObjectIdCache::~TQObjectIdCache()
{
    uint32_t t_capacity = getCapacity();
    for (uint32_t i = 0; i < t_capacity; i++)
    {
        TQObjectHandle *t_slot = m_slots[i];
        if (!IsLive(t_slot))
            continue;
        // The marker is cleared while the handle is still held; after the release the slot's
        // pointer must not be used.
        if (t_slot->isValid())
            t_slot->get()->setInIdCache(false);
        t_slot->release();
    }
    delete[] m_slots;
}

uint32_t TQObjectIdCache::getCapacity() const
{
    return kCapacities[m_capacity_index];
}

uint32_t TQObjectIdCache::probeStart(uint32_t id) const
{
    // The capacity must not be 0 here: find returns before this call in a table without slots, and
    // add and grow reach it once there are slots.
    return TQObjectIdCacheHash(id) % getCapacity();
}

void TQObjectIdCache::dropSlot(uint32_t slot)
{
    m_slots[slot]->release();
    m_slots[slot] = kDeleted;
    m_count--;
}

int32_t TQObjectIdCache::find(uint32_t id, bool exact)
{
    uint32_t t_capacity = getCapacity();
    if (t_capacity == 0)
        return -1;
    // The first reusable slot is remembered, but the walk goes on, since the id itself may sit
    // behind a deleted slot.
    int32_t t_free = -1;
    uint32_t t_slot = probeStart(id);
    for (uint32_t t_step = 0; t_step < t_capacity; t_step++)
    {
        TQObjectHandle *t_handle = m_slots[t_slot];
        if (t_handle == nullptr)
        {
            // An empty slot ends the search: an entry with this id would have been placed here or
            // earlier in the probe.
            if (t_free < 0)
                t_free = int32_t(t_slot);
            break;
        }
        if (t_handle == kDeleted)
        {
            if (t_free < 0)
                t_free = int32_t(t_slot);
        }
        else if (!t_handle->isValid())
        {
            // The count falls here, so even a lookup can change the table.
            dropSlot(t_slot);
            if (t_free < 0)
                t_free = int32_t(t_slot);
        }
        else if (t_handle->get()->getId() == id)
            return int32_t(t_slot);
        t_slot = t_slot + 1 == t_capacity ? 0 : t_slot + 1;
    }
    return exact ? -1 : t_free;
}

bool TQObjectIdCache::grow(int32_t extra)
{
    uint32_t t_index = m_capacity_index;
    if (extra != 0)
    {
        // Summed in 64 bits so that it cannot wrap. A negative extra counts as none but still
        // picks the smallest fitting capacity, which can shrink the table.
        uint64_t t_wanted = uint64_t(m_count) + uint64_t(extra < 0 ? 0 : extra);
        t_index = 0;
        while (t_index < 40 && kThresholds[t_index] < t_wanted)
            t_index++;
        if (t_index == 40)
            return false;
    }
    uint32_t t_capacity = kCapacities[t_index];
    TQObjectHandle **t_slots = nullptr;
    if (t_capacity != 0)
    {
        // Allocated before any member changes, so that a failure leaves the old table in use. The
        // trailing parentheses set each slot to null.
        t_slots = new (std::nothrow) TQObjectHandle *[t_capacity]();
        if (t_slots == nullptr)
            return false;
    }
    TQObjectHandle **t_old = m_slots;
    uint32_t t_old_capacity = getCapacity();
    m_slots = t_slots;
    // probeStart takes the capacity through this index, so it has to change before the entries are
    // placed again.
    m_capacity_index = t_index;
    m_count = 0;
    for (uint32_t i = 0; i < t_old_capacity; i++)
    {
        TQObjectHandle *t_handle = t_old[i];
        if (!IsLive(t_handle))
            continue;
        if (!t_handle->isValid())
        {
            t_handle->release();
            continue;
        }
        // Every live entry fits: the new threshold covers the old count.
        uint32_t t_slot = probeStart(t_handle->get()->getId());
        while (m_slots[t_slot] != nullptr)
            t_slot = t_slot + 1 == t_capacity ? 0 : t_slot + 1;
        m_slots[t_slot] = t_handle;
        m_count++;
    }
    delete[] t_old;
    return true;
}

bool TQObjectIdCache::add(TQObject *object)
{
    if (object->isInIdCache() || object->getHandle() == nullptr)
        return object->isInIdCache();
    int32_t t_slot = find(object->getId(), false);
    if (t_slot < 0)
    {
        // The probe met no free slot: the table has no slots yet, or each one is live. The first
        // add wants 1 entry and gets 3 slots.
        if (!grow(1))
            return false;
        // The first empty slot of the probe; the grown table has room.
        uint32_t t_capacity = getCapacity();
        uint32_t t_free = probeStart(object->getId());
        while (m_slots[t_free] != nullptr)
            t_free = t_free + 1 == t_capacity ? 0 : t_free + 1;
        t_slot = int32_t(t_free);
    }
    else if (IsLive(m_slots[t_slot]))
    {
        // Another object with the same id (never in a well-formed stack):
        // the newer one takes the entry.
        m_slots[t_slot]->get()->setInIdCache(false);
        m_slots[t_slot]->release();
        m_count--;
    }
    object->setInIdCache(true);
    m_slots[t_slot] = object->getHandle()->retain();
    m_count++;
    return true;
}

void TQObjectIdCache::remove(TQObject *object)
{
    if (!object->isInIdCache())
        return;
    int32_t t_slot = find(object->getId(), true);
    if (t_slot < 0)
        return;
    // The marker is cleared through the slot's handle before dropSlot releases it.
    m_slots[t_slot]->get()->setInIdCache(false);
    dropSlot(uint32_t(t_slot));
}

TQObject *TQObjectIdCache::lookup(uint32_t id)
{
    int32_t t_slot = find(id, true);
    return t_slot < 0 ? nullptr : m_slots[t_slot]->get();
}
