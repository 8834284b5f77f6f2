/*
 * Exercises the file layer against a real POSIX file system: whole-file reads and writes, path
 * checks, streams, folder operations, listings, file types and the current directory. A fixture
 * gives each test its own folder, and small wrappers turn C++ strings into library values, make
 * the call and release the values again. A wrapper that reports failure leaves the library's error
 * pending; the test then calls Catch, which copies the error's details out for comparison. Many
 * tests also look at the folder afterwards with standard C++ calls, so that stray temporary files
 * or damaged contents are noticed independently of the layer under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/foundation.h"
#include "foundation/system.h"
#include "test-support.h"

namespace
{
using tq_test::MakeString;
using tq_test::ToStd;

// Each test works in a fresh folder under TMPDIR (or /tmp).
class SystemFileTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(TQSInitialize()); }
    static void TearDownTestSuite()
    {
        // A pending error is a library value, so it is dropped while the library is still
        // initialised.
        TQErrorReset();
        TQSFinalize();
    }

    void SetUp() override
    {
        // Keeps an error left pending by an earlier test from being taken for one raised by this
        // test.
        TQErrorReset();
        const char *t_base = getenv("TMPDIR");
        std::string t_template = std::string(t_base != nullptr && *t_base != '\0' ? t_base : "/tmp") +
                                 "/system-file-test-XXXXXX";
        // mkdtemp writes the generated name over the X characters, so it needs a writable buffer
        // that ends in a NUL.
        std::vector<char> t_buffer(t_template.begin(), t_template.end());
        t_buffer.push_back('\0');
        ASSERT_NE(mkdtemp(t_buffer.data()), nullptr);
        m_folder = t_buffer.data();
    }

    void TearDown() override
    {
        // Passing an error code selects the overload that reports failures through it and not by
        // an exception, so a failed clean-up does not end the test program.
        std::error_code t_ignored;
        std::filesystem::remove_all(m_folder, t_ignored);
    }

    std::string Path(const std::string &leaf) const { return m_folder + "/" + leaf; }

    // The folder's entries, sorted.
    std::vector<std::string> Entries(const std::string &folder) const
    {
        std::vector<std::string> t_names;
        // The iterator leaves out the . and .. entries and gives the rest in no fixed order, hence
        // the sort before names are compared.
        for (const auto &t_entry : std::filesystem::directory_iterator(folder))
            t_names.push_back(t_entry.path().filename().string());
        std::sort(t_names.begin(), t_names.end());
        return t_names;
    }

    std::string m_folder;
};

// Opening this way empties an existing file first, so a test can call it again to reset a file to
// known contents.
void WriteFile(const std::string &path, const std::string &content)
{
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const std::string &path)
{
    std::ifstream t_in(path, std::ios::binary);
    // Reads until the end of the stream without asking for the size, which also works for files
    // that report none. A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>());
}

// The caller releases the result.
TQDataRef MakeData(const std::string &bytes)
{
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(bytes.data()), uindex_t(bytes.size()), t_data));
    return t_data;
}

std::string Bytes(TQDataRef data)
{
    // The length is passed along, so bytes after a NUL are kept.
    return std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(data)), TQDataGetLength(data));
}

// The pending error's message and info, which is cleared.
struct CaughtError
{
    // Only compared by address with the library's type constants. No reference is taken, so it
    // should not be used for anything that needs the type kept alive.
    TQTypeInfoRef type = nullptr;
    std::string message = "<no error>";
    std::string path;
    std::string temp_path;
    int code = -1;
};

// With no error pending the defaults come back, so a missing error shows up as a mismatch with the
// message "<no error>". Info keys that the error does not carry also keep their defaults, such as
// -1 for the code.
CaughtError Catch()
{
    CaughtError t_caught;
    TQErrorRef t_error = nullptr;
    if (!TQErrorCatch(t_error))
        return t_caught;
    t_caught.type = TQErrorGetType(t_error);
    t_caught.message = ToStd(TQErrorGetMessage(t_error));
    TQArrayRef t_info = TQErrorGetInfo(t_error);
    TQValueRef t_value = nullptr;
    if (t_info != nullptr && TQArrayFetchValue(t_info, false, TQNAME("path"), t_value))
        t_caught.path = ToStd(static_cast<TQStringRef>(t_value));
    if (t_info != nullptr && TQArrayFetchValue(t_info, false, TQNAME("temp_path"), t_value))
        t_caught.temp_path = ToStd(static_cast<TQStringRef>(t_value));
    if (t_info != nullptr && TQArrayFetchValue(t_info, false, TQNAME("error_code"), t_value))
        t_caught.code = TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_value));
    // The texts and the code have been copied by now, so the error may go. The values fetched from
    // its info are not released separately.
    TQValueRelease(t_error);
    return t_caught;
}

std::string Text(int error_code)
{
    return strerror(error_code);
}

// On failure r_bytes keeps its earlier contents and the error stays pending for Catch. The path
// goes through a C text, so a path containing a NUL cannot be tested with this function.
bool GetContents(const std::string &path, std::string &r_bytes)
{
    TQStringRef t_path = MakeString(path.c_str());
    TQDataRef t_data = nullptr;
    bool t_success = TQSFileGetContents(t_path, t_data);
    TQValueRelease(t_path);
    if (t_success)
    {
        r_bytes = Bytes(t_data);
        TQValueRelease(t_data);
    }
    return t_success;
}

bool SetContents(const std::string &path, const std::string &bytes)
{
    TQStringRef t_path = MakeString(path.c_str());
    TQDataRef t_data = MakeData(bytes);
    bool t_success = TQSFileSetContents(t_path, t_data);
    TQValueRelease(t_data);
    TQValueRelease(t_path);
    return t_success;
}

// A failure is recorded but does not end the test, so callers that go on to use the stream check
// it for null first. The caller releases the stream.
TQStreamRef OpenStream(const std::string &path, uint32_t mode)
{
    TQStringRef t_path = MakeString(path.c_str());
    TQStreamRef t_stream = nullptr;
    EXPECT_TRUE(TQSFileCreateStream(t_path, mode, t_stream)) << path << " mode " << mode;
    TQValueRelease(t_path);
    return t_stream;
}

// Runs a path operation on a C text.
template <typename Operation>
bool OnPath(const std::string &path, Operation operation)
{
    // The operation can be a library function that takes just a path, such as TQSFileDelete, or a
    // lambda that supplies further arguments.
    TQStringRef t_path = MakeString(path.c_str());
    bool t_success = operation(t_path);
    TQValueRelease(t_path);
    return t_success;
}

// ---- Whole-file reads ----

TEST_F(SystemFileTest, ContentsRoundTripAndReplace)
{
    // The length is given because construction from a C text would stop at the first NUL. The
    // literal has 15 characters, so 16 takes in its closing NUL as well and the data also ends in
    // one.
    std::string t_bytes("line\0with nul\n\xFF", 16);
    ASSERT_TRUE(SetContents(Path("f"), t_bytes));
    std::string t_read;
    ASSERT_TRUE(GetContents(Path("f"), t_read));
    EXPECT_EQ(t_read, t_bytes);

    // Shorter contents show that no tail of the longer first version survives.
    ASSERT_TRUE(SetContents(Path("f"), "shorter"));
    ASSERT_TRUE(GetContents(Path("f"), t_read));
    EXPECT_EQ(t_read, "shorter");
    EXPECT_EQ(Entries(m_folder), std::vector<std::string>{"f"});
}

TEST_F(SystemFileTest, EmptyFileGivesTheEmptyData)
{
    WriteFile(Path("empty"), "");
    TQStringRef t_path = MakeString(Path("empty").c_str());
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQSFileGetContents(t_path, t_data));
    // Compares addresses: an empty file must give the shared empty value itself, not merely some
    // data of length 0.
    EXPECT_EQ(t_data, kTQEmptyData);
    TQValueRelease(t_data);
    TQValueRelease(t_path);
}

TEST_F(SystemFileTest, FileWithoutSizeIsReadCompletely)
{
    // Files under /proc report a size of 0 although they have contents, so a reader that relied on
    // the size would return nothing.
    std::string t_expected = ReadFile("/proc/self/cmdline");
    ASSERT_FALSE(t_expected.empty());
    std::string t_read;
    ASSERT_TRUE(GetContents("/proc/self/cmdline", t_read));
    EXPECT_EQ(t_read, t_expected);
}

TEST_F(SystemFileTest, PipeIsReadInGrowingChunks)
{
    std::string t_fifo = Path("fifo");
    ASSERT_EQ(mkfifo(t_fifo.c_str(), 0600), 0);
    std::string t_sent;
    // A run of 26 letters makes misplaced chunks visible: 4096 leaves a remainder of 14 when
    // divided by 26, so swapping two chunks of that size would change the text.
    for (int i = 0; i < 10000; i++)
        t_sent.push_back(char('a' + i % 26));
    // Opening a FIFO for writing waits until a reader opens it, and the other way round, so the
    // two ends need separate threads.
    std::thread t_writer([&] { std::ofstream(t_fifo, std::ios::binary) << t_sent; });
    std::string t_read;
    bool t_success = GetContents(t_fifo, t_read);
    // Joined before any ASSERT can return, because destroying a thread that is still joinable ends
    // the program. The thread also uses t_sent and t_fifo by reference.
    t_writer.join();
    ASSERT_TRUE(t_success);
    EXPECT_EQ(t_read, t_sent);
}

TEST_F(SystemFileTest, ReadFailuresNameThePath)
{
    std::string t_read;
    EXPECT_FALSE(GetContents(Path("missing"), t_read));
    CaughtError t_error = Catch();
    EXPECT_EQ(t_error.type, kTQSFileIOErrorTypeInfo);
    EXPECT_EQ(t_error.message, "Failed to open file '" + Path("missing") + "': " + Text(ENOENT));
    EXPECT_EQ(t_error.path, Path("missing"));
    EXPECT_EQ(t_error.code, ENOENT);

    // A folder can be opened for reading on Linux and fails at the first read, so the message
    // speaks of reading and not of opening.
    EXPECT_FALSE(GetContents(m_folder, t_read));
    EXPECT_EQ(Catch().message, "Failed to read from file '" + m_folder + "': " + Text(EISDIR));
}

// ---- Atomic whole-file writes ----

TEST_F(SystemFileTest, WriteGivesNewFilePermissions)
{
    WriteFile(Path("f"), "old");
    ASSERT_EQ(chmod(Path("f").c_str(), 0600), 0);
    // A fixed mask makes the expected mode independent of the environment: 0666 without the bits
    // of 022 is 0644. The old file's 0600 must not carry over. The mask belongs to the whole
    // process, so it is put back before the first check.
    mode_t t_mask = umask(022);
    bool t_success = SetContents(Path("f"), "new");
    umask(t_mask);
    ASSERT_TRUE(t_success);
    struct stat t_status;
    ASSERT_EQ(stat(Path("f").c_str(), &t_status), 0);
    EXPECT_EQ(t_status.st_mode & 0777, 0644u);
    EXPECT_EQ(ReadFile(Path("f")), "new");
}

TEST_F(SystemFileTest, WriteFailuresLeaveNoTemporaryFile)
{
    mkdir(Path("folder").c_str(), 0777);
    WriteFile(Path("plain"), "keep");
    struct Case
    {
        std::string path;
        std::string expected_message;  // "T" stands for the temporary path
        // True where expected_message is compared as it stands; false where the generated name has
        // to be filled in for the T first.
        bool names_temporary;
    };
    // The first two cases fail because the parent is absent or is a plain file. In the third the
    // temporary file can be created, and the failure comes at the rename, since a file cannot
    // replace a folder.
    const Case t_cases[] = {
        {Path("missing/f"), "Failed to create temporary file '" + Path("missing/f") + ".XXXXXX': %s", true},
        {Path("plain/f"), "Failed to create temporary file '" + Path("plain/f") + ".XXXXXX': %s", true},
        {Path("folder"), "Failed to rename file 'T' to '" + Path("folder") + "': " + Text(EISDIR), false},
    };
    for (const Case &t_case : t_cases)
    {
        EXPECT_FALSE(SetContents(t_case.path, "data")) << t_case.path;
        CaughtError t_error = Catch();
        EXPECT_EQ(t_error.type, kTQSFileIOErrorTypeInfo);
        std::string t_expected = t_case.expected_message;
        if (!t_case.names_temporary)
        {
            // The temporary file was made beside the target, with six
            // unpredictable characters.
            ASSERT_EQ(t_error.temp_path.size(), t_case.path.size() + 7) << t_error.temp_path;
            // The name is the target's path, a dot and six characters, which accounts for the 7
            // above. The six cannot be predicted, so the prefix and the length are what is
            // checked.
            EXPECT_EQ(t_error.temp_path.substr(0, t_case.path.size() + 1), t_case.path + ".");
            EXPECT_EQ(t_error.path, t_case.path);
            // The first capital T in the message is the placeholder, as the words before it
            // contain none. The folder's path comes later, so a T in it does no harm.
            t_expected.replace(t_expected.find('T'), 1, t_error.temp_path);
        }
        EXPECT_EQ(t_error.message, t_expected);
        EXPECT_EQ(Entries(m_folder), (std::vector<std::string>{"folder", "plain"})) << t_case.path;
    }
    EXPECT_EQ(ReadFile(Path("plain")), "keep");
    EXPECT_TRUE(Entries(Path("folder")).empty());
}

TEST_F(SystemFileTest, FailedWriteRemovesTheTemporaryFileAndKeepsTheOld)
{
    // A file-size limit makes the write fail even for a privileged user.
    WriteFile(Path("f"), "old");
    struct rlimit t_saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &t_saved), 0);
    struct rlimit t_limit = t_saved;
    // Only the soft limit is lowered, because an unprivileged process could not raise a lowered
    // hard limit again.
    t_limit.rlim_cur = 1024;
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with EFBIG instead.
    void (*t_old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &t_limit), 0);
    bool t_success = SetContents(Path("f"), std::string(4096, 'x'));
    // The limit covers every file this process writes, including redirected test output, so it is
    // lifted before any check can print or return.
    setrlimit(RLIMIT_FSIZE, &t_saved);
    signal(SIGXFSZ, t_old_handler);

    EXPECT_FALSE(t_success);
    CaughtError t_error = Catch();
    // The path in a write error is that of the temporary file, hence the 7 extra characters. The
    // target itself was never opened for writing, which is why it still reads "old".
    ASSERT_EQ(t_error.path.size(), Path("f").size() + 7);
    EXPECT_EQ(t_error.message, "Failed to write to file '" + t_error.path + "': " + Text(EFBIG));
    EXPECT_EQ(Entries(m_folder), std::vector<std::string>{"f"});
    EXPECT_EQ(ReadFile(Path("f")), "old");
}

// ---- Path checks ----

TEST_F(SystemFileTest, PathsWithoutNativeFormAreRefusedBeforeAnyFileIsTouched)
{
    TQStringRef t_empty = MakeString("");
    TQDataRef t_data = MakeData("x");
    EXPECT_FALSE(TQSFileSetContents(t_empty, t_data));
    CaughtError t_error = Catch();
    EXPECT_EQ(t_error.type, kTQSFileInvalidPathErrorTypeInfo);
    EXPECT_EQ(t_error.message, "No valid native path representation for path ''");
    TQValueRelease(t_empty);

    // A lone surrogate has no form in any character set; a NUL would cut the
    // path short.
    std::u16string t_folder(m_folder.begin(), m_folder.end());
    for (std::u16string t_leaf : {std::u16string(u"a\xD800"), std::u16string(u"a\0b", 3)})
    {
        std::u16string t_text = t_folder + u"/" + t_leaf;
        TQStringRef t_path = nullptr;
        // Built from a pointer and a length, because a C text would lose everything after the NUL.
        ASSERT_TRUE(TQStringCreateWithChars(t_text.data(), uindex_t(t_text.size()), t_path));
        EXPECT_FALSE(TQSFileSetContents(t_path, t_data));
        EXPECT_EQ(Catch().type, kTQSFileInvalidPathErrorTypeInfo);
        TQSFileType t_type;
        EXPECT_FALSE(TQSFileGetType(t_path, false, t_type));
        EXPECT_EQ(Catch().type, kTQSFileInvalidPathErrorTypeInfo);
        TQValueRelease(t_path);
    }
    TQValueRelease(t_data);
    // If the path with the NUL had been cut short, a file named "a" would be found here.
    EXPECT_TRUE(Entries(m_folder).empty());
}

TEST_F(SystemFileTest, AbsolutePaths)
{
    EXPECT_TRUE(OnPath("/x", TQSFilePathIsAbsolute));
    EXPECT_FALSE(OnPath("x/y", TQSFilePathIsAbsolute));
    // False is both an answer and the sign of a failure; only a pending error tells them apart.
    // The relative path gives a plain no, while the empty path below is an error.
    EXPECT_FALSE(TQErrorIsPending());
    EXPECT_FALSE(OnPath("", TQSFilePathIsAbsolute));
    EXPECT_EQ(Catch().type, kTQSFileInvalidPathErrorTypeInfo);
}

// ---- Streams ----

TEST_F(SystemFileTest, UpdateStreamWritesInPlace)
{
    WriteFile(Path("f"), "abcdef");
    TQStreamRef t_stream = OpenStream(Path("f"), kTQSFileOpenModeRead | kTQSFileOpenModeWrite);
    ASSERT_NE(t_stream, nullptr);
    char t_two[2];
    ASSERT_TRUE(TQStreamRead(t_stream, t_two, 2));
    // Reads and writes share one position, so this lands on "cd" even if the stream had read
    // ahead. The file becomes abXYef, the next read gives the e, and the Q written after seeking
    // to 0 makes it QbXYef.
    ASSERT_TRUE(TQStreamWrite(t_stream, "XY", 2));
    char t_one;
    ASSERT_TRUE(TQStreamRead(t_stream, &t_one, 1));
    EXPECT_EQ(t_one, 'e');
    ASSERT_TRUE(TQStreamSeek(t_stream, 0));
    ASSERT_TRUE(TQStreamWrite(t_stream, "Q", 1));
    uint64_t t_position = 0;
    ASSERT_TRUE(TQStreamTell(t_stream, t_position));
    EXPECT_EQ(t_position, 1u);
    TQValueRelease(t_stream);
    EXPECT_EQ(ReadFile(Path("f")), "QbXYef");
}

TEST_F(SystemFileTest, StreamModes)
{
    struct Case
    {
        uint32_t mode;
        const char *written;
        const char *expected;
    };
    // Writing alone empties the file first. Adding append or read keeps the old contents: with
    // append the text goes after "abc", without it the Z replaces the a.
    const Case t_cases[] = {
        {kTQSFileOpenModeWrite, "new", "new"},
        {kTQSFileOpenModeWrite | kTQSFileOpenModeAppend, "+", "abc+"},
        {kTQSFileOpenModeRead | kTQSFileOpenModeWrite | kTQSFileOpenModeAppend, "+", "abc+"},
        {kTQSFileOpenModeRead | kTQSFileOpenModeWrite, "Z", "Zbc"},
    };
    for (const Case &t_case : t_cases)
    {
        WriteFile(Path("f"), "abc");
        TQStreamRef t_stream = OpenStream(Path("f"), t_case.mode);
        ASSERT_NE(t_stream, nullptr);
        ASSERT_TRUE(TQStreamWrite(t_stream, t_case.written, uindex_t(strlen(t_case.written))));
        // Releasing the stream comes before reading the file back, so the check sees what a
        // finished stream leaves behind.
        TQValueRelease(t_stream);
        EXPECT_EQ(ReadFile(Path("f")), t_case.expected) << "mode " << t_case.mode;
    }

    // Append streams read from the start and still write at the end.
    WriteFile(Path("f"), "abc");
    TQStreamRef t_stream =
        OpenStream(Path("f"), kTQSFileOpenModeRead | kTQSFileOpenModeWrite | kTQSFileOpenModeAppend);
    char t_first;
    ASSERT_TRUE(TQStreamRead(t_stream, &t_first, 1));
    EXPECT_EQ(t_first, 'a');
    ASSERT_TRUE(TQStreamWrite(t_stream, "!", 1));
    TQValueRelease(t_stream);
    EXPECT_EQ(ReadFile(Path("f")), "abc!");
}

TEST_F(SystemFileTest, StreamOpenFailures)
{
    WriteFile(Path("exists"), "abc");
    struct Case
    {
        std::string path;
        uint32_t mode;
        int error_code;
    };
    // A mode with neither read nor write is refused with EINVAL, and append does not count as
    // write.
    const Case t_cases[] = {
        {Path("exists"), 0, EINVAL},
        {Path("exists"), kTQSFileOpenModeAppend, EINVAL},
        {Path("missing"), kTQSFileOpenModeRead, ENOENT},
        {Path("exists"), kTQSFileOpenModeWrite | kTQSFileOpenModeCreateExclusive, EEXIST},
        {Path("exists/f"), kTQSFileOpenModeWrite, ENOTDIR},
    };
    for (const Case &t_case : t_cases)
    {
        TQStringRef t_path = MakeString(t_case.path.c_str());
        TQStreamRef t_stream = nullptr;
        EXPECT_FALSE(TQSFileCreateStream(t_path, t_case.mode, t_stream));
        TQValueRelease(t_path);
        CaughtError t_error = Catch();
        EXPECT_EQ(t_error.message, "Failed to open file '" + t_case.path + "': " + Text(t_case.error_code));
        EXPECT_EQ(t_error.code, t_case.error_code);
    }
    // Shows that the refused opens, above all the exclusive one with write mode, did not empty the
    // existing file.
    EXPECT_EQ(ReadFile(Path("exists")), "abc");

    // Exclusive creation of a new file works.
    TQStreamRef t_stream = OpenStream(Path("new"), kTQSFileOpenModeWrite | kTQSFileOpenModeCreateExclusive);
    TQValueRelease(t_stream);
    EXPECT_EQ(Entries(m_folder), (std::vector<std::string>{"exists", "new"}));
}

TEST_F(SystemFileTest, ShortReadAtTheEndLeavesTheBufferAlone)
{
    WriteFile(Path("f"), "abc");
    TQStreamRef t_stream = OpenStream(Path("f"), kTQSFileOpenModeRead);
    ASSERT_NE(t_stream, nullptr);
    // Dashes do not occur in the file, so any byte copied by the failed read would stand out. Five
    // bytes are asked for and three are there.
    char t_buffer[5] = {'-', '-', '-', '-', '-'};
    EXPECT_FALSE(TQStreamRead(t_stream, t_buffer, 5));
    CaughtError t_error = Catch();
    EXPECT_EQ(t_error.type, kTQSStreamEndOfFileErrorTypeInfo);
    EXPECT_EQ(std::string(t_buffer, 5), "-----");
    bool t_finished = false;
    ASSERT_TRUE(TQStreamIsFinished(t_stream, t_finished));
    EXPECT_TRUE(t_finished);

    // Reaching the end is not final: after a seek to 1 the same stream reads "bc".
    ASSERT_TRUE(TQStreamSeek(t_stream, 1));
    ASSERT_TRUE(TQStreamRead(t_stream, t_buffer, 2));
    EXPECT_EQ(std::string(t_buffer, 2), "bc");
    TQValueRelease(t_stream);
}

// ---- Removal, folders and listing ----

TEST_F(SystemFileTest, DeleteAndFolderOperations)
{
    WriteFile(Path("f"), "x");
    EXPECT_TRUE(OnPath(Path("f"), TQSFileDelete));
    EXPECT_TRUE(OnPath(Path("d"), TQSFileCreateDirectory));
    EXPECT_EQ(Entries(m_folder), std::vector<std::string>{"d"});
    WriteFile(Path("d/inner"), "x");

    struct Case
    {
        bool (*operation)(TQStringRef);
        std::string path;
        std::string expected;
    };
    // The cases rely on the state set up above: f is already deleted, and d exists and holds
    // inner. The calls all fail and change nothing, so the order of the rows does not matter.
    const Case t_cases[] = {
        {TQSFileDelete, Path("f"), "Failed to delete file " + Path("f") + ": " + Text(ENOENT)},
        {TQSFileCreateDirectory, Path("d"), "Failed to create directory " + Path("d") + ": " + Text(EEXIST)},
        {TQSFileDeleteDirectory, Path("d"), "Failed to delete directory " + Path("d") + ": " + Text(ENOTEMPTY)},
        {TQSFileDeleteDirectory, Path("d/inner"), "Failed to delete directory " + Path("d/inner") + ": " + Text(ENOTDIR)},
    };
    for (const Case &t_case : t_cases)
    {
        EXPECT_FALSE(OnPath(t_case.path, t_case.operation)) << t_case.expected;
        CaughtError t_error = Catch();
        EXPECT_EQ(t_error.type, kTQSFileIOErrorTypeInfo);
        EXPECT_EQ(t_error.message, t_case.expected);
    }

    // The inner file has to go first, since a folder that still has entries is not deleted.
    EXPECT_TRUE(OnPath(Path("d/inner"), TQSFileDelete));
    EXPECT_TRUE(OnPath(Path("d"), TQSFileDeleteDirectory));
    EXPECT_TRUE(Entries(m_folder).empty());
}

// A failed listing and an empty folder both give no names, so r_success tells them apart. After a
// failure the error stays pending for Catch.
std::vector<std::string> ListEntries(const std::string &folder, bool &r_success)
{
    std::vector<std::string> t_names;
    TQProperListRef t_list = nullptr;
    r_success = OnPath(folder, [&](TQStringRef path) { return TQSFileGetDirectoryEntries(path, t_list); });
    if (!r_success)
        return t_names;
    for (uindex_t i = 0; i < TQProperListGetLength(t_list); i++)
        t_names.push_back(ToStd(static_cast<TQStringRef>(TQProperListFetchElementAtIndex(t_list, i))));
    // The names are copied into strings first, because the elements fetched from the list are not
    // retained here.
    TQValueRelease(t_list);
    std::sort(t_names.begin(), t_names.end());
    return t_names;
}

TEST_F(SystemFileTest, ListingGivesEveryEntryButTheDotOnes)
{
    bool t_success = false;
    EXPECT_TRUE(ListEntries(m_folder, t_success).empty());
    EXPECT_TRUE(t_success);

    WriteFile(Path("b"), "");
    WriteFile(Path(".hidden"), "");
    mkdir(Path("a").c_str(), 0777);
    // The target does not exist, so this entry appears in the listing only if links are named
    // without being followed.
    ASSERT_EQ(symlink("nowhere", Path("link").c_str()), 0);
    EXPECT_EQ(ListEntries(m_folder, t_success), (std::vector<std::string>{".hidden", "a", "b", "link"}));
    EXPECT_TRUE(t_success);

    for (const char *t_leaf : {"missing", "b"})
    {
        // The names do not matter here. The first letter of the leaf then picks the expected
        // reason: m for the missing folder, otherwise b, which is a plain file.
        ListEntries(Path(t_leaf), t_success);
        EXPECT_FALSE(t_success);
        EXPECT_EQ(Catch().message, "Failed get entries of directory " + Path(t_leaf) + ": " +
                                       Text(*t_leaf == 'm' ? ENOENT : ENOTDIR));
    }
}

TEST_F(SystemFileTest, FileTypesWithAndWithoutFollowingLinks)
{
    WriteFile(Path("file"), "x");
    mkdir(Path("folder").c_str(), 0777);
    ASSERT_EQ(symlink(Path("file").c_str(), Path("to-file").c_str()), 0);
    ASSERT_EQ(symlink(Path("folder").c_str(), Path("to-folder").c_str()), 0);
    ASSERT_EQ(symlink(Path("none").c_str(), Path("dangling").c_str()), 0);

    struct Case
    {
        std::string path;
        // The type of the path itself, so a link counts as a link.
        uint32_t own_type;
        uint32_t followed_type;  // 0: following fails
    };
    const Case t_cases[] = {
        {Path("file"), kTQSFileTypeRegular, kTQSFileTypeRegular},
        {Path("folder"), kTQSFileTypeDirectory, kTQSFileTypeDirectory},
        {Path("to-file"), kTQSFileTypeSymbolicLink, kTQSFileTypeRegular},
        {Path("to-folder"), kTQSFileTypeSymbolicLink, kTQSFileTypeDirectory},
        {Path("dangling"), kTQSFileTypeSymbolicLink, 0},
        {"/dev/null", kTQSFileTypeUnsupported, kTQSFileTypeUnsupported},
    };
    for (const Case &t_case : t_cases)
    {
        for (bool t_follow : {false, true})
        {
            // Since 0 marks an expected failure, no real file type may have that value. The
            // dangling link is the one row that uses it: its own type is found, but following it
            // ends in ENOENT.
            uint32_t t_expected = t_follow ? t_case.followed_type : t_case.own_type;
            TQSFileType t_type = TQSFileType(0);
            bool t_success =
                OnPath(t_case.path, [&](TQStringRef path) { return TQSFileGetType(path, t_follow, t_type); });
            EXPECT_EQ(t_success, t_expected != 0) << t_case.path << " follow " << t_follow;
            if (t_success)
                EXPECT_EQ(uint32_t(t_type), t_expected) << t_case.path << " follow " << t_follow;
            else
                EXPECT_EQ(Catch().message, "Failed to stat " + t_case.path + ": " + Text(ENOENT));
        }
    }
}

TEST_F(SystemFileTest, CurrentDirectory)
{
    char t_saved[PATH_MAX];
    ASSERT_NE(getcwd(t_saved, sizeof t_saved), nullptr);
    ASSERT_EQ(chdir(m_folder.c_str()), 0);
    TQStringRef t_path = nullptr;
    bool t_success = TQSFileGetCurrentDirectory(t_path);
    char t_expected[PATH_MAX];
    // The expected path comes from the system and not from m_folder, because TMPDIR may lead
    // through a symbolic link that getcwd resolves. A failure here does not return, so the step
    // back below still happens.
    EXPECT_NE(getcwd(t_expected, sizeof t_expected), nullptr);
    // The current directory belongs to the whole process, so it is restored before the checks that
    // may return and before TearDown removes the folder.
    ASSERT_EQ(chdir(t_saved), 0);
    ASSERT_TRUE(t_success);
    EXPECT_EQ(ToStd(t_path), t_expected);
    TQValueRelease(t_path);
}

}  // namespace
