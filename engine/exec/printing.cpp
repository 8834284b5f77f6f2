#include "engine/exec/printing.h"

#include "engine/exec/dialogs.h"
#include "engine/exec/global-settings.h"
#include "engine/objects/card/card-printing.h"
#include "engine/objects/card/card.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/custom-printer.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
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
    return static_cast<TQStack *>(g_default_stack != nullptr ? g_default_stack->get() : nullptr);
}

TQWindowId DialogOwner()
{
    TQStack *t_stack = DefaultStack();
    return t_stack != nullptr && g_ui_driver != nullptr ? g_ui_driver->getWindowId(t_stack->getWindow()) : 0;
}

bool UseSystemDialogs()
{
    return g_systemprintselector;
}

const TQPrinterSeam kSeam = {TQPrinterCopyDefaultJobTitle, DialogOwner, UseSystemDialogs};

TQFontTable *DispatchFontTable()
{
    return g_dispatch != nullptr ? g_dispatch->getFontTable() : nullptr;
}

// A printer made for an output format, current while its job runs.
TQPrinter *s_format_printer = nullptr;

// The system printer becomes current again.
void ReturnToSystemPrinter()
{
    delete s_format_printer;
    s_format_printer = nullptr;
}

// The printing check, then the stack must be open; the result is emptied
// before anything draws.
bool CanDraw(TQExecContext &ctxt, TQStack *stack)
{
    if (!TQExecContextCheckSecurityPrinting(ctxt))
        return false;
    if (stack == nullptr || stack->getOpenCount() == 0)
    {
        ctxt.throwError(kTQExecErrorPrintStackNotOpen);
        return false;
    }
    TQResultSetEmpty(ctxt);
    return TQPrintingGetCurrentPrinter() != nullptr;
}

// The busy cursor shows while the pages are made, unless it shows already.
class BusyWhilePrinting
{
public:
    explicit BusyWhilePrinting(TQStack *stack) : m_stack(stack), m_shown(!g_busy)
    {
        if (m_shown)
            TQCursorShowBusy(m_stack, false);
    }
    ~BusyWhilePrinting()
    {
        if (m_shown)
            TQCursorHideBusy(m_stack, false);
    }
    BusyWhilePrinting(const BusyWhilePrinting &) = delete;
    BusyWhilePrinting &operator=(const BusyWhilePrinting &) = delete;

private:
    TQStack *m_stack;
    bool m_shown;
};

// The printing check and the open stack, then the work on the current
// printer with the busy cursor showing.
template <typename Work>
void ProducePages(TQExecContext &ctxt, TQStack *stack, Work work)
{
    if (!CanDraw(ctxt, stack))
        return;
    BusyWhilePrinting t_busy(stack);
    work(*TQPrintingGetCurrentPrinter());
}

TQStack *StackOfCard(TQCard *card)
{
    return card != nullptr ? card->getStackObject() : DefaultStack();
}

TQCard *CardOrCurrent(TQCard *card)
{
    if (card != nullptr)
        return card;
    TQStack *t_stack = DefaultStack();
    return t_stack != nullptr ? static_cast<TQCard *>(t_stack->getCurrentCard()) : nullptr;
}

TQRectangle AreaOf(const TQPoint &from, const TQPoint &to)
{
    return {from.x, from.y, uint16_t(to.x - from.x), uint16_t(to.y - from.y)};
}

void Bookmark(TQExecContext &ctxt, TQStringRef title, const TQPoint *at, uint32_t level, bool closed)
{
    TQPrinter *t_printer = TQPrintingGetCurrentPrinter();
    if (!CanDraw(ctxt, DefaultStack()))
        return;
    char *t_utf8 = nullptr;
    if (!TQStringConvertToUTF8String(title, t_utf8))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQPoint t_at = at != nullptr ? *at : TQPoint{0, 0};
    t_printer->openPrinting();
    t_printer->printBookmark(t_utf8, t_at.x, t_at.y, int32_t(level), closed);
    t_printer->closePrinting();
    TQMemoryDeallocate(t_utf8);
}

}  // namespace

