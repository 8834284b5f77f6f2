/*
 * Caches rendered layers as square tiles and composites window frames from them. Within a frame
 * layers arrive front to back: neighbouring scenery layers merge into one run per grid cell, while
 * a sprite keeps tiles of its own in content space. The frame's end renders the tiles that could
 * not be reused, and compositing then walks the draw list backwards, from back to front. Tiles
 * refer to each other by 16-bit ids with 0 for none, and one recency list orders them for
 * eviction. Running out of memory, ids or budget while building a frame clears the valid flag,
 * which blocks compositing until a flush.
 */
#include "engine/render/tile-cache.h"

#include "engine/render/inks.h"
#include "foundation/memory.h"
#include "graphics/context.h"
#include "graphics/region.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace
{

// Scenery ids stop at 65534, so this value is never a layer. In a run's back_new it means nothing
// further back can show in the cell; as a tile's keys it means the tile matches no run.
constexpr uint16_t kComplete = 65535;
// Ids are 16 bits wide and slot 0 stands for no tile, which leaves 65535 usable tiles.
constexpr uint32_t kMaxTiles = 65536;
constexpr uint32_t kMaxSprites = 65535;

// A scenery tile holds layers key_a to key_b of one viewport cell, already composited together; a
// sprite tile holds one square of a sprite's content. A solid tile keeps only its colour: its
// pixels are null and it counts nothing towards the byte budget.
struct Tile
{
    uint16_t key_a;  // front scenery layer, or the sprite id
    uint16_t key_b;  // back scenery layer; 0 for a sprite tile
    // Neighbours in the recency list, by id; 0 ends the list on either side.
    uint16_t previous;
    uint16_t next;
    // The viewport cell of a scenery tile, or the content cell of a sprite tile, which is why
    // sprite content spans at most 256 columns and rows.
    uint8_t column;
    uint8_t row;
    uint8_t coverage;  // 0 nothing, 127 partly transparent, 255 opaque
    bool solid;
    bool fresh;    // made in this frame: its keys are already this frame's
    bool in_use;   // in a cell, a sprite grid or the LRU list
    uint32_t colour;
    uint32_t *pixels;
};

// The grid stores tile ids row by row for the content cells from first up to but not including
// end, with 0 where a tile has yet to be made. The offsets turn sprite-local coordinates into
// content coordinates.
struct Sprite
{
    TQTileCacheRenderCallback callback;
    void *context;
    int32_t offset_x;
    int32_t offset_y;
    int32_t first_column, first_row, end_column, end_row;
    std::vector<uint16_t> grid;
    bool removed;
};

// The scenery layers gathered in one cell since the last tile was closed there. The new ids are
// this frame's numbering and the old ones the last frame's, with 0 for a layer that was not in it.
// A front_new of 0 means no run is open.
struct Run
{
    uint16_t front_new, back_new, front_old, back_old;
};

struct SceneryLayer
{
    TQTileCacheRenderCallback callback;
    void *context;
};

// How a sprite's block of tiles is drawn. The origin is the window position of content cell (0,
// 0), so a tile lies at origin + column * tile size.
struct Marker
{
    TQGIntegerRectangle clip;
    uint8_t opacity;
    uint32_t ink;
    int32_t origin_x;
    int32_t origin_y;
};

// A draw-list entry: a tile id, a layer marker (index + 1 into the markers)
// or the end of a sprite block.
struct DrawEntry
{
    enum : uint8_t
    {
        kTile,
        kMarker,
        kEnd
    } kind;
    uint32_t value;
};

// Plain division rounds towards zero, which would put -1 and 1 in the same cell. Here -1 over 32
// gives -1, and -33 gives -2. The divisor has to be positive.
int32_t FloorDiv(int64_t a, int64_t b)
{
    return int32_t(a >= 0 ? a / b : -((-a + b - 1) / b));
}

// Rounds up by negating twice: 33 over 32 becomes -FloorDiv(-33, 32), which is 2.
int32_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

TQGIntegerRectangle Intersect(const TQGIntegerRectangle &a, const TQGIntegerRectangle &b)
{
    // The sums are made in 64 bits, so a rectangle near the end of the 32-bit range does not wrap.
    // An empty result is always all zeros, without the position it might have had.
    int64_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int64_t x1 = std::min(int64_t(a.x) + a.width, int64_t(b.x) + b.width);
    int64_t y1 = std::min(int64_t(a.y) + a.height, int64_t(b.y) + b.height);
    if (x1 <= x0 || y1 <= y0)
        return TQGIntegerRectangle{0, 0, 0, 0};
    return TQGIntegerRectangle{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

bool IsEmpty(const TQGIntegerRectangle &r)
{
    return r.width <= 0 || r.height <= 0;
}

TQPixelCombiner CombinerOf(uint32_t ink)
{
    // An ink beyond the table composites as source over, as the graphics
    // context draws it.
    return kTQInkCombiners[ink < kTQInkTableSize ? ink : uint32_t(kTQInkSrcCopy)];
}

// Composites tiles into a locked window raster with the ink combiners.
class SoftwareCompositor
{
public:
    explicit SoftwareCompositor(uint32_t tile_size) : m_tile_size(tile_size) {}
    ~SoftwareCompositor() { delete[] m_row; }

    // Returns a tightly packed copy, so the canvas it was cut from can be freed. The stride is in
    // bytes and may be wider than the tile. Null when memory runs out; otherwise the copy goes
    // back through discardTile.
    uint32_t *storeTile(const uint32_t *pixels, uint32_t stride)
    {
        uint32_t T = m_tile_size;
        uint32_t *t_copy = new (std::nothrow) uint32_t[size_t(T) * T];
        if (t_copy == nullptr)
            return nullptr;
        for (uint32_t y = 0; y < T; y++)
            memcpy(t_copy + size_t(y) * T, reinterpret_cast<const uint8_t *>(pixels) + size_t(y) * stride, T * 4);
        return t_copy;
    }
    void discardTile(uint32_t *pixels) { delete[] pixels; }

    // The target's lock also reports which window position its first pixel has, and later drawing
    // is relative to that. Only a true result is paired with endComposite. Each composite starts
    // with the state of plain scenery: full opacity and no clip beyond the frame.
    bool beginComposite(TQWindowSurface *target, const TQGIntegerRectangle &region)
    {
        TQGIntegerRectangle t_frame = Intersect(region, TQGIntegerRectangle{-32768, -32768, 65535, 65535});
        if (IsEmpty(t_frame) || !target->lock(t_frame, m_raster, m_origin_x, m_origin_y))
            return false;
        m_target = target;
        m_frame = m_clip = t_frame;
        m_combiner = CombinerOf(kTQInkSrcCopy);
        m_opacity = 255;
        m_plain = true;
        return true;
    }
    void endComposite() { m_target->unlock(m_frame, m_raster); }
    void beginLayer(const TQGIntegerRectangle &clip, uint8_t opacity, uint32_t ink)
    {
        m_clip = Intersect(m_frame, clip);
        m_opacity = opacity;
        m_combiner = CombinerOf(ink);
        // Compares combiners rather than ink numbers, so an ink that falls back to source copy
        // also qualifies for the plain copy.
        m_plain = m_combiner == CombinerOf(kTQInkSrcCopy) && opacity == 255;
    }
    void endLayer()
    {
        m_clip = m_frame;
        m_opacity = 255;
        m_combiner = CombinerOf(kTQInkSrcCopy);
        m_plain = true;
    }
    void compositeTile(int32_t x, int32_t y, const uint32_t *pixels, bool opaque)
    {
        uint32_t T = m_tile_size;
        if (missesClip(x, y))
            return;
        TQGIntegerRectangle t_area = Intersect(TQGIntegerRectangle{x, y, int32_t(T), int32_t(T)}, m_clip);
        if (IsEmpty(t_area))
            return;
        // Skips the rows and columns the clip cut off. A 32-pixel tile at x = -8 with the clip
        // starting at 0 is read from its ninth column, 24 pixels wide.
        const uint32_t *t_source = pixels + size_t(t_area.y - y) * T + size_t(t_area.x - x);
        // Source over an opaque tile at full opacity is a copy.
        if (opaque && m_plain)
        {
            for (int32_t i = 0; i < t_area.height; i++)
                memcpy(target(t_area.x, t_area.y + i), t_source + size_t(i) * T, size_t(t_area.width) * 4);
            return;
        }
        m_combiner(target(t_area.x, t_area.y), int32_t(m_raster.stride), t_source, T * 4, uint32_t(t_area.width),
                   uint32_t(t_area.height), m_opacity);
    }
    // False only when the row buffer cannot be allocated; a tile outside the clip counts as done.
    bool compositeSolidTile(int32_t x, int32_t y, uint32_t colour)
    {
        uint32_t T = m_tile_size;
        if (missesClip(x, y))
            return true;
        TQGIntegerRectangle t_area = Intersect(TQGIntegerRectangle{x, y, int32_t(T), int32_t(T)}, m_clip);
        if (IsEmpty(t_area))
            return true;
        if (m_row == nullptr)
        {
            m_row = new (std::nothrow) uint32_t[T];
            if (m_row == nullptr)
                return false;
            // The complement differs from the colour in every bit, so the fill below is certain to
            // run on the new, uninitialised row.
            m_row_colour = ~colour;
        }
        // The row is kept between calls, so neighbouring tiles of one colour fill it once.
        if (m_row_colour != colour)
        {
            std::fill(m_row, m_row + T, colour);
            m_row_colour = colour;
        }
        // A single row of colour serves every line: each is combined as a one-line area, so the
        // source never advances and its stride can be 0.
        for (int32_t i = 0; i < t_area.height; i++)
            if ((colour >> 24) == 255 && m_plain)
                memcpy(target(t_area.x, t_area.y + i), m_row, size_t(t_area.width) * 4);
            else
                m_combiner(target(t_area.x, t_area.y + i), int32_t(m_raster.stride), m_row, 0, uint32_t(t_area.width), 1,
                           m_opacity);
        return true;
    }

private:
    // Most of a frame's tiles lie outside a small update: a cheap test first.
    bool missesClip(int32_t x, int32_t y) const
    {
        int64_t t_x = x, t_y = y, t_size = m_tile_size;
        return t_x >= int64_t(m_clip.x) + m_clip.width || t_y >= int64_t(m_clip.y) + m_clip.height ||
               t_x + t_size <= m_clip.x || t_y + t_size <= m_clip.y;
    }

    uint32_t *target(int32_t x, int32_t y)
    {
        // The stride counts bytes, so the row step is made on a byte pointer and the column step
        // on a pixel pointer. With the origin at (10, 20), pixel (12, 21) is one stride and two
        // pixels in.
        return reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(m_raster.pixels) +
                                            ptrdiff_t(y - m_origin_y) * m_raster.stride) +
               (x - m_origin_x);
    }

    uint32_t m_tile_size;
    TQWindowSurface *m_target = nullptr;
    TQGRaster m_raster = {};
    int32_t m_origin_x = 0, m_origin_y = 0;
    TQGIntegerRectangle m_frame = {}, m_clip = {};
    TQPixelCombiner m_combiner = nullptr;
    uint8_t m_opacity = 255;
    // Source over at full opacity: opaque pixels are copied.
    bool m_plain = true;
    uint32_t *m_row = nullptr;
    uint32_t m_row_colour = 0;
};

}  // namespace

// The grid, the sprites and the recency list all name tiles by index into one vector. A tile in
// use is in the recency list, and also in its cell or in a sprite's grid; a dropped tile waits in
// discarded until its pixels are released, and then in free_tiles for reuse.
struct TQTileCache
{
    bool valid = true;
    // Set by a flush and cleared when a frame ends well. While it is set, the ids callers still
    // hold refer to emptied tables, so they are ignored.
    bool flushed = false;
    bool oversized = false;
    uint32_t tile_size = 32;
    // Bytes of stored tile pixels: 4096 for each 32-pixel tile that is not solid.
    uint32_t bytes_used = 0;
    uint32_t cache_limit = 0;
    int32_t compositor_type = 0;
    SoftwareCompositor *compositor = nullptr;
    TQGIntegerRectangle viewport = {0, 0, 0, 0};
    int32_t columns = 0, rows = 0;
    std::vector<std::vector<uint16_t>> cells;
    std::vector<Sprite> sprites;
    std::vector<Tile> tiles;  // index 0 unused
    uint16_t lru_head = 0, lru_tail = 0;
    // The recency list's head when the frame began. Tiles used since are pushed in front of it, so
    // from here to the tail lie those this frame has not used; 0 means there are none.
    uint16_t eviction_mark = 0;
    std::vector<uint16_t> discarded;
    std::vector<uint16_t> free_tiles;
    std::vector<DrawEntry> draw_list;
    std::vector<Marker> markers;
    // Indexed by a scenery layer's id in the last frame, giving its id in this one; 0 for a layer
    // not seen again.
    std::vector<uint16_t> renumbering;
    std::vector<SceneryLayer> scenery;
    uint32_t last_scenery_count = 0;
    std::vector<uint16_t> new_scenery_tiles;
    std::vector<uint16_t> new_sprite_tiles;
    std::vector<Run> runs;
    // The cells whose run was opened in this frame, so the frame's end
    // closes them without walking the grid.
    std::vector<uint32_t> opened_cells;
    // The tiles made in the last frame: only they are fresh.
    std::vector<uint16_t> fresh_tiles;
    // The cells the last frame visited, whole cells in device pixels.
    TQGIntegerRectangle frame_area = {0, 0, 0, 0};
    bool in_frame = false;
};

namespace
{

void LruUnlink(TQTileCache &c, uint16_t id)
{
    Tile &t = c.tiles[id];
    // The mark steps towards the tail when its own tile leaves, so it goes on dividing used tiles
    // from unused ones. At the tail it becomes 0.
    if (c.eviction_mark == id)
        c.eviction_mark = t.next;
    if (t.previous != 0)
        c.tiles[t.previous].next = t.next;
    else
        c.lru_head = t.next;
    if (t.next != 0)
        c.tiles[t.next].previous = t.previous;
    else
        c.lru_tail = t.previous;
    t.previous = t.next = 0;
}

// The list runs from the head (most recently used) to the tail.
void LruPushHead(TQTileCache &c, uint16_t id)
{
    Tile &t = c.tiles[id];
    t.previous = 0;
    t.next = c.lru_head;
    if (c.lru_head != 0)
        c.tiles[c.lru_head].previous = id;
    c.lru_head = id;
    if (c.lru_tail == 0)
        c.lru_tail = id;
}

// Moving the tile to the head puts it before the eviction mark, which protects it for the rest of
// the frame.
void Touch(TQTileCache &c, uint16_t id)
{
    LruUnlink(c, id);
    LruPushHead(c, id);
}

// Solid tiles have no stored pixels, so the byte count falls only for tiles that raised it. The
// count uses the current tile size, so tiles have to be released before that size changes.
void ReleasePixels(TQTileCache &c, Tile &t)
{
    if (!t.solid && t.pixels != nullptr)
    {
        if (c.compositor != nullptr)
            c.compositor->discardTile(t.pixels);
        else
            delete[] t.pixels;
        c.bytes_used -= c.tile_size * c.tile_size * 4;
    }
    t.pixels = nullptr;
    t.solid = false;
}

// Takes the tile out of its cell and the LRU list; its pixels go at the next
// frame's start.
void DropTile(TQTileCache &c, uint16_t id)
{
    Tile &t = c.tiles[id];
    if (!t.in_use)
        return;
    // Only scenery tiles have a back layer. A sprite tile is named in its sprite's grid instead,
    // and the caller has to zero that entry, or a later frame would reuse a dead id.
    if (t.key_b != 0)
    {
        std::vector<uint16_t> &t_cell = c.cells[size_t(t.row) * size_t(c.columns) + t.column];
        t_cell.erase(std::remove(t_cell.begin(), t_cell.end(), id), t_cell.end());
    }
    LruUnlink(c, id);
    t.in_use = false;
    // The pixels stay for now because the finished frame's draw list may still name this tile and
    // can be composited again.
    c.discarded.push_back(id);
}

void FreeTile(TQTileCache &c, uint16_t id)
{
    ReleasePixels(c, c.tiles[id]);
    c.free_tiles.push_back(id);
}

// Hands out a recycled or newly added slot, reset and placed at the head of the recency list. The
// vector may grow, so a Tile reference taken before this call must not be used after it. The
// caller still has to fill in the keys and enter the tile in a cell or grid.
bool NewTile(TQTileCache &c, uint16_t &r_id)
{
    try
    {
        // Reserves the entry first, so that once a slot is taken nothing is left that can fail. If
        // no slot can be had, the 0 left behind names the unused slot and does no harm.
        c.fresh_tiles.push_back(0);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    if (!c.free_tiles.empty())
    {
        r_id = c.free_tiles.back();
        c.free_tiles.pop_back();
    }
    else
    {
        if (c.tiles.size() >= kMaxTiles)
            return false;
        try
        {
            c.tiles.emplace_back();
        }
        catch (const std::bad_alloc &)
        {
            return false;
        }
        r_id = uint16_t(c.tiles.size() - 1);
    }
    Tile &t = c.tiles[r_id];
    t = Tile();
    c.fresh_tiles.back() = r_id;
    t.in_use = true;
    t.fresh = true;
    LruPushHead(c, r_id);
    return true;
}

void Invalidate(TQTileCache &c)
{
    c.valid = false;
}

// Gives the cells a rectangle touches, even in part, with the ends exclusive. For 32-pixel tiles
// and a viewport at 0, x from 40 to 70 gives columns 1 to 3, meaning 1 and 2. Clamping keeps the
// indexes inside the grid.
void CellRange(const TQTileCache &c, const TQGIntegerRectangle &rect, int32_t &r_c0, int32_t &r_r0, int32_t &r_c1,
               int32_t &r_r1)
{
    int32_t T = int32_t(c.tile_size);
    r_c0 = std::clamp(FloorDiv(int64_t(rect.x) - c.viewport.x, T), 0, c.columns);
    r_r0 = std::clamp(FloorDiv(int64_t(rect.y) - c.viewport.y, T), 0, c.rows);
    r_c1 = std::clamp(CeilDiv(int64_t(rect.x) + rect.width - c.viewport.x, T), 0, c.columns);
    r_r1 = std::clamp(CeilDiv(int64_t(rect.y) + rect.height - c.viewport.y, T), 0, c.rows);
}

// The full cell, even where it reaches past the viewport's right or bottom edge.
TQGIntegerRectangle CellRect(const TQTileCache &c, int32_t column, int32_t row)
{
    int32_t T = int32_t(c.tile_size);
    return TQGIntegerRectangle{c.viewport.x + column * T, c.viewport.y + row * T, T, T};
}

bool Covers(const TQGIntegerRectangle &outer, const TQGIntegerRectangle &inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && int64_t(inner.x) + inner.width <= int64_t(outer.x) + outer.width &&
           int64_t(inner.y) + inner.height <= int64_t(outer.y) + outer.height;
}

// Closes the cell's open run into a tile, found from the last frame or made.
void CloseRun(TQTileCache &c, int32_t column, int32_t row, bool opaque)
{
    size_t t_cell_index = size_t(row) * size_t(c.columns) + size_t(column);
    Run &t_run = c.runs[t_cell_index];
    uint16_t t_found = 0;
    // A run with a layer new at either end cannot match. Only the two ends are compared, so a
    // change to a layer between them goes unseen here; the update, insert, reshape and remove
    // calls must have dropped such tiles beforehand.
    if (t_run.front_old != 0 && t_run.back_old != 0)
        for (uint16_t t_id : c.cells[t_cell_index])
        {
            const Tile &t = c.tiles[t_id];
            // Fresh tiles carry this frame's ids while the old ids are the last frame's. Without
            // this test a tile just made as layers 1 to 2 could be taken for an old tile with the
            // same numbers.
            if (!t.fresh && t.key_a == t_run.front_old && t.key_b == t_run.back_old)
            {
                t_found = t_id;
                break;
            }
        }
    if (t_found != 0)
        Touch(c, t_found);
    else
    {
        if (!NewTile(c, t_found))
        {
            // With no tile for the run the frame would have a hole, so the whole frame is given
            // up.
            Invalidate(c);
            return;
        }
        Tile &t = c.tiles[t_found];
        t.key_a = t_run.front_new;
        t.key_b = t_run.back_new;
        t.column = uint8_t(column);
        t.row = uint8_t(row);
        // Provisional until the pixels are cut, but it already decides below whether the cell is
        // finished.
        t.coverage = opaque ? 255 : 127;
        c.cells[t_cell_index].push_back(t_found);
        c.new_scenery_tiles.push_back(t_found);
    }
    const Tile &t = c.tiles[t_found];
    // A reused tile known to be fully clear needs no drawing. A new one is never 0 at this point,
    // so compositing checks again.
    if (t.coverage > 0)
        c.draw_list.push_back(DrawEntry{DrawEntry::kTile, t_found});
    // The run is closed, and a later layer may open another in this cell. Behind an opaque tile
    // nothing can show, so the cell then takes no more layers. A reused tile found opaque when it
    // was cut finishes the cell even if no single layer covered it.
    t_run.front_new = 0;
    if (t.coverage == 255)
        t_run.back_new = kComplete;
}

bool NoteOpened(TQTileCache &c, size_t cell_index)
{
    try
    {
        c.opened_cells.push_back(uint32_t(cell_index));
    }
    catch (const std::bad_alloc &)
    {
        Invalidate(c);
        return false;
    }
    return true;
}

// Drops the tiles in the rectangle whose run spans front to back. Ids grow from front to back, so
// with both set to 3 a tile of layers 1 to 4 goes, while one of layers 4 to 5 stays.
void DropScenery(TQTileCache &c, uint32_t front, uint32_t back, const TQGIntegerRectangle &rect)
{
    if (!c.valid || c.cells.empty())
        return;
    int32_t c0, r0, c1, r1;
    CellRange(c, rect, c0, r0, c1, r1);
    for (int32_t row = r0; row < r1; row++)
        for (int32_t column = c0; column < c1; column++)
        {
            // A copy, because DropTile erases from the cell itself and would upset the loop.
            std::vector<uint16_t> t_cell = c.cells[size_t(row) * size_t(c.columns) + size_t(column)];
            for (uint16_t t_id : t_cell)
            {
                const Tile &t = c.tiles[t_id];
                if (t.key_a <= front && t.key_b >= back)
                    DropTile(c, t_id);
            }
        }
}

// Null for an id that is stale after a flush, out of range or of a removed sprite, so the callers
// can ignore it. Ids start at 1.
Sprite *FindSprite(TQTileCache &c, uint32_t id)
{
    if (!c.valid || c.flushed || id == 0 || id > c.sprites.size())
        return nullptr;
    Sprite &s = c.sprites[id - 1];
    return s.callback != nullptr ? &s : nullptr;
}

// Cuts the tile at (x, y) of the bitmap: solid, or stored after evicting
// what the budget needs.
void CutTile(TQTileCache &c, uint16_t id, const uint32_t *bitmap, uint32_t stride, int32_t x, int32_t y)
{
    uint32_t T = c.tile_size;
    const uint32_t *t_origin = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(bitmap) +
                                                                  size_t(y) * stride) + x;
    // The first pixel answers for its whole colour: as long as pixels equal it, the tile is solid
    // and just as opaque as that pixel is.
    uint32_t t_first = t_origin[0];
    bool t_solid = true, t_opaque = (t_first >> 24) == 255;
    // A run of the first pixel's colour has its opacity; the scan stops as
    // soon as neither answer can change.
    for (uint32_t py = 0; py < T && (t_solid || t_opaque); py++)
    {
        const uint32_t *t_row =
            reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(t_origin) + size_t(py) * stride);
        uint32_t px = 0;
        if (t_solid)
        {
            while (px < T && t_row[px] == t_first)
                px++;
            if (px == T)
                continue;
            t_solid = false;
        }
        // Goes on from the pixel that ended the solid run. The ones before it match the first
        // pixel, whose alpha is already known to be 255.
        if (t_opaque)
        {
            while (px < T && (t_row[px] >> 24) == 255)
                px++;
            t_opaque = px == T;
        }
    }
    Tile &t = c.tiles[id];
    t.fresh = true;
    if (t_solid)
    {
        t.solid = true;
        t.colour = t_first;
        // Takes the colour's alpha, so a fully clear tile gets 0 and is skipped when drawing.
        t.coverage = uint8_t(t_first >> 24);
        return;
    }
    uint32_t t_bytes = T * T * 4;
    // With a limit of 8192 bytes and two 32-pixel tiles stored, a third needs one of them evicted.
    // Evicting a solid tile frees no bytes, so the loop goes on to the next victim.
    while (c.bytes_used + t_bytes > c.cache_limit)
    {
        // Only tiles not used in this frame may go: from the tail up to the
        // mark.
        uint16_t t_victim = c.lru_tail;
        bool t_evictable = false;
        for (uint16_t t_walk = c.eviction_mark; t_walk != 0; t_walk = c.tiles[t_walk].next)
            if (t_walk == t_victim)
            {
                t_evictable = true;
                break;
            }
        // When only tiles of this frame are left, the frame does not fit the limit and the cache
        // becomes invalid rather than lose a tile it is about to draw.
        if (t_victim == 0 || !t_evictable || c.tiles[t_victim].fresh)
        {
            Invalidate(c);
            return;
        }
        Tile &v = c.tiles[t_victim];
        // A sprite's grid still names the victim and is cleared before the slot can be reused.
        if (v.key_b == 0 && v.key_a != 0 && v.key_a <= c.sprites.size())
        {
            Sprite &s = c.sprites[v.key_a - 1];
            for (uint16_t &t_entry : s.grid)
                if (t_entry == t_victim)
                    t_entry = 0;
        }
        DropTile(c, t_victim);
        // DropTile has just queued the victim for the next frame's start. It is in no draw list of
        // this frame, so it is taken back off the queue and freed now; leaving it queued would
        // free it twice.
        c.discarded.pop_back();
        FreeTile(c, t_victim);
    }
    t.coverage = t_opaque ? 255 : 127;
    t.pixels = c.compositor->storeTile(t_origin, stride);
    if (t.pixels == nullptr)
    {
        Invalidate(c);
        return;
    }
    c.bytes_used += t_bytes;
}

// A cleared bitmap and a context over it, translated and clipped to the
// tiles' rectangles (bitmap pixels).
struct Canvas
{
    // Cleared pixels; false when memory runs out.
    bool allocate(int32_t w, int32_t h)
    {
        width = w, height = h;
        try
        {
            pixels.assign(size_t(w) * size_t(h), 0);
        }
        catch (const std::bad_alloc &)
        {
            return false;
        }
        return true;
    }

    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
};

bool DrawInto(Canvas &canvas, const std::vector<TQGIntegerRectangle> &areas, int32_t origin_x, int32_t origin_y,
              TQTileCacheRenderCallback callback, void *context, const TQGIntegerRectangle &bounds)
{
    TQGContext *t_context = nullptr;
    if (!TQGContextCreateWithPixels(canvas.width, canvas.height, canvas.width * 4, canvas.pixels.data(), true,
                                    t_context))
        return false;
    // Tiles of distinct cells as many as the canvas holds cover all of it:
    // the canvas clips them alone.
    int64_t t_covered = 0;
    for (const TQGIntegerRectangle &t_area : areas)
        t_covered += int64_t(t_area.width) * t_area.height;
    bool t_made = true;
    // Clips when the canvas has gaps between the tiles, so the callback's drawing is limited to
    // the cells that will be cut.
    if (t_covered != int64_t(canvas.width) * canvas.height)
    {
        TQGRegionRef t_region = nullptr;
        t_made = TQGRegionCreate(t_region);
        for (const TQGIntegerRectangle &t_area : areas)
            t_made = t_made && TQGRegionAddRect(t_region, t_area);
        // The rectangles are in canvas pixels, so the clip is set as a device region and does not
        // depend on the translation that follows.
        if (t_made)
            TQGContextClipToDeviceRegion(t_context, t_region);
        TQGRegionDestroy(t_region);
    }
    TQGContextTranslateCTM(t_context, float(-origin_x), float(-origin_y));
    bool t_drawn = t_made && callback(context, t_context, bounds);
    TQGContextRelease(t_context);
    return t_drawn;
}

void RenderSpriteTiles(TQTileCache &c)
{
    int32_t T = int32_t(c.tile_size);
    // A copy sorted by sprite id brings each sprite's tiles together, so its callback runs once
    // for all its new tiles.
    std::vector<uint16_t> t_tiles = c.new_sprite_tiles;
    std::sort(t_tiles.begin(), t_tiles.end(),
              [&](uint16_t a, uint16_t b) { return c.tiles[a].key_a < c.tiles[b].key_a; });
    for (size_t i = 0; i < t_tiles.size() && c.valid;)
    {
        uint16_t t_sprite_id = c.tiles[t_tiles[i]].key_a;
        size_t t_end = i;
        while (t_end < t_tiles.size() && c.tiles[t_tiles[t_end]].key_a == t_sprite_id)
            t_end++;
        Sprite &s = c.sprites[t_sprite_id - 1];
        // Sprite-local rectangles of the new tiles.
        int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
        for (size_t j = i; j < t_end; j++)
        {
            const Tile &t = c.tiles[t_tiles[j]];
            // Back from content cells to the sprite's own coordinates: column 128 of 32-pixel
            // tiles with an offset of 4096 starts at x = 0.
            int64_t x = int64_t(t.column) * T - s.offset_x, y = int64_t(t.row) * T - s.offset_y;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + T), y1 = std::max(y1, y + T);
        }
        Canvas t_canvas;
        if (!t_canvas.allocate(int32_t(x1 - x0), int32_t(y1 - y0)))
        {
            Invalidate(c);
            return;
        }
        std::vector<TQGIntegerRectangle> t_areas;
        for (size_t j = i; j < t_end; j++)
        {
            const Tile &t = c.tiles[t_tiles[j]];
            t_areas.push_back(TQGIntegerRectangle{int32_t(int64_t(t.column) * T - s.offset_x - x0),
                                                  int32_t(int64_t(t.row) * T - s.offset_y - y0), T, T});
        }
        TQGIntegerRectangle t_bounds = {int32_t(x0), int32_t(y0), t_canvas.width, t_canvas.height};
        if (!DrawInto(t_canvas, t_areas, int32_t(x0), int32_t(y0), s.callback, s.context, t_bounds))
        {
            Invalidate(c);
            return;
        }
        for (size_t j = i; j < t_end && c.valid; j++)
            CutTile(c, t_tiles[j], t_canvas.pixels.data(), uint32_t(t_canvas.width) * 4, t_areas[j - i].x,
                    t_areas[j - i].y);
        i = t_end;
    }
}

