// Helpers of the X11 text formats' readers.
#pragma once

#include <cstdint>

// A "#define name value" line: the name without a known suffix (_width 1,
// _height 2, _x_hot 3, _y_hot 4, _format 5, _ncolors 6, _chars_per_pixel 7;
// 0 for none). r_name holds at least as many bytes as the line.
[[nodiscard]] bool TQXBMParseDefine(const char *line, char *r_name, uint32_t &r_suffix, int64_t &r_value);
// An XPM colour value: "#rrggbb", a colour name or "#" form, or "none" (0).
[[nodiscard]] bool TQXPMParseColor(const char *text, uint32_t length, uint32_t &r_pixel);
// The text between the first two double quotes of the line.
[[nodiscard]] bool TQXPMQuotedSpan(const char *line, uint32_t &r_start, uint32_t &r_length);
