// Chunk expressions: the parse of their words, the object they name, and
// reading, changing and counting the text they name.
#include "engine/syntax/chunk.h"

#include "engine/exec/network.h"
#include "engine/exec/object-text.h"
#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/objects/eps-palette-magnifier/eps.h"
#include "engine/objects/field/field.h"
#include "engine/objects/graphic/graphic.h"
#include "engine/objects/group/group.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/media/audio-clip.h"
#include "engine/objects/media/player.h"
#include "engine/objects/media/video-clip.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/local-urls.h"
#include "engine/runtime/random.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-factories.h"
#include "engine/script/parse-helpers.h"
#include "engine/script/variable-access.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/real-integer.h"
#include "foundation/string-split.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <new>

namespace
{

// Tells which objects evalSource can read as text through kTQPropertyText; for other types it
// records kTQExecErrorChunkNoText and gives the empty string. rangeOfObjectText asks it too, but
// then leaves images out, since their text is picture bytes that cannot be marked by characters.
bool HasTextProperty(const TQObject *object)
{
    const int32_t t_type = object->getType();
    return t_type == kTQObjectTypeField || t_type == kTQObjectTypeButton || t_type == kTQObjectTypeImage ||
           t_type == kTQObjectTypeAudioClip || t_type == kTQObjectTypeVideoClip;
}

// The functions a chunk can start from: 'word 2 of the selectedText'.
constexpr uint16_t kChunkFunctions[] = {kTQFunctionClickCharChunk, kTQFunctionClickChunk, kTQFunctionClickField,
                                        kTQFunctionClickLine, kTQFunctionClickText, kTQFunctionDragDestination,
                                        kTQFunctionDragSource, kTQFunctionDropChunk, kTQFunctionFocusedObject,
                                        kTQFunctionFoundChunk, kTQFunctionFoundField, kTQFunctionFoundLine,
                                        kTQFunctionFoundText, kTQFunctionMouseCharChunk, kTQFunctionMouseChunk,
                                        kTQFunctionMouseControl, kTQFunctionMouseLine, kTQFunctionMouseText,
                                        kTQFunctionSelectedChunk, kTQFunctionSelectedField, kTQFunctionSelectedImage,
                                        kTQFunctionSelectedLine, kTQFunctionSelectedText};
// The ones that name an object.
constexpr uint16_t kObjectFunctions[] = {kTQFunctionClickField, kTQFunctionDragDestination, kTQFunctionDragSource,
                                         kTQFunctionFocusedObject, kTQFunctionFoundField, kTQFunctionMouseControl,
                                         kTQFunctionSelectedField, kTQFunctionSelectedImage};

// The list's length is deduced from the array itself, so a table can grow without a count to keep
// in step.
template <size_t N>
bool Among(const uint16_t (&list)[N], uint32_t id)
{
    return std::find(list, list + N, id) != list + N;
}

// With no text part written, these functions still make isLineChunk answer true, so that a
// property of such a chunk is looked up at the line level first.
constexpr uint16_t kLineFunctions[] = {kTQFunctionClickLine, kTQFunctionFoundLine, kTQFunctionMouseLine,
                                       kTQFunctionSelectedLine};

// Relies on the text types being numbered without a gap from line to byte. The same numbering
// gives the slot in text_parts: type minus kTQChunkLine.
bool IsTextType(uint32_t type)
{
    return type >= kTQChunkLine && type <= kTQChunkByte;
}

// TQChunkPart's destructor does not follow next, so a list has to be freed here, node by node. The
// loop also keeps a long list from using up the machine stack.
void DeleteParts(TQChunkPart *part)
{
    while (part != nullptr)
    {
        TQChunkPart *t_next = part->next;
        delete part;
        part = t_next;
    }
}

// The parser reads the innermost part first, so prepending leaves the outermost at the head. For
// 'group "a" of group "b"' the list is b, then a, which is the order in which the resolution steps
// walk down.
void Prepend(TQChunkPart *&x_list, TQChunkPart *part)
{
    part->next = x_list;
    x_list = part;
}

// Peeks at the next token: its factor entry when it is one.
bool PeekFactor(TQScriptLexer &lexer, const TQKeywordEntry *&r_entry)
{
    TQSymbolType t_type;
    TQLexResult t_read = lexer.next(t_type);
    if (t_read != kTQLexToken)
        return false;
    bool t_found = lexer.lookupFactor(r_entry) == kTQLexToken;
    // The token is put back, so a caller that accepts the peeked word has to call next once more
    // to take it. Callers look at r_entry only after a true result.
    lexer.backup();
    return t_found;
}

// How deeply "owner of" may nest chunks inside chunks. Scripts come from
// outside; beyond this the parse fails rather than exhausting the machine
// stack in the parse, the resolution or the destruction of the chain.
constexpr uint32_t kOwnerNestingLimit = 500;
// Shared by all running parses, since each "owner of" parses its operand in a new TQChunk that has
// no link to the one around it.
uint32_t s_owner_nesting = 0;

// Counts one level for as long as it lives. parse leaves the owner branch by several returns, and
// the destructor lowers the count on each of them.
class OwnerNesting
{
public:
    OwnerNesting() { s_owner_nesting += 1; }
    ~OwnerNesting() { s_owner_nesting -= 1; }
    // A copy would lower the count twice for one raise.
    OwnerNesting(const OwnerNesting &) = delete;
    OwnerNesting &operator=(const OwnerNesting &) = delete;
    // Asked after the constructor has counted this level: the 500th nested "owner of" still passes
    // and the 501st is refused.
    bool tooDeep() const { return s_owner_nesting > kOwnerNestingLimit; }
};

bool IsFailedStatus(const TQExecContext &ctxt)
{
    return ctxt.isFailed();
}

}  // namespace

// A part owns its two number expressions but not the part after it; lists are freed with
// DeleteParts.
TQChunkPart::~TQChunkPart()
{
    delete start;
    delete end;
}

// Only the reference chunk is owned here. The entries of parts are borrowed, from the chunk node
// or from that reference, so neither they nor a copy of them may be used once this object is gone.
TQChunkTextParts::~TQChunkTextParts()
{
    delete reference;
}

bool TQChunkTextParts::any() const
{
    for (const TQChunkPart *t_part : parts)
        if (t_part != nullptr)
            return true;
    return false;
}

// A chunk starts as an object or a destination chunk; parse changes kind once it knows what the
// chunk begins from.
TQChunk::TQChunk(uint32_t p_kind) : kind(p_kind) {}

// Frees the lists, the single text parts and the two possible sources. me_object is not freed
// here. For "owner of" chains, deleting source recurses once per level, which kOwnerNestingLimit
// keeps bounded.
TQChunk::~TQChunk()
{
    DeleteParts(url);
    DeleteParts(stacks);
    DeleteParts(background);
    DeleteParts(card);
    DeleteParts(groups);
    DeleteParts(controls);
    DeleteParts(elements);
    for (TQChunkPart *t_part : text_parts)
        delete t_part;
    delete source;
    delete container;
    // The list tail is destroyed iteratively by TQChunkListDelete.
}

// The caller's head is emptied first, and each node is cut from its successor before it is
// deleted, so no destructor sees nodes that are still waiting.
void TQChunkListDelete(TQChunk *&x_head)
{
    TQChunk *t_chunk = x_head;
    x_head = nullptr;
    while (t_chunk != nullptr)
    {
        TQChunk *t_next = t_chunk->next;
        t_chunk->next = nullptr;
        delete t_chunk;
        t_chunk = t_next;
    }
}

// Follows sources inward until a chunk with a container is found: for 'char 1 of word 2 of x' that
// is the reference to x. The result stays owned by the chunk holding it, and is null when there is
// neither a container nor a source that leads to one.
TQVariableReference *TQChunk::getRootVariable()
{
    if (container != nullptr)
        return container;
    return source != nullptr ? source->getRootVariable() : nullptr;
}

// The url and the elements are not counted, so code that cares about a URL, such as evalSource and
// set, tests url separately.
bool TQChunk::hasObjectParts() const
{
    return stacks != nullptr || background != nullptr || card != nullptr || groups != nullptr || controls != nullptr;
}

// A function chunk counts as text without any part, unless the function names an object: the
// selectedText is text, the selectedField is not. getObjectForProperty relies on this to turn text
// away.
bool TQChunk::isTextChunk() const
{
    return (kind == kTQChunkKindFunction && !Among(kObjectFunctions, function_id)) || hasTextParts();
}

uint32_t TQChunk::getTextChunkType() const
{
    static const uint32_t kOrder[] = {kTQChunkByte, kTQChunkCodeunit, kTQChunkCodepoint, kTQChunkChar,
                                      kTQChunkItem, kTQChunkTrueWord, kTQChunkWord,      kTQChunkToken,
                                      kTQChunkSentence, kTQChunkParagraph, kTQChunkLine};
    for (uint32_t t_type : kOrder)
        if (text_parts[t_type - kTQChunkLine] != nullptr)
            return t_type;
    return 0;
}

bool TQChunk::isLineChunk() const
{
    for (uint32_t t_type = kTQChunkParagraph; t_type <= kTQChunkByte; t_type++)
        if (text_parts[t_type - kTQChunkLine] != nullptr)
            return false;
    if (text_parts[0] != nullptr)
        return true;
    return kind == kTQChunkKindFunction && Among(kLineFunctions, function_id);
}

bool TQChunk::isPlainContainer() const
{
    return source == nullptr && !hasTextParts() && container != nullptr;
}

// Null means the chunk is not simply a whole variable, or that its reference has no plain variable
// to give, so callers need another way to reach the value.
TQVariable *TQChunk::wholeVariable(TQExecContext &ctxt)
{
    return elements == nullptr && container != nullptr && !hasTextParts() ? container->getPlainVariable(ctxt)
                                                                          : nullptr;
}

bool TQChunk::isContainerTextChunk() const
{
    return container != nullptr && hasTextParts();
}

// Copies pointers, not parts. Each evaluation works on its own set, so parts merged in from a
// reference do not change the parsed node, which may be evaluated again with another value in the
// variable.
void TQChunk::initTextParts(TQChunkTextParts &r_parts) const
{
    for (uint32_t i = 0; i < kTQChunkTextTypeCount; i++)
        r_parts.parts[i] = text_parts[i];
}

////////////////////////////////////////////////////////////////////////////////
// Parsing

// The rest of the operand is the source: 'char 2 of the text of x'.
bool TQChunk::parseSource(TQScriptLexer &lexer, bool after_the)
{
    if (lexer.parseExpression(true, false, source, after_the) != 1)
    {
        lexer.recordParseError(kTQParseErrorChunkBadSource);
        return false;
    }
    // This kind makes getObject treat the text of source as a reference to an object, if the
    // caller allows that.
    kind = kTQChunkKindExpression;
    return true;
}

