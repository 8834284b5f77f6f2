#include "platform/windows/clipboard-types.h"

#include "platform/windows/logic/win32-clipboard-logic.h"

namespace
{

// The known types' names are the first rows of the format table.
TQClipboardTypeNames MakeNames()
{
    TQClipboardTypeNames t_names = {};
    for (uint32_t i = 0; i < kTQRawClipboardKnownTypeCount; i++)
        t_names.known[i] = TQWin32ClipboardFormatRowAt(i).name;
    return t_names;
}

}  // namespace

const TQClipboardTypeNames &TQWin32ClipboardTypeNames()
{
    static const TQClipboardTypeNames s_names = MakeNames();
    return s_names;
}
