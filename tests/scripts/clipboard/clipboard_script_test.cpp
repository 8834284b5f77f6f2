// The system clipboard from scripts without a display: the clipboardData in
// its three views, the "clipboard" function, lock and unlock clipboard, and
// objects copied, cut and pasted through it.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// Drives the clipboard and the drag board from scripts that need no display. Each test hands one
// script to RunScript, lets it print its findings with "put", and compares the whole output with
// ExpectCleanRun. The statements of a script share one board, so a line's expected value depends
// on what the statements before it left there. Errors that a script provokes are caught inside it
// and printed as their number, which lets the run go on and end with "quit 0".
TEST(ClipboardScript, TextThroughThePlainView)
{
    // One board passes through every kind in turn: empty, text, a refused image, private data,
    // files, and empty again. The kind is printed after each change, so a set that failed to
    // replace the earlier content would show in the next line.
    Outcome t_outcome = RunScript(StartUp(
        "  put the clipboard\n"
        "  set the clipboardData[\"text\"] to \"hello\" & return & \"world\"\n"
        "  put the clipboard\n"
        "  put the clipboardData[\"text\"]\n"
        "  put replaceText(the keys of the clipboardData, return, \",\")\n"
        "  put the length of the clipboardData[\"unicode\"]\n"
        "  put (the clipboardData[\"png\"] is empty) && the result\n"
        "  put the clipboardData\n"
        // An image kind by name: the board is cleared, nothing added.
        "  set the clipboardData[\"png\"] to \"x\"\n"
        "  put the clipboard && the result\n"
        "  set the clipboardData[\"private\"] to \"mine\"\n"
        "  put the clipboard && the clipboardData[\"private\"]\n"
        "  set the clipboardData[\"files\"] to \"/tmp/a b\" & return & \"/tmp/c\"\n"
        "  put the clipboard && replaceText(the keys of the clipboardData, return, \",\")\n"
        "  put replaceText(the clipboardData[\"text\"], return, \",\")\n"
        "  set the clipboardData[\"text\"] to empty\n"
        "  put the clipboard\n"
        "  quit 0\n"));
    // Checked apart from the output, so that a script that hangs is reported as such and not just
    // as missing lines.
    EXPECT_FALSE(t_outcome.timed_out);
    // The 22 is the length of the "unicode" view: "hello", a return and "world" make 11 characters
    // of two bytes each. "hello" and "world" appear twice because the clipboardData without a key
    // gives the same text as its "text" key. Files can be read as text as well, one path to a
    // line, which is why their keys are "files,text".
    ExpectCleanRun(t_outcome, "empty\n"
                              "text\n"
                              "hello\nworld\n"
                              "text,unicode,styles,rtf,html\n"
                              "22\n"
                              "true format not available\n"
                              "hello\nworld\n"
                              "empty format not available\n"
                              "private mine\n"
                              "files files,text\n"
                              "/tmp/a b,/tmp/c\n"
                              "empty\n");
}

