// The program's built-in extension modules as the virtual machine loads them:
// which exist and are usable, what each binds from the native table, and
// that each one's interface is what its source declares.

#include "platform/linux/entry.h"
#include "script-vm/script-vm.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number-text.h"
#include "foundation/stream.h"
#include "foundation/string-encoding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// One row per module, read by three tests: the load test, the binding count and the interface
// comparison.
struct ModuleExpectation
{
    // Serves twice: as the name looked up in the virtual machine and as the stem of the module's
    // .kxm source path.
    const char *name;
    // Compared with the usable bit in the loaded module's flags.
    bool usable;
    // Foreign handlers bound to an entry of the native table.
    uint32_t natives;
};

// The rows must stay at 32 distinct names, since the load test compares both the usable modules
// and the registered descriptors with that number. A new module needs a row here, both of those
// numbers raised and a source file under its name.
const ModuleExpectation kModules[] = {
    {"__builtin__", true, 6},
    {"com.kestrix.foreign", true, 0},
    {"com.kestrix.arithmetic", true, 60},
    {"com.kestrix.mathfoundation", true, 9},
    {"com.kestrix.math", true, 42},
    {"com.kestrix.list", true, 43},
    {"com.kestrix.array", true, 11},
    {"com.kestrix.sort", true, 11},
    {"com.kestrix.string", true, 12},
    {"com.kestrix.char", true, 25},
    {"com.kestrix.codeunit", true, 20},
    {"com.kestrix.byte", true, 24},
    {"com.kestrix.binary", true, 8},
    {"com.kestrix.bitwise", true, 6},
    {"com.kestrix.logic", true, 7},
    {"com.kestrix.type", true, 16},
    {"com.kestrix.typeconvert", true, 2},
    {"com.kestrix.date", true, 3},
    {"com.kestrix.file", true, 6},
    {"com.kestrix.stream", true, 3},
    // Its six natives and the system layer's error reset.
    {"com.kestrix.system", true, 7},
    {"com.kestrix.java", true, 7},
    // Two foundation functions, one string native, two foundation functions.
    {"com.kestrix.objc", true, 2},
    {"com.kestrix.assert", true, 1},
    {"com.kestrix.unittest", true, 0},
    {"com.kestrix.unittest.__impl", true, 2},
    {"com.kestrix.canvas", true, 259},
    {"com.kestrix.widget", true, 70},
    {"com.kestrix.engine", true, 36},
    {"com.kestrix.emscripten", true, 4},
    {"com.kestrix.extensions.libbrowser", true, 54},
    // The browser widget binds nothing of its own: it calls the library's.
    {"com.kestrix.widget.browser", true, 0},
};

// The virtual machine is started once for the whole suite and shared by its tests. The helpers
// keep no state of their own and read the loaded module records directly.
class BuiltinModules : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Registration is checked first, so a missing registration ends the set-up here and
        // initialization is not attempted.
        ASSERT_TRUE(TQPlatformBuiltinModulesRegistered());
        ASSERT_TRUE(TQScriptInitialize());
    }
    static void TearDownTestSuite() { TQScriptFinalize(); }

    // Yields null when the lookup fails and clears the pending error, so one failed lookup cannot
    // disturb the calls that follow it.
    static TQScriptModuleRef Module(const char *name)
    {
        TQScriptModuleRef t_module = nullptr;
        if (!TQScriptLookupModule(TQNAME(name), t_module))
            TQErrorReset();
        return t_module;
    }

    // Copies the converted characters into a std::string so that the converter's buffer can be
    // freed before returning. A failed conversion gives "?", which shows up as a mismatch in the
    // caller's comparison.
    static std::string Text(TQStringRef string)
    {
        char *t_utf8 = nullptr;
        if (!TQStringConvertToUTF8String(string, t_utf8))
            return "?";
        std::string t_text(t_utf8);
        TQMemoryDeallocate(t_utf8);
        return t_text;
    }

    // The native-table index each foreign handler binds, by handler name.
    static std::map<std::string, int32_t> IndexBindings(TQScriptModuleRef module)
    {
        // Keyed by name, so the map's size counts distinct handler names. A handler whose binding
        // does not convert to an integer is left out of the map and therefore out of the expected
        // native counts.
        std::map<std::string, int32_t> t_bindings;
        for (uint32_t i = 0; i < module->record.definition_count; i++)
        {
            TQScriptDefinition *t_definition = module->record.definitions[i];
            int32_t t_index = 0;
            // The kind has to be tested before the cast, because only a foreign handler definition
            // has the binding field read here.
            if (t_definition->kind == kTQScriptDefinitionKindForeignHandler &&
                TQTypeConvertStringToLongInteger(
                    reinterpret_cast<TQScriptForeignHandlerDefinition *>(t_definition)->binding, t_index))
                t_bindings[Text(TQNameGetString(TQScriptModuleGetDefinitionName(module, t_definition)))] = t_index;
        }
        return t_bindings;
    }

    // The foreign type records bound by index, in type order.
    static std::vector<int32_t> TypeIndexBindings(TQScriptModuleRef module)
    {
        // A vector keeps order and duplicates, so comparing it with a one-element list also proves
        // that the module has exactly one type bound by index.
        std::vector<int32_t> t_indices;
        for (uint32_t i = 0; i < module->record.type_count; i++)
        {
            const TQScriptType *t_type = module->record.types[i];
            int32_t t_index = 0;
            if (t_type->kind == kTQScriptTypeKindForeign &&
                TQTypeConvertStringToLongInteger(reinterpret_cast<const TQScriptForeignType *>(t_type)->binding,
                                                 t_index))
                t_indices.push_back(t_index);
        }
        return t_indices;
    }
};

