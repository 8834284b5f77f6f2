// Audio clips: sound-file import, the conversions for the output, and the
// clip's record in a stack file.

#include "engine/objects/media/audio-clip.h"

#include "engine/objects/media/audio-output.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/runtime/system-interface.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstring>
#include <new>

namespace
{

// Each byte is widened before its shift, because a plain p[0] would be promoted to a signed int
// and a value from 0x80 up would not fit after a shift by 24.
uint32_t BigEndian32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint16_t BigEndian16(const uint8_t *p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

uint32_t LittleEndian32(const uint8_t *p)
{
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

uint16_t LittleEndian16(const uint8_t *p)
{
    return uint16_t(p[1] << 8 | p[0]);
}

// The length is tested first, so a file too short to hold the tag simply does not match and
// nothing past its end is compared.
bool HasTag(const uint8_t *bytes, uint32_t length, uint32_t offset, const char *tag)
{
    return length >= offset + 4 && memcmp(bytes + offset, tag, 4) == 0;
}

// Whether [offset, offset + count) lies inside the bytes, in 64 bits.
bool Inside(uint32_t length, uint64_t offset, uint64_t count)
{
    // The first test keeps the subtraction from wrapping. With length 100 and offset 96, a count
    // of 4 fits and a count of 8 does not.
    return offset <= length && count <= length - offset;
}

// Moves count bytes from offset (clamped to the end) to the start; answers
// how many moved.
uint32_t MoveToStart(uint8_t *bytes, uint32_t length, uint64_t offset, uint64_t count)
{
    if (offset >= length)
        return 0;
    uint32_t t_count = count < length - offset ? uint32_t(count) : uint32_t(length - offset);
    // The source and the target overlap whenever the sound is longer than the header before it, so
    // this has to be memmove. It also overwrites the header, so callers read their fields first.
    memmove(bytes, bytes + offset, t_count);
    return t_count;
}

// An 80-bit IEEE extended number truncated to an integer, low 16 bits.
uint16_t ExtendedToUInt16(const uint8_t *p)
{
    bool t_negative = (p[0] & 0x80) != 0;
    // The exponent is stored with a bias of 16383, and the mantissa has its integer bit at the
    // top. A rate of 44100 has exponent bytes 0x400E, giving 15, and a mantissa starting 0xAC44;
    // shifting right by 63 - 15 = 48 leaves 0xAC44, which is 44100.
    int32_t t_exponent = int32_t((p[0] & 0x7F) << 8 | p[1]) - 16383;
    uint64_t t_mantissa = uint64_t(BigEndian32(p + 2)) << 32 | BigEndian32(p + 6);
    uint64_t t_integer;
    // The ranges keep each shift below 64 bits, since a wider one is undefined. Numbers below 1
    // become 0, as do those so large that no mantissa bit would remain in the low 64.
    if (t_exponent < 0)
        t_integer = 0;
    else if (t_exponent <= 63)
        t_integer = t_mantissa >> (63 - t_exponent);
    else if (t_exponent - 63 < 64)
        t_integer = t_mantissa << (t_exponent - 63);
    else
        t_integer = 0;
    if (t_negative)
        t_integer = ~t_integer + 1;
    return uint16_t(t_integer & 0xFFFF);
}

// Reads the fixed 24-byte big-endian header. The data length stored at offset 8 is not consulted:
// everything from the data offset to the end of the buffer counts as sound.
bool ParseSnd(uint8_t *bytes, uint32_t length, TQAudioSamples &x_samples)
{
    if (length < 24)
        return false;
    // An offset equal to the length passes and gives a clip with no samples; a larger one is
    // refused, which also keeps length - t_offset below from wrapping.
    uint32_t t_offset = BigEndian32(bytes + 4);
    if (t_offset > length)
        return false;
    uint32_t t_encoding = BigEndian32(bytes + 12);
    uint16_t t_rate = uint16_t(BigEndian32(bytes + 16));
    uint16_t t_channels = uint16_t(BigEndian32(bytes + 20));
    x_samples.size = MoveToStart(bytes, length, t_offset, length - t_offset);
    // Only this branch sets the format; the linear encodings keep the one passed in. An encoding
    // above 5 leaves the sample size as passed in too.
    if (t_encoding <= 1)
    {
        x_samples.sample_size = 1;
        x_samples.format = kTQAudioFormatMuLaw;
    }
    else if (t_encoding == 2)
        x_samples.sample_size = 1;
    else if (t_encoding == 3)
        x_samples.sample_size = 2;
    else if (t_encoding <= 5)
        x_samples.sample_size = 3;
    x_samples.rate = t_rate;
    x_samples.channels = t_channels;
    return true;
}

// Chunks of {id, size, data} from offset 12, padded to even sizes.
template <typename Visit>
bool WalkChunks(const uint8_t *bytes, uint32_t length, bool little_endian, Visit visit)
{
    // The offset is 64-bit so that a chunk size near 4 GB moves it past the end and stops the
    // loop, where 32 bits would wrap round to an earlier chunk.
    uint64_t t_offset = 12;
    while (Inside(length, t_offset, 8))
    {
        uint32_t t_start = uint32_t(t_offset);
        uint32_t t_size = little_endian ? LittleEndian32(bytes + t_start + 4) : BigEndian32(bytes + t_start + 4);
        // Only the 8-byte chunk header is known to lie inside the buffer here; the visitor has to
        // check the chunk's data itself.
        int t_answer = visit(t_start, t_size);
        if (t_answer != 0)
            return t_answer > 0;
        // An odd size is followed by a pad byte that the size does not count: a chunk at 12 with
        // size 5 puts the next one at 12 + 8 + 5 + 1 = 26.
        t_offset += 8 + uint64_t(t_size) + (t_size & 1);
    }
    return false;
}

bool ParseAiff(uint8_t *bytes, uint32_t length, TQAudioSamples &x_samples)
{
    // The fields gather in a copy, so x_samples stays untouched unless a sound chunk is found. The
    // format chunk has to come before the sound chunk, because the walk ends there.
    TQAudioSamples t_samples = x_samples;
    // Each visit answers 0 to go on, 1 for the sound found, -1 for a fault.
    return WalkChunks(bytes, length, false, [&](uint32_t start, uint32_t size) -> int {
        if (HasTag(bytes, length, start, "COMM"))
        {
            // 26 is the 8-byte chunk header plus 18 bytes of fields, the last ten being the
            // extended-precision rate at offset 16.
            if (!Inside(length, start, 26))
                return -1;
            t_samples.channels = BigEndian16(bytes + start + 8);
            t_samples.sample_size = uint16_t(BigEndian16(bytes + start + 14) / 8);
            t_samples.rate = ExtendedToUInt16(bytes + start + 16);
            return 0;
        }
        if (!HasTag(bytes, length, start, "SSND"))
            return 0;
        // The sound starts 16 bytes in: the chunk header, then two 4-byte fields that the chunk
        // size includes, hence size - 8. A size below 8 gives no samples. The move may overwrite
        // chunk headers, so the walk must not go on after it.
        t_samples.size = MoveToStart(bytes, length, uint64_t(start) + 16, size >= 8 ? size - 8 : 0);
        x_samples = t_samples;
        return 1;
    });
}

bool ParseWave(uint8_t *bytes, uint32_t length, TQAudioSamples &x_samples)
{
    TQAudioSamples t_samples = x_samples;
    return WalkChunks(bytes, length, true, [&](uint32_t start, uint32_t size) -> int {
        if (HasTag(bytes, length, start, "fmt "))
        {
            // 24 is the 8-byte chunk header plus the 16 bytes of fields; the bits per sample are
            // the last two of them, at offset 22.
            if (!Inside(length, start, 24))
                return -1;
            t_samples.channels = LittleEndian16(bytes + start + 10);
            t_samples.rate = uint16_t(LittleEndian32(bytes + start + 12));
            t_samples.sample_size = uint16_t(LittleEndian16(bytes + start + 22) / 8);
            return 0;
        }
        if (!HasTag(bytes, length, start, "data"))
            return 0;
        // A size that runs past the end of the file is cut to the bytes present, so a truncated
        // file still gives the sound it has.
        t_samples.size = MoveToStart(bytes, length, uint64_t(start) + 8, size);
        // Marks the samples as little-endian when they have two bytes; prepareToPlay swaps them
        // before they reach the output.
        t_samples.format = kTQAudioFormatUnsigned;
        x_samples = t_samples;
        return 1;
    });
}

// The µ-law expansion of G.711 to 16-bit linear.
constexpr int16_t MuLawToLinear(uint8_t byte)
{
    // The byte is stored inverted: the low 4 bits are the step, the next 3 the shift, the top one
    // the sign. 0xFF becomes 0, magnitude 0x84, result 0. 0x00 becomes 0xFF, magnitude (15 << 3) +
    // 132 = 252, shifted by 7 to 32256, result 132 - 32256 = -32124.
    uint8_t t_byte = uint8_t(~byte);
    int32_t t_magnitude = ((t_byte & 0x0F) << 3) + 0x84;
    t_magnitude <<= (t_byte & 0x70) >> 4;
    return int16_t((t_byte & 0x80) != 0 ? 0x84 - t_magnitude : t_magnitude - 0x84);
}

struct MuLawTable
{
    uint8_t unsigned8[256];
    constexpr MuLawTable() : unsigned8()
    {
        for (int i = 0; i < 256; i++)
            unsigned8[i] = uint8_t((MuLawToLinear(uint8_t(i)) >> 8) + 128);
    }
};

// Built at compile time. Silence, 0xFF, maps to 128, the middle of the unsigned range; the two
// extremes, 0x00 and 0x80, map to 2 and 253.
constexpr MuLawTable kMuLaw;

void FreeSamples(TQAudioSamples &x_samples)
{
    TQMemoryDeallocate(x_samples.data);
    x_samples.data = nullptr;
    x_samples.size = 0;
}

// The name after the path's last "/".
bool LastComponent(TQStringRef path, TQNameRef &r_name)
{
    uindex_t t_length = TQStringGetLength(path);
    uindex_t t_slash;
    // "/sounds/boing.wav" has its last slash at 7, so the name starts at 8 and is 9 characters
    // long. A path without a slash is taken whole.
    uindex_t t_start = TQStringLastIndexOfChar(path, '/', t_length, kTQStringCompareExact, t_slash) ? t_slash + 1 : 0;
    TQStringRef t_last = nullptr;
    return TQStringCopySubstring(path, TQRangeMake(t_start, t_length - t_start), t_last) &&
           TQNameCreateAndRelease(t_last, r_name);
}

}  // namespace

uint8_t TQAudioMuLawToUnsigned8(uint8_t byte)
{
    return kMuLaw.unsigned8[byte];
}

bool TQAudioParseSound(uint8_t *bytes, uint32_t length, TQAudioSamples &x_samples)
{
    if (HasTag(bytes, length, 0, ".snd"))
        return ParseSnd(bytes, length, x_samples);
    // Order matters in this chain: bytes that match none of the headers fall through to the end
    // and are taken whole as samples.
    if (HasTag(bytes, length, 0, "FORM") || HasTag(bytes, length, 8, "AIFF"))
        return ParseAiff(bytes, length, x_samples);
    if (HasTag(bytes, length, 0, "RIFF") && HasTag(bytes, length, 8, "WAVE"))
        return ParseWave(bytes, length, x_samples);
    x_samples.size = length;
    x_samples.rate = 11000;
    return true;
}

// ---- the clip ----

TQAudioClip::TQAudioClip() : m_output(TQAudioOutputCreate()) {}

TQAudioClip::TQAudioClip(const TQAudioClip &source)
    : TQObject(source), m_loudness(source.m_loudness), m_output(TQAudioOutputCreate())
{
    m_samples = source.m_samples;
    // The pointer copied from the source is dropped before the allocation. If that fails, the copy
    // is an empty clip; keeping the pointer would have both destructors free one buffer. The
    // source's m_unconverted is not copied, so the copy has the samples only in their present
    // form.
    m_samples.data = nullptr;
    m_samples.size = 0;
    void *t_copy = nullptr;
    if (source.m_samples.size != 0 && TQMemoryAllocateCopy(source.m_samples.data, source.m_samples.size, t_copy))
    {
        m_samples.data = static_cast<uint8_t *>(t_copy);
        m_samples.size = source.m_samples.size;
    }
}

TQAudioClip::~TQAudioClip()
{
    // The engine's hold and the pending timer have to go while the object still exists, or a later
    // step would reach a destroyed clip.
    if (TQAudioClipGetPlaying() == this)
        TQAudioClipForgetPlaying();
    delete m_output;
    FreeSamples(m_samples);
    FreeSamples(m_unconverted);
}

// The clip owns samples.data from here on, so the caller must not free it. Passing a clip its own
// samples loses them, as the old buffer is freed first. The kept original goes too, or
// restoreUnconverted would bring back the previous sound.
void TQAudioClip::setSamples(const TQAudioSamples &samples)
{
    FreeSamples(m_samples);
    FreeSamples(m_unconverted);
    m_samples = samples;
}

bool TQAudioClip::importSound(TQFileHandle *handle, TQStringRef path)
{
    uint64_t t_size = TQFileHandleGetSize(handle);
    if (t_size == 0 || t_size >= UINT32_MAX)
        return false;
    uint8_t *t_bytes = nullptr;
    if (!TQMemoryAllocate(size_t(t_size), t_bytes))
        return false;
    // Starting from the present fields lets a headerless file keep this clip's format, channels
    // and sample size. Parsing works on this copy and a new buffer, so the clip changes only once
    // reading, parsing and naming have all succeeded.
    TQAudioSamples t_samples = m_samples;
    t_samples.data = t_bytes;
    TQNameRef t_name = nullptr;
    if (TQFileHandleReadExact(t_bytes, uindex_t(t_size), handle) != kTQStreamStatusSuccess ||
        !TQAudioParseSound(t_bytes, uint32_t(t_size), t_samples) || !LastComponent(path, t_name))
    {
        TQMemoryDeallocate(t_bytes);
        return false;
    }
    setSamples(t_samples);
    setName(t_name);
    TQValueRelease(t_name);
    return true;
}

TQAudioClip *TQAudioClipCreateFromFile(TQStringRef path, bool &r_opened)
{
    TQFileHandle *t_file = TQSystemOpenFile(path, kTQSystemOpenModeRead, true, false, 0);
    // Set apart from the result so that the caller can tell a file that did not open from one
    // whose sound was refused; both answer null.
    r_opened = t_file != nullptr;
    if (t_file == nullptr)
        return nullptr;
    TQAudioClip *t_clip = new (std::nothrow) TQAudioClip;
    bool t_ok = t_clip != nullptr && t_clip->importSound(t_file, path);
    t_file->close();
    if (t_ok)
        return t_clip;
    delete t_clip;
    return nullptr;
}

// play() calls this at every step, so a conversion must not repeat. One-byte µ-law turns unsigned,
// unsigned two-byte turns signed, and signed one-byte turns unsigned; none of these results
// matches a branch again.
bool TQAudioClip::prepareToPlay()
{
    if (m_samples.format == kTQAudioFormatMuLaw)
    {
        uint8_t *t_linear = nullptr;
        // Allocated before anything changes, so a failure leaves the µ-law samples and their
        // format in place. Each byte converts to one byte, so the size, and with it the playback
        // position, stays valid.
        if (m_samples.size != 0 && !TQMemoryAllocate(m_samples.size, t_linear))
            return false;
        for (uint32_t i = 0; i < m_samples.size; i++)
            t_linear[i] = kMuLaw.unsigned8[m_samples.data[i]];
        FreeSamples(m_unconverted);
        // Ownership of the µ-law buffer moves to m_unconverted, and m_samples gets the new one on
        // the next line. saveRecord relies on this to write the original bytes.
        m_unconverted = m_samples;
        m_samples.data = t_linear;
        m_samples.format = kTQAudioFormatUnsigned;
    }
    else if (m_samples.format == kTQAudioFormatUnsigned && m_samples.sample_size == 2)
    {
        // Swaps each pair in place from little-endian to big-endian; an odd last byte is left
        // alone. No original is kept, as the format field changes with the bytes and still
        // describes them when saved.
        for (uint32_t i = 0; i + 1 < m_samples.size; i += 2)
        {
            uint8_t t_byte = m_samples.data[i];
            m_samples.data[i] = m_samples.data[i + 1];
            m_samples.data[i + 1] = t_byte;
        }
        m_samples.format = kTQAudioFormatSigned;
    }
    else if (m_samples.format == kTQAudioFormatSigned && m_samples.sample_size == 1)
    {
        // Adding 128 modulo 256 moves the zero point: -128 becomes 0, 0 becomes 128 and 127
        // becomes 255.
        for (uint32_t i = 0; i < m_samples.size; i++)
            m_samples.data[i] = uint8_t(m_samples.data[i] + 128);
        m_samples.format = kTQAudioFormatUnsigned;
    }
    return m_output != nullptr && m_output->open(m_samples.channels, m_samples.sample_size);
}

void TQAudioClip::restoreUnconverted()
{
    // Without a kept original there is nothing to go back to, and going on would replace the
    // samples with an empty set.
    if (m_unconverted.data == nullptr)
        return;
    FreeSamples(m_samples);
    m_samples = m_unconverted;
    // Cleared without freeing, because m_samples owns the buffer now. The format is µ-law again,
    // so the next prepareToPlay converts anew.
    m_unconverted = TQAudioSamples{};
}

bool TQAudioClip::deleteObject(bool ask)
{
    // Asked before the clip leaves its stack, so a refusal changes nothing.
    if (!checkDeletable(ask))
        return false;
    TQObject *t_owner = getOwner();
    if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeStack)
        static_cast<TQStack *>(t_owner)->removeAudioClip(this);
    return TQObject::deleteObject(ask);
}

void TQAudioClip::setLoudness(int32_t loudness)
{
    // Clamped at full width before narrowing: 65586 gives 100, while cutting it to 16 bits first
    // would give 50.
    m_loudness = int16_t(loudness > 100 ? 100 : loudness < 0 ? 0 : loudness);
    // The flag decides whether saveRecord writes the loudness, so code that sets m_loudness
    // directly has to keep the two in step.
    setFlag(m_loudness < 100, kTQAudioClipFlagLoudness);
}

int32_t TQAudioClip::getPlayDestination() const
{
    return (getFlags() & kTQAudioClipFlagExternal) != 0 ? 0 : 1;
}

void TQAudioClip::setPlayDestination(int32_t destination)
{
    setFlag(destination == 0, kTQAudioClipFlagExternal);
}

// ---- the record ----

uint32_t TQAudioClip::saveRecord(TQFileHandle *handle, TQObject *card, bool force_extended, uint32_t version)
{
    // Must come before the size is written, since it can replace the samples and the format.
    // loadRecord reads the parts in the order written here, beginning after the tag; a change to
    // one needs the same change in the other. After the first failure nothing more is written.
    restoreUnconverted();
    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagAudioClip, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQObject::saveRecord(handle, card, force_extended, version);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt32(m_samples.size, handle);
    if (t_status == kTQStreamStatusSuccess && m_samples.size != 0)
        t_status = TQFileHandleWriteBlock(m_samples.data, 1, m_samples.size, handle);
    const uint16_t t_fields[4] = {uint16_t(m_samples.format), m_samples.channels, m_samples.sample_size,
                                  m_samples.rate};
    for (uint16_t t_field : t_fields)
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleWriteUInt16(t_field, handle);
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQAudioClipFlagLoudness) != 0)
        t_status = TQFileHandleWriteUInt16(uint16_t(m_loudness), handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = saveCustomPropertySets(handle, version);
    return t_status;
}

