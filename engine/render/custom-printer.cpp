/*
 * Turns pages of drawing marks into calls on a PDF printer library loaded at run time.
 * TQPrinterCreateForFormat asks the library for a device and wraps it in a TQCustomPrinter, which
 * owns it from then on. createDevice begins a job, beginRegion hands out a TQCustomPrinterContext
 * to draw into, endRegion sends what was drawn to the device, and releaseDevice ends the job. A
 * mark the device can take goes out as a path, text, image, group or link; otherwise it is drawn
 * into a bitmap and sent as an image. The first failure sets m_error, which stops the remaining
 * marks of that region.
 */
#include "engine/render/custom-printer.h"

#include "engine/render/bitmap-effects.h"
#include "engine/render/fixed-path.h"
#include "engine/render/font-table.h"
#include "engine/render/font.h"
#include "engine/render/graphics-context.h"
#include "engine/render/regions.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/native-code.h"
#include "foundation/array.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/text-utilities.h"
#include "graphics/context.h"
#include "graphics/image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{

// s_entry points into the loaded library, so it must not outlive s_library. s_library can be set
// while s_entry is null: that is a library which loaded but has no TQCustomPrinterCreate.
TQSLibraryRef s_library = nullptr;
TQCustomPrinterCreateFunction s_entry = nullptr;
bool s_release_registered = false;

// Runs at process exit. The entry is cleared before the library goes, so no pointer into unloaded
// code is left behind.
void ReleaseLibrary()
{
    s_entry = nullptr;
    TQEngineReleaseLibrary(s_library);
    s_library = nullptr;
}

// Answers the library's create function, or null when the library or its symbol can't be found. A
// library that fails to load is tried again on the next call; one that loaded without the symbol
// stays loaded and is not searched again.
TQCustomPrinterCreateFunction LoadEntry()
{
    // The flag keeps ReleaseLibrary to a single registration, even when several calls try and fail
    // to load the library.
    if (!s_release_registered)
    {
        s_release_registered = true;
        atexit(ReleaseLibrary);
    }
    if (s_library == nullptr)
    {
        s_library = TQEngineLoadNativeLibraryWithCString("./kwxpdfprinter");
        if (s_library != nullptr)
            s_entry = reinterpret_cast<TQCustomPrinterCreateFunction>(
                TQEngineLookupLibrarySymbolWithCString(s_library, "TQCustomPrinterCreate"));
    }
    return s_entry;
}

// Case is ignored, so "PDF" and "pdf" both match. A null name is simply not a match.
bool IsFormat(TQStringRef name)
{
    return name != nullptr && TQStringIsEqualToCString(name, "pdf", kTQStringCompareCaselessNormalized);
}

// A job device over the library's device: the page of the current region and
// whether the job has finished.
class CustomJobDevice : public TQPrinterDevice
{
public:
    // Borrows both arguments: the library's device belongs to the printer and is destroyed with
    // it, so a job device must be released before its printer is deleted.
    CustomJobDevice(TQPrinter &printer, TQCustomPrinterDevice *device) : m_printer(printer), m_device(device) {}

    bool getError() override { return m_device->operations->has_error(m_device) != 0; }

    // Marks the job finished whatever cancel_job answers. After that ensurePage refuses new work
    // and finish() returns the cancel result without calling end_job.
    TQPrinterResult cancel() override
    {
        if (m_finished)
            return kTQPrinterResultCancel;
        if (getError())
            return kTQPrinterResultDeviceError;
        (void)m_device->operations->cancel_job(m_device);
        m_finished = true;
        return kTQPrinterResultCancel;
    }

    // Ending a page that nothing was drawn on still begins it first, so showPage on its own gives
    // a blank page.
    TQPrinterResult showPage() override
    {
        TQPrinterResult t_result = ensurePage();
        if (t_result != kTQPrinterResultSuccess)
            return t_result;
        // Cleared before end_page is called, so a page whose end fails is not ended a second time
        // by finish().
        m_page_open = false;
        return m_device->operations->end_page(m_device) ? kTQPrinterResultSuccess : kTQPrinterResultDeviceError;
    }

    // Opens the page if needed and gives the caller a context covering the source rectangle. The
    // caller draws into it and must pass it back to endRegion, which deletes it. On failure
    // r_context stays null.
    TQPrinterResult beginRegion(const double p_source[4], const double p_destination[4],
                                TQDrawContext *&r_context) override
    {
        r_context = nullptr;
        TQPrinterResult t_result = ensurePage();
        if (t_result != kTQPrinterResultSuccess)
            return t_result;
        // The origin rounds down and the far edges round up, so the whole-unit rectangle covers
        // the fractional source. A source from 10.4 to 20.2 gives x 10 and width 21 - 10 = 11.
        double t_x = std::floor(p_source[0]);
        double t_y = std::floor(p_source[1]);
        TQRectangle t_rect = {int16_t(t_x), int16_t(t_y), uint16_t(std::ceil(p_source[2]) - t_x),
                              uint16_t(std::ceil(p_source[3]) - t_y)};
        TQCustomPrinterContext *t_context = new (std::nothrow) TQCustomPrinterContext(t_rect, m_device);
        // The context can be allocated and still have no root group to record into. Both cases
        // count as a device error, and deleting a null context is harmless.
        if (t_context == nullptr || t_context->getRoot() == nullptr)
        {
            delete t_context;
            return kTQPrinterResultDeviceError;
        }
        // endRegion reads these two rectangles to build its mapping, so one region must end before
        // the next begins on this device.
        memcpy(m_source, p_source, sizeof m_source);
        memcpy(m_destination, p_destination, sizeof m_destination);
        r_context = t_context;
        return kTQPrinterResultSuccess;
    }

