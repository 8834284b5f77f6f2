// Audio clips through the multimedia wave output: one clip at a time, its
// whole buffer written once in the device's form, completion polled. The
// same device reads and sets the system's wave volume.
#pragma once

#include "engine/objects/media/audio-output.h"

#include <cstdint>

class TQAudioClip;

class TQWin32AudioOutput : public TQAudioOutput
{
public:
    ~TQWin32AudioOutput() override;

    // Starts the clip that plays: opens the device for its layout, sets the
    // volume and writes its samples. False when any of that fails; the
    // engine then reports the clip's end at the time it would have ended.
    bool open(uint16_t channels, uint16_t sample_size) override;
    bool isAvailable() const override;
    // Polls the one buffer written: the whole length once the device is done
    // with it (and closed), else 0.
    int64_t write(const uint8_t *data, uint32_t length, uint32_t rate) override;

private:
    bool ownsDevice() const;
};

TQAudioOutput *TQWin32AudioOutputCreate();

// The system's wave volume in percent: 0 while a clip plays or when no
// device opens.
uint32_t TQPlatformGetSystemVolume();
// Sets it on the device that plays, else through a probe device; nothing
// when none opens.
void TQPlatformSetSystemVolume(uint32_t percent);
// The engine's playLoudness reads and sets the system's wave volume.
const TQAudioVolumeSeam &TQWin32AudioVolumeSeam();
// Stores the system's volume as the engine's play loudness, once.
void TQPlatformInitPlayLoudness(TQAudioClip *template_clip);