uint32_t TQClipRecordReadData(TQFileHandle *handle, uint32_t &r_size, uint8_t *&r_data)
{
    r_size = 0;
    r_data = nullptr;
    uint32_t t_size = 0;
    uint32_t t_status = TQFileHandleReadUInt32(t_size, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    uint64_t t_length = TQFileHandleGetSize(handle), t_position = TQFileHandleTell(handle);
    // A stream length of 0 skips this check. Otherwise, at position 100 of 150 bytes a size of 50
    // passes and 51 is refused; testing the position first keeps the subtraction from wrapping.
    if (t_length != 0 && (t_position > t_length || t_size > t_length - t_position))
        return kTQStreamStatusError;
    if (t_size == 0)
        return kTQStreamStatusSuccess;
    uint8_t *t_data = nullptr;
    if (!TQMemoryAllocate(t_size, t_data))
        return kTQStreamStatusError;
    t_status = TQFileHandleReadBlock(t_data, t_size, handle);
    if (t_status != kTQStreamStatusSuccess)
    {
        TQMemoryDeallocate(t_data);
        return t_status;
    }
    r_size = t_size;
    r_data = t_data;
    return kTQStreamStatusSuccess;
}

uint32_t TQAudioClip::loadRecord(TQFileHandle *handle, uint32_t version)
{
    uint32_t t_status = TQObject::loadRecord(handle, version);
    TQAudioSamples t_samples;
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQClipRecordReadData(handle, t_samples.size, t_samples.data);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    // Same order as in saveRecord: format, channels, sample size, rate.
    uint16_t t_fields[4] = {};
    for (uint16_t &t_field : t_fields)
        if (t_status == kTQStreamStatusSuccess)
            t_status = TQFileHandleReadUInt16(t_field, handle);
    uint16_t t_loudness = 100;
    // The flags are tested only after the base record has loaded. With the flag clear, no loudness
    // was written and 100 stands.
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQAudioClipFlagLoudness) != 0)
        t_status = TQFileHandleReadUInt16(t_loudness, handle);
    if (t_status != kTQStreamStatusSuccess)
    {
        // Until setSamples takes it, the buffer belongs to this function and has to be freed on
        // failure; the clip still has its previous sound then.
        FreeSamples(t_samples);
        return t_status;
    }
    t_samples.format = int16_t(t_fields[0]);
    t_samples.channels = t_fields[1];
    t_samples.sample_size = t_fields[2];
    t_samples.rate = t_fields[3];
    setSamples(t_samples);
    m_loudness = int16_t(t_loudness);
    // The clip owns the samples by now, so a failure here needs no cleanup, but it leaves the new
    // sound in place.
    return loadCustomPropertySets(handle, version);
}
