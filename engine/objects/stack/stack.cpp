#include "engine/objects/stack/stack.h"
#include "engine/render/tile-cache.h"

#include "engine/objects/button/button.h"
#include "engine/objects/card/card-data.h"
#include "engine/objects/card/card.h"
#include "engine/objects/group/group.h"
#include "engine/objects/media/audio-clip.h"
#include "engine/objects/messages/behaviors.h"

#include "engine/objects/control/native-layer.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-id-cache.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/render/redraw.h"
#include "engine/render/visual-effect-queue.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/random.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/system-interface.h"
#include "engine/script/error-list.h"
#include "engine/script/parameter.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>

TQObjectHandle *g_focused_stack = nullptr;
TQObjectHandle *g_dynamic_path_object = nullptr;
bool g_stacks_have_externals = false;
TQStack *g_template_stack = nullptr;
int32_t g_stack_copy_second = 0;
int32_t g_stack_copy_counter = 0;
int16_t g_new_stack_offset = 0;
bool g_show_invisibles = false;

namespace
{

// The tool that lets scripts see the pointer and keys.
constexpr uint32_t kToolSelect = 24;
// Look and feel in which control-key shortcuts are not the stack's.
constexpr uint16_t kLookAndFeelMotif = 2;
// A card's flag word bit: marked.
constexpr uint32_t kCardFlagMarked = 0x8000;
// Chunk kinds of a reference.
constexpr uint32_t kKindThis = 10;
constexpr uint32_t kKindFirst = 11;
constexpr uint32_t kKindTenth = 20;
constexpr uint32_t kKindLast = 21;
constexpr uint32_t kKindNext = 22;
constexpr uint32_t kKindPrevious = 23;
constexpr uint32_t kKindMiddle = 24;
constexpr uint32_t kKindAny = 25;
constexpr uint32_t kKindId = 27;
constexpr uint32_t kKindExpression = 28;
constexpr int32_t kTypeAudioClip = 43;
constexpr int32_t kTypeVideoClip = 44;
constexpr int32_t kTypeBackground = 45;
constexpr int32_t kTypeAnyControl = 49;

// ---- card steps ----
// What a stack asks of its cards beyond the object base. Cards are plain
// objects here: each step does what it can through the base, and the card
// class takes them over when it lands.

// "closeControl" to each of the card's own controls.
void CardCloseControls(TQObject *card)
{
    if (card != nullptr)
        (void)static_cast<TQCard *>(card)->closeCardGroups();
}

// "closeControl" to the controls of each background, then
// "closeBackground" with the group's id.
void CardCloseBackgrounds(TQObject *card)
{
    if (card != nullptr)
        (void)static_cast<TQCard *>(card)->closeBackgrounds(nullptr);
}

bool CardIsMarked(TQObject *card)
{
    return (card->getFlags() & kCardFlagMarked) != 0;
}

// Whether one of the card's object references has the id.
bool CardHoldsObject(TQObject *card, uint32_t id)
{
    return card->getType() == kTQObjectTypeCard && static_cast<TQCard *>(card)->hasControlId(id);
}

// A copy of the engine's template card (a plain card before engine open
// makes one) with an id of the stack.
TQObject *CardCreateFromTemplate(TQStack *stack)
{
    TQCard *t_card = g_template_card != nullptr ? new (std::nothrow) TQCard(*g_template_card)
                                                : new (std::nothrow) TQCard;
    if (t_card == nullptr)
        return nullptr;
    t_card->setId(stack->allocateObjectId());
    return t_card;
}

void CardFocusIn(TQObject *)
{
}

void CardFocusOut(TQObject *)
{
}

void CardMouseLeave(TQObject *card)
{
    if (card->getType() == kTQObjectTypeCard)
        static_cast<TQCard *>(card)->mouseLeave();
}

bool CardKeyDown(TQObject *card, TQStringRef text, uint32_t key)
{
    return card->keyDown(text, key);
}

bool CardKeyUp(TQObject *card, TQStringRef text, uint32_t key)
{
    return card->keyUp(text, key);
}

// ---- helpers ----

TQObject *Next(TQObject *object)
{
    return static_cast<TQObject *>(object->next());
}

TQObject *Prev(TQObject *object)
{
    return static_cast<TQObject *>(object->prev());
}

TQStack *NextStack(TQStack *stack)
{
    return static_cast<TQStack *>(stack->next());
}

void ReleaseValue(TQStringRef &x_value)
{
    if (x_value != nullptr)
        TQValueRelease(x_value);
    x_value = nullptr;
}

void AssignString(TQStringRef &x_field, TQStringRef value)
{
    TQStringRef t_old = x_field;
    x_field = TQValueRetain(value != nullptr ? value : kTQEmptyString);
    if (t_old != nullptr)
        TQValueRelease(t_old);
}

bool HandleDesignates(TQObjectHandle *handle, const TQObject *object)
{
    return handle != nullptr && handle->get() == object;
}

void ReleaseHandle(TQObjectHandle *&x_handle)
{
    if (x_handle != nullptr)
        x_handle->release();
    x_handle = nullptr;
}

TQStack *StackOf(TQObjectHandle *handle)
{
    TQObject *t_object = handle != nullptr ? handle->get() : nullptr;
    return t_object != nullptr && t_object->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(t_object)
                                                                            : nullptr;
}

// Deletes every object of a ring, unlinking each first.
void DeleteRing(TQObject *&x_ring)
{
    while (x_ring != nullptr)
    {
        TQObject *t_object = x_ring;
        t_object->removeFromList(x_ring);
        delete t_object;
    }
}

uindex_t RingCount(TQObject *ring)
{
    uindex_t t_count = 0;
    TQObject *t_object = ring;
    if (t_object != nullptr)
        do
        {
            t_count++;
            t_object = Next(t_object);
        } while (t_object != ring);
    return t_count;
}

TQObject *RingAt(TQObject *ring, uindex_t index)
{
    TQObject *t_object = ring;
    for (uindex_t i = 0; t_object != nullptr; i++)
    {
        if (i == index)
            return t_object;
        t_object = Next(t_object);
        if (t_object == ring)
            break;
    }
    return nullptr;
}

// A whole number in the value (a number, or text that reads as one).
bool ValueAsInteger(TQValueRef value, int64_t &r_number)
{
    if (value == nullptr)
        return false;
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeNumber)
    {
        double t_real = TQNumberFetchAsReal(static_cast<TQNumberRef>(value));
        // Ids and ordinals are unsigned 32-bit; nothing else names an object.
        if (!(t_real >= 0 && t_real <= 4294967295.0) || t_real != std::floor(t_real))
            return false;
        r_number = int64_t(t_real);
        return true;
    }
    if (TQValueGetTypeCode(value) != kTQValueTypeCodeString)
        return false;
    TQStringRef t_text = static_cast<TQStringRef>(value);
    uindex_t t_length = TQStringGetLength(t_text);
    if (t_length == 0 || t_length > 18)
        return false;
    int64_t t_number = 0;
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_char = TQStringGetCharAtIndex(t_text, i);
        if (t_char < '0' || t_char > '9')
            return false;
        t_number = t_number * 10 + (t_char - '0');
    }
    r_number = t_number;
    return true;
}

TQStringRef ValueAsString(TQValueRef value)
{
    if (value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeString)
        return static_cast<TQStringRef>(value);
    if (value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeName)
        return TQNameGetString(static_cast<TQNameRef>(value));
    return nullptr;
}

// The ordinal index the kind names among count objects; false for none.
bool OrdinalIndex(uint32_t kind, TQValueRef expression, uindex_t count, uindex_t &r_index)
{
    if (kind >= kKindFirst && kind <= kKindTenth)
        r_index = kind - kKindFirst;
    else if (kind == kKindLast)
    {
        if (count == 0)
            return false;
        r_index = count - 1;
    }
    else if (kind == kKindMiddle)
        r_index = count / 2;
    else if (kind == kKindAny)
    {
        if (count == 0)
            return false;
        r_index = uindex_t(TQRandomScaledInteger(int32_t(count)));
    }
    else if (kind == kKindExpression)
    {
        int64_t t_number;
        if (!ValueAsInteger(expression, t_number) || t_number <= 0 || t_number > int64_t(count))
            return false;
        r_index = uindex_t(t_number - 1);
    }
    else
        return false;
    return r_index < count;
}

bool NameIs(TQNameRef name, TQStringRef text)
{
    return TQStringIsEqualTo(TQNameGetString(name), text, kTQStringCompareCaseless);
}

bool ObjectNameMatches(TQObject *object, TQStringRef name)
{
    return NameIs(object->getName(), name) || TQObjectNameMatches(name, uint32_t(object->getType()), object->getName());
}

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

// The smallest whole rectangle holding the moved one, clamped.
TQRectangle MoveAndClamp(const TQRectangle &rect, double dx, double dy)
{
    double t_left = std::floor(rect.x + dx), t_top = std::floor(rect.y + dy);
    double t_right = std::ceil(rect.x + dx + rect.width), t_bottom = std::ceil(rect.y + dy + rect.height);
    return TQRectangle{ClampCoordinate(t_left), ClampCoordinate(t_top), ClampSize(t_right - t_left),
                       ClampSize(t_bottom - t_top)};
}