// Returns 1 with the chunk complete, or 0 on failure. Parts are read from the innermost outward,
// one token per turn of the loop. The word that ends the chunk is put back for the caller. What
// began the chunk is recorded in kind, source and container; how it is evaluated is decided later.
uint32_t TQChunk::parse(TQScriptLexer &lexer, bool the_form)
{
    initPosition(lexer);
    // True while the chunk cannot end yet. An object part clears it, since 'card 2' can stand
    // alone; a text part leaves it set, since 'char 2' needs something to be taken from; "of" sets
    // it again.
    bool t_need_source = true;
    bool t_the = the_form;
    // Type of the part read last; the order check compares the next part against it.
    uint32_t t_last_type = 0;
    // Holds an ordinal such as "second" or "last" until the type word it belongs to arrives; 0
    // when none was read.
    uint32_t t_selector = 0;
    // Set only after a text part, so that a following "to" can turn that part into a range.
    TQChunkPart *t_last_part = nullptr;
    for (;;)
    {
        TQSymbolType t_type;
        TQLexResult t_read = lexer.next(t_type);
        if (t_read != kTQLexToken)
        {
            // Unlike the other failures in this loop, this one records no code of its own.
            if (t_read == kTQLexBad)
                return 0;
            // 'card 1' may end here, while 'char 1' or 'card 1 of' may not.
            return t_need_source ? Fail(lexer, kTQParseErrorChunkBadEnd) : 1;
        }
        const TQKeywordEntry *t_entry = nullptr;
        // A quoted literal is not looked up, so the string "card" is taken as a value and not as
        // the chunk word.
        bool t_keyword = t_type != kTQSymbolLiteral && lexer.lookupFactor(t_entry) == kTQLexToken;
        if (!t_keyword && t_type != kTQSymbolIdentifier)
        {
            // A literal, a number or a symbol.
            if (!t_need_source)
            {
                lexer.backup();
                return 1;
            }
            // After an object part, "of" has to be followed by another part or a special object. A
            // plain value there, as in 'card 1 of 5', ends the parse with an error.
            if (hasObjectParts())
                return Fail(lexer, kTQParseErrorChunkBadEnd);
            // A destination has to name something that can be changed, so it cannot start from a
            // literal or a number.
            if (kind != kTQChunkKindObject)
                return Fail(lexer, kTQParseErrorChunkBadDestination);
            lexer.backup();
            return parseSource(lexer) ? 1 : 0;
        }
        // An identifier that is no keyword is handled like a property word, and that branch
        // decides whether it names a variable.
        uint32_t t_token_type = t_keyword ? t_entry->token_type : kTQTokenProperty;
        switch (t_token_type)
        {
        case kTQTokenThe:
            t_the = true;
            // After text parts outside a destination, "the" begins an ordinary expression, as in
            // 'char 2 of the text of x'. It is put back so that the expression parser sees it; in
            // other cases it is only remembered in t_the.
            if (hasTextParts() && stacks == nullptr && kind != kTQChunkKindDestination && !hasObjectParts())
            {
                lexer.backup();
                return parseSource(lexer) ? 1 : 0;
            }
            break;

        case kTQTokenChunk: {
            uint32_t t_id = t_entry->id;
            if (t_id <= 7 || t_id == 27 || t_id == 28)
                return Fail(lexer, kTQParseErrorChunkBadWord);
            if (t_id == kTQChunkThis)
            {
                // "this me" is complete by itself. Any other word after "this" makes "this" a
                // selector waiting for its type word, as in 'this card'.
                const TQKeywordEntry *t_after;
                if (PeekFactor(lexer, t_after) && t_after->token_type == kTQTokenFunction &&
                    t_after->id == kTQFunctionMe)
                {
                    (void)lexer.next(t_type);
                    kind = kTQChunkKindThisMe;
                    me_object = lexer.getObject();
                    return 1;
                }
                t_selector = t_id;
                break;
            }
            if (t_id <= kTQChunkAny)
            {
                t_selector = t_id;
                break;
            }
            // 'card button 3' is one part, not two: the first word becomes the layer and the
            // second the type. The word is taken as a layer only if a control type follows
            // directly, so 'card 3' remains a card part.
            uint32_t t_part_type = t_id;
            uint32_t t_layer = 0;
            const TQKeywordEntry *t_after;
            if ((t_id == kTQChunkBackground || t_id == kTQChunkCard) && PeekFactor(lexer, t_after) &&
                t_after->token_type == kTQTokenChunk && t_after->id >= kTQChunkControl &&
                t_after->id <= kTQChunkField)
            {
                (void)lexer.next(t_type);
                t_layer = t_id;
                t_part_type = t_after->id;
            }
            if (t_last_type != 0 &&
                (t_part_type > t_last_type ||
                 (t_part_type == t_last_type && t_part_type != kTQChunkStack && t_part_type != kTQChunkGroup &&
                  t_part_type != kTQChunkControl && t_part_type != kTQChunkElement)))
                return Fail(lexer, kTQParseErrorChunkPartsOutOfOrder);
            TQChunkPart *t_part = new (std::nothrow) TQChunkPart;
            if (t_part == nullptr)
                return Fail(lexer, kTQParseErrorChunkBadExpression);
            t_part->type = t_part_type;
            t_part->layer = t_layer;
            // With an ordinal the mode says which one is meant and no expression is parsed, so
            // start stays as the part was created.
            if (t_selector != 0)
                t_part->mode = t_selector;
            else
            {
                const TQKeywordEntry *t_word;
                // Numbers and names both use the expression mode here. A property word right after
                // the type, as in 'card id 1002', switches the part to lookup by id before its
                // expression is read.
                t_part->mode = kTQChunkModeExpression;
                if (PeekFactor(lexer, t_word) && t_word->token_type == kTQTokenProperty)
                {
                    (void)lexer.next(t_type);
                    t_part->mode = kTQChunkModeId;
                }
                bool t_object = t_part_type <= kTQChunkField;
                if (lexer.parseExpression(t_object, false, t_part->start) != 1)
                {
                    // The part is not linked into the chunk yet, so the destructor would not free
                    // it.
                    delete t_part;
                    return Fail(lexer, kTQParseErrorChunkBadExpression);
                }
            }
            // Cleared for every part and set again below for a text part only: in 'card 1 to', the
            // "to" belongs to the statement around the chunk.
            t_last_part = nullptr;
            switch (t_part_type)
            {
            case kTQChunkUrl:
            case kTQChunkUrlHeader:
                DeleteParts(url);
                url = t_part;
                break;
            case kTQChunkAlias:
            case kTQChunkDocument:
                fprintf(stderr, "TQChunk: ERROR bad chunk type %u\n", unsigned(t_part_type));
                delete t_part;
                break;
            case kTQChunkStack:
                Prepend(stacks, t_part);
                break;
            case kTQChunkBackground:
                DeleteParts(background);
                background = t_part;
                break;
            case kTQChunkCard:
                DeleteParts(card);
                card = t_part;
                break;
            case kTQChunkGroup:
                Prepend(groups, t_part);
                break;
            case kTQChunkElement:
                Prepend(elements, t_part);
                break;
            default:
                // There is one slot per text type, and the order check has already refused a
                // second part of the same type. Whatever was in the slot is freed before it is
                // replaced.
                if (IsTextType(t_part_type))
                {
                    delete text_parts[t_part_type - kTQChunkLine];
                    text_parts[t_part_type - kTQChunkLine] = t_part;
                    has_text_parts = true;
                    t_last_part = t_part;
                }
                else
                {
                    // Only the innermost control may be of a specific type.
                    if (controls != nullptr && t_part->type != kTQChunkControl)
                        t_part->type = kTQChunkControl;
                    Prepend(controls, t_part);
                }
                break;
            }
            t_last_type = t_part_type;
            // The ordinal and any "the" belonged to the part just finished and must not reach the
            // next one.
            t_selector = 0;
            t_the = false;
            if (t_part_type <= kTQChunkField)
                t_need_source = false;
            break;
        }

        case kTQTokenFunction: {
            uint32_t t_id = t_entry->id;
            // Stays true for the functions that can begin a chunk; they share the handling of an
            // optional "()" below. Other functions go on to the expression parser.
            bool t_special = true;
            if (Among(kChunkFunctions, t_id))
            {
                // 'word 2 of the selectedText' read as a value becomes a chunk over an expression.
                // In a destination the function itself is kept together with the text parts,
                // because the change has to reach the field and not a copy of its text.
                if (kind != kTQChunkKindDestination && hasTextParts())
                {
                    lexer.backup();
                    return parseSource(lexer) ? 1 : 0;
                }
                kind = kTQChunkKindFunction;
                function_id = t_id;
            }
            else if (t_id == kTQFunctionClickStack)
                kind = kTQChunkKindClickStack;
            else if (t_id == kTQFunctionMe)
            {
                // The object whose script is being parsed is stored now, because at run time
                // another object may be the one executing.
                kind = kTQChunkKindMe;
                me_object = lexer.getObject();
            }
            else if (t_id == kTQFunctionMenuButton)
                kind = kTQChunkKindMenuObject;
            else if (t_id == kTQFunctionMouseStack)
                kind = kTQChunkKindMouseStack;
            else if (t_id == kTQFunctionSelectedObject)
                kind = kTQChunkKindSelectedObject;
            else if (t_id == kTQFunctionTarget)
                kind = kTQChunkKindTarget;
            else if (t_id >= kTQFunctionTemplateButton && t_id <= kTQFunctionTemplateStack)
                kind = kTQChunkKindTemplateButton + (t_id - kTQFunctionTemplateButton);
            else if (t_id == kTQFunctionTopStack)
                kind = kTQChunkKindTopStack;
            else if (t_id == kTQFunctionOwner)
            {
                kind = kTQChunkKindOwner;
                // Without a "the", the "of" has to follow and is taken here. After "the" it is
                // left in place, and the nested parse reads it as a plain "of".
                if (!t_the && lexer.skipKeyword(kTQTableFactor, kTQTokenOf, 0) != kTQLexToken)
                    return Fail(lexer, kTQParseErrorProperty);
                // Counted before the nested chunk is made and held until its parse returns, so the
                // count equals the depth of the recursion.
                OwnerNesting t_nesting;
                if (t_nesting.tooDeep())
                    return Fail(lexer, kTQParseErrorBadObjectChunk);
                TQChunk *t_nested = new (std::nothrow) TQChunk(kTQChunkKindObject);
                // Stored before parsing, so that a nested chunk that fails half way is still freed
                // with this one.
                source = t_nested;
                if (t_nested == nullptr || t_nested->parse(lexer, false) == 0)
                    return Fail(lexer, kTQParseErrorBadObjectChunk);
                return 1;
            }
            else
                t_special = false;
            if (t_special)
            {
                // An optional "()".
                TQSymbolType t_paren;
                // Reaching the end of the text here is fine. A left parenthesis, once seen, has to
                // be closed at once; any other token is put back and ends the chunk.
                if (lexer.next(t_paren) == kTQLexToken)
                {
                    if (t_paren != kTQSymbolLeftParen)
                        lexer.backup();
                    else if (lexer.next(t_paren) != kTQLexToken || t_paren != kTQSymbolRightParen)
                        return Fail(lexer, kTQParseErrorChunkBadSource);
                }
                return 1;
            }
            lexer.backup();
            // After a complete object part, a function word belongs to the surrounding statement.
            if (!t_need_source)
                return 1;
            if (kind == kTQChunkKindDestination)
                return 0;
            // A "the" already read belongs to the function: 'the number of
            // lines of the colorNames'.
            return parseSource(lexer, t_the) ? 1 : 0;
        }

        case kTQTokenProperty:
            // A name after a complete object part, with no "of" between them, is left for the
            // caller.
            if (!t_need_source)
            {
                lexer.backup();
                return 1;
            }
            // Only a destination without object parts looks for a variable to write to. Otherwise
            // the name starts the source expression.
            if (kind != kTQChunkKindDestination || hasObjectParts())
            {
                lexer.backup();
                return parseSource(lexer) ? 1 : 0;
            }
            // "the" introduces a property or a function, so what follows it cannot be the variable
            // of a destination.
            if (t_the)
                return Fail(lexer, kTQParseErrorChunkDestinationNotVariable);
            {
                TQVariableReference *t_reference = nullptr;
                TQLexResult t_found = lexer.findVariable(lexer.getTokenName(), t_reference);
                // With g_explicit_variables unset, an unknown name becomes a new variable at its
                // first use as a destination. With it set, the same name is a parse error.
                if (t_found != kTQLexToken && !g_explicit_variables)
                    t_found = lexer.findOrAddImplicitVariable(lexer.getTokenName(), t_reference);
                if (t_found != kTQLexToken || t_reference == nullptr)
                    return Fail(lexer, kTQParseErrorChunkDestinationNotVariable);
                // The chunk owns the reference from here on, so a failure while parsing its keys
                // needs no cleanup.
                container = t_reference;
                if (t_reference->parseKeys(lexer) == 0)
                    return 0;
                kind = kTQChunkKindVariable;
            }
            return 1;

        case kTQTokenPreposition:
            if (t_need_source)
                return Fail(lexer, kTQParseErrorChunkUnexpectedPreposition);
            lexer.backup();
            return 1;

        case kTQTokenOf:
            t_need_source = true;
            break;

        case kTQTokenIn:
            // When something is still needed, "in" links like "of": 'char 2 in x'. After a
            // complete object it is put back for the caller.
            if (!t_need_source)
            {
                lexer.backup();
                return 1;
            }
            break;

        case kTQTokenTo:
            // 'char 2 to 5 of x' turns the expression part into a range with start 2 and end 5.
            // t_last_part is then cleared, so a second "to" ends the chunk instead of replacing
            // the end.
            if (t_last_part != nullptr && t_last_part->mode == kTQChunkModeExpression)
            {
                t_last_part->mode = kTQChunkModeRange;
                if (lexer.parseExpression(false, false, t_last_part->end) != 1)
                    return Fail(lexer, kTQParseErrorChunkBadRangeEnd);
                t_last_part = nullptr;
                break;
            }
            // A text part chosen by an ordinal or an id cannot be extended, so 'first char to 3'
            // is an error.
            if (t_last_part != nullptr)
                return Fail(lexer, kTQParseErrorChunkBadTo);
            lexer.backup();
            return 1;

        case kTQTokenPlural:
            if (t_entry->id != kTQChunkMarked)
                return Fail(lexer, kTQParseErrorChunkBadEnd);
            // Bit 0 records "marked"; resolveCardAndControls reads it to look among the marked
            // cards only.
            flags |= 1;
            break;

        default:
            if (!t_need_source)
            {
                lexer.backup();
                return 1;
            }
            if (hasObjectParts())
                return Fail(lexer, kTQParseErrorChunkBadEnd);
            if (kind != kTQChunkKindObject)
                return Fail(lexer, kTQParseErrorChunkBadDestination);
            lexer.backup();
            return parseSource(lexer) ? 1 : 0;
        }
    }
}

////////////////////////////////////////////////////////////////////////////////
// Objects

namespace
{

// The range begins one number below kTQChunkRecent. Parts with these modes go to the ordinal
// lookups with the mode itself and have no key to evaluate.
bool IsSelector(uint32_t mode)
{
    return mode >= kTQChunkRecent - 1 && mode <= kTQChunkAny;
}

// A part's id (mode 27) or name (mode 28); false with the code recorded when
// it cannot be evaluated, or for any other mode.
struct PartKey
{
    uint32_t id = 0;
    TQStringRef name = nullptr;
    // Releases the name on every way out, so the lookup branches need no cleanup of their own.
    ~PartKey()
    {
        if (name != nullptr)
            TQValueRelease(name);
    }
};

bool EvalPartKey(TQExecContext &ctxt, const TQChunkPart &part, uint16_t code, PartKey &r_key)
{
    // Fills either id or name, never both. Callers have to choose their lookup by the same mode,
    // since the other member is left at its default.
    if (part.mode == kTQChunkModeId)
        return ctxt.evalAsNonEmptyUnsigned(part.start, code, r_key.id);
    if (part.mode == kTQChunkModeExpression)
        return ctxt.evalAsString(part.start, code, r_key.name);
    // Reached by modes that cannot pick an object, such as a range.
    ctxt.throwError(code);
    return false;
}

}  // namespace

