/*
 * Tests how the engine turns a library name into a path and loads it. SetUp finds the system's
 * math library, Link places symlinks to it in temporary folders, Map names a path for a library,
 * and Loads reports whether a name opens. Since the links exist only where a test puts them,
 * success or failure shows which folder was searched. The mapping, the application folder and the
 * current folder belong to the whole process, so TearDown resets them.
 */
#include "engine/runtime/native-code.h"

#include "engine/runtime/globals.h"
#include "foundation/foundation.h"
#include "tests/support/platform-fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

TQStringRef Str(const std::string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(text.data()), uindex_t(text.size()),
                                        kTQStringEncodingUTF8, false, t_string));
    return t_string;
}

// A real library to stand in for the ones the engine loads: links to it
// under other names show which path the loader chose.
class NativeCode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Library values need the system layer, started once per process.
        static const bool s_system = TQSInitialize();
        ASSERT_TRUE(s_system);
        m_saved_system = g_system_interface;
        m_saved_folder = g_application_folder;
        g_system_interface = &m_system;

        // Found through the system's own search. The path reported for it becomes the target of
        // the links.
        TQSLibraryRef t_math = TQEngineLoadNativeLibraryWithCString("libm.so.6");
        ASSERT_NE(t_math, nullptr);
        char *t_path = TQEngineCopyLibraryPathUTF8(t_math);
        ASSERT_NE(t_path, nullptr);
        m_library = t_path;
        TQMemoryDeallocate(t_path);
        TQEngineReleaseLibrary(t_math);

        ASSERT_TRUE(testsupport::MakeTempFolder("native-code", m_root));
        m_app = m_root + "/app";
        m_cwd = m_root + "/cwd";
        ASSERT_EQ(mkdir(m_app.c_str(), 0700), 0);
        ASSERT_EQ(mkdir(m_cwd.c_str(), 0700), 0);
        // Relative names are resolved against this folder from here on. The fixture owns the
        // string and releases it in TearDown.
        g_application_folder = Str(m_app);
        char t_saved_cwd[4096];
        ASSERT_NE(getcwd(t_saved_cwd, sizeof(t_saved_cwd)), nullptr);
        m_saved_cwd = t_saved_cwd;
    }

    void TearDown() override
    {
        TQEngineSetLibraryMapping(nullptr);
        TQValueRelease(g_application_folder);
        g_application_folder = m_saved_folder;
        g_system_interface = m_saved_system;
        // A test may have moved into m_cwd, so the process goes back before that tree is removed.
        ASSERT_EQ(chdir(m_saved_cwd.c_str()), 0);
        ASSERT_TRUE(testsupport::RemoveFolder(m_root));
    }

    // Creates missing parent folders first. symlink fails on a path that already exists, so a test
    // can use each path only once.
    void Link(const std::string &path)
    {
        std::string t_folder = path.substr(0, path.rfind('/'));
        std::string t_command = "mkdir -p '" + t_folder + "'";
        ASSERT_EQ(system(t_command.c_str()), 0);
        ASSERT_EQ(symlink(m_library.c_str(), path.c_str()), 0) << path;
    }

    // Sets a mapping with a single entry. An empty path is allowed and counts as no entry.
    void Map(const char *name, const std::string &path)
    {
        TQArrayRef t_mapping = nullptr;
        ASSERT_TRUE(TQArrayCreateMutable(t_mapping));
        TQStringRef t_path = Str(path);
        ASSERT_TRUE(TQArrayStoreValue(t_mapping, false, TQNAME(name), t_path));
        TQValueRelease(t_path);
        TQEngineSetLibraryMapping(t_mapping);
        TQValueRelease(t_mapping);
    }

    // Whether the name loads; a load never leaves a pending error.
    bool Loads(const char *name)
    {
        TQStringRef t_name = Str(name);
        TQSLibraryRef t_library = TQEngineLoadNativeLibrary(t_name);
        TQValueRelease(t_name);
        EXPECT_FALSE(TQErrorIsPending()) << name;
        bool t_loaded = t_library != nullptr;
        if (t_loaded)
        {
            // Finding cos shows that the handle really is the linked math library.
            EXPECT_NE(TQEngineLookupLibrarySymbolWithCString(t_library, "cos"), nullptr);
        }
        TQEngineReleaseLibrary(t_library);
        return t_loaded;
    }

    testsupport::PlatformSystemInterface m_system;
    std::string m_library;
    std::string m_root;
    std::string m_app;
    std::string m_cwd;

