// The properties every control shares: margins, tooltip, layer clip and
// layer mode. The bitmap effects join them with the effects record.
#include "engine/objects/control.h"

#include "engine/objects/property-table.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstdlib>
#include <string>

namespace
{

// Connects the script properties shared by controls to the getters and setters of the control
// class. Each row of the entry table names a property number, a native type and a pair of
// functions; the functions receive untyped pointers and rely on the row's type to say what lies
// behind them. Margins have a custom type with its own text parser and formatter, while the
// tooltip can be reached as text or as UTF-16 bytes. The table is chained to the object table as
// its parent.
enum : uint32_t
{
    kPropLeftMargin = 492,
    kPropRightMargin = 493,
    kPropTopMargin = 494,
    kPropBottomMargin = 495,
    kPropMargins = 491,
    kPropTooltip = 366,
    kPropUnicodeTooltip = 367,
    kPropLayerClipRect = 747,
    kPropLayerMode = 624,
};

// The cast is unchecked, so these functions may be called only with a target whose object is a
// control.
TQControl *ControlOf(const TQPropertyTarget &target)
{
    return static_cast<TQControl *>(target.object);
}

// ---- margins ----

enum class Side
{
    kLeft,
    kRight,
    kTop,
    kBottom
};

// The side is a template argument, so each row gets its own plain function without a side in its
// data. The int16_t behind r_native has to agree with the Int16 type of the rows.
template <Side kSide>
void GetMargin(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQControl *t_control = ControlOf(target);
    *static_cast<int16_t *>(r_native) = kSide == Side::kLeft    ? t_control->getLeftMargin()
                                        : kSide == Side::kRight ? t_control->getRightMargin()
                                        : kSide == Side::kTop   ? t_control->getTopMargin()
                                                                : t_control->getBottomMargin();
}

// The mirror of GetMargin: one instance for each side, reading an int16_t.
template <Side kSide>
void SetMargin(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    int16_t t_value = *static_cast<const int16_t *>(native);
    TQControl *t_control = ControlOf(target);
    if (kSide == Side::kLeft)
        t_control->setLeftMargin(t_value);
    else if (kSide == Side::kRight)
        t_control->setRightMargin(t_value);
    else if (kSide == Side::kTop)
        t_control->setTopMargin(t_value);
    else
        t_control->setBottomMargin(t_value);
}

// One number for all four, or left, top, right, bottom.
struct Margins
{
    // Tells which of the other fields counts: 1 for sides, 0 for single.
    uint8_t four;
    int16_t single;
    // In the order left, top, right, bottom, which differs from the order of Side.
    int16_t sides[4];
};

// Reads one number or exactly four, separated by commas, with spaces allowed around each. "5"
// gives single 5, and "4, 6,8 ,10" gives sides 4, 6, 8 and 10. Two or three numbers, a trailing
// comma or other text set the error status and leave r_value untouched.
bool ParseMargins(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    uindex_t t_length = TQStringGetLength(text);
    // A copy in native characters, whose c_str ends in the zero that strtol needs to stop at.
    std::string t_native(t_length, '\0');
    TQStringGetNativeChars(text, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_native.data()));
    long t_numbers[4];
    int t_count = 0;
    const char *t_at = t_native.c_str();
    for (;;)
    {
        char *t_end = nullptr;
        long t_number = strtol(t_at, &t_end, 10);
        while (*t_end == ' ')
            t_end++;
        // Stops when no digits were read, at a fifth number before it could overrun the array, or
        // when a value does not fit 16 bits. Numbers too large for a long are caught as well,
        // since strtol then returns the limit of long.
        if (t_end == t_at || t_count == 4 || t_number < INT16_MIN || t_number > INT16_MAX)
            break;
        t_numbers[t_count++] = t_number;
        if (*t_end == '\0')
        {
            Margins *t_margins = static_cast<Margins *>(r_value);
            if (t_count == 1)
            {
                t_margins->four = 0;
                t_margins->single = int16_t(t_numbers[0]);
                return true;
            }
            // Leaves the loop for the error exit below.
            if (t_count != 4)
                break;
            t_margins->four = 1;
            for (int i = 0; i < 4; i++)
                t_margins->sides[i] = int16_t(t_numbers[i]);
            return true;
        }
        if (*t_end != ',')
            break;
        t_at = t_end + 1;
    }
    ctxt.status = kTQExecStatusError;
    return false;
}

