// New-style externals: the variables through which values cross, the text
// and number conversions, and the engine interface table.
#pragma once

#include "engine/extensions/externals-private.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
struct TQContainer;

class TQExternalVariable
{
public:
    TQExternalVariable() = default;
    TQExternalVariable(const TQExternalVariable &) = delete;
    TQExternalVariable &operator=(const TQExternalVariable &) = delete;
    virtual ~TQExternalVariable();
    virtual bool isTransient() const = 0;
    virtual bool isTemporary() const = 0;
    // Borrowed; null when the variable has no value.
    virtual TQValueRef getValue() = 0;
    // Keeps a reference to the value.
    [[nodiscard]] virtual bool setValue(TQValueRef value) = 0;

    uint32_t references = 1;
    // Native text lent by the last fetch of types 5 and 6.
    char *buffer = nullptr;
};

// A value of its own: temporary for arguments and results, transient for
// what the library makes and what iteration and lookup hand out. Null when
// memory runs out.
TQExternalVariable *TQExternalVariableCreateValue(TQValueRef value, bool transient);
// Over the caller's container, which must outlive the variable.
TQExternalVariable *TQExternalVariableCreateScript(TQContainer *container);

// The table "TQExternalInitialize" receives.
const void *TQExternalInterfaceTable();
// The calling handler's "it" during a handler call (entry 31, query 4).
extern TQExternalVariable *g_external_it;

// ---- conversions (result codes of the interface) ----
uint32_t TQExternalTextOfValue(TQValueRef value, uint32_t options, TQStringRef &r_text);
uint32_t TQExternalIntegerOfValue(TQValueRef value, uint32_t options, bool is_cardinal, uint32_t &r_bits);
uint32_t TQExternalRealOfValue(TQValueRef value, uint32_t options, double &r_real);
uint32_t TQExternalBooleanOfValue(TQValueRef value, bool &r_boolean);
