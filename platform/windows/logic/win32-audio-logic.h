// The arithmetic of the wave output: the layout the device is opened with,
// the device form of the samples, and the device's volume words.
#pragma once

#include <cstdint>

// The fields of the device's PCM format record.
struct TQWin32WaveLayout
{
    uint16_t channels;
    uint32_t rate;
    uint32_t bytes_per_second;
    uint16_t block_align;
    uint16_t bits_per_sample;
};

TQWin32WaveLayout TQWin32WaveLayoutFor(uint16_t channels, uint16_t sample_size, uint32_t rate);

// Copies the samples in the device's form (8-bit unsigned, 16-bit
// little-endian). The engine hands 8-bit samples unsigned already and 16-bit
// ones big-endian, so only those are swapped; an odd last byte is copied.
void TQWin32WaveToDeviceForm(const uint8_t *samples, uint32_t size, uint16_t sample_size, uint8_t *r_out);

// The volume word for a clip: play loudness x clip loudness (both 0-100) of
// full scale, the same value in both channels.
uint32_t TQWin32WaveVolumeForLoudness(uint32_t play_loudness, uint32_t clip_loudness);
// The volume word for a system volume percent (clamped to 100).
uint32_t TQWin32WaveVolumeForPercent(uint32_t percent);
// The percent a device's volume word reads as, from its left channel: full
// scale is 100, anything else rounds down and adds 1 (so silence reads 1).
uint32_t TQWin32WavePercentForVolume(uint32_t volume);
