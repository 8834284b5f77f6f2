// go, push and pop.

#include "engine/objects/widget/widget-events.h"
#include "engine/objects/widget/widget.h"
#include "engine/exec/card-navigation.h"
#include "engine/exec/pending-operations.h"
#include "engine/objects/card/card.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/chunk-objects.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-helpers.h"
#include "engine/script/variable.h"
#include "engine/syntax/chunk.h"
#include "engine/syntax/commands.h"
#include "engine/syntax/statement-factory.h"

#include <cstdio>
#include <initializer_list>

namespace
{

// These ids serve both as word ids in the keyword tables and as node types. Their numeric order is
// not the order of containment, which is why parse works out a rank for each.
constexpr uint32_t kTypeStack = 41;
constexpr uint32_t kTypeBackground = 45;
constexpr uint32_t kTypeCard = 46;
constexpr uint32_t kTypeUrl = 30;
// An object word with this id or a higher one, and no ordinal before it, starts an expression
// whose value is looked up as a card.
constexpr uint32_t kTypeControls = 60;

// A node's form is one of these ids or an ordinal word's id from 8 to 25. It tells the lookups how
// to search and whether the node's expression matters.
constexpr uint32_t kFormStart = 1;
constexpr uint32_t kFormBack = 2;
constexpr uint32_t kFormForth = 3;
constexpr uint32_t kFormFinish = 4;
constexpr uint32_t kFormHome = 5;
constexpr uint32_t kFormHelp = 7;
// This id lies inside the ordinal range, so parse carries the word as an ordinal, and FindCardOf
// later treats the form as a history move.
constexpr uint32_t kFormRecent = 9;
// This form and the next lie above the ordinals, so a node found by id or by value cannot be
// confused with one found by position.
constexpr uint32_t kFormId = 27;
constexpr uint32_t kFormExpression = 28;

constexpr uint16_t kPluralMarked = 47;
constexpr uint16_t kPrepositionAs = 2;

// Each node owns its expression. The next pointer is read before the node is deleted, and a null
// list is left alone.
void DeleteNodes(TQGoCommand::Node *node)
{
    while (node != nullptr)
    {
        TQGoCommand::Node *t_next = node->next;
        delete node->expression;
        delete node;
        node = t_next;
    }
}

// A missing variable, an empty one and one holding null all count as empty. Callers use this to
// add a general message only where no more exact reason was left in the result.
bool ResultIsEmpty()
{
    if (TQresult == nullptr || TQresult->isEmpty())
        return true;
    TQValueRef t_value = TQresult->getValue();
    return t_value == nullptr || t_value == kTQNull;
}

// The search goes depth first: a stack, then its substacks, then its next sibling. The siblings
// form a ring, so the loop stops on coming back to the start. A null ring or an id of 0 finds
// nothing.
TQStack *StackByAltIdIn(TQStack *ring, uint32_t id)
{
    TQStack *t_stack = ring;
    if (t_stack != nullptr && id != 0)
        do
        {
            if (t_stack->getAltId() == id)
                return t_stack;
            if (TQStack *t_found = StackByAltIdIn(t_stack->getSubstacks(), id))
                return t_found;
            t_stack = static_cast<TQStack *>(t_stack->next());
        } while (t_stack != ring);
    return nullptr;
}

// The stack built from stack text, or null with the reason in the result.
TQStack *StackFromText(TQExecContext &ctxt, TQStringRef text)
{
    TQStack *t_stack = nullptr;
    // The general message is written only when loading failed without leaving a reason of its own.
    if (!TQInterfaceLoadStackFromText(ctxt, text, t_stack) && ResultIsEmpty())
        TQResultSetCString(ctxt, "can't build stack from string");
    return t_stack;
}

// A stack named by an expression's value: stack text, a stack's name, or a
// chunk naming a stack or a card (the card becomes the target).
TQStack *ResolveStackText(TQExecContext &ctxt, TQStringRef text, TQCard *&r_card)
{
    // Stack text is recognised first, before the text is tried as a name and last as a chunk.
    if (TQInterfaceIsStackText(text))
        return StackFromText(ctxt, text);
    TQStack *t_default = TQStackGetDefault();
    // With a default stack the search starts from it. The dispatch object is asked only when there
    // is no default, not when the first search fails.
    TQStack *t_stack = t_default != nullptr ? t_default->findStackByName(text)
                       : g_dispatch != nullptr ? g_dispatch->findStackByName(text)
                                               : nullptr;
    if (t_stack != nullptr)
        return t_stack;

    TQScriptLexer t_lexer;
    TQChunk t_chunk(kTQChunkKindObject);
    // Reading the text as a chunk is only a trial. The status is saved and the error lock raised,
    // so text that names nothing returns null without ending the script with an error.
    TQExecStatus t_status = ctxt.status;
    TQErrorLockCount += 1;
    TQObjectPart t_object;
    if (t_lexer.initWithString(text) && t_chunk.parse(t_lexer, false) == 1)
        t_chunk.getObject(ctxt, t_object, false);
    TQErrorLockCount -= 1;
    ctxt.status = t_status;
    // The lexer is finalized before the result is examined, so each return below is covered.
    t_lexer.finalize();
    if (t_object.object != nullptr && t_object.object->getType() == kTQObjectTypeStack)
        return static_cast<TQStack *>(t_object.object);
    if (t_object.object != nullptr && t_object.object->getType() == kTQObjectTypeCard)
    {
        // A card gives two answers: itself through r_card and its stack as the return value. An
        // object of another type, such as a button, gives null.
        r_card = static_cast<TQCard *>(t_object.object);
        return r_card->getStackObject();
    }
    return nullptr;
}

// The stack the first stack node names; false when an error ended the go.
bool FindFirstStack(TQExecContext &ctxt, const TQGoCommand::Node &node, TQStack *&r_stack, TQCard *&r_card,
                    bool &r_home)
{
    // False is returned only when an expression could not be evaluated. A stack that was not found
    // is still true with a null r_stack, which exec turns into a message.
    switch (node.form)
    {
    case kFormHome:
        // The flag makes exec take the home route before it considers other kinds of destination.
        r_home = true;
        r_stack = g_dispatch != nullptr ? g_dispatch->getStacks() : nullptr;
        return true;
    case kFormHelp:
    {
        // The help stack is looked up by name from the default stack, so without a default the
        // result stays null.
        TQStack *t_default = TQStackGetDefault();
        TQStringRef t_name = nullptr;
        if (t_default != nullptr && TQStringCreateWithCString("help", t_name))
        {
            r_stack = t_default->findStackByName(t_name);
            TQValueRelease(t_name);
        }
        return true;
    }
    case kTQChunkThis:
        r_stack = TQStackGetDefault();
        return true;
    case kFormId:
    {
        uint32_t t_id = 0;
        if (!ctxt.evalAsNonEmptyUnsigned(node.expression, kTQExecErrorGoBadStack, t_id))
            return false;
        r_stack = StackByAltIdIn(g_dispatch != nullptr ? g_dispatch->getStacks() : nullptr, t_id);
        return true;
    }
    case kFormExpression:
    {
        TQStringRef t_text = nullptr;
        if (!ctxt.evalAsString(node.expression, kTQExecErrorGoBadStack, t_text))
            return false;
        r_stack = ResolveStackText(ctxt, t_text, r_card);
        TQValueRelease(t_text);
        return true;
    }
    default:
        return true;
    }
}

// A second stack node: the substack of that name or id (72 otherwise).
bool NarrowToSubstack(TQExecContext &ctxt, const TQGoCommand::Node &node, TQStack *&x_stack)
{
    // For "stack a of stack b", x_stack is b on entry and the node is a. It is replaced only on
    // success, so the caller keeps b if this fails.
    TQStack *t_found = nullptr;
    if (node.form == kFormId)
    {
        uint32_t t_id = 0;
        if (!ctxt.evalAsUnsigned(node.expression, kTQExecErrorChunkBadStack, t_id))
            return false;
        t_found = StackByAltIdIn(x_stack->getSubstacks(), t_id);
    }
    else if (node.form == kFormExpression)
    {
        TQStringRef t_name = nullptr;
        if (!ctxt.evalAsString(node.expression, kTQExecErrorChunkBadStack, t_name))
            return false;
        // A search by name may also answer with the stack itself, whereas the search by id starts
        // below it, among the substacks.
        t_found = x_stack->findSubstackOrSelf(t_name);
        TQValueRelease(t_name);
    }
    if (t_found == nullptr)
    {
        ctxt.throwError(kTQExecErrorChunkBadStack);
        return false;
    }
    x_stack = t_found;
    return true;
}

// A background node restricts the card lookups of the stack to its cards.
bool FilterByBackground(TQExecContext &ctxt, const TQGoCommand::Node &node, TQStack *stack)
{
    TQObject *t_background = nullptr;
    // A node without an expression is an ordinal such as "next background", and its form alone
    // drives the search.
    if (node.expression == nullptr)
        t_background = stack->findBackground(node.form, nullptr, kTQObjectTypeGroup);
    else
    {
        TQStringRef t_value = nullptr;
        if (!ctxt.evalAsString(node.expression, kTQExecErrorGoBadBackground, t_value))
            return false;
        t_background = stack->findBackground(node.form, t_value, kTQObjectTypeGroup);
        TQValueRelease(t_value);
    }
    // The filter is left unset when no background matches. The method still returns true, because
    // false stands for a failed evaluation.
    if (t_background != nullptr)
        stack->setBackgroundFilter(t_background->getId());
    return true;
}

// The card node: a card of the stack (null when there is none), or a move
// in the history with its count. False when the go ends here.
bool FindCardOf(TQExecContext &ctxt, const TQGoCommand::Node &node, bool marked, TQStack *&x_stack,
                TQCard *&r_card, uint32_t &r_history, double &r_count)
{
    // The result is either r_card or r_history, not both. x_stack can be exchanged for a newly
    // built stack, so the caller must go on with the value it gets back.
    switch (node.form)
    {
    case 0:
        fprintf(stderr, "Go: ERROR no card type %d\n", int(node.type));
        ctxt.status = kTQExecStatusError;
        return false;
    case kFormStart:
    case kFormFinish:
    case kFormBack:
    case kFormForth:
        // A move in the history does not look for a card within a background, so a filter set just
        // before is dropped.
        x_stack->clearBackgroundFilter();
        // r_count keeps the caller's value of 1 when no count was given: "go back" moves 1 and "go
        // back 3" moves 3.
        if (node.expression != nullptr && !ctxt.evalAsDouble(node.expression, kTQExecErrorGoBadCard, r_count))
            return false;
        r_history = node.form;
        return true;
    case kFormRecent:
        r_history = node.form;
        return true;
    case kFormId:
    case kFormExpression:
    {
        TQStringRef t_value = nullptr;
        if (!ctxt.evalAsString(node.expression, kTQExecErrorGoBadCard, t_value))
            return false;
        // The restriction has to be in place before findCard runs. Exec lifts it afterwards,
        // whatever the outcome.
        if (marked)
            x_stack->beginMarkedCardsOnly();
        r_card = static_cast<TQCard *>(x_stack->findCard(node.form, t_value, kTQObjectTypeCard));
        // A value that matches no card may itself be stack text. The stack built from it becomes
        // the destination, with its current card as the target.
        if (r_card == nullptr && TQInterfaceIsStackText(t_value))
        {
            TQStack *t_built = StackFromText(ctxt, t_value);
            if (t_built != nullptr)
            {
                // The old stack is restored here because x_stack is about to change, and the
                // cleanup in exec would then reach only the new one.
                x_stack->clearBackgroundFilter();
                x_stack->endMarkedCardsOnly();
                x_stack = t_built;
                r_card = static_cast<TQCard *>(t_built->getCurrentCard());
            }
        }
        TQValueRelease(t_value);
        // When a failed build has already left a reason, the result is kept and the method returns
        // true with a null card.
        if (r_card == nullptr && ResultIsEmpty())
        {
            TQResultSetCString(ctxt, "No such a card");
            return false;
        }
        return true;
    }
    // Ordinal forms need no value, so the form goes to findCard with null. A card that is not
    // found is passed back as null with true.
    default:
        if (marked)
            x_stack->beginMarkedCardsOnly();
        r_card = static_cast<TQCard *>(x_stack->findCard(node.form, nullptr, kTQObjectTypeCard));
        return true;
    }
}

}  // namespace

