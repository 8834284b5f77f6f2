/*
 * Combines rows of 32-bit ARGB words with a destination, one combiner function per ink. An ink
 * number picks an entry from one of two tables: one treats the destination as opaque, the other
 * honours its alpha. Most entries are a per-pixel functor run by a shared loop that handles
 * strides and opacity; source over, clear and copy have loops of their own. Sources are
 * premultiplied, except in the straight-alpha combiner at the end, which stands outside the
 * tables. Products are scaled back by a rounded division by 255, done in integers so that full
 * alpha leaves a channel exact.
 */
#include "engine/render/inks.h"

#include <cstring>
#include <type_traits>

// Indexed by ink in the same order as the two combiner tables below, so an ink that is added or
// moved must change in all three.
const uint8_t kTQInkBlendModes[kTQInkTableSize] = {
    0,  29, 30, 2,  32, 33, 10, 35, 36, 37, 38, 39, 40, 41, 42, 43, 2,  2,  44, 45, 46, 47, 48, 49, 50,
    51, 0,  52, 53, 2,  6,  3,  7,  4,  8,  5,  9,  10, 12, 13, 14, 15, 16, 17, 18, 19, 21, 20, 22, 23,
};

uint8_t TQInkGetBlendMode(uint32_t ink)
{
    // An ink past the table gets 2, the value that inks 3 and 29, the source over entries, also
    // have. The combiner tables have no such check, so code that indexes them must keep the ink in
    // range itself.
    return ink < kTQInkTableSize ? kTQInkBlendModes[ink] : 2;
}

namespace
{

constexpr uint32_t kLanes = 0x00ff00ff;

// Two channels at once: x and the result hold a channel in bits 0-7 and
// another in bits 16-23; each lane stays below 65536 so nothing carries.
inline uint32_t MulLanes(uint32_t x, uint32_t y)
{
    // Adding 128 and then folding the high byte back in gives the product divided by 255, rounded,
    // without a division. For a channel of 200 and y of 128: 25600 + 128 = 25728, plus 25728 >> 8
    // = 100 makes 25828, and >> 8 gives 100. y must be at most 255, or the low lane spills into
    // the high one.
    uint32_t t = x * y + 0x00800080;
    return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}

inline uint32_t MixLanes(uint32_t p, uint32_t q, uint32_t w)
{
    // The two weights add up to 255, so a lane peaks at 255 * 255 + 128 and still fits its 16
    // bits. A w above 255 would make the first weight wrap.
    uint32_t t = (255 - w) * p + w * q + 0x00800080;
    return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}

// mix(d, r, k) on all four channels.
inline uint32_t MixPixel(uint32_t d, uint32_t r, uint32_t k)
{
    // Alpha and green are shifted down into the lane positions, mixed, and shifted back between
    // red and blue. k = 0 gives d and k = 255 gives r, both exactly.
    return MixLanes(d & kLanes, r & kLanes, k) | (MixLanes((d >> 8) & kLanes, (r >> 8) & kLanes, k) << 8);
}

// Scales alpha together with the colours, so a premultiplied word stays premultiplied.
inline uint32_t MulPixel(uint32_t p, uint32_t k)
{
    return MulLanes(p & kLanes, k) | (MulLanes((p >> 8) & kLanes, k) << 8);
}

// A sum of products rounded once; sums outside a byte are held to it.
inline int32_t Div255(int32_t t)
{
    // Negative sums stop here, so the shifts below work on positive numbers only.
    if (t <= 0)
        return 0;
    t += 128;
    t = (t + (t >> 8)) >> 8;
    return t > 255 ? 255 : t;
}

inline int32_t Mul(int32_t x, int32_t y)
{
    return Div255(x * y);
}

inline int32_t Mix(int32_t p, int32_t q, int32_t w)
{
    return Div255((255 - w) * p + w * q);
}

inline int32_t Clamp(int32_t v)
{
    // Pack relies on this: a channel outside 0 to 255 would otherwise spill into the bits of its
    // neighbour.
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

inline int32_t Channel(uint32_t p, int shift)
{
    return int32_t((p >> shift) & 255);
}

inline uint32_t Pack(int32_t a, int32_t r, int32_t g, int32_t b)
{
    return (uint32_t(Clamp(a)) << 24) | (uint32_t(Clamp(r)) << 16) | (uint32_t(Clamp(g)) << 8) | uint32_t(Clamp(b));
}

// The colour behind a premultiplied channel; a channel above its alpha (not
// a valid premultiplied word) is held to 255.
inline int32_t Unpremultiply(int32_t c, int32_t a)
{
    if (a == 255)
        return c;
    if (a == 0)
        return 0;
    // The quotient is cut, not rounded: c = 64 with a = 128 gives 16320 / 128 = 127. A nonzero c
    // gives at least 1, so only a true zero comes out as black.
    int32_t v = c * 255 / a;
    return v > 255 ? 255 : v;
}

inline int32_t RoundedSquareRoot(int32_t n)
{
    // Counts up to the whole root, at most 255 steps for the product of two bytes, then rounds.
    // For n = 7, r stops at 2, and 7 - 4 = 3 is more than 2, so the answer is 3.
    int32_t r = 0;
    while ((r + 1) * (r + 1) <= n)
        r += 1;
    // (r + 0.5)^2 = r^2 + r + 0.25.
    if (n - r * r > r)
        r += 1;
    return r;
}

// The frame every combiner but source over shares: the ink's result r is
// stored as it is at full opacity, else mixed into the destination by k.
template <class Op>
void Combine(uint32_t *dst, int32_t dst_stride, const uint32_t *src, uint32_t src_stride, uint32_t width,
             uint32_t height, uint8_t opacity)
{
    if (opacity == 0)
        return;
    for (uint32_t y = 0; y < height; y++)
    {
        if (opacity == 255)
        {
            // An operation that doesn't use the source is handed 0 and src is neither read nor
            // advanced, so its pointer doesn't matter.
            for (uint32_t x = 0; x < width; x++)
                dst[x] = Op::apply(Op::kUsesSource ? src[x] : 0, dst[x]);
        }
        else
        {
            for (uint32_t x = 0; x < width; x++)
                dst[x] = MixPixel(dst[x], Op::apply(Op::kUsesSource ? src[x] : 0, dst[x]), opacity);
        }
        // Strides count bytes, not pixels, hence the casts. The destination stride is signed, so
        // rows may run upwards in memory; the source stride is unsigned and only moves forward.
        dst = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(dst) + dst_stride);
        if (Op::kUsesSource)
            src = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(src) + src_stride);
    }
}

