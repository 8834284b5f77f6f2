// A widget shown as a popup: a private stack with one card holding the
// widget, opened in the popup window mode while the opener waits for it to
// be dismissed, and the natives by which widgets open and close popups.
#pragma once

#include "engine/objects/stack/stack.h"

#include "foundation/array.h"
#include "foundation/string.h"
#include "foundation/value.h"

class TQWidget;

class TQWidgetPopupStack : public TQStack
{
public:
    TQWidgetPopupStack();
    ~TQWidgetPopupStack() override;

    void close() override;
    // A press outside the widget dismisses the popup and is used up.
    bool mouseDown(uint16_t button) override;
    bool composesCardLayers() const override { return false; }
    // The area is cleared first, so that what the widget leaves unpainted
    // shows through.
    void render(TQDrawContext *context, const TQRectangle &dirty) override;

    TQWidget *getWidget() const { return m_widget; }
    void setWidget(TQWidget *widget) { m_widget = widget; }
    // Borrowed; the null value until set.
    TQValueRef getResult() const { return m_result; }
    void setResult(TQValueRef result);

private:
    TQWidget *m_widget = nullptr;
    TQValueRef m_result;
};

// The innermost popup shown now, or null.
TQWidgetPopupStack *TQWidgetGetCurrentPopup();

// Shows the popup at the screen point and waits until it closes; its result
// is a new reference. False with the failure pending when it could not be
// shown.
[[nodiscard]] bool TQWidgetRunPopup(TQNameRef kind, TQPoint location, TQArrayRef properties, TQValueRef &r_result);

// The "popup widget" command's way in; removed again by the finaliser.
void TQWidgetPopupsInitialize();
void TQWidgetPopupsFinalize();

// ---- natives ----
TQValueRef TQWidgetExecPopupAtLocationWithProperties(TQStringRef p_kind, TQValueRef p_at, TQArrayRef p_properties);
TQValueRef TQWidgetExecPopupAtLocation(TQStringRef p_kind, TQValueRef p_at);
void TQWidgetEvalIsPopup(bool *r_popup);
void TQWidgetExecClosePopupWithResult(TQValueRef p_result);
void TQWidgetExecClosePopup();
// The menu's lines as a popup menu at the point; the pick, or null when
// nothing was picked.
TQStringRef TQWidgetExecPopupMenuAtLocation(TQStringRef p_menu, TQValueRef p_at);
