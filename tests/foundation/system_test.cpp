#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "foundation/foundation.h"
#include "foundation/system.h"
#include "test-support.h"

namespace
{
using tq_test::MakeString;
using tq_test::ToStd;

// The system layer is started by the program entry, not by the foundation.
class SystemTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(TQSInitialize()); }
    static void TearDownTestSuite()
    {
        TQErrorReset();
        TQSFinalize();
    }
    void SetUp() override { TQErrorReset(); }
};

std::string TakeString(TQStringRef string)
{
    std::string t_text = ToStd(string);
    TQValueRelease(string);
    return t_text;
}

// The message of the pending error, which is cleared.
std::string CatchMessage(TQTypeInfoRef expected_type)
{
    TQErrorRef t_error = nullptr;
    if (!TQErrorCatch(t_error))
        return "<no error>";
    EXPECT_EQ(TQErrorGetType(t_error), expected_type);
    std::string t_message = ToStd(TQErrorGetMessage(t_error));
    TQValueRelease(t_error);
    return t_message;
}

std::string ProgramPath()
{
    char t_path[PATH_MAX];
    EXPECT_NE(realpath("/proc/self/exe", t_path), nullptr);
    return t_path;
}

bool LoadLibrary(const std::string &path, TQSLibraryRef &r_library)
{
    TQStringRef t_path = MakeString(path.c_str());
    bool t_loaded = TQSLibraryCreateWithPath(t_path, r_library);
    TQValueRelease(t_path);
    return t_loaded;
}

std::string LibraryPath(TQSLibraryRef library)
{
    TQStringRef t_path = nullptr;
    if (!TQSLibraryCopyPath(library, t_path))
        return "<none>";
    return TakeString(t_path);
}

TEST_F(SystemTest, CommandLineIsEmptyUntilCaptured)
{
    TQStringRef t_name = nullptr;
    TQProperListRef t_arguments = nullptr;
    ASSERT_TRUE(TQSCommandLineGetName(t_name));
    ASSERT_TRUE(TQSCommandLineGetArguments(t_arguments));
    EXPECT_EQ(TakeString(t_name), "");
    EXPECT_TRUE(TQProperListIsEmpty(t_arguments));
    TQValueRelease(t_arguments);
}

TEST_F(SystemTest, CommandLineCaptureSplitsNameAndArguments)
{
    struct Case
    {
        uindex_t count;
        const char *args[3];
        const char *name;
        uindex_t argument_count;
    };
    const Case t_cases[] = {
        {0, {nullptr, nullptr, nullptr}, "", 0},
        {1, {"/usr/bin/prog", nullptr, nullptr}, "/usr/bin/prog", 0},
        {3, {"prog", "-x", "file name"}, "prog", 2},
    };
    for (const Case &t_case : t_cases)
    {
        ASSERT_TRUE(TQSCommandLineCapture(t_case.count, t_case.args));
        TQStringRef t_name = nullptr;
        TQProperListRef t_arguments = nullptr;
        ASSERT_TRUE(TQSCommandLineGetName(t_name));
        ASSERT_TRUE(TQSCommandLineGetArguments(t_arguments));
        EXPECT_EQ(TakeString(t_name), t_case.name);
        ASSERT_EQ(TQProperListGetLength(t_arguments), t_case.argument_count);
        for (uindex_t i = 0; i < t_case.argument_count; i++)
            EXPECT_EQ(ToStd(static_cast<TQStringRef>(TQProperListFetchElementAtIndex(t_arguments, i))),
                      t_case.args[i + 1]);
        TQValueRelease(t_arguments);
    }
}

TEST_F(SystemTest, CommandLineSettersReplaceTheStoredValues)
{
    TQStringRef t_filename = MakeString("/stacks/home.kx");
    ASSERT_TRUE(TQSCommandLineSetFilename(t_filename));
    TQValueRelease(t_filename);
    TQStringRef t_name = MakeString("engine");
    ASSERT_TRUE(TQSCommandLineSetName(t_name));
    TQValueRelease(t_name);

    TQStringRef t_copy = nullptr;
    ASSERT_TRUE(TQSCommandLineGetFilename(t_copy));
    EXPECT_EQ(TakeString(t_copy), "/stacks/home.kx");
    ASSERT_TRUE(TQSCommandLineGetName(t_copy));
    EXPECT_EQ(TakeString(t_copy), "engine");
}

