// Scripts that set and read bitmap effects and the pixel-scale properties,
// run by the program.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// A group stands for any control; the effect goes over as a whole array.
TEST(DrawingPropertiesScript, DropShadowSetAndRead)
{
    // tShadow holds nothing but "size" when it is set, so the other keys read back into tRead were
    // filled in by the engine. The second half sends that read array back with one key changed,
    // which shows that what is read can be set again. The key is written as "blendmode" and read
    // as "blendMode"; both spellings reach the same value. The try block lets the script go on
    // after "screen" is refused and prints the first item of the error; were "screen" accepted,
    // that line would be missing from the output.
    Outcome t_outcome = RunScript("script \"Fx\"\n" +
                                  StartUp("  create group \"g\"\n"
                                          "  put the dropShadow of group \"g\" is empty\n"
                                          "  put 9 into tShadow[\"size\"]\n"
                                          "  set the dropShadow of group \"g\" to tShadow\n"
                                          "  put the dropShadow of group \"g\" into tRead\n"
                                          "  put tRead[\"size\"] && tRead[\"opacity\"] && tRead[\"filter\"]\n"
                                          "  put tRead[\"angle\"] && tRead[\"distance\"] && tRead[\"knockout\"]\n"
                                          "  put \"colordodge\" into tRead[\"blendmode\"]\n"
                                          "  set the dropShadow of group \"g\" to tRead\n"
                                          "  put the dropShadow of group \"g\" into tRead\n"
                                          "  put tRead[\"blendMode\"] && tRead[\"size\"]\n"
                                          "  put \"screen\" into tRead[\"blendmode\"]\n"
                                          "  try\n"
                                          "    set the dropShadow of group \"g\" to tRead\n"
                                          "  catch tError\n"
                                          "    put item 1 of line 1 of tError\n"
                                          "  end try\n"
                                          "  set the dropShadow of group \"g\" to empty\n"
                                          "  put the dropShadow of group \"g\" is empty\n"
                                          "  quit 0\n"));
    EXPECT_EQ(t_outcome.out, "true\n"
                             "9 191 box3pass\n"
                             "60 5 true\n"
                             "colordodge 9\n"
                             "855\n"
                             "true\n");
    // The refusal is caught inside the script, so no error text may be left over.
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 0);
}

// A script moves, hides, recolours and re-layers a control, locked and not:
// each change goes through the layer redraw. Without a window there are no
// pixels to see; the control reads back what was set.
TEST(DrawingPropertiesScript, ControlChangesRedrawThroughTheirLayers)
{
    // The first rect, the hide, the colour and the show fall between lock and unlock; the
    // layerMode, the ink and the last rect are set with the screen unlocked. The ink is set but
    // not read back.
    Outcome t_outcome = RunScript("script \"Layers\"\n" +
                                  StartUp("  create group \"g\"\n"
                                          "  set the rect of group \"g\" to 10,10,110,60\n"
                                          "  lock screen\n"
                                          "  set the rect of group \"g\" to 20,30,90,80\n"
                                          "  hide group \"g\"\n"
                                          "  set the backColor of group \"g\" to \"red\"\n"
                                          "  show group \"g\"\n"
                                          "  unlock screen\n"
                                          "  set the layerMode of group \"g\" to \"dynamic\"\n"
                                          "  set the ink of group \"g\" to \"blend\"\n"
                                          "  set the rect of group \"g\" to 0,0,50,50\n"
                                          "  put the rect of group \"g\" && the visible of group \"g\"\n"
                                          "  put the layerMode of group \"g\" && the backColor of group \"g\"\n"
                                          "  quit 0\n"));
    // The last rect wins: 20,30,90,80 here would mean that the change after the unlock was lost.
    // "true" needs the show to undo the hide while the screen is locked. The colour comes back as
    // the name it was set with.
    EXPECT_EQ(t_outcome.out, "0,0,50,50 true\n"
                             "dynamic red\n");
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 0);
}

// Linux has one scale and cannot change it.
TEST(DrawingPropertiesScript, PixelScaleOnLinux)
{
    // Each set has its own try block, since an error leaves the block at once and would skip any
    // set after it. The scale is read before and after, to show that refused sets leave it alone.
    Outcome t_outcome = RunScript("script \"Scale\"\n" +
                                  StartUp("  put the pixelScale && the systemPixelScale && the usePixelScaling\n"
                                          "  try\n"
                                          "    set the usePixelScaling to true\n"
                                          "  catch tError\n"
                                          "    put item 1 of line 1 of tError\n"
                                          "  end try\n"
                                          "  try\n"
                                          "    set the pixelScale to 2\n"
                                          "  catch tError\n"
                                          "    put item 1 of line 1 of tError\n"
                                          "  end try\n"
                                          "  try\n"
                                          "    set the pixelScale to 0\n"
                                          "  catch tError\n"
                                          "    put item 1 of line 1 of tError\n"
                                          "  end try\n"
                                          "  put the pixelScale\n"
                                          "  quit 0\n"));
    // 804 answers the set of usePixelScaling, 803 the scale of 2 and 801 the scale of 0, so a zero
    // scale is told apart from one that merely cannot be set. The closing 1 is the scale
    // unchanged.
    EXPECT_EQ(t_outcome.out, "1 1 false\n804\n803\n801\n1\n");
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 0);
}

} // namespace
