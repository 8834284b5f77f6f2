// The control that shows the built-in colour palette as a grid of cells and
// remembers the colour last clicked.
#pragma once

#include "engine/objects/control/control.h"
#include "engine/objects/object/object-properties.h"

#include <cstdint>

class TQColorPalette : public TQControl
{
public:
    TQColorPalette() = default;
    // The choice is not copied.
    TQColorPalette(const TQColorPalette &source) : TQControl(source) {}

    int32_t getType() const override { return kTQObjectTypeColorPalette; }
    const char *getTypeName() const override { return "colorPalette"; }
    TQControl *clone(bool place, uint32_t creation_code, bool hidden) override;
    bool countObjects(int32_t type, TQObject *stop_at, uint32_t &x_count) override;
    uint32_t saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version) override;
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override;
    bool mouseMove(int16_t x, int16_t y) override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool release) override;
    void draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite) override;

    // 0xFF000000 | red | green << 8 | blue << 16, 0 when nothing was chosen.
    uint32_t getSelectedColor() const { return m_selected; }
    // Rows and columns for a screen depth.
    static void getGrid(uint16_t depth, uint32_t &r_rows, uint32_t &r_columns);
    // The palette entry in the packed form.
    static uint32_t packedEntry(uint32_t index);

private:
    uint32_t m_selected = 0;
};
