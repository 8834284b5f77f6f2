// Imports outside bytes as an EPS file: whatever they hold, the structuring
// comments are read without going past the data, the PostScript stays
// terminated, every page offset lies inside it, and the object's record
// writes and reads back the same.
#include "engine/objects/eps-palette-magnifier/eps.h"
#include "engine/runtime/file-handles.h"
#include "fuzz/fuzz-support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("eps_import_fuzz", size, 65536))
        return 0;
    TQEPS *t_eps = new TQEPS;
    TQMemoryFileHandle t_file(data, uint32_t(size));
    if (t_eps->importFile(TQSTR("folder/picture.eps"), &t_file))
    {
        uint32_t t_size = t_eps->getPostScriptSize();
        fuzz::Check(t_size <= size, "PostScript grew");
        fuzz::Check(t_eps->getPostScript()[t_size] == 0, "PostScript not terminated");
        for (uint16_t i = 0; i < t_eps->getPageCount(); i++)
            fuzz::Check(t_eps->getPageOffsets()[i] <= t_size, "page offset outside the PostScript");
        TQMemoryFileHandle t_record;
        fuzz::Check(t_eps->saveRecord(&t_record, nullptr, false, 8100) == 0, "record does not write");
        // Past the tag, as a stack file's reader takes it.
        const uint8_t *t_bytes = static_cast<const uint8_t *>(t_record.getNativeHandle());
        TQMemoryFileHandle t_back(t_bytes + 1, uint32_t(t_record.getSize() - 1));
        TQEPS t_read;
        fuzz::Check(t_read.loadRecord(&t_back, 8100) == 0, "record does not read back");
        fuzz::Check(t_read.getPostScriptSize() == t_size && t_read.getPageCount() == t_eps->getPageCount(),
                    "record read back differs");
    }
    delete t_eps;
    return fuzz::Finish();
}
