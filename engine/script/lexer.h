// What the engine asks of the script language's lexer.
#pragma once

#include "foundation/value.h"

// Whether the text is exactly one script token. The lexer does not exist
// yet, so no text is known to be one.
bool TQScriptStringIsSingleToken(TQStringRef text);
