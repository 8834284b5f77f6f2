// Playing the queued visual effects on a stack's window: each effect goes
// from the picture the window showed to a picture of the destination, its
// frames following the real time elapsed.

#include "engine/objects/stack/stack-effects.h"

#include "engine/objects/media/audio-clip.h"
#include "engine/objects/object/object-properties.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/graphics-context.h"
#include "engine/render/redraw.h"
#include "engine/render/regions.h"
#include "engine/render/stack-surface.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/secure-mode.h"
#include "graphics/context.h"
#include "graphics/paint.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{

// Copy replaces what lies beneath, so strips can be laid over each other in drawing order. The
// dissolve needs source-over, because its second picture is mixed with the first by opacity.
constexpr int32_t kFrameBlend = kTQGBlendModeCopy;
constexpr int32_t kDissolveBlend = kTQGBlendModeSourceOver;

// Draws the part (sx, sy, sw, sh) of the picture at (x, y, w, h).
void Draw(TQStackSurface *surface, TQGImageRef picture, int64_t x, int64_t y, int64_t w, int64_t h, int64_t sx,
          int64_t sy, int64_t sw, int64_t sh, float opacity = 1, int32_t blend = kFrameBlend)
{
    // Pictures can be missing: a plain effect has no end picture, and making one may fail. Nothing
    // is drawn then.
    if (picture == nullptr)
        return;
    (void)surface->composite(TQGRectangle{float(x), float(y), float(w), float(h)}, picture,
                             TQGRectangle{float(sx), float(sy), float(sw), float(sh)}, opacity, blend);
}

void DrawWhole(TQStackSurface *surface, TQGImageRef picture, const TQStackEffectFrame &f, int64_t x, int64_t y)
{
    // Start and end pictures have the size of the frame, so this draws them unscaled, shifted when
    // x and y differ from the frame's own.
    Draw(surface, picture, x, y, f.width, f.height, 0, 0, f.width, f.height);
}

// The frame products are 64-bit: a 16-bit size times a duration of up to
// twice a 32-bit rate does not fit 32 bits.
uint64_t Part(uint64_t size, uint64_t elapsed, uint64_t duration)
{
    // The share of the size reached so far, rounded down: 300 after 250 of 1000 gives 75. A zero
    // duration counts as finished, which also avoids the division.
    return duration != 0 ? size * elapsed / duration : size;
}

bool IsDirectional(uint32_t direction)
{
    return direction == kTQEffectDown || direction == kTQEffectUp || direction == kTQEffectLeft ||
           direction == kTQEffectRight;
}

