// Graphics: defaults and copies, the record, how the rectangle and the points
// follow each other, hit tests and the draw sequence.

#include "engine/objects/graphic/graphic.h"

#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/object/object-stream.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/draw-context.h"
#include "engine/render/fixed-path.h"
#include "engine/render/font.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/memory.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>
#include <new>

// Implements a drawable control whose style bits pick a rectangle, rounded rectangle, oval,
// regular polygon or one of three styles built from a point list. For the point styles,
// fitRectToPoints derives the rectangle from the points, while setRect scales the points from a
// saved reference copy to suit a new rectangle. Regular polygon corners are a cache: dropped when
// the rectangle or style changes, rebuilt by draw or hitTest. A point list can hold several runs
// split by break points, so geometry and drawing code tests for them. The save and load methods
// must handle the same fields in the same order.
TQGraphic *g_template_graphic = nullptr;

namespace
{

// saveRecord sets this bit when the label has characters that don't fit the native encoding. The
// legacy string calls on both sides take their encoding from it.
constexpr uint8_t kFontUnicodeText = 0x40;
// Seen only on load, where it is turned into kFontUnicodeText before the label is read.
constexpr uint8_t kFontInheritedUnicode = 0x80;
// Point styles in files below this version carry a dash list whether or not the dash flag is set.
// Files up to and including it get a fixed arrow size on load.
constexpr uint32_t kStackFileVersion1400 = 1400;
// Up to this version the antialiasing flag is cleared both when writing and when reading a record.
constexpr uint32_t kStackFileVersion2699 = 2699;
// With this look a disabled label is drawn like an enabled one.
constexpr uint16_t kLookMotif = 2;

// Parts of the graphic's extended block.
constexpr uint32_t kBlockMiterLimit = 1;
constexpr uint32_t kBlockFillGradient = 2;
constexpr uint32_t kBlockStrokeGradient = 4;
// The margins come last in the block and take eight bytes, four 16-bit values.
constexpr uint32_t kBlockMargins = 8;

// Only x marks a break, so y of a break point carries no meaning. An ordinary point can therefore
// never use kTQPointBreak as its x.
bool IsBreak(const TQPoint &point)
{
    return point.x == kTQPointBreak;
}

// An empty source counts as success and yields null, so callers may take over the count whenever
// this returns true. On failure r_points is null too, and the count must not be copied.
bool CopyPoints(const TQPoint *points, uint32_t count, TQPoint *&r_points)
{
    r_points = nullptr;
    if (count == 0)
        return true;
    if (!TQMemoryAllocateZeroedArray(count, r_points))
        return false;
    std::copy(points, points + count, r_points);
    return true;
}

// Writes the count, then x and y for each point, stopping at the first failed write. The offset is
// added on the way out, so the caller's points stay as they are.
uint32_t WritePoints(const TQPoint *points, uint16_t count, int16_t dx, int16_t dy, TQFileHandle *handle)
{
    uint32_t t_status = TQFileHandleWriteUInt16(count, handle);
    for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < count; i++)
    {
        t_status = TQFileHandleWriteInt16(int16_t(points[i].x + dx), handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteInt16(int16_t(points[i].y + dy), handle);
    }
    return t_status;
}

// Reads what WritePoints writes. The new list is built aside and swapped in only after the last
// point has arrived, so on failure the caller keeps its old array and count. A count of zero
// succeeds and leaves a null list.
uint32_t ReadPoints(TQPoint *&x_points, uint16_t &x_count, TQFileHandle *handle)
{
    uint16_t t_count = 0;
    uint32_t t_status = TQFileHandleReadUInt16(t_count, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    TQPoint *t_points = nullptr;
    if (t_count != 0 && !TQMemoryAllocateZeroedArray(t_count, t_points))
        return kTQStreamStatusError;
    for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < t_count; i++)
    {
        t_status = TQFileHandleReadInt16(t_points[i].x, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleReadInt16(t_points[i].y, handle);
    }
    if (t_status != kTQStreamStatusSuccess)
    {
        TQMemoryDeallocate(t_points);
        return t_status;
    }
    TQMemoryDeallocate(x_points);
    x_points = t_points;
    x_count = t_count;
    return kTQStreamStatusSuccess;
}

// The filled triangle at the end of a stroke from (x1, y1) to (x2, y2).
void DrawArrowhead(TQDrawContext *context, TQPoint from, TQPoint to, int32_t length, int32_t half_width)
{
    // Scales the stroke's direction to length one, steps back from the tip by length, then goes
    // half_width to each side at right angles. From (0,0) to (10,0) with length 4 and half width
    // 2, the base centre is (6,0) and the triangle is (10,0), (6,2), (6,-2).
    double t_dx = double(to.x - from.x), t_dy = double(to.y - from.y);
    double t_norm = std::sqrt(t_dx * t_dx + t_dy * t_dy);
    // Coinciding points give no direction, and dividing by the zero length below would produce no
    // usable coordinates.
    if (t_norm == 0)
        return;
    t_dx /= t_norm;
    t_dy /= t_norm;
    double t_bx = to.x - t_dx * length, t_by = to.y - t_dy * length;
    TQPoint t_points[3] = {
        to,
        TQPoint{int16_t(std::lround(t_bx - t_dy * half_width)), int16_t(std::lround(t_by + t_dx * half_width))},
        TQPoint{int16_t(std::lround(t_bx + t_dy * half_width)), int16_t(std::lround(t_by - t_dx * half_width))},
    };
    context->fillPolygon(t_points, 3);
}

}  // namespace

// ---- life ----

TQGraphic::TQGraphic()
{
    setFlag(false, kTQObjectFlagShowBorder | kTQObjectFlagOpaque | kTQObjectFlagTraversalOn);
    setFlag(true, kTQGraphicFlagCentred | kTQGraphicFlagRoundEnds | kTQGraphicFlagAntialiased);
    // The fill rule is a field of several bits, so it is cleared as a whole before the new value
    // goes in. Otherwise bits already set would mix with it.
    setFlag(false, kTQGraphicFillRuleMask);
    setFlag(true, 1u << kTQGraphicFillRuleShift);
}

// The copy gets its own arrays and its own reference to the label. The regular polygon cache, the
// points reference and the edit tool are not copied: the first two are rebuilt when next needed,
// and the tool belongs to the source alone.
TQGraphic::TQGraphic(const TQGraphic &source)
    : TQControl(source),
      m_line_size(source.m_line_size),
      m_angle(source.m_angle),
      m_start_angle(source.m_start_angle),
      m_arc_angle(source.m_arc_angle),
      m_round_radius(source.m_round_radius),
      m_arrow_size(source.m_arrow_size),
      m_poly_sides(source.m_poly_sides),
      m_marker_line_size(source.m_marker_line_size),
      m_label(source.m_label != nullptr ? TQValueRetain(source.m_label) : nullptr),
      m_miter_limit(source.m_miter_limit)
{
    // Out of memory the copy is smaller, never broken: each array keeps its
    // count only when it was copied.
    if (source.m_dash_count != 0 && TQMemoryAllocateZeroedArray(source.m_dash_count, m_dashes))
    {
        std::copy(source.m_dashes, source.m_dashes + source.m_dash_count, m_dashes);
        m_dash_count = source.m_dash_count;
    }
    if (CopyPoints(source.m_points, source.m_point_count, m_points))
        m_point_count = source.m_point_count;
    if (CopyPoints(source.m_marker_points, source.m_marker_point_count, m_marker_points))
        m_marker_point_count = source.m_marker_point_count;
    (void)TQGradientFillCopy(source.m_fill_gradient, m_fill_gradient);
    (void)TQGradientFillCopy(source.m_stroke_gradient, m_stroke_gradient);
}

// Everything released here is owned by this object alone, except the label, which is reference
// counted and gives back the one reference held.
TQGraphic::~TQGraphic()
{
    delete m_edit_tool;
    TQMemoryDeallocate(m_dashes);
    TQMemoryDeallocate(m_regular_points);
    TQMemoryDeallocate(m_points);
    TQMemoryDeallocate(m_marker_points);
    TQMemoryDeallocate(m_points_reference);
    if (m_label != nullptr)
        TQValueRelease(m_label);
    TQGradientFillRelease(m_fill_gradient);
    TQGradientFillRelease(m_stroke_gradient);
}

// Returns null when memory runs out. With place false, the copy comes back without placeNew having
// been called on it.
TQControl *TQGraphic::clone(bool place, uint32_t creation_code, bool hidden)
{
    TQGraphic *t_copy = new (std::nothrow) TQGraphic(*this);
    if (t_copy == nullptr)
        return nullptr;
    if (place)
        t_copy->placeNew(creation_code, hidden);
    return t_copy;
}

TQStringRef TQGraphic::getEffectiveLabel() const
{
    // An empty label counts as none, and the name is used instead. The label is returned without
    // an extra retain, so a caller must not release it and must not hold on to it past a change of
    // the label.
    if (m_label != nullptr && !TQStringIsEmpty(m_label))
        return m_label;
    TQNameRef t_name = getName();
    return t_name != nullptr ? TQNameGetString(t_name) : kTQEmptyString;
}

// ---- the record ----

uint32_t TQGraphic::saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version)
{
    bool t_has_label = m_label != nullptr && !TQStringIsEmpty(m_label);
    // The label flag and the font's Unicode bit are settled before TQObject::saveRecord runs,
    // because loadRecord consults both after the base part to decide whether a label follows and
    // how to decode it. Setting them later would let flags and data disagree.
    setFlag(t_has_label, kTQGraphicFlagLabel);
    if (t_has_label)
        setFontUnicodeBits(uint8_t(TQStringCanBeNative(m_label) ? getFontBits() & ~kFontUnicodeText
                                                                : getFontBits() | kFontUnicodeText));
    int16_t t_default = g_default_control_margin;
    // These conditions mirror the ones in saveExtendedData. A new part added to that block needs a
    // test here as well, or it is passed over whenever nothing else asks for the extended form.
    bool t_extended = force_extended || m_fill_gradient != nullptr || m_stroke_gradient != nullptr ||
                      m_miter_limit != 10.0 || getLeftMargin() != t_default || getTopMargin() != t_default ||
                      getRightMargin() != t_default || getBottomMargin() != t_default;

    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagGraphic, handle);
    if (t_status == kTQStreamStatusSuccess)
    {
        // Old files know no antialiasing bit.
        bool t_antialiased = (getFlags() & kTQGraphicFlagAntialiased) != 0;
        if (version <= kStackFileVersion2699)
            setFlag(false, kTQGraphicFlagAntialiased);
        // The flag is changed only for the duration of this call and put back whether or not the
        // write succeeded, so saving to an old version doesn't alter the live object.
        t_status = TQObject::saveRecord(handle, part, t_extended, version);
        setFlag(t_antialiased, kTQGraphicFlagAntialiased);
    }
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(uint16_t(m_angle), handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(m_line_size, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // Only the fields of the current style are written. loadRecord picks its branch from the style
    // bits it has just read, so both switches need the same cases with the same fields.
    switch (getStyleBits())
    {
    case kTQGraphicStyleRoundRect:
        t_status = TQFileHandleWriteUInt16(m_round_radius, handle);
        break;
    case kTQGraphicStyleOval:
        t_status = TQFileHandleWriteUInt16(uint16_t(m_start_angle), handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt16(uint16_t(m_arc_angle), handle);
        break;
    case kTQGraphicStyleRegular:
        t_status = TQFileHandleWriteUInt16(m_poly_sides, handle);
        break;
    case kTQGraphicStylePolygon:
        t_status = TQFileHandleWriteUInt16(m_marker_line_size, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = WritePoints(m_marker_points, m_marker_point_count, 0, 0, handle);
        // A polygon has its marker data first and then the same arrow size and points as the other
        // two point styles. The status is tested again below because a failed marker write falls
        // through too.
        [[fallthrough]];
    case kTQGraphicStyleCurve:
    case kTQGraphicStyleLine:
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt16(m_arrow_size, handle);
        // Break markers shift too: the reader keeps the values as read.
        if (t_status == kTQStreamStatusSuccess)
            t_status = WritePoints(m_points, m_point_count, TQSaveOrigin.h, TQSaveOrigin.v, handle);
        break;
    default:
        break;
    }
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQGraphicFlagDashes) != 0)
    {
        // The dash flag alone decides whether this part exists, so a set flag with no dashes still
        // writes a count of zero. The loader then finds the count it expects and clears the flag.
        t_status = TQFileHandleWriteUInt16(m_dash_count, handle);
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < m_dash_count; i++)
            t_status = TQFileHandleWriteUInt8(m_dashes[i], handle);
    }
    if (t_status == kTQStreamStatusSuccess && t_has_label)
    {
        // From kTQStackFileVersion7000 on the string call needs no encoding hint. The legacy form
        // does, and takes it from the font bit set at the top.
        if (version >= kTQStackFileVersion7000)
            t_status = TQFileHandleWriteString(m_label, true, 2, handle);
        else
            t_status = TQFileHandleWriteStringLegacy(m_label, (getFontBits() & kFontUnicodeText) != 0, 2, handle);
    }
    if (t_status == kTQStreamStatusSuccess)
        t_status = saveCustomPropertySets(handle, version);
    return t_status;
}

