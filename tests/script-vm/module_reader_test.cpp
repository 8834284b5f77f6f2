// Reading byte code, validating it and making modules usable.

#include "tests/script-vm/vm-test-support.h"

#include "foundation/array.h"

#include <gtest/gtest.h>

namespace vmtest
{
namespace
{

using ModuleReaderTest = VmTest;

// The good header is 'K', 'X', 2, 0. A wrong number in either of the last two bytes is an
// unsupported format, while wrong letters mean it is no module at all. Input that stops inside the
// header, or right after a good one, is a read error instead.
TEST_F(ModuleReaderTest, HeadersAreChecked)
{
    struct Case
    {
        Bytes bytes;
        const char *message;
    };
    const Case t_cases[] = {
        {{'K', 'X', 3, 0}, "module format not supported"},
        {{'K', 'X', 2, 1}, "module format not supported"},
        {{'X', 'Y', 2, 0}, "not a module"},
        {{'K', 'X'}, "error reading module"},
        {{'K', 'X', 2, 0}, "error reading module"},
    };
    for (const Case &t_case : t_cases)
    {
        // Load gives null on failure and leaves the error pending; taking the message clears it
        // before the next case.
        EXPECT_EQ(Load(t_case.bytes), nullptr);
        EXPECT_EQ(TakeMessage(), t_case.message);
    }
}

// Loads each proper prefix of a good module, from no bytes up to all but the last one. The module
// has types, a constant, a handler and an export, so the cuts fall within different kinds of
// content.
TEST_F(ModuleReaderTest, EveryCutOfAModuleFailsAndRegistersNothing)
{
    ModuleBuilder t_builder("test.cut");
    uint32_t t_number = t_builder.ForeignType("TQNumberTypeInfo");
    uint32_t t_type = t_builder.HandlerType({{kTQHandlerParameterModeIn, t_number, "x"}}, t_number);
    t_builder.Value(TQValueRetain(TQSTR("a constant")));
    t_builder.Export("f", t_builder.Handler(t_type, "f", Code().Op(kTQScriptOpcodeReturn, {0})));
    Bytes t_bytes = t_builder.Write();
    for (size_t t_cut = 0; t_cut < t_bytes.size(); t_cut++)
    {
        EXPECT_EQ(Load(Bytes(t_bytes.begin(), t_bytes.begin() + t_cut)), nullptr) << t_cut;
        // Only the failure matters here, not its message, which may differ from cut to cut. The
        // error still has to go before the lookup and the next load.
        TQErrorReset();
        TQScriptModuleRef t_found;
        EXPECT_FALSE(TQScriptLookupModule(TQNAME("test.cut"), t_found));
    }
    // The whole module loads, which shows that the cuts alone caused the failures. It also shows
    // that no failed attempt kept the name, because a name that is taken is refused.
    EXPECT_NE(Load(t_bytes), nullptr);
}

// Module names are compared without regard to case, so the second spelling clashes with the first,
// and a third spelling finds the module already there. The refused load must not replace the first
// module.
TEST_F(ModuleReaderTest, ANameLoadsOnceWhateverItsCase)
{
    ModuleBuilder t_first("test.Twice");
    ModuleBuilder t_second("TEST.twice");
    ASSERT_NE(Load(t_first.Write()), nullptr);
    EXPECT_EQ(Load(t_second.Write()), nullptr);
    EXPECT_EQ(TakeMessage(), "module already loaded");
    TQScriptModuleRef t_found;
    ASSERT_TRUE(TQScriptLookupModule(TQNAME("TEST.TWICE"), t_found));
    EXPECT_EQ(t_found, Loaded(0));
}

// Each case starts from a module with two types and one handler, definition 0, and then spoils one
// index. Load itself must refuse it, so later code can follow indexes without checking their range
// again. Indexes that are in range but name the wrong kind of thing get past Load and are caught
// by TQScriptEnsureModuleIsUsable.
TEST_F(ModuleReaderTest, IndexesOutsideTheirArraysAreRefused)
{
    struct Case
    {
        const char *what;
        void (*spoil)(ModuleBuilder &builder, uint32_t handler);
    };
    // The handler's body is a single byte, so an end of 99 and a start of 2 both lie outside the
    // code. The group lists handler 0, which exists, next to 9, which does not: one bad member is
    // enough. Import, external and constant point into arrays that are empty or, for the constant,
    // have no value 5.
    const Case t_cases[] = {
        {"export", [](ModuleBuilder &b, uint32_t) { b.Export("ghost", 7); }},
        {"handler end", [](ModuleBuilder &b, uint32_t h) { b.DefinitionAt(h).handler.finish_address = 99; }},
        {"handler start", [](ModuleBuilder &b, uint32_t h) { b.DefinitionAt(h).handler.start_address = 2; }},
        {"handler type", [](ModuleBuilder &b, uint32_t h) { b.DefinitionAt(h).handler.type = 40; }},
        {"import", [](ModuleBuilder &b, uint32_t) { b.Import(3, kTQScriptDefinitionKindHandler, "x"); }},
        {"external", [](ModuleBuilder &b, uint32_t) { b.External(0, "x"); }},
        {"constant", [](ModuleBuilder &b, uint32_t) { b.Constant(5, "c"); }},
        {"group", [](ModuleBuilder &b, uint32_t) { b.Group({0, 9}, "g"); }},
        {"property", [](ModuleBuilder &b, uint32_t) { b.Property(3, 0, "p"); }},
        {"optional", [](ModuleBuilder &b, uint32_t) { b.OptionalType(12); }},
        {"defined", [](ModuleBuilder &b, uint32_t) { b.DefinedType(12); }},
        {"position", [](ModuleBuilder &b, uint32_t) { b.Position(0x7FFF, "f.kx", 1); }},
    };
    for (const Case &t_case : t_cases)
    {
        // One name serves all the cases, which works only because a refused load does not register
        // it.
        ModuleBuilder t_builder("test.spoilt");
        uint32_t t_number = t_builder.ForeignType("TQNumberTypeInfo");
        uint32_t t_type = t_builder.HandlerType({}, t_number);
        uint32_t t_handler = t_builder.Handler(t_type, "f", Code().Op(kTQScriptOpcodeReturn));
        t_case.spoil(t_builder, t_handler);
        EXPECT_EQ(Load(t_builder.Write()), nullptr) << t_case.what;
        EXPECT_EQ(TakeMessage(), "error reading module") << t_case.what;
    }
}

// Definition names can be dropped from a module; export names are kept apart from them. The
// handler therefore has an empty name when asked for by definition, yet is still listed as "f",
// and the module stays usable.
TEST_F(ModuleReaderTest, WithoutDefinitionNamesEveryNameIsEmpty)
{
    ModuleBuilder t_builder("test.nameless");
    uint32_t t_number = t_builder.ForeignType("TQNumberTypeInfo");
    uint32_t t_handler = t_builder.Handler(t_builder.HandlerType({}, t_number), "f",
                                           Code().Op(kTQScriptOpcodeReturn, {0}), {t_number});
    t_builder.Export("f", t_handler);
    t_builder.DropDefinitionNames();
    TQScriptModuleRef t_module = Load(t_builder.Write());
    ASSERT_NE(t_module, nullptr);
    EXPECT_EQ(TQScriptModuleGetDefinitionName(t_module, TQScriptModuleGetDefinition(t_module, t_handler)),
              kTQEmptyName);
    ASSERT_TRUE(TQScriptEnsureModuleIsUsable(t_module));
    // Listing needs no usable module, and a usable one lists the same.
    TQProperListRef t_names;
    ASSERT_TRUE(TQScriptListHandlerNamesOfModule(t_module, t_names));
    ASSERT_EQ(TQProperListGetLength(t_names), 1u);
    EXPECT_EQ(TQProperListFetchElementAtIndex(t_names, 0), TQNAME("f"));
    TQValueRelease(t_names);
}

// A module with one handler of the given body, taking two numbers and
// having one local.
struct BodyCase
{
    const char *what;
    // Raw instructions. The low four bits of the first byte are the opcode and the high four bits
    // the operand count: 0x15 is a return (5) with one operand. A count of 15 is extended by the
    // next byte, so 0xF3, 0x02 means 17 operands. Operands hold seven bits a byte, lowest first,
    // with the top bit set while more follow: 0xE8, 0x07 is 104 + 7 * 128 = 1000.
    Bytes body;
    // Whether TQScriptEnsureModuleIsUsable accepts the body. Load accepts all of them, since it
    // does not look into the instructions.
    bool valid;
    // The register count expected after validation: the highest register used plus one, but at
    // least 3 for the two parameters and the local. Using register 1000 gives 1001. Refused bodies
    // have 0 here, which is not compared.
    uint32_t registers;
};

// Validation must settle everything a body can get wrong by its form: operand counts, jump
// targets, registers, and the definitions and constants it names. It does not match arguments to
// parameters: the handler takes two numbers, yet an invoke of itself without arguments is valid.
TEST_F(ModuleReaderTest, ValidationAcceptsAndRefusesBodies)
{
    // A jump's operand holds its sign in the lowest bit and the distance above it, counted from
    // the jump's own first byte. Thus 0x04 at address 0 leads to 2, the return, while 0x06 leads
    // to 3, past the end. From address 4, 0x09 goes back 4 to an instruction and is valid; 0x05
    // goes back 2, into an operand, and is not. The trailing jump aims at itself, a real
    // instruction, so it is refused for standing last. Register 65534 is the highest allowed, for
    // a count of 65535.
    const BodyCase t_cases[] = {
        {"a lone return", {0x05}, true, 3},
        {"return of a register", {0x15, 0x02}, true, 3},
        {"a trailing jump", {0x05, 0x10, 0x00}, false, 0},
        {"a jump before the start", {0x10, 0x03, 0x05}, false, 0},
        {"a jump to the end", {0x10, 0x06, 0x05}, false, 0},
        {"a jump to the return", {0x10, 0x04, 0x05}, true, 3},
        {"assign constant with 17 operands",
         {0xF3, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x05},
         false,
         0},
        {"an invoke of the definition count", {0x26, 0x01, 0x00, 0x05}, false, 0},
        {"an invoke of itself", {0x26, 0x00, 0x00, 0x05}, true, 3},
        {"register 1000", {0x24, 0xE8, 0x07, 0x00, 0x05}, true, 1001},
        {"register 65534", {0x24, 0xFE, 0xFF, 0x03, 0x00, 0x05}, true, 65535},
        {"register 65535", {0x24, 0xFF, 0xFF, 0x03, 0x00, 0x05}, false, 0},
        {"register 70000", {0x24, 0xF0, 0xA2, 0x04, 0x00, 0x05}, false, 0},
        {"a jump into operands", {0x24, 0xE8, 0x07, 0x00, 0x10, 0x05, 0x05}, false, 0},
        {"a jump to an instruction", {0x24, 0xE8, 0x07, 0x00, 0x10, 0x09, 0x05}, true, 1001},
        {"opcode 13", {0x0D, 0x05}, false, 0},
        {"an empty body", {}, false, 0},
        {"a count byte past the end", {0xF3}, false, 0},
        {"an operand past the end", {0x15, 0x80}, false, 0},
        {"return with two registers", {0x25, 0x00, 0x01}, false, 0},
        {"assign array with a key alone", {0x2B, 0x00, 0x01, 0x05}, false, 0},
        {"assign array with one pair", {0x3B, 0x00, 0x01, 0x02, 0x05}, true, 3},
        {"assign list with nothing", {0x0A, 0x05}, false, 0},
        {"reset of nothing", {0x0C, 0x05}, true, 3},
        {"fetch of a handler", {0x28, 0x03, 0x00, 0x05}, true, 4},
        {"store into a handler", {0x29, 0x03, 0x00, 0x05}, false, 0},
        {"assign constant outside the pool", {0x23, 0x00, 0x01, 0x05}, false, 0},
    };
    // Numbers the module names, because modules stay loaded throughout the loop and a name can be
    // loaded only once.
    int t_index = 0;
    for (const BodyCase &t_case : t_cases)
    {
        std::string t_name = "test.body" + std::to_string(t_index++);
        ModuleBuilder t_builder(t_name.c_str());
        uint32_t t_number = t_builder.ForeignType("TQNumberTypeInfo");
        uint32_t t_type = t_builder.HandlerType(
            {{kTQHandlerParameterModeIn, t_number, "a"}, {kTQHandlerParameterModeIn, t_number, "b"}}, t_number);
        // The only constant, at index 0, so the case that asks for constant 1 lies just outside
        // the pool.
        t_builder.Value(TQValueRetain(kTQTrue));
        // This is definition 0 and the only one, which is why the bodies can invoke or fetch 0 but
        // not 1. The parameters take registers 0 and 1, and the local takes register 2.
        uint32_t t_handler = t_builder.Handler(t_type, "f", Code::Raw(t_case.body), {t_number}, {"c"});
        TQScriptModuleRef t_module = Load(t_builder.Write());
        ASSERT_NE(t_module, nullptr) << t_case.what;
        bool t_usable = TQScriptEnsureModuleIsUsable(t_module);
        EXPECT_EQ(t_usable, t_case.valid) << t_case.what;
        if (!t_usable)
        {
            // A refused body is reported under the module's name with one general message, which
            // does not say which rule was broken.
            EXPECT_EQ(TakeMessage(), t_name + " is not valid - malformed bytecode") << t_case.what;
        }
        else
        {
            // Read only once the module is usable.
            EXPECT_EQ(reinterpret_cast<TQScriptHandlerDefinition *>(TQScriptModuleGetDefinition(t_module, t_handler))
                          ->register_count,
                      t_case.registers)
                << t_case.what;
        }
    }
}

// These indexes are in range, so Load accepts them, but they lead to the wrong kind of thing: a
// number where a handler type is needed, or a variable where a group needs a handler. Validation
// has to find that out before anything relies on the kind.
TEST_F(ModuleReaderTest, ValidationChecksWhatDefinitionsName)
{
    struct Case
    {
        const char *what;
        void (*build)(ModuleBuilder &builder, uint32_t number, uint32_t handler_type);
    };
    const Case t_cases[] = {
        {"a handler whose type is a number",
         [](ModuleBuilder &b, uint32_t number, uint32_t) { b.Handler(number, "f", Code().Op(kTQScriptOpcodeReturn)); }},
        {"a group of a variable",
         [](ModuleBuilder &b, uint32_t number, uint32_t) { b.Group({b.Variable(number, "v")}, "g"); }},
        {"a foreign handler whose type is a number",
         [](ModuleBuilder &b, uint32_t number, uint32_t) { b.ForeignHandler(number, "1", "x"); }},
    };
    for (const Case &t_case : t_cases)
    {
        ModuleBuilder t_builder("test.kinds");
        uint32_t t_number = t_builder.ForeignType("TQNumberTypeInfo");
        uint32_t t_type = t_builder.HandlerType({}, t_number);
        t_case.build(t_builder, t_number, t_type);
        TQScriptModuleRef t_module = Load(t_builder.Write());
        ASSERT_NE(t_module, nullptr) << t_case.what;
        EXPECT_FALSE(TQScriptEnsureModuleIsUsable(t_module)) << t_case.what;
        EXPECT_EQ(TakeMessage(), "test.kinds is not valid - malformed bytecode") << t_case.what;
        // The cases share a name and each module did load, so it has to be released before the
        // next case.
        ReleaseLoaded();
    }
}

// A type info has no type of its own, so a handler cannot hold one: a
// constant that is one, or holds one, makes the module unusable before any
// handler stores it in a typed register.
TEST_F(ModuleReaderTest, ValidationRefusesTypeInfosAmongTheConstants)
{
    // Each takes over the element's reference.
    auto t_list = [](TQValueRef element) {
        // The list keeps its own reference to the element, so the one passed in can be released
        // here. This lets the calls in the table below be nested without losing a reference.
        TQProperListRef t_made = nullptr;
        EXPECT_TRUE(TQProperListCreate(&element, 1, t_made));
        TQValueRelease(element);
        return static_cast<TQValueRef>(t_made);
    };
    // Does the same for an array, with the element under the key "k".
    auto t_array = [](TQValueRef element) {
        TQArrayRef t_made = nullptr;
        EXPECT_TRUE(TQArrayCreateMutable(t_made));
        EXPECT_TRUE(TQArrayStoreValue(t_made, false, TQNAME("k"), element));
        TQValueRelease(element);
        return static_cast<TQValueRef>(t_made);
    };
    struct Case
    {
        const char *what;
        TQValueRef constant;
        bool usable;
    };
    // The third case hides the type info two levels down, so the search has to go through both
    // arrays and lists. The last one has the same kind of nesting around a harmless boolean, which
    // shows that nesting alone is not refused.
    const Case t_cases[] = {
        {"a type info", TQValueRetain(kTQNumberTypeInfo), false},
        {"a list holding a type info", t_list(TQValueRetain(kTQStringTypeInfo)), false},
        {"an array of a list holding a type info", t_array(t_list(TQValueRetain(kTQAnyTypeInfo))), false},
        {"a list of an array of a boolean", t_list(t_array(TQValueRetain(kTQTrue))), true},
    };
    int t_index = 0;
    for (const Case &t_case : t_cases)
    {
        // As modules are not released between cases, each needs a name of its own.
        std::string t_name = "test.constants" + std::to_string(t_index++);
        ModuleBuilder t_builder(t_name.c_str());
        uint32_t t_any = t_builder.ForeignType("TQAnyTypeInfo");
        // The builder takes over the constant's reference, which is why the loop never releases
        // it.
        uint32_t t_constant = t_builder.Value(t_case.constant);
        // The body puts the constant into a register of type any, so the register's type is no
        // reason to refuse it.
        t_builder.Handler(t_builder.HandlerType({}, t_any), "f",
                          Code().Op(kTQScriptOpcodeAssignConstant, {0, t_constant}).Op(kTQScriptOpcodeReturn, {0}),
                          {t_any});
        TQScriptModuleRef t_module = Load(t_builder.Write());
        ASSERT_NE(t_module, nullptr) << t_case.what;
        EXPECT_EQ(TQScriptEnsureModuleIsUsable(t_module), t_case.usable) << t_case.what;
        if (!t_case.usable)
        {
            EXPECT_EQ(TakeMessage(), t_name + " is not valid - malformed bytecode") << t_case.what;
        }
    }
}

// The user module is loaded before the library it depends on, so the first attempt must fail. That
// failure must not be final: the same module becomes usable once the library is loaded. The
// spellings differ on purpose, "TEST.LIB" for "test.lib" and "Twice" for "twice", as neither
// modules nor exports are matched by case.
TEST_F(ModuleReaderTest, DependenciesAreFoundImportedAndRetried)
{
    ModuleBuilder t_user("test.user");
    uint32_t t_dependency = t_user.Dependency("TEST.LIB");
    t_user.External(t_user.Import(t_dependency, kTQScriptDefinitionKindHandler, "Twice"), "twice");
    TQScriptModuleRef t_user_module = Load(t_user.Write());
    ASSERT_NE(t_user_module, nullptr);
    EXPECT_FALSE(TQScriptEnsureModuleIsUsable(t_user_module));
    // The message shows the dependency as the user module spells it.
    EXPECT_EQ(TakeMessage(), "test.user not usable - dependent module not found TEST.LIB");

    ModuleBuilder t_library("test.lib");
    uint32_t t_number = t_library.ForeignType("TQNumberTypeInfo");
    t_library.Export("twice", t_library.ForeignHandler(t_library.HandlerType({}, t_number, true), "0", "twice"));
    ASSERT_NE(Load(t_library.Write()), nullptr);
    // A foreign handler satisfies an expected handler.
    EXPECT_TRUE(TQScriptEnsureModuleIsUsable(t_user_module)) << TakeMessage();
}

TEST_F(ModuleReaderTest, UsabilityFailuresHaveTheirMessages)
{
    struct Case
    {
        const char *what;
        // A plain function pointer, so the lambdas cannot capture the fixture and reach it through
        // Current() instead. Each has to push the module under test last, because the loop
        // examines the last one loaded.
        void (*build)();
        const char *message;
    };
    // Load accepts each of these modules; they fail only when made usable. In the case of
    // differing kinds, the export "Thing" does match the import "thing", so the complaint is about
    // the kind and not a missing name. The last two show that a type may refer only to types
    // before it: index 1 exists but comes later, and index 0 is the type itself. Both count as
    // malformed, not as unresolved.
    const Case t_cases[] = {
        {"a cycle",
         [] {
             ModuleBuilder t_a("test.a");
             t_a.Dependency("test.b");
             ModuleBuilder t_b("test.b");
             t_b.Dependency("test.a");
             Current().Push(t_b.Write());
             Current().Push(t_a.Write());
         },
         "cyclic module dependency"},
        {"a widget",
         [] {
             ModuleBuilder t_a("test.a");
             t_a.Dependency("test.b");
             ModuleBuilder t_b("test.b", kTQScriptModuleKindWidget);
             Current().Push(t_b.Write());
             Current().Push(t_a.Write());
         },
         "test.a not usable - depends on widget module test.b"},
        {"a missing import",
         [] {
             ModuleBuilder t_a("test.a");
             t_a.External(t_a.Import(t_a.Dependency("test.b"), kTQScriptDefinitionKindHandler, "thing"), "thing");
             ModuleBuilder t_b("test.b");
             Current().Push(t_b.Write());
             Current().Push(t_a.Write());
         },
         "test.a not usable - test.b.thing not found"},
        {"a kind that differs",
         [] {
             ModuleBuilder t_a("test.a");
             t_a.External(t_a.Import(t_a.Dependency("test.b"), kTQScriptDefinitionKindVariable, "thing"), "thing");
             ModuleBuilder t_b("test.b");
             uint32_t t_number = t_b.ForeignType("TQNumberTypeInfo");
             t_b.Export("Thing", t_b.Handler(t_b.HandlerType({}, t_number), "thing",
                                             Code().Op(kTQScriptOpcodeReturn)));
             Current().Push(t_b.Write());
             Current().Push(t_a.Write());
         },
         "test.a not usable - test.b.thing expected to be variable, but is handler"},
        {"a program function outside the table",
         [] {
             ModuleBuilder t_a("test.a");
             t_a.ForeignType("exit");
             Current().Push(t_a.Write());
         },
         "test.a not usable - unable to resolve foreign type 'exit'"},
        {"a constructor outside the table",
         [] {
             ModuleBuilder t_a("test.a");
             t_a.ForeignType("system:rm");
             Current().Push(t_a.Write());
         },
         "test.a not usable - unable to resolve foreign type constructor 'system'"},
        {"a later type",
         [] {
             ModuleBuilder t_a("test.a");
             t_a.OptionalType(1);
             t_a.ForeignType("TQNumberTypeInfo");
             Current().Push(t_a.Write());
         },
         "test.a is not valid - malformed bytecode"},
        {"a type of itself",
         [] {
             ModuleBuilder t_a("test.a");
             t_a.OptionalType(0);
             Current().Push(t_a.Write());
         },
         "test.a is not valid - malformed bytecode"},
    };
    for (const Case &t_case : t_cases)
    {
        t_case.build();
        // The last module pushed is test.a in all the cases; test.b, where there is one, is loaded
        // before it.
        TQScriptModuleRef t_module = Loaded(Count() - 1);
        ASSERT_NE(t_module, nullptr) << t_case.what;
        EXPECT_FALSE(TQScriptEnsureModuleIsUsable(t_module)) << t_case.what;
        EXPECT_EQ(TakeMessage(), t_case.message) << t_case.what;
        // Frees the names test.a and test.b for the next case.
        ReleaseLoaded();
    }
}

void NoType(void *r_result, void **)
{
    *static_cast<TQTypeInfoRef *>(r_result) = nullptr;
}

// Hands the caller a reference of its own, hence the retain.
void StringType(void *r_result, void **)
{
    *static_cast<TQTypeInfoRef *>(r_result) = TQValueRetain(TQStringTypeInfo());
}

// A binding that is a number selects an entry of the module's native table. Only "0" leads to a
// type here: 1 is an empty entry, 3 is the first index past the end, -1 is negative, and
// 4000000000 is too large for a signed 32-bit integer. Each has to end in an error and not in a
// call outside the table.
TEST_F(ModuleReaderTest, NativeTypeBindingsStayInsideTheTable)
{
    static const TQScriptNativeShim s_natives[] = {StringType, nullptr, NoType};
    const struct
    {
        const char *binding;
        bool usable;
    } t_cases[] = {{"0", true}, {"1", false}, {"3", false}, {"-1", false}, {"4000000000", false}};
    for (const auto &t_case : t_cases)
    {
        ModuleBuilder t_builder("test.natives");
        t_builder.ForeignType(t_case.binding);
        TQScriptModuleRef t_module = Load(t_builder.Write());
        ASSERT_NE(t_module, nullptr);
        // The table is attached between loading and making usable, because type bindings are
        // resolved in the second step. The 3 must match the length of s_natives, as a bare pointer
        // does not carry it.
        TQScriptSetBuiltinHooksOfModule(t_module, nullptr, nullptr, s_natives, 3);
        EXPECT_EQ(TQScriptEnsureModuleIsUsable(t_module), t_case.usable) << t_case.binding;
        if (!t_case.usable)
        {
            EXPECT_EQ(TakeMessage(),
                      std::string("test.natives not usable - unable to resolve foreign type '") + t_case.binding + "'");
        }
        else
        {
            EXPECT_EQ(TQScriptModuleGetTypeInfo(t_module, 0), TQStringTypeInfo());
        }
        ReleaseLoaded();
    }
}

// An exported type definition becomes a named type, called after its module and itself with a dot
// between them. The name is wrapped around the type it was defined as, so the handler type remains
// reachable as the bound type.
TEST_F(ModuleReaderTest, ExportedTypeDefinitionsAreNamedTypes)
{
    ModuleBuilder t_builder("com.kestrix.sample");
    uint32_t t_number = t_builder.ForeignType("TQNumberTypeInfo");
    uint32_t t_signature = t_builder.HandlerType({}, t_number);
    uint32_t t_definition = t_builder.TypeDefinition(t_signature, "Rectangle");
    t_builder.Export("Rectangle", t_definition);
    // A definition is not itself an entry among the types. This adds one that refers to it, and
    // its index is what the type is looked up by below.
    uint32_t t_named = t_builder.DefinedType(t_definition);
    TQScriptModuleRef t_module = Load(t_builder.Write());
    ASSERT_NE(t_module, nullptr);
    ASSERT_TRUE(TQScriptEnsureModuleIsUsable(t_module)) << TakeMessage();
    TQTypeInfoRef t_type = TQScriptModuleGetTypeInfo(t_module, t_named);
    ASSERT_TRUE(TQTypeInfoIsNamed(t_type));
    EXPECT_EQ(TQNamedTypeInfoGetName(t_type), TQNAME("com.kestrix.sample.Rectangle"));
    EXPECT_EQ(TQNamedTypeInfoGetBoundTypeInfo(t_type), TQScriptModuleGetTypeInfo(t_module, t_signature));
}

}  // namespace
}  // namespace vmtest
