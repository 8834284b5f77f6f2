// Drawing an image control through the drawing context, and the "internal"
// timer that steps multi-frame pictures.
#include "engine/objects/image/image-object.h"

#include "engine/objects/image/image-editable.h"

#include "engine/objects/image/formats/image-rep.h"
#include "engine/objects/image/formats/image-transform.h"
#include "engine/render/draw-context.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "graphics/geometry.h"
#include "graphics/paint.h"
#include "graphics/vector-drawing.h"

#include <algorithm>
#include <cmath>

namespace
{

TQGAffineTransform Identity()
{
    return TQGAffineTransformMakeIdentity();
}

// About the picture's centre, mirrored by the flip bits.
TQGAffineTransform FlipAbout(uint32_t width, uint32_t height, uint8_t flip_bits)
{
    // Moves the centre to the origin, mirrors there and moves back, so the picture stays in place.
    // In a 100 wide picture mirrored across, x = 10 goes to -40, then 40, then 90.
    float t_hw = float(width) / 2, t_hh = float(height) / 2;
    TQGAffineTransform t = TQGAffineTransformMakeTranslation(-t_hw, -t_hh);
    t = TQGAffineTransformPostScale(t, (flip_bits & 1) != 0 ? -1.0f : 1.0f, (flip_bits & 2) != 0 ? -1.0f : 1.0f);
    return TQGAffineTransformPostTranslate(t, t_hw, t_hh);
}

bool IsInternal(TQNameRef message)
{
    return TQStringIsEqualToCString(TQNameGetString(message), "internal", kTQStringCompareCaseless);
}

}  // namespace

// Works out how the picture's own coordinates map onto the control's rectangle, measured from its
// top left corner. m_transform counts only while m_has_transform is true; when no transform is
// needed the old matrix is left in place and must not be read.
void TQImage::updateTransform()
{
    uint32_t t_width = 0, t_height = 0;
    // A picture without a usable size is treated as having the rectangle's size, so the scaling at
    // the end has no zero to divide by.
    if (!getRepGeometry(t_width, t_height) || t_width == 0 || t_height == 0)
        t_width = getRect().width, t_height = getRect().height;
    TQRectangle t_rect = getRect();
    if (m_angle != 0)
    {
        // Turned about the picture's centre into its rotated bounds, which
        // the rectangle then covers (it has that size unless locked).
        uint32_t t_turned_width = 0, t_turned_height = 0;
        TQImageRotatedSize(t_width, t_height, m_angle, t_turned_width, t_turned_height);
        TQGAffineTransform t = TQGAffineTransformMakeTranslation(-float(t_width) / 2, -float(t_height) / 2);
        t = TQGAffineTransformPostRotate(t, -float(m_angle));
        // The mirroring comes after the turn, so it flips the picture as already turned, about the
        // same centre.
        if ((m_flip_bits & 3) != 0)
            t = TQGAffineTransformPostScale(t, (m_flip_bits & 1) != 0 ? -1.0f : 1.0f,
                                            (m_flip_bits & 2) != 0 ? -1.0f : 1.0f);
        t = TQGAffineTransformPostTranslate(t, float(t_turned_width) / 2, float(t_turned_height) / 2);
        // Scales only when the rectangle differs from the turned bounds. The zero tests guard the
        // divisions.
        if (t_turned_width != 0 && t_turned_height != 0 &&
            (t_rect.width != t_turned_width || t_rect.height != t_turned_height))
            t = TQGAffineTransformPostScale(t, float(t_rect.width) / float(t_turned_width),
                                            float(t_rect.height) / float(t_turned_height));
        m_transform = t;
        m_has_transform = true;
        return;
    }
    bool t_same_size = t_rect.width == t_width && t_rect.height == t_height;
    if (t_same_size && (m_flip_bits & 3) == 0)
    {
        m_has_transform = false;
        return;
    }
    // The flip uses the picture's own size and so must come before scaling. A 100 wide picture
    // mirrored into a 200 wide rectangle takes x = 10 to 90 and then to 180.
    TQGAffineTransform t = (m_flip_bits & 3) != 0 ? FlipAbout(t_width, t_height, m_flip_bits) : Identity();
    if (!t_same_size)
        t = TQGAffineTransformPostScale(t, float(t_rect.width) / float(t_width), float(t_rect.height) / float(t_height));
    m_transform = t;
    m_has_transform = true;
}

