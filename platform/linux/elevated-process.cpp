#include "platform/linux/elevated-process.h"

#include "engine/exec/text-utilities.h"
#include "engine/runtime/globals.h"
#include "foundation/foundation.h"
#include "platform/linux/posix-processes.h"
#include "platform/linux/posix-system.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr const char *kFolderTemplate = "/tmp/kwxtalk-XXXXXX";
constexpr const char *kAuthoriser = "gksu";

bool ReadAll(int descriptor, void *bytes, size_t count)
{
    uint8_t *t_at = static_cast<uint8_t *>(bytes);
    while (count > 0)
    {
        ssize_t t_read = read(descriptor, t_at, count);
        if (t_read < 0 && errno == EINTR)
            continue;
        if (t_read <= 0)
            return false;
        t_at += t_read;
        count -= size_t(t_read);
    }
    return true;
}

bool WriteAll(int descriptor, const void *bytes, size_t count)
{
    const uint8_t *t_at = static_cast<const uint8_t *>(bytes);
    while (count > 0)
    {
        ssize_t t_written = write(descriptor, t_at, count);
        if (t_written < 0 && errno == EINTR)
            continue;
        if (t_written <= 0)
            return false;
        t_at += t_written;
        count -= size_t(t_written);
    }
    return true;
}

bool ReadWord(int descriptor, uint32_t &r_value)
{
    uint32_t t_word;
    if (!ReadAll(descriptor, &t_word, 4))
        return false;
    r_value = ntohl(t_word);
    return true;
}

bool WriteWord(int descriptor, uint32_t value)
{
    uint32_t t_word = htonl(value);
    return WriteAll(descriptor, &t_word, 4);
}

// Opens a pipe end, which blocks until the other side opens its end. The
// interval alarm interrupts the wait so that an authorisation program that
// ended (the user refused) is noticed; -1 then.
int OpenMeeting(const std::string &path, int flags, pid_t authoriser)
{
    for (;;)
    {
        int t_descriptor = open(path.c_str(), flags | O_CLOEXEC);
        if (t_descriptor >= 0)
            return t_descriptor;
        if (errno != EINTR)
            return -1;
        g_posix_engine_state.interrupt_check = 0;
        if (waitpid(authoriser, nullptr, WNOHANG) != 0)
            return -1;
    }
}

// The alarm's restart flag, taken off while the opens wait.
void SetAlarmRestarts(bool restart)
{
    struct sigaction t_action;
    if (sigaction(SIGALRM, nullptr, &t_action) != 0)
        return;
    if (restart)
        t_action.sa_flags |= SA_RESTART;
    else
        t_action.sa_flags &= ~SA_RESTART;
    (void)sigaction(SIGALRM, &t_action, nullptr);
}

// The program's own path for a command line: spaces escaped.
std::string EscapedEnginePath()
{
    std::string t_escaped;
    char *t_path = nullptr;
    uindex_t t_length = 0;
    if (g_engine_path == nullptr || !TQStringConvertToSysString(g_engine_path, t_path, t_length))
        return t_escaped;
    for (uindex_t i = 0; i < t_length; i++)
    {
        if (t_path[i] == ' ')
            t_escaped.push_back('\\');
        t_escaped.push_back(t_path[i]);
    }
    TQMemoryDeallocate(t_path);
    return t_escaped;
}

// Talks the protocol over the two open ends; false at the first short read or
// write.
bool Handshake(int input, int output, char **words, uint32_t count)
{
    uint32_t t_pid;
    if (!ReadWord(input, t_pid) || int32_t(t_pid) == -1)
        return false;
    if (!WriteWord(output, count))
        return false;
    for (uint32_t i = 0; i < count; i++)
    {
        const char *t_word = words[i];
        size_t t_length = strlen(t_word);
        // A quoted word goes without its quotes.
        if (t_word[0] == '"' && t_length >= 2)
        {
            t_word += 1;
            t_length -= 2;
        }
        if (!WriteWord(output, uint32_t(t_length + 1)) || !WriteAll(output, t_word, t_length) ||
            !WriteAll(output, "", 1))
            return false;
    }
    return ReadWord(input, t_pid);
}

}  // namespace

bool TQElevatedSplitWords(const char *command, char **&r_words, uint32_t &r_count)
{
    size_t t_length = strlen(command);
    char **t_words = nullptr;
    if (!TQMemoryAllocateZeroedArray(uindex_t(t_length / 2 + 2), t_words))
        return false;
    uint32_t t_count = 0;
    size_t i = 0;
    while (i < t_length)
    {
        if (command[i] == ' ')
        {
            i++;
            continue;
        }
        size_t t_end;
        if (command[i] == '"')
        {
            const char *t_quote = strchr(command + i + 1, '"');
            t_end = t_quote != nullptr ? size_t(t_quote - command) + 1 : t_length;
        }
        else
        {
            const char *t_space = strchr(command + i, ' ');
            t_end = t_space != nullptr ? size_t(t_space - command) : t_length;
        }
        if (!TQMemoryAllocate(t_end - i + 1, t_words[t_count]))
        {
            TQCStringArrayFree(t_words, t_count);
            return false;
        }
        memcpy(t_words[t_count], command + i, t_end - i);
        t_words[t_count][t_end - i] = '\0';
        t_count++;
        i = t_end;
    }
    r_words = t_words;
    r_count = t_count;
    return true;
}

