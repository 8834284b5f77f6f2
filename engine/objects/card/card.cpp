// The card: its object references, opening and closing, focus, lookups of
// its controls, its record and its deletion.
#include "engine/objects/card/card.h"
#include "engine/objects/field/field.h"

#include "engine/objects/button/button.h"
#include "engine/objects/card/card-data.h"
#include "engine/objects/control/control.h"
#include "engine/objects/eps-palette-magnifier/eps.h"
#include "engine/objects/graphic/graphic.h"
#include "engine/objects/group/group.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/media/audio-clip.h"
#include "engine/objects/media/player.h"
#include "engine/objects/media/video-clip.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/random.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "foundation/list.h"
#include "foundation/string.h"

#include <cstring>
#include <new>
#include <vector>

// Keeps a card's ring of object references in layer order, bottom first, and builds opening,
// messages, focus, lookups, copying and storage on it. An entry holds a control's id and a handle
// to it; closed cards refresh the handles with cleanObjectList before use and let them go with
// dropHandles afterwards. The controls themselves belong to the stack, except those read with a
// card that has not been pasted yet. Focus fields point at entries, so removing an entry must
// clear them first. The template objects at the end are created and destroyed as one set.
TQCard *g_template_card = nullptr;

namespace
{

// Both statuses mean that the message may travel on. Any other status ends the path in handle.
bool IsPassedOrNotHandled(TQMessageStatus status)
{
    return status == kTQMessageStatusPassed || status == kTQMessageStatusNotHandled;
}

TQGroup *AsGroup(TQObject *object)
{
    return object != nullptr && object->getType() == kTQObjectTypeGroup ? static_cast<TQGroup *>(object) : nullptr;
}

// A group is a background unless its flag says otherwise. The group test must come first, because
// the same bit on another kind of control need not mean this.
bool IsBackground(TQObject *object)
{
    return AsGroup(object) != nullptr && (object->getFlags() & kTQGroupFlagNotBackground) == 0;
}

// A shared group may stand on several cards of a stack, so cloning and deleting a card leave the
// group itself in place.
bool IsSharedGroup(TQObject *object)
{
    return AsGroup(object) != nullptr && (object->getFlags() & kTQGroupFlagSharedBehavior) != 0;
}

// Which focus fields pointed at an entry a removal without clearing took
// out, so that a relayer can give them to the new entry.
constexpr uint8_t kFocusKey = 1;
// The values are separate bits, because one entry can hold several kinds of focus at once: key and
// mouse focus together give 5.
constexpr uint8_t kFocusPrevious = 2;
constexpr uint8_t kFocusMouse = 4;
uint8_t s_removed_focus = 0;
// The saved bits count only for this control. relayer compares it with its own before using them
// and clears both when it is done.
TQObject *s_removed_control = nullptr;

// Reports a focus change to the user interface. Without a driver, a control or a handle there is
// nobody to tell or nothing to name, and the call does nothing.
void TellFocused(TQObject *control, bool focused)
{
    if (g_ui_driver == nullptr || control == nullptr || control->getHandle() == nullptr)
        return;
    if (focused)
        g_ui_driver->controlFocused(control->getHandle(), nullptr);
    else
        g_ui_driver->controlUnfocused(control->getHandle(), nullptr);
}

TQControl *AsControl(TQObject *object)
{
    return object != nullptr && object->isControl() ? static_cast<TQControl *>(object) : nullptr;
}

}  // namespace

// Walks the ring once, starting at its head and stopping when the next entry is that head again.
// The next entry is read after the body, so the body must not free the current entry or unlink it;
// loops that do so are written out by hand.
#define TQ_FOR_EACH_ENTRY(ring, var)                                                                         \
    for (TQObjectRef *var = (ring), *var##_first = (ring); var != nullptr;                                    \
         var = var->nextRef() == var##_first ? nullptr : var->nextRef())

TQCard::TQCard()
{
}

// Copies the references and not the controls, in the same order, which lets clone step through
// both rings side by side. Saved card data isn't copied here, so clone gathers it separately.
TQCard::TQCard(const TQCard &source) : TQObject(source)
{
    TQ_FOR_EACH_ENTRY(source.m_objects, t_entry)
    {
        TQObjectRef *t_copy = new (std::nothrow) TQObjectRef(*t_entry);
        if (t_copy == nullptr)
            continue;
        t_copy->resolve(this);
        t_copy->appendToList(m_objects);
    }
}

TQCard::~TQCard()
{
    // Closed without the focus messages: nothing may run scripts while the
    // card goes.
    while (getOpenCount() != 0)
    {
        TQObject::close();
        TQ_FOR_EACH_ENTRY(m_objects, t_entry)
        {
            TQObject *t_control = t_entry->getObject();
            if (t_control != nullptr)
                t_control->close();
        }
    }
    while (m_objects != nullptr)
    {
        TQObjectRef *t_entry = m_objects;
        // Unlinking the head moves m_objects on to the next entry or to null, which is what ends
        // the loop.
        t_entry->removeFromList(m_objects);
        delete t_entry;
    }
    TQCardDataFreeRing(m_saved_data);
    // Controls still in this ring were read by loadObjects and never joined a stack, so the card
    // owns them and must delete them. paste empties the ring for that reason.
    while (m_pickled_controls != nullptr)
    {
        TQControl *t_control = m_pickled_controls;
        t_control->removeFromList(m_pickled_controls);
        delete t_control;
    }
}

// ---- visiting ----

bool TQCard::visit(uint32_t options, uint32_t part, TQObjectVisitor *visitor)
{
    // Part 0 stands for each card. When another card is asked for, true lets the walk go on and
    // only skips this one.
    if (part != 0 && part != getId())
        return true;
    return TQObject::visit(options, part, visitor);
}

bool TQCard::visitChildren(uint32_t options, uint32_t part, TQObjectVisitor *visitor)
{
    // The first visit that returns false ends the walk, and the false goes up to the caller.
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    if (!t_entry->visit(options, part, visitor))
        return false;
    return true;
}

// ---- open and close ----

void TQCard::open()
{
    // The entries are resolved before anything opens, so that the loop below finds the controls
    // and entries without one are already gone.
    cleanObjectList();
    TQObject::open();
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQObject *t_control = t_entry->getObject();
        if (t_control == nullptr)
            continue;
        // A shared group can stand on another card as well, so its owner is set to the card that
        // is being opened before it opens.
        t_control->setOwner(this);
        t_control->open();
        // A shared group open on several cards is refreshed when the card's
        // font changes it; fonts come with their subsystem.
    }
    m_mouse_pressed = 0;
    // Focus is not kept from an earlier opening, while the default button starts out as the
    // designated one.
    m_key_focus = m_previous_key_focus = m_mouse_focus = nullptr;
    m_default_button = m_designated_default;
}

void TQCard::close()
{
    // Closing a closed card does nothing, so the count cannot drop below zero here.
    if (getOpenCount() == 0)
        return;
    TQStack *t_stack = getStackObject();
    // Focus is let go while the card and its controls are still open, so that their handlers can
    // run. Stacks shown in a pulldown mode or a later one skip this step.
    if (t_stack == nullptr || t_stack->getEffectiveMode() < kTQWindowModePulldown)
        focusOut();
    TQObject::close();
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQObject *t_control = t_entry->getObject();
        if (t_control != nullptr)
            t_control->close();
    }
    // With nested opens the card stays open after this call, and its entries must then keep their
    // handles.
    if (getOpenCount() == 0)
        dropHandles();
    m_default_button = m_designated_default = nullptr;
    // The tooltip forgets the card once tooltips exist.
}

// ---- the message path ----

TQMessageStatus TQCard::handle(uint32_t kind, TQNameRef message, TQParameter *parameters, TQObject *pass_from)
{
    // Remembers whether the handles were fetched just for this message, so that a closed card lets
    // them go again at the end.
    bool t_closed = getOpenCount() == 0;
    if (t_closed)
        cleanObjectList();
    // The card's own script comes first, then its backgrounds, then its owner. Without a pass_from
    // the message stays with the card itself and neither of the later steps runs.
    TQMessageStatus t_status = handleSelf(kind, message, parameters);
    bool t_passed = t_status == kTQMessageStatusPassed;
    if (pass_from != nullptr && m_objects != nullptr && IsPassedOrNotHandled(t_status))
    {
        bool t_group_passed = false;
        // From the top layer down.
        TQObjectRef *t_entry = m_objects->prevRef();
        for (;;)
        {
            TQObject *t_control = t_entry->getObject();
            // The group that passed the message on has already had its turn, so it is skipped;
            // asking it again would run its handler twice.
            if (IsBackground(t_control) && t_control != pass_from)
            {
                t_status = t_control->handle(kind, message, parameters, nullptr);
                if (t_status == kTQMessageStatusPassed)
                    t_group_passed = true;
                if (!IsPassedOrNotHandled(t_status))
                    break;
            }
            if (t_entry == m_objects)
                break;
            t_entry = t_entry->prevRef();
        }
        if (t_group_passed || (t_passed && t_status == kTQMessageStatusNotHandled))
            t_status = kTQMessageStatusPassed;
    }
    TQObject *t_owner = getOwner();
    if (pass_from != nullptr && t_owner != nullptr && IsPassedOrNotHandled(t_status))
    {
        // The card names itself as the sender, so the owner knows where the message came from and
        // can leave this card out.
        TQMessageStatus t_owner_status = t_owner->handle(kind, message, parameters, this);
        // A pass on the card followed by an owner without a handler stays a pass. In other cases
        // the owner's status is the result.
        if (!(t_status == kTQMessageStatusPassed && t_owner_status == kTQMessageStatusNotHandled))
            t_status = t_owner_status;
    }
    if (t_closed)
        dropHandles();
    // The first failing object is the one to report, so a valid one is left alone. Otherwise the
    // old handle is released and this card's handle is retained in its place.
    if (t_status == kTQMessageStatusError && (TQErrorObject == nullptr || !TQErrorObject->isValid()))
    {
        if (TQErrorObject != nullptr)
            TQErrorObject->release();
        TQErrorObject = getHandle() != nullptr ? getHandle()->retain() : nullptr;
    }
    return t_status;
}

