#include "platform/windows/seams.h"

#include "engine/exec/system-environment.h"
#include "engine/runtime/platform-seam.h"
#include "foundation/rtf-charset.h"
#include "platform/windows/ui-driver.h"
#include "platform/windows/win32-host-names.h"
#include "platform/windows/win32-system.h"
#include "platform/windows/win32-text.h"

#include <new>

namespace
{

const TQPlatformSeam kWindowsSeam = {
    TQWin32UIDriverCreate,     TQWin32LookupName,    TQWin32AddressToString, TQWin32ParseHostPort,
    TQWin32ParseSocketAddress, TQWin32NameToAddress, TQWin32ResolveHostPort,
};

// The one interface lives until the process ends.
TQSystemInterface *CreateSystemInterface()
{
    return new (std::nothrow) TQWin32SystemInterface;
}

}  // namespace

void TQPlatformRegisterSeams()
{
    TQEngineSetPlatformSeam(&kWindowsSeam);
    TQSystemSetInterfaceFactory(CreateSystemInterface);
    TQTextSetPlatformConverter(TQWin32ConvertTextEncoding);
}
