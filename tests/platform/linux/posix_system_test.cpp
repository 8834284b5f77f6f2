// The system interface's files, folders, paths, environment and simple
// services, in a temporary folder.

#include "system-test-support.h"
#include "engine/runtime/globals.h"
#include "engine/script/variable.h"
#include "tests/support/unprivileged.h"

#include <cmath>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <vector>

using namespace tq_sysif_test;

namespace
{

// Strings made by the test; released at the end of each test.
class PosixSystemTest : public TempFolderTest
{
protected:
    // Tests store strings made by S() in the global command_path, so it is cleared here along with
    // their release. Left set, it would point at a released string when the next test starts.
    void TearDown() override
    {
        for (TQStringRef t_string : m_strings)
            TQValueRelease(t_string);
        g_posix_engine_state.command_path = nullptr;
        TempFolderTest::TearDown();
    }

    // Makes a string, records it in m_strings and hands back the same reference. Callers must not
    // release it: TearDown does that once. The string therefore stays valid for the rest of the
    // test, which lets tests park it in globals such as command_path or g_engine_path.
    TQStringRef S(const std::string &text)
    {
        TQStringRef t_string = Str(text);
        m_strings.push_back(t_string);
        return t_string;
    }

    // Runs resolvePath and turns its answer into a std::string, so that cases can be compared in
    // one expression. A refused path gives "<failed>", which matches none of the expected paths
    // and shows up plainly in the failure message.
    std::string Resolve(const std::string &path)
    {
        TQStringRef t_resolved = nullptr;
        if (!m_system.resolvePath(S(path), t_resolved))
            return "<failed>";
        return Take(t_resolved);
    }