TQGoCommand::~TQGoCommand()
{
    // The node lists free their expressions through DeleteNodes, so only the window and the widget
    // chunk need deleting directly.
    DeleteNodes(m_background);
    DeleteNodes(m_stacks);
    DeleteNodes(m_card);
    delete m_window;
    delete m_widget;
}

// The node takes ownership of the expression, so callers must not delete it afterwards. The result
// is true on each path.
bool TQGoCommand::addNode(uint32_t type, uint32_t form, TQExpression *expression)
{
    Node *t_node = new Node;
    t_node->type = type;
    t_node->form = form;
    t_node->expression = expression;
    // Stacks are pushed: in "stack a of stack b" the chain starts at b, the
    // stack that a narrows to a substack of.
    if (type == kTypeStack)
    {
        t_node->next = m_stacks;
        m_stacks = t_node;
        return true;
    }
    // Cards and backgrounds are appended at the end, so the first one named stays at the head,
    // where exec reads it.
    Node **t_slot = type == kTypeCard ? &m_card : &m_background;
    while (*t_slot != nullptr)
        t_slot = &(*t_slot)->next;
    *t_slot = t_node;
    return true;
}

// The words are read one at a time in a loop that builds nodes until the line ends, "else" appears
// or a closing phrase returns. Nothing is looked up here; exec resolves the nodes later.
uint32_t TQGoCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (Skip(lexer, kTQTableFactor, kTQTokenProperty, kTQPropertyInvisible))
        m_visibility = 2;
    else if (Skip(lexer, kTQTableFactor, kTQTokenProperty, kTQPropertyVisible))
        m_visibility = 1;

    // An ordinal word waits here until an object word uses it. If none comes it stands for a card,
    // so "go next" is stored like "go next card".
    uint32_t t_ordinal = 0;
    uint32_t t_last_type = 0;
    // This is true while a destination is still expected: at the start and again after "of".
    // Together with t_any_node it tells an unfinished phrase from a complete one.
    bool t_nothing = true;
    bool t_any_node = false;
    for (;;)
    {
        TQSymbolType t_type;
        if (lexer.next(t_type) != kTQLexToken)
        {
            if (!t_nothing || t_any_node)
                return 1;
            if (t_ordinal != 0)
                return addNode(kTypeCard, t_ordinal, nullptr) ? 1 : 0;
            return Fail(lexer, kTQParseErrorGoNothing);
        }
        const TQKeywordEntry *t_entry = nullptr;
        // "else" ends the command, so a one-line "if" can go on after it.
        if (lexer.lookup(kTQTableCommands, t_entry) == kTQLexToken && t_entry->token_type == kTQTokenElse)
        {
            // The word is put back so that the enclosing statement can read it.
            lexer.backup();
            if (!t_nothing || t_any_node)
                return 1;
            if (t_ordinal != 0)
                return addNode(kTypeCard, t_ordinal, nullptr) ? 1 : 0;
            return Fail(lexer, kTQParseErrorGoNothing);
        }
        // The go table is asked first, so its entry wins for a word that both tables contain.
        bool t_found = lexer.lookup(kTQTableGo, t_entry) == kTQLexToken ||
                       lexer.lookup(kTQTableFactor, t_entry) == kTQLexToken;
        if (!t_found)
        {
            // An unknown token at the very start, such as a quoted name or a variable, begins an
            // expression that names a stack. It is put back so that the expression includes it.
            if (t_nothing && !t_any_node)
            {
                lexer.backup();
                TQExpression *t_stack = nullptr;
                if (lexer.parseExpression(false, true, t_stack) != 1)
                {
                    delete t_stack;
                    return Fail(lexer, kTQParseErrorGoBadExpression);
                }
                addNode(kTypeStack, kFormExpression, t_stack);
                t_any_node = true;
                t_nothing = false;
                continue;
            }
            // Once something has been named, an unknown word is an error, even right after "of". A
            // part added by "of" therefore has to begin with a word from the tables.
            if (t_any_node)
                return Fail(lexer, kTQParseErrorGoUnexpectedWord);
            lexer.backup();
            return 1;
        }
        switch (t_entry->token_type)
        {
        case kTQTokenThe:
        case kTQTokenTo:
            continue;
        case kTQTokenChunk:
        {
            // Home and help are complete destinations and end the command at once, without looking
            // for a mode or a window.
            uint32_t t_id = t_entry->id;
            if (t_id == kFormHome || t_id == kFormHelp)
                return addNode(kTypeStack, t_id, nullptr) ? 1 : 0;
            if (t_id == kFormStart || t_id == kFormFinish)
            {
                addNode(kTypeCard, t_id, nullptr);
                (void)Skip(lexer, kTQTableFactor, kTQTokenChunk, kTypeCard);
                return 1;
            }
            if (t_id == kFormBack || t_id == kFormForth)
            {
                // "in" after back or forth sends the move to a widget instead of the card history.
                // The direction is stored for exec, and no node is added.
                if (Skip(lexer, kTQTableFactor, kTQTokenIn, 0))
                {
                    m_widget = new TQChunk(kTQChunkKindObject);
                    if (m_widget->parse(lexer, false) != 1)
                        return Fail(lexer, kTQParseErrorGoBadWidget);
                    m_widget_direction = t_id;
                    return 1;
                }
                // The count is optional, so it is tried with errors locked, and the lexer returns
                // to this point if no expression is there. The node then gets a null count.
                TQScriptLexer t_saved;
                t_saved.copy(lexer);
                TQErrorLockCount += 1;
                TQExpression *t_count = nullptr;
                if (lexer.parseExpression(false, true, t_count) != 1)
                {
                    delete t_count;
                    t_count = nullptr;
                    lexer.assign(t_saved);
                }
                TQErrorLockCount -= 1;
                t_saved.finalize();
                addNode(kTypeCard, t_id, t_count);
                return 1;
            }
            if (t_id == 6)
                return Fail(lexer, kTQParseErrorGoBadWord);
            // These ids are refused because a node form would read them otherwise: 0 as no form,
            // 27 as kFormId and 28 as kFormExpression.
            if (t_id == 0 || t_id == 27 || t_id == 28)
                return Fail(lexer, kTQParseErrorGoBadChunkWord);
            if (t_id >= 8 && t_id <= 25)
            {
                t_ordinal = t_id;
                continue;
            }
            // Object words.
            t_nothing = false;
            // Parts must run from the smaller to the larger. "card 1 of stack x" gives ranks 1
            // then 3 and passes; "stack x of card 1" gives 3 then 1 and fails. Equal ranks pass,
            // which allows "stack a of stack b".
            uint32_t t_rank = t_id == kTypeCard ? 1 : t_id == kTypeBackground ? 2 : t_id == kTypeStack ? 3 : 0;
            uint32_t t_last_rank = t_last_type == kTypeCard ? 1 : t_last_type == kTypeBackground ? 2
                                                                  : t_last_type == kTypeStack ? 3 : 0;
            if (t_rank != 0 && t_rank < t_last_rank)
                return Fail(lexer, kTQParseErrorGoPartsOutOfOrder);
            uint32_t t_form = t_ordinal;
            // The ordinal is used up by this part, so it cannot also apply to the next one.
            t_ordinal = 0;
            TQExpression *t_expression = nullptr;
            if (t_form == 0)
            {
                if (t_id == kTypeUrl || t_id >= kTypeControls)
                {
                    // The word itself belongs to the expression, so it is put back before parsing.
                    // The value is later tried as a card and then as stack text.
                    lexer.backup();
                    if (lexer.parseExpression(false, true, t_expression) != 1)
                    {
                        delete t_expression;
                        return Fail(lexer, kTQParseErrorGoBadExpression);
                    }
                    addNode(kTypeCard, kFormExpression, t_expression);
                    t_any_node = true;
                    t_last_type = kTypeCard;
                    continue;
                }
                // The form records whether the expression is an id or a general value, since the
                // lookups treat the two differently.
                t_form = Skip(lexer, kTQTableFactor, kTQTokenProperty, 0) ? kFormId : kFormExpression;
                if (lexer.parseExpression(true, false, t_expression) != 1)
                {
                    delete t_expression;
                    return Fail(lexer, kTQParseErrorGoBadExpression);
                }
            }
            // A word without a rank has no list to go to. The expression is not yet owned by a
            // node, so it must be deleted here.
            if (t_rank == 0)
            {
                delete t_expression;
                return Fail(lexer, kTQParseErrorGoBadObjectType);
            }
            addNode(t_id, t_form, t_expression);
            t_any_node = true;
            t_last_type = t_id;
            continue;
        }
        case kTQTokenOf:
            // Another part is now expected, while t_any_node still records that one has been read.
            t_nothing = true;
            continue;
        case kTQTokenPlural:
            if (t_entry->id != kPluralMarked)
                return Fail(lexer, kTQParseErrorGoUnexpectedWord);
            m_marked = 1;
            continue;
        case kTQTokenPreposition:
            if (t_nothing && !t_any_node)
                return Fail(lexer, kTQParseErrorGoPrepositionFirst);
            // A mode is given either as a command word of the window-mode family or as a number
            // from 1 to 15: "as 3" stores 3, while "as 16" is an error.
            if (t_entry->id == kPrepositionAs)
            {
                if (lexer.next(t_type) != kTQLexToken)
                    return Fail(lexer, kTQParseErrorGoBadMode);
                const TQKeywordEntry *t_mode;
                if (lexer.lookup(kTQTableCommands, t_mode) == kTQLexToken && t_mode->token_type == kTQTokenCommand)
                {
                    TQStatementFamilyValue t_family = TQStatementGetFamilyValue(t_mode->id);
                    if (t_family.family == kTQStatementFamilyWindowMode)
                    {
                        m_mode = uint32_t(t_family.value);
                        return 1;
                    }
                }
                if (t_type == kTQSymbolNumber)
                {
                    // The temporary context serves only to convert the token's text to a number
                    // while parsing.
                    TQExecContext t_ctxt;
                    uint32_t t_number;
                    if (t_ctxt.convertToUnsigned(lexer.getTokenString(), t_number) && t_number >= 1 &&
                        t_number <= 15)
                    {
                        m_mode = t_number;
                        return 1;
                    }
                }
                return Fail(lexer, kTQParseErrorGoBadMode);
            }
            // The preposition is put back so that the optional words "without dialog" can be
            // matched from their beginning.
            lexer.backup();
            (void)SkipWord(lexer, "without");
            (void)SkipWord(lexer, "dialog");
            return 1;
        case kTQTokenIn:
            (void)Skip(lexer, kTQTableFactor, kTQTokenThe, 0);
            if (SkipWord(lexer, "window"))
            {
                (void)Skip(lexer, kTQTableFactor, kTQTokenOf, 0);
                if (Skip(lexer, kTQTableFactor, kTQTokenChunk, 10))
                {
                    (void)Skip(lexer, kTQTableFactor, kTQTokenChunk, kTypeStack);
                    // No window expression is stored in this form. Exec tests the flag and skips
                    // evaluating a window name.
                    m_this_window = 1;
                    return 1;
                }
                if (lexer.parseExpression(false, true, m_window) != 1)
                    return Fail(lexer, kTQParseErrorGoBadWindow);
                return 1;
            }
            // Each word is optional and tried once in this order, which covers "in a new window"
            // as well as shorter forms. Nothing is stored for them.
            for (const char *t_word : {"a", "an", "new", "window", "without", "dialog"})
                (void)SkipWord(lexer, t_word);
            return 1;
        default:
            // A word found in the tables but of no kind handled above can still begin a stack
            // expression, though only while nothing has been named.
            if (t_any_node)
                return Fail(lexer, kTQParseErrorGoUnexpectedWord);
            lexer.backup();
            if (t_nothing)
            {
                TQExpression *t_stack = nullptr;
                if (lexer.parseExpression(false, true, t_stack) != 1)
                {
                    delete t_stack;
                    return Fail(lexer, kTQParseErrorGoBadExpression);
                }
                addNode(kTypeStack, kFormExpression, t_stack);
                t_any_node = true;
                t_nothing = false;
                continue;
            }
            return 1;
        }
    }
}

