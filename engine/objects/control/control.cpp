// The control base: what every object on a card shares, its owner, card data,
// margins, layer settings and the record tags of the control classes.
#include "engine/objects/control/control.h"

#include "engine/objects/card/card.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/group/group.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/bitmap-effects.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstdio>
#include <cstring>

// Implements the behaviour controls fall back on when their own class does not override it, along
// with the shared steps for creating, pasting, deleting and reparenting them. A new or pasted
// control goes through placeNew, which gives it a position, an id and a place in a group or in the
// stack and card, then announces it; deleteControl announces first and then unlinks along the same
// branches. Layer settings are packed into two bytes: a change marks the state byte, and
// layerComputeAttributes later works out the effective mode and the low flags. The mouse control
// is one global handle, dropped when its control closes for the last time or is destroyed.
uint16_t g_control_size_unit = 8;
// Taken by each new control for all four margins, and compared against by loadMarginsRecord.
// Changing it therefore also changes which loaded records count as default.
int16_t g_default_control_margin = 4;
uint16_t g_focus_border_width = 2;
bool g_hide_handles = false;
// Added to both x and y by placeNew for a clone, so a copy of a control at (10, 20) lands at (42,
// 52).
int16_t g_duplicate_offset = 32;
uint16_t g_default_scrollbar_width = 20;
bool g_relayergroupedcontrols = false;
TQObjectHandle *g_mouse_control = nullptr;

namespace
{

constexpr uint16_t kTQLookMotif = 2;

// The any-control type matches every control; all the find and count methods below filter through
// this test.
bool TypeMatches(int32_t wanted, int32_t type)
{
    return wanted == type || wanted == kTQObjectTypeAnyControl;
}

// Also drops a handle that is no longer valid, whichever control is passed, so a stale mouse
// control is cleared at the next close or destruction.
void ReleaseMouseControlIf(TQObject *control)
{
    if (g_mouse_control != nullptr && (!g_mouse_control->isValid() || g_mouse_control->get() == control))
    {
        // The reference is given back before the pointer is cleared; clearing it first would lose
        // the handle.
        g_mouse_control->release();
        g_mouse_control = nullptr;
    }
}

}  // namespace

// Position (-1, -1) marks a control that has not been placed yet; placeNew looks for it under the
// create code. The starting size is 16 by 4 units, 128 by 32 with the unit at 8.
TQControl::TQControl()
    : m_left_margin(g_default_control_margin),
      m_right_margin(g_default_control_margin),
      m_top_margin(g_default_control_margin),
      m_bottom_margin(g_default_control_margin)
{
    setRect(TQRectangleMake(-1, -1, uint16_t(16 * g_control_size_unit), uint16_t(4 * g_control_size_unit)));
    layerResetAttributes();
}

// Only the chosen layer mode (bits 1-3) and the clip flag are taken from the source's layer bytes.
// The effective mode, layer id and move count belong to the source's own drawing and start afresh.
TQControl::TQControl(const TQControl &source)
    : TQObject(source),
      m_left_margin(source.m_left_margin),
      m_right_margin(source.m_right_margin),
      m_top_margin(source.m_top_margin),
      m_bottom_margin(source.m_bottom_margin),
      m_layer_clip_rect(source.m_layer_clip_rect),
      m_layer_state(uint8_t(source.m_layer_state & 0x0E)),
      m_layer_flags(uint8_t(source.m_layer_flags & kTQControlLayerClipRectSet))
{
    // A copy without room for the effects record draws without them.
    (void)TQBitmapEffects::assign(m_bitmap_effects, source.m_bitmap_effects);
    // The base copy may bring the source's state word along, and a copy must not count as focused
    // just because its source is.
    setState(false, kTQObjectStateFocused);
    layerResetAttributes();
}

TQControl::~TQControl()
{
    // Done before the members go, so the global handle does not keep naming a control that is
    // being destroyed.
    ReleaseMouseControlIf(this);
    TQBitmapEffects::destroy(m_bitmap_effects);
    // Moves in progress come with the edit tools; none can be running.
}

