#include "platform/linux/seams.h"

#include "engine/runtime/platform-seam.h"
#include "foundation/rtf-charset.h"
#include "platform/linux/name-resolution.h"
#include "platform/linux/text-conversion.h"

namespace
{

const TQPlatformSeam kLinuxSeam = {
    TQLinuxUIDriverCreate,     TQPosixResolveHostName,      TQPosixAddressToString, TQPosixParseHostPort,
    TQPosixParseSocketAddress, TQPosixResolveSocketAddress, TQPosixResolveHostPort,
};

}  // namespace

void TQPlatformRegisterSeams()
{
    TQEngineSetPlatformSeam(&kLinuxSeam);
    TQTextSetPlatformConverter(TQPosixConvertTextEncoding);
}
