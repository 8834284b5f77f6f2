#include "engine/exec/card-navigation.h"

#include "engine/exec/control-flow.h"
#include "engine/exec/global-settings.h"
#include "engine/exec/visual-effects.h"
#include "engine/objects/button/button.h"
#include "engine/objects/card/card-data.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/group/group.h"
#include "engine/objects/media/player.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-ref.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/redraw.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-moves.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/statement.h"
#include "engine/script/variable.h"
#include "foundation/memory.h"
#include "foundation/number-text.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstdio>
#include <initializer_list>

bool g_show_groups = false;

namespace
{


TQObject *RunningObject(TQExecContext &ctxt)
{
    return ctxt.object != nullptr ? ctxt.object->get() : nullptr;
}

TQStack *RunningStack(TQExecContext &ctxt)
{
    return TQExecRunningStack(ctxt);
}

bool ResultIsEmpty()
{
    return TQResultIsEmpty();
}

// A window id the driver knows, from its decimal text; 0 for anything else.
// The stack whose window a number names: the system's id, as `the windowId`
// gives it, or the driver's own handle.
TQStack *StackOfWindowNumber(TQStringRef text)
{
    if (text == nullptr || TQStringGetLength(text) == 0 || g_ui_driver == nullptr || g_dispatch == nullptr)
        return nullptr;
    double t_number = 0;
    if (!TQTypeConvertStringToReal(text, t_number, false) || t_number < 1 || t_number != double(TQWindowId(t_number)))
        return nullptr;
    TQWindowId t_id = TQWindowId(t_number);
    if (TQStack *t_stack = g_dispatch->findStackWithWindowId(uintptr_t(t_id)); t_stack != nullptr)
        return t_stack;
    TQRectangle t_rect{};
    return g_ui_driver->getWindowGeometry(t_id, t_rect) ? g_dispatch->findStackOfWindow(t_id) : nullptr;
}

// The core of every go to a card: the card becomes current in its stack,
// which opens (headless) in the mode asked.
void GoToCard(TQExecContext &ctxt, TQCard *card, TQStringRef window, int32_t mode, bool this_window,
              uint32_t visibility)
{
    if (card == nullptr)
    {
        if (ResultIsEmpty())
            TQResultSetCString(ctxt, "No such card");
        return;
    }
    TQStack *t_stack = card->getStackObject();
    if (t_stack == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }

    if (mode >= kTQWindowModePulldown && mode <= kTQWindowModeOption)
    {
        // A stack shown as a menu hangs on the button whose handler runs,
        // placed against it and picked from as its own menu would be.
        TQObject *t_running = RunningObject(ctxt);
        TQButton *t_button =
            t_running != nullptr && t_running->getType() == kTQObjectTypeButton ? static_cast<TQButton *>(t_running)
                                                                                : nullptr;
        if (t_button == nullptr || !t_button->acceptsLentMenu(t_stack))
        {
            ctxt.throwError(kTQExecErrorGoMenu);
            return;
        }
        bool t_tracing = g_tracing;
        g_tracing = false;
        bool t_ok = t_stack->gotoCardIfAllowed(card, true, true) && t_button->openLentMenu(t_stack, uint8_t(mode));
        g_tracing = t_tracing;
        if (!t_ok)
            ctxt.status = kTQExecStatusError;
        return;
    }
    TQStack *t_reference = RunningStack(ctxt);
    if (mode == kTQWindowModeDefault && t_stack->getHintedMode() != 0 && !this_window && window == nullptr)
        mode = t_stack->getHintedMode();

    // The stack whose window the card's stack takes over.
    TQStack *t_taken = nullptr;
    if (window != nullptr || this_window)
    {
        TQStack *t_owner = nullptr;
        if (this_window)
            t_owner = TQStackGetDefault();
        else
            t_owner = StackOfWindowNumber(window);
        if (t_owner == nullptr && window != nullptr)
        {
            if (t_reference != nullptr)
                t_owner = t_reference->findStackByName(window);
            else if (g_dispatch != nullptr)
                t_owner = g_dispatch->findStackByName(window);
        }
        // Headless, being open stands for having a window.
        if (t_owner == nullptr || (!t_owner->hasWindow() && !(t_owner == t_stack && t_owner->getOpenCount() != 0)))
        {
            ctxt.throwError(kTQExecErrorGoWindow);
            return;
        }
        if (t_owner != t_stack)
        {
            int32_t t_mode = t_owner->getWindowMode();
            if (t_mode == kTQWindowModeModal || t_mode == kTQWindowModeSheet)
            {
                ctxt.throwError(kTQExecErrorGoWindow);
                return;
            }
            TQRedrawLockScreen();
            t_owner->focusOut();
            if (t_stack->getOpenCount() != 0)
                t_stack->close();
            // Their movies would go on showing in the window over the new
            // stack's cards.
            TQPlayerListCloseForStack(t_owner);
            if (!t_stack->takeOverWindow(t_owner))
            {
                TQRedrawUnlockScreen();
                ctxt.throwError(kTQExecErrorGoWindow);
                return;
            }
            t_taken = t_owner;
            // The window keeps the mode it was shown in.
            mode = t_stack->getWindowMode();
        }
    }
    else if (mode >= kTQWindowModeModeless && mode != kTQWindowModeDefault)
        g_screen_lock_count = 0;

    if (t_stack == t_reference && (mode == kTQWindowModeDrawer || mode == kTQWindowModeSheet))
    {
        ctxt.throwError(kTQExecErrorGoWindow);
        return;
    }

    bool t_tracing = g_tracing;
    g_tracing = false;
    if (visibility == kTQGoVisibilityVisible)
        t_stack->setFlag(true, kTQObjectFlagVisible);
    else if (visibility == kTQGoVisibilityInvisible)
        t_stack->setFlag(false, kTQObjectFlagVisible);

    // Go cleared the result before finding the card: what is there now came
    // of the finding (the losses of a damaged stack file it read), and
    // outlives the messages of the open, which clear the result.
    TQValueRef t_found = nullptr;
    if (!ResultIsEmpty() && !TQresult->copyValue(t_found))
        t_found = nullptr;
    uint16_t t_old_width = t_stack->getRect().width, t_old_height = t_stack->getRect().height;
    bool t_ok = t_stack->gotoCardIfAllowed(card, true, true) && t_stack->openInMode(mode);
    if (t_found != nullptr)
    {
        if (ResultIsEmpty())
            (void)TQresult->setValue(t_found);  // best effort: only a message
        TQValueRelease(t_found);
    }
    g_tracing = t_tracing;
    if (t_taken != nullptr)
    {
        if (TQObject *t_current = t_stack->getCurrentCard())
            (void)TQObjectSendMessageWithFourIntegers(t_current, kTQResizeStackName, t_current->getRect().width,
                                                      t_current->getRect().height + t_stack->getScroll(),
                                                      t_old_width, t_old_height);
        TQRedrawUnlockScreen();
        bool t_saved_lock = g_lockmessages;
        g_lockmessages = true;
        t_taken->close();
        g_lockmessages = t_saved_lock;
        t_stack->focusIn();
    }

    uint32_t t_effective = t_stack->getEffectiveMode();
    if (t_ok && (t_effective == kTQWindowModeToplevel || t_effective == kTQWindowModeToplevelLocked))
        TQObjectHandleAssign(g_default_stack, t_stack);
    if (!t_ok)
        ctxt.status = kTQExecStatusError;
}

void SaveStack(TQExecContext &ctxt, TQStack *stack, TQStringRef path, TQStringRef version_text, int32_t version)
{
    TQResultSetEmpty(ctxt);
    if (!TQExecContextCheckSecurityDisk(ctxt))
    {
        ctxt.throwError(kTQExecErrorSecurityDisk);
        return;
    }
    if (version_text != nullptr && !TQStackParseSaveVersion(version_text, version))
    {
        ctxt.throwError(kTQExecErrorBadStackFileVersion);
        return;
    }
    if (stack == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // The reason of a failed save is left in the result.
    (void)stack->saveToFile(path != nullptr ? path : kTQEmptyString, version);
}

// The card of the stack with the id; the current card for 0.
TQCard *CardOfPart(TQStack *stack, uint32_t part)
{
    if (stack == nullptr)
        return nullptr;
    if (part == 0)
        return static_cast<TQCard *>(stack->getCurrentCard());
    TQObject *t_card = stack->getCards();
    if (t_card != nullptr)
        do
        {
            if (t_card->getId() == part)
                return static_cast<TQCard *>(t_card);
            t_card = static_cast<TQObject *>(t_card->next());
        } while (t_card != stack->getCards());
    return nullptr;
}

bool IsCardOrGroup(TQObject *object)
{
    return object->getType() == kTQObjectTypeCard || object->getType() == kTQObjectTypeGroup;
}

// The control an owner shows right after the target, or null when the
// target is its last (the list wraps to its first).
TQControl *ControlAfter(TQObject *owner, TQCard *card, TQObject *target)
{
    if (owner->getType() == kTQObjectTypeGroup)
    {
        TQGroup *t_group = static_cast<TQGroup *>(owner);
        TQControl *t_next = static_cast<TQControl *>(target->next());
        return t_next == t_group->getFirstChild() ? nullptr : t_next;
    }
    TQObjectRef *t_entry = card->findObjectEntry(target);
    if (t_entry == nullptr || t_entry->nextRef() == card->getObjects())
        return nullptr;
    return static_cast<TQControl *>(t_entry->nextRef()->getObject());
}

TQControl *FirstControlOf(TQObject *owner)
{
    if (owner->getType() == kTQObjectTypeGroup)
        return static_cast<TQGroup *>(owner)->getFirstChild();
    TQCard *t_card = static_cast<TQCard *>(owner);
    return t_card->getObjects() != nullptr ? static_cast<TQControl *>(t_card->getObjects()->getObject()) : nullptr;
}

// The owner that keeps the control's layer: its group, else the card.
TQObject *LayerOwner(TQObject *control, TQCard *card)
{
    TQObject *t_owner = control->getOwner();
    if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeGroup)
        return t_owner;
    return card;
}

}  // namespace