TEST_F(BuiltinModules, AllThirtyTwoLoadAndAreUsable)
{
    uint32_t t_usable = 0;
    for (const ModuleExpectation &t_expected : kModules)
    {
        TQScriptModuleRef t_module = Module(t_expected.name);
        // Stops the test before the flags of a null module are read.
        ASSERT_NE(t_module, nullptr) << t_expected.name;
        bool t_is_usable = (t_module->flags & kTQScriptModuleFlagUsable) != 0;
        EXPECT_EQ(t_is_usable, t_expected.usable) << t_expected.name;
        t_usable += t_is_usable ? 1 : 0;
    }
    EXPECT_EQ(t_usable, 32u);
    uint32_t t_registered = 0;
    // Walks the linked list of registered descriptors. As each of the 32 names in the table was
    // found above, a total of 32 here means that no registered module lacks a row.
    for (TQScriptBuiltinModuleDescriptor *t_descriptor = TQScriptGetBuiltinModules(); t_descriptor != nullptr;
         t_descriptor = t_descriptor->link)
        t_registered++;
    EXPECT_EQ(t_registered, 32u);
}

TEST_F(BuiltinModules, EachBindsItsNativesByIndex)
{
    for (const ModuleExpectation &t_expected : kModules)
    {
        TQScriptModuleRef t_module = Module(t_expected.name);
        ASSERT_NE(t_module, nullptr) << t_expected.name;
        EXPECT_EQ(IndexBindings(t_module).size(), t_expected.natives) << t_expected.name;
    }
}

TEST_F(BuiltinModules, FixedEntriesKeepTheirIndices)
{
    // Looking up an absent name in the map inserts 0, so a renamed or unbound handler fails as a
    // comparison with 0. The two engine indices span 294 to 329, which is 36 slots, the same as
    // the engine's native count in the table.
    std::map<std::string, int32_t> t_engine = IndexBindings(Module("com.kestrix.engine"));
    EXPECT_EQ(t_engine["TQEngineExecResolveScriptObject"], 294);
    EXPECT_EQ(t_engine["TQEngineExecResolveFilePathRelativeToObject"], 329);
    EXPECT_EQ(TypeIndexBindings(Module("com.kestrix.engine")), std::vector<int32_t>{293});
    // The widget module follows the same pattern: its type sits at 330 and its handlers run from
    // 331 to 400, which is 70 slots for 70 natives.
    std::map<std::string, int32_t> t_widget = IndexBindings(Module("com.kestrix.widget"));
    EXPECT_EQ(t_widget["TQWidgetExecRedrawAll"], 331);
    EXPECT_EQ(t_widget["TQWidgetSetMyNativeLayerCanRenderToContext"], 400);
    EXPECT_EQ(TypeIndexBindings(Module("com.kestrix.widget")), std::vector<int32_t>{330});
    std::map<std::string, int32_t> t_browser = IndexBindings(Module("com.kestrix.extensions.libbrowser"));
    EXPECT_EQ(t_browser["TQEngineBrowserLibrarySetupRunloop"], 453);
    EXPECT_EQ(t_browser["TQEngineBrowserLibraryTeardownRunloop"], 454);
    EXPECT_EQ(TypeIndexBindings(Module("com.kestrix.emscripten")), std::vector<int32_t>{455});
}

