// The group: its children in layer order, their ids, bounds, lookups and the
// group's record.
#include "engine/objects/group/group.h"

#include "engine/render/redraw.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/control-properties.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/object/object-stream.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/redraw.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/random.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/list.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <algorithm>
#include <initializer_list>
#include <new>

TQGroup *g_template_group = nullptr;

namespace
{

// The any-control type counts as a match too, so a search for any control can stop at a group
// itself as well as at what it holds.
bool IsGroupType(int32_t type)
{
    return type == kTQObjectTypeGroup || type == kTQObjectTypeAnyControl;
}

}  // namespace

// Starts with the default scrollbar width and with an empty label, never a null one, so later code
// can release or encode m_label without a test.
TQGroup::TQGroup() : m_scrollbar_width(g_default_scrollbar_width), m_label(TQValueRetain(kTQEmptyString))
{
    setFlag(false, kTQObjectFlagShowBorder | kTQObjectFlagOpaque);
    setFlag(true, kTQGroupInitialFlags);
    TQControlMargins t_margins{false, g_default_control_margin, 0, 0, 0};
    // Calls the base version on purpose: the group's own setMargins goes on to marginsChanged,
    // which computes bounds and updates scrollbars, work that has no place in an object still
    // being built.
    TQControl::setMargins(t_margins);
}

// Makes a deep copy: children and scrollbars are duplicated and owned by the new group, while the
// label is shared through a retained reference. Of the group options the clip setting alone is
// carried over, so a copy made while updates were locked does not start out locked.
TQGroup::TQGroup(const TQGroup &source, bool keep_ids)
    : TQControl(source),
      m_h_scroll(source.m_h_scroll),
      m_v_scroll(source.m_v_scroll),
      m_scrollbar_width(source.m_scrollbar_width),
      m_label(TQValueRetain(source.m_label)),
      m_content_rect(source.m_content_rect),
      m_group_options(uint8_t(source.m_group_options & kTQGroupOptionClipsToRect))
{
    TQ_FOR_EACH_CHILD(source.m_children, t_child)
    {
        TQControl *t_copy;
        // With keep_ids, nested groups go through this constructor again so that their own
        // children keep their ids as well; clone would call it with keep_ids false and lose them
        // one level down.
        if (t_child->getType() == kTQObjectTypeGroup && keep_ids)
            t_copy = new (std::nothrow) TQGroup(*static_cast<TQGroup *>(t_child), true);
        else
            t_copy = t_child->clone(false, kTQCreationPlaceAsIs, false);
        // A copy that could not be made is left out.
        if (t_copy == nullptr)
            continue;
        // Copied ids repeat those of the source, so such a copy is not fit to live beside its
        // source in one stack, where lookups by id would find two objects.
        if (keep_ids)
            t_copy->setId(t_child->getId());
        // The owner is set before the child is linked, so no child in the ring lacks its owner.
        t_copy->setOwner(this);
        t_copy->appendToList(m_children);
    }
    // A scrollbar that could not be copied is left out, its flag with it.
    if (source.m_v_scrollbar != nullptr)
    {
        TQControl *t_copy = source.m_v_scrollbar->clone(false, kTQCreationPlaceAsIs, false);
        if (t_copy != nullptr)
            adoptScrollbar(t_copy, true);
        else
            setFlag(false, kTQControlFlagVScrollbar);
    }
    if (source.m_h_scrollbar != nullptr)
    {
        TQControl *t_copy = source.m_h_scrollbar->clone(false, kTQCreationPlaceAsIs, false);
        if (t_copy != nullptr)
            adoptScrollbar(t_copy, false);
        else
            setFlag(false, kTQControlFlagHScrollbar);
    }
}

// The scrollbars are not in the child ring, so they have to be deleted apart from it; the label
// reference and the handle to the mouse child are given up as well.
TQGroup::~TQGroup()
{
    for (TQControl *t_scrollbar : {m_v_scrollbar, m_h_scrollbar})
        if (t_scrollbar != nullptr)
        {
            // The link back to this group is cut before the scrollbar is deleted, so its
            // destruction has no half-destroyed group to refer to.
            static_cast<TQScrollbar *>(t_scrollbar)->setEmbeddingOwner(nullptr);
            delete t_scrollbar;
        }
    m_v_scrollbar = m_h_scrollbar = nullptr;
    TQValueRelease(m_label);
    while (m_children != nullptr)
    {
        TQControl *t_child = m_children;
        // Taken out of the ring before it is deleted. The removal also moves m_children on, so the
        // head never points at a freed control and becomes null after the last one.
        t_child->removeFromList(m_children);
        delete t_child;
    }
    if (m_mouse_focused_child != nullptr)
        m_mouse_focused_child->release();
}

// Stops at the first child whose visit returns false and hands that on, so a visitor can end a
// walk from any depth. The group's own scrollbars are not visited, as they are not children.
bool TQGroup::visitChildren(uint32_t options, uint32_t part, TQObjectVisitor *visitor)
{
    TQ_FOR_EACH_CHILD(m_children, t_child)
    if (!t_child->visit(options, part, visitor))
        return false;
    return true;
}

// The base is opened first, since the test of the open count below depends on it. Children and
// scrollbars are opened on each call, so their counts rise along with the group's.
void TQGroup::open()
{
    TQControl::open();
    TQ_FOR_EACH_CHILD(m_children, t_child)
    t_child->open();
    for (TQControl *t_scrollbar : {m_v_scrollbar, m_h_scrollbar})
        if (t_scrollbar != nullptr)
            t_scrollbar->open();
    // Runs on the first open alone; a further open must not wipe the focus of a group already in
    // use. Bounds come before the scrollbars because the layout reads the rectangle that
    // computeChildBounds may change.
    if (getOpenCount() == 1)
    {
        m_mouse_pressed_in_child = false;
        m_key_focused_child = m_last_key_focused_child = m_key_target_child = nullptr;
        (void)computeChildBounds(false);
        layoutScrollbars();
    }
}

void TQGroup::close()
{
    // Without this test an unmatched close would still reach the children and scrollbars and upset
    // their counts against the group's.
    if (getOpenCount() == 0)
        return;
    // The reverse of open: children and scrollbars are closed while the group itself is still
    // open, and the base comes last.
    TQ_FOR_EACH_CHILD(m_children, t_child)
    t_child->close();
    for (TQControl *t_scrollbar : {m_v_scrollbar, m_h_scrollbar})
        if (t_scrollbar != nullptr)
            t_scrollbar->close();
    TQControl::close();
}

bool TQGroup::deleteObject(bool ask)
{
    // The check covers the whole subtree before anything is changed, so a refusal deep inside
    // leaves the group as it was.
    if (!checkDeletable(ask))
        return false;
    return TQControl::deleteObject(ask);
}

void TQGroup::removeReferences()
{
    // The menu-bar group handles come with menus.
    TQ_FOR_EACH_CHILD(m_children, t_child)
    t_child->removeReferences();
    TQControl::removeReferences();
}

void TQGroup::scheduleDeletion(bool part_of_deleted_parent)
{
    // Children are passed true, which marks them as going because their parent goes and not by a
    // request of their own.
    TQControl::scheduleDeletion(part_of_deleted_parent);
    TQ_FOR_EACH_CHILD(m_children, t_child)
    t_child->scheduleDeletion(true);
}

bool TQGroup::checkDeletable(bool ask)
{
    // Refuses a group without an owner and one whose script is running. The cant-delete flag
    // counts just when ask is true, so a caller passing false overrides the flag but not the other
    // two conditions.
    if (getOwner() == nullptr || getScriptDepth() != 0 || (ask && (getFlags() & kTQGroupFlagCantDelete) != 0))
    {
        TQStringRef t_name = nullptr;
        // If the long name cannot be made, the error is still reported with an empty name. Either
        // way t_name holds one reference, which is released below.
        if (!getNameProperty(kTQPropertyLongName, false, t_name))
            t_name = TQValueRetain(kTQEmptyString);
        if (TQExecErrors != nullptr)
            TQExecErrors->addWithValue(kTQExecErrorObjectNotDeletable, 0, 0, t_name);
        TQValueRelease(t_name);
        return false;
    }
    // One child that refuses, at whatever depth, keeps the whole group from being deleted.
    TQ_FOR_EACH_CHILD(m_children, t_child)
    if (!t_child->checkDeletable(ask))
        return false;
    return true;
}

// Copies without keeping ids. Returns null if the memory is not available; when place is false the
// copy is returned unplaced, for the caller to insert.
TQControl *TQGroup::clone(bool place, uint32_t creation_code, bool hidden)
{
    TQGroup *t_copy = new (std::nothrow) TQGroup(*this, false);
    if (t_copy == nullptr)
        return nullptr;
    if (place)
    {
        t_copy->placeNew(creation_code, hidden);
        // The message goes to the card that is current after the placing. Its result is ignored,
        // so an error in a handler does not undo the clone.
        TQCard *t_card = static_cast<TQCard *>(getStackCurrentCard());
        if (t_card != nullptr)
            (void)TQObjectSendMessage(t_card, kTQNewBackgroundName, nullptr, true, false, false);
    }
    return t_copy;
}

// ---- finding and counting ----

