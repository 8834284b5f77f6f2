// The root object that owns the open stacks, and the deployed start-up that
// finds and opens the application.
//
// Stacks, stack files and the deployed capsule are not part of the engine
// yet: the dispatch object owns nothing, and the deployed start-up can only
// find that there is no application to run.
#pragma once

#include "engine/objects/object.h"
#include "foundation/value.h"

#include <cstdint>

class TQStack;

// The end of every message path: it has no owner, so a message it passes on
// goes no further.
class TQDispatch : public TQObject
{
public:
    // Null when out of memory.
    [[nodiscard]] static TQDispatch *create();
    // Finishes set-up once the UI driver exists.
    void open() override;
    // Closes every stack it owns.
    void close() override;
    void destroy();

    // Runs the deployed start-up with the script arguments (the first names
    // the stack file to run when no capsule is present). 0 on success;
    // otherwise the reason is in "TQresult".
    uint32_t startup(const TQStringRef *script_arguments, uindex_t count);

    // The ring of open stacks, as little as the card lists need; the
    // dispatch's own rings replace it.
    TQStack *getStacks() const { return m_stacks; }
    void appendStack(TQStack *stack);
    void removeStack(TQStack *stack);

private:
    TQStack *m_stacks = nullptr;
};

// The answers of the deployed-mode policy; constant in this program.
constexpr bool kTQDeployMakesArgumentZeroVariable = true;
constexpr bool kTQDeployFillsCommandArguments = true;
constexpr bool kTQDeployBuildsEnvironment = true;
constexpr bool kTQDeployOpensScriptArguments = false;
constexpr bool kTQDeployOwnsLocalWindows = true;
