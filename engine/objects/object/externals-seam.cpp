#include "engine/objects/object/externals-seam.h"

namespace
{

const TQExternalsSeam *s_seam = nullptr;

}  // namespace

void TQObjectsSetExternalsSeam(const TQExternalsSeam *seam)
{
    s_seam = seam;
}

const TQExternalsSeam *TQObjectsGetExternalsSeam()
{
    return s_seam;
}
