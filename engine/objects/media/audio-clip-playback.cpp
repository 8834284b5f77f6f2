// Playing audio clips: the one clip that plays, its steps through the sound
// output, its timer, and what happens when it stops.

#include "engine/objects/media/audio-clip.h"

#include "engine/objects/media/audio-output.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/name.h"

#include <new>

TQAudioClip *g_template_audio_clip = nullptr;

namespace
{

constexpr uint32_t kStepDelay = 250;

TQAudioOutputFactory s_output_factory = nullptr;
const TQAudioVolumeSeam *s_volume_seam = nullptr;
bool s_available = false;

// The state of the one playback in progress.
bool s_looping = false;
// Bytes of the clip handed to the output so far.
uint32_t s_position = 0;
// When the last byte handed over has sounded (engine clock, seconds).
double s_end_time = 0;
uint32_t s_playback_number = 0;
uint32_t s_initialize_number = 0;

TQNameRef InternalName()
{
    return TQNAME("internal");
}

TQNameRef PlayStoppedName()
{
    return TQNAME("playStopped");
}

TQValueRef NameValue(TQAudioClip *clip)
{
    return clip->getName() != nullptr ? TQNameGetString(clip->getName()) : kTQEmptyString;
}

// "playStopped" posted to the default stack's current card for the time the
// clip would have ended.
void PostPlayStopped(TQAudioClip *clip, double due_time)
{
    TQStack *t_stack = TQStackGetDefault();
    TQObject *t_card = t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
    TQParameter *t_parameters = nullptr;
    if (t_card == nullptr || g_ui_driver == nullptr || t_card->getHandle() == nullptr ||
        !TQParameterCreate(NameValue(clip), t_parameters))
        return;
    (void)g_ui_driver->addMessage(t_card->getHandle(), PlayStoppedName(), due_time, t_parameters);
}

// ---- the runtime's seam ----

bool StepClip(TQObject *clip)
{
    return static_cast<TQAudioClip *>(clip)->play();
}

void StopClip(TQObject *clip)
{
    TQAudioClipCancelTimer(static_cast<TQAudioClip *>(clip));
}

bool ClipIsTemporary(TQObject *clip)
{
    return static_cast<TQAudioClip *>(clip)->isDisposable();
}

void SendPlayStopped(TQObject *stack, TQObject *clip)
{
    TQObject *t_card = stack->getOpenCount() != 0 ? static_cast<TQStack *>(stack)->getCurrentCard() : nullptr;
    if (t_card != nullptr)
        (void)TQObjectSendMessageWithString(t_card, PlayStoppedName(), NameValue(static_cast<TQAudioClip *>(clip)));
}

// A clip made for one playback belongs to no stack; one made inside a
// script goes with the script's deletion pool.
void DeleteClip(TQObject *clip)
{
    if (clip->getDeletionPool() != nullptr)
        clip->scheduleDeletion(false);
    else
        delete clip;
}

}  // namespace

// ---- the output's factory ----

void TQAudioSetVolumeSeam(const TQAudioVolumeSeam *seam)
{
    s_volume_seam = seam;
}

uint32_t TQAudioGetSystemVolume()
{
    return s_volume_seam != nullptr && s_volume_seam->get != nullptr ? s_volume_seam->get() : 0;
}

void TQAudioSetSystemVolume(uint32_t percent)
{
    if (s_volume_seam != nullptr && s_volume_seam->set != nullptr)
        s_volume_seam->set(percent);
}

void TQAudioOutputSetFactory(TQAudioOutputFactory factory)
{
    s_output_factory = factory;
}

TQAudioOutput *TQAudioOutputCreate()
{
    return s_output_factory != nullptr ? s_output_factory() : nullptr;
}

// ---- engine-wide ----

void TQAudioClipSetLooping(bool looping)
{
    s_looping = looping;
}

bool TQAudioClipIsLooping()
{
    return s_looping;
}

bool TQAudioClipIsAvailable()
{
    return s_available;
}

void TQAudioClipInitialize(TQAudioClip *template_clip)
{
    TQAudioOutput *t_output = TQAudioOutputCreate();
    s_available = t_output != nullptr;
    delete t_output;
    s_initialize_number++;
    if (template_clip != nullptr)
        template_clip->setLoudness(0);
}

