/*
 * Plugs the Linux implementations into the engine, rendering, text, dialog, clipboard, audio and
 * player layers, which reach them through the tables and function pointers handed over here. One
 * registration function does the whole job, and the factories among the entries create nothing
 * until they are called.
 */
#include "platform/linux/seams.h"

#include "engine/exec/dialogs.h"
#include "engine/exec/system-environment.h"
#include "engine/render/graphics-context.h"
#include "engine/render/render-platform.h"
#include "engine/runtime/platform-seam.h"
#include "foundation/rtf-charset.h"
#include "platform/linux/audio-output.h"
#include "platform/linux/browser-x11.h"
#include "platform/linux/font-table.h"
#include "platform/linux/gdk-driver.h"
#include "platform/linux/gtk-dialogs.h"
#include "platform/linux/gtk-painters.h"
#include "platform/linux/gtk-theme.h"
#include "platform/linux/media-player.h"
#include "platform/linux/name-resolution.h"
#include "platform/linux/native-layer-x11.h"
#include "platform/linux/posix-system.h"
#include "platform/linux/stack-window.h"
#include "platform/linux/text-conversion.h"
#include "platform/linux/x-selection.h"

#include <new>

namespace
{

// The initializers are positional, so the entries must keep the field order of TQPlatformSeam.
// Registration passes the table's address, which static storage keeps valid for the whole run.
const TQPlatformSeam kLinuxSeam = {
    TQLinuxUIDriverCreate,          TQNameLookupResolveHostName,      TQNameLookupAddressToString,
    TQNameLookupParseHostPort,      TQNameLookupParseSocketAddress,   TQNameLookupResolveSocketAddress,
    TQNameLookupResolveHostPort,
};

const TQRenderPlatformSeam kRenderSeam = {TQLinuxFontTableCreate, TQGtkThemeCreate};

// Adapts the GTK painter to the function type the graphics context takes; the result is dropped,
// so a record that could not be drawn goes unreported.
void PaintThemeRecord(TQGContext *context, int32_t theme_kind, TQThemeDrawInfo *record)
{
    (void)TQGtkDrawThemeRecord(context, theme_kind, record);
}

// The one interface lives until the process ends.
TQSystemInterface *CreateSystemInterface()
{
    // With nothrow an allocation failure comes back as null instead of an exception.
    return new (std::nothrow) TQPosixSystemInterface;
}

}  // namespace

void TQPlatformRegisterSeams()
{
    TQEngineSetPlatformSeam(&kLinuxSeam);
    TQNameLookupSetPlatform(&TQPosixNameLookupPlatform());
    TQRenderSetPlatformSeam(&kRenderSeam);
    TQGraphicsContextSetThemePainter(PaintThemeRecord);
    TQSystemSetInterfaceFactory(CreateSystemInterface);
    TQTextSetPlatformConverter(TQPosixConvertTextEncoding);
    g_gdk_theme_hooks = {TQGtkThemeDisplayOpened, TQGtkThemeDisplayClosing};
    TQStackSetPlatformSeam(&TQLinuxStackPlatformSeam());
    TQNativeLayerSetFactory(TQX11NativeLayerCreate);
    TQDialogSetNativeChoosers(&TQGtkNativeChoosers());
    TQClipboardSetPlatformSeam(&TQLinuxClipboardSeam());
    TQAudioOutputSetFactory(TQLinuxAudioOutputCreate);
    TQPlatformPlayerSetSeam(&TQLinuxPlatformPlayerSeam());
    TQLinuxRegisterBrowserX11();
}