void RenderSceneryTiles(TQTileCache &c)
{
    if (c.new_scenery_tiles.empty())
        return;
    int32_t T = int32_t(c.tile_size);
    int32_t c0 = INT32_MAX, r0 = INT32_MAX, c1 = 0, r1 = 0;
    // Starts from the extremes, so the loop finds the frontmost and backmost layers that some new
    // tile needs.
    uint16_t t_back = 0, t_front = kComplete;
    for (uint16_t t_id : c.new_scenery_tiles)
    {
        const Tile &t = c.tiles[t_id];
        c0 = std::min(c0, int32_t(t.column)), r0 = std::min(r0, int32_t(t.row));
        c1 = std::max(c1, int32_t(t.column) + 1), r1 = std::max(r1, int32_t(t.row) + 1);
        t_back = std::max(t_back, t.key_b), t_front = std::min(t_front, t.key_a);
    }
    Canvas t_canvas;
    if (!t_canvas.allocate((c1 - c0) * T, (r1 - r0) * T))
    {
        Invalidate(c);
        return;
    }
    std::vector<TQGIntegerRectangle> t_areas;
    for (uint16_t t_id : c.new_scenery_tiles)
    {
        const Tile &t = c.tiles[t_id];
        t_areas.push_back(TQGIntegerRectangle{(t.column - c0) * T, (t.row - r0) * T, T, T});
    }
    int32_t t_origin_x = c.viewport.x + c0 * T, t_origin_y = c.viewport.y + r0 * T;
    TQGIntegerRectangle t_bounds = {t_origin_x, t_origin_y, t_canvas.width, t_canvas.height};
    // One canvas gathers the layers from back to front, and each tile is cut once its front layer
    // is drawn. Suppose a sprite split a cell into tiles of layers 1 to 1 and 2 to 3: layers 3 and
    // 2 are drawn and the second tile cut, then the cell is cleared for layer 1 and the first tile
    // cut.
    for (uint32_t t_layer = t_back; t_layer >= t_front && t_layer > 0 && c.valid; t_layer--)
    {
        // Whatever lies behind a tile's run is cleared before its back layer.
        for (size_t i = 0; i < t_areas.size(); i++)
            if (c.tiles[c.new_scenery_tiles[i]].key_b == t_layer)
                for (int32_t y = 0; y < T; y++)
                    std::fill_n(t_canvas.pixels.data() + size_t(t_areas[i].y + y) * size_t(t_canvas.width) +
                                    size_t(t_areas[i].x),
                                T, 0u);
        const SceneryLayer &t_scenery = c.scenery[t_layer - 1];
        if (!DrawInto(t_canvas, t_areas, t_origin_x, t_origin_y, t_scenery.callback, t_scenery.context, t_bounds))
        {
            Invalidate(c);
            return;
        }
        for (size_t i = 0; i < t_areas.size() && c.valid; i++)
            if (c.tiles[c.new_scenery_tiles[i]].key_a == t_layer)
                CutTile(c, c.new_scenery_tiles[i], t_canvas.pixels.data(), uint32_t(t_canvas.width) * 4,
                        t_areas[i].x, t_areas[i].y);
    }
}

