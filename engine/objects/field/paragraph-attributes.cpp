// The attribute block of a paragraph: its record, own values, setters and
// list numbering.
#include "engine/objects/field/paragraph.h"

#include "engine/runtime/file-handles.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{

// Keeps a paragraph's optional values in one block that is made on the first write, and loads,
// saves, copies and numbers lists from it. The low bits of flags say which values are present, and
// bits 20 to 31 hold small values themselves: alignment, list style and depth, and the two grids.
// Setters go through ensureAttributes and raise the presence bit for what they store;
// clearAttribute undoes this for one bit. measureAttributes, saveAttributes and loadAttributes
// have to agree on items, order and sizes, because the record starts with its own length. The
// label functions at the end need no paragraph, just a style and a number.
constexpr uint32_t kPackedMask = kTQParagraphAttrTextAlign | kTQParagraphAttrList | kTQParagraphAttrHGrid |
                                 kTQParagraphAttrVGrid | kTQParagraphAttrDontWrap;
// Presence bits 16 to 19 do not fit the first 16-bit word of the record and travel in a word of
// their own, after the padding.
constexpr uint32_t kHighMask = 0xF0000;

// The packed u16 of the record from the block's first word and switches.
uint16_t PackedValues(const TQParagraphAttributes &attributes)
{
    // Bits 0-1 are the alignment, 2-5 the list style, 6-9 the depth less one, 10 the vertical
    // grid, 11 the horizontal grid and 12 no wrapping. Alignment 2, style 3 and depth 2 give 2 +
    // 12 + 64 = 78.
    uint32_t t_word = attributes.flags;
    uint16_t t_packed = uint16_t((t_word >> 20) & 0x3);
    t_packed |= uint16_t(((t_word >> 22) & 0xF) << 2);
    t_packed |= uint16_t(((t_word >> 26) & 0xF) << 6);
    if ((t_word & 0x40000000u) != 0)
        t_packed |= 0x400;
    if ((t_word & 0x80000000u) != 0)
        t_packed |= 0x800;
    if ((attributes.switches & 1) != 0)
        t_packed |= 0x1000;
    return t_packed;
}

void UnpackValues(uint16_t packed, TQParagraphAttributes &x_attributes)
{
    // Only the presence bits survive; the old values in bits 20 to 31 are replaced as a whole.
    uint32_t t_word = x_attributes.flags & kTQParagraphAttrPresenceMask;
    t_word |= uint32_t(packed & 0x3) << 20;
    t_word |= uint32_t((packed >> 2) & 0xF) << 22;
    t_word |= uint32_t((packed >> 6) & 0xF) << 26;
    if ((packed & 0x400) != 0)
        t_word |= 0x40000000u;
    if ((packed & 0x800) != 0)
        t_word |= 0x80000000u;
    x_attributes.flags = t_word;
    x_attributes.switches = uint8_t((x_attributes.switches & ~1) | ((packed & 0x1000) != 0 ? 1 : 0));
}

}  // namespace

// ---- the block ----

TQParagraphAttributes *TQParagraph::ensureAttributes()
{
    // Every attribute written goes through here: measures taken before no
    // longer hold.
    noteLayoutChange();
    if (m_attributes == nullptr)
        m_attributes = new (std::nothrow) TQParagraphAttributes;
    return m_attributes;
}

void TQParagraph::freeAttributes()
{
    noteLayoutChange();
    if (m_attributes == nullptr)
        return;
    // The block owns both arrays and one reference to the metadata; all three go before the block
    // itself.
    delete[] m_attributes->tabStops;
    delete[] m_attributes->tabAlign;
    if (m_attributes->metadata != nullptr)
        TQValueRelease(m_attributes->metadata);
    delete m_attributes;
    m_attributes = nullptr;
}

void TQParagraph::freeAttributesIfEmpty()
{
    if (m_attributes != nullptr && (m_attributes->flags & kTQParagraphAttrPresenceMask) == 0)
        freeAttributes();
}

bool TQParagraph::hasHighAttributeFlags() const
{
    return m_attributes != nullptr && (m_attributes->flags & kHighMask) != 0;
}