// Draws the picture, then the selection, border and magnify frame over it. An isolated draw sets
// no ink or opacity and opens no layer; a sprite draw leaves ink and opacity to the caller but may
// still open a layer.
void TQImage::draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite)
{
    uint32_t t_flags = getFlags();
    TQRectangle t_rect = getRect();
    bool t_layer = false;
    if (!isolated)
    {
        if (!sprite)
        {
            context->setInk(getInk());
            // Opacity is kept as a percentage while the context takes 0 to 255, so 50 becomes 127.
            context->setOpacity(uint8_t(getOpacity() * 255 / 100));
        }
        bool t_vector = m_rep != nullptr && m_rep->getType() == kTQImageRepVector;
        if (getBitmapEffects() != nullptr)
        {
            // When the effects layer can't begin, nothing is drawn and no endLayer is owed.
            if (!context->beginLayerWithEffects(*getBitmapEffects(), t_rect))
                return;
            // The clip is set after the layer has begun, so that it applies inside it.
            context->setClip(dirty);
            t_layer = true;
        }
        else if ((t_flags & kTQObjectFlagShowBorder) != 0 || (getState() & kTQObjectStateFocused) != 0 || t_vector)
        {
            // With a border, focus or vector drawing, several drawing steps may overlap. The layer
            // gathers them so that ink and opacity act on the result as a whole.
            context->beginLayer(false);
            t_layer = true;
        }
    }

    TQRectangle t_clip = TQRectangleIntersect(dirty, t_rect);
    // The source is the same area measured from the control's corner: with the control at x 10 and
    // the clip at x 30, the source starts at 20. Source and destination sizes match, so drawFrame
    // adds no scaling.
    if (t_clip.width != 0 && t_clip.height != 0)
        drawFrame(context, t_clip.x - t_rect.x, t_clip.y - t_rect.y, t_clip.width, t_clip.height, t_clip.x, t_clip.y,
                  t_clip.width, t_clip.height);
    if (TQImageRepEditable *t_editable = getEditable())
        t_editable->drawSelection(context);

    if ((t_flags & kTQObjectFlagShowBorder) != 0)
    {
        if ((t_flags & kTQObjectFlagThreeD) != 0)
            draw3DBorder(context, t_rect, 0, getBorderWidth());
        else
            drawBorder(context, t_rect, getBorderWidth());
    }
    drawMagnifyFrame(context);
    // Ends only a layer that was begun above, keeping begin and end paired.
    if (!isolated && t_layer)
        context->endLayer();
}

// Chooses between the picture with its transform and a cached copy already resampled to the
// control's size. The returned representation is borrowed: m_rep and m_resampled_rep stay with the
// image, and the cached one lasts until it is replaced.
void TQImage::getDrawRepresentation(TQImageRep *&r_rep, bool &r_has_transform, TQGAffineTransform &r_transform)
{
    // The plain picture is the answer unless everything below succeeds, so each early return
    // leaves usable outputs.
    r_rep = m_rep;
    r_has_transform = m_has_transform;
    r_transform = m_transform;
    constexpr uint8_t kResizeQualityBest = 2;
    // Resampling serves only pure scaling and mirroring at best quality. A turned picture has
    // non-zero b or c and keeps its transform, as does one with a centre rectangle.
    if (m_rep == nullptr || !m_has_transform || m_transform.b != 0 || m_transform.c != 0 ||
        m_resize_quality != kResizeQualityBest || hasCenterRect())
        return;
    const uint32_t t_width = getRect().width, t_height = getRect().height;
    // Mirrored whatever the scale: a mirrored picture has a negative factor.
    const bool t_mirror_x = m_transform.a < 0, t_mirror_y = m_transform.d < 0;
    if (t_width == 0 || t_height == 0)
        return;
    // The copy is reused until the size, the mirroring or the source picture changes.
    if (m_resampled_rep == nullptr ||
        !TQImageRepResampledMatches(m_resampled_rep, t_width, t_height, t_mirror_x, t_mirror_y, m_rep))
    {
        TQImageRep *t_resampled = nullptr;
        if (!TQImageRepCreateResampled(t_width, t_height, t_mirror_x, t_mirror_y, m_rep, t_resampled))
            return;
        // The old copy is released only after its replacement was made, so a failure keeps the
        // cache intact and draws the plain picture.
        TQImageRepRelease(m_resampled_rep);
        m_resampled_rep = t_resampled;
    }
    r_rep = m_resampled_rep;
    // The copy already has the final size and mirroring; keeping the transform would apply them
    // twice.
    r_has_transform = false;
    r_transform = Identity();
}

