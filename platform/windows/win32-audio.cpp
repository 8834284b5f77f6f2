#include "platform/windows/win32-audio.h"

#include "engine/objects/media/audio-clip.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/memory.h"
#include "platform/windows/logic/win32-audio-logic.h"

#include <windows.h>
#include <mmsystem.h>

#include <new>

namespace
{

// The one device, open exactly while a clip plays, and its one buffer.
HWAVEOUT s_device = nullptr;
WAVEHDR s_header;
uint8_t *s_buffer = nullptr;
const TQWin32AudioOutput *s_owner = nullptr;
// The clip and playback the device was opened for; compared only, never
// followed. The same clip played again is a new playback.
const TQAudioClip *s_owner_clip = nullptr;
uint32_t s_owner_playback = 0;
// The engine's initialization the template's loudness was read for; 0 for
// none (the engine counts from 1).
uint32_t s_loudness_read_for = 0;
// Watches the device while it is open.
TQRunloopAction *s_watch = nullptr;

WAVEFORMATEX FormatFor(uint16_t channels, uint16_t sample_size, uint32_t rate)
{
    TQWin32WaveLayout t_layout = TQWin32WaveLayoutFor(channels, sample_size, rate);
    WAVEFORMATEX t_format = {};
    t_format.wFormatTag = WAVE_FORMAT_PCM;
    t_format.nChannels = t_layout.channels;
    t_format.nSamplesPerSec = t_layout.rate;
    t_format.nAvgBytesPerSec = t_layout.bytes_per_second;
    t_format.nBlockAlign = t_layout.block_align;
    t_format.wBitsPerSample = t_layout.bits_per_sample;
    t_format.cbSize = 0;
    return t_format;
}

void FreeBuffer()
{
    TQMemoryDeallocate(s_buffer);
    s_buffer = nullptr;
}

void CloseDevice()
{
    if (s_watch != nullptr && g_ui_driver != nullptr)
        g_ui_driver->removeRunloopAction(s_watch);
    s_watch = nullptr;
    if (s_device == nullptr)
        return;
    waveOutReset(s_device);
    if (s_header.dwFlags & WHDR_PREPARED)
        waveOutUnprepareHeader(s_device, &s_header, sizeof(s_header));
    waveOutClose(s_device);
    s_device = nullptr;
    s_owner = nullptr;
    s_owner_clip = nullptr;
    FreeBuffer();
}

// The engine's stop only lets go of the clip: the device goes once the clip
// it was opened for no longer plays.
bool DeviceIsStale()
{
    return TQAudioClipGetPlaying() != s_owner_clip || TQAudioClipGetPlaybackNumber() != s_owner_playback;
}

void WatchDevice(void *)
{
    if (DeviceIsStale())
        CloseDevice();
}

// The device a volume is read or set on when no clip plays.
HWAVEOUT OpenProbe()
{
    WAVEFORMATEX t_format = FormatFor(1, 1, 22050);
    HWAVEOUT t_probe = nullptr;
    if (waveOutOpen(&t_probe, WAVE_MAPPER, &t_format, 0, 0, WAVE_ALLOWSYNC) != MMSYSERR_NOERROR)
        return nullptr;
    return t_probe;
}

uint32_t TemplateLoudness()
{
    return g_template_audio_clip != nullptr ? uint32_t(g_template_audio_clip->getLoudness()) : 0;
}

// Opens, sets the volume and writes the clip's samples; on any failure the
// device is closed again.
bool Start(const TQWin32AudioOutput *owner, TQAudioClip *clip)
{
    const TQAudioSamples &t_samples = clip->getSamples();
    if (t_samples.channels == 0 || t_samples.sample_size == 0 || t_samples.rate == 0)
        return false;
    if (t_samples.size != 0 && !TQMemoryAllocate(t_samples.size, s_buffer))
        return false;
    if (t_samples.size != 0)
        TQWin32WaveToDeviceForm(t_samples.data, t_samples.size, t_samples.sample_size, s_buffer);
    WAVEFORMATEX t_format = FormatFor(t_samples.channels, t_samples.sample_size, t_samples.rate);
    if (waveOutOpen(&s_device, WAVE_MAPPER, &t_format, 0, 0, WAVE_ALLOWSYNC) != MMSYSERR_NOERROR)
    {
        s_device = nullptr;
        FreeBuffer();
        return false;
    }
    s_owner = owner;
    s_owner_clip = clip;
    s_owner_playback = TQAudioClipGetPlaybackNumber();
    s_header = WAVEHDR{};
    s_header.lpData = reinterpret_cast<LPSTR>(s_buffer);
    s_header.dwBufferLength = t_samples.size;
    // A looping clip is written once, to loop until it is stopped.
    bool t_looping = TQAudioClipIsLooping();
    s_header.dwLoops = t_looping ? 0xFFFF : 1;
    if (waveOutSetVolume(s_device, TQWin32WaveVolumeForLoudness(TemplateLoudness(), uint32_t(clip->getLoudness()))) !=
            MMSYSERR_NOERROR ||
        waveOutPrepareHeader(s_device, &s_header, sizeof(s_header)) != MMSYSERR_NOERROR)
    {
        CloseDevice();
        return false;
    }
    if (t_looping)
        s_header.dwFlags |= WHDR_BEGINLOOP | WHDR_ENDLOOP;
    if (waveOutWrite(s_device, &s_header, sizeof(s_header)) != MMSYSERR_NOERROR ||
        (g_ui_driver != nullptr && !g_ui_driver->addRunloopAction(WatchDevice, nullptr, s_watch)))
    {
        CloseDevice();
        return false;
    }
    clip->countPlayStart();
    return true;
}

}  // namespace

