// Handler calls, frames and the instruction loop. Byte code calling byte code
// pushes a frame on a heap chain and goes on in the same loop, so scripts never
// recurse on the machine stack.

#include "script-vm/bytecode.h"
#include "script-vm/script-vm.h"

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/memory.h"
#include "foundation/name.h"

namespace
{

// Host callbacks that TQScriptCallHandlerDefinitionOfInstance runs around a byte-code handler of a
// widget module. What the before hook returns is passed on to the after hook. Either one may be
// null and is then skipped.
TQScriptHostBeforeHook s_before_hook = nullptr;
TQScriptHostAfterHook s_after_hook = nullptr;
// Set and restored in pairs: TQScriptSetCurrentModule returns the previous module, and the code
// here puts that back once its own stretch is over.
TQScriptModule *s_current_module = nullptr;
// Zero means no limit. Both counters are shared by all calls, nested ones included, and only
// TQScriptSetStepBudget resets the count.
uint64_t s_step_budget = 0;
uint64_t s_steps = 0;

// Frames live on the heap, but recursion without end must still stop before
// it exhausts memory: the registers of all live frames of one call are
// bounded.
constexpr uint64_t kMaxLiveRegisters = uint64_t(1) << 22;

// One running byte-code handler. The frame owns its registers and the argument map, which
// DestroyFrame frees. The instance, handler and type are plain pointers that it neither retains
// nor releases, so they must outlive it.
struct Frame
{
    // Null for the outermost frame, which is how Return knows that the result goes to the outside
    // caller and not into a register.
    Frame *caller;
    TQScriptInstance *instance;
    TQScriptHandlerDefinition *handler;
    const TQScriptHandlerType *type;
    // The address just after the caller's invoke instruction. Return resumes there, and Unwind
    // uses it to find the line of the call.
    uint32_t return_address;
    // Parameters come first, then locals. Each entry is an owned reference, and null means not yet
    // assigned.
    TQValueRef *registers;
    uint32_t register_count;
    // An index into the caller's registers, not into this frame's own.
    uint32_t result_register;
    // The caller's argument registers, kept only when a parameter is out or
    // inout.
    uint32_t *argument_map;
};

// Everything one outside call needs while it runs. The instruction functions share it: they read
// and write registers through frame, move execution by setting next, and report failure through
// error.
struct State
{
    // Once set, Run stops before the next instruction and the outside call ends in Unwind. The
    // functions set it through Fail, normally with the error object already thrown.
    bool error;
    // The innermost frame. It becomes null when the outermost handler returns, and that ends Run.
    Frame *frame;
    uint32_t address;  // the running instruction
    uint32_t end;      // the byte after its operands
    uint32_t next;     // where execution goes on
    TQScriptInstruction instruction;
    // The outermost call's arguments and result.
    TQValueRef *arguments;
    uindex_t argument_count;
    TQValueRef *result;
    // Grows in EnterHandler and shrinks in Return by the same register_count, so the two must stay
    // matched.
    uint64_t live_registers;
};

TQScriptModule *ModuleOf(const Frame *frame)
{
    return frame->instance->module;
}

uint32_t ParameterCount(const Frame *frame)
{
    return frame->type->parameter_count;
}

// Stands in for a missing value with the null object, so that error details and arguments hold a
// real value and not a null pointer.
TQValueRef OrNull(TQValueRef value)
{
    return value != nullptr ? value : kTQNull;
}

TQNameRef HandlerName(TQScriptModule *module, const TQScriptDefinition *definition)
{
    return TQScriptModuleGetDefinitionName(module, definition);
}

TQNameRef ParameterName(const TQScriptHandlerType *type, uint32_t index)
{
    return index < type->parameter_name_count ? type->parameter_names[index] : kTQEmptyName;
}

TQTypeInfoRef ParameterType(TQScriptModule *module, const TQScriptHandlerType *type, uint32_t index)
{
    return TQScriptModuleGetTypeInfo(module, type->parameters[index].type);
}

// Register numbers run through the parameters and then the locals: with 2 parameters, register 3
// is local_types[1]. A register past the typed locals yields null, which ConvertValue takes as
// accepting any value.
TQTypeInfoRef RegisterType(const Frame *frame, uint32_t index)
{
    uint32_t t_parameters = ParameterCount(frame);
    if (index < t_parameters)
        return ParameterType(ModuleOf(frame), frame->type, index);
    // The subtraction cannot wrap, because a smaller index has already returned above.
    if (index - t_parameters < frame->handler->local_type_count)
        return TQScriptModuleGetTypeInfo(ModuleOf(frame), frame->handler->local_types[index - t_parameters]);
    return nullptr;
}

TQNameRef RegisterName(const Frame *frame, uint32_t index)
{
    // Same numbering as in RegisterType. A register without a recorded name gives the empty name,
    // so an error can still be built for it.
    uint32_t t_parameters = ParameterCount(frame);
    if (index < t_parameters)
        return ParameterName(frame->type, index);
    if (index - t_parameters < frame->handler->local_name_count)
        return frame->handler->local_names[index - t_parameters];
    return kTQEmptyName;
}

// Raising the run-time errors.
bool ThrowUnassignedRegister(const Frame *frame, uint32_t index)
{
    // Details are passed as pairs of key and value, closed by a null key. Callers use the returned
    // value as their own failure result, so it has to be false.
    return TQErrorCreateAndThrow(
        kTQScriptVariableUsedBeforeAssignedErrorTypeInfo, "module", static_cast<TQValueRef>(ModuleOf(frame)->record.name),
        "handler",
        static_cast<TQValueRef>(HandlerName(ModuleOf(frame), reinterpret_cast<TQScriptDefinition *>(frame->handler))),
        "variable", static_cast<TQValueRef>(RegisterName(frame, index)), static_cast<const char *>(nullptr));
}

bool ThrowRegisterValueType(const Frame *frame, uint32_t index, TQValueRef value)
{
    return TQErrorCreateAndThrow(
        kTQScriptVariableValueTypeErrorTypeInfo, "module", static_cast<TQValueRef>(ModuleOf(frame)->record.name),
        "handler",
        static_cast<TQValueRef>(HandlerName(ModuleOf(frame), reinterpret_cast<TQScriptDefinition *>(frame->handler))),
        "variable", static_cast<TQValueRef>(RegisterName(frame, index)), "type",
        OrNull(RegisterType(frame, index)), "value", OrNull(value), static_cast<const char *>(nullptr));
}

bool ThrowWrongNumberOfArguments(TQScriptModule *module, const TQScriptDefinition *handler)
{
    return TQErrorCreateAndThrow(kTQScriptWrongNumberOfArgumentsErrorTypeInfo, "module",
                                 static_cast<TQValueRef>(module->record.name), "handler",
                                 static_cast<TQValueRef>(HandlerName(module, handler)),
                                 static_cast<const char *>(nullptr));
}

// Takes the module and type as arguments and not a frame, because EnterHandler and the outside
// call report a bad argument before the callee's frame is the running one.
bool ThrowArgumentValueType(TQScriptModule *module, const TQScriptDefinition *handler,
                            const TQScriptHandlerType *type, uint32_t index, TQValueRef value)
{
    return TQErrorCreateAndThrow(kTQScriptArgumentValueTypeErrorTypeInfo, "module",
                                 static_cast<TQValueRef>(module->record.name), "handler",
                                 static_cast<TQValueRef>(HandlerName(module, handler)), "parameter",
                                 static_cast<TQValueRef>(ParameterName(type, index)), "type",
                                 OrNull(ParameterType(module, type, index)), "value", OrNull(value),
                                 static_cast<const char *>(nullptr));
}

bool ThrowWithValue(TQTypeInfoRef type, TQValueRef value)
{
    return TQErrorCreateAndThrow(type, "value", OrNull(value), static_cast<const char *>(nullptr));
}

// Replaces a slot's value (retaining the new one) only when it changes.
void Assign(TQValueRef &x_slot, TQValueRef value)
{
    if (x_slot == value)
        return;
    // The new value is stored and retained before the old one is released. The old value may hold
    // the last other reference to the new one, for example as a list that contains it, and
    // releasing first could destroy both.
    TQValueRef t_old = x_slot;
    x_slot = value != nullptr ? TQValueRetain(value) : nullptr;
    TQValueRelease(t_old);
}

// Uses the type's own import function. A type without one, or an import that fails silently, still
// ends with an error pending, because callers pass the false on without throwing anything
// themselves.
bool ImportForeign(TQValueRef value, const TQForeignTypeDescriptor *descriptor, TQValueRef &r_value)
{
    if (descriptor->import_value == nullptr ||
        !descriptor->import_value(descriptor, TQForeignValueGetContentsPtr(value), false, r_value))
    {
        if (!TQErrorIsPending())
            TQErrorThrowGeneric(TQSTR("foreign value cannot be imported"));
        return false;
    }
    return true;
}

// The value converted to the type: a new reference, or null when it does not
// conform. False only when a conversion failed with an error pending.
bool ConvertValue(TQValueRef value, TQTypeInfoRef type, TQValueRef &r_value)
{
    // Null on return means a mismatch, so callers test for failure first and for null second. Each
    // caller then throws its own error, since only it knows whether a variable, a parameter or a
    // result was meant.
    r_value = nullptr;
    if (type == nullptr)
    {
        r_value = TQValueRetain(value);
        return true;
    }
    TQResolvedTypeInfo t_target;
    TQResolvedTypeInfo t_source;
    if (!TQTypeInfoResolve(type, t_target) || !TQTypeInfoResolve(TQValueGetTypeInfo(value), t_source))
        return false;
    // True with r_value still null is the answer for a value that does not conform. It is not a
    // failure here and no error is thrown.
    if (!TQResolvedTypeInfoConforms(t_source, t_target))
        return true;
    bool t_source_foreign = TQTypeInfoIsForeign(t_source.type);
    bool t_target_foreign = TQTypeInfoIsForeign(t_target.type);
    const TQForeignTypeDescriptor *t_source_descriptor =
        t_source_foreign ? TQForeignTypeInfoGetDescriptor(t_source.type) : nullptr;
    // No change of form is needed when both sides are ordinary, or when both are foreign with the
    // same descriptor. The value is then only retained.
    if ((!t_source_foreign && !t_target_foreign) ||
        (t_source_foreign && t_target_foreign &&
         t_source_descriptor == TQForeignTypeInfoGetDescriptor(t_target.type)))
    {
        r_value = TQValueRetain(value);
        return true;
    }
    // Reached with an ordinary target, or with a foreign target of another descriptor. In both
    // cases the contents are imported into an ordinary value.
    if (t_source_foreign)
        return ImportForeign(value, t_source_descriptor, r_value);
    // An optional foreign type takes null as it is. This must come before the export, which would
    // otherwise try to turn the null object into foreign contents.
    if (t_target.is_optional && value == kTQNull)
    {
        r_value = TQValueRetain(value);
        return true;
    }
    TQForeignValueRef t_exported = nullptr;
    // The named type is preferred over the type it resolves to, so the foreign value made here
    // carries the name that was declared.
    if (!TQForeignValueExport(t_target.named_type != nullptr ? t_target.named_type : t_target.type, value,
                              t_exported))
    {
        if (!TQErrorIsPending())
            TQErrorThrowGeneric(TQSTR("value cannot be exported to a foreign type"));
        return false;
    }
    r_value = t_exported;
    return true;
}

// A foreign value that can become an ordinary one does; anything else stays.
bool BridgeValue(TQValueRef value, TQValueRef &r_value)
{
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeForeignValue)
    {
        TQResolvedTypeInfo t_resolved;
        if (!TQTypeInfoResolve(TQValueGetTypeInfo(value), t_resolved))
            return false;
        // The descriptor is looked up on the resolved type, since the value's own type may be a
        // named one that stands for the foreign type.
        const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_resolved.type);
        if (t_descriptor != nullptr && t_descriptor->import_value != nullptr)
            return ImportForeign(value, t_descriptor, r_value);
    }
    r_value = TQValueRetain(value);
    return true;
}