TQControl *TQGroup::findByOrdinal(int32_t type, uint32_t &x_remaining)
{
    if (IsGroupType(type))
    {
        // The group is counted before its children, so numbering runs from the outside in.
        // x_remaining is shared by reference through the recursion: for type group and a start of
        // 1, this group lowers it to 0 and the first nested group is returned.
        if (x_remaining == 0)
            return this;
        x_remaining--;
    }
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        TQControl *t_found = t_child->findByOrdinal(type, x_remaining);
        if (t_found != nullptr)
            return t_found;
    }
    return nullptr;
}

TQControl *TQGroup::findByName(int32_t type, TQStringRef name)
{
    // Asks the base with the group type and not with the type given, which may be the any-control
    // one. A match on the group itself wins over a child of the same name.
    TQControl *t_self = IsGroupType(type) ? TQControl::findByName(kTQObjectTypeGroup, name) : nullptr;
    if (t_self != nullptr)
        return t_self;
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        TQControl *t_found = t_child->findByName(type, name);
        if (t_found != nullptr)
            return t_found;
    }
    return nullptr;
}

// With also_alt_id false the search stops at the group itself, except for images, which are looked
// for among the children in either case. findDeepById exists for a full search by plain id.
TQControl *TQGroup::findById(int32_t type, uint32_t id, bool also_alt_id)
{
    if (IsGroupType(type) && (getId() == id || (also_alt_id && getAltId() == id)))
        return this;
    if (!also_alt_id && type != kTQObjectTypeImage)
        return nullptr;
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        TQControl *t_found = t_child->findById(type, id, also_alt_id);
        if (t_found != nullptr)
            return t_found;
    }
    return nullptr;
}

// Adds to x_count and returns true when the count has reached stop_at, so that outer levels stop
// as well. With a null stop_at it runs through the whole subtree.
bool TQGroup::countObjects(int32_t type, TQObject *stop_at, uint32_t &x_count)
{
    if (type == kTQObjectTypeCard)
    {
        // Only the cards that hold the group count.
        TQStack *t_stack = getStackObject();
        if (t_stack != nullptr)
            for (TQCard *t_card = static_cast<TQCard *>(t_stack->getCards()); t_card != nullptr;)
            {
                if (t_card->hasControlId(getId()))
                    x_count++;
                // Tested after the card was counted, so stop_at itself is included when it holds
                // the group.
                if (t_card == stop_at)
                    break;
                t_card = static_cast<TQCard *>(t_card->next());
                // The cards form a ring, so coming back to its head ends the walk.
                if (t_card == static_cast<TQCard *>(t_stack->getCards()))
                    break;
            }
        return true;
    }
    if (IsGroupType(type))
        x_count++;
    // The group has been counted already at this point, so stopping at the group includes it but
    // none of its children.
    if (stop_at == this)
        return true;
    TQ_FOR_EACH_CHILD(m_children, t_child)
    if (t_child->countObjects(type, stop_at, x_count))
        return true;
    return false;
}

void TQGroup::attachToStack(TQStack *stack)
{
    TQ_FOR_EACH_CHILD(m_children, t_child)
    t_child->attachToStack(stack);
}

void TQGroup::detachFromStack(TQStack *stack)
{
    TQ_FOR_EACH_CHILD(m_children, t_child)
    t_child->detachFromStack(stack);
}

// Gathers the records that the children return for one card into a single list. Children that
// return none are passed over, and the result is null if no child has any.
TQCardData *TQGroup::getCardData(uint32_t card_id, bool keep)
{
    TQCardData *t_ring = nullptr;
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        TQCardData *t_records = t_child->getCardData(card_id, keep);
        if (t_records != nullptr)
            t_records->appendToList(t_ring);
    }
    return t_ring;
}

// The list is passed by reference from child to child, so whatever one child does to its head is
// what the next child sees.
void TQGroup::setCardData(TQCardData *&x_records, uint32_t card_id)
{
    TQ_FOR_EACH_CHILD(m_children, t_child)
    t_child->setCardData(x_records, card_id);
}

void TQGroup::tidyCardData()
{
    TQ_FOR_EACH_CHILD(m_children, t_child)
    t_child->tidyCardData();
}

void TQGroup::rebindCardData(TQStack *stack)
{
    // Children are rebound before the group's own base part.
    TQ_FOR_EACH_CHILD(m_children, t_child)
    t_child->rebindCardData(stack);
    TQControl::rebindCardData(stack);
}

// ---- children ----

TQControl *TQGroup::getChildren()
{
    // Reading the children has a side effect: the group's position among the current card's
    // backgrounds is refreshed first. Without a current card, or if the count fails, the old
    // number stays. The methods here walk m_children directly and so skip that work.
    TQCard *t_card = static_cast<TQCard *>(getStackCurrentCard());
    if (t_card != nullptr)
    {
        uint32_t t_count = 0;
        if (t_card->countChildren(kTQObjectTypeGroup, kTQObjectTypeBackground, this, t_count, false))
            m_background_number = int16_t(t_count);
    }
    return m_children;
}

// The child is held through a handle and not by a bare pointer, because it may be deleted while it
// has the mouse; get then gives null. What comes back is tested again to be a control before the
// cast.
TQControl *TQGroup::getMouseFocusedChild() const
{
    TQObject *t_child = m_mouse_focused_child != nullptr ? m_mouse_focused_child->get() : nullptr;
    return t_child != nullptr && t_child->isControl() ? static_cast<TQControl *>(t_child) : nullptr;
}

// Takes over a whole ring at once and makes this group the owner of each control in it. A ring
// held before is neither deleted nor given another owner here, and no bounds are computed;
// makeFromControls does that step itself.
void TQGroup::setChildren(TQControl *ring)
{
    m_children = ring;
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        t_child->setOwner(this);
        t_child->layerResetAttributes();
    }
}

void TQGroup::appendChild(TQControl *control)
{
    control->setOwner(this);
    control->appendToList(m_children);
    (void)computeChildBounds(false);
    if (getOpenCount() != 0)
    {
        // Brings the child up to the group's open count. If the group has been opened twice, a
        // closed control is opened twice, so that the group's later closes balance out for the
        // child too.
        while (control->getOpenCount() < getOpenCount())
            control->open();
        control->layerResetAttributes();
        control->layerRedrawAll();
    }
}

// A null before puts the control last. When before is the head, the control is prepended so that
// m_children moves to it; a plain splice would put it in the ring but leave the head as it was,
// which in a ring makes it the last child.
void TQGroup::insertChild(TQControl *control, TQControl *before)
{
    control->setOwner(this);
    if (before == nullptr || m_children == nullptr)
        control->appendToList(m_children);
    else if (before == m_children)
        control->prependToList(m_children);
    else
        control->spliceBefore(before);
    (void)computeChildBounds(false);
    // The native layer is told of the new place once layers exist.
}

// Returns without touching the ring when the control is already in the wanted place: directly in
// front of before, or last when before is null. The head is left out of the first test, since in a
// ring the last child also has the head as its next.
void TQGroup::relayerChild(TQControl *control, TQControl *before)
{
    if (control == before || (before != nullptr && before != m_children && control->next() == before) ||
        (before == nullptr && m_children != nullptr && m_children->prev() == control))
        return;
    control->removeFromList(m_children);
    insertChild(control, before);
}

// Unlinks without deleting, so the control passes to the caller. The focus pointers are cleared
// right after, because they would otherwise go on naming a control that is no longer a child.
void TQGroup::removeChild(TQControl *control)
{
    control->removeFromList(m_children);
    forgetChild(control);
    (void)computeChildBounds(false);
}

// Like removeChild, but the control stays with the stack as its new owner. The focus is forgotten
// on request, and then just for an open group.
void TQGroup::detachChild(TQControl *control, bool forget)
{
    control->removeFromList(m_children);
    if (getOpenCount() != 0)
    {
        control->close();
        if (forget)
            forgetChild(control);
    }
    TQStack *t_stack = getStackObject();
    control->setOwner(t_stack);
    (void)computeChildBounds(false);
}

void TQGroup::makeFromControls(TQControl *ring, TQObject *target)
{
    TQStack *t_target_stack = target != nullptr ? target->getStackObject() : nullptr;
    // The id is taken while the group still belongs to its old place: once setOwner has run,
    // getStackObject would follow the new owner and the two stacks could no longer be told apart.
    // A move within one stack keeps the id.
    if (t_target_stack != nullptr && t_target_stack != getStackObject())
        setId(t_target_stack->allocateObjectId());
    setOwner(target);
    // Children first, then their bounds, then the placing, so the group is placed with the
    // rectangle that encloses them.
    setChildren(ring);
    (void)computeChildBounds(false);
    placeNew(kTQCreationPlaceAsIs, false);
    TQObject *t_owner = getOwner();
    if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeCard)
        static_cast<TQCard *>(t_owner)->insertGroupAtBackgroundNumber(this);
}

