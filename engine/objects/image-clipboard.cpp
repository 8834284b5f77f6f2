// Pictures for other programs: an image's data on the clipboard beside its
// pickled object.
#include "engine/objects/image-object.h"

#include "engine/objects/image/image-formats.h"
#include "engine/objects/image/image-loader.h"
#include "engine/objects/image/image-raster.h"
#include "engine/objects/image/image-rep.h"
#include "engine/runtime/clipboard.h"
#include "foundation/data.h"

bool TQImage::copyClipboardData(TQDataRef &r_data)
{
    r_data = nullptr;
    if (m_rep == nullptr || (getFlags() & kTQImageFlagFileReference) != 0)
        return false;
    // File bytes the clipboard can name travel as they are stored.
    const uint8_t *t_bytes = nullptr;
    uint32_t t_length = 0;
    if (TQImageRepGetStoredBytes(m_rep, t_bytes, t_length) && t_bytes != nullptr &&
        (TQImageDataIsPNG(t_bytes, t_length) || TQImageDataIsGIF(t_bytes, t_length) ||
         TQImageDataIsJPEG(t_bytes, t_length)))
        return TQDataCreateWithBytes(t_bytes, t_length, r_data);
    // Other forms (the stored run-length form, vector data) are offered
    // as a PNG of what the image shows.
    TQImageBitmap *t_bitmap = nullptr;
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
    if (object == nullptr || object->getType() != kTQObjectTypeImage)
        return false;
    TQDataRef t_data = nullptr;
    if (!static_cast<TQImage *>(object)->copyClipboardData(t_data))
        return false;
    bool t_added = clipboard.addImage(t_data);
    TQValueRelease(t_data);
    return t_added;
}
