// Players and video clips for the play, prepare, start, stop and import
// commands. Video clips play in players the play command makes: each shows
// its clip's bytes from a temporary file, which goes when the player stops.

#include "engine/exec/player-operations.h"

#include "engine/exec/image-operations.h"
#include "engine/objects/card/card.h"
#include "engine/objects/media/player.h"
#include "engine/objects/media/video-clip.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/local-urls.h"
#include "engine/runtime/system-interface.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number-text.h"
#include "foundation/string.h"

#include <new>

namespace
{

// The longest text still tried as a file path or URL. At 4096 characters or more the text itself
// is taken as the movie's bytes.
constexpr uindex_t kLongestName = 4095;
const char *const kNotPlaying = "videoClip is not playing";

// An object of another type, such as a card, falls back to the default stack just as null does.
// The result can still be null, so callers check it.
TQStack *StackOf(TQObject *stack)
{
    if (stack != nullptr && stack->getType() == kTQObjectTypeStack)
        return static_cast<TQStack *>(stack);
    return TQStackGetDefault();
}

// Drives a player that already exists. The resume and stop branches may end in stop(), which
// deletes a play command's player, so callers must not use the pointer afterwards.
void ApplyCode(TQPlayer *player, uint32_t code)
{
    switch (code)
    {
    case kTQPlayCodePlay:
    case kTQPlayCodeResume:
        // A player that can't be resumed is stopped, so it doesn't stay behind paused.
        if (!player->setPause(false))
            (void)player->stop();
        break;
    case kTQPlayCodeStepBack:
        player->stepBackward();
        break;
    case kTQPlayCodeStepForward:
        player->stepForward();
        break;
    case kTQPlayCodePause:
        (void)player->setPause(true);
        break;
    case kTQPlayCodeStop:
        // A player made for a video clip is thrown away on stop, but a player control on a card is
        // only paused and stays where it is.
        if (player->isPlayCommandPlayer())
            (void)player->stop();
        else
            (void)player->setPause(true);
        break;
    default:
        break;
    }
}

// The play command's player of the clip's name, or of its number; false with
// kTQExecErrorPlayBadOperand for an id that is no number.
bool FindVideoPlayer(TQExecContext &ctxt, uint32_t lookup, TQStringRef name, TQPlayer *&r_player)
{
    r_player = nullptr;
    // Text that reads as an integer is an id even under a name lookup: "12" looks for the player
    // with id 12, and no search by the name "12" follows.
    if (lookup == kTQPlayLookupId || TQStringIsInteger(name))
    {
        int32_t t_number;
        // Reached with "intro" under an id lookup, for instance: the conversion fails and the
        // operand is reported as bad.
        if (!TQTypeConvertStringToLongInteger(name, t_number))
        {
            ctxt.throwError(kTQExecErrorPlayBadOperand);
            return false;
        }
        r_player = TQPlayerFindById(uint32_t(t_number));
    }
    else
        r_player = TQPlayerFindByName(name);
    // The finders may return an ordinary player control with the same name or id. It is dropped,
    // so the video clip commands never drive a control the script's stack owns.
    if (r_player != nullptr && !r_player->isPlayCommandPlayer())
        r_player = nullptr;
    return true;
}

// Tries the id first and then the name. Unlike in FindVideoPlayer, text that doesn't convert is no
// error, so a clip named "12" is still found when no clip has id 12.
TQVideoClip *FindClip(TQStack *stack, uint32_t lookup, TQStringRef name)
{
    if (stack == nullptr)
        return nullptr;
    TQObject *t_clip = nullptr;
    int32_t t_number;
    // The conversion comes last in the condition, so t_number is read only after it has been set.
    if ((lookup == kTQPlayLookupId || TQStringIsInteger(name)) && TQTypeConvertStringToLongInteger(name, t_number))
        t_clip = stack->findClipById(kTQObjectTypeVideoClip, uint32_t(t_number));
    if (t_clip == nullptr)
        t_clip = stack->findClipByName(kTQObjectTypeVideoClip, name);
    return t_clip != nullptr && t_clip->getType() == kTQObjectTypeVideoClip ? static_cast<TQVideoClip *>(t_clip)
                                                                           : nullptr;
}

// Movie bytes in a temporary file.
bool WriteMovie(TQExecContext &ctxt, const uint8_t *bytes, uindex_t count, TQStringRef &r_path)
{
    // This clip lives only for the call: it lends its temporary file writing to bytes that belong
    // to no stack. Only the path goes back to the caller.
    TQVideoClip t_clip;
    if (!t_clip.setData(bytes, count))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    bool t_not_opened = false;
    if (t_clip.writeTempFile(r_path, &t_not_opened))
        return true;
    // A file problem is told to the script through the result and does not fail execution, unlike
    // bytes the clip would not take above.
    TQResultSetCString(ctxt, t_not_opened ? "error opening temp file" : "error writing videoClip");
    return false;
}

// The native bytes of a long name, or the content of the name as a URL, in
// a temporary file; "no data in videoClip" for an empty content.
bool WriteNameAsMovie(TQExecContext &ctxt, TQStringRef name, bool as_url, TQStringRef &r_path)
{
    TQValueRef t_content = nullptr;
    if (as_url)
    {
        if (!TQUrlGet(ctxt.object, name, t_content))
        {
            // A failed fetch may still leave a value behind, which has to be released here.
            if (t_content != nullptr)
                TQValueRelease(t_content);
            ctxt.status = kTQExecStatusError;
            return false;
        }
    }
    else
        t_content = TQValueRetain(name);
    TQDataRef t_data = nullptr;
    bool t_converted = ctxt.convertToData(t_content, t_data);
    TQValueRelease(t_content);
    if (!t_converted)
        return false;
    bool t_written = false;
    // Nothing is written for empty content and false is returned, so the caller has no file to
    // delete.
    if (TQDataGetLength(t_data) == 0)
        TQResultSetCString(ctxt, "no data in videoClip");
    else
        t_written = WriteMovie(ctxt, TQDataGetBytePtr(t_data), TQDataGetLength(t_data), r_path);
    TQValueRelease(t_data);
    return t_written;
}

// Sources are tried in a fixed order: a player already running, a clip of the stack, a file on
// disk, then the name as a URL or as raw bytes. A clip therefore hides a file of the same name.
void ShowVideoClip(TQExecContext &ctxt, TQObject *stack_object, uint32_t lookup, TQStringRef name, bool looping,
                   const TQPoint *at, bool prepare)
{
    TQPlayer *t_running = nullptr;
    if (!FindVideoPlayer(ctxt, lookup, name, t_running))
        return;
    // An existing player keeps its position, looping and visibility: the new arguments are
    // ignored, and a prepare resumes it just as a play does.
    if (t_running != nullptr)
        return ApplyCode(t_running, kTQPlayCodePlay);

    TQStack *t_stack = StackOf(stack_object);
    TQCard *t_card = t_stack != nullptr ? static_cast<TQCard *>(t_stack->getCurrentCard()) : nullptr;
    // The new player is a clone of the template player placed on the current card, so it needs
    // both.
    if (t_card == nullptr || g_template_player == nullptr)
    {
        TQResultSetCString(ctxt, kNotPlaying);
        return;
    }
    TQStringRef t_file = nullptr;
    TQStringRef t_clip_name = nullptr;
    bool t_temporary = false;
    TQVideoClip *t_clip = FindClip(t_stack, lookup, name);
    if (t_clip != nullptr)
    {
        bool t_not_opened = false;
        if (!t_clip->writeTempFile(t_file, &t_not_opened))
        {
            TQResultSetCString(ctxt, t_not_opened ? "error opening temp file" : "error writing videoClip");
            return;
        }
        t_temporary = true;
        // A clip may have no name; the player is then set up with null.
        t_clip_name = t_clip->getName() != nullptr ? TQValueRetain(TQNameGetString(t_clip->getName())) : nullptr;
    }
    else if (TQStringGetLength(name) <= kLongestName && TQSystemFileOrFolderExists(name, true))
    {
        // The movie is the user's own file, so t_temporary stays false and no clean-up may delete
        // it.
        t_file = TQValueRetain(name);
        t_clip_name = TQValueRetain(name);
    }
    else
    {
        // No clip name is set on this path. WriteNameAsMovie has already reported its failure, so
        // returning is enough.
        if (!WriteNameAsMovie(ctxt, name, TQStringGetLength(name) <= kLongestName, t_file))
            return;
        t_temporary = true;
    }

    TQPlayer *t_player = static_cast<TQPlayer *>(g_template_player->clone(false, kTQCreationPlaceAsIs, false));
    if (t_player == nullptr)
    {
        // Until setupForPlayCommand runs, no player knows about the temporary file, so a failed
        // clone has to delete it here. Later failures leave that to removeTemporaryFile.
        if (t_temporary)
            (void)TQSystemDeleteFile(t_file);
        TQValueRelease(t_file);
        if (t_clip_name != nullptr)
            TQValueRelease(t_clip_name);
        ctxt.status = kTQExecStatusError;
        return;
    }
    t_player->setFlag(false, kTQObjectFlagShowBorder);
    t_player->setupForPlayCommand(t_clip_name, t_file, t_temporary);
    if (t_clip_name != nullptr)
        TQValueRelease(t_clip_name);
    TQValueRelease(t_file);
    if (prepare)
        t_player->setFlag(false, kTQObjectFlagVisible);
    t_player->setFlag(looping, kTQPlayerFlagLooping);
    TQRectangle t_card_rect = t_card->getRect();
    // Without a point the card's centre is used: a card at 0,0 of 400 by 300 gives 200,150.
    TQPoint t_at = at != nullptr ? *at
                                 : TQPoint{int16_t(t_card_rect.x + t_card_rect.width / 2),
                                           int16_t(t_card_rect.y + t_card_rect.height / 2)};
    t_player->setRect(TQRectangle{t_at.x, t_at.y, 1, 1});
    // Owner and placement come before prepare or start, because the movie can open only when there
    // is a window to show it in.
    t_player->setOwner(t_card);
    t_player->placeNew(kTQCreationPlaceAsIs, false);
    bool t_ok = prepare ? t_player->prepare() : t_player->start();
    // A player without a movie open (no window to show it in, no child) goes
    // again, with its file.
    if (!t_ok || (t_player->getState() & kTQPlayerStatePrepared) == 0)
    {
        t_player->removeTemporaryFile();
        // Deletion is scheduled only if the object agrees to be deleted.
        if (t_player->deleteObject(false))
            t_player->scheduleDeletion(false);
        TQResultSetCString(ctxt, kNotPlaying);
    }
}

// Takes the first play command player in list order, which is the newest only as long as new
// players are put at the front of the list.
TQPlayer *NewestVideoPlayer()
{
    for (TQPlayer *t_player = TQPlayerListFirst(); t_player != nullptr; t_player = TQPlayerListNext(t_player))
        if (t_player->isPlayCommandPlayer())
            return t_player;
    return nullptr;
}

}  // namespace

