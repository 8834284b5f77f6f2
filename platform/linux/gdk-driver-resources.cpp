// The desktop driver's resources: standard and image cursors, the backdrop
// window behind the stacks, pixmaps and pixbufs, area copies, raster
// functions and colour transforms.

#include "platform/linux/gdk-driver.h"

#include "engine/exec/global-settings.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/image-cursors.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/render/inks.h"
#include "foundation/memory.h"
#include "graphics/image.h"
#include "platform/linux/gdk-pixels.h"

#include <X11/Xatom.h>
#include <cairo.h>
#include <cstring>
#include <new>

namespace
{

// GDK's cursor of each standard number up to 15.
const GdkCursorType kStandardCursors[16] = {
    GDK_BLANK_CURSOR, GDK_LEFT_PTR, GDK_X_CURSOR, GDK_SPRAYCAN, GDK_X_CURSOR, GDK_COFFEE_MUG,
    GDK_CLOCK,        GDK_CROSS,    GDK_HAND1,    GDK_XTERM,    GDK_HAND2,    GDK_PENCIL,
    GDK_GUMBY,        GDK_CROSSHAIR, GDK_WATCH,   GDK_QUESTION_ARROW,
};

// The sixteen X raster operations in X's order.
constexpr uint32_t kRasterFunctionCount = 16;
const GdkFunction kRasterFunctions[kRasterFunctionCount] = {
    GDK_CLEAR,  GDK_AND,   GDK_AND_REVERSE, GDK_COPY,        GDK_AND_INVERT, GDK_NOOP,   GDK_XOR,    GDK_OR,
    GDK_NOR,    GDK_EQUIV, GDK_INVERT,      GDK_OR_REVERSE,  GDK_COPY_INVERT, GDK_OR_INVERT, GDK_NAND, GDK_SET,
};

// The cursor capabilities, read on the first reset.
struct CursorCapabilities
{
    bool read;
    bool colour;
    bool alpha;
    uint32_t largest;
} s_cursor_capabilities = {false, false, false, 64};

TQCursor *NewCursor(int32_t number, GdkCursor *cursor)
{
    if (cursor == nullptr)
        return nullptr;
    TQCursor *t_record = new (std::nothrow) TQCursor{number, cursor};
    if (t_record == nullptr)
        g_gdk.gdk_cursor_unref(cursor);
    return t_record;
}

// A pixbuf of a bitmap's pixels, straightened.
GdkPixbuf *PixbufOfBitmap(const TQImageBitmap *bitmap)
{
    if (bitmap == nullptr || bitmap->pixels == nullptr || bitmap->width == 0 || bitmap->height == 0)
        return nullptr;
    TQGRaster t_raster;
    t_raster.format = kTQGRasterFormatPremultiplied;
    t_raster.width = bitmap->width;
    t_raster.height = bitmap->height;
    t_raster.stride = bitmap->stride;
    t_raster.pixels = bitmap->pixels;
    TQGImageRef t_image;
    if (!TQGImageCreateWithRasterCopy(t_raster, t_image))
        return nullptr;
    GdkPixbuf *t_pixbuf = nullptr;
    if (!TQGImageToGdkPixbuf(t_image, t_pixbuf))
        t_pixbuf = nullptr;
    TQGImageRelease(t_image);
    return t_pixbuf;
}

}  // namespace

// ---- cursors ----

