// Decodes outside bytes as a Windows file list (the header's offset and wide
// flag, then names up to a double NUL): whatever the bytes, nothing is read
// past them, and the paths decoded encode and decode again.
#include "fuzz/fuzz-support.h"

#include "platform/windows/logic/win32-clipboard-logic.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("clipboard_file_list_fuzz", size, 1u << 16))
        return 0;
    TQStringRef t_paths = nullptr;
    if (TQWin32DecodeFileList(data, size, nullptr, t_paths))
    {
        TQDataRef t_list = nullptr;
        Check(TQWin32EncodeFileList(t_paths, t_list), "paths not encoded");
        TQStringRef t_again = nullptr;
        Check(TQWin32DecodeFileList(TQDataGetBytePtr(t_list), TQDataGetLength(t_list), nullptr, t_again),
              "own list not decoded");
        TQValueRelease(t_again);
        TQValueRelease(t_list);
        TQValueRelease(t_paths);
    }
    return fuzz::Finish();
}
