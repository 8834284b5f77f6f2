// A window of another X client for the native-layer tests: a child process
// opens a window of one colour on the display that DISPLAY names, tells its
// id, then only waits on the server until it is ended with the helper.
#pragma once

#include <cstdint>
#include <csignal>
#include <dlfcn.h>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Xlib's macros would break the test framework's names: the X headers last.
#include <X11/Xlib.h>

namespace testsupport
{

class ForeignXWindow
{
public:
    ForeignXWindow() = default;
    ~ForeignXWindow() { stop(); }
    ForeignXWindow(const ForeignXWindow &) = delete;
    ForeignXWindow &operator=(const ForeignXWindow &) = delete;

    // The window's id, 0 when the client could not make it (30 s at most).
    uint32_t start(int width, int height, unsigned long pixel)
    {
        int t_pipe[2];
        if (pipe(t_pipe) != 0)
            return 0;
        m_client = fork();
        if (m_client == 0)
        {
            close(t_pipe[0]);
            Run(t_pipe[1], width, height, pixel);
        }
        close(t_pipe[1]);
        std::string t_text;
        char t_char;
        struct pollfd t_fd = {t_pipe[0], POLLIN, 0};
        while (poll(&t_fd, 1, 30000) > 0 && read(t_pipe[0], &t_char, 1) == 1 && t_char != '\n')
            t_text += t_char;
        close(t_pipe[0]);
        return t_text.empty() ? 0 : uint32_t(std::stoul(t_text));
    }

    void stop()
    {
        if (m_client <= 0)
            return;
        kill(m_client, SIGKILL);
        (void)waitpid(m_client, nullptr, 0);
        m_client = -1;
    }

private:
    [[noreturn]] static void Run(int fd, int width, int height, unsigned long pixel)
    {
        void *t_x11 = dlopen("libX11.so.6", RTLD_NOW);
        if (t_x11 == nullptr)
            _exit(2);
        auto t_open = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(t_x11, "XOpenDisplay"));
        auto t_create = reinterpret_cast<decltype(&XCreateSimpleWindow)>(dlsym(t_x11, "XCreateSimpleWindow"));
        auto t_sync = reinterpret_cast<decltype(&XSync)>(dlsym(t_x11, "XSync"));
        auto t_next = reinterpret_cast<decltype(&XNextEvent)>(dlsym(t_x11, "XNextEvent"));
        Display *t_display = t_open != nullptr ? t_open(nullptr) : nullptr;
        if (t_display == nullptr || t_create == nullptr || t_sync == nullptr || t_next == nullptr)
            _exit(3);
        Window t_window = t_create(t_display, DefaultRootWindow(t_display), 0, 0, unsigned(width),
                                   unsigned(height), 0, 0, pixel);
        t_sync(t_display, False);
        std::string t_line = std::to_string(t_window) + "\n";
        if (write(fd, t_line.data(), t_line.size()) != ssize_t(t_line.size()))
            _exit(4);
        close(fd);
        for (;;)
        {
            XEvent t_event;
            t_next(t_display, &t_event);
        }
    }

    pid_t m_client = -1;
};

}  // namespace testsupport
