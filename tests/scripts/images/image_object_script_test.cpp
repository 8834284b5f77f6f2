// Scripts that make images, give them pictures through their properties, a
// file and a URL, and save and reopen stacks holding them, run by the
// program.

#include "tests/support/script-run-support.h"

#include <fstream>

namespace
{

using namespace script_run;

// Runs one statement given as text and prints "no error" or the first item of the error, its
// number. Single quotes stand for double ones, so 'i' in a C++ string reaches the script as "i"
// without another layer of escapes. The statement runs inside tryIt and sees the variables there,
// not its caller's; the export and import tests therefore write the folder path into the statement
// itself.
const std::string kTryIt = "on tryIt t\n"
                           "  replace \"'\" with quote in t\n"
                           "  try\n"
                           "    do t\n"
                           "    put \"no error\"\n"
                           "  catch e\n"
                           "    put item 1 of line 1 of e\n"
                           "  end try\n"
                           "end tryIt\n";

// Bytes of a data value as numbers, for comparing pixels.
const std::string kBytesOf = "function bytesOf d\n"
                             "  repeat with i = 1 to the number of bytes of d\n"
                             "    put byteToNum(byte i of d) & \" \" after r\n"
                             "  end repeat\n"
                             "  return word 1 to -1 of r\n"
                             "end bytesOf\n";

// Its parameter, counting its calls in gCount: import and export evaluate
// each operand once.
const std::string kCounted = "function counted p\n"
                             "  global gCount\n"
                             "  add 1 to gCount\n"
                             "  return p\n"
                             "end counted\n";

// Covers values that are brought into range, a file that is not there, and the magnify property
// with and without a stack named "Magnify". The statements share one image, so each part depends
// on the state the part before it left.
TEST(ImageObjectScript, AnglesHotSpotsAndAMissingFile)
{
    // Setting the imageData to itself gives the new image a picture of its own to turn. The rect
    // is set again after the turns so that the width is 40 when the hot spots are tried. The
    // defaultStack is kept in tHome and put back after "Magnify" is created, so that image "i" is
    // still looked up in the first stack. Magnify is switched off and on again after the rect
    // grows, and the stack's size is read anew.
    Outcome t_outcome = RunScript("script \"Img\"\n" +
                                  StartUp("  create image \"i\"\n"
                                          "  set the rect of image \"i\" to 0,0,40,20\n"
                                          "  put the imageData of image \"i\" into tData\n"
                                          "  set the imageData of image \"i\" to tData\n"
                                          "  set the angle of image \"i\" to -90\n"
                                          "  put the angle of image \"i\"\n"
                                          "  set the angle of image \"i\" to 360\n"
                                          "  put the angle of image \"i\"\n"
                                          "  set the rect of image \"i\" to 0,0,40,20\n"
                                          "  repeat for each item tX in \"0,-5,100\"\n"
                                          "    set the xHot of image \"i\" to tX\n"
                                          "    put the xHot of image \"i\" & space after tHot\n"
                                          "  end repeat\n"
                                          "  put tHot\n"
                                          "  set the fileName of image \"i\" to \"/nonexistent/none.png\"\n"
                                          "  put the result\n"
                                          "  put the fileName of image \"i\"\n"
                                          "  set the fileName of image \"i\" to empty\n"
                                          "  put the result is empty\n"
                                          "  put the frameCount of image \"i\" && the currentFrame of image \"i\"\n"
                                          "  set the currentFrame of image \"i\" to 5\n"
                                          "  put the currentFrame of image \"i\"\n"
                                          "  put the imagePixmapId of image \"i\" is empty\n"
                                          "  put the paintCompression of image \"i\"\n"
                                          "  tryIt \"set the magnify of image 'i' to true\"\n"
                                          "  put the magnify of image \"i\"\n"
                                          "  put the defaultStack into tHome\n"
                                          "  create stack \"Magnify\"\n"
                                          "  set the defaultStack to tHome\n"
                                          "  set the rect of image \"i\" to 0,0,20,10\n"
                                          "  set the magnify of image \"i\" to true\n"
                                          "  put the magnify of image \"i\" && the width of stack \"Magnify\" && "
                                          "the height of stack \"Magnify\"\n"
                                          "  set the rect of image \"i\" to 0,0,100,100\n"
                                          "  set the magnify of image \"i\" to false\n"
                                          "  set the magnify of image \"i\" to true\n"
                                          "  put the width of stack \"Magnify\" && the height of stack \"Magnify\"\n"
                                          "  set the magnify of image \"i\" to false\n"
                                          "  put the magnify of image \"i\"\n"
                                          "  quit 0\n",
                                          kTryIt));
    // Angles wrap into 0 to 359: -90 gives 270 and 360 gives 0. Hot spots are held between 1 and
    // the width, so 0, -5 and 100 become 1, 1 and 40. The missing file's name is kept although it
    // could not be opened. With no picture there are 0 frames, and the current frame stays 1 when
    // set to 5. Magnify stays false without its stack, yet raises no error. Then 20 x 10 shows as
    // 160 x 80, eight times the size, while 100 x 100 is held to 256 x 256 instead of 800 x 800.
    EXPECT_EQ(t_outcome.out, "270\n"
                             "0\n"
                             "1 1 40 \n"
                             "could not open image\n"
                             "/nonexistent/none.png\n"
                             "true\n"
                             "0 1\n"
                             "1\n"
                             "true\n"
                             "rle\n"
                             "no error\n"
                             "false\n"
                             "true 160 80\n"
                             "256 256\n"
                             "false\n");
    EXPECT_EQ(t_outcome.error, "");
    // The script's last statement is quit 0, so this status goes with a script that ran to its
    // end.
    EXPECT_EQ(t_outcome.status, 0);
}

// A netpbm picture given as text: black where the bitmap has 1. Setting the
// pixels keeps their alpha, spreading the bytes over the rows; the mask
// reads 0 or 255.
TEST(ImageObjectScript, TextPixelsAndMask)
{
    // The pixel data given is 8 bytes for a picture of 2 x 2 pixels, which takes 16. The 9 at the
    // start of tPixel stands where the alpha goes, to show that it is ignored. The last text set
    // is no picture at all and must leave the image as it was.
    Outcome t_outcome = RunScript("script \"Img\"\n" +
                                  StartUp("  create image \"i\"\n"
                                          "  set the text of image \"i\" to \"P1 2 2 1 0 0 1\"\n"
                                          "  put the width of image \"i\" && the height of image \"i\"\n"
                                          "  put bytesOf(the imageData of image \"i\")\n"
                                          "  put numToByte(9) & numToByte(10) & numToByte(20) & numToByte(30) into tPixel\n"
                                          "  set the imageData of image \"i\" to tPixel & tPixel\n"
                                          "  put bytesOf(the imageData of image \"i\")\n"
                                          "  put numToByte(0) & numToByte(7) & numToByte(0) & numToByte(1) into tMask\n"
                                          "  set the maskData of image \"i\" to tMask\n"
                                          "  put bytesOf(the maskData of image \"i\")\n"
                                          "  put bytesOf(the alphaData of image \"i\")\n"
                                          "  put the paintCompression of image \"i\"\n"
                                          "  set the text of image \"i\" to \"no picture\"\n"
                                          "  put the width of image \"i\"\n"
                                          "  quit 0\n",
                                          kBytesOf));
    // Four bytes make a pixel: alpha, red, green, blue. Eight bytes over two rows are four per
    // row, so the first pixel of each row becomes 10 20 30 and the second keeps its old color,
    // white above and black below. Mask values 7 and 1 both read back as 255, as does the
    // alphaData. The width is still 2 after the text that was no picture.
    EXPECT_EQ(t_outcome.out, "2 2\n"
                             "255 0 0 0 255 255 255 255 255 255 255 255 255 0 0 0\n"
                             "255 10 20 30 255 255 255 255 255 10 20 30 255 0 0 0\n"
                             "0 255 0 255\n"
                             "0 255 0 255\n"
                             "rle\n"
                             "2\n");
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 0);
}

