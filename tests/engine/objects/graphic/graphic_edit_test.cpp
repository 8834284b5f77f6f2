// Edit modes and the mouse on graphics without a display: gradient and
// polygon handles dragged through the graphic's mouse operations, and
// polygons, lines and curves drawn point by point while being created.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/graphic/graphic.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/ui-driver.h"
#include "tests/engine/objects/recording-context.h"

#include <string>
#include <vector>

namespace
{

constexpr uint32_t kToolGraphic = 9;
constexpr uint32_t kStateCreatingPoints = 0x2000;

// A driver that lets creation gather many points.
class RoomyDriver : public TQUIDriver
{
public:
    uint16_t getMaxPoints() override { return 64; }
};

std::string PointsText(const TQGraphic &graphic)
{
    std::string t_text;
    for (uint16_t i = 0; i < graphic.getPointCount(); i++)
        t_text += (i != 0 ? " " : "") + std::to_string(graphic.getPoints()[i].x) + "," +
                  std::to_string(graphic.getPoints()[i].y);
    return t_text;
}

std::string PointText(TQPoint point)
{
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

class GraphicEditFixture : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        card = NewCard(stack, "card");
        graphic = Place(new TQGraphic, card, "graphic");
        graphic->setRect(TQRectangleMake(0, 0, 100, 100));
        m_saved_driver = g_ui_driver;
        g_ui_driver = &m_driver;
        g_tool = kToolGraphic;
        g_modifier_state = 0;
    }
    void TearDown() override
    {
        g_modifier_state = 0;
        g_tool = kTQToolBrowse;
        g_ui_driver = m_saved_driver;
        CardFixture::TearDown();
    }

    void SetGradientKey(bool stroke, const char *key, const char *value)
    {
        TQExecContext t_ctxt;
        TQExecValue t_value = TQExecValueMakeNone();
        TQExecValueSetValueRef(t_value, TQValueRetain(MakeStringKept(value)));
        graphic->setGradientProperty(t_ctxt, stroke, TQNAME(key), t_value);
        ASSERT_NE(t_ctxt.status, kTQExecStatusError) << key;
    }
    TQStringRef MakeStringKept(const char *text)
    {
        m_strings.push_back(MakeString(text));
        return m_strings.back();
    }
    // A linear fill gradient from (50,50) to (90,50) via (50,80).
    void MakeFillGradient()
    {
        SetGradientKey(false, "from", "50,50");
        SetGradientKey(false, "to", "90,50");
        SetGradientKey(false, "via", "50,80");
    }
    void SetPoints(std::vector<TQPoint> points)
    {
        TQExecContext t_ctxt;
        ASSERT_TRUE(graphic->setPointsWithCheck(t_ctxt, points.data(), points.size(), false));
    }
    // Press at one point, drag to another and let go, all through the
    // graphic as the card routes the pointer.
    void Drag(int16_t x0, int16_t y0, int16_t x1, int16_t y1)
    {
        (void)graphic->mouseMove(x0, y0);
        EXPECT_TRUE(graphic->mouseDown(1));
        EXPECT_TRUE(graphic->mouseMove(x1, y1));
        EXPECT_TRUE(graphic->mouseUp(1, false));
    }
    std::string FillPoints()
    {
        const TQGradientFill &t_fill = graphic->getFillGradient()->fill;
        return PointText(t_fill.origin) + " " + PointText(t_fill.primary) + " " + PointText(t_fill.secondary);
    }

    TQCard *card = nullptr;
    TQGraphic *graphic = nullptr;

private:
    RoomyDriver m_driver;
    TQUIDriver *m_saved_driver = nullptr;
    std::vector<TQStringRef> m_strings;

public:
    ~GraphicEditFixture() override
    {
        for (TQStringRef t_string : m_strings)
            TQValueRelease(t_string);
    }
};

TEST_F(GraphicEditFixture, EditModeNeedsItsGradient)
{
    struct Step
    {
        int32_t set;
        int32_t expected;
    };
    // Without gradients only the polygon mode takes; with a fill gradient
    // the fill mode does, and the stroke mode still does not.
    const Step t_without[] = {{1, 0}, {2, 0}, {3, 3}, {0, 0}};
    for (const Step &t_step : t_without)
    {
        graphic->setEditMode(t_step.set);
        EXPECT_EQ(graphic->getEditMode(), t_step.expected) << t_step.set;
    }
    MakeFillGradient();
    const Step t_with[] = {{1, 1}, {3, 3}, {2, 0}, {1, 1}, {0, 0}};
    for (const Step &t_step : t_with)
    {
        graphic->setEditMode(t_step.set);
        EXPECT_EQ(graphic->getEditMode(), t_step.expected) << t_step.set;
    }
}

