// The date, file, stream and system natives called as plain C functions:
// the seven fields of a date, files under secure mode, and streams that
// cannot be written.

#include "script-vm/natives.h"
#include "script-vm/script-vm.h"

#include "tests/script-vm/vm-test-support.h"

#include "foundation/memory.h"
#include "foundation/system.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace
{

std::string Reason()
{
    return vmtest::VmTest::TakeMessage();
}

// The index counts from 0, and the element must be a number, since the cast does not check it.
int32_t Field(TQProperListRef list, uindex_t index)
{
    return TQNumberFetchAsInteger(static_cast<TQNumberRef>(TQProperListFetchElementAtIndex(list, index)));
}

// Refuses disk access when installed as the check, which puts the natives in secure mode.
bool Deny()
{
    return false;
}

// The C library's time zone, set for this process; null removes it.
void SetZone(const char *zone)
{
#if defined(_WIN32)
    // On Windows an empty value removes the variable.
    _putenv_s("TZ", zone != nullptr ? zone : "");
    _tzset();
#else
    if (zone != nullptr)
        setenv("TZ", zone, 1);
    else
        unsetenv("TZ");
    // Makes the C library read TZ again, so local time follows the change just made.
    tzset();
#endif
}

class SystemNatives : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The check outlives the test that installs it, so it is removed here even when an
        // assertion has ended the test early.
        TQScriptSetDiskAccessCheck(nullptr);
        TQErrorReset();
    }
};

TEST_F(SystemNatives, DatesHaveSevenFields)
{
    // Copied into a string, because changing TZ may overwrite the storage that getenv points to.
    std::string t_zone = getenv("TZ") != nullptr ? getenv("TZ") : "";
    // Remembered separately, since the copied text is empty both for an unset variable and for an
    // empty one.
    bool t_had_zone = getenv("TZ") != nullptr;
    // One hour east of UTC, without daylight saving.
    SetZone("XXX-1");
    TQProperListRef t_local = nullptr;
    TQDateExecGetLocalDate(&t_local);
    ASSERT_NE(t_local, nullptr);
    EXPECT_EQ(TQProperListGetLength(t_local), 7u);
    // Index 6 is the seventh field, the offset in seconds counted west of UTC. One hour east is
    // therefore -3600, the same direction of sign as in the zone string.
    EXPECT_EQ(Field(t_local, 6), -3600);
    TQValueRelease(t_local);
    SetZone(t_had_zone ? t_zone.c_str() : nullptr);

    TQProperListRef t_universal = nullptr;
    TQDateExecGetUniversalDate(&t_universal);
    ASSERT_NE(t_universal, nullptr);
    EXPECT_EQ(Field(t_universal, 6), 0);
    // The second field runs from 1 to 12, not from 0 to 11 as in the C library's tm.
    EXPECT_GE(Field(t_universal, 1), 1);
    EXPECT_LE(Field(t_universal, 1), 12);
    TQValueRelease(t_universal);

    double t_seconds = 0;
    TQDateExecGetUniversalTime(&t_seconds);
    // The two clocks are read one after the other and time() drops fractions of a second, so a
    // small difference is allowed.
    EXPECT_NEAR(t_seconds, double(time(nullptr)), 2.0);
}

TEST_F(SystemNatives, FilesObeySecureMode)
{
    std::error_code t_error;
    // The time and a stack address make a clash with another run's folder unlikely. If the name is
    // taken, create_directory returns false and the test stops before touching that folder.
    std::filesystem::path t_folder = std::filesystem::temp_directory_path(t_error) /
                                     ("file-natives-" + std::to_string(std::time(nullptr)) + "-" +
                                      std::to_string(reinterpret_cast<uintptr_t>(&t_error)));
    ASSERT_TRUE(std::filesystem::create_directory(t_folder, t_error)) << t_folder;
    std::string t_path = (t_folder / "f").generic_string();
    TQStringRef t_file = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString(t_path.c_str(), t_file));
    TQDataRef t_bytes = nullptr;
    ASSERT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>("abc"), 3, t_bytes));

    TQScriptSetDiskAccessCheck(Deny);
    TQFileExecSetContents(t_bytes, t_file);
    EXPECT_EQ(Reason(), "disk access is not allowed in secure mode");
    // The refusal has to come before the file is opened for writing, or an empty file would be
    // left behind.
    EXPECT_FALSE(std::filesystem::exists(t_path));
    TQDataRef t_read = nullptr;
    TQFileExecGetContents(t_file, &t_read);
    EXPECT_EQ(Reason(), "disk access is not allowed in secure mode");
    EXPECT_EQ(t_read, nullptr);

    // A null check lifts the restriction, and the same calls must now succeed.
    TQScriptSetDiskAccessCheck(nullptr);
    TQFileExecSetContents(t_bytes, t_file);
    EXPECT_EQ(Reason(), "");
    TQFileExecGetContents(t_file, &t_read);
    ASSERT_NE(t_read, nullptr);
    EXPECT_TRUE(TQDataIsEqualTo(t_read, t_bytes));
    TQValueRelease(t_read);
    TQFileExecDeleteFile(t_file);
    EXPECT_FALSE(std::filesystem::exists(t_path));
    TQFileExecGetContents(t_file, &t_read);
    // The text of the error is not compared, only that reading a deleted file leaves one pending.
    EXPECT_TRUE(TQErrorIsPending());
    TQErrorReset();

    TQValueRelease(t_bytes);
    TQValueRelease(t_file);
    // This removes an empty folder only, so it depends on the file having been deleted above.
    std::filesystem::remove(t_folder, t_error);
}

TEST_F(SystemNatives, StreamsAndTheSystem)
{
    TQStreamRef t_input = nullptr;
    ASSERT_TRUE(TQMemoryInputStreamCreate("x", 1, t_input));
    // Even a write of no bytes is refused, so the stream has to be checked before the length is
    // considered.
    TQStreamExecWriteToStream(kTQEmptyData, t_input);
    EXPECT_EQ(Reason(), "stream is not writable");
    TQValueRelease(t_input);

    TQStreamRef t_output = nullptr;
    ASSERT_TRUE(TQMemoryOutputStreamCreate(t_output));
    TQStreamExecWriteToStream(kTQEmptyData, t_output);
    EXPECT_EQ(Reason(), "");
    void *t_written = nullptr;
    // It starts at 99 so that the 0 must have been written by the finish call.
    uindex_t t_size = 99;
    ASSERT_TRUE(TQMemoryOutputStreamFinish(t_output, t_written, t_size));
    EXPECT_EQ(t_size, 0u);
    // The finished buffer belongs to the caller and is freed apart from the stream.
    TQMemoryDeallocate(t_written);
    TQValueRelease(t_output);

    TQStringRef t_system = nullptr;
    TQSystemExecGetOperatingSystem(&t_system);
#if defined(_WIN32)
    EXPECT_EQ(vmtest::Text(t_system), "windows");
#else
    EXPECT_EQ(vmtest::Text(t_system), "linux");
#endif
    TQValueRelease(t_system);
}

}  // namespace
