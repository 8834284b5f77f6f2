// The Windows theme's tables and layouts, apart from the visual-styles
// library: which theme class draws a widget type, the part and state ids it
// is drawn with, where the arrows, track and thumb of scrollbars, sliders
// and spin pairs lie, what a point hits, the pieces a composite widget is
// drawn from, the menu parts, and the defaults of control colours and fonts.
// Versions are the system interface's words (major << 16 | minor << 8).
#pragma once

#include "engine/runtime/geometry.h"

#include <cstdint>

constexpr uint32_t kTQWin32Version5 = 0x50000;
constexpr uint32_t kTQWin32Version6 = 0x60000;

// The widget state bits the tables read (the controls' own values).
enum : uint32_t
{
    kTQWin32ThemeDisabled = 0x01,
    kTQWin32ThemePressed = 0x02,
    kTQWin32ThemeChecked = 0x04,
    kTQWin32ThemeDefault = 0x08,
    kTQWin32ThemeHot = 0x10,
    kTQWin32ThemeFocused = 0x20,
    // The pointer is over the control; for text fields, read-only.
    kTQWin32ThemeHover = 0x40,
};

enum : uint32_t
{
    kTQWin32ThemeVertical = 0x4000,
    kTQWin32ThemeTabEdge = 0x2000,
    kTQWin32ThemeFirstTab = 0x8000,
};

// The widget types the tables name.
enum : uint32_t
{
    kTQWin32WidgetCheckBox = 2,
    kTQWin32WidgetPushButton = 3,
    kTQWin32WidgetRadioButton = 5,
    kTQWin32WidgetComboBox = 6,
    kTQWin32WidgetComboButtonRight = 7,
    kTQWin32WidgetComboBodyReadOnly = 8,
    kTQWin32WidgetComboText = 9,
    kTQWin32WidgetComboButton = 10,
    kTQWin32WidgetTextField = 11,
    kTQWin32WidgetTabPane = 14,
    kTQWin32WidgetTab = 15,
    kTQWin32WidgetTextFieldFrame = 17,
    kTQWin32WidgetTextFieldContent = 18,
    kTQWin32WidgetSpinPair = 19,
    kTQWin32WidgetScrollbar = 24,
    kTQWin32WidgetTrackVertical = 25,
    kTQWin32WidgetTrackHorizontal = 26,
    kTQWin32WidgetArrowUp = 27,
    kTQWin32WidgetArrowDown = 28,
    kTQWin32WidgetArrowLeft = 29,
    kTQWin32WidgetArrowRight = 30,
    kTQWin32WidgetThumbVertical = 31,
    kTQWin32WidgetThumbHorizontal = 32,
    kTQWin32WidgetGripperVertical = 33,
    kTQWin32WidgetGripperHorizontal = 34,
    kTQWin32WidgetProgress = 44,
    kTQWin32WidgetProgressBar = 45,
    kTQWin32WidgetProgressBarVertical = 46,
    kTQWin32WidgetProgressChunk = 47,
    kTQWin32WidgetProgressChunkVertical = 48,
    kTQWin32WidgetSlider = 49,
    kTQWin32WidgetSliderTrackVertical = 50,
    kTQWin32WidgetSliderTrackHorizontal = 51,
    kTQWin32WidgetSliderThumbHorizontal = 52,
    kTQWin32WidgetSliderThumbVertical = 53,
    kTQWin32WidgetTooltip = 54,
    kTQWin32WidgetGroupBoxFirst = 56,
    kTQWin32WidgetGroupBoxLast = 59,
    kTQWin32WidgetMenu = 60,
    kTQWin32WidgetShortSpin = 61,
};

// The sub-parts of ranges and combo boxes.
enum : uint32_t
{
    kTQWin32SubpartStartArrow = 2,
    kTQWin32SubpartEndArrow = 3,
    kTQWin32SubpartTrackBefore = 4,
    kTQWin32SubpartTrackAfter = 5,
    kTQWin32SubpartThumb = 6,
    kTQWin32SubpartDropdownButton = 7,
    kTQWin32SubpartDropdownField = 8,
};

// The measurements getWidgetRect is asked for.
enum : int32_t
{
    kTQWin32MeasureTrueSize = 7,
    kTQWin32MeasureDrawSize = 8,
    kTQWin32MeasureContent = 9,
    kTQWin32MeasureSubpart = 10,
};

enum class TQWin32ThemeClass : uint8_t
{
    kNone,
    kButton,
    kCombobox,
    kEdit,
    kTab,
    kSpin,
    kScrollbar,
    kHeader,
    kListview,
    kProgress,
    kTrackbar,
    kTooltip,
    // The short scrollbar's spin halves keep a handle of their own.
    kShortSpin,
    kMenu,
};
constexpr uint32_t kTQWin32ThemeClassCount = 14;

// The class of the widget type on the Windows version; kNone for a type that
// is not themed.
TQWin32ThemeClass TQWin32ThemeClassOf(uint32_t widget_type, uint32_t version);
// The visual-styles class name ("Button", "Spin" for both spin classes);
// null for kNone.
const char *TQWin32ThemeClassName(TQWin32ThemeClass theme_class);

struct TQWin32ThemePartState
{
    // False: the type has no part and is neither drawn nor measured.
    bool has_part;
    int32_t part;
    int32_t state;
};

// The part and state ids of a widget; subpart is the info's part (type 61
// takes its part from it).
TQWin32ThemePartState TQWin32ThemePartStateOf(uint32_t widget_type, uint32_t state, uint32_t subpart);

// ---- ranges ----

struct TQWin32RangeValues
{
    double start;
    double value;
    double end;
    double thumb_size;
};

