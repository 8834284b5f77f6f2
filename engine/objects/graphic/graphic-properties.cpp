// The graphic's properties as scripts see them, and the setters behind them.

#include "engine/objects/graphic/graphic.h"

#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/property-entries.h"
#include "engine/objects/object/property-table.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <algorithm>

namespace
{

// Script names for each enumeration paired with the integer that the accessors below exchange as
// an int32_t, so "oval" stands for 4 in GetStyle and SetStyle. A changed number here changes what
// setStyle receives.
const TQEnumPropertyTypeEntry kStyleNames[] = {
    {"rectangle", 0, 0}, {"roundrect", 1, 0}, {"polygon", 2, 0}, {"curve", 3, 0}, {"oval", 4, 0},
    {"regular", 5, 0},   {"line", 6, 0},      {"text", 7, 0},    {"arc", 8, 0},
};
const TQEnumPropertyTypeEntry kJoinNames[] = {{"round", 0, 0}, {"miter", 1, 0}, {"bevel", 2, 0}};
// Cap numbering starts at 1, unlike the other name tables here, so 0 has no script name among the
// caps.
const TQEnumPropertyTypeEntry kCapNames[] = {{"butt", 1, 0}, {"round", 2, 0}, {"square", 3, 0}};
const TQEnumPropertyTypeEntry kFillRuleNames[] = {{"none", 0, 0}, {"nonzero", 1, 0}, {"evenodd", 2, 0}};
const TQEnumPropertyTypeEntry kEditModeNames[] = {
    {"none", 0, 0}, {"fillgradient", 1, 0}, {"strokegradient", 2, 0}, {"polygon", 3, 0}};

// The number in each descriptor repeats the length of its name table by hand. Adding a tenth style
// name means raising the 9 as well, because nothing here checks that the two agree.
const TQEnumPropertyType kStyleType = {"Interface.GraphicStyle", 9, kStyleNames};
const TQEnumPropertyType kJoinType = {"Interface.GraphicJoinStyle", 3, kJoinNames};
const TQEnumPropertyType kCapType = {"Interface.GraphicCapStyle", 3, kCapNames};
const TQEnumPropertyType kFillRuleType = {"Interface.GraphicFillRule", 3, kFillRuleNames};
const TQEnumPropertyType kEditModeType = {"Interface.GraphicEditMode", 4, kEditModeNames};

// The downcast is unchecked. It holds because these accessors are reached through the table that
// TQGraphic::getPropertyTable returns, so they must not be listed in the table of another class.
TQGraphic *GraphicOf(const TQPropertyTarget &target)
{
    return static_cast<TQGraphic *>(target.object);
}

bool BoolOf(const void *native)
{
    return *static_cast<const bool *>(native);
}

// Reads exactly 16 bits, matching the Int16 type that the integer entries declare, and widens with
// the sign kept, so -90 arrives as -90 and can then be normalised. Reading an int32_t here would
// run past the native value.
int32_t IntOf(const void *native)
{
    return *static_cast<const int16_t *>(native);
}

// The flag is a template argument, so each boolean entry gets its own plain function pointer
// without writing a getter per flag. The test is for non-zero, which turns a bit in any position
// into a proper bool.
template <uint32_t kFlag>
void GetFlag(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (target.object->getFlags() & kFlag) != 0;
}

// For flags that can alter the graphic's extent, such as arrows and the marker: the rectangle is
// fitted again as well as redrawn.
template <uint32_t kFlag>
void SetRefittingFlag(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GraphicOf(target)->setRefittingFlag(kFlag, BoolOf(native));
}

// For flags that only change how the graphic is painted. The rectangle is left alone, so a flag
// that affects the extent belongs with SetRefittingFlag instead.
template <uint32_t kFlag>
void SetRedrawingFlag(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GraphicOf(target)->setRedrawingFlag(kFlag, BoolOf(native));
}

// The result can be dropped because setFilled has already thrown its error on ctxt by the time it
// returns false.
void SetFilled(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (void)GraphicOf(target)->setFilled(ctxt, BoolOf(native));
}

void SetMarkerFilled(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    (void)GraphicOf(target)->setMarkerFilled(ctxt, BoolOf(native));
}

// ---- enumerations ----

void GetFillRule(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = GraphicOf(target)->getFillRule();
}

void SetFillRule(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GraphicOf(target)->setFillRule(*static_cast<const int32_t *>(native));
}

void GetEditMode(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = GraphicOf(target)->getEditMode();
}

void SetEditMode(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GraphicOf(target)->setEditMode(*static_cast<const int32_t *>(native));
}

void GetCapStyle(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = GraphicOf(target)->getCapStyle();
}

void SetCapStyle(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GraphicOf(target)->setCapStyle(*static_cast<const int32_t *>(native));
}

void GetJoinStyle(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = GraphicOf(target)->getJoinStyle();
}

void SetJoinStyle(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GraphicOf(target)->setJoinStyle(*static_cast<const int32_t *>(native));
}

void GetStyle(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = GraphicOf(target)->getStyle();
}

void SetStyle(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GraphicOf(target)->setStyle(*static_cast<const int32_t *>(native));
}

// ---- numbers ----

void GetMiterLimit(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<double *>(r_native) = GraphicOf(target)->getMiterLimit();
}

void SetMiterLimit(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GraphicOf(target)->setMiterLimitProperty(*static_cast<const double *>(native));
}

// Selects the field for GetNumber and SetNumber, so one pair of templates serves every integer
// property. A new enumerator needs a case in both switches: without one the getter would report 0
// and the setter would do nothing.
enum class Number
{
    kLineSize,
    kPolySides,
    kAngle,
    kStartAngle,
    kArcAngle,
    kRoundRadius,
    kArrowSize,
    kMarkerLineSize
};

// kWhich is fixed at compile time, so each instance uses a single branch. Values are gathered as
// int32_t and narrowed once at the end, to the 16-bit size that the entry's type expects.
template <Number kWhich>
void GetNumber(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQGraphic *t_graphic = GraphicOf(target);
    int32_t t_value = 0;
    switch (kWhich)
    {
    case Number::kLineSize: t_value = t_graphic->getLineSize(); break;
    case Number::kPolySides: t_value = t_graphic->getPolySides(); break;
    case Number::kAngle:
        // For an oval, angle is another name for the start angle. setAngleProperty makes the same
        // choice when writing, so a script reads back the field it set.
        t_value = t_graphic->getStyleBits() == kTQGraphicStyleOval ? t_graphic->getStartAngle() : t_graphic->getAngle();
        break;
    case Number::kStartAngle: t_value = t_graphic->getStartAngle(); break;
    case Number::kArcAngle: t_value = t_graphic->getArcAngle(); break;
    case Number::kRoundRadius: t_value = t_graphic->getRoundRadius(); break;
    case Number::kArrowSize: t_value = t_graphic->getArrowSize(); break;
    case Number::kMarkerLineSize: t_value = t_graphic->getMarkerLineSize(); break;
    }
    *static_cast<int16_t *>(r_native) = int16_t(t_value);
}

// The counterpart of GetNumber. Range handling is left to the graphic's setters: angles are
// wrapped, the arc is clamped and the number of sides gets a lower bound there.
template <Number kWhich>
void SetNumber(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQGraphic *t_graphic = GraphicOf(target);
    int32_t t_value = IntOf(native);
    switch (kWhich)
    {
    case Number::kLineSize: t_graphic->setLineSize(uint16_t(t_value)); break;
    case Number::kPolySides: t_graphic->setPolySidesProperty(t_value); break;
    case Number::kAngle: t_graphic->setAngleProperty(t_value); break;
    case Number::kStartAngle: t_graphic->setStartAngleProperty(t_value); break;
    case Number::kArcAngle: t_graphic->setArcAngleProperty(t_value); break;
    case Number::kRoundRadius: t_graphic->setRoundRadiusProperty(uint16_t(t_value)); break;
    case Number::kArrowSize: t_graphic->setArrowSizeProperty(uint16_t(t_value)); break;
    case Number::kMarkerLineSize: t_graphic->setMarkerLineSizeProperty(uint16_t(t_value)); break;
    }
}

// ---- the label ----

template <bool kEffective>
void GetLabel(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQGraphic *t_graphic = GraphicOf(target);
    TQStringRef t_label = kEffective ? t_graphic->getEffectiveLabel() : t_graphic->getLabel();
    *static_cast<TQStringRef *>(r_native) = TQValueRetain(t_label != nullptr ? t_label : kTQEmptyString);
}

void SetLabel(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    GraphicOf(target)->setLabel(*static_cast<const TQStringRef *>(native));
}

template <bool kEffective>
void GetUnicodeLabel(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQGraphic *t_graphic = GraphicOf(target);
    TQStringRef t_label = kEffective ? t_graphic->getEffectiveLabel() : t_graphic->getLabel();
    TQDataRef t_data = nullptr;
    // A missing label is encoded as the empty string. The output is written only after the
    // encoding succeeds, so on failure r_native is left as it was.
    if (!TQStringEncode(t_label != nullptr ? t_label : kTQEmptyString, kTQStringEncodingUTF16, false, t_data))
    {
        // The pending error is cleared and the failure is passed on through ctxt.status instead,
        // so it is not left behind for later code to find.
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return;
    }
    *static_cast<TQDataRef *>(r_native) = t_data;
}

void SetUnicodeLabel(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQDataRef t_data = *static_cast<const TQDataRef *>(native);
    TQStringRef t_label = nullptr;
    // UTF-16 code units are two bytes long, so an odd length cannot be whole text: 3 bytes are
    // refused before the decoder is called, and the old label stays.
    if ((TQDataGetLength(t_data) & 1) != 0 || !TQStringDecode(t_data, kTQStringEncodingUTF16, false, t_label))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return;
    }
    GraphicOf(target)->setLabel(t_label);
    // setLabel retains the string when it keeps it, so the reference made by the decoding must be
    // given up here, also when the label turned out to be unchanged.
    TQValueRelease(t_label);
}

