// EPS objects: the structuring comments, the scales that follow the size,
// the record and the placeholder drawing.

#include "engine/objects/eps-palette-magnifier/eps.h"

#include "engine/objects/image/image-object.h"
#include "engine/objects/object/interface-values.h"
#include "engine/render/draw-context.h"
#include "engine/runtime/file-handle.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// Keeps a PostScript document as a NUL-terminated byte buffer and derives from its structuring
// comments an offset, an extent and a table of page positions. setPostScript and importFile hand
// new text to preparePostScript, which edits the buffer in place, while loadRecord takes the
// derived values from the record without parsing. Size and scale follow each other both ways:
// sizeToPage computes the rectangle from extent and scale, updateScales the scale from the
// rectangle. Both rely on the static points-per-pixel values, which the default constructor
// refreshes from the display.
TQEPS *g_template_eps = nullptr;

double TQEPS::s_x_points_per_pixel = 0.75;
double TQEPS::s_y_points_per_pixel = 0.75;

namespace
{

// Records newer than this carry the current page and the page table; loadRecord does not look for
// them in others.
constexpr uint32_t kStackFileVersion1300 = 1300;
constexpr uint32_t kToolHelp = 10;

// Screen points per pixel from the display's size; 96 pixels an inch when
// there is no display to ask.
double PointsPerPixel(uint16_t millimetres, uint16_t pixels)
{
    // Zero pixels would divide by zero, and zero millimetres would give a result of 0, by which
    // sizeToPage later divides.
    if (millimetres == 0 || pixels == 0)
        return 0.75;
    // A display 508 mm wide with 1920 pixels gives 508 * 72 / (1920 * 25.4) = 0.75.
    return millimetres * 72.0 / (pixels * 25.4);
}

// Caseless search from `from`; the position or `size` when absent.
uint32_t Find(const uint8_t *bytes, uint32_t size, uint32_t from, const char *what)
{
    uint32_t t_length = uint32_t(std::strlen(what));
    // Returning `size` means "not found", so callers test the result with `< m_size`. An empty
    // document takes this exit too.
    if (t_length > size)
        return size;
    for (uint32_t i = from; i + t_length <= size; i++)
    {
        uint32_t j = 0;
        // Both arguments are unsigned bytes, since tolower is undefined for negative values other
        // than EOF.
        while (j < t_length && std::tolower(bytes[i + j]) == std::tolower(uint8_t(what[j])))
            j++;
        if (j == t_length)
            return i;
    }
    return size;
}

uint32_t ReadLE32(const uint8_t *bytes)
{
    // Least significant byte first whatever the machine's own order: 1E 01 00 00 reads as 286.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Numbers of the file may be anything strtod reads, "nan" included.
int16_t ToInt16(double value)
{
    // clamp lets a NaN through, and converting one to an integer is undefined.
    if (std::isnan(value))
        return 0;
    return int16_t(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

uint16_t ToUInt16(double value)
{
    if (std::isnan(value))
        return 0;
    // Clamping comes before the cast, so 70000 becomes 65535 and -5 becomes 0 instead of wrapping.
    return uint16_t(std::clamp(std::trunc(value), 0.0, 65535.0));
}

// A scale as the record keeps it: times 65535, within 32 bits. A scale read
// from a record is n / 65535, which times 65535 may fall just short of n:
// truncating that would lose a unit at every save.
int32_t ScaleToFixed(double scale)
{
    double t_product = scale * 65535;
    double t_nearest = std::round(t_product);
    // Only products within a millionth of a whole number are rounded. The default 0.5 gives
    // 32767.5 and is truncated to 32767; read back as 32767 / 65535 it multiplies to about 32767
    // again and is rounded to just that, so later saves keep the value.
    double t_value = std::fabs(t_product - t_nearest) < 1e-6 ? t_nearest : std::trunc(t_product);
    // Written as a negation so that a NaN, for which every comparison is false, also ends here and
    // never reaches the cast.
    if (!(t_value > -2147483648.0))
        return INT32_MIN;
    return t_value < 2147483647.0 ? int32_t(t_value) : INT32_MAX;
}

}  // namespace

TQEPS::TQEPS()
{
    setFlag(true, kTQEPSFlagConstructed);
    if (g_ui_driver != nullptr)
    {
        // These are shared by all EPS objects and must be set before sizeToPage below divides by
        // them.
        s_x_points_per_pixel = PointsPerPixel(g_ui_driver->getWidthMM(), g_ui_driver->getWidth());
        s_y_points_per_pixel = PointsPerPixel(g_ui_driver->getHeightMM(), g_ui_driver->getHeight());
    }
    // A single zero byte with m_size still 0 makes the empty document a valid empty string.
    if (TQMemoryAllocateZeroedArray(1, m_postscript))
        m_postscript[0] = 0;
    sizeToPage();
}

TQEPS::TQEPS(const TQEPS &source)
    : TQControl(source),
      m_x_scale(source.m_x_scale),
      m_y_scale(source.m_y_scale),
      m_reserved(source.m_reserved),
      m_x_offset(source.m_x_offset),
      m_y_offset(source.m_y_offset),
      m_x_extent(source.m_x_extent),
      m_y_extent(source.m_y_extent),
      m_current_page(source.m_current_page)
{
    // Out of memory the copy is empty rather than broken.
    if (TQMemoryAllocateZeroedArray(uindex_t(uint64_t(source.m_size) + 1), m_postscript))
    {
        // Only m_size bytes are copied; the zeroed allocation supplies the terminator.
        if (source.m_postscript != nullptr)
            std::memcpy(m_postscript, source.m_postscript, source.m_size);
        m_size = source.m_size;
    }
    if (source.m_prolog != nullptr)
    {
        size_t t_length = std::strlen(source.m_prolog);
        m_prolog = new (std::nothrow) char[t_length + 1];
        if (m_prolog != nullptr)
            std::memcpy(m_prolog, source.m_prolog, t_length + 1);
    }
    // The count is set only once the table exists, so a nonzero m_page_count always comes with a
    // table here.
    if (source.m_page_count != 0 && TQMemoryAllocateZeroedArray(source.m_page_count, m_page_offsets))
    {
        std::copy(source.m_page_offsets, source.m_page_offsets + source.m_page_count, m_page_offsets);
        m_page_count = source.m_page_count;
    }
    // Out of memory the copy goes without its preview.
    if (source.m_preview != nullptr)
        setPreview(new (std::nothrow) TQImage(*source.m_preview));
    else
        setFlag(false, kTQEPSFlagPreview);
}

// Ownership passes to this object and the former image is deleted first, so the argument must not
// be the image already held. The flag is kept in step with the pointer because loadRecord uses it
// to tell whether an image follows.
void TQEPS::setPreview(TQImage *image)
{
    delete m_preview;
    m_preview = image;
    if (image != nullptr)
        image->setOwner(this);
    setFlag(image != nullptr, kTQEPSFlagPreview);
}

TQEPS::~TQEPS()
{
    TQMemoryDeallocate(m_postscript);
    // The prolog comes from new[], the buffer and page table from the TQMemory allocator, so each
    // needs its own way of being freed.
    delete[] m_prolog;
    TQMemoryDeallocate(m_page_offsets);
    delete m_preview;
}

// Returns null when memory runs out; the copy is placed only if `place` is set.
TQControl *TQEPS::clone(bool place, uint32_t creation_code, bool hidden)
{
    TQEPS *t_copy = new (std::nothrow) TQEPS(*this);
    if (t_copy == nullptr)
        return nullptr;
    if (place)
        t_copy->placeNew(creation_code, hidden);
    return t_copy;
}

// ---- PostScript ----

bool TQEPS::setPostScript(const uint8_t *bytes, uint32_t size)
{
    uint8_t *t_buffer = nullptr;
    // The terminator is counted in 64 bits: a size of 0xFFFFFFFF must not
    // wrap to an empty buffer.
    uint64_t t_needed = uint64_t(size) + 1;
    if (t_needed > UINT32_MAX || !TQMemoryAllocateZeroedArray(uindex_t(t_needed), t_buffer))
        return false;
    // The bytes are copied before the old buffer is freed, so they may come from this object's own
    // document. On failure the current document stays as it was.
    if (size != 0)
        std::memcpy(t_buffer, bytes, size);
    TQMemoryDeallocate(m_postscript);
    m_postscript = t_buffer;
    m_size = size;
    preparePostScript();
    return true;
}

bool TQEPS::importFile(TQStringRef name, TQFileHandle *handle)
{
    uint64_t t_size = handle->getSize();
    // Staying below UINT32_MAX leaves room for the terminator in a 32-bit count.
    if (t_size >= UINT32_MAX)
        return false;
    uint8_t *t_buffer = nullptr;
    if (!TQMemoryAllocateZeroedArray(uindex_t(t_size + 1), t_buffer))
        return false;
    uindex_t t_read = 0;
    // A short read counts as a failure, and the current document has not been touched yet. An
    // empty file is accepted without reading.
    if (t_size != 0 && (!handle->read(t_buffer, uindex_t(t_size), t_read) || t_read != t_size))
    {
        TQMemoryDeallocate(t_buffer);
        return false;
    }
    TQMemoryDeallocate(m_postscript);
    m_postscript = t_buffer;
    m_size = uint32_t(t_size);

    uindex_t t_length = TQStringGetLength(name);
    uindex_t t_start = 0;
    // Ends just past the last slash: "/art/logo.eps" gives 5 and the name "logo.eps". Without a
    // slash the whole string is used.
    for (uindex_t i = 0; i < t_length; i++)
        if (TQStringGetCharAtIndex(name, i) == '/')
            t_start = i + 1;
    TQStringRef t_last = nullptr;
    TQNameRef t_name = nullptr;
    bool t_named = TQStringCopySubstring(name, TQRange{t_start, t_length - t_start}, t_last) &&
                   TQNameCreateAndRelease(t_last, t_name);
    if (t_named)
    {
        setName(t_name);
        TQValueRelease(t_name);
    }
    preparePostScript();
    sizeToPage();
    // Reports whether the name was made; the new document is already in place either way.
    return t_named;
}

// Strips the DOS header and the embedded preview, then reads the bounding box and builds the page
// table. The order matters: both cuts shift the text, so page offsets taken earlier would point to
// the wrong places. The scales are left alone.
void TQEPS::preparePostScript()
{
    // These values stand when the document has no bounding box or an unreadable one.
    m_x_offset = m_y_offset = 0;
    m_x_extent = 612;
    m_y_extent = 792;
    if (m_postscript == nullptr)
        return;
    // The DOS header: the PostScript section lies at an offset, for a length,
    // both checked against the data in 64 bits.
    if (m_size >= 12 && m_postscript[0] == 0xC5)
    {
        uint64_t t_offset = ReadLE32(m_postscript + 4);
        uint64_t t_length = ReadLE32(m_postscript + 8);
        if (t_offset > m_size)
            t_offset = m_size;
        // With 100 bytes of data, an offset of 30 and a length of 90, the length is cut to 70. The
        // terminator written below therefore stays inside the buffer.
        if (t_offset + t_length > m_size)
            t_length = m_size - t_offset;
        // Source and destination may overlap, which memcpy does not allow.
        std::memmove(m_postscript, m_postscript + t_offset, size_t(t_length));
        m_size = uint32_t(t_length);
        m_postscript[m_size] = 0;
    }
    uint32_t t_begin = Find(m_postscript, m_size, 0, "\n%%BeginPreview:");
    if (t_begin < m_size)
    {
        uint32_t t_end = Find(m_postscript, m_size, t_begin, "\n%%EndPreview");
        // A preview without its end comment is left in the text.
        if (t_end < m_size)
        {
            // 13 is the length of the end marker with its leading newline. With the begin marker
            // at 40 and the end marker at 200, bytes 40 to 212 go and m_size drops by 173.
            uint32_t t_cut_end = t_end + 13;
            std::memmove(m_postscript + t_begin, m_postscript + t_cut_end, m_size - t_cut_end);
            m_size -= t_cut_end - t_begin;
            m_postscript[m_size] = 0;
        }
    }
    uint32_t t_box = Find(m_postscript, m_size, 0, "\n%%BoundingBox:");
    if (t_box < m_size)
    {
        // 15 is the length of the marker with its newline. When "(atend)" follows after one more
        // character, the values stand in a later comment, so the search resumes behind this one.
        uint32_t t_after = t_box + 15;
        if (t_after + 1 + 7 <= m_size && std::memcmp(m_postscript + t_after + 1, "(atend)", 7) == 0)
            t_box = Find(m_postscript, m_size, t_after, "\n%%BoundingBox:");
    }
    if (t_box < m_size)
    {
        // The data ends with a NUL, so strtod stops within it.
        const char *t_cursor = reinterpret_cast<const char *>(m_postscript) + t_box + 15;
        double t_numbers[4];
        bool t_all = true;
        for (double &t_number : t_numbers)
        {
            char *t_end = nullptr;
            t_number = std::strtod(t_cursor, &t_end);
            // strtod leaves the end at the start when it reads no number, so one missing value
            // clears t_all for good.
            t_all = t_all && t_end != t_cursor;
            t_cursor = t_end;
        }
        // All four numbers are used or none. "10 20 210 320" gives offset 10, 20 and extent 200,
        // 300; a box with its corners swapped gives an extent of 0.
        if (t_all)
        {
            m_x_offset = ToInt16(t_numbers[0]);
            m_y_offset = ToInt16(t_numbers[1]);
            m_x_extent = ToUInt16(t_numbers[2] - t_numbers[0]);
            m_y_extent = ToUInt16(t_numbers[3] - t_numbers[1]);
        }
    }
    // The old table is dropped before the search, so leaving early below means no pages rather
    // than stale offsets.
    TQMemoryDeallocate(m_page_offsets);
    m_page_offsets = nullptr;
    m_page_count = 0;
    uint32_t t_count = 0;
    // A first pass counts so that the table can be allocated in one piece. The colon keeps
    // "%%Pages:" from matching, and the limit lets the count fit the 16-bit field.
    for (uint32_t t_at = Find(m_postscript, m_size, 0, "\n%%Page:"); t_at < m_size && t_count < kTQEPSPageLimit;
         t_at = Find(m_postscript, m_size, t_at + 1, "\n%%Page:"))
        t_count++;
    if (t_count == 0 || !TQMemoryAllocateZeroedArray(t_count, m_page_offsets))
        return;
    uint32_t t_index = 0;
    for (uint32_t t_at = Find(m_postscript, m_size, 0, "\n%%Page:"); t_at < m_size && t_index < t_count;
         t_at = Find(m_postscript, m_size, t_at + 1, "\n%%Page:"))
        m_page_offsets[t_index++] = t_at + 1;
    m_page_count = uint16_t(t_count);
}

// ---- geometry ----

TQRectangle TQEPS::innerRect() const
{
    if ((getFlags() & kTQObjectFlagShowBorder) != 0)
        return TQRectangleInset(getRect(), int16_t(getBorderWidth()));
    return getRect();
}

void TQEPS::sizeToPage()
{
    // The border lies outside the page area, once on each side, so it is added after scaling.
    int32_t t_border = (getFlags() & kTQObjectFlagShowBorder) != 0 ? 2 * getBorderWidth() : 0;
    // With the default extent and scale, 0.75 points per pixel and no border, this gives 612 * 0.5
    // / 0.75 = 408 wide and 528 high.
    double t_width = std::trunc(m_x_extent * m_x_scale / s_x_points_per_pixel) + t_border;
    double t_height = std::trunc(m_y_extent * m_y_scale / s_y_points_per_pixel) + t_border;
    TQRectangle t_rect = getRect();
    t_rect.width = ToUInt16(t_width);
    t_rect.height = ToUInt16(t_height);
    // Calls the base method because the override would run updateScales and recompute the scales
    // from the truncated size.
    TQControl::setRect(t_rect);
}

void TQEPS::updateScales()
{
    TQRectangle t_inner = innerRect();
    // An extent of 0 is replaced by 1 to avoid dividing by zero.
    double t_x_extent = m_x_extent != 0 ? m_x_extent : 1, t_y_extent = m_y_extent != 0 ? m_y_extent : 1;
    if ((getFlags() & kTQEPSFlagScaleIndependently) != 0)
    {
        m_x_scale = t_inner.width * s_x_points_per_pixel / t_x_extent;
        m_y_scale = t_inner.height * s_y_points_per_pixel / t_y_extent;
        return;
    }
    // Compares the proportions by cross-multiplying and takes the tighter side, so the page fits.
    // For 300 x 200 pixels and an extent of 600 x 800, 240000 is not below 120000, so the height
    // decides: 200 * 0.75 / 800 = 0.1875.
    if (double(t_inner.width) * t_y_extent < t_x_extent * t_inner.height)
        m_x_scale = m_y_scale = t_inner.width * s_x_points_per_pixel / t_x_extent;
    else
        m_x_scale = m_y_scale = t_inner.height * s_x_points_per_pixel / t_y_extent;
}

void TQEPS::setRect(const TQRectangle &rect)
{
    // Compared before the base call replaces the rectangle. A plain move keeps the scales,
    // including those given through setScales.
    bool t_resized = rect.width != getRect().width || rect.height != getRect().height;
    TQControl::setRect(rect);
    if (t_resized)
        updateScales();
}

// ---- drawing and mouse ----

void TQEPS::draw(TQDrawContext *context, TQRectangle, bool, bool)
{
    TQRectangle t_inner = innerRect();
    if ((getFlags() & kTQObjectFlagOpaque) != 0)
    {
        setDrawColor(context, 1, false, false, false);
        context->fillRect(t_inner, false);
    }
    // The two diagonals appear only while the object is being moved or resized.
    if ((getState() & (kTQControlStateMoving | kTQControlStateResizing)) != 0)
    {
        static const uint8_t s_dashes[2] = {4, 4};
        context->setLineAttributes(0, 2, kTQCapButt, kTQJoinBevel);
        context->setForeground(context->getBlack());
        context->setBackground(context->getWhite());
        context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
        context->setDashes(0, s_dashes, 2);
        int16_t t_right = int16_t(t_inner.x + t_inner.width), t_bottom = int16_t(t_inner.y + t_inner.height);
        const TQSegment t_cross[2] = {{t_inner.x, t_inner.y, t_right, t_bottom}, {t_inner.x, t_bottom, t_right, t_inner.y}};
        context->drawSegments(t_cross, 2);
        // The context outlives this call, so solid lines and the gray background are set again for
        // whatever is drawn next, starting with the border.
        context->setLineAttributes(0, kTQLineStyleSolid, kTQCapButt, kTQJoinBevel);
        context->setBackground(context->getBackgroundGray());
    }
    if ((getFlags() & kTQObjectFlagShowBorder) != 0)
    {
        if ((getFlags() & kTQObjectFlagThreeD) != 0)
            draw3DBorder(context, getRect(), 2, getBorderWidth());
        else
            drawBorder(context, getRect(), getBorderWidth());
    }
}

bool TQEPS::mouseDown(uint16_t button)
{
    // A second button pressed while one is held is ignored until mouseUp clears the state.
    if ((getState() & kTQControlStatePressed) != 0)
        return false;
    setState(true, kTQControlStatePressed);
    uint32_t t_tool = getStackTool();
    if (button == 1)
    {
        // Button 1 depends on the tool: browse sends the message, pointer starts an edit drag, and
        // help waits for mouseUp. Other tools leave the click unhandled.
        if (t_tool == kTQToolBrowse)
            (void)TQObjectSendMessageWithString(this, TQNAME("mouseDown"), TQSTR("1"));
        else if (t_tool == kTQToolPointer)
            (void)startEditDrag(true);
        else if (t_tool != kToolHelp)
            return false;
        return true;
    }
    if (button == 2 || button == 3)
        (void)TQObjectSendMessageWithInteger(this, TQNAME("mouseDown"), button);
    return true;
}

bool TQEPS::mouseUp(uint16_t button, bool release)
{
    // A release without a press that this object saw is not its concern.
    if ((getState() & kTQControlStatePressed) == 0)
        return false;
    setState(false, kTQControlStatePressed);
    uint32_t t_tool = getStackTool();
    if (button == 1 && t_tool == kTQToolPointer)
    {
        endEditDrag(true, release);
        return true;
    }
    if (button == 1 && t_tool == kToolHelp)
    {
        handleHelpKey();
        return true;
    }
    if (button == 1 && t_tool != kTQToolBrowse)
        return false;
    if (button >= 1 && button <= 3)
    {
        // `release` forces "mouseRelease" even when the pointer is inside; otherwise the last
        // mouse position decides between the two messages.
        bool t_inside = !release && TQRectangleContainsPoint(getRect(), getLastMouseX(), getLastMouseY());
        (void)TQObjectSendMessageWithInteger(this, TQNAME(t_inside ? "mouseUp" : "mouseRelease"), button);
    }
    return true;
}

// ---- the record ----

uint32_t TQEPS::saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version)
{
    // The flag announces the image's record.
    setFlag(m_preview != nullptr, kTQEPSFlagPreview);
    // Each step runs only while the status is still success, so the first failure is what gets
    // returned. The field order must match loadRecord, which starts after this tag.
    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagEPS, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQObject::saveRecord(handle, part, force_extended, version);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt32(m_size, handle);
    if (t_status == kTQStreamStatusSuccess && m_size != 0)
        t_status = TQFileHandleWriteBlock(m_postscript, 1, m_size, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteCString(m_prolog != nullptr ? m_prolog : "", 2, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteInt32(ScaleToFixed(m_x_scale), handle);
    // The second scale is written only when the scales are independent; otherwise loadRecord uses
    // the first for both.
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQEPSFlagScaleIndependently) != 0)
        t_status = TQFileHandleWriteInt32(ScaleToFixed(m_y_scale), handle);
    const int16_t t_signed[3] = {m_reserved, m_x_offset, m_y_offset};
    for (int16_t t_value : t_signed)
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteInt16(t_value, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(m_x_extent, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(m_y_extent, handle);
    if (t_status == kTQStreamStatusSuccess && m_preview != nullptr)
        t_status = m_preview->saveRecord(handle, part, force_extended, version);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(m_current_page, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(m_page_count, handle);
    for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < m_page_count; i++)
        t_status = TQFileHandleWriteUInt32(m_page_offsets[i], handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = saveCustomPropertySets(handle, version);
    return t_status;
}

uint32_t TQEPS::loadRecord(TQFileHandle *handle, uint32_t version)
{
    // Must come first, as the flags tested further down decide which optional fields follow.
    uint32_t t_status = TQObject::loadRecord(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    uint32_t t_size = 0;
    t_status = TQFileHandleReadUInt32(t_size, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // A size beyond what the stream still holds is malformed, not a reason
    // to allocate it (and size + 1 must not wrap).
    uint64_t t_left = handle->getSize() - std::min(handle->getSize(), handle->tell());
    if (uint64_t(t_size) > t_left)
        return kTQStreamStatusError;
    uint8_t *t_buffer = nullptr;
    if (!TQMemoryAllocateZeroedArray(uindex_t(uint64_t(t_size) + 1), t_buffer))
        return kTQStreamStatusError;
    if (t_size != 0)
        t_status = TQFileHandleReadBlock(t_buffer, t_size, handle);
    if (t_status != kTQStreamStatusSuccess)
    {
        TQMemoryDeallocate(t_buffer);
        return t_status;
    }
    // The old buffer is given up only after the new one has been read completely.
    TQMemoryDeallocate(m_postscript);
    m_postscript = t_buffer;
    m_size = t_size;
    char *t_prolog = nullptr;
    t_status = TQFileHandleReadCString(2, t_prolog, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    delete[] m_prolog;
    m_prolog = t_prolog;
    int32_t t_scale = 0;
    t_status = TQFileHandleReadInt32(t_scale, handle);
    m_x_scale = m_y_scale = t_scale / 65535.0;
    // Without the flag no second number is in the record, and reading one would shift all later
    // fields.
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQEPSFlagScaleIndependently) != 0)
    {
        t_status = TQFileHandleReadInt32(t_scale, handle);
        m_y_scale = t_scale / 65535.0;
    }
    for (int16_t *t_value : {&m_reserved, &m_x_offset, &m_y_offset})
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleReadInt16(*t_value, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt16(m_x_extent, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt16(m_y_extent, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    if ((getFlags() & kTQEPSFlagPreview) != 0)
    {
        // The image's record, with its own tag.
        uint8_t t_tag = 0;
        t_status = TQFileHandleReadUInt8(t_tag, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        if (t_tag != kTQRecordTagImage)
            return kTQStreamStatusError;
        TQImage *t_preview = static_cast<TQImage *>(TQImageCreate());
        if (t_preview == nullptr)
            return kTQStreamStatusError;
        t_preview->setOwner(this);
        t_status = t_preview->loadRecord(handle, version);
        if (t_status != kTQStreamStatusSuccess)
        {
            // The image does not belong to this object until setPreview, so a failed load has to
            // delete it here.
            delete t_preview;
            return t_status;
        }
        setPreview(t_preview);
    }
    if (version > kStackFileVersion1300)
    {
        uint16_t t_count = 0;
        t_status = TQFileHandleReadUInt16(m_current_page, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleReadUInt16(t_count, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        t_left = handle->getSize() - std::min(handle->getSize(), handle->tell());
        // Each offset takes 4 bytes, so a count of 100 needs 400 bytes left in the stream before
        // anything is allocated.
        if (uint64_t(t_count) * 4 > t_left)
            return kTQStreamStatusError;
        uint32_t *t_offsets = nullptr;
        if (t_count != 0 && !TQMemoryAllocateZeroedArray(t_count, t_offsets))
            return kTQStreamStatusError;
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < t_count; i++)
            t_status = TQFileHandleReadUInt32(t_offsets[i], handle);
        if (t_status != kTQStreamStatusSuccess)
        {
            TQMemoryDeallocate(t_offsets);
            return t_status;
        }
        // Table and count are replaced together after every offset was read. A count of 0 leaves a
        // null table.
        TQMemoryDeallocate(m_page_offsets);
        m_page_offsets = t_offsets;
        m_page_count = t_count;
    }
    return loadCustomPropertySets(handle, version);
}
