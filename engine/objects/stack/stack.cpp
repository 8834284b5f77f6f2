// The stack: its construction and copies, its fields and rings, ids, file
// paths, geometry, window callbacks, new stacks and background editing.
#include "engine/objects/stack/stack.h"

#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/native-layer.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/group/group.h"
#include "engine/objects/media/audio-clip.h"
#include "engine/objects/media/video-clip.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/object/externals-seam.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-id-cache.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/stack/stack-support.h"
#include "engine/objects/stack/window-mode.h"
#include "engine/render/tile-cache.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/exec-errors.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/secure-mode.h"
#include "engine/runtime/system-interface.h"
#include "engine/script/error-list.h"

#include <algorithm>
#include <cmath>
#include <new>

// Builds, copies and destroys stacks and keeps the rings they own: cards, controls, clips and
// substacks. A ring is held by its first member, so unlinking takes the head by reference and may
// move it. The copy constructor takes the fields; createCopy adds the contents, and
// createCopyAsNewStack puts the result at the top level. Window code keeps the platform window,
// the surface and the rectangles in step. While a background is edited, the card and control rings
// are swapped for a temporary card and the group's children, so work on the real contents must end
// the editing first.
TQObjectHandle *g_focused_stack = nullptr;
TQObjectHandle *g_dynamic_path_object = nullptr;
bool g_stacks_have_externals = false;
TQStack *g_template_stack = nullptr;
// The second in which a copy last got a made-up name. With the counter below it keeps names apart:
// the first copy in second 100 is "Stack 100", the next ones "Stack 100.2" and "Stack 100.3".
int32_t g_stack_copy_second = 0;
int32_t g_stack_copy_counter = 0;
// Added to both coordinates of a new stack in createCopyAsNewStack after it is aligned to the
// default stack.
int16_t g_new_stack_offset = 0;
bool g_show_invisibles = false;

using namespace tq_stack_support;

namespace
{

void ReleaseValue(TQStringRef &x_value)
{
    if (x_value != nullptr)
        TQValueRelease(x_value);
    x_value = nullptr;
}

// A handle can outlive its object, and it can name an object of another type, so both are checked
// before the cast.
TQStack *StackOf(TQObjectHandle *handle)
{
    TQObject *t_object = handle != nullptr ? handle->get() : nullptr;
    return t_object != nullptr && t_object->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(t_object)
                                                                            : nullptr;
}

// Deletes every object of a ring, unlinking each first.
void DeleteRing(TQObject *&x_ring)
{
    // Unlinking moves the head to the next object, or to null after the last, which ends the loop.
    // The ring therefore never names an object already deleted.
    while (x_ring != nullptr)
    {
        TQObject *t_object = x_ring;
        t_object->removeFromList(x_ring);
        delete t_object;
    }
}

// The limits are tested before the cast, which would be undefined for a value out of range.
// Fractions are cut towards zero, so MapAndClamp rounds its edges first.
int16_t ClampCoordinate(double value)
{
    if (value > 32766)
        return 32767;
    if (value < -32767)
        return -32768;
    return int16_t(value);
}

uint16_t ClampSize(double value)
{
    if (value < 0)
        return 0;
    if (value >= 65535)
        return 65535;
    return uint16_t(value);
}

// The smallest whole rectangle holding the mapped one, clamped.
TQRectangle MapAndClamp(const TQGAffineTransform &transform, const TQRectangle &rect)
{
    TQGRectangle t_rect = TQGRectApplyAffineTransform(
        TQGRectangle{float(rect.x), float(rect.y), float(rect.width), float(rect.height)}, transform);
    // The edges are rounded outward one by one, because rounding the width alone could lose the
    // last unit: left 10.8 with width 5.5 ends at 16.3, so the result runs from 10 to 17.
    double t_left = std::floor(double(t_rect.x)), t_top = std::floor(double(t_rect.y));
    double t_right = std::ceil(double(t_rect.x) + t_rect.width);
    double t_bottom = std::ceil(double(t_rect.y) + t_rect.height);
    return TQRectangle{ClampCoordinate(t_left), ClampCoordinate(t_top), ClampSize(t_right - t_left),
                       ClampSize(t_bottom - t_top)};
}

// "./" or ".\" in front of the path goes.
bool CopyWithoutDotSlash(TQStringRef path, TQStringRef &r_path)
{
    // One leading pair goes and no more: "./a/b" becomes "a/b", while "../a" stays because its
    // second character is a dot. On success the caller owns a reference in either case.
    uindex_t t_length = TQStringGetLength(path);
    if (t_length >= 2 && TQStringGetCharAtIndex(path, 0) == '.' &&
        (TQStringGetCharAtIndex(path, 1) == '/' || TQStringGetCharAtIndex(path, 1) == '\\'))
        return TQStringCopySubstring(path, TQRange{2, t_length - 2}, r_path);
    r_path = TQValueRetain(path);
    return true;
}

}  // namespace

namespace tq_stack_support
{

TQObject *RingAt(TQObject *ring, uindex_t index)
{
    TQObject *t_object = ring;
    for (uindex_t i = 0; t_object != nullptr; i++)
    {
        if (i == index)
            return t_object;
        t_object = Next(t_object);
        // Coming back to the first object ends the search. Without this an index past the end
        // would wrap round: index 3 in a ring of three would give the first object.
        if (t_object == ring)
            break;
    }
    return nullptr;
}

TQMessageStatus SendPlain(TQObject *object, TQNameRef message)
{
    if (object == nullptr)
        return kTQMessageStatusNotHandled;
    return TQObjectSendMessage(object, message, nullptr, true, false, false);
}

void ReleaseEventStack(TQStack *&x_stack, TQStack *stack)
{
    if (x_stack != stack)
        return;
    TQEventGetStackSeam().release_stack(stack);
    x_stack = nullptr;
}

}  // namespace tq_stack_support

// ---- construction ----

TQStack::TQStack()
    : m_label(TQValueRetain(kTQEmptyString)),
      m_applied_title(TQValueRetain(kTQEmptyString)),
      m_min_width(kTQStackMinimumSize),
      m_min_height(kTQStackMinimumSize),
      m_externals(TQValueRetain(kTQEmptyString)),
      m_file_name(TQValueRetain(kTQEmptyString)),
      m_menubar(TQValueRetain(kTQEmptyName)),
      m_document_filename(TQValueRetain(kTQEmptyString))
{
    // The stack's id doubles as the counter for its objects (see allocateObjectId), so the first
    // object numbered from here gets 1002.
    setId(1001);
    // The flags left by the base class are cleared first, so that just the initial set remains.
    setFlag(false, ~0u);
    setFlag(true, kTQStackInitialFlags);
    TQObject::setRect(TQRectangle{0, 0, uint16_t(8 * kTQStackSizeUnit), uint16_t(8 * kTQStackSizeUnit)});
    m_menu_byte &= ~kTQStackMenuLockedToplevel;
}