// Source over builds the opacity in; an all-zero source word is skipped and,
// at full opacity, an opaque one copied.
void CombineSourceOver(uint32_t *dst, int32_t dst_stride, const uint32_t *src, uint32_t src_stride, uint32_t width,
                       uint32_t height, uint8_t opacity)
{
    if (opacity == 0)
        return;
    for (uint32_t y = 0; y < height; y++)
    {
        for (uint32_t x = 0; x < width; x++)
        {
            uint32_t s = src[x];
            // The whole word must be zero, not just its alpha. A word with zero alpha but some
            // colour goes on and is added to the destination.
            if (s == 0)
                continue;
            if (s >= 0xFF000000u && opacity == 255)
            {
                dst[x] = s;
                continue;
            }
            // This comes before the alpha is read below, so the destination is held back by the
            // reduced coverage, not by the source's original alpha.
            if (opacity != 255)
                s = MulPixel(s, opacity);
            uint32_t d = dst[x];
            uint32_t ia = 255 - (s >> 24);
            // Relies on source channels being no larger than their alpha: the sum then can't pass
            // 255. A larger channel isn't held at 255 but loses its carry to the mask. For s = 128
            // at alpha 128 over d = 200: 200 * 127 / 255 rounds to 100, giving 228.
            uint32_t rb = ((s & kLanes) + MulLanes(d & kLanes, ia)) & kLanes;
            uint32_t ag = (((s >> 8) & kLanes) + MulLanes((d >> 8) & kLanes, ia)) & kLanes;
            dst[x] = rb | (ag << 8);
        }
        dst = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(dst) + dst_stride);
        src = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(src) + src_stride);
    }
}

