// Reading module sources into the builder: declarations, bindings and
// assembled handler bodies. Whatever validation would refuse is refused here,
// with the file and line, so that no built-in module can fail to load.

#include "tools/module-writer/source.h"

#include "foundation/number.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace kxwriter
{

namespace
{

// The value kinds every module knows, bound to the program's type functions.
const std::map<std::string, std::string> kBuiltinKinds = {
    {"any", "TQAnyTypeInfo"},       {"Boolean", "TQBooleanTypeInfo"}, {"Number", "TQNumberTypeInfo"},
    {"String", "TQStringTypeInfo"}, {"Data", "TQDataTypeInfo"},       {"Array", "TQArrayTypeInfo"},
    {"List", "TQProperListTypeInfo"}, {"undefined", "TQNullTypeInfo"},
};

struct Failure
{
    std::string message;
};

[[noreturn]] void Fail(const std::string &message)
{
    throw Failure{message};
}

// Tokens: words (letters, digits, '_', '.', '%', '-', '+'), quoted strings
// (kept with their quotes), and the punctuation ( ) , :
std::vector<std::string> Tokenize(const std::string &line)
{
    std::vector<std::string> t_tokens;
    size_t i = 0;
    while (i < line.size())
    {
        char c = line[i];
        if (c == '-' && i + 1 < line.size() && line[i + 1] == '-')
            break;
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            i++;
            continue;
        }
        if (c == '(' || c == ')' || c == ',' || c == ':')
        {
            t_tokens.push_back(std::string(1, c));
            i++;
            continue;
        }
        if (c == '"')
        {
            size_t j = i + 1;
            std::string t_text = "\"";
            while (j < line.size() && line[j] != '"')
            {
                if (line[j] == '\\' && j + 1 < line.size())
                {
                    j++;
                    t_text += line[j] == 'n' ? '\n' : line[j];
                }
                else
                    t_text += line[j];
                j++;
            }
            if (j >= line.size())
                Fail("unterminated string");
            t_tokens.push_back(t_text + "\"");
            i = j + 1;
            continue;
        }
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j])) && line[j] != '(' &&
               line[j] != ')' && line[j] != ',' && line[j] != ':')
            j++;
        t_tokens.push_back(line.substr(i, j - i));
        i = j;
    }
    return t_tokens;
}

class Cursor
{
public:
    explicit Cursor(std::vector<std::string> tokens) : m_tokens(std::move(tokens)) {}
    bool AtEnd() const { return m_next >= m_tokens.size(); }
    const std::string &Peek() const
    {
        static const std::string kEmpty;
        return AtEnd() ? kEmpty : m_tokens[m_next];
    }
    std::string Take()
    {
        if (AtEnd())
            Fail("unexpected end of line");
        return m_tokens[m_next++];
    }
    bool Skip(const char *word)
    {
        if (Peek() != word)
            return false;
        m_next++;
        return true;
    }
    void Expect(const char *word)
    {
        if (!Skip(word))
            Fail(std::string("expected '") + word + "', found '" + Peek() + "'");
    }
    void ExpectEnd()
    {
        if (!AtEnd())
            Fail("unexpected '" + Peek() + "'");
    }

private:
    std::vector<std::string> m_tokens;
    size_t m_next = 0;
};

struct TypeRef
{
    std::string name;
    bool optional = false;
};

struct Signature
{
    std::vector<NativeParameter> parameters;
    TypeRef result;
};

class Reader
{
public:
    Reader(ModuleSource &module) : m_module(module) {}

