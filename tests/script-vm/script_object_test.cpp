// Modules and instances: sharing, properties, calls by name, handler values,
// host hooks and reading several modules from one stream.

#include "tests/script-vm/vm-test-support.h"

#include "foundation/handler.h"
#include "foundation/number.h"
#include "foundation/properlist.h"

#include <gtest/gtest.h>

namespace vmtest
{
namespace
{

// Runs modules and instances through one small sample module. Sample writes it as bytes,
// LoadUsable loads it and makes it usable, and the tests then create instances and get, set or
// call by name. The fixture releases modules loaded through Load in TearDown, while instances and
// fetched values are released by the tests themselves. Host hooks are global to the machine, so
// the test that sets them also removes them.
constexpr uint32_t kAny = 0, kNumber = 1, kNothing = 2;

// The order here fixes the type indices: kAny is 0, kNumber 1 and kNothing 2. It has to run before
// anything else is added to the builder, or those constants would point at other definitions.
void AddTypes(ModuleBuilder &b)
{
    for (const char *t_binding : {"TQAnyTypeInfo", "TQNumberTypeInfo", "TQNullTypeInfo"})
        b.ForeignType(t_binding);
}

// A module with a number variable "count" behind the property "Count", a
// read-only property, one without a getter, a handler-typed variable that has
// no default, and a handler "get" returning the count.
Bytes Sample(const char *name, uint32_t kind)
{
    ModuleBuilder b(name, kind);
    AddTypes(b);
    uint32_t t_count = b.Variable(kNumber, "count");
    uint32_t t_callback = b.Variable(b.HandlerType({}, kAny), "callback");
    // Property takes the getter, then the setter, each as a definition index plus one. Index 0 is
    // a real definition, so the plain 0 is free to mean "none": a variable at index 3 is passed as
    // 4.
    b.Export("Count", b.Property(t_count + 1, t_count + 1, "Count"));
    b.Export("Fixed", b.Property(t_count + 1, 0, "Fixed"));
    b.Export("Blind", b.Property(0, t_count + 1, "Blind"));
    b.Export("Callback", b.Property(t_callback + 1, t_callback + 1, "Callback"));
    // Fetch loads the variable into register 0 and Return hands that register back.
    uint32_t t_get = b.Handler(b.HandlerType({}, kNumber), "get",
                               Code().Op(kTQScriptOpcodeFetch, {0, t_count}).Op(kTQScriptOpcodeReturn, {0}));
    b.Export("get", t_get);
    // The getter is the handler "get", so reading this property runs script code. It returns the
    // count itself, not double: with a count of 7, "Twice" is 7.
    b.Export("Twice", b.Property(t_get + 1, 0, "Twice"));
    return b.Write();
}

class ScriptObjectTest : public VmTest
{
protected:
    // Returns null when loading fails, but still returns the module when only making it usable
    // fails. It uses EXPECT because GoogleTest's fatal assertions need a function returning void.
    // The fixture owns the module, so callers don't release it.
    TQScriptModuleRef LoadUsable(const Bytes &bytes)
    {
        TQScriptModuleRef t_module = Load(bytes);
        EXPECT_NE(t_module, nullptr) << TakeMessage();
        if (t_module != nullptr)
        {
            EXPECT_TRUE(TQScriptEnsureModuleIsUsable(t_module)) << TakeMessage();
        }
        return t_module;
    }
};

TEST_F(ScriptObjectTest, InstancesAreSharedExceptForWidgets)
{
    TQScriptModuleRef t_library = LoadUsable(Sample("test.library", kTQScriptModuleKindLibrary));
    TQScriptModuleRef t_widget = LoadUsable(Sample("test.widget", kTQScriptModuleKindWidget));
    TQScriptInstanceRef t_first = nullptr, t_second = nullptr;
    ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_library, t_first));
    ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_library, t_second));
    EXPECT_EQ(t_first, t_second);
    // Each create call adds a reference to the one shared instance, so both releases below are
    // needed before it goes away.
    EXPECT_EQ(t_first->header.references, 2u);

    TQNumberRef t_five = nullptr;
    ASSERT_TRUE(TQNumberCreateWithInteger(5, t_five));
    // Set as "count" and read back as "Count": property names are found whatever their case.
    ASSERT_TRUE(TQScriptSetPropertyOfInstance(t_first, TQNAME("count"), t_five));
    TQScriptReleaseInstance(t_first);
    TQScriptReleaseInstance(t_second);
    // Every holder let go: the next instance starts from the defaults.
    ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_library, t_first));
    TQValueRef t_value = nullptr;
    ASSERT_TRUE(TQScriptGetPropertyOfInstance(t_first, TQNAME("Count"), t_value));
    EXPECT_EQ(t_value, kTQZero);
    TQValueRelease(t_value);
    TQScriptReleaseInstance(t_first);
    TQValueRelease(t_five);

    TQScriptInstanceRef t_a = nullptr, t_b = nullptr;
    ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_widget, t_a));
    ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_widget, t_b));
    EXPECT_NE(t_a, t_b);
    TQScriptReleaseInstance(t_a);
    TQScriptReleaseInstance(t_b);

    TQScriptModuleRef t_found = nullptr;
    // Module names ignore case as well. The module found is only borrowed, so it is not released
    // here.
    ASSERT_TRUE(TQScriptLookupModule(TQNAME("TEST.LIBRARY"), t_found));
    EXPECT_EQ(t_found, t_library);
}

