// The deployed capsule: the stacks and files the program carries, inflated.
#include "engine/objects/storage/capsule.h"

#include "engine/objects/object/object.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/script/variable.h"
#include "foundation/digest.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

// One piece of compressed input: bytes in memory or the rest of a file.
struct Piece
{
    const uint8_t *bytes;
    FILE *file;
    uint64_t remaining;
};

// The payload of the current record: reads draw straight from the inflater
// and never pass the payload's end.
class PayloadHandle : public TQFileHandle
{
public:
    explicit PayloadHandle(TQCapsuleReader *reader) : m_reader(reader) {}

    void reset(uint64_t length)
    {
        m_length = length;
        m_position = 0;
        m_at_end = false;
        m_have_last = false;
        m_put_back = false;
    }
    // Passes over bytes up to the position, which may lie in the padding
    // after the payload.
    bool discardTo(uint64_t position);

    void close() override {}
    bool isAtEnd() override { return m_at_end; }
    bool read(void *buffer, uindex_t count, uindex_t &r_read) override;
    bool write(const void *, uindex_t) override { return false; }
    bool seek(int64_t offset, int32_t origin) override;
    bool truncate() override { return false; }
    bool sync() override { return true; }
    bool flush() override { return true; }
    bool putBack(char) override;
    uint64_t tell() override { return m_position; }
    void *getNativeHandle() override { return nullptr; }
    uint64_t getSize() override { return m_length; }
    bool takeBuffer(void *&, uindex_t &) override { return false; }

private:
    TQCapsuleReader *m_reader;
    uint64_t m_length = 0;
    uint64_t m_position = 0;
    bool m_at_end = false;
    uint8_t m_last = 0;
    bool m_have_last = false;
    bool m_put_back = false;
};

}  // namespace

struct TQCapsuleReader
{
    TQCapsuleRecordHandler handler = nullptr;
    void *context = nullptr;
    std::deque<Piece> pieces;
    uint64_t unfed = 0;
    bool last_input = false;
    bool stream_ended = false;
    bool failed = false;
    uint8_t input[kTQCapsuleBufferSize];
    uint8_t output[kTQCapsuleBufferSize];
    z_stream inflater{};
    TQMD5Context md5;
    uint8_t digest[16] = {};
    PayloadHandle payload{this};

    // Hands the inflater the next input: a multiple of 4 bytes, at most a
    // buffer. 0 when there is none, -1 on a read error.
    int feed();
    // Inflates up to count bytes into the buffer: how many came, -1 on error.
    int64_t pull(uint8_t *buffer, uint32_t count);
};

int TQCapsuleReader::feed()
{
    uint32_t t_count = uint32_t(std::min<uint64_t>(kTQCapsuleBufferSize, unfed) & ~uint64_t(3));
    if (t_count == 0)
        return 0;
    uint32_t t_done = 0;
    while (t_done < t_count)
    {
        Piece &t_piece = pieces.front();
        uint32_t t_step = uint32_t(std::min<uint64_t>(t_count - t_done, t_piece.remaining));
        if (t_piece.file != nullptr)
        {
            if (fread(input + t_done, 1, t_step, t_piece.file) != t_step)
            {
                failed = true;
                return -1;
            }
        }
        else
        {
            memcpy(input + t_done, t_piece.bytes, t_step);
            t_piece.bytes += t_step;
        }
        t_piece.remaining -= t_step;
        t_done += t_step;
        if (t_piece.remaining == 0)
        {
            if (t_piece.file != nullptr)
                fclose(t_piece.file);
            pieces.pop_front();
        }
    }
    unfed -= t_count;
    inflater.next_in = input;
    inflater.avail_in = t_count;
    return 1;
}

int64_t TQCapsuleReader::pull(uint8_t *buffer, uint32_t count)
{
    if (failed)
        return -1;
    inflater.next_out = buffer;
    inflater.avail_out = count;
    while (inflater.avail_out != 0 && !stream_ended)
    {
        if (inflater.avail_in == 0)
        {
            int t_fed = feed();
            if (t_fed < 0)
                return -1;
            if (t_fed == 0)
                break;
        }
        int t_result = inflate(&inflater, Z_NO_FLUSH);
        if (t_result == Z_STREAM_END)
            stream_ended = true;
        else if (t_result == Z_BUF_ERROR && inflater.avail_in == 0)
            continue;
        else if (t_result != Z_OK)
        {
            failed = true;
            return -1;
        }
    }
    uint32_t t_produced = count - inflater.avail_out;
    TQMD5Append(md5, buffer, t_produced);
    return t_produced;
}

// ---- the payload handle ----