TEST_F(BuiltinModules, NoTwoNativesShareAnEntry)
{
    // Shared across the modules, so a clash between two modules is found as well as one inside a
    // single module.
    std::map<int32_t, std::string> t_owners;
    for (const ModuleExpectation &t_expected : kModules)
        for (const auto &t_binding : IndexBindings(Module(t_expected.name)))
        {
            ASSERT_GE(t_binding.second, 0);
            ASSERT_LT(t_binding.second, 822);
            // Inserts nothing when the index is already taken and returns the earlier entry. If
            // one module binds 294 under one name and a later module binds it under another, the
            // first name comes back and the comparison fails.
            auto t_owner = t_owners.emplace(t_binding.second, t_binding.first);
            // One native bound by two modules keeps one entry.
            EXPECT_EQ(t_owner.first->second, t_binding.first) << t_binding.second;
        }
}

TEST_F(BuiltinModules, RealEntriesAnswerTheFoundationsTypes)
{
    TQScriptModuleRef t_module = Module("com.kestrix.stream");
    std::vector<int32_t> t_types = TypeIndexBindings(t_module);
    // Guards the use of the first element below.
    ASSERT_EQ(t_types.size(), 1u);
    TQTypeInfoRef t_type = nullptr;
    // Calls the table entry directly, with the address of the result as the first argument and no
    // argument list. The test then owns the returned type and releases it.
    t_module->native_table[t_types[0]](&t_type, nullptr);
    EXPECT_EQ(t_type, TQStreamTypeInfo());
    TQValueRelease(t_type);
}

TEST_F(BuiltinModules, AssertionsRunTheirByteCode)
{
    // One instance serves both calls: the first shows a condition that holds returning normally,
    // the second a condition that fails.
    TQScriptInstanceRef t_instance = nullptr;
    ASSERT_TRUE(TQScriptCreateInstanceOfModule(Module("com.kestrix.assert"), t_instance));
    TQValueRef t_holds[] = {kTQTrue};
    TQValueRef t_result = nullptr;
    EXPECT_TRUE(TQScriptCallHandlerOfInstance(t_instance, TQNAME("ExpectPrecondition"), t_holds, 1, t_result));
    TQValueRelease(t_result);
    // A failed condition throws through "__builtin__" with the reason put
    // after the string native's prefix.
    TQValueRef t_fails[] = {kTQFalse, TQSTR("why")};
    t_result = nullptr;
    EXPECT_FALSE(
        TQScriptCallHandlerOfInstance(t_instance, TQNAME("ExpectPreconditionWithReason"), t_fails, 2, t_result));
    TQErrorRef t_error = nullptr;
    // The call reports failure by returning false and leaves the error pending. It is caught here
    // so that its message can be read and nothing stays pending for later tests.
    ASSERT_TRUE(TQErrorCatch(t_error));
    EXPECT_EQ(Text(TQErrorGetMessage(t_error)), "assertion failed: why");
    TQValueRelease(t_error);
    TQScriptReleaseInstance(t_instance);
}