void TQParagraph::copyAttributes(const TQParagraph &other)
{
    // Copying onto itself would free the source before it is read.
    if (&other == this)
        return;
    freeAttributes();
    if (other.m_attributes == nullptr)
        return;
    m_attributes = new (std::nothrow) TQParagraphAttributes(*other.m_attributes);
    if (m_attributes == nullptr)
        return;
    // Dropped before setTabStops and setTabAlign run, because these delete the array they find,
    // which would still be the other paragraph's.
    m_attributes->tabStops = nullptr;
    m_attributes->tabAlign = nullptr;
    // Two blocks now hold the name, and each releases it once.
    if (m_attributes->metadata != nullptr)
        TQValueRetain(m_attributes->metadata);
    // setTabStops clears the copied presence bit first and raises it again only when the new array
    // was allocated, so a failed copy leaves the stops absent.
    if (other.m_attributes->tabStops != nullptr)
        setTabStops(other.m_attributes->tabStops, other.m_attributes->tabStopCount);
    if (other.m_attributes->tabAlign != nullptr)
        setTabAlign(other.m_attributes->tabAlign, other.m_attributes->tabAlignCount);
}

// ---- record ----

uint32_t TQParagraph::measureAttributes(uint32_t version) const
{
    if (m_attributes == nullptr)
        return 2;
    const TQParagraphAttributes &t_a = *m_attributes;
    // Follows saveAttributes item by item: loadAttributes finds the end of the record from this
    // number, so an item added there has to be counted here. Alignment with three tab stops gives
    // 2 + 2 + (2 + 6) = 12.
    uint32_t t_flags = t_a.flags & kTQParagraphAttrPresenceMask;
    uint32_t t_length = 2;
    if ((t_flags & kPackedMask) != 0)
        t_length += 2;
    if ((t_flags & kTQParagraphAttrBorderWidth) != 0)
        t_length += 1;
    // Both indents share one value, so it is counted once even when both bits are set.
    if ((t_flags & (kTQParagraphAttrFirstIndent | kTQParagraphAttrListIndent)) != 0)
        t_length += 2;
    for (uint32_t t_bit : {kTQParagraphAttrLeftIndent, kTQParagraphAttrRightIndent, kTQParagraphAttrSpaceAbove,
                           kTQParagraphAttrSpaceBelow})
        if ((t_flags & t_bit) != 0)
            t_length += 2;
    if ((t_flags & kTQParagraphAttrTabStops) != 0)
        t_length += 2 + 2 * uint32_t(t_a.tabStopCount);
    if ((t_flags & kTQParagraphAttrBackgroundColor) != 0)
        t_length += 4;
    if ((t_flags & kTQParagraphAttrBorderColor) != 0)
        t_length += 4;
    if ((t_flags & kTQParagraphAttrPadding) != 0)
        t_length += 1;
    if ((t_flags & kHighMask) != 0)
        t_length += 2;
    if ((t_flags & kTQParagraphAttrMetadata) != 0)
        t_length += TQTextRecordStringLength(t_a.metadata, version);
    if ((t_flags & kTQParagraphAttrListIndex) != 0)
        t_length += 2;
    // One byte for each code, although the block keeps them as 32-bit values.
    if ((t_flags & kTQParagraphAttrTabAlign) != 0)
        t_length += 2 + uint32_t(t_a.tabAlignCount);
    return t_length;
}

