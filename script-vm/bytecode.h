// The instruction encoding shared by validation and the interpreter: a byte
// of opcode (low 4 bits) and operand count (high 4 bits; 15 means the next
// byte plus 15), then the operands as 7-bit variable-length integers.
#pragma once

#include <cstdint>

enum TQScriptOpcode : uint32_t
{
    kTQScriptOpcodeJump = 0,
    kTQScriptOpcodeJumpIfFalse = 1,
    kTQScriptOpcodeJumpIfTrue = 2,
    kTQScriptOpcodeAssignConstant = 3,
    kTQScriptOpcodeAssign = 4,
    kTQScriptOpcodeReturn = 5,
    kTQScriptOpcodeInvoke = 6,
    kTQScriptOpcodeInvokeIndirect = 7,
    kTQScriptOpcodeFetch = 8,
    kTQScriptOpcodeStore = 9,
    kTQScriptOpcodeAssignList = 10,
    kTQScriptOpcodeAssignArray = 11,
    kTQScriptOpcodeReset = 12,
};

constexpr uint32_t kTQScriptMaxOperands = 256;
// Registers are numbered below this, so a frame never needs more than 65,535.
constexpr uint32_t kTQScriptRegisterLimit = 65535;

struct TQScriptInstruction
{
    uint32_t opcode;
    uint32_t operand_count;
    uint32_t operands[kTQScriptMaxOperands];
};

// Decodes the instruction at address, which must end at or before finish;
// sets r_next past its operands. False for an instruction that does not fit
// or declares more than 256 operands (the opcode is not checked).
inline bool TQScriptDecodeInstruction(const uint8_t *bytecode, uint32_t address, uint32_t finish,
                                      TQScriptInstruction &r_instruction, uint32_t &r_next)
{
    if (address >= finish)
        return false;
    uint32_t t_byte = bytecode[address++];
    uint32_t t_count = t_byte >> 4;
    if (t_count == 15)
    {
        if (address >= finish)
            return false;
        t_count = 15 + bytecode[address++];
    }
    if (t_count > kTQScriptMaxOperands)
        return false;
    for (uint32_t i = 0; i < t_count; i++)
    {
        uint32_t t_value = 0;
        uint32_t t_shift = 0;
        for (;;)
        {
            if (address >= finish || t_shift >= 35)
                return false;
            uint8_t t_group = bytecode[address++];
            t_value |= uint32_t(t_group & 0x7F) << t_shift;
            t_shift += 7;
            if ((t_group & 0x80) == 0)
                break;
        }
        r_instruction.operands[i] = t_value;
    }
    r_instruction.opcode = t_byte & 0x0F;
    r_instruction.operand_count = t_count;
    r_next = address;
    return true;
}

// A jump offset: even values forwards by half, odd values backwards by half
// rounded down.
inline int64_t TQScriptDecodeOffset(uint32_t offset)
{
    return (offset & 1) == 0 ? int64_t(offset / 2) : -int64_t(offset / 2);
}
