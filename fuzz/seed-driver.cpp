// Replays a fuzz target's seed corpus without libFuzzer, so that the tests of
// every configuration run the seeds: each argument is a file or a folder of files.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

static bool Replay(const std::filesystem::path &path)
{
    std::ifstream t_file(path, std::ios::binary);
    if (!t_file)
    {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> t_bytes((std::istreambuf_iterator<char>(t_file)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(t_bytes.data(), t_bytes.size());
    return true;
}

int main(int argc, char **argv)
{
    size_t t_count = 0;
    for (int i = 1; i < argc; ++i)
    {
        std::error_code t_error;
        if (std::filesystem::is_directory(argv[i], t_error))
        {
            for (const auto &t_entry : std::filesystem::directory_iterator(argv[i]))
            {
                if (!t_entry.is_regular_file())
                    continue;
                if (!Replay(t_entry.path()))
                    return 1;
                ++t_count;
            }
        }
        else if (Replay(argv[i]))
            ++t_count;
        else
            return 1;
    }
    std::printf("replayed %zu inputs\n", t_count);
    // A corpus that yields nothing is a broken test, not a pass.
    return t_count > 0 ? 0 : 1;
}
