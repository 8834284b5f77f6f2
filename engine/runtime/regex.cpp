#include "engine/runtime/regex.h"

#include "foundation/memory.h"
#include "foundation/system-c-library.h"

#include <pcre.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

struct TQRegexCacheEntry
{
    pcre16 *compiled;
    int32_t capture_count;
    int32_t error_offset;
    TQStringRef pattern;
    uint32_t options;
    // The cache slot holding the entry counts as one, every match record as one.
    uint32_t references;
};

namespace
{

const char *const kMessages[] = {
    "",
    "internal error",
    "invalid repeat counts in {}",
    "pattern error",
    "? * + invalid",
    "unbalanced {}",
    "unbalanced []",
    "collation error - not relevant",
    "bad class",
    "bad escape sequence",
    "empty expression",
    "unbalanced ()",
    "bad range inside []",
    "expression too big",
    "failed to get memory",
    "bad back reference",
    "bad argument",
    "match failed",
};
constexpr uint32_t kMessageCount = sizeof(kMessages) / sizeof(kMessages[0]);

constexpr uint32_t kInternalError = 1;
constexpr uint32_t kPatternError = 3;
constexpr uint32_t kNoMemory = 14;
constexpr uint32_t kBadArgument = 16;

// Message index of PCRE's compile error code n at position n - 1.
const uint8_t kCompileErrorMessages[] = {
    9, 9, 9, 2, 2, 6, 8, 12, 4, 4, 1, 3, 13, 11, 15, 16, 16, 11, 13, 13, 14, 11, 1, 3, 3, 3,
    3, 3, 3, 8, 3, 16, 3, 3, 3, 3, 9, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
};
constexpr int kCompileErrorCount = int(sizeof(kCompileErrorMessages));

// Room PCRE needs beside the ranges it reports: a third of the vector.
constexpr int kOffsetCount = int(kTQRegexRangeCount) * 3;

TQRegexCacheEntry *s_slots[kTQRegexCacheSize] = {};
uint32_t s_last_error = 0;

// A pattern such as "(a+)+$" backtracks exponentially: past this many steps
// the match fails instead of holding the engine for ever.
constexpr unsigned long kMatchLimit = 10000000;
// PCRE recurses on the C stack, one frame per level of backtracking; this
// much of the stack is left to the signal handlers and to PCRE's own entry.
constexpr uintptr_t kStackReserve = 128 * 1024;

// The lowest address of the calling thread's stack, 0 when unknown.
uintptr_t StackLimit()
{
    thread_local bool t_known = false;
    thread_local uintptr_t t_limit = 0;
    if (!t_known)
    {
        t_known = true;
        uintptr_t t_size = 0;
        if (!TQSThreadGetStack(t_limit, t_size))
            t_limit = 0;
    }
    return t_limit;
}

// How deep PCRE may recurse from here: the stack left below the caller, less
// the reserve, in PCRE's frames (with a quarter more for the calls each level
// makes). A deep recursion then fails the match rather than overflowing.
unsigned long RecursionLimit()
{
    static const int s_frame = -pcre16_exec(nullptr, nullptr, nullptr, -999, -999, 0, nullptr, 0);
    char t_here;
    uintptr_t t_position = reinterpret_cast<uintptr_t>(&t_here);
    uintptr_t t_low = StackLimit();
    if (s_frame <= 0 || t_low == 0 || t_position < t_low)
        return 1000;
    uintptr_t t_left = t_position - t_low;
    if (t_left <= kStackReserve)
        return 1;
    uint64_t t_levels = uint64_t(t_left - kStackReserve) / (uint64_t(s_frame) + uint64_t(s_frame) / 4);
    return t_levels < kMatchLimit ? (t_levels > 0 ? static_cast<unsigned long>(t_levels) : 1) : kMatchLimit;
}

void EntryRelease(TQRegexCacheEntry *entry)
{
    if (entry == nullptr || --entry->references != 0)
        return;
    if (entry->compiled != nullptr)
        pcre16_free(entry->compiled);
    TQValueRelease(entry->pattern);
    TQMemoryDelete(entry);
}

bool RegexCreate(TQRegexCacheEntry *entry, TQRegex *&r_regex)
{
    TQRegex *t_regex;
    if (!TQMemoryNew(sizeof(TQRegex), t_regex))
        return false;
    t_regex->entry = entry;
    entry->references++;
    for (TQRegexRange &t_range : t_regex->matches)
        t_range = TQRegexRange{-1, -1};
    r_regex = t_regex;
    return true;
}

// The message of a failed compile, from PCRE's own error code rather than the
// offset of the fault in the pattern.
uint32_t CompileErrorMessage(int code)
{
    if (code <= 0)
        return kInternalError;
    if (code > kCompileErrorCount)
        return kPatternError;
    return kCompileErrorMessages[code - 1];
}

bool Compile(TQRegexCacheEntry *entry, TQStringRef pattern)
{
    // The library reads up to a terminating zero.
    uindex_t t_length = TQStringGetLength(pattern);
    unichar_t *t_chars;
    if (!TQMemoryAllocate((size_t(t_length) + 1) * sizeof(unichar_t), t_chars))
    {
        s_last_error = kNoMemory;
        return false;
    }
    TQStringGetChars(pattern, TQRangeMake(0, t_length), t_chars);
    t_chars[t_length] = 0;

    int t_code = 0;
    const char *t_text = nullptr;
    int t_offset = 0;
    entry->compiled = pcre16_compile2(reinterpret_cast<PCRE_SPTR16>(t_chars), int(entry->options), &t_code,
                                      &t_text, &t_offset, nullptr);
    TQMemoryDeallocate(t_chars);
    if (entry->compiled == nullptr)
    {
        s_last_error = CompileErrorMessage(t_code);
        return false;
    }

    int t_count = 0;
    if (pcre16_fullinfo(entry->compiled, nullptr, PCRE_INFO_CAPTURECOUNT, &t_count) != 0)
    {
        s_last_error = kInternalError;
        return false;
    }
    entry->capture_count = t_count;
    return true;
}

}  // namespace

