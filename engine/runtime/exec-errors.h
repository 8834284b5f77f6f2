// The execution error codes by name (exec-errors.def).
#pragma once

#include <cstdint>

#define TQ_EXEC_ERROR(name, code) constexpr uint16_t name = code;
#include "engine/runtime/exec-errors.def"
#undef TQ_EXEC_ERROR