// The state byte holds the recompute mark in bit 0, the chosen mode in bits 1-3 and the effective
// mode in bits 4-6. The mask 0x8E keeps the chosen mode and bit 7: state 0x24 becomes 0x05, still
// scrolling but with no effective mode and marked.
void TQControl::layerResetAttributes()
{
    m_layer_state = uint8_t((m_layer_state & 0x8E) | 1);
    // Only the computed low four flags are dropped; the clip flag 0x10 is a setting and has to
    // survive.
    m_layer_flags &= 0xF0;
    m_layer_id = 0;
    m_layer_moves = 0;
}

// Without store the result is only returned: the mark stays set and the next call computes again.
// With store the mark is cleared, and later calls take the early return until something sets it
// again.
uint8_t TQControl::layerComputeAttributes(bool store, bool force)
{
    if ((m_layer_state & 1) == 0 && !force)
        return getEffectiveLayerMode();
    uint8_t t_flags = m_layer_flags;
    uint8_t t_effective = getEffectiveLayerMode();
    if (m_layer_id == 0)
        t_flags &= 0xF0, t_effective = kTQLayerModeStatic;
    // Effects that reach past the bounds leave parts of the area uncovered, so such a group cannot
    // be reported as opaque.
    bool t_fits = m_bitmap_effects == nullptr || TQBitmapEffects::fitsBounds(m_bitmap_effects);
    uint32_t t_object_flags = getFlags();
    bool t_group = getType() == kTQObjectTypeGroup;
    // Borders, labels and scrollbars of a group draw outside its content.
    bool t_plain_group = t_group && (t_object_flags & (0x20 | 0x40000 | 0x400000 | 0x800000)) == 0;
    bool t_opaque = t_fits && t_plain_group && (t_object_flags & kTQObjectFlagOpaque) != 0;
    // Buttons, images and fields decide with their own classes; until those
    // exist only a group can be unobstructed.
    uint16_t t_slot;
    // Stricter than opaque: any effects record rules it out, even one that fits the bounds. An
    // opaque group also needs a colour in slot 1 and neither of the two 0x30000000 flag bits.
    bool t_unobstructed = m_bitmap_effects == nullptr && t_plain_group &&
                          ((t_object_flags & kTQObjectFlagOpaque) == 0 ||
                           (getColorSlot(1, t_slot) && (t_object_flags & 0x30000000) == 0));
    uint8_t t_mode = getLayerMode();
    switch (t_mode)
    {
    case kTQLayerModeStatic:
        // A static control stays static only with ink 3 or 29; any other ink makes it dynamic.
        t_effective = getInk() == 3 || getInk() == 29 ? kTQLayerModeStatic : kTQLayerModeDynamic;
        break;
    case kTQLayerModeScrolling:
        // Scrolling needs an unobstructed group, otherwise the control falls back to dynamic. A
        // plain, non-opaque group with state 0x05 is stored as 0x24 with low flags 0x0C,
        // unobstructed and sprite.
        t_effective = t_group && t_unobstructed ? kTQLayerModeScrolling : kTQLayerModeDynamic;
        break;
    case kTQLayerModeContainer:
        // A container must also be non-opaque, and falls back to static rather than dynamic.
        t_effective = t_group && t_unobstructed && (t_object_flags & kTQObjectFlagOpaque) == 0 ? kTQLayerModeContainer
                                                                                              : kTQLayerModeStatic;
        break;
    default:
        t_effective = kTQLayerModeDynamic;
        break;
    }
    t_flags &= 0xF0;
    if (t_opaque)
        t_flags |= kTQControlLayerOpaque;
    if (t_unobstructed)
        t_flags |= kTQControlLayerUnobstructed;
    // A plain moving control looks the same drawn alone and composited.
    bool t_moving = t_effective == kTQLayerModeStatic && isLayerMoving() && !t_group && m_bitmap_effects == nullptr &&
                    getOpacity() >= 100;
    // A moving control gets the sprite flag while its effective mode stays static, so the flag and
    // not the mode tells how it is drawn.
    if (t_effective == kTQLayerModeDynamic || t_effective == kTQLayerModeScrolling || t_moving)
    {
        t_flags |= kTQControlLayerSprite;
        if (t_unobstructed && (getType() == kTQObjectTypeImage || getType() == kTQObjectTypeButton))
            t_flags |= kTQControlLayerUnobstructedSprite;
    }
    if (store)
    {
        // The mask leaves out bit 0, so storing the result is also what clears the recompute mark.
        m_layer_state = uint8_t((m_layer_state & 0x8E) | (t_effective << 4));
        m_layer_flags = t_flags;
    }
    return t_effective;
}