uint32_t TQParagraph::saveAttributes(TQFileHandle *handle, uint32_t version) const
{
    // Serves when there is no block, so a plain paragraph still writes its length and a flags
    // word.
    TQParagraphAttributes t_empty;
    const TQParagraphAttributes &t_a = m_attributes != nullptr ? *m_attributes : t_empty;
    uint32_t t_flags = t_a.flags & kTQParagraphAttrPresenceMask;
    // Once a write fails, the status tests skip all that follows and the first failure is
    // returned.
    uint32_t t_status = TQFileHandleWriteUnicodeCount(measureAttributes(version), handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(uint16_t(t_flags), handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kPackedMask) != 0)
        t_status = TQFileHandleWriteUInt16(PackedValues(t_a), handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrBorderWidth) != 0)
        t_status = TQFileHandleWriteUInt8(t_a.borderWidth, handle);
    if (t_status == kTQStreamStatusSuccess &&
        (t_flags & (kTQParagraphAttrFirstIndent | kTQParagraphAttrListIndent)) != 0)
        t_status = TQFileHandleWriteInt16(t_a.firstIndent, handle);
    for (auto [t_bit, t_value] : {std::pair{kTQParagraphAttrLeftIndent, t_a.leftIndent},
                                  std::pair{kTQParagraphAttrRightIndent, t_a.rightIndent},
                                  std::pair{kTQParagraphAttrSpaceAbove, t_a.spaceAbove},
                                  std::pair{kTQParagraphAttrSpaceBelow, t_a.spaceBelow}})
        if (t_status == kTQStreamStatusSuccess && (t_flags & t_bit) != 0)
            t_status = TQFileHandleWriteInt16(t_value, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrTabStops) != 0)
    {
        t_status = TQFileHandleWriteUInt16(t_a.tabStopCount, handle);
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < t_a.tabStopCount; i++)
            t_status = TQFileHandleWriteUInt16(t_a.tabStops[i], handle);
    }
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrBackgroundColor) != 0)
        t_status = TQFileHandleWriteUInt32(t_a.backgroundColor, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrBorderColor) != 0)
        t_status = TQFileHandleWriteUInt32(t_a.borderColor, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrPadding) != 0)
        t_status = TQFileHandleWriteUInt8(t_a.padding, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kHighMask) != 0)
        t_status = TQFileHandleWriteUInt16(uint16_t(t_flags >> 16), handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrMetadata) != 0)
        t_status = TQFileHandleWriteName(t_a.metadata, version >= 7000, 2, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrListIndex) != 0)
        t_status = TQFileHandleWriteUInt16(t_a.listIndex, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrTabAlign) != 0)
    {
        t_status = TQFileHandleWriteUInt16(t_a.tabAlignCount, handle);
        // Narrowed to a signed byte, so only codes from -128 to 127 come back unchanged.
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < t_a.tabAlignCount; i++)
            t_status = TQFileHandleWriteInt8(int8_t(t_a.tabAlign[i]), handle);
    }
    return t_status;
}

