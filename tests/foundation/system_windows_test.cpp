// The system layer on Windows: paths and device names, files under the
// sharing rules, folders, errors, libraries and random data.
#if defined(_WIN32)

#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <string>

#include "foundation/foundation.h"
#include "foundation/windows/system-windows.h"
#include "foundation/system.h"
#include "test-support.h"

namespace
{
using tq_test::MakeString;
using tq_test::MakeText;
using tq_test::TextOf;
using tq_test::ToStd;

// Fixture with one temporary folder per process. Each test makes it in SetUp and clears it in
// TearDown, and the folder is kept in two spellings: backslashes for direct Windows calls, slashes
// for engine paths. The system layer itself is started once for the whole suite.
class SystemWindowsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(TQSInitialize()); }
    static void TearDownTestSuite()
    {
        TQErrorReset();
        TQSFinalize();
    }
    void SetUp() override
    {
        TQErrorReset();
        wchar_t t_base[MAX_PATH];
        // GetTempPathW returns 0 on failure and otherwise a path that ends in a backslash, so the
        // folder name below is appended without a separator.
        ASSERT_NE(GetTempPathW(MAX_PATH, t_base), 0u);
        // The process id keeps two test programs running at the same time out of each other's
        // folder.
        std::wstring t_folder = std::wstring(t_base) + L"runvane-" + std::to_wstring(GetCurrentProcessId());
        // A folder that already exists is accepted. GetLastError is read only when
        // CreateDirectoryW has failed, since otherwise its value would mean nothing.
        ASSERT_TRUE(CreateDirectoryW(t_folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        // Taken before the loop below rewrites the separators, so this copy keeps its backslashes.
        m_native_folder = t_folder;
        for (wchar_t &t_char : t_folder)
            if (t_char == L'\\')
                t_char = L'/';
        // wchar_t is 16 bits wide on Windows, so copying unit by unit loses nothing, surrogate
        // pairs included.
        m_folder = std::u16string(t_folder.begin(), t_folder.end());
    }
    // Clears one level only: files, then empty subfolders. A test that fills a subfolder has to
    // empty it itself, or both that subfolder and the test folder stay behind without a failure
    // being reported.
    void TearDown() override
    {
        WIN32_FIND_DATAW t_entry;
        HANDLE t_search = FindFirstFileW((m_native_folder + L"\\*").c_str(), &t_entry);
        if (t_search != INVALID_HANDLE_VALUE)
        {
            // FindFirstFileW has already filled in the first entry, so the body runs before
            // FindNextFileW is asked for another.
            do
            {
                std::wstring t_path = m_native_folder + L"\\" + t_entry.cFileName;
                // The pattern also returns "." and "..", both marked as directories. They are
                // skipped because a path ending in ".." would aim RemoveDirectoryW at the parent
                // folder.
                if ((t_entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                    DeleteFileW(t_path.c_str());
                else if (wcscmp(t_entry.cFileName, L".") != 0 && wcscmp(t_entry.cFileName, L"..") != 0)
                    RemoveDirectoryW(t_path.c_str());
            } while (FindNextFileW(t_search, &t_entry));
            // The search handle keeps the folder in use, so it is closed before the folder is
            // removed.
            FindClose(t_search);
        }
        RemoveDirectoryW(m_native_folder.c_str());
        TQErrorReset();
    }

    // An engine path in the test's folder.
    TQStringRef PathTo(const std::u16string &name) { return MakeText(m_folder + u"/" + name); }

    std::wstring m_native_folder;
    std::u16string m_folder;
};

// Takes the pending error, checks its type and returns its message, which leaves no error pending
// for the next check. With nothing pending the type is not compared; the marker text then makes a
// caller's search for a message fail.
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

// Returns the result instead of asserting it, so that tests can also expect a save to fail. The
// error is left pending for CatchMessage.
bool WriteText(TQStringRef path, const std::string &text)
{
    TQDataRef t_data = tq_test::MakeData(text);
    bool t_written = TQSFileSetContents(path, t_data);
    TQValueRelease(t_data);
    return t_written;
}

// A failed read gives a marker text and leaves its error pending, so a caller that expects the
// failure follows up with CatchMessage.
std::string ReadText(TQStringRef path)
{
    TQDataRef t_data = nullptr;
    if (!TQSFileGetContents(path, t_data))
        return "<unreadable>";
    std::string t_text = tq_test::BytesOf(t_data);
    TQValueRelease(t_data);
    return t_text;
}

TEST_F(SystemWindowsTest, EnginePathsBecomeNativeOrAreRefused)
{
    struct Case
    {
        const char16_t *path;
        const wchar_t *native;  // null: no native form
    };
    // The expected rule for device names looks at the last part of the path, in either case and
    // without its extensions: folder/Nul.tar.gz is refused as nul. COM10 and console merely begin
    // like device names and pass, and CON on a network share passes too. Backslashes, control
    // characters and the empty path have no native form.
    const Case kCases[] = {
        {u"a/b", L"a\\b"},
        {u"C:/Data/notes.txt", L"C:\\Data\\notes.txt"},
        {u"dir/COM10", L"dir\\COM10"},
        {u"dir/console", L"dir\\console"},
        {u"//server/share/CON", L"\\\\server\\share\\CON"},
        {u"dir/", L"dir\\"},
        {u"", nullptr},
        {u"a\\b", nullptr},
        {u"a\tb", nullptr},
        {u"C:/x/COM1.log", nullptr},
        {u"con.txt", nullptr},
        {u"folder/aux", nullptr},
        {u"folder/Nul.tar.gz", nullptr},
        {u"lpt9", nullptr},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_path = MakeText(t_case.path);
        std::wstring t_native;
        bool t_made = TQWin32PathToNative(t_path, t_native);
        if (t_case.native == nullptr)
        {
            EXPECT_FALSE(t_made) << ToStd(t_path);
            // Catching the error here also clears it, so the next row starts with none pending.
            EXPECT_NE(CatchMessage(kTQSFileInvalidPathErrorTypeInfo).find("No valid native path"), std::string::npos);
        }
        else
        {
            EXPECT_TRUE(t_made) << ToStd(t_path);
            EXPECT_EQ(t_native, t_case.native) << ToStd(t_path);
        }
        TQValueRelease(t_path);
    }
}

TEST_F(SystemWindowsTest, NativePathsComeBackWithSlashes)
{
    const wchar_t kNative[] = L"C:\\a/b\\c\0ignored";
    TQStringRef t_path = nullptr;
    // The length given is 16: 8 units of path, the NUL and the 7 units of "ignored". The result
    // has to stop at the NUL all the same.
    ASSERT_TRUE(TQWin32PathFromNative(kNative, sizeof kNative / sizeof(wchar_t) - 1, t_path));
    EXPECT_EQ(ToStd(t_path), "C:/a/b/c");
    TQValueRelease(t_path);

    // The text has 8 units, so a length of 9 takes in its terminating NUL. The device name must
    // still be recognised.
    EXPECT_FALSE(TQWin32PathFromNative(L"C:\\x\\PRN", 9, t_path));
    CatchMessage(kTQSFileInvalidPathErrorTypeInfo);
}

TEST_F(SystemWindowsTest, WholeFilesRoundTripUnderWideNames)
{
    TQStringRef t_path = PathTo(u"caf\u00E9 \u03A3\u20AC.txt");
    // The explicit length of 7 matters: built from the bare literal, the std::string would end at
    // the NUL after "one".
    ASSERT_TRUE(WriteText(t_path, std::string("one\0two", 7)));
    EXPECT_EQ(ReadText(t_path), std::string("one\0two", 7));
    // Writing again replaces the content.
    ASSERT_TRUE(WriteText(t_path, "three"));
    EXPECT_EQ(ReadText(t_path), "three");

    // The file is listed under its own name, and only once (no temporary
    // file is left behind).
    TQStringRef t_folder = MakeText(m_folder);
    TQProperListRef t_entries = nullptr;
    ASSERT_TRUE(TQSFileGetDirectoryEntries(t_folder, t_entries));
    ASSERT_EQ(TQProperListGetLength(t_entries), 1u);
    // Compared as UTF-16 through TextOf, because ToStd would turn U+03A3 and U+20AC into the same
    // substitute byte. The element is read before the list is released.
    EXPECT_EQ(TextOf(static_cast<TQStringRef>(TQProperListFetchElementAtIndex(t_entries, 0))),
              u"caf\u00E9 \u03A3\u20AC.txt");
    TQValueRelease(t_entries);
    TQValueRelease(t_folder);

    ASSERT_TRUE(TQSFileDelete(t_path));
    EXPECT_EQ(ReadText(t_path), "<unreadable>");
    EXPECT_NE(CatchMessage(kTQSFileIOErrorTypeInfo).find("Failed to open file"), std::string::npos);
    TQValueRelease(t_path);
}

TEST_F(SystemWindowsTest, SavingOverAFileOpenElsewhereFailsAndKeepsIt)
{
    TQStringRef t_path = PathTo(u"held.txt");
    ASSERT_TRUE(WriteText(t_path, "original"));
    TQStreamRef t_stream = nullptr;
    ASSERT_TRUE(TQSFileCreateStream(t_path, kTQSFileOpenModeRead, t_stream));

    // The stream holds the file unshared: neither a second reader nor a save
    // gets in, and the save reports it.
    EXPECT_EQ(ReadText(t_path), "<unreadable>");
    // Clears the reader's error first, so the message checked after the save can only come from
    // the save.
    CatchMessage(kTQSFileIOErrorTypeInfo);
    EXPECT_FALSE(WriteText(t_path, "replacement"));
    // The message names the rename: the new content is written elsewhere and only the final move
    // onto held.txt is refused, which is why the original survives.
    EXPECT_NE(CatchMessage(kTQSFileIOErrorTypeInfo).find("Failed to rename file"), std::string::npos);

    char t_bytes[8];
    ASSERT_TRUE(TQStreamRead(t_stream, t_bytes, 8));
    EXPECT_EQ(std::string(t_bytes, 8), "original");
    // Releasing the stream closes the file. The read that failed above can succeed only after
    // this.
    TQValueRelease(t_stream);
    EXPECT_EQ(ReadText(t_path), "original");

    // Nothing but the file itself is left in the folder.
    TQStringRef t_folder = MakeText(m_folder);
    TQProperListRef t_entries = nullptr;
    ASSERT_TRUE(TQSFileGetDirectoryEntries(t_folder, t_entries));
    EXPECT_EQ(TQProperListGetLength(t_entries), 1u);
    TQValueRelease(t_entries);
    TQValueRelease(t_folder);
    TQValueRelease(t_path);
}

TEST_F(SystemWindowsTest, StreamsAppendAndCreateNew)
{
    TQStringRef t_path = PathTo(u"log.txt");
    // The first pass creates log.txt and the second has to keep its "a". Each pass releases its
    // stream, so the file is closed before it is opened again.
    for (const char *t_line : {"a", "b"})
    {
        TQStreamRef t_stream = nullptr;
        ASSERT_TRUE(TQSFileCreateStream(t_path, kTQSFileOpenModeWrite | kTQSFileOpenModeAppend, t_stream));
        ASSERT_TRUE(TQStreamWrite(t_stream, t_line, 1));
        TQValueRelease(t_stream);
    }
    EXPECT_EQ(ReadText(t_path), "ab");

    TQStreamRef t_stream = nullptr;
    // log.txt exists by now, so an exclusive create has to fail with an I/O error.
    EXPECT_FALSE(TQSFileCreateStream(t_path, kTQSFileOpenModeWrite | kTQSFileOpenModeCreateExclusive, t_stream));
    CatchMessage(kTQSFileIOErrorTypeInfo);
    // A mode without flags is refused too, but with no error raised. The check that follows relies
    // on CatchMessage having cleared the previous one.
    EXPECT_FALSE(TQSFileCreateStream(t_path, 0, t_stream));
    EXPECT_FALSE(TQErrorIsPending());
    TQValueRelease(t_path);
}

TEST_F(SystemWindowsTest, FoldersAreListedTypedAndRemoved)
{
    TQStringRef t_sub = PathTo(u"sub");
    ASSERT_TRUE(TQSFileCreateDirectory(t_sub));
    TQSFileType t_type;
    ASSERT_TRUE(TQSFileGetType(t_sub, true, t_type));
    EXPECT_EQ(t_type, kTQSFileTypeDirectory);

    TQProperListRef t_entries = nullptr;
    ASSERT_TRUE(TQSFileGetDirectoryEntries(t_sub, t_entries));
    // The "." and ".." entries that Windows reports are not part of the list, so an empty folder
    // gives 0.
    EXPECT_EQ(TQProperListGetLength(t_entries), 0u);
    TQValueRelease(t_entries);

    TQStringRef t_file = PathTo(u"sub/f.txt");
    ASSERT_TRUE(WriteText(t_file, "x"));
    ASSERT_TRUE(TQSFileGetType(t_file, false, t_type));
    EXPECT_EQ(t_type, kTQSFileTypeRegular);
    // Listing a file is an error of its own and not an empty list.
    EXPECT_FALSE(TQSFileGetDirectoryEntries(t_file, t_entries));
    std::string t_message = CatchMessage(kTQSFileIOErrorTypeInfo);
    EXPECT_NE(t_message.find("is not a directory"), std::string::npos) << t_message;

    // A folder that holds a file stays.
    EXPECT_FALSE(TQSFileDeleteDirectory(t_sub));
    CatchMessage(kTQSFileIOErrorTypeInfo);
    // The file has to go first, both for the removal below and because TearDown does not reach
    // into subfolders.
    ASSERT_TRUE(TQSFileDelete(t_file));
    ASSERT_TRUE(TQSFileDeleteDirectory(t_sub));
    EXPECT_FALSE(TQSFileGetType(t_sub, true, t_type));
    EXPECT_NE(CatchMessage(kTQSFileIOErrorTypeInfo).find("Failed to get attributes"), std::string::npos);
    TQValueRelease(t_file);
    TQValueRelease(t_sub);
}

TEST_F(SystemWindowsTest, CurrentFolderAndAbsolutePaths)
{
    TQStringRef t_current = nullptr;
    ASSERT_TRUE(TQSFileGetCurrentDirectory(t_current));
    std::string t_text = ToStd(t_current);
    EXPECT_EQ(t_text.find('\\'), std::string::npos) << t_text;
    EXPECT_TRUE(TQSFilePathIsAbsolute(t_current)) << t_text;
    TQValueRelease(t_current);

    // "C:x" and "C:" depend on the drive's current folder, so they are not absolute, while "/x"
    // counts as absolute without a drive. Backslashes are understood here, although
    // TQWin32PathToNative refuses them.
    const std::pair<const char *, bool> kCases[] = {
        {"C:/x", true}, {"c:\\x", true}, {"/x", true}, {"C:x", false}, {"C:", false}, {"x/y", false}, {"", false},
    };
    for (const auto &[t_text_case, t_absolute] : kCases)
    {
        TQStringRef t_path = MakeString(t_text_case);
        EXPECT_EQ(TQSFilePathIsAbsolute(t_path), t_absolute) << t_text_case;
        TQValueRelease(t_path);
    }
}

TEST_F(SystemWindowsTest, ErrorsAreWindowsCodes)
{
    TQSErrorReset();
    EXPECT_EQ(TQSErrorGetCode(), 0);
    TQStringRef t_description = nullptr;
    ASSERT_TRUE(TQSErrorGetDescription(0, t_description));
    EXPECT_EQ(ToStd(t_description), "");
    TQValueRelease(t_description);

    EXPECT_EQ(GetFileAttributesW(L"Z:\\no\\such\\file"), INVALID_FILE_ATTRIBUTES);
    // Read directly after the failing call, because a later Windows call may overwrite the
    // thread's last error.
    int t_code = TQSErrorGetCode();
    EXPECT_TRUE(t_code == ERROR_PATH_NOT_FOUND || t_code == ERROR_FILE_NOT_FOUND) << t_code;
    ASSERT_TRUE(TQSErrorGetDescription(t_code, t_description));
    // The wording depends on the Windows language, so only its presence is checked.
    EXPECT_FALSE(ToStd(t_description).empty());
    TQValueRelease(t_description);
}

TEST_F(SystemWindowsTest, LibrariesLoadByPathAndAddress)
{
    wchar_t t_system[MAX_PATH];
    // Windows need not be installed on C:, so the folder is asked for instead of written out.
    ASSERT_NE(GetSystemDirectoryW(t_system, MAX_PATH), 0u);
    std::u16string t_path;
    for (const wchar_t *t_char = t_system; *t_char != 0; t_char++)
        t_path += *t_char == L'\\' ? u'/' : char16_t(*t_char);
    t_path += u"/kernel32.dll";
    TQStringRef t_library_path = MakeText(t_path);
    TQSLibraryRef t_library = nullptr;
    ASSERT_TRUE(TQSLibraryCreateWithPath(t_library_path, t_library));
    EXPECT_NE(TQSLibraryLookupSymbol(t_library, TQSTR("GetTickCount")), nullptr);
    EXPECT_EQ(TQSLibraryLookupSymbol(t_library, TQSTR("NoSuchFunctionHere")), nullptr);
    TQStringRef t_copied = nullptr;
    ASSERT_TRUE(TQSLibraryCopyPath(t_library, t_copied));
    EXPECT_EQ(ToStd(t_copied).find('\\'), std::string::npos);
    EXPECT_NE(ToStd(t_copied).find("kernel32"), std::string::npos);
    TQValueRelease(t_copied);
    TQValueRelease(t_library);
    TQValueRelease(t_library_path);

    // The program's own module, found from an address inside it.
    ASSERT_TRUE(TQSLibraryCreateWithAddress(reinterpret_cast<void *>(&CatchMessage), t_library));
    ASSERT_TRUE(TQSLibraryCopyNativePath(t_library, t_copied));
    // CatchMessage is compiled into the test program, so the module found is the executable and
    // not a DLL.
    EXPECT_NE(ToStd(t_copied).find(".exe"), std::string::npos);
    TQValueRelease(t_copied);
    TQValueRelease(t_library);

    TQStringRef t_missing = MakeString("C:/no/such/library.dll");
    EXPECT_FALSE(TQSLibraryCreateWithPath(t_missing, t_library));
    // A library that cannot be loaded is reported by the false result alone, so there is no error
    // to catch.
    EXPECT_FALSE(TQErrorIsPending());
    TQValueRelease(t_missing);
}

TEST_F(SystemWindowsTest, RandomDataAndReals)
{
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQSRandomData(64, t_data));
    EXPECT_EQ(TQDataGetLength(t_data), 64u);
    std::string t_bytes = tq_test::BytesOf(t_data);
    // Random bytes would all be zero with a chance of 1 in 2^512, so a match means the buffer was
    // never filled.
    EXPECT_NE(t_bytes, std::string(64, '\0'));
    TQValueRelease(t_data);

    for (int i = 0; i < 200; i++)
    {
        double t_real = TQSRandomReal();
        ASSERT_GE(t_real, 0.0);
        // The upper bound is exclusive: 1.0 itself must not come out.
        ASSERT_LT(t_real, 1.0);
    }
}

TEST_F(SystemWindowsTest, SystemStringsUseTheCodePage)
{
    char *t_sys = nullptr;
    uindex_t t_count = 0;
    // Plain ASCII has the same bytes in the usual Windows code pages, so the result does not hang
    // on the machine's setting.
    ASSERT_TRUE(TQStringConvertToSysString(TQSTR("plain text"), t_sys, t_count));
    EXPECT_EQ(std::string(t_sys, t_count), "plain text");
    // The converted text belongs to the caller and goes back through the foundation's own
    // deallocator.
    TQMemoryDeallocate(t_sys);
    TQStringRef t_back = nullptr;
    ASSERT_TRUE(TQStringCreateWithSysString("plain text", t_back));
    EXPECT_EQ(ToStd(t_back), "plain text");
    TQValueRelease(t_back);
}

TEST_F(SystemWindowsTest, BSTRsCarryTheStringsUnitsUpToItsFirstNul)
{
    // Text with a character outside the native set, and one with a NUL.
    const std::u16string t_texts[] = {u"Film \u263A.avi", std::u16string(u"ab\0cd", 5), u""};
    // The second text has 5 units but is expected as "ab", 2 units, since the conversion stops at
    // the NUL. Rows match t_texts by position, and the loop bound of 3 has to follow when a text
    // is added.
    const std::u16string t_expected[] = {u"Film \u263A.avi", u"ab", u""};
    for (size_t i = 0; i < 3; i++)
    {
        TQStringRef t_string = nullptr;
        ASSERT_TRUE(TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_texts[i].data()),
                                            uindex_t(t_texts[i].size()), t_string));
        wchar_t *t_bstr = nullptr;
        ASSERT_TRUE(TQStringConvertToBSTR(t_string, t_bstr));
        EXPECT_EQ(SysStringLen(t_bstr), t_expected[i].size());
        // The length comes from the BSTR itself, so units after an early NUL would show up here
        // and fail the comparison.
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(t_bstr), SysStringLen(t_bstr)), t_expected[i]);
        TQValueRelease(t_string);
        SysFreeString(t_bstr);
    }

    // Back from a BSTR: its length counts, NULs inside included.
    BSTR t_bstr = SysAllocStringLen(L"x\0y", 3);
    TQStringRef t_back = nullptr;
    ASSERT_TRUE(TQStringCreateWithBSTR(t_bstr, t_back));
    // All 3 units survive in this direction, unlike on the way out.
    EXPECT_EQ(TextOf(t_back), std::u16string(u"x\0y", 3));
    TQValueRelease(t_back);
    SysFreeString(t_bstr);
    // By COM convention a null BSTR stands for the empty string, so this has to succeed with
    // length 0.
    ASSERT_TRUE(TQStringCreateWithBSTR(nullptr, t_back));
    EXPECT_EQ(TQStringGetLength(t_back), 0u);
    TQValueRelease(t_back);
}

}  // namespace

#endif
