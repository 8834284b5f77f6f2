/*
 * Turns text into objects and makes the texts of UUIDs. An object string is resolved in a private
 * context, and the caller that wants an error for an unresolved one goes through
 * TQEngineResolveObjectString. The UUID functions build a binary UUID first and share one
 * formatting step; the name-based ones parse their namespace before that and stop if it is no
 * UUID.
 */
#include "engine/exec/object-sources.h"

#include "engine/runtime/object-text.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "foundation/string.h"
#include "foundation/uuid.h"

namespace
{

constexpr uindex_t kUuidTextLength = 36;

void Finish(TQExecContext &ctxt, const TQUUID &uuid, TQStringRef &r_text)
{
    // One char beyond the 36 holds the terminator that the C string creation below relies on.
    char t_text[kUuidTextLength + 1];
    TQUUIDFormat(uuid, t_text);
    if (!TQStringCreateWithCString(t_text, r_text))
        ctxt.status = kTQExecStatusError;
}

// The namespace text as a UUID; kTQExecErrorUuidNamespaceNotUuid when it is
// none.
bool ParseNamespace(TQExecContext &ctxt, TQStringRef text, TQUUID &r_uuid)
{
    char t_chars[kUuidTextLength + 1];
    // The length is tested before the copy because the buffer holds exactly 36 characters and a
    // terminator.
    if (TQStringGetLength(text) == kUuidTextLength)
    {
        TQStringGetNativeChars(text, TQRange{0, kUuidTextLength}, reinterpret_cast<char_t *>(t_chars));
        t_chars[kUuidTextLength] = '\0';
        if (TQUUIDParse(t_chars, r_uuid))
            return true;
    }
    ctxt.throwError(kTQExecErrorUuidNamespaceNotUuid);
    return false;
}

}  // namespace

void TQEngineParseObjectString(TQValueRef text, bool strict, TQObjectPart &r_object, bool &r_parsed)
{
    // Both results are set before the first return, so a value without a text form gives no object
    // and false.
    r_object = TQObjectPart{};
    r_parsed = false;
    // A fresh context keeps a failed conversion away from the status of the caller's context.
    TQExecContext t_ctxt;
    TQStringRef t_text = nullptr;
    if (!t_ctxt.convertToString(text, t_text))
        return;
    TQObjectTextTarget t_target;
    if (TQObjectTextGetSeam().resolve(nullptr, t_text, strict, t_target))
        r_object = TQObjectPart{t_target.object, t_target.part_id};
    r_parsed = t_target.parsed;
    TQValueRelease(t_text);
}

void TQEngineResolveObjectString(TQExecContext &ctxt, TQValueRef text, TQObjectPart &r_object)
{
    bool t_parsed;
    TQEngineParseObjectString(text, true, r_object, t_parsed);
    // t_parsed is not looked at: a chunk that parses but finds no object is an error too.
    if (r_object.object == nullptr)
        ctxt.throwError(kTQExecErrorChunkBadControl);
}

void TQEngineEvalRandomUuid(TQExecContext &ctxt, TQStringRef &r_text)
{
    TQUUID t_uuid;
    if (!TQUUIDMakeRandom(t_uuid))
    {
        ctxt.throwError(kTQExecErrorUuidNoRandomData);
        return;
    }
    Finish(ctxt, t_uuid, r_text);
}

void TQEngineEvalMd5Uuid(TQExecContext &ctxt, TQStringRef namespace_id, TQStringRef name, TQStringRef &r_text)
{
    TQUUID t_namespace;
    if (!ParseNamespace(ctxt, namespace_id, t_namespace))
        return;
    TQUUID t_uuid;
    TQUUIDMakeFromNameMD5(t_namespace, name, t_uuid);
    Finish(ctxt, t_uuid, r_text);
}

void TQEngineEvalSha1Uuid(TQExecContext &ctxt, TQStringRef namespace_id, TQStringRef name, TQStringRef &r_text)
{
    TQUUID t_namespace;
    if (!ParseNamespace(ctxt, namespace_id, t_namespace))
        return;
    TQUUID t_uuid;
    TQUUIDMakeFromNameSHA1(t_namespace, name, t_uuid);
    Finish(ctxt, t_uuid, r_text);
}
