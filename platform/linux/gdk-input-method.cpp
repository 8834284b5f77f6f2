// The input method's signals as the dispatch's input-method calls: GTK's
// UTF-8 text becomes the engine's, its cursor in characters code units.

#include "platform/linux/gdk-input-method.h"

#include "engine/objects/messages/dispatch.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstring>

namespace
{

// Null when the text cannot be made.
TQStringRef EngineText(const char *utf8)
{
    if (utf8 == nullptr)
        utf8 = "";
    TQStringRef t_text = nullptr;
    if (!TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(utf8), uindex_t(strlen(utf8)),
                                 kTQStringEncodingUTF8, false, t_text))
        return nullptr;
    return t_text;
}

}  // namespace

void TQGdkInputMethodCommit(const char *text)
{
    if (g_dispatch == nullptr)
        return;
    if (TQStringRef t_text = EngineText(text))
    {
        g_dispatch->inputMethodCommit(t_text);
        TQValueRelease(t_text);
    }
}

void TQGdkInputMethodPreeditStart()
{
    if (g_dispatch != nullptr)
        g_dispatch->inputMethodBeginComposition();
}

void TQGdkInputMethodPreeditChanged(const char *text, int32_t cursor)
{
    if (g_dispatch == nullptr)
        return;
    TQStringRef t_text = EngineText(text);
    if (t_text == nullptr)
        return;
    uindex_t t_length = TQStringGetLength(t_text), t_unit = 0;
    for (int32_t n = 0; n < cursor && t_unit < t_length; n++)
        t_unit += TQStringIsValidSurrogatePair(t_text, t_unit) ? 2 : 1;
    g_dispatch->inputMethodCompose(t_text, t_unit);
    TQValueRelease(t_text);
}

void TQGdkInputMethodPreeditEnd()
{
    if (g_dispatch != nullptr)
        g_dispatch->inputMethodEndComposition();
}