TEST_F(GraphicEditFixture, GradientHandlesDrag)
{
    struct Case
    {
        const char *name;
        int16_t x0, y0, x1, y1;
        bool constrain;
        const char *expected;  // from, to, via
    };
    const Case t_cases[] = {
        // A quarter turn of to about from carries via round with it.
        {"to turns via", 90, 50, 50, 90, false, "50,50 50,90 20,50"},
        // Twice as far: via is scaled too.
        {"to scales via", 90, 50, 130, 50, false, "50,50 130,50 50,110"},
        {"to with the modifier leaves via", 90, 50, 50, 90, true, "50,50 50,90 50,80"},
        {"from moves the whole gradient", 50, 50, 60, 45, false, "60,45 100,45 60,75"},
        {"from with the modifier moves alone", 50, 50, 60, 45, true, "60,45 90,50 50,80"},
        // Grabbed off centre: the offset is kept.
        {"via", 52, 81, 12, 21, false, "50,50 90,50 10,20"},
    };
    for (const Case &t_case : t_cases)
    {
        MakeFillGradient();
        graphic->setEditMode(kTQGraphicEditFillGradient);
        ASSERT_EQ(graphic->getEditMode(), kTQGraphicEditFillGradient);
        log.clear();
        g_modifier_state = t_case.constrain ? 1 : 0;
        Drag(t_case.x0, t_case.y0, t_case.x1, t_case.y1);
        g_modifier_state = 0;
        EXPECT_EQ(FillPoints(), t_case.expected) << t_case.name;
        EXPECT_NE(log.find("graphic:mouseMove|"), std::string::npos) << t_case.name;
        // The drag is over: a further move drags nothing.
        (void)graphic->mouseMove(0, 0);
        EXPECT_EQ(FillPoints(), t_case.expected) << t_case.name;
        graphic->setEditMode(kTQGraphicEditNone);
    }
}

TEST_F(GraphicEditFixture, OverlappingViaAndToPickVia)
{
    SetGradientKey(false, "from", "10,10");
    SetGradientKey(false, "to", "60,60");
    SetGradientKey(false, "via", "63,62");
    graphic->setEditMode(kTQGraphicEditFillGradient);
    TQGraphicEditTool *t_tool = graphic->getEditTool();
    ASSERT_NE(t_tool, nullptr);
    EXPECT_EQ(t_tool->handleAtPoint(61, 61), 2);
    EXPECT_EQ(t_tool->handleAtPoint(57, 57), 1);
    EXPECT_EQ(t_tool->handleAtPoint(10, 10), 0);
    EXPECT_EQ(t_tool->handleAtPoint(30, 30), -1);
    // The squares of s = 8 centred on each point.
    TQRectangle t_rect = t_tool->handlesRect();
    EXPECT_EQ(PointText(TQPoint{t_rect.x, t_rect.y}), "6,6");
    EXPECT_EQ(t_rect.width, 61);
    EXPECT_EQ(t_rect.height, 60);
}

TEST_F(GraphicEditFixture, RemovedGradientEndsTheToolsWork)
{
    MakeFillGradient();
    graphic->setEditMode(kTQGraphicEditFillGradient);
    TQExecContext t_ctxt;
    TQExecValue t_empty = TQExecValueMakeNone();
    TQExecValueSetValueRef(t_empty, TQValueRetain(kTQEmptyString));
    graphic->setGradientProperty(t_ctxt, false, nullptr, t_empty);
    ASSERT_EQ(graphic->getFillGradient(), nullptr);
    TQGraphicEditTool *t_tool = graphic->getEditTool();
    ASSERT_NE(t_tool, nullptr);
    EXPECT_EQ(t_tool->handleAtPoint(50, 50), -1);
    EXPECT_FALSE(t_tool->mouseDown(50, 50, 1));
    RecordingContext t_context;
    graphic->drawSelectionHandles(&t_context);
    EXPECT_EQ(t_context.joined(), "");
}

TEST_F(GraphicEditFixture, ClosedRunStaysClosedWhenItsFirstPointIsDragged)
{
    graphic->setStyle(kTQGraphicStylePolygon);
    SetPoints({{20, 20}, {80, 20}, {50, 70}, {20, 20}, {kTQPointBreak, kTQPointBreak}, {30, 30}, {40, 40}});
    graphic->setEditMode(kTQGraphicEditPolygon);
    Drag(21, 19, 11, 9);
    EXPECT_EQ(PointsText(*graphic), "10,10 80,20 50,70 10,10 -32768,-32768 30,30 40,40");
    // The rectangle follows the points (line size 1: a margin of 1 each side).
    TQRectangle t_rect = graphic->getRect();
    EXPECT_EQ(PointText(TQPoint{t_rect.x, t_rect.y}), "9,9");
    EXPECT_EQ(t_rect.width, 72);
    EXPECT_EQ(t_rect.height, 62);
    // An open run's first point moves alone.
    Drag(30, 30, 35, 60);
    EXPECT_EQ(PointsText(*graphic), "10,10 80,20 50,70 10,10 -32768,-32768 35,60 40,40");
}

