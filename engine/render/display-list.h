// The drawing context that draws nothing: every operation becomes a mark in a
// tree of groups, so a printed page is recorded with the same drawing code as
// a window, and later replayed onto another context or walked mark by mark
// by a printer. Marks, stroke and fill records and copied data live in a
// bump arena that is freed only with the context.
#pragma once

#include "engine/render/draw-context.h"

#include <cstdint>

// Marks have no virtual functions, so this value is the sole guide to which derived struct a
// TQMark pointer may be cast to. A new kind needs its own value and its own struct.
enum TQMarkType : int32_t
{
    kTQMarkLine = 1,
    kTQMarkPolygon = 2,
    kTQMarkText = 3,
    kTQMarkRectangle = 4,
    kTQMarkRoundRectangle = 5,
    kTQMarkArc = 6,
    kTQMarkImage = 7,
    kTQMarkPicture = 8,
    kTQMarkTheme = 10,
    kTQMarkGroup = 11,
    kTQMarkLink = 12,
    kTQMarkPath = 13,
};

// Line settings sit apart from the mark so that several marks can point to one record. Changing a
// record in place therefore changes every mark that already uses it.
struct TQMarkStroke
{
    uint16_t style;
    uint16_t width;
    uint16_t cap;
    uint16_t join;
    uint8_t *dashes;
    uint16_t dash_count;
    uint16_t dash_offset;
    double miter_limit;
};

struct TQMarkFill
{
    uint16_t style;
    TQColor color;
    TQPattern *pattern;
    int16_t origin_x;
    int16_t origin_y;
    const TQGradientFill *gradient;
    // Threads the record into the context's m_fills or m_backgrounds chain. It does not mean that
    // one mark has several fills.
    TQMarkFill *next;
};

// Each mark carries its own clip because there is no mark type for a clip change. The next and
// previous pointers join marks that are siblings in one group.
struct TQMark
{
    int32_t type;
    TQMark *next;
    TQMark *previous;
    TQRectangle clip;
    // Present on marks that stroke.
    TQMarkStroke *stroke;
    // Present on marks that stroke or fill.
    TQMarkFill *fill;
};

struct TQMarkLine : TQMark
{
    int16_t x1, y1, x2, y2;
};

struct TQMarkPolygon : TQMark
{
    TQPoint *points;
    uint16_t count;
    uint8_t closed;
};

// Opaque text needs two colours, so background stands beside the inherited fill. The position is
// in whole units although drawText takes a float x, so 10.5 cannot be held exactly.
struct TQMarkText : TQMark
{
    TQMarkFill *background;
    TQFont *font;
    int16_t x;
    int16_t y;
    void *chars;
    uint16_t length;
    // 1: UTF-16 units; 0: native single-byte characters.
    uint8_t wide;
};

struct TQMarkRectangle : TQMark
{
    TQRectangle rect;
    // Drawing calls pass an inside flag, while the mark keeps a number; insetFor turns the one
    // into the other.
    uint16_t inset;
};

struct TQMarkRoundRectangle : TQMark
{
    TQRectangle rect;
    uint16_t diameter;
    uint16_t inset;
};

// Angles are whole degrees, counter-clockwise from 3 o'clock, as in TQDrawContext. Arcs and
// segments share this one struct and mark type, so a reader must test flags to tell them apart.
struct TQMarkArc : TQMark
{
    TQRectangle rect;
    uint16_t start;
    uint16_t angle;
    // Bit 0: a segment, closed through the centre.
    uint8_t flags;
    uint16_t inset;
};

struct TQMarkImage : TQMark
{
    TQImageDescriptor descriptor;
    int16_t sx, sy;
    uint16_t width, height;
    int16_t dx, dy;
    // Chains image marks across groups, with m_images as the head, so that they can be visited
    // without walking the tree.
    TQMarkImage *previous_image;
};

struct TQMarkPicture : TQMark
{
    uint32_t copied;
    const uint8_t *data;
    uint32_t length;
    // The two rectangles are stored in the opposite order to drawPicture's parameters, so assign
    // them by name and not by position.
    TQRectangle second;
    TQRectangle first;
};

// With its trailing bytes a theme mark is info_size longer than sizeof(TQMarkTheme). Copying the
// struct by value would lose that tail.
struct TQMarkTheme : TQMark
{
    int32_t part_type;
    // The theme's draw-info bytes follow.
    uint32_t info_size;
};

