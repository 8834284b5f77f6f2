// Tab stops of field text: where a column after some content starts.
#pragma once

#include <cstdint>

// The stop that ends column `column` (1-based) whose content ends at x. In
// grid mode the stops are the columns themselves; otherwise the first stop
// past x. Beyond the list the stops go on at the last step. Never x itself.
int32_t TQNextTabStop(const uint16_t *stops, uint16_t count, bool grid, uint32_t column, int32_t x);

// The field's default stop when its font gives no space width, or it is closed.
constexpr uint16_t kTQDefaultTabStop = 64;
