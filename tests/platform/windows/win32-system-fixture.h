// A Windows system interface made the engine's one interface, the script's
// result variable and the notification queue, and a fresh folder to work in.
#pragma once

#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-tables.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/notify.h"
#include "engine/script/outcome-seam.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "foundation/windows/system-windows.h"
#include "platform/windows/win32-system.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace tq_win32_test
{

// UTF-8 text of a string, "<null>" for none.
inline std::string Text(TQStringRef string)
{
    if (string == nullptr)
        return "<null>";
    char *t_utf8 = nullptr;
    if (!TQStringConvertToUTF8String(string, t_utf8))
        return "<unconvertible>";
    std::string t_text(t_utf8);
    TQMemoryDeallocate(t_utf8);
    return t_text;
}

inline std::string Take(TQStringRef string)
{
    std::string t_text = Text(string);
    TQValueRelease(string);
    return t_text;
}

inline TQStringRef Str(const std::string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(text.data()), uindex_t(text.size()),
                                        kTQStringEncodingUTF8, false, t_string));
    return t_string;
}

class Win32SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // What runtime services tell a script reaches the result, as after
        // engine open.
        TQScriptInstallOutcomeSeam();
        ASSERT_TRUE(TQNotifyInitialize());
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), m_result));
        TQresult = m_result;
        g_system_interface = &m_system;
        ASSERT_TRUE(m_system.initialize());

        wchar_t t_base[MAX_PATH + 1];
        ASSERT_NE(GetTempPathW(MAX_PATH, t_base), 0u);
        wchar_t t_folder[MAX_PATH + 1];
        ASSERT_NE(GetTempFileNameW(t_base, L"rvw", 0, t_folder), 0u);
        DeleteFileW(t_folder);
        ASSERT_TRUE(CreateDirectoryW(t_folder, nullptr));
        m_folder = t_folder;
    }

    void TearDown() override
    {
        RemoveTree(m_folder);
        g_system_interface = nullptr;
        TQresult = nullptr;
        m_result->destroy();
        TQNotifyFinalize();
    }

    // A native path in the test's folder.
    std::wstring Path(const wchar_t *leaf) const { return m_folder + L"\\" + leaf; }
    TQStringRef NativeString(const std::wstring &path) const
    {
        TQStringRef t_string = nullptr;
        EXPECT_TRUE(TQWin32StringFromWide(path.data(), path.size(), t_string));
        return t_string;
    }

    std::string Result() const
    {
        return m_result->isUndefined() ? "" : Text(static_cast<TQStringRef>(m_result->getValue()));
    }

    // The command processor with the arguments, as the name of a process
    // (the caller releases it).
    TQNameRef CommandProcessor(const std::string &arguments)
    {
        TQStringRef t_comspec = nullptr, t_line = nullptr, t_arguments = Str(arguments);
        TQNameRef t_name = nullptr;
        EXPECT_TRUE(m_system.getEnv(TQSTR("COMSPEC"), t_comspec));
        EXPECT_TRUE(TQStringFormat(t_line, arguments.empty() ? "%@" : "%@ %@", t_comspec, t_arguments));
        EXPECT_TRUE(TQNameCreate(t_line, t_name));
        for (TQStringRef t_string : {t_comspec, t_line, t_arguments})
            TQValueRelease(t_string);
        return t_name;
    }

    // What a child writes to its piped output, up to its first line end.
    static std::string ReadLine(TQFileHandle *pipe)
    {
        std::string t_output;
        for (int t_try = 0; t_try < 1000 && t_output.find('\n') == std::string::npos; t_try++)
        {
            char t_buffer[64];
            uindex_t t_read = 0;
            if (TQFileHandleRead(t_buffer, sizeof t_buffer, pipe, t_read) == kTQStreamStatusError)
                break;
            t_output.append(t_buffer, t_read);
            if (t_read == 0)
                Sleep(10);
        }
        return t_output;
    }

    // Looks at the processes until the entry's child has ended (its id 0).
    void AwaitExit(const TQProcessEntry &entry)
    {
        for (int t_try = 0; t_try < 500 && entry.pid != 0; t_try++)
        {
            m_system.checkProcesses();
            if (entry.pid != 0)
                Sleep(10);
        }
    }

    static void WriteBytes(const std::wstring &path, const std::string &bytes)
    {
        HANDLE t_file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
        ASSERT_NE(t_file, INVALID_HANDLE_VALUE);
        DWORD t_written = 0;
        ASSERT_TRUE(WriteFile(t_file, bytes.data(), DWORD(bytes.size()), &t_written, nullptr));
        CloseHandle(t_file);
    }

    static void RemoveTree(const std::wstring &folder)
    {
        WIN32_FIND_DATAW t_found;
        HANDLE t_search = FindFirstFileW((folder + L"\\*").c_str(), &t_found);
        if (t_search != INVALID_HANDLE_VALUE)
        {
            do
            {
                std::wstring t_name = t_found.cFileName;
                if (t_name == L"." || t_name == L"..")
                    continue;
                std::wstring t_path = folder + L"\\" + t_name;
                SetFileAttributesW(t_path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if ((t_found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                    RemoveTree(t_path);
                else
                    DeleteFileW(t_path.c_str());
            } while (FindNextFileW(t_search, &t_found));
            FindClose(t_search);
        }
        RemoveDirectoryW(folder.c_str());
    }

    TQWin32SystemInterface m_system;
    TQVariable *m_result = nullptr;
    std::wstring m_folder;
};

}  // namespace tq_win32_test
