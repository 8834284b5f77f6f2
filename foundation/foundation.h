// The foundation library: reference-counted values, text and types.
#pragma once

#include "foundation/value.h"
#include "foundation/memory.h"
#include "foundation/string.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/error.h"
#include "foundation/typeinfo.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/list.h"
#include "foundation/set.h"
#include "foundation/properlist.h"
