// create and clone; delete, cut, copy and paste.

#include "engine/exec/field-clipboard.h"
#include "engine/exec/files.h"
#include "engine/exec/network.h"
#include "engine/exec/object-clipboard.h"
#include "engine/exec/object-creation.h"
#include "engine/exec/object-text.h"
#include "engine/exec/pending-operations.h"
#include "engine/exec/selection.h"
#include "engine/exec/text-chunks.h"
#include "engine/objects/group/group.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-helpers.h"
#include "engine/script/variable.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"
#include "foundation/memory.h"

namespace
{

constexpr uint16_t kMiscOnly = 32;
constexpr uint16_t kRepeatWith = 7;
constexpr uint16_t kPrepositionAs = 2;
constexpr uint16_t kOperatorAnd = 25;
constexpr uint32_t kTypeAlias = 32;
constexpr uint32_t kTypeStack = 41;
constexpr uint32_t kTypeCard = 46;
constexpr uint32_t kTypeGroup = 48;
constexpr uint32_t kTypeWidget = 59;

constexpr uint8_t kFlagFolder = 1;
constexpr uint8_t kFlagVisible = 2;
constexpr uint8_t kFlagAlias = 4;
constexpr uint8_t kFlagScriptOnly = 8;

bool IsCreatable(uint32_t id)
{
    return id == 41 || id == 45 || id == 46 || id == 48 || (id >= 50 && id <= 56) || id == 59 || id == 60;
}

// Chunks joined by "and"; false leaves what was read in r_first.
bool ParseChunkList(TQScriptLexer &lexer, uint32_t kind, TQChunk *&r_first)
{
    TQChunk **t_tail = &r_first;
    do
    {
        TQChunk *t_chunk = new TQChunk(kind);
        *t_tail = t_chunk;
        t_tail = &t_chunk->next;
        if (t_chunk->parse(lexer, false) != 1)
            return false;
    } while (Skip(lexer, kTQTableFactor, kTQTokenBinary, kOperatorAnd));
    return true;
}

// A speculative chunk list: nothing recorded; on failure the lexer is back
// where it was and the list empty.
void TryChunkList(TQScriptLexer &lexer, uint32_t kind, TQChunk *&r_first)
{
    TQScriptLexer t_saved;
    t_saved.copy(lexer);
    TQErrorLockCount += 1;
    TQSymbolType t_type;
    bool t_any = lexer.next(t_type) == kTQLexToken;
    if (t_any)
        lexer.backup();
    if (t_any && !ParseChunkList(lexer, kind, r_first))
    {
        TQChunkListDelete(r_first);
        lexer.assign(t_saved);
    }
    TQErrorLockCount -= 1;
    t_saved.finalize();
}

// The container's object (null without a container); false, with
// kTQExecErrorCreateBadContainer, when it is not of either type.
bool Container(TQExecContext &ctxt, TQChunk *chunk, uint32_t type_a, uint32_t type_b, TQObject *&r_object)
{
    r_object = nullptr;
    if (chunk == nullptr)
        return true;
    TQObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!chunk->getObjectAndPartId(ctxt, t_object, t_part, true) || t_object == nullptr ||
        (uint32_t(t_object->getType()) != type_a && uint32_t(t_object->getType()) != type_b))
    {
        ctxt.throwError(kTQExecErrorCreateBadContainer);
        return false;
    }
    r_object = t_object;
    return true;
}

// The objects or text ranges of a chunk list, grown one at a time
// (kTQExecErrorOutOfMemory when memory runs out).
template <typename Element>
class GrowingList
{
public:
    GrowingList() = default;
    GrowingList(const GrowingList &) = delete;
    GrowingList &operator=(const GrowingList &) = delete;
    ~GrowingList() { TQMemoryDeallocate(m_elements); }