// ---- gradients ----

template <bool kStroke>
void GetGradient(TQExecContext &ctxt, const TQPropertyTarget &target, TQExecValue &r_value)
{
    // target.index is the key within the gradient, passed through unchanged. This getter has to
    // set the error status itself, while on the writing side setGradientProperty does so.
    if (!GraphicOf(target)->getGradientProperty(ctxt, kStroke, target.index, r_value))
        ctxt.status = kTQExecStatusError;
}

template <bool kStroke>
void SetGradient(TQExecContext &ctxt, const TQPropertyTarget &target, TQExecValue &x_value)
{
    GraphicOf(target)->setGradientProperty(ctxt, kStroke, target.index, x_value);
}

// ---- point lists and dashes ----

bool HandOver(TQExecContext &ctxt, const TQPoint *points, uint16_t count, uindex_t &r_count, void *&r_array)
{
    r_count = 0;
    r_array = nullptr;
    if (count == 0)
        return true;
    TQPoint *t_copy = nullptr;
    if (!TQMemoryAllocate(sizeof(TQPoint) * count, t_copy))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    std::copy(points, points + count, t_copy);
    r_count = count;
    r_array = t_copy;
    return true;
}

void GetMarkerPoints(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t &r_count, void *&r_array)
{
    TQGraphic *t_graphic = GraphicOf(target);
    (void)HandOver(ctxt, t_graphic->getMarkerPoints(), t_graphic->getMarkerPointCount(), r_count, r_array);
}

