#include "platform/windows/seams.h"

#include "engine/exec/system-environment.h"
#include "foundation/rtf-charset.h"
#include "platform/windows/win32-system.h"
#include "platform/windows/win32-text.h"

#include <new>

namespace
{

// The one interface lives until the process ends.
TQSystemInterface *CreateSystemInterface()
{
    return new (std::nothrow) TQWin32SystemInterface;
}

}  // namespace

void TQPlatformRegisterSeams()
{
    TQSystemSetInterfaceFactory(CreateSystemInterface);
    TQTextSetPlatformConverter(TQWin32ConvertTextEncoding);
}