    // Nothing reaches the library while a region is being drawn; its marks are sent here in one
    // pass. The context is deleted whether or not that succeeds, so the caller must not use it
    // afterwards. The page stays open for further regions until showPage or finish().
    TQPrinterResult endRegion(TQDrawContext *p_context) override
    {
        TQCustomPrinterContext *t_context = static_cast<TQCustomPrinterContext *>(p_context);
        if (t_context == nullptr)
            return kTQPrinterResultDeviceError;
        double t_source_width = m_source[2] - m_source[0];
        double t_source_height = m_source[3] - m_source[1];
        // Scale and offset map the source onto the destination. With source x from 10 to 110 and
        // destination x from 50 to 250, the scale is 200 / 100 = 2 and the offset is 50 - 10 * 2 =
        // 30, so x 10 lands on 50 and x 110 on 250. A source of zero width or height uses scale 1
        // instead of dividing by zero.
        double t_x_scale = t_source_width != 0 ? (m_destination[2] - m_destination[0]) / t_source_width : 1.0;
        double t_y_scale = t_source_height != 0 ? (m_destination[3] - m_destination[1]) / t_source_height : 1.0;
        TQRectangle t_layout = m_printer.getPageLayoutRectangle();
        // Clips are held to an area from 0, 0 to the layout rectangle's width and height; its own
        // x and y are not used.
        double t_bounds[4] = {0, 0, double(t_layout.width), double(t_layout.height)};
        t_context->setMapping(t_x_scale, t_y_scale, m_destination[0] - m_source[0] * t_x_scale,
                              m_destination[1] - m_source[1] * t_y_scale, t_bounds);
        bool t_ok = t_context->emitPage();
        delete t_context;
        return t_ok ? kTQPrinterResultSuccess : kTQPrinterResultDeviceError;
    }

    // The point goes to the library as given. Unlike marks drawn in a region, it does not pass
    // through the region's scale and offset, and the same holds for link and bookmark below.
    TQPrinterResult anchor(const char *p_name, double p_x, double p_y) override
    {
        TQPrinterResult t_result = ensurePage();
        if (t_result != kTQPrinterResultSuccess)
            return t_result;
        return m_device->operations->anchor(m_device, p_x, p_y, p_name) ? kTQPrinterResultSuccess
                                                                          : kTQPrinterResultDeviceError;
    }

    TQPrinterResult link(const char *p_target, const double p_area[4], int32_t p_type) override
    {
        TQPrinterResult t_result = ensurePage();
        if (t_result != kTQPrinterResultSuccess)
            return t_result;
        TQCustomPrinterClip t_area = {p_area[0], p_area[1], p_area[2], p_area[3]};
        return m_device->operations->link(m_device, &t_area, p_target, p_type) ? kTQPrinterResultSuccess
                                                                                : kTQPrinterResultDeviceError;
    }

    TQPrinterResult bookmark(const char *p_title, double p_x, double p_y, int32_t p_level, bool p_closed) override
    {
        TQPrinterResult t_result = ensurePage();
        if (t_result != kTQPrinterResultSuccess)
            return t_result;
        return m_device->operations->bookmark(m_device, p_x, p_y, p_title, p_level, p_closed ? 1 : 0)
                   ? kTQPrinterResultSuccess
                   : kTQPrinterResultDeviceError;
    }

    // Ends the open page and the job; 3 on any failure.
    TQPrinterResult finish()
    {
        // A cancelled job ends here, so end_job never follows cancel_job on the same job.
        if (m_finished)
            return kTQPrinterResultCancel;
        if (getError())
            return kTQPrinterResultDeviceError;
        bool t_ok = true;
        if (m_page_open)
        {
            t_ok = m_device->operations->end_page(m_device) != 0;
            m_page_open = false;
        }
        // end_job is called first in the expression so that it runs even when end_page failed; the
        // earlier failure still decides the result.
        t_ok = m_device->operations->end_job(m_device) != 0 && t_ok;
        m_finished = true;
        return t_ok ? kTQPrinterResultSuccess : kTQPrinterResultDeviceError;
    }

private:
    // Gate for calls that put something on a page. It refuses a finished or failed job and begins
    // a page only when none is open, so repeated calls within one page are cheap and have no
    // further effect.
    TQPrinterResult ensurePage()
    {
        if (m_finished)
            return kTQPrinterResultCancel;
        if (getError())
            return kTQPrinterResultDeviceError;
        if (m_page_open)
            return kTQPrinterResultSuccess;
        // Orientations 2 and 3 swap the paper's sides before the page begins: paper 595 wide and
        // 842 high becomes a page 842 wide and 595 high.
        bool t_landscape = m_printer.m_orientation == 2 || m_printer.m_orientation == 3;
        TQCustomPrinterPage t_page = {double(t_landscape ? m_printer.m_paper_height : m_printer.m_paper_width),
                                      double(t_landscape ? m_printer.m_paper_width : m_printer.m_paper_height),
                                      m_printer.m_paper_scale};
        if (!m_device->operations->begin_page(m_device, &t_page))
            return kTQPrinterResultDeviceError;
        m_page_open = true;
        return kTQPrinterResultSuccess;
    }

    TQPrinter &m_printer;
    TQCustomPrinterDevice *m_device;
    // Set by cancel() and finish() and never cleared: a job device serves one job.
    bool m_finished = false;
    // True between a successful begin_page and the matching end_page. Regions, anchors, links and
    // bookmarks made in that time share the page.
    bool m_page_open = false;
    double m_source[4] = {0, 0, 0, 0};
    double m_destination[4] = {0, 0, 0, 0};
};

class TQCustomPrinter : public TQPrinter
{
public:
    // Takes ownership of the device but holds its own references to format and options, so the
    // caller keeps its own. Null options mean a job without options.
    TQCustomPrinter(TQStringRef format, TQCustomPrinterDevice *device, TQArrayRef options)
        : m_format(static_cast<TQStringRef>(TQValueRetain(format))), m_device(device),
          m_options(options != nullptr ? static_cast<TQArrayRef>(TQValueRetain(options)) : nullptr)
    {
        // A format that can't be converted leaves the text null, and doGetPrinterName then answers
        // an empty string.
        if (!TQStringConvertToUTF8String(m_format, m_format_text))
            m_format_text = nullptr;
    }

    ~TQCustomPrinter() override
    {
        m_device->operations->destroy(m_device);
        finalize();
        TQValueRelease(m_format);
        if (m_options != nullptr)
            TQValueRelease(m_options);
        TQMemoryDeallocate(m_format_text);
    }

