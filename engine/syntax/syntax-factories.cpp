/*
 * Connects the parser's global factory table to the syntax classes, filling it as a whole on
 * install and clearing it on removal.
 */
#include "engine/syntax/syntax-factories.h"

#include "engine/script/parse-factories.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/function.h"
#include "engine/syntax/operator.h"
#include "engine/syntax/property.h"
#include "engine/syntax/statement-factory.h"

#include <new>

namespace
{

uint16_t PropertyFailure(const TQExpression *node)
{
    // The cast gives null for a null node or one of another class, and both then read as no
    // failure.
    const TQProperty *t_property = dynamic_cast<const TQProperty *>(node);
    return t_property != nullptr ? t_property->getParseFailure() : 0;
}

// The parser meets a chunk at its first word, which may name an object.
TQExpression *ObjectChunkCreate()
{
    return new (std::nothrow) TQChunk(kTQChunkKindObject);
}

}  // namespace

void TQSyntaxInstallFactories()
{
    // Filled by position, so the order here must follow the members of the table's struct.
    g_parse_factories = {TQFunctionCreate, TQPropertyCreate, PropertyFailure, TQStatementCreate, TQOperatorCreate,
                         ObjectChunkCreate};
}

void TQSyntaxRemoveFactories()
{
    g_parse_factories = {};
}
