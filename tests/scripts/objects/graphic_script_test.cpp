// Scripts that create graphics and set and read their properties and
// gradients, run by the program.

#include "tests/support/script-run-support.h"

#include <fstream>
#include <iterator>

namespace
{

using namespace script_run;

// Returns the whole content of a file as one string. A file that cannot be opened gives an empty
// string and no error, so a caller that compares two files has to check that the content is not
// empty.
std::string FileBytes(const std::string &path)
{
    // Binary mode keeps line ends from being translated on platforms that do so, which a byte for
    // byte comparison depends on.
    std::ifstream t_stream(path, std::ios::binary);
    // The stream buffer iterators take characters unformatted, so white space and zero bytes are
    // kept. The default constructed iterator marks the end, and a stream that failed to open
    // equals it at once.
    return std::string(std::istreambuf_iterator<char>(t_stream), std::istreambuf_iterator<char>());
}

// A stack of graphics of every kind saves, opens again with what was set,
// and saves again to the same bytes.
TEST(GraphicScript, StackOfGraphicsSavesAndLoadsByteExact)
{
    // Both script runs work in this one folder: the second opens the stack file that the first one
    // saved there.
    ScratchFolder t_folder;
    // Stops the test here, since with an empty folder path the names below would become
    // "/shapes.kwx" and "/again.kwx" at the root of the file system.
    ASSERT_FALSE(t_folder.path.empty());
    std::string t_first = t_folder.path + "/shapes.kwx";
    // The second save goes to a name of its own, so that the first file stays as it was for the
    // comparison at the end.
    std::string t_second = t_folder.path + "/again.kwx";
    // The values are chosen so that a loss or a swap shows. The four margins all differ, the two
    // returns in a row put an empty line between the second and third points, and just one of the
    // two ramp stops has a fourth number. The brackets around the result make an empty result
    // visible in the output.
    Outcome t_save = RunScriptIn(
        t_folder.path,
        "script \"Saver\"\n" +
            StartUp("  create stack \"Shapes\"\n"
                    "  set the defaultStack to \"Shapes\"\n"
                    "  create graphic \"poly\"\n"
                    "  set the style of graphic \"poly\" to \"polygon\"\n"
                    "  set the points of graphic \"poly\" to \"10,10\" & return & \"60,10\" & return & return & "
                    "\"30,40\"\n"
                    "  set the markerPoints of graphic \"poly\" to \"-2,-2\" & return & \"2,2\"\n"
                    "  set the dashes of graphic \"poly\" to \"4,2\"\n"
                    "  set the label of graphic \"poly\" to \"Etikett\"\n"
                    "  set the miterLimit of graphic \"poly\" to 4.5\n"
                    "  set the margins of graphic \"poly\" to \"1,2,3,5\"\n"
                    "  set the fillGradient[\"ramp\"] of graphic \"poly\" to \"0,255,0,0\" & return & "
                    "\"1,0,0,255,128\"\n"
                    "  set the strokeGradient[\"type\"] of graphic \"poly\" to \"radial\"\n"
                    "  create graphic \"oval\"\n"
                    "  set the style of graphic \"oval\" to \"oval\"\n"
                    "  set the arcAngle of graphic \"oval\" to 120\n"
                    "  create graphic \"line\"\n"
                    "  set the style of graphic \"line\" to \"line\"\n"
                    "  set the points of graphic \"line\" to \"0,0\" & return & \"40,30\"\n"
                    "  set the endArrow of graphic \"line\" to true\n"
                    "  save stack \"Shapes\" as \"" + t_first + "\"\n"
                    "  put \"[\" & the result & \"]\"\n"
                    "  quit 0\n"),
        nullptr, "save.kwxs");
    // Empty brackets mean that the save left nothing in the result. This is checked before the
    // loader runs, because everything after it rests on the saved file.
    ExpectCleanRun(t_save, "[]\n");
    // The loader sets none of the properties it prints, so what was set in the first script can
    // reach its output through the stack file alone. It then saves the loaded stack under the
    // second name.
    Outcome t_load = RunScriptIn(
        t_folder.path,
        "script \"Loader\"\n" +
            StartUp("  go stack \"" + t_first + "\"\n"
                    "  put the number of graphics\n"
                    "  put the points of graphic \"poly\"\n"
                    "  put the fillGradient[\"ramp\"] of graphic \"poly\"\n"
                    "  put the strokeGradient[\"type\"] of graphic \"poly\" && the arcAngle of graphic \"oval\" "
                    "&& the margins of graphic \"poly\" && the label of graphic \"poly\" && the dashes of graphic "
                    "\"poly\" && the miterLimit of graphic \"poly\"\n"
                    "  put the endArrow of graphic \"line\" && the points of graphic \"line\"\n"
                    "  save stack \"Shapes\" as \"" + t_second + "\"\n"
                    "  quit 0\n"),
        nullptr, "load.kwxs");
    // The 3 counts the graphics poly, oval and line. The empty line among the points of poly
    // survives, and ramp offsets come back with five decimals, so "0,255,0,0" reads as
    // "0.00000,255,0,0". The fourth number of the second stop, 128, is kept, and the first stop
    // gains none. In the last two lines "true" shares a line with the first point because && joins
    // with a space.
    ExpectCleanRun(t_load, "3\n10,10\n60,10\n\n30,40\n"
                           "0.00000,255,0,0\n1.00000,0,0,255,128\n"
                           "radial 120 1,2,3,5 Etikett 4,2 4.5\n"
                           "true 0,0\n40,30\n");
    std::string t_bytes = FileBytes(t_first);
    // Without this check two files that could not be read would both give empty strings and pass
    // as equal.
    EXPECT_FALSE(t_bytes.empty());
    // This also covers what the loader does not print, such as the markerPoints: if the first file
    // holds them and loading drops them, the second file differs.
    EXPECT_EQ(FileBytes(t_second), t_bytes);
}

// One graphic goes through the whole script, so each printed line depends on the settings made
// before it. The script covers the values a new graphic starts with, style names that read back
// differently, numbers brought into range, and a dash list that is refused.
TEST(GraphicScript, StylesClampsAndErrors)
{
    // The angles are set after the style has gone back to "oval", and so replace the 90 that the
    // "arc" style left behind. The try block lets the script go on after the refused dashes and
    // prints just the first item of the error's first line, so the rest of the error text is not
    // pinned down.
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
    // The style "arc" reads back as "oval" with an arcAngle of 90. Out of range numbers are
    // changed and raise no error: polySides 2 becomes 3, angle -90 wraps to a startAngle of 270,
    // and arcAngle 400 stops at 360. The dash length 300 raises an error whose first item is 233,
    // while "0,0" is accepted and reads back as empty, the same as no dashes.
    ExpectCleanRun(t_outcome, "rectangle 1 360 false\n"
                              "oval 90\n"
                              "text\n"
                              "3 270 360\n"
                              "233\n"
                              "[]\n"
                              "4,2\n");
}

// Follows how a gradient and a plain backColor displace each other. Setting the ramp empties the
// backColor, and setting a backColor later empties the whole gradient array.
TEST(GraphicScript, GradientRampAndKeys)
{
    // The rectangle is set before the ramp because the gradient's from, to and via points, which
    // the script leaves unset, are expected at places that fit this rectangle. The second ramp is
    // given with its offsets out of order, 0.5 before 0.2, to show that they are sorted.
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
    // For the rectangle 0,0,100,40 the from point is the centre, 50,20. The to point lies 37 to
    // its right, three quarters of the half width 50 with the fraction dropped, and via lies 15
    // below it, three quarters of the half height 20. A repeat of 0 reads back as 1. Sorting moves
    // whole stops, so the 128 stays with offset 0.5. An unknown key raises an error whose first
    // item is 664.
    ExpectCleanRun(t_outcome, "0.00000,255,0,0\n1.00000,0,0,255\n"
                              "linear 50,20 87,20 50,35\n"
                              "[]\n"
                              "1\n"
                              "0.20000,4,5,6\n0.50000,1,2,3,128\n"
                              "664\n"
                              "false normal\n"
                              "true\n");
}

// The three points are set while the graphic is not filled, and turning on filled afterwards must
// close the run.
TEST(GraphicScript, PolygonPointsCloseWhenFilled)
{
    // With a lineSize of 0 the rectangle is expected to be exactly the extent of the points, with
    // nothing added for the line's width.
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
    // The fourth point repeats the first, 10,10, and closes the polygon. The points span x 10 to
    // 50 and y 10 to 40, which gives the rectangle. Once the style is "oval" the points read back
    // as empty.
    ExpectCleanRun(t_outcome, "10,10\n50,10\n50,40\n10,10\n"
                              "10,10,50,40\n"
                              "[]\n");
}

// Two ovals whose rectangles overlap at a corner where neither has pixels.
TEST(GraphicScript, PixelIntersectionOfDrawnOvals)
{
    // Both ovals are circles of radius 50. With centres at 50,50 and 140,140 they are about 127
    // apart, more than the two radii together, so they do not touch although their rectangles
    // share the square from 90 to 100. Moving b to 60,60,160,160 puts its centre at 110,110, about
    // 85 away, and the circles overlap.
    Outcome t_outcome = RunScript("script \"G\"\n" +
                                  StartUp("  create stack \"W\"\n"
                                          "  go stack \"W\"\n"
                                          "  create graphic \"a\"\n"
                                          "  set the style of graphic \"a\" to \"oval\"\n"
                                          "  set the filled of graphic \"a\" to true\n"
                                          "  set the rect of graphic \"a\" to 0,0,100,100\n"
                                          "  create graphic \"b\"\n"
                                          "  set the style of graphic \"b\" to \"oval\"\n"
                                          "  set the filled of graphic \"b\" to true\n"
                                          "  set the rect of graphic \"b\" to 90,90,190,190\n"
                                          "  put intersect(graphic \"a\", graphic \"b\", \"bounds\") && "
                                          "intersect(graphic \"a\", graphic \"b\", \"pixels\")\n"
                                          "  set the rect of graphic \"b\" to 60,60,160,160\n"
                                          "  put intersect(graphic \"a\", graphic \"b\", \"pixels\")\n"
                                          "  quit 0\n"));
    // The first line holds the "bounds" answer and then the "pixels" answer for the same position,
    // so the two modes are seen to disagree.
    ExpectCleanRun(t_outcome, "true false\ntrue\n");
}

// Groups show their children's pixels: the same two ovals, each in a group
// fitted around it with its margins.
TEST(GraphicScript, PixelIntersectionOfGroupsOfOvals)
{
    // No rectangle is set for either group. The last answer can turn true only if group "gb" takes
    // in the new place of its graphic after the move.
    Outcome t_outcome = RunScript("script \"G\"\n" +
                                  StartUp("  create stack \"W\"\n"
                                          "  go stack \"W\"\n"
                                          "  create group \"ga\"\n"
                                          "  create graphic \"a\" in group \"ga\"\n"
                                          "  set the style of graphic \"a\" to \"oval\"\n"
                                          "  set the filled of graphic \"a\" to true\n"
                                          "  set the rect of graphic \"a\" to 0,0,100,100\n"
                                          "  create group \"gb\"\n"
                                          "  create graphic \"b\" in group \"gb\"\n"
                                          "  set the style of graphic \"b\" to \"oval\"\n"
                                          "  set the filled of graphic \"b\" to true\n"
                                          "  set the rect of graphic \"b\" to 90,90,190,190\n"
                                          "  put the rect of group \"gb\"\n"
                                          "  put intersect(group \"ga\", group \"gb\", \"bounds\") && "
                                          "intersect(group \"ga\", group \"gb\", \"pixels\")\n"
                                          "  set the rect of graphic \"b\" to 60,60,160,160\n"
                                          "  put intersect(group \"ga\", group \"gb\", \"pixels\")\n"
                                          "  quit 0\n"));
    // The graphic at 90,90,190,190 gives a group of 86,86,194,194, which is 4 more on each side.
    // The bounds of the two groups therefore overlap, while the pixels of the ovals inside them
    // still do not.
    ExpectCleanRun(t_outcome, "86,86,194,194\ntrue false\ntrue\n");
}

// Limits beyond any coordinate, and no number at all, keep the rectangle in
// range.
TEST(GraphicScript, HugeMiterLimitsStayInRange)
{
    // The huge limit is tested with a comparison against 1e299, so the expected output does not
    // depend on how such a number is written out. The points are read after both limits have been
    // set, to show that neither has moved them.
    Outcome t_outcome = RunScript("script \"G\"\n" +
                                  StartUp("  create graphic \"g\"\n"
                                          "  set the style of graphic \"g\" to \"polygon\"\n"
                                          "  set the joinStyle of graphic \"g\" to \"miter\"\n"
                                          "  set the points of graphic \"g\" to \"10,10\" & return & \"50,40\"\n"
                                          "  set the miterLimit of graphic \"g\" to 1e300\n"
                                          "  put the miterLimit of graphic \"g\" > 1e299\n"
                                          "  set the miterLimit of graphic \"g\" to 0.5\n"
                                          "  put the miterLimit of graphic \"g\" && the points of graphic \"g\"\n"
                                          "  quit 0\n"));
    // A miterLimit of 0.5 is raised to 1. The two points come back without a closing third one,
    // since this polygon was not filled.
    ExpectCleanRun(t_outcome, "true\n1 10,10\n50,40\n");
}

}  // namespace

