// Special folders, path conversions, aliases, listings of the current folder,
// the registry and resource answers and the file layer's global properties,
// over real files and folders; and the system-interface wrappers beneath them.

#include "engine/exec/file-system.h"

#include "engine/exec/global-property-accessors.h"
#include "engine/exec/global-settings.h"
#include "engine/exec/system-environment.h"
#include "engine/runtime/file-handle.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/secure-mode.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "foundation/list.h"
#include "tests/support/platform-fixture.h"
#include "tests/engine/exec/exec_test_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// Hands the value's text out and releases it.
std::string Take(TQValueRef value)
{
    // ValueText copies the text into a std::string, so the value can be released straight
    // afterwards.
    std::string t_text = exectest::ValueText(value);
    TQValueRelease(value);
    return t_text;
}

std::string TakeList(TQListRef list)
{
    // The list is joined into one string and given up on the way, so the caller must not use it
    // again.
    TQStringRef t_text = nullptr;
    EXPECT_TRUE(TQListCopyAsStringAndRelease(list, t_text));
    return Take(t_text);
}

using exectest::Str;
using testsupport::WriteFile;

// Folder entries come in no promised order, so they are sorted before comparing. "." sorts before
// letters, which puts ".." first.
std::vector<std::string> SortedLines(const std::string &text)
{
    std::vector<std::string> t_lines;
    std::stringstream t_stream(text);
    std::string t_line;
    while (std::getline(t_stream, t_line))
        t_lines.push_back(t_line);
    std::sort(t_lines.begin(), t_lines.end());
    return t_lines;
}

// Runs each test with a fresh folder as the current folder, so that relative names resolve inside
// it. The current folder belongs to the whole process and has to be put back for the tests that
// follow.
class FileSystem : public exectest::FolderTest
{
protected:
    FileSystem() : exectest::FolderTest("file-system") {}

    void SetUp() override
    {
        // Read before the base set-up, so that the tear-down knows where to return to even if that
        // set-up fails.
        ASSERT_NE(getcwd(m_saved_folder, sizeof m_saved_folder), nullptr);
        exectest::FolderTest::SetUp();
        ASSERT_EQ(chdir(m_folder.c_str()), 0);
    }
    void TearDown() override
    {
        // Leaves the test's folder before the base class removes it; otherwise the process would
        // be left in a deleted folder.
        ASSERT_EQ(chdir(m_saved_folder), 0);
        exectest::FolderTest::TearDown();
    }

    // The codes recorded since the last call, and the context made fresh.
    std::string Failure()
    {
        std::string t_codes;
        if (ctxt.isFailed())
        {
            TQStringRef t_text = nullptr;
            EXPECT_TRUE(TQExecErrors->copyText(t_text));
            std::string t_all = Take(t_text);
            // Keeps what stands before the first comma, so a text that begins "679," gives "679".
            // "failed" stands for a context that failed without recording an error, and an empty
            // return for no failure at all.
            t_codes = t_all.empty() ? "failed" : t_all.substr(0, t_all.find(','));
        }
        TQExecErrors->clear();
        ctxt.status = kTQExecStatusNormal;
        // Marks the result so that later checks can tell a call that left it alone ("before") from
        // one that emptied it ("").
        TQResultSetCString(ctxt, "before");
        return t_codes;
    }

private:
    char m_saved_folder[PATH_MAX] = {};
};

