// Image values of the canvas module: made from pixels in each byte order,
// from data and from files beside the default stack; measured, described
// and read back as pixel data; and the sizes and data that are refused.
#include "engine/extensions/canvas/canvas-images.h"

#include "engine/extensions/canvas/canvas-paints.h"
#include "engine/runtime/globals.h"
#include "tests/engine/extensions/canvas_test_support.h"
#include "tests/engine/objects/stack_fixture.h"
#include "tests/support/platform-fixture.h"
#include "tests/support/temp_folder.h"

#include "foundation/array.h"
#include "foundation/data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using canvastest::TakeError;
using stacktest::Describe;

const char *const kPixelsError = "Unable to create image with pixels.";

TQDataRef Bytes(canvastest::ValueKeeper &keeper, const std::vector<uint8_t> &bytes)
{
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(bytes.data(), uindex_t(bytes.size()), t_data));
    return static_cast<TQDataRef>(keeper.Keep(t_data));
}

std::vector<uint8_t> BytesOf(TQDataRef data)
{
    const uint8_t *t_bytes = TQDataGetBytePtr(data);
    return std::vector<uint8_t>(t_bytes, t_bytes + TQDataGetLength(data));
}

class CanvasImages : public canvastest::CanvasTest
{
protected:
    TQValueRef FromPixels(int32_t width, int32_t height, const std::vector<uint8_t> &pixels, int32_t format = 3)
    {
        TQValueRef t_image = nullptr;
        TQCanvasImageMakeWithPixelsInFormat(width, height, Bytes(*this, pixels), format, &t_image);
        return t_image != nullptr ? Keep(t_image) : nullptr;
    }
    std::vector<uint8_t> PixelsOf(TQValueRef image)
    {
        TQDataRef t_data = nullptr;
        TQCanvasImageGetPixels(image, &t_data);
        if (t_data == nullptr)
            return {};
        Keep(t_data);
        return BytesOf(t_data);
    }
};

// Three by two opaque pixels, alpha, red, green, blue each.
const std::vector<uint8_t> kARGB = {
    255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90,
};

TEST_F(CanvasImages, PixelsComeBackInTheOrderScriptsUse)
{
    // The same picture in each of the four byte orders.
    struct Case
    {
        int32_t format;
        std::vector<uint8_t> (*reorder)(const std::vector<uint8_t> &);
    };
    const Case kCases[] = {
        {0, [](const std::vector<uint8_t> &p) { return std::vector<uint8_t>{p[3], p[2], p[1], p[0]}; }},
        {1, [](const std::vector<uint8_t> &p) { return std::vector<uint8_t>{p[1], p[2], p[3], p[0]}; }},
        {2, [](const std::vector<uint8_t> &p) { return std::vector<uint8_t>{p[0], p[3], p[2], p[1]}; }},
        {3, [](const std::vector<uint8_t> &p) { return p; }},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.format);
        std::vector<uint8_t> t_given;
        for (size_t i = 0; i < kARGB.size(); i += 4)
        {
            std::vector<uint8_t> t_pixel = t_case.reorder({kARGB.begin() + i, kARGB.begin() + i + 4});
            t_given.insert(t_given.end(), t_pixel.begin(), t_pixel.end());
        }
        TQValueRef t_image = FromPixels(3, 2, t_given, t_case.format);
        ASSERT_NE(t_image, nullptr) << TakeError();
        int32_t t_width = 0, t_height = 0;
        TQCanvasImageGetWidth(t_image, &t_width);
        TQCanvasImageGetHeight(t_image, &t_height);
        EXPECT_EQ(t_width, 3);
        EXPECT_EQ(t_height, 2);
        EXPECT_EQ(Describe(t_image), "<image 3x2>");
        EXPECT_EQ(PixelsOf(t_image), kARGB);
    }
}

TEST_F(CanvasImages, SizesBelowOnePixelAndUnknownOrdersAreRefused)
{
    struct Case
    {
        int32_t width, height, format;
    };
    const Case kCases[] = {{0, 2, 3}, {3, 0, 3}, {-1, 2, 3}, {3, -2, 1}, {-3, -2, 0}, {3, 2, 4}, {3, 2, -1}};
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(std::to_string(t_case.width) + "x" + std::to_string(t_case.height) + " format " +
                     std::to_string(t_case.format));
        EXPECT_EQ(FromPixels(t_case.width, t_case.height, kARGB, t_case.format), nullptr);
        EXPECT_EQ(TakeError(), kPixelsError);
    }
    TQValueRef t_image = nullptr;
    TQCanvasImageMakeWithPixels(0, 0, Bytes(*this, {}), &t_image);
    EXPECT_EQ(t_image, nullptr);
    EXPECT_EQ(TakeError(), kPixelsError);
}

