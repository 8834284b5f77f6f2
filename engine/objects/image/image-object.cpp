// The image object: its picture, construction, copies, geometry and record.
#include "engine/objects/image/image-object.h"

#include "engine/objects/image/image-editable.h"

#include "engine/objects/image/formats/image-file-reference.h"
#include "engine/objects/image/formats/image-formats.h"
#include "engine/objects/image/formats/image-raster.h"
#include "engine/objects/image/formats/image-rep.h"
#include "engine/objects/image/formats/image-transform.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/object/object-stream.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/runtime/ui-driver.h"
#include "engine/runtime/url-path-helpers.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>
#include <new>

// Keeps an image object's picture behind a reference-counted representation, and edits, measures,
// saves and loads it. Bitmaps produced by edits go through setBitmap, which compresses them and
// passes the record to setCompressedBitmap; that method and the file and encoded-data setters end
// in setRepresentation, which drops cached state and tells the users. saveRecord and loadRecord
// mirror each other field by field. While the base record is handled, the object's colour fields
// carry the picture's colour table, and the object's own colours wait in m_saved_colors for the
// extended block. Painting in progress is stored before a record is written or a clone made.
int32_t g_image_paint_compression = 6;
TQImage *g_template_image = nullptr;

namespace
{

constexpr uint8_t kInkBlend = 29;
// Stands in for a blend at exactly 50 per cent when saveRecord writes for versions below 2700;
// other opacities are packed into the ink byte instead.
constexpr uint8_t kInkLegacyHalfBlend = 18;

// Retains the new name before releasing the old one, so passing the string already in the slot
// cannot free it halfway through.
void AssignName(TQStringRef &x_slot, TQStringRef name)
{
    TQStringRef t_old = x_slot;
    x_slot = TQValueRetain(name);
    TQValueRelease(t_old);
}

// Releases color_count names, so the count has to match the names array whenever that array
// exists. The set ends up empty, which makes a second call do nothing.
void FreeColorSet(TQObjectColorSet &x_set)
{
    if (x_set.names != nullptr)
        for (uint16_t i = 0; i < x_set.color_count; i++)
            TQValueRelease(x_set.names[i]);
    delete[] x_set.colors;
    delete[] x_set.names;
    delete[] x_set.patterns;
    x_set = TQObjectColorSet{};
}

// Reads a block length and checks it against what is left in the stream before anyone allocates
// from it. With a stream size of 100 and the position at 40, a length of 60 passes and 61 is an
// error. A stream reporting size 0 is not checked.
uint32_t ReadCheckedSize(TQFileHandle *handle, uint32_t &r_size)
{
    uint32_t t_status = TQFileHandleReadUInt32(r_size, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    uint64_t t_size = TQFileHandleGetSize(handle);
    uint64_t t_position = TQFileHandleTell(handle);
    // A size beyond the bytes that follow is malformed, not an allocation.
    if (t_size != 0 && t_position <= t_size && r_size > t_size - t_position)
        return kTQStreamStatusError;
    return kTQStreamStatusSuccess;
}

// A zero length succeeds with r_bytes null. If the block read fails after the allocation, the
// buffer stays in r_bytes and belongs to the caller, so loadPicture reads straight into its record
// and lets the record's release clean up.
uint32_t ReadSizedBytes(TQFileHandle *handle, uint8_t *&r_bytes, uint32_t &r_size)
{
    r_bytes = nullptr;
    uint32_t t_status = ReadCheckedSize(handle, r_size);
    if (t_status != kTQStreamStatusSuccess || r_size == 0)
        return t_status;
    if (!TQMemoryAllocate(r_size, r_bytes))
        return kTQStreamStatusError;
    return TQFileHandleReadBlock(r_bytes, r_size, handle);
}

// Writes the length, then the bytes, in the layout ReadSizedBytes expects. An empty block is just
// a zero length and bytes is not touched, so it may be null then.
uint32_t WriteSizedBytes(TQFileHandle *handle, const uint8_t *bytes, uint32_t size)
{
    uint32_t t_status = TQFileHandleWriteUInt32(size, handle);
    if (t_status == kTQStreamStatusSuccess && size != 0)
        t_status = TQFileHandleWriteBlock(bytes, 1, size, handle);
    return t_status;
}

}  // namespace

// Turns a path into a representation owned by the caller. An absolute path gets one attempt; a
// relative one is tried as the stack resolves it and then as the system does. On success r_rep is
// never null.
bool TQImageRepCreateForFilePath(TQStringRef path, TQStack *stack, TQImageRep *&r_rep)
{
    r_rep = nullptr;
    if (TQPathIsAbsolute(path))
        return TQImageRepCreateWithPath(path, r_rep) && r_rep != nullptr;
    if (stack != nullptr)
    {
        TQStringRef t_resolved = nullptr;
        if (stack->resolveFilePath(path, t_resolved))
        {
            // The candidate has to exist before it is used; otherwise control falls through to the
            // system's resolution below instead of settling on a path with nothing behind it.
            bool t_ok = TQSystemFileOrFolderExists(t_resolved, true) && TQImageRepCreateWithPath(t_resolved, r_rep) &&
                        r_rep != nullptr;
            TQValueRelease(t_resolved);
            if (t_ok)
                return true;
            // Clears whatever the failed attempt left, so the second attempt starts from null and
            // no reference is lost.
            TQImageRepRelease(r_rep);
            r_rep = nullptr;
        }
    }
    TQStringRef t_resolved = nullptr;
    if (!TQSystemResolvePath(path, t_resolved))
        return false;
    bool t_ok = TQImageRepCreateWithPath(t_resolved, r_rep) && r_rep != nullptr;
    TQValueRelease(t_resolved);
    return t_ok;
}

// Strips a "file:" or "binfile:" prefix in any letter case, then chooses between a URL and a path.
// The skips are the prefix lengths: "binfile:a.png" loses 8 characters and goes on as the path
// "a.png". The URL test sees the name after stripping.
bool TQImageRepCreateForFileName(TQStringRef name, TQStack *stack, TQImageRep *&r_rep)
{
    r_rep = nullptr;
    TQStringRef t_path = nullptr;
    uindex_t t_skip = TQStringBeginsWithCString(name, "file:", kTQStringCompareCaseless)      ? 5
                      : TQStringBeginsWithCString(name, "binfile:", kTQStringCompareCaseless) ? 8
                                                                                             : 0;
    if (!TQStringCopySubstring(name, TQRangeMake(t_skip, TQStringGetLength(name) - t_skip), t_path))
        return false;
    bool t_ok = TQUrlIsInternet(t_path) ? TQImageRepCreateWithUrl(t_path, r_rep) && r_rep != nullptr
                                        : TQImageRepCreateForFilePath(t_path, stack, r_rep);
    TQValueRelease(t_path);
    return t_ok;
}

// Packs a bitmap into a new record that the caller frees with TQImageCompressedFree. Nothing is
// left in r_record on failure.
bool TQImageBitmapCompress(const TQImageBitmap *bitmap, bool dither, TQImageCompressed *&r_record)
{
    r_record = nullptr;
    bool t_partial = false;
    // A false result means there is no transparency to speak of, so the partial flag is put back
    // to a known value.
    if (!TQImageBitmapGetTransparency(bitmap, t_partial))
        t_partial = false;
    // Run-length form is used only for setting 6 and a bitmap without partial transparency. With
    // setting 6 and partly transparent pixels the choice below falls through to PNG, which can
    // hold an alpha value per pixel.
    if (!t_partial && g_image_paint_compression == 6)
        return TQImageCompressRLE(bitmap, r_record);

    uint32_t t_kind = g_image_paint_compression == 4   ? kTQImageCompressionGIF
                      : g_image_paint_compression == 5 ? kTQImageCompressionJPEG
                                                       : kTQImageCompressionPNG;
    TQFileHandle *t_stream = TQMemoryFileHandleCreate();
    if (t_stream == nullptr)
        return false;
    uint32_t t_count = 0;
    bool t_ok = t_kind == kTQImageCompressionGIF    ? TQImageBitmapWriteGIF(bitmap, dither, t_stream, t_count)
                : t_kind == kTQImageCompressionJPEG ? TQImageBitmapWriteJPEG(bitmap, nullptr, t_stream, t_count)
                                                    : TQImagePNGWrite(bitmap, nullptr, t_stream, t_count);
    void *t_bytes = nullptr;
    uindex_t t_length = 0;
    if (!t_ok)
    {
        t_stream->close();
        return false;
    }
    if (TQMemoryFileHandleTakeBufferChecked(t_stream, t_bytes, t_length) != kTQStreamStatusSuccess)
        return false;
    if (!TQImageCompressedCreate(t_kind, r_record))
    {
        TQMemoryDeallocate(t_bytes);
        return false;
    }
    // The record takes over the buffer from the stream, so it must not be freed separately from
    // here on. Width and height are filled in by hand because the encoders above know nothing of
    // the record.
    r_record->data = static_cast<uint8_t *>(t_bytes);
    r_record->size = uint32_t(t_length);
    r_record->width = bitmap->width;
    r_record->height = bitmap->height;
    return true;
}

// ---- life ----

TQImage::TQImage() : m_file_name(TQValueRetain(kTQEmptyString))
{
    setFlag(false, kTQObjectFlagShowBorder | kTQObjectFlagTraversalOn);
}

TQImage::TQImage(const TQImage &source)
    : TQControl(source),
      m_center_rect(source.m_center_rect),
      m_hot_x(source.m_hot_x),
      m_hot_y(source.m_hot_y),
      m_angle(source.m_angle),
      m_repeat_count(source.m_repeat_count),
      m_resize_quality(source.m_resize_quality),
      m_file_name(TQValueRetain(source.m_file_name))
{
    // A canvas being painted is the source's alone: the copy takes its
    // selection (or the whole canvas) in stored form. Every other kind is
    // shared.
    TQImageRepEditable *t_editable = source.getEditable();
    // Stays null unless a canvas is being painted and gives up a copy. If copySelection fails the
    // new image is simply left without that picture, since a constructor has no way to report it.
    TQImageBitmap *t_bitmap = nullptr;
    if (t_editable == nullptr)
        m_rep = TQImageRepRetain(source.m_rep);
    else if (t_editable->copySelection(t_bitmap))
    {
        // The canvas copy holds colours multiplied by their alpha; they are divided out before the
        // bitmap is compressed into stored form.
        if (t_bitmap->hasTransparency)
            TQImageBitmapUnpremultiply(t_bitmap);
        (void)setBitmap(t_bitmap, true);
        TQImageBitmapDestroy(t_bitmap);
    }
}

// Undoes every outstanding open first, then tells the users while the representations still exist,
// and only then drops the references.
TQImage::~TQImage()
{
    // Relies on close() lowering the open count each time round; otherwise the loop would not end.
    while (getOpenCount() > 0)
    {
        storeEditedBitmap();
        if (getOpenCount() == 1)
            stopAnimation();
        close();
    }
    endMagnify(false);
    notifyUsers(true);
    // The representation is reference counted and may outlive this object, so an editable one is
    // made to forget the image before the reference goes.
    if (TQImageRepEditable *t_editable = getEditable())
        t_editable->detachImage();
    TQImageRepRelease(m_resampled_rep);
    TQImageRepRelease(m_rep);
    TQValueRelease(m_file_name);
    releaseSavedColors();
}

// Returns null rather than throwing when memory runs out.
TQControl *TQImageCreate()
{
    return new (std::nothrow) TQImage;
}

// Magnification and animation belong to the image being open at all, so they end only with the
// last open. The tests come before TQControl::close because that call changes the count they look
// at. Painting is stored on every close, whether or not it is the last.
void TQImage::close()
{
    if (getOpenCount() == 1)
        endMagnify(true);
    storeEditedBitmap();
    if (getOpenCount() == 1)
        stopAnimation();
    TQControl::close();
}

// Stores painting in progress before the copy constructor looks at the representation. The copy is
// null if memory runs out, and it is placed only when asked; an unplaced copy is left for the
// caller to deal with.
TQControl *TQImage::clone(bool place, uint32_t creation_code, bool hidden)
{
    storeEditedBitmap();
    TQImage *t_copy = new (std::nothrow) TQImage(*this);
    if (t_copy != nullptr && place)
        t_copy->placeNew(creation_code, hidden);
    return t_copy;
}

// Clears the flag along with the arrays; saveExtendedData tests only the flag before it writes the
// set.
void TQImage::releaseSavedColors()
{
    FreeColorSet(m_saved_colors);
    m_has_saved_colors = false;
}

// ---- the representation ----

void TQImage::notifyUsers(bool deleting)
{
    // Patterns of the old picture must not be handed out again; those using
    // them take a new one as they are told.
    TQPatternCacheDetachImage(this);
    // The users are told inside the detach, so a pattern they ask for in reply is a fresh one.
    // Ending the detach has to wait until this call returns.
    m_users.notify(deleting, [this, deleting](TQObject *user) { return user->imageChanged(this, deleting); });
    TQPatternCacheEndDetach(this);
}

// The common end of every picture change. It takes its own reference, so callers still release
// theirs. Setting the representation already held does nothing, not even a notification.
void TQImage::setRepresentation(TQImageRep *rep)
{
    if (rep == m_rep)
        return;
    // Retain comes before release so that a new representation reachable only through the old one
    // survives the exchange.
    TQImageRepRetain(rep);
    TQImageRepRelease(m_rep);
    m_rep = rep;
    // The resampled copy and the transform were made from the old picture and would show it again
    // if kept.
    TQImageRepRelease(m_resampled_rep);
    m_resampled_rep = nullptr;
    m_has_transform = false;
    // Setting the same index again clamps it to the new picture: frame 5 becomes 2 when the new
    // one has three frames, and 0 when it has one.
    if (m_current_frame != 0)
        setCurrentFrame(m_current_frame);
    notifyUsers(false);
}

// Clears the flags that describe the previous picture before setting one description: pixel words
// if asked for, otherwise the record's kind. The kind is used directly as flag bits, and
// loadPicture gets it back by masking the flags.
void TQImage::setStoredKindFlags(uint32_t kind, bool pixel_words)
{
    setFlag(false, kTQImageFlagRepChangeMask);
    setFlag(true, pixel_words ? kTQImageFlagPixelWords : kind);
}

// Builds the representation that fits the record's kind and makes it the picture. The record
// remains the caller's; setBitmap and loadPicture both free it straight after. An unknown kind or
// a failed build returns false with the old picture, flags and file name untouched.
bool TQImage::setCompressedBitmap(const TQImageCompressed *record)
{
    TQImageRep *t_rep = nullptr;
    bool t_ok = false;
    switch (record->kind)
    {
    case kTQImageCompressionRLE:
        t_ok = TQImageRepCreateWithCompressed(record, t_rep);
        break;
    case kTQImageCompressionGIF:
    case kTQImageCompressionJPEG:
    case kTQImageCompressionPNG:
        t_ok = TQImageRepCreateWithEncodedData(record->data, record->size, t_rep);
        break;
    case kTQImageCompressionVector:
        t_ok = TQImageRepCreateWithVectorData(record->data, record->size, t_rep);
        break;
    default:
        break;
    }
    if (!t_ok)
        return false;
    setRepresentation(t_rep);
    TQImageRepRelease(t_rep);
    // A run-length record with no colour table holds its pixels directly, and the flag tells
    // loadPicture not to look for a table.
    setStoredKindFlags(record->kind, record->kind == kTQImageCompressionRLE && record->colorCount == 0);
    AssignName(m_file_name, kTQEmptyString);
    return true;
}

// Compresses a bitmap and makes it the picture, with the angle back at 0 because the pixels now
// are the picture as it stands. Compression and decoding come before any change, so on failure the
// image is as it was. With resize, the rectangle takes the picture's size from its top left
// corner, unless the location is locked.
bool TQImage::setBitmap(const TQImageBitmap *bitmap, bool resize)
{
    TQImageCompressed *t_record = nullptr;
    if (!TQImageBitmapCompress(bitmap, (getFlags() & kTQImageFlagDontDither) == 0, t_record))
        return false;
    bool t_ok = setCompressedBitmap(t_record);
    TQImageCompressedFree(t_record);
    if (!t_ok)
        return false;
    m_angle = 0;
    setFlag(false, kTQImageFlagAngleStored);
    uint32_t t_width, t_height;
    if (resize && (getFlags() & kTQControlFlagLockLocation) == 0 && getRepGeometry(t_width, t_height))
    {
        TQRectangle t_rect = getRect();
        t_rect.width = uint16_t(t_width);
        t_rect.height = uint16_t(t_height);
        setRect(t_rect);
    }
    return true;
}

// Nothing changes unless the bytes give a representation. The local reference is released at the
// end because setRepresentation has taken its own.
bool TQImage::setEncodedData(const uint8_t *bytes, uint32_t length)
{
    TQImageRep *t_rep = nullptr;
    if (!TQImageRepCreateWithEncodedData(bytes, length, t_rep))
        return false;
    AssignName(m_file_name, kTQEmptyString);
    setRepresentation(t_rep);
    TQImageRepRelease(t_rep);
    return true;
}

// An empty name removes the picture and succeeds. For other names the reference is kept even when
// nothing could be loaded: the picture is then empty, the name and flag are set, and false is
// returned. That lets a record naming a missing file load and save again with its name intact.
bool TQImage::setFileName(TQStringRef name)
{
    if (TQStringIsEmpty(name))
    {
        setRepresentation(nullptr);
        setFlag(false, kTQImageFlagRepChangeMask);
        AssignName(m_file_name, kTQEmptyString);
        return true;
    }
    TQImageRep *t_rep = nullptr;
    bool t_ok = TQImageRepCreateForFileName(name, getStackObject(), t_rep);
    setRepresentation(t_ok ? t_rep : nullptr);
    TQImageRepRelease(t_rep);
    setFlag(false, kTQImageFlagKindMask | kTQImageFlagNoBlackInTable | kTQImageFlagPixelWords);
    setFlag(true, kTQImageFlagFileReference);
    AssignName(m_file_name, name);
    return t_ok;
}

// Reports the picture's own size. With no representation it returns false and leaves both outputs
// unset, so callers have to test the result first.
bool TQImage::getRepGeometry(uint32_t &r_width, uint32_t &r_height) const
{
    return m_rep != nullptr && TQImageRepGetGeometry(m_rep, r_width, r_height);
}

// Falls back on the rectangle, so both outputs are set even without a picture.
void TQImage::getGeometry(uint32_t &r_width, uint32_t &r_height) const
{
    if (!getRepGeometry(r_width, r_height))
    {
        r_width = getRect().width;
        r_height = getRect().height;
    }
}

uint32_t TQImage::getCompressionKind() const
{
    return m_rep != nullptr ? m_rep->getCompressionKind() : 0;
}

uint32_t TQImage::getFrameCount() const
{
    return m_rep != nullptr ? m_rep->getFrameCount() : 0;
}

bool TQImage::isLocked() const
{
    return m_rep != nullptr && m_rep->isLocked();
}

// Brings the rectangle to the picture's size about its centre and arms animation for pictures of
// several frames. A locked location keeps the rectangle but not the rest: the frames are still
// armed and the control redrawn.
void TQImage::applyNewGeometry()
{
    uint32_t t_width, t_height;
    if (getRepGeometry(t_width, t_height))
    {
        TQRectangle t_old = getRect();
        if ((t_width != t_old.width || t_height != t_old.height) && (getFlags() & kTQControlFlagLockLocation) == 0)
        {
            TQRectangle t_rect = t_old;
            // Half the difference moves the corner: going from 100 wide to 60 adds 20 to x, and
            // going from 60 to 100 takes 20 away. The widths are made signed first because growth
            // gives a negative difference.
            t_rect.x = int16_t(t_old.x + ((int32_t(t_old.width) - int32_t(t_width)) >> 1));
            t_rect.y = int16_t(t_old.y + ((int32_t(t_old.height) - int32_t(t_height)) >> 1));
            t_rect.width = uint16_t(t_width);
            t_rect.height = uint16_t(t_height);
            setRect(t_rect);
            if (getOpenCount() != 0)
                layerChangeEffectiveRect(t_old, true);
        }
        if (getFrameCount() > 1)
        {
            // A stored count starts over with its full number of repeats; without one both fields
            // are -1, the value loadPicture also uses for no stored count.
            if ((getFlags() & kTQImageFlagRepeatCountStored) != 0)
                m_repeats_left = m_repeat_count;
            else
                m_repeat_count = m_repeats_left = -1;
            setState(true, kTQImageStateAnimationArmed);
        }
    }
    redrawIfOpenControl();
}

void TQImage::stopAnimation()
{
    // Balances one earlier preparation. With none outstanding it returns, so the count cannot go
    // below zero.
    if (m_prepare_count == 0)
        return;
    if (g_ui_driver != nullptr)
        g_ui_driver->cancelMessage(getHandle(), TQNAME("internal"), nullptr);
    m_frame_timer_pending = false;
    m_prepare_count--;
}

// Gives the caller a private bitmap of the current frame as shown: scaled to the rectangle, then
// flipped. The angle is not applied here. The caller destroys the result.
bool TQImage::copyRenderedBitmap(TQImageBitmap *&r_bitmap)
{
    r_bitmap = nullptr;
    if (m_rep == nullptr)
        return false;
    TQImageBitmap *t_frame = nullptr;
    uint32_t t_index = uint32_t(m_current_frame);
    if (!TQImageRepLockBitmapFrame(m_rep, t_index, 1.0f, t_frame))
        return false;
    uint32_t t_width = getRect().width, t_height = getRect().height;
    bool t_ok = t_frame->width == t_width && t_frame->height == t_height
                    ? TQImageBitmapCopy(t_frame, r_bitmap)
                    : TQImageBitmapScale(t_frame, t_width, t_height, m_resize_quality, r_bitmap);
    TQImageRepUnlockBitmapFrame(m_rep, t_index, t_frame);
    // Bit 0 is a horizontal flip and bit 1 a vertical one, so 3 means both. The frame has been
    // unlocked by now; the flip works on the copy and leaves the representation's pixels alone.
    if (t_ok && (m_flip_bits & 3) != 0)
        TQImageBitmapFlip(r_bitmap, (m_flip_bits & 1) != 0, (m_flip_bits & 2) != 0);
    return t_ok;
}

// Looks for the bytes in order: the encoded data, the record's single block, then the first plane
// of a plane-form record. A file reference or an empty image gives empty data, not a failure.
bool TQImage::copyStoredBytes(TQDataRef &r_data)
{
    const uint8_t *t_bytes = nullptr;
    uint32_t t_length = 0;
    if ((getFlags() & kTQImageFlagFileReference) == 0 && m_rep != nullptr)
    {
        if (!TQImageRepGetStoredBytes(m_rep, t_bytes, t_length))
        {
            const TQImageCompressed *t_record = TQImageRepGetCompressedRecord(m_rep);
            if (t_record != nullptr && t_record->data != nullptr)
                t_bytes = t_record->data, t_length = t_record->size;
            else if (t_record != nullptr && t_record->planes != nullptr && t_record->colorCount != 0)
                t_bytes = t_record->planes[0], t_length = t_record->planeSizes[0];
        }
    }
    return TQDataCreateWithBytes(t_bytes, t_length, r_data);
}

// Unlike copyStoredBytes, adds up every plane of a plane-form record. Masks and colour tables are
// not counted.
uint32_t TQImage::getStoredSize() const
{
    const uint8_t *t_bytes = nullptr;
    uint32_t t_length = 0;
    if (TQImageRepGetStoredBytes(m_rep, t_bytes, t_length))
        return t_length;
    const TQImageCompressed *t_record = TQImageRepGetCompressedRecord(m_rep);
    if (t_record == nullptr)
        return 0;
    if (t_record->data != nullptr)
        return t_record->size;
    uint32_t t_sum = 0;
    if (t_record->planeSizes != nullptr)
        for (uint32_t i = 0; i < t_record->colorCount; i++)
            t_sum += t_record->planeSizes[i];
    return t_sum;
}

// ---- geometry edits ----

namespace
{

// The current frame at its own size; the caller destroys it.
bool CopyFrame(TQImageRep *rep, uint32_t index, TQImageBitmap *&r_bitmap)
{
    TQImageBitmap *t_frame = nullptr;
    if (!TQImageRepLockBitmapFrame(rep, index, 1.0f, t_frame))
        return false;
    bool t_ok = TQImageBitmapCopy(t_frame, r_bitmap);
    TQImageRepUnlockBitmapFrame(rep, index, t_frame);
    return t_ok;
}

}  // namespace

bool TQImage::flip(bool horizontal)
{
    // A picture held by file name is not rewritten: the flip is only remembered and
    // copyRenderedBitmap applies it. Exclusive-or makes a second flip in the same direction cancel
    // the first.
    if ((getFlags() & kTQImageFlagFileReference) != 0)
    {
        m_flip_bits ^= horizontal ? 1 : 2;
        redrawIfOpenControl();
        notifyUsers(false);
        return true;
    }
    if (m_rep == nullptr)
        return true;
    TQImageBitmap *t_bitmap = nullptr;
    if (!CopyFrame(m_rep, uint32_t(m_current_frame), t_bitmap))
        return false;
    // Any other picture has the flip worked into its pixels and is stored again. Only the current
    // frame goes through, so an animated picture becomes a still one.
    TQImageBitmapFlip(t_bitmap, horizontal, !horizontal);
    bool t_ok = setBitmap(t_bitmap, false);
    TQImageBitmapDestroy(t_bitmap);
    redrawIfOpenControl();
    return t_ok;
}

// Turns the pixels of the current frame and stores the result as a new single-frame picture,
// unlike setAngle, which leaves the pixels as they are and records an angle.
bool TQImage::rotate(int32_t angle)
{
    if (m_rep == nullptr)
        return true;
    TQImageBitmap *t_bitmap = nullptr;
    if (!CopyFrame(m_rep, uint32_t(m_current_frame), t_bitmap))
        return false;
    TQImageBitmap *t_turned = nullptr;
    bool t_ok = TQImageBitmapRotate(t_bitmap, angle, true, 0, t_turned);
    TQImageBitmapDestroy(t_bitmap);
    if (!t_ok)
        return false;
    // Turning can change which pixels are transparent, and setBitmap chooses the storage form from
    // that, so it is worked out again first.
    TQImageBitmapCheckTransparency(t_turned);
    t_ok = setBitmap(t_turned, false);
    TQImageBitmapDestroy(t_turned);
    // setBitmap was told not to resize because it would keep the top left corner; this call
    // resizes about the centre.
    if (t_ok)
        applyNewGeometry();
    return t_ok;
}

// Cuts the image to rect, which is in the same coordinates as the image's own rectangle and may
// reach outside it. The part outside starts out cleared. Vector pictures are left as they are and
// count as success.
bool TQImage::crop(const TQRectangle &rect)
{
    if (m_rep == nullptr || m_rep->getType() == kTQImageRepVector)
        return true;
    // An empty side becomes one pixel, so the new bitmap always has some area.
    uint32_t t_width = rect.width != 0 ? rect.width : 1, t_height = rect.height != 0 ? rect.height : 1;
    TQRectangle t_old = getRect();
    TQImageBitmap *t_shown = nullptr;
    if (!copyRenderedBitmap(t_shown))
        return false;
    TQImageBitmap *t_cropped = nullptr;
    bool t_ok = TQImageBitmapCreateCleared(t_width, t_height, t_cropped);
    if (t_ok)
    {
        // The source offset is used where rect starts inside the image, the destination offset
        // where it starts outside. For an image at x 10, cropping from 15 gives source 5 and
        // destination 0; cropping from 4 gives source 0 and destination 6.
        int32_t t_sx = std::max<int32_t>(0, rect.x - t_old.x), t_sy = std::max<int32_t>(0, rect.y - t_old.y);
        int32_t t_dx = std::max<int32_t>(0, t_old.x - rect.x), t_dy = std::max<int32_t>(0, t_old.y - rect.y);
        TQImageBitmapCopyRect(t_shown, t_cropped, t_sx, t_sy, t_dx, t_dy, t_width, t_height);
        TQImageBitmapCheckTransparency(t_cropped);
        t_ok = setBitmap(t_cropped, false);
        TQImageBitmapDestroy(t_cropped);
    }
    TQImageBitmapDestroy(t_shown);
    if (!t_ok)
        return false;
    // Set only after the new picture is in place, so a failed crop leaves the rectangle alone.
    setRect(TQRectangleMake(rect.x, rect.y, uint16_t(t_width), uint16_t(t_height)));
    // The old rectangle is passed so that the area the image no longer covers is repainted too.
    if (getOpenCount() != 0)
        layerChangeEffectiveRect(t_old, true);
    return true;
}

// Asks for the current frame and gives it straight back, so that the work of producing it can
// happen ahead of drawing. A failure is ignored.
void TQImage::prefetch()
{
    TQImageFrame t_frame{};
    if (m_rep != nullptr && TQImageRepLockImageFrame(m_rep, uint32_t(m_current_frame), 1.0f, t_frame))
        TQImageRepUnlockImageFrame(m_rep, uint32_t(m_current_frame), t_frame);
}

// ---- fields ----

void TQImage::setHotSpot(int32_t x, int32_t y)
{
    // The hot spot counts from 1, so a picture 16 wide allows 1 to 16. The outer bound of 1 wins
    // even when the picture has no width.
    uint32_t t_width, t_height;
    getGeometry(t_width, t_height);
    m_hot_x = int16_t(std::max<int32_t>(1, std::min<int32_t>(x, int32_t(t_width))));
    m_hot_y = int16_t(std::max<int32_t>(1, std::min<int32_t>(y, int32_t(t_height))));
}

void TQImage::setAngle(int32_t angle)
{
    // Brings the angle into 0 to 359: -90 becomes 270 and 725 becomes 5. The remainder alone would
    // leave negative angles negative.
    while (angle < 0)
        angle += 360;
    angle %= 360;
    if (angle == m_angle)
        return;
    TQRectangle t_old = getRect();
    m_angle = uint16_t(angle);
    // The flag decides whether saveRecord writes the angle at all and loadRecord reads it, so it
    // has to follow the value; 0 is not stored.
    setFlag(angle != 0, kTQImageFlagAngleStored);
    uint32_t t_width, t_height;
    // The bounds are worked out from the picture's own size, not the present rectangle, so
    // repeated turns do not make it grow. A locked location keeps the rectangle and changes the
    // angle alone.
    if (getRepGeometry(t_width, t_height) && (getFlags() & kTQControlFlagLockLocation) == 0)
    {
        // The rectangle takes the turned picture's bounds about its centre.
        double t_radians = angle * M_PI / 180.0;
        double t_cos = std::fabs(std::cos(t_radians)), t_sin = std::fabs(std::sin(t_radians));
        // A picture 100 by 50 at 30 degrees needs 86.6 + 25 = 111.6, so 112 wide, and 50 + 43.3 =
        // 93.3, so 94 high. The small subtraction absorbs floating-point noise: at 90 degrees the
        // cosine is not quite zero, and 50 could otherwise round up to 51.
        uint32_t t_new_width = uint32_t(std::ceil(t_width * t_cos + t_height * t_sin - 1e-9));
        uint32_t t_new_height = uint32_t(std::ceil(t_width * t_sin + t_height * t_cos - 1e-9));
        TQRectangle t_rect = t_old;
        int32_t t_dx = (int32_t(t_old.width) - int32_t(t_new_width)) >> 1;
        int32_t t_dy = (int32_t(t_old.height) - int32_t(t_new_height)) >> 1;
        // Keeps the image from creeping as it turns back and forth. From 100 wide to 61 the shift
        // is 39 >> 1 = 19; back from 61 to 100 it is -39 >> 1 = -20, and this step makes it -19,
        // so x returns to where it began.
        if ((t_old.width & 1) != 0 && (t_new_width & 1) == 0)
            t_dx++;
        if ((t_old.height & 1) != 0 && (t_new_height & 1) == 0)
            t_dy++;
        t_rect.x = int16_t(t_old.x + t_dx);
        t_rect.y = int16_t(t_old.y + t_dy);
        t_rect.width = uint16_t(t_new_width);
        t_rect.height = uint16_t(t_new_height);
        setRect(t_rect);
    }
    if (getOpenCount() != 0)
        layerChangeEffectiveRect(t_old, true);
    notifyUsers(false);
}

void TQImage::setCurrentFrame(int32_t index)
{
    // Clamps the index to the frames there are. A picture with one frame or none always uses 0.
    // Users are told and a redraw asked for only if the frame really changes.
    uint32_t t_count = getFrameCount();
    int16_t t_frame = 0;
    if (t_count > 1)
        t_frame = int16_t(std::max<int32_t>(0, std::min<int32_t>(index, int32_t(t_count) - 1)));
    if (t_frame == m_current_frame)
        return;
    m_current_frame = t_frame;
    notifyUsers(false);
    redrawIfOpenControl();
}

void TQImage::setRepeatCount(int16_t count)
{
    // A negative count clears the stored flag, so it is not written to the record; zero is stored
    // but does not start anything.
    m_repeat_count = m_repeats_left = count;
    setFlag(count >= 0, kTQImageFlagRepeatCountStored);
    // An open animation starts again from the next frame.
    uint32_t t_count = getFrameCount();
    if (count == 0 || getOpenCount() == 0 || t_count < 2)
        return;
    // Steps past the last frame to 0: with three frames, 2 is followed by 0.
    setCurrentFrame(uint32_t(m_current_frame) + 1 >= t_count ? 0 : m_current_frame + 1);
    // A timer already running will carry on the animation; starting another would advance the
    // frames twice as often.
    if (!m_frame_timer_pending)
        (void)scheduleFrameTimer();
}

void TQImage::setCenterRect(const TQRectangle *rect)
{
    // Null removes the centre rectangle by storing the value that stands for none. Otherwise a
    // negative corner is moved to 0 while width and height stay as given.
    if (rect == nullptr)
        m_center_rect = kTQImageNoCenterRect;
    else
    {
        m_center_rect = *rect;
        m_center_rect.x = std::max<int16_t>(0, m_center_rect.x);
        m_center_rect.y = std::max<int16_t>(0, m_center_rect.y);
    }
    notifyUsers(false);
    redrawIfOpenControl();
}

// ---- hit testing ----

bool TQImage::hitTest(TQRectangle rect)
{
    // Tests cheap conditions first and renders the picture only for a single-pixel probe. Where
    // the pixels cannot be consulted, the rectangle decides.
    if ((getFlags() & kTQObjectFlagVisible) == 0)
        return false;
    TQRectangle t_mine = getRect();
    int32_t t_left = std::max<int32_t>(rect.x, t_mine.x), t_top = std::max<int32_t>(rect.y, t_mine.y);
    int32_t t_right = std::min<int32_t>(rect.x + rect.width, t_mine.x + t_mine.width);
    int32_t t_bottom = std::min<int32_t>(rect.y + rect.height, t_mine.y + t_mine.height);
    // Right and bottom edges are exclusive, so rectangles that merely touch do not meet: one
    // ending at 15 misses one starting at 15. An empty rectangle never hits.
    if (t_right <= t_left || t_bottom <= t_top)
        return false;
    if (rect.width != 1 || rect.height != 1 || (getState() & 0x300000) == 0x200000)
        return true;
    if ((getState() & 0x8) != 0 || m_rep == nullptr)
        return true;
    TQImageBitmap *t_bitmap = nullptr;
    // Without a rendering there is nothing to test, and since the rectangles do meet, this counts
    // as a hit.
    if (!copyRenderedBitmap(t_bitmap))
        return true;
    // Both differences are at least 0, as the single pixel was found to lie inside the image's
    // rectangle. The top byte of the pixel is its alpha, so a fully transparent spot lets the hit
    // through.
    uint32_t t_x = uint32_t(rect.x - t_mine.x), t_y = uint32_t(rect.y - t_mine.y);
    bool t_hit = t_x < t_bitmap->width && t_y < t_bitmap->height &&
                 (TQImageBitmapGetPixel(t_bitmap, t_x, t_y) >> 24) != 0;
    TQImageBitmapDestroy(t_bitmap);
    return t_hit;
}

// ---- the stored record ----

uint32_t TQImage::saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version)
{
    // Painting has to be in stored form before the record is examined below, or the file would get
    // the older picture.
    storeEditedBitmap();
    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagImage, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    // A stored run-length picture's colour table travels in the object's
    // colour fields; the object's own go to the extended block.
    const TQImageCompressed *t_record = TQImageRepGetCompressedRecord(m_rep);
    // Taken before the swap, while the fields still hold the object's own colours. Those alone are
    // reason enough to swap, so that the base fields are read back as the picture's table and not
    // as the object's.
    uint16_t t_own_mask = getColorPatternMask();
    bool t_swap = t_record != nullptr || t_own_mask != 0;
    if (t_swap)
    {
        TQObjectColorSet t_table{};
        uint16_t t_count = t_record != nullptr ? uint16_t(std::min<uint32_t>(t_record->colorCount, 256)) : 0;
        if (t_count != 0)
        {
            t_table.colors = new (std::nothrow) TQObjectColor[t_count]();
            t_table.names = new (std::nothrow) TQStringRef[t_count]();
            if (t_table.colors == nullptr || t_table.names == nullptr)
            {
                FreeColorSet(t_table);
                return kTQStreamStatusError;
            }
            for (uint16_t i = 0; i < t_count; i++)
                t_table.colors[i] = {t_record->colors[i].red, t_record->colors[i].green, t_record->colors[i].blue};
        }
        t_table.color_count = t_count;
        // One bit per colour, up to seven: 3 colours give 7 and 16 give 127.
        t_table.mask = uint16_t((1u << std::min<uint32_t>(t_count, 7)) - 1);
        releaseSavedColors();
        // After the swap the object carries the picture's table and t_table holds the object's own
        // colours, which m_saved_colors then keeps for saveExtendedData. No return may come
        // between here and the swap back.
        swapColorSet(t_table);
        m_saved_colors = t_table;
        m_has_saved_colors = true;
    }

    uint32_t t_width = 0, t_height = 0;
    // The size is written only when it differs from the rectangle; loadPicture otherwise takes the
    // rectangle's size as the picture's.
    if (t_record != nullptr && getRepGeometry(t_width, t_height) &&
        (t_width != getRect().width || t_height != getRect().height))
        setFlag(true, kTQImageFlagPixelSizeStored);

    uint8_t t_ink = getInk();
    // Versions below 2700 carry the opacity in the ink byte: 70 per cent becomes 30 with the high
    // bit, 158. loadRecord takes 30 from 100 to get 70 back. The real ink is restored once the
    // base record is written.
    if (version < kTQStackFileVersion2700 && t_ink == kInkBlend)
        setInk(getOpacity() == 50 ? kInkLegacyHalfBlend : uint8_t((100 - getOpacity()) | 0x80));
    // Captured after the pixel-size flag is set and before the file-reference bits are cleared, so
    // the restore below keeps the first and undoes the second.
    uint32_t t_flags = getFlags();
    if ((t_flags & kTQImageFlagFileReference) != 0)
        setFlag(false, 0x4E8000);

    // The extended block is asked for if there is a centre rectangle, a swap or a resize quality
    // to carry, since the base fields have no place for these.
    t_status = TQObject::saveRecord(handle, part,
                                    hasCenterRect() || force_extended || t_swap || m_resize_quality != 0, version);

    // Clearing everything and then setting the captured bits puts back exactly the earlier flags.
    // savePicture depends on this, because it reads the file-reference flag.
    setFlag(false, 0xFFFFFFFF);
    setFlag(true, t_flags);
    setInk(t_ink);
    if (t_swap)
    {
        TQObjectColorSet t_table = m_saved_colors;
        swapColorSet(t_table);
        FreeColorSet(t_table);
        // Reset without freeing: the arrays were handed back to the object by the swap. The set
        // freed above is the temporary copy of the picture's table.
        m_saved_colors = TQObjectColorSet{};
        m_has_saved_colors = false;
    }
    if (t_status == kTQStreamStatusSuccess)
        t_status = savePicture(handle, version);
    // Hot spot, optional angle and property sets follow the picture in the order loadRecord reads
    // them; there are no markers between them to recover by.
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(uint16_t(m_hot_x), handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(uint16_t(m_hot_y), handle);
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQImageFlagAngleStored) != 0)
        t_status = TQFileHandleWriteUInt16(m_angle, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = saveCustomPropertySets(handle, version);
    return t_status;
}

