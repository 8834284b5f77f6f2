// Extension code draws on an off-screen canvas through the canvas module and
// hands its pixels to the script that loaded it, which saves them: the
// picture matches its reference image within a small tolerance.

#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/script-run-support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

constexpr int kWidth = 24;
constexpr int kHeight = 16;
// Antialiased edges may differ by a little between Cairo versions.
constexpr int kTolerance = 24;

std::vector<uint8_t> ReadFile(const std::string &path)
{
    std::ifstream t_file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(t_file)), std::istreambuf_iterator<char>());
}

// The red, green and blue bytes of a binary PPM of the expected size.
std::vector<uint8_t> ReadReference(const std::string &path)
{
    std::vector<uint8_t> t_bytes = ReadFile(path);
    std::string t_header = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    if (t_bytes.size() != t_header.size() + kWidth * kHeight * 3 ||
        std::string(t_bytes.begin(), t_bytes.begin() + std::ptrdiff_t(t_header.size())) != t_header)
        return {};
    return std::vector<uint8_t>(t_bytes.begin() + std::ptrdiff_t(t_header.size()), t_bytes.end());
}

TEST(CanvasModuleScript, ExtensionCodeDrawsAPictureOffScreenAndReturnsItsPixels)
{
    ScratchFolder t_scratch;
    ASSERT_FALSE(t_scratch.path.empty());
    const std::string t_module = t_scratch.path + "/canvas.kx";
    const std::string t_pixels = t_scratch.path + "/picture.bin";
    ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(t_module, {"canvas"}));
    script_run::Outcome t_outcome =
        RunScriptIn(t_scratch.path, StartUp("  load extension from file \"" + t_module + "\"\n"
                                            "  put \"[\" & the result & \"]\"\n"
                                            "  put DrawPicture() into tPixels\n"
                                            "  put tPixels into URL (\"binfile:" + t_pixels + "\")\n"
                                            "  put the length of tPixels\n"
                                            "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.out, "[]\n" + std::to_string(kWidth * kHeight * 4) + "\n");
    EXPECT_EQ(t_outcome.status, 0);

    const std::vector<uint8_t> t_reference =
        ReadReference(std::string(RUNVANE_SOURCE_DIR) + "/tests/scripts/extensions/fixtures/canvas-picture.ppm");
    ASSERT_EQ(t_reference.size(), size_t(kWidth * kHeight * 3));
    // Each pixel as alpha, red, green, blue bytes.
    const std::vector<uint8_t> t_picture = ReadFile(t_pixels);
    ASSERT_EQ(t_picture.size(), size_t(kWidth * kHeight * 4));
    int t_off = 0;
    std::ostringstream t_first;
    for (int i = 0; i < kWidth * kHeight; i++)
    {
        bool t_near = t_picture[size_t(i) * 4] == 255;
        for (int c = 0; c < 3; c++)
            t_near = t_near && std::abs(int(t_picture[size_t(i) * 4 + 1 + size_t(c)]) -
                                        int(t_reference[size_t(i) * 3 + size_t(c)])) <= kTolerance;
        if (!t_near && t_off++ == 0)
            t_first << "first at (" << i % kWidth << ", " << i / kWidth << ")";
    }
    EXPECT_EQ(t_off, 0) << t_first.str();
}

}  // namespace
