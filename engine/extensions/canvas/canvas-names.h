// The names of every canvas enumeration in one table: cap and join styles,
// image resize qualities, fill rules, gradient types, inner glow sources,
// effect properties and types, text alignments and blend modes. A number's
// name sits at its group's first slot plus the number; slots without a name
// are null.
#pragma once

#include "foundation/value.h"

#include <cstdint>

constexpr uindex_t kTQCanvasEnumNameCount = 109;
extern TQNameRef kTQCanvasEnumNames[kTQCanvasEnumNameCount];

// First slot and size of each group.
struct TQCanvasEnumGroup
{
    uindex_t first;
    uindex_t size;
};

constexpr TQCanvasEnumGroup kTQCanvasCapStyleNames = {0, 3};
constexpr TQCanvasEnumGroup kTQCanvasJoinStyleNames = {3, 3};
constexpr TQCanvasEnumGroup kTQCanvasImageFilterNames = {6, 4};
constexpr TQCanvasEnumGroup kTQCanvasFillRuleNames = {10, 2};
constexpr TQCanvasEnumGroup kTQCanvasGradientTypeNames = {12, 7};
constexpr TQCanvasEnumGroup kTQCanvasGlowSourceNames = {19, 2};
constexpr TQCanvasEnumGroup kTQCanvasEffectPropertyNames = {23, 8};
constexpr TQCanvasEnumGroup kTQCanvasEffectTypeNames = {31, 5};
constexpr TQCanvasEnumGroup kTQCanvasTextAlignmentNames = {39, 9};
constexpr TQCanvasEnumGroup kTQCanvasBlendModeNames = {55, 54};

// Fills the table once; the names are literals and never released.
void TQCanvasEnumNamesEnsure();
// Empties the table (the names themselves live on).
void TQCanvasEnumNamesFinalize();

// The number of the first name of the group equal to name caselessly; false
// when none is.
[[nodiscard]] bool TQCanvasEnumLookup(const TQCanvasEnumGroup &group, TQStringRef name, int32_t &r_number);
// The number's name, or null when the number is outside the group or has
// no name.
TQNameRef TQCanvasEnumGetName(const TQCanvasEnumGroup &group, int32_t number);
// The number's name as a new string reference; false, nothing thrown, when
// it has none.
[[nodiscard]] bool TQCanvasEnumCopyName(const TQCanvasEnumGroup &group, int32_t number, TQStringRef &r_string);
