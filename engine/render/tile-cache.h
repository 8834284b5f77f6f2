// The tile cache: a stack window's rendered pixels kept as square tiles, so
// that an update redraws only what changed. Each frame the owner hands in its
// layers front to back: scenery layers are flattened into shared tiles per
// cell, sprite layers keep tiles of their own; missing tiles are rendered
// through the layers' callbacks, and the visible tiles are composited back to
// front with each sprite's ink and opacity. Any failure makes the cache
// invalid; the owner then draws that update directly and the next frame
// starts from a flush.
#pragma once

#include "graphics/geometry.h"
#include "graphics/image.h"

#include <cstdint>

struct TQGContext;
struct TQTileCache;

// Draws the device rectangle (relative to a sprite's corner for a sprite)
// into the context; false makes the cache invalid.
typedef bool (*TQTileCacheRenderCallback)(void *context, TQGContext *target, const TQGIntegerRectangle &rect);

struct TQTileCacheLayer
{
    // In: the id from the last frame, or 0. Out: this frame's.
    uint32_t id;
    TQGIntegerRectangle region;
    bool opaque;
    TQGIntegerRectangle clip;
    uint8_t opacity;
    uint32_t ink;
    TQTileCacheRenderCallback callback;
    void *context;
};

// What the cache composites into: the window's pixels.
class TQWindowSurface
{
public:
    virtual ~TQWindowSurface() = default;
    // The pixels of the area; r_x, r_y is the device position of the first.
    [[nodiscard]] virtual bool lock(const TQGIntegerRectangle &area, TQGRaster &r_raster, int32_t &r_x,
                                    int32_t &r_y) = 0;
    virtual void unlock(const TQGIntegerRectangle &area, const TQGRaster &raster) = 0;
};

constexpr int32_t kTQTileCacheCompositorSoftware = 1;
// The grid's columns and rows are bytes.
constexpr int32_t kTQTileCacheMaxGridSize = 256;

[[nodiscard]] bool TQTileCacheCreate(uint32_t tile_size, uint32_t cache_limit, TQTileCache *&r_cache);
void TQTileCacheDestroy(TQTileCache *cache);
[[nodiscard]] bool TQTileCacheSetCompositorType(TQTileCache *cache, int32_t type);
void TQTileCacheActivate(TQTileCache *cache);
void TQTileCacheDeactivate(TQTileCache *cache);
[[nodiscard]] bool TQTileCacheIsValid(TQTileCache *cache);
[[nodiscard]] bool TQTileCacheWasFlushed(TQTileCache *cache);
void TQTileCacheFlush(TQTileCache *cache);
void TQTileCacheSetCacheLimit(TQTileCache *cache, uint32_t bytes);
uint32_t TQTileCacheGetBytesUsed(TQTileCache *cache);
void TQTileCacheSetTileSize(TQTileCache *cache, uint32_t tile_size);
// A viewport of more than 256 tiles either way leaves the cache invalid for
// as long as it is set: its updates are drawn directly.
void TQTileCacheSetViewport(TQTileCache *cache, const TQGIntegerRectangle &viewport);
void TQTileCacheCompact(TQTileCache *cache);

void TQTileCacheBeginFrame(TQTileCache *cache);
// A frame over only the cells the device area touches: the cells outside keep
// their tiles untouched, and the frame composites nothing outside them.
void TQTileCacheBeginFrameInArea(TQTileCache *cache, const TQGIntegerRectangle &area);
// Whether the last frame holds every tile the device area needs.
[[nodiscard]] bool TQTileCacheFrameCovers(TQTileCache *cache, const TQGIntegerRectangle &area);
void TQTileCacheRenderScenery(TQTileCache *cache, TQTileCacheLayer &x_layer);
void TQTileCacheRenderSprite(TQTileCache *cache, TQTileCacheLayer &x_layer);
void TQTileCacheEndFrame(TQTileCache *cache);

void TQTileCacheUpdateScenery(TQTileCache *cache, uint32_t id, const TQGIntegerRectangle &rect);
void TQTileCacheRemoveScenery(TQTileCache *cache, uint32_t id, const TQGIntegerRectangle &rect);
void TQTileCacheReshapeScenery(TQTileCache *cache, uint32_t id, const TQGIntegerRectangle &old_rect,
                               const TQGIntegerRectangle &new_rect);
void TQTileCacheInsertScenery(TQTileCache *cache, uint32_t id, const TQGIntegerRectangle &rect);
void TQTileCacheUpdateSprite(TQTileCache *cache, uint32_t id, const TQGIntegerRectangle &rect);
void TQTileCacheRemoveSprite(TQTileCache *cache, uint32_t id);
void TQTileCacheScrollSprite(TQTileCache *cache, uint32_t id, int32_t dx, int32_t dy);

// False when the cache is invalid (the frame left tiles missing), the frame
// does not cover the region or the target cannot be locked: the caller draws
// the update directly.
[[nodiscard]] bool TQTileCacheComposite(TQTileCache *cache, TQWindowSurface *target,
                                        const TQGIntegerRectangle &region);
// The frame's pixels in the device rectangle as a new picture of width by
// height (the rectangle's own size; any other is refused). Parts the frame
// does not cover are transparent. False, nothing made, when the cache is
// invalid, inside a frame or out of memory: the caller renders instead.
[[nodiscard]] bool TQTileCacheSnapshot(TQTileCache *cache, const TQGIntegerRectangle &rect, uint32_t width,
                                       uint32_t height, TQGImageRef &r_image);
int32_t TQTileCacheGetCompositorType(TQTileCache *cache);
uint32_t TQTileCacheGetCacheLimit(TQTileCache *cache);
uint32_t TQTileCacheGetTileSize(TQTileCache *cache);