TEST_F(SystemTest, OperatingSystemErrors)
{
    errno = ENOENT;
    EXPECT_EQ(TQSErrorGetCode(), ENOENT);
    TQSErrorReset();
    EXPECT_EQ(TQSErrorGetCode(), 0);

    TQStringRef t_description = nullptr;
    ASSERT_TRUE(TQSErrorGetDescription(ENOENT, t_description));
    EXPECT_EQ(TakeString(t_description), strerror(ENOENT));
}

TEST_F(SystemTest, LibraryLoadsAndFindsSymbols)
{
    TQSLibraryRef t_library = nullptr;
    ASSERT_TRUE(LoadLibrary("libm.so.6", t_library));

    TQStringRef t_symbol = MakeString("cos");
    void *t_address = TQSLibraryLookupSymbol(t_library, t_symbol);
    TQValueRelease(t_symbol);
    ASSERT_NE(t_address, nullptr);
    EXPECT_EQ(reinterpret_cast<double (*)(double)>(t_address)(0.0), 1.0);

    for (const char *t_missing : {"no_such_symbol_anywhere", ""})
    {
        TQStringRef t_name = MakeString(t_missing);
        EXPECT_EQ(TQSLibraryLookupSymbol(t_library, t_name), nullptr) << t_missing;
        TQValueRelease(t_name);
    }
    // A name without native characters cannot name a symbol.
    const unichar_t t_wide[] = {u'c', u'\u0394', u's'};
    TQStringRef t_wide_name = nullptr;
    ASSERT_TRUE(TQStringCreateWithChars(t_wide, 3, t_wide_name));
    EXPECT_EQ(TQSLibraryLookupSymbol(t_library, t_wide_name), nullptr);
    TQValueRelease(t_wide_name);

    std::string t_path = LibraryPath(t_library);
    EXPECT_EQ(t_path.front(), '/');
    EXPECT_NE(t_path.find("libm.so.6"), std::string::npos) << t_path;

    // The same module is the same library, whichever way it was found.
    TQSLibraryRef t_again = nullptr;
    ASSERT_TRUE(TQSLibraryCreateWithAddress(t_address, t_again));
    EXPECT_TRUE(TQValueIsEqualTo(t_library, t_again));
    EXPECT_EQ(TQValueHash(t_library), TQValueHash(t_again));
    EXPECT_EQ(LibraryPath(t_again), t_path);

    TQStringRef t_description = nullptr;
    EXPECT_FALSE(TQValueCopyDescription(t_library, t_description));

    TQValueRelease(t_again);
    TQValueRelease(t_library);
}

TEST_F(SystemTest, LibraryLoadFailuresLeaveNoError)
{
    char t_folder[] = "/tmp/system-test-XXXXXX";
    ASSERT_NE(mkdtemp(t_folder), nullptr);
    std::string t_not_library = std::string(t_folder) + "/text.so";
    std::ofstream(t_not_library) << "not a shared object\n";

    for (const std::string &t_path : {std::string("libno-such-library.so.9"), t_not_library})
    {
        TQSLibraryRef t_library = nullptr;
        EXPECT_FALSE(LoadLibrary(t_path, t_library)) << t_path;
        EXPECT_FALSE(TQErrorIsPending()) << t_path;
    }
    unlink(t_not_library.c_str());
    rmdir(t_folder);

    TQSLibraryRef t_library = nullptr;
    EXPECT_FALSE(LoadLibrary("", t_library));
    EXPECT_EQ(CatchMessage(kTQSFileInvalidPathErrorTypeInfo), "No valid native path representation for path ''");
}

void ProgramFunction() {}

TEST_F(SystemTest, LibraryOfAnAddressInTheProgramIsTheProgram)
{
    TQSLibraryRef t_program = nullptr;
    ASSERT_TRUE(TQSLibraryCreateWithAddress(reinterpret_cast<void *>(&ProgramFunction), t_program));
    EXPECT_EQ(LibraryPath(t_program), ProgramPath());
    TQValueRelease(t_program);

    // Heap memory belongs to no module.
    void *t_block = nullptr;
    ASSERT_TRUE(TQMemoryAllocate(16, t_block));
    TQSLibraryRef t_none = nullptr;
    EXPECT_FALSE(TQSLibraryCreateWithAddress(t_block, t_none));
    TQMemoryDeallocate(t_block);
}

