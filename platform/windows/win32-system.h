// The Windows system interface: the engine's door to files, folders,
// processes, the shell, the environment, time and the registry on Windows.
// Paths arrive in native form (backslashes, drive letters, "\\?\" prefixes).
#pragma once

#include "engine/runtime/system-interface.h"

#include <cstdint>

// Raised by the alarm's timer thread; the UI driver's abort-key check looks at
// the keyboard when it is set, and clears it.
extern volatile uint8_t g_win32_abort_check;

// The Windows version word, (major << 16) | (minor << 8), read by initialize;
// the registry views, elevation and the theme test it.
extern uint32_t g_win32_version_word;

// "NT %d.%d" of a version word; only the low 8 bits of major and minor count.
[[nodiscard]] bool TQWin32VersionText(uint32_t version_word, TQStringRef &r_text);

// One slice of a wait that passes no script messages: the UI driver's wait,
// or without one the system wait and the main thread's notifications. True
// when the user aborted or the engine is quitting.
[[nodiscard]] bool TQWin32WaitSlice(double seconds);

// The monotonic count and the clock behind getCurrentTime, replaceable so
// that a count going back can be shown.
struct TQWin32Clock
{
    // 100-nanosecond units.
    uint64_t (*tick)();
    // Seconds since 1970.
    double (*system_time)();
};
void TQWin32SetClock(const TQWin32Clock *clock);

class TQWin32SystemInterface : public TQSystemInterface, public TQWindowsServiceInterface
{
public:
    void *queryInterface(uint32_t id) override;
    [[nodiscard]] bool initialize() override;
    void finalize() override;
    void debugLog(TQStringRef text) override;
    double getCurrentTime() override;
    [[nodiscard]] bool getVersion(TQStringRef &r_version) override;
    [[nodiscard]] bool getMachine(TQStringRef &r_machine) override;
    [[nodiscard]] bool getPlatform(TQStringRef &r_platform) override;
    [[nodiscard]] bool getArchitecture(TQStringRef &r_architecture) override;
    [[nodiscard]] bool getAddress(TQStringRef &r_address) override;
    int32_t getProcessId() override;
    void alarm(double seconds) override;
    void sleep(double seconds) override;
    void setEnv(TQStringRef name, TQStringRef value) override;
    [[nodiscard]] bool getEnv(TQStringRef name, TQStringRef &r_value) override;
    [[nodiscard]] bool createFolder(TQStringRef path) override;
    [[nodiscard]] bool deleteFolder(TQStringRef path) override;
    [[nodiscard]] bool deleteFile(TQStringRef path) override;
    [[nodiscard]] bool rename(TQStringRef from, TQStringRef to) override;
    [[nodiscard]] bool backupFile(TQStringRef from, TQStringRef to) override;
    [[nodiscard]] bool unbackupFile(TQStringRef from, TQStringRef to) override;
    [[nodiscard]] bool createAlias(TQStringRef target, TQStringRef alias) override;
    [[nodiscard]] bool resolveAlias(TQStringRef path, TQStringRef &r_resolved) override;
    [[nodiscard]] bool getCurrentFolder(TQStringRef &r_folder) override;
    [[nodiscard]] bool setCurrentFolder(TQStringRef path) override;
    [[nodiscard]] bool getStandardFolder(TQNameRef name, TQStringRef &r_folder) override;
    double getFreeDiskSpace() override;
    [[nodiscard]] bool getVolumes(TQStringRef &r_volumes) override;
    [[nodiscard]] bool getDrives(TQStringRef &r_drives) override;
    [[nodiscard]] bool fileExists(TQStringRef path) override;
    [[nodiscard]] bool folderExists(TQStringRef path) override;
    [[nodiscard]] bool fileNotWritable(TQStringRef path) override;
    void changePermissions(TQStringRef path, uint16_t mode) override;
    uint16_t setUmask(uint16_t mask) override;
    [[nodiscard]] TQFileHandle *openFile(TQStringRef path, uint32_t mode) override;
    [[nodiscard]] TQFileHandle *openFileMapped(TQStringRef path, uint32_t mode, bool map) override;
    [[nodiscard]] TQFileHandle *openStdFile(int32_t descriptor, uint32_t mode) override;
    [[nodiscard]] TQFileHandle *openDevice(TQStringRef path, uint32_t mode) override;
    [[nodiscard]] bool getTempFileName(TQStringRef &r_name) override;
    [[nodiscard]] bool listFolderEntries(TQStringRef folder, TQSystemListFolderEntriesCallback callback, void *context) override;
    [[nodiscard]] bool pathToNative(TQStringRef path, TQStringRef &r_native) override;
    [[nodiscard]] bool pathFromNative(TQStringRef path, TQStringRef &r_path) override;
    [[nodiscard]] bool resolvePath(TQStringRef path, TQStringRef &r_resolved) override;
    [[nodiscard]] bool longFilePath(TQStringRef path, TQStringRef &r_long) override;
    [[nodiscard]] bool shortFilePath(TQStringRef path, TQStringRef &r_short) override;
    [[nodiscard]] bool shell(TQStringRef command, TQDataRef &r_output, int32_t &r_status) override;
    uindex_t convertText(const void *source, uindex_t source_length, void *destination, uindex_t destination_size, uint32_t from_charset, uint32_t to_charset) override;
    [[nodiscard]] bool convertTextEncoding(uint32_t charset, const void *source, uindex_t source_length, void *destination, uindex_t *x_destination_size, uindex_t &r_written) override;
    void checkProcesses() override;
    int32_t getSystemError() override;
    [[nodiscard]] bool startProcess(TQNameRef name, TQStringRef document, uint32_t mode, bool elevated) override;
    void closeProcess(uindex_t index) override;
    int32_t kill(int32_t pid, int32_t signal) override;
    void killAll() override;
    [[nodiscard]] bool waitForEvent(double seconds, int32_t descriptor) override;
    [[nodiscard]] bool isInteractiveConsole(int32_t descriptor) override;
    int32_t getErrno() override;
    void setErrno(int32_t value) override;
    void launchDocument(TQStringRef path) override;
    void launchUrl(TQStringRef url) override;
    void doAlternateLanguage(TQStringRef script, TQStringRef language) override;
    [[nodiscard]] bool getAlternateLanguages(TQListRef &r_languages) override;
    [[nodiscard]] bool getDNSServers(TQListRef &r_servers) override;
    void showMessageDialog(TQStringRef title, TQStringRef message) override;
    [[nodiscard]] bool getNetworkInterfaces(TQStringRef &r_addresses) override;

    // The drive-aware resolution behind resolvePath.
    [[nodiscard]] bool resolveDrivePath(TQStringRef path, TQStringRef &r_resolved);

    // The Windows services (queryInterface(1)).
    [[nodiscard]] bool sendMediaCommand(TQStringRef command, TQStringRef &r_text, bool &r_is_error) override;
    [[nodiscard]] bool queryRegistry(TQStringRef path, TQValueRef &r_value, TQStringRef &r_type, TQStringRef &r_error) override;
    [[nodiscard]] bool setRegistry(TQStringRef path, TQValueRef value, uint32_t type, TQStringRef &r_error) override;
    [[nodiscard]] bool deleteRegistry(TQStringRef path, TQStringRef &r_error) override;
    [[nodiscard]] bool listRegistry(TQStringRef path, TQStringRef &r_list, TQStringRef &r_error) override;
    void resetTime() override;
    uint32_t registryTypeFromName(TQStringRef name) override;
};