    std::vector<TQStringRef> m_strings;
};

// Reads the home folder from the user database, not from the HOME variable, so the expected values
// below hold even where HOME is unset or changed. The result is copied into a std::string because
// getpwuid reuses its storage on later calls.
std::string HomeOfCurrentUser()
{
    struct passwd *t_user = getpwuid(getuid());
    return t_user != nullptr ? t_user->pw_dir : "<none>";
}

TEST_F(PosixSystemTest, FoldersAndFiles)
{
    const std::string t_folder = Path("sub");
    const std::string t_file = Path("sub/file");

    EXPECT_FALSE(m_system.folderExists(S(t_folder)));
    ASSERT_TRUE(m_system.createFolder(S(t_folder)));
    EXPECT_FALSE(m_system.createFolder(S(t_folder)));  // already there
    EXPECT_TRUE(m_system.folderExists(S(t_folder)));
    EXPECT_FALSE(m_system.fileExists(S(t_folder)));
    // Writable or not, a folder counts as not writable.
    EXPECT_TRUE(m_system.fileNotWritable(S(t_folder)));

    WriteFile(t_file, "x");
    EXPECT_TRUE(m_system.fileExists(S(t_file)));
    EXPECT_FALSE(m_system.folderExists(S(t_file)));
    EXPECT_FALSE(m_system.fileNotWritable(S(t_file)));
    // Mode 0444 clears all three write bits, so the file that counted as writable one step earlier
    // now does not. A path with nothing behind it is not reported as not writable.
    m_system.changePermissions(S(t_file), 0444);
    EXPECT_TRUE(m_system.fileNotWritable(S(t_file)));
    EXPECT_FALSE(m_system.fileNotWritable(S(Path("missing"))));

    // Folders go only when empty; relative paths count from the current folder.
    EXPECT_FALSE(m_system.deleteFolder(S(t_folder)));
    // The working folder belongs to the whole process. From here "sub/file" names the same file as
    // t_file.
    ASSERT_EQ(chdir(m_folder.c_str()), 0);
    EXPECT_TRUE(m_system.deleteFile(S("sub/file")));
    EXPECT_FALSE(m_system.deleteFile(S("sub/file")));
    // This works only after the file inside has gone, and the path deliberately passes through
    // "..": it still names t_folder, as the next check confirms.
    EXPECT_TRUE(m_system.deleteFolder(S("sub/../sub")));
    EXPECT_FALSE(m_system.folderExists(S(t_folder)));

    // An empty path is neither a file nor a folder, although resolvePath turns the same empty path
    // into the current folder, which does exist at this point.
    EXPECT_FALSE(m_system.fileExists(kTQEmptyString));
    EXPECT_FALSE(m_system.folderExists(kTQEmptyString));
}

TEST_F(PosixSystemTest, RenameAndBackups)
{
    WriteFile(Path("a"), "content");
    // The same content travels a, b, b~, c. Each step must take its source name away, so a and b
    // are gone at the end and only the text read from c proves that nothing was lost on the way.
    ASSERT_TRUE(m_system.rename(S(Path("a")), S(Path("b"))));
    ASSERT_TRUE(m_system.backupFile(S(Path("b")), S(Path("b~"))));
    ASSERT_TRUE(m_system.unbackupFile(S(Path("b~")), S(Path("c"))));
    EXPECT_FALSE(m_system.fileExists(S(Path("a"))));
    EXPECT_FALSE(m_system.fileExists(S(Path("b"))));
    EXPECT_EQ(ReadFile(Path("c")), "content");
    EXPECT_FALSE(m_system.rename(S(Path("missing")), S(Path("d"))));

    // Folders move as well.
    ASSERT_TRUE(m_system.createFolder(S(Path("f"))));
    EXPECT_TRUE(m_system.rename(S(Path("f")), S(Path("g"))));
    EXPECT_TRUE(m_system.folderExists(S(Path("g"))));
}

TEST_F(PosixSystemTest, Aliases)
{
    WriteFile(Path("target"), "t");
    ASSERT_TRUE(m_system.createFolder(S(Path("dir"))));
    ASSERT_TRUE(m_system.createAlias(S(Path("target")), S(Path("link"))));
    ASSERT_TRUE(m_system.createAlias(S(Path("dir")), S(Path("dirlink"))));
    // The name is already taken by the first link, so a second alias is refused instead of
    // replacing it.
    EXPECT_FALSE(m_system.createAlias(S(Path("target")), S(Path("link"))));

    // A link to a file is a file; the link resolves to its target.
    EXPECT_TRUE(m_system.fileExists(S(Path("link"))));
    TQStringRef t_resolved = nullptr;
    ASSERT_TRUE(m_system.resolveAlias(S(Path("link")), t_resolved));
    EXPECT_EQ(Take(t_resolved), Path("target"));

    // Only the last component is followed.
    EXPECT_EQ(Resolve(Path("dirlink")), Path("dir"));
    // Here the last component is x, which does not exist, so the path comes back unchanged with
    // the link dirlink still in the middle of it.
    EXPECT_EQ(Resolve(Path("dirlink/x")), Path("dirlink/x"));
    EXPECT_EQ(Resolve(Path("target")), Path("target"));
}

TEST_F(PosixSystemTest, CurrentFolder)
{
    ASSERT_TRUE(m_system.createFolder(S(Path("inner"))));
    ASSERT_TRUE(m_system.setCurrentFolder(S(m_folder)));
    TQStringRef t_folder = nullptr;
    ASSERT_TRUE(m_system.getCurrentFolder(t_folder));
    EXPECT_EQ(Take(t_folder), m_folder);

    // Relative to the folder just set.
    ASSERT_TRUE(m_system.setCurrentFolder(S("inner")));
    ASSERT_TRUE(m_system.getCurrentFolder(t_folder));
    EXPECT_EQ(Take(t_folder), Path("inner"));

    EXPECT_FALSE(m_system.setCurrentFolder(S(Path("missing"))));
}

TEST_F(PosixSystemTest, ResolvePath)
{
    // The relative cases in the table are joined to the working folder, so it has to be m_folder
    // for their expected values to hold.
    ASSERT_EQ(chdir(m_folder.c_str()), 0);
    struct passwd *t_root = getpwnam("root");
    ASSERT_NE(t_root, nullptr);
    // Copied at once: the entry from getpwnam lives in static storage, which the getpwuid call in
    // HomeOfCurrentUser may overwrite while the table is built.
    const std::string t_root_home = t_root->pw_dir;

    // An empty path gives the folder itself with no trailing "/". A "~" name with no matching user
    // comes back exactly as given, not even joined to the current folder.
    const struct
    {
        std::string path;
        std::string expected;
    } kCases[] = {
        {"", m_folder},
        {"name", m_folder + "/name"},
        {"a/b", m_folder + "/a/b"},
        {"/abs/path", "/abs/path"},
        {"~", HomeOfCurrentUser()},
        {"~/docs/x", HomeOfCurrentUser() + "/docs/x"},
        {"~root", t_root_home},
        {"~root/rest", t_root_home + "/rest"},
        {"~no-such-user-here/a", "~no-such-user-here/a"},
    };
    for (const auto &t_case : kCases)
        EXPECT_EQ(Resolve(t_case.path), t_case.expected) << "path '" << t_case.path << "'";

    // The engine-side form also removes dot segments.
    TQStringRef t_resolved = nullptr;
    // The "." is dropped, the doubled "/" becomes one, and "c/.." cancels out, which leaves
    // /a/b/d.
    ASSERT_TRUE(TQPosixResolvePathLikeEngine(m_system, S("/a/./b//c/../d"), t_resolved));
    EXPECT_EQ(Take(t_resolved), "/a/b/d");
    // The path is joined to the current folder first. With m_folder as /tmp/t, "x/.." cancels, the
    // next ".." removes "t", and the result is /tmp/y/.. because a ".." at the very end is kept.
    ASSERT_TRUE(TQPosixResolvePathLikeEngine(m_system, S("x/../../y/.."), t_resolved));
    EXPECT_EQ(Take(t_resolved), m_folder.substr(0, m_folder.rfind('/')) + "/y/..");
    // At the root there is nothing left to remove, so the ".." simply disappears.
    ASSERT_TRUE(TQPosixResolvePathLikeEngine(m_system, S("/../x"), t_resolved));
    EXPECT_EQ(Take(t_resolved), "/x");
}

TEST_F(PosixSystemTest, StandardFolders)
{
    // The environment never decides the temporary folder.
    setenv("TMPDIR", m_folder.c_str(), 1);
    const std::string t_home = HomeOfCurrentUser();

    // Names match without regard to case. For "engine" and "resources" the path is cut at its last
    // "/", and a command with no "/" comes back whole. An unknown name such as "documents" still
    // succeeds, with empty text.
    const struct
    {
        const char *name;
        const char *command_path;
        std::string expected;
    } kCases[] = {
        {"TeMpOrArY", nullptr, "/tmp"},
        {"home", nullptr, t_home},
        {"Desktop", nullptr, t_home + "/Desktop"},
        {"engine", "/opt/runvane/bin/runvane", "/opt/runvane/bin"},
        {"resources", "/opt/runvane/bin/runvane", "/opt/runvane/bin"},
        {"engine", "runvane", "runvane"},
        {"documents", nullptr, ""},
    };
    // The engine's live global decides, not the copy made after start-up.
    TQStringRef t_saved_engine_path = g_engine_path;
    // A decoy: if the copy were consulted, the engine cases would answer /stale/copy and fail.
    g_posix_engine_state.command_path = S("/stale/copy/runvane");
    for (const auto &t_case : kCases)
    {
        g_engine_path = t_case.command_path != nullptr ? S(t_case.command_path) : nullptr;
        TQStringRef t_folder = nullptr;
        ASSERT_TRUE(m_system.getStandardFolder(TQNAME(t_case.name), t_folder)) << t_case.name;
        EXPECT_EQ(Take(t_folder), t_case.expected) << t_case.name;
    }
    // Put back before TearDown releases the strings made by S(), since g_engine_path would
    // otherwise point at one of them.
    g_engine_path = t_saved_engine_path;
    unsetenv("TMPDIR");
}

TEST_F(PosixSystemTest, Environment)
{
    TQStringRef t_name = S("RUNVANE_SYSIF_TEST");
    TQStringRef t_value = nullptr;
    // A null value removes the variable. Doing so first makes the test independent of what the
    // process inherited.
    m_system.setEnv(t_name, nullptr);
    EXPECT_FALSE(m_system.getEnv(t_name, t_value));

    m_system.setEnv(t_name, S("first"));
    m_system.setEnv(t_name, S("second value"));
    ASSERT_TRUE(m_system.getEnv(t_name, t_value));
    EXPECT_EQ(Take(t_value), "second value");

    // Empty is not the same as unset: getEnv must still succeed and give empty text.
    m_system.setEnv(t_name, kTQEmptyString);
    ASSERT_TRUE(m_system.getEnv(t_name, t_value));
    EXPECT_EQ(Take(t_value), "");

    m_system.setEnv(t_name, nullptr);
    EXPECT_FALSE(m_system.getEnv(t_name, t_value));
    // The C library's own getenv agrees, so setEnv works on the real process environment.
    EXPECT_EQ(getenv("RUNVANE_SYSIF_TEST"), nullptr);
}

// One folder entry copied by value, so it can be checked after the listing has ended. CollectEntry
// fills it by position: keep the field order in step, because swapped fields of the same type,
// such as the two ids, would still compile.
struct Listed
{
    std::string name;
    uint64_t size;
    uint32_t permissions;
    uint32_t user_id;
    uint32_t group_id;
    uint32_t modification_time;
    bool is_folder;
};

struct Listing
{
    std::vector<Listed> entries;
    uindex_t stop_after;  // answer false on this call (1-based); 0 never
};

// Callback for listFolderEntries; the context must point to a Listing. The entry is stored before
// the count is compared, so with stop_after 1 the first call stores one entry and answers false.
// The count is then at least 1, which is why 0 never stops.
bool CollectEntry(void *context, const TQFolderEntry *entry)
{
    Listing &t_listing = *static_cast<Listing *>(context);
    t_listing.entries.push_back({Text(entry->name), entry->data_size, entry->permissions, entry->user_id,
                                 entry->group_id, entry->modification_time, entry->is_folder});
    return t_listing.entries.size() != t_listing.stop_after;
}

TEST_F(PosixSystemTest, ListFolderEntries)
{
    WriteFile(Path("file"), "12345");
    // Set explicitly, because the mode given at creation depends on the process umask.
    ASSERT_EQ(chmod(Path("file").c_str(), 0640), 0);
    ASSERT_EQ(mkdir(Path("dir").c_str(), 0755), 0);
    ASSERT_EQ(symlink(Path("file").c_str(), Path("link").c_str()), 0);
    // A group other than the owner's number shows which id each field holds.
    if (geteuid() == 0)
    {
        // Giving a file to an arbitrary group needs root. Without root the file keeps the group it
        // was created with, so the expected group is read back with stat below.
        ASSERT_EQ(chown(Path("file").c_str(), getuid(), getuid() + 4321), 0);
    }
    struct stat t_file_status;
    ASSERT_EQ(stat(Path("file").c_str(), &t_file_status), 0);

    // With and without a trailing "/", and the current folder for null.
    for (const std::string &t_folder : {m_folder, m_folder + "/", std::string()})
    {
        // A fresh listing for each pass; a shared one would still hold names from the pass before
        // and could hide a missing entry.
        Listing t_listing = {{}, 0};
        TQStringRef t_argument = nullptr;
        if (t_folder.empty())
        {
            ASSERT_EQ(chdir(m_folder.c_str()), 0);
        }
        else
            t_argument = S(t_folder);
        ASSERT_TRUE(m_system.listFolderEntries(t_argument, CollectEntry, &t_listing)) << t_folder;

        std::set<std::string> t_names;
        for (const Listed &t_entry : t_listing.entries)
        {
            t_names.insert(t_entry.name);
            if (t_entry.name == "file" || t_entry.name == "link")
            {
                // Links are followed.
                EXPECT_EQ(t_entry.size, 5u);
                // Exactly 0640, so the file type bits that stat keeps in the same mode word must
                // have been masked off.
                EXPECT_EQ(t_entry.permissions, 0640u);
                EXPECT_FALSE(t_entry.is_folder);
                EXPECT_EQ(t_entry.user_id, uint32_t(getuid()));
                EXPECT_EQ(t_entry.group_id, uint32_t(t_file_status.st_gid));
                EXPECT_GT(t_entry.modification_time, 0u);
            }
            if (t_entry.name == "dir" || t_entry.name == "..")
            {
                EXPECT_TRUE(t_entry.is_folder) << t_entry.name;
            }
        }
        // The parent ".." is listed but "." is not. A set is compared because the system returns
        // folder entries in no fixed order.
        EXPECT_EQ(t_names, (std::set<std::string>{"..", "file", "dir", "link"})) << t_folder;
    }

    Listing t_stopped = {{}, 1};
    // When the callback answers false, the listing ends at once and itself reports false.
    EXPECT_FALSE(m_system.listFolderEntries(S(m_folder), CollectEntry, &t_stopped));
    EXPECT_EQ(t_stopped.entries.size(), 1u);

    Listing t_missing = {{}, 0};
    EXPECT_FALSE(m_system.listFolderEntries(S(Path("missing")), CollectEntry, &t_missing));
    EXPECT_TRUE(t_missing.entries.empty());
}

TEST_F(PosixSystemTest, SimpleServices)
{
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(m_system.getVolumes(t_text));
    EXPECT_EQ(Take(t_text), "");
    ASSERT_TRUE(m_system.getDrives(t_text));
    EXPECT_EQ(Take(t_text), "");

    ASSERT_TRUE(m_system.getVersion(t_text));
    // A find at position 0 is a prefix test; the release text after "Linux " differs between
    // machines.
    EXPECT_EQ(Take(t_text).rfind("Linux ", 0), 0u);
    ASSERT_TRUE(m_system.getMachine(t_text));
    EXPECT_FALSE(Take(t_text).empty());
    g_posix_engine_state.command_path = S("/usr/bin/runvane");
    ASSERT_TRUE(m_system.getAddress(t_text));
    std::string t_address = Take(t_text);
    // The last 17 characters are the colon and the 16 of /usr/bin/runvane. What stands before them
    // depends on the machine and is not checked.
    EXPECT_EQ(t_address.substr(t_address.size() - 17), ":/usr/bin/runvane");

    for (TQStringRef t_path : {S("/x/y"), kTQEmptyString})
    {
        ASSERT_TRUE(m_system.pathToNative(t_path, t_text));
        EXPECT_EQ(Take(t_text), Text(t_path));
        ASSERT_TRUE(m_system.pathFromNative(t_path, t_text));
        EXPECT_EQ(Take(t_text), Text(t_path));
        ASSERT_TRUE(m_system.longFilePath(t_path, t_text));
        EXPECT_EQ(Take(t_text), Text(t_path));
        ASSERT_TRUE(m_system.shortFilePath(t_path, t_text));
        EXPECT_EQ(Take(t_text), Text(t_path));
    }

    ASSERT_TRUE(m_system.getTempFileName(t_text));
    std::string t_temp = Take(t_text);
    EXPECT_EQ(t_temp.rfind("/tmp/", 0), 0u);
    // Only a name is handed out; no file is created under it.
    EXPECT_FALSE(m_system.fileExists(S(t_temp)));

    // The call also records its answer as last_time in the engine state.
    double t_now = m_system.getCurrentTime();
    // Equal up to the x87 registers' excess precision of the i386 build.
    EXPECT_DOUBLE_EQ(g_posix_engine_state.last_time, t_now);
    EXPECT_GT(t_now, 1.0e9);

    EXPECT_EQ(m_system.getProcessId(), int32_t(getpid()));
    // Signal 0 delivers nothing and only checks that the process can be signalled, so the test can
    // aim it at itself.
    EXPECT_EQ(m_system.kill(getpid(), 0), 0);
    EXPECT_EQ(m_system.queryInterface(0), nullptr);
    EXPECT_EQ(m_system.queryInterface(1), nullptr);
    EXPECT_GT(m_system.getFreeDiskSpace(), 0.0);

    m_system.setErrno(EDOM);
    EXPECT_EQ(m_system.getErrno(), EDOM);
    EXPECT_EQ(m_system.getSystemError(), EDOM);

    // Setting a umask returns the one before it, so the second call both restores the old mask and
    // proves that 0 had been in force. The mask is shared by the whole process.
    uint16_t t_old = m_system.setUmask(0);
    EXPECT_EQ(m_system.setUmask(t_old), 0u);

    TQListRef t_list = nullptr;
    ASSERT_TRUE(m_system.getAlternateLanguages(t_list));
    EXPECT_TRUE(TQListIsEmpty(t_list));
    TQValueRelease(t_list);
}

// The resolver's name servers as one element, one a line; the result holds
// the same text.
TEST_F(PosixSystemTest, NameServersAreOneElementAndTheResult)
{
    TQStringRef t_expected = nullptr;
    ASSERT_TRUE(TQPosixReadNameServers("/etc/resolv.conf", t_expected));
    TQVariable *t_saved = TQresult;
    // Overwrites the global TQresult with a new variable, which is why the old pointer is saved
    // first and put back at the end.
    ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
    // A known wrong value, so the later comparison passes only if getDNSServers really writes the
    // result.
    ASSERT_TRUE(TQresult->setValue(TQSTR("stale")));
    TQListRef t_list = nullptr;
    ASSERT_TRUE(m_system.getDNSServers(t_list));
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQListCopyAsString(t_list, t_text));
    EXPECT_TRUE(TQStringIsEqualTo(t_text, t_expected, kTQStringCompareExact));
    EXPECT_TRUE(TQValueIsEqualTo(TQresult->getValue(), t_expected));
    TQValueRelease(t_text);
    TQValueRelease(t_list);
    TQValueRelease(t_expected);
    // Must come before the restore, as TQresult holds the only pointer to the test's variable.
    TQresult->destroy();
    TQresult = t_saved;
}