// A partly filled last column or row still gets a cell: a width of 100 with 32-pixel tiles makes 4
// columns. A grid over the limit becomes empty and makes the cache invalid.
void MakeGrid(TQTileCache &c)
{
    int32_t T = int32_t(c.tile_size);
    c.columns = CeilDiv(std::max(c.viewport.width, 0), T);
    c.rows = CeilDiv(std::max(c.viewport.height, 0), T);
    c.oversized = c.columns > kTQTileCacheMaxGridSize || c.rows > kTQTileCacheMaxGridSize;
    if (c.oversized)
    {
        c.columns = c.rows = 0;
        c.valid = false;
    }
    c.cells.assign(size_t(c.columns) * size_t(c.rows), std::vector<uint16_t>());
}

}  // namespace

bool TQTileCacheCreate(uint32_t tile_size, uint32_t cache_limit, TQTileCache *&r_cache)
{
    TQTileCache *t_cache = new (std::nothrow) TQTileCache;
    if (t_cache == nullptr)
        return false;
    t_cache->tile_size = tile_size;
    t_cache->cache_limit = cache_limit;
    // Fills the slot of id 0, so the first real tile gets id 1.
    t_cache->tiles.resize(1);
    r_cache = t_cache;
    return true;
}

void TQTileCacheDestroy(TQTileCache *cache)
{
    if (cache == nullptr)
        return;
    // Tiles hold plain pointers to their pixels, so the flush has to free them, and it does so
    // through the compositor, which must still exist.
    TQTileCacheFlush(cache);
    delete cache->compositor;
    delete cache;
}

