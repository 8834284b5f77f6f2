/*
 * Reads path data text into graphics paths and writes graphics paths back as text. On the way in,
 * a cursor walks a native copy of the text, and each command is handed with its numbers to a
 * callback; the builder's callback keeps the current point, the subpath start and the last control
 * point between calls, because relative and smooth commands depend on what came before. On the way
 * out, the path is iterated and each segment is appended to a mutable string. Scanning stops at
 * the first failure, and a half-built path is released rather than returned.
 */
#include "engine/extensions/canvas/canvas-path-data.h"

#include "foundation/c-locale.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string-encoding.h"
#include "foundation/typeinfo.h"

#include <cerrno>
#include <cstring>

TQTypeInfoRef kTQCanvasSVGPathParseErrorTypeInfo = nullptr;

namespace
{

const char kMustBeginWithMove[] = "Path must begin with moveto command";
const char kCommandExpected[] = "Path command character expected";
const char kNumberExpected[] = "Expected number value";

// The arc takes the most numbers, seven, so an argument array of this size fits every command.
constexpr uint32_t kMaxArguments = 7;

// The command number of a letter, or false for any other character.
bool CommandOfLetter(char letter, uint32_t &r_command)
{
    static const char kLetters[] = "MmLlHhVvCcSsQqTtAaZz";
    // strchr also finds the terminating NUL, at index 20, so without this test the end of the text
    // would read as a close command.
    if (letter == '\0')
        return false;
    const char *t_found = strchr(kLetters, letter);
    if (t_found == nullptr)
        return false;
    // The order of the letters gives the command number: 'C' is at index 8 and 'c' at 9, the odd
    // number marking the relative form. 'Z' at 18 and 'z' at 19 are folded into one number.
    uint32_t t_index = uint32_t(t_found - kLetters);
    r_command = t_index >= 18 ? kTQCanvasPathClose : t_index;
    return true;
}

uint32_t ArgumentCount(uint32_t command)
{
    // Indexed by command pair, since both forms of a command take the same numbers: 'c' is 9, 9 /
    // 2 is 4, and entry 4 gives 6. The order must follow the command enum.
    static const uint8_t kCounts[] = {2, 2, 1, 1, 6, 4, 4, 2, 7, 0};
    return kCounts[command / 2];
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct Cursor
{
    const char *text;
    uindex_t position;
    uindex_t length;

    bool atEnd() const { return position >= length; }
    char peek() const { return atEnd() ? '\0' : text[position]; }
    // Stops at the end of the text. Comparing with the remaining length avoids overflow in
    // position + count, and relies on position never exceeding length: at 3 of 5, advancing by 4
    // gives 5.
    void advance(uindex_t count) { position = count > length - position ? length : position + count; }
    void skipSpace()
    {
        while (!atEnd() && IsSpace(text[position]))
            position++;
    }
};

bool ThrowParseError(const Cursor &cursor, const char *reason)
{
    // The error type may not exist yet, as the scanner can run before any other setup. The result
    // is false on every path, so callers can return it directly.
    if (!TQCanvasPathDataInitialize())
        return false;
    TQNumberRef t_position = nullptr;
    if (!TQNumberCreateWithUnsignedInteger(uint32_t(cursor.position + 1), t_position))
        return false;
    (void)TQErrorCreateAndThrow(kTQCanvasSVGPathParseErrorTypeInfo, "reason", TQSTR(reason), "position", t_position,
                                nullptr);
    TQValueRelease(t_position);
    return false;
}

bool ParseArguments(Cursor &x_cursor, uint32_t count, float *r_arguments)
{
    for (uint32_t i = 0; i < count; i++)
    {
        const char *t_start = x_cursor.text + x_cursor.position;
        char *t_end = nullptr;
        // strtod sets errno on a range error but doesn't clear it on success, so an old ERANGE
        // would reject a good number.
        errno = 0;
        double t_value = TQCLocaleStrtod(t_start, &t_end);
        // No characters consumed means no number. In "M10 x" the cursor stands at index 4 when the
        // second number is missing, so the error reports position 5.
        if (errno == ERANGE || t_end == t_start)
            return ThrowParseError(x_cursor, kNumberExpected);
        x_cursor.advance(uindex_t(t_end - t_start));
        x_cursor.skipSpace();
        if (x_cursor.peek() == ',')
            x_cursor.advance(1);
        x_cursor.skipSpace();
        r_arguments[i] = float(t_value);
    }
    return true;
}

// State carried between segments. previous starts as the end command, so the first segment written
// gets its letter.
struct InstructionWriter
{
    TQStringRef text;
    TQGPathCommand previous;
};

bool AppendInstruction(void *context, TQGPathCommand command, const TQGPoint *points, uint32_t point_count)
{
    // Indexed by the graphics command, so the letters must keep the order of that enum; the end
    // command has no letter.
    static const char kLetters[] = "\0MLCQZ";
    InstructionWriter &t_writer = *static_cast<InstructionWriter *>(context);
    bool t_letter_written = false;
    // Consecutive lines share one L, followed by the points of each.
    if (command != t_writer.previous)
    {
        if (command == kTQGPathCommandEnd)
            return true;
        if (!TQStringAppendFormat(t_writer.text, "%c", kLetters[command]))
            return false;
        t_writer.previous = command;
        t_letter_written = true;
    }
    // A number needs a space before it unless a letter or its own minus sign
    // separates it from what went before.
    for (uint32_t i = 0; i < point_count; i++)
    {
        // For a first point of (10, -5) this gives "M10.000000-5.000000": the letter separates x,
        // and the minus sign separates y.
        const bool t_bare_x = points[i].x < 0 || (i == 0 && t_letter_written);
        if (!TQStringAppendFormat(t_writer.text, t_bare_x ? "%f" : " %f", double(points[i].x)) ||
            !TQStringAppendFormat(t_writer.text, points[i].y >= 0 ? " %f" : "%f", double(points[i].y)))
            return false;
    }
    return true;
}

// Mirrors a control point through another point, so that a smooth curve leaves in the direction
// the last one arrived: (8, 2) about (10, 5) gives (12, 8).
TQGPoint Reflect(TQGPoint control, TQGPoint about)
{
    return TQGPoint{2 * about.x - control.x, 2 * about.y - control.y};
}

}  // namespace

bool TQCanvasPathDataInitialize()
{
    if (kTQCanvasSVGPathParseErrorTypeInfo != nullptr)
        return true;
    return TQNamedErrorTypeInfoCreate(TQNAME("com.kestrix.canvas.SVGPathParseError"), TQNAME("canvas"),
                                      TQSTR("Unable to parse path data: \"%{reason}\" at position %{position}"),
                                      kTQCanvasSVGPathParseErrorTypeInfo);
}

void TQCanvasPathDataFinalize()
{
    TQValueRelease(kTQCanvasSVGPathParseErrorTypeInfo);
    // Cleared so that a later initialise makes the type again.
    kTQCanvasSVGPathParseErrorTypeInfo = nullptr;
}

bool TQCanvasPathParseInstructions(TQStringRef text, TQCanvasPathInstructionCallback callback, void *context)
{
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    // The native copy belongs to this function and is freed after the loop, whether the scan
    // succeeded or not.
    if (!TQStringConvertToNative(text, t_chars, t_count))
        return false;
    Cursor t_cursor{reinterpret_cast<const char *>(t_chars), 0, uindex_t(strlen(reinterpret_cast<char *>(t_chars)))};

    bool t_success = true;
    bool t_first = true;
    uint32_t t_previous = kTQCanvasPathMoveTo;
    if (t_cursor.length != 0)
        t_cursor.skipSpace();
    // Empty text runs no pass and succeeds with no commands. Text of spaces alone still enters
    // once, because t_first is set, and fails for lack of a move. Each later pass consumes a
    // letter or at least one number, since close, which takes no numbers, can't be repeated
    // without its letter.
    while (t_success && (t_cursor.length != 0 && (t_first || !t_cursor.atEnd())))
    {
        // Without a letter the previous command carries on: in "M10 10 20 20" the second pair runs
        // as command 0 + 2, an absolute line, and after 'm' it would be 1 + 2, a relative one.
        uint32_t t_command = t_previous;
        if (!t_cursor.atEnd() && CommandOfLetter(t_cursor.peek(), t_command))
        {
            t_cursor.advance(1);
            if (t_first && t_command > 1)
                t_success = ThrowParseError(t_cursor, kMustBeginWithMove);
        }
        else if (t_first)
            t_success = ThrowParseError(t_cursor, kMustBeginWithMove);
        else if (t_previous == kTQCanvasPathClose)
            t_success = ThrowParseError(t_cursor, kCommandExpected);
        else
            // A repeated move draws lines.
            t_command = t_previous <= 1 ? t_previous + kTQCanvasPathLineTo : t_previous;
        if (!t_success)
            break;

        float t_arguments[kMaxArguments];
        uint32_t t_argument_count = ArgumentCount(t_command);
        // The callback sees a command only when all its numbers were read, but earlier commands
        // have already been delivered by then.
        t_success = ParseArguments(t_cursor, t_argument_count, t_arguments) &&
                    callback(context, t_command, t_arguments, t_argument_count);
        t_cursor.skipSpace();
        t_first = false;
        t_previous = t_command;
    }
    TQMemoryDeallocate(t_chars);
    return t_success;
}

bool TQCanvasPathApplyInstruction(void *context, uint32_t command, const float *arguments, uint32_t)
{
    TQCanvasPathBuilder &t_state = *static_cast<TQCanvasPathBuilder *>(context);
    const bool t_relative = command != kTQCanvasPathClose && (command & 1) != 0;
    // A copy, not a reference: every point of a relative command is measured from where the
    // command began, even after current has been changed below.
    const TQGPoint t_origin = t_relative ? t_state.current : TQGPoint{0, 0};
    auto Point = [&](uint32_t index) {
        return TQGPoint{arguments[index] + t_origin.x, arguments[index + 1] + t_origin.y};
    };
    const uint32_t t_kind = command & ~1u;
    switch (t_kind)
    {
    case kTQCanvasPathMoveTo:
        // The start is kept so that a later close can return to it.
        t_state.current = t_state.start = Point(0);
        TQGPathMoveTo(t_state.path, t_state.current);
        break;
    case kTQCanvasPathLineTo:
        t_state.current = Point(0);
        TQGPathLineTo(t_state.path, t_state.current);
        break;
    case kTQCanvasPathHorizontalLineTo:
        // Only x changes. From (10, 10), "h5" draws to (15, 10).
        t_state.current.x = arguments[0] + t_origin.x;
        TQGPathLineTo(t_state.path, t_state.current);
        break;
    case kTQCanvasPathVerticalLineTo:
        t_state.current.y = arguments[0] + t_origin.y;
        TQGPathLineTo(t_state.path, t_state.current);
        break;
    case kTQCanvasPathCubicTo:
    case kTQCanvasPathSmoothCubicTo:
    {
        const bool t_smooth = t_kind == kTQCanvasPathSmoothCubicTo;
        TQGPoint t_first;
        // A smooth cubic reflects the last control point only after another cubic; otherwise the
        // stored point is stale or of another curve, and the current point serves instead. With
        // last control (10, 10) and current point (10, 0), the first control becomes (10, -10).
        if (!t_smooth)
            t_first = Point(0);
        else if (t_state.previous >= kTQCanvasPathCubicTo && t_state.previous <= kTQCanvasPathSmoothCubicTo + 1)
            t_first = Reflect(t_state.last_control, t_state.current);
        else
            t_first = t_state.current;
        // A smooth cubic has no first control among its numbers, so its second control is at index
        // 0 instead of 2.
        const uint32_t t_rest = t_smooth ? 0 : 2;
        t_state.last_control = Point(t_rest);
        t_state.current = Point(t_rest + 2);
        TQGPathCubicTo(t_state.path, t_first, t_state.last_control, t_state.current);
        break;
    }
    case kTQCanvasPathQuadraticTo:
    case kTQCanvasPathSmoothQuadraticTo:
    {
        if (t_kind == kTQCanvasPathQuadraticTo)
        {
            t_state.last_control = Point(0);
            t_state.current = Point(2);
        }
        else
        {
            // The derived control point is stored, so a run of smooth quadratics keeps reflecting
            // from one to the next.
            if (t_state.previous >= kTQCanvasPathQuadraticTo && t_state.previous <= kTQCanvasPathSmoothQuadraticTo + 1)
                t_state.last_control = Reflect(t_state.last_control, t_state.current);
            else
                t_state.last_control = t_state.current;
            t_state.current = Point(0);
        }
        TQGPathQuadraticTo(t_state.path, t_state.last_control, t_state.current);
        break;
    }
    case kTQCanvasPathArcTo:
        // The numbers are two radii, rotation, two flags and the end point; only the end point is
        // offset by the origin.
        t_state.current = Point(5);
        TQGPathArcTo(t_state.path, TQGSize{arguments[0], arguments[1]}, arguments[2], arguments[3] != 0,
                     arguments[4] != 0, t_state.current);
        break;
    default:
        TQGPathCloseSubpath(t_state.path);
        // Drawing resumes from the subpath's start, so a relative command after a close is
        // measured from there.
        t_state.current = t_state.start;
        break;
    }
    // Set after the switch, because the smooth curves above still need the command before this
    // one.
    t_state.previous = command;
    return TQGPathIsValid(t_state.path);
}

bool TQCanvasPathCreateWithInstructions(TQStringRef text, TQGPathRef &r_path)
{
    TQCanvasPathBuilder t_builder;
    if (!TQGPathCreateMutable(t_builder.path))
        return false;
    if (!TQCanvasPathParseInstructions(text, TQCanvasPathApplyInstruction, &t_builder))
    {
        TQGPathRelease(t_builder.path);
        return false;
    }
    // The caller now owns the path's reference.
    r_path = t_builder.path;
    return true;
}

bool TQCanvasPathCopyInstructions(TQGPathRef path, TQStringRef &r_text)
{
    if (!TQGPathIsValid(path))
        return false;
    if (TQGPathIsEmpty(path))
    {
        r_text = TQValueRetain(kTQEmptyString);
        return true;
    }
    InstructionWriter t_writer{nullptr, kTQGPathCommandEnd};
    if (!TQStringCreateMutable(0, t_writer.text))
        return false;
    // If iteration or the final copy fails, the mutable string is still owned here and must be
    // released.
    if (!TQGPathIterate(path, AppendInstruction, &t_writer) || !TQStringCopyAndRelease(t_writer.text, r_text))
    {
        TQValueRelease(t_writer.text);
        return false;
    }
    return true;
}
