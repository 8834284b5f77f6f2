// group, ungroup, place, remove, relayer and grab; flip, rotate and crop;
// save, compact and revert.

#include "engine/exec/card-navigation.h"
#include "engine/exec/control-flow.h"
#include "engine/exec/group-operations.h"
#include "engine/exec/image-operations.h"
#include "engine/exec/locks.h"
#include "engine/exec/message-sending.h"
#include "engine/exec/pending-operations.h"
#include "engine/objects/card/card.h"
#include "engine/objects/group/group.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-helpers.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"
#include "foundation/real-integer.h"

#include <vector>

namespace
{

// Except for kTypeImage, these are keyword ids handed to Skip with a table and a token type, so
// each must equal the id of its entry in that table. kTypeImage is compared with getType()
// instead. It happens to share the value 54 with kChunkImage, but the two belong to different
// sets.
constexpr uint16_t kOperatorAnd = 25;
constexpr uint16_t kPrepositionNewest = 21;
constexpr uint16_t kChunkImage = 54;
constexpr uint16_t kRepeatWith = 7;
constexpr uint16_t kPrepositionAs = 2;
constexpr int32_t kTypeImage = 54;

// The chunk is stored in r_chunk before it is parsed, so after a failure the caller still holds it
// and must free it. Whatever r_chunk held before is overwritten without being freed, so pass a
// member that is still null.
bool ParseChunk(TQScriptLexer &lexer, uint32_t kind, TQChunk *&r_chunk)
{
    r_chunk = new TQChunk(kind);
    return r_chunk->parse(lexer, false) == 1;
}

// Parses one or more chunks separated by "and" into a list joined through next. On failure the
// list keeps the chunks parsed so far and the one that failed, for the caller to delete.
bool ParseChunkList(TQScriptLexer &lexer, TQChunk *&r_first)
{
    // t_tail points at the link to fill next. For "button 1 and button 2" the first chunk goes
    // into r_first and t_tail moves to its next; after "and" is taken, the second chunk is stored
    // there.
    TQChunk **t_tail = &r_first;
    do
    {
        TQChunk *t_chunk = new TQChunk(kTQChunkKindObject);
        *t_tail = t_chunk;
        t_tail = &t_chunk->next;
        if (t_chunk->parse(lexer, false) != 1)
            return false;
    } while (Skip(lexer, kTQTableFactor, kTQTokenBinary, kOperatorAnd));
    return true;
}

// Tries a parse with errors suppressed; on failure the lexer is back and
// the chunk dropped.
template <typename Parse>
void Try(TQScriptLexer &lexer, Parse parse)
{
    TQScriptLexer t_saved;
    t_saved.copy(lexer);
    // The lock is a global counter, so every path through this function must reach the matching
    // decrement below. An early return would leave errors suppressed for the rest of the program.
    TQErrorLockCount += 1;
    // Looks one token ahead and puts it back. At the end of the command the parse isn't run at
    // all, so the caller's chunk stays null and the command takes its form without operands.
    TQSymbolType t_type;
    bool t_any = lexer.next(t_type) == kTQLexToken;
    if (t_any)
        lexer.backup();
    // Only the lexer is restored here. The parse callback must itself free what it allocated and
    // reset its member before it returns false.
    if (t_any && !parse())
        lexer.assign(t_saved);
    TQErrorLockCount -= 1;
    t_saved.finalize();
}

// The object of a chunk, or null with the code recorded.
TQObject *Resolve(TQExecContext &ctxt, TQChunk *chunk, uint16_t error)
{
    TQObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!chunk->getObjectAndPartId(ctxt, t_object, t_part, true) || t_object == nullptr)
    {
        ctxt.throwError(error);
        return nullptr;
    }
    return t_object;
}

// The object, which must be of the type, or null with the code recorded.
TQObject *ResolveTyped(TQExecContext &ctxt, TQChunk *chunk, uint16_t error, int32_t type, uint16_t type_error)
{
    TQObject *t_object = Resolve(ctxt, chunk, error);
    // When Resolve returns null it has already recorded its own code, so the type test is skipped
    // and type_error is not added to it.
    if (t_object != nullptr && t_object->getType() != type)
    {
        ctxt.throwError(type_error);
        return nullptr;
    }
    return t_object;
}

