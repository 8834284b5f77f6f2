// The Linux system interface over POSIX and the C library.
#pragma once

#include "engine/runtime/system-interface.h"

#include <csignal>

// Engine state that the system interface reads and writes. These belong with
// the engine's globals; until those exist the platform layer keeps them here,
// and the engine start-up is expected to point its globals at (or replace)
// these fields.
struct TQPosixEngineState
{
    // Made by initialize; null when a stream could not be wrapped.
    TQFileHandle *standard_input;
    TQFileHandle *standard_output;
    TQFileHandle *standard_error;
    // The program shell runs (retained).
    TQStringRef shell_command;
    double infinity;
    // Written by getCurrentTime; the socket layer's time-outs read it.
    double last_time;
    // A pipe a synchronous read is waiting on; -1 when none.
    int synchronous_read_descriptor;
    // Raised by the signal handler for HUP, INT, QUIT and ABRT: every stream
    // read fails while it is set.
    volatile sig_atomic_t terminal_interrupt;
    // Raised by the interval alarm.
    volatile sig_atomic_t interrupt_check;
    // No user interface ("-u").
    bool headless;
    // The path the program was started with; null counts as empty.
    TQStringRef command_path;
    // Off with "-m"/"-mmap": files are then read, never mapped.
    bool memory_map;
};

extern TQPosixEngineState g_posix_engine_state;

// GLib's default main context as the wait uses it. GLib is loaded at run time
// by the program entry, which fills these in; while they are null the wait
// watches only its own descriptors.
struct TQPosixPollFD
{
    int fd;
    unsigned short events;
    unsigned short revents;
};

struct TQPosixMainContext
{
    void *(*context_default)();
    int (*prepare)(void *context, int *r_priority);
    int (*query)(void *context, int max_priority, int *r_timeout, TQPosixPollFD *fds, int fd_count);
    int (*check)(void *context, int max_priority, TQPosixPollFD *fds, int fd_count);
};

extern TQPosixMainContext g_posix_main_context;

// The interval alarm's state: the interval set (0 when none) and whether it
// runs.
double TQPosixAlarmGetInterval();
[[nodiscard]] bool TQPosixAlarmIsArmed();

// The name servers of a resolver configuration file: the second word of each
// line whose first word is "nameserver", one a line in file order; empty when
// there is none or the file cannot be read. False out of memory.
[[nodiscard]] bool TQPosixReadNameServers(const char *path, TQStringRef &r_servers);

class TQPosixSystemInterface : public TQSystemInterface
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
};

// The engine-side path resolution the operations apply to their path
// arguments: to native form, resolvePath, back from native form, then "." and
// ".." segments removed. Goes through the interface's operations.
[[nodiscard]] bool TQPosixResolvePathLikeEngine(TQSystemInterface &system, TQStringRef path, TQStringRef &r_resolved);