TEST_F(FileSystem, SpecialFolderPaths)
{
    // The "Resources" row is answered from this global, so it gets a known value for the length of
    // the loop.
    TQStringRef t_saved_application = g_application_folder;
    g_application_folder = TQSTR("/opt/app");
    const struct
    {
        const char *name;
        const char *path;
        // An unknown folder is told through the result alone: the path is empty and no error is
        // raised. Success empties the result, which the second row shows, as the first row's
        // Failure call had left "before" there.
        const char *result;
    } kCases[] = {
        {"TEMPORARY", "/tmp", ""},
        {"Resources", "/opt/app", ""},
        {"documents", "", "folder not found"},
        {"nothing", "", "folder not found"},
    };
    for (const auto &t_case : kCases)
    {
        TQStringRef t_name = Str(t_case.name);
        TQStringRef t_path = nullptr;
        TQFilesEvalSpecialFolderPath(ctxt, t_name, t_path);
        EXPECT_EQ(Take(t_path), t_case.path) << t_case.name;
        // The result has to be read before Failure, which overwrites it.
        EXPECT_EQ(Result(), t_case.result) << t_case.name;
        EXPECT_EQ(Failure(), "") << t_case.name;
        TQValueRelease(t_name);
    }
    g_application_folder = t_saved_application;

    // Not reset here, as the base tear-down puts the old mask back.
    g_secure_mode_mask = kTQSecurityDisk;
    TQStringRef t_path = nullptr;
    TQFilesEvalSpecialFolderPath(ctxt, TQSTR("temporary"), t_path);
    EXPECT_EQ(t_path, nullptr);
    EXPECT_EQ(Failure(), "679");
}

TEST_F(FileSystem, PathConversionsAndAliases)
{
    WriteFile(Path("target"), "x");
    ASSERT_EQ(symlink(Path("target").c_str(), Path("alias").c_str()), 0);

    TQStringRef t_path = nullptr;
    // There is no folder "sub", so the ".." has to be resolved on the text of the path.
    TQFilesEvalLongFilePath(ctxt, TQSTR("sub/../target"), t_path);
    EXPECT_EQ(Take(t_path), Path("target"));
    EXPECT_EQ(Result(), "");
    // "x" does not exist either; converting a path does not require the file.
    TQFilesEvalShortFilePath(ctxt, TQSTR("./x"), t_path);
    EXPECT_EQ(Take(t_path), Path("x"));
    EXPECT_EQ(Failure(), "");

    TQStringRef t_alias = Str(Path("alias"));
    TQFilesEvalAliasReference(ctxt, t_alias, t_path);
    EXPECT_EQ(Take(t_path), Path("target"));
    EXPECT_EQ(Result(), "");

    g_secure_mode_mask = kTQSecurityDisk;
    // The three share one signature. t_path still holds its old pointer on entry, so the null
    // shows that a refused call writes its output.
    for (auto t_operation : {TQFilesEvalLongFilePath, TQFilesEvalShortFilePath, TQFilesEvalAliasReference})
    {
        t_operation(ctxt, t_alias, t_path);
        EXPECT_EQ(t_path, nullptr);
        EXPECT_EQ(Failure(), "679");
    }
    TQValueRelease(t_alias);
}

TEST_F(FileSystem, ListingsOfTheCurrentFolder)
{
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    WriteFile(Path("five"), "12345");
    // The process's umask affects the mode of a new file, so the mode is set outright for the 644
    // expected below.
    ASSERT_EQ(chmod(Path("five").c_str(), 0644), 0);
    // A group other than the owner's number shows which id each field holds.
    if (geteuid() == 0)
    {
        // Giving a file to another owner takes root. Other users keep their own ids, and the
        // expected text follows stat in either case.
        ASSERT_EQ(chown(Path("five").c_str(), 1234, 5678), 0);
    }
    struct stat t_status;
    // Comes after the changes of mode and owner, so that it sees the final values.
    ASSERT_EQ(stat(Path("five").c_str(), &t_status), 0);

    TQStringRef t_text = nullptr;
    TQFilesGetFiles(ctxt, t_text);
    EXPECT_EQ(Take(t_text), "five");
    TQFilesGetFolders(ctxt, t_text);
    // The parent folder is listed along with the real subfolders, but "." is not.
    EXPECT_EQ(SortedLines(Take(t_text)), (std::vector<std::string>{"..", "sub"}));
    TQFilesGetDetailedFiles(ctxt, t_text);
    // The fields are name, size, two empty ones, modification time, access time, an empty one,
    // user id, group id, octal mode and a last empty one. Empty fields keep their commas, so
    // positions stay fixed.
    EXPECT_EQ(Take(t_text), "five,5,,," + std::to_string(t_status.st_mtime) + "," + std::to_string(t_status.st_atime) +
                                ",," + std::to_string(t_status.st_uid) + "," + std::to_string(t_status.st_gid) +
                                ",644,");
    TQFilesGetDetailedFolders(ctxt, t_text);
    std::vector<std::string> t_folders = SortedLines(Take(t_text));
    ASSERT_EQ(t_folders.size(), 2u);
    EXPECT_EQ(t_folders[0], "..");
    // Only the name is compared, as a folder's size and times differ from one file system to
    // another.
    EXPECT_EQ(t_folders[1].substr(0, 4), "sub,");
    EXPECT_EQ(Failure(), "");

    g_secure_mode_mask = kTQSecurityDisk;
    TQFilesGetFiles(ctxt, t_text);
    EXPECT_EQ(t_text, nullptr);
    EXPECT_EQ(Failure(), "679");
}