// ---- the object list ----

TQControl *TQCard::entryControl(TQObjectRef *entry)
{
    TQControl *t_control = AsControl(entry->getObject());
    if (t_control != nullptr)
    {
        TQObject *t_owner = t_control->getOwner();
        // A control without an owner, or one whose owner is still the stack, is given to this
        // card. One owned by another card or a group keeps its owner.
        if (t_owner == nullptr || t_owner->getType() == kTQObjectTypeStack)
            t_control->setOwner(this);
    }
    return t_control;
}

TQObjectRef *TQCard::findObjectEntry(TQObject *control) const
{
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        // The cheap id test comes first. An entry with no handle yet matches by id alone, while a
        // handle must lead to this very control.
        if (t_entry->getId() != control->getId())
            continue;
        // The id may be cached by a control of the same id elsewhere.
        TQObjectHandle *t_handle = t_entry->getHandle();
        if (t_handle == nullptr || t_handle->get() == control)
            return t_entry;
    }
    return nullptr;
}

bool TQCard::hasControlId(uint32_t id) const
{
    // Compares ids alone and needs no resolved handles, so it also works on a closed card.
    // Controls nested in groups are not found.
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    if (t_entry->getId() == id)
        return true;
    return false;
}

bool TQCard::containsObject(uint32_t id, bool marked_only) const
{
    // With marked_only an unmarked card is refused first. After that, id 0 means no particular
    // control and accepts the card.
    if (marked_only && (getFlags() & kTQCardFlagMark) == 0)
        return false;
    return id == 0 || hasControlId(id);
}

void TQCard::replaceControlId(uint32_t old_id, uint32_t new_id)
{
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    if (t_entry->getId() == old_id)
    {
        // Only the first entry with the old id is changed, and the handle is left for a later bind
        // or resolve.
        t_entry->setId(new_id);
        return;
    }
}

void TQCard::rebindAll()
{
    // Entries that have no object are left as they are, since there is nothing to bind them to.
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQObject *t_control = t_entry->getObject();
        if (t_control != nullptr)
            t_entry->bind(t_control);
    }
}

// Fetches each entry's control anew and drops the entries whose control no longer exists. Lookups
// on a closed card, opening, cloning and deleting start with it, because handles may be missing or
// out of date.
void TQCard::cleanObjectList()
{
    if (m_objects == nullptr)
        return;
    TQObjectRef *t_entry = m_objects;
    // The last entry, the next one and the end test are all taken before the entry can be deleted.
    // Afterwards the entry's links are gone and the head may have moved.
    TQObjectRef *t_last = m_objects->prevRef();
    for (;;)
    {
        TQObjectRef *t_next = t_entry->nextRef();
        bool t_at_end = t_entry == t_last;
        t_entry->dropHandle();
        t_entry->resolve(this);
        if (t_entry->getObject() == nullptr)
        {
            // The focus fields are plain pointers to entries, so each one that names this entry is
            // cleared before it is freed.
            if (m_key_focus == t_entry)
                m_key_focus = nullptr;
            if (m_previous_key_focus == t_entry)
                m_previous_key_focus = nullptr;
            if (m_mouse_focus == t_entry)
                m_mouse_focus = nullptr;
            t_entry->removeFromList(m_objects);
            delete t_entry;
        }
        // Removing the sole remaining entry leaves the ring null, and t_next would then point at
        // freed memory.
        if (t_at_end || m_objects == nullptr)
            break;
        t_entry = t_next;
    }
}

void TQCard::dropHandles()
{
    // The entries keep their ids, so the next cleanObjectList can find the controls again.
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    t_entry->dropHandle();
}

// Clears the focus without sending messages and without taking the entry out. Losing the mouse
// focus also forgets the pressed button, since its release has no target any more.
void TQCard::forgetFocusOf(TQObject *control)
{
    TQObjectRef *t_entry = findObjectEntry(control);
    if (t_entry == nullptr)
        return;
    if (m_key_focus == t_entry)
        m_key_focus = nullptr;
    if (m_previous_key_focus == t_entry)
        m_previous_key_focus = nullptr;
    if (m_mouse_focus == t_entry)
    {
        m_mouse_focus = nullptr;
        m_mouse_pressed = 0;
    }
}

void TQCard::forgetDefaultButton(TQObject *button)
{
    // The current and the designated default are checked separately, as either one or both may
    // name the button that is going away.
    if (m_default_button == button)
        m_default_button = nullptr;
    if (m_designated_default == button)
        m_designated_default = nullptr;
}

void TQCard::propagateToControls(TQStack *stack, bool attach)
{
    // The entries are refreshed first so that the loop reaches the real controls; a closed card
    // gives the handles back at the end.
    cleanObjectList();
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQControl *t_control = AsControl(t_entry->getObject());
        if (t_control == nullptr)
            continue;
        if (attach)
            t_control->attachToStack(stack);
        else
            t_control->detachFromStack(stack);
    }
    if (getOpenCount() == 0)
        dropHandles();
}

// Puts a control on top of the card and hands back its entry, or null when there is no memory for
// one. On an open card the control is opened too, so that its open count matches the card's.
TQObjectRef *TQCard::addObject(TQControl *control)
{
    control->setOwner(this);
    TQObjectRef *t_entry = new (std::nothrow) TQObjectRef;
    if (t_entry == nullptr)
        return nullptr;
    t_entry->resolve(this);
    t_entry->bind(control);
    t_entry->appendToList(m_objects);
    // The control must be linked before its layer is announced, because the neighbour below is
    // read from the ring. A sole entry has no neighbour and passes null.
    if (getOpenCount() != 0)
    {
        control->open();
        // On top: nothing is in front of it.
        control->layerInserted(t_entry != m_objects ? entryControl(t_entry->prevRef()) : nullptr, nullptr);
    }
    return t_entry;
}

// Adds an entry from an id alone, as loadRecord does when the control hasn't been read yet. The
// control is bound later, by loadObjects or by resolving.
TQObjectRef *TQCard::appendObjectId(uint32_t id)
{
    TQObjectRef *t_entry = new (std::nothrow) TQObjectRef;
    if (t_entry == nullptr)
        return nullptr;
    t_entry->setId(id);
    t_entry->resolve(this);
    t_entry->appendToList(m_objects);
    return t_entry;
}

// The entry leaves the ring but is not freed, so the caller takes it over. Null means that the
// control isn't on this card.
TQObjectRef *TQCard::unlinkEntry(TQControl *control)
{
    TQObjectRef *t_entry = findObjectEntry(control);
    if (t_entry != nullptr)
        t_entry->removeFromList(m_objects);
    return t_entry;
}

bool TQCard::removeObject(TQControl *control, bool clear_focus)
{
    // False tells the caller that the control has no entry here, and nothing has been changed in
    // that case.
    TQObjectRef *t_entry = findObjectEntry(control);
    if (t_entry == nullptr)
        return false;
    // The roles are collected first, because both the saved bits and the clearing below need them
    // and the fields are gone afterwards.
    uint8_t t_focus = 0;
    if (m_key_focus == t_entry)
        t_focus |= kFocusKey;
    if (m_previous_key_focus == t_entry)
        t_focus |= kFocusPrevious;
    if (m_mouse_focus == t_entry)
        t_focus |= kFocusMouse;
    // Without clearing, the focus is remembered for a relayer that follows;
    // the fields never point at a freed entry.
    s_removed_focus = clear_focus ? 0 : t_focus;
    s_removed_control = clear_focus ? nullptr : control;
    if ((t_focus & kFocusKey) != 0)
        m_key_focus = nullptr;
    if ((t_focus & kFocusPrevious) != 0)
        m_previous_key_focus = nullptr;
    if ((t_focus & kFocusMouse) != 0)
    {
        m_mouse_focus = nullptr;
        // When a relayer follows, the pressed state stays, so a drag that moves the control
        // between layers isn't cut short.
        if (clear_focus)
            m_mouse_pressed = 0;
    }
    // The neighbours are read while the entry is still linked. At either end of the ring the link
    // wraps round, so null is passed there instead.
    if (getOpenCount() != 0)
        control->layerRemoved(t_entry != m_objects ? entryControl(t_entry->prevRef()) : nullptr,
                              t_entry->nextRef() != m_objects ? entryControl(t_entry->nextRef()) : nullptr);
    t_entry->removeFromList(m_objects);
    delete t_entry;
    if (getOpenCount() != 0)
    {
        // The control is closed once to balance the open that the card gave it, then goes back to
        // the card's owner so that it doesn't point at a card it has left.
        control->close();
        control->setOwner(getOwner());
    }
    return true;
}

