// The base object: life, handles, owner and stack, menus and the pointer,
// timers and what every object shares.
#include "engine/objects/object/object.h"

#include "engine/objects/control/native-layer.h"
#include "engine/objects/messages/behaviors.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/parameter.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <initializer_list>
#include <new>

// The engine's open menu: its stack, the object whose menu it is, how many
// menus are open and where the pointer was when it opened.
static TQObject *s_open_menu_stack = nullptr;
// A retained handle rather than a bare pointer. openMenu takes the reference; closeMenu gives it
// back, or the next openMenu does if closeMenu left it.
static TQObjectHandle *s_menu_owner = nullptr;
static uint8_t s_open_menu_count = 0;
// Where the pointer stood when the menu opened; mouseUp measures from here to tell the opening
// click from a later one.
static int16_t s_menu_open_x = 0;
static int16_t s_menu_open_y = 0;

// Name, script and tooltip start as retained empty values, not null, so the setters and the
// destructor can release them without a test.
TQObject::TQObject()
    : m_name(TQValueRetain(kTQEmptyName)),
      m_script(TQValueRetain(kTQEmptyString)),
      m_tooltip(TQValueRetain(kTQEmptyString))
{
    m_handle = TQObjectHandle::create(this);
    TQDeletionPoolRegister(this);
}

// A copy shares no ownership with its source: each value is retained again, each array is
// allocated anew, and the copy gets a handle of its own. The selection is dropped from the state,
// and only the class-owned bit of the lifecycle comes along. The id, the open count and the parsed
// handlers are not carried over.
TQObject::TQObject(const TQObject &source)
    : TQDLList(source),
      m_name(TQValueRetain(source.m_name)),
      m_flags(source.m_flags),
      m_rect(source.m_rect),
      m_script(TQValueRetain(source.m_script)),
      m_state(source.m_state & ~kTQObjectStateSelected),
      m_text_height(source.m_text_height),
      m_mask(source.m_mask),
      m_color_count(source.m_color_count),
      m_pattern_count(source.m_pattern_count),
      m_alt_id(source.m_alt_id),
      m_border_width(source.m_border_width),
      m_shadow_offset(source.m_shadow_offset),
      m_ink(source.m_ink),
      m_option_bits(source.m_option_bits),
      m_opacity(source.m_opacity),
      m_font_bits(source.m_font_bits),
      m_lifecycle(source.m_lifecycle & kTQObjectLifeClassOwned),
      m_theme(source.m_theme),
      m_theme_class(source.m_theme_class),
      m_tooltip(TQValueRetain(source.m_tooltip))
{
    // The copy gets the same owner as its source. When the source has none, a default stack that
    // is still valid takes that place.
    TQObject *t_owner = source.getOwner();
    if (t_owner != nullptr)
        m_owner = t_owner->getHandle()->retain();
    else if (g_default_stack != nullptr && g_default_stack->isValid())
        m_owner = g_default_stack->retain();

    if (source.m_color_count != 0)
    {
        m_colors = new (std::nothrow) TQObjectColor[source.m_color_count];
        // Names may be null entry by entry, which means a colour without a name. Those present
        // need a reference each, because the destructor of either object releases its own.
        m_color_names = new (std::nothrow) TQStringRef[source.m_color_count];
        for (uint16_t i = 0; i < source.m_color_count; i++)
        {
            if (m_colors != nullptr)
                m_colors[i] = source.m_colors[i];
            if (m_color_names != nullptr)
                m_color_names[i] = source.m_color_names[i] != nullptr ? TQValueRetain(source.m_color_names[i]) : nullptr;
        }
    }
    if (source.m_pattern_count != 0)
    {
        // Only the ids are copied. The reference belongs to an open object, and the copy takes its
        // own holds in open().
        m_patterns = new (std::nothrow) TQObjectPattern[source.m_pattern_count];
        if (m_patterns != nullptr)
            for (uint16_t i = 0; i < source.m_pattern_count; i++)
                m_patterns[i] = {source.m_patterns[i].id, nullptr};
    }
    if ((m_font_bits & 7) != 0 && source.m_font_attributes != nullptr)
    {
        // The structure copy duplicates the name pointer but not its reference, hence the extra
        // retain; clearFontAttributes releases it again.
        m_font_attributes = new (std::nothrow) TQObjectFontAttributes(*source.m_font_attributes);
        if (m_font_attributes != nullptr && m_font_attributes->name != nullptr)
            TQValueRetain(m_font_attributes->name);
    }
    // Out of memory the copy simply has no behaviour.
    if (source.m_behavior != nullptr)
        m_behavior = source.m_behavior->clone(this);
    m_custom_properties = source.copyCustomPropertySets();
    m_handle = TQObjectHandle::create(this);
    TQDeletionPoolRegister(this);
    noteScriptState();
}