// Also used for frames that were only partly built, so it must cope with registers that were never
// allocated and with entries that are still null.
void DestroyFrame(Frame *frame)
{
    if (frame->registers != nullptr)
        for (uint32_t i = 0; i < frame->register_count; i++)
            TQValueRelease(frame->registers[i]);
    TQMemoryDeallocate(frame->registers);
    TQMemoryDeallocate(frame->argument_map);
    TQMemoryDelete(frame);
}

bool CreateFrame(TQScriptInstance *instance, TQScriptHandlerDefinition *handler, Frame *&r_frame)
{
    // The fields not set here (caller, registers, argument_map) are tested or freed later, so the
    // code depends on the new frame starting out zeroed. A frame with no registers keeps a null
    // register array.
    Frame *t_frame = nullptr;
    if (!TQMemoryNew(sizeof(Frame), t_frame))
        return false;
    t_frame->instance = instance;
    t_frame->handler = handler;
    t_frame->type = TQScriptModuleGetHandlerType(instance->module, reinterpret_cast<TQScriptDefinition *>(handler));
    t_frame->register_count = handler->register_count;
    // The array must be zeroed: null marks a register as unassigned, and DestroyFrame releases
    // every entry whatever was filled in.
    if (t_frame->register_count != 0 &&
        !TQMemoryAllocateZeroedArray(t_frame->register_count, t_frame->registers))
    {
        DestroyFrame(t_frame);
        return false;
    }
    // Written only on success. On failure the frame is already gone, so the caller's pointer stays
    // null and there is nothing for it to free.
    r_frame = t_frame;
    return true;
}

bool HasOutParameters(const TQScriptHandlerType *type)
{
    for (uint32_t i = 0; i < type->parameter_count; i++)
        if (type->parameters[i].mode == kTQHandlerParameterModeOut ||
            type->parameters[i].mode == kTQHandlerParameterModeInOut)
            return true;
    return false;
}

// Returns false so that a function can record the failure and leave in one statement. It throws
// nothing itself, and calling it twice for the same failure does no harm.
bool Fail(State &state)
{
    state.error = true;
    return false;
}

// Kept out of line so that reading a register stays small enough to inline.
[[gnu::noinline, gnu::cold]] bool FailUnassignedRegister(State &state, uint32_t index)
{
    ThrowUnassignedRegister(state.frame, index);
    return Fail(state);
}

// Hands out a borrowed reference that lasts only while the register keeps its value. Code that
// holds on to it across a call or a store must retain it, as CallForeign does.
inline bool ReadRegister(State &state, uint32_t index, TQValueRef &r_value)
{
    TQValueRef t_value = state.frame->registers[index];
    if (t_value == nullptr) [[unlikely]]
        return FailUnassignedRegister(state, index);
    r_value = t_value;
    return true;
}

// Converts to the register's type and stores it in the frame's register.
bool StoreRegisterOf(State &state, Frame *frame, uint32_t index, TQValueRef value)
{
    // After an earlier failure nothing more is written, so the registers and the pending error
    // stay as they were.
    if (state.error)
        return false;
    TQValueRef t_converted = nullptr;
    // The type comes from the given frame and not from state.frame. Return relies on this when it
    // writes into the caller's registers while the callee is still the running frame.
    if (!ConvertValue(value, RegisterType(frame, index), t_converted))
        return Fail(state);
    if (t_converted == nullptr)
    {
        ThrowRegisterValueType(frame, index, value);
        return Fail(state);
    }
    // Assign takes its own reference, so the one made by the conversion is given back afterwards.
    Assign(frame->registers[index], t_converted);
    TQValueRelease(t_converted);
    return true;
}