// Creates a new entry for the control, gives the control to the card and to the stack's list, and
// places it in front of another. It doesn't open the control, so on an open card that is left to
// the caller.
void TQCard::insertControlBefore(TQControl *control, TQControl *before)
{
    TQObjectRef *t_entry = new (std::nothrow) TQObjectRef;
    if (t_entry == nullptr)
        return;
    t_entry->resolve(this);
    t_entry->bind(control);
    control->setOwner(this);
    TQStack *t_stack = getStackObject();
    if (t_stack != nullptr)
        t_stack->appendControl(control);
    TQObjectRef *t_before = before != nullptr ? findObjectEntry(before) : nullptr;
    // A null before, or one that isn't on this card, means the top layer. Going in front of the
    // head needs prependToList, since the head pointer itself must move.
    if (t_before == nullptr || m_objects == nullptr)
        t_entry->appendToList(m_objects);
    else if (t_before == m_objects)
        t_entry->prependToList(m_objects);
    else
        t_entry->spliceBefore(t_before);
}

// Moves the existing entry rather than making a new one, so focus fields that point at it stay
// valid.
void TQCard::moveControlBefore(TQControl *control, TQControl *before)
{
    TQObjectRef *t_entry = findObjectEntry(control);
    if (t_entry == nullptr || control == before)
        return;
    TQObjectRef *t_before = before != nullptr ? findObjectEntry(before) : nullptr;
    // The entry already stands there. The last entry's next is the head, because the ring is
    // closed, so being followed by the head doesn't count as standing in front of it.
    if (t_before != nullptr && t_entry->next() == t_before && t_before != m_objects)
        return;
    // The move would be to the top, where the last entry already is.
    if (t_before == nullptr && m_objects->prev() == t_entry)
        return;
    // If this was the sole entry, the head is null from here on, so it is tested again before
    // being compared.
    t_entry->removeFromList(m_objects);
    if (t_before == nullptr || m_objects == nullptr)
        t_entry->appendToList(m_objects);
    else if (t_before == m_objects)
        t_entry->prependToList(m_objects);
    else
        t_entry->spliceBefore(t_before);
}

// Takes the control off the card and off the stack's list, but neither closes nor deletes it.
// Focus fields naming the entry are cleared before the entry is freed.
void TQCard::removeControlEntry(TQControl *control)
{
    TQObjectRef *t_entry = findObjectEntry(control);
    if (t_entry == nullptr)
        return;
    if (m_key_focus == t_entry)
        m_key_focus = nullptr;
    if (m_previous_key_focus == t_entry)
        m_previous_key_focus = nullptr;
    if (m_mouse_focus == t_entry)
        m_mouse_focus = nullptr;
    t_entry->removeFromList(m_objects);
    delete t_entry;
    TQStack *t_stack = getStackObject();
    if (t_stack != nullptr)
        t_stack->removeControl(control);
}

void TQCard::insertGroupAtBackgroundNumber(TQGroup *group)
{
    // A number below 1 means that no position was recorded, and the group stays where it was put.
    int16_t t_number = group->getBackgroundNumber();
    if (t_number < 1)
        return;
    // Before the entry now at that position among the card's entries.
    int16_t t_position = 1;
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        if (t_position == t_number)
        {
            TQControl *t_before = AsControl(t_entry->getObject());
            if (t_before != group)
                moveControlBefore(group, t_before);
            return;
        }
        t_position++;
    }
}

// Takes a control out of its group or card and puts it at a layer, where groups and their children
// are counted together from 1 at the bottom. It returns false if the card is closed, or if the
// control belongs to a group or another card while relayering of grouped controls is off.
bool TQCard::relayer(TQControl *control, uint32_t layer)
{
    if (getOpenCount() == 0)
        return false;
    TQObject *t_owner = control->getOwner();
    TQGroup *t_old_group = AsGroup(t_owner);
    if (!g_relayergroupedcontrols && (t_old_group != nullptr || (t_owner != nullptr && t_owner->getType() ==
                                                                                          kTQObjectTypeCard &&
                                                                  t_owner != this)))
        return false;
    TQStack *t_stack = getStackObject();

    bool t_was_here = false;
    uint8_t t_focus = 0;
    if (t_old_group != nullptr)
        t_old_group->removeChild(control);
    else if (findObjectEntry(control) != nullptr)
    {
        t_was_here = true;
        // Kept open while it is out: the removal closes it once.
        control->open();
        (void)removeObject(control, false);
        // The static bits were written by the removal just above. They are used only if they
        // belong to this control.
        t_focus = s_removed_control == control ? s_removed_focus : 0;
        if (t_stack != nullptr)
            t_stack->removeControl(control);
    }

    // The card's controls in layer order, a group before its children; each
    // with the top-level entry that holds it.
    struct Position
    {
        TQControl *control;
        TQObjectRef *entry;
    };
    // The list is built after the control has been taken out, so the layers counted here are those
    // of the remaining controls.
    std::vector<Position> t_order;
    struct Walker
    {
        // Adds a control and then, for a group, its children at each depth. All of them carry the
        // same top-level entry.
        static void Add(std::vector<Position> &order, TQControl *control, TQObjectRef *entry)
        {
            order.push_back({control, entry});
            TQGroup *t_group = AsGroup(control);
            if (t_group != nullptr)
                TQ_FOR_EACH_CHILD(t_group->getFirstChild(), t_child)
            Add(order, t_child, entry);
        }
    };
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQControl *t_each = entryControl(t_entry);
        if (t_each != nullptr)
            Walker::Add(t_order, t_each, t_entry);
    }

    TQObjectRef *t_new_before = nullptr;  // null: at the top
    bool t_into_group = false;
    // Layer 1 or less goes to the bottom, and a layer more than one past the count goes to the
    // top. With three controls left, layer 5 gives 4 > 3 and so the top.
    if (layer < 2 || layer - 1 > t_order.size())
        t_new_before = layer < 2 ? m_objects : nullptr;
    else
    {
        // The control now at layer - 1 is the one to follow. For layer 3 that is index 1, the
        // second control, and the moved control lands right after it.
        Position &t_target = t_order[layer - 2];
        TQGroup *t_target_group = AsGroup(t_target.control);
        TQGroup *t_target_owner = AsGroup(t_target.control->getOwner());
        if (g_relayergroupedcontrols && (t_target_group != nullptr || t_target_owner != nullptr))
        {
            // Following a group means becoming its first child, because the group comes just
            // before its children in the order.
            if (t_target_group != nullptr)
                t_target_group->insertChild(control, t_target_group->getFirstChild());
            else
            {
                TQControl *t_after = static_cast<TQControl *>(t_target.control->next());
                // The children form a ring, so a next that is the first child means the target was
                // last. Null then puts the control at the end.
                t_target_owner->insertChild(control, t_after == t_target_owner->getFirstChild() ? nullptr : t_after);
            }
            t_into_group = true;
        }
        else
        {
            TQObjectRef *t_top = t_target.entry;
            // The target is either an entry of the card or a control inside a group, in which case
            // the entry belongs to the outermost group.
            bool t_is_top = entryControl(t_top) == t_target.control;
            TQObjectRef *t_following = t_top->nextRef() != m_objects ? t_top->nextRef() : nullptr;
            if (t_is_top)
                t_new_before = t_following;
            else
            {
                // A control may not split a group here, so it goes before or after it. Take A, a
                // group with two children, and B at layers 1 to 5: layer 5 reaches B's layer and
                // goes in front of B, after the group, while layer 4 goes in front of the group.
                uint32_t t_following_layer = 0;
                for (size_t i = 0; i < t_order.size(); i++)
                    if (t_following != nullptr && t_order[i].entry == t_following)
                    {
                        t_following_layer = uint32_t(i + 1);
                        break;
                    }
                t_new_before = t_following != nullptr && layer >= t_following_layer ? t_following : t_top;
            }
        }
    }

    if (!t_into_group)
    {
        // The old entry was freed by the removal, so the control gets a new one, and the
        // remembered focus is given to that.
        TQObjectRef *t_entry = new (std::nothrow) TQObjectRef;
        if (t_entry != nullptr)
        {
            t_entry->resolve(this);
            t_entry->bind(control);
            control->setOwner(this);
            if (t_stack != nullptr)
                t_stack->appendControl(control);
            // The same three cases as in insertControlBefore: at the end, at the head, or between
            // two entries.
            if (t_new_before == nullptr || m_objects == nullptr)
                t_entry->appendToList(m_objects);
            else if (t_new_before == m_objects)
                t_entry->prependToList(m_objects);
            else
                t_entry->spliceBefore(t_new_before);
            if (t_was_here)
            {
                if ((t_focus & kFocusKey) != 0)
                    m_key_focus = t_entry;
                if ((t_focus & kFocusPrevious) != 0)
                    m_previous_key_focus = t_entry;
                if ((t_focus & kFocusMouse) != 0)
                    m_mouse_focus = t_entry;
            }
        }
    }
    else if (t_was_here)
        forgetFocusOf(control);
    // The former group hears of the loss only after the control has its new place.
    if (t_old_group != nullptr)
        t_old_group->forgetChild(control);
    // The saved focus is used up. Cleared, it cannot be given to a control that is relayered
    // later.
    s_removed_focus = 0;
    s_removed_control = nullptr;
    // The layer system and the mouse position hear of it once they exist.
    return true;
}

