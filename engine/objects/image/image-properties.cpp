// The image's property table: hot spot, file name, buffering and dithering
// flags, frames and animation, stored bytes, pixel arrays, resize quality,
// angle, centre rectangle and metadata.

#include "engine/objects/control/control-properties.h"
#include "engine/objects/image/formats/image-rep.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/object/property-entries.h"
#include "engine/objects/object/property-table.h"
#include "engine/runtime/file-handles.h"
#include "engine/script/exec-context.h"
#include "engine/script/exec-value.h"
#include "engine/script/property-ids.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

// The pixel arrays stay within the budget of decoded frames: a control's
// size could ask for gigabytes, which on 32 bits would wrap.
constexpr uint64_t kPixelArrayLimit = kTQImageRepDefaultByteLimit;

// The second column is the value GetResizeQuality reads from the image and SetResizeQuality hands
// back after narrowing it to 8 bits, so a value added here has to fit 0-255.
const TQEnumPropertyTypeEntry kResizeQualityEntries[] = {
    {"normal", 0, 0},
    {"good", 1, 0},
    {"best", 2, 0},
};
// The entry count is written by hand and has to match the array above.
const TQEnumPropertyType kResizeQualityType = {"Interface.ImageResizeQuality", 3, kResizeQualityEntries};

// Names for the image's compression kind, which scripts can read but not set: the property has no
// setter in kImageEntries. The vector kind reads as "pict".
const TQEnumPropertyTypeEntry kPaintCompressionEntries[] = {
    {"png", int32_t(kTQImageCompressionPNG), 0},   {"jpeg", int32_t(kTQImageCompressionJPEG), 0},
    {"gif", int32_t(kTQImageCompressionGIF), 0},   {"pict", int32_t(kTQImageCompressionVector), 0},
    {"rle", int32_t(kTQImageCompressionRLE), 0},
};
const TQEnumPropertyType kPaintCompressionType = {"Interface.ImagePaintCompression", 5, kPaintCompressionEntries};

// The cast checks nothing. It holds because this table is what TQImage::getPropertyTable returns,
// so the target object has to be an image.
TQImage *ImageOf(const TQPropertyTarget &target)
{
    return static_cast<TQImage *>(target.object);
}

// T must be the C++ type behind the property type given in kImageEntries, such as int16_t for
// kTQPropertyTypeInt16. The void pointer hides a mismatch from the compiler, so change both
// together.
template <typename T>
const T &ValueOf(const void *native)
{
    return *static_cast<const T *>(native);
}

// ---- hot spot ----

void GetXHot(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int16_t *>(r_native) = ImageOf(target)->getHotX();
}

void GetYHot(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int16_t *>(r_native) = ImageOf(target)->getHotY();
}

// setHotSpot takes both coordinates, so the one not being set is read back from the image and
// passed along unchanged.
void SetXHot(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ImageOf(target)->setHotSpot(ValueOf<int16_t>(native), ImageOf(target)->getHotY());
}

void SetYHot(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ImageOf(target)->setHotSpot(ImageOf(target)->getHotX(), ValueOf<int16_t>(native));
}

void GetHotSpot(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<TQPoint *>(r_native) = TQPoint{ImageOf(target)->getHotX(), ImageOf(target)->getHotY()};
}

void SetHotSpot(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    const TQPoint &t_point = ValueOf<TQPoint>(native);
    ImageOf(target)->setHotSpot(t_point.x, t_point.y);
}

// ---- file name and stored bytes ----

bool RefuseWhileLocked(TQExecContext &ctxt, TQImage *image)
{
    // True means the error is already raised and the setter must return without touching the
    // image. Setters that replace the picture or its file name call this before anything else.
    if (!image->isLocked())
        return false;
    ctxt.throwError(kTQExecErrorImageLocked);
    return true;
}

void GetFileName(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQImage *t_image = ImageOf(target);
    // The file reference flag decides, not the stored name: an image without the flag reads as
    // having no file name, whatever getFileName returns. The result is retained in both cases, the
    // shared empty string included, so the reader can release it uniformly.
    TQStringRef t_name = (t_image->getFlags() & kTQImageFlagFileReference) != 0 ? t_image->getFileName() : nullptr;
    *static_cast<TQStringRef *>(r_native) = TQValueRetain(t_name != nullptr ? t_name : kTQEmptyString);
    (void)ctxt;
}

