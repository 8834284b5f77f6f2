/*
 * Runs a widget in a popup window, or shows a popup menu for one, and returns only when it is
 * gone, pumping the engine meanwhile. TQWidgetRunPopup builds a stack around a new widget, applies
 * the properties, settles the size, opens the stack and waits; then it takes the result and
 * deletes the stack. It is reached from the popup command through an installed runner and from
 * widget code through PopupAt. While the wait lasts, the popup's own handlers store a result and
 * close it through the natives at the end, which find it in s_current_popup.
 */
#include "engine/extensions/widget-popup.h"

#include "engine/extensions/canvas/canvas-values.h"
#include "engine/extensions/engine-module-support.h"
#include "engine/extensions/engine-module.h"
#include "engine/extensions/value-bridge.h"
#include "engine/extensions/widget-natives.h"
#include "engine/extensions/widget-tree.h"
#include "engine/exec/popup-button.h"
#include "engine/objects/button/button-menu-text.h"
#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/widget/widget-popup.h"
#include "engine/objects/widget/widget.h"
#include "engine/render/draw-context.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/run-loop.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"

#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/text-utilities.h"

#include <cmath>
#include <new>

namespace
{

// The popup of the innermost running TQWidgetRunPopup call, or null. That call puts the previous
// one back when it ends, so a popup can open another.
TQWidgetPopupStack *s_current_popup = nullptr;

// Drops the fraction towards zero and limits the rest to 16 bits: 12.9 becomes 12, -3.7 becomes -3
// and 40000 becomes 32767.
int16_t ClampToCoordinate(float value)
{
    float t_whole = std::trunc(value);
    // Written as a negated comparison so that NaN, for which every comparison is false, ends here
    // too. Converting NaN or an out-of-range float to an integer would be undefined.
    if (!(t_whole >= -32768.0f))
        return -32768;
    if (t_whole > 32767.0f)
        return 32767;
    return int16_t(t_whole);
}

// Sets each property in the array's order; false at the first failure,
// which stays pending.
bool ApplyProperties(TQWidget *widget, TQArrayRef properties)
{
    uindex_t t_cursor = 0;
    TQNameRef t_key = nullptr;
    TQValueRef t_value = nullptr;
    // An empty array sets nothing and counts as success, which is what TQWidgetExecPopupAtLocation
    // relies on.
    while (TQArrayIterate(properties, t_cursor, t_key, t_value))
        if (!enginemodule::SetPropertyOfObject(widget, 0, TQNameGetString(t_key), t_value))
            return false;
    return true;
}

// The "preferredSize" a widget asks for, else its size as it is. False with
// the size error pending when it names something else.
bool PreferredSize(TQWidget *widget, uint16_t &r_width, uint16_t &r_height)
{
    // The widget's own size is stored first, so the returns below that find no preference already
    // have their answer in place.
    r_width = widget->getRect().width;
    r_height = widget->getRect().height;
    TQValueRef t_object = nullptr;
    if (!TQEngineScriptObjectCreate(widget, 0, t_object))
        return false;
    TQValueRef t_size = nullptr;
    TQEngineExecGetPropertyOfScriptObject(TQSTR("preferredSize"), t_object, &t_size);
    TQValueRelease(t_object);
    // A widget that cannot say keeps its own size.
    if (TQErrorIsPending())
    {
        // The caught error is ours to release. Were it left pending, TQWidgetRunPopup would refuse
        // to open the popup just because the widget states no preference.
        TQErrorRef t_error = nullptr;
        if (TQErrorCatch(t_error))
            TQValueRelease(t_error);
    }
    if (t_size == nullptr || t_size == kTQNull || TQValueIsEmpty(t_size))
    {
        if (t_size != nullptr)
            TQValueRelease(t_size);
        return true;
    }
    bool t_ok = false;
    // The type is tested first, because the casts that follow hold only for an array. Sequence
    // elements are numbered from 1, hence the indices 1 and 2 below.
    if (TQValueGetTypeCode(t_size) == kTQValueTypeCodeArray &&
        TQArrayGetCount(static_cast<TQArrayRef>(t_size)) == 2 &&
        TQArrayIsSequence(static_cast<TQArrayRef>(t_size)))
    {
        TQValueRef t_first = nullptr;
        TQValueRef t_second = nullptr;
        if (TQArrayFetchValueAtIndex(static_cast<TQArrayRef>(t_size), 1, t_first) &&
            TQArrayFetchValueAtIndex(static_cast<TQArrayRef>(t_size), 2, t_second) &&
            TQValueGetTypeCode(t_first) == kTQValueTypeCodeNumber &&
            TQValueGetTypeCode(t_second) == kTQValueTypeCodeNumber)
        {
            r_width = uint16_t(TQNumberFetchAsUnsignedInteger(static_cast<TQNumberRef>(t_first)));
            r_height = uint16_t(TQNumberFetchAsUnsignedInteger(static_cast<TQNumberRef>(t_second)));
            t_ok = true;
        }
    }
    // Released only now, since t_first and t_second are borrowed from this array.
    TQValueRelease(t_size);
    return t_ok || TQErrorCreateAndThrow(kTQWidgetSizeFormatErrorTypeInfo, nullptr);
}

// What the popup command hands the widget layer.
bool RunForCommand(TQExecContext &ctxt, TQNameRef kind, TQPoint location, TQArrayRef properties,
                   TQValueRef &r_result)
{
    // A command reports through its context, so an error left pending by the popup is caught into
    // ctxt before false is returned.
    if (TQWidgetRunPopup(kind, location, properties, r_result))
        return true;
    (void)TQExtensionCatchErrorIntoContext(ctxt);
    return false;
}

// Null stands for a popup that was not shown as well as for one that failed; only the failure
// leaves an error pending. Otherwise the caller receives a new reference to the result.
TQValueRef PopupAt(TQStringRef kind, TQValueRef at, TQArrayRef properties)
{
    TQValueRef t_current = TQWidgetRequireCurrent();
    if (t_current == nullptr)
        return nullptr;
    // An opener that cannot be seen opens nothing.
    TQWidget *t_host = TQWidgetGet(t_current).getHost();
    TQStack *t_stack = t_host != nullptr ? t_host->getStackObject() : nullptr;
    if (t_stack == nullptr || t_stack->getOpenCount() == 0 || (t_stack->getFlags() & kTQObjectFlagVisible) == 0 ||
        (t_host->getFlags() & kTQObjectFlagVisible) == 0)
        return nullptr;
    TQGPoint t_at = TQCanvasPointGetPoint(at);
    TQGPoint t_card = TQWidgetMapPointToHost(t_current, t_at.x, t_at.y);
    // The point goes from widget to card to screen coordinates. The stack converts rectangles, so
    // the point travels as one of zero size.
    TQRectangle t_screen =
        t_stack->cardRectToGlobalRect(TQRectangle{ClampToCoordinate(t_card.x), ClampToCoordinate(t_card.y), 0, 0});
    TQNameRef t_kind = nullptr;
    if (!TQNameCreate(kind, t_kind))
        return nullptr;
    TQValueRef t_result = nullptr;
    if (!TQWidgetRunPopup(t_kind, TQPoint{t_screen.x, t_screen.y}, properties, t_result))
        t_result = nullptr;
    TQValueRelease(t_kind);
    return t_result;
}

// Runs the engine for the user until the popup is gone or the engine quits.
template <typename Shown> void WaitWhile(Shown shown)
{
    // Tested before the first pass, so something already closed is not waited for. Quitting ends
    // the wait even if it is still open, and the callers' clean-up has to cope with that.
    while (shown() && !g_quit)
    {
        TQEngineResetScriptState(true);
        // Queued actions are carried out before the wait below; otherwise they would sit there
        // until it returned.
        if (g_pending_actions != 0)
            TQEngineDoPendingActions(UINT32_MAX);
        g_ui_driver->dispatchUserSignals();
        (void)g_ui_driver->wait(10.0, true, true);
    }
}

// Keeps the last pick of a popup menu.
class PickKeeper : public TQMenuPickReceiver
{
public:
    PickKeeper() = default;
    // The keeper owns one reference to its string. A copy would release that same reference a
    // second time.
    PickKeeper(const PickKeeper &) = delete;
    PickKeeper &operator=(const PickKeeper &) = delete;
    ~PickKeeper() override
    {
        if (m_pick != nullptr)
            TQValueRelease(m_pick);
    }
    void takePick(TQStringRef pick) override
    {
        TQStringRef t_old = m_pick;
        // The new pick is retained before the old one is released, so picking the same string
        // twice does not free it in between.
        m_pick = TQValueRetain(pick);
        if (t_old != nullptr)
            TQValueRelease(t_old);
    }
    // Null when nothing was picked; a new reference.
    TQStringRef takeResult()
    {
        TQStringRef t_pick = m_pick;
        // The reference moves to the caller. Clearing the member keeps the destructor from
        // releasing it as well.
        m_pick = nullptr;
        return t_pick;
    }

private:
    TQStringRef m_pick = nullptr;
};

// Deletes the stack, messages locked meanwhile.
void DeletePopupStack(TQWidgetPopupStack *stack)
{
    // The old state is saved and put back, not just cleared, so a lock that was already in force
    // outlives this call.
    bool t_old_lock = g_lockmessages;
    g_lockmessages = true;
    if (g_dispatch != nullptr)
        g_dispatch->removeTransientStack(stack);
    // The delete queues the stack in the deletion pool.
    if (!stack->deleteObject(false) && g_dispatch != nullptr)
        g_dispatch->destroyStack(stack, false);
    g_lockmessages = t_old_lock;
}

}  // namespace