    bool add(TQExecContext &ctxt, const Element &element)
    {
        if (m_count == m_capacity)
        {
            void *t_block = m_elements;
            uindex_t t_capacity = m_capacity;
            if (!TQMemoryResizeZeroedArray(m_capacity == 0 ? 4 : m_capacity * 2, sizeof(Element), t_block,
                                           t_capacity))
            {
                ctxt.throwError(kTQExecErrorOutOfMemory);
                return false;
            }
            m_elements = static_cast<Element *>(t_block);
            m_capacity = t_capacity;
        }
        m_elements[m_count++] = element;
        return true;
    }
    const Element *get() const { return m_elements; }
    uint32_t count() const { return uint32_t(m_count); }

private:
    Element *m_elements = nullptr;
    uindex_t m_count = 0;
    uindex_t m_capacity = 0;
};

using ObjectList = GrowingList<TQObjectPart>;

}  // namespace

// ---- create ----

TQCreateCommand::~TQCreateCommand()
{
    delete m_name;
    delete m_target;
    delete m_kind;
    delete m_container;
}

uint32_t TQCreateCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (Skip(lexer, kTQTableFactor, kTQTokenProperty, kTQPropertyInvisible))
        m_flags &= uint8_t(~kFlagVisible);
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return Fail(lexer, kTQParseErrorCreateNothing);
    const TQKeywordEntry *t_entry;
    if (lexer.lookup(kTQTableFactor, t_entry) != kTQLexToken)
        return Fail(lexer, kTQParseErrorCreateBadWord);
    if (t_entry->token_type == kTQTokenChunk)
    {
        if (t_entry->id == kTypeAlias)
            m_flags |= kFlagAlias;
        else if (IsCreatable(t_entry->id))
            m_type = t_entry->id;
        else
            return Fail(lexer, kTQParseErrorCreateBadType);
    }
    else if (t_entry->token_type == kTQTokenProperty && t_entry->id == kTQPropertyScript)
    {
        if (!Skip(lexer, kTQTableOptions, kTQTokenWord, kMiscOnly) ||
            !Skip(lexer, kTQTableFactor, kTQTokenChunk, kTypeStack))
            return Fail(lexer, kTQParseErrorCreateBadType);
        m_flags |= kFlagScriptOnly;
        m_type = kTypeStack;
    }
    else if (t_entry->token_type == kTQTokenProperty && t_entry->id == kTQPropertyDefaultFolder)
        m_flags |= kFlagFolder;
    else
        return Fail(lexer, kTQParseErrorCreateBadWord);

    TQScriptLexer t_saved;
    t_saved.copy(lexer);
    TQErrorLockCount += 1;
    bool t_named = lexer.parseExpression(false, true, m_name) == 1;
    TQErrorLockCount -= 1;
    if (!t_named)
    {
        delete m_name;
        m_name = nullptr;
        lexer.assign(t_saved);
    }
    t_saved.finalize();
    if (!t_named && (m_flags & (kFlagFolder | kFlagAlias)) != 0)
        return Fail(lexer, kTQParseErrorCreateNoPath);
    if ((m_flags & kFlagAlias) != 0)
    {
        if (!Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
            return Fail(lexer, kTQParseErrorCreateAliasNoTo);
        (void)Skip(lexer, kTQTableThere, kTQTokenWord, 0);
        if (lexer.parseExpression(false, true, m_target) != 1)
            return Fail(lexer, kTQParseErrorCreateBadAliasTarget);
        return 1;
    }
    if (m_type == kTypeWidget &&
        (!Skip(lexer, kTQTableFactor, kTQTokenPreposition, kPrepositionAs) ||
         lexer.parseExpression(false, true, m_kind) != 1))
        return Fail(lexer, kTQParseErrorCreateBadType);
    if (Skip(lexer, kTQTableFactor, kTQTokenIn, 0) ||
        (m_type == kTypeStack && Skip(lexer, kTQTableRepeat, kTQTokenWord, kRepeatWith)))
    {
        if ((m_flags & kFlagScriptOnly) != 0)
            return Fail(lexer, kTQParseErrorCreateBadType);
        m_container = new TQChunk(kTQChunkKindObject);
        if (m_container->parse(lexer, false) != 1)
            return Fail(lexer, kTQParseErrorBadContainer);
    }
    return 1;
}

