// What every benchmark program shares: the foundation started before main,
// strings and names made from plain texts, and the byte count of a run.
#pragma once

#include "foundation/foundation.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench
{

// A program that cannot start the foundation measures nothing: stop at once.
inline bool StartFoundation()
{
    if (!TQFoundationInitialize())
    {
        fprintf(stderr, "foundation start-up failed\n");
        abort();
    }
    return true;
}

// Each program is one file that includes this once, so this runs before any
// benchmark or any text the benchmarks make.
[[maybe_unused]] static const bool s_foundation_started = StartFoundation();

// Made as the text allows: native when every character fits.
inline TQStringRef MakeString(const std::string &text)
{
    TQStringRef t_string = nullptr;
    if (!TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), uindex_t(text.size()), t_string))
        abort();
    return t_string;
}

inline TQStringRef MakeString(const std::u16string &text)
{
    TQStringRef t_string = nullptr;
    if (!TQStringCreateWithChars(text.data(), uindex_t(text.size()), t_string))
        abort();
    return t_string;
}

// Kept as UTF-16 even when every character would fit the native set.
inline TQStringRef MakeUnicodeString(const std::u16string &text)
{
    TQStringRef t_string = nullptr;
    if (!TQStringCreateUnicodeWithChars(text.data(), uindex_t(text.size()), t_string))
        abort();
    return t_string;
}

inline TQNameRef MakeName(const std::string &text)
{
    TQNameRef t_name = nullptr;
    if (!TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), uindex_t(text.size()), t_name))
        abort();
    return t_name;
}

// The sample repeated until the text holds at least count units.
template <typename Char>
std::basic_string<Char> Repeat(const Char *sample, size_t count)
{
    std::basic_string<Char> t_text;
    while (t_text.size() < count)
        t_text += sample;
    return t_text;
}

// The same pseudo-random bytes on every run (xorshift).
inline std::vector<uint8_t> RandomBytes(size_t count)
{
    std::vector<uint8_t> t_bytes(count);
    uint32_t t_seed = 2463534242u;
    for (uint8_t &t_byte : t_bytes)
    {
        t_seed ^= t_seed << 13;
        t_seed ^= t_seed >> 17;
        t_seed ^= t_seed << 5;
        t_byte = uint8_t(t_seed);
    }
    return t_bytes;
}

inline void SetBytesProcessed(benchmark::State &state, size_t bytes_per_iteration)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes_per_iteration));
}

}  // namespace bench
