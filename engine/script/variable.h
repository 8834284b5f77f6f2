// Script variables and the global variable list.
//
// Only what engine start-up and the runtime need exists so far: variables
// with a name, a value and flags, and the global list.
// Parsing and running scripts come with the script language.
#pragma once

#include "engine/script/error-list.h"
#include "foundation/value.h"

#include <cstdint>

// Bits of TQVariable's flags.
constexpr uint8_t kTQVariableFlagMessageBox = 1u << 0;
// A "$" global initialised from the environment.
constexpr uint8_t kTQVariableFlagEnvironment = 1u << 1;
constexpr uint8_t kTQVariableFlagGlobal = 1u << 2;

class TQVariable
{
public:
    TQVariable *next;

    TQNameRef getName() const { return m_name; }
    // Null while the variable has no value.
    TQValueRef getValue() const { return m_value; }
    uint8_t getFlags() const { return m_flags; }
    void setFlags(uint8_t flags) { m_flags = flags; }

    // Stores an immutable copy; false (out of memory pending) when it cannot.
    [[nodiscard]] bool setValue(TQValueRef value);
    [[nodiscard]] bool setCString(const char *cstring);
    [[nodiscard]] bool setNativeString(const char_t *chars, uindex_t count);
    [[nodiscard]] bool isUndefined() const { return m_value == nullptr; }
    void clear();
    // Releases the value and name and frees the variable.
    void destroy();

private:
    friend bool TQVariableCreate(TQNameRef name, TQVariable *&r_variable);
    TQNameRef m_name;
    TQValueRef m_value;
    uint8_t m_flags;
};

// A variable with the name and no value; false when it cannot be allocated.
[[nodiscard]] bool TQVariableCreate(TQNameRef name, TQVariable *&r_variable);

// Finds a global variable caselessly or makes it at the head of the global
// list; false only when it cannot be allocated.
[[nodiscard]] bool TQVariableLookupGlobal(TQNameRef name, TQVariable *&r_variable);
// Null when there is none of that name.
TQVariable *TQVariableFindGlobal(TQNameRef name);
// Removes the variable from the global list (if there) and destroys it.
void TQVariableDestroyGlobal(TQVariable *variable);
// Empties the global list, destroying every variable.
void TQVariableDestroyAllGlobals();
