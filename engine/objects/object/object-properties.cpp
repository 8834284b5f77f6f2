// The object table and the object-wide accessors: identity and names,
// script, custom properties, colours and patterns, text attributes, geometry
// and appearance flags.

#include "engine/objects/object/object-properties.h"

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/group/group.h"
#include "engine/objects/messages/behaviors.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/chunk-objects.h"
#include "engine/objects/object/custom-property-sets.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object.h"
#include "engine/objects/object/property-entries.h"
#include "engine/objects/object/property-table.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/redraw.h"
#include "engine/render/text-style.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-text.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/extension-hooks.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/property-ids.h"
#include "foundation/array.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number-text.h"
#include "foundation/string.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// ---- text helpers ----

std::string Native(TQStringRef text)
{
    // A null text reads as an empty one, so the parsers built on this need no null test of their
    // own.
    if (text == nullptr)
        return std::string();
    uindex_t t_length = TQStringGetLength(text);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(text, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

bool EqualsCaseless(const std::string &left, const char *right)
{
    // Only the letters A to Z are folded, without regard to the locale; any other byte has to
    // match exactly.
    size_t t_length = strlen(right);
    if (left.size() != t_length)
        return false;
    for (size_t i = 0; i < t_length; i++)
    {
        char a = left[i], b = right[i];
        if (a >= 'A' && a <= 'Z')
            a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = char(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

bool ParseInteger(const std::string &text, int32_t &r_value)
{
    // The whole text has to be a number: "12" is taken, while "12x" leaves a remainder and is
    // refused, and so is an empty text.
    uindex_t t_remaining = 0;
    return !text.empty() &&
           TQTypeConvertNativeCharsToInteger(reinterpret_cast<const char_t *>(text.data()), uindex_t(text.size()),
                                             false, r_value, t_remaining) &&
           t_remaining == 0;
}

bool MakeString(TQExecContext &ctxt, const std::string &text, TQStringRef &r_text)
{
    // On success the caller owns the text. On failure the context is already marked, so callers
    // may drop the answer.
    if (TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), uindex_t(text.size()), r_text))
        return true;
    ctxt.status = kTQExecStatusError;
    r_text = nullptr;
    return false;
}

// The lines of a text; a final line end adds no empty line.
std::vector<std::string> Lines(TQStringRef text)
{
    std::vector<std::string> t_lines;
    std::string t_text = Native(text);
    size_t t_start = 0;
    while (t_start < t_text.size())
    {
        // "a\n\nb\n" gives three lines: "a", an empty one and "b". The inner empty line counts,
        // which matters where the line number is a slot.
        size_t t_end = t_text.find('\n', t_start);
        if (t_end == std::string::npos)
            t_end = t_text.size();
        t_lines.push_back(t_text.substr(t_start, t_end - t_start));
        t_start = t_end + 1;
    }
    return t_lines;
}

// ---- accessor shapes over (context, object, ...) ----

template <typename T, void (*F)(TQExecContext &, TQObject *, T &)>
void G(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    // The table's rows hold untyped pointers, so the type named here must be the one the caller
    // has storage for; nothing checks it at run time.
    F(ctxt, target.object, *static_cast<T *>(r_native));
}

// As G, for values that depend on the part id, which the layer and number accessors read as a
// card's id.
template <typename T, void (*F)(TQExecContext &, TQObject *, uint32_t, T &)>
void GP(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    F(ctxt, target.object, target.part_id, *static_cast<T *>(r_native));
}

// Getter for an optional value. The pointer comes in aimed at the caller's storage; the accessor
// either writes through it or sets it to null, which says that the object has no value of its own.
template <typename T, void (*F)(TQExecContext &, TQObject *, T *&)>
void GO(TQExecContext &ctxt, const TQPropertyTarget &target, void *&x_native)
{
    T *t_value = static_cast<T *>(x_native);
    F(ctxt, target.object, t_value);
    x_native = t_value;
}

// As G, for a property indexed by a name, such as one element of the text style or one custom
// property set.
template <typename T, void (*F)(TQExecContext &, TQObject *, TQNameRef, T &)>
void GK(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    F(ctxt, target.object, target.index, *static_cast<T *>(r_native));
}

// Getter for a list. The accessor allocates the array and counts its entries. Count and pointer
// start at 0 and null, so an accessor that returns early answers an empty list.
template <typename T, void (*F)(TQExecContext &, TQObject *, uindex_t &, T *&)>
void GC(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t &r_count, void *&r_array)
{
    T *t_values = nullptr;
    r_count = 0;
    F(ctxt, target.object, r_count, t_values);
    r_array = t_values;
}

// Setter counterpart of G: the value is lent as a const reference, so an accessor that keeps it
// has to retain or copy it.
template <typename T, void (*F)(TQExecContext &, TQObject *, const T &)>
void S(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    F(ctxt, target.object, *static_cast<const T *>(native));
}

// Setter counterpart of GP, handing the part id on.
template <typename T, void (*F)(TQExecContext &, TQObject *, uint32_t, const T &)>
void SP(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    F(ctxt, target.object, target.part_id, *static_cast<const T *>(native));
}

// Setter counterpart of GO. The pointer goes through untouched, so a null reaches the accessor,
// which has to treat it as "no own value".
template <typename T, void (*F)(TQExecContext &, TQObject *, const T *)>
void SO(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    F(ctxt, target.object, static_cast<const T *>(native));
}

// Setter counterpart of GK, with the index name before the value.
template <typename T, void (*F)(TQExecContext &, TQObject *, TQNameRef, const T &)>
void SK(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    F(ctxt, target.object, target.index, *static_cast<const T *>(native));
}

// Setter counterpart of GC: the array and its names stay with the caller.
template <typename T, void (*F)(TQExecContext &, TQObject *, uindex_t, const T *)>
void SC(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t count, const void *array)
{
    F(ctxt, target.object, count, static_cast<const T *>(array));
}

// As S, for setters that are methods of the object. The method is a template argument, so each row
// gets a plain function of its own.
template <typename T, void (TQObject::*F)(TQExecContext &, const T &)>
void V(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (target.object->*F)(ctxt, *static_cast<const T *>(native));
}

// As VO's sibling V, but with the value passed as a pointer that may be null.
template <typename T, void (TQObject::*F)(TQExecContext &, const T *)>
void VO(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (target.object->*F)(ctxt, static_cast<const T *>(native));
}

// As V, with the part id in front of the value.
template <typename T, void (TQObject::*F)(TQExecContext &, uint32_t, const T &)>
void VP(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (target.object->*F)(ctxt, target.part_id, *static_cast<const T *>(native));
}

}  // namespace

// ---- value types ----

bool TQTextStyleParse(TQExecContext &ctxt, TQStringRef text, uint16_t &r_style)
{
    // The style word holds the weight in bits 0 to 3, the width in bits 4 to 7 and flags such as
    // italic or underline above them. Items are applied from left to right onto the plain style.
    std::string t_text = Native(text);
    // An empty text gives 0, which stands for no style at all and is kept apart from the plain
    // style.
    if (t_text.empty())
    {
        r_style = 0;
        return true;
    }
    uint16_t t_style = kTQTextStylePlain;
    size_t t_start = 0;
    for (;;)
    {
        size_t t_end = t_text.find(',', t_start);
        if (t_end == std::string::npos)
            t_end = t_text.size();
        size_t t_first = t_start;
        // Spaces are skipped in front of an item but not after it: "bold, italic" is read as two
        // styles, while in "bold ,italic" the first item keeps its space and does not match.
        while (t_first < t_end && t_text[t_first] == ' ')
            t_first++;
        std::string t_item = t_text.substr(t_first, t_end - t_first);
        bool t_known = true;
        // The name count is one past the last index, so it serves as "not found".
        uint32_t t_weight = kTQTextStyleNameCount, t_width = kTQTextStyleNameCount;
        for (uint32_t i = 0; i < kTQTextStyleNameCount; i++)
        {
            if (t_weight == kTQTextStyleNameCount && EqualsCaseless(t_item, kTQTextStyleWeightNames[i]))
                t_weight = i;
            if (t_width == kTQTextStyleNameCount && EqualsCaseless(t_item, kTQTextStyleWidthNames[i]))
                t_width = i;
        }
        // A weight or width replaces the one before it, so the last one given wins; the other bits
        // are kept. A name found in both tables is taken as a weight.
        if (t_weight != kTQTextStyleNameCount)
            t_style = uint16_t((t_style & ~0xF) | t_weight);
        else if (t_width != kTQTextStyleNameCount)
            t_style = uint16_t((t_style & ~0xF0) | (t_width << 4));
        else if (EqualsCaseless(t_item, "oblique"))
            t_style |= kTQTextStyleOblique;
        else if (EqualsCaseless(t_item, "italic"))
            t_style |= kTQTextStyleItalic;
        else if (EqualsCaseless(t_item, "plain") || EqualsCaseless(t_item, "mixed"))
            t_style = kTQTextStylePlain;
        else if (EqualsCaseless(t_item, "box"))
            t_style = uint16_t((t_style | kTQTextStyleBox) & ~kTQTextStyleThreeDBox);
        else if (EqualsCaseless(t_item, "threedbox"))
            t_style = uint16_t((t_style | kTQTextStyleThreeDBox) & ~kTQTextStyleBox);
        else if (EqualsCaseless(t_item, "underline"))
            t_style |= kTQTextStyleUnderline;
        else if (EqualsCaseless(t_item, "strikeout"))
            t_style |= kTQTextStyleStrikeout;
        else if (EqualsCaseless(t_item, "group") || EqualsCaseless(t_item, "link"))
            t_style |= kTQTextStyleLink;
        else
            t_known = false;
        // One unknown item refuses the whole text; r_style has not been written yet and keeps its
        // value.
        if (!t_known)
        {
            ctxt.throwError(kTQExecErrorBadTextStyle);
            return false;
        }
        if (t_end == t_text.size())
            break;
        t_start = t_end + 1;
    }
    r_style = t_style;
    return true;
}

bool TQTextStyleFormat(uint16_t style, TQStringRef &r_text)
{
    std::string t_text;
    // The plain style has a word of its own, while 0 (no style) comes out as an empty text. This
    // is the reverse of how TQTextStyleParse reads the two.
    if (style == kTQTextStylePlain)
        t_text = "plain";
    else if (style != 0)
    {
        auto t_add = [&t_text](const char *name) {
            if (!t_text.empty())
                t_text += ',';
            t_text += name;
        };
        // The usual weight and the usual width are left out, as the parser starts from the plain
        // style.
        if ((style & 0xF) != kTQTextStyleWeightMedium)
            t_add(TQTextStyleWeightName(style & 0xF));
        // Italic hides oblique when both bits are set.
        if ((style & kTQTextStyleItalic) != 0)
            t_add("italic");
        else if ((style & kTQTextStyleOblique) != 0)
            t_add("oblique");
        if ((style & kTQTextStyleBox) != 0)
            t_add("box");
        if ((style & kTQTextStyleThreeDBox) != 0)
            t_add("threedbox");
        if ((style & kTQTextStyleUnderline) != 0)
            t_add("underline");
        if ((style & kTQTextStyleStrikeout) != 0)
            t_add("strikeout");
        if ((style & kTQTextStyleLink) != 0)
            t_add("link");
        if (((style >> 4) & 0xF) != kTQTextStyleWidthNormal)
            t_add(TQTextStyleWidthName((style >> 4) & 0xF));
    }
    return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text.data()), uindex_t(t_text.size()),
                                         r_text);
}

namespace
{

// For value types that own no memory; the descriptions below want a function here.
void FreeNothing(TQExecContext &, void *)
{
}

bool FailFormat(TQExecContext &ctxt)
{
    // Returns false so that it can end an "or" chain: it runs when the formatting before it has
    // failed.
    ctxt.status = kTQExecStatusError;
    return false;
}

bool ParseTextStyle(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    return TQTextStyleParse(ctxt, text, *static_cast<uint16_t *>(r_value));
}

bool FormatTextStyle(TQExecContext &ctxt, const void *value, TQStringRef &r_text)
{
    // The formatter has no context of its own, so its failure is put on the context here.
    return TQTextStyleFormat(*static_cast<const uint16_t *>(value), r_text) || FailFormat(ctxt);
}

bool ParseLayer(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    std::string t_text = Native(text);
    int32_t &r_layer = *static_cast<int32_t *>(r_value);
    // "top" becomes 32767 and "bottom" becomes 1; otherwise the text must be a whole number of at
    // least 0.
    if (EqualsCaseless(t_text, "top"))
        r_layer = 32767;
    else if (EqualsCaseless(t_text, "bottom"))
        r_layer = 1;
    else if (!ParseInteger(t_text, r_layer) || r_layer < 0)
    {
        ctxt.throwError(kTQExecErrorBadLayer);
        return false;
    }
    return true;
}

bool FormatLayer(TQExecContext &ctxt, const void *value, TQStringRef &r_text)
{
    return TQStringFormat(r_text, "%d", *static_cast<const int32_t *>(value)) || FailFormat(ctxt);
}

bool ParseShadow(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    TQShadowValue &r_shadow = *static_cast<TQShadowValue *>(r_value);
    bool t_bool;
    int32_t t_offset;
    // The boolean reading is tried first. A text that is not a boolean but a number within 16 bits
    // is taken as an offset, and is_boolean tells the setter which of the two it got.
    if (TQTypeConvertStringToBool(text, t_bool))
        r_shadow = TQShadowValue{1, uint8_t(t_bool ? 1 : 0), 0};
    else if (ParseInteger(Native(text), t_offset) && t_offset >= -32768 && t_offset <= 32767)
        r_shadow = TQShadowValue{0, 0, int16_t(t_offset)};
    else
    {
        // The error speaks of a boolean even when the text was a number out of range.
        ctxt.throwError(kTQExecErrorNotABoolean);
        return false;
    }
    return true;
}

bool FormatShadow(TQExecContext &ctxt, const void *value, TQStringRef &r_text)
{
    const TQShadowValue &t_shadow = *static_cast<const TQShadowValue *>(value);
    if (t_shadow.is_boolean != 0)
        return TQStringCreateWithCString(t_shadow.boolean != 0 ? "true" : "false", r_text) || FailFormat(ctxt);
    // GetShadow answers the boolean form, so this branch serves values that were built as offsets.
    return TQStringFormat(r_text, "%d", t_shadow.offset) || FailFormat(ctxt);
}

// The values are the object's own flag bits under kAlignMask (0x600): center is 0x200, right 0x400
// and justify both together. The empty name shares 0 with "left".
constexpr TQEnumPropertyTypeEntry kTextAlignNames[] = {
    {"left", 0, 0}, {"center", 512, 0}, {"right", 1024, 0}, {"justify", 1536, 0}, {"", 0, 0}};
// Each value equals its place in the list and is what setInkProperty stores, so the order must not
// change.
constexpr TQEnumPropertyTypeEntry kInkNames[kTQInkCount] = {
    {"clear", 0, 0}, {"srcAnd", 1, 0}, {"srcAndReverse", 2, 0}, {"srcCopy", 3, 0}, {"notSrcAnd", 4, 0},
    {"noop", 5, 0}, {"srcXor", 6, 0}, {"srcOr", 7, 0}, {"notSrcAndReverse", 8, 0}, {"notSrcXor", 9, 0},
    {"reverse", 10, 0}, {"srcOrReverse", 11, 0}, {"notSrcCopy", 12, 0}, {"notSrcOr", 13, 0},
    {"notSrcOrReverse", 14, 0}, {"set", 15, 0}, {"srcBic", 16, 0}, {"notSrcBic", 17, 0}, {"blend", 18, 0},
    {"addpin", 19, 0}, {"addOver", 20, 0}, {"subPin", 21, 0}, {"transparent", 22, 0}, {"addMax", 23, 0},
    {"subOver", 24, 0}, {"adMin", 25, 0}, {"blendClear", 26, 0}, {"blendSrc", 27, 0}, {"blendDst", 28, 0},
    {"blendSrcOver", 29, 0}, {"blendDstOver", 30, 0}, {"blendSrcIn", 31, 0}, {"blendDstIn", 32, 0},
    {"blendSrcOut", 33, 0}, {"blendDstOut", 34, 0}, {"blendSrcAtop", 35, 0}, {"blendDstAtop", 36, 0},
    {"blendXor", 37, 0}, {"blendPlus", 38, 0}, {"blendMultiply", 39, 0}, {"blendScreen", 40, 0},
    {"blendOverlay", 41, 0}, {"blendDarken", 42, 0}, {"blendLighten", 43, 0}, {"blendDodge", 44, 0},
    {"blendBurn", 45, 0}, {"blendHardLight", 46, 0}, {"blendSoftLight", 47, 0}, {"blendDifference", 48, 0},
    {"blendExclusion", 49, 0}};
// GetEncoding answers 1 for an object whose font bits include 0x40 and 0 otherwise.
constexpr TQEnumPropertyTypeEntry kEncodingNames[] = {{"native", 0, 0}, {"unicode", 1, 0}};
// 0 is the unset theme, spelled as an empty text; GetEffectiveTheme climbs past it to the owners.
constexpr TQEnumPropertyTypeEntry kThemeNames[] = {{"", 0, 0}, {"native", 1, 0}, {"legacy", 2, 0}};
// The values run from 0 to 22 in step with the list; 23, the count given to the type below, has to
// follow any change here.
constexpr TQEnumPropertyTypeEntry kControlTypeNames[] = {
    {"", 0, 0}, {"button", 1, 0}, {"checkbox", 2, 0}, {"radiobutton", 3, 0}, {"tabbutton", 4, 0},
    {"tabpane", 5, 0}, {"label", 6, 0}, {"inputfield", 7, 0}, {"list", 8, 0}, {"menu", 9, 0},
    {"menuitem", 10, 0}, {"optionmenu", 11, 0}, {"pulldownmenu", 12, 0}, {"combobox", 13, 0},
    {"popupmenu", 14, 0}, {"progressbar", 15, 0}, {"richtext", 16, 0}, {"scrollbar", 17, 0}, {"slider", 18, 0},
    {"spinarrows", 19, 0}, {"tooltip", 20, 0}, {"window", 21, 0}, {"messagebox", 22, 0}};
// GetScriptStatus answers with these numbers: 3 for a script that failed to parse, 1 for one not
// parsed yet and 0 otherwise.
constexpr TQEnumPropertyTypeEntry kScriptStatusNames[] = {
    {"compiled", 0, 0}, {"uncompiled", 1, 0}, {"warning", 2, 0}, {"error", 3, 0}};

}  // namespace

