// The desktop's sound output: samples handed to the sound daemon through its
// client library, "libesd.so.0", loaded when a clip first opens its output.
// The library is optional; without it clips play silently until stopped.
#pragma once

#include "engine/objects/media/audio-output.h"

// The daemon's sample layout flags.
constexpr int32_t kTQEsdBits8 = 0x0000;
constexpr int32_t kTQEsdBits16 = 0x0001;
constexpr int32_t kTQEsdMono = 0x0010;
constexpr int32_t kTQEsdStereo = 0x0020;
constexpr int32_t kTQEsdPlay = 0x1000;

class TQLinuxAudioOutput : public TQAudioOutput
{
public:
    bool open(uint16_t channels, uint16_t sample_size) override;
    bool isAvailable() const override;
    // One stream a call: opened, written once, closed.
    int64_t write(const uint8_t *data, uint32_t length, uint32_t rate) override;

    int32_t getFormat() const { return m_format; }

private:
    int32_t m_format = 0;
    bool m_opened = false;
};

// Loads the library (by name, then beside the program) and finds its three
// entry points; false, with the library let go, when any is missing.
[[nodiscard]] bool TQEsdLoad();

// The factory the platform registers.
TQAudioOutput *TQLinuxAudioOutputCreate();