    void Line(const std::string &text)
    {
        Cursor t_cursor(Tokenize(text));
        if (t_cursor.AtEnd())
            return;
        if (m_handler != nullptr)
        {
            BodyLine(t_cursor);
            return;
        }
        std::string t_word = t_cursor.Take();
        if (t_word == "module")
        {
            if (m_module.builder != nullptr)
                Fail("a second module line");
            m_module.name = t_cursor.Take();
            uint32_t t_kind = kTQScriptModuleKindPlain;
            if (t_cursor.Skip("kind"))
            {
                std::string t_kind_word = t_cursor.Take();
                t_kind = t_kind_word == "library"  ? kTQScriptModuleKindLibrary
                         : t_kind_word == "widget" ? kTQScriptModuleKindWidget
                         : t_kind_word == "plain"  ? kTQScriptModuleKindPlain
                                                   : (Fail("unknown module kind"), 0u);
            }
            t_cursor.ExpectEnd();
            m_module.builder = std::make_unique<ModuleBuilder>(m_module.name.c_str(), t_kind);
            m_module.interface_lines.push_back("import module " + m_module.name);
            return;
        }
        if (m_module.builder == nullptr)
            Fail("the module line must come first");
        ModuleBuilder &b = *m_module.builder;
        if (t_word == "use")
        {
            std::string t_name = t_cursor.Take();
            t_cursor.ExpectEnd();
            m_dependencies[t_name] = b.Dependency(t_name.c_str());
            if (t_name != "__builtin__")
                m_module.interface_lines.push_back("use " + t_name);
            return;
        }
        if (t_word == "layer")
        {
            m_module.layer = t_cursor.Take();
            t_cursor.ExpectEnd();
            return;
        }
        if (t_word == "header")
        {
            m_module.headers.push_back(Unquote(t_cursor.Take()));
            t_cursor.ExpectEnd();
            return;
        }
        if (t_word == "initializer" || t_word == "finalizer")
        {
            ModuleHook &t_hook = t_word == "initializer" ? m_module.initializer : m_module.finalizer;
            t_hook.name = t_cursor.Take();
            t_hook.layer = m_module.layer;
            ReadNativeOptions(t_cursor, t_hook.kind, t_hook.layer, nullptr);
            t_cursor.ExpectEnd();
            return;
        }
        if (t_word == "import")
        {
            std::string t_kind_word = t_cursor.Take();
            uint32_t t_kind = t_kind_word == "type"      ? kTQScriptDefinitionKindType
                              : t_kind_word == "handler" ? kTQScriptDefinitionKindHandler
                              : t_kind_word == "variable" ? kTQScriptDefinitionKindVariable
                                                          : (Fail("unknown import kind"), 0u);
            std::string t_name = t_cursor.Take();
            t_cursor.Expect("from");
            std::string t_from = t_cursor.Take();
            t_cursor.ExpectEnd();
            auto t_dependency = m_dependencies.find(t_from);
            if (t_dependency == m_dependencies.end())
                Fail("import from a module not used: " + t_from);
            uint32_t t_import = b.Import(t_dependency->second, t_kind, t_name.c_str());
            Define(t_name, b.External(t_import, t_name.c_str()), t_kind);
            return;
        }

        bool t_private = false;
        if (t_word == "private")
        {
            t_private = true;
            t_word = t_cursor.Take();
        }
        std::string t_interface = text.substr(text.find_first_not_of(' '));
        if (t_private)
            t_interface = t_interface.substr(t_interface.find("private") + 8);
        size_t t_binds = t_interface.find(" binds to");
        if (t_binds != std::string::npos)
            t_interface = t_interface.substr(0, t_binds);

        if (t_word == "type")
        {
            // A plain type line binds a private foreign type.
            std::string t_name = t_cursor.Take();
            if (t_cursor.Skip("is"))
            {
                TypeRef t_target = ReadType(t_cursor);
                t_cursor.ExpectEnd();
                Export(t_private, t_name, b.TypeDefinition(TypeIndex(t_target), t_name.c_str()), t_interface,
                       kTQScriptDefinitionKindType);
                return;
            }
            uint32_t t_type = ReadForeignTypeBinding(t_cursor, t_name);
            Define(t_name, b.TypeDefinition(t_type, t_name.c_str()), kTQScriptDefinitionKindType);
            return;
        }
        if (t_word == "foreign")
        {
            std::string t_what = t_cursor.Take();
            if (t_what == "type")
            {
                std::string t_name = t_cursor.Take();
                uint32_t t_type = ReadForeignTypeBinding(t_cursor, t_name);
                Export(t_private, t_name, b.TypeDefinition(t_type, t_name.c_str()), t_interface,
                       kTQScriptDefinitionKindType);
                return;
            }
            if (t_what != "handler")
                Fail("expected 'type' or 'handler' after 'foreign'");
            if (t_cursor.Skip("type"))
            {
                std::string t_name = t_cursor.Take();
                Signature t_signature = ReadSignature(t_cursor);
                t_cursor.ExpectEnd();
                uint32_t t_type = HandlerTypeIndex(t_signature, true);
                Export(t_private, t_name, b.TypeDefinition(t_type, t_name.c_str()), t_interface,
                       kTQScriptDefinitionKindType);
                return;
            }
            std::string t_name = t_cursor.Take();
            Signature t_signature = ReadSignature(t_cursor);
            t_cursor.Expect("binds");
            t_cursor.Expect("to");
            uint32_t t_type = HandlerTypeIndex(t_signature, true);
            if (t_cursor.Skip("native"))
            {
                Native t_native;
                t_native.name = t_name;
                t_native.layer = m_module.layer;
                t_native.parameters = t_signature.parameters;
                t_native.return_type = t_signature.result.name == "nothing" ? "" : t_signature.result.name;
                t_native.return_optional = t_signature.result.optional;
                t_native.headers = m_module.headers;
                ReadNativeOptions(t_cursor, t_native.kind, t_native.layer, &t_native.fixed_index);
                t_cursor.ExpectEnd();
                uint32_t t_definition = b.ForeignHandler(t_type, "", t_name.c_str());
                m_module.index_bindings.push_back({t_definition, t_name});
                AddNative(t_native);
                Export(t_private, t_name, t_definition, t_interface, kTQScriptDefinitionKindForeignHandler);
                return;
            }
            std::string t_binding = Unquote(t_cursor.Take());
            t_cursor.ExpectEnd();
            Export(t_private, t_name, b.ForeignHandler(t_type, t_binding.c_str(), t_name.c_str()), t_interface,
                   kTQScriptDefinitionKindForeignHandler);
            return;
        }
        if (t_word == "handler")
        {
            if (t_cursor.Skip("type"))
            {
                std::string t_name = t_cursor.Take();
                Signature t_signature = ReadSignature(t_cursor);
                t_cursor.ExpectEnd();
                Export(t_private, t_name, b.TypeDefinition(HandlerTypeIndex(t_signature, false), t_name.c_str()),
                       t_interface, kTQScriptDefinitionKindType);
                return;
            }
            m_handler = std::make_unique<HandlerDraft>();
            m_handler->name = t_cursor.Take();
            m_handler->signature = ReadSignature(t_cursor);
            t_cursor.ExpectEnd();
            m_handler->is_private = t_private;
            m_handler->interface_line = t_interface;
            for (const NativeParameter &t_parameter : m_handler->signature.parameters)
                m_handler->registers.push_back(t_parameter.name);
            return;
        }
        if (t_word == "variable")
        {
            std::string t_name = t_cursor.Take();
            t_cursor.Expect("as");
            TypeRef t_type = ReadType(t_cursor);
            t_cursor.ExpectEnd();
            Export(t_private, t_name, b.Variable(TypeIndex(t_type), t_name.c_str()), t_interface,
                   kTQScriptDefinitionKindVariable);
            return;
        }
        if (t_word == "property")
        {
            // "property Name get Getter [set Setter]": the getter and setter
            // are handlers or variables declared above.
            std::string t_name = t_cursor.Take();
            t_cursor.Expect("get");
            uint32_t t_getter = Accessor(t_cursor.Take());
            uint32_t t_setter = 0;
            if (t_cursor.Skip("set"))
                t_setter = Accessor(t_cursor.Take());
            t_cursor.ExpectEnd();
            Export(t_private, t_name, b.Property(t_getter, t_setter, t_name.c_str()), t_interface,
                   kTQScriptDefinitionKindProperty);
            return;
        }
        if (t_word == "constant")
        {
            std::string t_name = t_cursor.Take();
            t_cursor.Expect("is");
            uint32_t t_value = b.Value(Literal(t_cursor.Take()));
            t_cursor.ExpectEnd();
            Export(t_private, t_name, b.Constant(t_value, t_name.c_str()),
                   "constant " + t_name, kTQScriptDefinitionKindConstant);
            return;
        }
        Fail("unknown declaration '" + t_word + "'");
    }