// ---- focus ----

void TQCard::clearFocusFields()
{
    m_key_focus = m_previous_key_focus = m_mouse_focus = nullptr;
    m_mouse_pressed = 0;
}

// Ends the key focus and remembers it as the previous one. The result is true when there was
// nothing to unfocus, and otherwise tells whether the previous entry is still there after the
// control's focusOut, which may run scripts.
bool TQCard::unfocusCurrent()
{
    TQObjectRef *t_old = m_key_focus;
    m_previous_key_focus = t_old;
    // The field is cleared before focusOut runs, so a handler that sets a new focus isn't
    // overwritten afterwards.
    m_key_focus = nullptr;
    if (t_old == nullptr)
        return true;
    TQControl *t_control = AsControl(t_old->getObject());
    // A field lets its text focus go in its own focusOut.
    TellFocused(t_control, false);
    setState(false, kTQObjectStateFocused);
    if (t_control != nullptr)
        t_control->focusOut();
    return m_previous_key_focus != nullptr;
}

// Tells the interface, marks the card as focused and lets the control take the focus. It doesn't
// set m_key_focus, so its callers do that first.
void TQCard::focusEntry(TQObjectRef *entry)
{
    TQControl *t_control = AsControl(entry->getObject());
    TellFocused(t_control, true);
    setState(true, kTQObjectStateFocused);
    if (t_control != nullptr)
        (void)t_control->focusIn();
}

void TQCard::showDefaultButton()
{
    // A designated default button would show its default look exactly when
    // no current default is set; the card leaves the button's look to the
    // button's default property.
}

// Moves the key focus forward in layer order, wrapping round at the end. It returns false for a
// closed or empty card, or when the old focus entry vanished while it was being let go.
bool TQCard::focusNext(bool from_start)
{
    if (getOpenCount() == 0)
        return false;
    if (m_objects == nullptr)
    {
        m_key_focus = m_previous_key_focus = nullptr;
        return false;
    }
    // The search starts at the focused entry itself and not after it, because a group may have a
    // further child to go to before the focus leaves it.
    TQObjectRef *t_start = from_start || m_key_focus == nullptr ? m_objects : m_key_focus;
    m_default_button = nullptr;
    TQObjectRef *t_entry = t_start;
    do
    {
        TQControl *t_control = entryControl(t_entry);
        if (t_control != nullptr && t_control->focusNext(from_start))
        {
            // If the focus moves inside the same group, the entry is unchanged and must not be
            // unfocused.
            if (t_entry != m_key_focus)
            {
                bool t_had_focus = m_key_focus != nullptr;
                if (!unfocusCurrent() && t_had_focus)
                    return false;
                // A script that ran during the unfocusing may have set a focus of its own; that
                // one is then kept in the field.
                if (m_key_focus == nullptr)
                    m_key_focus = t_entry;
            }
            focusEntry(t_entry);
            showDefaultButton();
            return true;
        }
        t_entry = t_entry->nextRef();
    } while (t_entry != t_start);

    // A full round found no taker. The focused control may start again from its first place;
    // failing that, the card itself gets the focus message.
    TQControl *t_focused = m_key_focus != nullptr ? entryControl(m_key_focus) : nullptr;
    if (t_focused == nullptr || !t_focused->focusNext(true))
        (void)TQObjectSendMessage(this, kTQFocusInName, nullptr, true, false, false);
    showDefaultButton();
    return true;
}

bool TQCard::focusPrevious(bool from_start)
{
    if (getOpenCount() == 0)
        return false;
    if (m_objects == nullptr)
    {
        m_key_focus = m_previous_key_focus = nullptr;
        return false;
    }
    // The mirror of focusNext: without a focus, or from the start, it begins at the last entry,
    // the top layer, and goes down.
    TQObjectRef *t_start = from_start || m_key_focus == nullptr ? m_objects->prevRef() : m_key_focus;
    m_default_button = nullptr;
    TQObjectRef *t_entry = t_start;
    do
    {
        TQControl *t_control = entryControl(t_entry);
        if (t_control != nullptr && t_control->focusPrevious(from_start))
        {
            if (t_entry != m_key_focus)
            {
                bool t_had_focus = m_key_focus != nullptr;
                if (!unfocusCurrent() && t_had_focus)
                    return false;
                if (m_key_focus == nullptr)
                    m_key_focus = t_entry;
            }
            focusEntry(t_entry);
            showDefaultButton();
            return true;
        }
        t_entry = t_entry->prevRef();
    } while (t_entry != t_start);
    TQControl *t_focused = m_key_focus != nullptr ? entryControl(m_key_focus) : nullptr;
    // A full round found no taker, so the focused control gets one more try from its far end.
    // Unlike focusNext, the card is sent no message here.
    if (t_focused != nullptr)
        (void)t_focused->focusPrevious(true);
    showDefaultButton();
    return true;
}

void TQCard::focusIn()
{
    // The focus that focusOut put away is restored, which brings the same control back when a
    // window is activated again.
    if (m_previous_key_focus != nullptr && m_key_focus == nullptr)
    {
        m_key_focus = m_previous_key_focus;
        focusEntry(m_key_focus);
    }
    // Nothing was remembered, so the first control that accepts the focus gets it.
    if (m_key_focus == nullptr)
        (void)focusNext(true);
}

void TQCard::focusOut()
{
    if (m_key_focus == nullptr)
    {
        (void)TQObjectSendMessage(this, kTQFocusOutName, nullptr, true, false, false);
        // The card itself had the focus, so nothing is left for focusIn to restore. With a focused
        // control, unfocusCurrent keeps it as the previous one instead.
        m_previous_key_focus = nullptr;
        return;
    }
    (void)unfocusCurrent();
}

void TQCard::focusFirstControl(TQControl *control)
{
    if (m_objects == nullptr)
        return;
    TQControl *t_focused = m_key_focus != nullptr ? entryControl(m_key_focus) : nullptr;
    // The control asked for already has the focus, so no messages are sent.
    if (t_focused != nullptr && t_focused == control)
        return;
    if (m_key_focus != nullptr)
    {
        (void)unfocusCurrent();
        // A handler gave the focus to something else while the old one was let go, and that choice
        // stands.
        if (m_key_focus != nullptr)
            return;
    }
    m_default_button = nullptr;
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQControl *t_each = entryControl(t_entry);
        if (t_each != nullptr && t_each->acceptsFirstFocus(control))
        {
            m_key_focus = t_entry;
            focusEntry(t_entry);
            showDefaultButton();
            return;
        }
    }
    // No control accepted the first focus, so the card is left without a key focus.
    m_key_focus = nullptr;
}

namespace
{

// Follows the focused child down through nested groups to the control at the end. The result is
// null when a group on the way has no focused child.
TQControl *DescendFocus(TQControl *control, bool mouse)
{
    while (control != nullptr && control->getType() == kTQObjectTypeGroup)
    {
        TQGroup *t_group = static_cast<TQGroup *>(control);
        control = mouse ? t_group->getMouseFocusedChild() : t_group->getKeyFocusedChild();
    }
    return control;
}

}  // namespace

TQControl *TQCard::getKeyFocusedControl() const
{
    return m_key_focus != nullptr ? DescendFocus(AsControl(m_key_focus->getObject()), false) : nullptr;
}

// The entry on the card may be a group, so the answer is the innermost control under the mouse
// focus.
TQControl *TQCard::getMouseFocusedControl() const
{
    return m_mouse_focus != nullptr ? DescendFocus(AsControl(m_mouse_focus->getObject()), true) : nullptr;
}

// ---- lookups ----

bool TQCard::TakesPart(TQControl *control, int32_t type, int32_t filter)
{
    if (filter == kTQCardFilterAll)
        return true;
    bool t_group = control->getType() == kTQObjectTypeGroup;
    // Groups are looked at whatever the filter when groups are asked for; for other types the last
    // test decides whether to look inside a group.
    if (t_group && type == kTQObjectTypeGroup)
        return true;
    if (!t_group && filter != kTQCardFilterBackground)
        return true;
    // For a group this pairs the filter with its kind: the background filter enters background
    // groups, and the card filter enters the others.
    return (t_group && filter == kTQCardFilterBackground) == ((control->getFlags() & kTQGroupFlagNotBackground) == 0);
}

// Fills in the domain that a script left open. With legacy addressing on the stack, a plain field
// means a background field, while another control, such as a button, means one of the card. An
// explicit filter is kept.
int32_t TQCard::effectiveFilter(int32_t type, int32_t filter)
{
    if (type == kTQObjectTypeAnyControl || type == kTQObjectTypeMenu || filter != kTQCardFilterAll)
        return filter;
    TQStack *t_stack = getStackObject();
    if (t_stack == nullptr || !t_stack->getLegacyAddressing())
        return filter;
    return type == kTQObjectTypeField ? kTQCardFilterBackground : kTQCardFilterCard;
}

