// The commands aimed at a widget call its root's handlers by name.
#include "engine/objects/widget/widget-events.h"

#include "engine/objects/widget/widget.h"
#include "engine/script/exec-context.h"

#include "foundation/name.h"

namespace
{

// r_result, when not null, receives what the handler returned (a new
// reference) or stays null.
void SendToRoot(TQWidget *widget, const char *handler, TQValueRef argument, TQValueRef *r_result = nullptr)
{
    const TQWidgetTreeOperations *t_tree = TQWidgetGetTreeOperations();
    TQValueRef t_root = widget != nullptr ? widget->getWidgetRoot() : nullptr;
    if (t_tree == nullptr || t_root == nullptr)
        return;
    // A failure has been reported on the widget object by the call.
    TQValueRef t_result = nullptr;
    if (!t_tree->call_handler(t_root, TQNAME(handler), argument != nullptr ? &argument : nullptr,
                              argument != nullptr ? 1 : 0, r_result != nullptr ? &t_result : nullptr))
        return;
    if (r_result != nullptr)
        *r_result = t_result;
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

// What the widget's handler returns (a browser: the script's value) becomes
// the result.
void TQWidgetExecDo(TQExecContext &ctxt, TQStringRef script, TQWidget *widget)
{
    TQValueRef t_value = nullptr;
    SendToRoot(widget, "OnDo", script, &t_value);
    if (t_value != nullptr && t_value != kTQNull)
        TQResultSetValue(ctxt, t_value);
    else
        TQResultSetEmpty(ctxt);
    if (t_value != nullptr)
        TQValueRelease(t_value);
}
