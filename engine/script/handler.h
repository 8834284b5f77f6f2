// Handlers and handler lists: a script's text parsed into its handlers and
// declarations, the names they resolve while parsing, and one handler's run
// (its parameter slots and local variables, saved across recursion).
#pragma once

#include "engine/script/lexer.h"
#include "foundation/name.h"
#include "foundation/properlist.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQExpression;
class TQHandlerList;
class TQObjectHandle;
class TQStatement;
class TQVariable;
class TQVariableReference;
struct TQContainer;
struct TQParameter;

enum TQHandlerKind : uint8_t
{
    kTQHandlerKindCommand = 1,
    kTQHandlerKindFunction = 2,
    kTQHandlerKindGetProp = 3,
    kTQHandlerKindSetProp = 4,
    kTQHandlerKindBefore = 5,
    kTQHandlerKindAfter = 6,
};
constexpr uint32_t kTQHandlerKindCount = 6;

// Whether the running handler passed its message (status 8); pending
// message delivery clears it before sending and reads it afterwards.
extern bool TQHandlerPassed;

// A run's parameter slots, kept when the run ends for the next run: the
// arrays, and for each slot of the run's own a container and its variable
// (emptied), so a call does not go to the allocator for them.
struct TQHandlerFrame
{
    TQHandlerFrame *next;
    uint16_t capacity;
    TQContainer **slots;
    bool *borrowed;
    // Made when a run first needs the slot.
    TQContainer **own;
    // The locals, kept emptied between runs; grown as declarations come.
    TQVariable **locals;
    uindex_t local_capacity;
};

// One run's variables and slots, saved while a recursive run installs its own.
struct TQHandlerRunState
{
    TQHandlerFrame *frame = nullptr;
    TQVariable **locals = nullptr;
    TQContainer **slots = nullptr;
    uint16_t local_count = 0;
    uint16_t slot_count = 0;
    uint16_t param_count = 0;
    // Local declarations when the run began; those added while it ran go
    // with it.
    uint16_t declaration_count = 0;
    uint16_t constant_count = 0;
    // Per slot: whether the container is the caller's (bound by reference).
    bool *borrowed = nullptr;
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
    bool isPrivate() const { return m_private; }
    void setPrivate(bool value) { m_private = value; }
    uint16_t getFirstLine() const { return m_first_line; }
    uint16_t getLastLine() const { return m_last_line; }
    TQStatement *getStatements() const { return m_statements; }

    // From the handler's name to the "end" line that repeats it; 1 or 0
    // with the parse errors recorded.
    uint32_t parse(TQScriptLexer &lexer, bool is_property);
    // The current token as a formal parameter ("@" makes it by reference).
    [[nodiscard]] bool parseParameter(TQScriptLexer &lexer);
    // Runs the handler with the actual parameters; the status it ends with.
    uint32_t exec(TQExecContext &ctxt, TQParameter *first);

    // A formal parameter; false (kTQParseErrorHandlerRepeatedParameter
    // recorded at the lexer when there is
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
    // Handler constants, then the list's; a new literal when found.
    TQLexResult findConstant(TQNameRef name, TQExpression *&r_expression);
    [[nodiscard]] bool addConstant(TQNameRef name, TQValueRef value);

    // n = 0: the name; 1..slot count: the slot's value as text; else empty.
    [[nodiscard]] bool getParam(TQExecContext &ctxt, uint32_t index, TQStringRef &r_text);
    // The handler's globals, then the script's not already named.
    [[nodiscard]] bool listGlobals(TQStringRef &r_list);
    // Lines: formals, locals, script locals and (when asked) the globals.
    [[nodiscard]] bool listVariables(bool include_globals, TQStringRef &r_list);

    // Names as proper lists of names, in declaration order.
    [[nodiscard]] bool copyFormalNames(TQProperListRef &r_names);
    [[nodiscard]] bool copyLocalNames(TQProperListRef &r_names);
    [[nodiscard]] bool copyConstantNames(TQProperListRef &r_names);
    [[nodiscard]] bool copyGlobalNames(TQProperListRef &r_names);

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
    TQVariable *getLocal(uint16_t index) const
    {
        return m_running != 0 && index < m_run.local_count ? m_run.locals[index] : nullptr;
    }
    // The parameter slot of the current run; null outside a run.
    TQContainer *getSlot(uint16_t index) const
    {
        return m_running != 0 && index < m_run.slot_count ? m_run.slots[index] : nullptr;
    }
    TQVariableReference *getIt() const { return m_it; }

private:
    bool makeLocal(uint16_t index, TQVariable *&r_variable);
    bool parseBody(TQScriptLexer &lexer);
    // Starts a run: x_saved holds the run it interrupts, put back on failure.
    bool bindParameters(TQExecContext &ctxt, TQParameter *first, TQHandlerRunState &x_saved);
    // A frame of at least count slots, none in use; the new run's arrays.
    bool startFrame(uint16_t count, TQHandlerRunState &x_run);
    // Room for count locals in the running frame.
    bool reserveLocals(uint16_t count);
    // The slot's own container, made with its variable on first use.
    bool ownSlot(uint16_t index, TQContainer *&r_slot);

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