// "./" or ".\" in front of the path goes.
bool CopyWithoutDotSlash(TQStringRef path, TQStringRef &r_path)
{
    uindex_t t_length = TQStringGetLength(path);
    if (t_length >= 2 && TQStringGetCharAtIndex(path, 0) == '.' &&
        (TQStringGetCharAtIndex(path, 1) == '/' || TQStringGetCharAtIndex(path, 1) == '\\'))
        return TQStringCopySubstring(path, TQRange{2, t_length - 2}, r_path);
    r_path = TQValueRetain(path);
    return true;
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

// The edit keys act on the image being painted when there is one, else on
// the selected objects.
bool CopyFromKeyboard()
{
    TQImage *t_image = TQImageGetEdited();
    return t_image != nullptr ? t_image->copyImage() : g_selection_list.copyFromKeyboard();
}

bool CutFromKeyboard()
{
    TQImage *t_image = TQImageGetEdited();
    return t_image != nullptr ? t_image->cutImage() : g_selection_list.cutFromKeyboard();
}

bool DeleteFromKeyboard()
{
    TQImage *t_image = TQImageGetEdited();
    return t_image != nullptr ? t_image->clearImage() : g_selection_list.deleteFromKeyboard();
}

// The paste keys paste into the top stack, objects only under the pointer
// tool.
bool PasteFromKeyboard()
{
    if (g_top_stack != nullptr)
        TQObjectHandleAssign(g_default_stack, g_top_stack);
    TQObject *t_last = nullptr;
    return g_dispatch != nullptr && g_dispatch->paste(t_last, false);
}

}  // namespace

void TQObjectHandleAssign(TQObjectHandle *&x_handle, TQObject *object)
{
    TQObjectHandle *t_new = object != nullptr && object->getHandle() != nullptr ? object->getHandle()->retain() : nullptr;
    ReleaseHandle(x_handle);
    x_handle = t_new;
}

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
    setId(1001);
    setFlag(false, ~0u);
    setFlag(true, kTQStackInitialFlags);
    TQObject::setRect(TQRectangle{0, 0, uint16_t(8 * kTQStackSizeUnit), uint16_t(8 * kTQStackSizeUnit)});
    m_menu_byte &= ~kTQStackMenuLockedToplevel;
}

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
    TQStringRef t_files = nullptr;
    if (source.m_stack_file_count != 0 && source.getStackFilesText(t_files))
    {
        (void)setStackFilesFromText(t_files);
        TQValueRelease(t_files);
    }
    setId(source.getId());
    // The copy has no window, focus or suspension of its own.
    setState(false, ~0u);
    if (TQNameIsEmpty(getName()))
    {
        int32_t t_second = int32_t(TQEngineClockNow());
        TQStringRef t_text = nullptr;
        bool t_made;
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

bool TQStack::createCopy(const TQStack &source, TQStack *&r_copy)
{
    // Video clips and controls other than groups copy through classes the
    // engine does not have yet: a stack holding any cannot be copied.
    if (source.m_video_clips != nullptr)
        return false;
    TQObject *t_control = source.m_controls;
    if (t_control != nullptr)
        do
        {
            if (t_control->getType() != kTQObjectTypeGroup)
                return false;
            t_control = Next(t_control);
        } while (t_control != source.m_controls);

    TQStack *t_copy = new (std::nothrow) TQStack(source);
    if (t_copy == nullptr)
        return false;
    // The copy must not go on with a missing object: any failure drops it.
    bool t_ok = true;
    t_control = source.m_controls;
    if (t_control != nullptr)
        do
        {
            TQGroup *t_group = new (std::nothrow) TQGroup(*static_cast<const TQGroup *>(t_control), true);
            if (t_group == nullptr)
            {
                t_ok = false;
                break;
            }
            t_group->setId(t_control->getId());
            t_group->setOwner(t_copy);
            t_copy->appendControl(t_group);
            t_control = Next(t_control);
        } while (t_control != source.m_controls);
    TQObject *t_clip = t_ok ? source.m_audio_clips : nullptr;
    if (t_clip != nullptr)
        do
        {
            TQAudioClip *t_new = new (std::nothrow) TQAudioClip(*static_cast<const TQAudioClip *>(t_clip));
            if (t_new == nullptr)
            {
                t_ok = false;
                break;
            }
            t_new->setId(t_clip->getId());
            t_new->setOwner(t_copy);
            t_new->appendToList(t_copy->m_audio_clips);
            t_clip = Next(t_clip);
        } while (t_clip != source.m_audio_clips);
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
    if (!t_ok)
    {
        delete t_copy;
        return false;
    }
    t_copy->m_current_card = t_copy->m_cards;
    r_copy = t_copy;
    return true;
}

TQStack::~TQStack()
{
    setFlag(false, kTQStackFlagDestroyStack);
    setState(true, kTQStackStateBeingDeleted);
    // Buttons showing it as their menu let it go.
    while (!m_menu_buttons.empty())
    {
        TQObjectHandle *t_handle = m_menu_buttons.back();
        m_menu_buttons.pop_back();
        TQObject *t_button = t_handle->get();
        if (t_button != nullptr && t_button->getType() == kTQObjectTypeButton)
            static_cast<TQButton *>(t_button)->menuStackGoingAway(this);
        t_handle->release();
    }
    releaseBehaviorRecords();
    while (getOpenCount() > 0)
        close();
    g_open_stacks.remove(this);
    g_stacks_to_destroy.remove(this);
    g_open_stacks.removeAcceleratorsOfStack(this);
    while (m_substacks != nullptr)
    {
        TQStack *t_substack = m_substacks;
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
    delete m_id_cache;
    m_id_cache = nullptr;
    DeleteRing(m_controls);
    DeleteRing(m_audio_clips);
    DeleteRing(m_video_clips);
    // Removing the cards from the card histories comes with the histories.
    m_current_card = nullptr;
    DeleteRing(m_cards);
    clearEngineHandles();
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
    m_menubar = TQValueRetain(name != nullptr ? name : kTQEmptyName);
    if (t_old != nullptr)
        TQValueRelease(t_old);
}

void TQStack::setExternals(TQStringRef text)
{
    AssignString(m_externals, text);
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
    if (g_no_ui || !TQPlatformCreateStackWindow(this) || m_window == 0)
        return false;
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
    TQStackSetNativeLayersAttached(this, false);
    destroyWindowShape();
    unloadExternals();
    TQPlatformDestroyStackWindow(this);
    m_window = 0;
    AssignString(m_applied_title, kTQEmptyString);
}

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
    TQWindowSurface *t_surface = other->getWindowSurface();
    other->setWindowSurface(nullptr);
    m_window = other->m_window;
    other->m_window = 0;
    m_icon = other->m_icon;
    setWindowSurface(t_surface);
    // Sheets and drawers on the other stack hang on this one now.
    for (uint32_t n = g_open_stacks.getCount(); n >= 1; n--)
        if (TQStack *t_open = g_open_stacks.getNth(uint16_t(n)); t_open != nullptr && t_open->getAttachedStack() == other)
            TQObjectHandleAssign(t_open->m_attached_stack, this);

    constexpr uint32_t kStatesLeft = kTQStackStateOpening | kTQStackStateClosing | kTQStackStateBeingDeleted;
    setState(false, ~0u);
    setState(true, other->getState() & ~kStatesLeft);
    // Style, visible, alwaysBuffer, cantModify, decorations given, resizable.
    constexpr uint32_t kWindowFlags = 0x1248807;
    for (uint32_t t_bit = 1; t_bit != 0; t_bit <<= 1)
        if ((kWindowFlags & t_bit) != 0)
            (void)setFlag((other->getFlags() & t_bit) != 0, t_bit);
    m_decorations = other->m_decorations;
    m_min_width = other->m_min_width;
    m_min_height = other->m_min_height;
    m_max_width = other->m_max_width;
    m_max_height = other->m_max_height;
    m_window_mode = other->m_window_mode;
    other->m_window_mode = 0;
    TQObject::setRect(other->getRect());
    // The view goes with the window.
    m_requested_rect = other->m_requested_rect;
    m_window_rect = other->m_window_rect;
    m_view_rect = other->m_view_rect;
    m_view_transform = other->m_view_transform;
    m_scale_factor = other->m_scale_factor;
    m_device_scale = other->m_device_scale;
    m_fullscreen_mode = other->m_fullscreen_mode;
    (void)setStackFlag((other->m_flags2 & kTQStackFlag2Fullscreen) != 0, kTQStackFlag2Fullscreen);
    moveEffectSnapshotFrom(other);
    m_scroll = 0;
    if (g_mouse_stack == other)
        TQEventSetMouseStack(this);
    TQPlatformWindowTakenOver(this);
    TQStackSetNativeLayersAttached(this, true);
    return true;
}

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
    return g_tool;
}

uint32_t TQStack::allocateObjectId()
{
    setId(getId() + 1);
    return getId();
}

