// The parse error codes by name (parse-errors.def).
#pragma once

#include <cstdint>

#define TQ_PARSE_ERROR(name, code) constexpr uint16_t name = code;
#include "engine/script/parse-errors.def"
#undef TQ_PARSE_ERROR
