#include "platform/linux/seams.h"

#include "platform/linux/gdk-driver.h"

#include <new>

TQUIDriver *TQLinuxUIDriverCreate()
{
    // The display opens with the driver's open, not here.
    return new (std::nothrow) TQGdkUIDriver;
}