// Peeks for the word that starts an image chunk: Skip consumes it when it matches, and backup
// returns it so that ParseChunk can read the whole chunk from its first word.
bool ImageFollows(TQScriptLexer &lexer)
{
    if (!Skip(lexer, kTQTableFactor, kTQTokenChunk, kChunkImage))
        return false;
    lexer.backup();
    return true;
}

}  // namespace

// ---- group and ungroup ----

TQGroupCommand::~TQGroupCommand()
{
    TQChunkListDelete(m_targets);
}

// Always succeeds. If no list of chunks can be read, m_targets is null, the lexer stands where it
// was before the attempt, and exec groups the selection.
uint32_t TQGroupCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    Try(lexer, [&] {
        if (ParseChunkList(lexer, m_targets))
            return true;
        // This also sets m_targets to null, which exec relies on to choose the selection and the
        // destructor relies on to avoid freeing the list twice.
        TQChunkListDelete(m_targets);
        return false;
    });
    return 1;
}

void TQGroupCommand::exec(TQExecContext &ctxt)
{
    if (m_targets == nullptr)
        return TQInterfaceExecGroupSelection(ctxt);
    // All targets are resolved before anything is grouped, so one bad target in the list stops the
    // command with no object changed.
    std::vector<TQObjectPart> t_objects;
    for (TQChunk *t_chunk = m_targets; t_chunk != nullptr; t_chunk = t_chunk->next)
    {
        TQObjectPart t_object;
        // The type test is a range, so it depends on the numeric order of the object type
        // constants: any type numbered from group to field is accepted. A type added between them
        // would become groupable.
        if (!t_chunk->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr ||
            t_object.object->getType() < kTQObjectTypeGroup || t_object.object->getType() > kTQObjectTypeField)
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        t_objects.push_back(t_object);
    }
    TQInterfaceExecGroupObjects(ctxt, t_objects.data(), uindex_t(t_objects.size()));
}

TQUngroupCommand::~TQUngroupCommand()
{
    delete m_group;
}

// Like group, this never reports a parse error: without a readable chunk the command means the
// selection.
uint32_t TQUngroupCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    Try(lexer, [&] {
        if (ParseChunk(lexer, kTQChunkKindObject, m_group))
            return true;
        delete m_group;
        // Needed after the delete: exec reads null as "ungroup the selection", and the destructor
        // deletes m_group again.
        m_group = nullptr;
        return false;
    });
    return 1;
}

void TQUngroupCommand::exec(TQExecContext &ctxt)
{
    if (m_group == nullptr)
        return TQInterfaceExecUngroupSelection(ctxt);
    if (TQObject *t_group =
            ResolveTyped(ctxt, m_group, kTQExecErrorUngroupNoGroup, kTQObjectTypeGroup, kTQExecErrorUngroupNotAGroup))
        TQInterfaceExecUngroupObject(ctxt, static_cast<TQGroup *>(t_group));
}

// ---- place and remove ----

TQPlaceCommand::~TQPlaceCommand()
{
    // Either member may hold a chunk whose parse failed, because ParseChunk stores it first; it is
    // freed here all the same.
    delete m_group;
    delete m_card;
}

uint32_t TQPlaceCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!ParseChunk(lexer, kTQChunkKindObject, m_group))
        return Fail(lexer, kTQParseErrorPlaceBadGroup);
    // The connecting words are optional and may repeat. The loop drops them until neither test
    // matches, and a card chunk must follow.
    while (Skip(lexer, kTQTableFactor, kTQTokenPreposition, 0) || Skip(lexer, kTQTableFactor, kTQTokenOf, 0))
    {
    }
    if (!ParseChunk(lexer, kTQChunkKindObject, m_card))
        return Fail(lexer, kTQParseErrorPlaceBadCard);
    return 1;
}

void TQPlaceCommand::exec(TQExecContext &ctxt)
{
    // The group is resolved first, and the card isn't evaluated at all when that fails, so only
    // the group's error is recorded.
    TQObject *t_group =
        ResolveTyped(ctxt, m_group, kTQExecErrorPlaceNoGroup, kTQObjectTypeGroup, kTQExecErrorPlaceBadGroup);
    if (t_group == nullptr)
        return;
    if (TQObject *t_card =
            ResolveTyped(ctxt, m_card, kTQExecErrorPlaceNoCard, kTQObjectTypeCard, kTQExecErrorPlaceNotACard))
        TQInterfaceExecPlaceGroupOnCard(ctxt, static_cast<TQGroup *>(t_group), static_cast<TQCard *>(t_card));
}