uint32_t TQGraphic::loadRecord(TQFileHandle *handle, uint32_t version)
{
    // The base part must come first: it brings in the flags, style bits and font bits that the
    // rest of this method branches on.
    uint32_t t_status = TQObject::loadRecord(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    if ((getFontBits() & kFontInheritedUnicode) != 0)
        setFontUnicodeBits(uint8_t(getFontBits() | kFontUnicodeText));
    // Whatever the flag word of such a file holds, the graphic loads without antialiasing, which
    // matches what saveRecord writes for these versions.
    if (version <= kStackFileVersion2699)
        setFlag(false, kTQGraphicFlagAntialiased);
    uint16_t t_value = 0;
    t_status = TQFileHandleReadUInt16(t_value, handle);
    // Angles are signed in memory but travel as unsigned 16-bit values. The cast brings negatives
    // back: -90 is written as 65446 and read as -90 again.
    m_angle = int16_t(t_value);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt16(m_line_size, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    bool t_force_dashes = false;
    switch (getStyleBits())
    {
    case kTQGraphicStyleRoundRect:
        t_status = TQFileHandleReadUInt16(m_round_radius, handle);
        break;
    case kTQGraphicStyleOval:
        t_status = TQFileHandleReadUInt16(t_value, handle);
        m_start_angle = int16_t(t_value);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleReadUInt16(t_value, handle);
        m_arc_angle = int16_t(t_value);
        break;
    case kTQGraphicStyleRegular:
        t_status = TQFileHandleReadUInt16(m_poly_sides, handle);
        break;
    case kTQGraphicStylePolygon:
        t_status = TQFileHandleReadUInt16(m_marker_line_size, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = ReadPoints(m_marker_points, m_marker_point_count, handle);
        [[fallthrough]];
    case kTQGraphicStyleCurve:
    case kTQGraphicStyleLine:
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleReadUInt16(m_arrow_size, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = ReadPoints(m_points, m_point_count, handle);
        // The dash list is present in these files regardless of the flag. Leaving it unread would
        // make its count and bytes be taken for the label or the property sets.
        if (version < kStackFileVersion1400)
            t_force_dashes = true;
        // The stored value was still read above, since its two bytes have to be consumed, but it
        // is replaced here.
        if (version <= kStackFileVersion1400)
            m_arrow_size = 3;
        break;
    default:
        break;
    }
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    if (t_force_dashes || (getFlags() & kTQGraphicFlagDashes) != 0)
    {
        uint16_t t_count = 0;
        t_status = TQFileHandleReadUInt16(t_count, handle);
        uint8_t *t_dashes = nullptr;
        if (t_status == kTQStreamStatusSuccess && t_count != 0 && !TQMemoryAllocateZeroedArray(t_count, t_dashes))
            t_status = kTQStreamStatusError;
        // A list of nothing but zeros describes no pattern. It is dropped and the dash flag
        // cleared, so draw strokes a solid line.
        bool t_any = false;
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < t_count; i++)
        {
            t_status = TQFileHandleReadUInt8(t_dashes[i], handle);
            t_any = t_any || t_dashes[i] != 0;
        }
        // The partly read list is freed here and m_dashes is still untouched, so the earlier
        // dashes remain valid after an error.
        if (t_status != kTQStreamStatusSuccess)
        {
            TQMemoryDeallocate(t_dashes);
            return t_status;
        }
        TQMemoryDeallocate(m_dashes);
        m_dashes = nullptr;
        m_dash_count = 0;
        if (t_any)
        {
            m_dashes = t_dashes;
            m_dash_count = t_count;
        }
        else
            TQMemoryDeallocate(t_dashes);
        // The flag follows the list actually kept. That also sets it for old files that had dashes
        // without the flag.
        setFlag(m_dash_count != 0, kTQGraphicFlagDashes);
    }
    if ((getFlags() & kTQGraphicFlagLabel) != 0)
    {
        TQStringRef t_label = nullptr;
        if (version < kTQStackFileVersion7000)
            t_status = TQFileHandleReadStringLegacy((getFontBits() & kFontUnicodeText) != 0, 2, t_label, handle);
        else
            t_status = TQFileHandleReadString(true, 2, t_label, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        // The old reference is given up only after the new string has been read, so a failed read
        // leaves the label in place.
        if (m_label != nullptr)
            TQValueRelease(m_label);
        m_label = t_label;
    }
    return loadCustomPropertySets(handle, version);
}

uint32_t TQGraphic::saveExtendedData(TQObjectOutputStream &stream, TQObject *part, uint32_t version)
{
    // First works out which parts are present and how many bytes they take, then writes the tag
    // and the parts. The length must match the bytes written, since the loader skips by it: a
    // miter limit plus margins gives 4 + 8 = 12.
    int16_t t_default = g_default_control_margin;
    uint32_t t_flags = 0, t_length = 0;
    if (m_miter_limit != 10.0)
        t_flags |= kBlockMiterLimit, t_length += 4;
    if (m_fill_gradient != nullptr)
        t_flags |= kBlockFillGradient, t_length += TQGradientFillGetRecordSize(*m_fill_gradient);
    if (m_stroke_gradient != nullptr)
        t_flags |= kBlockStrokeGradient, t_length += TQGradientFillGetRecordSize(*m_stroke_gradient);
    if (getLeftMargin() != t_default || getTopMargin() != t_default || getRightMargin() != t_default ||
        getBottomMargin() != t_default)
        t_flags |= kBlockMargins, t_length += 8;
    // The parts follow in a fixed order: miter limit, fill gradient, stroke gradient, margins.
    // Nothing in the data marks where one ends, so the loader relies on that order and on the
    // flags.
    uint32_t t_status = stream.writeTag(t_flags, t_length);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kBlockMiterLimit) != 0)
        t_status = stream.writeFloat32(float(m_miter_limit));
    if (t_status == kTQStreamStatusSuccess && m_fill_gradient != nullptr)
        t_status = TQGradientFillWrite(*m_fill_gradient, stream);
    if (t_status == kTQStreamStatusSuccess && m_stroke_gradient != nullptr)
        t_status = TQGradientFillWrite(*m_stroke_gradient, stream);
    if ((t_flags & kBlockMargins) != 0)
    {
        // Left, top, right, bottom.
        const int16_t t_margins[4] = {getLeftMargin(), getTopMargin(), getRightMargin(), getBottomMargin()};
        for (int16_t t_margin : t_margins)
            if (t_status == kTQStreamStatusSuccess)
                t_status = stream.writeU16(uint16_t(t_margin));
    }
    // The base class adds its own block after this one, and loadExtendedDataIfPresent hands on to
    // it in the same way.
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQControl::saveExtendedData(stream, part, version);
    return t_status;
}

uint32_t TQGraphic::loadExtendedDataIfPresent(TQObjectInputStream &stream, uint32_t version, uint32_t remaining)
{
    // With nothing remaining there is no block for this class, and the fields keep their present
    // values.
    if (remaining != 0)
    {
        uint32_t t_flags = 0, t_length = 0, t_tag_size = 0;
        uint32_t t_status = stream.readTag(t_flags, t_length, t_tag_size);
        // The mark is set right after the tag, so skipFromMark below counts from the first byte of
        // the parts, as t_length does.
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.mark();
        // The sum is formed in 64 bits because t_length comes from the file. In 32 bits a very
        // large length could wrap to a small sum and pass the test.
        if (t_status == kTQStreamStatusSuccess && uint64_t(t_length) + t_tag_size > remaining)
            t_status = kTQStreamStatusError;
        if (t_status == kTQStreamStatusSuccess && (t_flags & kBlockMiterLimit) != 0)
        {
            float t_limit = 10.0f;
            t_status = stream.readFloat32(t_limit);
            // A limit below 1 (or no number) is no limit a stroke can use.
            m_miter_limit = t_limit >= 1.0f ? double(t_limit) : 1.0;
        }
        // Both gradients go through the same steps, fill first as in the writer. The slots point
        // at the members so that the loop can replace them.
        TQGraphicGradient **t_slots[2] = {&m_fill_gradient, &m_stroke_gradient};
        const uint32_t t_bits[2] = {kBlockFillGradient, kBlockStrokeGradient};
        for (int i = 0; i < 2; i++)
        {
            if (t_status != kTQStreamStatusSuccess || (t_flags & t_bits[i]) == 0)
                continue;
            TQGraphicGradient *t_gradient = nullptr;
            if (!TQGradientFillCreateDefault(t_gradient, getRect()))
            {
                t_status = kTQStreamStatusError;
                break;
            }
            // The gradient goes into its slot even if this read fails. The object then owns it and
            // the destructor frees it, while the status ends the remaining steps.
            t_status = TQGradientFillRead(*t_gradient, stream);
            TQGradientFillRelease(*t_slots[i]);
            *t_slots[i] = t_gradient;
        }
        if (t_status == kTQStreamStatusSuccess && (t_flags & kBlockMargins) != 0)
        {
            int16_t t_margins[4] = {};
            for (int16_t &t_margin : t_margins)
                if (t_status == kTQStreamStatusSuccess)
                    t_status = stream.readS16(t_margin);
            // Margins are applied only as a complete set of four. A read that stops halfway
            // changes none of them.
            if (t_status == kTQStreamStatusSuccess)
                TQControl::setMargins(TQControlMargins{true, t_margins[0], t_margins[1], t_margins[2], t_margins[3]});
        }
        // Moves to the end of the block by its stated length, not by what was read. Parts marked
        // by flag bits unknown here are stepped over this way.
        if (t_status == kTQStreamStatusSuccess && t_length != 0)
            t_status = stream.skipFromMark(t_length);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        // Without a length the parts read are what the block held.
        uint32_t t_used = t_length;
        // The gradient sizes can be worked out only now, because they are asked of the gradients
        // just read. With a miter limit and margins alone the sum is 4 + 8 = 12.
        if (t_length == 0)
            t_used = ((t_flags & kBlockMiterLimit) != 0 ? 4 : 0) +
                     (m_fill_gradient != nullptr && (t_flags & kBlockFillGradient) != 0
                          ? TQGradientFillGetRecordSize(*m_fill_gradient)
                          : 0) +
                     (m_stroke_gradient != nullptr && (t_flags & kBlockStrokeGradient) != 0
                          ? TQGradientFillGetRecordSize(*m_stroke_gradient)
                          : 0) +
                     ((t_flags & kBlockMargins) != 0 ? 8 : 0);
        // The earlier test used a t_length of zero and so said nothing about this computed size.
        // Without this one the unsigned subtraction below could wrap, and the base class would be
        // told that far too much data remains.
        if (uint64_t(t_used) + t_tag_size > remaining)
            return kTQStreamStatusError;
        remaining -= t_used + t_tag_size;
    }
    return TQControl::loadExtendedDataIfPresent(stream, version, remaining);
}

// ---- geometry ----

bool TQGraphic::isPointStyle() const
{
    uint32_t t_style = getStyleBits();
    return t_style == kTQGraphicStylePolygon || t_style == kTQGraphicStyleCurve || t_style == kTQGraphicStyleLine;
}

// The distance between the points' bounds and the rectangle on each side. pointsRectToRect adds it
// and rectToPointsRect takes it off, so both must see the same flags, line size and style for a
// round trip to hold.
int32_t TQGraphic::strokeMargin() const
{
    if ((getFlags() & kTQGraphicFlagDontResize) != 0 || m_line_size == 0)
        return 0;
    int32_t t_line = m_line_size;
    // The same formula as the arrowhead length in draw, and the two must stay equal or arrowheads
    // stick out of the rectangle. A line size of 4 with arrow size 3 gives 4 * 11 / 8 = 5, plus 3
    // + 2, so 10.
    int32_t t_arrow = t_line * (m_arrow_size + 8) / 8 + m_arrow_size + 2;
    bool t_arrows = (getFlags() & (kTQGraphicFlagStartArrow | kTQGraphicFlagEndArrow)) != 0;
    switch (getStyleBits())
    {
    case kTQGraphicStylePolygon:
    case kTQGraphicStyleCurve:
    case kTQGraphicStyleLine:
    {
        // A mitred corner can reach beyond the line by the limit times its width, so that product
        // stands in for the width. Line size 2 and limit 10 give 20, and a margin of 20 / 2 + 1 =
        // 11. A single line style has no such allowance.
        int32_t t_width = t_line;
        // A huge limit widens the margin no further than coordinates reach.
        if (getStyleBits() != kTQGraphicStyleLine && getJoinStyle() == kTQGraphicJoinMiter && m_miter_limit > 1)
            t_width = int32_t(std::min(std::ceil(m_miter_limit * t_line), 32767.0));
        int32_t t_extent = t_width;
        // Square caps reach out diagonally, hence the factor of root two. The 20 above becomes 29,
        // and the margin 29 / 2 + 1 = 15. Round ends win over square caps, as in draw.
        if ((getFlags() & kTQGraphicFlagRoundEnds) == 0 && (getFlags() & kTQGraphicFlagSquareCaps) != 0)
            t_extent = int32_t(std::min(std::ceil(t_width * 1.414213562), 32767.0));
        return t_arrows ? t_arrow : t_extent / 2 + 1;
    }
    case kTQGraphicStyleRegular:
        return t_arrows ? t_arrow : t_line / 2 + 1;
    default:
        return t_line / 2 + 1;
    }
}

// Gives the marker's reach around its own origin, which is placed on each point when drawn.
// Returns false when there is no drawn marker or it has no ordinary points, and the results must
// not be used then.
bool TQGraphic::markerExtent(int32_t &r_min_x, int32_t &r_min_y, int32_t &r_max_x, int32_t &r_max_y) const
{
    if (getStyleBits() != kTQGraphicStylePolygon || (getFlags() & kTQGraphicFlagMarkerDrawn) == 0 ||
        m_marker_point_count == 0)
        return false;
    // Starting from the opposite extremes makes the first real point set all four bounds. If the
    // list holds breaks only, the minimum stays above the maximum and the final comparison reports
    // false.
    r_min_x = r_min_y = INT32_MAX;
    r_max_x = r_max_y = INT32_MIN;
    for (uint16_t i = 0; i < m_marker_point_count; i++)
    {
        if (IsBreak(m_marker_points[i]))
            continue;
        r_min_x = std::min<int32_t>(r_min_x, m_marker_points[i].x);
        r_max_x = std::max<int32_t>(r_max_x, m_marker_points[i].x);
        r_min_y = std::min<int32_t>(r_min_y, m_marker_points[i].y);
        r_max_y = std::max<int32_t>(r_max_y, m_marker_points[i].y);
    }
    return r_max_x >= r_min_x && r_max_y >= r_min_y;
}

// Turns the bounds of the points into the rectangle the whole drawing needs: the stroke margin for
// each style, then for polygons either the marker's reach or a minimum size.
TQRectangle TQGraphic::pointsRectToRect(TQRectangle rect) const
{
    TQRectangle t_rect = TQRectangleInset(rect, int16_t(-strokeMargin()));
    if (getStyleBits() != kTQGraphicStylePolygon)
        return t_rect;
    int32_t t_x = t_rect.x, t_y = t_rect.y, t_w = t_rect.width, t_h = t_rect.height;
    if ((getFlags() & kTQGraphicFlagMarkerDrawn) != 0)
    {
        int32_t t_min_x, t_min_y, t_max_x, t_max_y;
        if (!markerExtent(t_min_x, t_min_y, t_max_x, t_max_y))
            return t_rect;
        // Only the part of the marker that lies beyond the point on a side widens that side. A
        // marker spanning x from -3 to 3 moves the left edge by 3 and adds 6 to the width. One
        // spanning 2 to 5 leaves the left edge alone and adds 5.
        if (t_min_x < 0)
            t_x += t_min_x, t_w -= t_min_x;
        if (t_min_y < 0)
            t_y += t_min_y, t_h -= t_min_y;
        if (t_max_x > 0)
            t_w += t_max_x;
        if (t_max_y > 0)
            t_h += t_max_y;
        // Half the marker's line thickness plus one, on every side. Continuing with width 20 and a
        // marker from -3 to 3 with line size 1: 20 + 6 + 2 = 28, starting 4 further left.
        int32_t t_grow = m_marker_line_size / 2 + 1;
        return TQRectangleMake(int16_t(t_x - t_grow), int16_t(t_y - t_grow), uint16_t(t_w + 2 * t_grow),
                               uint16_t(t_h + 2 * t_grow));
    }
    // A polygon without drawn markers is made at least 8 wide and 8 high, roughly centred on its
    // points. Width 0 moves x by 4 and becomes 8; width 5 moves x by 1; width 7 stays at x and
    // grows to the right.
    if (t_w <= 7)
        t_x -= (8 - t_w) / 2, t_w = 8;
    if (t_h <= 7)
        t_y -= (8 - t_h) / 2, t_h = 8;
    return TQRectangleMake(int16_t(t_x), int16_t(t_y), uint16_t(t_w), uint16_t(t_h));
}

// Undoes pointsRectToRect for the stroke margin and the markers. The minimum size of 8 is not
// undone, so a tiny polygon without markers gets back a larger rectangle than its points span.
TQRectangle TQGraphic::rectToPointsRect(TQRectangle rect) const
{
    TQRectangle t_rect = TQRectangleInset(rect, int16_t(strokeMargin()));
    if (getStyleBits() != kTQGraphicStylePolygon || (getFlags() & kTQGraphicFlagMarkerDrawn) == 0)
        return t_rect;
    int32_t t_min_x, t_min_y, t_max_x, t_max_y;
    if (markerExtent(t_min_x, t_min_y, t_max_x, t_max_y))
    {
        int32_t t_x = t_rect.x, t_y = t_rect.y, t_w = t_rect.width, t_h = t_rect.height;
        if (t_min_x < 0)
            t_x -= t_min_x, t_w += t_min_x;
        if (t_min_y < 0)
            t_y -= t_min_y, t_h += t_min_y;
        if (t_max_x > 0)
            t_w -= t_max_x;
        if (t_max_y > 0)
            t_h -= t_max_y;
        // The sizes are held at zero before the unsigned cast, since a rectangle smaller than its
        // markers would otherwise turn a negative width into a huge one.
        t_rect = TQRectangleInset(TQRectangleMake(int16_t(t_x), int16_t(t_y), uint16_t(std::max(t_w, int32_t(0))),
                                                  uint16_t(std::max(t_h, int32_t(0)))),
                                  int16_t(m_marker_line_size / 2 + 1));
    }
    // In the marker case a result of zero is raised to one, so setRect has a size to scale to and
    // takePointsReference one to divide by.
    if (t_rect.width == 0)
        t_rect.width = 1;
    if (t_rect.height == 0)
        t_rect.height = 1;
    return t_rect;
}

// Recomputes the rectangle from the points. Does nothing for other styles or when
// kTQGraphicFlagDontResize is set, where the rectangle is independent of the points.
void TQGraphic::fitRectToPoints()
{
    if (!isPointStyle() || (getFlags() & kTQGraphicFlagDontResize) != 0)
        return;
    int32_t t_min_x = INT32_MAX, t_min_y = INT32_MAX, t_max_x = INT32_MIN, t_max_y = INT32_MIN;
    for (uint16_t i = 0; i < m_point_count; i++)
    {
        if (IsBreak(m_points[i]))
            continue;
        t_min_x = std::min<int32_t>(t_min_x, m_points[i].x);
        t_max_x = std::max<int32_t>(t_max_x, m_points[i].x);
        t_min_y = std::min<int32_t>(t_min_y, m_points[i].y);
        t_max_y = std::max<int32_t>(t_max_y, m_points[i].y);
    }
    // Without an ordinary point the bounds were never set, and the present rectangle is kept.
    if (t_max_x < t_min_x)
        return;
    // Calls the base class directly. This class's own setRect would scale the points to the new
    // rectangle, though it is the points that are right here.
    TQControl::setRect(pointsRectToRect(TQRectangleMake(int16_t(t_min_x), int16_t(t_min_y),
                                                        uint16_t(t_max_x - t_min_x), uint16_t(t_max_y - t_min_y))));
    discardRegularPoints();
}

// Must be called whenever something the corners depend on changes. The null pointer is what tells
// draw and hitTest to compute them again.
void TQGraphic::discardRegularPoints()
{
    TQMemoryDeallocate(m_regular_points);
    m_regular_points = nullptr;
    m_regular_point_count = 0;
}

// Places the corners on the ellipse that fits the rectangle, turned by m_angle degrees. For a
// rectangle of 100 by 100 at the origin with 4 sides and angle 0, the radii are 49 and the centre
// (50,50), so the corners are (99,50), (50,99), (1,50) and (50,1).
void TQGraphic::computeRegularPoints()
{
    discardRegularPoints();
    // Fewer than three sides enclose no area, so smaller values are treated as three without
    // changing m_poly_sides.
    uint16_t t_sides = std::max<uint16_t>(m_poly_sides, 3);
    TQPoint *t_points = nullptr;
    // Without memory the cache stays empty. draw tests the pointer before using it and leaves the
    // shape out.
    if (!TQMemoryAllocateZeroedArray(uint32_t(t_sides) + 1, t_points))
        return;
    const TQRectangle &t_rect = getRect();
    int32_t t_rx = t_rect.width / 2 - 1, t_ry = t_rect.height / 2 - 1;
    int32_t t_cx = t_rect.x + t_rect.width / 2, t_cy = t_rect.y + t_rect.height / 2;
    double t_a0 = m_angle * 2 * 3.141592653589793 / 360;
    double t_step = 6.283185307179586 / t_sides;
    for (uint16_t i = 0; i < t_sides; i++)
        t_points[i] = TQPoint{int16_t(t_cx + int32_t(t_rx * std::cos(i * t_step + t_a0))),
                              int16_t(t_cy + int32_t(t_ry * std::sin(i * t_step + t_a0)))};
    // The first corner is repeated at the end so that the last edge exists for the stroke and the
    // line hit test. The count is thus one more than the number of sides.
    t_points[t_sides] = t_points[0];
    m_regular_points = t_points;
    m_regular_point_count = uint16_t(t_sides + 1);
}

// Makes each run of a polygon end on its starting point. A B C break D E D becomes A B C A break D
// E D, so 7 points become 8. Returns true when nothing had to change, and false, with the list
// untouched, when the result would be too long or memory runs out.
bool TQGraphic::closePointRuns(TQPoint *&x_points, uint16_t &x_count)
{
    if (getStyleBits() != kTQGraphicStylePolygon || x_count <= 1)
        return true;
    uint32_t t_count = x_count;
    // A break at the very end closes no further run. It is set aside while the runs are examined
    // and put back last.
    bool t_trailing_break = IsBreak(x_points[t_count - 1]);
    if (t_trailing_break)
        t_count--;
    // Runs whose last point differs from their first get one more.
    uint32_t t_extra = 0;
    for (uint32_t t_start = 0; t_start < t_count;)
    {
        uint32_t t_end = t_start;
        while (t_end < t_count && !IsBreak(x_points[t_end]))
            t_end++;
        // The same test decides here and in the copying loop below. They must agree, since the new
        // array is sized from this count.
        if (t_end > t_start && (x_points[t_end - 1].x != x_points[t_start].x || x_points[t_end - 1].y != x_points[t_start].y))
            t_extra++;
        // Steps over the break that ended the run. When the run ended with the list, this passes
        // t_count and ends the loop.
        t_start = t_end + 1;
    }
    if (t_extra == 0)
        return true;
    uint32_t t_new_count = x_count + t_extra;
    // Checked before anything is allocated or replaced, because the new count has to fit the
    // 16-bit counter.
    if (t_new_count > kTQPointListLimit)
        return false;
    TQPoint *t_points = nullptr;
    if (!TQMemoryAllocateZeroedArray(t_new_count, t_points))
        return false;
    uint32_t t_out = 0;
    for (uint32_t t_start = 0; t_start < t_count;)
    {
        uint32_t t_end = t_start;
        while (t_end < t_count && !IsBreak(x_points[t_end]))
            t_points[t_out++] = x_points[t_end++];
        if (t_end > t_start && (x_points[t_end - 1].x != x_points[t_start].x || x_points[t_end - 1].y != x_points[t_start].y))
            t_points[t_out++] = x_points[t_start];
        if (t_end < t_count)
            t_points[t_out++] = x_points[t_end];
        t_start = t_end + 1;
    }
    if (t_trailing_break)
        t_points[t_out++] = x_points[x_count - 1];
    TQMemoryDeallocate(x_points);
    x_points = t_points;
    x_count = uint16_t(t_out);
    // The parameter may refer to m_points itself. In that case the saved reference has the old
    // number of points, and setRect would index it with the new m_point_count, so it has to go.
    // The marker list has no such reference.
    if (x_points == m_points || &x_points == &m_points)
    {
        dropPointsReference();
        m_create_capacity = 0;
    }
    return true;
}

// Call this whenever m_points changes in number or shape other than by setRect. Until then every
// resize scales from the older copy.
void TQGraphic::dropPointsReference()
{
    TQMemoryDeallocate(m_points_reference);
    m_points_reference = nullptr;
}

// Moves or scales the points along with the rectangle, fits the gradients, and only then stores
// the rectangle. The order matters, as the earlier steps still need the old one through getRect.
void TQGraphic::setRect(const TQRectangle &rect)
{
    TQRectangle t_old = getRect();
    if (m_point_count != 0)
    {
        // A plain move shifts the points and leaves the reference alone. The reference is kept
        // relative to its own corner, so it remains usable for a later resize.
        if (rect.width == t_old.width && rect.height == t_old.height)
            TQPointListOffset(m_points, m_point_count, int16_t(rect.x - t_old.x), int16_t(rect.y - t_old.y));
        else
        {
            TQRectangle t_target = rectToPointsRect(rect);
            // Must run before the base setRect, because it measures the present points against the
            // present rectangle. It does nothing if a reference already exists.
            takePointsReference();
            if (m_points_reference != nullptr)
                for (uint16_t i = 0; i < m_point_count; i++)
                {
                    const TQPoint &t_ref = m_points_reference[i];
                    if (IsBreak(t_ref))
                    {
                        m_points[i] = t_ref;
                        continue;
                    }
                    // Each resize scales from the reference, not from the last result, so rounding
                    // doesn't build up and a shape squeezed flat during a drag comes back intact.
                    // A reference x of 10 in width 20, for a target at x 100 with width 40, gives
                    // 10 * 40 / 20 + 100 = 120. A zero width is skipped to avoid the division.
                    if (m_reference_rect.width != 0)
                        m_points[i].x = int16_t(int32_t(t_ref.x) * t_target.width / m_reference_rect.width + t_target.x);
                    if (m_reference_rect.height != 0)
                        m_points[i].y =
                            int16_t(int32_t(t_ref.y) * t_target.height / m_reference_rect.height + t_target.y);
                }
        }
    }
    // With kTQGraphicFlagDontResize the gradient is fitted to the full rectangle on both sides.
    // rectToPointsRect would still take off the reach of drawn markers there, even though the
    // stroke margin is zero.
    bool t_fixed = (getFlags() & kTQGraphicFlagDontResize) != 0;
    for (TQGraphicGradient *t_gradient : {m_fill_gradient, m_stroke_gradient})
        if (t_gradient != nullptr)
            TQGradientFillFitToRect(*t_gradient, t_old, t_fixed ? t_old : rectToPointsRect(t_old), rect,
                                    t_fixed ? rect : rectToPointsRect(rect));
    TQControl::setRect(rect);
    // The cached corners were placed in the old rectangle.
    discardRegularPoints();
}

// Saves the points relative to the corner of their rectangle, once. Later calls leave the first
// copy in place until dropPointsReference, which lets a whole drag scale from its starting shape.
// If memory runs out the reference stays null, and callers check for that.
void TQGraphic::takePointsReference()
{
    if (m_points_reference != nullptr || m_point_count == 0 ||
        !CopyPoints(m_points, m_point_count, m_points_reference))
        return;
    m_reference_rect = rectToPointsRect(getRect());
    TQPointListOffset(m_points_reference, m_point_count, int16_t(-m_reference_rect.x), int16_t(-m_reference_rect.y));
    // A level or upright two-point line has no extent in one direction and could never be scaled
    // out of it. Pushing the second point out by one, with the rectangle, gives it something to
    // scale: x values 0 and 1 in width 1 become 0 and 30 for a target width of 30.
    if (m_point_count == 2)
    {
        if (m_points_reference[0].x == m_points_reference[1].x)
            m_points_reference[1].x++, m_reference_rect.width++;
        if (m_points_reference[0].y == m_points_reference[1].y)
            m_points_reference[1].y++, m_reference_rect.height++;
    }
}

void TQGraphic::flipHorizontally()
{
    // A flip before the first resize of a drag turns the points the drag
    // will scale.
    takePointsReference();
    // Mirrors the reference only; m_points picks it up at the next setRect with a different size.
    // In width 40 an x of 10 becomes 30, and 0 and 40 change places. Breaks are left alone, or
    // they would stop being breaks.
    if (m_points_reference != nullptr)
        for (uint16_t i = 0; i < m_point_count; i++)
            if (!IsBreak(m_points_reference[i]))
                m_points_reference[i].x = int16_t(m_reference_rect.width - m_points_reference[i].x);
    // The gradient's points are mirrored within its own reference rectangle so that its direction
    // turns with the shape. Gradients without valid relative points are left as they are.
    for (TQGraphicGradient *t_gradient : {m_fill_gradient, m_stroke_gradient})
        if (t_gradient != nullptr && TQGradientFillHasValidRelative(*t_gradient))
            for (TQPoint *t_point : {&t_gradient->relative_from, &t_gradient->relative_to, &t_gradient->relative_via})
                t_point->x = int16_t(t_gradient->reference.width - t_point->x);
}

void TQGraphic::flipVertically()
{
    // Works as flipHorizontally does, on y and the heights.
    takePointsReference();
    if (m_points_reference != nullptr)
        for (uint16_t i = 0; i < m_point_count; i++)
            if (!IsBreak(m_points_reference[i]))
                m_points_reference[i].y = int16_t(m_reference_rect.height - m_points_reference[i].y);
    for (TQGraphicGradient *t_gradient : {m_fill_gradient, m_stroke_gradient})
        if (t_gradient != nullptr && TQGradientFillHasValidRelative(*t_gradient))
            for (TQPoint *t_point : {&t_gradient->relative_from, &t_gradient->relative_to, &t_gradient->relative_via})
                t_point->y = int16_t(t_gradient->reference.height - t_point->y);
}

void TQGraphic::redraw()
{
    if (getOpenCount() != 0)
        layerChangeEffectiveRect(getRect(), true);
}

// To be called after the rectangle has changed, with the value it had before. An unopened graphic
// has nothing on screen and is skipped.
void TQGraphic::redrawAfterRectChange(const TQRectangle &old_rect)
{
    if (getOpenCount() == 0)
        return;
    const TQRectangle &t_rect = getRect();
    bool t_changed = t_rect.x != old_rect.x || t_rect.y != old_rect.y || t_rect.width != old_rect.width ||
                     t_rect.height != old_rect.height;
    // While selected or being edited, both the old and the new area are invalidated on the card,
    // in addition to the layer's own update below.
    if (t_changed && ((getState() & kTQObjectStateSelected) != 0 || m_edit_tool != nullptr))
    {
        invalidateOnCard(old_rect);
        invalidateOnCard(t_rect);
    }
    layerChangeEffectiveRect(old_rect, true);
}

// ---- hits ----

bool TQGraphic::hitTest(TQRectangle query)
{
    // A query overlapping the rectangle by more than 2 in either direction counts as a hit on the
    // rectangle alone, as does any overlap while selected. Smaller queries are treated as a single
    // point and tested against the actual shape.
    if (!isShown())
        return false;
    const TQRectangle &t_rect = getRect();
    TQRectangle t_overlap = TQRectangleIntersect(query, t_rect);
    if (t_overlap.width == 0 || t_overlap.height == 0)
        return false;
    if (t_overlap.width > 2 || t_overlap.height > 2 || (getState() & kTQObjectStateSelected) != 0)
        return true;
    int16_t t_px = query.x, t_py = query.y;
    // Comes before the shape tests, because a handle can lie where the shape itself would not be
    // hit.
    if (hitsEditHandle(t_px, t_py))
        return true;
    bool t_filled = (getFlags() & kTQObjectFlagOpaque) != 0;
    switch (getStyleBits())
    {
    case kTQGraphicStyleRectangle:
    case kTQGraphicStyleRoundRect:
    {
        if (t_filled)
            return true;
        // An unfilled rectangle is hit only on its frame: inside the outer edge but outside the
        // area left after taking off the line and any border.
        int32_t t_inset = m_line_size + ((getFlags() & kTQObjectFlagShowBorder) != 0 ? getBorderWidth() : 0);
        return !TQRectangleContainsPoint(TQRectangleInset(t_rect, int16_t(t_inset)), t_px, t_py);
    }
    case kTQGraphicStyleOval:
    {
        // Too small to tell the ring from its middle, so the whole rectangle counts.
        if (t_rect.width <= 4 || t_rect.height <= 4)
            return true;
        double t_rx = t_rect.width / 2 + 1, t_ry = t_rect.height / 2 + 1;
        double t_dx = std::abs(t_px - (t_rect.x + t_rx)), t_dy = std::abs(t_py - (t_rect.y + t_ry));
        // The sum of squares exceeds 1 outside the ellipse. The radii are one larger than half the
        // size, which gives the outer edge some tolerance.
        if ((t_dx / t_rx) * (t_dx / t_rx) + (t_dy / t_ry) * (t_dy / t_ry) > 1)
            return false;
        if (t_filled)
            return true;
        // The inner ellipse is smaller by the line size plus 2. For a rectangle of 20 by 10 with
        // line size 1, the outer radii are 11 and 6 and the inner ones 8 and 3; a hit lies between
        // the two. If nothing is left inside, the ring fills the oval.
        double t_irx = t_rx - m_line_size - 2, t_iry = t_ry - m_line_size - 2;
        if (t_irx <= 0 || t_iry <= 0)
            return true;
        return (t_dx / t_irx) * (t_dx / t_irx) + (t_dy / t_iry) * (t_dy / t_iry) > 1;
    }
    case kTQGraphicStyleRegular:
        // The cache may have been dropped since the last draw, so it is rebuilt here if needed.
        if (m_regular_points == nullptr)
            computeRegularPoints();
        return TQPolylineHitTest(m_regular_points, m_regular_point_count, t_px, t_py, m_line_size) ||
               (t_filled && TQPolygonHitTest(m_regular_points, m_regular_point_count, t_px, t_py));
    case kTQGraphicStylePolygon:
    case kTQGraphicStyleCurve:
        // With fewer than two points there is no line to test, so the whole rectangle responds and
        // the graphic can still be picked.
        if (m_point_count < 2)
            return true;
        if (t_filled && TQPolygonHitTest(m_points, m_point_count, t_px, t_py))
            return true;
        return TQPolylineHitTest(m_points, m_point_count, t_px, t_py, m_line_size);
    case kTQGraphicStyleLine:
        return TQPolylineHitTest(m_points, m_point_count, t_px, t_py, m_line_size);
    default:
        return false;
    }
}

// ---- drawing ----

void TQGraphic::strokePointList(TQDrawContext *context, const TQPoint *points, uint16_t count)
{
    // Strokes each run by itself, so no line is drawn across a break. An empty run, from two
    // breaks in a row, is passed over.
    bool t_antialiased = (getFlags() & kTQGraphicFlagAntialiased) != 0;
    bool t_capped = (getFlags() & (kTQGraphicFlagRoundEnds | kTQGraphicFlagSquareCaps)) != 0;
    for (uint32_t t_start = 0; t_start < count;)
    {
        uint32_t t_end = t_start;
        while (t_end < count && !IsBreak(points[t_end]))
            t_end++;
        uint32_t t_length = t_end - t_start;
        if (t_length > 0)
        {
            const TQPoint *t_run = points + t_start;
            // Stays true for a run of one point as well, since the loop then never starts. Such
            // runs are drawn as a single dot.
            bool t_coincide = true;
            for (uint32_t i = 1; i < t_length && t_coincide; i++)
                t_coincide = t_run[i].x == t_run[0].x && t_run[i].y == t_run[0].y;
            if (t_coincide)
            {
                // A butt-capped dot has no area.
                if (!t_antialiased || t_capped)
                    context->drawLines(t_run, 1, false);
            }
            else
                context->drawLines(t_run, uint16_t(t_length),
                                   t_run[0].x == t_run[t_length - 1].x && t_run[0].y == t_run[t_length - 1].y);
        }
        t_start = t_end + 1;
    }
}

void TQGraphic::fillPointList(TQDrawContext *context, const TQPoint *points, uint16_t count)
{
    // Antialiased filling with either of the two named rules puts all runs in one path, so an
    // inner run can cut a hole in an outer one. Otherwise each run is filled on its own and
    // overlapping runs simply paint over each other.
    int32_t t_rule = getFillRule();
    if ((t_rule == kTQGraphicFillRuleNonZero || t_rule == kTQGraphicFillRuleEvenOdd) &&
        (getFlags() & kTQGraphicFlagAntialiased) != 0)
    {
        TQFixedPath *t_path = TQFixedPathCreatePointListWithBreaks(points, count, false);
        // If no path could be made, the fill is left out and nothing else is affected.
        if (t_path != nullptr)
        {
            context->fillPath(t_path, t_rule == kTQGraphicFillRuleEvenOdd);
            TQFixedPathRelease(t_path);
        }
        return;
    }
    for (uint32_t t_start = 0; t_start < count;)
    {
        uint32_t t_end = t_start;
        while (t_end < count && !IsBreak(points[t_end]))
            t_end++;
        uint32_t t_length = t_end - t_start;
        const TQPoint *t_run = points + t_start;
        bool t_same_x = true, t_same_y = true;
        for (uint32_t i = 1; i < t_length; i++)
        {
            t_same_x = t_same_x && t_run[i].x == t_run[0].x;
            t_same_y = t_same_y && t_run[i].y == t_run[0].y;
        }
        // Runs of fewer than three points, or with all points in one column or row, enclose no
        // area and are skipped.
        if (t_length > 2 && !t_same_x && !t_same_y)
            context->fillPolygon(t_run, uint16_t(t_length));
        t_start = t_end + 1;
    }
}

void TQGraphic::drawLabel(TQDrawContext *context, const TQRectangle &r)
{
    TQStringRef t_label = getEffectiveLabel();
    TQFont *t_font = getFont();
    if (t_font == nullptr)
        return;
    setDrawColor(context, 0, false, false, false);
    // Counts the lines up front because the vertical start depends on the height of the whole
    // block. Each line feed adds one, so a trailing one yields a last empty line.
    uindex_t t_length = TQStringGetLength(t_label);
    uint32_t t_lines = 1;
    for (uindex_t i = 0; i < t_length; i++)
        if (TQStringGetCharAtIndex(t_label, i) == '\n')
            t_lines++;
    double t_ascent = TQFontGetAscent(t_font), t_descent = TQFontGetDescent(t_font), t_leading = TQFontGetLeading(t_font);
    double t_step = t_ascent + t_descent + t_leading;
    int32_t t_left = getLeftMargin(), t_right = getRightMargin(), t_top = getTopMargin(), t_bottom = getBottomMargin();
    int32_t t_border = getBorderWidth();
    // The centre is that of the area inside the margins, so unequal margins shift the text: left
    // 10 and right 0 in width 100 give 10 + 90 / 2 = 55.
    double t_centre_x = r.x + t_left + (int32_t(r.width) - t_left - t_right) / 2;
    double t_centre_y = r.y + t_top + (int32_t(r.height) - t_top - t_bottom) / 2;
    double t_left_x = r.x + t_left + t_border - 2;
    // t_y is a baseline. One line is centred on ascent and descent without leading: ascent 12 and
    // descent 4 put it 4 below the centre. Several lines are centred as a block: with leading 4
    // the step is 20, and the first of two baselines lies at centre - 20 + 2 + 12, so 6 above it.
    double t_y = t_lines == 1 ? std::round(t_centre_y + (t_ascent - t_descent) * 0.5)
                              : t_centre_y - t_lines * t_step * 0.5 + t_leading * 0.5 + t_ascent;
    // Text is measured with the stack's device transform when there is one, and with the context's
    // otherwise.
    TQStack *t_stack = getStackObject();
    TQGAffineTransform t_device = t_stack != nullptr ? t_stack->getDeviceTransform() : context->getDeviceTransform();
    bool t_disabled = (getFlags() & kTQObjectFlagDisabled) != 0 && g_lookandfeel != kLookMotif;
    uint16_t t_style = getEffectiveTextStyle();
    uindex_t t_start = 0;
    for (uint32_t t_line = 0; t_line < t_lines; t_line++)
    {
        uindex_t t_end = t_start;
        while (t_end < t_length && TQStringGetCharAtIndex(t_label, t_end) != '\n')
            t_end++;
        TQStringRef t_text = nullptr;
        // The range takes a start and a length, so an empty line gives a length of zero. If the
        // copy fails, the lines already drawn stay and the rest are left out.
        if (!TQStringCopySubstring(t_label, TQRange{t_start, t_end - t_start}, t_text))
            return;
        int32_t t_width = TQFontMeasureText(t_font, t_text, t_device);
        // Centring wins if both alignment flags are set, and with neither set the text is placed
        // at the left margin.
        double t_x = (getFlags() & kTQGraphicFlagCentred) != 0 ? t_centre_x - t_width / 2
                     : (getFlags() & kTQGraphicFlagRight) != 0 ? r.x + r.width - t_right - t_width - t_border + 2
                                                                : t_left_x;
        int16_t t_ix = int16_t(t_x), t_iy = int16_t(t_y);
        if (t_disabled)
        {
            drawDirectionalText(context, int16_t(t_ix + 1), int16_t(t_iy + 1), t_text, t_font);
            setDrawColor(context, 5, false, false, false);
        }
        drawDirectionalText(context, t_ix, t_iy, t_text, t_font);
        // These two style bits add a line just below the baseline and one at half the ascent above
        // it, each as wide as the measured text.
        if ((t_style & 0x1000) != 0)
            context->drawLine(t_ix, int16_t(t_iy + 1), int16_t(t_ix + t_width), int16_t(t_iy + 1));
        if ((t_style & 0x2000) != 0)
        {
            int16_t t_strike = int16_t(t_iy - t_ascent * 0.5);
            context->drawLine(t_ix, t_strike, int16_t(t_ix + t_width), t_strike);
        }
        // Each substring is a new string owned by this loop, unlike the label itself, which is
        // only borrowed.
        TQValueRelease(t_text);
        t_y += t_step;
        // Skips the line feed. After the last line this passes the end of the text, but the line
        // count ends the loop first.
        t_start = t_end + 1;
    }
}

void TQGraphic::draw(TQDrawContext *context, TQRectangle, bool isolated, bool sprite)
{
    // The flags are read once and serve the whole method. Painting goes from back to front: fill,
    // stroke, markers, label, then the border.
    uint32_t t_flags = getFlags();
    context->setQuality((t_flags & kTQGraphicFlagAntialiased) != 0 ? 1 : 0);
    // An isolated draw opens no layer here and therefore ends none at the bottom; the two
    // conditions must stay the same. If the layer can't be begun, only the quality setting has to
    // be undone.
    if (!isolated &&
        !beginDrawLayer(context, sprite, getRect(),
                        m_stroke_gradient != nullptr ||
                            (context->getType() == kTQDrawContextTypeDisplayList && m_fill_gradient != nullptr)))
    {
        context->setQuality(0);
        return;
    }

    // The shape is drawn inside the border, while the border itself uses the full rectangle
    // further down.
    TQRectangle t_r = getRect();
    if ((t_flags & kTQObjectFlagShowBorder) != 0)
        t_r = TQRectangleInset(t_r, int16_t(getBorderWidth()));
    uint32_t t_style = getStyleBits();
    if (t_style == kTQGraphicStyleRegular && m_regular_points == nullptr)
        computeRegularPoints();

    // Fill.
    if ((t_flags & kTQObjectFlagOpaque) != 0)
    {
        setDrawColor(context, 1, false, false, false);
        if (m_fill_gradient != nullptr)
            context->setGradient(&m_fill_gradient->fill);
        // For the three shapes defined by the rectangle, the fill calls are told that a stroke
        // will lie inside the edge, and the line width is set beforehand for them. It returns to 0
        // afterwards so that it doesn't affect later drawing.
        bool t_inside = m_line_size > 0;
        if (t_style == kTQGraphicStyleRectangle || t_style == kTQGraphicStyleRoundRect || t_style == kTQGraphicStyleOval)
        {
            if (t_inside)
                context->setLineAttributes(m_line_size, kTQLineStyleSolid, kTQCapButt, kTQJoinBevel);
            if (t_style == kTQGraphicStyleRectangle)
                context->fillRect(t_r, t_inside);
            else if (t_style == kTQGraphicStyleRoundRect)
                context->fillRoundRect(t_r, m_round_radius, t_inside);
            else
                context->fillArc(t_r, uint16_t(m_start_angle), uint16_t(m_arc_angle), t_inside);
            if (t_inside)
                context->setLineAttributes(0, kTQLineStyleSolid, kTQCapButt, kTQJoinBevel);
        }
        else if (t_style == kTQGraphicStyleRegular && m_regular_points != nullptr)
            context->fillPolygon(m_regular_points, m_regular_point_count);
        else if (t_style == kTQGraphicStylePolygon || t_style == kTQGraphicStyleCurve)
            fillPointList(context, m_points, m_point_count);
        if (m_fill_gradient != nullptr)
            context->setGradient(nullptr);
    }

    // Stroke.
    if (m_line_size > 0)
    {
        setDrawColor(context, 0, false, false, false);
        if (m_stroke_gradient != nullptr)
            context->setGradient(&m_stroke_gradient->fill);
        int16_t t_line_style = kTQLineStyleSolid;
        if (m_dashes != nullptr)
        {
            // The presence of the dash list decides here, not the flag. The context is given the
            // member array itself, not a copy.
            context->setDashes(0, m_dashes, m_dash_count);
            t_line_style = kTQLineStyleDashed;
        }
        // The value is handed to the context as it is and compared with kTQJoinMiter below, so the
        // graphic's join numbers and the context's must match.
        int16_t t_join = int16_t(getJoinStyle());
        switch (t_style)
        {
        case kTQGraphicStyleRectangle:
            context->setLineAttributes(m_line_size, t_line_style, kTQCapButt, kTQJoinMiter);
            // Rectangles use this fixed limit so that their corners stay sharp. m_miter_limit
            // applies to the point styles alone.
            context->setMiterLimit(10.0);
            context->drawRect(t_r, true);
            break;
        case kTQGraphicStyleRoundRect:
            context->setLineAttributes(m_line_size, t_line_style, kTQCapButt, kTQJoinBevel);
            context->drawRoundRect(t_r, m_round_radius, true);
            break;
        case kTQGraphicStyleOval:
            context->setLineAttributes(m_line_size, t_line_style, kTQCapButt, kTQJoinBevel);
            // A filled partial oval is outlined as a closed segment, so the straight sides of the
            // filled area get a line as well. Unfilled, only the curve is drawn.
            if ((t_flags & kTQObjectFlagOpaque) != 0 && m_arc_angle != 360)
                context->drawSegment(t_r, uint16_t(m_start_angle), uint16_t(m_arc_angle), true);
            else
                context->drawArc(t_r, uint16_t(m_start_angle), uint16_t(m_arc_angle), true);
            break;
        case kTQGraphicStyleRegular:
            context->setLineAttributes(m_line_size, t_line_style, kTQCapButt, kTQJoinRound);
            if (m_regular_points != nullptr)
                context->drawLines(m_regular_points, m_regular_point_count, true);
            break;
        case kTQGraphicStylePolygon:
        case kTQGraphicStyleCurve:
        case kTQGraphicStyleLine:
        {
            // Round ends take precedence over square caps, in line with getCapStyle and
            // strokeMargin.
            int16_t t_cap = (t_flags & kTQGraphicFlagRoundEnds) != 0    ? kTQCapRound
                            : (t_flags & kTQGraphicFlagSquareCaps) != 0 ? kTQCapProjecting
                                                                        : kTQCapButt;
            bool t_start_arrow = (t_flags & kTQGraphicFlagStartArrow) != 0;
            bool t_end_arrow = (t_flags & kTQGraphicFlagEndArrow) != 0;
            bool t_antialiased = (t_flags & kTQGraphicFlagAntialiased) != 0;
            // Arrows are passed along in the cap value as 4 for the start and 8 for the end, so
            // both add 12 to the cap. Without antialiasing, any arrow switches to plain butt caps.
            int16_t t_code = t_antialiased || (!t_start_arrow && !t_end_arrow)
                                 ? int16_t(t_cap + (t_start_arrow ? 4 : 0) + (t_end_arrow ? 8 : 0))
                                 : int16_t(kTQCapButt);
            context->setLineAttributes(m_line_size, t_line_style, t_code, t_join);
            if (t_join == kTQJoinMiter)
                context->setMiterLimit(m_miter_limit);
            strokePointList(context, m_points, m_point_count);
            if (m_point_count >= 2)
            {
                // Must match t_arrow in strokeMargin, which reserves the room for it. The head is
                // half as wide to each side as it is long: line size 4 and arrow size 3 give
                // length 10 and half width 5.
                int32_t t_length = m_line_size * (m_arrow_size + 8) / 8 + m_arrow_size + 2;
                int32_t t_half = t_length / 2;
                // The arrow at the start points from the second point to the first, outward from
                // the line.
                if (t_start_arrow)
                    DrawArrowhead(context, m_points[1], m_points[0], t_length, t_half);
                if (t_end_arrow)
                    DrawArrowhead(context, m_points[m_point_count - 2], m_points[m_point_count - 1], t_length, t_half);
            }
            break;
        }
        default:
            break;
        }
        if (m_stroke_gradient != nullptr)
            context->setGradient(nullptr);
    }

    // Markers.
    if ((t_flags & kTQGraphicFlagMarkerDrawn) != 0 && t_style == kTQGraphicStylePolygon && m_point_count != 0 &&
        m_marker_point_count != 0 && (m_marker_line_size > 0 || (t_flags & kTQGraphicFlagMarkerFilled) != 0))
    {
        setDrawColor(context, 2, false, false, false);
        context->setLineAttributes(m_marker_line_size, kTQLineStyleSolid, kTQCapRound, kTQJoinRound);
        // The marker list is moved from point to point in place, and t_last holds its current
        // offset. For points (10,10) and (30,10) it moves by (10,10), then (20,0), and finally
        // back by (-30,-10). Leaving this block early would keep the marker shifted for the next
        // draw and for markerExtent.
        TQPoint t_last{0, 0};
        for (uint16_t i = 0; i < m_point_count; i++)
        {
            if (IsBreak(m_points[i]))
                continue;
            TQPointListOffset(m_marker_points, m_marker_point_count, int16_t(m_points[i].x - t_last.x),
                              int16_t(m_points[i].y - t_last.y));
            t_last = m_points[i];
            if ((t_flags & kTQGraphicFlagMarkerFilled) != 0)
            {
                // Colour 3 is for the marker's inside only; 2 is set again at once because the
                // outline below and the next marker's outline need it.
                setDrawColor(context, 3, false, false, false);
                fillPointList(context, m_marker_points, m_marker_point_count);
                setDrawColor(context, 2, false, false, false);
            }
            if (m_marker_line_size > 0)
                strokePointList(context, m_marker_points, m_marker_point_count);
        }
        TQPointListOffset(m_marker_points, m_marker_point_count, int16_t(-t_last.x), int16_t(-t_last.y));
    }

    // Label.
    if ((t_flags & kTQGraphicFlagShowName) != 0 && !TQStringIsEmpty(getEffectiveLabel()))
        drawLabel(context, t_r);

    // Line width and quality return to plain values before the border is drawn, so neither the
    // graphic's stroke nor its antialiasing carries over to it.
    context->setLineAttributes(0, kTQLineStyleSolid, kTQCapButt, kTQJoinBevel);
    context->setQuality(0);
    if ((t_flags & kTQObjectFlagShowBorder) != 0)
    {
        if ((t_flags & kTQObjectFlagThreeD) != 0)
            draw3DBorder(context, getRect(), 0, getBorderWidth());
        else
            drawBorder(context, getRect(), getBorderWidth());
    }
    if (!isolated)
        context->endLayer();
    context->setQuality(0);
}

// ---- styles ----

int32_t TQGraphic::getStyle() const
{
    uint32_t t_bits = getStyleBits();
    // The text style has no bits of its own. It is recognised as a rectangle without a line that
    // shows its name, so giving such a graphic a line size makes it report as a rectangle.
    if (t_bits == kTQGraphicStyleRectangle && m_line_size == 0 && (getFlags() & kTQGraphicFlagShowName) != 0)
        return kTQGraphicStyleText;
    return int32_t(t_bits);
}

void TQGraphic::setStyle(int32_t style)
{
    // Kept for redrawAfterRectChange, since fitRectToPoints may replace the rectangle below.
    TQRectangle t_old = getRect();
    setFlag(false, kTQGraphicFlagStyleMask);
    if (style == kTQGraphicStyleText)
    {
        // Sets up the conditions getStyle looks for. The line size is overwritten and doesn't come
        // back when another style is chosen later.
        setFlag(true, kTQGraphicFlagShowName);
        m_line_size = 0;
    }
    else if (style == kTQGraphicStyleArc)
    {
        // An arc is stored as an oval with an arc angle of 90, so getStyle reports it as an oval
        // from then on.
        setFlag(true, kTQGraphicStyleOval);
        m_arc_angle = 90;
    }
    else
    {
        setFlag(true, uint32_t(style) & kTQGraphicFlagStyleMask);
        // Points kept from before may not match the present rectangle, so the rectangle is taken
        // from them again.
        if (isPointStyle())
            fitRectToPoints();
    }
    discardRegularPoints();
    redrawAfterRectChange(t_old);
}

// Two flag bits hold three joins: B alone is miter, A with B is bevel. Everything else, A alone
// included, is round, so no combination is left undefined.
int32_t TQGraphic::getJoinStyle() const
{
    uint32_t t_bits = getFlags() & (kTQGraphicFlagJoinA | kTQGraphicFlagJoinB);
    if (t_bits == kTQGraphicFlagJoinB)
        return kTQGraphicJoinMiter;
    if (t_bits == (kTQGraphicFlagJoinA | kTQGraphicFlagJoinB))
        return kTQGraphicJoinBevel;
    return kTQGraphicJoinRound;
}

int32_t TQGraphic::getCapStyle() const
{
    // Tested first because both flags can be set at once, and round ends then win.
    if ((getFlags() & kTQGraphicFlagRoundEnds) != 0)
        return kTQGraphicCapRound;
    if ((getFlags() & kTQGraphicFlagSquareCaps) != 0)
        return kTQGraphicCapSquare;
    return kTQGraphicCapButt;
}
