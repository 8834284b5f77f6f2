// Reads outside text as path data: the scan either consumes the whole text
// or throws one parse error whose position lies within the text (or just
// after it), and a built path is always valid.
#include "engine/extensions/canvas/canvas-path-data.h"
#include "fuzz/fuzz-support.h"

namespace
{

// Passed to the parser as its context pointer, so that the callback can tell the first command
// from later ones.
struct Scan
{
    uint32_t commands = 0;
};

// Runs as the callback of TQCanvasPathParseInstructions and tests each command as it is handed
// over, so commands that come before a parse error are tested too.
bool Count(void *context, uint32_t command, const float *, uint32_t count)
{
    Scan &t_scan = *static_cast<Scan *>(context);
    fuzz::Check(command <= kTQCanvasPathClose, "command number out of range");
    fuzz::Check(count <= 7, "too many arguments");
    // The count is raised only after this test, so zero still means the first command here. That
    // one must be number 0 or 1; later ones may go up to kTQCanvasPathClose.
    fuzz::Check(t_scan.commands != 0 || command <= 1, "first command is not a move");
    t_scan.commands += 1;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("path_data_fuzz", size, 4096))
        return 0;
    TQStringRef t_text = fuzz::NativeText(data, size);
    Scan t_scan;
    bool t_scanned = TQCanvasPathParseInstructions(t_text, Count, &t_scan);
    if (!t_scanned)
    {
        TQErrorRef t_error = nullptr;
        fuzz::Check(TQErrorCatch(t_error), "failure without an error");
        fuzz::Check(TQErrorGetType(t_error) == kTQCanvasSVGPathParseErrorTypeInfo, "not a path data error");
        TQValueRef t_position = nullptr;
        // The position is looked up in the error's info and not released by itself, so it is
        // turned into a number before the error is released.
        fuzz::Check(TQArrayFetchValue(TQErrorGetInfo(t_error), false, TQNAME("position"), t_position),
                    "no position");
        uint32_t t_at = TQNumberFetchAsUnsignedInteger(static_cast<TQNumberRef>(t_position));
        // Positions count from 1: for a text of 3 bytes, 1 to 4 pass, 4 being the place just after
        // the last byte.
        fuzz::Check(t_at >= 1 && t_at <= size + 1, "position outside the text");
        TQValueRelease(t_error);
    }

    TQGPathRef t_path = nullptr;
    bool t_built = TQCanvasPathCreateWithInstructions(t_text, t_path);
    // Scanning and building must give the same verdict on the same text, whichever way it goes.
    fuzz::Check(t_built == t_scanned, "building and scanning disagree");
    if (t_built)
    {
        fuzz::Check(TQGPathIsValid(t_path), "built path is not valid");
        TQGRectangle t_bounds;
        fuzz::Check(TQGPathGetBoundingBox(t_path, t_bounds), "no bounds of a valid path");
        TQGPathRelease(t_path);
    }
    else
    {
        TQErrorRef t_error = nullptr;
        fuzz::Check(TQErrorCatch(t_error), "build failure without an error");
        TQValueRelease(t_error);
    }
    TQValueRelease(t_text);
    return fuzz::Finish();
}
