// The web runtime of the Windows program. No web engine exists for Windows
// programs on the build machine, so the runtime is a small page model of our
// own in the program itself, with the interface of the runtime library
// (cef-api.h) so that the browser above it stays the same: its own UI
// thread, on which every client callback runs; loads of data:, about: and
// file: URLs and of text, reported in order with the page's title; a tiny
// script evaluator (literals, arithmetic, the page's title, styles and
// element texts, and calls of the page's handlers with literal arguments);
// a page window that says there is no web engine where the page would be.
#pragma once

#include "browser/cef-layer/cef-api.h"

// What the page window shows.
extern const char16_t kTQCefPageModelNotice[];

// The runtime's entry point of that name (those of TQ_CEF_FUNCTIONS); null
// for any other name.
void *TQCefPageModelLookup(void *p_context, const char *p_name);