void TQGoCommand::exec(TQExecContext &ctxt)
{
    // The result is emptied first because the lookups write their message only into an empty one;
    // an older result would suppress it.
    TQResultSetEmpty(ctxt);
    if (m_widget != nullptr)
    {
        TQObjectPart t_object;
        // A failed lookup, a null object and an object that is not a widget share one error, and
        // the type is confirmed before the cast.
        if (!m_widget->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr ||
            t_object.object->getType() != 59)
        {
            ctxt.throwError(kTQExecErrorGoNotAWidget);
            return;
        }
        TQWidget *t_widget = static_cast<TQWidget *>(t_object.object);
        if (m_widget_direction == kFormBack)
            TQWidgetExecGoBack(ctxt, t_widget);
        else
            TQWidgetExecGoForward(ctxt, t_widget);
        return;
    }

    TQStack *t_stack = nullptr;
    TQCard *t_card = nullptr;
    bool t_home = false;
    if (m_stacks != nullptr)
    {
        if (!FindFirstStack(ctxt, *m_stacks, t_stack, t_card, t_home))
            return;
        // A stack that was not found leaves a message in the result and ends the go without
        // raising an error. A reason given by an earlier step is kept.
        if (t_stack == nullptr)
        {
            if (ResultIsEmpty())
                TQResultSetCString(ctxt, "no such card");
            return;
        }
        // The list head is the outermost stack. For "stack a of stack b" it is b, and the next
        // node, a, selects within it.
        if (m_stacks->next != nullptr && !NarrowToSubstack(ctxt, *m_stacks->next, t_stack))
            return;
    }
    else
    {
        // Without a stack node, a background or card node is applied to the default stack. With
        // none of the three there is nowhere to go.
        if (m_background == nullptr && m_card == nullptr)
        {
            ctxt.throwError(kTQExecErrorGoNothingNamed);
            return;
        }
        t_stack = TQStackGetDefault();
    }

    // What the card node asks for: a card, or a move in the history.
    uint32_t t_history = 0;
    double t_count = 1;
    if (t_stack != nullptr)
    {
        // Background editing is ended before any card lookup on this stack.
        t_stack->endBackgroundEditing();
        if (m_background != nullptr && !FilterByBackground(ctxt, *m_background, t_stack))
            return;
        if (m_card != nullptr)
        {
            bool t_ok = FindCardOf(ctxt, *m_card, m_marked != 0, t_stack, t_card, t_history, t_count);
            // Both restrictions are lifted before t_ok is tested, so a failed lookup does not
            // leave the stack filtered for later commands.
            t_stack->clearBackgroundFilter();
            t_stack->endMarkedCardsOnly();
            if (!t_ok)
                return;
        }
        else if (t_card == nullptr)
        {
            // A stack made by "create stack" has no card until it opens;
            // opening gives it its first, so going there does too.
            if (t_stack->getCurrentCard() == nullptr && !t_stack->ensureCard())
            {
                ctxt.status = kTQExecStatusError;
                return;
            }
            // With no card named, the stack's current card is the target. A card already found
            // while resolving the stack text skips this branch.
            t_card = static_cast<TQCard *>(t_stack->getCurrentCard());
        }
    }

    TQStringRef t_window = nullptr;
    // The window name is evaluated after the destination, so a bad destination is dealt with
    // first. t_window stays null when no window was named.
    if (m_this_window == 0 && !ctxt.evalAsOptionalString(m_window, kTQExecErrorGoWindow, t_window))
        return;
    // Home is tested first, then the history moves, which ignore window, mode and visibility. A
    // named window takes precedence over the mode. No branch returns, so the window name is
    // released below on each route.
    if (t_home)
        TQInterfaceExecGoHome(ctxt, t_card);
    else if (t_history == kFormStart || t_history == kFormFinish)
        TQInterfaceExecGoHistoryEnd(ctxt, t_history == kFormStart);
    else if (t_history == kFormBack || t_history == kFormForth)
        TQInterfaceExecGoInHistory(ctxt, t_history == kFormForth, t_count);
    else if (t_history == kFormRecent)
        TQInterfaceExecGoRecentCard(ctxt);
    else if (t_window != nullptr)
        TQInterfaceExecGoCardInWindow(ctxt, t_card, t_window, m_visibility, m_this_window != 0);
    else
        TQInterfaceExecGoCardAsMode(ctxt, t_card, int32_t(m_mode), m_visibility, m_this_window != 0);
    if (t_window != nullptr)
        TQValueRelease(t_window);
}

