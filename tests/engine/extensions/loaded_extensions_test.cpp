// The list of loaded extension modules: module sets and their resource
// folders, and unloading only what nothing else holds.
#include "engine/extensions/loaded-extensions.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/file-services.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "script-vm/builtin-module.h"
#include "script-vm/script-vm.h"
#include "tests/support/platform-fixture.h"
#include "tools/module-writer/module-builder.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::string Utf8(TQStringRef string)
{
    char *t_chars = nullptr;
    if (string == nullptr || !TQStringConvertToUTF8String(string, t_chars))
        return "?";
    std::string t_text(t_chars);
    TQMemoryDeallocate(t_chars);
    return t_text;
}

class LoadedExtensions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQScriptCreateErrorTypes());
        m_saved_system = g_system_interface;
        g_system_interface = &m_system;
        m_saved_result = TQresult;
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
    }
    void TearDown() override
    {
        TQExtensionsFinalize();
        TQresult->destroy();
        TQresult = m_saved_result;
        g_system_interface = m_saved_system;
    }

    // Modules of the names, the first a library.
    void Create(const std::vector<const char *> &names)
    {
        std::vector<uint8_t> t_bytes;
        for (size_t i = 0; i < names.size(); i++)
        {
            kxwriter::ModuleBuilder t_builder(names[i], i == 0 ? kTQScriptModuleKindLibrary : kTQScriptModuleKindPlain);
            kxwriter::Bytes t_module = t_builder.Write();
            t_bytes.insert(t_bytes.end(), t_module.begin(), t_module.end());
        }
        ASSERT_TRUE(TQScriptCreateModulesFromBytes(t_bytes.data(), uindex_t(t_bytes.size()), m_modules));
    }

    std::string Result()
    {
        TQValueRef t_value = nullptr;
        if (TQresult->isUndefined() || !TQresult->copyValue(t_value))
            return "";
        std::string t_text = TQValueGetTypeCode(t_value) == kTQValueTypeCodeString
                                 ? Utf8(static_cast<TQStringRef>(t_value))
                                 : "?";
        TQValueRelease(t_value);
        return t_text;
    }

    static size_t Count()
    {
        size_t t_count = 0;
        for (TQLoadedExtension *t_entry = TQExtensionListFirst(); t_entry != nullptr; t_entry = t_entry->next)
            t_count++;
        return t_count;
    }

    TQScriptModuleArray m_modules;
    testsupport::PlatformSystemInterface m_system;
    TQSystemInterface *m_saved_system = nullptr;
    TQVariable *m_saved_result = nullptr;
};

TEST_F(LoadedExtensions, TheMainModuleAloneGetsAnEntryWithItsResourceFolder)
{
    ASSERT_NO_FATAL_FAILURE(Create({"com.test.lib", "COM.TEST.LIB.support"}));
    TQStringRef t_message = nullptr;
    ASSERT_TRUE(TQExtensionLoadModuleSet(m_modules, TQSTR("res"), t_message));
    EXPECT_EQ(t_message, nullptr);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(TQExtensionListFirst()->module, m_modules.modules[0]);
    EXPECT_NE(TQExtensionListFirst()->instance, nullptr);

    TQStringRef t_expected = nullptr, t_path = nullptr;
    ASSERT_TRUE(TQSystemResolvePath(TQSTR("res"), t_expected));
    ASSERT_TRUE(TQExtensionGetResourcePath(m_modules.modules[0], t_path));
    EXPECT_EQ(Utf8(t_path), Utf8(t_expected));
    TQValueRelease(t_path);
    TQValueRelease(t_expected);

    // A support module is no entry of its own.
    EXPECT_FALSE(TQExtensionGetResourcePath(m_modules.modules[1], t_path));
    TQErrorRef t_error = nullptr;
    ASSERT_TRUE(TQErrorCatch(t_error));
    EXPECT_EQ(Utf8(TQErrorGetMessage(t_error)), "module not loaded");
    TQValueRelease(t_error);
}

TEST_F(LoadedExtensions, ASupportModuleNamedOtherwiseLoadsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Create({"com.test.lib", "other.lib"}));
    TQStringRef t_message = nullptr;
    EXPECT_FALSE(TQExtensionLoadModuleSet(m_modules, nullptr, t_message));
    EXPECT_EQ(Utf8(t_message), "failed to load modules: support modules' names did not begin with 'com.test.lib'");
    if (t_message != nullptr)
        TQValueRelease(t_message);
    EXPECT_EQ(Count(), 0u);
}