// Counts the controls of a type in layer order, groups included by way of their own count. With
// up_to given, the count stops at that control and true is returned, so r_count is then its
// number.
bool TQCard::countChildren(int32_t type, int32_t filter, TQObject *up_to, uint32_t &r_count, bool hc_rule)
{
    if (hc_rule)
        filter = effectiveFilter(type, filter);
    bool t_closed = getOpenCount() == 0;
    if (t_closed)
        cleanObjectList();
    // The count starts here and is carried from one control to the next, so the caller need not
    // clear it.
    r_count = 0;
    bool t_reached = false;
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQControl *t_control = AsControl(t_entry->getObject());
        if (t_control == nullptr || !TakesPart(t_control, type, filter))
            continue;
        if (t_control->countObjects(type, up_to, r_count))
        {
            t_reached = true;
            break;
        }
    }
    if (t_closed)
        dropHandles();
    return t_reached;
}

TQControl *TQCard::getChildByOrdinal(uint32_t n, int32_t type, int32_t filter)
{
    // Types up to the card are not controls, and ordinals start at 1, so both are refused before
    // the entries are touched.
    if (type <= kTQObjectTypeCard || n < 1)
        return nullptr;
    bool t_closed = getOpenCount() == 0;
    if (t_closed)
        cleanObjectList();
    // The number of matches still to pass over: 0 for the first control, 4 for the fifth.
    uint32_t t_remaining = n - 1;
    TQControl *t_found = nullptr;
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQControl *t_control = AsControl(t_entry->getObject());
        if (t_control == nullptr || !TakesPart(t_control, type, filter))
            continue;
        if (t_closed)
            t_control->setOwner(this);
        t_found = t_control->findByOrdinal(type, t_remaining);
        if (t_found != nullptr)
            break;
    }
    // A hit that is still owned by the stack is given to this card, as entryControl does for
    // direct entries.
    if (t_found != nullptr && t_found->getOwner() != nullptr && t_found->getOwner()->getType() == kTQObjectTypeStack)
        t_found->setOwner(this);
    if (t_closed)
        dropHandles();
    return t_found;
}

// Works on the entries as they are, without refreshing them, so getChildById does that around it.
// An entry is asked itself first, then a group is searched through its depth.
TQControl *TQCard::getChildByIdIn(uint32_t id, int32_t type, int32_t filter)
{
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQControl *t_control = AsControl(t_entry->getObject());
        if (t_control == nullptr || !TakesPart(t_control, type, filter))
            continue;
        TQControl *t_found = t_control->findById(type, id, false);
        if (t_found == nullptr && t_control->getType() == kTQObjectTypeGroup)
            t_found = static_cast<TQGroup *>(t_control)->findDeepById(type, id);
        if (t_found != nullptr)
        {
            if (t_found->getOwner() == nullptr || t_found->getOwner()->getType() == kTQObjectTypeStack)
                t_found->setOwner(this);
            // The stack's id cache takes the hit once it exists.
            return t_found;
        }
    }
    return nullptr;
}

TQControl *TQCard::getChild(uint32_t kind, TQStringRef text, int32_t type, int32_t filter)
{
    // The filter is settled once here, and countChildren is therefore told not to apply the rule
    // again.
    filter = effectiveFilter(type, filter);
    uint32_t t_count = 0;
    switch (kind)
    {
    case kTQChunkLast:
    case kTQChunkMiddle:
    case kTQChunkAny:
        (void)countChildren(type, filter, nullptr, t_count, false);
        if (t_count == 0)
            return nullptr;
        if (kind == kTQChunkLast)
            return getChildByOrdinal(t_count, type, filter);
        // Halves round towards the end: of five controls the middle is the third, and of four it
        // is the third as well.
        if (kind == kTQChunkMiddle)
            return getChildByOrdinal(t_count / 2 + 1, type, filter);
        // The random value is raised by 1, since ordinals start at 1.
        return getChildByOrdinal(uint32_t(TQRandomScaledInteger(int32_t(t_count))) + 1, type, filter);
    case kTQChunkById:
    {
        uint32_t t_id;
        // Text that isn't a whole unsigned number can't be an id, and the search ends without a
        // result.
        if (text == nullptr || !TQStringToUnsignedInteger(text, t_id))
            return nullptr;
        return getChildById(t_id, type, filter);
    }
    case kTQChunkByNameOrNumber:
    {
        uint32_t t_number;
        // Text that reads as a number is taken as an ordinal, so a control named 3 can't be
        // reached by that name here. Zero finds nothing.
        if (text != nullptr && TQStringToUnsignedInteger(text, t_number))
            return t_number == 0 ? nullptr : getChildByOrdinal(t_number, type, filter);
        return getChildByName(text, type, filter);
    }
    default:
        // The words from first to tenth follow one another in the enumeration, so the distance
        // from the first plus 1 is the ordinal.
        if (kind >= kTQChunkFirst && kind <= kTQChunkTenth)
            return getChildByOrdinal(kind - kTQChunkFirst + 1, type, filter);
        return nullptr;
    }
}

TQControl *TQCard::getChildById(uint32_t id, int32_t type, int32_t filter)
{
    bool t_closed = getOpenCount() == 0;
    if (t_closed)
        cleanObjectList();
    TQControl *t_found = getChildByIdIn(id, type, filter);
    // The editing card's controls are asked while a background is edited,
    // which comes with background editing.
    if (t_closed)
        dropHandles();
    return t_found;
}

TQControl *TQCard::getChildByName(TQStringRef name, int32_t type, int32_t filter)
{
    bool t_closed = getOpenCount() == 0;
    if (t_closed)
        cleanObjectList();
    // The first match from the bottom layer up wins, so of two controls with the same name the
    // lower one is found.
    TQControl *t_found = nullptr;
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQControl *t_control = AsControl(t_entry->getObject());
        if (t_control == nullptr || !TakesPart(t_control, type, filter))
            continue;
        t_found = t_control->findByName(type, name);
        if (t_found != nullptr)
            break;
    }
    if (t_found != nullptr && (t_found->getOwner() == nullptr || t_found->getOwner()->getType() == kTQObjectTypeStack))
        t_found->setOwner(this);
    if (t_closed)
        dropHandles();
    return t_found;
}

TQObject *TQCard::getControlAtPoint(int16_t x, int16_t y)
{
    if (m_objects != nullptr)
    {
        // The search runs from the top layer down, so the control in front gets the point. If none
        // claims it, the answer is the card itself.
        TQObjectRef *t_entry = m_objects->prevRef();
        for (;;)
        {
            TQControl *t_control = AsControl(t_entry->getObject());
            TQControl *t_found = t_control != nullptr ? t_control->findControlAt(x, y) : nullptr;
            if (t_found != nullptr)
                return t_found;
            if (t_entry == m_objects)
                break;
            t_entry = t_entry->prevRef();
        }
    }
    return this;
}

TQCard *TQCard::matchesName(int32_t type, TQStringRef name)
{
    // Returns itself for a match and null otherwise, which lets a search over cards use the result
    // directly.
    return type == kTQObjectTypeCard && TQObjectNameMatches(name, kTQObjectTypeCard, getName()) ? this : nullptr;
}

TQCard *TQCard::matchesId(int32_t type, uint32_t id, bool also_alt_id)
{
    // The alternative id counts only when the caller asks for it.
    return type == kTQObjectTypeCard && (id == getId() || (also_alt_id && id == getAltId())) ? this : nullptr;
}

// ---- backgrounds and card groups ----

bool TQCard::sendToBackgrounds(TQNameRef message, TQCard *other_card)
{
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQObject *t_group = t_entry->getObject();
        // A background that the other card also holds stays in view across the change, so no
        // message is sent for it.
        if (!IsBackground(t_group) || (other_card != nullptr && other_card->hasControlId(t_group->getId())))
            continue;
        if (TQObjectSendMessageWithInteger(this, message, int32_t(t_group->getId())) == kTQMessageStatusError)
            return false;
    }
    return true;
}

// For each background that the previous card did not show, the card is told first, then the group,
// then its controls. An error in a handler ends the walk with false.
bool TQCard::openBackgrounds(bool pre, TQCard *previous_card)
{
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQGroup *t_group = AsGroup(t_entry->getObject());
        if (!IsBackground(t_group) || (previous_card != nullptr && previous_card->hasControlId(t_group->getId())))
            continue;
        TQMessageStatus t_status = TQObjectSendMessageWithInteger(
            this, pre ? kTQPreOpenBackgroundName : kTQOpenBackgroundName, int32_t(t_group->getId()));
        if (t_status == kTQMessageStatusError)
            return false;
        t_status = pre ? TQObjectSendMessageIfHandled(t_group, kTQObjectHandlerPreOpenControl, kTQPreOpenControlName)
                       : TQObjectSendMessageIfHandled(t_group, kTQObjectHandlerOpenControl, kTQOpenControlName);
        if (t_status == kTQMessageStatusError || !t_group->sendOpenControl(pre))
            return false;
    }
    return true;
}

