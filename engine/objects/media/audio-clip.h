// A sound held inside a stack: raw samples with their format, imported from a
// sound file (.snd, AIFF, WAVE or headerless bytes), written into the stack
// file with the rest of the stack, and played through the platform's sound
// output. One clip plays at a time: the engine holds it (g_playing_clip),
// and its "internal" timer every 250 ms and the engine's waits advance it.
#pragma once

#include "engine/objects/object/object-properties.h"
#include "engine/objects/object/object.h"

#include <cstdint>

class TQAudioOutput;
class TQFileHandle;

// Sample formats.
enum TQAudioFormat : int16_t
{
    // Signed linear; multi-byte samples big-endian as read.
    kTQAudioFormatSigned = 0,
    // G.711 µ-law bytes.
    kTQAudioFormatMuLaw = 1,
    // Unsigned 8-bit samples or little-endian 16-bit samples.
    kTQAudioFormatUnsigned = 2,
};

// Set while the loudness is below 100; the loudness is then saved.
constexpr uint32_t kTQAudioClipFlagLoudness = 0x4000;
// Set for play destination "external" (0).
constexpr uint32_t kTQAudioClipFlagExternal = 0x8000;

// The sound fields of a clip.
struct TQAudioSamples
{
    uint8_t *data = nullptr;
    uint32_t size = 0;
    int16_t format = kTQAudioFormatSigned;
    uint16_t channels = 1;
    uint16_t sample_size = 1;
    uint16_t rate = 8000;
};

// A clip record's data block: its 32-bit size, refused when the stream holds
// less (so a corrupt size is never an allocation), then the bytes (none for
// 0). On failure nothing is kept.
uint32_t TQClipRecordReadData(TQFileHandle *handle, uint32_t &r_size, uint8_t *&r_data);

// Recognises a sound file held in memory and moves its samples to the start
// of the buffer. The format, channels and sample size given are those a file
// without a header keeps (and the formats that do not name them). False when
// the bytes are a recognised file whose header or data does not lie inside
// them. Samples are never swapped or converted.
[[nodiscard]] bool TQAudioParseSound(uint8_t *bytes, uint32_t length, TQAudioSamples &x_samples);

class TQAudioClip;
// A new clip holding the sound of the file, named after it; null when the
// file does not open for reading (r_opened false) or holds no readable sound.
TQAudioClip *TQAudioClipCreateFromFile(TQStringRef path, bool &r_opened);

// The high byte of the 16-bit linear expansion of a µ-law byte, plus 128.
uint8_t TQAudioMuLawToUnsigned8(uint8_t byte);

class TQAudioClip : public TQObject
{
public:
    TQAudioClip();
    TQAudioClip(const TQAudioClip &source);
    ~TQAudioClip() override;

    int32_t getType() const override { return kTQObjectTypeAudioClip; }
    const char *getTypeName() const override { return "audioclip"; }
    const TQPropertyTable *getPropertyTable() const override;
    uint32_t saveRecord(TQFileHandle *handle, TQObject *card, bool force_extended, uint32_t version) override;
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override;
    // Leaves its stack (which sends "deleteAudioClip"); the caller schedules
    // the deletion.
    bool deleteObject(bool ask = true) override;
    // Any timer message is a playback step; the next one follows in 250 ms
    // while the clip plays.
    void timer(TQNameRef message, TQParameter *parameters) override;
    // Joins the default stack with a new id.
    void paste();

    // Replaces the sound by the one in the file and names the clip after the
    // path's last component; false (the clip unchanged) when the file is
    // empty, cannot be read or holds a malformed header.
    [[nodiscard]] bool importSound(TQFileHandle *handle, TQStringRef path);
    // Converts the samples into what the output takes (µ-law to unsigned
    // 8-bit keeping the original; sign and byte order in place) and opens the
    // output. False only when the clip has no output.
    [[nodiscard]] bool prepareToPlay();
    // One playback step: hands what is left to the output. True while the
    // clip still plays.
    [[nodiscard]] bool play();
    // Seconds the whole clip sounds; 0 when its layout has a zero in it.
    double getDuration() const;

    const TQAudioSamples &getSamples() const { return m_samples; }
    bool hasUnconverted() const { return m_unconverted.data != nullptr; }
    // Takes the bytes (allocated with TQMemoryAllocate) and the fields.
    void setSamples(const TQAudioSamples &samples);

    int16_t getLoudness() const { return m_loudness; }
    // Clamped to 0..100.
    void setLoudness(int32_t loudness);
    // 1 internal, 0 external.
    int32_t getPlayDestination() const;
    void setPlayDestination(int32_t destination);

    void setDisposable(bool disposable) { m_disposable = disposable; }
    bool isDisposable() const { return m_disposable; }

    // How often the clip started to sound (an output counts its starts).
    uint32_t getPlayCount() const { return m_play_count; }
    void countPlayStart() { m_play_count += 1; }

private:
    // The converted buffer goes; the original returns.
    void restoreUnconverted();

    TQAudioSamples m_samples;
    // The clip as it was before a conversion that made a new buffer.
    TQAudioSamples m_unconverted;
    int16_t m_loudness = 100;
    bool m_disposable = false;
    uint32_t m_play_count = 0;
    TQAudioOutput *m_output = nullptr;
};

extern const TQPropertyTable kTQAudioClipPropertyTable;
// Made at engine start with the other templates; its loudness and
// destination are the engine's playLoudness and playDestination.
extern TQAudioClip *g_template_audio_clip;

// ---- playback, engine-wide ----

// The clip plays unchanged from its start whenever a step finds it finished.
void TQAudioClipSetLooping(bool looping);
bool TQAudioClipIsLooping();
// Whether a sound output was there at engine start.
bool TQAudioClipIsAvailable();
// Sets the availability, makes and drops an output, and turns the template's
// loudness to 0.
void TQAudioClipInitialize(TQAudioClip *template_clip);
// Counts those initializations: a platform that reads the template's
// loudness from the system's volume reads it again after each.
uint32_t TQAudioClipGetInitializeNumber();
void TQAudioClipCancelTimer(TQAudioClip *clip);
// Drops the engine's hold on the playing clip without a message: the clip
// is going away.
void TQAudioClipForgetPlaying();
// The clip that plays, or null.
TQAudioClip *TQAudioClipGetPlaying();
// Counts the playbacks started: an output tells a clip played again from
// the playback it is still sounding.
uint32_t TQAudioClipGetPlaybackNumber();
// Stops the clip that plays, makes this one the playing clip from its start,
// runs a first step and, while it plays on, schedules its timer. The clip
// still playing afterwards, or null when it finished at once.
TQAudioClip *TQAudioClipStartPlaying(TQAudioClip *clip, bool looping);
// The engine's services over the playing clip (steps, stops, "playStopped",
// disposable clips) as the runtime's seam expects them.
struct TQScriptStateSeam;
void TQAudioClipFillStateSeam(TQScriptStateSeam &x_seam);