bool StoreRegister(State &state, uint32_t index, TQValueRef value)
{
    return StoreRegisterOf(state, state.frame, index, value);
}

// Follows an external definition to the definition it names and the
// instance it runs on.
bool FollowExternal(State &state, TQScriptInstance *&x_instance, TQScriptDefinition *&x_definition)
{
    if (x_definition->kind != kTQScriptDefinitionKindExternal)
        return true;
    TQScriptModule *t_module = x_instance->module;
    // The external definition holds only an index. The module and definition it stands for were
    // recorded in this module's import table, and all three parts must be present before a call or
    // fetch can go on.
    const TQScriptImportedDefinition &t_import =
        t_module->record.imported_definitions[reinterpret_cast<TQScriptExternalDefinition *>(x_definition)->index];
    if (t_import.resolved_module == nullptr || t_import.resolved_definition == nullptr ||
        t_import.resolved_module->shared_instance == nullptr)
    {
        TQErrorThrowGeneric(TQSTR("imported definition is not bound"));
        return Fail(state);
    }
    // Imported definitions run on the shared instance of their module, never on the instance that
    // asked for them. Module and definition indexes must be read from this new instance from here
    // on.
    x_instance = t_import.resolved_module->shared_instance;
    x_definition = t_import.resolved_definition;
    return true;
}

// Pushes a frame for a byte-code handler called with the caller's argument
// registers.
bool EnterHandler(State &state, TQScriptInstance *instance, TQScriptDefinition *definition, uint32_t result,
                  const uint32_t *arguments, uint32_t count)
{
    TQScriptModule *t_module = instance->module;
    TQScriptHandlerDefinition *t_handler = reinterpret_cast<TQScriptHandlerDefinition *>(definition);
    const TQScriptHandlerType *t_type = TQScriptModuleGetHandlerType(t_module, definition);
    if (t_type->parameter_count != count)
    {
        ThrowWrongNumberOfArguments(t_module, definition);
        return Fail(state);
    }
    // Both terms are added in 64 bits, so the sum cannot wrap. With a limit of 4194304 and a
    // handler of 10 registers, 419430 pushed frames fit (4194300 registers) and the next one is
    // refused.
    if (state.live_registers + t_handler->register_count > kMaxLiveRegisters)
    {
        TQErrorThrowGeneric(TQSTR("handler calls nested too deeply"));
        return Fail(state);
    }
    // The callee's module is current while its arguments are converted, and the previous one comes
    // back on success and on failure alike.
    TQScriptModule *t_previous = TQScriptSetCurrentModule(t_module);
    Frame *t_frame = nullptr;
    bool t_success = CreateFrame(instance, t_handler, t_frame);
    for (uint32_t i = 0; t_success && i < count; i++)
    {
        // An out parameter brings nothing in. Its register stays null, the caller's register may
        // be unassigned too, and the callee has to fill it before it returns.
        if (t_type->parameters[i].mode == kTQHandlerParameterModeOut)
            continue;
        TQValueRef t_argument = nullptr;
        // state.frame is still the caller here, so the argument numbers refer to the caller's
        // registers. The new frame must not be linked in before this loop is done.
        t_success = ReadRegister(state, arguments[i], t_argument);
        if (!t_success)
            break;
        TQValueRef t_converted = nullptr;
        t_success = ConvertValue(t_argument, ParameterType(t_module, t_type, i), t_converted);
        if (t_success && t_converted == nullptr)
            t_success = ThrowArgumentValueType(t_module, definition, t_type, i, t_argument);
        // The new reference moves straight into the register. Assign is not needed, because the
        // register is still null and the frame now owns the reference.
        if (t_success)
            t_frame->registers[i] = t_converted;
    }
    // The argument numbers point into state.instruction, which is decoded anew for the callee's
    // first instruction. They are copied so that Return can still find the caller's registers, and
    // only when there is something to write back.
    if (t_success && HasOutParameters(t_type))
    {
        t_success = TQMemoryAllocateCopy(arguments, sizeof(uint32_t) * count,
                                         reinterpret_cast<void *&>(t_frame->argument_map));
    }
    TQScriptSetCurrentModule(t_previous);
    if (!t_success)
    {
        if (t_frame != nullptr && !state.error)
            state.error = true;
        // The half-filled frame was never linked into state.frame, so Unwind will not see it and
        // it must be freed here. The backtrace then begins with the caller.
        if (t_frame != nullptr)
            DestroyFrame(t_frame);
        return Fail(state);
    }
    // Everything that can fail is behind us, so the frame is linked in one go. Run finds the new
    // frame and address on its next turn, and no machine-level call is made for the callee.
    state.live_registers += t_frame->register_count;
    t_frame->caller = state.frame;
    t_frame->return_address = state.end;
    t_frame->result_register = result;
    state.frame = t_frame;
    state.next = t_handler->start_address;
    return true;
}

// The member of a definition group that fits the arguments best.
bool ChooseFromGroup(State &state, TQScriptInstance *&x_instance, TQScriptDefinition *&x_definition,
                     const uint32_t *arguments, uint32_t count)
{
    // Kept apart from x_instance, because members are listed by index in the group's own module
    // even when they lead to other modules.
    TQScriptModule *t_group_module = x_instance->module;
    const TQScriptGroupDefinition *t_group = reinterpret_cast<const TQScriptGroupDefinition *>(x_definition);
    TQScriptInstance *t_best_instance = nullptr;
    TQScriptDefinition *t_best = nullptr;
    uint32_t t_best_score = 0;
    bool t_ambiguous = false;
    // A lower score is better: an exact type costs 0 and one that merely conforms costs 1. With
    // member scores 2, 1, 1, 0 the two ones are a tie, but the final 0 wins outright and clears
    // it. Scores 1 and 1 alone leave no choice, and the call fails.
    for (uint32_t m = 0; m < t_group->handler_count; m++)
    {
        TQScriptInstance *t_instance = x_instance;
        TQScriptDefinition *t_member = t_group_module->record.definitions[t_group->handlers[m]];
        if (!FollowExternal(state, t_instance, t_member))
            return false;
        // Members with another number of parameters, or without a handler type, are passed over
        // and do not fail the call.
        const TQScriptHandlerType *t_type = TQScriptModuleGetHandlerType(t_instance->module, t_member);
        if (t_type == nullptr || t_type->parameter_count != count)
            continue;
        uint32_t t_score = 0;
        bool t_fits = true;
        for (uint32_t i = 0; t_fits && i < count; i++)
        {
            // Out parameters do not count towards the fit, as the argument register may not hold a
            // value yet.
            if (t_type->parameters[i].mode == kTQHandlerParameterModeOut)
                continue;
            TQValueRef t_argument = nullptr;
            if (!ReadRegister(state, arguments[i], t_argument))
                return false;
            TQTypeInfoRef t_parameter = ParameterType(t_instance->module, t_type, i);
            TQTypeInfoRef t_argument_type = TQValueGetTypeInfo(t_argument);
            // An exact match is the same type object. Types that are equal in meaning but held in
            // different objects go on to the conformance test and cost a point.
            if (t_argument_type == t_parameter)
                continue;
            if (t_parameter != nullptr && TQTypeInfoConforms(t_argument_type, t_parameter))
                t_score++;
            else
                t_fits = false;
        }
        if (!t_fits)
            continue;
        if (t_best == nullptr || t_score < t_best_score)
        {
            t_best = t_member;
            t_best_instance = t_instance;
            t_best_score = t_score;
            t_ambiguous = false;
        }
        else if (t_score == t_best_score)
            t_ambiguous = true;
    }
    // The instance and the definition change together, since the chosen member may belong to
    // another module than the group.
    if (t_best != nullptr && !t_ambiguous)
    {
        x_instance = t_best_instance;
        x_definition = t_best;
        return true;
    }

    // Both no match and a tie end here. The error lists the members and the argument types,
    // separated by commas. If building that text fails, no second error is thrown over the first.
    TQValueHolder<TQStringObj> t_handlers;
    TQValueHolder<TQStringObj> t_types;
    bool t_made = TQStringCreateMutable(0, t_handlers.Ref()) && TQStringCreateMutable(0, t_types.Ref());
    for (uint32_t m = 0; t_made && m < t_group->handler_count; m++)
        t_made = TQStringAppendFormat(
            t_handlers.Get(), m == 0 ? "%@" : ",%@",
            HandlerName(t_group_module, t_group_module->record.definitions[t_group->handlers[m]]));
    for (uint32_t i = 0; t_made && i < count; i++)
    {
        // Read directly and not through ReadRegister: an unassigned out argument is allowed here
        // and must not replace this error with one about an unassigned variable. It is listed with
        // the type of null.
        TQValueRef t_argument = OrNull(state.frame->registers[arguments[i]]);
        TQValueHolder<TQStringObj> t_description;
        t_made = TQValueCopyDescription(TQValueGetTypeInfo(t_argument), t_description.Ref()) &&
                 TQStringAppendFormat(t_types.Get(), i == 0 ? "%@" : ",%@", t_description.Get());
    }
    if (t_made)
        TQErrorCreateAndThrow(kTQScriptNoMatchingHandlerErrorTypeInfo, "types",
                              static_cast<TQValueRef>(t_types.Get()), "handlers",
                              static_cast<TQValueRef>(t_handlers.Get()), static_cast<const char *>(nullptr));
    return Fail(state);
}

