// The engine's paste: the clipboard's text into the focused field, its
// picture into the image being painted, or its objects (or its picture as a
// new image) onto the default stack.

#include "engine/objects/image/image-object.h"
#include "engine/objects/messages/dispatch.h"

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/field/field-clipboard.h"
#include "engine/objects/field/field.h"
#include "engine/objects/media/audio-clip.h"
#include "engine/objects/object/object-properties.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/storage/object-pickle.h"
#include "engine/runtime/clipboard.h"
#include "foundation/data.h"

#include <new>

namespace
{

constexpr uint32_t kToolPointer = 16;

// Each object of a pickle ring pasted onto the default stack in turn; those
// that find no owner are destroyed. The last one placed, or null.
TQObject *PasteRing(TQObject *ring)
{
    TQObject *t_last = nullptr;
    while (ring != nullptr)
    {
        TQObject *t_object = ring;
        t_object->removeFromList(ring);
        switch (t_object->getType())
        {
        case kTQObjectTypeStack:
            static_cast<TQStack *>(t_object)->paste();
            break;
        case kTQObjectTypeCard:
            static_cast<TQCard *>(t_object)->paste();
            break;
        case kTQObjectTypeAudioClip:
            static_cast<TQAudioClip *>(t_object)->paste();
            break;
        default:
            (void)static_cast<TQControl *>(t_object)->paste();
            break;
        }
        if (t_object->getOwner() == nullptr && t_object->getType() != kTQObjectTypeStack)
        {
            TQObjectPickleFreeObjects(t_object);
            continue;
        }
        (void)t_object->resolveBehavior();
        t_last = t_object;
    }
    return t_last;
}

// The clipboard's picture as a new image made from the template, or null
// when it holds none or its bytes decode to no picture.
TQObject *NewImageFromClipboard(TQClipboard &clipboard)
{
    if (g_template_image == nullptr || !clipboard.hasImage())
        return nullptr;
    TQDataRef t_data = nullptr;
    if (!clipboard.copyAsImage(t_data))
        return nullptr;
    TQImage *t_image = static_cast<TQImage *>(g_template_image->clone(false, 0, false));
    bool t_loaded =
        t_image != nullptr && t_image->setEncodedData(TQDataGetBytePtr(t_data), TQDataGetLength(t_data));
    TQValueRelease(t_data);
    if (!t_loaded)
    {
        delete t_image;
        return nullptr;
    }
    t_image->applyNewGeometry();
    return t_image;
}

}  // namespace

bool TQDispatch::paste(TQObject *&r_last, bool any_tool)
{
    r_last = nullptr;
    TQField *t_field = TQFieldGetActive();
    if (t_field != nullptr && (t_field->getState() & kTQObjectStateFocused) != 0 && TQFieldPasteText(t_field))
        return true;
    // An image being painted takes the clipboard's picture as a floating selection.
    if (TQImagePasteClipboardIntoEdited())
        return true;
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack == nullptr || (!any_tool && t_stack->getEffectiveTool(t_stack) != kToolPointer))
        return false;
    TQClipboard *t_clipboard = TQClipboardGetSystem();
    if (t_clipboard == nullptr)
        return false;
    TQObject *t_ring = nullptr;
    t_clipboard->lock(false);
    TQDataRef t_pickle = nullptr;
    if (t_clipboard->hasObjects() && t_clipboard->copyAsObjects(t_pickle))
    {
        // Bytes from another program: all of them read, or nothing.
        t_ring = TQObjectUnpickle(t_pickle, t_stack);
        TQValueRelease(t_pickle);
    }
    else
        t_ring = NewImageFromClipboard(*t_clipboard);
    t_clipboard->unlock();
    if (t_ring == nullptr)
        return false;
    // What is pasted becomes the selection: it is emptied and held while
    // each object places itself.
    g_selection_list.clear(true);
    const bool t_was_locked = g_selection_list.isLocked();
    g_selection_list.setLocked(true);
    r_last = PasteRing(t_ring);
    g_selection_list.setLocked(t_was_locked);
    return true;
}
