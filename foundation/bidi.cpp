// Embedding levels by the bidirectional algorithm's explicit, weak, neutral
// and implicit rules. Deliberately simpler than the current algorithm: no
// bracket pairs, and each run of equal levels is resolved by itself rather
// than joined into isolating run sequences.

#include "foundation/bidi.h"

#include "foundation/memory.h"
#include "foundation/unicode.h"

namespace
{

// Bounds how many embeddings, overrides and isolates can be open at once. One entry raises the
// level by at most 2, so from paragraph level 1 the highest explicit level is 1 + 125 * 2 = 251.
// The implicit rules then add 1 to an odd level or up to 2 to an even one, which still fits a
// uint8_t.
constexpr uint32_t kMaxPushedEntries = 125;

// What an open entry does to the classes inside it: kOverrideNeutral leaves them alone, the other
// two make ResolveExplicit rewrite them to L or R.
enum Override : uint8_t
{
    kOverrideNeutral,
    kOverrideLeftToRight,
    kOverrideRightToLeft,
};

// One open embedding, override or isolate. is_isolate tells PDI where to stop unwinding and keeps
// PDF from closing an isolate.
struct StackEntry
{
    uint8_t level;
    Override override_status;
    bool is_isolate;
};

inline bool IsLead(unichar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

inline bool IsTrail(unichar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The range test runs on the signed answer before it is narrowed, so a negative or too large value
// becomes ON instead of wrapping round to some other class.
uint8_t ClassOf(codepoint_t codepoint)
{
    int32_t t_class = TQUnicodeGetIntegerProperty(codepoint, kTQUnicodePropertyBidiClass);
    // A class the resolver does not know is left neutral.
    return t_class >= 0 && t_class <= kTQBidiClassPDI ? uint8_t(t_class) : uint8_t(kTQBidiClassON);
}

// The first-strong walk shared by the public scan and FSI: strong classes at
// isolate depth 0 decide. FSI opens no depth of its own.
template <typename ClassAt>
uint8_t FirstStrong(uindex_t index, uindex_t count, ClassAt class_at)
{
    uint32_t t_depth = 0;
    // For the classes RLI R PDI L the R sits at depth 1 and is passed over, so the L decides and
    // the result is 0.
    while (index < count)
    {
        // A class_at that reads a surrogate pair raises this to 2; one that leaves it alone makes
        // the walk go unit by unit.
        uindex_t t_width = 1;
        uint8_t t_class = class_at(index, t_width);
        switch (t_class)
        {
        case kTQBidiClassLRI:
        case kTQBidiClassRLI:
            t_depth++;
            break;
        case kTQBidiClassPDI:
            // A PDI with nothing open is passed over; the unsigned depth would otherwise wrap
            // below 0.
            if (t_depth > 0)
                t_depth--;
            break;
        case kTQBidiClassL:
            if (t_depth == 0)
                return 0;
            break;
        case kTQBidiClassR:
        case kTQBidiClassAL:
            if (t_depth == 0)
                return 1;
            break;
        default:
            break;
        }
        index += t_width;
    }
    return 0;
}

// Over a class array in which both units of a pair carry the pair's class,
// a unit-by-unit walk meets the same classes as a code-point walk.
uint8_t FirstStrongOfClasses(const uint8_t *classes, uindex_t index, uindex_t count)
{
    return FirstStrong(index, count, [classes](uindex_t i, uindex_t &) { return classes[i]; });
}

// Levels 0, 1 and 2 give 1, 3 and 3.
inline uint8_t LeastOddAbove(uint8_t level)
{
    return uint8_t((level + 1) | 1);
}

// Levels 0, 1 and 2 give 2, 2 and 4.
inline uint8_t LeastEvenAbove(uint8_t level)
{
    return uint8_t((level + 2) & ~1);
}

// Gives the direction at the edges of a run, and the one a neutral falls back on when its two
// sides disagree.
inline uint8_t DirectionOfLevel(uint8_t level)
{
    return (level & 1) != 0 ? kTQBidiClassR : kTQBidiClassL;
}

// Walks the units once with a stack of open entries and writes each unit's explicit level.
// Embedding controls and PDF are rewritten to BN, which takes them out of the later rules. Entry 0
// stands for the paragraph and is never popped.
void ResolveExplicit(uint8_t *classes, const uint8_t *original_classes, uint8_t *levels, uindex_t count, uint8_t paragraph_level)
{
    StackEntry t_stack[kMaxPushedEntries + 1];
    uint32_t t_top = 0;
    t_stack[0] = StackEntry{paragraph_level, kOverrideNeutral, false};
    // Openers that find no room are counted instead of pushed, so that their closers use up the
    // count and do not pop entries opened earlier. t_valid_isolates equals the number of stack
    // entries with is_isolate set.
    uint32_t t_overflow_isolates = 0;
    uint32_t t_overflow_embeddings = 0;
    uint32_t t_valid_isolates = 0;

    for (uindex_t i = 0; i < count; i++)
    {
        uint8_t t_class = classes[i];
        switch (t_class)
        {
        case kTQBidiClassRLE:
        case kTQBidiClassLRE:
        case kTQBidiClassRLO:
        case kTQBidiClassLRO:
        {
            bool t_odd = t_class == kTQBidiClassRLE || t_class == kTQBidiClassRLO;
            uint8_t t_level = t_odd ? LeastOddAbove(t_stack[t_top].level) : LeastEvenAbove(t_stack[t_top].level);
            // Once one opener has overflowed, later ones must not be pushed either, or the closers
            // would pair up wrongly. An embedding inside an overflowed isolate is not even
            // counted, because PDF does nothing while such an isolate is open.
            if (t_top < kMaxPushedEntries && t_overflow_isolates == 0 && t_overflow_embeddings == 0)
            {
                Override t_override = t_class == kTQBidiClassRLO   ? kOverrideRightToLeft
                                      : t_class == kTQBidiClassLRO ? kOverrideLeftToRight
                                                                   : kOverrideNeutral;
                t_stack[++t_top] = StackEntry{t_level, t_override, false};
            }
            else if (t_overflow_isolates == 0)
                t_overflow_embeddings++;
            classes[i] = kTQBidiClassBN;
            // Read after the push, so the control carries the level it opens, or the unchanged
            // level when nothing was pushed.
            levels[i] = t_stack[t_top].level;
            break;
        }

        case kTQBidiClassRLI:
        case kTQBidiClassLRI:
        case kTQBidiClassFSI:
        {
            // Taken before the push, so the initiator has the level of the text around the
            // isolate. In a paragraph of level 0 the classes RLI R PDI get the explicit levels 0,
            // 1 and 0.
            levels[i] = t_stack[t_top].level;
            bool t_odd = t_class == kTQBidiClassRLI ||
                         (t_class == kTQBidiClassFSI && FirstStrongOfClasses(original_classes, i, count) == 1);
            if (t_top < kMaxPushedEntries && t_overflow_isolates == 0 && t_overflow_embeddings == 0)
            {
                uint8_t t_level = t_odd ? LeastOddAbove(t_stack[t_top].level) : LeastEvenAbove(t_stack[t_top].level);
                t_stack[++t_top] = StackEntry{t_level, kOverrideNeutral, true};
                t_valid_isolates++;
            }
            else
                t_overflow_isolates++;
            break;
        }

        case kTQBidiClassPDI:
            if (t_overflow_isolates > 0)
                t_overflow_isolates--;
            else if (t_valid_isolates > 0)
            {
                // Embeddings left open inside the isolate are dropped along with it. The loop
                // needs no lower bound because t_valid_isolates > 0 means an isolate entry is on
                // the stack.
                while (!t_stack[t_top].is_isolate)
                    t_top--;
                t_top--;
                // Embeddings overflowed inside this isolate end with it, so a later PDF must not
                // be matched to them.
                t_overflow_embeddings = 0;
                t_valid_isolates--;
            }
            levels[i] = t_stack[t_top].level;
            break;

        case kTQBidiClassPDF:
            // While an overflowed isolate is open, a PDF belongs to something inside it that was
            // never recorded, so it closes nothing.
            if (t_overflow_isolates == 0)
            {
                if (t_overflow_embeddings > 0)
                    t_overflow_embeddings--;
                else if (t_top > 0 && !t_stack[t_top].is_isolate)
                    t_top--;
            }
            classes[i] = kTQBidiClassBN;
            levels[i] = t_stack[t_top].level;
            break;

        case kTQBidiClassB:
            levels[i] = 0;
            break;

        case kTQBidiClassBN:
            levels[i] = t_stack[t_top].level;
            break;

        default:
            // An override replaces numbers, marks and spaces as well as letters: under RLO an EN
            // becomes R here, and the number rules never see it.
            levels[i] = t_stack[t_top].level;
            if (t_stack[t_top].override_status == kOverrideLeftToRight)
                classes[i] = kTQBidiClassL;
            else if (t_stack[t_top].override_status == kOverrideRightToLeft)
                classes[i] = kTQBidiClassR;
            break;
        }
    }
}

// Isolate controls count as neutrals and so take their direction from the text on either side. BN
// is missing because ResolveSequence never has it in seq.
inline bool IsNeutral(uint8_t type)
{
    switch (type)
    {
    case kTQBidiClassB:
    case kTQBidiClassS:
    case kTQBidiClassWS:
    case kTQBidiClassON:
    case kTQBidiClassFSI:
    case kTQBidiClassLRI:
    case kTQBidiClassRLI:
    case kTQBidiClassPDI:
        return true;
    default:
        return false;
    }
}

// For the neutral rule numbers count as right to left.
inline uint8_t StrongForNeutrals(uint8_t type)
{
    return type == kTQBidiClassEN || type == kTQBidiClassAN ? uint8_t(kTQBidiClassR) : type;
}

// Resolves one level run. seq lists the run's units other than BN, in order;
// t(k) is the type of the k-th of them.
void ResolveSequence(uint8_t *classes, uint8_t *levels, const uindex_t *seq, uindex_t n, uint8_t sos, uint8_t eos)
{
    // Yields a reference, so what one rule writes is what the next rule reads. The passes below
    // depend on their order for that reason.
    auto t = [&](uindex_t k) -> uint8_t & { return classes[seq[k]]; };

    // W1
    for (uindex_t k = 0; k < n; k++)
    {
        // Going forwards lets a row of marks pass the class along: R NSM NSM becomes R R R.
        if (t(k) != kTQBidiClassNSM)
            continue;
        if (k == 0)
            t(k) = sos;
        else
        {
            uint8_t t_before = t(k - 1);
            // A mark right after an isolate control does not take over the control's class but
            // becomes ON, to be settled with the neutrals.
            bool t_after_isolate = t_before == kTQBidiClassLRI || t_before == kTQBidiClassRLI ||
                                   t_before == kTQBidiClassFSI || t_before == kTQBidiClassPDI;
            t(k) = t_after_isolate ? uint8_t(kTQBidiClassON) : t_before;
        }
    }

    // W2, W3
    uint8_t t_strong = sos;
    // AL must still be distinct from R in this pass: EN after AL becomes AN, EN after R stays EN.
    // Only then may the next pass turn AL into R.
    for (uindex_t k = 0; k < n; k++)
    {
        uint8_t &r_type = t(k);
        if (r_type == kTQBidiClassL || r_type == kTQBidiClassR || r_type == kTQBidiClassAL)
            t_strong = r_type;
        else if (r_type == kTQBidiClassEN && t_strong == kTQBidiClassAL)
            r_type = kTQBidiClassAN;
    }
    for (uindex_t k = 0; k < n; k++)
        if (t(k) == kTQBidiClassAL)
            t(k) = kTQBidiClassR;

    // W4
    for (uindex_t k = 1; k + 1 < n; k++)
    {
        // Joins a single separator to the numbers around it: EN CS EN becomes EN EN EN, while EN
        // CS CS EN is left alone because neither CS has a number on both sides. The loop bound is
        // written k + 1 < n since n - 1 would wrap for an empty run.
        uint8_t &r_type = t(k);
        uint8_t t_before = t(k - 1), t_after = t(k + 1);
        if (t_before != t_after)
            continue;
        if (t_before == kTQBidiClassEN && (r_type == kTQBidiClassES || r_type == kTQBidiClassCS))
            r_type = kTQBidiClassEN;
        else if (t_before == kTQBidiClassAN && r_type == kTQBidiClassCS)
            r_type = kTQBidiClassAN;
    }

    // W5
    for (uindex_t k = 0; k < n;)
    {
        if (t(k) != kTQBidiClassET)
        {
            k++;
            continue;
        }
        // The row of ET is judged as a whole, so a number at either end claims all of it: ET ET EN
        // becomes EN EN EN.
        uindex_t t_end = k;
        while (t_end < n && t(t_end) == kTQBidiClassET)
            t_end++;
        if ((k > 0 && t(k - 1) == kTQBidiClassEN) || (t_end < n && t(t_end) == kTQBidiClassEN))
            for (uindex_t j = k; j < t_end; j++)
                t(j) = kTQBidiClassEN;
        k = t_end;
    }

    // W6
    for (uindex_t k = 0; k < n; k++)
    {
        // Separators and terminators that joined no number above become ordinary neutrals, so this
        // has to follow both of those passes.
        uint8_t &r_type = t(k);
        if (r_type == kTQBidiClassES || r_type == kTQBidiClassET || r_type == kTQBidiClassCS)
            r_type = kTQBidiClassON;
    }

    // W7
    t_strong = sos;
    // AL is gone by now, so L and R are the only strong types. The run's edge counts too: a digit
    // opening a level 0 run with an L edge becomes L and keeps level 0 instead of rising to 2.
    for (uindex_t k = 0; k < n; k++)
    {
        uint8_t &r_type = t(k);
        if (r_type == kTQBidiClassL || r_type == kTQBidiClassR)
            t_strong = r_type;
        else if (r_type == kTQBidiClassEN && t_strong == kTQBidiClassL)
            r_type = kTQBidiClassL;
    }

    // N1, N2
    for (uindex_t k = 0; k < n;)
    {
        if (!IsNeutral(t(k)))
        {
            k++;
            continue;
        }
        uindex_t t_end = k;
        while (t_end < n && IsNeutral(t(t_end)))
            t_end++;
        // The run's edges stand in where a side has no unit. At level 0, R WS EN makes the WS an
        // R, since EN counts as R; in L WS R the sides differ and the WS takes L from its level.
        uint8_t t_before = k > 0 ? StrongForNeutrals(t(k - 1)) : sos;
        uint8_t t_after = t_end < n ? StrongForNeutrals(t(t_end)) : eos;
        for (uindex_t j = k; j < t_end; j++)
            t(j) = t_before == t_after && (t_before == kTQBidiClassL || t_before == kTQBidiClassR)
                       ? t_before
                       : DirectionOfLevel(levels[seq[j]]);
        k = t_end;
    }

    // I1, I2
    for (uindex_t k = 0; k < n; k++)
    {
        uint8_t t_type = t(k);
        uint8_t &r_level = levels[seq[k]];
        // Level 0 becomes 1 for R and 2 for numbers; level 1 becomes 2 for L and numbers and stays
        // 1 for R.
        if ((r_level & 1) == 0)
        {
            if (t_type == kTQBidiClassR)
                r_level += 1;
            else if (t_type == kTQBidiClassAN || t_type == kTQBidiClassEN)
                r_level += 2;
        }
        else if (t_type == kTQBidiClassL || t_type == kTQBidiClassEN || t_type == kTQBidiClassAN)
            r_level += 1;
    }
}

}  // namespace

// Runs FirstStrong directly on the string and joins surrogate pairs on the way, so it needs no
// class array and cannot fail. An index at or past the end gives 0.
uint8_t TQBidiGetFirstStrongDirection(TQStringRef string, uindex_t index)
{
    // Native text holds no right-to-left character and no isolate.
    if (TQStringIsNative(string))
        return 0;
    uindex_t t_length = TQStringGetLength(string);
    return FirstStrong(index, t_length, [string, t_length](uindex_t i, uindex_t &r_width) {
        unichar_t t_unit = TQStringGetCharAtIndex(string, i);
        codepoint_t t_codepoint = t_unit;
        // A lead without a trail after it, also at the very end of the string, is classified by
        // itself and steps by one unit.
        if (IsLead(t_unit) && i + 1 < t_length)
        {
            unichar_t t_trail = TQStringGetCharAtIndex(string, i + 1);
            if (IsTrail(t_trail))
            {
                t_codepoint = TQStringSurrogatesToCodepoint(t_unit, t_trail);
                r_width = 2;
            }
        }
        return ClassOf(t_codepoint);
    });
}

// Reads the classes of the whole string, settles the paragraph level, assigns explicit levels and
// then resolves each run of equal levels separately. The results are written only on success.
bool TQBidiResolveLevels(TQStringRef string, int32_t base_level, uint8_t *&r_levels, uindex_t &r_count)
{
    uindex_t t_count = TQStringGetLength(string);
    if (t_count == 0)
    {
        r_levels = nullptr;
        r_count = 0;
        return true;
    }

    // Scratch: the units, the classes as read and as rewritten, and the
    // indices of one run's units.
    unichar_t *t_units = nullptr;
    uint8_t *t_original = nullptr, *t_classes = nullptr;
    uindex_t *t_seq = nullptr;
    uint8_t *t_levels = nullptr;
    // The pointers start out null, so the cleanup can free them whichever request failed. t_levels
    // is asked for last, so there is no level array to give back on this path.
    if (!TQMemoryAllocateZeroedArray(t_count, t_units) || !TQMemoryAllocateZeroedArray(t_count, t_original) ||
        !TQMemoryAllocateZeroedArray(t_count, t_classes) || !TQMemoryAllocateZeroedArray(t_count, t_seq) ||
        !TQMemoryAllocateZeroedArray(t_count, t_levels))
    {
        TQMemoryFreeArray(t_units);
        TQMemoryFreeArray(t_original);
        TQMemoryFreeArray(t_classes);
        TQMemoryFreeArray(t_seq);
        return false;
    }

    TQStringGetChars(string, TQRangeMake(0, t_count), t_units);
    if (!TQUnicodeGetPropertyOfChars(t_units, t_count, kTQUnicodePropertyBidiClass, kTQUnicodePropertyElementUInt8,
                                     t_original))
    {
        // Not expected for a class below 256; fall back to one code point at a time.
        for (uindex_t i = 0; i < t_count; i++)
            t_original[i] = ClassOf(t_units[i]);
    }
    for (uindex_t i = 0; i < t_count; i++)
    {
        // Applies the same limit as ClassOf to the classes read in bulk, so the rules below meet
        // only values they know.
        if (t_original[i] > kTQBidiClassPDI)
            t_original[i] = kTQBidiClassON;
        t_classes[i] = t_original[i];
    }

    uint8_t t_paragraph_level = base_level == 0 || base_level == 1 ? uint8_t(base_level)
                                                                   : FirstStrongOfClasses(t_original, 0, t_count);

    ResolveExplicit(t_classes, t_original, t_levels, t_count, t_paragraph_level);

    for (uindex_t t_start = 0; t_start < t_count;)
    {
        uint8_t t_level = t_levels[t_start];
        uindex_t t_end = t_start;
        uindex_t t_n = 0;
        // Runs are measured on explicit levels although ResolveSequence raises levels as it goes.
        // It writes only within the run already passed, so the units from t_end on are still
        // untouched when the next run is measured.
        while (t_end < t_count && t_levels[t_end] == t_level)
        {
            // BN units lie within the run but stay out of seq: they keep their explicit level, and
            // the units on either side of them meet as direct neighbours.
            if (t_classes[t_end] != kTQBidiClassBN)
                t_seq[t_n++] = t_end;
            t_end++;
        }
        // The paragraph level wins only for B, which has explicit level 0. In a level 1 paragraph
        // a B forms a level 0 run with R at both edges, so the neutral rule makes it R and the
        // implicit rule lifts it to level 1.
        uint8_t t_edge = DirectionOfLevel(t_level > t_paragraph_level ? t_level : t_paragraph_level);
        ResolveSequence(t_classes, t_levels, t_seq, t_n, t_edge, t_edge);
        t_start = t_end;
    }

    TQMemoryFreeArray(t_units);
    TQMemoryFreeArray(t_original);
    TQMemoryFreeArray(t_classes);
    TQMemoryFreeArray(t_seq);
    r_levels = t_levels;
    r_count = t_count;
    return true;
}
