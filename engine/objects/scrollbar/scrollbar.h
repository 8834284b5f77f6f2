// The control that shows and edits one number within a range: a scrollbar
// with arrows, track and thumb, a slider ("scale") or a progress bar. Fields
// and groups embed scrollbars for their own scrolling.
#pragma once

#include "engine/objects/control/control.h"

#include <cstdint>

class TQExecContext;

constexpr uint32_t kTQScrollbarFlagOrientation = 0x7;
constexpr uint32_t kTQScrollbarFlagValuesStored = 0x4000;
constexpr uint32_t kTQScrollbarFlagScale = 0x8000;
constexpr uint32_t kTQScrollbarFlagRangeStored = 0x10000;
constexpr uint32_t kTQScrollbarFlagShowValue = 0x20000;
constexpr uint32_t kTQScrollbarFlagProgress = 0x40000;

constexpr uint32_t kTQScrollbarStateRefusesMessages = 0x1;
constexpr uint32_t kTQScrollbarStatePressed = 0x20;
constexpr uint32_t kTQScrollbarStateDragging = 0x2000;

enum TQScrollbarStyle : int32_t
{
    kTQScrollbarStyleScrollbar = 0,
    kTQScrollbarStyleScale = 1,
    kTQScrollbarStyleProgress = 2,
};

// What a press on the scrollbar is doing; shared by every scrollbar, as only
// one is pressed at a time.
enum TQScrollbarTracking : uint16_t
{
    kTQScrollbarTrackNone = 0,
    kTQScrollbarTrackBeginning = 1,
    kTQScrollbarTrackEnd = 2,
    kTQScrollbarTrackLineDec = 3,
    kTQScrollbarTrackLineInc = 4,
    kTQScrollbarTrackPageDec = 5,
    kTQScrollbarTrackPageInc = 6,
};

// The global settings the scrollbar reads, owned by the execution layer,
// which hands them over at start-up; until then the defaults (proportional
// thumbs, repeat after 250 ms, then every 50 ms).
void TQScrollbarSetSettings(const bool *proportional_thumbs, const uint32_t *repeat_delay,
                            const uint32_t *repeat_rate);

class TQScrollbar : public TQControl
{
public:
    TQScrollbar();
    TQScrollbar(const TQScrollbar &source);
    ~TQScrollbar() override;

    int32_t getType() const override { return kTQObjectTypeScrollbar; }
    const char *getTypeName() const override { return "scrollbar"; }
    bool visitSelf(TQObjectVisitor *visitor) override { return visitor->onControl(this); }
    const TQPropertyTable *getPropertyTable() const override;
    TQControl *clone(bool place, uint32_t creation_code, bool hidden) override;

    // ---- the record (tag 15) ----
    uint32_t saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version) override;
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override;

    // ---- behaviour ----
    void open() override;
    bool keyDown(TQStringRef text, uint32_t key) override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool release) override;
    bool mouseMove(int16_t x, int16_t y) override;
    void timer(TQNameRef message, TQParameter *parameters) override;
    void setRect(const TQRectangle &rect) override;
    void draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite) override;

    // ---- values ----
    int32_t getStyle() const;
    void setStyle(int32_t style);
    bool isHorizontal() const { return getRect().width > getRect().height; }
    double getThumbPosition() const { return m_thumb_position; }
    double getThumbSize() const { return m_thumb_size; }
    double getLineIncrement() const { return m_line_increment; }
    double getPageIncrement() const { return m_page_increment; }
    double getStartValue() const { return m_start_value; }
    double getEndValue() const { return m_end_value; }
    TQStringRef getStartText() const { return m_start_text; }
    TQStringRef getEndText() const { return m_end_text; }
    uint16_t getBarSize() const { return m_bar_size; }
    // Clamps into the range, redraws and sends the message with the new
    // position (scrollbarDrag after it when passed or not handled).
    void setThumbPosition(double position, const char *message);
    void setThumbSizeProperty(double size);
    void setLineIncrementProperty(double value);
    void setPageIncrementProperty(double value);
    // False with 354 when the text is no number; empty resets the range.
    bool setRangeText(TQExecContext &ctxt, bool end, TQStringRef text);
    void resetRange();
    void getNumberFormat(uint16_t &r_width, uint16_t &r_max, uint16_t &r_min) const;
    void setNumberFormat(uint16_t width, uint16_t max_decimals, uint16_t min_decimals);
    void setShowValue(bool on);
    // The position as the number format shows it.
    bool formatPosition(TQStringRef &r_text) const;
    void valuesChanged();
    bool isThumbFull() const;

    // ---- geometry ----
    void computeBarSize();
    TQRectangle getBarRect() const;
    TQRectangle getThumbRect(double position) const;

    // ---- embedding owners (fields and groups) ----
    void setEmbedded(bool on) { m_embedded = on; }
    bool isEmbedded() const { return m_embedded; }
    void setEmbeddingOwner(TQControl *owner) { m_embedding_owner = owner; }
    void setEmbeddedValues(double position, double size, double line, double end);
    void setThumbPositionSilently(double position);
    void setBorderWidthKeepingInside(uint8_t width);

    // ---- the theme (scrollbar-theme.cpp) ----
    // The native widget: progress bar, slider, spin arrows for a small
    // scrollbar, else a scrollbar.
    uint32_t getThemeWidgetType() const;
    // A current theme draws this widget type.
    bool isThemed() const;
    void getWidgetInfo(TQThemeWidgetInfo &x_info) override;
    // The widget info with the thumb at the position.
    void fillThemeInfo(TQThemeWidgetInfo &x_info, double position);
    // The theme's part under the point.
    uint32_t themePartAt(int16_t x, int16_t y);
    // The hover part goes, then the control's leave.
    void mouseLeave() override;
    // Keeps the theme's part under the pointer for the hover look.
    void trackHoverPart(int16_t x, int16_t y, bool dragging_into_engine);
    uint8_t getHoverPart() const { return m_hover_part; }

    // The shared tracking state, for tests and the repeat.
    static uint16_t getTrackingMode();
    static void resetTracking();

private:
    void redrawThumb();
    uint16_t arrowSize() const;
    // Along the bar: the start and length of a rectangle.
    int32_t along(const TQRectangle &rect) const { return isHorizontal() ? rect.x : rect.y; }
    int32_t lengthAlong(const TQRectangle &rect) const { return isHorizontal() ? rect.width : rect.height; }
    void drawValueLabel(TQDrawContext *context, const TQRectangle &thumb);

    double m_thumb_position = 0.0;
    double m_thumb_size = 8192.0;
    double m_line_increment = 512.0;
    double m_page_increment = 8192.0;
    uint16_t m_bar_size = 20;
    uint16_t m_format_width = 0;
    uint16_t m_format_max = 0;
    uint16_t m_format_min = 0;
    TQStringRef m_start_text = nullptr;
    TQStringRef m_end_text = nullptr;
    double m_start_value = 0.0;
    double m_end_value = 65535.0;
    bool m_embedded = false;
    TQControl *m_embedding_owner = nullptr;
    uint8_t m_hover_part = 0;
};

// The scrollbar that fields and groups copy ("the templateScrollbar").
extern TQScrollbar *g_template_scrollbar;

extern const TQPropertyTable kTQScrollbarPropertyTable;