void SetMarkerPoints(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t count, const void *array)
{
    (void)GraphicOf(target)->setMarkerPoints(ctxt, static_cast<const TQPoint *>(array), count);
}

// Reports points only for the styles drawn from a stored list: polygon, curve and line. Other
// styles give an empty list without an error, where GetEffectivePoints would return their computed
// outline.
template <bool kRelative>
void GetPoints(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t &r_count, void *&r_array)
{
    TQGraphic *t_graphic = GraphicOf(target);
    r_count = 0;
    r_array = nullptr;
    uint32_t t_style = t_graphic->getStyleBits();
    if (t_style != kTQGraphicStylePolygon && t_style != kTQGraphicStyleCurve && t_style != kTQGraphicStyleLine)
        return;
    TQPoint *t_points = nullptr;
    uint16_t t_count = 0;
    // For these three styles getEffectivePoints takes its default branch and copies m_points. The
    // result is already a separate block, so it is handed over without another copy.
    if (!t_graphic->getEffectivePoints(kRelative, t_points, t_count))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    r_count = t_count;
    r_array = t_points;
}

// Works for every style, so a rectangle answers with its four corners. The entries that use it
// have no setter, since an outline derived from the rectangle is not stored as points.
template <bool kRelative>
void GetEffectivePoints(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t &r_count, void *&r_array)
{
    TQPoint *t_points = nullptr;
    uint16_t t_count = 0;
    r_count = 0;
    r_array = nullptr;
    if (!GraphicOf(target)->getEffectivePoints(kRelative, t_points, t_count))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    r_count = t_count;
    r_array = t_points;
}

// The entry for points and the one for relative points share this code and differ only in
// kRelative. Errors reach the script through ctxt, so the result is not needed.
template <bool kRelative>
void SetPoints(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t count, const void *array)
{
    (void)GraphicOf(target)->setPointsWithCheck(ctxt, static_cast<const TQPoint *>(array), count, kRelative);
}

// Dashes are stored as bytes but the property is a list of 32-bit integers, so each length is
// widened one by one into a new array that passes to the caller. No dashes means a null array and
// count 0.
void GetDashes(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t &r_count, void *&r_array)
{
    TQGraphic *t_graphic = GraphicOf(target);
    r_count = 0;
    r_array = nullptr;
    uint16_t t_count = t_graphic->getDashCount();
    if (t_count == 0)
        return;
    int32_t *t_lengths = nullptr;
    if (!TQMemoryAllocate(sizeof(int32_t) * t_count, t_lengths))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    for (uint16_t i = 0; i < t_count; i++)
        t_lengths[i] = t_graphic->getDashes()[i];
    r_count = t_count;
    r_array = t_lengths;
}

void SetDashes(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t count, const void *array)
{
    (void)GraphicOf(target)->setDashes(ctxt, static_cast<const int32_t *>(array), count);
}

// ---- entry makers ----

using tq_property_entries::Entry;
using tq_property_entries::Counted;
using tq_property_entries::Typed;

constexpr uint32_t kBool = kTQPropertyTypeBool, kInt = kTQPropertyTypeInt16, kEnum = kTQPropertyTypeEnum;

