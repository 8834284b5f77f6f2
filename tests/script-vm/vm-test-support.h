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

// A system library with the C library's pow, by the name this system loads it by.
#if defined(_WIN32)
#define VMTEST_MATH_LIBRARY "msvcrt.dll"
#else
#define VMTEST_MATH_LIBRARY "libm.so.6"
#endif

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

// A module of exported foreign handlers and its one instance.
class ForeignHandlerTest : public VmTest
{
protected:
    struct Declaration
    {
        const char *name;
        std::vector<Parameter> parameters;
        uint32_t returns;
        std::string binding;
    };

    void TearDown() override
    {
        TQScriptReleaseInstance(m_instance);
        m_instance = nullptr;
        VmTest::TearDown();
    }

    // add_types declares the types first, in the order the declarations'
    // type indices count them; each handler is exported under its name.
    TQScriptModuleRef MakeWith(const char *name, void (*add_types)(ModuleBuilder &),
                               const std::vector<Declaration> &declarations)
    {
        ModuleBuilder t_builder(name);
        add_types(t_builder);
        for (const Declaration &t_declaration : declarations)
            t_builder.Export(t_declaration.name,
                             t_builder.ForeignHandler(t_builder.HandlerType(t_declaration.parameters,
                                                                            t_declaration.returns, true),
                                                      t_declaration.binding.c_str(), t_declaration.name));
        TQScriptModuleRef t_module = Load(t_builder.Write());
        EXPECT_NE(t_module, nullptr);
        EXPECT_TRUE(TQScriptEnsureModuleIsUsable(t_module)) << TakeMessage();
        TQScriptReleaseInstance(m_instance);
        m_instance = nullptr;
        EXPECT_TRUE(TQScriptCreateInstanceOfModule(t_module, m_instance));
        return t_module;
    }

    TQScriptDefinition *Definition(const char *name)
    {
        return TQScriptModuleLookupExport(TQScriptGetModuleOfInstance(m_instance), TQNAME(name), 0);
    }

    bool Call(const char *name, std::vector<TQValueRef> &x_arguments, TQValueRef &r_result)
    {
        r_result = nullptr;
        TQScriptDefinition *t_definition = Definition(name);
        EXPECT_NE(t_definition, nullptr) << name;
        return t_definition != nullptr &&
               TQScriptCallHandlerDefinitionOfInstance(m_instance, t_definition, x_arguments.data(),
                                                       uindex_t(x_arguments.size()), r_result);
    }

    static void Release(std::vector<TQValueRef> &x_values)
    {
        for (TQValueRef &t_value : x_values)
        {
            TQValueRelease(t_value);
            t_value = nullptr;
        }
    }

    TQScriptInstanceRef m_instance = nullptr;
};

}  // namespace vmtest