TQRemoveCommand::~TQRemoveCommand()
{
    delete m_object;
    delete m_card;
}

// Three forms are read: a script of an object (m_script), all scripts (m_all), and a group from a
// card (m_card). The first two go on to the shared "from" and script list below; the group form
// returns early because a card follows its "from".
uint32_t TQRemoveCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    (void)Skip(lexer, kTQTableFactor, kTQTokenThe, 0);
    if (Skip(lexer, kTQTableFactor, kTQTokenProperty, kTQPropertyScript))
    {
        (void)Skip(lexer, kTQTableFactor, kTQTokenOf, 0);
        if (!ParseChunk(lexer, kTQChunkKindObject, m_object))
            return Fail(lexer, kTQParseErrorRemoveBadObject);
        m_script = 1;
    }
    else if (Skip(lexer, kTQTableMark, kTQTokenWord, 1))
        m_all = 1;
    else
    {
        if (!ParseChunk(lexer, kTQChunkKindObject, m_object))
            return Fail(lexer, kTQParseErrorRemoveBadObject);
        while (Skip(lexer, kTQTableFactor, kTQTokenFrom, 0))
        {
        }
        if (!ParseChunk(lexer, kTQChunkKindObject, m_card))
            return Fail(lexer, kTQParseErrorRemoveBadObject);
        return 1;
    }
    if (!Skip(lexer, kTQTableFactor, kTQTokenFrom, 0))
        return Fail(lexer, kTQParseErrorRemoveNoFrom);
    TQSymbolType t_type;
    const TQKeywordEntry *t_entry;
    // The word after "from" must be in the insert table. Its id is kept in m_list, and exec passes
    // on only whether that id is 1.
    if (lexer.next(t_type) != kTQLexToken || lexer.lookup(kTQTableInsert, t_entry) != kTQLexToken)
        return Fail(lexer, kTQParseErrorRemoveNoScriptList);
    m_list = t_entry->id;
    return 1;
}

void TQRemoveCommand::exec(TQExecContext &ctxt)
{
    // Must come before m_object is used: the form for all scripts parses no object, so m_object is
    // null in it.
    if (m_all != 0)
        return TQEngineExecRemoveAllScripts(ctxt, m_list == 1);
    TQObjectPart t_object;
    if (!m_object->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr)
    {
        ctxt.throwError(kTQExecErrorRemoveNoObject);
        return;
    }
    // The script form ends here, since it has no m_card. Past this point only the group form is
    // left, and both chunks were parsed.
    if (m_script != 0)
        return TQEngineExecRemoveScript(ctxt, t_object.object, m_list == 1);
    if (t_object.object->getType() != kTQObjectTypeGroup)
    {
        ctxt.throwError(kTQExecErrorRemoveNotAGroup);
        return;
    }
    if (TQObject *t_card =
            ResolveTyped(ctxt, m_card, kTQExecErrorRemoveNoObject, kTQObjectTypeCard, kTQExecErrorRemoveNotACard))
        TQInterfaceExecRemoveGroupFromCard(ctxt, static_cast<TQGroup *>(t_object.object), t_object.part_id,
                                           static_cast<TQCard *>(t_card));
}

// ---- relayer and grab ----

TQRelayerCommand::~TQRelayerCommand()
{
    delete m_control;
    delete m_target_object;
    delete m_target_layer;
}