TEST(ClipboardScript, RawAndFullViewsAndTheirErrors)
{
    // The raw view is read once before "lock clipboard", to get its error, and then under the
    // lock, where reading and setting both work. The second "unlock clipboard" has no lock left to
    // release and must pass without an error. The full view is used after that, with no lock held.
    Outcome t_outcome = RunScript(StartUp(
        "  set the clipboardData to \"abc\"\n"
        "  try\n"
        "    get the rawClipboardData[\"UTF8_STRING\"]\n"
        "  catch tError\n"
        "    put item 1 of line 1 of tError\n"
        "  end try\n"
        "  lock clipboard\n"
        "  put the rawClipboardData[\"UTF8_STRING\"]\n"
        "  put line 1 of the keys of the rawClipboardData && the number of lines of the keys of the "
        "rawClipboardData\n"
        "  set the rawClipboardData[\"text/x-own\"] to \"mine\"\n"
        "  put the rawClipboardData[\"text/x-own\"]\n"
        "  unlock clipboard\n"
        "  unlock clipboard\n"
        "  try\n"
        "    get the fullClipboardData[\"unicode\"]\n"
        "  catch tError\n"
        "    put item 1 of line 1 of tError\n"
        "  end try\n"
        "  put the fullClipboardData[\"text\"]\n"
        "  set the fullClipboardData[\"html\"] to \"<b>x</b>\"\n"
        "  put the fullClipboardData[\"html\"]\n"
        "  put \"html\" is among the lines of the keys of the fullClipboardData\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // 876 is the raw read without a lock, and 874 the full view asked for "unicode", a key that
    // the plain view does accept. "UTF8_STRING 8" gives the first raw type and the number of types
    // that one plain text is offered under; it is taken before "text/x-own" is added, so that type
    // isn't counted.
    ExpectCleanRun(t_outcome, "876\n"
                              "abc\n"
                              "UTF8_STRING 8\n"
                              "mine\n"
                              "874\n"
                              "abc\n"
                              "<b>x</b>\n"
                              "true\n");
}

TEST(ClipboardScript, ImagesGoByTheirContent)
{
    // The key "image" names no format, so the bytes decide. The PNG must come back unchanged both
    // through "image" in the plain view and through "png" in the full one. The two sets that
    // follow are expected to raise errors, and each handler prints the kind of the board along
    // with the number.
    Outcome t_outcome = RunScript(StartUp(
        "  put base64Decode(\"iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=\")"
        " into tPng\n"
        "  set the clipboardData[\"image\"] to tPng\n"
        "  put the clipboard && (the clipboardData[\"image\"] is tPng) && (the fullClipboardData[\"png\"] is tPng)\n"
        "  put replaceText(the keys of the fullClipboardData, return, \",\")\n"
        // Bitmaps have no X type; bytes of no image kind are no image.
        "  try\n"
        "    set the clipboardData[\"image\"] to \"BM\" & tPng\n"
        "  catch tError\n"
        "    put item 1 of line 1 of tError && the clipboard\n"
        "  end try\n"
        "  try\n"
        "    set the clipboardData[\"image\"] to \"no image\"\n"
        "  catch tError\n"
        "    put item 1 of line 1 of tError && the clipboard\n"
        "  end try\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // The keys "image,png" show the general name beside the exact format. A refused set still
    // clears the board: the PNG was there before the first one, yet the kind printed is "empty",
    // not "image".
    ExpectCleanRun(t_outcome, "image true true\n"
                              "image,png\n"
                              "874 empty\n"
                              "874 empty\n");
}

TEST(ClipboardScript, KeyTestsAgreeWithTheKeys)
{
    // Asks "is among the keys" directly, without fetching the list, for three contents: files,
    // text, and a copied button. The raw view is asked last, between lock and unlock, because it
    // can't be read without the lock.
    Outcome t_outcome = RunScript(StartUp(
        "  set the clipboardData[\"files\"] to \"/tmp/a\"\n"
        "  put (\"text\" is among the keys of the clipboardData) && (\"files\" is among the keys of the "
        "clipboardData) && (\"image\" is among the keys of the clipboardData)\n"
        "  set the clipboardData[\"text\"] to \"abc\"\n"
        "  put (\"rtf\" is among the keys of the clipboardData) && (\"unicode\" is among the keys of the "
        "fullClipboardData) && (\"foo\" is not among the keys of the clipboardData)\n"
        "  create stack \"S\"\n"
        "  set the defaultStack to \"S\"\n"
        "  create button \"B\"\n"
        "  copy button \"B\"\n"
        "  put (\"objects\" is among the keys of the clipboardData) && (\"objects\" is among the keys of the "
        "fullClipboardData) && (\"text\" is among the keys of the clipboardData)\n"
        "  lock clipboard\n"
        "  put \"application/x-kwexland\" is among the keys of the rawClipboardData\n"
        "  unlock clipboard\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // Files answer to "text" and "files" but not to "image". For text, "rtf" is a key of the plain
    // view while "unicode" is none of the full view; the third value is true because that question
    // is put as "is not among". A copied button has the key "objects" in both views and offers no
    // text.
    ExpectCleanRun(t_outcome, "true true false\n"
                              "true false true\n"
                              "true true false\n"
                              "true\n");
}

TEST(ClipboardScript, DragBoardAndDragSettings)
{
    // The drag board is separate from the clipboard, so text put on it leaves the clipboard empty.
    // The settings are read before and after each change because some of them affect one another,
    // and the offset is set before the image on purpose.
    Outcome t_outcome = RunScript(StartUp(
        "  set the dragData[\"text\"] to \"gezogen\"\n"
        "  put the dragData[\"text\"] && the clipboard\n"
        // The drag board holds its own lock: its raw view needs none.
        "  put line 1 of the keys of the rawDragData\n"
        "  put the acceptDrop && the dragAction && the allowableDragActions\n"
        "  set the acceptDrop to true\n"
        "  put the acceptDrop && the dragAction\n"
        "  set the dragAction to \"link\"\n"
        "  put the dragAction\n"
        "  set the dragImageOffset to \"3,4\"\n"
        "  put the dragImageOffset is empty\n"
        "  set the dragImage to 5\n"
        "  put the dragImage && the dragImageOffset\n"
        "  set the allowableDragActions to \"move,link\"\n"
        "  put the allowableDragActions\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // Turning acceptDrop on changes the dragAction from "none" to "copy" by itself, and a script
    // can then choose "link". The offset reads as empty while no dragImage is set, but it isn't
    // lost: once the image is 5, the "3,4" set earlier appears.
    ExpectCleanRun(t_outcome, "gezogen empty\n"
                              "UTF8_STRING\n"
                              "false none copy\n"
                              "true copy\n"
                              "link\n"
                              "true\n"
                              "5 3,4\n"
                              "move,link\n");
}

TEST(ClipboardScript, GroupCopiedAndPastedComesBackEqualWithNewIds)
{
    // After the first paste both groups hold a button "Inner", so copies are addressed by number,
    // and the cut names group 1 to hit the original. Group 2 is renamed before the owner of button
    // 2 is read, since two groups named "G" couldn't be told apart in the answer. The old ids are
    // saved before the copy for the comparison.
    Outcome t_outcome = RunScript(StartUp(
        "  create stack \"Board\"\n"
        "  set the defaultStack to \"Board\"\n"
        "  create group \"G\"\n"
        "  create button \"Inner\" in group \"G\"\n"
        "  set the label of button \"Inner\" to \"Hallo\"\n"
        "  put the id of group \"G\" into tOldGroup\n"
        "  put the id of button \"Inner\" into tOldButton\n"
        "  copy group \"G\"\n"
        "  put the clipboard && replaceText(the keys of the fullClipboardData, return, \",\")\n"
        "  choose pointer tool\n"
        "  paste\n"
        "  put word 1 of it && the number of groups && the number of buttons\n"
        "  put (the id of group 2 is not tOldGroup) && (the id of button 2 is not tOldButton)\n"
        "  put the short name of group 2 && the short name of button 2 && the label of button 2\n"
        "  set the name of group 2 to \"Kopie\"\n"
        "  put the owner of button 2\n"
        "  cut button \"Inner\" of group 1\n"
        "  put the number of buttons\n"
        "  paste\n"
        "  put the number of buttons && the label of last button\n"
        "  set the clipboardData to \"text\"\n"
        "  paste\n"
        "  put the result\n"
        // A good block followed by a cut one: nothing of it is pasted.
        "  copy last button\n"
        "  put the clipboardData[\"objects\"] into tPickle\n"
        "  set the clipboardData[\"objects\"] to tPickle & byte 1 to 20 of tPickle\n"
        "  paste\n"
        "  put the result && the number of buttons\n"
        "  set the clipboardData[\"objects\"] to tPickle\n"
        "  paste\n"
        "  put the number of buttons\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // The number of buttons tells the story: 2 after the group is pasted, 1 after the cut, 2 after
    // that button is pasted back. Pasting plain text adds nothing and sets the result. The damaged
    // data, a whole block plus its first 20 bytes again, also leaves the count at 2, so the good
    // block in front isn't pasted on its own. The intact data then makes it 3.
    ExpectCleanRun(t_outcome, "objects objects\n"
                              "group 2 2\n"
                              "true true\n"
                              "G Inner Hallo\n"
                              "group \"Kopie\"\n"
                              "1\n"
                              "2 Hallo\n"
                              "can't paste (empty clipboard or locked destination)\n"
                              "can't paste (empty clipboard or locked destination) 2\n"
                              "3\n");
}

// A picture another program copied is pasted as a new image of its size,
// under any tool with the command and only under the pointer tool by key.
TEST(ClipboardScript, APastedPictureBecomesAnImage)
{
    // The picture is made in the script: six pixels for 3 by 2, each with 255 in its second byte,
    // which is red. It is exported as PNG and put on the board as bytes, so the paste has to
    // decode it. Comparing the whole imageData with the source then checks every pixel, not just
    // the size.
    Outcome t_outcome = RunScript(StartUp(
        "  create stack \"Board\"\n"
        "  set the defaultStack to \"Board\"\n"
        "  create image \"Source\"\n"
        "  set the width of image 1 to 3\n"
        "  set the height of image 1 to 2\n"
        "  put empty into tPixels\n"
        "  repeat 6\n"
        "    put numToByte(0) & numToByte(255) & numToByte(0) & numToByte(0) after tPixels\n"
        "  end repeat\n"
        "  set the imageData of image 1 to tPixels\n"
        "  export image 1 to tPng as PNG\n"
        "  set the clipboardData[\"image\"] to tPng\n"
        "  paste\n"
        "  put word 1 of it && the number of images && the width of last image && the height of last image\n"
        "  put (the imageData of last image is the imageData of image 1) && (the id of last image is not the id of image 1)\n"
        // Bytes that decode to no picture paste nothing.
        "  set the clipboardData[\"text\"] to \"x\"\n"
        "  paste\n"
        "  put the result && the number of images\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // "it" names an image, there are now 2, and the new one is 3 wide and 2 high. In the last line
    // the count is still 2 after the failed paste, so no empty image was left behind.
    ExpectCleanRun(t_outcome, "image 2 3 2\n"
                              "true true\n"
                              "can't paste (empty clipboard or locked destination) 2\n");
}

}  // namespace