// Leaves the context with a white background and a solid fill, whatever it had before.
void TQImage::drawPlaceholder(TQDrawContext *context, const TQRectangle &rect)
{
    setDrawColor(context, 1, false, false, false);
    context->setBackground(context->getBlack());
    context->setFillStyle(kTQFillOpaqueStippled, nullptr, 0, 0);
    context->fillRect(rect, false);
    context->setBackground(context->getWhite());
    context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
}

// Maps a source area, given in the control's coordinates, onto a destination in the context's.
// Unequal sizes stretch the picture, which drawInRect relies on. It also starts the frame timer of
// a picture waiting for its first draw.
void TQImage::drawFrame(TQDrawContext *context, int32_t src_x, int32_t src_y, uint32_t src_width,
                        uint32_t src_height, int32_t dst_x, int32_t dst_y, uint32_t dst_width, uint32_t dst_height)
{
    TQRectangle t_destination{int16_t(dst_x), int16_t(dst_y), uint16_t(dst_width), uint16_t(dst_height)};
    if (m_rep == nullptr)
    {
        // A placeholder stands for a file that gave no picture; an image without a file name draws
        // nothing.
        if (!TQStringIsEmpty(m_file_name))
            drawPlaceholder(context, t_destination);
        return;
    }
    // During a resize drag the transform from before is kept rather than worked out again.
    if ((getState() & kTQImageStateResizeDrag) == 0)
        updateTransform();

    bool t_has_transform = m_has_transform;
    TQGAffineTransform t_transform = m_has_transform ? m_transform : Identity();
    // Drawing a 100 by 50 source into 200 by 50 adds a horizontal factor of 2. The zero tests
    // guard the divisions.
    bool t_rescaled = src_width != 0 && src_height != 0 && (src_width != dst_width || src_height != dst_height);
    if (t_rescaled)
    {
        t_transform = TQGAffineTransformPostScale(t_transform, float(dst_width) / float(src_width),
                                                  float(dst_height) / float(src_height));
        t_has_transform = true;
    }

    if (m_rep->getType() == kTQImageRepVector)
    {
        const uint8_t *t_bytes = nullptr;
        uint32_t t_length = 0;
        uint32_t t_width = 0, t_height = 0;
        TQGContext *t_gcontext = nullptr;
        // The context is locked last, so a failure in any of the three holds no lock and has
        // changed no state.
        if (!TQImageRepGetStoredBytes(m_rep, t_bytes, t_length) || !getRepGeometry(t_width, t_height) ||
            !context->lockGContext(t_gcontext))
            return;
        TQRectangle t_old_clip = context->getClip();
        // The whole drawing is rendered each time, so this clip is what confines it to the
        // destination. The old clip is put back at the end.
        if (dst_width != 0 && dst_height != 0)
            context->setClip(TQRectangleIntersect(t_old_clip, t_destination));
        TQGPaint *t_paint = nullptr;
        TQObjectColor t_colour;
        // The 16-bit colour parts become 0 to 1. Without a colour the paint stays null and is
        // passed on as such.
        if (getColor(1, t_colour))
            (void)TQGPaintCreateWithColor(t_colour.red / 65535.0f, t_colour.green / 65535.0f,
                                          t_colour.blue / 65535.0f, 1.0f, t_paint);
        TQGContextSave(t_gcontext);
        // Shifts the drawing so that the source corner lands on the destination corner: source 20
        // and destination 30 move it by 10.
        TQGContextConcatCTM(t_gcontext, TQGAffineTransformPostTranslate(t_transform, float(dst_x - src_x),
                                                                        float(dst_y - src_y)));
        TQGRectangle t_area{0, 0, float(t_width), float(t_height)};
        TQGDrawingRender(t_gcontext, t_bytes, t_length, t_area, t_area, t_paint);
        TQGContextRestore(t_gcontext);
        TQGPaintRelease(t_paint);
        context->unlockGContext(t_gcontext);
        context->setClip(t_old_clip);
    }
    else
    {
        // Printing keeps the picture itself for the printer to scale.
        TQImageRep *t_rep = m_rep;
        if (context->getType() != kTQDrawContextTypeDisplayList)
        {
            // This overwrites the transform built above, including any stretch to the destination,
            // so the stretch has to be added again after it. A display list skips the call and
            // keeps the first transform.
            getDrawRepresentation(t_rep, t_has_transform, t_transform);
            if (t_rescaled)
            {
                t_transform = TQGAffineTransformPostScale(t_has_transform ? t_transform : Identity(),
                                                          float(dst_width) / float(src_width),
                                                          float(dst_height) / float(src_height));
                t_has_transform = true;
            }
        }
        TQGAffineTransform t_device = context->getDeviceTransform();
        TQGAffineTransform t_combined =
            t_has_transform ? TQGAffineTransformConcat(t_device, t_transform) : t_device;
        // Estimates how many device pixels one picture unit covers, so that a fitting frame can be
        // picked. A device scale of 2 with the picture scaled by 1.5 gives 3. Taking absolute
        // values keeps mirroring from lowering the result.
        float t_density = std::max(std::fabs(t_combined.a) + std::fabs(t_combined.c),
                                   std::fabs(t_combined.b) + std::fabs(t_combined.d));
        // Written as a negation so that a NaN is caught along with zero.
        if (!(t_density > 0))
            t_density = 1.0f;
        uint32_t t_index = uint32_t(m_current_frame);
        TQImageFrame t_frame{};
        // The lock may be on the resampled copy, so the unlock below must name the same
        // representation, index and frame.
        if (!TQImageRepLockImageFrame(t_rep, t_index, t_density, t_frame))
        {
            drawPlaceholder(context, t_destination);
            return;
        }
        TQImageDescriptor t_image{};
        t_image.flags = t_has_transform ? kTQImageDescriptorHasTransform : 0;
        t_image.transform = t_has_transform ? t_transform : TQGAffineTransform{0, 0, 0, 0, 0, 0};
        t_image.filter = int32_t(TQImageResizeQualityToFilter(m_resize_quality));
        t_image.x_scale = t_frame.xScale;
        t_image.y_scale = t_frame.yScale;
        t_image.image = t_frame.image;
        // A display list also gets the file's own compressed bytes beside the decoded frame. For
        // other formats the compressed fields keep their zeros.
        if (context->getType() == kTQDrawContextTypeDisplayList && m_rep->getType() == kTQImageRepEncodedData)
        {
            const uint8_t *t_bytes = nullptr;
            uint32_t t_length = 0;
            uint32_t t_kind = m_rep->getCompressionKind();
            uint32_t t_source = t_kind == kTQImageFlagJPEG ? 3 : t_kind == kTQImageFlagPNG ? 1 : t_kind == kTQImageFlagGIF ? 2 : 0;
            if (t_source != 0 && TQImageRepGetStoredBytes(m_rep, t_bytes, t_length))
            {
                t_image.compressed_type = t_source;
                t_image.compressed_data = t_bytes;
                t_image.compressed_size = t_length;
            }
        }
        if (hasCenterRect())
        {
            // A centre rectangle rules out the resampled copy in getDrawRepresentation, so the two
            // don't meet here.
            t_image.flags |= kTQImageDescriptorHasCentre;
            t_image.centre = TQGRectangle{float(m_center_rect.x), float(m_center_rect.y), float(m_center_rect.width),
                                          float(m_center_rect.height)};
        }
        context->drawImage(t_image, int16_t(src_x), int16_t(src_y), uint16_t(src_width), uint16_t(src_height),
                           int16_t(dst_x), int16_t(dst_y));
        TQImageRepUnlockImageFrame(t_rep, t_index, t_frame);
    }

    // Reached only after a picture was drawn; the early returns above leave the state armed, so a
    // later draw can still start the animation.
    if ((getState() & kTQImageStateAnimationArmed) != 0)
    {
        // A second timer on top of a pending one would step the frames too fast.
        if (!m_frame_timer_pending)
            (void)scheduleFrameTimer();
        setState(false, kTQImageStateAnimationArmed);
    }
}