    void doInitialize() override {}
    void doFinalize() override {}
    // The name can't really be changed: the call succeeds only when the given UTF-8 name equals
    // the format this printer was made for, ignoring case.
    bool doSetPrinterName(const char *p_name) override
    {
        TQStringRef t_name = nullptr;
        if (p_name == nullptr || !TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_name),
                                                          uindex_t(strlen(p_name)), kTQStringEncodingUTF8, false,
                                                          t_name))
            return false;
        bool t_same = TQStringIsEqualTo(t_name, m_format, kTQStringCompareCaselessNormalized);
        TQValueRelease(t_name);
        return t_same;
    }
    // Only empty settings are accepted, which matches doGetPrinterSettings: it hands out a null
    // block of length 0.
    bool doSetPrinterSettings(const void *, uindex_t p_length) override { return p_length == 0; }
    const char *doGetPrinterName() override { return m_format_text != nullptr ? m_format_text : ""; }
    void doGetPrinterSettings(void *&r_bytes, uindex_t &r_length) override
    {
        r_bytes = nullptr;
        r_length = 0;
    }
    void doResync() override {}
    // There is no printer or page dialog for this kind of printer, so both requests answer an
    // error at once.
    TQPrinterDialogResult doPrinterSetup(bool, TQWindowId) override { return kTQPrinterDialogResultError; }
    TQPrinterDialogResult doPageSetup(bool, TQWindowId) override { return kTQPrinterDialogResultError; }

    // The job begins here, before any page. If the library refuses it, the wrapper is deleted and
    // r_device stays null, so there is nothing for the caller to release.
    TQPrinterResult createDevice(const char *p_title, TQPrinterDevice *&r_device) override
    {
        r_device = nullptr;
        CustomJobDevice *t_device = new (std::nothrow) CustomJobDevice(*this, m_device);
        if (t_device == nullptr)
            return kTQPrinterResultDeviceError;
        if (!beginJob(p_title))
        {
            delete t_device;
            return kTQPrinterResultDeviceError;
        }
        r_device = t_device;
        return kTQPrinterResultSuccess;
    }

    // Ends the job if it is still running and deletes the wrapper whatever the result. The
    // library's device stays with the printer.
    TQPrinterResult releaseDevice(TQPrinterDevice *p_device) override
    {
        CustomJobDevice *t_device = static_cast<CustomJobDevice *>(p_device);
        TQPrinterResult t_result = t_device->finish();
        delete t_device;
        return t_result;
    }

private:
    // Every option must be text; anything else fails the whole begin.
    bool beginJob(const char *p_title)
    {
        std::vector<std::string> t_keys, t_values;
        uindex_t t_cursor = 0;
        TQNameRef t_key;
        TQValueRef t_value;
        // Names and strings are both accepted as values. The type is checked before any text is
        // converted, so returning from inside the loop leaves no buffer behind.
        while (m_options != nullptr && TQArrayIterate(m_options, t_cursor, t_key, t_value))
        {
            TQStringRef t_text = nullptr;
            TQValueTypeCode t_code = TQValueGetTypeCode(t_value);
            if (t_code == kTQValueTypeCodeName)
                t_text = TQNameGetString(static_cast<TQNameRef>(t_value));
            else if (t_code == kTQValueTypeCodeString)
                t_text = static_cast<TQStringRef>(t_value);
            else
                return false;
            // Both start as null because the second conversion is skipped when the first fails,
            // and both are passed to the deallocator below either way.
            char *t_key_text = nullptr, *t_value_text = nullptr;
            bool t_ok = TQStringConvertToUTF8String(TQNameGetString(t_key), t_key_text) &&
                        TQStringConvertToUTF8String(t_text, t_value_text);
            if (t_ok)
            {
                t_keys.emplace_back(t_key_text);
                t_values.emplace_back(t_value_text);
            }
            TQMemoryDeallocate(t_key_text);
            TQMemoryDeallocate(t_value_text);
            if (!t_ok)
                return false;
        }
        // Pointers are collected only after the string vectors are complete. Taking them during
        // the loop above would leave dangling pointers whenever a vector grew and moved its
        // strings.
        std::vector<const char *> t_key_pointers, t_value_pointers;
        for (size_t i = 0; i < t_keys.size(); i++)
        {
            t_key_pointers.push_back(t_keys[i].c_str());
            t_value_pointers.push_back(t_values[i].c_str());
        }
        // The job record and the strings behind it live only until this function returns, so a
        // library that needs them later must copy them in begin_job. A missing title or output
        // path is passed as an empty string, not null.
        TQCustomPrinterJob t_job = {p_title != nullptr ? p_title : "", m_output_path != nullptr ? m_output_path : "",
                                    uint32_t(t_keys.size()), t_key_pointers.data(), t_value_pointers.data()};
        return m_device->operations->begin_job(m_device, &t_job) != 0;
    }

    TQStringRef m_format;
    TQCustomPrinterDevice *m_device;
    TQArrayRef m_options;
    char *m_format_text = nullptr;
};

}  // namespace

// Takes over the device in every case: on failure it is destroyed, either directly here or by the
// printer's destructor, and the caller must not touch it again.
TQPrinter *TQCustomPrinterCreateWithDevice(TQStringRef format, const char *path, TQArrayRef options,
                                           TQCustomPrinterDevice *device)
{
    TQCustomPrinter *t_printer = new (std::nothrow) TQCustomPrinter(format, device, options);
    if (t_printer == nullptr)
    {
        // No printer exists yet to own the device, so it has to be destroyed by hand on this path.
        device->operations->destroy(device);
        return nullptr;
    }
    t_printer->initialize();
    if (!t_printer->setDeviceOutput(kTQPrinterOutputFile, path))
    {
        delete t_printer;
        return nullptr;
    }
    return t_printer;
}

// Answers false for a format other than PDF, a library that can't be used, a path that can't be
// converted or a printer that can't be set up. r_printer is written only on success, when the
// caller becomes its owner.
bool TQPrinterCreateForFormat(TQStringRef format, TQStringRef path, TQArrayRef options, TQPrinter *current,
                              TQPrinter *&r_printer)
{
    if (!IsFormat(format))
        return false;
    TQCustomPrinterCreateFunction t_entry = LoadEntry();
    TQCustomPrinterDevice *t_device = t_entry != nullptr ? t_entry() : nullptr;
    if (t_device == nullptr)
        return false;
    TQStringRef t_native = nullptr;
    char *t_path = nullptr;
    bool t_ok = TQSystemPathToNative(path, t_native) && TQStringConvertToUTF8String(t_native, t_path);
    // The native string may exist even when its conversion to UTF-8 failed, so its release depends
    // on the pointer and not on t_ok.
    if (t_native != nullptr)
        TQValueRelease(t_native);
    if (!t_ok)
    {
        // The device was made before the path was converted and no printer owns it yet, so this
        // exit must destroy it.
        t_device->operations->destroy(t_device);
        return false;
    }
    TQPrinter *t_printer = TQCustomPrinterCreateWithDevice(format, t_path, options, t_device);
    TQMemoryDeallocate(t_path);
    if (t_printer == nullptr)
        return false;
    // Copies page and layout settings from the current printer, so the new one lays out its pages
    // the same way. Without a current printer the new printer keeps the settings it was created
    // with.
    if (current != nullptr)
    {
        t_printer->setPageSize(current->m_paper_width, current->m_paper_height);
        t_printer->setPageOrientation(current->m_orientation);
        t_printer->setPageMargins(current->m_margins[0], current->m_margins[1], current->m_margins[2],
                                  current->m_margins[3]);
        t_printer->setPageScale(current->m_paper_scale);
        t_printer->setLayoutShowBorders(current->m_card_borders);
        t_printer->setLayoutSpacing(current->m_row_gutter, current->m_column_gutter);
        t_printer->setLayoutRowsFirst(current->m_rows_first);
        t_printer->setLayoutScale(current->m_layout_scale);
    }
    // Done after the settings are copied, so that the page rectangle is taken from the final
    // layout and not from the defaults.
    t_printer->setPageRectangle(t_printer->getPageLayoutRectangle());
    r_printer = t_printer;
    return true;
}