bool PayloadHandle::read(void *buffer, uindex_t count, uindex_t &r_read)
{
    uint8_t *t_out = static_cast<uint8_t *>(buffer);
    uint64_t t_want = std::min<uint64_t>(count, m_length - m_position);
    uint64_t t_got = 0;
    if (t_want != 0 && m_put_back)
    {
        t_out[0] = m_last;
        m_put_back = false;
        t_got = 1;
    }
    bool t_ok = true;
    while (t_got < t_want)
    {
        uint32_t t_step = uint32_t(std::min<uint64_t>(t_want - t_got, UINT32_MAX));
        int64_t t_pulled = m_reader->pull(t_out + t_got, t_step);
        if (t_pulled < 0)
        {
            t_ok = false;
            break;
        }
        t_got += uint64_t(t_pulled);
        if (uint64_t(t_pulled) < t_step)
            break;
    }
    m_position += t_got;
    if (t_got != 0)
    {
        m_last = t_out[t_got - 1];
        m_have_last = true;
    }
    m_at_end = t_got < count;
    r_read = uindex_t(t_got);
    return t_ok;
}

bool PayloadHandle::discardTo(uint64_t position)
{
    if (position < m_position)
        return false;
    if (position > m_position && m_put_back)
    {
        m_put_back = false;
        m_position++;
    }
    while (m_position < position)
    {
        uint32_t t_step = uint32_t(std::min<uint64_t>(position - m_position, kTQCapsuleBufferSize));
        int64_t t_pulled = m_reader->pull(m_reader->output, t_step);
        if (t_pulled <= 0)
            return false;
        m_position += uint64_t(t_pulled);
        if (uint64_t(t_pulled) < t_step)
            return false;
    }
    m_at_end = false;
    return true;
}

bool PayloadHandle::seek(int64_t offset, int32_t origin)
{
    if (origin < 0)
        return false;
    // The object readers step back over a tag byte they peeked at: that is
    // the one put back the payload allows.
    if (origin == 0 && offset == -1)
        return putBack(char(m_last));
    int64_t t_base = origin > 0 ? 0 : int64_t(m_position);
    if ((offset < 0 && -offset > t_base) || uint64_t(offset) > m_length)
        return false;
    uint64_t t_target = uint64_t(t_base + offset);
    if (t_target > m_length)
        return false;
    return discardTo(t_target);
}

bool PayloadHandle::putBack(char)
{
    if (m_put_back || !m_have_last || m_position == 0)
        return false;
    m_put_back = true;
    m_position--;
    m_at_end = false;
    return true;
}

// ---- the reader ----

bool TQCapsuleReaderCreate(TQCapsuleRecordHandler handler, void *context, TQCapsuleReader *&r_reader)
{
    TQCapsuleReader *t_reader = new (std::nothrow) TQCapsuleReader;
    if (t_reader == nullptr)
        return false;
    if (inflateInit2(&t_reader->inflater, -15) != Z_OK)
    {
        delete t_reader;
        return false;
    }
    t_reader->handler = handler;
    t_reader->context = context;
    TQMD5Init(t_reader->md5);
    r_reader = t_reader;
    return true;
}

bool TQCapsuleReaderAddData(TQCapsuleReader *reader, const void *bytes, uint32_t length, bool last)
{
    reader->last_input = last;
    if (length == 0)
        return true;
    reader->pieces.push_back({static_cast<const uint8_t *>(bytes), nullptr, length});
    reader->unfed += length;
    return true;
}

bool TQCapsuleReaderAddFile(TQCapsuleReader *reader, const char *path, uint64_t offset, bool last)
{
    FILE *t_file = fopen(path, "rb");
    if (t_file == nullptr)
        return false;
    struct stat t_stat;
    if (fstat(fileno(t_file), &t_stat) != 0 || fseeko(t_file, off_t(offset), SEEK_SET) != 0)
    {
        fclose(t_file);
        return false;
    }
    reader->last_input = last;
    uint64_t t_size = uint64_t(t_stat.st_size);
    if (offset >= t_size)
    {
        fclose(t_file);
        return true;
    }
    reader->pieces.push_back({nullptr, t_file, t_size - offset});
    reader->unfed += t_size - offset;
    return true;
}