    void Finish()
    {
        if (m_handler != nullptr)
            Fail("a handler without 'end handler'");
        if (m_module.builder == nullptr)
            Fail("no module line");
        m_module.interface_lines.push_back("end module");
    }

private:
    struct Instruction
    {
        uint32_t opcode;
        std::vector<Operand> operands;
        int label = -1;  // a label placed before it
    };
    struct HandlerDraft
    {
        std::string name;
        Signature signature;
        bool is_private = false;
        std::string interface_line;
        std::vector<std::string> registers;  // parameters, then locals
        std::vector<uint32_t> local_types;
        std::vector<std::string> local_names;
        Code code;
        std::map<std::string, int> labels;
        std::set<std::string> placed;
        std::map<std::string, size_t> label_positions;  // the instruction each label names
        bool last_is_return = false;
        size_t instruction_count = 0;
    };

    static std::string Unquote(const std::string &token)
    {
        if (token.size() < 2 || token.front() != '"' || token.back() != '"')
            Fail("expected a quoted string, found '" + token + "'");
        return token.substr(1, token.size() - 2);
    }

    TQValueRef Literal(const std::string &token)
    {
        if (!token.empty() && token.front() == '"')
            return TQValueRetain(TQSTR(Unquote(token).c_str()));
        if (token == "true")
            return TQValueRetain(kTQTrue);
        if (token == "false")
            return TQValueRetain(kTQFalse);
        if (token == "nothing")
            return TQValueRetain(kTQNull);
        char *t_end = nullptr;
        long t_integer = std::strtol(token.c_str(), &t_end, 10);
        TQNumberRef t_number = nullptr;
        if (t_end != token.c_str() && *t_end == '\0' && t_integer >= INT32_MIN && t_integer <= INT32_MAX)
        {
            if (!TQNumberCreateWithInteger(int32_t(t_integer), t_number))
                Fail("out of memory");
            return t_number;
        }
        double t_real = std::strtod(token.c_str(), &t_end);
        if (t_end == token.c_str() || *t_end != '\0')
            Fail("not a constant: " + token);
        if (!TQNumberCreateWithReal(t_real, t_number))
            Fail("out of memory");
        return t_number;
    }