// ---- go ----

void TQInterfaceExecGoCardAsMode(TQExecContext &ctxt, TQCard *card, int32_t mode, uint32_t visibility,
                                 bool this_window)
{
    GoToCard(ctxt, card, nullptr, mode, this_window, visibility);
}

void TQInterfaceExecGoCardInWindow(TQExecContext &ctxt, TQCard *card, TQStringRef window, uint32_t visibility,
                                   bool this_window)
{
    GoToCard(ctxt, card, window != nullptr ? window : kTQEmptyString, kTQWindowModeModeless, this_window, visibility);
}

void TQInterfaceExecGoRecentCard(TQExecContext &ctxt)
{
    (void)ctxt;
    (void)g_recent_cards.go(-1);
}

void TQInterfaceExecGoInHistory(TQExecContext &ctxt, bool forward, double count)
{
    (void)ctxt;
    int16_t t_steps = int16_t(count);
    (void)g_recent_cards.go(forward ? t_steps : -t_steps);
}

void TQInterfaceExecGoHistoryEnd(TQExecContext &ctxt, bool start)
{
    (void)ctxt;
    (void)g_recent_cards.goRemembered(start);
}

void TQInterfaceExecGoHome(TQExecContext &ctxt, TQCard *card)
{
    TQStack *t_default = TQStackGetDefault();
    if (card != nullptr && t_default != nullptr && card->getStackObject() != t_default)
    {
        t_default->close();
        TQStackCheckDestroy(t_default);
    }
    GoToCard(ctxt, card, nullptr, 0, false, kTQGoVisibilityUnchanged);
}

