// Chunk expressions: the parse of their words, the object they name, and
// reading, changing and counting the text they name.
#include "engine/script/chunk.h"

#include "engine/exec/object-text.h"
#include "engine/objects/object-references.h"

#include "engine/objects/object.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/local-urls.h"
#include "engine/runtime/random.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-factories.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/string-split.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace
{

constexpr uint16_t kFunctionClickStack = 33;
constexpr uint16_t kFunctionMe = 124;
constexpr uint16_t kFunctionMenuObject = 126;
constexpr uint16_t kFunctionMouseStack = 142;
constexpr uint16_t kFunctionOwner = 159;
constexpr uint16_t kFunctionSelectedObject = 200;
constexpr uint16_t kFunctionTarget = 220;
// The parse turns an id of this run into a chunk kind by subtracting 215, so 222 becomes kind 7
// and 233 becomes kind 18. The two numberings must stay in step.
constexpr uint16_t kFunctionTemplateFirst = 222;
constexpr uint16_t kFunctionTemplateLast = 233;
constexpr uint16_t kFunctionTopStack = 242;

// The functions a chunk can start from: 'word 2 of the selectedText'.
constexpr uint16_t kChunkFunctions[] = {27, 28, 29, 31, 34, 57, 58, 61, 73, 79, 80, 81,
                                        83, 134, 135, 138, 140, 143, 194, 195, 196, 197, 199};
// The ones that name an object.
constexpr uint16_t kObjectFunctions[] = {29, 57, 58, 73, 80, 138, 195, 196};

template <size_t N>
bool Among(const uint16_t (&list)[N], uint32_t id)
{
    return std::find(list, list + N, id) != list + N;
}

// A chunk that starts from one of these counts as a line chunk even with no text part written. An
// id listed here must also stand in kChunkFunctions, because the parse stores function_id just for
// members of that table.
constexpr uint16_t kLineFunctions[] = {31, 81, 140, 197};

// Relies on the text types being numbered from line to byte; the distance from line is also the
// index into text_parts.
bool IsTextType(uint32_t type)
{
    return type >= kTQChunkLine && type <= kTQChunkByte;
}

// Frees a whole list in a loop. The part's own destructor frees its expressions but not the part
// after it, so a plain delete of the head would lose the rest; next is read before the part that
// holds it goes.
void DeleteParts(TQChunkPart *part)
{
    while (part != nullptr)
    {
        TQChunkPart *t_next = part->next;
        delete part;
        part = t_next;
    }
}

// Puts the part at the head, which reverses the written order. Scripts name the innermost part
// first, so "group 1 of group 2" ends up as 2, 1 and the resolution can walk from the outermost
// group inwards.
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
    // The token goes back whether or not it is a factor, so a caller that accepts the entry must
    // call next again to consume it.
    bool t_found = lexer.lookupFactor(r_entry) == kTQLexToken;
    lexer.backup();
    return t_found;
}

uint32_t Fail(TQScriptLexer &lexer, uint16_t code)
{
    lexer.recordParseError(code);
    return 0;
}

// How deeply "owner of" may nest chunks inside chunks. Scripts come from
// outside; beyond this the parse fails rather than exhausting the machine
// stack in the parse, the resolution or the destruction of the chain.
constexpr uint32_t kOwnerNestingLimit = 500;
// Counts the OwnerNesting guards now alive. Because it lives outside the chunks, levels reached
// through an expression between two owners count as well as directly nested ones.
uint32_t s_owner_nesting = 0;

class OwnerNesting
{
public:
    // Counting in the constructor and destructor keeps the number right on each return out of the
    // parse, the failing ones included. Copying is deleted because a copy would lower the count
    // without having raised it.
    OwnerNesting() { s_owner_nesting += 1; }
    ~OwnerNesting() { s_owner_nesting -= 1; }
    OwnerNesting(const OwnerNesting &) = delete;
    OwnerNesting &operator=(const OwnerNesting &) = delete;
    // The guard has already counted itself here, so level 500 passes and level 501 fails.
    bool tooDeep() const { return s_owner_nesting > kOwnerNestingLimit; }
};

bool IsFailedStatus(const TQExecContext &ctxt)
{
    return ctxt.isFailed();
}

}  // namespace

TQChunkPart::~TQChunkPart()
{
    delete start;
    delete end;
}

// The entries of parts are borrowed, either from the chunk being evaluated or from reference, so
// just reference is deleted. Entries merged from it die with it, which is why this object must
// outlive the marking of the text.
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

TQChunk::TQChunk(uint32_t p_kind) : kind(p_kind) {}

// Frees what the parse attached, including a half-built chunk after a failed parse. text_parts
// holds single parts rather than lists, so plain delete is enough there. me_object came from the
// lexer and is not deleted.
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

// A chunk over a variable answers with its own container; one over an expression or an owner
// passes the question down to its source. Null means that neither is there, as for "card 1".
TQVariableReference *TQChunk::getRootVariable()
{
    if (container != nullptr)
        return container;
    return source != nullptr ? source->getRootVariable() : nullptr;
}

// A url and elements do not count here: evalSource, eval and set test those separately.
bool TQChunk::hasObjectParts() const
{
    return stacks != nullptr || background != nullptr || card != nullptr || groups != nullptr || controls != nullptr;
}

bool TQChunk::hasTextParts() const
{
    for (const TQChunkPart *t_part : text_parts)
        if (t_part != nullptr)
            return true;
    return false;
}

// A chunk function names text by itself, as in 'the selectedText', so it counts without a written
// text part unless it is one of those that name an object.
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

bool TQChunk::isContainerTextChunk() const
{
    return container != nullptr && hasTextParts();
}

// Copies pointers and leaves ownership with the chunk. An evaluation works on this copy so that
// resolveReference can merge in further parts without changing the node, which may be evaluated
// again.
void TQChunk::initTextParts(TQChunkTextParts &r_parts) const
{
    for (uint32_t i = 0; i < kTQChunkTextTypeCount; i++)
        r_parts.parts[i] = text_parts[i];
}

////////////////////////////////////////////////////////////////////////////////
// Parsing

// The rest of the operand is the source: 'char 2 of the text of x'.
bool TQChunk::parseSource(TQScriptLexer &lexer)
{
    // The caller must have backed up over the first token of the source, as the expression parser
    // reads it again. The kind changes only after success.
    if (lexer.parseExpression(true, false, source) != 1)
    {
        lexer.recordParseError(kTQParseErrorChunkSource);
        return false;
    }
    kind = kTQChunkKindExpression;
    return true;
}

