// The tooltip stack: one engine-wide stack that a control under the pointer
// gives its text and the pointer position. After the tooltip delay it opens
// as a small window near the pointer and closes again after the display time
// or when the text is cleared. It opens only where stacks have windows.
#pragma once

#include "engine/objects/stack/stack.h"
#include "engine/render/font.h"

#include <cstdint>

// Timer messages: "internal" shows, "internal2" hides.
class TQTooltip : public TQStack
{
public:
    TQTooltip();
    ~TQTooltip() override;

    void close() override;
    void timer(TQNameRef message, TQParameter *parameters) override;
    uint32_t getThemeClass() const override;
    // The text line by line on the theme's background, or on the stack's
    // background colour inside a 1-pixel border.
    void render(TQDrawContext *context, const TQRectangle &dirty) override;
    bool composesCardLayers() const override { return false; }

    // The same text changes nothing; an empty one hides. A new text arms the
    // delay while closed, or lays an open tooltip out again at once.
    void setText(TQStringRef text);
    // Cancels what is pending and keeps the point (card coordinates of the
    // target's stack) and the target; arms the hide timer while showing,
    // else the delay.
    void showAt(int16_t x, int16_t y, TQObject *target);
    void hideText();
    // Closes, cancels the timers and drops the font.
    void reset();
    void forgetTarget(TQObject *object);
    // Opens the tooltip when the text, the target and the point still call
    // for it.
    void show();

    TQStringRef getText() const { return m_text; }
    TQObject *getTarget() const;
    bool isShowing() const { return (getState() & kTQTooltipStateShowing) != 0; }

    static constexpr uint32_t kTQTooltipStateShowing = 0x8000;

private:
    void cancelTimers();
    void armTimer(TQNameRef message, uint32_t delay);

    TQStringRef m_text;
    int16_t m_x = 0;
    int16_t m_y = 0;
    // Held weakly: a target that goes away is gone here too.
    TQObjectHandle *m_target = nullptr;
    TQFontRef m_font = nullptr;
    int32_t m_line_height = 0;
};

// The size of the text laid out a line at a time ("\n" between lines): each
// line's measured width plus 8, the widest wins; each line adds its height
// plus 3 to the margin.
typedef int32_t (*TQTooltipMeasure)(TQStringRef line, void *context);
[[nodiscard]] bool TQTooltipLayoutText(TQStringRef text, int32_t line_height, int32_t margin,
                                       TQTooltipMeasure measure, void *context, int32_t &r_width,
                                       int32_t &r_height);
// The baseline of line i (from 0).
inline int32_t TQTooltipLineBaseline(int32_t line_height, int32_t line)
{
    return line_height + line * (line_height + 3);
}

// The engine's tooltip stack, made at engine open; null before and after.
extern TQObjectHandle *g_tooltip_stack;
TQTooltip *TQTooltipGet();
// Makes the tooltip stack and links it among the dispatch's transient
// stacks; false when it could not be made.
[[nodiscard]] bool TQTooltipCreate();
void TQTooltipDestroy();
// A control's tooltip changed: the tooltip showing for it shows the new
// text at once.
void TQTooltipTargetTextChanged(TQObject *control, TQStringRef text);

// Engine settings of tooltips, in milliseconds.
extern uint32_t g_tooltipdelay;
extern uint32_t g_tooltip_display_time;
