// The tooltip stack: its text, its two timers and how it is laid out and
// opened near the pointer.

#include "engine/objects/stack/tooltip.h"

#include "engine/objects/card/card.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/render/draw-context.h"
#include "engine/render/theme.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/exec-context.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>
#include <new>

// Runs the small text window that appears near the pointer after a delay. setText() and showAt()
// store the text, point and target and arm a timer; when it fires, timer() calls show(), which
// checks the conditions again, measures the text and opens the window. render() then draws the
// same lines with the font and line height that show() left behind. Closing goes through close(),
// whether a timer, a cleared text or reset() asks for it. The single instance is reached through a
// global handle that TQTooltipCreate() fills and TQTooltipDestroy() releases.
TQObjectHandle *g_tooltip_stack = nullptr;
uint32_t g_tooltipdelay = 500;
uint32_t g_tooltip_display_time = 5000;

namespace
{

constexpr uint32_t kTooltipThemeClass = 20;
constexpr uint16_t kFontSize = 12;
constexpr uint16_t kBackgroundRole = 1;

// Calls back for each line of the text; false when a line could not be made.
template <typename Visit>
bool ForEachLine(TQStringRef text, Visit visit)
{
    uindex_t t_length = TQStringGetLength(text);
    uindex_t t_start = 0;
    for (int32_t t_line = 0;; t_line++)
    {
        uindex_t t_end;
        if (!TQStringFirstIndexOfChar(text, '\n', t_start, kTQStringCompareExact, t_end))
            t_end = t_length;
        TQStringRef t_text = nullptr;
        if (!TQStringCopySubstring(text, TQRange{t_start, t_end - t_start}, t_text))
            return false;
        // The line is released right after the visit, so a visitor that wants to keep it must
        // retain it.
        visit(t_line, t_text);
        TQValueRelease(t_text);
        if (t_end >= t_length)
            return true;
        t_start = t_end + 1;
    }
}

}  // namespace

// With line height 15, margin 4 and two lines measuring 40 and 60, the width is 60 + 8 = 68 and
// the height 4 + 2 * 18 = 40. The results are written only on success.
bool TQTooltipLayoutText(TQStringRef text, int32_t line_height, int32_t margin, TQTooltipMeasure measure,
                         void *context, int32_t &r_width, int32_t &r_height)
{
    int32_t t_width = 0, t_height = margin;
    if (!ForEachLine(text, [&](int32_t, TQStringRef line) {
            t_width = std::max(t_width, measure(line, context) + 8);
            t_height += line_height + 3;
        }))
        return false;
    r_width = t_width;
    r_height = t_height;
    return true;
}

TQTooltip::TQTooltip() : m_text(TQValueRetain(kTQEmptyString))
{
    becomePrivate(TQNAME("Tool Tip"));
}

TQTooltip::~TQTooltip()
{
    if (g_ui_driver != nullptr && getHandle() != nullptr)
        g_ui_driver->cancelMessage(getHandle(), nullptr, nullptr);
    if (m_font != nullptr)
        TQFontRelease(m_font);
    TQValueRelease(m_text);
    TQObjectHandleAssign(m_target, nullptr);
}

TQObject *TQTooltip::getTarget() const
{
    return m_target != nullptr && m_target->isValid() ? m_target->get() : nullptr;
}

uint32_t TQTooltip::getThemeClass() const
{
    uint32_t t_class = TQStack::getThemeClass();
    return t_class != 0 ? t_class : kTooltipThemeClass;
}

// The showing flag is cleared here, so that every route to closing leaves isShowing() false and a
// later show() is not turned away.
void TQTooltip::close()
{
    setState(false, kTQTooltipStateShowing);
    TQStack::close();
}

void TQTooltip::cancelTimers()
{
    if (g_ui_driver != nullptr && getHandle() != nullptr)
        g_ui_driver->cancelMessage(getHandle(), nullptr, nullptr);
}

void TQTooltip::armTimer(TQNameRef message, uint32_t delay)
{
    if (g_ui_driver != nullptr && getHandle() != nullptr)
        (void)g_ui_driver->addTimer(getHandle(), message, delay);
}

void TQTooltip::timer(TQNameRef message, TQParameter *)
{
    // This message means the delay has run out; any other one is taken as the order to hide.
    if (TQNameIsEqualToCaseless(message, kTQInternalName))
        show();
    else if (getOpenCount() > 0)
        close();
}

