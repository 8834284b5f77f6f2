/*
 * Decides from g_secure_mode_mask whether an operation is allowed; a set bit there forbids its
 * category. The CanX functions only ask, while the CheckX functions also record an execution error
 * at the script's line and column when they refuse. The setters here only add restrictions, so
 * nothing in this code gives a permission back.
 */
#include "engine/runtime/secure-mode.h"

#include "engine/runtime/exec-errors.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-outcome.h"

const char *const kTQSecurityCategoryNames[kTQSecurityCategoryCount] = {
    "disk", "network", "process", "registryRead", "registryWrite", "printing",
    "privacy", "applescript", "doalternate", "external", "extension",
};

namespace
{

bool Allowed(uint32_t bit)
{
    return (g_secure_mode_mask & bit) == 0;
}

// The answer depends on the mask alone. While the outcome seam has its default add_error, nothing
// is recorded but the refusal stands.
bool Check(uint32_t bit, uint16_t code, uint16_t line, uint16_t column)
{
    if (Allowed(bit))
        return true;
    // A list that cannot take the line still refuses the operation.
    TQScriptGetOutcomeSeam().add_error(code, line, column);
    return false;
}

}  // namespace

bool TQSecurityCanAccessDisk() { return Allowed(kTQSecurityDisk); }
bool TQSecurityCanAccessNetwork() { return Allowed(kTQSecurityNetwork); }
bool TQSecurityCanPrint() { return Allowed(kTQSecurityPrinting); }
bool TQSecurityCanUseAppleScript() { return Allowed(kTQSecurityAppleScript); }
bool TQSecurityCanDoAlternate() { return Allowed(kTQSecurityDoAlternate); }
bool TQSecurityCanUseExternals() { return Allowed(kTQSecurityExternal); }
bool TQSecurityCanLoadExtensions() { return Allowed(kTQSecurityExtension); }

bool TQSecurityCheckDisk(uint16_t line, uint16_t column)
{
    return Check(kTQSecurityDisk, kTQExecErrorSecurityDisk, line, column);
}

bool TQSecurityCheckNetwork(uint16_t line, uint16_t column)
{
    return Check(kTQSecurityNetwork, kTQExecErrorSecurityNetwork, line, column);
}

bool TQSecurityCheckProcess(uint16_t line, uint16_t column)
{
    return Check(kTQSecurityProcess, kTQExecErrorSecurityProcess, line, column);
}

bool TQSecurityCheckPrinting(uint16_t line, uint16_t column)
{
    return Check(kTQSecurityPrinting, kTQExecErrorSecurityPrinting, line, column);
}

bool TQSecurityCheckPrivacy(uint16_t line, uint16_t column)
{
    return Check(kTQSecurityPrivacy, kTQExecErrorSecurityPrivacy, line, column);
}

bool TQSecurityCheckAppleScript(uint16_t line, uint16_t column)
{
    return Check(kTQSecurityAppleScript, kTQExecErrorSecurityAppleScript, line, column);
}

bool TQSecurityCheckDoAlternate(uint16_t line, uint16_t column)
{
    return Check(kTQSecurityDoAlternate, kTQExecErrorSecurityDoAlternate, line, column);
}

bool TQSecurityCheckRegistryRead(uint16_t line, uint16_t column)
{
    // Reading and writing have separate bits but report the same error code.
    return Check(kTQSecurityRegistryRead, kTQExecErrorSecurityRegistry, line, column);
}

bool TQSecurityCheckRegistryWrite(uint16_t line, uint16_t column)
{
    return Check(kTQSecurityRegistryWrite, kTQExecErrorSecurityRegistry, line, column);
}

bool TQSecurityGetSecureMode()
{
    // Reads the mask and not g_secure_mode, so restrictions added one at a time through
    // TQSecuritySetPermissions count as secure mode once all are set.
    return g_secure_mode_mask == kTQSecureModeAllRestrictions;
}

void TQSecuritySetSecureMode()
{
    g_secure_mode = true;
    g_secure_mode_mask = kTQSecureModeAllRestrictions;
}

uint32_t TQSecurityGetCategories()
{
    return kTQSecureModeAllRestrictions;
}

uint32_t TQSecurityGetPermissions()
{
    // The inverted mask is cut down to the known categories, or its unused high bits would look
    // like permissions.
    return ~g_secure_mode_mask & kTQSecureModeAllRestrictions;
}

void TQSecuritySetPermissions(uint32_t permissions)
{
    // Permissions left out become restrictions, and OR keeps the earlier ones. From an empty mask,
    // passing everything except kTQSecurityDisk sets the disk bit; passing everything afterwards
    // adds nothing, and disk stays forbidden.
    g_secure_mode_mask |= ~permissions & kTQSecureModeAllRestrictions;
}
