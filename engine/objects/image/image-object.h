// The control that shows a picture on a card. It owns one reference-counted
// representation (file bytes, the stored run-length form, vector data, a
// file reference), stores it in its record of tag 14 and exposes it to
// scripts through the image properties.
#pragma once

#include "engine/objects/control/control.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/formats/image-compressed.h"
#include "engine/objects/image/image-users.h"

#include <cstdint>

class TQExecContext;
class TQImageRep;
class TQImageRepEditable;
struct TQCursor;
struct TQPropertyTable;

// Flag-word bits of images.
constexpr uint32_t kTQImageFlagDontDither = 0x4000;
constexpr uint32_t kTQImageFlagPixelWords = 0x8000;
constexpr uint32_t kTQImageFlagFileReference = 0x10000;
constexpr uint32_t kTQImageFlagGIF = 0x20000;
constexpr uint32_t kTQImageFlagJPEG = 0x40000;
constexpr uint32_t kTQImageFlagPNG = 0x60000;
constexpr uint32_t kTQImageFlagNoBlackInTable = 0x80000;
constexpr uint32_t kTQImageFlagRepeatCountStored = 0x100000;
constexpr uint32_t kTQImageFlagPalindromeFrames = 0x200000;
constexpr uint32_t kTQImageFlagVector = 0x400000;
constexpr uint32_t kTQImageFlagPixelSizeStored = 0x800000;
constexpr uint32_t kTQImageFlagAlwaysBuffer = 0x1000000;
constexpr uint32_t kTQImageFlagConstantMask = 0x2000000;
constexpr uint32_t kTQImageFlagAngleStored = 0x4000000;
// The stored kind, with the pixel-word bit, and what a new representation
// clears.
constexpr uint32_t kTQImageFlagKindMask = 0x460000;
constexpr uint32_t kTQImageFlagStoredMask = 0x468000;
constexpr uint32_t kTQImageFlagRepChangeMask = 0x4F8000;

// State-word bits of images.
constexpr uint32_t kTQImageStateMagnify = 0x4000;
constexpr uint32_t kTQImageStateSelection = 0x40000;
constexpr uint32_t kTQImageStateResizeDrag = 0x400000;
constexpr uint32_t kTQImageStateBackwards = 0x1000000;
constexpr uint32_t kTQImageStateAnimationArmed = 0x2000000;

// The paint-compression setting ("paintcompression"): 4 gif, 5 jpeg, 6 rle,
// 7 png, the form painted bitmaps are stored in.
extern int32_t g_image_paint_compression;

// A centre rectangle that is none.
constexpr TQRectangle kTQImageNoCenterRect = {-32768, -32768, 65535, 65535};

class TQImage : public TQControl
{
public:
    TQImage();
    TQImage(const TQImage &source);
    ~TQImage() override;

