// The engine's one door to the operating system: files and folders, paths, the
// environment, time, processes, the shell, serial devices, text conversion,
// waiting for input and a few desktop services.
//
// Exactly one instance exists per process, made by the program entry before
// the engine starts and never destroyed. Every platform implements the same
// operations in the same order, so the order below is binding. Operations
// answer true for success (or a handle, or null); they never word failures,
// callers do. Values delivered through out-parameters belong to the caller.
// Paths arrive in native form.
#pragma once

#include "engine/runtime/file-handle.h"
#include "foundation/value.h"

// What listFolderEntries hands its callback for each entry. The name belongs
// to the listing and is released after the callback returns.
struct TQFolderEntry
{
    TQStringRef name;
    uint64_t data_size;
    uint64_t resource_size;
    // Seconds since 1970.
    uint32_t creation_time;
    uint32_t modification_time;
    uint32_t access_time;
    uint32_t backup_time;
    uint32_t user_id;
    uint32_t group_id;
    uint32_t permissions;
    uint32_t file_creator;
    uint32_t file_type;
    bool is_folder;
};

// False stops the listing.
typedef bool (*TQSystemListFolderEntriesCallback)(void *context, const TQFolderEntry *entry);

// Open modes of openFile, openFileMapped, openStdFile and openDevice.
enum TQSystemOpenMode : uint32_t
{
    kTQSystemOpenModeRead = 0,    // "r"
    kTQSystemOpenModeWrite = 1,   // "w"
    kTQSystemOpenModeUpdate = 2,  // "r+"
    kTQSystemOpenModeAppend = 3,  // "a"
    kTQSystemOpenModeNewUTF8 = 4, // "wb+" with a UTF-8 path; openFile only
};

