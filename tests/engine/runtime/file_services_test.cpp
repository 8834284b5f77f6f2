/*
 * Exercises whole-file loads and saves, path resolution, existence tests, resource forks and URL
 * percent-encoding against real files on disk. The fixture swaps engine globals for the length of
 * a test: the system interface, the result variable and the restriction mask, and it works in a
 * fresh temporary folder. A failing file service returns false and leaves its wording in TQresult,
 * which the tests read back through the fixture. Strings and data made by a test are released by
 * that test. The URL tests use no files and so run without the fixture.
 */
#include "engine/runtime/file-services.h"

#include "engine/runtime/globals.h"
#include "engine/script/variable.h"
#include "foundation/data.h"
#include "foundation/foundation.h"
#include "tests/support/platform-fixture.h"

#include "tests/engine/exec/exec_test_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unprivileged.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

std::string Text(TQValueRef value)
{
    return exectest::ValueText(value);
}

using exectest::Str;
using testsupport::ReadFile;
using testsupport::WriteFile;

class FileServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine keeps these as globals shared by the whole process, so the old values are
        // kept before anything is replaced and put back in TearDown.
        m_saved_system = g_system_interface;
        m_saved_result = TQresult;
        m_saved_mask = g_secure_mode_mask;
        g_system_interface = &m_system;
        // The engine writes its messages through the global TQresult; pointing it at a variable
        // owned by the fixture lets Result() read them.
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), m_result));
        TQresult = m_result;
        g_secure_mode_mask = 0;
        ASSERT_TRUE(testsupport::MakeTempFolder("file-services", m_folder));
    }

    void TearDown() override
    {
        g_system_interface = m_saved_system;
        TQresult = m_saved_result;
        g_secure_mode_mask = m_saved_mask;
        // A test raises this flag to break off a read. Lowering it here too covers a test that
        // stops before it reaches its own reset.
        g_interrupt_received = 0;
        // Destroyed only after TQresult has been pointed back, so the global never refers to a
        // dead variable.
        m_result->destroy();
        ASSERT_TRUE(testsupport::RemoveFolder(m_folder));
    }

    std::string Path(const char *leaf) const { return m_folder + "/" + leaf; }
    std::string Result() const { return Text(m_result->getValue()); }

    testsupport::PlatformSystemInterface m_system;
    TQVariable *m_result = nullptr;
    std::string m_folder;

private:
    TQSystemInterface *m_saved_system = nullptr;
    TQVariable *m_saved_result = nullptr;
    uint32_t m_saved_mask = 0;
};

TEST_F(FileServices, TextLoadHonoursByteOrderMarksAndMakesLineFeeds)
{
    struct Case
    {
        std::string bytes;
        std::string text;
    };
    // Literals are split after a hex escape because a following letter such as the c, a or f of
    // "caf" would be read as more hex digits. The UTF-16 rows contain zero bytes, so they carry an
    // explicit length: two bytes of mark plus three two-byte units make 8.
    const Case kCases[] = {
        {"\xEF\xBB\xBF" "caf\xC3\xA9\r\nx", "caf\xC3\xA9\nx"},
        {"a\r\nb\rc", "a\nb\nc"},
        // No mark: native (ISO-8859-1) bytes.
        {"caf\xE9", "caf\xC3\xA9"},
        {std::string("\xFF\xFE" "A\0\r\0\n\0", 8), "A\n"},
        {std::string("\xFE\xFF\0B", 4), "B"},
        // U+2029 and U+2028 become a line feed and a vertical tab.
        {"\xEF\xBB\xBF" "a\xE2\x80\xA9" "b\xE2\x80\xA8", "a\nb\v"},
        {"", ""},
    };
    for (const Case &t_case : kCases)
    {
        WriteFile(Path("t.txt"), t_case.bytes);
        // Leaves an old value behind, so the undefined check below shows that a successful load
        // clears the result and does not merely leave it untouched.
        ASSERT_TRUE(m_result->setCString("stale"));
        TQStringRef t_path = Str(Path("t.txt"));
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQFileLoadText(t_path, t_text)) << t_case.bytes;
        EXPECT_EQ(Text(t_text), t_case.text);
        EXPECT_TRUE(m_result->isUndefined());
        TQValueRelease(t_text);
        TQValueRelease(t_path);
    }
}