// Stored pixels belong to the old compositor, so they are flushed before it is deleted. Another
// type than software is recorded and succeeds but leaves no compositor, and a frame then ends
// invalid.
bool TQTileCacheSetCompositorType(TQTileCache *cache, int32_t type)
{
    TQTileCacheFlush(cache);
    delete cache->compositor;
    cache->compositor = nullptr;
    cache->compositor_type = type;
    if (type != kTQTileCacheCompositorSoftware)
        return true;
    cache->compositor = new (std::nothrow) SoftwareCompositor(cache->tile_size);
    return cache->compositor != nullptr;
}

void TQTileCacheActivate(TQTileCache *cache)
{
    // Rebuilds the compositor from the remembered type, which also flushes. A grid that is too
    // large keeps the cache invalid.
    cache->valid = TQTileCacheSetCompositorType(cache, cache->compositor_type) && !cache->oversized;
}

void TQTileCacheDeactivate(TQTileCache *cache)
{
    TQTileCacheFlush(cache);
    delete cache->compositor;
    cache->compositor = nullptr;
    // Set last, because the flush above may have marked the cache valid. The compositor type is
    // kept for a later activation.
    cache->valid = false;
}

bool TQTileCacheIsValid(TQTileCache *cache)
{
    return cache->valid;
}

