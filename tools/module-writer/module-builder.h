// The builder of byte-code modules shared by the module writer, the tests, the
// fuzz target and the benchmarks: it fills the module record that the reader
// fills, assembles handler bodies with labels, and writes the container ("KX"
// 2 0 and the pickled record).
#pragma once

#include "script-vm/bytecode.h"
#include "script-vm/module-record.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kxwriter
{

using Bytes = std::vector<uint8_t>;

// One operand: a number, or a label whose offset from the instruction is
// filled in when the code is assembled.
struct Operand
{
    uint32_t value;
    int label = -1;
    Operand(uint32_t number) : value(number) {}
    static Operand To(int label)
    {
        Operand t_operand(0);
        t_operand.label = label;
        return t_operand;
    }
};

inline void AppendVarint(Bytes &x_bytes, uint32_t value)
{
    do
    {
        uint8_t t_group = value & 0x7F;
        value >>= 7;
        x_bytes.push_back(value != 0 ? uint8_t(t_group | 0x80) : t_group);
    } while (value != 0);
}

inline uint32_t EncodeOffset(int64_t delta)
{
    return delta >= 0 ? uint32_t(delta * 2) : uint32_t(-delta * 2 + 1);
}

// Instructions with labels; Assemble places them at a base address.
class Code
{
public:
    Code &Op(uint32_t opcode, std::initializer_list<Operand> operands = {})
    {
        m_instructions.push_back({opcode, std::vector<Operand>(operands)});
        return *this;
    }
    // Replaces the operands of the last instruction.
    Code &SetOperands(std::vector<Operand> operands)
    {
        m_instructions.back().operands = std::move(operands);
        return *this;
    }
    // A label at the next instruction.
    Code &Label(int label)
    {
        if (m_labels.size() <= size_t(label))
            m_labels.resize(size_t(label) + 1, -1);
        m_labels[size_t(label)] = int(m_instructions.size());
        return *this;
    }
    // Raw bytes, for bodies that no assembler would make.
    static Code Raw(Bytes bytes)
    {
        Code t_code;
        t_code.m_raw = std::move(bytes);
        t_code.m_is_raw = true;
        return t_code;
    }

    Bytes Assemble(uint32_t base) const
    {
        if (m_is_raw)
            return m_raw;
        // Offsets change the size of what lies between; repeat until stable.
        std::vector<uint32_t> t_addresses(m_instructions.size() + 1, base);
        Bytes t_bytes;
        for (int t_pass = 0; t_pass < 8; t_pass++)
        {
            t_bytes.clear();
            std::vector<uint32_t> t_placed(m_instructions.size() + 1, base);
            for (size_t i = 0; i < m_instructions.size(); i++)
            {
                t_placed[i] = base + uint32_t(t_bytes.size());
                const Instruction &t_instruction = m_instructions[i];
                uint32_t t_count = uint32_t(t_instruction.operands.size());
                if (t_count < 15)
                    t_bytes.push_back(uint8_t(t_count << 4 | t_instruction.opcode));
                else
                {
                    t_bytes.push_back(uint8_t(0xF0 | t_instruction.opcode));
                    t_bytes.push_back(uint8_t(t_count - 15));
                }
                for (const Operand &t_operand : t_instruction.operands)
                {
                    uint32_t t_value = t_operand.value;
                    if (t_operand.label >= 0)
                        t_value = EncodeOffset(int64_t(t_addresses[size_t(m_labels[size_t(t_operand.label)])]) -
                                               int64_t(t_addresses[i]));
                    AppendVarint(t_bytes, t_value);
                }
            }
            t_placed[m_instructions.size()] = base + uint32_t(t_bytes.size());
            if (t_placed == t_addresses)
                break;
            t_addresses = t_placed;
        }
        return t_bytes;
    }

private:
    struct Instruction
    {
        uint32_t opcode;
        std::vector<Operand> operands;
    };
    std::vector<Instruction> m_instructions;
    std::vector<int> m_labels;
    Bytes m_raw;
    bool m_is_raw = false;
};

struct Parameter
{
    uint32_t mode;
    uint32_t type;
    const char *name;
};

union AnyType
{
    TQScriptType base;
    TQScriptDefinedType defined;
    TQScriptForeignType foreign;
    TQScriptOptionalType optional;
    TQScriptHandlerType handler;
    TQScriptRecordType record;
};

union AnyDefinition
{
    TQScriptDefinition base;
    TQScriptExternalDefinition external;
    TQScriptTypeDefinition type;
    TQScriptConstantDefinition constant;
    TQScriptVariableDefinition variable;
    TQScriptHandlerDefinition handler;
    TQScriptForeignHandlerDefinition foreign_handler;
    TQScriptPropertyDefinition property;
    TQScriptEventDefinition event;
    TQScriptGroupDefinition group;
};

class ModuleBuilder
{
public:
    explicit ModuleBuilder(const char *name, uint32_t kind = kTQScriptModuleKindPlain) : m_kind(kind), m_name(name) {}
    ModuleBuilder(const ModuleBuilder &) = delete;
    ModuleBuilder &operator=(const ModuleBuilder &) = delete;
    ~ModuleBuilder()
    {
        for (TQValueRef t_value : m_values)
            TQValueRelease(t_value);
    }

    uint32_t Dependency(const char *name)
    {
        m_dependencies.push_back({TQNAME(name), 0, nullptr});
        return uint32_t(m_dependencies.size() - 1);
    }
    // Takes over the reference.
    uint32_t Value(TQValueRef value)
    {
        m_values.push_back(value);
        return uint32_t(m_values.size() - 1);
    }

    // Types. The builtin kinds come as foreign types bound to the program's
    // type functions, as the built-in modules bind them.
    uint32_t ForeignType(const char *binding)
    {
        AnyType &t_type = NewType(kTQScriptTypeKindForeign);
        t_type.foreign.binding = TQSTR(binding);
        return Last(m_types);
    }
    uint32_t DefinedType(uint32_t definition)
    {
        NewType(kTQScriptTypeKindDefined).defined.index = definition;
        return Last(m_types);
    }
    uint32_t OptionalType(uint32_t type)
    {
        NewType(kTQScriptTypeKindOptional).optional.type = type;
        return Last(m_types);
    }
    uint32_t HandlerType(std::vector<Parameter> parameters, uint32_t return_type, bool foreign = false)
    {
        m_parameters.emplace_back();
        m_parameter_names.emplace_back();
        for (const Parameter &t_parameter : parameters)
        {
            m_parameters.back().push_back({t_parameter.mode, t_parameter.type});
            m_parameter_names.back().push_back(TQNAME(t_parameter.name));
        }
        AnyType &t_type = NewType(foreign ? kTQScriptTypeKindForeignHandler : kTQScriptTypeKindHandler);
        t_type.handler.parameters = m_parameters.back().data();
        t_type.handler.parameter_count = uint32_t(parameters.size());
        t_type.handler.return_type = return_type;
        t_type.handler.parameter_names = m_parameter_names.back().data();
        t_type.handler.parameter_name_count = uint32_t(parameters.size());
        return Last(m_types);
    }

    uint32_t RecordType(std::vector<std::pair<const char *, uint32_t>> fields)
    {
        m_fields.emplace_back();
        for (const auto &t_field : fields)
            m_fields.back().push_back({TQNAME(t_field.first), t_field.second});
        AnyType &t_type = NewType(kTQScriptTypeKindRecord);
        t_type.record.fields = m_fields.back().data();
        t_type.record.field_count = uint32_t(m_fields.back().size());
        return Last(m_types);
    }

    uint32_t Export(const char *name, uint32_t definition)
    {
        m_exports.push_back({TQNAME(name), definition});
        return uint32_t(m_exports.size() - 1);
    }
    uint32_t Import(uint32_t dependency, uint32_t kind, const char *name)
    {
        m_imports.push_back({dependency, kind, TQNAME(name), nullptr, nullptr});
        return uint32_t(m_imports.size() - 1);
    }

    // Definitions, each with its name.
    uint32_t External(uint32_t import, const char *name)
    {
        NewDefinition(kTQScriptDefinitionKindExternal, name).external.index = import;
        return Last(m_definitions);
    }
    uint32_t TypeDefinition(uint32_t type, const char *name)
    {
        NewDefinition(kTQScriptDefinitionKindType, name).type.type = type;
        return Last(m_definitions);
    }
    uint32_t Constant(uint32_t value, const char *name)
    {
        NewDefinition(kTQScriptDefinitionKindConstant, name).constant.value = value;
        return Last(m_definitions);
    }
    uint32_t Variable(uint32_t type, const char *name)
    {
        NewDefinition(kTQScriptDefinitionKindVariable, name).variable.type = type;
        return Last(m_definitions);
    }
    uint32_t Handler(uint32_t type, const char *name, const Code &code, std::vector<uint32_t> local_types = {},
                     std::vector<const char *> local_names = {})
    {
        m_locals.push_back(std::move(local_types));
        m_local_names.emplace_back();
        for (const char *t_name : local_names)
            m_local_names.back().push_back(TQNAME(t_name));
        AnyDefinition &t_definition = NewDefinition(kTQScriptDefinitionKindHandler, name);
        t_definition.handler.type = type;
        t_definition.handler.local_types = m_locals.back().data();
        t_definition.handler.local_type_count = uint32_t(m_locals.back().size());
        t_definition.handler.local_names = m_local_names.back().data();
        t_definition.handler.local_name_count = uint32_t(m_local_names.back().size());
        t_definition.handler.start_address = uint32_t(m_bytecode.size());
        Bytes t_body = code.Assemble(uint32_t(m_bytecode.size()));
        m_bytecode.insert(m_bytecode.end(), t_body.begin(), t_body.end());
        t_definition.handler.finish_address = uint32_t(m_bytecode.size());
        return Last(m_definitions);
    }
    uint32_t ForeignHandler(uint32_t type, const char *binding, const char *name)
    {
        AnyDefinition &t_definition = NewDefinition(kTQScriptDefinitionKindForeignHandler, name);
        t_definition.foreign_handler.type = type;
        t_definition.foreign_handler.binding = TQSTR(binding);
        return Last(m_definitions);
    }
    uint32_t Property(uint32_t getter, uint32_t setter, const char *name)
    {
        AnyDefinition &t_definition = NewDefinition(kTQScriptDefinitionKindProperty, name);
        t_definition.property.getter = getter;
        t_definition.property.setter = setter;
        return Last(m_definitions);
    }
    uint32_t Event(uint32_t type, const char *name)
    {
        NewDefinition(kTQScriptDefinitionKindEvent, name).event.type = type;
        return Last(m_definitions);
    }
    uint32_t Group(std::vector<uint32_t> members, const char *name)
    {
        m_groups.push_back(std::move(members));
        AnyDefinition &t_definition = NewDefinition(kTQScriptDefinitionKindGroup, name);
        t_definition.group.handlers = m_groups.back().data();
        t_definition.group.handler_count = uint32_t(m_groups.back().size());
        return Last(m_definitions);
    }
    // The definition's record, for changes no builder call makes.
    AnyDefinition &DefinitionAt(uint32_t index) { return m_definitions[index]; }
    AnyType &TypeAt(uint32_t index) { return m_types[index]; }

    void Position(uint32_t address, const char *file, uint32_t line)
    {
        uint32_t t_file = 0;
        while (t_file < m_files.size() && m_files[t_file] != TQNAME(file))
            t_file++;
        if (t_file == m_files.size())
            m_files.push_back(TQNAME(file));
        m_positions.push_back({address, t_file, line});
    }
    uint32_t CodeSize() const { return uint32_t(m_bytecode.size()); }
    void DropDefinitionNames() { m_drop_names = true; }

    // The module record over the builder's own storage (valid while the
    // builder lives and does not change).
    TQScriptModuleRecord Record()
    {
        m_definition_pointers.clear();
        for (AnyDefinition &t_definition : m_definitions)
            m_definition_pointers.push_back(&t_definition.base);
        m_type_pointers.clear();
        for (AnyType &t_type : m_types)
            m_type_pointers.push_back(&t_type.base);
        TQScriptModuleRecord t_record = {};
        t_record.module_kind = m_kind;
        t_record.name = TQNAME(m_name.c_str());
        t_record.dependencies = m_dependencies.data();
        t_record.dependency_count = uint32_t(m_dependencies.size());
        t_record.values = m_values.data();
        t_record.value_count = uint32_t(m_values.size());
        t_record.types = m_type_pointers.data();
        t_record.type_count = uint32_t(m_type_pointers.size());
        t_record.exported_definitions = m_exports.data();
        t_record.exported_definition_count = uint32_t(m_exports.size());
        t_record.imported_definitions = m_imports.data();
        t_record.imported_definition_count = uint32_t(m_imports.size());
        t_record.definitions = m_definition_pointers.data();
        t_record.definition_count = uint32_t(m_definition_pointers.size());
        t_record.bytecode = m_bytecode.data();
        t_record.bytecode_size = uint32_t(m_bytecode.size());
        t_record.definition_names = m_drop_names ? nullptr : m_names.data();
        t_record.definition_name_count = m_drop_names ? 0 : uint32_t(m_names.size());
        t_record.source_files = m_files.data();
        t_record.source_file_count = uint32_t(m_files.size());
        t_record.positions = m_positions.data();
        t_record.position_count = uint32_t(m_positions.size());
        return t_record;
    }

    // "KX" 2 0 and the pickled record.
    Bytes Write()
    {
        TQScriptModuleRecord t_record = Record();
        TQStreamRef t_stream;
        Bytes t_result;
        if (!TQMemoryOutputStreamCreate(t_stream))
            return t_result;
        const uint8_t t_header[] = {'K', 'X', 2, 0};
        bool t_written = TQStreamWrite(t_stream, t_header, 4) &&
                         TQPickleWrite(t_stream, &kTQScriptModuleRecordDescription, &t_record);
        void *t_bytes = nullptr;
        uindex_t t_size = 0;
        if (t_written && TQMemoryOutputStreamFinish(t_stream, t_bytes, t_size))
            t_result.assign(static_cast<uint8_t *>(t_bytes), static_cast<uint8_t *>(t_bytes) + t_size);
        TQMemoryDeallocate(t_bytes);
        TQValueRelease(t_stream);
        return t_result;
    }

private:
    template <typename T>
    static uint32_t Last(const T &container)
    {
        return uint32_t(container.size() - 1);
    }
    AnyType &NewType(uint32_t kind)
    {
        m_types.emplace_back();
        AnyType &t_type = m_types.back();
        t_type = AnyType{};
        t_type.base.kind = kind;
        return t_type;
    }
    AnyDefinition &NewDefinition(uint32_t kind, const char *name)
    {
        m_definitions.emplace_back();
        AnyDefinition &t_definition = m_definitions.back();
        t_definition = AnyDefinition{};
        t_definition.base.kind = kind;
        m_names.push_back(TQNAME(name));
        return t_definition;
    }

    uint32_t m_kind;
    std::string m_name;
    std::vector<TQScriptDependency> m_dependencies;
    std::vector<TQValueRef> m_values;
    std::deque<AnyType> m_types;
    std::deque<std::vector<TQScriptHandlerTypeParameter>> m_parameters;
    std::deque<std::vector<TQNameRef>> m_parameter_names;
    std::deque<std::vector<TQScriptRecordTypeField>> m_fields;
    std::vector<TQScriptExportedDefinition> m_exports;
    std::vector<TQScriptImportedDefinition> m_imports;
    std::deque<AnyDefinition> m_definitions;
    std::deque<std::vector<uint32_t>> m_locals;
    std::deque<std::vector<TQNameRef>> m_local_names;
    std::deque<std::vector<uint32_t>> m_groups;
    std::vector<TQNameRef> m_names;
    Bytes m_bytecode;
    std::vector<TQNameRef> m_files;
    std::vector<TQScriptPosition> m_positions;
    std::vector<TQScriptDefinition *> m_definition_pointers;
    std::vector<TQScriptType *> m_type_pointers;
    bool m_drop_names = false;
};

}  // namespace kxwriter
