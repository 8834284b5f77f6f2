// Audio clips: importing a 10 MB µ-law sound file (read with fread, then
// imported from those bytes) beside reading it with fread alone, the µ-law expansion for the output beside a loop over a 256-entry
// table, and saving and loading a stack holding a 20 MB clip beside writing
// and reading the same bytes as one block.
#include "bench/bench-support.h"
#include "bench/stack-bench-support.h"
#include "engine/boot/engine-life.h"
#include "engine/objects/card/card.h"
#include "engine/objects/media/audio-clip.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/error-list.h"
#include "engine/script/outcome-seam.h"
#include "engine/script/variable.h"
#include "foundation/memory.h"
#include "foundation/string.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// 10,485,760 samples of one byte each; the rates below count these and leave out the 24 header
// bytes.
constexpr uint32_t kSoundBytes = 10u << 20;
constexpr uint32_t kClipBytes = 20u << 20;

// Opening with "wb" empties an existing file, so repeated calls on one path replace its contents.
// A failed open or a short write aborts, since later figures would mean nothing.
void WriteFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *t_file = fopen(path.c_str(), "wb");
    if (t_file == nullptr || fwrite(bytes.data(), 1, bytes.size(), t_file) != bytes.size())
        abort();
    fclose(t_file);
}

// One fread of the whole file into a vector sized from the file system. Sizing the vector also
// zero-fills it, a cost that falls alike on the benchmarks that read through here.
std::vector<uint8_t> ReadFile(const std::string &path)
{
    std::vector<uint8_t> t_bytes(std::filesystem::file_size(path));
    FILE *t_file = fopen(path.c_str(), "rb");
    if (t_file == nullptr || fread(t_bytes.data(), 1, t_bytes.size(), t_file) != t_bytes.size())
        abort();
    fclose(t_file);
    return t_bytes;
}

// The fixture the benchmarks share: a sound file on disk, a stack with one card and one clip, and
// that stack's saved file both on disk and in stack_bytes.
struct World
{
    std::string folder, sound_path, stack_path;
    TQStack *stack = nullptr;
    std::vector<uint8_t> stack_bytes;

    World()
    {
        // The engine has to be up before the stack, card and clip below are made.
        bench::StartStackEngine();
        folder = bench::MakeTempFolder("runvane-audio-bench");

        // A µ-law ".snd" of 10 MB of samples.
        std::vector<uint8_t> t_sound = {'.', 's', 'n', 'd', 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 1,
                                        0, 0, 0x1F, 0x40, 0, 0, 0, 1};
        // Growing the vector keeps the 24 header bytes in place; the samples then start at offset
        // 24.
        t_sound.resize(24 + kSoundBytes);
        // Since 7 is odd, the low byte runs through all 256 values before it repeats: i = 37 gives
        // 259, stored as 3. The expansion therefore meets the whole range of input bytes.
        for (uint32_t i = 0; i < kSoundBytes; i++)
            t_sound[24 + i] = uint8_t(i * 7);
        sound_path = folder + "/sound.snd";
        WriteFile(sound_path, t_sound);

        stack = bench::MakeSubstack("Klang");
        TQCard *t_card = new TQCard;
        // The stack hands out the id, and the card has it before it is added.
        t_card->setId(stack->allocateObjectId());
        stack->addCard(t_card);
        TQAudioClip *t_clip = new TQAudioClip;
        TQAudioSamples t_samples;
        if (!TQMemoryAllocate(kClipBytes, t_samples.data))
            abort();
        for (uint32_t i = 0; i < kClipBytes; i++)
            t_samples.data[i] = uint8_t(i * 13);
        // Data and size must both be filled in before setSamples receives the struct.
        t_samples.size = kClipBytes;
        t_clip->setSamples(t_samples);
        stack->appendAudioClip(t_clip);
        // Save() reads stack_path, so it is set first; the file must then exist before ReadFile
        // can take its bytes.
        stack_path = folder + "/klang.kwx";
        if (Save() != 0)
            abort();
        stack_bytes = ReadFile(stack_path);
    }

    // Writes the stack to the same path on each call and returns the engine's status, where
    // callers take 0 as success. The path string is made and released inside the call, so
    // BM_SaveStackWithClip times that too.
    uint32_t Save()
    {
        TQStringRef t_path = bench::MakeString(stack_path);
        uint32_t t_status = g_dispatch->writeStackFile(stack, t_path, 8100);
        TQValueRelease(t_path);
        return t_status;
    }
};

World &GetWorld()
{
    // Built on the first call and never deleted, so no engine object is torn down by a static
    // destructor at exit. The benchmarks call this before their loops, which keeps the set-up out
    // of the measured time.
    static World *s_world = new World;
    return *s_world;
}

// The file read as the baseline reads it, then imported from those bytes.
TQAudioClip *ImportFile(const std::string &path)
{
    // Declared before the handle and alive until the function returns, so the memory the handle
    // was given outlasts the import.
    std::vector<uint8_t> t_bytes = ReadFile(path);
    TQMemoryFileHandle t_handle(t_bytes.data(), uint32_t(t_bytes.size()));
    TQAudioClip *t_clip = new TQAudioClip;
    TQStringRef t_path = bench::MakeString(path);
    bool t_ok = t_clip->importSound(&t_handle, t_path);
    // Released before the result is looked at, so one release serves both outcomes. The returned
    // clip belongs to the caller.
    TQValueRelease(t_path);
    if (!t_ok)
        abort();
    return t_clip;
}

