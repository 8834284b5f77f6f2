// Path data text read command by command, errors at 1-based positions, the
// paths the builder makes of it, and the text written back from a path.
#include "engine/extensions/canvas/canvas-path-data.h"

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string-encoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

// "n:a,b;" per command, numbers as %g.
bool Record(void *context, uint32_t command, const float *arguments, uint32_t count)
{
    // The context is the string that Scan hands over. Each command is appended to it, so commands
    // seen before an error stay in the text and their order shows.
    std::string &t_out = *static_cast<std::string *>(context);
    t_out += std::to_string(command) + ":";
    for (uint32_t i = 0; i < count; i++)
    {
        // The first number has no comma before it, so a command without arguments comes out as
        // "18:;". %g drops trailing zeros, which turns -2.5E-1 into -0.25.
        char t_number[32];
        snprintf(t_number, sizeof t_number, "%s%g", i == 0 ? "" : ",", double(arguments[i]));
        t_out += t_number;
    }
    t_out += ";";
    return true;
}

// Result of one Scan. The commands are kept even when parsing fails, so a case can check how far
// the scan got before its error.
struct Outcome
{
    bool parsed;
    std::string commands;
    // The pending error's reason and position, "" when none is pending.
    std::string error;
};

// Takes the pending error off and returns it as "reason@position". Because it is caught here, an
// error from one case is not still pending when the next one expects "".
std::string TakeError()
{
    TQErrorRef t_error = nullptr;
    if (!TQErrorCatch(t_error))
        return "";
    std::string t_text;
    // The type is tested first because the two fetched values are then cast to a string and a
    // number with no check of their own. The text is built before the error is released, and the
    // fetched values are not released separately.
    TQValueRef t_reason = nullptr, t_position = nullptr;
    TQArrayRef t_info = TQErrorGetInfo(t_error);
    if (TQErrorGetType(t_error) == kTQCanvasSVGPathParseErrorTypeInfo &&
        TQArrayFetchValue(t_info, false, TQNAME("reason"), t_reason) &&
        TQArrayFetchValue(t_info, false, TQNAME("position"), t_position))
        t_text = std::string(TQStringGetCString(static_cast<TQStringRef>(t_reason))) + "@" +
                 std::to_string(TQNumberFetchAsUnsignedInteger(static_cast<TQNumberRef>(t_position)));
    else
        t_text = "other error";
    TQValueRelease(t_error);
    return t_text;
}

// Runs the parser with Record as the callback. It uses EXPECT_TRUE because ASSERT_TRUE returns
// from the function without a value and so does not compile in one that returns something.
Outcome Scan(const char *text)
{
    Outcome t_outcome;
    TQStringRef t_text = nullptr;
    EXPECT_TRUE(TQStringCreateWithCString(text, t_text));
    t_outcome.parsed = TQCanvasPathParseInstructions(t_text, Record, &t_outcome.commands);
    // Read after success as well as failure, so an error left pending by a parse that returned
    // true would show up.
    t_outcome.error = TakeError();
    TQValueRelease(t_text);
    return t_outcome;
}

TEST(CanvasPathData, ScansCommandsAndReportsErrorsAtOneBasedPositions)
{
    // The messages end in "@" so that a case can append its position and match the form TakeError
    // returns.
    const char *const kMust = "Path must begin with moveto command@";
    const char *const kLetter = "Path command character expected@";
    const char *const kNumber = "Expected number value@";
    // Positions count from 1: in "M0 0 Z 5 5" the first 5 is the eighth character. When the text
    // runs out, the position is one past the end, so three spaces give 4. Pairs left over after a
    // move are read as lines, command 2 after M and 3 after m. The digits of "1010" are not split
    // into arc flags, so that arc runs out of numbers at 22.
    const struct
    {
        const char *text;
        const char *commands;
        std::string error;
    } kCases[] = {
        {"", "", ""},
        {"   ", "", kMust + std::string("4")},
        {"L10 10", "", kMust + std::string("2")},
        {"10 10", "", kMust + std::string("1")},
        {"M0 0 10 10 20 0", "0:0,0;2:10,10;2:20,0;", ""},
        {"m10 10 5 0", "1:10,10;3:5,0;", ""},
        {"M0,0,L10,0", "0:0,0;2:10,0;", ""},
        {"M0 0 Z 5 5", "0:0,0;18:;", kLetter + std::string("8")},
        {"M0 0 z", "0:0,0;18:;", ""},
        {"M0 0 L10 x", "0:0,0;", kNumber + std::string("10")},
        {"a10 10 0 1010 10", "", kMust + std::string("2")},
        {"M0 0 a10 10 0 1010 10", "0:0,0;", kNumber + std::string("22")},
        {"M0 0 A5 5 30 0.5 0 10 0", "0:0,0;16:5,5,30,0.5,0,10,0;", ""},
        {"M1e2-2.5E-1h3v-4", "0:100,-0.25;5:3;7:-4;", ""},
        {"\tM 1 2\r\n C 1 2 3 4 5 6 S 7 8 9 10 Q 1 2 3 4 T 5 6 ", "0:1,2;8:1,2,3,4,5,6;10:7,8,9,10;12:1,2,3,4;14:5,6;", ""},
        {"M0 0 L1e999 0", "0:0,0;", kNumber + std::string("7")},
        {"M0 0 X", "0:0,0;", kNumber + std::string("6")},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.text);
        Outcome t_outcome = Scan(t_case.text);
        // Failure and error must go together: a false result without an error fails the case, and
        // so does a true one with an error.
        EXPECT_EQ(t_outcome.parsed, t_case.error.empty());
        EXPECT_EQ(t_outcome.commands, t_case.commands);
        EXPECT_EQ(t_outcome.error, t_case.error);
    }
}

