// Reads outside bytes with the stack-file primitives in the order the first
// bytes choose, as an object record would call them, from a handle that
// knows its size or from one that does not (a pipe). Whatever the bytes,
// every reader either succeeds or fails with its status and leaves the
// caller's variables as they were; what the Unicode form reads writes back
// and reads again the same.
//
// Input: a flags byte (bit 0 pipe, bit 1 byte swap, bit 2 legacy text), an
// operation count, that many operation bytes (bits 0-4 the reader, bits 5-6 a
// prefix width 1, 2, 4 or the invalid 3, bit 7 a reader's flag), then the
// handle's bytes.
#include "fuzz/fuzz-support.h"
#include "fuzz/memory-handle.h"

#include "engine/runtime/stackfile-stream.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstring>
#include <vector>

using fuzz::Check;

namespace
{

using fuzz::MemoryHandle;

// The order is part of the input format: an operation byte picks a reader by its position here, so
// inserting or moving an entry changes what existing inputs do. kReaderCount has to stay last, as
// ReaderOf divides by it.
enum Reader : uint8_t
{
    kBlock,
    kUInt32,
    kInt32,
    kUInt16,
    kInt16,
    kUInt8,
    kInt8,
    kReal64,
    kReal32,
    kColor,
    kCString,
    kCStringRaw,
    kCStringBytes,
    kSkipCString,
    kStringLegacy,
    kNameLegacy,
    kUTF8CString,
    kUnicodeCount,
    kString,
    kName,
    kValue,
    kLine,
    kRemaining,
    kReaderCount
};

// The low five bits give 0 to 31 and there are 23 readers, so the remainder wraps: 22 is
// kRemaining, 23 is kBlock again and 31 is kReal32. The result is never kReaderCount itself.
Reader ReaderOf(uint8_t operation)
{
    return Reader((operation & 0x1F) % kReaderCount);
}

// Never produced by a reader.
template <typename T>
T Sentinel()
{
    // A made-up address that is only compared, never followed or released. Being neither null nor
    // a real object, it shows up a reader that stores null before failing as well as one that
    // stores a value.
    return reinterpret_cast<T>(uintptr_t(0x5E50));
}

// A failed read must leave the value alone; a successful one gives a value,
// which is released here.
template <typename Ref>
void CheckValue(uint32_t status, Ref value)
{
    // On failure the function returns before the release below, because the variable should then
    // still hold the sentinel, which is no object.
    if (status != kTQStreamStatusSuccess)
    {
        Check(value == Sentinel<Ref>(), "failed read changed its value");
        return;
    }
    Check(value != Sentinel<Ref>() && value != nullptr, "successful read gave no value");
    // The reference ends here, so a caller that wants to look at the value must do it before
    // calling CheckValue.
    TQValueRelease(value);
}

// Takes over the text and frees it. Unlike CheckValue it accepts null from a successful read, and
// for the invalid width 3 null is the only result it accepts, since no prefix of that width can
// describe any text.
void CheckCString(uint32_t status, char *text, uint32_t width)
{
    if (status != kTQStreamStatusSuccess)
    {
        Check(text == Sentinel<char *>(), "failed read changed its text");
        return;
    }
    Check(text != Sentinel<char *>(), "successful read left its text");
    Check(text == nullptr || width == 1 || width == 2 || width == 4, "invalid width read text");
    delete[] text;
}

// Writes a string in the Unicode form and reads it back: the same text.
void CheckUnicodeRoundTrip(TQStringRef string)
{
    MemoryHandle t_output;
    Check(TQFileHandleWriteString(string, true, 4, &t_output) == kTQStreamStatusSuccess, "string read does not write");
    // Writing leaves the position at the end, so without this step the read below would start
    // after the string.
    Check(t_output.seek(0, 1), "rewind failed");
    TQStringRef t_again = nullptr;
    Check(TQFileHandleReadString(true, 4, t_again, &t_output) == kTQStreamStatusSuccess, "string written does not read");
    Check(fuzz::SameText(string, t_again), "string changed on the way back");
    // Equal text is not enough: the reader must also use up exactly what the writer produced, or
    // the next field of a record would start at the wrong byte.
    Check(t_output.position() == t_output.size(), "string read back left bytes");
    TQValueRelease(t_again);
}

// Runs one operation and returns the reader's own status, which the caller uses to decide whether
// to go on. Whatever a reader hands out is checked and freed within its case, so nothing outlives
// the call.
uint32_t RunReader(uint8_t operation, MemoryHandle &handle)
{
    static const uint32_t kWidths[4] = {1, 2, 4, 3};
    // For example 0xB2 is binary 10110010: the low five bits are 18, kString; bits 5-6 are 1, so
    // the width is 2; bit 7 is set, so the flag is true.
    uint32_t t_width = kWidths[(operation >> 5) & 3];
    bool t_flag = (operation & 0x80) != 0;
    // The top three bits as one number, 0 to 7. It overlaps the width and the flag, and serves the
    // block and line cases as a size instead.
    uint32_t t_parameter = operation >> 5;

    switch (ReaderOf(operation))
    {
    case kBlock:
    {
        // Guard bytes on both sides of what the reader may fill.
        uint8_t t_buffer[48];
        memset(t_buffer, 0xA5, sizeof t_buffer);
        // From 0 to 35 bytes, so with four guard bytes on each side at most 43 of the 48 are used.
        // A larger factor needs a larger buffer.
        uindex_t t_count = t_parameter * 5;
        uint32_t t_status = TQFileHandleReadBlock(t_buffer + 4, t_count, &handle);
        // The rear guard starts right after the count asked for, not at the end of the array, so
        // even one byte too many is seen. With a count of 0 the two guards touch and nothing may
        // be written between them. This holds for failed reads too.
        for (size_t i = 0; i < 4; i++)
            Check(t_buffer[i] == 0xA5 && t_buffer[4 + t_count + i] == 0xA5, "block read outside its buffer");
        return t_status;
    }
    case kUInt32:
    {
        // The preset fits every integer type it is used with, including int16_t. The check is
        // one-sided because a successful read may well produce this same number from the input.
        uint32_t t_value = 0x5E50;
        uint32_t t_status = TQFileHandleReadUInt32(t_value, &handle);
        Check(t_status == kTQStreamStatusSuccess || t_value == 0x5E50, "failed read changed its integer");
        return t_status;
    }
    case kInt32:
    {
        int32_t t_value = 0x5E50;
        uint32_t t_status = TQFileHandleReadInt32(t_value, &handle);
        Check(t_status == kTQStreamStatusSuccess || t_value == 0x5E50, "failed read changed its integer");
        return t_status;
    }
    case kUInt16:
    {
        uint16_t t_value = 0x5E50;
        uint32_t t_status = TQFileHandleReadUInt16(t_value, &handle);
        Check(t_status == kTQStreamStatusSuccess || t_value == 0x5E50, "failed read changed its integer");
        return t_status;
    }
    case kInt16:
    {
        int16_t t_value = 0x5E50;
        uint32_t t_status = TQFileHandleReadInt16(t_value, &handle);
        Check(t_status == kTQStreamStatusSuccess || t_value == 0x5E50, "failed read changed its integer");
        return t_status;
    }
    case kUInt8:
    {
        uint8_t t_value = 0;
        return TQFileHandleReadUInt8(t_value, &handle);
    }
    case kInt8:
    {
        int8_t t_value = 0;
        return TQFileHandleReadInt8(t_value, &handle);
    }
    case kReal64:
    {
        double t_value = 0;
        return TQFileHandleReadReal64(t_value, &handle);
    }
    case kReal32:
    {
        float t_value = 0;
        return TQFileHandleReadReal32(t_value, &handle);
    }
    case kColor:
    {
        TQColor t_color = {};
        return TQFileHandleReadColor(t_color, &handle);
    }
    case kCString:
    case kCStringRaw:
    {
        char *t_text = Sentinel<char *>();
        uint32_t t_status = ReaderOf(operation) == kCString ? TQFileHandleReadCString(t_width, t_text, &handle)
                                                                   : TQFileHandleReadCStringRaw(t_width, t_text, &handle);
        // The bound is strict: an input of 5 bytes can give a text of at most 4. It has to be
        // tested before CheckCString, which frees the text.
        if (t_status == kTQStreamStatusSuccess && t_text != nullptr)
            Check(strlen(t_text) < handle.size(), "text longer than the input");
        CheckCString(t_status, t_text, t_width);
        return t_status;
    }
    case kCStringBytes:
    {
        char *t_bytes = Sentinel<char *>();
        uindex_t t_length = 0x5E50;
        uint32_t t_status = TQFileHandleReadCStringBytes(t_width, t_flag, true, t_bytes, t_length, &handle);
        if (t_status != kTQStreamStatusSuccess)
        {
            Check(t_bytes == Sentinel<char *>() && t_length == 0x5E50, "failed read changed its bytes");
            return t_status;
        }
        // With the flag clear, null bytes and a zero length must come together. With it set, this
        // check accepts either pairing, such as a buffer that is not null with a length of 0.
        Check((t_bytes == nullptr) == (t_length == 0) || t_flag, "length and bytes disagree");
        Check(t_length <= handle.size(), "bytes longer than the input");
        delete[] t_bytes;
        return t_status;
    }
    case kSkipCString:
        return TQFileHandleSkipCString(t_width, &handle);
    case kStringLegacy:
    {
        TQStringRef t_string = Sentinel<TQStringRef>();
        uint32_t t_status = TQFileHandleReadStringLegacy(t_flag, t_width, t_string, &handle);
        CheckValue(t_status, t_string);
        return t_status;
    }
    case kNameLegacy:
    {
        TQNameRef t_name = Sentinel<TQNameRef>();
        uint32_t t_status = TQFileHandleReadNameLegacy(t_flag, t_width, t_name, &handle);
        CheckValue(t_status, t_name);
        return t_status;
    }
    case kUTF8CString:
    {
        TQStringRef t_string = Sentinel<TQStringRef>();
        uint32_t t_status = TQFileHandleReadUTF8CString(t_width, t_string, &handle);
        CheckValue(t_status, t_string);
        return t_status;
    }
    case kUnicodeCount:
    {
        uint32_t t_count = 0x5E50;
        uint32_t t_status = TQFileHandleReadUnicodeCount(t_count, &handle);
        Check(t_status == kTQStreamStatusSuccess || t_count == 0x5E50, "failed read changed its count");
        // The largest count let through is 2147483647, the highest value that leaves the top bit
        // clear.
        Check(t_status != kTQStreamStatusSuccess || t_count <= 0x7FFFFFFF, "count beyond 31 bits");
        return t_status;
    }
    case kString:
    {
        TQStringRef t_string = Sentinel<TQStringRef>();
        uint32_t t_status = TQFileHandleReadString(t_flag, t_width, t_string, &handle);
        // Only a string read with the flag set, the Unicode form, makes the round trip. It must
        // come before CheckValue, which releases the string.
        if (t_status == kTQStreamStatusSuccess && t_flag)
            CheckUnicodeRoundTrip(t_string);
        CheckValue(t_status, t_string);
        return t_status;
    }
    case kName:
    {
        TQNameRef t_name = Sentinel<TQNameRef>();
        uint32_t t_status = TQFileHandleReadName(t_flag, t_width, t_name, &handle);
        // The string is taken from the name, so the name has to be still held here; CheckValue
        // releases it afterwards.
        if (t_status == kTQStreamStatusSuccess && t_flag)
            CheckUnicodeRoundTrip(TQNameGetString(t_name));
        CheckValue(t_status, t_name);
        return t_status;
    }
    case kValue:
    {
        TQValueRef t_value = Sentinel<TQValueRef>();
        uint32_t t_status = TQFileHandleReadValue(t_value, &handle);
        if (t_status == kTQStreamStatusSuccess)
        {
            MemoryHandle t_output;
            Check(TQFileHandleWriteValue(t_value, &t_output) == kTQStreamStatusSuccess, "value read does not write");
            Check(t_output.seek(0, 1), "rewind failed");
            TQValueRef t_again = nullptr;
            Check(TQFileHandleReadValue(t_again, &t_output) == kTQStreamStatusSuccess, "value written does not read");
            // The comparison is of type codes only; the contents of the two values are not
            // compared.
            Check(TQValueGetTypeCode(t_again) == TQValueGetTypeCode(t_value), "type changed on the way back");
            TQValueRelease(t_again);
        }
        CheckValue(t_status, t_value);
        return t_status;
    }
    case kLine:
    {
        char t_buffer[80];
        memset(t_buffer, 0xA5, sizeof t_buffer);
        // From 1 to 64, never 0, so there is always room for the ending zero. The largest case
        // uses 4 + 64 + 4 = 72 of the 80 bytes.
        uindex_t t_capacity = 1 + t_parameter * 9;
        uint32_t t_status = TQFileHandleReadLine(t_buffer + 4, t_capacity, &handle);
        for (size_t i = 0; i < 4; i++)
            Check(uint8_t(t_buffer[i]) == 0xA5 && uint8_t(t_buffer[4 + t_capacity + i]) == 0xA5,
                  "line read outside its buffer");
        // The search stays within the capacity, so a zero found further on would not count. A
        // status of End skips this check.
        if (t_status == kTQStreamStatusSuccess)
            Check(memchr(t_buffer + 4, 0, t_capacity) != nullptr, "line without an end");
        return t_status;
    }
    case kRemaining:
    {
        TQDataRef t_data = Sentinel<TQDataRef>();
        uint32_t t_status = TQFileHandleReadRemaining(t_data, &handle);
        // Taking what is left must succeed even when nothing is left. This is checked before the
        // length is asked for, because after a failure t_data would still be the sentinel.
        Check(t_status == kTQStreamStatusSuccess, "remaining bytes failed");
        Check(TQDataGetLength(t_data) <= handle.size(), "more remaining bytes than the input");
        CheckValue(t_status, t_data);
        return t_status;
    }
    // ReaderOf never returns this; the case only completes the switch, and the error status after
    // it would end the run.
    case kReaderCount:
        break;
    }
    return kTQStreamStatusError;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("stackfile_stream_fuzz", size, 1 << 16) || size < 2)
        return 0;
    uint8_t t_flags = data[0];
    // The count is reduced to 0 to 31. With 10 bytes of input and a count byte of 37, 37 % 32 = 5
    // operations follow at data[2] to data[6], and the handle gets the last 3 bytes.
    size_t t_operation_count = data[1] % 32;
    // Without this test the subtraction for t_byte_count could wrap round to a huge size.
    if (size < 2 + t_operation_count)
        return 0;
    const uint8_t *t_operations = data + 2;
    const uint8_t *t_bytes = t_operations + t_operation_count;
    size_t t_byte_count = size - 2 - t_operation_count;