// Starts with a retained kTQNull so that m_result is never null: a popup closed without a result
// still has a value to hand out and to release.
TQWidgetPopupStack::TQWidgetPopupStack() : m_result(TQValueRetain(kTQNull))
{
    becomePrivate(TQNAME("Popup Widget"));
}

TQWidgetPopupStack::~TQWidgetPopupStack()
{
    TQValueRelease(m_result);
}

void TQWidgetPopupStack::setResult(TQValueRef result)
{
    TQValueRef t_old = m_result;
    // Retained before the old value is released, so setting the value already held does not free
    // it. A null result is stored as kTQNull.
    m_result = TQValueRetain(result != nullptr ? result : kTQNull);
    TQValueRelease(t_old);
}

void TQWidgetPopupStack::close()
{
    TQStack::close();
    // Undoes the setActivePopupMenu call of TQWidgetRunPopup, whichever way the popup is closed.
    if (g_dispatch != nullptr)
        g_dispatch->clearActivePopupMenu();
}

bool TQWidgetPopupStack::mouseDown(uint16_t button)
{
    // A click inside the widget is handled as usual. One outside dismisses the popup and is
    // reported as handled, and the result stays as it was, kTQNull if none was set.
    if (m_widget != nullptr && TQRectangleContainsPoint(m_widget->getRect(), g_mouse_x, g_mouse_y))
        return TQStack::mouseDown(button);
    close();
    return true;
}

