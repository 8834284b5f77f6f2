// Small media files made by the Windows tests as they run (a WAVE tone, an
// uncompressed AVI), and the ALSA device wine's sound driver plays into.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace windows_media
{

inline bool WriteFile(const std::string &path, const std::string &bytes)
{
    FILE *t_stream = fopen(path.c_str(), "wb");
    if (t_stream == nullptr)
        return false;
    bool t_written = fwrite(bytes.data(), 1, bytes.size(), t_stream) == bytes.size();
    return fclose(t_stream) == 0 && t_written;
}

inline std::string Little(uint32_t value, int bytes)
{
    std::string t_out;
    for (int i = 0; i < bytes; i++)
        t_out += char((value >> (8 * i)) & 0xFF);
    return t_out;
}

inline std::string Chunk(const std::string &id, const std::string &body)
{
    return id + Little(uint32_t(body.size()), 4) + body + (body.size() % 2 != 0 ? std::string(1, '\0') : "");
}

// A WAVE file of 8-bit mono samples at 8000 a second, a square tone.
inline std::string ToneWave(uint32_t sample_count)
{
    std::string t_samples;
    for (uint32_t i = 0; i < sample_count; i++)
        t_samples += char(i % 16 < 8 ? 0xC0 : 0x40);
    return "RIFF" + Little(36 + sample_count, 4) + "WAVEfmt " + Little(16, 4) + Little(1, 2) + Little(1, 2) +
           Little(8000, 4) + Little(8000, 4) + Little(1, 2) + Little(8, 2) + "data" + Little(sample_count, 4) +
           t_samples;
}

// An AVI of one uncompressed 24-bit video stream: frame i is a solid grey of
// level 40 * i.
inline std::string UncompressedAvi(uint32_t width, uint32_t height, uint32_t frames, uint32_t frames_per_second)
{
    uint32_t t_row = (width * 3 + 3) & ~3u;
    uint32_t t_frame_size = t_row * height;
    std::string t_avih = Little(1000000 / frames_per_second, 4) + Little(t_frame_size * frames_per_second, 4) +
                         Little(0, 4) + Little(0x10, 4) /* has index */ + Little(frames, 4) + Little(0, 4) +
                         Little(1, 4) + Little(t_frame_size, 4) + Little(width, 4) + Little(height, 4) +
                         std::string(16, '\0');
    std::string t_strh = "vids" + std::string("DIB ") + Little(0, 4) + Little(0, 2) + Little(0, 2) + Little(0, 4) +
                         Little(1, 4) + Little(frames_per_second, 4) + Little(0, 4) + Little(frames, 4) +
                         Little(t_frame_size, 4) + Little(0xFFFFFFFFu, 4) + Little(0, 4) + Little(0, 2) +
                         Little(0, 2) + Little(width, 2) + Little(height, 2);
    std::string t_strf = Little(40, 4) + Little(width, 4) + Little(height, 4) + Little(1, 2) + Little(24, 2) +
                         Little(0, 4) /* BI_RGB */ + Little(t_frame_size, 4) + Little(0, 4) + Little(0, 4) +
                         Little(0, 4) + Little(0, 4);
    std::string t_strl = "strl" + Chunk("strh", t_strh) + Chunk("strf", t_strf);
    std::string t_hdrl = "hdrl" + Chunk("avih", t_avih) + Chunk("LIST", t_strl);
    std::string t_movi = "movi";
    std::string t_index;
    for (uint32_t i = 0; i < frames; i++)
    {
        t_index += "00db" + Little(0x10, 4) /* key frame */ + Little(uint32_t(t_movi.size()), 4) +
                   Little(t_frame_size, 4);
        t_movi += Chunk("00db", std::string(t_frame_size, char((40 * i) & 0xFF)));
    }
    return "RIFF" + Little(uint32_t(4 + 8 + t_hdrl.size() + 8 + t_movi.size() + 8 + t_index.size()), 4) + "AVI " +
           Chunk("LIST", t_hdrl) + Chunk("LIST", t_movi) + Chunk("idx1", t_index);
}

// The ALSA configuration wine's sound driver reads in the program. Wine
// hands a child the Unix environment it started with, not the Windows one,
// so the file is the one the test's environment names (a Unix path, reached
// through the drive of the root folder), rewritten for each run. The driver
// reads it once a process.
class AlsaConfiguration
{
public:
    explicit AlsaConfiguration(const std::string &text)
    {
        const char *t_unix = getenv("ALSA_CONFIG_PATH");
        if (t_unix == nullptr || t_unix[0] != '/')
            return;
        m_windows = std::string("Z:") + t_unix;
        for (char &t_char : m_windows)
            if (t_char == '/')
                t_char = '\\';
        CreateDirectoryA(m_windows.substr(0, m_windows.find_last_of('\\')).c_str(), nullptr);
        // Wine's ALSA driver, not whichever sound server the machine has.
        m_ready = WriteFile(m_windows, text) &&
                  RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Wine\\Drivers", "Audio", REG_SZ, "alsa", 5) ==
                      ERROR_SUCCESS;
    }
    ~AlsaConfiguration() { DeleteFileA(m_windows.c_str()); }
    AlsaConfiguration(const AlsaConfiguration &) = delete;
    AlsaConfiguration &operator=(const AlsaConfiguration &) = delete;
    bool ready() const { return m_ready; }

private:
    std::string m_windows;
    bool m_ready = false;
};

} // namespace windows_media
