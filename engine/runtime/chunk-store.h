// A small keyed store of byte blocks that can be saved to and restored from
// one self-checking blob: the Linux printer keeps its settings this way, so
// that scripts can hold them as opaque data.
//
// Blob (integers big-endian): "QDCT", total size including the 12-byte
// header, Adler-32 of everything after the header, then the entries in store
// order: tag, data length n, n bytes, zero bytes up to a multiple of 4.
#pragma once

#include <cstdint>

struct TQChunkStoreEntry
{
    TQChunkStoreEntry *next;
    uint32_t tag;
    uint32_t length;
    // Owned by the entry.
    uint8_t *data;
};

// Most recently added entry first.
struct TQChunkStore
{
    TQChunkStoreEntry *entries;
};

// A tag from its four characters, as they appear in the blob.
constexpr uint32_t TQChunkStoreMakeTag(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
           uint32_t(uint8_t(text[3]));
}

// The printer's name, NUL-terminated.
constexpr uint32_t kTQChunkStoreTagPrinterName = TQChunkStoreMakeTag("NMEA");

void TQChunkStoreInit(TQChunkStore &r_store);
// Copies the bytes in as the tag's data, replacing what the tag held or adding
// an entry at the head. False, with the store unchanged, when memory runs out.
[[nodiscard]] bool TQChunkStoreSet(TQChunkStore &x_store, uint32_t tag, const void *bytes, uint32_t length);
// Lends the tag's data; false when no entry has the tag.
[[nodiscard]] bool TQChunkStoreGet(const TQChunkStore &store, uint32_t tag, const uint8_t *&r_bytes, uint32_t &r_length);
// Frees every entry, leaving the store empty.
void TQChunkStoreRelease(TQChunkStore &x_store);
// A new blob from the C allocator, which the caller frees. False when memory
// runs out or the blob would not fit its 32-bit size field.
[[nodiscard]] bool TQChunkStoreWrite(const TQChunkStore &store, uint8_t *&r_blob, uint32_t &r_size);
// Adds or replaces the blob's entries. False for a blob that is short, has
// another magic, a size field other than its length, a wrong checksum, or an
// entry that does not fit; entries read before such an entry stay.
[[nodiscard]] bool TQChunkStoreRead(TQChunkStore &x_store, const uint8_t *blob, uint32_t size);
