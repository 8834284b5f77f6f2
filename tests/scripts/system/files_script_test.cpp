// Scripts that open, read, write, seek and close files, drivers, processes
// and the standard streams, run the shell and kill: whole runs of the program
// on real files, children, pipes and a pseudo-terminal.

#include "tests/support/canary_process.h"
#include "tests/support/script-run-support.h"

#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>

namespace
{

using namespace script_run;

std::string ReadFile(const std::string &path)
{
    std::string t_text;
    FILE *t_stream = fopen(path.c_str(), "rb");
    if (t_stream == nullptr)
        return "<missing>";
    char t_buffer[4096];
    size_t t_count;
    while ((t_count = fread(t_buffer, 1, sizeof t_buffer, t_stream)) > 0)
        t_text.append(t_buffer, t_count);
    fclose(t_stream);
    return t_text;
}

void WriteFile(const std::string &path, const std::string &bytes)
{
    FILE *t_stream = fopen(path.c_str(), "wb");
    ASSERT_NE(t_stream, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), t_stream);
    fclose(t_stream);
}

// The ids of the processes whose command line is exactly these words.
// A sleep duration no other run on the machine uses (test programs of two
// configurations may run at once): the base with this process's id appended.
std::string OwnDuration(const char *base)
{
    return base + std::to_string(getpid());
}

// The text with every `from` replaced by `to`.
std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    for (size_t t_at = text.find(from); t_at != std::string::npos; t_at = text.find(from, t_at + to.size()))
        text.replace(t_at, from.size(), to);
    return text;
}

std::vector<pid_t> ProcessesRunning(const std::vector<std::string> &words)
{
    std::string t_wanted;
    for (const std::string &t_word : words)
        t_wanted += t_word + '\0';
    std::vector<pid_t> t_found;
    DIR *t_proc = opendir("/proc");
    if (t_proc == nullptr)
        return t_found;
    while (dirent *t_entry = readdir(t_proc))
    {
        pid_t t_pid = pid_t(atoi(t_entry->d_name));
        if (t_pid > 0 && ReadFile("/proc/" + std::string(t_entry->d_name) + "/cmdline") == t_wanted)
            t_found.push_back(t_pid);
    }
    closedir(t_proc);
    return t_found;
}