TEST_F(FileServices, LoadFailuresAreWordedInTheResult)
{
    TQStringRef t_missing = Str(Path("missing"));
    TQStringRef t_text = nullptr;
    EXPECT_FALSE(TQFileLoadText(t_missing, t_text));
    EXPECT_EQ(Result(), "can't open file");
    TQDataRef t_data = nullptr;
    // Emptied between the two calls, otherwise the message of the text load would satisfy the
    // check on the binary load.
    m_result->clear();
    EXPECT_FALSE(TQFileLoadBinary(t_missing, t_data));
    EXPECT_EQ(Result(), "can't open file");

    WriteFile(Path("present"), "abc");
    TQStringRef t_present = Str(Path("present"));
    // With the interrupt flag up the file still opens but the read gives up, which is why the
    // wording changes from opening to reading. The file itself is sound, as the load after the
    // reset shows.
    g_interrupt_received = 1;
    EXPECT_FALSE(TQFileLoadBinary(t_present, t_data));
    EXPECT_EQ(Result(), "error reading file");
    g_interrupt_received = 0;

    ASSERT_TRUE(TQFileLoadBinary(t_present, t_data));
    EXPECT_EQ(TQDataGetLength(t_data), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(t_data)), 3), "abc");
    // The message of the interrupted load was still in the result, so this also shows that success
    // wipes an earlier error.
    EXPECT_TRUE(m_result->isUndefined());
    TQValueRelease(t_data);
    TQValueRelease(t_present);
    TQValueRelease(t_missing);
}

TEST_F(FileServices, SavesWriteLineFeedsAndNativeBytes)
{
    TQStringRef t_path = Str(Path("out.txt"));
    // Both the CR LF pair and the lone CR come out as one line feed, and the two UTF-8 bytes of
    // the accented letter become the single native byte E9.
    TQStringRef t_text = Str("a\r\nb\rcaf\xC3\xA9");
    EXPECT_TRUE(TQFileSaveText(t_path, t_text));
    EXPECT_EQ(ReadFile(Path("out.txt")), "a\nb\ncaf\xE9");

    // Zero, CR, LF and 255 are the bytes a text conversion would damage. A binary save must pass
    // them through, and the expected string needs its length of 4 because it begins with a zero.
    const uint8_t kBytes[] = {0, 13, 10, 255};
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQDataCreateWithBytes(kBytes, 4, t_data));
    EXPECT_TRUE(TQFileSaveBinary(t_path, t_data));
    EXPECT_EQ(ReadFile(Path("out.txt")), std::string("\0\r\n\xFF", 4));

    // A folder cannot be opened for writing.
    TQStringRef t_folder = Str(m_folder);
    EXPECT_FALSE(TQFileSaveBinary(t_folder, t_data));
    EXPECT_EQ(Result(), "can't open file");
    // The text save answers by its own outcome, not by a message an earlier
    // operation left in the result.
    EXPECT_TRUE(TQFileSaveText(t_path, t_text));
    // The folder failure above left this text. The successful save neither clears nor replaces it,
    // so callers must go by the return value.
    EXPECT_EQ(Result(), "can't open file");
    TQValueRelease(t_folder);
    TQValueRelease(t_data);
    TQValueRelease(t_text);
    TQValueRelease(t_path);
}

// The names in a folder, to show that a save leaves nothing behind.
std::string Listing(const std::string &folder)
{
    // The -A option includes names that start with a dot, so a hidden temporary copy would show up
    // too. The folder name is placed in single quotes and must not contain one itself.
    std::string t_command = "ls -A '" + folder + "'";
    std::string t_names;
    FILE *t_pipe = popen(t_command.c_str(), "r");
    if (t_pipe == nullptr)
        return "<no listing>";
    char t_line[256];
    while (fgets(t_line, sizeof(t_line), t_pipe) != nullptr)
        t_names += t_line;
    pclose(t_pipe);
    return t_names;
}