void TQCreateCommand::exec(TQExecContext &ctxt)
{
    if ((m_flags & kFlagFolder) != 0 || (m_flags & kFlagAlias) != 0)
    {
        bool t_alias = (m_flags & kFlagAlias) != 0;
        TQStringRef t_path;
        if (!ctxt.evalAsString(m_name, t_alias ? kTQExecErrorCreateBadAliasPath : kTQExecErrorCreateBadName, t_path))
            return;
        if (!t_alias)
        {
            TQFilesExecCreateFolder(ctxt, t_path);
            TQValueRelease(t_path);
            return;
        }
        TQStringRef t_target;
        if (ctxt.evalAsString(m_target, kTQExecErrorCreateBadName, t_target))
        {
            TQFilesExecCreateAlias(ctxt, t_path, t_target);
            TQValueRelease(t_target);
        }
        TQValueRelease(t_path);
        return;
    }
    TQStringRef t_name = nullptr;
    if (!ctxt.evalAsOptionalString(m_name, kTQExecErrorCreateBadName, t_name))
        return;
    execCreate(ctxt, t_name);
    if (t_name != nullptr)
        TQValueRelease(t_name);
}

void TQCreateCommand::execCreate(TQExecContext &ctxt, TQStringRef name)
{
    bool t_invisible = (m_flags & kFlagVisible) == 0;
    if ((m_flags & kFlagScriptOnly) != 0)
        return TQInterfaceExecCreateScriptOnlyStack(ctxt, name);
    TQObject *t_container = nullptr;
    switch (m_type)
    {
    case kTypeCard:
        if (Container(ctxt, m_container, kTypeStack, kTypeStack, t_container))
            TQInterfaceExecCreateCard(ctxt, name, static_cast<TQStack *>(t_container), t_invisible);
        return;
    case kTypeWidget:
    {
        TQNameRef t_kind;
        if (!ctxt.evalAsName(m_kind, kTQExecErrorCreateBadName, t_kind))
            return;
        if (Container(ctxt, m_container, kTypeGroup, kTypeCard, t_container))
            TQInterfaceExecCreateWidget(ctxt, name, t_kind, t_container, t_invisible);
        TQValueRelease(t_kind);
        return;
    }
    case kTypeStack:
        if (!Container(ctxt, m_container, kTypeGroup, kTypeStack, t_container))
            return;
        if (t_container != nullptr && t_container->getType() == kTQObjectTypeGroup)
            TQInterfaceExecCreateStackWithGroup(ctxt, static_cast<TQGroup *>(t_container), name, t_invisible);
        else
            TQInterfaceExecCreateStack(ctxt, static_cast<TQStack *>(t_container), name, t_invisible);
        return;
    default:
        if (Container(ctxt, m_container, kTypeGroup, kTypeCard, t_container))
            TQInterfaceExecCreateControl(ctxt, name, int32_t(m_type), t_container, t_invisible);
        return;
    }
}

// ---- clone ----

TQCloneCommand::~TQCloneCommand()
{
    delete m_source;
    delete m_name;
}

uint32_t TQCloneCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (Skip(lexer, kTQTableFactor, kTQTokenProperty, kTQPropertyInvisible))
        m_visible = 0;
    m_source = new TQChunk(kTQChunkKindObject);
    if (m_source->parse(lexer, false) != 1)
        return Fail(lexer, kTQParseErrorCloneBadSource);
    if (Skip(lexer, kTQTableFactor, kTQTokenPreposition, kPrepositionAs) &&
        lexer.parseExpression(false, true, m_name) != 1)
        return Fail(lexer, kTQParseErrorCloneBadName);
    return 1;
}

void TQCloneCommand::exec(TQExecContext &ctxt)
{
    TQObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!m_source->getObjectAndPartId(ctxt, t_object, t_part, true) || t_object == nullptr)
    {
        ctxt.throwError(kTQExecErrorCloneNoSource);
        return;
    }
    TQStringRef t_name = nullptr;
    if (!ctxt.evalAsOptionalString(m_name, kTQExecErrorCloneBadName, t_name))
        return;
    TQInterfaceExecClone(ctxt, t_object, t_name, m_visible == 0);
    if (t_name != nullptr)
        TQValueRelease(t_name);
}

