#include "engine/exec/control-flow.h"

#include "engine/objects/control/control.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/script/error-list.h"

bool g_colormap_locked = false;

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
        TQExecErrors->addCode(kTQExecErrorDoInBrowserUnavailable, 0, 0);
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
    // Statements of the context's object, which is their target meanwhile;
    // what they do is their own business: doMenu itself does not fail.
    TQObject *t_object = ctxt.object != nullptr ? ctxt.object->get() : nullptr;
    if (t_object != nullptr)
        (void)t_object->executeStatements(t_script, nullptr, true);
    else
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

void TQExecCompactStack(TQExecContext &ctxt, TQStack *stack)
{
    stack->endBackgroundEditing();
    TQObject *t_first = stack->getControls();
    TQObject *t_object = t_first;
    if (t_object != nullptr)
        do
        {
            if (t_object->isControl())
                static_cast<TQControl *>(t_object)->tidyCardData();
            t_object = static_cast<TQObject *>(t_object->next());
        } while (t_object != t_first);
    TQStack *t_substacks = stack->getSubstacks();
    TQStack *t_substack = t_substacks;
    if (t_substack != nullptr)
        do
        {
            TQExecCompactStack(ctxt, t_substack);
            t_substack = static_cast<TQStack *>(t_substack->next());
        } while (t_substack != t_substacks);
}