TQRegex *TQRegexCompile(TQStringRef pattern, bool case_sensitive)
{
    uint32_t t_options = case_sensitive ? 0 : PCRE_CASELESS;

    uindex_t t_empty = kTQRegexCacheSize;
    for (uindex_t i = 0; i < kTQRegexCacheSize; i++)
    {
        TQRegexCacheEntry *t_entry = s_slots[i];
        if (t_entry == nullptr)
            t_empty = i;
        else if (t_entry->pattern == pattern && t_entry->options == t_options)
        {
            TQRegex *t_regex;
            return RegexCreate(t_entry, t_regex) ? t_regex : nullptr;
        }
    }

    TQRegexCacheEntry *t_entry;
    if (!TQMemoryNew(sizeof(TQRegexCacheEntry), t_entry))
        return nullptr;
    t_entry->references = 1;
    t_entry->options = t_options;
    t_entry->error_offset = -1;
    // A mutable pattern is frozen into a value of its own, so a later edit of
    // its text can never be served the old compiled form.
    if (!TQStringCopy(pattern, t_entry->pattern) || !Compile(t_entry, t_entry->pattern))
    {
        EntryRelease(t_entry);
        return nullptr;
    }

    TQRegex *t_regex;
    if (!RegexCreate(t_entry, t_regex))
    {
        EntryRelease(t_entry);
        return nullptr;
    }

    if (t_empty == kTQRegexCacheSize)
    {
        uindex_t t_victim = TQHashPointer(t_entry->pattern) % kTQRegexCacheSize;
        EntryRelease(s_slots[t_victim]);
        s_slots[t_victim] = s_slots[0];
    }
    else
        s_slots[t_empty] = s_slots[0];
    s_slots[0] = t_entry;
    return t_regex;
}

void TQRegexFree(TQRegex *regex)
{
    if (regex == nullptr)
        return;
    EntryRelease(regex->entry);
    TQMemoryDelete(regex);
}