// The order matters: the object is closed while its fonts, patterns, handlers and handle still
// exist, then its parts go, then the handle is detached. The owner is released last, so the steps
// before can still reach it, and the stack through it.
TQObject::~TQObject()
{
    g_undo_list.forgetObject(this);
    if (m_open_count > 0)
    {
        // Zeroed first, so that the object closes once however many opens are outstanding. Passing
        // true only tells the native layer about the close; the layer itself is deleted further
        // down.
        m_open_count = 0;
        lastClose(true);
    }
    clearFontAttributes();
    clearBehavior();
    noteScriptState(true);
    // The global error handle is given up when it names this object, and also when its object has
    // already gone.
    if (TQErrorObject != nullptr && (!TQErrorObject->isValid() || TQErrorObject->get() == this))
    {
        TQErrorObject->release();
        TQErrorObject = nullptr;
    }
    // The array holds one reference per name, and delete[] would not release them.
    if (m_color_names != nullptr)
        for (uint16_t i = m_color_count; i > 0; i--)
            if (m_color_names[i - 1] != nullptr)
                TQValueRelease(m_color_names[i - 1]);
    delete[] m_color_names;
    delete[] m_colors;
    delete[] m_patterns;
    delete m_handlers;
    freeCustomPropertySets();
    delete m_replaced_handlers;
    m_script_depth = 0;
    dropRetiredHandlers();
    TQValueRelease(m_script);
    TQValueRelease(m_tooltip);
    if (isBehavior())
    {
        TQBehaviorRegistryUnbindObject(this);
        setIsBehavior(false);
    }
    delete m_native_layer;
    m_native_layer = nullptr;
    if (m_handle != nullptr)
    {
        m_handle->detach();
        m_handle = nullptr;
    }
    if (m_deletion_pool != nullptr)
        TQDeletionPoolRelease(this);
    TQValueRelease(m_name);
    if (m_owner != nullptr)
        m_owner->release();
}

// ---- visiting ----

bool TQObject::visit(uint32_t options, uint32_t part, TQObjectVisitor *visitor)
{
    // A false answer ends the walk: through the short circuit, a refusing object keeps its
    // children from being visited, or in post-order a refusing child keeps its parent from being
    // visited.
    if ((options & kTQVisitPostOrder) != 0)
        return visitChildren(options, part, visitor) && visitSelf(visitor);
    return visitSelf(visitor) && visitChildren(options, part, visitor);
}

bool TQObject::visitSelf(TQObjectVisitor *visitor)
{
    return visitor->onObject(this);
}

// Having no children counts as a completed visit, so visit() carries on.
bool TQObject::visitChildren(uint32_t, uint32_t, TQObjectVisitor *)
{
    return true;
}

// ---- life ----

void TQObject::setName(TQNameRef name)
{
    // The new name is retained before the old one is released. Setting the name the object already
    // has would otherwise risk dropping its last reference.
    TQNameRef t_old = m_name;
    m_name = TQValueRetain(name);
    TQValueRelease(t_old);
}

// The owner is held through its handle, not by pointer. With a null owner the object stands alone,
// and getStack then falls back on the default stack.
void TQObject::setOwner(TQObject *owner)
{
    TQObjectHandle *t_old = m_owner;
    m_owner = owner != nullptr ? owner->getHandle()->retain() : nullptr;
    if (t_old != nullptr)
        t_old->release();
    noteScriptState();
}

// Answers whether the flags changed, not whether the flag is now on: setting a flag that is
// already set gives false.
bool TQObject::setFlag(bool on, uint32_t flag)
{
    uint32_t t_new = on ? m_flags | flag : m_flags & ~flag;
    if (t_new == m_flags)
        return false;
    m_flags = t_new;
    return true;
}

// Swaps the text at once but leaves parsing for later. What happens to the handlers of the old
// text depends on whether one of them is running, which m_script_depth tells.
void TQObject::setScript(TQStringRef script)
{
    TQStringRef t_old = m_script;
    m_script = TQValueRetain(script);
    TQValueRelease(t_old);
    setFlag(!TQStringIsEmpty(m_script), kTQObjectFlagHasScript);
    // The flags describe the old text. With them cleared, timer() lets a pending idle message
    // lapse instead of sending it.
    m_handler_flags = 0;
    noteScriptState();
    if (m_handlers == nullptr)
        return;
    // One replaced list is kept at most, so an earlier one is deleted before m_handlers can take
    // its place.
    delete m_replaced_handlers;
    m_replaced_handlers = nullptr;
    // The new text is parsed on the next message; the script locals go along
    // when "preservevariables" asks and no handler of the old text runs.
    if (m_script_depth == 0 && g_preserve_variables)
    {
        m_replaced_handlers = m_handlers;
        m_handlers = nullptr;
    }
    else
        retireHandlers();
    noteScriptState();
}

// Takes the current handler list out of use. With no script of the object running it is deleted at
// once; otherwise the running code still needs it, so it is put on a chain to be freed later.
void TQObject::retireHandlers()
{
    dropRetiredHandlers();
    if (m_handlers == nullptr)
        return;
    if (m_script_depth == 0)
    {
        delete m_handlers;
        m_handlers = nullptr;
        return;
    }
    // The new node goes to the head of the chain and points at the previous head, so several
    // script changes during one run keep all their lists.
    RetiredHandlers *t_retired = new (std::nothrow) RetiredHandlers{m_handlers, m_retired_handlers};
    // Out of memory the running list stays in use.
    if (t_retired == nullptr)
        return;
    m_retired_handlers = t_retired;
    m_handlers = nullptr;
}

// Frees the whole chain whatever the script depth, so no handler from these lists may still be
// running.
void TQObject::freeRetiredHandlers()
{
    while (m_retired_handlers != nullptr)
    {
        RetiredHandlers *t_retired = m_retired_handlers;
        // The next link is read before the node that holds it is deleted.
        m_retired_handlers = t_retired->next;
        delete t_retired->list;
        delete t_retired;
    }
}

// Asks up the owner chain, and an object without an owner answers the default stack. The handle
// comes retained and the caller has to release it, as getStackObject does; it is null when there
// is no default stack either.
TQObjectHandle *TQObject::getStack()
{
    TQObject *t_owner = getOwner();
    if (t_owner != nullptr)
        return t_owner->getStack();
    return g_default_stack != nullptr ? g_default_stack->retain() : nullptr;
}

