// Commands that serve the editing environment.

#include "engine/exec/editor-commands.h"

#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "foundation/string.h"

void TQExecEditScriptOf(TQExecContext &ctxt, TQObject *object, TQStringRef position)
{
    TQStack *t_stack = object->getStackObject();
    TQObject *t_card = t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
    TQStringRef t_long_id = nullptr;
    if (!object->getNameProperty(kTQPropertyLongId, false, t_long_id))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // The editor must hear of it whatever the lock says.
    bool t_locked = g_lockmessages;
    g_lockmessages = false;
    (void)TQObjectSendMessageWithTwoStrings(t_card != nullptr ? t_card : object, kTQEditScriptName, t_long_id,
                                            position != nullptr ? position : kTQEmptyString);
    g_lockmessages = t_locked;
    TQValueRelease(t_long_id);
}