// A foreign handler called with the caller's argument registers: out and
// inout values and the result go back into registers of their types.
bool CallForeign(State &state, TQScriptInstance *instance, TQScriptDefinition *definition, uint32_t result,
                 const uint32_t *arguments, uint32_t count)
{
    // More than the native argument block takes fails in the call itself.
    constexpr uint32_t kMost = 33;
    if (count > kMost)
        count = kMost;
    // Retained copies of the arguments, which the foreign call may replace with its out values.
    // The caller's registers change only afterwards, through StoreRegister, so conversions and
    // type checks still apply.
    TQValueRef t_values[kMost] = {};
    TQTypeInfoRef t_type = TQScriptModuleGetTypeInfo(
        instance->module, reinterpret_cast<TQScriptForeignHandlerDefinition *>(definition)->type);
    uindex_t t_fixed = TQHandlerTypeInfoGetParameterCount(t_type);
    bool t_success = true;
    for (uint32_t i = 0; t_success && i < count; i++)
    {
        // The mode is asked for only below the declared parameter count. Further arguments have no
        // declared mode and are treated as plain inputs.
        if (i < t_fixed && TQHandlerTypeInfoGetParameterMode(t_type, i) == kTQHandlerParameterModeOut)
            continue;
        TQValueRef t_argument = nullptr;
        t_success = ReadRegister(state, arguments[i], t_argument);
        if (t_success)
            t_values[i] = TQValueRetain(t_argument);
    }
    TQValueRef t_result = nullptr;
    if (t_success && !TQScriptCallForeignHandler(instance, definition, t_values, count, t_result))
        t_success = Fail(state);
    if (t_success)
        t_success = StoreRegister(state, result, t_result);
    // Runs only after the call and the storing of the result have succeeded. Arguments past the
    // declared ones are never written back.
    for (uint32_t i = 0; t_success && i < count && i < t_fixed; i++)
        if (TQHandlerTypeInfoGetParameterMode(t_type, i) != kTQHandlerParameterModeIn)
            t_success = StoreRegister(state, arguments[i], t_values[i]);
    TQValueRelease(t_result);
    // Also runs after a failure, when some entries were never filled and are still null.
    for (uint32_t i = 0; i < count; i++)
        TQValueRelease(t_values[i]);
    return t_success;
}

// Every call to a definition goes through here, in a fixed order: imports first, since a group may
// itself be imported, and then the choice within the group, which leaves a single handler to run.
bool CallDefinition(State &state, TQScriptInstance *instance, TQScriptDefinition *definition, uint32_t result,
                    const uint32_t *arguments, uint32_t count)
{
    if (!FollowExternal(state, instance, definition))
        return false;
    if (definition->kind == kTQScriptDefinitionKindGroup &&
        !ChooseFromGroup(state, instance, definition, arguments, count))
        return false;
    // For byte code, success means only that a frame was pushed. The handler has not run yet and
    // its result register is still unset, whereas a foreign handler has finished by the time this
    // function returns.
    if (definition->kind == kTQScriptDefinitionKindHandler)
        return EnterHandler(state, instance, definition, result, arguments, count);
    if (definition->kind == kTQScriptDefinitionKindForeignHandler)
        return CallForeign(state, instance, definition, result, arguments, count);
    TQErrorThrowGeneric(TQSTR("definition is not a handler"));
    return Fail(state);
}

// Operand 0 is the register with the handler value, operand 1 the result register, and the rest
// are argument registers. At least two operands are required, as count - 2 is unsigned.
bool InvokeIndirect(State &state, const uint32_t *operands, uint32_t count)
{
    TQValueRef t_value = nullptr;
    if (!ReadRegister(state, operands[0], t_value))
        return false;
    if (TQValueGetTypeCode(t_value) != kTQValueTypeCodeHandler)
    {
        ThrowWithValue(kTQScriptNotAHandlerValueErrorTypeInfo, t_value);
        return Fail(state);
    }
    const uint32_t *t_arguments = operands + 2;
    uint32_t t_count = count - 2;
    // A script handler value is unpacked and sent through CallDefinition, so it gets a frame in
    // the same loop. Invoking it like other handler values would start a nested run instead.
    if (TQScriptIsScriptHandlerValue(t_value))
    {
        TQScriptInstance *t_instance = nullptr;
        TQScriptDefinition *t_definition = nullptr;
        TQScriptGetHandlerValueContext(t_value, t_instance, t_definition);
        // The handler value can outlive its instance. A null instance is how that shows, and there
        // are no slots or module left to run on.
        if (t_instance == nullptr)
        {
            TQErrorThrowGeneric(TQSTR("handler value of a destroyed instance"));
            return Fail(state);
        }
        return CallDefinition(state, t_instance, t_definition, operands[1], t_arguments, t_count);
    }

    TQHandlerRef t_handler = static_cast<TQHandlerRef>(t_value);
    // Most calls pass a few arguments: those need no allocation.
    TQValueRef t_local[8] = {};
    // Points at the local array for up to 8 arguments and at a heap array from 9 on. The check
    // before the deallocation below depends on this pointer.
    TQValueRef *t_values = t_local;
    if (t_count > 8 && !TQMemoryAllocateZeroedArray(t_count, t_values))
        return Fail(state);
    bool t_success = true;
    for (uint32_t i = 0; t_success && i < t_count; i++)
    {
        TQValueRef t_argument = nullptr;
        t_success = ReadRegister(state, t_arguments[i], t_argument);
        // Held references keep the arguments alive even if the call changes the registers they
        // came from.
        if (t_success)
            t_values[i] = TQValueRetain(t_argument);
    }
    TQValueRef t_result = nullptr;
    if (t_success)
        t_success = TQHandlerInvoke(t_handler, t_values, t_count, t_result);
    if (t_success)
    {
        TQTypeInfoRef t_type = TQHandlerGetType(t_handler);
        uindex_t t_parameters = TQHandlerTypeInfoGetParameterCount(t_type);
        // Only entries that hold a value are copied back, so an out argument left empty by the
        // callee does not touch the caller's register.
        for (uint32_t i = 0; t_success && i < t_count && i < t_parameters; i++)
            if (TQHandlerTypeInfoGetParameterMode(t_type, i) != kTQHandlerParameterModeIn && t_values[i] != nullptr)
                t_success = StoreRegister(state, t_arguments[i], t_values[i]);
        if (t_success)
            t_success = StoreRegister(state, operands[1], OrNull(t_result));
    }
    TQValueRelease(t_result);
    for (uint32_t i = 0; i < t_count; i++)
        TQValueRelease(t_values[i]);
    if (t_values != t_local)
        TQMemoryDeallocate(t_values);
    if (!t_success)
        return Fail(state);
    return true;
}

