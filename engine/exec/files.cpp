// Files, drivers, processes and standard streams by name.

#include "engine/exec/files.h"
#include "engine/exec/files-read-buffer.h"
#include "engine/exec/global-settings.h"
#include "engine/exec/system-environment.h"

#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/file-tables.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/secure-mode.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/runtime/system-interface.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "foundation/foundation.h"
#include "foundation/string-chars.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <strings.h>

// Gives scripts files, devices, child processes and standard streams by name, and launches
// programs. Open files and processes sit in two global tables; an entry holds its handles, its
// encoding and a look-ahead of characters read too far. A read finds its entry, wraps it in a
// reader with a time limit, runs a chunk or delimiter reader and stores the value and a status
// text. Waiting is polling: ReadOnce takes what is there and PollWait chooses between end,
// timeout, abort and another try. Delimited text is tried in blocks first, then by characters;
// both must end chunks alike.
const TQSignalName kTQSignalNames[38] = {
    {"abrt", 6},  {"alrm", 14},  {"bus", 7},    {"chld", 17},    {"cld", 17},   {"cont", 18},   {"emt", 100},
    {"fpe", 8},   {"hup", 1},    {"ill", 4},    {"info", 100},   {"int", 2},    {"io", 29},     {"iot", 6},
    {"kill", 9},  {"lwp", 100},  {"phone", 100}, {"pipe", 13},   {"poll", 29},  {"prof", 27},   {"pwr", 30},
    {"quit", 3},  {"segv", 11},  {"stop", 19},  {"sys", 31},     {"term", 15},  {"trap", 5},    {"tstp", 20},
    {"ttin", 21}, {"ttou", 22},  {"urg", 23},   {"usr1", 10},    {"usr2", 12},  {"vtalrm", 26}, {"waiting", 100},
    {"winch", 28}, {"xcpu", 24}, {"xfsz", 25},
};

int32_t TQFilesSignalNumber(const char *name)
{
    // The comparison ignores case but wants the bare name: "KILL" gives 9, while "sigkill" matches
    // nothing and falls through to 15. The count 38 is repeated from the table's size, so an entry
    // added there has to be counted here too.
    for (size_t i = 38; i > 0; i--)
        if (strcasecmp(kTQSignalNames[i - 1].name, name) == 0)
            return kTQSignalNames[i - 1].number;
    return 15;
}

// Brings a duration to seconds, the unit in which PollWait counts down. 500 milliseconds become
// 0.5 and 90 ticks 1.5; any other unit passes through unchanged, as seconds.
double TQFilesTimeLimit(double duration, uint32_t unit)
{
    switch (unit)
    {
    case kTQTimeUnitMilliseconds:
        return duration / 1000.0;
    case kTQTimeUnitTicks:
        return duration / 60.0;
    default:
        return duration;
    }
}

