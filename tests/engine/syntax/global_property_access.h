// Reading and setting global properties as a property expression does:
// find the row, then the typed fetch or store, in a context of its own.
#pragma once

#include "engine/boot/engine-life.h"
#include "engine/objects/object/property-types.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "engine/syntax/global-properties.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <string>

inline std::string GlobalText(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

class GlobalPropertyFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQPredefinedNamesCreate());
        TQEngineInitializeGlobals();
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ASSERT_TRUE(TQVariableLookupGlobal(TQNAME("TQresult"), TQresult));
        ASSERT_TRUE(TQVariableLookupGlobal(TQNAME("TQdialogdata"), g_dialogdata_variable));
    }
    void TearDown() override
    {
        TQresult = nullptr;
        g_dialogdata_variable = nullptr;
        TQVariableDestroyAllGlobals();
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = nullptr;
        TQEngineInitializeGlobals();
        TQPredefinedNamesRelease();
    }

    // The text read, or "<456>" when no row serves the read, or "<failed>".
    std::string Get(uint32_t id, const char *key = nullptr, bool effective = false)
    {
        ctxt.status = kTQExecStatusNormal;
        const TQPropertyInfo *t_row = TQGlobalPropertyFind(id, effective, key != nullptr);
        if (t_row == nullptr || t_row->getter.none == nullptr)
            return "<456>";
        TQPropertyTarget t_target{nullptr, 0, key != nullptr ? TQNAME(key) : nullptr};
        TQExecValue t_value = TQExecValueMakeNone();
        TQPropertyFetchTyped(ctxt, *t_row, t_target, t_value);
        if (ctxt.isFailed())
            return "<failed>";
        TQValueRef t_ref = nullptr;
        TQStringRef t_string = nullptr;
        std::string t_text = "<failed>";
        if (ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_ref) &&
            ctxt.convertToString(t_ref, t_string))
            t_text = GlobalText(t_string);
        if (t_string != nullptr)
            TQValueRelease(t_string);
        if (t_ref != nullptr)
            TQValueRelease(t_ref);
        TQExecValueFree(t_value);
        return t_text;
    }

    // True when the store succeeded; "<448>" cases answer false with no
    // code of the store's own.
    bool Set(uint32_t id, const char *text, const char *key = nullptr, bool effective = false)
    {
        ctxt.status = kTQExecStatusNormal;
        const TQPropertyInfo *t_row = TQGlobalPropertyFind(id, effective, key != nullptr);
        if (t_row == nullptr || t_row->setter.none == nullptr)
        {
            no_setter = true;
            return false;
        }
        no_setter = false;
        TQPropertyTarget t_target{nullptr, 0, key != nullptr ? TQNAME(key) : nullptr};
        TQExecValue t_value = TQExecValueMakeNone();
        EXPECT_TRUE(TQStringCreateWithCString(text, t_value.payload.stringref));
        t_value.type = kTQExecTypeString;
        TQPropertyStoreTyped(ctxt, *t_row, t_target, t_value);
        return !ctxt.isFailed();
    }

    // The codes recorded since the last call, "code;code".
    std::string Codes()
    {
        std::string t_codes = scripttest::ErrorCodes(TQExecErrors, ";");
        TQExecErrors->clear();
        return t_codes;
    }

    TQExecContext ctxt;
    bool no_setter = false;
};
