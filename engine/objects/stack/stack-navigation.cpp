// The card operations of a stack that step, sort and mark its cards, and the
// open in a window mode: in a platform window, or headless.
#include "engine/objects/card/card-data.h"
#include "engine/objects/card/card.h"
#include "engine/objects/group/group.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-ref.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack-placement.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/redraw.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/run-loop.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/parameter.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstdio>
#include <cfloat>
#include <initializer_list>
#include <vector>

namespace
{

constexpr uint32_t kSortBinary = 8;
constexpr uint32_t kSortNumeric = 9;
constexpr uint32_t kSortDateTime = 11;
constexpr uint32_t kSortDescending = 13;

TQObject *NextCard(TQObject *card)
{
    return static_cast<TQObject *>(card->next());
}

struct SortKey
{
    TQObject *card;
    TQStringRef text;
    double number;
};

// Makes the stack the default stack while it works.
class DefaultStackScope
{
public:
    explicit DefaultStackScope(TQStack *stack) : m_saved(g_default_stack != nullptr ? g_default_stack->retain() : nullptr)
    {
        TQObjectHandleAssign(g_default_stack, stack);
    }
    ~DefaultStackScope()
    {
        if (g_default_stack != nullptr)
            g_default_stack->release();
        g_default_stack = m_saved;
    }
    DefaultStackScope(const DefaultStackScope &) = delete;
    DefaultStackScope &operator=(const DefaultStackScope &) = delete;

private:
    TQObjectHandle *m_saved;
};

}  // namespace

uint32_t TQStack::countCards() const
{
    uint32_t t_count = 0;
    TQObject *t_card = getCards();
    if (t_card != nullptr)
        do
        {
            t_count++;
            t_card = NextCard(t_card);
        } while (t_card != getCards());
    return t_count;
}

void TQStack::showCards(TQExecContext &ctxt, uint32_t count)
{
    if (count == 0 || m_current_card == nullptr)
        return;
    bool t_marked_only = (getState() & kTQStackStateMarkedOnly) != 0;
    setState(false, kTQStackStateMarkedOnly);
    TQObject *t_card = m_current_card;
    uint32_t t_shown = 0;
    uint32_t t_passed = 0;
    uint32_t t_total = countCards();
    while (t_shown < count)
    {
        if (g_ui_driver != nullptr && g_ui_driver->abortKeyPressed())
        {
            ctxt.throwError(kTQExecErrorLoopAborted);
            break;
        }
        t_card = NextCard(t_card);
        // A round without one card that passes would never end.
        if (++t_passed > t_total && t_shown == 0)
            break;
        if (t_marked_only && !static_cast<TQCard *>(t_card)->getMark())
            continue;
        if ((getState() & kTQStackStateClosing) == 0)
            (void)setCurrentCard(t_card, true, false);
        t_shown++;
    }
    if (t_marked_only)
        setState(true, kTQStackStateMarkedOnly);
}

