/*
 * Turns lines, polygons, rectangles, rounded rectangles and arcs into reference-counted paths of
 * command bytes and 24.8 fixed-point coordinates. Each creator gathers its outline in a Builder,
 * which is then copied into a single block holding header, commands and points. Point lists get a
 * new block each time, while the fixed shapes go through FinishCached, which reuses one block per
 * shape when no caller holds it. Creators hand the caller one reference, to be given back with
 * TQFixedPathRelease, or null when allocation fails. The cache and the shared empty path are
 * file-wide state without a lock, so calls must come one at a time.
 */
#include "engine/render/fixed-path.h"

#include "foundation/memory.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// Distance of a cubic's control point from the end of a quarter circle, as a fraction of the
// radius in 65536ths: 36195 / 65536 is about 0.5523.
constexpr int32_t kQuarterCurve = 36195;

// Must agree with the number of pairs passed to Builder::add for each command, or
// TQFixedPathGetCounts goes wrong. Close and end take no points and fall to the default.
uint32_t PointsOf(uint8_t command)
{
    switch (command)
    {
    case kTQFixedPathMoveTo:
    case kTQFixedPathLineTo:
        return 1;
    case kTQFixedPathCubicTo:
        return 3;
    case kTQFixedPathQuadraticTo:
        return 2;
    default:
        return 0;
    }
}

// Commands and points gathered before the block is made.
struct Builder
{
    std::vector<uint8_t> commands;
    std::vector<int32_t> points;

    void add(uint8_t command, std::initializer_list<int32_t> coordinates)
    {
        commands.push_back(command);
        points.insert(points.end(), coordinates);
    }
    TQFixedPath *finish()
    {
        // Paths store no counts, so this marker is the only thing that tells a reader where the
        // commands stop.
        commands.push_back(kTQFixedPathEnd);
        return TQFixedPathCreateWithData(commands.data(), uint32_t(commands.size()), points.data(),
                                         uint32_t(points.size() / 2));
    }
};

int32_t Fixed(int32_t pixels, bool adjust)
{
    // The adjustment moves a coordinate to the pixel's centre: 10 becomes 2560, or 2688 (10.5)
    // when adjusted.
    return pixels * 256 + (adjust ? 128 : 0);
}

// Half pixels to 24.8.
int32_t FromHalves(int32_t halves)
{
    // 21 halves are 10.5 pixels, giving 2688.
    return halves * 128;
}

void AddPoints(Builder &x_builder, const TQPoint *points, uint32_t count, bool adjust, bool breaks)
{
    bool t_move = true;
    for (uint32_t i = 0; i < count; i++)
    {
        // Only x is tested. The marker itself is dropped and the next real point starts a new
        // subpath, so A, B, break, C, D gives move, line, move, line. Repeated or trailing breaks
        // add nothing.
        if (breaks && points[i].x == -32768)
        {
            t_move = true;
            continue;
        }
        x_builder.add(t_move ? kTQFixedPathMoveTo : kTQFixedPathLineTo,
                      {Fixed(points[i].x, adjust), Fixed(points[i].y, adjust)});
        t_move = false;
    }
}

// Cubics over an ellipse in half pixels, pieces ending on multiples of 90.
void AddArc(Builder &x_builder, double cx, double cy, double rx, double ry, int32_t start, int32_t sweep)
{
    auto Point = [&](double degrees, double &r_x, double &r_y) {
        double t = degrees * M_PI / 180.0;
        r_x = cx + rx * cos(t);
        // Subtracted because y grows downwards, which makes rising angles run counter-clockwise on
        // screen.
        r_y = cy - ry * sin(t);
    };
    double t_x, t_y;
    double t_angle = start;
    Point(t_angle, t_x, t_y);
    x_builder.add(kTQFixedPathMoveTo, {FromHalves(int32_t(t_x)), FromHalves(int32_t(t_y))});
    int32_t t_left = sweep;
    while (t_left > 0)
    {
        // Start must not be negative here, or the remainder would be negative and a piece could
        // exceed 90 degrees. From 30 with a sweep of 100 the pieces are 60 and 40.
        int32_t t_to_quarter = 90 - int32_t(t_angle) % 90;
        int32_t t_piece = t_left < t_to_quarter ? t_left : t_to_quarter;
        double kx, ky;
        if (t_piece == 90)
        {
            // Integer division drops the fraction just as the round rectangle's shift does, so
            // equal radii get equal handles: a radius of 10 gives 5.
            kx = double((int64_t(rx) * kQuarterCurve) / 65536);
            ky = double((int64_t(ry) * kQuarterCurve) / 65536);
        }
        else
        {
            // The general handle length for a shorter piece; 60 degrees gives about 0.357 of the
            // radius.
            double t_factor = 4.0 / 3.0 * tan(t_piece * M_PI / 180.0 / 4.0);
            kx = t_factor * rx;
            ky = t_factor * ry;
        }
        double a0 = t_angle * M_PI / 180.0, a1 = (t_angle + t_piece) * M_PI / 180.0;
        double x0, y0, x1, y1;
        Point(t_angle, x0, y0);
        Point(t_angle + t_piece, x1, y1);
        // The first control point lies ahead of the start along the tangent, the second behind the
        // end. Each coordinate is cut to a whole half pixel before scaling.
        x_builder.add(kTQFixedPathCubicTo,
                      {FromHalves(int32_t(x0 - kx * sin(a0))), FromHalves(int32_t(y0 - ky * cos(a0))),
                       FromHalves(int32_t(x1 + kx * sin(a1))), FromHalves(int32_t(y1 + ky * cos(a1))),
                       FromHalves(int32_t(x1)), FromHalves(int32_t(y1))});
        t_angle += t_piece;
        t_left -= t_piece;
    }
}

