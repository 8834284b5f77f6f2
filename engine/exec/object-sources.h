// Objects named by text, and the uuid function's forms.
#pragma once

#include "engine/objects/object/chunk-objects.h"
#include "foundation/value.h"

class TQExecContext;

// Reads the value's text as one object chunk (through the object-text seam)
// in a context of default settings, recording no errors. The object is found
// only when the chunk parses (with strict, only when it uses up the text);
// r_parsed tells whether the chunk parsed.
void TQEngineParseObjectString(TQValueRef text, bool strict, TQObjectPart &r_object, bool &r_parsed);
// The object the text names; kTQExecErrorChunkBadControl when it names none.
void TQEngineResolveObjectString(TQExecContext &ctxt, TQValueRef text, TQObjectPart &r_object);

// A version-4 UUID as 36 lower-case characters; kTQExecErrorUuidNoRandomData
// without random data.
void TQEngineEvalRandomUuid(TQExecContext &ctxt, TQStringRef &r_text);
// Name-based UUIDs (version 3 by MD5, version 5 by SHA-1) of a namespace UUID
// text and a name; kTQExecErrorUuidNamespaceNotUuid when the namespace is no
// UUID text.
void TQEngineEvalMd5Uuid(TQExecContext &ctxt, TQStringRef namespace_id, TQStringRef name, TQStringRef &r_text);
void TQEngineEvalSha1Uuid(TQExecContext &ctxt, TQStringRef namespace_id, TQStringRef name, TQStringRef &r_text);
