// Replays fuzz targets' seed corpora without libFuzzer, so that the tests run
// the seeds: one program holds every target, each target's entry renamed
// after it (<name>_test_one_input) and listed in fuzz-targets.inc by the
// build. Usage: fuzz_seeds <target> <file or folder of files>...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

// A target may give the sanitizer options of its own; they are weak here,
// since most give none.
#define RUNVANE_FUZZ_TARGET(name)                                       \
    extern "C" int name##_test_one_input(const uint8_t *data, size_t size); \
    extern "C" const char *name##_asan_default_options() __attribute__((weak));
#include "fuzz-targets.inc"
#undef RUNVANE_FUZZ_TARGET

namespace
{

struct Target
{
    const char *name;
    int (*test_one_input)(const uint8_t *data, size_t size);
    const char *(*asan_default_options)();
};

const Target kTargets[] = {
#define RUNVANE_FUZZ_TARGET(name) {#name, name##_test_one_input, name##_asan_default_options},
#include "fuzz-targets.inc"
#undef RUNVANE_FUZZ_TARGET
};

const Target *Find(const char *name)
{
    for (const Target &t_target : kTargets)
        if (strcmp(t_target.name, name) == 0)
            return &t_target;
    return nullptr;
}

bool Replay(const Target &target, const std::filesystem::path &path)
{
    std::ifstream t_file(path, std::ios::binary);
    if (!t_file)
    {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> t_bytes((std::istreambuf_iterator<char>(t_file)), std::istreambuf_iterator<char>());
    target.test_one_input(t_bytes.data(), t_bytes.size());
    return true;
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer reads its options once, before main: a target's own options
// take effect in a second run of the program with them in front of the
// environment's, which still win as they would over the target's defaults.
void RelaunchWithOptionsOf(const Target &target, char **argv)
{
    const char *const kMarker = "RUNVANE_FUZZ_OPTIONS_APPLIED";
    if (target.asan_default_options == nullptr || getenv(kMarker) != nullptr)
        return;
    std::string t_options = target.asan_default_options();
    if (const char *t_given = getenv("ASAN_OPTIONS"))
        t_options = t_options + ":" + t_given;
    setenv("ASAN_OPTIONS", t_options.c_str(), 1);
    setenv(kMarker, "1", 1);
    execv("/proc/self/exe", argv);
    std::perror("cannot run the program again with the target's options");
    std::exit(1);
}
#endif

}  // namespace

int main(int argc, char **argv)
{
    const Target *t_target = argc > 1 ? Find(argv[1]) : nullptr;
    if (t_target == nullptr)
    {
        std::fprintf(stderr, "usage: %s <target> <file or folder>...\ntargets:", argv[0]);
        for (const Target &t_each : kTargets)
            std::fprintf(stderr, " %s", t_each.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
#if defined(__SANITIZE_ADDRESS__)
    RelaunchWithOptionsOf(*t_target, argv);
#endif

    size_t t_count = 0;
    for (int i = 2; i < argc; ++i)
    {
        std::error_code t_error;
        if (std::filesystem::is_directory(argv[i], t_error))
        {
            for (const auto &t_entry : std::filesystem::directory_iterator(argv[i]))
            {
                if (!t_entry.is_regular_file())
                    continue;
                if (!Replay(*t_target, t_entry.path()))
                    return 1;
                ++t_count;
            }
        }
        else if (Replay(*t_target, argv[i]))
            ++t_count;
        else
            return 1;
    }
    std::printf("%s: replayed %zu inputs\n", t_target->name, t_count);
    // A corpus that yields nothing is a broken test, not a pass.
    return t_count > 0 ? 0 : 1;
}
