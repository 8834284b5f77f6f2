// What the movie back end's targets share: the child's output arriving in
// two pieces, as a pipe may cut it anywhere.
#pragma once

#include "platform/linux/media-player.h"

#include <cstddef>
#include <cstdint>

namespace fuzz
{

// The first byte says where the cut falls in the bytes after it; take is
// called after each piece, as the reader's lines grow.
template <typename Take>
inline void FeedInTwoPieces(TQMediaAnswerReader &x_reader, const uint8_t *data, size_t size, Take take)
{
    const char *t_bytes = reinterpret_cast<const char *>(data) + 1;
    size_t t_count = size - 1;
    size_t t_cut = t_count == 0 ? 0 : data[0] % (t_count + 1);
    x_reader.feed(t_bytes, t_cut);
    take();
    x_reader.feed(t_bytes + t_cut, t_count - t_cut);
    take();
}

}  // namespace fuzz