// The reverse order within each group: its controls hear of the closing first, then the group,
// then the card. The conditions stop at the first failure, so later messages aren't sent.
bool TQCard::closeBackgrounds(TQCard *next_card)
{
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQGroup *t_group = AsGroup(t_entry->getObject());
        if (!IsBackground(t_group) || (next_card != nullptr && next_card->hasControlId(t_group->getId())))
            continue;
        if (!t_group->sendCloseControl() ||
            TQObjectSendMessageIfHandled(t_group, kTQObjectHandlerCloseControl, kTQCloseControlName) ==
                kTQMessageStatusError ||
            TQObjectSendMessageWithInteger(this, kTQCloseBackgroundName, int32_t(t_group->getId())) ==
                kTQMessageStatusError)
            return false;
    }
    return true;
}

bool TQCard::openCardGroups(bool pre)
{
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQGroup *t_group = AsGroup(t_entry->getObject());
        // Backgrounds are left out because openBackgrounds deals with them, which keeps a group
        // from getting its messages twice.
        if (t_group == nullptr || IsBackground(t_group))
            continue;
        TQMessageStatus t_status =
            pre ? TQObjectSendMessageIfHandled(t_group, kTQObjectHandlerPreOpenControl, kTQPreOpenControlName)
                : TQObjectSendMessageIfHandled(t_group, kTQObjectHandlerOpenControl, kTQOpenControlName);
        if (t_status == kTQMessageStatusError || !t_group->sendOpenControl(pre))
            return false;
    }
    return true;
}

bool TQCard::closeCardGroups()
{
    if (m_objects == nullptr)
        return true;
    // Closing goes from the top layer down, the opposite of opening.
    TQObjectRef *t_entry = m_objects->prevRef();
    for (;;)
    {
        TQGroup *t_group = AsGroup(t_entry->getObject());
        if (t_group != nullptr && !IsBackground(t_group))
        {
            if (!t_group->sendCloseControl() ||
                TQObjectSendMessageIfHandled(t_group, kTQObjectHandlerCloseControl, kTQCloseControlName) ==
                    kTQMessageStatusError)
                return false;
        }
        if (t_entry == m_objects)
            break;
        t_entry = t_entry->prevRef();
    }
    return true;
}

// ---- copying, pasting, deleting ----

namespace
{

// Collects what the controls hold for this card, such as texts of fields that differ from card to
// card. A card that carries saved data hasn't had it given to its controls yet, so a copy of that
// ring is taken instead.
void GatherCardData(TQCard *card, TQCardData *&x_ring)
{
    if (card->getSavedCardData() != nullptr)
    {
        TQCardData *t_copy = TQCardDataCopyRing(card->getSavedCardData());
        if (t_copy != nullptr)
            t_copy->appendToList(x_ring);
        return;
    }
    TQ_FOR_EACH_ENTRY(card->getObjects(), t_entry)
    {
        TQControl *t_control = AsControl(t_entry->getObject());
        TQCardData *t_records = t_control != nullptr ? t_control->getCardData(card->getId(), true) : nullptr;
        if (t_records != nullptr)
            t_records->appendToList(x_ring);
    }
}

}  // namespace

// Makes a copy of the card for the target stack, or for the default stack if none is given. With
// new_ids the copy joins the stack. Without, it stays loose, keeps its controls' ids and carries
// the card data itself.
TQCard *TQCard::clone(bool new_ids, bool copy_controls, TQStack *target_stack)
{
    cleanObjectList();
    TQStack *t_target = target_stack != nullptr ? target_stack : TQStackGetDefault();
    TQCard *t_new = new (std::nothrow) TQCard(*this);
    if (t_new == nullptr)
        return nullptr;
    t_new->setOwner(t_target);
    TQStack *t_source_stack = getStackObject();

    TQCardData *t_gathered = nullptr;
    if (copy_controls && t_target != nullptr)
    {
        bool t_to_other = t_source_stack != t_target;
        GatherCardData(this, t_gathered);
        // Both rings have the same order, because the copy constructor made one from the other, so
        // the two pointers move together from an old entry to its copy.
        TQObjectRef *t_old = m_objects;
        TQObjectRef *t_copy = t_new->m_objects;
        while (t_old != nullptr && t_copy != nullptr)
        {
            TQControl *t_control = AsControl(t_old->getObject());
            // Within one stack a shared group is not copied. The new card's entry goes on naming
            // the same group.
            if (t_control != nullptr && !(IsSharedGroup(t_control) && !t_to_other))
            {
                TQControl *t_clone = t_control->clone(false, kTQCreationPlaceAsIs, false);
                if (t_clone != nullptr)
                {
                    t_clone->setOwner(t_new);
                    // Without new ids the copies keep theirs and stay out of
                    // the stack: they go with the card to its caller (a
                    // pickle). A shared group copied to another stack always
                    // joins it under a new id.
                    if (new_ids || IsSharedGroup(t_control))
                    {
                        t_clone->setId(t_target->allocateObjectId());
                        // The children need new ids too, or they would clash with those of the
                        // original group in the stack.
                        if (t_clone->getType() == kTQObjectTypeGroup)
                            static_cast<TQGroup *>(t_clone)->assignChildIds();
                        t_target->appendControl(t_clone);
                    }
                    else
                        t_clone->setId(t_control->getId());
                    // The copied entry still names the old control until its id and handle are set
                    // to the clone.
                    t_copy->setId(t_clone->getId());
                    t_copy->bind(t_clone);
                }
            }
            // The rings are closed, so reaching the head again is turned into null to end the
            // loop.
            t_old = t_old->nextRef() != m_objects ? t_old->nextRef() : nullptr;
            t_copy = t_copy->nextRef() != t_new->m_objects ? t_copy->nextRef() : nullptr;
        }
    }

    if (new_ids && t_target != nullptr)
    {
        if (!copy_controls)
        {
            // A new card like the current one: its background groups only.
            while (t_new->m_objects != nullptr)
            {
                TQObjectRef *t_entry = t_new->m_objects;
                t_entry->removeFromList(t_new->m_objects);
                delete t_entry;
            }
            // The background groups come from the target stack's current card and not from the
            // card being cloned. Without a current card the new one starts empty.
            TQCard *t_current = static_cast<TQCard *>(t_target->getCurrentCard());
            if (t_current != nullptr)
                TQ_FOR_EACH_ENTRY(t_current->m_objects, t_entry)
                {
                    if (!IsBackground(t_entry->getObject()))
                        continue;
                    TQObjectRef *t_copy = new (std::nothrow) TQObjectRef(*t_entry);
                    if (t_copy == nullptr)
                        continue;
                    t_copy->resolve(t_new);
                    t_copy->appendToList(t_new->m_objects);
                }
        }
        // The id must be in place before the card joins the stack and before the controls' data is
        // stored under it below.
        t_new->setId(t_target->allocateObjectId());
        t_target->addCard(t_new);
        if (copy_controls)
        {
            TQ_FOR_EACH_ENTRY(t_new->m_objects, t_entry)
            {
                TQControl *t_control = AsControl(t_entry->getObject());
                if (t_control == nullptr)
                    continue;
                // The gathered records carry the old card's id, and the controls take them over
                // under the new one. Data that goes to another stack is also bound to that stack.
                t_control->setCardData(t_gathered, t_new->getId());
                if (t_source_stack != t_target)
                    t_control->rebindCardData(t_target);
            }
        }
    }
    else if (t_gathered != nullptr)
    {
        // A card that is not added carries its data until it is placed.
        t_gathered->appendToList(t_new->m_saved_data);
        // The ring now belongs to the new card, so the pointer is cleared and the free below has
        // nothing to release.
        t_gathered = nullptr;
    }
    TQCardDataFreeRing(t_gathered);
    if (getOpenCount() == 0)
        dropHandles();
    return t_new;
}

void TQCard::copyCardData(TQCard *source)
{
    // Old saved data is dropped first, otherwise records of two cards would mix in one ring.
    TQCardDataFreeRing(m_saved_data);
    GatherCardData(source, m_saved_data);
}

// Hands the saved data over to the controls under this card's id, once the card has its place.
// What no control took is freed with the ring.
void TQCard::moveCardData(TQStack *target_stack)
{
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQControl *t_control = AsControl(t_entry->getObject());
        if (t_control == nullptr)
            continue;
        t_control->setCardData(m_saved_data, getId());
        if (target_stack != nullptr)
            t_control->rebindCardData(target_stack);
    }
    TQCardDataFreeRing(m_saved_data);
}

// Puts a loaded card into the default stack with new ids for itself and its controls. If there is
// no default stack, or it may not be modified, the card stays as it was and keeps its loaded
// controls.
void TQCard::paste()
{
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack == nullptr || t_stack->getCantModify())
        return;
    setId(t_stack->allocateObjectId());
    // The relabelling needs the card's new id, so it comes after setId and before the controls
    // join the stack.
    TQCardIdRelabelVisitor t_relabel(getId());
    (void)visit(0, 0, &t_relabel);
    setOwner(t_stack);
    // The controls read with the card go to the stack's ring below.
    while (m_pickled_controls != nullptr)
        m_pickled_controls->removeFromList(m_pickled_controls);
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQControl *t_control = AsControl(t_entry->getObject());
        if (t_control == nullptr)
            continue;
        t_control->setId(t_stack->allocateObjectId());
        t_control->setOwner(this);
        if (t_control->getType() == kTQObjectTypeGroup)
            static_cast<TQGroup *>(t_control)->assignChildIds();
        t_stack->appendControl(t_control);
        // The entry must take on the control's new id, since its old one was that of the saved
        // record.
        t_entry->bind(t_control);
        t_entry->resolve(this);
    }
    t_stack->addCard(this);
}

