// Runs a step in a child process whose start-up failure box is caught: the
// box's first tool is replaced by one that hands on what it was asked to show.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

struct StartupBoxOutcome
{
    // The child's exit status; -1 when it did not exit.
    int status = -1;
    // "title|text" of the box, empty when none showed within 30 seconds.
    std::string shown;
};

// The child runs step, then ends with status 0 if step returned.
template <typename Step> StartupBoxOutcome RunShowingStartupBox(Step step)
{
    StartupBoxOutcome t_outcome;
    testsupport::TempFolder t_folder("box");
    std::string t_fifo = t_folder / "box";
    if (mkfifo(t_fifo.c_str(), 0600) != 0)
        return t_outcome;
    std::string t_zenity = t_folder / "zenity";
    {
        std::ofstream t_script(t_zenity);
        t_script << "#!/bin/sh\nprintf '%s|%s' \"$TITLE\" \"$TEXT\" > '" << t_fifo << "'\n";
    }
    if (chmod(t_zenity.c_str(), 0700) != 0)
        return t_outcome;
    int t_reader = open(t_fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (t_reader < 0)
        return t_outcome;

    pid_t t_child = fork();
    if (t_child == 0)
    {
        setenv("PATH", (t_folder.path + ":/usr/bin:/bin").c_str(), 1);
        step();
        _exit(0);
    }
    int t_status = 0;
    if (t_child > 0 && waitpid(t_child, &t_status, 0) == t_child && WIFEXITED(t_status))
        t_outcome.status = WEXITSTATUS(t_status);

    for (;;)
    {
        pollfd t_poll = {t_reader, POLLIN, 0};
        if (poll(&t_poll, 1, 30000) != 1)
            break;
        char t_buffer[256];
        ssize_t t_count = read(t_reader, t_buffer, sizeof t_buffer);
        if (t_count < 0 && errno == EAGAIN)
            continue;
        if (t_count <= 0)
            break;
        t_outcome.shown.append(t_buffer, static_cast<size_t>(t_count));
    }
    close(t_reader);
    return t_outcome;
}