TEST_F(LoadedExtensions, UnloadsOnlyWhatNothingElseHolds)
{
    ASSERT_NO_FATAL_FAILURE(Create({"com.test.held"}));
    TQStringRef t_message = nullptr;
    ASSERT_TRUE(TQExtensionLoadModuleSet(m_modules, nullptr, t_message));
    TQStringRef t_path = nullptr;
    ASSERT_TRUE(TQExtensionGetResourcePath(m_modules.modules[0], t_path));
    EXPECT_EQ(Utf8(t_path), "");
    TQValueRelease(t_path);

    // The set's own reference goes, as a script's load lets it go.
    TQScriptModuleRef t_module = m_modules.modules[0];
    TQScriptReleaseModule(t_module);
    m_modules.count = 0;
    TQScriptModuleRef t_other_holder = TQScriptRetainModule(t_module);
    TQExecContext t_context;
    TQExtensionUnload(t_context, TQSTR("COM.TEST.HELD"));
    EXPECT_EQ(Result(), "module in use");
    EXPECT_EQ(Count(), 1u);

    TQScriptReleaseModule(t_other_holder);
    TQExtensionUnload(t_context, TQSTR("com.test.held"));
    EXPECT_EQ(Count(), 0u);
    TQExtensionUnload(t_context, TQSTR("com.test.held"));
    EXPECT_EQ(Result(), "module not loaded");
}

// Two built-in modules of this program: a library, which the engine loads
// when it opens, and a plain module, which stays unread until looked up.
kxwriter::Bytes BuiltinBytes(const char *name, uint32_t kind)
{
    kxwriter::ModuleBuilder t_builder(name, kind);
    return t_builder.Write();
}

TEST_F(LoadedExtensions, OpeningLoadsTheBuiltInLibrariesAlone)
{
    static const kxwriter::Bytes s_library = BuiltinBytes("com.test.builtin.library", kTQScriptModuleKindLibrary);
    static const kxwriter::Bytes s_plain = BuiltinBytes("com.test.builtin.plain", kTQScriptModuleKindPlain);
    static TQScriptBuiltinModuleDescriptor s_descriptors[2] = {
        {nullptr, nullptr, s_library.data(), uint32_t(s_library.size()), nullptr, nullptr, nullptr, 0},
        {nullptr, nullptr, s_plain.data(), uint32_t(s_plain.size()), nullptr, nullptr, nullptr, 0},
    };
    TQScriptRegisterBuiltinModule(&s_descriptors[0]);
    TQScriptRegisterBuiltinModule(&s_descriptors[1]);
    ASSERT_TRUE(TQScriptInitialize());
    ASSERT_TRUE(TQExtensionsInitialize());
    EXPECT_EQ(TQScriptGetLoadLibraryCallback(), TQExtensionLoadLibraryForModule);
    // The test's library and the program's own built-in widget (the browser).
    ASSERT_EQ(Count(), 2u);
    TQLoadedExtension *t_library = nullptr, *t_widget = nullptr;
    for (TQLoadedExtension *t_entry = TQExtensionListFirst(); t_entry != nullptr; t_entry = t_entry->next)
        (Utf8(TQNameGetString(t_entry->name)) == "com.test.builtin.library" ? t_library : t_widget) = t_entry;
    ASSERT_NE(t_library, nullptr);
    EXPECT_NE(t_library->instance, nullptr);
    EXPECT_EQ(s_descriptors[1].module, nullptr);
    // A widget module is listed unread (reading it reads all it imports) and
    // takes its module when asked for by module.
    ASSERT_NE(t_widget, nullptr);
    EXPECT_EQ(t_widget->module, nullptr);
    TQScriptModuleRef t_module = nullptr;
    ASSERT_TRUE(TQScriptLookupModule(t_widget->name, t_module));
    TQStringRef t_path = nullptr;
    ASSERT_TRUE(TQExtensionGetResourcePath(t_module, t_path));
    TQValueRelease(t_path);
    EXPECT_EQ(t_widget->module, t_module);
    TQExtensionsFinalize();
    EXPECT_EQ(TQScriptGetLoadLibraryCallback(), nullptr);
    TQScriptFinalize();
}

}  // namespace