    // "native <C name> [at N] [real|standin|manual] [in <layer>]" after
    // "binds to".
    uint32_t ReadForeignTypeBinding(Cursor &x_cursor, const std::string &name)
    {
        ModuleBuilder &b = *m_module.builder;
        x_cursor.Expect("binds");
        x_cursor.Expect("to");
        if (x_cursor.Skip("native"))
        {
            Native t_native;
            t_native.name = x_cursor.Take();
            t_native.layer = m_module.layer;
            t_native.is_type = true;
            t_native.headers = m_module.headers;
            ReadNativeOptions(x_cursor, t_native.kind, t_native.layer, &t_native.fixed_index);
            x_cursor.ExpectEnd();
            uint32_t t_type = b.ForeignType("");
            m_module.type_index_bindings.push_back({t_type, t_native.name});
            AddNative(t_native);
            return t_type;
        }
        std::string t_symbol = Unquote(x_cursor.Take());
        x_cursor.ExpectEnd();
        (void)name;
        return b.ForeignType(t_symbol.c_str());
    }

    void ReadNativeOptions(Cursor &x_cursor, NativeKind &r_kind, std::string &r_layer, int *r_index)
    {
        while (!x_cursor.AtEnd())
        {
            std::string t_word = x_cursor.Take();
            if (t_word == "real")
                r_kind = NativeKind::Real;
            else if (t_word == "standin")
                r_kind = NativeKind::StandIn;
            else if (t_word == "manual")
                r_kind = NativeKind::Manual;
            else if (t_word == "in")
                r_layer = x_cursor.Take();
            else if (t_word == "at" && r_index != nullptr)
                *r_index = std::atoi(x_cursor.Take().c_str());
            else
                Fail("unknown binding option '" + t_word + "'");
        }
    }

    void AddNative(const Native &native)
    {
        for (const Native &t_existing : m_module.natives)
            if (t_existing.name == native.name)
                return;
        m_module.natives.push_back(native);
    }