// Not counted as a reference, so the path dies with its last holder and TQFixedPathRelease must
// clear this pointer.
TQFixedPath *s_empty = nullptr;

// The outline builders that run once per printed mark keep one path each and
// rewrite it while only the cache holds it.
struct Cached
{
    TQFixedPath *path;
    uint32_t commands;
    uint32_t points;
};

// These values index CachedPaths::paths, so their order must match the initialiser there.
enum CachedKind
{
    kCachedLine,
    kCachedRectangle,
    kCachedRoundRectangle,
    kCachedArc,
    kCachedSegment,
};

struct CachedPaths
{
    // Room for the largest outline of each kind, end command included. An arc of 360 from 30
    // splits into 60, 90, 90, 90 and 30: one move, five cubics, close and end make 8 commands and
    // 16 points. A segment's line to the centre adds the 17th point.
    Cached paths[5] = {{nullptr, 3, 2}, {nullptr, 6, 4}, {nullptr, 10, 16}, {nullptr, 8, 16}, {nullptr, 10, 17}};
    ~CachedPaths()
    {
        for (Cached &t_cached : paths)
            TQFixedPathRelease(t_cached.path);
    }
};

CachedPaths s_cached;

TQFixedPath *FinishCached(Builder &x_builder, CachedKind kind)
{
    Cached &t_cached = s_cached.paths[kind];
    x_builder.commands.push_back(kTQFixedPathEnd);
    // An outline beyond the slot's room gets a block of its own, which the cache never sees.
    if (x_builder.commands.size() > t_cached.commands || x_builder.points.size() / 2 > t_cached.points)
        return TQFixedPathCreateWithData(x_builder.commands.data(), uint32_t(x_builder.commands.size()),
                                         x_builder.points.data(), uint32_t(x_builder.points.size() / 2));
    // A count of 2 or more means a caller still has the path, and rewriting it would change their
    // shape. The cache gives up its reference and leaves the block to them.
    if (t_cached.path != nullptr && t_cached.path->references >= 2)
    {
        TQFixedPathRelease(t_cached.path);
        t_cached.path = nullptr;
    }
    // Allocated at full capacity, not at the present size, so that any later outline of this kind
    // fits.
    if (t_cached.path == nullptr)
        t_cached.path = TQFixedPathAllocate(t_cached.commands, t_cached.points);
    if (t_cached.path == nullptr)
        return nullptr;
    memcpy(t_cached.path->commands, x_builder.commands.data(), x_builder.commands.size());
    if (!x_builder.points.empty())
        memcpy(t_cached.path->points, x_builder.points.data(), x_builder.points.size() * sizeof(int32_t));
    // One reference for the cache and one for the caller. The caller's release brings it back to
    // 1, which lets the next call reuse the block.
    t_cached.path->references = 2;
    return t_cached.path;
}

} // namespace

TQFixedPath *TQFixedPathAllocate(uint32_t command_count, uint32_t point_count)
{
    // Rounds up to a multiple of 4 so that the points after it are aligned, always with a spare
    // byte: 3 commands take 4 bytes, 4 take 8.
    size_t t_command_room = (size_t(command_count) + 4) & ~size_t(3);
    size_t t_size = sizeof(TQFixedPath) + t_command_room + size_t(point_count) * 8;
    void *t_block = nullptr;
    if (!TQMemoryAllocate(t_size, t_block))
        return nullptr;
    TQFixedPath *t_path = static_cast<TQFixedPath *>(t_block);
    t_path->references = 1;
    t_path->commands = reinterpret_cast<uint8_t *>(t_path + 1);
    t_path->points = reinterpret_cast<int32_t *>(t_path->commands + t_command_room);
    return t_path;
}

