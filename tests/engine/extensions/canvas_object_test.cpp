// The canvas value and its drawing state: defaults, setters and what they
// refuse, saving and restoring, the lazy push into the context, the current
// canvas of a widget's paint, off-screen canvases and their pixel data.
#include "tests/engine/extensions/canvas-fixture.h"

#include "engine/extensions/canvas/canvas-fonts.h"

#include "foundation/data.h"

namespace
{

using canvastest::CanvasFixture;
using canvastest::TakeError;

class CanvasObject : public CanvasFixture
{
protected:
    float FloatOf(void (*getter)(TQValueRef, float *), TQValueRef canvas)
    {
        float t_value = -99;
        getter(canvas, &t_value);
        return t_value;
    }
    bool BoolOf(void (*getter)(TQValueRef, bool *), TQValueRef canvas)
    {
        bool t_value = false;
        getter(canvas, &t_value);
        return t_value;
    }
    std::string DashesOf(TQValueRef canvas)
    {
        TQProperListRef t_dashes = nullptr;
        TQCanvasGetDashes(canvas, &t_dashes);
        return stacktest::Describe(Keep(t_dashes));
    }
    // Every state property as one line, to compare whole states.
    std::string StateOf(TQValueRef canvas)
    {
        return StringOf(TQCanvasGetFillRuleAsString, canvas) + "|" + StringOf(TQCanvasGetBlendModeAsString, canvas) +
               "|" + StringOf(TQCanvasGetImageResizeQualityAsString, canvas) + "|" +
               StringOf(TQCanvasGetJoinStyleAsString, canvas) + "|" + StringOf(TQCanvasGetCapStyleAsString, canvas) +
               "|" + std::to_string(BoolOf(TQCanvasGetAntialias, canvas)) + "|" +
               std::to_string(BoolOf(TQCanvasGetStippled, canvas)) + "|" +
               std::to_string(FloatOf(TQCanvasGetOpacity, canvas)) + "|" +
               std::to_string(FloatOf(TQCanvasGetStrokeWidth, canvas)) + "|" +
               std::to_string(FloatOf(TQCanvasGetMiterLimit, canvas)) + "|" +
               std::to_string(FloatOf(TQCanvasGetDashPhase, canvas)) + "|" + DashesOf(canvas);
    }
};

TEST_F(CanvasObject, ANewCanvasHasTheDefaultState)
{
    TQValueRef t_canvas = NewCanvas(4, 4);
    ASSERT_NE(t_canvas, nullptr);
    EXPECT_EQ(StateOf(t_canvas), "non zero|source over|medium|bevel|butt|1|0|1.000000|0.000000|0.000000|0.000000|[]");
    TQValueRef t_paint = nullptr;
    TQCanvasGetPaint(t_canvas, &t_paint);
    ASSERT_TRUE(TQCanvasPaintIsSolidPaint(Keep(t_paint)));
    EXPECT_EQ(TQCanvasColorGetARGB(TQCanvasSolidPaintGetColorValue(t_paint)), 0xff000000u);
    TQValueRef t_font = nullptr, t_default = nullptr;
    TQCanvasGetFont(t_canvas, &t_font);
    ASSERT_TRUE(TQCanvasDefaultFont(t_default));
    EXPECT_EQ(Keep(t_font), t_default);
    TQFontRef t_engine_font = TQCanvasFontGetFont(t_font);
    EXPECT_EQ(stacktest::Text(TQNameGetString(TQFontGetName(t_engine_font))), "Helvetica");
    EXPECT_EQ(TQFontGetSize(t_engine_font), 12u);
    // A canvas is its own value: never equal to another, never described.
    TQValueRef t_other = NewCanvas(4, 4);
    EXPECT_FALSE(TQValueIsEqualTo(t_canvas, t_other));
    EXPECT_EQ(TQValueGetTypeInfo(t_canvas), TQCanvasTypeInfo());
    EXPECT_EQ(stacktest::Describe(t_canvas), "<no description>");
}

TEST_F(CanvasObject, NamedSettersTakeKnownNamesCaselesslyAndIgnoreOthers)
{
    struct Case
    {
        void (*setter)(TQStringRef, TQValueRef);
        void (*getter)(TQValueRef, TQStringRef *);
        const char *name;
        const char *after;
    };
    const Case kCases[] = {
        {TQCanvasSetFillRuleAsString, TQCanvasGetFillRuleAsString, "Even Odd", "even odd"},
        {TQCanvasSetFillRuleAsString, TQCanvasGetFillRuleAsString, "evenodd", "non zero"},
        {TQCanvasSetBlendModeAsString, TQCanvasGetBlendModeAsString, "SCREEN", "screen"},
        {TQCanvasSetBlendModeAsString, TQCanvasGetBlendModeAsString, "luminosity", "luminosity"},
        {TQCanvasSetBlendModeAsString, TQCanvasGetBlendModeAsString, "glow", "source over"},
        {TQCanvasSetImageResizeQualityAsString, TQCanvasGetImageResizeQualityAsString, "high", "high"},
        {TQCanvasSetImageResizeQualityAsString, TQCanvasGetImageResizeQualityAsString, "best", "medium"},
        {TQCanvasSetJoinStyleAsString, TQCanvasGetJoinStyleAsString, "miter", "miter"},
        {TQCanvasSetJoinStyleAsString, TQCanvasGetJoinStyleAsString, "mitre", "bevel"},
        {TQCanvasSetCapStyleAsString, TQCanvasGetCapStyleAsString, "Round", "round"},
        {TQCanvasSetCapStyleAsString, TQCanvasGetCapStyleAsString, "", "butt"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TQValueRef t_canvas = NewCanvas(2, 2);
        t_case.setter(TQSTR(t_case.name), t_canvas);
        EXPECT_EQ(StringOf(t_case.getter, t_canvas), t_case.after);
        EXPECT_EQ(TakeError(), "");
    }
}

TEST_F(CanvasObject, DashesTakeOnlyListsOfPlainNumbers)
{
    TQValueRef t_canvas = NewCanvas(2, 2);
    TQCanvasSetDashes(List({4, 2.5}), t_canvas);
    EXPECT_EQ(DashesOf(t_canvas), "[4.000000, 2.500000]");
    TQCanvasSetDashes(List({5, NAN}), t_canvas);
    EXPECT_EQ(DashesOf(t_canvas), "[4.000000, 2.500000]");
    EXPECT_EQ(TakeError(), "");
    TQCanvasSetDashes(List({}), t_canvas);
    EXPECT_EQ(DashesOf(t_canvas), "[]");
}

TEST_F(CanvasObject, RestoreReturnsToTheSavedStateAndDoesNothingAtTheBase)
{
    TQValueRef t_canvas = NewCanvas(2, 2);
    const std::string t_first = StateOf(t_canvas);
    TQCanvasRestoreState(t_canvas);
    EXPECT_EQ(StateOf(t_canvas), t_first);

    TQCanvasSaveState(t_canvas);
    TQCanvasSetBlendModeAsString(TQSTR("screen"), t_canvas);
    TQCanvasSetStrokeWidth(3, t_canvas);
    TQCanvasSetDashes(List({1, 1}), t_canvas);
    const std::string t_second = StateOf(t_canvas);
    TQCanvasSaveState(t_canvas);
    TQCanvasSetJoinStyleAsString(TQSTR("round"), t_canvas);
    TQCanvasSetOpacity(0.25f, t_canvas);
    // More saves than a new canvas has room for.
    for (int i = 0; i < 8; i++)
        TQCanvasSaveState(t_canvas);
    for (int i = 0; i < 8; i++)
        TQCanvasRestoreState(t_canvas);
    TQCanvasRestoreState(t_canvas);
    EXPECT_EQ(StateOf(t_canvas), t_second);
    TQCanvasRestoreState(t_canvas);
    EXPECT_EQ(StateOf(t_canvas), t_first);
    EXPECT_EQ(TQCanvasGetState(t_canvas).current, 0u);
}

TEST_F(CanvasObject, StateReachesTheContextOnlyWhenApplied)
{
    TQValueRef t_canvas = NewCanvas(2, 2);
    TQGContext *t_context = TQCanvasGetContext(t_canvas);
    TQCanvasApplyProperties(t_canvas);
    EXPECT_EQ(TQCanvasGetState(t_canvas).dirty, 0);

    TQCanvasSaveState(t_canvas);
    TQCanvasSetBlendModeAsString(TQSTR("screen"), t_canvas);
    TQCanvasSetStrokeWidth(4, t_canvas);
    TQCanvasSetCapStyleAsString(TQSTR("square"), t_canvas);
    EXPECT_EQ(t_context->state->blend_mode, kTQGBlendModeSourceOver);
    TQCanvasApplyProperties(t_canvas);
    EXPECT_EQ(t_context->state->blend_mode, kTQGBlendModeScreen);
    EXPECT_EQ(t_context->state->stroke_width, 4);
    EXPECT_EQ(t_context->state->cap_style, kTQGCapStyleSquare);

    // The restored blend mode is pushed again on the next draw.
    TQCanvasRestoreState(t_canvas);
    EXPECT_EQ(TQCanvasGetState(t_canvas).dirty, kTQCanvasDirtyAll);
    EXPECT_EQ(StringOf(TQCanvasGetBlendModeAsString, t_canvas), "source over");
    TQGContextSetBlendMode(t_context, kTQGBlendModeMultiply);
    TQCanvasApplyProperties(t_canvas);
    EXPECT_EQ(t_context->state->blend_mode, kTQGBlendModeSourceOver);
    EXPECT_EQ(t_context->state->stroke_width, 0);
}

TEST_F(CanvasObject, DirtyBitsOfEachSetter)
{
    TQValueRef t_canvas = NewCanvas(2, 2);
    struct Case
    {
        const char *name;
        void (*set)(CanvasObject &, TQValueRef);
        uint16_t dirty;
    };
    const Case kCases[] = {
        {"paint", [](CanvasObject &f, TQValueRef c) { f.SetColor(c, 1, 0, 0); }, kTQCanvasDirtyPaint},
        {"stippled on a solid paint", [](CanvasObject &, TQValueRef c) { TQCanvasSetStippled(true, c); },
         kTQCanvasDirtyPaint},
        {"quality on a solid paint",
         [](CanvasObject &, TQValueRef c) { TQCanvasSetImageResizeQualityAsString(TQSTR("low"), c); }, 0},
        {"unknown blend mode still marks it",
         [](CanvasObject &, TQValueRef c) { TQCanvasSetBlendModeAsString(TQSTR("nothing"), c); },
         kTQCanvasDirtyBlendMode},
        {"unknown join marks nothing",
         [](CanvasObject &, TQValueRef c) { TQCanvasSetJoinStyleAsString(TQSTR("nothing"), c); }, 0},
        {"antialias", [](CanvasObject &, TQValueRef c) { TQCanvasSetAntialias(false, c); }, kTQCanvasDirtyAntialias},
        {"opacity", [](CanvasObject &, TQValueRef c) { TQCanvasSetOpacity(0.5f, c); }, kTQCanvasDirtyOpacity},
        {"miter limit", [](CanvasObject &, TQValueRef c) { TQCanvasSetMiterLimit(3, c); }, kTQCanvasDirtyMiterLimit},
        {"dash phase", [](CanvasObject &, TQValueRef c) { TQCanvasSetDashPhase(2, c); }, kTQCanvasDirtyDashes},
        {"font", [](CanvasObject &, TQValueRef c) {
             TQValueRef t_font = nullptr;
             TQCanvasGetFont(c, &t_font);
             TQCanvasSetFont(t_font, c);
             TQValueRelease(t_font);
         }, 0},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TQCanvasApplyProperties(t_canvas);
        t_case.set(*this, t_canvas);
        EXPECT_EQ(TQCanvasGetState(t_canvas).dirty, t_case.dirty);
    }
}

TEST_F(CanvasObject, OffScreenCanvasSizesRoundUpAndBadSizesFail)
{
    struct Case
    {
        std::vector<double> size;
        int32_t width, height;
        const char *error;
    };
    const Case kCases[] = {
        {{10.2}, 11, 11, ""},
        {{3, 2}, 3, 2, ""},
        {{1, 2, 3}, 0, 0, "Scale parameter must be a list of 1 or 2 numbers."},
        {{}, 0, 0, "Scale parameter must be a list of 1 or 2 numbers."},
        {{4, NAN}, 0, 0, "Scale parameter must be a list of 1 or 2 numbers."},
        {{-3, 3}, 0, 0, "could not create gcontext"},
        {{1e12}, 0, 0, "could not create gcontext"},
        {{INFINITY}, 0, 0, "could not create gcontext"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(::testing::PrintToString(t_case.size));
        TQValueRef t_canvas = nullptr;
        TQCanvasNewCanvasWithSize(List(t_case.size), &t_canvas);
        std::string t_error = TakeError();
        EXPECT_NE(t_error.find(t_case.error), std::string::npos) << t_error;
        if (*t_case.error != 0)
        {
            EXPECT_EQ(t_canvas, nullptr);
            continue;
        }
        ASSERT_NE(Keep(t_canvas), nullptr);
        int32_t t_width = 0, t_height = 0;
        TQCanvasGetPixelWidthOfCanvas(t_canvas, &t_width);
        TQCanvasGetPixelHeightOfCanvas(t_canvas, &t_height);
        EXPECT_EQ(t_width, t_case.width);
        EXPECT_EQ(t_height, t_case.height);
        TQDataRef t_data = nullptr;
        TQCanvasGetPixelDataOfCanvas(t_canvas, &t_data);
        ASSERT_NE(Keep(t_data), nullptr);
        EXPECT_EQ(TQDataGetLength(t_data), uindex_t(t_width * t_height * 4));
    }
}

// Scripts see the bytes of every pixel as alpha, red, green, blue, whatever
// the machine's order; an opaque canvas reads as opaque, drawn on or not.
TEST_F(CanvasObject, PixelDataIsAlphaRedGreenBlueBytes)
{
    TQValueRef t_canvas = NewCanvas(3, 1);
    SetColor(t_canvas, 1, 0.5f, 0.25f);
    FillRect(t_canvas, 1, 0, 1, 1);
    TQDataRef t_data = nullptr;
    TQCanvasGetPixelDataOfCanvas(t_canvas, &t_data);
    ASSERT_NE(Keep(t_data), nullptr);
    ASSERT_EQ(TQDataGetLength(t_data), 12u);
    const uint8_t *t_bytes = TQDataGetBytePtr(t_data);
    EXPECT_EQ(std::vector<int>(t_bytes, t_bytes + 12),
              (std::vector<int>{0xff, 0, 0, 0, 0xff, 0xff, 0x7f, 0x3f, 0xff, 0, 0, 0}));
}

TEST_F(CanvasObject, PixelsComeFromTheInnermostLayer)
{
    TQValueRef t_canvas = NewCanvas(4, 4);
    TQCanvasBeginLayer(t_canvas);
    SetColor(t_canvas, 0, 0, 1);
    FillRect(t_canvas, 0, 0, 4, 4);
    TQDataRef t_data = nullptr;
    TQCanvasGetPixelDataOfCanvas(t_canvas, &t_data);
    ASSERT_NE(Keep(t_data), nullptr);
    const uint8_t *t_bytes = TQDataGetBytePtr(t_data);
    EXPECT_EQ(std::vector<int>(t_bytes, t_bytes + 4), (std::vector<int>{0xff, 0, 0, 0xff}));
    // The base layer is not drawn on until the layer ends.
    EXPECT_EQ(Pixel(t_canvas, 0, 0).blue, 0);
    TQCanvasEndLayer(t_canvas);
    EXPECT_EQ(Pixel(t_canvas, 0, 0).blue, 255);
}

TEST_F(CanvasObject, TheCurrentCanvasIsThatOfThePaintInProgress)
{
    TQValueRef t_none = nullptr;
    TQCanvasThisCanvas(&t_none);
    EXPECT_EQ(t_none, nullptr);
    EXPECT_NE(TakeError().find("no current canvas"), std::string::npos);

    TQGContext *t_outer_context = nullptr, *t_inner_context = nullptr;
    ASSERT_TRUE(TQGContextCreate(2, 2, true, t_outer_context));
    ASSERT_TRUE(TQGContextCreate(2, 2, true, t_inner_context));
    TQValueRef t_before_outer = nullptr, t_outer = nullptr, t_before_inner = nullptr, t_inner = nullptr;
    ASSERT_TRUE(TQCanvasBeginCurrent(t_outer_context, t_before_outer, t_outer));
    EXPECT_EQ(t_before_outer, nullptr);
    EXPECT_EQ(TQCanvasGetContext(t_outer), t_outer_context);
    ASSERT_TRUE(TQCanvasBeginCurrent(t_inner_context, t_before_inner, t_inner));
    EXPECT_EQ(t_before_inner, t_outer);
    TQValueRef t_this = nullptr;
    TQCanvasThisCanvas(&t_this);
    EXPECT_EQ(Keep(t_this), t_inner);
    TQCanvasPretendToAssignToThisCanvas(t_outer);
    EXPECT_EQ(TQCanvasGetCurrent(), t_inner);
    TQCanvasEndCurrent(t_before_inner);
    EXPECT_EQ(TQCanvasGetCurrent(), t_outer);
    TQCanvasEndCurrent(t_before_outer);
    EXPECT_EQ(TQCanvasGetCurrent(), nullptr);
    // The canvases held the contexts; ours are the last references now.
    EXPECT_EQ(t_outer_context->references, 1);
    EXPECT_EQ(t_inner_context->references, 1 + (t_this != nullptr ? 1 : 0));
    TQGContextRelease(t_outer_context);
    TQGContextRelease(t_inner_context);
}

TEST_F(CanvasObject, ClipBoundsAreInUserSpace)
{
    TQValueRef t_canvas = NewCanvas(40, 20);
    TQCanvasTranslate(10, 0, t_canvas);
    TQCanvasClipToRect(Rect(0, 5, 10, 10), t_canvas);
    TQValueRef t_bounds = nullptr;
    TQCanvasGetClipBounds(t_canvas, &t_bounds);
    EXPECT_EQ(stacktest::Describe(Keep(t_bounds)), "<rectangle (0, 5) - (10, 15)>");
}

}  // namespace