bool TQInterfaceLoadStackFromText(TQExecContext &ctxt, TQStringRef text, TQStack *&r_stack)
{
    (void)ctxt;
    r_stack = nullptr;
    if (g_dispatch == nullptr)
        return false;
    // Stack-file data arrives as native text, byte for byte; a script-only
    // stack's text is read as a file's UTF-8.
    uint8_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    bool t_ok;
    if (TQStringIsNative(text))
    {
        char_t *t_native = nullptr;
        t_ok = TQStringConvertToNative(text, t_native, t_count);
        t_bytes = t_native;
    }
    else
    {
        char *t_utf8 = nullptr;
        t_ok = TQStringConvertToUTF8(text, t_utf8, t_count);
        t_bytes = reinterpret_cast<uint8_t *>(t_utf8);
    }
    TQMemoryFileHandle *t_handle =
        t_ok ? TQMemoryFileHandleCreateWithData(t_bytes, uint32_t(t_count)) : nullptr;
    TQStack *t_stack = nullptr;
    t_ok = t_handle != nullptr && g_dispatch->readStackFromMemory(nullptr, nullptr, t_handle, t_stack) == 0 &&
           t_stack != nullptr;
    if (t_handle != nullptr)
        t_handle->close();
    TQMemoryDeallocate(t_bytes);
    r_stack = t_ok ? t_stack : nullptr;
    return t_ok;
}

