// The system clipboard as the X selection CLIPBOARD under a private X server.
//
// Serving text: the program holds 1 MB of UTF-8 text on the clipboard and
// `xclip -o` reads it, one whole transfer an iteration; beside it xclip
// itself serves the same megabyte (in pieces, as xclip sends that much) to
// the same reader.
//
// Pickling: the program copies 1,000 groups of one button each to the
// clipboard, timing the copy itself; beside it the same program writes the
// bytes of that pickle to a file as they are.
#include "bench/bench-support.h"
#include "bench/script-bench-support.h"

#include "tests/support/xvfb.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

constexpr int kGroups = 1000;

// Stopped when the program ends.
testsupport::XvfbServer &Server()
{
    static testsupport::XvfbServer s_server(24, 800, 600);
    return s_server;
}

// The scratch folder, removed with its files when the program ends.
struct ScratchFolder
{
    std::string path;
    ScratchFolder()
    {
        char t_template[] = "/tmp/runvane-clipboard-bench-XXXXXX";
        if (mkdtemp(t_template) != nullptr)
            path = t_template;
    }
    ~ScratchFolder()
    {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
};

const std::string &Folder()
{
    static ScratchFolder s_folder;
    return s_folder.path;
}

// A program run through the shell, its output read here; "timeout" ends it
// should it hang, and the object waits for it to end.
class ProgramRun
{
public:
    explicit ProgramRun(const std::string &command) : m_pipe(popen(("timeout 120 " + command).c_str(), "r")) {}
    ~ProgramRun()
    {
        if (m_pipe != nullptr)
            pclose(m_pipe);
    }
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    // The rest of the first line the program prints that starts with
    // "<word> "; empty when its output ends first.
    std::string awaitWord(const std::string &word)
    {
        const std::string t_key = word + " ";
        char t_line[4096];
        while (m_pipe != nullptr && fgets(t_line, sizeof t_line, m_pipe) != nullptr)
        {
            std::string t_text(t_line);
            if (!t_text.empty() && t_text.back() == '\n')
                t_text.pop_back();
            if (t_text.compare(0, t_key.size(), t_key) == 0)
                return t_text.substr(t_key.size());
        }
        return std::string();
    }

private:
    FILE *m_pipe;
};

std::string WriteScript(const std::string &name, const std::string &body)
{
    std::string t_path = Folder() + "/" + name + ".kwxs";
    std::ofstream(t_path) << "script \"" << name << "\"\non startUp\n" << body << "end startUp\n";
    return t_path;
}

// Seconds that one `xclip -o` of the clipboard takes; negative when it read
// less than a megabyte.
double ReadClipboard()
{
    auto t_start = std::chrono::steady_clock::now();
    FILE *t_pipe = popen("xclip -selection clipboard -o 2>/dev/null", "r");
    if (t_pipe == nullptr)
        return -1;
    char t_buffer[65536];
    size_t t_total = 0, t_count;
    while ((t_count = fread(t_buffer, 1, sizeof t_buffer, t_pipe)) > 0)
        t_total += t_count;
    pclose(t_pipe);
    std::chrono::duration<double> t_time = std::chrono::steady_clock::now() - t_start;
    return t_total == (1u << 20) ? t_time.count() : -1;
}

void TimeReads(benchmark::State &state)
{
    for (auto _ : state)
    {
        double t_seconds = ReadClipboard();
        if (t_seconds < 0)
        {
            state.SkipWithError("the megabyte did not come whole");
            return;
        }
        state.SetIterationTime(t_seconds);
    }
    bench::SetBytesProcessed(state, 1u << 20);
}

void BM_EngineServesText(benchmark::State &state)
{
    if (!Server().running())
    {
        state.SkipWithError("no X server");
        return;
    }
    std::string t_done = Folder() + "/served";
    unlink(t_done.c_str());
    ProgramRun t_program(std::string(bench::Program()) + " " +
                         WriteScript("Serve", "  put \"x\" into tText\n"
                                          "  repeat 20 times\n    put tText after tText\n  end repeat\n"
                                          "  set the clipboardData[\"text\"] to tText\n"
                                          "  write \"copied 1\" & return to stdout\n"
                                          "  repeat until there is a file \"" + t_done + "\"\n"
                                          "    wait 5 milliseconds with messages\n"
                                          "  end repeat\n"
                                          "  quit 0\n"));
    if (t_program.awaitWord("copied").empty())
        state.SkipWithError("the program did not copy");
    else
        TimeReads(state);
    std::ofstream(t_done) << "done";
}
BENCHMARK(BM_EngineServesText)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_XclipServesText(benchmark::State &state)
{
    if (!Server().running())
    {
        state.SkipWithError("no X server");
        return;
    }
    std::string t_file = Folder() + "/megabyte";
    std::ofstream(t_file) << std::string(1u << 20, 'x');
    // xclip serves from the background until the server ends with the
    // program.
    if (system(("xclip -selection clipboard -i '" + t_file + "' 2>/dev/null").c_str()) != 0)
    {
        state.SkipWithError("xclip did not start");
        return;
    }
    // Serving once a reader gets the whole megabyte.
    for (int i = 0; i < 500 && ReadClipboard() < 0; i++)
        usleep(10000);
    TimeReads(state);
}
BENCHMARK(BM_XclipServesText)->UseManualTime()->Unit(benchmark::kMillisecond);

// The program's report of its own timing: "<label> <ms>".
double ProgramMilliseconds(const std::string &label)
{
    ProgramRun t_program(std::string(bench::Program()) + " -ui " +
                         WriteScript("Pickle",
                                 "  create stack \"Viele\"\n"
                                 "  set the defaultStack to \"Viele\"\n"
                                 "  repeat with i = 1 to " + std::to_string(kGroups) + "\n"
                                 "    create group (\"G\" & i)\n"
                                 "    create button \"B\" in group (\"G\" & i)\n"
                                 "  end repeat\n"
                                 "  put \"copy group 1\" into tCommand\n"
                                 "  repeat with i = 2 to " + std::to_string(kGroups) + "\n"
                                 "    put \" and group\" && i after tCommand\n"
                                 "  end repeat\n"
                                 "  put the milliseconds into tStart\n"
                                 "  do tCommand\n"
                                 "  put \"pickle\" && the milliseconds - tStart\n"
                                 "  put the clipboardData[\"objects\"] into tBytes\n"
                                 "  put the milliseconds into tStart\n"
                                 "  put tBytes into URL (\"binfile:" + Folder() + "/pickle\")\n"
                                 "  put \"raw\" && the milliseconds - tStart\n"
                                 "  put \"bytes\" && the length of tBytes\n"
                                 "  quit 0\n"));
    std::string t_ms = t_program.awaitWord(label);
    return t_ms.empty() ? -1 : atof(t_ms.c_str());
}

void TimeProgram(benchmark::State &state, const char *label)
{
    for (auto _ : state)
    {
        double t_ms = ProgramMilliseconds(label);
        if (t_ms < 0)
        {
            state.SkipWithError("the program reported no time");
            return;
        }
        state.SetIterationTime(t_ms / 1000.0);
    }
    state.counters["groups"] = double(kGroups);
}

void BM_PickleGroups(benchmark::State &state)
{
    TimeProgram(state, "pickle");
}
BENCHMARK(BM_PickleGroups)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_WritePickleBytesRaw(benchmark::State &state)
{
    TimeProgram(state, "raw");
}
BENCHMARK(BM_WritePickleBytesRaw)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
