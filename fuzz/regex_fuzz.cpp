// Compiles outside bytes as a regular expression and matches it against more
// outside bytes, through the pattern cache and with the match limits in
// force: whatever the pattern, the match ends (a runaway one with an error
// text) and every range it reports lies within the subject.
//
// Input: a flags byte (bit 0 caseless, bit 1 the rest is UTF-16 little-endian
// code units instead of one unit a byte), a start index byte, then the
// pattern, a zero unit and the subject (without a zero unit, the subject is
// empty).
#include "fuzz/fuzz-support.h"

#include "engine/runtime/regex.h"

#include <cstring>
#include <string>
#include <vector>

using fuzz::Check;

namespace
{

const char *const kMessages[] = {
    "internal error", "invalid repeat counts in {}", "pattern error", "? * + invalid", "unbalanced {}",
    "unbalanced []", "collation error - not relevant", "bad class", "bad escape sequence", "empty expression",
    "unbalanced ()", "bad range inside []", "expression too big", "failed to get memory", "bad back reference",
    "bad argument", "match failed", "unknown error code",
};

std::string LastError()
{
    TQStringRef t_error = nullptr;
    TQRegexLastError(t_error);
    std::string t_text;
    for (uindex_t i = 0; i < TQStringGetLength(t_error); i++)
        t_text += char(TQStringGetCharAtIndex(t_error, i));
    TQValueRelease(t_error);
    return t_text;
}

bool IsMessage(const std::string &text)
{
    for (const char *t_message : kMessages)
        if (text == t_message)
            return true;
    return false;
}

TQStringRef MakeString(const std::vector<unichar_t> &units)
{
    TQStringRef t_string = nullptr;
    Check(TQStringCreateWithChars(units.data(), uindex_t(units.size()), t_string), "text not made");
    return t_string;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("regex_fuzz", size, 4096) || size < 2)
        return 0;
    const bool t_caseless = (data[0] & 1) != 0;
    const bool t_wide = (data[0] & 2) != 0;
    const uindex_t t_start = data[1];

    std::vector<unichar_t> t_units;
    if (t_wide)
        for (size_t i = 2; i + 1 < size; i += 2)
            t_units.push_back(unichar_t(data[i] | (data[i + 1] << 8)));
    else
        for (size_t i = 2; i < size; i++)
            t_units.push_back(data[i]);
    size_t t_split = 0;
    while (t_split < t_units.size() && t_units[t_split] != 0)
        t_split++;
    std::vector<unichar_t> t_pattern_units(t_units.begin(), t_units.begin() + ptrdiff_t(t_split));
    std::vector<unichar_t> t_subject_units;
    if (t_split < t_units.size())
        t_subject_units.assign(t_units.begin() + ptrdiff_t(t_split) + 1, t_units.end());

    TQStringRef t_pattern = MakeString(t_pattern_units);
    TQStringRef t_subject = MakeString(t_subject_units);
    const uindex_t t_length = TQStringGetLength(t_subject);

    TQRegex *t_regex = TQRegexCompile(t_pattern, !t_caseless);
    if (t_regex == nullptr)
        Check(IsMessage(LastError()), "compile failure without its message");
    else
    {
        // Cached by the pattern value: the same entry again.
        TQRegex *t_again = TQRegexCompile(t_pattern, !t_caseless);
        Check(t_again != nullptr && t_again->entry == t_regex->entry, "cache missed its own pattern");
        TQRegexFree(t_again);

        const int32_t t_groups = TQRegexGetCaptureCount(t_regex);
        Check(t_groups >= 0, "negative group count");
        const uindex_t t_from = t_start < t_length ? t_start : t_length;
        const int32_t t_searched = int32_t(t_length - t_from);
        const std::string t_before = LastError();
        if (TQRegexMatch(t_regex, t_subject, t_start, 0xFFFFFFFF))
        {
            Check(t_regex->matches[0].start >= 0 && t_regex->matches[0].end <= t_searched, "match outside the subject");
            for (uindex_t i = 0; i < kTQRegexRangeCount; i++)
            {
                TQRegexRange t_range = t_regex->matches[i];
                bool t_unset = t_range.start == -1 && t_range.end == -1;
                // \K in an assertion may put a start after its end.
                Check(t_unset || (t_range.start >= 0 && t_range.start <= t_searched && t_range.end >= 0 &&
                                  t_range.end <= t_searched),
                      "range outside the subject");
                Check(t_unset || int32_t(i) <= t_groups, "range past the groups");
            }
        }
        else
        {
            // No match leaves the text alone; a failure (the limits among
            // them) sets one of the messages.
            std::string t_after = LastError();
            Check(t_after == t_before || IsMessage(t_after), "match failure without its message");
        }

        // A match confined to nothing finds at most an empty match.
        if (TQRegexMatch(t_regex, t_subject, t_start, 0))
            Check(t_regex->matches[0].start == 0 && t_regex->matches[0].end == 0, "empty range matched text");
        TQRegexFree(t_regex);
    }

    TQValueRelease(t_pattern);
    TQValueRelease(t_subject);
    TQRegexCacheReset();
    return fuzz::Finish();
}