// Several names share one piece of state: pen width and pen height both use the line size, text
// uses the label, and filled and opaque use the same flag. Setting one therefore changes what its
// twin reads. Entries built on the effective getters pass nullptr as setter, which leaves them
// without a way to be written.
const TQPropertyInfo kGraphicEntries[] = {
    Entry(kTQPropertyAntialiased, kBool, GetFlag<kTQGraphicFlagAntialiased>,
          SetRedrawingFlag<kTQGraphicFlagAntialiased>),
    Entry(kTQPropertyFillRule, kEnum, GetFillRule, SetFillRule, &kFillRuleType),
    Entry(kTQPropertyEditMode, kEnum, GetEditMode, SetEditMode, &kEditModeType),
    Entry(kTQPropertyCapStyle, kEnum, GetCapStyle, SetCapStyle, &kCapType),
    Entry(kTQPropertyJoinStyle, kEnum, GetJoinStyle, SetJoinStyle, &kJoinType),
    Entry(kTQPropertyMiterLimit, kTQPropertyTypeDouble, GetMiterLimit, SetMiterLimit),
    Entry(kTQPropertyLineSize, kInt, GetNumber<Number::kLineSize>, SetNumber<Number::kLineSize>),
    Entry(kTQPropertyPenWidth, kInt, GetNumber<Number::kLineSize>, SetNumber<Number::kLineSize>),
    Entry(kTQPropertyPenHeight, kInt, GetNumber<Number::kLineSize>, SetNumber<Number::kLineSize>),
    Entry(kTQPropertyPolySides, kInt, GetNumber<Number::kPolySides>, SetNumber<Number::kPolySides>),
    Entry(kTQPropertyAngle, kInt, GetNumber<Number::kAngle>, SetNumber<Number::kAngle>),
    Entry(kTQPropertyStartAngle, kInt, GetNumber<Number::kStartAngle>, SetNumber<Number::kStartAngle>),
    Entry(kTQPropertyArcAngle, kInt, GetNumber<Number::kArcAngle>, SetNumber<Number::kArcAngle>),
    Entry(kTQPropertyRoundRadius, kInt, GetNumber<Number::kRoundRadius>, SetNumber<Number::kRoundRadius>),
    Entry(kTQPropertyArrowSize, kInt, GetNumber<Number::kArrowSize>, SetNumber<Number::kArrowSize>),
    Entry(kTQPropertyStartArrow, kBool, GetFlag<kTQGraphicFlagStartArrow>, SetRefittingFlag<kTQGraphicFlagStartArrow>),
    Entry(kTQPropertyEndArrow, kBool, GetFlag<kTQGraphicFlagEndArrow>, SetRefittingFlag<kTQGraphicFlagEndArrow>),
    Entry(kTQPropertyMarkerLineSize, kInt, GetNumber<Number::kMarkerLineSize>, SetNumber<Number::kMarkerLineSize>),
    Entry(kTQPropertyMarkerDrawn, kBool, GetFlag<kTQGraphicFlagMarkerDrawn>,
          SetRefittingFlag<kTQGraphicFlagMarkerDrawn>),
    Entry(kTQPropertyMarkerFilled, kBool, GetFlag<kTQGraphicFlagMarkerFilled>, SetMarkerFilled),
    Entry(kTQPropertyRoundEnds, kBool, GetFlag<kTQGraphicFlagRoundEnds>, SetRedrawingFlag<kTQGraphicFlagRoundEnds>),
    Entry(kTQPropertyDontResize, kBool, GetFlag<kTQGraphicFlagDontResize>, SetRedrawingFlag<kTQGraphicFlagDontResize>),
    Entry(kTQPropertyStyle, kEnum, GetStyle, SetStyle, &kStyleType),
    Entry(kTQPropertyShowName, kBool, GetFlag<kTQGraphicFlagShowName>, SetRedrawingFlag<kTQGraphicFlagShowName>),
    Entry(kTQPropertyLabel, kTQPropertyTypeString, GetLabel<false>, SetLabel, nullptr, 0, 1),
    Entry(kTQPropertyLabel, kTQPropertyTypeString, GetLabel<true>, nullptr, nullptr, 1, 1),
    Entry(kTQPropertyUnicodeLabel, kTQPropertyTypeBinaryString, GetUnicodeLabel<false>, SetUnicodeLabel, nullptr, 0, 1),
    Entry(kTQPropertyUnicodeLabel, kTQPropertyTypeBinaryString, GetUnicodeLabel<true>, nullptr, nullptr, 1, 1),
    Entry(kTQPropertyText, kTQPropertyTypeString, GetLabel<false>, SetLabel, nullptr, 0, 1),
    Entry(kTQPropertyText, kTQPropertyTypeString, GetLabel<true>, nullptr, nullptr, 1, 1),
    Entry(kTQPropertyUnicodeText, kTQPropertyTypeBinaryString, GetUnicodeLabel<false>, SetUnicodeLabel, nullptr, 0, 1),
    Entry(kTQPropertyUnicodeText, kTQPropertyTypeBinaryString, GetUnicodeLabel<true>, nullptr, nullptr, 1, 1),
    Entry(kTQPropertyFilled, kBool, GetFlag<kTQObjectFlagOpaque>, SetFilled),
    Entry(kTQPropertyOpaque, kBool, GetFlag<kTQObjectFlagOpaque>, SetFilled),
    Typed(kTQPropertyFillGradient, GetGradient<false>, SetGradient<false>, 1),
    Typed(kTQPropertyFillGradient, GetGradient<false>, SetGradient<false>, 0),
    Typed(kTQPropertyStrokeGradient, GetGradient<true>, SetGradient<true>, 1),
    Typed(kTQPropertyStrokeGradient, GetGradient<true>, SetGradient<true>, 0),
    Counted(kTQPropertyMarkerPoints, kTQPropertyTypeLinesOfPoints, GetMarkerPoints, SetMarkerPoints),
    Counted(kTQPropertyDashes, kTQPropertyTypeItemsOfLong, GetDashes, SetDashes),
    Counted(kTQPropertyPoints, kTQPropertyTypeLinesOfPoints, GetPoints<false>, SetPoints<false>, 0, 1),
    Counted(kTQPropertyRelativePoints, kTQPropertyTypeLinesOfPoints, GetPoints<true>, SetPoints<true>, 0, 1),
    Counted(kTQPropertyPoints, kTQPropertyTypeLinesOfPoints, GetEffectivePoints<false>, nullptr, 1, 1),
    Counted(kTQPropertyRelativePoints, kTQPropertyTypeLinesOfPoints, GetEffectivePoints<true>, nullptr, 1, 1),
};

