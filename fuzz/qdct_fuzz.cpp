// Reads outside bytes as a tagged chunk store blob; whatever a blob yields
// must write out as a blob that reads back to the same entries.
#include "fuzz/fuzz-support.h"

#include "engine/runtime/chunk-store.h"

#include <cstdlib>
#include <cstring>

namespace
{

size_t CountEntries(const TQChunkStore &store)
{
    size_t t_count = 0;
    for (const TQChunkStoreEntry *t_entry = store.entries; t_entry != nullptr; t_entry = t_entry->next)
        t_count++;
    return t_count;
}

}  // namespace

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("qdct_fuzz", size, 1u << 16))
        return 0;

    TQChunkStore t_store;
    TQChunkStoreInit(t_store);
    if (TQChunkStoreRead(t_store, data, uint32_t(size)))
    {
        uint8_t *t_blob = nullptr;
        uint32_t t_size = 0;
        Check(TQChunkStoreWrite(t_store, t_blob, t_size), "store not written");
        // Tags are unique in a store, so a blob never grows on rewriting.
        Check(t_size <= size, "written blob larger than the one read");

        TQChunkStore t_copy;
        TQChunkStoreInit(t_copy);
        Check(TQChunkStoreRead(t_copy, t_blob, t_size), "own blob not read");
        Check(CountEntries(t_copy) == CountEntries(t_store), "entry count changed");
        for (const TQChunkStoreEntry *t_entry = t_store.entries; t_entry != nullptr; t_entry = t_entry->next)
        {
            const uint8_t *t_bytes = nullptr;
            uint32_t t_length = 0;
            Check(TQChunkStoreGet(t_copy, t_entry->tag, t_bytes, t_length), "entry lost");
            Check(t_length == t_entry->length && (t_length == 0 || std::memcmp(t_bytes, t_entry->data, t_length) == 0),
                  "entry data changed");
        }
        TQChunkStoreRelease(t_copy);
        free(t_blob);
    }
    TQChunkStoreRelease(t_store);

    return fuzz::Finish();
}