// m_relation says where the control goes and m_form says what it is placed against. Naming a
// control with no relation after it is accepted and leaves both at their initial values.
uint32_t TQRelayerCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!ParseChunk(lexer, kTQChunkKindObject, m_control))
        return Fail(lexer, kTQParseErrorRelayerBadControl);
    if (Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
    {
        // The relations are numbered for this command: 1 before, 2 after, 3 front, 4 back. They
        // are not the put preposition ids, in which 1 means after and 4 means before, so the two
        // must not be interchanged.
        if (SkipWord(lexer, "front"))
            m_relation = 3;
        else if (SkipWord(lexer, "back"))
            m_relation = 4;
        else
            return Fail(lexer, kTQParseErrorRelayerNoRelation);
        if (!Skip(lexer, kTQTableFactor, kTQTokenOf, 0))
            return Fail(lexer, kTQParseErrorRelayerBadTarget);
    }
    else if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, kTQPrepositionBefore))
        m_relation = 1;
    else if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, kTQPrepositionAfter))
        m_relation = 2;
    else
        return 1;
    // The form tells exec which operand is set: 1 uses m_target_layer, 2 uses m_target_object, and
    // 3, the owner, has no operand. The words for layer and owner are tried first, and anything
    // else is parsed as an object chunk.
    if (Skip(lexer, kTQTableFactor, kTQTokenProperty, kTQPropertyLayer))
    {
        m_form = 1;
        if (lexer.parseExpression(false, true, m_target_layer) != 1)
            return Fail(lexer, kTQParseErrorRelayerBadTarget);
    }
    else if (Skip(lexer, kTQTableFactor, kTQTokenFunction, kTQFunctionOwner))
        m_form = 3;
    else
    {
        m_form = 2;
        if (!ParseChunk(lexer, kTQChunkKindObject, m_target_object))
            return Fail(lexer, kTQParseErrorRelayerBadTarget);
    }
    return 1;
}

void TQRelayerCommand::exec(TQExecContext &ctxt)
{
    TQObjectPart t_control;
    // The control is resolved before the form is looked at, so a control that can't be found is an
    // error even when no relation was given.
    if (!m_control->getObjectChecked(ctxt, t_control, true) || t_control.object == nullptr)
    {
        ctxt.throwError(kTQExecErrorRelayerNoControl);
        return;
    }
    switch (m_form)
    {
    case 1:
    {
        // A negative layer is refused rather than clamped to the bottom.
        double t_layer;
        // The layer is read as a double so that its sign can be tested before the conversion to
        // unsigned; a value such as -1 would otherwise have no unsigned equivalent.
        if (!ctxt.evalAsDouble(m_target_layer, kTQExecErrorRelayerBadLayer, t_layer))
            return;
        if (t_layer < 0)
        {
            ctxt.throwError(kTQExecErrorRelayerBadLayer);
            return;
        }
        TQRelayerToLayer(ctxt, m_relation, t_control.object, t_control.part_id, TQRealToUnsignedInteger(t_layer));
        return;
    }
    case 2:
    {
        TQObjectPart t_target;
        if (!m_target_object->getObjectChecked(ctxt, t_target, true) || t_target.object == nullptr)
        {
            ctxt.throwError(kTQExecErrorRelayerLayer);
            return;
        }
        TQRelayerRelativeTo(ctxt, m_relation, t_control.object, t_control.part_id, t_target.object,
                            t_target.part_id);
        return;
    }
    case 3:
        TQRelayerRelativeToOwner(ctxt, m_relation, t_control.object, t_control.part_id);
        return;
    default:
        return;
    }
}

TQGrabCommand::~TQGrabCommand()
{
    TQChunkListDelete(m_targets);
}

uint32_t TQGrabCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    // Unlike group, grab has no form without a target, so a failed list is a parse error here. The
    // list stays in m_targets for the destructor.
    if (!ParseChunkList(lexer, m_targets))
        return Fail(lexer, kTQParseErrorGrabBadObject);
    return 1;
}

void TQGrabCommand::exec(TQExecContext &ctxt)
{
    TQObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!m_targets->getObjectAndPartId(ctxt, t_object, t_part, true) || t_object == nullptr ||
        t_object->getType() <= 47)
    {
        ctxt.throwError(kTQExecErrorGrabNoControl);
        return;
    }
    TQInterfaceExecGrabControl(ctxt, t_object);
}

// ---- flip, rotate, crop ----

TQFlipCommand::~TQFlipCommand()
{
    delete m_image;
}

uint32_t TQFlipCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQSymbolType t_type;
    const TQKeywordEntry *t_entry;
    // A direction as the first word means the selection, and m_image stays null. Any other word is
    // put back and read as the start of an image chunk, after which the direction is required.
    if (lexer.next(t_type) == kTQLexToken)
    {
        if (lexer.lookup(kTQTableFlip, t_entry) == kTQLexToken)
        {
            m_direction = t_entry->id;
            return 1;
        }
        lexer.backup();
    }
    if (!ParseChunk(lexer, kTQChunkKindObject, m_image))
        return Fail(lexer, kTQParseErrorFlipBadImage);
    if (lexer.next(t_type) != kTQLexToken || lexer.lookup(kTQTableFlip, t_entry) != kTQLexToken)
        return Fail(lexer, kTQParseErrorFlipNoDirection);
    m_direction = t_entry->id;
    return 1;
}