// Stops the build when an entry is added or removed without updating the number, so an accidental
// loss from the long list is noticed.
static_assert(sizeof(kGraphicEntries) / sizeof(kGraphicEntries[0]) == 44);

}  // namespace

// The first field links to the control's table, which this one extends. The count is computed from
// the array, so it follows the entries by itself.
const TQPropertyTable kTQGraphicPropertyTable = {&kTQControlPropertyTable,
                                                 uint32_t(sizeof(kGraphicEntries) / sizeof(kGraphicEntries[0])),
                                                 kGraphicEntries};

const TQPropertyTable *TQGraphic::getPropertyTable() const
{
    return &kTQGraphicPropertyTable;
}

// ---- setters ----

void TQGraphic::setLineSize(uint16_t size)
{
    // The rectangle is copied before anything changes, because fitRectToPoints may alter it and
    // redrawAfterRectChange needs the earlier one. The other setters that refit keep the same
    // order: copy, assign, fit, redraw.
    TQRectangle t_old = getRect();
    m_line_size = size;
    fitRectToPoints();
    // The corners of a regular polygon are cached. Discarding them makes getEffectivePoints
    // compute them again on its next use, instead of returning corners made for the old settings.
    discardRegularPoints();
    redrawAfterRectChange(t_old);
}

// Brings an angle into 0 to 359: -90 becomes 270, 725 becomes 5 and 360 becomes 0.
static int16_t NormaliseAngle(int32_t angle)
{
    // The remainder in C++ takes the sign of the dividend, so -90 % 360 would stay -90. Adding
    // full turns first makes the value non-negative.
    while (angle < 0)
        angle += 360;
    return int16_t(angle % 360);
}

void TQGraphic::setAngleProperty(int32_t angle)
{
    // An oval keeps its angle in m_start_angle, in step with the choice in GetNumber, and m_angle
    // is left untouched for the other styles.
    if (getStyleBits() == kTQGraphicStyleOval)
        m_start_angle = NormaliseAngle(angle);
    else
        m_angle = NormaliseAngle(angle);
    discardRegularPoints();
    redraw();
}

void TQGraphic::setStartAngleProperty(int32_t angle)
{
    m_start_angle = NormaliseAngle(angle);
    redraw();
}

void TQGraphic::setArcAngleProperty(int32_t angle)
{
    // Clamped rather than wrapped: 400 becomes 360 and -10 becomes 0. NormaliseAngle would turn a
    // full arc of 360 into 0.
    m_arc_angle = int16_t(std::clamp(angle, int32_t(0), int32_t(360)));
    redraw();
}

void TQGraphic::setPolySidesProperty(int32_t sides)
{
    // A polygon needs at least three sides, so 2, 0 and negative values all become 3. The bound is
    // applied before the conversion to unsigned, which would otherwise turn a negative number into
    // a large one.
    m_poly_sides = uint16_t(std::max(sides, int32_t(3)));
    discardRegularPoints();
    redraw();
}

void TQGraphic::setRoundRadiusProperty(uint16_t radius)
{
    m_round_radius = radius;
    discardRegularPoints();
    redraw();
}

void TQGraphic::setArrowSizeProperty(uint16_t size)
{
    TQRectangle t_old = getRect();
    m_arrow_size = size;
    fitRectToPoints();
    redrawAfterRectChange(t_old);
}

void TQGraphic::setMarkerLineSizeProperty(uint16_t size)
{
    TQRectangle t_old = getRect();
    m_marker_line_size = size;
    fitRectToPoints();
    redrawAfterRectChange(t_old);
}

void TQGraphic::setMiterLimitProperty(double limit)
{
    // Limits below 1 are raised to 1, so 0.5 becomes 1. Written this way round, the test also
    // turns NaN into 1, because every comparison with NaN is false.
    limit = limit >= 1 ? limit : 1;
    // The comparison comes after the clamping, so setting 0.5 when the limit is already 1 causes
    // no refit or redraw.
    if (limit == m_miter_limit)
        return;
    TQRectangle t_old = getRect();
    m_miter_limit = limit;
    fitRectToPoints();
    redrawAfterRectChange(t_old);
}

