/*
 * Renders small hand-built drawing blocks into square contexts and checks the returned status, the
 * resulting pixels and the state the context is left in. A Drawing turns float operands and opcode
 * bytes into a block, and a Target owns the context, passes the block to the renderer and reads
 * the pixels back. Some tests probe single pixels; others run the same work through direct context
 * calls and demand identical pixels. The library must be initialised before a Target is made and
 * finalised after its release, which the fixture and the tests' local variables ensure.
 */
#include "graphics/vector-drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Writes the low byte first whatever the host's byte order, because it shifts the value instead of
// copying its memory. For example 16642, which is 0x4102, becomes 02 41 00 00.
void PutUInt32(std::vector<uint8_t> &x_bytes, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        x_bytes.push_back(uint8_t(value >> (8 * i)));
}

// Appends the float's exact bit pattern, so a value such as -0.0f or NAN reaches the renderer as
// itself. 10.0f has the bits 0x41200000 and becomes 00 00 20 41.
void PutFloat(std::vector<uint8_t> &x_bytes, float value)
{
    uint32_t t_bits;
    // memcpy reads the bits without breaking the aliasing rules, as a pointer cast would.
    memcpy(&t_bits, &value, 4);
    PutUInt32(x_bytes, t_bits);
}

// A drawing given by its parts; Bytes() lays them out as the block format
// does: "KXD", flags, width, height, n, n floats, m, m opcode bytes.
struct Drawing
{
    // Operands for the whole drawing, in one pool. Opcodes take their floats from the front in
    // stream order, so a float too many or too few shifts the operands of everything after it.
    std::vector<float> floats;
    // Opcodes mixed with their inline bytes: kinds, flags, styles and counts. The end opcode 0 is
    // not added by Bytes(), so a test can leave it out on purpose.
    std::vector<uint8_t> ops;
    // The size goes into the header but does not scale or clip what these tests draw: probes at x
    // = 15 find pixels although the drawing is 10 wide. A zero or negative value here is a case of
    // its own.
    float width = 10.0f;
    float height = 10.0f;

    // Both counts come from the vectors themselves, so the result is always structurally sound; a
    // malformed block has to be made by changing the bytes afterwards. An empty Drawing gives 4 +
    // 4 + 4 + 4 + 4 = 20 bytes.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> t_bytes = {'K', 'X', 'D', 0};
        PutFloat(t_bytes, width);
        PutFloat(t_bytes, height);
        PutUInt32(t_bytes, uint32_t(floats.size()));
        for (float t_float : floats)
            PutFloat(t_bytes, t_float);
        PutUInt32(t_bytes, uint32_t(ops.size()));
        t_bytes.insert(t_bytes.end(), ops.begin(), ops.end());
        return t_bytes;
    }
};

// A premultiplied context of known size, released with the test.
class Target
{
public:
    explicit Target(int32_t size = 20)
    {
        // EXPECT and not ASSERT, because the fatal form returns from the function and googletest
        // does not allow that in a constructor.
        EXPECT_TRUE(TQGContextCreate(size, size, true, m_context));
    }
    ~Target() { TQGContextRelease(m_context); }
    // The destructor releases the one reference held in m_context; a copied Target would release
    // it a second time.
    Target(const Target &) = delete;
    Target &operator=(const Target &) = delete;

    TQGContext *context() const { return m_context; }

    // Takes raw bytes and separate rectangles, for tests that damage the block or need a mapping
    // other than the identity. The current colour is lent for the call, and the caller still has
    // to release it.
    TQGDrawingStatus Render(const std::vector<uint8_t> &bytes, TQGRectangle source, TQGRectangle destination,
                            TQGPaint *current_color = nullptr)
    {
        return TQGDrawingRenderWithStatus(m_context, bytes.data(), uindex_t(bytes.size()), source, destination,
                                          current_color);
    }
    // Source and destination the same square.
    TQGDrawingStatus Render(const Drawing &drawing, TQGPaint *current_color = nullptr)
    {
        // The square is as large as the context, not as the drawing's width and height. Equal
        // rectangles make the mapping the identity, so coordinates in the drawing are pixel
        // coordinates.
        TQGRectangle t_square = {0, 0, float(Size()), float(Size())};
        return Render(drawing.Bytes(), t_square, t_square, current_color);
    }

    // The width serves for both directions, since the constructor makes square contexts.
    uint32_t Size() const { return TQGContextGetWidth(m_context); }
    // Reads one pixel as a 32-bit word with alpha in the top byte, then red, green and blue. The
    // coordinates are not checked: x and y must be below Size().
    uint32_t At(uint32_t x, uint32_t y) const
    {
        // Rows are found by the stride, which may be larger than four bytes times the width.
        // Widening to size_t first keeps the product from wrapping at 32 bits.
        const uint8_t *t_row =
            static_cast<const uint8_t *>(TQGContextGetPixels(m_context)) + size_t(y) * TQGContextGetStride(m_context);
        uint32_t t_pixel;
        memcpy(&t_pixel, t_row + size_t(x) * 4, 4);
        return t_pixel;
    }
    // Counts a pixel as drawn when any of its bits is set, so it relies on a new context starting
    // out as all zeros.
    bool IsBlank() const
    {
        for (uint32_t y = 0; y < Size(); y++)
            for (uint32_t x = 0; x < Size(); x++)
                if (At(x, y) != 0)
                    return false;
        return true;
    }
    // The first pixel that differs, as text; empty when all agree.
    std::string Difference(const Target &other) const
    {
        // The bounds are those of this target, so the other one must be at least as large.
        for (uint32_t y = 0; y < Size(); y++)
            for (uint32_t x = 0; x < Size(); x++)
                if (At(x, y) != other.At(x, y))
                {
                    // The longest text is 51 characters, with two ten-digit coordinates and two
                    // eight-digit pixels, so 80 bytes leave room for the terminator.
                    char t_text[80];
                    snprintf(t_text, sizeof t_text, "(%u, %u): %08x against %08x", x, y, At(x, y), other.At(x, y));
                    return t_text;
                }
        return std::string();
    }

private:
    TQGContext *m_context = nullptr;
};

// Compares the four channels one by one, so a small rounding difference in a high channel does not
// look huge. With tolerance 1, 0x7f00007f is near 0x80000080, although as plain numbers they are
// 0x01000001 apart.
bool Near(uint32_t actual, uint32_t expected, int tolerance)
{
    // The channels become int before the subtraction; unsigned values would wrap when the actual
    // channel is the smaller one.
    for (int t_shift = 0; t_shift < 32; t_shift += 8)
        if (std::abs(int((actual >> t_shift) & 0xff) - int((expected >> t_shift) & 0xff)) > tolerance)
            return false;
    return true;
}

// Expected pixels are premultiplied, which changes nothing for these opaque colours. At half
// opacity the colour channels shrink too: blue becomes 0x80000080, not 0x800000ff.
const uint32_t kRed = 0xffff0000;
const uint32_t kBlue = 0xff0000ff;
const uint32_t kBlack = 0xff000000;

class VectorDrawingTest : public testing::Test
{
protected:
    // A fatal failure here makes googletest skip the test body, so no context is created without
    // the library. Targets are locals of the body and are released before TearDown runs.
    void SetUp() override { ASSERT_TRUE(TQGraphicsInitialize()); }
    void TearDown() override { TQGraphicsFinalize(); }
};