bool TQTileCacheWasFlushed(TQTileCache *cache)
{
    return cache->flushed;
}

// Empties tiles, sprites and the last frame but keeps the viewport and the grid's size. Layer ids
// given out earlier lose their meaning, and a new frame is needed before anything can be
// composited.
void TQTileCacheFlush(TQTileCache *cache)
{
    TQTileCache &c = *cache;
    for (size_t i = 1; i < c.tiles.size(); i++)
        ReleasePixels(c, c.tiles[i]);
    for (std::vector<uint16_t> &t_cell : c.cells)
        t_cell.clear();
    c.sprites.clear();
    c.tiles.assign(1, Tile());
    c.lru_head = c.lru_tail = c.eviction_mark = 0;
    c.discarded.clear();
    c.free_tiles.clear();
    c.draw_list.clear();
    c.markers.clear();
    c.renumbering.clear();
    c.scenery.clear();
    c.last_scenery_count = 0;
    c.new_scenery_tiles.clear();
    c.new_sprite_tiles.clear();
    c.opened_cells.clear();
    c.fresh_tiles.clear();
    c.bytes_used = 0;
    c.frame_area = TQGIntegerRectangle{0, 0, 0, 0};
    c.valid = !c.oversized;
    c.flushed = true;
}

void TQTileCacheSetCacheLimit(TQTileCache *cache, uint32_t bytes)
{
    // Going below the current use empties the whole cache instead of evicting tile by tile.
    if (cache->bytes_used > bytes)
        TQTileCacheFlush(cache);
    cache->cache_limit = bytes;
}

uint32_t TQTileCacheGetBytesUsed(TQTileCache *cache)
{
    return cache->bytes_used;
}

void TQTileCacheSetTileSize(TQTileCache *cache, uint32_t tile_size)
{
    if (tile_size == cache->tile_size)
        return;
    TQTileCacheFlush(cache);
    cache->tile_size = tile_size;
    // The compositor has its own copy of the tile size, so it is made anew.
    int32_t t_type = cache->compositor_type;
    if (cache->compositor != nullptr && !TQTileCacheSetCompositorType(cache, t_type))
        cache->valid = false;
    TQGIntegerRectangle t_viewport = cache->viewport;
    // Setting the same viewport again would return early and keep the old grid. Passing through an
    // empty one forces the cells to be laid out for the new size.
    TQTileCacheSetViewport(cache, TQGIntegerRectangle{0, 0, 0, 0});
    TQTileCacheSetViewport(cache, t_viewport);
}

