// Runs the file reading machinery over outside bytes in a memory handle:
// every chunk kind in every encoding, for counts and up to delimiters. Reads
// must end (a memory handle never makes them wait) with a known status, and
// reads up to a delimiter in blocks, also through a file's read buffer, must
// match the character by character reader.
#include "fuzz/fuzz-support.h"

#include "engine/runtime/file-handles.h"
#include "engine/exec/files.h"
#include "engine/exec/files-read-buffer.h"

using fuzz::Check;

namespace
{

const uint32_t kKinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 18, 19, 20, 21};

void CheckStatus(TQReadStatus status)
{
    Check(status == kTQReadStatusComplete || status == kTQReadStatusError || status == kTQReadStatusEnd,
          "unexpected read status");
}

// Without a size a memory handle looks like a pipe: reads up to a delimiter
// then go character by character instead of in blocks.
class SizelessHandle : public TQMemoryFileHandle
{
public:
    SizelessHandle(const void *bytes, uint32_t length) : TQMemoryFileHandle(bytes, length) {}
    uint64_t getSize() override { return 0; }
};

bool SameOrBothNull(TQStringRef a, TQStringRef b)
{
    if (a == nullptr || b == nullptr)
        return a == b || TQStringIsEmpty(a == nullptr ? b : a);
    return fuzz::SameText(a, b);
}

// Reads in blocks (of their own, or of a file's read buffer with fills of
// `block` bytes) and character by character agree, read after read.
void CheckBlockReads(const uint8_t *bytes, uint32_t length, uint32_t encoding, uint32_t count, TQStringRef delimiter,
                     uindex_t block)
{
    TQFileHandle *t_blocks = TQMemoryFileHandleCreateWithData(bytes, length);
    if (block != 0)
        t_blocks = new TQFilesReadBuffer(t_blocks, block);
    TQFileHandle *t_characters = new SizelessHandle(bytes, length);
    Check(t_blocks != nullptr, "handle not made");
    TQStringRef t_blocks_ahead = nullptr, t_characters_ahead = nullptr;
    for (int t_round = 0; t_round < 3; t_round++)
    {
        TQFileReader t_block_reader = {nullptr, t_blocks, -1, 0.0, kTQReadStatusComplete, &t_blocks_ahead};
        TQFileReader t_character_reader = {nullptr, t_characters, -1, 0.0, kTQReadStatusComplete, &t_characters_ahead};
        TQStringRef t_block_text = nullptr, t_character_text = nullptr;
        bool t_block_ok = TQFilesReadTextUntil(t_block_reader, count, delimiter, false, encoding, t_block_text);
        bool t_character_ok = TQFilesReadTextUntil(t_character_reader, count, delimiter, false, encoding, t_character_text);
        Check(t_block_ok == t_character_ok, "block read failed differently");
        Check(SameOrBothNull(t_block_text, t_character_text), "block read gave another text");
        Check(t_block_reader.status == t_character_reader.status, "block read gave another status");
        Check(TQFileHandleTell(t_blocks) == TQFileHandleTell(t_characters), "block read left another position");
        Check(SameOrBothNull(t_blocks_ahead, t_characters_ahead), "block read kept another look-ahead");
        TQValueRelease(t_block_text);
        TQValueRelease(t_character_text);
        if (t_character_reader.status != kTQReadStatusComplete)
            break;
    }
    TQValueRelease(t_blocks_ahead);
    TQValueRelease(t_characters_ahead);
    t_blocks->close();
    t_characters->close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("file_read_fuzz", size, 1u << 16) || size < 4)
        return 0;

    uint32_t t_kind = kKinds[data[0] % (sizeof(kKinds) / sizeof(kKinds[0]))];
    uint32_t t_encoding = data[1] % 10;
    uint32_t t_count = 1 + data[2] % 16;
    uint8_t t_delimiter_byte = data[3];
    const uint8_t *t_bytes = data + 4;
    uint32_t t_length = uint32_t(size - 4);

    // Several reads in a row share the look-ahead, as reads of one entry do.
    TQFileHandle *t_handle = TQMemoryFileHandleCreateWithData(t_bytes, t_length);
    Check(t_handle != nullptr, "handle not made");
    TQStringRef t_look_ahead = nullptr;
    for (int t_round = 0; t_round < 3; t_round++)
    {
        TQFileReader t_reader = {nullptr, t_handle, -1, 1.0e9, kTQReadStatusComplete, &t_look_ahead};
        TQValueRef t_value = nullptr;
        if (TQFilesReadChunks(t_reader, t_kind, t_count, t_encoding, t_value))
            CheckStatus(t_reader.status);
        TQValueRelease(t_value);
        Check(TQFileHandleTell(t_handle) <= t_length, "read past the end");
    }
    TQValueRelease(t_look_ahead);
    t_look_ahead = nullptr;

    // Up to a delimiter made of the selector byte, as text and as bytes.
    (void)TQFileHandleSeekSet(t_handle, 0);
    TQStringRef t_delimiter = fuzz::NativeText(&t_delimiter_byte, 1);
    TQFileReader t_reader = {nullptr, t_handle, -1, 1.0e9, kTQReadStatusComplete, &t_look_ahead};
    TQStringRef t_text = nullptr;
    if (TQFilesReadTextUntil(t_reader, t_count, t_delimiter, (t_delimiter_byte & 1) != 0, t_encoding, t_text))
        CheckStatus(t_reader.status);
    TQValueRelease(t_text);
    (void)TQFileHandleSeekSet(t_handle, 0);
    t_reader.status = kTQReadStatusComplete;
    TQDataRef t_data = nullptr;
    if (TQFilesReadBinaryUntil(t_reader, t_count, t_delimiter, (t_delimiter_byte & 2) != 0, t_data))
    {
        CheckStatus(t_reader.status);
        Check(t_data == nullptr || TQDataGetLength(t_data) <= t_length, "more bytes than there were");
    }
    TQValueRelease(t_data);
    // A line feed most of the time, since lines are what block reads serve.
    TQStringRef t_line_feed = fuzz::NativeText(reinterpret_cast<const uint8_t *>("\n"), 1);
    TQStringRef t_block_delimiter = (t_delimiter_byte & 4) != 0 ? t_delimiter : t_line_feed;
    CheckBlockReads(t_bytes, t_length, t_encoding, t_count, t_block_delimiter, 0);
    CheckBlockReads(t_bytes, t_length, t_encoding, t_count, t_block_delimiter, 1 + (t_delimiter_byte >> 3) % 8);
    TQValueRelease(t_line_feed);
    TQValueRelease(t_delimiter);
    TQValueRelease(t_look_ahead);
    t_handle->close();

    return fuzz::Finish();
}