// Reads one operand token by token and returns 1 on success, 0 on failure. Parts are collected
// until a source is reached. t_need_source tells whether something is still owed: it starts true,
// an object part clears it, and "of" sets it again. So "card 1" may end at once, while "word 2"
// must be followed by what it is a word of. A token that cannot belong to a finished chunk is
// backed up for the caller's grammar.
uint32_t TQChunk::parse(TQScriptLexer &lexer, bool the_form)
{
    initPosition(lexer);
    bool t_need_source = true;
    bool t_the = the_form;
    uint32_t t_last_type = 0;
    uint32_t t_selector = 0;
    TQChunkPart *t_last_part = nullptr;
    for (;;)
    {
        TQSymbolType t_type;
        TQLexResult t_read = lexer.next(t_type);
        if (t_read != kTQLexToken)
        {
            if (t_read == kTQLexBad)
                return 0;
            // The end of the text is a valid end only when nothing is owed: "card 1" succeeds here
            // and "card 1 of" fails.
            return t_need_source ? Fail(lexer, kTQParseErrorChunkEnd) : 1;
        }
        const TQKeywordEntry *t_entry = nullptr;
        // A quoted literal is not looked up, so the string "card" stays a string. An unquoted word
        // that is no factor goes on below as if it were a property, which is how variable names
        // get there.
        bool t_keyword = t_type != kTQSymbolLiteral && lexer.lookupFactor(t_entry) == kTQLexToken;
        if (!t_keyword && t_type != kTQSymbolIdentifier)
        {
            // A literal, a number or a symbol.
            if (!t_need_source)
            {
                lexer.backup();
                return 1;
            }
            // A literal can be the source of text parts, as in 'char 1 of "abc"', but cannot hold
            // an object part such as a card. A destination is refused too, since a plain value
            // cannot be changed.
            if (hasObjectParts())
                return Fail(lexer, kTQParseErrorChunkEnd);
            if (kind != kTQChunkKindObject)
                return Fail(lexer, kTQParseErrorChunkBadDestination);
            lexer.backup();
            return parseSource(lexer) ? 1 : 0;
        }
        uint32_t t_token_type = t_keyword ? t_entry->token_type : kTQTokenProperty;
        switch (t_token_type)
        {
        case kTQTokenThe:
            t_the = true;
            // With text parts written and no object, "the" begins an expression, and the parser
            // for those takes over from this token. Otherwise the word is remembered, because it
            // changes how "owner" and a destination name are read.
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
                // "this me" is a kind of its own and ends the chunk. In other uses "this" selects
                // the next part, as in "this card". The object is taken from the lexer now, so it
                // is the one whose script is being parsed.
                const TQKeywordEntry *t_after;
                if (PeekFactor(lexer, t_after) && t_after->token_type == kTQTokenFunction &&
                    t_after->id == kFunctionMe)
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
                // An ordinal word comes before its type, so it is kept for the next turn of the
                // loop: "first card" makes a card part whose mode is the ordinal and which has no
                // start expression.
                t_selector = t_id;
                break;
            }
            uint32_t t_part_type = t_id;
            uint32_t t_layer = 0;
            const TQKeywordEntry *t_after;
            // "card field 3" is one part, not two: the type becomes field and card is kept as its
            // layer. The second word must be consumed here, or it would begin a part of its own.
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
                return Fail(lexer, kTQParseErrorChunkOrder);
            TQChunkPart *t_part = new (std::nothrow) TQChunkPart;
            if (t_part == nullptr)
                return Fail(lexer, kTQParseErrorChunkExpression);
            t_part->type = t_part_type;
            t_part->layer = t_layer;
            if (t_selector != 0)
                t_part->mode = t_selector;
            else
            {
                const TQKeywordEntry *t_word;
                t_part->mode = kTQChunkModeExpression;
                // With no ordinal word before it the part needs an expression. A property word
                // after the type, as in "card id 1003", makes the expression an id instead of a
                // name or number.
                if (PeekFactor(lexer, t_word) && t_word->token_type == kTQTokenProperty)
                {
                    (void)lexer.next(t_type);
                    t_part->mode = kTQChunkModeId;
                }
                bool t_object = t_part_type <= kTQChunkField;
                if (lexer.parseExpression(t_object, false, t_part->start) != 1)
                {
                    // The part is not yet linked to the chunk, so the destructor would not reach
                    // it.
                    delete t_part;
                    return Fail(lexer, kTQParseErrorChunkExpression);
                }
            }
            // Cleared for each new part and set again for a text part alone, so "to" can extend
            // just the text part directly before it.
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
                // The head is the last stack written, which is the outermost: 'stack "a" of stack
                // "b"' is stored as b, a. resolveChain looks up b first and then a as its
                // substack.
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
                if (IsTextType(t_part_type))
                {
                    delete text_parts[t_part_type - kTQChunkLine];
                    text_parts[t_part_type - kTQChunkLine] = t_part;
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
            t_selector = 0;
            t_the = false;
            // An object part can stand alone because a missing stack or card has a default. Text
            // parts leave the flag as it was, so they still need a source.
            if (t_part_type <= kTQChunkField)
                t_need_source = false;
            break;
        }

        case kTQTokenFunction: {
            uint32_t t_id = t_entry->id;
            bool t_special = true;
            if (Among(kChunkFunctions, t_id))
            {
                // After text parts, as in 'word 2 of the selectedText', the function is read as
                // part of an ordinary expression. It becomes the kind of this chunk when no text
                // part comes first, or when the chunk is a destination.
                if (kind != kTQChunkKindDestination && hasTextParts())
                {
                    lexer.backup();
                    return parseSource(lexer) ? 1 : 0;
                }
                kind = kTQChunkKindFunction;
                function_id = t_id;
            }
            else if (t_id == kFunctionClickStack)
                kind = kTQChunkKindClickStack;
            else if (t_id == kFunctionMe)
            {
                kind = kTQChunkKindMe;
                me_object = lexer.getObject();
            }
            else if (t_id == kFunctionMenuObject)
                kind = kTQChunkKindMenuObject;
            else if (t_id == kFunctionMouseStack)
                kind = kTQChunkKindMouseStack;
            else if (t_id == kFunctionSelectedObject)
                kind = kTQChunkKindSelectedObject;
            else if (t_id == kFunctionTarget)
                kind = kTQChunkKindTarget;
            else if (t_id >= kFunctionTemplateFirst && t_id <= kFunctionTemplateLast)
                kind = t_id - 215;
            else if (t_id == kFunctionTopStack)
                kind = kTQChunkKindTopStack;
            else if (t_id == kFunctionOwner)
            {
                kind = kTQChunkKindOwner;
                // Without "the", the word "of" must follow and is skipped here. After "the" it is
                // left to the nested parse, whose loop passes over an "of" at its start.
                if (!t_the && lexer.skipKeyword(kTQTableFactor, kTQTokenOf, 0) != kTQLexToken)
                    return Fail(lexer, kTQParseErrorChunkOwnerOf);
                OwnerNesting t_nesting;
                if (t_nesting.tooDeep())
                    return Fail(lexer, kTQParseErrorChunkOwner);
                TQChunk *t_nested = new (std::nothrow) TQChunk(kTQChunkKindObject);
                // Stored before the test and the parse so that the destructor frees the nested
                // chunk when its parse fails. Evaluation later casts source back to TQChunk for
                // this kind, so nothing else may be stored here.
                source = t_nested;
                if (t_nested == nullptr || t_nested->parse(lexer, false) == 0)
                    return Fail(lexer, kTQParseErrorChunkOwner);
                return 1;
            }
            else
                t_special = false;
            if (t_special)
            {
                // An optional "()".
                TQSymbolType t_paren;
                // A "(" must be followed directly by ")", since these functions take no arguments.
                // Another token is backed up and belongs to whatever follows the chunk.
                if (lexer.next(t_paren) == kTQLexToken)
                {
                    if (t_paren != kTQSymbolLeftParen)
                        lexer.backup();
                    else if (lexer.next(t_paren) != kTQLexToken || t_paren != kTQSymbolRightParen)
                        return Fail(lexer, kTQParseErrorChunkSource);
                }
                return 1;
            }
            lexer.backup();
            if (!t_need_source)
                return 1;
            if (kind == kTQChunkKindDestination)
                return 0;
            return parseSource(lexer) ? 1 : 0;
        }

        case kTQTokenProperty:
            if (!t_need_source)
            {
                lexer.backup();
                return 1;
            }
            // For a chunk that is read, an unknown word begins an expression: in "char 2 of x" the
            // variable x becomes the source. A destination with no object part goes on below and
            // binds the name as its container, because the variable itself must be changed.
            if (kind != kTQChunkKindDestination || hasObjectParts())
            {
                lexer.backup();
                return parseSource(lexer) ? 1 : 0;
            }
            if (t_the)
                return Fail(lexer, kTQParseErrorChunkNotVariable);
            {
                TQVariableReference *t_reference = nullptr;
                TQLexResult t_found = lexer.findVariable(lexer.getTokenName(), t_reference);
                // An unknown name creates a variable here unless scripts must declare theirs, so
                // "put 1 into x" works without a declaration. With g_explicit_variables set the
                // parse fails instead.
                if (t_found != kTQLexToken && !g_explicit_variables)
                    t_found = lexer.findOrAddImplicitVariable(lexer.getTokenName(), t_reference);
                if (t_found != kTQLexToken || t_reference == nullptr)
                    return Fail(lexer, kTQParseErrorChunkNotVariable);
                // Stored before its keys are parsed, so that the destructor frees the reference
                // when a key is bad.
                container = t_reference;
                if (t_reference->parseKeys(lexer) == 0)
                    return 0;
                kind = kTQChunkKindVariable;
            }
            return 1;

        case kTQTokenPreposition:
            // A preposition belongs to the statement around the chunk and can end it just when the
            // chunk is complete.
            if (t_need_source)
                return Fail(lexer, kTQParseErrorChunkPreposition);
            lexer.backup();
            return 1;

        case kTQTokenOf:
            t_need_source = true;
            break;

        case kTQTokenIn:
            // While a source is owed, "in" works like "of" and is passed over; after a finished
            // chunk it is handed back to the caller.
            if (!t_need_source)
            {
                lexer.backup();
                return 1;
            }
            break;

        case kTQTokenTo:
            // "char 2 to 4 of x" turns the expression part into a range with start 2 and end 4.
            // Clearing t_last_part afterwards stops a second "to" from extending it again. After
            // an ordinal such as "first char" a range makes no sense and the parse fails. With no
            // text part directly before it, "to" ends the chunk.
            if (t_last_part != nullptr && t_last_part->mode == kTQChunkModeExpression)
            {
                t_last_part->mode = kTQChunkModeRange;
                if (lexer.parseExpression(false, false, t_last_part->end) != 1)
                    return Fail(lexer, kTQParseErrorChunkRangeEnd);
                t_last_part = nullptr;
                break;
            }
            if (t_last_part != nullptr)
                return Fail(lexer, kTQParseErrorChunkTo);
            lexer.backup();
            return 1;

        case kTQTokenPlural:
            if (t_entry->id != kTQChunkMarked)
                return Fail(lexer, kTQParseErrorChunkEnd);
            // Bit 0 says that "marked" was written; resolveCardAndControls reads it back and
            // passes it to the card lookups.
            flags |= 1;
            break;

        default:
            if (!t_need_source)
            {
                lexer.backup();
                return 1;
            }
            if (hasObjectParts())
                return Fail(lexer, kTQParseErrorChunkEnd);
            if (kind != kTQChunkKindObject)
                return Fail(lexer, kTQParseErrorChunkBadDestination);
            lexer.backup();
            return parseSource(lexer) ? 1 : 0;
        }
    }
}