// A picture from a file by name and from a URL into the image; a stack with
// it saved, reverted and saved again gives the same bytes.
TEST(ImageObjectScript, FilesUrlsAndSavedStacks)
{
    ScratchFolder t_folder;
    // The script writes into this folder by full path; an empty path would send its files to the
    // root of the file system.
    ASSERT_FALSE(t_folder.path.empty());
    // Setting the imageData of "src" to itself stores the pixels anew under the png
    // paintCompression before its text is written to p.png. The stack then gets a turned picture,
    // a file reference and an image with no picture but a hot spot. In each round of the loop the
    // revert reads the file just saved, so the values printed come from the file and not from the
    // stack as it was built. A later format starts from what the earlier one read back, so a loss
    // in one round carries into the next.
    std::string t_body =
        "  put \"" + t_folder.path + "\" into tFolder\n" +
        "  set the paintCompression to \"png\"\n"
        "  create image \"src\"\n"
        "  set the text of image \"src\" to \"P1 3 2 1 0 1 0 1 0\"\n"
        "  set the imageData of image \"src\" to the imageData of image \"src\"\n"
        "  put the text of image \"src\" into url (\"binfile:\" & tFolder & \"/p.png\")\n"
        "  create image \"byName\"\n"
        "  set the fileName of image \"byName\" to tFolder & \"/p.png\"\n"
        "  put (the result is empty) && the formattedWidth of image \"byName\" && the width of image \"byName\"\n"
        "  put the imageData of image \"byName\" is the imageData of image \"src\"\n"
        "  create image \"byUrl\"\n"
        "  put url (\"binfile:\" & tFolder & \"/p.png\") into image \"byUrl\"\n"
        "  put the imageData of image \"byUrl\" is the imageData of image \"src\"\n"
        "  create stack \"Keep\"\n"
        "  set the defaultStack to \"Keep\"\n"
        "  create image \"kept\"\n"
        "  set the text of image \"kept\" to \"P1 3 2 1 0 1 0 1 0\"\n"
        "  set the angle of image \"kept\" to 90\n"
        "  create image \"ref\"\n"
        "  set the fileName of image \"ref\" to tFolder & \"/p.png\"\n"
        "  create image \"empty\"\n"
        "  set the xHot of image \"empty\" to 3\n"
        "  put the imageData of image \"kept\" into tBefore\n"
        "  repeat for each item tFormat in \"2.7,5.5,7.0,8.1\"\n"
        "    save stack \"Keep\" as (tFolder & \"/keep.kwx\") with format tFormat\n"
        "    put url (\"binfile:\" & tFolder & \"/keep.kwx\") into tFirst\n"
        "    revert stack \"Keep\"\n"
        "    save stack \"Keep\" with format tFormat\n"
        "    put url (\"binfile:\" & tFolder & \"/keep.kwx\") into tSecond\n"
        "    put tFormat && (tFirst is tSecond) && (the imageData of image \"kept\" of stack \"Keep\" is tBefore)"
        " && the angle of image \"kept\" of stack \"Keep\" && the xHot of image \"empty\" of stack \"Keep\""
        " && (the fileName of image \"ref\" of stack \"Keep\" is tFolder & \"/p.png\")\n"
        "  end repeat\n"
        "  quit 0\n";
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body));
    // The first line has the empty result and the width of the 3 x 2 picture, which the image took
    // over from the file. In each format line the fields are the format, equal bytes, equal
    // pixels, the angle, the hot spot and the file reference.
    EXPECT_EQ(t_outcome.out, "true 3 3\n"
                             "true\n"
                             "true\n"
                             "2.7 true true 90 3 true\n"
                             "5.5 true true 90 3 true\n"
                             "7.0 true true 90 3 true\n"
                             "8.1 true true 90 3 true\n");
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 0);
}

