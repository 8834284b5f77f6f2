// Scripts that create graphics and set and read their properties and
// gradients, run by the program.

#include "script-run-support.h"

namespace
{

using namespace script_run;

// Most steps here pair a value outside the property's range with a read-back, so what is tested is
// the stored value and not the one the script wrote. The graphic is shared by the whole script, so
// a step inherits what the earlier ones left behind.
TEST(GraphicScript, StylesClampsAndErrors)
{
    // Setting the style to "arc" is a shorthand: it reads back as "oval" with the arcAngle at 90
    // instead of the initial 360. The polySides are set while the style is "text" and read after
    // it has become "oval", so the number has to outlive a change of style. The dashes of "300"
    // must throw, since the line holding the error number is printed only inside the catch block.
    Outcome t_outcome = RunScript("script \"G\"\n" +
                                  StartUp("  create graphic \"g\"\n"
                                          "  put the style of graphic \"g\" && the lineSize of graphic \"g\" && "
                                          "the arcAngle of graphic \"g\" && the filled of graphic \"g\"\n"
                                          "  set the style of graphic \"g\" to \"arc\"\n"
                                          "  put the style of graphic \"g\" && the arcAngle of graphic \"g\"\n"
                                          "  set the style of graphic \"g\" to \"text\"\n"
                                          "  put the style of graphic \"g\"\n"
                                          "  set the polySides of graphic \"g\" to 2\n"
                                          "  set the style of graphic \"g\" to \"oval\"\n"
                                          "  set the angle of graphic \"g\" to -90\n"
                                          "  set the arcAngle of graphic \"g\" to 400\n"
                                          "  put the polySides of graphic \"g\" && the startAngle of graphic \"g\" && "
                                          "the arcAngle of graphic \"g\"\n"
                                          "  try\n"
                                          "    set the dashes of graphic \"g\" to \"300\"\n"
                                          "  catch tError\n"
                                          "    put item 1 of line 1 of tError\n"
                                          "  end try\n"
                                          "  set the dashes of graphic \"g\" to \"0,0\"\n"
                                          "  put \"[\" & the dashes of graphic \"g\" & \"]\"\n"
                                          "  set the dashes of graphic \"g\" to \"4,2\"\n"
                                          "  put the dashes of graphic \"g\"\n"
                                          "  quit 0\n"));
    // One line for each put, in script order. In the fourth, 2 sides are raised to 3, an angle of
    // -90 wraps round to 270 (360 - 90), and an arcAngle of 400 is held at 360. The brackets make
    // an empty value visible: dashes of "0,0" are stored as no dashes at all, while "4,2" comes
    // back unchanged.
    ExpectCleanRun(t_outcome, "rectangle 1 360 false\n"
                              "oval 90\n"
                              "text\n"
                              "3 270 360\n"
                              "233\n"
                              "[]\n"
                              "4,2\n");
}

// The fill is either a plain colour or a gradient: setting the ramp empties the backColor, and
// setting the backColor later empties the whole gradient array. The script sets red before the
// ramp and blue at the end to see both directions.
TEST(GraphicScript, GradientRampAndKeys)
{
    // Setting the ramp alone is enough to make a gradient; type, from, to and via are then read
    // without having been set, which shows their defaults. The second ramp is given with its stops
    // out of order, one with an alpha and one without.
    Outcome t_outcome = RunScript(
        "script \"G\"\n" +
        StartUp("  create graphic \"g\"\n"
                "  set the rect of graphic \"g\" to 0,0,100,40\n"
                "  set the backColor of graphic \"g\" to \"red\"\n"
                "  set the fillGradient[\"ramp\"] of graphic \"g\" to \"0,255,0,0\" & return & \"1,0,0,255\"\n"
                "  put the fillGradient[\"ramp\"] of graphic \"g\"\n"
                "  put the fillGradient[\"type\"] of graphic \"g\" && the fillGradient[\"from\"] of graphic \"g\" "
                "&& the fillGradient[\"to\"] of graphic \"g\" && the fillGradient[\"via\"] of graphic \"g\"\n"
                "  put \"[\" & the backColor of graphic \"g\" & \"]\"\n"
                "  set the fillGradient[\"repeat\"] of graphic \"g\" to 0\n"
                "  put the fillGradient[\"repeat\"] of graphic \"g\"\n"
                "  set the fillGradient[\"ramp\"] of graphic \"g\" to \"0.5,1,2,3,128\" & return & \"0.2,4,5,6\"\n"
                "  put the fillGradient[\"ramp\"] of graphic \"g\"\n"
                "  try\n"
                "    put the fillGradient[\"bogus\"] of graphic \"g\"\n"
                "  catch tError\n"
                "    put item 1 of line 1 of tError\n"
                "  end try\n"
                "  put the fillGradient of graphic \"g\" into tArray\n"
                "  put tArray[\"mirror\"] && tArray[\"quality\"]\n"
                "  set the backColor of graphic \"g\" to \"blue\"\n"
                "  put the fillGradient of graphic \"g\" is empty\n"
                "  quit 0\n"));
    // The default points follow from the rect 0,0,100,40: from is its centre 50,20, to lies 37 to
    // the right (three eighths of 100, cut to a whole number) and via 15 below (three eighths of
    // 40). A repeat of 0 is raised to 1. The stops come back sorted by offset with five decimals,
    // and the alpha is written only for the stop that was given one. An unknown key throws 664.
    ExpectCleanRun(t_outcome, "0.00000,255,0,0\n1.00000,0,0,255\n"
                              "linear 50,20 87,20 50,35\n"
                              "[]\n"
                              "1\n"
                              "0.20000,4,5,6\n0.50000,1,2,3,128\n"
                              "664\n"
                              "false normal\n"
                              "true\n");
}

// The points are set while the graphic is still unfilled, and filled is turned on afterwards, so
// the closing point must appear without the script setting the points again.
TEST(GraphicScript, PolygonPointsCloseWhenFilled)
{
    // The lineSize of 0 keeps the line's thickness out of the rect, which can then be compared
    // with the bare points.
    Outcome t_outcome = RunScript("script \"G\"\n" +
                                  StartUp("  create graphic \"g\"\n"
                                          "  set the style of graphic \"g\" to \"polygon\"\n"
                                          "  set the lineSize of graphic \"g\" to 0\n"
                                          "  set the points of graphic \"g\" to \"10,10\" & return & \"50,10\" & "
                                          "return & \"50,40\"\n"
                                          "  set the filled of graphic \"g\" to true\n"
                                          "  put the points of graphic \"g\"\n"
                                          "  put the rect of graphic \"g\"\n"
                                          "  set the style of graphic \"g\" to \"oval\"\n"
                                          "  put \"[\" & the points of graphic \"g\" & \"]\"\n"
                                          "  quit 0\n"));
    // Three points go in and four come out, the last repeating the first, 10,10. The rect spans x
    // from 10 to 50 and y from 10 to 40. Once the style is "oval" the points read as empty.
    ExpectCleanRun(t_outcome, "10,10\n50,10\n50,40\n10,10\n"
                              "10,10,50,40\n"
                              "[]\n");
}

}  // namespace