void TQTileCacheSetViewport(TQTileCache *cache, const TQGIntegerRectangle &viewport)
{
    TQTileCache &c = *cache;
    if (!c.valid)
        TQTileCacheFlush(cache);
    const TQGIntegerRectangle &o = c.viewport;
    if (o.x == viewport.x && o.y == viewport.y && o.width == viewport.width && o.height == viewport.height &&
        !c.cells.empty())
        return;
    int32_t T = int32_t(c.tile_size);
    bool t_same_origin = o.x == viewport.x && o.y == viewport.y;
    // Cells survive only when the origin stays, since their tiles store column and row relative to
    // it. The division rounds down, so a cut-off last column is not kept: from a width of 100 with
    // 32-pixel tiles, 3 of 4 columns stay.
    int32_t t_keep_columns = t_same_origin ? o.width / T : 0, t_keep_rows = t_same_origin ? o.height / T : 0;
    int32_t t_old_columns = c.columns;
    // The last frame was laid out for the old viewport, so a new frame is needed before the next
    // composite.
    c.frame_area = TQGIntegerRectangle{0, 0, 0, 0};
    std::vector<std::vector<uint16_t>> t_old = std::move(c.cells);
    c.cells.clear();
    c.viewport = viewport;
    MakeGrid(c);
    for (size_t i = 0; i < t_old.size(); i++)
    {
        int32_t t_column = int32_t(i % size_t(t_old_columns)), t_row = int32_t(i / size_t(t_old_columns));
        if (t_column < t_keep_columns && t_row < t_keep_rows && t_column < c.columns && t_row < c.rows)
            c.cells[size_t(t_row) * size_t(c.columns) + size_t(t_column)] = std::move(t_old[i]);
        else
            for (uint16_t t_id : t_old[i])
            {
                Tile &t = c.tiles[t_id];
                // DropTile is not used here: it would search for the tile in the new grid, while
                // the tile's cell has already been moved out.
                LruUnlink(c, t_id);
                t.in_use = false;
                c.discarded.push_back(t_id);
            }
    }
}

// Drops the tiles the last frame did not use, from the tail up to and including the mark. Their
// bytes are given back only when the next frame begins.
void TQTileCacheCompact(TQTileCache *cache)
{
    TQTileCache &c = *cache;
    while (c.eviction_mark != 0)
    {
        uint16_t t_id = c.lru_tail;
        bool t_last = t_id == c.eviction_mark;
        if (c.tiles[t_id].key_b == 0)
            for (Sprite &s : c.sprites)
                for (uint16_t &t_entry : s.grid)
                    if (t_entry == t_id)
                        t_entry = 0;
        DropTile(c, t_id);
        if (t_last)
            break;
    }
}

void TQTileCacheBeginFrame(TQTileCache *cache)
{
    TQTileCacheBeginFrameInArea(cache, cache->viewport);
}

void TQTileCacheBeginFrameInArea(TQTileCache *cache, const TQGIntegerRectangle &area)
{
    TQTileCache &c = *cache;
    c.frame_area = TQGIntegerRectangle{0, 0, 0, 0};
    if (c.oversized)
    {
        c.valid = false;
        return;
    }
    // The previous draw list is about to be cleared, so nothing can draw the dropped tiles any
    // more and their slots may be reused.
    for (uint16_t t_id : c.discarded)
        FreeTile(c, t_id);
    c.discarded.clear();
    try
    {
        // Sized from the previous frame's layers, so it has to come before the scenery list is
        // cleared. The extra entry makes ids, which start at 1, usable as indexes.
        c.renumbering.assign(size_t(c.scenery.size()) + 1, 0);
        c.runs.assign(size_t(c.columns) * size_t(c.rows), Run{0, 0, 0, 0});
    }
    catch (const std::bad_alloc &)
    {
        c.valid = false;
        return;
    }
    c.last_scenery_count = uint32_t(c.scenery.size());
    c.draw_list.clear();
    c.markers.clear();
    c.new_scenery_tiles.clear();
    c.new_sprite_tiles.clear();
    c.scenery.clear();
    c.opened_cells.clear();
    for (uint16_t t_id : c.fresh_tiles)
        if (t_id < c.tiles.size())
            c.tiles[t_id].fresh = false;
    c.fresh_tiles.clear();
    // At this point every listed tile counts as unused by the new frame.
    c.eviction_mark = c.lru_head;
    int32_t c0, r0, c1, r1;
    CellRange(c, Intersect(area, c.viewport), c0, r0, c1, r1);
    if (c1 > c0 && r1 > r0)
    {
        // Widened to whole cells, possibly past the viewport, because the frame fills each cell it
        // visits completely.
        TQGIntegerRectangle t_first = CellRect(c, c0, r0), t_last = CellRect(c, c1 - 1, r1 - 1);
        c.frame_area = TQGIntegerRectangle{t_first.x, t_first.y, t_last.x + t_last.width - t_first.x,
                                           t_last.y + t_last.height - t_first.y};
    }
    c.in_frame = true;
}

bool TQTileCacheFrameCovers(TQTileCache *cache, const TQGIntegerRectangle &area)
{
    const TQTileCache &c = *cache;
    if (!c.valid || c.in_frame)
        return false;
    TQGIntegerRectangle t_needed = Intersect(area, c.viewport);
    // An area outside the viewport needs no tiles and counts as covered.
    return IsEmpty(t_needed) || Covers(c.frame_area, t_needed);
}

// Call once for each scenery layer, front to back, between the frame's begin and end. The layer's
// place in that order becomes its new id, written back so that the next frame can match the old
// tiles.
void TQTileCacheRenderScenery(TQTileCache *cache, TQTileCacheLayer &x_layer)
{
    TQTileCache &c = *cache;
    if (!c.valid || !c.in_frame)
        return;
    uint32_t t_old = c.flushed ? 0 : x_layer.id;
    if (c.scenery.size() >= kComplete - 1)
    {
        c.valid = false;
        return;
    }
    c.scenery.push_back(SceneryLayer{x_layer.callback, x_layer.context});
    uint16_t t_new = uint16_t(c.scenery.size());
    if (t_old != 0 && t_old < c.renumbering.size())
        c.renumbering[t_old] = t_new;
    else
        t_old = 0;
    x_layer.id = t_new;
    int32_t c0, r0, c1, r1;
    CellRange(c, Intersect(x_layer.region, c.frame_area), c0, r0, c1, r1);
    for (int32_t row = r0; row < r1 && c.valid; row++)
        for (int32_t column = c0; column < c1 && c.valid; column++)
        {
            Run &t_run = c.runs[size_t(row) * size_t(c.columns) + size_t(column)];
            if (t_run.back_new == kComplete)
                continue;
            // Only a layer that hides the whole cell ends the run early. With 32-pixel tiles and a
            // viewport 100 wide, the last cell spans 96 to 128, so a layer ending at 100 does not
            // close it.
            bool t_closes = x_layer.opaque && x_layer.opacity == 255 && Covers(x_layer.region, CellRect(c, column, row));
            if (t_run.front_new == 0)
            {
                t_run.front_new = t_new, t_run.front_old = uint16_t(t_old);
                // A run closed right away needs no note; one left open must be found again at the
                // frame's end.
                if (!t_closes && !NoteOpened(c, size_t(row) * size_t(c.columns) + size_t(column)))
                    return;
            }
            // Each further layer moves the run's back end, while its front stays with the layer
            // that opened it.
            t_run.back_new = t_new, t_run.back_old = uint16_t(t_old);
            if (t_closes)
                CloseRun(c, column, row, true);
        }
}