class TQSystemInterface
{
public:
    // An optional service by id (0 desktop services, 1 Windows services);
    // null when the platform has none.
    virtual void *queryInterface(uint32_t id) = 0;
    [[nodiscard]] virtual bool initialize() = 0;
    virtual void finalize() = 0;
    virtual void debugLog(TQStringRef text) = 0;
    // Seconds since 1970; also becomes the engine's last time read.
    virtual double getCurrentTime() = 0;
    [[nodiscard]] virtual bool getVersion(TQStringRef &r_version) = 0;
    [[nodiscard]] virtual bool getMachine(TQStringRef &r_machine) = 0;
    // What scripts see as the platform ("Linux") and the processor family.
    [[nodiscard]] virtual bool getPlatform(TQStringRef &r_platform) = 0;
    [[nodiscard]] virtual bool getArchitecture(TQStringRef &r_architecture) = 0;
    [[nodiscard]] virtual bool getAddress(TQStringRef &r_address) = 0;
    virtual int32_t getProcessId() = 0;
    // Arms, changes or (with 0) cancels the interval alarm.
    virtual void alarm(double seconds) = 0;
    virtual void sleep(double seconds) = 0;
    // A null value removes the variable.
    virtual void setEnv(TQStringRef name, TQStringRef value) = 0;
    [[nodiscard]] virtual bool getEnv(TQStringRef name, TQStringRef &r_value) = 0;
    [[nodiscard]] virtual bool createFolder(TQStringRef path) = 0;
    [[nodiscard]] virtual bool deleteFolder(TQStringRef path) = 0;
    [[nodiscard]] virtual bool deleteFile(TQStringRef path) = 0;
    [[nodiscard]] virtual bool rename(TQStringRef from, TQStringRef to) = 0;
    [[nodiscard]] virtual bool backupFile(TQStringRef from, TQStringRef to) = 0;
    [[nodiscard]] virtual bool unbackupFile(TQStringRef from, TQStringRef to) = 0;
    [[nodiscard]] virtual bool createAlias(TQStringRef target, TQStringRef alias) = 0;
    [[nodiscard]] virtual bool resolveAlias(TQStringRef path, TQStringRef &r_resolved) = 0;
    [[nodiscard]] virtual bool getCurrentFolder(TQStringRef &r_folder) = 0;
    [[nodiscard]] virtual bool setCurrentFolder(TQStringRef path) = 0;
    [[nodiscard]] virtual bool getStandardFolder(TQNameRef name, TQStringRef &r_folder) = 0;
    // Bytes free for an unprivileged user where the current folder lives; 0
    // when unknown.
    virtual double getFreeDiskSpace() = 0;
    [[nodiscard]] virtual bool getVolumes(TQStringRef &r_volumes) = 0;
    [[nodiscard]] virtual bool getDrives(TQStringRef &r_drives) = 0;
    [[nodiscard]] virtual bool fileExists(TQStringRef path) = 0;
    [[nodiscard]] virtual bool folderExists(TQStringRef path) = 0;
    [[nodiscard]] virtual bool fileNotWritable(TQStringRef path) = 0;
    virtual void changePermissions(TQStringRef path, uint16_t mode) = 0;
    // Returns the previous mask.
    virtual uint16_t setUmask(uint16_t mask) = 0;
    [[nodiscard]] virtual TQFileHandle *openFile(TQStringRef path, uint32_t mode) = 0;
    [[nodiscard]] virtual TQFileHandle *openFileMapped(TQStringRef path, uint32_t mode, bool map) = 0;
    [[nodiscard]] virtual TQFileHandle *openStdFile(int32_t descriptor, uint32_t mode) = 0;
    [[nodiscard]] virtual TQFileHandle *openDevice(TQStringRef path, uint32_t mode) = 0;
    [[nodiscard]] virtual bool getTempFileName(TQStringRef &r_name) = 0;
    // A null folder lists the current folder.
    [[nodiscard]] virtual bool listFolderEntries(TQStringRef folder, TQSystemListFolderEntriesCallback callback, void *context) = 0;
    [[nodiscard]] virtual bool pathToNative(TQStringRef path, TQStringRef &r_native) = 0;
    [[nodiscard]] virtual bool pathFromNative(TQStringRef path, TQStringRef &r_path) = 0;
    [[nodiscard]] virtual bool resolvePath(TQStringRef path, TQStringRef &r_resolved) = 0;
    [[nodiscard]] virtual bool longFilePath(TQStringRef path, TQStringRef &r_long) = 0;
    [[nodiscard]] virtual bool shortFilePath(TQStringRef path, TQStringRef &r_short) = 0;
    [[nodiscard]] virtual bool shell(TQStringRef command, TQDataRef &r_output, int32_t &r_status) = 0;
    // Widens 8-bit text to UTF-16 or narrows it back; the bytes written.
    virtual uindex_t convertText(const void *source, uindex_t source_length, void *destination, uindex_t destination_size, uint32_t from_charset, uint32_t to_charset) = 0;
    // Text in a legacy character set to UTF-16; x_destination_size is the
    // destination's size in bytes.
    [[nodiscard]] virtual bool convertTextEncoding(uint32_t charset, const void *source, uindex_t source_length, void *destination, uindex_t *x_destination_size, uindex_t &r_written) = 0;
    virtual void checkProcesses() = 0;
    virtual int32_t getSystemError() = 0;
    // document may be null.
    [[nodiscard]] virtual bool startProcess(TQNameRef name, TQStringRef document, uint32_t mode, bool elevated) = 0;
    virtual void closeProcess(uindex_t index) = 0;
    // The system's answer: 0 when the signal was sent.
    virtual int32_t kill(int32_t pid, int32_t signal) = 0;
    virtual void killAll() = 0;
    // Sleeps until input arrives on the descriptor (or the engine's own
    // descriptors) or the time is up; true when something became ready.
    [[nodiscard]] virtual bool waitForEvent(double seconds, int32_t descriptor) = 0;
    [[nodiscard]] virtual bool isInteractiveConsole(int32_t descriptor) = 0;
    virtual int32_t getErrno() = 0;
    virtual void setErrno(int32_t value) = 0;
    virtual void launchDocument(TQStringRef path) = 0;
    virtual void launchUrl(TQStringRef url) = 0;
    virtual void doAlternateLanguage(TQStringRef script, TQStringRef language) = 0;
    [[nodiscard]] virtual bool getAlternateLanguages(TQListRef &r_languages) = 0;
    [[nodiscard]] virtual bool getDNSServers(TQListRef &r_servers) = 0;
    virtual void showMessageDialog(TQStringRef title, TQStringRef message) = 0;
    // The machine's IPv4 interface addresses, one a line.
    [[nodiscard]] virtual bool getNetworkInterfaces(TQStringRef &r_addresses) = 0;

protected:
    // Never destroyed through the interface.
    ~TQSystemInterface() {}
};

// The id of the Windows services for queryInterface.
constexpr uint32_t kTQSystemWindowsServicesId = 1;

// The registry and the media control interface, which only Windows has.
// Outcomes a script should see come back as error texts (null after a
// success); false is an internal failure (memory, a value of the wrong kind).
class TQWindowsServiceInterface
{
public:
    // r_is_error tells whether the media control interface reported an error;
    // r_text is its answer or the error's description.
    [[nodiscard]] virtual bool sendMediaCommand(TQStringRef command, TQStringRef &r_text, bool &r_is_error) = 0;
    [[nodiscard]] virtual bool queryRegistry(TQStringRef path, TQValueRef &r_value, TQStringRef &r_type, TQStringRef &r_error) = 0;
    [[nodiscard]] virtual bool setRegistry(TQStringRef path, TQValueRef value, uint32_t type, TQStringRef &r_error) = 0;
    [[nodiscard]] virtual bool deleteRegistry(TQStringRef path, TQStringRef &r_error) = 0;
    // The key's subkey names, one a line.
    [[nodiscard]] virtual bool listRegistry(TQStringRef path, TQStringRef &r_list, TQStringRef &r_error) = 0;
    // Re-reads the clock and restarts the millisecond count from it.
    virtual void resetTime() = 0;
    // The registry type named (caseless); "string" for null or an unknown name.
    virtual uint32_t registryTypeFromName(TQStringRef name) = 0;

protected:
    ~TQWindowsServiceInterface() {}
};