namespace
{

// ---- small helpers ----

void Result(TQExecContext &ctxt, const char *text)
{
    TQResultSetCString(ctxt, text);
}

bool IsWhiteSpace(codepoint_t c)
{
    return (c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsSpaceByte(uint8_t b)
{
    return (b >= 9 && b <= 13) || b == 32 || b == 160;
}

// True for the first half of a UTF-16 pair. The character reader returns UTF-16 input one unit at
// a time, so callers that need whole code points use this to know that a second call is due.
bool IsHighSurrogate(unichar_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

// One read of the handle: the bytes that came and whether the handle failed
// or met its end.
uindex_t ReadOnce(TQFileReader &x_reader, void *buffer, uindex_t count, bool &r_ended)
{
    uindex_t t_read = 0;
    uint32_t t_status = TQFileHandleRead(buffer, count, x_reader.handle, t_read);
    // End and failure fold into one flag. Bytes that came along with the end are still returned,
    // so the count has to be looked at before the flag.
    r_ended = t_status != kTQStreamStatusSuccess;
    return t_read;
}

// The wait between polls. False when the read must stop (the status says
// why); true to read again.
bool PollWait(TQFileReader &x_reader, bool ended, bool any_event, bool zero_is_late)
{
    // A negative index means that no child stands behind the handle. For a child, an ended pipe is
    // not enough by itself: the read stops when the handle has ended and the child is gone as
    // well.
    if (x_reader.process >= 0)
    {
        if (g_system_interface != nullptr)
            g_system_interface->checkProcesses();
        bool t_running = uindex_t(x_reader.process) < g_process_count && g_processes[x_reader.process].pid != 0;
        if (ended && !t_running)
        {
            x_reader.status = kTQReadStatusEnd;
            return false;
        }
    }
    else if (ended)
    {
        x_reader.status = kTQReadStatusEnd;
        return false;
    }

    // The limit counts polls of a quarter second, not clock time. With 1.0 left, four waits take
    // place and the fifth round reaches -0.25 and times out; with zero_is_late the fourth round
    // stops at 0.0, after three waits. A limit of 0 still gets the one read made before this
    // point.
    x_reader.time_left -= 0.25;
    if (x_reader.time_left < 0.0 || (zero_is_late && x_reader.time_left <= 0.0))
    {
        x_reader.status = kTQReadStatusTimedOut;
        return false;
    }
    bool t_aborted;
    if (g_ui_driver != nullptr)
        t_aborted = g_ui_driver->wait(0.25, false, any_event);
    else
    {
        if (g_system_interface != nullptr)
            (void)g_system_interface->waitForEvent(0.25, -1);
        t_aborted = g_quit;
    }
    // An abort fails the script's context as well as the read, so the binary readers test isFailed
    // afterwards and hand out no value.
    if (t_aborted)
    {
        if (x_reader.ctxt != nullptr)
            x_reader.ctxt->throwError(kTQExecErrorReadAborted);
        x_reader.status = kTQReadStatusError;
        return false;
    }
    return true;
}

// Reads count bytes, waiting as needed; r_count says how many came.
bool ReadFull(TQFileReader &x_reader, uint8_t *buffer, uindex_t count, uindex_t &r_count, bool no_wait, bool any_event = false)
{
    r_count = 0;
    while (r_count < count)
    {
        bool t_ended;
        r_count += ReadOnce(x_reader, buffer + r_count, count - r_count, t_ended);
        // The count is tested before the end flag. A read that is satisfied by the file's last
        // bytes leaves the status at complete, and the end shows up on the next read.
        if (r_count == count)
            return true;
        // Not waiting applies to the first byte alone; once part of a unit is in, the loop waits
        // for the rest, because a part is no character. With nothing there and no end, false comes
        // back and the status stays as it was, which tells "nothing yet" from "end".
        if (no_wait && r_count == 0 && !t_ended)
            return false;
        if (!PollWait(x_reader, t_ended, any_event, false))
            return false;
    }
    return true;
}

// Hands out one character of those kept by KeepLookAhead. False means that nothing was kept or
// that the append failed. Two units go together when the first is a high surrogate, so a kept pair
// comes out whole.
bool TakeLookAhead(TQFileReader &x_reader, TQStringRef text, uindex_t &r_units)
{
    if (x_reader.look_ahead == nullptr || *x_reader.look_ahead == nullptr || TQStringIsEmpty(*x_reader.look_ahead))
        return false;
    TQStringRef t_pending = *x_reader.look_ahead;
    uindex_t t_length = TQStringGetLength(t_pending);
    uindex_t t_units = 1;
    if (t_length > 1 && IsHighSurrogate(TQStringGetCharAtIndex(t_pending, 0)))
        t_units = 2;
    if (!TQStringAppendSubstring(text, t_pending, TQRange{0, t_units}))
        return false;
    TQStringRef t_rest = nullptr;
    if (t_units == t_length || !TQStringCopySubstring(t_pending, TQRange{t_units, t_length - t_units}, t_rest))
        t_rest = nullptr;
    TQValueRelease(t_pending);
    *x_reader.look_ahead = t_rest;
    r_units = t_units;
    return true;
}

// Keeps the characters from the index on for the next read, and cuts them
// from the text.
void KeepLookAhead(TQFileReader &x_reader, TQStringRef text, uindex_t from)
{
    uindex_t t_length = TQStringGetLength(text);
    if (from >= t_length)
        return;
    if (x_reader.look_ahead != nullptr)
    {
        TQStringRef t_kept = nullptr;
        if (TQStringCopySubstring(text, TQRange{from, t_length - from}, t_kept))
        {
            // What is kept now was read before what is already held, so it goes in front: keeping
            // "b" while "cd" waits leaves "bcd".
            if (*x_reader.look_ahead != nullptr && !TQStringIsEmpty(*x_reader.look_ahead))
            {
                TQStringRef t_joined = nullptr;
                if (TQStringCreateWithStrings(t_joined, t_kept, *x_reader.look_ahead))
                {
                    TQValueRelease(t_kept);
                    t_kept = t_joined;
                }
            }
            TQValueRelease(*x_reader.look_ahead);
            *x_reader.look_ahead = t_kept;
        }
    }
    (void)TQStringRemove(text, TQRange{from, t_length - from});
}

// Must accompany a seek: the kept characters belong to the old position and would otherwise be
// delivered ahead of the bytes at the new one.
void DropLookAhead(TQFileTableEntry &x_entry)
{
    TQValueRelease(x_entry.look_ahead);
    x_entry.look_ahead = nullptr;
}

bool AppendDecoded(TQStringRef text, const uint8_t *bytes, uindex_t count, TQStringEncoding encoding, uindex_t &r_units)
{
    TQStringRef t_decoded = nullptr;
    if (!TQStringCreateWithBytes(bytes, count, encoding, false, t_decoded))
        return false;
    r_units = TQStringGetLength(t_decoded);
    bool t_ok = TQStringAppend(text, t_decoded);
    TQValueRelease(t_decoded);
    return t_ok;
}

// ---- line reads in blocks ----

// The next place of a byte from a scan position on. The place found is kept,
// so a byte far ahead is not searched for again at every stop before it.
class NextByte
{
public:
    // Remembers one byte to look for. Scan positions passed to find must not go back, and offsets
    // must keep meaning the same bytes while the block grows.
    NextByte(uint8_t byte, bool wanted) : m_byte(byte), m_wanted(wanted) {}

    uindex_t find(const uint8_t *bytes, uindex_t from, uindex_t length)
    {
        // A byte that is not wanted is reported at the end of the range, so taking the smaller of
        // two answers ignores it.
        if (!m_wanted)
            return length;
        if (m_found && m_at >= from)
            return m_at;
        // Short of a place, the bytes before m_at are known not to hold it.
        if (!m_found && m_at > from)
            from = m_at;
        // When nothing is found, m_at holds the length searched, and the next call begins there.
        // After a miss in 100 bytes, a block grown to 300 is searched from 100, not from the
        // start.
        const void *t_place = from < length ? memchr(bytes + from, m_byte, length - from) : nullptr;
        m_found = t_place != nullptr;
        m_at = m_found ? uindex_t(static_cast<const uint8_t *>(t_place) - bytes) : length;
        return m_at;
    }

private:
    uint8_t m_byte;
    bool m_wanted;
    bool m_found = false;
    uindex_t m_at = 0;
};

// The first byte above 0x7F in the range; `to` when there is none. A word of
// bytes is looked at at a time.
uindex_t FindHighByte(const uint8_t *bytes, uindex_t from, uindex_t to)
{
    using Word = uintptr_t;
    // Dividing a word of ones by 0xFF leaves 0x01 in each byte, and times 0x80 that is the top bit
    // of each byte, so one AND tests a whole word whatever its width.
    constexpr Word kHighs = ~Word(0) / 0xFF * 0x80;
    while (to - from >= sizeof(Word))
    {
        Word t_word;
        // The bytes are copied because the address need not be aligned for a word. A hit leaves
        // the loop without saying which byte it was; the byte loop below finds it.
        memcpy(&t_word, bytes + from, sizeof(Word));
        if ((t_word & kHighs) != 0)
            break;
        from += uindex_t(sizeof(Word));
    }
    while (from < to && bytes[from] < 0x80)
        from++;
    return from;
}

// Reads up to delimiters from a handle that can go back: a block of bytes is
// read (or a file's read buffer looked at), the delimiter searched among them
// and only what the read takes is decoded; the handle is then put right after
// it. Whatever the character reader treats specially (a broken sequence, a
// lone surrogate, a carriage return before a non-ASCII character, a partial
// character at the end) is left to it: the handle goes back and r_handled
// stays false.
class BulkTextReader
{
public:
    BulkTextReader(TQFileReader &x_reader, uint32_t encoding) : m_reader(x_reader), m_encoding(encoding) {}
    BulkTextReader(const BulkTextReader &) = delete;
    BulkTextReader &operator=(const BulkTextReader &) = delete;

    // False only when memory runs out.
    bool read(uint32_t count, TQStringRef delimiter, TQStringRef &r_text, bool &r_handled);

private:
    // kStepMore asks for further bytes before the same character is judged again; kStepGiveUp
    // hands the whole read back to the character reader.
    enum Step
    {
        kStepNext,
        kStepMore,
        kStepGiveUp,
    };

    TQStringEncoding stringEncoding() const;
    uint32_t unitAt(uindex_t offset) const;
    bool readMore();
    void showBuffer();
    Step checkCharacter(uindex_t &x_offset) const;
    bool appendSegment(uindex_t from, uindex_t to);

    TQFileReader &m_reader;
    uint32_t m_encoding;
    uindex_t m_unit = 1;
    bool m_big_endian = false;
    // The bytes from the read's start on, in the file's read buffer or in
    // one of this read's own.
    TQFilesReadBuffer *m_file_buffer = nullptr;
    // Borrowed from m_file_buffer. A fill may move or replace the block, so after each one the
    // view has to be taken again with showBuffer; byte offsets stay right, because the buffer's
    // position does not move during the scan.
    const uint8_t *m_buffer = nullptr;
    uindex_t m_length = 0;
    bool m_ended = false;
    // Built only when line feeds replace carriage returns inside the text.
    TQStringRef m_text = nullptr;
};

// As the character reader decodes: UTF-16 without an order is little-endian.
TQStringEncoding BulkTextReader::stringEncoding() const
{
    if (m_encoding == kTQFileEncodingUTF16)
        return kTQStringEncodingUTF16LE;
    return TQTextEncodingToStringEncoding(m_encoding);
}

// The caller checks that m_unit bytes are there; nothing is tested here. The bytes 20 AC are
// 0x20AC in big-endian order and 0xAC20 in little-endian order.
uint32_t BulkTextReader::unitAt(uindex_t offset) const
{
    const uint8_t *b = m_buffer + offset;
    switch (m_unit)
    {
    case 1:
        return b[0];
    case 2:
        return m_big_endian ? uint32_t(b[0] << 8 | b[1]) : uint32_t(b[1] << 8 | b[0]);
    default:
        return m_big_endian ? uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]
                            : uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
    }
}

bool BulkTextReader::readMore()
{
    if (!m_file_buffer->fill())
        return false;
    showBuffer();
    return true;
}

void BulkTextReader::showBuffer()
{
    m_buffer = m_file_buffer->unread();
    m_length = m_file_buffer->unreadCount();
    m_ended = m_file_buffer->ended();
}

// Steps over a character that cannot end a chunk once the bytes show it is
// one the character reader decodes plainly.
BulkTextReader::Step BulkTextReader::checkCharacter(uindex_t &x_offset) const
{
    // Called for a unit that is neither a line end nor a delimiter. x_offset moves on only with
    // kStepNext, so the same character can be tried again after more bytes have come.
    uint32_t t_value = unitAt(x_offset);
    if (m_encoding == kTQFileEncodingUTF8 && t_value >= 0x80)
    {
        // Well-formed sequences only, shortest forms, no surrogates.
        uindex_t t_length;
        // The second byte carries the extra limits. After E0 it must be at least A0, or the
        // sequence is an overlong form; after ED at most 9F, or it is a surrogate; after F0 at
        // least 90, and after F4 at most 8F, which keeps the value at or below 0x10FFFF. Later
        // bytes use the plain range 80 to BF.
        uint8_t t_low = 0x80, t_high = 0xBF;
        if (t_value >= 0xC2 && t_value <= 0xDF)
            t_length = 2;
        else if (t_value >= 0xE0 && t_value <= 0xEF)
        {
            t_length = 3;
            if (t_value == 0xE0)
                t_low = 0xA0;
            else if (t_value == 0xED)
                t_high = 0x9F;
        }
        else if (t_value >= 0xF0 && t_value <= 0xF4)
        {
            t_length = 4;
            if (t_value == 0xF0)
                t_low = 0x90;
            else if (t_value == 0xF4)
                t_high = 0x8F;
        }
        else
            return kStepGiveUp;
        for (uindex_t i = 1; i < t_length; i++)
        {
            // A sequence cut by the block's edge needs more bytes; one cut by the file's end is
            // broken, and the character reader has to put the replacement character there.
            if (x_offset + i >= m_length)
                return m_ended ? kStepGiveUp : kStepMore;
            uint8_t t_byte = m_buffer[x_offset + i];
            if (t_byte < (i == 1 ? t_low : 0x80) || t_byte > (i == 1 ? t_high : 0xBF))
                return kStepGiveUp;
        }
        x_offset += t_length;
        return kStepNext;
    }
    if (m_unit == 2 && t_value >= 0xD800 && t_value <= 0xDFFF)
    {
        // A pair is read as one character; a lone half takes what follows it.
        if (t_value >= 0xDC00)
            return kStepGiveUp;
        if (x_offset + 4 > m_length)
            return m_ended ? kStepGiveUp : kStepMore;
        uint32_t t_low = unitAt(x_offset + 2);
        if (t_low < 0xDC00 || t_low > 0xDFFF)
            return kStepGiveUp;
        x_offset += 4;
        return kStepNext;
    }
    if (m_unit == 4 && ((t_value >= 0xD800 && t_value <= 0xDFFF) || t_value > 0x10FFFF))
        return kStepGiveUp;
    x_offset += m_unit;
    return kStepNext;
}

// Adds a decoded stretch to m_text, which is created on first use. A read that meets no return and
// line feed pair does not come here and is decoded in one go at the end, without the extra copy.
bool BulkTextReader::appendSegment(uindex_t from, uindex_t to)
{
    if (m_text == nullptr && !TQStringCreateMutable(0, m_text))
        return false;
    TQStringRef t_piece = nullptr;
    if (!TQStringCreateWithBytes(m_buffer + from, to - from, stringEncoding(), false, t_piece))
        return false;
    bool t_ok = TQStringAppend(m_text, t_piece);
    TQValueRelease(t_piece);
    return t_ok;
}

bool BulkTextReader::read(uint32_t count, TQStringRef delimiter, TQStringRef &r_text, bool &r_handled)
{
    // The early returns before the handle is read leave r_handled false and the handle where it
    // was, which is what lets the caller start over by characters.
    r_handled = false;
    r_text = nullptr;
    switch (m_encoding)
    {
    case kTQFileEncodingNative:
    case kTQFileEncodingUTF8:
        m_unit = 1;
        break;
    case kTQFileEncodingUTF16:
    case kTQFileEncodingUTF16LE:
    case kTQFileEncodingUTF16BE:
        m_unit = 2;
        m_big_endian = m_encoding == kTQFileEncodingUTF16BE;
        break;
    case kTQFileEncodingUTF32:
    case kTQFileEncodingUTF32LE:
    case kTQFileEncodingUTF32BE:
        m_unit = 4;
        m_big_endian = m_encoding == kTQFileEncodingUTF32BE ||
                       (m_encoding == kTQFileEncodingUTF32 && std::endian::native == std::endian::big);
        break;
    default:
        return true;
    }

    // The delimiter is compared unit by unit, which matches the character
    // reader's comparison of normalised text only for ASCII that no other
    // character normalises to (U+037E, U+1FEF and U+212A become ";", "`", "K").
    uint32_t t_delimiter[32];
    // The cap of 32 is the size of t_delimiter; a longer delimiter is legal and simply goes the
    // slower way.
    uindex_t t_delimiter_length = TQStringGetLength(delimiter);
    if (count == 0 || t_delimiter_length == 0 || t_delimiter_length > 32)
        return true;
    for (uindex_t i = 0; i < t_delimiter_length; i++)
    {
        unichar_t t_char = TQStringGetCharAtIndex(delimiter, i);
        if (t_char >= 0x80 || t_char == ';' || t_char == '`' || t_char == 'K')
            return true;
        t_delimiter[i] = t_char;
    }
    // A delimiter starting with a line feed makes every carriage return an
    // end; one holding a carriage return too is left to the character reader.
    bool t_lines = t_delimiter[0] == '\n';
    bool t_line_feed = t_lines && t_delimiter_length == 1;
    for (uindex_t i = 1; t_lines && i < t_delimiter_length; i++)
        if (t_delimiter[i] == '\r')
            return true;

    TQFileHandle *t_handle = m_reader.handle;
    // A block cannot serve a process, whose reads must poll, or a reader with look-ahead, whose
    // kept characters come before the handle's bytes.
    if (m_reader.process >= 0 || t_handle == nullptr ||
        (m_reader.look_ahead != nullptr && *m_reader.look_ahead != nullptr && !TQStringIsEmpty(*m_reader.look_ahead)))
        return true;
    // The position to return to if the read is given up. It is taken before anything is buffered,
    // since filling a buffer of this read's own moves the handle.
    uint64_t t_start = TQFileHandleTell(t_handle);
    m_file_buffer = TQFilesReadBuffer::From(t_handle);
    // Any other handle is read through a buffer of this read's own, and put
    // back after. Only regular files and memory have a size; pipes,
    // terminals and callbacks have none and cannot go back.
    std::optional<TQFilesReadBuffer> t_own;
    if (m_file_buffer == nullptr)
    {
        if (t_start >= TQFileHandleGetSize(t_handle))
            return true;
        // The temporary buffer does not close the handle: going out of scope frees its block and
        // leaves the handle open. The handle is put in place by the seek after the scan.
        m_file_buffer = &t_own.emplace(t_handle, kTQFilesReadBlock);
    }
    // What the buffer holds comes first; at the file's end the character
    // reader says so.
    showBuffer();
    // Bytes left in the file's buffer by an earlier read are used before a fill is made, so a file
    // read line by line fills about once per block, not once per line.
    if (m_length == 0 && !readMore())
        return false;
    if (m_length == 0)
        return true;
    bool t_more = false;

    // Three offsets from the read's start: t_scan is the next byte to judge, t_segment the start
    // of text not yet decoded, and t_taken the end of the last finished chunk, which is where the
    // handle will be left.
    uindex_t t_scan = 0;
    uindex_t t_segment = 0;
    uindex_t t_taken = 0;
    uint32_t t_ends = 0;
    TQReadStatus t_status = kTQReadStatusComplete;
    bool t_give_up = false;
    // Bytes of one unit stop at the delimiter's start, at a return when it
    // can end a line and, in UTF-8, at every byte above 0x7F; the others need
    // no look.
    NextByte t_next_first(uint8_t(t_delimiter[0]), m_unit == 1);
    NextByte t_next_return('\r', m_unit == 1 && t_lines);
    while (t_ends < count && !t_give_up)
    {
        // Filling happens in this one place. Branches that lack bytes set t_more and go round
        // again with t_scan unmoved, so the same unit is judged with more behind it. They ask only
        // while m_ended is false, which is what ends the loop.
        if (t_more)
        {
            if (!readMore())
                return false;
            t_more = false;
        }
        // Too few bytes for a unit. At the file's end a leftover, such as the third byte of a
        // three-byte UTF-16 file, makes the read give up; without one, the text up to here is
        // taken and the status becomes end, although fewer delimiters were met than asked for.
        if (t_scan + m_unit > m_length)
        {
            // Everything came: the text runs to the end, which must fall on
            // a character's end.
            if (!m_ended)
            {
                t_more = true;
                continue;
            }
            t_give_up = t_scan != m_length;
            t_taken = t_scan;
            t_status = kTQReadStatusEnd;
            break;
        }
        if (m_unit == 1)
        {
            // The scan jumps to the nearest byte that needs a look. For "ab,cd" with a comma as
            // delimiter it goes from 0 to 2 at once; in UTF-8 a byte above 0x7F before that place
            // stops it earlier.
            uindex_t t_stop = t_next_first.find(m_buffer, t_scan, m_length);
            t_stop = std::min(t_stop, t_next_return.find(m_buffer, t_scan, t_stop));
            t_scan = m_encoding == kTQFileEncodingUTF8 ? FindHighByte(m_buffer, t_scan, t_stop) : t_stop;
            if (t_scan == m_length)
                continue;
        }
        uint32_t t_value = unitAt(t_scan);
        if (t_lines && t_value == '\r')
        {
            uindex_t t_after = t_scan + m_unit;
            if (t_line_feed)
            {
                if (t_after + m_unit > m_length)
                {
                    if (!m_ended)
                    {
                        t_more = true;
                        continue;
                    }
                    // At the very end the return ends the chunk alone.
                    if (t_after != m_length)
                        t_give_up = true;
                }
                else
                {
                    uint32_t t_next = unitAt(t_after);
                    // The text so far ends before the return, and the next segment starts at the
                    // line feed. For "a\r\nb" the segment "a" is decoded, t_segment becomes 2 and
                    // t_taken 3, and the result is "a\n".
                    if (t_next == '\n')
                    {
                        // The pair ends the chunk as one line feed.
                        if (!appendSegment(t_segment, t_scan))
                            return false;
                        t_segment = t_after;
                        t_after += m_unit;
                    }
                    else if (m_unit != 1 || t_next >= 0x80)
                        t_give_up = true;
                }
            }
            // A lone return stays in the text and ends the chunk there: in "a\rb" the chunk is
            // "a\r", and b is left for the next read.
            t_scan = t_taken = t_after;
            t_ends++;
            continue;
        }
        if (t_value == t_delimiter[0])
        {
            // A delimiter that may run past the held bytes is not compared until they are there;
            // at the file's end it is too long to match, and its first unit counts as ordinary
            // text.
            if (t_scan + t_delimiter_length * m_unit > m_length && !m_ended)
            {
                t_more = true;
                continue;
            }
            bool t_match = t_scan + t_delimiter_length * m_unit <= m_length;
            for (uindex_t i = 1; t_match && i < t_delimiter_length; i++)
                t_match = unitAt(t_scan + i * m_unit) == t_delimiter[i];
            if (t_match)
            {
                // The delimiter stays in the text and the scan goes on behind it, so matches do
                // not overlap: "aaa" holds "aa" once.
                t_scan = t_taken = t_scan + t_delimiter_length * m_unit;
                t_ends++;
                continue;
            }
        }
        switch (checkCharacter(t_scan))
        {
        case kStepNext:
            break;
        case kStepMore:
            t_more = true;
            break;
        case kStepGiveUp:
            t_give_up = true;
            break;
        }
    }

    // Buffering may have moved the handle past what the read takes, so it is set in both outcomes:
    // to the start when giving up, to the end of the last chunk otherwise. When the handle is the
    // file's own read buffer, the target lies within its block and nothing is read again.
    uint64_t t_back = t_give_up ? t_start : t_start + t_taken;
    if (TQFileHandleSeekSet(t_handle, int64_t(t_back)) != kTQStreamStatusSuccess)
    {
        // Bytes were taken that cannot be given back.
        r_handled = true;
        m_reader.status = kTQReadStatusError;
        TQValueRelease(m_text);
        m_text = nullptr;
        return true;
    }
    if (t_give_up)
    {
        TQValueRelease(m_text);
        m_text = nullptr;
        return true;
    }
    r_handled = true;
    m_reader.status = t_status;
    // The view is still good after the seek. The target lies within the held bytes, so the file's
    // buffer moves its offset and leaves the block in place; a buffer of this read's own is not
    // touched by it at all.
    if (m_text == nullptr)
        return TQStringCreateWithBytes(m_buffer, t_taken, stringEncoding(), false, r_text);
    if (!appendSegment(t_segment, t_taken))
        return false;
    TQStringRef t_text = m_text;
    m_text = nullptr;
    return TQStringCopyAndRelease(t_text, r_text);
}

}  // namespace

// ---- the reading machinery ----

uindex_t TQFilesReadCharacter(TQFileReader &x_reader, uint32_t encoding, bool no_wait, TQStringRef text)
{
    // Returns the units appended, with 0 for nothing read; the status then tells an end, a timeout
    // or an error from input that has simply not come yet. For UTF-16 it reads one unit from the
    // handle, so a caller wanting a whole pair calls again after a high surrogate.
    uindex_t t_units = 0;
    if (TakeLookAhead(x_reader, text, t_units))
        return t_units;

    uint8_t t_bytes[8];
    uindex_t t_count = 0;
    switch (encoding)
    {
    case kTQFileEncodingNative:
        if (!ReadFull(x_reader, t_bytes, 1, t_count, no_wait))
            return 0;
        return TQStringAppendNativeChar(text, t_bytes[0]) ? 1 : 0;

    case kTQFileEncodingUTF8:
        for (;;)
        {
            if (!ReadFull(x_reader, t_bytes, 1, t_count, no_wait))
                return 0;
            uint8_t t_lead = t_bytes[0];
            if (t_lead < 0x80)
                return TQStringAppendChar(text, t_lead) ? 1 : 0;
            // Bytes 80 to BF, FE and FF cannot begin a sequence; they are dropped without a
            // replacement character.
            if (t_lead <= 0xBF || t_lead >= 0xFE)
            {
                if (no_wait)
                    return 0;
                continue;
            }
            uindex_t t_length = t_lead < 0xE0 ? 2 : t_lead < 0xF0 ? 3 : t_lead < 0xF8 ? 4 : t_lead < 0xFC ? 5 : 6;
            for (uindex_t i = 1; i < t_length; i++)
            {
                // The rest is awaited even when the caller does not wait, because the lead byte is
                // already gone from the handle. If the input stops here, the piece becomes U+FFFD
                // and the status holds the reason.
                uindex_t t_got = 0;
                if (!ReadFull(x_reader, t_bytes + i, 1, t_got, false))
                    return TQStringAppendChar(text, 0xFFFD) ? 1 : 0;
                // Not a continuation byte: the sequence ends early and the
                // byte starts the next character.
                if (t_bytes[i] < 0x80 || t_bytes[i] >= 0xC0)
                {
                    (void)TQFileHandlePutBack(char(t_bytes[i]), x_reader.handle);
                    return TQStringAppendChar(text, 0xFFFD) ? 1 : 0;
                }
            }
            // A sequence that the decoder rejects or turns into nothing still yields one
            // character: returning 0 would make the callers stop as if the input had ended.
            if (!AppendDecoded(text, t_bytes, t_length, kTQStringEncodingUTF8, t_units) || t_units == 0)
                return TQStringAppendChar(text, 0xFFFD) ? 1 : 0;
            return t_units;
        }

    case kTQFileEncodingUTF16:
    case kTQFileEncodingUTF16LE:
    case kTQFileEncodingUTF16BE:
    {
        bool t_full = ReadFull(x_reader, t_bytes, 2, t_count, no_wait);
        if (!t_full && t_count == 0)
            return 0;
        // A single byte left at the end is padded with zero rather than lost: 41 becomes U+0041 in
        // little-endian order.
        if (t_count == 1)
            t_bytes[1] = 0;
        unichar_t t_unit = encoding == kTQFileEncodingUTF16BE ? unichar_t((t_bytes[0] << 8) | t_bytes[1])
                                                              : unichar_t(t_bytes[0] | (t_bytes[1] << 8));
        return TQStringAppendChar(text, t_unit) ? 1 : 0;
    }

    case kTQFileEncodingUTF32:
    case kTQFileEncodingUTF32LE:
    case kTQFileEncodingUTF32BE:
    {
        bool t_full = ReadFull(x_reader, t_bytes, 4, t_count, no_wait);
        if (!t_full && t_count == 0)
            return 0;
        while (t_count < 4)
            t_bytes[t_count++] = 0;
        TQStringEncoding t_encoding = encoding == kTQFileEncodingUTF32BE ? kTQStringEncodingUTF32BE
                                      : encoding == kTQFileEncodingUTF32LE ? kTQStringEncodingUTF32LE
                                                                           : kTQStringEncodingUTF32;
        if (!AppendDecoded(text, t_bytes, 4, t_encoding, t_units))
            return 0;
        return t_units;
    }

    default:
        x_reader.status = kTQReadStatusError;
        return 0;
    }
}

// Reads count items of a fixed size as one block. Character-like kinds give the bytes themselves,
// as data or native text; number kinds give a comma-separated list. The return value is true
// throughout, and failure is told by the status.
bool TQFilesReadBinaryChunks(TQFileReader &x_reader, uint32_t kind, uint32_t count, uint32_t encoding, TQValueRef &r_value)
{
    r_value = nullptr;
    uindex_t t_size;
    switch (kind)
    {
    case kTQFileChunkByte:
    case kTQFileChunkChar:
    case kTQFileChunkCodepoint:
    case kTQFileChunkCodeunit:
    case kTQFileChunkInt1:
    case kTQFileChunkUInt1:
        t_size = 1;
        break;
    case kTQFileChunkInt2:
    case kTQFileChunkUInt2:
        t_size = 2;
        break;
    case kTQFileChunkInt4:
    case kTQFileChunkReal4:
    case kTQFileChunkUInt4:
        t_size = 4;
        break;
    // Eight bytes each: 64-bit integers are read whole.
    case kTQFileChunkInt8:
    case kTQFileChunkUInt8:
    case kTQFileChunkReal8:
        t_size = 8;
        break;
    default:
        x_reader.status = kTQReadStatusError;
        return true;
    }
    // The product is formed in 64 bits so that a large count cannot wrap: 0x20000000 items of 8
    // bytes make 2^32 and are refused. A total of 0 still allocates one byte.
    uint64_t t_total = uint64_t(t_size) * count;
    uint8_t *t_buffer = nullptr;
    if (t_total > UINT32_MAX || !TQMemoryAllocateZeroedArray(uindex_t(t_total == 0 ? 1 : t_total), t_buffer))
    {
        x_reader.status = kTQReadStatusError;
        return true;
    }
    // The buffer starts out as zeros, so after a short read the tail is defined. Character kinds
    // cut the value to t_read; number kinds list count items, with the missing ones as 0, and the
    // status says that the input fell short.
    uindex_t t_read = 0;
    (void)ReadFull(x_reader, t_buffer, uindex_t(t_total), t_read, false);
    if (x_reader.ctxt != nullptr && x_reader.ctxt->isFailed())
    {
        TQMemoryDeallocate(t_buffer);
        return true;
    }

    bool t_ok = true;
    // This comparison depends on the order of the kinds: the character-like ones must be numbered
    // up to kTQFileChunkCodeunit and the number kinds above it.
    if (kind <= kTQFileChunkCodeunit)
    {
        if (encoding == kTQFileEncodingBinary)
        {
            TQDataRef t_data = nullptr;
            t_ok = TQDataCreateWithBytes(t_buffer, t_read, t_data);
            r_value = t_data;
        }
        else
        {
            TQStringRef t_string = nullptr;
            t_ok = TQStringCreateWithNativeChars(t_buffer, t_read, t_string);
            r_value = t_string;
        }
        TQMemoryDeallocate(t_buffer);
        if (!t_ok)
            x_reader.status = kTQReadStatusError;
        return true;
    }

    TQListRef t_list = nullptr;
    t_ok = TQListCreateMutableWithDelimiterChar(',', t_list);
    for (uint32_t i = 0; t_ok && i < count; i++)
    {
        const uint8_t *t_item = t_buffer + uindex_t(i) * t_size;
        switch (kind)
        {
        case kTQFileChunkInt1:
            // The cast to a signed byte comes first, so FF is listed as -1; the unsigned kind
            // lists it as 255.
            t_ok = TQListAppendFormat(t_list, "%d", int(int8_t(t_item[0])));
            break;
        case kTQFileChunkUInt1:
            t_ok = TQListAppendFormat(t_list, "%u", unsigned(t_item[0]));
            break;
        case kTQFileChunkInt2:
        {
            int16_t t_value;
            memcpy(&t_value, t_item, 2);
            t_ok = TQListAppendFormat(t_list, "%d", int(t_value));
            break;
        }
        case kTQFileChunkUInt2:
        {
            uint16_t t_value;
            memcpy(&t_value, t_item, 2);
            t_ok = TQListAppendFormat(t_list, "%u", unsigned(t_value));
            break;
        }
        case kTQFileChunkInt4:
        {
            int32_t t_value;
            memcpy(&t_value, t_item, 4);
            t_ok = TQListAppendFormat(t_list, "%" PRId32, t_value);
            break;
        }
        case kTQFileChunkUInt4:
        {
            uint32_t t_value;
            memcpy(&t_value, t_item, 4);
            t_ok = TQListAppendFormat(t_list, "%" PRIu32, t_value);
            break;
        }
        case kTQFileChunkInt8:
        {
            int64_t t_value;
            memcpy(&t_value, t_item, 8);
            t_ok = TQListAppendFormat(t_list, "%" PRId64, t_value);
            break;
        }
        case kTQFileChunkUInt8:
        {
            uint64_t t_value;
            memcpy(&t_value, t_item, 8);
            t_ok = TQListAppendFormat(t_list, "%" PRIu64, t_value);
            break;
        }
        case kTQFileChunkReal4:
        {
            float t_value;
            memcpy(&t_value, t_item, 4);
            t_ok = TQListAppendFormat(t_list, "%f", double(t_value));
            break;
        }
        default:
        {
            double t_value;
            memcpy(&t_value, t_item, 8);
            t_ok = TQListAppendFormat(t_list, "%lf", t_value);
            break;
        }
        }
    }
    TQMemoryDeallocate(t_buffer);
    TQStringRef t_text = nullptr;
    if (t_ok && TQListCopyAsStringAndRelease(t_list, t_text))
        r_value = t_text;
    else
    {
        if (!t_ok)
            TQValueRelease(t_list);
        x_reader.status = kTQReadStatusError;
    }
    return true;
}

// Reads count code points, or count user-visible characters made of one or more code points. Such
// a character is known to be over only when the next one has begun or the input has ended, so what
// began the next is kept as look-ahead. False means lack of memory; a kind other than these two
// gets an error status.
bool TQFilesReadCharacterChunks(TQFileReader &x_reader, uint32_t kind, uint32_t count, uint32_t encoding, TQStringRef &r_text)
{
    r_text = nullptr;
    if (kind != kTQFileChunkChar && kind != kTQFileChunkCodepoint)
    {
        x_reader.status = kTQReadStatusError;
        return true;
    }
    TQStringRef t_text = nullptr;
    if (!TQStringCreateMutable(0, t_text))
        return false;
    // Allows the end to be forgiven once, for the last character. Asking 3 characters of "ab": the
    // end arrives after "b", the status goes back to complete, and the third round meets the end
    // with nothing begun, which stands. Asking 2 finishes as complete.
    bool t_cleared_once = false;
    for (uint32_t i = 0; i < count && x_reader.status == kTQReadStatusComplete; i++)
    {
        uindex_t t_chunk_start = TQStringGetLength(t_text);
        if (kind == kTQFileChunkCodepoint)
        {
            uindex_t t_units = TQFilesReadCharacter(x_reader, encoding, false, t_text);
            if (t_units == 1 && IsHighSurrogate(TQStringGetCharAtIndex(t_text, TQStringGetLength(t_text) - 1)))
                (void)TQFilesReadCharacter(x_reader, encoding, false, t_text);
            if (t_units == 0)
                break;
            continue;
        }
        for (;;)
        {
            uindex_t t_before = TQStringGetLength(t_text);
            uindex_t t_units = TQFilesReadCharacter(x_reader, encoding, false, t_text);
            if (t_units == 0)
            {
                // The end: a chunk begun is complete, once.
                if (x_reader.status == kTQReadStatusEnd && t_before > t_chunk_start && !t_cleared_once)
                {
                    t_cleared_once = true;
                    x_reader.status = kTQReadStatusComplete;
                }
                break;
            }
            TQStringRef t_chunk = nullptr;
            if (!TQStringCopySubstring(t_text, TQRange{t_chunk_start, TQStringGetLength(t_text) - t_chunk_start}, t_chunk))
            {
                TQValueRelease(t_text);
                return false;
            }
            // A boundary short of the chunk's end means that a second character has begun. For e,
            // U+0301, x the boundary is 2 while the length has grown to 3, so x is kept and the
            // chunk is the first two.
            index_t t_boundary = TQStringFindNextGraphemeBoundary(t_chunk, 0);
            bool t_second = t_boundary > 0 && uindex_t(t_boundary) < TQStringGetLength(t_chunk);
            TQValueRelease(t_chunk);
            if (t_second)
            {
                // The character that began the next cluster is kept for the
                // next read rather than lost.
                KeepLookAhead(x_reader, t_text, t_before);
                break;
            }
        }
    }
    bool t_ok = TQStringCopyAndRelease(t_text, r_text);
    return t_ok;
}

// Reads count chunks, each running through its delimiter, or count words. An empty delimiter
// without words means everything that is there, without waiting. Block reading is tried first for
// plain delimiters, and where it declines, the loop below does the work a character at a time.
// False means lack of memory.
bool TQFilesReadTextUntil(TQFileReader &x_reader, uint32_t count, TQStringRef delimiter, bool words, uint32_t encoding, TQStringRef &r_text)
{
    r_text = nullptr;
    if (encoding == kTQFileEncodingDetect || encoding == kTQFileEncodingBinary)
    {
        x_reader.status = kTQReadStatusError;
        return true;
    }
    bool t_no_wait = delimiter == nullptr || TQStringIsEmpty(delimiter);
    TQValueHolder<TQStringObj> t_delimiter;
    // The delimiter is brought to the composed form (NFC) once, because the text it is compared
    // with is normalised too: a delimiter given as e and U+0301 then matches a precomposed letter
    // in the file.
    if (!t_no_wait && !TQStringNormalizedCopyNFC(delimiter, t_delimiter.Ref()))
        return false;
    if (!t_no_wait && !words)
    {
        bool t_handled = false;
        BulkTextReader t_bulk(x_reader, encoding);
        if (!t_bulk.read(count, t_delimiter.Get(), r_text, t_handled))
            return false;
        if (t_handled)
            return true;
    }
    bool t_line_delimiter = !t_no_wait && TQStringGetCharAtIndex(t_delimiter.Get(), 0) == '\n';
    bool t_single_line_feed = t_line_delimiter && TQStringGetLength(t_delimiter.Get()) == 1;

    // t_text collects what was read, t_compare its normalised form since the last delimiter.
    // Matches are sought in t_compare, so the text returned keeps the file's own form.
    TQStringRef t_text = nullptr;
    TQStringRef t_compare = nullptr;
    if (!TQStringCreateMutable(0, t_text) || !TQStringCreateMutable(0, t_compare))
    {
        TQValueRelease(t_text);
        return false;
    }
    uint32_t t_ends = 0;
    bool t_in_word = false;
    while (t_ends < count)
    {
        uindex_t t_before = TQStringGetLength(t_text);
        uindex_t t_units = TQFilesReadCharacter(x_reader, encoding, t_no_wait, t_text);
        if (t_units == 0)
            break;
        if (t_units == 1 && IsHighSurrogate(TQStringGetCharAtIndex(t_text, t_before)))
            t_units += TQFilesReadCharacter(x_reader, encoding, t_no_wait, t_text);
        codepoint_t t_char = TQStringGetCodepointAtIndex(t_text, t_before);

        if (words)
        {
            bool t_space = IsWhiteSpace(t_char);
            // Spaces before a word are dropped; the one that ends it is counted and stays. From "
            // foo bar" one word gives "foo ".
            if (t_space && !t_in_word)
            {
                (void)TQStringRemove(t_text, TQRange{t_before, TQStringGetLength(t_text) - t_before});
                continue;
            }
            if (t_space)
            {
                t_in_word = false;
                t_ends++;
            }
            else
                t_in_word = true;
            continue;
        }
        if (t_no_wait)
            continue;

        if (t_line_delimiter && t_char == '\r')
        {
            t_ends++;
            (void)TQStringRemove(t_compare, TQRange{0, TQStringGetLength(t_compare)});
            if (t_single_line_feed)
            {
                // A line feed right after the carriage return belongs to it.
                uindex_t t_cr = TQStringGetLength(t_text) - 1;
                // The peek does not wait, or a line ended by a lone return would be held up until
                // more input came. What it finds is sorted three ways: a line feed replaces the
                // return, an ASCII byte of a one-byte encoding goes back to the handle, and
                // anything else becomes look-ahead. If it meets the end, the status returns to
                // complete, since the line itself is whole.
                uindex_t t_next = TQFilesReadCharacter(x_reader, encoding, true, t_text);
                if (t_next > 0)
                {
                    if (TQStringGetCharAtIndex(t_text, t_cr + 1) == '\n')
                        (void)TQStringRemove(t_text, TQRange{t_cr, 1});
                    else if ((encoding == kTQFileEncodingNative || encoding == kTQFileEncodingUTF8) &&
                             TQStringGetCharAtIndex(t_text, t_cr + 1) < 0x80)
                    {
                        (void)TQFileHandlePutBack(char(TQStringGetCharAtIndex(t_text, t_cr + 1)), x_reader.handle);
                        (void)TQStringRemove(t_text, TQRange{t_cr + 1, t_next});
                    }
                    else
                        KeepLookAhead(x_reader, t_text, t_cr + 1);
                }
                else if (x_reader.status != kTQReadStatusError)
                    x_reader.status = kTQReadStatusComplete;
            }
            continue;
        }

        // A lone ASCII character is its own normal form.
        if (t_char < 0x80)
            (void)TQStringAppendChar(t_compare, unichar_t(t_char));
        else
        {
            TQStringRef t_piece = nullptr;
            TQStringRef t_normal = nullptr;
            if (TQStringCopySubstring(t_text, TQRange{t_before, TQStringGetLength(t_text) - t_before}, t_piece) &&
                TQStringNormalizedCopyNFC(t_piece, t_normal))
                (void)TQStringAppend(t_compare, t_normal);
            TQValueRelease(t_piece);
            TQValueRelease(t_normal);
        }
        // After a match the comparison text is emptied, so no unit counts toward two delimiters.
        // Without one it is trimmed now and then: for a delimiter of 2 units, once it passes 68
        // units only the last 2 are kept, which bounds memory and the cost of each step.
        if (TQStringEndsWith(t_compare, t_delimiter.Get(), kTQStringCompareExact))
        {
            t_ends++;
            (void)TQStringRemove(t_compare, TQRange{0, TQStringGetLength(t_compare)});
        }
        else if (TQStringGetLength(t_compare) > 2 * TQStringGetLength(t_delimiter.Get()) + 64)
        {
            // Only the tail can still end in the delimiter.
            uindex_t t_keep = TQStringGetLength(t_delimiter.Get());
            (void)TQStringRemove(t_compare, TQRange{0, TQStringGetLength(t_compare) - t_keep});
        }
    }
    TQValueRelease(t_compare);
    return TQStringCopyAndRelease(t_text, r_text);
}

// Reads bytes through count delimiters, or with an empty delimiter until a read comes up short. A
// delimiter that cannot be converted gives false; later failures return true with the status at
// error.
bool TQFilesReadBinaryUntil(TQFileReader &x_reader, uint32_t count, TQStringRef delimiter, bool words, TQDataRef &r_data)
{
    r_data = nullptr;
    bool t_empty = delimiter == nullptr || TQStringIsEmpty(delimiter);
    char_t *t_delimiter = nullptr;
    uindex_t t_delimiter_length = 0;
    if (!t_empty && !TQStringConvertToNative(delimiter, t_delimiter, t_delimiter_length))
        return false;

    uint8_t *t_buffer = nullptr;
    uindex_t t_size = 0;
    uindex_t t_length = 0;
    uint32_t t_ends = 0;
    bool t_in_word = false;
    bool t_ok = true;
    while (t_ends < count || t_empty)
    {
        // One byte at a time when a delimiter is sought, so that nothing beyond it is taken from a
        // handle that may be unable to go back.
        uindex_t t_want = t_empty ? 8192 : 1;
        if (t_length + t_want > t_size)
        {
            uint8_t *t_grown = nullptr;
            if (!TQMemoryReallocate(t_buffer, t_size + 8192, t_grown))
            {
                t_ok = false;
                break;
            }
            t_buffer = t_grown;
            t_size += 8192;
        }
        bool t_ended;
        uindex_t t_got = ReadOnce(x_reader, t_buffer + t_length, t_want, t_ended);
        t_length += t_got;
        if (t_empty)
        {
            if (t_got < t_want)
            {
                x_reader.status = kTQReadStatusEnd;
                break;
            }
            continue;
        }
        if (t_got == 0)
        {
            // Here a limit that has come down to exactly 0.0 is late, so a limit of 0.25 ends at
            // the first empty read, whereas ReadFull would wait once.
            if (!PollWait(x_reader, t_ended, true, true))
                break;
            continue;
        }
        uint8_t t_byte = t_buffer[t_length - 1];
        if (words)
        {
            if (IsSpaceByte(t_byte))
            {
                if (!t_in_word)
                    t_length--;
                else
                    t_ends++;
                t_in_word = false;
            }
            else
                t_in_word = true;
            continue;
        }
        // The tail is compared after each byte. The length is checked first, as the comparison
        // would otherwise begin before the buffer. The matched delimiter stays in the data.
        if (t_length >= t_delimiter_length &&
            memcmp(t_buffer + t_length - t_delimiter_length, t_delimiter, t_delimiter_length) == 0)
            t_ends++;
    }
    TQMemoryDeallocate(t_delimiter);
    if (!t_ok || (x_reader.ctxt != nullptr && x_reader.ctxt->isFailed()))
    {
        TQMemoryDeallocate(t_buffer);
        if (!t_ok)
            x_reader.status = kTQReadStatusError;
        return true;
    }
    if (!TQDataCreateWithBytes(t_buffer, t_length, r_data))
        x_reader.status = kTQReadStatusError;
    TQMemoryDeallocate(t_buffer);
    return true;
}

namespace
{

// The readers' outputs as plain values.
bool BinaryUntilValue(TQFileReader &x_reader, uint32_t count, TQStringRef delimiter, bool words, TQValueRef &r_value)
{
    TQDataRef t_data = nullptr;
    bool t_ok = TQFilesReadBinaryUntil(x_reader, count, delimiter, words, t_data);
    r_value = t_data;
    return t_ok;
}

bool TextUntilValue(TQFileReader &x_reader, uint32_t count, TQStringRef delimiter, bool words, uint32_t encoding, TQValueRef &r_value)
{
    TQStringRef t_text = nullptr;
    bool t_ok = TQFilesReadTextUntil(x_reader, count, delimiter, words, encoding, t_text);
    r_value = t_text;
    return t_ok;
}

bool CharacterChunksValue(TQFileReader &x_reader, uint32_t kind, uint32_t count, uint32_t encoding, TQValueRef &r_value)
{
    TQStringRef t_text = nullptr;
    bool t_ok = TQFilesReadCharacterChunks(x_reader, kind, count, encoding, t_text);
    r_value = t_text;
    return t_ok;
}

}  // namespace

// Chooses the reader by chunk kind and encoding. Lines, words and items go to the delimiter
// readers; the rest go to the fixed-size reader for binary and native files, and to the character
// reader otherwise. Number kinds therefore work with a binary or native encoding and get an error
// status with a Unicode one.
bool TQFilesReadChunks(TQFileReader &x_reader, uint32_t kind, uint32_t count, uint32_t encoding, TQValueRef &r_value)
{
    r_value = nullptr;
    if (kind == kTQFileChunkLine || kind == kTQFileChunkWord || kind == kTQFileChunkItem)
    {
        TQStringRef t_delimiter = kind == kTQFileChunkLine ? kTQLineEndString : kind == kTQFileChunkItem ? kTQCommaString : kTQEmptyString;
        bool t_words = kind == kTQFileChunkWord;
        if (encoding == kTQFileEncodingBinary)
            return BinaryUntilValue(x_reader, count, t_delimiter, t_words, r_value);
        return TextUntilValue(x_reader, count, t_delimiter, t_words, encoding, r_value);
    }
    if (encoding == kTQFileEncodingBinary || encoding == kTQFileEncodingNative)
        return TQFilesReadBinaryChunks(x_reader, kind, count, encoding, r_value);
    return CharacterChunksValue(x_reader, kind, count, encoding, r_value);
}

// ---- open files and drivers ----

namespace
{

// A line of any common length is found in the first block.
constexpr uindex_t kReadBufferBlock = 64 * 1024;

// Opens a file or device and enters it in the table under its name. An entry already open under
// that name is closed first, even if the new open then fails. When the entry cannot be added the
// handle is closed here; once it is added, the table holds it.
void OpenFileOrDriver(TQExecContext &ctxt, TQNameRef name, uint32_t mode, uint32_t encoding, bool device)
{
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    (void)TQOpenFileTableClose(name);

    TQStringRef t_path = TQNameGetString(name);
    // Detection uses a handle of its own, before the real open, whose mode may empty the file. A
    // device is not probed, and a file that cannot be opened counts as native.
    if (encoding == kTQFileEncodingDetect)
    {
        encoding = kTQFileEncodingNative;
        if (!device)
        {
            TQFileHandle *t_probe = TQSystemOpenFile(t_path, kTQSystemOpenModeRead, true, false, 0);
            if (t_probe != nullptr)
            {
                uindex_t t_mark;
                encoding = TQFileHandleDetectByteOrderMark(t_probe, t_mark);
                t_probe->close();
            }
        }
    }

    uint32_t t_system_mode;
    switch (mode)
    {
    case kTQOpenModeAppend:
        t_system_mode = kTQSystemOpenModeAppend;
        break;
    case kTQOpenModeRead:
        t_system_mode = kTQSystemOpenModeRead;
        break;
    case kTQOpenModeWrite:
        t_system_mode = kTQSystemOpenModeWrite;
        break;
    case kTQOpenModeUpdate:
        t_system_mode = kTQSystemOpenModeUpdate;
        break;
    default:
        Result(ctxt, "can't open that file");
        return;
    }

    // The system interface creates a missing file for writing; an existing
    // file keeps its contents unless the mode empties it. Appends start at
    // the end. A file to read is read through a block of its bytes rather
    // than mapped, so that reading a large one costs a block of memory.
    bool t_buffered = !device && t_system_mode == kTQSystemOpenModeRead;
    TQFileHandle *t_handle = TQSystemOpenFile(t_path, t_system_mode, false, device, 0);
    // If the buffer cannot be made, the file is closed and t_handle becomes null, which joins the
    // error path below. Otherwise the buffer takes the file over, and closing it closes both.
    if (t_handle != nullptr && t_buffered)
    {
        TQFileHandle *t_buffer = new (std::nothrow) TQFilesReadBuffer(t_handle, kReadBufferBlock);
        if (t_buffer == nullptr)
            t_handle->close();
        t_handle = t_buffer;
    }
    if (t_handle == nullptr)
    {
        Result(ctxt, "can't open that file");
        return;
    }
    // An update entry has the same handle on both sides, so reading and writing share one
    // position. The other modes leave the unused side null, which the read and write commands
    // check.
    TQFileHandle *t_read = mode == kTQOpenModeRead || mode == kTQOpenModeUpdate ? t_handle : nullptr;
    TQFileHandle *t_write = mode != kTQOpenModeRead ? t_handle : nullptr;
    if (!TQOpenFileTableAdd(name, mode, encoding, t_write, t_read))
    {
        t_handle->close();
        Result(ctxt, "can't open that file");
    }
}

}  // namespace

void TQFilesExecOpenFile(TQExecContext &ctxt, TQNameRef name, uint32_t mode, uint32_t encoding)
{
    OpenFileOrDriver(ctxt, name, mode, encoding, false);
}

void TQFilesExecOpenDriver(TQExecContext &ctxt, TQNameRef name, uint32_t mode, uint32_t encoding)
{
    OpenFileOrDriver(ctxt, name, mode, encoding, true);
}

void TQFilesExecCloseFile(TQExecContext &ctxt, TQNameRef name)
{
    if (TQOpenFileTableClose(name))
        TQResultSetEmpty(ctxt);
    else
        Result(ctxt, "file is not open");
}

void TQFilesExecCloseDriver(TQExecContext &ctxt, TQNameRef name)
{
    TQFilesExecCloseFile(ctxt, name);
}

namespace
{

// Gives one line per entry, with the name or the process id. It works on either table because
// files and processes share the entry type.
bool ListNames(const TQFileTableEntry *entries, uindex_t count, bool ids, TQStringRef &r_text)
{
    TQListRef t_list = nullptr;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list))
        return false;
    bool t_ok = true;
    for (uindex_t i = 0; t_ok && i < count; i++)
        t_ok = ids ? TQListAppendFormat(t_list, "%d", int(entries[i].pid)) : TQListAppend(t_list, TQNameGetString(entries[i].name));
    if (!t_ok)
    {
        TQValueRelease(t_list);
        return false;
    }
    return TQListCopyAsStringAndRelease(t_list, r_text);
}

}  // namespace