// Writes one of three layouts: a file name, separate planes, or a single block with its mask.
// Nothing in the output says which; loadPicture tells from the flags and the number of colours. An
// image without a picture writes nothing.
uint32_t TQImage::savePicture(TQFileHandle *handle, uint32_t version)
{
    if ((getFlags() & kTQImageFlagFileReference) != 0)
        return TQFileHandleWriteString(m_file_name, version >= kTQStackFileVersion7000, 2, handle);
    if (m_rep == nullptr)
        return kTQStreamStatusSuccess;

    const TQImageCompressed *t_record = TQImageRepGetCompressedRecord(m_rep);
    uint32_t t_status = kTQStreamStatusSuccess;
    // Plane form writes one sized block per colour and then the mask. It has no place for a repeat
    // count, and the loader expects none there.
    if (t_record != nullptr && t_record->data == nullptr && t_record->planes != nullptr)
    {
        for (uint32_t i = 0; t_status == kTQStreamStatusSuccess && i < t_record->colorCount; i++)
            t_status = WriteSizedBytes(handle, t_record->planes[i], t_record->planeSizes[i]);
        if (t_status == kTQStreamStatusSuccess)
            t_status = WriteSizedBytes(handle, t_record->mask, t_record->maskSize);
    }
    else
    {
        const uint8_t *t_bytes = nullptr;
        uint32_t t_length = 0;
        const uint8_t *t_mask = nullptr;
        uint32_t t_mask_size = 0;
        if (t_record != nullptr)
        {
            t_bytes = t_record->data, t_length = t_record->size;
            t_mask = t_record->mask, t_mask_size = t_record->maskSize;
        }
        else if (!TQImageRepGetStoredBytes(m_rep, t_bytes, t_length))
            t_bytes = nullptr, t_length = 0;
        if ((getFlags() & kTQImageFlagRepeatCountStored) != 0)
            t_status = TQFileHandleWriteInt16(m_repeat_count, handle);
        // The mask's length is written even if there is no mask, because the loader always reads
        // one.
        if (t_status == kTQStreamStatusSuccess)
            t_status = WriteSizedBytes(handle, t_bytes, t_length);
        if (t_status == kTQStreamStatusSuccess)
            t_status = WriteSizedBytes(handle, t_mask, t_mask_size);
    }
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQImageFlagPixelSizeStored) != 0)
    {
        uint32_t t_width = t_record != nullptr ? t_record->width : 0;
        uint32_t t_height = t_record != nullptr ? t_record->height : 0;
        t_status = TQFileHandleWriteUInt16(uint16_t(t_width), handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt16(uint16_t(t_height), handle);
    }
    return t_status;
}