void TQStackRevert(TQExecContext &ctxt, TQStack *stack)
{
    if (stack == nullptr || g_dispatch == nullptr)
        return;
    int32_t t_mode = int32_t(stack->getEffectiveMode());
    if (!g_dispatch->isTopLevelStack(stack))
    {
        stack = stack->getMainStack();
        if (stack == nullptr || !g_dispatch->isTopLevelStack(stack))
            return;
    }
    if (g_dispatch->getStacks() == stack)
    {
        ctxt.throwError(kTQExecErrorRevertHome);
        return;
    }
    TQStringRef t_file = TQValueRetain(stack->getFileName() != nullptr ? stack->getFileName() : kTQEmptyString);
    if (!stack->deleteObject(false))
    {
        TQValueRelease(t_file);
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQStack *t_loaded = g_dispatch->findStackByName(t_file);
    if (t_loaded == nullptr && g_dispatch->loadStackFile(t_file, t_loaded) != 0)
        t_loaded = nullptr;
    TQValueRelease(t_file);
    // A stack that was closed comes back closed.
    if (t_loaded != nullptr && t_mode != kTQWindowModeClosed)
        (void)t_loaded->openInMode(t_mode);
}

// ---- pushed cards ----

void TQInterfaceExecPushRecentCard(TQExecContext &ctxt)
{
    (void)ctxt;
    TQPushedCardsPush(g_pushed_cards, g_recent_cards.getCard(-1));
}

void TQInterfaceExecPushCurrentCard(TQExecContext &ctxt)
{
    (void)ctxt;
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack != nullptr)
        TQPushedCardsPush(g_pushed_cards, static_cast<TQCard *>(t_stack->getCurrentCard()));
}

void TQInterfaceExecPushCard(TQExecContext &ctxt, TQCard *card)
{
    (void)ctxt;
    TQPushedCardsPush(g_pushed_cards, card);
}

void TQInterfaceExecPopToLast(TQExecContext &ctxt)
{
    TQCard *t_card = TQPushedCardsPop(g_pushed_cards);
    if (t_card == nullptr)
        return;
    TQStack *t_stack = t_card->getStackObject();
    if (t_stack == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQObjectHandleAssign(g_default_stack, t_stack);
    if (!t_stack->gotoCardIfAllowed(t_card, true, false) || !t_stack->openInMode(kTQWindowModeDefault))
        ctxt.status = kTQExecStatusError;
}

void TQInterfaceEvalPoppedCard(TQExecContext &ctxt, TQStringRef &r_long_id)
{
    TQCard *t_card = TQPushedCardsPop(g_pushed_cards);
    if (t_card == nullptr)
    {
        r_long_id = TQValueRetain(kTQEmptyString);
        return;
    }
    if (!t_card->getNameProperty(kTQPropertyLongId, false, r_long_id))
        ctxt.status = kTQExecStatusError;
}

// ---- stacks ----

void TQInterfaceExecCloseStack(TQExecContext &ctxt, TQStack *stack)
{
    (void)ctxt;
    if (stack == nullptr)
        return;
    TQObject *t_card = stack->getCurrentCard();
    if (stack->getOpenCount() != 0 && t_card != nullptr)
    {
        TQMessageStatus t_status = TQObjectSendMessage(t_card, kTQCloseStackRequestName, nullptr, true, false, false);
        // A handler that does not pass the request keeps the stack open.
        if (t_status == kTQMessageStatusHandled)
            return;
    }
    stack->close();
    TQStackCheckDestroy(stack);
}

void TQInterfaceExecCloseDefaultStack(TQExecContext &ctxt)
{
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack != nullptr)
        TQInterfaceExecCloseStack(ctxt, t_stack);
}

bool TQStackParseSaveVersion(TQStringRef text, int32_t &r_version)
{
    char t_text[64] = {0};
    uindex_t t_length = TQStringGetLength(text);
    if (t_length >= sizeof(t_text))
        return false;
    (void)TQStringGetNativeChars(text, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text));
    int t_parts[3] = {0, 0, 0};
    int t_read = sscanf(t_text, "%d.%d.%d", &t_parts[0], &t_parts[1], &t_parts[2]);
    if (t_read < 2)
        return false;
    int64_t t_version = int64_t(t_parts[0]) * 1000 + int64_t(t_parts[1]) * 100 + int64_t(t_parts[2]) * 10;
    if (!((t_version >= 2400 && t_version <= 8098) || t_version == 8100))
        return false;
    r_version = int32_t(t_version);
    return true;
}

void TQInterfaceExecSaveStack(TQExecContext &ctxt, TQStack *stack)
{
    SaveStack(ctxt, stack, nullptr, nullptr, int32_t(g_stackfileversion));
}

void TQInterfaceExecSaveStackAs(TQExecContext &ctxt, TQStack *stack, TQStringRef path)
{
    SaveStack(ctxt, stack, path, nullptr, int32_t(g_stackfileversion));
}

void TQInterfaceExecSaveStackWithVersion(TQExecContext &ctxt, TQStack *stack, TQStringRef version)
{
    SaveStack(ctxt, stack, nullptr, version, 0);
}

void TQInterfaceExecSaveStackAsWithVersion(TQExecContext &ctxt, TQStack *stack, TQStringRef path,
                                           TQStringRef version)
{
    SaveStack(ctxt, stack, path, version, 0);
}