// ---- object operations ----

void TQControl::open()
{
    // The count is read before the base call, so 0 means this is the first open; nested opens
    // leave the layer and state alone.
    if (getOpenCount() == 0)
    {
        if ((getState() & kTQControlStateKeepLayer) == 0)
            layerResetAttributes();
        // Every state bit outside this set is cleared, so a leftover press, drag or focus from an
        // earlier session does not come back with the control.
        uint32_t t_keep = 0x1 | 0x2 | kTQObjectStateSelected | kTQControlStateKeepLayer;
        setState(false, ~t_keep);
    }
    TQObject::open();
}

void TQControl::close()
{
    // A count of 1 before the base call means this is the last close. While other opens remain,
    // the control may keep the pointer.
    if (getOpenCount() == 1)
        ReleaseMouseControlIf(this);
    TQObject::close();
}

// The state is set before the message goes out, so a focusIn handler already finds the control
// focused.
bool TQControl::focusIn()
{
    if ((getFlags() & kTQObjectFlagTraversalOn) == 0)
        return false;
    (void)focusBorderWidth();
    setState(true, kTQObjectStateFocused);
    // The redraw grown by the border comes with the layer redraw.
    (void)TQObjectSendMessage(this, kTQFocusInName, nullptr, true, false, false);
    return true;
}

void TQControl::focusOut()
{
    // An unfocused control sends no focusOut message, which lets select call this without checking
    // first.
    if ((getState() & kTQObjectStateFocused) == 0)
        return;
    (void)focusBorderWidth();
    setState(false, kTQObjectStateFocused);
    (void)TQObjectSendMessage(this, kTQFocusOutName, nullptr, true, false, false);
}

// Only answers whether this control could take the focus and changes nothing. A control that
// already has it answers false, so traversal moves on to another one.
bool TQControl::focusNext(bool from_start)
{
    (void)from_start;
    uint32_t t_flags = getFlags();
    TQStack *t_stack = getStackObject();
    bool t_shown = (t_flags & kTQObjectFlagVisible) != 0 || (t_stack != nullptr && t_stack->getShowInvisibles());
    return (t_flags & kTQObjectFlagTraversalOn) != 0 && (getState() & kTQObjectStateFocused) == 0 && t_shown &&
           (t_flags & kTQObjectFlagDisabled) == 0;
}

bool TQControl::focusPrevious(bool from_start)
{
    return focusNext(from_start);
}

bool TQControl::keyDown(TQStringRef text, uint32_t key)
{
    (void)text;
    // The object's key messages come with the key handling; it takes nothing
    // yet, so the control's own keys are next.
    if (key != kTQKeySpace && key != kTQKeyReturn && key != kTQKeyEnter)
        return false;
    (void)TQObjectSendMessageWithString(this, kTQMouseUpName, TQSTR("1"));
    // Space, Return and Enter act as a click: the handler gets mouseUp with button "1", and the
    // key counts as taken whatever the message returned.
    return true;
}

// The result depends on the focused bit, so getEffectiveRect changes size as the focus comes and
// goes.
uint16_t TQControl::focusBorderWidth() const
{
    if ((getState() & kTQObjectStateFocused) != 0 && g_lookandfeel == kTQLookMotif && (getOptionBits() & 4) == 0)
        return g_focus_border_width;
    return 0;
}