// A refusing callback stops the scan with no error of its own.
TEST(CanvasPathData, CallbackStopsTheScanSilently)
{
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString("M0 0 L1 1 L2 2", t_text));
    // The counter travels through the context because a lambda has to be free of captures to
    // convert to the plain callback pointer. The first call returns 1 < 2 and goes on, the second
    // returns 2 < 2 and stops, so the third command is never delivered.
    int t_calls = 0;
    auto t_refuse = [](void *context, uint32_t, const float *, uint32_t) {
        return ++*static_cast<int *>(context) < 2;
    };
    EXPECT_FALSE(TQCanvasPathParseInstructions(t_text, t_refuse, &t_calls));
    EXPECT_EQ(t_calls, 2);
    EXPECT_FALSE(TQErrorIsPending());
    TQValueRelease(t_text);
}

// What the built path holds: "M x y", "L x y", "C ...", "Q ...", "Z".
bool Describe(void *context, TQGPathCommand command, const TQGPoint *points, uint32_t count)
{
    // Indexed by the command's numeric value, so the letters must keep the order of the
    // enumeration: end, move, line, cubic, quadratic, close.
    static const char kLetters[] = "EMLCQZ";
    std::string &t_out = *static_cast<std::string *>(context);
    // Returning before the separator is added keeps a trailing space out of the text.
    if (command == kTQGPathCommandEnd)
        return true;
    if (!t_out.empty())
        t_out += " ";
    t_out += kLetters[command];
    for (uint32_t i = 0; i < count; i++)
    {
        char t_point[48];
        snprintf(t_point, sizeof t_point, " %g,%g", double(points[i].x), double(points[i].y));
        t_out += t_point;
    }
    return true;
}

std::string Build(const char *text)
{
    TQStringRef t_text = nullptr;
    EXPECT_TRUE(TQStringCreateWithCString(text, t_text));
    TQGPathRef t_path = nullptr;
    std::string t_shape;
    // A path is released in this branch alone, since a failed call leaves none to release. The
    // "error " prefix keeps a failure from looking like a shape.
    if (TQCanvasPathCreateWithInstructions(t_text, t_path))
    {
        EXPECT_TRUE(TQGPathIterate(t_path, Describe, &t_shape));
        TQGPathRelease(t_path);
    }
    else
        t_shape = "error " + TakeError();
    TQValueRelease(t_text);
    return t_shape;
}

TEST(CanvasPathData, BuildsAbsolutePathsFromEveryCommandForm)
{
    // S and T mirror the last control point about the current point: after a cubic with second
    // control (10,10) ending at (10,0), S starts with (10,-10). With no curve of the same kind
    // before it, the current point itself is the control, as in "L5 5 S10 10 20 0". After z the
    // current point is the subpath's start again, so "L3 3" gets its own move to 1,2.
    const struct
    {
        const char *text;
        const char *shape;
    } kCases[] = {
        {"m10 10 5 0", "M 10,10 L 15,10"},
        {"M1 2 H5 V7 h-1 v-2 z L3 3", "M 1,2 L 5,2 L 5,7 L 4,7 L 4,5 Z M 1,2 L 3,3"},
        {"M0 0 S10 10 20 0", "M 0,0 C 0,0 10,10 20,0"},
        {"M0 0 C0 10 10 10 10 0 S20 -10 20 0", "M 0,0 C 0,10 10,10 10,0 C 10,-10 20,-10 20,0"},
        {"M0 0 T10 10 T20 0", "M 0,0 Q 0,0 10,10 Q 20,20 20,0"},
        {"M0 0 Q5 5 10 0 t10 0", "M 0,0 Q 5,5 10,0 Q 15,-5 20,0"},
        {"M0 0 L5 5 S10 10 20 0", "M 0,0 L 5,5 C 5,5 10,10 20,0"},
        {"M5 5 c1 1 2 2 3 3 s1 1 2 2", "M 5,5 C 6,6 7,7 8,8 C 9,9 9,9 10,10"},
        {"M0 0 L10 x", "error Expected number value@10"},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.text);
        EXPECT_EQ(Build(t_case.text), t_case.shape);
    }
}

