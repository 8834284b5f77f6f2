// The pointer and keys of widget objects go to the engine's widget event
// manager, which lives in the extension layer above and hands its entry
// points over at start-up; and the four commands aimed at a widget.
#pragma once

#include "foundation/foundation.h"

#include <cstdint>

class TQExecContext;
class TQWidget;

struct TQWidgetEventOperations
{
    bool (*mouse_move)(TQWidget *host, int16_t x, int16_t y);
    bool (*mouse_down)(TQWidget *host, uint16_t button, bool double_press);
    bool (*mouse_up)(TQWidget *host, uint16_t button, bool released_outside, bool double_release);
    void (*host_left)(TQWidget *host);
    // False unless the key was handled: the control's key-down runs then.
    bool (*key_down)(TQWidget *host, TQStringRef text, uint32_t key);
};
// Null until the extension layer has started; the widget then behaves as a
// plain control.
void TQWidgetSetEventOperations(const TQWidgetEventOperations *operations);

// "OnGoBack", "OnGoForward", "OnLaunchUrl" (the URL) and "OnDo" (the script)
// to the widget's root; nothing while the widget has no instance.
void TQWidgetExecGoBack(TQExecContext &ctxt, TQWidget *widget);
void TQWidgetExecGoForward(TQExecContext &ctxt, TQWidget *widget);
void TQWidgetExecLaunchUrl(TQExecContext &ctxt, TQStringRef url, TQWidget *widget);
void TQWidgetExecDo(TQExecContext &ctxt, TQStringRef script, TQWidget *widget);
