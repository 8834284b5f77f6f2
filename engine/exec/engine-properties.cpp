// Global properties of the running handler's context and of the engine's
// own limits and security.

#include "engine/exec/global-property-accessors.h"

#include "engine/exec/global-settings.h"
#include "engine/exec/system-environment.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/secure-mode.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler.h"
#include "engine/script/parse-factories.h"
#include "foundation/string.h"

namespace
{

TQStringRef Retained(TQStringRef string)
{
    return static_cast<TQStringRef>(TQValueRetain(string != nullptr ? string : kTQEmptyString));
}

bool ParseNumberFormat(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    TQNumberFormat &t_format = *static_cast<TQNumberFormat *>(r_value);
    if (TQNumberFormatParse(text, t_format.width, t_format.max_decimals, t_format.min_decimals))
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

bool FormatNumberFormat(TQExecContext &ctxt, const void *value, TQStringRef &r_text)
{
    const TQNumberFormat &t_format = *static_cast<const TQNumberFormat *>(value);
    if (TQNumberFormatMake(t_format.width, t_format.max_decimals, t_format.min_decimals, r_text))
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

void FreeNumberFormat(TQExecContext &, void *)
{
}

}  // namespace

const TQCustomPropertyType kTQEngineNumberFormatType = {"Engine.NumberFormat", sizeof(TQNumberFormat),
                                                        ParseNumberFormat, FormatNumberFormat, FreeNumberFormat};

// ---- the context's own ----

void TQEngineGetCaseSensitive(TQExecContext &ctxt, bool &r_value)
{
    r_value = ctxt.getCaseSensitive();
}

void TQEngineSetCaseSensitive(TQExecContext &ctxt, bool p_value)
{
    ctxt.setCaseSensitive(p_value);
}

void TQEngineGetFormSensitive(TQExecContext &ctxt, bool &r_value)
{
    r_value = ctxt.getFormSensitive();
}

void TQEngineSetFormSensitive(TQExecContext &ctxt, bool p_value)
{
    ctxt.setFormSensitive(p_value);
}

void TQEngineGetCenturyCutOff(TQExecContext &ctxt, int16_t &r_value)
{
    r_value = int16_t(ctxt.century_cutoff);
}

void TQEngineSetCenturyCutOff(TQExecContext &ctxt, int16_t p_value)
{
    ctxt.century_cutoff = uint16_t(p_value);
}

void TQEngineGetConvertOctals(TQExecContext &ctxt, bool &r_value)
{
    r_value = ctxt.getConvertOctals();
}

void TQEngineSetConvertOctals(TQExecContext &ctxt, bool p_value)
{
    ctxt.setConvertOctals(p_value);
}

void TQEngineGetWholeMatches(TQExecContext &ctxt, bool &r_value)
{
    r_value = ctxt.getWholeMatches();
}

void TQEngineSetWholeMatches(TQExecContext &ctxt, bool p_value)
{
    ctxt.setWholeMatches(p_value);
}

void TQEngineGetUseSystemDate(TQExecContext &ctxt, bool &r_value)
{
    r_value = ctxt.getUseSystemDate();
}

void TQEngineSetUseSystemDate(TQExecContext &ctxt, bool p_value)
{
    ctxt.setUseSystemDate(p_value);
}

void TQEngineGetUseUnicode(TQExecContext &ctxt, bool &r_value)
{
    r_value = ctxt.getUseUnicode();
}

void TQEngineSetUseUnicode(TQExecContext &ctxt, bool p_value)
{
    ctxt.setUseUnicode(p_value);
}

void TQEngineGetItemDelimiter(TQExecContext &ctxt, TQStringRef &r_value)
{
    r_value = Retained(ctxt.item_delimiter);
}

void TQEngineSetItemDelimiter(TQExecContext &ctxt, TQStringRef p_value)
{
    ctxt.setItemDelimiter(p_value);
}

void TQEngineGetColumnDelimiter(TQExecContext &ctxt, TQStringRef &r_value)
{
    r_value = Retained(ctxt.column_delimiter);
}

void TQEngineSetColumnDelimiter(TQExecContext &ctxt, TQStringRef p_value)
{
    ctxt.setColumnDelimiter(p_value);
}

void TQEngineGetLineDelimiter(TQExecContext &ctxt, TQStringRef &r_value)
{
    r_value = Retained(ctxt.line_delimiter);
}

void TQEngineSetLineDelimiter(TQExecContext &ctxt, TQStringRef p_value)
{
    ctxt.setLineDelimiter(p_value);
}

void TQEngineGetRowDelimiter(TQExecContext &ctxt, TQStringRef &r_value)
{
    r_value = Retained(ctxt.row_delimiter);
}

void TQEngineSetRowDelimiter(TQExecContext &ctxt, TQStringRef p_value)
{
    ctxt.setRowDelimiter(p_value);
}

void TQEngineGetNumberFormat(TQExecContext &ctxt, TQNumberFormat &r_value)
{
    r_value = ctxt.number_format;
}

void TQEngineSetNumberFormat(TQExecContext &ctxt, const TQNumberFormat &p_value)
{
    ctxt.number_format = p_value;
}

// ---- the engine's ----

void TQEngineGetScriptExecutionErrors(TQExecContext &, TQStringRef &r_value)
{
    // The engine keeps codes, not texts; scripts map them themselves.
    r_value = Retained(kTQEmptyString);
}

void TQEngineGetScriptParsingErrors(TQExecContext &, TQStringRef &r_value)
{
    r_value = Retained(kTQEmptyString);
}

void TQEngineGetAllowInterrupts(TQExecContext &, bool &r_value)
{
    r_value = g_allowinterrupts;
}

void TQEngineSetAllowInterrupts(TQExecContext &, bool p_value)
{
    g_allowinterrupts = p_value;
}

void TQEngineGetStackLimit(TQExecContext &, uint32_t &r_value)
{
    r_value = g_stacklimit;
}

void TQEngineSetStackLimit(TQExecContext &, uint32_t p_value)
{
    g_stacklimit = p_value;
}

void TQEngineGetEffectiveStackLimit(TQExecContext &, uint32_t &r_value)
{
    r_value = g_effective_stacklimit;
}

void TQEngineGetRecursionLimit(TQExecContext &, uint32_t &r_value)
{
    r_value = g_recursionlimit;
}

void TQEngineSetRecursionLimit(TQExecContext &, uint32_t p_value)
{
    // Never below what the running scripts already use.
    uintptr_t t_depth = 0;
    if (g_stack_base != 0)
    {
        volatile char t_here = 0;
        t_depth = TQEngineStackDistance(g_stack_base, reinterpret_cast<uintptr_t>(&t_here));
    }
    uint64_t t_floor = uint64_t(t_depth) * 3;
    g_recursionlimit = t_floor > p_value ? uint32_t(t_floor > UINT32_MAX ? UINT32_MAX : t_floor) : p_value;
}

void TQEngineGetSecureMode(TQExecContext &, bool &r_value)
{
    r_value = (g_secure_mode_mask & kTQSecureModeAllRestrictions) == kTQSecureModeAllRestrictions;
}

void TQEngineSetSecureMode(TQExecContext &, bool)
{
    // Secure mode is never switched off.
    g_secure_mode_mask |= kTQSecureModeAllRestrictions;
    g_secure_mode = true;
}

void TQEngineGetSecurityCategories(TQExecContext &, uint32_t &r_value)
{
    r_value = kTQSecureModeAllRestrictions;
}

void TQEngineGetSecurityPermissions(TQExecContext &, uint32_t &r_value)
{
    r_value = ~g_secure_mode_mask & kTQSecureModeAllRestrictions;
}

void TQEngineSetSecurityPermissions(TQExecContext &, uint32_t p_value)
{
    // A permission taken away is never granted back.
    g_secure_mode_mask |= ~p_value & kTQSecureModeAllRestrictions;
}

void TQEngineGetExplicitVariables(TQExecContext &, bool &r_value)
{
    r_value = g_explicit_variables;
}

void TQEngineSetExplicitVariables(TQExecContext &, bool p_value)
{
    g_explicit_variables = p_value;
}

void TQEngineGetPreserveVariables(TQExecContext &, bool &r_value)
{
    r_value = g_preserve_variables;
}

void TQEngineSetPreserveVariables(TQExecContext &, bool p_value)
{
    g_preserve_variables = p_value;
}

// ---- the host address and the library mapping ----

void TQEngineGetAddress(TQExecContext &ctxt, TQStringRef &r_value)
{
    if (g_system_interface == nullptr || !TQSystemGetAddress(r_value))
        ctxt.status = kTQExecStatusError;
}

void TQEngineGetKwxLibraryMapping(TQExecContext &ctxt, TQNameRef p_index, TQStringRef &r_value)
{
    TQStringRef t_path = g_dispatch != nullptr ? g_dispatch->fetchLibraryMapping(p_index) : nullptr;
    if (t_path == nullptr || TQStringIsEmpty(t_path))
    {
        ctxt.throwError(kTQExecErrorBadLibraryMapping);
        return;
    }
    r_value = Retained(t_path);
}

void TQEngineSetKwxLibraryMapping(TQExecContext &ctxt, TQNameRef p_index, TQStringRef p_value)
{
    if (g_dispatch == nullptr || !g_dispatch->setLibraryMapping(p_index, p_value))
        ctxt.throwError(kTQExecErrorBadLibraryMapping);
}