void TQStack::sortCards(TQExecContext &ctxt, uint32_t direction, uint32_t type, TQExpression *key, bool marked_only)
{
    if (m_cards == nullptr)
        return;
    endBackgroundEditing();
    DefaultStackScope t_scope(this);
    std::vector<SortKey> t_keys;
    TQObject *t_current = m_current_card;
    TQObject *t_card = m_current_card != nullptr ? m_current_card : m_cards;
    TQObject *t_first = t_card;
    bool t_ok = true;
    do
    {
        SortKey t_key{t_card, nullptr, 0.0};
        if (marked_only && !static_cast<TQCard *>(t_card)->getMark())
        {
            t_key.number = DBL_MAX;
            t_key.text = TQValueRetain(kTQEmptyString);
        }
        else
        {
            // The key sees the card as the current card, without messages.
            // Without a key every card's is empty: the order stays.
            m_current_card = t_card;
            if (key != nullptr)
                t_ok = ctxt.evalAsString(key, 0, t_key.text);
            else
                t_key.text = TQValueRetain(kTQEmptyString);
            m_current_card = t_current;
            if (!t_ok)
                break;
            if (type == kSortDateTime)
            {
                // Dates compare as their seconds; what reads as no date
                // sorts after the dates.
                TQValueRef t_seconds = nullptr;
                bool t_date = ctxt.convertDateTime(t_key.text, 0, 0, 5, 0, t_seconds) &&
                              ctxt.convertToReal(t_seconds, t_key.number);
                if (t_seconds != nullptr)
                    TQValueRelease(t_seconds);
                if (!t_date)
                {
                    ctxt.status = kTQExecStatusNormal;
                    t_key.number = DBL_MAX;
                }
            }
            else if (type == kSortNumeric)
            {
                if (!ctxt.convertToReal(t_key.text, t_key.number))
                {
                    // Keys that are no number sort after the numbers.
                    ctxt.status = kTQExecStatusNormal;
                    t_key.number = DBL_MAX;
                }
            }
        }
        t_keys.push_back(t_key);
        t_card = NextCard(t_card);
    } while (t_card != t_first);

    if (t_ok)
    {
        TQStringCompareOption t_option = type == kSortBinary        ? kTQStringCompareExact
                                         : ctxt.getCaseSensitive() ? kTQStringCompareExact
                                                                   : kTQStringCompareCaseless;
        bool t_numeric = type == kSortNumeric || type == kSortDateTime;
        bool t_descending = direction == kSortDescending;
        std::stable_sort(t_keys.begin(), t_keys.end(), [&](const SortKey &a, const SortKey &b) {
            if (t_numeric)
                return t_descending ? a.number > b.number : a.number < b.number;
            // An unmarked card's empty text still sorts last.
            if (marked_only)
            {
                bool t_a_last = !static_cast<TQCard *>(a.card)->getMark();
                bool t_b_last = !static_cast<TQCard *>(b.card)->getMark();
                if (t_a_last != t_b_last)
                    return t_b_last;
            }
            int32_t t_order = TQStringCompareTo(a.text, b.text, t_option);
            return t_descending ? t_order > 0 : t_order < 0;
        });
        for (SortKey &t_key : t_keys)
            t_key.card->removeFromList(m_cards);
        for (SortKey &t_key : t_keys)
            t_key.card->appendToList(m_cards);
        if ((getState() & kTQStackStateClosing) == 0)
            (void)setCurrentCard(m_cards, true, false);
        setState(true, kTQStackStateTitleStale);
    }
    for (SortKey &t_key : t_keys)
        TQValueRelease(t_key.text);
}

void TQStack::markCardsWhere(TQExecContext &ctxt, TQExpression *condition, bool mark)
{
    if (m_cards == nullptr)
        return;
    TQObject *t_current = m_current_card;
    TQObject *t_card = m_cards;
    do
    {
        bool t_holds = true;
        if (condition != nullptr)
        {
            m_current_card = t_card;
            bool t_ok = ctxt.evalAsBoolean(condition, 0, t_holds);
            m_current_card = t_current;
            if (!t_ok)
                return;
        }
        if (t_holds)
            static_cast<TQCard *>(t_card)->setMark(mark);
        t_card = NextCard(t_card);
    } while (t_card != m_cards);
}

bool TQStack::openInMode(int32_t mode)
{
    // Windows need the platform's table and a desktop driver.
    if (!g_no_ui && g_ui_driver != nullptr && TQStackPlatformSeamIsInstalled())
        return openInMode(getRect(), mode, nullptr, 0, 0);
    if (mode == kTQWindowModeClosed || mode == kTQWindowModeDefault)
    {
        int32_t t_hinted = getHintedMode();
        if (t_hinted != kTQWindowModeClosed)
            mode = t_hinted;
        else if (m_window_mode != kTQWindowModeClosed)
            mode = m_window_mode;
        else
            mode = getCantModify() ? kTQWindowModeToplevelLocked : kTQWindowModeToplevel;
    }
    m_window_mode = mode;
    if (getOpenCount() == 0)
        return openHeadless();
    // Open without having been shown (a new stack's open, or held for its
    // substacks): being gone to shows it, so it joins the front.
    g_open_stacks.add(this);
    return true;
}