// A run of the program driven step by step: its standard input is a pipe
// written from here, and the test acts only on what the script has printed.
class Session
{
public:
    Session() = default;
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    ~Session()
    {
        if (m_child > 0)
        {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
        CloseAll();
    }

    // in_child runs in the child just before the program starts.
    bool Start(const std::string &folder, const std::string &text, const std::function<void()> &in_child = nullptr)
    {
        m_script = folder + "/script.kwxs";
        WriteFile(m_script, text);
        int t_in[2], t_out[2], t_err[2];
        if (pipe2(t_in, O_CLOEXEC) != 0 || pipe2(t_out, O_CLOEXEC) != 0 || pipe2(t_err, O_CLOEXEC) != 0)
            return false;
        std::string t_program = ProgramPath(), t_option = "-ui";
        std::vector<char *> t_argv = {t_program.data(), t_option.data(), m_script.data(), nullptr};
        m_deadline = time(nullptr) + 30;
        m_child = fork();
        if (m_child == 0)
        {
            dup2(t_in[0], 0);
            dup2(t_out[1], 1);
            dup2(t_err[1], 2);
            if (in_child)
                in_child();
            execve(t_program.c_str(), t_argv.data(), environ);
            _exit(127);
        }
        close(t_in[0]);
        close(t_out[1]);
        close(t_err[1]);
        m_in = t_in[1];
        m_out = t_out[0];
        m_err = t_err[0];
        return m_child > 0;
    }

    // False when the run ended or the time ran out before the text came.
    bool WaitFor(const std::string &text)
    {
        while (m_outcome.out.find(text) == std::string::npos)
            if (!Pump())
                return false;
        return true;
    }

    void Write(const std::string &text)
    {
        ASSERT_EQ(write(m_in, text.data(), text.size()), ssize_t(text.size()));
    }

    void CloseInput()
    {
        if (m_in >= 0)
            close(m_in);
        m_in = -1;
    }

    void Signal(int number) { kill(m_child, number); }

    // Waits for the end; status is 128 + the signal for a run a signal ended.
    Outcome Finish()
    {
        CloseInput();
        while (Pump())
        {
        }
        int t_status = 0;
        if (m_outcome.timed_out)
            kill(m_child, SIGKILL);
        waitpid(m_child, &t_status, 0);
        m_child = -1;
        if (!m_outcome.timed_out)
            m_outcome.status = WIFEXITED(t_status) ? WEXITSTATUS(t_status) : 128 + WTERMSIG(t_status);
        CloseAll();
        return m_outcome;
    }

    const Outcome &SoFar() const { return m_outcome; }

private:
    // One wait for output; false once both streams ended or time ran out.
    bool Pump()
    {
        if (m_out < 0 && m_err < 0)
            return false;
        if (time(nullptr) >= m_deadline)
        {
            m_outcome.timed_out = true;
            return false;
        }
        pollfd t_fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
        if (poll(t_fds, 2, 500) < 0)
            return false;
        for (int i = 0; i < 2; i++)
        {
            if ((t_fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            int &t_fd = i == 0 ? m_out : m_err;
            char t_buffer[4096];
            ssize_t t_read = read(t_fd, t_buffer, sizeof t_buffer);
            if (t_read <= 0)
            {
                close(t_fd);
                t_fd = -1;
            }
            else
                (i == 0 ? m_outcome.out : m_outcome.error).append(t_buffer, size_t(t_read));
        }
        return true;
    }

    void CloseAll()
    {
        for (int *t_fd : {&m_in, &m_out, &m_err})
            if (*t_fd >= 0)
            {
                close(*t_fd);
                *t_fd = -1;
            }
    }

    std::string m_script;
    pid_t m_child = -1;
    int m_in = -1, m_out = -1, m_err = -1;
    time_t m_deadline = 0;
    Outcome m_outcome;
};

// The code points of a text, for output that does not depend on encodings.
// A function call sets the result: scripts keep the result before calling it.
const char *const kHelpers =
    "function codes t\n  local r\n  repeat for each char c in t\n    put codepointToNum(c) & \" \" after r\n"
    "  end repeat\n  delete char -1 of r\n  return r\nend codes\n";

std::string Quoted(const std::string &text)
{
    return "\"" + text + "\"";
}

// ---- files ----

// Each case writes its bytes to f, runs its lines with f holding the path and
// compares what the script printed. Read positions count from 1 (-3 is three
// bytes before the end); write and seek positions from 0.
TEST(FilesScript, OpenReadWriteSeekTable)
{
    struct Case
    {
        const char *what;
        std::string bytes;
        const char *body;
        const char *out;
    };
    const Case kCases[] = {
        {"utf-8 mark decides the encoding", "\xEF\xBB\xBFh\xC3\xA9",
         "open file f for read\nread from file f for 3 chars\nput the result into r\nput codes(it)\nput r\n",
         "65279 104 233\n\n"},
        {"utf-16 little-endian mark", std::string("\xFF\xFE" "A\0B\0", 6),
         "open file f\nread from file f for 3 chars\nput codes(it)\n", "65279 65 66\n"},
        {"utf-16 big-endian mark", std::string("\xFE\xFF\0A\0B", 6),
         "open file f for text read\nread from file f until eof\nput the result into r\nput codes(it)\nput r\n",
         "65279 65 66\neof\n"},
        {"broken utf-8 is one replacement, the next byte starts over", "\xC3\xC3\xA9",
         "open file f for \"UTF-8\" read\nread from file f for 2 chars\nput codes(it)\n", "65533 233\n"},
        {"encoding names ignore case, punctuation and leading zeros", std::string("A\0", 2),
         "open file f for \"Utf_16-LE\" read\nread from file f for 1 char\nput codes(it)\n", "65\n"},
        {"latin-1 by name", "\xE9",
         "open file f for \"ISO-8859-1\" read\nread from file f for 1 char\nput codes(it)\n", "233\n"},
        {"text reads make CR LF a line feed", "a\r\nb",
         "open file f for read\nread from file f for 1 line\nput codes(it)\nread from file f until eof\n"
         "put it & \"|\" & the result\n",
         "97 10\nb|eof\n"},
        {"a long text before a two-character delimiter", std::string(100, 'x') + "-x--y",
         "open file f for read\nread from file f until \"--\"\nput the number of chars of it\n"
         "read from file f until eof\nput it\n",
         "104\ny\n"},
        {"binary reads keep the bytes", "a\r\nb",
         "open file f for binary read\nread from file f for 4 bytes\nput codes(it)\n", "97 13 10 98\n"},
        {"read positions", "abcdef",
         "open file f for read\nread from file f at 1 for 2 chars\nput it\nread from file f at -3 for 2 chars\nput it\n"
         "read from file f at -3 until eof\nput it\nread from file f at \"EOF\" for 1 char\nput \"[\" & it & \"]\" & the result\n"
         "read from file f at numToChar(4) for 1 char\nput the result\nread from file f at \"x\" for 1 char\n"
         "put the result\nread from file f at 0 for 1 char\nput the result\n",
         "ab\nde\ndef\n[]eof\neof\nerror seeking in file\nerror seeking in file\n"},
        {"write positions", "abcdef",
         "open file f for update\nwrite \"Z\" to file f at 1\nwrite \"Y\" to file f at -1\nwrite \"!\" to file f at eof\n"
         "write \"?\" to file f at \"x\"\nput the result\nclose file f\nput url (\"file:\" & f)\n",
         "error seeking in file\naZcdeY!\n"},
        {"seeks", "abcdef",
         "open file f for read\nseek to 1 in file f\nread from file f for 1 char\nput it\nseek relative 2 in file f\n"
         "read from file f for 1 char\nput it\nseek from -3 in file f\nread from file f for 1 char\nput it\n"
         "seek to -2 in file f\nread from file f for 1 char\nput it\nseek to eof in file f\n"
         "read from file f for 1 char\nput the result\n",
         "b\ne\nc\ne\neof\n"},
        // Numbers are written big-endian and read in the host's order; a
        // number past the end reads as 0.
        {"integer kinds", "",
         "open file f for binary write\nwrite \"-1,258\" to file f as int2\nwrite \"-1\" to file f as int8\n"
         "write \"18446744073709551615\" to file f as uint8s\nwrite \"4294967295\" to file f as uint4\nclose file f\n"
         "open file f for binary read\nread from file f for 2 uint2s\nput it\nread from file f for 1 int8\nput it\n"
         "read from file f for 1 uint8\nput it\nread from file f for 1 uint4\nput it\nread from file f for 1 int1\n"
         "put \"[\" & it & \"]\" & the result\n",
         "65535,513\n-1\n18446744073709551615\n4294967295\n[0]eof\n"},
        {"appending", "ab",
         "open file f for append\nwrite \"cd\" to file f\nclose file f\nput url (\"file:\" & f)\n", "abcd\n"},
        {"outcomes in the result", "ab",
         "open file f for write\nread from file f for 1 char\nput the result\nclose file f\nclose file f\n"
         "put the result\nwrite \"x\" to file f\nput the result\nopen file (f & \"/no/such\") for read\nput the result\n",
         "file is not open for read\nfile is not open\nfile is not open for write\ncan't open that file\n"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.what);
        ScratchFolder t_folder;
        std::string t_path = t_folder.path + "/f";
        WriteFile(t_path, t_case.bytes);
        std::string t_body = "put " + Quoted(t_path) + " into f\n" + t_case.body + "quit 0\n";
        Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body, kHelpers));
        EXPECT_EQ(t_outcome.out, t_case.out) << t_outcome.error;
        EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
    }
}

// A file of a few blocks read by lines, in every form of read, gives back
// every byte: lines of many lengths, one longer than a block, a two-byte
// character across a block end, and reads of characters between the lines.
// Each read is written to g, which must end up as the file with its line
// ends made line feeds.
TEST(FilesScript, LongFilesReadByLinesGiveBackEveryByte)
{
    // '~' stands for a character outside ASCII, '|' for a return alone.
    std::string t_text;
    for (int i = 0; t_text.size() < 150000; i++)
    {
        std::string t_line(size_t(i * 37 % 250), char('a' + i % 26));
        if (i % 9 == 0)
            t_line += '~';
        t_text += t_line + (i % 7 == 0 ? "\r\n" : i % 11 == 0 ? "|" : "\n");
        if (i == 40)
            t_text += std::string(70000, 'L') + "\n";
    }
    // The character that straddles the second block end in UTF-8.
    t_text.insert(2 * 65536 - 1 - 200, "~");
    auto t_encode = [](const std::string &text, bool utf8) { return Replaced(text, "~", utf8 ? "\xC3\xA9" : "\xE9"); };
    auto t_feeds = [](const std::string &text) { return Replaced(Replaced(text, "\r\n", "\n"), "\r", "\n"); };
    struct Case
    {
        const char *what;
        const char *read;
        // Every that many reads read 7 characters instead; 0: never.
        int chars_every;
        // The lines end in line feeds only.
        bool feeds_only;
    };
    const Case kCases[] = {
        {"for 1 line", "for 1 line", 0, false},
        {"until return", "until return", 0, false},
        {"for 3 lines", "for 3 lines", 0, false},
        {"until a two-character delimiter", "until \"a\" & return", 0, false},
        {"lines between characters", "for 1 line", 10, true},
        {"until return between characters", "until return", 3, true},
    };
    for (bool t_utf8 : {false, true})
        for (const Case &t_case : kCases)
        {
            SCOPED_TRACE(std::string(t_case.what) + (t_utf8 ? ", UTF-8" : ", native"));
            std::string t_source = Replaced(t_text, "|", "\r");
            if (t_case.feeds_only)
                t_source = t_feeds(t_source);
            ScratchFolder t_folder;
            WriteFile(t_folder.path + "/f", t_encode(t_source, t_utf8));
            std::string t_encoding = t_utf8 ? "\"UTF-8\" " : "";
            std::string t_chars = t_case.chars_every == 0
                                      ? "    read from file f " + std::string(t_case.read) + "\n"
                                      : "    if n mod " + std::to_string(t_case.chars_every) +
                                            " is 0 then\n      read from file f for 7 chars\n    else\n"
                                            "      read from file f " + t_case.read + "\n    end if\n";
            std::string t_body = "put " + Quoted(t_folder.path + "/f") + " into f\nput " +
                                 Quoted(t_folder.path + "/g") + " into g\n" + "open file f for " + t_encoding +
                                 "read\nopen file g for " + t_encoding + "write\nput 0 into n\nrepeat forever\n" +
                                 "    add 1 to n\n" + t_chars + "    if it is empty then exit repeat\n" +
                                 "    write it to file g\nend repeat\nput the result\nclose file g\nclose file f\n" +
                                 "quit 0\n";
            Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body));
            ExpectCleanRun(t_outcome, "eof\n");
            std::string t_got = ReadFile(t_folder.path + "/g");
            std::string t_wanted = t_encode(t_feeds(t_source), t_utf8);
            EXPECT_EQ(t_got.size(), t_wanted.size());
            EXPECT_TRUE(t_got == t_wanted);
        }
}

