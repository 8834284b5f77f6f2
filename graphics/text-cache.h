// A process-wide cache from the exact bytes of a text-measuring request to
// its width. Keys are byte strings owned by the cache, values at most 4 bytes;
// eviction is random once the entry limit or the byte budget is reached.
#pragma once

#include <cstddef>
#include <cstdint>

struct TQGCache;

// Fails (nothing kept) when memory runs out or when the slots alone do not
// fit below the budget.
[[nodiscard]] bool TQGCacheCreate(uint32_t slot_count, uint32_t entry_limit, uint32_t byte_budget, TQGCache *&r_cache);
void TQGCacheDestroy(TQGCache *cache);
void TQGCacheFlush(TQGCache *cache);
// The cache owns key (allocated with TQMemoryAllocate) from this call on.
void TQGCacheAdd(TQGCache *cache, void *key, uint32_t key_length, const void *value, uint32_t value_length);
// The stored 4-byte value, or null. A value of all zero bytes is never found.
const void *TQGCacheFind(TQGCache *cache, const void *key, uint32_t key_length);

uint32_t TQGCacheGetEntryCount(const TQGCache *cache);
uint32_t TQGCacheGetBytesUsed(const TQGCache *cache);

// The text-measurement cache: 65535 slots, 32767 entries, 0xFFFF00 bytes.
extern TQGCache *g_text_cache;
void TQGTextCacheInitialize();
void TQGTextCacheFinalize();
void TQGTextCacheFlush();