TEST_F(GraphicEditFixture, HandlesHitOffTheOutlineAndDrawAsDots)
{
    graphic->setStyle(kTQGraphicStyleLine);
    SetPoints({{10, 10}, {90, 90}, {kTQPointBreak, kTQPointBreak}, {90, 10}});
    // Near a point but off the line: a miss without the tool.
    TQRectangle t_probe = TQRectangleMake(86, 13, 1, 1);
    EXPECT_FALSE(graphic->hitTest(t_probe));
    graphic->setEditMode(kTQGraphicEditPolygon);
    EXPECT_TRUE(graphic->hitTest(t_probe));
    RecordingContext t_context;
    graphic->drawSelectionHandles(&t_context);
    EXPECT_EQ(t_context.joined(), "line(1,0,1,2) fillArc fillArc fillArc");
}

TEST_F(GraphicEditFixture, BrowseToolGivesTheScriptThePressFirst)
{
    MakeFillGradient();
    graphic->setEditMode(kTQGraphicEditFillGradient);
    g_tool = kTQToolBrowse;
    answer = [](const std::string &, const std::string &message) {
        return message == "mouseDown" ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
    };
    Drag(90, 50, 50, 90);
    EXPECT_EQ(FillPoints(), "50,50 90,50 50,80");
    answer = nullptr;
    Drag(90, 50, 50, 90);
    EXPECT_EQ(FillPoints(), "50,50 50,90 20,50");
}

class GraphicCreationFixture : public GraphicEditFixture
{
protected:
    // The card has made the graphic at the press, as the creation drag does.
    void BeginCreation(uint32_t style, int16_t x, int16_t y)
    {
        graphic->setStyle(int32_t(style));
        graphic->setRect(TQRectangleMake(x, y, 8, 8));
        graphic->setState(true, kTQControlStateCreating | kTQControlStatePressed);
    }
};

TEST_F(GraphicCreationFixture, PolygonGathersClicksUntilItsFirstPoint)
{
    g_grid = true;
    g_gridsize = 4;
    BeginCreation(kTQGraphicStylePolygon, 21, 19);
    ASSERT_TRUE(graphic->mouseMove(21, 19));
    EXPECT_EQ(PointsText(*graphic), "20,20 20,20");
    ASSERT_TRUE(graphic->mouseMove(61, 21));
    EXPECT_TRUE(graphic->mouseUp(1, false));
    EXPECT_TRUE(graphic->mouseDown(1));
    ASSERT_TRUE(graphic->mouseMove(58, 61));
    EXPECT_TRUE(graphic->mouseUp(1, false));
    EXPECT_TRUE(graphic->mouseDown(1));
    ASSERT_TRUE(graphic->mouseMove(19, 21));
    EXPECT_EQ(PointsText(*graphic), "20,20 60,20 60,60 20,20");
    log.clear();
    // The click on the first point closes it.
    EXPECT_TRUE(graphic->mouseDown(1));
    EXPECT_EQ(graphic->getState() & (kStateCreatingPoints | kTQControlStateCreating), 0u);
    EXPECT_NE(log.find("graphic:newgraphic|"), std::string::npos) << log;
    EXPECT_NE(log.find("graphic:mouseUp|"), std::string::npos) << log;
    EXPECT_EQ(PointsText(*graphic), "20,20 60,20 60,60 20,20");
    TQRectangle t_rect = graphic->getRect();
    EXPECT_EQ(PointText(TQPoint{t_rect.x, t_rect.y}), "19,19");
    EXPECT_EQ(t_rect.width, 42);
}