struct TQWin32RangeLayout
{
    // No longer than twice its thickness: two halves, no track, no thumb.
    bool short_bar;
    bool has_thumb;
    // Indexed by sub-part 2 to 6; empty rectangles where there is none.
    TQRectangle parts[7];
};

// A scrollbar (or a spin pair, or a progress bar) in the rectangle. The
// minimum thumb length is the thumb part's true length along the bar; with
// proportional thumbs a thumb longer than that follows the thumb size.
TQWin32RangeLayout TQWin32LayoutScrollbar(const TQRectangle &rect, bool vertical, bool disabled,
                                          const TQWin32RangeValues *values, int32_t min_thumb_length,
                                          bool proportional_thumb);
// A slider whose thumb has the true size given.
TQWin32RangeLayout TQWin32LayoutSlider(const TQRectangle &rect, bool vertical, const TQWin32RangeValues *values,
                                       int32_t thumb_width, int32_t thumb_height);
// The sub-part under the point: the end arrow, the track after the thumb,
// the thumb, the track before it and the start arrow, tested in that order;
// 0 when none.
uint32_t TQWin32RangeHitTest(const TQWin32RangeLayout &layout, int16_t x, int16_t y);
// The sub-part rectangles of combo boxes (types 9 and 11): the drop-down
// button square and the field; for a content query on the field, the field
// inset by 1 less the button.
bool TQWin32ComboSubpart(const TQRectangle &rect, uint32_t subpart, bool content, TQRectangle &r_rect);

// One piece of a composite widget: drawn as the widget type in the
// rectangle, with the state bits given.
struct TQWin32ThemePiece
{
    uint32_t widget_type;
    uint32_t state;
    // The part a type-61 half is asked for (11 to 14); else 0.
    uint32_t subpart;
    TQRectangle rect;
    // A track stretched along the bar: its true size is taken across.
    bool fit_across;
    // A gripper centred on the thumb at its true size, drawn only when
    // smaller than the thumb along the bar.
    bool centre_on_thumb;
};

struct TQWin32ThemePieces
{
    uint32_t count;
    TQWin32ThemePiece pieces[6];
};

// The state a piece of a range gets: the full state when the info names
// the piece's sub-part, else the disabled bit and, from Windows 6.0, the
// hover bit.
uint32_t TQWin32RangePieceState(uint32_t state, uint32_t info_part, uint32_t piece_subpart, uint32_t version);
// The pieces of a scrollbar or spin pair (types 19 and 24) in drawing order.
TQWin32ThemePieces TQWin32ScrollbarPieces(const TQWin32RangeLayout &layout, bool vertical, uint32_t state,
                                          uint32_t info_part, uint32_t version);
// The pieces of a slider: the track, then the thumb.
TQWin32ThemePieces TQWin32SliderPieces(const TQWin32RangeLayout &layout, const TQRectangle &rect, bool vertical,
                                       uint32_t state, uint32_t info_part);
// The progress chunk within the bar's content: value / (end - start) of it,
// whole pixels, from the bottom of a vertical bar and the left otherwise;
// empty when the range is.
TQRectangle TQWin32ProgressChunk(const TQRectangle &content, bool vertical, const TQWin32RangeValues &values);

// A tab's rectangle and clip (type 15).
void TQWin32TabGeometry(const TQRectangle &rect, uint32_t state, uint32_t attributes, TQRectangle &r_rect,
                        TQRectangle &r_clip);

// ---- menus ----

struct TQWin32MenuDraw
{
    int32_t part;
    int32_t state;
    TQRectangle rect;
};

struct TQWin32MenuDraws
{
    uint32_t count;
    TQWin32MenuDraw draws[3];
};

TQWin32MenuDraws TQWin32MenuBackground(const TQRectangle &rect, bool gutter);
TQWin32MenuDraw TQWin32MenuBarBackground(const TQRectangle &rect, bool active);
// menubar_state: the button's state in its menu bar (1 hot).
TQWin32MenuDraw TQWin32MenuBarItem(const TQRectangle &rect, bool armed, int32_t menubar_state, bool disabled);

struct TQWin32MenuItemInput
{
    // 1 an ordinary item; anything else draws as a separator.
    int32_t item_kind;
    bool armed;
    bool disabled;
    bool highlighted;
    // 3 check box, 4 radio button, 5 menu.
    int32_t style;
    int32_t menu_mode;
};
TQWin32MenuDraws TQWin32MenuItem(const TQRectangle &rect, const TQWin32MenuItemInput &input);

// ---- answers ----

// The theme's metric; the constant table of the Windows theme.
uint16_t TQWin32ThemeMetric(uint32_t metric);
// The theme level: 0 before Windows 5.0, 2 for 5.x, 3 from 6.0.
uint16_t TQWin32ThemeLevel(uint32_t version);
// The menu colours' fall-backs, indexes 0 to 3; null for others.
const char *TQWin32MenuColorDefault(uint32_t index);

// The system colour (COLOR_... number) of a control's default colour,
// kTQWin32ColorWhite for white, or -1 when the role has none.
constexpr int32_t kTQWin32ColorWhite = -2;
int32_t TQWin32ControlColorIndex(int32_t theme_class, int32_t state, int32_t role);

// Which non-client font a control's default comes from.
enum class TQWin32ControlFontSource
{
    kMenu,
    kStatus,
    kMessage,
};
TQWin32ControlFontSource TQWin32ControlFontSourceOf(int32_t theme_class);
// The size of a non-client font of the height at the DPI.
int32_t TQWin32ControlFontSize(int32_t lf_height, uint32_t horizontal_dpi, uint32_t vertical_dpi);
// Without metrics: the face and size of the version.
const char *TQWin32ControlFontFace(uint32_t version);
int32_t TQWin32ControlFontFallbackSize(uint32_t version);
