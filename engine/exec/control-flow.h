// The statuses that end or redirect a handler's flow (exit, break, next,
// pass, throw) and the small commands beside them: do in browser, doMenu,
// locking the colormap and compacting a stack.
#pragma once

#include "engine/script/exec-context.h"
#include "foundation/string.h"

#include <cstdint>

class TQStack;

// Exit kinds: repeat, the handler, switch, to the top.
constexpr uint32_t kTQExitRepeat = 3;
constexpr uint32_t kTQExitHandler = 4;
constexpr uint32_t kTQExitSwitch = 5;
constexpr uint32_t kTQExitToTop = 6;

// Exit to the top sets TQExitAllFlag and gives the normal status.
void TQExecExit(TQExecStatus &r_status, uint32_t kind);
void TQExecBreak(TQExecStatus &r_status);
void TQExecNextRepeat(TQExecStatus &r_status);
void TQExecPass(TQExecStatus &r_status);
void TQExecPassToTop(TQExecStatus &r_status);
// The text becomes the whole, locked execution-error list; the context fails.
void TQExecThrow(TQExecContext &ctxt, TQStringRef text);

// Refused in this build: kTQExecErrorDoInBrowserUnavailable at line 0,
// column 0; the context fails.
void TQExecDoInBrowser(TQExecContext &ctxt, TQStringRef script);

struct TQMenuCommand
{
    const char *item;
    const char *script;
};
constexpr uint32_t kTQMenuCommandCount = 32;
extern const TQMenuCommand kTQMenuCommands[kTQMenuCommandCount];

// The entry of the item (caseless and normalised, the last match first);
// null when the table lacks it.
const TQMenuCommand *TQMenuCommandFind(TQStringRef item);
// Runs the item's script, or puts 'doMenu "<item>" not implemented' into
// the result.
void TQExecDoMenu(TQExecContext &ctxt, TQStringRef item);

// Read by nothing else; locking the colormap has no other effect.
extern bool g_colormap_locked;
void TQExecLockColormap(TQExecContext &ctxt);
void TQExecUnlockColormap(TQExecContext &ctxt);

// Ends background editing and has every control of the stack drop its data
// for cards that are gone; then each substack the same way.
void TQExecCompactStack(TQExecContext &ctxt, TQStack *stack);
