#include "platform/linux/seams.h"

#include "engine/exec/system-environment.h"
#include "engine/render/render-platform.h"
#include "engine/runtime/platform-seam.h"
#include "foundation/rtf-charset.h"
#include "platform/linux/font-table.h"
#include "platform/linux/name-resolution.h"
#include "platform/linux/posix-system.h"
#include "platform/linux/text-conversion.h"

#include <new>

namespace
{

const TQPlatformSeam kLinuxSeam = {
    TQLinuxUIDriverCreate,     TQPosixResolveHostName,      TQPosixAddressToString, TQPosixParseHostPort,
    TQPosixParseSocketAddress, TQPosixResolveSocketAddress, TQPosixResolveHostPort,
};

// The desktop's theme comes with the GTK theme; until then callers draw
// for themselves.
TQTheme *CreateTheme()
{
    return nullptr;
}

const TQRenderPlatformSeam kRenderSeam = {TQLinuxFontTableCreate, CreateTheme};

// The one interface lives until the process ends.
TQSystemInterface *CreateSystemInterface()
{
    return new (std::nothrow) TQPosixSystemInterface;
}

}  // namespace

void TQPlatformRegisterSeams()
{
    TQEngineSetPlatformSeam(&kLinuxSeam);
    TQRenderSetPlatformSeam(&kRenderSeam);
    TQSystemSetInterfaceFactory(CreateSystemInterface);
    TQTextSetPlatformConverter(TQPosixConvertTextEncoding);
}