void TQControl::select()
{
    // The selected bit is set before the handles are marked, since the redraw concerns the handles
    // of a selected control.
    setState(true, kTQObjectStateSelected);
    focusOut();
    redrawSelectionHandles(getRect());
}

void TQControl::deselect()
{
    if ((getState() & kTQObjectStateSelected) == 0)
        return;
    // Marked while the control still counts as selected; the state is cleared only afterwards.
    redrawSelectionHandles(getRect());
    // The mask includes the creating, moving and resizing bits, so deselecting also drops the
    // state of an edit drag.
    setState(false, kTQControlStateEditMask);
}

bool TQControl::deleteObject(bool ask)
{
    return deleteControl(ask);
}

// Returns false with the control still in place when the deletion check refuses. The delete
// messages go out before anything is unlinked, so their handlers still find the control with its
// owner.
bool TQControl::deleteControl(bool ask)
{
    if (!checkDeletable(ask))
        return false;
    TQNameRef t_messages[2] = {nullptr, nullptr};
    switch (getType())
    {
    // A group is announced twice, as a group and as a background, just as sendNewMessages does
    // when it is created.
    case kTQObjectTypeGroup:
        t_messages[0] = kTQDeleteGroupName;
        t_messages[1] = kTQDeleteBackgroundName;
        break;
    case kTQObjectTypeButton: t_messages[0] = kTQDeleteButtonName; break;
    case kTQObjectTypeScrollbar: t_messages[0] = kTQDeleteScrollbarName; break;
    case kTQObjectTypePlayer: t_messages[0] = kTQDeletePlayerName; break;
    case kTQObjectTypeImage: t_messages[0] = kTQDeleteImageName; break;
    case kTQObjectTypeGraphic: t_messages[0] = kTQDeleteGraphicName; break;
    case kTQObjectTypeEPS: t_messages[0] = kTQDeleteEPSName; break;
    case kTQObjectTypeWidget: t_messages[0] = kTQDeleteWidgetName; break;
    case kTQObjectTypeField: t_messages[0] = kTQDeleteFieldName; break;
    default: break;
    }
    for (TQNameRef t_message : t_messages)
        if (t_message != nullptr)
            (void)TQObjectSendMessage(this, t_message, nullptr, true, false, false);
    // Drop-target and drag-source handles come with drag and drop.
    // The handles reach beyond what the control's removal redraws.
    redrawSelectionHandles(getRect());

    // Owner and stack are read before unlinking starts, and the steps below rely on these two
    // values instead of asking the control again.
    TQObject *t_owner = getOwner();
    TQStack *t_stack = getStackObject();
    if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeCard)
    {
        // The card can still refuse here, after the delete message has gone out; references and
        // the stack's list are then left untouched.
        if (!static_cast<TQCard *>(t_owner)->removeObject(this, true))
            return false;
        removeReferences();
        if (t_stack != nullptr)
            t_stack->removeControl(this);
    }
    else if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeGroup)
    {
        // A child is taken off its group only. placeNew never put it in the stack's control list,
        // so there is nothing to remove there.
        static_cast<TQGroup *>(t_owner)->removeChild(this);
        removeReferences();
    }
    else
    {
        removeReferences();
        if (t_stack != nullptr)
            t_stack->removeControl(this);
    }
    // The call is qualified because an unqualified one would come back through deleteControl.
    return TQObject::deleteObject(ask);
}

