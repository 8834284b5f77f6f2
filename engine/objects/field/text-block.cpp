// A text block: a style run of a paragraph, its range, attributes and record.
#include "engine/objects/field/text-block.h"

#include "engine/objects/field/paragraph.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/text-style.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <new>

namespace
{

// The reference is taken by address and nulled after the release, so a second call on the same
// slot does nothing. clearAttributes and the setters rely on this when they release slots that may
// already be null.
void ReleaseName(TQNameRef &x_name)
{
    if (x_name != nullptr)
        TQValueRelease(x_name);
    x_name = nullptr;
}

// A null name and a name with a zero-length string count as the same thing. The setters read
// either one as a request to remove the attribute.
bool IsEmptyName(TQNameRef name)
{
    return name == nullptr || TQStringGetLength(TQNameGetString(name)) == 0;
}

// From version 7000 on the second argument turns true. TQTextRecordStringLength and
// ReadRecordString switch at the same version, and the three must stay in step or the measured
// length and the bytes written will disagree.
uint32_t WriteRecordString(TQNameRef name, uint32_t version, TQFileHandle *handle)
{
    return TQFileHandleWriteName(name, version >= 7000, 2, handle);
}

uint32_t ReadRecordString(uint32_t version, TQNameRef &r_name, TQFileHandle *handle)
{
    return TQFileHandleReadName(version >= 7000, 2, r_name, handle);
}

// Three 16-bit components in the order red, green, blue make the 6 bytes that
// measureRecordAttributes counts for a colour. The first failed write stops the rest, and its
// status is what the caller gets.
uint32_t WriteTextColor(const TQTextColor &color, TQFileHandle *handle)
{
    uint32_t t_status = TQFileHandleWriteUInt16(color.red, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(color.green, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(color.blue, handle);
    return t_status;
}

// On failure r_color may be only partly filled, so load applies a colour only after the status has
// been checked.
uint32_t ReadTextColor(TQTextColor &r_color, TQFileHandle *handle)
{
    uint32_t t_status = TQFileHandleReadUInt16(r_color.red, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt16(r_color.green, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt16(r_color.blue, handle);
    return t_status;
}

// Two absent colours are equal, while an absent one never equals a present one. Present colours
// are compared by component, because each block owns its own allocation and the pointers would
// differ.
bool SameColor(const TQTextColor *a, const TQTextColor *b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->red == b->red && a->green == b->green && a->blue == b->blue;
}

// Null comes back both for a missing source colour and for a failed allocation. The copy
// constructor treats the two alike by dropping the flag bit.
TQTextColor *CopyColor(const TQTextColor *color)
{
    if (color == nullptr)
        return nullptr;
    return new (std::nothrow) TQTextColor(*color);
}

}  // namespace

TQTextBlock::TQTextBlock() = default;

// The new block gets its own attribute storage but points at the same paragraph. Open count, font
// and width are left out of the initialiser list, since they belong to the source's own open
// state. split opens the copy separately when that is needed.
TQTextBlock::TQTextBlock(const TQTextBlock &source)
    : TQDLList(source), m_paragraph(source.m_paragraph), m_flags(source.m_flags), m_index(source.m_index),
      m_size(source.m_size), m_level(source.m_level)
{
    if (source.m_attributes == nullptr)
        return;
    m_attributes = new (std::nothrow) TQTextBlockAttributes(*source.m_attributes);
    if (m_attributes == nullptr)
    {
        // The flag bits were copied before the allocation was tried. Leaving them set would send
        // the getters through a null m_attributes, so the copy falls back to having no attributes.
        m_flags &= ~kTQTextBlockAttributeMask;
        return;
    }
    // The structure copy above duplicated the raw colour pointers. They are replaced by separate
    // allocations here, otherwise both blocks would delete the same colours in clearAttributes.
    m_attributes->textColor = CopyColor(source.m_attributes->textColor);
    m_attributes->backgroundColor = CopyColor(source.m_attributes->backgroundColor);
    if (m_attributes->textColor == nullptr)
        m_flags &= ~kTQTextBlockFlagTextColor;
    if (m_attributes->backgroundColor == nullptr)
        m_flags &= ~kTQTextBlockFlagBackgroundColor;
    // The names are shared with the source, so each non-null one gains a reference to balance the
    // ReleaseName calls made when this copy is cleared.
    for (TQNameRef t_name : {m_attributes->linkText, m_attributes->imageSource, m_attributes->metadata,
                             m_attributes->textFont})
        if (t_name != nullptr)
            TQValueRetain(t_name);
    // The image handle was copied without a retain and without opening the image, so it must not
    // be released by this block. The copy finds the image for itself through resolveImage when it
    // is opened.
    m_attributes->image = nullptr;
    m_attributes->imageX = 0;
    m_attributes->imageY = 0;
}

TQTextBlock::~TQTextBlock()
{
    // However many opens are outstanding, the count is forced to 1 so that a single close reaches
    // zero and gives up the image and the font. Attributes go afterwards, because the image handle
    // is stored in them.
    if (m_open_count != 0)
    {
        m_open_count = 1;
        close();
    }
    clearAttributes();
}

// The field is the paragraph's parent, so a block without a paragraph has no field. Callers such
// as resolveImage and getEffectiveFontAttributes must test for null.
TQObject *TQTextBlock::getField() const
{
    return m_paragraph != nullptr ? m_paragraph->getParent() : nullptr;
}

// ---- range ----

TQTextBlock *TQTextBlock::split(int32_t at)
{
    // The copy becomes the tail, beginning at `at`, and this block keeps the head. `at` is an
    // index into the paragraph's text, not an offset into the run, and nothing here checks that it
    // lies within the range.
    TQTextBlock *t_copy = new (std::nothrow) TQTextBlock(*this);
    if (t_copy == nullptr)
        return nullptr;
    t_copy->m_index = at;
    // The tail size has to be worked out before m_size is shortened below. With index 10, size 8
    // and `at` 14, the tail is 14 + 4 and the head becomes 10 + 4.
    t_copy->m_size = m_index + m_size - at;
    if (t_copy->isImageRun() && t_copy->m_size == 0)
        t_copy->clearAttributes();
    m_size = at - m_index;
    m_width = 0;
    // The copy starts closed, so when this block is open the tail has to be opened to get a font
    // and image of its own. This happens after its range is set.
    if (m_open_count != 0)
        t_copy->open(m_paragraph != nullptr ? m_paragraph->getFontContext() : nullptr);
    t_copy->spliceBefore(nextBlock());
    return t_copy;
}

void TQTextBlock::setRange(int32_t index, int32_t size)
{
    m_index = index;
    m_size = size;
    m_width = 0;
    // An image run that no longer covers any text gives up all its attributes, and with them its
    // hold on the image.
    if (size == 0 && isImageRun())
        clearAttributes();
}

// Both arguments are signed changes. A pure shift of the index keeps the width, as the run still
// covers the same amount of text. For example, deltas of 3 and 0 turn range 10 + 4 into 13 + 4
// without discarding the width.
void TQTextBlock::moveRange(int32_t index_delta, int32_t size_delta)
{
    m_index += index_delta;
    m_size += size_delta;
    if (size_delta != 0)
    {
        m_width = 0;
        if (m_size == 0 && isImageRun())
            clearAttributes();
    }
}

// The offset counts UTF-16 units from the start of the run, and the bound checked is the end of
// the paragraph's text, not the end of the run. Zero is returned past that end or when there is no
// paragraph.
uint32_t TQTextBlock::getCodepointAt(int32_t offset) const
{
    if (m_paragraph == nullptr)
        return 0;
    const std::u16string &t_text = m_paragraph->getText();
    // A negative sum turns into a very large unsigned value, so the single comparison below
    // rejects positions before the text as well as after it.
    size_t t_at = size_t(m_index + offset);
    if (t_at >= t_text.size())
        return 0;
    char16_t t_unit = t_text[t_at];
    // A high surrogate followed by a low one is joined into one code point: 0xD83D 0xDE00 gives
    // 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its partner is returned as the bare
    // unit.
    if (t_unit >= 0xD800 && t_unit < 0xDC00 && t_at + 1 < t_text.size() && t_text[t_at + 1] >= 0xDC00 &&
        t_text[t_at + 1] < 0xE000)
        return 0x10000 + ((uint32_t(t_unit) - 0xD800) << 10) + (uint32_t(t_text[t_at + 1]) - 0xDC00);
    return t_unit;
}

uint32_t TQTextBlock::getMinimumSaveVersion() const
{
    // The values are doubled because save writes two bytes per unit for Unicode runs. An index of
    // 32767 becomes 65534 and fits the 16-bit fields, while 32768 becomes 65536 and needs the
    // 32-bit fields that save uses above version 8099.
    if (int64_t(m_index) * 2 > 0xFFFF || int64_t(m_size) * 2 > 0xFFFF)
        return 8100;
    return 2400;
}

// ---- attributes ----

TQTextBlockAttributes *TQTextBlock::ensureAttributes()
{
    // Storage is created on first need, and null is returned when memory runs out. No flag bit is
    // set here; callers set one only after the value is in place.
    if (m_attributes == nullptr)
        m_attributes = new (std::nothrow) TQTextBlockAttributes;
    return m_attributes;
}

// The flag bits decide whether an attribute exists, not the stored values. Once no attribute bit
// is left, whatever still sits in the storage is unreachable through the getters and can be freed.
void TQTextBlock::freeAttributesIfEmpty()
{
    if (m_attributes != nullptr && (m_flags & kTQTextBlockAttributeMask) == 0)
        clearAttributes();
}

// When the bit is clear the output is left untouched. getEffectiveFontAttributes depends on this
// in all three font getters, filling in the field's values first and letting the block override
// them.
bool TQTextBlock::getTextFont(TQNameRef &r_name) const
{
    if ((m_flags & kTQTextBlockFlagTextFont) == 0)
        return false;
    r_name = m_attributes->textFont;
    return true;
}

bool TQTextBlock::getTextSize(uint16_t &r_size) const
{
    if ((m_flags & kTQTextBlockFlagTextSize) == 0)
        return false;
    r_size = m_attributes->textSize;
    return true;
}

bool TQTextBlock::getTextStyle(uint16_t &r_style) const
{
    if ((m_flags & kTQTextBlockFlagTextStyle) == 0)
        return false;
    r_style = m_attributes->textStyle;
    return true;
}

bool TQTextBlock::getTextShift(int16_t &r_shift) const
{
    if ((m_flags & kTQTextBlockFlagTextShift) == 0)
        return false;
    r_shift = m_attributes->textShift;
    return true;
}

void TQTextBlock::setTextFont(TQNameRef name)
{
    if (IsEmptyName(name))
    {
        if (m_attributes != nullptr)
            ReleaseName(m_attributes->textFont);
        m_flags &= ~kTQTextBlockFlagTextFont;
    }
    else if (ensureAttributes() != nullptr)
    {
        // The new name is retained before the old one is released, so setting the name that is
        // already held cannot drop its last reference in between.
        TQValueRetain(name);
        ReleaseName(m_attributes->textFont);
        m_attributes->textFont = name;
        m_flags |= kTQTextBlockFlagTextFont;
    }
    m_width = 0;
}

void TQTextBlock::setTextSize(uint16_t size)
{
    // Zero means no size of its own. Only the bit is cleared; the old number may stay in the
    // storage, where getTextSize will not report it.
    if (size == 0)
        m_flags &= ~kTQTextBlockFlagTextSize;
    else if (ensureAttributes() != nullptr)
    {
        m_attributes->textSize = size;
        m_flags |= kTQTextBlockFlagTextSize;
    }
    m_width = 0;
}

void TQTextBlock::setTextStyle(uint16_t style)
{
    if (style == 0)
        m_flags &= ~kTQTextBlockFlagTextStyle;
    else if (ensureAttributes() != nullptr)
    {
        m_attributes->textStyle = style;
        m_flags |= kTQTextBlockFlagTextStyle;
    }
    m_width = 0;
}

// As with size and style, zero removes the attribute. Unlike those setters, this one leaves the
// width as it is.
void TQTextBlock::setTextShift(int16_t shift)
{
    if (shift == 0)
        m_flags &= ~kTQTextBlockFlagTextShift;
    else if (ensureAttributes() != nullptr)
    {
        m_attributes->textShift = shift;
        m_flags |= kTQTextBlockFlagTextShift;
    }
}

void TQTextBlock::getEffectiveFontAttributes(TQNameRef &r_name, uint16_t &r_size, uint16_t &r_style) const
{
    // The result is layered: plain defaults, then the field's values, then those the block sets
    // itself. If the field has size 12 and the block sets only size 18, the font and style come
    // from the field and the size is 18.
    r_name = kTQEmptyName;
    r_size = 0;
    r_style = 0;
    TQObject *t_field = getField();
    if (t_field != nullptr)
        t_field->getTextFontAttributes(r_name, r_size, r_style);
    getTextFont(r_name);
    getTextSize(r_size);
    getTextStyle(r_style);
}

bool TQTextBlock::getForegroundColor(const TQTextColor *&r_color) const
{
    if ((m_flags & kTQTextBlockFlagTextColor) == 0)
        return false;
    r_color = m_attributes->textColor;
    return true;
}

bool TQTextBlock::getBackgroundColor(const TQTextColor *&r_color) const
{
    if ((m_flags & kTQTextBlockFlagBackgroundColor) == 0)
        return false;
    r_color = m_attributes->backgroundColor;
    return true;
}

// The member pointer picks the slot, so both colours share one routine. The flag bit is raised
// only once a colour is stored, and a failed allocation returns with the flags unchanged.
static void SetColor(TQTextBlockAttributes *attributes, TQTextColor *TQTextBlockAttributes::*slot,
                     const TQTextColor *color, uint32_t bit, uint32_t &x_flags)
{
    if (color == nullptr)
    {
        if (attributes != nullptr)
        {
            delete (attributes->*slot);
            attributes->*slot = nullptr;
        }
        x_flags &= ~bit;
        return;
    }
    if (attributes == nullptr)
        return;
    if (attributes->*slot == nullptr)
        attributes->*slot = new (std::nothrow) TQTextColor;
    if (attributes->*slot == nullptr)
        return;
    *(attributes->*slot) = *color;
    x_flags |= bit;
}

void TQTextBlock::setForegroundColor(const TQTextColor *color)
{
    // Storage is created only when there is a colour to set. Clearing passes m_attributes as it
    // stands, possibly null, so removing a colour never allocates.
    SetColor(color != nullptr ? ensureAttributes() : m_attributes, &TQTextBlockAttributes::textColor, color,
             kTQTextBlockFlagTextColor, m_flags);
}

void TQTextBlock::setBackgroundColor(const TQTextColor *color)
{
    SetColor(color != nullptr ? ensureAttributes() : m_attributes, &TQTextBlockAttributes::backgroundColor,
             color, kTQTextBlockFlagBackgroundColor, m_flags);
}

// The reference is returned without a retain, so a caller that wants to keep it past the next
// change to this block has to take its own.
TQNameRef TQTextBlock::getLinkText() const
{
    return (m_flags & kTQTextBlockFlagLinkText) != 0 ? m_attributes->linkText : nullptr;
}

TQNameRef TQTextBlock::getImageSource() const
{
    return (m_flags & kTQTextBlockFlagImageSource) != 0 ? m_attributes->imageSource : nullptr;
}

// Unlike the link and image getters, this one gives the empty string rather than null when there
// is no metadata.
TQStringRef TQTextBlock::getMetadata() const
{
    if ((m_flags & kTQTextBlockFlagMetadata) == 0 || m_attributes->metadata == nullptr)
        return kTQEmptyString;
    return TQNameGetString(m_attributes->metadata);
}

// An empty name clears the slot and its bit, and anything else replaces the slot. Retaining first
// keeps a name alive when it is set over itself.
static void SetName(TQTextBlockAttributes *attributes, TQNameRef TQTextBlockAttributes::*slot, TQNameRef name,
                    uint32_t bit, uint32_t &x_flags)
{
    if (IsEmptyName(name))
    {
        if (attributes != nullptr)
            ReleaseName(attributes->*slot);
        x_flags &= ~bit;
        return;
    }
    if (attributes == nullptr)
        return;
    TQValueRetain(name);
    ReleaseName(attributes->*slot);
    attributes->*slot = name;
    x_flags |= bit;
}

void TQTextBlock::setLinkText(TQNameRef text)
{
    SetName(IsEmptyName(text) ? m_attributes : ensureAttributes(), &TQTextBlockAttributes::linkText, text,
            kTQTextBlockFlagLinkText, m_flags);
}

void TQTextBlock::setImageSource(TQNameRef source)
{
    // The old image must be closed first, because resolveImage returns at once while a handle is
    // still held and would leave the previous picture in place. When the block is open the new
    // source is looked up straight away; otherwise that waits for open.
    closeImage();
    SetName(IsEmptyName(source) ? m_attributes : ensureAttributes(), &TQTextBlockAttributes::imageSource, source,
            kTQTextBlockFlagImageSource, m_flags);
    m_width = 0;
    if (m_open_count != 0)
        resolveImage();
}

void TQTextBlock::setMetadata(TQNameRef metadata)
{
    SetName(IsEmptyName(metadata) ? m_attributes : ensureAttributes(), &TQTextBlockAttributes::metadata, metadata,
            kTQTextBlockFlagMetadata, m_flags);
}

void TQTextBlock::clearLinkImageMetadata()
{
    if (m_attributes != nullptr)
    {
        // The image is closed together with its source name, so no handle outlives the source it
        // was found by.
        closeImage();
        ReleaseName(m_attributes->linkText);
        ReleaseName(m_attributes->imageSource);
        ReleaseName(m_attributes->metadata);
    }
    m_flags &= ~(kTQTextBlockFlagMetadata | kTQTextBlockFlagLinkText | kTQTextBlockFlagImageSource);
}

void TQTextBlock::clearAttributes()
{
    if (m_attributes != nullptr)
    {
        // This has to come before the storage is deleted: it closes the image and releases names
        // that can be reached only through m_attributes.
        clearLinkImageMetadata();
        ReleaseName(m_attributes->textFont);
        delete m_attributes->textColor;
        delete m_attributes->backgroundColor;
        delete m_attributes;
        m_attributes = nullptr;
    }
    m_flags &= ~kTQTextBlockAttributeMask;
}

// ---- fonts and comparison ----

void TQTextBlock::open(TQFontRef parent_font)
{
    // Opens nest, and only the first one acquires anything. Later calls just count, so a different
    // parent_font passed to them is ignored; refreshFont is the way to change the font of an open
    // block.
    if (m_open_count++ != 0)
        return;
    computeFont(parent_font);
    resolveImage();
    m_width = 0;
}

void TQTextBlock::close()
{
    // A close without a matching open is ignored, which keeps the count from dropping below zero.
    if (m_open_count == 0)
        return;
    if (--m_open_count != 0)
        return;
    closeImage();
    releaseFont();
}

void TQTextBlock::computeFont(TQFontRef parent_font)
{
    releaseFont();
    // With no font settings of its own the block shares the parent's font by taking a reference.
    // refreshFont uses this pointer equality to see that nothing has changed.
    if (!hasFontAttributes())
    {
        m_font = parent_font != nullptr ? TQFontRetain(parent_font) : nullptr;
        return;
    }
    TQNameRef t_name;
    uint16_t t_size, t_style;
    getEffectiveFontAttributes(t_name, t_size, t_style);
    uint32_t t_flags = TQFontFlagsFromTextStyle(TQTextStyleOrPlain(t_style));
    // The parent's inheritable flag is not part of the name, size or style, so it is carried over
    // to the new font separately.
    if (parent_font != nullptr && TQFontGetInheritableFlag(parent_font))
        t_flags |= 0x20;
    TQFontRef t_font = nullptr;
    // m_font was nulled by releaseFont, so a failed creation leaves the block without a font.
    if (TQFontCreate(t_name, t_flags, t_size, t_font))
        m_font = t_font;
}

void TQTextBlock::releaseFont()
{
    if (m_font != nullptr)
        TQFontRelease(m_font);
    m_font = nullptr;
}

bool TQTextBlock::refreshFont(TQFontRef parent_font)
{
    if (!hasFontAttributes() && m_font == parent_font)
        return false;
    // The old font is held through the recomputation. Otherwise it could be freed and a new font
    // created at the same address, and the pointer comparison would miss the change.
    TQFontRef t_old = m_font != nullptr ? TQFontRetain(m_font) : nullptr;
    computeFont(parent_font);
    bool t_changed = m_font != t_old;
    if (t_old != nullptr)
        TQFontRelease(t_old);
    if (t_changed)
        m_width = 0;
    return t_changed;
}

TQImage *TQTextBlock::getImage() const
{
    if (m_attributes == nullptr || m_attributes->image == nullptr || !isImageRun())
        return nullptr;
    // The handle may outlive its object, so it is asked for the object each time. The type is
    // checked before the downcast.
    TQObject *t_image = m_attributes->image->get();
    return t_image != nullptr && t_image->getType() == kTQObjectTypeImage ? static_cast<TQImage *>(t_image) : nullptr;
}

void TQTextBlock::resolveImage()
{
    // An image already held is kept. Each early return in this method leaves the handle null, so a
    // later call can try again.
    if (!isImageRun() || m_attributes == nullptr || m_attributes->image != nullptr)
        return;
    TQObject *t_field = getField();
    if (t_field == nullptr)
        return;
    TQStringRef t_source = TQNameGetString(m_attributes->imageSource);
    TQObject *t_image = nullptr;
    int32_t t_id = 0;
    // A source that parses as an integer is looked up only by id, with no second try by name.
    // "1012" therefore finds the image with id 1012, not one named 1012.
    if (TQStringToInteger(t_source, t_id))
        t_image = t_field->findImageById(uint32_t(t_id));
    else if (TQStack *t_stack = t_field->getStackObject())
        t_image = t_stack->findObjectByName(kTQObjectTypeImage, t_source);
    if (t_image == nullptr || t_image->getType() != kTQObjectTypeImage || t_image->getHandle() == nullptr)
        return;
    // The retained handle and the open are both owed back, and closeImage returns them.
    m_attributes->image = t_image->getHandle()->retain();
    t_image->open();
    // Told when the picture changes, the field lays the run out again.
    static_cast<TQImage *>(t_image)->addUser(t_field);
    m_width = 0;
}

void TQTextBlock::closeImage()
{
    if (m_attributes == nullptr || m_attributes->image == nullptr)
        return;
    TQObjectHandle *t_handle = m_attributes->image;
    // The slot is emptied before the image is closed, so any call back into this block finds no
    // image and does not close it twice.
    m_attributes->image = nullptr;
    if (TQObject *t_image = t_handle->get())
        t_image->close();
    t_handle->release();
    m_width = 0;
}

bool TQTextBlock::forgetImage(TQObject *image, bool clear)
{
    // The null test keeps a block without an image from matching a null argument. With `clear`
    // false this is only a query and changes nothing.
    if (getImage() == nullptr || getImage() != image)
        return false;
    if (clear)
    {
        // The image is going: its open count goes with it.
        m_attributes->image->release();
        m_attributes->image = nullptr;
        m_width = 0;
    }
    return true;
}

bool TQTextBlock::visit(TQObjectVisitor *visitor)
{
    return visitor->onTextBlock(this);
}

bool TQTextBlock::sameStyle(const TQTextBlock &other, bool ignore_link_state) const
{
    uint32_t t_mask = 0x2723C000;
    if (!ignore_link_state)
        t_mask |= 0x18800000;
    // Exclusive-or leaves exactly the bits on which the two blocks differ, and the mask picks
    // those that count. With ignore_link_state the bits of 0x18800000 stay out of the comparison.
    if (((m_flags ^ other.m_flags) & t_mask) != 0)
        return false;
    // An image run never matches, not even another run with the same source.
    if (isImageRun() || other.isImageRun())
        return false;
    // Names are compared by reference, not by their characters, here and for links and metadata.
    // The value matters only where the bit is set, since storage may hold a leftover one.
    if ((m_flags & kTQTextBlockFlagTextFont) != 0 && m_attributes->textFont != other.m_attributes->textFont)
        return false;
    if ((m_flags & kTQTextBlockFlagTextStyle) != 0 && m_attributes->textStyle != other.m_attributes->textStyle)
        return false;
    if ((m_flags & kTQTextBlockFlagTextSize) != 0 && m_attributes->textSize != other.m_attributes->textSize)
        return false;
    if (getLinkText() != other.getLinkText())
        return false;
    TQNameRef t_meta = (m_flags & kTQTextBlockFlagMetadata) != 0 ? m_attributes->metadata : nullptr;
    TQNameRef t_other_meta = (other.m_flags & kTQTextBlockFlagMetadata) != 0 ? other.m_attributes->metadata : nullptr;
    if (t_meta != t_other_meta)
        return false;
    if ((m_flags & kTQTextBlockFlagTextColor) != 0 &&
        !SameColor(m_attributes->textColor, other.m_attributes->textColor))
        return false;
    if ((m_flags & kTQTextBlockFlagBackgroundColor) != 0 &&
        !SameColor(m_attributes->backgroundColor, other.m_attributes->backgroundColor))
        return false;
    if ((m_flags & kTQTextBlockFlagTextShift) != 0 && m_attributes->textShift != other.m_attributes->textShift)
        return false;
    return m_level == other.m_level;
}

// ---- record ----

uint32_t TQTextRecordStringLength(TQNameRef name, uint32_t version)
{
    TQStringRef t_string = TQNameGetString(name);
    if (version >= 7000)
    {
        // The conversion is done only to learn the byte count, and the buffer is freed at once.
        // The prefix grows from 2 to 4 bytes at 0x4000, so 5 bytes of text take 7 and 16384 take
        // 16388.
        char *t_utf8 = nullptr;
        uindex_t t_count = 0;
        if (!TQStringConvertToUTF8(t_string, t_utf8, t_count))
            return 0;
        TQMemoryDeallocate(t_utf8);
        return uint32_t(t_count) + (t_count >= 0x4000 ? 4 : 2);
    }
    // The legacy prefix is count + 1 capped at 65535, and an empty string
    // is the prefix alone.
    uint32_t t_length = uint32_t(TQStringGetLength(t_string));
    // Three characters give 2 + 4 = 6 bytes, and an empty string gives 2.
    return t_length == 0 ? 2 : 2 + std::min<uint32_t>(t_length + 1, 0xFFFF);
}

bool TQTextBlock::isNativeText() const
{
    if (m_paragraph == nullptr)
        return true;
    // The whole paragraph is examined, not just this run, so all runs of one paragraph get the
    // same answer. A single unit above 0xFF makes every one of them Unicode in older formats.
    for (char16_t t_unit : m_paragraph->getText())
        if (t_unit > 0xFF)
            return false;
    return true;
}

// The result is a separate set of flags for the record; the block's own flags are not changed.
// save and measureRecordAttributes both derive their layout from it, which keeps the length and
// the content in agreement.
static uint32_t RecordFlags(const TQTextBlock &block, uint32_t version, bool extended)
{
    uint32_t t_flags = block.getFlags() & ~(kTQTextBlockFlagFlagged | kTQTextBlockFlagLinkVisited |
                                            kTQTextBlockFlagTextColorName | kTQTextBlockFlagBackgroundColorName |
                                            kTQTextBlockFlagSegmented | kTQTextBlockFlagFontIndex);
    if (!extended)
        t_flags &= ~kTQTextBlockFlagMetadata;
    // From version 7000 every run is written as Unicode. Before that it depends on the paragraph's
    // text, whatever the block's own bit says.
    if (version > 6999 || !block.isNativeText())
        t_flags |= kTQTextBlockFlagUnicode;
    else
        t_flags &= ~kTQTextBlockFlagUnicode;
    // The font bits are inverted for the record, where a set bit means the value is inherited. A
    // run that sets only its font is written with that bit clear and the other bits of the font
    // mask set. Unicode runs carry a font entry even without font settings of their own.
    if ((t_flags & (kTQTextBlockFlagUnicode | kTQTextBlockFontMask)) != 0)
        t_flags = (t_flags | kTQTextBlockFlagFontIndex) ^ kTQTextBlockFontMask;
    return t_flags;
}

uint32_t TQTextBlock::measureRecordAttributes(uint32_t version) const
{
    uint32_t t_flags = RecordFlags(*this, version, true);
    // Counting starts with the 4 bytes of flags and covers the items up to the metadata, not the
    // range that follows. At version 7000, a run with a text colour and the metadata "abc" gives 4
    // + 2 + 6 + 5 = 17.
    uint32_t t_length = 4;
    if ((t_flags & kTQTextBlockFlagFontIndex) != 0)
        t_length += 2;
    if ((t_flags & kTQTextBlockFlagTextColor) != 0)
        t_length += 6;
    if ((t_flags & kTQTextBlockFlagBackgroundColor) != 0)
        t_length += 6;
    if ((t_flags & kTQTextBlockFlagTextShift) != 0)
        t_length += 2;
    if ((t_flags & kTQTextBlockFlagLinkText) != 0)
        t_length += TQTextRecordStringLength(m_attributes->linkText, version);
    if ((t_flags & kTQTextBlockFlagImageSource) != 0)
        t_length += TQTextRecordStringLength(m_attributes->imageSource, version);
    if ((t_flags & kTQTextBlockFlagMetadata) != 0)
        t_length += TQTextRecordStringLength(m_attributes->metadata, version);
    return t_length;
}

uint32_t TQTextBlock::save(TQFileHandle *handle, uint32_t version) const
{
    // The extended form is used only when there is metadata and the version is at least 5500. That
    // also puts it beyond the old inline font and colour name layouts, which
    // measureRecordAttributes does not count.
    bool t_extended = version >= 5500 && (m_flags & kTQTextBlockFlagMetadata) != 0;
    uint32_t t_flags = RecordFlags(*this, version, t_extended);
    uint32_t t_status = TQFileHandleWriteUInt8(t_extended ? kTQRecordTagTextBlockExtended : kTQRecordTagTextBlock,
                                               handle);
    if (t_status == kTQStreamStatusSuccess && t_extended)
        t_status = TQFileHandleWriteUnicodeCount(measureRecordAttributes(version), handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt32(t_flags, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQTextBlockFlagFontIndex) != 0)
    {
        TQNameRef t_name;
        uint16_t t_size, t_style;
        // The values in effect are written, including those inherited from the field; the inverted
        // flag bits tell the reader which ones to ignore.
        getEffectiveFontAttributes(t_name, t_size, t_style);
        if (version <= 1300)
        {
            t_status = TQFileHandleWriteName(t_name, false, 2, handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleWriteUInt16(t_size, handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleWriteUInt16(t_style, handle);
        }
        else
        {
            int32_t t_index = TQFontTableLookup(t_name, t_style, t_size, true);
            // A failed lookup is written as entry 0, so the two bytes are always present and the
            // items after them stay aligned.
            t_status = TQFileHandleWriteUInt16(uint16_t(t_index < 0 ? 0 : t_index), handle);
        }
    }
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQTextBlockFlagTextColor) != 0)
        t_status = WriteTextColor(*m_attributes->textColor, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQTextBlockFlagBackgroundColor) != 0)
    {
        t_status = WriteTextColor(*m_attributes->backgroundColor, handle);
        // Readers of these formats always expect a colour name after it.
        if (t_status == kTQStreamStatusSuccess && version < 2000)
            t_status = TQFileHandleWriteCString("", 2, handle);
    }
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQTextBlockFlagTextShift) != 0)
        t_status = TQFileHandleWriteInt16(m_attributes->textShift, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQTextBlockFlagLinkText) != 0)
        t_status = WriteRecordString(m_attributes->linkText, version, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQTextBlockFlagImageSource) != 0)
        t_status = WriteRecordString(m_attributes->imageSource, version, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQTextBlockFlagMetadata) != 0)
        t_status = WriteRecordString(m_attributes->metadata, version, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // The range is stored in bytes, two per unit for Unicode text: index 3 and size 5 become 6 and
    // 10. The 64-bit type keeps the doubling from overflowing before the limits are checked.
    int64_t t_scale = (t_flags & kTQTextBlockFlagUnicode) != 0 ? 2 : 1;
    int64_t t_index = m_index * t_scale;
    int64_t t_size = m_size * t_scale;
    if (version > 8099)
    {
        if (t_index > 0xFFFFFFFF || t_size > 0xFFFFFFFF)
            return kTQStreamStatusError;
        t_status = TQFileHandleWriteUInt32(uint32_t(t_index), handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt32(uint32_t(t_size), handle);
        return t_status;
    }
    // The paragraph refuses such a save before writing; a run written alone
    // fails rather than truncating.
    if (t_index > 0xFFFF || t_size > 0xFFFF)
        return kTQStreamStatusError;
    t_status = TQFileHandleWriteUInt16(uint16_t(t_index), handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(uint16_t(t_size), handle);
    return t_status;
}

uint32_t TQTextBlock::load(TQFileHandle *handle, uint32_t version, bool extended)
{
    uint32_t t_length = 0;
    uint64_t t_mark = 0;
    uint32_t t_status = kTQStreamStatusSuccess;
    if (extended)
    {
        t_status = TQFileHandleReadUnicodeCount(t_length, handle);
        // The mark is taken after the length has been read, because the length counts from the
        // flags onward.
        t_mark = TQFileHandleTell(handle);
    }
    uint32_t t_flags = 0;
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt32(t_flags, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // Old attributes must go before the new flags are stored, since clearing also wipes the
    // attribute bits.
    clearAttributes();
    // A plain record has no metadata item, so a stray bit is dropped; otherwise the range fields
    // would be read as a string.
    if (!extended)
        t_flags &= ~kTQTextBlockFlagMetadata;
    m_flags = t_flags & ~(kTQTextBlockFlagFontIndex | kTQTextBlockFlagTextColorName |
                          kTQTextBlockFlagBackgroundColorName | kTQTextBlockFlagFlagged);
    // The shift and the strings below are stored straight through m_attributes, so the storage is
    // created as soon as the record names an attribute.
    if ((m_flags & kTQTextBlockAttributeMask) != 0 && ensureAttributes() == nullptr)
        return kTQStreamStatusError;

    if ((t_flags & kTQTextBlockFlagFontIndex) != 0)
    {
        // The oldest formats hold name, size and style inline, and all three become the block's
        // own settings. Later formats hold a font table index and let the inverted bits decide.
        if (version <= 1300)
        {
            TQNameRef t_name = nullptr;
            uint16_t t_size = 0, t_style = 0;
            t_status = TQFileHandleReadName(false, 2, t_name, handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleReadUInt16(t_size, handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleReadUInt16(t_style, handle);
            if (t_status == kTQStreamStatusSuccess && ensureAttributes() == nullptr)
                t_status = kTQStreamStatusError;
            if (t_status != kTQStreamStatusSuccess)
            {
                ReleaseName(t_name);
                m_flags &= ~kTQTextBlockFontMask;
                freeAttributesIfEmpty();
                return t_status;
            }
            ReleaseName(m_attributes->textFont);
            // The reference from the read is handed over without a further retain, which is why
            // the failure path above has to release it.
            m_attributes->textFont = t_name;
            m_attributes->textSize = t_size;
            m_attributes->textStyle = t_style;
            m_flags |= kTQTextBlockFontMask;
        }
        else
        {
            uint16_t t_index;
            t_status = TQFileHandleReadUInt16(t_index, handle);
            if (t_status != kTQStreamStatusSuccess)
            {
                m_flags &= ~kTQTextBlockFontMask;
                freeAttributesIfEmpty();
                return t_status;
            }
            // A set record bit means inherited.
            m_flags ^= kTQTextBlockFontMask;
            if ((m_flags & kTQTextBlockFontMask) != 0)
            {
                TQNameRef t_name;
                uint16_t t_style, t_size;
                bool t_unicode;
                TQFontTableGet(t_index, t_name, t_style, t_size, t_unicode);
                if (ensureAttributes() == nullptr)
                    return kTQStreamStatusError;
                if ((m_flags & kTQTextBlockFlagTextFont) != 0)
                {
                    ReleaseName(m_attributes->textFont);
                    // The name from the font table gets a reference of its own, because this block
                    // will release it later.
                    m_attributes->textFont = static_cast<TQNameRef>(TQValueRetain(t_name));
                }
                // Size and style are stored even when their bits say inherited. The getters check
                // the bits, so the unused values do not show.
                m_attributes->textSize = t_size;
                m_attributes->textStyle = t_style;
            }
        }
    }
    else
        m_flags &= ~kTQTextBlockFontMask;

    if (t_status == kTQStreamStatusSuccess && (m_flags & kTQTextBlockFlagTextColor) != 0)
    {
        TQTextColor t_color;
        t_status = ReadTextColor(t_color, handle);
        if (t_status == kTQStreamStatusSuccess)
            setForegroundColor(&t_color);
        // The colour name is read past and not kept, which leaves the stream at the next item.
        if (t_status == kTQStreamStatusSuccess && (t_flags & kTQTextBlockFlagTextColorName) != 0)
            t_status = TQFileHandleSkipCString(2, handle);
    }
    if (t_status == kTQStreamStatusSuccess && (m_flags & kTQTextBlockFlagBackgroundColor) != 0)
    {
        TQTextColor t_color;
        t_status = ReadTextColor(t_color, handle);
        if (t_status == kTQStreamStatusSuccess)
            setBackgroundColor(&t_color);
        if (t_status == kTQStreamStatusSuccess &&
            (version < 2000 || (t_flags & kTQTextBlockFlagBackgroundColorName) != 0))
            t_status = TQFileHandleSkipCString(2, handle);
    }
    if (t_status == kTQStreamStatusSuccess && (m_flags & kTQTextBlockFlagTextShift) != 0)
        t_status = TQFileHandleReadInt16(m_attributes->textShift, handle);
    // The order link, image source, metadata is the order save writes them in and must not change,
    // as the record has no item tags.
    for (auto [t_bit, t_slot] : {std::pair{kTQTextBlockFlagLinkText, &TQTextBlockAttributes::linkText},
                                 std::pair{kTQTextBlockFlagImageSource, &TQTextBlockAttributes::imageSource},
                                 std::pair{kTQTextBlockFlagMetadata, &TQTextBlockAttributes::metadata}})
    {
        if (t_status != kTQStreamStatusSuccess || (m_flags & t_bit) == 0)
            continue;
        TQNameRef t_name = nullptr;
        t_status = ReadRecordString(version, t_name, handle);
        if (t_status == kTQStreamStatusSuccess)
        {
            ReleaseName(m_attributes->*t_slot);
            m_attributes->*t_slot = t_name;
        }
    }
    // Items that ran past the record's own length make it corrupt: seeking
    // back would read the same bytes again as something else.
    if (t_status == kTQStreamStatusSuccess && extended && TQFileHandleTell(handle) > t_mark + t_length)
        t_status = kTQStreamStatusError;
    // Seeking to the declared end passes over any trailing bytes not read here. With the mark at
    // 100 and a length of 20, reading resumes at 120.
    if (t_status == kTQStreamStatusSuccess && extended)
        t_status = TQFileHandleSeekSet(handle, int64_t(t_mark + t_length));
    if (t_status != kTQStreamStatusSuccess)
    {
        // Attribute bits whose values never arrived go.
        for (auto [t_bit, t_slot] : {std::pair{kTQTextBlockFlagLinkText, &TQTextBlockAttributes::linkText},
                                     std::pair{kTQTextBlockFlagImageSource, &TQTextBlockAttributes::imageSource},
                                     std::pair{kTQTextBlockFlagMetadata, &TQTextBlockAttributes::metadata}})
            if (m_attributes != nullptr && m_attributes->*t_slot == nullptr)
                m_flags &= ~t_bit;
        return t_status;
    }

    // The range lies outside the extended length and is wider above version 8099. Both numbers go
    // into locals first, so a failed read leaves the block's previous range alone. They are kept
    // in the record's units: a Unicode run saved as 6 and 10 is not halved here.
    if (version > 8099)
    {
        uint32_t t_index, t_size;
        t_status = TQFileHandleReadUInt32(t_index, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleReadUInt32(t_size, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        // Beyond any text: the paragraph's range checks reject it.
        m_index = t_index > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(t_index);
        m_size = t_size > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(t_size);
    }
    else
    {
        uint16_t t_index, t_size;
        t_status = TQFileHandleReadUInt16(t_index, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleReadUInt16(t_size, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        m_index = t_index;
        m_size = t_size;
    }
    m_width = 0;
    // A record whose font values are all inherited and that has no other attributes ends up
    // without attribute storage.
    freeAttributesIfEmpty();
    return kTQStreamStatusSuccess;
}