// Stacks, clips, backgrounds, cards, groups and controls below the object
// reached. Each step replaces the object with the one it finds, or leaves it
// empty with the step's error recorded.
void TQChunk::resolveChain(TQExecContext &ctxt, TQObjectPart &x_object)
{
    // Stack parts: the head selects the stack, the second a substack of it.
    if (stacks != nullptr)
        TQInterfaceFindStackOf(x_object.object, x_object.part_id, x_object);
    // The list runs from the outermost stack inward: for 'stack "a" of stack "b"' the head is b,
    // found among the stacks, and the second part is a, looked up as a substack of b.
    uint32_t t_index = 0;
    for (TQChunkPart *t_part = stacks; t_part != nullptr && t_index < 2; t_part = t_part->next, t_index++)
    {
        TQObjectPart t_found;
        // "this" keeps the stack already reached.
        if (t_part->mode == kTQChunkThis)
            continue;
        if (t_part->mode == kTQChunkModeId)
        {
            uint32_t t_id;
            // When a key cannot be evaluated the object is emptied before returning. Otherwise the
            // caller would take the stack reached so far for the one named.
            if (!ctxt.evalAsNonEmptyUnsigned(t_part->start, kTQExecErrorChunkBadStack, t_id))
            {
                x_object = TQObjectPart();
                return;
            }
            if (t_index == 0)
                TQChunkGetStackById(ctxt, x_object.object, x_object.part_id, t_id, t_found);
            else
                TQChunkGetSubstackById(ctxt, x_object.object, x_object.part_id, t_id, t_found);
        }
        else if (t_part->mode == kTQChunkModeExpression)
        {
            TQStringRef t_name;
            if (!ctxt.evalAsString(t_part->start, kTQExecErrorChunkBadStack, t_name))
            {
                x_object = TQObjectPart();
                return;
            }
            if (t_index == 0)
                TQChunkGetStackByName(ctxt, x_object.object, x_object.part_id, t_name, t_found);
            else
                TQChunkGetSubstackByName(ctxt, x_object.object, x_object.part_id, t_name, t_found);
            TQValueRelease(t_name);
        }
        else
        {
            ctxt.throwError(kTQExecErrorChunkBadStack);
            x_object = TQObjectPart();
            return;
        }
        // The next part searches from what was found, so an empty result has to end the walk.
        x_object = t_found;
        if (x_object.object == nullptr)
            return;
    }

    // Clips are looked up in the stack itself, so this branch returns before any card, group or
    // control step. The head of the list is tested, which is the outermost control part.
    if (controls != nullptr && (controls->type == kTQChunkAudioClip || controls->type == kTQChunkVideoClip))
    {
        bool t_audio = controls->type == kTQChunkAudioClip;
        TQInterfaceFindStackOf(x_object.object, x_object.part_id, x_object);
        TQObjectPart t_found;
        PartKey t_key;
        // The audio and video lookups take the same arguments, so each line picks the function
        // first and then calls it.
        if (IsSelector(controls->mode))
            (t_audio ? TQChunkGetAudioClipByOrdinal : TQChunkGetVideoClipByOrdinal)(
                ctxt, x_object.object, x_object.part_id, controls->mode, t_found);
        else if (!EvalPartKey(ctxt, *controls, kTQExecErrorChunkBadControl, t_key))
            {
                // The key could not be read: recorded.
            }
        else if (controls->mode == kTQChunkModeId)
            (t_audio ? TQChunkGetAudioClipById : TQChunkGetVideoClipById)(ctxt, x_object.object, x_object.part_id,
                                                                          t_key.id, t_found);
        else
            (t_audio ? TQChunkGetAudioClipByName : TQChunkGetVideoClipByName)(ctxt, x_object.object,
                                                                              x_object.part_id, t_key.name, t_found);
        x_object = t_found;
        return;
    }

    // A background before a card restricts the card lookup; on its own it is
    // the object reached.
    if (background != nullptr)
    {
        TQInterfaceFindStackOf(x_object.object, x_object.part_id, x_object);
        // With a card to follow, the walk has to go on from the stack, so that is the starting
        // value. Without one the background itself is the goal, and finding nothing has to give an
        // empty object.
        TQObjectPart t_found = card != nullptr ? x_object : TQObjectPart();
        PartKey t_key;
        bool t_selector = IsSelector(background->mode);
        if (!t_selector && !EvalPartKey(ctxt, *background, kTQExecErrorChunkBadBackground, t_key))
        {
            x_object = TQObjectPart();
            return;
        }
        if (card != nullptr)
        {
            if (t_selector)
                TQChunkGetCardBackgroundByOrdinal(ctxt, x_object.object, x_object.part_id, background->mode, t_found);
            else if (background->mode == kTQChunkModeId)
                TQChunkGetCardBackgroundById(ctxt, x_object.object, x_object.part_id, t_key.id, t_found);
            else
                TQChunkGetCardBackgroundByName(ctxt, x_object.object, x_object.part_id, t_key.name, t_found);
        }
        else if (t_selector)
            TQChunkGetBackgroundByOrdinal(ctxt, x_object.object, x_object.part_id, background->mode, t_found);
        else if (background->mode == kTQChunkModeId)
            TQChunkGetBackgroundById(ctxt, x_object.object, x_object.part_id, t_key.id, t_found);
        else
            TQChunkGetBackgroundByName(ctxt, x_object.object, x_object.part_id, t_key.name, t_found);
        x_object = t_found;
        if (x_object.object == nullptr)
            return;
    }
    // A chunk that names only stacks, or a background alone, is finished without touching a card.
    if (card != nullptr || groups != nullptr || controls != nullptr)
        resolveCardAndControls(ctxt, x_object);
}

// The card (the current card when none is written and groups or controls
// follow), then the groups from the outermost, then the controls.
void TQChunk::resolveCardAndControls(TQExecContext &ctxt, TQObjectPart &x_object)
{
    bool t_marked = (flags & 1) != 0;
    if (card != nullptr)
    {
        // The object reached may be something below the stack, so the starting point of the card
        // search is found first.
        TQInterfaceFindCardStart(x_object.object, x_object.part_id, x_object);
        TQObjectPart t_found;
        PartKey t_key;
        if (IsSelector(card->mode))
            TQChunkGetCardByOrdinal(ctxt, x_object.object, x_object.part_id, card->mode, t_marked, t_found);
        else if (!EvalPartKey(ctxt, *card, kTQExecErrorChunkBadCard, t_key))
            {
                // The key could not be read: recorded.
            }
        else if (card->mode == kTQChunkModeId)
            TQChunkGetCardById(ctxt, x_object.object, x_object.part_id, t_key.id, t_marked, t_found);
        else
            TQChunkGetCardByName(ctxt, x_object.object, x_object.part_id, t_key.name, t_marked, t_found);
        // A filter left by a background whose card step did not run ends here.
        if (x_object.object != nullptr && x_object.object->getType() == kTQObjectTypeStack)
            static_cast<TQStack *>(x_object.object)->clearBackgroundFilter();
        // The card replaces the stack even when nothing was found, so a failed card step does not
        // go on with the stack's current card.
        x_object = t_found;
        if (x_object.object == nullptr)
            return;
    }
    else if (x_object.object->getType() == kTQObjectTypeStack)
    {
        // 'button 1 of stack "a"' names no card and means the card that stack is on. An object
        // that is already a card or a group skips this step and is searched as it is.
        TQObject *t_card = static_cast<TQStack *>(x_object.object)->getCurrentCard();
        if (t_card == nullptr)
        {
            ctxt.throwError(kTQExecErrorChunkBadCard);
            x_object = TQObjectPart();
            return;
        }
        x_object.object = t_card;
        // The lookups below get the card's id along with the object, so both have to be changed
        // together.
        x_object.part_id = t_card->getId();
    }

    // Group and control ids not on the card are looked for in the whole stack
    // when no card was named.
    bool t_group_stack_wide = stacks != nullptr && card == nullptr;
    // Each group is looked for inside the one found before it. An empty result ends the walk,
    // since the next lookup would have nothing to search.
    for (TQChunkPart *t_part = groups; t_part != nullptr; t_part = t_part->next)
    {
        TQObjectPart t_found;
        PartKey t_key;
        if (IsSelector(t_part->mode))
            TQChunkGetGroupByOrdinal(ctxt, x_object.object, x_object.part_id, t_part->layer, t_part->mode, t_found);
        else if (!EvalPartKey(ctxt, *t_part, kTQExecErrorChunkBadBackground, t_key))
            {
                // The key could not be read: recorded.
            }
        else if (t_part->mode == kTQChunkModeId)
            TQChunkGetGroupById(ctxt, x_object.object, x_object.part_id, t_part->layer, t_key.id, t_group_stack_wide,
                                t_found);
        else
            TQChunkGetGroupByName(ctxt, x_object.object, x_object.part_id, t_part->layer, t_key.name, t_found);
        x_object = t_found;
        if (x_object.object == nullptr)
            return;
    }

    for (TQChunkPart *t_part = controls; t_part != nullptr; t_part = t_part->next)
    {
        if (t_part->type == kTQChunkMenu)
        {
            // Finding the menu bar replaces both members of x_object. The id is put back because
            // the button lookup that follows still works with the card reached.
            uint32_t t_part_id = x_object.part_id;
            TQChunkGetMenuBar(ctxt, x_object);
            if (x_object.object == nullptr)
                return;
            x_object.part_id = t_part_id;
        }
        TQObjectPart t_found;
        PartKey t_key;
        // Menus are the menu bar's buttons.
        int32_t t_type = t_part->type == kTQChunkMenu ? kTQObjectTypeButton : int32_t(t_part->type);
        // Ids may be looked for beyond the card whenever no card was named, while groups also need
        // a named stack for that. The layer read from 'card button' or 'background button' narrows
        // all three lookups.
        if (IsSelector(t_part->mode))
            TQChunkGetControlByOrdinal(ctxt, x_object.object, x_object.part_id, t_type, t_part->layer, t_part->mode,
                                       t_found);
        else if (!EvalPartKey(ctxt, *t_part, kTQExecErrorChunkBadControl, t_key))
            {
                // The key could not be read: recorded.
            }
        else if (t_part->mode == kTQChunkModeId)
            TQChunkGetControlById(ctxt, x_object.object, x_object.part_id, t_type, t_part->layer, t_key.id,
                                  card == nullptr, t_found);
        else
            TQChunkGetControlByName(ctxt, x_object.object, x_object.part_id, t_type, t_part->layer, t_key.name,
                                    t_found);
        x_object = t_found;
        if (x_object.object == nullptr)
            return;
    }
}

// Handles the kinds that begin from something other than the default stack. Finding nothing leaves
// r_object empty without an error in most branches; getObject turns that into
// kTQExecErrorNoSourceObject.
void TQChunk::resolveSpecial(TQExecContext &ctxt, TQObjectPart &r_object, bool allowance)
{
    switch (kind)
    {
    case kTQChunkKindMe:
        // In a parent script "me" is the object the script runs for; elsewhere it is the object
        // stored by the parse. Both are handles to objects that may have been deleted since, hence
        // the validity checks.
        if (ctxt.runsParentScript() && ctxt.object != nullptr && ctxt.object->isValid())
            r_object.object = ctxt.object->get();
        else if (me_object != nullptr && me_object->isValid())
            r_object.object = me_object->get();
        return;
    case kTQChunkKindThisMe:
        // Unlike "me", this stays the object whose script was parsed, even in a parent script.
        if (me_object != nullptr && me_object->isValid())
            r_object.object = me_object->get();
        return;
    case kTQChunkKindSelectedObject:
        TQChunkGetSelectedObject(ctxt, r_object);
        return;
    case kTQChunkKindTopStack:
        TQChunkGetTopStack(ctxt, r_object);
        return;
    case kTQChunkKindClickStack:
        TQChunkGetClickStack(ctxt, r_object);
        return;
    case kTQChunkKindMouseStack:
        TQChunkGetMouseStack(ctxt, r_object);
        return;
    case kTQChunkKindFunction:
        // The functions of one family differ in the text they name but share one object. 'the
        // clickText' and 'the clickLine' both lead to the clicked field; their range in it is
        // worked out elsewhere.
        switch (function_id)
        {
        case kTQFunctionClickCharChunk:
        case kTQFunctionClickChunk:
        case kTQFunctionClickField:
        case kTQFunctionClickLine:
        case kTQFunctionClickText:
            TQChunkGetClickField(ctxt, r_object);
            return;
        case kTQFunctionFoundChunk:
        case kTQFunctionFoundField:
        case kTQFunctionFoundLine:
        case kTQFunctionFoundText:
            TQChunkGetFoundField(ctxt, r_object);
            return;
        case kTQFunctionMouseCharChunk:
        case kTQFunctionMouseChunk:
        case kTQFunctionMouseControl:
        case kTQFunctionMouseLine:
        case kTQFunctionMouseText:
            TQChunkGetMouseControl(ctxt, r_object);
            return;
        case kTQFunctionSelectedChunk:
        case kTQFunctionSelectedField:
        case kTQFunctionSelectedLine:
        case kTQFunctionSelectedText:
            TQChunkGetSelectedField(ctxt, r_object);
            return;
        case kTQFunctionSelectedImage:
            TQChunkGetSelectedImage(ctxt, r_object);
            return;
        case kTQFunctionFocusedObject:
            TQChunkGetFocusedObject(ctxt, r_object);
            return;
        default:
            // Drag and drop sources and the drop field: none while no drag
            // runs, which is always until the platform layer delivers drags.
            return;
        }
    case kTQChunkKindOwner: {
        TQObjectPart t_nested;
        // The cast is sound because parse stores a TQChunk in source for this kind. allowance is
        // passed on, so 'the owner of x' can follow an object reference held in x.
        static_cast<TQChunk *>(source)->getObject(ctxt, t_nested, allowance);
        if (t_nested.object == nullptr)
        {
            if (!ctxt.isFailed())
                ctxt.throwError(kTQExecErrorChunkBadControl);
            return;
        }
        // A main stack has no owner for scripts, though the root holds it.
        if (g_dispatch != nullptr && g_dispatch->isTopLevelStack(t_nested.object))
            return;
        r_object.object = t_nested.object->getOwner();
        return;
    }
    case kTQChunkKindTarget:
        // The target can be deleted while its message is still being handled; nothing is named
        // then.
        if (TQTarget.isValid())
        {
            r_object.object = TQTarget.get();
            r_object.part_id = TQTarget.part_id;
        }
        return;
    case kTQChunkKindTemplateCard:
        r_object.object = g_template_card;
        return;
    case kTQChunkKindTemplateGroup:
        r_object.object = g_template_group;
        return;
    case kTQChunkKindTemplateStack:
        r_object.object = g_template_stack;
        return;
    case kTQChunkKindTemplateButton:
        r_object.object = g_template_button;
        return;
    case kTQChunkKindTemplateField:
        r_object.object = g_template_field;
        return;
    case kTQChunkKindTemplateImage:
        r_object.object = g_template_image;
        return;
    case kTQChunkKindTemplateGraphic:
        r_object.object = g_template_graphic;
        return;
    case kTQChunkKindTemplateScrollbar:
        r_object.object = g_template_scrollbar;
        return;
    case kTQChunkKindTemplateEPS:
        r_object.object = g_template_eps;
        return;
    case kTQChunkKindTemplateAudioClip:
        r_object.object = g_template_audio_clip;
        return;
    case kTQChunkKindTemplateVideoClip:
        r_object.object = g_template_video_clip;
        return;
    case kTQChunkKindTemplatePlayer:
        r_object.object = g_template_player;
        return;
    default:
        // The menu object and the templates of the control classes still to
        // come: no object.
        return;
    }
}

