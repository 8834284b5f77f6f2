#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "test-support.h"

namespace
{
using tq_test::Describe;
using tq_test::MakeName;
using tq_test::ToStd;

// The message of the pending error, which is cleared; empty when none.
std::string TakePendingMessage()
{
    TQErrorRef t_error = nullptr;
    if (!TQErrorCatch(t_error))
        return "";
    std::string t_text = ToStd(TQErrorGetMessage(t_error));
    TQValueRelease(t_error);
    return t_text;
}

TQTypeInfoRef Named(const char *text)
{
    TQNameRef t_name = MakeName(text);
    TQTypeInfoRef t_type = nullptr;
    EXPECT_TRUE(TQNamedTypeInfoCreate(t_name, t_type));
    TQValueRelease(t_name);
    return t_type;
}

TQTypeInfoRef Optional(TQTypeInfoRef base)
{
    TQTypeInfoRef t_type = nullptr;
    EXPECT_TRUE(TQOptionalTypeInfoCreate(base, t_type));
    return t_type;
}

TQTypeInfoRef Handler(std::initializer_list<TQHandlerTypeFieldInfo> parameters, TQTypeInfoRef return_type)
{
    TQTypeInfoRef t_type = nullptr;
    EXPECT_TRUE(TQHandlerTypeInfoCreate(parameters.begin(), index_t(parameters.size()), return_type, t_type));
    return t_type;
}

TQTypeInfoRef Custom(const char *name, TQTypeInfoRef base)
{
    TQValueCustomCallbacks t_callbacks = {};
    TQNameRef t_name = MakeName(name);
    TQTypeInfoRef t_type = nullptr;
    EXPECT_TRUE(TQNamedCustomTypeInfoCreate(t_name, base, &t_callbacks, t_type));
    TQValueRelease(t_name);
    return t_type;
}

using TypeInfoTest = tq_test::ResetErrorTest;

TEST_F(TypeInfoTest, BuiltinTypesAreNamedTypesBoundToTheirKinds)
{
    struct Row
    {
        TQTypeInfoRef type;
        const char *name;
        uint32_t kind;
    } const t_rows[] = {
        {kTQNullTypeInfo, "kestrix.lang.undefined", 0}, {kTQBooleanTypeInfo, "kestrix.lang.boolean", 1},
        {kTQNumberTypeInfo, "kestrix.lang.number", 2},  {kTQNameTypeInfo, "kestrix.lang.name", 3},
        {kTQStringTypeInfo, "kestrix.lang.string", 4},  {kTQDataTypeInfo, "kestrix.lang.data", 5},
        {kTQArrayTypeInfo, "kestrix.lang.array", 6},    {kTQListTypeInfo, "kestrix.lang.stringlist", 7},
        {kTQSetTypeInfo, "kestrix.lang.set", 8},        {kTQProperListTypeInfo, "kestrix.lang.list", 9},
        {kTQAnyTypeInfo, "kestrix.lang.any", 255},
    };
    for (const Row &t_row : t_rows)
    {
        SCOPED_TRACE(t_row.name);
        ASSERT_NE(t_row.type, nullptr);
        ASSERT_TRUE(TQTypeInfoIsNamed(t_row.type));
        EXPECT_EQ(ToStd(TQNameGetString(TQNamedTypeInfoGetName(t_row.type))), t_row.name);
        EXPECT_EQ(TQTypeInfoGetKind(TQNamedTypeInfoGetBoundTypeInfo(t_row.type)), t_row.kind);
        EXPECT_EQ(Describe(t_row.type), std::string("<type: ") + t_row.name + ">");

        // Creating the named type again hands out the same record.
        TQTypeInfoRef t_again = Named(t_row.name);
        EXPECT_EQ(t_again, t_row.type);
        TQValueRelease(t_again);
    }
    EXPECT_EQ(TQNumberTypeInfo(), kTQNumberTypeInfo);
    EXPECT_EQ(TQValueGetTypeInfo(kTQZero), kTQNumberTypeInfo);
}

TEST_F(TypeInfoTest, ErrorTypesMadeBeforeStartUpAreUsable)
{
    ASSERT_TRUE(TQTypeInfoIsNamed(kTQGenericErrorTypeInfo));
    EXPECT_TRUE(TQTypeInfoIsError(TQNamedTypeInfoGetBoundTypeInfo(kTQGenericErrorTypeInfo)));
    EXPECT_EQ(ToStd(TQErrorTypeInfoGetMessage(kTQGenericErrorTypeInfo)), "%{reason}");
    EXPECT_EQ(ToStd(TQNameGetString(TQErrorTypeInfoGetDomain(kTQGenericErrorTypeInfo))), "runtime");
}

TEST_F(TypeInfoTest, OptionalOfOptionalIsTheOptional)
{
    TQTypeInfoRef t_optional = Optional(kTQNumberTypeInfo);
    TQTypeInfoRef t_again = Optional(kTQNumberTypeInfo);
    TQTypeInfoRef t_nested = Optional(t_optional);
    EXPECT_EQ(t_again, t_optional);
    EXPECT_EQ(t_nested, t_optional);
    EXPECT_EQ(TQOptionalTypeInfoGetBaseTypeInfo(t_optional), kTQNumberTypeInfo);
    EXPECT_EQ(TQValueGetRetainCount(t_optional), 3u);

    std::string t_description = Describe(t_optional);
    EXPECT_EQ(t_description.rfind("<type: optional unnamed[", 0), 0u) << t_description;
    EXPECT_EQ(t_description.back(), '>');
    TQValueRelease(t_nested);
    TQValueRelease(t_again);
    TQValueRelease(t_optional);
}

TEST_F(TypeInfoTest, RecordTypesAreNeverSharedHandlerTypesAre)
{
    TQNameRef t_x = MakeName("x");
    TQRecordTypeFieldInfo t_fields[] = {{t_x, kTQNumberTypeInfo}, {nullptr, nullptr}};
    TQTypeInfoRef t_first = nullptr, t_second = nullptr;
    ASSERT_TRUE(TQRecordTypeInfoCreate(t_fields, 1, t_first));
    ASSERT_TRUE(TQRecordTypeInfoCreate(t_fields, -1, t_second));  // ends at the null name
    EXPECT_NE(t_first, t_second);
    EXPECT_FALSE(TQValueIsEqualTo(t_first, t_second));
    EXPECT_EQ(TQRecordTypeInfoGetFieldCount(t_second), 1u);
    EXPECT_EQ(TQRecordTypeInfoGetFieldName(t_second, 0), t_x);
    EXPECT_EQ(TQRecordTypeInfoGetFieldType(t_second, 0), kTQNumberTypeInfo);

    TQTypeInfoRef t_h1 = Handler({{kTQNumberTypeInfo, kTQHandlerParameterModeIn}}, kTQStringTypeInfo);
    TQTypeInfoRef t_h2 = Handler({{kTQNumberTypeInfo, kTQHandlerParameterModeIn}}, kTQStringTypeInfo);
    TQTypeInfoRef t_out = Handler({{kTQNumberTypeInfo, kTQHandlerParameterModeOut}}, kTQStringTypeInfo);
    TQTypeInfoRef t_foreign = nullptr;
    TQHandlerTypeFieldInfo t_parameter = {kTQNumberTypeInfo, kTQHandlerParameterModeIn};
    ASSERT_TRUE(TQForeignHandlerTypeInfoCreate(&t_parameter, 1, kTQStringTypeInfo, t_foreign));
    EXPECT_EQ(t_h1, t_h2);
    EXPECT_NE(t_h1, t_out);
    EXPECT_NE(t_h1, t_foreign);
    EXPECT_TRUE(TQHandlerTypeInfoIsForeign(t_foreign));
    EXPECT_FALSE(TQHandlerTypeInfoIsForeign(t_h1));

    for (TQValueRef t_value : {static_cast<TQValueRef>(t_first), static_cast<TQValueRef>(t_second),
                               static_cast<TQValueRef>(t_h1), static_cast<TQValueRef>(t_h2),
                               static_cast<TQValueRef>(t_out), static_cast<TQValueRef>(t_foreign),
                               static_cast<TQValueRef>(t_x)})
        TQValueRelease(t_value);
}

TEST_F(TypeInfoTest, VariadicParameterMustBeLastAndNotFirst)
{
    const TQHandlerTypeFieldInfo kIn = {kTQNumberTypeInfo, kTQHandlerParameterModeIn};
    const TQHandlerTypeFieldInfo kVariadic = {kTQStringTypeInfo, kTQHandlerParameterModeVariadic};
    struct Row
    {
        std::initializer_list<TQHandlerTypeFieldInfo> parameters;
        bool succeeds;
    } const t_rows[] = {
        {{kVariadic}, false},
        {{kVariadic, kIn}, false},
        {{kIn, kVariadic, kIn}, false},
        {{kIn, kVariadic}, true},
    };
    for (const Row &t_row : t_rows)
    {
        TQTypeInfoRef t_type = nullptr;
        bool t_result = TQHandlerTypeInfoCreate(t_row.parameters.begin(), index_t(t_row.parameters.size()),
                                                kTQNullTypeInfo, t_type);
        ASSERT_EQ(t_result, t_row.succeeds);
        if (!t_result)
        {
            EXPECT_EQ(TakePendingMessage(), "Variadic parameter cannot be first, and must be last");
            continue;
        }
        EXPECT_TRUE(TQHandlerTypeInfoIsVariadic(t_type));
        EXPECT_EQ(TQHandlerTypeInfoGetParameterCount(t_type), 1u);
        EXPECT_EQ(TQHandlerTypeInfoGetParameterType(t_type, 0), kTQNumberTypeInfo);

        // The variadic flag takes no part in identity: the first made wins.
        TQTypeInfoRef t_plain = Handler({kIn}, kTQNullTypeInfo);
        EXPECT_EQ(t_plain, t_type);
        TQValueRelease(t_plain);
        TQValueRelease(t_type);
    }
}

TEST_F(TypeInfoTest, NamedTypesShareByExactName)
{
    TQTypeInfoRef t_a = Named("test.Shared");
    TQTypeInfoRef t_b = Named("test.Shared");
    TQTypeInfoRef t_upper = Named("TEST.SHARED");
    TQTypeInfoRef t_empty1 = Named("");
    TQTypeInfoRef t_empty2 = Named("");
    EXPECT_EQ(t_a, t_b);
    EXPECT_NE(t_a, t_upper);
    EXPECT_NE(t_empty1, t_empty2);
    EXPECT_FALSE(TQNamedTypeInfoIsBound(t_a));
    for (TQTypeInfoRef t_type : {t_a, t_b, t_upper, t_empty1, t_empty2})
        TQValueRelease(t_type);
}

TEST_F(TypeInfoTest, BindUnbindAndRebind)
{
    TQTypeInfoRef t_named = Named("test.Bindable");
    TQTypeInfoRef t_bound = nullptr;
    EXPECT_FALSE(TQNamedTypeInfoResolve(t_named, t_bound));
    EXPECT_EQ(TakePendingMessage(), "Can't resolve typeinfo: not bound");
    EXPECT_FALSE(TQNamedTypeInfoUnbind(t_named));
    EXPECT_EQ(TakePendingMessage(), "Can't unbind typeinfo: not bound");

    ASSERT_TRUE(TQNamedTypeInfoBind(t_named, kTQNumberTypeInfo));
    EXPECT_FALSE(TQNamedTypeInfoBind(t_named, kTQStringTypeInfo));
    EXPECT_EQ(TakePendingMessage(), "Can't bind typeinfo test.Bindable: already bound to <type: kestrix.lang.number>");
    ASSERT_TRUE(TQNamedTypeInfoResolve(t_named, t_bound));
    EXPECT_EQ(t_bound, kTQNumberTypeInfo);

    ASSERT_TRUE(TQNamedTypeInfoUnbind(t_named));
    EXPECT_FALSE(TQNamedTypeInfoIsBound(t_named));
    ASSERT_TRUE(TQNamedTypeInfoBind(t_named, kTQStringTypeInfo));
    EXPECT_EQ(TQNamedTypeInfoGetBoundTypeInfo(t_named), kTQStringTypeInfo);
    EXPECT_FALSE(TQErrorIsPending());
    TQValueRelease(t_named);
}

TEST_F(TypeInfoTest, BindingIntoACycleIsRefused)
{
    TQTypeInfoRef t_n = Named("test.CycleN");
    TQTypeInfoRef t_m = Named("test.CycleM");
    TQTypeInfoRef t_alias_of_m = nullptr;
    TQNameRef t_alias_name = MakeName("test.AliasOfM");
    ASSERT_TRUE(TQAliasTypeInfoCreate(t_alias_name, t_m, t_alias_of_m));
    TQTypeInfoRef t_optional_n = Optional(t_n);

    // Directly to itself.
    EXPECT_FALSE(TQNamedTypeInfoBind(t_n, t_n));
    EXPECT_EQ(TakePendingMessage(), "Can't bind typeinfo test.CycleN: binding would form a cycle");
    EXPECT_FALSE(TQNamedTypeInfoIsBound(t_n));

    // N -> alias -> M is fine; M -> optional N then closes the loop.
    ASSERT_TRUE(TQNamedTypeInfoBind(t_n, t_alias_of_m));
    EXPECT_FALSE(TQNamedTypeInfoBind(t_m, t_optional_n));
    EXPECT_EQ(TakePendingMessage(), "Can't bind typeinfo test.CycleM: binding would form a cycle");
    EXPECT_FALSE(TQNamedTypeInfoIsBound(t_m));

    // Through a custom type's base chain.
    TQTypeInfoRef t_base = Named("test.CycleBase");
    TQValueCustomCallbacks t_callbacks = {};
    TQTypeInfoRef t_custom = nullptr;
    ASSERT_TRUE(TQCustomTypeInfoCreate(t_base, &t_callbacks, t_custom));
    EXPECT_FALSE(TQNamedTypeInfoBind(t_base, t_custom));
    EXPECT_EQ(TakePendingMessage(), "Can't bind typeinfo test.CycleBase: binding would form a cycle");

    // The walks that would have looped end.
    EXPECT_EQ(TQTypeInfoGetDefault(t_n), nullptr);  // ends at unbound M
    EXPECT_FALSE(TQTypeInfoConforms(t_custom, kTQNumberTypeInfo));
    TakePendingMessage();

    ASSERT_TRUE(TQNamedTypeInfoUnbind(t_n));
    for (TQValueRef t_value : {static_cast<TQValueRef>(t_custom), static_cast<TQValueRef>(t_base),
                               static_cast<TQValueRef>(t_optional_n), static_cast<TQValueRef>(t_alias_of_m),
                               static_cast<TQValueRef>(t_alias_name), static_cast<TQValueRef>(t_m),
                               static_cast<TQValueRef>(t_n)})
        TQValueRelease(t_value);
}

TEST_F(TypeInfoTest, ResolutionStopsAtTheBoundType)
{
    TQTypeInfoRef t_optional = Optional(kTQNumberTypeInfo);
    TQTypeInfoRef t_named = Named("test.MaybeNumber");
    ASSERT_TRUE(TQNamedTypeInfoBind(t_named, t_optional));

    TQResolvedTypeInfo t_resolved;
    ASSERT_TRUE(TQTypeInfoResolve(t_named, t_resolved));
    EXPECT_FALSE(t_resolved.is_optional);
    EXPECT_EQ(t_resolved.named_type, t_named);
    EXPECT_EQ(t_resolved.type, t_optional);

    // An optional of an alias of a named type: the alias leaves no trace.
    TQNameRef t_alias_name = MakeName("test.Num");
    TQTypeInfoRef t_alias = nullptr;
    ASSERT_TRUE(TQAliasTypeInfoCreate(t_alias_name, kTQNumberTypeInfo, t_alias));
    TQTypeInfoRef t_optional_alias = Optional(t_alias);
    ASSERT_TRUE(TQTypeInfoResolve(t_optional_alias, t_resolved));
    EXPECT_TRUE(t_resolved.is_optional);
    EXPECT_EQ(t_resolved.named_type, kTQNumberTypeInfo);
    EXPECT_EQ(TQTypeInfoGetKind(t_resolved.type), 2u);

    ASSERT_TRUE(TQNamedTypeInfoUnbind(t_named));
    for (TQValueRef t_value : {static_cast<TQValueRef>(t_optional_alias), static_cast<TQValueRef>(t_alias),
                               static_cast<TQValueRef>(t_alias_name), static_cast<TQValueRef>(t_named),
                               static_cast<TQValueRef>(t_optional)})
        TQValueRelease(t_value);
}

TEST_F(TypeInfoTest, Conformance)
{
    TQTypeInfoRef t_optional_number = Optional(kTQNumberTypeInfo);
    TQTypeInfoRef t_base = Custom("test.ConformBase", kTQNullTypeInfo);
    TQTypeInfoRef t_derived = Custom("test.ConformDerived", t_base);
    TQNameRef t_x = MakeName("x");
    TQRecordTypeFieldInfo t_field = {t_x, kTQNumberTypeInfo};
    TQTypeInfoRef t_record = nullptr;
    ASSERT_TRUE(TQRecordTypeInfoCreate(&t_field, 1, t_record));
    TQTypeInfoRef t_record_optional = Optional(t_record);

    struct Row
    {
        const char *what;
        TQTypeInfoRef source;
        TQTypeInfoRef target;
        bool conforms;
    } const t_rows[] = {
        {"undefined to any", kTQNullTypeInfo, kTQAnyTypeInfo, false},
        {"undefined to optional", kTQNullTypeInfo, t_optional_number, true},
        {"string to number", kTQStringTypeInfo, kTQNumberTypeInfo, false},
        {"number to any", kTQNumberTypeInfo, kTQAnyTypeInfo, true},
        {"optional number to number", t_optional_number, kTQNumberTypeInfo, true},
        {"number to optional number", kTQNumberTypeInfo, t_optional_number, true},
        {"derived to base", t_derived, t_base, true},
        {"base to derived", t_base, t_derived, false},
        {"derived to number", t_derived, kTQNumberTypeInfo, false},
        {"record to itself", t_record, t_record, true},
        {"record to its optional", t_record, t_record_optional, false},
    };
    for (const Row &t_row : t_rows)
    {
        EXPECT_EQ(TQTypeInfoConforms(t_row.source, t_row.target), t_row.conforms) << t_row.what;
        EXPECT_FALSE(TQErrorIsPending()) << t_row.what;
    }

    for (TQValueRef t_value : {static_cast<TQValueRef>(t_record_optional), static_cast<TQValueRef>(t_record),
                               static_cast<TQValueRef>(t_x), static_cast<TQValueRef>(t_derived),
                               static_cast<TQValueRef>(t_base), static_cast<TQValueRef>(t_optional_number)})
        TQValueRelease(t_value);
}

TEST_F(TypeInfoTest, HandlerConformanceFollowsParameterModes)
{
    auto t_make = [](TQHandlerParameterMode mode, TQTypeInfoRef type) {
        return Handler({{type, mode}}, kTQNullTypeInfo);
    };
    struct Row
    {
        TQHandlerParameterMode source_mode;
        TQTypeInfoRef source_type;
        TQHandlerParameterMode target_mode;
        TQTypeInfoRef target_type;
        bool conforms;
    } const t_rows[] = {
        {kTQHandlerParameterModeIn, kTQNumberTypeInfo, kTQHandlerParameterModeIn, kTQAnyTypeInfo, true},
        {kTQHandlerParameterModeIn, kTQAnyTypeInfo, kTQHandlerParameterModeIn, kTQNumberTypeInfo, false},
        {kTQHandlerParameterModeOut, kTQAnyTypeInfo, kTQHandlerParameterModeOut, kTQNumberTypeInfo, true},
        {kTQHandlerParameterModeOut, kTQNumberTypeInfo, kTQHandlerParameterModeOut, kTQAnyTypeInfo, false},
        {kTQHandlerParameterModeInOut, kTQNumberTypeInfo, kTQHandlerParameterModeInOut, kTQAnyTypeInfo, false},
        {kTQHandlerParameterModeIn, kTQNumberTypeInfo, kTQHandlerParameterModeOut, kTQNumberTypeInfo, false},
    };
    for (const Row &t_row : t_rows)
    {
        TQTypeInfoRef t_source = t_make(t_row.source_mode, t_row.source_type);
        TQTypeInfoRef t_target = t_make(t_row.target_mode, t_row.target_type);
        EXPECT_EQ(TQTypeInfoConforms(t_source, t_target), t_row.conforms)
            << t_row.source_mode << " -> " << t_row.target_mode;
        TQValueRelease(t_source);
        TQValueRelease(t_target);
    }

    // Different counts, and a return type that does not conform.
    TQTypeInfoRef t_none = Handler({}, kTQNumberTypeInfo);
    TQTypeInfoRef t_one = t_make(kTQHandlerParameterModeIn, kTQNumberTypeInfo);
    TQTypeInfoRef t_returns_string = Handler({}, kTQStringTypeInfo);
    TQTypeInfoRef t_returns_any = Handler({}, kTQAnyTypeInfo);
    EXPECT_FALSE(TQTypeInfoConforms(t_none, t_one));
    EXPECT_FALSE(TQTypeInfoConforms(t_none, t_returns_string));
    EXPECT_TRUE(TQTypeInfoConforms(t_none, t_returns_any));
    for (TQTypeInfoRef t_type : {t_none, t_one, t_returns_string, t_returns_any})
        TQValueRelease(t_type);
}

TEST_F(TypeInfoTest, ConformanceWithAnUnboundTypeFails)
{
    TQTypeInfoRef t_unbound = Named("test.Unbound");
    EXPECT_FALSE(TQTypeInfoConforms(t_unbound, kTQNumberTypeInfo));
    EXPECT_EQ(TakePendingMessage(), "Can't resolve typeinfo: not bound");
    EXPECT_FALSE(TQTypeInfoConforms(kTQNumberTypeInfo, t_unbound));
    EXPECT_EQ(TakePendingMessage(), "Can't resolve typeinfo: not bound");
    TQValueRelease(t_unbound);
}

TEST_F(TypeInfoTest, Defaults)
{
    TQNameRef t_alias_name = MakeName("test.Count");
    TQTypeInfoRef t_alias = nullptr;
    ASSERT_TRUE(TQAliasTypeInfoCreate(t_alias_name, kTQNumberTypeInfo, t_alias));
    TQTypeInfoRef t_optional = Optional(kTQStringTypeInfo);
    TQRecordTypeFieldInfo t_no_fields = {nullptr, nullptr};
    TQTypeInfoRef t_record = nullptr;
    ASSERT_TRUE(TQRecordTypeInfoCreate(&t_no_fields, -1, t_record));
    TQTypeInfoRef t_unbound = Named("test.UnboundDefault");

    struct Row
    {
        const char *what;
        TQTypeInfoRef type;
        TQValueRef expected;
    } const t_rows[] = {
        {"undefined", kTQNullTypeInfo, kTQNull},
        {"boolean", kTQBooleanTypeInfo, kTQFalse},
        {"number", kTQNumberTypeInfo, kTQZero},
        {"name", kTQNameTypeInfo, kTQEmptyName},
        {"string", kTQStringTypeInfo, kTQEmptyString},
        {"data", kTQDataTypeInfo, kTQEmptyData},
        {"array", kTQArrayTypeInfo, kTQEmptyArray},
        {"string list", kTQListTypeInfo, kTQEmptyList},
        {"set", kTQSetTypeInfo, kTQEmptySet},
        {"list", kTQProperListTypeInfo, kTQEmptyProperList},
        {"any", kTQAnyTypeInfo, nullptr},
        {"alias of number", t_alias, kTQZero},
        {"optional", t_optional, kTQNull},
        {"record", t_record, nullptr},
        {"unbound", t_unbound, nullptr},
    };
    for (const Row &t_row : t_rows)
        EXPECT_EQ(TQTypeInfoGetDefault(t_row.type), t_row.expected) << t_row.what;

    for (TQValueRef t_value : {static_cast<TQValueRef>(t_alias), static_cast<TQValueRef>(t_alias_name),
                               static_cast<TQValueRef>(t_optional), static_cast<TQValueRef>(t_record),
                               static_cast<TQValueRef>(t_unbound)})
        TQValueRelease(t_value);
}

TEST_F(TypeInfoTest, AliasesShareByCaselessNameAndTarget)
{
    TQNameRef t_lower = MakeName("test.alias");
    TQNameRef t_upper = MakeName("TEST.ALIAS");
    TQTypeInfoRef t_a = nullptr, t_b = nullptr, t_other_target = nullptr;
    ASSERT_TRUE(TQAliasTypeInfoCreate(t_lower, kTQNumberTypeInfo, t_a));
    ASSERT_TRUE(TQAliasTypeInfoCreate(t_lower, kTQNumberTypeInfo, t_b));
    ASSERT_TRUE(TQAliasTypeInfoCreate(t_lower, kTQStringTypeInfo, t_other_target));
    EXPECT_EQ(t_a, t_b);
    EXPECT_NE(t_a, t_other_target);
    EXPECT_EQ(TQAliasTypeInfoGetName(t_a), t_lower);
    EXPECT_EQ(TQAliasTypeInfoGetTarget(t_a), kTQNumberTypeInfo);
    // Caselessly equal names hash apart (different name values): not shared.
    TQTypeInfoRef t_c = nullptr;
    ASSERT_TRUE(TQAliasTypeInfoCreate(t_upper, kTQNumberTypeInfo, t_c));
    EXPECT_NE(t_a, t_c);

    for (TQValueRef t_value : {static_cast<TQValueRef>(t_a), static_cast<TQValueRef>(t_b),
                               static_cast<TQValueRef>(t_c), static_cast<TQValueRef>(t_other_target),
                               static_cast<TQValueRef>(t_lower), static_cast<TQValueRef>(t_upper)})
        TQValueRelease(t_value);
}

}  // namespace