TEST_F(FileServices, SavesReplaceTheTargetWholeAndKeepItsPermissions)
{
    WriteFile(Path("keep.txt"), "old contents");
    // chmod is not subject to the umask, so the file has exactly this mode. A replacement file
    // that merely took default permissions would be likely to differ from it.
    ASSERT_EQ(chmod(Path("keep.txt").c_str(), 0640), 0);
    TQStringRef t_path = Str(Path("keep.txt"));
    TQStringRef t_text = Str("new");
    EXPECT_TRUE(TQFileSaveText(t_path, t_text));
    EXPECT_EQ(ReadFile(Path("keep.txt")), "new");
    struct stat t_status;
    ASSERT_EQ(stat(Path("keep.txt").c_str(), &t_status), 0);
    // The mask drops the file type bits, leaving only the permissions to compare.
    EXPECT_EQ(t_status.st_mode & 0777, 0640u);
    EXPECT_EQ(Listing(m_folder), "keep.txt\n");
    TQValueRelease(t_text);
    TQValueRelease(t_path);
}

// A save that cannot be written whole (here: past the process's file size
// limit) leaves the old file as it was and removes its partial copy.
TEST_F(FileServices, FailedSaveKeepsTheOldContents)
{
    WriteFile(Path("big.bin"), "original");
    // 64 KiB is far beyond the 1024-byte limit set below, so the write is bound to fail partway.
    std::string t_bytes(64 * 1024, 'x');
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(t_bytes.data()), uindex_t(t_bytes.size()), t_data));
    TQStringRef t_path = Str(Path("big.bin"));

    struct rlimit t_saved_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &t_saved_limit), 0);
    // Going past the limit raises SIGXFSZ, which by default ends the process. Ignored, the write
    // call fails with an error instead and the save can report it.
    sighandler_t t_saved_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit t_limit = t_saved_limit;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary process may raise the
    // soft one again afterwards.
    t_limit.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &t_limit), 0);
    bool t_saved = TQFileSaveBinary(t_path, t_data);
    // Limit and handler are restored before any check runs, because both hold for the whole
    // process, including files that the test program itself may write.
    setrlimit(RLIMIT_FSIZE, &t_saved_limit);
    signal(SIGXFSZ, t_saved_handler);

    EXPECT_FALSE(t_saved);
    // Opening worked and writing did not, so the message differs from that of a target that can't
    // be opened.
    EXPECT_EQ(Result(), "error writing file");
    EXPECT_EQ(ReadFile(Path("big.bin")), "original");
    EXPECT_EQ(Listing(m_folder), "big.bin\n");
    TQValueRelease(t_path);
    TQValueRelease(t_data);
}

// A folder where no new file may be made still lets an existing file be
// saved, in place.
TEST_F(FileServices, SaveInAClosedFolderWritesInPlace)
{
    WriteFile(Path("fixed.txt"), "old");
    // Root passes over permission bits, so the save has to run as an ordinary user, who must own
    // both the folder and the file.
    ASSERT_TRUE(testsupport::GiveToUnprivileged({m_folder, Path("fixed.txt")}));
    // Without write permission on the folder no name can be added, removed or replaced in it.
    // Writing into a file that is already there depends on that file's own mode.
    ASSERT_EQ(chmod(m_folder.c_str(), 0500), 0);
    TQStringRef t_path = Str(Path("fixed.txt"));
    TQStringRef t_text = Str("newer");
    bool t_saved = testsupport::RunUnprivileged([&] { return TQFileSaveText(t_path, t_text); });
    // Opened again before the checks, since TearDown has to remove the file from this folder.
    ASSERT_EQ(chmod(m_folder.c_str(), 0700), 0);
    EXPECT_TRUE(t_saved);
    EXPECT_EQ(ReadFile(Path("fixed.txt")), "newer");
    EXPECT_EQ(Listing(m_folder), "fixed.txt\n");
    TQValueRelease(t_text);
    TQValueRelease(t_path);
}