// The size must match the type that the parse and format functions cast to, here int32_t, since
// they see nothing but an untyped pointer.
const TQCustomPropertyType kTQInterfaceLayerType = {"Interface.Layer", sizeof(int32_t), ParseLayer, FormatLayer,
                                                    FreeNothing};
const TQCustomPropertyType kTQInterfaceTextStyleType = {"Interface.TextStyle", sizeof(uint16_t), ParseTextStyle,
                                                        FormatTextStyle, FreeNothing};
const TQCustomPropertyType kTQInterfaceShadowType = {"Interface.Shadow", sizeof(TQShadowValue), ParseShadow,
                                                     FormatShadow, FreeNothing};
// The second member is the number of entries in the list and must be kept equal to it.
const TQEnumPropertyType kTQInterfaceTextAlignType = {"Interface.TextAlign", 5, kTextAlignNames};
const TQEnumPropertyType kTQInterfaceInkNamesType = {"Interface.InkNames", kTQInkCount, kInkNames};
const TQEnumPropertyType kTQInterfaceEncodingType = {"Interface.Encoding", 2, kEncodingNames};
const TQEnumPropertyType kTQInterfaceThemeType = {"Interface.Theme", 3, kThemeNames};
const TQEnumPropertyType kTQInterfaceControlTypeType = {"Interface.ControlType", 23, kControlTypeNames};
const TQEnumPropertyType kTQInterfaceScriptStatusType = {"Interface.ScriptStatus", 4, kScriptStatusNames};

// ---- the object's setters ----

void TQObject::redrawIfOpenControl()
{
    // Closed objects and those that are no controls (cards, stacks) are left alone, so setters may
    // call this without a test of their own.
    if (m_open_count != 0 && isControl())
        static_cast<TQControl *>(this)->layerRedrawAll();
}

// Raised along with an object's change bits and shared by all objects, so one look tells whether
// some object has changes waiting.
bool g_property_changes_pending = false;

void TQObject::signalPropertyChanged(uint32_t property_id)
{
    // Bit 0 of m_change_bits says that somebody wants to hear of changes; without it nothing is
    // recorded. Switching the current custom property set is not reported either.
    if (property_id == kTQPropertyCustomPropertySet || (m_change_bits & 1) == 0)
        return;
    // Bit 1 stands for "a property changed". It does not say which, so several changes before the
    // next delivery fall together.
    m_change_bits |= 2;
    g_property_changes_pending = true;
}

void TQObject::notifyChange(uint8_t kinds)
{
    if ((m_change_bits & 1) == 0)
        return;
    // The mask 0x7E keeps the caller from touching bit 0, which says whether changes are wanted,
    // and bit 7. The new kinds are added to those already waiting.
    m_change_bits |= uint8_t(kinds & 0x7E);
    g_property_changes_pending = true;
}

void TQObject::takeNewFontAttributes()
{
    // A substack computes its font for the change and lets it go again.
    const bool t_substack = getType() == kTQObjectTypeStack && getOwner() != nullptr;
    // Other closed objects have no font to update, so the new attributes are just kept.
    if (m_open_count == 0 && !t_substack)
        return;
    // True when the font exists just for this comparison; it has to be let go again, or a closed
    // substack would go on holding it.
    const bool t_temporary = m_open_count == 0 && m_font == nullptr;
    const bool t_changed = updateFont(nullptr, false);
    if (t_temporary)
        releaseFont();
    // No redraw when the attributes lead to the same font, or when nothing is open to be drawn.
    if (!t_changed || m_open_count == 0)
        return;
    // A control redraws its own area. For a card or a stack the whole stack is marked, since what
    // it contains may inherit the font.
    if (isControl())
        static_cast<TQControl *>(this)->layerRedrawAll();
    else if (TQStack *t_stack = getStackObject())
        t_stack->dirtyAll();
}

TQStringRef TQObject::getColorName(uint16_t index) const
{
    uint16_t t_slot;
    // Null both when the slot has no colour and when its colour was given by numbers. The name is
    // lent and not retained, so callers that keep it must retain it.
    if (!getColorSlot(index, t_slot) || m_color_names == nullptr)
        return nullptr;
    return m_color_names[t_slot];
}

void TQObject::setIdProperty(TQExecContext &ctxt, const uint32_t &id)
{
    // Asking for the current id, for 0, or on an object without an owner changes nothing and
    // raises no error.
    if (id == m_id || id == 0 || getOwner() == nullptr)
        return;
    TQStack *t_stack = getStackObject();
    if (t_stack == nullptr)
        return;
    if (t_stack->isEditingBackground())
    {
        ctxt.throwError(kTQExecErrorIdWhileEditing);
        return;
    }
    if (t_stack != this)
    {
        // An id above the stack's own is taken without a search and lifts the stack's id to the
        // same value. With the stack at 1010, asking for 1020 sets both; asking for 1005 first
        // looks for a card or control that has it.
        if (id > t_stack->getId())
            t_stack->setId(id);
        else if (t_stack->findCardById(id) != nullptr || t_stack->findControlById(kTQObjectTypeAnyControl, id) != nullptr)
        {
            ctxt.throwErrorWithNumber(kTQExecErrorIdInUse, id);
            return;
        }
    }
    // The card's reference names the control by id.
    TQObject *t_owner = getOwner();
    // Only a card keeps such entries here; a control inside a group has the group as its owner and
    // needs no change.
    if (t_owner->getType() == kTQObjectTypeCard)
    {
        TQObjectRef *t_entry = static_cast<TQCard *>(t_owner)->findObjectEntry(this);
        if (t_entry != nullptr)
            t_entry->setId(id);
    }
    // Must come before m_id changes: the cache finds the entry by hashing the object's current id,
    // and under the new id it would look in the wrong slots.
    if (isInIdCache() && t_stack != this)
        t_stack->removeFromIdCache(this);
    uint32_t t_old = m_id;
    m_id = id;
    // Sent last, so a script handling it sees the object under its new id; both ids go along.
    TQObjectSendMessageWithTwoIntegers(this, kTQIdChangedName, int32_t(t_old), int32_t(id));
}

void TQObject::setNameProperty(TQExecContext &ctxt, const TQStringRef &name)
{
    TQStringRef t_text = nullptr;
    TQNameRef t_name = nullptr;
    // Works on a copy, since the caller's text may be shared. Line ends become underscores, so
    // "a\nb" is stored as "a_b" and a name stays on one line.
    if (!TQStringMutableCopy(name != nullptr ? name : kTQEmptyString, t_text) ||
        !TQStringFindAndReplaceChar(t_text, '\n', '_', kTQStringCompareExact) || !TQNameCreate(t_text, t_name))
    {
        if (t_text != nullptr)
            TQValueRelease(t_text);
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQValueRelease(t_text);
    // Retained because setName may let go of the old name, which the message below still needs.
    TQNameRef t_old = m_name != nullptr ? TQValueRetain(m_name) : TQValueRetain(kTQEmptyName);
    // Compared exactly, so a change of case alone is stored and reported too.
    if (!TQNameIsEqualTo(t_old, t_name, kTQStringCompareExact))
    {
        setName(t_name);
        TQObjectSendMessageWithTwoStrings(this, kTQNameChangedName, TQNameGetString(t_old),
                                          TQNameGetString(t_name));
    }
    TQValueRelease(t_old);
    TQValueRelease(t_name);
    redrawIfOpenControl();
}

void TQObject::setPixelSlot(TQExecContext &ctxt, uint16_t slot, const uint32_t *pixel)
{
    if (pixel == nullptr)
        return;
    // Red sits in the low byte of the pixel, then green, then blue. Multiplying by 257 spreads 8
    // bits evenly over 16: 0xFF becomes 0xFFFF and 0x80 becomes 0x8080. PixelOf takes the high
    // bytes back out.
    TQObjectColor t_color{uint16_t((*pixel & 0xFF) * 257), uint16_t(((*pixel >> 8) & 0xFF) * 257),
                          uint16_t(((*pixel >> 16) & 0xFF) * 257)};
    uint16_t t_slot;
    // The slot is looked up first and added only when missing, so a colour set again reuses its
    // place.
    if (!getColorSlot(slot, t_slot) && !addColorSlot(slot, t_slot))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    m_colors[t_slot] = t_color;
    // The old name described the old colour; left in place, it would be read back instead of the
    // new numbers.
    if (m_color_names[t_slot] != nullptr)
        TQValueRelease(m_color_names[t_slot]);
    m_color_names[t_slot] = nullptr;
    redrawIfOpenControl();
}

void TQObject::setColorSlot(TQExecContext &ctxt, uint16_t slot, const TQNamedColor &color)
{
    // An empty name asks for the slot's colour to be removed, while a null name means a colour
    // given by numbers alone. The two must not be confused.
    bool t_remove = color.name != nullptr && TQStringIsEmpty(color.name);
    if (t_remove)
    {
        uint16_t t_slot;
        // Removing a colour that is not there is no error.
        if (getColorSlot(slot, t_slot))
            removeColorSlot(slot, t_slot);
    }
    else if (!setColor(slot, TQObjectColor{color.red, color.green, color.blue}, color.name))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    redrawIfOpenControl();
}

void TQObject::setPatternSlot(TQExecContext &ctxt, uint16_t slot, const uint32_t *id)
{
    uint16_t t_slot;
    // Both a null and 0 remove the pattern; the slot's colour is not touched.
    if (id == nullptr || *id == 0)
    {
        if (getPatternSlot(slot, t_slot))
            removePatternSlot(slot, t_slot);
    }
    else
    {
        if (!getPatternSlot(slot, t_slot) && !addPatternSlot(slot, t_slot))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        // Numbers up to 164 name the built-in patterns and are stored 136 higher: 1 becomes 137
        // and 164 becomes 300. PatternNumber turns them back for reading.
        m_patterns[t_slot].id = *id <= 164 ? *id + 136 : *id;
        // An open object holds the pattern of the id it now has.
        TQPattern *t_old = static_cast<TQPattern *>(m_patterns[t_slot].reference);
        releasePattern(t_old);
        // A closed object stores just the id and holds no pattern.
        m_patterns[t_slot].reference = getOpenCount() != 0 ? holdPattern(m_patterns[t_slot].id) : nullptr;
        // A slot shows either a pattern or a colour: setting the pattern drops the colour of the
        // same slot.
        if (getColorSlot(slot, t_slot))
            removeColorSlot(slot, t_slot);
    }
    redrawIfOpenControl();
}

void TQObject::setTextHeightProperty(TQExecContext &, const uint16_t *height)
{
    // 0 stands for "no own height", which GetTextHeight answers as no value.
    m_text_height = height != nullptr ? *height : 0;
    redrawIfOpenControl();
}

void TQObject::setTextFontProperty(TQExecContext &ctxt, const TQStringRef &font)
{
    // Only the font name: a comma starts the rest, which is dropped.
    TQStringRef t_font = font != nullptr ? font : kTQEmptyString;
    uindex_t t_comma;
    TQStringRef t_text = nullptr;
    TQNameRef t_name = nullptr;
    // "Helvetica, 12" is cut at the comma to "Helvetica"; a text without one is retained as it is,
    // so that t_text is an owned reference either way.
    bool t_ok = TQStringFirstIndexOfChar(t_font, ',', 0, kTQStringCompareExact, t_comma)
                    ? TQStringCopySubstring(t_font, TQRange{0, t_comma}, t_text)
                    : (t_text = TQValueRetain(t_font)) != nullptr;
    if (!t_ok || !TQNameCreateAndRelease(t_text, t_name))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // The first argument tells which attributes to change: 1 the name, 2 the style, 4 the size.
    // The values given for the others are ignored.
    setFontAttributes(1, t_name, 0, 0);
    TQValueRelease(t_name);
    // Comes after the attributes are stored, because the font is worked out from them.
    takeNewFontAttributes();
}

void TQObject::setTextSizeProperty(TQExecContext &, const uint16_t *size)
{
    setFontAttributes(4, nullptr, size != nullptr ? *size : 0, 0);
    // A new size also drops the object's own text height, so a height has to be set after the size
    // to last. SetProperties keeps to this, as textSize is among its priority properties.
    m_text_height = 0;
    takeNewFontAttributes();
}

void TQObject::setTextStyleProperty(TQExecContext &, const uint16_t &style)
{
    // The whole style word is replaced. To change one style and keep the rest, go through
    // SetTextStyleElement.
    setFontAttributes(2, nullptr, 0, style);
    takeNewFontAttributes();
}

void TQObject::setShowBorderProperty(TQExecContext &, const bool &on)
{
    // setFlag answers whether the flag changed, which saves a redraw when the value was already
    // so.
    if (setFlag(on, kTQObjectFlagShowBorder))
        redrawIfOpenControl();
}

void TQObject::setShowFocusBorderProperty(TQExecContext &, const bool &on)
{
    // The bit is stored the other way round: set means that the focus border is hidden.
    // GetShowFocusBorder turns it back.
    setOptionBits(!on, 0x4);
    redrawIfOpenControl();
}

void TQObject::setBorderWidthProperty(TQExecContext &, const uint16_t &width)
{
    // Kept in one byte, so the low 8 bits of the width count: 255 is the largest that is stored
    // unchanged.
    m_border_width = uint8_t(width & 0xFF);
    redrawIfOpenControl();
}

void TQObject::setOpaqueProperty(TQExecContext &, const bool &on)
{
    if (setFlag(on, kTQObjectFlagOpaque))
        redrawIfOpenControl();
}

void TQObject::setShadowProperty(TQExecContext &, const TQShadowValue &shadow)
{
    // A boolean switches the shadow on or off and leaves the offset as it is, so switching it back
    // on brings the same shadow.
    if (shadow.is_boolean != 0)
    {
        if (setFlag(shadow.boolean != 0, kTQObjectFlagShadow))
            redrawIfOpenControl();
        return;
    }
    // A number switches the shadow on as well; the offset is kept in a signed byte, so -128 to 127
    // are stored unchanged.
    setFlag(true, kTQObjectFlagShadow);
    m_shadow_offset = int8_t(uint8_t(shadow.offset & 0xFF));
}

void TQObject::setThreeDProperty(TQExecContext &, const bool &on)
{
    if (setFlag(on, kTQObjectFlagThreeD))
        redrawIfOpenControl();
}

void TQObject::setVisibleProperty(TQExecContext &, uint32_t, const bool &on)
{
    // Taken before the flag changes, because a control's effective rectangle may depend on it and
    // the layer needs the area that was covered until now.
    TQRectangle t_old = isControl() ? static_cast<TQControl *>(this)->getEffectiveRect() : getRect();
    // Nothing below runs when the visibility stays the same, so visibilityChanged is called for
    // real changes alone.
    if (!setFlag(on, kTQObjectFlagVisible))
        return;
    if (isControl())
        static_cast<TQControl *>(this)->layerVisibilityChanged(t_old);
    visibilityChanged(on);
    // A hidden object must not keep the focus; the stack's current card is asked to take it away.
    if (!on && (m_state & kTQObjectStateFocused) != 0)
    {
        TQStack *t_stack = getStackObject();
        if (t_stack != nullptr && t_stack->getCurrentCard() != nullptr)
            t_stack->getCurrentCard()->focusOut();
    }
    (void)isUnderMouse(false, false);
}

void TQObject::setInvisibleProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on)
{
    // The inverse property shares the one code path, so both spellings have the same side effects.
    setVisibleProperty(ctxt, part_id, !on);
}

void TQObject::setEnabledProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on)
{
    // The object stores "disabled" and not "enabled", so the value is turned round here.
    setDisabledProperty(ctxt, part_id, !on);
}

void TQObject::setDisabledProperty(TQExecContext &, uint32_t part_id, const bool &on)
{
    // The focus goes while the object is still enabled: a disabled object
    // is refused its "focusOut".
    if (on && (getFlags() & kTQObjectFlagDisabled) == 0 && (m_state & kTQObjectStateFocused) != 0)
    {
        TQStack *t_stack = getStackObject();
        TQObject *t_card = nullptr;
        if (t_stack != nullptr)
            t_card = part_id != 0 ? t_stack->findCardById(part_id) : t_stack->getCurrentCard();
        if (t_card != nullptr)
            t_card->focusOut();
    }
    // The flag is set even when no card was found to release the focus.
    if (setFlag(on, kTQObjectFlagDisabled))
        redrawIfOpenControl();
}

void TQObject::setInkProperty(TQExecContext &, const int32_t &ink)
{
    // Compared as stored, in one byte, so that setting the same ink does not redraw.
    if (uint8_t(ink) == m_ink)
        return;
    m_ink = uint8_t(ink);
    redrawIfOpenControl();
}

void TQObject::setCantSelectProperty(TQExecContext &, const bool &on)
{
    // Option bit 0x1. GetCantSelect with the effective form also looks for it on the owners.
    setOptionBits(on, 0x1);
    redrawIfOpenControl();
}

void TQObject::setBlendLevelProperty(TQExecContext &, const uint16_t &level)
{
    // The object stores opacity, the opposite of the blend level: level 30 is kept as 70. Levels
    // above 100 count as 100, fully see-through, which also keeps the subtraction from going below
    // 0.
    uint8_t t_stored = level > 100 ? 0 : uint8_t(100 - level);
    if (t_stored == m_opacity)
        return;
    m_opacity = t_stored;
    redrawIfOpenControl();
}