TEST_F(ScriptObjectTest, PropertiesGetAndSetWithTheirErrors)
{
    TQScriptModuleRef t_module = LoadUsable(Sample("test.props", kTQScriptModuleKindPlain));
    TQScriptInstanceRef t_instance = nullptr;
    ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_module, t_instance));
    TQNumberRef t_seven = nullptr;
    ASSERT_TRUE(TQNumberCreateWithInteger(7, t_seven));
    ASSERT_TRUE(TQScriptSetPropertyOfInstance(t_instance, TQNAME("count"), t_seven));
    TQValueRef t_value = nullptr;
    ASSERT_TRUE(TQScriptGetPropertyOfInstance(t_instance, TQNAME("Twice"), t_value)) << TakeMessage();
    EXPECT_TRUE(TQValueIsEqualTo(t_value, t_seven));
    TQValueRelease(t_value);

    EXPECT_FALSE(TQScriptSetPropertyOfInstance(t_instance, TQNAME("Count"), TQSTR("seven")));
    // The first 61 characters are the fixed part of the message up to "expected ". The type and
    // property that follow are left out of the comparison.
    EXPECT_EQ(TakeMessage().substr(0, 61), "Value is not of correct type for setting property - expected ");
    // A refused value must leave the old one in place, so the count is still 7.
    ASSERT_TRUE(TQScriptGetPropertyOfInstance(t_instance, TQNAME("Count"), t_value));
    EXPECT_TRUE(TQValueIsEqualTo(t_value, t_seven));
    TQValueRelease(t_value);

    // A property without a getter is reported as not found when read. The first four messages
    // repeat the name as the caller spelled it, while the last uses the declared spelling,
    // "Callback".
    const struct
    {
        bool set;
        const char *property;
        const char *message;
    } t_cases[] = {
        {true, "fixed", "Cannot set read-only property test.props.fixed"},
        {true, "nothing", "No property nothing in module test.props"},
        {false, "nothing", "No property nothing in module test.props"},
        {false, "blind", "No property blind in module test.props"},
        {false, "callback", "Properties must be set before begin used - property test.props.Callback"},
    };
    for (const auto &t_case : t_cases)
    {
        // Every row is expected to fail, so no value comes back to be released.
        bool t_success = t_case.set ? TQScriptSetPropertyOfInstance(t_instance, TQNAME(t_case.property), t_seven)
                                    : TQScriptGetPropertyOfInstance(t_instance, TQNAME(t_case.property), t_value);
        EXPECT_FALSE(t_success) << t_case.property;
        EXPECT_EQ(TakeMessage(), t_case.message);
    }
    TQValueRelease(t_seven);
    TQScriptReleaseInstance(t_instance);
}

