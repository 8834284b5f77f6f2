// A sound daemon for the tests: it listens on a Unix socket of its own,
// reads each stream the test library opens (format, rate, then the samples
// until the stream closes) and keeps it. The library (libesd.so.0 built for
// the tests) finds the socket through RUNVANE_TEST_ESD_SOCKET.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace esd_test
{

// Collects what clients send over a Unix socket, one record per connection, so that a test can
// look at it afterwards. The constructor sets up a scratch folder, the listening socket and a stop
// pipe, then starts a thread that runs the accept loop. That thread appends a record when a client
// closes its connection, and the waiting and reading methods copy the list out under the same
// mutex. Check ready() before relying on the path, since a failed setup step leaves the thread
// unstarted.
struct Stream
{
    int32_t format = 0;
    int32_t rate = 0;
    std::vector<uint8_t> bytes;
};

class Daemon
{
public:
    Daemon()
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array.
        char t_template[] = "/tmp/runvane-esd-XXXXXX";
        if (mkdtemp(t_template) == nullptr)
            return;
        m_folder = t_template;
        m_path = m_folder + "/socket";
        sockaddr_un t_address{};
        t_address.sun_family = AF_UNIX;
        std::strncpy(t_address.sun_path, m_path.c_str(), sizeof t_address.sun_path - 1);
        m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr *>(&t_address), sizeof t_address) != 0 ||
            listen(m_listener, 8) != 0 || pipe(m_stop) != 0)
            return;
        // Started last, so the loop finds its descriptors open and a joinable thread means that
        // the whole setup succeeded.
        m_thread = std::thread([this] { serve(); });
    }
    ~Daemon()
    {
        if (m_thread.joinable())
        {
            (void)!write(m_stop[1], "x", 1);
            // The join comes before the closing below because the thread still polls these
            // descriptors.
            m_thread.join();
        }
        for (int t_descriptor : {m_listener, m_stop[0], m_stop[1]})
            if (t_descriptor >= 0)
                close(t_descriptor);
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }
    Daemon(const Daemon &) = delete;
    Daemon &operator=(const Daemon &) = delete;

    bool ready() const { return m_thread.joinable(); }
    const std::string &path() const { return m_path; }

    // The streams closed so far, once there are at least `count` (or after
    // the seconds have passed).
    std::vector<Stream> waitForStreams(size_t count, int seconds = 20)
    {
        std::unique_lock<std::mutex> t_lock(m_mutex);
        // The condition is tested before the first wait too, so streams that closed earlier count.
        // On a timeout the list may hold fewer than `count`.
        m_changed.wait_for(t_lock, std::chrono::seconds(seconds), [&] { return m_streams.size() >= count; });
        return m_streams;
    }
    std::vector<Stream> streams()
    {
        std::lock_guard<std::mutex> t_lock(m_mutex);
        return m_streams;
    }

private:
    void serve()
    {
        for (;;)
        {
            // No timeout is needed: the byte written to the stop pipe by the destructor wakes the
            // poll.
            pollfd t_fds[2] = {{m_listener, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            if (poll(t_fds, 2, -1) < 0 || (t_fds[1].revents & POLLIN) != 0)
                return;
            int t_client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (t_client < 0)
                continue;
            Stream t_stream;
            std::vector<uint8_t> t_all;
            uint8_t t_buffer[65536];
            ssize_t t_read;
            // Reads until the client closes, so connections are handled one after another.
            while ((t_read = read(t_client, t_buffer, sizeof t_buffer)) > 0)
                t_all.insert(t_all.end(), t_buffer, t_buffer + t_read);
            close(t_client);
            // Of 12 bytes received, 8 are the header and 4 become samples. A connection with fewer
            // than 8 is still recorded, with zero format and rate and no samples.
            if (t_all.size() >= 8)
            {
                std::memcpy(&t_stream.format, t_all.data(), 4);
                std::memcpy(&t_stream.rate, t_all.data() + 4, 4);
                t_stream.bytes.assign(t_all.begin() + 8, t_all.end());
            }
            // Locked only after the reading is done, so a slow client doesn't block callers of
            // streams().
            std::lock_guard<std::mutex> t_lock(m_mutex);
            m_streams.push_back(std::move(t_stream));
            m_changed.notify_all();
        }
    }

    std::string m_folder, m_path;
    int m_listener = -1;
    int m_stop[2] = {-1, -1};
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Stream> m_streams;
};

}  // namespace esd_test