// Clears the references to a control that is leaving, then climbs. If the control had the key
// focus here, this group has just lost its focus too, so the same is done in the owner with this
// group as the control, until an owner is not a group or did not have the focus there.
void TQGroup::forgetChild(TQControl *control)
{
    TQGroup *t_group = this;
    TQControl *t_control = control;
    for (;;)
    {
        TQControl *t_mouse = t_group->getMouseFocusedChild();
        // The second half of the test deals with a null control: it then drops a mouse handle
        // whose object no longer exists.
        if ((t_control != nullptr && t_mouse == t_control) || (t_control == nullptr && t_mouse == nullptr))
        {
            if (t_group->m_mouse_focused_child != nullptr)
                t_group->m_mouse_focused_child->release();
            t_group->m_mouse_focused_child = nullptr;
            t_group->m_mouse_pressed_in_child = false;
        }
        if (t_group->m_last_key_focused_child == t_control)
            t_group->m_last_key_focused_child = nullptr;
        if (t_group->m_key_target_child == t_control)
            t_group->m_key_target_child = nullptr;
        // Ends the climb when the key focus lay elsewhere; the groups further out are then not
        // affected by the removal.
        if (t_control == nullptr || t_group->m_key_focused_child != t_control)
            return;
        t_group->m_key_focused_child = nullptr;
        t_group->setState(false, kTQObjectStateFocused);
        TQObject *t_owner = t_group->getOwner();
        if (t_owner == nullptr)
            return;
        if (t_owner->getType() == kTQObjectTypeCard)
        {
            // A card keeps a focus record of its own, so it is told about the group and the climb
            // ends there.
            static_cast<TQCard *>(t_owner)->forgetFocusOf(t_group);
            return;
        }
        if (t_owner->getType() != kTQObjectTypeGroup)
            return;
        t_control = t_group;
        t_group = static_cast<TQGroup *>(t_owner);
    }
}

// Gives ids from the stack to controls that still have 0 and leaves the others alone, so it can be
// run again without changing anything. The group's own id is not touched, and without a stack
// nothing is done.
void TQGroup::assignChildIds()
{
    TQStack *t_stack = getStackObject();
    if (t_stack == nullptr)
        return;
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        if (t_child->getId() == 0)
            t_child->setId(t_stack->allocateObjectId());
        if (t_child->getType() == kTQObjectTypeGroup)
            static_cast<TQGroup *>(t_child)->assignChildIds();
    }
}

// Sends to the nested groups but not to this one, whose message is up to the caller. A group gets
// its message before the groups inside it; an error ends the walk, so later siblings get none.
bool TQGroup::sendOpenControl(bool pre)
{
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        if (t_child->getType() != kTQObjectTypeGroup)
            continue;
        TQGroup *t_group = static_cast<TQGroup *>(t_child);
        TQMessageStatus t_status =
            pre ? TQObjectSendMessageIfHandled(t_group, kTQObjectHandlerPreOpenControl, kTQPreOpenControlName)
                : TQObjectSendMessageIfHandled(t_group, kTQObjectHandlerOpenControl, kTQOpenControlName);
        if (t_status == kTQMessageStatusError || !t_group->sendOpenControl(pre))
            return false;
    }
    return true;
}

bool TQGroup::sendCloseControl()
{
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        if (t_child->getType() != kTQObjectTypeGroup)
            continue;
        TQGroup *t_group = static_cast<TQGroup *>(t_child);
        // The inner groups are told before the one that contains them, the reverse of
        // sendOpenControl.
        if (!t_group->sendCloseControl() ||
            TQObjectSendMessageIfHandled(t_group, kTQObjectHandlerCloseControl, kTQCloseControlName) ==
                kTQMessageStatusError)
            return false;
    }
    return true;
}

// ---- lookups ----

TQControl *TQGroup::findChildByOrdinal(uint32_t chunk, int32_t type)
{
    uint32_t t_index;
    // Values 11 to 20 are positions counted from 0 after the subtraction: 11 gives the first match
    // and 13 gives index 2, the third.
    if (chunk >= 11 && chunk <= 20)
        t_index = chunk - 11;
    else if (chunk == 21 || chunk == 24 || chunk == 25)
    {
        uint32_t t_count = 0;
        (void)countObjects(type, nullptr, t_count);
        // countObjects counts this group as well when groups are asked for, but the search below
        // starts at its children, so one is taken off.
        if (type == kTQObjectTypeGroup && t_count > 0)
            t_count--;
        if (t_count == 0)
            return nullptr;
        if (chunk == 21)
            t_index = t_count - 1;
        else if (chunk == 24)
            t_index = t_count / 2;
        else
            t_index = uint32_t(TQRandomScaledInteger(int32_t(t_count)));
    }
    else
        return nullptr;
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        // t_index is lowered by each child for the matches it passes over, so the position runs on
        // across siblings and through nested groups.
        TQControl *t_found = t_child->findByOrdinal(type, t_index);
        if (t_found != nullptr)
            return t_found;
    }
    return nullptr;
}

TQControl *TQGroup::findChildById(uint32_t id, int32_t type)
{
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        // Passing true for the alternative id is what makes nested groups search their own
        // children; with false they would stop at themselves for most types.
        TQControl *t_found = t_child->findById(type, id, true);
        if (t_found != nullptr)
            return t_found;
    }
    return nullptr;
}

TQControl *TQGroup::findChildByNameOrNumber(TQStringRef name, int32_t type)
{
    uint32_t t_number;
    // Text that reads as a number is taken as a position counted from 1 and never as a name: "3"
    // becomes index 2, "0" finds nothing, and a control named "3" is not found under that name.
    if (TQStringToUnsignedInteger(name, t_number))
    {
        if (t_number == 0)
            return nullptr;
        uint32_t t_index = t_number - 1;
        TQ_FOR_EACH_CHILD(m_children, t_child)
        {
            TQControl *t_found = t_child->findByOrdinal(type, t_index);
            if (t_found != nullptr)
                return t_found;
        }
        return nullptr;
    }
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        TQControl *t_found = t_child->findByName(type, name);
        if (t_found != nullptr)
            return t_found;
    }
    return nullptr;
}

// Calls itself for nested groups instead of findById, which would not go below them for a plain
// id. The group itself is tested first, and alternative ids do not count.
TQControl *TQGroup::findDeepById(int32_t type, uint32_t id)
{
    if (IsGroupType(type) && getId() == id)
        return this;
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        TQControl *t_found = t_child->getType() == kTQObjectTypeGroup
                                 ? static_cast<TQGroup *>(t_child)->findDeepById(type, id)
                                 : t_child->findById(type, id, false);
        if (t_found != nullptr)
            return t_found;
    }
    return nullptr;
}

// ---- layout ----

TQRectangle TQGroup::getViewRect(bool with_border) const
{
    TQRectangle t_view = getRect();
    if ((getFlags() & kTQGroupFlagShowName) != 0)
    {
        uint16_t t_ascent = getFontAscent();
        t_view.y = int16_t(t_view.y + t_ascent);
        // Compared before subtracting because the height is unsigned: a group lower than its name
        // line would otherwise get a huge height instead of 0.
        t_view.height = t_view.height > t_ascent ? uint16_t(t_view.height - t_ascent) : 0;
    }
    if ((getFlags() & kTQControlFlagHScrollbar) != 0)
        t_view.height = t_view.height > m_scrollbar_width ? uint16_t(t_view.height - m_scrollbar_width) : 0;
    if ((getFlags() & kTQControlFlagVScrollbar) != 0)
        t_view.width = t_view.width > m_scrollbar_width ? uint16_t(t_view.width - m_scrollbar_width) : 0;
    if (with_border && (getFlags() & kTQObjectFlagShowBorder) != 0)
        t_view = TQRectangleInset(t_view, getBorderWidth());
    return t_view;
}

// Climbs through the owning groups and intersects their rectangles, so a control deep inside is
// cut by each level and not just by its direct owner.
TQRectangle TQGroup::getClippedRect() const
{
    TQObject *t_owner = getOwner();
    if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeGroup)
        return TQRectangleIntersect(getRect(), static_cast<TQGroup *>(t_owner)->getClippedRect());
    return getRect();
}

// Moves the content rectangle by the same step as the children. Scroll offsets are derived from
// that rectangle's distance to the view, so moving one without the other would make them wrong.
void TQGroup::moveChildren(int16_t dx, int16_t dy)
{
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        t_child->setRect(TQRectangleOffset(t_child->getRect(), dx, dy));
        t_child->geometryChanged(t_child->getRect());
    }
    m_content_rect = TQRectangleOffset(m_content_rect, dx, dy);
}