// Header statuses: structure first, then magic, flags, width and height.
TEST_F(VectorDrawingTest, HeaderStopsInOrder)
{
    // 10 × 10, no floats, one end opcode.
    const std::vector<uint8_t> kValid = {'K', 'X', 'D', 0,    0, 0, 0x20, 0x41, 0, 0,   0x20,
                                         0x41, 0,  0,   0, 0, 1, 0, 0,    0,    0};
    // Checks the builder against bytes written out by hand, because the later tests depend on its
    // layout. Offsets for the edits below: magic 0 to 2, flags 3, width 4, height 8, float count
    // 12, opcode count 16, and the one opcode at 20.
    ASSERT_EQ((Drawing{{}, {0}}.Bytes()), kValid);

    struct Case
    {
        const char *name;
        // Edits a fresh copy of the valid block in place. The lambdas capture nothing, so they
        // convert to a plain function pointer.
        void (*change)(std::vector<uint8_t> &);
        TQGDrawingStatus expected;
    };
    // Cases with two faults fix the order of the checks: a wrong length wins over a bad magic, the
    // magic over the flags, the flags over a negative size. Setting byte 7 to 0xc1 turns the width
    // 10 into -10. A float count of 2 claims 8 bytes where just 5 are left after the count.
    const Case kCases[] = {
        {"valid", [](std::vector<uint8_t> &) {}, kTQGDrawingStatusNone},
        {"empty", [](std::vector<uint8_t> &b) { b.clear(); }, kTQGDrawingStatusMalformed},
        {"shorter than a header", [](std::vector<uint8_t> &b) { b.resize(15); }, kTQGDrawingStatusMalformed},
        {"opcode count cut", [](std::vector<uint8_t> &b) { b.resize(18); }, kTQGDrawingStatusMalformed},
        {"one byte short", [](std::vector<uint8_t> &b) { b.pop_back(); }, kTQGDrawingStatusMalformed},
        {"one byte over", [](std::vector<uint8_t> &b) { b.push_back(0); }, kTQGDrawingStatusMalformed},
        {"negative float count", [](std::vector<uint8_t> &b) { b[12] = b[13] = b[14] = b[15] = 0xff; },
         kTQGDrawingStatusMalformed},
        {"float table past the end", [](std::vector<uint8_t> &b) { b[12] = 2; }, kTQGDrawingStatusMalformed},
        {"negative opcode count", [](std::vector<uint8_t> &b) { b[16] = b[17] = b[18] = b[19] = 0xff; },
         kTQGDrawingStatusMalformed},
        {"bad magic and length", [](std::vector<uint8_t> &b) { b[0] = 'k', b.push_back(0); }, kTQGDrawingStatusMalformed},
        {"bad magic", [](std::vector<uint8_t> &b) { b[2] = 'E'; }, kTQGDrawingStatusBadMagic},
        {"bad magic and flags", [](std::vector<uint8_t> &b) { b[0] = 0, b[3] = 1; }, kTQGDrawingStatusBadMagic},
        {"flags", [](std::vector<uint8_t> &b) { b[3] = 0x80; }, kTQGDrawingStatusBadFlags},
        {"flags and negative width", [](std::vector<uint8_t> &b) { b[3] = 1, b[7] = 0xc1; }, kTQGDrawingStatusBadFlags},
        {"negative width", [](std::vector<uint8_t> &b) { b[7] = 0xc1; }, kTQGDrawingStatusNegativeWidth},
        {"both negative", [](std::vector<uint8_t> &b) { b[7] = b[11] = 0xc1; }, kTQGDrawingStatusNegativeWidth},
        {"negative height", [](std::vector<uint8_t> &b) { b[11] = 0xc1; }, kTQGDrawingStatusNegativeHeight},
    };
    for (const Case &t_case : kCases)
    {
        std::vector<uint8_t> t_bytes = kValid;
        t_case.change(t_bytes);
        Target t_target;
        // The vector's data may be null when it is empty: the reader must cope.
        EXPECT_EQ(t_case.expected, t_target.Render(t_bytes, {0, 0, 10, 10}, {0, 0, 10, 10})) << t_case.name;
        // A refused block must not spoil the context: the caller can go on drawing with it.
        EXPECT_TRUE(TQGContextIsValid(t_target.context())) << t_case.name;
    }
    // With neither bytes nor a context the answer is still malformed, so the block is judged even
    // when there is nothing to draw on. A sound block with a null context gives no error, as
    // InvalidOrNullContext shows.
    EXPECT_EQ(kTQGDrawingStatusMalformed, TQGDrawingRenderWithStatus(nullptr, nullptr, 0, {0, 0, 1, 1}, {0, 0, 1, 1}, nullptr));
}

TEST_F(VectorDrawingTest, HeaderAloneFindsNoEndOpcode)
{
    // Exactly 20 bytes: the structure is right, but no opcode follows.
    Target t_target;
    // The default size of 10 by 10 matters: with a zero size the renderer would return without
    // looking for an opcode.
    EXPECT_EQ(kTQGDrawingStatusStreamEnded, t_target.Render(Drawing{}));
    EXPECT_TRUE(t_target.IsBlank());
    EXPECT_TRUE(TQGContextIsValid(t_target.context()));
}

TEST_F(VectorDrawingTest, ZeroSizeDrawsNothing)
{
    // Would fill everything black, and has no end opcode.
    Drawing t_drawing{{0, 0, 20, 20}, {13}};
    // Negative zero has its sign bit set but is not less than zero, so it has to count as an empty
    // size and not as a negative one.
    for (float t_size : {0.0f, -0.0f})
    {
        t_drawing.width = t_size;
        t_drawing.height = 10;
        Target t_wide;
        // This status proves that the stream was not run at all: running it would reach the end
        // without opcode 0 and report kTQGDrawingStatusStreamEnded.
        EXPECT_EQ(kTQGDrawingStatusNone, t_wide.Render(t_drawing));
        EXPECT_TRUE(t_wide.IsBlank());
        t_drawing.width = 10;
        t_drawing.height = t_size;
        Target t_tall;
        EXPECT_EQ(kTQGDrawingStatusNone, t_tall.Render(t_drawing));
        EXPECT_TRUE(t_tall.IsBlank());
    }
}

