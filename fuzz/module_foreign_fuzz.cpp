// Foreign handlers and record types inside module byte code. The input
// describes a module (its types: foreign ones by binding, optional, record,
// handler and foreign handler types; then foreign handlers with their
// bindings), which is written as byte code, has some of its bytes flipped,
// and is read back: the reader refuses it or makes it usable, every type of
// it resolves or fails with an error, and every foreign handler binds or
// stays unbound with an error, never a crash. No library outside the program
// opens, no Java machine starts and no foreign handler is called.
//
// Input: a count of types, each a kind byte and its operands (type indexes
// are bytes, taken modulo the count; bindings end at a zero byte); a count of
// foreign handlers, each a type index and a binding; then pairs of a 16-bit
// offset and a byte XORed into the written module there.
#include "fuzz/fuzz-support.h"
#include "fuzz/module-fuzz.h"

#include "foundation/string-encoding.h"
#include "script-vm/foreign-binding.h"
#include "script-vm/script-object.h"
#include "script-vm/script-vm.h"
#include "tools/module-writer/module-builder.h"

#include <string>
#include <vector>

using fuzz::Check;
using kxwriter::ModuleBuilder;

namespace
{

// The program's own library serves an empty name; nothing else is opened.
bool RefuseLibrary(TQScriptModuleRef, TQStringRef, TQSLibraryRef &r_library)
{
    r_library = nullptr;
    return false;
}

const char *const kForeignTypes[] = {
    "TQAnyTypeInfo",           "TQNumberTypeInfo",         "TQStringTypeInfo",        "TQBooleanTypeInfo",
    "TQDataTypeInfo",          "TQListTypeInfo",           "TQArrayTypeInfo",         "TQForeignSInt32TypeInfo",
    "TQForeignDoubleTypeInfo", "TQForeignUInt8TypeInfo",   "TQAggregateTypeInfo:id",  "TQNullTypeInfo",
};

// The bindings the module holds, kept until it is written.
struct Texts
{
    std::vector<TQStringRef> strings;
    ~Texts()
    {
        for (TQStringRef t_string : strings)
            TQValueRelease(t_string);
    }
    TQStringRef Add(const std::string &text)
    {
        strings.push_back(fuzz::Text(text, true));
        return strings.back();
    }
};

void Describe(fuzz::Input &x_input, ModuleBuilder &x_builder, Texts &x_texts)
{
    uint32_t t_type_count = 1 + x_input.Byte() % 8;
    // The first type is always there for the others to name.
    x_builder.ForeignType("TQAnyTypeInfo");
    auto t_index = [&] { return uint32_t(x_input.Byte()) % t_type_count; };
    for (uint32_t i = 1; i < t_type_count; i++)
    {
        uint8_t t_kind = x_input.Byte();
        switch (t_kind % 6)
        {
        case 0:
        {
            uint8_t t_choice = x_input.Byte();
            uint32_t t_type = x_builder.ForeignType("TQAnyTypeInfo");
            x_builder.TypeAt(t_type).foreign.binding =
                t_choice < sizeof kForeignTypes / sizeof kForeignTypes[0]
                    ? x_texts.Add(kForeignTypes[t_choice])
                    : x_texts.Add(x_input.Piece());
            break;
        }
        case 1:
            x_builder.OptionalType(t_index());
            break;
        case 2:
        {
            static const char *const kNames[] = {"x", "y", "z", "x"};
            std::vector<std::pair<const char *, uint32_t>> t_fields;
            uint32_t t_count = x_input.Byte() % 5;
            for (uint32_t f = 0; f < t_count; f++)
                t_fields.push_back({kNames[f % 4], t_index()});
            x_builder.RecordType(t_fields);
            break;
        }
        default:
        {
            std::vector<kxwriter::Parameter> t_parameters;
            uint32_t t_count = x_input.Byte() % 4;
            for (uint32_t p = 0; p < t_count; p++)
                t_parameters.push_back({uint32_t(x_input.Byte() % 4), t_index(), "p"});
            x_builder.HandlerType(t_parameters, t_index(), t_kind % 6 != 3);
            break;
        }
        }
    }
    uint32_t t_handlers = x_input.Byte() % 5;
    static const char *const kHandlerNames[] = {"f0", "f1", "f2", "f3"};
    for (uint32_t i = 0; i < t_handlers; i++)
    {
        uint32_t t_type = t_index();
        uint32_t t_handler = x_builder.ForeignHandler(t_type, "", kHandlerNames[i]);
        x_builder.DefinitionAt(t_handler).foreign_handler.binding = x_texts.Add(x_input.Piece());
        x_builder.Export(kHandlerNames[i], t_handler);
    }
}

bool IsJava(TQStringRef binding)
{
    char *t_text = nullptr;
    if (!TQStringConvertToUTF8String(binding, t_text))
    {
        TQErrorReset();
        return true;
    }
    TQScriptForeignBinding t_binding;
    bool t_java = TQScriptParseForeignBinding(t_text, t_binding) && t_binding.language == kTQScriptForeignLanguageJava;
    TQErrorReset();
    TQMemoryDeallocate(t_text);
    return t_java;
}

void BindEach(TQScriptModuleRef module)
{
    TQScriptInstanceRef t_instance = nullptr;
    if (!TQScriptCreateInstanceOfModule(module, t_instance))
        return;
    for (uint32_t i = 0; i < module->record.definition_count; i++)
    {
        TQScriptDefinition *t_definition = module->record.definitions[i];
        if (t_definition->kind != kTQScriptDefinitionKindForeignHandler)
            continue;
        TQStringRef t_binding = reinterpret_cast<TQScriptForeignHandlerDefinition *>(t_definition)->binding;
        if (IsJava(t_binding))
            continue;
        bool t_bound = false;
        bool t_done = TQScriptTryBindForeignHandler(t_instance, t_definition, t_bound);
        Check(t_done != TQErrorIsPending(), "a binding that failed without an error, or went with one");
        TQErrorReset();
    }
    TQScriptReleaseInstance(t_instance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("module_foreign_fuzz", size, 1u << 12))
        return 0;
    static const bool s_types = TQScriptCreateErrorTypes() && (TQScriptSetLoadLibraryCallback(RefuseLibrary), true);
    Check(s_types, "error types not made");

    fuzz::Input t_input(data, size);
    kxwriter::Bytes t_bytes;
    {
        Texts t_texts;
        ModuleBuilder t_builder("fuzz.foreign");
        Describe(t_input, t_builder, t_texts);
        t_bytes = t_builder.Write();
    }
    TQErrorReset();
    Check(!t_bytes.empty(), "module not written");
    while (t_input.Left() >= 3)
    {
        size_t t_at = size_t(t_input.Byte()) << 8;
        t_at |= t_input.Byte();
        t_bytes[t_at % t_bytes.size()] ^= t_input.Byte();
    }

    fuzz::ReadModule(t_bytes.data(), t_bytes.size(), [](TQScriptModuleRef module) {
        for (uint32_t i = 0; i < module->record.type_count; i++)
            Check(TQScriptModuleGetTypeInfo(module, i) != nullptr, "a type of a usable module unresolved");
        BindEach(module);
    });
    return fuzz::Finish();
}