// The frame of a kind with geometry; false for the others.
bool DrawGeometry(TQStackSurface *surface, const TQStackEffectFrame &f)
{
    // Signed and wider than the frame's fields, as positions such as Y + o - H fall below zero.
    const int64_t X = f.x, Y = f.y, W = f.width, H = f.height;
    // Elapsed time is held to the duration, so d - e below cannot wrap and no part grows past its
    // full size.
    const uint64_t e = std::min(f.elapsed, f.duration), d = f.duration;
    const float t = d != 0 ? float(double(e) / double(d)) : 1.0f;
    const uint32_t direction = f.effect->direction;
    TQGImageRef S = f.start, E = f.end;
    const bool vertical = direction == kTQEffectDown || direction == kTQEffectUp;
    // The distance travelled along the axis of movement, for push, reveal, scroll and wipe.
    const int64_t o_push = int64_t(Part(uint64_t(vertical ? H : W), e, d));

    switch (f.effect->kind)
    {
        case kTQEffectBarnDoor:
            // Closing narrows a centred strip of the start picture over the end one. For a width
            // of 400 a quarter of the way through, the strip is 300 wide and begins at 50. It is
            // read from the same offset, so the picture itself stands still.
            if (direction == kTQEffectClose)
            {
                DrawWhole(surface, E, f, X, Y);
                int64_t w = int64_t(Part(uint64_t(W), d - e, d)), o = int64_t(Part(uint64_t(W / 2), e, d));
                Draw(surface, S, X + o, Y, w, H, o, 0, w, H);
            }
            else
            {
                // Opening is the reverse: a quarter of the way through, a strip of the end picture
                // 100 wide begins at 150.
                DrawWhole(surface, S, f, X, Y);
                int64_t w = int64_t(Part(uint64_t(W), e, d)), o = int64_t(Part(uint64_t(W / 2), d - e, d));
                Draw(surface, E, X + o, Y, w, H, o, 0, w, H);
            }
            return true;

        case kTQEffectCheckerboard:
        {
            DrawWhole(surface, S, f, X, Y);
            // The tiles are 64 wide and repeat every 128 rows, so each must grow to 128 to fill
            // the frame.
            int64_t h = int64_t(uint16_t(Part(128, e, d)));
            for (int64_t c = 0; c < W; c += 64)
                for (int64_t r = (c / 64) % 2 == 0 ? 0 : -64; r < H; r += 128)
                    Draw(surface, E, X + c, Y + r, 64, h, c, r, 64, h);
            return true;
        }

        case kTQEffectDissolve:
            // The start picture stays at full opacity while the end one fades in above it; at the
            // last frame t is 1.
            Draw(surface, S, X, Y, W, H, 0, 0, W, H, 1, kDissolveBlend);
            Draw(surface, E, X, Y, W, H, 0, 0, W, H, t, kDissolveBlend);
            return true;

        // The barn door in both directions at once: a centred window onto a picture that does not
        // move or scale. Opening on 400 by 300 at a quarter gives a window of 100 by 75 at offset
        // (150, 112).
        case kTQEffectIris:
        {
            bool t_close = direction == kTQEffectClose;
            float t_size = t_close ? 1 - t : t, t_offset = t_close ? t : 1 - t;
            int64_t w = int64_t(std::trunc(float(W) * t_size)), h = int64_t(std::trunc(float(H) * t_size));
            int64_t ox = int64_t(std::trunc(float(W / 2) * t_offset));
            int64_t oy = int64_t(std::trunc(float(H / 2) * t_offset));
            DrawWhole(surface, t_close ? E : S, f, X, Y);
            Draw(surface, t_close ? S : E, X + ox, Y + oy, w, h, ox, oy, w, h);
            return true;
        }

        case kTQEffectPush:
        case kTQEffectReveal:
        case kTQEffectScroll:
        case kTQEffectWipe:
        {
            // Without one of the four directions there is nothing to draw. TQStackDrawEffectFrame
            // then shows the end picture once the time is up.
            if (!IsDirectional(direction))
                return false;
            const int64_t o = o_push;
            // Where the start picture moves to (push and reveal), and where
            // the end picture slides in from (push and scroll).
            int64_t sx = X, sy = Y, ex = X, ey = Y;
            switch (direction)
            {
                case kTQEffectDown:
                    // The two pictures stay edge to edge. With a height of 300 and o at 75, the
                    // start picture is at Y + 75 and the end one at Y - 225, so they meet at Y +
                    // 75.
                    sy = Y + o, ey = Y + o - H;
                    break;
                case kTQEffectUp:
                    sy = Y - o, ey = Y + H - o;
                    break;
                case kTQEffectLeft:
                    sx = X - o, ex = X + W - o;
                    break;
                default:
                    sx = X + o, ex = X + o - W;
                    break;
            }
            switch (f.effect->kind)
            {
                // Push moves both pictures together.
                case kTQEffectPush:
                    DrawWhole(surface, S, f, sx, sy);
                    DrawWhole(surface, E, f, ex, ey);
                    break;
                // Scroll slides the end picture over a start picture that stays put.
                case kTQEffectScroll:
                    DrawWhole(surface, S, f, X, Y);
                    DrawWhole(surface, E, f, ex, ey);
                    break;
                // Reveal moves the start picture away and fills just the strip it leaves, with the
                // end picture already in its final place.
                case kTQEffectReveal:
                    DrawWhole(surface, S, f, sx, sy);
                    if (direction == kTQEffectDown)
                        Draw(surface, E, X, Y, W, o, 0, 0, W, o);
                    else if (direction == kTQEffectUp)
                        Draw(surface, E, X, Y + H - o, W, o, 0, H - o, W, o);
                    else if (direction == kTQEffectLeft)
                        Draw(surface, E, X + W - o, Y, o, H, W - o, 0, o, H);
                    else
                        Draw(surface, E, X, Y, o, H, 0, 0, o, H);
                    break;
                // In a wipe neither picture moves; only the border between them does, and the two
                // strips together cover the frame.
                default:  // wipe
                    if (direction == kTQEffectDown)
                    {
                        Draw(surface, S, X, Y + o, W, H - o, 0, o, W, H - o);
                        Draw(surface, E, X, Y, W, o, 0, 0, W, o);
                    }
                    else if (direction == kTQEffectUp)
                    {
                        Draw(surface, S, X, Y, W, H - o, 0, 0, W, H - o);
                        Draw(surface, E, X, Y + H - o, W, o, 0, H - o, W, o);
                    }
                    else if (direction == kTQEffectLeft)
                    {
                        Draw(surface, S, X, Y, W - o, H, 0, 0, W - o, H);
                        Draw(surface, E, X + W - o, Y, o, H, W - o, 0, o, H);
                    }
                    else
                    {
                        Draw(surface, S, X + o, Y, W - o, H, o, 0, W - o, H);
                        Draw(surface, E, X, Y, o, H, 0, 0, o, H);
                    }
                    break;
            }
            return true;
        }

        case kTQEffectShrink:
        {
            // The whole start picture is squeezed into the remaining H - o rows, and the rows it
            // frees show the end picture in place.
            int64_t o = int64_t(Part(uint64_t(H), e, d));
            if (direction == kTQEffectTop)
            {
                Draw(surface, S, X, Y, W, H - o, 0, 0, W, H);
                Draw(surface, E, X, Y + H - o, W, o, 0, H - o, W, o);
            }
            else if (direction == kTQEffectCenter)
            {
                // The halves are split so that an odd o loses no row: 75 gives 37 above and 38
                // below.
                int64_t a = o / 2, b = o - a;
                Draw(surface, S, X, Y + a, W, H - o, 0, 0, W, H);
                Draw(surface, E, X, Y, W, a, 0, 0, W, a);
                Draw(surface, E, X, Y + H - b, W, b, 0, H - b, W, b);
            }
            else
            {
                Draw(surface, S, X, Y + o, W, H - o, 0, 0, W, H);
                Draw(surface, E, X, Y, W, o, 0, 0, W, o);
            }
            return true;
        }

        case kTQEffectStretch:
        {
            DrawWhole(surface, S, f, X, Y);
            int64_t h = int64_t(Part(uint64_t(H), e, d));
            // The whole end picture is scaled into h rows, which grow from the top, from the
            // centre or, for other directions, from the bottom.
            int64_t y = direction == kTQEffectTop ? Y : direction == kTQEffectCenter ? Y + (H - h) / 2 : Y + H - h;
            Draw(surface, E, X, y, W, h, 0, 0, W, H);
            return true;
        }

        case kTQEffectVenetianBlinds:
        {
            DrawWhole(surface, S, f, X, Y);
            // Each band of 64 rows uncovers the end picture from its own top; at the end h is 64
            // and the bands join up.
            int64_t h = int64_t(Part(64, e, d));
            for (int64_t b = 0; b < H; b += 64)
                Draw(surface, E, X, Y + b, W, h, 0, b, W, h);
            return true;
        }

        case kTQEffectZoom:
        {
            // Like the iris, but the moving picture is scaled whole instead of being seen through
            // a window. Opening grows the end picture over the start one; otherwise the start
            // picture shrinks away over the end one.
            bool t_open = direction == kTQEffectOpen || direction == kTQEffectOut;
            float t_size = t_open ? t : 1 - t;
            int64_t w = int64_t(std::trunc(float(W) * t_size)), h = int64_t(std::trunc(float(H) * t_size));
            DrawWhole(surface, t_open ? S : E, f, X, Y);
            Draw(surface, t_open ? E : S, X + (W - w) / 2, Y + (H - h) / 2, w, h, 0, 0, W, H);
            return true;
        }

        default:
            return false;
    }
}