// Does nothing and answers 0 unless the default stack is a live stack whose effective mode is top
// level.
uint32_t TQControl::paste()
{
    TQObject *t_default = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    if (t_default == nullptr || t_default->getType() != kTQObjectTypeStack)
        return 0;
    TQStack *t_stack = static_cast<TQStack *>(t_default);
    uint32_t t_mode = t_stack->getEffectiveMode();
    if (t_mode != kTQWindowModeToplevel)
        return 0;
    TQCard *t_card = static_cast<TQCard *>(t_stack->getCurrentCard());
    setOwner(t_card);
    // An id of 0 makes placeNew allocate a fresh one, so the pasted control does not clash with
    // the one it was copied from.
    setId(0);
    if (t_card != nullptr)
    {
        TQRectangle t_rect = getRect();
        TQRectangle t_card_rect = t_card->getRect();
        // Only the centre point is tested. A control at x 300 and 100 wide has its centre at 350,
        // off a card that is 320 wide from 0, so it is centred on the card; one that merely
        // overhangs the edge stays where it was.
        if (!TQRectangleContainsPoint(t_card_rect, int16_t(t_rect.x + t_rect.width / 2),
                                      int16_t(t_rect.y + t_rect.height / 2)))
            setRect(TQRectangleCenterSize(t_card_rect, t_rect));
    }
    // The as-is code keeps the position just settled; the clone code would shift it by the
    // duplicate offset.
    placeNew(kTQCreationPlaceAsIs, false);
    // Under the pointer tool the pasted control is the selection (a paste
    // of several keeps the list locked, so each one joins it).
    if (t_stack->getEffectiveTool(this) == kTQToolPointer && getOpenCount() != 0)
    {
        g_selection_list.clear(true);
        g_selection_list.add(this, true);
        layerRedrawAll();
    }
    return t_mode;
}

// ---- control slots ----

void TQControl::draw(TQDrawContext *, TQRectangle, bool, bool)
{
    // Reached only when a class does not supply its own draw; it reports the id and draws nothing.
    std::fprintf(stderr, "Control: ERROR tried to draw control id %d\n", int(getId()));
}

TQControl *TQControl::clone(bool place, uint32_t creation_code, bool hidden)
{
    (void)place;
    (void)creation_code;
    (void)hidden;
    std::fprintf(stderr, "Control: ERROR tried to clone control id %d\n", int(getId()));
    // Callers must be ready for null, which is what a class without its own clone gives.
    return nullptr;
}

// The count is zero-based and carried from control to control by the caller. To find the third
// button it starts at 2, two buttons bring it to 0, and the next one returns itself; controls of
// other types leave it alone.
TQControl *TQControl::findByOrdinal(int32_t type, uint32_t &x_remaining)
{
    if (!TypeMatches(type, getType()))
        return nullptr;
    if (x_remaining == 0)
        return this;
    x_remaining--;
    return nullptr;
}

TQControl *TQControl::findByName(int32_t type, TQStringRef name)
{
    if (TypeMatches(type, getType()) && TQObjectNameMatches(name, uint32_t(getType()), getName()))
        return this;
    return nullptr;
}

// The alternative id is compared only on request, and either match still has to pass the type
// filter.
TQControl *TQControl::findById(int32_t type, uint32_t id, bool also_alt_id)
{
    if (TypeMatches(type, getType()) && (id == getId() || (also_alt_id && id == getAltId())))
        return this;
    return nullptr;
}

// The control is counted before it is compared with stop_at, so the total includes stop_at itself
// when its type matches. A true result tells the caller to stop walking.
bool TQControl::countObjects(int32_t type, TQObject *stop_at, uint32_t &x_count)
{
    if (TypeMatches(type, getType()))
        x_count++;
    return stop_at == this;
}

bool TQControl::isShown()
{
    if ((getFlags() & kTQObjectFlagVisible) != 0)
        return true;
    TQStack *t_stack = getStackObject();
    return t_stack != nullptr && t_stack->getShowInvisibles();
}

// Works on the plain rectangle, without focus border or effects. Rectangles that only touch have
// an overlap of zero width or height and do not hit.
bool TQControl::hitTest(TQRectangle rect)
{
    if (!isShown())
        return false;
    TQRectangle t_overlap = TQRectangleIntersect(rect, getRect());
    return t_overlap.width != 0 && t_overlap.height != 0;
}

TQCardData *TQControl::getCardData(uint32_t card_id, bool keep)
{
    (void)card_id;
    (void)keep;
    // Null tells callers that this control keeps no data per card; setCardData likewise leaves the
    // ring as it was given.
    return nullptr;
}

void TQControl::setCardData(TQCardData *&x_records, uint32_t card_id)
{
    (void)x_records;
    (void)card_id;
}