// Copies fields only; createCopy brings the cards, controls and clips. The file name, document
// name and applied title start empty, since the copy has neither a file nor a window yet, and its
// scroll and surface are not taken over.
TQStack::TQStack(const TQStack &source)
    : TQObject(source),
      m_label(TQValueRetain(source.m_label)),
      m_applied_title(TQValueRetain(kTQEmptyString)),
      m_window_shape(source.m_window_shape),
      m_min_width(source.m_min_width),
      m_min_height(source.m_min_height),
      m_max_width(source.m_max_width),
      m_max_height(source.m_max_height),
      m_decorations(source.m_decorations),
      m_menu_item_offset(source.m_menu_item_offset),
      m_previous_blend(source.getOpacity()),
      m_externals(TQValueRetain(source.m_externals)),
      m_file_name(TQValueRetain(kTQEmptyString)),
      m_menubar(TQValueRetain(source.m_menubar)),
      m_menu_byte(uint8_t(source.m_menu_byte & (kTQStackMenuScriptOnly | kTQStackMenuLockedToplevel))),
      m_document_filename(TQValueRetain(kTQEmptyString)),
      m_built_menu(source.m_built_menu),
      m_fullscreen_mode(source.m_fullscreen_mode),
      m_scale_factor(source.m_scale_factor),
      m_requested_rect(source.m_requested_rect),
      m_window_rect(source.m_window_rect),
      m_view_rect(source.m_view_rect),
      m_view_transform(source.m_view_transform),
      m_device_scale(source.m_device_scale)
{
    // Out of memory the copy goes without the link colours or the list.
    (void)setLinkAttributes(source.m_link_attributes);
    // The list goes over as text, so the copy builds entries of its own instead of sharing the
    // source's.
    TQStringRef t_files = nullptr;
    if (source.m_stack_file_count != 0 && source.getStackFilesText(t_files))
    {
        (void)setStackFilesFromText(t_files);
        TQValueRelease(t_files);
    }
    // The contents copied later keep their ids, so the id counter has to start where the source's
    // stands, or new objects could repeat an id.
    setId(source.getId());
    // The copy has no window, focus or suspension of its own.
    setState(false, ~0u);
    if (TQNameIsEmpty(getName()))
    {
        int32_t t_second = int32_t(TQEngineClockNow());
        TQStringRef t_text = nullptr;
        bool t_made;
        // A new second starts the numbering afresh at 2, because the name without a suffix counts
        // as the first. If no text or name can be made, the copy stays unnamed.
        if (t_second != g_stack_copy_second)
        {
            g_stack_copy_second = t_second;
            g_stack_copy_counter = 2;
            t_made = TQStringFormat(t_text, "Stack %d", t_second);
        }
        else
            t_made = TQStringFormat(t_text, "Stack %d.%d", t_second, g_stack_copy_counter++);
        TQNameRef t_name = nullptr;
        if (t_made && TQNameCreateAndRelease(t_text, t_name))
        {
            setName(t_name);
            TQValueRelease(t_name);
        }
    }
}

namespace
{
// Copies of a ring of clips into the copy's ring, each keeping its id.
template <typename Clip> bool CopyClipRing(TQObject *source_ring, TQObject *&x_ring, TQStack *owner)
{
    // On failure the clips copied so far stay in the ring of the new stack, and its destructor
    // deletes them.
    TQObject *t_clip = source_ring;
    if (t_clip != nullptr)
        do
        {
            Clip *t_new = new (std::nothrow) Clip(*static_cast<const Clip *>(t_clip));
            if (t_new == nullptr)
                return false;
            t_new->setId(t_clip->getId());
            t_new->setOwner(owner);
            t_new->appendToList(x_ring);
            t_clip = Next(t_clip);
        } while (t_clip != source_ring);
    return true;
}
} // namespace

// Controls are copied before cards because a card's references are bound by looking up controls in
// the copy. Substacks are not copied. r_copy is set on success only.
bool TQStack::createCopy(const TQStack &source, TQStack *&r_copy)
{
    TQStack *t_copy = new (std::nothrow) TQStack(source);
    if (t_copy == nullptr)
        return false;
    // The copy must not go on with a missing object: any failure drops it.
    bool t_ok = true;
    TQObject *t_control = source.m_controls;
    if (t_control != nullptr)
        do
        {
            // A group copies its children keeping their ids, so the cards'
            // references find them in the copy.
            TQControl *t_new =
                t_control->getType() == kTQObjectTypeGroup
                    ? new (std::nothrow) TQGroup(*static_cast<const TQGroup *>(t_control), true)
                    : static_cast<TQControl *>(t_control)->clone(false, kTQCreationPlaceAsIs, false);
            if (t_new == nullptr)
            {
                t_ok = false;
                break;
            }
            // The id is set to the source's, whatever clone gave, since the cards' references are
            // resolved by it.
            t_new->setId(t_control->getId());
            t_new->setOwner(t_copy);
            t_copy->appendControl(t_new);
            t_control = Next(t_control);
        } while (t_control != source.m_controls);
    TQObject *t_card = t_ok ? source.m_cards : nullptr;
    if (t_card != nullptr)
        do
        {
            TQCard *t_new = static_cast<TQCard *>(t_card)->clone(false, false, t_copy);
            if (t_new == nullptr)
            {
                t_ok = false;
                break;
            }
            t_new->setId(t_card->getId());
            t_new->setOwner(t_copy);
            t_new->appendToList(t_copy->m_cards);
            // Its references find the copy's controls by id.
            t_new->dropHandles();
            t_new->rebindAll();
            t_card = Next(t_card);
        } while (t_card != source.m_cards);
    t_ok = t_ok && CopyClipRing<TQAudioClip>(source.m_audio_clips, t_copy->m_audio_clips, t_copy) &&
           CopyClipRing<TQVideoClip>(source.m_video_clips, t_copy->m_video_clips, t_copy);
    if (!t_ok)
    {
        // Each object joined a ring of the copy as soon as it was made, so deleting the copy takes
        // the finished part with it.
        delete t_copy;
        return false;
    }
    // The copy starts on its first card, whichever card the source was showing.
    t_copy->m_current_card = t_copy->m_cards;
    r_copy = t_copy;
    return true;
}

