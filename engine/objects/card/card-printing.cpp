// The print loop's card walking: cards laid out on the printer's pages.
#include "engine/objects/card/card-printing.h"
#include "engine/objects/media/player.h"

#include "engine/objects/card/card.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/script-state.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstdlib>
#include <cstring>

namespace
{

TQStack *DefaultStack()
{
    TQObject *t_object = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    return static_cast<TQStack *>(t_object);
}

// Moves on at least one card in the stack's ring. With marked_only it skips unmarked cards but
// halts at stop, marked or not, so the walk ends even when no card is marked: from A in an
// unmarked ring A, B, C with stop A it answers A.
TQCard *NextCard(TQCard *card, bool marked_only, TQCard *stop)
{
    TQCard *t_card = card;
    do
    {
        t_card = static_cast<TQCard *>(t_card->next());
    } while (marked_only && t_card != stop && !t_card->getMark());
    return t_card;
}

// Goes to the card with messages locked; the stack's card changes only.
void GoQuietly(TQStack *stack, TQObject *card)
{
    if (stack == nullptr || card == nullptr || stack->getCurrentCard() == card)
        return;
    bool t_old = g_lockmessages;
    g_lockmessages = true;
    (void)stack->setCurrentCard(card, false, false);
    // Puts back the earlier value instead of false, because the layout loop calls this with
    // messages already locked.
    g_lockmessages = t_old;
}

// Printing goes to the cards it draws and back with the window unchanged:
// the card switches' redraw of the whole window is dropped on the way back.
class QuietVisit
{
public:
    QuietVisit(TQStack *stack, TQObject *home) : m_stack(stack), m_home(home)
    {
        // Nothing is held without both a stack and a card to come back to.
        m_holding = stack != nullptr && home != nullptr && stack->holdWindowUpdate(m_held);
    }
    ~QuietVisit()
    {
        // The held update is restored only if a card switch took place, the stack is back on its
        // home card and it is open. Users must therefore go home before the object leaves scope;
        // otherwise the held region is just destroyed.
        if (m_holding && m_visited && m_stack->getCurrentCard() == m_home && m_stack->getOpenCount() != 0)
            m_stack->restoreWindowUpdate(m_held);
        else if (m_held != nullptr)
            TQRegionDestroy(m_held);
    }
    // A copy would destroy the same held region a second time.
    QuietVisit(const QuietVisit &) = delete;
    QuietVisit &operator=(const QuietVisit &) = delete;

    void go(TQObject *card)
    {
        // Staying on the current card is no visit, and the destructor then has nothing to restore.
        if (m_stack != nullptr && card != nullptr && card != m_stack->getCurrentCard())
            m_visited = true;
        GoQuietly(m_stack, card);
    }

private:
    TQStack *m_stack;
    TQObject *m_home;
    TQRegionRef m_held = nullptr;
    bool m_holding = false;
    bool m_visited = false;
};

// The part of the card below the scroll offset. A card at y 0 with height 400 and scroll 30 gives
// y 30 and height 370. A scroll of the full height or more gives height 0, where an unsigned
// subtraction would wrap.
TQRectangle ScrolledCardArea(TQCard *card)
{
    TQRectangle t_area = card->getRect();
    TQStack *t_default = DefaultStack();
    int32_t t_scroll = t_default != nullptr ? t_default->getScroll() : 0;
    t_area.y = int16_t(t_area.y + t_scroll);
    t_area.height = uint16_t(int32_t(t_area.height) > t_scroll ? int32_t(t_area.height) - t_scroll : 0);
    return t_area;
}

// Turns position and size into left, top, right and bottom: x 10 with width 100 gives 10 and 110.
// The sums are made in double, out of reach of 16-bit overflow.
void ToDoubles(const TQRectangle &rect, double r_values[4])
{
    r_values[0] = rect.x;
    r_values[1] = rect.y;
    r_values[2] = double(rect.x) + rect.width;
    r_values[3] = double(rect.y) + rect.height;
}

}  // namespace

// Draws the source part of one card into the destination on the current page, making it the
// stack's current card meanwhile. Does nothing unless a job is running and the page is in range.
void TQPrinterPrintCardRegion(TQPrinter &printer, TQCard *card, const TQRectangle &source,
                              const TQRectangle &destination)
{
    if (!printer.isJobRunning() || !printer.isPageInRange() || printer.m_job_device == nullptr || card == nullptr)
        return;
    TQStack *t_stack = card->getStackObject();
    TQObject *t_was = t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
    QuietVisit t_visit(t_stack, t_was);
    t_visit.go(card);

    double t_source[4], t_destination[4];
    ToDoubles(source, t_source);
    ToDoubles(destination, t_destination);
    TQDrawContext *t_context = nullptr;
    printer.handleDeviceResult(printer.m_job_device->beginRegion(t_source, t_destination, t_context));
    if (t_context != nullptr)
        TQPlayerListUpdateForStack(t_stack, t_context);
    // Checked again because the device's answer has been handled since the first test. endRegion
    // is called only for a region that gave a context.
    if (printer.isJobRunning() && t_context != nullptr)
    {
        card->draw(t_context, source);
        if (printer.m_card_borders)
            card->drawBorder(t_context, source, 1);
        printer.handleDeviceResult(printer.m_job_device->endRegion(t_context));
    }
    // Done on both paths, so the stack's players do not keep the print context after the region
    // has ended.
    TQPlayerListUpdateForStack(t_stack, nullptr);
    // Must come before t_visit is destroyed, which restores the window's update only on the home
    // card.
    t_visit.go(t_was);
}

