// Path data text ("M10 10 L20 20 Z"): the scanner that reads it command by
// command, the builder that turns the commands into a graphics path, and the
// writer that turns a graphics path back into text. Errors are thrown as
// SVGPathParseError with the reason and the 1-based character position.
#pragma once

#include "foundation/string.h"
#include "graphics/path.h"

#include <cstdint>

extern TQTypeInfoRef kTQCanvasSVGPathParseErrorTypeInfo;

// Command numbers: the lowest bit marks the relative form; both close
// letters give 18.
enum TQCanvasPathCommand : uint32_t
{
    kTQCanvasPathMoveTo = 0,
    kTQCanvasPathLineTo = 2,
    kTQCanvasPathHorizontalLineTo = 4,
    kTQCanvasPathVerticalLineTo = 6,
    kTQCanvasPathCubicTo = 8,
    kTQCanvasPathSmoothCubicTo = 10,
    kTQCanvasPathQuadraticTo = 12,
    kTQCanvasPathSmoothQuadraticTo = 14,
    kTQCanvasPathArcTo = 16,
    kTQCanvasPathClose = 18,
};

// Answers false to stop the scan without a further error.
typedef bool (*TQCanvasPathInstructionCallback)(void *context, uint32_t command, const float *arguments,
                                                uint32_t argument_count);

// True when the whole text was read; false with the error thrown, or after
// the callback stopped the scan.
[[nodiscard]] bool TQCanvasPathParseInstructions(TQStringRef text, TQCanvasPathInstructionCallback callback,
                                                 void *context);

// Builder state over a mutable graphics path.
struct TQCanvasPathBuilder
{
    TQGPathRef path = nullptr;
    TQGPoint start{0, 0};
    TQGPoint current{0, 0};
    TQGPoint last_control{0, 0};
    uint32_t previous = 0;
};

// The callback of the builder; the context is a TQCanvasPathBuilder. Answers
// whether the path is still valid.
bool TQCanvasPathApplyInstruction(void *builder, uint32_t command, const float *arguments, uint32_t argument_count);

// A new mutable path of the text's commands; false with the parse error
// pending, or without one when the path could not be built.
[[nodiscard]] bool TQCanvasPathCreateWithInstructions(TQStringRef text, TQGPathRef &r_path);

// The path's segments as absolute moves, lines, cubics, quadratics and
// closes ("M0.000000 0.000000L10.000000 0.000000"); "" for an empty path.
// False when the path cannot be walked (nothing pending) or, with the failure
// pending, when the text cannot be made.
[[nodiscard]] bool TQCanvasPathCopyInstructions(TQGPathRef path, TQStringRef &r_text);

// The error type, made on first use.
[[nodiscard]] bool TQCanvasPathDataInitialize();
void TQCanvasPathDataFinalize();
