// The object steps of chunk resolution over the object layer as it stands.
// Where the layer has no lookup yet (the engine's interface handles, the ring
// of open stacks, substacks, cards, backgrounds and clips) a step records the
// error of an object not found, so a script that names such an object fails
// through its context instead of reaching the wrong object.
#include "engine/exec/chunk-objects.h"

#include "engine/objects/object.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "foundation/name.h"

namespace
{

void Found(TQObject *object, uint32_t part_id, TQObjectPart &r_object)
{
    r_object.object = object;
    r_object.part_id = part_id;
}

void NotFound(TQExecContext &ctxt, uint16_t code, TQObjectPart &r_object)
{
    r_object = TQObjectPart();
    ctxt.throwError(code);
}

void FromHandle(TQExecContext &ctxt, TQObjectHandle *handle, TQObjectPart &r_object)
{
    if (handle == nullptr || !handle->isValid())
        NotFound(ctxt, kTQExecErrorNoSourceObject, r_object);
    else
        Found(handle->get(), 0, r_object);
}

bool IsNamed(TQObject *object, TQStringRef name)
{
    TQNameRef t_name = object != nullptr ? object->getName() : nullptr;
    return t_name != nullptr && TQStringIsEqualTo(TQNameGetString(t_name), name, kTQStringCompareCaseless);
}

}  // namespace

// The engine holds none of these handles yet (selection list, top, click and
// mouse stacks, click, found and active fields, active image, the mouse
// control, key focus, the ring of open stacks): each source is empty.
void TQChunkGetSelectedObject(TQExecContext &ctxt, TQObjectPart &r_object) { FromHandle(ctxt, nullptr, r_object); }
void TQChunkGetTopStack(TQExecContext &ctxt, TQObjectPart &r_object) { FromHandle(ctxt, nullptr, r_object); }
void TQChunkGetClickStack(TQExecContext &ctxt, TQObjectPart &r_object) { FromHandle(ctxt, nullptr, r_object); }
void TQChunkGetMouseStack(TQExecContext &ctxt, TQObjectPart &r_object) { FromHandle(ctxt, nullptr, r_object); }
void TQChunkGetClickField(TQExecContext &ctxt, TQObjectPart &r_object) { FromHandle(ctxt, nullptr, r_object); }
void TQChunkGetFoundField(TQExecContext &ctxt, TQObjectPart &r_object) { FromHandle(ctxt, nullptr, r_object); }
void TQChunkGetSelectedField(TQExecContext &ctxt, TQObjectPart &r_object) { FromHandle(ctxt, nullptr, r_object); }
void TQChunkGetSelectedImage(TQExecContext &ctxt, TQObjectPart &r_object) { FromHandle(ctxt, nullptr, r_object); }
void TQChunkGetMouseControl(TQExecContext &ctxt, TQObjectPart &r_object) { FromHandle(ctxt, nullptr, r_object); }
void TQChunkGetFocusedObject(TQExecContext &ctxt, TQObjectPart &r_object) { FromHandle(ctxt, nullptr, r_object); }
void TQChunkGetHelpStack(TQExecContext &ctxt, TQObjectPart &r_object) { FromHandle(ctxt, nullptr, r_object); }
void TQChunkGetFirstStack(TQExecContext &ctxt, TQObjectPart &r_object) { FromHandle(ctxt, nullptr, r_object); }

void TQChunkGetDefaultStack(TQExecContext &ctxt, TQObjectPart &r_object)
{
    if (g_default_stack == nullptr || !g_default_stack->isValid())
        NotFound(ctxt, kTQExecErrorNoSuchStack, r_object);
    else
        Found(g_default_stack->get(), 0, r_object);
}

// Only the stack searched from can match: its substacks and the other open
// stacks are not reachable from the object layer yet.
void TQChunkGetStackByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, TQStringRef name,
                           TQObjectPart &r_object)
{
    if (IsNamed(stack, name))
        Found(stack, part_id, r_object);
    else
        NotFound(ctxt, kTQExecErrorNoSuchStack, r_object);
}

// Stacks have no alternate id yet.
void TQChunkGetStackById(TQExecContext &ctxt, TQObject *, uint32_t, uint32_t, TQObjectPart &r_object)
{
    NotFound(ctxt, kTQExecErrorNoSuchStack, r_object);
}

void TQChunkGetSubstackByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, TQStringRef name,
                              TQObjectPart &r_object)
{
    TQChunkGetStackByName(ctxt, stack, part_id, name, r_object);
}

void TQChunkGetSubstackById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t id,
                            TQObjectPart &r_object)
{
    TQChunkGetStackById(ctxt, stack, part_id, id, r_object);
}

// Stacks hold no clips, backgrounds or cards yet.
void TQChunkGetAudioClipByOrdinal(TQExecContext &ctxt, TQObject *, uint32_t, uint32_t, TQObjectPart &r_object)
{
    NotFound(ctxt, kTQExecErrorNoSuchControl, r_object);
}
void TQChunkGetAudioClipById(TQExecContext &ctxt, TQObject *, uint32_t, uint32_t, TQObjectPart &r_object)
{
    NotFound(ctxt, kTQExecErrorNoSuchControl, r_object);
}
void TQChunkGetAudioClipByName(TQExecContext &ctxt, TQObject *, uint32_t, TQStringRef, TQObjectPart &r_object)
{
    NotFound(ctxt, kTQExecErrorNoSuchControl, r_object);
}
void TQChunkGetVideoClipByOrdinal(TQExecContext &ctxt, TQObject *, uint32_t, uint32_t, TQObjectPart &r_object)
{
    NotFound(ctxt, kTQExecErrorNoSuchControl, r_object);
}
void TQChunkGetVideoClipById(TQExecContext &ctxt, TQObject *, uint32_t, uint32_t, TQObjectPart &r_object)
{
    NotFound(ctxt, kTQExecErrorNoSuchControl, r_object);
}
void TQChunkGetVideoClipByName(TQExecContext &ctxt, TQObject *, uint32_t, TQStringRef, TQObjectPart &r_object)
{
    NotFound(ctxt, kTQExecErrorNoSuchControl, r_object);
}
void TQChunkGetBackgroundByOrdinal(TQExecContext &ctxt, TQObject *, uint32_t, uint32_t, TQObjectPart &r_object)
{
    NotFound(ctxt, kTQExecErrorNoSuchBackground, r_object);
}
void TQChunkGetBackgroundById(TQExecContext &ctxt, TQObject *, uint32_t, uint32_t, TQObjectPart &r_object)
{
    NotFound(ctxt, kTQExecErrorNoSuchBackground, r_object);
}
void TQChunkGetBackgroundByName(TQExecContext &ctxt, TQObject *, uint32_t, TQStringRef, TQObjectPart &r_object)
{
    NotFound(ctxt, kTQExecErrorNoSuchBackground, r_object);
}
void TQChunkGetCardByOrdinal(TQExecContext &ctxt, TQObject *, uint32_t, uint32_t, bool, TQObjectPart &r_object)
{
    NotFound(ctxt, kTQExecErrorNoSuchCard, r_object);
}

bool TQInterfaceIsStackText(TQStringRef text)
{
    uindex_t t_length = TQStringGetLength(text);
    TQStringRef t_legacy = nullptr;
    if (TQStringCreateWithCString("# Quintora ", t_legacy))
    {
        bool t_has = TQStringContains(text, t_legacy, kTQStringCompareExact);
        TQValueRelease(t_legacy);
        if (t_has)
            return true;
    }
    if (t_length > 8 && TQStringBeginsWithCString(text, "KWEX", kTQStringCompareExact))
        return true;
    // A script-only stack saved with a byte-order mark, as native bytes.
    if (t_length > 12 && TQStringBeginsWithCString(text, "\xEF\xBB\xBFscript \"", kTQStringCompareExact))
        return true;
    TQScriptLexer t_lexer;
    TQErrorLockCount += 1;
    bool t_script = false;
    if (t_lexer.initWithString(text))
    {
        TQSymbolType t_type;
        const TQKeywordEntry *t_entry;
        if (t_lexer.next(t_type) == kTQLexToken && t_type == kTQSymbolIdentifier &&
            t_lexer.lookupFactor(t_entry) == kTQLexToken && t_entry->token_type == kTQTokenProperty &&
            t_lexer.tokenEquals("script") && t_lexer.next(t_type) == kTQLexToken && t_type == kTQSymbolLiteral)
        {
            TQLexResult t_read = t_lexer.next(t_type);
            t_script = t_read == kTQLexEndOfLine || t_read == kTQLexEndOfScript;
        }
    }
    TQErrorLockCount -= 1;
    t_lexer.finalize();
    return t_script;
}
