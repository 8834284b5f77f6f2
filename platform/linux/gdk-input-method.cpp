// The input method's side of a field: its signals arrive while GDK events
// are dispatched, so the field is the engine's active one at that moment.

#include "platform/linux/gdk-input-method.h"

#include "engine/objects/field/field-composition.h"
#include "engine/objects/field/field.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstring>

namespace
{

constexpr uint32_t kNonNativeKeyFlag = 0x1000000;

// The active field and the signal's text; false, with nothing to release,
// when there is no field or the text cannot be made.
bool FieldAndText(const char *utf8, TQField *&r_field, TQStringRef &r_text)
{
    r_field = TQFieldGetActive();
    if (r_field == nullptr)
        return false;
    if (utf8 == nullptr)
        utf8 = "";
    return TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(utf8), uindex_t(strlen(utf8)),
                                   kTQStringEncodingUTF8, false, r_text);
}

}  // namespace

void TQGdkInputMethodCommit(const char *text)
{
    TQField *t_field;
    TQStringRef t_text;
    if (!FieldAndText(text, t_field, t_text))
        return;
    // The committed text takes the place of the composed one.
    (void)t_field->stopComposition(true, false);
    if (TQStringGetLength(t_text) == 1)
    {
        uint32_t t_code = TQStringGetCharAtIndex(t_text, 0);
        if (!TQStringCanBeNative(t_text))
            t_code += kNonNativeKeyFlag;
        TQStack *t_stack = t_field->getStackObject();
        if (g_dispatch != nullptr && t_stack != nullptr && t_stack->hasWindow())
            (void)g_dispatch->windowKeyDown(t_stack->getWindow(), t_text, t_code);
    }
    else
        t_field->insertTypedText(t_text);
    TQValueRelease(t_text);
}

void TQGdkInputMethodPreeditStart()
{
    TQFieldBeginComposition();
}

void TQGdkInputMethodPreeditChanged(const char *text, int32_t cursor)
{
    TQField *t_field;
    TQStringRef t_text;
    if (!FieldAndText(text, t_field, t_text))
        return;
    TQFieldBeginComposition();
    // Typing nothing changes nothing: an emptied preedit is taken out.
    if (TQStringIsEmpty(t_text))
        TQFieldClearComposedText();
    else
        t_field->insertTypedText(t_text);
    // The cursor counts characters; the composed text code units.
    uindex_t t_length = TQStringGetLength(t_text), t_unit = 0;
    for (int32_t n = 0; n < cursor && t_unit < t_length; n++)
        t_unit += TQStringIsValidSurrogatePair(t_text, t_unit) ? 2 : 1;
    TQFieldSetCompositionCursor(int32_t(t_unit));
    TQValueRelease(t_text);
    // The input method's candidates go below the composition's caret.
    TQRectangle t_caret;
    if (g_ui_driver != nullptr && t_field->getCompositionCaretRect(t_caret, -1))
        g_ui_driver->setInputMethodPosition(t_caret.x, int16_t(t_caret.y + t_caret.height));
}

void TQGdkInputMethodPreeditEnd()
{
    TQField *t_field = TQFieldGetActive();
    if (t_field != nullptr)
        (void)t_field->stopComposition(true, false);
}