bool TQStack::openInMode(const TQRectangle &rect, int32_t mode, TQStack *parent, int32_t position, int32_t alignment)
{
    if ((getState() & (kTQStackStateOpening | kTQStackStateClosing | kTQStackStateBeingDeleted)) != 0)
        return true;
    g_stacks_to_destroy.remove(this);
    if (mode == kTQWindowModeClosed || mode == kTQWindowModeDefault)
    {
        if (getOpenCount() != 0 && m_window_mode != kTQWindowModeClosed)
            mode = m_window_mode;
        else
            mode = getHintedMode() != 0 ? getHintedMode() : 1;
    }
    if (mode == kTQWindowModeToplevel && (getCantModify() || (m_menu_byte & kTQStackMenuLockedToplevel) != 0))
        mode = kTQWindowModeToplevelLocked;

    bool t_saved_lock = g_lockmessages;
    if (getOpenCount() != 0)
    {
        if (mode == m_window_mode && parent == nullptr)
        {
            if ((getState() & kTQStackStateIconic) != 0)
            {
                g_ui_driver->uniconifyWindow(m_window);
                setIconified(false);
            }
            else if (m_window != 0)
                g_ui_driver->raiseWindow(m_window);
            g_open_stacks.bringToTop(this);
            if ((getFlags() & kTQStackFlagDynamicPaths) != 0)
                TQObjectHandleAssign(g_dynamic_path_object, m_current_card);
            return true;
        }
        // Reopened in another mode: closed without a word, opened anew.
        g_lockmessages = true;
        close();
        g_lockmessages = t_saved_lock;
    }
    if (m_window != 0 && (mode != m_window_mode || parent != nullptr))
        destroyWindow();
    m_window_mode = mode;
    m_open_position = position;
    m_open_alignment = alignment;
    if (parent != nullptr)
        TQObjectHandleAssign(m_attached_stack, parent);
    TQStack *t_parent = getAttachedStack();

    if (!ensureCard())
    {
        g_lockmessages = t_saved_lock;
        return false;
    }
    (void)ensureWindow();
    TQObject::open();

    TQStackPlacement t_placement{};
    t_placement.stack = getRect();
    t_placement.given = rect;
    t_placement.mode = mode;
    t_placement.position = position;
    // Menus fit the working area of the display holding the rectangle's
    // centre.
    const TQDisplay *t_display = g_ui_driver->findDisplayForRect(
        TQRectangle{int16_t(rect.x + rect.width / 2), int16_t(rect.y + rect.height / 2), 1, 1});
    t_placement.work_top = t_display != nullptr ? t_display->workarea.y : 0;
    t_placement.work_height = t_display != nullptr ? t_display->workarea.height : g_ui_driver->getHeight();
    t_placement.has_parent = t_parent != nullptr;
    if (t_parent != nullptr)
    {
        t_placement.parent_width = t_parent->getRect().width;
        t_placement.parent_height = t_parent->getRect().height;
    }
    t_placement.windows_look = g_lookandfeel == 5;
    t_placement.menu_item_offset = m_menu_item_offset;
    if (mode == kTQWindowModePopup && position != 1)
    {
        if (g_mouse_stack != nullptr)
            t_placement.mouse = {int16_t(g_mouse_stack->getRect().x + g_mouse_x),
                                 int16_t(g_mouse_stack->getRect().y + g_mouse_y)};
        else
            g_ui_driver->queryMouse(t_placement.mouse.x, t_placement.mouse.y);
    }
    TQRectangle t_placed = TQStackPlaceForMode(t_placement);
    if (mode == kTQWindowModeToplevel || mode == kTQWindowModeToplevelLocked)
        TQObjectHandleAssign(g_chosen_default_stack, this);
    if (t_placed.x != getRect().x || t_placed.y != getRect().y || t_placed.width != getRect().width ||
        t_placed.height != getRect().height)
        TQObject::setRect(t_placed);

    g_screen_lock_count++;
    TQPlatformApplyWindowAttributes(this);
    g_open_stacks.add(this);
    m_current_card->open();
    fitCurrentCard();
    g_screen_lock_count--;
    if ((getState() & kTQStackStateMoved) == 0)
    {
        TQRectangle t_bounded = getRect();
        bool t_title = (getFlags() & kTQStackFlagDecorationsExplicit) == 0 || (m_decorations & 1) != 0;
        g_ui_driver->boundRect(t_bounded, t_title, uint32_t(mode));
        if (t_bounded.x != getRect().x || t_bounded.y != getRect().y)
            TQObject::setRect(t_bounded);
    }

    setState(true, kTQStackStateOpening);
    if ((getFlags() & kTQStackFlagDynamicPaths) != 0)
        TQObjectHandleAssign(g_dynamic_path_object, m_current_card);
    TQObject *t_card = m_current_card;
    bool t_ok = TQStackSendOpeningMessages(this, true);
    if (mode == kTQWindowModePulldown || mode == kTQWindowModePopup || mode == kTQWindowModeCascade ||
        (mode == kTQWindowModeOption && g_lookandfeel != 5))
        fitMenuOntoDisplay(rect, mode);
    setState(true, kTQStackStateSyncingRect);
    TQPlatformSyncWindowRect(this);
    setState(false, kTQStackStateSyncingRect);
    if (!t_ok && m_current_card == t_card)
    {
        setState(false, kTQStackStateHasFocus | kTQStackStateOpening);
        dirtyAll();
        g_lockmessages = t_saved_lock;
        return false;
    }
    if ((mode == kTQWindowModeToplevel || mode == kTQWindowModeToplevelLocked) &&
        (m_menu_byte & kTQStackMenuLockedToplevel) == 0 && m_current_card != nullptr)
        g_recent_cards.addCard(static_cast<TQCard *>(m_current_card));
    if (getOpenCount() != 0 && (getFlags() & kTQObjectFlagVisible) != 0 && m_window != 0)
    {
        invalidateTitle();
        updateWindowTitle();
        TQPlatformSetWindowOpacity(this, TQStackGetWindowOpacityByte(getOpacity()));
        TQPlatformShowStackWindow(this);
        dirtyAll();
    }

    t_card = m_current_card;
    t_ok = TQStackSendOpeningMessages(this, false) || m_current_card != t_card;
    setState(false, kTQStackStateOpening);
    g_lockmessages = t_saved_lock;
    if (!t_ok)
        return false;
    if (mode == kTQWindowModeModal || mode == kTQWindowModeSheet)
        return runModalLoop();
    return true;
}