// Switches the image to another file, or to none. A file that will not open is reported through
// the result rather than as a script error, so the script runs on and can test it.
void SetFileName(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQImage *t_image = ImageOf(target);
    if (RefuseWhileLocked(ctxt, t_image))
        return;
    // The property is an optional string, so a null value is possible here and counts as the empty
    // name.
    TQStringRef t_name = native != nullptr ? ValueOf<TQStringRef>(native) : kTQEmptyString;
    bool t_reference = (t_image->getFlags() & kTQImageFlagFileReference) != 0;
    // Setting the name it already has does nothing, so the file is not read again. The exception
    // is an empty name on an image still flagged as a file reference that holds a picture: there
    // the names are equal, yet setFileName has to run.
    if (TQStringIsEqualTo(t_name, t_image->getFileName(), kTQStringCompareExact) &&
        !(t_reference && TQStringIsEmpty(t_name) && t_image->getRepresentation() != nullptr))
        return;
    bool t_opened = t_image->setFileName(t_name);
    t_image->applyNewGeometry();
    // Clearing the name never counts as a failed open. The result is emptied on success too, so
    // that an earlier message is not mistaken for this one's.
    if (!t_opened && !TQStringIsEmpty(t_name))
        TQResultSetCString(ctxt, "could not open image");
    else
        TQResultSetEmpty(ctxt);
}

void GetText(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQImage *t_image = ImageOf(target);
    // Edits still held apart from the stored bytes are written back first; without this the script
    // would read the picture from before them.
    t_image->storeEditedBitmap();
    TQDataRef t_data = nullptr;
    if (!t_image->copyStoredBytes(t_data))
        return ctxt.throwError(kTQExecErrorNoMemoryForList);
    *static_cast<TQDataRef *>(r_native) = t_data;
}

// Shares its path with TQImagePutContent, so setting the property and putting into the image
// follow the same rules for locked images, empty data and unreadable bytes.
void SetText(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQImageSetContentData(ctxt, ImageOf(target), ValueOf<TQDataRef>(native));
}

// Read as 32 bits: stored pictures are often larger than 16 bits count.
void GetSize(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint32_t *>(r_native) = ImageOf(target)->getStoredSize();
}

// ---- pixel arrays ----

enum class PixelArray
{
    // Four bytes a pixel: alpha, then bits 16-23, 8-15 and 0-7 of the pixel. The setter ignores
    // the first byte.
    kImage,
    // One byte a pixel: 255 where alpha is anything but 0, so a half-transparent pixel counts as
    // solid.
    kMask,
    // One byte a pixel, the alpha itself.
    kAlpha,
};

// Reads the picture as rendered into rows as wide as the image's rectangle, with no padding
// between them. The data returned belongs to the reader. An image without a picture gives all
// zeros at full length, so scripts can rely on the size.
template <PixelArray kArray>
void GetPixels(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQImage *t_image = ImageOf(target);
    uint32_t t_width = t_image->getRect().width, t_height = t_image->getRect().height;
    // Computed in 64 bits before the limit is tested, and narrowed only afterwards. A rectangle of
    // 100 by 50 gives 20000 bytes for the image array and 5000 for the mask or alpha.
    uint64_t t_size = uint64_t(t_width) * t_height * (kArray == PixelArray::kImage ? 4 : 1);
    if (t_size > kPixelArrayLimit)
        return ctxt.throwError(kTQExecErrorNoMemoryForList);
    TQDataRef t_data = nullptr;
    if (!TQDataCreateMutable(uindex_t(t_size), t_data))
        return ctxt.throwError(kTQExecErrorNoMemoryForList);
    uint8_t *t_bytes = TQDataGetBytePtr(t_data);
    // Pixels the rendered bitmap does not reach keep this zero and so read as transparent.
    if (t_size != 0)
        memset(t_bytes, 0, size_t(t_size));
    if (t_image->getRepresentation() != nullptr && t_size != 0)
    {
        TQImageBitmap *t_bitmap = nullptr;
        if (!t_image->copyRenderedBitmap(t_bitmap))
        {
            // The array was not handed out yet, so it has to be released here.
            TQValueRelease(t_data);
            ctxt.status = kTQExecStatusError;
            return;
        }
        // The bitmap and the rectangle may differ in size, so both bound the loops. With a
        // rectangle 10 wide and a bitmap 8 wide, columns 8 and 9 stay zero.
        for (uint32_t y = 0; y < t_height && y < t_bitmap->height; y++)
            for (uint32_t x = 0; x < t_width && x < t_bitmap->width; x++)
            {
                uint32_t t_pixel = TQImageBitmapGetPixel(t_bitmap, x, y);
                // The row step is the rectangle's width, not the bitmap's, to match the size
                // allocated above.
                size_t t_index = size_t(y) * t_width + x;
                uint8_t t_alpha = uint8_t(t_pixel >> 24);
                if (kArray == PixelArray::kImage)
                {
                    uint8_t *t_out = t_bytes + t_index * 4;
                    t_out[0] = t_alpha;
                    t_out[1] = uint8_t(t_pixel >> 16);
                    t_out[2] = uint8_t(t_pixel >> 8);
                    t_out[3] = uint8_t(t_pixel);
                }
                else if (kArray == PixelArray::kMask)
                    t_bytes[t_index] = t_alpha != 0 ? 255 : 0;
                else
                    t_bytes[t_index] = t_alpha;
            }
        TQImageBitmapDestroy(t_bitmap);
    }
    *static_cast<TQDataRef *>(r_native) = t_data;
}

