// Decodes outside bytes as an "HTML Format" document (header lines of
// offsets, then the document): whatever the bytes, the answer is a part of
// them; and the bytes as a fragment come back inside their own document.
#include "fuzz/fuzz-support.h"

#include "platform/windows/logic/win32-clipboard-logic.h"

#include <string>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("clipboard_html_document_fuzz", size, 1u << 16))
        return 0;
    const std::string t_input(reinterpret_cast<const char *>(data), size);

    TQDataRef t_html = nullptr;
    Check(TQWin32DecodeHTMLDocument(data, size, t_html), "document not decoded");
    const std::string t_part(reinterpret_cast<const char *>(TQDataGetBytePtr(t_html)), TQDataGetLength(t_html));
    Check(t_input.find(t_part) != std::string::npos, "answer is not part of the data");
    TQValueRelease(t_html);

    TQDataRef t_document = nullptr;
    Check(TQWin32EncodeHTMLFragment(data, size, t_document), "fragment not encoded");
    TQDataRef t_back = nullptr;
    Check(TQWin32DecodeHTMLDocument(TQDataGetBytePtr(t_document), TQDataGetLength(t_document), t_back),
          "own document not decoded");
    const std::string t_whole(reinterpret_cast<const char *>(TQDataGetBytePtr(t_back)), TQDataGetLength(t_back));
    Check(t_whole == "<html><body><!--StartFragment -->" + t_input + "<!--EndFragment --></body></html>",
          "fragment changed");
    TQValueRelease(t_back);
    TQValueRelease(t_document);
    return fuzz::Finish();
}