// Replaces a held handle. The new one is retained before the old is released, so assigning the
// same object again does not lose it. A null object, or one whose handle is gone, clears the
// variable.
void TQObjectHandleAssign(TQObjectHandle *&x_handle, TQObject *object)
{
    TQObjectHandle *t_new = object != nullptr && object->getHandle() != nullptr ? object->getHandle()->retain() : nullptr;
    if (x_handle != nullptr)
        x_handle->release();
    x_handle = t_new;
}

// The pointer returned is borrowed: the handle is released before it is handed out. The type is
// checked before the cast, so a handle that leads to something other than a stack gives null.
TQStack *TQObject::getStackObject()
{
    TQObjectHandle *t_handle = getStack();
    if (t_handle == nullptr)
        return nullptr;
    TQObject *t_stack = t_handle->get();
    t_handle->release();
    if (t_stack == nullptr || t_stack->getType() != kTQObjectTypeStack)
        return nullptr;
    return static_cast<TQStack *>(t_stack);
}

// 0 stands for no window, which covers both a missing stack and one that is not open.
uintptr_t TQObject::getStackWindow()
{
    TQStack *t_stack = getStackObject();
    return t_stack != nullptr && t_stack->getOpenCount() > 0 ? t_stack->getWindow() : 0;
}

// Opens are counted, and only the first one acquires anything. Each open needs its own close;
// lastClose undoes the work when the count is back at zero.
void TQObject::open()
{
    if (m_open_count++ != 0)
        return;
    // Id 0 means none given yet. The number comes from the stack the object is in, so an object
    // without an owner stays at 0, and a stack does not number itself.
    if (m_id == 0 && getOwner() != nullptr)
    {
        TQStack *t_stack = getStackObject();
        if (t_stack != nullptr && t_stack != this)
            m_id = t_stack->allocateObjectId();
    }
    (void)ensureFont(false);
    // The patterns are held only while the object is open; lastClose releases each of these holds.
    for (uint16_t i = 0; i < m_pattern_count; i++)
        m_patterns[i].reference = holdPattern(m_patterns[i].id);
    attachNativeLayer();
}

// A close too many is ignored, so the count cannot wrap below zero. After three opens only the
// third close reaches lastClose.
void TQObject::close()
{
    if (m_open_count == 0)
        return;
    if (--m_open_count == 0)
        lastClose(false);
}

// Undoes what the first open() acquired. It expects the count to be zero already. The flag is true
// only from the destructor, where the native layer is told of the close but not detached.
void TQObject::lastClose(bool native)
{
    if (!native)
        detachNativeLayer();
    else if (m_native_layer != nullptr)
        m_native_layer->onClose();
    if ((m_state & kTQObjectStateMenuOpen) != 0)
        closeMenu(false, true);
    if (m_patterns != nullptr)
        for (uint16_t i = 0; i < m_pattern_count; i++)
        {
            // Once released the reference is cleared, so that nothing releases it a second time
            // and the next open() can take a fresh one.
            TQPattern *t_pattern = static_cast<TQPattern *>(m_patterns[i].reference);
            releasePattern(t_pattern);
            m_patterns[i].reference = nullptr;
        }
    releaseFont();
    m_state &= ~kTQObjectStateSelected;
    // Parsed again on the next message; a running handler keeps it.
    if (m_script_depth == 0)
    {
        delete m_handlers;
        m_handlers = nullptr;
        delete m_replaced_handlers;
        m_replaced_handlers = nullptr;
        dropRetiredHandlers();
        noteScriptState();
    }
}

// Cuts the object out of everything that could still call it: pending messages, the front and back
// scripts, breakpoints and behaviour users. The handle is detached last because the earlier steps
// find the object by it. An object that is to live on needs renewHandle() afterwards.
void TQObject::removeReferences()
{
    if (g_ui_driver != nullptr && m_handle != nullptr)
        g_ui_driver->cancelMessage(m_handle, nullptr, nullptr);
    for (TQInsertedScript *t_list : {g_front_scripts, g_back_scripts})
    {
        TQInsertedScript *t_entry = t_list;
        if (t_entry == nullptr)
            continue;
        // The list is circular, so the walk ends on coming back to its head. The entry is marked
        // rather than unlinked, which leaves the links intact for whoever is walking the list.
        do
        {
            if (!t_entry->isRemoved() && t_entry->getHandle() != nullptr && t_entry->getHandle()->get() == this)
            {
                t_entry->markRemoved();
                break;
            }
            t_entry = t_entry->next();
        } while (t_entry != t_list);
    }
    if (m_handle != nullptr)
        TQBreakpointsClear(m_handle);
    // Users of this object as a behaviour run without it from now on.
    if (isBehavior())
    {
        TQBehaviorRegistryUnbindObject(this);
        setIsBehavior(false);
    }
    if (m_handle != nullptr)
    {
        // Clearing the member as well keeps the destructor from detaching the same handle again.
        m_handle->detach();
        m_handle = nullptr;
    }
}

// An existing handle is kept, so those who hold it are not cut off. False means that no handle
// could be created.
bool TQObject::renewHandle()
{
    if (m_handle == nullptr)
        m_handle = TQObjectHandle::create(this);
    return m_handle != nullptr;
}