// The lines a module's source says its interface has, indented as the
// interface text indents them.
std::vector<std::string> ExpectedInterface(const std::string &path)
{
    // A line-by-line reading, not a parser: each line is classified by its opening words, and a
    // line that matches no branch adds nothing. A file that cannot be opened yields just the
    // closing line.
    std::vector<std::string> t_lines;
    std::ifstream t_file(path);
    std::string t_line;
    bool t_in_body = false;
    auto StartsWith = [](const std::string &text, const char *prefix) { return text.rfind(prefix, 0) == 0; };
    while (std::getline(t_file, t_line))
    {
        size_t t_start = t_line.find_first_not_of(' ');
        // The blank-line test must come first, because taking a substring from npos would throw.
        if (t_start == std::string::npos || StartsWith(t_line.substr(t_start), "--"))
            continue;
        std::string t_text = t_line.substr(t_start);
        if (t_in_body)
        {
            // Only a line that is exactly "end handler" closes a body, so the ends of inner blocks
            // are skipped along with the statements.
            t_in_body = t_text != "end handler";
            continue;
        }
        // When there is no binding this is npos, and cutting the text at npos keeps the whole
        // line.
        size_t t_binds = t_text.find(" binds to");
        // A line "module a.b kind c" becomes "import module a.b". The branches below depend on
        // their order: the handler type forms must be tested before the plain "foreign " and
        // "handler " prefixes that they also match.
        if (StartsWith(t_text, "module "))
            // The interface names no kind.
            t_lines.push_back("import " + t_text.substr(0, t_text.find(" kind ")));
        else if (StartsWith(t_text, "use "))
        {
            if (t_text != "use __builtin__")
                t_lines.push_back("  " + t_text);
        }
        else if (StartsWith(t_text, "handler type ") || StartsWith(t_text, "foreign handler type ") ||
                 StartsWith(t_text, "variable ") || (StartsWith(t_text, "type ") && t_binds == std::string::npos))
            t_lines.push_back("  " + t_text);
        else if (StartsWith(t_text, "foreign "))
            t_lines.push_back("  " + t_text.substr(0, t_binds));
        else if (StartsWith(t_text, "handler "))
        {
            // The signature is listed and the body skipped. A handler type line reaching this
            // branch would wrongly start a body and swallow declarations up to the next "end
            // handler".
            t_lines.push_back("  " + t_text);
            t_in_body = true;
        }
        else if (StartsWith(t_text, "constant "))
            t_lines.push_back("  " + t_text.substr(0, t_text.find(" is ")));
        else if (StartsWith(t_text, "private handler "))
            t_in_body = true;
    }
    t_lines.push_back("end module");
    return t_lines;
}

// Returns no lines when writing fails, which cannot equal the expected list because that always
// ends with "end module".
std::vector<std::string> WrittenInterface(TQScriptModuleRef module)
{
    TQStreamRef t_stream = nullptr;
    std::vector<std::string> t_lines;
    if (!TQMemoryOutputStreamCreate(t_stream))
        return t_lines;
    void *t_bytes = nullptr;
    uindex_t t_size = 0;
    if (TQScriptWriteInterfaceOfModule(t_stream, module) && TQMemoryOutputStreamFinish(t_stream, t_bytes, t_size))
    {
        // Built from pointer and size, so the bytes need no terminator, and copied, so the buffer
        // can be freed below.
        std::istringstream t_text(std::string(static_cast<char *>(t_bytes), t_size));
        std::string t_line;
        while (std::getline(t_text, t_line))
            t_lines.push_back(t_line);
    }
    TQMemoryDeallocate(t_bytes);
    TQValueRelease(t_stream);
    return t_lines;
}

TEST_F(BuiltinModules, EachInterfaceIsWhatItsSourceDeclares)
{
    for (const ModuleExpectation &t_expected : kModules)
    {
        std::string t_path = std::string(RUNVANE_SOURCE_DIR) + "/tools/module-writer/modules/" + t_expected.name + ".kxm";
        std::vector<std::string> t_expected_lines = ExpectedInterface(t_path);
        // The closing line is always present, so more than one line shows that the source was
        // found and read.
        ASSERT_GT(t_expected_lines.size(), 1u) << t_path;
        EXPECT_EQ(WrittenInterface(Module(t_expected.name)), t_expected_lines) << t_expected.name;
    }
}

}  // namespace

// Every native of the standard families and of the widget module is built:
// their sources bind no stand-in.
TEST(BuiltinModuleSources, StandardFamiliesAndWidgetsHoldNoStandIn)
{
    // Reads source text only and needs no virtual machine, so it stands outside the fixture. The
    // names omit the common prefix, which is added when the path is built.
    for (const char *t_module :
         {"arithmetic", "mathfoundation", "math", "list", "array", "sort", "string", "char", "codeunit", "byte",
          "binary", "bitwise", "logic", "type", "typeconvert", "date", "file", "stream", "system", "assert", "java",
          "widget", "emscripten", "extensions.libbrowser", "widget.browser"})
    {
        std::ifstream t_file(std::string(RUNVANE_SOURCE_DIR) + "/tools/module-writer/modules/com.kestrix." +
                             t_module + ".kxm");
        // Without this, a missing file would give no lines and the check would pass without
        // testing anything.
        ASSERT_TRUE(t_file) << t_module;
        std::string t_line;
        while (std::getline(t_file, t_line))
            EXPECT_EQ(t_line.find("standin"), std::string::npos) << t_module << ": " << t_line;
    }
}