// ---- delete ----

TQDeleteCommand::~TQDeleteCommand()
{
    delete m_path;
    TQChunkListDelete(m_targets);
    delete m_variable;
}

uint32_t TQDeleteCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (Skip(lexer, kTQTableHandlers, kTQTokenDeclaration, 0))
    {
        TQSymbolType t_type;
        if (lexer.next(t_type) != kTQLexToken || t_type != kTQSymbolIdentifier ||
            lexer.findVariable(lexer.getTokenName(), m_variable) != kTQLexToken || m_variable->parseKeys(lexer) != 1)
            return Fail(lexer, kTQParseErrorDeleteBadVariable);
        return 1;
    }
    TQSymbolType t_type;
    if (lexer.next(t_type) == kTQLexToken)
    {
        if (lexer.tokenEquals("session"))
        {
            m_session = 1;
            return 1;
        }
        const TQKeywordEntry *t_entry;
        if (lexer.lookup(kTQTableThere, t_entry) == kTQLexToken && t_entry->id != 3)
        {
            m_folder = t_entry->id == 1 ? 1 : 0;
            m_url = t_entry->id == 4 ? 1 : 0;
            if (lexer.parseExpression(false, true, m_path) != 1)
                return Fail(lexer, kTQParseErrorDeleteBadPath);
            return 1;
        }
        lexer.backup();
    }
    TryChunkList(lexer, kTQChunkKindDestination, m_targets);
    return 1;
}

void TQDeleteCommand::exec(TQExecContext &ctxt)
{
    if (m_variable != nullptr)
    {
        if (!m_variable->remove(ctxt))
            ctxt.status = kTQExecStatusError;
        return;
    }
    if (m_path != nullptr)
    {
        TQStringRef t_path;
        if (!ctxt.evalAsString(m_path, kTQExecErrorDeleteBadPath, t_path))
            return;
        if (m_url != 0)
            TQExecDeleteUrl(ctxt, t_path);
        else
            TQFilesExecDeleteFile(ctxt, t_path);
        TQValueRelease(t_path);
        return;
    }
    if (m_targets == nullptr)
    {
        if (m_session != 0)
            ctxt.throwError(kTQExecErrorNoSessions);
        else
            TQInterfaceExecDeleteSelection(ctxt);
        return;
    }
    if (m_targets->isContainerTextChunk())
    {
        for (TQChunk *t_chunk = m_targets; t_chunk != nullptr; t_chunk = t_chunk->next)
            if (!t_chunk->isContainerTextChunk())
            {
                ctxt.throwError(kTQExecErrorMixedTextChunks);
                return;
            }
        // Each range goes with its delimiter, in order.
        for (TQChunk *t_chunk = m_targets; t_chunk != nullptr; t_chunk = t_chunk->next)
            if (!t_chunk->deleteText(ctxt))
            {
                if (!ctxt.isFailed())
                    ctxt.status = kTQExecStatusError;
                return;
            }
        return;
    }
    TQObjectPart t_first;
    if (!m_targets->getObjectChecked(ctxt, t_first, true))
        return;
    if (m_targets->isTextChunk())
    {
        deleteObjectChunks(ctxt);
        return;
    }
    ObjectList t_objects;
    if (!t_objects.add(ctxt, t_first))
        return;
    for (TQChunk *t_chunk = m_targets->next; t_chunk != nullptr; t_chunk = t_chunk->next)
    {
        if (t_chunk->isTextChunk())
        {
            ctxt.throwError(kTQExecErrorMixedTextChunks);
            return;
        }
        TQObjectPart t_object;
        if (!t_chunk->getObjectChecked(ctxt, t_object, true))
            return;
        if (!t_objects.add(ctxt, t_object))
            return;
    }
    TQInterfaceExecDeleteObjects(ctxt, t_objects.get(), t_objects.count());
}

