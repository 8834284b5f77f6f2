// Byte-code validation: after it the interpreter trusts operand counts, kinds
// and ranges, so every rule the interpreter relies on is checked here.

#include "script-vm/bytecode.h"
#include "script-vm/script-object.h"

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/properlist.h"

#include <vector>

namespace
{

// Walks each handler's byte code once, decoding instruction by instruction, and refuses the module
// at the first rule broken. TQScriptValidateModule checks the constants first, then goes through
// the definitions, building one HandlerValidator for each handler and running kind checks on
// foreign handlers and groups. Validation also writes to the module: variables get their slot
// numbers, handlers get their register count, and the module gets its variable total.
// HandlerValidator gathers jump targets and the highest register used as it decodes, then settles
// both after the last instruction.
class HandlerValidator
{
public:
    // Keeps both pointers without owning them. One validator serves one handler, since
    // m_register_count builds up over a single Validate run.
    HandlerValidator(TQScriptModule *module, TQScriptHandlerDefinition *handler)
        : m_module(module), m_handler(handler)
    {
    }

    // Returns false at the first broken rule. The handler's register_count is written on the last
    // step, so a refused handler keeps the value it had.
    bool Validate()
    {
        // The kind has to be tested before the cast below, because parameter_count is read through
        // the handler type's layout.
        const TQScriptType *t_type = m_module->record.types[m_handler->type];
        if (t_type->kind != kTQScriptTypeKindHandler && t_type->kind != kTQScriptTypeKindForeignHandler)
            return false;
        uint32_t t_parameters = reinterpret_cast<const TQScriptHandlerType *>(t_type)->parameter_count;
        // Parameters and locals take the lowest registers. The sum is made in 64 bits so that it
        // cannot wrap: 4294967295 parameters and 2 locals would come to 1 in 32 bits and pass the
        // limit.
        uint64_t t_registers = uint64_t(t_parameters) + m_handler->local_type_count;
        if (t_registers > kTQScriptRegisterLimit)
            return false;
        m_register_count = uint32_t(t_registers);

        uint32_t t_start = m_handler->start_address;
        uint32_t t_finish = m_handler->finish_address;
        // An empty range is refused too: a handler needs at least its closing return, and the
        // subtraction that sizes t_starts relies on start being below finish.
        if (t_start >= t_finish)
            return false;
        // Which bytes begin an instruction, so that no jump lands inside one.
        std::vector<bool> t_starts(t_finish - t_start, false);
        // Targets wait here until the whole range is decoded, since a forward jump names an
        // address whose instruction has not been reached yet.
        std::vector<uint32_t> t_targets;
        uint32_t t_address = t_start;
        for (;;)
        {
            TQScriptInstruction t_instruction;
            uint32_t t_next = 0;
            // t_finish is handed to the decoder as the end of the code it may read, and t_next
            // comes back as the address of the following instruction.
            if (!TQScriptDecodeInstruction(m_module->record.bytecode, t_address, t_finish, t_instruction, t_next))
                return false;
            t_starts[t_address - t_start] = true;
            if (!CheckInstruction(t_instruction, t_address, t_targets))
                return false;
            if (t_next == t_finish)
            {
                // The closing instruction must be a return, so that execution cannot run past the
                // handler's end. Returns earlier in the code are allowed as well, but a handler
                // ending in a backward jump is refused.
                if (t_instruction.opcode != kTQScriptOpcodeReturn)
                    return false;
                break;
            }
            t_address = t_next;
        }
        // Target has already kept these addresses within start and finish, so the index into
        // t_starts is in range.
        for (uint32_t t_target : t_targets)
            if (!t_starts[t_target - t_start])
                return false;
        m_handler->register_count = m_register_count;
        return true;
    }

private:
    // Accepts a register below the limit and raises the count to cover it. With 2 parameters and 3
    // locals the count starts at 5: operand 7 raises it to 8, operand 4 leaves it alone.
    bool Register(uint32_t operand)
    {
        if (operand >= kTQScriptRegisterLimit)
            return false;
        // The limit test above comes first, so that adding one cannot overflow.
        if (operand + 1 > m_register_count)
            m_register_count = operand + 1;
        return true;
    }