// Copies a file byte for byte.
bool CopyFile(const std::string &from, const std::string &to)
{
    std::ifstream t_in(from, std::ios::binary);
    std::ofstream t_out(to, std::ios::binary);
    t_out << t_in.rdbuf();
    return t_in.good() && t_out.good();
}

TEST_F(SystemTest, DotSlashLibrariesComeFromTheProgramFolderNotTheCurrentOne)
{
    TQSLibraryRef t_libm = nullptr;
    ASSERT_TRUE(LoadLibrary("libm.so.6", t_libm));
    std::string t_libm_path = LibraryPath(t_libm);
    TQValueRelease(t_libm);

    std::string t_leaf = "libsystem-test-" + std::to_string(getpid()) + ".so";
    char t_folder[] = "/tmp/system-test-XXXXXX";
    ASSERT_NE(mkdtemp(t_folder), nullptr);
    std::string t_planted = std::string(t_folder) + "/" + t_leaf;
    ASSERT_TRUE(CopyFile(t_libm_path, t_planted));

    char t_saved_folder[PATH_MAX];
    ASSERT_NE(getcwd(t_saved_folder, sizeof t_saved_folder), nullptr);
    ASSERT_EQ(chdir(t_folder), 0);

    // Only a copy in the current folder: not found.
    TQSLibraryRef t_library = nullptr;
    EXPECT_FALSE(LoadLibrary("./" + t_leaf, t_library));
    EXPECT_FALSE(TQErrorIsPending());

    // A copy beside the program: found there.
    std::string t_program_folder = ProgramPath();
    t_program_folder.resize(t_program_folder.rfind('/'));
    std::string t_beside = t_program_folder + "/" + t_leaf;
    ASSERT_TRUE(CopyFile(t_libm_path, t_beside));
    bool t_loaded = LoadLibrary("./" + t_leaf, t_library);
    EXPECT_TRUE(t_loaded);
    if (t_loaded)
    {
        EXPECT_EQ(LibraryPath(t_library), t_beside);
        TQValueRelease(t_library);
    }

    unlink(t_beside.c_str());
    EXPECT_EQ(chdir(t_saved_folder), 0);
    unlink(t_planted.c_str());
    rmdir(t_folder);
}

TEST_F(SystemTest, RandomDataHasTheLengthAskedForAndVaries)
{
    TQDataRef t_first = nullptr;
    TQDataRef t_second = nullptr;
    ASSERT_TRUE(TQSRandomData(64, t_first));
    ASSERT_TRUE(TQSRandomData(64, t_second));
    EXPECT_EQ(TQDataGetLength(t_first), 64u);
    EXPECT_FALSE(TQDataIsMutable(t_first));
    EXPECT_FALSE(TQDataIsEqualTo(t_first, t_second));
    TQValueRelease(t_first);
    TQValueRelease(t_second);

    TQDataRef t_empty = nullptr;
    ASSERT_TRUE(TQSRandomData(0, t_empty));
    EXPECT_EQ(TQDataGetLength(t_empty), 0u);
    TQValueRelease(t_empty);
}

TEST_F(SystemTest, RandomRealsLieInTheUnitInterval)
{
    double t_first = TQSRandomReal();
    bool t_varied = false;
    for (int i = 0; i < 2000; i++)
    {
        double t_value = TQSRandomReal();
        ASSERT_GE(t_value, 0.0);
        ASSERT_LT(t_value, 1.0);
        t_varied = t_varied || t_value != t_first;
    }
    EXPECT_TRUE(t_varied);
}