// Links from outside go first, then the contents, then the callbacks and the window, and the plain
// values last. Steps that still use the stack must stay ahead of the part they use.
TQStack::~TQStack()
{
    setFlag(false, kTQStackFlagDestroyStack);
    // Set before the rest so that code called back from here can tell that the stack is going
    // away.
    setState(true, kTQStackStateBeingDeleted);
    // Buttons showing it as their menu let it go.
    while (!m_menu_buttons.empty())
    {
        // The handle leaves the list before the button is told, so the loop moves on whatever the
        // button does. It is released whether or not the button still exists.
        TQObjectHandle *t_handle = m_menu_buttons.back();
        m_menu_buttons.pop_back();
        TQObject *t_button = t_handle->get();
        if (t_button != nullptr && t_button->getType() == kTQObjectTypeButton)
            static_cast<TQButton *>(t_button)->menuStackGoingAway(this);
        t_handle->release();
    }
    releaseBehaviorRecords();
    // A stack can be open more than once, so it is closed until the count reaches zero.
    while (getOpenCount() > 0)
        close();
    g_open_stacks.remove(this);
    g_stacks_to_destroy.remove(this);
    g_open_stacks.removeAcceleratorsOfStack(this);
    while (m_substacks != nullptr)
    {
        TQStack *t_substack = m_substacks;
        // Unlinked before deletion, because the substack's own destructor also unlinks it from its
        // owner.
        t_substack->removeFromList(m_substacks);
        delete t_substack;
    }
    ReleaseHandle(m_attached_stack);
    // The cards may be gone already: only the cache goes.
    if (m_tile_cache != nullptr)
        TQTileCacheDestroy(m_tile_cache);
    m_tile_cache = nullptr;
    if (m_update_region != nullptr)
        TQRegionDestroy(m_update_region);
    m_update_region = nullptr;
    releaseEffectSnapshot();
    // The cache goes before the rings are emptied. With m_id_cache null, removeFromIdCache does
    // nothing, so objects being deleted cannot reach a freed cache.
    delete m_id_cache;
    m_id_cache = nullptr;
    DeleteRing(m_controls);
    DeleteRing(m_audio_clips);
    DeleteRing(m_video_clips);
    // Removing the cards from the card histories comes with the histories.
    m_current_card = nullptr;
    DeleteRing(m_cards);
    clearEngineHandles();
    // The callbacks hear of the end while their nodes still exist; the list is freed right after.
    notifyWindowCallbacks(kTQStackWindowDestroyed);
    while (m_window_callbacks != nullptr)
    {
        WindowCallback *t_node = m_window_callbacks;
        m_window_callbacks = t_node->next;
        delete t_node;
    }
    TQEventQueueRemoveObjectEvents(this);
    if (m_window != 0)
        TQPlatformDestroyStackWindow(this);
    m_window = 0;
    destroyWindowShape();
    // A stack deleted outright leaves no dangling ring behind.
    unlinkFromOwner();
    TQStacksInUseRemove(this);
    ReleaseValue(m_label);
    ReleaseValue(m_applied_title);
    ReleaseValue(m_externals);
    const TQExternalsSeam *t_externals = TQObjectsGetExternalsSeam();
    if (m_external_list != nullptr && t_externals != nullptr)
        t_externals->destroy(m_external_list);
    m_external_list = nullptr;
    ReleaseValue(m_file_name);
    ReleaseValue(m_document_filename);
    if (m_menubar != nullptr)
        TQValueRelease(m_menubar);
    (void)setLinkAttributes(nullptr);
    (void)setStackFilesFromText(kTQEmptyString);
}

// ---- visiting ----

bool TQStack::visitChildren(uint32_t options, uint32_t part, TQObjectVisitor *visitor)
{
    (void)part;
    // A deep visit goes into the cards and the substacks as well; otherwise the cards are visited
    // for themselves alone. A visitor that returns false ends the whole walk, and that false
    // reaches the caller.
    bool t_deep = (options & 4) != 0;
    bool t_going = true;
    TQObject *t_card = m_cards;
    if (t_card != nullptr)
        do
        {
            t_going = t_deep ? t_card->visit(options, part, visitor) : t_card->visitSelf(visitor);
            t_card = Next(t_card);
        } while (t_going && t_card != m_cards);
    TQObject *t_control = m_controls;
    if (t_going && t_control != nullptr)
        do
        {
            // In a deep visit a control owned by something other than the stack is left out here.
            // A shallow visit takes the whole ring.
            if (!t_deep || t_control->getOwner() == this)
                t_going = t_control->visit(options, 0, visitor);
            t_control = Next(t_control);
        } while (t_going && t_control != m_controls);
    TQStack *t_substack = m_substacks;
    if (t_going && t_deep && t_substack != nullptr)
        do
        {
            t_going = t_substack->visit(options, 0, visitor);
            t_substack = NextStack(t_substack);
        } while (t_going && t_substack != m_substacks);
    return t_going;
}

// ---- fields ----

void TQStack::setMenubar(TQNameRef name)
{
    TQNameRef t_old = m_menubar;
    // The new name is retained before the old one is released, so setting the same name again
    // cannot free it in between.
    m_menubar = TQValueRetain(name != nullptr ? name : kTQEmptyName);
    if (t_old != nullptr)
        TQValueRelease(t_old);
}

void TQStack::setExternals(TQStringRef text)
{
    AssignString(m_externals, text);
    // Raised but not lowered for an empty text, since another stack may still name externals.
    if (!TQStringIsEmpty(m_externals))
        g_stacks_have_externals = true;
}

void TQStack::setLabel(TQStringRef label)
{
    AssignString(m_label, label);
    invalidateTitle();
}

bool TQStack::setStackFlag(bool on, uint32_t bits)
{
    // The result tells whether a bit really changed: turning on a bit that is already set returns
    // false.
    uint32_t t_new = on ? m_flags2 | bits : m_flags2 & ~bits;
    if (t_new == m_flags2)
        return false;
    m_flags2 = t_new;
    return true;
}

void TQStack::setSizeLimits(uint16_t min_width, uint16_t min_height, uint16_t max_width, uint16_t max_height)
{
    m_min_width = min_width;
    m_min_height = min_height;
    m_max_width = max_width;
    m_max_height = max_height;
}

bool TQStack::getEffectiveShowInvisibles() const
{
    // The stack's own setting is 1 for yes and 2 for no; with other values the global setting
    // decides.
    if (m_show_invisibles == 1)
        return true;
    if (m_show_invisibles == 2)
        return false;
    return g_show_invisibles;
}

bool TQStack::ensureWindow()
{
    if (m_window != 0)
        return true;
    // Success reported by the platform is not enough: m_window must have been filled in too.
    if (g_no_ui || !TQPlatformCreateStackWindow(this) || m_window == 0)
        return false;
    // Comes after the window exists, because the callbacks notified in it are told that a window
    // was created.
    loadExternals();
    // Views of an open stack go into its new window.
    if (getOpenCount() != 0)
        TQStackSetNativeLayersAttached(this, true);
    return true;
}