// Children run from first through next, and last lets a mark be appended without a walk. Only this
// mark has fields for opacity and ink, so the tree can express them only for a group as a whole.
struct TQMarkGroup : TQMark
{
    TQMark *first;
    TQMark *last;
    uint8_t opacity;
    uint8_t ink;
    const TQBitmapEffects *effects;
    TQRectangle shape;
};

struct TQMarkLink : TQMark
{
    // No length is stored, so the end of the text has to be found from the characters themselves.
    char *target;
    TQRectangle area;
};

struct TQMarkPath : TQMark
{
    // TQFixedPathGetCounts, which measures a path, includes the end command in its command count
    // and counts an x, y pair as one point.
    uint32_t command_count;
    uint8_t *commands;
    uint32_t point_count;
    int32_t *points;
    uint8_t even_odd;
};

// Setters change the current stroke and fill records, and drawing calls make marks that point to
// them. Set red, draw a line, then set blue: the line still points to the red record, so blue must
// go into a new one. Ten lines drawn without a change in between can share a single record.
class TQDisplayListContext : public TQDrawContext
{
public:
    explicit TQDisplayListContext(const TQRectangle &page);
    ~TQDisplayListContext() override;

    // The context holds raw pointers to its arena and lists, so a member-by-member copy would
    // leave two destructors freeing the same memory.
    TQDisplayListContext(const TQDisplayListContext &) = delete;
    TQDisplayListContext &operator=(const TQDisplayListContext &) = delete;

    // The root group holds the page's marks.
    TQMarkGroup *getRoot() const { return m_root; }

    // Replays one mark (a group with its children) onto the target; true
    // when the stop mark was reached.
    static bool replayMark(TQDrawContext *target, const TQMark *mark, const TQMark *stop, const TQRectangle &clip);

    void beginLayer(bool force) override;
    // The caller sends endLayer even after a false answer, so the group stack has to stay balanced
    // on failure too.
    bool beginLayerWithEffects(const TQBitmapEffects &effects, const TQRectangle &shape) override;
    void endLayer() override;
    TQDrawContextType getType() override { return kTQDrawContextTypeDisplayList; }
    // The result stands for the previous setting, so a caller that saves it and passes it back
    // later works unchanged.
    bool setOpaqueBackdrop(bool) override { return false; }
    void setPrintMode() override {}
    void save() override;
    void restore() override;
    void clipToRect(const TQRectangle &rect) override;
    // Replaces the clip outright and adds nothing to the tree; the new value matters only to what
    // is recorded afterwards.
    void setClip(const TQRectangle &rect) override { m_clip = rect; }
    TQRectangle getClip() override { return m_clip; }
    void clearClip() override;
    void setOrigin(int16_t, int16_t) override {}
    void clearOrigin() override {}
    void setQuality(int32_t) override {}
    void setInk(uint8_t ink) override { m_ink = ink; }
    uint8_t getInk() override { return m_ink; }
    void setOpacity(uint8_t opacity) override { m_opacity = opacity; }
    uint8_t getOpacity() override { return m_opacity; }
    void setForeground(const TQColor &color) override;
    void setBackground(const TQColor &color) override;
    void setDashes(uint16_t offset, const uint8_t *dashes, uint16_t count) override;
    void setFillStyle(int16_t style, TQPattern *pattern, int16_t x, int16_t y) override;
    void getFillStyle(int16_t &r_style, TQPattern *&r_pattern, int16_t &r_x, int16_t &r_y) override;
    void setLineAttributes(uint16_t width, int16_t style, int16_t cap, int16_t join) override;
    void getLineAttributes(uint16_t &r_width, int16_t &r_style, int16_t &r_cap, int16_t &r_join) override;
    void setMiterLimit(double limit) override;
    void getMiterLimit(double &r_limit) override;
    void setGradient(const TQGradientFill *gradient) override;
    void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override;
    void drawLines(const TQPoint *points, uint16_t count, bool closed) override;
    void drawSegments(const TQSegment *segments, uint16_t count) override;
    void drawText(float x, int16_t y, TQStringRef text, TQFont *font, bool opaque, bool force_direction,
                  bool right_to_left) override;
    void drawTextSubstring(float x, int16_t y, TQStringRef text, uint32_t start, uint32_t length, TQFont *font,
                           bool opaque, bool force_direction, bool right_to_left) override;
    void drawRect(const TQRectangle &rect, bool inside) override;
    void fillRect(const TQRectangle &rect, bool inside) override;
    void fillRects(const TQRectangle *rects, uint16_t count) override;
    void fillPolygon(const TQPoint *points, uint16_t count) override;
    void drawRoundRect(const TQRectangle &rect, uint16_t diameter, bool inside) override;
    void fillRoundRect(const TQRectangle &rect, uint16_t diameter, bool inside) override;
    void drawArc(const TQRectangle &rect, uint16_t start, uint16_t angle, bool inside) override;
    void drawSegment(const TQRectangle &rect, uint16_t start, uint16_t angle, bool inside) override;
    void fillArc(const TQRectangle &rect, uint16_t start, uint16_t angle, bool inside) override;
    void drawPath(const TQFixedPath *path) override;
    void fillPath(const TQFixedPath *path, bool even_odd) override;
    void drawPicture(const uint8_t *data, uint32_t length, bool copy, const TQRectangle *first,
                     const TQRectangle *second) override;
    void reserved() override {}
    void drawImage(const TQImageDescriptor &image, int16_t sx, int16_t sy, uint16_t width, uint16_t height, int16_t dx,
                   int16_t dy) override;
    void drawLink(TQStringRef target, const TQRectangle &area) override;
    void applyWindowShape(TQWindowShape *, int16_t, int16_t) override {}
    void drawTheme(int32_t part_type, TQThemeDrawInfo *info) override;
    bool lockGContext(TQGContext *&r_context) override;
    void unlockGContext(TQGContext *context) override;
    TQGAffineTransform getDeviceTransform() override;
    uintptr_t getRasterHandle() override { return 0; }
    void setRasterHandle(uintptr_t) override {}
    int32_t getDepth() override { return 32; }
    const TQColor &getBlack() override;
    const TQColor &getWhite() override;
    const TQColor &getGray() override;
    const TQColor &getBackgroundGray() override;

private:
    struct Block;
    struct GroupNode;