TQStringRef TQStack::copyScriptForParsing(TQObject *object) const
{
    return TQValueRetain(object->getScript());
}

bool TQStack::isActive() const
{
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
    substack->appendToList(m_substacks);
    substack->setOwner(this);
}

void TQStack::removeSubstack(TQStack *substack)
{
    TQStack *t_stack = m_substacks;
    if (t_stack == nullptr)
        return;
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
            removeFromIdCache(control);
            return;
        }
        t_control = Next(t_control);
    } while (t_control != m_controls);
}

void TQStack::appendAudioClip(TQObject *clip)
{
    clip->appendToList(m_audio_clips);
    clip->setId(allocateObjectId());
    clip->setOwner(this);
    (void)SendPlain(clip, kTQNewAudioclipName);
}

void TQStack::removeAudioClip(TQObject *clip)
{
    (void)SendPlain(clip, kTQDeleteAudioclipName);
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

// ---- cards ----

void TQStack::addCard(TQObject *card)
{
    card->setOwner(this);
    if (m_cards == nullptr)
    {
        card->appendToList(m_cards);
        m_current_card = card;
    }
    else
    {
        TQObject *t_after = m_current_card != nullptr ? m_current_card : Prev(m_cards);
        card->spliceBefore(t_after->next());
        if ((getState() & kTQStackStateClosing) == 0)
            (void)setCurrentCard(card, true, false);
    }
    (void)SendPlain(card, kTQNewCardName);
}

void TQStack::appendCard(TQObject *card)
{
    card->setOwner(this);
    card->appendToList(m_cards);
    if (m_current_card == nullptr)
        m_current_card = card;
}

void TQStack::removeCard(TQObject *card)
{
    if ((getState() & kTQStackStateClosing) != 0)
    {
        if (m_current_card == card)
            m_current_card = Next(card) != card ? Next(card) : nullptr;
        card->close();
        card->removeFromList(m_cards);
        if (m_cards == nullptr)
        {
            TQObject *t_new = CardCreateFromTemplate(this);
            if (t_new != nullptr)
            {
                t_new->appendToList(m_cards);
                m_current_card = t_new;
            }
        }
    }
    else
    {
        if (m_current_card == card && Next(card) != card)
            (void)setCurrentCard(Next(card), true, false);
        if (m_current_card == card)
        {
            TQObject *t_new = CardCreateFromTemplate(this);
            if (t_new != nullptr)
            {
                t_new->appendToList(m_cards);
                (void)setCurrentCard(t_new, true, false);
            }
            // Without a template card the stack is left without a current
            // card rather than with a removed one.
            if (m_current_card == card)
                m_current_card = Next(card) != card ? Next(card) : nullptr;
        }
        card->removeFromList(m_cards);
        setState(true, kTQStackStateTitleStale);
    }
    g_recent_cards.removeCard(static_cast<TQCard *>(card));
}

void TQStack::moveCardToPosition(TQObject *card, uint32_t number)
{
    card->removeFromList(m_cards);
    if (m_cards == nullptr || number <= 1)
        card->prependToList(m_cards);
    else
    {
        TQObject *t_after = RingAt(m_cards, number - 2);
        if (t_after == nullptr)
            card->appendToList(m_cards);
        else
            card->spliceBefore(t_after->next());
    }
    setState(true, kTQStackStateTitleStale);
    AssignString(m_applied_title, kTQEmptyString);
    g_pending_actions |= kTQPendingActionWindowUpdates;
}

bool TQStack::setCurrentCard(TQObject *card, bool add_to_history, bool dynamic_path)
{
    if (m_editing != nullptr && card != m_current_card)
        endBackgroundEditing();
    if (getOpenCount() == 0)
    {
        m_current_card = card;
        return true;
    }
    if (card == nullptr)
        return false;

    if (!TQRedrawIsScreenLocked() && g_visual_effects != nullptr && m_current_card != nullptr)
        (void)takeEffectSnapshot(m_current_card->getRect());
    TQRedrawLockScreen();
    bool t_old_lockmessages = g_lockmessages;
    TQCard *t_old = static_cast<TQCard *>(m_current_card);
    TQCard *t_new = static_cast<TQCard *>(card);
    bool t_had_focus = (getState() & kTQStackStateHasFocus) != 0;

    // A handler that goes elsewhere or closes the stack ends this change:
    // the card it went to stands.
    auto t_interrupted = [&]() { return m_current_card != t_old || getOpenCount() == 0; };

    if (t_new != t_old && t_old != nullptr)
    {
        if (g_mouse_stack == this)
            CardMouseLeave(t_old);
        if (t_had_focus)
            t_old->focusOut();
        (void)t_old->closeCardGroups();
        if (t_interrupted())
        {
            TQRedrawUnlockScreen();
            return true;
        }
        (void)SendPlain(t_old, kTQCloseCardName);
        if (t_interrupted())
        {
            TQRedrawUnlockScreen();
            return true;
        }
        (void)t_old->closeBackgrounds(t_new);
        if (t_interrupted())
        {
            TQRedrawUnlockScreen();
            return true;
        }
    }

    if (t_new != t_old)
    {
        if (dynamic_path && (getFlags() & kTQStackFlagDynamicPaths) != 0)
            TQObjectHandleAssign(g_dynamic_path_object, t_new);
        m_current_card = t_new;
        t_new->open();
        if (t_old != nullptr)
            t_old->close();
        // A card takes the window's size only as it becomes current, whatever
        // size it was left at, and its layers start afresh: ids kept from an
        // earlier visit name other layers now. The whole window shows it once
        // the screen unlocks.
        fitCurrentCard();
        dirtyAll();

        // Each pre-open step may go elsewhere or close the stack.
        auto t_still = [&]() { return m_current_card == t_new && getOpenCount() != 0; };
        bool t_ok = t_new->openBackgrounds(true, t_old) && t_still() &&
                    SendPlain(t_new, kTQPreOpenCardName) != kTQMessageStatusError && t_still() &&
                    t_new->openCardGroups(true) && t_still();
        if (!t_ok)
        {
            TQRedrawUnlockScreen();
            if (m_current_card != t_new)
                return true;
            setState(true, kTQStackStateTitleStale);
            return false;
        }
        g_lockmessages = true;
        uint32_t t_mode = getEffectiveMode();
        if (t_mode == 1 || t_mode == 2)
        {
            setState(true, kTQStackStateTitleStale);
            if (add_to_history && (m_menu_byte & kTQStackMenuLockedToplevel) == 0)
                g_recent_cards.addCard(t_new);
        }
    }

    TQRedrawUnlockScreen();
    // Effects play on the card's rectangle once the screen is free; a stack
    // not shown drops them.
    bool t_aborted = false;
    if (!TQRedrawIsScreenLocked())
        runVisualEffects(t_new->getRect(), t_aborted);
    else
        TQVisualEffectsClear();
    g_lockmessages = t_old_lockmessages;
    if (t_new != t_old && !t_aborted)
    {
        auto t_still = [&]() { return m_current_card == t_new && getOpenCount() != 0; };
        (void)(t_new->openBackgrounds(false, t_old) && t_still() &&
               SendPlain(t_new, kTQOpenCardName) != kTQMessageStatusError && t_still() &&
               t_new->openCardGroups(false));
        if (t_had_focus && m_current_card == t_new)
            t_new->focusIn();
    }
    return true;
}

bool TQStack::gotoCardIfAllowed(TQObject *card, bool add_to_history, bool dynamic_path)
{
    if ((getState() & kTQStackStateClosing) != 0)
        return true;
    return setCurrentCard(card, add_to_history, dynamic_path);
}

// ---- object ids ----

void TQStack::addToIdCache(TQObject *object)
{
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
    return m_id_cache != nullptr ? m_id_cache->lookup(id) : nullptr;
}

// ---- lookups ----

bool TQStack::cardPassesFilters(TQObject *card) const
{
    if ((getState() & kTQStackStateMarkedOnly) != 0 && !CardIsMarked(card))
        return false;
    if (m_background_filter != 0 && !CardHoldsObject(card, m_background_filter))
        return false;
    return true;
}

TQObject *TQStack::cardAtOrdinal(uint32_t kind, TQValueRef expression)
{
    TQObject *t_list = cardList();
    // A position counted from the front needs no count of the cards: walking
    // off the end is the same miss as a position past the count, so a lookup
    // near the front does not cost a walk over every card.
    int64_t t_position = 0;
    if (kind >= kKindFirst && kind <= kKindTenth)
        t_position = int64_t(kind - kKindFirst) + 1;
    else if (kind == kKindExpression && (!ValueAsInteger(expression, t_position) || t_position <= 0))
        return nullptr;
    if (t_position > 0)
    {
        TQObject *t_card = t_list;
        if (t_card != nullptr)
            do
            {
                if (cardPassesFilters(t_card) && --t_position == 0)
                    return t_card;
                t_card = Next(t_card);
            } while (t_card != t_list);
        return nullptr;
    }
    if (kind == kKindLast)
    {
        // The last card that passes is the first one met walking backwards.
        if (t_list == nullptr)
            return nullptr;
        TQObject *t_card = t_list;
        do
        {
            t_card = Prev(t_card);
            if (cardPassesFilters(t_card))
                return t_card;
        } while (t_card != t_list);
        return nullptr;
    }
    uindex_t t_count = 0;
    TQObject *t_card = t_list;
    if (t_card != nullptr)
        do
        {
            if (cardPassesFilters(t_card))
                t_count++;
            t_card = Next(t_card);
        } while (t_card != t_list);
    uindex_t t_index;
    if (!OrdinalIndex(kind, expression, t_count, t_index))
        return nullptr;
    t_card = t_list;
    do
    {
        if (cardPassesFilters(t_card) && t_index-- == 0)
            return t_card;
        t_card = Next(t_card);
    } while (t_card != t_list);
    return nullptr;
}

TQObject *TQStack::findRelativeCard(uint32_t kind)
{
    TQObject *t_list = cardList();
    if (t_list == nullptr)
        return nullptr;
    TQObject *t_current = m_current_card != nullptr ? m_current_card : t_list;
    if (kind == kKindThis)
        return t_current;
    if (kind != kKindNext && kind != kKindPrevious)
        return nullptr;
    TQObject *t_card = t_current;
    do
    {
        t_card = kind == kKindNext ? Next(t_card) : Prev(t_card);
        if (cardPassesFilters(t_card))
            return t_card;
    } while (t_card != t_current);
    return nullptr;
}

TQObject *TQStack::findCard(uint32_t kind, TQValueRef expression, int32_t type)
{
    if (type != kTQObjectTypeCard)
        return nullptr;
    if (m_cards == nullptr)
    {
        TQObject *t_card = CardCreateFromTemplate(this);
        if (t_card == nullptr)
            return nullptr;
        t_card->appendToList(m_cards);
        m_current_card = t_card;
    }
    TQObject *t_list = cardList();
    switch (kind)
    {
    case kKindThis:
    case kKindNext:
    case kKindPrevious:
        return findRelativeCard(kind);
    case kKindId:
    {
        int64_t t_id;
        if (!ValueAsInteger(expression, t_id))
            return nullptr;
        if (m_editing == nullptr && m_current_card != nullptr && m_current_card->getId() == uint64_t(t_id))
            return m_current_card;
        TQObject *t_card = t_list;
        do
        {
            if (t_card->getId() == uint64_t(t_id) && cardPassesFilters(t_card))
                return t_card;
            t_card = Next(t_card);
        } while (t_card != t_list);
        return nullptr;
    }
    case kKindExpression:
    {
        // Only the word in lower case: "Window" is a card name like any other.
        TQStringRef t_text = ValueAsString(expression);
        if (t_text != nullptr && TQStringIsEqualToCString(t_text, "window", kTQStringCompareExact))
            return findRelativeCard(kKindThis);
        int64_t t_number;
        if (ValueAsInteger(expression, t_number))
            return cardAtOrdinal(kind, expression);
        if (t_text == nullptr)
            return nullptr;
        TQObject *t_card = t_list;
        do
        {
            if (ObjectNameMatches(t_card, t_text) && cardPassesFilters(t_card))
                return t_card;
            t_card = Next(t_card);
        } while (t_card != t_list);
        return nullptr;
    }
    default:
        return cardAtOrdinal(kind, expression);
    }
}

TQObject *TQStack::getCardById(uint32_t id)
{
    TQObject *t_cached = findInIdCache(id);
    if (t_cached != nullptr && t_cached->getType() == kTQObjectTypeCard)
        return t_cached;
    TQObject *t_card = m_cards;
    if (t_card != nullptr)
        do
        {
            if (t_card->getId() == id)
            {
                addToIdCache(t_card);
                return t_card;
            }
            t_card = Next(t_card);
        } while (t_card != m_cards);
    return nullptr;
}

TQObject *TQStack::findCardById(uint32_t id)
{
    return getCardById(id);
}

TQObject *TQStack::findCardByName(TQStringRef name)
{
    TQObject *t_card = m_cards;
    if (t_card != nullptr)
        do
        {
            if (ObjectNameMatches(t_card, name))
                return t_card;
            t_card = Next(t_card);
        } while (t_card != m_cards);
    return nullptr;
}

bool TQStack::countObjects(int32_t type, TQObject *stop, uint32_t &r_count)
{
    uint32_t t_count = 0;
    switch (type)
    {
    case kTQObjectTypeStack:
    {
        TQStack *t_stack = m_substacks;
        if (t_stack != nullptr)
            do
            {
                t_count++;
                if (t_stack == stop)
                    break;
                t_stack = NextStack(t_stack);
            } while (t_stack != m_substacks);
        break;
    }
    case kTypeAudioClip:
        t_count = uint32_t(RingCount(m_audio_clips));
        break;
    case kTypeVideoClip:
        t_count = uint32_t(RingCount(m_video_clips));
        break;
    case kTQObjectTypeCard:
    case kTypeBackground:
    {
        TQObject *t_list = type == kTQObjectTypeCard ? cardList() : m_controls;
        TQObject *t_object = t_list;
        if (t_object != nullptr)
            do
            {
                if (type == kTQObjectTypeCard ? cardPassesFilters(t_object)
                                              : t_object->getType() == kTQObjectTypeGroup)
                    t_count++;
                if (t_object == stop)
                    break;
                t_object = Next(t_object);
            } while (t_object != t_list);
        break;
    }
    default:
        // The current card counts its own objects; that comes with cards.
        break;
    }
    r_count = t_count;
    return true;
}

TQObject *TQStack::findClipById(int32_t type, uint32_t id)
{
    TQObject *t_ring = type == kTypeAudioClip ? m_audio_clips : type == kTypeVideoClip ? m_video_clips : nullptr;
    TQObject *t_clip = t_ring;
    if (t_clip != nullptr)
        do
        {
            if (t_clip->getId() == id)
                return t_clip;
            t_clip = Next(t_clip);
        } while (t_clip != t_ring);
    return nullptr;
}

TQObject *TQStack::findClipByName(int32_t type, TQStringRef name)
{
    TQObject *t_ring = type == kTypeAudioClip ? m_audio_clips : type == kTypeVideoClip ? m_video_clips : nullptr;
    uindex_t t_index;
    int64_t t_number;
    if (ValueAsInteger(name, t_number) && OrdinalIndex(kKindExpression, name, RingCount(t_ring), t_index))
        return RingAt(t_ring, t_index);
    TQObject *t_clip = t_ring;
    if (t_clip != nullptr)
        do
        {
            if (ObjectNameMatches(t_clip, name))
                return t_clip;
            t_clip = Next(t_clip);
        } while (t_clip != t_ring);
    return nullptr;
}

TQObject *TQStack::findControlById(int32_t type, uint32_t id)
{
    TQObject *t_cached = findInIdCache(id);
    if (t_cached != nullptr &&
        (t_cached->getType() == type || (type == kTypeAnyControl && t_cached->getType() > kTQObjectTypeCard)))
        return t_cached;
    // Groups search their children through the control class; the stack
    // asks its own ring.
    for (TQObject *t_ring : {m_controls, m_editing != nullptr ? m_saved_controls : nullptr})
    {
        TQObject *t_control = t_ring;
        if (t_control != nullptr)
            do
            {
                if (t_control->getId() == id &&
                    (t_control->getType() == type || (type == kTypeAnyControl && t_control->isControl())))
                {
                    addToIdCache(t_control);
                    return t_control;
                }
                if (t_control->getType() == kTQObjectTypeGroup)
                {
                    TQObject *t_child = static_cast<TQGroup *>(t_control)->findDeepById(type, id);
                    if (t_child != nullptr)
                    {
                        addToIdCache(t_child);
                        return t_child;
                    }
                }
                t_control = Next(t_control);
            } while (t_control != t_ring);
    }
    return nullptr;
}

TQObject *TQStack::findControlByName(int32_t type, TQStringRef name)
{
    TQObject *t_control = m_controls;
    if (t_control != nullptr)
        do
        {
            if ((t_control->getType() == type || (type == kTypeAnyControl && t_control->isControl())) &&
                ObjectNameMatches(t_control, name))
                return t_control;
            t_control = Next(t_control);
        } while (t_control != m_controls);
    return nullptr;
}

TQObject *TQStack::findObjectByIdInTree(int32_t type, uint32_t id)
{
    TQStack *t_main = getMainStack();
    TQObject *t_found = type == kTypeAudioClip || type == kTypeVideoClip ? t_main->findClipById(type, id)
                                                                         : t_main->findControlById(type, id);
    TQStack *t_substack = t_main->m_substacks;
    if (t_found == nullptr && t_substack != nullptr)
        do
        {
            t_found = type == kTypeAudioClip || type == kTypeVideoClip ? t_substack->findClipById(type, id)
                                                                       : t_substack->findControlById(type, id);
            t_substack = NextStack(t_substack);
        } while (t_found == nullptr && t_substack != t_main->m_substacks);
    return t_found;
}

TQObject *TQStack::findObjectById(int32_t type, uint32_t id)
{
    if (id == 0)
        return nullptr;
    TQObject *t_found = type == kTypeAudioClip || type == kTypeVideoClip ? findClipById(type, id)
                                                                         : findControlById(type, id);
    if (t_found == nullptr)
        t_found = findObjectByIdInTree(type, id);
    if (t_found == nullptr && g_dispatch != nullptr)
        t_found = g_dispatch->findObjectById(type, id);
    return t_found;
}

TQObject *TQStack::findObjectByNameInTree(int32_t type, TQStringRef name)
{
    TQStack *t_main = getMainStack();
    bool t_clip = type == kTypeAudioClip || type == kTypeVideoClip;
    TQObject *t_found = t_clip ? t_main->findClipByName(type, name) : t_main->findControlByName(type, name);
    TQStack *t_substack = t_main->m_substacks;
    if (t_found == nullptr && t_substack != nullptr)
        do
        {
            t_found = t_clip ? t_substack->findClipByName(type, name) : t_substack->findControlByName(type, name);
            t_substack = NextStack(t_substack);
        } while (t_found == nullptr && t_substack != t_main->m_substacks);
    return t_found;
}

TQObject *TQStack::findObjectByName(int32_t type, TQStringRef name)
{
    int64_t t_number;
    if (ValueAsInteger(name, t_number) && t_number > 0 && t_number <= 0xFFFFFFFF)
    {
        TQObject *t_by_id = findObjectById(type, uint32_t(t_number));
        if (t_by_id != nullptr)
            return t_by_id;
    }
    bool t_clip = type == kTypeAudioClip || type == kTypeVideoClip;
    TQObject *t_found = t_clip ? findClipByName(type, name) : findControlByName(type, name);
    if (t_found == nullptr)
        t_found = findObjectByNameInTree(type, name);
    if (t_found == nullptr && g_dispatch != nullptr)
        t_found = g_dispatch->findObjectByName(type, name);
    return t_found;
}

TQStack *TQStack::nameMatches(int32_t type, TQStringRef name)
{
    if (type != kTQObjectTypeStack)
        return nullptr;
    if (NameIs(getName(), name) || TQObjectNameMatches(name, kTQObjectTypeStack, getName()))
        return this;
    if (!TQStringIsEmpty(m_file_name) && TQStringIsEqualTo(m_file_name, name, kTQStringCompareCaseless))
        return this;
    return nullptr;
}

TQStack *TQStack::findSubstack(TQStringRef name)
{
    TQStack *t_main = getMainStack();
    TQStack *t_ring = t_main->m_substacks;
    int64_t t_number;
    if (ValueAsInteger(name, t_number))
    {
        uindex_t t_index;
        if (!OrdinalIndex(kKindExpression, name, RingCount(t_ring), t_index))
            return nullptr;
        return static_cast<TQStack *>(RingAt(t_ring, t_index));
    }
    TQStack *t_stack = t_ring;
    if (t_stack != nullptr)
        do
        {
            if (t_stack->nameMatches(kTQObjectTypeStack, name) != nullptr)
                return t_stack;
            t_stack = NextStack(t_stack);
        } while (t_stack != t_ring);
    return nullptr;
}

TQStack *TQStack::findSubstackOrSelf(TQStringRef name)
{
    if (nameMatches(kTQObjectTypeStack, name) != nullptr)
        return this;
    return findSubstack(name);
}

TQStack *TQStack::findStackByName(TQStringRef name)
{
    TQStack *t_found = findSubstackOrSelf(name);
    if (t_found == nullptr && g_dispatch != nullptr)
        t_found = g_dispatch->findStackByName(name);
    return t_found;
}

// ---- files ----

bool TQStack::resolveFilePath(TQStringRef path, TQStringRef &r_path) const
{
    if (TQStringIsEmpty(path))
    {
        r_path = TQValueRetain(kTQEmptyString);
        return true;
    }
    TQStringRef t_base = m_file_name;
    if (TQStringIsEmpty(t_base))
    {
        TQObject *t_owner = getOwner();
        if (t_owner == nullptr || t_owner->getType() != kTQObjectTypeStack)
            return false;
        t_base = static_cast<TQStack *>(t_owner)->m_file_name;
    }
    uindex_t t_slash;
    if (TQStringIsEmpty(t_base) ||
        !TQStringLastIndexOfChar(t_base, '/', TQStringGetLength(t_base), kTQStringCompareExact, t_slash))
        return false;
    TQStringRef t_folder = nullptr, t_rest = nullptr;
    if (!TQStringCopySubstring(t_base, TQRange{0, t_slash + 1}, t_folder))
        return false;
    bool t_made = CopyWithoutDotSlash(path, t_rest) && TQStringFormat(r_path, "%@%@", t_folder, t_rest);
    TQValueRelease(t_folder);
    if (t_rest != nullptr)
        TQValueRelease(t_rest);
    return t_made;
}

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
// The view is the identity until full-screen scaling exists: card
// coordinates are the window's, shifted by the scroll and placed at the
// stack's position on the screen.

TQRectangle TQStack::cardRectToGlobalRect(const TQRectangle &rect) const
{
    return MoveAndClamp(rect, getRect().x, double(getRect().y) - m_scroll);
}

TQRectangle TQStack::globalRectToCardRect(const TQRectangle &rect) const
{
    return MoveAndClamp(rect, -double(getRect().x), double(m_scroll) - getRect().y);
}

TQRectangle TQStack::getEffectiveRect(bool effective) const
{
    TQRectangle t_window;
    if (effective && m_window != 0 && g_ui_driver != nullptr && g_ui_driver->getWindowGeometry(m_window, t_window))
        return MoveAndClamp(t_window, 0, 0);
    return getRect();
}

void TQStack::constrainSize(uint16_t &x_width, uint16_t &x_height) const
{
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
        if (rect.x != m_requested_rect.x || rect.y != m_requested_rect.y)
            setState(true, kTQStackStateMoved);
        m_requested_rect = rect;
        m_menu_scroll_offset = 0;
        m_menu_full_height = 0;
        applyGeometry(false);
        m_stored_rect = getRect();
        fitCurrentCard();
        dirtyAll();
        return;
    }
    TQRectangle t_rect = rect;
    // A scrolling pulldown or option menu keeps its place below its button
    // and takes the new height as its whole height.
    bool t_menu = getOpenCount() != 0 && hasWindow() && (m_menu_byte & kTQStackMenuScrolling) != 0 &&
                  (m_window_mode == 7 || m_window_mode == 9);
    if (t_menu)
    {
        t_rect.x = getRect().x;
        t_rect.y = getRect().y;
    }
    if (t_rect.x != getRect().x || t_rect.y != getRect().y)
        setState(true, kTQStackStateMoved);
    TQObject::setRect(t_rect);
    m_requested_rect = t_rect;
    m_stored_rect = t_rect;
    m_menu_scroll_offset = 0;
    m_menu_full_height = 0;
    if (t_menu)
    {
        setSizeLimits(getMinWidth(), t_rect.height, getMaxWidth(), t_rect.height);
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
    for (WindowCallback *t_node = m_window_callbacks; t_node != nullptr; t_node = t_node->next)
        if (t_node->user_data == user_data && t_node->callback == callback)
            return true;
    WindowCallback *t_node = new (std::nothrow) WindowCallback{m_window_callbacks, user_data, callback};
    if (t_node == nullptr)
        return false;
    m_window_callbacks = t_node;
    if (m_window != 0)
        callback(user_data, this, kTQStackWindowCreated);
    return true;
}

void TQStack::removeWindowCallback(void *user_data, TQStackWindowCallback callback)
{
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
        WindowCallback *t_next = t_node->next;
        t_node->callback(t_node->user_data, this, code);
        t_node = t_next;
    }
}

