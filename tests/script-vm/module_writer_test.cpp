// The module writer's source reader and assembler: what it refuses, and that
// what it accepts loads, validates and runs as written.

#include "tools/module-writer/source.h"

#include "tests/script-vm/vm-test-support.h"

#include "foundation/name.h"
#include "foundation/properlist.h"

#include <cstdio>

namespace
{

using vmtest::VmTest;

// Passes the text straight to the reader and returns its verdict, so a test can expect either
// outcome and still see r_message.
bool ReadSource(const std::string &text, kxwriter::ModuleSource &r_module, std::string &r_message)
{
    return kxwriter::ReadModuleSourceText(text, r_module, r_message);
}

// One refused source. what only labels a failure, body is the source after its module line, and
// message is a piece of text that the reader's message has to contain.
struct Refusal
{
    const char *what;
    const char *body;
    const char *message;
};

// Each body breaks one rule under a valid module line, so the refusal has to come from the body
// and name the broken rule.
TEST(ModuleWriterSourceTest, RefusesWhatValidationWouldRefuse)
{
    // The label cases differ in one point: nowhere is never placed, while out is placed but
    // follows the closing return, so no instruction stands at it. In the case for a body's ending
    // a return does occur, but reset %1 comes after it, which shows that the last instruction is
    // what counts.
    const Refusal kCases[] = {
        {"a jump to a label never placed", "handler H() returns nothing\n  jump nowhere\n  return\nend handler\n",
         "label never placed: nowhere"},
        {"a jump past the last instruction",
         "handler H() returns nothing\n  jump out\n  return\nlabel out\nend handler\n",
         "label after the last instruction: out"},
        {"a register past the limit", "handler H() returns nothing\n  reset %65535\n  return\nend handler\n",
         "bad register %65535"},
        {"a body that does not end in return",
         "handler H() returns nothing\n  return\n  reset %1\nend handler\n", "must end with return"},
        {"an invoke of a variable", "variable V as Number\nhandler H() returns nothing\n  invoke V, %0\n  return\nend handler\n",
         "V cannot be used here"},
        {"a store into a handler",
         "handler G() returns nothing\n  return\nend handler\nhandler H() returns nothing\n  store %0, G\n  return\nend handler\n",
         "G cannot be used here"},
        {"a key without its value",
         "handler H() returns nothing\n  assignarray %0, %1\n  return\nend handler\n", "key and value pairs"},
        {"a jump with a register too many",
         "handler H() returns nothing\nlabel top\n  jump top, %1\n  return\nend handler\n", "wrong number of operands"},
        {"an unknown type", "variable V as Nonesuch\n", "unknown type Nonesuch"},
        {"a name defined twice", "variable V as Number\nvariable V as String\n", "defined twice: V"},
        {"a handler left open", "handler H() returns nothing\n  return\n", "without 'end handler'"},
        {"an unknown instruction", "handler H() returns nothing\n  leap\n  return\nend handler\n",
         "unknown instruction 'leap'"},
    };
    for (const Refusal &t_case : kCases)
    {
        // Made anew for each case, so that text left by an earlier refusal cannot satisfy the
        // search below.
        kxwriter::ModuleSource t_module;
        std::string t_message;
        EXPECT_FALSE(ReadSource(std::string("module test.refused\n") + t_case.body, t_module, t_message))
            << t_case.what;
        // A substring search, so the reader may put other text around the expected words. The
        // whole message is printed when they are missing.
        EXPECT_NE(t_message.find(t_case.message), std::string::npos) << t_case.what << ": " << t_message;
    }
}

// Two modules' natives in a small table.
std::vector<kxwriter::ModuleSource> TwoModules(const std::string &first, const std::string &second)
{
    // Sized up front so that each source is read directly into its place, with test.one at index 0
    // and test.two at index 1. The checks are EXPECT because ASSERT needs a function that returns
    // void.
    std::vector<kxwriter::ModuleSource> t_modules(2);
    std::string t_message;
    EXPECT_TRUE(ReadSource("module test.one\n" + first, t_modules[0], t_message)) << t_message;
    EXPECT_TRUE(ReadSource("module test.two\n" + second, t_modules[1], t_message)) << t_message;
    return t_modules;
}

// Follows the indices from their assignment over both modules to the binding text in the written
// bytes of the second one.
TEST(ModuleWriterTableTest, FixedEntriesStayAndTheRestFillFromTheStart)
{
    // B asks for entry 0 and D for entry 3, and the others leave the choice open. C is declared in
    // both modules, private in the second, to show that the name alone decides sharing.
    std::vector<kxwriter::ModuleSource> t_modules =
        TwoModules("foreign handler A() returns nothing binds to native standin\n"
                   "foreign handler B() returns nothing binds to native standin at 0\n"
                   "foreign handler C() returns nothing binds to native standin\n",
                   "private foreign handler C() returns nothing binds to native standin\n"
                   "foreign handler D() returns nothing binds to native standin at 3\n"
                   "foreign handler E() returns nothing binds to native standin\n");
    std::vector<const kxwriter::Native *> t_table;
    std::map<std::string, uint32_t> t_indices;
    std::string t_message;
    // Six declarations carry five distinct names, so a table of 5 is exactly enough. A separate
    // entry for the second C would not fit.
    ASSERT_TRUE(kxwriter::AssignNativeIndices(t_modules, 5, t_table, t_indices, t_message)) << t_message;
    // B and D keep 0 and 3; A, C, E take 1, 2 and 4; the second C shares
    // the first one's entry.
    std::map<std::string, uint32_t> t_expected = {{"A", 1}, {"B", 0}, {"C", 2}, {"D", 3}, {"E", 4}};
    EXPECT_EQ(t_indices, t_expected);

    // The indices were worked out over both modules, and this puts them into one of them. It has
    // to come before Write, or the bytes would not carry the numbers.
    kxwriter::BindNativeIndices(t_modules[1], t_indices);
    kxwriter::Bytes t_bytes = t_modules[1].builder->Write();
    TQScriptModuleRef t_module = nullptr;
    ASSERT_TRUE(TQScriptCreateModuleFromBytes(t_bytes.data(), uindex_t(t_bytes.size()), t_module));
    // Counted from the end because test.two declares C, D and E in that order: count - 1 is E,
    // count - 2 is D and count - 3 is C. Adding a declaration to that source after C shifts this
    // offset.
    TQScriptDefinition *t_c = t_module->record.definitions[t_module->record.definition_count - 3];
    // The binding is the entry number alone in decimal text, the same 2 that C has in t_expected.
    EXPECT_EQ(vmtest::Text(reinterpret_cast<TQScriptForeignHandlerDefinition *>(t_c)->binding), "2");
    TQScriptReleaseModule(t_module);
}

// Three ways for the assignment to fail: two natives asking for one entry, an entry outside the
// table, and no entry left.
TEST(ModuleWriterTableTest, RefusesTakenFixedEntriesAndAFullTable)
{
    std::vector<const kxwriter::Native *> t_table;
    std::map<std::string, uint32_t> t_indices;
    std::string t_message;
    // Both natives ask for entry 1 of 4. A comes first and gets it, so the message names B.
    std::vector<kxwriter::ModuleSource> t_clash =
        TwoModules("foreign handler A() returns nothing binds to native standin at 1\n",
                   "foreign handler B() returns nothing binds to native standin at 1\n");
    EXPECT_FALSE(kxwriter::AssignNativeIndices(t_clash, 4, t_table, t_indices, t_message));
    EXPECT_NE(t_message.find("entry 1 of B is taken"), std::string::npos) << t_message;

    // A table of 4 has the entries 0 to 3, so 4 is the first number outside it. The second module
    // has no natives and plays no part.
    std::vector<kxwriter::ModuleSource> t_outside =
        TwoModules("foreign handler A() returns nothing binds to native standin at 4\n", "");
    EXPECT_FALSE(kxwriter::AssignNativeIndices(t_outside, 4, t_table, t_indices, t_message));

    // The single entry goes to B although A is declared earlier, because fixed entries are placed
    // before open ones. That leaves nothing for A, and the message names A.
    std::vector<kxwriter::ModuleSource> t_full =
        TwoModules("foreign handler A() returns nothing binds to native standin\n",
                   "foreign handler B() returns nothing binds to native standin at 0\n");
    EXPECT_FALSE(kxwriter::AssignNativeIndices(t_full, 1, t_table, t_indices, t_message));
    EXPECT_NE(t_message.find("full at A"), std::string::npos) << t_message;
}

// Takes source text all the way to a running instance. Instantiate reads, writes, loads and
// instantiates, Call runs a handler by name, and the instances stay in m_instances until TearDown.
class ModuleWriterTest : public VmTest
{
protected:
    // Reads, writes and loads the source; the instance is released with the
    // module.
    TQScriptInstanceRef Instantiate(const std::string &text)
    {
        kxwriter::ModuleSource t_source;
        std::string t_message;
        EXPECT_TRUE(ReadSource(text, t_source, t_message)) << t_message;
        // A failed EXPECT does not stop the function, so the builder is tested before it is used.
        // The test receives null and has to check for it.
        if (t_source.builder == nullptr)
            return nullptr;
        TQScriptModuleRef t_module = Load(t_source.builder->Write());
        EXPECT_NE(t_module, nullptr) << TakeMessage();
        if (t_module == nullptr)
            return nullptr;
        // Comes before the instance is made from the module. A failure is recorded with the VM's
        // message, and the function carries on.
        EXPECT_TRUE(TQScriptEnsureModuleIsUsable(t_module)) << TakeMessage();
        TQScriptInstanceRef t_instance = nullptr;
        EXPECT_TRUE(TQScriptCreateInstanceOfModule(t_module, t_instance)) << TakeMessage();
        m_instances.push_back(t_instance);
        return t_instance;
    }
    void TearDown() override
    {
        // The instances go before the base class tears down, because they were made from modules
        // that its Load returned.
        for (TQScriptInstanceRef t_instance : m_instances)
            TQScriptReleaseInstance(t_instance);
        VmTest::TearDown();
    }

