// What a control hands to the theme when it asks for a native widget's
// parts, hit tests or drawing.
#pragma once

#include <cstdint>

// State bits of TQThemeWidgetInfo::state.
enum : uint32_t
{
    kTQThemeStateDisabled = 0x01,
    kTQThemeStatePressed = 0x02,
    // Checked for check boxes and radio buttons, selected for tabs.
    kTQThemeStateChecked = 0x04,
    kTQThemeStateDefault = 0x08,
    kTQThemeStateHover = 0x10,
    kTQThemeStateFocused = 0x20,
};

// Attribute bits of TQThemeWidgetInfo::attributes.
enum : uint32_t
{
    kTQThemeAttributeVertical = 0x4000,
    kTQThemeAttributeFirstTab = 0x8000,
    kTQThemeAttributeTabsTop = 1u << 17,
    kTQThemeAttributeTabsBottom = 1u << 18,
    kTQThemeAttributeTabsLeft = 1u << 19,
    kTQThemeAttributeTabsRight = 1u << 20,
};

// Parts of a widget, as pressed or asked for.
enum : uint32_t
{
    kTQThemePartNone = 0,
    kTQThemePartWhole = 1,
    kTQThemePartStartArrow = 2,
    kTQThemePartEndArrow = 3,
    kTQThemePartTrackBefore = 4,
    kTQThemePartTrackAfter = 5,
    kTQThemePartThumb = 6,
    kTQThemePartDropdownButton = 7,
    kTQThemePartDropdownField = 8,
};

enum : int32_t
{
    kTQThemeDataNone = 0,
    kTQThemeDataScrollbar = 1,
    kTQThemeDataTabPane = 2,
};

struct TQThemeScrollbarData
{
    double startValue;
    double thumbPosition;
    double endValue;
    double thumbSize;
};

// The span of the selected tab along the pane's edge.
struct TQThemeTabPaneData
{
    int32_t gapStart;
    int32_t gapWidth;
};

struct TQThemeWidgetInfo
{
    uint32_t type;
    uint32_t state;
    uint32_t attributes;
    uint32_t part;
    int32_t dataKind;
    // Named by dataKind; range controls may write back into it.
    void *data;
    uint32_t extra;
};
