// The runtime library's entry points (exported by name from libcef.so; the
// tests link them directly).
#pragma once

#include "browser/cef-layer/cef-api.h"

#include <sys/types.h>

#define TQ_CEF_DECLARE_ENTRY(name, result, parameters) extern "C" result name parameters;
TQ_CEF_FUNCTIONS(TQ_CEF_DECLARE_ENTRY)
#undef TQ_CEF_DECLARE_ENTRY

namespace ceflayer
{
// How long a new page process may take to show its window before creation
// gives up on it.
constexpr int kCreateLimitMs = 30000;

// Waits until a page process has sent something, at most the time given;
// false when nothing came (the tests' run loop).
bool WaitForWork(int p_milliseconds);
// The page process of an open browser, or 0.
int ProcessOf(CefRefPtr<CefBrowser> p_browser);
} // namespace ceflayer