// What the platform update hands back to DrawCallback: the frame to draw, and whether to draw its
// start picture alone.
struct Callback
{
    // Borrowed from runVisualEffects, which changes the elapsed time between updates, so one
    // record serves all frames of an effect.
    const TQStackEffectFrame *frame;
    bool start;
};

void DrawCallback(TQStackSurface *surface, TQRegionRef, void *context)
{
    Callback *t_callback = static_cast<Callback *>(context);
    if (t_callback->start)
        (void)TQStackDrawEffectStart(surface, *t_callback->frame);
    else
        (void)TQStackDrawEffectFrame(surface, *t_callback->frame);
}

void FreeRecords(TQVisualEffect *records)
{
    while (records != nullptr)
    {
        // The link is read before the record holding it is destroyed.
        TQVisualEffect *t_next = records->next;
        TQVisualEffectDestroy(records);
        records = t_next;
    }
}

}  // namespace

// Shows the start picture unchanged; runVisualEffects uses it before the sound and the first
// frame.
bool TQStackDrawEffectStart(TQStackSurface *surface, const TQStackEffectFrame &frame)
{
    if (surface == nullptr)
        return false;
    DrawWhole(surface, frame.start, frame, frame.x, frame.y);
    return true;
}

// True means that the effect has geometry and the frame was drawn by it. The result is false for a
// kind without geometry, even when the end picture was drawn.
bool TQStackDrawEffectFrame(TQStackSurface *surface, const TQStackEffectFrame &frame)
{
    if (surface == nullptr || frame.effect == nullptr)
        return false;
    if (DrawGeometry(surface, frame))
        return true;
    // Without geometry the effect still ends on its destination.
    if (frame.elapsed >= frame.duration)
        DrawWhole(surface, frame.end, frame, frame.x, frame.y);
    return false;
}