void TQGroup::setRect(const TQRectangle &rect)
{
    TQRectangle t_old = getRect();
    // Taken before the rectangle changes, since the resize message at the end depends on the old
    // size.
    bool t_size_changed = rect.width != t_old.width || rect.height != t_old.height;
    // True when the right and bottom edges stay put: from x 10 and width 100 to x 0 and width 110
    // the right edge is 110 both times. An unchanged rectangle passes as well.
    bool t_keeps_far_edges = int32_t(rect.x) + rect.width == int32_t(t_old.x) + t_old.width &&
                             int32_t(rect.y) + rect.height == int32_t(t_old.y) + t_old.height;
    if (m_children == nullptr)
    {
        TQControl::setRect(rect);
        layoutScrollbars();
    }
    else if ((getState() & kTQControlStateResizing) != 0 || t_keeps_far_edges)
    {
        // Resized from the top-left: the children stay, the offsets change.
        if ((getFlags() & (kTQControlFlagHScrollbar | kTQControlFlagVScrollbar)) != 0)
        {
            // The children stay on screen while the group's origin moves under them, so the offset
            // takes up the difference: with x going from 10 to 0 it grows by 10.
            m_h_scroll += t_old.x - rect.x;
            m_v_scroll += t_old.y - rect.y;
        }
        TQControl::setRect(rect);
        layoutScrollbars();
        alignContentOrigin();
    }
    else
    {
        // The children move with the group, their offsets kept; nothing is
        // sent or redrawn on the way.
        bool t_quiet = m_quiet_scroll;
        m_quiet_scroll = true;
        // The content is brought back to offset 0, moved, and scrolled again under the new size,
        // which lets scrollBy clamp it anew: an offset of 120 in content 300 high becomes 50 when
        // the view has grown to 250.
        int32_t t_h = m_h_scroll, t_v = m_v_scroll;
        (void)scrollBy(false, -t_h, false);
        (void)scrollBy(true, -t_v, false);
        moveChildren(int16_t(rect.x - t_old.x), int16_t(rect.y - t_old.y));
        TQControl::setRect(rect);
        layoutScrollbars();
        (void)scrollBy(false, t_h, false);
        (void)scrollBy(true, t_v, false);
        updateScrollbarValues(false);
        m_quiet_scroll = t_quiet;
    }
    // The state bit guards against re-entry: a handler that resizes the group again from within
    // this message sets the rectangle but does not set off a second message.
    if (t_size_changed && (getState() & kTQGroupStateResizeMessage) == 0)
    {
        setState(true, kTQGroupStateResizeMessage);
        if (handlesMessage(kTQResizeControlName))
            (void)TQObjectSendMessage(this, kTQResizeControlName, nullptr, true, false, false);
        setState(false, kTQGroupStateResizeMessage);
    }
}

// Called with a child whose rectangle has changed; it does nothing if the owner is no group or has
// its updates locked. When the new bounds leave the group's rectangle as it was, the group is
// redrawn here, because nothing else reports the child's move.
void TQGroupChildRectChanged(TQControl *child)
{
    TQObject *t_owner = child->getOwner();
    if (t_owner == nullptr || t_owner->getType() != kTQObjectTypeGroup)
        return;
    TQGroup *t_group = static_cast<TQGroup *>(t_owner);
    if ((t_group->getGroupOptions() & kTQGroupOptionLockUpdates) != 0)
        return;
    if (!child->updateParentGroupBounds())
        t_group->layerRedrawAll();
}

// Returns true just when the owning group's rectangle changed. False also covers an owner that is
// no group and one whose updates are locked.
bool TQObject::updateParentGroupBounds()
{
    TQObject *t_owner = getOwner();
    if (t_owner == nullptr || t_owner->getType() != kTQObjectTypeGroup)
        return false;
    TQGroup *t_group = static_cast<TQGroup *>(t_owner);
    if ((t_group->getGroupOptions() & kTQGroupOptionLockUpdates) != 0)
        return false;
    // A dragged or resized child scrolls its group toward the pointer, which
    // the child follows: the group's last mouse position is the child's.
    bool t_dragged = (getState() & 0xF80) != 0;
    if (t_dragged && isControl())
    {
        TQControl *t_child = static_cast<TQControl *>(this);
        // Set before the bounds are computed, because scrollTowardPointer reads the group's last
        // mouse position during that call.
        t_group->setLastMouse(t_child->getLastMouseX(), t_child->getLastMouseY());
    }
    if (!t_group->computeChildBounds(t_dragged))
        return false;
    t_group->notifyChange(2);
    return true;
}

// Closes a gap between the group's top-left corner and its content. For a group at x 100 with
// content at 130, t_dx is 30 and the children move 30 to the left; content at 80 is scrolled by 20
// and is left alone. Fixed bounds or the lack of both scrollbar flags switch this off.
void TQGroup::alignContentOrigin()
{
    if ((getFlags() & (kTQControlFlagHScrollbar | kTQControlFlagVScrollbar)) == 0 ||
        (getFlags() & kTQGroupFlagBoundingRectFixed) != 0)
        return;
    int32_t t_dx = m_content_rect.x - getRect().x;
    int32_t t_dy = m_content_rect.y - getRect().y;
    if (t_dx < 0)
        t_dx = 0;
    if (t_dy < 0)
        t_dy = 0;
    // An unbounded direction without its scrollbar keeps any offset: the
    // content may start anywhere along it.
    if ((getFlags() & kTQGroupFlagUnboundedHScroll) != 0 && m_h_scrollbar == nullptr)
        t_dx = 0;
    if ((getFlags() & kTQGroupFlagUnboundedVScroll) != 0 && m_v_scrollbar == nullptr)
        t_dy = 0;
    if (t_dx == 0 && t_dy == 0)
        return;
    moveChildren(int16_t(-t_dx), int16_t(-t_dy));
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        // The location of each child has changed without its own setter being used, so the change
        // is signalled here, after all of them have moved.
        t_child->signalPropertyChanged(kTQPropertyLocation);
    }
}

void TQGroup::scrollTowardPointer()
{
    // The view without the border is the limit. Inside it neither axis moves, and scrollBy clamps
    // the steps taken, so a pointer far away cannot push the content past its end in a bounded
    // direction.
    TQRectangle t_view = getViewRect(true);
    int32_t t_x = getLastMouseX(), t_y = getLastMouseY();
    // Half the distance beyond the view at each step; the shift keeps a
    // negative step negative.
    if (t_x < t_view.x)
        (void)scrollBy(false, (t_x - t_view.x) >> 1, false);
    else if (t_x > t_view.x + t_view.width)
        (void)scrollBy(false, (t_x - (t_view.x + t_view.width)) >> 1, false);
    if (t_y < t_view.y)
        (void)scrollBy(true, (t_y - t_view.y) >> 1, false);
    else if (t_y > t_view.y + t_view.height)
        (void)scrollBy(true, (t_y - (t_view.y + t_view.height)) >> 1, false);
}

// Recomputes the content rectangle and then either fits the group around it or, for a group of
// fixed size, adjusts scrolling. Returns whether the group's own rectangle changed; most callers
// use that to decide on a redraw. do_scroll asks a group with fixed bounds to follow the pointer.
bool TQGroup::computeChildBounds(bool do_scroll)
{
    TQRectangle t_old_rect = getRect();
    TQRectangle t_old_content = m_content_rect;
    uint32_t t_flags = getFlags();
    int16_t t_border = (t_flags & kTQObjectFlagShowBorder) != 0 ? int16_t(getBorderWidth()) : 0;

    if ((t_flags & kTQGroupFlagBoundingRectFixed) == 0)
    {
        // The starting value for a group without visible children: an empty rectangle inside the
        // margins, so that after they are added back the content is just as large as the margins
        // and border.
        TQRectangle t_content =
            TQRectangleMake(int16_t(t_old_rect.x + getLeftMargin()), int16_t(t_old_rect.y + getTopMargin()), 0, 0);
        bool t_first = true;
        TQ_FOR_EACH_CHILD(m_children, t_child)
        {
            if ((t_child->getFlags() & kTQObjectFlagVisible) == 0)
                continue;
            // The first visible child replaces the starting value instead of being joined to it; a
            // union would stretch the bounds to the group's old corner.
            t_content = t_first ? t_child->getRect() : TQRectangleUnion(t_content, t_child->getRect());
            t_first = false;
        }
        // Margins go outside the children, then the border outside the margins. A child at 20, 20
        // of size 50 by 30 with margins of 4 gives 16, 16 and 58 by 38; a border of 1 makes that
        // 15, 15 and 60 by 40.
        t_content.x = int16_t(t_content.x - getLeftMargin());
        t_content.y = int16_t(t_content.y - getTopMargin());
        t_content.width = uint16_t(t_content.width + getLeftMargin() + getRightMargin());
        t_content.height = uint16_t(t_content.height + getTopMargin() + getBottomMargin());
        if (t_border != 0)
            t_content = TQRectangleInset(t_content, int16_t(-t_border));
        m_content_rect = t_content;
    }

    // Such a group keeps its rectangle whatever its children do. Content beyond it is reached by
    // scrolling.
    if ((t_flags & kTQControlFlagLockLocation) != 0 || (m_group_options & kTQGroupOptionClipsToRect) != 0)
    {
        alignContentOrigin();
        if (do_scroll && (t_flags & kTQGroupFlagBoundingRectFixed) != 0)
            scrollTowardPointer();
        updateScrollbars();
    }
    else
    {
        TQRectangle t_rect = m_content_rect;
        if ((t_flags & kTQGroupFlagShowName) != 0)
        {
            uint16_t t_line = getFontLineHeight();
            // Makes room for the name above the content and leaves the bottom edge where it was.
            // Content at y 15 and 40 high, with a border of 1 and a line of 16, gives y 0 and
            // height 55, so the bottom stays at 55.
            t_rect.y = int16_t(m_content_rect.y + t_border - t_line);
            t_rect.height = uint16_t(m_content_rect.height + t_line - t_border);
        }
        if ((t_flags & kTQControlFlagHScrollbar) != 0)
            t_rect.height = uint16_t(t_rect.height + m_scrollbar_width);
        if ((t_flags & kTQControlFlagVScrollbar) != 0)
            t_rect.width = uint16_t(t_rect.width + m_scrollbar_width);
        // The base version is needed here: the group's own setRect would move the children along,
        // although the rectangle is being fitted to where they already are.
        TQControl::setRect(t_rect);
        // The group now encloses all of its content, so there is nothing left to scroll.
        m_h_scroll = m_v_scroll = 0;
        layoutScrollbars();
    }

    TQRectangle t_new_rect = getRect();
    bool t_same = t_new_rect.x == t_old_rect.x && t_new_rect.y == t_old_rect.y &&
                  t_new_rect.width == t_old_rect.width && t_new_rect.height == t_old_rect.height;
    if (t_same)
    {
        (void)t_old_content;
        return false;
    }
    TQObject *t_owner = getOwner();
    if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeGroup)
    {
        TQGroup *t_parent = static_cast<TQGroup *>(t_owner);
        // A change of this group can change the group around it, so the computation goes on
        // outward until a level stays the same, is no group or has its updates locked.
        if ((t_parent->m_group_options & kTQGroupOptionLockUpdates) == 0 &&
            t_parent->computeChildBounds((getState() & 0xF80) != 0 || do_scroll))
            return true;
    }
    // The layer redraw reports the rectangle change with a full redraw.
    return true;
}