void TQInterfaceExecSaveStackWithNewestFormat(TQExecContext &ctxt, TQStack *stack)
{
    SaveStack(ctxt, stack, nullptr, nullptr, -1);
}

void TQInterfaceExecSaveStackAsWithNewestFormat(TQExecContext &ctxt, TQStack *stack, TQStringRef path)
{
    SaveStack(ctxt, stack, path, nullptr, -1);
}

void TQInterfaceExecShowAllCards(TQExecContext &ctxt)
{
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack != nullptr)
        t_stack->showCards(ctxt, t_stack->countCards());
}

void TQInterfaceExecShowMarkedCards(TQExecContext &ctxt)
{
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack == nullptr)
        return;
    uint32_t t_marked = 0;
    TQObject *t_card = t_stack->getCards();
    if (t_card != nullptr)
        do
        {
            if (static_cast<TQCard *>(t_card)->getMark())
                t_marked++;
            t_card = static_cast<TQObject *>(t_card->next());
        } while (t_card != t_stack->getCards());
    t_stack->beginMarkedCardsOnly();
    t_stack->showCards(ctxt, t_marked);
    t_stack->endMarkedCardsOnly();
}

void TQInterfaceExecShowCards(TQExecContext &ctxt, uint32_t count)
{
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack != nullptr)
        t_stack->showCards(ctxt, uint16_t(count));
}

void TQInterfaceEvalOpenStacks(TQExecContext &ctxt, TQStringRef &r_result)
{
    if (!g_open_stacks.copyProperty(ctxt, kTQPropertyShortName, r_result))
        ctxt.status = kTQExecStatusError;
}

void TQInterfaceEvalTopStack(TQExecContext &ctxt, TQStringRef &r_result)
{
    if (g_top_stack == nullptr)
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    if (!g_top_stack->getNameProperty(kTQPropertyLongName, false, r_result))
        ctxt.status = kTQExecStatusError;
}

// ---- moving and hiding ----

namespace
{

void MoveAlongPath(TQExecContext &ctxt, TQObject *object, const TQPoint *points, uindex_t count, double duration,
                   uint32_t unit, bool wait, bool messages)
{
    if (object == nullptr || object->getHandle() == nullptr)
        return;
    if (unit == kTQMoveUnitMilliseconds)
        duration /= 1000.0;
    else if (unit == kTQMoveUnitTicks)
        duration /= 60.0;
    if (!TQMoveStart(object->getHandle(), points, count, duration, false))
        return;
    if (!wait)
        return;
    if (g_ui_driver != nullptr && g_ui_driver->wait(duration, messages, false))
    {
        ctxt.throwError(kTQExecErrorMoveAborted);
        return;
    }
    TQMoveStop(object->getHandle(), true);
}

}  // namespace

void TQInterfaceExecStartEditingGroup(TQExecContext &ctxt, TQObject *group)
{
    TQStack *t_stack = group->getStackObject();
    if (t_stack == nullptr)
        return;
    if (t_stack->getCantModify())
    {
        ctxt.throwError(kTQExecErrorEditCannotModify);
        return;
    }
    t_stack->startEditingBackground(static_cast<TQGroup *>(group));
}

void TQInterfaceExecStopEditingGroup(TQExecContext &, TQObject *group)
{
    TQStack *t_stack = group->getStackObject();
    if (t_stack != nullptr)
        t_stack->endBackgroundEditing();
}

void TQInterfaceExecStopEditingDefaultStack(TQExecContext &)
{
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack != nullptr)
        t_stack->endBackgroundEditing();
}

void TQInterfaceExecStopMovingObject(TQExecContext &, TQObject *object)
{
    if (object != nullptr)
        TQMoveStop(object->getHandle(), false);
}

void TQInterfaceExecMoveObjectBetween(TQExecContext &ctxt, TQObject *object, TQPoint start, TQPoint end,
                                      double duration, uint32_t unit, bool wait, bool messages)
{
    TQPoint t_path[2] = {start, end};
    MoveAlongPath(ctxt, object, t_path, 2, duration, unit, wait, messages);
}

