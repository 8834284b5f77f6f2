// The printer of an engine without a user interface: there is no device, so
// every device operation does nothing or reports that no printer exists.
// The settings of the base class work as on any printer.
#pragma once

#include "engine/runtime/printer.h"

class TQNullPrinter : public TQPrinter
{
public:
    void doInitialize() override;
    void doFinalize() override;
    bool doSetPrinterName(const char *p_name) override;
    bool doSetPrinterSettings(const void *p_bytes, uindex_t p_length) override;
    const char *doGetPrinterName() override;
    void doGetPrinterSettings(void *&r_bytes, uindex_t &r_length) override;
    void doResync() override;
    TQPrinterDialogResult doPrinterSetup(bool p_sheet, TQWindowId p_owner) override;
    TQPrinterDialogResult doPageSetup(bool p_sheet, TQWindowId p_owner) override;
    TQPrinterResult createDevice(const char *p_title, TQPrinterDevice *&r_device) override;
    TQPrinterResult releaseDevice(TQPrinterDevice *p_device) override;
};

// Initialized; null when out of memory.
[[nodiscard]] TQPrinter *TQNullPrinterCreate();