void TQChunk::resolveReference(TQExecContext &ctxt, TQObjectPart &r_object, TQChunkTextParts *x_parts)
{
    TQStringRef t_text;
    if (!ctxt.evalAsString(kind == kTQChunkKindVariable ? container : source, kTQExecErrorChunkBadControl, t_text))
        return;
    TQChunk *t_reference = new (std::nothrow) TQChunk(kTQChunkKindObject);
    TQScriptLexer t_lexer;
    bool t_parsed = false;
    if (t_reference != nullptr && t_lexer.initWithContext(ctxt, t_text))
    {
        // The lock covers the trial parse alone, and nothing between raising and lowering it
        // returns. A text that is no reference is reported once, at the end, together with the
        // text itself.
        TQErrorLockCount += 1;
        t_parsed = t_reference->parse(t_lexer, false) != 0;
        TQSymbolType t_type;
        TQLexResult t_read = t_parsed ? t_lexer.next(t_type) : kTQLexBad;
        // The whole value has to be the reference: 'field 1' followed by further words is refused,
        // although its beginning would parse.
        t_parsed = t_parsed && (t_read == kTQLexEndOfLine || t_read == kTQLexEndOfScript) && t_lexer.isAtEnd();
        TQErrorLockCount -= 1;
    }
    t_lexer.finalize();
    // allowance is false here, so a reference cannot lead through another variable. That rules out
    // two variables naming each other without end.
    if (t_parsed)
        t_reference->getObject(ctxt, r_object, false);
    if (r_object.object == nullptr)
    {
        delete t_reference;
        ctxt.status = kTQExecStatusError;
        // The text goes into the error, so it is released after this call.
        ctxt.throwError(kTQExecErrorChunkBadControl, t_text);
        TQValueRelease(t_text);
        return;
    }
    TQValueRelease(t_text);
    if (x_parts == nullptr || !t_reference->hasTextParts())
    {
        delete t_reference;
        return;
    }
    // Merged into this evaluation's parts only: the node keeps its own.
    for (uint32_t i = 0; i < kTQChunkTextTypeCount; i++)
        if (t_reference->text_parts[i] != nullptr)
            x_parts->parts[i] = t_reference->text_parts[i];
    // Tells users of the set that some of its entries do not come from the chunk's own node.
    x_parts->taken_over = true;
    delete x_parts->reference;
    // The copied pointers lead into this chunk, so it has to live as long as the set does and is
    // handed to it.
    x_parts->reference = t_reference;
}

// The one way from a chunk to its object. allowance permits reading a variable or expression as a
// reference; x_parts, if given, collects the text parts such a reference brings. An empty r_object
// does not always mean that an error was recorded, so callers have to check both.
void TQChunk::getObject(TQExecContext &ctxt, TQObjectPart &r_object, bool allowance, TQChunkTextParts *x_parts)
{
    r_object = TQObjectPart();
    if (kind == kTQChunkKindObject || kind == kTQChunkKindDestination)
    {
        // A chunk without object parts, for instance one of a URL, gives no object and no error.
        // evalSource and count depend on telling this from a failure.
        if (!hasObjectParts())
            return;
        // The commonest reference of all skips the walk down the chain.
        if (card != nullptr && card->mode == kTQChunkThis && card->next == nullptr && stacks == nullptr &&
            background == nullptr && groups == nullptr && controls == nullptr && (flags & 1) == 0)
        {
            // Every other part and the marked flag were ruled out above, so this single call gives
            // the same card as the walk from the default stack.
            TQChunkGetThisCard(ctxt, r_object);
            return;
        }
        if (url != nullptr && stacks != nullptr && stacks->mode == kTQChunkModeExpression)
        {
            // Stacks read from a URL need the stack-file reader.
            ctxt.throwError(kTQExecErrorNoSuchStack);
            return;
        }
        // Objects are searched from the default stack unless the chunk names a stack, and even
        // then that search starts here.
        TQChunkGetDefaultStack(ctxt, r_object);
        if (r_object.object != nullptr)
            resolveChain(ctxt, r_object);
        return;
    }
    if (kind == kTQChunkKindVariable || kind == kTQChunkKindExpression)
    {
        // Without allowance the object stays empty and nothing is recorded; the caller decides
        // whether that is an error.
        if (allowance)
            resolveReference(ctxt, r_object, x_parts);
        return;
    }
    resolveSpecial(ctxt, r_object, allowance);
    // A failure may come after an object was already stored, so it is taken back.
    if (IsFailedStatus(ctxt))
    {
        r_object = TQObjectPart();
        return;
    }
    if (r_object.object == nullptr)
    {
        ctxt.throwError(kTQExecErrorNoSourceObject);
        return;
    }
    // A control is the object; anything else starts the chain.
    if (r_object.object->getType() > kTQObjectTypeGroup)
    {
        // Controls are numbered above groups. A control ends the resolution, but its part id still
        // has to name a card, and that is taken from where the control lies.
        r_object.part_id = TQChunkGetCardIdOf(r_object.object);
        return;
    }
    resolveChain(ctxt, r_object);
}

// For callers that need an object: the silent empty results of getObject become an error status
// here. No code is added, so the error list may be empty when nothing was recorded before.
bool TQChunk::getObjectChecked(TQExecContext &ctxt, TQObjectPart &r_object, bool allowance)
{
    getObject(ctxt, r_object, allowance);
    if (r_object.object != nullptr)
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

// Both outputs are written even on failure, when r_object is null.
bool TQChunk::getObjectAndPartId(TQExecContext &ctxt, TQObject *&r_object, uint32_t &r_part_id, bool allowance)
{
    TQObjectPart t_object;
    bool t_found = getObjectChecked(ctxt, t_object, allowance);
    r_object = t_object.object;
    r_part_id = t_object.part_id;
    return t_found;
}

bool TQChunk::getObjectForProperty(TQExecContext &ctxt, TQObjectPart &r_object)
{
    getObject(ctxt, r_object, true);
    // For properties of whole objects only. A chunk such as 'word 2 of field 1' resolves to the
    // field, and without this test its property would silently be read from or set on the whole
    // field.
    uint16_t t_code = r_object.object == nullptr ? kTQExecErrorChunkNoObject
                      : isTextChunk()             ? kTQExecErrorChunkNamesText
                                                  : 0;
    if (t_code == 0)
        return true;
    r_object = TQObjectPart();
    // The chunk's own line and column go with the code, so the message points at the chunk and not
    // at the statement around it.
    if (TQExecErrors != nullptr)
        TQExecErrors->addCode(t_code, line, column);
    ctxt.status = kTQExecStatusError;
    return false;
}

////////////////////////////////////////////////////////////////////////////////
// Reading

bool TQChunk::evalSource(TQExecContext &ctxt, TQChunkTextParts &x_parts, TQExecValue &r_value)
{
    // A source expression counts only when no url and no object parts stand between it and the
    // text parts. Otherwise the text comes from the container, the object or the URL, tried in
    // that order.
    if (source == nullptr || url != nullptr || hasObjectParts())
    {
        // The whole value is handed back; eval cuts the named text out of it.
        if (container != nullptr)
            return ctxt.evalToExecValue(container, kTQExecErrorChunkBadContainer, r_value);
        TQValueRef t_url_contents = nullptr;
        if (url != nullptr)
        {
            TQStringRef t_url;
            if (!ctxt.evalAsString(url->start, kTQExecErrorChunkBadContainer, t_url))
                return false;
            // From here on t_url_contents is owned by this function. Each exit either releases it
            // or gives it to r_value.
            if (!TQUrlGet(ctxt.object, t_url, t_url_contents))
                ctxt.status = kTQExecStatusError;
            TQValueRelease(t_url);
            if (ctxt.isFailed())
            {
                if (t_url_contents != nullptr)
                    TQValueRelease(t_url_contents);
                return false;
            }
        }
        TQObjectPart t_object;
        // x_parts goes along so that text parts found in a reference take part when eval marks the
        // text.
        getObject(ctxt, t_object, true, &x_parts);
        if (ctxt.isFailed())
        {
            if (t_url_contents != nullptr)
                TQValueRelease(t_url_contents);
            return false;
        }
        if (t_object.object != nullptr)
        {
            if (t_url_contents != nullptr)
                TQValueRelease(t_url_contents);
            // An object's text is its text property (an image's is its
            // picture's bytes, so it stays a value); whole lines of a field
            // come from its paragraphs.
            bool t_read = false;
            // A true result means that lines were asked for and dealt with, successfully or not,
            // as t_read tells. The object's text property must not be read again after it.
            if (readFieldLines(ctxt, x_parts, t_object, r_value, t_read))
                return t_read;
            if (HasTextProperty(t_object.object))
            {
                TQValueRef t_text = nullptr;
                if (!t_object.object->getValueProperty(ctxt, t_object.part_id, kTQPropertyText, false, t_text))
                    return false;
                TQExecValueSetValueRef(r_value, t_text);
                return true;
            }
            // The error is recorded, and r_value still gets a proper empty string, so the caller
            // has a value it can free.
            ctxt.throwError(kTQExecErrorChunkNoText);
            TQExecValueSetValueRef(r_value, TQValueRetain(kTQEmptyString));
            return true;
        }
        // Reached with no object at all: for a URL alone, its contents are the text. When r_value
        // is given them, they pass to it without another retain.
        if (url != nullptr && !hasObjectParts())
        {
            TQExecValueSetValueRef(r_value, t_url_contents != nullptr ? t_url_contents : TQValueRetain(kTQEmptyString));
            return true;
        }
        if (t_url_contents != nullptr)
            TQValueRelease(t_url_contents);
        ctxt.throwError(kTQExecErrorChunkNoObject);
        return false;
    }
    if (kind == kTQChunkKindOwner)
    {
        // 'the owner of x' as a value is a name and not an object. The inner chunk's object is
        // therefore found first and asked for its owner property, without going to the owner
        // itself.
        TQObjectPart t_object;
        static_cast<TQChunk *>(source)->getObject(ctxt, t_object, true);
        if (t_object.object == nullptr)
        {
            ctxt.status = kTQExecStatusError;
            ctxt.throwError(kTQExecErrorChunkBadControl);
            return false;
        }
        // The owner's name as its owner property gives it.
        if (!t_object.object->getProperty(ctxt, t_object.part_id, kTQPropertyOwner, nullptr, false, r_value))
        {
            ctxt.status = kTQExecStatusError;
            return false;
        }
        return true;
    }
    return ctxt.evalToExecValue(source, kTQExecErrorChunkBadSource, r_value);
}

void TQChunk::eval(TQExecContext &ctxt, TQExecValue &r_value)
{
    // Elements are read through a path of array keys (see evalElementPath), so as plain text they
    // are refused here.
    if (elements != nullptr)
    {
        ctxt.throwError(kTQExecErrorChunkNoText);
        return;
    }
    TQChunkTextParts t_parts;
    initTextParts(t_parts);
    bool t_read;
    // The short way through a variable's text cursor. A true result covers failure as well, in
    // which case the error status has to be set and the slower way below is not tried.
    if (readVariableText(ctxt, t_parts, r_value, t_read))
    {
        if (!t_read && !ctxt.isFailed())
            ctxt.status = kTQExecStatusError;
        return;
    }
    TQExecValue t_value = TQExecValueMakeNone();
    if (!evalSource(ctxt, t_parts, t_value))
    {
        TQExecValueFree(t_value);
        if (!ctxt.isFailed())
            ctxt.status = kTQExecStatusError;
        return;
    }
    // Asked after evalSource, which may have added the parts of a reference or taken the line part
    // away because the lines were already cut out. The value passes to the caller as it is.
    if (!t_parts.any())
    {
        r_value = t_value;
        return;
    }

    bool t_bytes_only = t_parts.get(kTQChunkByte) != nullptr;
    for (uint32_t t_type = kTQChunkLine; t_type < kTQChunkByte; t_type++)
        if (t_parts.get(t_type) != nullptr)
            t_bytes_only = false;
    TQValueRef t_ref = nullptr;
    TQTextMark t_mark;
    bool t_ok;
    // The commonest value, a string, skips the general conversion. Its reference passes to the
    // mark, so t_value must not be freed afterwards unless the copy failed.
    if (t_value.type == kTQExecTypeString && t_value.payload.stringref != nullptr && !t_bytes_only)
    {
        // Text already: the mark takes it over, as text that cannot change.
        TQStringRef t_string;
        t_ok = TQStringCopyAndRelease(t_value.payload.stringref, t_string);
        if (!t_ok)
            TQExecValueFree(t_value);
        t_mark.text = t_ok ? t_string : nullptr;
        t_mark.finish = t_ok ? TQStringGetLength(t_string) : 0;
    }
    else
    {
        // Numbers, data and the rest go through a general value first. t_ref stays null when this
        // fails, so the block below is skipped and t_ok reports it.
        t_ok = ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_ref);
        TQExecValueFree(t_value);
    }
    if (t_ref != nullptr)
    {
        if (t_bytes_only)
        {
            TQDataRef t_data;
            t_ok = ctxt.convertToData(t_ref, t_data);
            t_mark.text = t_ok ? t_data : nullptr;
            t_mark.finish = t_ok ? TQDataGetLength(t_data) : 0;
        }
        else
        {
            TQStringRef t_string;
            t_ok = ctxt.convertToString(t_ref, t_string);
            t_mark.text = t_ok ? t_string : nullptr;
            t_mark.finish = t_ok ? TQStringGetLength(t_string) : 0;
        }
    }
    if (t_ref != nullptr)
        TQValueRelease(t_ref);
    // The mark holds no text on this path, so there is nothing to clear.
    if (!t_ok)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (markText(ctxt, t_parts, t_mark) && !ctxt.isFailed())
    {
        // The kind of the mark's text decides the kind of the result, so data gives data and text
        // gives text.
        if (TQValueGetTypeCode(t_mark.text) == kTQValueTypeCodeData)
        {
            TQDataRef t_data;
            TQChunksCopyMarkedData(ctxt, static_cast<TQDataRef>(t_mark.text), t_mark.start, t_mark.finish, t_data);
            if (t_data != nullptr)
            {
                r_value.payload.dataref = t_data;
                r_value.type = kTQExecTypeData;
            }
        }
        else
        {
            TQStringRef t_string;
            TQChunksCopyMarkedText(ctxt, static_cast<TQStringRef>(t_mark.text), t_mark.start, t_mark.finish,
                                   t_string);
            if (t_string != nullptr)
            {
                r_value.payload.stringref = t_string;
                r_value.type = kTQExecTypeString;
            }
        }
    }
    // Clearing the mark releases the source text; the copy made above does not depend on it.
    TQTextMarkClear(t_mark);
}

