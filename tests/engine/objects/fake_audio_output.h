// A sound output that keeps what it is handed and takes as many bytes as a
// test says, installed as the outputs' factory for as long as it lives.
#pragma once

#include "engine/objects/media/audio-output.h"

#include <cstdint>
#include <vector>

namespace fake_audio
{

struct Write
{
    std::vector<uint8_t> bytes;
    uint32_t rate;
};

struct OutputLog
{
    bool available = true;
    // Bytes taken by each write in turn; -1 fails it. Past the end every
    // write is taken whole.
    std::vector<int64_t> takes;
    std::vector<Write> writes;
    int32_t channels = 0, sample_size = 0;
};

inline OutputLog *s_log = nullptr;

class FakeOutput : public TQAudioOutput
{
public:
    bool open(uint16_t channels, uint16_t sample_size) override
    {
        s_log->channels = channels;
        s_log->sample_size = sample_size;
        return true;
    }
    bool isAvailable() const override { return s_log->available; }
    int64_t write(const uint8_t *data, uint32_t length, uint32_t rate) override
    {
        size_t t_index = s_log->writes.size();
        int64_t t_take = t_index < s_log->takes.size() ? s_log->takes[t_index] : int64_t(length);
        if (t_take > int64_t(length))
            t_take = length;
        s_log->writes.push_back({std::vector<uint8_t>(data, data + length), rate});
        return t_take;
    }
};

// Installs the fake outputs over the log while it lives.
class Installed
{
public:
    Installed()
    {
        s_log = &log;
        TQAudioOutputSetFactory([]() -> TQAudioOutput * { return new FakeOutput; });
    }
    ~Installed()
    {
        TQAudioOutputSetFactory(nullptr);
        s_log = nullptr;
    }
    Installed(const Installed &) = delete;
    Installed &operator=(const Installed &) = delete;

    OutputLog log;
};

}  // namespace fake_audio