void TQGdkUIDriver::resetCursors()
{
    if (m_display == nullptr)
        return;
    if (!s_cursor_capabilities.read)
    {
        s_cursor_capabilities.read = true;
        s_cursor_capabilities.colour = g_gdk.gdk_display_supports_cursor_color(m_display) != FALSE;
        s_cursor_capabilities.alpha = g_gdk.gdk_display_supports_cursor_alpha(m_display) != FALSE;
        guint t_width = 0, t_height = 0;
        g_gdk.gdk_display_get_maximal_cursor_size(m_display, &t_width, &t_height);
        s_cursor_capabilities.largest =
            t_width == 0 || t_height == 0 ? 64 : (t_width > t_height ? t_width : t_height);
    }
    // Nothing may go on naming a record about to be freed.
    if (g_dispatch != nullptr)
        g_dispatch->forgetResetCursors();
    for (uint32_t i = 0; i < kTQGdkStandardCursorCount; i++)
    {
        freeCursor(m_cursors[i]);
        m_cursors[i] = nullptr;
        // An image that cannot be a cursor leaves the number without one.
        TQImage *t_image = TQImageFindInOpenStacks(i);
        if (t_image != nullptr)
            m_cursors[i] = t_image->createCursor();
        else if (i < 16)
            m_cursors[i] = NewCursor(int32_t(i), g_gdk.gdk_cursor_new_for_display(m_display, kStandardCursors[i]));
        else if (i < 24)
            m_cursors[i] = NewCursor(6, g_gdk.gdk_cursor_new_for_display(m_display, GDK_CLOCK));
    }
}

TQCursor *TQGdkUIDriver::getStandardCursor(uint32_t index)
{
    return index < kTQGdkStandardCursorCount ? m_cursors[index] : nullptr;
}

void TQGdkUIDriver::setCursor(TQWindowId window, TQCursor *cursor)
{
    if (window == 0 || m_display == nullptr)
        return;
    if (cursor == nullptr)
        cursor = m_cursors[0];
    g_gdk.gdk_window_set_cursor(reinterpret_cast<GdkWindow *>(window), cursor != nullptr ? cursor->cursor : nullptr);
    g_gdk.gdk_display_flush(m_display);
}

TQCursor *TQGdkUIDriver::createCursor(TQImageBitmap *image, int16_t hot_x, int16_t hot_y)
{
    if (image == nullptr || m_display == nullptr)
        return nullptr;
    // The pixbuf is a straightened copy: the raster may go before the cursor.
    GdkPixbuf *t_pixbuf = PixbufOfBitmap(image);
    if (t_pixbuf == nullptr)
        return nullptr;
    GdkCursor *t_cursor = g_gdk.gdk_cursor_new_from_pixbuf(m_display, t_pixbuf, hot_x, hot_y);
    TQGdkReleasePixbuf(t_pixbuf);
    return NewCursor(0, t_cursor);
}

void TQGdkUIDriver::getCursorLimits(TQCursorLimits &r_limits)
{
    // Read with the standard cursors when the display opened.
    r_limits.colour = s_cursor_capabilities.colour;
    r_limits.alpha = s_cursor_capabilities.alpha;
    r_limits.largest = s_cursor_capabilities.largest;
    r_limits.two_colour = true;
}

void TQGdkUIDriver::freeCursor(TQCursor *cursor)
{
    if (cursor == nullptr)
        return;
    if (cursor->cursor != nullptr)
        g_gdk.gdk_cursor_unref(cursor->cursor);
    delete cursor;
}

// ---- drawing resources ----

void TQGdkUIDriver::setGraphicsExposures(bool on, TQStack *)
{
    if (m_gc != nullptr)
        g_gdk.gdk_gc_set_exposures(m_gc, on ? TRUE : FALSE);
}

void TQGdkUIDriver::setRasterFunction(uint32_t function)
{
    if (m_gc != nullptr && function < kRasterFunctionCount)
        g_gdk.gdk_gc_set_function(m_gc, kRasterFunctions[function]);
}

