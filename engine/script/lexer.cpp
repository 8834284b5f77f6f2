#include "engine/script/lexer.h"

bool TQScriptStringIsSingleToken(TQStringRef text)
{
    (void)text;
    return false;
}