namespace
{

// Icons draw without the control's own decorations, in the image's ink and
// blend; the context and the object get their state back afterwards.
class IconDrawing
{
public:
    // The initialisers save the flags, state, ink and opacity before the body changes any of them.
    // The object must live until drawing is over, which is why the callers keep it as a named
    // local.
    IconDrawing(TQImage *image, TQDrawContext *context, bool highlighted)
        : m_image(image), m_context(context), m_flags(image->getFlags()), m_state(image->getState()),
          m_ink(context->getInk()), m_opacity(context->getOpacity())
    {
        (void)image->setFlag(false, kTQObjectFlagShowBorder);
        image->setState(false, 0x8 | kTQImageStateMagnify | kTQImageStateSelection);
        if (highlighted)
            image->setState(true, 0x80000);
        context->setInk(image->getInk());
        context->setOpacity(uint8_t(image->getOpacity() * 255 / 100));
    }
    // Clearing all bits before setting the saved ones makes the restore exact, undoing bits that
    // were added as well as bits that were removed.
    ~IconDrawing()
    {
        m_context->setInk(m_ink);
        m_context->setOpacity(m_opacity);
        (void)m_image->setFlag(false, ~0u);
        (void)m_image->setFlag(true, m_flags);
        m_image->setState(false, ~0u);
        m_image->setState(true, m_state);
    }
    // A copy would restore the saved values a second time, so copying is ruled out.
    IconDrawing(const IconDrawing &) = delete;
    IconDrawing &operator=(const IconDrawing &) = delete;

private:
    TQImage *m_image;
    TQDrawContext *m_context;
    uint32_t m_flags, m_state;
    uint8_t m_ink, m_opacity;
};

}  // namespace

