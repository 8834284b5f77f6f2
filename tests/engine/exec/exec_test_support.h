// What the tests of the platform-facing operations share: strings from UTF-8
// text, and a fixture with the platform's system interface, execution errors
// and "the result" of the test's own, secure mode off.
#pragma once

#include "engine/runtime/globals.h"
#include "engine/runtime/secure-mode.h"
#include "engine/script/error-list.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "platform/linux/posix-system.h"

#include <gtest/gtest.h>

#include <string>

namespace exectest
{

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

    TQPosixSystemInterface m_system;

private:
    TQSystemInterface *m_saved_system = nullptr;
    TQErrorList *m_saved_errors = nullptr;
    TQVariable *m_saved_result = nullptr;
    uint32_t m_saved_mask = 0;
};

}  // namespace exectest