namespace
{

// A chunk number as evalAsInteger gives it; a number is taken as it is,
// without the general conversion.
bool EvalChunkNumber(TQExecContext &ctxt, TQExpression *expression, uint16_t error, int32_t &r_number)
{
    TQExecValue t_value = TQExecValueMakeNone();
    expression->eval(ctxt, t_value);
    // A real number needs neither converting nor freeing. This spares the commonest case, a loop
    // counter, the general route.
    if (!ctxt.isFailed() && t_value.type == kTQExecTypeDouble)
    {
        r_number = TQRealToInteger(t_value.payload.real);
        return true;
    }
    TQExecValue t_number = TQExecValueMakeNone();
    if (ctxt.isFailed())
        TQExecValueFree(t_value);
    else if (ctxt.convertExecValue(t_value.type, t_value.payload, kTQExecTypeInt, t_number.payload))
        t_number.type = kTQExecTypeInt;
    // Covers both a failing evaluation and a value that is no number; the caller's code says
    // whether the start or the end of the range was bad.
    if (ctxt.isFailed())
    {
        TQExecValueFree(t_number);
        ctxt.throwError(error);
        return false;
    }
    r_number = t_number.payload.sint;
    return true;
}

// Lines first to last (or items) of the whole of a mark's text, narrowed by
// narrow (from the mark's start), but walking on from the cursor when it lies
// before them; r_cursor then tells where the first of them starts, and stays
// as it was when that is not known. False, nothing done, for chunks it cannot
// find so: counted from the end, an empty run, a delimiter of more than one
// unit or one with case.
template <typename Narrow>
bool WalkOnFromCursor(TQExecContext &ctxt, uint32_t type, int32_t first, int32_t last, const TQTextCursor *cursor,
                      TQTextMark &x_mark, TQTextCursor &r_cursor, Narrow narrow)
{
    if ((type != kTQChunkLine && type != kTQChunkItem) || first < 1 || last < first || x_mark.text == nullptr ||
        TQValueGetTypeCode(x_mark.text) != kTQValueTypeCodeString)
        return false;
    TQStringRef t_text = static_cast<TQStringRef>(x_mark.text);
    TQStringRef t_delimiter = type == kTQChunkItem ? ctxt.item_delimiter : ctxt.line_delimiter;
    uindex_t t_length = TQStringGetLength(t_text);
    // The mark has to span the whole text, since a cursor counts from its beginning. Delimiters
    // above 0x40 are refused so that no letter gets through and case cannot matter: a newline
    // (0x0A) and a comma (0x2C) pass, 'a' (0x61) does not.
    if (x_mark.start != 0 || x_mark.finish != t_length || t_delimiter == nullptr ||
        TQStringGetLength(t_delimiter) != 1 || TQStringGetCharAtIndex(t_delimiter, 0) > 0x40)
        return false;
    unichar_t t_unit = TQStringGetCharAtIndex(t_delimiter, 0);
    uindex_t t_before = 0;
    // A cursor tells that count chunks lie before offset. It helps only if the wanted chunk does
    // not start before it, was counted with the same type and delimiter, and the offset still lies
    // inside the text.
    if (cursor != nullptr && cursor->chunk_type == type && cursor->delimiter == t_unit &&
        cursor->count < uindex_t(first) && cursor->offset <= x_mark.finish)
    {
        t_before = cursor->count;
        x_mark.start = cursor->offset;
    }
    narrow(first - int32_t(t_before), last - int32_t(t_before));
    // Padding gives the mark a text of its own: the cursor would not lie on
    // the variable's. A chunk past the end starts at the end, as an empty
    // last one does: only a start before the end is known to be the chunk's.
    if (!ctxt.isFailed() && x_mark.text == t_text && x_mark.start < t_length)
        r_cursor = TQTextCursor{t_text, type, t_unit, uindex_t(first) - 1, std::min(x_mark.start, x_mark.finish)};
    return true;
}

}  // namespace

// The chunk numbers of a part; r_empty when "middle" or "any" found no chunk.
bool TQChunk::partNumbers(TQExecContext &ctxt, const TQChunkPart &part, const TQTextMark &mark, int32_t &r_first,
                          int32_t &r_last, bool &r_empty)
{
    r_empty = false;
    uint32_t t_mode = part.mode;
    if (t_mode >= kTQChunkFirst && t_mode <= kTQChunkTenth)
    {
        // The ordinals are numbered in sequence, so "third" gives 2 + 1 = 3.
        r_first = r_last = int32_t(t_mode - kTQChunkFirst + 1);
        return true;
    }
    if (t_mode == kTQChunkLast)
    {
        // Negative numbers count from the end, and -1 is the last chunk. narrowMark sends them to
        // the general search, because a forward walk cannot place them.
        r_first = r_last = -1;
        return true;
    }
    if (t_mode == kTQChunkMiddle || t_mode == kTQChunkAny)
    {
        uindex_t t_from = std::min(mark.start, mark.finish);
        uindex_t t_length = std::max(mark.start, mark.finish) - t_from;
        uindex_t t_count;
        // In binary data one unit is one byte, so the length is the count.
        if (part.type == kTQChunkByte || TQValueGetTypeCode(mark.text) == kTQValueTypeCodeData)
            t_count = t_length;
        else
            TQChunksCountInRange(ctxt, part.type, static_cast<TQStringRef>(mark.text), t_from, t_length, t_count);
        if (t_count == 0)
        {
            r_empty = true;
            return true;
        }
        int32_t t_total = int32_t(std::min<uindex_t>(t_count, INT32_MAX));
        // For "middle", 5 chunks give 5 / 2 + 1 = 3, 4 chunks also give 3, and a single one gives
        // 1.
        r_first = r_last = t_mode == kTQChunkMiddle ? t_total / 2 + 1 : 1 + TQRandomScaledInteger(t_total);
        return true;
    }
    if (t_mode == kTQChunkModeExpression)
    {
        if (!EvalChunkNumber(ctxt, part.start, kTQExecErrorChunkBadStart, r_first))
            return false;
        r_last = r_first;
        return true;
    }
    if (t_mode == kTQChunkModeRange)
        return EvalChunkNumber(ctxt, part.start, kTQExecErrorChunkBadStart, r_first) &&
               EvalChunkNumber(ctxt, part.end, kTQExecErrorChunkBadEnd, r_last);
    // What is left are modes without a number for text, such as an id or "next".
    ctxt.throwError(kTQExecErrorChunkBadExtents);
    return false;
}

// Narrows the mark from the coarsest part to the finest, each inside the result of the one before.
// The mark has to span the whole text at the start. A cursor can serve the first part alone, as
// the later ones no longer begin from the whole text. False means that an error was recorded.
bool TQChunk::markText(TQExecContext &ctxt, const TQChunkTextParts &parts, TQTextMark &x_mark,
                       const TQTextCursor *cursor, TQTextCursor *r_cursor)
{
    bool t_outermost = true;
    for (uint32_t t_type = kTQChunkLine; t_type <= kTQChunkByte; t_type++)
    {
        const TQChunkPart *t_part = parts.get(t_type);
        if (t_part == nullptr)
            continue;
        bool t_walk_on = t_outermost && r_cursor != nullptr;
        t_outermost = false;
        int32_t t_first, t_last;
        bool t_empty;
        if (!partNumbers(ctxt, *t_part, x_mark, t_first, t_last, t_empty))
            return false;
        if (t_empty)
        {
            // The mark collapses to its start instead of stopping the loop, so finer parts are
            // still evaluated and any error in them still shows.
            x_mark.start = x_mark.finish = std::min(x_mark.start, x_mark.finish);
            continue;
        }
        bool t_narrowed = true;
        // When WalkOnFromCursor returns true the narrowing has been carried out, and t_narrowed
        // holds how it went. When it returns false the mark is untouched and the ordinary call
        // below does the work.
        if (t_walk_on && WalkOnFromCursor(ctxt, t_type, t_first, t_last, cursor, x_mark, *r_cursor,
                                          [&](int32_t first, int32_t last) {
                                              t_narrowed = narrowMark(ctxt, t_type, first, last, x_mark);
                                          }))
        {
            if (!t_narrowed)
                return false;
            continue;
        }
        if (!narrowMark(ctxt, t_type, t_first, t_last, x_mark))
            return false;
    }
    return true;
}

bool TQChunk::narrowMark(TQExecContext &ctxt, uint32_t type, int32_t first, int32_t last, TQTextMark &x_mark)
{
    if (type == kTQChunkByte)
    {
        TQChunksNarrowMarkToBytesByRange(ctxt, first, last, x_mark);
        return !ctxt.isFailed();
    }
    // Counting from the front needs no total, so lines and items with numbers of 0 or more are
    // found in one forward scan. Negative numbers, the other types and binary data go to the
    // general functions.
    if ((type == kTQChunkLine || type == kTQChunkItem) && first >= 0 && last >= 0 &&
        TQValueGetTypeCode(x_mark.text) != kTQValueTypeCodeData)
    {
        // Forward over the delimiters, without counting the chunks.
        uindex_t t_from = std::min(x_mark.start, x_mark.finish);
        TQRange t_range = TQRangeMake(t_from, std::max(x_mark.start, x_mark.finish) - t_from);
        uint32_t t_skip = first == 0 ? 0 : uint32_t(first - 1);
        uint32_t t_wanted = uint32_t(last) + 1 > t_skip + 1 ? uint32_t(last) - t_skip : 0;
        TQRange t_region;
        if (!TQStringForwardDelimitedRegion(static_cast<TQStringRef>(x_mark.text), t_range,
                                            type == kTQChunkLine ? ctxt.line_delimiter : ctxt.item_delimiter, t_skip,
                                            t_wanted == 0 ? 1 : t_wanted, TQChunksGetCompareOption(ctxt), t_region))
        {
            ctxt.status = kTQExecStatusError;
            return false;
        }
        x_mark.start = t_region.start;
        // For an empty run one chunk was still searched for, just to learn where it starts, and
        // the mark becomes an empty range at that place.
        x_mark.finish = t_wanted == 0 ? t_region.start : t_region.start + t_region.count;
        return true;
    }
    TQChunksNarrowMarkByRange(ctxt, type, first, last, false, false, false, x_mark);
    return !ctxt.isFailed();
}

