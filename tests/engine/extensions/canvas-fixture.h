// Small off-screen canvases for the canvas object and drawing tests: values
// kept until the test ends, lists of numbers, paints and pixel probes.
#pragma once

#include "engine/extensions/canvas/canvas-module.h"
#include "engine/extensions/canvas/canvas-object.h"
#include "engine/extensions/canvas/canvas-paints.h"
#include "engine/extensions/canvas/canvas-values.h"

#include "tests/engine/extensions/canvas_test_support.h"
// The desktop's font table is Linux's; Windows tests draw without fonts.
#ifndef _WIN32
#include "tests/engine/objects/field/real-fonts.h"
#endif
#include "tests/engine/objects/stack_fixture.h"

#include "foundation/error.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string.h"
#include "graphics/context.h"
#include "graphics/paint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace canvastest
{

// Channels of a pixel word, each 0..255.
struct Rgb
{
    // Plain int, so that the differences taken in Near can go below zero instead of wrapping.
    int red, green, blue;
    bool operator==(const Rgb &) const = default;
};

// The tolerance applies to each channel by itself and is inclusive: with a tolerance of 5, red 250
// matches red 255 but 249 doesn't.
inline bool Near(const Rgb &pixel, const Rgb &expected, int tolerance)
{
    return std::abs(pixel.red - expected.red) <= tolerance && std::abs(pixel.green - expected.green) <= tolerance &&
           std::abs(pixel.blue - expected.blue) <= tolerance;
}

// Lets a failed comparison print the colour in readable form; GoogleTest finds the operator
// because it is in the same namespace as Rgb.
inline std::ostream &operator<<(std::ostream &out, const Rgb &pixel)
{
    return out << "rgb(" << pixel.red << ", " << pixel.green << ", " << pixel.blue << ")";
}

// Starts the canvas module for each test and stops it afterwards. The helpers pass what they
// create to Keep, so a test can nest calls such as Solid inside others without releasing anything
// itself.
class CanvasFixture : public ::testing::Test, public ValueKeeper
{
public:
    static void SetUpTestSuite()
    {
        // The graphics library is shared by every suite in the process. A default fill paint
        // already being there means it was initialised earlier, so it isn't started a second time.
        if (TQGraphicsGetDefaultFillPaint() == nullptr)
        {
            ASSERT_TRUE(TQGraphicsInitialize());
        }
    }
    void SetUp() override
    {
#ifndef _WIN32
        // The font table has to be in place before the module starts, because the module's default
        // font is taken from it.
        m_fonts.install();
#endif
        ASSERT_TRUE(TQCanvasModuleInitialize()) << TakeError();
    }
    // The module's default font holds a platform font of this test's table.
    void TearDown() override
    {
        // Kept values are released while the module that made them is still running. The error
        // check comes after that, so it also catches an error raised during the release.
        ReleaseKept();
        EXPECT_EQ(TakeError(), "");
        TQCanvasModuleFinalize();
    }

    // An off-screen canvas of the size, through its native.
    TQValueRef NewCanvas(double width, double height)
    {
        // The native reports failure through the pending error and not through a result, so the
        // pointer starts as null and the error text is added to the failure message.
        TQValueRef t_canvas = nullptr;
        TQCanvasNewCanvasWithSize(List({width, height}), &t_canvas);
        EXPECT_NE(t_canvas, nullptr) << TakeError();
        return Keep(t_canvas);
    }

    TQValueRef Color(float red, float green, float blue, float alpha = 1)
    {
        TQValueRef t_color = nullptr;
        EXPECT_TRUE(TQCanvasColorCreateWithRGBA(red, green, blue, alpha, t_color));
        return Keep(t_color);
    }

    TQValueRef Rect(float x, float y, float width, float height)
    {
        TQValueRef t_rectangle = nullptr;
        EXPECT_TRUE(TQCanvasRectangleCreateWithRect({x, y, width, height}, t_rectangle));
        return Keep(t_rectangle);
    }

    TQValueRef Point(float x, float y)
    {
        TQValueRef t_point = nullptr;
        EXPECT_TRUE(TQCanvasPointCreateWithPoint({x, y}, t_point));
        return Keep(t_point);
    }

    TQValueRef Solid(float red, float green, float blue, float alpha = 1)
    {
        // The colour and the paint are kept separately, and both are released in TearDown.
        TQValueRef t_paint = nullptr;
        EXPECT_TRUE(TQCanvasSolidPaintCreateWithColor(Color(red, green, blue, alpha), t_paint));
        return Keep(t_paint);
    }

    void SetColor(TQValueRef canvas, float red, float green, float blue, float alpha = 1)
    {
        TQCanvasSetPaint(Solid(red, green, blue, alpha), canvas);
    }

    std::string StringOf(void (*getter)(TQValueRef, TQStringRef *), TQValueRef canvas)
    {
        TQStringRef t_text = nullptr;
        getter(canvas, &t_text);
        if (t_text == nullptr)
            return "<none>";
        return stacktest::Text(Keep(t_text));
    }

    // Adds the rectangle straight to the context's path, then fills through the module, so the
    // canvas's current paint is the one used. Call SetColor first to choose it.
    void FillRect(TQValueRef canvas, float x, float y, float width, float height)
    {
        (void)TQGContextAddRectangle(TQCanvasGetContext(canvas), {x, y, width, height});
        TQCanvasFill(canvas);
    }

    // The base layer's pixel: the canvases are opaque, so alpha is left out.
    static Rgb Pixel(TQValueRef canvas, int x, int y)
    {
        TQGContext *t_context = TQCanvasGetContext(canvas);
        // Cairo may still hold drawing that hasn't reached the pixel memory, so it must be flushed
        // before the memory is read directly.
        cairo_surface_flush(cairo_get_target(TQGCanvasGetCairo(TQGContextGetCanvas(t_context))));
        // The stride is in bytes, so the row is found with a byte pointer and only then read as
        // 32-bit words.
        const uint8_t *t_row =
            static_cast<const uint8_t *>(TQGContextGetPixels(t_context)) + size_t(y) * TQGContextGetStride(t_context);
        uint32_t t_word = reinterpret_cast<const uint32_t *>(t_row)[x];
        // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: the word 0xFF3366CC gives
        // 51, 102, 204.
        return {int((t_word >> 16) & 0xff), int((t_word >> 8) & 0xff), int(t_word & 0xff)};
    }

#ifndef _WIN32
    // As a member it is destroyed only after TearDown has run, so it outlives the module's default
    // font.
    RealFontsInstalled m_fonts;
#endif
};

}  // namespace canvastest