// The folder in tFolder and image "i" of 3 x 2 pixels stored as PNG:
// black black white, white white white.
std::string PngImageIn(const std::string &folder)
{
    // These are the opening lines of a script body, to be followed by the caller's own. They leave
    // tFolder and image "i" for the later lines to use. Six digits fill 3 x 2 pixels: 1 1 0 for
    // the top row and 0 0 0 for the bottom one. The seventh lies past the last pixel and has no
    // effect, as the "bbw www" printed by the flip test shows.
    return "  put \"" + folder + "\" into tFolder\n" +
           "  set the paintCompression to \"png\"\n"
           "  create image \"i\"\n"
           "  set the text of image \"i\" to \"P1 3 2 1 1 0 0 0 0 1\"\n";
}

// Each pixel as b (black), w (white) or t (transparent), rows by lines.
const std::string kPixelsOf = "function pixelsOf pName\n"
                              "  put the imageData of image pName into d\n"
                              "  repeat with y = 0 to the height of image pName - 1\n"
                              "    repeat with x = 0 to the width of image pName - 1\n"
                              "      put (y * the width of image pName + x) * 4 into i\n"
                              "      if byteToNum(byte i + 1 of d) is 0 then\n"
                              "        put \"t\" after r\n"
                              "      else if byteToNum(byte i + 2 of d) is 0 then\n"
                              "        put \"b\" after r\n"
                              "      else\n"
                              "        put \"w\" after r\n"
                              "      end if\n"
                              "    end repeat\n"
                              "    put space after r\n"
                              "  end repeat\n"
                              "  return word 1 to -1 of r\n"
                              "end pixelsOf\n";

