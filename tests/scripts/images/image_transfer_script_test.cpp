// Snapshots exported to data and files and imported as images, exports
// without a named image, image pictures on the clipboard, EPS files, and
// cursors and patterns taken from images, run by the program without a
// display.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// Runs one statement and writes one line: no error, or the first item of the error's first line,
// which is its number. Single quotes stand for double ones, so that a statement with quoted names
// fits in a script string: import EPS from file 'missing.eps' is run with real quotes and writes
// 262. The statement runs inside tryIt, so it cannot see the caller's local variables; their
// values must be joined into the text first.
const std::string kTryIt = "on tryIt t\n"
                           "  replace \"'\" with quote in t\n"
                           "  try\n"
                           "    do t\n"
                           "    put \"no error\"\n"
                           "  catch e\n"
                           "    put item 1 of line 1 of e\n"
                           "  end try\n"
                           "end tryIt\n";

// The first pixel of an image as "red,green,blue", and the picture's size.
const std::string kProbe = "function probe pImage\n"
                           "  put the imageData of pImage into d\n"
                           "  return byteToNum(byte 2 of d) & \",\" & byteToNum(byte 3 of d) & \",\" & "
                           "byteToNum(byte 4 of d) && the width of pImage & \"x\" & the height of pImage\n"
                           "end probe\n";

// Each form is checked by what can be read back cheaply: the first bytes of the data, or the
// colour and size after it has been put into an image. The refused forms go through tryIt, so the
// script carries on after them.
TEST(ImageTransferScript, SnapshotsExportedInEveryFormAndImported)
{
    // The script writes snap.jpg, snap.png and mask.pbm by relative names, which its defaultFolder
    // places in this folder. Without a folder the test stops before the script is run.
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Snap\"\n" +
            StartUp("  set the defaultFolder to \"" + t_folder.path + "\"\n"
                    "  create stack \"S\"\n"
                    "  set the defaultStack to \"S\"\n"
                    // Without windows a card has no size: a red graphic stands for it.
                    "  create graphic \"red\"\n"
                    "  set the style of graphic \"red\" to \"rectangle\"\n"
                    "  set the filled of graphic \"red\" to true\n"
                    "  set the lineSize of graphic \"red\" to 0\n"
                    "  set the backgroundColor of graphic \"red\" to \"255,0,0\"\n"
                    "  set the rect of graphic \"red\" to 0,0,60,40\n"
                    "  create image \"shown\"\n"
                    "  export snapshot from rect 0,0,40,30 of graphic \"red\" to tData as png\n"
                    "  put byteToNum(byte 2 of tData) & byteToNum(byte 3 of tData) && (the result is empty)\n"
                    "  set the text of image \"shown\" to tData\n"
                    "  put probe(the long id of image \"shown\")\n"
                    "  export snapshot from graphic \"red\" at size 20,10 to tData as png\n"
                    "  set the text of image \"shown\" to tData\n"
                    "  put probe(the long id of image \"shown\")\n"
                    "  export snapshot from rect 0,0,3,2 of graphic \"red\" to tData as raw rgba\n"
                    "  put the number of bytes of tData && byteToNum(byte 1 of tData) && byteToNum(byte 4 of tData)\n"
                    "  export snapshot from rect 0,0,3,2 of graphic \"red\" to tData as raw\n"
                    "  put byteToNum(byte 1 of tData) && byteToNum(byte 2 of tData)\n"
                    "  export snapshot from rect 0,0,8,8 of graphic \"red\" to tData as gif with 4 color palette\n"
                    "  put char 1 to 3 of tData\n"
                    "  export snapshot from rect 0,0,8,8 of graphic \"red\" to tData as png with standard palette\n"
                    "  put byteToNum(byte 2 of tData)\n"
                    "  tryIt \"export snapshot from rect 0,0,8,8 of graphic 'red' to tData as gif with 257 color palette\"\n"
                    "  export snapshot from graphic \"red\" to file \"snap.jpg\" as jpeg\n"
                    "  put url \"binfile:snap.jpg\" into tFile\n"
                    "  put byteToNum(byte 1 of tFile) && byteToNum(byte 2 of tFile)\n"
                    "  export snapshot from graphic \"red\" to file \"snap.png\" with mask \"mask.pbm\" as png\n"
                    "  put there is a file \"snap.png\" && there is a file \"mask.pbm\"\n"
                    "  tryIt \"export snapshot from this stack to tData\"\n"
                    "  tryIt \"export snapshot from rect 0,0,10,10 to tData\"\n"
                    "  tryIt \"export snapshot from window 'none' to tData\"\n"
                    "  import snapshot from rect 10,10,30,20 of graphic \"red\"\n"
                    "  put word 1 of it && probe(it)\n"
                    "  import snapshot from graphic \"red\" at size 6,4\n"
                    "  put probe(it)\n"
                    "  tryIt \"import snapshot from this stack\"\n"
                    "  tryIt \"import snapshot from window 'w'\"\n"
                    "  tryIt \"import snapshot from rect 0,0,10,10\"\n"
                    "  quit 0\n",
                    kTryIt + kProbe));
    // The lines follow the script's order. A PNG starts with the byte 137 and the letters PNG, so
    // bytes 2 and 3 are 80 and 78, joined as 8078. Raw rgba of 3 by 2 pixels is 3 * 2 * 4 = 24
    // bytes, with red first and alpha fourth; plain raw has alpha first and red second. 255 216
    // opens a JPEG. The rect 10,10,30,20 gives an image of 20 by 10. 706 answers the palette of
    // 257 colors, and 635, 191 and 191 the three refused exports.
    ExpectCleanRun(t_outcome, "8078 true\n"
                              "255,0,0 40x30\n"
                              "255,0,0 20x10\n"
                              "24 255 255\n"
                              "255 255\n"
                              "GIF\n"
                              "80\n"
                              "706\n"
                              "255 216\n"
                              "true true\n"
                              "635\n"
                              "191\n"
                              "191\n"
                              "image 255,0,0 20x10\n"
                              "255,0,0 6x4\n"
                              "636\n"
                              "261\n"
                              "903\n");
}

