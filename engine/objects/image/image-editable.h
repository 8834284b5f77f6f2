// The representation an image takes while it is painted on: one canvas of
// premultiplied pixels the paint tools draw into, one rectangular selection
// that can be lifted, moved, flipped and turned, and one level of undo.
// Drawings of the image wrap the live canvas, so they always show it.
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/formats/image-rep.h"
#include "engine/runtime/colour.h"
#include "engine/runtime/geometry.h"

#include <cstdint>

class TQDrawContext;
class TQImage;
class TQObjectHandle;
class TQStack;

// Bytes one canvas may take: larger pictures are refused, never wrapped.
constexpr uint64_t kTQImageEditableByteBudget = uint64_t(256) << 20;
[[nodiscard]] bool TQImageEditableSizeIsAcceptable(uint64_t width, uint64_t height);

// State bits of the representation.
constexpr uint32_t kTQEditableFloating = 0x2000;
constexpr uint32_t kTQEditableDragging = 0x8000;
constexpr uint32_t kTQEditableTracking = 0x20000;
constexpr uint32_t kTQEditableSelection = 0x40000;
constexpr uint32_t kTQEditableChanged = 0x400000;

// Tool codes the paint tools read.
enum : uint32_t
{
    kTQToolCodeBrush = 2,
    kTQToolCodeBucket = 3,
    kTQToolCodeCurve = 5,
    kTQToolCodeDropper = 6,
    kTQToolCodeEraser = 7,
    kTQToolCodeHelp = 10,
    kTQToolCodeImage = 11,
    kTQToolCodeLine = 13,
    kTQToolCodeOval = 14,
    kTQToolCodePencil = 15,
    kTQToolCodePolygon = 17,
    kTQToolCodeRectangle = 18,
    kTQToolCodeRegularPolygon = 19,
    kTQToolCodeRoundRect = 20,
    kTQToolCodeSelect = 24,
    kTQToolCodeSpray = 25,
};

// The image whose selection is active and the image being painted; either
// may be null or dangling.
extern TQObjectHandle *g_selected_image;
extern TQObjectHandle *g_edited_image;
// The tool to go back to when the select tool was forced on; 0 for none.
extern uint32_t g_paint_saved_tool;
// Set while a script simulates a drag: no backing copies, no marching ants.
extern bool g_paint_scripted_drag;
// The marching ants' dash offset, advanced by the image's timer.
extern int8_t g_marching_ants_phase;
// Magnifier pixels per picture pixel in magnify mode.
extern uint16_t g_magnify_factor;
// The colour of the screen pixel at a point of the stack's window (the
// screen without one): into r_color when given, else it becomes the brush's
// colour with control down or the pen's. False when the screen gave none.
bool TQImagePickScreenColor(TQStack *stack, int16_t x, int16_t y, TQColor *r_color);
// Engine close: the handles of painted and magnified images go.
void TQImageEditingFinalize();
// The slot retains the handle (null allowed) and releases what it held.
void TQImageHandleAssign(TQObjectHandle *&x_slot, TQObjectHandle *handle);


class TQImageRepEditable : public TQImageRep
{
public:
    // The canvas is a copy of the bitmap, whose colours are premultiplied;
    // false for a size beyond the budget or no memory.
    [[nodiscard]] static bool create(TQImage *image, const TQImageBitmap *bitmap, TQImageRepEditable *&r_rep);
    ~TQImageRepEditable() override;

    uint32_t getType() override { return kTQImageRepEditable; }
    uint32_t getCompressionKind() override { return 0; }
    uint32_t getFrameCount() override { return 1; }
    [[nodiscard]] bool getFrameDuration(uint32_t index, uint32_t &r_duration) override;
    [[nodiscard]] bool lockBitmapFrame(uint32_t index, float density, TQImageBitmap *&r_bitmap) override;
    void unlockBitmapFrame(uint32_t index, TQImageBitmap *bitmap) override;
    [[nodiscard]] bool lockImageFrame(uint32_t index, float density, TQImageFrame &r_frame) override;
    void unlockImageFrame(uint32_t index, TQImageFrame &frame) override;
    [[nodiscard]] bool getGeometry(uint32_t &r_width, uint32_t &r_height) override;
    [[nodiscard]] bool getMetadata(TQImageMetadata &r_metadata) override;
    [[nodiscard]] bool isLocked() override { return m_recording_undo; }