TEST_F(CanvasImages, ASizeListIsRoundedAndChecked)
{
    TQValueRef t_image = nullptr;
    TQCanvasImageMakeWithPixelsWithSizeAsList(List({10.6, 4}), Bytes(*this, {}), &t_image);
    ASSERT_NE(Keep(t_image), nullptr) << TakeError();
    EXPECT_EQ(Describe(t_image), "<image 11x4>");
    // Missing pixel data reads as transparent.
    EXPECT_EQ(PixelsOf(t_image).size(), 11u * 4u * 4u);

    const char *kSizeList = "image size parameter must be a list of 2 integers greater than 0.";
    for (const std::vector<double> &t_list : std::vector<std::vector<double>>{{10}, {1, 2, 3}, {NAN, 4}})
    {
        TQValueRef t_out = nullptr;
        TQCanvasImageMakeWithPixelsWithSizeAsList(List(t_list), Bytes(*this, kARGB), &t_out);
        EXPECT_EQ(t_out, nullptr);
        EXPECT_EQ(TakeError(), kSizeList);
    }
    // A well-formed list of a size below one pixel meets the pixel check.
    TQValueRef t_out = nullptr;
    TQCanvasImageMakeWithPixelsWithSizeAsList(List({0.4, 4}), Bytes(*this, kARGB), &t_out);
    EXPECT_EQ(t_out, nullptr);
    EXPECT_EQ(TakeError(), kPixelsError);
}

TEST_F(CanvasImages, DataIsVectorDataOnlyWithItsMagic)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        uint32_t kind;
    };
    const Case kCases[] = {{{'K', 'X', 'D'}, kTQImageRepVector}, {{'K', 'X'}, kTQImageRepEncodedData}};
    for (const Case &t_case : kCases)
    {
        TQValueRef t_image = nullptr;
        TQCanvasImageMakeWithData(Bytes(*this, t_case.bytes), &t_image);
        ASSERT_NE(Keep(t_image), nullptr) << TakeError();
        EXPECT_EQ(TQCanvasImageGetImageRep(t_image)->getType(), t_case.kind);
    }
    // Undecodable data fails only when measured.
    TQValueRef t_image = nullptr;
    TQCanvasImageMakeWithData(Bytes(*this, {'K', 'X'}), &t_image);
    Keep(t_image);
    EXPECT_EQ(Describe(t_image), "<image>");
    int32_t t_width = -1;
    TQCanvasImageGetWidth(t_image, &t_width);
    EXPECT_EQ(t_width, -1);
    EXPECT_EQ(TakeError(), "Unable to get image geometry.");
    TQCanvasImageGetHeight(t_image, &t_width);
    EXPECT_EQ(TakeError(), "Unable to get image geometry.");
    EXPECT_TRUE(PixelsOf(t_image).empty());
    EXPECT_EQ(TakeError(), "Unable to lock image pixels.");
}

TEST_F(CanvasImages, OneRepresentationIsOneValueWithoutDensity)
{
    TQValueRef t_image = FromPixels(3, 2, kARGB);
    ASSERT_NE(t_image, nullptr) << TakeError();
    TQValueRef t_again = nullptr;
    ASSERT_TRUE(TQCanvasImageCreateWithImageRep(TQCanvasImageGetImageRep(t_image), t_again));
    EXPECT_EQ(Keep(t_again), t_image);
    EXPECT_NE(FromPixels(3, 2, kARGB), t_image);

    double t_density = 0;
    TQCanvasImageGetDensity(t_image, &t_density);
    EXPECT_EQ(t_density, 72);
    TQArrayRef t_metadata = nullptr;
    TQCanvasImageGetMetadata(t_image, &t_metadata);
    ASSERT_NE(Keep(t_metadata), nullptr) << TakeError();
    EXPECT_EQ(TQArrayGetCount(t_metadata), 0u);
}

class CanvasImageFiles : public stacktest::StackFixture, public canvastest::ValueKeeper
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        m_saved_system = g_system_interface;
        g_system_interface = &m_system;
    }
    void TearDown() override
    {
        g_system_interface = m_saved_system;
        TQObjectHandleAssign(g_default_stack, nullptr);
        EXPECT_FALSE(TQErrorIsPending()) << TakeError();
        StackFixture::TearDown();
    }
    std::string MakeWithPath(const std::string &path)
    {
        TQStringRef t_path = nullptr;
        EXPECT_TRUE(TQStringCreateWithCString(path.c_str(), t_path));
        TQValueRef t_image = nullptr;
        TQCanvasImageMakeWithPath(static_cast<TQStringRef>(Keep(t_path)), &t_image);
        if (t_image == nullptr)
            return TakeError();
        return Describe(Keep(t_image));
    }

    testsupport::PlatformSystemInterface m_system;
    TQSystemInterface *m_saved_system = nullptr;
};

TEST_F(CanvasImageFiles, RelativePathsAreFoundBesideTheDefaultStack)
{
    EXPECT_EQ(MakeWithPath("pic.ppm"), "no default stack");

    testsupport::TempFolder t_folder("canvas-images");
    // A 2 x 1 netpbm picture.
    testsupport::WriteFile(t_folder.path + "/pic.ppm", std::string("P6 2 1 255\n", 11) + std::string(6, '\x7f'));
    TQStack *t_main = MainStack("Main");
    stacktest::Card *t_card = AddCard(t_main, "one");
    (void)t_main->setCurrentCard(t_card, false, false);
    TQStringRef t_file = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString((t_folder.path + "/main.kwxs").c_str(), t_file));
    t_main->setFileName(static_cast<TQStringRef>(Keep(t_file)));
    TQObjectHandleAssign(g_default_stack, t_main);

    EXPECT_EQ(MakeWithPath("pic.ppm"), "<image 2x1>");
    EXPECT_EQ(MakeWithPath(t_folder.path + "/pic.ppm"), "<image 2x1>");
    const char *kReferenced = "Unable to create image from reference.";
    EXPECT_EQ(MakeWithPath(t_folder.path + "/missing.ppm"), kReferenced);
    EXPECT_EQ(MakeWithPath("missing.ppm"), kReferenced);
}

}  // namespace