// ---- the stored record ----

uint32_t TQCard::saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version)
{
    // The tag goes first, because the reader picks the kind of object from it before it calls
    // loadRecord.
    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagCard, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // Old engines draw a card opaque only when its file says so; the card
    // itself keeps its flag word.
    bool t_old = version < kTQStackFileVersion2700;
    bool t_was_opaque = (getFlags() & kTQObjectFlagOpaque) != 0;
    // The flag is raised only while the base record is written, and the old value is put back
    // before the status is looked at, so a failed write doesn't leave it changed.
    if (t_old)
        setFlag(true, kTQObjectFlagOpaque);
    t_status = TQObject::saveRecord(handle, part, force_extended, version);
    if (t_old)
    {
        setFlag(t_was_opaque, kTQObjectFlagOpaque);
        setInk(3);
    }
    if (t_status == kTQStreamStatusSuccess)
        t_status = saveCustomPropertySets(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    // Cards of thousands of controls are common: the references go out in
    // batches, each laid out as the primitives would write it.
    constexpr size_t kReferenceSize = 5;
    // An entry takes 5 bytes, a tag and a 32-bit id, so a batch is 1280 bytes. A card of 600
    // controls writes two full batches and one of 440 bytes.
    uint8_t t_batch[kReferenceSize * 256];
    size_t t_fill = 0;
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        uint32_t t_id = t_entry->getId();
        // The block write doesn't know about the ids inside it, so each one is swapped here when
        // the stream asks for it.
        if (TQStreamByteSwap)
            t_id = __builtin_bswap32(t_id);
        t_batch[t_fill] = kTQRecordTagObjectRef;
        memcpy(t_batch + t_fill + 1, &t_id, 4);
        t_fill += kReferenceSize;
        // The buffer holds a whole number of entries, so it fills exactly and no entry is ever
        // split between two blocks.
        if (t_fill == sizeof(t_batch))
        {
            t_status = TQFileHandleWriteBlock(t_batch, 1, uindex_t(t_fill), handle);
            if (t_status != kTQStreamStatusSuccess)
                return t_status;
            t_fill = 0;
        }
    }
    if (t_fill != 0)
        t_status = TQFileHandleWriteBlock(t_batch, 1, uindex_t(t_fill), handle);
    return t_status;
}

// Reads the card's own record, its custom properties and then as many control references as
// follow. Only the ids are read here; the controls come later through loadObjects.
uint32_t TQCard::loadRecord(TQFileHandle *handle, uint32_t version)
{
    uint32_t t_status = TQObject::loadRecord(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    if (version < kTQStackFileVersion2700)
    {
        setFlag(true, kTQObjectFlagOpaque);
        setInk(3);
    }
    TQRectangle t_rect = getRect();
    // The card's top is set to 0 whatever the file says, while the other members of the rectangle
    // are kept.
    t_rect.y = 0;
    setRect(t_rect);
    t_status = loadCustomPropertySets(handle, version);
    while (t_status == kTQStreamStatusSuccess)
    {
        uint8_t t_tag;
        t_status = TQFileHandleReadUInt8(t_tag, handle);
        if (t_status != kTQStreamStatusSuccess)
            break;
        // No count is stored, so the first byte that isn't a reference tag ends the list. It
        // belongs to the next record, and stepping back one byte leaves it for that reader.
        if (t_tag != kTQRecordTagObjectRef)
            return TQFileHandleSeekCurrent(handle, -1);
        uint32_t t_id;
        t_status = TQFileHandleReadUInt32(t_id, handle);
        if (t_status != kTQStreamStatusSuccess)
            break;
        if (appendObjectId(t_id) == nullptr)
            return kTQStreamStatusError;
    }
    return t_status;
}

// Writes the controls' records in entry order, which loadObjects relies on to match each record
// with its reference.
uint32_t TQCard::saveObjects(TQFileHandle *handle, TQObject *part, uint32_t version)
{
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        // The reader expects one record per entry.
        TQObject *t_control = t_entry->getObject();
        if (t_control == nullptr)
            return kTQStreamStatusError;
        uint32_t t_status = t_control->saveRecord(handle, part, false, version);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
    return kTQStreamStatusSuccess;
}

// Reads one control for each entry that loadRecord made, in the same order. The controls join the
// card's own ring, which keeps ownership until paste.
uint32_t TQCard::loadObjects(TQFileHandle *handle, uint32_t version)
{
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        uint8_t t_tag;
        uint32_t t_status = TQFileHandleReadUInt8(t_tag, handle);
        TQControl *t_control = nullptr;
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQControlCreateForRecordTag(t_tag, t_control);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        t_control->setOwner(this);
        t_status = t_control->loadRecord(handle, version);
        if (t_status != kTQStreamStatusSuccess)
        {
            // The control isn't in a ring yet, so nobody else would free it.
            delete t_control;
            return t_status;
        }
        t_control->appendToList(m_pickled_controls);
        t_entry->bind(t_control);
    }
    return kTQStreamStatusSuccess;
}

// Tells whether the card may go. It is refused if it has no owner, if a script of its own is
// running, if it is protected and ask is set, or if its stack is editing a background.
bool TQCard::checkDeletable(bool ask)
{
    TQObject *t_owner = getOwner();
    TQStack *t_stack = t_owner != nullptr && t_owner->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(t_owner)
                                                                                         : nullptr;
    bool t_refused = t_owner == nullptr || getScriptDepth() != 0 || (ask && (getFlags() & kTQCardFlagCantDelete) != 0) ||
                     (t_stack != nullptr && t_stack->isEditingBackground());
    if (!t_refused)
    {
        TQ_FOR_EACH_ENTRY(m_objects, t_entry)
        {
            TQControl *t_control = AsControl(t_entry->getObject());
            // Shared groups outlive the card and aren't asked. Other controls are asked with true
            // even when the card was not, so their own protection still counts.
            if (t_control != nullptr && !IsSharedGroup(t_control) && !t_control->checkDeletable(true))
                return false;
        }
        return true;
    }
    TQStringRef t_name = nullptr;
    // The long name goes into the error. If it can't be had, the empty string is retained, so that
    // the release below is right in both cases.
    if (!getNameProperty(kTQPropertyLongName, false, t_name))
        t_name = TQValueRetain(kTQEmptyString);
    if (TQExecErrors != nullptr)
        TQExecErrors->addWithValue(kTQExecErrorObjectNotDeletable, 0, 0, t_name);
    TQValueRelease(t_name);
    return false;
}

// Sends the closing and deleting messages, takes the card out of its stack and schedules its
// controls for deletion. The messages come first, while scripts can still find the card and its
// controls.
bool TQCard::deleteObject(bool ask)
{
    if (!checkDeletable(ask))
        return false;
    cleanObjectList();
    // Selection and undo come with the edit tools.
    (void)closeCardGroups();
    (void)TQObjectSendMessage(this, kTQCloseCardName, nullptr, true, false, false);
    (void)TQObjectSendMessage(this, kTQDeleteCardName, nullptr, true, false, false);
    TQStack *t_stack = getStackObject();
    setFlag(true, 1);
    if (t_stack != nullptr)
        t_stack->removeCard(this);
    setFlag(false, 1);
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQControl *t_control = AsControl(t_entry->getObject());
        if (t_control == nullptr)
            continue;
        if (IsSharedGroup(t_control))
        {
            // An open shared group may still name this card as its owner, so it is given to the
            // stack before the card goes.
            if (t_control->getOpenCount() != 0 && t_control->getOwner() == this)
                t_control->setOwner(t_stack);
            continue;
        }
        // References to the control are removed before it leaves the stack and is scheduled, so
        // nothing goes on pointing at it.
        t_control->removeReferences();
        if (t_stack != nullptr)
            t_stack->removeControl(t_control);
        t_control->scheduleDeletion(false);
    }
    dropHandles();
    removeReferences();
    return TQObject::deleteObject(ask);
}

// ---- properties ----

uint32_t TQCard::getNumber()
{
    TQStack *t_stack = getStackObject();
    // Zero means that the card is in no stack; numbers of cards in a stack come from the stack
    // itself.
    return t_stack != nullptr ? t_stack->getCardNumber(this) : 0;
}

void TQCard::setNumber(uint32_t number)
{
    TQObject *t_owner = getOwner();
    if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeStack)
        static_cast<TQStack *>(t_owner)->moveCardToPosition(this, number);
}

namespace
{

// Climbs from the object through its owners as long as they are controls. One hidden group on the
// way hides what is inside it, and the climb ends at the card.
bool IsEffectivelyVisible(TQObject *object)
{
    for (TQObject *t_each = object; t_each != nullptr && t_each->isControl(); t_each = t_each->getOwner())
        if ((t_each->getFlags() & kTQObjectFlagVisible) == 0)
            return false;
    return true;
}

}  // namespace