void TQFilesEvalOpenFiles(TQExecContext &ctxt, TQStringRef &r_text)
{
    if (!ListNames(g_open_files, g_open_file_count, false, r_text))
        ctxt.status = kTQExecStatusError;
}

// ---- reads ----

void TQFilesSetReadResult(TQExecContext &ctxt, TQValueRef value, TQReadStatus status, bool is_text)
{
    // The status decides the result text, and the value is delivered whatever it says: a read of
    // 10 characters from a native file with 4 left gives those 4 together with "eof".
    switch (status)
    {
    case kTQReadStatusEnd:
        Result(ctxt, "eof");
        break;
    case kTQReadStatusTimedOut:
        Result(ctxt, "timed out");
        break;
    case kTQReadStatusError:
        Result(ctxt, "error reading file");
        break;
    default:
        TQResultSetEmpty(ctxt);
        break;
    }
    if (value == nullptr)
    {
        ctxt.setIt(kTQEmptyString);
        return;
    }
    if (!is_text || TQValueGetTypeCode(value) != kTQValueTypeCodeString)
    {
        ctxt.setIt(value);
        return;
    }
    // Native text without a return has nothing to change.
    auto t_string = static_cast<TQStringRef>(value);
    // Looking at the bytes is sound only for native strings, which hold one byte per character;
    // others go through the conversion below.
    if (TQStringIsNative(t_string) && !TQStringIsEmpty(t_string) &&
        memchr(TQStringGetNativeCharPtr(t_string), '\r', TQStringGetLength(t_string)) == nullptr)
    {
        ctxt.setIt(value);
        return;
    }
    TQStringRef t_normal = nullptr;
    if (!TQStringNormalizeLineEndings(t_string, 0, 3, t_normal))
    {
        ctxt.setIt(kTQEmptyString);
        Result(ctxt, "error normalizing line endings");
        return;
    }
    ctxt.setIt(t_normal);
    TQValueRelease(t_normal);
}