void TQInterfaceExecMoveObjectAlong(TQExecContext &ctxt, TQObject *object, const TQPoint *points, uindex_t count,
                                    bool relative, double duration, uint32_t unit, bool wait, bool messages)
{
    if (object == nullptr || count == 0)
        return;
    if (count >= 2)
    {
        MoveAlongPath(ctxt, object, points, count, duration, unit, wait, messages);
        return;
    }
    TQRectangle t_rect = object->getRect();
    TQPoint t_centre = {int16_t(t_rect.x + t_rect.width / 2), int16_t(t_rect.y + t_rect.height / 2)};
    TQPoint t_path[2] = {t_centre, points[0]};
    if (relative)
        t_path[1] = {int16_t(t_centre.x + points[0].x), int16_t(t_centre.y + points[0].y)};
    MoveAlongPath(ctxt, object, t_path, 2, duration, unit, wait, messages);
}

namespace
{


// Through the property, so that the object's own setter does its work.
bool SetVisible(TQExecContext &ctxt, TQObject *object, uint32_t part, bool visible)
{
    return object->setBoolProperty(ctxt, part, kTQPropertyVisible, false, visible);
}

bool MoveToLocation(TQExecContext &ctxt, TQObject *object, uint32_t part, const TQPoint *location)
{
    if (location == nullptr || object->setPointProperty(ctxt, part, kTQPropertyLocation, false, *location))
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

// The object's stack takes the picture of its card before the change.
TQStack *SnapshotForEffect(TQObject *object)
{
    TQStack *t_stack = object->getStackObject();
    if (t_stack != nullptr)
        (void)t_stack->takeEffectSnapshot(object->getRect());
    return t_stack;
}

// The queued effects play over the object's area on its stack.
void PlayQueuedEffects(TQExecContext &ctxt, TQStack *stack, TQObject *object)
{
    if (stack == nullptr)
    {
        TQVisualEffectsClear();
        return;
    }
    bool t_aborted = false;
    stack->runVisualEffects(object->getRect(), t_aborted);
    if (t_aborted)
        ctxt.throwError(kTQExecErrorAborted);
}

TQStack *MessageBoxStack()
{
    TQStack *t_stack = TQStackGetDefault();
    return t_stack != nullptr ? t_stack->findStackByName(TQNameGetString(kTQMessageBoxName)) : nullptr;
}

}  // namespace

void TQInterfaceExecHideObject(TQExecContext &ctxt, TQObject *object, uint32_t part)
{
    if (object != nullptr)
        (void)SetVisible(ctxt, object, part, false);
}

void TQInterfaceExecHideObjectWithEffect(TQExecContext &ctxt, TQObject *object, uint32_t part, TQStatement *effect)
{
    if (object == nullptr)
        return;
    if (TQRedrawIsScreenLocked())
    {
        TQInterfaceExecHideObject(ctxt, object, part);
        return;
    }
    if (effect != nullptr)
    {
        effect->exec(ctxt);
        if (ctxt.status != kTQExecStatusNormal)
        {
            ctxt.throwError(kTQExecErrorBadEffect);
            return;
        }
    }
    TQStack *t_stack = SnapshotForEffect(object);
    TQRedrawLockScreen();
    TQInterfaceExecHideObject(ctxt, object, part);
    TQRedrawUnlockScreen();
    PlayQueuedEffects(ctxt, t_stack, object);
}

void TQInterfaceExecShowObject(TQExecContext &ctxt, TQObject *object, uint32_t part, const TQPoint *location)
{
    if (object == nullptr || !MoveToLocation(ctxt, object, part, location))
        return;
    (void)SetVisible(ctxt, object, part, true);
    ctxt.status = kTQExecStatusNormal;
}

void TQInterfaceExecShowObjectWithEffect(TQExecContext &ctxt, TQObject *object, uint32_t part,
                                         const TQPoint *location, TQStatement *effect)
{
    if (object == nullptr)
        return;
    if (TQRedrawIsScreenLocked())
    {
        TQInterfaceExecShowObject(ctxt, object, part, location);
        return;
    }
    if (!MoveToLocation(ctxt, object, part, location))
        return;
    if (effect != nullptr)
    {
        effect->exec(ctxt);
        if (ctxt.status != kTQExecStatusNormal)
        {
            ctxt.throwError(kTQExecErrorShowEffectFailed);
            return;
        }
    }
    TQStack *t_stack = SnapshotForEffect(object);
    TQRedrawLockScreen();
    (void)SetVisible(ctxt, object, part, true);
    TQRedrawUnlockScreen();
    PlayQueuedEffects(ctxt, t_stack, object);
}

void TQInterfaceExecHideGroups(TQExecContext &)
{
    g_show_groups = false;
    // Scripts read the flag as "the showGroups", the underlineLinks global.
    g_underlinelinks = false;
    TQRedrawResetAllStackLayers();
}

void TQInterfaceExecShowGroups(TQExecContext &)
{
    g_show_groups = true;
    g_underlinelinks = true;
    TQRedrawResetAllStackLayers();
}

void TQInterfaceExecHideMenubar(TQExecContext &)
{
    if (g_ui_driver != nullptr)
        g_ui_driver->hideMenuBar();
}

void TQInterfaceExecHideTaskbar(TQExecContext &)
{
    if (g_ui_driver != nullptr)
        g_ui_driver->hideTaskBar();
}

void TQInterfaceExecShowMenubar(TQExecContext &)
{
    if (g_ui_driver != nullptr)
        g_ui_driver->showMenuBar();
}

void TQInterfaceExecShowTaskbar(TQExecContext &)
{
    if (g_ui_driver != nullptr)
        g_ui_driver->showTaskBar();
}

void TQInterfaceExecHideMessageBox(TQExecContext &)
{
    TQStack *t_stack = MessageBoxStack();
    if (t_stack != nullptr)
        t_stack->close();
}

void TQInterfaceExecShowMessageBox(TQExecContext &)
{
    TQStack *t_stack = MessageBoxStack();
    if (t_stack != nullptr)
        (void)t_stack->openInMode(kTQWindowModePalette);
}

// ---- marking ----

void TQMarkCard(TQExecContext &ctxt, TQObject *card, uint32_t part, bool mark)
{
    (void)part;
    if (card == nullptr || card->getType() != kTQObjectTypeCard)
    {
        ctxt.throwError(kTQExecErrorNotACard);
        return;
    }
    static_cast<TQCard *>(card)->setMark(mark);
}

void TQMarkCardsWhere(TQExecContext &ctxt, TQExpression *condition, bool mark)
{
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack != nullptr)
        t_stack->markCardsWhere(ctxt, condition, mark);
}

