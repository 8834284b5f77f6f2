// The tagged chunk store and its blob form.

#include "engine/runtime/chunk-store.h"

#include "foundation/error.h"
#include "foundation/memory.h"

#include <cstring>
#include <zlib.h>

namespace
{

// Magic, total size and checksum, four bytes each.
constexpr uint32_t kHeaderSize = 12;
// The tag and the data length, four bytes each; the length counts the data without its padding.
constexpr uint32_t kEntryHeaderSize = 8;
constexpr uint8_t kMagic[4] = {'Q', 'D', 'C', 'T'};

// Rounds up to a multiple of 4: 5 becomes 8, while 4 stays 4 and 0 stays 0. The 64-bit type keeps
// a length near 2^32 from wrapping to a small number.
inline uint64_t PaddedSize(uint64_t length)
{
    return (length + 3) & ~uint64_t(3);
}

inline void PutUInt32(uint8_t *bytes, uint32_t value)
{
    bytes[0] = uint8_t(value >> 24);
    bytes[1] = uint8_t(value >> 16);
    bytes[2] = uint8_t(value >> 8);
    bytes[3] = uint8_t(value);
}

inline uint32_t GetUInt32(const uint8_t *bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

// The inner call yields Adler-32's starting value, 1. That is also the result for no bytes, so the
// blob of an empty store is a bare header with checksum 1.
uint32_t Checksum(const uint8_t *bytes, uint32_t count)
{
    return uint32_t(adler32(adler32(0, nullptr, 0), count != 0 ? bytes : nullptr, count));
}

TQChunkStoreEntry *FindEntry(const TQChunkStore &store, uint32_t tag)
{
    for (TQChunkStoreEntry *t_entry = store.entries; t_entry != nullptr; t_entry = t_entry->next)
        if (t_entry->tag == tag)
            return t_entry;
    return nullptr;
}

}  // namespace

void TQChunkStoreInit(TQChunkStore &r_store)
{
    r_store.entries = nullptr;
}

// Because the copy comes before the old data is freed, bytes may even point into the data this tag
// now holds.
bool TQChunkStoreSet(TQChunkStore &x_store, uint32_t tag, const void *bytes, uint32_t length)
{
    // The copy is made first so that a failure leaves the old data in place.
    void *t_copy = nullptr;
    if (!TQMemoryAllocateCopy(bytes, length, t_copy))
        return false;

    TQChunkStoreEntry *t_entry = FindEntry(x_store, tag);
    if (t_entry == nullptr)
    {
        if (!TQMemoryNew(sizeof(TQChunkStoreEntry), t_entry))
        {
            // The entry is not linked yet, so the copy is all there is to undo.
            TQMemoryDeallocate(t_copy);
            return false;
        }
        t_entry->tag = tag;
        t_entry->next = x_store.entries;
        x_store.entries = t_entry;
    }
    else
        TQMemoryDeallocate(t_entry->data);

    t_entry->data = static_cast<uint8_t *>(t_copy);
    t_entry->length = length;
    return true;
}

// The lent pointer lasts until the same tag is set again or the store is released. When the tag is
// absent, both outputs are left as they were.
bool TQChunkStoreGet(const TQChunkStore &store, uint32_t tag, const uint8_t *&r_bytes, uint32_t &r_length)
{
    const TQChunkStoreEntry *t_entry = FindEntry(store, tag);
    if (t_entry == nullptr)
        return false;
    r_bytes = t_entry->data;
    r_length = t_entry->length;
    return true;
}

void TQChunkStoreRelease(TQChunkStore &x_store)
{
    while (x_store.entries != nullptr)
    {
        TQChunkStoreEntry *t_entry = x_store.entries;
        x_store.entries = t_entry->next;
        TQMemoryDeallocate(t_entry->data);
        TQMemoryDelete(t_entry);
    }
}

bool TQChunkStoreWrite(const TQChunkStore &store, uint8_t *&r_blob, uint32_t &r_size)
{
    // Sums in 64 bits and checks after each entry, so the total cannot wrap before the limit is
    // noticed. One entry of 5 bytes gives 12 + 8 + 8 = 28.
    uint64_t t_size = kHeaderSize;
    for (const TQChunkStoreEntry *t_entry = store.entries; t_entry != nullptr; t_entry = t_entry->next)
    {
        t_size += kEntryHeaderSize + PaddedSize(t_entry->length);
        if (t_size > UINT32_MAX)
            return TQErrorThrowOutOfMemory();
    }

    // Zeroed, so the padding is written with it.
    uint8_t *t_blob = nullptr;
    if (!TQMemoryNew(size_t(t_size), t_blob))
        return false;

    std::memcpy(t_blob, kMagic, sizeof(kMagic));
    PutUInt32(t_blob + 4, uint32_t(t_size));
    uint8_t *t_next = t_blob + kHeaderSize;
    for (const TQChunkStoreEntry *t_entry = store.entries; t_entry != nullptr; t_entry = t_entry->next)
    {
        PutUInt32(t_next, t_entry->tag);
        PutUInt32(t_next + 4, t_entry->length);
        if (t_entry->length != 0)
            std::memcpy(t_next + kEntryHeaderSize, t_entry->data, t_entry->length);
        t_next += kEntryHeaderSize + PaddedSize(t_entry->length);
    }
    // The checksum is taken last, once entries and padding are in place, as it covers everything
    // behind the header.
    PutUInt32(t_blob + 8, Checksum(t_blob + kHeaderSize, uint32_t(t_size) - kHeaderSize));

    r_blob = t_blob;
    r_size = uint32_t(t_size);
    return true;
}

// Each entry goes through TQChunkStoreSet, which adds new tags at the head, so reading into an
// empty store leaves the entries in the reverse of the blob's order.
bool TQChunkStoreRead(TQChunkStore &x_store, const uint8_t *blob, uint32_t size)
{
    if (blob == nullptr || size < kHeaderSize || std::memcmp(blob, kMagic, sizeof(kMagic)) != 0 ||
        GetUInt32(blob + 4) != size)
        return false;
    // Checked before any entry is taken, so a blob with a wrong checksum leaves the store
    // untouched.
    if (GetUInt32(blob + 8) != Checksum(blob + kHeaderSize, size - kHeaderSize))
        return false;

    // Offsets in 64 bits: a length field near 2^32 must not wrap past the end.
    uint64_t t_offset = kHeaderSize;
    while (t_offset < size)
    {
        if (t_offset + kEntryHeaderSize > size)
            return false;
        uint32_t t_tag = GetUInt32(blob + t_offset);
        uint32_t t_length = GetUInt32(blob + t_offset + 4);
        uint64_t t_data = t_offset + kEntryHeaderSize;
        uint64_t t_end = t_data + PaddedSize(t_length);
        // The padding has to lie inside the blob as well: in a 28-byte blob, an entry at 12 may
        // hold up to 8 bytes, as its data starts at 20.
        if (t_data + t_length > size || t_end > size)
            return false;
        if (!TQChunkStoreSet(x_store, t_tag, blob + t_data, t_length))
            return false;
        t_offset = t_end;
    }
    return true;
}