namespace
{

// Finds an entry that can be read, or sets the result and gives null. The pointer leads into the
// global table, so it is good only while the table stays as it is.
TQFileTableEntry *FindReadableFile(TQExecContext &ctxt, TQNameRef name)
{
    uindex_t t_index;
    if (!TQOpenFileTableFind(name, t_index) || g_open_files[t_index].mode == kTQOpenModeAppend ||
        g_open_files[t_index].mode == kTQOpenModeWrite || g_open_files[t_index].input == nullptr)
    {
        Result(ctxt, "file is not open for read");
        return nullptr;
    }
    return &g_open_files[t_index];
}

// Moves the input for the two positioned forms and leaves it in place otherwise. A positioned read
// starts without look-ahead; a read from the current position goes on with it. On failure the
// result is already set and the callers stop.
bool PositionForRead(TQExecContext &ctxt, TQFileTableEntry &x_entry, uint32_t form, int64_t position)
{
    uint32_t t_status;
    switch (form)
    {
    case kTQFilePositionAt:
        DropLookAhead(x_entry);
        t_status = TQFileHandleSeekSet(x_entry.input, position);
        break;
    case kTQFilePositionFromEnd:
        DropLookAhead(x_entry);
        t_status = TQFileHandleSeekEnd(x_entry.input, position);
        break;
    default:
        t_status = TQFileHandleSync(x_entry.input);
        break;
    }
    if (t_status != kTQStreamStatusSuccess)
    {
        Result(ctxt, "error seeking in file");
        return false;
    }
    return true;
}

// Pairs the handle with the entry's own look-ahead slot, so characters kept by this read are there
// for the next. process is the index into the process table, or -1 for a file.
TQFileReader MakeReader(TQExecContext &ctxt, TQFileTableEntry &x_entry, int32_t process, double duration, uint32_t unit)
{
    return TQFileReader{&ctxt, x_entry.input, process, TQFilesTimeLimit(duration, unit), kTQReadStatusComplete,
                        &x_entry.look_ahead};
}

// Recognises the delimiter made of the single character 4, by which a script asks for the rest of
// the input.
bool IsEndOfFileDelimiter(TQStringRef delimiter)
{
    return delimiter != nullptr && TQStringGetLength(delimiter) == 1 && TQStringGetCharAtIndex(delimiter, 0) == 4;
}

}  // namespace