void TQMarkAllCards(TQExecContext &ctxt, bool mark)
{
    TQMarkCardsWhere(ctxt, nullptr, mark);
}

void TQUnmarkCard(TQExecContext &ctxt, TQObject *card, uint32_t part)
{
    TQMarkCard(ctxt, card, part, false);
}

void TQUnmarkCardsWhere(TQExecContext &ctxt, TQExpression *condition)
{
    TQMarkCardsWhere(ctxt, condition, false);
}

void TQUnmarkAllCards(TQExecContext &ctxt)
{
    TQMarkAllCards(ctxt, false);
}

void TQMarkCardsByFinding(TQExecContext &ctxt, uint32_t mode, TQStringRef text, TQObject *field, bool mark)
{
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack != nullptr)
        t_stack->markCardsByFinding(ctxt, mode, text, field, mark);
}

// ---- relayering ----

void TQRelayerToLayer(TQExecContext &ctxt, uint32_t relation, TQObject *control, uint32_t part, uint32_t layer)
{
    TQStack *t_stack = control != nullptr ? control->getStackObject() : nullptr;
    TQCard *t_card = CardOfPart(t_stack, part);
    TQObject *t_target = nullptr;
    if (t_card != nullptr && layer >= 1)
    {
        TQObjectRef *t_entry = t_card->getObjects();
        for (uint32_t i = 1; t_entry != nullptr && i < layer; i++)
        {
            t_entry = t_entry->nextRef();
            if (t_entry == t_card->getObjects())
                t_entry = nullptr;
        }
        t_target = t_entry != nullptr ? t_entry->getObject() : nullptr;
    }
    if (t_target == nullptr)
    {
        ctxt.throwError(kTQExecErrorRelayerLayer);
        return;
    }
    TQRelayerControl(ctxt, relation, control, part, t_target, part);
}

void TQRelayerRelativeTo(TQExecContext &ctxt, uint32_t relation, TQObject *control, uint32_t part, TQObject *target,
                         uint32_t target_part)
{
    TQRelayerControl(ctxt, relation, control, part, target, target_part);
}

void TQRelayerRelativeToOwner(TQExecContext &ctxt, uint32_t relation, TQObject *control, uint32_t part)
{
    if (control == nullptr || control->getOwner() == nullptr)
    {
        ctxt.throwError(kTQExecErrorRelayerGone);
        return;
    }
    TQRelayerControl(ctxt, relation, control, part, control->getOwner(), part);
}

