// A script host of another language that the UI driver may supply (proxy
// auto-configuration scripts run in one). Texts that cross it are C strings;
// every text it hands out is malloc()ed and freed by the receiver with free().
#pragma once

#include <cstdint>

// A host function the engine defines: null when it has no answer.
typedef char *(*TQScriptEnvironmentCallback)(const char *const *arguments, uint32_t count);

struct TQScriptEnvironment
{
    // Ends the environment; the pointer is not used again.
    virtual void release() = 0;
    [[nodiscard]] virtual bool define(const char *function, TQScriptEnvironmentCallback callback) = 0;
    // The script's own result, or null when it failed.
    [[nodiscard]] virtual char *run(const char *script) = 0;
    // The function's answer, or null.
    [[nodiscard]] virtual char *call(const char *function, const char *const *arguments, uint32_t count) = 0;

protected:
    // Only release() ends an environment.
    ~TQScriptEnvironment() {}
};