    TypeRef ReadType(Cursor &x_cursor)
    {
        TypeRef t_type;
        if (x_cursor.Skip("optional"))
            t_type.optional = true;
        t_type.name = x_cursor.Take();
        return t_type;
    }

    // "(mode name as type, ...) returns type"
    Signature ReadSignature(Cursor &x_cursor)
    {
        Signature t_signature;
        x_cursor.Expect("(");
        if (!x_cursor.Skip(")"))
        {
            for (;;)
            {
                NativeParameter t_parameter;
                t_parameter.mode = x_cursor.Take();
                if (t_parameter.mode != "in" && t_parameter.mode != "out" && t_parameter.mode != "inout")
                    Fail("unknown parameter mode '" + t_parameter.mode + "'");
                t_parameter.name = x_cursor.Take();
                x_cursor.Expect("as");
                TypeRef t_type = ReadType(x_cursor);
                t_parameter.type = t_type.name;
                t_parameter.optional = t_type.optional;
                t_signature.parameters.push_back(t_parameter);
                if (x_cursor.Skip(")"))
                    break;
                x_cursor.Expect(",");
            }
        }
        x_cursor.Expect("returns");
        t_signature.result = ReadType(x_cursor);
        return t_signature;
    }

    // The definition a type name stands for: declared, or a builtin kind
    // declared on first use.
    uint32_t TypeDefinition(const std::string &name)
    {
        std::string t_name = name == "nothing" ? "undefined" : name;
        auto t_found = m_definitions.find(t_name);
        if (t_found != m_definitions.end())
        {
            if (t_found->second.second != kTQScriptDefinitionKindType)
                Fail(name + " is not a type");
            return t_found->second.first;
        }
        auto t_builtin = kBuiltinKinds.find(t_name);
        if (t_builtin == kBuiltinKinds.end())
            Fail("unknown type " + name);
        ModuleBuilder &b = *m_module.builder;
        uint32_t t_definition = b.TypeDefinition(b.ForeignType(t_builtin->second.c_str()), t_name.c_str());
        Define(t_name, t_definition, kTQScriptDefinitionKindType);
        return t_definition;
    }

    uint32_t TypeIndex(const TypeRef &type)
    {
        uint32_t t_definition = TypeDefinition(type.name);
        auto t_defined = m_defined_types.find(t_definition);
        uint32_t t_type;
        if (t_defined != m_defined_types.end())
            t_type = t_defined->second;
        else
        {
            t_type = m_module.builder->DefinedType(t_definition);
            m_defined_types[t_definition] = t_type;
        }
        if (!type.optional)
            return t_type;
        auto t_optional = m_optional_types.find(t_type);
        if (t_optional != m_optional_types.end())
            return t_optional->second;
        uint32_t t_result = m_module.builder->OptionalType(t_type);
        m_optional_types[t_type] = t_result;
        return t_result;
    }

    uint32_t HandlerTypeIndex(const Signature &signature, bool foreign)
    {
        std::vector<Parameter> t_parameters;
        m_parameter_names.emplace_back();
        for (const NativeParameter &t_parameter : signature.parameters)
        {
            uint32_t t_mode = t_parameter.mode == "in" ? 0 : t_parameter.mode == "out" ? 1 : 2;
            m_parameter_names.back().push_back(t_parameter.name);
            t_parameters.push_back({t_mode, TypeIndex({t_parameter.type, t_parameter.optional}), nullptr});
        }
        for (size_t i = 0; i < t_parameters.size(); i++)
            t_parameters[i].name = m_parameter_names.back()[i].c_str();
        uint32_t t_result = TypeIndex(signature.result);
        return m_module.builder->HandlerType(t_parameters, t_result, foreign);
    }

    void Define(const std::string &name, uint32_t definition, uint32_t kind)
    {
        if (!m_definitions.emplace(name, std::make_pair(definition, kind)).second)
            Fail("defined twice: " + name);
    }

    void Export(bool is_private, const std::string &name, uint32_t definition, const std::string &interface_line,
                uint32_t kind)
    {
        Define(name, definition, kind);
        if (is_private)
            return;
        m_module.builder->Export(name.c_str(), definition);
        m_module.interface_lines.push_back(interface_line);
    }

