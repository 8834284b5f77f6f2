// The print loop's card walking: laying cards out on the printer's pages and
// drawing each card area through the context the job device hands out. Every
// operation is bracketed by the job protocol, so outside open printing it is
// a whole job of its own.
#pragma once

#include "engine/runtime/printer.h"

class TQCard;
class TQStack;

// The card's area (the source) drawn into the destination, with no layout.
void TQPrinterPrintCardRegion(TQPrinter &printer, TQCard *card, const TQRectangle &source,
                              const TQRectangle &destination);
void TQPrinterPrintCardsInLayout(TQPrinter &printer, TQCard *start, uint32_t count, const TQRectangle &area,
                                 bool marked_only);

// A null area prints the card's rectangle less the default stack's scroll.
void TQPrinterPrintCard(TQPrinter &printer, TQCard *card, const TQRectangle *area);
// Count cards of the stack from its current card.
void TQPrinterPrintCards(TQPrinter &printer, TQStack *stack, uint32_t count, const TQRectangle *area);
// Every (or every marked) card of the stack from its current card.
void TQPrinterPrintStackCards(TQPrinter &printer, TQStack *stack, bool marked_only, const TQRectangle *area);
void TQPrinterPrintCardInto(TQPrinter &printer, TQCard *card, const TQRectangle &source,
                            const TQRectangle &destination);

// The default job title: the default stack's label, else its name, as UTF-8
// (free() it); null without a default stack.
char *TQPrinterCopyDefaultJobTitle();