TQFixedPath *TQFixedPathCreateWithData(const uint8_t *commands, uint32_t command_count, const int32_t *points,
                                       uint32_t point_count)
{
    TQFixedPath *t_path = TQFixedPathAllocate(command_count, point_count);
    if (t_path == nullptr)
        return nullptr;
    if (command_count > 0)
        memcpy(t_path->commands, commands, command_count);
    // The empty path passes null points with a count of 0, so the copy is skipped.
    if (point_count > 0)
        memcpy(t_path->points, points, size_t(point_count) * 8);
    return t_path;
}

TQFixedPath *TQFixedPathRetain(TQFixedPath *path)
{
    if (path != nullptr)
        path->references++;
    return path;
}

void TQFixedPathRelease(TQFixedPath *path)
{
    if (path != nullptr && --path->references == 0)
    {
        // Without this the next TQFixedPathCreateEmpty would retain freed memory.
        if (path == s_empty)
            s_empty = nullptr;
        TQMemoryDeallocate(path);
    }
}

void TQFixedPathGetCounts(const TQFixedPath *path, uint32_t &r_commands, uint32_t &r_points)
{
    uint32_t t_commands = 0, t_points = 0;
    while (path->commands[t_commands] != kTQFixedPathEnd)
        t_points += PointsOf(path->commands[t_commands++]);
    // The end command is counted too: a single line reports 3 commands and 2 points.
    r_commands = t_commands + 1;
    r_points = t_points;
}

// Shared while anyone holds it.
TQFixedPath *TQFixedPathCreateEmpty()
{
    if (s_empty != nullptr)
        return TQFixedPathRetain(s_empty);
    uint8_t t_end = kTQFixedPathEnd;
    s_empty = TQFixedPathCreateWithData(&t_end, 1, nullptr, 0);
    return s_empty;
}

TQFixedPath *TQFixedPathCreateLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool adjust)
{
    Builder t_builder;
    t_builder.add(kTQFixedPathMoveTo, {Fixed(x1, adjust), Fixed(y1, adjust)});
    t_builder.add(kTQFixedPathLineTo, {Fixed(x2, adjust), Fixed(y2, adjust)});
    return FinishCached(t_builder, kCachedLine);
}

TQFixedPath *TQFixedPathCreatePolyline(const TQPoint *points, uint32_t count, bool adjust)
{
    Builder t_builder;
    AddPoints(t_builder, points, count, adjust, false);
    return t_builder.finish();
}

TQFixedPath *TQFixedPathCreatePolygon(const TQPoint *points, uint32_t count, bool adjust)
{
    Builder t_builder;
    AddPoints(t_builder, points, count, adjust, false);
    t_builder.add(kTQFixedPathClose, {});
    return t_builder.finish();
}

TQFixedPath *TQFixedPathCreatePointListWithBreaks(const TQPoint *points, uint32_t count, bool adjust)
{
    Builder t_builder;
    AddPoints(t_builder, points, count, adjust, true);
    t_builder.add(kTQFixedPathClose, {});
    return t_builder.finish();
}

TQFixedPath *TQFixedPathCreateRectangle(const TQRectangle &rect, bool adjust)
{
    if (rect.width == 0 || rect.height == 0)
        return TQFixedPathCreateEmpty();
    // Adjusted corners lie on pixel centres, so the far edge is one pixel less away. With x 10 and
    // width 5 the edges are 10.5 and 14.5; unadjusted they are 10 and 15.
    int32_t t_span = adjust ? 1 : 0;
    int32_t l = Fixed(rect.x, adjust), t = Fixed(rect.y, adjust);
    int32_t r = Fixed(rect.x + rect.width - t_span, adjust), b = Fixed(rect.y + rect.height - t_span, adjust);
    Builder t_builder;
    t_builder.add(kTQFixedPathMoveTo, {l, t});
    t_builder.add(kTQFixedPathLineTo, {r, t});
    t_builder.add(kTQFixedPathLineTo, {r, b});
    t_builder.add(kTQFixedPathLineTo, {l, b});
    t_builder.add(kTQFixedPathClose, {});
    return FinishCached(t_builder, kCachedRectangle);
}