bool Fetch(State &state, uint32_t target, uint32_t index)
{
    TQScriptInstance *t_instance = state.frame->instance;
    // The index belongs to the running instance's module. FollowExternal may then replace both
    // instance and definition, so values and slots below are read through the replaced ones.
    TQScriptDefinition *t_definition = t_instance->module->record.definitions[index];
    if (!FollowExternal(state, t_instance, t_definition))
        return false;
    TQScriptModule *t_module = t_instance->module;
    switch (t_definition->kind)
    {
    case kTQScriptDefinitionKindConstant:
        return StoreRegister(
            state, target,
            t_module->record.values[reinterpret_cast<TQScriptConstantDefinition *>(t_definition)->value]);
    case kTQScriptDefinitionKindVariable:
    {
        TQValueRef t_value =
            t_instance->slots[reinterpret_cast<TQScriptVariableDefinition *>(t_definition)->slot_index];
        // Instance slots follow the same rule as registers: null means never assigned, and reading
        // it is an error and does not give a null value.
        if (t_value == nullptr)
        {
            TQErrorCreateAndThrow(kTQScriptVariableUsedBeforeAssignedErrorTypeInfo, "module",
                                  static_cast<TQValueRef>(t_module->record.name), "variable",
                                  static_cast<TQValueRef>(HandlerName(t_module, t_definition)),
                                  static_cast<const char *>(nullptr));
            return Fail(state);
        }
        return StoreRegister(state, target, t_value);
    }
    case kTQScriptDefinitionKindHandler:
    {
        TQHandlerRef t_handler = nullptr;
        if (!TQScriptInstanceFetchHandlerValue(t_instance, t_definition, t_handler))
            return Fail(state);
        return StoreRegister(state, target, t_handler);
    }
    case kTQScriptDefinitionKindForeignHandler:
    {
        bool t_bound = false;
        // Asks whether the foreign handler can be bound before making a value for it. An unbound
        // one is fetched as null, which lets a script test for it; only a failure of the attempt
        // itself is an error.
        if (!TQScriptTryBindForeignHandler(t_instance, t_definition, t_bound))
            return Fail(state);
        if (!t_bound)
            return StoreRegister(state, target, kTQNull);
        TQHandlerRef t_handler = nullptr;
        if (!TQScriptInstanceFetchHandlerValue(t_instance, t_definition, t_handler))
            return Fail(state);
        return StoreRegister(state, target, t_handler);
    }
    // Variables, constants and handlers have a value to fetch. Other kinds, groups among them, end
    // here.
    default:
        TQErrorThrowGeneric(TQSTR("definition cannot be fetched"));
        return Fail(state);
    }
}

// The counterpart of Fetch for module variables. The source register is read first, while the
// index is still taken from the running frame's module.
bool Store(State &state, uint32_t source, uint32_t index)
{
    TQValueRef t_value = nullptr;
    if (!ReadRegister(state, source, t_value))
        return false;
    TQScriptInstance *t_instance = state.frame->instance;
    TQScriptDefinition *t_definition = t_instance->module->record.definitions[index];
    if (!FollowExternal(state, t_instance, t_definition))
        return false;
    if (t_definition->kind != kTQScriptDefinitionKindVariable)
    {
        TQErrorThrowGeneric(TQSTR("definition is not a variable"));
        return Fail(state);
    }
    TQScriptModule *t_module = t_instance->module;
    const TQScriptVariableDefinition *t_variable = reinterpret_cast<TQScriptVariableDefinition *>(t_definition);
    // The variable's type number is looked up in the module that owns it, which for an imported
    // variable is not the running module.
    TQTypeInfoRef t_type = TQScriptModuleGetTypeInfo(t_module, t_variable->type);
    TQValueRef t_converted = nullptr;
    if (!ConvertValue(t_value, t_type, t_converted))
        return Fail(state);
    if (t_converted == nullptr)
    {
        TQErrorCreateAndThrow(kTQScriptVariableValueTypeErrorTypeInfo, "module",
                              static_cast<TQValueRef>(t_module->record.name), "variable",
                              static_cast<TQValueRef>(HandlerName(t_module, t_definition)), "type", OrNull(t_type),
                              "value", t_value, static_cast<const char *>(nullptr));
        return Fail(state);
    }
    Assign(t_instance->slots[t_variable->slot_index], t_converted);
    TQValueRelease(t_converted);
    return true;
}

// Accepts the two boolean forms and nothing else: numbers, strings and null are refused with an
// error and not treated as true or false.
bool Truth(State &state, uint32_t index, bool &r_truth)
{
    TQValueRef t_value = nullptr;
    if (!ReadRegister(state, index, t_value))
        return false;
    if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeBoolean)
    {
        // Booleans are compared by identity with the true object.
        r_truth = t_value == kTQTrue;
        return true;
    }
    if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeForeignValue)
    {
        TQTypeInfoRef t_type = TQValueGetTypeInfo(t_value);
        if (t_type == kTQBoolTypeInfo || t_type == kTQCBoolTypeInfo)
        {
            // The contents of a foreign boolean are read as one byte, where any value but zero
            // counts as true.
            r_truth = *static_cast<const uint8_t *>(TQForeignValueGetContentsPtr(t_value)) != 0;
            return true;
        }
    }
    ThrowWithValue(kTQScriptNotABooleanValueErrorTypeInfo, t_value);
    return Fail(state);
}

// Operand 0 is the target register and the others are the elements, so 4 operands make a list of
// 3. With one operand no array is allocated and the list is empty.
bool AssignList(State &state, const uint32_t *operands, uint32_t count)
{
    uint32_t t_count = count - 1;
    TQValueRef *t_values = nullptr;
    if (t_count != 0 && !TQMemoryAllocateZeroedArray(t_count, t_values))
        return Fail(state);
    bool t_success = true;
    for (uint32_t i = 0; t_success && i < t_count; i++)
    {
        TQValueRef t_element = nullptr;
        // Elements are bridged so that lists hold ordinary values where an import exists. The
        // result is an owned reference in both cases, and the loop below releases it.
        t_success = ReadRegister(state, operands[i + 1], t_element) && BridgeValue(t_element, t_values[i]);
    }
    TQProperListRef t_list = nullptr;
    if (t_success)
        t_success = TQProperListCreate(t_values, t_count, t_list);
    for (uint32_t i = 0; i < t_count; i++)
        TQValueRelease(t_values[i]);
    TQMemoryDeallocate(t_values);
    // The target is written last, after all elements were read, so an instruction may use the same
    // register as element and target.
    if (t_success)
        t_success = StoreRegister(state, operands[0], t_list);
    TQValueRelease(t_list);
    return t_success || Fail(state);
}

// After the target in operand 0 come pairs of key and element. With 5 operands the loop runs for i
// = 1 and i = 3. A single operand means an empty array, for which the shared empty one is used.
bool AssignArray(State &state, const uint32_t *operands, uint32_t count)
{
    if (count == 1)
        return StoreRegister(state, operands[0], kTQEmptyArray);
    TQValueHolder<TQArrayObj> t_array;
    if (!TQArrayCreateMutable(t_array.Ref()))
        return Fail(state);
    for (uint32_t i = 1; i + 1 < count; i += 2)
    {
        TQValueRef t_key = nullptr;
        TQValueRef t_element = nullptr;
        if (!ReadRegister(state, operands[i], t_key))
            return false;
        // Checked before the cast to a string below. Keys are not converted, so a number used as a
        // key is an error.
        if (TQValueGetTypeCode(t_key) != kTQValueTypeCodeString)
        {
            ThrowWithValue(kTQScriptNotAStringValueErrorTypeInfo, t_key);
            return Fail(state);
        }
        if (!ReadRegister(state, operands[i + 1], t_element))
            return false;
        // Array keys are names, so the string is turned into one first. The holders release the
        // name and the bridged element on each way out of the loop body.
        TQValueHolder<TQNameObj> t_name;
        TQValueHolder<TQValueObj> t_bridged;
        if (!TQNameCreate(static_cast<TQStringRef>(t_key), t_name.Ref()) ||
            !BridgeValue(t_element, t_bridged.Ref()) ||
            !TQArrayStoreValue(t_array.Get(), false, t_name.Get(), t_bridged.Get()))
            return Fail(state);
    }
    // Built in a mutable array but stored as an immutable copy, so the script's value cannot
    // change through the array used to build it.
    TQValueHolder<TQArrayObj> t_immutable;
    if (!TQArrayCopy(t_array.Get(), t_immutable.Ref()))
        return Fail(state);
    return StoreRegister(state, operands[0], t_immutable.Get());
}

