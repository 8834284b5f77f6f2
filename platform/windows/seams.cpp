/*
 * Plugs the Windows implementations into the engine, foundation and rendering layers, which call
 * them through function pointers and tables. Registering builds no driver, font table or system
 * interface by itself: the creating functions are handed over to be called later. The tables are
 * passed by address and therefore need static storage.
 */
#include "platform/windows/seams.h"

#include "engine/exec/dialogs.h"
#include "engine/exec/system-environment.h"
#include "engine/objects/control/native-layer.h"
#include "engine/objects/media/audio-output.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/storage/stack-files.h"
#include "engine/render/graphics-context.h"
#include "engine/render/pixel-scale.h"
#include "engine/render/render-platform.h"
#include "engine/runtime/clipboard.h"
#include "engine/runtime/date-services.h"
#include "engine/runtime/platform-seam.h"
#include "engine/runtime/ssl.h"
#include "foundation/rtf-charset.h"
#include "platform/windows/instance-relay.h"
#include "platform/windows/locale-formats.h"
#include "platform/windows/root-certificates.h"
#include "platform/windows/win32-audio.h"
#include "platform/windows/win32-clipboard.h"
#include "platform/windows/win32-dialogs.h"
#include "platform/windows/win32-fonts.h"
#include "platform/windows/win32-native-layer.h"
#include "platform/windows/win32-player.h"
#include "platform/windows/win32-theme.h"
#include "platform/windows/win32-ui-driver.h"
#include "platform/windows/win32-host-names.h"
#include "platform/windows/win32-pointer.h"
#include "platform/windows/win32-stack-window.h"
#include "platform/windows/win32-system.h"
#include "platform/windows/win32-text.h"

#include <new>

namespace
{

// Filled by position: the driver's creator first, then the name lookups, so the order must follow
// the fields of TQPlatformSeam.
const TQPlatformSeam kWindowsSeam = {
    TQWin32UIDriverCreate,     TQNameLookupResolveHostName,    TQNameLookupAddressToString,
    TQNameLookupParseHostPort, TQNameLookupParseSocketAddress, TQNameLookupResolveSocketAddress,
    TQNameLookupResolveHostPort,
};

const TQRenderPlatformSeam kRenderSeam = {TQWin32FontTableCreate, TQWin32ThemeCreate};

// The user's Windows formats are the system date's names and patterns; the
// two records share their layout.
bool FillSystemDateLocale(TQDateLocale &x_locale)
{
    // The loop below copies entry i to entry i, so it needs both records to have the same number
    // of entries.
    static_assert(kTQDateTimeLocaleCount == kTQDateLocaleEntryCount);
    // Without a system locale the record is left untouched and the caller gets false.
    const TQDateTimeLocale *t_source = TQPlatformGetSystemDateTimeLocale();
    if (t_source == nullptr)
        return false;
    for (uint32_t i = 0; i < kTQDateLocaleEntryCount; i++)
    {
        // The old value gives up its reference before the slot is overwritten. The new one is
        // retained because the system's record goes on pointing at the same string.
        TQValueRelease(x_locale.entries[i]);
        x_locale.entries[i] = TQValueRetain(t_source->strings[i]);
    }
    return true;
}

// The one interface lives until the process ends.
TQSystemInterface *CreateSystemInterface()
{
    // Null when memory runs out, as nothrow keeps an exception from leaving the factory.
    return new (std::nothrow) TQWin32SystemInterface;
}

}  // namespace

void TQPlatformRegisterSeams()
{
    // The seams whose tables come from an accessor function are bound to the object that it
    // returns by reference, so that object must outlive this call.
    TQEngineSetPlatformSeam(&kWindowsSeam);
    TQPixelScaleSetPlatform(&TQWin32PixelScalePlatform());
    TQNameLookupSetPlatform(&TQWin32NameLookupPlatform());
    TQSystemSetInterfaceFactory(CreateSystemInterface);
    TQTextSetPlatformConverter(TQWin32ConvertTextEncoding);
    TQSSLSetPlatformTrust(TQWin32TrustRootStore);
    TQDateTimeSetSystemLocaleSource(FillSystemDateLocale);
    TQClipboardSetPlatformSeam(&TQWin32ClipboardSeam());
    TQStackSetPlatformSeam(&TQWin32StackPlatformSeam());
    TQDeploySetRelaunchHandler(TQWin32RelaunchToRunningInstance);
    TQRenderSetPlatformSeam(&kRenderSeam);
    TQGraphicsContextSetThemePainter(TQWin32DrawThemePart);
    TQNativeLayerSetFactory(TQWin32NativeLayerCreate);
    TQDialogSetNativeChoosers(&TQWin32NativeChoosers());
    TQAudioOutputSetFactory(TQWin32AudioOutputCreate);
    TQAudioSetVolumeSeam(&TQWin32AudioVolumeSeam());
    TQWin32PlayerRegister();
}
