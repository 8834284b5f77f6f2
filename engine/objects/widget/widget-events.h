// The four commands that can be aimed at a widget instead of their usual
// target.
#pragma once

#include "foundation/foundation.h"

class TQExecContext;
class TQWidget;

// "OnGoBack", "OnGoForward", "OnLaunchUrl" (the URL) and "OnDo" (the script)
// to the widget's root; nothing while the widget has no instance.
void TQWidgetExecGoBack(TQExecContext &ctxt, TQWidget *widget);
void TQWidgetExecGoForward(TQExecContext &ctxt, TQWidget *widget);
void TQWidgetExecLaunchUrl(TQExecContext &ctxt, TQStringRef url, TQWidget *widget);
void TQWidgetExecDo(TQExecContext &ctxt, TQStringRef script, TQWidget *widget);
