// Importing a sound file as an audio clip of the default stack.

#include "engine/exec/audio-clip-operations.h"

#include "engine/exec/image-operations.h"
#include "engine/objects/audio-clip.h"
#include "engine/objects/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/system-interface.h"
#include "engine/script/exec-context.h"

#include <new>

void TQInterfaceExecImportAudioClip(TQExecContext &ctxt, TQStringRef path)
{
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return ctxt.throwError(kTQExecErrorImportOpen);
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack == nullptr || t_stack->getCantModify())
        return ctxt.throwError(kTQExecErrorImportCantModify);
    TQFileHandle *t_file = TQSystemOpenFile(path, kTQSystemOpenModeRead, true, false, 0);
    if (t_file == nullptr)
        return ctxt.throwError(kTQExecErrorImportOpen);
    TQAudioClip *t_clip = new (std::nothrow) TQAudioClip;
    bool t_ok = t_clip != nullptr && t_clip->importSound(t_file, path);
    t_file->close();
    if (!t_ok)
    {
        delete t_clip;
        return ctxt.throwError(kTQExecErrorImportDecode);
    }
    t_stack->appendAudioClip(t_clip);
}