// An object can go only if it has an owner, runs no script and has no part in an open menu. A
// refusal records an execution error that carries the object's long name, or an empty one when the
// name cannot be had.
bool TQObject::checkDeletable(bool ask)
{
    (void)ask;
    bool t_menu_owner = s_menu_owner != nullptr && s_menu_owner->get() == this;
    if (getOwner() != nullptr && m_script_depth == 0 && !t_menu_owner && (m_state & kTQObjectStateMenuOpen) == 0)
        return true;
    TQStringRef t_long_name = nullptr;
    if (!getNameProperty(kTQPropertyLongName, false, t_long_name))
        t_long_name = TQValueRetain(kTQEmptyString);
    if (TQExecErrors != nullptr)
        TQExecErrors->addWithValue(kTQExecErrorObjectNotDeletable, 0, 0, t_long_name);
    TQValueRelease(t_long_name);
    return false;
}

// ---- menus ----

bool TQObject::openMenu(TQObject *menu_stack)
{
    // One menu is open at a time, for the whole engine. An object without a handle is refused
    // because the menu's owner is remembered by handle.
    if (s_open_menu_stack != nullptr || m_handle == nullptr)
        return false;
    s_open_menu_stack = menu_stack;
    // Stack windows come with stacks; the grab is asked for the whole screen.
    if (g_ui_driver != nullptr)
        g_ui_driver->grabPointer(0);
    s_open_menu_count++;
    m_state |= kTQObjectStateMenuOpen;
    // An owner can be left over here, since closeMenu clears it only for the object it names.
    if (s_menu_owner != nullptr)
        s_menu_owner->release();
    s_menu_owner = m_handle->retain();
    // Without a driver to ask, the opening point stays at 0, 0.
    s_menu_open_x = 0;
    s_menu_open_y = 0;
    if (g_ui_driver != nullptr)
        g_ui_driver->queryMouse(s_menu_open_x, s_menu_open_y);
    return true;
}

// The state bit alone is not enough, as it belongs to this object while the menu is shared: the
// engine's menu must still be open and name this object as its owner.
bool TQObject::holdsPoppedUpMenu() const
{
    return (m_state & kTQObjectStateMenuOpen) != 0 && s_open_menu_stack != nullptr && s_menu_owner != nullptr &&
           s_menu_owner->get() == this;
}

TQObject *TQObjectGetOpenMenuStack()
{
    return s_open_menu_stack;
}

// True means the move was taken by the open menu; with no menu open the answer is false and
// nothing happens.
bool TQObject::mouseMove(int16_t x, int16_t y)
{
    if ((m_state & kTQObjectStateMenuOpen) == 0)
        return false;
    // Stack and menu coordinates coincide until stacks have windows.
    if (s_open_menu_stack != nullptr)
        s_open_menu_stack->mouseMove(x, y);
    return true;
}

// A press inside the open menu is passed on to it and counts as taken. A press outside closes the
// menu and answers false, so it is not used up by the closing.
bool TQObject::mouseDown(uint16_t button)
{
    if ((m_state & kTQObjectStateMenuOpen) == 0)
        return false;
    int16_t t_x = 0, t_y = 0;
    if (g_ui_driver != nullptr)
        g_ui_driver->queryMouse(t_x, t_y);
    // The menu stack's rectangle stands for its current card's until stacks
    // have cards; cascading menus come with buttons.
    if (s_open_menu_stack != nullptr &&
        TQRectangleContainsPoint(s_open_menu_stack->getRect(), int16_t(t_x - 1), int16_t(t_y - 1)))
    {
        m_state |= kTQObjectStateMenuPressed;
        s_open_menu_stack->mouseDown(button);
        return true;
    }
    closeMenu(false, true);
    m_state &= ~kTQObjectStateMenuPressed;
    return false;
}

bool TQObject::mouseUp(uint16_t button, bool release)
{
    (void)button;
    (void)release;
    if ((m_state & kTQObjectStateMenuOpen) == 0)
        return false;
    int16_t t_x = 0, t_y = 0;
    if (g_ui_driver != nullptr)
        g_ui_driver->queryMouse(t_x, t_y);
    // The click that opened the menu does not close it.
    int32_t t_dx = t_x - s_menu_open_x, t_dy = t_y - s_menu_open_y;
    // Both distances must be below g_dragdelta to count as the same click. With a delta of 4 and a
    // menu opened at 100, 100, a release at 103, 98 leaves it open, while one at 104, 100 goes on
    // to close it.
    if ((t_dx < 0 ? -t_dx : t_dx) < g_dragdelta && (t_dy < 0 ? -t_dy : t_dy) < g_dragdelta)
        return true;
    // This has to come before closeMenu: with the pressed bit still set, closeMenu would not mark
    // the menu stack as focused.
    m_state &= ~kTQObjectStateMenuPressed;
    // The menu pick from the pointer comes with menu stacks.
    closeMenu(true, true);
    return true;
}

// Does nothing unless this object has its menu open, so repeated calls are harmless. The menu-open
// bit is cleared before the menu stack is closed; should that lead back here, the second call
// returns at once.
void TQObject::closeMenu(bool lose_focus, bool second)
{
    (void)second;
    if ((m_state & kTQObjectStateMenuOpen) == 0)
        return;
    if (g_ui_driver != nullptr)
        g_ui_driver->ungrabPointer();
    m_state &= ~kTQObjectStateMenuOpen;
    // The static keeps naming the stack until its close has returned, so openMenu refuses another
    // menu in the meantime.
    TQObject *t_menu = s_open_menu_stack;
    if (t_menu != nullptr && lose_focus && (m_state & kTQObjectStateMenuPressed) == 0)
        t_menu->setState(true, kTQObjectStateFocused);
    if (t_menu != nullptr)
        t_menu->close();
    if (s_open_menu_count > 0)
        s_open_menu_count--;
    s_open_menu_stack = nullptr;
    if (s_menu_owner != nullptr && s_menu_owner->get() == this)
    {
        s_menu_owner->release();
        s_menu_owner = nullptr;
    }
}