// Merges the bytes into a copy of the rendered picture and gives the result back to the image as
// its new bitmap. The image array replaces colours and keeps alpha; the other two go through
// TQImageBitmapSetAlpha. The image itself is untouched until setBitmap, so a failure before that
// leaves the old picture.
template <PixelArray kArray>
void SetPixels(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQImage *t_image = ImageOf(target);
    if (RefuseWhileLocked(ctxt, t_image))
    {
        if (kArray == PixelArray::kAlpha)
            t_image->redrawIfOpenControl();
        return;
    }
    TQDataRef t_data = ValueOf<TQDataRef>(native);
    uindex_t t_length = TQDataGetLength(t_data);
    uint32_t t_width = t_image->getRect().width, t_height = t_image->getRect().height;
    // An empty image has no rows to spread the bytes over.
    if (t_length == 0 || t_width == 0 || t_height == 0)
        return;
    // Tested at four bytes a pixel for the mask and alpha too, since the working bitmap is a full
    // one whatever array is set.
    if (uint64_t(t_width) * t_height * 4 > kPixelArrayLimit)
        return ctxt.throwError(kTQExecErrorNoMemoryForList);
    TQImageBitmap *t_bitmap = nullptr;
    bool t_ok = t_image->getRepresentation() != nullptr ? t_image->copyRenderedBitmap(t_bitmap)
                                                         : TQImageBitmapCreate(t_width, t_height, t_bitmap);
    if (!t_ok)
        return ctxt.throwError(kTQExecErrorNoMemoryForList);
    // A new bitmap starts opaque black. The image array keeps the alpha it finds, so colours set
    // on a transparent start would not show.
    if (t_image->getRepresentation() == nullptr)
        TQImageBitmapFill(t_bitmap, 0xFF000000);

    const uint8_t *t_bytes = TQDataGetBytePtr(t_data);
    if (kArray == PixelArray::kImage)
    {
        // The row length comes from the data, not from the width. For a 10 by 10 bitmap, 400 bytes
        // make rows of 40 and fill it; 200 bytes make rows of 20, so the first 5 pixels of each
        // row change and the rest keep their colour. Rows longer than the bitmap are cut off at
        // its width.
        size_t t_row_bytes = std::min<size_t>(t_length / t_bitmap->height, size_t(t_bitmap->width) * 4);
        for (uint32_t y = 0; y < t_bitmap->height; y++)
        {
            // Steps by the whole data row, not the clipped one, so surplus bytes at a row's end
            // are skipped instead of sliding into the next row.
            const uint8_t *t_row = t_bytes + size_t(y) * (t_length / t_bitmap->height);
            for (uint32_t x = 0; x < t_row_bytes / 4; x++)
            {
                const uint8_t *t_in = t_row + x * 4;
                uint32_t t_alpha = TQImageBitmapGetPixel(t_bitmap, x, y) & 0xFF000000;
                TQImageBitmapSetPixel(t_bitmap, x, y,
                                      t_alpha | uint32_t(t_in[1]) << 16 | uint32_t(t_in[2]) << 8 | t_in[3]);
            }
        }
    }
    else
        TQImageBitmapSetAlpha(t_bitmap, t_bytes, t_length, kArray == PixelArray::kAlpha);
    // The alpha may have changed, so the bitmap's transparency is worked out again before the
    // image takes it over.
    TQImageBitmapCheckTransparency(t_bitmap);
    t_ok = t_image->setBitmap(t_bitmap, false);
    // Destroyed whether or not setBitmap succeeded: the bitmap stays this function's own.
    TQImageBitmapDestroy(t_bitmap);
    if (!t_ok)
        return ctxt.throwError(kTQExecErrorNoMemoryForList);
    t_image->applyNewGeometry();
}