void TQGraphic::setJoinStyle(int32_t join)
{
    if (join == getJoinStyle())
        return;
    TQRectangle t_old = getRect();
    // The join is held in two bits: round is A, miter is B and bevel is both. Both are cleared
    // first because the next call only switches bits on: going from bevel to miter would otherwise
    // leave A set and still read as bevel. Any value other than miter or bevel is stored as round.
    setFlag(false, kTQGraphicFlagJoinA | kTQGraphicFlagJoinB);
    setFlag(true, join == kTQGraphicJoinMiter   ? kTQGraphicFlagJoinB
                  : join == kTQGraphicJoinBevel ? kTQGraphicFlagJoinA | kTQGraphicFlagJoinB
                                                : kTQGraphicFlagJoinA);
    fitRectToPoints();
    redrawAfterRectChange(t_old);
}

void TQGraphic::setCapStyle(int32_t cap)
{
    if (cap == getCapStyle())
        return;
    TQRectangle t_old = getRect();
    // Round and square each have a flag and butt is the absence of both. Writing both flags every
    // time keeps them from being on together. The round flag is the same one that the round ends
    // property reads and sets.
    setFlag(cap == kTQGraphicCapRound, kTQGraphicFlagRoundEnds);
    setFlag(cap == kTQGraphicCapSquare, kTQGraphicFlagSquareCaps);
    fitRectToPoints();
    redrawAfterRectChange(t_old);
}

void TQGraphic::setFillRule(int32_t rule)
{
    if (rule == getFillRule())
        return;
    setFlag(false, kTQGraphicFillRuleMask);
    // The rule is stored one higher than its value, so evenodd, which is 2, goes in as 3 and none
    // goes in as 1. A field of zero therefore differs from every rule set here. The mask is
    // cleared first so that bits of the former rule do not mix in.
    setFlag(true, uint32_t(rule + 1) << kTQGraphicFillRuleShift);
    redraw();
}

void TQGraphic::setRefittingFlag(uint32_t flag, bool on)
{
    TQRectangle t_old = getRect();
    bool t_changed = setFlag(on, flag);
    // The fit runs even when the flag already had this value. Only the redraw depends on a change.
    fitRectToPoints();
    if (t_changed)
        redrawAfterRectChange(t_old);
}

void TQGraphic::setRedrawingFlag(uint32_t flag, bool on)
{
    if (setFlag(on, flag))
        redraw();
}

bool TQGraphic::setFilled(TQExecContext &ctxt, bool on)
{
    // A filled shape needs closed runs of points, so they are closed before the flag goes on, and
    // a failure returns with the flag unchanged. Switching the fill off does not open the runs
    // again.
    if (on && !closePointRuns(m_points, m_point_count))
    {
        ctxt.throwError(kTQExecErrorGraphicTooManyPoints);
        return false;
    }
    if (setFlag(on, kTQObjectFlagOpaque))
        redraw();
    return true;
}

bool TQGraphic::setMarkerFilled(TQExecContext &ctxt, bool on)
{
    // Follows the same rule as setFilled, applied to the marker's own points and flag.
    if (on && !closePointRuns(m_marker_points, m_marker_point_count))
    {
        ctxt.throwError(kTQExecErrorGraphicTooManyPoints);
        return false;
    }
    if (setFlag(on, kTQGraphicFlagMarkerFilled))
        redraw();
    return true;
}

void TQGraphic::setLabel(TQStringRef label)
{
    // A null label counts as empty, so setting an empty label on a graphic that has none returns
    // early and m_label stays null. The comparison is exact, so a change of case alone counts as a
    // change.
    TQStringRef t_old = m_label != nullptr ? m_label : kTQEmptyString;
    if (TQStringIsEqualTo(t_old, label, kTQStringCompareExact))
        return;
    // Releasing before retaining works because the comparison above has already returned if the
    // new label is the very string held in m_label.
    if (m_label != nullptr)
        TQValueRelease(m_label);
    m_label = TQValueRetain(label);
    redraw();
}

// Takes ownership of points and frees the former list, so the caller must not release the block
// afterwards. Null with a count of 0 empties the list. Fitting and redrawing are left to the
// caller.
void TQGraphic::replacePoints(TQPoint *points, uint16_t count)
{
    TQMemoryDeallocate(m_points);
    m_points = points;
    m_point_count = count;
    m_create_capacity = 0;
}

bool TQGraphic::setPointsWithCheck(TQExecContext &ctxt, const TQPoint *points, uindex_t count, bool relative)
{
    // The limit is tested while the count is still in its wider type, before it is narrowed to the
    // 16 bits in which the graphic keeps it.
    if (count > kTQPointListLimit)
    {
        ctxt.throwError(kTQExecErrorGraphicTooManyPoints);
        return false;
    }
    dropPointsReference();
    TQPoint *t_points = nullptr;
    // An empty list needs no block, so t_points stays null and the copy below has nothing to do.
    if (count != 0 && !TQMemoryAllocateZeroedArray(count, t_points))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    std::copy(points, points + count, t_points);
    uint16_t t_count = uint16_t(count);
    if (relative)
    {
        // Relative points count from the corner of the points rectangle as it stands before the
        // change. With that corner at 100,50 the point 5,5 is stored as 105,55. getEffectivePoints
        // subtracts the same kind of origin when reading.
        TQRectangle t_origin = rectToPointsRect(getRect());
        TQPointListOffset(t_points, t_count, t_origin.x, t_origin.y);
    }
    // An opaque graphic must keep its runs closed, so new points are closed as well. This is done
    // on the local copy, so a failure frees that copy and never replaces m_points.
    if ((getFlags() & kTQObjectFlagOpaque) != 0 && !closePointRuns(t_points, t_count))
    {
        TQMemoryDeallocate(t_points);
        ctxt.throwError(kTQExecErrorGraphicTooManyPoints);
        return false;
    }
    // While the polygon is being edited its handles follow the points, so they are invalidated on
    // both sides of the replacement, first for the old positions and then for the new ones.
    // Setting relative points skips this.
    bool t_handles = !relative && getEditMode() == kTQGraphicEditPolygon;
    if (t_handles)
        invalidateEditHandles();
    TQRectangle t_old = getRect();
    replacePoints(t_points, t_count);
    if (t_handles)
        invalidateEditHandles();
    fitRectToPoints();
    redrawAfterRectChange(t_old);
    return true;
}