// Delivers a message that has come due. An idle message queues its own successor; any other is
// sent once and, if nobody handles it, tried as a script statement.
void TQObject::timer(TQNameRef message, TQParameter *parameters)
{
    if (TQNameIsEqualToCaseless(message, kTQIdleName))
    {
        // Returning here queues no further idle message, so the chain ends when the object is
        // closed, its handler flag is gone or the tool is not the browse tool.
        uint32_t t_tool = getStackTool(g_tool);
        if (m_open_count == 0 || (m_handler_flags & kTQObjectHandlerIdle) == 0 || t_tool != kTQToolBrowse)
            return;
        // Sent first and queued again only without an error, so a failing idle handler does not
        // repeat. The next one is due g_idlerate / 1000.0 after now: a rate of 200 adds 0.2 to the
        // clock.
        if (TQObjectSendMessage(this, message, parameters, true, true, false) == kTQMessageStatusError)
            reportExecutionError();
        else if (g_ui_driver != nullptr && m_handle != nullptr)
            (void)g_ui_driver->addMessage(m_handle, kTQIdleName, TQEngineClockNow() + g_idlerate / 1000.0, nullptr);
        return;
    }
    // The flag is global and read after the send; left over from an earlier message it would stop
    // the fallback below.
    TQHandlerPassed = false;
    TQMessageStatus t_status = TQObjectSendMessage(this, message, parameters, true, true, false);
    // A failure of the error dialog message itself is not reported in turn.
    if (t_status == kTQMessageStatusError && !TQNameIsEqualToCaseless(message, kTQErrorDialogName))
        reportExecutionError();
    // A message that was passed did meet a handler, so it does not count as untaken even when the
    // status says not handled.
    if (t_status != kTQMessageStatusNotHandled || TQHandlerPassed)
        return;
    // Nobody took it: it runs as a statement of the object, unless the
    // object keeps a private handler of the name for itself.
    TQScriptHandler *t_private = findHandler(kTQHandlerKindCommand, message);
    if (t_private != nullptr && t_private->isPrivate())
        return;
    TQStringRef t_statement = nullptr;
    // Only the first parameter finds its way into the statement. A message foo with the value 5
    // becomes "foo 5", and without parameters just "foo".
    TQValueRef t_first = parameters != nullptr ? parameters->getValue() : nullptr;
    bool t_made;
    if (t_first == nullptr)
        t_made = TQStringFormat(t_statement, "%@", TQNameGetString(message));
    else
    {
        TQExecContext t_context;
        TQStringRef t_text = nullptr;
        // A value that cannot become a string leaves t_made false, and then nothing is run.
        t_made = t_context.convertToString(t_first, t_text) &&
                 TQStringFormat(t_statement, "%@ %@", TQNameGetString(message), t_text);
        if (t_text != nullptr)
            TQValueRelease(t_text);
    }
    if (t_made)
        (void)executeStatements(t_statement, nullptr, true);
    if (t_statement != nullptr)
        TQValueRelease(t_statement);
}

// ---- fonts and geometry ----

void TQObject::clearFontAttributes()
{
    // The structure owns a reference to its name, which deleting it would not release.
    if (m_font_attributes != nullptr)
    {
        if (m_font_attributes->name != nullptr)
            TQValueRelease(m_font_attributes->name);
        delete m_font_attributes;
        m_font_attributes = nullptr;
    }
    // Only the three attribute bits go; the other bits of m_font_bits, such as 0x40, stay as they
    // are.
    m_font_bits &= ~7u;
}

// In both mask and m_font_bits, 1 is the name, 2 the style and 4 the size. Attributes outside the
// mask are left alone, and an empty name or a zero withdraws one inside it. A mask of 5 with an
// empty name and size 12 unsets the name, sets the size and keeps the style.
void TQObject::setFontAttributes(uint8_t mask, TQNameRef name, uint16_t size, uint16_t style)
{
    if (mask == 0)
    {
        clearFontAttributes();
        return;
    }
    if (m_font_attributes == nullptr)
    {
        m_font_attributes = new (std::nothrow) TQObjectFontAttributes{nullptr, 0, 0};
        if (m_font_attributes == nullptr)
            return;
    }
    if ((mask & 1) != 0)
    {
        if (m_font_attributes->name != nullptr)
            TQValueRelease(m_font_attributes->name);
        bool t_set = name != nullptr && !TQNameIsEmpty(name);
        m_font_attributes->name = t_set ? TQValueRetain(name) : nullptr;
        m_font_bits = t_set ? m_font_bits | 1 : m_font_bits & ~1u;
    }
    if ((mask & 4) != 0)
    {
        m_font_attributes->size = size;
        m_font_bits = size != 0 ? m_font_bits | 4 : m_font_bits & ~4u;
    }
    if ((mask & 2) != 0)
    {
        m_font_attributes->style = style;
        m_font_bits = style != 0 ? m_font_bits | 2 : m_font_bits & ~2u;
    }
    // Once the last attribute is withdrawn the structure is freed too.
    if ((m_font_bits & 7) == 0)
        clearFontAttributes();
}

