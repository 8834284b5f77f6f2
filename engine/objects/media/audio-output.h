// Where an audio clip's samples go: the platform's sound output. Every clip
// owns one, made through the factory the platform registers at start-up;
// without a factory a clip has no output and cannot play.
#pragma once

#include <cstdint>

class TQAudioOutput
{
public:
    virtual ~TQAudioOutput() = default;

    // Readies the output for samples of this layout; cheap once opened.
    // True when the output can be used at all, with or without its library.
    virtual bool open(uint16_t channels, uint16_t sample_size) = 0;
    // Whether the sound library was found by the last open. Without it
    // nothing is written and a clip plays silently until it is stopped.
    virtual bool isAvailable() const = 0;
    // Hands the bytes over as one stream: the count taken, or -1 when the
    // stream could not be opened or written. 0 when not opened.
    virtual int64_t write(const uint8_t *data, uint32_t length, uint32_t rate) = 0;
};

typedef TQAudioOutput *(*TQAudioOutputFactory)();

// Null restores "no output".
void TQAudioOutputSetFactory(TQAudioOutputFactory factory);
// A new output, or null without a factory.
TQAudioOutput *TQAudioOutputCreate();

// The system's output volume in percent, where the platform drives one: the
// engine's playLoudness reads and sets it. Without one it reads 0 and
// setting it changes nothing.
struct TQAudioVolumeSeam
{
    uint32_t (*get)();
    void (*set)(uint32_t percent);
};

// Null removes it.
void TQAudioSetVolumeSeam(const TQAudioVolumeSeam *seam);
uint32_t TQAudioGetSystemVolume();
void TQAudioSetSystemVolume(uint32_t percent);