TEST_F(FileSystem, RegistryAndResourcesAreNotSupported)
{
    TQValueRef t_value = nullptr;
    TQStringRef t_type = nullptr;
    TQFilesEvalQueryRegistryWithType(ctxt, TQSTR("HKEY_CURRENT_USER\\x"), t_value, t_type);
    EXPECT_EQ(Take(t_value), "");
    EXPECT_EQ(Take(t_type), "");
    EXPECT_EQ(Result(), "not supported");
    // Lack of support is told through the result and is not an execution error, so a script
    // carries on with empty values.
    EXPECT_EQ(Failure(), "");
    // Starts as true so that the false below must come from the call.
    bool t_done = true;
    TQFilesEvalSetRegistry(ctxt, TQSTR("k"), TQSTR("v"), t_done);
    EXPECT_FALSE(t_done);
    EXPECT_EQ(Result(), "not supported");
    TQStringRef t_names = nullptr;
    TQFilesEvalListRegistry(ctxt, TQSTR("k"), t_names);
    EXPECT_EQ(Take(t_names), "");
    EXPECT_EQ(Failure(), "");

    // Reading and writing are restricted separately; both refusals are 682.
    g_secure_mode_mask = kTQSecurityRegistryRead;
    TQFilesEvalQueryRegistry(ctxt, TQSTR("k"), t_value);
    EXPECT_EQ(t_value, nullptr);
    EXPECT_EQ(Failure(), "682");
    // Deleting counts as writing: with only reads restricted it gets as far as the "not supported"
    // answer.
    TQFilesEvalDeleteRegistry(ctxt, TQSTR("k"), t_done);
    EXPECT_EQ(Result(), "not supported");
    EXPECT_EQ(Failure(), "");
    g_secure_mode_mask = kTQSecurityRegistryWrite;
    TQFilesEvalDeleteRegistry(ctxt, TQSTR("k"), t_done);
    // The mark from the last Failure call is still there, so a refused call does not touch the
    // result.
    EXPECT_EQ(Result(), "before");
    EXPECT_EQ(Failure(), "682");

    g_secure_mode_mask = 0;
    TQStringRef t_out = nullptr;
    TQFilesEvalGetResources(ctxt, TQSTR("f"), t_out);
    EXPECT_EQ(Take(t_out), "");
    EXPECT_EQ(Result(), "not supported");
    EXPECT_EQ(Failure(), "");
    g_secure_mode_mask = kTQSecurityDisk;
    // Resources are guarded by the disk restriction and not the registry ones, hence 679 here.
    TQFilesEvalSetResource(ctxt, TQSTR("f"), TQSTR("t"), TQSTR("1"), TQSTR("n"), TQSTR(""), TQSTR("v"), t_out);
    EXPECT_EQ(t_out, nullptr);
    EXPECT_EQ(Failure(), "679");
}