TEST(CanvasPathData, ArcEndsWhereItsRelativeEndPointSays)
{
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString("M10 0 a10 10 0 0 1 -10 10", t_text));
    TQGPathRef t_path = nullptr;
    ASSERT_TRUE(TQCanvasPathCreateWithInstructions(t_text, t_path));
    TQGPoint t_end{};
    // The end is relative: (10,0) plus (-10,10) gives (0,10). A small tolerance allows for
    // rounding in the arc's arithmetic.
    ASSERT_TRUE(TQGPathGetCurrentPoint(t_path, t_end));
    EXPECT_NEAR(t_end.x, 0, 1e-4);
    EXPECT_NEAR(t_end.y, 10, 1e-4);
    TQGPathRelease(t_path);
    TQValueRelease(t_text);
}

// The text a path writes; "<none>" when it writes none.
std::string Write(TQGPathRef path)
{
    TQStringRef t_written = nullptr;
    if (!TQCanvasPathCopyInstructions(path, t_written))
        return "<none>";
    std::string t_out = TQStringGetCString(t_written);
    TQValueRelease(t_written);
    return t_out;
}

TEST(CanvasPathData, WritesAbsoluteCommandsThatReadBackAsTheSamePath)
{
    // A letter is written once for a run of the same command, and a minus sign stands in for the
    // space before a number. Relative and smooth forms come out absolute and complete: T5 6 after
    // Q1 2 3 4 gets the control 2*(3,4) - (1,2) = (5,6).
    const struct
    {
        const char *text;
        const char *written;
    } kCases[] = {
        {"", ""},
        {"M0 0 L10 0 L10 -5", "M0.000000 0.000000L10.000000 0.000000 10.000000-5.000000"},
        {"M-1 -2 L-3 4", "M-1.000000-2.000000L-3.000000 4.000000"},
        {"M0 0 Q1 2 3 4 T5 6", "M0.000000 0.000000Q1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 5.000000 6.000000"},
        {"M0 0 C1 1 2 2 3 3 l1 0 z m1 1 h1", "M0.000000 0.000000C1.000000 1.000000 2.000000 2.000000 3.000000 3.000000"
                                             "L4.000000 3.000000ZM1.000000 1.000000L2.000000 1.000000"},
        // A close is followed by a new move at the subpath's start.
        {"M1 1 L2 1 Z L2 2", "M1.000000 1.000000L2.000000 1.000000ZM1.000000 1.000000L2.000000 2.000000"},
        // A move that nothing follows draws nothing and is not written.
        {"M0 0 L1 0 M7 7", "M0.000000 0.000000L1.000000 0.000000"},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.text);
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(t_case.text, t_text));
        TQGPathRef t_path = nullptr;
        ASSERT_TRUE(TQCanvasPathCreateWithInstructions(t_text, t_path));
        TQValueRelease(t_text);
        const std::string t_written = Write(t_path);
        EXPECT_EQ(t_written, t_case.written);

        // The written text goes through the parser and the writer a second time and must come out
        // unchanged. The comparison is between texts, not path objects.
        ASSERT_TRUE(TQStringCreateWithCString(t_written.c_str(), t_text));
        TQGPathRef t_again = nullptr;
        ASSERT_TRUE(TQCanvasPathCreateWithInstructions(t_text, t_again));
        TQValueRelease(t_text);
        EXPECT_EQ(Write(t_again), t_written);
        TQGPathRelease(t_again);
        TQGPathRelease(t_path);
    }
}

TEST(CanvasPathData, AnInvalidPathWritesNothingAndThrowsNothing)
{
    TQGPathRef t_path = nullptr;
    ASSERT_TRUE(TQGPathCreateMutable(t_path));
    // Adding a null path is what makes t_path invalid. The failure shows in the writer's result
    // alone, with no error raised, just as for a null path.
    TQGPathAddPath(t_path, nullptr);
    EXPECT_EQ(Write(t_path), "<none>");
    EXPECT_EQ(Write(nullptr), "<none>");
    EXPECT_FALSE(TQErrorIsPending());
    TQGPathRelease(t_path);
}

}  // namespace