uint32_t TQStackEffectDuration(uint32_t kind, uint32_t speed, uint32_t effect_rate)
{
    // A speed outside the known range plays as normal.
    if (speed < kTQEffectVerySlow || speed > kTQEffectVeryFast)
        speed = kTQEffectNormal;
    // In milliseconds: the rate is divided by more as the speed rises. At least 1 is kept, so
    // runVisualEffects has a span to step through.
    uint64_t t_duration = std::max<uint64_t>(effect_rate / (speed - 29), 1);
    if (kind == kTQEffectDissolve)
        t_duration *= 2;
    // Doubling a large rate can pass 32 bits, so the result stops at the largest value instead of
    // wrapping.
    return uint32_t(std::min<uint64_t>(t_duration, UINT32_MAX));
}

// The levels are percentages and the result runs from 0 to 255. Going from 100 to 0, halfway gives
// 127.5, cut to 127. A zero duration gives the final level at once.
uint8_t TQStackEffectOpacity(uint32_t from_level, uint32_t to_level, uint32_t elapsed, uint32_t duration)
{
    double t_fraction = duration != 0 ? double(std::min(elapsed, duration)) / duration : 1.0;
    double t_value = (double(from_level) * 255 + (double(to_level) - double(from_level)) * 255 * t_fraction) / 100;
    return uint8_t(std::clamp(std::trunc(t_value), 0.0, 255.0));
}

// The stack's own clips come before files, and since they need no disk access they are found in
// secure mode too.
TQStackEffectSoundSource TQStackFindEffectSound(TQStack *stack, TQStringRef sound)
{
    if (sound == nullptr || TQStringGetLength(sound) == 0)
        return TQStackEffectSoundSource::kNone;
    if (stack != nullptr && stack->findObjectByName(kTQObjectTypeAudioClip, sound) != nullptr)
        return TQStackEffectSoundSource::kAudioClip;
    // The file is not even opened while secure mode forbids the disk.
    if (!TQSecurityCanAccessDisk())
        return TQStackEffectSoundSource::kNone;
    return TQStackEffectSoundSource::kFile;
}

