// A whole process importing a legacy card stack of 200 cards, each with a
// 512 x 342 picture, beside one reading the native stack file saved from it
// (same cards, groups and images). Processor time of each process.
#include "bench/script-bench-support.h"

#include "tests/engine/objects/hypercard/hypercard-fixtures.h"

#include <cstdint>
#include <string>

namespace
{

// Times whole runs of the program on two scripts that open the same cards, one from a generated
// legacy file and one from a native file. Prepare writes the legacy file, has the program itself
// save the native one from it, and writes both scripts, once per process. ImportLegacyStack then
// runs the two in turn and reports the import as its time and the native load in counters. The
// count of 200 also stands in the script text and must change together with this constant.
constexpr uint32_t kCards = 200;

// Every card has a background and a picture whose rows vary, so that the
// decoder copies most of them.
std::string LegacyStack()
{
    using namespace hctest;
    std::vector<Bytes> t_blocks = {StackBlock(2, 342, 512, "")};
    CardSpec t_background;
    t_background.id = 2;
    t_background.name = "Paper";
    t_background.parts.push_back(PartSpec{.kind = 2, .id = 1, .name = "Notes"});
    t_blocks.push_back(CardBlock(2, true, t_background));
    // One bit for each of 512 pixels makes 64 bytes a row, so a picture holds 64 * 342 = 21,888
    // bytes before encoding.
    const size_t t_row_bytes = 64;
    // Carried on from card to card, so that the pictures differ from one another.
    uint32_t t_seed = 1;
    for (uint32_t i = 0; i < kCards; i++)
    {
        CardSpec t_card;
        t_card.id = 1000 + i;
        t_card.background_id = 2;
        // Must equal the id given to the bitmap block below; card 7 has the id 1007 and the
        // picture 5007.
        t_card.bitmap_id = 5000 + i;
        t_card.name = "card " + std::to_string(i);
        t_card.texts.push_back(TextSpec{1, "text of card " + std::to_string(i), {}});
        t_blocks.push_back(CardBlock(2, false, t_card));
        Bytes t_rows(t_row_bytes * 342);
        for (uint8_t &t_byte : t_rows)
        {
            t_seed = t_seed * 1103515245u + 12345u;
            t_byte = uint8_t(t_seed >> 16);
        }
        t_blocks.push_back(BitmapBlock(2, 5000 + i, {0, 0, 0, 0}, {0, 0, 342, 512}, {}, EncodeRows(t_rows, t_row_bytes)));
    }
    t_blocks.push_back(TailBlock());
    Bytes t_stack = Stack(t_blocks);
    // Built from a range, so zero bytes inside the stack are kept.
    return std::string(t_stack.begin(), t_stack.end());
}

struct Files
{
    std::string legacy_script;
    std::string native_script;
};

const Files &Prepare()
{
    static const Files s_files = [] {
        Files t_files;
        std::string t_legacy = bench::WriteFile("Legacy", LegacyStack());
        std::string t_native = bench::Folder() + "/native.kwx";
        std::string t_save = bench::WriteFile(
            "save.kwxs", "on startUp\n  go stack \"" + t_legacy + "\"\n  save stack \"Legacy\" as \"" + t_native +
                             "\"\n  quit 0\nend startUp\n");
        // Without the native file there is nothing to compare with, so a failed save ends the
        // program.
        if (bench::Run(bench::Program(), "-ui", t_save).status != 0)
            abort();
        // Both scripts count the cards, so that each has read all of them.
        auto t_open = [](const std::string &p_path) {
            return "on startUp\n  go stack \"" + p_path +
                   "\"\n  if the number of cards of stack \"Legacy\" is not 200 then quit 1\n  quit 0\nend startUp\n";
        };
        t_files.legacy_script = bench::WriteFile("legacy.kwxs", t_open(t_legacy));
        t_files.native_script = bench::WriteFile("native.kwxs", t_open(t_native));
        return t_files;
    }();
    return s_files;
}

void ImportLegacyStack(benchmark::State &state)
{
    const Files &t_files = Prepare();
    for (auto _ : state)
    {
        bench::Outcome t_import = bench::Run(bench::Program(), "-ui", t_files.legacy_script);
        bench::Outcome t_native = bench::Run(bench::Program(), "-ui", t_files.native_script);
        // A script that counts a different number of cards quits with 1, so an incomplete load is
        // caught here and not timed.
        if (t_import.status != 0 || t_native.status != 0)
        {
            state.SkipWithError(t_import.status != 0 ? "the import failed" : "the native stack did not load");
            break;
        }
        // Only the import counts as the benchmark's time. The counters are overwritten in each
        // pass, so they show the last one.
        state.SetIterationTime(t_import.seconds);
        state.counters["native_ms"] = t_native.seconds * 1000.0;
        // An import of 0.6 s against 0.2 s gives 3; a native time of zero gives 0 instead of a
        // division by zero.
        state.counters["ratio"] = t_native.seconds > 0 ? t_import.seconds / t_native.seconds : 0;
        state.counters["rss_MB"] = t_import.peak_megabytes;
        state.counters["native_rss_MB"] = t_native.peak_megabytes;
    }
}

}  // namespace

// Manual time is needed because the work happens in child processes, and the count is fixed at
// three because each pass starts two of them.
BENCHMARK(ImportLegacyStack)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
