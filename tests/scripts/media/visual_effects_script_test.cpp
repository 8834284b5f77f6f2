// Visual effects and the stack view as a script sees them without windows:
// queued effects go with the change they were queued for, and the view and
// compositor properties read back what they were given.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// None of the printed lines shows an effect itself. The test holds because the script gets past
// every effect statement, and the card, lockMessages and lockScreen read afterwards are what they
// would be with no effect queued.
TEST(VisualEffectsScript, EffectsWithoutAWindowAreDroppedWithTheirChange)
{
    // The effectRate is read before it is set, so 2000 is the value a fresh run starts with. Two
    // effects are queued before a single "go", so both belong to that one card change.
    Outcome t_outcome = RunScript(
        "script \"Fx\"\n" +
        StartUp("  create card \"two\"\n"
                "  go card 1\n"
                "  put the effectRate\n"
                "  set the effectRate to 500\n"
                "  put the effectRate\n"
                "  visual effect dissolve very fast\n"
                "  visual effect wipe left to black with sound \"bell\"\n"
                "  go card \"two\"\n"
                "  put the short name of this card && the lockMessages\n"
                // Queued for the unlock, played on the default stack.
                "  lock screen\n"
                "  visual effect iris open\n"
                "  unlock screen\n"
                "  put the lockScreen\n"
                "  lock screen\n"
                "  unlock screen with visual effect barn door close slowly\n"
                "  go card 1\n"
                "  put the number of this card\n"
                "  quit 0\n"));
    // "two false" shows that the "go" arrived with messages still unlocked. The lone "false" is
    // the lockScreen after the first lock and unlock pair, so the queued iris did not keep the
    // screen locked.
    ExpectCleanRun(t_outcome, "2000\n"
                              "500\n"
                              "two false\n"
                              "false\n"
                              "1\n");
}

// Effect words that also name properties ("zoom", "scroll") and an "else"
// after an effect or a "go" on one line are read as the words they are.
TEST(VisualEffectsScript, EffectWordsThatNamePropertiesAndOneLineIfs)
{
    // In the first one-line "if" the card number is 2, so "go card 1" runs and 1 is printed. In
    // the last two the condition is false, so their lines appear only if "next" and "dissolve" end
    // their commands before "else".
    Outcome t_outcome = RunScript(
        "script \"Words\"\n" +
        StartUp("  create card \"two\"\n"
                "  go card 1\n"
                "  visual effect zoom with sound \"x\" and level 5\n"
                "  visual effect scroll left slowly\n"
                "  visual effect zoom open\n"
                "  go card \"two\"\n"
                "  put the short name of this card\n"
                "  if the number of this card is 2 then go card 1 else go card 2\n"
                "  put the number of this card\n"
                "  if false then go next else put \"else taken\"\n"
                "  if false then visual effect dissolve else put \"no effect\"\n"
                "  quit 0\n"));
    ExpectCleanRun(t_outcome, "two\n"
                              "1\n"
                              "else taken\n"
                              "no effect\n");
}

// The order of the steps matters: each read shows what the settings before it left behind,
// including values the script never set itself.
TEST(VisualEffectsScript, CompositorAndViewProperties)
{
    // The "try" stands inside the loop so that each of the three types gets its turn; around the
    // loop, the first error would end it. Only item 1 of the error is printed, which keeps the
    // rest of its text out of the comparison.
    Outcome t_outcome = RunScript(
        "script \"View\"\n" +
        StartUp("  put the acceleratedRendering of this stack\n"
                "  put \"[\" & the compositorCacheLimit of this stack & \"]\"\n"
                "  set the acceleratedRendering of this stack to true\n"
                "  put the acceleratedRendering of this stack && the compositorType of this stack\n"
                "  put the compositorCacheLimit of this stack && the compositorTileSize of this stack\n"
                "  set the compositorTileSize of this stack to 64\n"
                "  put the compositorTileSize of this stack\n"
                "  try\n"
                "    set the compositorTileSize of this stack to 48\n"
                "  catch e\n"
                "    put item 1 of e\n"
                "  end try\n"
                "  repeat for each item t in \"opengl,CoreGraphics,Dynamic OpenGL\"\n"
                "    try\n"
                "      set the compositorType of this stack to t\n"
                "    catch e\n"
                "      put item 1 of e\n"
                "    end try\n"
                "  end repeat\n"
                "  set the compositorType of this stack to empty\n"
                "  put the acceleratedRendering of this stack && \"[\" & the compositorTileSize of this stack & \"]\"\n"
                "  set the compositorType of this stack to \"Software\"\n"
                "  put the compositorCacheLimit of this stack\n"
                "  set the fullscreenMode of this stack to \"letterbox\"\n"
                "  put the fullscreenMode of this stack\n"
                "  set the rect of this stack to 100,100,500,400\n"
                "  set the scaleFactor of this stack to 2\n"
                "  put the scaleFactor of this stack && the rect of this stack\n"
                "  quit 0\n"));
    // Switching acceleratedRendering on fills in Software, a limit of 33554432 (32 x 1024 x 1024)
    // and tiles of 32. An empty compositorType turns it off again and empties the tile size.
    // Naming "Software" directly gives a different limit, 4194304 (4 x 1024 x 1024). The rect
    // reads back unscaled although the scaleFactor is 2.
    ExpectCleanRun(t_outcome, "false\n"
                              "[]\n"
                              "true Software\n"
                              "33554432 32\n"
                              "64\n"
                              "744\n"
                              "746\n"
                              "746\n"
                              "746\n"
                              "false []\n"
                              "4194304\n"
                              "letterbox\n"
                              "2 100,100,500,400\n");
}

}  // namespace