uint32_t TQParagraph::loadAttributes(TQFileHandle *handle, uint32_t version)
{
    freeAttributes();
    uint32_t t_length;
    uint32_t t_status = TQFileHandleReadUnicodeCount(t_length, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    uint64_t t_end = TQFileHandleTell(handle) + t_length;
    TQParagraphAttributes *t_a = ensureAttributes();
    if (t_a == nullptr)
        return kTQStreamStatusError;
    uint16_t t_low;
    t_status = TQFileHandleReadUInt16(t_low, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    t_a->flags = t_low;
    // A copy of the presence bits alone decides what to read, since the block's own flags soon
    // take values in their upper bits.
    uint32_t t_flags = t_low;
    if ((t_flags & kPackedMask) != 0)
    {
        uint16_t t_packed;
        t_status = TQFileHandleReadUInt16(t_packed, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        // Has to run after the flags were stored, as it keeps the presence bits it finds there.
        UnpackValues(t_packed, *t_a);
    }
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrBorderWidth) != 0)
        t_status = TQFileHandleReadUInt8(t_a->borderWidth, handle);
    if (t_status == kTQStreamStatusSuccess &&
        (t_flags & (kTQParagraphAttrFirstIndent | kTQParagraphAttrListIndent)) != 0)
        t_status = TQFileHandleReadInt16(t_a->firstIndent, handle);
    for (auto [t_bit, t_slot] : {std::pair{kTQParagraphAttrLeftIndent, &TQParagraphAttributes::leftIndent},
                                 std::pair{kTQParagraphAttrRightIndent, &TQParagraphAttributes::rightIndent},
                                 std::pair{kTQParagraphAttrSpaceAbove, &TQParagraphAttributes::spaceAbove},
                                 std::pair{kTQParagraphAttrSpaceBelow, &TQParagraphAttributes::spaceBelow}})
        if (t_status == kTQStreamStatusSuccess && (t_flags & t_bit) != 0)
            t_status = TQFileHandleReadInt16(t_a->*t_slot, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrTabStops) != 0)
    {
        uint16_t t_count;
        t_status = TQFileHandleReadUInt16(t_count, handle);
        if (t_status == kTQStreamStatusSuccess && t_count != 0)
        {
            // The array belongs to the block at once, so freeAttributes can delete it even if a
            // later read fails. A count of 0 makes no array.
            t_a->tabStops = new (std::nothrow) uint16_t[t_count];
            if (t_a->tabStops == nullptr)
                return kTQStreamStatusError;
            t_a->tabStopCount = t_count;
            for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < t_count; i++)
                t_status = TQFileHandleReadUInt16(t_a->tabStops[i], handle);
        }
    }
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrBackgroundColor) != 0)
        t_status = TQFileHandleReadUInt32(t_a->backgroundColor, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrBorderColor) != 0)
        t_status = TQFileHandleReadUInt32(t_a->borderColor, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrPadding) != 0)
        t_status = TQFileHandleReadUInt8(t_a->padding, handle);
    // The low flags cannot say whether the high word is there, so the room left in the record
    // does: with a length of 2 the low word has used it up and nothing is read.
    if (t_status == kTQStreamStatusSuccess && TQFileHandleTell(handle) + 2 <= t_end)
    {
        uint16_t t_high;
        t_status = TQFileHandleReadUInt16(t_high, handle);
        if (t_status == kTQStreamStatusSuccess)
        {
            // Only four bits are taken; a higher one would land on the alignment and list values
            // from bit 20 up.
            t_flags |= uint32_t(t_high & 0xF) << 16;
            t_a->flags |= uint32_t(t_high & 0xF) << 16;
        }
    }
    // Hidden has no data: the presence bit alone says so.
    if ((t_flags & kTQParagraphAttrHidden) != 0)
        t_a->switches |= 2;
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrMetadata) != 0)
        t_status = TQFileHandleReadName(version >= 7000, 2, t_a->metadata, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrListIndex) != 0)
        t_status = TQFileHandleReadUInt16(t_a->listIndex, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQParagraphAttrTabAlign) != 0)
    {
        uint16_t t_count;
        t_status = TQFileHandleReadUInt16(t_count, handle);
        if (t_status == kTQStreamStatusSuccess && t_count != 0)
        {
            t_a->tabAlign = new (std::nothrow) int32_t[t_count];
            if (t_a->tabAlign == nullptr)
                return kTQStreamStatusError;
            t_a->tabAlignCount = t_count;
            for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < t_count; i++)
            {
                int8_t t_code = 0;
                t_status = TQFileHandleReadInt8(t_code, handle);
                t_a->tabAlign[i] = t_code;
            }
        }
    }
    if (t_status != kTQStreamStatusSuccess)
    {
        // Items that never arrived are not present.
        if ((t_a->flags & kTQParagraphAttrMetadata) != 0 && t_a->metadata == nullptr)
            t_a->flags &= ~kTQParagraphAttrMetadata;
        // The block stays in place with what was read before the failure.
        return t_status;
    }
    // Items beyond the block's own length: a corrupt block, whose bytes
    // would otherwise be read a second time as runs.
    if (TQFileHandleTell(handle) > t_end)
        return kTQStreamStatusError;
    // Skips what is left of a longer record, so the next reader starts at the right place whatever
    // trails the known items.
    return TQFileHandleSeekSet(handle, int64_t(t_end));
}

// ---- own values ----

TQNameRef TQParagraph::getMetadata() const
{
    return hasAttribute(kTQParagraphAttrMetadata) ? m_attributes->metadata : kTQEmptyName;
}

// ---- setters ----

void TQParagraph::clearAttribute(uint32_t bit)
{
    if (m_attributes == nullptr)
        return;
    noteLayoutChange();
    m_attributes->flags &= ~bit;
    // Expects exactly one bit: these tests compare for equality, so a mask of several would drop
    // the flags but keep the arrays, the name and the switch.
    if (bit == kTQParagraphAttrHidden)
        m_attributes->switches &= ~2;
    if (bit == kTQParagraphAttrMetadata && m_attributes->metadata != nullptr)
    {
        TQValueRelease(m_attributes->metadata);
        m_attributes->metadata = nullptr;
    }
    if (bit == kTQParagraphAttrTabStops)
    {
        delete[] m_attributes->tabStops;
        m_attributes->tabStops = nullptr;
        m_attributes->tabStopCount = 0;
    }
    if (bit == kTQParagraphAttrTabAlign)
    {
        delete[] m_attributes->tabAlign;
        m_attributes->tabAlign = nullptr;
        m_attributes->tabAlignCount = 0;
    }
    markForLayout();
}

