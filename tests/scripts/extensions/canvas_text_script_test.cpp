// A script loads a library that makes canvas effects and fonts: effects from
// property arrays the script builds, the module's errors as the script
// catches them, and text measured in a desktop font.

#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/script-run-support.h"

#include <string>

namespace
{

using script_run::ExpectCleanRun;
using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// Each catch block holds the only lines its try can print, so a call that fails to throw leaves
// lines out of the output and the comparison at the end no longer matches.
TEST(CanvasTextScript, EffectsAndFontsFromAScript)
{
    ScratchFolder t_scratch;
    ASSERT_FALSE(t_scratch.path.empty());
    const std::string t_module = t_scratch.path + "/canvas-text.kx";
    // The writer's ASSERT checks only return from the writer itself; this wrapper is what stops
    // the test before a script runs against a missing or half-written module.
    ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(t_module, {"canvas-text"}));
    // Effects are chosen by number: 3 answers as inner glow and 0 as color overlay, which refuses
    // the size that effect 4 accepts. The text at 32 points has to measure more than 1.8 times the
    // text at 16, not exactly twice, so that rounding in the font's metrics does not fail the
    // test.
    script_run::Outcome t_outcome = RunScriptIn(
        t_scratch.path,
        StartUp("  load extension from file \"" + t_module + "\"\n"
                "  put \"[\" & the result & \"]\"\n"
                // A number, not the text "10", which an effect refuses.
                "  put 10 + 0 into tProperties[\"Size\"]\n"
                "  put EffectSize(4, tProperties)\n"
                "  put EffectType(3, tProperties)\n"
                "  put \"Multiply\" into tBlend[\"blend mode\"]\n"
                "  put BlendModeOf(0, tBlend)\n"
                "  put 1 + 0 into tWrong[\"opacity\"]\n"
                "  try\n    get EffectSize(4, tWrong)\n  catch tError\n"
                "    put line 1 of tError is not empty\n"
                "    put offset(\"Unrecognised effect property\", tError) > 0\n  end try\n"
                "  try\n    get EffectSize(0, tProperties)\n  catch tError\n"
                "    put offset(\"not valid for effect type color overlay\", tError) > 0\n  end try\n"
                "  put TextBounds(\"DejaVu Sans\", false, 16, \"Hello\") into tSmall\n"
                "  put TextBounds(\"DejaVu Sans\", false, 32, \"Hello\") into tLarge\n"
                "  put tSmall[1] > 20 and tSmall[2] > 10\n"
                "  put tLarge[1] > 1.8 * tSmall[1] and tLarge[2] > 1.8 * tSmall[2]\n"
                "  put ResizedFont(\"DejaVu Sans\", true, 12, 20) into tResized\n"
                "  put tResized[1] && tResized[2]\n"
                "  put 10 into tText[\"size\"]\n"
                "  try\n    get EffectSize(4, tText)\n  catch tError\n"
                "    put offset(\"Invalid value for effect property\", tError) > 0\n  end try\n"
                "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // Of the five single "true" lines after "multiply", two come from the unknown property, one
    // from the size given to a color overlay and two from the text measurements.
    ExpectCleanRun(t_outcome, "[]\n10\ninner glow\nmultiply\ntrue\ntrue\ntrue\ntrue\ntrue\n20 true\ntrue\n");
}

}  // namespace
