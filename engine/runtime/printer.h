// The engine's printer as the runtime sees it: the device operations that a
// platform printer implements. Page and job settings, and printing itself,
// belong to the drawing layer and join this class there.
#pragma once

#include "foundation/value.h"

#include <cstdint>

// Results of the two dialogs.
enum TQPrinterDialogResult : uint32_t
{
    kTQPrinterDialogResultSuccess = 0,
    kTQPrinterDialogResultCancel = 1,
    kTQPrinterDialogResultError = 2,
};

// Results of beginning and ending a job.
enum TQPrinterResult : uint32_t
{
    kTQPrinterResultSuccess = 0,
    kTQPrinterResultCancel = 1,
    kTQPrinterResultError = 2,
    kTQPrinterResultDeviceError = 3,
};

class TQPrinter
{
public:
    TQPrinter() {}
    virtual ~TQPrinter() {}

    TQPrinter(const TQPrinter &) = delete;
    TQPrinter &operator=(const TQPrinter &) = delete;

    virtual void initializeDevice() = 0;
    virtual void finalizeDevice() = 0;
    [[nodiscard]] virtual bool resetToPrinter(TQStringRef name) = 0;
    [[nodiscard]] virtual bool resetToSettings(TQDataRef settings) = 0;
    // C text that the printer keeps.
    virtual const char *getDeviceName() = 0;
    // The bytes stay the printer's.
    virtual void getDeviceSettings(const void *&r_bytes, uindex_t &r_length) = 0;
    virtual void resyncDevice() = 0;
    [[nodiscard]] virtual TQPrinterDialogResult runPrinterDialog() = 0;
    [[nodiscard]] virtual TQPrinterDialogResult runPageSetupDialog() = 0;
    [[nodiscard]] virtual TQPrinterResult beginJob() = 0;
    [[nodiscard]] virtual TQPrinterResult endJob() = 0;
};
