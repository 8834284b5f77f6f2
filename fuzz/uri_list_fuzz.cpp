// A file list from another program, as the clipboard's URI-list decoder
// reads it: whatever the bytes, the decoder never reads past them and fails
// whole or gives paths; paths that are all absolute encode back to a list
// that decodes to the same paths. The copied-files form of the bytes is made
// too, one byte shorter plus "copy", LF and NUL, less the CRs of CR LFs.
#include "fuzz/fuzz-support.h"

#include "engine/runtime/clipboard.h"
#include "foundation/data.h"
#include "foundation/string.h"

using fuzz::Check;

namespace
{

bool AllLinesAbsolute(TQStringRef paths)
{
    uindex_t t_length = TQStringGetLength(paths);
    if (t_length == 0)
        return false;
    bool t_line_start = true;
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_char = TQStringGetCharAtIndex(paths, i);
        if (t_line_start && t_char != '/')
            return false;
        t_line_start = t_char == '\n';
    }
    return !t_line_start;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("uri_list_fuzz", size, 1 << 16))
        return 0;
    // An exact copy, so that a read past the end is seen.
    TQDataRef t_input = fuzz::Bytes(data, size);
    TQStringRef t_paths = nullptr;
    if (TQRawClipboardDecodeUriList(t_input, t_paths) && AllLinesAbsolute(t_paths))
    {
        TQDataRef t_list = nullptr;
        Check(TQRawClipboardEncodeUriList(t_paths, t_list), "decoded paths do not encode");
        TQStringRef t_again = nullptr;
        Check(TQRawClipboardDecodeUriList(t_list, t_again), "an encoded list does not decode");
        Check(TQStringIsEqualTo(t_again, t_paths, kTQStringCompareExact), "paths changed on the way back");
        TQValueRelease(t_again);
        TQValueRelease(t_list);
    }
    TQValueRelease(t_paths);

    TQDataRef t_copied = nullptr;
    if (TQGdkUriListToCopiedFiles(t_input, t_copied))
    {
        uindex_t t_crs = 0;
        for (size_t i = 0; i + 1 < size; i++)
            if (data[i] == '\r' && data[i + 1] == '\n')
                t_crs++;
        Check(TQDataGetLength(t_copied) == size - t_crs + 5, "copied-files form of the wrong length");
        Check(TQDataGetByteAtIndex(t_copied, TQDataGetLength(t_copied) - 1) == 0, "copied-files form without NUL");
        TQValueRelease(t_copied);
    }
    else
        Check(size == 0, "copied-files form refused");
    TQValueRelease(t_input);
    return fuzz::Finish();
}