TQRectangle TQObject::getPropertyRect(bool effective)
{
    // Only a control has an effective rectangle that differs, so for cards and stacks both forms
    // give the same answer.
    if (effective && isControl())
        return static_cast<TQControl *>(this)->getEffectiveRect();
    return m_rect;
}

namespace
{

// Geometry is worked out in 32 bits; left and top are kept in 16.
int16_t ClampCoordinate(int32_t value)
{
    // Coordinates stop at the ends of the 16-bit range and do not wrap: 40000 becomes 32767 and
    // not a negative number.
    return int16_t(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

// The working form for sums of position and size: a left of 32000 and a width of 2000 make 34000,
// which does not fit a TQRectangle's coordinates.
struct Rect32
{
    int32_t left, top, width, height;
};

Rect32 Widen(const TQRectangle &rect)
{
    return Rect32{rect.x, rect.y, rect.width, rect.height};
}

TQRectangle Narrow(const Rect32 &rect)
{
    // Width and height are cast without clamping, so callers have to bring them into 0 to 65535
    // first.
    return TQRectangle{ClampCoordinate(rect.left), ClampCoordinate(rect.top), uint16_t(rect.width),
                       uint16_t(rect.height)};
}

}  // namespace

void TQObject::setRectProperty(TQExecContext &, const TQRectangle &rect)
{
    // An unchanged rectangle ends here, so that neither a redraw nor a notice to the group
    // follows.
    if (rect.x == m_rect.x && rect.y == m_rect.y && rect.width == m_rect.width && rect.height == m_rect.height)
        return;
    // Only a control that comes under the pointer gets a move at it.
    bool t_was_under = isControl() && TQObjectPointerOn(this, m_rect);
    // A control goes through its layer, which can redraw both the old and the new area; other
    // objects are just given the rectangle.
    if (isControl())
        static_cast<TQControl *>(this)->layerSetRect(rect, false);
    else
        setRect(rect);
    if (isControl())
    {
        // Told after the rectangle is stored, so that the group can work with the new one.
        TQGroupChildRectChanged(static_cast<TQControl *>(this));
        if (!t_was_under)
            (void)isUnderMouse(false, false);
    }
}

void TQObject::setEffectiveRectProperty(TQExecContext &ctxt, const TQRectangle &rect)
{
    Rect32 t_plain = Widen(m_rect);
    Rect32 t_effective = Widen(getPropertyRect(true));
    Rect32 t_new = Widen(rect);
    // The difference between the two rectangles is the margin around the control. With a plain
    // 10,10 of 100 by 50 and an effective 6,6 of 108 by 58, asking for 0,0 of 208 by 108 stores
    // 4,4 of 200 by 100.
    t_new.left += t_plain.left - t_effective.left;
    t_new.top += t_plain.top - t_effective.top;
    t_new.width += t_plain.width - t_effective.width;
    t_new.height += t_plain.height - t_effective.height;
    // An effective size smaller than the margins would leave a negative size, which Narrow would
    // turn into a huge one; it stops at 0.
    if (t_new.width < 0)
        t_new.width = 0;
    if (t_new.height < 0)
        t_new.height = 0;
    setRectProperty(ctxt, Narrow(t_new));
}

namespace
{

void Resize(TQExecContext &ctxt, TQObject *object, bool effective, bool horizontal, uint16_t size)
{
    Rect32 t_rect = Widen(object->getPropertyRect(effective));
    // A size of 0 is raised to 1, so an object cannot be made to vanish by its width or height.
    int32_t t_size = size < 1 ? 1 : size;
    // A control resizes about its centre unless its location is locked; then the left and top
    // edges stay where they are.
    bool t_keep_centre = (object->getFlags() & kTQControlFlagLockLocation) == 0;
    if (horizontal)
    {
        if (t_keep_centre)
            t_rect.left += (t_rect.width - t_size) >> 1;
        t_rect.width = t_size;
    }
    else
    {
        if (t_keep_centre)
            t_rect.top += (t_rect.height - t_size) >> 1;
        t_rect.height = t_size;
    }
    // The rectangle goes back in the form it was read in; mixing the two would add or lose the
    // margins on each call.
    if (effective)
        object->setEffectiveRectProperty(ctxt, Narrow(t_rect));
    else
        object->setRectProperty(ctxt, Narrow(t_rect));
}

}  // namespace

void TQObject::setWidthProperty(TQExecContext &ctxt, const uint16_t &width)
{
    // The four size setters differ just in the two switches: whether the margins count and which
    // side changes.
    Resize(ctxt, this, false, true, width);
}

void TQObject::setEffectiveWidthProperty(TQExecContext &ctxt, const uint16_t &width)
{
    Resize(ctxt, this, true, true, width);
}

void TQObject::setHeightProperty(TQExecContext &ctxt, const uint16_t &height)
{
    Resize(ctxt, this, false, false, height);
}

void TQObject::setEffectiveHeightProperty(TQExecContext &ctxt, const uint16_t &height)
{
    Resize(ctxt, this, true, false, height);
}

void TQObject::setThemeProperty(TQExecContext &, const int32_t &theme)
{
    // 0 means no theme of its own, so that the owners' theme shows through in GetEffectiveTheme.
    m_theme = uint32_t(theme);
    redrawIfOpenControl();
}

// ---- the table's accessors ----

namespace
{

void Fail(TQExecContext &ctxt)
{
    // Sets the status without an error entry. The places that have something to tell the script
    // use throwError.
    ctxt.status = kTQExecStatusError;
}

void GetId(TQExecContext &, TQObject *object, uint32_t &r_id)
{
    r_id = object->getId();
}

template <uint32_t kForm>
void GetNameForm(TQExecContext &ctxt, TQObject *object, TQStringRef &r_text)
{
    // Cleared first, so that a failure leaves null and not an old pointer. On success the caller
    // owns the text.
    r_text = nullptr;
    if (!object->getNameProperty(kForm, false, r_text))
        Fail(ctxt);
}

template <uint32_t kForm>
void GetOwnerForm(TQExecContext &ctxt, TQObject *object, TQStringRef &r_text)
{
    r_text = nullptr;
    TQObject *t_owner = object->getOwner();
    // An object with no owner, or owned directly by the dispatcher, answers no value and no error:
    // the dispatcher is not an object scripts can name.
    if (t_owner != nullptr && t_owner != g_dispatch && !t_owner->getNameProperty(kForm, false, r_text))
        Fail(ctxt);
}

void GetAltId(TQExecContext &, TQObject *object, uint32_t &r_id)
{
    r_id = object->getAltId();
}

void SetAltId(TQExecContext &, TQObject *object, const uint32_t &id)
{
    // Kept in 16 bits, so 65535 is the largest id stored unchanged.
    object->setAltId(uint16_t(id));
}

void GetScript(TQExecContext &, TQObject *object, TQStringRef &r_text)
{
    // Retained for the caller; an object without a script answers null.
    r_text = object->getScript() != nullptr ? TQValueRetain(object->getScript()) : nullptr;
}

void SetScript(TQExecContext &ctxt, TQObject *object, const TQStringRef &text)
{
    // The script cannot be replaced while one of its handlers runs, as the parsed code in use
    // would go away beneath it.
    if (object->getScriptDepth() != 0)
    {
        ctxt.throwError(kTQExecErrorScriptRunning);
        return;
    }
    TQStringRef t_text = text != nullptr ? text : kTQEmptyString;
    uindex_t t_length = TQStringGetLength(t_text);
    // A script is stored with a line end at its close. One that already has it, or is empty, is
    // stored as given.
    if (t_length != 0 && TQStringGetCharAtIndex(t_text, t_length - 1) != '\n')
    {
        // The line end goes onto a copy, since the text belongs to the caller and may be shared.
        TQStringRef t_copy = nullptr;
        if (!TQStringMutableCopy(t_text, t_copy) || !TQStringAppendChar(t_copy, '\n'))
        {
            if (t_copy != nullptr)
                TQValueRelease(t_copy);
            Fail(ctxt);
            return;
        }
        object->setScript(t_copy);
        // Released right after setScript, which must hold its own reference to the text by then.
        TQValueRelease(t_copy);
    }
    else
        object->setScript(t_text);
    // An empty script has nothing to parse, and an object whose id is still 0 is not parsed here
    // either. "The result" is left untouched in both cases.
    if (t_length == 0 || object->getId() == 0)
        return;
    // The script is kept even when it does not parse; "the result" and the
    // "scriptParsingError" message both carry the error list.
    TQStringRef t_errors = nullptr;
    // Without an owner the parse goes by another route, which hands no error list back, so "the
    // result" is emptied below.
    if (object->getOwner() != nullptr)
        (void)object->parseScript(true, nullptr, nullptr, &t_errors);
    else
        (void)object->ensureScriptParsed(false, true);
    if (t_errors != nullptr)
    {
        TQResultSetValue(ctxt, t_errors);
        TQValueRelease(t_errors);
    }
    else
        TQResultSetValue(ctxt, kTQEmptyString);
}

void GetBehavior(TQExecContext &ctxt, TQObject *object, TQStringRef &r_text)
{
    r_text = nullptr;
    TQBehavior *t_behavior = object->getBehavior();
    if (t_behavior == nullptr)
        return;
    TQNameRef t_stack = t_behavior->getStackName();
    // A behaviour id of 0 stands for the stack itself, as written by SetBehavior: "stack "Main"".
    // Otherwise the text names the button by id and stack.
    bool t_ok = t_behavior->getId() == 0
                    ? TQStringFormat(r_text, "stack \"%@\"", t_stack)
                    : TQStringFormat(r_text, "button id %d of stack \"%@\"", t_behavior->getId(), t_stack);
    if (!t_ok)
        Fail(ctxt);
}

TQObject *BehaviorObject(TQObject *object)
{
    TQBehavior *t_behavior = object->getBehavior();
    // Null both for an object without a behaviour and for a behaviour whose object is not found,
    // so walks along the chain just end there.
    return t_behavior != nullptr ? t_behavior->getObject() : nullptr;
}

// The object a reference's text names, read as one complete object chunk
// with errors unrecorded; null when it names none.
TQObject *ObjectOfText(TQExecContext &ctxt, TQStringRef text)
{
    TQObjectTextTarget t_target;
    return TQObjectTextGetSeam().resolve(&ctxt, text, true, t_target) ? t_target.object : nullptr;
}

void SetBehavior(TQExecContext &ctxt, TQObject *object, const TQStringRef &text)
{
    TQObject *t_current = BehaviorObject(object);
    // Looked up before anything changes. A behaviour whose script is running may neither be
    // removed nor exchanged.
    bool t_current_runs = t_current != nullptr && t_current->getScriptDepth() > 0;
    if (text == nullptr || TQStringIsEmpty(text))
    {
        if (t_current_runs)
            ctxt.throwError(kTQExecErrorBehaviorRunning);
        else
            object->clearBehavior();
        return;
    }
    TQObject *t_new = ObjectOfText(ctxt, text);
    // Naming the present behaviour again does nothing and is therefore allowed even while it runs.
    if (t_new != nullptr && t_new == t_current)
        return;
    if (t_current_runs)
    {
        ctxt.throwError(kTQExecErrorBehaviorRunning);
        return;
    }
    // Only buttons and stacks can serve as behaviours. A text that names no object ends here as
    // well.
    if (t_new == nullptr || (t_new->getType() != kTQObjectTypeButton && t_new->getType() != kTQObjectTypeStack))
    {
        ctxt.throwError(kTQExecErrorBadBehavior);
        return;
    }
    // Follows the new behaviour's own chain and refuses if it leads back to this object. If A has
    // the behaviour B, giving B the behaviour A walks A, then B, and stops; so does giving an
    // object itself, at the first step. Without this the message path would run in a circle.
    for (TQObject *t_link = t_new; t_link != nullptr; t_link = BehaviorObject(t_link))
        if (t_link == object)
        {
            ctxt.throwError(kTQExecErrorBehaviorLoop);
            return;
        }
    TQStack *t_stack = t_new->getStackObject();
    bool t_is_stack = t_new->getType() == kTQObjectTypeStack;
    // What is stored is a reference by stack name and id, with 0 for a stack, and not a pointer.
    // It is resolved at once so that a failure shows here.
    TQNameRef t_stack_name = t_is_stack ? t_new->getName() : t_stack != nullptr ? t_stack->getName() : nullptr;
    if (!object->setBehavior(t_is_stack ? 0 : t_new->getId(), t_stack_name != nullptr ? t_stack_name : kTQEmptyName) ||
        !object->resolveBehavior())
        Fail(ctxt);
}

void GetNothing(TQExecContext &, TQObject *, TQValueRef &r_value)
{
    // For properties that are accepted but have no effect: reading gives no value and SetNothing
    // drops what it is given.
    r_value = nullptr;
}

void SetNothing(TQExecContext &, TQObject *, const TQValueRef &)
{
}

// Answers 0 whatever the object has, although the same rows write the foreground pattern.
void GetZeroPattern(TQExecContext &, TQObject *, uint32_t *&x_value)
{
    *x_value = 0;
}

uint32_t PixelOf(const TQObjectColor &color)
{
    // Blue ends up in the third byte and red in the lowest, each taken from the high byte of its
    // 16 bits: red 0xFFFF alone gives 0x0000FF.
    return (uint32_t(color.blue >> 8) << 16) | (uint32_t(color.green >> 8) << 8) | uint32_t(color.red >> 8);
}

template <uint16_t kSlot>
void GetPixel(TQExecContext &, TQObject *object, uint32_t *&x_value)
{
    // Own colour only. An unset slot answers 0, the same as black; the colour properties are the
    // way to tell them apart.
    TQObjectColor t_color;
    *x_value = object->getColor(kSlot, t_color) ? PixelOf(t_color) : 0;
}

// The colour of the slot: own, an owner's, else the defaults (no theme
// answers yet).
bool EffectiveColor(TQObject *object, uint16_t slot, TQObjectColor &r_color, TQStringRef &r_name)
{
    // The nearest object that has the slot wins. The climb stops before the dispatcher, so its
    // colours are not inherited here and the caller's default applies.
    for (TQObject *t_object = object; t_object != nullptr && t_object != g_dispatch;
         t_object = t_object->getOwner())
        if (t_object->getColor(slot, r_color))
        {
            // Taken from the object that gave the colour, so name and numbers belong together.
            r_name = t_object->getColorName(slot);
            return true;
        }
    return false;
}

template <uint16_t kSlot>
void GetEffectivePixel(TQExecContext &, TQObject *object, uint32_t &r_value)
{
    TQObjectColor t_color;
    TQStringRef t_name;
    // Slots 1 and 2 (background and hilite) fall back to white, the others to black.
    bool t_white = kSlot == 1 || kSlot == 2;
    r_value = EffectiveColor(object, kSlot, t_color, t_name) ? PixelOf(t_color) : t_white ? 0xFFFFFF : 0;
}

template <uint16_t kSlot, bool kEffective>
void GetColor(TQExecContext &ctxt, TQObject *object, TQNamedColor &r_color)
{
    // Prepared first, since some paths below set no more than the name.
    TQNamedColorInit(r_color);
    TQObjectColor t_color;
    TQStringRef t_name = nullptr;
    // t_color is filled just when t_found is true and must not be read otherwise.
    bool t_found = kEffective ? EffectiveColor(object, kSlot, t_color, t_name) : object->getColor(kSlot, t_color);
    if (!kEffective && t_found)
        t_name = object->getColorName(kSlot);
    if (!t_found)
    {
        if (!kEffective)
        {
            // An unset own colour is answered as an empty name, which setColorSlot takes as a
            // removal. Reading the property and writing it back therefore keeps the slot unset.
            r_color.name = TQValueRetain(kTQEmptyString);
            return;
        }
        // The effective form must answer some colour, so it gives the name of the default.
        bool t_white = kSlot == 1 || kSlot == 2;
        if (!TQStringCreateWithCString(t_white ? "white" : "black", r_color.name))
            Fail(ctxt);
        return;
    }
    r_color.red = t_color.red;
    r_color.green = t_color.green;
    r_color.blue = t_color.blue;
    // The name is retained for the caller. A colour set by numbers has none and is described by
    // the three components.
    r_color.name = t_name != nullptr ? TQValueRetain(t_name) : nullptr;
}

uint32_t PatternNumber(uint32_t stored)
{
    // Undoes the shift of setPatternSlot: 137 reads as 1 and 300 as 164. Ids outside 136 to 300
    // are given as stored.
    return stored >= 136 && stored <= 300 ? stored - 136 : stored;
}

template <uint16_t kSlot, bool kEffective>
void GetPattern(TQExecContext &, TQObject *object, uint32_t *&x_value)
{
    // The own form makes one pass, since its step sets the pointer to null; the effective form
    // climbs to the owners.
    for (TQObject *t_object = object; t_object != nullptr && t_object != g_dispatch;
         t_object = kEffective ? t_object->getOwner() : nullptr)
    {
        uint32_t t_id;
        if (t_object->getPatternId(kSlot, t_id))
        {
            *x_value = PatternNumber(t_id);
            return;
        }
    }
    // No pattern is told by clearing the pointer, not by a number, so it stays distinct from
    // pattern 0.
    x_value = nullptr;
}

template <bool kEffective>
void GetColors(TQExecContext &ctxt, TQObject *object, TQStringRef &r_text)
{
    r_text = nullptr;
    std::string t_text;
    // One line for each of the eight slots, in slot order. The separators are added for unset
    // slots too, so the line number stays the slot number.
    for (uint16_t i = 0; i < 8; i++)
    {
        if (i != 0)
            t_text += '\n';
        TQObjectColor t_color;
        TQStringRef t_name = nullptr;
        bool t_found = kEffective ? EffectiveColor(object, i, t_color, t_name) : object->getColor(i, t_color);
        if (!kEffective && t_found)
            t_name = object->getColorName(i);
        if (!t_found)
        {
            // The effective form fills unset slots with the default name; the own form leaves the
            // line empty.
            if (kEffective)
                t_text += i == 1 || i == 2 ? "white" : "black";
            continue;
        }
        if (t_name != nullptr)
            t_text += Native(t_name);
        else
            t_text += std::to_string(t_color.red >> 8) + "," + std::to_string(t_color.green >> 8) + "," +
                      std::to_string(t_color.blue >> 8);
    }
    (void)MakeString(ctxt, t_text, r_text);
}

void SetColors(TQExecContext &ctxt, TQObject *object, const TQStringRef &text)
{
    std::vector<std::string> t_lines = Lines(text);
    bool t_last_applied = true;
    // Line i belongs to slot i. Lines past the eighth are ignored, and slots beyond the last line
    // keep their colours.
    for (uint16_t i = 0; i < t_lines.size() && i < 8; i++)
    {
        // An empty line removes the slot's own colour, matching what GetColors writes for an unset
        // one.
        if (t_lines[i].empty())
        {
            uint16_t t_slot;
            if (object->getColorSlot(i, t_slot))
                object->removeColorSlot(i, t_slot);
            continue;
        }
        t_last_applied = false;
        // Once a line has failed, later colours are not applied; the ones before it stay set.
        if (ctxt.isFailed())
            continue;
        TQStringRef t_line = nullptr;
        if (!MakeString(ctxt, t_lines[i], t_line))
            continue;
        TQNamedColor t_color;
        if (TQExecParseColor(ctxt, t_line, t_color) && !ctxt.isFailed())
        {
            // Goes past setColorSlot to setColor, so that the object is redrawn once at the end
            // and not for each line.
            t_last_applied = object->setColor(i, TQObjectColor{t_color.red, t_color.green, t_color.blue},
                                              t_color.name);
            if (!t_last_applied)
                Fail(ctxt);
        }
        TQNamedColorFree(t_color);
        TQValueRelease(t_line);
    }
    if (t_last_applied)
        object->redrawIfOpenControl();
    else if (!ctxt.isFailed())
        Fail(ctxt);
}

template <bool kEffective>
void GetPatterns(TQExecContext &ctxt, TQObject *object, TQStringRef &r_text)
{
    r_text = nullptr;
    std::string t_text;
    for (uint16_t i = 0; i < 8; i++)
    {
        // As in GetColors, the line breaks are written for unset slots too, so that a line keeps
        // its slot.
        if (i != 0)
            t_text += '\n';
        // For each slot the climb starts again at the object, since different slots may come from
        // different owners.
        for (TQObject *t_object = object; t_object != nullptr && t_object != g_dispatch;
             t_object = kEffective ? t_object->getOwner() : nullptr)
        {
            uint32_t t_id;
            if (t_object->getPatternId(i, t_id))
            {
                t_text += std::to_string(PatternNumber(t_id));
                break;
            }
        }
    }
    (void)MakeString(ctxt, t_text, r_text);
}

void SetPatterns(TQExecContext &ctxt, TQObject *object, const TQStringRef &text)
{
    std::vector<std::string> t_lines = Lines(text);
    bool t_last_applied = true;
    for (uint16_t i = 0; i < t_lines.size() && i < 8; i++)
    {
        // An empty line leaves its slot as it is; a line with 0 removes the pattern, as
        // setPatternSlot takes 0 that way.
        if (t_lines[i].empty())
            continue;
        int32_t t_number;
        t_last_applied = ParseInteger(t_lines[i], t_number) && t_number >= 0;
        if (t_last_applied)
        {
            uint32_t t_id = uint32_t(t_number);
            // Each line goes through the setter of a single pattern, with its shift of the number
            // and its removal of the slot's colour.
            object->setPatternSlot(ctxt, i, &t_id);
        }
    }
    if (!t_last_applied)
        Fail(ctxt);
}

template <uint32_t kFlag>
void GetFlag(TQExecContext &, TQObject *object, bool &r_on)
{
    // With several bits in kFlag the answer is true as soon as one of them is set; the rows use it
    // with single flags.
    r_on = (object->getFlags() & kFlag) != 0;
}

void SetLockLocation(TQExecContext &, TQObject *object, const bool &on)
{
    // Resize reads this flag, so it decides whether later width and height changes keep the centre
    // or the top left corner.
    if (object->setFlag(on, kTQControlFlagLockLocation))
        object->redrawIfOpenControl();
}

void GetTextHeight(TQExecContext &, TQObject *object, uint16_t *&x_value)
{
    // Null says that the height is not set. GetEffectiveTextHeight answers the height in use.
    if (object->getTextHeight() == 0)
        x_value = nullptr;
    else
        *x_value = object->getTextHeight();
}

void GetEffectiveTextHeight(TQExecContext &, TQObject *object, uint16_t &r_value)
{
    r_value = object->getEffectiveTextHeight();
}

// Two flag bits that together hold one of four alignments, so they have to be read and written as
// a pair.
constexpr uint32_t kAlignMask = 0x600;

// The pointer is not cleared: 0 means left, so each object has an alignment.
void GetTextAlign(TQExecContext &, TQObject *object, int32_t *&x_value)
{
    *x_value = int32_t(object->getFlags() & kAlignMask);
}

void GetEffectiveTextAlign(TQExecContext &, TQObject *object, int32_t &r_value)
{
    r_value = int32_t(object->getFlags() & kAlignMask);
}

void SetTextAlign(TQExecContext &, TQObject *object, const int32_t *value)
{
    uint32_t t_align = value != nullptr ? uint32_t(*value) & kAlignMask : 0;
    // Both bits are cleared first; otherwise going from right (0x400) to center (0x200) would
    // leave 0x600, which is justify. A null value ends as left.
    object->setFlag(false, kAlignMask);
    object->setFlag(true, t_align);
    object->redrawIfOpenControl();
}

// The object's own attribute (font bits 0 name, 1 style, 2 size).
bool OwnFont(TQObject *object, uint32_t bit, TQNameRef &r_name, uint16_t &r_size, uint16_t &r_style)
{
    // Without the bit the attribute is inherited, and the caller reports it as unset.
    if ((object->getFontBits() & bit) == 0)
        return false;
    // The chain answers the own attribute first, so it is read in place.
    const TQObjectFontAttributes *t_own = object->getOwnFontAttributes();
    // The dispatcher and objects without a record of their own are read through the general lookup
    // below.
    if (t_own != nullptr && object != g_dispatch)
    {
        // Lent, not retained: GetTextFont retains the text that it hands out.
        r_name = t_own->name;
        r_size = t_own->size;
        r_style = t_own->style;
        return true;
    }
    (void)object->getTextFontAttributes(r_name, r_size, r_style);
    return true;
}

void GetTextFont(TQExecContext &, TQObject *object, TQStringRef &r_text)
{
    TQNameRef t_name;
    uint16_t t_size, t_style;
    // The three outputs are set just when OwnFont answers true, so the name is touched in that
    // case alone.
    r_text = OwnFont(object, 1, t_name, t_size, t_style) ? TQValueRetain(TQNameGetString(t_name)) : nullptr;
}

void GetEffectiveTextFont(TQExecContext &, TQObject *object, TQStringRef &r_text)
{
    // Taken from the lookup through the owners, so there is a font even where the object sets
    // none.
    r_text = TQValueRetain(TQNameGetString(object->getEffectiveTextFont()));
}

void GetTextSize(TQExecContext &, TQObject *object, uint16_t *&x_value)
{
    TQNameRef t_name;
    uint16_t t_size, t_style;
    // Bit 4 is the size; a missing one is answered by clearing the pointer, as the size is
    // optional.
    if (OwnFont(object, 4, t_name, t_size, t_style))
        *x_value = t_size;
    else
        x_value = nullptr;
}

void GetEffectiveTextSize(TQExecContext &, TQObject *object, uint16_t &r_value)
{
    r_value = object->getEffectiveTextSize();
}

void GetTextStyle(TQExecContext &, TQObject *object, uint16_t &r_style)
{
    TQNameRef t_name;
    uint16_t t_size;
    // An object without a style of its own answers 0, which is formatted as an empty text and not
    // as "plain".
    if (!OwnFont(object, 2, t_name, t_size, r_style))
        r_style = 0;
}

void GetEffectiveTextStyle(TQExecContext &, TQObject *object, uint16_t &r_style)
{
    r_style = object->getEffectiveTextStyle();
    // The effective form has to name a style, so 0 is turned into the plain one and reads "plain".
    if (r_style == 0)
        r_style = kTQTextStylePlain;
}

// The named style's index, recording 346 with the name otherwise; and the
// word the indexed form starts from.
bool StyleIndexAndBase(TQExecContext &ctxt, TQObject *object, TQNameRef key, TQTextStyleIndex &r_index,
                       uint16_t &r_base)
{
    // The message carries the offending name, or none when the index is missing.
    if (key == nullptr || !TQTextStyleFromName(TQNameGetString(key), r_index))
    {
        ctxt.throwError(kTQExecErrorBadTextStyle, key != nullptr ? TQNameGetString(key) : nullptr);
        return false;
    }
    // Bit 2 tells whether the object sets a style itself. Without it the base is plain and not the
    // inherited style, so switching one element on gives that element alone.
    r_base = (object->getFontBits() & 2) != 0 ? object->getEffectiveTextStyle() : kTQTextStylePlain;
    return true;
}

void GetTextStyleElement(TQExecContext &ctxt, TQObject *object, TQNameRef key, bool &r_on)
{
    TQTextStyleIndex t_index;
    uint16_t t_style;
    r_on = false;
    // An unknown style name answers false along with the error.
    if (StyleIndexAndBase(ctxt, object, key, t_index, t_style))
        r_on = TQTextStyleTest(t_style, t_index);
}

void SetTextStyleElement(TQExecContext &ctxt, TQObject *object, TQNameRef key, const bool &on)
{
    TQTextStyleIndex t_index;
    uint16_t t_style;
    if (!StyleIndexAndBase(ctxt, object, key, t_index, t_style))
        return;
    // Changes one element in a copy of the word and writes the whole word back, which marks the
    // style as the object's own and updates the font.
    TQTextStyleChange(t_style, t_index, on);
    object->setTextStyleProperty(ctxt, t_style);
}

void GetShowFocusBorder(TQExecContext &, TQObject *object, bool &r_on)
{
    // The stored bit means "hidden", as written by setShowFocusBorderProperty.
    r_on = (object->getOptionBits() & 0x4) == 0;
}

void GetBorderWidth(TQExecContext &, TQObject *object, uint16_t &r_width)
{
    r_width = object->getBorderWidth();
}

void GetShadow(TQExecContext &, TQObject *object, TQShadowValue &r_shadow)
{
    // Answers the switch and not the distance, whichever form was set; the distance is read
    // through GetShadowOffset.
    r_shadow = TQShadowValue{1, uint8_t((object->getFlags() & kTQObjectFlagShadow) != 0 ? 1 : 0), 0};
}

void GetShadowOffset(TQExecContext &, TQObject *object, int16_t &r_offset)
{
    r_offset = object->getShadowOffset();
}

void SetShadowOffset(TQExecContext &, TQObject *object, const int16_t &offset)
{
    // Stored in a signed byte like the number form of setShadowProperty, but without switching the
    // shadow on.
    object->setShadowOffset(int8_t(uint8_t(offset & 0xFF)));
    object->redrawIfOpenControl();
}

template <bool kEffective, bool kNegated>
void GetVisible(TQExecContext &, TQObject *object, bool &r_on)
{
    bool t_visible = (object->getFlags() & kTQObjectFlagVisible) != 0;
    // An object counts as effectively visible when it and each group around it are visible. The
    // climb ends at the first owner that is no group, so a hidden stack does not count.
    if (kEffective)
        for (TQObject *t_owner = object->getOwner(); t_visible && t_owner != nullptr &&
                                                     t_owner->getType() == kTQObjectTypeGroup;
             t_owner = t_owner->getOwner())
            t_visible = (t_owner->getFlags() & kTQObjectFlagVisible) != 0;
    // One template serves both spellings; the negation comes last, so "invisible" is the exact
    // opposite in both forms.
    r_on = kNegated ? !t_visible : t_visible;
}

void GetEnabled(TQExecContext &, TQObject *object, bool &r_on)
{
    r_on = (object->getFlags() & kTQObjectFlagDisabled) == 0;
}

void GetSelected(TQExecContext &, TQObject *object, bool &r_on)
{
    r_on = (object->getState() & kTQObjectStateSelected) != 0;
}

void SetSelected(TQExecContext &, TQObject *object, const bool &on)
{
    // The selection list is left alone when the state is already right, so an object is not
    // entered twice.
    if (on == ((object->getState() & kTQObjectStateSelected) != 0))
        return;
    // The list is the way to change the selection; it is not done by setting the state bit here.
    if (on)
        g_selection_list.add(object, true);
    else
        g_selection_list.remove(object, true);
}

void SetTraversalOn(TQExecContext &, TQObject *object, const bool &on)
{
    bool t_changed = object->setFlag(on, kTQObjectFlagTraversalOn);
    // Done even when the flag did not change: an object that takes no part in traversal must not
    // keep the focus state.
    if (!on)
        object->setState(false, kTQObjectStateFocused);
    if (t_changed)
        object->redrawIfOpenControl();
}

void GetInk(TQExecContext &, TQObject *object, int32_t &r_ink)
{
    r_ink = object->getInk();
}

template <bool kEffective>
void GetCantSelect(TQExecContext &, TQObject *object, bool &r_on)
{
    // A stack answers false, since the loop does not look at it.
    r_on = false;
    // The effective form asks the owners up to the stack, so a group that cannot be selected
    // covers what it contains.
    for (TQObject *t_object = object; !r_on && t_object != nullptr && t_object->getType() != kTQObjectTypeStack &&
                                      t_object != g_dispatch;
         t_object = kEffective ? t_object->getOwner() : nullptr)
        r_on = (t_object->getOptionBits() & 0x1) != 0;
}

void GetBlendLevel(TQExecContext &, TQObject *object, uint16_t &r_level)
{
    // Turns the stored opacity back into a level: 70 reads as 30.
    r_level = uint16_t(100 - object->getOpacity());
}

void GetEncoding(TQExecContext &, TQObject *object, int32_t &r_value)
{
    // Bit 0x40 of the font bits marks unicode text; the numbers are those of kEncodingNames.
    r_value = (object->getFontBits() & 0x40) != 0 ? 1 : 0;
}

void GetTheme(TQExecContext &, TQObject *object, int32_t &r_value)
{
    r_value = int32_t(object->getTheme());
}

void GetEffectiveTheme(TQExecContext &, TQObject *object, int32_t &r_value)
{
    // The native theme is the answer when neither the object nor an owner sets one.
    r_value = int32_t(kTQThemeNative);
    for (TQObject *t_object = object; t_object != nullptr && t_object != g_dispatch; t_object = t_object->getOwner())
        if (t_object->getTheme() != 0)
        {
            r_value = int32_t(t_object->getTheme());
            return;
        }
}

void GetThemeClass(TQExecContext &, TQObject *object, int32_t &r_value)
{
    // The qualified call reads the base class's answer, past any override; the effective form
    // below calls through the object and gets the class's own.
    r_value = int32_t(object->TQObject::getThemeClass());
}

void GetEffectiveThemeClass(TQExecContext &, TQObject *object, int32_t &r_value)
{
    r_value = int32_t(object->getThemeClass());
}

void SetThemeClass(TQExecContext &, TQObject *object, const int32_t &value)
{
    // Theme and class are set by one call, so the present theme is passed along unchanged.
    object->setTheme(object->getTheme(), uint32_t(value));
    object->redrawIfOpenControl();
}

void GetScriptStatus(TQExecContext &, TQObject *object, int32_t &r_value)
{
    // The failed parse is asked first, since such an object may have no handlers either and would
    // then look merely unparsed.
    if ((object->getHandlerFlags() & kTQObjectHandlerParseFailed) != 0)
        r_value = 3;
    else if ((object->getFlags() & kTQObjectFlagHasScript) != 0 && object->getHandlerList() == nullptr)
        r_value = 1;
    else
        r_value = 0;
}

// ---- development properties ----

// The message path as the development properties see it: the front scripts,
// the object and its owners each followed by its behaviours as far as they
// resolve, the back scripts, then the stacks in use; each object once.
class DevelopmentPath
{
public:
    explicit DevelopmentPath(TQObject *object)
    {
        // The order of the calls is the order of the path, and add keeps the first place of an
        // object that turns up again.
        addInserted(g_front_scripts);
        for (TQObject *t_object = object; t_object != nullptr && t_object != g_dispatch;
             t_object = t_object->getOwner())
            addWithBehaviors(t_object);
        addInserted(g_back_scripts);
        for (uindex_t i = 0; i < TQStacksInUseCount(); i++)
            add(TQStacksInUseAt(i));
    }
    const std::vector<TQObject *> &objects() const { return m_objects; }

private:
    void add(TQObject *object)
    {
        if (object == nullptr)
            return;
        // A plain search of the list: objects must appear once but stay in path order, which a set
        // would lose.
        for (TQObject *t_listed : m_objects)
            if (t_listed == object)
                return;
        m_objects.push_back(object);
    }
    void addWithBehaviors(TQObject *object)
    {
        add(object);
        (void)object->resolveBehavior();
        for (TQBehaviorUse *t_use = object->getBehaviorUse(); t_use != nullptr; t_use = t_use->getChild())
        {
            TQObject *t_behavior = t_use->getBehavior()->getObject();
            // Links beyond one that does not resolve are left out.
            if (t_behavior == nullptr)
                break;
            add(t_behavior);
        }
    }
    void addInserted(TQInsertedScript *ring)
    {
        TQInsertedScript *t_entry = ring;
        // The inserted scripts form a ring, so the walk ends when it is back at its start. The
        // test in front covers an empty ring.
        if (t_entry != nullptr)
            do
            {
                // Removed entries may still sit in the ring and are passed over.
                if (!t_entry->isRemoved() && t_entry->getHandle() != nullptr)
                    add(t_entry->getHandle()->get());
                t_entry = t_entry->next();
            } while (t_entry != ring);
    }

    std::vector<TQObject *> m_objects;
};

// Made by the engine module, which the extensions install when the engine
// opens; without it there is no description to give.
bool DescribeScript(TQObject *object, TQArrayRef &r_description)
{
    const TQExtensionHooks *t_hooks = TQExecGetExtensionHooks();
    // False without the hooks, which the callers turn into an error.
    return t_hooks != nullptr && t_hooks->describeScript(object, r_description);
}

void GetScriptDescription(TQExecContext &ctxt, TQObject *object, TQValueRef &r_value)
{
    TQArrayRef t_description = nullptr;
    if (!DescribeScript(object, t_description))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // Handed over without another retain: the caller owns the description.
    r_value = t_description;
}

// Each object of the path with its long id, numbered from 1.
bool DescribePathElement(TQObject *object, TQArrayRef &r_element)
{
    TQStringRef t_id = nullptr;
    TQArrayRef t_description = nullptr, t_element = nullptr;
    // The chain stops at the first failure, and what was not reached stays null, so the clean-up
    // below can go by null tests.
    bool t_ok = object->getNameProperty(kTQPropertyLongId, false, t_id) && DescribeScript(object, t_description) &&
                TQArrayCreateMutable(t_element) && TQArrayStoreValue(t_element, false, TQNAME("object"), t_id) &&
                TQArrayStoreValue(t_element, false, TQNAME("description"), t_description);
    // The id and the description are let go in any case; once stored, the element holds them.
    if (t_id != nullptr)
        TQValueRelease(t_id);
    if (t_description != nullptr)
        TQValueRelease(t_description);
    if (!t_ok)
    {
        if (t_element != nullptr)
            TQValueRelease(t_element);
        return false;
    }
    // Success passes the element on as an immutable copy and uses up t_element; after a failure it
    // still has to be released here.
    if (TQArrayCopyAndRelease(t_element, r_element))
        return true;
    TQValueRelease(t_element);
    return false;
}

void GetEffectiveScriptDescription(TQExecContext &ctxt, TQObject *object, TQValueRef &r_value)
{
    DevelopmentPath t_path(object);
    TQArrayRef t_array = nullptr;
    bool t_ok = TQArrayCreateMutable(t_array);
    // The array is numbered from 1, as scripts count.
    index_t t_index = 1;
    for (TQObject *t_object : t_path.objects())
    {
        if (!t_ok)
            break;
        TQArrayRef t_element = nullptr;
        // One object that cannot be described spoils the whole answer; no shortened path is
        // returned.
        t_ok = DescribePathElement(t_object, t_element) && TQArrayStoreValueAtIndex(t_array, t_index++, t_element);
        if (t_element != nullptr)
            TQValueRelease(t_element);
    }
    TQArrayRef t_frozen = nullptr;
    // On success t_array has been used up by the copy, so the release below is for the failures
    // alone.
    if (t_ok && TQArrayCopyAndRelease(t_array, t_frozen))
    {
        r_value = t_frozen;
        return;
    }
    if (t_array != nullptr)
        TQValueRelease(t_array);
    ctxt.status = kTQExecStatusError;
}

// ---- layer and number ----

// The card the part id names, else the stack's current one.
TQCard *CardOfPart(TQObject *object, uint32_t part_id)
{
    TQStack *t_stack = object->getStackObject();
    if (t_stack == nullptr)
        return nullptr;
    TQObject *t_card = part_id != 0 ? t_stack->findCardById(part_id) : t_stack->getCurrentCard();
    // The type is checked before the cast, and anything that is not a card is answered as null.
    return t_card != nullptr && t_card->getType() == kTQObjectTypeCard ? static_cast<TQCard *>(t_card) : nullptr;
}

void GetLayer(TQExecContext &ctxt, TQObject *object, uint32_t part_id, int32_t &r_layer)
{
    r_layer = 0;
    // Only controls with an owner have a layer; the rest answer 0 without an error.
    if (object->getOwner() == nullptr || !object->isControl())
        return;
    TQCard *t_card = CardOfPart(object, part_id);
    if (t_card == nullptr)
    {
        ctxt.throwError(kTQExecErrorNoSuchCard);
        return;
    }
    uint32_t t_count = 0;
    // The layer is the object's place among all the card's controls. It stays 0 when the object is
    // not found on that card.
    if (t_card->countChildren(kTQObjectTypeAnyControl, 0, object, t_count, false))
        r_layer = int32_t(t_count);
}

void SetLayer(TQExecContext &ctxt, TQObject *object, uint32_t part_id, const int32_t &layer)
{
    // An object that cannot have a layer takes the same error as a move that failed.
    TQCard *t_card = object->getOwner() != nullptr && object->isControl() ? CardOfPart(object, part_id) : nullptr;
    if (t_card == nullptr || !t_card->relayer(static_cast<TQControl *>(object), uint32_t(layer)))
    {
        ctxt.throwError(kTQExecErrorLayerNotChanged);
        return;
    }
    // A platform view goes below the next one above it.
    t_card->layerOrderChanged();
}

void GetNumber(TQExecContext &, TQObject *object, uint32_t part_id, uint32_t &r_number)
{
    r_number = 0;
    TQStack *t_stack = object->getStackObject();
    if (t_stack == nullptr)
        return;
    // A card is numbered within its stack and needs no part id.
    if (object->getType() == kTQObjectTypeCard)
    {
        (void)t_stack->countObjects(kTQObjectTypeCard, object, r_number);
        return;
    }
    TQCard *t_card = object->isControl() ? CardOfPart(object, part_id) : nullptr;
    if (t_card == nullptr)
        return;
    // Legacy addressing counts card objects and background objects apart.
    int32_t t_filter = 0;
    if (t_stack->getLegacyAddressing())
        t_filter = object->getOwner() != nullptr && object->getOwner()->getType() == kTQObjectTypeCard
                       ? kTQObjectTypeCard
                       : kTQObjectTypeBackground;
    uint32_t t_count = 0;
    // Unlike the layer, the number counts objects of the same type: the third control of a card
    // may be its first button.
    if (t_card->countChildren(object->getType(), t_filter, object, t_count, false))
        r_number = t_count;
}

// ---- geometry ----

template <bool kEffective>
void GetRect(TQExecContext &, TQObject *object, TQRectangle &r_rect)
{
    r_rect = object->getPropertyRect(kEffective);
}

// Moves the object so that its left and top are those given (clamped).
template <bool kEffective>
void MoveTo(TQExecContext &ctxt, TQObject *object, int32_t left, int32_t top)
{
    // Width and height are carried over from the rectangle read here, so the setter sees a pure
    // move.
    TQRectangle t_rect = object->getPropertyRect(kEffective);
    t_rect.x = ClampCoordinate(left);
    t_rect.y = ClampCoordinate(top);
    // As in Resize, the rectangle has to go back in the form it was read in.
    if (kEffective)
        object->setEffectiveRectProperty(ctxt, t_rect);
    else
        object->setRectProperty(ctxt, t_rect);
}

template <bool kEffective>
void GetLoc(TQExecContext &, TQObject *object, TQPoint &r_point)
{
    Rect32 t_rect = Widen(object->getPropertyRect(kEffective));
    // The location is the centre, with the half rounded down: left 10 and width 5 give 12.
    r_point = TQPoint{ClampCoordinate(t_rect.left + t_rect.width / 2), ClampCoordinate(t_rect.top + t_rect.height / 2)};
}

template <bool kEffective>
void SetLoc(TQExecContext &ctxt, TQObject *object, const TQPoint &point)
{
    Rect32 t_rect = Widen(object->getPropertyRect(kEffective));
    // Takes away the same half that GetLoc adds, so setting the location just read does not move
    // the object: 12 - 2 is 10 again.
    MoveTo<kEffective>(ctxt, object, int32_t(point.x) - t_rect.width / 2, int32_t(point.y) - t_rect.height / 2);
}

template <bool kEffective>
void GetWidth(TQExecContext &, TQObject *object, uint16_t &r_value)
{
    // Read from the rectangle, so the effective form takes in the margins of a control.
    r_value = object->getPropertyRect(kEffective).width;
}

template <bool kEffective>
void GetHeight(TQExecContext &, TQObject *object, uint16_t &r_value)
{
    r_value = object->getPropertyRect(kEffective).height;
}

// Edges: 0 left, 1 top, 2 right, 3 bottom.
template <int kEdge, bool kEffective>
void GetEdge(TQExecContext &, TQObject *object, int16_t &r_value)
{
    Rect32 t_rect = Widen(object->getPropertyRect(kEffective));
    // Right and bottom lie just past the object: left 10 and width 100 give a right of 110. The
    // sums are made in 32 bits and clamped afterwards.
    int32_t t_values[4] = {t_rect.left, t_rect.top, t_rect.left + t_rect.width, t_rect.top + t_rect.height};
    r_value = ClampCoordinate(t_values[kEdge]);
}

template <int kEdge, bool kEffective>
void SetEdge(TQExecContext &ctxt, TQObject *object, const int16_t &value)
{
    // Setting an edge moves the object and does not resize it, so the opposite edge moves along.
    Rect32 t_rect = Widen(object->getPropertyRect(kEffective));
    switch (kEdge)
    {
    case 0: t_rect.left = value; break;
    case 1: t_rect.top = value; break;
    // With a width of 50, a right of 200 puts the left at 150.
    case 2: t_rect.left = int32_t(value) - t_rect.width; break;
    default: t_rect.top = int32_t(value) - t_rect.height; break;
    }
    MoveTo<kEffective>(ctxt, object, t_rect.left, t_rect.top);
}

// One name for each edge and form, so the table can name them with the effective switch alone; the
// work is in GetEdge and SetEdge.
template <bool kEffective> void GetLeft(TQExecContext &c, TQObject *o, int16_t &r) { GetEdge<0, kEffective>(c, o, r); }
template <bool kEffective> void GetTop(TQExecContext &c, TQObject *o, int16_t &r) { GetEdge<1, kEffective>(c, o, r); }
template <bool kEffective> void GetRight(TQExecContext &c, TQObject *o, int16_t &r) { GetEdge<2, kEffective>(c, o, r); }
template <bool kEffective> void GetBottom(TQExecContext &c, TQObject *o, int16_t &r) { GetEdge<3, kEffective>(c, o, r); }
template <bool kEffective> void SetLeft(TQExecContext &c, TQObject *o, const int16_t &v) { SetEdge<0, kEffective>(c, o, v); }
template <bool kEffective> void SetTop(TQExecContext &c, TQObject *o, const int16_t &v) { SetEdge<1, kEffective>(c, o, v); }
template <bool kEffective> void SetRight(TQExecContext &c, TQObject *o, const int16_t &v) { SetEdge<2, kEffective>(c, o, v); }
template <bool kEffective> void SetBottom(TQExecContext &c, TQObject *o, const int16_t &v) { SetEdge<3, kEffective>(c, o, v); }

// Corners: x edge (0 left, 2 right) and y edge (1 top, 3 bottom).
template <int kX, int kY, bool kEffective>
void GetCorner(TQExecContext &ctxt, TQObject *object, TQPoint &r_point)
{
    // The two edges are clamped each for itself, through GetEdge.
    GetEdge<kX, kEffective>(ctxt, object, r_point.x);
    GetEdge<kY, kEffective>(ctxt, object, r_point.y);
}

template <int kX, int kY, bool kEffective>
void SetCorner(TQExecContext &ctxt, TQObject *object, const TQPoint &point)
{
    Rect32 t_rect = Widen(object->getPropertyRect(kEffective));
    // Both coordinates are worked out first and applied in one move, so the object is redrawn and
    // its group told once. Two calls of SetEdge would do that twice.
    int32_t t_left = kX == 0 ? point.x : int32_t(point.x) - t_rect.width;
    // A vertical edge number of 1 is the top, taken as given; for the bottom the height is taken
    // off.
    int32_t t_top = kY == 1 ? point.y : int32_t(point.y) - t_rect.height;
    MoveTo<kEffective>(ctxt, object, t_left, t_top);
}

// The first number picks left (0) or right (2), the second top (1) or bottom (3), numbered as for
// GetEdge.
template <bool kEffective> void GetTopLeft(TQExecContext &c, TQObject *o, TQPoint &r) { GetCorner<0, 1, kEffective>(c, o, r); }
template <bool kEffective> void GetTopRight(TQExecContext &c, TQObject *o, TQPoint &r) { GetCorner<2, 1, kEffective>(c, o, r); }
template <bool kEffective> void GetBottomLeft(TQExecContext &c, TQObject *o, TQPoint &r) { GetCorner<0, 3, kEffective>(c, o, r); }
template <bool kEffective> void GetBottomRight(TQExecContext &c, TQObject *o, TQPoint &r) { GetCorner<2, 3, kEffective>(c, o, r); }
template <bool kEffective> void SetTopLeft(TQExecContext &c, TQObject *o, const TQPoint &v) { SetCorner<0, 1, kEffective>(c, o, v); }
template <bool kEffective> void SetTopRight(TQExecContext &c, TQObject *o, const TQPoint &v) { SetCorner<2, 1, kEffective>(c, o, v); }
template <bool kEffective> void SetBottomLeft(TQExecContext &c, TQObject *o, const TQPoint &v) { SetCorner<0, 3, kEffective>(c, o, v); }
template <bool kEffective> void SetBottomRight(TQExecContext &c, TQObject *o, const TQPoint &v) { SetCorner<2, 3, kEffective>(c, o, v); }

}  // namespace

// Makes the list of sets match the names: sets named are kept with their contents and put in the
// order given, missing ones are created empty, and those not named are deleted. The set without a
// name is the default one and stays, in first place.
bool TQObject::setCustomPropertySetNames(const TQStringRef *names, uindex_t count)
{
    TQCustomPropertySet *t_default = nullptr;
    TQCustomPropertySet *t_rest = nullptr;
    // Take the default set out; the others wait in t_rest.
    for (TQCustomPropertySet *t_set = m_custom_properties; t_set != nullptr;)
    {
        // Read before the set is linked into t_rest, which overwrites it.
        TQCustomPropertySet *t_next = t_set->next;
        if (t_default == nullptr && (t_set->name == nullptr || TQNameIsEmpty(t_set->name)))
            t_default = t_set;
        else
        {
            // Pushed in front, which reverses the order; that does no harm, as the sets are picked
            // out by name below.
            t_set->next = t_rest;
            t_rest = t_set;
        }
        t_set = t_next;
    }
    m_custom_properties = nullptr;
    bool t_ok = true;
    // The default set has to stand at the head as soon as there are named sets, so it is made when
    // missing. With no names and no default set the list stays empty.
    if (t_default == nullptr && count != 0)
    {
        t_default = TQCustomPropertySet::create(kTQEmptyName);
        t_ok = t_default != nullptr;
    }
    // Points at the link to fill next, so the first set and later ones are appended by the same
    // code.
    TQCustomPropertySet **t_tail = &m_custom_properties;
    if (t_default != nullptr)
    {
        t_default->next = nullptr;
        *t_tail = t_default;
        t_tail = &t_default->next;
    }
    for (uindex_t i = 0; t_ok && i < count; i++)
    {
        TQCustomPropertySet *t_found = nullptr;
        // Walks the links and not the sets, so that the one found can be taken out without
        // tracking its predecessor. Names match without regard to case.
        for (TQCustomPropertySet **t_link = &t_rest; *t_link != nullptr; t_link = &(*t_link)->next)
            if (TQStringIsEqualTo(TQNameGetString((*t_link)->name), names[i], kTQStringCompareCaseless))
            {
                t_found = *t_link;
                *t_link = t_found->next;
                break;
            }
        // Not among the waiting sets: it is either placed already, because the name was listed
        // before, or new.
        if (t_found == nullptr)
        {
            // A name listed twice keeps its first place.
            bool t_placed = false;
            for (TQCustomPropertySet *t_set = m_custom_properties; t_set != nullptr; t_set = t_set->next)
                t_placed = t_placed || TQStringIsEqualTo(TQNameGetString(t_set->name), names[i],
                                                         kTQStringCompareCaseless);
            if (t_placed)
                continue;
            TQNameRef t_name = nullptr;
            if (!TQNameCreate(names[i], t_name))
            {
                t_ok = false;
                break;
            }
            // The name reference passes to the new set, so it is not released here.
            t_found = TQCustomPropertySet::createTakingName(t_name);
            if (t_found == nullptr)
            {
                t_ok = false;
                break;
            }
        }
        t_found->next = nullptr;
        *t_tail = t_found;
        t_tail = &t_found->next;
    }
    // What is left was not named and goes, together with the properties it holds.
    while (t_rest != nullptr)
    {
        TQCustomPropertySet *t_next = t_rest->next;
        delete t_rest;
        t_rest = t_next;
    }
    return t_ok;
}

namespace
{

// ---- custom properties ----

void GetCustomPropertySet(TQExecContext &, TQObject *object, TQStringRef &r_text)
{
    TQNameRef t_name = object->getCurrentCustomPropertySetName();
    // Retained for the caller; null when no current set name is known.
    r_text = t_name != nullptr ? TQValueRetain(TQNameGetString(t_name)) : nullptr;
}

void SetCustomPropertySet(TQExecContext &ctxt, TQObject *object, const TQStringRef &text)
{
    TQNameRef t_name = nullptr;
    if (!TQNameCreate(text != nullptr ? text : kTQEmptyString, t_name))
    {
        Fail(ctxt);
        return;
    }
    TQCustomPropertySet *t_set;
    // The default set is made first if missing, so that it exists before another set becomes the
    // current one. Creating and switching share one failure path, and the name is released in each
    // case.
    if (!object->findOrCreateCustomPropertySet(kTQEmptyName, false, t_set) ||
        !object->makeCustomPropertySetCurrent(t_name))
        Fail(ctxt);
    TQValueRelease(t_name);
}

void GetCustomPropertySets(TQExecContext &ctxt, TQObject *object, uindex_t &r_count, TQStringRef *&r_names)
{
    // Counted first, then filled: the array is allocated in one piece for exactly the named sets.
    // The default set has no name to show and is left out of both passes by the same test.
    uindex_t t_count = 0;
    for (TQCustomPropertySet *t_set = object->getCustomPropertySets(); t_set != nullptr; t_set = t_set->next)
        if (t_set->name != nullptr && !TQNameIsEmpty(t_set->name))
            t_count++;
    if (t_count == 0)
        return;
    // r_count is still 0 here, so a failure answers an empty list.
    if (!TQMemoryAllocate(sizeof(TQStringRef) * t_count, r_names))
    {
        Fail(ctxt);
        return;
    }
    for (TQCustomPropertySet *t_set = object->getCustomPropertySets(); t_set != nullptr; t_set = t_set->next)
        if (t_set->name != nullptr && !TQNameIsEmpty(t_set->name))
            r_names[r_count++] = TQValueRetain(TQNameGetString(t_set->name));
}

void SetCustomPropertySets(TQExecContext &ctxt, TQObject *object, uindex_t count, const TQStringRef *names)
{
    if (!object->setCustomPropertySetNames(names, count))
        Fail(ctxt);
}

void KeysOf(TQExecContext &ctxt, TQObject *object, TQNameRef set_name, TQStringRef &r_text)
{
    r_text = nullptr;
    TQCustomPropertySet *t_set;
    // A missing set is no error and answers no text; only a failing listKeys is.
    if (object->findCustomPropertySet(set_name, true, t_set) && !t_set->listKeys(r_text))
        Fail(ctxt);
}

void SetKeysOf(TQExecContext &ctxt, TQObject *object, TQNameRef set_name, TQStringRef text)
{
    TQCustomPropertySet *t_set;
    // Clearing the keys must not bring a set into being, so this branch looks one up without
    // creating it.
    if (text == nullptr || TQStringIsEmpty(text))
    {
        if (object->findCustomPropertySet(set_name, true, t_set) && !t_set->clear())
            Fail(ctxt);
        return;
    }
    // Here the set is created when missing, since there are keys to put into it.
    if (!object->findOrCreateCustomPropertySet(set_name, true, t_set) || !t_set->setKeys(text))
        Fail(ctxt);
}

void GetCustomKeys(TQExecContext &ctxt, TQObject *object, TQNameRef key, TQStringRef &r_text)
{
    r_text = nullptr;
    TQCustomPropertySet *t_set;
    // With the index given, the set is looked up by just that name. This differs from
    // GetCurrentCustomKeys, where the empty name stands for the current set.
    if (object->findCustomPropertySet(key, false, t_set) && !t_set->listKeys(r_text))
        Fail(ctxt);
}

void SetCustomKeys(TQExecContext &ctxt, TQObject *object, TQNameRef key, const TQStringRef &text)
{
    SetKeysOf(ctxt, object, key, text);
}

void GetCurrentCustomKeys(TQExecContext &ctxt, TQObject *object, TQStringRef &r_text)
{
    // The empty name, passed on with the switch in KeysOf, stands for whichever set is current.
    KeysOf(ctxt, object, kTQEmptyName, r_text);
}

void SetCurrentCustomKeys(TQExecContext &ctxt, TQObject *object, const TQStringRef &text)
{
    SetKeysOf(ctxt, object, kTQEmptyName, text);
}

void PropertiesOf(TQExecContext &ctxt, TQObject *object, TQNameRef set_name, bool empty_is_current,
                  TQValueRef &r_value)
{
    r_value = nullptr;
    TQCustomPropertySet *t_set;
    TQArrayRef t_array = nullptr;
    // No set, no value: the script reads empty and gets no error.
    if (!object->findCustomPropertySet(set_name, empty_is_current, t_set))
        return;
    if (!t_set->copyArray(t_array))
        Fail(ctxt);
    // The array passes to the caller, who has to release it.
    r_value = t_array;
}

void SetPropertiesOf(TQExecContext &ctxt, TQObject *object, TQNameRef set_name, bool empty_is_current,
                     TQValueRef value)
{
    TQCustomPropertySet *t_set;
    // Writing creates the set, even when the value then leaves it empty.
    if (!object->findOrCreateCustomPropertySet(set_name, empty_is_current, t_set))
    {
        Fail(ctxt);
        return;
    }
    // Anything but an array, a null included, empties the set. An array is taken as the set's
    // whole new contents by setArray.
    bool t_ok = value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeArray
                    ? t_set->setArray(static_cast<TQArrayRef>(value))
                    : t_set->clear();
    if (!t_ok)
        Fail(ctxt);
}

void GetCustomProperties(TQExecContext &ctxt, TQObject *object, TQNameRef key, TQValueRef &r_value)
{
    // An empty index names the default set here, while the form without an index works on the
    // current one.
    PropertiesOf(ctxt, object, key, false, r_value);
}

void SetCustomProperties(TQExecContext &ctxt, TQObject *object, TQNameRef key, const TQValueRef &value)
{
    SetPropertiesOf(ctxt, object, key, false, value);
}

void GetCurrentCustomProperties(TQExecContext &ctxt, TQObject *object, TQValueRef &r_value)
{
    PropertiesOf(ctxt, object, kTQEmptyName, true, r_value);
}

void SetCurrentCustomProperties(TQExecContext &ctxt, TQObject *object, const TQValueRef &value)
{
    SetPropertiesOf(ctxt, object, kTQEmptyName, true, value);
}

// ---- the whole-object array ----

// The id of a property keyword, or 0.
uint32_t PropertyIdOf(const char *name)
{
    // Looked up among the script language's own keywords, so property lists and scripts agree on
    // the spelling. The search expects lower case.
    int32_t t_index = TQKeywordSearch(kTQKeywordTables[kTQTableFactor], kTQKeywordTableCounts[kTQTableFactor],
                                      reinterpret_cast<const char_t *>(name), uindex_t(strlen(name)));
    if (t_index < 0)
        return 0;
    const TQKeywordEntry &t_entry = kTQKeywordTables[kTQTableFactor][t_index];
    // A word may be known without being a property, and that answers 0 too.
    return t_entry.token_type == kTQTokenProperty ? t_entry.id : 0;
}

uint32_t PropertyIdOf(TQNameRef key)
{
    std::string t_text = Native(TQNameGetString(key));
    // Keys in an array come as the script wrote them, so they are folded before the search.
    for (char &c : t_text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return PropertyIdOf(t_text.c_str());
}

template <bool kEffective>
void GetProperties(TQExecContext &ctxt, TQObject *object, TQArrayRef &r_array)
{
    r_array = nullptr;
    const TQObjectPropertyList *t_list = TQObjectPropertyListForType(object->getType());
    // A type without a list answers no array and no error.
    if (t_list == nullptr)
        return;
    if (!TQArrayCreateMutable(r_array))
    {
        Fail(ctxt);
        return;
    }
    bool t_clips = t_list->type == kTQObjectTypeAudioClip || t_list->type == kTQObjectTypeVideoClip;
    // Raised while the properties are read, since some may not apply to the object; it has to come
    // down again on the way out, so the loop must be left by break and not by return.
    TQErrorLockCount++;
    for (uint32_t i = 0; i < t_list->count; i++)
    {
        const char *t_key = t_list->names[i];
        // "name" is read in its short form, so the array holds the bare name and not a whole
        // object reference. Clips take the general route.
        uint32_t t_id = strcmp(t_key, "name") == 0 && !t_clips ? kTQPropertyShortName : PropertyIdOf(t_key);
        if (t_id == 0)
        {
            // Lower-case the spelling for the keyword search.
            std::string t_lower(t_key);
            for (char &c : t_lower)
                if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
            // The second try is for spellings such as "altID", which are found once folded. A name
            // that is still unknown is skipped.
            t_id = PropertyIdOf(t_lower.c_str());
        }
        if (t_id == 0)
            continue;
        // Each property gets its own copy of the context, so that one failure does not mark the
        // caller's or stop the next.
        TQExecContext t_ctxt(ctxt);
        TQExecValue t_value = TQExecValueMakeNone();
        if (!object->getProperty(t_ctxt, 0, t_id, nullptr, kEffective, t_value))
            continue;
        TQValueRef t_ref = nullptr;
        TQNameRef t_name = nullptr;
        bool t_converted = t_ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_ref);
        // Freed whether or not the conversion worked; t_ref stands on its own from here.
        TQExecValueFree(t_value);
        bool t_stored = t_converted &&
                        TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_key),
                                                    uindex_t(strlen(t_key)), t_name) &&
                        TQArrayStoreValue(r_array, false, t_name, t_ref);
        // Released after storing, as the array then has its own hold on both.
        if (t_name != nullptr)
            TQValueRelease(t_name);
        if (t_ref != nullptr)
            TQValueRelease(t_ref);
        if (!t_stored)
            break;
    }
    TQErrorLockCount--;
}

bool SetOneProperty(TQExecContext &ctxt, TQObject *object, uint32_t property_id, TQValueRef value)
{
    // A copy of the context again, so that a property the object refuses does not fail the whole
    // assignment.
    TQExecContext t_ctxt(ctxt);
    TQExecValue t_value = TQExecValueMakeNone();
    t_value.type = kTQExecTypeValue;
    // The array keeps its own reference; the extra one belongs to the value handed to setProperty.
    t_value.payload.valueref = TQValueRetain(value);
    return object->setProperty(t_ctxt, 0, property_id, nullptr, false, t_value);
}

void SetProperties(TQExecContext &ctxt, TQObject *object, const TQArrayRef &array)
{
    if (array == nullptr)
        return;
    // Held over all the changes so that the screen is not redrawn between them. Both this and the
    // error lock are undone in reverse order below.
    TQRedrawLockScreen();
    TQErrorLockCount++;
    // First pass, in the table's order and not the array's. An array has no useful order, but some
    // of these properties change the effect of others.
    for (const TQPriorityProperty &t_pair : kTQPriorityProperties)
    {
        TQNameRef t_key = nullptr;
        TQValueRef t_value = nullptr;
        if (TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_pair.key), uindex_t(strlen(t_pair.key)),
                                        t_key) &&
            TQArrayFetchValue(array, false, t_key, t_value))
            (void)SetOneProperty(ctxt, object, t_pair.property_id, t_value);
        // The key is ours and is released; the fetched value is the array's and is not.
        if (t_key != nullptr)
            TQValueRelease(t_key);
    }
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_value;
    while (TQArrayIterate(array, t_cursor, t_key, t_value))
    {
        uint32_t t_id = PropertyIdOf(t_key);
        // Unknown keys are skipped, and so is the id: copying one object's properties to another
        // must not give both the same id.
        if (t_id == 0 || t_id == kTQPropertyId)
            continue;
        bool t_priority = false;
        // Compared by id and not by spelling, so that no alias of a priority property is applied
        // again in this pass.
        for (const TQPriorityProperty &t_pair : kTQPriorityProperties)
            t_priority = t_priority || t_pair.property_id == t_id;
        if (!t_priority)
            (void)SetOneProperty(ctxt, object, t_id, t_value);
    }
    TQErrorLockCount--;
    TQRedrawUnlockScreen();
}

}  // namespace