// Like the scenery call, this has to come at the layer's place in the front-to-back order. The
// sprite's id stays the same from frame to frame, and its tiles are kept by content position, so
// moving its region on the window needs no new pixels for content already in tiles.
void TQTileCacheRenderSprite(TQTileCache *cache, TQTileCacheLayer &x_layer)
{
    TQTileCache &c = *cache;
    if (!c.valid || !c.in_frame)
        return;
    int32_t T = int32_t(c.tile_size);
    uint32_t t_id = c.flushed ? 0 : x_layer.id;
    if (t_id == 0 || t_id > c.sprites.size() || c.sprites[t_id - 1].removed)
    {
        if (c.sprites.size() >= kMaxSprites)
        {
            c.valid = false;
            return;
        }
        Sprite t_sprite = {};
        // Starts the content in the middle of its 256 possible columns and rows, leaving room to
        // scroll either way. With 32-pixel tiles the offset is 4096, so x = 0 falls in column 128.
        t_sprite.offset_x = t_sprite.offset_y = T * (T > 255 ? 64 : 128);
        c.sprites.push_back(std::move(t_sprite));
        t_id = uint32_t(c.sprites.size());
    }
    Sprite &s = c.sprites[t_id - 1];
    s.callback = x_layer.callback;
    s.context = x_layer.context;
    x_layer.id = t_id;

    TQGIntegerRectangle t_visible =
        Intersect(Intersect(Intersect(x_layer.region, x_layer.clip), c.viewport), c.frame_area);
    if (IsEmpty(t_visible))
        return;
    // Scenery in front of the sprite composites above it.
    int32_t c0, r0, c1, r1;
    CellRange(c, t_visible, c0, r0, c1, r1);
    for (int32_t row = r0; row < r1 && c.valid; row++)
        for (int32_t column = c0; column < c1 && c.valid; column++)
        {
            Run &t_run = c.runs[size_t(row) * size_t(c.columns) + size_t(column)];
            // Left open, the run would go on to take in layers behind the sprite, and one tile
            // cannot lie both above and below it.
            if (t_run.front_new != 0 && t_run.back_new != kComplete)
                CloseRun(c, column, row, false);
        }
    if (!c.valid)
        return;

    // The content tiles the visible area needs, in content space.
    int64_t t_x = int64_t(t_visible.x) - x_layer.region.x + s.offset_x;
    int64_t t_y = int64_t(t_visible.y) - x_layer.region.y + s.offset_y;
    // Clamped to what a tile's 8-bit column and row can hold; content beyond that gets no tiles.
    int32_t n_c0 = std::clamp(FloorDiv(t_x, T), 0, 255), n_r0 = std::clamp(FloorDiv(t_y, T), 0, 255);
    int32_t n_c1 = std::clamp(CeilDiv(t_x + t_visible.width, T), 0, 256);
    int32_t n_r1 = std::clamp(CeilDiv(t_y + t_visible.height, T), 0, 256);
    if (s.grid.empty())
        s.first_column = n_c0, s.first_row = n_r0, s.end_column = n_c1, s.end_row = n_r1,
        s.grid.assign(size_t(n_c1 - n_c0) * size_t(n_r1 - n_r0), 0);
    else if (n_c0 < s.first_column || n_r0 < s.first_row || n_c1 > s.end_column || n_r1 > s.end_row)
    {
        // The grid grows to the union of the old and new ranges and keeps its tiles. The old
        // extents are still needed to index the old grid, so they are replaced only after the
        // copy.
        int32_t g_c0 = std::min(n_c0, s.first_column), g_r0 = std::min(n_r0, s.first_row);
        int32_t g_c1 = std::max(n_c1, s.end_column), g_r1 = std::max(n_r1, s.end_row);
        std::vector<uint16_t> t_grid(size_t(g_c1 - g_c0) * size_t(g_r1 - g_r0), 0);
        for (int32_t row = s.first_row; row < s.end_row; row++)
            for (int32_t column = s.first_column; column < s.end_column; column++)
                t_grid[size_t(row - g_r0) * size_t(g_c1 - g_c0) + size_t(column - g_c0)] =
                    s.grid[size_t(row - s.first_row) * size_t(s.end_column - s.first_column) +
                           size_t(column - s.first_column)];
        s.grid = std::move(t_grid);
        s.first_column = g_c0, s.first_row = g_r0, s.end_column = g_c1, s.end_row = g_r1;
    }
    size_t t_end_entry = c.draw_list.size();
    // The list is read backwards, so the end entry goes in first and the marker last. Compositing
    // then meets the marker, the tiles and the end in that order.
    c.draw_list.push_back(DrawEntry{DrawEntry::kEnd, 0});
    bool t_any = false;
    for (int32_t row = n_r0; row < n_r1 && c.valid; row++)
        for (int32_t column = n_c0; column < n_c1 && c.valid; column++)
        {
            uint16_t &t_entry = s.grid[size_t(row - s.first_row) * size_t(s.end_column - s.first_column) +
                                       size_t(column - s.first_column)];
            if (t_entry == 0)
            {
                if (!NewTile(c, t_entry))
                {
                    c.valid = false;
                    return;
                }
                Tile &t = c.tiles[t_entry];
                t.key_a = uint16_t(t_id);
                t.key_b = 0;
                t.column = uint8_t(column);
                t.row = uint8_t(row);
                t.coverage = 127;
                c.new_sprite_tiles.push_back(t_entry);
            }
            else
                Touch(c, t_entry);
            c.draw_list.push_back(DrawEntry{DrawEntry::kTile, t_entry});
            t_any = true;
        }
    if (!t_any)
    {
        // Takes the end entry off again, as there is no marker to go with it.
        c.draw_list.resize(t_end_entry);
        return;
    }
    // With the region at x = 100 and an offset of 4096 the origin is -3996, so column 128 of
    // 32-pixel tiles lands back at 100.
    c.markers.push_back(Marker{Intersect(x_layer.clip, x_layer.region), x_layer.opacity, x_layer.ink,
                               x_layer.region.x - s.offset_x, x_layer.region.y - s.offset_y});
    c.draw_list.push_back(DrawEntry{DrawEntry::kMarker, uint32_t(c.markers.size())});

    if (x_layer.opaque && x_layer.opacity == 255)
        for (int32_t row = r0; row < r1; row++)
            for (int32_t column = c0; column < c1; column++)
                if (Covers(t_visible, CellRect(c, column, row)))
                    c.runs[size_t(row) * size_t(c.columns) + size_t(column)].back_new = kComplete;
}

void TQTileCacheEndFrame(TQTileCache *cache)
{
    TQTileCache &c = *cache;
    if (!c.in_frame)
        return;
    c.in_frame = false;
    // The tiles closed here lie in distinct cells, so their order in the
    // draw list does not matter; a cell noted twice is closed at its first.
    for (size_t i = 0; i < c.opened_cells.size() && c.valid; i++)
    {
        uint32_t t_index = c.opened_cells[i];
        const Run &t_run = c.runs[t_index];
        if (t_run.front_new != 0 && t_run.back_new != kComplete)
            CloseRun(c, int32_t(t_index % uint32_t(c.columns)), int32_t(t_index / uint32_t(c.columns)), false);
    }
    c.opened_cells.clear();
    c.runs.clear();
    // Without a compositor there is nothing to store the cut tiles.
    if (c.compositor == nullptr)
        c.valid = false;
    if (c.valid)
        RenderSpriteTiles(c);
    if (c.valid)
        RenderSceneryTiles(c);
    // The flushed flag stays as it was after a failure, so ids are trusted again only after a
    // complete frame.
    if (!c.valid)
        return;
    c.flushed = false;
    // The old tiles' keys become this frame's layer ids; a layer that is
    // gone maps to 0, which no run matches. When every layer kept its id
    // the keys stand.
    bool t_renumbered = false;
    for (size_t i = 1; i < c.renumbering.size() && !t_renumbered; i++)
        t_renumbered = c.renumbering[i] != i;
    if (!t_renumbered)
        return;
    for (size_t i = 1; i < c.tiles.size(); i++)
    {
        Tile &t = c.tiles[i];
        if (!t.in_use || t.fresh || t.key_b == 0)
            continue;
        // If a layer is added in front, old layers 1 and 2 become 2 and 3, and a tile with keys 1
        // and 2 gets 2 and 3. Fresh tiles were skipped because they already have the new numbers.
        t.key_a = t.key_a < c.renumbering.size() ? c.renumbering[t.key_a] : 0;
        t.key_b = t.key_b < c.renumbering.size() ? c.renumbering[t.key_b] : 0;
        if (t.key_a == 0 || t.key_b == 0)
            t.key_a = t.key_b = kComplete;  // matches no run until dropped
    }
}