    int32_t getType() const override { return kTQObjectTypeImage; }
    const char *getTypeName() const override { return "image"; }
    bool visitSelf(TQObjectVisitor *visitor) override { return visitor->onImage(this); }
    const TQPropertyTable *getPropertyTable() const override;
    void close() override;
    TQControl *clone(bool place, uint32_t creation_code, bool hidden) override;
    bool hitTest(TQRectangle rect) override;
    bool updateFont(TQFont *, bool) override { return false; }
    bool recordCarriesColorTable() const override { return true; }
    void draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite) override;
    void timer(TQNameRef message, TQParameter *parameters) override;

    // ---- the stored record ----
    uint32_t saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version) override;
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override;
    uint32_t saveExtendedData(TQObjectOutputStream &stream, TQObject *part, uint32_t version) override;
    uint32_t loadExtendedDataIfPresent(TQObjectInputStream &stream, uint32_t version, uint32_t remaining) override;

    // ---- the representation ----
    TQImageRep *getRepresentation() const { return m_rep; }
    // Retains the new one (null allowed) and releases the old.
    void setRepresentation(TQImageRep *rep);
    // The record stays the caller's.
    [[nodiscard]] bool setCompressedBitmap(const TQImageCompressed *record);
    [[nodiscard]] bool setBitmap(const TQImageBitmap *bitmap, bool resize);
    [[nodiscard]] bool setEncodedData(const uint8_t *bytes, uint32_t length);
    // An empty name drops the picture; false when a non-empty name gave no
    // representation.
    bool setFileName(TQStringRef name);
    TQStringRef getFileName() const { return m_file_name; }
    // After new content: the control takes the picture's size about its
    // centre unless lockLoc is set, and a multi-frame picture is armed.
    void applyNewGeometry();
    // The dragged size, else the picture's, else the control's.
    void getGeometry(uint32_t &r_width, uint32_t &r_height) const;
    [[nodiscard]] bool getRepGeometry(uint32_t &r_width, uint32_t &r_height) const;
    uint32_t getCompressionKind() const;
    uint32_t getFrameCount() const;
    bool isLocked() const;
    void stopAnimation();

    // The current frame at the control's size, unpremultiplied; the caller
    // destroys it.
    [[nodiscard]] bool copyRenderedBitmap(TQImageBitmap *&r_bitmap);
    // The stored bytes as the text property gives them.
    [[nodiscard]] bool copyStoredBytes(TQDataRef &r_data);
    uint32_t getStoredSize() const;

    // ---- fields the properties read and set ----
    int16_t getHotX() const { return m_hot_x; }
    int16_t getHotY() const { return m_hot_y; }
    void setHotSpot(int32_t x, int32_t y);
    uint16_t getAngle() const { return m_angle; }
    void setAngle(int32_t angle);
    int16_t getCurrentFrame() const { return m_current_frame; }
    void setCurrentFrame(int32_t index);
    int16_t getRepeatCount() const { return m_repeat_count; }
    void setRepeatCount(int16_t count);
    uint8_t getResizeQuality() const { return m_resize_quality; }
    void setResizeQuality(uint8_t quality) { m_resize_quality = quality; }
    const TQRectangle &getCenterRect() const { return m_center_rect; }
    bool hasCenterRect() const { return m_center_rect.x != -32768; }
    void setCenterRect(const TQRectangle *rect);
    // Buttons and fields that show the picture register when they draw it;
    // each change (and the deletion) tells them, so that they redraw.
    void addUser(TQObject *user) override { m_users.bringToFront(user); }
    const TQObjectMRUList &getUsers() const { return m_users; }
    void notifyUsers(bool deleting);
    // No entry of the object's colour table is black (all channels 0).
    bool hasNoBlackColor() const;

    // ---- drawing and animation ----
    // Draws the current frame so that the shown picture's point (src_x,
    // src_y) lands at (dst_x, dst_y), scaled from the source to the
    // destination size.
    void drawFrame(TQDrawContext *context, int32_t src_x, int32_t src_y, uint32_t src_width, uint32_t src_height,
                   int32_t dst_x, int32_t dst_y, uint32_t dst_width, uint32_t dst_height);
    // Stippled in the background colour: a picture named but not shown.
    void drawPlaceholder(TQDrawContext *context, const TQRectangle &rect);
    // Icons: centred on a point, or placed in a rectangle by a button
    // gravity (0..12, "resize" and both aspect forms stretch).
    void drawCentered(TQDrawContext *context, int32_t x, int32_t y, bool highlighted);
    void drawInRect(TQDrawContext *context, const TQRectangle &rect, uint32_t gravity);
    // The display transform from the picture to the control's rectangle:
    // angle, flips and scaling.
    void updateTransform();
    bool hasTransform() const { return m_has_transform; }
    const TQGAffineTransform &getTransform() const { return m_transform; }
    // One step of the animation, turning at the ends with palindromeFrames.
    void advanceFrame();
    int16_t getRepeatsLeft() const { return m_repeats_left; }

    // ---- geometry edits on the stored picture ----
    // A file reference only toggles its display flip.
    [[nodiscard]] bool flip(bool horizontal);
    // The turned current frame becomes the picture, about the old centre.
    [[nodiscard]] bool rotate(int32_t angle);
    // The picture becomes the part of the shown image under the rectangle
    // (a width or height of 0 counts as 1), which the control then covers.
    [[nodiscard]] bool crop(const TQRectangle &rect);
    // Decodes the current frame in advance.
    void prefetch();

    // ---- painting and magnify (image-editing.cpp) ----
    bool mouseMove(int16_t x, int16_t y) override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool release) override;
    bool mouseDoubleDown(uint16_t button) override;
    bool mouseDoubleUp(uint16_t button) override;
    void undo(TQUndoRecord *record) override;
    void freeUndo(TQUndoRecord *record) override;
    // The handles change in the magnifier too while it shows the picture.
    void select() override;
    void deselect() override;
    // The editable representation, or null.
    TQImageRepEditable *getEditable() const;
    bool isEditable() const { return getEditable() != nullptr; }
    // False for a file reference or a canvas beyond the budget.
    [[nodiscard]] bool makeEditable();
    void beginPaint(uint16_t button);
    // A painted canvas goes back to stored form: run-length, or the paint
    // compression where alpha is partial.
    void storeEditedBitmap();
    void commitFloatingSelection();
    void cancelPaintGesture();
    void setRectAndRedraw(const TQRectangle &rect);
    void redrawRect(const TQRectangle &rect);
    // "internal" ticks of a selection's ants and "internal2" of magnify;
    // false for any other message.
    bool editingTimer(TQNameRef message);
    void beginMagnify(int16_t x, int16_t y);
    void endMagnify(bool close_palette);
    void drawMagnifyFrame(TQDrawContext *context);
    void drawMagnified(TQDrawContext *context, const TQRectangle &dirty);
    void redrawMagnified(const TQRectangle &rect);
    bool magnifierMouseMove(int16_t x, int16_t y);
    bool magnifierMouseDown(uint16_t button);
    bool magnifierMouseUp(uint16_t button);
    bool magnifierDoubleDown(uint16_t button);
    bool magnifierDoubleUp(uint16_t button);
    // The part of the control the picture covers and where in the picture
    // it starts, by the align bits, for a picture not scaled to the control.
    void getDrawnPart(TQRectangle &r_destination, int32_t &r_source_x, int32_t &r_source_y) const;
    // The picture becomes the part the control shows of it, unscaled: the
    // end of a cropping resize drag.
    [[nodiscard]] bool cropToShownPart();
    // ---- clipboard, cursors and patterns ----
    // The picture as other programs take it: PNG, GIF or JPEG bytes as
    // stored, else the current frame as PNG. False for a file reference or
    // an image without a picture.
    [[nodiscard]] bool copyClipboardData(TQDataRef &r_data);
    // The edit commands on the picture: a painted one gives its selection
    // (or all of it) as PNG; cut, clear, select all and paste make it
    // editable first and are false when it cannot be (a file reference).
    bool copyImage();
    bool cutImage();
    bool clearImage();
    bool selectAll();
    // The source's current frame, as shown, becomes a floating selection.
    bool pasteImage(TQImage *source);
    // The current frame at the shown size as a cursor within the driver's
    // limits; null when there is none.
    TQCursor *createCursor();
    // Frame 0 as the graphics library draws it (premultiplied).
    [[nodiscard]] bool copyFirstFrameImage(TQGImageRef &r_image);
    // The image becomes the shape and cursor of the brush, spray or eraser
    // (the property's id); one without a frame 0 changes nothing.
    void setAsToolCursor(uint32_t property);
    // The image becomes the script's cursor, or the default cursor.
    void setAsCursor(bool default_cursor);
    // A fill pattern of the picture as shown (a clear one of the control's
    // size without a picture).
    [[nodiscard]] bool createPattern(TQPattern *&r_pattern) override;

    // ---- the representation drawn ----
    // "best" quality without rotation draws from a copy resampled once to
    // the control's size (kept while size, flips and source stay), without a
    // transform; otherwise the representation with the display transform.
    void getDrawRepresentation(TQImageRep *&r_rep, bool &r_has_transform, TQGAffineTransform &r_transform);
    // Hiding stops the animation (unless hidden images are buffered or
    // alwaysBuffer is set); showing a multi-frame picture starts it again.
    void setVisibleProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on) override;
    // The next "internal" frame step after the current frame's duration;
    // false when the duration cannot be read.
    bool scheduleFrameTimer();

