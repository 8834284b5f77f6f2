// A script loads a library that makes canvas gradients, transforms, images
// and patterns: a gradient's type set by name, a rotation's decomposition,
// pixels given in the scripts' byte order and read back, a pattern's
// transform, and the module's errors as the script catches them.

#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/script-run-support.h"

#include <string>

namespace
{

using script_run::ExpectCleanRun;
using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

TEST(CanvasPaintsScript, GradientsTransformsImagesAndPatternsFromAScript)
{
    ScratchFolder t_scratch;
    ASSERT_FALSE(t_scratch.path.empty());
    const std::string t_module = t_scratch.path + "/canvas-paints.kx";
    ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(t_module, {"canvas-paints"}));
    // Whether the call throws an error whose text holds the message.
    auto t_throws = [](const std::string &call, const std::string &message) {
        return "  try\n    get " + call + "\n    put \"no error\"\n  catch tError\n    put offset(\"" + message +
               "\", tError) > 0\n  end try\n";
    };
    script_run::Outcome t_outcome = RunScriptIn(
        t_scratch.path,
        StartUp("  load extension from file \"" + t_module + "\"\n"
                "  put \"[\" & the result & \"]\"\n"
                "  put GradientTypeAfter(\"RADIAL\", 0, 1)\n" +
                t_throws("GradientTypeAfter(\"linear\", 0.5, 0.2)", "in order of increasing offset") +
                t_throws("GradientTypeAfter(\"linear\", 0, 1.5)", "offset must be between 0 and 1") +
                t_throws("GradientTypeAfter(\"cone\", 0, 1)", "Unrecognised gradient type.") +
                // Numbers, not texts: list elements must be numbers.
                "  put 2 + 0 into tScale[1]\n  put 3 + 0 into tScale[2]\n"
                "  put RotationWithScale(90, tScale) into tParts\n"
                "  put round(tParts[1]) && round(tParts[2][1]) && round(tParts[2][2])\n"
                // Two pixels: opaque red, then half-transparent blue (alpha,
                // red, green, blue bytes).
                "  put numToByte(255) & numToByte(255) & numToByte(0) & numToByte(0) into tPixels\n"
                "  put numToByte(128) & numToByte(0) & numToByte(0) & numToByte(255) after tPixels\n"
                "  put 1.6 + 0 into tSize[1]\n  put 1 + 0 into tSize[2]\n"
                "  put ImageWidth(tSize, tPixels)\n"
                "  put (ImagePixels(tSize, tPixels) = tPixels)\n"
                "  put 0 + 0 into tEmpty[1]\n  put 1 + 0 into tEmpty[2]\n" +
                t_throws("ImageWidth(tEmpty, tPixels)", "Unable to create image with pixels.") +
                "  put PatternMatrix(tSize, tPixels, 10, 0, 90) into tMatrix\n"
                "  repeat with i = 1 to 6\n    put round(tMatrix[i]) & space after tLine\n  end repeat\n"
                "  put tLine\n"
                "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "[]\nradial\ntrue\ntrue\ntrue\n90 2 3\n2\ntrue\ntrue\n0 1 -1 0 10 0 \n");
}

}  // namespace
