// The control that draws a vector shape: rectangle, rounded rectangle, oval
// or arc, regular polygon, or a list of points (polygon, curve, line), with
// label, arrowheads, markers, dashes and gradients.
#pragma once

#include "engine/objects/control/control.h"
#include "engine/objects/graphic/gradient.h"
#include "engine/objects/graphic/graphic-edit.h"

#include <cstdint>

class TQExecContext;

enum TQGraphicStyle : uint32_t
{
    kTQGraphicStyleRectangle = 0,
    kTQGraphicStyleRoundRect = 1,
    kTQGraphicStylePolygon = 2,
    kTQGraphicStyleCurve = 3,
    kTQGraphicStyleOval = 4,
    kTQGraphicStyleRegular = 5,
    kTQGraphicStyleLine = 6,
    // Stored as a rectangle with showName and no line; a record may hold 7
    // in the style bits, which draws nothing.
    kTQGraphicStyleText = 7,
    // Stored as an oval with arcAngle 90.
    kTQGraphicStyleArc = 8,
};

constexpr uint32_t kTQGraphicFlagStyleMask = 0x7;
constexpr uint32_t kTQGraphicFlagCentred = 0x200;
constexpr uint32_t kTQGraphicFlagRight = 0x400;
constexpr uint32_t kTQGraphicFlagRoundEnds = 0x4000;
constexpr uint32_t kTQGraphicFlagJoinA = 0x8000;
constexpr uint32_t kTQGraphicFlagJoinB = 0x10000;
constexpr uint32_t kTQGraphicFlagMarkerDrawn = 0x20000;
constexpr uint32_t kTQGraphicFlagMarkerFilled = 0x40000;
constexpr uint32_t kTQGraphicFlagDontResize = 0x80000;
constexpr uint32_t kTQGraphicFlagDashes = 0x100000;
constexpr uint32_t kTQGraphicFlagStartArrow = 0x200000;
constexpr uint32_t kTQGraphicFlagEndArrow = 0x400000;
constexpr uint32_t kTQGraphicFlagShowName = 0x800000;
constexpr uint32_t kTQGraphicFlagAntialiased = 0x1000000;
constexpr uint32_t kTQGraphicFlagLabel = 0x2000000;
constexpr uint32_t kTQGraphicFlagSquareCaps = 0x4000000;
constexpr uint32_t kTQGraphicFillRuleShift = 28;
constexpr uint32_t kTQGraphicFillRuleMask = 0x30000000;

// Join codes and cap codes as scripts name them.
constexpr int32_t kTQGraphicJoinRound = 0, kTQGraphicJoinMiter = 1, kTQGraphicJoinBevel = 2;
constexpr int32_t kTQGraphicCapButt = 1, kTQGraphicCapRound = 2, kTQGraphicCapSquare = 3;
constexpr int32_t kTQGraphicFillRuleNone = 0, kTQGraphicFillRuleNonZero = 1, kTQGraphicFillRuleEvenOdd = 2;

class TQGraphic : public TQControl
{
public:
    TQGraphic();
    TQGraphic(const TQGraphic &source);
    ~TQGraphic() override;

    int32_t getType() const override { return kTQObjectTypeGraphic; }
    const char *getTypeName() const override { return "graphic"; }
    bool visitSelf(TQObjectVisitor *visitor) override { return visitor->onControl(this); }
    const TQPropertyTable *getPropertyTable() const override;
    TQControl *clone(bool place, uint32_t creation_code, bool hidden) override;