// Reads and binary writes refuse under the disk restriction; a text write
// must refuse the same way rather than slip past it.
TEST_F(FileServices, DiskRestrictionRefusesEveryWholeFileOperation)
{
    WriteFile(Path("kept"), "old");
    TQStringRef t_path = Str(Path("kept"));
    TQStringRef t_text = Str("new");
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>("new"), 3, t_data));
    // Raised only once the file and values are ready. TearDown puts the saved mask back, so the
    // restriction does not reach later tests.
    g_secure_mode_mask = 1;

    EXPECT_FALSE(TQFileSaveText(t_path, t_text));
    EXPECT_EQ(Result(), "can't open file");
    m_result->clear();
    EXPECT_FALSE(TQFileSaveBinary(t_path, t_data));
    EXPECT_EQ(Result(), "can't open file");
    TQStringRef t_loaded = nullptr;
    m_result->clear();
    EXPECT_FALSE(TQFileLoadText(t_path, t_loaded));
    EXPECT_EQ(Result(), "can't open file");
    // Read by the test helper while the restriction is still in force; the old text proves that
    // neither refused save touched the file.
    EXPECT_EQ(ReadFile(Path("kept")), "old");

    TQValueRelease(t_data);
    TQValueRelease(t_text);
    TQValueRelease(t_path);
}

// A relative path cannot be resolved once the current folder is gone: nothing
// is read or written, and the result must say so rather than stay empty.
TEST_F(FileServices, UnresolvablePathIsWordedInTheResult)
{
    char t_saved[4097];
    ASSERT_NE(getcwd(t_saved, sizeof(t_saved)), nullptr);
    ASSERT_EQ(mkdir(Path("gone").c_str(), 0700), 0);
    ASSERT_EQ(chdir(Path("gone").c_str()), 0);
    // Unix lets a process remove its own current folder. Afterwards getcwd fails, so a relative
    // name has no folder to be joined to.
    ASSERT_EQ(rmdir(Path("gone").c_str()), 0);

    TQStringRef t_path = Str("out.txt");
    TQStringRef t_text = Str("data");
    EXPECT_FALSE(TQFileSaveText(t_path, t_text));
    EXPECT_EQ(Result(), "can't open file");
    m_result->clear();
    // Empty data is enough here, because the call must fail on the path before it has anything to
    // write.
    EXPECT_FALSE(TQFileSaveBinary(t_path, kTQEmptyData));
    EXPECT_EQ(Result(), "can't open file");
    m_result->clear();
    TQStringRef t_loaded = nullptr;
    EXPECT_FALSE(TQFileLoadText(t_path, t_loaded));
    EXPECT_EQ(Result(), "can't open file");

    // The current folder belongs to the whole process, so it must be restored for the tests that
    // follow. A non-fatal check lets the releases below run in either case.
    EXPECT_EQ(chdir(t_saved), 0);
    TQValueRelease(t_text);
    TQValueRelease(t_path);
}

TEST_F(FileServices, ResourceForksAreNotSupported)
{
    // No file of this name is created, yet the answer is "not supported" and not "can't open
    // file": the refusal does not depend on the file.
    TQStringRef t_path = Str(Path("any"));
    TQDataRef t_data = nullptr;
    EXPECT_FALSE(TQSystemLoadResourceFork(t_path, t_data));
    EXPECT_EQ(Result(), "not supported");
    m_result->clear();
    EXPECT_FALSE(TQSystemSaveResourceFork(t_path, kTQEmptyData));
    EXPECT_EQ(Result(), "not supported");
    TQValueRelease(t_path);
}

TEST_F(FileServices, ResolvedPathsAndExistence)
{
    WriteFile(Path("f"), "x");
    ASSERT_EQ(symlink(Path("f").c_str(), Path("link").c_str()), 0);

    struct Case
    {
        std::string path;
        std::string resolved;
    };
    // The expected path comes from realpath because the temporary folder may itself lie behind a
    // link, and following the last link resolves those parts as well.
    char *t_real = realpath(Path("f").c_str(), nullptr);
    ASSERT_NE(t_real, nullptr);
    // In the second row none of the subfolders exist, so the path is tidied as text: "." and the
    // doubled slash go, and "c/.." cancels out, giving a/b/d.
    const Case kCases[] = {
        // A link in the last component is followed.
        {m_folder + "/./link", t_real},
        {m_folder + "/a/./b//c/../d", m_folder + "/a/b/d"},
    };
    // The table holds std::string copies, so the buffer from realpath can go before the loop.
    free(t_real);
    for (const Case &t_case : kCases)
    {
        TQStringRef t_path = Str(t_case.path);
        TQStringRef t_resolved = nullptr;
        ASSERT_TRUE(TQSystemResolvePath(t_path, t_resolved));
        EXPECT_EQ(Text(t_resolved), t_case.resolved);
        TQValueRelease(t_resolved);
        TQValueRelease(t_path);
    }

    TQStringRef t_file = Str(Path("f"));
    TQStringRef t_folder = Str(m_folder);
    // The flag selects the kind: true asks for a file, false for a folder. An existing path of the
    // other kind counts as absent.
    EXPECT_TRUE(TQSystemFileOrFolderExists(t_file, true));
    EXPECT_FALSE(TQSystemFileOrFolderExists(t_file, false));
    EXPECT_TRUE(TQSystemFileOrFolderExists(t_folder, false));
    EXPECT_FALSE(TQSystemFileOrFolderExists(t_folder, true));
    // The empty path names nothing, not the current folder.
    EXPECT_FALSE(TQSystemFileOrFolderExists(kTQEmptyString, false));
    TQValueRelease(t_folder);
    TQValueRelease(t_file);
}

