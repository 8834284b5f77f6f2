// What every fuzz target shares: the foundation started on the first input,
// checks that stop the run with the target's name, and values made from the
// outside bytes.
#pragma once

#include "foundation/foundation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fuzz
{

inline const char *g_target = "fuzz";

// A failed check aborts, so that libFuzzer keeps the input that caused it.
inline void Check(bool condition, const char *what)
{
    if (!condition)
    {
        fprintf(stderr, "%s: %s\n", g_target, what);
        abort();
    }
}

// Starts the foundation once, and says whether an input of this size is
// worth trying: larger ones only slow the search down.
inline bool Begin(const char *target, size_t size, size_t limit)
{
    g_target = target;
    static const bool s_initialized = TQFoundationInitialize();
    Check(s_initialized, "foundation start-up failed");
    return size <= limit;
}

// Every input ends with nothing pending, whatever it did.
inline int Finish()
{
    Check(!TQErrorIsPending(), "error left pending");
    return 0;
}

inline TQStringRef NativeText(const uint8_t *data, size_t size)
{
    TQStringRef t_text = nullptr;
    Check(TQStringCreateWithNativeChars(data, uindex_t(size), t_text), "text not made");
    return t_text;
}

inline TQDataRef Bytes(const uint8_t *data, size_t size)
{
    TQDataRef t_data = nullptr;
    Check(TQDataCreateWithBytes(data, uindex_t(size), t_data), "data not made");
    return t_data;
}

// Text of outside bytes: UTF-8 when asked and valid (so that text beyond
// the native set reaches the Unicode paths), else native characters.
inline TQStringRef Text(const std::string &bytes, bool utf8)
{
    TQStringRef t_text = nullptr;
    if (utf8 && TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(bytes.data()), uindex_t(bytes.size()),
                                        kTQStringEncodingUTF8, false, t_text))
        return t_text;
    TQErrorReset();
    return NativeText(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

// Outside bytes taken from the front: single bytes, and pieces that end at a
// zero byte (dropped) or at the end. Used up, it gives zeros and empty pieces.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_at(data), m_end(data + size) {}

    uint8_t Byte() { return m_at < m_end ? *m_at++ : 0; }
    std::string Piece()
    {
        const uint8_t *t_zero = static_cast<const uint8_t *>(memchr(m_at, 0, size_t(m_end - m_at)));
        const uint8_t *t_stop = t_zero != nullptr ? t_zero : m_end;
        std::string t_piece(reinterpret_cast<const char *>(m_at), size_t(t_stop - m_at));
        m_at = t_zero != nullptr ? t_zero + 1 : m_end;
        return t_piece;
    }
    // Up to count bytes.
    std::string Take(size_t count)
    {
        size_t t_count = count < size_t(m_end - m_at) ? count : size_t(m_end - m_at);
        std::string t_taken(reinterpret_cast<const char *>(m_at), t_count);
        m_at += t_count;
        return t_taken;
    }
    std::string Rest()
    {
        std::string t_rest(reinterpret_cast<const char *>(m_at), size_t(m_end - m_at));
        m_at = m_end;
        return t_rest;
    }
    size_t Left() const { return size_t(m_end - m_at); }

private:
    const uint8_t *m_at;
    const uint8_t *m_end;
};

// Bytes of any kind, zeros among them: a 16-bit length (big-endian), then
// that many bytes or as many as are left.
inline std::string Block(Input &x_input)
{
    size_t t_length = size_t(x_input.Byte()) << 8;
    t_length |= x_input.Byte();
    return x_input.Take(t_length);
}

// Unit by unit, whatever each string stores.
inline bool SameText(TQStringRef a, TQStringRef b)
{
    uindex_t t_length = TQStringGetLength(a);
    if (t_length != TQStringGetLength(b))
        return false;
    for (uindex_t i = 0; i < t_length; i++)
        if (TQStringGetCharAtIndex(a, i) != TQStringGetCharAtIndex(b, i))
            return false;
    return true;
}

// A new folder of the target's own: under TMPDIR when it is set, else in
// memory (/dev/shm) when there is one, so that files written for every input
// never wait for a disk, else under /tmp. Empty when none can be made.
inline std::string MakeTempFolder(const char *stem)
{
    const char *t_base = getenv("TMPDIR");
    struct stat t_info;
    if (t_base == nullptr || *t_base == '\0')
        t_base = stat("/dev/shm", &t_info) == 0 && S_ISDIR(t_info.st_mode) ? "/dev/shm" : "/tmp";
    std::string t_template = std::string(t_base) + "/" + stem + "-XXXXXX";
    std::vector<char> t_buffer(t_template.begin(), t_template.end());
    t_buffer.push_back('\0');
    if (mkdtemp(t_buffer.data()) == nullptr)
        return std::string();
    return t_buffer.data();
}

// MakeTempFolder's folder, removed with what it holds when the run ends.
inline std::string MakeOwnTempFolder(const char *stem)
{
    static std::vector<std::string> s_folders;
    std::string t_folder = MakeTempFolder(stem);
    if (t_folder.empty())
        return t_folder;
    if (s_folders.empty())
        atexit([] {
            std::error_code t_error;
            for (const std::string &t_each : s_folders)
                std::filesystem::remove_all(t_each, t_error);
        });
    s_folders.push_back(t_folder);
    return t_folder;
}

}  // namespace fuzz