void TQDeleteCommand::deleteObjectChunks(TQExecContext &ctxt)
{
    for (TQChunk *t_chunk = m_targets; t_chunk != nullptr; t_chunk = t_chunk->next)
        if (!t_chunk->isTextChunk())
        {
            ctxt.throwError(kTQExecErrorMixedTextChunks);
            return;
        }
    // Every range is taken before anything changes; a list that cannot grow
    // deletes the ranges collected so far.
    GrowingList<TQObjectTextRange> t_ranges;
    for (TQChunk *t_chunk = m_targets; t_chunk != nullptr; t_chunk = t_chunk->next)
    {
        TQObjectTextRange t_range;
        TQTextMark t_mark;
        const bool t_found = t_chunk->evalObjectTextRange(ctxt, t_range, t_mark);
        TQTextMarkClear(t_mark);
        if (!t_found)
            return;
        t_range.text = nullptr;
        if (!t_ranges.add(ctxt, t_range))
            break;
    }
    TQInterfaceExecDeleteObjectChunks(ctxt, t_ranges.get(), t_ranges.count());
}

// ---- cut and copy ----

TQClipboardCommand::~TQClipboardCommand()
{
    TQChunkListDelete(m_sources);
    delete m_destination;
}

uint32_t TQClipboardCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TryChunkList(lexer, kTQChunkKindObject, m_sources);
    if (Skip(lexer, kTQTableFactor, kTQTokenTo, 0))
    {
        m_destination = new TQChunk(kTQChunkKindObject);
        if (m_destination->parse(lexer, false) != 1)
            return Fail(lexer, kTQParseErrorClipboardBadDestination);
    }
    return 1;
}

void TQClipboardCommand::exec(TQExecContext &ctxt)
{
    bool t_cut = isCut();
    if (m_sources == nullptr)
        return t_cut ? TQInterfaceExecCutSelection(ctxt) : TQInterfaceExecCopySelection(ctxt);
    if (m_sources->isTextChunk())
    {
        if (m_sources->next != nullptr)
        {
            ctxt.throwError(kTQExecErrorMixedTextChunks);
            return;
        }
        TQObjectPart t_object;
        if (!m_sources->getObjectChecked(ctxt, t_object, true))
        {
            ctxt.throwError(kTQExecErrorNoTextRange);
            return;
        }
        if (t_object.object == nullptr || t_object.object->getType() != kTQObjectTypeField)
        {
            ctxt.throwError(kTQExecErrorNoTextHolder);
            return;
        }
        TQObjectTextRange t_range;
        TQTextMark t_mark;
        if (!m_sources->evalFieldTextRange(ctxt, t_range, t_mark))
        {
            TQTextMarkClear(t_mark);
            ctxt.throwError(kTQExecErrorNoTextRange);
            return;
        }
        t_cut ? TQInterfaceExecCutTextOfField(ctxt, t_range) : TQInterfaceExecCopyTextOfField(ctxt, t_range);
        TQTextMarkClear(t_mark);
        return;
    }
    ObjectList t_objects;
    for (TQChunk *t_chunk = m_sources; t_chunk != nullptr; t_chunk = t_chunk->next)
    {
        if (t_chunk->isTextChunk())
        {
            ctxt.throwError(kTQExecErrorMixedTextChunks);
            return;
        }
        TQObjectPart t_object;
        if (!t_chunk->getObjectChecked(ctxt, t_object, true))
        {
            ctxt.throwError(kTQExecErrorClipboardNoObject);
            return;
        }
        if (!t_objects.add(ctxt, t_object))
            return;
    }
    if (m_destination != nullptr)
    {
        TQObjectPart t_object;
        if (!m_destination->getObjectChecked(ctxt, t_object, true))
        {
            ctxt.throwError(kTQExecErrorClipboardNoObject);
            return;
        }
        return TQInterfaceExecCopyOrCutObjects(ctxt, t_objects.get(), t_objects.count(), t_object.object,
                                               t_object.part_id, t_cut);
    }
    t_cut ? TQInterfaceExecCutObjectsToClipboard(ctxt, t_objects.get(), t_objects.count())
          : TQInterfaceExecCopyObjectsToClipboard(ctxt, t_objects.get(), t_objects.count());
}

uint32_t TQPasteCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    return 1;
}

void TQPasteCommand::exec(TQExecContext &ctxt)
{
    TQInterfaceExecPaste(ctxt);
}