TEST_F(FileSystem, GlobalPropertiesReadBackWhatWasSet)
{
    uint16_t t_mask = 0;
    TQFilesGetUmask(ctxt, t_mask);
    // The system's umask call reports the old mask only by setting a new one, so it is given the
    // value just read.
    EXPECT_EQ(t_mask, uint16_t(umask(t_mask)));  // reading left it as it was
    TQFilesSetUmask(ctxt, 077);
    uint16_t t_read = 0;
    TQFilesGetUmask(ctxt, t_read);
    EXPECT_EQ(t_read, 077u);
    // The mask belongs to the whole process and would change the mode of files that later tests
    // create.
    TQFilesSetUmask(ctxt, t_mask);

    TQStringRef t_folder = nullptr;
    TQFilesSetDefaultFolder(ctxt, TQSTR("/"));
    TQFilesGetDefaultFolder(ctxt, t_folder);
    EXPECT_EQ(Take(t_folder), "/");
    EXPECT_EQ(Failure(), "");
    TQStringRef t_here = Str(m_folder);
    // Back to the test's folder, which the failed change below must leave as the current one.
    TQFilesSetDefaultFolder(ctxt, t_here);
    TQValueRelease(t_here);
    // A successful change leaves the result alone; a failed one describes itself there and raises
    // no error.
    EXPECT_EQ(Result(), "before");
    TQFilesSetDefaultFolder(ctxt, TQSTR("no such folder"));
    EXPECT_EQ(Result(), "can't open directory");
    TQFilesGetDefaultFolder(ctxt, t_folder);
    EXPECT_EQ(Take(t_folder), m_folder);
    EXPECT_EQ(Failure(), "");
    g_secure_mode_mask = kTQSecurityDisk;
    TQFilesGetDefaultFolder(ctxt, t_folder);
    EXPECT_EQ(Failure(), "679");
    TQFilesSetDefaultFolder(ctxt, TQSTR("/"));
    EXPECT_EQ(Failure(), "679");
    g_secure_mode_mask = 0;

    // The stored texts, each restored after.
    const struct
    {
        // Each row pairs a getter and a setter with the global behind them, so that the old value
        // can be put back directly.
        void (*get)(TQExecContext &, TQStringRef &);
        void (*set)(TQExecContext &, TQStringRef);
        TQStringRef *global;
    } kTexts[] = {
        {TQFilesGetFileType, TQFilesSetFileType, &g_filetype},
        {TQFilesGetShellCommand, TQFilesSetShellCommand, &g_shellcommand},
        {TQNetworkGetSerialControlString, TQNetworkSetSerialControlString, &g_serialcontrolstring},
    };
    for (const auto &t_row : kTexts)
    {
        // Holds a reference of its own, so the old text survives whatever the setter does with it.
        // A null global is remembered as null.
        TQStringRef t_saved = *t_row.global != nullptr ? TQValueRetain(*t_row.global) : nullptr;
        t_row.set(ctxt, TQSTR("baud=19200"));
        TQStringRef t_text = nullptr;
        t_row.get(ctxt, t_text);
        EXPECT_EQ(Take(t_text), "baud=19200");
        // Drops the text the test set, then hands the held reference back to the global.
        TQValueRelease(*t_row.global);
        *t_row.global = t_saved;
    }

    // Starts as true so that the false below must come from the getter.
    bool t_hide = true;
    TQInterfaceGetHideConsoleWindows(ctxt, t_hide);
    EXPECT_FALSE(t_hide);
    TQInterfaceSetHideConsoleWindows(ctxt, true);
    TQInterfaceGetHideConsoleWindows(ctxt, t_hide);
    EXPECT_TRUE(t_hide);
    TQInterfaceSetHideConsoleWindows(ctxt, false);

    TQStringRef t_special = nullptr;
    TQFilesGetTemporary(ctxt, t_special);
    EXPECT_EQ(Take(t_special), "/tmp");
    // The result held "before" until this call, so a successful answer empties it, as with the
    // named special folders.
    EXPECT_EQ(Result(), "");
}

// ---- the wrappers beneath ----