// ---- the table ----

using tq_property_entries::Row;

// Each row gives the property, whether it is the effective form (1), a value type with its
// description if it has one, the getter, the setter and two marks. The last mark is 1 for rows
// reached with an index, as in the styles and custom properties. A null setter makes the row
// read-only. Several rows share accessors: the line size, pen width and pen height all are the
// border width. The type argument of each shape has to fit the row's value type, as the values
// travel through untyped pointers.
const TQPropertyInfo kTQObjectPropertyEntries[kTQObjectPropertyCount] = {
    Row(kTQPropertyId, 0, 8, nullptr, G<uint32_t, &GetId>, V<uint32_t, &TQObject::setIdProperty>, 0, 0),
    Row(kTQPropertyShortId, 0, 8, nullptr, G<uint32_t, &GetId>, V<uint32_t, &TQObject::setIdProperty>, 0, 0),
    Row(kTQPropertyAbbrevId, 0, 11, nullptr, G<TQStringRef, &GetNameForm<kTQPropertyAbbrevId>>, nullptr, 0, 0),
    Row(kTQPropertyLongId, 0, 11, nullptr, G<TQStringRef, &GetNameForm<kTQPropertyLongId>>, nullptr, 0, 0),
    Row(kTQPropertyName, 0, 11, nullptr, G<TQStringRef, &GetNameForm<kTQPropertyName>>, V<TQStringRef, &TQObject::setNameProperty>, 0, 0),
    Row(kTQPropertyAbbrevName, 0, 11, nullptr, G<TQStringRef, &GetNameForm<kTQPropertyAbbrevName>>, nullptr, 0, 0),
    Row(kTQPropertyShortName, 0, 11, nullptr, G<TQStringRef, &GetNameForm<kTQPropertyShortName>>, nullptr, 0, 0),
    Row(kTQPropertyLongName, 0, 11, nullptr, G<TQStringRef, &GetNameForm<kTQPropertyLongName>>, nullptr, 0, 0),
    Row(kTQPropertyAltId, 0, 8, nullptr, G<uint32_t, &GetAltId>, S<uint32_t, &SetAltId>, 0, 0),
    Row(kTQPropertyLayer, 0, 24, &kTQInterfaceLayerType, GP<int32_t, &GetLayer>, SP<int32_t, &SetLayer>, 0, 0),
    Row(kTQPropertyScript, 0, 11, nullptr, G<TQStringRef, &GetScript>, S<TQStringRef, &SetScript>, 0, 0),
    Row(kTQPropertyParentScript, 0, 31, nullptr, G<TQStringRef, &GetBehavior>, S<TQStringRef, &SetBehavior>, 0, 0),
    Row(kTQPropertyNumber, 0, 8, nullptr, GP<uint32_t, &GetNumber>, nullptr, 0, 0),
    Row(kTQPropertyForegroundPixel, 0, 29, nullptr, GO<uint32_t, &GetPixel<0>>, VO<uint32_t, &TQObject::setForePixelProperty>, 1, 0),
    Row(kTQPropertyForegroundPixel, 1, 8, nullptr, G<uint32_t, &GetEffectivePixel<0>>, nullptr, 1, 0),
    Row(kTQPropertyBackgroundPixel, 0, 29, nullptr, GO<uint32_t, &GetPixel<1>>, VO<uint32_t, &TQObject::setBackPixelProperty>, 1, 0),
    Row(kTQPropertyBackgroundPixel, 1, 8, nullptr, G<uint32_t, &GetEffectivePixel<1>>, nullptr, 1, 0),
    Row(kTQPropertyHilitePixel, 0, 29, nullptr, GO<uint32_t, &GetPixel<2>>, VO<uint32_t, &TQObject::setHilitePixelProperty>, 1, 0),
    Row(kTQPropertyHilitePixel, 1, 8, nullptr, G<uint32_t, &GetEffectivePixel<2>>, nullptr, 1, 0),
    Row(kTQPropertyFourthPixel, 0, 29, nullptr, GO<uint32_t, &GetPixel<3>>, VO<uint32_t, &TQObject::setBorderPixelProperty>, 1, 0),
    Row(kTQPropertyFourthPixel, 1, 8, nullptr, G<uint32_t, &GetEffectivePixel<3>>, nullptr, 1, 0),
    Row(kTQPropertyTopPixel, 0, 29, nullptr, GO<uint32_t, &GetPixel<4>>, VO<uint32_t, &TQObject::setTopPixelProperty>, 1, 0),
    Row(kTQPropertyTopPixel, 1, 8, nullptr, G<uint32_t, &GetEffectivePixel<4>>, nullptr, 1, 0),
    Row(kTQPropertyBottomPixel, 0, 29, nullptr, GO<uint32_t, &GetPixel<5>>, VO<uint32_t, &TQObject::setBottomPixelProperty>, 1, 0),
    Row(kTQPropertyBottomPixel, 1, 8, nullptr, G<uint32_t, &GetEffectivePixel<5>>, nullptr, 1, 0),
    Row(kTQPropertyShadowPixel, 0, 29, nullptr, GO<uint32_t, &GetPixel<6>>, VO<uint32_t, &TQObject::setShadowPixelProperty>, 1, 0),
    Row(kTQPropertyShadowPixel, 1, 8, nullptr, G<uint32_t, &GetEffectivePixel<6>>, nullptr, 1, 0),
    Row(kTQPropertyFocusPixel, 0, 29, nullptr, GO<uint32_t, &GetPixel<7>>, VO<uint32_t, &TQObject::setFocusPixelProperty>, 1, 0),
    Row(kTQPropertyFocusPixel, 1, 8, nullptr, G<uint32_t, &GetEffectivePixel<7>>, nullptr, 1, 0),
    Row(kTQPropertyPenBack, 0, 0, nullptr, G<TQValueRef, &GetNothing>, S<TQValueRef, &SetNothing>, 0, 0),
    Row(kTQPropertyFillBack, 0, 0, nullptr, G<TQValueRef, &GetNothing>, S<TQValueRef, &SetNothing>, 0, 0),
    Row(kTQPropertyPenPattern, 0, 29, nullptr, GO<uint32_t, &GetZeroPattern>, VO<uint32_t, &TQObject::setForePatternProperty>, 0, 0),
    Row(kTQPropertyBrushPattern, 0, 29, nullptr, GO<uint32_t, &GetZeroPattern>, VO<uint32_t, &TQObject::setForePatternProperty>, 0, 0),
    Row(kTQPropertyPenColor, 0, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<0, false>>, V<TQNamedColor, &TQObject::setForeColorProperty>, 1, 0),
    Row(kTQPropertyPenColor, 1, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<0, true>>, nullptr, 1, 0),
    Row(kTQPropertyBrushColor, 0, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<1, false>>, V<TQNamedColor, &TQObject::setBackColorProperty>, 1, 0),
    Row(kTQPropertyBrushColor, 1, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<1, true>>, nullptr, 1, 0),
    Row(kTQPropertyForeColor, 0, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<0, false>>, V<TQNamedColor, &TQObject::setForeColorProperty>, 1, 0),
    Row(kTQPropertyForeColor, 1, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<0, true>>, nullptr, 1, 0),
    Row(kTQPropertyBackColor, 0, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<1, false>>, V<TQNamedColor, &TQObject::setBackColorProperty>, 1, 0),
    Row(kTQPropertyBackColor, 1, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<1, true>>, nullptr, 1, 0),
    Row(kTQPropertyHiliteColor, 0, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<2, false>>, V<TQNamedColor, &TQObject::setHiliteColorProperty>, 1, 0),
    Row(kTQPropertyHiliteColor, 1, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<2, true>>, nullptr, 1, 0),
    Row(kTQPropertyBorderColor, 0, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<3, false>>, V<TQNamedColor, &TQObject::setBorderColorProperty>, 1, 0),
    Row(kTQPropertyBorderColor, 1, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<3, true>>, nullptr, 1, 0),
    Row(kTQPropertyTopColor, 0, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<4, false>>, V<TQNamedColor, &TQObject::setTopColorProperty>, 1, 0),
    Row(kTQPropertyTopColor, 1, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<4, true>>, nullptr, 1, 0),
    Row(kTQPropertyBottomColor, 0, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<5, false>>, V<TQNamedColor, &TQObject::setBottomColorProperty>, 1, 0),
    Row(kTQPropertyBottomColor, 1, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<5, true>>, nullptr, 1, 0),
    Row(kTQPropertyShadowColor, 0, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<6, false>>, V<TQNamedColor, &TQObject::setShadowColorProperty>, 1, 0),
    Row(kTQPropertyShadowColor, 1, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<6, true>>, nullptr, 1, 0),
    Row(kTQPropertyFocusColor, 0, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<7, false>>, V<TQNamedColor, &TQObject::setFocusColorProperty>, 1, 0),
    Row(kTQPropertyFocusColor, 1, 24, &kTQInterfaceNamedColorType, G<TQNamedColor, &GetColor<7, true>>, nullptr, 1, 0),
    Row(kTQPropertyForegroundPattern, 0, 29, nullptr, GO<uint32_t, &GetPattern<0, false>>, VO<uint32_t, &TQObject::setForePatternProperty>, 1, 0),
    Row(kTQPropertyForegroundPattern, 1, 29, nullptr, GO<uint32_t, &GetPattern<0, true>>, nullptr, 1, 0),
    Row(kTQPropertyBackgroundPattern, 0, 29, nullptr, GO<uint32_t, &GetPattern<1, false>>, VO<uint32_t, &TQObject::setBackPatternProperty>, 1, 0),
    Row(kTQPropertyBackgroundPattern, 1, 29, nullptr, GO<uint32_t, &GetPattern<1, true>>, nullptr, 1, 0),
    Row(kTQPropertyHilitePattern, 0, 29, nullptr, GO<uint32_t, &GetPattern<2, false>>, VO<uint32_t, &TQObject::setHilitePatternProperty>, 1, 0),
    Row(kTQPropertyHilitePattern, 1, 29, nullptr, GO<uint32_t, &GetPattern<2, true>>, nullptr, 1, 0),
    Row(kTQPropertyBorderPattern, 0, 29, nullptr, GO<uint32_t, &GetPattern<3, false>>, VO<uint32_t, &TQObject::setBorderPatternProperty>, 1, 0),
    Row(kTQPropertyBorderPattern, 1, 29, nullptr, GO<uint32_t, &GetPattern<3, true>>, nullptr, 1, 0),
    Row(kTQPropertyTopPattern, 0, 29, nullptr, GO<uint32_t, &GetPattern<4, false>>, VO<uint32_t, &TQObject::setTopPatternProperty>, 1, 0),
    Row(kTQPropertyTopPattern, 1, 29, nullptr, GO<uint32_t, &GetPattern<4, true>>, nullptr, 1, 0),
    Row(kTQPropertyBottomPattern, 0, 29, nullptr, GO<uint32_t, &GetPattern<5, false>>, VO<uint32_t, &TQObject::setBottomPatternProperty>, 1, 0),
    Row(kTQPropertyBottomPattern, 1, 29, nullptr, GO<uint32_t, &GetPattern<5, true>>, nullptr, 1, 0),
    Row(kTQPropertyShadowPattern, 0, 29, nullptr, GO<uint32_t, &GetPattern<6, false>>, VO<uint32_t, &TQObject::setShadowPatternProperty>, 1, 0),
    Row(kTQPropertyShadowPattern, 1, 29, nullptr, GO<uint32_t, &GetPattern<6, true>>, nullptr, 1, 0),
    Row(kTQPropertyFocusPattern, 0, 29, nullptr, GO<uint32_t, &GetPattern<7, false>>, VO<uint32_t, &TQObject::setFocusPatternProperty>, 1, 0),
    Row(kTQPropertyFocusPattern, 1, 29, nullptr, GO<uint32_t, &GetPattern<7, true>>, nullptr, 1, 0),
    Row(kTQPropertyColors, 0, 11, nullptr, G<TQStringRef, &GetColors<false>>, S<TQStringRef, &SetColors>, 1, 0),
    Row(kTQPropertyColors, 1, 11, nullptr, G<TQStringRef, &GetColors<true>>, nullptr, 1, 0),
    Row(kTQPropertyPatterns, 0, 11, nullptr, G<TQStringRef, &GetPatterns<false>>, S<TQStringRef, &SetPatterns>, 1, 0),
    Row(kTQPropertyPatterns, 1, 11, nullptr, G<TQStringRef, &GetPatterns<true>>, nullptr, 1, 0),
    Row(kTQPropertyLockLoc, 0, 1, nullptr, G<bool, &GetFlag<kTQControlFlagLockLocation>>, S<bool, &SetLockLocation>, 0, 0),
    Row(kTQPropertyTextHeight, 0, 28, nullptr, GO<uint16_t, &GetTextHeight>, VO<uint16_t, &TQObject::setTextHeightProperty>, 1, 0),
    Row(kTQPropertyTextHeight, 1, 5, nullptr, G<uint16_t, &GetEffectiveTextHeight>, nullptr, 1, 0),
    Row(kTQPropertyTextAlign, 0, 35, &kTQInterfaceTextAlignType, GO<int32_t, &GetTextAlign>, SO<int32_t, &SetTextAlign>, 1, 0),
    Row(kTQPropertyTextAlign, 1, 23, &kTQInterfaceTextAlignType, G<int32_t, &GetEffectiveTextAlign>, nullptr, 1, 0),
    Row(kTQPropertyTextFont, 0, 31, nullptr, G<TQStringRef, &GetTextFont>, V<TQStringRef, &TQObject::setTextFontProperty>, 1, 0),
    Row(kTQPropertyTextFont, 1, 11, nullptr, G<TQStringRef, &GetEffectiveTextFont>, nullptr, 1, 0),
    Row(kTQPropertyTextSize, 0, 28, nullptr, GO<uint16_t, &GetTextSize>, VO<uint16_t, &TQObject::setTextSizeProperty>, 1, 0),
    Row(kTQPropertyTextSize, 1, 5, nullptr, G<uint16_t, &GetEffectiveTextSize>, nullptr, 1, 0),
    Row(kTQPropertyTextStyle, 0, 24, &kTQInterfaceTextStyleType, G<uint16_t, &GetTextStyle>, V<uint16_t, &TQObject::setTextStyleProperty>, 1, 0),
    Row(kTQPropertyTextStyle, 1, 24, &kTQInterfaceTextStyleType, G<uint16_t, &GetEffectiveTextStyle>, nullptr, 1, 0),
    Row(kTQPropertyTextStyle, 0, 1, nullptr, GK<bool, &GetTextStyleElement>, SK<bool, &SetTextStyleElement>, 1, 1),
    Row(kTQPropertyShowBorder, 0, 1, nullptr, G<bool, &GetFlag<kTQObjectFlagShowBorder>>, V<bool, &TQObject::setShowBorderProperty>, 0, 0),
    Row(kTQPropertyShowFocusBorder, 0, 1, nullptr, G<bool, &GetShowFocusBorder>, V<bool, &TQObject::setShowFocusBorderProperty>, 0, 0),
    Row(kTQPropertyBorderWidth, 0, 5, nullptr, G<uint16_t, &GetBorderWidth>, V<uint16_t, &TQObject::setBorderWidthProperty>, 0, 0),
    Row(kTQPropertyLineSize, 0, 5, nullptr, G<uint16_t, &GetBorderWidth>, V<uint16_t, &TQObject::setBorderWidthProperty>, 0, 0),
    Row(kTQPropertyPenWidth, 0, 5, nullptr, G<uint16_t, &GetBorderWidth>, V<uint16_t, &TQObject::setBorderWidthProperty>, 0, 0),
    Row(kTQPropertyPenHeight, 0, 5, nullptr, G<uint16_t, &GetBorderWidth>, V<uint16_t, &TQObject::setBorderWidthProperty>, 0, 0),
    Row(kTQPropertyOpaque, 0, 1, nullptr, G<bool, &GetFlag<kTQObjectFlagOpaque>>, V<bool, &TQObject::setOpaqueProperty>, 0, 0),
    Row(kTQPropertyFilled, 0, 1, nullptr, G<bool, &GetFlag<kTQObjectFlagOpaque>>, V<bool, &TQObject::setOpaqueProperty>, 0, 0),
    Row(kTQPropertyShadow, 0, 24, &kTQInterfaceShadowType, G<TQShadowValue, &GetShadow>, V<TQShadowValue, &TQObject::setShadowProperty>, 0, 0),
    Row(kTQPropertyShadowOffset, 0, 2, nullptr, G<int16_t, &GetShadowOffset>, S<int16_t, &SetShadowOffset>, 0, 0),
    Row(kTQPropertyThreeD, 0, 1, nullptr, G<bool, &GetFlag<kTQObjectFlagThreeD>>, V<bool, &TQObject::setThreeDProperty>, 0, 0),
    Row(kTQPropertyVisible, 0, 1, nullptr, G<bool, &GetVisible<false, false>>, VP<bool, &TQObject::setVisibleProperty>, 1, 0),
    Row(kTQPropertyVisible, 1, 1, nullptr, G<bool, &GetVisible<true, false>>, nullptr, 1, 0),
    Row(kTQPropertyInvisible, 0, 1, nullptr, G<bool, &GetVisible<false, true>>, VP<bool, &TQObject::setInvisibleProperty>, 1, 0),
    Row(kTQPropertyInvisible, 1, 1, nullptr, G<bool, &GetVisible<true, true>>, nullptr, 1, 0),
    Row(kTQPropertyEnabled, 0, 1, nullptr, G<bool, &GetEnabled>, VP<bool, &TQObject::setEnabledProperty>, 0, 0),
    Row(kTQPropertyDisabled, 0, 1, nullptr, G<bool, &GetFlag<kTQObjectFlagDisabled>>, VP<bool, &TQObject::setDisabledProperty>, 0, 0),
    Row(kTQPropertySelected, 0, 1, nullptr, G<bool, &GetSelected>, S<bool, &SetSelected>, 0, 0),
    Row(kTQPropertyTraversalOn, 0, 1, nullptr, G<bool, &GetFlag<kTQObjectFlagTraversalOn>>, S<bool, &SetTraversalOn>, 0, 0),
    Row(kTQPropertyOwner, 0, 31, nullptr, G<TQStringRef, &GetOwnerForm<kTQPropertyName>>, nullptr, 0, 0),
    Row(kTQPropertyShortOwner, 0, 31, nullptr, G<TQStringRef, &GetOwnerForm<kTQPropertyShortName>>, nullptr, 0, 0),
    Row(kTQPropertyAbbrevOwner, 0, 31, nullptr, G<TQStringRef, &GetOwnerForm<kTQPropertyAbbrevName>>, nullptr, 0, 0),
    Row(kTQPropertyLongOwner, 0, 31, nullptr, G<TQStringRef, &GetOwnerForm<kTQPropertyLongName>>, nullptr, 0, 0),
    Row(kTQPropertyProperties, 0, 21, nullptr, G<TQArrayRef, &GetProperties<false>>, S<TQArrayRef, &SetProperties>, 1, 0),
    Row(kTQPropertyProperties, 1, 21, nullptr, G<TQArrayRef, &GetProperties<true>>, nullptr, 1, 0),
    Row(kTQPropertyCustomPropertySet, 0, 11, nullptr, G<TQStringRef, &GetCustomPropertySet>, S<TQStringRef, &SetCustomPropertySet>, 0, 0),
    Row(kTQPropertyCustomPropertySets, 0, 38, nullptr, GC<TQStringRef, &GetCustomPropertySets>, SC<TQStringRef, &SetCustomPropertySets>, 0, 0),
    Row(kTQPropertyInk, 0, 23, &kTQInterfaceInkNamesType, G<int32_t, &GetInk>, V<int32_t, &TQObject::setInkProperty>, 0, 0),
    Row(kTQPropertyCantSelect, 0, 1, nullptr, G<bool, &GetCantSelect<false>>, V<bool, &TQObject::setCantSelectProperty>, 1, 0),
    Row(kTQPropertyCantSelect, 1, 1, nullptr, G<bool, &GetCantSelect<true>>, nullptr, 1, 0),
    Row(kTQPropertyBlendLevel, 0, 5, nullptr, G<uint16_t, &GetBlendLevel>, V<uint16_t, &TQObject::setBlendLevelProperty>, 0, 0),
    Row(kTQPropertyLocation, 0, 16, nullptr, G<TQPoint, &GetLoc<false>>, S<TQPoint, &SetLoc<false>>, 1, 0),
    Row(kTQPropertyLocation, 1, 16, nullptr, G<TQPoint, &GetLoc<true>>, S<TQPoint, &SetLoc<true>>, 1, 0),
    Row(kTQPropertyRect, 0, 14, nullptr, G<TQRectangle, &GetRect<false>>, V<TQRectangle, &TQObject::setRectProperty>, 1, 0),
    Row(kTQPropertyRect, 1, 14, nullptr, G<TQRectangle, &GetRect<true>>, V<TQRectangle, &TQObject::setEffectiveRectProperty>, 1, 0),
    Row(kTQPropertyWidth, 0, 5, nullptr, G<uint16_t, &GetWidth<false>>, V<uint16_t, &TQObject::setWidthProperty>, 1, 0),
    Row(kTQPropertyWidth, 1, 5, nullptr, G<uint16_t, &GetWidth<true>>, V<uint16_t, &TQObject::setEffectiveWidthProperty>, 1, 0),
    Row(kTQPropertyHeight, 0, 5, nullptr, G<uint16_t, &GetHeight<false>>, V<uint16_t, &TQObject::setHeightProperty>, 1, 0),
    Row(kTQPropertyHeight, 1, 5, nullptr, G<uint16_t, &GetHeight<true>>, V<uint16_t, &TQObject::setEffectiveHeightProperty>, 1, 0),
    Row(kTQPropertyLeft, 0, 2, nullptr, G<int16_t, &GetLeft<false>>, S<int16_t, &SetLeft<false>>, 1, 0),
    Row(kTQPropertyLeft, 1, 2, nullptr, G<int16_t, &GetLeft<true>>, S<int16_t, &SetLeft<true>>, 1, 0),
    Row(kTQPropertyRight, 0, 2, nullptr, G<int16_t, &GetRight<false>>, S<int16_t, &SetRight<false>>, 1, 0),
    Row(kTQPropertyRight, 1, 2, nullptr, G<int16_t, &GetRight<true>>, S<int16_t, &SetRight<true>>, 1, 0),
    Row(kTQPropertyBottom, 0, 2, nullptr, G<int16_t, &GetBottom<false>>, S<int16_t, &SetBottom<false>>, 1, 0),
    Row(kTQPropertyBottom, 1, 2, nullptr, G<int16_t, &GetBottom<true>>, S<int16_t, &SetBottom<true>>, 1, 0),
    Row(kTQPropertyTop, 0, 2, nullptr, G<int16_t, &GetTop<false>>, S<int16_t, &SetTop<false>>, 1, 0),
    Row(kTQPropertyTop, 1, 2, nullptr, G<int16_t, &GetTop<true>>, S<int16_t, &SetTop<true>>, 1, 0),
    Row(kTQPropertyTopLeft, 0, 16, nullptr, G<TQPoint, &GetTopLeft<false>>, S<TQPoint, &SetTopLeft<false>>, 1, 0),
    Row(kTQPropertyTopLeft, 1, 16, nullptr, G<TQPoint, &GetTopLeft<true>>, S<TQPoint, &SetTopLeft<true>>, 1, 0),
    Row(kTQPropertyTopRight, 0, 16, nullptr, G<TQPoint, &GetTopRight<false>>, S<TQPoint, &SetTopRight<false>>, 1, 0),
    Row(kTQPropertyTopRight, 1, 16, nullptr, G<TQPoint, &GetTopRight<true>>, S<TQPoint, &SetTopRight<true>>, 1, 0),
    Row(kTQPropertyBottomLeft, 0, 16, nullptr, G<TQPoint, &GetBottomLeft<false>>, S<TQPoint, &SetBottomLeft<false>>, 1, 0),
    Row(kTQPropertyBottomLeft, 1, 16, nullptr, G<TQPoint, &GetBottomLeft<true>>, S<TQPoint, &SetBottomLeft<true>>, 1, 0),
    Row(kTQPropertyBottomRight, 0, 16, nullptr, G<TQPoint, &GetBottomRight<false>>, S<TQPoint, &SetBottomRight<false>>, 1, 0),
    Row(kTQPropertyBottomRight, 1, 16, nullptr, G<TQPoint, &GetBottomRight<true>>, S<TQPoint, &SetBottomRight<true>>, 1, 0),
    Row(kTQPropertyEncoding, 0, 23, &kTQInterfaceEncodingType, G<int32_t, &GetEncoding>, nullptr, 0, 0),
    Row(kTQPropertyCustomKeys, 0, 11, nullptr, GK<TQStringRef, &GetCustomKeys>, SK<TQStringRef, &SetCustomKeys>, 0, 1),
    Row(kTQPropertyCustomKeys, 0, 11, nullptr, G<TQStringRef, &GetCurrentCustomKeys>, S<TQStringRef, &SetCurrentCustomKeys>, 0, 0),
    Row(kTQPropertyCustomProperties, 0, 0, nullptr, GK<TQValueRef, &GetCustomProperties>, SK<TQValueRef, &SetCustomProperties>, 0, 1),
    Row(kTQPropertyCustomProperties, 0, 0, nullptr, G<TQValueRef, &GetCurrentCustomProperties>, S<TQValueRef, &SetCurrentCustomProperties>, 0, 0),
    Row(kTQPropertyTheme, 0, 23, &kTQInterfaceThemeType, G<int32_t, &GetTheme>, V<int32_t, &TQObject::setThemeProperty>, 1, 0),
    Row(kTQPropertyTheme, 1, 23, &kTQInterfaceThemeType, G<int32_t, &GetEffectiveTheme>, nullptr, 1, 0),
    Row(kTQPropertyThemeClass, 0, 23, &kTQInterfaceControlTypeType, G<int32_t, &GetThemeClass>, S<int32_t, &SetThemeClass>, 1, 0),
    Row(kTQPropertyThemeClass, 1, 23, &kTQInterfaceControlTypeType, G<int32_t, &GetEffectiveThemeClass>, nullptr, 1, 0),
    Row(kTQPropertyScriptStatus, 0, 23, &kTQInterfaceScriptStatusType, G<int32_t, &GetScriptStatus>, nullptr, 0, 0),
    Row(kTQPropertyKwxAvailableHandlers, 0, 38, nullptr, nullptr, nullptr, 1, 0),
    Row(kTQPropertyKwxAvailableHandlers, 1, 38, nullptr, nullptr, nullptr, 1, 0),
    Row(kTQPropertyKwxAvailableVariables, 0, 11, nullptr, nullptr, nullptr, 0, 1),
    Row(kTQPropertyKwxAvailableVariables, 0, 11, nullptr, nullptr, nullptr, 0, 0),
    Row(kTQPropertyKwxScriptDescription, 0, 0, nullptr, G<TQValueRef, &GetScriptDescription>, nullptr, 1, 0),
    Row(kTQPropertyKwxScriptDescription, 1, 0, nullptr, G<TQValueRef, &GetEffectiveScriptDescription>, nullptr, 1, 0),
    Row(kTQPropertyKwxBehaviorUses, 0, 21, nullptr, nullptr, nullptr, 0, 0),
};