bool TQCapsuleReaderProcess(TQCapsuleReader *reader)
{
    for (;;)
    {
        uint8_t *t_header = reader->output;
        int64_t t_got = reader->pull(t_header, 4);
        if (t_got < 0)
            return false;
        // Nothing more: complete when all input went in.
        if (t_got == 0)
            return reader->unfed == 0;
        if (t_got < 4)
            return false;
        uint32_t t_type = t_header[0] & 0x7F;
        uint64_t t_length = uint32_t(t_header[1]) << 16 | uint32_t(t_header[2]) << 8 | t_header[3];
        if ((t_header[0] & 0x80) != 0)
        {
            if (reader->pull(t_header + 4, 4) != 4)
                return false;
            t_type |= uint32_t(t_header[6]) << 7 | uint32_t(t_header[5]) << 15 | uint32_t(t_header[4]) << 23;
            t_length |= uint64_t(t_header[7]) << 24;
        }
        reader->payload.reset(t_length);
        if (!reader->handler(reader->context, reader->digest, t_type, uint32_t(t_length), &reader->payload))
            return false;
        if (!reader->payload.discardTo((t_length + 3) & ~uint64_t(3)))
            return false;
        TQMD5Peek(reader->md5, reader->digest);
    }
}

void TQCapsuleReaderDestroy(TQCapsuleReader *reader)
{
    if (reader == nullptr)
        return;
    for (Piece &t_piece : reader->pieces)
        if (t_piece.file != nullptr)
            fclose(t_piece.file);
    inflateEnd(&reader->inflater);
    delete reader;
}

// ---- the record handler of deployed start-up ----

namespace
{

bool NoExternalLoader(TQStringRef)
{
    return false;
}

TQCapsuleExternalLoader s_external_loader = NoExternalLoader;
TQCapsuleModuleLoader s_module_loader = nullptr;

bool Fail(const char *text)
{
    if (TQresult != nullptr)
        (void)TQresult->setCString(text);  // best effort: only a message
    return false;
}

}  // namespace

bool TQCapsuleReadPayload(TQFileHandle *payload, uint32_t length, std::vector<uint8_t> &r_bytes)
{
    constexpr uint32_t kStep = 1u << 16;
    std::vector<uint8_t> t_bytes;
    while (t_bytes.size() < length)
    {
        size_t t_have = t_bytes.size();
        uint32_t t_step = uint32_t(std::min<size_t>(length - t_have, std::max<size_t>(kStep, t_have)));
        t_bytes.resize(t_have + t_step);
        if (TQFileHandleReadExact(t_bytes.data() + t_have, t_step, payload) != kTQStreamStatusSuccess)
            return false;
    }
    r_bytes.swap(t_bytes);
    return true;
}

namespace
{

// The payload's text up to its first zero byte.
bool PayloadText(TQFileHandle *payload, uint32_t length, TQStringRef &r_text)
{
    std::vector<uint8_t> t_bytes;
    if (!TQCapsuleReadPayload(payload, length, t_bytes))
        return false;
    if (t_bytes.empty())
        return TQStringCreateWithBytes(nullptr, 0, kTQStringEncodingNative, false, r_text);
    const uint8_t *t_nul = static_cast<const uint8_t *>(memchr(t_bytes.data(), 0, t_bytes.size()));
    size_t t_count = t_nul != nullptr ? size_t(t_nul - t_bytes.data()) : t_bytes.size();
    return TQStringCreateWithBytes(t_bytes.data(), uindex_t(t_count), kTQStringEncodingNative, false, r_text);
}

// The folder of the program: its path up to the last "/", or all of it.
std::string ProgramFolder()
{
    std::string t_path;
    if (g_engine_path != nullptr)
    {
        uint8_t *t_bytes = nullptr;
        uindex_t t_count = 0;
        if (TQStringConvertToBytes(g_engine_path, kTQStringEncodingUTF8, false, t_bytes, t_count))
        {
            t_path.assign(reinterpret_cast<const char *>(t_bytes), t_count);
            TQMemoryDeallocate(t_bytes);
        }
    }
    size_t t_slash = t_path.rfind('/');
    return t_slash == std::string::npos ? t_path : t_path.substr(0, t_slash);
}

std::string Utf8(TQStringRef string)
{
    uint8_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    if (!TQStringConvertToBytes(string, kTQStringEncodingUTF8, false, t_bytes, t_count))
        return std::string();
    std::string t_text(reinterpret_cast<const char *>(t_bytes), t_count);
    TQMemoryDeallocate(t_bytes);
    return t_text;
}

void MakeDefaultStack(TQObject *stack)
{
    for (TQObjectHandle **t_handle : {&g_default_stack, &g_chosen_default_stack})
    {
        if (*t_handle != nullptr)
            (*t_handle)->release();
        *t_handle = stack->getHandle()->retain();
    }
}

}  // namespace

void TQCapsuleSetExternalLoader(TQCapsuleExternalLoader loader)
{
    s_external_loader = loader != nullptr ? loader : NoExternalLoader;
}

void TQCapsuleSetModuleLoader(TQCapsuleModuleLoader loader)
{
    s_module_loader = loader;
}

bool TQCapsuleExternalLoaderIsInstalled()
{
    return s_external_loader != NoExternalLoader;
}