TEST_F(PosixSystemTest, ConvertTextWidensAndNarrowsBytes)
{
    const uint8_t kBytes[] = {0x41, 0xE9, 0xFF};
    uint16_t t_units[4] = {};
    // Measuring, then a destination with room for two units only.
    EXPECT_EQ(m_system.convertText(kBytes, 3, nullptr, 0, 3, 17), 6u);
    // Sizes are in bytes on both sides: a room of 4 holds two 16-bit units, and 4 is returned
    // instead of the 6 measured above. The third unit keeps its initial 0.
    EXPECT_EQ(m_system.convertText(kBytes, 3, t_units, 4, 3, 17), 4u);
    EXPECT_EQ(t_units[0], 0x41);
    EXPECT_EQ(t_units[1], 0xE9);
    EXPECT_EQ(t_units[2], 0);

    const uint16_t kUnits[] = {0x41, 0x20AC, 0xE9};
    uint8_t t_bytes[4] = {};
    EXPECT_EQ(m_system.convertText(kUnits, 6, nullptr, 0, 17, 3), 3u);
    EXPECT_EQ(m_system.convertText(kUnits, 6, t_bytes, 2, 17, 3), 2u);
    EXPECT_EQ(t_bytes[0], 0x41);
    // Narrowing keeps the low byte, so 0x20AC becomes 0xAC and is not replaced by a substitute
    // character.
    EXPECT_EQ(t_bytes[1], 0xAC);
    // A pair of encodings that is not handled converts nothing and returns 0.
    EXPECT_EQ(m_system.convertText(kBytes, 3, t_bytes, 4, 3, 5), 0u);
}

