#include "win32-system-fixture.h"

#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-services.h"
#include "platform/windows/win32-file-handle.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

using namespace tq_win32_test;

class Win32FilesTest : public Win32SystemTest
{
protected:
    TQFileHandle *Open(const std::wstring &path, uint32_t mode, bool map)
    {
        TQStringRef t_path = NativeString(path);
        TQFileHandle *t_handle = m_system.openFileMapped(t_path, mode, map);
        TQValueRelease(t_path);
        return t_handle;
    }

    int FolderEntryCount() const
    {
        int t_entries = 0;
        WIN32_FIND_DATAW t_found;
        HANDLE t_search = FindFirstFileW(Path(L"*").c_str(), &t_found);
        if (t_search == INVALID_HANDLE_VALUE)
            return 0;
        do
            t_entries++;
        while (FindNextFileW(t_search, &t_found));
        FindClose(t_search);
        return t_entries;
    }

    std::string ReadAll(TQFileHandle *handle)
    {
        std::string t_bytes;
        char t_buffer[64];
        uindex_t t_read = 0;
        while (TQFileHandleRead(t_buffer, sizeof t_buffer, handle, t_read) != kTQStreamStatusError)
        {
            t_bytes.append(t_buffer, t_read);
            if (handle->isAtEnd())
                break;
        }
        return t_bytes;
    }
};

TEST_F(Win32FilesTest, ShortReadsMeetTheEndAndPutBackBytesComeFirst)
{
    WriteBytes(Path(L"four"), "abcd");
    TQFileHandle *t_handle = Open(Path(L"four"), kTQSystemOpenModeRead, false);
    ASSERT_NE(t_handle, nullptr);
    char t_buffer[10] = {};
    uindex_t t_count = 0;
    EXPECT_TRUE(t_handle->read(t_buffer, 10, t_count));
    EXPECT_EQ(t_count, 4u);
    EXPECT_TRUE(t_handle->isAtEnd());

    ASSERT_TRUE(t_handle->seek(0, 1));
    ASSERT_TRUE(t_handle->putBack(char(0xFF)));
    // One byte pending: a second put-back is refused.
    EXPECT_FALSE(t_handle->putBack('x'));
    EXPECT_FALSE(t_handle->read(t_buffer, 10, t_count));
    EXPECT_EQ(t_count, 5u);
    EXPECT_TRUE(t_handle->isAtEnd());
    EXPECT_EQ(uint8_t(t_buffer[0]), 0xFF);
    EXPECT_EQ(std::string(t_buffer + 1, 4), "abcd");
    t_handle->close();
}

TEST_F(Win32FilesTest, MappedFilesReadButRefuseWrites)
{
    WriteBytes(Path(L"mapped"), "mapped bytes");
    TQFileHandle *t_handle = Open(Path(L"mapped"), kTQSystemOpenModeRead, true);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_NE(dynamic_cast<TQWin32MappedFileHandle *>(t_handle), nullptr);
    EXPECT_EQ(t_handle->getSize(), 12u);
    EXPECT_EQ(ReadAll(t_handle), "mapped bytes");
    EXPECT_FALSE(t_handle->write("x", 1));
    t_handle->close();

    // Nothing to map: an empty file is read plainly.
    WriteBytes(Path(L"empty"), "");
    t_handle = Open(Path(L"empty"), kTQSystemOpenModeRead, true);
    ASSERT_NE(t_handle, nullptr);
    EXPECT_EQ(dynamic_cast<TQWin32MappedFileHandle *>(t_handle), nullptr);
    t_handle->close();
}

