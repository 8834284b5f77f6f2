#include "engine/exec/object-clipboard.h"
#include "engine/exec/field-clipboard.h"

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/media/audio-clip.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/storage/object-pickle.h"
#include "engine/render/redraw.h"
#include "engine/runtime/clipboard.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <new>

namespace
{

constexpr int32_t kTypeAudioClip = 43;
constexpr int32_t kTypeVideoClip = 44;
constexpr int32_t kTypeFirstControl = 47;

bool IsCopiedControlType(int32_t type)
{
    return type == kTQObjectTypeGroup || type == kTQObjectTypeButton ||
           (type >= kTQObjectTypeScrollbar && type <= kTQObjectTypeEPS) ||
           (type >= 58 && type <= kTQObjectTypeField);
}

void PutLongIdIntoIt(TQExecContext &ctxt, TQObject *object)
{
    TQStringRef t_id = nullptr;
    if (!object->getNameProperty(kTQPropertyLongId, false, t_id))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    ctxt.setIt(t_id);
    TQValueRelease(t_id);
}

// A card copied into another stack, which is the default stack while it
// is made.
TQObject *CopyCard(TQCard *card, TQStack *destination)
{
    TQObjectHandle *t_previous = g_default_stack != nullptr ? g_default_stack->retain() : nullptr;
    TQObjectHandleAssign(g_default_stack, destination);
    // The copy joins the stack's own card list, never a background's.
    destination->endBackgroundEditing();
    TQCard *t_copy = card->clone(true, true, destination);
    TQObject *t_restore = t_previous != nullptr ? t_previous->get() : nullptr;
    if (t_restore != nullptr)
        TQObjectHandleAssign(g_default_stack, t_restore);
    if (t_previous != nullptr)
        t_previous->release();
    return t_copy;
}

// The control cloned onto the destination (a card or group), which owns it
// only while the clone attaches the copy to it.
TQObject *CopyControl(TQControl *control, TQObject *destination)
{
    TQObject *t_owner = control->getOwner();
    TQStack *t_old_stack = control->getStackObject();
    control->setOwner(destination);
    TQRedrawLockScreen();
    TQControl *t_copy = control->clone(true, kTQCreationPlaceAsIs, false);
    if (t_copy != nullptr)
    {
        // Per-card data of the old stack's cards means nothing in another.
        if (t_old_stack != destination->getStackObject())
            t_copy->tidyCardData();
        t_copy->layerRedrawAll();
    }
    TQRedrawUnlockScreen();
    control->setOwner(t_owner);
    return t_copy;
}

}  // namespace

void TQInterfaceExecDeleteObjects(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
    {
        TQObject *t_object = objects[i].object;
        if (!t_object->deleteObject(true))
        {
            ctxt.throwError(kTQExecErrorCannotDeleteObject);
            return;
        }
        if (t_object->getType() == kTQObjectTypeStack)
            g_open_stacks.remove(static_cast<TQStack *>(t_object));
        t_object->scheduleDeletion(false);
    }
}

// The focused field's selected text goes first, then the edited image's
// selection, then the selected objects; nothing deleted fails only after an
// error.
void TQInterfaceExecDeleteSelection(TQExecContext &ctxt)
{
    if (TQInterfaceDeleteSelectedTextOfFocusedField())
        return;
    if (TQImage *t_image = TQImageGetEdited())
    {
        (void)t_image->clearImage();
        return;
    }
    if (g_selection_list.deleteSelected())
        return;
    if (TQExecErrors != nullptr && !TQExecErrors->isEmpty())
        ctxt.status = kTQExecStatusError;
}

void TQInterfaceExecCopyObjectsToContainer(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count,
                                           TQObject *destination, uint32_t destination_part)
{
    TQInterfaceExecCopyOrCutObjects(ctxt, objects, count, destination, destination_part, false);
}

void TQInterfaceExecCutObjectsToContainer(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count,
                                          TQObject *destination, uint32_t destination_part)
{
    TQInterfaceExecCopyOrCutObjects(ctxt, objects, count, destination, destination_part, true);
}