TEST_F(GraphicCreationFixture, DoubleClickEndsAPolygonWithoutItsLastPoint)
{
    g_grid = false;
    BeginCreation(kTQGraphicStylePolygon, 10, 10);
    ASSERT_TRUE(graphic->mouseMove(10, 10));
    ASSERT_TRUE(graphic->mouseMove(50, 10));
    EXPECT_TRUE(graphic->mouseUp(1, false));
    EXPECT_TRUE(graphic->mouseDown(1));
    ASSERT_TRUE(graphic->mouseMove(50, 40));
    EXPECT_TRUE(graphic->mouseUp(1, false));
    // The first click of the double click begins a point the double click drops.
    EXPECT_TRUE(graphic->mouseDown(1));
    EXPECT_TRUE(graphic->mouseUp(1, false));
    EXPECT_TRUE(graphic->mouseDoubleUp(1));
    EXPECT_EQ(PointsText(*graphic), "10,10 50,10 50,40");
    EXPECT_EQ(graphic->getState() & (kStateCreatingPoints | kTQControlStatePressed), 0u);
}

// Points replaced by a script while the polygon is being drawn leave no
// room behind: later clicks and moves add nothing, and a double click ends it.
TEST_F(GraphicCreationFixture, PointsReplacedWhileDrawingAreNotWrittenPast)
{
    BeginCreation(kTQGraphicStylePolygon, 10, 10);
    ASSERT_TRUE(graphic->mouseMove(10, 10));
    ASSERT_TRUE(graphic->mouseMove(30, 10));
    for (std::vector<TQPoint> t_points : {std::vector<TQPoint>{{1, 1}}, std::vector<TQPoint>{}})
    {
        SetPoints(t_points);
        EXPECT_TRUE(graphic->mouseDown(1));
        EXPECT_TRUE(graphic->mouseMove(40, 40));
        EXPECT_TRUE(graphic->mouseUp(1, false));
        EXPECT_EQ(graphic->getPointCount(), t_points.size());
    }
    EXPECT_TRUE(graphic->mouseDoubleUp(1));
    EXPECT_EQ(graphic->getState() & kStateCreatingPoints, 0u);
}

// Clicks beyond the driver's point count begin no more points.
TEST_F(GraphicCreationFixture, PolygonClicksStopAtTheDriversLimit)
{
    g_grid = false;
    BeginCreation(kTQGraphicStylePolygon, 0, 0);
    ASSERT_TRUE(graphic->mouseMove(0, 0));
    for (int16_t i = 1; i <= 80; i++)
    {
        ASSERT_TRUE(graphic->mouseMove(i, int16_t(i % 7)));
        EXPECT_TRUE(graphic->mouseDown(1));
        EXPECT_TRUE(graphic->mouseUp(1, false));
    }
    EXPECT_EQ(graphic->getPointCount(), 64);
    EXPECT_TRUE(graphic->mouseDoubleUp(1));
    EXPECT_EQ(graphic->getPointCount(), 63);
}

TEST_F(GraphicCreationFixture, ConstrainedLineTurnsToTheSlices)
{
    g_grid = false;
    struct Case
    {
        int16_t x, y;
        const char *expected;
    };
    // Four slices: only horizontal and vertical segments, the length kept.
    const Case t_cases[] = {{60, 14, "10,10 60,10"}, {14, 60, "10,10 10,60"}, {-30, 5, "10,10 -30,10"}};
    static const TQGraphicEditSettings s_four = {[]() -> uint16_t { return 4; }, nullptr, nullptr};
    TQGraphicEditInstallSettings(&s_four);
    for (const Case &t_case : t_cases)
    {
        graphic = Place(new TQGraphic, card, "line");
        BeginCreation(kTQGraphicStyleLine, 10, 10);
        ASSERT_TRUE(graphic->mouseMove(10, 10));
        g_modifier_state = 1;
        ASSERT_TRUE(graphic->mouseMove(t_case.x, t_case.y));
        g_modifier_state = 0;
        EXPECT_EQ(PointsText(*graphic), t_case.expected);
        EXPECT_TRUE(graphic->mouseUp(1, false));
        EXPECT_EQ(graphic->getState() & (kStateCreatingPoints | kTQControlStateCreating), 0u);
    }
    TQGraphicEditInstallSettings(nullptr);
}

TEST_F(GraphicCreationFixture, CurveFollowsEveryMoveUpToTheDriversLimit)
{
    BeginCreation(kTQGraphicStyleCurve, 0, 0);
    for (int16_t i = 0; i < 100; i++)
        ASSERT_TRUE(graphic->mouseMove(int16_t(i), int16_t(2 * i)));
    EXPECT_EQ(graphic->getPointCount(), 64);
    EXPECT_EQ(PointText(graphic->getPoints()[63]), "63,126");
    EXPECT_TRUE(graphic->mouseUp(1, false));
    EXPECT_EQ(graphic->getPointCount(), 64);
}

}  // namespace