private:
    TQSystemInterface *m_saved_system = nullptr;
    TQStringRef m_saved_folder = nullptr;
    std::string m_saved_cwd;
};

TEST_F(NativeCode, SuffixIsAddedOnlyWhenTheLeafHasNoExtension)
{
    Link(m_app + "/ext.so");
    Link(m_app + "/dir.d/inner.so");
    Link(m_app + "/plain.so.6");
    EXPECT_TRUE(Loads("./ext"));
    EXPECT_TRUE(Loads("./ext.so"));
    // The "." before the last "/" does not count.
    EXPECT_TRUE(Loads("./dir.d/inner"));
    // The leaf already has an extension, so nothing is added. By contrast, plain becomes plain.so,
    // which has no link here.
    EXPECT_TRUE(Loads("./plain.so.6"));
    EXPECT_FALSE(Loads("./plain"));
    // An absolute name is used as given.
    EXPECT_TRUE(Loads((m_app + "/ext").c_str()));
}

TEST_F(NativeCode, MappingChoosesThePath)
{
    Link(m_app + "/sub/ext.so");
    // The entry is found under ext although the name asked for is ./ext. There is no ext.so
    // directly in the application folder yet, so only the mapping can make this load.
    Map("ext", m_library);
    EXPECT_TRUE(Loads("./ext"));
    // A mapped path follows the same rules as a name: it gains .so and is looked up in the
    // application folder.
    Map("ext", "./sub/ext");
    EXPECT_TRUE(Loads("./ext"));
    // An empty mapping is no mapping: the application folder has no ext.so.
    Map("ext", "");
    EXPECT_FALSE(Loads("./ext"));
    Link(m_app + "/ext.so");
    EXPECT_TRUE(Loads("./ext"));
}

// Relative names never reach the current folder, whoever controls it.
TEST_F(NativeCode, CurrentFolderIsNeverSearched)
{
    Link(m_cwd + "/ext.so");
    Link(m_cwd + "/sub/ext.so");
    // Both links now lie under the current folder and nowhere else, so any load that worked here
    // would have come from it.
    ASSERT_EQ(chdir(m_cwd.c_str()), 0);
    EXPECT_FALSE(Loads("./ext"));
    EXPECT_FALSE(Loads("sub/ext"));
    Map("ext", "sub/ext");
    EXPECT_FALSE(Loads("./ext"));

    // The mapping is still set, so this one link serves both names: sub/ext directly and ./ext by
    // way of the mapping.
    Link(m_app + "/sub/ext.so");
    EXPECT_TRUE(Loads("sub/ext"));
    EXPECT_TRUE(Loads("./ext"));
}

TEST_F(NativeCode, CStringEntryFallsBackToTheApplicationFolder)
{
    EXPECT_EQ(TQEngineLoadNativeLibraryWithCString("no-such-library-anywhere"), nullptr);
    EXPECT_FALSE(TQErrorIsPending());

    // The link exists only in the application folder, so a load shows that this folder was tried
    // with .so added.
    Link(m_app + "/kwxonly.so");
    TQSLibraryRef t_library = TQEngineLoadNativeLibraryWithCString("kwxonly");
    EXPECT_NE(t_library, nullptr);
    TQEngineReleaseLibrary(t_library);

    // Null is valid input for all three calls, so callers need no check after a failed load.
    EXPECT_EQ(TQEngineLookupLibrarySymbolWithCString(nullptr, "cos"), nullptr);
    EXPECT_EQ(TQEngineCopyLibraryPathUTF8(nullptr), nullptr);
    TQEngineReleaseLibrary(nullptr);
}

}  // namespace