void TQStack::destroyWindow()
{
    if (m_window == 0)
        return;
    // Runs against the order of ensureWindow: the native views and the shape go while the window
    // they belong to still exists.
    TQStackSetNativeLayersAttached(this, false);
    destroyWindowShape();
    unloadExternals();
    TQPlatformDestroyStackWindow(this);
    m_window = 0;
    // A later window starts without a title, so the record of the title applied must not claim
    // otherwise.
    AssignString(m_applied_title, kTQEmptyString);
}

// Moves the window of the other stack to this one without making a new one. The other stack is
// sent its closing messages first, then this stack's own window goes, and last the handle,
// surface, state, limits and view change hands. A closing message that ends in an error stops the
// takeover.
bool TQStack::takeOverWindow(TQStack *other)
{
    if (other == nullptr || other == this || other->m_window == 0)
        return false;
    // The other stack says goodbye as though it closed; it may refuse.
    TQStackSetNativeLayersAttached(other, false);
    TQObject *t_card = other->getCurrentCard();
    if (t_card != nullptr)
    {
        if (TQObjectSendMessage(t_card, kTQCloseCardName, nullptr, true, false, false) == kTQMessageStatusError)
            return false;
        if (t_card->getType() == kTQObjectTypeCard && !static_cast<TQCard *>(t_card)->closeBackgrounds(nullptr))
            return false;
        if (TQObjectSendMessage(t_card, kTQCloseStackName, nullptr, true, false, false) == kTQMessageStatusError)
            return false;
    }

    destroyWindow();
    AssignString(other->m_applied_title, kTQEmptyString);
    // The surface is taken off the other stack before this one gets it, so that the two never hold
    // it at once.
    TQWindowSurface *t_surface = other->getWindowSurface();
    other->setWindowSurface(nullptr);
    m_window = other->m_window;
    // Cleared so that the other stack's destroyWindow and destructor leave the window alone.
    other->m_window = 0;
    m_icon = other->m_icon;
    setWindowSurface(t_surface);
    // Sheets and drawers on the other stack hang on this one now.
    for (uint32_t n = g_open_stacks.getCount(); n >= 1; n--)
        if (TQStack *t_open = g_open_stacks.getNth(uint16_t(n)); t_open != nullptr && t_open->getAttachedStack() == other)
            TQObjectHandleAssign(t_open->m_attached_stack, this);

    // The state describes the window, so the other stack's replaces this one's entirely. Opening,
    // closing and deletion describe the other stack itself and stay behind.
    constexpr uint32_t kStatesLeft = kTQStackStateOpening | kTQStackStateClosing | kTQStackStateBeingDeleted;
    setState(false, ~0u);
    setState(true, other->getState() & ~kStatesLeft);
    // Style, visible, alwaysBuffer, cantModify, decorations given, resizable.
    constexpr uint32_t kWindowFlags = 0x1248807;
    // Goes through the bits until the single bit is shifted out and t_bit becomes 0. Flags outside
    // the mask keep this stack's values.
    for (uint32_t t_bit = 1; t_bit != 0; t_bit <<= 1)
        if ((kWindowFlags & t_bit) != 0)
            (void)setFlag((other->getFlags() & t_bit) != 0, t_bit);
    m_decorations = other->m_decorations;
    m_min_width = other->m_min_width;
    m_min_height = other->m_min_height;
    m_max_width = other->m_max_width;
    m_max_height = other->m_max_height;
    m_window_mode = other->m_window_mode;
    other->m_window_mode = kTQWindowModeClosed;
    TQObject::setRect(other->getRect());
    // The view goes with the window.
    m_requested_rect = other->m_requested_rect;
    // These fields belong together: the view transform fits this window rectangle at this scale,
    // so taking just some of them would misplace the content until the next applyGeometry.
    m_window_rect = other->m_window_rect;
    m_view_rect = other->m_view_rect;
    m_view_transform = other->m_view_transform;
    m_scale_factor = other->m_scale_factor;
    m_device_scale = other->m_device_scale;
    m_fullscreen_mode = other->m_fullscreen_mode;
    (void)setStackFlag((other->m_flags2 & kTQStackFlag2Fullscreen) != 0, kTQStackFlag2Fullscreen);
    moveEffectSnapshotFrom(other);
    m_scroll = 0;
    // The pointer has not moved, but the window under it now belongs to this stack.
    if (g_mouse_stack == other)
        TQEventSetMouseStack(this);
    TQPlatformWindowTakenOver(this);
    TQStackSetNativeLayersAttached(this, true);
    return true;
}

// Uses a window that already exists and takes the stack's size from it. A window whose geometry
// cannot be read is refused before anything on the stack changes.
bool TQStack::adoptWindow(TQWindowId window)
{
    TQRectangle t_rect{};
    if (window == 0 || g_ui_driver == nullptr || !g_ui_driver->getWindowGeometry(window, t_rect))
        return false;
    TQObject::setRect(t_rect);
    m_requested_rect = t_rect;
    setState(true, kTQStackStateAdoptedWindow);
    m_window = window;
    return true;
}

TQStack *TQStack::getAttachedStack()
{
    if (m_attached_stack == nullptr)
        return nullptr;
    TQObject *t_object = m_attached_stack->get();
    // The handle may outlast the stack it names; the dead handle is let go here, at the first
    // question after the stack went.
    if (t_object == nullptr || t_object->getType() != kTQObjectTypeStack)
    {
        ReleaseHandle(m_attached_stack);
        return nullptr;
    }
    return static_cast<TQStack *>(t_object);
}

uint32_t TQStack::getEffectiveTool(TQObject *object) const
{
    (void)object;
    // The tool is global, so the object asked about makes no difference.
    return g_tool;
}

uint32_t TQObject::getStackTool(uint32_t without_stack)
{
    TQStack *t_stack = getStackObject();
    return t_stack != nullptr ? t_stack->getEffectiveTool(this) : without_stack;
}

uint32_t TQObject::getStackTool()
{
    return getStackTool(kTQToolBrowse);
}

TQObject *TQObject::getStackCurrentCard()
{
    TQStack *t_stack = getStackObject();
    return t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
}

uint32_t TQStack::allocateObjectId()
{
    // The counter is the stack's own id: with the stack at 1001 the object gets 1002, and the
    // stack itself is 1002 from then on.
    setId(getId() + 1);
    return getId();
}

TQStringRef TQStack::copyScriptForParsing(TQObject *object) const
{
    // The reference is retained, so the caller has to release it.
    return TQValueRetain(object->getScript());
}

bool TQStack::isActive() const
{
    // A stack being closed may still have an open count, so the closing state is tested as well.
    return getOpenCount() > 0 && (getState() & kTQStackStateClosing) == 0;
}

// ---- rings ----

TQStack *TQStack::getMainStack()
{
    // Later top-level stacks are owned by the first one but are main stacks.
    if (g_dispatch != nullptr && g_dispatch->isTopLevelStack(this))
        return this;
    TQObject *t_owner = getOwner();
    if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeStack)
        return static_cast<TQStack *>(t_owner);
    return this;
}

