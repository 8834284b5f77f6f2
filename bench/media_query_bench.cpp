// Queries of the movie back end (a command line out, output drained, an
// answer line back and parsed) against a raw pipe ping-pong: one line out,
// one line back. Both talk to the same kind of child, a shell loop that
// answers each line at once, so the difference is the back end's own work.
#include "bench/bench-support.h"
#include "platform/linux/media-player.h"

#include <csignal>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

class IdHost : public TQMediaWindowHost
{
public:
    bool create(TQStack *, const TQRectangle &, void *&r_window, unsigned long &r_xid) override
    {
        r_window = this;
        r_xid = 1;
        return true;
    }
    void moveResize(void *, const TQRectangle &) override {}
    void destroy(void *) override {}
};

std::string WriteChild(const char *name, const char *body)
{
    std::string t_path = std::string("/tmp/") + name + std::to_string(getpid());
    std::ofstream t_file(t_path);
    t_file << "#!/bin/sh\nwhile IFS= read -r line; do\n" << body << "done\n";
    t_file.close();
    chmod(t_path.c_str(), 0700);
    return t_path;
}

void BackEndQueries(benchmark::State &state)
{
    std::string t_child = WriteChild("media-bench-fake-",
                                     "  case \"$line\" in quit) exit 0 ;; *stream_pos) echo ANS_stream_pos=1234 ;; esac\n");
    TQMediaPlayerSetProgramForTests(t_child.c_str());
    IdHost t_host;
    {
        TQMediaPlayer t_player(&t_host);
        if (!t_player.open("/dev/null", nullptr, TQRectangle{0, 0, 1, 1}))
            state.SkipWithError("the child did not start");
        for (auto _ : state)
            benchmark::DoNotOptimize(t_player.getCurrentPosition());
    }
    TQMediaPlayerSetProgramForTests(nullptr);
    unlink(t_child.c_str());
    state.SetItemsProcessed(state.iterations());
}

void RawPingPong(benchmark::State &state)
{
    std::string t_child = WriteChild("media-bench-echo-", "  echo ANS_stream_pos=1234\n");
    int t_out[2], t_in[2];
    if (pipe(t_out) != 0 || pipe(t_in) != 0)
        abort();
    pid_t t_pid = fork();
    if (t_pid == 0)
    {
        dup2(t_out[0], 0);
        dup2(t_in[1], 1);
        for (int t_fd : {t_out[0], t_out[1], t_in[0], t_in[1]})
            close(t_fd);
        execl(t_child.c_str(), t_child.c_str(), static_cast<char *>(nullptr));
        _exit(255);
    }
    close(t_out[0]);
    close(t_in[1]);
    char t_buffer[256];
    for (auto _ : state)
    {
        if (write(t_out[1], "pausing_keep get_property stream_pos\n", 37) != 37)
            abort();
        // The whole answer line, however it arrives.
        size_t t_have = 0;
        while (t_have == 0 || t_buffer[t_have - 1] != '\n')
        {
            ssize_t t_count = read(t_in[0], t_buffer + t_have, sizeof t_buffer - t_have);
            if (t_count <= 0)
                abort();
            t_have += size_t(t_count);
        }
        benchmark::DoNotOptimize(t_buffer);
    }
    close(t_out[1]);
    close(t_in[0]);
    waitpid(t_pid, nullptr, 0);
    unlink(t_child.c_str());
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BackEndQueries)->UseRealTime();
BENCHMARK(RawPingPong)->UseRealTime();