TEST_F(ScriptObjectTest, HandlersAreCalledByName)
{
    TQScriptModuleRef t_module = LoadUsable(Sample("test.calls", kTQScriptModuleKindPlain));
    TQScriptInstanceRef t_instance = nullptr;
    ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_module, t_instance));
    TQValueRef t_result = nullptr;
    EXPECT_FALSE(TQScriptCallHandlerOfInstance(t_instance, TQNAME("missing"), nullptr, 0, t_result));
    EXPECT_EQ(TakeMessage(), "No handler missing in module test.calls");
    // The lenient call treats a missing handler as success with a null result, where the strict
    // call above raises an error.
    ASSERT_TRUE(TQScriptCallHandlerOfInstanceIfFound(t_instance, TQNAME("missing"), nullptr, 0, t_result));
    EXPECT_EQ(t_result, kTQNull);
    TQValueRelease(t_result);
    ASSERT_TRUE(TQScriptCallHandlerOfInstanceIfFound(t_instance, TQNAME("GET"), nullptr, 0, t_result));
    EXPECT_EQ(t_result, kTQZero);
    TQValueRelease(t_result);
    TQScriptReleaseInstance(t_instance);
}

TEST_F(ScriptObjectTest, HandlerValuesDescribeThemselvesAndOutliveNoInstance)
{
    TQScriptModuleRef t_module = LoadUsable(Sample("test.values", kTQScriptModuleKindWidget));
    TQScriptInstanceRef t_instance = nullptr;
    ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_module, t_instance));
    // The last argument limits the lookup to handlers.
    TQScriptDefinition *t_get = TQScriptModuleLookupExport(t_module, TQNAME("get"), kTQScriptDefinitionKindHandler);
    ASSERT_NE(t_get, nullptr);
    TQHandlerRef t_value = nullptr;
    ASSERT_TRUE(TQScriptInstanceFetchHandlerValue(t_instance, t_get, t_value));
    TQHandlerRef t_again = nullptr;
    ASSERT_TRUE(TQScriptInstanceFetchHandlerValue(t_instance, t_get, t_again));
    // The instance keeps the handler value it made, so a second fetch gives the same one. Neither
    // fetch hands over a reference.
    EXPECT_EQ(t_value, t_again);
    EXPECT_TRUE(TQScriptIsScriptHandlerValue(t_value));
    TQStringRef t_description = nullptr;
    ASSERT_TRUE(TQValueCopyDescription(t_value, t_description));
    EXPECT_EQ(Text(t_description), "test.values.get()");
    TQValueRelease(t_description);

    TQValueRef t_result = nullptr;
    ASSERT_TRUE(TQHandlerInvoke(t_value, nullptr, 0, t_result)) << TakeMessage();
    EXPECT_EQ(t_result, kTQZero);
    TQValueRelease(t_result);

    // The extra reference keeps the value alive past its instance. Without it, the invocation
    // below would use a value that went away with the instance.
    TQValueRetain(t_value);
    TQScriptReleaseInstance(t_instance);
    EXPECT_FALSE(TQHandlerInvoke(t_value, nullptr, 0, t_result));
    EXPECT_EQ(TakeMessage(), "handler value of a destroyed instance");
    TQValueRelease(t_value);
}

int s_before_calls = 0;
int s_after_calls = 0;

// The result is handed to After as its word. A host pointer of 0x1000 gives 0x1001, so After can
// tell that it got the same host and the word from Before.
uintptr_t Before(TQScriptInstanceRef, void *host)
{
    s_before_calls++;
    return reinterpret_cast<uintptr_t>(host) + 1;
}

void After(TQScriptInstanceRef, void *host, uintptr_t word)
{
    EXPECT_EQ(word, reinterpret_cast<uintptr_t>(host) + 1);
    s_after_calls++;
}

