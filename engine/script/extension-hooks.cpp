/*
 * Keeps one borrowed pointer to the installed hook table, shared by the whole process.
 */
#include "engine/script/extension-hooks.h"

namespace
{

const TQExtensionHooks *s_hooks = nullptr;

}  // namespace

void TQExecSetExtensionHooks(const TQExtensionHooks *hooks)
{
    s_hooks = hooks;
}

const TQExtensionHooks *TQExecGetExtensionHooks()
{
    return s_hooks;
}
