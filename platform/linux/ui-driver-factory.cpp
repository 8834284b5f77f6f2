#include "platform/linux/seams.h"

#include "platform/linux/gdk-driver.h"
#include "platform/linux/glib-loader.h"

#include <new>

TQUIDriver *TQLinuxUIDriverCreate()
{
    // The driver waits in GLib's main loop, so GLib is loaded first; without
    // it the start-up failure box ends the process. The display opens with
    // the driver's open, not here.
    TQGLibLoad();
    return new (std::nothrow) TQGdkUIDriver;
}