// The counterpart of markText for puts and deletions. extend allows missing delimiters to be
// added, which replaces the mark's text with a padded one; whole takes the chunk's delimiter
// along. It returns nothing, so callers have to ask ctxt.isFailed() before they use the mark.
void TQChunk::markTextForChange(TQExecContext &ctxt, const TQChunkTextParts &parts, bool extend, bool whole,
                                TQTextMark &x_mark, const TQTextCursor *cursor, TQTextCursor *r_cursor)
{
    // The finest part has to be known beforehand, as the narrowing functions are told of each part
    // whether another one follows inside it.
    uint32_t t_innermost = 0;
    for (uint32_t t_type = kTQChunkLine; t_type <= kTQChunkByte; t_type++)
        if (parts.get(t_type) != nullptr)
            t_innermost = t_type;
    bool t_outermost = true;
    for (uint32_t t_type = kTQChunkLine; t_type <= kTQChunkByte; t_type++)
    {
        const TQChunkPart *t_part = parts.get(t_type);
        if (t_part == nullptr)
            continue;
        bool t_further = t_type != t_innermost;
        bool t_walk_on = t_outermost && r_cursor != nullptr;
        t_outermost = false;
        uint32_t t_mode = t_part->mode;
        if (t_mode == kTQChunkRecent || t_mode == kTQChunkThis || t_mode == kTQChunkNext ||
            t_mode == kTQChunkPrevious || t_mode == kTQChunkModeId)
        {
            // Writes the bad-extents line and records kTQExecErrorChunkBadExtents.
            if (t_type == kTQChunkByte)
                (void)TQChunksNarrowMarkToBytesByOrdinal(ctxt, t_mode, x_mark);
            else
                TQChunksNarrowMarkByOrdinal(ctxt, t_type, t_mode, extend, whole, t_further, x_mark);
            return;
        }
        int32_t t_first, t_last;
        bool t_empty;
        if (!partNumbers(ctxt, *t_part, x_mark, t_first, t_last, t_empty))
            return;
        if (t_empty)
        {
            // With no chunk to choose, the change applies to an empty range at the start of the
            // surrounding chunk.
            x_mark.start = x_mark.finish = std::min(x_mark.start, x_mark.finish);
            continue;
        }
        // A change that takes the delimiter with it can move its start back
        // past the cursor.
        if (t_walk_on && !whole &&
            WalkOnFromCursor(ctxt, t_type, t_first, t_last, cursor, x_mark, *r_cursor, [&](int32_t first, int32_t last) {
                TQChunksNarrowMarkByRange(ctxt, t_type, first, last, extend, false, t_further, x_mark);
            }))
        {
            if (ctxt.isFailed())
                return;
            continue;
        }
        if (t_type == kTQChunkByte)
            TQChunksNarrowMarkToBytesByRange(ctxt, t_first, t_last, x_mark);
        else
            TQChunksNarrowMarkByRange(ctxt, t_type, t_first, t_last, extend, whole, t_further, x_mark);
        if (ctxt.isFailed())
            return;
    }
}

////////////////////////////////////////////////////////////////////////////////
// Changing

bool TQChunk::markContainerChunk(TQExecContext &ctxt, bool whole, bool extend, TQChunkContainerReference &r_reference)
{
    // Both callers clear r_reference.mark themselves, also after a failure, so no path in here has
    // to.
    if (container == nullptr)
    {
        ctxt.throwError(kTQExecErrorNoTextHolder);
        return false;
    }
    // A variable not yet set can hold its own name as its value. Without this, a put into a part
    // of it would edit that name.
    container->dropOwnName(ctxt);
    TQValueRef t_value;
    if (!ctxt.evalAsValue(container, kTQExecErrorChunkBadVariableValue, t_value))
        return false;
    // A byte part makes the whole value binary, and the changed value is then stored as data.
    bool t_bytes = text_parts[kTQChunkByte - kTQChunkLine] != nullptr;
    bool t_ok;
    if (t_bytes)
    {
        // The mark takes the converted value over. It is a separate reference, so t_value can be
        // released before the marking.
        TQDataRef t_data;
        t_ok = ctxt.convertToData(t_value, t_data);
        r_reference.mark.text = t_ok ? t_data : nullptr;
        r_reference.mark.finish = t_ok ? TQDataGetLength(t_data) : 0;
    }
    else
    {
        TQStringRef t_string;
        t_ok = ctxt.convertToString(t_value, t_string);
        r_reference.mark.text = t_ok ? t_string : nullptr;
        r_reference.mark.finish = t_ok ? TQStringGetLength(t_string) : 0;
    }
    TQValueRelease(t_value);
    if (!t_ok)
    {
        ctxt.throwError(kTQExecErrorChunkBadVariableValue);
        return false;
    }
    r_reference.container = container;
    r_reference.chunk_type = getTextChunkType();
    TQChunkTextParts t_parts;
    initTextParts(t_parts);
    // May replace the mark's text with a padded one. Whatever is composed afterwards has to use
    // the mark's text and not the variable's.
    markTextForChange(ctxt, t_parts, extend, whole, r_reference.mark);
    if (ctxt.isFailed())
    {
        ctxt.throwError(kTQExecErrorChunkMarkFailed);
        return false;
    }
    return true;
}

namespace
{

// The range of a mark's text that a put into, before or after it replaces.
TQRange MarkedRange(const TQTextMark &mark, uint32_t preposition)
{
    // Ends are sorted and clamped to the text. With a length of 10 and a mark from 4 to 7, "into"
    // replaces 3 units at 4, "before" inserts at 4 and "after" inserts at 7.
    uindex_t t_length = TQValueGetTypeCode(mark.text) == kTQValueTypeCodeData
                            ? TQDataGetLength(static_cast<TQDataRef>(mark.text))
                            : TQStringGetLength(static_cast<TQStringRef>(mark.text));
    uindex_t t_from = std::min(std::min(mark.start, mark.finish), t_length);
    uindex_t t_to = std::min(std::max(mark.start, mark.finish), t_length);
    if (preposition == kTQPrepositionBefore)
        t_to = t_from;
    else if (preposition == kTQPrepositionAfter)
        t_from = t_to;
    return TQRangeMake(t_from, t_to - t_from);
}

// The marked text with the value put into, before or after the mark.
bool ComposeText(TQExecContext &ctxt, const TQTextMark &mark, uint32_t preposition, TQValueRef value,
                 TQValueRef &r_result)
{
    // The value is converted to the kind of the marked text, so text put into a byte chunk becomes
    // data. r_result is written only on success and is then owned by the caller.
    TQRange t_range = MarkedRange(mark, preposition);
    if (TQValueGetTypeCode(mark.text) == kTQValueTypeCodeData)
    {
        TQDataRef t_value;
        if (!ctxt.convertToData(value, t_value))
            return false;
        TQDataRef t_mutable = nullptr, t_result = nullptr;
        bool t_ok = TQDataMutableCopy(static_cast<TQDataRef>(mark.text), t_mutable) &&
                    TQDataReplace(t_mutable, t_range.start, t_range.count, t_value) &&
                    TQDataCopyAndRelease(t_mutable, t_result);
        // The last step consumes the mutable copy when it succeeds, so it is released here only
        // after a failure.
        if (!t_ok && t_mutable != nullptr)
            TQValueRelease(t_mutable);
        TQValueRelease(t_value);
        if (t_ok)
            r_result = t_result;
        return t_ok;
    }
    TQStringRef t_text;
    if (!ctxt.convertToString(value, t_text))
    {
        ctxt.throwError(kTQExecErrorNotText);
        return false;
    }
    TQStringRef t_mutable, t_result;
    bool t_ok = TQStringMutableCopy(static_cast<TQStringRef>(mark.text), t_mutable);
    t_ok = t_ok && TQStringReplace(t_mutable, t_range, t_text);
    t_ok = t_ok && TQStringCopyAndRelease(t_mutable, t_result);
    TQValueRelease(t_text);
    if (t_ok)
        r_result = t_result;
    return t_ok;
}

// Puts the marked text, with the value put into, before or after the mark,
// into the container; the mark is cleared.
bool PutComposed(TQExecContext &ctxt, TQVariableReference *container, TQTextMark &x_mark, uint32_t preposition,
                 TQValueRef value)
{
    TQValueRef t_result = nullptr;
    bool t_ok = ComposeText(ctxt, x_mark, preposition, value, t_result);
    // The mark is cleared before the variable is written, whether or not the text could be
    // composed, so its hold on the old text is gone by then.
    TQTextMarkClear(x_mark);
    if (t_ok)
    {
        // The preposition has already been applied in the composed text, so the store is a plain
        // replacement.
        t_ok = container->setWithMode(ctxt, t_result, kTQVariableModeInto);
        TQValueRelease(t_result);
    }
    // Makes sure that a false result comes with an error status, even when the failing call
    // recorded nothing.
    if (!t_ok && !ctxt.isFailed())
        ctxt.status = kTQExecStatusError;
    return t_ok && !ctxt.isFailed();
}

}  // namespace

// Speeds up scripts that read 'line i of x' with a rising i, by walking on from where the last
// read ended. The result says whether the read was handled here and r_ok whether it succeeded.
// False leaves everything to the ordinary way in eval.
bool TQChunk::readVariableText(TQExecContext &ctxt, const TQChunkTextParts &parts, TQExecValue &r_value, bool &r_ok)
{
    if (!TQVariable::s_cursors_kept)
        return false;
    // The variable a destination names, or the one the source is.
    TQVariableReference *t_reference = source == nullptr ? container : source->getRootVariable();
    // The source has to be the variable itself. For something like 'char 2 of (x & y)' the cursor
    // of a variable inside the expression says nothing about the value.
    if (t_reference == nullptr || (source != nullptr && static_cast<TQExpression *>(t_reference) != source) ||
        url != nullptr)
        return false;
    // Most reads are of variables without a cursor: asked first.
    TQVariable *t_variable = TQVariableReferencePlain(*t_reference, ctxt);
    // Bytes are left out because the cursor counts in the units of the text. The test that some
    // part exists also guarantees that the search for the outermost one ends.
    if (t_variable == nullptr || !t_variable->hasTextCursor() || hasObjectParts() || !parts.any() ||
        parts.get(kTQChunkByte) != nullptr)
        return false;
    // Borrowed from the variable; a reference of our own is taken before any script code can run.
    TQStringRef t_string = t_variable->peekString();
    if (t_string == nullptr)
        return false;
    uint32_t t_outermost = kTQChunkLine;
    while (parts.get(t_outermost) == nullptr)
        t_outermost++;
    TQStringRef t_delimiter = t_outermost == kTQChunkItem ? ctxt.item_delimiter : ctxt.line_delimiter;
    const TQTextCursor *t_held = t_delimiter != nullptr && TQStringGetLength(t_delimiter) == 1
                                     ? t_variable->textCursor(t_outermost, TQStringGetCharAtIndex(t_delimiter, 0))
                                     : nullptr;
    // Without a cursor the text is copied as ever: a copy that stays as it
    // is keeps an index of its delimiters for reads anywhere.
    if (t_held == nullptr)
        return false;
    // Taken as a copy, because evaluating the chunk numbers can run script code that changes the
    // variable and with it the cursor it holds.
    TQTextCursor t_cursor = *t_held;
    TQTextMark t_mark;
    // The extra reference keeps this text alive if the variable is changed during the marking, so
    // the read is finished on the text it began with.
    t_mark.text = TQValueRetain(t_string);
    t_mark.finish = TQStringGetLength(t_string);
    TQTextCursor t_found;
    r_ok = markText(ctxt, parts, t_mark, &t_cursor, &t_found) && !ctxt.isFailed();
    if (r_ok)
    {
        TQStringRef t_chunk;
        TQChunksCopyMarkedText(ctxt, t_string, t_mark.start, t_mark.finish, t_chunk);
        r_ok = t_chunk != nullptr;
        if (r_ok)
        {
            r_value.payload.bits = 0;
            r_value.payload.stringref = t_chunk;
            r_value.type = kTQExecTypeString;
        }
    }
    TQTextMarkClear(t_mark);
    // A chunk before the cursor was walked to from the start: reads that jump
    // about go back to the copy and its index.
    if (r_ok && t_found.text != nullptr && t_found.count >= t_cursor.count)
        t_variable->keepTextCursor(t_found);
    else if (TQVariableReferencePlain(*t_reference, ctxt) == t_variable)
        t_variable->forgetTextCursor();
    // True even after a failure, so that eval does not evaluate the chunk numbers a second time.
    return true;
}