void TQStack::fitMenuOntoDisplay(const TQRectangle &given, int32_t mode)
{
    bool t_scrolling = (m_menu_byte & kTQStackMenuScrolling) != 0;
    if (t_scrolling && m_menu_full_height == 0)
        m_menu_full_height = getRect().height;
    TQRectangle t_rect = getRect();
    const TQDisplay *t_display = g_ui_driver->findDisplayForRect(
        TQRectangle{int16_t(t_rect.x + t_rect.width / 2), int16_t(t_rect.y + t_rect.height / 2), 1, 1});
    if (t_display == nullptr)
        return;
    TQMenuFit t_fit = TQStackFitMenu(t_rect, given, mode, t_display->workarea, t_scrolling);
    if (t_fit.rect.x != t_rect.x || t_fit.rect.y != t_rect.y || t_fit.rect.height != t_rect.height)
        TQObject::setRect(t_fit.rect);
    if (t_fit.limit_height)
    {
        m_min_height = t_fit.rect.height;
        m_max_height = t_fit.rect.height;
    }
}

bool TQStack::runModalLoop()
{
    while (getOpenCount() != 0 && (m_window_mode == kTQWindowModeModal || m_window_mode == kTQWindowModeSheet) &&
           !g_quit)
    {
        TQEngineResetScriptState(true);
        if ((g_pending_actions & kTQPendingActionWindowUpdates) != 0)
            TQEngineDoPendingActions(kTQPendingActionWindowUpdates);
        g_ui_driver->dispatchUserSignals();
        if (g_ui_driver->wait(10.0, true, true) && !g_quit)
        {
            if (TQExecErrors != nullptr)
                TQExecErrors->addCode(kTQExecErrorInterrupted, 0, 0);
            close();
            return false;
        }
    }
    if (getOpenCount() == 0)
        m_window_mode = kTQWindowModeClosed;
    return true;
}

// Sends the message with the numbers as its parameters.
void SendWithNumbers(TQObject *target, TQNameRef message, std::initializer_list<int32_t> numbers)
{
    if (target == nullptr)
        return;
    TQParameter *t_first = nullptr;
    TQParameter **t_link = &t_first;
    for (int32_t t_number : numbers)
    {
        TQNumberRef t_value = nullptr;
        bool t_made = TQNumberCreateWithInteger(t_number, t_value) && TQParameterCreate(t_value, *t_link);
        if (t_value != nullptr)
            TQValueRelease(t_value);
        if (!t_made)
        {
            TQParameterFreeChain(t_first);
            return;
        }
        t_link = &(*t_link)->next;
    }
    (void)TQObjectSendMessage(target, message, t_first, true, false, false);
    TQParameterFreeChain(t_first);
}

void TQStack::refreshScaledFonts()
{
    TQObject *t_owner = getOwner();
    (void)updateFont(t_owner != nullptr ? t_owner->getFont() : nullptr, true);
    if (getCurrentCard() != nullptr)
        getCurrentCard()->toolChanged(getEffectiveTool(this));
    dirtyAll();
}