private:
    void releaseSavedColors();
    // The representation's kind bits into the flag word.
    void setStoredKindFlags(uint32_t kind, bool pixel_words);
    uint32_t savePicture(TQFileHandle *handle, uint32_t version);
    uint32_t loadPicture(TQFileHandle *handle, uint32_t version);

    TQImageRep *m_rep = nullptr;
    TQObjectMRUList m_users;
    TQImageRep *m_resampled_rep = nullptr;
    uint32_t m_prepare_count = 0;
    TQRectangle m_center_rect = kTQImageNoCenterRect;
    uint8_t m_flip_bits = 0;
    bool m_has_transform = false;
    bool m_frame_timer_pending = false;
    TQGAffineTransform m_transform{1, 0, 0, 1, 0, 0};
    int16_t m_hot_x = 1;
    int16_t m_hot_y = 1;
    uint16_t m_angle = 0;
    int16_t m_current_frame = 0;
    int16_t m_repeat_count = 0;
    int16_t m_repeats_left = 0;
    uint8_t m_resize_quality = 0;
    TQStringRef m_file_name;
    // The object's own colours and patterns while its record carried a
    // picture's colour table in their place (extended block flag 4).
    TQObjectColorSet m_saved_colors{};
    bool m_has_saved_colors = false;
    // The picture's size when a cropping resize drag began.
    uint16_t m_drag_width = 0;
    uint16_t m_drag_height = 0;
};