// ---- the page context ----

namespace
{

// Maps an ink number to the device's blend mode: 27 to 49 become 0 to 22, so ink 30 gives 3. Ink 3
// gives 2, the same as ink 29. Any other ink gives -1, which makes canRender send the group
// through a bitmap.
int32_t InkToBlendMode(uint8_t ink)
{
    if (ink == 3)
        return 2;
    if (ink >= 27 && ink <= 49)
        return ink - 27;
    return -1;
}

bool IsEmptyRect(const TQRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

// Moves the origin by half the inset and takes the whole inset off the size. An inset of 3 on x
// 10, width 20 gives x 11 and width 17, since the half is rounded down. A size not larger than the
// inset becomes 0 and doesn't wrap around.
TQRectangle Inset(const TQRectangle &rect, uint16_t inset)
{
    if (inset == 0)
        return rect;
    return {int16_t(rect.x + inset / 2), int16_t(rect.y + inset / 2),
            uint16_t(rect.width > inset ? rect.width - inset : 0), uint16_t(rect.height > inset ? rect.height - inset : 0)};
}

}  // namespace

TQCustomPrinterContext::TQCustomPrinterContext(const TQRectangle &page, TQCustomPrinterDevice *device)
    : TQDisplayListContext(page), m_device(device)
{
}

TQCustomPrinterContext::~TQCustomPrinterContext()
{
    // endRaster normally releases the bitmap context and clears the pointer; this covers one that
    // is still held when the context is deleted.
    if (m_raster != nullptr)
        TQGContextRelease(m_raster);
}

// Must be called before emitPage, as deviceClip and baseTransform both use these values. It also
// clears the error left by an earlier pass.
void TQCustomPrinterContext::setMapping(double x_scale, double y_scale, double x_offset, double y_offset,
                                        const double bounds[4])
{
    m_x_scale = x_scale;
    m_y_scale = y_scale;
    m_x_offset = x_offset;
    m_y_offset = y_offset;
    memcpy(m_bounds, bounds, sizeof m_bounds);
    m_error = false;
}

bool TQCustomPrinterContext::emitPage()
{
    if (getRoot() != nullptr)
        emitGroup(getRoot());
    return !m_error;
}

// Maps a rectangle to page units and trims it to the page bounds. With scale 2, offset 30 and a
// right bound of 200, x from 10 to 110 maps to 50 to 250 and is cut to 50 to 200.
TQCustomPrinterClip TQCustomPrinterContext::deviceClip(const TQRectangle &rect) const
{
    TQCustomPrinterClip t_clip = {m_x_scale * rect.x + m_x_offset, m_y_scale * rect.y + m_y_offset,
                                  m_x_scale * (double(rect.x) + rect.width) + m_x_offset,
                                  m_y_scale * (double(rect.y) + rect.height) + m_y_offset};
    t_clip.left = std::max(t_clip.left, m_bounds[0]);
    t_clip.top = std::max(t_clip.top, m_bounds[1]);
    t_clip.right = std::min(t_clip.right, m_bounds[2]);
    t_clip.bottom = std::min(t_clip.bottom, m_bounds[3]);
    return t_clip;
}

TQCustomPrinterTransform TQCustomPrinterContext::baseTransform() const
{
    return {m_x_scale, 0, 0, m_y_scale, m_x_offset, m_y_offset};
}

// Sends the marks in list order, so later ones paint over earlier ones. Groups that emitMark
// accepts come back here for their children; a group that canRender refuses is drawn into a bitmap
// as a whole, children included.
void TQCustomPrinterContext::emitGroup(const TQMarkGroup *group)
{
    for (const TQMark *t_mark = group->first; t_mark != nullptr && !m_error; t_mark = t_mark->next)
    {
        if (canRender(t_mark))
        {
            emitMark(t_mark);
            continue;
        }
        // The bitmap covers the mark's clip. For a group with effects it shrinks to the part of
        // the clip that the effects can reach, which keeps the image small.
        TQRectangle t_area = t_mark->clip;
        if (t_mark->type == kTQMarkGroup && static_cast<const TQMarkGroup *>(t_mark)->effects != nullptr)
        {
            const TQMarkGroup *t_group = static_cast<const TQMarkGroup *>(t_mark);
            t_area = TQRectangleIntersect(t_mark->clip, TQBitmapEffects::computeClip(t_group->effects, t_group->shape));
        }
        // Nothing would be visible, and a bitmap with no width or height can't be drawn into, so
        // the mark is skipped without an error.
        if (IsEmptyRect(t_area))
            continue;
        if (!beginRaster(t_area))
        {
            // The loop condition sees the error, so this continue ends the loop and doesn't move
            // on to the next mark.
            m_error = true;
            continue;
        }
        uintptr_t t_handle = 0;
        {
            // The inner block ends this drawing context before endRaster copies and releases the
            // bitmap it draws on.
            TQGraphicsContext t_raster(m_raster);
            t_raster.setPrintMode();
            (void)replayMark(&t_raster, t_mark, nullptr, t_area);
            // The region handle is taken out of the drawing context and passed to endRaster, which
            // destroys it. Setting the context's copy to 0 leaves a single owner.
            t_handle = t_raster.getRasterHandle();
            t_raster.setRasterHandle(0);
        }
        endRaster(t_handle);
    }
}

// Decides between sending a mark directly and drawing it into a bitmap. Some answers are fixed by
// the mark's type; the others come from the device's can_render operations.
bool TQCustomPrinterContext::canRender(const TQMark *mark)
{
    // After an error the answer is true so that no bitmap is started; emitMark then returns
    // without doing anything.
    if (m_error)
        return true;
    TQCustomPrinterDeviceOperations const *t_ops = m_device->operations;
    switch (mark->type)
    {
    case kTQMarkPicture:
    case kTQMarkTheme:
        return false;
    case kTQMarkLink:
        return true;
    case kTQMarkImage:
    {
        TQGImageRef t_image = static_cast<const TQMarkImage *>(mark)->descriptor.image;
        // An opaque image needs no question. For any other image the device must support full
        // alpha, even if emitImage later finds that the pixels need only a mask.
        if (TQGImageIsOpaque(t_image))
            return true;
        return t_ops->can_render_image(m_device, kTQCustomPrinterImageAlpha) != 0;
    }
    case kTQMarkGroup:
    {
        const TQMarkGroup *t_group = static_cast<const TQMarkGroup *>(mark);
        int32_t t_blend = InkToBlendMode(t_group->ink);
        // The device's group record holds a blend mode, an opacity and a region, with no place for
        // effects. Such groups, and those with an unmapped ink, have to be flattened into a
        // bitmap.
        if (t_group->effects != nullptr || t_blend < 0)
            return false;
        return t_ops->can_render_group(m_device, t_blend, t_group->opacity / 255.0) != 0;
    }
    default:
        break;
    }
    if (mark->fill == nullptr)
        return true;
    if (mark->fill->gradient != nullptr)
    {
        // The kind is in the low four bits; the upper bits are ignored here. A kind outside the
        // range is refused without asking the device.
        uint8_t t_kind = mark->fill->gradient->kind & 0x0f;
        if (t_kind < kTQGradientKindLinear || t_kind > kTQGradientKindSqrtXY)
            return false;
        return t_ops->can_render_paint(m_device, kTQCustomPrinterPaintGradient, t_kind - 2) != 0;
    }
    if (mark->fill->style == kTQFillTiled)
        return t_ops->can_render_paint(m_device, kTQCustomPrinterPaintPattern, 3) != 0;
    return true;
}

// Fills in a solid or empty paint. A gradient or tiled fill returns false, which emitPath and
// emitText turn into an error for the region.
bool TQCustomPrinterContext::makePaint(const TQMark *mark, TQCustomPrinterPaint &r_paint)
{
    memset(&r_paint, 0, sizeof r_paint);
    const TQMarkFill *t_fill = mark->fill;
    if (t_fill == nullptr)
    {
        // A mark without a fill is painted solid black, since the record was zeroed just above.
        r_paint.kind = kTQCustomPrinterPaintSolid;
        return true;
    }
    if (t_fill->gradient != nullptr || t_fill->style == kTQFillTiled)
        return false;
    if (t_fill->style != kTQFillSolid)
    {
        r_paint.kind = kTQCustomPrinterPaintNone;
        return true;
    }
    r_paint.kind = kTQCustomPrinterPaintSolid;
    // Colour parts are 16-bit: 65535 becomes 1.0 and 0 stays 0.0.
    r_paint.red = t_fill->color.red / 65535.0;
    r_paint.green = t_fill->color.green / 65535.0;
    r_paint.blue = t_fill->color.blue / 65535.0;
    return true;
}

// Translates an engine path into the device's commands and points, then strokes it if the mark has
// a stroke record and fills it otherwise. One call never does both.
void TQCustomPrinterContext::emitPath(const TQMark *mark, const uint8_t *commands, uint32_t command_count,
                                      const int32_t *points, bool even_odd)
{
    // Both tables are indexed by the engine's path command. The device numbers its commands
    // differently, with close directly after end, so values can't be passed straight through. The
    // second table says how many points each command uses up.
    static const int32_t kCommandMap[] = {kTQCustomPrinterPathEnd,     kTQCustomPrinterPathMoveTo,
                                          kTQCustomPrinterPathLineTo,  kTQCustomPrinterPathCubicTo,
                                          kTQCustomPrinterPathQuadraticTo, kTQCustomPrinterPathClose};
    static const uint32_t kPointCounts[] = {0, 1, 1, 3, 2, 0};
    std::vector<int32_t> t_commands;
    std::vector<double> t_points;
    uint32_t t_point = 0;
    for (uint32_t i = 0; i < command_count; i++)
    {
        // A command beyond the known range is treated as the end of the path, which also keeps it
        // from indexing past the two tables.
        uint8_t t_command = commands[i] <= kTQFixedPathClose ? commands[i] : uint8_t(kTQFixedPathEnd);
        t_commands.push_back(kCommandMap[t_command]);
        if (t_command == kTQFixedPathEnd)
            break;
        for (uint32_t j = 0; j < kPointCounts[t_command]; j++, t_point++)
        {
            // Coordinates are fixed point with 8 fraction bits, so a stored 384 is 1.5. They stay
            // in the region's units; the scale and offset travel separately in the transform.
            t_points.push_back(points[2 * t_point] / 256.0);
            t_points.push_back(points[2 * t_point + 1] / 256.0);
        }
    }
    // The device is given no command count and relies on the end marker, so one is added when the
    // source ran out without it. An empty path becomes a lone end command.
    if (t_commands.empty() || t_commands.back() != kTQCustomPrinterPathEnd)
        t_commands.push_back(kTQCustomPrinterPathEnd);
    TQCustomPrinterPath t_path = {t_commands.data(), t_points.data()};
    TQCustomPrinterPaint t_paint;
    if (!makePaint(mark, t_paint))
    {
        m_error = true;
        return;
    }
    TQCustomPrinterTransform t_transform = baseTransform();
    TQCustomPrinterClip t_clip = deviceClip(mark->clip);
    bool t_ok;
    if (mark->stroke != nullptr)
    {
        const TQMarkStroke &t_record = *mark->stroke;
        // Defaults for a stroke record of width 0: width 1, cap 0, join 2 and miter limit 10. The
        // record's own cap, join and miter limit count only when its width is not 0; its dashes
        // are used in both cases.
        TQCustomPrinterStroke t_stroke = {1.0, 0, 2, 0, 0.0, nullptr, 10.0};
        if (t_record.width != 0)
        {
            t_stroke.width = t_record.width;
            t_stroke.cap = t_record.cap == kTQCapButt ? 0 : t_record.cap == kTQCapRound ? 1 : 2;
            t_stroke.join = t_record.join == kTQJoinBevel ? 0 : t_record.join == kTQJoinRound ? 1 : 2;
            t_stroke.miter_limit = t_record.miter_limit;
        }
        // Declared outside the copying loop because the stroke record points into this vector
        // until stroke_path returns.
        std::vector<double> t_dashes;
        if (t_record.dashes != nullptr)
            for (uint16_t i = 0; i < t_record.dash_count; i++)
                t_dashes.push_back(t_record.dashes[i]);
        t_stroke.dash_count = uint32_t(t_dashes.size());
        t_stroke.dash_offset = t_record.dash_offset;
        t_stroke.dashes = t_dashes.data();
        t_ok = m_device->operations->stroke_path(m_device, &t_path, &t_stroke, &t_paint, &t_transform, &t_clip) != 0;
    }
    else
        t_ok = m_device->operations->fill_path(m_device, &t_path, even_odd ? 1 : 0, &t_paint, &t_transform,
                                                &t_clip) != 0;
    if (!t_ok)
        m_error = true;
}

// Takes ownership of the outline and releases it after sending. A null outline, from a create call
// that failed, becomes an error here, so emitMark can pass the result on unchecked.
void TQCustomPrinterContext::emitOutline(const TQMark *mark, TQFixedPath *outline, bool even_odd)
{
    if (outline == nullptr)
    {
        m_error = true;
        return;
    }
    uint32_t t_commands, t_points;
    TQFixedPathGetCounts(outline, t_commands, t_points);
    emitPath(mark, outline->commands, t_commands, outline->points, even_odd);
    TQFixedPathRelease(outline);
}

namespace
{

TQFontTable *NoFontTable()
{
    return nullptr;
}

// Until TQCustomPrinterSetFontTableSeam installs a source this answers null, and emitText then
// reports an error for any text mark it tries to send.
TQFontTable *(*s_font_table)() = NoFontTable;

// What every glyph run of one text mark shares on its way to the device.
struct TextEmission
{
    TQCustomPrinterDevice *device;
    double size;
    const TQCustomPrinterPaint *paint;
    const TQCustomPrinterTransform *transform;
    const TQCustomPrinterClip *clip;
    // Starts true and turns false with the first run the device refuses. The callback returns
    // nothing, so this is how emitText learns of the failure.
    bool ok;
};

// A run goes to the device as its glyphs, its text in UTF-8 and, per byte,
// the cluster of the unit where the byte's character starts.
void EmitGlyphRun(void *context, const TQFontGlyphRun &run)
{
    TextEmission &t_emission = *static_cast<TextEmission *>(context);
    // Shaping may still deliver runs after one has failed; they are ignored so that a later
    // success can't hide the failure.
    if (!t_emission.ok)
        return;
    std::string t_text;
    std::vector<uint32_t> t_clusters;
    // Steps by character, not by unit. A unit below 0x80 gives one byte; a surrogate pair takes
    // two units and gives four bytes. A surrogate without its partner is passed to the encoder as
    // a single unit.
    for (uindex_t u = 0; u < run.char_count;)
    {
        // A surrogate pair is one character.
        uindex_t t_units = run.chars[u] >= 0xD800 && run.chars[u] < 0xDC00 && u + 1 < run.char_count &&
                                   run.chars[u + 1] >= 0xDC00 && run.chars[u + 1] < 0xE000
                               ? 2
                               : 1;
        uint8_t t_bytes[4];
        uindex_t t_count = TQUTF16EncodeToUTF8(run.chars + u, t_units, t_bytes, sizeof(t_bytes));
        t_text.append(reinterpret_cast<const char *>(t_bytes), t_count);
        // Repeats the cluster of the character's first unit for each of its bytes, so t_clusters
        // keeps the same length as t_text. A two-byte character in cluster 5 adds 5, 5.
        t_clusters.insert(t_clusters.end(), t_count, run.clusters[u]);
        u += t_units;
    }
    std::vector<TQCustomPrinterGlyph> t_glyphs;
    t_glyphs.reserve(run.glyph_count);
    for (uindex_t i = 0; i < run.glyph_count; i++)
        t_glyphs.push_back({run.glyphs[i].glyph, run.glyphs[i].x, run.glyphs[i].y});
    // The face and font records, like the glyph and cluster arrays, live only for this call, so a
    // device that needs them later has to copy them.
    TQCustomPrinterFace t_face = {run.face.path, run.face.index, run.face.embolden ? 1 : 0, run.face.oblique ? 1 : 0};
    TQCustomPrinterFont t_font = {t_emission.size, &t_face};
    t_emission.ok = t_emission.device->operations->draw_glyphs(
                        t_emission.device, t_glyphs.data(), uint32_t(t_glyphs.size()), t_text.c_str(),
                        uint32_t(t_text.size()), t_clusters.data(), &t_font, t_emission.paint, t_emission.transform,
                        t_emission.clip) != 0;
}

}  // namespace

// Passing null puts back the default source, so s_font_table can be called without a check.
void TQCustomPrinterSetFontTableSeam(TQFontTable *(*font_table)())
{
    s_font_table = font_table != nullptr ? font_table : NoFontTable;
}

// Shapes the mark's text with the font table and sends the resulting runs through EmitGlyphRun.
// Missing characters, length or font mean there is nothing to draw and are no error; a failed
// conversion, missing platform font or missing font table is one.
void TQCustomPrinterContext::emitText(const TQMarkText *mark)
{
    if (mark->chars == nullptr || mark->length == 0 || mark->font == nullptr)
        return;
    // Native characters become UTF-16 units first.
    TQStringRef t_string = nullptr;
    bool t_ok = mark->wide != 0
                    ? TQStringCreateWithChars(static_cast<const unichar_t *>(mark->chars), mark->length, t_string)
                    : TQStringCreateWithNativeChars(static_cast<const char_t *>(mark->chars), mark->length, t_string);
    unichar_t *t_units = nullptr;
    uindex_t t_count = 0;
    t_ok = t_ok && TQStringConvertToUnicode(t_string, t_units, t_count);
    TQPlatformFont *t_platform_font = TQFontGetPlatformFont(mark->font);
    TQFontTable *t_table = s_font_table();
    if (t_ok && t_platform_font != nullptr && t_table != nullptr)
    {
        TQCustomPrinterPaint t_paint;
        // The offset includes the mark's own position because glyph positions are counted from the
        // text origin. With scale 2, offset 30 and mark x 10, the origin lands on 50.
        TQCustomPrinterTransform t_transform = {m_x_scale, 0, 0, m_y_scale, m_x_scale * mark->x + m_x_offset,
                                                m_y_scale * mark->y + m_y_offset};
        TQCustomPrinterClip t_clip = deviceClip(mark->clip);
        TextEmission t_emission = {m_device, double(t_platform_font->size), &t_paint, &t_transform, &t_clip, true};
        // makePaint has to run first: the callback reads t_paint through a pointer while shapeText
        // is running. The last test catches a run that the device refused although shaping itself
        // succeeded.
        t_ok = makePaint(mark, t_paint) &&
               t_table->shapeText(t_units, t_count, t_platform_font, EmitGlyphRun, &t_emission) && t_emission.ok;
    }
    else
        t_ok = false;
    if (t_string != nullptr)
        TQValueRelease(t_string);
    TQMemoryDeallocate(t_units);
    if (!t_ok)
        m_error = true;
}

// Repacks the image's pixels for the device, works out how much transparency they hold and sends
// them with a transform to page units. endRaster uses it too, for marks that were drawn into a
// bitmap.
void TQCustomPrinterContext::emitImage(const TQMarkImage *mark)
{
    const TQImageDescriptor &t_descriptor = mark->descriptor;
    TQGRaster t_raster;
    if (!TQGImageGetRaster(t_descriptor.image, t_raster))
    {
        m_error = true;
        return;
    }
    // Rows packed, bytes red, green, blue, alpha.
    uint32_t t_width = t_raster.width, t_height = t_raster.height;
    // The extra byte keeps the request above zero for an empty image, where malloc(0) might return
    // null and look like a failure.
    uint8_t *t_pixels = static_cast<uint8_t *>(malloc(size_t(t_width) * t_height * 4 + 1));
    if (t_pixels == nullptr)
    {
        m_error = true;
        return;
    }
    bool t_partial = false, t_any_alpha = false;
    for (uint32_t y = 0; y < t_height; y++)
    {
        // Source rows are found by their stride, which may be longer than the visible pixels; the
        // output rows are packed with no gap.
        const uint32_t *t_row =
            reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(t_raster.pixels) + size_t(y) * t_raster.stride);
        for (uint32_t x = 0; x < t_width; x++)
        {
            uint32_t t_pixel = t_row[x];
            // A pixel holds alpha in its top byte, then red, green and blue: 0x80402010 is written
            // as bytes 40, 20, 10, 80. In the opaque format the top byte is ignored and alpha is
            // 255. Colours are copied as they are, with no change for alpha.
            uint8_t t_alpha = t_raster.format == kTQGRasterFormatOpaque ? 255 : uint8_t(t_pixel >> 24);
            uint8_t *t_out = t_pixels + (size_t(y) * t_width + x) * 4;
            t_out[0] = uint8_t(t_pixel >> 16);
            t_out[1] = uint8_t(t_pixel >> 8);
            t_out[2] = uint8_t(t_pixel);
            t_out[3] = t_alpha;
            t_any_alpha = t_any_alpha || t_alpha != 255;
            t_partial = t_partial || (t_alpha != 0 && t_alpha != 255);
        }
    }
    // Alpha values strictly between 0 and 255 need the alpha kind. If only 0 and 255 occur, with
    // at least one 0, a mask is enough; if all are 255 the image is opaque.
    int32_t t_kind = int32_t(kTQCustomPrinterImageOpaque);
    if (t_partial)
        t_kind = int32_t(kTQCustomPrinterImageAlpha);
    else if (t_any_alpha)
        t_kind = int32_t(kTQCustomPrinterImageMasked);
    TQCustomPrinterImage t_image = {t_kind, t_descriptor.image, t_width, t_height, t_pixels, t_width * t_height * 4};
    // The descriptor's own transform, then the move from source to destination.
    TQGAffineTransform t_own = (t_descriptor.flags & kTQImageDescriptorHasTransform) != 0
                                   ? t_descriptor.transform
                                   : TQGAffineTransformMakeIdentity();
    double t_tx = double(mark->dx) - mark->sx, t_ty = double(mark->dy) - mark->sy;
    // The descriptor's scale is pixels per unit, so its inverse shrinks the image: at 4, a bitmap
    // 400 pixels wide covers 100 units. A scale of 0 counts as 1.
    double t_scale_x = t_descriptor.x_scale != 0 ? 1.0 / t_descriptor.x_scale : 1.0;
    double t_scale_y = t_descriptor.y_scale != 0 ? 1.0 / t_descriptor.y_scale : 1.0;
    // image space -> own transform -> translated -> page.
    double a = t_own.a * t_scale_x, b = t_own.b * t_scale_x, c = t_own.c * t_scale_y, d = t_own.d * t_scale_y;
    double tx = t_own.tx + t_tx, ty = t_own.ty + t_ty;
    // The device's record lists xx, xy, yx, yy, so c comes before b here. Keeping the order a, b,
    // c, d would skew any rotated image the wrong way.
    TQCustomPrinterTransform t_transform = {m_x_scale * a, m_x_scale * c, m_y_scale * b, m_y_scale * d,
                                            m_x_scale * tx + m_x_offset, m_y_scale * ty + m_y_offset};
    TQCustomPrinterClip t_clip = deviceClip(mark->clip);
    if (!m_device->operations->draw_image(m_device, &t_image, &t_transform, &t_clip))
        m_error = true;
    free(t_pixels);
}