void TQPrinterPrintCardsInLayout(TQPrinter &printer, TQCard *start, uint32_t count, const TQRectangle &area,
                                 bool marked_only)
{
    if (start == nullptr)
        return;
    TQStack *t_stack = start->getStackObject();
    TQObject *t_was = t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
    // Spans the whole loop. Each card is current before TQPrinterPrintCardRegion is called, so the
    // visit made there switches nothing, and the window's update is settled once at the end.
    QuietVisit t_visit(t_stack, t_was);
    bool t_old_lock = g_lockmessages;
    g_lockmessages = true;
    TQCard *t_card = start;
    // A job that fails or is cancelled leaves the remaining cards unprinted.
    while (count > 0 && printer.m_job_status == kTQPrinterJobStatusOk)
    {
        t_visit.go(t_card);
        TQRectangle t_cell;
        // A true answer means the cell belongs on a new page, so the running page is ended before
        // the card is drawn into it.
        if (printer.layoutNextCell(area.width, area.height, t_cell) && printer.isJobRunning())
            printer.endPage();
        TQPrinterPrintCardRegion(printer, t_card, area, t_cell);
        t_card = NextCard(t_card, marked_only, start);
        count -= 1;
    }
    t_visit.go(t_was);
    g_lockmessages = t_old_lock;
}

void TQPrinterPrintCard(TQPrinter &printer, TQCard *card, const TQRectangle *area)
{
    printer.openPrinting();
    if (printer.isJobRunning() && card != nullptr)
        TQPrinterPrintCardsInLayout(printer, card, 1, area != nullptr ? *area : ScrolledCardArea(card), false);
    // Closes on every path, matching openPrinting even when no job came to run.
    printer.closePrinting();
}

// Starts at the stack's current card and wraps round the ring: a count of 5 in a stack of 3 cards,
// starting at the first, prints 1, 2, 3, 1, 2.
void TQPrinterPrintCards(TQPrinter &printer, TQStack *stack, uint32_t count, const TQRectangle *area)
{
    printer.openPrinting();
    TQCard *t_start = stack != nullptr ? static_cast<TQCard *>(stack->getCurrentCard()) : nullptr;
    if (printer.isJobRunning() && t_start != nullptr)
        TQPrinterPrintCardsInLayout(printer, t_start, count, area != nullptr ? *area : ScrolledCardArea(t_start),
                                    false);
    printer.closePrinting();
}

// Prints each card once, or each marked one, beginning at the current card. The cards are counted
// first because the layout loop stops by count and not by position.
void TQPrinterPrintStackCards(TQPrinter &printer, TQStack *stack, bool marked_only, const TQRectangle *area)
{
    printer.openPrinting();
    TQCard *t_start = stack != nullptr ? static_cast<TQCard *>(stack->getCurrentCard()) : nullptr;
    if (printer.isJobRunning() && t_start != nullptr)
    {
        uint32_t t_count = 0;
        TQCard *t_first = static_cast<TQCard *>(stack->getCards());
        TQCard *t_card = t_first;
        do
        {
            if (!marked_only || t_card->getMark())
                t_count += 1;
            t_card = static_cast<TQCard *>(t_card->next());
        } while (t_card != t_first);
        // An unmarked current card is not printed, so the start moves to the next marked one. With
        // A and C marked and B current, the count is 2 and the order is C, then A. If none is
        // marked the start stays, but the count is 0.
        if (marked_only && !t_start->getMark())
            t_start = NextCard(t_start, true, t_start);
        if (t_count > 0)
            TQPrinterPrintCardsInLayout(printer, t_start, t_count, area != nullptr ? *area : t_start->getRect(),
                                        marked_only);
    }
    printer.closePrinting();
}

void TQPrinterPrintCardInto(TQPrinter &printer, TQCard *card, const TQRectangle &source,
                            const TQRectangle &destination)
{
    printer.openPrinting();
    // The checks for a running job and a null card are made in there, so both simply print
    // nothing.
    TQPrinterPrintCardRegion(printer, card, source, destination);
    printer.closePrinting();
}

// Answers the default stack's label, or its name when the label is empty, as UTF-8 text for the
// caller to keep. Null when there is no default stack or the conversion fails.
char *TQPrinterCopyDefaultJobTitle()
{
    TQStack *t_stack = DefaultStack();
    if (t_stack == nullptr)
        return nullptr;
    TQStringRef t_title = t_stack->getLabel();
    if (t_title == nullptr || TQStringIsEmpty(t_title))
        t_title = t_stack->getName() != nullptr ? TQNameGetString(t_stack->getName()) : kTQEmptyString;
    char *t_utf8 = nullptr;
    if (!TQStringConvertToUTF8String(t_title, t_utf8))
        return nullptr;
    return t_utf8;
}