// Changes a variable's text in place instead of building a new one. False means that nothing was
// put and set has to go through a composed copy; true means the put is finished, with r_ok telling
// how it went.
bool TQChunk::putIntoVariableText(TQExecContext &ctxt, uint32_t preposition, TQValueRef value, bool &r_ok)
{
    // Bytes and binary values need the data form, which this route does not handle.
    if (text_parts[kTQChunkByte - kTQChunkLine] != nullptr || TQValueGetTypeCode(value) == kTQValueTypeCodeData)
        return false;
    container->dropOwnName(ctxt);
    TQVariable *t_variable = TQVariableReferencePlain(*container, ctxt);
    TQStringRef t_string = t_variable != nullptr ? t_variable->peekString() : nullptr;
    if (t_string == nullptr)
        return false;
    // Ends for certain, since set gets here only when the chunk has text parts.
    uint32_t t_outermost = kTQChunkLine;
    while (text_parts[t_outermost - kTQChunkLine] == nullptr)
        t_outermost++;
    TQStringRef t_delimiter = t_outermost == kTQChunkItem ? ctxt.item_delimiter : ctxt.line_delimiter;
    // A copy: evaluating the chunk's numbers may change the variable and its
    // cursor, while the mark stays on the text held now.
    TQTextCursor t_cursor;
    const TQTextCursor *t_held = t_delimiter != nullptr && TQStringGetLength(t_delimiter) == 1
                                     ? t_variable->textCursor(t_outermost, TQStringGetCharAtIndex(t_delimiter, 0))
                                     : nullptr;
    if (t_held != nullptr)
        t_cursor = *t_held;
    TQTextMark t_mark;
    // Holds the text for as long as the marking runs. It also lets the pointer comparison below be
    // trusted: while it is held, no new text can appear at the same address.
    t_mark.text = TQValueRetain(t_string);
    t_mark.finish = TQStringGetLength(t_string);
    TQTextCursor t_found;
    TQChunkTextParts t_parts;
    initTextParts(t_parts);
    markTextForChange(ctxt, t_parts, true, false, t_mark, t_held != nullptr ? &t_cursor : nullptr, &t_found);
    if (ctxt.isFailed())
    {
        TQTextMarkClear(t_mark);
        ctxt.throwError(kTQExecErrorChunkMarkFailed);
        r_ok = false;
        return true;
    }
    // In place only on the text marked, still the variable's, that the mark
    // did not have to pad.
    if (t_mark.text != t_string || TQVariableReferencePlain(*container, ctxt) != t_variable ||
        t_variable->peekString() != t_string)
    {
        // Either the text was padded or an expression in the chunk changed the variable. The
        // change is then composed on the marked text and written as a whole, and PutComposed
        // clears the mark.
        r_ok = PutComposed(ctxt, container, t_mark, preposition, value);
        return true;
    }
    // Worked out while the mark still has its text, whose length is needed for the clamping.
    TQRange t_range = MarkedRange(t_mark, preposition);
    // The variable alone must hold its text for it to change in place.
    TQTextMarkClear(t_mark);
    TQStringRef t_text;
    if (!ctxt.convertToString(value, t_text))
    {
        ctxt.throwError(kTQExecErrorNotText);
        r_ok = false;
        return true;
    }
    // t_found tells where the outermost chunk starts. The variable gets it with the change, so
    // that the next put or read further on need not start from the beginning.
    r_ok = t_variable->replaceTextRangeKeepingCursor(ctxt, t_text, t_range, t_found);
    TQValueRelease(t_text);
    if (!r_ok && !ctxt.isFailed())
        ctxt.status = kTQExecStatusError;
    r_ok = r_ok && !ctxt.isFailed();
    return true;
}

// Picks the route by what the chunk begins from: a variable, a URL alone, or an object. value
// stays owned by the caller. Elements are refused, as text cannot be put into them here.
bool TQChunk::set(TQExecContext &ctxt, uint32_t preposition, TQValueRef value, bool binary)
{
    if (elements != nullptr)
    {
        ctxt.throwError(kTQExecErrorCannotPutText);
        return false;
    }
    // Matters only for a whole variable. For text inside one, MarkedRange applies the preposition
    // and the result is stored as a replacement.
    uint32_t t_mode = preposition == kTQPrepositionAfter    ? kTQVariableModeAfter
                      : preposition == kTQPrepositionBefore ? kTQVariableModeBefore
                                                            : kTQVariableModeInto;
    if (container != nullptr)
    {
        if (!hasTextParts())
        {
            container->dropOwnName(ctxt);
            return container->setWithMode(ctxt, value, t_mode) && !ctxt.isFailed();
        }
        bool t_put;
        // Tried first, as it avoids copying the text. If it declines, the chunk is marked on a
        // copy that may be padded.
        if (putIntoVariableText(ctxt, preposition, value, t_put))
            return t_put;
        TQChunkContainerReference t_reference;
        if (!markContainerChunk(ctxt, false, true, t_reference))
        {
            TQTextMarkClear(t_reference.mark);
            return false;
        }
        return PutComposed(ctxt, container, t_reference.mark, preposition, value);
    }
    // With object parts as well, the object is what gets changed, and the code further down deals
    // with it.
    if (url != nullptr && !hasObjectParts())
    {
        TQStringRef t_url;
        if (!ctxt.evalAsString(url->start, kTQExecErrorChunkBadContainer, t_url))
            return false;
        bool t_ok = true;
        if (!hasTextParts())
            TQExecPutIntoUrl(ctxt, value, preposition, t_url, nullptr, 0, 0);
        else
        {
            TQValueRef t_contents = nullptr;
            if (!TQUrlGet(ctxt.object, t_url, t_contents))
                ctxt.status = kTQExecStatusError;
            TQTextMark t_mark;
            TQStringRef t_string = nullptr;
            t_ok = !ctxt.isFailed() && ctxt.convertToString(t_contents != nullptr ? t_contents : kTQEmptyString, t_string);
            if (t_contents != nullptr)
                TQValueRelease(t_contents);
            if (t_ok)
            {
                t_mark.text = t_string;
                t_mark.finish = TQStringGetLength(t_string);
                TQChunkTextParts t_parts;
                initTextParts(t_parts);
                markTextForChange(ctxt, t_parts, true, false, t_mark);
                TQStringRef t_text = nullptr;
                // Read from the mark after the marking, since padding may have replaced the text.
                // The start and finish passed on are offsets into this text.
                t_ok = !ctxt.isFailed() && ctxt.convertToString(t_mark.text, t_text);
                if (t_ok)
                    TQExecPutIntoUrl(ctxt, value, preposition, t_url, t_text, t_mark.start, t_mark.finish);
                if (t_text != nullptr)
                    TQValueRelease(t_text);
            }
            TQTextMarkClear(t_mark);
        }
        TQValueRelease(t_url);
        return t_ok && !ctxt.isFailed();
    }
    TQChunkTextParts t_parts;
    TQObjectPart t_object;
    if (!getTextObject(ctxt, t_parts, t_object))
        return false;
    // A binary put is UTF-16 text, and only fields take it.
    TQDataRef t_data = nullptr;
    // Asking for the type first keeps the value from being converted for an object that does not
    // take it. A failed conversion gives the same error.
    if (binary && (t_object.object->getType() != kTQObjectTypeField || !ctxt.convertToData(value, t_data)))
    {
        ctxt.throwError(kTQExecErrorChunkBadBinaryPut);
        return false;
    }
    TQObjectTextRange t_range;
    TQTextMark t_mark;
    bool t_marked = false;
    // Whole lines of a field can be found from its paragraphs without copying its text. A false
    // result means that this does not apply, and the general marking is used.
    if (!rangeOfFieldLines(ctxt, t_parts, t_object, t_range, t_mark, t_marked))
        t_marked = rangeOfObjectText(ctxt, t_parts, t_object, t_range, t_mark);
    if (t_marked && t_data != nullptr)
        TQInterfaceExecPutUnicodeIntoField(ctxt, t_data, preposition, t_range);
    else if (t_marked)
        TQInterfaceExecPutValueIntoObjectText(ctxt, value, preposition, t_range);
    // The converted data is ours and is released whether or not the put took place.
    if (t_data != nullptr)
        TQValueRelease(t_data);
    // Nothing to clear: the range functions have either cleared the mark or not filled it when
    // they fail.
    if (!t_marked)
        return false;
    // Cleared after the put, because t_range.text is the mark's own string.
    TQTextMarkClear(t_mark);
    return !ctxt.isFailed();
}

// Returns the line part if the field's paragraphs can answer for it, else null. That needs whole
// lines given by number, a field that was not reached through a text function, and a newline as
// the line delimiter, since that is what separates paragraphs.
const TQChunkPart *TQChunk::fieldLinesPart(TQExecContext &ctxt, const TQChunkTextParts &parts,
                                           const TQObjectPart &object) const
{
    const TQChunkPart *t_line = parts.get(kTQChunkLine);
    if (t_line == nullptr || kind == kTQChunkKindFunction || object.object->getType() != kTQObjectTypeField)
        return nullptr;
    uint32_t t_mode = t_line->mode;
    // "last", "middle" and "any" are left to the marking on the text, where the chunks can be
    // counted.
    if (t_mode != kTQChunkModeExpression && t_mode != kTQChunkModeRange &&
        !(t_mode >= kTQChunkFirst && t_mode <= kTQChunkTenth))
        return nullptr;
    // A finer part needs the text of the line as well, so the general way is as good.
    for (uint32_t t_type = kTQChunkLine + 1; t_type <= kTQChunkByte; t_type++)
        if (parts.get(t_type) != nullptr)
            return nullptr;
    if (ctxt.line_delimiter == nullptr || TQStringGetLength(ctxt.line_delimiter) != 1 ||
        TQStringGetCharAtIndex(ctxt.line_delimiter, 0) != '\n')
        return nullptr;
    return t_line;
}

bool TQChunk::readFieldLines(TQExecContext &ctxt, TQChunkTextParts &x_parts, const TQObjectPart &object,
                             TQExecValue &r_value, bool &r_ok)
{
    const TQChunkPart *t_line = fieldLinesPart(ctxt, x_parts, object);
    if (t_line == nullptr)
        return false;
    // Set beforehand, so that each early return below reports a failure.
    r_ok = false;
    TQField *t_field = static_cast<TQField *>(object.object);
    TQTextMark t_mark;
    int32_t t_first = 0, t_last = 0, t_start = 0, t_end = 0;
    bool t_empty = false;
    // The mark is still empty here. That is enough, because only "middle" and "any" look at it,
    // and fieldLinesPart has refused both.
    if (!partNumbers(ctxt, *t_line, t_mark, t_first, t_last, t_empty))
        return true;
    // The line part is taken here: the value is the lines.
    x_parts.parts[0] = nullptr;
    TQStringRef t_text = nullptr;
    // Used as a test: it fails for lines the field does not have, or for numbers it cannot place.
    // start and end are not needed for reading.
    if (t_field->getLineRange(object.part_id, t_first, t_last, t_start, t_end))
    {
        if (!t_field->copyLineText(object.part_id, t_first, t_last, t_text))
        {
            ctxt.status = kTQExecStatusError;
            return true;
        }
        TQExecValueSetValueRef(r_value, t_text);
        r_ok = true;
        return true;
    }
    // Lines the paragraphs do not give are marked on the text, as any text's.
    if (!t_field->getStringProperty(ctxt, object.part_id, kTQPropertyText, false, t_text))
        return true;
    // The mark takes over the text, so clearing it at the end releases t_text as well.
    t_mark.text = t_text;
    t_mark.finish = TQStringGetLength(t_text);
    if (narrowMark(ctxt, kTQChunkLine, t_first, t_last, t_mark))
    {
        TQStringRef t_lines = nullptr;
        TQChunksCopyMarkedText(ctxt, t_text, t_mark.start, t_mark.finish, t_lines);
        if (t_lines != nullptr)
        {
            TQExecValueSetValueRef(r_value, t_lines);
            r_ok = true;
        }
    }
    TQTextMarkClear(t_mark);
    return true;
}

// The counterpart of readFieldLines for puts. False means that it does not apply; true means that
// r_ok holds the outcome. When the paragraphs give the range, r_mark gets no text, and clearing it
// later does nothing.
bool TQChunk::rangeOfFieldLines(TQExecContext &ctxt, const TQChunkTextParts &parts, const TQObjectPart &object,
                                TQObjectTextRange &r_range, TQTextMark &r_mark, bool &r_ok)
{
    const TQChunkPart *t_line = fieldLinesPart(ctxt, parts, object);
    // The second test looks at the chunk's own parts: a line part that came with a reference is
    // left to rangeOfObjectText.
    if (t_line == nullptr || getTextChunkType() != kTQChunkLine)
        return false;
    r_ok = false;
    r_range.object = object.object;
    r_range.part_id = object.part_id;
    r_range.chunk_type = kTQChunkLine;
    TQField *t_field = static_cast<TQField *>(object.object);
    int32_t t_first = 0, t_last = 0, t_start = 0, t_end = 0;
    bool t_empty = false;
    if (!partNumbers(ctxt, *t_line, r_mark, t_first, t_last, t_empty))
    {
        ctxt.throwError(kTQExecErrorChunkMarkFailed);
        return true;
    }
    if (t_field->getLineRange(object.part_id, t_first, t_last, t_start, t_end))
    {
        r_range.start = uindex_t(t_start);
        r_range.end = uindex_t(t_end);
        r_ok = true;
        return true;
    }
    // Lines the paragraphs do not give are marked on the text, as any text's.
    TQStringRef t_text = nullptr;
    if (!t_field->copyText(object.part_id, t_text))
    {
        ctxt.status = kTQExecStatusError;
        return true;
    }
    r_mark.text = t_text;
    r_mark.finish = TQStringGetLength(t_text);
    TQChunksNarrowMarkByRange(ctxt, kTQChunkLine, t_first, t_last, true, false, false, r_mark);
    r_ok = finishFieldMark(ctxt, r_range, r_mark);
    return true;
}