TEST_F(PosixSystemTest, ConvertTextEncodingForwards)
{
    const uint8_t kSource[] = {0x41, 0xE9};  // "A", e acute in Windows-1252
    uint16_t t_out[4] = {};
    uindex_t t_size = sizeof(t_out);
    uindex_t t_written = 0;
    ASSERT_TRUE(m_system.convertTextEncoding(0x10000 + 1252, kSource, 2, t_out, &t_size, t_written));
    // Counted in bytes: two characters of one byte each become two 16-bit units.
    EXPECT_EQ(t_written, 4u);
    EXPECT_EQ(t_out[0], 0x41);
    EXPECT_EQ(t_out[1], 0xE9);
}

TEST_F(PosixSystemTest, InitializeSetsEngineState)
{
    ASSERT_TRUE(m_system.initialize());
    EXPECT_EQ(Text(g_posix_engine_state.shell_command), "/bin/sh");
    EXPECT_TRUE(std::isinf(g_posix_engine_state.infinity));
    // isinf accepts either sign, so this settles that the value is positive infinity.
    EXPECT_GT(g_posix_engine_state.infinity, 0.0);
    ASSERT_NE(g_posix_engine_state.standard_output, nullptr);
    ASSERT_NE(g_posix_engine_state.standard_error, nullptr);
    EXPECT_TRUE(g_posix_engine_state.standard_error->flush());
}

}  // namespace