// ---- flags ----

template <uint32_t kFlag>
void GetFlag(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (target.object->getFlags() & kFlag) != 0;
}

// Redraws only when asked to by kRedraw and when setFlag returns true. Dithering is the one flag
// in the table set without a redraw.
template <uint32_t kFlag, bool kRedraw>
void SetFlag(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    if (target.object->setFlag(ValueOf<bool>(native), kFlag) && kRedraw)
        target.object->redrawIfOpenControl();
}

// Nulling the pointer is how an optional property reports no value; the pixmap ids never have one.
void GetNoPixmap(TQExecContext &, const TQPropertyTarget &, void *&x_native)
{
    x_native = nullptr;
}

// Accepts and drops the value, so scripts that set a pixmap id run on without an error.
void IgnoreSet(TQExecContext &, const TQPropertyTarget &, const void *)
{
}

void GetMagnify(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (target.object->getState() & kTQImageStateMagnify) != 0;
}

// On: magnify about the picture's centre (nothing without a "Magnify"
// stack); off: the palette closes.
void SetMagnify(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    bool t_on = ValueOf<bool>(native);
    TQImage *t_image = ImageOf(target);
    // Already in the wanted state: return, so that magnifying is not begun or ended twice.
    if (t_on == ((t_image->getState() & kTQImageStateMagnify) != 0))
        return;
    if (t_on)
        t_image->beginMagnify(int16_t(t_image->getRect().width / 2), int16_t(t_image->getRect().height / 2));
    else
        t_image->endMagnify(true);
    t_image->redrawIfOpenControl();
}

// ---- frames ----

void GetCurrentFrame(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint16_t *>(r_native) = uint16_t(ImageOf(target)->getCurrentFrame() + 1);
}

void SetCurrentFrame(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // Scripts count frames from 1, the image from 0: frame 3 is passed on as 2. A script's 0
    // arrives as -1, which is why the value is widened to a signed type.
    ImageOf(target)->setCurrentFrame(int32_t(ValueOf<uint16_t>(native)) - 1);
}

void GetFrameCount(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    // A still picture reads as 0 frames, not 1, so a script can take any other value to mean an
    // animation.
    uint32_t t_count = ImageOf(target)->getFrameCount();
    *static_cast<int16_t *>(r_native) = int16_t(t_count > 1 ? t_count : 0);
}

void GetRepeatCount(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int16_t *>(r_native) = ImageOf(target)->getRepeatCount();
}

void SetRepeatCount(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ImageOf(target)->setRepeatCount(ValueOf<int16_t>(native));
}

// ---- geometry ----

template <bool kHeight>
void GetFormatted(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    uint32_t t_width, t_height;
    ImageOf(target)->getGeometry(t_width, t_height);
    *static_cast<int16_t *>(r_native) = int16_t(kHeight ? t_height : t_width);
}

void GetAngle(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int16_t *>(r_native) = int16_t(ImageOf(target)->getAngle());
}

void SetAngle(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ImageOf(target)->setAngle(ValueOf<int16_t>(native));
}

void GetCenterRect(TQExecContext &, const TQPropertyTarget &target, void *&x_native)
{
    // Without a centre rectangle the pointer is nulled to say so; otherwise the value goes into
    // the storage it points to.
    if (!ImageOf(target)->hasCenterRect())
        x_native = nullptr;
    else
        *static_cast<TQRectangle *>(x_native) = ImageOf(target)->getCenterRect();
}

void SetCenterRect(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // An optional value: the pointer is passed on as it came, null included, and not read here.
    ImageOf(target)->setCenterRect(static_cast<const TQRectangle *>(native));
}

void GetResizeQuality(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = ImageOf(target)->getResizeQuality();
}

void SetResizeQuality(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ImageOf(target)->setResizeQuality(uint8_t(ValueOf<int32_t>(native)));
}

void GetPaintCompression(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = int32_t(ImageOf(target)->getCompressionKind());
}

// ---- metadata ----