// Gives registers the default of their type again. Where the register has no type, or its type no
// default, it becomes null, and reading it before the next assignment is an error.
void Reset(State &state, const uint32_t *operands, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
    {
        TQTypeInfoRef t_type = RegisterType(state.frame, operands[i]);
        Assign(state.frame->registers[operands[i]], t_type != nullptr ? TQTypeInfoGetDefault(t_type) : nullptr);
    }
}

// Everything is checked while the callee is still the running frame. If a check or a store fails,
// the frame stays linked, so the error names this handler and Unwind still finds and frees it.
bool Return(State &state, const uint32_t *operands, uint32_t count)
{
    Frame *t_frame = state.frame;
    TQScriptModule *t_module = ModuleOf(t_frame);
    // A return without an operand gives null, which must still conform to the declared return
    // type.
    TQValueRef t_value = kTQNull;
    if (count == 1 && !ReadRegister(state, operands[0], t_value))
        return false;
    // Each out and inout parameter must hold a value by now. This is tested before anything is
    // written to the caller, so an unassigned one leaves the caller's registers alone.
    for (uint32_t i = 0; i < ParameterCount(t_frame); i++)
        if (t_frame->type->parameters[i].mode == kTQHandlerParameterModeOut ||
            t_frame->type->parameters[i].mode == kTQHandlerParameterModeInOut)
        {
            TQValueRef t_unused = nullptr;
            if (!ReadRegister(state, i, t_unused))
                return false;
        }
    TQTypeInfoRef t_return_type = TQScriptModuleGetTypeInfo(t_module, t_frame->type->return_type);
    TQValueRef t_converted = nullptr;
    if (!ConvertValue(t_value, t_return_type, t_converted))
        return Fail(state);
    if (t_converted == nullptr)
    {
        TQErrorCreateAndThrow(
            kTQScriptReturnValueTypeErrorTypeInfo, "module", static_cast<TQValueRef>(t_module->record.name),
            "handler",
            static_cast<TQValueRef>(HandlerName(t_module, reinterpret_cast<TQScriptDefinition *>(t_frame->handler))),
            "type", OrNull(t_return_type), "value", t_value, static_cast<const char *>(nullptr));
        return Fail(state);
    }
    TQValueHolder<TQValueObj> t_result;
    t_result.Set(t_converted);

    Frame *t_caller = t_frame->caller;
    if (t_caller != nullptr)
    {
        // The result is converted a second time, now to the type of the caller's register. A value
        // that suits the return type can still be refused by the variable that receives it.
        if (!StoreRegisterOf(state, t_caller, t_frame->result_register, t_result.Get()))
            return false;
        if (t_frame->argument_map != nullptr)
            for (uint32_t i = 0; i < ParameterCount(t_frame); i++)
            {
                uint32_t t_mode = t_frame->type->parameters[i].mode;
                if (t_mode != kTQHandlerParameterModeOut && t_mode != kTQHandlerParameterModeInOut)
                    continue;
                // argument_map[i] is the caller's register for parameter i. These stores follow
                // the result, so a register named for both ends up with the parameter's value.
                if (!StoreRegisterOf(state, t_caller, t_frame->argument_map[i], t_frame->registers[i]))
                    return false;
            }
        state.next = t_frame->return_address;
        // The frame is unlinked before it is destroyed, and next is already set, so Run goes on
        // after the invoke instruction.
        state.frame = t_caller;
        state.live_registers -= t_frame->register_count;
        DestroyFrame(t_frame);
        return true;
    }

    *state.result = t_result.Take();
    // The outside caller's array takes out and inout values directly. Assign releases what was
    // there before, so these entries must be references the caller owns, or null.
    for (uint32_t i = 0; i < ParameterCount(t_frame) && i < state.argument_count; i++)
    {
        uint32_t t_mode = t_frame->type->parameters[i].mode;
        if (t_mode == kTQHandlerParameterModeOut || t_mode == kTQHandlerParameterModeInOut)
            Assign(state.arguments[i], t_frame->registers[i]);
    }
    // A null frame tells Run that the whole call is complete, and tells the outside call that no
    // unwinding is needed.
    state.frame = nullptr;
    DestroyFrame(t_frame);
    return true;
}

// Carries out the decoded instruction. Failures are not returned: each function sets state.error,
// and Run tests it before the next instruction.
void Execute(State &state)
{
    const TQScriptInstruction &t_instruction = state.instruction;
    const uint32_t *t_operands = t_instruction.operands;
    uint32_t t_count = t_instruction.operand_count;
    switch (t_instruction.opcode)
    {
    case kTQScriptOpcodeJump:
        // Offsets count from the start of the jump instruction and not from its end. At address
        // 100 an offset of -20 leads to 80; the signed 64-bit sum keeps backward jumps from
        // wrapping on the way.
        state.next = uint32_t(int64_t(state.address) + TQScriptDecodeOffset(t_operands[0]));
        return;
    case kTQScriptOpcodeJumpIfFalse:
    case kTQScriptOpcodeJumpIfTrue:
    {
        bool t_truth = 0;
        if (!Truth(state, t_operands[0], t_truth))
            return;
        // One test for both opcodes: the right side is true for jump-if-true and false for
        // jump-if-false, so the jump is taken when the condition equals it. Otherwise next keeps
        // the address of the following instruction.
        if (t_truth == (t_instruction.opcode == kTQScriptOpcodeJumpIfTrue))
            state.next = uint32_t(int64_t(state.address) + TQScriptDecodeOffset(t_operands[1]));
        return;
    }
    case kTQScriptOpcodeAssignConstant:
        StoreRegister(state, t_operands[0], ModuleOf(state.frame)->record.values[t_operands[1]]);
        return;
    case kTQScriptOpcodeAssign:
    {
        TQValueRef t_value = nullptr;
        if (ReadRegister(state, t_operands[1], t_value))
            StoreRegister(state, t_operands[0], t_value);
        return;
    }
    case kTQScriptOpcodeReturn:
        Return(state, t_operands, t_count);
        return;
    case kTQScriptOpcodeInvoke:
        // Operand 0 is the definition, operand 1 the result register and the rest are arguments.
        // The operand count must be at least 2, or the subtraction would wrap.
        CallDefinition(state, state.frame->instance, ModuleOf(state.frame)->record.definitions[t_operands[0]],
                       t_operands[1], t_operands + 2, t_count - 2);
        return;
    case kTQScriptOpcodeInvokeIndirect:
        InvokeIndirect(state, t_operands, t_count);
        return;
    case kTQScriptOpcodeFetch:
        Fetch(state, t_operands[0], t_operands[1]);
        return;
    case kTQScriptOpcodeStore:
        Store(state, t_operands[0], t_operands[1]);
        return;
    case kTQScriptOpcodeAssignList:
        AssignList(state, t_operands, t_count);
        return;
    case kTQScriptOpcodeAssignArray:
        AssignArray(state, t_operands, t_count);
        return;
    case kTQScriptOpcodeReset:
        Reset(state, t_operands, t_count);
        return;
    default:
        TQErrorThrowGeneric(TQSTR("invalid instruction"));
        state.error = true;
        return;
    }
}