// Sends one mark that canRender has accepted. Shapes are turned into outlines and go through
// emitOutline, and groups call back into emitGroup. Types not listed are skipped without an error.
void TQCustomPrinterContext::emitMark(const TQMark *mark)
{
    if (m_error)
        return;
    bool t_strokes = mark->stroke != nullptr;
    switch (mark->type)
    {
    case kTQMarkLine:
    {
        const TQMarkLine *t_line = static_cast<const TQMarkLine *>(mark);
        emitOutline(mark, TQFixedPathCreateLine(t_line->x1, t_line->y1, t_line->x2, t_line->y2, true), false);
        break;
    }
    case kTQMarkPolygon:
    {
        const TQMarkPolygon *t_polygon = static_cast<const TQMarkPolygon *>(mark);
        if (t_polygon->points == nullptr)
            break;
        emitOutline(mark,
                    t_polygon->closed != 0 ? TQFixedPathCreatePolygon(t_polygon->points, t_polygon->count, true)
                                           : TQFixedPathCreatePolyline(t_polygon->points, t_polygon->count, true),
                    false);
        break;
    }
    case kTQMarkText:
        emitText(static_cast<const TQMarkText *>(mark));
        break;
    case kTQMarkImage:
        emitImage(static_cast<const TQMarkImage *>(mark));
        break;
    case kTQMarkPath:
    {
        const TQMarkPath *t_path = static_cast<const TQMarkPath *>(mark);
        if (t_path->commands != nullptr)
            emitPath(mark, t_path->commands, t_path->command_count, t_path->points, t_path->even_odd != 0);
        break;
    }
    case kTQMarkRectangle:
    {
        const TQMarkRectangle *t_mark = static_cast<const TQMarkRectangle *>(mark);
        TQRectangle r = Inset(t_mark->rect, t_mark->inset);
        // A stroked rectangle one unit high or wide is sent as a single line. It ends on the last
        // unit inside the rectangle, so x 10 with width 20 runs from 10 to 29.
        if (t_strokes && r.height == 1)
            emitOutline(mark, TQFixedPathCreateLine(r.x, r.y, int16_t(r.x + r.width - 1), r.y, true), false);
        else if (t_strokes && r.width == 1)
            emitOutline(mark, TQFixedPathCreateLine(r.x, r.y, r.x, int16_t(r.y + r.height - 1), true), false);
        else
            emitOutline(mark, TQFixedPathCreateRectangle(r, t_strokes), false);
        break;
    }
    case kTQMarkRoundRectangle:
    {
        const TQMarkRoundRectangle *t_mark = static_cast<const TQMarkRoundRectangle *>(mark);
        // The mark stores a corner diameter while the path builder is given half of it, rounded
        // down.
        emitOutline(mark,
                    TQFixedPathCreateRoundRectangle(Inset(t_mark->rect, t_mark->inset), t_mark->diameter / 2,
                                                    t_strokes),
                    false);
        break;
    }
    case kTQMarkArc:
    {
        const TQMarkArc *t_mark = static_cast<const TQMarkArc *>(mark);
        TQRectangle r = Inset(t_mark->rect, t_mark->inset);
        emitOutline(mark,
                    (t_mark->flags & 1) != 0 ? TQFixedPathCreateSegment(r, t_mark->start, t_mark->angle, t_strokes)
                                             : TQFixedPathCreateArc(r, t_mark->start, t_mark->angle, t_strokes),
                    false);
        break;
    }
    case kTQMarkGroup:
    {
        const TQMarkGroup *t_group = static_cast<const TQMarkGroup *>(mark);
        int32_t t_blend = InkToBlendMode(t_group->ink);
        double t_opacity = t_group->opacity / 255.0;
        // Full opacity with blend mode 2 needs no device group, so the children are sent straight
        // to the page. The exact comparison works because 255 / 255.0 is exactly 1.0.
        if (t_opacity == 1.0 && t_blend == 2)
        {
            emitGroup(t_group);
            break;
        }
        TQCustomPrinterGroup t_record = {t_blend, t_opacity, deviceClip(mark->clip)};
        // If the device refuses the group, neither the children nor end_group are sent, so begin
        // and end stay paired.
        if (!m_device->operations->begin_group(m_device, &t_record))
        {
            m_error = true;
            break;
        }
        emitGroup(t_group);
        // Called even when a child failed, so a group that was begun is also ended.
        if (!m_device->operations->end_group(m_device))
            m_error = true;
        break;
    }
    case kTQMarkLink:
    {
        const TQMarkLink *t_link = static_cast<const TQMarkLink *>(mark);
        // The link area is mapped and trimmed like a clip, since it was recorded in the region's
        // units. A link without a target is skipped quietly.
        TQCustomPrinterClip t_area = deviceClip(t_link->area);
        if (t_link->target != nullptr && !m_device->operations->link(m_device, &t_area, t_link->target, 0))
            m_error = true;
        break;
    }
    default:
        break;
    }
}