// Full opacity: the destination stays.
void CombineDestination(uint32_t *, int32_t, const uint32_t *, uint32_t, uint32_t, uint32_t, uint8_t)
{
}

// The old engine inks: a byte operation on the destination colour D and the
// unpremultiplied source colour S.
struct OpClear
{
    // In these operations the destination is the first argument and the source the second; the f
    // functions further down take the source first.
    static int32_t op(int32_t, int32_t) { return 0; }
};
struct OpSrcAnd
{
    static int32_t op(int32_t d, int32_t s) { return d & s; }
};
struct OpSrcAndReverse
{
    // Complementing an int sets its high bits too, so the mask brings the result back to a byte.
    // The other operations with ~ need it for the same reason.
    static int32_t op(int32_t d, int32_t s) { return s & ~d & 255; }
};
struct OpNotSrcAnd
{
    static int32_t op(int32_t d, int32_t s) { return d & ~s & 255; }
};
struct OpNoop
{
    static int32_t op(int32_t d, int32_t) { return d; }
};
struct OpSrcXor
{
    static int32_t op(int32_t d, int32_t s) { return d ^ s; }
};
struct OpSrcOr
{
    static int32_t op(int32_t d, int32_t s) { return d | s; }
};
struct OpNotSrcAndReverse
{
    static int32_t op(int32_t d, int32_t s) { return ~(d | s) & 255; }
};
struct OpNotSrcXor
{
    static int32_t op(int32_t d, int32_t s) { return (d ^ ~s) & 255; }
};
struct OpReverse
{
    static int32_t op(int32_t d, int32_t) { return ~d & 255; }
};
struct OpSrcOrReverse
{
    static int32_t op(int32_t d, int32_t s) { return (s | ~d) & 255; }
};
struct OpNotSrcCopy
{
    static int32_t op(int32_t, int32_t s) { return ~s & 255; }
};
struct OpNotSrcOr
{
    static int32_t op(int32_t d, int32_t s) { return (d | ~s) & 255; }
};
struct OpNotSrcOrReverse
{
    static int32_t op(int32_t d, int32_t s) { return ~(d & s) & 255; }
};
struct OpSet
{
    static int32_t op(int32_t, int32_t) { return 255; }
};
struct OpBlend
{
    // The plain average, cut downwards: 255 and 0 give 127. The source's alpha is weighed in
    // afterwards by the frame.
    static int32_t op(int32_t d, int32_t s) { return (d + s) >> 1; }
};
struct OpAddPin
{
    static int32_t op(int32_t d, int32_t s) { return d + s > 255 ? 255 : d + s; }
};
struct OpAddOver
{
    // Wraps where OpAddPin stops at 255: 200 + 100 = 300 becomes 44.
    static int32_t op(int32_t d, int32_t s) { return (d + s) & 255; }
};
struct OpSubPin
{
    // The destination is taken from the source, not the other way round, and a negative difference
    // becomes 0.
    static int32_t op(int32_t d, int32_t s) { return s - d < 0 ? 0 : s - d; }
};
// The black-source rule is applied by the frame; the operation is a copy.
struct OpTransparent
{
    static int32_t op(int32_t, int32_t s) { return s; }
};
struct OpAddMax
{
    static int32_t op(int32_t d, int32_t s) { return d > s ? d : s; }
};
struct OpSubOver
{
    // Wraps below zero where OpSubPin stops: s = 10 and d = 20 give 246.
    static int32_t op(int32_t d, int32_t s) { return (s - d) & 255; }
};
struct OpAdMin
{
    static int32_t op(int32_t d, int32_t s) { return d < s ? d : s; }
};

// Whether a half-transparent black source lets the destination colour through.
template <class Op>
inline bool KeepsDestination(int32_t as, const int32_t *S)
{
    // An opaque black source fails the first test and is painted as black; only a partly
    // transparent one leaves the destination colour. For every other operation this is a constant
    // false.
    if constexpr (std::is_same_v<Op, OpTransparent>)
        return as < 255 && S[0] == 0 && S[1] == 0 && S[2] == 0;
    else
        return false;
}

