#include "platform/windows/clipboard-types.h"

namespace
{

// Windows has no UTF-8 or Latin-1 text format: text goes as UTF-16 and in
// the ANSI code page.
const TQClipboardTypeNames kNames = {
    {
        nullptr, "CF_UNICODETEXT", nullptr, nullptr, "CF_TEXT", "Rich Text Format", "HTML Format", "PNG", "GIF",
        "JFIF", "CF_TIFF", "CF_METAFILEPICT", "CF_ENHMETAFILE", "CF_DIB", "CF_DIBV5",
        "com.pelorin.kwexland.objects/1", "com.pelorin.kwexland.text/styled/1", nullptr, "CF_HDROP", nullptr,
        nullptr,
    },
    nullptr,
    0,
};

}  // namespace

const TQClipboardTypeNames &TQWin32ClipboardTypeNames()
{
    return kNames;
}