// Creates a bitmap with 4 x 4 pixels per unit, so that a flattened mark still looks sharp in
// print. An area of 100 by 50 units gets 400 by 200 pixels. m_raster then stays set until
// endRaster releases it.
bool TQCustomPrinterContext::beginRaster(const TQRectangle &area)
{
    if (m_raster != nullptr)
        TQGContextRelease(m_raster);
    m_raster = nullptr;
    m_raster_area = area;
    m_raster_scale = 4;
    if (!TQGContextCreate(int32_t(area.width) * 4, int32_t(area.height) * 4, true, m_raster))
    {
        m_raster = nullptr;
        m_error = true;
        return false;
    }
    // Together these put the area's corner at the bitmap's origin: with the area at x 10, a point
    // at x 12 is drawn at pixel (12 - 10) * 4 = 8. Marks can therefore be replayed with their
    // normal coordinates.
    TQGContextScaleCTM(m_raster, 4.0f, 4.0f);
    TQGContextTranslateCTM(m_raster, -float(area.x), -float(area.y));
    return true;
}

// Copies the finished bitmap into an image and sends it in place of the mark. The region handle
// and the bitmap context are released on the way, also when the copy fails.
void TQCustomPrinterContext::endRaster(uintptr_t handle)
{
    if (handle != 0)
        TQRegionDestroy(reinterpret_cast<TQRegionRef>(handle));
    if (m_raster == nullptr)
    {
        m_error = true;
        return;
    }
    TQGImageRef t_image = nullptr;
    bool t_ok = TQGContextCopyImage(m_raster, t_image);
    TQGContextRelease(m_raster);
    m_raster = nullptr;
    if (!t_ok)
    {
        m_error = true;
        return;
    }
    // A temporary mark lets emitImage do the rest. Zeroing it leaves the flags clear, so no extra
    // transform applies, and the source offset at 0. The scale of 4 undoes the enlargement from
    // beginRaster, and dx, dy put the image back on its area.
    TQMarkImage t_mark{};
    t_mark.type = kTQMarkImage;
    t_mark.clip = m_raster_area;
    t_mark.descriptor.image = t_image;
    t_mark.descriptor.x_scale = 4.0f;
    t_mark.descriptor.y_scale = 4.0f;
    t_mark.width = uint16_t(m_raster_area.width * 4);
    t_mark.height = uint16_t(m_raster_area.height * 4);
    t_mark.dx = m_raster_area.x;
    t_mark.dy = m_raster_area.y;
    emitImage(&t_mark);
    // The mark only borrowed the image, so it is released here once emitImage has passed its
    // pixels to the device.
    TQGImageRelease(t_image);
}