// For a destination taken as opaque: its channels are used as colours directly, without
// unpremultiplying. The operation works on plain colours and the source alpha then mixes its
// result in.
template <class Op>
struct OldInk
{
    static constexpr bool kUsesSource = true;
    static uint32_t apply(uint32_t s, uint32_t d)
    {
        int32_t as = Channel(s, 24);
        if (as == 0)
            return d;
        int32_t S[3], D[3];
        for (int i = 0; i < 3; i++)
        {
            S[i] = Unpremultiply(Channel(s, 16 - 8 * i), as);
            D[i] = Channel(d, 16 - 8 * i);
        }
        bool t_keep = KeepsDestination<Op>(as, S);
        int32_t r[3];
        // With OpAddPin, a source channel of 64 at alpha 128 unpremultiplies to 127. Over D = 200
        // the sum is pinned to 255, and mixing by 128 gives (127 * 200 + 128 * 255) / 255, rounded
        // to 228.
        for (int i = 0; i < 3; i++)
            r[i] = Mix(D[i], t_keep ? D[i] : Op::op(D[i], S[i]), as);
        // Mixing towards 255 raises the alpha by the source's coverage and leaves an opaque
        // destination at 255.
        return Pack(Mix(Channel(d, 24), 255, as), r[0], r[1], r[2]);
    }
};

// Splits the pixel by coverage: where only the source or only the destination lies, its own colour
// is kept, and the operation acts just where both overlap.
template <class Op>
struct OldInkWithAlpha
{
    static constexpr bool kUsesSource = true;
    static uint32_t apply(uint32_t s, uint32_t d)
    {
        int32_t as = Channel(s, 24);
        int32_t ad = Channel(d, 24);
        if (as == 0)
            return d;
        // With nothing underneath there is no overlap to operate on, so the source is stored as it
        // is, even for operations that ignore it, such as OpClear.
        if (ad == 0)
            return s;
        // The share of the pixel covered by both. For two alphas of 128 it is 64.
        int32_t w = Mul(as, ad);
        int32_t S[3], D[3], sc[3], dc[3];
        for (int i = 0; i < 3; i++)
        {
            sc[i] = Channel(s, 16 - 8 * i);
            dc[i] = Channel(d, 16 - 8 * i);
            S[i] = Unpremultiply(sc[i], as);
            D[i] = Unpremultiply(dc[i], ad);
        }
        bool t_keep = KeepsDestination<Op>(as, S);
        int32_t r[3];
        // The premultiplied channels already carry their own alpha, so each is weighed only by the
        // other side's missing coverage; the operation's result is a plain colour and is weighed
        // by w.
        for (int i = 0; i < 3; i++)
            r[i] = Div255(sc[i] * (255 - ad) + dc[i] * (255 - as)) + Mul(w, t_keep ? D[i] : Op::op(D[i], S[i]));
        // The same three parts added up for alpha: with both alphas at 128, the single-coverage
        // parts give 127 and w adds 64, making 191.
        return Pack(Div255(as * (255 - ad) + ad * (255 - as)) + w, r[0], r[1], r[2]);
    }
};

// The Porter-Duff and blend inks: F gives one channel from s, d and both
// alphas; the alpha lane follows F too unless the mode builds its result from
// the colour channels only (alpha then 0 over an opaque destination).
enum AlphaRule
{
    kAlphaSame,
    kAlphaZero,
    kAlphaUnion,
};

// kSource = false tells Combine that the source may be left unread.
template <class F, AlphaRule kAlpha, bool kSource = true>
struct Channelwise
{
    static constexpr bool kUsesSource = kSource;
    static uint32_t apply(uint32_t s, uint32_t d)
    {
        int32_t as = Channel(s, 24);
        int32_t ad = Channel(d, 24);
        int32_t a;
        if (kAlpha == kAlphaSame)
            a = F::f(as, ad, as, ad);
        else if (kAlpha == kAlphaZero)
            a = 0;
        else
            a = as + ad - Mul(as, ad);
        return Pack(a, F::f(Channel(s, 16), Channel(d, 16), as, ad), F::f(Channel(s, 8), Channel(d, 8), as, ad),
                    F::f(Channel(s, 0), Channel(d, 0), as, ad));
    }
};

