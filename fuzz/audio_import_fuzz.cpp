// Imports outside bytes as a sound file and reads them as an audio clip's
// record. Whatever the bytes, the samples stay inside the input, conversion
// for the output keeps their count, and an imported clip's record writes,
// reads back and writes again to the same bytes (a µ-law clip's the same
// after its expansion).
#include "engine/objects/media/audio-clip.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/stackfile-stream.h"
#include "fuzz/fuzz-support.h"

#include <cstring>

namespace
{

void SaveTo(TQAudioClip &clip, TQMemoryFileHandle &r_record)
{
    fuzz::Check(clip.saveRecord(&r_record, nullptr, false, 8100) == 0, "record does not write");
}

const uint8_t *BytesOf(TQMemoryFileHandle &handle)
{
    return static_cast<const uint8_t *>(handle.getNativeHandle());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("audio_import_fuzz", size, 65536))
        return 0;
    TQStreamByteSwap = true;

    TQAudioClip t_clip;
    TQMemoryFileHandle t_file(data, uint32_t(size));
    if (t_clip.importSound(&t_file, TQSTR("folder/sound.snd")))
    {
        uint32_t t_size = t_clip.getSamples().size;
        fuzz::Check(t_size <= size, "samples grew");
        TQMemoryFileHandle t_before;
        SaveTo(t_clip, t_before);
        // Only the µ-law expansion makes a buffer of its own, and the record
        // gets the original back; the other conversions are in place.
        bool t_mu_law = t_clip.getSamples().format == kTQAudioFormatMuLaw;
        (void)t_clip.prepareToPlay();
        fuzz::Check(t_clip.getSamples().size == t_size, "conversion changed the sample count");
        TQMemoryFileHandle t_after;
        SaveTo(t_clip, t_after);
        fuzz::Check(!t_mu_law || (t_before.getSize() == t_after.getSize() &&
                                   memcmp(BytesOf(t_before), BytesOf(t_after), t_after.getSize()) == 0),
                    "saving after the µ-law expansion changed the record");

        TQAudioClip t_read;
        TQMemoryFileHandle t_input(BytesOf(t_after) + 1, uint32_t(t_after.getSize() - 1));
        fuzz::Check(t_read.loadRecord(&t_input, 8100) == 0, "own record does not read");
        TQMemoryFileHandle t_again;
        SaveTo(t_read, t_again);
        fuzz::Check(t_again.getSize() == t_after.getSize() &&
                        memcmp(BytesOf(t_again), BytesOf(t_after), t_after.getSize()) == 0,
                    "record changed on the way back");
    }

    // The same bytes as a record (without its tag).
    TQAudioClip t_record_clip;
    TQMemoryFileHandle t_record(data, uint32_t(size));
    if (t_record_clip.loadRecord(&t_record, 8100) == 0)
        fuzz::Check(t_record_clip.getSamples().size <= size, "record samples beyond the input");
    return fuzz::Finish();
}
