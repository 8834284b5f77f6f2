// What the socket targets share: the engine started as far as sockets need
// (names, the result, a clock the target moves), a UI driver that hands what
// the socket layer schedules and posts to the running target, and the text
// of the values it sends.
#pragma once

#include "fuzz/fuzz-support.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/notify.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/outcome-seam.h"
#include "engine/script/variable.h"

#include <string>

namespace fuzz
{

// What a target expects of the socket layer's messages.
class SocketEvents
{
public:
    virtual ~SocketEvents() = default;
    // A message scheduled with its parameters (the target's to look at; the
    // driver frees them).
    virtual void Scheduled(TQNameRef message, TQParameter *parameters) = 0;
    virtual void Posted(const std::string &message, TQStringRef first, TQStringRef second) = 0;
    // A blocking operation waits; the clock has moved a second.
    virtual void Waited() {}
};

inline SocketEvents *g_socket_events = nullptr;
inline double g_socket_now = 0.0;
inline TQVariable *g_socket_result = nullptr;

// Data's bytes; a failed check for anything else.
inline std::string DataText(TQValueRef value)
{
    Check(value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeData, "a message delivered no data");
    TQDataRef t_data = static_cast<TQDataRef>(value);
    return std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(t_data)), TQDataGetLength(t_data));
}

// A name's or string's native characters; empty for none.
inline std::string ValueText(TQValueRef value)
{
    if (value == nullptr)
        return std::string();
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeName)
        value = TQNameGetString(static_cast<TQNameRef>(value));
    Check(TQValueGetTypeCode(value) == kTQValueTypeCodeString, "a parameter is no text");
    TQStringRef t_string = static_cast<TQStringRef>(value);
    uindex_t t_length = TQStringGetLength(t_string);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(t_string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

class SocketDriver : public TQUIDriver
{
public:
    bool addMessage(TQObjectHandle *, TQNameRef message, double, TQParameter *parameters) override
    {
        Check(g_socket_events != nullptr, "a message with no target running");
        g_socket_events->Scheduled(message, parameters);
        TQParameterFreeChain(parameters);
        return true;
    }

    bool postMessage(TQObjectHandle *, TQNameRef message, TQStringRef first, TQStringRef second) override
    {
        Check(g_socket_events != nullptr, "a message with no target running");
        g_socket_events->Posted(ValueText(message), first, second);
        return true;
    }

    bool wait(double, bool, bool) override
    {
        g_socket_now += 1.0;
        if (g_socket_events != nullptr)
            g_socket_events->Waited();
        return false;
    }
};

// The object that owns the target's sockets, or null when start-up failed.
inline TQObjectHandle *StartSocketEngine()
{
    if (!TQNotifyInitialize() || !TQPredefinedNamesCreate() || !TQVariableCreate(TQNAME("TQresult"), g_socket_result))
        return nullptr;
    static const TQEngineClock s_clock = {[](void *) { return g_socket_now; }, [](void *, double) { return false; },
                                          nullptr};
    TQEngineSetClock(&s_clock);
    TQresult = g_socket_result;
    TQScriptInstallOutcomeSeam();
    g_ui_driver = new SocketDriver;
    g_sockettimeoutinterval = 3.0;
    static char s_object = 0;
    return TQObjectHandle::create(reinterpret_cast<TQObject *>(&s_object));
}

}  // namespace fuzz