// Replaces all three attributes, so a source without any leaves this object without any.
void TQObject::copyFontAttributes(const TQObject &source)
{
    clearFontAttributes();
    if ((source.m_font_bits & 7) == 0 || source.m_font_attributes == nullptr)
        return;
    m_font_attributes = new (std::nothrow) TQObjectFontAttributes(*source.m_font_attributes);
    if (m_font_attributes == nullptr)
        return;
    if (m_font_attributes->name != nullptr)
        TQValueRetain(m_font_attributes->name);
    // The bits are set only after the allocation succeeded, so they do not announce attributes
    // that are not there.
    m_font_bits |= source.m_font_bits & 7;
}

// The object's own height wins; it is not looked up in the owners. Otherwise it is four thirds of
// the effective size, rounded down: size 14 gives 56 / 3, that is 18.
uint16_t TQObject::getEffectiveTextHeight() const
{
    if (m_text_height != 0)
        return m_text_height;
    TQNameRef t_name;
    uint16_t t_size, t_style;
    (void)getTextFontAttributes(t_name, t_size, t_style);
    return static_cast<uint16_t>(t_size * 4 / 3);
}

// Finds each attribute separately, the nearest object that sets it winning, and answers the bits
// that were found. An object with size 18 in an owner with a name and size 12 gets that name, size
// 18 and the default style, and the answer is 5. The name is not retained for the caller.
uint32_t TQObject::getTextFontAttributes(TQNameRef &r_name, uint16_t &r_size, uint16_t &r_style) const
{
    uint32_t t_found = 0;
    TQNameRef t_name = nullptr;
    uint16_t t_size = 0, t_style = 0;
    // Up the owner chain, then from the default stack up, never through the
    // root dispatch.
    const TQObject *t_root = g_dispatch;
    const TQObject *t_default = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    for (const TQObject *t_object = this; t_object != nullptr && t_object != t_root && t_found != 7;)
    {
        const TQObject *t_next = t_object->getOwner();
        if (t_next == nullptr && t_default != nullptr && t_default != t_object)
        {
            // The default stack is joined on once, where a chain ends without an owner. Forgetting
            // it here lets the walk end at the top of the default stack's own chain instead of
            // starting over.
            t_next = t_default;
            t_default = nullptr;
        }
        const TQObjectFontAttributes *t_attributes = t_object->m_font_attributes;
        if (t_attributes != nullptr)
        {
            // Bits already found are masked out, so an owner cannot override what lies nearer to
            // the object.
            uint32_t t_bits = t_object->m_font_bits & 7 & ~t_found;
            if ((t_bits & 1) != 0)
                t_name = t_attributes->name;
            if ((t_bits & 2) != 0)
                t_style = t_attributes->style;
            if ((t_bits & 4) != 0)
                t_size = t_attributes->size;
            t_found |= t_bits;
        }
        t_object = t_next;
    }
    // The platform's theme font is the default once themes exist.
    r_name = (t_found & 1) != 0 ? t_name : TQNAME("Helvetica");
    // Whatever nobody sets gets a default: size 14 here and style 0.
    r_size = (t_found & 4) != 0 ? t_size : 14;
    r_style = (t_found & 2) != 0 ? t_style : 0;
    return t_found;
}

// The name is borrowed, not retained for the caller.
TQNameRef TQObject::getEffectiveTextFont() const
{
    TQNameRef t_name;
    uint16_t t_size, t_style;
    (void)getTextFontAttributes(t_name, t_size, t_style);
    return t_name;
}

uint16_t TQObject::getEffectiveTextSize() const
{
    TQNameRef t_name;
    uint16_t t_size, t_style;
    (void)getTextFontAttributes(t_name, t_size, t_style);
    return t_size;
}

uint16_t TQObject::getEffectiveTextStyle() const
{
    TQNameRef t_name;
    uint16_t t_size, t_style;
    (void)getTextFontAttributes(t_name, t_size, t_style);
    return t_style;
}

// 0x47 is the three attribute bits together with 0x40. The latter also counts when the direct
// owner has it, but not when it is set further up.
bool TQObject::hasFontFields() const
{
    if ((m_font_bits & 0x47) != 0 || m_text_height != 0)
        return true;
    const TQObject *t_owner = getOwner();
    return t_owner != nullptr && (t_owner->m_font_bits & 0x40) != 0;
}

// True when the object has font fields by the test of hasFontFields, yet sets fewer than three
// attributes itself. Bits 5 give true and bits 7 false; an object without font fields gives false
// as well. The condition has to change together with hasFontFields.
bool TQObject::inheritsFontAttributes() const
{
    const TQObject *t_owner = getOwner();
    if ((m_font_bits & 0x47) != 0 || m_text_height != 0 || (t_owner != nullptr && (t_owner->m_font_bits & 0x40) != 0))
        return (m_font_bits & 7) != 7;
    return false;
}

// Both strips lie inside rect, along the bottom and right for a positive offset and along the top
// and left for a negative one. A 100 by 50 rectangle at 10, 20 with offset 4 gives 96 by 4 at 14,
// 66 and 4 by 46 at 106, 24. The rectangle must be large enough for the subtractions, as the sizes
// are cast to unsigned.
void TQObject::getDropShadowStrips(TQRectangle rect, int16_t offset, TQRectangle r_strips[2])
{
    int32_t l = rect.x, t = rect.y, w = rect.width, h = rect.height;
    if (offset >= 0)
    {
        int32_t s = offset;
        r_strips[0] = TQRectangleMake(int16_t(l + s), int16_t(t + h - s), uint16_t(w - s), uint16_t(s));
        r_strips[1] = TQRectangleMake(int16_t(l + w - s), int16_t(t + s), uint16_t(s), uint16_t(h - s));
        return;
    }
    int32_t n = -int32_t(offset);
    r_strips[0] = TQRectangleMake(int16_t(l), int16_t(t), uint16_t(w - n), uint16_t(n));
    r_strips[1] = TQRectangleMake(int16_t(l), int16_t(t + n), uint16_t(n), uint16_t(h - 2 * n));
}