    // Offsets count from the address of the jump instruction itself, not from the one after it. A
    // jump at 10 with a decoded offset of -4 goes to 6, which a handler spanning 4 to 20 accepts;
    // address 20 would be refused, as finish is exclusive.
    bool Target(uint32_t address, uint32_t offset, std::vector<uint32_t> &x_targets)
    {
        // Signed 64-bit arithmetic keeps a backward jump past zero negative, so the range test
        // catches it instead of seeing a huge address.
        int64_t t_target = int64_t(address) + TQScriptDecodeOffset(offset);
        if (t_target < m_handler->start_address || t_target >= m_handler->finish_address)
            return false;
        x_targets.push_back(uint32_t(t_target));
        return true;
    }

    // The bounds test must precede the lookup. The kind compared is the effective one, not the
    // definition's own kind field.
    bool DefinitionOfKind(uint32_t index, std::initializer_list<uint32_t> kinds)
    {
        if (index >= m_module->record.definition_count)
            return false;
        uint32_t t_kind = TQScriptModuleGetEffectiveKind(m_module, m_module->record.definitions[index]);
        for (uint32_t t_allowed : kinds)
            if (t_kind == t_allowed)
                return true;
        return false;
    }

    // Checks operand count before any operand is read; the && chains and early returns depend on
    // that order. Register calls also raise the register count as they pass.
    bool CheckInstruction(const TQScriptInstruction &instruction, uint32_t address,
                          std::vector<uint32_t> &x_targets)
    {
        const uint32_t *t_operands = instruction.operands;
        uint32_t t_count = instruction.operand_count;
        switch (instruction.opcode)
        {
        case kTQScriptOpcodeJump:
            return t_count == 1 && Target(address, t_operands[0], x_targets);
        case kTQScriptOpcodeJumpIfFalse:
        case kTQScriptOpcodeJumpIfTrue:
            return t_count == 2 && Register(t_operands[0]) && Target(address, t_operands[1], x_targets);
        case kTQScriptOpcodeAssignConstant:
            return t_count == 2 && Register(t_operands[0]) && t_operands[1] < m_module->record.value_count;
        case kTQScriptOpcodeAssign:
            return t_count == 2 && Register(t_operands[0]) && Register(t_operands[1]);
        case kTQScriptOpcodeReturn:
            // A return carries either no operand or one register.
            return t_count == 0 || (t_count == 1 && Register(t_operands[0]));
        case kTQScriptOpcodeInvoke:
            // Operand 0 is a definition index and everything after it is a register, with at least
            // one register required.
            if (t_count < 2 ||
                !DefinitionOfKind(t_operands[0], {kTQScriptDefinitionKindHandler, kTQScriptDefinitionKindForeignHandler,
                                                  kTQScriptDefinitionKindGroup}))
                return false;
            return Registers(t_operands + 1, t_count - 1);
        case kTQScriptOpcodeInvokeIndirect:
            // Here the first operand is a register as well, so the whole list goes through
            // Registers.
            return t_count >= 2 && Registers(t_operands, t_count);
        case kTQScriptOpcodeFetch:
            return t_count == 2 && Register(t_operands[0]) &&
                   DefinitionOfKind(t_operands[1],
                                    {kTQScriptDefinitionKindConstant, kTQScriptDefinitionKindVariable,
                                     kTQScriptDefinitionKindHandler, kTQScriptDefinitionKindForeignHandler});
        case kTQScriptOpcodeStore:
            return t_count == 2 && Register(t_operands[0]) &&
                   DefinitionOfKind(t_operands[1], {kTQScriptDefinitionKindVariable});
        case kTQScriptOpcodeAssignList:
            return t_count >= 1 && Registers(t_operands, t_count);
        case kTQScriptOpcodeAssignArray:
            // An odd count means one register followed by pairs: 1, 3 or 5 operands pass, while 0,
            // 2 and 4 fail.
            return t_count % 2 == 1 && Registers(t_operands, t_count);
        case kTQScriptOpcodeReset:
            // No minimum is set, so a reset with no operands passes.
            return Registers(t_operands, t_count);
        default:
            return false;
        }
    }

    bool Registers(const uint32_t *operands, uint32_t count)
    {
        for (uint32_t i = 0; i < count; i++)
            if (!Register(operands[i]))
                return false;
        return true;
    }

