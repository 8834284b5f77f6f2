// The runtime library's value objects: lists, dictionaries, process
// messages, command lines and menu models, and their conversion to and from
// the pipe's values.
#pragma once

#include "browser/cef-layer/cef-api.h"
#include "browser/cef-layer/channel.h"

namespace ceflayer
{

CefRefPtr<CefListValue> NewList();
CefRefPtr<CefDictionaryValue> NewDictionary();
CefRefPtr<CefProcessMessage> NewProcessMessage(const CefString &p_name);
// A message whose argument list is the given list itself.
CefRefPtr<CefProcessMessage> NewProcessMessage(const CefString &p_name, CefRefPtr<CefListValue> p_arguments);
CefRefPtr<CefMenuModel> NewMenuModel();

// A command line: the program, then --name or --name=value switches in the
// order added, then the arguments.
class CommandLine : public CefCommandLine
{
public:
    explicit CommandLine(std::string p_program) : m_program(std::move(p_program)) {}
    bool IsValid() override { return true; }
    bool IsReadOnly() override { return false; }
    bool HasSwitches() override { return !m_switches.empty(); }
    bool HasSwitch(const CefString &p_name) override;
    CefString GetSwitchValue(const CefString &p_name) override;
    void AppendSwitch(const CefString &p_name) override;
    void AppendSwitchWithValue(const CefString &p_name, const CefString &p_value) override;
    void AppendArgument(const CefString &p_argument) override;

    const std::vector<std::pair<std::string, std::string>> &switches() const { return m_switches; }
    std::vector<std::string> argv() const;

private:
    std::string m_program;
    std::vector<std::pair<std::string, std::string>> m_switches;
    std::vector<std::string> m_arguments;
    IMPLEMENT_REFCOUNTING(CommandLine);
};

// The pipe's form of a list (a Value of list type) and back; the way back
// fails (null) on a value the pipe cannot carry.
cefchannel::Value ListToChannel(CefRefPtr<CefListValue> p_list);
CefRefPtr<CefListValue> ListFromChannel(const cefchannel::Value &p_value);

// A menu's items on the pipe: a list of [type, command id, label, checked,
// enabled, submenu items].
cefchannel::Value MenuToChannel(CefRefPtr<CefMenuModel> p_model);
bool MenuFromChannel(const cefchannel::Value &p_items, CefRefPtr<CefMenuModel> p_model);

} // namespace ceflayer