bool TQStack::isMainStack() const
{
    TQObject *t_owner = getOwner();
    return t_owner == nullptr || t_owner->getType() != kTQObjectTypeStack ||
           (g_dispatch != nullptr && g_dispatch->isTopLevelStack(this));
}

void TQStack::appendSubstack(TQStack *substack)
{
    // The substack must already be off its former ring, as in setSubstacksFromText; this call does
    // not unlink it.
    substack->appendToList(m_substacks);
    substack->setOwner(this);
}

void TQStack::removeSubstack(TQStack *substack)
{
    TQStack *t_stack = m_substacks;
    if (t_stack == nullptr)
        return;
    // The ring is searched first, because unlinking a stack of another ring through this head
    // would damage both. The substack keeps its owner.
    do
    {
        if (t_stack == substack)
        {
            substack->removeFromList(m_substacks);
            return;
        }
        t_stack = NextStack(t_stack);
    } while (t_stack != m_substacks);
}

void TQStack::appendControl(TQObject *control)
{
    // Sets neither owner nor id; the caller does that, as createCopy shows.
    control->appendToList(m_controls);
}

void TQStack::removeControl(TQObject *control)
{
    // Only a control of this ring may be unlinked through its head.
    TQObject *t_control = m_controls;
    if (t_control == nullptr)
        return;
    do
    {
        if (t_control == control)
        {
            control->removeFromList(m_controls);
            // The id must stop leading to the control once it is off the stack, or a lookup could
            // return one that was deleted.
            removeFromIdCache(control);
            return;
        }
        t_control = Next(t_control);
    } while (t_control != m_controls);
}

void TQStack::appendAudioClip(TQObject *clip)
{
    clip->appendToList(m_audio_clips);
    // The clip gets its id and owner before the message goes out, so a handler meets a finished
    // clip.
    clip->setId(allocateObjectId());
    clip->setOwner(this);
    (void)SendPlain(clip, kTQNewAudioclipName);
}

void TQStack::removeAudioClip(TQObject *clip)
{
    (void)SendPlain(clip, kTQDeleteAudioclipName);
    // Unlinked after the message, so that a handler still finds the clip in its stack. The clip is
    // not deleted; it is the caller's from here on.
    clip->removeFromList(m_audio_clips);
}

void TQStack::appendVideoClip(TQObject *clip)
{
    clip->appendToList(m_video_clips);
    clip->setId(allocateObjectId());
    clip->setOwner(this);
    (void)SendPlain(clip, kTQNewVideoclipName);
}

void TQStack::removeVideoClip(TQObject *clip)
{
    (void)SendPlain(clip, kTQDeleteVideoclipName);
    clip->removeFromList(m_video_clips);
}

// ---- object ids ----

void TQStack::addToIdCache(TQObject *object)
{
    // Made when the first object is added. If it cannot be made or given room, the stack goes on
    // without one.
    if (m_id_cache == nullptr)
    {
        m_id_cache = TQObjectIdCache::create();
        if (m_id_cache == nullptr)
            return;
        if (!m_id_cache->grow(1))
        {
            delete m_id_cache;
            m_id_cache = nullptr;
            return;
        }
    }
    (void)m_id_cache->add(object);
}

void TQStack::removeFromIdCache(TQObject *object)
{
    if (m_id_cache != nullptr)
        m_id_cache->remove(object);
}

TQObject *TQStack::findInIdCache(uint32_t id)
{
    // Null means not cached, not that the stack has no such object: the cache may have been
    // impossible to make, and nothing is searched here.
    return m_id_cache != nullptr ? m_id_cache->lookup(id) : nullptr;
}

// ---- files ----

bool TQStack::resolveFilePath(TQStringRef path, TQStringRef &r_path) const
{
    if (TQStringIsEmpty(path))
    {
        r_path = TQValueRetain(kTQEmptyString);
        return true;
    }
    // A substack without a file name of its own uses the folder of the stack that owns it.
    TQStringRef t_base = m_file_name;
    if (TQStringIsEmpty(t_base))
    {
        TQObject *t_owner = getOwner();
        if (t_owner == nullptr || t_owner->getType() != kTQObjectTypeStack)
            return false;
        t_base = static_cast<TQStack *>(t_owner)->m_file_name;
    }
    // The folder runs up to and including the last slash: with a base of "/docs/main" the path
    // "./pics/a.png" becomes "/docs/pics/a.png". A base without a slash names no folder, so the
    // call fails.
    uindex_t t_slash;
    if (TQStringIsEmpty(t_base) ||
        !TQStringLastIndexOfChar(t_base, '/', TQStringGetLength(t_base), kTQStringCompareExact, t_slash))
        return false;
    TQStringRef t_folder = nullptr, t_rest = nullptr;
    if (!TQStringCopySubstring(t_base, TQRange{0, t_slash + 1}, t_folder))
        return false;
    bool t_made = CopyWithoutDotSlash(path, t_rest) && TQStringFormat(r_path, "%@%@", t_folder, t_rest);
    // The rest may have been made even though joining failed, so both parts are released whatever
    // the outcome.
    TQValueRelease(t_folder);
    if (t_rest != nullptr)
        TQValueRelease(t_rest);
    return t_made;
}

// Prefers the path beside the stack's file if something exists there, and otherwise gives the path
// back unchanged. In both cases the caller owns the reference.
TQStringRef TQStack::resolveExistingFilePath(TQStringRef path) const
{
    TQStringRef t_resolved = nullptr;
    if (!TQStringIsEmpty(path) && resolveFilePath(path, t_resolved))
    {
        if (TQSystemFileOrFolderExists(t_resolved, true))
            return t_resolved;
        TQValueRelease(t_resolved);
    }
    return TQValueRetain(path);
}

bool TQStack::resolveFilePathFromCurrentFolder(TQStringRef path, TQStringRef &r_path) const
{
    TQStringRef t_folder = nullptr;
    // An empty path fails here, whereas resolveFilePath answers it with an empty string.
    if (TQStringIsEmpty(path) || g_system_interface == nullptr || !g_system_interface->getCurrentFolder(t_folder))
        return false;
    TQStringRef t_rest = nullptr;
    bool t_made = CopyWithoutDotSlash(path, t_rest) && TQStringFormat(r_path, "%@/%@", t_folder, t_rest);
    TQValueRelease(t_folder);
    if (t_rest != nullptr)
        TQValueRelease(t_rest);
    return t_made;
}

// ---- geometry ----
// Card coordinates reach the screen through the scroll, the view (the scale
// factor and a full-screen mode) and the window's place on the screen.

