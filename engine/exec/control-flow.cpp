#include "engine/exec/control-flow.h"

#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"

bool g_colormap_locked = false;

namespace
{

constexpr uint16_t kErrorDoInBrowser = 702;

}  // namespace

void TQExecExit(TQExecStatus &r_status, uint32_t kind)
{
    if (kind == kTQExitToTop)
    {
        TQExitAllFlag = true;
        r_status = kTQExecStatusNormal;
        return;
    }
    r_status = TQExecStatus(kind);
}

void TQExecBreak(TQExecStatus &r_status)
{
    r_status = kTQExecStatusExitSwitch;
}

void TQExecNextRepeat(TQExecStatus &r_status)
{
    r_status = kTQExecStatusNextRepeat;
}

void TQExecPass(TQExecStatus &r_status)
{
    r_status = kTQExecStatusPass;
}

void TQExecPassToTop(TQExecStatus &r_status)
{
    r_status = kTQExecStatusPassAll;
}

void TQExecThrow(TQExecContext &ctxt, TQStringRef text)
{
    ctxt.throwUserError(text);
}

void TQExecDoInBrowser(TQExecContext &ctxt, TQStringRef)
{
    if (TQExecErrors != nullptr)
        TQExecErrors->addCode(kErrorDoInBrowser, 0, 0);
    ctxt.status = kTQExecStatusError;
}

const TQMenuCommand *TQMenuCommandFind(TQStringRef item)
{
    for (uint32_t i = kTQMenuCommandCount; i > 0; i--)
        if (TQStringIsEqualToCString(item, kTQMenuCommands[i - 1].item, kTQStringCompareCaselessNormalized))
            return &kTQMenuCommands[i - 1];
    return nullptr;
}

void TQExecDoMenu(TQExecContext &ctxt, TQStringRef item)
{
    const TQMenuCommand *t_entry = TQMenuCommandFind(item);
    if (t_entry == nullptr)
    {
        TQStringRef t_result;
        if (!TQStringFormat(t_result, "doMenu \"%@\" not implemented", item))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        TQResultSetValue(ctxt, t_result);
        TQValueRelease(t_result);
        return;
    }
    TQStringRef t_script;
    if (!TQStringCreateWithCString(t_entry->script, t_script))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // The object layer runs it as statements of the context's object; until
    // then it runs as "do" text in the context.
    ctxt.doScript(t_script, ctxt.line, ctxt.column);
    TQValueRelease(t_script);
}

void TQExecLockColormap(TQExecContext &)
{
    g_colormap_locked = true;
}

void TQExecUnlockColormap(TQExecContext &)
{
    g_colormap_locked = false;
}