// Times the read, the import and the freeing of the file bytes; deleting the clip falls in the
// pause. Subtracting BM_FreadSoundFile leaves roughly the cost of the import itself.
void BM_ImportSoundFile(benchmark::State &state)
{
    World &t_world = GetWorld();
    for (auto _ : state)
    {
        TQAudioClip *t_clip = ImportFile(t_world.sound_path);
        benchmark::DoNotOptimize(t_clip->getSamples().data);
        state.PauseTiming();
        delete t_clip;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSoundBytes));
}
BENCHMARK(BM_ImportSoundFile)->Unit(benchmark::kMillisecond);

void BM_FreadSoundFile(benchmark::State &state)
{
    World &t_world = GetWorld();
    for (auto _ : state)
    {
        std::vector<uint8_t> t_bytes = ReadFile(t_world.sound_path);
        benchmark::DoNotOptimize(t_bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSoundBytes));
}
BENCHMARK(BM_FreadSoundFile)->Unit(benchmark::kMillisecond);

// The expansion happens once per clip: each run prepares a fresh import.
void BM_ExpandMuLaw(benchmark::State &state)
{
    World &t_world = GetWorld();
    for (auto _ : state)
    {
        // Reading and importing are paused, so the time covers prepareToPlay and little else.
        state.PauseTiming();
        TQAudioClip *t_clip = ImportFile(t_world.sound_path);
        state.ResumeTiming();
        // No output is registered, so preparing only converts.
        benchmark::DoNotOptimize(t_clip->prepareToPlay());
        benchmark::DoNotOptimize(t_clip->getSamples().data);
        state.PauseTiming();
        delete t_clip;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSoundBytes));
}
BENCHMARK(BM_ExpandMuLaw)->Unit(benchmark::kMillisecond);

void BM_TableLoop(benchmark::State &state)
{
    // Filled with the engine's own conversion function before timing, which leaves one table read
    // and one store per sample in the loop.
    uint8_t t_table[256];
    for (int i = 0; i < 256; i++)
        t_table[i] = TQAudioMuLawToUnsigned8(uint8_t(i));
    std::vector<uint8_t> t_in(kSoundBytes), t_out(kSoundBytes);
    // The same pattern as the samples in the sound file, so both sides convert identical bytes.
    for (uint32_t i = 0; i < kSoundBytes; i++)
        t_in[i] = uint8_t(i * 7);
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kSoundBytes; i++)
            t_out[i] = t_table[t_in[i]];
        benchmark::DoNotOptimize(t_out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSoundBytes));
}
BENCHMARK(BM_TableLoop)->Unit(benchmark::kMillisecond);

void BM_SaveStackWithClip(benchmark::State &state)
{
    World &t_world = GetWorld();
    // A failed save ends the run with an error instead of reporting a time for work that was not
    // done.
    for (auto _ : state)
        if (t_world.Save() != 0)
        {
            state.SkipWithError("save failed");
            break;
        }
    // The rate counts the whole file as first saved, not just the 20 MB of samples, so it compares
    // directly with BM_WriteRawBytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_world.stack_bytes.size()));
}
BENCHMARK(BM_SaveStackWithClip)->Unit(benchmark::kMillisecond);

void BM_LoadStackWithClip(benchmark::State &state)
{
    World &t_world = GetWorld();
    for (auto _ : state)
    {
        // The file is read into memory first, as the baseline reads it.
        std::vector<uint8_t> t_bytes = ReadFile(t_world.stack_path);
        // The bytes come from the saved stack but are loaded under a different file name,
        // copy.kwx. A false result ends the loop.
        if (!bench::LoadStackOnce(state, t_bytes.data(), uint32_t(t_bytes.size()), t_world.folder + "/copy.kwx"))
            break;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_world.stack_bytes.size()));
}
BENCHMARK(BM_LoadStackWithClip)->Unit(benchmark::kMillisecond);

void BM_WriteRawBytes(benchmark::State &state)
{
    World &t_world = GetWorld();
    // A file of its own, so the raw writes leave the saved stack alone for the benchmarks that
    // read it.
    std::string t_raw = t_world.folder + "/raw.bin";
    for (auto _ : state)
        WriteFile(t_raw, t_world.stack_bytes);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_world.stack_bytes.size()));
}
BENCHMARK(BM_WriteRawBytes)->Unit(benchmark::kMillisecond);

void BM_ReadRawBytes(benchmark::State &state)
{
    World &t_world = GetWorld();
    for (auto _ : state)
    {
        // Reads the very file BM_LoadStackWithClip reads, so the difference between the two is the
        // work of building the stack from its bytes.
        std::vector<uint8_t> t_bytes = ReadFile(t_world.stack_path);
        benchmark::DoNotOptimize(t_bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_world.stack_bytes.size()));
}
BENCHMARK(BM_ReadRawBytes)->Unit(benchmark::kMillisecond);

}  // namespace