struct FZero
{
    static int32_t f(int32_t, int32_t, int32_t, int32_t) { return 0; }
};
struct FSource
{
    static int32_t f(int32_t s, int32_t, int32_t, int32_t) { return s; }
};
struct FDestination
{
    static int32_t f(int32_t, int32_t d, int32_t, int32_t) { return d; }
};
struct FDestinationIn
{
    static int32_t f(int32_t, int32_t d, int32_t as, int32_t) { return Mul(d, as); }
};
struct FDestinationOut
{
    static int32_t f(int32_t, int32_t d, int32_t as, int32_t) { return Mul(d, 255 - as); }
};
struct FSourceAtopOpaque
{
    // The general form multiplies s by the destination alpha; with that taken as 255, s stands
    // alone.
    static int32_t f(int32_t s, int32_t d, int32_t as, int32_t) { return s + Mul(d, 255 - as); }
};
struct FPlus
{
    static int32_t f(int32_t s, int32_t d, int32_t, int32_t) { return s + d > 255 ? 255 : s + d; }
};
struct FMultiplyOpaque
{
    static int32_t f(int32_t s, int32_t d, int32_t as, int32_t) { return Mul(d, 255 - as) + Mul(s, d); }
};
struct FScreen
{
    // Equals s + d - s * d / 255, so on the alpha lane it yields the union of both alphas and
    // serves both tables unchanged.
    static int32_t f(int32_t s, int32_t d, int32_t, int32_t) { return d + Mul(s, 255 - d); }
};

// The separable blend modes in premultiplied form: d * (255 - as) + s * (255 -
// ad) + T, rounded once, where T is as * ad * B(D, S) in byte units. Over an
// opaque destination ad is 255 and the s term vanishes.
template <class B, bool kOpaque>
struct Blend
{
    static int32_t f(int32_t s, int32_t d, int32_t as, int32_t ad)
    {
        // The opaque blend inks write 0 into the alpha byte, so a second blend on the same pixel
        // would find ad = 0. Forcing 255 keeps the stored byte out of the result.
        if (kOpaque)
            ad = 255;
        return Div255(d * (255 - as) + s * (255 - ad) + B::term(s, d, as, ad));
    }
};