TQWin32AudioOutput::~TQWin32AudioOutput()
{
    if (s_device != nullptr && s_owner == this)
        CloseDevice();
}

bool TQWin32AudioOutput::ownsDevice() const
{
    return s_device != nullptr && s_owner == this && !DeviceIsStale();
}

bool TQWin32AudioOutput::open(uint16_t, uint16_t)
{
    if (ownsDevice())
        return true;
    // The engine steps only the playing clip, so the clip opening its output
    // is that one; its samples are in the engine's form by now.
    TQAudioClip *t_clip = TQAudioClipGetPlaying();
    if (t_clip == nullptr)
        return false;
    CloseDevice();
    // A reset template clip starts silent: its loudness comes from the
    // system's volume again.
    if (s_loudness_read_for != TQAudioClipGetInitializeNumber())
        TQPlatformInitPlayLoudness(g_template_audio_clip);
    // Written once: the engine ends a playback when its output has taken the
    // whole clip, which a looping clip's device never reports.
    return Start(this, t_clip);
}

bool TQWin32AudioOutput::isAvailable() const
{
    return ownsDevice();
}

int64_t TQWin32AudioOutput::write(const uint8_t *, uint32_t length, uint32_t)
{
    if (!ownsDevice() || (s_header.dwFlags & WHDR_DONE) == 0)
        return 0;
    CloseDevice();
    return length;
}

TQAudioOutput *TQWin32AudioOutputCreate()
{
    return new (std::nothrow) TQWin32AudioOutput;
}

uint32_t TQPlatformGetSystemVolume()
{
    // A clip stopped since the last run-loop pass no longer holds the device.
    if (s_device != nullptr)
        WatchDevice(nullptr);
    if (s_device != nullptr)
        return 0;
    HWAVEOUT t_probe = OpenProbe();
    if (t_probe == nullptr)
        return 0;
    DWORD t_volume = 0;
    MMRESULT t_result = waveOutGetVolume(t_probe, &t_volume);
    waveOutClose(t_probe);
    return t_result == MMSYSERR_NOERROR ? TQWin32WavePercentForVolume(t_volume) : 0;
}

void TQPlatformSetSystemVolume(uint32_t percent)
{
    DWORD t_volume = TQWin32WaveVolumeForPercent(percent);
    if (s_device != nullptr)
        WatchDevice(nullptr);
    if (s_device != nullptr)
    {
        waveOutSetVolume(s_device, t_volume);
        return;
    }
    if (HWAVEOUT t_probe = OpenProbe())
    {
        waveOutSetVolume(t_probe, t_volume);
        waveOutClose(t_probe);
    }
}

const TQAudioVolumeSeam &TQWin32AudioVolumeSeam()
{
    static const TQAudioVolumeSeam s_seam = {TQPlatformGetSystemVolume, TQPlatformSetSystemVolume};
    return s_seam;
}

void TQPlatformInitPlayLoudness(TQAudioClip *template_clip)
{
    s_loudness_read_for = TQAudioClipGetInitializeNumber();
    if (template_clip != nullptr)
        template_clip->setLoudness(int32_t(TQPlatformGetSystemVolume()));
}
