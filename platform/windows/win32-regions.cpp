#if defined(_WIN32)

#include "platform/windows/win32-regions.h"

#include "engine/objects/image/formats/image-bitmap.h"
#include "platform/windows/win32-ui-driver.h"

#include "foundation/memory.h"

namespace
{

bool AddRegionRect(HRGN region, const TQWin32RegionRect &rect)
{
    HRGN t_part = CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
    if (t_part == nullptr)
        return false;
    bool t_ok = CombineRgn(region, region, t_part, RGN_OR) != ERROR;
    DeleteObject(t_part);
    return t_ok;
}

// A region's rectangles as GDI keeps them, in a block the holder frees.
class RegionData
{
public:
    RegionData() = default;
    RegionData(const RegionData &) = delete;
    RegionData &operator=(const RegionData &) = delete;
    ~RegionData() { TQMemoryDeallocate(m_data); }

    [[nodiscard]] bool read(HRGN region)
    {
        DWORD t_size = GetRegionData(region, 0, nullptr);
        if (t_size == 0 || !TQMemoryAllocate(t_size, m_data))
            return false;
        m_size = t_size;
        return GetRegionData(region, t_size, m_data) == t_size;
    }
    RGNDATA *get() const { return m_data; }
    DWORD size() const { return m_size; }

private:
    RGNDATA *m_data = nullptr;
    DWORD m_size = 0;
};

constexpr size_t kBatchBufferSize = sizeof(RGNDATAHEADER) + kTQWin32RegionBatch * sizeof(RECT);

struct MaskRegion
{
    HRGN result;
    RGNDATA *buffer;
};

// One batch of runs as a region, added to the result.
bool AddRunBatch(const TQWin32RegionRect *rects, uint32_t count, const TQWin32RegionRect &bounds, void *context)
{
    MaskRegion *t_mask = static_cast<MaskRegion *>(context);
    size_t t_size = sizeof(RGNDATAHEADER) + size_t(count) * sizeof(RECT);
    if (t_size > kBatchBufferSize)
        return false;
    RGNDATA *t_data = t_mask->buffer;
    t_data->rdh.dwSize = sizeof(RGNDATAHEADER);
    t_data->rdh.iType = RDH_RECTANGLES;
    t_data->rdh.nCount = count;
    t_data->rdh.nRgnSize = 0;
    t_data->rdh.rcBound = RECT{bounds.left, bounds.top, bounds.right, bounds.bottom};
    RECT *t_rects = reinterpret_cast<RECT *>(t_data->Buffer);
    for (uint32_t i = 0; i < count; i++)
        t_rects[i] = RECT{rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
    HRGN t_part = ExtCreateRegion(nullptr, DWORD(t_size), t_data);
    if (t_part == nullptr)
        return false;
    bool t_ok = CombineRgn(t_mask->result, t_mask->result, t_part, RGN_OR) != ERROR;
    DeleteObject(t_part);
    return t_ok;
}

}  // namespace

bool TQWin32RegionCreate(HRGN &r_region)
{
    r_region = CreateRectRgn(0, 0, 0, 0);
    return r_region != nullptr;
}

void TQWin32RegionDestroy(HRGN region)
{
    if (region != nullptr)
        DeleteObject(region);
}

bool TQWin32RegionOffset(HRGN region, int32_t dx, int32_t dy)
{
    return OffsetRgn(region, dx, dy) != ERROR;
}

bool TQWin32RegionAddRect(HRGN region, const TQRectangle &rect)
{
    return AddRegionRect(region, TQWin32ClampRegionRect(rect.x, rect.y, rect.width, rect.height));
}

bool TQWin32RegionForEachRect(HRGN region, TQWin32RegionRectCallback callback, void *context)
{
    RegionData t_data;
    if (!t_data.read(region))
        return false;
    const RGNDATA *t_region = t_data.get();
    const RECT *t_rects = reinterpret_cast<const RECT *>(t_region->Buffer);
    for (DWORD i = 0; i < t_region->rdh.nCount; i++)
    {
        const RECT &t_rect = t_rects[i];
        TQRectangle t_engine = TQRectangleClampFromIntegerRect(
            {t_rect.left, t_rect.top, t_rect.right - t_rect.left, t_rect.bottom - t_rect.top});
        if (!callback(context, t_engine))
            return false;
    }
    return true;
}

bool TQWin32RegionToGraphicsRegion(HRGN region, TQRegionRef &r_region)
{
    TQRegionRef t_region = nullptr;
    if (!TQRegionCreate(t_region))
        return false;
    bool t_ok = TQWin32RegionForEachRect(
        region,
        [](void *context, const TQRectangle &rect) {
            TQRegionAddRect(static_cast<TQRegionRef>(context), rect);
            return true;
        },
        t_region);
    if (!t_ok)
    {
        TQRegionDestroy(t_region);
        return false;
    }
    r_region = t_region;
    return true;
}

bool TQWin32RegionFromGraphicsRegion(TQRegionRef region, HRGN &r_region)
{
    HRGN t_region = nullptr;
    if (!TQWin32RegionCreate(t_region))
        return false;
    bool t_ok = TQGRegionIterate(
        region,
        [](void *context, const TQGIntegerRectangle *rect) {
            return AddRegionRect(static_cast<HRGN>(context),
                                 TQWin32ClampRegionRect(rect->x, rect->y, rect->width, rect->height));
        },
        t_region);
    if (!t_ok)
    {
        TQWin32RegionDestroy(t_region);
        return false;
    }
    r_region = t_region;
    return true;
}

bool TQWin32SelectClipRegion(TQRegionRef region, HDC dc)
{
    HRGN t_logical = nullptr;
    if (!TQWin32RegionFromGraphicsRegion(region, t_logical))
        return false;
    RegionData t_data;
    bool t_read = t_data.read(t_logical);
    TQWin32RegionDestroy(t_logical);
    if (!t_read)
        return false;
    RGNDATA *t_region = t_data.get();
    // Each rectangle is two points.
    if (t_region->rdh.nCount != 0 &&
        !LPtoDP(dc, reinterpret_cast<POINT *>(t_region->Buffer), int(t_region->rdh.nCount * 2)))
        return false;
    // The bound is recomputed from the rectangles.
    t_region->rdh.rcBound = RECT{0, 0, 0, 0};
    HRGN t_device = ExtCreateRegion(nullptr, t_data.size(), t_region);
    if (t_device == nullptr)
        return false;
    bool t_ok = SelectClipRgn(dc, t_device) != ERROR;
    DeleteObject(t_device);
    return t_ok;
}

bool TQWin32SetWindowRegion(HRGN region, HWND window)
{
    SetWindowRgn(window, region, TRUE);
    return true;
}

HRGN TQWin32CreateRegionFromMask(const TQWin32Raster *raster)
{
    if (raster == nullptr)
        return nullptr;
    MaskRegion t_mask{nullptr, nullptr};
    if (!TQMemoryAllocate(kBatchBufferSize, t_mask.buffer))
        return nullptr;
    bool t_ok = TQWin32RegionCreate(t_mask.result) &&
                TQWin32ForEachOpaqueRunBatch(*raster, kTQWin32RegionBatch, AddRunBatch, &t_mask);
    TQMemoryDeallocate(t_mask.buffer);
    if (!t_ok)
    {
        TQWin32RegionDestroy(t_mask.result);
        return nullptr;
    }
    return t_mask.result;
}

HRGN TQWin32UIDriver::createRegionFromMask(const TQImageBitmap *bitmap)
{
    if (bitmap == nullptr)
        return nullptr;
    TQWin32Raster t_raster{bitmap->width, bitmap->height, bitmap->stride, bitmap->pixels, false};
    return TQWin32CreateRegionFromMask(&t_raster);
}

#endif
