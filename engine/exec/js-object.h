// JavaScript object values: opaque values standing for objects a JavaScript
// host keeps by number. The desktop engine creates none itself; the type
// exists so that code written against it loads and runs.
#pragma once

#include "foundation/typeinfo.h"

typedef void (*TQJSObjectReleaseCallback)(uint32_t id);

// "com.kestrix.emscripten.JSObject"; null until created.
extern TQTypeInfoRef kTQJSObjectTypeInfo;
// Creates the type once; later calls do nothing.
[[nodiscard]] bool TQJSObjectCreateTypeInfo();
void TQJSObjectReleaseTypeInfo();

// A new value holding the id; the callback (or none) gets the id when the
// last reference goes.
[[nodiscard]] bool TQJSObjectCreate(uint32_t id, TQJSObjectReleaseCallback release, TQValueRef &r_value);
uint32_t TQJSObjectGetID(TQValueRef value);

// The type for modules that bind it, made on first request; null when it
// cannot be made.
TQTypeInfoRef TQJSObjectTypeInfo();
// Whether the pointer is a JavaScript object value alive now.
bool TQJSObjectIsLive(const void *pointer);