void TQFlipCommand::exec(TQExecContext &ctxt)
{
    if (m_image == nullptr)
        return TQGraphicsExecFlipSelection(ctxt, m_direction == 1);
    TQObject *t_image = ResolveTyped(ctxt, m_image, kTQExecErrorFlipNoImage, kTypeImage, kTQExecErrorFlipBadImage);
    if (t_image != nullptr)
        TQGraphicsExecFlipImage(ctxt, t_image, m_direction == 1);
}

TQRotateCommand::~TQRotateCommand()
{
    delete m_angle;
    delete m_image;
}

uint32_t TQRotateCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    // The image is optional and recognised by its first word alone. In "rotate image 1 by 90" the
    // chunk is parsed and "by" dropped; in "rotate by 90" m_image stays null and 90 is the angle.
    if (ImageFollows(lexer) && !ParseChunk(lexer, kTQChunkKindObject, m_image))
        return Fail(lexer, kTQParseErrorRotateBadImage);
    (void)SkipWord(lexer, "by");
    if (lexer.parseExpression(false, true, m_angle) != 1)
        return Fail(lexer, kTQParseErrorRotateBadAngle);
    return 1;
}

void TQRotateCommand::exec(TQExecContext &ctxt)
{
    TQObject *t_image = nullptr;
    // The image is resolved only when one was named, so returning here means it was named but not
    // usable. With no image, t_image stays null and the selection is rotated below.
    if (m_image != nullptr && (t_image = ResolveTyped(ctxt, m_image, kTQExecErrorRotateBadImage, kTypeImage,
                                                      kTQExecErrorRotateBadImage)) == nullptr)
        return;
    int32_t t_angle;
    if (!ctxt.evalAsInteger(m_angle, kTQExecErrorRotateBadAngle, t_angle))
        return;
    if (m_image != nullptr)
        TQGraphicsExecRotateImage(ctxt, t_image, t_angle);
    else
        TQGraphicsExecRotateSelection(ctxt, t_angle);
}

TQCropCommand::~TQCropCommand()
{
    delete m_rectangle;
    delete m_image;
}

uint32_t TQCropCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    // If the next word doesn't start an image chunk, the rectangle is parsed at once and m_image
    // stays null, which exec tests for.
    if (ImageFollows(lexer) && !ParseChunk(lexer, kTQChunkKindObject, m_image))
        return Fail(lexer, kTQParseErrorCropBadImage);
    (void)Skip(lexer, kTQTableFactor, kTQTokenTo, 0);
    if (lexer.parseExpression(false, true, m_rectangle) != 1)
        return Fail(lexer, kTQParseErrorCropBadRectangle);
    return 1;
}

void TQCropCommand::exec(TQExecContext &ctxt)
{
    // Without an image nothing changes.
    if (m_image == nullptr)
        return;
    TQObject *t_image = ResolveTyped(ctxt, m_image, kTQExecErrorCropBadImage, kTypeImage, kTQExecErrorCropBadImage);
    if (t_image == nullptr)
        return;
    TQRectangle t_rectangle;
    // The rectangle is evaluated only once the image is known to be good, so an image error comes
    // first and the rectangle expression is then never run.
    if (ctxt.evalAsRectangle(m_rectangle, kTQExecErrorCropBadRectangle, t_rectangle))
        TQGraphicsExecCropImage(ctxt, t_image, t_rectangle);
}

// ---- save, compact, revert ----

TQSaveCommand::~TQSaveCommand()
{
    delete m_stack;
    delete m_path;
    delete m_format;
}