TQRectangle TQStack::cardRectToGlobalRect(const TQRectangle &rect) const
{
    // The result is rounded outward, so at a fractional scale a rectangle sent to the screen and
    // back may come out larger than it was.
    return MapAndClamp(getCardToGlobalTransform(), rect);
}

TQRectangle TQStack::globalRectToCardRect(const TQRectangle &rect) const
{
    return MapAndClamp(TQGAffineTransformInvert(getCardToGlobalTransform()), rect);
}

TQRectangle TQStack::getEffectiveRect(bool effective) const
{
    TQRectangle t_window;
    // The effective rectangle is the one the system reports for the window. The identity transform
    // is used just for its clamping, and without an answer the stack's own rectangle stands.
    if (effective && m_window != 0 && g_ui_driver != nullptr && g_ui_driver->getWindowGeometry(m_window, t_window))
        return MapAndClamp(TQGAffineTransformMakeIdentity(), t_window);
    return getRect();
}

void TQStack::constrainSize(uint16_t &x_width, uint16_t &x_height) const
{
    // The minimum is applied last and so wins when the limits contradict: with minimum 300 and
    // maximum 200, a width of 250 ends at 300.
    x_width = x_width > m_max_width ? m_max_width : x_width;
    x_width = x_width < m_min_width ? m_min_width : x_width;
    x_height = x_height > m_max_height ? m_max_height : x_height;
    x_height = x_height < m_min_height ? m_min_height : x_height;
}

void TQStack::setRect(const TQRectangle &rect)
{
    // A scaled or full-screen stack sees its window through the view: the
    // view gives the stack and the window their rectangles.
    if ((isFullscreen() || getScaleFactor() != 1.0) && getOpenCount() != 0 && hasWindow())
    {
        // Compared with the last request, because the stack's own rectangle may be rounded or
        // fitted and would differ without a move.
        if (rect.x != m_requested_rect.x || rect.y != m_requested_rect.y)
            setState(true, kTQStackStateMoved);
        m_requested_rect = rect;
        m_menu_scroll_offset = 0;
        m_menu_full_height = 0;
        applyGeometry(false);
        // Taken after applyGeometry, which decides the rectangle the stack really gets.
        m_stored_rect = getRect();
        fitCurrentCard();
        dirtyAll();
        return;
    }
    TQRectangle t_rect = rect;
    // A scrolling pulldown or option menu keeps its place below its button
    // and takes the new height as its whole height.
    bool t_menu = getOpenCount() != 0 && hasWindow() && (m_menu_byte & kTQStackMenuScrolling) != 0 &&
                  (m_window_mode == kTQWindowModePulldown || m_window_mode == kTQWindowModeOption);
    if (t_menu)
    {
        t_rect.x = getRect().x;
        t_rect.y = getRect().y;
    }
    // Checked after a menu got its old position back, so resizing a menu does not count as a move.
    if (t_rect.x != getRect().x || t_rect.y != getRect().y)
        setState(true, kTQStackStateMoved);
    TQObject::setRect(t_rect);
    // The request is kept in step with the plain rectangle; a later change of scale or mode starts
    // from it.
    m_requested_rect = t_rect;
    m_stored_rect = t_rect;
    m_menu_scroll_offset = 0;
    m_menu_full_height = 0;
    if (t_menu)
    {
        // Both height limits become the new height, which pins it, while the width limits stay as
        // they were.
        setSizeLimits(getMinWidth(), t_rect.height, getMaxWidth(), t_rect.height);
        // Set after the reset above, which would otherwise wipe it.
        m_menu_full_height = t_rect.height;
    }
    // Reshaping a platform window comes with stack windows; a window's
    // surface takes the new card size now, or at the next update pass when
    // the screen is locked.
    if (getOpenCount() == 0 || m_surface == nullptr)
        return;
    setState(true, kTQStackStateWindowPending);
    if (TQRedrawIsScreenLocked())
        TQRedrawRequestUpdate();
    else
        (void)resyncWindowRect();
}

// ---- window callbacks and externals ----

bool TQStack::addWindowCallback(void *user_data, TQStackWindowCallback callback)
{
    // The same pair is kept once. Adding it again succeeds without a second call to it.
    for (WindowCallback *t_node = m_window_callbacks; t_node != nullptr; t_node = t_node->next)
        if (t_node->user_data == user_data && t_node->callback == callback)
            return true;
    WindowCallback *t_node = new (std::nothrow) WindowCallback{m_window_callbacks, user_data, callback};
    if (t_node == nullptr)
        return false;
    m_window_callbacks = t_node;
    // A callback added after the window was made has missed that notice, so it gets it now.
    if (m_window != 0)
        callback(user_data, this, kTQStackWindowCreated);
    return true;
}

void TQStack::removeWindowCallback(void *user_data, TQStackWindowCallback callback)
{
    // Walking the links rather than the nodes makes removing the first node the same as removing
    // one further on.
    for (WindowCallback **t_link = &m_window_callbacks; *t_link != nullptr; t_link = &(*t_link)->next)
        if ((*t_link)->user_data == user_data && (*t_link)->callback == callback)
        {
            WindowCallback *t_node = *t_link;
            *t_link = t_node->next;
            delete t_node;
            return;
        }
}

void TQStack::notifyWindowCallbacks(uint32_t code)
{
    for (WindowCallback *t_node = m_window_callbacks; t_node != nullptr;)
    {
        // Read before the call, since the callback may remove itself and free its node.
        WindowCallback *t_next = t_node->next;
        t_node->callback(t_node->user_data, this, code);
        t_node = t_next;
    }
}

void TQStack::loadExternals()
{
    notifyWindowCallbacks(kTQStackWindowCreated);
    const TQExternalsSeam *t_externals = TQObjectsGetExternalsSeam();
    // The list is built once. unloadExternals leaves it in place, so a later window finds it
    // ready, and it is destroyed with the stack.
    if (m_external_list == nullptr && !TQStringIsEmpty(m_externals) && t_externals != nullptr &&
        TQSecurityCanUseExternals())
        m_external_list = t_externals->build(m_externals);
}

void TQStack::unloadExternals()
{
    notifyWindowCallbacks(kTQStackWindowDestroyed);
}

// ---- script-only stacks ----

bool TQStack::setScriptOnlyScript(TQStringRef script)
{
    setScript(script);
    m_menu_byte |= kTQStackMenuScriptOnly;
    // Existing cards stay; a stack without one gets a card so that it has a current card to show.
    if (m_cards != nullptr)
        return true;
    TQObject *t_card = CardCreateFromTemplate(this);
    if (t_card == nullptr)
        return false;
    t_card->setOwner(this);
    t_card->appendToList(m_cards);
    m_current_card = t_card;
    return true;
}

// ---- pasting ----