// False means that nothing was read and the result already says why. True means that r_status is
// valid, even when it reports an error. r_value belongs to the caller, who releases it.
bool TQFilesFetchFromFileFor(TQExecContext &ctxt, TQNameRef name, uint32_t position_form, int64_t position, uint32_t count, uint32_t kind, double duration, uint32_t unit, TQValueRef &r_value, TQReadStatus &r_status)
{
    r_value = nullptr;
    TQFileTableEntry *t_entry = FindReadableFile(ctxt, name);
    if (t_entry == nullptr || !PositionForRead(ctxt, *t_entry, position_form, position))
        return false;
    TQFileReader t_reader = MakeReader(ctxt, *t_entry, -1, duration, unit);
    uint32_t t_encoding = t_entry->option;
    bool t_ok = TQFilesReadChunks(t_reader, kind, count, t_encoding, r_value);
    r_status = t_ok ? t_reader.status : kTQReadStatusError;
    return true;
}

bool TQFilesFetchFromFileUntil(TQExecContext &ctxt, TQNameRef name, uint32_t position_form, int64_t position, TQStringRef delimiter, double duration, uint32_t unit, TQValueRef &r_value, TQReadStatus &r_status)
{
    r_value = nullptr;
    TQFileTableEntry *t_entry = FindReadableFile(ctxt, name);
    if (t_entry == nullptr || !PositionForRead(ctxt, *t_entry, position_form, position))
        return false;
    uint32_t t_encoding = t_entry->option;
    // Everything to the end is read in one piece, so no delimiter is searched for and the time
    // limit is not used. Unless the read fails, the status is end.
    if (IsEndOfFileDelimiter(delimiter))
    {
        TQDataRef t_data = nullptr;
        uint32_t t_status = TQFileHandleReadRemaining(t_data, t_entry->input);
        if (t_status == kTQStreamStatusError)
            r_status = kTQReadStatusError;
        else
            r_status = kTQReadStatusEnd;
        if (t_data == nullptr)
            return true;
        // What the look-ahead holds comes first.
        TQStringRef t_pending = t_entry->look_ahead;
        // The kept characters leave the entry here: they came from before the handle's position,
        // and left in place they would be delivered a second time.
        t_entry->look_ahead = nullptr;
        if (t_encoding == kTQFileEncodingBinary)
            r_value = t_data;
        else
        {
            TQStringRef t_text = nullptr;
            if (!TQStringCreateWithBytes(TQDataGetBytePtr(t_data), TQDataGetLength(t_data),
                                         TQTextEncodingToStringEncoding(t_encoding), false, t_text))
                r_status = kTQReadStatusError;
            else if (t_pending != nullptr)
            {
                TQStringRef t_joined = nullptr;
                if (TQStringCreateWithStrings(t_joined, t_pending, t_text))
                {
                    TQValueRelease(t_text);
                    t_text = t_joined;
                }
            }
            TQValueRelease(t_data);
            r_value = t_text;
        }
        TQValueRelease(t_pending);
    }
    else
    {
        TQStringRef t_delimiter = delimiter != nullptr ? delimiter : TQSTR("end");
        TQFileReader t_reader = MakeReader(ctxt, *t_entry, -1, duration, unit);
        bool t_ok = t_encoding == kTQFileEncodingBinary
                        ? BinaryUntilValue(t_reader, 1, t_delimiter, false, r_value)
                        : TextUntilValue(t_reader, 1, t_delimiter, false, t_encoding, r_value);
        r_status = t_ok ? t_reader.status : kTQReadStatusError;
    }
    return true;
}

namespace
{

// Like FindReadableFile, for processes. The index is needed as well as the entry, because PollWait
// uses it to see whether the child still runs.
TQFileTableEntry *FindReadableProcess(TQExecContext &ctxt, TQNameRef name, uindex_t &r_index)
{
    if (!TQProcessTableFind(name, r_index) ||
        (g_processes[r_index].mode != kTQOpenModeRead && g_processes[r_index].mode != kTQOpenModeUpdate) ||
        g_processes[r_index].input == nullptr)
    {
        Result(ctxt, "process is not open for read");
        return nullptr;
    }
    return &g_processes[r_index];
}

}  // namespace