void Run(State &state)
{
    // Each turn looks up the frame again, since the last instruction may have pushed or popped
    // one. Handler calls and returns therefore need no code of their own in this loop.
    while (state.frame != nullptr && !state.error)
    {
        // With a budget of 0 the count does not move. With a budget of 100, 100 instructions run
        // and the next one stops the script.
        if (s_step_budget != 0 && ++s_steps > s_step_budget)
        {
            TQErrorThrowGeneric(TQSTR("step budget exhausted"));
            state.error = true;
            // No instruction was decoded on this turn, so end is set by hand. Unwind takes its
            // first line from it, and a stale value would belong to the instruction before, or to
            // another handler after a call.
            state.end = state.next;
            break;
        }
        const TQScriptModule *t_module = ModuleOf(state.frame);
        state.address = state.next;
        if (!TQScriptDecodeInstruction(t_module->record.bytecode, state.address, state.frame->handler->finish_address,
                                       state.instruction, state.end))
        {
            // Validation makes this impossible; stop rather than run on.
            TQErrorThrowGeneric(TQSTR("invalid instruction"));
            state.error = true;
            state.end = state.address;
            break;
        }
        // Set before the instruction runs, so plain instructions simply fall through while jumps,
        // calls and returns overwrite it.
        state.next = state.end;
        Execute(state);
    }
}

// Adds one backtrace level per frame, innermost first, and destroys them.
bool Unwind(State &state)
{
    // The pending error is taken out, extended with positions and thrown again at the end. If none
    // is pending, a generic one is made, so that a failed call has an error to report.
    TQErrorRef t_error = nullptr;
    if (!TQErrorCatch(t_error))
    {
        TQErrorRef t_made = nullptr;
        if (!TQErrorCreateWithMessageS(t_made, kTQGenericErrorTypeInfo, TQSTR("%{reason}"), "reason",
                                       static_cast<TQValueRef>(TQSTR("error propagated without error object")),
                                       static_cast<const char *>(nullptr)))
            t_made = nullptr;
        t_error = t_made;
    }
    uint32_t t_mark = state.end;
    // When no error object could be made, the frames must still be freed, so the loop runs on
    // without adding positions.
    bool t_keep = t_error != nullptr;
    while (state.frame != nullptr)
    {
        Frame *t_frame = state.frame;
        const TQScriptModuleRecord &t_record = ModuleOf(t_frame)->record;
        if (t_keep && t_record.position_count != 0)
        {
            uint32_t t_entry = t_record.position_count - 1;
            // Finds the last position that starts before the mark. The mark is the end of an
            // instruction, which may equal the start of the next position: with positions at 0, 10
            // and 20, a mark of 10 belongs to entry 0 and a mark of 13 to entry 1. A mark past 20
            // keeps the last entry, set above.
            for (uint32_t i = 0; i + 1 < t_record.position_count; i++)
                if (t_record.positions[i + 1].address >= t_mark)
                {
                    t_entry = i;
                    break;
                }
            const TQScriptPosition &t_position = t_record.positions[t_entry];
            if (!TQErrorUnwind(t_error, t_record.source_files[t_position.file], t_position.line, 1))
            {
                // Adding a level failed, so this error object is given up. The loop still has to
                // free the remaining frames.
                TQValueRelease(t_error);
                t_error = nullptr;
                t_keep = false;
            }
        }
        // For the calling frame the mark is the end of its invoke instruction, so the search works
        // the same on each level.
        t_mark = t_frame->return_address;
        state.frame = t_frame->caller;
        DestroyFrame(t_frame);
    }
    if (t_error != nullptr)
    {
        TQErrorThrow(t_error);
        TQValueRelease(t_error);
    }
    // Always false, so the outside call can return it directly as its own failure.
    return false;
}

}  // namespace

void TQScriptSetHostHooks(TQScriptHostBeforeHook before, TQScriptHostAfterHook after)
{
    s_before_hook = before;
    s_after_hook = after;
}

TQScriptModuleRef TQScriptGetCurrentModule()
{
    return s_current_module;
}

TQScriptModuleRef TQScriptSetCurrentModule(TQScriptModuleRef module)
{
    TQScriptModule *t_previous = s_current_module;
    s_current_module = module;
    return t_previous;
}

// Also starts the count again from zero, so setting the same budget before each run gives each run
// the full amount.
void TQScriptSetStepBudget(uint64_t steps)
{
    s_step_budget = steps;
    s_steps = 0;
}

// The way in from outside. It checks and converts the arguments, builds the first frame, lets Run
// work until no frame is left, and hands out the result as a new reference. r_result is written
// only on success.
bool TQScriptCallHandlerDefinitionOfInstance(TQScriptInstanceRef instance, TQScriptDefinition *definition,
                                             TQValueRef *arguments, uindex_t argument_count, TQValueRef &r_result)
{
    TQScriptModule *t_module = instance->module;
    // Foreign handlers are passed straight on: no frame is made, and neither the hooks nor the
    // current module are touched here.
    if (definition->kind == kTQScriptDefinitionKindForeignHandler)
        return TQScriptCallForeignHandler(instance, definition, arguments, argument_count, r_result);
    if (definition->kind != kTQScriptDefinitionKindHandler)
        return TQErrorThrowGeneric(TQSTR("definition is not a handler"));

    bool t_widget = t_module->record.module_kind == kTQScriptModuleKindWidget;
    uintptr_t t_word = 0;
    if (t_widget && s_before_hook != nullptr)
        t_word = s_before_hook(instance, instance->host_pointer);
    TQScriptModule *t_previous = TQScriptSetCurrentModule(t_module);

    // Each outside call has its own state, so a call made while another script is running has its
    // own chain of frames and its own register limit.
    State t_state = {};
    t_state.arguments = arguments;
    t_state.argument_count = argument_count;
    TQValueRef t_result = nullptr;
    t_state.result = &t_result;
    TQScriptHandlerDefinition *t_handler = reinterpret_cast<TQScriptHandlerDefinition *>(definition);
    Frame *t_frame = nullptr;
    bool t_ready = CreateFrame(instance, t_handler, t_frame);
    if (t_ready && t_frame->type->parameter_count != argument_count)
        t_ready = ThrowWrongNumberOfArguments(t_module, definition);
    // The same steps as in EnterHandler, but the values come from an array and not from registers.
    // A null entry counts as the null object, and out parameters are not read.
    for (uint32_t i = 0; t_ready && i < argument_count; i++)
    {
        if (t_frame->type->parameters[i].mode == kTQHandlerParameterModeOut)
            continue;
        TQValueRef t_argument = OrNull(arguments[i]);
        TQValueRef t_converted = nullptr;
        t_ready = ConvertValue(t_argument, ParameterType(t_module, t_frame->type, i), t_converted);
        if (t_ready && t_converted == nullptr)
            t_ready = ThrowArgumentValueType(t_module, definition, t_frame->type, i, t_argument);
        if (t_ready)
            t_frame->registers[i] = t_converted;
    }
    if (t_ready)
    {
        t_state.frame = t_frame;
        t_state.next = t_handler->start_address;
        // Gives Unwind a position inside the handler even if the run stops before its first
        // instruction has been decoded.
        t_state.end = t_state.next;
        Run(t_state);
    }
    else if (t_frame != nullptr)
        DestroyFrame(t_frame);

    // Runs after failures too, even when the arguments were refused, so each before hook that ran
    // is matched as long as the hooks are not changed in between.
    if (t_widget && s_after_hook != nullptr)
        s_after_hook(instance, instance->host_pointer, t_word);
    TQScriptSetCurrentModule(t_previous);
    // Nothing ran and the frame is already freed, so there is nothing to unwind. The error from
    // the argument check is still pending.
    if (!t_ready)
        return false;
    if (t_state.error || t_state.frame != nullptr)
    {
        TQValueRelease(t_result);
        return Unwind(t_state);
    }
    r_result = t_result;
    return true;
}