// Operand failures are execution errors with the command's code.
TEST(FilesScript, OperandErrors)
{
    struct Case
    {
        const char *what;
        const char *line;
        const char *code;
    };
    const Case kCases[] = {
        {"encoding not allowed for files", "open file f for \"ascii\" read", "843"},
        {"unknown encoding", "open file f for \"klingon\" read", "842"},
        {"message read from a file", "read from file f with message \"done\"", "472"},
        {"count that is no number", "read from file f for \"many\" chars", "478"},
        {"seek to no number", "seek to \"x\" in file f", "522"},
        {"seek in a file not open", "seek to 1 in file (f & \"x\")", "523"},
        // Division by zero fails wherever it stands: each operand reports its
        // own code.
        {"name of an open", "open file (1/0) for read", "368"},
        {"encoding of an open", "open file f for (1/0) read", "842"},
        {"encoding of a socket open", "open socket \"127.0.0.1:1\" for \"ascii\" read", "843"},
        {"name of a close", "close file (1/0)", "107"},
        {"a close of no stack", "close field 1", "108"},
        {"signal of a kill", "kill (1/0) process \"p\"", "279"},
        {"name of a kill", "kill process (1/0)", "278"},
        {"name of a secure", "secure socket (1/0)", "805"},
        {"host of a secure", "secure socket \"s\" with verification for host (1/0)", "808"},
        {"time limit of a read", "read from file f for 1 in (1/0)", "473"},
        {"name of a read", "read from file (1/0) for 1", "368"},
        {"position of a read", "read from file f at (1/0) for 1", "471"},
        {"delimiter of a read", "read from file f until (1/0)", "476"},
        {"data of a write", "write (1/0) to file f", "629"},
        {"name of a write", "write \"x\" to file (1/0)", "629"},
        {"position of a write", "write \"x\" to file f at (1/0)", "629"},
        {"name of a seek", "seek to 1 in file (1/0)", "521"},
    };
    ScratchFolder t_folder;
    std::string t_path = t_folder.path + "/f";
    WriteFile(t_path, "abc");
    std::string t_body = "put " + Quoted(t_path) + " into f\nopen file f for read\n";
    std::string t_expected;
    for (const Case &t_case : kCases)
    {
        t_body += std::string("try\n") + t_case.line + "\n  put \"no error\"\ncatch e\n  put codeOf(e, " + t_case.code +
                  ")\nend try\n";
        t_expected += std::string(t_case.code) + "\n";
    }
    // The command's own code, which may follow the code of the operand's
    // failure; else every code the error holds.
    const char *kCodeOf = "function codeOf e, c\n"
                          "  repeat for each line l in e\n"
                          "    if item 1 of l is c then return c\n"
                          "    put item 1 of l & \" \" after r\n"
                          "  end repeat\n"
                          "  return r\n"
                          "end codeOf\n";
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body + "quit 0\n", kCodeOf));
    EXPECT_EQ(t_outcome.out, t_expected) << t_outcome.error;
}