void TQWidgetPopupStack::render(TQDrawContext *context, const TQRectangle &dirty)
{
    TQGContext *t_gcontext = nullptr;
    if (context->lockGContext(t_gcontext))
    {
        // The saved state confines the clear mode to this one fill; without the restore, later
        // drawing in the context would erase too.
        TQGContextSave(t_gcontext);
        // Wipes the dirty area to transparent whatever the fill colour is, so that old pixels do
        // not stay where the widget paints nothing.
        TQGContextSetBlendMode(t_gcontext, kTQGBlendModeClear);
        (void)TQGContextAddRectangle(t_gcontext, TQGRectangle{float(dirty.x), float(dirty.y), float(dirty.width),
                                                              float(dirty.height)});
        (void)TQGContextFill(t_gcontext);
        TQGContextRestore(t_gcontext);
        context->unlockGContext(t_gcontext);
    }
    if (m_widget != nullptr)
        m_widget->draw(context, dirty, true, false);
}

TQWidgetPopupStack *TQWidgetGetCurrentPopup()
{
    return s_current_popup;
}

bool TQWidgetRunPopup(TQNameRef kind, TQPoint location, TQArrayRef properties, TQValueRef &r_result)
{
    TQWidgetPopupStack *t_popup = new (std::nothrow) TQWidgetPopupStack;
    // One branch serves a failed allocation and a half-built stack, since deleting a null pointer
    // does nothing.
    if (t_popup == nullptr || t_popup->getHandle() == nullptr || t_popup->getCurrentCard() == nullptr)
    {
        delete t_popup;
        return TQErrorThrowOutOfMemory();
    }
    TQWidgetPopupStack *t_previous = s_current_popup;
    s_current_popup = t_popup;
    if (g_dispatch != nullptr)
    {
        t_popup->setOwner(g_dispatch);
        g_dispatch->appendTransientStack(t_popup);
    }

    bool t_shown = false;
    TQWidget *t_widget = new (std::nothrow) TQWidget;
    if (t_widget == nullptr)
        (void)TQErrorThrowOutOfMemory();
    else
    {
        t_widget->setOwner(t_popup);
        t_popup->setWidget(t_widget);
        // A kind that cannot be made leaves its failure pending.
        bool t_made = t_widget->createInstance(kind, nullptr);
        t_widget->placeNew(kTQCreationPlaceAsIs, false);
        uint16_t t_width = 0;
        uint16_t t_height = 0;
        // The properties come before the size, so a preferred size may depend on them. The last
        // test stops on an error that was left pending without a false return.
        if (t_made && ApplyProperties(t_widget, properties) && PreferredSize(t_widget, t_width, t_height) &&
            !TQErrorIsPending())
        {
            if (g_dispatch != nullptr)
                g_dispatch->setActivePopupMenu(t_popup);
            // The widget sits at the origin of its own stack, and only the window carries the
            // location. At 200, 150 with a size of 300 by 100 the widget gets 0, 0, 300, 100 and
            // the window 200, 150, 300, 100.
            t_widget->setRect(TQRectangle{0, 0, t_width, t_height});
            t_widget->geometryChanged(t_widget->getRect());
            t_shown = t_popup->openInMode(TQRectangle{location.x, location.y, t_width, t_height},
                                          kTQWindowModePopup, nullptr, 1, 0);
        }
        if (!t_made && !TQErrorIsPending())
            (void)TQErrorThrowGeneric(TQSTR("Widget kind is not loaded"));
    }
    if (!t_shown)
    {
        // Only a fallback: a more telling error from the steps above is kept.
        if (!TQErrorIsPending())
            (void)TQErrorThrowGeneric(TQSTR("The popup could not be opened"));
        // Closed even though it never opened, because close also clears the active popup menu that
        // may have been set before opening failed.
        t_popup->close();
        bool t_old_lock = g_lockmessages;
        g_lockmessages = true;
        if (g_dispatch != nullptr)
            g_dispatch->destroyStack(t_popup, false);
        else
            delete t_popup;
        g_lockmessages = t_old_lock;
        s_current_popup = t_previous;
        return false;
    }

    WaitWhile([t_popup] { return t_popup->getOpenCount() != 0; });
    // The stack releases its result when it goes, so our own reference has to be taken before the
    // deletion.
    r_result = TQValueRetain(t_popup->getResult());
    DeletePopupStack(t_popup);
    s_current_popup = t_previous;
    return true;
}

