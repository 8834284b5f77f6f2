// The browser layer's library: its start and stop, the wait and break-wait
// functions the engine hands it, its own run-loop action list, and the
// allocator hooks its containers and action entries use.
#pragma once

#include <cstddef>

typedef bool (*TQBrowserWaitFunction)();
typedef void (*TQBrowserBreakWaitFunction)();
typedef void (*TQBrowserRunloopCallback)(void *p_context);
typedef void (*TQBrowserRunloopActionCallback)(void *p_context);
typedef bool (*TQBrowserAllocateFunction)(size_t p_size, void *&r_block);
typedef bool (*TQBrowserReallocateFunction)(void *p_block, size_t p_new_size, void *&r_block);
typedef void (*TQBrowserDeallocateFunction)(void *p_block);

// Nothing to start: the web runtime starts on first use.
[[nodiscard]] bool TQBrowserLibraryInitialize();
// Deletes the factories made so far; harmless twice.
void TQBrowserLibraryFinalize();
void TQBrowserLibrarySetWaitFunction(TQBrowserWaitFunction p_function);
void TQBrowserLibrarySetBreakWaitFunction(TQBrowserBreakWaitFunction p_function);
// The callback the caller must call regularly from its run loop.
[[nodiscard]] bool TQBrowserLibraryGetRunloopCallback(TQBrowserRunloopCallback &r_callback, void *&r_context);
// Null restores the default (the C library's).
void TQBrowserLibrarySetAllocator(TQBrowserAllocateFunction p_function);
void TQBrowserLibrarySetReallocator(TQBrowserReallocateFunction p_function);
void TQBrowserLibrarySetDeallocator(TQBrowserDeallocateFunction p_function);

// ---- inside the layer ----

[[nodiscard]] bool TQBrowserAllocate(size_t p_size, void *&r_block);
// On failure the old block stays valid.
[[nodiscard]] bool TQBrowserReallocate(void *p_block, size_t p_new_size, void *&r_block);
void TQBrowserDeallocate(void *p_block);

// Element strings, keys and strings handed out: foundation memory, so that
// the engine frees them with TQMemoryDeallocate. A null string clones as
// null.
[[nodiscard]] bool TQBrowserCStringClone(const char *p_string, char *&r_copy);
void TQBrowserCStringFree(char *p_string);

// An action added twice with the same pair needs two removals.
[[nodiscard]] bool TQBrowserAddRunloopAction(TQBrowserRunloopActionCallback p_callback, void *p_context);
void TQBrowserRemoveRunloopAction(TQBrowserRunloopActionCallback p_callback, void *p_context);
// One step of the engine's wait; true when no wait function is stored.
bool TQBrowserRunloopWait();
void TQBrowserRunloopBreakWait();