void TQStack::recreateWindow()
{
    if (getOpenCount() == 0 || m_window == 0 || (getState() & kTQStackStateClosing) != 0)
        return;
    bool t_visible = (getFlags() & kTQObjectFlagVisible) != 0;
    if (t_visible)
        TQPlatformHideStackWindow(this);
    destroyWindow();
    static const int32_t kModeOfStyle[] = {kTQWindowModeToplevel, kTQWindowModeModeless, kTQWindowModePalette,
                                           kTQWindowModeModal,    kTQWindowModeSheet,    kTQWindowModeToplevel,
                                           kTQWindowModeToplevel, kTQWindowModeToplevel};
    uint32_t t_style = getFlags() & kTQStackFlagStyleMask;
    if (t_style != 0)
        m_window_mode = kModeOfStyle[t_style];
    g_screen_lock_count++;
    bool t_made = ensureWindow();
    if (t_made)
    {
        TQPlatformApplyWindowAttributes(this);
        setState(true, kTQStackStateSyncingRect);
        TQPlatformSyncWindowRect(this);
        setState(false, kTQStackStateSyncingRect);
    }
    g_screen_lock_count--;
    invalidateTitle();
    if (!t_made || !t_visible)
        return;
    updateWindowTitle();
    TQPlatformSetWindowOpacity(this, TQStackGetWindowOpacityByte(getOpacity()));
    TQPlatformShowStackWindow(this);
    windowReshaped(true);
    dirtyAll();
}

void TQStack::restyleWindow()
{
    if (getOpenCount() == 0 || m_window == 0)
        return;
    m_window_mode = kTQWindowModeToplevel;
    recreateWindow();
}

void TQStack::windowMovedOrResized(const TQRectangle &previous, bool messages)
{
    if (TQRedrawIsScreenLocked() || (getState() & kTQStackStateSyncingRect) != 0)
        return;
    TQRectangle t_rect = getRect();
    if (m_current_card != nullptr)
    {
        TQRectangle t_card = m_current_card->getRect();
        TQRectangle t_fitted = getCardRect();
        // In full screen the stack keeps its size and the whole window was
        // redrawn; the card still covers the window.
        bool t_fullscreen = isFullscreen() || TQPlatformIsStackFullscreen(this);
        if (t_card.width != t_fitted.width || t_card.height != t_fitted.height)
        {
            g_screen_lock_count++;
            fitCurrentCard();
            if (!t_fullscreen)
                SendWithNumbers(m_current_card, kTQResizeStackName,
                                {t_rect.width, int32_t(t_rect.height) + m_scroll, t_card.width,
                                 std::max(int32_t(t_card.height) - m_scroll, 0)});
            g_screen_lock_count--;
            if (!t_fullscreen)
                redrawExposedArea(t_card.width, t_card.height);
        }
    }
    if ((t_rect.x != previous.x || t_rect.y != previous.y) && messages)
    {
        setState(true, kTQStackStateMoved);
        SendWithNumbers(m_current_card, kTQMoveStackName, {t_rect.x, t_rect.y});
    }
}

bool TQStackSendOpeningMessages(TQStack *stack, bool before)
{
    TQCard *t_card = static_cast<TQCard *>(stack->getCurrentCard());
    if (t_card == nullptr)
        return true;
    bool t_ok = TQObjectSendMessage(t_card, before ? kTQPreOpenStackName : kTQOpenStackName, nullptr, true, false,
                                    false) != kTQMessageStatusError;
    if (t_ok && stack->getCurrentCard() == t_card)
        t_ok = t_card->openBackgrounds(before, nullptr) &&
               TQObjectSendMessage(t_card, before ? kTQPreOpenCardName : kTQOpenCardName, nullptr, true, false,
                                   false) != kTQMessageStatusError &&
               t_card->openCardGroups(before);
    return t_ok;
}

bool TQStack::ungroup(TQObject *object)
{
    TQCard *t_card = static_cast<TQCard *>(m_current_card);
    if (t_card == nullptr || object == nullptr || object->getType() != kTQObjectTypeGroup)
        return false;
    TQGroup *t_group = static_cast<TQGroup *>(object);
    TQObjectRef *t_entry = t_card->findObjectEntry(t_group);
    if (t_entry == nullptr)
        return false;
    // The children go where the group was in the layer order.
    TQControl *t_anchor = t_entry->nextRef() != t_card->getObjects()
                              ? static_cast<TQControl *>(t_entry->nextRef()->getObject())
                              : nullptr;
    t_card->removeControlEntry(t_group);
    TQControl *t_children = t_group->getFirstChild();
    t_group->setChildren(nullptr);
    while (t_children != nullptr)
    {
        TQControl *t_child = t_children;
        t_child->removeFromList(t_children);
        TQObject *t_same = findInIdCache(t_child->getId());
        if (t_same != nullptr && t_same != t_child && t_same->getType() == t_child->getType())
        {
            fprintf(stderr, "ERROR: found duplicate id %u\n", t_child->getId());
            t_child->setId(allocateObjectId());
        }
        if (!t_child->isInIdCache())
            addToIdCache(t_child);
        t_card->insertControlBefore(t_child, t_anchor);
    }
    t_group->setOwner(this);
    return true;
}
