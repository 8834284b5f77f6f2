// Pictures for other programs: an image's data on the clipboard beside its
// pickled object.
#include "engine/objects/image/image-object.h"

#include "engine/objects/image/formats/image-formats.h"
#include "engine/objects/image/formats/image-loader.h"
#include "engine/objects/image/formats/image-raster.h"
#include "engine/objects/image/formats/image-rep.h"
#include "engine/objects/image/image-editable.h"
#include "engine/runtime/clipboard.h"
#include "engine/runtime/object-handle.h"
#include "foundation/data.h"

#include <new>

// Callers get one reference in r_data on success and must release it; on failure r_data is null.
// An image that only refers to a file, or has no picture, offers nothing.
bool TQImage::copyClipboardData(TQDataRef &r_data)
{
    r_data = nullptr;
    if (m_rep == nullptr || (getFlags() & kTQImageFlagFileReference) != 0)
        return false;
    // File bytes the clipboard can name travel as they are stored.
    const uint8_t *t_bytes = nullptr;
    uint32_t t_length = 0;
    // Stored bytes go out untouched, so a GIF keeps its frames and a JPEG is not encoded again. If
    // the data object can't be made the call fails here, without trying the PNG route below.
    if (TQImageRepGetStoredBytes(m_rep, t_bytes, t_length) && t_bytes != nullptr &&
        (TQImageDataIsPNG(t_bytes, t_length) || TQImageDataIsGIF(t_bytes, t_length) ||
         TQImageDataIsJPEG(t_bytes, t_length)))
        return TQDataCreateWithBytes(t_bytes, t_length, r_data);
    // Other forms (the stored run-length form, vector data) are offered
    // as a PNG of what the image shows.
    TQImageBitmap *t_bitmap = nullptr;
    // The size tests come first, so an empty rectangle ends the call before a bitmap exists that
    // would need destroying.
    if (getRect().width == 0 || getRect().height == 0 || !copyRenderedBitmap(t_bitmap))
        return false;
    bool t_encoded = TQImageBitmapCopyPNGData(t_bitmap, r_data);
    TQImageBitmapDestroy(t_bitmap);
    if (!t_encoded)
        r_data = nullptr;
    return t_encoded;
}

bool TQImageAddToClipboard(TQObject *object, TQClipboard &clipboard)
{
    // The type test must precede the cast, since any object may be passed in.
    if (object == nullptr || object->getType() != kTQObjectTypeImage)
        return false;
    TQDataRef t_data = nullptr;
    if (!static_cast<TQImage *>(object)->copyClipboardData(t_data))
        return false;
    // Neither locks nor clears the clipboard, so the image can join what the caller has already
    // put there. PutImageOnClipboard is the variant that does both.
    bool t_added = clipboard.addImage(t_data);
    TQValueRelease(t_data);
    return t_added;
}

// ---- edits forwarded to the picture being painted ----

namespace
{

// Clears the clipboard and offers it the picture; false when the clipboard
// refused it.
bool PutImageOnClipboard(TQDataRef data)
{
    TQClipboard *t_clipboard = TQClipboardGetSystem();
    t_clipboard->lock();
    // Clearing comes before the offer, so a refused picture still leaves the old contents gone.
    t_clipboard->clear();
    bool t_added = t_clipboard->addImage(data);
    t_clipboard->unlock();
    return t_added;
}

}  // namespace

bool TQImage::copyImage()
{
    TQDataRef t_data = nullptr;
    if (TQImageRepEditable *t_rep = getEditable())
    {
        TQImageBitmap *t_bitmap = nullptr;
        // With an edit under way only the selection is copied. A failure here ends the copy
        // instead of falling back to the whole picture.
        if (!t_rep->copySelection(t_bitmap))
            return false;
        // PNG stores colour that is not multiplied by alpha, so this has to happen before encoding
        // or translucent pixels would come out too dark.
        if (t_bitmap->hasTransparency)
            TQImageBitmapUnpremultiply(t_bitmap);
        bool t_encoded = TQImageBitmapCopyPNGData(t_bitmap, t_data);
        TQImageBitmapDestroy(t_bitmap);
        if (!t_encoded)
            return false;
    }
    else if (!copyClipboardData(t_data))
        return false;
    bool t_added = PutImageOnClipboard(t_data);
    TQValueRelease(t_data);
    return t_added;
}

bool TQImage::cutImage()
{
    // The selection is cleared only after the clipboard took the copy, so a failed cut loses no
    // pixels.
    return copyImage() && clearImage();
}

bool TQImage::clearImage()
{
    if (!makeEditable())
        return false;
    getEditable()->clearSelection();
    notifyUsers(false);
    return true;
}

bool TQImage::selectAll()
{
    if (!makeEditable())
        return false;
    getEditable()->selectAll();
    return true;
}

bool TQImage::pasteImage(TQImage *source)
{
    if (source == nullptr || !makeEditable())
        return false;
    TQImageBitmap *t_bitmap = nullptr;
    if (!source->copyRenderedBitmap(t_bitmap))
        return false;
    // The rendered bitmap belongs to this method and is destroyed whether or not the paste
    // succeeds.
    bool t_pasted = getEditable()->pasteBitmap(t_bitmap);
    TQImageBitmapDestroy(t_bitmap);
    return t_pasted;
}

TQImage *TQImageGetEdited()
{
    // Both the handle and the object behind it can be null, so the result must be tested on each
    // use.
    TQObject *t_image = g_edited_image != nullptr ? g_edited_image->get() : nullptr;
    return t_image != nullptr && t_image->getType() == kTQObjectTypeImage ? static_cast<TQImage *>(t_image) : nullptr;
}

bool TQImagePasteClipboardIntoEdited()
{
    TQImage *t_target = TQImageGetEdited();
    if (t_target == nullptr)
        return false;
    TQClipboard *t_clipboard = TQClipboardGetSystem();
    t_clipboard->lock();
    TQDataRef t_data = nullptr;
    // The data is fetched under the lock, which is released before the slower decoding starts.
    bool t_have = t_clipboard->hasImage() && t_clipboard->copyAsImage(t_data);
    t_clipboard->unlock();
    if (!t_have)
        return false;
    // The clipboard's bytes decode as any image's would: through a picture
    // that lives only for the paste.
    TQImage *t_source = new (std::nothrow) TQImage;
    bool t_loaded = t_source != nullptr && t_source->setEncodedData(TQDataGetBytePtr(t_data), TQDataGetLength(t_data));
    TQValueRelease(t_data);
    if (t_loaded)
    {
        // The temporary picture takes its geometry from the decoded data before pasteImage renders
        // it.
        t_source->applyNewGeometry();
        (void)t_target->pasteImage(t_source);
    }
    delete t_source;
    // True means the clipboard held a picture, not that the paste itself worked.
    return true;
}