bool TQChunk::finishFieldMark(TQExecContext &ctxt, TQObjectTextRange &r_range, TQTextMark &x_mark)
{
    // Clears the mark on failure, so callers must not use it or the range after a false result.
    if (ctxt.isFailed() || TQValueGetTypeCode(x_mark.text) != kTQValueTypeCodeString)
    {
        TQTextMarkClear(x_mark);
        ctxt.throwError(kTQExecErrorChunkMarkFailed);
        return false;
    }
    // Borrowed from the mark, which therefore has to stay uncleared until the range has been used.
    r_range.text = static_cast<TQStringRef>(x_mark.text);
    r_range.start = std::min(x_mark.start, x_mark.finish);
    r_range.end = std::max(x_mark.start, x_mark.finish);
    r_range.missing = x_mark.added;
    return true;
}

// Works out which characters of an object a put or a deletion touches. For a deletion the marking
// takes the delimiter along and adds nothing; for a put it is the other way round. On success
// r_range may borrow from r_mark, and the caller clears r_mark when done.
bool TQChunk::rangeOfObjectText(TQExecContext &ctxt, const TQChunkTextParts &parts, const TQObjectPart &object,
                                TQObjectTextRange &r_range, TQTextMark &r_mark, bool deleting)
{
    r_range.object = object.object;
    r_range.part_id = object.part_id;
    // 0 stands for the whole text.
    r_range.chunk_type = parts.any() ? getTextChunkType() : 0;
    const bool t_field = object.object->getType() == kTQObjectTypeField;
    // Objects without an editable text succeed with no text marked, and r_range then names just
    // the object. What a put means for them is left to the code that receives the range.
    if (!HasTextProperty(object.object) || object.object->getType() == kTQObjectTypeImage)
        return true;
    // A field is edited in place over the marked range, so the marks are
    // taken on its text here; lines and items beyond its end are padded.
    TQStringRef t_text = nullptr;
    if (t_field ? !static_cast<TQField *>(object.object)->copyText(object.part_id, t_text)
                : !object.object->getStringProperty(ctxt, object.part_id, kTQPropertyText, false, t_text))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    r_mark.text = t_text;
    r_mark.finish = TQStringGetLength(t_text);
    // A text function (the selection, the found text ...) names its own
    // range; naming none, it changes nothing rather than the whole text.
    if (kind == kTQChunkKindFunction && t_field)
    {
        int32_t t_start = 0, t_end = 0;
        if (!TQFieldGetChunkFunctionRange(static_cast<TQField *>(object.object), function_id, t_start, t_end))
        {
            TQTextMarkClear(r_mark);
            ctxt.throwError(kTQExecErrorChunkMarkFailed);
            return false;
        }
        // The function's range can reach past the text just copied. With a length of 10, a range
        // from 8 to 15 becomes 8 to 10. The start is clamped first because it is the lower bound
        // for the end.
        r_mark.start = uindex_t(std::clamp<int32_t>(t_start, 0, int32_t(r_mark.finish)));
        r_mark.finish = uindex_t(std::clamp<int32_t>(t_end, int32_t(r_mark.start), int32_t(r_mark.finish)));
        // A selection is a part of the text even when no chunk was written, so it must not be
        // taken for the whole.
        if (r_range.chunk_type == 0)
            r_range.chunk_type = kTQChunkChar;
    }
    if (r_range.chunk_type != 0)
        markTextForChange(ctxt, parts, !deleting, deleting, r_mark);
    return finishFieldMark(ctxt, r_range, r_mark);
}

// For callers that ask about fields only: any other object gives false without an error being
// recorded here.
bool TQChunk::evalFieldTextRange(TQExecContext &ctxt, TQObjectTextRange &r_range, TQTextMark &r_mark)
{
    TQChunkTextParts t_parts;
    initTextParts(t_parts);
    TQObjectPart t_object;
    getObject(ctxt, t_object, true, &t_parts);
    if (ctxt.isFailed() || t_object.object == nullptr || t_object.object->getType() != kTQObjectTypeField)
        return false;
    return rangeOfObjectText(ctxt, t_parts, t_object, r_range, r_mark);
}

// Shared by puts and deletions. r_parts is filled before the object is resolved, since a reference
// may add parts to it, and a chunk that names no object becomes an error here.
bool TQChunk::getTextObject(TQExecContext &ctxt, TQChunkTextParts &r_parts, TQObjectPart &r_object)
{
    initTextParts(r_parts);
    getObject(ctxt, r_object, true, &r_parts);
    if (r_object.object != nullptr)
        return true;
    if (!ctxt.isFailed())
        ctxt.throwError(kTQExecErrorChunkNoObject);
    ctxt.status = kTQExecStatusError;
    return false;
}

bool TQChunk::evalObjectTextRange(TQExecContext &ctxt, TQObjectTextRange &r_range, TQTextMark &r_mark)
{
    TQChunkTextParts t_parts;
    TQObjectPart t_object;
    if (!getTextObject(ctxt, t_parts, t_object))
        return false;
    // The last argument asks for the marking of a deletion, so the range covers the delimiter as
    // well.
    return rangeOfObjectText(ctxt, t_parts, t_object, r_range, r_mark, true);
}

bool TQChunk::setFromExecValue(TQExecContext &ctxt, uint32_t preposition, TQExecValue &x_value, bool binary)
{
    // A number put into a whole variable stays a number, as arithmetic
    // leaves it: no value is made for it. A NaN is boxed: it equals only the
    // very value it is.
    if (x_value.type == kTQExecTypeDouble && !std::isnan(x_value.payload.real) &&
        preposition != kTQPrepositionAfter && preposition != kTQPrepositionBefore && elements == nullptr &&
        container != nullptr && !hasTextParts())
    {
        TQVariable *t_plain = container->getPlainVariable(ctxt);
        // Dropping the own name is needed only for a variable that was never set, or when no plain
        // variable is known and the reference has to see to it.
        if (t_plain == nullptr || t_plain->never_set)
            container->dropOwnName(ctxt);
        // The target cannot be written directly, so the reference stores the number in its own
        // way.
        if (t_plain == nullptr)
            return container->giveValue(ctxt, x_value, kTQVariableModeInto) && !ctxt.isFailed();
        t_plain->setReal(x_value.payload.real);
        // A direct store passes by setWithMode, so the change has to be announced here.
        t_plain->notifyChanged(ctxt);
        return !ctxt.isFailed();
    }
    // Text put before or after a whole variable goes to it as it came.
    if (x_value.type == kTQExecTypeString &&
        (preposition == kTQPrepositionAfter || preposition == kTQPrepositionBefore) && elements == nullptr &&
        container != nullptr && !hasTextParts())
    {
        // As for a put into part of a variable, a name standing in for a missing value must go
        // first, or the text would be added to that name.
        container->dropOwnName(ctxt);
        return container->giveValue(ctxt, x_value,
                                    preposition == kTQPrepositionAfter ? kTQVariableModeAfter : kTQVariableModeBefore) &&
               !ctxt.isFailed();
    }
    // A reference is its own value: it is taken over.
    TQValueRef t_value = nullptr;
    bool t_ok = true;
    // The reference in x_value becomes t_value without a retain, and x_value is emptied below.
    // Each way out from here has to release t_value once.
    if (TQExecValueTypeIsValueRef(x_value.type) && x_value.payload.valueref != nullptr)
        t_value = x_value.payload.valueref;
    else
    {
        t_ok = ctxt.convertExecValueToValue(x_value.type, x_value.payload, t_value);
        TQExecValueFree(x_value);
    }
    // Emptied even if the conversion failed, so a caller that frees it afterwards does no harm.
    x_value = TQExecValueMakeNone();
    if (!t_ok)
        return false;
    // Into a whole plain variable: what set does, without its steps.
    if (preposition == kTQPrepositionInto && elements == nullptr && container != nullptr && !hasTextParts())
    {
        // Only a variable never set can hold its own name.
        TQVariable *t_plain = container->getPlainVariable(ctxt);
        if (t_plain == nullptr || t_plain->never_set)
            container->dropOwnName(ctxt);
        if (t_plain != nullptr)
        {
            t_ok = t_plain->setValue(t_value);
            // Released whether or not the store worked, since the variable was not handed this
            // reference.
            TQValueRelease(t_value);
            if (!t_ok)
                return false;
            t_plain->notifyChanged(ctxt);
            return !ctxt.isFailed();
        }
    }
    // Everything else goes here, including a whole variable that has no plain form.
    t_ok = set(ctxt, preposition, t_value, binary);
    TQValueRelease(t_value);
    return t_ok;
}

// Deletes from variables; a chunk without a container is refused by markContainerChunk. The chunk
// is marked together with its delimiter and replaced by the empty string: deleting item 2 of
// "a,b,c" leaves "a,c" and not "a,,c".
bool TQChunk::deleteText(TQExecContext &ctxt)
{
    TQChunkContainerReference t_reference;
    if (!markContainerChunk(ctxt, true, false, t_reference))
    {
        TQTextMarkClear(t_reference.mark);
        return false;
    }
    TQValueRef t_result = nullptr;
    bool t_ok = ComposeText(ctxt, t_reference.mark, kTQPrepositionInto, kTQEmptyString, t_result);
    // Cleared on both outcomes, before the variable is written.
    TQTextMarkClear(t_reference.mark);
    if (t_ok)
    {
        t_ok = container->setWithMode(ctxt, t_result, kTQVariableModeInto);
        TQValueRelease(t_result);
    }
    return t_ok && !ctxt.isFailed();
}

// Builds the list of array keys that the element parts name, from the outermost inward: 'element
// "b" of element "a" of x' gives a, then b. On success the caller owns r_path.
bool TQChunk::evalElementPath(TQExecContext &ctxt, TQProperListRef &r_path)
{
    TQProperListRef t_path;
    if (!TQProperListCreateMutable(t_path))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    bool t_ok = true;
    for (TQChunkPart *t_part = elements; t_ok && t_part != nullptr; t_part = t_part->next)
    {
        TQValueRef t_value;
        if (!ctxt.evalAsValue(t_part->start, kTQExecErrorChunkBadCountSource, t_value))
        {
            t_ok = false;
            break;
        }
        // An element number that is an array stands for several keys at once. Its values at 1 up
        // to its count are added in order, as if each had been written as a part of its own.
        if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeArray)
        {
            TQArrayRef t_array = static_cast<TQArrayRef>(t_value);
            uindex_t t_count = TQArrayGetCount(t_array);
            for (uindex_t i = 1; t_ok && i <= t_count; i++)
            {
                TQValueRef t_element;
                TQNameRef t_key = nullptr;
                t_ok = TQArrayFetchValueAtIndex(t_array, index_t(i), t_element) &&
                       ctxt.convertToName(t_element, t_key) && TQProperListPushElementOntoBack(t_path, t_key);
                // Released whether or not the push worked. It is null when the conversion did not
                // get that far.
                if (t_key != nullptr)
                    TQValueRelease(t_key);
            }
        }
        else
        {
            TQNameRef t_key = nullptr;
            t_ok = ctxt.convertToName(t_value, t_key) && TQProperListPushElementOntoBack(t_path, t_key);
            if (t_key != nullptr)
                TQValueRelease(t_key);
        }
        TQValueRelease(t_value);
    }
    if (!t_ok || !TQProperListCopyAndRelease(t_path, r_path))
    {
        // With t_ok still true it was the last step that failed. The list is treated as consumed
        // by that call and must not be released again.
        if (t_ok)
            t_path = nullptr;
        if (t_path != nullptr)
            TQValueRelease(t_path);
        if (!ctxt.isFailed())
            ctxt.status = kTQExecStatusError;
        return false;
    }
    return true;
}

////////////////////////////////////////////////////////////////////////////////
// Counting

bool TQChunk::count(TQExecContext &ctxt, uint32_t chunk_type, uindex_t &r_count, uint32_t layer)
{
    r_count = 0;
    if (IsTextType(chunk_type) || chunk_type == kTQChunkElement)
    {
        TQValueRef t_value;
        if (!ctxt.evalAsValue(this, kTQExecErrorChunkBadCountSource, t_value))
            return false;
        bool t_ok = true;
        if (chunk_type == kTQChunkByte)
        {
            TQDataRef t_data;
            // Counts bytes of the binary form, which for text need not equal the number of
            // characters.
            t_ok = ctxt.convertToData(t_value, t_data);
            if (t_ok)
            {
                r_count = TQDataGetLength(t_data);
                TQValueRelease(t_data);
            }
        }
        else if (chunk_type == kTQChunkElement)
            r_count = TQValueGetTypeCode(t_value) == kTQValueTypeCodeArray
                          ? TQArrayGetCount(static_cast<TQArrayRef>(t_value))
                          : 0;
        else
        {
            TQStringRef t_string;
            t_ok = ctxt.convertToString(t_value, t_string);
            if (t_ok)
            {
                TQChunksCount(ctxt, chunk_type, t_string, r_count);
                TQValueRelease(t_string);
            }
        }
        TQValueRelease(t_value);
        if (!t_ok)
            ctxt.throwError(kTQExecErrorChunkBadCountSource);
        return t_ok;
    }
    // Objects: in the object named, else in the default stack.
    TQObjectPart t_object;
    getObject(ctxt, t_object, true);
    if (ctxt.isFailed())
        return false;
    // No object without a failure means that none was named, and the default stack is used. If a
    // stack was written but not found, counting in another one would give a wrong number, so that
    // is an error.
    if (t_object.object == nullptr)
    {
        if (stacks != nullptr)
        {
            ctxt.status = kTQExecStatusError;
            return false;
        }
        TQChunkGetDefaultStack(ctxt, t_object);
        // Without even a default stack the result is false with a count of 0.
        if (t_object.object == nullptr)
            return false;
    }
    TQChunkCountObjects(ctxt, t_object.object, chunk_type, layer, r_count);
    return true;
}
