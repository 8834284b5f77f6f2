// Reads outside bytes as the Windows printer's stored settings block: a
// block that decodes holds a whole DEVMODE (the only bytes that may reach a
// driver), and encodes back to a block that decodes to the same.
#include "fuzz/fuzz-support.h"

#include "platform/windows/logic/win32-printer-logic.h"

#include <string>
#include <vector>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("win32_printer_settings_fuzz", size, 1u << 16))
        return 0;
    std::string t_name;
    std::vector<uint8_t> t_devmode;
    if (!TQWin32PrinterDecodeBlock(data, size, t_name, t_devmode))
        return 0;
    Check(!t_name.empty(), "decoded without a name");
    Check(TQWin32DevModeWholeSize(t_devmode.data(), t_devmode.size()) == t_devmode.size(), "DEVMODE not whole");
    std::vector<uint8_t> t_block;
    Check(TQWin32PrinterEncodeBlock(t_name, t_devmode.data(), t_devmode.size(), t_block), "block not encoded");
    std::string t_name_back;
    std::vector<uint8_t> t_devmode_back;
    Check(TQWin32PrinterDecodeBlock(t_block.data(), t_block.size(), t_name_back, t_devmode_back),
          "own block not decoded");
    Check(t_name_back == t_name && t_devmode_back == t_devmode, "block changed on the way back");
    return 0;
}