// Flip, rotate and crop change the stored picture; a file reference only
// flips its display and refuses the others. Preparing a file reads it,
// which secure mode refuses.
TEST(ImageObjectScript, FlipRotateCropAndPrepare)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    // The picture is written to tPath after both flips, so "ref" starts from the flipped form and
    // not from the first one. The rect is set before the crop so that the crop's coordinates have
    // a known place to refer to. Secure mode comes last because the steps before it read and write
    // files; the same prepare that worked a line earlier is then refused.
    std::string t_body =
        "  put \"" + t_folder.path + "/p.png\" into tPath\n" +
        "  set the paintCompression to \"png\"\n"
        "  create image \"i\"\n"
        "  set the text of image \"i\" to \"P1 3 2 1 1 0 0 0 0 1\"\n"
        "  put pixelsOf(\"i\")\n"
        "  flip image \"i\" horizontal\n"
        "  put pixelsOf(\"i\")\n"
        "  flip image \"i\" vertical\n"
        "  put pixelsOf(\"i\")\n"
        "  put the text of image \"i\" into url (\"binfile:\" & tPath)\n"
        "  rotate image \"i\" by -90\n"
        "  put the width of image \"i\" && the height of image \"i\" && pixelsOf(\"i\")\n"
        "  set the rect of image \"i\" to 10,10,12,13\n"
        "  crop image \"i\" to 11,9,13,11\n"
        "  put the rect of image \"i\" && pixelsOf(\"i\")\n"
        "  create image \"ref\"\n"
        "  set the fileName of image \"ref\" to tPath\n"
        "  flip image \"ref\" horizontal\n"
        "  put pixelsOf(\"ref\")\n"
        "  tryIt \"rotate image 'ref' by 90\"\n"
        "  tryIt \"crop image 'ref' to 0,0,1,1\"\n"
        "  prepare image \"i\"\n"
        "  prepare image file tPath\n"
        "  set the secureMode to true\n"
        "  tryIt \"prepare image file tPath\"\n"
        "  quit 0\n";
    // The turn takes "www wbb" to three rows of two, each read from the bottom of an old column
    // upward: w w, b w, b w. The crop covers x 11 to 13 and y 9 to 11, while the picture lies at x
    // 10 to 12 and y 10 to 13. They share one pixel, the white one at the right of the top row, so
    // the result is "tt wt". Both prepare statements that succeed print nothing.
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body, kTryIt + kPixelsOf));
    // Turned by -90 degrees: a quarter turn clockwise. The crop rectangle
    // starts a row above the picture, which stays transparent.
    ExpectCleanRun(t_outcome, "bbw www\n"
                              "wbb www\n"
                              "www wbb\n"
                              "2 3 ww bw bw\n"
                              "11,9,13,11 tt wt\n"
                              "www bbw\n"
                              "514\n"
                              "136\n"
                              "679\n");
}