uint32_t TQImage::loadRecord(TQFileHandle *handle, uint32_t version)
{
    // The extended block that carries the quality and the object's own colours may be absent, so
    // both are reset first; otherwise values from before the load would remain.
    m_resize_quality = 0;
    releaseSavedColors();
    uint32_t t_status = TQObject::loadRecord(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    // Reverses the packing in saveRecord. The limit of 100 keeps a byte such as 255, whose low
    // bits are 127, from taking the opacity below 0.
    if (version < kTQStackFileVersion2700 && (getInk() & 0x80) != 0)
    {
        setOpacity(uint8_t(100 - std::min(100, getInk() & 0x7F)));
        setInk(kInkBlend);
    }

    // Must run while the colour fields still hold the picture's table, since it copies the colours
    // from there.
    t_status = loadPicture(handle, version);
    int16_t t_hot_x = 1, t_hot_y = 1;
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadInt16(t_hot_x, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadInt16(t_hot_y, handle);
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQImageFlagAngleStored) != 0)
        t_status = TQFileHandleReadUInt16(m_angle, handle);
    m_hot_x = t_hot_x;
    m_hot_y = t_hot_y;
    // A stored angle outside a turn is malformed; keep the invariant.
    m_angle = uint16_t(m_angle % 360);

    // The colours the base record read were the picture's table; the object's
    // own came in the extended block.
    TQObjectColorSet t_table{};
    // Swapping in an empty set takes the picture's table out of the object. This is done before
    // the status is tested, so even a failed picture does not leave its table behind as the
    // object's colours.
    swapColorSet(t_table);
    FreeColorSet(t_table);
    if (m_has_saved_colors)
    {
        swapColorSet(m_saved_colors);
        // The object owns these arrays now, so the set is emptied and not freed.
        m_saved_colors = TQObjectColorSet{};
        m_has_saved_colors = false;
    }
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    return loadCustomPropertySets(handle, version);
}

