// The movie back end's reading of its child's output: bytes arrive in
// pieces (the first byte says where the first cut falls), are gathered into
// lines and each line is matched against an expected answer prefix. The
// lines must give back the bytes up to the last line feed, and a value must
// be the rest of its line.
#include "fuzz/fuzz-support.h"
#include "fuzz/media-fuzz.h"

#include <string>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("media_answer_fuzz", size, 1 << 16) || size == 0)
        return 0;
    TQMediaAnswerReader t_reader;
    std::string t_lines, t_line, t_value;
    const std::string t_prefix = "ANS_stream_length=";
    auto t_take = [&] {
        while (t_reader.nextLine(t_line))
        {
            Check(t_line.find('\n') == std::string::npos, "a line holds a line feed");
            t_lines += t_line + "\n";
            TQMediaAnswerKind t_kind = TQMediaAnswerMatch(t_line, t_prefix, t_value);
            if (t_kind == kTQMediaAnswerValue)
                Check(t_line.size() >= t_prefix.size() && t_value == t_line.substr(t_prefix.size()),
                      "the value is not the rest of its line");
        }
    };
    fuzz::FeedInTwoPieces(t_reader, data, size, t_take);
    std::string t_input(reinterpret_cast<const char *>(data) + 1, size - 1);
    size_t t_last = t_input.rfind('\n');
    Check(t_lines == (t_last == std::string::npos ? std::string() : t_input.substr(0, t_last + 1)),
          "the lines do not give the bytes back");
    return 0;
}