bool TQFilesFetchFromProcessFor(TQExecContext &ctxt, TQNameRef name, uint32_t count, uint32_t kind, double duration, uint32_t unit, TQValueRef &r_value, TQReadStatus &r_status)
{
    r_value = nullptr;
    uindex_t t_index;
    TQFileTableEntry *t_entry = FindReadableProcess(ctxt, name, t_index);
    if (t_entry == nullptr)
        return false;
    TQFileReader t_reader = MakeReader(ctxt, *t_entry, int32_t(t_index), duration, unit);
    bool t_ok = TQFilesReadChunks(t_reader, kind, count, t_entry->option, r_value);
    r_status = t_ok ? t_reader.status : kTQReadStatusError;
    return true;
}

bool TQFilesFetchFromProcessUntil(TQExecContext &ctxt, TQNameRef name, TQStringRef delimiter, double duration, uint32_t unit, TQValueRef &r_value, TQReadStatus &r_status)
{
    r_value = nullptr;
    uindex_t t_index;
    TQFileTableEntry *t_entry = FindReadableProcess(ctxt, name, t_index);
    if (t_entry == nullptr)
        return false;
    uint32_t t_encoding = t_entry->option;
    TQStringRef t_delimiter = delimiter != nullptr ? delimiter : TQSTR("end");
    TQFileReader t_reader = MakeReader(ctxt, *t_entry, int32_t(t_index), duration, unit);
    bool t_ok;
    if (t_encoding == kTQFileEncodingBinary)
    {
        // An empty delimiter makes the binary reader take blocks until a read comes up short. The
        // text reader keeps the character 4 as a real delimiter and goes on until it appears, the
        // child ends or the time is up.
        if (IsEndOfFileDelimiter(t_delimiter))
            t_delimiter = kTQEmptyString;
        t_ok = BinaryUntilValue(t_reader, 1, t_delimiter, false, r_value);
    }
    else
        t_ok = TextUntilValue(t_reader, 1, t_delimiter, false, t_encoding, r_value);
    r_status = t_ok ? t_reader.status : kTQReadStatusError;
    return true;
}

namespace
{

// Delivers a fetched value. When nothing was fetched, the result set by the fetch must stand. The
// entry is looked up by name again, since the fetch passes back no pointer; if it is gone, the
// value is treated as text. The value is released after delivery.
void FinishFileRead(TQExecContext &ctxt, TQNameRef name, bool fetched, TQValueRef value, TQReadStatus status)
{
    if (!fetched)
        return;
    uindex_t t_index;
    bool t_found = TQOpenFileTableFind(name, t_index);
    TQFilesSetReadResult(ctxt, value, status, !t_found || g_open_files[t_index].option != kTQFileEncodingBinary);
    TQValueRelease(value);
    if (t_found)
        (void)TQFileHandleSync(g_open_files[t_index].input);
}

}  // namespace

// The six file reads differ only in the starting point and in how the read stops; each fetches and
// then finishes. The unnamed flag has no effect.
void TQFilesExecReadFromFileFor(TQExecContext &ctxt, bool, TQNameRef name, uint32_t count, uint32_t kind, double duration, uint32_t unit)
{
    TQValueRef t_value = nullptr;
    TQReadStatus t_status = kTQReadStatusComplete;
    bool t_fetched = TQFilesFetchFromFileFor(ctxt, name, kTQFilePositionCurrent, 0, count, kind, duration, unit, t_value, t_status);
    FinishFileRead(ctxt, name, t_fetched, t_value, t_status);
}

void TQFilesExecReadFromFileAtFor(TQExecContext &ctxt, bool, TQNameRef name, int64_t position, uint32_t count, uint32_t kind, double duration, uint32_t unit)
{
    TQValueRef t_value = nullptr;
    TQReadStatus t_status = kTQReadStatusComplete;
    bool t_fetched = TQFilesFetchFromFileFor(ctxt, name, kTQFilePositionAt, position, count, kind, duration, unit, t_value, t_status);
    FinishFileRead(ctxt, name, t_fetched, t_value, t_status);
}

void TQFilesExecReadFromFileAtEndFor(TQExecContext &ctxt, bool, TQNameRef name, int64_t offset, uint32_t count, uint32_t kind, double duration, uint32_t unit)
{
    TQValueRef t_value = nullptr;
    TQReadStatus t_status = kTQReadStatusComplete;
    bool t_fetched = TQFilesFetchFromFileFor(ctxt, name, kTQFilePositionFromEnd, offset, count, kind, duration, unit, t_value, t_status);
    FinishFileRead(ctxt, name, t_fetched, t_value, t_status);
}

void TQFilesExecReadFromFileUntil(TQExecContext &ctxt, bool, TQNameRef name, TQStringRef delimiter, double duration, uint32_t unit)
{
    TQValueRef t_value = nullptr;
    TQReadStatus t_status = kTQReadStatusComplete;
    bool t_fetched = TQFilesFetchFromFileUntil(ctxt, name, kTQFilePositionCurrent, 0, delimiter, duration, unit, t_value, t_status);
    FinishFileRead(ctxt, name, t_fetched, t_value, t_status);
}

void TQFilesExecReadFromFileAtUntil(TQExecContext &ctxt, bool, TQNameRef name, int64_t position, TQStringRef delimiter, double duration, uint32_t unit)
{
    TQValueRef t_value = nullptr;
    TQReadStatus t_status = kTQReadStatusComplete;
    bool t_fetched = TQFilesFetchFromFileUntil(ctxt, name, kTQFilePositionAt, position, delimiter, duration, unit, t_value, t_status);
    FinishFileRead(ctxt, name, t_fetched, t_value, t_status);
}

void TQFilesExecReadFromFileAtEndUntil(TQExecContext &ctxt, bool, TQNameRef name, int64_t offset, TQStringRef delimiter, double duration, uint32_t unit)
{
    TQValueRef t_value = nullptr;
    TQReadStatus t_status = kTQReadStatusComplete;
    bool t_fetched = TQFilesFetchFromFileUntil(ctxt, name, kTQFilePositionFromEnd, offset, delimiter, duration, unit, t_value, t_status);
    FinishFileRead(ctxt, name, t_fetched, t_value, t_status);
}

namespace
{

void FinishProcessRead(TQExecContext &ctxt, TQNameRef name, bool fetched, TQValueRef value, TQReadStatus status)
{
    if (!fetched)
        return;
    uindex_t t_index;
    bool t_binary = TQFileTableFind(g_processes, g_process_count, name, t_index) &&
                    g_processes[t_index].option == kTQFileEncodingBinary;
    TQFilesSetReadResult(ctxt, value, status, !t_binary);
    TQValueRelease(value);
}

}  // namespace

void TQFilesExecReadFromProcessFor(TQExecContext &ctxt, TQNameRef name, uint32_t count, uint32_t kind, double duration, uint32_t unit)
{
    TQValueRef t_value = nullptr;
    TQReadStatus t_status = kTQReadStatusComplete;
    bool t_fetched = TQFilesFetchFromProcessFor(ctxt, name, count, kind, duration, unit, t_value, t_status);
    FinishProcessRead(ctxt, name, t_fetched, t_value, t_status);
}

void TQFilesExecReadFromProcessUntil(TQExecContext &ctxt, TQNameRef name, TQStringRef delimiter, double duration, uint32_t unit)
{
    TQValueRef t_value = nullptr;
    TQReadStatus t_status = kTQReadStatusComplete;
    bool t_fetched = TQFilesFetchFromProcessUntil(ctxt, name, delimiter, duration, unit, t_value, t_status);
    FinishProcessRead(ctxt, name, t_fetched, t_value, t_status);
}

namespace
{

// Standard input is read as native text.
bool StdinRefused(TQExecContext &ctxt)
{
    // With a user interface and a console as standard input, a read would sit waiting for someone
    // to type; it answers "eof" with an empty value instead. Other input is read as usual, and so
    // is a console when there is no user interface.
    if (!g_no_ui && g_system_interface != nullptr && g_system_interface->isInteractiveConsole(0))
    {
        TQFilesSetReadResult(ctxt, nullptr, kTQReadStatusEnd, true);
        return true;
    }
    return false;
}

}  // namespace

void TQFilesExecReadFromStdinFor(TQExecContext &ctxt, uint32_t count, uint32_t kind, double duration, uint32_t unit)
{
    if (StdinRefused(ctxt))
        return;
    // Standard input has no table entry, hence no process index and no look-ahead slot.
    TQFileReader t_reader = {&ctxt, TQStandardInputHandle, -1, TQFilesTimeLimit(duration, unit), kTQReadStatusComplete, nullptr};
    TQValueRef t_value = nullptr;
    bool t_ok;
    if (kind == kTQFileChunkLine || kind == kTQFileChunkWord || kind == kTQFileChunkItem)
        t_ok = TextUntilValue(t_reader, count, kind == kTQFileChunkLine ? kTQLineEndString : kind == kTQFileChunkItem ? kTQCommaString : kTQEmptyString,
                                    kind == kTQFileChunkWord, kTQFileEncodingNative, t_value);
    else
        t_ok = TQFilesReadBinaryChunks(t_reader, kind, count, kTQFileEncodingNative, t_value);
    TQFilesSetReadResult(ctxt, t_value, t_ok ? t_reader.status : kTQReadStatusError, true);
    TQValueRelease(t_value);
}

void TQFilesExecReadFromStdinUntil(TQExecContext &ctxt, TQStringRef delimiter, double duration, uint32_t unit)
{
    if (StdinRefused(ctxt))
        return;
    TQFileReader t_reader = {&ctxt, TQStandardInputHandle, -1, TQFilesTimeLimit(duration, unit), kTQReadStatusComplete, nullptr};
    TQStringRef t_text = nullptr;
    bool t_ok = TQFilesReadTextUntil(t_reader, 1, delimiter != nullptr ? delimiter : TQSTR("end"), false,
                                     kTQFileEncodingNative, t_text);
    TQFilesSetReadResult(ctxt, t_text, t_ok ? t_reader.status : kTQReadStatusError, true);
    TQValueRelease(t_text);
}

// ---- writes and seeks ----

namespace
{

// Writes the low size bytes of the value, highest first: 258 in 2 bytes is 01 02, and 300 in 1
// byte is 2C, the upper bits being dropped.
void PutBigEndian(uint8_t *bytes, uint64_t value, uindex_t size)
{
    for (uindex_t i = 0; i < size; i++)
        bytes[i] = uint8_t(value >> (8 * (size - 1 - i)));
}

// A real truncated toward zero into 64 bits, saturating at the ends.
int64_t TruncatedInteger(double real)
{
    // NaN has no integer; it is caught first because it would pass both range tests and reach a
    // cast whose result is undefined.
    if (std::isnan(real))
        return 0;
    double t_whole = std::trunc(real);
    // As a double this constant is 2^63, one above INT64_MAX, so the test catches each value too
    // large for the cast.
    if (t_whole >= 9223372036854775807.0)
        return INT64_MAX;
    if (t_whole <= -9223372036854775808.0)
        return INT64_MIN;
    return int64_t(t_whole);
}

uint64_t TruncatedUnsigned(double real)
{
    if (std::isnan(real))
        return 0;
    double t_whole = std::trunc(real);
    if (t_whole >= 18446744073709551615.0)
        return UINT64_MAX;
    // A negative value goes through the signed conversion and keeps its two's complement bits: -1
    // becomes all ones, and one byte of it is written as 255.
    if (t_whole < 0.0)
        return uint64_t(TruncatedInteger(t_whole));
    return uint64_t(t_whole);
}

bool WriteBytes(TQFileHandle *handle, const void *bytes, uindex_t count)
{
    return count == 0 || TQFileHandleWrite(bytes, 1, count, handle) == kTQStreamStatusSuccess;
}

}  // namespace

