// Helpers for field text tests: run ranges, records through memory handles.
#pragma once

#include "engine/objects/field/paragraph.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/name.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fieldtest
{

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// An interned name the caller releases.
inline TQNameRef Name(const char *text)
{
    TQNameRef t_name = nullptr;
    EXPECT_TRUE(TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(text), uindex_t(std::strlen(text)), t_name));
    return t_name;
}

// [start, end) of every run.
inline Ranges RunRanges(TQParagraph &paragraph)
{
    Ranges t_ranges;
    TQTextBlock *t_first = paragraph.getBlocks();
    if (t_first == nullptr)
        return t_ranges;
    TQTextBlock *t_block = t_first;
    do
    {
        t_ranges.emplace_back(t_block->getIndex(), t_block->getEnd());
        t_block = t_block->nextBlock();
    } while (t_block != t_first);
    return t_ranges;
}

inline TQTextBlock *RunAt(TQParagraph &paragraph, size_t position)
{
    TQTextBlock *t_block = paragraph.getBlocks();
    for (size_t i = 0; i < position; i++)
        t_block = t_block->nextBlock();
    return t_block;
}

// Text and runs cut at the given offsets.
inline std::unique_ptr<TQParagraph> MakeParagraph(const std::u16string &text, std::vector<int32_t> cuts = {})
{
    auto t_paragraph = std::make_unique<TQParagraph>();
    t_paragraph->setText(text);
    TQTextBlock *t_block = t_paragraph->getBlocks();
    for (int32_t t_cut : cuts)
        t_block = t_block->split(t_cut);
    return t_paragraph;
}

// Streams are big-endian while a test holds one of these.
class ByteSwap
{
public:
    ByteSwap() : m_saved(TQStreamByteSwap) { TQStreamByteSwap = std::endian::native == std::endian::little; }
    ~ByteSwap() { TQStreamByteSwap = m_saved; }

private:
    bool m_saved;
};

inline std::vector<uint8_t> HandleBytes(TQMemoryFileHandle &handle)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(handle.getNativeHandle());
    return std::vector<uint8_t>(t_bytes, t_bytes + handle.getSize());
}

// The record as written, with its status.
inline std::pair<uint32_t, std::vector<uint8_t>> SaveParagraph(TQParagraph &paragraph, uint32_t version)
{
    ByteSwap t_swap;
    TQMemoryFileHandle t_output;
    uint32_t t_status = paragraph.save(&t_output, version);
    return {t_status, HandleBytes(t_output)};
}

// Reads a record that starts with its tag byte.
inline std::pair<uint32_t, std::unique_ptr<TQParagraph>> LoadParagraph(const std::vector<uint8_t> &bytes,
                                                                       uint32_t version)
{
    ByteSwap t_swap;
    auto t_paragraph = std::make_unique<TQParagraph>();
    if (bytes.empty())
        return {kTQStreamStatusEnd, std::move(t_paragraph)};
    TQMemoryFileHandle t_input(bytes.data() + 1, uint32_t(bytes.size() - 1));
    uint32_t t_status = t_paragraph->load(&t_input, version, bytes[0] == 26);
    return {t_status, std::move(t_paragraph)};
}

// Big-endian byte builders for hand-written records.
inline void Put16(std::vector<uint8_t> &x_bytes, uint32_t value)
{
    x_bytes.push_back(uint8_t(value >> 8));
    x_bytes.push_back(uint8_t(value));
}

inline void Put32(std::vector<uint8_t> &x_bytes, uint32_t value)
{
    Put16(x_bytes, value >> 16);
    Put16(x_bytes, value & 0xFFFF);
}

// A legacy counted byte string: 2-byte prefix of count + 1, bytes, NUL.
inline void PutLegacyBytes(std::vector<uint8_t> &x_bytes, const std::string &text)
{
    Put16(x_bytes, uint32_t(text.size() + 1));
    x_bytes.insert(x_bytes.end(), text.begin(), text.end());
    x_bytes.push_back(0);
}

}  // namespace fieldtest