// An empty table counts as having no black.
bool TQImage::hasNoBlackColor() const
{
    const TQObjectColor *t_colors = getColors();
    for (uint32_t i = 0; i < getColorCount(); i++)
        if (t_colors[i].red == 0 && t_colors[i].green == 0 && t_colors[i].blue == 0)
            return false;
    return true;
}

// Rebuilds what savePicture wrote, using the flags and colours the base record has already set.
// The record built here is a temporary and is freed on every path once it exists.
uint32_t TQImage::loadPicture(TQFileHandle *handle, uint32_t version)
{
    uint32_t t_flags = getFlags();
    if ((t_flags & kTQImageFlagFileReference) != 0)
    {
        m_repeat_count = -1;
        TQStringRef t_name = nullptr;
        // A failed load of the named file is not an error in the record: setFileName keeps the
        // name and leaves the picture empty.
        uint32_t t_status = TQFileHandleReadString(version >= kTQStackFileVersion7000, 2, t_name, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        (void)setFileName(t_name);
        TQValueRelease(t_name);
        return kTQStreamStatusSuccess;
    }

    uint32_t t_color_count = getColorCount();
    const TQObjectColor *t_colors = getColors();
    // With no colours and no stored-picture flag there is no picture in the stream, so nothing may
    // be read.
    if (t_color_count == 0 && (t_flags & kTQImageFlagStoredMask) == 0)
        return kTQStreamStatusSuccess;

    TQImageCompressed *t_record = nullptr;
    if (!TQImageCompressedCreate(t_flags & kTQImageFlagKindMask, t_record))
        return kTQStreamStatusError;
    uint32_t t_status = kTQStreamStatusSuccess;
    // Chooses the layout: up to 8 colours with no stored-picture flag means planes, so 4 colours
    // give four sized blocks. More colours, or any such flag, mean one block.
    bool t_data_form = t_color_count > 8 || (t_flags & kTQImageFlagStoredMask) != 0;
    if (t_data_form)
    {
        // Set first so that a record without the stored count ends up with -1 and not with an
        // earlier value.
        m_repeat_count = -1;
        if ((t_flags & kTQImageFlagRepeatCountStored) != 0)
            t_status = TQFileHandleReadInt16(m_repeat_count, handle);
        if (t_status == kTQStreamStatusSuccess)
            t_status = ReadSizedBytes(handle, t_record->data, t_record->size);
    }
    else
    {
        if (!TQMemoryAllocateZeroedArray(t_color_count, t_record->planes) ||
            !TQMemoryAllocateZeroedArray(t_color_count, t_record->planeSizes))
            t_status = kTQStreamStatusError;
        else
            // The count frees the planes read so far should the read stop.
            t_record->colorCount = t_color_count;
        for (uint32_t i = 0; t_status == kTQStreamStatusSuccess && i < t_color_count; i++)
            t_status = ReadSizedBytes(handle, t_record->planes[i], t_record->planeSizes[i]);
    }

    bool t_no_black = false;
    if (t_status == kTQStreamStatusSuccess && (t_record->kind == kTQImageCompressionRLE &&
                                               (t_flags & kTQImageFlagPixelWords) == 0))
    {
        if (t_color_count != 0 && !TQMemoryAllocateZeroedArray(t_color_count, t_record->colors))
            t_status = kTQStreamStatusError;
        else
        {
            // Copied because the object's colour fields are emptied at the end of loadRecord,
            // while the picture still needs its table.
            for (uint32_t i = 0; i < t_color_count; i++)
                t_record->colors[i] = {t_colors[i].red, t_colors[i].green, t_colors[i].blue};
            t_record->colorCount = t_color_count;
        }
    }
    else if (t_status == kTQStreamStatusSuccess && !t_data_form)
        t_record->colorCount = t_color_count;
    // Only noted here; the flag itself is set after setCompressedBitmap, which resets the flags
    // that describe the picture.
    if (t_status == kTQStreamStatusSuccess && version == 1400 && t_data_form &&
        (t_color_count == 256 || t_color_count == 16))
        t_no_black = hasNoBlackColor();
    if (t_status == kTQStreamStatusSuccess)
        t_status = ReadSizedBytes(handle, t_record->mask, t_record->maskSize);
    if (t_status == kTQStreamStatusSuccess)
    {
        if ((t_flags & kTQImageFlagPixelSizeStored) != 0)
        {
            uint16_t t_width = 0, t_height = 0;
            t_status = TQFileHandleReadUInt16(t_width, handle);
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleReadUInt16(t_height, handle);
            t_record->width = t_width;
            t_record->height = t_height;
        }
        else
        {
            // No stored size means that picture and rectangle were equal when saved, so the
            // rectangle, already read by the base record, gives the size.
            t_record->width = getRect().width;
            t_record->height = getRect().height;
        }
    }
    if (t_status == kTQStreamStatusSuccess)
    {
        if (!setCompressedBitmap(t_record))
            t_status = kTQStreamStatusError;
        else
        {
            // The stored kind is the record's as it was read.
            setFlag(false, kTQImageFlagStoredMask);
            setFlag(true, t_flags & kTQImageFlagStoredMask);
            setFlag(t_no_black, kTQImageFlagNoBlackInTable);
        }
    }
    TQImageCompressedFree(t_record);
    return t_status;
}

namespace
{

constexpr uint32_t kBlockColors = 4;
constexpr uint32_t kBlockCenterRect = 8;

}  // namespace

// Writes the quality byte, a tag with flags and length, then the blocks the flags announce, and
// lastly the base class's data. m_has_saved_colors is set by saveRecord for the duration of the
// base record, which is how the object's own colours get here.
uint32_t TQImage::saveExtendedData(TQObjectOutputStream &stream, TQObject *part, uint32_t version)
{
    bool t_unicode = version >= kTQStackFileVersion7000;
    uint32_t t_flags = (m_has_saved_colors ? kBlockColors : 0) | (hasCenterRect() ? kBlockCenterRect : 0);
    uint32_t t_length = 0;
    if (m_has_saved_colors)
    {
        // Counts two bytes each for the colour count, mask and pattern count, six per colour and
        // four per pattern. Three colours without patterns come to 2 + 2 + 18 + 2 = 24, plus the
        // names. It must equal what is written below, because the loader skips by this length.
        t_length += 2 + 2 + 6 * uint32_t(m_saved_colors.color_count) + 2 + 4 * uint32_t(m_saved_colors.pattern_count);
        for (uint16_t i = 0; i < m_saved_colors.color_count; i++)
            t_length += TQObjectOutputStream::measureStringRef(
                m_saved_colors.names[i] != nullptr ? m_saved_colors.names[i] : kTQEmptyString, t_unicode);
    }
    if (hasCenterRect())
        t_length += 8;

    uint32_t t_status = stream.writeU8(m_resize_quality);
    if (t_status == kTQStreamStatusSuccess)
        t_status = stream.writeTag(t_flags, t_length);
    if (m_has_saved_colors)
    {
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeU16(m_saved_colors.color_count);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeU16(m_saved_colors.mask);
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < m_saved_colors.color_count; i++)
        {
            t_status = stream.writeU16(m_saved_colors.colors[i].red);
            if (t_status == kTQStreamStatusSuccess)
                t_status = stream.writeU16(m_saved_colors.colors[i].green);
            if (t_status == kTQStreamStatusSuccess)
                t_status = stream.writeU16(m_saved_colors.colors[i].blue);
        }
        // Missing names go out as empty strings so that there is one per colour; the loader turns
        // empty ones back into missing names. The measuring loop above makes the same
        // substitution.
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < m_saved_colors.color_count; i++)
            t_status = stream.writeStringRef(
                m_saved_colors.names[i] != nullptr ? m_saved_colors.names[i] : kTQEmptyString, t_unicode);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeU16(m_saved_colors.pattern_count);
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < m_saved_colors.pattern_count; i++)
            t_status = stream.writeU32(m_saved_colors.patterns[i].id);
    }
    if (hasCenterRect())
    {
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeU16(uint16_t(m_center_rect.x));
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeU16(uint16_t(m_center_rect.y));
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeU16(m_center_rect.width);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.writeU16(m_center_rect.height);
    }
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQControl::saveExtendedData(stream, part, version);
    return t_status;
}