    // Handler bodies.
    void BodyLine(Cursor &x_cursor)
    {
        HandlerDraft &h = *m_handler;
        std::string t_word = x_cursor.Take();
        if (t_word == "end")
        {
            x_cursor.Expect("handler");
            x_cursor.ExpectEnd();
            FinishHandler();
            return;
        }
        if (t_word == "local")
        {
            if (h.instruction_count != 0)
                Fail("locals come before the instructions");
            std::string t_name = x_cursor.Take();
            x_cursor.Expect("as");
            TypeRef t_type = ReadType(x_cursor);
            x_cursor.ExpectEnd();
            h.local_types.push_back(TypeIndex(t_type));
            h.local_names.push_back(t_name);
            h.registers.push_back(t_name);
            return;
        }
        if (t_word == "label")
        {
            std::string t_name = x_cursor.Take();
            x_cursor.ExpectEnd();
            if (!h.placed.insert(t_name).second)
                Fail("label placed twice: " + t_name);
            h.label_positions[t_name] = h.instruction_count;
            h.code.Label(LabelNumber(t_name));
            return;
        }

        static const std::map<std::string, uint32_t> kOpcodes = {
            {"jump", kTQScriptOpcodeJump},
            {"jumpiffalse", kTQScriptOpcodeJumpIfFalse},
            {"jumpiftrue", kTQScriptOpcodeJumpIfTrue},
            {"assignconstant", kTQScriptOpcodeAssignConstant},
            {"assign", kTQScriptOpcodeAssign},
            {"return", kTQScriptOpcodeReturn},
            {"invoke", kTQScriptOpcodeInvoke},
            {"invokeindirect", kTQScriptOpcodeInvokeIndirect},
            {"fetch", kTQScriptOpcodeFetch},
            {"store", kTQScriptOpcodeStore},
            {"assignlist", kTQScriptOpcodeAssignList},
            {"assignarray", kTQScriptOpcodeAssignArray},
            {"reset", kTQScriptOpcodeReset},
        };
        auto t_opcode = kOpcodes.find(t_word);
        if (t_opcode == kOpcodes.end())
            Fail("unknown instruction '" + t_word + "'");
        std::vector<std::string> t_arguments;
        while (!x_cursor.AtEnd())
        {
            t_arguments.push_back(x_cursor.Take());
            if (!x_cursor.AtEnd())
                x_cursor.Expect(",");
        }
        std::vector<Operand> t_operands = Operands(t_opcode->second, t_arguments);
        if (t_operands.size() > kTQScriptMaxOperands)
            Fail("more than 256 operands");
        h.code.Op(t_opcode->second, {});
        h.code.SetOperands(std::move(t_operands));
        h.last_is_return = t_opcode->second == kTQScriptOpcodeReturn;
        h.instruction_count++;
    }

    int LabelNumber(const std::string &name)
    {
        HandlerDraft &h = *m_handler;
        auto t_found = h.labels.find(name);
        if (t_found != h.labels.end())
            return t_found->second;
        int t_number = int(h.labels.size());
        h.labels[name] = t_number;
        return t_number;
    }

    Operand Register(const std::string &token)
    {
        HandlerDraft &h = *m_handler;
        if (!token.empty() && token[0] == '%')
        {
            char *t_end = nullptr;
            unsigned long t_value = std::strtoul(token.c_str() + 1, &t_end, 10);
            if (t_end == token.c_str() + 1 || *t_end != '\0' || t_value >= kTQScriptRegisterLimit)
                Fail("bad register " + token);
            return Operand(uint32_t(t_value));
        }
        for (size_t i = 0; i < h.registers.size(); i++)
            if (h.registers[i] == token)
                return Operand(uint32_t(i));
        Fail("unknown register " + token);
    }

    // A property's getter or setter as the record names it: one-based.
    uint32_t Accessor(const std::string &token)
    {
        return Definition(token, {kTQScriptDefinitionKindHandler, kTQScriptDefinitionKindVariable}).value + 1;
    }