TEST_F(FileSystem, WrappersOpenListAndExamine)
{
    WriteFile(Path("data"), std::string(200, 'a'));
    TQStringRef t_data = Str(Path("data"));
    // Appending starts at the end of the file, here at 200.
    TQFileHandle *t_handle = TQSystemOpenFile(t_data, kTQSystemOpenModeAppend, false, false, 0);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_EQ(t_handle->tell(), 200u);
    t_handle->close();
    // The last argument is the offset to start from: 100 of the 200 bytes.
    t_handle = TQSystemOpenFile(t_data, kTQSystemOpenModeRead, true, false, 100);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_EQ(t_handle->tell(), 100u);
    t_handle->close();
    EXPECT_EQ(TQSystemOpenFile(TQSTR("missing/file"), kTQSystemOpenModeRead, false, false, 0), nullptr);

    // A folder listing starts with ".." even when the folder is empty.
    ASSERT_EQ(mkdir(Path("empty").c_str(), 0755), 0);
    TQListRef t_list = nullptr;
    ASSERT_TRUE(TQSystemListFolderEntries(TQSTR("empty"), false, false, false, t_list));
    EXPECT_EQ(TakeList(t_list), "..");
    // With the first two flags set, the empty folder gives no entries at all, not even "..".
    ASSERT_TRUE(TQSystemListFolderEntries(TQSTR("empty"), true, true, false, t_list));
    EXPECT_EQ(TakeList(t_list), "");
    // A missing folder is a failure, which keeps it distinct from an empty listing.
    EXPECT_FALSE(TQSystemListFolderEntries(TQSTR("nowhere"), true, false, false, t_list));

    EXPECT_FALSE(TQSystemFileOrFolderExists(kTQEmptyString, false));
    // A folder counts as read-only, while a name that does not exist, checked below, does not.
    EXPECT_TRUE(TQSystemIsFileReadOnly(TQSTR("empty")));
    EXPECT_FALSE(TQSystemIsFileReadOnly(t_data));
    // Mode 0444 takes the write bit from owner, group and others, which turns the answer for the
    // same file.
    ASSERT_TRUE(TQSystemSetFilePermissions(t_data, 0444));
    EXPECT_TRUE(TQSystemIsFileReadOnly(t_data));
    EXPECT_FALSE(TQSystemIsFileReadOnly(TQSTR("nowhere")));

    // A backup moves the file, so its old name is gone until the unbackup moves it back.
    ASSERT_TRUE(TQSystemBackupFile(t_data, TQSTR("data.bak")));
    EXPECT_FALSE(TQSystemFileOrFolderExists(t_data, true));
    ASSERT_TRUE(TQSystemUnbackupFile(TQSTR("data.bak"), t_data));
    // The relative name reaches the same file as t_data, because the test's folder is the current
    // one.
    ASSERT_TRUE(TQSystemDeleteFileWithCString("data"));
    EXPECT_FALSE(TQSystemFileOrFolderExists(t_data, true));
    TQValueRelease(t_data);

    TQStringRef t_current = nullptr;
    TQSystemGetCurrentFolder(t_current);
    EXPECT_EQ(Take(t_current), m_folder);
}

TQSystemInterface *MakeNone()
{
    return nullptr;
}

// Has static lifetime, so the pointer that MakeOne gives out stays valid after the test.
testsupport::PlatformSystemInterface s_made;

TQSystemInterface *MakeOne()
{
    return &s_made;
}

TEST_F(FileSystem, TheInterfaceIsMadeByTheRegisteredFactory)
{
    TQSystemSetInterfaceFactory(nullptr);
    EXPECT_FALSE(TQSystemCreate());
    TQSystemSetInterfaceFactory(MakeNone);
    EXPECT_FALSE(TQSystemCreate());
    // Neither a missing factory nor one that returns null disturbs the interface already in place.
    EXPECT_EQ(g_system_interface, &m_system);
    TQSystemSetInterfaceFactory(MakeOne);
    ASSERT_TRUE(TQSystemCreate());
    EXPECT_EQ(g_system_interface, &s_made);
    // The factory is global, so it is removed again; the checks below also need it absent.
    TQSystemSetInterfaceFactory(nullptr);

    g_system_interface = nullptr;
    // With neither an interface nor a factory, both ways of initialising must report failure.
    EXPECT_FALSE(TQSystemInitializeExisting());
    EXPECT_FALSE(TQSystemInitialize());
    g_system_interface = &m_system;
}