// Covers the three cases of an export that names no image: none exists, nothing is selected, and
// something other than an image is selected.
TEST(ImageTransferScript, ExportWithoutAnImageTakesTheSelectionOrTheLastImage)
{
    // Setting an image's imageData to its own gives it a picture of its rect's size without
    // spelling out the pixels. The sizes differ, 2 by 2 and 3 by 1, so that the size tells which
    // image was exported. The PNG is put into the first image, whose width and height are then
    // read.
    Outcome t_outcome = RunScript(
        "script \"NoImage\"\n" +
        StartUp("  create stack \"S\"\n"
                "  set the defaultStack to \"S\"\n"
                "  go stack \"S\"\n"
                "  tryIt \"export png to tData\"\n"
                "  create button \"b\"\n"
                "  create image \"first\"\n"
                "  set the rect of image \"first\" to 0,0,2,2\n"
                "  set the imageData of image \"first\" to the imageData of image \"first\"\n"
                "  create image \"last\"\n"
                "  set the rect of image \"last\" to 0,0,3,1\n"
                "  set the imageData of image \"last\" to the imageData of image \"last\"\n"
                "  export png to tData\n"
                "  set the text of image \"first\" to tData\n"
                "  put the width of image \"first\" & \"x\" & the height of image \"first\"\n"
                "  select button \"b\"\n"
                "  tryIt \"export png to tData\"\n"
                "  quit 0\n",
                kTryIt));
    // 3x1 is the size of the last image, now worn by the first. 192 comes while images are still
    // there to export, so a selected button is refused and not passed over in favour of the last
    // image.
    ExpectCleanRun(t_outcome, "191\n"
                              "3x1\n"
                              "192\n");
}

