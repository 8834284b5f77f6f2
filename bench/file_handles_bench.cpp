// 10 MB written into a memory handle a byte at a time and 4 KB at a time,
// beside the same writes appended to a std::vector.
#include "bench/bench-support.h"

#include "engine/runtime/file-handles.h"
#include "foundation/memory.h"

#include <vector>

namespace
{

// Both write sizes in use, 1 and 4096, divide this evenly (2560 × 4096 = 10,485,760), so the write
// loops stop exactly on the total and the length can be checked for equality. A size that does not
// divide it would overshoot and fail that check.
constexpr uint32_t kTotal = 10 * 1024 * 1024;

const std::vector<uint8_t> &Block()
{
    // Each write reads its bytes from the start of this block, so no benchmark argument may exceed
    // 4096.
    static const std::vector<uint8_t> s_block(4096, 'x');
    return s_block;
}

void BM_MemoryHandleWrites(benchmark::State &state)
{
    const uindex_t t_size = uindex_t(state.range(0));
    const uint8_t *t_bytes = Block().data();
    for (auto _ : state)
    {
        // A new handle for each iteration keeps the growth of the buffer from empty inside the
        // timing, as the new vector does in the baseline.
        TQFileHandle *t_handle = TQMemoryFileHandleCreate();
        bool t_ok = t_handle != nullptr;
        for (uint32_t t_written = 0; t_ok && t_written < kTotal; t_written += t_size)
            t_ok = TQFileHandleWrite(t_bytes, 1, t_size, t_handle) == kTQStreamStatusSuccess;
        void *t_buffer = nullptr;
        uindex_t t_length = 0;
        // The buffer is taken only when every write succeeded; from then on it belongs to this
        // function, which frees it below.
        if (!t_ok || TQMemoryFileHandleTakeBuffer(t_handle, t_buffer, t_length) != kTQStreamStatusSuccess ||
            t_length != kTotal)
        {
            TQFileHandleClose(t_handle);
            state.SkipWithError("the memory handle refused a write");
            break;
        }
        benchmark::DoNotOptimize(t_buffer);
        TQMemoryDeallocate(t_buffer);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kTotal);
}
BENCHMARK(BM_MemoryHandleWrites)->Arg(1)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_BaselineVectorAppends(benchmark::State &state)
{
    const size_t t_size = size_t(state.range(0));
    const uint8_t *t_bytes = Block().data();
    for (auto _ : state)
    {
        std::vector<uint8_t> t_vector;
        for (uint32_t t_written = 0; t_written < kTotal; t_written += uint32_t(t_size))
            t_vector.insert(t_vector.end(), t_bytes, t_bytes + t_size);
        benchmark::DoNotOptimize(t_vector.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kTotal);
}
BENCHMARK(BM_BaselineVectorAppends)->Arg(1)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
