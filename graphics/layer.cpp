// Canvases with their clip logs, and layer records.

#include "graphics/layer.h"

#include "foundation/memory.h"
#include "graphics/blur.h"
#include "graphics/context.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Keeps drawing canvases, each a Cairo context paired with its own matrix and a log of
// device-space clip elements, and opens and composites transparency layers on top of them. Save
// and restore move the Cairo state, the matrix and the clip log together, so the log can be
// replayed onto another canvas. Beginning a layer either counts a nesting level or puts a fresh
// canvas on the context's stack. Ending it pops that canvas and draws its pixels, with any
// effects, onto the one below. Begins and ends must pair up, since the nesting count is used up
// first.
struct TQGCanvasLevel
{
    TQGAffineTransform matrix;
    uindex_t clip_count;
};

// The matrix is held here as well as in Cairo because Cairo cannot hold a singular one; while
// drawable is false, the two differ. The first clip_count entries of clips own their paths. The
// reference count is a plain integer, so holders on different threads need their own locking.
struct TQGCanvas
{
    cairo_t *cr;
    cairo_surface_t *surface;
    TQGAffineTransform matrix;
    TQGClipElement *clips;
    uindex_t clip_count;
    uindex_t clip_capacity;
    TQGCanvasLevel *levels;
    uindex_t level_count;
    uindex_t level_capacity;
    int32_t references;
    bool drawable;
};