bool TQRegexMatch(TQRegex *regex, TQStringRef subject, uindex_t start, uindex_t length)
{
    if (regex == nullptr || subject == nullptr)
    {
        s_last_error = kBadArgument;
        return false;
    }

    uindex_t t_total = TQStringGetLength(subject);
    uindex_t t_start = start < t_total ? start : t_total;
    uindex_t t_count = length < t_total - t_start ? length : t_total - t_start;
    // The library counts in int.
    if (t_count > uindex_t(INT_MAX))
        t_count = uindex_t(INT_MAX);

    // Only the searched units are copied, so scanning a long text one line at
    // a time stays linear.
    unichar_t *t_chars;
    if (!TQMemoryAllocate((size_t(t_count) + 1) * sizeof(unichar_t), t_chars))
    {
        s_last_error = kNoMemory;
        return false;
    }
    TQStringGetChars(subject, TQRangeMake(t_start, t_count), t_chars);
    bool t_matched = TQRegexMatchUnits(regex, t_chars, t_count);
    TQMemoryDeallocate(t_chars);
    return t_matched;
}

bool TQRegexMatchUnits(TQRegex *regex, const unichar_t *units, uindex_t count)
{
    if (regex == nullptr || (units == nullptr && count != 0))
    {
        s_last_error = kBadArgument;
        return false;
    }
    static const unichar_t kNoUnits[1] = {0};
    const unichar_t *t_chars = units != nullptr ? units : kNoUnits;
    // The library counts in int.
    uindex_t t_count = count > uindex_t(INT_MAX) ? uindex_t(INT_MAX) : count;

    TQRegexCacheEntry *t_entry = regex->entry;
    t_entry->error_offset = -1;
    pcre16_extra t_extra = {};
    t_extra.flags = PCRE_EXTRA_MATCH_LIMIT | PCRE_EXTRA_MATCH_LIMIT_RECURSION;
    t_extra.match_limit = kMatchLimit;
    t_extra.match_limit_recursion = RecursionLimit();
    // Room for the pattern's own groups and no more: the library clears
    // every pair it is given room for, each match.
    int t_pairs = t_entry->capture_count < int(kTQRegexRangeCount) ? std::max(t_entry->capture_count, 0) + 1
                                                                   : int(kTQRegexRangeCount);
    int t_offsets[kOffsetCount];
    int t_result = pcre16_exec(t_entry->compiled, &t_extra, reinterpret_cast<PCRE_SPTR16>(t_chars), int(t_count),
                               0, 0, t_offsets, 3 * t_pairs);

    if (t_result < 0)
    {
        if (t_result == PCRE_ERROR_NOMEMORY)
            s_last_error = kNoMemory;
        else if (t_result == PCRE_ERROR_NULL || t_result == PCRE_ERROR_BADOPTION || t_result == PCRE_ERROR_BADMAGIC)
            s_last_error = kBadArgument;
        else if (t_result != PCRE_ERROR_NOMATCH)
            // The match and recursion limits too: a runaway pattern is an
            // error, never a plain "no match".
            s_last_error = kInternalError;
        return false;
    }

    // Zero: more groups took part than there is room for, so every range is set.
    uindex_t t_found = t_result == 0 ? uindex_t(t_pairs) : uindex_t(t_result);
    for (uindex_t i = 0; i < t_found; i++)
        regex->matches[i] = TQRegexRange{t_offsets[2 * i], t_offsets[2 * i + 1]};
    // The others took no part: -1 has every bit set.
    memset(regex->matches + t_found, 0xFF, (kTQRegexRangeCount - t_found) * sizeof(TQRegexRange));
    return true;
}

void TQRegexLastError(TQStringRef &r_error)
{
    const char *t_text = s_last_error < kMessageCount ? kMessages[s_last_error] : "unknown error code";
    if (!TQStringCreateWithCString(t_text, r_error))
        r_error = TQValueRetain(kTQEmptyString);
}

void TQRegexCacheReset()
{
    for (TQRegexCacheEntry *&t_slot : s_slots)
    {
        EntryRelease(t_slot);
        t_slot = nullptr;
    }
}

int32_t TQRegexGetCaptureCount(const TQRegex *regex)
{
    return regex->entry->capture_count;
}

TQStringRef TQRegexCacheGetSlotPattern(uindex_t slot)
{
    if (slot >= kTQRegexCacheSize || s_slots[slot] == nullptr)
        return nullptr;
    return s_slots[slot]->pattern;
}
