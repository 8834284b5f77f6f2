/*
 * Defines the one shared factory table, with every entry initially null.
 */
#include "engine/script/parse-factories.h"

TQParseFactories g_parse_factories = {};
