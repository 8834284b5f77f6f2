// The script's printing vocabulary over the current printer: opening,
// filling, closing, cancelling and resetting a job; the print properties'
// value types (the destination and the page ranges) live beside the property
// accessors.
#pragma once

#include "engine/runtime/printer.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQStack;
class TQCard;

// The printer the print commands and properties work on: the system printer
// unless open printing to a format made another. Null before engine open.
TQPrinter *TQPrintingGetCurrentPrinter();
// Wires the printer to the layers above the runtime (job title, dialog
// owner, the system print selector).
void TQPrintingInstallSeam();
// Destroys a format printer left current (engine close).
void TQPrintingReleaseFormatPrinter();

// Page ranges merged into an ascending, disjoint list: a range that overlaps
// or touches one already there is joined to it. r_ranges grows with malloc;
// false when out of memory.
[[nodiscard]] bool TQPrintingMergeRange(int32_t &x_count, TQPrinterPageRange *&x_ranges, int32_t first, int32_t last);

void TQPrintingExecOpenPrinting(TQExecContext &ctxt);
void TQPrintingExecOpenPrintingWithDialog(TQExecContext &ctxt, bool sheet);
// The printer's own dialog when the system print selector is on and the
// driver has one, else the dialog stack "Print Dialog" ("Page Setup
// Dialog"). "it" is the dialog's answer: empty when done, any text when
// cancelled, which puts "Cancel" into the result.
void TQPrintingExecAnswerPrinter(TQExecContext &ctxt, bool sheet);
void TQPrintingExecAnswerPageSetup(TQExecContext &ctxt, bool sheet);
void TQPrintingExecOpenPrintingToDestination(TQExecContext &ctxt, TQNameRef format, TQStringRef path,
                                             TQArrayRef options);
void TQPrintingExecClosePrinting(TQExecContext &ctxt);
void TQPrintingExecCancelPrinting(TQExecContext &ctxt);
void TQPrintingExecResetPrinting(TQExecContext &ctxt);
void TQPrintingExecPrintBreak(TQExecContext &ctxt);
void TQPrintingExecPrintAnchor(TQExecContext &ctxt, TQStringRef name, const TQPoint &at);
// Type 0 none, 1 anchor, 2 url.
void TQPrintingExecPrintLink(TQExecContext &ctxt, int32_t type, TQStringRef target, const TQRectangle &area);
void TQPrintingExecPrintBookmark(TQExecContext &ctxt, TQStringRef title, const TQPoint *at, uint32_t level,
                                 bool closed);
// The title is UTF-16 text in data.
void TQPrintingExecPrintUnicodeBookmark(TQExecContext &ctxt, TQDataRef title, const TQPoint *at, uint32_t level,
                                        bool closed);
// A null stack is the default stack; a null card the default stack's
// current card. Areas are two points: left-top and right-bottom.
void TQPrintingExecPrintAllCards(TQExecContext &ctxt, TQStack *stack, bool marked_only);
void TQPrintingExecPrintAllCardsArea(TQExecContext &ctxt, TQStack *stack, bool marked_only, const TQPoint &from,
                                     const TQPoint &to);
void TQPrintingExecPrintSomeCards(TQExecContext &ctxt, int32_t count);
void TQPrintingExecPrintSomeCardsArea(TQExecContext &ctxt, int32_t count, const TQPoint &from, const TQPoint &to);
void TQPrintingExecPrintCard(TQExecContext &ctxt, TQCard *card);
void TQPrintingExecPrintCardArea(TQExecContext &ctxt, TQCard *card, const TQPoint &from, const TQPoint &to);
void TQPrintingExecPrintCardIntoRect(TQExecContext &ctxt, TQCard *card, const TQRectangle &destination);
void TQPrintingExecPrintCardAreaIntoRect(TQExecContext &ctxt, TQCard *card, const TQPoint &from, const TQPoint &to,
                                         const TQRectangle &destination);