TQPrinter *TQPrintingGetCurrentPrinter()
{
    return s_format_printer != nullptr ? s_format_printer : g_printer;
}

void TQPrintingReleaseFormatPrinter()
{
    ReturnToSystemPrinter();
}

void TQPrintingInstallSeam()
{
    TQPrinterSetSeam(&kSeam);
    TQCustomPrinterSetFontTableSeam(DispatchFontTable);
}

bool TQPrintingMergeRange(int32_t &x_count, TQPrinterPageRange *&x_ranges, int32_t first, int32_t last)
{
    if (first > last)
    {
        int32_t t_swap = first;
        first = last;
        last = t_swap;
    }
    int32_t t_count = x_count > 0 ? x_count : 0;
    // Ranges wholly before the new one, then those it meets, then the rest.
    int32_t t_start = 0;
    while (t_start < t_count && int64_t(x_ranges[t_start].last) + 1 < first)
        t_start += 1;
    int32_t t_end = t_start;
    while (t_end < t_count && x_ranges[t_end].first <= int64_t(last) + 1)
    {
        if (x_ranges[t_end].first < first)
            first = x_ranges[t_end].first;
        if (x_ranges[t_end].last > last)
            last = x_ranges[t_end].last;
        t_end += 1;
    }
    int32_t t_new_count = t_count - (t_end - t_start) + 1;
    if (t_new_count > t_count)
    {
        void *t_grown = realloc(x_ranges, sizeof(TQPrinterPageRange) * size_t(t_new_count));
        if (t_grown == nullptr)
            return false;
        x_ranges = static_cast<TQPrinterPageRange *>(t_grown);
    }
    memmove(x_ranges + t_start + 1, x_ranges + t_end, sizeof(TQPrinterPageRange) * size_t(t_count - t_end));
    x_ranges[t_start] = {first, last};
    x_count = t_new_count;
    return true;
}

void TQPrintingExecOpenPrinting(TQExecContext &ctxt)
{
    TQPrinter *t_printer = TQPrintingGetCurrentPrinter();
    if (!TQExecContextCheckSecurityPrinting(ctxt) || t_printer == nullptr)
        return;
    t_printer->openPrinting();
}

void TQPrintingExecOpenPrintingWithDialog(TQExecContext &ctxt, bool sheet)
{
    TQPrinter *t_printer = TQPrintingGetCurrentPrinter();
    if (t_printer == nullptr)
        return;
    const char *t_answer = t_printer->choosePrinter(sheet);
    if (*t_answer != '\0')
    {
        TQResultSetCString(ctxt, "Cancel");
        return;
    }
    TQResultSetEmpty(ctxt);
    TQPrintingExecOpenPrinting(ctxt);
}

namespace
{

void AnswerPrintDialog(TQExecContext &ctxt, bool sheet, bool page_setup)
{
    TQStringRef t_answer = nullptr;
    if (g_systemprintselector && g_ui_driver != nullptr && g_ui_driver->hasFeature(3))
    {
        TQPrinter *t_printer = TQPrintingGetCurrentPrinter();
        const char *t_text = t_printer == nullptr ? "unable to open dialog"
                             : page_setup         ? t_printer->choosePaper(sheet)
                                                  : t_printer->choosePrinter(sheet);
        if (!TQStringCreateWithCString(t_text, t_answer))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
    }
    else
    {
        bool t_found = false;
        if (!TQDialogRunAnswerStack(ctxt, page_setup ? "Page Setup Dialog" : "Print Dialog",
                                    page_setup ? "pagesetup" : "printer", sheet, nullptr, 0, t_found, t_answer))
            return;
        // Nothing was shown, so nothing was set up: an empty answer would
        // read as done.
        if (!t_found)
        {
            TQValueRelease(t_answer);
            ctxt.clearIt();
            TQResultSetCString(ctxt, "Cancel");
            return;
        }
    }
    ctxt.setIt(t_answer);
    if (TQStringIsEmpty(t_answer))
        TQResultSetEmpty(ctxt);
    else
        TQResultSetCString(ctxt, "Cancel");
    TQValueRelease(t_answer);
}

}  // namespace