// Export to data and to files with a mask and palettes; a failed export
// leaves the file it would have replaced as it was.
TEST(ImageObjectScript, ExportToDataAndFiles)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    // Data exported to a variable is checked by reading it into image "j" and comparing pixels,
    // not by its bytes. For the failed export the target first gets the text "old", which is read
    // again afterwards. The statements given to tryIt use single quotes and the C++ path. At the
    // end, file and mask names both go through counted, and gCount has to be declared global here
    // as well, or the script would print a local variable of that name.
    std::string t_body =
        PngImageIn(t_folder.path) +
        "  export image \"i\" to tData as png\n"
        "  put byte 2 to 4 of tData\n"
        "  create image \"j\"\n"
        "  set the text of image \"j\" to tData\n"
        "  put the imageData of image \"j\" is the imageData of image \"i\"\n"
        "  export image \"i\" to file (tFolder & \"/out.png\") with mask (tFolder & \"/out.pbm\") as png\n"
        "  put byte 2 to 4 of url (\"binfile:\" & tFolder & \"/out.png\")"
        " && char 1 to 2 of url (\"binfile:\" & tFolder & \"/out.pbm\")\n"
        "  put \"old\" into url (\"file:\" & tFolder & \"/keep.png\")\n"
        "  create image \"broken\"\n"
        "  set the fileName of image \"broken\" to tFolder & \"/missing.png\"\n"
        "  tryIt \"export image 'broken' to file '" + t_folder.path + "/keep.png' as png\"\n"
        "  put url (\"file:\" & tFolder & \"/keep.png\")\n"
        "  tryIt \"export image 'i' to file '" + t_folder.path + "/none/x.png' as png\"\n"
        "  export image \"i\" to tGif as gif with 2 color optimized palette\n"
        "  put byte 1 to 3 of tGif\n"
        "  create group \"g\"\n"
        "  tryIt \"export group 'g' to tData as png\"\n"
        "  tryIt \"export image 'i' to tData as gif with palette empty\"\n"
        "  export image \"i\" to tPal as gif with palette \"0,0,0\" & return & \"255,255,255\"\n"
        "  put byte 1 to 3 of tPal\n"
        "  global gCount\n"
        "  export image \"i\" to file counted(tFolder & \"/c.png\") with mask counted(tFolder & \"/c.pbm\") as png\n"
        "  put gCount\n"
        "  quit 0\n";
    // kTryIt and kCounted are joined into the handlers passed next to the body, since the body
    // calls both.
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body, kTryIt + kCounted));
    // Bytes 2 to 4 of a PNG file spell its name, "P4" opens a binary netpbm bitmap, and "GIF"
    // opens a GIF file. Error 190 is for the picture that could not be had, followed by the "old"
    // that survived it; 189 is for a folder that does not exist, 192 for exporting a group and 705
    // for an empty palette. The 2 at the end is one call for the file name and one for the mask
    // name.
    ExpectCleanRun(t_outcome, "PNG\n"
                              "true\n"
                              "PNG P4\n"
                              "190\n"
                              "old\n"
                              "189\n"
                              "GIF\n"
                              "192\n"
                              "705\n"
                              "GIF\n"
                              "2\n");
}

// Import of image files makes new images, with a mask when given; files
// that cannot be opened or read leave no image behind.
TEST(ImageObjectScript, ImportImageFiles)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    // After an import, "it" refers to the new image, which the script uses to read its size,
    // pixels and mask. The number of images is printed before and after the two failing imports,
    // so an image left behind by either would show. The counted import comes after the second
    // count because it succeeds and adds an image.
    std::string t_body =
        PngImageIn(t_folder.path) +
        "  export image \"i\" to file (tFolder & \"/p.png\") as png\n"
        "  import paint from file (tFolder & \"/p.png\")\n"
        "  put word 1 of it && the width of it && the height of it"
        " && (the imageData of it is the imageData of image \"i\")\n"
        "  put \"P1 3 2 1 1 0 0 0 0 1\" into url (\"file:\" & tFolder & \"/main.pbm\")\n"
        "  put \"P1 3 2 0 1 1 1 1 1\" into url (\"file:\" & tFolder & \"/mask.pbm\")\n"
        "  import paint from file (tFolder & \"/main.pbm\") with mask (tFolder & \"/mask.pbm\")\n"
        "  put bytesOf(the maskData of it)\n"
        "  put the number of images\n"
        "  tryIt \"import paint from file '" + t_folder.path + "/none.png'\"\n"
        "  put \"not a picture\" into url (\"file:\" & tFolder & \"/bad.png\")\n"
        "  tryIt \"import paint from file '" + t_folder.path + "/bad.png'\"\n"
        "  put the number of images\n"
        "  global gCount\n"
        "  import paint from file counted(tFolder & \"/p.png\")\n"
        "  put gCount\n"
        "  quit 0\n";
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body, kTryIt + kBytesOf + kCounted));
    // Mask digit 0 reads back as 255 and digit 1 as 0, so the mask 0 1 1 over 1 1 1 leaves just
    // the first pixel opaque. The 3 counts image "i" and the two imported ones. The file that is
    // not there gives 262, and the one that opens but holds no picture gives 263. The 3 then
    // repeats, and the last 1 is the single call for the file name.
    ExpectCleanRun(t_outcome, "image 3 2 true\n"
                              "255 0 0 0 0 0\n"
                              "3\n"
                              "262\n"
                              "263\n"
                              "3\n"
                              "1\n");
}