// The engine's "bufferHiddenImages" setting, which images read.
void TQImageSetBufferHiddenSetting(const bool *buffer_hidden_images);

// The template image ("the templateImage").
extern TQImage *g_template_image;

// Sets an image's picture from bytes as its text property does
// (kTQExecErrorImageLocked while it is edited).
void TQImageSetContentData(TQExecContext &ctxt, TQImage *image, TQDataRef data);
// A put of a whole value into an image (mode 7, no chunk) replaces its
// picture; false, doing nothing, for any other put or object.
bool TQImagePutContent(TQExecContext &ctxt, TQObject *object, uint32_t chunk_type, uint32_t mode, TQValueRef value);

// Adds the image's picture to the clipboard (locked by the caller); false
// for any other object or when there is no picture to add.
class TQClipboard;
bool TQImageAddToClipboard(TQObject *object, TQClipboard &clipboard);

// The image being painted (the paint tools' target), or null.
TQImage *TQImageGetEdited();
// A new tool was chosen: a floating selection is put down unless the tool
// is the select tool, and no image is being painted any more.
void TQImageToolChanged(uint32_t tool);
// With an image being painted and a picture on the clipboard, the picture
// is pasted into it as a floating selection: true, whether or not it
// decoded. False when either is missing.
bool TQImagePasteClipboardIntoEdited();

// The representation of a local path for a stack: an absolute path as it is,
// a relative one beside the stack's file when that file exists, else as a
// script path. False when none results.
[[nodiscard]] bool TQImageRepCreateForFilePath(TQStringRef path, TQStack *stack, TQImageRep *&r_rep);

// A new image with no picture; null out of memory.
TQControl *TQImageCreate();
