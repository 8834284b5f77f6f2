// The control factory: a new control of the class a record tag names. It
// sits above the kinds it makes, so that the control base below them need
// not know them; cards and groups read their controls through it.
#include "engine/objects/control/control.h"

#include "engine/objects/button/button.h"
#include "engine/objects/eps-palette-magnifier/color-palette.h"
#include "engine/objects/eps-palette-magnifier/eps.h"
#include "engine/objects/eps-palette-magnifier/magnifier.h"
#include "engine/objects/field/field.h"
#include "engine/objects/graphic/graphic.h"
#include "engine/objects/group/group.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/media/player.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/objects/widget/widget.h"
#include "engine/runtime/file-handles.h"

#include <new>

// Turns a record tag into a newly made control, handed back through r_control, with a stream
// status that a reader can pass straight on. Each known tag picks one class; the object is made
// without any record data, since no stream reaches this function, so its contents have to be read
// afterwards. Allocation uses the non-throwing form of new, so running out of memory shows up as a
// null pointer and an error status instead of an exception. The factory keeps no pointer of its
// own, which leaves the new control to the caller.
uint32_t TQControlCreateForRecordTag(uint8_t tag, TQControl *&r_control)
{
    switch (tag)
    {
    case kTQRecordTagGroup:
        r_control = new (std::nothrow) TQGroup;
        return r_control != nullptr ? kTQStreamStatusSuccess : kTQStreamStatusError;
    case kTQRecordTagButton:
        r_control = new (std::nothrow) TQButton;
        return r_control != nullptr ? kTQStreamStatusSuccess : kTQStreamStatusError;
    case kTQRecordTagGraphic:
        r_control = new (std::nothrow) TQGraphic;
        return r_control != nullptr ? kTQStreamStatusSuccess : kTQStreamStatusError;
    case kTQRecordTagScrollbar:
        r_control = new (std::nothrow) TQScrollbar;
        return r_control != nullptr ? kTQStreamStatusSuccess : kTQStreamStatusError;
    case kTQRecordTagEPS:
        r_control = new (std::nothrow) TQEPS;
        return r_control != nullptr ? kTQStreamStatusSuccess : kTQStreamStatusError;
    case kTQRecordTagPlayer:
        // Players, like images below, come from a create function instead of a direct new; its
        // null result is treated just like a failed allocation.
        r_control = TQPlayerCreate();
        return r_control != nullptr ? kTQStreamStatusSuccess : kTQStreamStatusError;
    case kTQRecordTagColorPalette:
        r_control = new (std::nothrow) TQColorPalette;
        return r_control != nullptr ? kTQStreamStatusSuccess : kTQStreamStatusError;
    case kTQRecordTagMagnifier:
        r_control = new (std::nothrow) TQMagnifier;
        return r_control != nullptr ? kTQStreamStatusSuccess : kTQStreamStatusError;
    case kTQRecordTagField:
        r_control = new (std::nothrow) TQField;
        return r_control != nullptr ? kTQStreamStatusSuccess : kTQStreamStatusError;
    case kTQRecordTagImage:
        r_control = TQImageCreate();
        return r_control != nullptr ? kTQStreamStatusSuccess : kTQStreamStatusError;
    case kTQRecordTagWidget:
        r_control = new (std::nothrow) TQWidget;
        return r_control != nullptr ? kTQStreamStatusSuccess : kTQStreamStatusError;
    default:
        // An unknown tag leaves r_control exactly as the caller passed it, so the status has to be
        // tested before the pointer.
        return kTQStreamStatusError;
    }
}