    Operand Definition(const std::string &token, std::initializer_list<uint32_t> kinds)
    {
        auto t_found = m_definitions.find(token);
        if (t_found == m_definitions.end())
            Fail("unknown definition " + token);
        for (uint32_t t_kind : kinds)
            if (t_found->second.second == t_kind)
                return Operand(t_found->second.first);
        Fail(token + " cannot be used here");
    }

    std::vector<Operand> Operands(uint32_t opcode, const std::vector<std::string> &arguments)
    {
        std::vector<Operand> t_operands;
        auto Count = [&](size_t low, size_t high) {
            if (arguments.size() < low || arguments.size() > high)
                Fail("wrong number of operands");
        };
        switch (opcode)
        {
        case kTQScriptOpcodeJump:
            Count(1, 1);
            t_operands.push_back(Operand::To(LabelNumber(arguments[0])));
            break;
        case kTQScriptOpcodeJumpIfFalse:
        case kTQScriptOpcodeJumpIfTrue:
            Count(2, 2);
            t_operands.push_back(Register(arguments[0]));
            t_operands.push_back(Operand::To(LabelNumber(arguments[1])));
            break;
        case kTQScriptOpcodeAssignConstant:
            Count(2, 2);
            t_operands.push_back(Register(arguments[0]));
            t_operands.push_back(Operand(m_module.builder->Value(Literal(arguments[1]))));
            break;
        case kTQScriptOpcodeAssign:
        case kTQScriptOpcodeFetch:
        case kTQScriptOpcodeStore:
            Count(2, 2);
            t_operands.push_back(Register(arguments[0]));
            if (opcode == kTQScriptOpcodeAssign)
                t_operands.push_back(Register(arguments[1]));
            else if (opcode == kTQScriptOpcodeFetch)
                t_operands.push_back(Definition(arguments[1], {kTQScriptDefinitionKindConstant,
                                                               kTQScriptDefinitionKindVariable,
                                                               kTQScriptDefinitionKindHandler,
                                                               kTQScriptDefinitionKindForeignHandler}));
            else
                t_operands.push_back(Definition(arguments[1], {kTQScriptDefinitionKindVariable}));
            break;
        case kTQScriptOpcodeReturn:
            Count(0, 1);
            for (const std::string &t_argument : arguments)
                t_operands.push_back(Register(t_argument));
            break;
        case kTQScriptOpcodeInvoke:
            Count(2, 257);
            t_operands.push_back(Definition(arguments[0], {kTQScriptDefinitionKindHandler,
                                                           kTQScriptDefinitionKindForeignHandler,
                                                           kTQScriptDefinitionKindGroup}));
            for (size_t i = 1; i < arguments.size(); i++)
                t_operands.push_back(Register(arguments[i]));
            break;
        case kTQScriptOpcodeInvokeIndirect:
            Count(2, 256);
            for (const std::string &t_argument : arguments)
                t_operands.push_back(Register(t_argument));
            break;
        case kTQScriptOpcodeAssignList:
            Count(1, 256);
            for (const std::string &t_argument : arguments)
                t_operands.push_back(Register(t_argument));
            break;
        case kTQScriptOpcodeAssignArray:
            Count(1, 255);
            if (arguments.size() % 2 != 1)
                Fail("assignarray takes a register and key and value pairs");
            for (const std::string &t_argument : arguments)
                t_operands.push_back(Register(t_argument));
            break;
        case kTQScriptOpcodeReset:
            Count(0, 256);
            for (const std::string &t_argument : arguments)
                t_operands.push_back(Register(t_argument));
            break;
        }
        return t_operands;
    }

    void FinishHandler()
    {
        std::unique_ptr<HandlerDraft> t_handler = std::move(m_handler);
        HandlerDraft &h = *t_handler;
        if (h.instruction_count == 0 || !h.last_is_return)
            Fail("handler " + h.name + " must end with return");
        for (const auto &t_label : h.labels)
            if (h.placed.count(t_label.first) == 0)
                Fail("label never placed: " + t_label.first);
        // A jump must land on an instruction of the handler.
        for (const auto &t_label : h.label_positions)
            if (t_label.second == h.instruction_count)
                Fail("label after the last instruction: " + t_label.first);
        if (h.registers.size() > kTQScriptRegisterLimit)
            Fail("too many registers");
        std::vector<const char *> t_local_names;
        for (const std::string &t_name : h.local_names)
            t_local_names.push_back(t_name.c_str());
        uint32_t t_type = HandlerTypeIndex(h.signature, false);
        uint32_t t_definition =
            m_module.builder->Handler(t_type, h.name.c_str(), h.code, h.local_types, t_local_names);
        Export(h.is_private, h.name, t_definition, h.interface_line, kTQScriptDefinitionKindHandler);
    }

