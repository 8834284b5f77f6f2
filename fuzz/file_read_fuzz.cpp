// Runs the file reading machinery over outside bytes in a memory handle:
// every chunk kind in every encoding, for counts and up to delimiters. Reads
// must end (a memory handle never makes them wait) with a known status.
#include "fuzz/fuzz-support.h"

#include "engine/exec/file-handles.h"
#include "engine/exec/files.h"

using fuzz::Check;

namespace
{

const uint32_t kKinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 18, 19, 20, 21};

void CheckStatus(TQReadStatus status)
{
    Check(status == kTQReadStatusComplete || status == kTQReadStatusError || status == kTQReadStatusEnd,
          "unexpected read status");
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
    TQValueRelease(t_delimiter);
    TQValueRelease(t_look_ahead);
    t_handle->close();

    return fuzz::Finish();
}