    void *allocate(uint32_t size);
    // The byte size is passed in because derived marks differ in length and a theme mark has extra
    // bytes at its end. The two flags say which of the stroke and fill pointers the mark needs.
    TQMark *newMark(int32_t type, uint32_t size, bool strokes, bool fills);
    // Points, dashes and similar arguments are only lent for the call, while the marks outlive it.
    void *copyData(const void *data, uint32_t size);
    TQMarkStroke *newStroke();
    TQMarkFill *newFill(bool background);
    // The current record, made anew when it is shared or missing.
    TQMarkStroke *writableStroke();
    // One routine serves both colours through references. Pass matching arguments: m_fill with
    // m_fill_shared and false, or m_background with m_background_shared and true. A mixed set
    // would detach the wrong record.
    TQMarkFill *writableFill(TQMarkFill *&x_current, bool &x_shared, bool background);
    void setFillColour(TQMarkFill *&x_current, bool &x_shared, bool background, const TQColor &color);
    uint16_t insetFor(bool inside) const;
    // Rectangle, round rectangle and arc marks each start their own fields with rect, but inset
    // lies at a different offset in each.
    TQMark *shapeMark(int32_t type, uint32_t size, const TQRectangle &rect, bool strokes, bool inside);
    void pathMark(const TQFixedPath *path, bool strokes, bool even_odd);
    bool openGroup(bool force, TQMarkGroup *&r_group);

    uint8_t m_ink = 3;
    uint8_t m_opacity = 255;
    TQRectangle m_clip;
    TQMarkStroke *m_stroke = nullptr;
    TQMarkFill *m_fill = nullptr;
    TQMarkFill *m_background = nullptr;
    TQMarkImage *m_images = nullptr;
    // True once a mark points to the current stroke record; from then on the record must be
    // replaced, not edited.
    bool m_stroke_shared = false;
    bool m_fill_shared = false;
    bool m_background_shared = false;
    GroupNode *m_groups = nullptr;
    // Saved clips, with m_clip_count never to exceed m_clip_capacity. The entries are bare
    // rectangles, with no room for colours, ink, opacity or line settings.
    TQRectangle *m_clip_stack = nullptr;
    uint32_t m_clip_capacity = 0;
    uint32_t m_clip_count = 0;
    Block *m_arena = nullptr;
    TQMarkGroup *m_root = nullptr;
    // Fill records made, foreground and background, for releasing patterns.
    TQMarkFill *m_fills = nullptr;
    // Kept apart from m_fills; a record has a single next pointer and so can be in only one of the
    // two chains.
    TQMarkFill *m_backgrounds = nullptr;
};
