// Magnifiers: everything goes to the image in magnify mode, when there is one.

#include "engine/objects/eps-palette-magnifier/magnifier.h"

#include "engine/objects/object/object-properties.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/stackfile-stream.h"

#include <new>

// Keeps a retained handle to the magnifier opened last and forwards mouse events and drawing
// through a table of function pointers. open takes the handle; close and the destructor give it
// up. Without a table, or while the table reports no image, events return false and nothing is
// drawn. Records hold just the tag and the base object's data.
TQObjectHandle *TQCurrentMagnifier = nullptr;

namespace
{

// Not owned: the pointer is kept as given, so the table must outlive its use here.
const TQMagnifierImageSeam *s_image = nullptr;

bool HasImage()
{
    // Every entry may be null, so callers still check the one they need after this test.
    return s_image != nullptr && s_image->has_image != nullptr && s_image->has_image();
}

void ReleaseCurrent()
{
    // Clearing the pointer after the release prevents a second release of the same reference.
    if (TQCurrentMagnifier != nullptr)
        TQCurrentMagnifier->release();
    TQCurrentMagnifier = nullptr;
}

}  // namespace

void TQMagnifierSetImageSeam(const TQMagnifierImageSeam *seam)
{
    s_image = seam;
}

TQMagnifier::~TQMagnifier()
{
    // Another magnifier may be current by now, and its handle must stay.
    if (TQCurrentMagnifier != nullptr && TQCurrentMagnifier->get() == this)
        ReleaseCurrent();
}

TQControl *TQMagnifier::clone(bool place, uint32_t creation_code, bool hidden)
{
    TQMagnifier *t_copy = new (std::nothrow) TQMagnifier(*this);
    if (t_copy == nullptr)
        return nullptr;
    if (place)
        t_copy->placeNew(creation_code, hidden);
    return t_copy;
}

void TQMagnifier::open()
{
    TQControl::open();
    // Drops the previous magnifier's reference before taking this one, so at most one is held.
    ReleaseCurrent();
    if (getHandle() != nullptr)
        TQCurrentMagnifier = getHandle()->retain();
    m_cursor_set = false;
}

void TQMagnifier::close()
{
    TQControl::close();
    if (HasImage() && s_image->end_magnify != nullptr)
        s_image->end_magnify();
    ReleaseCurrent();
}

bool TQMagnifier::mouseMove(int16_t x, int16_t y)
{
    if (!HasImage())
        return false;
    // The cursor is taken once per opening, at the first move that finds an image, because open
    // clears the mark.
    if (!m_cursor_set && s_image->take_tool_cursor != nullptr)
    {
        s_image->take_tool_cursor(getStackObject());
        m_cursor_set = true;
    }
    return s_image->mouse_move != nullptr && s_image->mouse_move(x, y);
}

bool TQMagnifier::mouseDown(uint16_t button)
{
    return HasImage() && s_image->mouse_down != nullptr && s_image->mouse_down(button);
}

bool TQMagnifier::mouseUp(uint16_t button, bool)
{
    return HasImage() && s_image->mouse_up != nullptr && s_image->mouse_up(button);
}

bool TQMagnifier::mouseDoubleDown(uint16_t button)
{
    return HasImage() && s_image->double_down != nullptr && s_image->double_down(button);
}

bool TQMagnifier::mouseDoubleUp(uint16_t button)
{
    return HasImage() && s_image->double_up != nullptr && s_image->double_up(button);
}

void TQMagnifier::draw(TQDrawContext *context, TQRectangle dirty, bool, bool)
{
    if (HasImage() && s_image->draw != nullptr)
        s_image->draw(context, dirty);
}

uint32_t TQMagnifier::saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version)
{
    // loadRecord does not read this tag back; it starts with the base data.
    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagMagnifier, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQObject::saveRecord(handle, part, force_extended, version);
    return t_status;
}

uint32_t TQMagnifier::loadRecord(TQFileHandle *handle, uint32_t version)
{
    return TQObject::loadRecord(handle, version);
}
