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

}  // namespace stack_scripts
