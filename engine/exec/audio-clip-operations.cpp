// Audio clips in scripts: importing a sound file into the default stack,
// playing a clip of a stack or a sound file, stopping it, and the "sound"
// function.

#include "engine/exec/audio-clip-operations.h"

#include "engine/exec/image-operations.h"
#include "engine/exec/player-operations.h"
#include "engine/objects/media/audio-clip.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/local-urls.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/secure-mode.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <new>

namespace
{

// The type passed to findClip when a clip is looked up. The static_cast to TQAudioClip in the play
// command relies on objects of this type coming back.
constexpr int32_t kTypeAudioClip = 43;

// A clip made from the URL's content; null with the result worded.
TQAudioClip *ClipFromUrl(TQExecContext &ctxt, TQStringRef url)
{
    TQValueRef t_content = nullptr;
    bool t_read = TQUrlGet(nullptr, url, t_content);
    TQDataRef t_data = nullptr;
    bool t_data_made = t_read && ctxt.convertToData(t_content, t_data);
    // The content is released before either outcome is examined, so the returns below have only
    // t_data left to release.
    TQValueRelease(t_content);
    if (!t_read || !t_data_made)
    {
        // A URL that cannot be read or converted sets the error status; empty or undecodable
        // content further down words the result and leaves the status alone.
        ctxt.status = kTQExecStatusError;
        return nullptr;
    }
    if (TQDataIsEmpty(t_data))
    {
        TQValueRelease(t_data);
        TQResultSetCString(ctxt, "no data in audioClip");
        return nullptr;
    }
    // The handle is built on a pointer into t_data, so t_data must stay alive until importSound
    // has finished reading.
    TQMemoryFileHandle t_handle(TQDataGetBytePtr(t_data), TQDataGetLength(t_data));
    TQAudioClip *t_clip = new (std::nothrow) TQAudioClip;
    bool t_ok = t_clip != nullptr && t_clip->importSound(&t_handle, url);
    TQValueRelease(t_data);
    if (t_ok)
        return t_clip;
    delete t_clip;
    TQResultSetCString(ctxt, "error reading audioClip");
    return nullptr;
}

}  // namespace

void TQMultimediaExecPlayAudioClip(TQExecContext &ctxt, TQStack *stack, uint32_t lookup, TQStringRef name,
                                   bool looping)
{
    // Playback stops before the lookup, so a name that leads to no clip still ends the previous
    // sound.
    TQAudioClipStopPlaying();
    if (stack == nullptr)
        stack = TQStackGetDefault();
    TQAudioClip *t_clip =
        stack != nullptr ? static_cast<TQAudioClip *>(stack->findClip(lookup, name, kTypeAudioClip)) : nullptr;
    if (t_clip == nullptr)
    {
        bool t_opened = false;
        // Without disk access t_opened stays false and the name goes straight on to ClipFromUrl.
        if (TQSecurityCanAccessDisk())
            t_clip = TQAudioClipCreateFromFile(name, t_opened);
        // A file that opened but gave no clip ends the command here; its name is not tried as a
        // URL.
        if (t_opened && t_clip == nullptr)
            return TQResultSetCString(ctxt, "error reading audioClip");
        if (!t_opened)
            t_clip = ClipFromUrl(ctxt, name);
        if (t_clip == nullptr)
            return;
        // A clip found in the stack skips this block, so the stack's own clips are not marked
        // disposable.
        t_clip->setDisposable(true);
    }
    (void)TQAudioClipStartPlaying(t_clip, looping);
}

void TQMultimediaExecStopAudioClip(TQExecContext &)
{
    TQAudioClipStopPlaying();
}

void TQMultimediaExecStopPlaying(TQExecContext &ctxt)
{
    TQAudioClipStopPlaying();
    TQMultimediaExecStopVideoPlayers(ctxt);
}

void TQMultimediaEvalSound(TQExecContext &, TQStringRef &r_result)
{
    // The poll has to come before the question, or the answer would describe the clip as it was
    // before this step.
    TQAudioClipPollPlaying();
    TQAudioClip *t_clip = TQAudioClipGetPlaying();
    TQNameRef t_name = t_clip != nullptr ? t_clip->getName() : nullptr;
    if (t_clip == nullptr)
        r_result = TQValueRetain(TQSTR("done"));
    else
        r_result = TQValueRetain(t_name != nullptr ? TQNameGetString(t_name) : kTQEmptyString);
}

void TQInterfaceExecImportAudioClip(TQExecContext &ctxt, TQStringRef path)
{
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return ctxt.throwError(kTQExecErrorImportCannotOpen);
    TQStack *t_stack = TQStackGetDefault();
    // Checked before the file is read, so that no clip is created which the stack could not take.
    if (t_stack == nullptr || t_stack->getCantModify())
        return ctxt.throwError(kTQExecErrorImportCannotModify);
    bool t_opened = false;
    TQAudioClip *t_clip = TQAudioClipCreateFromFile(path, t_opened);
    // t_opened separates a file that opened but did not decode from one that never opened.
    if (t_clip == nullptr)
        return ctxt.throwError(t_opened ? kTQExecErrorImportCannotDecode : kTQExecErrorImportCannotOpen);
    t_stack->appendAudioClip(t_clip);
}