void TQImage::drawCentered(TQDrawContext *context, int32_t x, int32_t y, bool highlighted)
{
    IconDrawing t_icon(this, context, highlighted);
    uint32_t t_width = getRect().width, t_height = getRect().height;
    // Here x and y name the centre. Halves are rounded down: a 33 wide icon at x = 100 starts at
    // 84.
    drawFrame(context, 0, 0, t_width, t_height, x - int32_t(t_width / 2), y - int32_t(t_height / 2), t_width,
              t_height);
}

void TQImage::drawInRect(TQDrawContext *context, const TQRectangle &rect, uint32_t gravity)
{
    IconDrawing t_icon(this, context, false);
    int32_t t_width = getRect().width, t_height = getRect().height;
    int32_t t_x = rect.x, t_y = rect.y, t_dst_width = t_width, t_dst_height = t_height;
    // Gravities 10 to 12 all fill the rectangle and ignore the picture's proportions; the others
    // keep its size and only place it.
    bool t_stretch = gravity >= 10 && gravity <= 12;
    // The first switch sets the horizontal place and the second the vertical one. Gravity 8 is
    // right and bottom: a 30 by 20 picture in a 100 by 80 rectangle at 0, 0 goes to 70, 60. A
    // picture larger than the rectangle overhangs it.
    switch (gravity)
    {
    case 2: case 4: case 9:
        t_x = rect.x + rect.width / 2 - t_width / 2;
        break;
    case 3: case 6: case 8:
        t_x = rect.x + rect.width - t_width;
        break;
    default:
        break;
    }
    switch (gravity)
    {
    case 2: case 5: case 6:
        break;
    case 4: case 7: case 8:
        t_y = rect.y + rect.height - t_height;
        break;
    default:
        t_y = rect.y + rect.height / 2 - t_height / 2;
        break;
    }
    // Replaces the place worked out above, and the differing sizes make drawFrame scale.
    if (t_stretch)
        t_x = rect.x, t_y = rect.y, t_dst_width = rect.width, t_dst_height = rect.height;
    drawFrame(context, 0, 0, uint32_t(t_width), uint32_t(t_height), t_x, t_y, uint32_t(t_dst_width),
              uint32_t(t_dst_height));
}

