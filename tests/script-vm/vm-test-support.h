// A fixture for virtual-machine tests: loads modules from bytes, releases
// them at the end, and reads the pending error's message.
#pragma once

#include "tests/script-vm/module-builder.h"

#include "script-vm/script-vm.h"

#include "foundation/error.h"
#include "foundation/string-encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vmtest
{

inline std::string Text(TQStringRef string)
{
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (string == nullptr || !TQStringConvertToUTF8(string, t_utf8, t_count))
        return "<none>";
    std::string t_text(t_utf8, t_count);
    TQMemoryDeallocate(t_utf8);
    return t_text;
}

class VmTest : public ::testing::Test
{
public:
    static VmTest &Current() { return *s_current; }

    // Loads a module and keeps it for the test; null when loading failed.
    TQScriptModuleRef Load(const Bytes &bytes)
    {
        TQScriptModuleRef t_module = nullptr;
        if (!TQScriptCreateModuleFromBytes(bytes.data(), uindex_t(bytes.size()), t_module))
            return nullptr;
        m_loaded.push_back(t_module);
        return t_module;
    }
    void Push(const Bytes &bytes) { EXPECT_NE(Load(bytes), nullptr) << TakeMessage(); }
    TQScriptModuleRef Loaded(size_t index) const { return index < m_loaded.size() ? m_loaded[index] : nullptr; }
    size_t Count() const { return m_loaded.size(); }
    void ReleaseLoaded()
    {
        while (!m_loaded.empty())
        {
            TQScriptReleaseModule(m_loaded.back());
            m_loaded.pop_back();
        }
    }

    // The pending error's message (cleared), or "" when none is pending.
    static std::string TakeMessage()
    {
        TQErrorRef t_error;
        if (!TQErrorCatch(t_error))
            return "";
        std::string t_message = Text(TQErrorGetMessage(t_error));
        TQValueRelease(t_error);
        return t_message;
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQScriptCreateErrorTypes());
        s_current = this;
    }
    void TearDown() override
    {
        ReleaseLoaded();
        TQErrorReset();
        TQScriptSetStepBudget(0);
        s_current = nullptr;
    }

private:
    static inline VmTest *s_current = nullptr;
    std::vector<TQScriptModuleRef> m_loaded;
};

}  // namespace vmtest