void TQTooltip::setText(TQStringRef text)
{
    if (text == nullptr || TQStringIsEmpty(text))
    {
        hideText();
        return;
    }
    if (TQStringIsEqualTo(text, m_text, kTQStringCompareExact))
        return;
    // The new text is retained before the old one is released, so m_text never refers to a
    // released string.
    TQStringRef t_old = m_text;
    m_text = TQValueRetain(text);
    TQValueRelease(t_old);
    setState(false, kTQTooltipStateShowing);
    if (getOpenCount() == 0 || (getState() & kTQStackStateClosing) != 0)
    {
        // A delay of 0 shows no tooltip at all.
        if (g_tooltipdelay != 0)
            armTimer(kTQInternalName, g_tooltipdelay);
    }
    else
    {
        // Size and position are worked out only in show(), so new text needs a close and a fresh
        // open. If show() now finds a condition unmet, the tooltip stays closed.
        close();
        show();
    }
}

void TQTooltip::showAt(int16_t x, int16_t y, TQObject *target)
{
    // Each call starts the wait over, so while the tooltip is closed repeated calls keep pushing
    // the opening back.
    cancelTimers();
    m_x = x;
    m_y = y;
    TQObjectHandleAssign(m_target, target);
    // The point and target are already stored, so a text set afterwards can still arm the delay by
    // itself.
    if (TQStringIsEmpty(m_text))
        return;
    // The hide timer is armed only here, when a call finds the tooltip already open; show() does
    // not arm it.
    if (getOpenCount() > 0)
        armTimer(kTQInternal2Name, g_tooltip_display_time);
    else if (!isShowing() && g_tooltipdelay != 0)
        armTimer(kTQInternalName, g_tooltipdelay);
}

void TQTooltip::hideText()
{
    if (!TQStringIsEmpty(m_text))
    {
        setState(false, kTQTooltipStateShowing);
        if (getOpenCount() > 0 && (getState() & kTQStackStateClosing) == 0)
            close();
        cancelTimers();
    }
    TQStringRef t_old = m_text;
    // m_text may already be the shared empty string; retaining before releasing keeps its count
    // from dropping in between.
    m_text = TQValueRetain(kTQEmptyString);
    TQValueRelease(t_old);
}

void TQTooltip::reset()
{
    if (m_font != nullptr)
        TQFontRelease(m_font);
    // render() skips the text when the font is null, and the next show() creates a new one.
    m_font = nullptr;
    cancelTimers();
    if (getOpenCount() > 0)
        close();
}

void TQTooltip::forgetTarget(TQObject *object)
{
    if (object != nullptr && getTarget() == object)
        TQObjectHandleAssign(m_target, nullptr);
}

// Conditions may have changed during the delay, so all of them are tested again here, and each
// failed test leaves without opening.
void TQTooltip::show()
{
    TQObject *t_target = getTarget();
    if (TQStringIsEmpty(m_text) || t_target == nullptr || (getOpenCount() > 0 && isShowing()))
        return;
    TQRectangle t_rect = t_target->getRect();
    // The right and bottom edges are outside: a target at x 10 with width 100 accepts 10 to 109.
    if (m_x < t_rect.x || m_y < t_rect.y || m_x >= t_rect.x + int32_t(t_rect.width) ||
        m_y >= t_rect.y + int32_t(t_rect.height))
        return;
    TQStack *t_stack = t_target->getStackObject();
    // Outside palette windows, the target's stack must have the focus.
    if (t_stack == nullptr ||
        (t_stack->getWindowMode() != kTQWindowModePalette && (t_stack->getState() & kTQStackStateHasFocus) == 0))
        return;
    // Only a window shows a tooltip: without the platform's there is none
    // to open, and opening headless would pretend to show it.
    if (!TQStackPlatformSeamIsInstalled())
        return;
    // The window opens on the screen: the pointer's square is taken there.
    TQRectangle t_open = t_stack->cardRectToGlobalRect(TQRectangleMake(m_x, m_y, 16, 16));

    if (g_dispatch != nullptr)
        setOwner(g_dispatch);
    setSizeLimits(1, 1, getMaxWidth(), getMaxHeight());

    TQExecContext t_ctxt;
    TQColor t_color;
    if (g_ui_driver != nullptr && g_ui_driver->parseColorNoName(TQSTR("255,255,207"), t_color))
    {
        TQNamedColor t_named;
        TQNamedColorMake(t_color, nullptr, t_named);
        setBackColorProperty(t_ctxt, t_named);
    }

    if (m_font != nullptr)
        TQFontRelease(m_font);
    m_font = nullptr;
    if (!TQFontCreate(TQNAME("Helvetica"), 0, kFontSize, m_font))
        return;
    int32_t t_line_height = int32_t(TQFontGetAscent(m_font) + TQFontGetDescent(m_font));
    // Kept for render(), so the baselines drawn match the height measured here.
    m_line_height = t_line_height;
    TQTheme *t_theme = TQThemeGetCurrent();
    int32_t t_margin = t_theme != nullptr ? int32_t(t_theme->getTooltipExtraHeight()) : 0;
    // TQTooltipMeasure is a plain function pointer and its lambda can capture nothing, so the font
    // and transform travel through the context pointer.
    struct Measure
    {
        TQFontRef font;
        TQGAffineTransform transform;
    } t_measure{m_font, getDeviceTransform()};
    int32_t t_width = 0, t_height = 0;
    if (!TQTooltipLayoutText(
            m_text, t_line_height, t_margin,
            [](TQStringRef line, void *context) {
                Measure *t_context = static_cast<Measure *>(context);
                return TQFontMeasureText(t_context->font, line, t_context->transform);
            },
            &t_measure, t_width, t_height))
        return;
    TQRectangle t_own = t_open;
    // Rectangle sizes are 16-bit: without the clamp a width of 70000 would wrap to 4464.
    t_own.width = uint16_t(std::clamp(t_width, 1, 65535));
    t_own.height = uint16_t(std::clamp(t_height, 1, 65535));
    setRect(t_own);
    // Placed against the pointer's square: below it, or above when there is
    // no room.
    if (!openInMode(t_open, kTQWindowModeTooltip, nullptr, 0, 0))
        return;
    // Set only once the window has opened, so a failed open does not count as showing.
    setState(true, kTQTooltipStateShowing);
    if (t_theme != nullptr)
        t_theme->shapeTooltipWindow(getWindow(), getRect());
}