// Writes the form that ParseMargins reads back: one number when four is 0, otherwise all four
// sides.
bool FormatMargins(TQExecContext &, const void *value, TQStringRef &r_text)
{
    const Margins *t_margins = static_cast<const Margins *>(value);
    if (t_margins->four == 0)
        return TQStringFormat(r_text, "%d", t_margins->single);
    return TQStringFormat(r_text, "%d,%d,%d,%d", t_margins->sides[0], t_margins->sides[1], t_margins->sides[2],
                          t_margins->sides[3]);
}

// Margins holds plain numbers only, so there is nothing to release.
void FreeMargins(TQExecContext &, void *) {}

const TQCustomPropertyType kMarginsType = {"Interface.Margins", sizeof(Margins), ParseMargins, FormatMargins,
                                           FreeMargins};

// The uniform flag is turned round into four, so equal margins are shown as one number. Both forms
// are filled in, with single taken from the first value.
void GetMargins(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    bool t_uniform = false;
    int16_t t_values[4];
    ControlOf(target)->getMarginsProperty(t_uniform, t_values);
    Margins *t_margins = static_cast<Margins *>(r_native);
    t_margins->four = t_uniform ? 0 : 1;
    t_margins->single = t_values[0];
    for (int i = 0; i < 4; i++)
        t_margins->sides[i] = t_values[i];
}

void SetMargins(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    const Margins *t_margins = static_cast<const Margins *>(native);
    TQControlMargins t_value{};
    if (t_margins->four != 0)
        t_value = {true, t_margins->sides[0], t_margins->sides[1], t_margins->sides[2], t_margins->sides[3]};
    else
        t_value = {false, t_margins->single, 0, 0, 0};
    ControlOf(target)->setMargins(t_value);
}

// ---- tooltip ----

void GetTooltip(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    // The reader receives a reference of its own, and a control without a tooltip gives the empty
    // string, not null.
    TQStringRef t_text = ControlOf(target)->getTooltip();
    *static_cast<TQStringRef *>(r_native) = TQValueRetain(t_text != nullptr ? t_text : kTQEmptyString);
}

// Both tooltip setters end here. The comparison is exact, so a change of case alone is stored,
// while setting the same text again does nothing.
void StoreTooltip(TQControl *control, TQStringRef text)
{
    TQStringRef t_old = control->getTooltip();
    if (t_old != nullptr && TQStringIsEqualTo(t_old, text, kTQStringCompareExact))
        return;
    control->setTooltipProperty(text);
}

void SetTooltip(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    StoreTooltip(ControlOf(target), *static_cast<const TQStringRef *>(native));
}

// Hands over a new data object that belongs to the reader. If the encoding fails, the pending
// error is reset and reported through the status instead.
void GetUnicodeTooltip(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_text = ControlOf(target)->getTooltip();
    TQDataRef t_data = nullptr;
    if (TQStringEncode(t_text != nullptr ? t_text : kTQEmptyString, kTQStringEncodingUTF16, false, t_data))
        *static_cast<TQDataRef *>(r_native) = t_data;
    else
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
    }
}

void SetUnicodeTooltip(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQDataRef t_data = *static_cast<const TQDataRef *>(native);
    TQStringRef t_text = nullptr;
    // UTF-16 units take two bytes, so an odd length is refused before decoding is tried.
    if ((TQDataGetLength(t_data) & 1) != 0 || !TQStringDecode(t_data, kTQStringEncodingUTF16, false, t_text))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return;
    }
    StoreTooltip(ControlOf(target), t_text);
    // The decoded string was made here, so its reference is dropped once it has been stored.
    TQValueRelease(t_text);
}

// ---- layer attributes ----

void GetLayerClipRect(TQExecContext &, const TQPropertyTarget &target, void *&x_native)
{
    // Without a clip rectangle the pointer itself is set to null, which is how an optional value
    // says that it is absent.
    if (!ControlOf(target)->getLayerClipRect(*static_cast<TQRectangle *>(x_native)))
        x_native = nullptr;
}