TEST_F(FileSystem, ByteRangesChangeEncoding)
{
    // 0xE9 is one native byte for é but two in UTF-8, so 2 bytes become 3.
    const uint8_t kNative[] = {'c', 0xE9};
    uint8_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(TQSystemConvertNativeToUTF8(kNative, 2, t_bytes, t_count));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(t_bytes), t_count), "c\xC3\xA9");
    // Each successful conversion allocates its output, which must be freed before the variable is
    // used again.
    TQMemoryDeallocate(t_bytes);

    ASSERT_TRUE(TQSystemConvertNativeToUTF16(kNative, 2, t_bytes, t_count));
    // The count is in bytes, not units: two UTF-16 units make 4.
    ASSERT_EQ(t_count, 4u);
    const unichar_t *t_units = reinterpret_cast<const unichar_t *>(t_bytes);
    EXPECT_EQ(t_units[0], u'c');
    EXPECT_EQ(t_units[1], 0xE9);
    // An odd trailing byte of UTF-16 is dropped.
    uint8_t *t_back = nullptr;
    uindex_t t_back_count = 0;
    // Three bytes hold the whole unit for 'c' and half of the next. The input buffer is freed only
    // after this call, which reads from it.
    ASSERT_TRUE(TQSystemConvertUTF16ToNative(t_bytes, 3, t_back, t_back_count));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(t_back), t_back_count), "c");
    TQMemoryDeallocate(t_back);
    TQMemoryDeallocate(t_bytes);

    const uint8_t kUtf8[] = {0xC3, 0xA9, '!'};
    // The two bytes C3 A9 shrink back to the single native byte E9, and the ASCII "!" passes
    // through unchanged.
    ASSERT_TRUE(TQSystemConvertUTF8ToNative(kUtf8, 3, t_bytes, t_count));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(t_bytes), t_count), "\xE9!");
    TQMemoryDeallocate(t_bytes);

    TQLocaleRef t_locale = nullptr;
    ASSERT_TRUE(TQLocaleCreateEnUS(t_locale));
    TQLocaleRelease(t_locale);
}

}  // namespace

#include "tests/engine/objects/card-fixture.h"

namespace
{

// The resources folder without deployment: where the default stack's file
// lies, or its main stack's, as the object layer's seam tells it.
class ResourcesFolder : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        // The seams go in after the card fixture is set up and come out before it is torn down, in
        // reverse order.
        TQObjectLayerInstallSeams();
    }
    void TearDown() override
    {
        TQObjectLayerRemoveSeams();
        CardFixture::TearDown();
    }
};

TEST_F(ResourcesFolder, FollowsTheDefaultStacksFile)
{
    TQStringRef t_folder = nullptr;
    // The stack has no file name yet, so there is no folder to give.
    TQSystemGetResourcesFolder(false, t_folder);
    EXPECT_EQ(Take(t_folder), "");

    // The folder is the stack's file name without its last part.
    stack->setFileName(TQSTR("/srv/stacks/main.kwx"));
    TQSystemGetResourcesFolder(false, t_folder);
    EXPECT_EQ(Take(t_folder), "/srv/stacks");

    // This fixture does not derive from SystemTest, so the test installs and restores the system
    // interface itself.
    testsupport::PlatformSystemInterface t_system;
    TQSystemInterface *t_saved = g_system_interface;
    TQStringRef t_saved_path = g_engine_path;
    g_system_interface = &t_system;
    g_engine_path = TQSTR("/opt/runvane/runvane");
    // With true passed, the engine's own path decides and the stack's file plays no part.
    TQSystemGetResourcesFolder(true, t_folder);
    EXPECT_EQ(Take(t_folder), "/opt/runvane");
    // Both globals go back before the test ends, since t_system is a local and a pointer to it
    // would outlive it.
    g_engine_path = t_saved_path;
    g_system_interface = t_saved;
}

}  // namespace