// ---- properties ----

void TQGroup::setLabelProperty(TQStringRef label)
{
    TQStringRef t_old = m_label;
    // The new label is retained before the old one is released. In the other order, setting the
    // label to the string it already holds could free that string while it is still needed.
    m_label = TQValueRetain(label);
    TQValueRelease(t_old);
    // The flag is what makes saveRecord write the label, so it is set for an empty label too.
    setFlag(true, kTQGroupFlagLabelStored);
    layerRedrawAll();
}

bool TQGroup::setUnicodeLabelProperty(TQExecContext &ctxt, TQDataRef value)
{
    TQStringRef t_label = nullptr;
    // UTF-16 uses two bytes per unit, so data of odd length, such as 3 bytes, is refused before
    // decoding. On failure the pending error is reset, the status is set, and the old label stays.
    if ((TQDataGetLength(value) & 1) != 0 || !TQStringDecode(value, kTQStringEncodingUTF16, false, t_label))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return false;
    }
    // As the plain label does: the label is stored and shown, so saving keeps it.
    setLabelProperty(t_label);
    // setLabelProperty has retained the string for the group, so the reference made by decoding is
    // given back.
    TQValueRelease(t_label);
    return true;
}

bool TQGroup::getUnicodeLabelProperty(TQExecContext &ctxt, TQDataRef &r_value) const
{
    if (TQStringEncode(m_label, kTQStringEncodingUTF16, false, r_value))
        return true;
    TQErrorReset();
    ctxt.status = kTQExecStatusError;
    return false;
}

// Goes by the owner's type: true when that is a group. A group directly on a card gives false, as
// does one without an owner.
bool TQGroup::isOnCardOrInGroup() const
{
    TQObject *t_owner = getOwner();
    return t_owner != nullptr && t_owner->getType() == kTQObjectTypeGroup;
}

bool TQGroup::setBackgroundBehavior(TQExecContext &ctxt, bool on)
{
    // The flag is stored in the negative, so turning the behaviour on clears it. It is changed
    // first and put back if the request is refused.
    setFlag(!on, kTQGroupFlagNotBackground);
    TQStack *t_stack = getStackObject();
    if (on && (isOnCardOrInGroup() || (t_stack != nullptr && t_stack->isEditingBackground())))
    {
        setFlag(true, kTQGroupFlagNotBackground);
        ctxt.throwError(kTQExecErrorGroupNotBackground);
        return false;
    }
    // A background is shared as well. Turning the behaviour off leaves the shared flag as it is.
    if (on)
        setFlag(true, kTQGroupFlagSharedBehavior);
    return true;
}

// The flag alone is not enough: it counts for a group on a card or without an owner, and reads
// false in any other place, such as inside another group.
bool TQGroup::getSharedBehavior() const
{
    if ((getFlags() & kTQGroupFlagSharedBehavior) == 0)
        return false;
    TQObject *t_owner = getOwner();
    return t_owner == nullptr || t_owner->getType() == kTQObjectTypeCard;
}

bool TQGroup::setSharedBehavior(TQExecContext &ctxt, bool on)
{
    setFlag(on, kTQGroupFlagSharedBehavior);
    TQStack *t_stack = getStackObject();
    if (on)
    {
        if (isOnCardOrInGroup() || (t_stack != nullptr && t_stack->isEditingBackground()))
        {
            setFlag(false, kTQGroupFlagSharedBehavior);
            ctxt.throwError(kTQExecErrorGroupNotBackground);
            return false;
        }
        return true;
    }
    // Sharing can be given up when exactly one card of the stack holds the group. With 0 or 2
    // holding it, or without a stack, the flag is set again and an error is thrown.
    uint32_t t_holding = 0;
    if (t_stack != nullptr && static_cast<TQCard *>(t_stack->getCards()) != nullptr)
    {
        TQCard *t_card = static_cast<TQCard *>(t_stack->getCards());
        // The head was tested for null above, so the loop can test at its end, which takes a ring
        // of one card once.
        do
        {
            if (t_card->hasControlId(getId()))
                t_holding++;
            t_card = static_cast<TQCard *>(t_card->next());
        } while (t_card != static_cast<TQCard *>(t_stack->getCards()));
    }
    if (t_holding != 1)
    {
        setFlag(true, kTQGroupFlagSharedBehavior);
        ctxt.throwError(kTQExecErrorGroupSharedCards);
        return false;
    }
    return true;
}

namespace
{

// Appends one line for a control. The list is given the name and the local reference is released
// whether or not the append worked, so a failure leaks nothing.
bool AppendControlEntry(TQListRef list, TQControl *control, bool names)
{
    if (!names)
        return TQListAppendFormat(list, "%u", control->getId());
    TQStringRef t_name = nullptr;
    if (!control->getNameProperty(kTQPropertyShortName, false, t_name))
        return false;
    bool t_done = TQListAppend(list, t_name);
    TQValueRelease(t_name);
    return t_done;
}

}  // namespace

bool TQGroup::getCardList(TQExecContext &ctxt, bool names, TQStringRef &r_text)
{
    TQListRef t_list = nullptr;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    bool t_ok = true;
    TQStack *t_stack = getStackObject();
    TQCard *t_first = t_stack != nullptr ? static_cast<TQCard *>(t_stack->getCards()) : nullptr;
    for (TQCard *t_card = t_first; t_ok && t_card != nullptr;)
    {
        if (t_card->hasControlId(getId()))
        {
            if (names)
            {
                TQStringRef t_name = nullptr;
                // t_name can be null after a failed lookup, so the release below tests for it.
                t_ok = t_card->getNameProperty(kTQPropertyShortName, false, t_name) && TQListAppend(t_list, t_name);
                if (t_name != nullptr)
                    TQValueRelease(t_name);
            }
            else
                t_ok = TQListAppendFormat(t_list, "%u", t_card->getId());
        }
        t_card = static_cast<TQCard *>(t_card->next());
        // Ends the walk at the first card of the ring. An error has ended it before by way of
        // t_ok.
        if (t_card == t_first)
            break;
    }
    if (t_ok && TQListCopyAsStringAndRelease(t_list, r_text))
        return true;
    TQValueRelease(t_list);
    ctxt.status = kTQExecStatusError;
    return false;
}

// Builds one line per child in layer order. With deep, the lines of a nested group follow its own
// line: a button 5 and a group 6 that holds a field 7 give 5, 6, 7, while the shallow list gives
// 5, 6.
bool TQGroup::getControlList(TQExecContext &ctxt, bool names, bool deep, TQStringRef &r_text)
{
    TQListRef t_list = nullptr;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    bool t_ok = true;
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        t_ok = AppendControlEntry(t_list, t_child, names);
        if (t_ok && deep && t_child->getType() == kTQObjectTypeGroup)
        {
            TQStringRef t_nested = nullptr;
            t_ok = static_cast<TQGroup *>(t_child)->getControlList(ctxt, names, true, t_nested);
            // An empty nested group is passed over, since appending its empty text would put a
            // blank line into the result.
            if (t_ok && !TQStringIsEmpty(t_nested))
                t_ok = TQListAppend(t_list, t_nested);
            if (t_nested != nullptr)
                TQValueRelease(t_nested);
        }
        if (!t_ok)
            break;
    }
    if (t_ok && TQListCopyAsStringAndRelease(t_list, r_text))
        return true;
    TQValueRelease(t_list);
    ctxt.status = kTQExecStatusError;
    return false;
}

// Redraws just when the flag really changed, so setting the same value twice costs no second
// redraw.
void TQGroup::setRedrawingFlag(uint32_t flag, bool on)
{
    if (setFlag(on, flag))
        layerRedrawAll();
}

void TQGroup::setShowName(bool on)
{
    setFlag(on, kTQGroupFlagShowName);
    // Showing the name changes the room the group needs, so its bounds are computed again after
    // the flag is set.
    layerResetAttributes();
    if (computeChildBounds(false))
        layerRedrawAll();
}

void TQGroup::setBacksize(TQPoint size)
{
    TQRectangle t_rect = getRect();
    t_rect.width = uint16_t(size.x);
    t_rect.height = uint16_t(size.y);
    // The base version changes the size without moving children, touching the scroll offsets or
    // sending the resize message, all of which the group's own setRect could do.
    TQControl::setRect(t_rect);
    // The old rectangle is redrawn with the new one by the layer redraw.
}