void TQGdkUIDriver::copyArea(TQWindowId source, TQWindowId destination, int32_t, int16_t source_x, int16_t source_y,
                             uint16_t width, uint16_t height, int16_t destination_x, int16_t destination_y,
                             uint32_t mode)
{
    if (source == 0 || destination == 0)
        return;
    GdkDrawable *t_destination = reinterpret_cast<GdkDrawable *>(destination);
    GdkGC *t_gc = g_gdk.gdk_gc_new(t_destination);
    if (t_gc == nullptr)
        return;
    if (mode != kTQInkSrcCopy)
        g_gdk.gdk_gc_set_function(t_gc, mode < kRasterFunctionCount ? kRasterFunctions[mode] : GDK_COPY);
    g_gdk.gdk_draw_drawable(t_destination, t_gc, reinterpret_cast<GdkDrawable *>(source), source_x, source_y,
                            destination_x, destination_y, width, height);
    if (mode != kTQInkSrcCopy)
        g_gdk.gdk_gc_set_function(t_gc, GDK_COPY);
    g_gobject.g_object_unref(t_gc);
}

void TQGdkUIDriver::releaseGObject(void *&x_object)
{
    if (x_object != nullptr)
        g_gobject.g_object_unref(x_object);
    x_object = nullptr;
}

GdkPixmap *TQGdkUIDriver::createPixmap(int32_t width, int32_t height, int32_t depth)
{
    if (m_display == nullptr)
        return nullptr;
    return TQGdkCreatePixmap(TQGdkPixmapTarget{m_display, int(getDepth())}, width, height, depth);
}

bool TQGdkUIDriver::getPixmapGeometry(GdkPixmap *pixmap, uint16_t &r_width, uint16_t &r_height, uint16_t &r_depth)
{
    if (pixmap == nullptr)
        return false;
    gint t_width = 0, t_height = 0;
    g_gdk.gdk_pixmap_get_size(pixmap, &t_width, &t_height);
    r_width = uint16_t(t_width);
    r_height = uint16_t(t_height);
    r_depth = uint16_t(g_gdk.gdk_drawable_get_depth(pixmap));
    return true;
}

GdkPixbuf *TQGdkUIDriver::createPixbuf(int32_t, int32_t width, int32_t height, bool clear, uint8_t fill)
{
    return TQGdkCreatePixbuf(width, height, clear, fill);
}

void TQGdkUIDriver::releasePixbuf(GdkPixbuf *pixbuf)
{
    TQGdkReleasePixbuf(pixbuf);
}

void TQGdkUIDriver::drawPixbuf(GdkDrawable *drawable, GdkPixbuf *pixbuf, int32_t source_x, int32_t source_y,
                               int32_t x, int32_t y, int32_t width, int32_t height)
{
    TQGdkDrawPixbuf(drawable, pixbuf, source_x, source_y, x, y, width, height);
}

GdkPixbuf *TQGdkUIDriver::pixbufFromDrawable(GdkDrawable *drawable, int32_t x, int32_t y, int32_t width,
                                             int32_t height)
{
    if (drawable == nullptr || width <= 0 || height <= 0)
        return nullptr;
    return g_gdk.gdk_pixbuf_get_from_drawable(nullptr, drawable, nullptr, x, y, 0, 0, width, height);
}

// ---- colour transforms ----

struct TQColorTransform
{
    cmsHTRANSFORM transform;
};