// Moves the rectangle without resizing it. Horizontally 1 to 5 mean left of the target, left edges
// level, centred, right edges level and right of it; 6 to 10 mean the same from above to below.
// Any other code leaves that axis where it is.
void TQObject::alignRectTo(TQRectangle to, uint16_t horizontal, uint16_t vertical)
{
    int32_t t_width = m_rect.width, t_height = m_rect.height;
    switch (horizontal)
    {
    case 1: m_rect.x = static_cast<int16_t>(to.x - t_width); break;
    case 2: m_rect.x = to.x; break;
    // The shift rounds down where a division would round toward zero. A width of 50 in a target at
    // 100 that is 81 wide gives -31 >> 1 = -16, so x becomes 116.
    case 3: m_rect.x = static_cast<int16_t>(to.x - ((t_width - to.width) >> 1)); break;
    case 4: m_rect.x = static_cast<int16_t>(to.x + to.width - t_width); break;
    case 5: m_rect.x = static_cast<int16_t>(to.x + to.width); break;
    default: break;
    }
    switch (vertical)
    {
    case 6: m_rect.y = static_cast<int16_t>(to.y - t_height); break;
    case 7: m_rect.y = to.y; break;
    case 8: m_rect.y = static_cast<int16_t>(to.y - ((t_height - to.height) >> 1)); break;
    case 9: m_rect.y = static_cast<int16_t>(to.y + to.height - t_height); break;
    case 10: m_rect.y = static_cast<int16_t>(to.y + to.height); break;
    default: break;
    }
}

// ---- colours and patterns ----

namespace
{

// Counts the set bits from first up to, but not including, bit. This is how an index becomes a
// place in a packed array: with bits 1, 2 and 4 set, index 4 has two entries before it and so sits
// in slot 2.
uint16_t BitsBelow(uint16_t mask, uint16_t bit, uint16_t first)
{
    uint16_t t_count = 0;
    for (uint16_t i = first; i < bit; i++)
        if ((mask & (1u << i)) != 0)
            t_count++;
    return t_count;
}

}  // namespace

// The low byte of m_mask says which of the eight colours are set, and the arrays hold just those,
// in index order. On false r_slot is left untouched.
bool TQObject::getColorSlot(uint16_t index, uint16_t &r_slot) const
{
    if (index > 7 || (m_mask & (1u << index)) == 0)
        return false;
    r_slot = BitsBelow(m_mask, index, 0);
    return true;
}

// Patterns use the high byte of the same mask, hence the 8. With mask 0x0500, index 2 tests bit 10
// and finds one set bit below it from bit 8 on, so its slot is 1.
bool TQObject::getPatternSlot(uint16_t index, uint16_t &r_slot) const
{
    if (index > 7 || (m_mask & (1u << (index + 8))) == 0)
        return false;
    r_slot = BitsBelow(m_mask, index + 8, 8);
    return true;
}

// Makes room for a colour that is not set yet; callers try getColorSlot first. Both arrays are
// built before anything is replaced, so a failed allocation leaves the object as it was.
bool TQObject::addColorSlot(uint16_t index, uint16_t &r_slot)
{
    uint16_t t_slot = BitsBelow(m_mask, index, 0);
    TQObjectColor *t_colors = new (std::nothrow) TQObjectColor[m_color_count + 1];
    TQStringRef *t_names = new (std::nothrow) TQStringRef[m_color_count + 1];
    if (t_colors == nullptr || t_names == nullptr)
    {
        delete[] t_colors;
        delete[] t_names;
        return false;
    }
    // i runs over the new arrays and j over the old; past the gap j is one behind. The name
    // pointers move with their references, so nothing is retained or released.
    for (uint16_t i = 0, j = 0; i <= m_color_count; i++)
    {
        if (i == t_slot)
        {
            t_colors[i] = {0, 0, 0};
            t_names[i] = nullptr;
            continue;
        }
        t_colors[i] = m_colors != nullptr ? m_colors[j] : TQObjectColor{0, 0, 0};
        t_names[i] = m_color_names != nullptr ? m_color_names[j] : nullptr;
        j++;
    }
    delete[] m_colors;
    delete[] m_color_names;
    m_colors = t_colors;
    m_color_names = t_names;
    // Count and mask change together, as the mask's bits decide where each entry is looked up.
    m_color_count++;
    m_mask |= 1u << index;
    r_slot = t_slot;
    return true;
}

// The index and slot must belong together, as getColorSlot gives them. Later entries move down one
// place in the same arrays, which are not shrunk; the next addColorSlot allocates by the count.
void TQObject::removeColorSlot(uint16_t index, uint16_t slot)
{
    if (m_color_names != nullptr && m_color_names[slot] != nullptr)
        TQValueRelease(m_color_names[slot]);
    for (uint16_t i = slot; i + 1 < m_color_count; i++)
    {
        if (m_colors != nullptr)
            m_colors[i] = m_colors[i + 1];
        if (m_color_names != nullptr)
            m_color_names[i] = m_color_names[i + 1];
    }
    m_color_count--;
    m_mask &= ~(1u << index);
}

