// The printer of an engine without a user interface: there is no device, so
// every device operation does nothing or reports that no printer exists.
#pragma once

#include "engine/runtime/printer.h"

class TQNullPrinter : public TQPrinter
{
public:
    void initializeDevice() override;
    void finalizeDevice() override;
    [[nodiscard]] bool resetToPrinter(TQStringRef name) override;
    [[nodiscard]] bool resetToSettings(TQDataRef settings) override;
    const char *getDeviceName() override;
    void getDeviceSettings(const void *&r_bytes, uindex_t &r_length) override;
    void resyncDevice() override;
    [[nodiscard]] TQPrinterDialogResult runPrinterDialog() override;
    [[nodiscard]] TQPrinterDialogResult runPageSetupDialog() override;
    [[nodiscard]] TQPrinterResult beginJob() override;
    [[nodiscard]] TQPrinterResult endJob() override;
};

// Null when out of memory.
[[nodiscard]] TQPrinter *TQNullPrinterCreate();