void TQInterfaceExecCopyOrCutObjects(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count,
                                     TQObject *destination, uint32_t, bool cut)
{
    if (count == 0)
        return;
    int32_t t_destination_type = destination->getType();
    if (t_destination_type != kTQObjectTypeCard && t_destination_type != kTQObjectTypeGroup &&
        t_destination_type != kTQObjectTypeStack)
    {
        ctxt.throwError(kTQExecErrorBadCopyDestination);
        return;
    }
    if (t_destination_type != kTQObjectTypeStack)
        for (uint32_t i = 0; i < count; i++)
            if (objects[i].object->getType() < kTypeFirstControl)
            {
                ctxt.throwError(kTQExecErrorBadCopyDestination);
                return;
            }

    TQObject *t_last_copy = nullptr;
    for (uint32_t i = 0; i < count; i++)
    {
        TQObject *t_object = objects[i].object;
        TQStack *t_stack = t_object->getStackObject();
        if (t_stack != nullptr && t_stack->getCantModify())
        {
            TQResultSetCString(ctxt, "can't cut object (stack is password protected)");
            continue;
        }
        int32_t t_type = t_object->getType();
        if (t_type == kTypeAudioClip)
        {
            if (cut)
                continue;
            TQAudioClip *t_copy = new (std::nothrow) TQAudioClip(*static_cast<TQAudioClip *>(t_object));
            if (t_copy == nullptr)
            {
                ctxt.status = kTQExecStatusError;
                return;
            }
            static_cast<TQStack *>(destination)->appendAudioClip(t_copy);
            t_last_copy = t_copy;
            continue;
        }
        if (t_type == kTypeVideoClip)
        {
            ctxt.throwError(kTQExecErrorClipboardNoObject);
            return;
        }
        if (t_type == kTQObjectTypeCard)
        {
            if (cut)
                continue;
            TQObject *t_copy = CopyCard(static_cast<TQCard *>(t_object), static_cast<TQStack *>(destination));
            if (t_copy != nullptr)
                t_last_copy = t_copy;
            continue;
        }
        if (IsCopiedControlType(t_type))
        {
            if (cut)
                continue;
            TQObject *t_target = destination;
            if (t_destination_type == kTQObjectTypeStack)
                t_target = static_cast<TQStack *>(destination)->getCurrentCard();
            if (t_target == nullptr)
                continue;
            TQObject *t_copy = CopyControl(static_cast<TQControl *>(t_object), t_target);
            if (t_copy != nullptr)
                t_last_copy = t_copy;
            continue;
        }
        ctxt.throwError(kTQExecErrorClipboardNoObject);
        return;
    }
    if (t_last_copy != nullptr)
        PutLongIdIntoIt(ctxt, t_last_copy);
}

namespace
{

const char kCantWriteClipboard[] = "unable to write to clipboard";

// The objects pickled onto the system clipboard; false with the error or
// the result set.
bool CopyToClipboard(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count)
{
    TQObjectPickleContext *t_context = TQObjectPickleBegin(false);
    TQDataRef t_pickle = nullptr;
    if (t_context != nullptr)
    {
        for (uint32_t i = 0; i < count; i++)
            TQObjectPickleAddObject(t_context, objects[i].object, objects[i].part_id);
        if (!TQObjectPickleEnd(t_context, t_pickle))
            t_pickle = nullptr;
    }
    if (t_pickle == nullptr || TQDataIsEmpty(t_pickle))
    {
        TQValueRelease(t_pickle);
        ctxt.throwError(kTQExecErrorOutOfMemory);
        return false;
    }
    TQClipboard *t_clipboard = TQClipboardGetSystem();
    t_clipboard->lock(false);
    // The copy replaces what the clipboard held: a picture left from an
    // earlier copy would be pasted for these objects.
    t_clipboard->clear();
    bool t_added = t_clipboard->addObjects(t_pickle);
    TQValueRelease(t_pickle);
    // Other programs can paste the picture of a lone image.
    if (t_added && count == 1)
        (void)TQImageAddToClipboard(objects[0].object, *t_clipboard);
    t_clipboard->unlock();
    // Outside a script's lock the change has gone to the platform now.
    if (!t_added || (!t_clipboard->isLocked() && t_clipboard->hasUnpublishedChanges()))
    {
        TQResultSetCString(ctxt, kCantWriteClipboard);
        return false;
    }
    return true;
}

}  // namespace

void TQInterfaceExecCopyObjectsToClipboard(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count)
{
    if (count != 0)
        (void)CopyToClipboard(ctxt, objects, count);
}

void TQInterfaceExecCutObjectsToClipboard(TQExecContext &ctxt, const TQObjectPart *objects, uint32_t count)
{
    if (count != 0 && CopyToClipboard(ctxt, objects, count))
        TQInterfaceExecDeleteObjects(ctxt, objects, count);
}

void TQInterfaceExecPaste(TQExecContext &ctxt)
{
    TQObject *t_last = nullptr;
    if (!g_dispatch->paste(t_last, true))
    {
        TQResultSetCString(ctxt, "can't paste (empty clipboard or locked destination)");
        return;
    }
    if (t_last != nullptr)
        PutLongIdIntoIt(ctxt, t_last);
}
