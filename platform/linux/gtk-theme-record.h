// What the GTK theme hands to a drawing context: one widget kind to paint
// at one size and state, and where the picture goes. Display lists copy it
// byte for byte, so it holds no owned pointers.
#pragma once

#include <cstdint>

struct TQGtkWidgetState
{
    uint8_t active;
    uint8_t focused;
    uint8_t inHover;
    uint8_t disabled;
    uint8_t isDefault;
    uint8_t canDefault;
    int32_t curPos;
    int32_t maxPos;
};
static_assert(sizeof(TQGtkWidgetState) == 16, "the state travels whole");

// The GDK rectangle the painters work with.
struct TQGtkRect
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

struct TQThemeDrawInfo
{
    // A TQGtkWidgetKind.
    uint32_t kind;
    void *drawing_handle;
    TQGtkRect paint;
    TQGtkRect clip;
    TQGtkWidgetState state;
    // Meaning per kind.
    uint32_t flags;
    int16_t x;
    int16_t y;
    uint16_t width;
    uint16_t height;
};
typedef TQThemeDrawInfo TQThemeDrawRecord;

// Writes the set state bytes to standard error, for debugging.
void TQGtkDumpWidgetState(const TQGtkWidgetState &state);