void TQMultimediaExecStartPlayer(TQExecContext &, TQObject *player)
{
    if (player != nullptr && player->getType() == kTQObjectTypePlayer)
        (void)static_cast<TQPlayer *>(player)->start();
}

void TQMultimediaExecStopPlayer(TQExecContext &, TQObject *player)
{
    // Goes through ApplyCode, so an ordinary player control is paused and not stopped.
    if (player != nullptr && player->getType() == kTQObjectTypePlayer)
        ApplyCode(static_cast<TQPlayer *>(player), kTQPlayCodeStop);
}

void TQMultimediaExecPlayPlayer(TQExecContext &ctxt, TQObject *stack, uint32_t lookup, TQStringRef name,
                                uint32_t layer, uint32_t code)
{
    TQStack *t_stack = StackOf(stack);
    TQCard *t_card = t_stack != nullptr ? static_cast<TQCard *>(t_stack->getCurrentCard()) : nullptr;
    TQControl *t_found = nullptr;
    // Any layer other than the background one searches the whole card.
    int32_t t_filter = layer == kTQCardFilterBackground ? kTQCardFilterBackground : kTQCardFilterAll;
    if (t_card != nullptr)
    {
        // A number means different things by lookup. Under an id lookup "2" is the player with id
        // 2; otherwise it is the second player in the chosen layer, and "0" or a negative number
        // finds none.
        int32_t t_number;
        if (lookup == kTQPlayLookupId)
        {
            if (!TQTypeConvertStringToLongInteger(name, t_number))
                return ctxt.throwError(kTQExecErrorPlayBadOperand);
            t_found = t_card->getChildById(uint32_t(t_number), kTQObjectTypePlayer, t_filter);
        }
        else if (TQStringIsInteger(name) && TQTypeConvertStringToLongInteger(name, t_number))
            t_found = t_number > 0 ? t_card->getChildByOrdinal(uint32_t(t_number), kTQObjectTypePlayer, t_filter)
                                   : nullptr;
        else
            t_found = t_card->getChildByName(name, kTQObjectTypePlayer, t_filter);
    }
    if (t_found == nullptr || t_found->getType() != kTQObjectTypePlayer)
        return TQResultSetCString(ctxt, kNotPlaying);
    TQPlayer *t_player = static_cast<TQPlayer *>(t_found);
    // Play goes through start, which prepares the movie first; ApplyCode would only lift a pause.
    if (code == kTQPlayCodePlay && !t_player->start())
        return TQResultSetCString(ctxt, kNotPlaying);
    if (code != kTQPlayCodePlay)
        ApplyCode(t_player, code);
}

