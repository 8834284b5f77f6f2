// The Windows common dialogs behind answer file, ask file, answer folder and
// answer color: the item dialogs from Windows 6.0 on, the older open and
// save dialogs and the shell's folder browser before it, and the colour
// chooser with its 16 custom colours. Each is modal above the window the
// engine's dialogs stay above, and the mouse is settled afterwards.
//
// The answer is the chosen path (several separated by line feeds) in engine
// form, or null; nothing chosen leaves "Cancel" in the result. The file-type
// variants report the chosen type's description in the result.
#pragma once
#if defined(_WIN32)

#include "engine/runtime/colour.h"
#include "foundation/string.h"
#include "platform/windows/logic/win32-dialogs-logic.h"

struct TQDialogNativeChoosers;

void TQWin32FileDialog(TQStringRef title, TQStringRef prompt, TQStringRef filter, TQStringRef initial,
                       uint32_t options, TQStringRef &r_answer, TQStringRef &r_result);
void TQWin32FileDialogSave(TQStringRef title, TQStringRef prompt, TQStringRef filter, TQStringRef initial,
                           uint32_t options, TQStringRef &r_answer, TQStringRef &r_result);
void TQWin32FileDialogWithTypes(TQStringRef title, TQStringRef prompt, const TQStringRef *types, uindex_t count,
                                TQStringRef initial, uint32_t options, TQStringRef &r_answer, TQStringRef &r_result);
void TQWin32FileDialogWithTypesSave(TQStringRef title, TQStringRef prompt, const TQStringRef *types,
                                    uindex_t count, TQStringRef initial, uint32_t options, TQStringRef &r_answer,
                                    TQStringRef &r_result);
void TQWin32FolderDialog(TQStringRef title, TQStringRef prompt, TQStringRef initial, uint32_t options,
                         TQStringRef &r_answer, TQStringRef &r_result);
// Always true; r_chosen says whether the user pressed OK.
bool TQWin32ColorDialog(TQStringRef title, const TQColor &initial, bool &r_chosen, TQColor &r_colour);
// The 16 custom colours, each channel 0 to 255.
void TQWin32GetCustomColors(TQColor *r_colours, uindex_t &r_count);
// From engine colours; the high byte of each channel is kept.
void TQWin32SetCustomColors(const TQColor *colours, uindex_t count);

// The choosers the answer and ask commands use.
const TQDialogNativeChoosers &TQWin32NativeChoosers();

#endif