bool TQControl::scrollHorizontally(int32_t delta, bool redraw)
{
    (void)delta;
    (void)redraw;
    return true;
}

bool TQControl::scrollVertically(int32_t delta, bool redraw)
{
    (void)delta;
    (void)redraw;
    return true;
}

TQControl *TQControl::findControlAt(int16_t x, int16_t y)
{
    if (!isShown())
        return nullptr;
    uint32_t t_tool = getStackTool(g_tool);
    // Disabled controls are passed over only under the browse tool, so the other tools can still
    // pick them.
    if ((getFlags() & kTQObjectFlagDisabled) != 0 && t_tool == kTQToolBrowse)
        return nullptr;
    // A point is tested as a 1 by 1 rectangle through the virtual hitTest, so a class that
    // overrides hitTest changes this result too.
    return hitTest(TQRectangleMake(x, y, 1, 1)) ? this : nullptr;
}

// A negative inset grows the rectangle: with a focus border of 2, a 100 by 20 control becomes 104
// by 24 before the effects are taken into account.
TQRectangle TQControl::getEffectiveRect()
{
    return TQBitmapEffects::computeClip(m_bitmap_effects,
                                        TQRectangleInset(getRect(), int16_t(-int16_t(focusBorderWidth()))));
}

uint32_t TQControl::measureBitmapEffects() const
{
    return TQBitmapEffects::computeSavedSize(m_bitmap_effects);
}

uint32_t TQControl::saveBitmapEffects(TQObjectOutputStream &stream)
{
    return TQBitmapEffects::save(m_bitmap_effects, stream);
}

uint32_t TQControl::loadBitmapEffects(TQObjectInputStream &stream)
{
    return TQBitmapEffects::load(m_bitmap_effects, stream);
}

uint32_t TQControl::saveMarginsRecord(TQFileHandle *handle) const
{
    // The stored order is left, right, top, bottom and must match loadMarginsRecord. After a
    // failed write the rest are skipped and that status is returned.
    const int16_t t_margins[4] = {m_left_margin, m_right_margin, m_top_margin, m_bottom_margin};
    uint32_t t_status = kTQStreamStatusSuccess;
    for (int16_t t_margin : t_margins)
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteInt16(t_margin, handle);
    return t_status;
}

uint32_t TQControl::loadMarginsRecord(TQFileHandle *handle, bool &r_default)
{
    int16_t t_margins[4] = {};
    uint32_t t_status = kTQStreamStatusSuccess;
    for (int16_t &t_margin : t_margins)
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleReadInt16(t_margin, handle);
    // All four values are read before any is applied, so a short or failed read leaves the margins
    // and r_default unchanged.
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // The stored order is rearranged to left, top, right, bottom: values 1, 2, 3, 4 give left 1,
    // top 3, right 2 and bottom 4. The qualified call bypasses any setMargins override.
    TQControl::setMargins(TQControlMargins{true, t_margins[0], t_margins[2], t_margins[1], t_margins[3]});
    const int16_t t_default = g_default_control_margin;
    r_default = t_margins[0] == t_default && t_margins[1] == t_default && t_margins[2] == t_default &&
                t_margins[3] == t_default;
    return kTQStreamStatusSuccess;
}

void TQControl::setLeftMargin(int16_t value)
{
    m_left_margin = value;
    redrawIfOpenControl();
}

void TQControl::setRightMargin(int16_t value)
{
    m_right_margin = value;
    redrawIfOpenControl();
}

void TQControl::setTopMargin(int16_t value)
{
    m_top_margin = value;
    redrawIfOpenControl();
}

void TQControl::setBottomMargin(int16_t value)
{
    m_bottom_margin = value;
    redrawIfOpenControl();
}

// When is_rect is false only a is used, and b, c and d are ignored. One redraw follows the whole
// change rather than one for each margin.
void TQControl::setMargins(const TQControlMargins &margins)
{
    if (margins.is_rect)
    {
        m_left_margin = margins.a;
        m_top_margin = margins.b;
        m_right_margin = margins.c;
        m_bottom_margin = margins.d;
    }
    else
        m_left_margin = m_top_margin = m_right_margin = m_bottom_margin = margins.a;
    redrawIfOpenControl();
}