namespace
{

using namespace script_run;

// The edit modes a script sets: a gradient mode only with its gradient, the
// polygon mode always, and the points a script sets while it lasts.
TEST(GraphicScript, EditModes)
{
    // The order of the steps matters, since each mode is set on top of the one before. Asking for
    // "strokeGradient" while "fillGradient" is in force shows that a mode without its gradient
    // ends the current mode and does not leave it standing.
    Outcome t_outcome = RunScript("script \"E\"\n" +
                                  StartUp("  create graphic \"g\"\n"
                                          "  set the style of graphic \"g\" to \"polygon\"\n"
                                          "  set the editMode of graphic \"g\" to \"fillGradient\"\n"
                                          "  put the editMode of graphic \"g\"\n"
                                          "  set the fillGradient[\"type\"] of graphic \"g\" to \"linear\"\n"
                                          "  set the editMode of graphic \"g\" to \"fillGradient\"\n"
                                          "  put the editMode of graphic \"g\"\n"
                                          "  set the editMode of graphic \"g\" to \"strokeGradient\"\n"
                                          "  put the editMode of graphic \"g\"\n"
                                          "  set the editMode of graphic \"g\" to \"polygon\"\n"
                                          "  set the points of graphic \"g\" to \"10,10\" & return & \"50,10\"\n"
                                          "  put the editMode of graphic \"g\" && the number of lines of the points "
                                          "of graphic \"g\"\n"
                                          "  try\n"
                                          "    set the editMode of graphic \"g\" to \"bogus\"\n"
                                          "  catch tError\n"
                                          "    put \"refused\"\n"
                                          "  end try\n"
                                          "  put the editMode of graphic \"g\"\n"
                                          "  quit 0\n"));
    // The first "none" comes before any gradient exists; setting just the type key is enough for
    // "fillgradient" to hold, which reads back in lower case. "polygon 2" shows both new points
    // while the mode lasts. An unknown mode name raises an error and, unlike a mode that lacks its
    // gradient, leaves "polygon" in force.
    ExpectCleanRun(t_outcome, "none\n"
                              "fillgradient\n"
                              "none\n"
                              "polygon 2\n"
                              "refused\n"
                              "polygon\n");
}

}  // namespace
