/*
 * Each override gives a fixed answer and stores nothing; the factory at the end allocates the
 * object and initializes it before handing it out.
 */
#include "engine/runtime/null-printer.h"

#include <new>

void TQNullPrinter::doInitialize() {}

void TQNullPrinter::doFinalize() {}

bool TQNullPrinter::doSetPrinterName(const char *)
{
    return false;
}

bool TQNullPrinter::doSetPrinterSettings(const void *, uindex_t)
{
    return false;
}

const char *TQNullPrinter::doGetPrinterName()
{
    // A string literal, so it stays valid for the whole run and must not be freed.
    return "";
}

void TQNullPrinter::doGetPrinterSettings(void *&r_bytes, uindex_t &r_length)
{
    r_bytes = nullptr;
    r_length = 0;
}

void TQNullPrinter::doResync() {}

TQPrinterDialogResult TQNullPrinter::doPrinterSetup(bool, TQWindowId)
{
    return kTQPrinterDialogResultError;
}

TQPrinterDialogResult TQNullPrinter::doPageSetup(bool, TQWindowId)
{
    return kTQPrinterDialogResultError;
}

TQPrinterResult TQNullPrinter::createDevice(const char *, TQPrinterDevice *&r_device)
{
    // Cleared despite the failure, so the caller's pointer is never left indeterminate.
    r_device = nullptr;
    return kTQPrinterResultDeviceError;
}

TQPrinterResult TQNullPrinter::releaseDevice(TQPrinterDevice *p_device)
{
    // Deleting the null that createDevice hands out has no effect.
    delete p_device;
    return kTQPrinterResultDeviceError;
}

TQPrinter *TQNullPrinterCreate()
{
    TQNullPrinter *t_printer = new (std::nothrow) TQNullPrinter;
    // The nothrow form yields null on exhaustion, so initialize must be skipped then.
    if (t_printer != nullptr)
        t_printer->initialize();
    return t_printer;
}