struct BOverlay
{
    static int32_t term(int32_t s, int32_t d, int32_t as, int32_t ad)
    {
        // The destination picks the half: dark ones multiply, light ones screen. With both alphas
        // at 255 and s = 128, d = 64 gives 16384, or 64 after the division, and d = 200 gives
        // 65025 - 2 * 127 * 55 = 51055, or 200.
        if (2 * d < ad)
            return 2 * s * d;
        return ad * as - 2 * (as - s) * (ad - d);
    }
};
struct BDarken
{
    static int32_t term(int32_t s, int32_t d, int32_t as, int32_t ad)
    {
        // Each colour is multiplied by the other side's alpha, which puts both on the as * ad
        // scale and lets them be compared without unpremultiplying.
        int32_t x = d * as, y = ad * s;
        return x < y ? x : y;
    }
};
struct BLighten
{
    static int32_t term(int32_t s, int32_t d, int32_t as, int32_t ad)
    {
        int32_t x = d * as, y = ad * s;
        return x > y ? x : y;
    }
};
struct BColorDodge
{
    static int32_t term(int32_t s, int32_t d, int32_t as, int32_t ad)
    {
        // True only while D + S is below one, which also means s < as, so the divisor below can't
        // be zero. With both alphas at 255, s = 128 and d = 64 give 255 * 16320 / 127 = 32768,
        // stored as 129.
        if (d * as + ad * s < ad * as)
            return as * (d * as) / (as - s);
        return ad * as;
    }
};
struct BColorBurn
{
    static int32_t term(int32_t s, int32_t d, int32_t as, int32_t ad)
    {
        // The test on s guards the division. With both alphas at 255, s = 128 and d = 200 leave
        // 18615 in the brackets; times 255 and over 128 that is 37084, stored as 145.
        if (s != 0 && ad * as < d * as + ad * s)
            return as * (d * as + ad * s - ad * as) / s;
        return 0;
    }
};
struct BHardLight
{
    static int32_t term(int32_t s, int32_t d, int32_t as, int32_t ad)
    {
        // Overlay with the roles swapped: here the source decides between multiplying and
        // screening.
        if (2 * s < as)
            return 2 * s * d;
        return ad * as + (s - as) * (2 * ad - 2 * d);
    }
};
// Soft light over the W3C curves: darkening by D * (1 - D) when the source is
// dark; when it is light, lifting towards a cubic of D for a dark destination
// (below an eighth of its alpha) and towards the square root of D otherwise.
struct BSoftLight
{
    static int32_t term(int32_t s, int32_t d, int32_t as, int32_t ad)
    {
        // Both the dark branch and the cubic divide by the destination alpha.
        if (ad == 0)
            return 0;
        // Half of ad is added before dividing so that the inner quotient is rounded, not cut.
        if (2 * s < as)
            return d * as - ((as - 2 * s) * d * (ad - d) + ad / 2) / ad;
        // X is the curve at D = d / ad, in the destination's units.
        int32_t X;
        // In whole numbers this is 8 * d < ad; with ad = 255 the cubic serves d up to 31. For d =
        // 16 it gives 3443776 / 65025, rounded to 53.
        if (8 * d <= ad - 1)
        {
            // ((16D - 12)D + 4)D scaled by ad.
            int64_t n = 16 * int64_t(d) * d * d - 12 * int64_t(d) * d * ad + 4 * int64_t(d) * ad * ad;
            int64_t q = int64_t(ad) * ad;
            X = int32_t((n + q / 2) / q);
        }
        else
            X = RoundedSquareRoot(d * ad);
        return d * as + (2 * s - as) * (X - d);
    }
};
struct BExclusion
{
    static int32_t term(int32_t s, int32_t d, int32_t as, int32_t ad)
    {
        return s * ad + d * as - 2 * s * d;
    }
};

struct FDifferenceOpaque
{
    static int32_t f(int32_t s, int32_t d, int32_t as, int32_t)
    {
        // The smaller of the two products is the shared part, taken off twice. An opaque s = 200
        // over d = 50 gives m = 50 and 250 - 100 = 150, the plain distance between them.
        int32_t x = 255 * s, y = d * as;
        int32_t m = Div255(x < y ? x : y);
        return (s + d - 2 * m) & 255;
    }
};
struct FDifference
{
    static int32_t f(int32_t s, int32_t d, int32_t as, int32_t ad)
    {
        int32_t x = s * ad, y = d * as;
        return s + d - 2 * Div255(x < y ? x : y);
    }
};

// The Porter-Duff forms with a destination alpha.
struct FDestinationOver
{
    static int32_t f(int32_t s, int32_t d, int32_t, int32_t ad) { return d + Mul(s, 255 - ad); }
};
struct FSourceIn
{
    static int32_t f(int32_t s, int32_t, int32_t, int32_t ad) { return Mul(s, ad); }
};
struct FSourceOut
{
    static int32_t f(int32_t s, int32_t, int32_t, int32_t ad) { return Mul(s, 255 - ad); }
};
struct FSourceAtop
{
    // On the alpha lane the sum is 255 * ad, so the destination's alpha comes out unchanged.
    static int32_t f(int32_t s, int32_t d, int32_t as, int32_t ad) { return Div255(s * ad + d * (255 - as)); }
};
struct FDestinationAtop
{
    // On the alpha lane the sum is 255 * as, so the result takes over the source's alpha.
    static int32_t f(int32_t s, int32_t d, int32_t as, int32_t ad) { return Div255(d * as + s * (255 - ad)); }
};
struct FXor
{
    static int32_t f(int32_t s, int32_t d, int32_t as, int32_t ad)
    {
        return Div255(s * (255 - ad) + d * (255 - as));
    }
};
struct FMultiply
{
    static int32_t f(int32_t s, int32_t d, int32_t as, int32_t ad)
    {
        return Mul(s, d) + Div255(s * (255 - ad) + d * (255 - as));
    }
};