    // Takes over one reference to each argument and releases it after the call, so a caller passes
    // values it owns or has retained. The result belongs to the caller, who releases it.
    TQValueRef Call(TQScriptInstanceRef instance, const char *handler, std::vector<TQValueRef> arguments = {})
    {
        TQValueRef t_result = nullptr;
        EXPECT_TRUE(TQScriptCallHandlerOfInstance(instance, TQNAME(handler), arguments.data(),
                                                  uindex_t(arguments.size()), t_result))
            << TakeMessage();
        for (TQValueRef t_argument : arguments)
            TQValueRelease(t_argument);
        return t_result;
    }

private:
    // Holds the reference from each TQScriptCreateInstanceOfModule call until TearDown gives it
    // back.
    std::vector<TQScriptInstanceRef> m_instances;
};

TEST_F(ModuleWriterTest, AssembledBranchesLoopsAndWideOperandsRun)
{
    // Pick jumps forward over one of two returns, Nest jumps backward in a loop, and Wide needs a
    // high register and a long operand list. The text stops inside Wide, whose last instructions
    // are generated below.
    std::string t_text = "module test.writer\n"
                         "handler Pick(in pFlag as Boolean) returns String\n"
                         "  jumpiffalse pFlag, no\n"
                         "  assignconstant %1, \"yes\"\n"
                         "  return %1\n"
                         "label no\n"
                         "  assignconstant %1, \"no\"\n"
                         "  return %1\n"
                         "end handler\n"
                         "handler Nest() returns List\n"
                         "  local Flag as Boolean\n"
                         "  local Items as List\n"
                         "  assignconstant Flag, true\n"
                         "  assignlist Items\n"
                         "label again\n"
                         "  assignlist Items, Items\n"
                         "  jumpiffalse Flag, done\n"
                         "  assignconstant Flag, false\n"
                         "  jump again\n"
                         "label done\n"
                         "  return Items\n"
                         "end handler\n"
                         "handler Wide() returns List\n"
                         "  assignconstant %300, 7\n";
    // Builds one instruction with %1 as its destination and %300 repeated twenty times, so the
    // list gets 20 elements that all come from the same register.
    std::string t_list = "  assignlist %1";
    for (int i = 0; i < 20; i++)
        t_list += ", %300";
    t_text += t_list + "\n  return %1\nend handler\n";
    TQScriptInstanceRef t_instance = Instantiate(t_text);
    ASSERT_NE(t_instance, nullptr);

    // Retained because Call releases its arguments. Without it each call would take away a
    // reference to the shared constant that this test does not own.
    TQValueRef t_yes = Call(t_instance, "Pick", {TQValueRetain(kTQTrue)});
    EXPECT_EQ(vmtest::Text(static_cast<TQStringRef>(t_yes)), "yes");
    TQValueRef t_no = Call(t_instance, "Pick", {TQValueRetain(kTQFalse)});
    EXPECT_EQ(vmtest::Text(static_cast<TQStringRef>(t_no)), "no");

    // The backward jump runs the wrapping twice: [[[]]].
    TQValueRef t_nested = Call(t_instance, "Nest");
    // Items starts as []. The first pass makes it [[]] while Flag is still true, then clears Flag
    // and jumps back. The second pass makes it [[[]]], and the cleared Flag leads to done.
    ASSERT_NE(t_nested, nullptr);
    TQProperListRef t_outer = static_cast<TQProperListRef>(t_nested);
    ASSERT_EQ(TQProperListGetLength(t_outer), 1u);
    // The fetched element is not released here, so it is used only while t_nested is alive. The
    // loop at the end releases the outer list alone.
    TQProperListRef t_inner = static_cast<TQProperListRef>(TQProperListFetchElementAtIndex(t_outer, 0));
    ASSERT_EQ(TQProperListGetLength(t_inner), 1u);
    EXPECT_EQ(TQProperListGetLength(static_cast<TQProperListRef>(TQProperListFetchElementAtIndex(t_inner, 0))), 0u);

    // Twenty operands take the counted form; register 300 a two-byte varint.
    TQValueRef t_wide = Call(t_instance, "Wide");
    ASSERT_NE(t_wide, nullptr);
    EXPECT_EQ(TQProperListGetLength(static_cast<TQProperListRef>(t_wide)), 20u);
    for (TQValueRef t_value : {t_yes, t_no, t_nested, t_wide})
        TQValueRelease(t_value);
}

// The interface keeps what an importing module needs: the constant loses its value, the handler
// loses its body, and the use line and the private variable disappear.
TEST_F(ModuleWriterTest, InterfaceLinesAreWhatTheModuleWrites)
{
    kxwriter::ModuleSource t_source;
    std::string t_message;
    ASSERT_TRUE(ReadSource("module test.face\n"
                           "use __builtin__\n"
                           "variable Count as optional Number\n"
                           "constant Greeting is \"hi\"\n"
                           "handler type Visit(in pItem as any, inout xTally as Number) returns nothing\n"
                           "private variable Hidden as String\n"
                           "handler Get() returns optional Number\n"
                           "  fetch %0, Count\n"
                           "  return %0\n"
                           "end handler\n",
                           t_source, t_message))
        << t_message;
    std::vector<std::string> t_expected = {
        "import module test.face",
        "variable Count as optional Number",
        "constant Greeting",
        "handler type Visit(in pItem as any, inout xTally as Number) returns nothing",
        "handler Get() returns optional Number",
        "end module",
    };
    // Compares the whole vector, so a surplus line or a changed order fails as well as a missing
    // line.
    EXPECT_EQ(t_source.interface_lines, t_expected);
}

}  // namespace