    // ---- the stored record (tag 18) ----
    uint32_t saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version) override;
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override;
    // The graphic's block (miter limit, gradients, margins L, T, R, B) before
    // the base block.
    uint32_t saveExtendedData(TQObjectOutputStream &stream, TQObject *part, uint32_t version) override;
    uint32_t loadExtendedDataIfPresent(TQObjectInputStream &stream, uint32_t version, uint32_t remaining) override;

    // ---- geometry, hits and drawing ----
    void setRect(const TQRectangle &rect) override;
    bool hitTest(TQRectangle rect) override;
    void draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite) override;
    void flipHorizontally() override;
    void flipVertically() override;
    TQRectangle pointsRectToRect(TQRectangle rect) const;
    TQRectangle rectToPointsRect(TQRectangle rect) const;
    // The points relative to the rectangle they fill now, which resizes
    // scale from; kept until the points change.
    void takePointsReference();
    void fitRectToPoints();
    void computeRegularPoints();
    void discardRegularPoints();
    // Closes every run of the list whose ends differ; false (nothing
    // changed) when the count would pass 65535.
    bool closePointRuns(TQPoint *&x_points, uint16_t &x_count);
    void redrawAfterRectChange(const TQRectangle &old_rect);
    void redraw();

    // ---- accessors ----
    uint32_t getStyleBits() const { return getFlags() & kTQGraphicFlagStyleMask; }
    int32_t getStyle() const;
    void setStyle(int32_t style);
    uint16_t getLineSize() const { return m_line_size; }
    void setLineSize(uint16_t size);
    int16_t getAngle() const { return m_angle; }
    int16_t getStartAngle() const { return m_start_angle; }
    int16_t getArcAngle() const { return m_arc_angle; }
    uint16_t getRoundRadius() const { return m_round_radius; }
    uint16_t getArrowSize() const { return m_arrow_size; }
    uint16_t getPolySides() const { return m_poly_sides; }
    uint16_t getMarkerLineSize() const { return m_marker_line_size; }
    double getMiterLimit() const { return m_miter_limit; }
    TQStringRef getLabel() const { return m_label; }
    TQStringRef getEffectiveLabel() const;
    uint16_t getPointCount() const { return m_point_count; }
    const TQPoint *getPoints() const { return m_points; }
    uint16_t getMarkerPointCount() const { return m_marker_point_count; }
    const TQPoint *getMarkerPoints() const { return m_marker_points; }
    uint16_t getDashCount() const { return m_dash_count; }
    const uint8_t *getDashes() const { return m_dashes; }
    TQGraphicGradient *getFillGradient() const { return m_fill_gradient; }
    TQGraphicGradient *getStrokeGradient() const { return m_stroke_gradient; }
    int32_t getJoinStyle() const;
    int32_t getCapStyle() const;
    int32_t getFillRule() const { return int32_t((getFlags() & kTQGraphicFillRuleMask) >> kTQGraphicFillRuleShift) - 1; }

    // Property setters that follow the table's rules (graphic-properties.cpp).
    void setAngleProperty(int32_t angle);
    void setStartAngleProperty(int32_t angle);
    void setArcAngleProperty(int32_t angle);
    void setPolySidesProperty(int32_t sides);
    void setRoundRadiusProperty(uint16_t radius);
    void setArrowSizeProperty(uint16_t size);
    void setMarkerLineSizeProperty(uint16_t size);
    void setMiterLimitProperty(double limit);
    void setJoinStyle(int32_t join);
    void setCapStyle(int32_t cap);
    void setFillRule(int32_t rule);
    // Flags that refit the rectangle, and those that only redraw.
    void setRefittingFlag(uint32_t flag, bool on);
    void setRedrawingFlag(uint32_t flag, bool on);
    // Filled and markerFilled close the runs first; false with 896 when that fails.
    bool setFilled(TQExecContext &ctxt, bool on);
    bool setMarkerFilled(TQExecContext &ctxt, bool on);
    void setLabel(TQStringRef label);
    bool setPointsWithCheck(TQExecContext &ctxt, const TQPoint *points, uindex_t count, bool relative);
    bool setMarkerPoints(TQExecContext &ctxt, const TQPoint *points, uindex_t count);
    bool setDashes(TQExecContext &ctxt, const int32_t *lengths, uindex_t count);
    // The outline of every style, made relative to the points rectangle
    // when asked; handed over (TQMemoryAllocate).
    bool getEffectivePoints(bool relative, TQPoint *&r_points, uint16_t &r_count);
    bool getGradientProperty(TQExecContext &ctxt, bool stroke, TQNameRef key, TQExecValue &r_value);
    void setGradientProperty(TQExecContext &ctxt, bool stroke, TQNameRef key, TQExecValue &x_value);
    // A colour or pattern of slot 0 drops the stroke gradient, of slot 1 the
    // fill gradient.
    void setForeColorProperty(TQExecContext &ctxt, const TQNamedColor &color) override;
    // ---- edit modes and the mouse (graphic-edit.cpp, graphic-mouse.cpp) ----
    // 0 none, 1 fill gradient, 2 stroke gradient, 3 polygon; a gradient mode
    // needs its gradient.
    int32_t getEditMode() const;
    void setEditMode(int32_t mode);
    TQGraphicEditTool *getEditTool() const { return m_edit_tool; }
    void drawSelectionHandles(TQDrawContext *context) override;
    // Redraws a rectangle of the card grown by half a handle.
    void invalidateOnCard(const TQRectangle &rect);
    void invalidateEditHandles();
    bool hitsEditHandle(int16_t x, int16_t y);
    // Moves one point; with refit the runs of a filled graphic close, the
    // rectangle refits and the graphic redraws.
    void setPoint(uint16_t index, int16_t x, int16_t y, bool refit);
    bool mouseMove(int16_t x, int16_t y) override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool release) override;
    bool mouseDoubleUp(uint16_t button) override;
    // The card made the graphic at the press of the graphic tool: the drag
    // that follows gives it its size or its points.
    void beginCreateDrag(int16_t x, int16_t y) override;
    void setBackColorProperty(TQExecContext &ctxt, const TQNamedColor &color) override;
    void setForePatternProperty(TQExecContext &ctxt, const uint32_t *id) override;
    void setBackPatternProperty(TQExecContext &ctxt, const uint32_t *id) override;

