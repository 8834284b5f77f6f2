// Scripts of the whole-program desktop tests that both systems' tests share:
// a stack made and saved by a headless run, and the lines its handlers use
// to tell the test what happened.
#pragma once

#include <string>

namespace stack_scripts
{

// The script of a stack as a script expression: lines joined with return.
inline std::string ScriptExpression(const std::string &script)
{
    std::string t_expression = "(\"";
    for (char c : script)
    {
        if (c == '\n')
            t_expression += "\" & return & \"";
        else if (c == '"')
            t_expression += "\" & quote & \"";
        else
            t_expression += c;
    }
    return t_expression + "\")";
}

// The headless script that makes stack "Quiz", runs `setup` (statements
// about it), gives it `script`, saves it at the path and prints "saved".
inline std::string StackMaker(const std::string &path, const std::string &setup, const std::string &script)
{
    return "script \"maker\"\non startUp\n  create stack \"Quiz\"\n" + setup + "  set the script of stack \"Quiz\" to " +
           ScriptExpression(script) + "\n" + "  save stack \"Quiz\" as \"" + path +
           "\"\n  put \"saved\"\n  quit 0\nend startUp\n";
}

// The stack script line that tells the test the window id once the stack opens.
inline const char kAnnounceLine[] = "  write \"window \" & the windowId of this stack & return to stdout\n";
inline const std::string kAnnounce = std::string("on openStack\n") + kAnnounceLine + "end openStack\n";

// Statements that make image "Mask" of 200 by 100 on stack "Quiz", red with
// its left half clear, and shape the stack by it. With a partial pixel the
// last pixel is half clear, which makes the shape a per-pixel mask.
inline std::string HalfClearShape(bool partial_pixel)
{
    return std::string("  set the defaultStack to \"Quiz\"\n"
                       "  create image \"Mask\"\n"
                       "  set the rect of image \"Mask\" to 0,0,200,100\n"
                       "  put empty into tPixels\n"
                       "  repeat 20000 times\n"
                       "    put numToByte(255) & numToByte(0) & numToByte(0) & numToByte(255) after tPixels\n"
                       "  end repeat\n"
                       "  set the imageData of image \"Mask\" to tPixels\n"
                       "  put empty into tRow\n"
                       "  repeat 100 times\n"
                       "    put numToByte(0) before tRow\n"
                       "    put numToByte(255) after tRow\n"
                       "  end repeat\n"
                       "  put empty into tAlpha\n"
                       "  repeat 100 times\n"
                       "    put tRow after tAlpha\n"
                       "  end repeat\n") +
           (partial_pixel ? "  put numToByte(128) into char -1 of tAlpha\n" : "") +
           "  set the alphaData of image \"Mask\" to tAlpha\n"
           "  set the windowShape of stack \"Quiz\" to the id of image \"Mask\"\n";
}

// A green card of 160 by 120, and a script that exports a snapshot of the
// stack's rectangle until the window shows the card, prints "exported" with
// its probe, runs `after_export`, then imports a snapshot of a part of the
// window, prints "imported" with its probe and quits. A probe is the first
// pixel's colour and the picture's size ("0,255,0 160x120").
inline const char kSnapshotSetup[] = "  set the rect of stack \"Quiz\" to 100,100,260,220\n"
                                     "  set the backColor of card 1 of stack \"Quiz\" to \"0,255,0\"\n";
inline std::string SnapshotScript(const std::string &after_export)
{
    return "on openStack\n"
           "  send \"look 1\" to me in 50 milliseconds\n"
           "end openStack\n"
           "function probe pImage\n"
           "  put the imageData of pImage into tData\n"
           "  return byteToNum(byte 2 of tData) & \",\" & byteToNum(byte 3 of tData) & \",\" & "
           "byteToNum(byte 4 of tData) && the width of pImage & \"x\" & the height of pImage\n"
           "end probe\n"
           "on look pTry\n"
           "  export snapshot from rect the rect of this stack to tPng as png\n"
           "  if there is no image \"probe\" then create image \"probe\"\n"
           "  set the text of image \"probe\" to tPng\n"
           "  put probe(the long id of image \"probe\") into tExported\n"
           "  if word 1 of tExported is not \"0,255,0\" and pTry < 200 then\n"
           "    send \"look\" && pTry + 1 to me in 50 milliseconds\n"
           "    exit look\n"
           "  end if\n"
           "  write \"exported \" & tExported & return to stdout\n" +
           after_export +
           "  import snapshot from rect 10,20,40,30 of window the windowId of this stack\n"
           "  write \"imported \" & probe(it) & return to stdout\n"
           "  quit 0\n"
           "end look\n";
}

}  // namespace stack_scripts
