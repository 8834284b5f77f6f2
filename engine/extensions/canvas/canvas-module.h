// What the canvas module's families share: the one table holding the names
// of every canvas enumeration, numbers handed back to extension code as
// lists, and the module's start and end.
#pragma once

#include "foundation/name.h"
#include "foundation/properlist.h"
#include "foundation/string.h"

#include <cstdint>

// Every enumeration's names in one array; a slot without a name is null.
constexpr uindex_t kTQCanvasEnumNameCount = 109;
extern TQNameRef kTQCanvasEnumNames[kTQCanvasEnumNameCount];

// One enumeration's run of slots: number n is slot first + n.
struct TQCanvasEnumGroup
{
    uindex_t first;
    uindex_t count;
};

inline constexpr TQCanvasEnumGroup kTQCanvasCapStyleNames = {0, 3};
inline constexpr TQCanvasEnumGroup kTQCanvasJoinStyleNames = {3, 3};
inline constexpr TQCanvasEnumGroup kTQCanvasImageResizeQualityNames = {6, 4};
inline constexpr TQCanvasEnumGroup kTQCanvasFillRuleNames = {10, 2};
inline constexpr TQCanvasEnumGroup kTQCanvasGradientTypeNames = {12, 7};
inline constexpr TQCanvasEnumGroup kTQCanvasInnerGlowSourceNames = {19, 2};
inline constexpr TQCanvasEnumGroup kTQCanvasEffectPropertyNames = {23, 8};
inline constexpr TQCanvasEnumGroup kTQCanvasEffectTypeNames = {31, 5};
inline constexpr TQCanvasEnumGroup kTQCanvasTextAlignmentNames = {39, 9};
inline constexpr TQCanvasEnumGroup kTQCanvasBlendModeNames = {55, 54};

// Filled on first use as well as by the module's start, so that a family
// works before the module has started.
void TQCanvasEnumNamesEnsure();
void TQCanvasEnumNamesFinalize();

// The number of the group's first name equal to the text, caselessly; false
// (nothing thrown) when none is.
[[nodiscard]] bool TQCanvasEnumFromString(const TQCanvasEnumGroup &group, TQStringRef name, int32_t &r_number);
// The number's name, retained; false (nothing thrown) when the number is
// outside the group or its slot holds no name.
[[nodiscard]] bool TQCanvasEnumCopyString(const TQCanvasEnumGroup &group, int32_t number, TQStringRef &r_name);

// An immutable list of number values; false with the failure pending.
[[nodiscard]] bool TQCanvasNumbersCopyAsList(const float *numbers, uindex_t count, TQProperListRef &r_list);

// The module's initialiser and finaliser: every family's types, errors and
// constants.
bool TQCanvasModuleInitialize();
void TQCanvasModuleFinalize();