uint32_t TQAudioClipGetInitializeNumber()
{
    return s_initialize_number;
}

void TQAudioClipCancelTimer(TQAudioClip *clip)
{
    if (g_ui_driver != nullptr && clip->getHandle() != nullptr)
        g_ui_driver->cancelMessage(clip->getHandle(), nullptr, nullptr);
}

TQAudioClip *TQAudioClipGetPlaying()
{
    TQObject *t_clip = g_playing_clip != nullptr ? g_playing_clip->get() : nullptr;
    return t_clip != nullptr && t_clip->getType() == kTQObjectTypeAudioClip ? static_cast<TQAudioClip *>(t_clip)
                                                                            : nullptr;
}

void TQAudioClipForgetPlaying()
{
    if (TQAudioClip *t_clip = TQAudioClipGetPlaying())
        TQAudioClipCancelTimer(t_clip);
    TQObjectHandleAssign(g_playing_clip, nullptr);
    TQObjectHandleAssign(g_playing_clip_stack, nullptr);
}

uint32_t TQAudioClipGetPlaybackNumber()
{
    return s_playback_number;
}

TQAudioClip *TQAudioClipStartPlaying(TQAudioClip *clip, bool looping)
{
    TQAudioClipStopPlaying();
    TQObjectHandleAssign(g_playing_clip, clip);
    s_playback_number++;
    s_position = 0;
    s_end_time = 0;
    TQAudioClipSetLooping(looping);
    TQAudioClipPollPlaying();
    TQAudioClip *t_playing = TQAudioClipGetPlaying();
    if (t_playing != nullptr && g_ui_driver != nullptr)
        (void)g_ui_driver->addTimer(t_playing->getHandle(), InternalName(), kStepDelay);
    return t_playing;
}

void TQAudioClipFillStateSeam(TQScriptStateSeam &x_seam)
{
    x_seam.clip_step = StepClip;
    x_seam.clip_stop = StopClip;
    x_seam.clip_is_temporary = ClipIsTemporary;
    x_seam.clip_send_play_stopped = SendPlayStopped;
    x_seam.clip_delete = DeleteClip;
}

// ---- the clip ----

double TQAudioClip::getDuration() const
{
    // A file may say 0 channels or rate 0: such a clip takes no time.
    double t_bytes_per_second = double(m_samples.rate) * m_samples.channels * m_samples.sample_size;
    return t_bytes_per_second > 0 ? m_samples.size / t_bytes_per_second : 0;
}

bool TQAudioClip::play()
{
    double t_now = TQEngineClockNow();
    if (!prepareToPlay())
    {
        s_end_time = t_now + getDuration();
        PostPlayStopped(this, s_end_time);
        return false;
    }
    if (g_playing_clip_stack == nullptr)
        TQObjectHandleAssign(g_playing_clip_stack, TQStackGetDefault());
    if (!s_looping && s_position >= m_samples.size)
    {
        if (t_now <= s_end_time)
            return true;
        TQAudioClipCancelTimer(this);
        return false;
    }
    if (!m_output->isAvailable())
        return true;
    // New samples may have come in while the clip played.
    if (s_position > m_samples.size)
        s_position = 0;
    uint32_t t_remaining = m_samples.size - s_position;
    int64_t t_taken = m_output->write(m_samples.data + s_position, t_remaining, m_samples.rate);
    if (t_taken == int64_t(t_remaining))
    {
        // A remainder taken whole ends the playback, looping or not.
        TQAudioClipCancelTimer(this);
        return false;
    }
    if (t_taken <= 0)
        return true;
    if (s_position == 0 && !s_looping)
        s_end_time = t_now + getDuration();
    s_position += uint32_t(t_taken);
    return true;
}

void TQAudioClip::timer(TQNameRef, TQParameter *)
{
    if (TQAudioClipGetPlaying() != this)
        return;
    if (play())
    {
        if (g_ui_driver != nullptr)
            (void)g_ui_driver->addTimer(getHandle(), InternalName(), kStepDelay);
        return;
    }
    // May delete this clip: nothing may follow.
    TQAudioClipReleasePlaying();
}

void TQAudioClip::paste()
{
    if (TQStack *t_stack = TQStackGetDefault())
        t_stack->appendAudioClip(this);
}
