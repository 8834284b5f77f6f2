// The largest single heap block requested while a probe lives, so that a test
// can show that a reader never asked for the memory a false length claims.
// Only the AddressSanitizer build sees allocations (through the sanitizer's
// allocation hooks); elsewhere the probe is blind and says so.
#pragma once

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TQ_TEST_ALLOCATION_PROBE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TQ_TEST_ALLOCATION_PROBE 1
#endif
#endif

#ifdef TQ_TEST_ALLOCATION_PROBE
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *, size_t),
                                                         void (*free_hook)(const volatile void *));
#endif

namespace tq_test
{

inline std::atomic<bool> g_allocation_probe_active{false};
inline std::atomic<size_t> g_allocation_probe_largest{0};

class AllocationProbe
{
public:
    AllocationProbe()
    {
#ifdef TQ_TEST_ALLOCATION_PROBE
        // The sanitizer keeps a handful of hook slots and never frees one.
        static const bool s_installed = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree) != 0;
        m_sees = s_installed;
#endif
        g_allocation_probe_largest.store(0);
        g_allocation_probe_active.store(true);
    }
    ~AllocationProbe() { g_allocation_probe_active.store(false); }
    AllocationProbe(const AllocationProbe &) = delete;
    AllocationProbe &operator=(const AllocationProbe &) = delete;

    bool sees() const { return m_sees; }
    size_t largest() const { return g_allocation_probe_largest.load(); }

private:
    // Runs inside the allocator: no allocation here.
    static void OnAllocate(const volatile void *, size_t size)
    {
        if (!g_allocation_probe_active.load(std::memory_order_relaxed))
            return;
        size_t t_largest = g_allocation_probe_largest.load(std::memory_order_relaxed);
        while (size > t_largest && !g_allocation_probe_largest.compare_exchange_weak(t_largest, size))
        {
        }
    }
    static void OnFree(const volatile void *) {}

    bool m_sees = false;
};

}  // namespace tq_test