void TQParagraph::setListStyle(uint8_t style)
{
    // Style 0 takes the paragraph out of its list: the presence bit, style and depth go, and no
    // block is made just to say so.
    if (style == 0)
    {
        if (m_attributes != nullptr)
            m_attributes->flags &= ~(kTQParagraphAttrList | (0xFFu << 22));
        noteLayoutChange();
        return;
    }
    if (ensureAttributes() == nullptr)
        return;
    // A paragraph that becomes a list starts at depth 1, stored as 0; one that is a list already
    // keeps its depth.
    if (!isList())
        m_attributes->flags &= ~(0xFu << 26);
    m_attributes->flags = (m_attributes->flags & ~(0xFu << 22)) | (uint32_t(style & 0xF) << 22) | kTQParagraphAttrList;
    markForLayout();
}

void TQParagraph::setListDepth(uint8_t depth)
{
    // Depths 1 to 16 are stored as 0 to 15 to fit four bits; others are ignored and the old depth
    // stays.
    if (depth < 1 || depth > 16 || ensureAttributes() == nullptr)
        return;
    // Has to come before the depth is written, because setListStyle resets the depth of a
    // paragraph that was not a list.
    if (!isList())
        setListStyle(kTQListStyleDisc);
    m_attributes->flags = (m_attributes->flags & ~(0xFu << 26)) | (uint32_t(depth - 1) << 26);
    markForLayout();
}

void TQParagraph::setMetadata(TQNameRef metadata)
{
    // Clearing first means a null or empty name simply removes the attribute.
    clearAttribute(kTQParagraphAttrMetadata);
    if (metadata == nullptr || TQStringGetLength(TQNameGetString(metadata)) == 0 || ensureAttributes() == nullptr)
        return;
    m_attributes->metadata = static_cast<TQNameRef>(TQValueRetain(metadata));
    m_attributes->flags |= kTQParagraphAttrMetadata;
}

void TQParagraph::setListIndex(uint16_t index)
{
    // 0 removes the index, so it cannot be set as a number; getListNumber then falls back to
    // counting.
    if (index == 0)
    {
        clearAttribute(kTQParagraphAttrListIndex);
        return;
    }
    if (ensureAttributes() == nullptr)
        return;
    m_attributes->listIndex = index;
    m_attributes->flags |= kTQParagraphAttrListIndex;
}

void TQParagraph::setTextAlign(uint8_t align)
{
    if (ensureAttributes() == nullptr)
        return;
    // The presence bit is raised for 0 too, so an explicit left alignment differs from none set.
    // Only the low two bits of align are used.
    m_attributes->flags = (m_attributes->flags & ~(3u << 20)) | (uint32_t(align & 3) << 20) | kTQParagraphAttrTextAlign;
    markForLayout();
}

void TQParagraph::setHidden(bool hidden)
{
    if (!hidden)
    {
        clearAttribute(kTQParagraphAttrHidden);
        return;
    }
    if (ensureAttributes() == nullptr)
        return;
    // Switch and presence bit change together, here as in clearAttribute and loadAttributes.
    m_attributes->switches |= 2;
    m_attributes->flags |= kTQParagraphAttrHidden;
    markForLayout();
}

void TQParagraph::setDontWrap(bool on)
{
    if (ensureAttributes() == nullptr)
        return;
    // Off is stored as a value of its own: the presence bit goes up either way, and clearAttribute
    // is the way back to unset.
    m_attributes->switches = uint8_t((m_attributes->switches & ~1) | (on ? 1 : 0));
    m_attributes->flags |= kTQParagraphAttrDontWrap;
    markForLayout();
}

void TQParagraph::setVGrid(bool on)
{
    if (ensureAttributes() == nullptr)
        return;
    m_attributes->flags = (m_attributes->flags & ~0x40000000u) | (on ? 0x40000000u : 0) | kTQParagraphAttrVGrid;
    markForLayout();
}

