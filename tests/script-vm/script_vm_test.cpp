// Start-up and shut-down of the virtual machine. Each case runs in a fresh
// process of its own, so that the global list holds only its descriptors.

#include "tests/script-vm/vm-test-support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vmtest
{
namespace
{

int s_initialized = 0;
int s_finalized = 0;

bool CountInitialize()
{
    s_initialized++;
    return true;
}

void CountFinalize()
{
    s_finalized++;
}

bool FailInitialize()
{
    return false;
}

Bytes Module(const char *name, const char *dependency)
{
    ModuleBuilder b(name);
    if (dependency != nullptr)
        b.Dependency(dependency);
    b.ForeignType("TQAnyTypeInfo");
    return b.Write();
}

bool IsUsable(const char *name)
{
    TQScriptModuleRef t_module = nullptr;
    return TQScriptLookupModule(TQNAME(name), t_module) && (t_module->flags & kTQScriptModuleFlagUsable) != 0;
}

// Registers the descriptors, starts and stops the machine; exits 0 when
// everything went as described.
void StartAndStop()
{
    static const Bytes s_base = Module("test.base", nullptr);
    static const Bytes s_user = Module("test.user", "test.base");
    static const Bytes s_lost = Module("test.lost", "test.nowhere");
    static const Bytes s_failing = Module("test.failing", nullptr);
    static TQScriptBuiltinModuleDescriptor s_descriptors[] = {
        {nullptr, nullptr, s_user.data(), uint32_t(s_user.size()), CountInitialize, CountFinalize, nullptr, 0},
        {nullptr, nullptr, s_base.data(), uint32_t(s_base.size()), CountInitialize, CountFinalize, nullptr, 0},
        {nullptr, nullptr, s_lost.data(), uint32_t(s_lost.size()), CountInitialize, CountFinalize, nullptr, 0},
        {nullptr, nullptr, s_failing.data(), uint32_t(s_failing.size()), FailInitialize, CountFinalize, nullptr, 0},
    };
    for (TQScriptBuiltinModuleDescriptor &t_descriptor : s_descriptors)
        TQScriptRegisterBuiltinModule(&t_descriptor);
    // A loader set before start-up is removed by it.
    TQScriptSetLoadLibraryCallback([](TQScriptModuleRef, TQStringRef, TQSLibraryRef &) { return false; });
    if (TQScriptGetOwnLibrary() != nullptr || !TQScriptInitialize())
        exit(2);
    if (TQScriptGetLoadLibraryCallback() != nullptr || TQScriptGetOwnLibrary() == nullptr)
        exit(7);
#if !defined(_WIN32)
    // Lookups in the program's own library see what the program sees; a
    // Windows program exports nothing of its C library.
    if (TQSLibraryLookupSymbol(TQScriptGetOwnLibrary(), TQSTR("malloc")) == nullptr)
        exit(7);
#endif
    // Modules that cannot be made usable stay so; the others are.
    if (!IsUsable("test.base") || !IsUsable("test.user") || IsUsable("test.lost") || IsUsable("test.failing"))
        exit(3);
    if (s_initialized != 2 || TQErrorIsPending())
        exit(4);
    int t_visited = 0;
    if (!TQScriptForEachBuiltinModule(
            [](void *context, TQScriptModuleRef) {
                ++*static_cast<int *>(context);
                return true;
            },
            &t_visited) ||
        t_visited != 4)
        exit(5);
    TQScriptFinalize();
    TQScriptModuleRef t_left = nullptr;
    if (TQScriptLookupModule(TQNAME("test.base"), t_left) || s_finalized != 4 || TQScriptGetOwnLibrary() != nullptr)
        exit(6);
    exit(0);
}

void StartWithADamagedImage()
{
    static const uint8_t s_damaged[] = {'K', 'X', 2, 0, 0};
    static TQScriptBuiltinModuleDescriptor s_descriptor = {
        nullptr, nullptr, s_damaged, sizeof(s_damaged), CountInitialize, CountFinalize, nullptr, 0};
    TQScriptRegisterBuiltinModule(&s_descriptor);
    exit(TQScriptInitialize() ? 1 : 0);
}

// A run that looks a built-in module up late: nothing is read at start-up,
// the first lookup reads it and what it depends on, and its errors come when
// it is used.
void UseBuiltinsLate()
{
    static const Bytes s_base = Module("test.base", nullptr);
    static const Bytes s_user = Module("test.user", "test.base");
    static const Bytes s_failing = Module("test.failing", nullptr);
    // Header and name intact, the rest of the record cut off.
    static const Bytes s_whole = Module("test.cut", nullptr);
    static const Bytes s_cut(s_whole.begin(), s_whole.begin() + 4 + 1 + 1 + 8 + 1);
    static const Bytes s_outside = Module("test.outside", "test.user");
    static const Bytes s_impostor = Module("TEST.FAILING", nullptr);
    static TQScriptBuiltinModuleDescriptor s_descriptors[] = {
        {nullptr, nullptr, s_base.data(), uint32_t(s_base.size()), CountInitialize, CountFinalize, nullptr, 0},
        {nullptr, nullptr, s_user.data(), uint32_t(s_user.size()), CountInitialize, CountFinalize, nullptr, 0},
        {nullptr, nullptr, s_failing.data(), uint32_t(s_failing.size()), FailInitialize, CountFinalize, nullptr, 0},
        {nullptr, nullptr, s_cut.data(), uint32_t(s_cut.size()), CountInitialize, CountFinalize, nullptr, 0},
    };
    for (TQScriptBuiltinModuleDescriptor &t_descriptor : s_descriptors)
        TQScriptRegisterBuiltinModule(&t_descriptor);
    if (!TQScriptInitialize() || s_initialized != 0 || s_descriptors[0].module != nullptr)
        exit(2);

    // A module from outside that needs a built-in one reads it, and its
    // dependency, when it is made usable.
    TQScriptModuleRef t_outside = nullptr;
    if (!TQScriptCreateModuleFromBytes(s_outside.data(), uindex_t(s_outside.size()), t_outside) ||
        s_initialized != 0 || !TQScriptEnsureModuleIsUsable(t_outside))
        exit(3);
    if (s_initialized != 2 || !IsUsable("Test.Base") || s_descriptors[2].module != nullptr)
        exit(4);

    // A module from outside cannot take the name of one not read yet; the
    // built-in one is read, stays unusable and says why when it is used.
    TQScriptModuleRef t_impostor = nullptr;
    if (TQScriptCreateModuleFromBytes(s_impostor.data(), uindex_t(s_impostor.size()), t_impostor) ||
        VmTest::TakeMessage() != "module already loaded" || s_descriptors[2].module == nullptr ||
        IsUsable("test.failing") || TQErrorIsPending())
        exit(5);
    if (TQScriptEnsureModuleIsUsable(s_descriptors[2].module) || !TQErrorIsPending())
        exit(6);
    TQErrorReset();

    // A damaged image is reported when it is first looked up, and again after.
    TQScriptModuleRef t_cut = nullptr;
    for (int t_round = 0; t_round < 2; t_round++)
        if (TQScriptLookupModule(TQNAME("test.cut"), t_cut) || VmTest::TakeMessage().empty())
            exit(7);
    if (TQScriptForEachBuiltinModule([](void *, TQScriptModuleRef) { return true; }, nullptr) ||
        VmTest::TakeMessage().empty())
        exit(8);
    TQScriptModuleRef t_none = nullptr;
    if (TQScriptLookupModule(TQNAME("test.nowhere"), t_none) || TQErrorIsPending())
        exit(9);

    TQScriptReleaseModule(t_outside);
    TQScriptFinalize();
    // Only what was read is finalised.
    if (s_finalized != 3 || TQScriptLookupModule(TQNAME("test.base"), t_none))
        exit(10);
    exit(0);
}

TEST(ScriptVmTest, StartUpLoadsEveryModuleAndGoesOnPastUnusableOnes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartAndStop(), ::testing::ExitedWithCode(0), "");
}

TEST(ScriptVmTest, ABuiltinModuleIsReadWhenFirstUsed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(UseBuiltinsLate(), ::testing::ExitedWithCode(0), "");
}

TEST(ScriptVmTest, ADamagedImageFailsStartUp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartWithADamagedImage(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vmtest