// ---- push and pop ----

TQPushCommand::~TQPushCommand()
{
    delete m_card;
}

uint32_t TQPushCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (Skip(lexer, kTQTableGo, kTQTokenChunk, kFormRecent))
    {
        m_recent = 1;
        (void)Skip(lexer, kTQTableFactor, kTQTokenChunk, kTypeCard);
        return 1;
    }
    TQSymbolType t_type;
    // A bare push is valid: with m_card null and m_recent unset, exec pushes the current card.
    if (lexer.next(t_type) != kTQLexToken)
        return 1;
    lexer.backup();
    if (Skip(lexer, kTQTableFactor, kTQTokenChunk, kTypeCard))
    {
        if (lexer.next(t_type) != kTQLexToken)
            return 1;
        // The word "card" alone also means the current card. When more follows, as in "card 3",
        // two tokens are put back, the one just peeked at and "card" itself, so the chunk parser
        // sees the whole phrase.
        lexer.backup();
        lexer.backup();
    }
    m_card = new TQChunk(kTQChunkKindObject);
    if (m_card->parse(lexer, false) != 1)
        return Fail(lexer, kTQParseErrorPushBadCard);
    return 1;
}

void TQPushCommand::exec(TQExecContext &ctxt)
{
    // A named card takes precedence. A failed lookup and an object that is not a card have
    // separate errors, and both are ruled out before the cast.
    if (m_card != nullptr)
    {
        TQObjectPart t_object;
        if (!m_card->getObjectChecked(ctxt, t_object, true))
        {
            ctxt.throwError(kTQExecErrorPushNoCard);
            return;
        }
        if (t_object.object == nullptr || t_object.object->getType() != kTQObjectTypeCard)
        {
            ctxt.throwError(kTQExecErrorPushNotACard);
            return;
        }
        TQInterfaceExecPushCard(ctxt, static_cast<TQCard *>(t_object.object));
        return;
    }
    if (m_recent != 0)
        TQInterfaceExecPushRecentCard(ctxt);
    else
        TQInterfaceExecPushCurrentCard(ctxt);
}

