/*
 * Checks the arithmetic between loudness, percent and the packed 32-bit wave volume, the byte
 * counts of a wave layout, and the byte order of samples sent to the device. A volume holds one
 * 16-bit level per channel, and the setters write the same level to both halves.
 */
#include <gtest/gtest.h>

#include "platform/windows/logic/win32-audio-logic.h"

#include <vector>

TEST(WaveOutput, DeviceVolumeIsPlayTimesClipLoudnessInBothChannels)
{
    struct Case
    {
        uint32_t play, clip, volume;
    };
    // 50 x 50 is a quarter of 0xFFFF, 16383.75, cut to 0x3FFF and repeated in both halves. A play
    // loudness of 250 clamps to full volume.
    for (const Case &t_case : {Case{100, 100, 0xFFFFFFFFu}, Case{50, 50, 0x3FFF3FFFu}, Case{0, 100, 0},
                               Case{100, 0, 0}, Case{250, 100, 0xFFFFFFFFu}})
        EXPECT_EQ(TQWin32WaveVolumeForLoudness(t_case.play, t_case.clip), t_case.volume)
            << t_case.play << " x " << t_case.clip;
}

TEST(WaveOutput, SystemVolumeReadsAndSetsInPercent)
{
    // Reading rounds up and answers at least 1: 655 of 65535 is just under one percent and gives
    // 1, 656 is just over and gives 2.
    struct Case
    {
        uint32_t volume, percent;
    };
    // The right channel is not read.
    for (const Case &t_case : {Case{0xFFFF, 100}, Case{0, 1}, Case{0xFFFF0000u, 1}, Case{0x7FFF, 50}, Case{655, 1},
                               Case{656, 2}})
        EXPECT_EQ(TQWin32WavePercentForVolume(t_case.volume), t_case.percent) << std::hex << t_case.volume;
    EXPECT_EQ(TQWin32WaveVolumeForPercent(100), 0xFFFFFFFFu);
    EXPECT_EQ(TQWin32WaveVolumeForPercent(150), 0xFFFFFFFFu);
    EXPECT_EQ(TQWin32WaveVolumeForPercent(50), 0x7FFF7FFFu);
    // Setting rounds down, 655.35 to 0x028F, and as reading rounds up, 1 percent reads back as 1.
    EXPECT_EQ(TQWin32WaveVolumeForPercent(1), 0x028F028Fu);
    EXPECT_EQ(TQWin32WaveVolumeForPercent(0), 0u);
}

TEST(WaveOutput, LayoutCountsBytesFromWidthChannelsAndRate)
{
    TQWin32WaveLayout t_stereo = TQWin32WaveLayoutFor(2, 2, 44100);
    EXPECT_EQ(t_stereo.channels, 2);
    EXPECT_EQ(t_stereo.rate, 44100u);
    EXPECT_EQ(t_stereo.bytes_per_second, 176400u);
    EXPECT_EQ(t_stereo.block_align, 4);
    EXPECT_EQ(t_stereo.bits_per_sample, 16);
    TQWin32WaveLayout t_mono = TQWin32WaveLayoutFor(1, 1, 22050);
    EXPECT_EQ(t_mono.bytes_per_second, 22050u);
    EXPECT_EQ(t_mono.block_align, 1);
    EXPECT_EQ(t_mono.bits_per_sample, 8);
}

TEST(WaveOutput, SixteenBitSamplesTurnLittleEndianAndEightBitOnesStay)
{
    // The fifth byte has no partner to swap with at width 2 and must come through unchanged.
    const std::vector<uint8_t> t_samples = {0x12, 0x34, 0xFF, 0x00, 0x80};
    std::vector<uint8_t> t_out(t_samples.size());
    TQWin32WaveToDeviceForm(t_samples.data(), uint32_t(t_samples.size()), 2, t_out.data());
    EXPECT_EQ(t_out, (std::vector<uint8_t>{0x34, 0x12, 0x00, 0xFF, 0x80}));
    TQWin32WaveToDeviceForm(t_samples.data(), uint32_t(t_samples.size()), 1, t_out.data());
    EXPECT_EQ(t_out, t_samples);
}