bool TQGraphic::setMarkerPoints(TQExecContext &ctxt, const TQPoint *points, uindex_t count)
{
    if (count > kTQPointListLimit)
    {
        ctxt.throwError(kTQExecErrorGraphicTooManyPoints);
        return false;
    }
    TQRectangle t_old = getRect();
    // Setting the marker's points also decides whether it is drawn: an empty list frees the points
    // and turns the marker off, any other list turns it on.
    if (count == 0)
    {
        setFlag(false, kTQGraphicFlagMarkerDrawn);
        TQMemoryDeallocate(m_marker_points);
        m_marker_points = nullptr;
        m_marker_point_count = 0;
    }
    else
    {
        TQPoint *t_points = nullptr;
        if (!TQMemoryAllocateZeroedArray(count, t_points))
        {
            ctxt.status = kTQExecStatusError;
            return false;
        }
        std::copy(points, points + count, t_points);
        uint16_t t_count = uint16_t(count);
        // The new list is allocated, copied and closed before the old one is freed, so either kind
        // of failure leaves the existing marker and its flags as they were.
        if ((getFlags() & kTQGraphicFlagMarkerFilled) != 0 && !closePointRuns(t_points, t_count))
        {
            TQMemoryDeallocate(t_points);
            ctxt.throwError(kTQExecErrorGraphicTooManyPoints);
            return false;
        }
        TQMemoryDeallocate(m_marker_points);
        m_marker_points = t_points;
        m_marker_point_count = t_count;
        setFlag(true, kTQGraphicFlagMarkerDrawn);
    }
    fitRectToPoints();
    redrawAfterRectChange(t_old);
    return true;
}

bool TQGraphic::setDashes(TQExecContext &ctxt, const int32_t *lengths, uindex_t count)
{
    bool t_any = false;
    for (uindex_t i = 0; i < count; i++)
    {
        // Lengths are stored in one byte each, so only 0 to 255 is accepted. All are checked
        // before anything is changed, so one bad length leaves the present dashes in force.
        if (lengths[i] > 255 || lengths[i] < 0)
        {
            ctxt.throwError(kTQExecErrorDashesTooLong);
            return false;
        }
        t_any = t_any || lengths[i] != 0;
    }
    if (count > kTQPointListLimit)
    {
        ctxt.throwError(kTQExecErrorDashesTooLong);
        return false;
    }
    uint8_t *t_dashes = nullptr;
    // A list holding nothing but zeros means no dashes, like an empty list: 0,0 stores a null
    // array and count 0, while 4,0 is kept as two entries.
    if (t_any && !TQMemoryAllocateZeroedArray(count, t_dashes))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    TQRectangle t_old = getRect();
    TQMemoryDeallocate(m_dashes);
    m_dashes = t_dashes;
    m_dash_count = t_any ? uint16_t(count) : 0;
    for (uint16_t i = 0; i < m_dash_count; i++)
        m_dashes[i] = uint8_t(lengths[i]);
    setFlag(t_any, kTQGraphicFlagDashes);
    // Dashes do not lead to a refit, so the rectangle passed here is still the current one.
    redrawAfterRectChange(t_old);
    return true;
}