void TQWidgetPopupsInitialize()
{
    // Lets the popup command reach TQWidgetRunPopup. TQWidgetPopupsFinalize takes the runner out
    // again.
    TQWidgetSetPopupRunner(RunForCommand);
}

void TQWidgetPopupsFinalize()
{
    TQWidgetSetPopupRunner(nullptr);
}

// ---- natives ----

TQValueRef TQWidgetExecPopupAtLocationWithProperties(TQStringRef p_kind, TQValueRef p_at, TQArrayRef p_properties)
{
    return PopupAt(p_kind, p_at, p_properties);
}

TQValueRef TQWidgetExecPopupAtLocation(TQStringRef p_kind, TQValueRef p_at)
{
    return PopupAt(p_kind, p_at, kTQEmptyArray);
}

// Compares hosts against the innermost popup only, so a widget in an outer popup gets false while
// an inner one is open. Without a current widget *r_popup is left untouched.
void TQWidgetEvalIsPopup(bool *r_popup)
{
    TQValueRef t_current = TQWidgetRequireCurrent();
    if (t_current == nullptr)
        return;
    *r_popup = s_current_popup != nullptr && s_current_popup->getWidget() != nullptr &&
               s_current_popup->getWidget() == TQWidgetGet(t_current).getHost();
}

