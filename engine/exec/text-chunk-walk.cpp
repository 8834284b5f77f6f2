// The walking questions every text chunk iterator can answer by stepping
// through its chunks. Iterators that know a shortcut replace them.

#include "foundation/text-chunk.h"

uindex_t TQTextChunkIterator::countChunks()
{
    uindex_t t_count = 0;
    while (next())
        t_count++;
    return t_count;
}

bool TQTextChunkIterator::isAmongChunks(TQStringRef text)
{
    if (TQStringIsEmpty(text))
        return false;
    while (next())
        if (TQStringSubstringIsEqualTo(m_string, getChunk(), text, m_option))
            return true;
    return false;
}

uindex_t TQTextChunkIterator::chunkOffset(TQStringRef text, index_t skip, const uindex_t *limit, bool whole)
{
    for (int64_t i = -1; i < int64_t(skip); i++)
        if (!next())
            return 0;

    // Chunks are counted from the first one after those skipped.
    for (uindex_t t_count = 1;; t_count++)
    {
        if (limit != nullptr && t_count > *limit)
            return 0;
        TQRange t_chunk = getChunk();
        if (whole ? TQStringSubstringIsEqualTo(m_string, t_chunk, text, m_option) : TQStringSubstringContains(m_string, t_chunk, text, m_option))
            return t_count;
        if (!next())
            return 0;
    }
}