namespace
{

// Only a missing file is created by a second, emptying try: an existing file
// that refuses the mode keeps its contents.
TEST_F(PosixSystemTest, WritingOpensEmptyOnlyMissingFiles)
{
    const std::string t_missing = Path("new");
    TQFileHandle *t_handle = m_system.openFileMapped(S(t_missing), kTQSystemOpenModeUpdate, false);
    ASSERT_NE(t_handle, nullptr);
    t_handle->close();
    EXPECT_TRUE(m_system.fileExists(S(t_missing)));

    const std::string t_locked = Path("write-only");
    WriteFile(t_locked, "keep");
    // Root ignores permission bits, so the refusal can only be seen by an unprivileged user, who
    // needs to own the file and its folder.
    ASSERT_TRUE(testsupport::GiveToUnprivileged({m_folder, t_locked}));
    // Writing is allowed but reading is not. Opening for update is therefore refused, while an
    // emptying open would succeed and wipe "keep", which is exactly what must not happen.
    ASSERT_EQ(chmod(t_locked.c_str(), 0200), 0);
    // A file that cannot be read is not opened empty in its place.
    EXPECT_TRUE(testsupport::RunUnprivileged(
        [&] { return m_system.openFileMapped(S(t_locked), kTQSystemOpenModeUpdate, false) == nullptr; }));
    // Reading is allowed again so that the contents can be compared.
    ASSERT_EQ(chmod(t_locked.c_str(), 0600), 0);
    EXPECT_EQ(ReadFile(t_locked), "keep");
}

}  // namespace