bool CopyMetadata(TQImage *image, TQArrayRef &r_array)
{
    // An image without a picture gives the empty array. It is retained so that the caller releases
    // one reference on either path.
    if (image->getRepresentation() == nullptr)
    {
        r_array = TQValueRetain(kTQEmptyArray);
        return true;
    }
    return TQImageMetadataCopyAsArray(image->getRepresentation(), r_array);
}

// Serves both metadata entries of the table: without an index the whole array, with one the
// element under that key. A key that is not there reads as empty rather than as an error.
void GetMetadata(TQExecContext &ctxt, const TQPropertyTarget &target, TQExecValue &r_value)
{
    TQArrayRef t_array = nullptr;
    if (!CopyMetadata(ImageOf(target), t_array))
        return ctxt.throwError(kTQExecErrorNoMemoryForList);
    if (target.index == nullptr)
    {
        r_value.type = kTQExecTypeArray;
        // The reference from CopyMetadata moves into the value, so the array is not released on
        // this path.
        r_value.payload.arrayref = t_array;
        return;
    }
    TQValueRef t_element = nullptr;
    if (!TQArrayFetchValue(t_array, false, target.index, t_element))
        t_element = kTQEmptyString;
    r_value.type = kTQExecTypeValue;
    // The fetched element is only borrowed from the array, so it has to be retained before the
    // array is released on the next line.
    r_value.payload.valueref = TQValueRetain(t_element);
    TQValueRelease(t_array);
}

// ---- entry makers ----

using tq_property_entries::Entry;
using tq_property_entries::Optional;
using tq_property_entries::Typed;

// Each row ties a property to its native type, getter and setter. Rows with no setter or a null
// one are read-only: size, frame count, formatted size, paint compression and metadata. Metadata
// has two rows that differ in the last argument, as it can be read whole or by key.
const TQPropertyInfo kImageEntries[] = {
    Entry(kTQPropertyXHot, kTQPropertyTypeInt16, GetXHot, SetXHot),
    Entry(kTQPropertyYHot, kTQPropertyTypeInt16, GetYHot, SetYHot),
    Entry(kTQPropertyHotSpot, kTQPropertyTypePoint, GetHotSpot, SetHotSpot),
    Entry(kTQPropertyFileName, kTQPropertyTypeOptionalString, GetFileName, SetFileName),
    Entry(kTQPropertyAlwaysBuffer, kTQPropertyTypeBool, GetFlag<kTQImageFlagAlwaysBuffer>,
          SetFlag<kTQImageFlagAlwaysBuffer, true>),
    Optional(kTQPropertyImagePixmapId, kTQPropertyTypeOptionalUInt16, GetNoPixmap, IgnoreSet),
    Optional(kTQPropertyMaskPixmapId, kTQPropertyTypeOptionalUInt16, GetNoPixmap, IgnoreSet),
    Entry(kTQPropertyDontDither, kTQPropertyTypeBool, GetFlag<kTQImageFlagDontDither>,
          SetFlag<kTQImageFlagDontDither, false>),
    Entry(kTQPropertyMagnify, kTQPropertyTypeBool, GetMagnify, SetMagnify),
    Entry(kTQPropertySize, kTQPropertyTypeUInt32, GetSize),
    Entry(kTQPropertyCurrentFrame, kTQPropertyTypeUInt16, GetCurrentFrame, SetCurrentFrame),
    Entry(kTQPropertyFrameCount, kTQPropertyTypeInt16, GetFrameCount),
    Entry(kTQPropertyPalindromeFrames, kTQPropertyTypeBool, GetFlag<kTQImageFlagPalindromeFrames>,
          SetFlag<kTQImageFlagPalindromeFrames, true>),
    Entry(kTQPropertyConstantMask, kTQPropertyTypeBool, GetFlag<kTQImageFlagConstantMask>,
          SetFlag<kTQImageFlagConstantMask, true>),
    Entry(kTQPropertyRepeatCount, kTQPropertyTypeInt16, GetRepeatCount, SetRepeatCount),
    Entry(kTQPropertyFormattedHeight, kTQPropertyTypeInt16, GetFormatted<true>),
    Entry(kTQPropertyFormattedWidth, kTQPropertyTypeInt16, GetFormatted<false>),
    Entry(kTQPropertyText, kTQPropertyTypeBinaryString, GetText, SetText),
    Entry(kTQPropertyImageData, kTQPropertyTypeBinaryString, GetPixels<PixelArray::kImage>,
          SetPixels<PixelArray::kImage>),
    Entry(kTQPropertyMaskData, kTQPropertyTypeBinaryString, GetPixels<PixelArray::kMask>, SetPixels<PixelArray::kMask>),
    Entry(kTQPropertyAlphaData, kTQPropertyTypeBinaryString, GetPixels<PixelArray::kAlpha>,
          SetPixels<PixelArray::kAlpha>),
    Entry(kTQPropertyResizeQuality, kTQPropertyTypeEnum, GetResizeQuality, SetResizeQuality, &kResizeQualityType),
    Entry(kTQPropertyPaintCompression, kTQPropertyTypeEnum, GetPaintCompression, nullptr, &kPaintCompressionType),
    Entry(kTQPropertyAngle, kTQPropertyTypeInt16, GetAngle, SetAngle),
    Optional(kTQPropertyCenterRect, kTQPropertyTypeOptionalRectangle, GetCenterRect, SetCenterRect),
    Typed(kTQPropertyMetadata, GetMetadata, nullptr, 0),
    Typed(kTQPropertyMetadata, GetMetadata, nullptr, 1),
};