TEST_F(Win32FilesTest, OpenModesCreateTruncateAndKeep)
{
    struct Case
    {
        uint32_t mode;
        bool exists_before;
        bool opens;
        const char *after_writing_x;
    };
    const Case kCases[] = {
        {kTQSystemOpenModeRead, false, false, nullptr},
        {kTQSystemOpenModeWrite, true, true, "x"},
        {kTQSystemOpenModeUpdate, true, true, "xld"},
        {kTQSystemOpenModeUpdate, false, true, "x"},
        {kTQSystemOpenModeNewUTF8, true, true, "x"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.mode);
        std::wstring t_path = Path(L"modes");
        DeleteFileW(t_path.c_str());
        if (t_case.exists_before)
            WriteBytes(t_path, "old");
        TQFileHandle *t_handle = Open(t_path, t_case.mode, false);
        ASSERT_EQ(t_handle != nullptr, t_case.opens);
        if (t_handle == nullptr)
            continue;
        EXPECT_TRUE(t_handle->write("x", 1));
        t_handle->close();
        TQFileHandle *t_reader = Open(t_path, kTQSystemOpenModeRead, false);
        ASSERT_NE(t_reader, nullptr);
        EXPECT_EQ(ReadAll(t_reader), t_case.after_writing_x);
        t_reader->close();
    }
}

// A save writes a new file beside the old one and renames it over. While the
// old one is open Windows refuses the rename: the save fails and loses
// nothing; once it is closed the same save succeeds.
TEST_F(Win32FilesTest, AFileSavedOverAnOpenOne)
{
    std::wstring t_path = Path(L"saved.txt");
    WriteBytes(t_path, "old contents");
    TQFileHandle *t_reader = Open(t_path, kTQSystemOpenModeRead, false);
    ASSERT_NE(t_reader, nullptr);

    TQStringRef t_script_path = nullptr;
    TQStringRef t_native = NativeString(t_path);
    ASSERT_TRUE(m_system.pathFromNative(t_native, t_script_path));
    TQValueRelease(t_native);
    const char kNew[] = "new contents, longer";
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(kNew), uindex_t(strlen(kNew)), t_data));
    EXPECT_FALSE(TQFileSaveBinary(t_script_path, t_data));
    EXPECT_EQ(Result(), "error writing file");
    EXPECT_EQ(ReadAll(t_reader), "old contents");
    t_reader->close();
    EXPECT_EQ(FolderEntryCount(), 3);  // ".", "..", the file: no temporary left

    m_result->clear();
    EXPECT_TRUE(TQFileSaveBinary(t_script_path, t_data)) << Result();
    TQValueRelease(t_data);
    TQValueRelease(t_script_path);
    TQFileHandle *t_again = Open(t_path, kTQSystemOpenModeRead, false);
    ASSERT_NE(t_again, nullptr);
    EXPECT_EQ(ReadAll(t_again), kNew);
    t_again->close();
    EXPECT_EQ(FolderEntryCount(), 3);
}

struct Listing
{
    std::vector<std::string> names;
    std::vector<bool> folders;
};

bool Collect(void *context, const TQFolderEntry *entry)
{
    Listing *t_listing = static_cast<Listing *>(context);
    t_listing->names.push_back(Text(entry->name));
    t_listing->folders.push_back(entry->is_folder);
    return true;
}

TEST_F(Win32FilesTest, ListingsReportTheParentButNotTheFolderItself)
{
    WriteBytes(Path(L"a.txt"), "12345");
    std::wstring t_sub = Path(L"sub");
    ASSERT_TRUE(CreateDirectoryW(t_sub.c_str(), nullptr));
    TQStringRef t_folder = NativeString(m_folder);
    Listing t_listing;
    ASSERT_TRUE(m_system.listFolderEntries(t_folder, Collect, &t_listing));
    TQValueRelease(t_folder);
    std::vector<std::string> t_sorted = t_listing.names;
    std::sort(t_sorted.begin(), t_sorted.end());
    EXPECT_EQ(t_sorted, (std::vector<std::string>{"..", "a.txt", "sub"}));

    TQStringRef t_missing = NativeString(Path(L"missing"));
    EXPECT_FALSE(m_system.listFolderEntries(t_missing, Collect, &t_listing));
    TQValueRelease(t_missing);
}