// The options string is accepted but not used, here and in the prepare command.
void TQMultimediaExecPlayVideoClip(TQExecContext &ctxt, TQObject *stack, uint32_t lookup, TQStringRef name,
                                   bool looping, const TQPoint *at, TQStringRef)
{
    ShowVideoClip(ctxt, stack, lookup, name, looping, at, false);
}

void TQMultimediaExecPrepareVideoClip(TQExecContext &ctxt, TQObject *stack, uint32_t lookup, TQStringRef name,
                                      bool looping, const TQPoint *at, TQStringRef)
{
    ShowVideoClip(ctxt, stack, lookup, name, looping, at, true);
}

// The stack is ignored: the player is looked up among all players, wherever it was opened from.
void TQMultimediaExecControlVideoClip(TQExecContext &ctxt, TQObject *, uint32_t lookup, TQStringRef name,
                                      uint32_t code)
{
    TQPlayer *t_player = nullptr;
    if (!FindVideoPlayer(ctxt, lookup, name, t_player))
        return;
    if (t_player == nullptr)
        return TQResultSetCString(ctxt, kNotPlaying);
    ApplyCode(t_player, code);
}

void TQMultimediaExecControlCurrentVideo(TQExecContext &ctxt, uint32_t code)
{
    TQPlayer *t_player = NewestVideoPlayer();
    if (t_player == nullptr)
        return TQResultSetCString(ctxt, kNotPlaying);
    ApplyCode(t_player, code);
}