    struct Constant
    {
        TQNameRef name;
        TQValueRef value;
    };

    TQHandlerList *m_list;
    TQNameRef m_name;
    TQHandlerKind m_kind;
    bool m_private = false;
    bool m_has_key = false;
    uint16_t m_first_line = 0;
    uint16_t m_last_line = 0;
    TQStatement *m_statements = nullptr;
    Constant *m_constants = nullptr;
    uint16_t m_constant_count = 0;
    Local *m_locals = nullptr;
    uint16_t m_local_count = 0;
    Formal *m_formals = nullptr;
    uint16_t m_formal_count = 0;
    TQVariable **m_globals = nullptr;
    uint16_t m_global_count = 0;
    uint16_t m_running = 0;
    TQHandlerRunState m_run;
    // Frames of finished runs, a few at most.
    TQHandlerFrame *m_spare_frames = nullptr;
    uint16_t m_spare_frame_count = 0;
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

    // Replaces the whole contents by the parse of the text (UTF-16 units and
    // a 0 unit; or a string). False at the first parse error, keeping what
    // was parsed before it.
    [[nodiscard]] bool build(TQObjectHandle *object, TQDataRef text);
    [[nodiscard]] bool buildFromString(TQObjectHandle *object, TQStringRef text);
    TQObjectHandle *getObject() const { return m_object; }

    // Private handlers are found too; callers decide.
    TQScriptHandler *findHandler(TQHandlerKind kind, TQNameRef name) const;
    uint32_t getHandlerCount(TQHandlerKind kind) const { return m_handlers[kind - 1].count; }
    TQScriptHandler *getHandler(TQHandlerKind kind, uint32_t index) const { return m_handlers[kind - 1].items[index]; }
    // One line per handler, kind by kind: "[P]<letter> <name> <first> <last>",
    // the first line followed by the object's long id when asked.
    [[nodiscard]] bool listHandlers(bool include_private, bool append_id, TQProperListRef &r_lines);
    [[nodiscard]] bool listLocals(TQStringRef &r_list);
    [[nodiscard]] bool listGlobals(TQStringRef &r_list);
    uint16_t getGlobalCount() const { return m_global_count; }
    TQVariable *getGlobal(uint16_t index) const { return m_globals[index]; }

    TQLexResult findConstant(TQNameRef name, TQExpression *&r_expression);
    [[nodiscard]] bool addConstant(TQNameRef name, TQValueRef value);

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
    // The declared initial value of a script local; null for none.
    TQValueRef getScriptLocalInitialValue(uint16_t index) const
    {
        return index < m_script_local_count ? m_initial_values[index] : nullptr;
    }

    // After a build that kept script locals ("preservevariables"): for each
    // old script local its new index, or -1 when its name is gone; null when
    // nothing was kept.
    const int32_t *getKeptMapping(uint32_t &r_count) const
    {
        r_count = m_kept_count;
        return m_kept_mapping;
    }

    // Each stops at the first false from the callback and answers it.
    using ConstantCallback = bool (*)(void *context, TQNameRef name, TQValueRef value);
    using VariableCallback = bool (*)(void *context, TQVariable *variable);
    using HandlerCallback = bool (*)(void *context, TQScriptHandler *handler);
    bool forEachConstant(ConstantCallback callback, void *context);
    bool forEachScriptLocal(VariableCallback callback, void *context);
    bool forEachGlobal(VariableCallback callback, void *context);
    // Kind by kind (command to after), in array order.
    bool forEachHandler(HandlerCallback callback, void *context);

private:
    struct HandlerArray
    {
        uint32_t count = 0;
        TQScriptHandler **items = nullptr;
    };
    struct Constant
    {
        TQNameRef name;
        TQValueRef value;
    };

    void clear();
    template <typename Init>
    bool buildWith(TQObjectHandle *object, Init init);
    bool parseScript(TQScriptLexer &lexer);
    bool addHandler(TQScriptHandler *handler);
    void sortHandlers();

    HandlerArray m_handlers[kTQHandlerKindCount];
    TQObjectHandle *m_object = nullptr;
    Constant *m_constants = nullptr;
    uint16_t m_constant_count = 0;
    // Script locals kept over a rebuild with "preservevariables"; null
    // outside a build.
    TQVariable *m_kept = nullptr;
    // The kept variables in their old order (during a build) and where each
    // went.
    TQVariable **m_kept_order = nullptr;
    int32_t *m_kept_mapping = nullptr;
    uint32_t m_kept_count = 0;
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

// The script-level "preservevariables" property: rebuilding a script keeps
// the values of its uninitialised script locals.
extern bool g_preserve_variables;

// Whether the name may not name a handler (a command word other than "log",
// or a built-in function name).
[[nodiscard]] bool TQHandlerNameIsReserved(TQScriptLexer &lexer);