// Statuses met in the stream, each after the work before it is done.
TEST_F(VectorDrawingTest, StreamStops)
{
    struct Case
    {
        const char *name;
        std::vector<float> floats;
        std::vector<uint8_t> ops;
        TQGDrawingStatus expected;
    };
    // Most cases break one rule and keep the rest satisfied, so the status can have one cause. The
    // linear gradient with one stop needs four colour floats and an offset, five in all, and gets
    // four; the focal kind needs three more, eight in all. An arc takes five. In the case "end",
    // opcode 13 after the 0 has no floats, so reading it would fail.
    const Case kCases[] = {
        {"end", {}, {0, 13}, kTQGDrawingStatusNone},
        {"no end opcode", {1}, {3}, kTQGDrawingStatusStreamEnded},
        {"missing inline byte", {}, {4}, kTQGDrawingStatusStreamEnded},
        {"count runs off the end", {}, {10, 0x41}, kTQGDrawingStatusStreamEnded},
        {"huge count runs off the end", {}, {10, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f}, kTQGDrawingStatusStreamEnded},
        {"missing paint kind", {}, {2}, kTQGDrawingStatusStreamEnded},
        {"missing gradient count", {}, {2, 2, 0, 0}, kTQGDrawingStatusStreamEnded},
        {"path without end", {1, 2}, {20, 1}, kTQGDrawingStatusStreamEnded},
        {"path without sub-opcode", {}, {20}, kTQGDrawingStatusStreamEnded},
        {"missing float", {}, {3, 0}, kTQGDrawingStatusFloatsExhausted},
        {"rectangle short of floats", {1, 2, 3}, {13, 0}, kTQGDrawingStatusFloatsExhausted},
        {"colour short of floats", {1, 0, 0}, {2, 1, 0}, kTQGDrawingStatusFloatsExhausted},
        {"transform short of floats", {1, 0, 0, 1, 0}, {1, 1, 0}, kTQGDrawingStatusFloatsExhausted},
        {"dashes short of floats", {1, 2}, {10, 3, 0}, kTQGDrawingStatusFloatsExhausted},
        {"huge count", {1, 2}, {10, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x3f, 0}, kTQGDrawingStatusFloatsExhausted},
        {"gradient short of stop floats", {1, 0, 0, 1}, {2, 2, 0, 0, 1, 0}, kTQGDrawingStatusFloatsExhausted},
        {"focal gradient short of its circle", {1, 0, 0, 1, 0, 0.5f, 0.5f}, {2, 4, 0, 0, 1, 0}, kTQGDrawingStatusFloatsExhausted},
        {"focal gradient complete", {1, 0, 0, 1, 0, 0.5f, 0.5f, 2}, {2, 4, 0, 0, 1, 0}, kTQGDrawingStatusNone},
        {"path point short of floats", {1}, {20, 1, 0}, kTQGDrawingStatusFloatsExhausted},
        {"arc short of floats", {1, 1, 0, 5}, {20, 9, 0}, kTQGDrawingStatusFloatsExhausted},
        {"opcode 21", {}, {21, 0}, kTQGDrawingStatusBadOpcode},
        {"opcode 255", {}, {255}, kTQGDrawingStatusBadOpcode},
        {"path sub-opcode 14", {}, {20, 14, 0}, kTQGDrawingStatusBadPathOpcode},
        {"paint kind 6", {}, {5, 6, 0}, kTQGDrawingStatusBadPaintKind},
        {"transform flag 2", {}, {1, 2, 0}, kTQGDrawingStatusBadTransformFlag},
        {"gradient transform flag 2", {}, {2, 3, 0, 2, 0}, kTQGDrawingStatusBadTransformFlag},
        {"fill rule 2", {}, {4, 2, 0}, kTQGDrawingStatusBadFillRule},
        {"join 3", {}, {8, 3, 0}, kTQGDrawingStatusBadJoinStyle},
        {"cap 3", {}, {9, 3, 0}, kTQGDrawingStatusBadCapStyle},
        {"tile mode 3", {}, {5, 2, 3, 0}, kTQGDrawingStatusBadTileMode},
        {"odd polyline count", {1, 2, 3}, {18, 3, 0}, kTQGDrawingStatusOddPointCount},
        {"odd polygon count", {1, 2, 3, 4, 5}, {19, 5, 0}, kTQGDrawingStatusOddPointCount},
        {"polyline short of floats", {1, 2}, {18, 4, 0}, kTQGDrawingStatusFloatsExhausted},
        {"every limit at its top", {}, {4, 1, 8, 2, 9, 2, 1, 0, 20, 0, 0}, kTQGDrawingStatusNone},
    };
    for (const Case &t_case : kCases)
    {
        Target t_target;
        EXPECT_EQ(t_case.expected, t_target.Render(Drawing{t_case.floats, t_case.ops})) << t_case.name;
        EXPECT_TRUE(TQGContextIsValid(t_target.context())) << t_case.name;
        // The renderer works on a saved state, and every way out must restore it. A leftover entry
        // would show up as a second state in this list.
        EXPECT_EQ(nullptr, t_target.context()->state->next) << t_case.name;
        // A path still open at the stop must be gone too, or the caller's next path operation
        // would continue it.
        EXPECT_EQ(nullptr, t_target.context()->path) << t_case.name;
    }
}

// Counts: bit 6 continues, and each byte shifts by eight bits.
TEST_F(VectorDrawingTest, CountEncoding)
{
    // Here count holds the encoded bytes and floats is how many operands the drawing really
    // supplies; the two are set apart on purpose in some cases.
    struct Case
    {
        std::vector<uint8_t> count;
        size_t floats;
        TQGDrawingStatus expected;
    };
    // A byte is added to the value so far times 256, and the count goes on while bit 6 of the byte
    // is set. So 0x3e stands alone as 62, while 0x40 0x00 is 64 × 256 = 16384. The last two cases
    // supply 4 floats for a huge count: the odd one is reported as odd, so parity is checked
    // before the supply.
    const Case kCases[] = {
        {{0x06}, 5, kTQGDrawingStatusFloatsExhausted},
        {{0x06}, 6, kTQGDrawingStatusNone},
        {{0x3e}, 62, kTQGDrawingStatusNone},
        // 0x41 keeps its bit 6 in the value: 0x41 × 256 + 2.
        {{0x41, 0x02}, 16642, kTQGDrawingStatusNone},
        {{0x41, 0x02}, 16641, kTQGDrawingStatusFloatsExhausted},
        {{0x40, 0x00}, 64 * 256, kTQGDrawingStatusNone},
        // Beyond 32 bits: still even, so too few floats rather than odd.
        {{0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x02}, 4, kTQGDrawingStatusFloatsExhausted},
        {{0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x03}, 4, kTQGDrawingStatusOddPointCount},
    };
    for (const Case &t_case : kCases)
    {
        // Fill and stroke off, then a polyline taking count floats.
        Drawing t_drawing;
        t_drawing.floats.assign(t_case.floats, 1.0f);
        // Turning off the fill is enough, since a drawing starts with a black fill but no stroke.
        // Nothing is painted and the status depends on the count alone.
        t_drawing.ops = {2, 0};
        t_drawing.ops.push_back(18);
        t_drawing.ops.insert(t_drawing.ops.end(), t_case.count.begin(), t_case.count.end());
        t_drawing.ops.push_back(0);
        // The pixels do not matter here, so a tiny context will do.
        Target t_target(4);
        EXPECT_EQ(t_case.expected, t_target.Render(t_drawing)) << t_case.floats;
    }
}

// Solid red, then a 4 × 4 square at (2, 2).
Drawing RedSquare()
{
    // Opcode 2 with kind 1 takes the first four floats as a solid fill, 13 takes the other four as
    // a rectangle, and 0 ends the drawing.
    return Drawing{{1, 0, 0, 1, 2, 2, 4, 4}, {2, 1, 13, 0}};
}

TEST_F(VectorDrawingTest, RectangleExactPixels)
{
    Target t_target(10);
    ASSERT_EQ(kTQGDrawingStatusNone, t_target.Render(RedSquare()));
    for (uint32_t y = 0; y < 10; y++)
        for (uint32_t x = 0; x < 10; x++)
        {
            bool t_inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            // Exact equality is possible because the edges lie on pixel boundaries: a pixel is
            // covered completely or not at all, even with antialiasing. The square covers columns
            // and rows 2 to 5.
            ASSERT_EQ(t_inside ? kRed : 0u, t_target.At(x, y)) << x << ", " << y;
        }
}

TEST_F(VectorDrawingTest, SourceMapsOntoDestination)
{
    std::vector<uint8_t> t_bytes = RedSquare().Bytes();
    struct Case
    {
        TQGRectangle source;
        TQGRectangle destination;
        // The red square's pixels.
        TQGIntegerRectangle expected;
    };
    // A coordinate maps to destination start + (value - source start) × destination size / source
    // size. In the fourth case x is (2 - 1) × 20 / 10 = 2 and the width 4 × 2 = 8, while y is (2 -
    // 2) × 1 = 0 and the height stays 4. The last case halves: 10 + 2 / 2 = 11.
    const Case kCases[] = {
        {{0, 0, 10, 10}, {0, 0, 20, 20}, {4, 4, 8, 8}},
        {{0, 0, 10, 10}, {3, 1, 10, 10}, {5, 3, 4, 4}},
        // The source origin moves the drawing back before scaling.
        {{1, 2, 10, 10}, {0, 0, 10, 10}, {1, 0, 4, 4}},
        {{1, 2, 10, 10}, {0, 0, 20, 10}, {2, 0, 8, 4}},
        {{0, 0, 20, 20}, {10, 10, 10, 10}, {11, 11, 2, 2}},
    };
    for (const Case &t_case : kCases)
    {
        Target t_target;
        ASSERT_EQ(kTQGDrawingStatusNone, t_target.Render(t_bytes, t_case.source, t_case.destination));
        const TQGIntegerRectangle &e = t_case.expected;
        for (int32_t y = 0; y < 20; y++)
            for (int32_t x = 0; x < 20; x++)
            {
                bool t_inside = x >= e.x && x < e.x + e.width && y >= e.y && y < e.y + e.height;
                ASSERT_EQ(t_inside ? kRed : 0u, t_target.At(uint32_t(x), uint32_t(y)))
                    << x << ", " << y << " for destination " << t_case.destination.x << ", " << t_case.destination.y;
            }
    }
}