// A picture set from GIF data has to reach the clipboard with the same bytes, while a painted one
// is offered as PNG. The copied object travels beside the picture, under the key objects.
TEST(ImageTransferScript, ALoneImageBringsItsPictureToTheClipboard)
{
    // The order matters: the GIF bytes are compared before the image named gif is given the PNG,
    // which replaces its picture. Its size then shows that the clipboard's PNG is the painted
    // picture of 4 by 3.
    Outcome t_outcome = RunScript(
        "script \"Clip\"\n" +
        StartUp("  create stack \"S\"\n"
                "  set the defaultStack to \"S\"\n"
                "  put base64Decode(\"R0lGODlhAQABAIAAAP8AAAAAACwAAAAAAQABAAACAkQBADs=\") into tGif\n"
                "  create image \"gif\"\n"
                "  set the text of image \"gif\" to tGif\n"
                "  create image \"painted\"\n"
                "  set the rect of image \"painted\" to 0,0,4,3\n"
                "  set the imageData of image \"painted\" to the imageData of image \"painted\"\n"
                "  copy image \"gif\"\n"
                "  put (the fullClipboardData[\"gif\"] is tGif) && (\"objects\" is among the keys of the "
                "clipboardData)\n"
                "  copy image \"painted\"\n"
                "  put the fullClipboardData[\"png\"] into tPng\n"
                "  set the text of image \"gif\" to tPng\n"
                "  put the width of image \"gif\" & \"x\" & the height of image \"gif\"\n"
                "  copy image \"gif\" and image \"painted\"\n"
                "  put \"image\" is among the keys of the fullClipboardData\n"
                "  quit 0\n"));
    // The last line is false because two images were copied together: the clipboard then offers no
    // single picture.
    ExpectCleanRun(t_outcome, "true true\n"
                              "4x3\n"
                              "false\n");
}

// An image id is taken for the cursor, the default cursor, the brush and the brush pattern, and
// each is read back. An id that is refused must leave the earlier cursor in place.
TEST(ImageTransferScript, CursorsAndPatternsComeFromImages)
{
    // The brushPattern statement gets the value of tId joined on, because tId is local to this
    // handler and unknown inside tryIt.
    Outcome t_outcome = RunScript(
        "script \"Cursor\"\n" +
        StartUp("  create stack \"S\"\n"
                "  set the defaultStack to \"S\"\n"
                "  create image \"arrow\"\n"
                "  set the rect of image \"arrow\" to 0,0,16,16\n"
                "  set the imageData of image \"arrow\" to the imageData of image \"arrow\"\n"
                "  put the id of image \"arrow\" into tId\n"
                "  set the cursor to tId\n"
                "  put the cursor is tId\n"
                "  tryIt \"set the cursor to 99999\"\n"
                "  put the cursor is tId\n"
                "  set the cursor to 29\n"
                "  put the cursor\n"
                "  set the defaultCursor to tId\n"
                "  put the defaultCursor is tId\n"
                "  set the brush to tId\n"
                "  put the brush is tId\n"
                "  tryIt \"set the brushPattern to \" & tId\n"
                "  put the brushPattern is tId\n"
                "  tryIt \"set the penPattern to 300\"\n"
                "  quit 0\n",
                kTryIt));
    // 451 answers the cursor 99999, and the true after it shows that the cursor is still the
    // image. 29 is taken although the script makes no image for it. 459 answers the penPattern
    // 300.
    ExpectCleanRun(t_outcome, "true\n"
                              "451\n"
                              "true\n"
                              "29\n"
                              "true\n"
                              "true\n"
                              "no error\n"
                              "true\n"
                              "459\n");
}

// The script writes its own small EPS file through binfile, which leaves the line ends as they
// are. The same import is tried again once the stack is locked, so the lock is the only difference
// between success and refusal.
TEST(ImageTransferScript, EPSFilesBecomeEPSObjects)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Eps\"\n" +
            StartUp("  set the defaultFolder to \"" + t_folder.path + "\"\n"
                    "  put \"%!PS-Adobe-3.0 EPSF-3.0\" & lf & \"%%BoundingBox: 0 0 40 20\" & lf & \"showpage\" & lf "
                    "into url \"binfile:page.eps\"\n"
                    "  create stack \"S\"\n"
                    "  set the defaultStack to \"S\"\n"
                    "  import EPS from file \"page.eps\"\n"
                    "  put the number of controls && the long id of control 1 && (the result is empty)\n"
                    "  tryIt \"import EPS from file 'missing.eps'\"\n"
                    "  set the cantModify of stack \"S\" to true\n"
                    "  tryIt \"import EPS from file 'page.eps'\"\n"
                    "  put the number of controls\n"
                    "  quit 0\n",
                    kTryIt));
    // The ids come from the order of creation: the card has 1002, so the first control made gets
    // 1003. A control created before the import would change this line. 262 answers the missing
    // file and 264 the locked stack; the final count of 1 shows that neither attempt left an
    // object behind.
    ExpectCleanRun(t_outcome, "1 EPS id 1003 of card id 1002 of stack \"S\" true\n"
                              "262\n"
                              "264\n"
                              "1\n");
}

}  // namespace