// Unites the rectangles of the visible controls. Controls at 10,10 of 100 by 20 and at 50,40 of
// 100 by 20 give 10,10 with 140 by 50.
TQRectangle TQCard::computeFormattedRect()
{
    TQRectangle t_card = getRect();
    // Without visible controls the result is an empty rectangle in the middle: 320,240 for a card
    // of 640 by 480.
    TQRectangle t_rect = TQRectangleMake(int16_t(t_card.width / 2), int16_t(t_card.height / 2), 0, 0);
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQObject *t_control = t_entry->getObject();
        if (t_control == nullptr || !IsEffectivelyVisible(t_control))
            continue;
        // A zero width stands for nothing collected yet, so the middle point doesn't get into the
        // union with the first control.
        t_rect = t_rect.width != 0 ? TQRectangleUnion(t_rect, t_control->getRect()) : t_control->getRect();
    }
    return t_rect;
}

// Builds one line per control, with names or ids. The which argument takes backgrounds for 0,
// shared groups for 1 and groups for 2; any other value takes each entry, and 3 adds the contents
// of groups.
bool TQCard::getObjectList(TQExecContext &ctxt, uint32_t which, bool names, TQStringRef &r_text)
{
    cleanObjectList();
    TQListRef t_list = nullptr;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    bool t_ok = true;
    TQ_FOR_EACH_ENTRY(m_objects, t_entry)
    {
        TQControl *t_control = AsControl(t_entry->getObject());
        if (t_control == nullptr)
            continue;
        bool t_selected = which == 0   ? IsBackground(t_control)
                          : which == 1 ? IsSharedGroup(t_control)
                          : which == 2 ? AsGroup(t_control) != nullptr
                                       : true;
        if (!t_selected)
            continue;
        if (names)
        {
            TQStringRef t_name = nullptr;
            t_ok = t_control->getNameProperty(kTQPropertyShortName, false, t_name) && TQListAppend(t_list, t_name);
            // A name may have been fetched even if appending it failed, so it is released whenever
            // there is one.
            if (t_name != nullptr)
                TQValueRelease(t_name);
        }
        else
            t_ok = TQListAppendFormat(t_list, "%u", t_control->getId());
        if (t_ok && which == 3 && AsGroup(t_control) != nullptr)
        {
            TQStringRef t_nested = nullptr;
            t_ok = static_cast<TQGroup *>(t_control)->getControlList(ctxt, names, true, t_nested);
            // An empty group gives an empty text, which would put a blank line into the list if it
            // were appended.
            if (t_ok && !TQStringIsEmpty(t_nested))
                t_ok = TQListAppend(t_list, t_nested);
            if (t_nested != nullptr)
                TQValueRelease(t_nested);
        }
        if (!t_ok)
            break;
    }
    if (getOpenCount() == 0)
        dropHandles();
    // On success the list has been used up and r_text belongs to the caller. On any failure the
    // list is released here and the context is marked.
    if (t_ok && TQListCopyAsStringAndRelease(t_list, r_text))
        return true;
    TQValueRelease(t_list);
    ctxt.status = kTQExecStatusError;
    return false;
}

bool TQCard::getDefaultButtonProperty(TQExecContext &ctxt, TQStringRef &r_text)
{
    // The current default goes before the designated one. Moving the focus clears the current one,
    // and the designated button then shows through.
    TQObject *t_button = m_default_button != nullptr ? m_default_button : m_designated_default;
    if (t_button == nullptr)
    {
        r_text = TQValueRetain(kTQEmptyString);
        return true;
    }
    if (t_button->getNameProperty(kTQPropertyLongId, false, r_text))
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

// Finds the first button of a family that is highlighted on this card and describes it by domain
// and number, such as card button 3. The empty string means that none is highlighted, which is
// still a success.
bool TQCard::getSelectedButton(uint16_t family, bool background, TQStringRef &r_text)
{
    const int32_t t_filter = background ? kTQCardFilterBackground : kTQCardFilterCard;
    uint32_t t_count = 0;
    (void)countChildren(kTQObjectTypeButton, t_filter, nullptr, t_count, false);
    for (uint32_t n = 1; n <= t_count; n++)
    {
        TQControl *t_control = getChildByOrdinal(n, kTQObjectTypeButton, t_filter);
        if (t_control == nullptr || t_control->getType() != kTQObjectTypeButton)
            continue;
        TQButton *t_button = static_cast<TQButton *>(t_control);
        // The highlight is asked for with this card's id, since a button in a background may be
        // set on one card and not on another.
        if (t_button->getFamily() != family || t_button->getCardHilite(getId()) == 0)
            continue;
        // Numbered among the buttons of that kind on the stack's current card.
        TQStack *t_stack = getStackObject();
        TQCard *t_current = t_stack != nullptr ? static_cast<TQCard *>(t_stack->getCurrentCard()) : this;
        uint32_t t_number = 0;
        (void)(t_current != nullptr ? t_current : this)->countChildren(kTQObjectTypeButton, t_filter, t_button, t_number,
                                                                        false);
        return TQStringFormat(r_text, background ? "bkgnd button %u" : "card button %u", t_number);
    }
    r_text = TQValueRetain(kTQEmptyString);
    return true;
}

// ---- the relabel visitor ----

bool TQCardIdRelabelVisitor::relabel(TQObject *object, uint32_t shared_flag)
{
    TQControl *t_control = AsControl(object);
    if (t_control == nullptr || (object->getFlags() & shared_flag) != 0)
        return true;
    TQCardData *t_record = t_control->getCardData(0, false);
    if (t_record != nullptr)
        t_control->setCardData(t_record, m_card_id);
    TQCardDataFreeRing(t_record);
    return true;
}

bool TQCardIdRelabelVisitor::onButton(TQObject *object)
{
    // Unless sharedHilite.
    return relabel(object, 0x10000);
}

bool TQCardIdRelabelVisitor::onField(TQObject *object)
{
    // Unless sharedText.
    return relabel(object, 0x100000);
}

// ---- hidden properties ----

bool TQCardRefusesProperty(TQExecContext &ctxt, TQCard *card, TQStringRef name)
{
    (void)card;
    static const char *const s_hidden[] = {"vis",      "visible",     "hidden",  "inv",          "invisible",
                                           "enabled",  "disabled",    "traversalon", "shadow",   "locked",
                                           "lockloc",  "locklocation", "tooltip", "unicodetooltip"};
    for (const char *t_name : s_hidden)
        if (TQStringIsEqualToCString(name, t_name, kTQStringCompareCaseless))
        {
            ctxt.throwError(kTQExecErrorPropertyNotReadable, name);
            return true;
        }
    return false;
}

// ---- templates ----

bool TQControlTemplatesCreate()
{
    TQControlTemplatesDestroy();
    g_template_card = new (std::nothrow) TQCard;
    g_template_group = new (std::nothrow) TQGroup;
    g_template_button = new (std::nothrow) TQButton;
    g_template_field = new (std::nothrow) TQField;
    g_template_graphic = new (std::nothrow) TQGraphic;
    g_template_image = new (std::nothrow) TQImage;
    g_template_scrollbar = new (std::nothrow) TQScrollbar;
    g_template_eps = new (std::nothrow) TQEPS;
    g_template_audio_clip = new (std::nothrow) TQAudioClip;
    TQAudioClipInitialize(g_template_audio_clip);
    g_template_player = TQPlayerCreate();
    g_template_video_clip = new (std::nothrow) TQVideoClip;
    return g_template_video_clip != nullptr && g_template_audio_clip != nullptr && g_template_card != nullptr &&
           g_template_group != nullptr && g_template_button != nullptr &&
           g_template_field != nullptr && g_template_graphic != nullptr && g_template_image != nullptr &&
           g_template_scrollbar != nullptr && g_template_eps != nullptr && g_template_player != nullptr;
}

// Deleting null does nothing and each pointer is cleared after its delete, so this can run before
// the first creation and more than once.
void TQControlTemplatesDestroy()
{
    delete g_template_card;
    g_template_card = nullptr;
    delete g_template_group;
    g_template_group = nullptr;
    delete g_template_button;
    g_template_button = nullptr;
    delete g_template_graphic;
    g_template_graphic = nullptr;
    delete g_template_scrollbar;
    g_template_scrollbar = nullptr;
    delete g_template_field;
    g_template_field = nullptr;
    delete g_template_image;
    g_template_image = nullptr;
    delete g_template_eps;
    g_template_eps = nullptr;
    delete g_template_audio_clip;
    g_template_audio_clip = nullptr;
    delete g_template_player;
    g_template_player = nullptr;
    delete g_template_video_clip;
    g_template_video_clip = nullptr;
    // The lists of recent and pushed cards are emptied together with the templates.
    g_recent_cards.clear();
    TQPushedCardsClear(g_pushed_cards);
}

// The card settles its own font first and then hands it to its controls, along with whether it
// changed. Their results are not used, so the return value speaks of the card alone.
bool TQCard::updateFont(TQFont *font, bool changed)
{
    bool t_changed = TQObject::updateFont(font, changed);
    // The first entry is remembered, and the walk stops when the ring comes round to it again. An
    // empty ring skips the loop.
    for (TQObjectRef *t_entry = m_objects, *t_first = m_objects; t_entry != nullptr;)
    {
        if (TQControl *t_control = entryControl(t_entry))
            (void)t_control->passOwnerFont(getFont(), t_changed);
        t_entry = t_entry->nextRef();
        if (t_entry == t_first)
            break;
    }
    return t_changed;
}