void TQWidgetExecClosePopupWithResult(TQValueRef p_result)
{
    // Starts as false because TQWidgetEvalIsPopup may return without writing to it.
    bool t_popup = false;
    TQWidgetEvalIsPopup(&t_popup);
    if (!t_popup)
        return;
    // The result is stored before the popup closes, so that it is in place when the wait ends. The
    // stack itself is deleted later by TQWidgetRunPopup, not here.
    s_current_popup->setResult(p_result);
    s_current_popup->close();
}

void TQWidgetExecClosePopup()
{
    TQWidgetExecClosePopupWithResult(kTQNull);
}

TQStringRef TQWidgetExecPopupMenuAtLocation(TQStringRef p_menu, TQValueRef p_at)
{
    TQValueRef t_current = TQWidgetRequireCurrent();
    if (t_current == nullptr)
        return nullptr;
    // The menu opens over the card its widget is on; a widget on no card
    // has nowhere to show it.
    TQWidget *t_host = TQWidgetGet(t_current).getHost();
    TQObject *t_card = t_host != nullptr ? t_host->getStackCurrentCard() : nullptr;
    if (t_card == nullptr || g_template_button == nullptr || g_ui_driver == nullptr)
        return nullptr;
    // A throwaway copy of the template button carries the menu; the template itself is not
    // changed.
    TQControl *t_copy = g_template_button->clone(false, kTQCreationPlaceAsIs, false);
    if (t_copy == nullptr)
    {
        (void)TQErrorThrowOutOfMemory();
        return nullptr;
    }
    // Never among the card's controls: it only lends the menu machinery.
    TQButton *t_button = static_cast<TQButton *>(t_copy);
    PickKeeper t_keeper;
    t_button->setPickReceiver(&t_keeper);
    t_button->setOwner(t_card);
    t_button->setFlag(false, kTQObjectFlagVisible);
    t_button->setStyle(kTQButtonStyleMenu);
    t_button->setMenuMode(kTQMenuModePopup);
    t_button->setMenuText(p_menu);
    t_button->open();

    // Declared outside the block because its address is passed on below. Without p_at a null
    // pointer goes out instead of the point 0, 0.
    TQPoint t_at{};
    if (p_at != nullptr)
    {
        TQGPoint t_point = TQCanvasPointGetPoint(p_at);
        TQGPoint t_card_point = TQWidgetMapPointToHost(t_current, t_point.x, t_point.y);
        t_at = TQPoint{ClampToCoordinate(t_card_point.x), ClampToCoordinate(t_card_point.y)};
    }
    TQExecContext t_ctxt;
    enginemodule::InitContext(t_ctxt);
    TQInterfaceExecPopupButton(t_ctxt, t_button, p_at != nullptr ? &t_at : nullptr);
    WaitWhile([t_button] { return t_button->isMenuOpen(); });

    // The keeper is a local of this function, so the button, whose deletion is only scheduled,
    // must not go on pointing at it.
    t_button->setPickReceiver(nullptr);
    bool t_old_lock = g_lockmessages;
    g_lockmessages = true;
    t_button->close();
    t_button->freeMenu(true);
    t_button->setOwner(nullptr);
    t_button->scheduleDeletion(false);
    g_lockmessages = t_old_lock;
    return t_keeper.takeResult();
}