// The count and the rows must belong together, so a row added above needs kTQObjectPropertyCount
// raised in its header.
const TQPropertyTable kTQObjectPropertyTable = {nullptr, kTQObjectPropertyCount, kTQObjectPropertyEntries};

// ---- the lists of "properties" ----

namespace
{

// These lists decide what "the properties" of an object contains and under which spelling. The
// names are looked up as keywords each time, and one that is unknown or that the object cannot
// answer is left out of the array.
const char *const kNamesStack[] = {
    "altId", "alwaysBuffer", "backColor", "backPattern", "behavior", "blendLevel", "borderColor", "borderPattern",
    "bottomColor", "bottomPattern", "cantAbort", "cantDelete", "cantModify", "decorations", "destroyStack",
    "destroyWindow", "dynamicPaths", "editMenus", "externals", "fileName", "focusColor", "focusPattern", "foreColor",
    "forePattern", "formatForPrinting", "fullscreen", "fullscreenmode", "hcAddressing", "hiliteColor",
    "hilitePattern", "icon", "iconic", "id", "linkColor", "linkHiliteColor", "linkVisitedColor", "liveResizing",
    "maxHeight", "maxWidth", "menubar", "metal", "minHeight", "minWidth", "name", "rect", "resizable", "scalefactor",
    "shadow", "shadowColor", "shadowPattern", "shadowOffset", "showInvisibles", "startUpIconic", "style",
    "stackFiles", "systemWindow", "textFont", "textSize", "textStyle", "title", "topColor", "topPattern",
    "underlineLinks", "visible", "windowManagerPlace", "windowShape",
};
// Cards have no "rect" or "visible" here, so neither is carried along when the array is set on
// another card.
const char *const kNamesCard[] = {
    "altId", "backColor", "backPattern", "behavior", "borderColor", "borderPattern", "borderWidth", "bottomColor",
    "bottomPattern", "blendLevel", "cantDelete", "defaultButton", "dontSearch", "focusColor", "focusPattern",
    "foreColor", "forePattern", "hiliteColor", "hilitePattern", "id", "ink", "layer", "mark", "name", "shadowColor",
    "shadowPattern", "shadowOffset", "showBorder", "textFont", "textSize", "textStyle", "threeD", "topColor",
    "topPattern",
};
// Holds the group's own behaviour properties next to the common ones; "rect" and "lockLoc" are in
// the list, and SetProperties applies both in its first pass.
const char *const kNamesGroup[] = {
    "altId", "backColor", "backPattern", "backgroundBehavior", "behavior", "blendLevel", "borderColor",
    "borderPattern", "borderWidth", "bottomColor", "bottomPattern", "boundingRect", "cantDelete", "cantSelect",
    "clipsToRect", "colorOverlay", "disabled", "dontSearch", "dropShadow", "focusColor", "focusPattern", "foreColor",
    "forePattern", "hiliteColor", "hilitedButton", "hilitePattern", "hScroll", "hScrollbar", "id", "ink", "innerGlow",
    "innerShadow", "layer", "layerMode", "lockLoc", "margins", "name", "outerGlow", "opaque", "radioBehavior", "rect",
    "selectGroupedControls", "scrollbarWidth", "shadowColor", "shadowPattern", "shadowOffset", "sharedBehavior",
    "showBorder", "showFocusBorder", "showName", "tabGroupBehavior", "textFont", "textSize", "textStyle", "threeD",
    "topColor", "topPattern", "traversalOn", "unboundedHScroll", "unboundedVScroll", "label", "toolTip", "visible",
    "vScroll", "vScrollbar",
};
// "style", "menuHistory" and "text" stand in alphabetical company here, but on setting they go
// first, in the order of kTQPriorityProperties.
const char *const kNamesButton[] = {
    "accelKey", "accelMods", "accelText", "altId", "armed", "armedIcon", "armBorder", "armFill", "autoArm",
    "autoHilite", "backColor", "backPattern", "behavior", "blendLevel", "borderColor", "borderPattern", "borderWidth",
    "bottomColor", "bottomPattern", "cantSelect", "colorOverlay", "default", "disabled", "disabledIcon", "dropShadow",
    "family", "focusColor", "focusPattern", "foreColor", "forePattern", "hilited", "hiliteBorder", "hiliteColor",
    "hiliteFill", "hiliteIcon", "hilitePattern", "hoverIcon", "icon", "iconGravity", "id", "ink", "innerGlow",
    "innerShadow", "label", "labelWidth", "layer", "layerMode", "lockLoc", "margins", "menuHistory", "menuLines",
    "menuMouseButton", "menuMode", "menuName", "mnemonic", "name", "outerGlow", "opaque", "rect", "shadow",
    "shadowColor", "shadowOffset", "shadowPattern", "sharedHilite", "showBorder", "showFocusBorder", "showHilite",
    "showIcon", "showName", "style", "textAlign", "textFont", "textSize", "textStyle", "threeD", "titleWidth",
    "topColor", "topPattern", "traversalOn", "text", "toolTip", "visible", "visitedIcon",
};
// Lists both "htmlText" and "text" contents through the former alone, so the styled text is what
// an array of field properties carries.
const char *const kNamesField[] = {
    "altId", "autoHilite", "autoTab", "backColor", "backPattern", "behavior", "blendLevel", "borderColor",
    "borderPattern", "borderWidth", "bottomColor", "bottomPattern", "cantSelect", "colorOverlay", "cursorMovement",
    "disabled", "dontSearch", "dontWrap", "dropShadow", "firstIndent", "fixedLineHeight", "focusColor",
    "focusPattern", "foreColor", "forePattern", "hGrid", "hiliteColor", "hilitedLines", "hilitePattern", "hScroll",
    "hScrollbar", "htmlText", "id", "ink", "innerGlow", "innerShadow", "layer", "layerMode", "listBehavior",
    "lockLoc", "lockText", "margins", "multipleHilites", "name", "noncontiguousHilites", "outerGlow", "opaque",
    "rect", "scrollbarWidth", "shadow", "shadowColor", "shadowOffset", "shadowPattern", "sharedText", "showBorder",
    "showFocusBorder", "showLines", "style", "tabStops", "textAlign", "textDirection", "textFont", "textHeight",
    "textSize", "textStyle", "threeD", "threeDHilite", "toggleHilites", "topColor", "topPattern", "toolTip",
    "traversalOn", "vGrid", "visible", "vScroll", "vScrollbar",
};
// "text" carries the image's contents and "fileName" its reference; both belong to the priority
// properties, the file name before the text.
const char *const kNamesImage[] = {
    "altId", "angle", "alwaysBuffer", "backColor", "backPattern", "behavior", "blendLevel", "borderColor",
    "borderPattern", "borderWidth", "bottomColor", "bottomPattern", "cantSelect", "centerRect", "colorOverlay",
    "constantMask", "currentFrame", "disabled", "dontDither", "dropShadow", "fileName", "focusColor", "focusPattern",
    "foreColor", "forePattern", "hiliteColor", "hilitePattern", "hotSpot", "id", "ink", "innerGlow", "innerShadow",
    "layer", "layerMode", "lockLoc", "name", "outerGlow", "opaque", "palindromeFrames", "rect", "repeatCount",
    "resizeQuality", "shadowColor", "shadowPattern", "shadowOffset", "showBorder", "showFocusBorder", "text",
    "threeD", "topColor", "topPattern", "traversalOn", "toolTip", "visible", "xHot", "yHot",
};
// "filled" and "opaque" read the same flag in the object table, as do "lineSize" and "borderWidth"
// the same width.
const char *const kNamesGraphic[] = {
    "altId", "angle", "antialiased", "arcAngle", "arrowSize", "backColor", "backPattern", "behavior", "blendLevel",
    "borderColor", "borderPattern", "borderWidth", "bottomColor", "bottomPattern", "cantSelect", "colorOverlay",
    "dashes", "disabled", "dontResize", "dropShadow", "endArrow", "filled", "focusColor", "focusPattern", "foreColor",
    "forePattern", "hiliteColor", "hilitePattern", "id", "ink", "innerGlow", "innerShadow", "label", "layer",
    "layerMode", "lineSize", "lockLoc", "margins", "markerDrawn", "markerFilled", "markerPoints", "name", "points",
    "polySides", "outerGlow", "opaque", "rect", "roundEnds", "roundRadius", "shadowColor", "shadowPattern",
    "shadowOffset", "showBorder", "showFocusBorder", "showName", "startArrow", "style", "textFont", "textSize",
    "textStyle", "threeD", "topColor", "topPattern", "traversalOn", "toolTip", "visible", "markerLineSize",
    "startAngle", "fillRule", "fillGradient", "strokeGradient", "editMode", "capStyle", "joinStyle", "miterLimit",
};
// The values are independent entries, so their order on setting follows the array and not this
// list.
const char *const kNamesScrollbar[] = {
    "altId", "backColor", "backPattern", "behavior", "blendLevel", "borderColor", "borderPattern", "borderWidth",
    "bottomColor", "bottomPattern", "cantSelect", "colorOverlay", "disabled", "dropShadow", "endValue", "focusColor",
    "focusPattern", "foreColor", "forePattern", "hiliteColor", "hilitePattern", "id", "ink", "innerGlow",
    "innerShadow", "layer", "layerMode", "lineInc", "lockLoc", "name", "numberFormat", "outerGlow", "opaque",
    "pageInc", "rect", "shadowColor", "shadowPattern", "shadowOffset", "showBorder", "showFocusBorder", "showValue",
    "startValue", "style", "textFont", "textSize", "textStyle", "threeD", "thumbPosition", "toolTip", "topColor",
    "topPattern", "traversalOn", "visible", "thumbSize",
};
// "fileName" is set in the first pass of SetProperties, ahead of times, selection and rate, which
// follow in the second.
const char *const kNamesPlayer[] = {
    "altId", "alwaysBuffer", "backColor", "backPattern", "behavior", "blendLevel", "borderColor", "borderPattern",
    "borderWidth", "bottomColor", "bottomPattern", "callbacks", "cantSelect", "colorOverlay", "disabled",
    "dropShadow", "endTime", "fileName", "focusColor", "focusPattern", "foreColor", "forePattern", "hiliteColor",
    "hilitePattern", "id", "ink", "innerGlow", "innerShadow", "layer", "layerMode", "lockLoc", "looping", "name",
    "outerGlow", "opaque", "playRate", "playSelection", "rect", "shadowColor", "shadowPattern", "shadowOffset",
    "showBadge", "showBorder", "showController", "showFocusBorder", "showSelection", "startTime", "textFont",
    "textSize", "textStyle", "threeD", "toolTip", "topColor", "topPattern", "traversalOn", "visible",
};
// Shorter on text and effect properties than the other controls: no fonts and no glow or shadow
// effects are listed.
const char *const kNamesEpsObject[] = {
    "altId", "backColor", "backPattern", "behavior", "blendLevel", "borderColor", "borderPattern", "borderWidth",
    "bottomColor", "bottomPattern", "boundingBox", "cantSelect", "currentPage", "disabled", "focusColor",
    "focusPattern", "foreColor", "forePattern", "hiliteColor", "hilitePattern", "id", "ink", "layer", "lockLoc",
    "name", "opaque", "pageCount", "postScript", "prolog", "rect", "retainImage", "retainPostScript", "scale",
    "scaleIndependently", "shadowColor", "shadowPattern", "showBorder", "showFocusBorder", "threeD", "toolTip",
    "topColor", "topPattern", "traversalOn", "visible", "xExtent", "xOffset", "xScale", "yExtent", "yOffset",
    "xScale", "yScale",
};
// Spelled "altID" here and "altId" above. GetProperties finds it in its folded second try and
// stores it in this spelling.
const char *const kNamesAudioClip[] = {
    "altID", "id", "name", "playLoudness",
};
// For clips "name" is read as the plain name property and not in the short form.
const char *const kNamesVideoClip[] = {
    "altID", "dontRefresh", "frameRate", "id", "name", "playLoudness", "scale",
};
// Includes the selected colour and the rectangle; the common colours and patterns are left out.
const char *const kNamesColourPalette[] = {
    "name", "id", "selectedColor", "rect",
};
// Each count must equal the length of its array: GetProperties reads that many names, so one too
// high runs past the end and one too low drops the last names.
const TQObjectPropertyList kLists[] = {
    {kTQObjectTypeStack, 66, kNamesStack},
    {kTQObjectTypeCard, 34, kNamesCard},
    {kTQObjectTypeGroup, 65, kNamesGroup},
    {kTQObjectTypeButton, 83, kNamesButton},
    {kTQObjectTypeField, 76, kNamesField},
    {kTQObjectTypeImage, 56, kNamesImage},
    {kTQObjectTypeGraphic, 75, kNamesGraphic},
    {kTQObjectTypeScrollbar, 54, kNamesScrollbar},
    {kTQObjectTypePlayer, 56, kNamesPlayer},
    {kTQObjectTypeEPS, 51, kNamesEpsObject},
    {kTQObjectTypeAudioClip, 4, kNamesAudioClip},
    {kTQObjectTypeVideoClip, 7, kNamesVideoClip},
    {kTQObjectTypeColorPalette, 4, kNamesColourPalette},
};

}  // namespace