namespace
{

// A clip of the stack, else one made from the file for this playback.
void PlayEffectSound(TQStack *stack, TQStringRef sound)
{
    TQAudioClip *t_clip = nullptr;
    switch (TQStackFindEffectSound(stack, sound))
    {
    case TQStackEffectSoundSource::kNone:
        return;
    case TQStackEffectSoundSource::kAudioClip:
        // This source is returned only for a stack whose lookup succeeded, so the stack is not
        // null here.
        t_clip = static_cast<TQAudioClip *>(stack->findObjectByName(kTQObjectTypeAudioClip, sound));
        break;
    case TQStackEffectSoundSource::kFile:
    {
        bool t_opened = false;
        t_clip = TQAudioClipCreateFromFile(sound, t_opened);
        // Marks the clip as belonging to this playback alone, unlike one that is part of the
        // stack.
        if (t_clip != nullptr)
            t_clip->setDisposable(true);
        break;
    }
    }
    if (t_clip != nullptr)
        (void)TQAudioClipStartPlaying(t_clip, false);
}

}  // namespace

// Plays the whole queue in order, each effect starting from the picture the last one ended on.
// r_aborted tells the caller that a wait was interrupted; it stays false when the effects are
// dropped unplayed.
void TQStack::runVisualEffects(const TQRectangle &area, bool &r_aborted)
{
    r_aborted = false;
    // The queue is taken off the global first, so code run during the waits cannot meet or free
    // the same records. From here on this method has to free them.
    TQVisualEffect *t_records = g_visual_effects;
    g_visual_effects = nullptr;
    if (t_records == nullptr)
        return;
    // Playing needs an open stack, something to draw on and a picture to start from; without them
    // the queue is thrown away.
    if (getOpenCount() == 0 || (!hasWindow() && getWindowSurface() == nullptr) || m_effect_snapshot == nullptr)
    {
        FreeRecords(t_records);
        return;
    }

    setState(true, kTQStackStateEffectRunning);
    bool t_old_lockmessages = g_lockmessages;
    g_lockmessages = true;

    // The card as the window shows it, the window's part of it, that part
    // in device pixels and back in card coordinates.
    TQRectangle t_card = getCardRect();
    // Held to 16 bits because it becomes a rectangle's y below.
    int32_t t_scroll = std::clamp(m_scroll, -32768, 32767);
    // The card's height includes the scrolled-off part, so a height of 430 with a scroll of 30
    // leaves the 400 rows from 30 on.
    TQRectangle t_effect_area = TQRectangleIntersect(
        TQRectangle{t_card.x, int16_t(t_scroll), t_card.width, uint16_t(std::max(0, int32_t(t_card.height) - t_scroll))},
        area);
    // A window that was never placed has no size, so the card mapped to the window stands in for
    // it.
    TQRectangle t_content = m_window_rect.width != 0 || m_window_rect.height != 0
                                ? TQRectangle{0, 0, m_window_rect.width, m_window_rect.height}
                                : MapRectBound(getCardToWindowTransform(), t_card);
    TQRectangle t_window = TQRectangleIntersect(MapRectBound(getCardToWindowTransform(), t_effect_area),
                                                TQRectangle{0, 0, t_content.width, t_content.height});
    float t_device_scale = float(m_device_scale);
    TQRectangle t_device =
        MapRectBound(TQGAffineTransformMakeScale(t_device_scale, t_device_scale), t_window);
    TQGAffineTransform t_device_transform = getDeviceTransform();
    TQRectangle t_clip = MapRectBound(TQGAffineTransformInvert(t_device_transform), t_device);

    TQRegionRef t_region = nullptr;
    if (TQRegionCreate(t_region))
        TQRegionSetRect(t_region, t_window);
    // The screen stays locked while the effects play; the frames reach the window through the
    // update callback instead.
    TQRedrawLockScreen();
    // A reference of its own, so the loop can release t_start when the next picture takes over
    // while the stack still holds the snapshot.
    TQGImageRef t_start = TQGImageRetain(m_effect_snapshot);
    uint8_t t_from_level = m_previous_blend, t_to_level = getOpacity();
    // A change of the window's opacity is spread over the effects' frames.
    bool t_opacity_changes = t_from_level != t_to_level;

    while (t_records != nullptr)
    {
        TQVisualEffect *t_effect = t_records;
        uint32_t t_duration = TQStackEffectDuration(t_effect->kind, t_effect->speed, g_effectrate);

        TQGImageRef t_end = nullptr;
        // A plain effect or an empty area gets no end picture, and t_start then carries over to
        // the next effect.
        if (t_effect->kind != kTQEffectPlain && t_device.width != 0 && t_device.height != 0)
        {
            TQGraphicsContext *t_graphics =
                new (std::nothrow) TQGraphicsContext(int32_t(t_device.width), int32_t(t_device.height), false);
            TQGContext *t_context = t_graphics != nullptr ? t_graphics->getGContext() : nullptr;
            if (t_context != nullptr)
            {
                // Moves the corner of the device rectangle to the bitmap's origin: with the area
                // at (20, 40), that device pixel lands on (0, 0). It is set before the card
                // transform is joined on, so card points become device pixels first and are
                // shifted after.
                TQGContextTranslateCTM(t_context, -float(t_device.x), -float(t_device.y));
                TQGContextConcatCTM(t_context, t_device_transform);
                TQGRectangle t_clip_rect{float(t_clip.x), float(t_clip.y), float(t_clip.width), float(t_clip.height)};
                TQGContextClipToRect(t_context, t_clip_rect);
                auto t_fill = [&](float grey, int32_t blend) {
                    TQGContextSetBlendMode(t_context, blend);
                    TQGContextSetFillRGBAColor(t_context, grey, grey, grey, 1);
                    TQGContextBeginPath(t_context);
                    (void)TQGContextAddRectangle(t_context, t_clip_rect);
                    (void)TQGContextFill(t_context);
                };
                switch (t_effect->destination)
                {
                    case kTQEffectToBlack:
                        t_fill(0, kTQGBlendModeSourceOver);
                        break;
                    case kTQEffectToGray:
                        t_fill(0.5f, kTQGBlendModeSourceOver);
                        break;
                    case kTQEffectToWhite:
                        t_fill(1, kTQGBlendModeSourceOver);
                        break;
                    // The card is drawn first, because difference against white turns each colour
                    // value v into 1 - v: 0.25 becomes 0.75.
                    case kTQEffectToInverse:
                        render(t_graphics, t_clip);
                        t_fill(1, kTQGBlendModeDifference);
                        break;
                    default:
                        render(t_graphics, t_clip);
                        break;
                }
                // The tests and releases further on go by null, so a failed copy must leave null
                // behind.
                if (!TQGContextCopyImage(t_context, t_end))
                    t_end = nullptr;
            }
            // The picture was copied out, so the context is no longer needed.
            delete t_graphics;
        }

        TQStackEffectFrame t_frame{t_start, t_end, t_effect, t_device.x, t_device.y, t_device.width,
                                   t_device.height, 0, t_duration};
        Callback t_start_callback{&t_frame, true};
        // The start picture is put up before the sound, so the sound and its wait begin with the
        // old view in place.
        TQPlatformUpdateStackWithCallback(this, t_region, DrawCallback, &t_start_callback);

        if (t_effect->sound != nullptr)
        {
            PlayEffectSound(this, t_effect->sound);
            // The setting is in milliseconds and the wait in seconds.
            if (g_ui_driver != nullptr && g_ui_driver->wait(g_syncrate / 1000.0, false, true))
            {
                r_aborted = true;
                // The end picture has not been handed on to t_start yet, so it is released here.
                // The break leaves t_records at this effect, and the FreeRecords call after the
                // loop frees it with those behind it.
                if (t_end != nullptr)
                    TQGImageRelease(t_end);
                break;
            }
        }

        // A plain effect has no frames of its own, but an opacity change still needs the loop to
        // step through.
        if (t_effect->kind != kTQEffectPlain || t_opacity_changes)
        {
            Callback t_frame_callback{&t_frame, false};
            uint32_t t_elapsed = 0;
            double t_start_time = 0;
            for (;;)
            {
                // Drawing comes before the test for the end, so the frame at 0 and the one at the
                // full duration are both shown.
                t_frame.elapsed = t_elapsed;
                TQPlatformUpdateStackWithCallback(this, t_region, DrawCallback, &t_frame_callback);
                if (g_ui_driver != nullptr)
                    g_ui_driver->sync(getWindow());
                if (t_opacity_changes)
                    TQPlatformSetWindowOpacity(this,
                                               TQStackEffectOpacity(t_from_level, t_to_level, t_elapsed, t_duration));
                if (t_elapsed >= t_duration)
                    break;
                double t_now = TQEngineClockNow();
                // The clock starts once the first frame is up, so the time spent drawing that one
                // does not count.
                if (t_elapsed == 0)
                    t_start_time = t_now;
                // Real time is rounded up to the next millisecond, so slow drawing skips frames
                // instead of stretching the effect. If 62.3 ms have passed since the start, the
                // next frame is the one for 63, after a wait of 0.7 ms.
                double t_ms = std::ceil((t_now - t_start_time) * 1000);
                uint32_t t_next = t_ms >= double(t_duration) ? t_duration : uint32_t(std::max(t_ms, 0.0));
                // At least one step forward each time, so the loop ends even if the clock stands
                // still. Elapsed is below the duration here, so adding 1 cannot wrap.
                t_next = std::min(std::max(t_next, t_elapsed + 1), t_duration);
                double t_wait = t_start_time + t_next / 1000.0 - t_now;
                bool t_interrupted =
                    g_ui_driver != nullptr && t_wait > 0 && g_ui_driver->wait(t_wait, false, false);
                if (t_interrupted)
                {
                    r_aborted = true;
                    // An interruption jumps to the final frame instead of stopping on a half-drawn
                    // one: one more pass draws it and leaves the loop.
                    t_elapsed = t_duration;
                }
                else
                    t_elapsed = t_next;
            }
        }

        // The next effect starts from the picture this one ended on.
        if (t_end != nullptr)
        {
            if (t_start != nullptr)
                TQGImageRelease(t_start);
            // The reference moves to t_start; t_end is not released separately.
            t_start = t_end;
        }
        // Moving on before the record is destroyed keeps t_records pointing at effects not yet
        // played.
        t_records = t_effect->next;
        TQVisualEffectDestroy(t_effect);
    }
    // After a full run this is null and nothing happens; after the break it frees the rest.
    FreeRecords(t_records);

    if (t_region != nullptr)
        TQRegionDestroy(t_region);
    releaseEffectSnapshot();
    // The last picture becomes the snapshot and the stack takes over its reference, so t_start is
    // not released.
    m_effect_snapshot = t_start;
    TQRedrawUnlockScreen();
    g_lockmessages = t_old_lockmessages;
    setState(false, kTQStackStateEffectRunning);
    // The next opacity change starts from the level reached here.
    m_previous_blend = t_to_level;
    // The last frame need not look like the card, as after an effect to black, so the area is
    // drawn again from the card itself.
    dirtyRect(area);
}

// False only when playing was interrupted. With the screen locked the queue is left for a later
// call.
bool TQStackPlayPendingEffects()
{
    if (g_visual_effects == nullptr || TQRedrawIsScreenLocked())
        return true;
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack == nullptr)
    {
        // Without a default stack there is nowhere to play, so the queue is emptied rather than
        // kept.
        TQVisualEffectsClear();
        return true;
    }
    bool t_aborted = false;
    t_stack->runVisualEffects(t_stack->getCardRect(), t_aborted);
    return !t_aborted;
}
