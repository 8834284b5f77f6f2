/*
 * Keeps one process-wide table for resolving text to objects, with a fallback that fails until
 * another is set.
 */
#include "engine/runtime/object-text.h"

namespace
{

bool UnavailableResolve(TQExecContext *, TQStringRef, bool, TQObjectTextTarget &r_target)
{
    // Cleared so a reused target keeps no stale object or handle.
    r_target = TQObjectTextTarget{};
    return false;
}

const TQObjectTextSeam kDefaultSeam = {UnavailableResolve};
TQObjectTextSeam s_seam = kDefaultSeam;
bool s_installed = false;

}  // namespace

void TQObjectTextSetSeam(const TQObjectTextSeam *seam)
{
    s_seam = seam != nullptr ? *seam : kDefaultSeam;
    s_installed = seam != nullptr;
}

const TQObjectTextSeam &TQObjectTextGetSeam()
{
    return s_seam;
}

bool TQObjectTextSeamIsInstalled()
{
    return s_installed;
}