// A save past the file-size limit fails and leaves the old file whole; so
// does a write past it.
TEST(FilesScript, WritesPastTheFileSizeLimitFail)
{
    ScratchFolder t_folder;
    std::string t_saved = t_folder.path + "/saved", t_written = t_folder.path + "/written";
    WriteFile(t_saved, "original");
    std::string t_body = "put " + Quoted(t_saved) + " into s\nput " + Quoted(t_written) +
                         " into w\nput \"x\" into t\nrepeat 12 times\n  put t after t\nend repeat\n"
                         "put t into url (\"file:\" & s)\nput the result\nopen file w for write\n"
                         "write t to file w\nput the result\n"
                         // One byte waits in the stream's buffer: its failure
                         // shows when it is pushed out.
                         "write \"x\" to file w at 2000\nput the result\nclose file w\nquit 0\n";
    Session t_run;
    ASSERT_TRUE(t_run.Start(t_folder.path, StartUp(t_body), [] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit t_limit = {1024, 1024};
        setrlimit(RLIMIT_FSIZE, &t_limit);
    }));
    Outcome t_outcome = t_run.Finish();
    EXPECT_EQ(t_outcome.out, "error writing file\nerror writing file\nerror writing file\n") << t_outcome.error;
    EXPECT_EQ(ReadFile(t_saved), "original");
    size_t t_entries = 0;
    for (const auto &t_entry : std::filesystem::directory_iterator(t_folder.path))
        t_entries += t_entry.path().filename() == "saved" || t_entry.path().filename() == "written" ? 0 : 1;
    // Only the script itself besides the two files: no temporary file stays.
    EXPECT_EQ(t_entries, 1u);
}