TEST_F(VectorDrawingTest, TransformOpcodeReplacesTheDrawingTransform)
{
    // Twice as large and 6 across: the square at (1, 1) lands at (8, 2).
    Drawing t_drawing{{1, 0, 0, 1, 2, 0, 0, 2, 6, 0, 1, 1, 2, 2}, {2, 1, 1, 1, 13, 0}};
    Target t_target;
    // The mapping moves everything by (10, 10).
    ASSERT_EQ(kTQGDrawingStatusNone, t_target.Render(t_drawing.Bytes(), {0, 0, 10, 10}, {10, 10, 10, 10}));
    // Without the opcode's transform the square would start here, at (1, 1) plus the mapping's 10.
    EXPECT_EQ(0u, t_target.At(11, 11));
    // The drawing transform is applied first and the mapping second: x = 2 × 1 + 6 + 10 = 18 and y
    // = 2 × 1 + 10 = 12. The square is 4 pixels wide, so the right half falls outside the 20-pixel
    // context.
    EXPECT_EQ(kRed, t_target.At(18, 12));
    EXPECT_EQ(kRed, t_target.At(19, 15));
    EXPECT_EQ(0u, t_target.At(17, 12));
    EXPECT_EQ(0u, t_target.At(3, 3));

    // Identity after a translation: back to the mapping alone.
    Drawing t_reset{{1, 0, 0, 1, 1, 0, 0, 1, 3, 0, 1, 1, 2, 2}, {2, 1, 1, 1, 1, 0, 13, 0}};
    Target t_plain;
    ASSERT_EQ(kTQGDrawingStatusNone, t_plain.Render(t_reset.Bytes(), {0, 0, 10, 10}, {10, 10, 10, 10}));
    EXPECT_EQ(kRed, t_plain.At(11, 11));
    EXPECT_EQ(kRed, t_plain.At(12, 12));
    // If a transform were added to the one before it, the translation by 3 would survive the
    // identity and this pixel would be red.
    EXPECT_EQ(0u, t_plain.At(14, 11));
}

// Stroke and fill attributes, seen in pixels that only they decide.
TEST_F(VectorDrawingTest, AttributesReachThePixels)
{
    // A blue stroke of width 2 and no fill, then the case's operations and a
    // line from (4, 10) to (16, 10).
    const std::vector<float> kStroke = {0, 0, 1, 1, 2};
    // Opcode 2 with kind 0 removes the fill, 5 with kind 1 takes four floats as a solid stroke,
    // and 7 takes the width. These use up all five floats of kStroke, so a case's own floats start
    // with its own operations.
    const std::vector<uint8_t> kStrokeOps = {2, 0, 5, 1, 7};
    struct Probe
    {
        uint32_t x;
        uint32_t y;
        uint32_t expected;
        // Zero where edges lie on pixel boundaries; one where opacity or a slanted edge brings
        // rounding.
        int tolerance;
    };
    struct Case
    {
        const char *name;
        std::vector<float> floats;
        std::vector<uint8_t> ops;
        std::vector<Probe> probes;
    };
    const std::vector<float> kLine = {4, 10, 16, 10};
    // The line at y = 10 with width 2 covers rows 9 and 10. A butt cap ends it at columns 4 and
    // 15, and a square cap adds half the width, one column, at both ends. Dashes 3, 3 paint
    // columns 4 to 6 and leave 7 to 9; a phase of 1 skips one unit, so they paint 4 and 5 and
    // resume at 9. A right angle has a miter ratio of about 1.41, so the limit 10 keeps the point
    // and the limit 1 turns it into a bevel.
    const Case kCases[] = {
        {"butt cap", kLine, {9, 0, 17}, {{4, 9, kBlue, 0}, {15, 10, kBlue, 0}, {3, 10, 0, 0}, {16, 9, 0, 0}, {10, 8, 0, 0}, {10, 11, 0, 0}}},
        {"square cap", kLine, {9, 2, 17}, {{3, 10, kBlue, 0}, {16, 9, kBlue, 0}, {2, 10, 0, 0}}},
        {"stroke opacity", {0.5f, 4, 10, 16, 10}, {6, 17}, {{10, 10, 0x80000080, 1}}},
        {"dashes", {3, 3, 4, 10, 16, 10}, {10, 2, 17}, {{4, 10, kBlue, 0}, {6, 10, kBlue, 0}, {7, 10, 0, 0}, {9, 10, 0, 0}, {10, 10, kBlue, 0}}},
        {"dash phase", {3, 3, 1, 4, 10, 16, 10}, {10, 2, 11, 17}, {{4, 10, kBlue, 0}, {5, 10, kBlue, 0}, {6, 10, 0, 0}, {8, 10, 0, 0}, {9, 10, kBlue, 0}}},
        {"no dashes", {3, 3, 4, 10, 16, 10}, {10, 2, 10, 0, 17}, {{4, 10, kBlue, 0}, {8, 10, kBlue, 0}, {15, 10, kBlue, 0}}},
        // Lengths that make no dash leave the dashes as they were.
        {"dashes of 0", {3, 3, 0, 0, 4, 10, 16, 10}, {10, 2, 10, 2, 17}, {{4, 10, kBlue, 0}, {7, 10, 0, 0}, {10, 10, kBlue, 0}}},
        {"negative dash", {-1, 2, 4, 10, 16, 10}, {10, 2, 17}, {{4, 10, kBlue, 0}, {8, 10, kBlue, 0}, {15, 10, kBlue, 0}}},
        // Nor does a phase that is not a number: 3 on, 3 off from x = 4.
        {"phase not finite", {3, 3, NAN, 4, 10, 16, 10}, {10, 2, 11, 17}, {{4, 10, kBlue, 0}, {7, 10, 0, 0}, {10, 10, kBlue, 0}}},
        // A right-angle corner of width 4 at (8, 8); the miter fills the
        // outer corner pixel (6, 6), a bevel leaves it.
        {"miter join", {4, 10, 8, 18, 8, 8, 18, 8}, {7, 8, 2, 12, 18, 6}, {{6, 6, kBlue, 0}, {7, 7, kBlue, 0}}},
        {"bevel join", {4, 8, 18, 8, 8, 18, 8}, {7, 8, 0, 18, 6}, {{6, 6, 0, 0}, {7, 7, kBlue, 0}}},
        {"miter over its limit", {4, 1, 8, 18, 8, 8, 18, 8}, {7, 8, 2, 12, 18, 6}, {{6, 6, 0, 0}, {7, 7, kBlue, 0}}},
        // Polygons close, polylines do not: the closing side from (14, 14)
        // back to (4, 4) passes (9, 9).
        {"polygon", {4, 4, 14, 4, 14, 14}, {19, 6}, {{9, 9, kBlue, 1}, {9, 4, kBlue, 1}}},
        {"polyline", {4, 4, 14, 4, 14, 14}, {18, 6}, {{9, 9, 0, 0}, {9, 4, kBlue, 1}}},
    };
    for (const Case &t_case : kCases)
    {
        Drawing t_drawing;
        t_drawing.floats = kStroke;
        // The shared floats go first because the shared operations do; the case's operands must
        // line up with its own opcodes.
        t_drawing.floats.insert(t_drawing.floats.end(), t_case.floats.begin(), t_case.floats.end());
        t_drawing.ops = kStrokeOps;
        t_drawing.ops.insert(t_drawing.ops.end(), t_case.ops.begin(), t_case.ops.end());
        t_drawing.ops.push_back(0);
        Target t_target;
        ASSERT_EQ(kTQGDrawingStatusNone, t_target.Render(t_drawing)) << t_case.name;
        EXPECT_TRUE(TQGContextIsValid(t_target.context())) << t_case.name;
        for (const Probe &t_probe : t_case.probes)
            EXPECT_PRED3(Near, t_target.At(t_probe.x, t_probe.y), t_probe.expected, t_probe.tolerance)
                << t_case.name << " at " << t_probe.x << ", " << t_probe.y;
    }
}