    TQScriptModule *m_module;
    TQScriptHandlerDefinition *m_handler;
    // One more than the highest register seen, and at least parameters plus locals.
    uint32_t m_register_count = 0;
};

// Members must be handlers or foreign handlers by effective kind, so a group cannot contain
// another group. An empty group passes.
bool GroupIsValid(TQScriptModule *module, const TQScriptGroupDefinition *group)
{
    for (uint32_t i = 0; i < group->handler_count; i++)
    {
        uint32_t t_kind = TQScriptModuleGetEffectiveKind(module, module->record.definitions[group->handlers[i]]);
        if (t_kind != kTQScriptDefinitionKindHandler && t_kind != kTQScriptDefinitionKindForeignHandler)
            return false;
    }
    return true;
}

bool ForeignHandlerIsValid(TQScriptModule *module, const TQScriptForeignHandlerDefinition *handler)
{
    uint32_t t_kind = module->record.types[handler->type]->kind;
    return t_kind == kTQScriptTypeKindHandler || t_kind == kTQScriptTypeKindForeignHandler;
}

// Numbers the variables in definition order, apart from their definition index: for variable,
// handler, variable the slots are 0 and 1 and the total is 2. The total is stored only when every
// definition passes, though slots given out before a failure stay written.
bool DefinitionsAreValid(TQScriptModule *module)
{
    uint32_t t_variables = 0;
    for (uint32_t i = 0; i < module->record.definition_count; i++)
    {
        TQScriptDefinition *t_definition = module->record.definitions[i];
        switch (t_definition->kind)
        {
        case kTQScriptDefinitionKindVariable:
            reinterpret_cast<TQScriptVariableDefinition *>(t_definition)->slot_index = t_variables++;
            break;
        case kTQScriptDefinitionKindHandler:
            if (!HandlerValidator(module, reinterpret_cast<TQScriptHandlerDefinition *>(t_definition)).Validate())
                return false;
            break;
        case kTQScriptDefinitionKindForeignHandler:
            if (!ForeignHandlerIsValid(module, reinterpret_cast<TQScriptForeignHandlerDefinition *>(t_definition)))
                return false;
            break;
        case kTQScriptDefinitionKindGroup:
            if (!GroupIsValid(module, reinterpret_cast<TQScriptGroupDefinition *>(t_definition)))
                return false;
            break;
        // Other kinds have no rule here and are accepted.
        default:
            break;
        }
    }
    module->module_variable_count = t_variables;
    return true;
}

// Every value a handler holds is typed when it is stored, and a type info
// has no type of its own: the byte code may encode one as a constant, but no
// constant may be one, nor hold one among its elements.
bool IsHoldable(TQValueRef value)
{
    // A null value counts as holdable, both as a constant and as an element.
    if (value == nullptr)
        return true;
    switch (TQValueGetTypeCode(value))
    {
    case kTQValueTypeCodeTypeInfo:
        return false;
    case kTQValueTypeCodeArray:
    {
        uindex_t t_cursor = 0;
        TQNameRef t_key = nullptr;
        TQValueRef t_element = nullptr;
        // Only the elements are examined, not the keys, which are names. The recursion finds a
        // type info at any depth of nested arrays and lists.
        while (TQArrayIterate(static_cast<TQArrayRef>(value), t_cursor, t_key, t_element))
            if (!IsHoldable(t_element))
                return false;
        return true;
    }
    case kTQValueTypeCodeProperList:
    {
        TQProperListRef t_list = static_cast<TQProperListRef>(value);
        for (uindex_t i = 0; i < TQProperListGetLength(t_list); i++)
            if (!IsHoldable(TQProperListFetchElementAtIndex(t_list, i)))
                return false;
        return true;
    }
    default:
        return true;
    }
}

bool ConstantsAreValid(TQScriptModule *module)
{
    for (uint32_t i = 0; i < module->record.value_count; i++)
        if (!IsHoldable(module->record.values[i]))
            return false;
    return true;
}

}  // namespace

bool TQScriptValidateModule(TQScriptModuleRef module)
{
    // Constants go first, so a module refused for one of them has had no slot, register count or
    // variable total written.
    if (ConstantsAreValid(module) && DefinitionsAreValid(module))
        return true;
    // Both failures raise the same error, which carries the module's name but not the rule that
    // was broken.
    return TQErrorThrowGenericWithMessage(TQSTR("%{name} is not valid - malformed bytecode"), "name",
                                          static_cast<TQValueRef>(module->record.name),
                                          static_cast<const char *>(nullptr));
}