TQPopCommand::~TQPopCommand()
{
    delete m_destination;
}

uint32_t TQPopCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    TQSymbolType t_type;
    const TQKeywordEntry *t_entry;
    if (lexer.next(t_type) != kTQLexToken || lexer.lookup(kTQTableFactor, t_entry) != kTQLexToken ||
        t_entry->token_type != kTQTokenChunk)
        return Fail(lexer, kTQParseErrorPopNoCard);
    if (lexer.next(t_type) != kTQLexToken)
        return 1;
    // A following word that is not a preposition belongs to something else, so it is put back and
    // the pop has no destination.
    if (lexer.lookup(kTQTableFactor, t_entry) != kTQLexToken || t_entry->token_type != kTQTokenPreposition)
    {
        lexer.backup();
        return 1;
    }
    // The popped card can be stored into, before or after a container; other prepositions are
    // errors.
    if (t_entry->id != kTQPrepositionInto && t_entry->id != kTQPrepositionBefore && t_entry->id != kTQPrepositionAfter)
        return Fail(lexer, kTQParseErrorPopBadPreposition);
    m_preposition = t_entry->id;
    // The chunk is kept in the field before parsing, so the destructor frees it if the parse
    // fails.
    m_destination = new TQChunk(kTQChunkKindDestination);
    if (m_destination->parse(lexer, false) != 1)
        return Fail(lexer, kTQParseErrorPopBadDestination);
    return 1;
}

void TQPopCommand::exec(TQExecContext &ctxt)
{
    // Without a destination the pop is left to TQInterfaceExecPopToLast. With one, the card's long
    // id is stored as text, and no move is made here.
    if (m_destination == nullptr)
        return TQInterfaceExecPopToLast(ctxt);
    TQStringRef t_long_id = nullptr;
    TQInterfaceEvalPoppedCard(ctxt, t_long_id);
    // A missing id or a failed context stops the command before the destination is touched. An id
    // that was still produced is owned here and must be released.
    if (t_long_id == nullptr || ctxt.isFailed())
    {
        if (t_long_id != nullptr)
            TQValueRelease(t_long_id);
        return;
    }
    if (!m_destination->set(ctxt, m_preposition, t_long_id, false))
        ctxt.throwError(kTQExecErrorPopCannotStore);
    TQValueRelease(t_long_id);
}
