// The tests build modules with the module writer's builder.
#pragma once

#include "tools/module-writer/module-builder.h"

namespace vmtest
{
using namespace kxwriter;
}  // namespace vmtest
