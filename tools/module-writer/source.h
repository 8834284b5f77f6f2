// The module writer's source language: one module per file, its interface
// lines (as the interface text would print them) followed by how each
// foreign type and handler binds, and handler bodies in assembly.
//
//   module com.kestrix.example
//   use __builtin__
//   layer script-vm
//   initializer TQExampleInitialize real
//   import type CBool from com.kestrix.foreign
//   type Counter binds to native TQForeignUInt32TypeInfo real
//   foreign handler TQExampleEval(in pX as Number, out rY as CBool) returns nothing binds to native standin
//   handler Twice(in pX as Number) returns Number
//     invoke TQExampleEval, %2, pX, %3
//     return %2
//   end handler
//
// "property Name get Getter set Setter" exports a property whose accessors
// are handlers or variables declared above it.
// Declarations are exported unless "private" leads them, or they are plain
// "type ... binds to" lines; "nothing" is the undefined type; the builtin
// kinds (String, Number, List ...) are known to every module.
#pragma once

#include "tools/module-writer/module-builder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kxwriter
{

// What a native entry of the shared table is and where its code lives.
enum class NativeKind
{
    Real,  // the function exists; the writer makes its shim
    StandIn,  // the writer makes a function that fails and its shim
    Manual,  // the shim itself is written by hand ("<name>Shim")
};

struct NativeParameter
{
    std::string mode;  // "in", "out", "inout"
    std::string type;  // the type's name in the module
    bool optional = false;
    std::string name;
};

struct Native
{
    std::string name;  // the C function
    NativeKind kind = NativeKind::StandIn;
    std::string layer;  // folder of the layer whose library holds it
    bool is_type = false;  // a type entry: no arguments, yields a type info
    int fixed_index = -1;
    std::vector<NativeParameter> parameters;
    std::string return_type;  // empty: nothing
    bool return_optional = false;
    std::vector<std::string> headers;  // declarations of a real native
};

struct ModuleHook
{
    std::string name;  // empty: none
    NativeKind kind = NativeKind::Real;
    std::string layer;
};

struct ModuleSource
{
    std::string path;
    std::string name;
    std::string layer;
    std::vector<std::string> headers;
    ModuleHook initializer;
    ModuleHook finalizer;
    // The natives it binds by index, in the order of their definitions;
    // bindings refer to them by name until indices are assigned.
    std::vector<Native> natives;
    // The interface lines its exports should print, without indentation
    // (the opening and closing lines too).
    std::vector<std::string> interface_lines;
    std::unique_ptr<ModuleBuilder> builder;
    // Definitions whose binding string is the index of a native, by native
    // name.
    std::vector<std::pair<uint32_t, std::string>> index_bindings;  // definition -> native
    std::vector<std::pair<uint32_t, std::string>> type_index_bindings;  // type -> native
};

// Reads one module source. False with a message naming the file and line.
bool ReadModuleSource(const std::string &path, ModuleSource &r_module, std::string &r_message);
// The same from source text held in memory.
bool ReadModuleSourceText(const std::string &text, ModuleSource &r_module, std::string &r_message);

// Gives every native of the modules its entry in a table of the given size:
// fixed entries where they are asked for, the others in module order from the
// first free entry; a native bound by several modules has one entry. False
// with a message when a fixed entry is taken twice or lies outside, or the
// table is full.
bool AssignNativeIndices(const std::vector<ModuleSource> &modules, uint32_t size,
                         std::vector<const Native *> &r_table, std::map<std::string, uint32_t> &r_indices,
                         std::string &r_message);

// Sets each index binding's string to the native's index in the table.
void BindNativeIndices(ModuleSource &x_module, const std::map<std::string, uint32_t> &indices);

}  // namespace kxwriter