TQColorTransform *TQGdkUIDriver::createColorTransform(const TQColorSpaceInfo &info)
{
    if (!TQDesktopBindLcms())
        return nullptr;
    cmsHPROFILE t_source = nullptr;
    if (info.kind == TQColorSpaceInfo::kICCProfile)
    {
        if (info.profile != nullptr && info.profile_size > 0)
            t_source = g_lcms.cmsOpenProfileFromMem(info.profile, cmsUInt32Number(info.profile_size));
    }
    else if (info.kind == TQColorSpaceInfo::kCalibrated)
    {
        // A gamma of 0 has no curve.
        if (!(info.gamma > 0.0))
            return nullptr;
        cmsCIExyY t_white = {info.white_x, info.white_y, 1.0};
        cmsCIExyYTRIPLE t_primaries = {{info.red_x, info.red_y, 1.0},
                                       {info.green_x, info.green_y, 1.0},
                                       {info.blue_x, info.blue_y, 1.0}};
        cmsToneCurve *t_curve = g_lcms.cmsBuildGamma(nullptr, 1.0 / info.gamma);
        if (t_curve == nullptr)
            return nullptr;
        cmsToneCurve *t_curves[3] = {t_curve, t_curve, t_curve};
        t_source = g_lcms.cmsCreateRGBProfile(&t_white, &t_primaries, t_curves);
        g_lcms.cmsFreeToneCurve(t_curve);
    }
    if (t_source == nullptr)
        return nullptr;
    cmsHPROFILE t_destination = g_lcms.cmsCreate_sRGBProfile();
    cmsHTRANSFORM t_transform = nullptr;
    if (t_destination != nullptr)
    {
        cmsColorSpaceSignature t_space = g_lcms.cmsGetColorSpace(t_source);
        if (t_space == cmsSigCmykData)
            t_transform = g_lcms.cmsCreateTransform(t_source, TYPE_CMYK_8, t_destination, TYPE_BGRA_8, 0, 0);
        else if (t_space == cmsSigRgbData)
            t_transform = g_lcms.cmsCreateTransform(t_source, TYPE_BGRA_8, t_destination, TYPE_BGRA_8, 0, 0);
        g_lcms.cmsCloseProfile(t_destination);
    }
    g_lcms.cmsCloseProfile(t_source);
    if (t_transform == nullptr)
        return nullptr;
    TQColorTransform *t_record = new (std::nothrow) TQColorTransform{t_transform};
    if (t_record == nullptr)
        g_lcms.cmsDeleteTransform(t_transform);
    return t_record;
}

void TQGdkUIDriver::freeColorTransform(TQColorTransform *transform)
{
    if (transform == nullptr)
        return;
    if (g_desktop_features.lcms && transform->transform != nullptr)
        g_lcms.cmsDeleteTransform(transform->transform);
    delete transform;
}

bool TQGdkUIDriver::transformImageColors(TQColorTransform *transform, TQImageBitmap *bitmap)
{
    if (!g_desktop_features.lcms || transform == nullptr || bitmap == nullptr || bitmap->pixels == nullptr)
        return false;
    uint8_t *t_row = reinterpret_cast<uint8_t *>(bitmap->pixels);
    for (uint32_t y = 0; y < bitmap->height; y++, t_row += bitmap->stride)
        g_lcms.cmsDoTransform(transform->transform, t_row, t_row, bitmap->width);
    return true;
}

// ---- the backdrop ----

bool TQGdkUIDriver::isBackdropShown() const
{
    return m_backdrop_window != nullptr && g_gdk.gdk_window_is_visible(m_backdrop_window) != FALSE;
}

void TQGdkUIDriver::configureBackdrop(TQColor colour, TQImageBitmap *pattern, bool)
{
    if (m_display == nullptr)
        return;
    void *t_old = m_backdrop_pattern;
    releaseGObject(t_old);
    m_backdrop_pattern = nullptr;
    if (pattern != nullptr)
    {
        GdkPixbuf *t_pixbuf = PixbufOfBitmap(pattern);
        GdkPixmap *t_pixmap = nullptr;
        if (t_pixbuf != nullptr &&
            TQGdkPixbufToPixmap(TQGdkPixmapTarget{m_display, int(getDepth())}, t_pixbuf, t_pixmap))
            m_backdrop_pattern = t_pixmap;
        TQGdkReleasePixbuf(t_pixbuf);
    }
    if (m_backdrop_window == nullptr)
    {
        GdkWindowAttr t_attributes;
        memset(&t_attributes, 0, sizeof t_attributes);
        t_attributes.width = 100;
        t_attributes.height = 100;
        t_attributes.wclass = GDK_INPUT_OUTPUT;
        t_attributes.window_type = GDK_WINDOW_TOPLEVEL;
        t_attributes.visual = m_visual;
        t_attributes.event_mask = GDK_EXPOSURE_MASK | GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                  GDK_BUTTON_RELEASE_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK |
                                  GDK_FOCUS_CHANGE_MASK;
        // A colormap must go with a visual that is not the screen's.
        t_attributes.colormap = m_colormap;
        m_backdrop_window = g_gdk.gdk_window_new(g_gdk.gdk_screen_get_root_window(
                                                     g_gdk.gdk_display_get_default_screen(m_display)),
                                                 &t_attributes, GDK_WA_VISUAL | GDK_WA_COLORMAP);
        if (m_backdrop_window == nullptr)
            return;
    }
    if (m_backdrop_pattern != nullptr)
    {
        m_backdrop_colour = {0, 0, 0};
        g_gdk.gdk_window_set_back_pixmap(m_backdrop_window, m_backdrop_pattern, FALSE);
    }
    else
    {
        m_backdrop_colour = colour;
        GdkColor t_colour = {0, colour.red, colour.green, colour.blue};
        if (m_colormap != nullptr)
            g_gdk.gdk_rgb_find_color(m_colormap, &t_colour);
        g_gdk.gdk_window_set_background(m_backdrop_window, &t_colour);
    }
    g_gdk.gdk_window_clear(m_backdrop_window);
    restackOverBackdrop();
}