// ---- the rest of the class ----

TQCard *TQControl::getOwnerCard() const
{
    TQObject *t_owner = getOwner();
    return t_owner != nullptr && t_owner->getType() == kTQObjectTypeCard ? static_cast<TQCard *>(t_owner) : nullptr;
}

// The order matters: position, id, visibility, then insertion, with the messages last so that
// their handlers find a finished control. The owner should be set beforehand, since it decides
// which list the control joins.
void TQControl::placeNew(uint32_t creation_code, bool hidden)
{
    TQStack *t_stack = getStackObject();
    TQRectangle t_rect = getRect();
    // Only a control still at (-1, -1) is aligned to a card, its owner or else the stack's current
    // one. One that was given a position keeps it.
    if (creation_code == kTQCreationCreate && t_rect.x == -1)
    {
        if (t_rect.y == -1)
        {
            TQCard *t_card = getOwnerCard();
            if (t_card == nullptr && t_stack != nullptr)
                t_card = static_cast<TQCard *>(t_stack->getCurrentCard());
            if (t_card != nullptr)
                alignRectTo(t_card->getRect(), 3, 8);
        }
    }
    else if (creation_code == kTQCreationClone)
        setRect(TQRectangleOffset(t_rect, g_duplicate_offset, g_duplicate_offset));

    TQCard *t_owner_card = getOwnerCard();
    uint32_t t_card_id = t_owner_card != nullptr ? t_owner_card->getId() : 0;
    // A control that already has an id keeps it; only 0 asks the stack for a new one.
    if (getId() == 0 && t_stack != nullptr)
        setId(t_stack->allocateObjectId());
    // Children get their ids after the group has its own.
    if (getType() == kTQObjectTypeGroup)
        static_cast<TQGroup *>(this)->assignChildIds();
    if (hidden)
        setFlag(false, kTQObjectFlagVisible);

    TQObject *t_owner = getOwner();
    // A control owned by a group joins that group and returns here, without entering the stack's
    // or the card's own list.
    if (t_owner != nullptr && t_owner->getType() != kTQObjectTypeCard && t_owner->getType() != kTQObjectTypeStack)
    {
        if (t_owner->getType() == kTQObjectTypeGroup)
            static_cast<TQGroup *>(t_owner)->appendChild(this);
        sendNewMessages();
        return;
    }
    if (t_stack == nullptr)
    {
        sendNewMessages();
        return;
    }
    t_stack->appendControl(this);
    // The card is found again through the id noted earlier. A control owned by the stack has no
    // such id and goes to the current card.
    TQCard *t_card = t_card_id != 0 ? static_cast<TQCard *>(t_stack->findCardById(t_card_id)) : nullptr;
    if (t_card == nullptr)
        t_card = static_cast<TQCard *>(t_stack->getCurrentCard());
    if (t_card != nullptr)
        t_card->addObject(this);
    sendNewMessages();
}

// The name is built from the class's type name, so a type called "control" sends "newcontrol". If
// the name cannot be created, that message is skipped.
void TQControl::sendNewMessages()
{
    char t_text[64];
    std::snprintf(t_text, sizeof t_text, "new%s", getTypeName());
    TQNameRef t_name = nullptr;
    if (TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text), uindex_t(std::strlen(t_text)), t_name))
    {
        (void)TQObjectSendMessage(this, t_name, nullptr, true, false, false);
        // The created name is owned here and released once the message has been sent.
        TQValueRelease(t_name);
    }
    if (getType() == kTQObjectTypeGroup)
        (void)TQObjectSendMessage(this, kTQNewBackgroundName, nullptr, true, false, false);
}

// ---- properties ----

void TQControl::getMarginsProperty(bool &r_uniform, int16_t r_values[4]) const
{
    // All four values are filled in even when they agree, in the property's order, which differs
    // from the record's.
    r_values[0] = m_left_margin;
    r_values[1] = m_top_margin;
    r_values[2] = m_right_margin;
    r_values[3] = m_bottom_margin;
    r_uniform = m_left_margin == m_top_margin && m_left_margin == m_right_margin && m_left_margin == m_bottom_margin;
}