bool TQScriptCallHandlerOfInstance(TQScriptInstanceRef instance, TQNameRef name, TQValueRef *arguments,
                                   uindex_t argument_count, TQValueRef &r_result)
{
    TQScriptDefinition *t_definition =
        TQScriptModuleLookupExport(instance->module, name, kTQScriptDefinitionKindHandler);
    if (t_definition == nullptr)
        return TQErrorCreateAndThrow(kTQScriptHandlerNotFoundErrorTypeInfo, "module",
                                     static_cast<TQValueRef>(instance->module->record.name), "handler",
                                     static_cast<TQValueRef>(name), static_cast<const char *>(nullptr));
    return TQScriptCallHandlerDefinitionOfInstance(instance, t_definition, arguments, argument_count, r_result);
}

// Differs from TQScriptCallHandlerOfInstance only when the handler is missing: that counts as
// success with a null result. The caller cannot tell this from a handler that returned null.
bool TQScriptCallHandlerOfInstanceIfFound(TQScriptInstanceRef instance, TQNameRef name, TQValueRef *arguments,
                                          uindex_t argument_count, TQValueRef &r_result)
{
    TQScriptDefinition *t_definition =
        TQScriptModuleLookupExport(instance->module, name, kTQScriptDefinitionKindHandler);
    if (t_definition == nullptr)
    {
        r_result = TQValueRetain(kTQNull);
        return true;
    }
    return TQScriptCallHandlerDefinitionOfInstance(instance, t_definition, arguments, argument_count, r_result);
}

namespace
{

bool ThrowPropertyError(TQTypeInfoRef type, TQScriptModule *module, TQNameRef property)
{
    return TQErrorCreateAndThrow(type, "module", static_cast<TQValueRef>(module->record.name), "property",
                                 static_cast<TQValueRef>(property), static_cast<const char *>(nullptr));
}

}  // namespace

bool TQScriptGetPropertyOfInstance(TQScriptInstanceRef instance, TQNameRef name, TQValueRef &r_value)
{
    TQScriptModule *t_module = instance->module;
    TQScriptDefinition *t_definition = TQScriptModuleLookupExport(t_module, name, kTQScriptDefinitionKindProperty);
    if (t_definition == nullptr || t_definition->kind != kTQScriptDefinitionKindProperty)
        return ThrowPropertyError(kTQScriptPropertyNotFoundErrorTypeInfo, t_module, name);
    const TQScriptPropertyDefinition *t_property = reinterpret_cast<TQScriptPropertyDefinition *>(t_definition);
    // A property without a getter cannot be read: as if it were not there.
    if (t_property->getter == 0)
        return ThrowPropertyError(kTQScriptPropertyNotFoundErrorTypeInfo, t_module, name);
    // Getter and setter numbers are stored one higher than the definition index, so that 0 can
    // mean none: 5 stands for definitions[4].
    TQScriptDefinition *t_getter = t_module->record.definitions[t_property->getter - 1];
    if (t_getter->kind == kTQScriptDefinitionKindVariable)
    {
        TQValueRef t_value = instance->slots[reinterpret_cast<TQScriptVariableDefinition *>(t_getter)->slot_index];
        if (t_value == nullptr)
            return ThrowPropertyError(kTQScriptPropertyUsedBeforeAssignedErrorTypeInfo, t_module,
                                      HandlerName(t_module, t_definition));
        r_value = TQValueRetain(t_value);
        return true;
    }
    // A getter that is not a variable is called as a handler without arguments, and its result is
    // already a new reference for the caller.
    return TQScriptCallHandlerDefinitionOfInstance(instance, t_getter, nullptr, 0, r_value);
}

bool TQScriptSetPropertyOfInstance(TQScriptInstanceRef instance, TQNameRef name, TQValueRef value)
{
    TQScriptModule *t_module = instance->module;
    TQScriptDefinition *t_definition = TQScriptModuleLookupExport(t_module, name, kTQScriptDefinitionKindProperty);
    if (t_definition == nullptr || t_definition->kind != kTQScriptDefinitionKindProperty)
        return ThrowPropertyError(kTQScriptPropertyNotFoundErrorTypeInfo, t_module, name);
    const TQScriptPropertyDefinition *t_property = reinterpret_cast<TQScriptPropertyDefinition *>(t_definition);
    // A missing setter has its own error for read-only properties, unlike a missing getter, which
    // is reported as property not found.
    if (t_property->setter == 0)
        return ThrowPropertyError(kTQScriptCannotSetReadOnlyPropertyErrorTypeInfo, t_module, name);
    TQScriptDefinition *t_setter = t_module->record.definitions[t_property->setter - 1];
    // Stays null when the setter declares no type for the value, and then the check below is
    // skipped.
    TQTypeInfoRef t_type = nullptr;
    if (t_setter->kind == kTQScriptDefinitionKindVariable)
        t_type = TQScriptModuleGetTypeInfo(t_module, reinterpret_cast<TQScriptVariableDefinition *>(t_setter)->type);
    else
    {
        const TQScriptHandlerType *t_handler_type = TQScriptModuleGetHandlerType(t_module, t_setter);
        if (t_handler_type != nullptr && t_handler_type->parameter_count != 0)
            t_type = ParameterType(t_module, t_handler_type, 0);
    }
    // Tested here for both kinds of setter, so the caller gets an error about the property and not
    // about a variable or parameter it does not know of.
    if (t_type != nullptr && !TQTypeInfoConforms(TQValueGetTypeInfo(value), t_type))
        return TQErrorCreateAndThrow(kTQScriptPropertyValueTypeErrorTypeInfo, "module",
                                     static_cast<TQValueRef>(t_module->record.name), "property",
                                     static_cast<TQValueRef>(HandlerName(t_module, t_definition)), "type", t_type,
                                     "value", value, static_cast<const char *>(nullptr));
    if (t_setter->kind == kTQScriptDefinitionKindVariable)
    {
        // The value is stored as it is. Unlike Store, this path only checks that the type conforms
        // and converts nothing.
        Assign(instance->slots[reinterpret_cast<TQScriptVariableDefinition *>(t_setter)->slot_index], value);
        return true;
    }
    // Retained because the call may replace the entry if the parameter is inout, releasing what it
    // held. Whatever the entry holds afterwards is released below, together with the unused
    // result.
    TQValueRef t_arguments[] = {TQValueRetain(value)};
    TQValueRef t_result = nullptr;
    bool t_success = TQScriptCallHandlerDefinitionOfInstance(instance, t_setter, t_arguments, 1, t_result);
    TQValueRelease(t_arguments[0]);
    TQValueRelease(t_result);
    return t_success;
}

// Counts down in place and tells whether to run the body once more: a count of 3 gives true three
// times and then false. Zero is tested first, as the unsigned count would otherwise wrap.
bool TQScriptBuiltinRepeatCounted(uint32_t *x_count)
{
    if (*x_count == 0)
        return false;
    (*x_count)--;
    return true;
}

bool TQScriptBuiltinRepeatUpToCondition(double counter, double limit)
{
    // The limit itself is included: from 1 up to 3 in steps of 1, the body runs for 1, 2 and 3 and
    // stops at 4.
    return counter <= limit;
}

bool TQScriptBuiltinRepeatDownToCondition(double counter, double limit)
{
    return counter >= limit;
}

double TQScriptBuiltinRepeatUpToIterate(double counter, double step)
{
    return counter + step;
}

double TQScriptBuiltinRepeatDownToIterate(double counter, double step)
{
    // The step is added here too, so the counter goes down only with a negative step: 10 with a
    // step of -2 gives 8.
    return counter + step;
}

bool TQScriptBuiltinThrow(TQStringRef reason)
{
    return TQErrorThrowGeneric(reason);
}
