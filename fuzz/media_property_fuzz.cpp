// The movie back end's answers to its property questions, from outside
// bytes as the child prints them: lines gathered from pieces, each matched
// against the questions asked (stream length, length, position, volume) and
// its value read as the number the question wants; a length and a stream
// length then give the time scale. Whatever the bytes, integer answers are
// whole numbers within 32 bits, and a time scale is never negative.
//
// Input: a byte saying where the first cut falls, then the child's output.
#include "fuzz/fuzz-support.h"
#include "fuzz/media-fuzz.h"

#include <cmath>
#include <string>

using fuzz::Check;

namespace
{

struct Question
{
    const char *prefix;
    int kind;
};

const Question kQuestions[] = {
    {"ANS_stream_length=", 1}, {"ANS_length=", 2}, {"ANS_stream_pos=", 1}, {"ANS_volume=", 1}};

struct Answers
{
    bool have_length = false, have_stream_length = false;
    double length = 0;
    int32_t stream_length = 0;
};

void Take(TQMediaAnswerReader &x_reader, Answers &x_answers)
{
    std::string t_line, t_value;
    while (x_reader.nextLine(t_line))
        for (const Question &t_question : kQuestions)
        {
            if (TQMediaAnswerMatch(t_line, t_question.prefix, t_value) != kTQMediaAnswerValue)
                continue;
            double t_number = 0;
            if (!TQMediaAnswerNumber(t_value, t_question.kind, t_number))
                continue;
            if (t_question.kind == 1)
            {
                Check(t_number == std::floor(t_number) && t_number >= -2147483648.0 && t_number <= 2147483647.0,
                      "an integer answer that is no 32-bit integer");
                if (t_question.prefix == kQuestions[0].prefix)
                    x_answers.have_stream_length = true, x_answers.stream_length = int32_t(t_number);
            }
            else
                x_answers.have_length = true, x_answers.length = t_number;
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("media_property_fuzz", size, 1 << 16) || size == 0)
        return 0;
    TQMediaAnswerReader t_reader;
    Answers t_answers;
    fuzz::FeedInTwoPieces(t_reader, data, size, [&] { Take(t_reader, t_answers); });
    if (t_answers.have_length)
        Check(TQMediaTimeScale(t_answers.have_stream_length ? t_answers.stream_length : 0, t_answers.length) >= 0,
              "a negative time scale");
    TQErrorReset();
    return fuzz::Finish();
}