// Works as addColorSlot does, and likewise changes nothing when memory runs out.
bool TQObject::addPatternSlot(uint16_t index, uint16_t &r_slot)
{
    uint16_t t_slot = BitsBelow(m_mask, index + 8, 8);
    TQObjectPattern *t_patterns = new (std::nothrow) TQObjectPattern[m_pattern_count + 1];
    if (t_patterns == nullptr)
        return false;
    // Existing entries move with their references, so the holds of an open object stay valid. The
    // old array is read only off the gap, so it may be null when there were no patterns.
    for (uint16_t i = 0, j = 0; i <= m_pattern_count; i++)
        t_patterns[i] = i == t_slot ? TQObjectPattern{0, nullptr} : m_patterns[j++];
    delete[] m_patterns;
    m_patterns = t_patterns;
    m_pattern_count++;
    m_mask |= 1u << (index + 8);
    r_slot = t_slot;
    return true;
}

// The hold is released first, since moving the later entries down overwrites the reference.
void TQObject::removePatternSlot(uint16_t index, uint16_t slot)
{
    TQPattern *t_pattern = static_cast<TQPattern *>(m_patterns[slot].reference);
    releasePattern(t_pattern);
    for (uint16_t i = slot; i + 1 < m_pattern_count; i++)
        m_patterns[i] = m_patterns[i + 1];
    m_pattern_count--;
    m_mask &= ~(1u << (index + 8));
}

// Sets the object's own colour, with null for no name. A colour and a pattern of the same index
// exclude each other, so a pattern there is removed, but only once the colour has its slot.
bool TQObject::setColor(uint16_t index, const TQObjectColor &color, TQStringRef name)
{
    uint16_t t_slot;
    if (!getColorSlot(index, t_slot) && !addColorSlot(index, t_slot))
        return false;
    m_colors[t_slot] = color;
    if (m_color_names[t_slot] != nullptr)
        TQValueRelease(m_color_names[t_slot]);
    m_color_names[t_slot] = name != nullptr ? TQValueRetain(name) : nullptr;
    uint16_t t_pattern_slot;
    if (getPatternSlot(index, t_pattern_slot))
        removePatternSlot(index, t_pattern_slot);
    return true;
}

// Looks at this object alone; getEffectivePixel is what searches the owners. The array is tested
// too, because a copy made without enough memory can have the mask but no colours.
bool TQObject::getColor(uint16_t index, TQObjectColor &r_color) const
{
    uint16_t t_slot;
    if (!getColorSlot(index, t_slot) || m_colors == nullptr)
        return false;
    r_color = m_colors[t_slot];
    return true;
}

// Empty text removes the pattern and does not bring back a colour it displaced. Text that is not a
// number records an error and changes nothing.
bool TQObject::setPatternFromString(uint16_t index, TQStringRef text)
{
    uint16_t t_slot;
    if (TQStringIsEmpty(text))
    {
        if (getPatternSlot(index, t_slot))
            removePatternSlot(index, t_slot);
        return true;
    }
    uint32_t t_number;
    if (!TQStringToUnsignedInteger(text, t_number))
    {
        if (TQExecErrors != nullptr)
            TQExecErrors->addWithValue(kTQExecErrorPatternNotANumber, 0, 0, text);
        return false;
    }
    // Numbers up to 135 are moved up by 136, larger ones are ids already. So 0 and 136 both give
    // id 136, and 135 gives 271.
    uint32_t t_id = t_number <= 135 ? t_number + 136 : t_number;
    if (!getPatternSlot(index, t_slot) && !addPatternSlot(index, t_slot))
        return false;
    // An open object holds the pattern of its id while it is set.
    TQPattern *t_old = static_cast<TQPattern *>(m_patterns[t_slot].reference);
    releasePattern(t_old);
    m_patterns[t_slot].id = t_id;
    // A closed object stores just the id; open() takes the hold then.
    m_patterns[t_slot].reference = getOpenCount() != 0 ? holdPattern(t_id) : nullptr;
    uint16_t t_color_slot;
    if (getColorSlot(index, t_color_slot))
        removeColorSlot(index, t_color_slot);
    return true;
}

// This is the id as stored, not the number that was set: after setting 5 it answers 141.
bool TQObject::getPatternId(uint16_t index, uint32_t &r_id) const
{
    uint16_t t_slot;
    if (!getPatternSlot(index, t_slot))
        return false;
    r_id = m_patterns[t_slot].id;
    return true;
}

// The nearest colour on the owner chain wins, with the root dispatch left out. Unlike the font
// lookup, this does not go on to the default stack.
uint32_t TQObject::getEffectivePixel(uint16_t index) const
{
    const auto t_pixel = [](const TQObjectColor &color) {
        // Takes the high byte of each component and puts red lowest, under an alpha of 0xFF. Red
        // 0xFFFF, green 0x8000 and blue 0 give 0xFF0080FF.
        return 0xFF000000u + (uint32_t(color.blue >> 8) << 16) + (uint32_t(color.green >> 8) << 8) + (color.red >> 8);
    };
    const TQObject *t_root = g_dispatch;
    for (const TQObject *t_object = this; t_object != nullptr && t_object != t_root; t_object = t_object->getOwner())
    {
        TQObjectColor t_color;
        if (t_object->getColor(index, t_color))
            return t_pixel(t_color);
    }
    // Nobody on the chain set the colour. Indexes without a default give 0, which differs from
    // opaque black, 0xFF000000, in its alpha byte.
    switch (index)
    {
    case 1:
        return 0xFFC0C0C0u;
    case 2:
        return t_pixel(g_default_hilite);
    case 7:
        return t_pixel(g_default_button_hilite);
    default:
        return 0;
    }
}
