// The road from a variable reference to the variable it designates now, kept
// inline for the statements a loop round runs most (put, add, repeat).
#pragma once

#include "engine/script/exec-context.h"
#include "engine/script/handler.h"
#include "engine/script/variable.h"

// A handler local of the current run, a parameter slot's variable, a
// behaviour's own copy of a script local, or the variable itself; null when
// the handler does not run.
[[gnu::always_inline]] inline TQVariable *TQVariableReferenceDesignated(const TQVariableReference &reference, TQExecContext &ctxt)
{
    TQScriptHandler *t_handler = reference.handler;
    if (t_handler == nullptr)
    {
        // A behaviour's handler sees the copies that belong to "me".
        if (reference.is_script_local && ctxt.behavior_use != nullptr)
            return ctxt.behavior_use->getVariable(reference.index);
        return reference.variable;
    }
    if (reference.is_parameter)
    {
        TQContainer *t_slot = t_handler->getSlot(reference.index);
        return t_slot != nullptr ? t_slot->variable : nullptr;
    }
    return t_handler->getLocal(reference.index);
}

// A plain variable (no keys, and for a parameter a slot that stands for a
// whole variable, not an element) is reached directly, without a container.
[[gnu::always_inline]] inline TQVariable *TQVariableReferencePlain(const TQVariableReference &reference, TQExecContext &ctxt)
{
    if (reference.getKeyCount() != 0)
        return nullptr;
    if (!reference.is_parameter)
        return TQVariableReferenceDesignated(reference, ctxt);
    TQContainer *t_slot = reference.handler != nullptr ? reference.handler->getSlot(reference.index) : nullptr;
    return t_slot != nullptr && t_slot->count == 0 ? t_slot->variable : nullptr;
}

// The number a plain variable holds as a number, read without a copy.
[[gnu::always_inline]] inline bool TQVariableReferencePeekNumber(const TQVariableReference &reference, TQExecContext &ctxt, double &r_real)
{
    TQVariable *t_plain = TQVariableReferencePlain(reference, ctxt);
    return t_plain != nullptr && !t_plain->never_set && t_plain->peekReal(r_real);
}
