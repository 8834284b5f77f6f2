// The page model's script evaluator: statements separated by semicolons,
// whose last value is the answer; literals (numbers, strings, true, false,
// null, undefined, arrays), + - * / % and parentheses, the page's title,
// URL, body styles and the text of an element found by id, and calls of the
// page's handlers, which go to the browser with their arguments.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace cefpagemodel
{

struct ScriptValue
{
    enum Kind
    {
        kUndefined,
        kNull,
        kBool,
        kNumber,
        kString,
        kArray,
    };
    Kind kind = kUndefined;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<ScriptValue> items;
};

// What a script sees of its page.
struct PageState
{
    std::string url;
    std::string title;
    std::string markup;
    // document.body.style's properties set so far.
    std::map<std::string, std::string> styles;
    std::vector<std::string> handlers;
};

typedef std::function<void(const std::string &p_handler, const std::vector<ScriptValue> &p_arguments)> HandlerCall;

// False with the error's text when the script does not parse or names
// something the page does not have.
bool RunScript(const std::string &p_source, PageState &x_page, const HandlerCall &p_call, ScriptValue &r_value,
               std::string &r_error);

// The value as the script's text would show it (numbers as the shortest
// text that reads back the same, arrays joined by commas).
std::string ScriptValueText(const ScriptValue &p_value);

// The text between <title> and </title>, its spaces folded.
std::string PageTitle(const std::string &p_markup);
// The bodies of the page's inline <script> elements, in order.
std::vector<std::string> PageScripts(const std::string &p_markup);

}  // namespace cefpagemodel
