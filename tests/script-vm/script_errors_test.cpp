// The run-time error types and the natives of "__builtin__".

#include "tests/script-vm/vm-test-support.h"

#include "foundation/typeinfo.h"

#include <gtest/gtest.h>

namespace vmtest
{
namespace
{

using ScriptErrorsTest = VmTest;

// Checks the run-time error types row by row against a table, then calls the natives directly with
// small values. Both tests lean on the VmTest fixture: its SetUp calls TQScriptCreateErrorTypes
// before the test body runs, and its TakeMessage turns a pending error into text and clears it.
TEST_F(ScriptErrorsTest, TheSixteenTypesHaveTheirNamesAndTexts)
{
    // A local table, so the type references are copied when the test body runs, after SetUp. At
    // namespace scope they would be copied before SetUp had created the types.
    const struct
    {
        TQTypeInfoRef type;
        const char *name;
        // The raw template, with its %{...} placeholders still in place. When an error is raised
        // they are filled in: "No handler %{handler} in module %{module}" becomes "No handler
        // missing in module test.calls" in the object tests.
        const char *message;
    } t_types[] = {
        {kTQScriptVariableUsedBeforeAssignedErrorTypeInfo, "kestrix.lang.VariableUsedBeforeAssignedError",
         "Variables must be assigned before being used - variable %{variable} in %{module}.%{handler}"},
        {kTQScriptReturnValueTypeErrorTypeInfo, "kestrix.lang.ReturnValueTypeError",
         "Value is not of correct type for return - expected type %{type} when returning from %{module}.%{handler}"},
        {kTQScriptVariableValueTypeErrorTypeInfo, "kestrix.lang.VariableValueTypeError",
         "Value is not of correct type for assignment to variable - expected type %{type} for assigning to variable "
         "%{variable} in %{module}.%{handler}"},
        {kTQScriptArgumentValueTypeErrorTypeInfo, "kestrix.lang.ArgumentValueTypeError",
         "Value is not of correct type for passing as argument - expected type %{type} for passing to parameter "
         "%{parameter} of %{module}.%{handler}"},
        {kTQScriptNotABooleanValueErrorTypeInfo, "kestrix.lang.NotABooleanValueError", "Value is not a boolean"},
        {kTQScriptNotAStringValueErrorTypeInfo, "kestrix.lang.NotAStringValueError", "Value is not a string"},
        {kTQScriptWrongNumberOfArgumentsErrorTypeInfo, "kestrix.lang.WrongNumberOfArgumentsError",
         "Wrong number of arguments passed to handler %{module}.%{handler}"},
        {kTQScriptForeignHandlerBindingErrorTypeInfo, "kestrix.lang.ForeignHandlerBindingError",
         "Unable to bind foreign handler %{module}.%{handler}"},
        {kTQScriptPolymorphicHandlerBindingErrorTypeInfo, "kestrix.lang.PolymorphicHandlerBindingError",
         "Unable to bind appropriate handler"},
        {kTQScriptNoMatchingHandlerErrorTypeInfo, "kestrix.lang.NoMatchingHandlerError",
         "No matching handler for arguments with types (%{types}) - possible handlers (%{handlers})"},
        {kTQScriptCannotSetReadOnlyPropertyErrorTypeInfo, "kestrix.lang.CannotSetReadOnlyPropertyError",
         "Cannot set read-only property %{module}.%{property}"},
        {kTQScriptPropertyUsedBeforeAssignedErrorTypeInfo, "kestrix.lang.PropertyUsedBeforeAssignedError",
         "Properties must be set before begin used - property %{module}.%{property}"},
        {kTQScriptPropertyValueTypeErrorTypeInfo, "kestrix.lang.PropertyValueTypeError",
         "Value is not of correct type for setting property - expected type %{type} for setting property "
         "%{module}.%{property}"},
        {kTQScriptNotAHandlerValueErrorTypeInfo, "kestrix.lang.NotAHandlerValueError", "Value is not a handler"},
        {kTQScriptHandlerNotFoundErrorTypeInfo, "kestrix.lang.HandlerNotFoundError",
         "No handler %{handler} in module %{module}"},
        {kTQScriptPropertyNotFoundErrorTypeInfo, "kestrix.lang.PropertyNotFoundError",
         "No property %{property} in module %{module}"},
    };
    for (const auto &t_type : t_types)
    {
        // These two checks assert because the getters below need a named type. A failure ends the
        // whole test, so later rows go unchecked.
        ASSERT_NE(t_type.type, nullptr) << t_type.name;
        ASSERT_TRUE(TQTypeInfoIsNamed(t_type.type)) << t_type.name;
        EXPECT_EQ(TQNamedTypeInfoGetName(t_type.type), TQNAME(t_type.name));
        EXPECT_EQ(Text(TQErrorTypeInfoGetMessage(t_type.type)), t_type.message) << t_type.name;
        EXPECT_EQ(TQErrorTypeInfoGetDomain(t_type.type), TQNAME("runtime")) << t_type.name;
    }
}

TEST_F(ScriptErrorsTest, BuiltinNativesCountAndCompare)
{
    // The counter is changed in place: 3, 2, 1, 0 with a true result each time. The fourth call
    // returns false and leaves 0 rather than wrapping round to the largest uint32_t.
    uint32_t t_counter = 3;
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(TQScriptBuiltinRepeatCounted(&t_counter));
    EXPECT_FALSE(TQScriptBuiltinRepeatCounted(&t_counter));
    EXPECT_EQ(t_counter, 0u);
    // Both limits are inclusive: counting up to 2 still runs at 2 and stops at 3, counting down to
    // 2 still runs at 2 and stops at 1.
    EXPECT_TRUE(TQScriptBuiltinRepeatUpToCondition(2, 2));
    EXPECT_FALSE(TQScriptBuiltinRepeatUpToCondition(3, 2));
    EXPECT_TRUE(TQScriptBuiltinRepeatDownToCondition(2, 2));
    EXPECT_FALSE(TQScriptBuiltinRepeatDownToCondition(1, 2));
    // The step is added in both directions, so counting down takes a negative step: 1.5 + -2 is
    // -0.5. These values are exact in binary, which lets EXPECT_EQ compare them.
    EXPECT_EQ(TQScriptBuiltinRepeatUpToIterate(1.5, 2), 3.5);
    EXPECT_EQ(TQScriptBuiltinRepeatDownToIterate(1.5, -2), -0.5);
    // Throwing is reported by a false result with the error left pending. TakeMessage must come
    // second, to fetch and clear it.
    EXPECT_FALSE(TQScriptBuiltinThrow(TQSTR("thrown")));
    EXPECT_EQ(TakeMessage(), "thrown");
}

}  // namespace
}  // namespace vmtest