void TQGroup::setScrollbarWidth(uint16_t width)
{
    if (width == m_scrollbar_width)
        return;
    TQControlSetScrollbarWidth(this, m_scrollbar_width, width);
    layerRedrawAll();
}

bool TQGroup::setScrollbarProperty(TQExecContext &ctxt, bool vertical, bool on)
{
    uint32_t t_flag = vertical ? kTQControlFlagVScrollbar : kTQControlFlagHScrollbar;
    // A reference to the slot itself, so the helper calls below can fill or clear the right
    // member.
    TQControl *&x_scrollbar = vertical ? m_v_scrollbar : m_h_scrollbar;
    // Nothing to do when the flag was already right and the scrollbar's presence agrees with it. A
    // flag set without its scrollbar still goes on, so the missing one is made.
    if (!setFlag(on, t_flag) && (x_scrollbar != nullptr) == on)
        return true;
    // The offset of a direction without its scrollbar goes back to 0.
    if (!on)
        (void)scrollBy(vertical, -(vertical ? m_v_scroll : m_h_scroll), false);
    bool t_made = vertical ? TQControlSetVScrollbar(ctxt, this, x_scrollbar, m_scrollbar_width)
                           : TQControlSetHScrollbar(ctxt, this, x_scrollbar, m_scrollbar_width);
    if (!t_made)
    {
        setFlag(!on, t_flag);
        return false;
    }
    // A change of the group's rectangle has already laid the scrollbars out on its way, so the
    // steps below are for the case where it stayed the same.
    if (computeChildBounds(false))
        return true;
    layoutScrollbars();
    if (ctxt.status != kTQExecStatusError)
        alignContentOrigin();
    layerRedrawAll();
    return true;
}

bool TQGroup::setScrollProperty(TQExecContext &ctxt, bool vertical, int32_t value)
{
    int32_t t_current = vertical ? m_v_scroll : m_h_scroll;
    if (value == t_current)
        return true;
    // A closed group ignores the value.
    bool t_done = vertical ? TQControlSetVScroll(ctxt, this, t_current, value)
                           : TQControlSetHScroll(ctxt, this, t_current, value);
    if (getOpenCount() == 0)
        return true;
    // Updates the thumbs alone, as scrolling changes neither the size of the view nor that of the
    // content. It also takes the offset from the content's real position, which a clamp may have
    // set apart from the value asked for.
    updateScrollbarValues(true);
    if (ctxt.status != kTQExecStatusError)
        alignContentOrigin();
    return t_done;
}

// ---- scrolling ----

void TQGroup::adoptScrollbar(TQControl *scrollbar, bool vertical)
{
    // Ties a loaded or copied scrollbar to the group and takes ownership of it. The flag is set
    // with the pointer, since the layout of the view goes by the flag and the placing of
    // scrollbars by the pointer.
    TQScrollbar *t_scrollbar = static_cast<TQScrollbar *>(scrollbar);
    t_scrollbar->setOwner(this);
    t_scrollbar->setEmbedded(true);
    t_scrollbar->setEmbeddingOwner(this);
    // The group's own scrollbars take no tools and no keys of their own.
    t_scrollbar->setState(true, kTQScrollbarStateRefusesMessages);
    (vertical ? m_v_scrollbar : m_h_scrollbar) = scrollbar;
    setFlag(true, vertical ? kTQControlFlagVScrollbar : kTQControlFlagHScrollbar);
}

// Drops the pointer without deleting anything, as the scrollbar is already on its way out. The
// flag is not changed here.
void TQGroup::scrollbarDeleted(TQControl *scrollbar)
{
    if (scrollbar == m_v_scrollbar)
        m_v_scrollbar = nullptr;
    if (scrollbar == m_h_scrollbar)
        m_h_scrollbar = nullptr;
}

bool TQGroup::scrollHorizontally(int32_t delta, bool redraw)
{
    return scrollBy(false, delta, redraw);
}

bool TQGroup::scrollVertically(int32_t delta, bool redraw)
{
    return scrollBy(true, delta, redraw);
}

// Changes one offset and moves the children the opposite way. With content 300, a view of 100 and
// an offset of 150, a delta of 80 asks for 230, is clamped to 200, and moves the children by -50.
// False is returned just for an error in the message handler.
bool TQGroup::scrollBy(bool vertical, int32_t delta, bool redraw)
{
    int32_t &x_offset = vertical ? m_v_scroll : m_h_scroll;
    int32_t t_old = x_offset;
    int32_t t_new = t_old + delta;
    uint32_t t_unbounded = vertical ? kTQGroupFlagUnboundedVScroll : kTQGroupFlagUnboundedHScroll;
    bool t_has_scrollbar = (vertical ? m_v_scrollbar : m_h_scrollbar) != nullptr;
    // An unbounded direction without a scrollbar takes any offset, negative ones too. With a
    // scrollbar the limits hold despite the flag.
    if ((getFlags() & t_unbounded) == 0 || t_has_scrollbar)
    {
        TQRectangle t_view = getViewRect(true);
        int32_t t_content = vertical ? m_content_rect.height : m_content_rect.width;
        int32_t t_size = vertical ? t_view.height : t_view.width;
        // Content smaller than the view cannot be scrolled, so the offset is 0. This test comes
        // first, because the upper limit would then be negative.
        if (t_new < 0 || t_content < t_size)
            t_new = 0;
        else if (t_new > t_content - t_size)
            t_new = t_content - t_size;
    }
    x_offset = t_new;
    int32_t t_step = t_new - t_old;
    if (t_step == 0)
        return true;
    moveChildren(int16_t(vertical ? 0 : -t_step), int16_t(vertical ? -t_step : 0));
    // The children have moved by now. A closed group, or one that setRect is moving, stops here
    // without a redraw or a message.
    if (getOpenCount() == 0 || m_quiet_scroll)
        return true;
    if (redraw)
    {
        if (isLayerScrolling())
            layerScrollContent(vertical ? 0 : -t_step, vertical ? -t_step : 0);
        else
            layerRedrawAll();
    }
    // Only a handler's error makes the scroll fail.
    return TQObjectSendMessageWithInteger(this, TQNAME("scrollbarDrag"), t_new) != kTQMessageStatusError;
}

// Brings the content to where the thumbs stand. scrollBy takes a step, so the current offset is
// subtracted: a thumb at 40 with an offset of 25 gives a step of 15. A thumb that has not moved
// gives 0 and ends early.
void TQGroup::readScrollbars()
{
    if (m_h_scrollbar != nullptr)
        (void)scrollBy(false, int32_t(static_cast<TQScrollbar *>(m_h_scrollbar)->getThumbPosition()) - m_h_scroll,
                       true);
    if (m_v_scrollbar != nullptr)
        (void)scrollBy(true, int32_t(static_cast<TQScrollbar *>(m_v_scrollbar)->getThumbPosition()) - m_v_scroll,
                       true);
}

// The area along whose edges the scrollbars lie. It differs from the view: half a name line is
// taken off the top where the view loses the font's ascent, and the scrollbars' own width is not
// subtracted.
TQRectangle TQGroup::getScrollbarBand() const
{
    TQRectangle t_band = getRect();
    if ((getFlags() & kTQObjectFlagShowBorder) != 0)
        t_band = TQRectangleInset(t_band, int16_t(getBorderWidth()));
    if ((getFlags() & kTQGroupFlagShowName) != 0)
    {
        uint16_t t_half = uint16_t(getFontLineHeight() / 2);
        t_band.y = int16_t(t_band.y + t_half);
        t_band.height = t_band.height > t_half ? uint16_t(t_band.height - t_half) : 0;
    }
    return t_band;
}

void TQGroup::layoutScrollbars()
{
    TQRectangle t_band = getScrollbarBand();
    int32_t t_w = m_scrollbar_width;
    if (m_h_scrollbar != nullptr)
    {
        // When both exist, they meet with an overlap of one pixel. In a band 200 wide with
        // scrollbars of 16, the horizontal one is 185 wide and the vertical one starts at 184, so
        // their edges fall on the same column.
        int32_t t_width = m_v_scrollbar != nullptr ? t_band.width - t_w + 1 : t_band.width;
        m_h_scrollbar->setRect(TQRectangleMake(t_band.x, int16_t(t_band.y + t_band.height - t_w),
                                               uint16_t(std::max(t_width, int32_t(0))), uint16_t(t_w)));
    }
    if (m_v_scrollbar != nullptr)
    {
        int32_t t_height = m_h_scrollbar != nullptr ? t_band.height - t_w + 1 : t_band.height;
        m_v_scrollbar->setRect(TQRectangleMake(int16_t(t_band.x + t_band.width - t_w), t_band.y, uint16_t(t_w),
                                               uint16_t(std::max(t_height, int32_t(0)))));
    }
    updateScrollbarValues(false);
}

