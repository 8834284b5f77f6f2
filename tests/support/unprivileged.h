// Runs a check as an ordinary user, so that file and folder permissions bind
// even when the tests run as the superuser (as on a build machine). The check
// runs in a child process; as root the child takes the "nobody" user first.
#pragma once

#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport
{

constexpr uid_t kNobody = 65534;

// Makes the paths the child's own when it will run as "nobody".
inline bool GiveToUnprivileged(const std::vector<std::string> &paths)
{
    if (geteuid() != 0)
        return true;
    for (const std::string &t_path : paths)
        if (chown(t_path.c_str(), kNobody, kNobody) != 0)
            return false;
    return true;
}

// True when the check answered true in the child.
inline bool RunUnprivileged(const std::function<bool()> &check)
{
    pid_t t_child = fork();
    if (t_child < 0)
        return false;
    if (t_child == 0)
    {
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(2);
        _exit(check() ? 0 : 1);
    }
    int t_status = 0;
    if (waitpid(t_child, &t_status, 0) != t_child)
        return false;
    return WIFEXITED(t_status) && WEXITSTATUS(t_status) == 0;
}

}  // namespace testsupport