void TQParagraph::setHGrid(bool on)
{
    if (ensureAttributes() == nullptr)
        return;
    m_attributes->flags = (m_attributes->flags & ~0x80000000u) | (on ? 0x80000000u : 0) | kTQParagraphAttrHGrid;
    markForLayout();
}

void TQParagraph::setTabStops(const uint16_t *stops, uint16_t count)
{
    // The old array is deleted before the new one is copied, so stops must not point into the
    // block's own array.
    clearAttribute(kTQParagraphAttrTabStops);
    if (count == 0 || ensureAttributes() == nullptr)
        return;
    m_attributes->tabStops = new (std::nothrow) uint16_t[count];
    if (m_attributes->tabStops == nullptr)
        return;
    std::copy(stops, stops + count, m_attributes->tabStops);
    m_attributes->tabStopCount = count;
    // Raised last, so the bit does not promise an array that could not be allocated.
    m_attributes->flags |= kTQParagraphAttrTabStops;
}

void TQParagraph::setTabAlign(const int32_t *codes, uint16_t count)
{
    clearAttribute(kTQParagraphAttrTabAlign);
    if (count == 0 || ensureAttributes() == nullptr)
        return;
    m_attributes->tabAlign = new (std::nothrow) int32_t[count];
    if (m_attributes->tabAlign == nullptr)
        return;
    std::copy(codes, codes + count, m_attributes->tabAlign);
    m_attributes->tabAlignCount = count;
    m_attributes->flags |= kTQParagraphAttrTabAlign;
}

void TQParagraph::setFirstIndent(int16_t indent)
{
    if (ensureAttributes() == nullptr)
        return;
    // The list indent shares the value and keeps its flag.
    m_attributes->firstIndent = indent;
    m_attributes->flags |= kTQParagraphAttrFirstIndent;
    markForLayout();
}

void TQParagraph::setListIndent(int16_t indent)
{
    if (ensureAttributes() == nullptr)
        return;
    if (!isList())
        setListStyle(kTQListStyleDisc);
    m_attributes->firstIndent = indent;
    // The shared value now counts as a list indent only, so the first-indent bit is dropped while
    // the number stays in the same field.
    m_attributes->flags = (m_attributes->flags & ~kTQParagraphAttrFirstIndent) | kTQParagraphAttrListIndent;
    markForLayout();
}

void TQParagraph::setIndents(int16_t left, int16_t right)
{
    if (ensureAttributes() == nullptr)
        return;
    m_attributes->leftIndent = left;
    m_attributes->rightIndent = right;
    m_attributes->flags |= kTQParagraphAttrLeftIndent | kTQParagraphAttrRightIndent;
    markForLayout();
}

void TQParagraph::setSpacing(int16_t above, int16_t below)
{
    if (ensureAttributes() == nullptr)
        return;
    m_attributes->spaceAbove = above;
    m_attributes->spaceBelow = below;
    m_attributes->flags |= kTQParagraphAttrSpaceAbove | kTQParagraphAttrSpaceBelow;
    markForLayout();
}

void TQParagraph::setBorder(uint8_t width, uint32_t colour)
{
    if (ensureAttributes() == nullptr)
        return;
    m_attributes->borderWidth = width;
    m_attributes->borderColor = colour;
    m_attributes->flags |= kTQParagraphAttrBorderWidth | kTQParagraphAttrBorderColor;
    markForLayout();
}

void TQParagraph::setPadding(uint8_t padding)
{
    if (ensureAttributes() == nullptr)
        return;
    m_attributes->padding = padding;
    m_attributes->flags |= kTQParagraphAttrPadding;
    markForLayout();
}

void TQParagraph::setBackgroundColor(uint32_t pixel)
{
    if (ensureAttributes() == nullptr)
        return;
    m_attributes->backgroundColor = pixel;
    // A colour moves no text, so the paragraph is not marked for layout; ensureAttributes still
    // notes the change.
    m_attributes->flags |= kTQParagraphAttrBackgroundColor;
}

// ---- lists ----