TEST_F(Win32FilesTest, ExistenceAndPermissions)
{
    std::wstring t_file = Path(L"f.txt");
    WriteBytes(t_file, "x");
    struct Case
    {
        std::wstring path;
        bool file;
        bool folder;
    };
    const Case kCases[] = {
        {t_file, true, false},
        {m_folder, false, true},
        {m_folder + L"\\", false, true},
        {m_folder + L"/", false, true},
        {L"C:\\", false, true},
        {Path(L"missing"), false, false},
        {L"", false, false},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_path = NativeString(t_case.path);
        EXPECT_EQ(m_system.fileExists(t_path), t_case.file) << Text(t_path);
        EXPECT_EQ(m_system.folderExists(t_path), t_case.folder) << Text(t_path);
        TQValueRelease(t_path);
    }

    TQStringRef t_path = NativeString(t_file);
    EXPECT_FALSE(m_system.fileNotWritable(t_path));
    m_system.changePermissions(t_path, 0444);
    EXPECT_TRUE(m_system.fileNotWritable(t_path));
    m_system.changePermissions(t_path, 0644);
    EXPECT_FALSE(m_system.fileNotWritable(t_path));
    TQValueRelease(t_path);
}

TEST_F(Win32FilesTest, PathsRoundTripAndResolveOnTheCurrentDrive)
{
    TQStringRef t_native = nullptr;
    ASSERT_TRUE(m_system.pathToNative(TQSTR("C:/a/b.txt"), t_native));
    EXPECT_EQ(Take(t_native), "C:\\a\\b.txt");
    TQStringRef t_script = nullptr;
    ASSERT_TRUE(m_system.pathFromNative(TQSTR("\\\\?\\C:\\a"), t_script));
    EXPECT_EQ(Take(t_script), "C:/a");

    TQStringRef t_folder = NativeString(m_folder);
    ASSERT_TRUE(m_system.setCurrentFolder(t_folder));
    TQStringRef t_resolved = nullptr;
    ASSERT_TRUE(m_system.resolvePath(TQSTR("x.rev"), t_resolved));
    EXPECT_EQ(Take(t_resolved), Text(t_folder) + "\\x.rev");
    ASSERT_TRUE(m_system.resolvePath(TQSTR("\\top"), t_resolved));
    EXPECT_EQ(Take(t_resolved), Text(t_folder).substr(0, 1) + ":\\top");
    TQValueRelease(t_folder);

    // The long form of the short form is the folder again.
    TQStringRef t_short = nullptr, t_long = nullptr;
    TQStringRef t_path = NativeString(m_folder);
    ASSERT_TRUE(m_system.shortFilePath(t_path, t_short));
    ASSERT_TRUE(m_system.longFilePath(t_short, t_long));
    EXPECT_EQ(Take(t_long), Text(t_path));
    TQValueRelease(t_short);
    TQValueRelease(t_path);
}

TEST_F(Win32FilesTest, StandardFoldersByNameAndNumber)
{
    TQStringRef t_documents = nullptr, t_five = nullptr, t_temporary = nullptr, t_none = nullptr;
    ASSERT_TRUE(m_system.getStandardFolder(TQNAME("documents"), t_documents));
    ASSERT_TRUE(m_system.getStandardFolder(TQNAME("5"), t_five));
    EXPECT_EQ(Text(t_documents), Text(t_five));
    EXPECT_NE(Text(t_documents), "");
    ASSERT_TRUE(m_system.getStandardFolder(TQNAME("temporary"), t_temporary));
    EXPECT_TRUE(m_system.folderExists(t_temporary)) << Text(t_temporary);
    ASSERT_TRUE(m_system.getStandardFolder(TQNAME("no such folder"), t_none));
    EXPECT_EQ(Text(t_none), "");
    for (TQStringRef t_string : {t_documents, t_five, t_temporary, t_none})
        TQValueRelease(t_string);

    TQStringRef t_drives = nullptr;
    ASSERT_TRUE(m_system.getDrives(t_drives));
    EXPECT_NE(Take(t_drives).find("C:"), std::string::npos);
}

}  // namespace