void TQPrintingExecAnswerPrinter(TQExecContext &ctxt, bool sheet)
{
    AnswerPrintDialog(ctxt, sheet, false);
}

void TQPrintingExecAnswerPageSetup(TQExecContext &ctxt, bool sheet)
{
    AnswerPrintDialog(ctxt, sheet, true);
}

void TQPrintingExecOpenPrintingToDestination(TQExecContext &ctxt, TQNameRef format, TQStringRef path,
                                             TQArrayRef options)
{
    // The format's printer writes a file.
    if (!TQExecContextCheckSecurityPrinting(ctxt) || !TQExecContextCheckSecurityDisk(ctxt))
        return;
    TQPrinter *t_printer = nullptr;
    if (!TQPrinterCreateForFormat(TQNameGetString(format), path, options, TQPrintingGetCurrentPrinter(), t_printer))
    {
        ctxt.throwError(kTQExecErrorNoPrinterForFormat);
        return;
    }
    // A job still open on an earlier format printer ends with it.
    if (s_format_printer != nullptr)
        s_format_printer->resetPrinting();
    ReturnToSystemPrinter();
    s_format_printer = t_printer;
    t_printer->openPrinting();
}

void TQPrintingExecClosePrinting(TQExecContext &)
{
    TQPrinter *t_printer = TQPrintingGetCurrentPrinter();
    if (t_printer == nullptr)
        return;
    t_printer->closePrinting();
    if (t_printer->m_job_depth == 0 && t_printer == s_format_printer)
        ReturnToSystemPrinter();
}

void TQPrintingExecCancelPrinting(TQExecContext &)
{
    TQPrinter *t_printer = TQPrintingGetCurrentPrinter();
    if (t_printer == nullptr)
        return;
    t_printer->cancelPrinting();
    if (t_printer == s_format_printer)
        ReturnToSystemPrinter();
}

void TQPrintingExecResetPrinting(TQExecContext &)
{
    TQPrinter *t_printer = TQPrintingGetCurrentPrinter();
    if (t_printer == nullptr)
        return;
    t_printer->resetPrinting();
    if (t_printer == s_format_printer)
        ReturnToSystemPrinter();
}

void TQPrintingExecPrintBreak(TQExecContext &ctxt)
{
    ProducePages(ctxt, DefaultStack(), [](TQPrinter &printer) {
        printer.openPrinting();
        printer.printBreak();
        printer.closePrinting();
    });
}

void TQPrintingExecPrintAnchor(TQExecContext &ctxt, TQStringRef name, const TQPoint &at)
{
    if (!CanDraw(ctxt, DefaultStack()))
        return;
    char *t_utf8 = nullptr;
    if (!TQStringConvertToUTF8String(name, t_utf8))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQPrinter *t_printer = TQPrintingGetCurrentPrinter();
    t_printer->openPrinting();
    t_printer->printAnchor(t_utf8, at.x, at.y);
    t_printer->closePrinting();
    TQMemoryDeallocate(t_utf8);
}

void TQPrintingExecPrintLink(TQExecContext &ctxt, int32_t type, TQStringRef target, const TQRectangle &area)
{
    if (!CanDraw(ctxt, DefaultStack()))
        return;
    char *t_utf8 = nullptr;
    if (!TQStringConvertToUTF8String(target, t_utf8))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQPrinter *t_printer = TQPrintingGetCurrentPrinter();
    t_printer->openPrinting();
    t_printer->printLink(t_utf8, area, type);
    t_printer->closePrinting();
    TQMemoryDeallocate(t_utf8);
}

