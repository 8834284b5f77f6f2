/*
 * Turns a legacy card stack file into a stack object and opens it in the default window mode. A
 * refused disk permission reports the same error as a file that will not open.
 */
#include "engine/exec/stack-import-operations.h"

#include "engine/exec/image-operations.h"
#include "engine/objects/hypercard/hypercard-import.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/system-interface.h"
#include "engine/script/exec-context.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"

void TQInterfaceExecImportStack(TQExecContext &ctxt, TQStringRef path)
{
    if (!TQExecContextCheckSecurityDisk(ctxt))
        return ctxt.throwError(kTQExecErrorImportCannotOpen);
    TQFileHandle *t_file = TQSystemOpenFile(path, kTQSystemOpenModeRead, true, false, 0);
    if (t_file == nullptr)
        return ctxt.throwError(kTQExecErrorImportCannotOpen);
    char *t_path = nullptr;
    TQStack *t_stack = nullptr;
    // A path that does not convert gets status 2 and leaves t_stack null, so it ends in the decode
    // error below. The file is closed before that test, on success and failure alike.
    uint32_t t_status = TQStringConvertToCString(path, t_path) ? TQHyperCardImport(t_path, t_file, t_stack) : 2;
    TQMemoryDeallocate(t_path);
    t_file->close();
    if (t_status != 0 || t_stack == nullptr)
        return ctxt.throwError(kTQExecErrorImportCannotDecode);
    (void)t_stack->openInMode(kTQWindowModeDefault);
}