bool TQControl::getLayerClipRect(TQRectangle &r_rect) const
{
    // When no clip is set, r_rect is left as the caller had it.
    if ((m_layer_flags & kTQControlLayerClipRectSet) == 0)
        return false;
    r_rect = m_layer_clip_rect;
    return true;
}

void TQControl::setLayerClipRect(const TQRectangle *rect)
{
    bool t_was_set = (m_layer_flags & kTQControlLayerClipRectSet) != 0;
    bool t_changed;
    if (rect == nullptr)
    {
        t_changed = t_was_set;
        // Only the flag is cleared. The old rectangle stays in the member but is ignored, because
        // the flag is tested before it is used.
        m_layer_flags &= uint8_t(~kTQControlLayerClipRectSet);
    }
    else
    {
        TQRectangle t_old = m_layer_clip_rect;
        // Setting the same clip again does not count as a change and so causes no redraw.
        t_changed = !t_was_set || std::memcmp(&t_old, rect, sizeof t_old) != 0;
        m_layer_clip_rect = *rect;
        m_layer_flags |= kTQControlLayerClipRectSet;
    }
    if (t_changed && getOpenCount() != 0)
        layerRedrawAll();
}

void TQControl::setLayerMode(uint8_t mode)
{
    // The attributes are marked for recomputation only when the mode changes.
    bool t_changed = getLayerMode() != (mode & 7);
    if (!t_changed)
        return;
    // The effective mode in bits 4-6 stays until the next computation. State 0x10 set to mode 2
    // becomes 0x15: still effectively dynamic, scrolling chosen, and marked.
    m_layer_state = uint8_t((m_layer_state & ~0x0E) | ((mode & 7) << 1) | 1);
    if (getOpenCount() != 0)
        layerRedrawAll();
}

// ---- visitor and colours ----

bool TQControlReparentVisitor::onControl(TQObject *object)
{
    // A parent without a handle cannot be referred to as owner, so the object is left with none.
    object->setOwner(m_parent != nullptr && m_parent->getHandle() != nullptr ? m_parent : nullptr);
    // An object whose handle was detached gets a new one when the object
    // model inserts it again.
    if (object->getType() == kTQObjectTypeGroup)
    {
        // The group's children get the group as their owner, not this visitor's parent; nested
        // groups repeat this one level down.
        TQControlReparentVisitor t_children(object);
        TQGroup *t_group = static_cast<TQGroup *>(object);
        TQControl *t_child = t_group->getFirstChild();
        // The children form a ring, so the loop ends on returning to the first one, and an empty
        // group has to be ruled out beforehand.
        if (t_child != nullptr)
        {
            TQControl *t_each = t_child;
            do
            {
                t_each->visitSelf(&t_children);
                t_each = static_cast<TQControl *>(t_each->next());
            } while (t_each != t_child);
        }
    }
    return true;
}

bool TQColorFormatRGB(const TQColor &color, TQStringRef &r_text)
{
    // The shift keeps the high byte of each channel: 65535 gives 255 and 32768 gives 128.
    return TQStringFormat(r_text, "%d,%d,%d", color.red >> 8, color.green >> 8, color.blue >> 8);
}

// A new control class needs its tag listed here, or its records will not be recognised as
// controls.
bool TQRecordTagIsControl(uint8_t tag)
{
    switch (tag)
    {
    case kTQRecordTagGroup:
    case kTQRecordTagButton:
    case kTQRecordTagField:
    case kTQRecordTagImage:
    case kTQRecordTagScrollbar:
    case kTQRecordTagMagnifier:
    case kTQRecordTagColorPalette:
    case kTQRecordTagGraphic:
    case kTQRecordTagEPS:
    case kTQRecordTagPlayer:
    case kTQRecordTagWidget:
        return true;
    default:
        return false;
    }
}
