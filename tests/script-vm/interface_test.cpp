// The module interface text.

#include "tests/script-vm/vm-test-support.h"

#include <gtest/gtest.h>

#include <string>

namespace vmtest
{
namespace
{

// Builds a module with one export of each kind the writer deals with, loads it and compares the
// text that TQScriptWriteInterfaceOfModule produces with a golden string. Sample makes the bytes,
// Interface turns a loaded module into text, and kGolden is what both must add up to, so a change
// to an export in Sample needs the matching change in kGolden. The other tests make the writer
// fail, through a stream that runs out of room or a type that refers to itself, and then write the
// sample again to show that the failure left no trace.
constexpr uint32_t kIn = kTQHandlerParameterModeIn;
constexpr uint32_t kOut = kTQHandlerParameterModeOut;
constexpr uint32_t kInOut = kTQHandlerParameterModeInOut;

Bytes Sample()
{
    ModuleBuilder b("test.sample");
    // Both dependencies are recorded, but kGolden has a use line for com.kestrix.foreign alone.
    b.Dependency("__BUILTIN__");
    b.Dependency("com.kestrix.foreign");
    uint32_t t_foreign = b.ForeignType("TQNumberTypeInfo");
    uint32_t t_number_definition = b.TypeDefinition(t_foreign, "Number");
    uint32_t t_number = b.DefinedType(t_number_definition);
    uint32_t t_optional = b.OptionalType(t_number);
    uint32_t t_undefined_definition = b.TypeDefinition(b.ForeignType("TQNullTypeInfo"), "undefined");
    uint32_t t_nothing = b.DefinedType(t_undefined_definition);
    uint32_t t_callback = b.HandlerType({{kIn, t_number, "pX"}}, t_nothing);
    uint32_t t_point = b.RecordType({{"x", t_number}, {"y", t_optional}});

    b.Export("Number", t_number_definition);
    b.Export("Twice", b.Handler(b.HandlerType({{kIn, t_number, "pX"}, {kOut, t_optional, "pY"}}, t_nothing), "Twice",
                                Code().Op(kTQScriptOpcodeReturn)));
    uint32_t t_danger = b.Handler(b.HandlerType({}, t_number), "Danger", Code().Op(kTQScriptOpcodeReturn));
    // Nothing else asks for the word unsafe that kGolden has in front of Danger.
    b.DefinitionAt(t_danger).handler.attributes = 1;
    b.Export("Danger", t_danger);
    b.Export("Native", b.ForeignHandler(b.HandlerType({{kInOut, t_number, "pZ"}}, t_number, true), "0", "Native"));
    b.Export("Count", b.Variable(t_number, "Count"));
    b.Export("Answer", b.Constant(b.Value(TQValueRetain(kTQTrue)), "Answer"));
    b.Export("Callback", b.TypeDefinition(t_callback, "Callback"));
    b.Export("Point", b.TypeDefinition(t_point, "Point"));
    b.Export("Alias", b.TypeDefinition(t_number, "Alias"));
    // Exported like the rest, yet kGolden has no line for it: the writer is expected to pass over
    // this property.
    b.Export("Hidden", b.Property(0, 0, "Hidden"));
    return b.Write();
}

const char kGolden[] =
    "import module test.sample\n"
    "  use com.kestrix.foreign\n"
    "  foreign type Number\n"
    "  handler Twice(in pX as Number, out pY as optional Number) returns nothing\n"
    "  unsafe handler Danger() returns Number\n"
    "  foreign handler Native(inout pZ as Number) returns Number\n"
    "  variable Count as Number\n"
    "  constant Answer\n"
    "  handler type Callback(in pX as Number) returns nothing\n"
    "  record type Point\n"
    "    x as Number\n"
    "    y as optional Number\n"
    "  end type\n"
    "  type Alias is Number\n"
    "end module\n";

std::string Interface(TQScriptModuleRef module)
{
    TQStreamRef t_stream = nullptr;
    EXPECT_TRUE(TQMemoryOutputStreamCreate(t_stream));
    EXPECT_TRUE(TQScriptWriteInterfaceOfModule(t_stream, module)) << VmTest::TakeMessage();
    void *t_bytes = nullptr;
    uindex_t t_size = 0;
    // Finish hands the buffer to the caller, so it is freed here apart from the stream. The text
    // is built from pointer and size, which needs no terminator.
    EXPECT_TRUE(TQMemoryOutputStreamFinish(t_stream, t_bytes, t_size));
    std::string t_text(static_cast<char *>(t_bytes), t_size);
    TQMemoryDeallocate(t_bytes);
    TQValueRelease(t_stream);
    return t_text;
}

// A stream that takes a number of bytes, then refuses.
struct Budget
{
    uindex_t left;
};

// A write is taken whole or not at all: with 3 bytes left, a write of 6 is refused and the 3
// remain. No error is raised on refusal.
bool LimitedWrite(TQStreamRef stream, const void *, uindex_t count)
{
    Budget *t_budget = static_cast<Budget *>(TQStreamGetState(stream));
    if (count > t_budget->left)
        return false;
    t_budget->left -= count;
    return true;
}

// The entries go by position, so LimitedWrite has to stay the sixth.
const TQStreamCallbacks kLimited = {nullptr, nullptr, nullptr, nullptr, nullptr, LimitedWrite,
                                    nullptr, nullptr, nullptr, nullptr, nullptr};

using InterfaceTest = VmTest;

TEST_F(InterfaceTest, TheSampleWritesItsGolden)
{
    TQScriptModuleRef t_module = Load(Sample());
    ASSERT_NE(t_module, nullptr) << TakeMessage();
    EXPECT_EQ(Interface(t_module), kGolden);
}

TEST_F(InterfaceTest, AFailedWriteLeavesTheIndentAsItWas)
{
    TQScriptModuleRef t_module = Load(Sample());
    ASSERT_NE(t_module, nullptr) << TakeMessage();
    // Cut inside the record block, once its level is raised.
    std::string t_golden = kGolden;
    // Each offset becomes the number of bytes accepted. The first two stop the writer at the first
    // field and at the end of the record; 3 stops it within the word import, before any indent.
    for (size_t t_cut : {t_golden.find("    x as"), t_golden.find("  end type"), size_t(3)})
    {
        TQStreamRef t_stream = nullptr;
        ASSERT_TRUE(TQStreamCreate(&kLimited, sizeof(Budget), t_stream));
        static_cast<Budget *>(TQStreamGetState(t_stream))->left = uindex_t(t_cut);
        EXPECT_FALSE(TQScriptWriteInterfaceOfModule(t_stream, t_module));
        TQErrorReset();
        TQValueRelease(t_stream);
        EXPECT_EQ(Interface(t_module), kGolden) << t_cut;
    }
}

}  // namespace
}  // namespace vmtest

namespace vmtest
{
namespace
{

TEST_F(InterfaceTest, ATypeOfItselfFailsTheWrite)
{
    ModuleBuilder b("test.loop");
    // This is the module's first type, so it gets index 0 and its base, also 0, is itself.
    uint32_t t_self = b.OptionalType(0);
    b.Export("Loop", b.Variable(t_self, "Loop"));
    TQScriptModuleRef t_module = Load(b.Write());
    // Loading accepts the loop; the writer is the one to reject it.
    ASSERT_NE(t_module, nullptr) << TakeMessage();
    TQStreamRef t_stream = nullptr;
    ASSERT_TRUE(TQMemoryOutputStreamCreate(t_stream));
    EXPECT_FALSE(TQScriptWriteInterfaceOfModule(t_stream, t_module));
    EXPECT_EQ(TakeMessage(), "type refers to a later type");
    TQValueRelease(t_stream);
    EXPECT_EQ(Interface(Load(Sample())), kGolden);
}

}  // namespace
}  // namespace vmtest
