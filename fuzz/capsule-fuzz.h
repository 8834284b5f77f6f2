// What the capsule targets share: the input taken as a compressed capsule or
// as its inflated records, which are deflated here, and the start-up
// operations that never run what a capsule carries (scripts, modules,
// externals).
#pragma once

#include "fuzz/fuzz-support.h"

#include "engine/objects/storage/capsule.h"

#include <zlib.h>

#include <vector>

namespace fuzz
{

// Raw deflate, padded to whole words as a capsule is.
inline std::vector<uint8_t> Deflate(const uint8_t *data, size_t size)
{
    z_stream t_stream{};
    Check(deflateInit2(&t_stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK, "deflater not made");
    std::vector<uint8_t> t_out(deflateBound(&t_stream, uLong(size)) + 8);
    t_stream.next_in = const_cast<Bytef *>(data);
    t_stream.avail_in = uInt(size);
    t_stream.next_out = t_out.data();
    t_stream.avail_out = uInt(t_out.size());
    Check(deflate(&t_stream, Z_FINISH) == Z_STREAM_END, "deflate failed");
    t_out.resize(t_stream.total_out);
    deflateEnd(&t_stream);
    while (t_out.size() % 4 != 0)
        t_out.push_back(0);
    return t_out;
}

// The capsule of the bytes: records deflated when records_given is set.
inline std::vector<uint8_t> CapsuleBytes(const uint8_t *data, size_t size, bool records_given)
{
    return records_given ? Deflate(data, size) : std::vector<uint8_t>(data, data + size);
}

inline void RunNoScript(TQObject *, TQStringRef) {}

inline bool LoadNoModules(const uint8_t *, uint32_t, TQStringRef &)
{
    return false;
}

inline bool LoadNoExternal(TQStringRef)
{
    return false;
}

}  // namespace fuzz