// For a direction with a scrollbar the offset is derived here from the content's position and not
// kept as given, so the thumb matches what is on screen. value_only moves the thumb and leaves its
// range as it is.
void TQGroup::updateScrollbarValues(bool value_only)
{
    if (m_h_scrollbar == nullptr && m_v_scrollbar == nullptr && m_content_rect.width == 0)
        return;
    TQRectangle t_range = getViewRect(false);
    // The step of one line follows the text height, with 8 in its place when no height is set, so
    // that a line step is never 0.
    double t_line = getTextHeight() != 0 ? getTextHeight() : 8;
    if (m_h_scrollbar != nullptr)
    {
        TQScrollbar *t_scrollbar = static_cast<TQScrollbar *>(m_h_scrollbar);
        m_h_scroll = std::max(0, t_range.x - m_content_rect.x);
        if (value_only)
            t_scrollbar->setThumbPositionSilently(m_h_scroll);
        else
            t_scrollbar->setEmbeddedValues(
                m_h_scroll, t_range.width, t_line,
                std::max(m_content_rect.x + int32_t(m_content_rect.width) - t_range.x, int32_t(t_range.width)) +
                    m_h_scroll);
    }
    if (m_v_scrollbar != nullptr)
    {
        TQScrollbar *t_scrollbar = static_cast<TQScrollbar *>(m_v_scrollbar);
        m_v_scroll = std::max(0, t_range.y - m_content_rect.y);
        if (value_only)
            t_scrollbar->setThumbPositionSilently(m_v_scroll);
        else
            t_scrollbar->setEmbeddedValues(
                m_v_scroll, t_range.height, t_line,
                std::max(m_content_rect.y + int32_t(m_content_rect.height) - t_range.y, int32_t(t_range.height)) +
                    m_v_scroll);
    }
}

void TQGroup::setLockUpdates(bool on)
{
    m_group_options = uint8_t(on ? m_group_options | kTQGroupOptionLockUpdates
                                 : m_group_options & ~kTQGroupOptionLockUpdates);
    // Changes to the children made while the lock was on were not followed, so the bounds are
    // caught up once here when it is lifted.
    if (!on)
        (void)computeChildBounds(true);
}

void TQGroup::setClipsToRect(bool on)
{
    m_group_options = uint8_t(on ? m_group_options | kTQGroupOptionClipsToRect
                                 : m_group_options & ~kTQGroupOptionClipsToRect);
    (void)computeChildBounds(true);
}

bool TQGroup::setBoundingRect(const TQRectangle *rect)
{
    // Null returns the group to bounds computed from its children. The flag has to be cleared
    // first, since computeChildBounds leaves the content rectangle alone while it is set.
    if (rect == nullptr)
    {
        setFlag(false, kTQGroupFlagBoundingRectFixed);
        if (computeChildBounds(false))
            layerRedrawAll();
        return true;
    }
    bool t_differs = rect->x != m_content_rect.x || rect->y != m_content_rect.y ||
                     rect->width != m_content_rect.width || rect->height != m_content_rect.height;
    if (t_differs)
    {
        m_content_rect = *rect;
        updateScrollbars();
    }
    // Set even if the rectangle is the same as before: the group may have had just these bounds by
    // computation, and from now on they must stay when children move.
    setFlag(true, kTQGroupFlagBoundingRectFixed);
    if (t_differs)
        layerRedrawAll();
    return true;
}

void TQGroup::marginsChanged()
{
    int16_t t_default = g_default_control_margin;
    // Margins are stored in the record just when at least one of them differs from the default, so
    // a group set back to the default saves none.
    bool t_stored = getLeftMargin() != t_default || getRightMargin() != t_default || getTopMargin() != t_default ||
                    getBottomMargin() != t_default;
    setFlag(t_stored, kTQGroupFlagMarginsStored);
    // The result is kept while the scrollbars are updated, so that the redraw comes last and shows
    // both.
    bool t_redraw = computeChildBounds(false);
    updateScrollbars();
    if (t_redraw)
        layerRedrawAll();
}

// The group's margin setters all work this way: the base stores the value, then marginsChanged
// refreshes the stored flag and the bounds, in that order because it reads the margins back.
void TQGroup::setMargins(const TQControlMargins &margins)
{
    TQControl::setMargins(margins);
    marginsChanged();
}

void TQGroup::setLeftMargin(int16_t value)
{
    TQControl::setLeftMargin(value);
    marginsChanged();
}

void TQGroup::setRightMargin(int16_t value)
{
    TQControl::setRightMargin(value);
    marginsChanged();
}

void TQGroup::setTopMargin(int16_t value)
{
    TQControl::setTopMargin(value);
    marginsChanged();
}

void TQGroup::setBottomMargin(int16_t value)
{
    TQControl::setBottomMargin(value);
    marginsChanged();
}

// ---- the stored record ----

namespace
{

// This bit chooses between the two forms in which a label is read and written for versions before
// kTQStackFileVersion7000.
constexpr uint8_t kFontUnicodeText = 0x40;
// When a loaded record has this bit, the loader sets kFontUnicodeText as well, before the label is
// read, as the label's form depends on it.
constexpr uint8_t kFontInheritedUnicode = 0x80;
// The bit used in the extended block of the record. It is kept apart from
// kTQGroupOptionClipsToRect, the bit in memory, so the two are translated on saving and loading
// and never copied across.
constexpr uint32_t kGroupBlockClipsToRect = 0x1;

// Raises the save origin by the group's scroll for the rest of its record,
// so that the children and the bounds are stored unscrolled, and puts it
// back whatever happens.
class SaveOriginRaise
{
public:
    // The old origin is saved before the body changes it. Raises add up for nested groups: with an
    // outer scroll of 20 and an inner one of 5, the inner children are written with 25, and the
    // outer value of 20 is back once the inner record is done.
    SaveOriginRaise(int32_t h, int32_t v) : m_saved(TQSaveOrigin)
    {
        TQSaveOrigin.h = int16_t(TQSaveOrigin.h + h);
        TQSaveOrigin.v = int16_t(TQSaveOrigin.v + v);
    }
    ~SaveOriginRaise() { TQSaveOrigin = m_saved; }
    // Copying is ruled out because each copy would restore the origin when it ends, perhaps after
    // another raise has been made.
    SaveOriginRaise(const SaveOriginRaise &) = delete;
    SaveOriginRaise &operator=(const SaveOriginRaise &) = delete;

private:
    TQSavePoint m_saved;
};

}  // namespace