uint32_t TQParagraph::getListNumber(const TQParagraph *stop) const
{
    // An index set on the paragraph itself wins over all counting.
    if (hasListIndex())
        return getListIndex();
    uint8_t t_style = getListStyle();
    uint8_t t_depth = getListDepth();
    uint32_t t_number = 1;
    // Walks back until stop, which is not looked at, or until the ring of paragraphs comes round
    // to this one. With three items of one style and depth, the first with index 5, the third
    // counts itself as 1, adds the second for 2 and returns 2 + 5 = 7.
    for (const TQParagraph *t_para = prevParagraph(); t_para != stop && t_para != this;
         t_para = t_para->prevParagraph())
    {
        if (!t_para->isList() || t_para->getListStyle() == kTQListStyleNone)
            break;
        uint8_t t_other_depth = t_para->getListDepth();
        // Deeper items belong to a nested list, and skipped ones of this depth carry no number, so
        // they neither break the run nor add to it.
        if (t_other_depth > t_depth || (t_other_depth == t_depth && t_para->getListStyle() == kTQListStyleSkip))
            continue;
        // A shallower item, or one of another style at this depth, ends the run, and counting
        // stops there.
        if (t_other_depth < t_depth || t_para->getListStyle() != t_style)
            break;
        if (t_para->hasListIndex())
            return t_number + t_para->getListIndex();
        t_number++;
    }
    return t_number;
}

void TQParagraph::getListLabel(const TQParagraph *stop, char *buffer, uint32_t &r_length) const
{
    TQListLabelFormat(getListStyle(), getListNumber(stop), buffer, r_length);
}

void TQListLabelFormat(uint8_t style, uint32_t number, char *buffer, uint32_t &r_length)
{
    // The buffer needs 18 bytes: that is the limit given to snprintf, and the longest Roman label,
    // the one for 3888, takes 17 with its full stop and terminator. r_length leaves the terminator
    // out.
    uint32_t t_length = 0;
    switch (style)
    {
    case kTQListStyleDecimal:
        t_length = uint32_t(std::snprintf(buffer, 18, "%u.", number));
        break;
    case kTQListStyleLowerLatin:
    case kTQListStyleUpperLatin:
    {
        char t_first = style == kTQListStyleLowerLatin ? 'a' : 'A';
        char t_digits[16];
        uint32_t t_count = 0;
        // There is no zero digit, hence the n - 1. 28 gives 'b' from 27 % 26 and then 'a' from 0 %
        // 26, and the loop below turns the pair round to "ab". A number of 0 yields only the full
        // stop.
        for (uint32_t n = number; n != 0 && t_count < sizeof(t_digits); n = (n - 1) / 26)
            t_digits[t_count++] = char(t_first + (n - 1) % 26);
        while (t_count != 0)
            buffer[t_length++] = t_digits[--t_count];
        buffer[t_length++] = '.';
        buffer[t_length] = 0;
        break;
    }
    case kTQListStyleLowerRoman:
    case kTQListStyleUpperRoman:
    {
        // Largest first, with the subtractive pairs as entries of their own, so taking the biggest
        // value that fits is enough: 1994 comes out as M, CM, XC, IV. Both tables must stay in
        // step.
        static const uint32_t s_values[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
        static const char *const s_numerals[] = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
        // Numbers over 4000 all print as MMMM, which bounds both the loop and the length of the
        // label.
        uint32_t n = std::min<uint32_t>(number, 4000);
        for (size_t i = 0; i < 13; i++)
            for (; n >= s_values[i]; n -= s_values[i])
                for (const char *c = s_numerals[i]; *c != 0; c++)
                    buffer[t_length++] = style == kTQListStyleLowerRoman ? char(*c - 'A' + 'a') : *c;
        buffer[t_length++] = '.';
        buffer[t_length] = 0;
        break;
    }
    default:
        // Other styles have no label text; the buffer still becomes an empty string and the length
        // is 0.
        buffer[0] = 0;
        break;
    }
    r_length = t_length;
}

uint32_t TQListBulletChar(uint8_t style, bool unicode)
{
    if (!unicode)
        return 0x95;
    switch (style)
    {
    case kTQListStyleDisc:
        return 0x2022;
    case kTQListStyleCircle:
        return 0x25E6;
    // Any style but disc and circle gets this character, numbered ones included.
    default:
        return 0x25AA;
    }
}
