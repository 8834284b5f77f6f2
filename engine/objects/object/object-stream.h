// Buffered streams for the blocks of an object record that newer engines may
// extend. The input side reads within a byte budget, so a reader never runs
// past its block; the output side batches small writes. Both speak the
// record tag word that announces a block's parts and length. Everything is
// big-endian, reals included.
//
// Every operation answers a status: 0 success, 2 error, 3 end of the budget.
#pragma once

#include "engine/runtime/colour.h"
#include "engine/runtime/file-handles.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/value.h"

#include <cstdint>

constexpr uint32_t kTQObjectStreamBufferSize = 16384;

// The largest length and flag word that fit the short tag form.
constexpr uint32_t kTQObjectTagShortMaxLength = 0x7FFFFF;
constexpr uint32_t kTQObjectTagShortMaxFlags = 0xFF;

class TQObjectInputStream
{
public:
    // Reads at most budget bytes from the handle, which stays the caller's.
    TQObjectInputStream(TQFileHandle *handle, uint32_t budget, bool unicode);
    TQObjectInputStream(const TQObjectInputStream &) = delete;
    TQObjectInputStream &operator=(const TQObjectInputStream &) = delete;
    virtual ~TQObjectInputStream();

    virtual uint32_t refill();

    bool isUnicode() const { return m_unicode; }
    // The bytes the block can still give: those buffered and the budget not
    // yet read, the latter bounded by what the handle says it has left.
    uint64_t available();
    // The bytes the handle can still give, the block's and those after it;
    // the budget's when the handle cannot say.
    uint64_t availableInHandle();

    uint32_t mark();
    // Moves to mark + length, passing over what lies between; 2 when that is
    // behind the position.
    uint32_t skipFromMark(uint32_t length);
    // Passes over the rest of the budget, so that the handle stands just
    // after the block.
    uint32_t skipToEnd();
    uint32_t readTag(uint32_t &r_flags, uint32_t &r_length, uint32_t &r_tag_size);

    // A null target skips the byte.
    uint32_t readU8(uint8_t *r_value);
    uint32_t readS8(int8_t *r_value);
    uint32_t readU16(uint16_t &r_value);
    uint32_t readS16(int16_t &r_value);
    uint32_t readU32(uint32_t &r_value);
    uint32_t readS32(int32_t &r_value);
    uint32_t readU64(uint64_t &r_value);
    uint32_t readFloat32(float &r_value);
    uint32_t readReal64(double &r_value);
    uint32_t readColor(TQColor &r_color);
    // A null buffer skips count bytes.
    uint32_t readBytes(void *buffer, uint32_t count);
    // Unicode: a u32 byte count and UTF-8; native: text up to a NUL. The
    // string is the caller's (retained) on success only.
    uint32_t readStringRef(TQStringRef &r_string, bool unicode);
    uint32_t readNameRef(TQNameRef &r_name, bool unicode);
    // Native text up to a NUL, translated from the legacy character set when
    // the stack being read asks for it.
    uint32_t readCString(TQStringRef &r_string);

private:
    // Makes at least one byte readable: 0, or the refill's status.
    uint32_t ensure();
    uint32_t readNative(bool translate, TQStringRef &r_string);

    TQFileHandle *m_handle;
    uint32_t m_mark = 0;
    uint8_t *m_buffer = nullptr;
    uint32_t m_position = 0;
    uint32_t m_limit = 0;
    uint32_t m_data_end = 0;
    uint32_t m_remaining;
    bool m_unicode;
};

class TQObjectOutputStream
{
public:
    // Writes to the handle, which stays the caller's. Without its buffer
    // every write fails.
    explicit TQObjectOutputStream(TQFileHandle *handle);
    TQObjectOutputStream(const TQObjectOutputStream &) = delete;
    TQObjectOutputStream &operator=(const TQObjectOutputStream &) = delete;
    virtual ~TQObjectOutputStream();

    // Hands the buffered bytes to the handle; on failure they are kept.
    virtual uint32_t flush(bool final);

    uint32_t writeBytes(const void *bytes, uint32_t count);
    uint32_t writeU8(uint8_t value);
    uint32_t writeU16(uint16_t value);
    uint32_t writeU32(uint32_t value);
    uint32_t writeU64(uint64_t value);
    uint32_t writeFloat32(float value);
    uint32_t writeReal64(double value);
    uint32_t writeColor(const TQColor &color);
    // The short form when it can hold both, else the long one.
    uint32_t writeTag(uint32_t flags, uint32_t length);
    // Null writes as the empty string.
    uint32_t writeStringRef(TQStringRef string, bool unicode);
    uint32_t writeNameRef(TQNameRef name, bool unicode);
    // What writeStringRef would write, in bytes.
    static uint32_t measureStringRef(TQStringRef string, bool unicode);
    // The bytes writeTag takes for these.
    static uint32_t measureTag(uint32_t flags, uint32_t length);

private:
    TQFileHandle *m_handle;
    uint8_t *m_buffer;
    uint32_t m_flushed = 0;
    uint32_t m_fill = 0;
};