TEST_F(FileServices, PathsNeedTheSystemInterface)
{
    // With no interface both calls must return false without using the pointer. TearDown restores
    // the saved one.
    g_system_interface = nullptr;
    TQStringRef t_out = nullptr;
    EXPECT_FALSE(TQSystemResolvePath(TQSTR("/tmp"), t_out));
    EXPECT_FALSE(TQSystemFileOrFolderExists(TQSTR("/tmp"), false));
}

TEST(UrlPercentEncoding, EncodesAndDecodes)
{
    struct Case
    {
        const char *text;  // UTF-8
        bool utf8;
        const char *encoded;
    };
    // Only the last three rows depend on the character set. As native text the accented letter is
    // one byte, E9; as UTF-8 it is two. The euro sign has no native byte and becomes a question
    // mark, 3F. A line feed is sent as CR LF.
    const Case kEncode[] = {
        {"a b", false, "a+b"},
        {"\n", false, "%0D%0A"},
        {"~", false, "%7E"},
        {"Az09*-._", false, "Az09*-._"},
        {"\xC3\xA9", false, "%E9"},
        {"\xC3\xA9", true, "%C3%A9"},
        {"\xE2\x82\xAC", false, "%3F"},
    };
    for (const Case &t_case : kEncode)
    {
        TQStringRef t_text = Str(t_case.text);
        TQStringRef t_encoded = nullptr;
        ASSERT_TRUE(TQFiltersUrlEncodeText(t_text, t_case.utf8, t_encoded));
        EXPECT_EQ(Text(t_encoded), t_case.encoded) << t_case.text;
        TQValueRelease(t_encoded);
        TQValueRelease(t_text);
    }

    // A missing second digit counts as zero, so "%4" is 4 * 16 + 0 = 64, the "@". CR LF and a CR
    // before other text become a line feed, while a CR at the very end is dropped. In the last row
    // each UTF-8 byte is taken as a native character of its own, giving two characters.
    const Case kDecode[] = {
        {"AB", false, "%41%42"},
        {"@", false, "%4"},
        {"", false, "%0D"},
        {"\n", false, "\r\n"},
        {"\nx", false, "\rx"},
        {"a b", false, "a+b"},
        {"\xC3\xA9", false, "%E9"},
        {"\xC3\xA9", true, "%C3%A9"},
        {"\xC3\x83\xC2\xA9", false, "%C3%A9"},
    };
    for (const Case &t_case : kDecode)
    {
        TQStringRef t_text = Str(t_case.encoded);
        TQStringRef t_decoded = nullptr;
        ASSERT_TRUE(TQFiltersUrlDecodeText(t_text, t_case.utf8, t_decoded));
        EXPECT_EQ(Text(t_decoded), t_case.text) << t_case.encoded;
        TQValueRelease(t_decoded);
        TQValueRelease(t_text);
    }

    // "%zz" gives the byte 0.
    TQStringRef t_decoded = nullptr;
    ASSERT_TRUE(TQFiltersUrlDecodeText(TQSTR("%zz"), false, t_decoded));
    // Checked by length and character, because a zero inside a C string literal would end the
    // expected text.
    ASSERT_EQ(TQStringGetLength(t_decoded), 1u);
    EXPECT_EQ(TQStringGetCharAtIndex(t_decoded, 0), 0);
    TQValueRelease(t_decoded);
}

}  // namespace