const TQObjectPropertyList *TQObjectPropertyListForType(int32_t type)
{
    // A short search from the front. The answer points into static data and stays valid; the
    // caller must not free it.
    for (const TQObjectPropertyList &t_list : kLists)
        if (t_list.type == type)
            return &t_list;
    return nullptr;
}

// The order is the rule here. The lock comes before the rectangle, width and height, so Resize
// already sees the final setting. Width and height follow the rectangle and win over it. The text
// size precedes the text height, which it would clear. Where two spellings of one property are
// both in the array, the later row wins: "rect" over "rectangle". Each of these ids is skipped in
// the second pass of SetProperties.
const TQPriorityProperty kTQPriorityProperties[kTQPriorityPropertyCount] = {
    {"lockLocation", kTQPropertyLockLoc},
    {"lockLoc", kTQPropertyLockLoc},
    {"rectangle", kTQPropertyRect},
    {"rect", kTQPropertyRect},
    {"width", kTQPropertyWidth},
    {"height", kTQPropertyHeight},
    {"style", kTQPropertyStyle},
    {"textSize", kTQPropertyTextSize},
    {"fileName", kTQPropertyFileName},
    {"listBehavior", kTQPropertyListBehavior},
    {"htmlText", kTQPropertyHtmlText},
    {"text", kTQPropertyText},
    {"menuHistory", kTQPropertyMenuHistory},
    {"forePattern", kTQPropertyForegroundPattern},
    {"foregroundPattern", kTQPropertyForegroundPattern},
    {"textPattern", kTQPropertyForegroundPattern},
    {"thumbPattern", kTQPropertyForegroundPattern},
    {"backPattern", kTQPropertyBackgroundPattern},
    {"backgroundPattern", kTQPropertyBackgroundPattern},
    {"fillPat", kTQPropertyBackgroundPattern},
    {"hilitePattern", kTQPropertyHilitePattern},
    {"markerPattern", kTQPropertyHilitePattern},
    {"thirdPattern", kTQPropertyHilitePattern},
    {"borderPattern", kTQPropertyBorderPattern},
    {"topPattern", kTQPropertyTopPattern},
    {"bottomPattern", kTQPropertyBottomPattern},
    {"shadowPattern", kTQPropertyShadowPattern},
    {"focusPattern", kTQPropertyFocusPattern},
    {"patterns", kTQPropertyPatterns},
};