namespace
{

bool IsIdentity(const TQGAffineTransform &m)
{
    return m.a == 1.0f && m.b == 0.0f && m.c == 0.0f && m.d == 1.0f && m.tx == 0.0f && m.ty == 0.0f;
}

// Rejects NaN and infinite entries, then lets Cairo try to invert a local copy. A matrix with a =
// 0 and b = 0 flattens everything onto a line, has no inverse and so is not drawable.
bool IsDrawable(const TQGAffineTransform &m)
{
    if (!std::isfinite(m.a) || !std::isfinite(m.b) || !std::isfinite(m.c) || !std::isfinite(m.d) ||
        !std::isfinite(m.tx) || !std::isfinite(m.ty))
        return false;
    cairo_matrix_t t_matrix = TQGAffineTransformToCairoMatrix(m);
    return cairo_matrix_invert(&t_matrix) == CAIRO_STATUS_SUCCESS;
}

// Cairo refuses a singular matrix by failing for good, so it only ever gets
// drawable ones; with any other the canvas draws nothing.
void LoadMatrix(TQGCanvas *canvas)
{
    // When the new matrix is refused, Cairo keeps the last drawable one, so drawing code must
    // consult this flag before using the context.
    canvas->drawable = IsDrawable(canvas->matrix);
    if (!canvas->drawable)
        return;
    cairo_matrix_t t_matrix = TQGAffineTransformToCairoMatrix(canvas->matrix);
    cairo_set_matrix(canvas->cr, &t_matrix);
}

void ReleaseClips(TQGCanvas *canvas, uindex_t keep)
{
    while (canvas->clip_count > keep)
    {
        canvas->clip_count -= 1;
        TQGPathRelease(canvas->clips[canvas->clip_count].path);
        canvas->clips[canvas->clip_count].path = nullptr;
    }
}

// Index of the first clip added since the latest save, or 0 when nothing is saved. Entries before
// it belong to outer levels and must survive for the matching restore. With A and B logged, a
// save, then C, the index is 2, and a replacement R turns the log into A, B, R.
uindex_t CurrentLevelStart(TQGCanvas *canvas)
{
    return canvas->level_count == 0 ? 0 : canvas->levels[canvas->level_count - 1].clip_count;
}

// Applies one device-space element to Cairo.
void ApplyElement(cairo_t *cr, const TQGClipElement &element)
{
    // A cairo_save and cairo_restore pair would undo the new clip along with the rest, so the
    // matrix, antialiasing and fill rule are kept and put back by hand. Any path under
    // construction on the context is lost.
    cairo_matrix_t t_saved;
    cairo_get_matrix(cr, &t_saved);
    cairo_identity_matrix(cr);
    // cairo_clip can only shrink the clip, so a replacement has to reset it first.
    if (element.operation == kTQGClipOperationReplace)
        cairo_reset_clip(cr);
    cairo_new_path(cr);
    if (element.path != nullptr)
        TQGPathAppendToCairo(element.path, cr);
    else
        cairo_rectangle(cr, element.rect.x, element.rect.y, element.rect.width, element.rect.height);
    cairo_antialias_t t_antialias = cairo_get_antialias(cr);
    cairo_fill_rule_t t_rule = cairo_get_fill_rule(cr);
    cairo_set_antialias(cr, element.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, element.even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    cairo_set_antialias(cr, t_antialias);
    cairo_set_fill_rule(cr, t_rule);
    cairo_set_matrix(cr, &t_saved);
}

// Takes over element.path.
bool AddElement(TQGCanvas *canvas, const TQGClipElement &element)
{
    // A replacement supersedes what this level clipped before it.
    if (element.operation == kTQGClipOperationReplace)
        ReleaseClips(canvas, CurrentLevelStart(canvas));
    // Room is made before the element reaches Cairo, so Cairo is not given a clip the log lacks.
    // The capacity goes 4, 8, 16 and so on.
    if (canvas->clip_count == canvas->clip_capacity)
    {
        uindex_t t_capacity = canvas->clip_capacity;
        if (!TQMemoryResizeZeroedArray(t_capacity == 0 ? 4 : t_capacity * 2, canvas->clips, t_capacity))
        {
            TQGPathRelease(element.path);
            return false;
        }
        canvas->clip_capacity = t_capacity;
    }
    canvas->clips[canvas->clip_count++] = element;
    ApplyElement(canvas->cr, element);
    return true;
}

// Gives the same area with sizes that are not negative: x = 10 with width -4 becomes x = 6 with
// width 4.
TQGRectangle NormalizedRect(TQGRectangle rect)
{
    if (rect.width < 0.0f)
    {
        rect.x += rect.width;
        rect.width = -rect.width;
    }
    if (rect.height < 0.0f)
    {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    return rect;
}

// Stands for a clip made under a matrix that cannot be drawn with. A zero-sized rectangle clips
// out everything, whether it intersects or replaces, and stays in force until a restore or a later
// replacement.
bool EmptyElement(int32_t operation, TQGClipElement &r_element)
{
    r_element = TQGClipElement{nullptr, {0.0f, 0.0f, 0.0f, 0.0f}, operation, false, false};
    return true;
}

bool RegionRectToPath(void *context, const TQGIntegerRectangle *rect)
{
    TQGPathAddRectangle(static_cast<TQGPathRef>(context),
                        TQGRectangle{float(rect->x), float(rect->y), float(rect->width), float(rect->height)});
    return true;
}

}  // namespace

// The canvas takes its own surface reference, so the caller may drop its own afterwards. The
// arrays and their counts are not set here: the code relies on TQMemoryNew handing back zeroed
// memory.
bool TQGCanvasCreate(cairo_surface_t *surface, TQGCanvas *&r_canvas)
{
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return false;
    TQGCanvas *t_canvas = nullptr;
    if (!TQMemoryNew(sizeof(TQGCanvas), t_canvas))
        return false;
    t_canvas->cr = cairo_create(surface);
    if (cairo_status(t_canvas->cr) != CAIRO_STATUS_SUCCESS)
    {
        cairo_destroy(t_canvas->cr);
        TQMemoryDelete(t_canvas);
        return false;
    }
    t_canvas->surface = cairo_surface_reference(surface);
    t_canvas->matrix = TQGAffineTransformMakeIdentity();
    t_canvas->drawable = true;
    t_canvas->references = 1;
    r_canvas = t_canvas;
    return true;
}

TQGCanvas *TQGCanvasRetain(TQGCanvas *canvas)
{
    if (canvas != nullptr)
        canvas->references += 1;
    return canvas;
}

void TQGCanvasRelease(TQGCanvas *canvas)
{
    if (canvas == nullptr || --canvas->references != 0)
        return;
    ReleaseClips(canvas, 0);
    TQMemoryFreeArray(canvas->clips);
    TQMemoryFreeArray(canvas->levels);
    cairo_destroy(canvas->cr);
    cairo_surface_destroy(canvas->surface);
    TQMemoryDelete(canvas);
}

cairo_t *TQGCanvasGetCairo(TQGCanvas *canvas)
{
    return canvas->cr;
}

cairo_surface_t *TQGCanvasGetSurface(TQGCanvas *canvas)
{
    return canvas->surface;
}

bool TQGCanvasIsOpaque(TQGCanvas *canvas)
{
    return cairo_image_surface_get_format(canvas->surface) == CAIRO_FORMAT_RGB24;
}

bool TQGCanvasIsUsable(TQGCanvas *canvas)
{
    // A Cairo context keeps its first error for good, so one check covers all the calls made on it
    // so far.
    return cairo_status(canvas->cr) == CAIRO_STATUS_SUCCESS;
}

// Pushes the matrix and clip count next to Cairo's own save. The array grows first, so a failure
// leaves both stacks at the same depth.
bool TQGCanvasSave(TQGCanvas *canvas)
{
    if (canvas->level_count == canvas->level_capacity)
    {
        uindex_t t_capacity = canvas->level_capacity;
        if (!TQMemoryResizeZeroedArray(t_capacity == 0 ? 4 : t_capacity * 2, canvas->levels, t_capacity))
            return false;
        canvas->level_capacity = t_capacity;
    }
    canvas->levels[canvas->level_count++] = TQGCanvasLevel{canvas->matrix, canvas->clip_count};
    cairo_save(canvas->cr);
    return true;
}

void TQGCanvasRestore(TQGCanvas *canvas)
{
    // Cairo fails for good on a restore without a save.
    if (canvas->level_count == 0)
        return;
    canvas->level_count -= 1;
    const TQGCanvasLevel &t_level = canvas->levels[canvas->level_count];
    // Cairo gets its clip back from its own stack, so the log only needs cutting to the saved
    // length; nothing is applied again.
    ReleaseClips(canvas, t_level.clip_count);
    canvas->matrix = t_level.matrix;
    cairo_restore(canvas->cr);
    // Cairo restored the matrix it had, which is ours unless ours was singular.
    canvas->drawable = IsDrawable(canvas->matrix);
}

uindex_t TQGCanvasGetSaveCount(TQGCanvas *canvas)
{
    return canvas->level_count;
}

TQGAffineTransform TQGCanvasGetMatrix(TQGCanvas *canvas)
{
    return canvas->matrix;
}

void TQGCanvasSetMatrix(TQGCanvas *canvas, const TQGAffineTransform &matrix)
{
    canvas->matrix = matrix;
    LoadMatrix(canvas);
}

bool TQGCanvasHasDrawableMatrix(TQGCanvas *canvas)
{
    return canvas->drawable;
}

// Logs the rectangle in device space, so later matrix changes do not move it. Without rotation or
// skew it stays a rectangle, with its sizes made non-negative before and after the mapping;
// otherwise it becomes a path holding the turned shape.
bool TQGCanvasClipRect(TQGCanvas *canvas, TQGRectangle rect, int32_t operation, bool antialias)
{
    TQGClipElement t_element;
    if (!canvas->drawable)
        EmptyElement(operation, t_element);
    else if (canvas->matrix.b == 0.0f && canvas->matrix.c == 0.0f)
        t_element = TQGClipElement{nullptr, NormalizedRect(TQGRectApplyAffineTransform(NormalizedRect(rect), canvas->matrix)),
                                   operation, false, antialias};
    else
    {
        TQGPathRef t_path = nullptr;
        if (!TQGPathCreateMutable(t_path))
            return false;
        TQGPathAddRectangle(t_path, NormalizedRect(rect));
        if (!TQGPathTransform(t_path, canvas->matrix) || !TQGPathIsValid(t_path))
        {
            TQGPathRelease(t_path);
            return false;
        }
        t_element = TQGClipElement{t_path, {0.0f, 0.0f, 0.0f, 0.0f}, operation, false, antialias};
    }
    return AddElement(canvas, t_element);
}

bool TQGCanvasClipPath(TQGCanvas *canvas, TQGPathRef path, bool even_odd, int32_t operation, bool antialias)
{
    TQGClipElement t_element;
    if (!canvas->drawable)
        EmptyElement(operation, t_element);
    else
    {
        TQGPathRef t_path = nullptr;
        // The log owns its paths and stores them in device space, so this works on a copy and
        // leaves the caller's path as it was.
        if (!TQGPathMutableCopy(path, t_path))
            return false;
        if (!IsIdentity(canvas->matrix) && !TQGPathTransform(t_path, canvas->matrix))
        {
            TQGPathRelease(t_path);
            return false;
        }
        if (!TQGPathIsValid(t_path))
        {
            TQGPathRelease(t_path);
            return false;
        }
        t_element = TQGClipElement{t_path, {0.0f, 0.0f, 0.0f, 0.0f}, operation, even_odd, antialias};
    }
    return AddElement(canvas, t_element);
}

// The region is already in device space, so the canvas matrix plays no part, even when it cannot
// be drawn with. Edges on whole pixels need no antialiasing.
bool TQGCanvasClipDeviceRegion(TQGCanvas *canvas, TQGRegionRef region, int32_t operation)
{
    TQGPathRef t_path = nullptr;
    if (!TQGPathCreateMutable(t_path))
        return false;
    // The region's rectangles do not overlap: winding fills each once.
    if (!TQGRegionIterate(region, RegionRectToPath, t_path) || !TQGPathIsValid(t_path))
    {
        TQGPathRelease(t_path);
        return false;
    }
    return AddElement(canvas, TQGClipElement{t_path, {0.0f, 0.0f, 0.0f, 0.0f}, operation, false, false});
}

bool TQGCanvasReplayClip(TQGCanvas *canvas, TQGCanvas *from)
{
    // Nothing before the last replacement counts.
    uindex_t t_first = 0;
    // A replacement inside a saved level leaves the outer levels' elements in the log, so entries
    // can precede it: for A, B, R, C the replay starts at R, index 2.
    for (uindex_t i = 0; i < from->clip_count; i++)
        if (from->clips[i].operation == kTQGClipOperationReplace)
            t_first = i;
    for (uindex_t i = t_first; i < from->clip_count; i++)
    {
        const TQGClipElement &t_element = from->clips[i];
        // Going through the public clip calls maps each element by the target's current matrix and
        // copies its path, so that matrix must lead from the device space of the source canvas to
        // the target's. A failure part way leaves the elements replayed so far in place.
        bool t_success = t_element.path != nullptr
                             ? TQGCanvasClipPath(canvas, t_element.path, t_element.even_odd, t_element.operation, t_element.antialias)
                             : TQGCanvasClipRect(canvas, t_element.rect, t_element.operation, t_element.antialias);
        if (!t_success)
            return false;
    }
    return true;
}

const TQGClipElement *TQGCanvasGetClipElements(TQGCanvas *canvas, uindex_t &r_count)
{
    r_count = canvas->clip_count;
    return canvas->clips;
}

TQGIntegerRectangle TQGCanvasGetDeviceClipBounds(TQGCanvas *canvas)
{
    int32_t t_width = cairo_image_surface_get_width(canvas->surface);
    int32_t t_height = cairo_image_surface_get_height(canvas->surface);
    double t_x1, t_y1, t_x2, t_y2;
    cairo_save(canvas->cr);
    cairo_identity_matrix(canvas->cr);
    cairo_clip_extents(canvas->cr, &t_x1, &t_y1, &t_x2, &t_y2);
    cairo_restore(canvas->cr);
    double t_left = std::floor(t_x1), t_top = std::floor(t_y1);
    double t_right = std::ceil(t_x2), t_bottom = std::ceil(t_y2);
    if (t_left < 0.0)
        t_left = 0.0;
    if (t_top < 0.0)
        t_top = 0.0;
    if (t_right > t_width)
        t_right = t_width;
    if (t_bottom > t_height)
        t_bottom = t_height;
    // Written as negated comparisons so that a NaN extent counts as empty as well.
    if (!(t_left < t_right) || !(t_top < t_bottom))
        return TQGIntegerRectangle{0, 0, 0, 0};
    return TQGIntegerRectangle{int32_t(t_left), int32_t(t_top), int32_t(t_right - t_left), int32_t(t_bottom - t_top)};
}

// Returns a surface the caller must destroy, or null. Each row of bytes must hold at least width
// values; row_bytes may be larger, as when the mask is a window into a wider one.
cairo_surface_t *TQGCanvasCreateCoverageSurface(const uint8_t *bytes, uint32_t row_bytes, int32_t width,
                                                int32_t height)
{
    cairo_surface_t *t_surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    if (cairo_surface_status(t_surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(t_surface);
        return nullptr;
    }
    // Cairo wants its own row alignment.
    cairo_surface_flush(t_surface);
    uint8_t *t_data = cairo_image_surface_get_data(t_surface);
    size_t t_stride = size_t(cairo_image_surface_get_stride(t_surface));
    for (int32_t y = 0; y < height; y++)
        memcpy(t_data + size_t(y) * t_stride, bytes + size_t(y) * row_bytes, size_t(width));
    cairo_surface_mark_dirty(t_surface);
    return t_surface;
}

namespace
{

// Plus darker of premultiplied words: the alpha is the clamped sum, and so is
// each colour's shortfall from its alpha (alpha - colour), so that white
// leaves the backdrop as it is and black over anything opaque is black.
uint32_t PlusDarkerPixel(uint32_t source, uint32_t backdrop)
{
    // For two opaque greys 0xff808080, each channel falls short by 255 - 128 = 127, and the sum
    // 254 leaves 255 - 254 = 1, giving 0xff010101. A source of 0 adds no alpha and no shortfall,
    // so the backdrop comes back unchanged.
    int32_t t_source_alpha = int32_t(source >> 24), t_backdrop_alpha = int32_t(backdrop >> 24);
    int32_t t_alpha = std::min(255, t_source_alpha + t_backdrop_alpha);
    uint32_t t_pixel = uint32_t(t_alpha) << 24;
    for (uint32_t t_shift = 0; t_shift < 24; t_shift += 8)
    {
        int32_t t_source_short = t_source_alpha - int32_t((source >> t_shift) & 0xFF);
        int32_t t_backdrop_short = t_backdrop_alpha - int32_t((backdrop >> t_shift) & 0xFF);
        int32_t t_channel = std::max(0, t_alpha - std::min(255, t_source_short + t_backdrop_short));
        t_pixel |= uint32_t(t_channel) << t_shift;
    }
    return t_pixel;
}

}  // namespace

// Cairo has no operator for this blend, so the backdrop under the source is copied to a temporary
// image, combined there word by word and written back. The source must be an image surface of
// 32-bit words; left and top are device pixels.
bool TQGCanvasCompositePlusDarker(TQGCanvas *canvas, cairo_surface_t *source, int32_t left, int32_t top)
{
    cairo_t *cr = TQGCanvasGetCairo(canvas);
    int32_t t_width = cairo_image_surface_get_width(source);
    int32_t t_height = cairo_image_surface_get_height(source);
    // What is there, copied out; inside a group (a layer's effects) that is
    // the group's.
    cairo_surface_t *t_result = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t_width, t_height);
    cairo_t *t_result_cr = cairo_create(t_result);
    cairo_set_operator(t_result_cr, CAIRO_OPERATOR_SOURCE);
    // The negative shift puts the backdrop pixel at (left, top) at (0, 0) of the copy.
    cairo_set_source_surface(t_result_cr, cairo_get_group_target(cr), -double(left), -double(top));
    cairo_paint(t_result_cr);
    bool t_success = cairo_status(t_result_cr) == CAIRO_STATUS_SUCCESS &&
                     cairo_surface_status(source) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(t_result_cr);
    if (t_success)
    {
        cairo_surface_flush(source);
        cairo_surface_flush(t_result);
        const uint8_t *t_source_rows = cairo_image_surface_get_data(source);
        uint8_t *t_result_rows = cairo_image_surface_get_data(t_result);
        size_t t_source_stride = size_t(cairo_image_surface_get_stride(source));
        size_t t_result_stride = size_t(cairo_image_surface_get_stride(t_result));
        for (int32_t y = 0; y < t_height; y++)
        {
            const uint32_t *t_from = reinterpret_cast<const uint32_t *>(t_source_rows + size_t(y) * t_source_stride);
            uint32_t *t_to = reinterpret_cast<uint32_t *>(t_result_rows + size_t(y) * t_result_stride);
            for (int32_t x = 0; x < t_width; x++)
                t_to[x] = PlusDarkerPixel(t_from[x], t_to[x]);
        }
        cairo_surface_mark_dirty(t_result);

        // Put back through the clip: outside the source, plus darker of
        // nothing left every pixel as it was.
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_new_path(cr);
        // The copy already contains the backdrop, so it replaces the pixels; drawing it over them
        // would count the backdrop twice.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, t_result, double(left), double(top));
        cairo_rectangle(cr, double(left), double(top), double(t_width), double(t_height));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(t_result);
    return t_success && TQGCanvasIsUsable(canvas);
}

// The layer takes a canvas reference of its own, so the caller keeps the one it has. This record
// is linked to no next layer, which is how TQGContextEndLayer recognises the bottom one.
bool TQGContextLayerCreateBase(TQGCanvas *canvas, TQGContextLayer *&r_layer)
{
    TQGContextLayer *t_layer = nullptr;
    if (!TQMemoryNew(sizeof(TQGContextLayer), t_layer))
        return false;
    t_layer->canvas = TQGCanvasRetain(canvas);
    r_layer = t_layer;
    return true;
}

void TQGContextLayerDestroy(TQGContextLayer *layer)
{
    if (layer == nullptr)
        return;
    TQGCanvasRelease(layer->canvas);
    TQMemoryDelete(layer);
}

// Transparency layers

namespace
{

// Left, top, right, bottom; right and bottom exclusive.
struct Box
{
    // 64 bits, so that sums of 32-bit origins, sizes and offsets cannot overflow.
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
};

// Inverted boxes count as empty too; Intersect returns one for areas that do not meet.
bool IsEmpty(const Box &box)
{
    return !(box.left < box.right) || !(box.top < box.bottom);
}

Box BoxOf(TQGIntegerRectangle rect)
{
    return Box{rect.x, rect.y, int64_t(rect.x) + rect.width, int64_t(rect.y) + rect.height};
}

// Smallest whole-pixel box around the rectangle: x = 1.5 with width 2 gives 1 to 4. NaN becomes 0
// and huge values stop at a billion, which keeps the integer casts defined.
Box BoxContaining(TQGRectangle rect)
{
    if (rect.width < 0.0f)
        rect = TQGRectangle{rect.x + rect.width, rect.y, -rect.width, rect.height};
    if (rect.height < 0.0f)
        rect = TQGRectangle{rect.x, rect.y + rect.height, rect.width, -rect.height};
    // Far beyond any surface Cairo can make.
    auto t_clamp = [](double v) { return int64_t(std::max(-1e9, std::min(1e9, std::isnan(v) ? 0.0 : v))); };
    return Box{t_clamp(std::floor(double(rect.x))), t_clamp(std::floor(double(rect.y))),
               t_clamp(std::ceil(double(rect.x) + rect.width)), t_clamp(std::ceil(double(rect.y) + rect.height))};
}

Box Intersect(const Box &p, const Box &q)
{
    return Box{std::max(p.left, q.left), std::max(p.top, q.top), std::min(p.right, q.right), std::min(p.bottom, q.bottom)};
}

// An empty operand adds nothing.
Box Union(const Box &p, const Box &q)
{
    // Without this test the edges of an empty box would stretch the result.
    if (IsEmpty(p))
        return q;
    if (IsEmpty(q))
        return p;
    return Box{std::min(p.left, q.left), std::min(p.top, q.top), std::max(p.right, q.right), std::max(p.bottom, q.bottom)};
}

Box Offset(const Box &box, int64_t dx, int64_t dy)
{
    return Box{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

Box Outset(const Box &box, int64_t dx, int64_t dy)
{
    return Box{box.left - dx, box.top - dy, box.right + dx, box.bottom + dy};
}

// A mirrored or rotated transform maps sizes to negative vectors: the area an
// effect can reach depends on their magnitude only.
int64_t Reach(float value)
{
    // Rounded up, so -2.3 reaches 3 pixels. The negated test also catches NaN, which gives 0,
    // while larger values stop at 1000000.
    double t_value = std::fabs(double(value));
    if (!(t_value < 1e6))
        return t_value >= 1e6 ? 1000000 : 0;
    return int64_t(std::ceil(t_value));
}

TQGSize MapVector(float x, float y, const TQGAffineTransform &transform)
{
    return TQGSizeApplyAffineTransform(TQGSize{x, y}, transform);
}

int64_t FloorOf(float v)
{
    return int64_t(std::max(-1e9, std::min(1e9, std::floor(double(v)))));
}

int64_t CeilOf(float v)
{
    return int64_t(std::max(-1e9, std::min(1e9, std::ceil(double(v)))));
}

// Builds a transparent canvas covering area, with the matrix of the one below shifted by the
// area's origin, so drawing falls on the same device pixels. On failure the context is made
// invalid, and later begin and end calls return at once.
void OpenLayer(TQGContext *context, const Box &area, const TQGBitmapEffects *effects)
{
    TQGCanvas *t_below = context->layer->canvas;
    int32_t t_width = int32_t(area.right - area.left);
    int32_t t_height = int32_t(area.bottom - area.top);

    // Cairo clears new image surfaces to transparent.
    cairo_surface_t *t_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t_width, t_height);
    TQGCanvas *t_canvas = nullptr;
    TQGContextLayer *t_layer = nullptr;
    bool t_success = TQGCanvasCreate(t_surface, t_canvas) && TQMemoryNew(sizeof(TQGContextLayer), t_layer);
    cairo_surface_destroy(t_surface);
    if (t_success)
    {
        TQGAffineTransform t_origin = TQGAffineTransformMakeTranslation(-float(area.left), -float(area.top));
        // The logged clips are in the device space below, so they are replayed under the shift
        // alone; the user matrix would transform them a second time. For an area starting at (40,
        // 25), device point (50, 30) becomes (10, 5).
        TQGCanvasSetMatrix(t_canvas, t_origin);
        if (effects == nullptr)
            t_success = TQGCanvasReplayClip(t_canvas, t_below);
        TQGCanvasSetMatrix(t_canvas, TQGAffineTransformConcat(t_origin, TQGCanvasGetMatrix(t_below)));
        t_success = t_success && TQGCanvasSave(t_canvas);
    }
    if (t_success)
    {
        // Marks the state that was current before the layer. TQGContextEndLayer pops states until
        // it meets this mark, so it must be set before the push and taken back if the push fails.
        context->state->opened_layer = true;
        t_success = TQGContextPushState(context, TQGCanvasGetMatrix(t_canvas));
        if (!t_success)
            context->state->opened_layer = false;
    }
    if (!t_success)
    {
        TQGCanvasRelease(t_canvas);
        TQMemoryDelete(t_layer);
        context->valid = false;
        return;
    }

    // The content is drawn plainly; the state below composites it.
    context->state->opacity = 1.0f;
    // Only the pushed state is changed: the one below keeps the opacity and blend mode that the
    // finished layer is drawn with.
    context->state->blend_mode = kTQGBlendModeSourceOver;

    t_layer->canvas = t_canvas;
    t_layer->origin_x = int32_t(area.left);
    t_layer->origin_y = int32_t(area.top);
    if (effects != nullptr)
    {
        t_layer->flags = kTQGContextLayerFlagHasEffects;
        t_layer->effects = *effects;
    }
    t_layer->next = context->layer;
    context->layer = t_layer;
}

// The layer's pixels onto the current canvas at its origin, in device space.
// The pattern (in the canvas's user space) with the alpha, plus-darkered
// onto the canvas within its clip.
void CompositePatternPlusDarker(TQGCanvas *canvas, cairo_pattern_t *pattern, double alpha)
{
    TQGIntegerRectangle t_area = TQGCanvasGetDeviceClipBounds(canvas);
    if (t_area.width <= 0 || t_area.height <= 0)
        return;
    cairo_matrix_t t_matrix;
    cairo_get_matrix(TQGCanvasGetCairo(canvas), &t_matrix);
    cairo_surface_t *t_source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t_area.width, t_area.height);
    cairo_t *t_cr = cairo_create(t_source);
    // The shift is set first so that it takes effect after the canvas matrix: points go from user
    // space to device space, then to the temporary image, whose corner is the clip area's.
    cairo_translate(t_cr, -double(t_area.x), -double(t_area.y));
    cairo_transform(t_cr, &t_matrix);
    cairo_set_source(t_cr, pattern);
    cairo_set_operator(t_cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint_with_alpha(t_cr, alpha);
    bool t_drawn = cairo_status(t_cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(t_cr);
    // Best effort, as every composite here.
    if (t_drawn)
        (void)TQGCanvasCompositePlusDarker(canvas, t_source, t_area.x, t_area.y);
    cairo_surface_destroy(t_source);
}

// The layer's pixels with the alpha, as a new surface.
cairo_surface_t *FadedLayerPixels(cairo_surface_t *surface, double alpha)
{
    cairo_surface_t *t_faded = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                                          cairo_image_surface_get_height(surface));
    cairo_t *t_cr = cairo_create(t_faded);
    // On a clear surface this simply scales each word: at alpha 0.5, opaque white 0xffffffff
    // becomes about 0x80808080.
    cairo_set_operator(t_cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(t_cr, surface, 0.0, 0.0);
    cairo_paint_with_alpha(t_cr, alpha);
    cairo_destroy(t_cr);
    return t_faded;
}

void DrawLayerPixels(TQGContext *context, const TQGContextLayer *layer, int32_t blend_mode, double alpha)
{
    // The target is the context's current layer, so the finished layer must already be off the
    // stack.
    cairo_t *cr = TQGCanvasGetCairo(context->layer->canvas);
    cairo_surface_t *t_surface = TQGCanvasGetSurface(layer->canvas);
    if (blend_mode == kTQGBlendModePlusDarker)
    {
        cairo_surface_t *t_faded = FadedLayerPixels(t_surface, alpha);
        // Best effort, as every composite here.
        (void)TQGCanvasCompositePlusDarker(context->layer->canvas, t_faded, layer->origin_x, layer->origin_y);
        cairo_surface_destroy(t_faded);
        return;
    }
    cairo_operator_t op = TQGBlendModeToCairoOperator(uint32_t(blend_mode));
    cairo_save(cr);
    // With the identity matrix and an origin on whole pixels, each layer pixel lands on exactly
    // one device pixel.
    cairo_identity_matrix(cr);
    // The layer's rectangle is all that is drawn, whatever the operator.
    cairo_new_path(cr);
    cairo_rectangle(cr, layer->origin_x, layer->origin_y, cairo_image_surface_get_width(t_surface),
                    cairo_image_surface_get_height(t_surface));
    cairo_clip(cr);
    cairo_set_source_surface(cr, t_surface, layer->origin_x, layer->origin_y);
    cairo_set_operator(cr, op);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void DrawMask(TQGContext *context, const TQGMask &mask, uint32_t color, int32_t blend_mode)
{
    if (IsEmpty(Box{mask.left, mask.top, mask.right, mask.bottom}) || mask.image == nullptr)
        return;
    // The callers have already multiplied the colour's alpha into the mask, so the colour is
    // passed on as opaque below; using its alpha again would fade the effect twice. The mask must
    // be 8-bit.
    cairo_surface_t *t_surface = TQGCanvasCreateCoverageSurface(mask.image, mask.row_bytes,
                                                                int32_t(int64_t(mask.right) - mask.left),
                                                                int32_t(int64_t(mask.bottom) - mask.top));
    if (t_surface == nullptr)
        return;
    // Best effort, as every effect here: a composite that fails leaves it out.
    (void)TQGContextDrawCoverageWithColor(context, color | 0xff000000u, blend_mode, t_surface, mask.left, mask.top);
    cairo_surface_destroy(t_surface);
}

// Takes device coordinates and does no range check, so the point must lie within the mask's edges.
// Row steps use row_bytes, so a narrowed window works as well.
uint8_t &MaskByte(const TQGMask &mask, int64_t x, int64_t y)
{
    return mask.image[size_t(y - mask.top) * mask.row_bytes + size_t(x - mask.left)];
}

// How the blurred mask b and the layer's own alpha m are combined. In order: b alone, b within m,
// m where b is weak, and b where m is weak.
enum EffectMode
{
    kEffectPlain = 0,
    kEffectInnerFromCentre = 1,
    kEffectInner = 2,
    kEffectKnockedOut = 3,
};

// One shadow or glow from the layer's alpha mask M.
void CompositeEffect(TQGContext *context, const TQGMask &m, float size, float x_offset, float y_offset, float spread,
                     int32_t mode, uint32_t color, int32_t blend_mode)
{
    // Blurs the layer's alpha, moves the result by the offset, combines the two according to mode
    // with the colour's alpha mixed in, and draws that on the current canvas. A failed blur leaves
    // the effect out.
    TQGAffineTransform t_matrix = TQGCanvasGetMatrix(context->layer->canvas);
    // The blur takes the mapped radii by magnitude.
    TQGSize t_blur = MapVector(size, size, t_matrix);
    TQGSize t_offset = MapVector(x_offset, y_offset, t_matrix);
    // The fraction is cut towards zero, so an offset of -2.7 moves the mask by -2 whole pixels.
    int64_t t_dx = int64_t(std::max(-1e9, std::min(1e9, std::trunc(double(t_offset.width)))));
    int64_t t_dy = int64_t(std::max(-1e9, std::min(1e9, std::trunc(double(t_offset.height)))));

    TQGMask t_b = {};
    if (!TQGBlurMask(m, t_blur.width, t_blur.height, spread, spread, t_b) || t_b.image == nullptr)
        return;
    t_b.left = int32_t(t_b.left + t_dx);
    t_b.right = int32_t(t_b.right + t_dx);
    t_b.top = int32_t(t_b.top + t_dy);
    t_b.bottom = int32_t(t_b.bottom + t_dy);

    // Adding 1 lets the shift stand in for a division by 255: alpha 255 gives 256, and (256 * 255)
    // >> 8 keeps 255; alpha 0 gives 1, and (1 * 255) >> 8 is 0.
    uint32_t k = (color >> 24) + 1;
    Box t_i = Intersect(Box{t_b.left, t_b.top, t_b.right, t_b.bottom}, Box{m.left, m.top, m.right, m.bottom});
    bool t_overlap = !IsEmpty(t_i);
    TQGMask t_result = t_b;
    switch (mode)
    {
    case kEffectPlain:
        for (int64_t y = t_b.top; y < t_b.bottom; y++)
            for (int64_t x = t_b.left; x < t_b.right; x++)
                MaskByte(t_b, x, y) = uint8_t((k * MaskByte(t_b, x, y)) >> 8);
        break;
    case kEffectInnerFromCentre:
        if (t_overlap)
        {
            for (int64_t y = t_i.top; y < t_i.bottom; y++)
                for (int64_t x = t_i.left; x < t_i.right; x++)
                {
                    uint32_t b = MaskByte(t_b, x, y), t_m = MaskByte(m, x, y);
                    // The blur is kept to the layer's own coverage: t_m = 255 leaves b as it is,
                    // and t_m = 0 gives b >> 8, which is 0.
                    MaskByte(t_b, x, y) = uint8_t((((b * (t_m + 1)) >> 8) * k) >> 8);
                }
            // Cut down to the overlap: the same rows, a narrower window.
            t_result.image = &MaskByte(t_b, t_i.left, t_i.top);
            t_result.left = int32_t(t_i.left);
            t_result.top = int32_t(t_i.top);
            t_result.right = int32_t(t_i.right);
            t_result.bottom = int32_t(t_i.bottom);
        }
        break;
    case kEffectInner:
    {
        // The result covers the whole layer, of which the moved blur may cover only a part, so it
        // needs a buffer of its own.
        uint8_t *t_image = nullptr;
        size_t t_size = size_t(m.row_bytes) * size_t(int64_t(m.bottom) - m.top);
        if (t_size == 0 || !TQGMaskAllocateImage(t_size, t_image))
        {
            TQGMaskFreeImage(t_b.image);
            return;
        }
        t_result = m;
        t_result.image = t_image;
        for (int64_t y = m.top; y < m.bottom; y++)
            for (int64_t x = m.left; x < m.right; x++)
            {
                uint32_t t_m = MaskByte(m, x, y);
                bool t_inside = x >= t_i.left && x < t_i.right && y >= t_i.top && y < t_i.bottom;
                // Keeps the layer's coverage where the blur is weak: with t_m = 255, k = 256 and b
                // = 64, (255 * 192) >> 8 = 191. Outside the blurred mask b counts as 0, so the
                // full coverage stays.
                MaskByte(t_result, x, y) = t_inside ? uint8_t((k * ((t_m * (256 - MaskByte(t_b, x, y))) >> 8)) >> 8)
                                                    : uint8_t((k * t_m) >> 8);
            }
        break;
    }
    case kEffectKnockedOut:
        for (int64_t y = t_b.top; y < t_b.bottom; y++)
            for (int64_t x = t_b.left; x < t_b.right; x++)
            {
                uint32_t b = MaskByte(t_b, x, y);
                bool t_inside = t_overlap && x >= t_i.left && x < t_i.right && y >= t_i.top && y < t_i.bottom;
                // The reverse of the inner case: under full layer alpha, (b * (256 - 255)) >> 8 is
                // 0, so the shadow shows only where the layer does not fully cover it.
                MaskByte(t_b, x, y) = t_inside ? uint8_t((k * ((b * (256 - MaskByte(m, x, y))) >> 8)) >> 8)
                                               : uint8_t((k * b) >> 8);
            }
        break;
    }
    DrawMask(context, t_result, color, blend_mode);
    // In the other modes t_result points into t_b's block, which is freed once below.
    if (t_result.image != t_b.image && mode == kEffectInner)
        TQGMaskFreeImage(t_result.image);
    TQGMaskFreeImage(t_b.image);
}

void CompositeEffects(TQGContext *context, const TQGContextLayer *layer)
{
    // Order matters, back to front: drop shadow and outer glow, the content, then inner shadow,
    // inner glow and colour overlay on top. The current state and canvas are by now those below
    // the layer.
    const TQGContextState *t_state = context->state;
    const TQGBitmapEffects &t_effects = layer->effects;
    cairo_t *cr = TQGCanvasGetCairo(context->layer->canvas);
    // With an opacity or blend mode to apply, all parts are first gathered in a group, so that it
    // acts once on the finished stack and overlapping parts do not show through each other.
    bool t_group = t_state->opacity != 1.0f || t_state->blend_mode != kTQGBlendModeSourceOver;
    if (t_group)
        cairo_push_group(cr);

    // The layer's alpha as an 8-bit mask in the device space below.
    cairo_surface_t *t_surface = TQGCanvasGetSurface(layer->canvas);
    cairo_surface_flush(t_surface);
    int32_t t_width = cairo_image_surface_get_width(t_surface);
    int32_t t_height = cairo_image_surface_get_height(t_surface);
    TQGMask t_m = {nullptr, layer->origin_x, layer->origin_y, layer->origin_x + t_width, layer->origin_y + t_height,
                   uint32_t(t_width), kTQGMaskFormatEightBit};
    // Each effect tests for a mask before it runs, while the content is drawn without one as well.
    if (TQGMaskAllocateImage(size_t(t_width) * size_t(t_height), t_m.image))
    {
        const uint8_t *t_pixels = cairo_image_surface_get_data(t_surface);
        size_t t_stride = size_t(cairo_image_surface_get_stride(t_surface));
        for (int32_t y = 0; y < t_height; y++)
        {
            const uint32_t *t_row = reinterpret_cast<const uint32_t *>(t_pixels + size_t(y) * t_stride);
            for (int32_t x = 0; x < t_width; x++)
                t_m.image[size_t(y) * size_t(t_width) + size_t(x)] = uint8_t(t_row[x] >> 24);
        }
    }

    if (t_m.image != nullptr && t_effects.has_drop_shadow)
    {
        const TQGShadowEffect &t_shadow = t_effects.drop_shadow;
        CompositeEffect(context, t_m, t_shadow.size, t_shadow.x_offset, t_shadow.y_offset, t_shadow.spread,
                        t_shadow.knockout ? kEffectKnockedOut : kEffectPlain, t_shadow.color, t_shadow.blend_mode);
    }
    if (t_m.image != nullptr && t_effects.has_outer_glow)
    {
        const TQGGlowEffect &t_glow = t_effects.outer_glow;
        CompositeEffect(context, t_m, t_glow.size, 0.0f, 0.0f, t_glow.spread, kEffectPlain, t_glow.color, t_glow.blend_mode);
    }
    if (!t_effects.hide_content)
        DrawLayerPixels(context, layer, kTQGBlendModeSourceOver, 1.0);
    if (t_m.image != nullptr && t_effects.has_inner_shadow)
    {
        const TQGShadowEffect &t_shadow = t_effects.inner_shadow;
        CompositeEffect(context, t_m, t_shadow.size, t_shadow.x_offset, t_shadow.y_offset, t_shadow.spread, kEffectInner,
                        t_shadow.color, t_shadow.blend_mode);
    }
    if (t_m.image != nullptr && t_effects.has_inner_glow)
    {
        const TQGGlowEffect &t_glow = t_effects.inner_glow;
        CompositeEffect(context, t_m, t_glow.size, 0.0f, 0.0f, t_glow.spread,
                        t_glow.edge_source ? kEffectInner : kEffectInnerFromCentre, t_glow.color, t_glow.blend_mode);
    }
    if (t_m.image != nullptr && t_effects.has_color_overlay)
    {
        // The mask is scaled in place, so this has to be its last use.
        uint32_t k = (t_effects.color_overlay.color >> 24) + 1;
        size_t t_size = size_t(t_width) * size_t(t_height);
        for (size_t i = 0; i < t_size; i++)
            t_m.image[i] = uint8_t((t_m.image[i] * k) >> 8);
        DrawMask(context, t_m, t_effects.color_overlay.color, t_effects.color_overlay.blend_mode);
    }
    TQGMaskFreeImage(t_m.image);

    if (t_group)
    {
        // Popping makes the canvas Cairo's target again before the result is drawn; the pattern is
        // ours to destroy.
        cairo_pattern_t *t_pattern = cairo_pop_group(cr);
        // The opacity is cut down to a step of 1/255: 0.5 gives 127, and 127 / 255 is about 0.498.
        double t_alpha = double(uint32_t(255.0f * t_state->opacity)) / 255.0;
        if (t_state->blend_mode == kTQGBlendModePlusDarker)
            CompositePatternPlusDarker(context->layer->canvas, t_pattern, t_alpha);
        else
        {
            cairo_save(cr);
            cairo_set_source(cr, t_pattern);
            cairo_set_operator(cr, TQGBlendModeToCairoOperator(uint32_t(t_state->blend_mode)));
            cairo_paint_with_alpha(cr, t_alpha);
            cairo_restore(cr);
        }
        cairo_pattern_destroy(t_pattern);
    }
}

}  // namespace

// Skips the extra surface when it would make no difference: plain drawing without force, or a clip
// that lets nothing through. Such a call only raises the nesting count, which the matching end
// lowers again.
void TQGContextBeginLayer(TQGContext *context, bool force)
{
    if (context == nullptr || !context->valid)
        return;
    if (!force && context->state->blend_mode == kTQGBlendModeSourceOver && context->state->opacity == 1.0f)
    {
        context->layer->nesting += 1;
        return;
    }
    Box t_clip = BoxOf(TQGCanvasGetDeviceClipBounds(context->layer->canvas));
    if (IsEmpty(t_clip))
    {
        context->layer->nesting += 1;
        return;
    }
    OpenLayer(context, t_clip, nullptr);
}

// Works out how much of the shape has to be drawn. Content past the clip can still matter, because
// an offset or a blur may carry it into view, so the area starts from the visible part and grows
// per effect, but never beyond the shape.
void TQGContextBeginLayerWithEffects(TQGContext *context, TQGRectangle shape, const TQGBitmapEffects &effects)
{
    if (context == nullptr || !context->valid)
        return;
    TQGCanvas *t_canvas = context->layer->canvas;
    TQGAffineTransform t = TQGCanvasGetMatrix(t_canvas);
    Box c = BoxOf(TQGCanvasGetDeviceClipBounds(t_canvas));
    Box s = BoxContaining(TQGRectApplyAffineTransform(shape, t));
    Box t_visible = Intersect(s, c);
    Box l = t_visible;

    auto t_shadow_area = [&](const TQGShadowEffect &shadow, bool inner) {
        TQGSize b = MapVector(shadow.size, shadow.size, t);
        TQGSize o = MapVector(shadow.x_offset, shadow.y_offset, t);
        // Two areas, one for the offset rounded up and one for it rounded down, so that a
        // fractional offset such as 2.5 is covered at both 3 and 2.
        Box t_a1, t_a2;
        if (inner)
        {
            t_a1 = Offset(t_visible, -CeilOf(o.width), -CeilOf(o.height));
            t_a2 = Offset(t_visible, -FloorOf(o.width), -FloorOf(o.height));
        }
        else
        {
            // Shifts the shape by the offset, cuts it to the clip and shifts it back, to find
            // which content casts the visible shadow. Horizontally, a shape from -50 to -5 with
            // offset 20 and a clip of 0 to 100 moves to -30 to 15, is cut to 0 to 15 and comes
            // from -20 to -5.
            t_a1 = Offset(Intersect(Offset(s, CeilOf(o.width), CeilOf(o.height)), c), -CeilOf(o.width), -CeilOf(o.height));
            t_a2 = Offset(Intersect(Offset(s, FloorOf(o.width), FloorOf(o.height)), c), -FloorOf(o.width), -FloorOf(o.height));
        }
        // Blurring draws on neighbours within its reach, so the area grows by that much: with a
        // reach of 4, -20 to -5 becomes -24 to -1, and then -24 to -5 inside a shape ending at -5.
        return Intersect(Outset(Union(t_a1, t_a2), Reach(b.width), Reach(b.height)), s);
    };
    auto t_glow_area = [&](const TQGGlowEffect &glow) {
        TQGSize b = MapVector(glow.size, glow.size, t);
        return Intersect(Outset(t_visible, Reach(b.width), Reach(b.height)), s);
    };
    if (effects.has_drop_shadow)
        l = Union(l, t_shadow_area(effects.drop_shadow, false));
    if (effects.has_inner_shadow)
        l = Union(l, t_shadow_area(effects.inner_shadow, true));
    if (effects.has_outer_glow)
        l = Union(l, t_glow_area(effects.outer_glow));
    if (effects.has_inner_glow)
        l = Union(l, t_glow_area(effects.inner_glow));
    l = Intersect(l, s);

    // OpenLayer casts the sizes to 32 bits, so larger areas are treated like empty ones: counted,
    // not opened.
    if (IsEmpty(l) || l.right - l.left > INT32_MAX || l.bottom - l.top > INT32_MAX)
    {
        context->layer->nesting += 1;
        return;
    }
    // No clip replay: blurs near the clip's edge need what lies past it; the
    // composite below is clipped.
    OpenLayer(context, l, &effects);
}

void TQGContextEndLayer(TQGContext *context)
{
    if (context == nullptr || !context->valid)
        return;
    TQGContextLayer *t_layer = context->layer;
    // Counted begins are undone first, as they came after this layer was opened.
    if (t_layer->nesting > 0)
    {
        t_layer->nesting -= 1;
        return;
    }
    // The bottom layer was not opened by a begin call, so a surplus end does nothing.
    if (t_layer->next == nullptr)
        return;

    // Drops the state pushed with the layer and any left on top of it, down to the one marked when
    // the layer was opened.
    while (!context->state->opened_layer && context->state->next != nullptr)
    {
        TQGContextState *t_state = context->state;
        context->state = t_state->next;
        TQGContextStateDestroy(t_state);
    }
    context->state->opened_layer = false;
    // The drawing functions below target context->layer, so the stack is switched to the layer
    // underneath before compositing. Only t_layer still refers to the finished one until it is
    // destroyed.
    context->layer = t_layer->next;

    const TQGContextState *t_state = context->state;
    if ((t_layer->flags & kTQGContextLayerFlagHasEffects) == 0)
        DrawLayerPixels(context, t_layer, t_state->blend_mode, double(uint32_t(255.0f * t_state->opacity)) / 255.0);
    else
        CompositeEffects(context, t_layer);
    TQGContextLayerDestroy(t_layer);
    // A Cairo error on the canvas below cannot be cleared, so the whole context is given up.
    if (!TQGCanvasIsUsable(context->layer->canvas))
        context->valid = false;
}