void TQPrintingExecPrintBookmark(TQExecContext &ctxt, TQStringRef title, const TQPoint *at, uint32_t level, bool closed)
{
    Bookmark(ctxt, title, at, level, closed);
}

void TQPrintingExecPrintUnicodeBookmark(TQExecContext &ctxt, TQDataRef title, const TQPoint *at, uint32_t level,
                                        bool closed)
{
    TQStringRef t_title = nullptr;
    if (!TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(TQDataGetBytePtr(title)),
                                 TQDataGetLength(title) / 2, t_title))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    Bookmark(ctxt, t_title, at, level, closed);
    TQValueRelease(t_title);
}

void TQPrintingExecPrintAllCards(TQExecContext &ctxt, TQStack *stack, bool marked_only)
{
    TQStack *t_stack = stack != nullptr ? stack : DefaultStack();
    ProducePages(ctxt, t_stack, [&](TQPrinter &printer) {
        TQPrinterPrintStackCards(printer, t_stack, marked_only, nullptr);
    });
}

void TQPrintingExecPrintAllCardsArea(TQExecContext &ctxt, TQStack *stack, bool marked_only, const TQPoint &from,
                                     const TQPoint &to)
{
    TQStack *t_stack = stack != nullptr ? stack : DefaultStack();
    TQRectangle t_area = AreaOf(from, to);
    ProducePages(ctxt, t_stack, [&](TQPrinter &printer) {
        TQPrinterPrintStackCards(printer, t_stack, marked_only, &t_area);
    });
}

void TQPrintingExecPrintSomeCards(TQExecContext &ctxt, int32_t count)
{
    TQStack *t_stack = DefaultStack();
    ProducePages(ctxt, t_stack, [&](TQPrinter &printer) {
        if (count > 0)
            TQPrinterPrintCards(printer, t_stack, uint32_t(count), nullptr);
    });
}

void TQPrintingExecPrintSomeCardsArea(TQExecContext &ctxt, int32_t count, const TQPoint &from, const TQPoint &to)
{
    TQStack *t_stack = DefaultStack();
    TQRectangle t_area = AreaOf(from, to);
    ProducePages(ctxt, t_stack, [&](TQPrinter &printer) {
        if (count > 0)
            TQPrinterPrintCards(printer, t_stack, uint32_t(count), &t_area);
    });
}

void TQPrintingExecPrintCard(TQExecContext &ctxt, TQCard *card)
{
    TQCard *t_card = CardOrCurrent(card);
    ProducePages(ctxt, StackOfCard(t_card), [&](TQPrinter &printer) { TQPrinterPrintCard(printer, t_card, nullptr); });
}

void TQPrintingExecPrintCardArea(TQExecContext &ctxt, TQCard *card, const TQPoint &from, const TQPoint &to)
{
    TQCard *t_card = CardOrCurrent(card);
    TQRectangle t_area = AreaOf(from, to);
    ProducePages(ctxt, StackOfCard(t_card), [&](TQPrinter &printer) { TQPrinterPrintCard(printer, t_card, &t_area); });
}

void TQPrintingExecPrintCardIntoRect(TQExecContext &ctxt, TQCard *card, const TQRectangle &destination)
{
    TQCard *t_card = CardOrCurrent(card);
    ProducePages(ctxt, StackOfCard(t_card), [&](TQPrinter &printer) {
        if (t_card != nullptr)
            TQPrinterPrintCardInto(printer, t_card, t_card->getRect(), destination);
    });
}

void TQPrintingExecPrintCardAreaIntoRect(TQExecContext &ctxt, TQCard *card, const TQPoint &from, const TQPoint &to,
                                         const TQRectangle &destination)
{
    TQCard *t_card = CardOrCurrent(card);
    ProducePages(ctxt, StackOfCard(t_card), [&](TQPrinter &printer) {
        TQPrinterPrintCardInto(printer, t_card, AreaOf(from, to), destination);
    });
}