    // Both settings are global and the process runs many inputs, so they are saved here and put
    // back after the loop. The early returns all come before the first change; a return added
    // further down would have to restore them.
    bool t_swap = TQStreamByteSwap;
    bool t_translate = TQStreamTranslateText;
    TQStreamByteSwap = (t_flags & 2) != 0;
    TQStreamTranslateText = (t_flags & 4) != 0;

    MemoryHandle t_handle(t_bytes, t_byte_count, (t_flags & 1) != 0);
    for (size_t i = 0; i < t_operation_count; i++)
    {
        uint8_t t_operation = t_operations[i];
        uint32_t t_status = RunReader(t_operation, t_handle);
        // Checked after each operation, whether it failed or not, so an overrun is pinned to the
        // reader that caused it.
        Check(t_handle.position() <= t_byte_count, "read past the input");
        // End is a valid answer from the line reader alone. It still counts as not successful
        // below, so it stops the loop just as an error does.
        Check(t_status == kTQStreamStatusSuccess || t_status == kTQStreamStatusError ||
                  (t_status == kTQStreamStatusEnd && ReaderOf(t_operation) == kLine),
              "status out of range");
        // A record's reader stops at the first field that fails.
        if (t_status != kTQStreamStatusSuccess)
            break;
    }

    // The loop is left only by running out or by its break, so this point is reached on both ways
    // and the next input starts with the settings as they were.
    TQStreamByteSwap = t_swap;
    TQStreamTranslateText = t_translate;
    return fuzz::Finish();
}