// Writes text in two ways. The character kinds encode it whole and write it at once; the number
// kinds take it as a comma-separated list and write one fixed-size item per number. The outcome is
// in r_status, and a piece that is no number also fails the context. Flushing is left to the
// callers.
void TQFilesWriteChunks(TQExecContext &ctxt, TQFileHandle *handle, TQStringRef text, uint32_t kind, uint32_t encoding, TQReadStatus &r_status)
{
    r_status = kTQReadStatusComplete;
    if (kind == kTQFileChunkChar || kind == kTQFileChunkItem || kind == kTQFileChunkLine || kind == kTQFileChunkWord)
    {
        uint8_t *t_bytes = nullptr;
        uindex_t t_count = 0;
        bool t_ok;
        switch (encoding)
        {
        case kTQFileEncodingNative:
        case kTQFileEncodingBinary:
        {
            char_t *t_native = nullptr;
            t_ok = TQStringConvertToNative(text, t_native, t_count);
            t_bytes = t_native;
            break;
        }
        case kTQFileEncodingUTF8:
        {
            char *t_utf8 = nullptr;
            t_ok = TQStringConvertToUTF8(text, t_utf8, t_count);
            t_bytes = reinterpret_cast<uint8_t *>(t_utf8);
            break;
        }
        case kTQFileEncodingUTF16:
            t_ok = TQStringConvertToBytes(text, kTQStringEncodingUTF16, false, t_bytes, t_count);
            break;
        case kTQFileEncodingUTF16LE:
        case kTQFileEncodingUTF16BE:
        case kTQFileEncodingUTF32:
        case kTQFileEncodingUTF32LE:
        case kTQFileEncodingUTF32BE:
            t_ok = TQStringConvertToBytes(text, TQTextEncodingToStringEncoding(encoding), false, t_bytes, t_count);
            break;
        default:
            t_ok = false;
            break;
        }
        if (!t_ok || !WriteBytes(handle, t_bytes, t_count))
            r_status = kTQReadStatusError;
        TQMemoryDeallocate(t_bytes);
        return;
    }

    uindex_t t_size;
    switch (kind)
    {
    case kTQFileChunkInt1:
    case kTQFileChunkUInt1:
        t_size = 1;
        break;
    case kTQFileChunkInt2:
    case kTQFileChunkUInt2:
        t_size = 2;
        break;
    case kTQFileChunkInt4:
    case kTQFileChunkUInt4:
    case kTQFileChunkReal4:
        t_size = 4;
        break;
    case kTQFileChunkInt8:
    case kTQFileChunkUInt8:
    case kTQFileChunkReal8:
        t_size = 8;
        break;
    default:
        r_status = kTQReadStatusError;
        return;
    }
    if (TQStringIsEmpty(text))
        return;

    uindex_t t_length = TQStringGetLength(text);
    uindex_t t_start = 0;
    // The comparison includes t_length so that an empty piece after a last comma is looked at as
    // well. For "1,2" the starts are 0 and 2; the last piece sets t_comma to 3 and t_start to 4,
    // which ends the loop.
    while (t_start <= t_length)
    {
        uindex_t t_comma;
        if (!TQStringFirstIndexOfChar(text, ',', t_start, kTQStringCompareExact, t_comma))
            t_comma = t_length;
        TQStringRef t_piece = nullptr;
        double t_real = 0.0;
        bool t_number = TQStringCopySubstring(text, TQRange{t_start, t_comma - t_start}, t_piece) &&
                        ctxt.convertToReal(t_piece, t_real);
        TQValueRelease(t_piece);
        // Items are written as they are parsed, so the numbers before a bad piece have already
        // gone to the handle when this error is raised.
        if (!t_number)
        {
            ctxt.throwError(kTQExecErrorWriteNotANumber);
            r_status = kTQReadStatusError;
            return;
        }
        uint8_t t_bytes[8];
        switch (kind)
        {
        case kTQFileChunkReal4:
        {
            float t_float = float(t_real);
            memcpy(t_bytes, &t_float, 4);
            break;
        }
        case kTQFileChunkReal8:
            memcpy(t_bytes, &t_real, 8);
            break;
        // Unsigned kinds keep the value's low bits; signed ones its two's
        // complement, both big-endian and 64-bit for the eight-byte kinds.
        case kTQFileChunkUInt1:
        case kTQFileChunkUInt2:
        case kTQFileChunkUInt4:
        case kTQFileChunkUInt8:
            PutBigEndian(t_bytes, TruncatedUnsigned(t_real), t_size);
            break;
        default:
            PutBigEndian(t_bytes, uint64_t(TruncatedInteger(t_real)), t_size);
            break;
        }
        if (!WriteBytes(handle, t_bytes, t_size))
        {
            r_status = kTQReadStatusError;
            return;
        }
        t_start = t_comma + 1;
    }
}

namespace
{

// The status starts as an error, so a null handle ends in the error text without a branch of its
// own, and the flush is then skipped. Success is reported only after the flush.
void WriteStandard(TQExecContext &ctxt, TQFileHandle *handle, TQStringRef text, uint32_t kind)
{
    TQReadStatus t_status = kTQReadStatusError;
    if (handle != nullptr)
        TQFilesWriteChunks(ctxt, handle, text, kind, kTQFileEncodingNative, t_status);
    if (t_status == kTQReadStatusComplete && TQFileHandleFlush(handle) == kTQStreamStatusSuccess)
        TQResultSetEmpty(ctxt);
    else
        Result(ctxt, "error writing file");
}

// The text as an entry of the encoding writes it: line feeds for text.
bool TextForEntry(TQStringRef text, uint32_t encoding, TQStringRef &r_text)
{
    if (encoding == kTQFileEncodingBinary)
    {
        r_text = TQValueRetain(text);
        return true;
    }
    return TQStringNormalizeLineEndings(text, 0, 0, r_text);
}

void WriteToFile(TQExecContext &ctxt, TQNameRef name, TQStringRef text, uint32_t kind, uint32_t form, int64_t position)
{
    uindex_t t_index;
    if (!TQOpenFileTableFind(name, t_index) || g_open_files[t_index].mode == kTQOpenModeRead ||
        g_open_files[t_index].mode == kTQOpenModeNeither || g_open_files[t_index].output == nullptr)
    {
        Result(ctxt, "file is not open for write");
        return;
    }
    TQFileTableEntry &t_entry = g_open_files[t_index];
    uint32_t t_seek = kTQStreamStatusSuccess;
    // A negative position counts from the end: -5 starts five bytes before it.
    if (form == kTQFilePositionAt)
        t_seek = position < 0 ? TQFileHandleSeekEnd(t_entry.output, position) : TQFileHandleSeekSet(t_entry.output, position);
    else if (form == kTQFilePositionFromEnd)
        t_seek = TQFileHandleSeekEnd(t_entry.output, 0);
    // An update entry reads and writes through one handle, so after a seek the kept characters no
    // longer belong to its position.
    if (form != kTQFilePositionCurrent)
        DropLookAhead(t_entry);
    if (t_seek != kTQStreamStatusSuccess)
    {
        Result(ctxt, "error seeking in file");
        return;
    }
    TQStringRef t_text = nullptr;
    if (!TextForEntry(text, t_entry.option, t_text))
        return;
    TQReadStatus t_status;
    TQFilesWriteChunks(ctxt, t_entry.output, t_text, kind, t_entry.option, t_status);
    TQValueRelease(t_text);
    // Bytes the stream buffered and could not deliver were not written.
    if (t_status != kTQReadStatusComplete || TQFileHandleFlush(t_entry.output) != kTQStreamStatusSuccess)
    {
        Result(ctxt, "error writing file");
        return;
    }
    TQResultSetEmpty(ctxt);
}

}  // namespace

void TQFilesExecWriteToStdout(TQExecContext &ctxt, TQStringRef text, uint32_t kind)
{
    WriteStandard(ctxt, TQStandardOutputHandle, text, kind);
}

void TQFilesExecWriteToStderr(TQExecContext &ctxt, TQStringRef text, uint32_t kind)
{
    WriteStandard(ctxt, TQStandardErrorHandle, text, kind);
}

void TQFilesExecWriteToFile(TQExecContext &ctxt, TQNameRef name, TQStringRef text, uint32_t kind)
{
    WriteToFile(ctxt, name, text, kind, kTQFilePositionCurrent, 0);
}

void TQFilesExecWriteToFileAt(TQExecContext &ctxt, TQNameRef name, TQStringRef text, uint32_t kind, int64_t position)
{
    WriteToFile(ctxt, name, text, kind, kTQFilePositionAt, position);
}

void TQFilesExecWriteToFileAtEnd(TQExecContext &ctxt, TQNameRef name, TQStringRef text, uint32_t kind)
{
    WriteToFile(ctxt, name, text, kind, kTQFilePositionFromEnd, 0);
}

// Writes to a child's input. A character 4 in text for an entry that is not binary ends that
// input: what precedes it is written, what follows is dropped and the stream is closed. "abc", 4,
// "def" sends abc.
void TQFilesExecWriteToProcess(TQExecContext &ctxt, TQNameRef name, TQStringRef text, uint32_t kind)
{
    uindex_t t_index;
    if (!TQProcessTableFind(name, t_index) || g_processes[t_index].mode == kTQOpenModeRead ||
        g_processes[t_index].mode == kTQOpenModeNeither || g_processes[t_index].output == nullptr)
    {
        Result(ctxt, "process is not open for write");
        return;
    }
    TQFileTableEntry &t_entry = g_processes[t_index];
    TQValueHolder<TQStringObj> t_text;
    if (!TextForEntry(text, t_entry.option, t_text.Ref()))
        return;
    bool t_close = false;
    uindex_t t_end;
    if (t_entry.option != kTQFileEncodingBinary &&
        TQStringFirstIndexOfChar(t_text.Get(), 4, 0, kTQStringCompareExact, t_end))
    {
        TQStringRef t_before = nullptr;
        if (!TQStringCopySubstring(t_text.Get(), TQRange{0, t_end}, t_before))
            return;
        t_text.Set(t_before);
        t_close = true;
    }
    TQReadStatus t_status;
    TQFilesWriteChunks(ctxt, t_entry.output, t_text.Get(), kind, t_entry.option, t_status);
    // Bytes the pipe's stream buffered and could not deliver were not written.
    if (t_status == kTQReadStatusComplete && TQFileHandleFlush(t_entry.output) != kTQStreamStatusSuccess)
        t_status = kTQReadStatusError;
    // Closing comes after the flush, so that undelivered bytes are still noticed, and it takes
    // place even when the write failed.
    if (t_close)
    {
        // The child sees the end of its input; its output stays readable.
        TQFileHandleClose(t_entry.output);
        // The mode records that writing is over, so a later write is refused. An update entry
        // turns into a read entry; a write entry can then do neither.
        t_entry.mode = t_entry.mode == kTQOpenModeUpdate ? kTQOpenModeRead : kTQOpenModeNeither;
    }
    if (t_status != kTQReadStatusComplete)
    {
        Result(ctxt, "error writing to process");
        return;
    }
    TQResultSetEmpty(ctxt);
}

// Seeks an open file, throwing where the read and write commands would set the result. from_end
// takes precedence over relative, and without either the offset is absolute. In an update entry
// input and output are the same handle, so moving one is enough.
void TQFilesSeekFile(TQExecContext &ctxt, TQNameRef name, bool from_end, bool relative, int64_t offset)
{
    uindex_t t_index;
    if (!TQOpenFileTableFind(name, t_index))
    {
        ctxt.throwError(kTQExecErrorSeekFileNotOpen);
        return;
    }
    TQFileTableEntry &t_entry = g_open_files[t_index];
    DropLookAhead(t_entry);
    TQFileHandle *t_handle = t_entry.input != nullptr ? t_entry.input : t_entry.output;
    uint32_t t_status = from_end ? TQFileHandleSeekEnd(t_handle, offset)
                        : relative ? TQFileHandleSeekCurrent(t_handle, offset)
                                   : TQFileHandleSeekSet(t_handle, offset);
    if (t_status != kTQStreamStatusSuccess)
        ctxt.throwError(kTQExecErrorSeekBadPosition);
}

void TQFilesExecSeekTo(TQExecContext &ctxt, int64_t position, TQNameRef name)
{
    // A negative position is taken from the end, with its sign kept: -10 lands ten bytes before
    // it. Position 0 is the start, so the end itself needs TQFilesExecSeekToEnd.
    TQFilesSeekFile(ctxt, name, position < 0, false, position);
}

void TQFilesExecSeekRelative(TQExecContext &ctxt, int64_t offset, TQNameRef name)
{
    TQFilesSeekFile(ctxt, name, false, true, offset);
}

void TQFilesExecSeekToEnd(TQExecContext &ctxt, TQNameRef name)
{
    TQFilesSeekFile(ctxt, name, true, false, 0);
}

// ---- processes ----

namespace
{

// Starts a child and records the encoding of its streams. Unlike with files, a name already in use
// is refused, not replaced, so a running child is not dropped by opening it again.
void OpenProcess(TQExecContext &ctxt, TQNameRef name, uint32_t mode, uint32_t encoding, bool elevated)
{
    if (!TQExecContextCheckSecurityProcess(ctxt))
        return;
    uindex_t t_index;
    if (TQProcessTableFind(name, t_index))
    {
        Result(ctxt, "process is already open");
        return;
    }
    if (g_system_interface == nullptr || !g_system_interface->startProcess(name, nullptr, mode, elevated))
    {
        Result(ctxt, "can't open process");
        return;
    }
    // The entry appears in the table through startProcess, so the encoding can be set only
    // afterwards. Nothing is probed for a process, and detection falls back to native.
    if (TQProcessTableFind(name, t_index))
        g_processes[t_index].option = encoding == kTQFileEncodingDetect ? kTQFileEncodingNative : encoding;
}

bool WaitAbort(double seconds)
{
    if (g_ui_driver != nullptr)
        return g_ui_driver->wait(seconds, false, false);
    if (g_system_interface != nullptr)
        (void)g_system_interface->waitForEvent(seconds, -1);
    return g_quit;
}

}  // namespace

void TQFilesExecOpenProcess(TQExecContext &ctxt, TQNameRef name, uint32_t mode, uint32_t encoding)
{
    OpenProcess(ctxt, name, mode, encoding, false);
}