////////////////////////////////////////////////////////////////////////////////
// Objects

// Stacks, backgrounds, cards, groups and controls below the object reached.
void TQChunk::resolveChain(TQExecContext &ctxt, TQObjectPart &x_object)
{
    // Stack parts: the head selects the stack, the second a substack of it.
    uint32_t t_index = 0;
    for (TQChunkPart *t_part = stacks; t_part != nullptr && t_index < 2; t_part = t_part->next, t_index++)
    {
        TQObjectPart t_found;
        // "this stack" keeps the object already reached. It still uses up its place, so the next
        // part is looked up as a substack.
        if (t_part->mode == kTQChunkThis)
            continue;
        if (t_part->mode == kTQChunkModeId)
        {
            uint32_t t_id;
            if (!ctxt.evalAsNonEmptyUnsigned(t_part->start, kTQExecErrorChunkStack, t_id))
            {
                // Emptying the object tells the caller that nothing was found; the default stack
                // it held would otherwise pass for the result.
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
            if (!ctxt.evalAsString(t_part->start, kTQExecErrorChunkStack, t_name))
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
            ctxt.throwError(kTQExecErrorChunkStack);
            x_object = TQObjectPart();
            return;
        }
        x_object = t_found;
        // The first stack that is not found ends the walk, because the steps below work on the
        // object reached.
        if (x_object.object == nullptr)
            return;
    }

    if (controls != nullptr && (controls->type == kTQChunkAudioClip || controls->type == kTQChunkVideoClip))
    {
        // Clips belong to stacks, which hold none yet: the clip steps record
        // that none is found.
        TQObjectPart t_found;
        if (controls->type == kTQChunkAudioClip)
            TQChunkGetAudioClipByOrdinal(ctxt, x_object.object, x_object.part_id, controls->mode, t_found);
        else
            TQChunkGetVideoClipByOrdinal(ctxt, x_object.object, x_object.part_id, controls->mode, t_found);
        x_object = t_found;
        return;
    }
    if (background != nullptr && card == nullptr)
    {
        TQObjectPart t_found;
        TQChunkGetBackgroundByOrdinal(ctxt, x_object.object, x_object.part_id, background->mode, t_found);
        x_object = t_found;
        return;
    }
    if (card != nullptr || groups != nullptr || controls != nullptr)
        resolveCardAndControls(ctxt, x_object);
}

// The card level (the current card when none is written), then the groups
// from the outermost, then the control.
void TQChunk::resolveCardAndControls(TQExecContext &ctxt, TQObjectPart &x_object)
{
    TQObjectPart t_found;
    bool t_marked = (flags & 1) != 0;
    if (card != nullptr)
    {
        TQObjectPart t_context;
        // The card may be written below something that is not a stack, so the lookups start from
        // the context this call derives from the object reached. x_object is replaced once the
        // card is known.
        TQReferenceCardContext(x_object.object, x_object.part_id, t_context);
        if (card->mode == kTQChunkModeId)
        {
            uint32_t t_id;
            if (!ctxt.evalAsNonEmptyUnsigned(card->start, kTQExecErrorNoSuchCard, t_id))
            {
                x_object = TQObjectPart();
                return;
            }
            TQReferenceCardOfBackgroundById(ctxt, t_context.object, t_context.part_id, t_marked, t_id, t_found);
        }
        else if (card->mode == kTQChunkModeExpression)
        {
            TQStringRef t_name;
            if (!ctxt.evalAsString(card->start, kTQExecErrorNoSuchCard, t_name))
            {
                x_object = TQObjectPart();
                return;
            }
            TQReferenceCardOfBackgroundByName(ctxt, t_context.object, t_context.part_id, t_marked, t_name, t_found);
            TQValueRelease(t_name);
        }
        else
            TQReferenceCardOfBackgroundByOrdinal(ctxt, t_context.object, t_context.part_id, t_marked, card->mode,
                                                 t_found);
    }
    else
        TQReferenceCurrentCard(ctxt, x_object.object, x_object.part_id, t_found);
    // A reference that names a stack but no card finds controls by id
    // anywhere in the stack.
    bool t_stack_wide = card == nullptr && stacks != nullptr;
    x_object = t_found;
    for (TQChunkPart *t_part = groups; x_object.object != nullptr && t_part != nullptr; t_part = t_part->next)
    {
        // Each group is looked up inside the one before it, and a missing group ends the loop with
        // an empty object, which also skips the control. For "button 1 of group 2 of group 3"
        // group 3 comes first.
        x_object = resolveControlPart(ctxt, x_object, t_part, kTQObjectTypeGroup, t_stack_wide);
        // The wide search applies to the first lookup below the stack; from then on the search is
        // inside a group.
        t_stack_wide = false;
    }
    if (x_object.object != nullptr && controls != nullptr)
    {
        int32_t t_type = int32_t(controls->type);
        // A menu is found as a button of the menu bar. The menu bar takes the place of the card as
        // parent, and the type is changed to match.
        if (t_type == int32_t(kTQChunkMenu))
        {
            TQReferenceMenubar(ctxt, x_object);
            if (x_object.object == nullptr)
                return;
            t_type = kTQObjectTypeButton;
        }
        x_object = resolveControlPart(ctxt, x_object, controls, t_type, t_stack_wide);
    }
}

TQObjectPart TQChunk::resolveControlPart(TQExecContext &ctxt, const TQObjectPart &object, TQChunkPart *part,
                                         int32_t type, bool stack_wide)
{
    // Picks one lookup from two facts: whether the parent is a group or a card, and whether the
    // part gives an id, a name or an ordinal. object.object must not be null, which both callers
    // check. An empty result stands for a failed evaluation as well as for no match. stack_wide
    // matters for ids alone, and the layer is not passed when the parent is a group.
    TQObjectPart t_found;
    bool t_group = object.object->getType() == kTQObjectTypeGroup;
    if (type == kTQObjectTypeGroup)
        return resolveGroupPart(ctxt, object, part, t_group, stack_wide);
    uint16_t t_error = type == kTQObjectTypeGroup ? kTQExecErrorNoSuchBackground : kTQExecErrorNoSuchControl;
    if (part->mode == kTQChunkModeId)
    {
        uint32_t t_id;
        if (!ctxt.evalAsNonEmptyUnsigned(part->start, t_error, t_id))
            return TQObjectPart();
        if (t_group)
            TQReferenceControlOfGroupById(ctxt, object.object, object.part_id, type, t_id, t_found);
        else if (stack_wide)
            TQReferenceControlOfCardOrStackById(ctxt, object.object, object.part_id, type, part->layer, t_id,
                                                t_found);
        else
            TQReferenceControlOfCardById(ctxt, object.object, object.part_id, type, part->layer, t_id, t_found);
    }
    else if (part->mode == kTQChunkModeExpression)
    {
        TQStringRef t_name;
        if (!ctxt.evalAsString(part->start, t_error, t_name))
            return TQObjectPart();
        if (t_group)
            TQReferenceControlOfGroupByName(ctxt, object.object, object.part_id, type, t_name, t_found);
        else
            TQReferenceControlOfCardByName(ctxt, object.object, object.part_id, type, part->layer, t_name, t_found);
        TQValueRelease(t_name);
    }
    else if (t_group)
        TQReferenceControlOfGroupByOrdinal(ctxt, object.object, object.part_id, type, part->mode, t_found);
    else
        TQReferenceControlOfCardByOrdinal(ctxt, object.object, object.part_id, type, part->layer, part->mode,
                                          t_found);
    return t_found;
}

TQObjectPart TQChunk::resolveGroupPart(TQExecContext &ctxt, const TQObjectPart &object, TQChunkPart *part,
                                       bool in_group, bool stack_wide)
{
    // Mirrors the choice made for controls, with the group lookups. The caller has already worked
    // out whether the parent is itself a group, and a group parent takes precedence over
    // stack_wide.
    TQObjectPart t_found;
    if (part->mode == kTQChunkModeId)
    {
        uint32_t t_id;
        if (!ctxt.evalAsNonEmptyUnsigned(part->start, kTQExecErrorNoSuchBackground, t_id))
            return TQObjectPart();
        if (in_group)
            TQReferenceGroupOfGroupById(ctxt, object.object, object.part_id, t_id, t_found);
        else if (stack_wide)
            TQReferenceGroupOfCardOrStackById(ctxt, object.object, object.part_id, part->layer, t_id, t_found);
        else
            TQReferenceGroupOfCardById(ctxt, object.object, object.part_id, part->layer, t_id, t_found);
    }
    else if (part->mode == kTQChunkModeExpression)
    {
        TQStringRef t_name;
        if (!ctxt.evalAsString(part->start, kTQExecErrorNoSuchBackground, t_name))
            return TQObjectPart();
        if (in_group)
            TQReferenceGroupOfGroupByName(ctxt, object.object, object.part_id, t_name, t_found);
        else
            TQReferenceGroupOfCardByName(ctxt, object.object, object.part_id, part->layer, t_name, t_found);
        TQValueRelease(t_name);
    }
    else if (in_group)
        TQReferenceGroupOfGroupByOrdinal(ctxt, object.object, object.part_id, part->mode, t_found);
    else
        TQReferenceGroupOfCardByOrdinal(ctxt, object.object, object.part_id, part->layer, part->mode, t_found);
    return t_found;
}

// Finds the object for kinds that name one without a part. Where there is none, r_object is mostly
// left untouched without an error, and getObject reports it; a failing owner records its own.
void TQChunk::resolveSpecial(TQExecContext &ctxt, TQObjectPart &r_object, bool allowance)
{
    switch (kind)
    {
    case kTQChunkKindMe:
        // A parent script runs on behalf of another object, so there "me" is the object of the
        // running context. Elsewhere, or when that one is no longer valid, it is the object
        // captured by the parse. "this me" below skips the first choice and so stays with the
        // script's own object.
        if (ctxt.runsParentScript() && ctxt.object != nullptr && ctxt.object->isValid())
            r_object.object = ctxt.object->get();
        else if (me_object != nullptr && me_object->isValid())
            r_object.object = me_object->get();
        return;
    case kTQChunkKindThisMe:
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
        // Several functions answer about the same place, so the ids are grouped by the object they
        // share. An id new to kChunkFunctions needs an entry here, or the chunk finds no object.
        switch (function_id)
        {
        case 27: case 28: case 29: case 31: case 34:
            TQChunkGetClickField(ctxt, r_object);
            return;
        case 79: case 80: case 81: case 83:
            TQChunkGetFoundField(ctxt, r_object);
            return;
        case 134: case 135: case 138: case 140: case 143:
            TQChunkGetMouseControl(ctxt, r_object);
            return;
        case 194: case 195: case 197: case 199:
            TQChunkGetSelectedField(ctxt, r_object);
            return;
        case 196:
            TQChunkGetSelectedImage(ctxt, r_object);
            return;
        case 73:
            TQChunkGetFocusedObject(ctxt, r_object);
            return;
        default:
            // Drag and drop sources and the drop field: none while no drag
            // runs, which is always until the platform layer delivers drags.
            return;
        }
    case kTQChunkKindOwner: {
        TQObjectPart t_nested;
        // The cast holds because the parse stores a TQChunk as the source of each owner chunk.
        // Nested owners resolve from the inside: "owner of owner of x" finds x, then its owner,
        // then the owner of that.
        static_cast<TQChunk *>(source)->getObject(ctxt, t_nested, allowance);
        if (t_nested.object == nullptr)
        {
            // An error is added just when the nested chunk has not failed already, so a more exact
            // one is not followed by a general one.
            if (!ctxt.isFailed())
                ctxt.throwError(kTQExecErrorChunkObject);
            return;
        }
        r_object.object = t_nested.object->getOwner();
        return;
    }
    default:
        // The menu object, the target and the templates are kept by the
        // message path and the object classes, which do not hand them out
        // yet: no object.
        return;
    }
}

void TQChunk::resolveReference(TQExecContext &ctxt, TQObjectPart &r_object, TQChunkTextParts *x_parts)
{
    TQStringRef t_text;
    if (!ctxt.evalAsString(kind == kTQChunkKindVariable ? container : source, kTQExecErrorChunkObject, t_text))
        return;
    TQChunk *t_reference = new (std::nothrow) TQChunk(kTQChunkKindObject);
    TQScriptLexer t_lexer;
    bool t_parsed = false;
    if (t_reference != nullptr && t_lexer.initWithContext(ctxt, t_text))
    {
        // The count is raised around this trial parse and lowered right after it, with no return
        // between. The text may be ordinary data that names nothing, and the one error for that is
        // thrown below.
        TQErrorLockCount += 1;
        t_parsed = t_reference->parse(t_lexer, false) != 0;
        TQSymbolType t_type;
        TQLexResult t_read = t_parsed ? t_lexer.next(t_type) : kTQLexBad;
        // The whole text must be a chunk. Words left over after a valid start, as in "card 1 and
        // more", mean that it is not a reference.
        t_parsed = t_parsed && (t_read == kTQLexEndOfLine || t_read == kTQLexEndOfScript) && t_lexer.isAtEnd();
        TQErrorLockCount -= 1;
    }
    t_lexer.finalize();
    // The false stops a second round: text that is itself a variable or an expression finds no
    // object, so a variable that holds its own name cannot lead to an endless chase.
    if (t_parsed)
        t_reference->getObject(ctxt, r_object, false);
    if (r_object.object == nullptr)
    {
        delete t_reference;
        ctxt.status = kTQExecStatusError;
        ctxt.throwError(kTQExecErrorChunkObject, t_text);
        TQValueRelease(t_text);
        return;
    }
    TQValueRelease(t_text);
    // With no caller to take the text parts, or none to take, the parsed chunk has done its work
    // once the object is known.
    if (x_parts == nullptr || !t_reference->hasTextParts())
    {
        delete t_reference;
        return;
    }
    // Merged into this evaluation's parts only: the node keeps its own.
    for (uint32_t i = 0; i < kTQChunkTextTypeCount; i++)
        if (t_reference->text_parts[i] != nullptr)
            x_parts->parts[i] = t_reference->text_parts[i];
    x_parts->taken_over = true;
    delete x_parts->reference;
    // Ownership passes to x_parts because the merged entries point into this chunk, which must
    // live as long as they do.
    x_parts->reference = t_reference;
}

void TQChunk::getObject(TQExecContext &ctxt, TQObjectPart &r_object, bool allowance, TQChunkTextParts *x_parts)
{
    // Finds the object this chunk names, starting from the default stack, from a text reference or
    // from a special object, and then walking down through the written parts. An empty result is
    // not proof of an error: the first branch, and a reference that is not allowed, return without
    // one.
    r_object = TQObjectPart();
    if (kind == kTQChunkKindObject || kind == kTQChunkKindDestination)
    {
        if (!hasObjectParts())
            return;
        if (url != nullptr && stacks != nullptr && stacks->mode == kTQChunkModeExpression)
        {
            // Stacks read from a URL need the stack-file reader.
            ctxt.throwError(kTQExecErrorNoSuchStack);
            return;
        }
        TQChunkGetDefaultStack(ctxt, r_object);
        if (r_object.object != nullptr)
            resolveChain(ctxt, r_object);
        return;
    }
    if (kind == kTQChunkKindVariable || kind == kTQChunkKindExpression)
    {
        // allowance says whether a value may be followed as an object reference. Callers that pass
        // false get no object for such a chunk.
        if (allowance)
            resolveReference(ctxt, r_object, x_parts);
        return;
    }
    resolveSpecial(ctxt, r_object, allowance);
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
    // Nothing is looked up below a control, so the walk is for the other objects, as in "card 1 of
    // me" in a stack's script.
    if (r_object.object->isControl())
        return;
    resolveChain(ctxt, r_object);
}

bool TQChunk::getObjectChecked(TQExecContext &ctxt, TQObjectPart &r_object, bool allowance)
{
    // Differs from getObject in one rule: no object means an error status, even where getObject
    // returned quietly.
    getObject(ctxt, r_object, allowance);
    if (r_object.object != nullptr)
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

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
    uint16_t t_code = r_object.object == nullptr ? kTQExecErrorChunkNoObject
                      : isTextChunk()             ? kTQExecErrorChunkNamesText
                                                  : 0;
    if (t_code == 0)
        return true;
    r_object = TQObjectPart();
    if (TQExecErrors != nullptr)
        TQExecErrors->addCode(t_code, line, column);
    ctxt.status = kTQExecStatusError;
    return false;
}

////////////////////////////////////////////////////////////////////////////////
// Reading

bool TQChunk::evalSource(TQExecContext &ctxt, TQChunkTextParts &x_parts, TQExecValue &r_value)
{
    // Looks for the value under the text parts. A container wins over everything else, then come
    // the url and the objects; a chunk with just a source skips this block. False means that there
    // is no value to mark. x_parts may gain entries on the way, when the object is found through a
    // reference.
    if (source == nullptr || url != nullptr || hasObjectParts())
    {
        if (container != nullptr)
            return ctxt.evalToExecValue(container, kTQExecErrorChunkContainer, r_value);
        TQValueRef t_url_contents = nullptr;
        if (url != nullptr)
        {
            TQStringRef t_url;
            if (!ctxt.evalAsString(url->start, kTQExecErrorChunkContainer, t_url))
                return false;
            // The contents are held in t_url_contents from here on, so each way out below must
            // release them or hand them to r_value.
            TQUrlGet(ctxt, t_url, t_url_contents);
            TQValueRelease(t_url);
            if (ctxt.isFailed())
            {
                if (t_url_contents != nullptr)
                    TQValueRelease(t_url_contents);
                return false;
            }
        }
        TQObjectPart t_object;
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
            // The text of fields, buttons, images and clips, and the chunk
            // functions' own text in a field, belong to classes not built
            // yet; every object so far has none.
            ctxt.throwError(kTQExecErrorChunkNoText);
            TQExecValueSetValueRef(r_value, TQValueRetain(kTQEmptyString));
            return true;
        }
        if (url != nullptr && !hasObjectParts())
        {
            // The reference goes over to r_value and is not released here. When nothing was
            // fetched, the empty string is retained instead, so both cases give r_value one
            // reference.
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
        TQObjectPart t_object;
        static_cast<TQChunk *>(source)->getObject(ctxt, t_object, true);
        if (t_object.object == nullptr)
        {
            ctxt.status = kTQExecStatusError;
            ctxt.throwError(kTQExecErrorChunkObject);
            return false;
        }
        // The owner property belongs to the property table, not built yet.
        ctxt.throwError(kTQExecErrorChunkNoText);
        return false;
    }
    return ctxt.evalToExecValue(source, kTQExecErrorChunkSourceValue, r_value);
}

void TQChunk::eval(TQExecContext &ctxt, TQExecValue &r_value)
{
    if (elements != nullptr)
    {
        ctxt.throwError(kTQExecErrorChunkNoText);
        return;
    }
    // Must live until the mark has been narrowed: it may own the chunk that the merged parts point
    // into.
    TQChunkTextParts t_parts;
    initTextParts(t_parts);
    TQExecValue t_value = TQExecValueMakeNone();
    if (!evalSource(ctxt, t_parts, t_value))
    {
        TQExecValueFree(t_value);
        if (!ctxt.isFailed())
            ctxt.status = kTQExecStatusError;
        return;
    }
    // Tested after evalSource, because a reference may have added parts. With none the value is
    // passed on in its own type, so a number or an array is not turned into text.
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
    bool t_ok = ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_ref);
    TQExecValueFree(t_value);
    TQTextMark t_mark;
    if (t_ok)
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
    if (!t_ok)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (markText(ctxt, t_parts, t_mark) && !ctxt.isFailed())
    {
        // The type is asked of the mark again because the narrowing steps receive it by reference
        // and may leave it holding data.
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
    TQTextMarkClear(t_mark);
}

// The chunk numbers of a part; r_empty when "middle" or "any" found no chunk.
bool TQChunk::partNumbers(TQExecContext &ctxt, const TQChunkPart &part, const TQTextMark &mark, int32_t &r_first,
                          int32_t &r_last, bool &r_empty)
{
    r_empty = false;
    uint32_t t_mode = part.mode;
    if (t_mode >= kTQChunkFirst && t_mode <= kTQChunkTenth)
    {
        // The ordinal words are numbered in sequence, so "third" lies 2 above "first" and gives 3.
        r_first = r_last = int32_t(t_mode - kTQChunkFirst + 1);
        return true;
    }
    if (t_mode == kTQChunkLast)
    {
        // -1 stands for the last chunk and needs no count here. Being negative, it also keeps
        // markText off its forward-only path.
        r_first = r_last = -1;
        return true;
    }
    if (t_mode == kTQChunkMiddle || t_mode == kTQChunkAny)
    {
        // The mark may run backwards, so its lower end is taken as the start and the difference as
        // the length.
        uindex_t t_from = std::min(mark.start, mark.finish);
        uindex_t t_length = std::max(mark.start, mark.finish) - t_from;
        uindex_t t_count;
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
        // The division rounds down before 1 is added: 5 chunks give 3, 4 give 3, and 1 gives 1.
        // The total is capped above so that it fits the signed type.
        r_first = r_last = t_mode == kTQChunkMiddle ? t_total / 2 + 1 : 1 + TQRandomScaledInteger(t_total);
        return true;
    }
    if (t_mode == kTQChunkModeExpression)
    {
        if (!ctxt.evalAsInteger(part.start, kTQExecErrorChunkStart, r_first))
            return false;
        r_last = r_first;
        return true;
    }
    if (t_mode == kTQChunkModeRange)
        return ctxt.evalAsInteger(part.start, kTQExecErrorChunkStart, r_first) &&
               ctxt.evalAsInteger(part.end, kTQExecErrorChunkEnd, r_last);
    ctxt.throwError(kTQExecErrorChunkBadExtents);
    return false;
}

bool TQChunk::markText(TQExecContext &ctxt, const TQChunkTextParts &parts, TQTextMark &x_mark)
{
    for (uint32_t t_type = kTQChunkLine; t_type <= kTQChunkByte; t_type++)
    {
        const TQChunkPart *t_part = parts.get(t_type);
        if (t_part == nullptr)
            continue;
        int32_t t_first, t_last;
        bool t_empty;
        if (!partNumbers(ctxt, *t_part, x_mark, t_first, t_last, t_empty))
            return false;
        if (t_empty)
        {
            // No chunk to choose from leaves an empty mark at the start of the range. The loop
            // goes on, and finer parts then work inside that empty mark.
            x_mark.start = x_mark.finish = std::min(x_mark.start, x_mark.finish);
            continue;
        }
        if (t_type == kTQChunkByte)
        {
            TQChunksNarrowMarkToBytesByRange(ctxt, t_first, t_last, x_mark);
            if (ctxt.isFailed())
                return false;
            continue;
        }
        if ((t_type == kTQChunkLine || t_type == kTQChunkItem) && t_first >= 0 && t_last >= 0 &&
            TQValueGetTypeCode(x_mark.text) != kTQValueTypeCodeData)
        {
            // Forward over the delimiters, without counting the chunks.
            uindex_t t_from = std::min(x_mark.start, x_mark.finish);
            TQRange t_range = TQRangeMake(t_from, std::max(x_mark.start, x_mark.finish) - t_from);
            uint32_t t_skip = t_first == 0 ? 0 : uint32_t(t_first - 1);
            uint32_t t_wanted = uint32_t(t_last) + 1 > t_skip + 1 ? uint32_t(t_last) - t_skip : 0;
            TQRange t_region;
            if (!TQStringForwardDelimitedRegion(static_cast<TQStringRef>(x_mark.text), t_range,
                                                t_type == kTQChunkLine ? ctxt.line_delimiter : ctxt.item_delimiter,
                                                t_skip, t_wanted == 0 ? 1 : t_wanted, TQChunksGetCompareOption(ctxt),
                                                t_region))
            {
                ctxt.status = kTQExecStatusError;
                return false;
            }
            x_mark.start = t_region.start;
            x_mark.finish = t_wanted == 0 ? t_region.start : t_region.start + t_region.count;
            continue;
        }
        TQChunksNarrowMarkByRange(ctxt, t_type, t_first, t_last, false, false, false, x_mark);
        if (ctxt.isFailed())
            return false;
    }
    return true;
}

void TQChunk::markTextForChange(TQExecContext &ctxt, const TQChunkTextParts &parts, bool extend, bool whole,
                                TQTextMark &x_mark)
{
    uint32_t t_innermost = 0;
    for (uint32_t t_type = kTQChunkLine; t_type <= kTQChunkByte; t_type++)
        if (parts.get(t_type) != nullptr)
            t_innermost = t_type;
    for (uint32_t t_type = kTQChunkLine; t_type <= kTQChunkByte; t_type++)
    {
        const TQChunkPart *t_part = parts.get(t_type);
        if (t_part == nullptr)
            continue;
        bool t_further = t_type != t_innermost;
        uint32_t t_mode = t_part->mode;
        // These modes cannot be turned into chunk numbers. Unlike markText, which leaves them to
        // partNumbers, this path hands them to the ordinal steps to report.
        if (t_mode == kTQChunkRecent || t_mode == kTQChunkThis || t_mode == kTQChunkNext ||
            t_mode == kTQChunkPrevious || t_mode == kTQChunkModeId)
        {
            // Writes the bad-extents line and records 810.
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
            x_mark.start = x_mark.finish = std::min(x_mark.start, x_mark.finish);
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
    // Reads the variable, turns it into text or data and marks the chunk in it. The variable
    // itself is not changed: the caller composes the new text and stores it. On failure the mark
    // may already hold text, so callers clear it either way.
    if (container == nullptr)
    {
        ctxt.throwError(kTQExecErrorChunkNoVariable);
        return false;
    }
    container->dropOwnName(ctxt);
    TQValueRef t_value;
    if (!ctxt.evalAsValue(container, kTQExecErrorChunkVariableValue, t_value))
        return false;
    bool t_bytes = text_parts[kTQChunkByte - kTQChunkLine] != nullptr;
    bool t_ok;
    if (t_bytes)
    {
        TQDataRef t_data;
        t_ok = ctxt.convertToData(t_value, t_data);
        // The mark holds the converted value and at first spans all of it; start keeps its initial
        // value. Callers release it with TQTextMarkClear.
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
        ctxt.throwError(kTQExecErrorChunkVariableValue);
        return false;
    }
    r_reference.container = container;
    r_reference.chunk_type = getTextChunkType();
    TQChunkTextParts t_parts;
    initTextParts(t_parts);
    markTextForChange(ctxt, t_parts, extend, whole, r_reference.mark);
    if (ctxt.isFailed())
    {
        ctxt.throwError(kTQExecErrorChunkMark);
        return false;
    }
    return true;
}

namespace
{

// The marked text with the value put into, before or after the mark.
bool ComposeText(TQExecContext &ctxt, const TQTextMark &mark, uint32_t preposition, TQValueRef value,
                 TQValueRef &r_result)
{
    // With "abcd" marked from 1 to 3 and the value "X", into gives "aXd", before gives "aXbcd" and
    // after gives "abcXd". Before and after shrink the range to one end, so the replacement
    // becomes an insertion.
    uindex_t t_from = std::min(mark.start, mark.finish);
    uindex_t t_to = std::max(mark.start, mark.finish);
    if (TQValueGetTypeCode(mark.text) == kTQValueTypeCodeData)
    {
        TQDataRef t_data = static_cast<TQDataRef>(mark.text);
        TQDataRef t_value;
        if (!ctxt.convertToData(value, t_value))
            return false;
        uindex_t t_length = TQDataGetLength(t_data);
        // The ends are cut to the length so that t_to - t_from cannot reach past the data.
        t_from = std::min(t_from, t_length);
        t_to = std::min(t_to, t_length);
        if (preposition == kTQPrepositionBefore)
            t_to = t_from;
        else if (preposition == kTQPrepositionAfter)
            t_from = t_to;
        TQDataRef t_mutable = nullptr, t_result = nullptr;
        bool t_ok = TQDataMutableCopy(t_data, t_mutable) && TQDataReplace(t_mutable, t_from, t_to - t_from, t_value) &&
                    TQDataCopyAndRelease(t_mutable, t_result);
        // A copy that succeeded has consumed the mutable data, so it is released here just for a
        // failure.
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
        ctxt.throwError(kTQExecErrorChunkValueNotText);
        return false;
    }
    TQStringRef t_string = static_cast<TQStringRef>(mark.text);
    uindex_t t_length = TQStringGetLength(t_string);
    t_from = std::min(t_from, t_length);
    t_to = std::min(t_to, t_length);
    if (preposition == kTQPrepositionBefore)
        t_to = t_from;
    else if (preposition == kTQPrepositionAfter)
        t_from = t_to;
    TQStringRef t_mutable, t_result;
    bool t_ok = TQStringMutableCopy(t_string, t_mutable);
    t_ok = t_ok && TQStringReplace(t_mutable, TQRangeMake(t_from, t_to - t_from), t_text);
    t_ok = t_ok && TQStringCopyAndRelease(t_mutable, t_result);
    TQValueRelease(t_text);
    if (t_ok)
        r_result = t_result;
    return t_ok;
}

}  // namespace

bool TQChunk::set(TQExecContext &ctxt, uint32_t preposition, TQValueRef value, bool binary)
{
    if (elements != nullptr)
    {
        ctxt.throwError(kTQExecErrorChunkCannotPut);
        return false;
    }
    // Puts the value into, before or after what the chunk names, trying a variable, then a url,
    // then an object. Elements are refused before that.
    uint32_t t_mode = preposition == kTQPrepositionAfter    ? kTQVariableModeAfter
                      : preposition == kTQPrepositionBefore ? kTQVariableModeBefore
                                                            : kTQVariableModeInto;
    if (container != nullptr)
    {
        if (!hasTextParts())
        {
            container->dropOwnName(ctxt);
            // With no text part the variable handles the preposition itself, so the value need not
            // be turned into text here.
            return container->setWithMode(ctxt, value, t_mode) && !ctxt.isFailed();
        }
        TQChunkContainerReference t_reference;
        if (!markContainerChunk(ctxt, false, true, t_reference))
        {
            TQTextMarkClear(t_reference.mark);
            return false;
        }
        TQValueRef t_result = nullptr;
        bool t_ok = ComposeText(ctxt, t_reference.mark, preposition, value, t_result);
        TQTextMarkClear(t_reference.mark);
        if (t_ok)
        {
            // The preposition was used up by ComposeText and the result is the whole new value, so
            // it replaces the old one. Passing t_mode here would add the old text a second time.
            t_ok = container->setWithMode(ctxt, t_result, kTQVariableModeInto);
            TQValueRelease(t_result);
        }
        if (!t_ok && !ctxt.isFailed())
            ctxt.status = kTQExecStatusError;
        return t_ok && !ctxt.isFailed();
    }
    if (url != nullptr && !hasObjectParts())
    {
        TQStringRef t_url;
        if (!ctxt.evalAsString(url->start, kTQExecErrorChunkContainer, t_url))
            return false;
        TQValueRef t_result = nullptr;
        bool t_ok = true;
        // Replacing the whole contents needs no fetch, and the value goes out unconverted. The
        // other cases change existing text, so they must read it first.
        if (preposition == kTQPrepositionInto && !hasTextParts())
            t_result = TQValueRetain(value);
        else
        {
            TQValueRef t_contents = nullptr;
            TQUrlGet(ctxt, t_url, t_contents);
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
                // Without text parts this is a plain before or after, and the mark is an empty
                // range at one end: with 10 characters, after gives 10 to 10 and before gives 0 to
                // 0. With parts the mark starts as the whole text and is narrowed.
                if (!t_parts.any())
                    t_mark.start = preposition == kTQPrepositionAfter ? t_mark.finish : 0;
                if (!t_parts.any() && preposition == kTQPrepositionBefore)
                    t_mark.finish = 0;
                markTextForChange(ctxt, t_parts, true, false, t_mark);
                t_ok = !ctxt.isFailed() && ComposeText(ctxt, t_mark, preposition, value, t_result);
            }
            TQTextMarkClear(t_mark);
        }
        if (t_ok)
            TQUrlPut(ctxt, t_url, t_result);
        if (t_result != nullptr)
            TQValueRelease(t_result);
        TQValueRelease(t_url);
        return t_ok && !ctxt.isFailed();
    }
    TQChunkTextParts t_parts;
    initTextParts(t_parts);
    TQObjectPart t_object;
    // Passing t_parts lets a text reference add its parts to this one change without touching the
    // chunk.
    getObject(ctxt, t_object, true, &t_parts);
    if (t_object.object == nullptr)
    {
        if (!ctxt.isFailed())
            ctxt.throwError(kTQExecErrorChunkNoObject);
        ctxt.status = kTQExecStatusError;
        return false;
    }
    if (binary)
    {
        ctxt.throwError(766);
        return false;
    }
    TQObjectTextRange t_range;
    t_range.object = t_object.object;
    t_range.part_id = t_object.part_id;
    t_range.chunk_type = t_parts.any() ? getTextChunkType() : 0;
    TQInterfaceExecPutValueIntoObjectText(ctxt, value, preposition, t_range);
    return !ctxt.isFailed();
}

bool TQChunk::setFromExecValue(TQExecContext &ctxt, uint32_t preposition, TQExecValue &x_value, bool binary)
{
    TQValueRef t_value = nullptr;
    bool t_ok = ctxt.convertExecValueToValue(x_value.type, x_value.payload, t_value);
    // The value is freed whether or not the conversion worked, so the caller must not use or free
    // it after this call.
    TQExecValueFree(x_value);
    if (!t_ok)
        return false;
    t_ok = set(ctxt, preposition, t_value, binary);
    TQValueRelease(t_value);
    return t_ok;
}

bool TQChunk::deleteText(TQExecContext &ctxt)
{
    TQChunkContainerReference t_reference;
    if (!markContainerChunk(ctxt, true, false, t_reference))
    {
        TQTextMarkClear(t_reference.mark);
        return false;
    }
    TQValueRef t_result = nullptr;
    // Deleting is putting the empty string into the marked range. The mark is made with whole on
    // and extend off, the opposite of set. The chunk must have a container, or the marking fails
    // with an error.
    bool t_ok = ComposeText(ctxt, t_reference.mark, kTQPrepositionInto, kTQEmptyString, t_result);
    TQTextMarkClear(t_reference.mark);
    if (t_ok)
    {
        t_ok = container->setWithMode(ctxt, t_result, kTQVariableModeInto);
        TQValueRelease(t_result);
    }
    return t_ok && !ctxt.isFailed();
}

bool TQChunk::evalElementPath(TQExecContext &ctxt, TQProperListRef &r_path)
{
    TQProperListRef t_path;
    if (!TQProperListCreateMutable(t_path))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    bool t_ok = true;
    // The list runs from the outermost element inwards, so "element a of element b of x" gives the
    // path b, a, the order in which the arrays are entered.
    for (TQChunkPart *t_part = elements; t_ok && t_part != nullptr; t_part = t_part->next)
    {
        TQValueRef t_value;
        if (!ctxt.evalAsValue(t_part->start, kTQExecErrorChunkCountSource, t_value))
        {
            t_ok = false;
            break;
        }
        if (TQValueGetTypeCode(t_value) == kTQValueTypeCodeArray)
        {
            TQArrayRef t_array = static_cast<TQArrayRef>(t_value);
            uindex_t t_count = TQArrayGetCount(t_array);
            // An array as key adds several steps at once: its values at 1, 2 and so on, in that
            // order. A gap in the numbering makes the fetch fail, and the whole path with it.
            for (uindex_t i = 1; t_ok && i <= t_count; i++)
            {
                TQValueRef t_element;
                TQNameRef t_key = nullptr;
                t_ok = TQArrayFetchValueAtIndex(t_array, index_t(i), t_element) &&
                       ctxt.convertToName(t_element, t_key) && TQProperListPushElementOntoBack(t_path, t_key);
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

bool TQChunk::count(TQExecContext &ctxt, uint32_t chunk_type, uindex_t &r_count)
{
    // Set first, so the count is 0 on a return that fails before anything was counted.
    r_count = 0;
    if (IsTextType(chunk_type) || chunk_type == kTQChunkElement)
    {
        TQValueRef t_value;
        if (!ctxt.evalAsValue(this, kTQExecErrorChunkCountSource, t_value))
            return false;
        bool t_ok = true;
        if (chunk_type == kTQChunkByte)
        {
            TQDataRef t_data;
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
            ctxt.throwError(kTQExecErrorChunkCountSource);
        return t_ok;
    }
    // Objects: cards and controls are counted on cards and in groups, which
    // stacks do not hold yet.
    TQObjectPart t_object;
    getObject(ctxt, t_object, true);
    if (!ctxt.isFailed())
        ctxt.throwError(kTQExecErrorChunkNoObject);
    return false;
}
