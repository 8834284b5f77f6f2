// Buffered streams for the blocks of an object record.
#include "engine/objects/object/object-stream.h"

#include "engine/runtime/stackfile-stream.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstring>
#include <new>

// ---- input ----

TQObjectInputStream::TQObjectInputStream(TQFileHandle *handle, uint32_t budget, bool unicode)
    : m_handle(handle), m_remaining(budget), m_unicode(unicode)
{
}

TQObjectInputStream::~TQObjectInputStream()
{
    delete[] m_buffer;
}

uint32_t TQObjectInputStream::refill()
{
    if (m_remaining == 0)
        return kTQStreamStatusEnd;
    if (m_buffer == nullptr)
    {
        m_buffer = new (std::nothrow) uint8_t[kTQObjectStreamBufferSize];
        if (m_buffer == nullptr)
            return kTQStreamStatusError;
    }
    uint32_t t_old = m_position;
    if (t_old != 0)
    {
        memmove(m_buffer, m_buffer + t_old, m_data_end - t_old);
        m_limit -= t_old;
        // A mark behind the kept bytes is gone; skipFromMark then refuses.
        m_mark = m_mark >= t_old ? m_mark - t_old : 0;
        m_position = 0;
        m_data_end -= t_old;
    }
    uint32_t t_count = std::min(m_remaining, kTQObjectStreamBufferSize - m_data_end);
    if (t_count == 0)
        return kTQStreamStatusError;
    uint32_t t_status = TQFileHandleReadExact(m_buffer + m_data_end, t_count, m_handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    m_data_end += t_count;
    m_limit += t_count;
    m_remaining -= t_count;
    return kTQStreamStatusSuccess;
}

uint64_t TQObjectInputStream::available()
{
    uint64_t t_unread = m_remaining;
    // A handle that knows its size bounds a budget that claims more.
    uint64_t t_size = TQFileHandleGetSize(m_handle);
    uint64_t t_position = TQFileHandleTell(m_handle);
    if (t_size != 0 && t_position <= t_size)
        t_unread = std::min(t_unread, t_size - t_position);
    return uint64_t(m_limit - m_position) + t_unread;
}

uint64_t TQObjectInputStream::availableInHandle()
{
    uint64_t t_unread = m_remaining;
    uint64_t t_size = TQFileHandleGetSize(m_handle);
    uint64_t t_position = TQFileHandleTell(m_handle);
    if (t_size != 0 && t_position <= t_size)
        t_unread = t_size - t_position;
    return uint64_t(m_limit - m_position) + t_unread;
}

uint32_t TQObjectInputStream::ensure()
{
    if (m_position < m_limit)
        return kTQStreamStatusSuccess;
    return refill();
}

uint32_t TQObjectInputStream::mark()
{
    m_mark = m_position;
    return kTQStreamStatusSuccess;
}

uint32_t TQObjectInputStream::skipFromMark(uint32_t length)
{
    int64_t t_count = int64_t(m_mark) + int64_t(length) - int64_t(m_position);
    if (t_count < 0)
        return kTQStreamStatusError;
    if (t_count == 0)
        return kTQStreamStatusSuccess;
    if (t_count > UINT32_MAX)
        return kTQStreamStatusEnd;
    return readBytes(nullptr, uint32_t(t_count));
}

uint32_t TQObjectInputStream::skipToEnd()
{
    uint8_t t_scratch[4096];
    while (m_remaining != 0)
    {
        uint32_t t_count = std::min<uint32_t>(m_remaining, sizeof(t_scratch));
        uint32_t t_status = TQFileHandleReadExact(t_scratch, t_count, m_handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        m_remaining -= t_count;
    }
    m_position = m_limit;
    return kTQStreamStatusSuccess;
}

uint32_t TQObjectInputStream::readBytes(void *buffer, uint32_t count)
{
    uint8_t *t_out = static_cast<uint8_t *>(buffer);
    while (count != 0)
    {
        uint32_t t_status = ensure();
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        uint32_t t_step = std::min(count, m_limit - m_position);
        if (t_out != nullptr)
        {
            memcpy(t_out, m_buffer + m_position, t_step);
            t_out += t_step;
        }
        m_position += t_step;
        count -= t_step;
    }
    return kTQStreamStatusSuccess;
}

namespace
{

template <typename T>
uint32_t ReadBig(TQObjectInputStream &stream, T &r_value)
{
    uint8_t t_bytes[sizeof(T)];
    uint32_t t_status = stream.readBytes(t_bytes, sizeof(T));
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    uint64_t t_value = 0;
    for (uint8_t t_byte : t_bytes)
        t_value = (t_value << 8) | t_byte;
    r_value = T(t_value);
    return kTQStreamStatusSuccess;
}

}  // namespace

uint32_t TQObjectInputStream::readU8(uint8_t *r_value)
{
    return readBytes(r_value, 1);
}

uint32_t TQObjectInputStream::readS8(int8_t *r_value)
{
    return readBytes(r_value, 1);
}

uint32_t TQObjectInputStream::readU16(uint16_t &r_value) { return ReadBig(*this, r_value); }
uint32_t TQObjectInputStream::readS16(int16_t &r_value) { return ReadBig(*this, r_value); }
uint32_t TQObjectInputStream::readU32(uint32_t &r_value) { return ReadBig(*this, r_value); }
uint32_t TQObjectInputStream::readS32(int32_t &r_value) { return ReadBig(*this, r_value); }
uint32_t TQObjectInputStream::readU64(uint64_t &r_value) { return ReadBig(*this, r_value); }

uint32_t TQObjectInputStream::readFloat32(float &r_value)
{
    uint32_t t_bits;
    uint32_t t_status = readU32(t_bits);
    if (t_status == kTQStreamStatusSuccess)
        memcpy(&r_value, &t_bits, 4);
    return t_status;
}

uint32_t TQObjectInputStream::readReal64(double &r_value)
{
    uint64_t t_bits;
    uint32_t t_status = readU64(t_bits);
    if (t_status == kTQStreamStatusSuccess)
        memcpy(&r_value, &t_bits, 8);
    return t_status;
}

uint32_t TQObjectInputStream::readColor(TQColor &r_color)
{
    TQColor t_color;
    uint32_t t_status = readU16(t_color.red);
    if (t_status == kTQStreamStatusSuccess)
        t_status = readU16(t_color.green);
    if (t_status == kTQStreamStatusSuccess)
        t_status = readU16(t_color.blue);
    if (t_status == kTQStreamStatusSuccess)
        r_color = t_color;
    return t_status;
}

uint32_t TQObjectInputStream::readTag(uint32_t &r_flags, uint32_t &r_length, uint32_t &r_tag_size)
{
    uint32_t t_first;
    uint32_t t_status = readU32(t_first);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    if ((t_first & 0x80000000u) == 0)
    {
        r_flags = t_first & 0xFF;
        r_length = t_first >> 8;
        r_tag_size = 4;
        return kTQStreamStatusSuccess;
    }
    uint32_t t_second;
    t_status = readU32(t_second);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    r_flags = (t_first & 0xFF) | ((t_second & 0xFFFFFF) << 8);
    r_length = ((t_first >> 8) & 0x7FFFFF) | ((t_second >> 24) << 23);
    r_tag_size = 8;
    return kTQStreamStatusSuccess;
}

uint32_t TQObjectInputStream::readNative(bool translate, TQStringRef &r_string)
{
    TQStringRef t_string;
    if (!TQStringCreateMutable(0, t_string))
        return kTQStreamStatusError;
    for (;;)
    {
        uint32_t t_status = ensure();
        if (t_status != kTQStreamStatusSuccess)
        {
            TQValueRelease(t_string);
            return t_status;
        }
        uint8_t *t_start = m_buffer + m_position;
        uint8_t *t_nul = static_cast<uint8_t *>(memchr(t_start, 0, m_limit - m_position));
        uint32_t t_count = t_nul != nullptr ? uint32_t(t_nul - t_start) : m_limit - m_position;
        if (translate && TQStreamTranslateText && t_count != 0)
            TQTextTranslateCharset(t_start, t_count);
        if (!TQStringAppendNativeChars(t_string, t_start, t_count))
        {
            TQValueRelease(t_string);
            return kTQStreamStatusError;
        }
        m_position += t_count;
        if (t_nul != nullptr)
        {
            m_position++;
            break;
        }
    }
    TQStringRef t_result;
    if (!TQStringCopyAndRelease(t_string, t_result))
    {
        TQValueRelease(t_string);
        return kTQStreamStatusError;
    }
    r_string = t_result;
    return kTQStreamStatusSuccess;
}

uint32_t TQObjectInputStream::readStringRef(TQStringRef &r_string, bool unicode)
{
    if (!unicode)
        return readNative(false, r_string);
    uint32_t t_count;
    uint32_t t_status = readU32(t_count);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // A count the block cannot hold is false: refuse it before allocating.
    if (t_count > available())
        return kTQStreamStatusError;
    uint8_t *t_bytes = new (std::nothrow) uint8_t[t_count != 0 ? t_count : 1];
    if (t_bytes == nullptr)
        return kTQStreamStatusError;
    t_status = readBytes(t_bytes, t_count);
    TQStringRef t_string = nullptr;
    if (t_status == kTQStreamStatusSuccess &&
        !TQStringCreateWithBytes(t_bytes, t_count, kTQStringEncodingUTF8, false, t_string))
        t_status = kTQStreamStatusError;
    delete[] t_bytes;
    if (t_status == kTQStreamStatusSuccess)
        r_string = t_string;
    return t_status;
}

uint32_t TQObjectInputStream::readNameRef(TQNameRef &r_name, bool unicode)
{
    TQStringRef t_string;
    uint32_t t_status = readStringRef(t_string, unicode);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    TQNameRef t_name;
    if (!TQNameCreateAndRelease(t_string, t_name))
    {
        TQValueRelease(t_string);
        return kTQStreamStatusError;
    }
    r_name = t_name;
    return kTQStreamStatusSuccess;
}

uint32_t TQObjectInputStream::readCString(TQStringRef &r_string)
{
    return readNative(true, r_string);
}

// ---- output ----

TQObjectOutputStream::TQObjectOutputStream(TQFileHandle *handle)
    : m_handle(handle), m_buffer(new (std::nothrow) uint8_t[kTQObjectStreamBufferSize])
{
}

TQObjectOutputStream::~TQObjectOutputStream()
{
    delete[] m_buffer;
}

uint32_t TQObjectOutputStream::flush(bool)
{
    if (m_buffer == nullptr)
        return kTQStreamStatusError;
    if (m_fill == 0)
        return kTQStreamStatusSuccess;
    m_flushed = m_fill;
    uint32_t t_status = TQFileHandleWrite(m_buffer, 1, m_fill, m_handle);
    m_flushed = 0;
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    m_fill = 0;
    return kTQStreamStatusSuccess;
}

uint32_t TQObjectOutputStream::writeBytes(const void *bytes, uint32_t count)
{
    if (m_buffer == nullptr)
        return kTQStreamStatusError;
    const uint8_t *t_in = static_cast<const uint8_t *>(bytes);
    while (count != 0)
    {
        if (m_fill == kTQObjectStreamBufferSize)
        {
            uint32_t t_status = flush(false);
            if (t_status != kTQStreamStatusSuccess)
                return t_status;
        }
        uint32_t t_step = std::min(count, kTQObjectStreamBufferSize - m_fill);
        memcpy(m_buffer + m_fill, t_in, t_step);
        m_fill += t_step;
        t_in += t_step;
        count -= t_step;
    }
    return kTQStreamStatusSuccess;
}

namespace
{

template <typename T>
uint32_t WriteBig(TQObjectOutputStream &stream, T value)
{
    uint8_t t_bytes[sizeof(T)];
    uint64_t t_value = uint64_t(value);
    for (size_t i = sizeof(T); i > 0; i--)
    {
        t_bytes[i - 1] = uint8_t(t_value);
        t_value >>= 8;
    }
    return stream.writeBytes(t_bytes, sizeof(T));
}

}  // namespace

uint32_t TQObjectOutputStream::writeU8(uint8_t value) { return writeBytes(&value, 1); }
uint32_t TQObjectOutputStream::writeU16(uint16_t value) { return WriteBig(*this, value); }
uint32_t TQObjectOutputStream::writeU32(uint32_t value) { return WriteBig(*this, value); }
uint32_t TQObjectOutputStream::writeU64(uint64_t value) { return WriteBig(*this, value); }

uint32_t TQObjectOutputStream::writeFloat32(float value)
{
    uint32_t t_bits;
    memcpy(&t_bits, &value, 4);
    return writeU32(t_bits);
}

uint32_t TQObjectOutputStream::writeReal64(double value)
{
    uint64_t t_bits;
    memcpy(&t_bits, &value, 8);
    return writeU64(t_bits);
}

uint32_t TQObjectOutputStream::writeColor(const TQColor &color)
{
    uint32_t t_status = writeU16(color.red);
    if (t_status == kTQStreamStatusSuccess)
        t_status = writeU16(color.green);
    if (t_status == kTQStreamStatusSuccess)
        t_status = writeU16(color.blue);
    return t_status;
}

uint32_t TQObjectOutputStream::writeTag(uint32_t flags, uint32_t length)
{
    if (flags <= kTQObjectTagShortMaxFlags && length <= kTQObjectTagShortMaxLength)
        return writeU32((length << 8) | flags);
    uint32_t t_status = writeU32(0x80000000u | ((length & 0x7FFFFF) << 8) | (flags & 0xFF));
    if (t_status == kTQStreamStatusSuccess)
        t_status = writeU32(((length >> 23) << 24) | (flags >> 8));
    return t_status;
}

uint32_t TQObjectOutputStream::measureTag(uint32_t flags, uint32_t length)
{
    return flags <= kTQObjectTagShortMaxFlags && length <= kTQObjectTagShortMaxLength ? 4 : 8;
}

uint32_t TQObjectOutputStream::writeStringRef(TQStringRef string, bool unicode)
{
    if (string == nullptr)
        string = kTQEmptyString;
    uint8_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    if (!TQStringConvertToBytes(string, unicode ? kTQStringEncodingUTF8 : kTQStringEncodingNative, false, t_bytes,
                                t_count))
        return kTQStreamStatusError;
    uint32_t t_status;
    if (unicode)
    {
        t_status = writeU32(t_count);
        if (t_status == kTQStreamStatusSuccess)
            t_status = writeBytes(t_bytes, t_count);
    }
    else
    {
        // The terminator ends the text: nothing after an inner NUL survives.
        const void *t_nul = memchr(t_bytes, 0, t_count);
        if (t_nul != nullptr)
            t_count = uindex_t(static_cast<const uint8_t *>(t_nul) - t_bytes);
        t_status = writeBytes(t_bytes, t_count);
        if (t_status == kTQStreamStatusSuccess)
            t_status = writeU8(0);
    }
    TQMemoryDeallocate(t_bytes);
    return t_status;
}

uint32_t TQObjectOutputStream::writeNameRef(TQNameRef name, bool unicode)
{
    return writeStringRef(name != nullptr ? TQNameGetString(name) : nullptr, unicode);
}

uint32_t TQObjectOutputStream::measureStringRef(TQStringRef string, bool unicode)
{
    if (string == nullptr)
        return unicode ? 4 : 1;
    if (!unicode)
    {
        uindex_t t_length = TQStringGetLength(string);
        for (uindex_t i = 0; i < t_length; i++)
            if (TQStringGetCharAtIndex(string, i) == 0)
                return i + 1;
        return t_length + 1;
    }
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TQStringConvertToUTF8(string, t_utf8, t_count))
        return 4;
    TQMemoryDeallocate(t_utf8);
    return t_count + 4;
}