namespace
{

// The graphic tool on the card's own area: a copy of the template is made
// at the press and the drag gives it its rectangle or its points.
class CardCreationFixture : public GraphicEditFixture
{
protected:
    void SetUp() override
    {
        GraphicEditFixture::SetUp();
        m_saved_template = g_template_graphic;
        g_template_graphic = &m_template;
        g_grid = true;
        g_gridsize = 4;
    }
    void TearDown() override
    {
        g_template_graphic = m_saved_template;
        GraphicEditFixture::TearDown();
    }
    // Pointer events as the window hands them to the card.
    void Move(int16_t x, int16_t y)
    {
        g_mouse_x = x;
        g_mouse_y = y;
        (void)card->mouseMove(x, y);
    }
    TQGraphic *Created()
    {
        TQObjectRef *t_last = card->getObjects()->prevRef();
        TQControl *t_control = static_cast<TQControl *>(t_last->getObject());
        return t_control != graphic && t_control->getType() == kTQObjectTypeGraphic
                   ? static_cast<TQGraphic *>(t_control)
                   : nullptr;
    }

    TQGraphic m_template;

private:
    TQGraphic *m_saved_template = nullptr;
};

TEST_F(CardCreationFixture, OvalSpansTheDragOnTheGrid)
{
    m_template.setStyle(kTQGraphicStyleOval);
    Move(201, 151);
    ASSERT_TRUE(card->mouseDown(1));
    TQGraphic *t_new = Created();
    ASSERT_NE(t_new, nullptr);
    EXPECT_EQ(t_new->getStyleBits(), uint32_t(kTQGraphicStyleOval));
    Move(263, 189);
    log.clear();
    EXPECT_TRUE(card->mouseUp(1, false));
    TQRectangle t_rect = t_new->getRect();
    EXPECT_EQ(PointText(TQPoint{t_rect.x, t_rect.y}), "200,152");
    EXPECT_EQ(t_rect.width, 64);
    EXPECT_EQ(t_rect.height, 36);
    EXPECT_NE(log.find("?:newgraphic|"), std::string::npos) << log;
}

TEST_F(CardCreationFixture, PolygonByClicksThroughTheCard)
{
    m_template.setStyle(kTQGraphicStylePolygon);
    Move(200, 200);
    ASSERT_TRUE(card->mouseDown(1));
    TQGraphic *t_new = Created();
    ASSERT_NE(t_new, nullptr);
    EXPECT_TRUE(card->mouseUp(1, false));
    // Between clicks the pointer still belongs to the polygon: its last
    // point follows, and each click begins the next.
    const TQPoint t_clicks[] = {{241, 199}, {240, 241}, {201, 201}};
    for (const TQPoint &t_click : t_clicks)
    {
        Move(int16_t(t_click.x - 20), t_click.y);
        Move(t_click.x, t_click.y);
        ASSERT_TRUE(card->mouseDown(1));
        EXPECT_TRUE(card->mouseUp(1, false));
    }
    EXPECT_EQ(PointsText(*t_new), "200,200 240,200 240,240 200,200");
    EXPECT_EQ(t_new->getState() & (kStateCreatingPoints | kTQControlStateCreating | kTQControlStatePressed), 0u);
}


// The update machinery hears of gradient handle drags (kind 8 at the press,
// 16 at the release) and of points while a polygon is drawn; an object
// nobody observes keeps no marks.
TEST_F(GraphicCreationFixture, GradientDragsAndDrawnPointsAreReportedToObservers)
{
    for (bool t_observed : {false, true})
    {
        graphic->setObserved(t_observed);
        MakeFillGradient();
        graphic->setEditMode(kTQGraphicEditFillGradient);
        g_property_changes_pending = false;
        (void)graphic->mouseMove(90, 50);
        EXPECT_TRUE(graphic->mouseDown(1));
        EXPECT_EQ(graphic->getChangeBits() & 0x18, t_observed ? 0x8 : 0) << t_observed;
        EXPECT_TRUE(graphic->mouseMove(50, 90));
        EXPECT_TRUE(graphic->mouseUp(1, false));
        EXPECT_EQ(graphic->getChangeBits() & 0x18, t_observed ? 0x18 : 0) << t_observed;
        EXPECT_EQ(g_property_changes_pending, t_observed);
        graphic->setEditMode(kTQGraphicEditNone);
    }

    graphic->clearPendingChange();
    g_property_changes_pending = false;
    BeginCreation(kTQGraphicStylePolygon, 20, 20);
    ASSERT_TRUE(graphic->mouseMove(20, 20));
    ASSERT_TRUE(graphic->mouseMove(60, 20));
    EXPECT_TRUE(graphic->hasPendingChange());
    EXPECT_TRUE(g_property_changes_pending);
    (void)graphic->mouseDoubleUp(1);
    graphic->setObserved(false);
}

}  // namespace
