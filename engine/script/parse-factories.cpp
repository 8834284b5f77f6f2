#include "engine/script/parse-factories.h"

#include "engine/script/function.h"

TQParseFactories g_parse_factories = {TQFunctionCreate, nullptr};
