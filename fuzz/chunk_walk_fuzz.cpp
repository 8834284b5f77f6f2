// Walks outside text chunk by chunk as "repeat for each" and chunk
// expressions do: lines, paragraphs, sentences, items, words, true words,
// tokens, characters, code points and code units, under outside line and
// item delimiters and the comparison options. Whatever the text, every chunk
// lies inside the text after the one before, the walk takes as many steps as
// the count says, two walks of a range agree, a chunk range narrows a mark
// to a place inside the (padded) text, and a part found among the chunks
// (the chunk offset functions) lies among them.
//
// Input: a flags byte (bits 0-3 the chunk type, bit 4 caseless, bit 5
// normalising, bit 6 the pieces are UTF-8, bit 7 pad and take the
// delimiter), the first and last chunk numbers (signed bytes), then pieces
// ended by zero bytes: the line delimiter, the item delimiter, the part to
// find, the text.
#include "fuzz/fuzz-support.h"

#include "engine/exec/strings-eval.h"
#include "engine/exec/text-chunks.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/exec-context.h"
#include "engine/script/keyword-tables.h"

using fuzz::Check;

namespace
{

// Every chunk in order inside the text; the number of chunks.
uindex_t Walk(TQExecContext &ctxt, TQStringRef text, uint32_t type, uindex_t start, uindex_t length)
{
    TQTextChunkIterator *t_iterator = TQChunksCreateIteratorInRange(ctxt, text, start, length, type);
    if (t_iterator == nullptr)
    {
        TQErrorReset();
        return 0;
    }
    // Tokens are counted from the range's start.
    uindex_t t_base = type == kTQChunkToken ? 0 : start;
    uindex_t t_count = 0;
    uindex_t t_previous_end = t_base;
    while (TQChunksIteratorStep(ctxt, t_iterator))
    {
        TQRange t_chunk = t_iterator->getChunk();
        Check(t_chunk.start >= t_previous_end, "a chunk starts before the one before it ends");
        Check(t_chunk.start + t_chunk.count <= t_base + length, "a chunk runs past the range");
        t_previous_end = t_chunk.start + t_chunk.count;
        t_count++;
        Check(t_count <= length + 1, "more chunks than code units");
    }
    delete t_iterator;
    return t_count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("chunk_walk_fuzz", size, 1 << 14) || size < 3)
        return 0;
    static const bool s_names = TQPredefinedNamesCreate();
    Check(s_names, "names not made");

    fuzz::Input t_input(data, size);
    uint8_t t_flags = t_input.Byte();
    int32_t t_first = int8_t(t_input.Byte());
    int32_t t_last = int8_t(t_input.Byte());
    bool t_utf8 = (t_flags & 0x40) != 0;
    uint32_t t_type = kTQChunkLine + (t_flags & 15) % 10;
    TQStringRef t_line = fuzz::Text(t_input.Piece(), t_utf8);
    TQStringRef t_item = fuzz::Text(t_input.Piece(), t_utf8);
    TQStringRef t_part = fuzz::Text(t_input.Piece(), t_utf8);
    TQStringRef t_text = fuzz::Text(t_input.Rest(), t_utf8);

    TQExecContext t_ctxt;
    t_ctxt.setCaseSensitive((t_flags & 0x10) == 0);
    t_ctxt.setFormSensitive((t_flags & 0x20) == 0);
    if (!TQStringIsEmpty(t_line))
        t_ctxt.setLineDelimiter(t_line);
    if (!TQStringIsEmpty(t_item))
        t_ctxt.setItemDelimiter(t_item);

    uindex_t t_length = TQStringGetLength(t_text);
    uindex_t t_walked = Walk(t_ctxt, t_text, t_type, 0, t_length);
    uindex_t t_counted = 0;
    TQChunksCount(t_ctxt, t_type, t_text, t_counted);
    Check(t_walked == t_counted, "the walk and the count disagree");
    // The second half of the text as a range, walked twice.
    Check(Walk(t_ctxt, t_text, t_type, t_length / 2, t_length - t_length / 2) ==
              Walk(t_ctxt, t_text, t_type, t_length / 2, t_length - t_length / 2),
          "two walks of one range differ");

    bool t_pad = (t_flags & 0x80) != 0;
    TQTextMark t_mark;
    t_mark.text = TQValueRetain(t_text);
    t_mark.finish = t_length;
    TQChunksNarrowMarkByRange(t_ctxt, t_type, t_first, t_last, t_pad, t_pad, false, t_mark);
    if (!t_ctxt.isFailed())
    {
        uindex_t t_now = TQStringGetLength(static_cast<TQStringRef>(t_mark.text));
        Check(t_mark.start <= t_now && t_mark.finish <= t_now, "the mark lies outside the text");
        Check(t_now == t_length + t_mark.added, "padding and the text's growth disagree");
    }
    TQTextMarkClear(t_mark);

    // Characters have no offset function of their own.
    if (t_type != kTQChunkChar)
    {
        uint32_t t_skip = uint8_t(t_first), t_offset = 0;
        TQStringsEvalChunkOffset(t_ctxt, t_type, t_part, t_text, t_skip, t_offset);
        Check(t_offset == 0 || (!t_ctxt.isFailed() && t_offset <= t_counted), "an offset beyond the chunks");
        bool t_among = false;
        TQStringsEvalIsAmongChunks(t_ctxt, t_type, t_part, t_text, t_among);
    }

    TQValueRelease(t_text);
    TQValueRelease(t_part);
    TQValueRelease(t_item);
    TQValueRelease(t_line);
    return fuzz::Finish();
}
