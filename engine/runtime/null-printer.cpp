#include "engine/runtime/null-printer.h"

#include <new>

void TQNullPrinter::initializeDevice() {}

void TQNullPrinter::finalizeDevice() {}

bool TQNullPrinter::resetToPrinter(TQStringRef)
{
    return false;
}

bool TQNullPrinter::resetToSettings(TQDataRef)
{
    return false;
}

const char *TQNullPrinter::getDeviceName()
{
    return "";
}

void TQNullPrinter::getDeviceSettings(const void *&r_bytes, uindex_t &r_length)
{
    r_bytes = nullptr;
    r_length = 0;
}

void TQNullPrinter::resyncDevice() {}

TQPrinterDialogResult TQNullPrinter::runPrinterDialog()
{
    return kTQPrinterDialogResultError;
}

TQPrinterDialogResult TQNullPrinter::runPageSetupDialog()
{
    return kTQPrinterDialogResultError;
}

TQPrinterResult TQNullPrinter::beginJob()
{
    return kTQPrinterResultDeviceError;
}

TQPrinterResult TQNullPrinter::endJob()
{
    return kTQPrinterResultDeviceError;
}

TQPrinter *TQNullPrinterCreate()
{
    return new (std::nothrow) TQNullPrinter;
}