// Steps one frame in the current direction. A repeat is used up only when the step would run past
// either end.
void TQImage::advanceFrame()
{
    uint32_t t_count = getFrameCount();
    if (t_count < 2)
        return;
    bool t_backwards = (getState() & kTQImageStateBackwards) != 0;
    int32_t t_next = m_current_frame + (t_backwards ? -1 : 1);
    if (t_next < 0 || t_next >= int32_t(t_count))
    {
        // A negative count is left alone, so such a picture repeats without end.
        if (m_repeats_left > 0)
            m_repeats_left--;
        // When the repeats run out the picture stays on its last shown frame, and timer stops
        // scheduling.
        if (m_repeats_left == 0)
            return;
        if ((getFlags() & kTQImageFlagPalindromeFrames) != 0)
        {
            setState(!t_backwards, kTQImageStateBackwards);
            // The end frame isn't shown twice at a turn: four frames run 0 1 2 3 2 1 0 1. Each
            // turn uses one repeat, so there and back takes two.
            t_next = t_backwards ? 1 : int32_t(t_count) - 2;
        }
        else
            t_next = t_backwards ? int32_t(t_count) - 1 : 0;
    }
    setCurrentFrame(t_next);
}

// Editing timers are tried first, and messages other than "internal" go on to TQControl. Each
// "internal" message steps one frame and asks for the next, so the animation is a chain of single
// timers.
void TQImage::timer(TQNameRef message, TQParameter *parameters)
{
    if (editingTimer(message))
        return;
    if (!IsInternal(message))
    {
        TQControl::timer(message, parameters);
        return;
    }
    if ((getFlags() & kTQObjectFlagVisible) == 0 || m_repeats_left == 0 || m_rep == nullptr ||
        getFrameCount() < 2)
        return;
    // The pending timer is the one that has just arrived, so the mark is cleared before another is
    // scheduled.
    m_frame_timer_pending = false;
    advanceFrame();
    // Tested again because advanceFrame may have used the last repeat.
    if (m_repeats_left != 0)
        (void)scheduleFrameTimer();
}

// Waits for the duration of the current frame, so it must be called after the frame has changed.
// False means no timer was added and the pending mark is unchanged.
bool TQImage::scheduleFrameTimer()
{
    uint32_t t_duration = 0;
    if (m_rep == nullptr || g_ui_driver == nullptr ||
        !TQImageRepGetFrameDuration(m_rep, uint32_t(m_current_frame), t_duration))
        return false;
    m_frame_timer_pending = true;
    (void)g_ui_driver->addTimer(getHandle(), TQNAME("internal"), t_duration);
    return true;
}

namespace
{

// Points at the setting itself, so a later change counts at the next hide. The setting must
// outlive its use here; null counts as off.
const bool *s_buffer_hidden_images = nullptr;

}  // namespace

void TQImageSetBufferHiddenSetting(const bool *buffer_hidden_images)
{
    s_buffer_hidden_images = buffer_hidden_images;
}

void TQImage::setVisibleProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on)
{
    // Read before the base class changes the flag, so that a real change can be told from setting
    // the same value again.
    const bool t_was = (getFlags() & kTQObjectFlagVisible) != 0;
    TQControl::setVisibleProperty(ctxt, part_id, on);
    if (t_was == on || getOpenCount() == 0)
        return;
    if (!on)
    {
        // A buffered image keeps its pending timer when hidden, either through the global setting
        // or through its own flag.
        bool t_buffered = (s_buffer_hidden_images != nullptr && *s_buffer_hidden_images) ||
                          (getFlags() & kTQImageFlagAlwaysBuffer) != 0;
        if (!t_buffered && g_ui_driver != nullptr)
        {
            // The timer and its mark must go together: with the mark left set, showing the image
            // again would not restart the animation.
            g_ui_driver->cancelMessage(getHandle(), TQNAME("internal"), nullptr);
            m_frame_timer_pending = false;
        }
    }
    else if (getFrameCount() > 1 && m_repeats_left != 0 && !m_frame_timer_pending)
        (void)scheduleFrameTimer();
}