void TQStack::paste()
{
    // A name already in use is changed before the stack joins the top level; afterwards the search
    // could find the stack itself.
    if (g_dispatch != nullptr && g_dispatch->findStackInStacks(TQNameGetString(getName())) != nullptr)
    {
        TQStringRef t_base = TQNameIsEmpty(getName()) ? TQSTR("Unnamed") : TQNameGetString(getName());
        TQStringRef t_text = nullptr;
        for (uint32_t t_copy = 1; t_copy < 0xFFFFFFFF; t_copy++)
        {
            // The first try has no number: "Copy of A", then "Copy (2) of A", "Copy (3) of A"
            // until one is free.
            bool t_made = t_copy == 1 ? TQStringFormat(t_text, "Copy of %@", t_base)
                                      : TQStringFormat(t_text, "Copy (%u) of %@", t_copy, t_base);
            if (!t_made)
                return;
            if (g_dispatch->findStackInStacks(t_text) == nullptr)
                break;
            // The rejected text is released before the next is made; the loop leaves with the free
            // name still held.
            TQValueRelease(t_text);
            t_text = nullptr;
        }
        TQNameRef t_name = nullptr;
        if (t_text == nullptr || !TQNameCreateAndRelease(t_text, t_name))
            return;
        setName(t_name);
        TQValueRelease(t_name);
    }
    adoptAsTopLevel();
    TQStack *t_default = StackOf(g_default_stack);
    // Without a default stack the pasted stack opens at the position it came with.
    if (t_default != nullptr)
        alignRectTo(t_default->getRect(), 3, 8);
    open();
}

bool TQStack::setSubstacksFromText(TQStringRef text)
{
    // The old ring is set aside and the new one is built line by line. With substacks A and B, the
    // text "B" and "C" on two lines moves B over, adds a copy of a stack named C, and deletes A at
    // the end.
    TQStack *t_old = m_substacks;
    m_substacks = nullptr;
    bool t_had = t_old != nullptr;
    TQStringRef t_unknown = nullptr;
    uindex_t t_length = TQStringGetLength(text);
    uindex_t t_start = 0;
    while (t_start < t_length)
    {
        uindex_t t_end;
        // The last line need not end in a newline. Empty lines are skipped below.
        if (!TQStringFirstIndexOfChar(text, '\n', t_start, kTQStringCompareExact, t_end))
            t_end = t_length;
        TQStringRef t_line = nullptr;
        if (t_end > t_start && TQStringCopySubstring(text, TQRange{t_start, t_end - t_start}, t_line))
        {
            TQStack *t_kept = nullptr;
            TQStack *t_stack = t_old;
            if (t_stack != nullptr)
                do
                {
                    if (NameIs(t_stack->getName(), t_line))
                    {
                        t_kept = t_stack;
                        break;
                    }
                    t_stack = NextStack(t_stack);
                } while (t_stack != t_old);
            TQStringRef t_former = nullptr;
            TQStack *t_placed = nullptr;
            if (t_kept != nullptr)
            {
                // Off the old ring, the stack escapes the deletion at the end, and a second line
                // with the same name no longer finds it there.
                t_kept->removeFromList(t_old);
                t_former = TQValueRetain(TQNameGetString(getName()));
                t_placed = t_kept;
            }
            else
            {
                TQStack *t_found = g_dispatch != nullptr ? g_dispatch->findStackByName(t_line) : nullptr;
                TQStack *t_copy = nullptr;
                if (t_found != nullptr && TQModeCopyStack(t_found, t_copy))
                {
                    // The message names the former main stack: for a copy that is the stack it was
                    // copied from, for a kept substack this stack.
                    t_former = TQValueRetain(TQNameGetString(t_found->getName()));
                    t_placed = t_copy;
                }
                else if (t_unknown == nullptr)
                    t_unknown = TQValueRetain(t_line);
            }
            if (t_placed != nullptr)
            {
                appendSubstack(t_placed);
                (void)TQObjectSendMessageWithTwoStrings(t_placed, kTQMainStackChangedName, t_former,
                                                        TQNameGetString(getName()));
                TQValueRelease(t_former);
            }
            TQValueRelease(t_line);
        }
        t_start = t_end + 1;
    }
    // What is left in the old ring was not named in the text.
    while (t_old != nullptr)
    {
        TQStack *t_gone = t_old;
        t_gone->removeFromList(t_old);
        delete t_gone;
    }
    // Setting the substacks neither holds the main stack open for them nor
    // resets the layers of open stacks.
    (void)t_had;
    if (t_unknown == nullptr)
        return true;
    if (TQExecErrors != nullptr)
        TQExecErrors->addWithValue(kTQExecErrorUnknownSubstack, 0, 0, t_unknown);
    TQValueRelease(t_unknown);
    return false;
}

namespace
{

class ResolveVisitor : public TQObjectVisitor
{
public:
    // A behavior that cannot be resolved returns false, which ends the visit and becomes the
    // result of resolveBehaviors.
    bool onObject(TQObject *object) override { return object->resolveBehavior(); }
};

}  // namespace

bool TQStack::resolveBehaviors()
{
    // The stack, its cards, its controls, then its substacks (the deep
    // visit's order).
    ResolveVisitor t_visitor;
    return visit(kTQVisitDeep, 0, &t_visitor);
}

// ---- new stacks ----

void TQStack::adoptAsTopLevel()
{
    if (g_dispatch == nullptr)
        return;
    // The first top-level stack owns the others; the first is the
    // dispatch's own.
    TQStack *t_first = g_dispatch->getStacks();
    // The owner is chosen before this stack is appended. For the first one the list is still
    // empty, so the dispatch owns it rather than the stack owning itself.
    setOwner(t_first != nullptr ? static_cast<TQObject *>(t_first) : g_dispatch);
    g_dispatch->appendStack(this);
}

TQStack *TQStack::createCopyAsNewStack()
{
    // While a background is edited the rings hold the temporary card and the group's children, and
    // the copy would take those instead of the real contents.
    endBackgroundEditing();
    TQStack *t_copy = nullptr;
    if (!createCopy(*this, t_copy))
        return nullptr;
    t_copy->adoptAsTopLevel();
    // A template stack given a position keeps it.
    bool t_placed = this == g_template_stack && (getRect().x != 0 || getRect().y != 0);
    TQStack *t_default = StackOf(g_default_stack);
    if (!t_placed && t_default != nullptr)
    {
        t_copy->alignRectTo(t_default->getRect(), 3, 8);
        TQRectangle t_rect = t_copy->getRect();
        // Added in 32 bits and clamped after, so the sum cannot wrap: 32760 with an offset of 20
        // stays at 32767.
        t_rect.x = int16_t(std::clamp(int32_t(t_rect.x) + g_new_stack_offset, -32768, 32767));
        t_rect.y = int16_t(std::clamp(int32_t(t_rect.y) + g_new_stack_offset, -32768, 32767));
        t_copy->TQObject::setRect(t_rect);
    }
    (void)SendPlain(t_copy, kTQNewStackName);
    return t_copy;
}

