// A child process of a Windows test with its standard output and error read
// on threads of their own: whole text, or line by line. Every wait gives up
// after 30 seconds, and a child that outlives its object is ended.
#pragma once
#if defined(_WIN32)

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <windows.h>

namespace windows_child
{

// The folder of the running test program, where the programs it runs are.
inline std::wstring ProgramFolder()
{
    wchar_t t_path[MAX_PATH];
    DWORD t_length = GetModuleFileNameW(nullptr, t_path, MAX_PATH);
    std::wstring t_folder(t_path, t_length);
    return t_folder.substr(0, t_folder.find_last_of(L"\\/"));
}

class Child
{
public:
    explicit Child(std::wstring command_line)
    {
        SECURITY_ATTRIBUTES t_inherit = {sizeof t_inherit, nullptr, TRUE};
        HANDLE t_out = nullptr, t_error = nullptr;
        if (!CreatePipe(&m_streams[0].read, &t_out, &t_inherit, 0) ||
            !CreatePipe(&m_streams[1].read, &t_error, &t_inherit, 0))
            return;
        SetHandleInformation(m_streams[0].read, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(m_streams[1].read, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW t_startup = {};
        t_startup.cb = sizeof t_startup;
        t_startup.dwFlags = STARTF_USESTDHANDLES;
        t_startup.hStdOutput = t_out;
        t_startup.hStdError = t_error;
        t_startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        PROCESS_INFORMATION t_process = {};
        if (CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &t_startup,
                           &t_process))
        {
            CloseHandle(t_process.hThread);
            m_process = t_process.hProcess;
        }
        CloseHandle(t_out);
        CloseHandle(t_error);
        for (Stream &t_stream : m_streams)
            t_stream.reader = std::thread([this, &t_stream] { Read(t_stream); });
    }

    ~Child()
    {
        if (m_process != nullptr && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT)
            kill();
        for (Stream &t_stream : m_streams)
        {
            if (t_stream.reader.joinable())
                t_stream.reader.join();
            if (t_stream.read != nullptr)
                CloseHandle(t_stream.read);
        }
        if (m_process != nullptr)
            CloseHandle(m_process);
    }

    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    bool started() const { return m_process != nullptr; }

    DWORD processId() const { return m_process != nullptr ? GetProcessId(m_process) : 0; }

    // The exit code once the child has ended and both streams are closed;
    // -1 when it did not end in time (it is then ended from here).
    long long finish()
    {
        if (m_process == nullptr)
            return -1;
        if (WaitForSingleObject(m_process, 30000) != WAIT_OBJECT_0)
        {
            kill();
            return -1;
        }
        std::unique_lock<std::mutex> t_lock(m_mutex);
        m_changed.wait_for(t_lock, std::chrono::seconds(30), [this] { return m_streams[0].ended && m_streams[1].ended; });
        DWORD t_code = 0;
        GetExitCodeProcess(m_process, &t_code);
        return t_code;
    }

    std::string out()
    {
        std::lock_guard<std::mutex> t_lock(m_mutex);
        return m_streams[0].text;
    }

    std::string error()
    {
        std::lock_guard<std::mutex> t_lock(m_mutex);
        return m_streams[1].text;
    }

    // The next line of standard output without its line end, or "<timeout>"
    // or "<ended>".
    std::string nextLine()
    {
        std::unique_lock<std::mutex> t_lock(m_mutex);
        Stream &t_out = m_streams[0];
        if (!m_changed.wait_for(t_lock, std::chrono::seconds(30), [&] {
                return t_out.text.find('\n', t_out.taken) != std::string::npos || t_out.ended;
            }))
            return "<timeout>";
        size_t t_end = t_out.text.find('\n', t_out.taken);
        if (t_end == std::string::npos)
            return "<ended>";
        std::string t_line = t_out.text.substr(t_out.taken, t_end - t_out.taken);
        t_out.taken = t_end + 1;
        if (!t_line.empty() && t_line.back() == '\r')
            t_line.pop_back();
        return t_line;
    }

    // Ends it as a crash would: nothing of its own runs at exit.
    void kill()
    {
        TerminateProcess(m_process, 9);
        WaitForSingleObject(m_process, 30000);
    }

private:
    struct Stream
    {
        HANDLE read = nullptr;
        std::thread reader;
        std::string text;
        size_t taken = 0;
        bool ended = false;
    };

    void Read(Stream &stream)
    {
        char t_buffer[4096];
        DWORD t_count = 0;
        while (stream.read != nullptr && ReadFile(stream.read, t_buffer, sizeof t_buffer, &t_count, nullptr) &&
               t_count > 0)
        {
            std::lock_guard<std::mutex> t_lock(m_mutex);
            stream.text.append(t_buffer, t_count);
            m_changed.notify_all();
        }
        std::lock_guard<std::mutex> t_lock(m_mutex);
        stream.ended = true;
        m_changed.notify_all();
    }

    HANDLE m_process = nullptr;
    Stream m_streams[2];
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

}  // namespace windows_child

#endif