private:
    // The stroke margin between the points rectangle and the control's.
    int32_t strokeMargin() const;
    bool markerExtent(int32_t &r_min_x, int32_t &r_min_y, int32_t &r_max_x, int32_t &r_max_y) const;
    bool isPointStyle() const;
    void dropPointsReference();
    void replacePoints(TQPoint *points, uint16_t count);
    void strokePointList(TQDrawContext *context, const TQPoint *points, uint16_t count);
    void fillPointList(TQDrawContext *context, const TQPoint *points, uint16_t count);
    void drawLabel(TQDrawContext *context, const TQRectangle &r);
    void dropGradient(bool stroke);

    uint16_t m_line_size = 1;
    int16_t m_angle = 0;
    int16_t m_start_angle = 0;
    int16_t m_arc_angle = 360;
    uint16_t m_round_radius = 15;
    uint16_t m_arrow_size = 3;
    uint16_t m_poly_sides = 4;
    uint16_t m_dash_count = 0;
    uint16_t m_regular_point_count = 0;
    uint16_t m_point_count = 0;
    uint16_t m_marker_point_count = 0;
    uint16_t m_marker_line_size = 1;
    uint8_t *m_dashes = nullptr;
    TQPoint *m_regular_points = nullptr;
    TQPoint *m_points = nullptr;
    TQPoint *m_marker_points = nullptr;
    TQPoint *m_points_reference = nullptr;
    TQRectangle m_reference_rect{};
    TQStringRef m_label = nullptr;
    TQGraphicGradient *m_fill_gradient = nullptr;
    TQGraphicGradient *m_stroke_gradient = nullptr;
    double m_miter_limit = 10.0;
    TQGraphicEditTool *m_edit_tool = nullptr;
    // Where point creation started the segment being drawn.
    TQPoint m_create_start{};
    // The room of the point array while points are being created.
    uint16_t m_create_capacity = 0;
};

// The graphic that new graphics are copied from ("the templateGraphic").
extern TQGraphic *g_template_graphic;

extern const TQPropertyTable kTQGraphicPropertyTable;
