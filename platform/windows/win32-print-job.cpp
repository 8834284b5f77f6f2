/*
 * Prints recorded drawing marks through a GDI printer device context. The job device opens a
 * document with startJob, starts a page when the first region of that page begins, and closes the
 * page in showPage or endJob. beginRegion hands out a context that collects marks, and endRegion
 * replays them with playPage and deletes the context. playPage maps the region onto the paper,
 * then either draws a mark with GDI calls or, where GDI cannot express it, rasterises that part of
 * the page at four times the size and copies the bitmap. The device's m_dc doubles as the sign
 * that a job is running: it is null before a job, after its end and after a cancel.
 */
#if defined(_WIN32)

#include "platform/windows/win32-print-job.h"

#include "engine/render/bitmap-effects.h"
#include "engine/render/font.h"
#include "engine/render/graphics-context.h"
#include "engine/render/pattern.h"
#include "engine/render/regions.h"
#include "engine/runtime/geometry.h"
#include "graphics/context.h"
#include "platform/windows/logic/win32-printer-logic.h"
#include "platform/windows/win32-fonts.h"
#include "platform/windows/win32-gdi-bitmaps.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace
{

// The compressed source kind whose bytes a printer may take as they are.
constexpr uint32_t kCompressedJpeg = 3;

// One zero side is enough: a 0 by 50 area covers nothing, and playPage must not ask for a bitmap
// of that size.
bool IsEmptyRect(const TQRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

// Keeps the high byte of each colour component, which is what a COLORREF holds: 0xFFFF becomes
// 0xFF and 0x8000 becomes 0x80.
COLORREF ColourOf(const TQColor &colour)
{
    return RGB(colour.red >> 8, colour.green >> 8, colour.blue >> 8);
}

// One-pixel checkerboards, for pens and for brushes, kept for the process.
HBITMAP StippleBitmap(int which)
{
    static HBITMAP s_bitmaps[2] = {nullptr, nullptr};
    if (s_bitmaps[which] == nullptr)
    {
        // At one bit a pixel a row of 32 pixels takes 4 bytes, so 8 rows fill the 32 bytes.
        // Neighbouring rows hold inverted bits, which makes the pattern alternate downwards as
        // well as across.
        uint8_t t_bits[32];
        for (int row = 0; row < 8; row++)
            for (int i = 0; i < 4; i++)
                t_bits[row * 4 + i] = (row & 1) == 0 ? 0xAA : 0x55;
        s_bitmaps[which] = CreateBitmap(32, 8, 1, 1, t_bits);
    }
    return s_bitmaps[which];
}

// The concrete type has to be known before the cast, since the inset sits in the derived marks.
// Marks without one answer 0, which the callers treat as nothing to shrink.
uint16_t InsetOf(const TQMark *mark)
{
    switch (mark->type)
    {
    case kTQMarkRectangle:
        return static_cast<const TQMarkRectangle *>(mark)->inset;
    case kTQMarkRoundRectangle:
        return static_cast<const TQMarkRoundRectangle *>(mark)->inset;
    case kTQMarkArc:
        return static_cast<const TQMarkArc *>(mark)->inset;
    default:
        return 0;
    }
}

// Moves the rectangle in by half the inset and takes the whole inset off each side's length. With
// inset 4, a rectangle at 10 that is 20 wide becomes one at 12 that is 16 wide. A side no longer
// than the inset becomes 0, because the unsigned subtraction would otherwise wrap to a huge
// length.
TQRectangle Shrunk(const TQRectangle &rect, uint16_t inset)
{
    if (inset == 0)
        return rect;
    return {int16_t(rect.x + inset / 2), int16_t(rect.y + inset / 2),
            uint16_t(rect.width > inset ? rect.width - inset : 0),
            uint16_t(rect.height > inset ? rect.height - inset : 0)};
}

}  // namespace

// ---- the job device ----

TQPrinterResult TQWin32PrinterDevice::fail(const char *p_error)
{
    // Records the message and returns the error code together, so a caller can fail in one return
    // statement. It does not end the job; callers that must do so call cancel first.
    m_error = p_error;
    return kTQPrinterResultDeviceError;
}

TQPrinterResult TQWin32PrinterDevice::startJob(HDC p_dc, const std::wstring &p_title, const std::wstring &p_output)
{
    DOCINFOW t_info = {};
    t_info.cbSize = sizeof t_info;
    t_info.lpszDocName = p_title.c_str();
    // None: the printer's own port.
    t_info.lpszOutput = p_output.empty() ? nullptr : p_output.c_str();
    if (StartDocW(p_dc, &t_info) <= 0)
        return fail("unable to start document");
    // The device context is stored after StartDocW has succeeded, so a failed start does not make
    // the other methods believe that a document is open.
    m_dc = p_dc;
    m_page_open = false;
    return kTQPrinterResultSuccess;
}

// Closes a page still open, then the document. If the page cannot be closed the job is aborted
// before the error is recorded, so m_dc is null by the time the caller sees the failure.
TQPrinterResult TQWin32PrinterDevice::endJob()
{
    if (m_dc != nullptr && m_page_open)
    {
        m_page_open = false;
        if (EndPage(m_dc) <= 0)
        {
            (void)cancel();
            return fail("unable to end page");
        }
    }
    if (m_dc != nullptr)
    {
        // The member is cleared before EndDoc, so a failure there also leaves the device without a
        // job and a later cancel will not abort a document that has already been ended.
        HDC t_dc = m_dc;
        m_dc = nullptr;
        if (EndDoc(t_dc) <= 0)
            return fail("unable to finish document");
        return kTQPrinterResultSuccess;
    }
    // A cancelled job is over already.
    return getError() ? kTQPrinterResultDeviceError : kTQPrinterResultCancel;
}

TQPrinterResult TQWin32PrinterDevice::cancel()
{
    // AbortDoc runs just when a job is open, so calling this again, or after endJob, does nothing
    // but report the cancel.
    if (m_dc != nullptr)
    {
        AbortDoc(m_dc);
        m_dc = nullptr;
    }
    m_page_open = false;
    return kTQPrinterResultCancel;
}

// Ends the current page. If no region was begun on it, StartPage runs here first, so a page
// without any marks still comes out as a blank sheet instead of being dropped. Without a job it
// succeeds and does nothing.
TQPrinterResult TQWin32PrinterDevice::showPage()
{
    if (m_dc == nullptr)
        return kTQPrinterResultSuccess;
    if (!m_page_open && StartPage(m_dc) <= 0)
    {
        (void)cancel();
        return fail("unable to begin page");
    }
    // Cleared before EndPage, so the page does not count as open whether or not the call succeeds.
    m_page_open = false;
    if (EndPage(m_dc) <= 0)
    {
        (void)cancel();
        return fail("Unable to end page");
    }
    return kTQPrinterResultSuccess;
}

TQPrinterResult TQWin32PrinterDevice::beginRegion(const double p_source[4], const double p_destination[4],
                                                  TQDrawContext *&r_context)
{
    // Without a job the result is success with a null context, so callers have to check the
    // context as well as the result.
    r_context = nullptr;
    if (m_dc == nullptr)
        return kTQPrinterResultSuccess;
    // Several regions can share a page: the first one starts it, and later ones find m_page_open
    // set until showPage ends the page.
    if (!m_page_open)
    {
        if (StartPage(m_dc) <= 0)
        {
            (void)cancel();
            return fail("unable to begin page");
        }
        m_page_open = true;
    }
    // The bounds grow outwards to whole points so that partly covered points are kept. A source
    // from 0.5 to 100.2 gives x = 0 and a width of 101 - 0 = 101.
    double t_x = std::floor(p_source[0]), t_y = std::floor(p_source[1]);
    // An area turned inside out is empty, not a page of 65,535 points.
    auto Side = [](double length) { return uint16_t(std::clamp(length, 0.0, 65535.0)); };
    TQRectangle t_bounds = {int16_t(t_x), int16_t(t_y), Side(std::ceil(p_source[2]) - t_x),
                            Side(std::ceil(p_source[3]) - t_y)};
    TQWin32PrinterContext *t_context = new (std::nothrow) TQWin32PrinterContext(t_bounds);
    // A context that could not make its root group has nowhere to record marks, so it counts as an
    // allocation failure too. Deleting a null pointer is harmless.
    if (t_context == nullptr || t_context->getRoot() == nullptr)
    {
        delete t_context;
        return fail("out of memory");
    }
    // Both rectangles are held in the device until endRegion, which passes them to playPage. There
    // is one pair of them, so a region must be ended before the next is begun.
    for (int i = 0; i < 4; i++)
    {
        m_area[i] = p_source[i];
        m_target[i] = p_destination[i];
    }
    r_context = t_context;
    return kTQPrinterResultSuccess;
}

TQPrinterResult TQWin32PrinterDevice::endRegion(TQDrawContext *p_context)
{
    // Takes ownership of the context from beginRegion and deletes it in any case. The marks are
    // played if the job is still running; after a cancel they are dropped, and a null context is
    // accepted.
    TQWin32PrinterContext *t_context = static_cast<TQWin32PrinterContext *>(p_context);
    if (m_dc != nullptr && t_context != nullptr)
        t_context->playPage(m_dc, m_area, m_target);
    delete t_context;
    return kTQPrinterResultSuccess;
}

// ---- the page context ----

TQWin32PrinterContext::~TQWin32PrinterContext()
{
    // Frees a composite that was begun but not ended. The context goes first because it draws into
    // the bitmap's pixels.
    if (m_composite_context != nullptr)
        TQGContextRelease(m_composite_context);
    if (m_composite_bitmap != nullptr)
        DeleteObject(m_composite_bitmap);
}

// Sets up the mapping from user units to printer dots, then walks the root group's marks in order,
// so later marks land on top of earlier ones. The device context is borrowed for the length of the
// call, and m_dc lets the drawing methods reach it.
void TQWin32PrinterContext::playPage(HDC p_dc, const double p_area[4], const double p_target[4])
{
    m_dc = p_dc;
    // Targets are in 1/72 inch from the paper's edge, while the device counts dots from the corner
    // of the printable area. At 600 dots an inch a target of 36 is dot 300, and with a physical
    // offset of 100 the viewport starts at 200.
    int t_dpi_x = GetDeviceCaps(p_dc, LOGPIXELSX), t_dpi_y = GetDeviceCaps(p_dc, LOGPIXELSY);
    int t_offset_x = GetDeviceCaps(p_dc, PHYSICALOFFSETX), t_offset_y = GetDeviceCaps(p_dc, PHYSICALOFFSETY);
    int t_left = int(std::floor(t_dpi_x * p_target[0] / 72)), t_top = int(std::floor(t_dpi_y * p_target[1] / 72));
    int t_right = int(std::floor(t_dpi_x * p_target[2] / 72)), t_bottom = int(std::floor(t_dpi_y * p_target[3] / 72));
    // The mode comes before the extents, because GDI ignores extents set in a fixed mapping mode.
    // From here on, marks can be drawn with their own coordinates and GDI scales them, separately
    // for x and y.
    SetMapMode(p_dc, MM_ANISOTROPIC);
    SetTextAlign(p_dc, TA_BASELINE);
    int t_area_left = int(std::floor(p_area[0])), t_area_top = int(std::floor(p_area[1]));
    SetWindowOrgEx(p_dc, t_area_left, t_area_top, nullptr);
    SetWindowExtEx(p_dc, int(std::floor(p_area[2])) - t_area_left, int(std::floor(p_area[3])) - t_area_top, nullptr);
    SetViewportOrgEx(p_dc, t_left - t_offset_x, t_top - t_offset_y, nullptr);
    SetViewportExtEx(p_dc, t_right - t_left, t_bottom - t_top, nullptr);

    const TQMarkGroup *t_root = getRoot();
    for (const TQMark *t_mark = t_root != nullptr ? t_root->first : nullptr; t_mark != nullptr; t_mark = t_mark->next)
    {
        if (canRender(t_mark))
        {
            renderMark(t_mark);
            continue;
        }
        // Effects such as a shadow may reach beyond the shape, so the area to rasterise is worked
        // out from the effects and then cut to the mark's clip. That keeps the bitmap as small as
        // possible.
        TQRectangle t_area = t_mark->clip;
        if (t_mark->type == kTQMarkGroup && static_cast<const TQMarkGroup *>(t_mark)->effects != nullptr)
        {
            const TQMarkGroup *t_group = static_cast<const TQMarkGroup *>(t_mark);
            t_area = TQRectangleIntersect(t_mark->clip, TQBitmapEffects::computeClip(t_group->effects, t_group->shape));
        }
        if (IsEmptyRect(t_area))
            continue;
        TQGContext *t_gcontext = beginComposite(t_area);
        uintptr_t t_region = 0;
        if (t_gcontext != nullptr)
        {
            // The copy is opaque: it holds the marks beneath this one too.
            TQGraphicsContext t_raster(t_gcontext);
            t_raster.setPrintMode();
            (void)replayMark(&t_raster, t_root, t_mark, t_area);
            // The region handle is taken out of the raster context and passed to endComposite,
            // which destroys it. The enclosing block ends first, so t_raster is gone before the
            // context it draws through is released.
            t_region = t_raster.getRasterHandle();
            t_raster.setRasterHandle(0);
        }
        // Also called when beginComposite failed. There is then no bitmap to copy, so the mark is
        // skipped and the loop goes on with the next.
        endComposite(t_region);
    }
    m_dc = nullptr;
}

// Groups always go through a bitmap. Images do so if their transform has b or c set, meaning
// rotation or shear, because renderImage stretches onto an upright rectangle. Plain scaling and
// mirroring can be drawn directly.
bool TQWin32PrinterContext::canRender(const TQMark *p_mark)
{
    if (p_mark->type == kTQMarkGroup)
        return false;
    if (p_mark->type == kTQMarkImage)
    {
        const TQImageDescriptor &t_descriptor = static_cast<const TQMarkImage *>(p_mark)->descriptor;
        if ((t_descriptor.flags & kTQImageDescriptorHasTransform) != 0 &&
            (t_descriptor.transform.b != 0 || t_descriptor.transform.c != 0))
            return false;
    }
    return true;
}

// Draws one mark with GDI: it sets the clip, selects a pen or a brush, draws the shape by type,
// and puts the device context back as it was. A mark is either stroked or filled; when it has a
// stroke the brush is empty, and the pen takes its colour from the fill.
void TQWin32PrinterContext::renderMark(const TQMark *p_mark)
{
    HDC t_dc = m_dc;
    // The clip, in device units.
    POINT t_corners[2] = {{p_mark->clip.x, p_mark->clip.y},
                          {p_mark->clip.x + p_mark->clip.width, p_mark->clip.y + p_mark->clip.height}};
    // Clip regions are measured in device units, unlike drawing coordinates, so the corners are
    // converted first. SelectClipRgn works on a copy, which is why the region can be deleted
    // straight away.
    LPtoDP(t_dc, t_corners, 2);
    HRGN t_clip = CreateRectRgn(t_corners[0].x, t_corners[0].y, t_corners[1].x, t_corners[1].y);
    SelectClipRgn(t_dc, t_clip);
    if (t_clip != nullptr)
        DeleteObject(t_clip);

    // Text and images do not use the fill's style. Treating it as solid keeps them out of the
    // tiled path below; text still takes its colour from the fill, or black if there is none.
    const bool t_plain_fill = p_mark->type == kTQMarkText || p_mark->type == kTQMarkImage;
    const TQMarkFill *t_fill = p_mark->fill;
    const uint16_t t_fill_style = t_fill != nullptr && !t_plain_fill ? t_fill->style : uint16_t(kTQFillSolid);
    const COLORREF t_colour = t_fill != nullptr ? ColourOf(t_fill->color) : RGB(0, 0, 0);
    HPEN t_pen = nullptr;
    HBRUSH t_brush = nullptr;
    HGDIOBJ t_old_pen = nullptr, t_old_brush = nullptr;
    // Tells whether the shape must be shrunk by its inset here. Fills need it. Solid pens do not,
    // since PS_INSIDEFRAME makes GDI keep the line within the frame.
    bool t_shrink = true;
    bool t_tiled = false;
    const bool t_strokes = p_mark->stroke != nullptr;
    if (t_strokes)
    {
        const TQMarkStroke &t_stroke = *p_mark->stroke;
        uint16_t t_inset = InsetOf(p_mark);
        DWORD t_style = PS_GEOMETRIC;
        DWORD t_width = t_stroke.width;
        // A zero width becomes one user unit, not one printer dot, because a geometric pen's width
        // is scaled by the mapping.
        if (t_width == 0)
        {
            t_width = 1;
            t_style |= PS_JOIN_MITER | PS_ENDCAP_FLAT | PS_INSIDEFRAME;
        }
        else
        {
            t_style |= t_stroke.join == kTQJoinMiter ? PS_JOIN_MITER
                       : t_stroke.join == kTQJoinBevel ? PS_JOIN_BEVEL
                                                       : PS_JOIN_ROUND;
            t_style |= t_stroke.cap == kTQCapButt ? PS_ENDCAP_FLAT
                       : t_stroke.cap == kTQCapProjecting ? PS_ENDCAP_SQUARE
                                                          : PS_ENDCAP_ROUND;
            if (t_width < 2 || t_inset != 0)
                t_style |= PS_INSIDEFRAME;
        }
        std::vector<DWORD> t_dashes;
        t_shrink = false;
        if (t_stroke.dashes != nullptr && t_stroke.dash_count != 0)
        {
            t_dashes.resize(size_t(t_stroke.dash_count) + 2);
            static_assert(sizeof(DWORD) == sizeof(uint32_t), "pen style entries");
            uint32_t t_count = TQWin32DashesToPenStyle(int16_t(t_stroke.dash_offset), t_stroke.dashes,
                                                       t_stroke.dash_count, reinterpret_cast<uint32_t *>(t_dashes.data()));
            // The vector is cut to the number of entries the helper reports, since its size is
            // passed to ExtCreatePen as the entry count.
            t_dashes.resize(t_count);
            // A list of zero lengths draws solid.
            if (t_count != 0)
            {
                // PS_USERSTYLE and PS_INSIDEFRAME are values of the same style field, so a dashed
                // pen cannot have both. The inset is then applied by shrinking the shape instead.
                t_style = (t_style & ~DWORD(PS_STYLE_MASK | PS_INSIDEFRAME)) | PS_USERSTYLE;
                t_shrink = true;
            }
        }
        LOGBRUSH t_pen_brush = {BS_SOLID, t_colour, 0};
        if (t_fill_style == kTQFillTiled)
            t_tiled = true;
        else if (t_fill_style >= kTQFillStippled)
            t_pen_brush = {BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(StippleBitmap(0))};
        t_pen = ExtCreatePen(t_style, t_width, &t_pen_brush, DWORD(t_dashes.size()),
                             t_dashes.empty() ? nullptr : t_dashes.data());
        // GDI takes at most 16 dash entries: a longer list strokes solid
        // rather than not at all.
        if (t_pen == nullptr && !t_dashes.empty())
            t_pen = ExtCreatePen((t_style & ~DWORD(PS_STYLE_MASK)) | PS_SOLID, t_width, &t_pen_brush, 0, nullptr);
        // If no pen could be made the null pen is selected, so the mark draws no outline rather
        // than one with whatever pen was there before.
        t_old_pen = SelectObject(t_dc, t_pen != nullptr ? static_cast<HGDIOBJ>(t_pen) : GetStockObject(NULL_PEN));
        t_old_brush = SelectObject(t_dc, GetStockObject(NULL_BRUSH));
    }
    else if (t_fill != nullptr)
    {
        if (t_fill_style == kTQFillSolid || t_fill_style == kTQFillTiled)
        {
            t_brush = CreateSolidBrush(t_colour);
            t_tiled = t_fill_style == kTQFillTiled;
        }
        else
        {
            if (t_fill_style == kTQFillStippled || t_fill_style == kTQFillOpaqueStippled)
            {
                // A monochrome pattern brush paints its 0 bits in the text colour and its 1 bits
                // in the background colour, so both are set before anything is drawn with it.
                SetTextColor(t_dc, t_colour);
                SetBkColor(t_dc, t_fill_style == kTQFillStippled ? RGB(0x80, 0x80, 0x80) : RGB(0, 0, 0));
            }
            t_brush = CreatePatternBrush(StippleBitmap(1));
        }
        // The brush origin is in device units and applies to a brush selected afterwards, so it is
        // converted and set before SelectObject. It ties the pattern to the fill's origin rather
        // than to the corner of the page.
        POINT t_origin = {t_fill->origin_x, t_fill->origin_y};
        LPtoDP(t_dc, &t_origin, 1);
        SetBrushOrgEx(t_dc, t_origin.x, t_origin.y, nullptr);
        t_old_brush =
            SelectObject(t_dc, t_brush != nullptr ? static_cast<HGDIOBJ>(t_brush) : GetStockObject(NULL_BRUSH));
        t_old_pen = SelectObject(t_dc, GetStockObject(NULL_PEN));
    }
    else
    {
        t_old_pen = SelectObject(t_dc, GetStockObject(NULL_PEN));
        t_old_brush = SelectObject(t_dc, GetStockObject(NULL_BRUSH));
    }
    // For a tiled pattern the drawing calls below are collected as a path instead of reaching the
    // paper. fillWithPattern closes the path and uses it as a clip.
    if (t_tiled)
        BeginPath(t_dc);

    switch (p_mark->type)
    {
    case kTQMarkLine:
    {
        const TQMarkLine *t_line = static_cast<const TQMarkLine *>(p_mark);
        MoveToEx(t_dc, t_line->x1, t_line->y1, nullptr);
        LineTo(t_dc, t_line->x2, t_line->y2);
        break;
    }
    case kTQMarkPolygon:
    {
        const TQMarkPolygon *t_polygon = static_cast<const TQMarkPolygon *>(p_mark);
        if (t_polygon->points == nullptr || t_polygon->count == 0)
            break;
        std::vector<POINT> t_points;
        for (uint16_t i = 0; i < t_polygon->count; i++)
            t_points.push_back({t_polygon->points[i].x, t_polygon->points[i].y});
        // Polyline does not join the last point to the first, so a stroked outline is closed just
        // when its points repeat the start. Polygon closes the shape for filling.
        if (t_strokes)
            Polyline(t_dc, t_points.data(), int(t_points.size()));
        else
            Polygon(t_dc, t_points.data(), int(t_points.size()));
        break;
    }
    case kTQMarkText:
    {
        const TQMarkText *t_text = static_cast<const TQMarkText *>(p_mark);
        TQWin32PlatformFont *t_font =
            t_text->font != nullptr ? static_cast<TQWin32PlatformFont *>(TQFontGetPlatformFont(t_text->font)) : nullptr;
        if (t_font == nullptr || t_font->font == nullptr || t_text->chars == nullptr || t_text->length == 0)
            break;
        HFONT t_copy = nullptr;
        if (t_font->printer)
        {
            // A font marked for the printer is remade with its size as the height in user units,
            // which the mapping then scales to dots. A negative height asks GDI for the character
            // height without internal leading. If the copy cannot be made, the original font is
            // used.
            LOGFONTW t_logical;
            if (GetObjectW(t_font->font, sizeof t_logical, &t_logical) == sizeof t_logical)
            {
                t_logical.lfHeight = -int(t_font->size);
                t_copy = CreateFontIndirectW(&t_logical);
            }
        }
        HGDIOBJ t_old_font = SelectObject(t_dc, t_copy != nullptr ? t_copy : t_font->font);
        SetTextColor(t_dc, t_colour);
        if (t_text->background != nullptr)
        {
            SetBkColor(t_dc, ColourOf(t_text->background->color));
            SetBkMode(t_dc, OPAQUE);
        }
        else
            SetBkMode(t_dc, TRANSPARENT);
        if (t_text->wide != 0)
            TextOutW(t_dc, t_text->x, t_text->y, static_cast<const wchar_t *>(t_text->chars), t_text->length);
        else
            TextOutA(t_dc, t_text->x, t_text->y, static_cast<const char *>(t_text->chars), t_text->length);
        // The copy has to be out of the device context before it can be deleted.
        SelectObject(t_dc, t_old_font);
        if (t_copy != nullptr)
            DeleteObject(t_copy);
        break;
    }
    case kTQMarkRectangle:
    {
        const TQMarkRectangle *t_rect = static_cast<const TQMarkRectangle *>(p_mark);
        TQRectangle r = t_shrink ? Shrunk(t_rect->rect, t_rect->inset) : t_rect->rect;
        Rectangle(t_dc, r.x, r.y, r.x + r.width, r.y + r.height);
        break;
    }
    case kTQMarkRoundRectangle:
    {
        const TQMarkRoundRectangle *t_rect = static_cast<const TQMarkRoundRectangle *>(p_mark);
        TQRectangle r = t_shrink ? Shrunk(t_rect->rect, t_rect->inset) : t_rect->rect;
        RoundRect(t_dc, r.x, r.y, r.x + r.width, r.y + r.height, t_rect->diameter, t_rect->diameter);
        break;
    }
    case kTQMarkArc:
    {
        const TQMarkArc *t_arc = static_cast<const TQMarkArc *>(p_mark);
        TQRectangle r = t_shrink ? Shrunk(t_arc->rect, t_arc->inset) : t_arc->rect;
        TQWin32DrawArc(t_dc, !t_strokes, r.x, r.y, r.x + r.width, r.y + r.height, t_arc->start,
                       double(t_arc->start) + t_arc->angle);
        // Flag bit 0 on a stroked arc adds the two radii, drawn from the arc's start to the centre
        // and on to its end. y is subtracted because angles run anticlockwise while y grows
        // downwards. For a 100 by 100 box at 0,0, start 0 and angle 90, the line runs (100,50),
        // (50,50), (50,0).
        if (t_strokes && (t_arc->flags & 1) != 0)
        {
            const double kRadians = 0.017453292519943295;
            int32_t t_cx = r.x + r.width / 2, t_cy = r.y + r.height / 2;
            double t_start = t_arc->start * kRadians, t_end = (double(t_arc->start) + t_arc->angle) * kRadians;
            MoveToEx(t_dc, t_cx + int32_t(std::cos(t_start) * r.width * 0.5),
                     t_cy - int32_t(std::sin(t_start) * r.height * 0.5), nullptr);
            LineTo(t_dc, t_cx, t_cy);
            LineTo(t_dc, t_cx + int32_t(std::cos(t_end) * r.width * 0.5), t_cy - int32_t(std::sin(t_end) * r.height * 0.5));
        }
        break;
    }
    case kTQMarkImage:
        renderImage(static_cast<const TQMarkImage *>(p_mark));
        break;
    case kTQMarkPicture:
    {
        const TQMarkPicture *t_picture = static_cast<const TQMarkPicture *>(p_mark);
        if (t_picture->data != nullptr)
            TQWin32DrawMetafile(t_dc, t_picture->data, t_picture->length, t_picture->first.x, t_picture->first.y,
                                t_picture->first.width, t_picture->first.height);
        break;
    }
    default:
        // Themes, links and paths are not drawn on this device.
        break;
    }

    // This must come before the pen is put back, because widening the path uses the selected pen.
    if (t_tiled)
        fillWithPattern(p_mark, t_strokes);

    // Pen and brush are deselected before deletion, since GDI does not delete a selected one.
    // Clearing the clip at the end also removes the path clip that fillWithPattern may have left.
    SelectObject(t_dc, t_old_pen);
    SelectObject(t_dc, t_old_brush);
    if (t_pen != nullptr)
        DeleteObject(t_pen);
    if (t_brush != nullptr)
        DeleteObject(t_brush);
    SelectClipRgn(t_dc, nullptr);
}

// Fills the path recorded by renderMark with the mark's pattern: the path becomes the clip, one
// tile is rendered to a bitmap, and copies of it are laid over the clip's box. Returning early
// leaves the clip in place for renderMark to reset.
void TQWin32PrinterContext::fillWithPattern(const TQMark *p_mark, bool p_strokes)
{
    HDC t_dc = m_dc;
    EndPath(t_dc);
    // For a stroke the path is just the outline; widening turns it into the area the pen would
    // cover, so the pattern shows in the line and not inside the shape.
    if (p_strokes)
        WidenPath(t_dc);
    SelectClipPath(t_dc, RGN_AND);
    RECT t_box;
    if (GetClipBox(t_dc, &t_box) == ERROR || p_mark->fill == nullptr || p_mark->fill->pattern == nullptr)
        return;
    TQGImageRef t_image = nullptr;
    TQGAffineTransform t_transform;
    if (!TQPatternLock(p_mark->fill->pattern, TQGAffineTransformMakeIdentity(), t_image, t_transform))
        return;
    TQGRaster t_raster{};
    int32_t t_filter = 0;
    (void)TQPatternGetFilter(p_mark->fill->pattern, t_filter);
    // From the successful lock on, each way out has to unlock the pattern, this one included.
    if (t_image == nullptr || !TQGImageGetRaster(t_image, t_raster) || t_raster.width == 0 || t_raster.height == 0)
    {
        TQPatternUnlock(p_mark->fill->pattern, t_image);
        return;
    }
    TQGRectangle t_cell = TQGRectApplyAffineTransform(
        TQGRectangle{0, 0, float(t_raster.width), float(t_raster.height)}, t_transform);
    float t_sx = t_cell.width, t_sy = t_cell.height;
    HBITMAP t_tile = nullptr;
    void *t_pixels = nullptr;
    HDC t_memory = CreateCompatibleDC(t_dc);
    // The tile holds as many whole pattern cells as it takes to reach 32 units, so small patterns
    // need fewer copies. A cell 10 wide gives ceil(3.2) = 4 cells, or 40; a cell 64 wide gives one
    // cell, or 64.
    int32_t t_tile_width = t_sx > 0 ? int32_t(std::ceil(std::ceil(32 / t_sx) * t_sx)) : 0;
    int32_t t_tile_height = t_sy > 0 ? int32_t(std::ceil(std::ceil(32 / t_sy) * t_sy)) : 0;
    TQGContext *t_gcontext = nullptr;
    if (t_memory != nullptr && TQWin32CreateDIBSection32(t_dc, t_tile_width, t_tile_height, t_tile, t_pixels) &&
        TQGContextCreateWithPixels(t_tile_width, t_tile_height, 4 * t_tile_width, t_pixels, true, t_gcontext))
    {
        TQGContextSetFillPattern(t_gcontext, t_image, t_transform, t_filter);
        TQGContextAddRectangle(t_gcontext, TQGRectangle{0, 0, float(t_tile_width), float(t_tile_height)});
        TQGContextFill(t_gcontext);
        TQGContextRelease(t_gcontext);
        // The tile's pixels were written directly, so GDI's pending calls are flushed before GDI
        // reads the bitmap.
        GdiFlush();
        HGDIOBJ t_old = SelectObject(t_memory, t_tile);
        int32_t t_start_x = p_mark->fill->origin_x, t_start_y = p_mark->fill->origin_y;
        // Moves the start by whole tiles until it is the last one at or before the box's edge,
        // which keeps the pattern in step with the fill's origin. With origin 0, tile 40 and left
        // edge 100 the start is 80; with left edge -10 it is -40.
        while (t_start_x > t_box.left)
            t_start_x -= t_tile_width;
        while (t_start_x + t_tile_width <= t_box.left)
            t_start_x += t_tile_width;
        while (t_start_y > t_box.top)
            t_start_y -= t_tile_height;
        while (t_start_y + t_tile_height <= t_box.top)
            t_start_y += t_tile_height;
        for (int32_t y = t_start_y; y < t_box.bottom; y += t_tile_height)
            for (int32_t x = t_start_x; x < t_box.right; x += t_tile_width)
                BitBlt(t_dc, x, y, t_tile_width, t_tile_height, t_memory, 0, 0, SRCCOPY);
        SelectObject(t_memory, t_old);
    }
    // The lock is held until here because the tile is drawn from the locked image. The bitmap and
    // memory context below are checked separately, as either may exist without the other.
    TQPatternUnlock(p_mark->fill->pattern, t_image);
    if (t_tile != nullptr)
        DeleteObject(t_tile);
    if (t_memory != nullptr)
        DeleteDC(t_memory);
}

// Prints an upright image, as the original JPEG bytes if the printer accepts them and otherwise as
// an opaque bitmap stretched to size.
void TQWin32PrinterContext::renderImage(const TQMarkImage *p_mark)
{
    HDC t_dc = m_dc;
    const TQImageDescriptor &t_descriptor = p_mark->descriptor;
    // This is where the whole image's corner falls, so that source point sx lands on dx: with dx
    // 100 and sx 20 the image starts at 80. The clip set by renderMark hides the parts outside the
    // mark.
    int32_t t_x = p_mark->dx - p_mark->sx, t_y = p_mark->dy - p_mark->sy;
    TQGRaster t_raster{};
    if (t_descriptor.image == nullptr || !TQGImageGetRaster(t_descriptor.image, t_raster))
        return;
    HDC t_memory = TQWin32MemoryDC();
    HBITMAP t_bitmap = nullptr;
    // Transparent pixels would print black: the printer gets them on white.
    if (t_memory == nullptr || !TQWin32ImageToOpaqueDIB(t_memory, t_descriptor.image, t_bitmap))
        return;
    int32_t t_source_width = int32_t(t_raster.width), t_source_height = int32_t(t_raster.height);
    // Image pixels per user unit.
    double t_x_scale = t_descriptor.x_scale != 0 ? t_descriptor.x_scale : 1.0;
    double t_y_scale = t_descriptor.y_scale != 0 ? t_descriptor.y_scale : 1.0;
    // An image 200 pixels wide at a scale of 2 covers 100 user units. A scale of 0 counts as 1,
    // which also avoids dividing by zero.
    int32_t t_width = int32_t(std::lround(t_source_width / t_x_scale));
    int32_t t_height = int32_t(std::lround(t_source_height / t_y_scale));
    if ((t_descriptor.flags & kTQImageDescriptorHasTransform) != 0)
    {
        // Two opposite corners give the new size because canRender let through just transforms
        // with b and c at zero. Their difference drops any translation. A mirroring transform
        // makes a side negative, which GDI draws flipped.
        TQGPoint t_from = TQGPointApplyAffineTransform({float(t_x), float(t_y)}, t_descriptor.transform);
        TQGPoint t_to =
            TQGPointApplyAffineTransform({float(t_x + t_width), float(t_y + t_height)}, t_descriptor.transform);
        t_width = int32_t(t_to.x - t_from.x);
        t_height = int32_t(t_to.y - t_from.y);
    }
    bool t_sent = false;
    if (t_descriptor.compressed_type == kCompressedJpeg && t_descriptor.compressed_data != nullptr &&
        t_descriptor.compressed_size != 0)
    {
        DWORD t_escape = CHECKJPEGFORMAT;
        DWORD t_answer = 0;
        // The driver is asked first whether it knows the check at all, then whether it accepts
        // these very bytes. Unless it answers 1, t_sent stays false and the bitmap is used.
        if (ExtEscape(t_dc, QUERYESCSUPPORT, sizeof t_escape, reinterpret_cast<LPCSTR>(&t_escape), 0, nullptr) > 0 &&
            ExtEscape(t_dc, CHECKJPEGFORMAT, int(t_descriptor.compressed_size),
                      static_cast<LPCSTR>(t_descriptor.compressed_data), sizeof t_answer,
                      reinterpret_cast<LPSTR>(&t_answer)) > 0 &&
            t_answer == 1)
        {
            BITMAPINFO t_info = {};
            t_info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            t_info.bmiHeader.biWidth = t_source_width;
            t_info.bmiHeader.biHeight = -t_source_height;
            t_info.bmiHeader.biPlanes = 1;
            // For BI_JPEG the bit count is 0, as the format is given by the JPEG data itself;
            // biSizeImage has to carry its length in bytes.
            t_info.bmiHeader.biBitCount = 0;
            t_info.bmiHeader.biCompression = BI_JPEG;
            t_info.bmiHeader.biSizeImage = t_descriptor.compressed_size;
            t_sent = StretchDIBits(t_dc, t_x, t_y, t_width, t_height, 0, 0, t_source_width, t_source_height,
                                   t_descriptor.compressed_data, &t_info, DIB_RGB_COLORS, SRCCOPY) != int(GDI_ERROR);
        }
    }
    if (!t_sent)
    {
        HGDIOBJ t_old = SelectObject(t_memory, t_bitmap);
        StretchBlt(t_dc, t_x, t_y, t_width, t_height, t_memory, 0, 0, t_source_width, t_source_height, SRCCOPY);
        // The previous bitmap goes back in so that t_bitmap can be deleted below; the memory
        // context itself is not deleted here.
        SelectObject(t_memory, t_old);
    }
    DeleteObject(t_bitmap);
}

// Makes a white bitmap for an area of the page, with 4 by 4 pixels for each user unit, and a
// context that draws into it. An area of 100 by 50 needs 400 by 200 pixels, or 320,000 bytes.
// Returns null on failure with both members cleared; otherwise endComposite must follow.
TQGContext *TQWin32PrinterContext::beginComposite(const TQRectangle &p_area)
{
    if (m_composite_context != nullptr)
        TQGContextRelease(m_composite_context);
    if (m_composite_bitmap != nullptr)
        DeleteObject(m_composite_bitmap);
    m_composite_context = nullptr;
    m_composite_bitmap = nullptr;
    m_composite_area = p_area;
    void *t_pixels = nullptr;
    int32_t t_width = int32_t(p_area.width) * 4, t_height = int32_t(p_area.height) * 4;
    HDC t_memory = TQWin32MemoryDC();
    if (t_memory == nullptr || !TQWin32CreateDIBSection32(t_memory, t_width, t_height, m_composite_bitmap, t_pixels))
    {
        m_composite_bitmap = nullptr;
        return nullptr;
    }
    // The page beneath shows through nothing: start from white paper.
    memset(t_pixels, 0xFF, size_t(t_width) * size_t(t_height) * 4);
    if (!TQGContextCreateWithPixels(t_width, t_height, t_width * 4, t_pixels, true, m_composite_context))
    {
        m_composite_context = nullptr;
        DeleteObject(m_composite_bitmap);
        m_composite_bitmap = nullptr;
        return nullptr;
    }
    // Lets marks draw with their page coordinates: the area's corner moves to the bitmap's origin
    // and everything is enlarged four times. With the area at x = 10, a point at 12 lands on pixel
    // 8.
    TQGContextScaleCTM(m_composite_context, 4.0f, 4.0f);
    TQGContextTranslateCTM(m_composite_context, -float(p_area.x), -float(p_area.y));
    return m_composite_context;
}

// Copies the composite to the printer and frees it along with the region. It must run while m_dc
// still has playPage's mapping, which it changes for the copy and then restores.
void TQWin32PrinterContext::endComposite(uintptr_t p_region)
{
    HDC t_dc = m_dc;
    if (p_region != 0)
        TQRegionDestroy(reinterpret_cast<TQRegionRef>(p_region));
    if (m_composite_context != nullptr)
    {
        TQGContextRelease(m_composite_context);
        m_composite_context = nullptr;
    }
    if (m_composite_bitmap == nullptr)
        return;
    GdiFlush();
    POINT t_origin;
    SIZE t_extent;
    GetWindowOrgEx(t_dc, &t_origin);
    GetWindowExtEx(t_dc, &t_extent);
    // Enlarging the window four times makes one logical unit match one bitmap pixel without moving
    // anything on paper, so BitBlt can use equal sizes on both sides. With origin 10 and extent
    // 600, x = 12 is 2/600 across; as 48 with origin 40 and extent 2400 it is 8/2400, the same
    // place.
    SetWindowOrgEx(t_dc, t_origin.x * 4, t_origin.y * 4, nullptr);
    SetWindowExtEx(t_dc, t_extent.cx * 4, t_extent.cy * 4, nullptr);
    const TQRectangle &a = m_composite_area;
    POINT t_corners[2] = {{a.x * 4, a.y * 4}, {(a.x + a.width) * 4, (a.y + a.height) * 4}};
    LPtoDP(t_dc, t_corners, 2);
    HRGN t_clip = CreateRectRgn(t_corners[0].x, t_corners[0].y, t_corners[1].x, t_corners[1].y);
    SelectClipRgn(t_dc, t_clip);
    HDC t_memory = TQWin32MemoryDC();
    HGDIOBJ t_old = SelectObject(t_memory, m_composite_bitmap);
    BitBlt(t_dc, a.x * 4, a.y * 4, a.width * 4, a.height * 4, t_memory, 0, 0, SRCCOPY);
    SelectObject(t_memory, t_old);
    SelectClipRgn(t_dc, nullptr);
    if (t_clip != nullptr)
        DeleteObject(t_clip);
    // Marks that follow are drawn in plain user units, so the original window has to be back
    // before the next one.
    SetWindowOrgEx(t_dc, t_origin.x, t_origin.y, nullptr);
    SetWindowExtEx(t_dc, t_extent.cx, t_extent.cy, nullptr);
    DeleteObject(m_composite_bitmap);
    m_composite_bitmap = nullptr;
}

#endif