TEST_F(VectorDrawingTest, FillAttributesReachThePixels)
{
    // Two squares, the inner one inside the outer, drawn the same way round.
    const std::vector<float> kSquares = {2, 2, 18, 2, 18, 18, 2, 18, 6, 6, 14, 6, 14, 14, 6, 14};
    // Opcode 20 opens the path; then twice a move, three lines and a close, at eight floats a
    // square; the final 0 ends the path and not the drawing. With both squares drawn the same way
    // round, the inner area has winding number 2: non-zero fills it, even-odd leaves it empty.
    const std::vector<uint8_t> kSquaresPath = {20, 1, 2, 2, 2, 13, 1, 2, 2, 2, 13, 0};
    struct Case
    {
        const char *name;
        std::vector<float> floats;
        std::vector<uint8_t> ops;
        // Expected at (10, 10), which lies in both squares, while outer is expected at (4, 4),
        // which lies in the large one alone. The pair tells a hole apart from a missing fill.
        uint32_t inner;
        uint32_t outer;
    };
    const Case kCases[] = {
        {"default fill, non-zero", {}, {}, kBlack, kBlack},
        {"even-odd", {}, {4, 1}, 0, kBlack},
        {"even-odd then non-zero", {}, {4, 1, 4, 0}, kBlack, kBlack},
        {"no fill", {}, {2, 0}, 0, 0},
        {"fill opacity", {0.5f}, {3}, 0x80000000, 0x80000000},
    };
    for (const Case &t_case : kCases)
    {
        // Attribute operations go before the path, because the path is painted with the attributes
        // in force when its end is reached.
        Drawing t_drawing{t_case.floats, t_case.ops};
        t_drawing.floats.insert(t_drawing.floats.end(), kSquares.begin(), kSquares.end());
        t_drawing.ops.insert(t_drawing.ops.end(), kSquaresPath.begin(), kSquaresPath.end());
        t_drawing.ops.push_back(0);
        Target t_target;
        ASSERT_EQ(kTQGDrawingStatusNone, t_target.Render(t_drawing)) << t_case.name;
        EXPECT_PRED3(Near, t_target.At(10, 10), t_case.inner, 1) << t_case.name;
        EXPECT_PRED3(Near, t_target.At(4, 4), t_case.outer, 1) << t_case.name;
        EXPECT_EQ(0u, t_target.At(1, 1)) << t_case.name;
    }
}

// Each drawing must leave exactly the pixels of the same work done through
// the context directly (under the identity mapping the renderer sets up).
struct Equivalent
{
    const char *name;
    Drawing drawing;
    // A std::function and not a function pointer, because the arc and gradient references capture
    // local variables.
    std::function<void(TQGContext *)> reference;
};

// A failed ASSERT leaves this helper and skips the rest of its table, but the calling test
// continues after the call. The references run before it returns, so they may capture the caller's
// locals by reference.
void CheckEquivalents(const std::vector<Equivalent> &cases)
{
    for (const Equivalent &t_case : cases)
    {
        Target t_drawn;
        ASSERT_EQ(kTQGDrawingStatusNone, t_drawn.Render(t_case.drawing)) << t_case.name;
        Target t_expected;
        TQGContext *t_context = t_expected.context();
        TQGContextSave(t_context);
        // The pixels are compared exactly, edges included, so the reference has to ask for the
        // same antialiasing as the renderer.
        TQGContextSetShouldAntialias(t_context, true);
        t_case.reference(t_context);
        TQGContextRestore(t_context);
        // Two blank contexts would also agree, so a case that draws nothing must fail here.
        EXPECT_FALSE(t_expected.IsBlank()) << t_case.name;
        EXPECT_EQ("", t_drawn.Difference(t_expected)) << t_case.name;
    }
}

void BlueStroke(TQGContext *context)
{
    TQGContextSetStrokeRGBAColor(context, 0, 0, 1, 1);
    TQGContextSetStrokeWidth(context, 1.5f);
}

// Red fill, blue stroke of width 1.5, as a drawing's first operations.
const std::vector<float> kPaints = {1, 0, 0, 1, 0, 0, 1, 1, 1.5f};
// Kind 1 takes four floats for the fill and four for the stroke, and opcode 7 takes the width:
// nine floats, exactly those in kPaints.
const std::vector<uint8_t> kPaintOps = {2, 1, 5, 1, 7};

// Adds the end opcode itself, so callers leave it out. A 0 that closes a case's own list, as in
// the path cases, is the end of the path.
Drawing Painted(std::vector<float> floats, std::vector<uint8_t> ops)
{
    Drawing t_drawing{kPaints, kPaintOps};
    t_drawing.floats.insert(t_drawing.floats.end(), floats.begin(), floats.end());
    t_drawing.ops.insert(t_drawing.ops.end(), ops.begin(), ops.end());
    t_drawing.ops.push_back(0);
    return t_drawing;
}

// The direct counterpart of kPaints and kPaintOps. A change to the colours or the width there must
// be made here and in BlueStroke too, or the comparisons fail.
void RedAndBlue(TQGContext *context)
{
    TQGContextSetFillRGBAColor(context, 1, 0, 0, 1);
    BlueStroke(context);
}

TEST_F(VectorDrawingTest, ShapesMatchTheContext)
{
    CheckEquivalents({
        {"rectangle", Painted({3, 4, 9, 7}, {13}),
         [](TQGContext *c) {
             RedAndBlue(c);
             TQGContextAddRectangle(c, {3, 4, 9, 7});
             TQGContextFillAndStroke(c);
         }},
        {"rounded rectangle", Painted({2, 3, 15, 12, 5, 2}, {14}),
         [](TQGContext *c) {
             RedAndBlue(c);
             TQGContextAddRoundedRectangle(c, {2, 3, 15, 12}, {5, 2});
             TQGContextFillAndStroke(c);
         }},
        {"circle", Painted({9, 11, 6}, {15}),
         [](TQGContext *c) {
             RedAndBlue(c);
             // Opcode 15 has a single radius, which has to reach the context as both radii.
             TQGContextAddEllipse(c, {9, 11}, {6, 6}, 0);
             TQGContextFillAndStroke(c);
         }},
        {"ellipse", Painted({9, 11, 7, 3}, {16}),
         [](TQGContext *c) {
             RedAndBlue(c);
             TQGContextAddEllipse(c, {9, 11}, {7, 3}, 0);
             TQGContextFillAndStroke(c);
         }},
        {"line", Painted({2, 3, 17, 12}, {17}),
         [](TQGContext *c) {
             RedAndBlue(c);
             TQGContextAddLine(c, {2, 3}, {17, 12});
             TQGContextFillAndStroke(c);
         }},
        {"two-point polyline", Painted({2, 3, 17, 12}, {18, 4}),
         [](TQGContext *c) {
             RedAndBlue(c);
             const TQGPoint kPoints[] = {{2, 3}, {17, 12}};
             TQGContextAddPolyline(c, kPoints, 2);
             TQGContextFillAndStroke(c);
         }},
        {"polyline", Painted({2, 3, 17, 5, 4, 16}, {18, 6}),
         [](TQGContext *c) {
             RedAndBlue(c);
             const TQGPoint kPoints[] = {{2, 3}, {17, 5}, {4, 16}};
             TQGContextAddPolyline(c, kPoints, 3);
             TQGContextFillAndStroke(c);
         }},
        {"polygon", Painted({2, 3, 17, 5, 4, 16, 3, 10}, {19, 8}),
         [](TQGContext *c) {
             RedAndBlue(c);
             const TQGPoint kPoints[] = {{2, 3}, {17, 5}, {4, 16}, {3, 10}};
             TQGContextAddPolygon(c, kPoints, 4);
             TQGContextFillAndStroke(c);
         }},
        {"stroke attributes", Painted({0.5f, 3, 1, 2, 0.25f, 2, 3, 5, 17, 14, 3}, {6, 8, 1, 9, 1, 10, 2, 11, 12, 18, 6}),
         [](TQGContext *c) {
             RedAndBlue(c);
             // Operands in stream order: opacity 0.5, dashes 3 and 1, phase 2, miter limit 0.25,
             // then the three points. Join and cap take inline bytes and no floats.
             TQGContextSetStrokeOpacity(c, 0.5f);
             TQGContextSetStrokeJoinStyle(c, kTQGJoinStyleRound);
             TQGContextSetStrokeCapStyle(c, kTQGCapStyleRound);
             const float kLengths[] = {3, 1};
             TQGContextSetStrokeDashArray(c, kLengths, 2);
             TQGContextSetStrokeDashPhase(c, 2);
             TQGContextSetStrokeMiterLimit(c, 0.25f);
             const TQGPoint kPoints[] = {{2, 3}, {5, 17}, {14, 3}};
             TQGContextAddPolyline(c, kPoints, 3);
             TQGContextFillAndStroke(c);
         }},
    });
}