void TQTileCacheUpdateScenery(TQTileCache *cache, uint32_t id, const TQGIntegerRectangle &rect)
{
    DropScenery(*cache, id, id, rect);
}

void TQTileCacheRemoveScenery(TQTileCache *cache, uint32_t id, const TQGIntegerRectangle &rect)
{
    DropScenery(*cache, id, id, rect);
}

void TQTileCacheReshapeScenery(TQTileCache *cache, uint32_t id, const TQGIntegerRectangle &old_rect,
                               const TQGIntegerRectangle &new_rect)
{
    // Tiles under the old rectangle contain the layer's former content. Those under the new one
    // may span its id without containing it, and their ends would still match.
    DropScenery(*cache, id, id, old_rect);
    DropScenery(*cache, id, id, new_rect);
}

void TQTileCacheInsertScenery(TQTileCache *cache, uint32_t id, const TQGIntegerRectangle &rect)
{
    // The new layer falls between old layers id - 1 and id, so just the tiles holding both are
    // wrong. With id 1 it goes in front of everything, and no tile spans that place.
    if (id > 1)
        DropScenery(*cache, id - 1, id, rect);
}

// The rectangle is in the sprite's own coordinates. With an offset of 4096 and 32-pixel tiles, x
// from 40 to 50 becomes 4136 to 4146, which is column 129 alone. The next frame that shows the
// zeroed cells renders them again.
void TQTileCacheUpdateSprite(TQTileCache *cache, uint32_t id, const TQGIntegerRectangle &rect)
{
    TQTileCache &c = *cache;
    Sprite *s = FindSprite(c, id);
    if (s == nullptr || s->grid.empty() || IsEmpty(rect))
        return;
    int32_t T = int32_t(c.tile_size);
    int64_t t_x = int64_t(rect.x) + s->offset_x, t_y = int64_t(rect.y) + s->offset_y;
    int32_t c0 = std::clamp(FloorDiv(t_x, T), s->first_column, s->end_column);
    int32_t r0 = std::clamp(FloorDiv(t_y, T), s->first_row, s->end_row);
    int32_t c1 = std::clamp(CeilDiv(t_x + rect.width, T), s->first_column, s->end_column);
    int32_t r1 = std::clamp(CeilDiv(t_y + rect.height, T), s->first_row, s->end_row);
    for (int32_t row = r0; row < r1; row++)
        for (int32_t column = c0; column < c1; column++)
        {
            uint16_t &t_entry = s->grid[size_t(row - s->first_row) * size_t(s->end_column - s->first_column) +
                                        size_t(column - s->first_column)];
            if (t_entry != 0)
                DropTile(c, t_entry);
            t_entry = 0;
        }
}

void TQTileCacheRemoveSprite(TQTileCache *cache, uint32_t id)
{
    TQTileCache &c = *cache;
    Sprite *s = FindSprite(c, id);
    if (s == nullptr)
        return;
    for (uint16_t t_entry : s->grid)
        if (t_entry != 0)
            DropTile(c, t_entry);
    // The slot itself remains, because the other sprites' ids are positions in the vector.
    // Rendering with the removed id gets a new slot.
    s->grid.clear();
    s->callback = nullptr;
    s->context = nullptr;
    s->removed = true;
}

// Moves the content without rendering anything. With an offset of 4096 and 32-pixel tiles, column
// 128 starts at x = 0; after dx = 8 the offset is 4088 and the same tile starts at x = 8. Newly
// exposed cells are made by the next frame.
void TQTileCacheScrollSprite(TQTileCache *cache, uint32_t id, int32_t dx, int32_t dy)
{
    Sprite *s = FindSprite(*cache, id);
    if (s == nullptr)
        return;
    s->offset_x -= dx;
    s->offset_y -= dy;
}

bool TQTileCacheComposite(TQTileCache *cache, TQWindowSurface *target, const TQGIntegerRectangle &region)
{
    TQTileCache &c = *cache;
    // The coverage test comes first, so the target is not locked for a region the last frame did
    // not visit.
    if (!TQTileCacheFrameCovers(cache, region) || c.compositor == nullptr ||
        !c.compositor->beginComposite(target, region))
        return false;
    int32_t T = int32_t(c.tile_size);
    const Marker *t_marker = nullptr;
    bool t_success = true;
    // The list was built front to back, so it is read from the end to paint the back first.
    for (size_t i = c.draw_list.size(); i-- > 0 && t_success;)
    {
        const DrawEntry &t_entry = c.draw_list[i];
        if (t_entry.kind == DrawEntry::kMarker)
        {
            t_marker = &c.markers[t_entry.value - 1];
            c.compositor->beginLayer(t_marker->clip, t_marker->opacity, t_marker->ink);
            continue;
        }
        if (t_entry.kind == DrawEntry::kEnd)
        {
            c.compositor->endLayer();
            t_marker = nullptr;
            continue;
        }
        const Tile &t = c.tiles[t_entry.value];
        // Tiles are listed before they are cut, so one that turned out fully clear is recognised
        // only here.
        if (t.coverage == 0)
            continue;
        int32_t x = t_marker != nullptr ? t_marker->origin_x + t.column * T : c.viewport.x + t.column * T;
        int32_t y = t_marker != nullptr ? t_marker->origin_y + t.row * T : c.viewport.y + t.row * T;
        if (t.solid)
            t_success = c.compositor->compositeSolidTile(x, y, t.colour);
        else
            c.compositor->compositeTile(x, y, t.pixels, t.coverage == 255);
    }
    // Runs after a failure too, since the target is still locked; it may then be partly drawn.
    c.compositor->endComposite();
    return t_success;
}

namespace
{

// A new picture's pixels as the compositor's target: the rectangle's
// corner at the first pixel.
class SnapshotTarget : public TQWindowSurface
{
public:
    SnapshotTarget(const TQGRaster &raster, const TQGIntegerRectangle &rect) : m_raster(raster), m_rect(rect) {}
    bool lock(const TQGIntegerRectangle &, TQGRaster &r_raster, int32_t &r_x, int32_t &r_y) override
    {
        // The whole raster is handed out whatever area is asked for, so the region composited has
        // to be the rectangle given to the constructor.
        r_raster = m_raster;
        r_x = m_rect.x;
        r_y = m_rect.y;
        return true;
    }
    void unlock(const TQGIntegerRectangle &, const TQGRaster &) override {}

private:
    TQGRaster m_raster;
    TQGIntegerRectangle m_rect;
};

}  // namespace

bool TQTileCacheSnapshot(TQTileCache *cache, const TQGIntegerRectangle &rect, uint32_t width, uint32_t height,
                         TQGImageRef &r_image)
{
    // The frame's own pixels: a picture of another size would need scaling,
    // which the caller's own rendering does better.
    if (IsEmpty(rect) || width != uint32_t(rect.width) || height != uint32_t(rect.height) ||
        size_t(height) > SIZE_MAX / 4 / width)
        return false;
    void *t_pixels = nullptr;
    if (!TQMemoryAllocate(size_t(width) * height * 4, t_pixels))
        return false;
    // What the frame leaves uncovered stays transparent.
    memset(t_pixels, 0, size_t(width) * height * 4);
    TQGRaster t_raster{kTQGRasterFormatPremultiplied, width, height, width * 4, t_pixels};
    SnapshotTarget t_target(t_raster, rect);
    // The image takes over the pixels when it is created. If either step fails they still belong
    // to this function and are freed below.
    if (!TQTileCacheComposite(cache, &t_target, rect) || !TQGImageCreateWithRasterTakingPixels(t_raster, r_image))
    {
        TQMemoryDeallocate(t_pixels);
        return false;
    }
    return true;
}

int32_t TQTileCacheGetCompositorType(TQTileCache *cache)
{
    return cache->compositor_type;
}

uint32_t TQTileCacheGetCacheLimit(TQTileCache *cache)
{
    return cache->cache_limit;
}

uint32_t TQTileCacheGetTileSize(TQTileCache *cache)
{
    return cache->tile_size;
}