TQFixedPath *TQFixedPathCreateRoundRectangle(const TQRectangle &rect, uint16_t radius, bool adjust)
{
    // An adjusted side of one pixel has a span of 2 * 1 - 2 = 0, which leaves nothing to round.
    if (rect.width == 0 || rect.height == 0 || (adjust && (rect.width == 1 || rect.height == 1)))
        return TQFixedPathCreateEmpty();
    if (radius == 0)
        return TQFixedPathCreateRectangle(rect, adjust);
    // From here on everything is in half pixels, which keeps pixel centres whole: width 10
    // adjusted spans 18 halves, or 9 pixels.
    int32_t sx = 2 * rect.width - (adjust ? 2 : 0), sy = 2 * rect.height - (adjust ? 2 : 0);
    int32_t x = 2 * rect.x + (adjust ? 1 : 0), y = 2 * rect.y + (adjust ? 1 : 0);
    // Limited to half the side so that opposite corners cannot overlap: a span of 18 with radius
    // 20 gives 9, not 40.
    int32_t rx = 2 * radius < sx / 2 ? 2 * radius : sx / 2;
    int32_t ry = 2 * radius < sy / 2 ? 2 * radius : sy / 2;
    int32_t kx = (rx * kQuarterCurve) >> 16, ky = (ry * kQuarterCurve) >> 16;
    // A radius of one half pixel gives a handle of 0, so no curve would be left.
    if (kx == 0 && ky == 0)
        return TQFixedPathCreateRectangle(rect, adjust);
    int32_t r = x + sx, b = y + sy;
    auto H = FromHalves;
    Builder t_builder;
    t_builder.add(kTQFixedPathMoveTo, {H(r - rx), H(y)});
    t_builder.add(kTQFixedPathCubicTo, {H(r - rx + kx), H(y), H(r), H(y + ry - ky), H(r), H(y + ry)});
    t_builder.add(kTQFixedPathLineTo, {H(r), H(b - ry)});
    t_builder.add(kTQFixedPathCubicTo, {H(r), H(b - ry + ky), H(r - rx + kx), H(b), H(r - rx), H(b)});
    t_builder.add(kTQFixedPathLineTo, {H(x + rx), H(b)});
    t_builder.add(kTQFixedPathCubicTo, {H(x + rx - kx), H(b), H(x), H(b - ry + ky), H(x), H(b - ry)});
    t_builder.add(kTQFixedPathLineTo, {H(x), H(y + ry)});
    t_builder.add(kTQFixedPathCubicTo, {H(x), H(y + ry - ky), H(x + rx - kx), H(y), H(x + rx), H(y)});
    // The outline starts at the right end of the top edge and ends at its left end; closing draws
    // that edge.
    t_builder.add(kTQFixedPathClose, {});
    return FinishCached(t_builder, kCachedRoundRectangle);
}

namespace
{

TQFixedPath *ArcOrSegment(const TQRectangle &rect, int32_t start, int32_t angle, bool adjust, bool segment)
{
    if (rect.width == 0 || rect.height == 0 || angle == 0)
        return TQFixedPathCreateEmpty();
    // In half pixels the centre is 2x + width and the radius equals the width. With x 0 and width
    // 10, adjusted, centre 10 and radius 9 run from 1 to 19, that is 0.5 to 9.5 pixels.
    double cx = 2.0 * rect.x + rect.width, cy = 2.0 * rect.y + rect.height;
    double rx = adjust ? rect.width - 1 : rect.width, ry = adjust ? rect.height - 1 : rect.height;
    // Brings the start into 0 to 359, as AddArc needs: -90 becomes 270 and 450 becomes 90.
    int32_t t_start = ((start % 360) + 360) % 360;
    int32_t t_sweep = angle > 360 ? 360 : (angle < 0 ? -angle : angle);
    Builder t_builder;
    AddArc(t_builder, cx, cy, rx, ry, t_start, t_sweep);
    if (segment)
    {
        // The line goes from the arc's end to the centre, and the close returns to its start,
        // forming a wedge. A plain arc is closed only for a full turn.
        t_builder.add(kTQFixedPathLineTo, {FromHalves(int32_t(cx)), FromHalves(int32_t(cy))});
        t_builder.add(kTQFixedPathClose, {});
    }
    else if (t_sweep == 360)
        t_builder.add(kTQFixedPathClose, {});
    return FinishCached(t_builder, segment ? kCachedSegment : kCachedArc);
}

} // namespace

TQFixedPath *TQFixedPathCreateArc(const TQRectangle &rect, int32_t start, int32_t angle, bool adjust)
{
    return ArcOrSegment(rect, start, angle, adjust, false);
}

TQFixedPath *TQFixedPathCreateSegment(const TQRectangle &rect, int32_t start, int32_t angle, bool adjust)
{
    return ArcOrSegment(rect, start, angle, adjust, true);
}