// Path commands, with the reflected control points worked out by hand.
TEST_F(VectorDrawingTest, PathsMatchTheContext)
{
    CheckEquivalents({
        {"lines and close", Painted({2, 2, 16, 4, 15, 3}, {20, 1, 2, 4, 3, 13, 0}),
         [](TQGContext *c) {
             RedAndBlue(c);
             TQGContextBeginPath(c);
             TQGContextMoveTo(c, {2, 2});
             TQGContextLineTo(c, {16, 4});
             // Opcode 4 takes just a y and 3 just an x; the other coordinate comes from the
             // current point. From (16, 4), y = 15 gives (16, 15), and then x = 3 gives (3, 15).
             TQGContextLineTo(c, {16, 15});
             TQGContextLineTo(c, {3, 15});
             TQGContextCloseSubpath(c);
             TQGContextFillAndStroke(c);
         }},
        // After a close the current point is the start again.
        {"close then horizontal", Painted({2, 2, 16, 4, 16, 15, 9, 17}, {20, 1, 2, 2, 13, 3, 4, 0}),
         [](TQGContext *c) {
             RedAndBlue(c);
             TQGContextBeginPath(c);
             TQGContextMoveTo(c, {2, 2});
             TQGContextLineTo(c, {16, 4});
             TQGContextLineTo(c, {16, 15});
             TQGContextCloseSubpath(c);
             // The horizontal line gives x = 9 alone. Its y of 2 comes from the subpath's start at
             // (2, 2); had the current point stayed at the last corner, it would be 15.
             TQGContextLineTo(c, {9, 2});
             TQGContextLineTo(c, {9, 17});
             TQGContextFillAndStroke(c);
         }},
        {"cubic then smooth cubic", Painted({1, 10, 2, 1, 6, 1, 8, 8, 16, 18, 18, 3}, {20, 1, 5, 6, 13, 0}),
         [](TQGContext *c) {
             RedAndBlue(c);
             TQGContextBeginPath(c);
             TQGContextMoveTo(c, {1, 10});
             TQGContextCubicTo(c, {2, 1}, {6, 1}, {8, 8});
             // 2 × (8, 8) - (6, 1)
             TQGContextCubicTo(c, {10, 15}, {16, 18}, {18, 3});
             TQGContextCloseSubpath(c);
             TQGContextFillAndStroke(c);
         }},
        {"smooth cubic after a line", Painted({1, 10, 5, 3, 16, 18, 18, 3}, {20, 1, 2, 6, 13, 0}),
         [](TQGContext *c) {
             RedAndBlue(c);
             TQGContextBeginPath(c);
             TQGContextMoveTo(c, {1, 10});
             TQGContextLineTo(c, {5, 3});
             // A line leaves no control point to reflect, so the first control point is the
             // current point (5, 3) itself.
             TQGContextCubicTo(c, {5, 3}, {16, 18}, {18, 3});
             TQGContextCloseSubpath(c);
             TQGContextFillAndStroke(c);
         }},
        {"quadratic then two smooth ones", Painted({1, 8, 4, 1, 6, 8, 11, 8, 16, 8}, {20, 1, 7, 8, 8, 0}),
         [](TQGContext *c) {
             RedAndBlue(c);
             TQGContextBeginPath(c);
             TQGContextMoveTo(c, {1, 8});
             TQGContextQuadraticTo(c, {4, 1}, {6, 8});
             // 2 × (6, 8) - (4, 1), then 2 × (11, 8) - (8, 15)
             TQGContextQuadraticTo(c, {8, 15}, {11, 8});
             TQGContextQuadraticTo(c, {14, 1}, {16, 8});
             TQGContextFillAndStroke(c);
         }},
        {"smooth quadratic after a cubic", Painted({1, 8, 2, 1, 5, 1, 6, 8, 16, 14}, {20, 1, 5, 8, 0}),
         [](TQGContext *c) {
             RedAndBlue(c);
             TQGContextBeginPath(c);
             TQGContextMoveTo(c, {1, 8});
             TQGContextCubicTo(c, {2, 1}, {5, 1}, {6, 8});
             // Reflecting the cubic's second control point would give 2 × (6, 8) - (5, 1) = (7,
             // 15). A smooth quadratic reflects just a quadratic's control point, so the current
             // point is used.
             TQGContextQuadraticTo(c, {6, 8}, {16, 14});
             TQGContextFillAndStroke(c);
         }},
        // A smooth cubic after a quadratic does not reflect.
        {"smooth cubic after a quadratic", Painted({1, 8, 4, 1, 6, 8, 12, 18, 17, 6}, {20, 1, 7, 6, 0}),
         [](TQGContext *c) {
             RedAndBlue(c);
             TQGContextBeginPath(c);
             TQGContextMoveTo(c, {1, 8});
             TQGContextQuadraticTo(c, {4, 1}, {6, 8});
             // A reflection would have given 2 × (6, 8) - (4, 1) = (8, 15) as the first control
             // point.
             TQGContextCubicTo(c, {6, 8}, {12, 18}, {17, 6});
             TQGContextFillAndStroke(c);
         }},
        {"no move: the path starts at the origin", Painted({18, 4, 12}, {20, 2, 4, 0}),
         [](TQGContext *c) {
             RedAndBlue(c);
             TQGContextBeginPath(c);
             TQGContextLineTo(c, {18, 4});
             TQGContextLineTo(c, {18, 12});
             TQGContextFillAndStroke(c);
         }},
    });

    // The four arcs, each followed by a vertical line from its end.
    for (uint8_t t_arc = 9; t_arc <= 12; t_arc++)
    {
        // The opcode itself carries both arc flags: 9 has neither, 10 is large, 11 sweeps and 12
        // does both. These two lines must stay in step with that numbering.
        bool t_large = t_arc == 10 || t_arc == 12;
        bool t_sweep = t_arc >= 11;
        CheckEquivalents({
            {"arc", Painted({5, 10, 6, 4, 30, 15, 10, 18}, {20, 1, t_arc, 4, 0}),
             [=](TQGContext *c) {
                 RedAndBlue(c);
                 TQGContextBeginPath(c);
                 TQGContextMoveTo(c, {5, 10});
                 TQGContextArcTo(c, {6, 4}, 30, t_large, t_sweep, {15, 10});
                 // The vertical line gives just y = 18, so it lands at x = 15 only if the arc left
                 // its end as the current point.
                 TQGContextLineTo(c, {15, 18});
                 TQGContextFillAndStroke(c);
             }},
        });
    }
}

