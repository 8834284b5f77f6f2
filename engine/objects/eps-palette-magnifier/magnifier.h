// The control that shows an enlarged view of the image in magnify mode and
// forwards its drawing and mouse events to that image. Without an image in
// magnify mode it draws nothing and answers false to every event.
#pragma once

#include "engine/objects/control/control.h"
#include "engine/objects/object/object-properties.h"

#include <cstdint>

// What the magnifier asks of the image in magnify mode. The image object
// installs it; until then there is no magnified image.
struct TQMagnifierImageSeam
{
    // Whether an image is in magnify mode.
    bool (*has_image)();
    void (*draw)(TQDrawContext *context, const TQRectangle &dirty);
    bool (*mouse_move)(int16_t x, int16_t y);
    bool (*mouse_down)(uint16_t button);
    bool (*mouse_up)(uint16_t button);
    bool (*double_down)(uint16_t button);
    bool (*double_up)(uint16_t button);
    // Leaves magnify mode, the magnify palette staying open.
    void (*end_magnify)();
    // The cursor of the image stack's current tool goes to the stack.
    void (*take_tool_cursor)(TQObject *magnifier_stack);
};

// A null seam: no image in magnify mode.
void TQMagnifierSetImageSeam(const TQMagnifierImageSeam *seam);

// The open magnifier that the image updates, or null.
extern TQObjectHandle *TQCurrentMagnifier;

class TQMagnifier : public TQControl
{
public:
    TQMagnifier() = default;
    TQMagnifier(const TQMagnifier &source) : TQControl(source) {}
    ~TQMagnifier() override;

    int32_t getType() const override { return kTQObjectTypeMagnifier; }
    TQControl *clone(bool place, uint32_t creation_code, bool hidden) override;
    uint32_t saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version) override;
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override;
    void open() override;
    void close() override;
    bool focusNext(bool) override { return false; }
    bool focusPrevious(bool) override { return false; }
    bool mouseMove(int16_t x, int16_t y) override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool release) override;
    void draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite) override;
    // The pointer left: the next entry takes the tool cursor again.
    void mouseLeft() { m_cursor_set = false; }
    bool mouseDoubleDown(uint16_t button) override;
    bool mouseDoubleUp(uint16_t button) override;
    bool isCursorSet() const { return m_cursor_set; }

private:
    bool m_cursor_set = false;
};
