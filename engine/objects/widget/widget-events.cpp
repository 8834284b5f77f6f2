// The commands aimed at a widget call its root's handlers by name.
#include "engine/objects/widget/widget-events.h"

#include "engine/objects/widget/widget.h"

#include "foundation/name.h"

namespace
{

void SendToRoot(TQWidget *widget, const char *handler, TQValueRef argument)
{
    const TQWidgetTreeOperations *t_tree = TQWidgetGetTreeOperations();
    TQValueRef t_root = widget != nullptr ? widget->getWidgetRoot() : nullptr;
    if (t_tree == nullptr || t_root == nullptr)
        return;
    // A failure has been reported on the widget object by the call.
    (void)t_tree->call_handler(t_root, TQNAME(handler), argument != nullptr ? &argument : nullptr,
                               argument != nullptr ? 1 : 0, nullptr);
}

}  // namespace

// ---- commands aimed at a widget ----

void TQWidgetExecGoBack(TQExecContext &, TQWidget *widget)
{
    SendToRoot(widget, "OnGoBack", nullptr);
}

void TQWidgetExecGoForward(TQExecContext &, TQWidget *widget)
{
    SendToRoot(widget, "OnGoForward", nullptr);
}

void TQWidgetExecLaunchUrl(TQExecContext &, TQStringRef url, TQWidget *widget)
{
    SendToRoot(widget, "OnLaunchUrl", url);
}

void TQWidgetExecDo(TQExecContext &, TQStringRef script, TQWidget *widget)
{
    SendToRoot(widget, "OnDo", script);
}
