/*
 * Plays samples through the sound daemon's client library, which is found at run time rather than
 * linked. Opening an output loads the library and fixes the format word; each later write starts a
 * daemon stream with that word, sends its samples and closes the stream. The library handle and
 * function table are shared by the whole process, while the format and the opened flag belong to
 * one output.
 */
#include "platform/linux/audio-output.h"

#include "engine/runtime/native-code.h"

#include <cerrno>
#include <new>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

constexpr const char *kLibraryName = "libesd.so.0";

typedef int (*EsdPlayStream)(int format, int rate, const char *host, const char *name);
typedef int (*EsdClose)(int descriptor);
typedef int (*EsdOpenSound)(const char *host);

struct EsdFunctions
{
    EsdClose close = nullptr;
    EsdPlayStream play_stream = nullptr;
    EsdOpenSound open_sound = nullptr;
};

TQSLibraryRef s_library = nullptr;
EsdFunctions s_esd;
// Set by every open from whether the library could be loaded.
bool s_available = false;

// A function pointer from the data pointer the loader hands out.
template <typename Function> Function Symbol(const char *name)
{
    void *t_address = TQEngineLookupLibrarySymbolWithCString(s_library, name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(t_address));
}

// A daemon gone away must not end the program with SIGPIPE; a descriptor
// that is no socket takes a plain write.
ssize_t WriteOnce(int descriptor, const uint8_t *data, size_t length)
{
    ssize_t t_written = send(descriptor, data, length, MSG_NOSIGNAL);
    if (t_written < 0 && errno == ENOTSOCK)
        t_written = ::write(descriptor, data, length);
    // May be less than length, since a short send is not continued here; a negative value means
    // failure.
    return t_written;
}

}  // namespace

bool TQEsdLoad()
{
    // A held handle implies that all three entry points are set, because a partial load is undone
    // below. After a failure the handle is null again, so the next call tries afresh.
    if (s_library != nullptr)
        return true;
    s_library = TQEngineLoadNativeLibraryWithCString(kLibraryName);
    if (s_library == nullptr)
        return false;
    s_esd.close = Symbol<EsdClose>("esd_close");
    s_esd.play_stream = Symbol<EsdPlayStream>("esd_play_stream");
    s_esd.open_sound = Symbol<EsdOpenSound>("esd_open_sound");
    if (s_esd.close != nullptr && s_esd.play_stream != nullptr && s_esd.open_sound != nullptr)
        return true;
    TQEngineReleaseLibrary(s_library);
    s_library = nullptr;
    // These pointers led into the library just released and must not outlive it.
    s_esd = EsdFunctions();
    return false;
}

bool TQLinuxAudioOutput::open(uint16_t channels, uint16_t sample_size)
{
    // The first open wins: a repeated call leaves the format as it was, whatever its arguments.
    if (m_opened)
        return true;
    s_available = TQEsdLoad();
    int32_t t_bits = sample_size == 1 ? kTQEsdBits8 : kTQEsdBits16;
    // Only the value 1 selects 8 bits or mono; anything else gives 16 bits or stereo. Two channels
    // of size 2 give 0x0001 | 0x0020 = 0x0021, and write adds 0x1000 to make 0x1021.
    m_format = t_bits | (channels == 1 ? kTQEsdMono : kTQEsdStereo);
    m_opened = true;
    return true;
}

bool TQLinuxAudioOutput::isAvailable() const
{
    return s_available;
}

int64_t TQLinuxAudioOutput::write(const uint8_t *data, uint32_t length, uint32_t rate)
{
    // 0 tells the caller there is no output to play on, while -1 below means the daemon gave no
    // stream.
    if (!m_opened || !s_available)
        return 0;
    int t_stream = s_esd.play_stream(m_format | kTQEsdPlay, int(rate), nullptr, nullptr);
    if (t_stream < 0)
        return -1;
    ssize_t t_written = WriteOnce(t_stream, data, length);
    s_esd.close(t_stream);
    return t_written;
}

TQAudioOutput *TQLinuxAudioOutputCreate()
{
    return new (std::nothrow) TQLinuxAudioOutput;
}