bool TQCapsuleHandleRecord(void *context, const uint8_t digest[16], uint32_t type, uint32_t length,
                           TQFileHandle *payload)
{
    TQCapsuleContext *t_context = static_cast<TQCapsuleContext *>(context);
    const TQCapsuleStartupOperations *t_operations = t_context->operations;
    if (t_context->end_seen)
        return Fail("unexpected data encountered");

    switch (type)
    {
    case kTQCapsuleEnd:
        t_context->end_seen = true;
        return true;

    case 1:
    case 13:
    case 14:
        return true;

    case kTQCapsuleChecksum:
    {
        uint8_t t_stored[16];
        if (TQFileHandleReadExact(t_stored, 16, payload) != kTQStreamStatusSuccess)
            return Fail("failed to read standalone checksum");
        if (memcmp(t_stored, digest, 16) != 0)
            return Fail("standalone checksum mismatch");
        return true;
    }

    case kTQCapsuleMainStack:
    case kTQCapsuleMainScriptStack:
    {
        TQObject *t_stack = nullptr;
        if (t_operations == nullptr || t_operations->readMainStack == nullptr ||
            !t_operations->readMainStack(payload, length, type == kTQCapsuleMainScriptStack, t_stack) ||
            t_stack == nullptr)
            return Fail("failed to read standalone stack");
        t_context->main_stack = t_stack;
        MakeDefaultStack(t_stack);
        return true;
    }

    case kTQCapsuleExternal:
    {
        TQStringRef t_name = nullptr;
        if (!PayloadText(payload, length, t_name))
            return Fail("failed to read external ref");
        // Beside the program, never the current folder.
        std::string t_path = ProgramFolder() + "/" + Utf8(t_name);
        TQStringRef t_full = nullptr;
        bool t_ok = TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_path.data()), uindex_t(t_path.size()),
                                            kTQStringEncodingUTF8, false, t_full);
        if (t_ok)
            t_ok = t_operations != nullptr && t_operations->loadExternal != nullptr
                       ? t_operations->loadExternal(t_full)
                       : s_external_loader(t_full);
        if (t_full != nullptr)
            TQValueRelease(t_full);
        std::string t_text = "failed to load external: " + Utf8(t_name);
        TQValueRelease(t_name);
        return t_ok || Fail(t_text.c_str());
    }

    case kTQCapsuleModule:
    {
        std::vector<uint8_t> t_bytes;
        if (!TQCapsuleReadPayload(payload, length, t_bytes))
            return Fail("failed to read module");
        TQStringRef t_error = nullptr;
        TQCapsuleModuleLoader t_loader =
            t_operations != nullptr && t_operations->loadModules != nullptr ? t_operations->loadModules
                                                                            : s_module_loader;
        if (t_loader != nullptr && t_loader(t_bytes.data(), uint32_t(t_bytes.size()), t_error))
            return true;
        std::string t_text = t_error != nullptr ? Utf8(t_error) : "out of memory";
        if (t_error != nullptr)
            TQValueRelease(t_error);
        return Fail(t_text.c_str());
    }

    case kTQCapsuleStack:
    case kTQCapsuleScriptStack:
        if (t_operations == nullptr || t_operations->readStack == nullptr ||
            !t_operations->readStack(payload, length, type == kTQCapsuleScriptStack))
            return Fail("failed to read auxillary stack");
        return true;

    case kTQCapsuleRedirect:
    case kTQCapsuleFontMap:
    {
        std::vector<uint8_t> t_bytes;
        if (!TQCapsuleReadPayload(payload, length, t_bytes))
            return Fail(type == kTQCapsuleRedirect ? "failed to read redirect ref" : "failed to read fontmap");
        return true;
    }

    case kTQCapsuleStartupScript:
    {
        TQStringRef t_script = nullptr;
        if (!PayloadText(payload, length, t_script))
            return Fail("failed to read startup script");
        // Its outcome is the script's own; only a missing main stack fails.
        bool t_ok = t_context->main_stack != nullptr;
        if (t_ok && t_operations != nullptr && t_operations->runStartupScript != nullptr)
            t_operations->runStartupScript(t_context->main_stack, t_script);
        TQValueRelease(t_script);
        return t_ok || Fail("failed to read startup script");
    }

    case kTQCapsuleLibraryMapping:
    {
        TQStringRef t_text = nullptr;
        if (!PayloadText(payload, length, t_text))
            return Fail("failed to read library mapping");
        bool t_ok = t_operations != nullptr && t_operations->addLibraryMapping != nullptr &&
                    t_operations->addLibraryMapping(t_text);
        TQValueRelease(t_text);
        return t_ok || Fail("failed to read library mapping");
    }

    default:
        return Fail("unrecognized section encountered");
    }
}