void TQStack::loadExternals()
{
    notifyWindowCallbacks(kTQStackWindowCreated);
    // External libraries load through the externals interface, which does
    // not exist yet: the stack keeps no external list.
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

// ---- closing, deleting ----

void TQStack::close()
{
    if (getOpenCount() == 0)
        return;
    g_screen_lock_count++;
    if ((m_menu_byte & kTQStackMenuScrolling) != 0 && m_menu_full_height != 0 &&
        (m_menu_full_height != getRect().height || m_menu_scroll_offset != 0))
    {
        scrollMenuBy(-int32_t(m_menu_scroll_offset), false);
        TQRectangle t_rect = getRect();
        t_rect.height = m_menu_full_height;
        TQObject::setRect(t_rect);
        m_max_height = m_menu_full_height;
        m_min_height = m_menu_full_height;
    }
    if ((getState() & kTQStackStateClosing) != 0)
    {
        setState(false, kTQStackStateClosing);
        g_screen_lock_count--;
        return;
    }
    endBackgroundEditing();
    setState(true, kTQStackStateClosing);

    CardCloseControls(m_current_card);
    (void)SendPlain(m_current_card, kTQCloseCardName);
    CardCloseBackgrounds(m_current_card);
    (void)SendPlain(m_current_card, kTQCloseStackName);

    setState(false, kTQStackStateSuspended);
    if (m_current_card != nullptr)
        m_current_card->close();

    if (HandleDesignates(g_playing_clip_stack, this))
        ReleaseHandle(g_playing_clip_stack);
    setIconified(false);
    ReleaseEventStack(g_mouse_stack, this);
    ReleaseEventStack(g_click_stack, this);
    if (HandleDesignates(g_focused_stack, this))
        ReleaseHandle(g_focused_stack);

    if (m_window != 0 && (getState() & kTQStackStateAdoptedWindow) == 0 && g_ui_driver != nullptr)
    {
        TQPlatformHideStackWindow(this);
        if (m_window_mode == 5 || m_window_mode == 6)
            g_ui_driver->wake();
        g_ui_driver->flush(m_window);
        if ((getFlags() & kTQStackFlagDestroyWindow) != 0 && !(g_dispatch != nullptr && g_dispatch->getStacks() == this))
        {
            destroyWindow();
            AssignString(m_applied_title, kTQEmptyString);
            setState(false, kTQStackStateMoved);
        }
    }
    m_window_mode = 0;
    // Substacks keep their main stack held through an open count of their
    // own, so the base close only does its last-close work when the stack
    // is truly closed.
    TQObject::close();
    if (getOpenCount() == 0)
        g_open_stacks.remove(this);
    setState(false, kTQStackStateSyncingRect | kTQStackStateClosing | kTQStackStateHasFocus);
    g_screen_lock_count--;
}

bool TQStack::checkDeletable(bool ask)
{
    bool t_ok = getOwner() != nullptr && getScriptDepth() == 0 &&
                !(ask && (getFlags() & kTQStackFlagCantDelete) != 0) &&
                !(g_dispatch != nullptr && g_dispatch->getStacks() == this) && m_editing == nullptr &&
                !(g_dispatch != nullptr && g_dispatch->getActivePopup() == this);
    if (!t_ok)
    {
        TQStringRef t_long_name = nullptr;
        if (!getNameProperty(kTQPropertyLongName, false, t_long_name))
            t_long_name = TQValueRetain(kTQEmptyString);
        if (TQExecErrors != nullptr)
            TQExecErrors->addWithValue(kTQExecErrorObjectNotDeletable, 0, 0, t_long_name);
        TQValueRelease(t_long_name);
        return false;
    }
    // The base check answers for the menu being tracked; cards and controls
    // take the base check until their classes have their own.
    if (!TQObject::checkDeletable())
        return false;
    for (TQObject *t_ring : {m_cards, m_controls})
    {
        TQObject *t_object = t_ring;
        if (t_object != nullptr)
            do
            {
                if (!t_object->checkDeletable())
                    return false;
                t_object = Next(t_object);
            } while (t_object != t_ring);
    }
    TQStack *t_substack = m_substacks;
    if (t_substack != nullptr)
        do
        {
            if (!t_substack->checkDeletable(false))
                return false;
            t_substack = NextStack(t_substack);
        } while (t_substack != m_substacks);
    return true;
}

namespace
{

// Deletes the substacks depth first; false at the first that refuses.
bool DeleteSubstacks(TQStack *stack)
{
    while (stack->getSubstacks() != nullptr)
    {
        TQStack *t_substack = stack->getSubstacks();
        if (!t_substack->checkDeletable(false) || !DeleteSubstacks(t_substack))
            return false;
        // deleteObject(false) checks again and then deletes it alone.
        if (!t_substack->deleteObject(false))
            return false;
    }
    return true;
}

}  // namespace

bool TQStack::deleteObject(bool ask)
{
    if (!checkDeletable(ask) || !DeleteSubstacks(this))
        return false;
    deleteStack();
    return true;
}

void TQStack::deleteStack()
{
    if (g_ui_driver != nullptr)
        g_ui_driver->ungrabPointer();
    if (g_dispatch != nullptr)
        g_dispatch->clearActivePopupMenu();
    setState(true, kTQStackStateBeingDeleted);
    if (getOpenCount() > 0)
    {
        setFlag(true, kTQStackFlagDestroyWindow);
        close();
    }
    (void)SendPlain(m_current_card != nullptr ? m_current_card : m_cards, kTQDeleteStackName);
    notifyWindowCallbacks(kTQStackWindowDeleting);
    if (m_window != 0 && (getState() & kTQStackStateAdoptedWindow) == 0)
        TQPlatformDestroyStackWindow(this);
    removeReferences();
    scheduleDeletion(false);
}

void TQStack::unlinkFromOwner()
{
    if (g_dispatch != nullptr && g_dispatch->isTopLevelStack(this))
    {
        g_dispatch->removeStack(this);
        return;
    }
    if (g_dispatch != nullptr && g_dispatch->isTransientStack(this))
    {
        g_dispatch->removeTransientStack(this);
        return;
    }
    if (g_dispatch != nullptr && g_dispatch->isMenuStack(this))
    {
        g_dispatch->removeMenuStack(this);
        return;
    }
    TQObject *t_owner = getOwner();
    if (t_owner == nullptr || t_owner->getType() != kTQObjectTypeStack)
        return;
    TQStack *t_main = static_cast<TQStack *>(t_owner);
    bool t_had = t_main->m_substacks != nullptr;
    t_main->removeSubstack(this);
    if (t_had && t_main->m_substacks == nullptr && t_main->setStackFlag(false, kTQStackFlag2HeldForSubstacks))
        t_main->close();
}

void TQStack::releaseBehaviorRecords()
{
    if ((getStackFlags() & kTQStackFlag2BehaviorSource) == 0)
        return;
    TQBehaviorRegistryUnbindStack(this);
    (void)setStackFlag(false, kTQStackFlag2BehaviorSource);
}

void TQStack::clearEngineHandles()
{
    if (g_top_stack == this)
        g_top_stack = nullptr;
    if (HandleDesignates(g_chosen_default_stack, this))
        TQObjectHandleAssign(g_chosen_default_stack, g_top_stack);
    if (HandleDesignates(g_default_stack, this))
    {
        TQObject *t_chosen = g_chosen_default_stack != nullptr ? g_chosen_default_stack->get() : nullptr;
        TQObjectHandleAssign(g_default_stack, t_chosen);
    }
    if (HandleDesignates(g_focused_stack, this))
        ReleaseHandle(g_focused_stack);
}

void TQStack::removeReferences()
{
    for (TQObject *t_ring : {m_controls, m_audio_clips, m_video_clips, m_cards})
    {
        TQObject *t_object = t_ring;
        if (t_object != nullptr)
            do
            {
                t_object->removeReferences();
                t_object = Next(t_object);
            } while (t_object != t_ring);
    }
    unlinkFromOwner();
    clearEngineHandles();
    // The buttons showing the stack as their menu are told it goes once
    // they have menus.
    releaseBehaviorRecords();
    TQStacksInUseRemove(this);
    TQEventQueueRemoveObjectEvents(this);
    TQObject::removeReferences();
}

// ---- pasting ----

void TQStack::paste()
{
    if (g_dispatch != nullptr && g_dispatch->findStackInStacks(TQNameGetString(getName())) != nullptr)
    {
        TQStringRef t_base = TQNameIsEmpty(getName()) ? TQSTR("Unnamed") : TQNameGetString(getName());
        TQStringRef t_text = nullptr;
        for (uint32_t t_copy = 1; t_copy < 0xFFFFFFFF; t_copy++)
        {
            bool t_made = t_copy == 1 ? TQStringFormat(t_text, "Copy of %@", t_base)
                                      : TQStringFormat(t_text, "Copy (%u) of %@", t_copy, t_base);
            if (!t_made)
                return;
            if (g_dispatch->findStackInStacks(t_text) == nullptr)
                break;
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
    if (t_default != nullptr)
        alignRectTo(t_default->getRect(), 3, 8);
    open();
}

// ---- message path ----

TQMessageStatus TQStack::handle(uint32_t kind, TQNameRef message, TQParameter *parameters, TQObject *pass_from)
{
    if (getOpenCount() == 0 && m_window == 0 && (getState() & kTQStackStateBeingDeleted) == 0 &&
        !TQStringIsEmpty(m_externals) && !TQNameIsEqualToCaseless(message, kTQStartUpName))
        (void)ensureWindow();

    TQMessageStatus t_status;
    TQObject *t_dynamic = g_dynamic_path_object != nullptr ? g_dynamic_path_object->get() : nullptr;
    if (TQDynamicPathFlag && t_dynamic != nullptr && t_dynamic->getOwner() != this)
    {
        if (pass_from != nullptr)
        {
            TQDynamicPathFlag = false;
            t_status = t_dynamic->handle(kind, message, parameters, this);
        }
        else
        {
            // Without a sender only the stack's externals would be asked;
            // no stack holds an external list yet.
            t_status = kTQMessageStatusNotHandled;
        }
    }
    else
    {
        t_status = handleSelf(kind, message, parameters);
        // The stack's externals are offered the message here once they load.
        bool t_open = t_status == kTQMessageStatusPassed || t_status == kTQMessageStatusNotHandled;
        TQObject *t_owner = getOwner();
        if (pass_from != nullptr && t_open && t_owner != nullptr)
        {
            TQObject *t_next = t_owner;
            if (!TQModeMainStackIsHome() && g_dispatch != nullptr && t_owner == g_dispatch->getStacks() &&
                g_dispatch->isTopLevelStack(this))
                t_next = t_owner->getOwner();
            if (t_next != nullptr)
            {
                TQMessageStatus t_next_status = t_next->handle(kind, message, parameters, this);
                if (!(t_next_status == kTQMessageStatusNotHandled && t_status == kTQMessageStatusPassed))
                    t_status = t_next_status;
            }
        }
    }
    if (t_status == kTQMessageStatusError && (TQErrorObject == nullptr || !TQErrorObject->isValid()))
    {
        if (TQErrorObject != nullptr)
            TQErrorObject->release();
        TQErrorObject = getHandle() != nullptr ? getHandle()->retain() : nullptr;
    }
    return t_status;
}

void TQStack::timer(TQNameRef message, TQParameter *parameters)
{
    if (TQNameIsEqualToCaseless(message, kTQIdleName))
    {
        if (getOpenCount() == 0 || (getState() & kTQStackStateHasFocus) == 0 || !handlesMessage(kTQIdleName) ||
            getEffectiveTool(this) != kTQToolBrowse)
            return;
        if (m_idle_callback != nullptr)
            m_idle_callback(this);
        if (TQObjectSendMessage(this, kTQIdleName, parameters, true, false, false) == kTQMessageStatusError)
            reportExecutionError();
        if (g_ui_driver != nullptr && getHandle() != nullptr)
            (void)g_ui_driver->addTimer(getHandle(), kTQIdleName, g_idlerate);
        return;
    }
    if (TQNameIsEqualToCaseless(message, kTQInternalName))
    {
        // The pointer rests in a scroll zone of a cut menu.
        (void)stepMenuScroll();
        return;
    }
    TQObject::timer(message, parameters);
}

void TQStack::focusIn()
{
    if (!isActive())
        return;
    g_open_stacks.bringToTop(this);
    TQObjectHandleAssign(g_focused_stack, this);
    if ((m_window_mode == 1 || m_window_mode == 2) && (m_menu_byte & kTQStackMenuLockedToplevel) == 0 &&
        !isEditingBackground() && m_current_card != nullptr && m_current_card->getType() == kTQObjectTypeCard)
        g_recent_cards.addCard(static_cast<TQCard *>(m_current_card));
    if ((getState() & kTQStackStateSuspended) != 0)
    {
        (void)SendPlain(m_current_card, kTQResumeStackName);
        if (!HandleDesignates(g_focused_stack, this))
            return;
        setState(false, kTQStackStateSuspended);
    }
    if ((getState() & kTQStackStateHasFocus) != 0)
        return;
    setState(true, kTQStackStateHasFocus);
    if (getEffectiveTool(this) == kTQToolBrowse && m_current_card != nullptr)
        CardFocusIn(m_current_card);
    if (g_ui_driver == nullptr)
        return;
    if (handlesMessage(kTQIdleName) && getHandle() != nullptr)
        (void)g_ui_driver->addTimer(getHandle(), kTQIdleName, g_idlerate);
    if (m_current_card != nullptr && m_current_card->handlesMessage(kTQIdleName) &&
        m_current_card->getHandle() != nullptr)
        (void)g_ui_driver->addTimer(m_current_card->getHandle(), kTQIdleName, g_idlerate);
}

void TQStack::focusOut()
{
    if ((getState() & kTQStackStateHasFocus) == 0)
        return;
    if (HandleDesignates(g_focused_stack, this))
        ReleaseHandle(g_focused_stack);
    setState(false, kTQStackStateHasFocus);
    if (getOpenCount() == 0)
        return;
    (void)SendPlain(m_current_card, kTQSuspendStackName);
    if (HandleDesignates(g_focused_stack, this))
        return;
    setState(true, kTQStackStateSuspended);
    if (m_current_card != nullptr)
        CardFocusOut(m_current_card);
}

void TQStack::mouseLeave()
{
    ReleaseEventStack(g_mouse_stack, this);
    if (m_current_card != nullptr && getEffectiveTool(this) != kToolSelect)
        CardMouseLeave(m_current_card);
}

bool TQStack::mouseMove(int16_t x, int16_t y)
{
    if (!isActive())
        return false;
    // The window cursor comes with windows. In a scroll zone of a cut menu
    // no item lies under the pointer.
    if (m_current_card != nullptr && trackMenuScrollZone(x, y))
    {
        (void)m_current_card->mouseMove(-32767, -32767);
        return true;
    }
    return m_current_card != nullptr && m_current_card->mouseMove(x, y);
}

bool TQStack::mouseDown(uint16_t button)
{
    if (!isActive())
        return false;
    return m_current_card != nullptr && m_current_card->mouseDown(button);
}

bool TQStack::mouseUp(uint16_t button, bool release)
{
    if (!isActive() || m_current_card == nullptr)
        return false;
    bool t_handled = m_current_card->mouseUp(button, release);
    if (isActive() && m_window_mode <= 6 && g_mouse_stack == this && m_current_card != nullptr)
        (void)m_current_card->mouseMove(g_mouse_x, g_mouse_y);
    return t_handled;
}

bool TQStack::keyUp(TQStringRef text, uint32_t key)
{
    if (!isActive() || m_current_card == nullptr)
        return false;
    return CardKeyUp(m_current_card, text, key);
}

bool TQStack::keyDown(TQStringRef text, uint32_t key)
{
    if (!isActive())
        return false;
    if (m_current_card != nullptr && CardKeyDown(m_current_card, text, key))
        return true;
    bool t_option = (g_modifier_state & kTQModifierOption) != 0;
    bool t_control = (g_modifier_state & kTQModifierControl) != 0;
    switch (key)
    {
    case kTQKeyUndo:
        return g_undo_list.undo();
    case kTQKeyBackSpace:
        return t_option ? g_undo_list.undo() : DeleteFromKeyboard();
    case kTQKeyDelete:
        if (t_option)
            return g_undo_list.undo();
        return (g_modifier_state & kTQModifierShift) != 0 ? CutFromKeyboard() : DeleteFromKeyboard();
    case kTQKeyInsert:
        if ((g_modifier_state & kTQModifierShift) != 0)
            return PasteFromKeyboard();
        // Insert alone copies the selected objects, with control the image's selection too.
        return t_control ? CopyFromKeyboard() : g_selection_list.copyFromKeyboard();
    case kTQKeyCopy:
        return CopyFromKeyboard();
    case kTQKeyCut:
        return CutFromKeyboard();
    case kTQKeyPaste:
        return PasteFromKeyboard();
    case kTQKeyLeft:
    case kTQKeyRight:
    {
        if (m_window_mode > 6 || !g_navigationarrows)
            return false;
        uint32_t t_kind = key == kTQKeyLeft ? (t_control ? kKindFirst : kKindPrevious)
                                            : (t_control ? kKindLast : kKindNext);
        TQObject *t_card = findCard(t_kind, nullptr, kTQObjectTypeCard);
        return t_card != nullptr && gotoCardIfAllowed(t_card, true, false);
    }
    case kTQKeyUp:
    case kTQKeyDown:
        if (m_window_mode > 6 || !g_navigationarrows)
            return false;
        if (t_control)
            (void)g_recent_cards.goRemembered(key == kTQKeyUp);
        else
            (void)g_recent_cards.go(key == kTQKeyUp ? -1 : 1);
        return true;
    default:
        break;
    }
    // Return and Enter activate the card's default button; keys reach the
    // mnemonics of buttons through the mnemonic table.
    if ((key == kTQKeyReturn || key == kTQKeyEnter) && !t_control && !t_option && m_current_card != nullptr &&
        m_current_card->getType() == kTQObjectTypeCard)
    {
        TQCard *t_card = static_cast<TQCard *>(m_current_card);
        TQObject *t_default = t_card->getCurrentDefaultButton();
        if (t_default == nullptr)
            t_default = t_card->getDesignatedDefaultButton();
        if (t_default != nullptr && t_default->getType() == kTQObjectTypeButton)
            return static_cast<TQButton *>(t_default)->activate(0);
    }
    if (g_lookandfeel != kLookAndFeelMotif && t_control)
        switch (key)
        {
        case 'c':
        case 'C':
            return CopyFromKeyboard();
        case 'x':
        case 'X':
            return CutFromKeyboard();
        case 'z':
        case 'Z':
            return g_undo_list.undo();
        case 'v':
        case 'V':
            return PasteFromKeyboard();
        default:
            break;
        }
    TQObject *t_mnemonic = m_mnemonics.find(key);
    return t_mnemonic != nullptr && t_mnemonic->getType() == kTQObjectTypeButton &&
           static_cast<TQButton *>(t_mnemonic)->activate(key);
}

// ---- clips, backgrounds and substacks by reference ----

TQObject *TQStack::findClip(uint32_t kind, TQValueRef expression, int32_t type)
{
    TQObject *t_ring = type == kTypeAudioClip ? m_audio_clips : type == kTypeVideoClip ? m_video_clips : nullptr;
    if (kind == kKindId)
    {
        int64_t t_id;
        return ValueAsInteger(expression, t_id) && t_id >= 0 && t_id <= 0xFFFFFFFF ? findClipById(type, uint32_t(t_id))
                                                                                  : nullptr;
    }
    if (kind == kKindExpression)
    {
        int64_t t_number;
        TQStringRef t_name = ValueAsString(expression);
        if (!ValueAsInteger(expression, t_number) && t_name != nullptr)
            return findClipByName(type, t_name);
    }
    uindex_t t_index;
    if (!OrdinalIndex(kind, expression, RingCount(t_ring), t_index))
        return nullptr;
    return RingAt(t_ring, t_index);
}

namespace
{

// The groups of a control ring, in order. Groups inside groups are found
// through the group class, which the stack cannot reach yet.
uindex_t CountGroups(TQObject *ring)
{
    uindex_t t_count = 0;
    TQObject *t_object = ring;
    if (t_object != nullptr)
        do
        {
            if (t_object->getType() == kTQObjectTypeGroup)
                t_count++;
            t_object = Next(t_object);
        } while (t_object != ring);
    return t_count;
}

TQObject *GroupAt(TQObject *ring, uindex_t index)
{
    TQObject *t_object = ring;
    if (t_object != nullptr)
        do
        {
            if (t_object->getType() == kTQObjectTypeGroup && index-- == 0)
                return t_object;
            t_object = Next(t_object);
        } while (t_object != ring);
    return nullptr;
}

// The first background group among the card's object references.
TQObject *CardFirstBackground(TQObject *card)
{
    if (card == nullptr || card->getType() != kTQObjectTypeCard)
        return nullptr;
    TQObjectRef *t_first = static_cast<TQCard *>(card)->getObjects();
    for (TQObjectRef *t_entry = t_first; t_entry != nullptr;)
    {
        TQObject *t_object = t_entry->getObject();
        if (t_object != nullptr && t_object->getType() == kTQObjectTypeGroup &&
            (t_object->getFlags() & kTQGroupFlagNotBackground) == 0)
            return t_object;
        t_entry = t_entry->nextRef();
        if (t_entry == t_first)
            break;
    }
    return nullptr;
}

}  // namespace

TQObject *TQStack::findRelativeBackground(uint32_t kind)
{
    TQObject *t_ring = m_editing != nullptr ? m_saved_controls : m_controls;
    TQObject *t_this = m_editing != nullptr ? m_editing : CardFirstBackground(m_current_card);
    if (kind == kKindThis)
        return t_this;
    if ((kind != kKindNext && kind != kKindPrevious) || t_this == nullptr || t_ring == nullptr)
        return nullptr;
    TQObject *t_object = t_this;
    do
    {
        t_object = kind == kKindNext ? Next(t_object) : Prev(t_object);
        if (t_object->getType() == kTQObjectTypeGroup)
            return t_object;
    } while (t_object != t_this);
    return nullptr;
}

TQObject *TQStack::findBackground(uint32_t kind, TQValueRef expression, int32_t type)
{
    if (type != kTQObjectTypeGroup)
        return nullptr;
    TQObject *t_ring = m_editing != nullptr ? m_saved_controls : m_controls;
    if (kind == kKindThis || kind == kKindNext || kind == kKindPrevious)
        return findRelativeBackground(kind);
    if (kind == kKindId)
    {
        int64_t t_id;
        if (!ValueAsInteger(expression, t_id))
            return nullptr;
        TQObject *t_object = t_ring;
        if (t_object != nullptr)
            do
            {
                if (t_object->getType() == kTQObjectTypeGroup && t_object->getId() == uint64_t(t_id))
                    return t_object;
                t_object = Next(t_object);
            } while (t_object != t_ring);
        return nullptr;
    }
    if (kind == kKindExpression)
    {
        int64_t t_number;
        TQStringRef t_name = ValueAsString(expression);
        if (!ValueAsInteger(expression, t_number))
        {
            TQObject *t_object = t_ring;
            if (t_name != nullptr && t_object != nullptr)
                do
                {
                    if (t_object->getType() == kTQObjectTypeGroup && ObjectNameMatches(t_object, t_name))
                        return t_object;
                    t_object = Next(t_object);
                } while (t_object != t_ring);
            return nullptr;
        }
    }
    uindex_t t_index;
    if (!OrdinalIndex(kind, expression, CountGroups(t_ring), t_index))
        return nullptr;
    return GroupAt(t_ring, t_index);
}

TQStack *TQStack::findStackOfWindowIn(TQWindowId window)
{
    if (window == 0)
        return nullptr;
    if (m_window == window)
        return this;
    TQStack *t_stack = m_substacks;
    if (t_stack != nullptr)
        do
        {
            if (t_stack->m_window == window)
                return t_stack;
            t_stack = NextStack(t_stack);
        } while (t_stack != m_substacks);
    return nullptr;
}

bool TQStack::setSubstacksFromText(TQStringRef text)
{
    TQStack *t_old = m_substacks;
    m_substacks = nullptr;
    bool t_had = t_old != nullptr;
    TQStringRef t_unknown = nullptr;
    uindex_t t_length = TQStringGetLength(text);
    uindex_t t_start = 0;
    while (t_start < t_length)
    {
        uindex_t t_end;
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
    while (t_old != nullptr)
    {
        TQStack *t_gone = t_old;
        t_gone->removeFromList(t_old);
        delete t_gone;
    }
    // Holding the main stack open for its substacks, and resetting the layers
    // of open stacks, come with windows.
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

uint32_t TQStack::getCardNumber(const TQObject *card) const
{
    if (m_cards == nullptr)
        return 0;
    uint32_t t_number = 0;
    const TQObject *t_card = m_cards;
    do
    {
        t_number++;
        if (t_card == card)
            return t_number;
        t_card = static_cast<const TQObject *>(t_card->next());
    } while (t_card != m_cards);
    return 0;
}

TQStack *TQStackGetDefault()
{
    TQObject *t_object = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    return t_object != nullptr && t_object->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(t_object)
                                                                            : nullptr;
}

// ---- new stacks ----

void TQStack::adoptAsTopLevel()
{
    if (g_dispatch == nullptr)
        return;
    // The first top-level stack owns the others; the first is the
    // dispatch's own.
    TQStack *t_first = g_dispatch->getStacks();
    setOwner(t_first != nullptr ? static_cast<TQObject *>(t_first) : g_dispatch);
    g_dispatch->appendStack(this);
}

TQStack *TQStack::createCopyAsNewStack()
{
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
    if (m_editing != nullptr)
        stopEditingBackground();
    else
        focusOut();

    TQObject *t_card = m_current_card;
    if (t_card != nullptr)
    {
        t_card->close();
        if (g_ui_driver != nullptr && t_card->getHandle() != nullptr)
            g_ui_driver->cancelMessage(t_card->getHandle(), nullptr, nullptr);
    }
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

    m_controls = group->getFirstChild();
    group->setChildren(nullptr);

    t_editing->setOwner(this);
    t_editing->setId(t_card != nullptr ? t_card->getId() : 0);
    m_cards = nullptr;
    t_editing->appendToList(m_cards);
    m_current_card = t_editing;
    TQStringRef t_script = nullptr;
    if (TQStringCreateWithCString(kEditingCardScript, t_script))
    {
        t_editing->setScript(t_script);
        TQValueRelease(t_script);
    }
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
    t_editing->close();

    // The children come back in the temporary card's layer order; anything
    // left in the ring (not on the card) follows rather than being lost.
    TQObject *t_ring = nullptr;
    TQObjectRef *t_first = t_editing->getObjects();
    for (TQObjectRef *t_entry = t_first; t_entry != nullptr;)
    {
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
    while (m_controls != nullptr)
    {
        TQObject *t_object = m_controls;
        t_object->removeFromList(m_controls);
        t_object->appendToList(t_ring);
    }
    TQGroup *t_group = static_cast<TQGroup *>(m_editing);
    t_group->setChildren(static_cast<TQControl *>(t_ring));
    (void)t_group->computeChildBounds(false);

    m_controls = m_saved_controls;
    m_cards = m_saved_cards;
    m_current_card = m_saved_current_card;
    m_saved_controls = m_saved_cards = m_saved_current_card = nullptr;
    m_editing = nullptr;

    if (m_current_card != nullptr)
        m_current_card->open();
    fitCurrentCard();

    // The temporary card's entries name the children: they must not reach
    // them once it goes.
    t_editing->dropHandles();
    if (t_editing->getDeletionPool() != nullptr)
        t_editing->scheduleDeletion(false);
    else
        delete t_editing;
    focusIn();
    setState(true, kTQStackStateTitleStale);
    g_pending_actions |= kTQPendingActionWindowUpdates;
}

void TQStack::endBackgroundEditing()
{
    if (m_editing != nullptr)
        stopEditingBackground();
}

void TQStack::fitCurrentCard()
{
    // In full screen the card covers the whole window as the view shows it.
    if (m_current_card != nullptr)
        m_current_card->setRect(getCardRect());
}
