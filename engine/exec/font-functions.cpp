#include "engine/exec/font-functions.h"

#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object.h"
#include "engine/render/font-table.h"
#include "engine/render/font.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/text-spans.h"
#include "engine/script/exec-context.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstring>
#include <vector>

namespace
{

// The names that stand for the fonts of the desktop's controls.
const char *const kThemeFontNames = "(Default)\n(Styled Text)\n(Menu)\n(Text)\n(Message)\n(Tooltip)\n(System)";

// A font name may carry a tag after a comma (a character set); the family
// is what comes before it.
bool FamilyOf(TQStringRef font, TQStringRef &r_family)
{
    uindex_t t_comma;
    if (!TQStringFirstIndexOfChar(font, ',', 0, kTQStringCompareExact, t_comma))
        return TQStringCopy(font, r_family);
    return TQStringCopySubstring(font, TQRange{0, t_comma}, r_family);
}

TQFontTable *FontTable()
{
    return g_dispatch != nullptr ? g_dispatch->getFontTable() : nullptr;
}

}  // namespace

void TQInterfaceEvalFontNames(TQExecContext &ctxt, TQStringRef type, TQStringRef &r_result)
{
    TQFontTable *t_table = FontTable();
    TQNameRef t_type = nullptr;
    TQStringRef t_list = nullptr;
    bool t_listed = t_table != nullptr && TQNameCreate(type, t_type) && t_table->listFamilies(t_type, t_list);
    TQValueRelease(t_type);
    if (!t_listed)
    {
        ctxt.throwError(kTQExecErrorFontNamesBadType);
        return;
    }
    bool t_made = TQStringFormat(r_result, "%s\n%@", kThemeFontNames, t_list);
    TQValueRelease(t_list);
    if (!t_made)
        ctxt.throwError(kTQExecErrorFontNamesBadType);
}

void TQTextEvalFontSizes(TQExecContext &ctxt, TQStringRef font, TQStringRef &r_result)
{
    TQFontTable *t_table = FontTable();
    TQStringRef t_family = nullptr;
    bool t_listed = t_table != nullptr && FamilyOf(font, t_family) && t_table->listSizes(t_family, r_result);
    TQValueRelease(t_family);
    if (!t_listed)
        ctxt.throwError(kTQExecErrorFontSizesParameter);
}

void TQInterfaceEvalFontStyles(TQExecContext &ctxt, TQStringRef font, uint32_t size, TQStringRef &r_result)
{
    TQFontTable *t_table = FontTable();
    TQStringRef t_family = nullptr;
    bool t_listed =
        t_table != nullptr && FamilyOf(font, t_family) && t_table->listStyles(t_family, uint16_t(size), r_result);
    TQValueRelease(t_family);
    if (!t_listed)
        ctxt.throwError(kTQExecErrorFontStylesBadSize);
}

void TQTextEvalFontLanguage(TQExecContext &ctxt, TQStringRef font, TQNameRef &r_result)
{
    TQStringRef t_family = nullptr;
    TQNameRef t_name = nullptr;
    bool t_named = g_ui_driver != nullptr && FamilyOf(font, t_family) && TQNameCreate(t_family, t_name);
    TQValueRelease(t_family);
    if (!t_named)
    {
        TQValueRelease(t_name);
        ctxt.throwError(kTQExecErrorFontLanguageParameter);
        return;
    }
    uint8_t t_charset = g_ui_driver->getFontCharset(t_name);
    TQValueRelease(t_name);
    r_result = TQValueRetain(TQLanguageNameFromCharset(t_charset));
}

void TQInterfaceEvalMeasureText(TQExecContext &ctxt, TQObject *object, uint32_t, TQStringRef text, TQStringRef mode,
                                bool unicode, TQStringRef &r_result)
{
    if (object == nullptr)
    {
        ctxt.throwError(kTQExecErrorMeasureTextFailed);
        return;
    }
    TQStringRef t_text = nullptr;
    if (unicode)
    {
        // The text's bytes are UTF-16 units; an odd last byte is dropped.
        uindex_t t_bytes = TQStringGetLength(text);
        std::vector<char_t> t_native(t_bytes);
        TQStringGetNativeChars(text, TQRange{0, t_bytes}, t_native.data());
        std::vector<unichar_t> t_units(t_bytes / 2);
        if (!t_units.empty())
            memcpy(t_units.data(), t_native.data(), t_units.size() * sizeof(unichar_t));
        if (!TQStringCreateWithChars(t_units.data(), uindex_t(t_units.size()), t_text))
        {
            ctxt.throwError(kTQExecErrorMeasureTextFailed);
            return;
        }
    }
    else
        t_text = TQValueRetain(text);
    TQRectangle t_bounds = object->measureText(t_text);
    TQValueRelease(t_text);

    bool t_made;
    if (mode == nullptr || TQStringIsEqualToCString(mode, "width", kTQStringCompareCaseless))
        t_made = TQStringFormat(r_result, "%d", int(t_bounds.width));
    else if (TQStringIsEqualToCString(mode, "size", kTQStringCompareCaseless))
        t_made = TQStringFormat(r_result, "%d,%d", int(t_bounds.width), int(t_bounds.height));
    else if (TQStringIsEqualToCString(mode, "bounds", kTQStringCompareCaseless))
        t_made = TQStringFormat(r_result, "%d,%d,%d,%d", int(t_bounds.x), int(t_bounds.y),
                                int(t_bounds.x) + int(t_bounds.width), int(t_bounds.y) + int(t_bounds.height));
    else
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (!t_made)
        ctxt.throwError(kTQExecErrorMeasureTextFailed);
}

void TQFontsExecStartUsingFont(TQExecContext &ctxt, TQStringRef path, bool globally)
{
    TQStringRef t_resolved = nullptr;
    bool t_loaded = TQSystemResolvePath(path, t_resolved) && TQFontLoadFontFile(t_resolved, globally);
    TQValueRelease(t_resolved);
    if (t_loaded)
        TQResultSetEmpty(ctxt);
    else
        TQResultSetCString(ctxt, "can't load font file");
}

void TQFontsExecStopUsingFont(TQExecContext &ctxt, TQStringRef path)
{
    TQStringRef t_resolved = nullptr;
    bool t_unloaded = TQSystemResolvePath(path, t_resolved) && TQFontUnloadFontFile(t_resolved);
    TQValueRelease(t_resolved);
    if (t_unloaded)
        TQResultSetEmpty(ctxt);
    else
        TQResultSetCString(ctxt, "can't unload font file");
}
