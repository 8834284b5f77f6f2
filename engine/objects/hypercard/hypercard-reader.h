// Reading a legacy card stack: the plain, MacBinary and BinHex 4.0
// containers, the walk over the typed blocks, the font, style and page
// tables, and the resource fork's icons, cursors and sounds.
#pragma once

#include "engine/objects/hypercard/hypercard-bitmap.h"
#include "engine/objects/hypercard/hypercard-objects.h"
#include "engine/objects/hypercard/hypercard-support.h"
#include "engine/runtime/file-handle.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Bytes grown with malloc, so that running out of memory is a result.
class TQHyperCardBytes
{
public:
    TQHyperCardBytes() = default;
    TQHyperCardBytes(const TQHyperCardBytes &) = delete;
    TQHyperCardBytes &operator=(const TQHyperCardBytes &) = delete;
    ~TQHyperCardBytes();

    [[nodiscard]] bool append(uint8_t byte)
    {
        if (m_size == m_capacity)
            return appendGrowing(byte);
        m_bytes[m_size++] = byte;
        return true;
    }
    [[nodiscard]] bool resize(size_t size);
    const uint8_t *data() const { return m_bytes; }
    uint8_t *data() { return m_bytes; }
    size_t size() const { return m_size; }

private:
    [[nodiscard]] bool appendGrowing(uint8_t byte);

    uint8_t *m_bytes = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// BinHex 4.0 text to bytes: six bits a character, line ends and characters
// outside the alphabet ignored, with the run-length expansion. Output stops
// at the limit; once the header is decoded the limit becomes its fork lengths.
class TQHyperCardBinHexDecoder
{
public:
    enum Status
    {
        kMore,       // wants more text
        kDone,       // the closing ":" was seen, or the forks are complete
        kOverLimit,  // the data would pass the limit
        kNoMemory,
    };

    explicit TQHyperCardBinHexDecoder(size_t limit = kTQHyperCardDataLimit) : m_limit(limit) {}
    void setLimit(size_t limit) { m_limit = limit; }
    size_t limit() const { return m_limit; }
    // Consumes text that starts after the opening ":".
    Status feed(const uint8_t *chars, size_t count);
    TQHyperCardBytes &output() { return m_output; }

private:
    [[nodiscard]] Status put(uint8_t byte);
    Status emit(uint8_t byte);

    TQHyperCardBytes m_output;
    size_t m_limit;
    uint32_t m_bits = 0;
    uint32_t m_bit_count = 0;
    bool m_after_marker = false;
    bool m_have_last = false;
    uint8_t m_last = 0;
    bool m_done = false;
};

struct TQHyperCardFont
{
    uint16_t id;
    std::string name;
};

struct TQHyperCardStyle
{
    uint16_t number;
    uint16_t font_id;
    uint16_t size;
    uint16_t style;  // the engine's style word
};

struct TQHyperCardCardOrderEntry
{
    uint32_t id;
    bool marked;
};

class TQHyperCardReader
{
public:
    // The container and block walk: 0, or 2 when the file cannot be imported.
    uint32_t read(TQFileHandle *stream);
    // The cards to build in order: the page lists, or without any PAGE blocks
    // every card in file order.
    std::vector<TQHyperCardCardOrderEntry> cardOrder() const;

    // The path at first; the embedded name of a wrapped file replaces it.
    std::string file_name;
    uint16_t card_width = 512;
    uint16_t card_height = 342;
    std::string script;
    std::vector<TQHyperCardBitmap> bitmaps;
    std::vector<TQHyperCardBackground> backgrounds;
    std::vector<TQHyperCardCard> cards;
    std::vector<TQHyperCardBitmap> icons;
    std::vector<TQHyperCardBitmap> cursors;
    std::vector<TQHyperCardSound> sounds;
    std::vector<TQHyperCardFont> fonts;
    std::vector<TQHyperCardStyle> styles;
    std::vector<std::vector<uint8_t>> pages;
    uint16_t page_entry_size = 0;

    // One block (size bytes, header included): 0, or 2 to end the walk as a
    // failure; r_tail is set by "TAIL". Unknown types fail when strict.
    uint32_t readBlock(const uint8_t *block, size_t size, bool strict, bool &r_tail);
    // The resource fork of a wrapped file.
    void readResources(const uint8_t *fork, size_t size);

private:
    uint32_t readPlainBlocks(TQFileHandle *stream, uint64_t start, uint64_t end);
    uint32_t readMacBinary(TQFileHandle *stream, const uint8_t *header, uint64_t file_size);
    uint32_t readBinHex(TQFileHandle *stream, const uint8_t *prefix, size_t prefix_size);
    uint32_t walkMemory(const uint8_t *data, size_t size);
    uint32_t readStack(const uint8_t *block, size_t size);
    void readFonts(const uint8_t *block, size_t size);
    void readStyles(const uint8_t *block, size_t size);
};

// The reading half of an import: starts the id counter and the log with
// "Loading stack %s...", then reads the file. 0 or 2.
uint32_t TQHyperCardImportRead(const char *path, TQFileHandle *stream, TQHyperCardReader &r_reader);