// Writes the tag, the common part, the optional label and margins, the fixed bounds, the custom
// properties, the scrollbars, the children and an end tag. loadRecordAtDepth and loadChildren read
// in the same order and test the same flags, so a change here needs its match there. The first
// failed write ends the record and its status is returned.
uint32_t TQGroup::saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version)
{
    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagGroup, handle);
    // The clip option lives in the extended data, so a group that has it must force that part to
    // be written, or the setting would be lost.
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQObject::saveRecord(handle, part, (m_group_options & kTQGroupOptionClipsToRect) != 0 || force_extended,
                                        version);
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQGroupFlagLabelStored) != 0)
    {
        if (version >= kTQStackFileVersion7000)
            t_status = TQFileHandleWriteString(m_label, true, 2, handle);
        else
            t_status = TQFileHandleWriteStringLegacy(m_label, (getFontBits() & kFontUnicodeText) != 0, 2, handle);
    }
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQGroupFlagMarginsStored) != 0)
    {
        const int16_t t_margins[4] = {getLeftMargin(), getRightMargin(), getTopMargin(), getBottomMargin()};
        for (int16_t t_margin : t_margins)
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleWriteInt16(t_margin, handle);
    }
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    // Made after the common part, so the group's own position is written without its scroll, and
    // before the bounds and children, which need it. The object lasts to the end of the method, so
    // the early returns restore the origin too.
    SaveOriginRaise t_origin(m_h_scroll, m_v_scroll);
    if ((getFlags() & kTQGroupFlagBoundingRectFixed) != 0)
    {
        // Content at 70 with an offset of 30 is stored as 100, its place before scrolling, on top
        // of what enclosing groups have added.
        t_status = TQFileHandleWriteInt16(int16_t(m_content_rect.x + TQSaveOrigin.h), handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteInt16(int16_t(m_content_rect.y + TQSaveOrigin.v), handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt16(m_content_rect.width, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt16(m_content_rect.height, handle);
    }
    if (t_status == kTQStreamStatusSuccess)
        t_status = saveCustomPropertySets(handle, version);
    // The vertical scrollbar goes before the horizontal one; the loader tells them apart by this
    // order and the flags.
    if (t_status == kTQStreamStatusSuccess && m_v_scrollbar != nullptr)
        t_status = m_v_scrollbar->saveRecord(handle, part, force_extended, version);
    if (t_status == kTQStreamStatusSuccess && m_h_scrollbar != nullptr)
        t_status = m_h_scrollbar->saveRecord(handle, part, force_extended, version);
    TQ_FOR_EACH_CHILD(m_children, t_child)
    {
        if (t_status != kTQStreamStatusSuccess)
            break;
        t_status = t_child->saveRecord(handle, part, force_extended, version);
    }
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    return TQFileHandleWriteUInt8(kTQRecordTagGroupEnd, handle);
}

uint32_t TQGroup::saveExtendedData(TQObjectOutputStream &stream, TQObject *part, uint32_t version)
{
    uint32_t t_status =
        stream.writeTag((m_group_options & kTQGroupOptionClipsToRect) != 0 ? kGroupBlockClipsToRect : 0, 0);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQControl::saveExtendedData(stream, part, version);
    return t_status;
}

uint32_t TQGroup::loadExtendedDataIfPresent(TQObjectInputStream &stream, uint32_t version, uint32_t remaining)
{
    if (remaining != 0)
    {
        uint32_t t_flags, t_length, t_tag_size;
        uint32_t t_status = stream.readTag(t_flags, t_length, t_tag_size);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.mark();
        // Skips by the length in the file and not by what this code knows of the block, so a
        // longer block is passed over to where the base's data begins.
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.skipFromMark(t_length);
        // A block longer than what encloses it is false.
        if (t_status == kTQStreamStatusSuccess && uint64_t(t_length) + t_tag_size > remaining)
            t_status = kTQStreamStatusError;
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        if ((t_flags & kGroupBlockClipsToRect) != 0)
            m_group_options |= kTQGroupOptionClipsToRect;
        remaining -= t_length + t_tag_size;
    }
    // Reached with 0 remaining as well, so the base can take its own steps for a record without
    // extended data.
    return TQControl::loadExtendedDataIfPresent(stream, version, remaining);
}

uint32_t TQGroup::loadRecordAtDepth(TQFileHandle *handle, uint32_t version, uint32_t depth)
{
    // Nested groups are read by recursion, so the depth written in a file decides how much of the
    // call stack is used. The limit turns a record nested too deep into a stream error.
    if (depth > kTQGroupRecordDepthLimit)
        return kTQStreamStatusError;
    uint32_t t_status = TQObject::loadRecord(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // A group not marked as unfit for a background is taken as one, and a background is shared,
    // the same rule that setBackgroundBehavior keeps.
    if ((getFlags() & kTQGroupFlagNotBackground) == 0)
        setFlag(true, kTQGroupFlagSharedBehavior);
    if ((getFontBits() & kFontInheritedUnicode) != 0)
        setFontUnicodeBits(uint8_t(getFontBits() | kFontUnicodeText));

    if ((getFlags() & kTQGroupFlagLabelStored) != 0)
    {
        TQStringRef t_label = nullptr;
        if (version < kTQStackFileVersion7000)
            t_status = TQFileHandleReadStringLegacy((getFontBits() & kFontUnicodeText) != 0, 2, t_label, handle);
        else
            t_status = TQFileHandleReadString(true, 2, t_label, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        // The old label is released after the new one has been read, so an error in between leaves
        // the group with a valid label.
        TQValueRelease(m_label);
        m_label = t_label;
    }
    if ((getFlags() & kTQGroupFlagMarginsStored) != 0)
    {
        int16_t t_margins[4];
        for (int16_t &t_margin : t_margins)
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleReadInt16(t_margin, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        // Stored left, right, top, bottom.
        TQControl::setMargins(TQControlMargins{true, t_margins[0], t_margins[2], t_margins[1], t_margins[3]});
        int16_t t_default = g_default_control_margin;
        // Margins that were stored but equal the default lose the flag, so the next save leaves
        // them out.
        if (t_margins[0] == t_default && t_margins[1] == t_default && t_margins[2] == t_default &&
            t_margins[3] == t_default)
            setFlag(false, kTQGroupFlagMarginsStored);
    }
    if ((getFlags() & kTQGroupFlagBoundingRectFixed) != 0)
    {
        TQRectangle t_rect;
        t_status = TQFileHandleReadInt16(t_rect.x, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleReadInt16(t_rect.y, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleReadUInt16(t_rect.width, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleReadUInt16(t_rect.height, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        m_content_rect = t_rect;
    }
    t_status = loadCustomPropertySets(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // The children come last in the record. The depth is passed on unchanged, as loadChildren adds
    // 1 for each nested group.
    return loadChildren(handle, version, depth);
}

// Reads records until the end tag of the group. A control joins the ring once its record has been
// read in full, so after an error the ring holds complete children alone; those already read stay
// with the group.
uint32_t TQGroup::loadChildren(TQFileHandle *handle, uint32_t version, uint32_t depth)
{
    for (;;)
    {
        uint8_t t_tag;
        uint32_t t_status = TQFileHandleReadUInt8(t_tag, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        if (t_tag == kTQRecordTagGroupEnd)
            break;

        TQControl *t_child = nullptr;
        if (t_tag == kTQRecordTagGroup)
        {
            TQGroup *t_group = new (std::nothrow) TQGroup;
            if (t_group == nullptr)
                return kTQStreamStatusError;
            // The owner is set before the record is read, so code that looks outward during
            // loading finds this group.
            t_group->setOwner(this);
            t_status = t_group->loadRecordAtDepth(handle, version, depth + 1);
            // A nested group is never a background.
            t_group->setFlag(false, kTQGroupFlagSharedBehavior);
            t_group->setFlag(true, kTQGroupFlagNotBackground);
            t_child = t_group;
        }
        else if (t_tag == kTQRecordTagScrollbar &&
                 (((getFlags() & kTQControlFlagVScrollbar) != 0 && m_v_scrollbar == nullptr) ||
                  ((getFlags() & kTQControlFlagHScrollbar) != 0 && m_h_scrollbar == nullptr)))
        {
            // The group's own scrollbars come first, the vertical one before
            // the horizontal one, as they are written.
            TQScrollbar *t_scrollbar = new (std::nothrow) TQScrollbar;
            if (t_scrollbar == nullptr)
                return kTQStreamStatusError;
            t_scrollbar->setOwner(this);
            t_status = t_scrollbar->loadRecord(handle, version);
            if (t_status != kTQStreamStatusSuccess)
            {
                delete t_scrollbar;
                return t_status;
            }
            // The vertical slot is filled first if its flag is set and it is empty, so with both
            // flags the first record is the vertical scrollbar and the second the horizontal one.
            adoptScrollbar(t_scrollbar, (getFlags() & kTQControlFlagVScrollbar) != 0 && m_v_scrollbar == nullptr);
            continue;
        }
        else if (TQRecordTagIsControl(t_tag))
        {
            t_status = TQControlCreateForRecordTag(t_tag, t_child);
            if (t_status == kTQStreamStatusSuccess)
            {
                t_child->setOwner(this);
                t_status = t_child->loadRecord(handle, version);
            }
        }
        else
            return TQFileHandleSeekCurrent(handle, -1);
        if (t_status != kTQStreamStatusSuccess)
        {
            // The child is not in the ring yet, so nobody else would delete it. It may be null,
            // when the creation itself failed, and deleting null does nothing.
            delete t_child;
            return t_status;
        }
        t_child->appendToList(m_children);
    }

    // For these versions the content rectangle is worked out from the visible children. Here it is
    // their plain union, without the margins and border that computeChildBounds adds.
    if (version <= 1000)
    {
        TQRectangle t_rect = getRect();
        TQRectangle t_union = TQRectangleMake(int16_t(t_rect.x + getLeftMargin()), int16_t(t_rect.y + getTopMargin()), 0, 0);
        bool t_first = true;
        TQ_FOR_EACH_CHILD(m_children, t_child)
        {
            if ((t_child->getFlags() & kTQObjectFlagVisible) == 0)
                continue;
            t_union = t_first ? t_child->getRect() : TQRectangleUnion(t_union, t_child->getRect());
            t_first = false;
        }
        m_content_rect = t_union;
        // When the children fill the group's rectangle exactly, no room is left for a border, so
        // the border and the opaque background are switched off.
        if (t_rect.x == t_union.x && t_rect.y == t_union.y && t_rect.width == t_union.width &&
            t_rect.height == t_union.height)
            setFlag(false, kTQObjectFlagShowBorder | kTQObjectFlagOpaque);
    }
    return kTQStreamStatusSuccess;
}

// ---- property setters ----

void TQGroup::setTextSizeProperty(TQExecContext &ctxt, const uint16_t *size)
{
    // The base stores the size before the bounds are computed, since the name line of the group
    // takes its height from the font.
    TQControl::setTextSizeProperty(ctxt, size);
    (void)computeChildBounds(false);
}

void TQGroup::setShowBorderProperty(TQExecContext &ctxt, const bool &on)
{
    // The border lies outside the margins and is part of the content rectangle, so showing or
    // hiding it changes the size of a group that fits its children.
    TQControl::setShowBorderProperty(ctxt, on);
    (void)computeChildBounds(false);
}

void TQGroup::setBorderWidthProperty(TQExecContext &ctxt, const uint16_t &width)
{
    TQControl::setBorderWidthProperty(ctxt, width);
    (void)computeChildBounds(false);
}

void TQGroup::setDisabledProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on)
{
    // Read before the base call, which may change the flag; afterwards the old state could not be
    // told. When nothing changes, the children are left as they are, even those set differently
    // from the group.
    bool t_was = (getFlags() & kTQObjectFlagDisabled) != 0;
    TQControl::setDisabledProperty(ctxt, part_id, on);
    if (t_was == on)
        return;
    // The group's scrollbars take its state once groups scroll.
    TQRedrawLockScreen();
    // Runs under the screen lock, so a group with many children is shown once in its new state and
    // not child by child.
    TQ_FOR_EACH_CHILD(m_children, t_child)
    t_child->setDisabledProperty(ctxt, part_id, on);
    TQRedrawUnlockScreen();
    redrawIfOpenControl();
}

bool TQGroup::updateFont(TQFont *font, bool changed)
{
    // The group's own font is settled first, because the children are handed the result of
    // getFont. They are told whether it changed, and their own results are ignored: the return
    // value speaks for the group alone.
    bool t_changed = TQObject::updateFont(font, changed);
    TQ_FOR_EACH_CHILD(getFirstChild(), t_child)
    {
        (void)t_child->passOwnerFont(getFont(), t_changed);
    }
    return t_changed;
}
