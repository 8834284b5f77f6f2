#include "platform/windows/logic/win32-audio-logic.h"

namespace
{

uint32_t BothChannels(uint32_t value)
{
    return (value & 0xFFFF) | (value & 0xFFFF) << 16;
}

}  // namespace

TQWin32WaveLayout TQWin32WaveLayoutFor(uint16_t channels, uint16_t sample_size, uint32_t rate)
{
    uint16_t t_block = uint16_t(sample_size * channels);
    return TQWin32WaveLayout{channels, rate, uint32_t(t_block) * rate, t_block, uint16_t(sample_size * 8)};
}

void TQWin32WaveToDeviceForm(const uint8_t *samples, uint32_t size, uint16_t sample_size, uint8_t *r_out)
{
    uint32_t i = 0;
    if (sample_size == 2)
        for (; i + 1 < size; i += 2)
        {
            r_out[i] = samples[i + 1];
            r_out[i + 1] = samples[i];
        }
    for (; i < size; i++)
        r_out[i] = samples[i];
}

uint32_t TQWin32WaveVolumeForLoudness(uint32_t play_loudness, uint32_t clip_loudness)
{
    if (play_loudness > 100)
        play_loudness = 100;
    if (clip_loudness > 100)
        clip_loudness = 100;
    return BothChannels(play_loudness * clip_loudness * 0xFFFF / 10000);
}

uint32_t TQWin32WaveVolumeForPercent(uint32_t percent)
{
    if (percent > 100)
        percent = 100;
    // 655.35 per percent, truncated, in integers.
    return BothChannels(percent * 65535 / 100);
}

uint32_t TQWin32WavePercentForVolume(uint32_t volume)
{
    uint32_t t_left = volume & 0xFFFF;
    return t_left == 0xFFFF ? 100 : t_left * 100 / 65535 + 1;
}