// ---- drivers ----

TEST(FilesScript, DriverOnAPseudoTerminal)
{
    int t_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(t_master, 0);
    ASSERT_EQ(grantpt(t_master), 0);
    ASSERT_EQ(unlockpt(t_master), 0);
    std::string t_device = ptsname(t_master);
    ScratchFolder t_folder;
    // More than the terminal holds: the write waits for room.
    std::string t_body = "put " + Quoted(t_device) + " into d\nopen driver d for update\nput the result\n"
                         "read from driver d for 1 line in 300 milliseconds\nput \"[\" & it & \"]\" & the result\n"
                         "write \"ping\" & return to driver d\nput \"ready\"\n"
                         "read from driver d until \"g\" in 10 seconds\nput it & \"|\" & the result\n"
                         "put \"x\" into t\nrepeat 18 times\n  put t after t\nend repeat\n"
                         "write t to driver d\nput the result\n"
                         "close driver d\nput the openFiles\nquit 0\n";
    Session t_run;
    ASSERT_TRUE(t_run.Start(t_folder.path, StartUp(t_body)));
    ASSERT_TRUE(t_run.WaitFor("ready\n")) << t_run.SoFar().error;
    auto t_hear = [t_master](const std::string &text, size_t count) {
        std::string t_heard;
        size_t t_found = 0;
        while (t_found < count)
        {
            pollfd t_fd = {t_master, POLLIN, 0};
            if (poll(&t_fd, 1, 10000) != 1)
                return false;
            char t_buffer[4096];
            ssize_t t_count = read(t_master, t_buffer, sizeof t_buffer);
            if (t_count <= 0)
                return false;
            t_heard.append(t_buffer, size_t(t_count));
            for (size_t t_at; (t_at = t_heard.find(text)) != std::string::npos; t_heard.erase(0, t_at + text.size()))
                t_found++;
        }
        return true;
    };
    ASSERT_TRUE(t_hear("ping", 1));
    // The terminal stays line-buffered: the script's read sees a whole line.
    ASSERT_EQ(write(t_master, "pong\n", 5), 5);
    EXPECT_TRUE(t_hear("x", size_t(1) << 18));
    Outcome t_outcome = t_run.Finish();
    close(t_master);
    EXPECT_EQ(t_outcome.out, "\n[]timed out\nready\npong|\n\n\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// ---- processes and the shell ----

TEST(FilesScript, ProcessesTalkTimeOutAndEnd)
{
    const char *const kBody =
        "open process \"cat\" for update\n"
        "read from process \"cat\" for 1 line in 300 milliseconds\n"
        "put \"[\" & it & \"]\" & the result\n"
        "write \"one\" & return & \"two\" & numToChar(4) to process \"cat\"\n"
        "read from process \"cat\" for 1 line\nput codes(it)\n"
        "read from process \"cat\" until eof\nput it & \"|\" & the result\n"
        "close process \"cat\"\n"
        "open process \"sleep 86399.25\" for neither\nopen process \"sleep 86399.25\" for read\nput the result\n"
        "kill process \"sleep 86399.25\"\n"
        "open process \"/no/such/program\" for read\nput the result\n"
        "read from process \"nobody\" for 1 line\nput the result\n"
        "write \"x\" to process \"nobody\"\nput the result\n"
        "close process \"nobody\"\nput the result\n"
        "quit 0\n";
    Outcome t_outcome = RunScript(StartUp(kBody, kHelpers));
    EXPECT_EQ(t_outcome.out,
              "[]timed out\n111 110 101 10\ntwo|eof\nprocess is already open\ncan't open process\n"
              "process is not open for read\nprocess is not open for write\nprocess is not open\n")
        << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// Two children do not hold each other's input open: each sees the end of
// its own.
TEST(FilesScript, TwoCatsEachSeeTheirEnd)
{
    const char *const kBody =
        "open process \"cat\" for update\nopen process \"cat -\" for update\n"
        "write \"a\" & numToChar(4) to process \"cat\"\n"
        "read from process \"cat\" until eof in 10 seconds\nput it & \"|\" & the result\n"
        "write \"b\" & numToChar(4) to process \"cat -\"\n"
        "read from process \"cat -\" until eof in 10 seconds\nput it & \"|\" & the result\n"
        "quit 0\n";
    Outcome t_outcome = RunScript(StartUp(kBody));
    EXPECT_EQ(t_outcome.out, "a|eof\nb|eof\n") << t_outcome.error;
}

// A child given only its input must not find its next file taking the place
// of its output: tee copies its input once into the file.
TEST(FilesScript, ChildOpeningAFileThenPrinting)
{
    ScratchFolder t_folder;
    std::string t_copy = t_folder.path + "/copy";
    std::string t_body = "put \"tee \" & " + Quoted(t_copy) + " into p\nopen process p for write\n"
                         "write \"x\" & return to process p\nclose process p\n"
                         "repeat 200 times\n  if p is not among the lines of the openProcesses then exit repeat\n"
                         "  wait 50 milliseconds with messages\nend repeat\nput p is among the lines of the openProcesses\n"
                         "quit 0\n";
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body));
    EXPECT_EQ(t_outcome.out, "false\n") << t_outcome.error;
    EXPECT_EQ(ReadFile(t_copy), "x\n");
}

TEST(FilesScript, Shell)
{
    const char *const kBody =
        "put \"[\" & shell(\"exit 3\") & \"]\" & the result\n"
        "put shell(\"printf 'a\\nb'\") & \"|\" & the result\n"
        "put the number of chars of shell(\"yes x | head -c 30000\")\n"
        "put shell(\"echo out; echo err >&2\")\n"
        // A shell that closes its output but does not end is ended.
        "put shell(\"exec >&- 2>&-; exec sleep 86398.5\") & \"|\" & the result\n"
        "quit 0\n";
    const std::string t_duration = OwnDuration("86398.5");
    Outcome t_outcome = RunScript(StartUp(Replaced(kBody, "86398.5", t_duration)));
    EXPECT_EQ(t_outcome.out, "[]3\na\nb|\n30000\nout\nerr\n|-1\n") << t_outcome.error;
    EXPECT_TRUE(ProcessesRunning({"sleep", t_duration}).empty());
}

// kill reaches a process of ours by name, or a single process by a positive
// id; a negative id (a whole process group) reaches nobody.
TEST(FilesScript, KillNeverSignalsAGroup)
{
    pid_t t_canary = testsupport::StartCanary();
    ASSERT_GT(t_canary, 0);

    std::string t_body = "kill 9 process \"-" + std::to_string(t_canary) +
                         "\"\nput the result\n"
                         "open process \"sleep 86399.75\" for read\nkill \"term\" process \"sleep 86399.75\"\n"
                         "put the result & \"|\" & the openProcesses\nquit 0\n";
    const std::string t_duration = OwnDuration("86399.75");
    Outcome t_outcome = RunScript(StartUp(Replaced(t_body, "86399.75", t_duration)));
    EXPECT_EQ(t_outcome.out, "\n|\n") << t_outcome.error;
    EXPECT_EQ(kill(t_canary, 0), 0);
    EXPECT_TRUE(ProcessesRunning({"sleep", t_duration}).empty());
    kill(t_canary, SIGKILL);
    waitpid(t_canary, nullptr, 0);
}

// What a script leaves open at its end is closed and ended with it, and an
// open and close of each kind gives back its descriptors.
TEST(FilesScript, NothingIsLeftBehind)
{
    ScratchFolder t_folder;
    // Pipes and the file among the engine's descriptors (libraries open and
    // close others of their own).
    const std::string t_count = "shell(\"ls -l /proc/$PPID/fd | grep -c -e pipe: -e '/f$'\")";
    std::string t_body = "put " + Quoted(t_folder.path + "/f") + " into f\nput " + t_count + " into t_before\n"
                         "open file f for update\nwrite \"a\" to file f\nclose file f\n"
                         "open process \"cat\" for update\nwrite \"a\" to process \"cat\"\nclose process \"cat\"\n"
                         "put " + t_count + " - t_before\n"
                         "open process \"sleep 86399.5\" for read\nopen file f for read\n"
                         "put the openProcesses & \"|\" & the number of lines of the openFiles\nquit 0\n";
    const std::string t_duration = OwnDuration("86399.5");
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(Replaced(t_body, "86399.5", t_duration)));
    EXPECT_EQ(t_outcome.out, "0\nsleep " + t_duration + "|1\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
    // The engine waits for what it ends.
    EXPECT_TRUE(ProcessesRunning({"sleep", t_duration}).empty());
}

// ---- standard streams and signals ----

TEST(FilesScript, StandardStreams)
{
    const char *const kBody =
        "read from stdin for 1 line in 100 milliseconds\nput \"[\" & it & \"]\" & the result\n"
        "write \"ready\" & return to stdout\n"
        "read from stdin for 1 line\nput the result into r\nput codes(it) & \"|\" & r\n"
        "read from stdin for 2 words\nput it\n"
        "read from stdin until eof\nput it & \"|\" & the result\n"
        "write \"to err\" to stderr\nquit 0\n";
    ScratchFolder t_folder;
    Session t_run;
    ASSERT_TRUE(t_run.Start(t_folder.path, StartUp(kBody, kHelpers)));
    ASSERT_TRUE(t_run.WaitFor("ready\n")) << t_run.SoFar().error;
    t_run.Write("ab\r\n one two three\n");
    t_run.CloseInput();
    Outcome t_outcome = t_run.Finish();
    EXPECT_EQ(t_outcome.out, "[]timed out\nready\n97 98 10|\none two \nthree\n|eof\n") << t_outcome.error;
    EXPECT_NE(t_outcome.error.find("to err"), std::string::npos);
    EXPECT_EQ(t_outcome.status, 0);
}

// Signals come only once the script said it is waiting.
TEST(FilesScript, InterruptAndTermination)
{
    // A refused request lets the script end itself; a passed one ends the
    // program once the running handler is done.
    const char *const kWaiting =
        "global gAsked\nput \"ready\"\nrepeat 200 times\n  wait 100 milliseconds with messages\n"
        "  if gAsked is not empty then exit repeat\nend repeat\nput \"still running\"\n"
        "if gAsked is \"refused\" then quit 0\n";
    struct Case
    {
        const char *what;
        int signal;
        const char *handlers;
        const char *out;
        int status;
        const char *error;
    };
    const Case kCases[] = {
        {"interrupt ends a run without a window", SIGINT, "", "ready\n", 1, "Got SIGIOT"},
        {"termination without shutDownRequest", SIGTERM, "", "ready\n", 255, "exiting on signal 15"},
        {"termination refused by shutDownRequest", SIGTERM,
         "on shutDownRequest\n  global gAsked\n  if gAsked is \"refused\" then pass shutDownRequest\n"
         "  put \"refused\" into gAsked\n  put \"asked\"\nend shutDownRequest\n",
         "ready\nasked\nstill running\n", 0, ""},
        {"termination passed by shutDownRequest", SIGTERM,
         "on shutDownRequest\n  global gAsked\n  put \"passed\" into gAsked\n  put \"asked\"\n"
         "  pass shutDownRequest\nend shutDownRequest\non shutDown\n  put \"shut down\"\nend shutDown\n",
         "ready\nasked\nshut down\nstill running\n", 0, ""},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.what);
        ScratchFolder t_folder;
        Session t_run;
        ASSERT_TRUE(t_run.Start(t_folder.path, StartUp(kWaiting, t_case.handlers)));
        ASSERT_TRUE(t_run.WaitFor("ready\n")) << t_run.SoFar().error;
        t_run.Signal(t_case.signal);
        Outcome t_outcome = t_run.Finish();
        EXPECT_EQ(t_outcome.out, t_case.out) << t_outcome.error;
        EXPECT_EQ(t_outcome.status, t_case.status) << t_outcome.error;
        EXPECT_NE(t_outcome.error.find(t_case.error), std::string::npos) << t_outcome.error;
    }
}

}  // namespace