void TQRelayerControl(TQExecContext &ctxt, uint32_t relation, TQObject *control, uint32_t part, TQObject *target,
                      uint32_t target_part)
{
    if (control == nullptr || !control->isControl())
    {
        ctxt.throwError(kTQExecErrorRelayerNotControl);
        return;
    }
    if (target == nullptr)
    {
        ctxt.throwError(kTQExecErrorRelayerLayer);
        return;
    }
    TQStack *t_stack = control->getStackObject();
    TQCard *t_card = CardOfPart(t_stack, part);
    // No relation written is taken as "before", checks included.
    if (relation == kTQRelayerNone)
        relation = kTQRelayerBefore;
    if ((relation == kTQRelayerFront || relation == kTQRelayerBack) && !IsCardOrGroup(target))
    {
        ctxt.throwError(kTQExecErrorRelayerTarget);
        return;
    }
    if ((relation == kTQRelayerBefore || relation == kTQRelayerAfter) && !target->isControl())
    {
        ctxt.throwError(kTQExecErrorRelayerNeedsControl);
        return;
    }
    if (t_card == nullptr || target->getStackObject() != t_stack ||
        (target->getType() == kTQObjectTypeCard ? target != t_card : CardOfPart(t_stack, target_part) != t_card))
    {
        ctxt.throwError(kTQExecErrorRelayerOtherCard);
        return;
    }

    TQObject *t_new_owner;
    TQControl *t_anchor;
    if (relation == kTQRelayerBefore || relation == kTQRelayerAfter)
    {
        t_new_owner = LayerOwner(target, t_card);
        t_anchor = relation == kTQRelayerAfter ? ControlAfter(t_new_owner, t_card, target)
                                               : static_cast<TQControl *>(target);
    }
    else
    {
        t_new_owner = target;
        t_anchor = relation == kTQRelayerBack ? FirstControlOf(target) : nullptr;
    }

    if (t_new_owner->getType() == kTQObjectTypeGroup)
        for (TQObject *t_up = t_new_owner; t_up != nullptr && t_up->getType() != kTQObjectTypeCard;
             t_up = t_up->getOwner())
            if (t_up == control)
            {
                ctxt.throwError(kTQExecErrorRelayerIntoItself);
                return;
            }

    TQControl *t_control = static_cast<TQControl *>(control);
    TQObject *t_old_owner = LayerOwner(control, t_card);
    if (t_old_owner == t_new_owner)
    {
        if (t_anchor == t_control)
            return;
        if (t_new_owner->getType() == kTQObjectTypeGroup)
            static_cast<TQGroup *>(t_new_owner)->relayerChild(t_control, t_anchor);
        else
            t_card->moveControlBefore(t_control, t_anchor);
        return;
    }

    TQObjectHandle *t_control_handle = control->getHandle() != nullptr ? control->getHandle()->retain() : nullptr;
    TQObjectHandle *t_owner_handle = t_new_owner->getHandle() != nullptr ? t_new_owner->getHandle()->retain() : nullptr;
    TQObjectHandle *t_anchor_handle =
        t_anchor != nullptr && t_anchor->getHandle() != nullptr ? t_anchor->getHandle()->retain() : nullptr;
    bool t_card_focus = (t_card->getState() & kTQObjectStateFocused) != 0;
    TQControl *t_key_focus = t_card_focus ? t_card->getKeyFocusedControl() : nullptr;
    if (t_card_focus)
        t_card->focusOut();

    bool t_exists = t_control_handle != nullptr && t_control_handle->get() != nullptr && t_owner_handle != nullptr &&
                    t_owner_handle->get() != nullptr &&
                    (t_anchor == nullptr ||
                     (t_anchor_handle != nullptr && t_anchor_handle->get() != nullptr &&
                      LayerOwner(t_anchor, t_card) == t_new_owner));
    if (t_exists)
    {
        if (t_old_owner->getType() == kTQObjectTypeGroup)
            static_cast<TQGroup *>(t_old_owner)->removeChild(t_control);
        else
            t_card->removeControlEntry(t_control);
        if (t_new_owner->getType() == kTQObjectTypeGroup)
            static_cast<TQGroup *>(t_new_owner)->insertChild(t_control, t_anchor);
        else
            t_card->insertControlBefore(t_control, t_anchor);
    }
    else
        ctxt.throwError(kTQExecErrorRelayerGone);

    if (t_card_focus && t_key_focus != nullptr && t_key_focus->getHandle() != nullptr)
        t_card->focusFirstControl(t_key_focus);
    for (TQObjectHandle *t_handle : {t_control_handle, t_owner_handle, t_anchor_handle})
        if (t_handle != nullptr)
            t_handle->release();
}

TQStack *TQExecRunningStack(TQExecContext &ctxt)
{
    TQObject *t_object = RunningObject(ctxt);
    return t_object != nullptr ? t_object->getStackObject() : nullptr;
}

bool TQResultIsEmpty()
{
    if (TQresult == nullptr || TQresult->isEmpty())
        return true;
    // A cleared result holds nothing at all.
    TQValueRef t_value = TQresult->getValue();
    return t_value == nullptr || t_value == kTQNull;
}