// ---- background editing ----

namespace
{

constexpr const char *kEditingCardScript = "This is not the card script, and all changes to this script\n"
                                           "will be discarded when you stop editing this background.";

// Whether the object is one of the ring's.
bool RingHolds(TQObject *ring, TQObject *object)
{
    // The walk ends on returning to the start, and an empty ring holds nothing.
    TQObject *t_each = ring;
    if (t_each != nullptr)
        do
        {
            if (t_each == object)
                return true;
            t_each = Next(t_each);
        } while (t_each != ring);
    return false;
}

}  // namespace

void TQStack::startEditingBackground(TQGroup *group)
{
    if (getOpenCount() == 0 || group == nullptr)
        return;
    // Moving from one background to another ends the first editing completely, which frees the
    // saved fields for the second.
    if (m_editing != nullptr)
        stopEditingBackground();
    else
    {
        // Selected objects of the card would stay selected out of sight.
        g_selection_list.clear(true);
        focusOut();
    }

    TQObject *t_card = m_current_card;
    if (t_card != nullptr)
    {
        // The real card is closed while it is hidden, and its pending messages are cancelled so
        // that none reaches it meanwhile.
        t_card->close();
        if (g_ui_driver != nullptr && t_card->getHandle() != nullptr)
            g_ui_driver->cancelMessage(t_card->getHandle(), nullptr, nullptr);
    }
    // Made before a ring is touched, so that on failure it is enough to open the card again.
    TQCard *t_editing = new (std::nothrow) TQCard;
    if (t_editing == nullptr)
    {
        if (t_card != nullptr)
            t_card->open();
        return;
    }
    m_saved_cards = m_cards;
    m_saved_controls = m_controls;
    m_saved_current_card = m_current_card;
    m_editing = group;

    // The children become the stack's controls and the group gives them up at once, so that a
    // single owner holds the ring.
    m_controls = group->getFirstChild();
    group->setChildren(nullptr);

    t_editing->setOwner(this);
    // The temporary card carries the real card's id, so code that asks for the current card's id
    // gets the same answer.
    t_editing->setId(t_card != nullptr ? t_card->getId() : 0);
    // The real ring is kept in m_saved_cards; starting from null makes the temporary card a ring
    // of its own instead of joining it.
    m_cards = nullptr;
    t_editing->appendToList(m_cards);
    m_current_card = t_editing;
    TQStringRef t_script = nullptr;
    if (TQStringCreateWithCString(kEditingCardScript, t_script))
    {
        t_editing->setScript(t_script);
        TQValueRelease(t_script);
    }
    // The card shows what it has references to, so it needs one for each child before it opens.
    TQ_FOR_EACH_CHILD(static_cast<TQControl *>(m_controls), t_control)
    (void)t_editing->addObject(t_control);
    t_editing->open();
    fitCurrentCard();
    setState(true, kTQStackStateTitleStale);
    g_pending_actions |= kTQPendingActionWindowUpdates;
}

void TQStack::stopEditingBackground()
{
    if (m_editing == nullptr)
        return;
    TQCard *t_editing = static_cast<TQCard *>(m_current_card);
    g_selection_list.clear(true);
    t_editing->close();

    // The children come back in the temporary card's layer order; anything
    // left in the ring (not on the card) follows rather than being lost.
    TQObject *t_ring = nullptr;
    TQObjectRef *t_first = t_editing->getObjects();
    for (TQObjectRef *t_entry = t_first; t_entry != nullptr;)
    {
        // Each child moves from the control ring to the new one in the card's order. With controls
        // A, B, C and a card holding C then A, the ring becomes C, A, and the loop below adds B.
        TQObject *t_object = t_entry->getObject();
        if (t_object != nullptr && RingHolds(m_controls, t_object))
        {
            t_object->removeFromList(m_controls);
            t_object->appendToList(t_ring);
        }
        t_entry = t_entry->nextRef();
        if (t_entry == t_first)
            break;
    }
    // Must leave m_controls empty, because the saved ring is put back over it further down.
    while (m_controls != nullptr)
    {
        TQObject *t_object = m_controls;
        t_object->removeFromList(m_controls);
        t_object->appendToList(t_ring);
    }
    TQGroup *t_group = static_cast<TQGroup *>(m_editing);
    // From here the group holds the children again, and its bounds are worked out anew since they
    // may have moved or changed size.
    t_group->setChildren(static_cast<TQControl *>(t_ring));
    (void)t_group->computeChildBounds(false);

    m_controls = m_saved_controls;
    m_cards = m_saved_cards;
    // The current card was saved separately, so the stack comes back to the card it was showing
    // and not to its first.
    m_current_card = m_saved_current_card;
    m_saved_controls = m_saved_cards = m_saved_current_card = nullptr;
    m_editing = nullptr;

    if (m_current_card != nullptr)
        m_current_card->open();
    fitCurrentCard();

    // The temporary card's entries name the children: they must not reach
    // them once it goes.
    t_editing->dropHandles();
    // A card already in a deletion pool may still be in use by code that is running, so its end is
    // left to the pool; otherwise it is deleted here.
    if (t_editing->getDeletionPool() != nullptr)
        t_editing->scheduleDeletion(false);
    else
        delete t_editing;
    focusIn();
    setState(true, kTQStackStateTitleStale);
    g_pending_actions |= kTQPendingActionWindowUpdates;
    // The background just edited stays in hand for the pointer tool.
    if (getEffectiveTool(t_group) == kTQToolPointer && getWindowMode() == kTQWindowModeToplevel &&
        (t_group->getOptionBits() & 1) == 0 && t_group->getHandle() != nullptr)
        g_selection_list.add(t_group, true);
}

void TQStack::endBackgroundEditing()
{
    if (m_editing != nullptr)
        stopEditingBackground();
}

// Called after the size or the current card changed, since a card does not follow its stack by
// itself.
void TQStack::fitCurrentCard()
{
    // In full screen the card covers the whole window as the view shows it.
    if (m_current_card != nullptr)
        m_current_card->setRect(getCardRect());
}

bool TQStack::updateFont(TQFont *font, bool changed)
{
    // The stack's own font is settled first, because the cards take theirs from getFont. They are
    // told even when nothing changed, with t_changed saying which.
    bool t_changed = TQObject::updateFont(font, changed);
    for (TQObject *t_card = m_cards, *t_first = m_cards; t_card != nullptr;)
    {
        (void)t_card->passOwnerFont(getFont(), t_changed);
        t_card = static_cast<TQObject *>(t_card->next());
        if (t_card == t_first)
            break;
    }
    return t_changed;
}
