// The module writer: reads the built-in modules' sources, assigns every
// native its entry in the one shared table, writes each module's byte code
// and the C++ the program is built from: byte arrays, descriptors and the
// table for the program's entry layer, and for each layer the shims of its
// natives and the stand-ins of those that do not exist yet.
//
//   module-writer <output folder> <table size> <source>...
//
// Writes <output folder>/builtin-modules.cpp, natives-<layer>.cpp for each
// layer named in kLayers, modules.kx (every module back to back) and one
// <module name>.kx per module.

#include "tools/module-writer/source.h"

#include "foundation/value.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace
{

using namespace kxwriter;

// Every layer that may hold natives; each gets its file, even when empty.
const char *const kLayers[] = {"script-vm", "engine/extensions", "engine/exec", "browser"};

std::string LayerFile(const std::string &layer)
{
    std::string t_name = layer;
    for (char &c : t_name)
        if (c == '/')
            c = '-';
    return "natives-" + t_name + ".cpp";
}

std::string CType(const std::string &type)
{
    static const std::map<std::string, std::string> kTypes = {
        {"CBool", "bool"},        {"Bool", "bool"},           {"KXSInt", "int32_t"},     {"SInt32", "int32_t"},
        {"CSInt", "int32_t"},     {"KXUInt", "uint32_t"},     {"UInt32", "uint32_t"},    {"CUInt", "uint32_t"},
        {"UInt8", "uint8_t"},     {"CUChar", "uint8_t"},      {"SInt8", "int8_t"},       {"CSChar", "int8_t"},
        {"CChar", "char"},        {"UInt16", "uint16_t"},     {"CUShort", "uint16_t"},   {"SInt16", "int16_t"},
        {"CSShort", "int16_t"},   {"UInt64", "uint64_t"},     {"CULongLong", "uint64_t"}, {"SInt64", "int64_t"},
        {"CSLongLong", "int64_t"}, {"Float64", "double"},     {"Float32", "float"},      {"CanvasFloat", "float"},
        {"Pointer", "void *"},    {"UIntSize", "size_t"},     {"SIntSize", "ptrdiff_t"}, {"UIntPtr", "uintptr_t"},
        {"SIntPtr", "intptr_t"},  {"NaturalUInt", "uintptr_t"}, {"NaturalSInt", "intptr_t"},
        {"CULong", "unsigned long"}, {"CSLong", "long"},      {"String", "TQStringRef"}, {"Data", "TQDataRef"},
        {"List", "TQProperListRef"}, {"Array", "TQArrayRef"}, {"Number", "TQNumberRef"}, {"Boolean", "TQBooleanRef"},
        {"Stream", "TQStreamRef"},
    };
    auto t_found = kTypes.find(type);
    return t_found != kTypes.end() ? t_found->second : "TQValueRef";
}

std::string Prototype(const Native &native)
{
    std::ostringstream t_text;
    if (native.is_type)
    {
        t_text << "TQTypeInfoRef " << native.name << "()";
        return t_text.str();
    }
    t_text << (native.return_type.empty() ? "void" : CType(native.return_type)) << " " << native.name << "(";
    for (size_t i = 0; i < native.parameters.size(); i++)
    {
        const NativeParameter &t_parameter = native.parameters[i];
        t_text << (i != 0 ? ", " : "") << CType(t_parameter.type) << (t_parameter.mode == "in" ? "" : " *");
    }
    t_text << ")";
    return t_text.str();
}

std::string ShimBody(const Native &native)
{
    std::ostringstream t_text;
    if (native.is_type)
    {
        t_text << "    *static_cast<TQTypeInfoRef *>(r_result) = " << native.name << "();\n";
        if (native.kind == NativeKind::Real)
            t_text.str("    *static_cast<TQTypeInfoRef *>(r_result) = TQValueRetain(" + native.name + "());\n");
        return t_text.str();
    }
    std::ostringstream t_call;
    t_call << native.name << "(";
    for (size_t i = 0; i < native.parameters.size(); i++)
    {
        const NativeParameter &t_parameter = native.parameters[i];
        std::string t_type = CType(t_parameter.type);
        t_call << (i != 0 ? ", " : "");
        if (t_parameter.mode == "in")
            t_call << "*static_cast<" << t_type << " *>(arguments[" << i << "])";
        else
            t_call << "*static_cast<" << t_type << " **>(arguments[" << i << "])";
    }
    t_call << ")";
    if (native.return_type.empty())
        t_text << "    " << t_call.str() << ";\n";
    else
        t_text << "    *static_cast<" << CType(native.return_type) << " *>(r_result) = " << t_call.str() << ";\n";
    if (native.parameters.empty())
        t_text << "    (void)arguments;\n";
    if (native.return_type.empty())
        t_text << "    (void)r_result;\n";
    return t_text.str();
}

std::string StandInBody(const Native &native)
{
    std::ostringstream t_text;
    t_text << Prototype(native) << "\n{\n";
    t_text << "    TQErrorThrowUnimplemented(TQSTR(\"" << native.name << " is not implemented yet\"));\n";
    if (native.is_type)
        t_text << "    return nullptr;\n";
    else if (!native.return_type.empty())
        t_text << "    return {};\n";
    t_text << "}\n\n";
    return t_text.str();
}

bool WriteFile(const std::string &path, const std::string &text)
{
    // Leave an unchanged file alone, so that nothing rebuilds needlessly.
    std::ifstream t_old(path, std::ios::binary);
    if (t_old)
    {
        std::ostringstream t_contents;
        t_contents << t_old.rdbuf();
        if (t_contents.str() == text)
            return true;
    }
    std::ofstream t_file(path, std::ios::binary | std::ios::trunc);
    t_file << text;
    return bool(t_file);
}

std::string Identifier(const std::string &name)
{
    std::string t_text;
    for (char c : name)
        t_text += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return t_text;
}

const char kStandardIncludes[] =
    "#include \"foundation/array.h\"\n"
    "#include \"foundation/data.h\"\n"
    "#include \"foundation/error.h\"\n"
    "#include \"foundation/foreign.h\"\n"
    "#include \"foundation/number.h\"\n"
    "#include \"foundation/properlist.h\"\n"
    "#include \"foundation/stream.h\"\n"
    "#include \"foundation/string.h\"\n"
    "#include \"foundation/typeinfo.h\"\n"
    "#include \"foundation/value.h\"\n\n"
    "#include <cstddef>\n"
    "#include <cstdint>\n\n";

int Run(int argc, char **argv)
{
    if (argc < 4)
    {
        std::cerr << "usage: module-writer <output folder> <table size> <source>...\n";
        return 2;
    }
    std::string t_folder = argv[1];
    uint32_t t_table_size = uint32_t(std::strtoul(argv[2], nullptr, 10));

    std::vector<ModuleSource> t_modules(size_t(argc - 3));
    for (int i = 3; i < argc; i++)
    {
        std::string t_message;
        if (!ReadModuleSource(argv[i], t_modules[size_t(i - 3)], t_message))
        {
            std::cerr << t_message << "\n";
            return 1;
        }
    }

    std::map<std::string, uint32_t> t_indices;
    std::vector<const Native *> t_table;
    std::string t_message;
    if (!AssignNativeIndices(t_modules, t_table_size, t_table, t_indices, t_message))
    {
        std::cerr << t_message << "\n";
        return 1;
    }

    // Byte code.
    std::vector<Bytes> t_images;
    Bytes t_all;
    for (ModuleSource &t_module : t_modules)
    {
        BindNativeIndices(t_module, t_indices);
        Bytes t_bytes = t_module.builder->Write();
        if (t_bytes.empty())
        {
            std::cerr << t_module.path << ": the module could not be written\n";
            return 1;
        }
        if (!WriteFile(t_folder + "/" + t_module.name + ".kx", std::string(t_bytes.begin(), t_bytes.end())))
            return 1;
        t_all.insert(t_all.end(), t_bytes.begin(), t_bytes.end());
        t_images.push_back(std::move(t_bytes));
    }
    if (!WriteFile(t_folder + "/modules.kx", std::string(t_all.begin(), t_all.end())))
        return 1;

    // Shims and stand-ins, one file per layer.
    std::map<std::string, std::ostringstream> t_layer_text;
    std::map<std::string, std::set<std::string>> t_layer_headers;
    for (const char *t_layer : kLayers)
        t_layer_text[t_layer];
    std::set<std::string> t_done;
    for (const ModuleSource &t_module : t_modules)
    {
        for (const ModuleHook *t_hook : {&t_module.initializer, &t_module.finalizer})
        {
            if (t_hook->name.empty() || t_hook->kind != NativeKind::StandIn || !t_done.insert(t_hook->name).second)
                continue;
            if (t_layer_text.count(t_hook->layer) == 0)
            {
                std::cerr << t_module.path << ": unknown layer " << t_hook->layer << "\n";
                return 1;
            }
            std::ostringstream &t_text = t_layer_text[t_hook->layer];
            if (t_hook == &t_module.initializer)
                t_text << "bool " << t_hook->name << "()\n{\n    return TQErrorThrowUnimplemented(TQSTR(\""
                       << t_module.name << " cannot start yet\"));\n}\n\n";
            else
                t_text << "void " << t_hook->name << "()\n{\n}\n\n";
        }
        for (const Native &t_native : t_module.natives)
        {
            if (!t_done.insert(t_native.name).second)
                continue;
            if (t_layer_text.count(t_native.layer) == 0)
            {
                std::cerr << t_module.path << ": unknown layer " << t_native.layer << "\n";
                return 1;
            }
            std::ostringstream &t_text = t_layer_text[t_native.layer];
            if (t_native.kind == NativeKind::Manual)
                continue;
            if (t_native.kind == NativeKind::StandIn)
                t_text << StandInBody(t_native);
            else
                for (const std::string &t_header : t_native.headers)
                    t_layer_headers[t_native.layer].insert(t_header);
            t_text << "void " << t_native.name << "Shim(void *r_result, void **arguments)\n{\n"
                   << ShimBody(t_native) << "}\n\n";
        }
    }
    for (const char *t_layer : kLayers)
    {
        std::ostringstream t_file;
        t_file << "// Made by the module writer: the shims of the built-in modules' natives that\n"
               << "// live in this layer, and stand-ins that fail for those not built yet.\n\n"
               << kStandardIncludes;
        for (const std::string &t_header : t_layer_headers[t_layer])
            t_file << "#include \"" << t_header << "\"\n";
        t_file << "\n#pragma GCC diagnostic ignored \"-Wunused-parameter\"\n\n" << t_layer_text[t_layer].str();
        if (!WriteFile(t_folder + "/" + LayerFile(t_layer), t_file.str()))
            return 1;
    }

    // The entry layer's arrays, descriptors and table.
    std::ostringstream t_entry;
    t_entry << "// Made by the module writer: the built-in modules' byte code, their\n"
            << "// descriptors and the native table, registered before main runs.\n\n"
            << "#include \"script-vm/builtin-module.h\"\n\n#include <cstdint>\n\n";
    std::set<std::string> t_declared;
    for (const Native *t_native : t_table)
        if (t_native != nullptr && t_declared.insert(t_native->name).second)
            t_entry << "void " << t_native->name << "Shim(void *, void **);\n";
    for (const ModuleSource &t_module : t_modules)
    {
        if (!t_module.initializer.name.empty() && t_declared.insert(t_module.initializer.name).second)
            t_entry << "bool " << t_module.initializer.name << "();\n";
        if (!t_module.finalizer.name.empty() && t_declared.insert(t_module.finalizer.name).second)
            t_entry << "void " << t_module.finalizer.name << "();\n";
    }
    t_entry << "\nnamespace\n{\n\n";
    for (size_t m = 0; m < t_modules.size(); m++)
    {
        t_entry << "// " << t_modules[m].name << "\nconst uint8_t k" << Identifier(t_modules[m].name) << "[] = {";
        for (size_t i = 0; i < t_images[m].size(); i++)
            t_entry << (i % 20 == 0 ? "\n    " : " ") << unsigned(t_images[m][i]) << ",";
        t_entry << "\n};\n\n";
    }
    t_entry << "const TQScriptNativeShim kNativeTable[" << t_table_size << "] = {\n";
    for (uint32_t i = 0; i < t_table_size; i++)
        t_entry << "    " << (t_table[i] != nullptr ? t_table[i]->name + "Shim" : std::string("nullptr")) << ",  // "
                << i << "\n";
    t_entry << "};\n\n";
    t_entry << "TQScriptBuiltinModuleDescriptor s_descriptors[] = {\n";
    for (size_t m = 0; m < t_modules.size(); m++)
    {
        const ModuleSource &t_module = t_modules[m];
        std::string t_id = "k" + Identifier(t_module.name);
        t_entry << "    {nullptr, nullptr, " << t_id << ", uint32_t(sizeof(" << t_id << ")), "
                << (t_module.initializer.name.empty() ? "nullptr" : t_module.initializer.name) << ", "
                << (t_module.finalizer.name.empty() ? "nullptr" : t_module.finalizer.name) << ", kNativeTable, "
                << t_table_size << "},\n";
    }
    t_entry << "};\n\nbool s_registered = false;\n\n"
            << "// Registers the descriptors in source order before main runs.\n"
            << "struct Registration\n{\n    Registration()\n    {\n"
            << "        for (TQScriptBuiltinModuleDescriptor &t_descriptor : s_descriptors)\n"
            << "            TQScriptRegisterBuiltinModule(&t_descriptor);\n"
            << "        s_registered = true;\n    }\n} s_registration;\n\n}  // namespace\n\n"
            << "bool TQPlatformBuiltinModulesRegistered()\n{\n    return s_registered;\n}\n";
    if (!WriteFile(t_folder + "/builtin-modules.cpp", t_entry.str()))
        return 1;
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (!TQFoundationInitialize())
    {
        std::cerr << "module-writer: the foundation did not start\n";
        return 1;
    }
    int t_status = Run(argc, argv);
    // The foundation is left running: literal names live to the end.
    return t_status;
}