// Reads what saveExtendedData wrote and passes the rest to the base class. remaining counts the
// bytes left and may run out before the quality byte or just after it; either way the base class
// is called with 0.
uint32_t TQImage::loadExtendedDataIfPresent(TQObjectInputStream &stream, uint32_t version, uint32_t remaining)
{
    if (remaining == 0)
        return TQControl::loadExtendedDataIfPresent(stream, version, remaining);
    uint32_t t_status = stream.readU8(&m_resize_quality);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // A quality above 2 falls back to 0 and is not treated as an error.
    if (m_resize_quality > 2)
        m_resize_quality = 0;
    remaining--;
    if (remaining == 0)
        return TQControl::loadExtendedDataIfPresent(stream, version, remaining);

    uint32_t t_flags, t_length, t_tag_size;
    t_status = stream.readTag(t_flags, t_length, t_tag_size);
    if (t_status == kTQStreamStatusSuccess)
        t_status = stream.mark();
    // Added in 64 bits, since a length near the 32-bit limit would wrap and seem to fit. Passing
    // this test also means that the subtraction from remaining at the end cannot go below zero.
    if (t_status == kTQStreamStatusSuccess && uint64_t(t_length) + t_tag_size > remaining)
        t_status = kTQStreamStatusError;
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    bool t_unicode = version >= kTQStackFileVersion7000;
    // Builds the colours in a local set and moves them to m_saved_colors only when complete.
    // loadRecord later swaps them into the object, after the picture has used the table in the
    // colour fields.
    if ((t_flags & kBlockColors) != 0)
    {
        TQObjectColorSet t_set{};
        uint16_t t_count = 0, t_mask = 0, t_patterns = 0;
        t_status = stream.readU16(t_count);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.readU16(t_mask);
        // The object's own colours follow its mask.
        if (t_status == kTQStreamStatusSuccess &&
            (t_count != __builtin_popcount(t_mask & 0xFF) || uint32_t(t_count) * 6 > t_length))
            t_status = kTQStreamStatusError;
        if (t_status == kTQStreamStatusSuccess && t_count != 0)
        {
            t_set.colors = new (std::nothrow) TQObjectColor[t_count]();
            t_set.names = new (std::nothrow) TQStringRef[t_count]();
            if (t_set.colors == nullptr || t_set.names == nullptr)
                t_status = kTQStreamStatusError;
            else
                t_set.color_count = t_count;
        }
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < t_count; i++)
        {
            t_status = stream.readU16(t_set.colors[i].red);
            if (t_status == kTQStreamStatusSuccess)
                t_status = stream.readU16(t_set.colors[i].green);
            if (t_status == kTQStreamStatusSuccess)
                t_status = stream.readU16(t_set.colors[i].blue);
        }
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < t_count; i++)
        {
            TQStringRef t_name = nullptr;
            t_status = stream.readStringRef(t_name, t_unicode);
            // The set takes over the reference to a name that is not empty. Entries not reached
            // stay null from the allocation, so a partly read set can still be freed.
            if (t_status == kTQStreamStatusSuccess && !TQStringIsEmpty(t_name))
                t_set.names[i] = t_name;
            else
                TQValueRelease(t_name);
        }
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.readU16(t_patterns);
        // The high byte of the mask has one bit per pattern, as the low byte has per colour: a
        // mask of 0x0305 calls for two colours and two patterns. The second test keeps the count
        // within the block's length.
        if (t_status == kTQStreamStatusSuccess &&
            (t_patterns != __builtin_popcount(t_mask >> 8) || uint32_t(t_patterns) * 4 > t_length))
            t_status = kTQStreamStatusError;
        if (t_status == kTQStreamStatusSuccess && t_patterns != 0)
        {
            t_set.patterns = new (std::nothrow) TQObjectPattern[t_patterns]();
            if (t_set.patterns == nullptr)
                t_status = kTQStreamStatusError;
            else
                t_set.pattern_count = t_patterns;
        }
        for (uint16_t i = 0; t_status == kTQStreamStatusSuccess && i < t_patterns; i++)
            t_status = stream.readU32(t_set.patterns[i].id);
        t_set.mask = t_mask;
        if (t_status != kTQStreamStatusSuccess)
        {
            FreeColorSet(t_set);
            return t_status;
        }
        releaseSavedColors();
        m_saved_colors = t_set;
        m_has_saved_colors = true;
    }
    if ((t_flags & kBlockCenterRect) != 0)
    {
        int16_t t_left = 0, t_top = 0;
        uint16_t t_width = 0, t_height = 0;
        t_status = stream.readS16(t_left);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.readS16(t_top);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.readU16(t_width);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.readU16(t_height);
        if (t_status == kTQStreamStatusSuccess)
            m_center_rect = TQRectangle{t_left, t_top, t_width, t_height};
    }
    // Moves to the end of the block by its stated length, not by what was read, so data under
    // flags not handled here is passed over and the base class starts in the right place.
    if (t_status == kTQStreamStatusSuccess)
        t_status = stream.skipFromMark(t_length);
    if (t_status != kTQStreamStatusSuccess)
    {
        releaseSavedColors();
        return t_status;
    }
    remaining -= t_length + t_tag_size;
    return TQControl::loadExtendedDataIfPresent(stream, version, remaining);
}