TEST_F(ScriptObjectTest, HostHooksSurroundWidgetCallsEvenFailingOnes)
{
    TQScriptModuleRef t_widget = LoadUsable(Sample("test.hooked", kTQScriptModuleKindWidget));
    TQScriptModuleRef t_plain = LoadUsable(Sample("test.unhooked", kTQScriptModuleKindPlain));
    TQScriptSetHostHooks(Before, After);
    TQScriptInstanceRef t_instance = nullptr;
    ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_widget, t_instance));
    int t_host = 0;
    TQScriptSetInstanceHostPointer(t_instance, &t_host);
    TQValueRef t_result = nullptr;
    // "get" takes no parameters, so one argument makes the call fail. Both hooks must still have
    // run once.
    TQValueRef t_extra[] = {kTQNull};
    EXPECT_FALSE(TQScriptCallHandlerOfInstance(t_instance, TQNAME("get"), t_extra, 1, t_result));
    EXPECT_EQ(TakeMessage(), "Wrong number of arguments passed to handler test.hooked.get");
    EXPECT_EQ(s_before_calls, 1);
    EXPECT_EQ(s_after_calls, 1);
    TQScriptReleaseInstance(t_instance);

    ASSERT_TRUE(TQScriptCreateInstanceOfModule(t_plain, t_instance));
    ASSERT_TRUE(TQScriptCallHandlerOfInstance(t_instance, TQNAME("get"), nullptr, 0, t_result));
    TQValueRelease(t_result);
    // The count stays at 1 because calls on a plain module don't go through the hooks.
    EXPECT_EQ(s_before_calls, 1);
    TQScriptReleaseInstance(t_instance);
    // The hooks outlast the instance, so they are removed for the tests that follow.
    TQScriptSetHostHooks(nullptr, nullptr);
}

TEST_F(ScriptObjectTest, ModulesBackToBackReadAsOneArray)
{
    Bytes t_bytes = Sample("test.first", 0);
    Bytes t_second = Sample("test.second", 0);
    t_bytes.insert(t_bytes.end(), t_second.begin(), t_second.end());
    {
        // The inner scope ends the array's life, which releases both modules. Their names must be
        // free again before the same bytes are read below, as a name already loaded is refused.
        TQScriptModuleArray t_modules;
        ASSERT_TRUE(TQScriptCreateModulesFromBytes(t_bytes.data(), uindex_t(t_bytes.size()), t_modules));
        ASSERT_EQ(t_modules.count, 2u);
        EXPECT_EQ(TQScriptGetNameOfModule(t_modules.modules[1]), TQNAME("test.second"));
    }
    TQScriptModuleRef t_gone = nullptr;
    EXPECT_FALSE(TQScriptLookupModule(TQNAME("test.first"), t_gone));

    TQScriptModuleArray t_cut;
    EXPECT_FALSE(TQScriptCreateModulesFromBytes(t_bytes.data(), uindex_t(t_bytes.size() - 3), t_cut));
    TQErrorReset();
    // Dropping three bytes damages only the second module. The call fails, yet the first module
    // stays in the array.
    EXPECT_EQ(t_cut.count, 1u);
    TQScriptModuleArray t_empty;
    // No bytes at all is an error, not an empty array.
    EXPECT_FALSE(TQScriptCreateModulesFromBytes(t_bytes.data(), 0, t_empty));
    TQErrorReset();
}

TEST_F(ScriptObjectTest, QueriesNeedAUsableModule)
{
    // Loaded without being made usable: querying a property's types fails in this state, but
    // listing the names already works.
    TQScriptModuleRef t_module = Load(Sample("test.query", 0));
    ASSERT_NE(t_module, nullptr);
    TQTypeInfoRef t_getter = nullptr, t_setter = nullptr;
    EXPECT_FALSE(TQScriptQueryPropertyOfModule(t_module, TQNAME("count"), t_getter, t_setter));
    TQProperListRef t_names = nullptr;
    ASSERT_TRUE(TQScriptListPropertyNamesOfModule(t_module, t_names));
    // Count, Fixed, Blind, Callback and Twice; the exported handler "get" is not a property.
    // Adding a property to Sample changes this number.
    EXPECT_EQ(TQProperListGetLength(t_names), 5u);
    TQValueRelease(t_names);
    ASSERT_TRUE(TQScriptEnsureModuleIsUsable(t_module));
    ASSERT_TRUE(TQScriptQueryPropertyOfModule(t_module, TQNAME("fixed"), t_getter, t_setter));
    EXPECT_EQ(t_getter, TQNumberTypeInfo());
    // A null setter type marks a read-only property.
    EXPECT_EQ(t_setter, nullptr);
    ASSERT_TRUE(TQScriptQueryPropertyOfModule(t_module, TQNAME("twice"), t_getter, t_setter));
    // Here the type comes from the return type of the getter handler, not from a variable.
    EXPECT_EQ(t_getter, TQNumberTypeInfo());
}

}  // namespace
}  // namespace vmtest
