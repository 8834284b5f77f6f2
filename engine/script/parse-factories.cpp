#include "engine/script/parse-factories.h"

#include "engine/syntax/function.h"

TQParseFactories g_parse_factories = {TQFunctionCreate, nullptr};