// Full opacity shortcuts: clearing fills zero words, copying copies rows.
void CombineClearOpaque(uint32_t *dst, int32_t dst_stride, const uint32_t *src, uint32_t src_stride, uint32_t width,
                        uint32_t height, uint8_t opacity)
{
    if (opacity != 255)
    {
        // Partial opacity fades the destination towards zero instead; an opacity of 0 also comes
        // this way and leaves it untouched.
        Combine<Channelwise<FZero, kAlphaSame, false>>(dst, dst_stride, src, src_stride, width, height, opacity);
        return;
    }
    for (uint32_t y = 0; y < height; y++)
    {
        memset(dst, 0, size_t(width) * 4);
        dst = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(dst) + dst_stride);
    }
}

void CombineSourceOpaque(uint32_t *dst, int32_t dst_stride, const uint32_t *src, uint32_t src_stride, uint32_t width,
                         uint32_t height, uint8_t opacity)
{
    if (opacity != 255)
    {
        Combine<Channelwise<FSource, kAlphaSame>>(dst, dst_stride, src, src_stride, width, height, opacity);
        return;
    }
    for (uint32_t y = 0; y < height; y++)
    {
        // Whole words are copied, alpha included. Source and destination rows must not overlap, as
        // memcpy requires.
        memcpy(dst, src, size_t(width) * 4);
        dst = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(dst) + dst_stride);
        src = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(src) + src_stride);
    }
}

} // namespace

#define OLD(op) Combine<OldInk<op>>
#define OLDA(op) Combine<OldInkWithAlpha<op>>
#define CH(f, rule) Combine<Channelwise<f, rule>>
// The rule and the flag belong together: the form that assumes an opaque destination writes no
// alpha, while BLA reads the real one and stores the union.
#define BL(b) Combine<Channelwise<Blend<b, true>, kAlphaZero>>
#define BLA(b) Combine<Channelwise<Blend<b, false>, kAlphaUnion>>

// For destinations taken as opaque. With ad fixed at 255 several Porter-Duff inks shrink to
// simpler ones: at 30 destination over leaves the pixel alone, at 31 source in is a copy, at 33
// source out is a clear, and at 36 and 37 destination atop and xor become destination in and
// destination out.
const TQPixelCombiner kTQInkCombiners[kTQInkTableSize] = {
    OLD(OpClear),
    OLD(OpSrcAnd),
    OLD(OpSrcAndReverse),
    CombineSourceOver,
    OLD(OpNotSrcAnd),
    OLD(OpNoop),
    OLD(OpSrcXor),
    OLD(OpSrcOr),
    OLD(OpNotSrcAndReverse),
    OLD(OpNotSrcXor),
    OLD(OpReverse),
    OLD(OpSrcOrReverse),
    OLD(OpNotSrcCopy),
    OLD(OpNotSrcOr),
    OLD(OpNotSrcOrReverse),
    OLD(OpSet),
    OLD(OpSrcAndReverse),
    OLD(OpSrcAnd),
    OLD(OpBlend),
    OLD(OpAddPin),
    OLD(OpAddOver),
    OLD(OpSubPin),
    OLD(OpTransparent),
    OLD(OpAddMax),
    OLD(OpSubOver),
    OLD(OpAdMin),
    CombineClearOpaque,
    CombineSourceOpaque,
    CombineDestination,
    CombineSourceOver,
    CombineDestination,
    CombineSourceOpaque,
    CH(FDestinationIn, kAlphaSame),
    CombineClearOpaque,
    CH(FDestinationOut, kAlphaSame),
    CH(FSourceAtopOpaque, kAlphaSame),
    CH(FDestinationIn, kAlphaSame),
    CH(FDestinationOut, kAlphaSame),
    CH(FPlus, kAlphaSame),
    CH(FMultiplyOpaque, kAlphaSame),
    CH(FScreen, kAlphaSame),
    BL(BOverlay),
    BL(BDarken),
    BL(BLighten),
    BL(BColorDodge),
    BL(BColorBurn),
    BL(BHardLight),
    BL(BSoftLight),
    CH(FDifferenceOpaque, kAlphaZero),
    BL(BExclusion),
};

