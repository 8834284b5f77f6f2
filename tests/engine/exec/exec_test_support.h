// What the tests of the platform-facing operations share: strings from UTF-8
// text, and a fixture with the platform's system interface, execution errors
// and "the result" of the test's own, secure mode off.
#pragma once

#include "engine/runtime/globals.h"
#include "engine/runtime/secure-mode.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "tests/support/platform-fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace exectest
{

// A string's text as UTF-8, data's bytes as they are; "<none>" for no value.
inline std::string ValueText(TQValueRef value)
{
    if (value == nullptr)
        return "<none>";
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeData)
    {
        TQDataRef t_data = static_cast<TQDataRef>(value);
        return std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(t_data)), TQDataGetLength(t_data));
    }
    char *t_text = nullptr;
    if (TQValueGetTypeCode(value) != kTQValueTypeCodeString ||
        !TQStringConvertToUTF8String(static_cast<TQStringRef>(value), t_text))
        return "<not text>";
    std::string t_out(t_text);
    TQMemoryDeallocate(t_text);
    return t_out;
}

inline TQStringRef Str(const std::string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(text.data()), uindex_t(text.size()),
                                        kTQStringEncodingUTF8, false, t_string));
    return t_string;
}

// The ones before are put back when the test ends.
class SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved_system = g_system_interface;
        g_system_interface = &m_system;
        m_saved_errors = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        m_saved_result = TQresult;
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
        m_saved_mask = g_secure_mode_mask;
        g_secure_mode_mask = 0;
    }
    void TearDown() override
    {
        TQresult->destroy();
        TQresult = m_saved_result;
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = m_saved_errors;
        g_secure_mode_mask = m_saved_mask;
        g_system_interface = m_saved_system;
    }

    // "the result" as text; empty when it is not set.
    std::string Result()
    {
        if (TQresult->isUndefined())
            return "";
        TQStringRef t_text = nullptr;
        if (!ctxt.convertToString(TQresult->getValue(), t_text))
            return "<no text>";
        std::string t_out = ValueText(t_text);
        TQValueRelease(t_text);
        return t_out;
    }

    TQExecContext ctxt;
    testsupport::PlatformSystemInterface m_system;

private:
    TQSystemInterface *m_saved_system = nullptr;
    TQErrorList *m_saved_errors = nullptr;
    TQVariable *m_saved_result = nullptr;
    uint32_t m_saved_mask = 0;
};

// A SystemTest with a fresh folder of its own, "/tmp/<prefix>-XXXXXX".
class FolderTest : public SystemTest
{
protected:
    explicit FolderTest(const char *prefix) : m_prefix(prefix) {}

    void SetUp() override
    {
        SystemTest::SetUp();
        ASSERT_TRUE(testsupport::MakeTempFolder(m_prefix, m_folder));
    }
    void TearDown() override
    {
        SystemTest::TearDown();
        ASSERT_TRUE(testsupport::RemoveFolder(m_folder));
    }

    std::string Path(const std::string &leaf) const { return m_folder + "/" + leaf; }

    std::string m_folder;

private:
    const char *m_prefix;
};

}  // namespace exectest