bool TQPosixElevatedStart(const char *command, int32_t &r_pid, int &r_read, int &r_write)
{
    char **t_words = nullptr;
    uint32_t t_count = 0;
    if (!TQElevatedSplitWords(command, t_words, t_count))
        return false;
    char t_folder[32];
    strcpy(t_folder, kFolderTemplate);
    if (t_count == 0 || mkdtemp(t_folder) == nullptr)
    {
        TQCStringArrayFree(t_words, t_count);
        return false;
    }
    std::string t_input_path = std::string(t_folder) + "/input";
    std::string t_output_path = std::string(t_folder) + "/output";
    bool t_made_input = mkfifo(t_input_path.c_str(), 0600) == 0;
    bool t_made_output = t_made_input && mkfifo(t_output_path.c_str(), 0600) == 0;

    bool t_ok = false;
    pid_t t_pid = -1;
    int t_input = -1, t_output = -1;
    if (t_made_output)
    {
        // Made before the fork: the child only execs.
        std::string t_line = EscapedEnginePath() + " -elevated-slave \"" + t_folder + "\"";
        char t_name[] = "gksu";
        char t_preserve[] = "--preserve-env";
        char *t_arguments[] = {t_name, t_preserve, t_line.data(), nullptr};
        t_pid = fork();
        if (t_pid == 0)
        {
            execvp(kAuthoriser, t_arguments);
            _exit(-1);
        }
        if (t_pid > 0)
        {
            SetAlarmRestarts(false);
            t_input = OpenMeeting(t_input_path, O_RDONLY, t_pid);
            if (t_input >= 0)
                t_output = OpenMeeting(t_output_path, O_WRONLY, t_pid);
            SetAlarmRestarts(true);
            t_ok = t_input >= 0 && t_output >= 0 && Handshake(t_input, t_output, t_words, t_count);
        }
    }
    // The folder goes whatever happened; the open ends stay usable.
    if (t_made_input)
        unlink(t_input_path.c_str());
    if (t_made_output)
        unlink(t_output_path.c_str());
    rmdir(t_folder);
    TQCStringArrayFree(t_words, t_count);
    if (!t_ok)
    {
        if (t_input >= 0)
            close(t_input);
        if (t_output >= 0)
            close(t_output);
        return false;
    }
    r_pid = int32_t(t_pid);
    r_read = t_input;
    r_write = t_output;
    return true;
}

int TQPosixElevatedSlave(const char *folder)
{
    std::string t_folder = folder;
    if (t_folder.size() >= 2 && t_folder.front() == '"')
        t_folder = t_folder.substr(1, t_folder.size() - 2);
    int t_input = open((t_folder + "/input").c_str(), O_WRONLY);
    if (t_input < 0)
        return -1;
    int t_output = open((t_folder + "/output").c_str(), O_RDONLY);
    if (t_output < 0)
    {
        close(t_input);
        return -1;
    }
    // The engine's output pipe is the command's input and the other way.
    if (dup2(t_output, 0) < 0 || dup2(t_input, 1) < 0)
        return -1;
    close(t_output);
    close(t_input);

    uint32_t t_pid = uint32_t(getpid());
    uint32_t t_count;
    if (!WriteWord(1, t_pid) || !ReadWord(0, t_count) || t_count == 0 || t_count > 0xFFFF)
        return -1;
    char **t_vector = static_cast<char **>(calloc(size_t(t_count) + 1, sizeof(char *)));
    if (t_vector == nullptr)
        return -1;
    for (uint32_t i = 0; i < t_count; i++)
    {
        uint32_t t_length;
        if (!ReadWord(0, t_length) || t_length == 0 || t_length > 0x100000)
            break;
        char *t_argument = static_cast<char *>(malloc(t_length));
        if (t_argument == nullptr || !ReadAll(0, t_argument, t_length))
        {
            free(t_argument);
            break;
        }
        t_argument[t_length - 1] = '\0';
        t_vector[i] = t_argument;
    }
    (void)WriteWord(1, t_pid);
    if (t_vector[0] != nullptr)
        execvp(t_vector[0], t_vector);
    for (uint32_t i = 0; i < t_count; i++)
        free(t_vector[i]);
    free(t_vector);
    return -1;
}
