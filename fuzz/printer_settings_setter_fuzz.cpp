// The printerSettings setter of the desktop's printer from outside bytes, as
// a script sets the blob it saved (or any data): the printer refuses the
// blob or takes the name it holds. A refused blob leaves the printer as it
// was; a taken one reads back as settings that a second printer takes to the
// same name.
//
// Input: a byte whose bit 0 asks for the blob's size field and checksum to be
// made right (so that the entries behind them are read), then the blob.
#include "fuzz/fuzz-support.h"

#include "engine/runtime/printer.h"
#include "platform/linux/linux-printer.h"

#include <string>
#include <vector>
#include <zlib.h>

using fuzz::Check;

namespace
{

std::string Settings(TQPrinter &printer)
{
    void *t_bytes = nullptr;
    uindex_t t_length = 0;
    printer.getPrinterSettings(t_bytes, t_length);
    std::string t_settings(static_cast<const char *>(t_bytes), t_bytes != nullptr ? t_length : 0);
    TQMemoryDeallocate(t_bytes);
    return t_settings;
}

void PutUInt32(uint8_t *bytes, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[i] = uint8_t(value >> (24 - 8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("printer_settings_setter_fuzz", size, 1 << 12) || size == 0)
        return 0;
    std::vector<uint8_t> t_blob(data + 1, data + size);
    if ((data[0] & 1) != 0 && t_blob.size() >= 12)
    {
        PutUInt32(t_blob.data() + 4, uint32_t(t_blob.size()));
        PutUInt32(t_blob.data() + 8, uint32_t(adler32(adler32(0, nullptr, 0), t_blob.data() + 12,
                                                      uInt(t_blob.size() - 12))));
    }
    TQPrinter *t_printer = TQLinuxPrinterCreate();
    Check(t_printer != nullptr, "no printer");
    Check(t_printer->setPrinterName("fuzz-before"), "name not set");
    std::string t_before = Settings(*t_printer);
    if (!t_printer->setPrinterSettings(t_blob.data(), uindex_t(t_blob.size())))
    {
        Check(std::string(t_printer->getPrinterName()) == "fuzz-before", "a refused blob changed the printer");
        Check(Settings(*t_printer) == t_before, "a refused blob changed the settings");
    }
    else
    {
        std::string t_settings = Settings(*t_printer);
        TQPrinter *t_second = TQLinuxPrinterCreate();
        Check(t_second != nullptr, "no printer");
        Check(t_second->setPrinterSettings(t_settings.data(), uindex_t(t_settings.size())),
              "the printer's own settings refused");
        Check(std::string(t_second->getPrinterName()) == t_printer->getPrinterName(), "the name changed on the way");
        delete t_second;
    }
    delete t_printer;
    TQErrorReset();
    return fuzz::Finish();
}
