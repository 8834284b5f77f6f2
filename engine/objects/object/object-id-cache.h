// A stack's cache of the objects it has found by id: an open-addressing set
// of weak handles keyed by the object's id. It never keeps an object alive;
// an entry whose object is gone is dropped whenever a probe passes over it.
#pragma once

#include <cstdint>

class TQObject;
class TQObjectHandle;

class TQObjectIdCache
{
public:
    // Empty, without slots; the first add grows it.
    [[nodiscard]] static TQObjectIdCache *create();
    // Releases every handle and clears the marker of each object still alive.
    ~TQObjectIdCache();
    TQObjectIdCache(const TQObjectIdCache &) = delete;
    TQObjectIdCache &operator=(const TQObjectIdCache &) = delete;

    // The slot of the object with the id, or -1. Without exact, a miss
    // answers the first free slot of the probe (-1 when the probe met none).
    int32_t find(uint32_t id, bool exact);
    // Resizes for count + extra entries (extra 0: rehash in place, dropping
    // deleted slots and gone objects). False, with nothing changed, when no
    // capacity is large enough or memory runs out.
    [[nodiscard]] bool grow(int32_t extra);

    // Puts the object in (once: its marker says whether it is in). False
    // when there was no room and growing failed.
    bool add(TQObject *object);
    void remove(TQObject *object);
    // The object, not retained, or null.
    TQObject *lookup(uint32_t id);

    uint32_t getCount() const { return m_count; }
    uint32_t getCapacity() const;

private:
    TQObjectIdCache() = default;
    uint32_t probeStart(uint32_t id) const;
    // Frees a slot whose object is gone.
    void dropSlot(uint32_t slot);

    uint32_t m_capacity_index = 0;
    uint32_t m_count = 0;
    TQObjectHandle **m_slots = nullptr;
};

// The hash the probe starts from.
uint32_t TQObjectIdCacheHash(uint32_t id);