void SetLayerClipRect(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // The pointer is passed on as it is, including null for no clip.
    ControlOf(target)->setLayerClipRect(static_cast<const TQRectangle *>(native));
}

const TQEnumPropertyTypeEntry kLayerModes[] = {
    {"static", kTQLayerModeStatic, 0},
    {"dynamic", kTQLayerModeDynamic, 0},
    {"scrolling", kTQLayerModeScrolling, 0},
    {"container", kTQLayerModeContainer, 0},
};
// The 4 is the number of rows above and has to change with them.
const TQEnumPropertyType kLayerModeType = {"Interface.LayerMode", 4, kLayerModes};

void GetLayerMode(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = ControlOf(target)->getLayerMode();
}

void GetEffectiveLayerMode(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = ControlOf(target)->getEffectiveLayerMode();
}

void SetLayerMode(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // The enum arrives as an int32_t and is narrowed to the byte that the control takes.
    ControlOf(target)->setLayerMode(uint8_t(*static_cast<const int32_t *>(native)));
}

// ---- entry makers ----

constexpr TQPropertyInfo Entry(uint32_t id, uint32_t type, TQPropertyGetPlain get, TQPropertySetPlain set,
                               const void *type_info = nullptr)
{
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.type = type;
    t_info.type_info = type_info;
    t_info.getter.plain = get;
    t_info.setter.plain = set;
    return t_info;
}

// Marks a row as one half of a plain and effective pair that share a property number.
constexpr TQPropertyInfo Pair(TQPropertyInfo info, bool effective)
{
    info.effective = effective ? 1 : 0;
    info.has_effective = 1;
    return info;
}

// Like Entry, but fills the optional member of the getter union, whose function can null the
// pointer it is given.
constexpr TQPropertyInfo Optional(uint32_t id, uint32_t type, TQPropertyGetOptional get, TQPropertySetPlain set)
{
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.type = type;
    t_info.getter.optional = get;
    t_info.setter.plain = set;
    return t_info;
}

// The layer mode takes two rows with the same number; the effective one has no setter, so it can
// only be read.
const TQPropertyInfo kControlEntries[] = {
    Entry(kPropLeftMargin, kTQPropertyTypeInt16, GetMargin<Side::kLeft>, SetMargin<Side::kLeft>),
    Entry(kPropRightMargin, kTQPropertyTypeInt16, GetMargin<Side::kRight>, SetMargin<Side::kRight>),
    Entry(kPropTopMargin, kTQPropertyTypeInt16, GetMargin<Side::kTop>, SetMargin<Side::kTop>),
    Entry(kPropBottomMargin, kTQPropertyTypeInt16, GetMargin<Side::kBottom>, SetMargin<Side::kBottom>),
    Entry(kPropMargins, kTQPropertyTypeCustom, GetMargins, SetMargins, &kMarginsType),
    Entry(kPropTooltip, kTQPropertyTypeString, GetTooltip, SetTooltip),
    Entry(kPropUnicodeTooltip, kTQPropertyTypeBinaryString, GetUnicodeTooltip, SetUnicodeTooltip),
    Optional(kPropLayerClipRect, kTQPropertyTypeOptionalRectangle, GetLayerClipRect, SetLayerClipRect),
    Pair(Entry(kPropLayerMode, kTQPropertyTypeEnum, GetLayerMode, SetLayerMode, &kLayerModeType), false),
    Pair(Entry(kPropLayerMode, kTQPropertyTypeEnum, GetEffectiveLayerMode, nullptr, &kLayerModeType), true),
};

}  // namespace

// The row count is computed from the array, so a new row needs no second edit here.
const TQPropertyTable kTQControlPropertyTable = {&kTQObjectPropertyTable,
                                                 uint32_t(sizeof(kControlEntries) / sizeof(kControlEntries[0])),
                                                 kControlEntries};

const TQPropertyTable *TQControl::getPropertyTable() const
{
    return &kTQControlPropertyTable;
}
