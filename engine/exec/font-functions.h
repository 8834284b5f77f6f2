// Script access to fonts: the fonts, sizes and styles the desktop offers,
// a font's language, text measured in an object's font, and font files
// loaded for the running engine.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQObject;

void TQInterfaceEvalFontNames(TQExecContext &ctxt, TQStringRef type, TQStringRef &r_result);
void TQInterfaceEvalFontStyles(TQExecContext &ctxt, TQStringRef font, uint32_t size, TQStringRef &r_result);
void TQTextEvalFontSizes(TQExecContext &ctxt, TQStringRef font, TQStringRef &r_result);
void TQTextEvalFontLanguage(TQExecContext &ctxt, TQStringRef font, TQNameRef &r_result);
// mode: null, "width", "size" or "bounds" (caseless); unicode takes the
// text's bytes as UTF-16.
void TQInterfaceEvalMeasureText(TQExecContext &ctxt, TQObject *object, uint32_t part, TQStringRef text,
                                TQStringRef mode, bool unicode, TQStringRef &r_result);
// The result is emptied, or says the file could not be loaded or unloaded.
void TQFontsExecStartUsingFont(TQExecContext &ctxt, TQStringRef path, bool globally);
void TQFontsExecStopUsingFont(TQExecContext &ctxt, TQStringRef path);