    ModuleSource &m_module;
    std::map<std::string, uint32_t> m_dependencies;
    std::map<std::string, std::pair<uint32_t, uint32_t>> m_definitions;  // name -> definition, kind
    std::map<uint32_t, uint32_t> m_defined_types;
    std::map<uint32_t, uint32_t> m_optional_types;
    std::deque<std::vector<std::string>> m_parameter_names;
    std::unique_ptr<HandlerDraft> m_handler;
};

}  // namespace

bool ReadModuleSourceFromStream(std::istream &stream, const std::string &path, ModuleSource &r_module,
                                std::string &r_message)
{
    r_module.path = path;
    Reader t_reader(r_module);
    std::string t_line;
    int t_number = 0;
    try
    {
        while (std::getline(stream, t_line))
        {
            t_number++;
            t_reader.Line(t_line);
        }
        t_reader.Finish();
    }
    catch (const Failure &failure)
    {
        r_message = path + ":" + std::to_string(t_number) + ": " + failure.message;
        return false;
    }
    return true;
}

bool ReadModuleSource(const std::string &path, ModuleSource &r_module, std::string &r_message)
{
    std::ifstream t_file(path);
    if (!t_file)
    {
        r_message = path + ": cannot open";
        return false;
    }
    return ReadModuleSourceFromStream(t_file, path, r_module, r_message);
}

bool ReadModuleSourceText(const std::string &text, ModuleSource &r_module, std::string &r_message)
{
    std::istringstream t_text(text);
    return ReadModuleSourceFromStream(t_text, "<text>", r_module, r_message);
}

bool AssignNativeIndices(const std::vector<ModuleSource> &modules, uint32_t size,
                         std::vector<const Native *> &r_table, std::map<std::string, uint32_t> &r_indices,
                         std::string &r_message)
{
    r_table.assign(size, nullptr);
    r_indices.clear();
    for (const ModuleSource &t_module : modules)
        for (const Native &t_native : t_module.natives)
        {
            if (t_native.fixed_index < 0)
                continue;
            auto t_known = r_indices.find(t_native.name);
            if (t_known != r_indices.end() && t_known->second == uint32_t(t_native.fixed_index))
                continue;
            if (uint32_t(t_native.fixed_index) >= size || r_table[size_t(t_native.fixed_index)] != nullptr ||
                t_known != r_indices.end())
            {
                r_message = t_module.path + ": entry " + std::to_string(t_native.fixed_index) + " of " +
                            t_native.name + " is taken or outside the table";
                return false;
            }
            r_table[size_t(t_native.fixed_index)] = &t_native;
            r_indices[t_native.name] = uint32_t(t_native.fixed_index);
        }
    uint32_t t_next = 0;
    for (const ModuleSource &t_module : modules)
        for (const Native &t_native : t_module.natives)
        {
            if (r_indices.count(t_native.name) != 0)
                continue;
            while (t_next < size && r_table[t_next] != nullptr)
                t_next++;
            if (t_next == size)
            {
                r_message = "the native table is full at " + t_native.name;
                return false;
            }
            r_table[t_next] = &t_native;
            r_indices[t_native.name] = t_next;
        }
    return true;
}

void BindNativeIndices(ModuleSource &x_module, const std::map<std::string, uint32_t> &indices)
{
    for (const auto &t_binding : x_module.index_bindings)
        x_module.builder->DefinitionAt(t_binding.first).foreign_handler.binding =
            TQSTR(std::to_string(indices.at(t_binding.second)).c_str());
    for (const auto &t_binding : x_module.type_index_bindings)
        x_module.builder->TypeAt(t_binding.first).foreign.binding =
            TQSTR(std::to_string(indices.at(t_binding.second)).c_str());
}

}  // namespace kxwriter
