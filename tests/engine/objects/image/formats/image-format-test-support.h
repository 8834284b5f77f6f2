// Files made at test time by ImageMagick and the netpbm tools, decoded here
// and by the tools themselves, and streams that collect what writers write.
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/formats/image-loader.h"
#include "engine/runtime/file-handles.h"
#include "foundation/memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The shell itself looks the name up and exits with 0 if it finds it; the output is dropped so the
// test log stays readable.
inline bool ToolExists(const std::string &name)
{
    std::string t_command = "command -v " + name + " >/dev/null 2>&1";
    return system(t_command.c_str()) == 0;
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so from a helper
// function the test would carry on. The do-while makes it one statement that also works after an
// if without braces.
#define REQUIRE_TOOL(name)                                                             \
    do                                                                                 \
    {                                                                                  \
        if (!ToolExists(name))                                                         \
            GTEST_SKIP() << name << " is not installed (tools/install-deps adds it)"; \
    } while (0)

// A folder that is removed with everything in it.
struct TempFolder
{
    std::string path;
    TempFolder()
    {
        // mkdtemp writes the generated name over the X characters, so the template must be a
        // writable array and not a pointer to a literal.
        char t_template[] = "/tmp/runvane-image-XXXXXX";
        const char *t_made = mkdtemp(t_template);
        EXPECT_NE(t_made, nullptr);
        path = t_made != nullptr ? t_made : "/tmp";
    }
    ~TempFolder()
    {
        std::string t_command = "rm -rf '" + path + "'";
        (void)!system(t_command.c_str());
    }
    std::string operator/(const std::string &name) const { return path + "/" + name; }
};

inline bool RunTool(const std::string &command)
{
    std::string t_command = command + " 2>/dev/null";
    int t_status = system(t_command.c_str());
    // system gives -1 if no shell could be started, and a process ended by a signal has no exit
    // code. Only a normal exit with 0 counts as success.
    return t_status != -1 && WIFEXITED(t_status) && WEXITSTATUS(t_status) == 0;
}

// What a shell command prints.
inline Bytes Capture(const std::string &command)
{
    // The tool's exit code and error output are dropped. A tool that fails gives few or no bytes,
    // so callers notice it by the size or content of the result.
    Bytes t_out;
    FILE *t_pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (t_pipe == nullptr)
        return t_out;
    uint8_t t_buffer[65536];
    size_t t_count;
    // Output is appended by count and not as text, so zero bytes in image data survive. A count of
    // 0 means the end or a read error.
    while ((t_count = fread(t_buffer, 1, sizeof t_buffer, t_pipe)) > 0)
        t_out.insert(t_out.end(), t_buffer, t_buffer + t_count);
    pclose(t_pipe);
    return t_out;
}

inline Bytes ReadFile(const std::string &path)
{
    // A file that can't be opened gives empty bytes and no error.
    std::ifstream t_in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string &path, const Bytes &bytes)
{
    std::ofstream t_out(path, std::ios::binary);
    t_out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes BytesOfText(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

// The tool's own decoding, 8-bit red, green, blue, alpha.
inline Bytes ConvertToRGBA(const std::string &path, const std::string &options = "")
{
    // The output is raw, 4 bytes per pixel without a header, in the order RGBAOf produces. The
    // path is quoted so it may hold spaces; the options are not, so the shell splits them into
    // arguments.
    return Capture("convert '" + path + "' " + options + " -depth 8 rgba:-");
}

// Owns the decoded frames and frees them at the end of the test. Copying is deleted because two
// owners would free the same frames.
struct DecodedFrames
{
    TQImageBitmapFrame *frames = nullptr;
    uint32_t count = 0;
    DecodedFrames() = default;
    DecodedFrames(const DecodedFrames &) = delete;
    ~DecodedFrames() { TQImageBitmapFramesFree(frames, count); }
    // The index isn't checked, so call this only after a successful Decode and with an index below
    // count.
    const TQImageBitmap *bitmap(uint32_t i = 0) const { return frames[i].bitmap; }
};

inline bool Decode(const Bytes &bytes, DecodedFrames &r_frames)
{
    return TQImageLoadFromBytes(bytes.data(), uint32_t(bytes.size()), r_frames.frames, r_frames.count);
}

// Red, green, blue, alpha bytes of every pixel, row after row.
inline Bytes RGBAOf(const TQImageBitmap *bitmap)
{
    Bytes t_out;
    for (uint32_t y = 0; y < bitmap->height; y++)
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            // A pixel is 0xAARRGGBB, so alpha, the highest byte, goes last: 0x80FF0001 becomes FF
            // 00 01 80.
            uint32_t t_pixel = TQImageBitmapGetPixel(bitmap, x, y);
            t_out.push_back(uint8_t(t_pixel >> 16));
            t_out.push_back(uint8_t(t_pixel >> 8));
            t_out.push_back(uint8_t(t_pixel));
            t_out.push_back(uint8_t(t_pixel >> 24));
        }
    return t_out;
}

// Colours of fully transparent pixels do not count; channels may differ by
// the tolerance. The first difference is reported.
inline ::testing::AssertionResult SameRGBA(const Bytes &ours, const Bytes &theirs, int tolerance = 0)
{
    if (ours.size() != theirs.size())
        return ::testing::AssertionFailure() << "sizes " << ours.size() << " and " << theirs.size();
    // The bound is written as i + 3 so that empty input doesn't underflow and an incomplete last
    // pixel isn't read.
    for (size_t i = 0; i + 3 < ours.size(); i += 4)
    {
        // Both sides must be fully transparent. If only one is, the alpha comparison below
        // decides.
        if (ours[i + 3] == 0 && theirs[i + 3] == 0)
            continue;
        for (size_t c = 0; c < 4; c++)
            if (abs(int(ours[i + c]) - int(theirs[i + c])) > tolerance)
                return ::testing::AssertionFailure()
                       << "pixel " << i / 4 << " channel " << c << ": " << int(ours[i + c]) << " and "
                       << int(theirs[i + c]);
    }
    return ::testing::AssertionSuccess();
}

// The left operand is taken by value, so it can be extended and returned while the caller's bytes
// stay as they were.
inline Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What a writer writes into memory.
template <typename Writer>
bool WriteToBytes(Writer writer, Bytes &r_bytes, uint32_t *r_count = nullptr)
{
    TQFileHandle *t_stream = nullptr;
    if ((t_stream = TQMemoryFileHandleCreate()) == nullptr)
        return false;
    // The start value lets a test tell a writer that never set the count from one that set it to
    // 0.
    uint32_t t_count = 0xFFFFFFFF;
    bool t_ok = writer(t_stream, t_count);
    void *t_buffer = nullptr;
    uindex_t t_length = 0;
    // Taking the buffer passes its ownership to this function, which copies and then deallocates
    // it, and this happens before the stream is closed. It doesn't depend on t_ok, so a test can
    // also look at what a failed writer left.
    if (t_stream->takeBuffer(t_buffer, t_length))
    {
        const uint8_t *t_bytes = static_cast<const uint8_t *>(t_buffer);
        r_bytes.assign(t_bytes, t_bytes + t_length);
        TQMemoryDeallocate(t_buffer);
    }
    t_stream->close();
    if (r_count != nullptr)
        *r_count = t_count;
    return t_ok;
}