// The size of a stored picture beyond 16 bits reads whole.
TEST(ImageObjectScript, SizeOfALargePicture)
{
    // 200 x 200 pixels need the 40000 rounds of four bytes. Three bytes of each pixel are random,
    // about 120000 in all, so compression cannot bring the picture below 65535 bytes as it would
    // with plain colors. The random values differ from run to run; the size is therefore compared
    // with the length of the image's own text instead of a fixed number.
    Outcome t_outcome =
        RunScript(StartUp("  set the paintCompression to \"png\"\n"
                          "  create image \"i\"\n"
                          "  set the rect of image \"i\" to 0,0,200,200\n"
                          "  repeat 40000\n"
                          "    put numToByte(255) & numToByte(random(256) - 1) & numToByte(random(256) - 1)"
                          " & numToByte(random(256) - 1) after d\n"
                          "  end repeat\n"
                          "  set the imageData of image \"i\" to d\n"
                          "  put (the size of image \"i\" > 65535)"
                          " && (the size of image \"i\" is the number of bytes of the text of image \"i\")\n"
                          "  quit 0\n"));
    // A size cut to 16 bits could not exceed 65535 and would fail the first comparison; the second
    // one asks for the exact length.
    ExpectCleanRun(t_outcome, "true true\n");
}

// The image cache keeps the limit set; decoding an image shows in its usage.
TEST(ImageObjectScript, ImageCacheLimitAndUsage)
{
    // Setting the imageData to itself gives the image a stored picture, and prepare then decodes
    // it without showing it. The default limit is read first, before the script changes it.
    Outcome t_outcome = RunScript(StartUp("  put the imageCacheLimit\n"
                                          "  set the imageCacheLimit to 5000000\n"
                                          "  put the imageCacheLimit\n"
                                          "  set the paintCompression to \"png\"\n"
                                          "  create image \"i\"\n"
                                          "  set the rect of image \"i\" to 0,0,100,100\n"
                                          "  set the imageData of image \"i\" to the imageData of image \"i\"\n"
                                          "  prepare image \"i\"\n"
                                          "  put the imageCacheUsage >= 40000\n"
                                          "  quit 0\n"));
    // The default is 256 x 1024 x 1024 bytes. The picture takes 100 x 100 pixels of four bytes,
    // 40000 in all; the script asks for at least that much, as the cache may count more.
    ExpectCleanRun(t_outcome, "268435456\n"
                              "5000000\n"
                              "true\n");
}

// A 1 x 1 GIF of three frames, black, white, black, 100 ms each.
std::string ThreeFrameGif()
{
    // The lengths are given because the data holds zero bytes: a string made from the bare literal
    // would end at the first of them. A length has to be changed together with its bytes. This
    // part is the same for the three frames and goes before the picture data of each.
    std::string t_frame = std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8) +
                          std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    std::string t_black = std::string("\x02\x02\x44\x01\x00", 5);
    // Index 1 after the clear code: codes 4, 1, 5 in three bits each.
    std::string t_white = std::string("\x02\x02\x4C\x01\x00", 5);
    // The header comes first, then the two colors, black as index 0 and white as index 1, then the
    // frames in the order black, white, black. Test code that expects a color for a frame number
    // relies on that order.
    return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) + std::string("\x00\x00\x00\xFF\xFF\xFF", 6) +
           t_frame + t_black + t_frame + t_white + t_frame + t_black + ";";
}

