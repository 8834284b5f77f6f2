// Handlers and handler lists: as much as variable lookups and references
// need. A handler knows its locals, formal parameters and declared globals,
// and one run's variables and parameter slots; a list knows its script
// locals and declared globals. Parsing handler bodies, running statements
// and handler lookup come with the control structures and handler calls.
#pragma once

#include "engine/script/lexer.h"
#include "foundation/name.h"
#include "foundation/value.h"

#include <cstdint>

class TQHandlerList;
class TQVariable;
class TQVariableReference;
struct TQContainer;

enum TQHandlerKind : uint8_t
{
    kTQHandlerKindCommand = 1,
    kTQHandlerKindFunction = 2,
    kTQHandlerKindGetProp = 3,
    kTQHandlerKindSetProp = 4,
    kTQHandlerKindBefore = 5,
    kTQHandlerKindAfter = 6,
};

// One run's variables and slots, saved while a recursive run installs its own.
struct TQHandlerRunState
{
    TQVariable **locals = nullptr;
    TQContainer **slots = nullptr;
    uint16_t local_count = 0;
    uint16_t slot_count = 0;
    uint16_t param_count = 0;
    // Local declarations when the run began; those added while it ran go
    // with it.
    uint16_t declaration_count = 0;
};

class TQScriptHandler
{
public:
    TQScriptHandler(TQHandlerList *list, TQHandlerKind kind, TQNameRef name);
    TQScriptHandler(const TQScriptHandler &) = delete;
    TQScriptHandler &operator=(const TQScriptHandler &) = delete;
    ~TQScriptHandler();

    TQNameRef getName() const { return m_name; }
    TQHandlerList *getList() const { return m_list; }
    TQHandlerKind getKind() const { return m_kind; }

    // A formal parameter; false (493 recorded at the lexer when there is
    // one) for a repeated name, or when out of memory.
    [[nodiscard]] bool addParameter(TQNameRef name, bool by_reference, TQScriptLexer *lexer = nullptr);
    // Adds the implicit local "it" unless a formal is named "it", and keeps
    // the reference; called once the header is read.
    [[nodiscard]] bool finishHeader();
    // A local declaration; a null initial value makes an implicit local
    // (its own name, never set). A running handler gets the variable at once.
    TQVariableReference *addLocal(TQNameRef name, TQValueRef initial);
    // Finds or creates the global and declares it here; -1 when out of memory.
    int32_t addGlobal(TQNameRef name);
    // Parse-time lookup: locals, formals, declared globals, "$" globals, then
    // the list without its implicit script locals.
    TQLexResult findVariable(TQNameRef name, TQVariableReference *&r_reference);

    // ---- the current run ----
    // Installs a run: a slot per actual value (copied) or formal, whichever
    // are more, and every local; the previous run is saved into r_saved.
    [[nodiscard]] bool beginRun(const TQValueRef *parameters, uint16_t count, TQHandlerRunState &r_saved);
    // Releases the run's slots and locals, drops the locals declared while
    // it ran, and restores the saved run.
    void endRun(TQHandlerRunState &x_saved);
    bool isRunning() const { return m_running != 0; }
    uint16_t getParamCount() const { return m_run.param_count; }
    // The local variable of the current run; null outside a run.
    TQVariable *getLocal(uint16_t index) const;
    // The parameter slot of the current run; null outside a run.
    TQContainer *getSlot(uint16_t index) const;
    TQVariableReference *getIt() const { return m_it; }

private:
    bool makeLocal(uint16_t index, TQVariable *&r_variable);

    struct Local
    {
        TQNameRef name;
        TQValueRef initial;  // null: implicit
    };
    struct Formal
    {
        TQNameRef name;
        bool by_reference;
    };

    TQHandlerList *m_list;
    TQNameRef m_name;
    TQHandlerKind m_kind;
    Local *m_locals = nullptr;
    uint16_t m_local_count = 0;
    Formal *m_formals = nullptr;
    uint16_t m_formal_count = 0;
    TQVariable **m_globals = nullptr;
    uint16_t m_global_count = 0;
    uint16_t m_running = 0;
    TQHandlerRunState m_run;
    // Whether each slot's variable was made by the run (not a caller's).
    TQVariableReference *m_it = nullptr;
};

class TQHandlerList
{
public:
    TQHandlerList() = default;
    TQHandlerList(const TQHandlerList &) = delete;
    TQHandlerList &operator=(const TQHandlerList &) = delete;
    ~TQHandlerList();

    // Script-level lookup: script locals (implicit ones too unless skipped),
    // declared globals, "msg", "each", "$" globals.
    TQLexResult findVariable(TQNameRef name, bool skip_implicit, TQVariableReference *&r_reference);
    // With initialise, the variable gets the value or, with none, its own
    // name and the never-set flag. Null when out of memory.
    TQVariableReference *addScriptLocal(TQNameRef name, TQValueRef initial, bool initialise);
    // -1 when out of memory.
    int32_t declareGlobal(TQNameRef name);
    TQVariable *getScriptLocal(uint16_t index) const;
    uint16_t getScriptLocalCount() const { return m_script_local_count; }

private:
    TQVariable *m_script_locals = nullptr;
    TQVariable *m_last_script_local = nullptr;
    uint16_t m_script_local_count = 0;
    // One per script local, retained; null for none.
    TQValueRef *m_initial_values = nullptr;
    TQVariable **m_globals = nullptr;
    uint16_t m_global_count = 0;
};

void TQHandlerListDelete(TQHandlerList *list);

// The global a "$", "msg" or "each" word names, found or made; null when the
// name is none of those, or out of memory.
TQVariable *TQHandlerLookupSpecialGlobal(TQNameRef name);
