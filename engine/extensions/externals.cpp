#include "engine/extensions/externals.h"

#include "engine/objects/storage/capsule.h"

namespace
{

bool AddCapsuleExternal(TQStringRef path)
{
    return TQExternalListAdd(nullptr, path);
}

}  // namespace

bool TQExternalListAdd(TQExternalList *, TQStringRef)
{
    return false;
}

void TQExternalsInstallCapsuleLoader()
{
    TQCapsuleSetExternalLoader(AddCapsuleExternal);
}