// New multi-frame content plays for ever until a repeat count is set; the
// frame set is clamped to the frames there are. A file reference has no
// text of its own.
TEST(ImageObjectScript, FramesOfAnAnimatedGif)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the script opens it. Binary mode matters, as the data contains the byte 0A, which a
    // text stream may turn into two bytes.
    std::ofstream(t_folder.path + "/three.gif", std::ios::binary) << ThreeFrameGif();
    // Image "g" refers to the file while "h" takes the file's bytes as its own content. The repeat
    // count of "g" is set to 2 before "h" is made, so "h" also shows that new content starts with
    // its own count. Frames 2 and 1 are checked by their pixels as well as by number, to see that
    // the picture follows the frame.
    std::string t_body = "  create image \"g\"\n"
                         "  set the fileName of image \"g\" to \"" + t_folder.path + "/three.gif\"\n"
                         "  put the frameCount of image \"g\" && the repeatCount of image \"g\"\n"
                         "  put the width of image \"g\" && the height of image \"g\"\n"
                         "  set the currentFrame of image \"g\" to 2\n"
                         "  put the currentFrame of image \"g\" && bytesOf(the imageData of image \"g\")\n"
                         "  set the currentFrame of image \"g\" to 7\n"
                         "  put the currentFrame of image \"g\"\n"
                         "  set the currentFrame of image \"g\" to -3\n"
                         "  put the currentFrame of image \"g\" && bytesOf(the imageData of image \"g\")\n"
                         "  set the repeatCount of image \"g\" to 2\n"
                         "  put the repeatCount of image \"g\"\n"
                         "  put the text of image \"g\" is empty\n"
                         "  create image \"h\"\n"
                         "  put url \"binfile:" + t_folder.path + "/three.gif\" into image \"h\"\n"
                         "  put the frameCount of image \"h\" && the repeatCount of image \"h\" && the paintCompression of image \"h\"\n"
                         "  quit 0\n";
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body, kBytesOf));
    // A repeat count of -1 means without end. Frame 7 is held to the last, 3, and frame -3 to the
    // first, 1. The pixel of frame 2 is white and that of frame 1 black, both opaque. The "true"
    // is for the empty text of the file reference; "h" holds the data and reports gif.
    ExpectCleanRun(t_outcome, "3 -1\n"
                              "1 1\n"
                              "2 255 255 255 255\n"
                              "3\n"
                              "1 255 0 0 0\n"
                              "2\n"
                              "true\n"
                              "3 -1 gif\n");
}

// Pixel intersection draws the image: its opaque pixels meet a filled
// rectangle, and none do once its alpha is cleared.
TEST(ImageObjectScript, PixelIntersectionDrawsThePicture)
{
    // Image and graphic overlap in the square from 10,10 to 20,20, so their rects meet throughout.
    // Setting the imageData to itself gives the image a picture before the first test. The
    // alphaData takes one byte per pixel, 20 x 20 = 400 zeros, which makes the whole picture
    // transparent without moving it.
    Outcome t_outcome = RunScript("script \"Img\"\n" +
                                  StartUp("  create stack \"W\"\n"
                                          "  go stack \"W\"\n"
                                          "  create image \"i\"\n"
                                          "  set the rect of image \"i\" to 0,0,20,20\n"
                                          "  put the imageData of image \"i\" into d\n"
                                          "  set the imageData of image \"i\" to d\n"
                                          "  create graphic \"g\"\n"
                                          "  set the style of graphic \"g\" to \"rectangle\"\n"
                                          "  set the filled of graphic \"g\" to true\n"
                                          "  set the rect of graphic \"g\" to 10,10,30,30\n"
                                          "  put intersect(image \"i\", graphic \"g\", \"pixels\")\n"
                                          "  repeat 400\n"
                                          "    put numToByte(0) after a\n"
                                          "  end repeat\n"
                                          "  set the alphaData of image \"i\" to a\n"
                                          "  put intersect(image \"i\", graphic \"g\", \"pixels\") && "
                                          "intersect(image \"i\", graphic \"g\", \"bounds\")\n"
                                          "  quit 0\n"));
    // The last two values come from the same positions: no pixels meet, yet the bounds still do.
    // The first change from true to false is therefore due to the alpha and not to the place of
    // the image.
    ExpectCleanRun(t_outcome, "true\nfalse true\n");
}

}  // namespace