// Builds the outline for the current style in a new block that the caller must free. An outline
// without points succeeds with null and 0, so only false means failure, and in that case the
// outputs are still null and 0.
bool TQGraphic::getEffectivePoints(bool relative, TQPoint *&r_points, uint16_t &r_count)
{
    r_points = nullptr;
    r_count = 0;
    const TQRectangle &t_rect = getRect();
    TQPoint *t_points = nullptr;
    uint16_t t_count = 0;
    switch (getStyleBits())
    {
    case kTQGraphicStyleRectangle:
    case kTQGraphicStyleText:
    {
        if (!TQMemoryAllocateZeroedArray(4, t_points))
            return false;
        // The corners run from the top left through top right and bottom right to bottom left. A
        // rectangle at 10,20 that is 100 wide and 50 high gives 10,20, 110,20, 110,70 and 10,70.
        // The first corner is not repeated at the end.
        int16_t t_right = int16_t(t_rect.x + t_rect.width), t_bottom = int16_t(t_rect.y + t_rect.height);
        t_points[0] = TQPoint{t_rect.x, t_rect.y};
        t_points[1] = TQPoint{t_right, t_rect.y};
        t_points[2] = TQPoint{t_right, t_bottom};
        t_points[3] = TQPoint{t_rect.x, t_bottom};
        t_count = 4;
        break;
    }
    case kTQGraphicStyleRoundRect:
        if (!TQRoundedOutlinePoints(t_rect, m_round_radius, 0, 0, 0, t_points, t_count))
            return false;
        break;
    case kTQGraphicStyleOval:
        // Half of the longer side serves as the radius, so an oval of 100 by 60 uses 50. A full
        // arc of 360 is passed as 0.
        if (!TQRoundedOutlinePoints(t_rect, uint16_t(std::max(t_rect.width, t_rect.height) / 2), m_start_angle,
                                    m_arc_angle == 360 ? 0 : m_arc_angle, 0, t_points, t_count))
            return false;
        break;
    case kTQGraphicStyleRegular:
        // The cached corners may have been discarded by a setter, so they are computed on demand.
        // The count is tested afterwards because it can still be zero, which gives an empty
        // outline.
        if (m_regular_points == nullptr)
            computeRegularPoints();
        if (m_regular_point_count != 0)
        {
            if (!TQMemoryAllocateZeroedArray(m_regular_point_count, t_points))
                return false;
            std::copy(m_regular_points, m_regular_points + m_regular_point_count, t_points);
            t_count = m_regular_point_count;
        }
        break;
    // Styles without a case of their own, among them polygon, curve and line, use the stored
    // points.
    default:
        if (m_point_count != 0)
        {
            if (!TQMemoryAllocateZeroedArray(m_point_count, t_points))
                return false;
            std::copy(m_points, m_points + m_point_count, t_points);
            t_count = m_point_count;
        }
        break;
    }
    // Turns positions into offsets from the corner of the points rectangle, the reverse of the
    // shift in setPointsWithCheck: 105,55 with the corner at 100,50 becomes 5,5.
    if (relative && t_count != 0)
    {
        TQRectangle t_origin = rectToPointsRect(t_rect);
        TQPointListOffset(t_points, t_count, int16_t(-t_origin.x), int16_t(-t_origin.y));
    }
    r_points = t_points;
    r_count = t_count;
    return true;
}

bool TQGraphic::getGradientProperty(TQExecContext &ctxt, bool stroke, TQNameRef key, TQExecValue &r_value)
{
    return TQGradientFillGetProperty(ctxt, stroke ? m_stroke_gradient : m_fill_gradient, key, r_value);
}

void TQGraphic::setGradientProperty(TQExecContext &ctxt, bool stroke, TQNameRef key, TQExecValue &x_value)
{
    // A reference to the member pointer, so that TQGradientFillSetProperty can create, replace or
    // remove the gradient in place.
    TQGraphicGradient *&x_slot = stroke ? m_stroke_gradient : m_fill_gradient;
    bool t_changed = false;
    // Handles are invalidated before the gradient changes, while their old positions are still
    // known, and again below for the new positions if something did change.
    invalidateEditHandles();
    if (!TQGradientFillSetProperty(ctxt, x_slot, key, getRect(), x_value, t_changed))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // The slot can be null even after a successful call. Then there is no gradient to take over,
    // and the colour and pattern stay.
    if (x_slot != nullptr)
    {
        // The gradient takes the place of the colour and pattern of its slot.
        uint16_t t_index = stroke ? 0 : 1;
        uint16_t t_slot = 0;
        if (getColorSlot(t_index, t_slot))
            removeColorSlot(t_index, t_slot);
        if (getPatternSlot(t_index, t_slot))
            removePatternSlot(t_index, t_slot);
    }
    if (t_changed)
        invalidateEditHandles();
    // A graphic that is not open anywhere has nothing on screen to refresh.
    if (t_changed && getOpenCount() != 0)
        layerRedrawAll();
}

// The slot is taken by reference so that the member itself becomes null after the release. Without
// that, later reads of the gradient would use a released object.
void TQGraphic::dropGradient(bool stroke)
{
    TQGraphicGradient *&x_slot = stroke ? m_stroke_gradient : m_fill_gradient;
    TQGradientFillRelease(x_slot);
    x_slot = nullptr;
}

void TQGraphic::setForeColorProperty(TQExecContext &ctxt, const TQNamedColor &color)
{
    // The reverse of what setGradientProperty does: there a gradient removes the colour and
    // pattern of its slot, here a colour removes the gradient. The foreground goes with the
    // stroke, the background with the fill.
    dropGradient(true);
    TQControl::setForeColorProperty(ctxt, color);
}

void TQGraphic::setBackColorProperty(TQExecContext &ctxt, const TQNamedColor &color)
{
    dropGradient(false);
    TQControl::setBackColorProperty(ctxt, color);
}

void TQGraphic::setForePatternProperty(TQExecContext &ctxt, const uint32_t *id)
{
    // Patterns follow the same rule as colours, so a gradient does not remain in the slot beside
    // the new pattern.
    dropGradient(true);
    TQControl::setForePatternProperty(ctxt, id);
}

void TQGraphic::setBackPatternProperty(TQExecContext &ctxt, const uint32_t *id)
{
    dropGradient(false);
    TQControl::setBackPatternProperty(ctxt, id);
}