void TQTooltip::render(TQDrawContext *context, const TQRectangle &)
{
    if (getOpenCount() == 0)
        return;
    // Drawing uses the window's own coordinates, so the area starts at 0, 0 wherever the window
    // is.
    TQRectangle t_area = TQRectangleMake(0, 0, getRect().width, getRect().height);
    TQTheme *t_theme = TQThemeGetCurrent();
    bool t_themed = t_theme != nullptr && t_theme->drawTooltipBackground(context, t_area);
    context->setInk(3);
    context->setOpacity(255);
    if (t_themed)
    {
        // Black is the fallback when the theme draws a background but sets no text colour.
        if (!t_theme->setTooltipTextColor(context))
            context->setForeground(TQColor{0, 0, 0});
    }
    else
    {
        setDrawColor(context, kBackgroundRole, false, false, false);
        context->fillRect(t_area, false);
        context->setForeground(TQColor{0, 0, 0});
    }
    context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
    if (m_font != nullptr)
        (void)ForEachLine(m_text, [&](int32_t line, TQStringRef text) {
            // Starting at x 4 splits the 8 added to the measured width into 4 on each side. For
            // line height 15 the baselines are 15, 33 and 51.
            drawDirectionalText(context, 4, int16_t(TQTooltipLineBaseline(m_line_height, line)), text, m_font);
        });
    // No setting of this engine suppresses control borders.
    if (!t_themed)
        drawBorder(context, t_area, 1);
}

// ---- the engine's tooltip stack ----

TQTooltip *TQTooltipGet()
{
    // The handle can outlive its object, so validity is checked before the cast, which relies on
    // TQTooltipCreate() having stored a TQTooltip.
    if (g_tooltip_stack == nullptr || !g_tooltip_stack->isValid())
        return nullptr;
    return static_cast<TQTooltip *>(g_tooltip_stack->get());
}

bool TQTooltipCreate()
{
    TQTooltip *t_tooltip = new (std::nothrow) TQTooltip;
    // A tooltip without a handle is given up, since its timers and the global both refer to it by
    // handle.
    if (t_tooltip == nullptr || t_tooltip->getHandle() == nullptr)
    {
        delete t_tooltip;
        return false;
    }
    if (g_dispatch != nullptr)
    {
        t_tooltip->setOwner(g_dispatch);
        g_dispatch->appendTransientStack(t_tooltip);
    }
    TQObjectHandleAssign(g_tooltip_stack, t_tooltip);
    return true;
}

void TQTooltipTargetTextChanged(TQObject *control, TQStringRef text)
{
    TQTooltip *t_tooltip = TQTooltipGet();
    // Text changes of other controls, or while nothing shows, are ignored. A null or empty text
    // hides the tooltip through setText().
    if (t_tooltip != nullptr && t_tooltip->isShowing() && t_tooltip->getTarget() == control)
        t_tooltip->setText(text);
}

void TQTooltipDestroy()
{
    // The pointer is fetched first, because TQTooltipGet() finds nothing once the global handle is
    // released.
    TQTooltip *t_tooltip = TQTooltipGet();
    TQGlobalReleaseHandle(g_tooltip_stack);
    if (t_tooltip == nullptr)
        return;
    // Closing and unlinking come before the delete, so the dispatch's list keeps no pointer to a
    // destroyed stack.
    t_tooltip->reset();
    if (g_dispatch != nullptr)
        g_dispatch->removeTransientStack(t_tooltip);
    delete t_tooltip;
}