TEST_F(SystemTest, StandardStreamsAreSharedWhileTheFileStays)
{
    TQStreamRef t_first = nullptr;
    TQStreamRef t_second = nullptr;
    ASSERT_TRUE(TQSStreamGetStandardError(t_first));
    ASSERT_TRUE(TQSStreamGetStandardError(t_second));
    EXPECT_EQ(t_first, t_second);
    EXPECT_TRUE(TQStreamIsReadable(t_first));
    EXPECT_TRUE(TQStreamIsWritable(t_first));
    EXPECT_TRUE(TQStreamWrite(t_first, "", 0));
    TQValueRelease(t_first);
    TQValueRelease(t_second);

    // A new standard input FILE gets a new stream over it.
    TQStreamRef t_old_input = nullptr;
    ASSERT_TRUE(TQSStreamGetStandardInput(t_old_input));
    FILE *t_saved = stdin;
    char t_path[] = "/tmp/system-test-input-XXXXXX";
    int t_fd = mkstemp(t_path);
    ASSERT_GE(t_fd, 0);
    ASSERT_EQ(write(t_fd, "hello", 5), 5);
    close(t_fd);
    FILE *t_replacement = fopen(t_path, "r");
    ASSERT_NE(t_replacement, nullptr);
    stdin = t_replacement;

    TQStreamRef t_new_input = nullptr;
    bool t_got = TQSStreamGetStandardInput(t_new_input);
    stdin = t_saved;
    ASSERT_TRUE(t_got);
    EXPECT_NE(t_new_input, t_old_input);
    char t_text[5] = {};
    EXPECT_TRUE(TQStreamRead(t_new_input, t_text, 5));
    EXPECT_EQ(std::string(t_text, 5), "hello");
    TQValueRelease(t_new_input);
    TQValueRelease(t_old_input);

    // The streams over standard FILEs leave them open.
    EXPECT_NE(fcntl(fileno(t_replacement), F_GETFD), -1);
    fclose(t_replacement);
    unlink(t_path);
}

TEST_F(SystemTest, StdioStreamFailuresRaiseStreamErrors)
{
    int t_pipe[2];
    ASSERT_EQ(pipe(t_pipe), 0);
    FILE *t_file = fdopen(t_pipe[0], "r");
    ASSERT_NE(t_file, nullptr);
    TQStreamRef t_stream = nullptr;
    ASSERT_TRUE(TQSStdioStreamCreate(t_file, false, t_stream));

    uint64_t t_position = 0;
    EXPECT_FALSE(TQStreamTell(t_stream, t_position));
    EXPECT_EQ(CatchMessage(kTQSStreamIOErrorTypeInfo),
              std::string("Failed to get position in stream: ") + strerror(ESPIPE));
    EXPECT_FALSE(TQStreamWrite(t_stream, "x", 1));
    EXPECT_EQ(CatchMessage(kTQSStreamIOErrorTypeInfo),
              std::string("Failed to write to stream: ") + strerror(EBADF));

    // Once the writer is gone the reader meets the end.
    ASSERT_EQ(write(t_pipe[1], "ab", 2), 2);
    close(t_pipe[1]);
    char t_buffer[4] = {'-', '-', '-', '-'};
    EXPECT_FALSE(TQStreamRead(t_stream, t_buffer, 4));
    EXPECT_EQ(CatchMessage(kTQSStreamEndOfFileErrorTypeInfo), "Reached end of file while reading from stream");
    EXPECT_EQ(std::string(t_buffer, 4), "----");
    TQValueRelease(t_stream);
}

TEST_F(SystemTest, StreamErrorCarriesDescriptionAndCode)
{
    TQSStreamThrowIOError(nullptr, 0);
    TQErrorRef t_error = nullptr;
    ASSERT_TRUE(TQErrorCatch(t_error));
    EXPECT_EQ(ToStd(TQErrorGetMessage(t_error)), "Stream input/output error: Unknown error");
    TQValueRef t_code = nullptr;
    ASSERT_TRUE(TQArrayFetchValue(TQErrorGetInfo(t_error), false, TQNAME("error_code"), t_code));
    EXPECT_EQ(TQNumberFetchAsInteger(static_cast<TQNumberRef>(t_code)), 0);
    EXPECT_EQ(ToStd(TQNameGetString(TQNamedTypeInfoGetName(TQErrorGetType(t_error)))), "com.kestrix.stream.IOError");
    TQValueRelease(t_error);
}

TEST_F(SystemTest, ArchitectureIsTheBuilds)
{
    TQStringRef t_architecture = nullptr;
    ASSERT_TRUE(TQSInfoGetArchitecture(t_architecture));
    EXPECT_EQ(TakeString(t_architecture), sizeof(void *) == 4 ? "x86" : "x86_64");
}

TEST(SystemLifecycleTest, RestartsAfterFinalize)
{
    for (int i = 0; i < 2; i++)
    {
        ASSERT_TRUE(TQSInitialize());
        TQStringRef t_name = nullptr;
        ASSERT_TRUE(TQSCommandLineGetName(t_name));
        TQValueRelease(t_name);
        TQSFinalize();
        EXPECT_EQ(kTQSLibraryTypeInfo, nullptr);
    }
}

}  // namespace