// Same order as the table above, entry for entry. A missing initialiser at the end would compile
// and leave a null pointer for that ink.
const TQPixelCombiner kTQInkCombinersWithAlpha[kTQInkTableSize] = {
    OLDA(OpClear),
    OLDA(OpSrcAnd),
    OLDA(OpSrcAndReverse),
    CombineSourceOver,
    OLDA(OpNotSrcAnd),
    OLDA(OpNoop),
    OLDA(OpSrcXor),
    OLDA(OpSrcOr),
    OLDA(OpNotSrcAndReverse),
    OLDA(OpNotSrcXor),
    OLDA(OpReverse),
    OLDA(OpSrcOrReverse),
    OLDA(OpNotSrcCopy),
    OLDA(OpNotSrcOr),
    OLDA(OpNotSrcOrReverse),
    OLDA(OpSet),
    OLDA(OpSrcAndReverse),
    OLDA(OpSrcAnd),
    OLDA(OpBlend),
    OLDA(OpAddPin),
    OLDA(OpAddOver),
    OLDA(OpSubPin),
    OLDA(OpTransparent),
    OLDA(OpAddMax),
    OLDA(OpSubOver),
    OLDA(OpAdMin),
    CombineClearOpaque,
    CombineSourceOpaque,
    CombineDestination,
    CombineSourceOver,
    CH(FDestinationOver, kAlphaSame),
    CH(FSourceIn, kAlphaSame),
    CH(FDestinationIn, kAlphaSame),
    CH(FSourceOut, kAlphaSame),
    CH(FDestinationOut, kAlphaSame),
    CH(FSourceAtop, kAlphaSame),
    CH(FDestinationAtop, kAlphaSame),
    CH(FXor, kAlphaSame),
    CH(FPlus, kAlphaSame),
    CH(FMultiply, kAlphaSame),
    CH(FScreen, kAlphaSame),
    BLA(BOverlay),
    BLA(BDarken),
    BLA(BLighten),
    BLA(BColorDodge),
    BLA(BColorBurn),
    BLA(BHardLight),
    BLA(BSoftLight),
    CH(FDifference, kAlphaUnion),
    BLA(BExclusion),
};

#undef OLD
#undef OLDA
#undef CH
#undef BL
#undef BLA

// Here the source colours are not multiplied by their alpha, while the destination is
// premultiplied. Each colour is therefore multiplied by a in the mix itself, and opacity needs to
// scale only the alpha.
void TQCombineStraightSourceOver(uint32_t *dst, int32_t dst_stride, const uint32_t *src, uint32_t src_stride,
                                 uint32_t width, uint32_t height, uint8_t opacity)
{
    if (opacity == 0)
        return;
    for (uint32_t y = 0; y < height; y++)
    {
        for (uint32_t x = 0; x < width; x++)
        {
            uint32_t s = src[x];
            int32_t a = Channel(s, 24);
            // Zero alpha is enough to skip here, whatever the colour bits hold, since they would
            // be multiplied by zero.
            if (a == 0)
                continue;
            if (opacity != 255)
                a = Mul(opacity, a);
            uint32_t d = dst[x];
            // Alpha is mixed as if it were a channel of 255. For a colour of 200 at alpha 128 and
            // opacity 128, a becomes 64; over d = 100 the channel is (64 * 200 + 191 * 100) / 255,
            // rounded to 125.
            dst[x] = Pack(Div255(a * 255 + (255 - a) * Channel(d, 24)),
                          Div255(a * Channel(s, 16) + (255 - a) * Channel(d, 16)),
                          Div255(a * Channel(s, 8) + (255 - a) * Channel(d, 8)),
                          Div255(a * Channel(s, 0) + (255 - a) * Channel(d, 0)));
        }
        dst = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(dst) + dst_stride);
        src = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(src) + src_stride);
    }
}