// Searches from the head of the list after each stop, since a deleted player can't lead to the
// next one. A stop that fails ends the loop, as the same player would be found again without end.
void TQMultimediaExecStopVideoPlayers(TQExecContext &)
{
    // Each stop takes its player off the list (and deletes it).
    for (TQPlayer *t_player = NewestVideoPlayer(); t_player != nullptr; t_player = NewestVideoPlayer())
        if (!t_player->stop())
            break;
}

void TQInterfaceExecImportVideoClip(TQExecContext &ctxt, TQStringRef path)
{
    // A refused disk permission gives the script the same error as a file that can't be opened.
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return ctxt.throwError(kTQExecErrorImportCannotOpen);
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack == nullptr || t_stack->getCantModify())
        return ctxt.throwError(kTQExecErrorImportCannotModify);
    TQFileHandle *t_file = TQSystemOpenFile(path, kTQSystemOpenModeRead, false, false, 0);
    if (t_file == nullptr)
        return ctxt.throwError(kTQExecErrorImportCannotOpen);
    TQVideoClip *t_clip = new (std::nothrow) TQVideoClip;
    bool t_ok = t_clip != nullptr && t_clip->importFile(path, t_file);
    // The file is closed before the outcome is looked at, so success and failure both release it.
    t_file->close();
    if (!t_ok)
    {
        // The clip may be null here when allocation failed, and deleting null does nothing.
        delete t_clip;
        return ctxt.throwError(kTQExecErrorImportCannotDecode);
    }
    // The clip passes to the stack and must not be deleted here any more.
    t_stack->appendVideoClip(t_clip);
}
