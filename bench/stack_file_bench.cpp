// Stack files: saving and loading a stack of 2,000 cards, each with a script
// and a custom property, beside writing and reading the same bytes as one
// block, so the difference is the engine's record work. Loading reads from
// the bytes in memory.
#include "bench/bench-support.h"
#include "bench/stack-bench-support.h"
#include "engine/boot/engine-life.h"
#include "engine/objects/card/card.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/custom-property-sets.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/error-list.h"
#include "engine/script/outcome-seam.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/string.h"

#include <bit>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// One shared World, built on first use, fills a stack with cards, saves it into a temporary folder
// and keeps the saved file's bytes in memory. Saving writes that stack over the same file again,
// loading works from the kept bytes, and the two baselines write and read a block of the same
// length. All four report throughput on the size of that first save, so their rates compare
// directly.
constexpr int kCards = 2000;

struct World
{
    std::string folder;
    std::string path;
    TQStack *stack = nullptr;
    // Holds the file as the constructor's save left it. Nothing changes it afterwards, and its
    // size is the byte count behind every rate here.
    std::vector<char> bytes;

    // Setup runs outside any benchmark, with no state to report through, so each checked failure
    // aborts.
    World()
    {
        bench::StartStackEngine();
        folder = bench::MakeTempFolder("runvane-stackfile-bench");
        path = folder + "/big.kwx";
        stack = bench::MakeSubstack("Big");
        for (int i = 0; i < kCards; i++)
        {
            TQCard *t_card = new TQCard;
            // The id comes from the stack's own allocator, though the card joins the stack only at
            // the end of the pass.
            t_card->setId(stack->allocateObjectId());
            t_card->setName(bench::MakeName("card " + std::to_string(i)));
            t_card->setScript(bench::MakeString("on openCard\n  put " + std::to_string(i) + " into x\nend openCard\n"));
            TQCustomPropertySet *t_set = nullptr;
            TQArrayRef t_array = nullptr;
            TQStringRef t_value = bench::MakeString("value " + std::to_string(i));
            TQNameRef t_key = bench::MakeName("score");
            // The chain stops at the first failure, so t_set and t_array are used only once the
            // calls that fill them have succeeded.
            if (!t_card->findOrCreateCustomPropertySet(kTQEmptyName, true, t_set) || !TQArrayCreateMutable(t_array) ||
                !TQArrayStoreValue(t_array, false, t_key, t_value) || !t_set->setArray(t_array))
                abort();
            TQValueRelease(t_array);
            TQValueRelease(t_value);
            TQValueRelease(t_key);
            stack->addCard(t_card);
        }
        if (Save(stack) != 0)
            abort();
        FILE *t_file = fopen(path.c_str(), "rb");
        if (t_file == nullptr)
            abort();
        // The save above must come first: it creates the file whose length sizes this buffer, and
        // a short read aborts.
        bytes.resize(std::filesystem::file_size(path));
        if (fread(bytes.data(), 1, bytes.size(), t_file) != bytes.size())
            abort();
        fclose(t_file);
    }

    // Returns the dispatcher's status, where callers take 0 as success. The path string is made
    // and released on every call, so that small cost is part of each timed save.
    uint32_t Save(TQStack *which)
    {
        TQStringRef t_path = bench::MakeString(path);
        uint32_t t_status = g_dispatch->writeStackFile(which, t_path, 8100);
        TQValueRelease(t_path);
        return t_status;
    }
};

World &GetWorld()
{
    // Created once and never deleted, so no World destructor runs at exit. Whichever benchmark
    // calls first pays for the setup, but before its loop, so the setup isn't timed.
    static World *s_world = new World;
    return *s_world;
}

void BM_SaveStack(benchmark::State &state)
{
    World &t_world = GetWorld();
    for (auto _ : state)
        if (t_world.Save(t_world.stack) != 0)
        {
            // Reporting the error doesn't leave the loop by itself, hence the break.
            state.SkipWithError("save failed");
            break;
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_world.bytes.size()));
}
BENCHMARK(BM_SaveStack)->Unit(benchmark::kMillisecond);

void BM_LoadStack(benchmark::State &state)
{
    World &t_world = GetWorld();
    for (auto _ : state)
    {
        // From the bytes in memory: the baseline reads them from the file.
        if (!bench::LoadStackOnce(state, t_world.bytes.data(), uint32_t(t_world.bytes.size()),
                                  t_world.folder + "/copy.kwx"))
            break;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_world.bytes.size()));
}
BENCHMARK(BM_LoadStack)->Unit(benchmark::kMillisecond);

// Baselines: the same bytes written and read as one block.
void BM_WriteRawBytes(benchmark::State &state)
{
    World &t_world = GetWorld();
    std::string t_raw = t_world.folder + "/raw.bin";
    for (auto _ : state)
    {
        // Opening and closing are timed along with the write. Mode "wb" truncates, so the file
        // keeps one size however many passes run.
        FILE *t_file = fopen(t_raw.c_str(), "wb");
        if (t_file == nullptr || fwrite(t_world.bytes.data(), 1, t_world.bytes.size(), t_file) != t_world.bytes.size())
            abort();
        fclose(t_file);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_world.bytes.size()));
}
BENCHMARK(BM_WriteRawBytes)->Unit(benchmark::kMillisecond);

void BM_ReadRawBytes(benchmark::State &state)
{
    World &t_world = GetWorld();
    // Allocated once outside the loop, so the passes time file access alone. The file read is the
    // one Save rewrites, and it must still hold at least this many bytes or the read aborts.
    std::vector<char> t_buffer(t_world.bytes.size());
    for (auto _ : state)
    {
        FILE *t_file = fopen(t_world.path.c_str(), "rb");
        if (t_file == nullptr || fread(t_buffer.data(), 1, t_buffer.size(), t_file) != t_buffer.size())
            abort();
        fclose(t_file);
        benchmark::DoNotOptimize(t_buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_world.bytes.size()));
}
BENCHMARK(BM_ReadRawBytes)->Unit(benchmark::kMillisecond);

}  // namespace