// Catches a row lost or added by accident; change the number along with the table.
static_assert(sizeof(kImageEntries) / sizeof(kImageEntries[0]) == 27);

}  // namespace

// Replaces the picture with the one encoded in the bytes, whatever format the importer recognises.
void TQImageSetContentData(TQExecContext &ctxt, TQImage *t_image, TQDataRef t_data)
{
    if (RefuseWhileLocked(ctxt, t_image))
        return;
    uindex_t t_length = TQDataGetLength(t_data);
    if (t_length == 0)
    {
        // Empty data removes the picture only when the image holds its own. One shown from a file
        // keeps it, since there the file name decides.
        if ((t_image->getFlags() & kTQImageFlagFileReference) == 0)
        {
            t_image->setRepresentation(nullptr);
            t_image->setFlag(false, kTQImageFlagRepChangeMask);
        }
    }
    else
    {
        TQFileHandle *t_stream = TQMemoryFileHandleCreateWithData(TQDataGetBytePtr(t_data), uint32_t(t_length));
        if (t_stream == nullptr)
            return ctxt.throwError(kTQExecErrorNoMemoryForList);
        int32_t t_hot_x = 1, t_hot_y = 1;
        TQStringRef t_name = nullptr;
        TQImageCompressed *t_record = nullptr;
        TQImageBitmap *t_bitmap = nullptr;
        // On success the importer gives either a compressed record or a plain bitmap, and the
        // branches below rely on exactly that.
        bool t_ok = TQImageImportFromStream(t_stream, nullptr, t_hot_x, t_hot_y, t_name, t_record, t_bitmap);
        t_stream->close();
        TQValueRelease(t_name);
        // Bytes that are no picture leave the image as it was.
        if (!t_ok)
            return;
        if (t_record != nullptr)
        {
            // The record is freed after the call on success and failure alike, as is the bitmap in
            // the other branch.
            t_ok = t_image->setCompressedBitmap(t_record);
            TQImageCompressedFree(t_record);
        }
        else
        {
            t_ok = t_image->setBitmap(t_bitmap, false);
            TQImageBitmapDestroy(t_bitmap);
        }
        if (!t_ok)
            return ctxt.throwError(kTQExecErrorNoMemoryForList);
    }
    t_image->applyNewGeometry();
}

// True means the put was dealt with here, even if the value would not convert or the image was
// locked. False leaves it to the caller: other objects, chunks of an image, and putting before or
// after.
bool TQImagePutContent(TQExecContext &ctxt, TQObject *object, uint32_t chunk_type, uint32_t mode, TQValueRef value)
{
    if (object == nullptr || object->getType() != kTQObjectTypeImage || chunk_type != 0 || mode != kTQPutModeInto)
        return false;
    TQDataRef t_data = nullptr;
    if (!ctxt.convertToData(value, t_data))
        return true;
    // The converted data is this function's own reference, held through the call and released
    // after it.
    TQImageSetContentData(ctxt, static_cast<TQImage *>(object), t_data);
    TQValueRelease(t_data);
    return true;
}

// Links to the control's table, so an image has those properties besides its own.
const TQPropertyTable kTQImagePropertyTable = {&kTQControlPropertyTable,
                                               uint32_t(sizeof(kImageEntries) / sizeof(kImageEntries[0])),
                                               kImageEntries};

const TQPropertyTable *TQImage::getPropertyTable() const
{
    return &kTQImagePropertyTable;
}