void TQGdkUIDriver::keepOverBackdrop(TQWindowId window)
{
    if (window == 0 || m_backdrop_window == nullptr)
        return;
    GdkWindow *t_window = reinterpret_cast<GdkWindow *>(window);
    // The window manager keeps a window above the one it is transient for.
    if (m_backdrop_requested || m_backdrop_forced)
    {
        g_gdk.gdk_window_set_transient_for(t_window, m_backdrop_window);
        return;
    }
    Display *t_x = g_gdk.gdk_x11_display_get_xdisplay(m_display);
    g_x11.XDeleteProperty(t_x, g_gdk.gdk_x11_drawable_get_xid(t_window), XA_WM_TRANSIENT_FOR);
}

void TQGdkUIDriver::restackOverBackdrop()
{
    if (m_backdrop_window == nullptr || g_dispatch == nullptr)
        return;
    g_dispatch->backdropChanged();
    g_gdk.gdk_display_flush(m_display);
}

void TQGdkUIDriver::enableBackdrop(bool forced)
{
    bool &t_flag = forced ? m_backdrop_forced : m_backdrop_requested;
    if (t_flag)
        return;
    t_flag = true;
    if (m_backdrop_window == nullptr)
    {
        m_backdrop_requested = false;
        return;
    }
    g_gdk.gdk_window_set_functions(m_backdrop_window, GdkWMFunction(0));
    g_gdk.gdk_window_set_decorations(m_backdrop_window, GdkWMDecoration(0));
    g_gdk.gdk_window_set_skip_taskbar_hint(m_backdrop_window, TRUE);
    g_gdk.gdk_window_set_skip_pager_hint(m_backdrop_window, TRUE);
    g_gdk.gdk_window_move_resize(m_backdrop_window, 0, 0, getScreenWidth(), getScreenHeight());
    g_gdk.gdk_window_lower(m_backdrop_window);
    g_gdk.gdk_window_show_unraised(m_backdrop_window);
    restackOverBackdrop();
}

void TQGdkUIDriver::disableBackdrop(bool forced)
{
    bool &t_flag = forced ? m_backdrop_forced : m_backdrop_requested;
    bool t_other = forced ? m_backdrop_requested : m_backdrop_forced;
    if (!t_flag)
        return;
    t_flag = false;
    if (!t_other && m_backdrop_window != nullptr)
    {
        g_gdk.gdk_window_hide(m_backdrop_window);
        restackOverBackdrop();
    }
}

void TQGdkUIDriver::backdropSuspendHook(bool hide)
{
    if (!g_hidebackdrop || !(m_backdrop_requested || m_backdrop_forced) || m_backdrop_window == nullptr)
        return;
    if (hide)
        disableBackdrop(false);
    else
        enableBackdrop(false);
}