uint32_t TQSaveCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!ParseChunk(lexer, kTQChunkKindObject, m_stack))
        return Fail(lexer, kTQParseErrorSaveBadStack);
    // The path expression is parsed only after "as"; otherwise m_path stays null and exec calls a
    // function that takes no path.
    if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, kPrepositionAs) &&
        lexer.parseExpression(false, true, m_path) != 1)
        return Fail(lexer, kTQParseErrorSaveBadPath);
    if (Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith))
    {
        // "with newest format" sets m_newest, and "with format" followed by an expression sets
        // m_format. A command can't set both, so the order in which exec tests them doesn't
        // matter.
        if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, kPrepositionNewest))
        {
            if (!Skip(lexer, kTQTableFactor, kTQTokenFunction, kTQFunctionFormat))
                return Fail(lexer, kTQParseErrorSaveBadFormat);
            m_newest = 1;
        }
        else if (!Skip(lexer, kTQTableFactor, kTQTokenFunction, kTQFunctionFormat) ||
                 lexer.parseExpression(false, true, m_format) != 1)
            return Fail(lexer, kTQParseErrorSaveBadFormat);
    }
    return 1;
}

void TQSaveCommand::exec(TQExecContext &ctxt)
{
    TQObject *t_object =
        ResolveTyped(ctxt, m_stack, kTQExecErrorSaveNoStack, kTQObjectTypeStack, kTQExecErrorSaveNotAStack);
    if (t_object == nullptr)
        return;
    TQStack *t_stack = static_cast<TQStack *>(t_object);
    // Both start as null so that the releases at the end can tell which strings were obtained,
    // even when evaluation stops halfway.
    TQStringRef t_path = nullptr;
    TQStringRef t_format = nullptr;
    // The format is evaluated only if the path succeeded. If the format then fails, nothing is
    // saved, but the path string is still released below.
    if (ctxt.evalAsOptionalString(m_path, kTQExecErrorSaveBadPath, t_path) &&
        ctxt.evalAsOptionalString(m_format, kTQExecErrorSaveBadFormat, t_format))
    {
        // The kind of format is chosen first, then whether a path was given. "save stack 1 as x
        // with newest format" has t_path set, t_format null and m_newest 1, so it calls
        // TQInterfaceExecSaveStackAsWithNewestFormat.
        if (t_format != nullptr)
            t_path != nullptr ? TQInterfaceExecSaveStackAsWithVersion(ctxt, t_stack, t_path, t_format)
                              : TQInterfaceExecSaveStackWithVersion(ctxt, t_stack, t_format);
        else if (m_newest != 0)
            t_path != nullptr ? TQInterfaceExecSaveStackAsWithNewestFormat(ctxt, t_stack, t_path)
                              : TQInterfaceExecSaveStackWithNewestFormat(ctxt, t_stack);
        else
            t_path != nullptr ? TQInterfaceExecSaveStackAs(ctxt, t_stack, t_path) : TQInterfaceExecSaveStack(ctxt, t_stack);
    }
    if (t_path != nullptr)
        TQValueRelease(t_path);
    if (t_format != nullptr)
        TQValueRelease(t_format);
}

TQCompactCommand::~TQCompactCommand()
{
    delete m_stack;
}

uint32_t TQCompactCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (!ParseChunk(lexer, kTQChunkKindObject, m_stack))
        return Fail(lexer, kTQParseErrorCompactBadStack);
    return 1;
}

void TQCompactCommand::exec(TQExecContext &ctxt)
{
    if (TQObject *t_stack =
            ResolveTyped(ctxt, m_stack, kTQExecErrorCompactNoStack, kTQObjectTypeStack, kTQExecErrorCompactNotAStack))
        TQExecCompactStack(ctxt, static_cast<TQStack *>(t_stack));
}

TQRevertCommand::~TQRevertCommand()
{
    delete m_stack;
}

// Nothing after the command word is the plain form, which leaves m_stack null. Unlike ungroup, any
// word that follows must parse as a chunk; failing that is a parse error, not a return to the
// plain form.
uint32_t TQRevertCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return 1;
    lexer.backup();
    if (!ParseChunk(lexer, kTQChunkKindObject, m_stack))
        return Fail(lexer, kTQParseErrorRevertBadStack);
    return 1;
}

void TQRevertCommand::exec(TQExecContext &ctxt)
{
    if (m_stack == nullptr)
        return TQInterfaceExecRevert(ctxt);
    // Resolve is used without a type test, and the object is passed on as a TQObject rather than
    // cast to TQStack.
    if (TQObject *t_object = Resolve(ctxt, m_stack, kTQExecErrorSaveNoStack))
        TQInterfaceExecRevertStack(ctxt, t_object);
}