void TQFilesExecOpenElevatedProcess(TQExecContext &ctxt, TQNameRef name, uint32_t mode, uint32_t encoding)
{
    OpenProcess(ctxt, name, mode, encoding, true);
}

void TQFilesExecCloseProcess(TQExecContext &ctxt, TQNameRef name)
{
    uindex_t t_index;
    if (TQProcessTableFind(name, t_index))
        g_system_interface->closeProcess(t_index);
    else
        Result(ctxt, "process is not open");
}

// Sends a signal to a child found by name, or else to a process given by number. For 9 and 15 it
// also closes the child's entry and waits for the child to go.
void TQFilesExecKillProcess(TQExecContext &ctxt, TQStringRef name, TQStringRef signal)
{
    if (!TQExecContextCheckSecurityProcess(ctxt))
        return;
    int32_t t_signal = 15;
    if (signal != nullptr)
    {
        char *t_text = nullptr;
        uindex_t t_length;
        if (TQStringConvertToSysString(signal, t_text, t_length))
        {
            char *t_end = nullptr;
            long t_number = strtol(t_text, &t_end, 10);
            // The whole text must be a number to count as one, and its sign is dropped: "9" and
            // "-9" give 9. Anything else goes through the name table, where "hup" gives 1 and an
            // empty or unknown name 15.
            if (t_length > 0 && t_end != nullptr && *t_end == '\0')
                t_signal = int32_t(t_number < 0 ? -t_number : t_number);
            else
                t_signal = TQFilesSignalNumber(t_text);
            TQMemoryDeallocate(t_text);
        }
    }

    TQNameRef t_name = nullptr;
    if (!TQNameCreate(name, t_name))
        return;
    uindex_t t_index;
    bool t_found = TQProcessTableFind(t_name, t_index);
    if (t_found)
    {
        bool t_ending = t_signal == 9 || t_signal == 15;
        if (t_ending)
            g_system_interface->closeProcess(t_index);
        int32_t t_pid = g_processes[t_index].pid;
        // A pid of 0 marks a child that has ended, and passed to kill it would address a whole
        // process group, so only positive ids get through.
        if (t_pid > 0)
            (void)g_system_interface->kill(t_pid, t_signal);
        if (t_ending)
        {
            // Up to 19 rounds of 0.1 seconds, a little under two seconds. The entry is searched
            // anew in each round, because the table can change during the wait and an old index
            // may then mean another child.
            for (int t_wait = 0; t_wait < 19; t_wait++)
            {
                if (!TQFileTableFind(g_processes, g_process_count, t_name, t_index) || g_processes[t_index].pid == 0)
                    break;
                if (WaitAbort(0.1))
                {
                    ctxt.throwError(kTQExecErrorProcessWaitAborted);
                    TQValueRelease(t_name);
                    return;
                }
                g_system_interface->checkProcesses();
            }
            // The wait is over and the child still counts as running. The script is told, and the
            // pid of 0 marks the entry as ended before the table is reaped.
            if (TQFileTableFind(g_processes, g_process_count, t_name, t_index) && g_processes[t_index].pid != 0)
            {
                Result(ctxt, "process didn't die");
                g_processes[t_index].pid = 0;
            }
            TQProcessTableReap();
        }
        TQValueRelease(t_name);
        return;
    }
    TQValueRelease(t_name);

    // Not a process of ours: only a single process id above 0 that is not
    // the engine's own (0 and negative ids name groups of processes).
    char *t_text = nullptr;
    uindex_t t_length;
    if (!TQStringConvertToSysString(name, t_text, t_length))
        return;
    char *t_end = nullptr;
    errno = 0;
    long t_pid = strtol(t_text, &t_end, 10);
    // strtol is more lenient than wanted here: it skips leading blanks and accepts a sign. Texts
    // such as " 12", "+12", "-12" and "12x" are therefore turned down, and errno, cleared above,
    // shows an overflow.
    bool t_integer = t_length > 0 && t_end != nullptr && *t_end == '\0' && errno == 0 && t_text[0] != '-' &&
                     t_text[0] != '+' && t_text[0] != ' ';
    TQMemoryDeallocate(t_text);
    // The range is tested on the long before it is narrowed; otherwise a large number could wrap
    // to some other process's id.
    if (t_integer && t_pid > 0 && t_pid <= INT32_MAX && int32_t(t_pid) != g_system_interface->getProcessId())
        (void)g_system_interface->kill(int32_t(t_pid), t_signal);
}

// Runs a command and returns its output. A refusal by secure mode, no shell being set and a
// nonzero answer from the run each throw, with the command or "no shell" attached.
void TQFilesEvalShell(TQExecContext &ctxt, TQStringRef command, TQStringRef &r_output)
{
    r_output = nullptr;
    if ((g_secure_mode_mask & kTQSecurityProcess) != 0)
    {
        ctxt.throwError(kTQExecErrorShellRefused, command);
        return;
    }
    if (g_shellcommand == nullptr || TQStringIsEmpty(g_shellcommand))
    {
        ctxt.throwError(kTQExecErrorShellFailed, TQSTR("no shell"));
        return;
    }
    if (g_system_interface == nullptr || TQSystemRunShellCommand(command, r_output) != 0)
        ctxt.throwError(kTQExecErrorShellFailed, command);
}

// Passes file URLs on as they are and percent-encodes others byte by byte. "a b" becomes "a%20b";
// a percent sign is kept, so escapes already there are not encoded twice. The security check
// stands after the encoding but ahead of the launch.
void TQFilesExecLaunchUrl(TQExecContext &ctxt, TQStringRef url)
{
    TQValueHolder<TQStringObj> t_url;
    if (TQStringBeginsWithCString(url, "file:", kTQStringCompareCaseless))
        t_url.Set(TQValueRetain(url));
    else
    {
        char_t *t_native = nullptr;
        uindex_t t_count = 0;
        if (!TQStringConvertToNative(url, t_native, t_count))
            return;
        static const char kKept[] = "$-_.+!*'%(),;/?:@&=#";
        std::string t_out;
        for (uindex_t i = 0; i < t_count; i++)
        {
            uint8_t t_byte = t_native[i];
            bool t_keep = t_byte < 0x80 && ((t_byte >= 'a' && t_byte <= 'z') || (t_byte >= 'A' && t_byte <= 'Z') ||
                                            (t_byte >= '0' && t_byte <= '9') || strchr(kKept, t_byte) != nullptr);
            // strchr also finds the terminating zero of its string, so a zero byte would pass as
            // kept; it is sent to the escape here.
            if (t_keep && t_byte != 0)
                t_out += char(t_byte);
            else
            {
                char t_hex[4];
                snprintf(t_hex, sizeof(t_hex), "%%%02X", unsigned(t_byte));
                t_out += t_hex;
            }
        }
        TQMemoryDeallocate(t_native);
        if (!TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_out.data()), uindex_t(t_out.size()), t_url.Ref()))
            return;
    }
    if (!TQExecContextCheckSecurityProcess(ctxt))
        return;
    // Cleared before the launch, so whatever launchUrl may put into the result is not wiped.
    TQResultSetEmpty(ctxt);
    g_system_interface->launchUrl(t_url.Get());
}

void TQFilesExecLaunchDocument(TQExecContext &ctxt, TQStringRef path)
{
    if (!TQExecContextCheckSecurityProcess(ctxt))
        return;
    g_system_interface->launchDocument(path);
}

// Starts the program as a child in a mode that allows neither reading nor writing, so the read and
// write commands refuse it. A name already in the process table is not started again, and a
// missing document is passed as empty text.
void TQFilesExecLaunchApplication(TQExecContext &ctxt, TQStringRef program, TQStringRef document)
{
    if (!TQExecContextCheckSecurityProcess(ctxt))
        return;
    TQNameRef t_name = nullptr;
    if (!TQNameCreate(program, t_name))
        return;
    uindex_t t_index;
    if (TQProcessTableFind(t_name, t_index))
        Result(ctxt, "process is already open");
    else if (!g_system_interface->startProcess(t_name, document != nullptr ? document : kTQEmptyString, kTQOpenModeNeither, false))
        Result(ctxt, "can't open process");
    TQValueRelease(t_name);
}

void TQFilesEvalOpenProcesses(TQExecContext &ctxt, TQStringRef &r_text)
{
    // Reaping comes first, to keep children that have ended out of the list.
    TQProcessTableReap();
    if (!ListNames(g_processes, g_process_count, false, r_text))
        ctxt.status = kTQExecStatusError;
}

void TQFilesEvalOpenProcessIds(TQExecContext &ctxt, TQStringRef &r_text)
{
    TQProcessTableReap();
    if (!ListNames(g_processes, g_process_count, true, r_text))
        ctxt.status = kTQExecStatusError;
}

void TQFilesEvalProcessId(TQExecContext &, int32_t &r_pid)
{
    r_pid = g_system_interface != nullptr ? g_system_interface->getProcessId() : 0;
}

// Answers "there is a process" and, with negated, "there is no process". A refusal by secure mode
// leaves false in both cases.
void TQFilesEvalThereIsAProcess(TQExecContext &ctxt, TQStringRef name, bool negated, bool &r_result)
{
    r_result = false;
    if (!TQExecContextCheckSecurityProcess(ctxt))
        return;
    TQNameRef t_name = nullptr;
    if (!TQNameCreate(name, t_name))
        return;
    uindex_t t_index;
    // Comparing with negated flips the answer: found and negated gives false, missing and negated
    // gives true.
    r_result = TQProcessTableFind(t_name, t_index) != negated;
    TQValueRelease(t_name);
}

// ---- folders and the file system ----

void TQFilesEvalFileListing(TQExecContext &ctxt, TQStringRef folder, bool files, bool detailed, bool utf8, TQStringRef &r_text)
{
    r_text = nullptr;
    if (!TQSecurityCanAccessDisk())
    {
        ctxt.throwError(kTQExecErrorSecurityDisk);
        return;
    }
    TQListRef t_list = nullptr;
    // A folder that cannot be listed gives empty text and throws nothing, unlike the security
    // refusal above.
    if (!TQSystemListFolderEntries(folder, files, detailed, utf8, t_list) || !TQListCopyAsStringAndRelease(t_list, r_text))
    {
        TQValueRelease(t_list);
        r_text = TQValueRetain(kTQEmptyString);
    }
}

void TQFilesExecRename(TQExecContext &ctxt, TQStringRef from, TQStringRef to)
{
    // A rename changes the disk like any other write.
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    if (TQSystemRenameFile(from, to))
        TQResultSetEmpty(ctxt);
    else
        Result(ctxt, "can't rename file");
}

// Deletes a file or a folder, whichever the path names. The result is cleared on success and set
// when nothing was deleted, which includes a path that does not exist.
void TQFilesExecDeleteFile(TQExecContext &ctxt, TQStringRef path)
{
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    bool t_deleted = false;
    // The file test comes first, and the folder is tried only if it fails. An entry open under
    // this path is closed before the deletion, so the table does not keep a handle to a file that
    // is gone.
    if (TQSystemFileOrFolderExists(path, true))
    {
        TQNameRef t_name = nullptr;
        if (TQNameCreate(path, t_name))
        {
            (void)TQOpenFileTableClose(t_name);
            TQValueRelease(t_name);
        }
        t_deleted = TQSystemDeleteFile(path);
    }
    else if (TQSystemFileOrFolderExists(path, false))
        t_deleted = TQSystemDeleteFolder(path);
    if (t_deleted)
        TQResultSetEmpty(ctxt);
    else
        Result(ctxt, "can't delete that file");
}

void TQFilesExecCreateFolder(TQExecContext &ctxt, TQStringRef path)
{
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    if (TQSystemCreateFolder(path))
        TQResultSetEmpty(ctxt);
    else
        Result(ctxt, "can't create that directory");
}

void TQFilesExecCreateAlias(TQExecContext &ctxt, TQStringRef alias, TQStringRef target)
{
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    // The arguments change places: the system call takes the target first.
    if (TQSystemCreateAlias(target, alias))
        TQResultSetEmpty(ctxt);
    else
        Result(ctxt, "can't create that alias");
}

void TQFilesEvalThereIsAFile(TQExecContext &ctxt, TQStringRef path, bool negated, bool &r_result)
{
    r_result = false;
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    // A missing file and negated give true. The second argument selects files; the folder test
    // passes false.
    r_result = TQSystemFileOrFolderExists(path, true) != negated;
}

void TQFilesEvalThereIsAFolder(TQExecContext &ctxt, TQStringRef path, bool negated, bool &r_result)
{
    r_result = false;
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return;
    r_result = TQSystemFileOrFolderExists(path, false) != negated;
}

void TQFilesEvalDiskSpace(TQExecContext &, double &r_bytes)
{
    r_bytes = TQSystemGetFreeDiskSpace();
}

void TQFilesEvalTempName(TQExecContext &, TQStringRef &r_name)
{
    r_name = nullptr;
    // Empty text stands for failure, so the caller gets a string and not null.
    if (g_system_interface == nullptr || !g_system_interface->getTempFileName(r_name))
        r_name = TQValueRetain(kTQEmptyString);
}
