// Scripts that read and set the paint-tool global properties and reset
// them, run by the program.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// Runs one script in the program and compares its whole printed output, so each put must match one
// expected line in order. State carries over between steps: the limits are tried on values left by
// earlier lines, and the reset comes after most properties have been changed.
TEST(PaintGlobalsScript, DefaultsLimitsAndReset)
{
    // Single quotes stand in for double quotes, so a statement can be passed inside a script
    // string; tryIt swaps them back before running it with do. It prints "no error" or the first
    // item of the error's first line, which is the number the expected output lists.
    const std::string t_handlers = "on tryIt t\n"
                                   "  replace \"'\" with quote in t\n"
                                   "  try\n"
                                   "    do t\n"
                                   "    put \"no error\"\n"
                                   "  catch e\n"
                                   "    put item 1 of line 1 of e\n"
                                   "  end try\n"
                                   "end tryIt\n";
    // The dashes go back to "3,4" before the failing attempt because "0,0" has just emptied them;
    // otherwise a kept value could not be told from a cleared one.
    Outcome t_outcome = RunScript(StartUp(
        "  put the brush && the eraser && the spray && the paintCompression && the polySides && the lineSize"
        " && the grid && the gridSize\n"
        "  set the startAngle to 400\n"
        "  set the arcAngle to 360\n"
        "  put the startAngle && the arcAngle\n"
        "  set the arcAngle to 361\n"
        "  set the polySides to 1\n"
        "  put the arcAngle && the polySides\n"
        "  set the dashes to \"3,4\"\n"
        "  put the dashes\n"
        "  set the dashes to \"0,0\"\n"
        "  put the dashes is empty\n"
        "  set the dashes to \"3,4\"\n"
        "  tryIt \"set the dashes to '4,256'\"\n"
        "  put the dashes\n"
        // No image 103 and no pattern image 141 exist without a stack that holds them.
        "  tryIt \"set the brush to 3\"\n"
        "  tryIt \"set the brushPattern to 5\"\n"
        "  put the brushPattern is empty\n"
        "  set the fillBack to \"red\"\n"
        "  put the fillBack is empty\n"
        "  set the brushColor to \"red\"\n"
        "  put the brushColor\n"
        "  set the gridSize to 0\n"
        "  set the slices to 1\n"
        "  put the gridSize && the slices\n"
        "  reset paint\n"
        "  put the brush && the spray && the eraser && the polySides && the grid && the gridSize && the lineSize"
        " && the brushColor && the penColor\n"
        "  set the paintCompression to \"png\"\n"
        "  put the paintCompression\n"
        "  quit 0\n",
        t_handlers));
    // A startAngle of 400 wraps to 40, while an arcAngle of 360 stays and 361 reads back as 0, not
    // 1. Too small values are raised: polySides 1 to 3, gridSize 0 to 1, slices 1 to 2. The reset
    // does not restore every startup value: grid goes from true to false, gridSize ends at 8
    // rather than 4 and lineSize at 1 rather than 0.
    ExpectCleanRun(t_outcome, "8 2 34 rle 4 0 true 4\n"
                              "40 360\n"
                              "0 3\n"
                              "3,4\n"
                              "true\n"
                              "233\n"
                              "3,4\n"
                              "445\n"
                              "447\n"
                              "true\n"
                              "true\n"
                              "red\n"
                              "1 2\n"
                              "8 34 2 4 false 8 1 255,255,255 0,0,0\n"
                              "png\n");
}

// Without an image being painted, flipping and turning "the selection"
// change nothing; an image of the stack becomes the brush, a missing one
// does not.
TEST(PaintGlobalsScript, PaintCommandsWithoutAPaintedImage)
{
    const std::string t_handlers = "on tryIt t\n"
                                   "  replace \"'\" with quote in t\n"
                                   "  try\n"
                                   "    do t\n"
                                   "    put \"no error\"\n"
                                   "  catch e\n"
                                   "    put item 1 of line 1 of e\n"
                                   "  end try\n"
                                   "end tryIt\n";
    // The defaultStack is set before the image is created so that "stamp" lands in the new stack,
    // where the later id lookups find it.
    Outcome t_outcome = RunScript(StartUp(
        "  create stack \"Paint\"\n"
        "  set the defaultStack to \"Paint\"\n"
        "  create image \"stamp\"\n"
        "  set the rect of image \"stamp\" to 0,0,3,3\n"
        "  set the imageData of image \"stamp\" to numToByte(255) & numToByte(0) & numToByte(0) & numToByte(0)\n"
        "  choose pencil tool\n"
        "  put the tool\n"
        "  tryIt \"flip horizontal\"\n"
        "  tryIt \"rotate by 90\"\n"
        "  tryIt \"set the brush to the id of image 'stamp'\"\n"
        "  put the brush is the id of image \"stamp\"\n"
        "  tryIt \"set the eraser to the id of image 'stamp'\"\n"
        "  tryIt \"set the spray to 999\"\n"
        "  quit 0\n",
        t_handlers));
    // Line five proves that the brush really holds the image's id, not just that setting it raised
    // nothing. The final 445 is the same error number that a missing brush image gives in the test
    // above.
    ExpectCleanRun(t_outcome, "pencil tool\n"
                              "no error\n"
                              "no error\n"
                              "no error\n"
                              "true\n"
                              "no error\n"
                              "445\n");
}

}  // namespace