    const TQImageBitmap *getCanvas() const { return m_canvas; }
    uint32_t getState() const { return m_state; }
    const TQRectangle &getSelection() const { return m_selection; }
    // The image lets go: nothing may call back into it afterwards.
    void detachImage() { m_image = nullptr; }

    // ---- selection, undo, whole canvas ----
    // The floating bitmap, else the selected area, else the canvas, with
    // premultiplied colours.
    [[nodiscard]] bool copySelection(TQImageBitmap *&r_bitmap);
    bool hasSelection() const { return (m_state & kTQEditableSelection) != 0; }
    // The floating bitmap, else the selected area, else the whole canvas,
    // to transparent.
    void clearSelection();
    void stampSelection();
    void pickUpSelection(bool copy);
    void endSelection();
    void selectAll();
    void flipSelection(bool horizontal);
    [[nodiscard]] bool rotateSelection(int32_t angle);
    [[nodiscard]] bool pasteBitmap(const TQImageBitmap *bitmap);
    // False while a gesture tracks the pointer.
    bool swapUndo();
    void dropUndo();
    // The image moved or was resized: the canvas follows its corner.
    void setOrigin(const TQRectangle &rect);
    void trimToContent();
    void drawSelection(TQDrawContext *context);
    // Records the undo entry of a paint step and keeps the canvas as it was.
    void recordUndoStep();

    // ---- gestures (card coordinates) ----
    bool mouseDown(uint16_t button);
    bool mouseMove(int16_t x, int16_t y);
    bool mouseUp(uint16_t button);
    bool doubleClick(uint16_t button);
    bool isEndingPolygon(uint16_t button);
    void cancelGesture();

private:
    TQImageRepEditable() = default;

    uint32_t tool() const;
    TQRectangle toCard(const TQRectangle &rect) const;
    void redraw(const TQRectangle &card_rect);
    void redrawAll();
    void canvasChanged();
    void replaceCanvas(TQImageBitmap *canvas);
    void forceSelectTool();
    void startAntsTimer(uint32_t delay);

    void beginGesture();
    void continueGesture();
    void endGesture();
    void endPolygon();
    void drawPointList();
    [[nodiscard]] bool addPoint(int16_t x, int16_t y);
    [[nodiscard]] bool makeMask();
    void freeMask();
    TQRectangle stampLine(uint32_t which, int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool single);
    void paintThroughMask(bool erase, const TQRectangle &area);
    TQRectangle pencilStep();
    void shapeStart();
    TQRectangle shapeStep(bool centring);
    void restoreFromBacking(const TQRectangle &canvas_rect);
    TQRectangle constrainShape(bool line, bool centring, int16_t &r_start_x, int16_t &r_start_y);
    void bucketFill();
    void selectPress();
    void selectMove();

    TQImage *m_image = nullptr;
    TQImageBitmap *m_canvas = nullptr;
    TQImageBitmap *m_lent = nullptr;
    TQImageBitmap *m_floating = nullptr;
    TQImageBitmap *m_undo = nullptr;
    TQImageBitmap *m_backing = nullptr;
    // 8-bit coverage the size of the canvas, rows padded to 4 bytes.
    uint8_t *m_mask = nullptr;
    uint32_t m_mask_stride = 0;
    int16_t m_origin_x = 0;
    int16_t m_origin_y = 0;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
    TQRectangle m_selection = {0, 0, 0, 0};
    uint32_t m_state = 0;
    int16_t m_pointer_x = 0;
    int16_t m_pointer_y = 0;
    int16_t m_anchor_x = 0;
    int16_t m_anchor_y = 0;
    bool m_recording_undo = false;
    // The gesture's own state: the erase flag, the shape preview's area,
    // the points of a curve or polygon and the button that began it.
    bool m_erasing = false;
    TQRectangle m_shape = {0, 0, 0, 0};
    TQPoint *m_points = nullptr;
    uint16_t m_point_count = 0;
    uint16_t m_point_capacity = 0;
    uint16_t m_polygon_button = 0;
};
