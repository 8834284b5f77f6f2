/*
 * Records drawing calls as a tree of marks and replays that tree into another draw context.
 * Setters change the current stroke, fill and clip. Drawing methods append a mark that points at
 * those records to the innermost open group, so the order of calls is the order of painting.
 * Marks, records and copied data come from an arena freed as a whole in the destructor, while
 * patterns and images are counted references that are released one by one. When memory runs out a
 * call records less or nothing, and layer begins and ends are still counted so that they stay
 * paired.
 */
#include "engine/render/display-list.h"

#include "engine/render/bitmap-effects.h"
#include "engine/render/fixed-path.h"
#include "engine/render/font.h"
#include "engine/render/graphics-context.h"
#include "engine/render/pattern.h"
#include "engine/render/theme.h"
#include "engine/runtime/geometry.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "graphics/context.h"
#include "graphics/image.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

namespace
{

// Arena blocks are this size or a whole multiple of it.
constexpr uint32_t kBlockSize = 4096;

// Channels run to 0xffff, so 0x8080 (32896 of 65535) is about half intensity. The getters below
// return references to these constants, so they must live as long as the program.
const TQColor kBlack = {0, 0, 0};
const TQColor kWhite = {0xffff, 0xffff, 0xffff};
const TQColor kGray = {0x8080, 0x8080, 0x8080};

// One zero side is enough: a 100 by 0 rectangle has nothing to draw.
bool IsEmpty(const TQRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

bool SameColour(const TQColor &a, const TQColor &b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}  // namespace

// The header at the front of each arena block. The free pointer is the next unused byte and the
// count says how many bytes follow it; both move together in allocate. The previous links are
// there so that the destructor can free the whole chain.
struct TQDisplayListContext::Block
{
    Block *previous;
    uint8_t *free;
    uint32_t free_count;
};

// One entry in the stack of open groups, with the innermost on top and the root at the bottom. The
// entry is a separate heap object deleted when its layer ends, while the group mark it points to
// is in the arena and stays in the tree. The absorbed count holds the layer begins that made no
// group of their own, so that the same number of ends can be swallowed.
struct TQDisplayListContext::GroupNode
{
    GroupNode *next;
    uint32_t absorbed;
    TQMarkGroup *mark;
};

TQDisplayListContext::TQDisplayListContext(const TQRectangle &page) : m_clip(page)
{
    TQMarkGroup *t_root = static_cast<TQMarkGroup *>(allocate(sizeof(TQMarkGroup)));
    GroupNode *t_node = new (std::nothrow) GroupNode;
    // With no root the group stack stays empty, and newMark then refuses all marks, so a context
    // that failed here records nothing. A root that was allocated without its node is freed with
    // the arena.
    if (t_root == nullptr || t_node == nullptr)
    {
        delete t_node;
        return;
    }
    // The root is set up by hand because newMark needs an open group to append to. Its clip is the
    // page, which is what clearClip goes back to outside any layer.
    memset(t_root, 0, sizeof(TQMarkGroup));
    t_root->type = kTQMarkGroup;
    t_root->clip = page;
    t_root->opacity = 255;
    t_root->ink = 3;
    *t_node = {nullptr, 0, t_root};
    m_groups = t_node;
    m_root = t_root;
}

TQDisplayListContext::~TQDisplayListContext()
{
    while (m_groups != nullptr)
    {
        GroupNode *t_next = m_groups->next;
        delete m_groups;
        m_groups = t_next;
    }
    // The fill and image lists run through arena memory, so these references have to be released
    // before the blocks are freed below. Arena records get no destructor call, which is why each
    // kind that holds a reference is threaded on a list of its own.
    for (TQMarkFill *t_list : {m_fills, m_backgrounds})
        for (TQMarkFill *t_fill = t_list; t_fill != nullptr; t_fill = t_fill->next)
            TQPatternRelease(t_fill->pattern);
    for (TQMarkImage *t_image = m_images; t_image != nullptr; t_image = t_image->previous_image)
        TQGImageRelease(t_image->descriptor.image);
    free(m_clip_stack);
    while (m_arena != nullptr)
    {
        Block *t_previous = m_arena->previous;
        free(m_arena);
        m_arena = t_previous;
    }
}

// ---- the arena ----

void *TQDisplayListContext::allocate(uint32_t size)
{
    // Requests are kept 8-byte aligned so the records' doubles are too.
    uint32_t t_size = (size + 7) & ~7u;
    // Only the newest block is tried. What is left in an older block is not used again, which
    // keeps allocation to a pointer step.
    if (m_arena == nullptr || m_arena->free_count < t_size)
    {
        uint32_t t_start = (uint32_t(sizeof(Block)) + 7) & ~7u;
        uint32_t t_block_size = kBlockSize;
        // A request too big for a standard block gets one rounded up to whole multiples. With a
        // 24-byte header, 5000 bytes need 5024, and (5024 + 4095) / 4096 gives 2 blocks' worth,
        // 8192 bytes.
        if (t_size + t_start > kBlockSize)
            t_block_size = (t_size + t_start + kBlockSize - 1) / kBlockSize * kBlockSize;
        Block *t_block = static_cast<Block *>(malloc(t_block_size));
        if (t_block == nullptr)
            return nullptr;
        t_block->previous = m_arena;
        t_block->free = reinterpret_cast<uint8_t *>(t_block) + t_start;
        t_block->free_count = t_block_size - t_start;
        m_arena = t_block;
    }
    // The memory is not cleared, so callers must set all they allocate. There is no way to give
    // back a single allocation.
    void *t_result = m_arena->free;
    m_arena->free += t_size;
    m_arena->free_count -= t_size;
    return t_result;
}

void *TQDisplayListContext::copyData(const void *data, uint32_t size)
{
    // Null stands for empty input as well as for failed allocation. Replay checks for null point,
    // character and path command data before it draws.
    if (data == nullptr || size == 0)
        return nullptr;
    void *t_copy = allocate(size);
    if (t_copy != nullptr)
        memcpy(t_copy, data, size);
    return t_copy;
}

TQMarkStroke *TQDisplayListContext::newStroke()
{
    TQMarkStroke *t_stroke = static_cast<TQMarkStroke *>(allocate(sizeof(TQMarkStroke)));
    // Width 0, style 0, butt caps and bevel joins are also what getLineAttributes reports while
    // there is no stroke record.
    if (t_stroke != nullptr)
        *t_stroke = {0, 0, uint16_t(kTQCapButt), uint16_t(kTQJoinBevel), nullptr, 0, 0, 10.0};
    return t_stroke;
}

TQMarkFill *TQDisplayListContext::newFill(bool background)
{
    TQMarkFill *t_fill = static_cast<TQMarkFill *>(allocate(sizeof(TQMarkFill)));
    if (t_fill == nullptr)
        return nullptr;
    // The list is held by reference so that one body serves both kinds. The initializer takes the
    // old head as the next link, so the head may be moved only after it.
    TQMarkFill *&t_list = background ? m_backgrounds : m_fills;
    *t_fill = {0, background ? getWhite() : getBlack(), nullptr, 0, 0, nullptr, t_list};
    t_list = t_fill;
    return t_fill;
}

TQMark *TQDisplayListContext::newMark(int32_t type, uint32_t size, bool strokes, bool fills)
{
    // No open group means that the constructor failed.
    if (m_groups == nullptr)
        return nullptr;
    TQMark *t_mark = static_cast<TQMark *>(allocate(size));
    if (t_mark == nullptr)
        return nullptr;
    // Clearing the whole size, including extra bytes asked for behind the record, lets callers
    // leave optional fields alone: pointers start null, and counts and flags start at 0.
    memset(t_mark, 0, size);
    t_mark->type = type;
    t_mark->clip = m_clip;
    // Marks point at the current records and do not copy them. Setting the shared flag makes the
    // next change go to a new record: two lines drawn in a row share one stroke, and a new width
    // set after them leaves both as they were.
    if (strokes)
    {
        if (m_stroke == nullptr)
            m_stroke = newStroke();
        t_mark->stroke = m_stroke;
        m_stroke_shared = true;
    }
    // Stroked marks take the fill record too, because the colour of the line is kept there.
    if (strokes || fills)
    {
        if (m_fill == nullptr)
            m_fill = newFill(false);
        t_mark->fill = m_fill;
        m_fill_shared = true;
    }
    // Appending at the tail keeps painting order, since replay walks from first to last.
    TQMarkGroup *t_group = m_groups->mark;
    t_mark->previous = t_group->last;
    if (t_group->last != nullptr)
        t_group->last->next = t_mark;
    else
        t_group->first = t_mark;
    t_group->last = t_mark;
    return t_mark;
}

// ---- records ----

TQMarkStroke *TQDisplayListContext::writableStroke()
{
    // Marks already recorded would change their look if a shared stroke were written to, so a
    // shared one is replaced. On failure the current record stays in place and the setter gives
    // up.
    if (m_stroke == nullptr || m_stroke_shared)
    {
        TQMarkStroke *t_stroke = newStroke();
        if (t_stroke == nullptr)
            return nullptr;
        m_stroke = t_stroke;
        m_stroke_shared = false;
    }
    return m_stroke;
}

// The record and its flag come in by reference, so the same logic serves the foreground fill and
// the text background. As with strokes, a record that a mark refers to is not written again.
TQMarkFill *TQDisplayListContext::writableFill(TQMarkFill *&x_current, bool &x_shared, bool background)
{
    if (x_current == nullptr || x_shared)
    {
        TQMarkFill *t_fill = newFill(background);
        if (t_fill == nullptr)
            return nullptr;
        x_current = t_fill;
        x_shared = false;
    }
    return x_current;
}

void TQDisplayListContext::setFillColour(TQMarkFill *&x_current, bool &x_shared, bool background,
                                         const TQColor &color)
{
    // The shortcut needs an existing record, so the first call makes one even for the default
    // colour. Opaque text relies on this, as it takes a background only when a record exists.
    if (x_current != nullptr && SameColour(x_current->color, color))
        return;
    TQMarkFill *t_fill = writableFill(x_current, x_shared, background);
    if (t_fill != nullptr)
        t_fill->color = color;
}

void TQDisplayListContext::setForeground(const TQColor &color)
{
    setFillColour(m_fill, m_fill_shared, false, color);
}

void TQDisplayListContext::setBackground(const TQColor &color)
{
    setFillColour(m_background, m_background_shared, true, color);
}

void TQDisplayListContext::setDashes(uint16_t offset, const uint8_t *dashes, uint16_t count)
{
    TQMarkStroke *t_stroke = writableStroke();
    if (t_stroke == nullptr)
        return;
    // The dash bytes are copied into the arena, so the caller's array need not outlive the call. A
    // count of 0 stores a null pointer.
    t_stroke->dashes = static_cast<uint8_t *>(copyData(dashes, count));
    t_stroke->dash_count = count;
    t_stroke->dash_offset = offset;
}

void TQDisplayListContext::setFillStyle(int16_t style, TQPattern *pattern, int16_t x, int16_t y)
{
    // Tiling without a pattern has nothing to tile, so it is turned into a solid fill with a zero
    // origin. This comes before the comparison, so a repeated call of that kind is seen as no
    // change.
    if (style == kTQFillTiled && pattern == nullptr)
        style = kTQFillSolid, x = 0, y = 0;
    if (m_fill != nullptr && m_fill->style == uint16_t(style) && m_fill->pattern == pattern && m_fill->origin_x == x &&
        m_fill->origin_y == y)
        return;
    TQMarkFill *t_fill = writableFill(m_fill, m_fill_shared, false);
    if (t_fill == nullptr)
        return;
    // The old and new pattern can be the same object when only the style or origin differs.
    // Retaining first keeps the count from reaching zero in between.
    TQPattern *t_old = t_fill->pattern;
    t_fill->pattern = pattern != nullptr ? TQPatternRetain(pattern) : nullptr;
    TQPatternRelease(t_old);
    t_fill->style = uint16_t(style);
    t_fill->origin_x = x;
    t_fill->origin_y = y;
}

void TQDisplayListContext::getFillStyle(int16_t &r_style, TQPattern *&r_pattern, int16_t &r_x, int16_t &r_y)
{
    if (m_fill == nullptr)
    {
        r_style = 0, r_pattern = nullptr, r_x = 0, r_y = 0;
        return;
    }
    r_style = int16_t(m_fill->style);
    // The pattern is lent, not retained: the reference still belongs to the fill record.
    r_pattern = m_fill->pattern;
    r_x = m_fill->origin_x;
    r_y = m_fill->origin_y;
}

void TQDisplayListContext::setLineAttributes(uint16_t width, int16_t style, int16_t cap, int16_t join)
{
    // Leaving early when nothing changes lets following marks go on sharing one record instead of
    // using arena space for equal ones.
    if (m_stroke != nullptr && m_stroke->width == width && m_stroke->style == uint16_t(style) &&
        m_stroke->cap == uint16_t(cap) && m_stroke->join == uint16_t(join))
        return;
    TQMarkStroke *t_stroke = writableStroke();
    if (t_stroke == nullptr)
        return;
    t_stroke->width = width;
    t_stroke->style = uint16_t(style);
    t_stroke->cap = uint16_t(cap);
    t_stroke->join = uint16_t(join);
}

void TQDisplayListContext::getLineAttributes(uint16_t &r_width, int16_t &r_style, int16_t &r_cap, int16_t &r_join)
{
    if (m_stroke == nullptr)
    {
        r_width = 0, r_style = 0, r_cap = kTQCapButt, r_join = kTQJoinBevel;
        return;
    }
    r_width = m_stroke->width;
    r_style = int16_t(m_stroke->style);
    r_cap = int16_t(m_stroke->cap);
    r_join = int16_t(m_stroke->join);
}

void TQDisplayListContext::setMiterLimit(double limit)
{
    if (m_stroke != nullptr && m_stroke->miter_limit == limit)
        return;
    TQMarkStroke *t_stroke = writableStroke();
    if (t_stroke != nullptr)
        t_stroke->miter_limit = limit;
}

void TQDisplayListContext::getMiterLimit(double &r_limit)
{
    r_limit = m_stroke != nullptr ? m_stroke->miter_limit : 0.0;
}

void TQDisplayListContext::setGradient(const TQGradientFill *gradient)
{
    // The gradient is compared and kept by address. It must stay valid while the list can be
    // replayed, and new contents at the same address are not noticed as a change.
    if (m_fill != nullptr && m_fill->gradient == gradient)
        return;
    TQMarkFill *t_fill = writableFill(m_fill, m_fill_shared, false);
    if (t_fill != nullptr)
        t_fill->gradient = gradient;
}

// ---- clip and layers ----

void TQDisplayListContext::save()
{
    if (m_clip_count == m_clip_capacity)
    {
        uint32_t t_capacity = m_clip_capacity == 0 ? 8 : m_clip_capacity * 2;
        // The result goes into a temporary because a failed realloc leaves the old stack valid and
        // still owned here. The capacity goes 8, 16, 32 and so on.
        void *t_grown = realloc(m_clip_stack, sizeof(TQRectangle) * t_capacity);
        // A stack that cannot grow drops the push; the matching restore
        // then finds nothing and keeps the clip.
        if (t_grown == nullptr)
            return;
        m_clip_stack = static_cast<TQRectangle *>(t_grown);
        m_clip_capacity = t_capacity;
    }
    m_clip_stack[m_clip_count++] = m_clip;
}

void TQDisplayListContext::restore()
{
    // A restore without a matching save leaves the clip alone.
    if (m_clip_count == 0)
        return;
    m_clip = m_clip_stack[--m_clip_count];
}

void TQDisplayListContext::clipToRect(const TQRectangle &rect)
{
    // This can only narrow the clip. Widening takes restore or clearClip.
    m_clip = TQRectangleIntersect(m_clip, rect);
}

void TQDisplayListContext::clearClip()
{
    if (m_groups != nullptr)
        m_clip = m_groups->mark->clip;
}

bool TQDisplayListContext::openGroup(bool force, TQMarkGroup *&r_group)
{
    r_group = nullptr;
    if (m_groups == nullptr)
        return false;
    // A plain layer adds nothing at full opacity with ink 3 or 29, so it gets a group only when
    // forced or when the enclosing group has effects.
    bool t_needed = force || m_opacity != 255 || (m_ink != 3 && m_ink != 29) || m_groups->mark->effects != nullptr;
    GroupNode *t_node = t_needed ? new (std::nothrow) GroupNode : nullptr;
    TQMarkGroup *t_group =
        t_node != nullptr ? static_cast<TQMarkGroup *>(newMark(kTQMarkGroup, sizeof(TQMarkGroup), false, false))
                          : nullptr;
    // Not needed and out of memory end the same way: the begin is counted on the current entry.
    // For example, beginLayer(false) at opacity 255 and ink 3 raises absorbed from 0 to 1, and the
    // matching endLayer takes it back to 0 without closing a group.
    if (t_group == nullptr)
    {
        delete t_node;
        m_groups->absorbed += 1;
        return false;
    }
    t_group->opacity = m_opacity;
    t_group->ink = m_ink;
    *t_node = {m_groups, 0, t_group};
    // The group is pushed only after newMark has run, so its mark is in the parent's list and
    // later marks go inside it.
    m_groups = t_node;
    r_group = t_group;
    return true;
}

void TQDisplayListContext::beginLayer(bool force)
{
    TQMarkGroup *t_group;
    (void)openGroup(force, t_group);
}

// False means that nothing is visible and no layer was begun, so the caller must not call
// endLayer. The effects are kept by address and have to outlive the list.
bool TQDisplayListContext::beginLayerWithEffects(const TQBitmapEffects &effects, const TQRectangle &shape)
{
    TQRectangle t_area = TQRectangleIntersect(m_clip, TQBitmapEffects::computeClip(&effects, shape));
    if (IsEmpty(t_area))
        return false;
    TQMarkGroup *t_group;
    // With force set, failure here means that memory ran out. The begin was then absorbed, so the
    // answer is still true and the caller's endLayer has something to undo.
    if (!openGroup(true, t_group))
        return true;
    t_group->effects = &effects;
    t_group->shape = shape;
    m_clip = t_area;
    return true;
}

void TQDisplayListContext::endLayer()
{
    if (m_groups == nullptr)
        return;
    // Absorbed begins were made inside the current group, so they end before the group itself
    // does.
    if (m_groups->absorbed > 0)
    {
        m_groups->absorbed -= 1;
        return;
    }
    // The root stays open until destruction.
    if (m_groups->next == nullptr)
        return;
    GroupNode *t_node = m_groups;
    m_groups = t_node->next;
    delete t_node;
}

// ---- marks ----

uint16_t TQDisplayListContext::insetFor(bool inside) const
{
    // Replay reads a nonzero inset on a stroked shape as a request to draw inside the rectangle.
    // Without a stroke record the width is the default 0.
    return inside && m_stroke != nullptr ? m_stroke->width : 0;
}

void TQDisplayListContext::drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    TQMarkLine *t_mark = static_cast<TQMarkLine *>(newMark(kTQMarkLine, sizeof(TQMarkLine), true, false));
    if (t_mark != nullptr)
        t_mark->x1 = x1, t_mark->y1 = y1, t_mark->x2 = x2, t_mark->y2 = y2;
}

void TQDisplayListContext::drawLines(const TQPoint *points, uint16_t count, bool closed)
{
    TQMarkPolygon *t_mark = static_cast<TQMarkPolygon *>(newMark(kTQMarkPolygon, sizeof(TQMarkPolygon), true, false));
    if (t_mark == nullptr)
        return;
    t_mark->points = static_cast<TQPoint *>(copyData(points, uint32_t(sizeof(TQPoint)) * count));
    t_mark->count = count;
    t_mark->closed = closed ? 1 : 0;
}

void TQDisplayListContext::drawSegments(const TQSegment *segments, uint16_t count)
{
    // Each segment becomes a mark of its own, and all of them share the current stroke.
    for (uint16_t i = 0; i < count; i++)
        drawLine(segments[i].x1, segments[i].y1, segments[i].x2, segments[i].y2);
}

void TQDisplayListContext::fillPolygon(const TQPoint *points, uint16_t count)
{
    TQMarkPolygon *t_mark = static_cast<TQMarkPolygon *>(newMark(kTQMarkPolygon, sizeof(TQMarkPolygon), false, true));
    if (t_mark == nullptr)
        return;
    t_mark->points = static_cast<TQPoint *>(copyData(points, uint32_t(sizeof(TQPoint)) * count));
    t_mark->count = count;
    t_mark->closed = 1;
}

void TQDisplayListContext::drawText(float x, int16_t y, TQStringRef text, TQFont *font, bool opaque,
                                    bool force_direction, bool right_to_left)
{
    drawTextSubstring(x, y, text, 0, TQStringGetLength(text), font, opaque, force_direction, right_to_left);
}

void TQDisplayListContext::drawTextSubstring(float x, int16_t y, TQStringRef text, uint32_t start, uint32_t length,
                                             TQFont *font, bool opaque, bool, bool)
{
    // A start at or past the end records nothing. Comparing with the remaining length avoids
    // overflow in start + length: for 10 characters, start 7 and length 100 give 3.
    uint32_t t_text_length = text != nullptr ? TQStringGetLength(text) : 0;
    if (start >= t_text_length || length == 0)
        return;
    if (length > t_text_length - start)
        length = t_text_length - start;
    // The mark keeps its length in 16 bits, so longer text is cut at 65535 instead of wrapping
    // round.
    if (length > UINT16_MAX)
        length = UINT16_MAX;
    TQMarkText *t_mark = static_cast<TQMarkText *>(newMark(kTQMarkText, sizeof(TQMarkText), false, true));
    if (t_mark == nullptr)
        return;
    t_mark->font = font;
    // The fraction of x is dropped, since marks hold whole coordinates.
    t_mark->x = int16_t(x);
    t_mark->y = y;
    t_mark->length = uint16_t(length);
    // A background pointer is the sign of opaque text on replay. Marking the record as shared
    // keeps a later setBackground from recolouring this mark.
    if (opaque && m_background != nullptr)
    {
        t_mark->background = m_background;
        m_background_shared = true;
    }
    // From here on a failure leaves the character pointer null, and replay skips such a mark.
    TQStringRef t_part = nullptr;
    if (!TQStringCopySubstring(text, TQRangeMake(start, length), t_part))
        return;
    // Native strings are stored with one char_t per character and others as unichar_t; the wide
    // flag tells replay which constructor to use. The converted buffers are temporary and freed
    // once copied.
    if (TQStringIsNative(t_part))
    {
        char_t *t_chars = nullptr;
        uindex_t t_count = 0;
        if (TQStringConvertToNative(t_part, t_chars, t_count))
        {
            t_mark->chars = copyData(t_chars, t_count);
            TQMemoryDeallocate(t_chars);
        }
        t_mark->wide = 0;
    }
    else
    {
        unichar_t *t_chars = nullptr;
        uindex_t t_count = 0;
        if (TQStringConvertToUnicode(t_part, t_chars, t_count))
        {
            t_mark->chars = copyData(t_chars, uint32_t(t_count * sizeof(unichar_t)));
            TQMemoryDeallocate(t_chars);
        }
        t_mark->wide = 1;
    }
    TQValueRelease(t_part);
}

TQMark *TQDisplayListContext::shapeMark(int32_t type, uint32_t size, const TQRectangle &rect, bool strokes,
                                        bool inside)
{
    uint16_t t_inset = insetFor(inside);
    // A shape is either stroked or filled, and replay tells which by whether the mark has a stroke
    // record.
    TQMark *t_mark = newMark(type, size, strokes, !strokes);
    if (t_mark == nullptr)
        return nullptr;
    if (type == kTQMarkRectangle)
    {
        static_cast<TQMarkRectangle *>(t_mark)->rect = rect;
        static_cast<TQMarkRectangle *>(t_mark)->inset = t_inset;
    }
    else if (type == kTQMarkRoundRectangle)
    {
        static_cast<TQMarkRoundRectangle *>(t_mark)->rect = rect;
        static_cast<TQMarkRoundRectangle *>(t_mark)->inset = t_inset;
    }
    else
    {
        static_cast<TQMarkArc *>(t_mark)->rect = rect;
        static_cast<TQMarkArc *>(t_mark)->inset = t_inset;
    }
    return t_mark;
}

void TQDisplayListContext::drawRect(const TQRectangle &rect, bool inside)
{
    (void)shapeMark(kTQMarkRectangle, sizeof(TQMarkRectangle), rect, true, inside);
}

void TQDisplayListContext::fillRect(const TQRectangle &rect, bool inside)
{
    (void)shapeMark(kTQMarkRectangle, sizeof(TQMarkRectangle), rect, false, inside);
}

void TQDisplayListContext::fillRects(const TQRectangle *rects, uint16_t count)
{
    for (uint16_t i = 0; i < count; i++)
        fillRect(rects[i], false);
}

void TQDisplayListContext::drawRoundRect(const TQRectangle &rect, uint16_t diameter, bool inside)
{
    TQMark *t_mark = shapeMark(kTQMarkRoundRectangle, sizeof(TQMarkRoundRectangle), rect, true, inside);
    if (t_mark != nullptr)
        static_cast<TQMarkRoundRectangle *>(t_mark)->diameter = diameter;
}

void TQDisplayListContext::fillRoundRect(const TQRectangle &rect, uint16_t diameter, bool inside)
{
    TQMark *t_mark = shapeMark(kTQMarkRoundRectangle, sizeof(TQMarkRoundRectangle), rect, false, inside);
    if (t_mark != nullptr)
        static_cast<TQMarkRoundRectangle *>(t_mark)->diameter = diameter;
}

namespace
{

// Accepts null so that callers can pass on the result of shapeMark unchecked.
void SetArc(TQMark *mark, uint16_t start, uint16_t angle, bool segment)
{
    if (mark == nullptr)
        return;
    TQMarkArc *t_arc = static_cast<TQMarkArc *>(mark);
    t_arc->start = start;
    t_arc->angle = angle;
    t_arc->flags = segment ? 1 : 0;
}

}  // namespace

void TQDisplayListContext::drawArc(const TQRectangle &rect, uint16_t start, uint16_t angle, bool inside)
{
    SetArc(shapeMark(kTQMarkArc, sizeof(TQMarkArc), rect, true, inside), start, angle, false);
}

void TQDisplayListContext::drawSegment(const TQRectangle &rect, uint16_t start, uint16_t angle, bool inside)
{
    SetArc(shapeMark(kTQMarkArc, sizeof(TQMarkArc), rect, true, inside), start, angle, true);
}

void TQDisplayListContext::fillArc(const TQRectangle &rect, uint16_t start, uint16_t angle, bool inside)
{
    // The segment flag is set here too, but replay consults it only for stroked arcs.
    SetArc(shapeMark(kTQMarkArc, sizeof(TQMarkArc), rect, false, inside), start, angle, true);
}

void TQDisplayListContext::pathMark(const TQFixedPath *path, bool strokes, bool even_odd)
{
    if (path == nullptr)
        return;
    TQMarkPath *t_mark = static_cast<TQMarkPath *>(newMark(kTQMarkPath, sizeof(TQMarkPath), strokes, !strokes));
    if (t_mark == nullptr)
        return;
    uint32_t t_commands, t_points;
    TQFixedPathGetCounts(path, t_commands, t_points);
    // Commands take one byte each and points two 32-bit values each, so 5 points copy 5 * 2 * 4 =
    // 40 bytes. The caller's path can be released after the call.
    t_mark->command_count = t_commands;
    t_mark->commands = static_cast<uint8_t *>(copyData(path->commands, t_commands));
    t_mark->point_count = t_points;
    t_mark->points = static_cast<int32_t *>(copyData(path->points, t_points * 2 * uint32_t(sizeof(int32_t))));
    t_mark->even_odd = even_odd ? 1 : 0;
}

void TQDisplayListContext::drawPath(const TQFixedPath *path)
{
    pathMark(path, true, false);
}

void TQDisplayListContext::fillPath(const TQFixedPath *path, bool even_odd)
{
    pathMark(path, false, even_odd);
}

void TQDisplayListContext::drawPicture(const uint8_t *data, uint32_t length, bool copy, const TQRectangle *first,
                                       const TQRectangle *second)
{
    TQMarkPicture *t_mark = static_cast<TQMarkPicture *>(newMark(kTQMarkPicture, sizeof(TQMarkPicture), false, false));
    if (t_mark == nullptr)
        return;
    // Without copy the mark keeps the caller's pointer, and the bytes must stay valid while the
    // list is in use. Rectangles that are not given stay zero.
    t_mark->copied = copy ? 1 : 0;
    t_mark->data = copy ? static_cast<const uint8_t *>(copyData(data, length)) : data;
    t_mark->length = length;
    if (first != nullptr)
        t_mark->first = *first;
    if (second != nullptr)
        t_mark->second = *second;
}

void TQDisplayListContext::drawImage(const TQImageDescriptor &image, int16_t sx, int16_t sy, uint16_t width,
                                     uint16_t height, int16_t dx, int16_t dy)
{
    if (image.image == nullptr)
        return;
    // An image mark has no opacity or ink of its own, so a group has to carry them. Only an opaque
    // image at ink 3 and opacity 255 goes in without one.
    bool t_layer = !(TQGImageIsOpaque(image.image) && m_ink == 3 && m_opacity == 255);
    TQRectangle t_saved = m_clip;
    // The clip is cut to the destination before the layer begins, so the group and the image get
    // the same bounds. It is kept in a local and put back at the end.
    m_clip = TQRectangleIntersect(TQRectangle{dx, dy, width, height}, m_clip);
    if (t_layer)
        beginLayer(true);
    TQMarkImage *t_mark = static_cast<TQMarkImage *>(newMark(kTQMarkImage, sizeof(TQMarkImage), false, false));
    if (t_mark != nullptr)
    {
        t_mark->descriptor = image;
        // The list takes its own reference, which the destructor releases by following
        // previous_image.
        t_mark->descriptor.image = TQGImageRetain(image.image);
        t_mark->sx = sx, t_mark->sy = sy, t_mark->width = width, t_mark->height = height;
        t_mark->dx = dx, t_mark->dy = dy;
        t_mark->previous_image = m_images;
        m_images = t_mark;
    }
    if (t_layer)
        endLayer();
    m_clip = t_saved;
}

void TQDisplayListContext::drawLink(TQStringRef target, const TQRectangle &area)
{
    char *t_text = nullptr;
    if (target == nullptr || !TQStringConvertToCString(target, t_text))
        return;
    TQMarkLink *t_mark = static_cast<TQMarkLink *>(newMark(kTQMarkLink, sizeof(TQMarkLink), false, false));
    if (t_mark != nullptr)
    {
        // The extra byte keeps the terminator: "abc" copies 4 bytes.
        t_mark->target = static_cast<char *>(copyData(t_text, uint32_t(strlen(t_text) + 1)));
        t_mark->area = area;
    }
    TQMemoryDeallocate(t_text);
}

void TQDisplayListContext::drawTheme(int32_t part_type, TQThemeDrawInfo *info)
{
    TQTheme *t_theme = TQThemeGetCurrent();
    uint32_t t_size = t_theme != nullptr ? t_theme->getDrawDataSize() : 0;
    beginLayer(true);
    // The draw data is stored directly behind the record, with its size taken from the current
    // theme. The caller's info must therefore be at least that large. Without a theme the size is
    // 0 and no data is kept.
    TQMarkTheme *t_mark =
        static_cast<TQMarkTheme *>(newMark(kTQMarkTheme, uint32_t(sizeof(TQMarkTheme)) + t_size, false, false));
    if (t_mark != nullptr)
    {
        t_mark->part_type = part_type;
        t_mark->info_size = t_size;
        if (info != nullptr && t_size > 0)
            memcpy(t_mark + 1, info, t_size);
    }
    endLayer();
}

bool TQDisplayListContext::lockGContext(TQGContext *&r_context)
{
    // On success this saved clip stays on the stack until unlockGContext, so the two calls must be
    // paired. On failure it is popped here and unlockGContext must not be called.
    save();
    if (IsEmpty(m_clip) || !TQGContextCreate(m_clip.width, m_clip.height, true, r_context))
    {
        restore();
        return false;
    }
    // The context covers just the clip, so drawing is shifted to match: with the clip at (100,
    // 50), the point (100, 50) lands on the context's origin.
    TQGContextTranslateCTM(r_context, -float(m_clip.x), -float(m_clip.y));
    return true;
}

void TQDisplayListContext::unlockGContext(TQGContext *context)
{
    // Restoring first brings back the clip that gave the context its size and position, even if it
    // was narrowed in between. The drawImage call below depends on that.
    restore();
    TQGImageRef t_image = nullptr;
    bool t_ok = TQGContextCopyImage(context, t_image);
    TQGContextRelease(context);
    if (!t_ok)
        return;
    TQImageDescriptor t_descriptor{};
    t_descriptor.filter = 0;
    t_descriptor.x_scale = 1.0f;
    t_descriptor.y_scale = 1.0f;
    t_descriptor.image = t_image;
    drawImage(t_descriptor, 0, 0, m_clip.width, m_clip.height, m_clip.x, m_clip.y);
    // The image mark holds its own reference, so the one from the copy is given up here.
    TQGImageRelease(t_image);
}

TQGAffineTransform TQDisplayListContext::getDeviceTransform()
{
    return TQGAffineTransformMakeIdentity();
}

const TQColor &TQDisplayListContext::getBlack()
{
    return kBlack;
}

const TQColor &TQDisplayListContext::getWhite()
{
    return kWhite;
}

const TQColor &TQDisplayListContext::getGray()
{
    return kGray;
}

const TQColor &TQDisplayListContext::getBackgroundGray()
{
    return TQGraphicsContextGetBackgroundGray();
}

// ---- replay ----

bool TQDisplayListContext::replayMark(TQDrawContext *target, const TQMark *mark, const TQMark *stop,
                                      const TQRectangle &clip)
{
    // The clip given by the caller further limits the one recorded with the mark. Children get the
    // caller's clip unchanged, because each has its own recorded clip to intersect with it.
    TQRectangle t_clip = TQRectangleIntersect(mark->clip, clip);
    if (IsEmpty(t_clip))
        return false;
    // The stop mark is itself drawn, and the true result then ends the walk at every level above.
    // With children A, B and C all inside the clip and B as the stop, A and B are drawn and C is
    // not.
    bool t_reached = mark == stop;
    if (mark->type == kTQMarkGroup)
    {
        const TQMarkGroup *t_group = static_cast<const TQMarkGroup *>(mark);
        // Opacity, ink and clip have to be set before the layer begins, since the layer takes them
        // over.
        target->setOpacity(t_group->opacity);
        target->setInk(t_group->ink);
        target->setClip(t_clip);
        if (t_group->effects == nullptr)
            target->beginLayer(true);
        else if (!target->beginLayerWithEffects(*t_group->effects, t_group->shape))
            return t_reached;
        // The layer now carries the opacity and ink. Left as they were, they would apply a second
        // time to the marks inside, so that half opacity would come out as a quarter.
        target->setOpacity(255);
        target->setInk(3);
        for (const TQMark *t_child = t_group->first; t_child != nullptr; t_child = t_child->next)
            if (replayMark(target, t_child, stop, clip))
            {
                t_reached = true;
                break;
            }
        // Reached after an early stop as well, so the target's layers stay balanced.
        target->endLayer();
        return t_reached;
    }

    if (mark->stroke != nullptr)
    {
        const TQMarkStroke &t_stroke = *mark->stroke;
        if (t_stroke.dash_count != 0)
            target->setDashes(t_stroke.dash_offset, t_stroke.dashes, t_stroke.dash_count);
        target->setLineAttributes(t_stroke.width, int16_t(t_stroke.style), int16_t(t_stroke.cap),
                                  int16_t(t_stroke.join));
        target->setMiterLimit(t_stroke.miter_limit);
    }
    if (mark->fill != nullptr)
    {
        const TQMarkFill &t_fill = *mark->fill;
        // The colour is set for stroked marks too, as their fill record holds the line colour.
        target->setForeground(t_fill.color);
        target->setFillStyle(int16_t(t_fill.style), t_fill.pattern, t_fill.origin_x, t_fill.origin_y);
        target->setGradient(t_fill.gradient);
        target->setQuality(t_fill.gradient != nullptr ? 1 : 0);
    }
    else
        target->setQuality(0);
    target->setClip(t_clip);

    // The stroke pointer is what separates outlines from fills, because stroked marks have a fill
    // record as well.
    bool t_strokes = mark->stroke != nullptr;
    switch (mark->type)
    {
    case kTQMarkLine:
    {
        const TQMarkLine *t_line = static_cast<const TQMarkLine *>(mark);
        target->drawLine(t_line->x1, t_line->y1, t_line->x2, t_line->y2);
        break;
    }
    case kTQMarkPolygon:
    {
        const TQMarkPolygon *t_polygon = static_cast<const TQMarkPolygon *>(mark);
        if (t_polygon->points == nullptr)
            break;
        // A closed outline stays closed.
        if (t_strokes)
            target->drawLines(t_polygon->points, t_polygon->count, t_polygon->closed != 0);
        else
            target->fillPolygon(t_polygon->points, t_polygon->count);
        break;
    }
    case kTQMarkText:
    {
        const TQMarkText *t_text = static_cast<const TQMarkText *>(mark);
        if (t_text->chars == nullptr)
            break;
        TQStringRef t_string = nullptr;
        bool t_ok = t_text->wide != 0
                        ? TQStringCreateWithChars(static_cast<const unichar_t *>(t_text->chars), t_text->length,
                                                  t_string)
                        : TQStringCreateWithNativeChars(static_cast<const char_t *>(t_text->chars), t_text->length,
                                                        t_string);
        if (!t_ok)
            break;
        // The background colour is sent only for text recorded as opaque, and the same pointer
        // gives the opaque argument below.
        if (t_text->background != nullptr)
            target->setBackground(t_text->background->color);
        target->drawText(float(t_text->x), t_text->y, t_string, t_text->font, t_text->background != nullptr, true,
                         false);
        TQValueRelease(t_string);
        break;
    }
    case kTQMarkRectangle:
    {
        const TQMarkRectangle *t_rect = static_cast<const TQMarkRectangle *>(mark);
        if (t_strokes)
            target->drawRect(t_rect->rect, t_rect->inset != 0);
        else
            target->fillRect(t_rect->rect, false);
        break;
    }
    case kTQMarkRoundRectangle:
    {
        const TQMarkRoundRectangle *t_rect = static_cast<const TQMarkRoundRectangle *>(mark);
        if (t_strokes)
            target->drawRoundRect(t_rect->rect, t_rect->diameter, t_rect->inset != 0);
        else
            target->fillRoundRect(t_rect->rect, t_rect->diameter, false);
        break;
    }
    case kTQMarkArc:
    {
        const TQMarkArc *t_arc = static_cast<const TQMarkArc *>(mark);
        if (!t_strokes)
            target->fillArc(t_arc->rect, t_arc->start, t_arc->angle, false);
        else if ((t_arc->flags & 1) != 0)
            target->drawSegment(t_arc->rect, t_arc->start, t_arc->angle, t_arc->inset != 0);
        else
            target->drawArc(t_arc->rect, t_arc->start, t_arc->angle, t_arc->inset != 0);
        break;
    }
    case kTQMarkImage:
    {
        const TQMarkImage *t_image = static_cast<const TQMarkImage *>(mark);
        // No layer is begun here: if the image needed one, it was recorded inside a group that has
        // already set it up.
        target->drawImage(t_image->descriptor, t_image->sx, t_image->sy, t_image->width, t_image->height, t_image->dx,
                          t_image->dy);
        break;
    }
    case kTQMarkPicture:
    {
        const TQMarkPicture *t_picture = static_cast<const TQMarkPicture *>(mark);
        // The bytes are passed on without a copy, so a target that keeps the pointer depends on
        // their owner staying alive.
        target->drawPicture(t_picture->data, t_picture->length, false, &t_picture->first, &t_picture->second);
        break;
    }
    case kTQMarkTheme:
    {
        const TQMarkTheme *t_theme = static_cast<const TQMarkTheme *>(mark);
        // Adding 1 to the record pointer steps over the record to the data stored behind it.
        target->drawTheme(t_theme->part_type,
                          reinterpret_cast<TQThemeDrawInfo *>(const_cast<TQMarkTheme *>(t_theme) + 1));
        break;
    }
    case kTQMarkPath:
    {
        const TQMarkPath *t_path = static_cast<const TQMarkPath *>(mark);
        if (t_path->commands == nullptr)
            break;
        // The path is rebuilt from the stored arrays just for this call and released straight
        // after it.
        TQFixedPath *t_fixed =
            TQFixedPathCreateWithData(t_path->commands, t_path->command_count, t_path->points, t_path->point_count);
        if (t_fixed == nullptr)
            break;
        if (t_strokes)
            target->drawPath(t_fixed);
        else
            target->fillPath(t_fixed, t_path->even_odd != 0);
        TQFixedPathRelease(t_fixed);
        break;
    }
    // Link marks have no case above, so they draw nothing on replay.
    default:
        break;
    }
    return t_reached;
}
