// The global properties of playback: the destination and loudness, kept in
// the audio clip template, and the movie settings scripts may store.

#include "engine/exec/global-property-accessors.h"

#include "engine/objects/media/audio-clip.h"
#include "engine/objects/media/audio-output.h"
#include "engine/script/exec-context.h"

namespace
{

uint16_t s_movie_idle_rate = 50;
bool s_dont_use_movies = false;
bool s_dont_use_movie_effects = false;

}  // namespace

void TQMultimediaGetPlayDestination(TQExecContext &, int32_t &r_value)
{
    r_value = g_template_audio_clip != nullptr ? g_template_audio_clip->getPlayDestination() : 1;
}

void TQMultimediaSetPlayDestination(TQExecContext &, int32_t p_value)
{
    if (g_template_audio_clip != nullptr)
        g_template_audio_clip->setPlayDestination(p_value);
}

void TQMultimediaGetPlayLoudness(TQExecContext &, uint16_t &r_value)
{
    uint32_t t_volume = TQAudioGetSystemVolume();
    r_value = uint16_t(t_volume > 100 ? 100 : t_volume);
}

void TQMultimediaSetPlayLoudness(TQExecContext &, uint16_t p_value)
{
    uint16_t t_loudness = p_value > 100 ? 100 : p_value;
    TQAudioSetSystemVolume(t_loudness);
    if (g_template_audio_clip != nullptr)
        g_template_audio_clip->setLoudness(t_loudness);
}

void TQMultimediaGetQTIdleRate(TQExecContext &, uint16_t &r_value)
{
    r_value = s_movie_idle_rate;
}

void TQMultimediaSetQTIdleRate(TQExecContext &, uint16_t p_value)
{
    s_movie_idle_rate = p_value != 0 ? p_value : 1;
}

void TQMultimediaGetDontUseQT(TQExecContext &, bool &r_value)
{
    r_value = s_dont_use_movies;
}

void TQMultimediaSetDontUseQT(TQExecContext &, bool p_value)
{
    s_dont_use_movies = p_value;
}

void TQMultimediaGetDontUseQTEffects(TQExecContext &, bool &r_value)
{
    r_value = s_dont_use_movie_effects;
}

void TQMultimediaSetDontUseQTEffects(TQExecContext &, bool p_value)
{
    s_dont_use_movie_effects = p_value;
}