// Gradient operands are read as tile, transform, stops, colours, offsets
// (and the focal circle), and made into the library's gradients.
TEST_F(VectorDrawingTest, GradientsMatchTheContext)
{
    // Red, half-transparent green at 0.25 and blue at 1.
    const std::vector<float> kStops = {1, 0, 0, 1, 0, 1, 0, 0.5f, 0, 0, 1, 1, 0, 0.25f, 1};
    // Carries the gradient's unit space onto pixels: (0, 0) goes to (4, 5) and (1, 0) to (10, 5).
    // The drawing receives the same six numbers as operands, and the two copies must agree.
    const TQGAffineTransform kTransform = {6, 0, 0, 6, 4, 5};

    struct Case
    {
        const char *name;
        uint8_t kind;
        uint8_t tile;
    };
    const Case kCases[] = {
        {"linear clamped", 2, 0},
        {"linear mirrored", 2, 1},
        {"radial repeated", 3, 2},
        {"focal", 4, 0},
    };
    for (const Case &t_case : kCases)
    {
        Drawing t_drawing;
        t_drawing.floats = {6, 0, 0, 6, 4, 5};
        t_drawing.floats.insert(t_drawing.floats.end(), kStops.begin(), kStops.end());
        // The focal kind reads three extra floats after the offsets. They are the last three
        // numbers before the ramp in the conical call below.
        if (t_case.kind == 4)
            t_drawing.floats.insert(t_drawing.floats.end(), {1, 0.5f, 0.25f});
        t_drawing.floats.insert(t_drawing.floats.end(), {1, 1, 18, 18});
        // After the kind and the tile mode, the 1 says that a transform follows and the 3 is the
        // number of stops. Opcode 13 then finds its rectangle behind all the gradient's floats.
        t_drawing.ops = {2, t_case.kind, t_case.tile, 1, 3, 13, 0};

        CheckEquivalents({{t_case.name, t_drawing, [&](TQGContext *c) {
                               TQGColorRamp *t_ramp = nullptr;
                               // The first twelve floats of kStops are three colours of four
                               // channels, and the offsets start behind them.
                               ASSERT_TRUE(TQGColorRampCreateWithFloatColors(kStops.data() + 12, kStops.data(), 3, t_ramp));
                               TQGPaint *t_paint = nullptr;
                               if (t_case.kind == 2)
                                   ASSERT_TRUE(TQGLinearGradientCreate(0, 0, 1, 0, t_ramp, t_case.tile, kTransform, t_paint));
                               else if (t_case.kind == 3)
                                   ASSERT_TRUE(TQGRadialGradientCreate(0, 0, 1, t_ramp, t_case.tile, kTransform, t_paint));
                               else
                                   ASSERT_TRUE(TQGTwoPointConicalGradientCreate(0, 0, 1, 1, 0.5f, 0.25f, t_ramp,
                                                                                t_case.tile, kTransform, t_paint));
                               TQGContextSetFillPaint(c, t_paint);
                               // The fill below still uses the paint, so the context holds a
                               // reference of its own and this one can be given up right after
                               // setting it. The ramp goes the same way once the gradient is made.
                               TQGPaintRelease(t_paint);
                               t_ramp->Release();
                               TQGContextAddRectangle(c, {1, 1, 18, 18});
                               TQGContextFillAndStroke(c);
                           }}});
    }
}

TEST_F(VectorDrawingTest, GradientAsStrokePaint)
{
    // Two stops, no transform: the unit space, stroked across a wide line.
    Drawing t_drawing{{0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 6, 0, 10, 1, 10}, {2, 0, 5, 2, 0, 0, 2, 7, 17, 0}};
    // The inline bytes 5, 2, 0, 0, 2 mean stroke paint, linear, tile mode 0, no transform and two
    // stops. The gradient then runs from x = 0 to x = 1, which is why the line is one unit long
    // and made visible by its width of 6.
    CheckEquivalents({{"stroke", t_drawing, [](TQGContext *c) {
                           const float kColors[] = {0, 0, 1, 1, 1, 1, 0, 1};
                           const float kOffsets[] = {0, 1};
                           TQGColorRamp *t_ramp = nullptr;
                           ASSERT_TRUE(TQGColorRampCreateWithFloatColors(kOffsets, kColors, 2, t_ramp));
                           TQGPaint *t_paint = nullptr;
                           ASSERT_TRUE(TQGLinearGradientCreate(0, 0, 1, 0, t_ramp, 0, TQGAffineTransformMakeIdentity(), t_paint));
                           TQGContextSetFillNone(c);
                           TQGContextSetStrokePaint(c, t_paint);
                           TQGPaintRelease(t_paint);
                           t_ramp->Release();
                           TQGContextSetStrokeWidth(c, 6);
                           TQGContextAddLine(c, {0, 10}, {1, 10});
                           TQGContextFillAndStroke(c);
                       }}});
}

TEST_F(VectorDrawingTest, GradientThatCannotBeMadeKeepsThePaint)
{
    // Red, then a gradient that cannot be made: the square stays red, the
    // drawing goes on to the end and the context stays usable.
    struct Case
    {
        const char *name;
        std::vector<float> floats;
        std::vector<uint8_t> gradient;
    };
    // With no stops the gradient takes no floats. The singular one takes sixteen: a transform with
    // determinant 0, two colours and two offsets. They must be consumed although no paint comes of
    // them, or the rectangle after them would read the wrong operands.
    const Case kCases[] = {
        {"no stops", {}, {2, 2, 0, 0, 0}},
        {"singular transform", {1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 1}, {2, 2, 0, 1, 2}},
    };
    for (const Case &t_case : kCases)
    {
        Drawing t_drawing{{1, 0, 0, 1}, {2, 1}};
        t_drawing.floats.insert(t_drawing.floats.end(), t_case.floats.begin(), t_case.floats.end());
        t_drawing.floats.insert(t_drawing.floats.end(), {2, 2, 4, 4});
        t_drawing.ops.insert(t_drawing.ops.end(), t_case.gradient.begin(), t_case.gradient.end());
        t_drawing.ops.insert(t_drawing.ops.end(), {13, 0});
        Target t_target(10);
        EXPECT_EQ(kTQGDrawingStatusNone, t_target.Render(t_drawing)) << t_case.name;
        EXPECT_EQ(kRed, t_target.At(3, 3)) << t_case.name;
        EXPECT_TRUE(TQGContextIsValid(t_target.context())) << t_case.name;
    }
}

TEST_F(VectorDrawingTest, CurrentColourPaint)
{
    TQGPaint *t_green = nullptr;
    ASSERT_TRUE(TQGPaintCreateWithColor(0, 1, 0, 1, t_green));
    // Filled with the current colour, stroked red 2 wide; then the same
    // with the paints the other way round.
    Drawing t_fill{{1, 0, 0, 1, 2, 2, 2, 4, 4}, {2, 5, 5, 1, 7, 13, 0}};
    // Both drawings use the same floats: the first four are red wherever the solid kind appears,
    // then come the width and the square. Kind 5 takes no floats, as its colour comes from the
    // caller.
    Drawing t_stroke{{1, 0, 0, 1, 2, 2, 2, 4, 4}, {2, 1, 5, 5, 7, 13, 0}};

    Target t_filled(10);
    EXPECT_EQ(kTQGDrawingStatusNone, t_filled.Render(t_fill, t_green));
    // The stroke is centred on the square's edge at x = 2, so it covers columns 1 and 2. Column 3
    // shows the fill alone and column 1 the stroke alone.
    EXPECT_EQ(0xff00ff00u, t_filled.At(3, 3));
    EXPECT_EQ(kRed, t_filled.At(1, 3));
    Target t_stroked(10);
    EXPECT_EQ(kTQGDrawingStatusNone, t_stroked.Render(t_stroke, t_green));
    EXPECT_EQ(kRed, t_stroked.At(3, 3));
    EXPECT_EQ(0xff00ff00u, t_stroked.At(1, 3));
    // No reference is kept by the drawing.
    EXPECT_EQ(1, t_green->GetReferences());

    // Without one, that paint is none.
    Target t_unfilled(10);
    // A null current colour is not an error: the affected paint draws nothing, and the other one
    // still does its work.
    EXPECT_EQ(kTQGDrawingStatusNone, t_unfilled.Render(t_fill, nullptr));
    EXPECT_EQ(0u, t_unfilled.At(3, 3));
    EXPECT_EQ(kRed, t_unfilled.At(1, 3));
    Target t_unstroked(10);
    EXPECT_EQ(kTQGDrawingStatusNone, t_unstroked.Render(t_stroke, nullptr));
    EXPECT_EQ(kRed, t_unstroked.At(3, 3));
    EXPECT_EQ(0u, t_unstroked.At(1, 3));
    TQGPaintRelease(t_green);
}

TEST_F(VectorDrawingTest, StopKeepsWhatWasDrawn)
{
    // The red square, then opcode 21 and another square that is never drawn.
    Drawing t_drawing{{1, 0, 0, 1, 2, 2, 4, 4, 7, 7, 2, 2}, {2, 1, 13, 21, 13, 0}};
    Target t_target(10);
    // Operations are carried out as they are read, not checked in advance, so a bad opcode cannot
    // undo the square before it. The second square would cover pixel (8, 8).
    EXPECT_EQ(kTQGDrawingStatusBadOpcode, t_target.Render(t_drawing));
    EXPECT_EQ(kRed, t_target.At(3, 3));
    EXPECT_EQ(0u, t_target.At(8, 8));
}

