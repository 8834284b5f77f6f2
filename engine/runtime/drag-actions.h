// The engine's drag actions, also the bits of a set of allowed ones, as the
// UI driver's dragDrop takes and answers them.
#pragma once

#include <cstdint>

constexpr uint32_t kTQDragActionMove = 1;
constexpr uint32_t kTQDragActionCopy = 2;
constexpr uint32_t kTQDragActionLink = 4;
