/*
 * Fills one flat table with the name of every enumeration number and answers lookups in both
 * directions. A list's position is the number and the group supplies the first slot, so a number
 * turns into a name by indexing, while a name turns into a number by scanning its group. Both
 * directions fill the table on first use, guarded by one flag that finalizing clears, so a later
 * call fills it again.
 */
#include "engine/extensions/canvas/canvas-names.h"

#include "foundation/name.h"
#include "foundation/string.h"

TQNameRef kTQCanvasEnumNames[kTQCanvasEnumNameCount] = {};

namespace
{

// Ties a group's slots to its texts. The count is that of the texts, which may be smaller than the
// group's size but must not exceed it, or names would spill into slots past the group.
struct GroupTexts
{
    const TQCanvasEnumGroup *group;
    const char *const *texts;
    uindex_t count;
};

// Order matters in all these lists: a text's index is the number that the drawing state stores.
const char *const kCapStyles[] = {"butt", "round", "square"};
const char *const kJoinStyles[] = {"bevel", "round", "miter"};
const char *const kImageFilters[] = {"none", "low", "medium", "high"};
const char *const kFillRules[] = {"non zero", "even odd"};
const char *const kGradientTypes[] = {"linear", "radial", "conical", "diamond", "spiral", "xy", "sqrtxy"};
const char *const kGlowSources[] = {"edge", "center"};
const char *const kEffectProperties[] = {"color",    "blend mode", "size",     "spread",
                                         "distance", "angle",      "knockout", "source"};
const char *const kEffectTypes[] = {"color overlay", "inner shadow", "outer shadow", "inner glow", "outer glow"};
// Each text is column,row and its number is column + 3 * row: "2,1" is 5.
const char *const kTextAlignments[] = {"0,0", "1,0", "2,0", "0,1", "1,1", "2,1", "0,2", "1,2", "2,2"};
// Numbers 28 and up have no name.
const char *const kBlendModes[] = {
    "clear",       "copy",        "source over", "source in",        "source out", "source atop",
    "destination over", "destination in", "destination out", "destination atop", "xor", "plus darker",
    "plus lighter", "multiply",   "screen",      "overlay",          "darken",     "lighten",
    "color dodge", "color burn",  "soft light",  "hard light",       "difference", "exclusion",
    "hue",         "saturation",  "color",       "luminosity"};

// N is deduced from the array, so adding a text to a list raises its count by itself.
template <uindex_t N>
constexpr GroupTexts Group(const TQCanvasEnumGroup &group, const char *const (&texts)[N])
{
    return {&group, texts, N};
}

const GroupTexts kGroups[] = {
    Group(kTQCanvasCapStyleNames, kCapStyles),         Group(kTQCanvasJoinStyleNames, kJoinStyles),
    Group(kTQCanvasImageFilterNames, kImageFilters),   Group(kTQCanvasFillRuleNames, kFillRules),
    Group(kTQCanvasGradientTypeNames, kGradientTypes), Group(kTQCanvasGlowSourceNames, kGlowSources),
    Group(kTQCanvasEffectPropertyNames, kEffectProperties), Group(kTQCanvasEffectTypeNames, kEffectTypes),
    Group(kTQCanvasTextAlignmentNames, kTextAlignments), Group(kTQCanvasBlendModeNames, kBlendModes),
};

bool s_filled = false;

}  // namespace

void TQCanvasEnumNamesEnsure()
{
    if (s_filled)
        return;
    // "even odd" has index 1 in a group starting at 10, so it lands in slot 11. Blend modes fill
    // slots 55 to 82 and leave 83 to 108 null.
    for (const GroupTexts &t_group : kGroups)
        for (uindex_t i = 0; i < t_group.count; i++)
            kTQCanvasEnumNames[t_group.group->first + i] = TQNAME(t_group.texts[i]);
    s_filled = true;
}

void TQCanvasEnumNamesFinalize()
{
    for (TQNameRef &t_slot : kTQCanvasEnumNames)
        t_slot = nullptr;
    s_filled = false;
}

bool TQCanvasEnumLookup(const TQCanvasEnumGroup &group, TQStringRef name, int32_t &r_number)
{
    TQCanvasEnumNamesEnsure();
    for (uindex_t i = 0; i < group.size; i++)
    {
        TQNameRef t_name = kTQCanvasEnumNames[group.first + i];
        // Null slots are skipped, so a number without a name cannot be found.
        if (t_name != nullptr && TQStringIsEqualTo(name, TQNameGetString(t_name), kTQStringCompareCaselessNormalized))
        {
            r_number = int32_t(i);
            return true;
        }
    }
    return false;
}

TQNameRef TQCanvasEnumGetName(const TQCanvasEnumGroup &group, int32_t number)
{
    TQCanvasEnumNamesEnsure();
    // Being in range is not enough for a name: blend mode 30 passes, yet its slot 85 is null.
    if (number < 0 || uindex_t(number) >= group.size)
        return nullptr;
    return kTQCanvasEnumNames[group.first + uindex_t(number)];
}

bool TQCanvasEnumCopyName(const TQCanvasEnumGroup &group, int32_t number, TQStringRef &r_string)
{
    TQNameRef t_name = TQCanvasEnumGetName(group, number);
    if (t_name == nullptr)
        return false;
    // The name keeps its own string, so the caller gets a separate reference to release.
    r_string = TQValueRetain(TQNameGetString(t_name));
    return true;
}