TEST_F(VectorDrawingTest, ContextStateIsLeftAsItWas)
{
    TQGPaint *t_fill = nullptr;
    ASSERT_TRUE(TQGPaintCreateWithColor(0, 1, 0, 1, t_fill));
    // Everything the drawing can change, then a stop inside an open path.
    Drawing t_drawing{{1, 0, 0, 1, 0.5f, 0.5f, 3, 2, 2, 1, 2, 0, 0, 1, 1, 0, 1, -1, 0, 5, 1, 1, 1},
                      {2, 1, 3, 6, 7, 10, 2, 11, 12, 4, 1, 8, 2, 9, 1, 5, 1, 1, 1, 20, 1}};

    Target t_target;
    TQGContext *t_context = t_target.context();
    TQGContextSetFillPaint(t_context, t_fill);
    // Starts from a transform other than the identity, so that a renderer which merely reset it
    // would be caught.
    TQGContextTranslateCTM(t_context, 2, 3);
    // A copy of the values, taken before the call. Pointers in it, such as the paints and the
    // dashes, are compared as addresses and not followed.
    const TQGContextState t_before = *t_context->state;
    TQGAffineTransform t_device = TQGContextGetDeviceTransform(t_context);

    // The stream stops right after the move inside the path, so the cleanup is tested on an early
    // exit and not on a normal end.
    EXPECT_EQ(kTQGDrawingStatusStreamEnded, t_target.Render(t_drawing));
    ASSERT_TRUE(TQGContextIsValid(t_context));
    const TQGContextState *t_after = t_context->state;
    EXPECT_EQ(nullptr, t_after->next);
    EXPECT_EQ(t_fill, t_after->fill_paint);
    EXPECT_EQ(t_before.stroke_paint, t_after->stroke_paint);
    EXPECT_EQ(t_before.fill_opacity, t_after->fill_opacity);
    EXPECT_EQ(t_before.fill_rule, t_after->fill_rule);
    EXPECT_EQ(t_before.stroke_width, t_after->stroke_width);
    EXPECT_EQ(t_before.stroke_opacity, t_after->stroke_opacity);
    EXPECT_EQ(t_before.join_style, t_after->join_style);
    EXPECT_EQ(t_before.cap_style, t_after->cap_style);
    EXPECT_EQ(t_before.miter_limit, t_after->miter_limit);
    EXPECT_EQ(t_before.dashes, t_after->dashes);
    EXPECT_EQ(t_before.antialias, t_after->antialias);
    // Bit for bit, because the old transform has to be put back. Undoing the changes with an
    // inverse could leave rounding errors.
    EXPECT_EQ(0, memcmp(&t_before.user_transform, &t_after->user_transform, sizeof(TQGAffineTransform)));
    TQGAffineTransform t_device_after = TQGContextGetDeviceTransform(t_context);
    EXPECT_EQ(0, memcmp(&t_device, &t_device_after, sizeof(TQGAffineTransform)));

    // The unfinished path was dropped, not drawn, so the caller's next path
    // starts clean.
    EXPECT_EQ(nullptr, t_context->path);
    EXPECT_TRUE(t_target.IsBlank());
    TQGContextBeginPath(t_context);
    EXPECT_TRUE(TQGContextIsValid(t_context));
    TQGPaintRelease(t_fill);
}

TEST_F(VectorDrawingTest, UnalignedBlockDrawsTheSame)
{
    Drawing t_drawing = Painted({2, 3, 17, 5, 4, 16, 3, 10}, {19, 8});
    std::vector<uint8_t> t_bytes = t_drawing.Bytes();
    std::vector<uint8_t> t_shifted(t_bytes.size() + 1);
    // The block's floats start at offset 16, so moving everything by one byte puts them at odd
    // addresses when the vector's storage is aligned. A reader that treated the block as an array
    // of floats would depend on that alignment.
    memcpy(t_shifted.data() + 1, t_bytes.data(), t_bytes.size());

    Target t_aligned;
    Target t_unaligned;
    TQGRectangle t_square = {0, 0, 20, 20};
    ASSERT_EQ(kTQGDrawingStatusNone, t_aligned.Render(t_drawing));
    ASSERT_EQ(kTQGDrawingStatusNone,
              TQGDrawingRenderWithStatus(t_unaligned.context(), t_shifted.data() + 1, uindex_t(t_bytes.size()), t_square,
                                         t_square, nullptr));
    EXPECT_FALSE(t_aligned.IsBlank());
    EXPECT_EQ("", t_aligned.Difference(t_unaligned));
}

TEST_F(VectorDrawingTest, InvalidOrNullContext)
{
    std::vector<uint8_t> t_bytes = RedSquare().Bytes();
    // A sound block without a context has nothing to draw on, and that is reported as success.
    EXPECT_EQ(kTQGDrawingStatusNone, TQGDrawingRenderWithStatus(nullptr, t_bytes.data(), uindex_t(t_bytes.size()),
                                                                {0, 0, 10, 10}, {0, 0, 10, 10}, nullptr));

    Target t_target(10);
    TQGContext *t_context = t_target.context();
    // Restoring with nothing saved spoils the context for good.
    EXPECT_FALSE(TQGContextRestore(t_context));
    TQGDrawingRender(t_context, t_bytes.data(), uindex_t(t_bytes.size()), {0, 0, 10, 10}, {0, 0, 10, 10}, nullptr);
    EXPECT_TRUE(t_target.IsBlank());
    // Rendering neither draws on a spoiled context nor repairs it, although its own save and
    // restore would be balanced.
    EXPECT_FALSE(TQGContextIsValid(t_context));
}

// A very wide pen with round caps, dashed around a large circle: 65 bytes
// that once kept Cairo busy for most of a minute. The stroke is drawn solid;
// a narrow pen keeps its dashes, within the work limit.
TEST_F(VectorDrawingTest, WideDashedStrokeStaysWithinTheDashWork)
{
    struct Case
    {
        const char *name;
        float width;
        // Whether the dashes are expected to survive; a pen judged too costly is stroked solid.
        bool dashed;
    };
    const Case kCases[] = {{"wide pen", 3e32f, false}, {"narrow pen", 3.0f, true}};
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        Drawing t_drawing;
        // Black stroke, dashes [5], the width, round caps, a circle of
        // radius 524288 about (5, 5).
        t_drawing.floats = {0, 0, 0, 1, 5, t_case.width, 5, 5, 524288};
        t_drawing.ops = {5, 1, 10, 1, 7, 9, 1, 15, 0};
        std::vector<uint8_t> t_bytes = t_drawing.Bytes();
        // Header and counts take 20 bytes, the nine floats 36 and the opcodes 9.
        ASSERT_EQ(65u, t_bytes.size());

        Target t_target(16);
        // The two axes scale by 14 / 10 = 1.4 and 12 / 10 = 1.2, so the bound below uses the
        // larger factor for the pen's width.
        ASSERT_EQ(kTQGDrawingStatusNone, t_target.Render(t_bytes, {0, 0, 10, 10}, {1, 2, 14, 12}));
        // The context's own tally of dash segments. Zero means that the stroke went through
        // without dashes.
        uint64_t t_segments = t_target.context()->dash_segments;
        if (!t_case.dashed)
            EXPECT_EQ(0u, t_segments);
        else
        {
            // About 2 pi 524288 / 10 dashes, 4.2 device pixels wide.
            EXPECT_GT(t_segments, 300000u);
            // A dash and its gap are 5 + 5 = 10 units long and the circle is about 3.29 million
            // units around, which gives some 329,000 segments. Times the device width of 4.2, the
            // work comes to about 1.4 million and has to stay within the limit.
            EXPECT_LE(double(t_segments) * 3.0 * 1.4, kTQGDashWorkLimit);
        }
    }
}

}  // namespace
