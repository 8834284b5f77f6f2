// go, push and pop.

#include "engine/exec/pending-operations.h"
#include "engine/objects/object.h"
#include "engine/runtime/script-state.h"
#include "engine/script/chunk.h"
#include "engine/script/commands.h"
#include "engine/script/exec-context.h"
#include "engine/script/lexer.h"

#include <initializer_list>

namespace
{

constexpr uint32_t kTypeStack = 41;
constexpr uint32_t kTypeBackground = 45;
constexpr uint32_t kTypeCard = 46;
constexpr uint32_t kTypeUrl = 30;
constexpr uint32_t kTypeControls = 60;

constexpr uint32_t kFormStart = 1;
constexpr uint32_t kFormBack = 2;
constexpr uint32_t kFormForth = 3;
constexpr uint32_t kFormFinish = 4;
constexpr uint32_t kFormHome = 5;
constexpr uint32_t kFormHelp = 7;
constexpr uint32_t kFormRecent = 9;
constexpr uint32_t kFormId = 27;
constexpr uint32_t kFormExpression = 28;

constexpr uint16_t kPropertyInvisible = 272;
constexpr uint16_t kPropertyVisible = 273;
constexpr uint16_t kPluralMarked = 47;
constexpr uint16_t kPrepositionAs = 2;

// Window modes by statement keyword.
struct ModeWord
{
    uint16_t statement;
    uint32_t mode;
};
const ModeWord kModeWords[] = {{122, 1}, {67, 3}, {73, 4}, {66, 5}, {112, 6}, {83, 7}, {79, 8}, {72, 9}, {34, 13}};

bool Skip(TQScriptLexer &lexer, uint32_t table, TQTokenType type, uint16_t id)
{
    return lexer.skipKeyword(table, type, id) == kTQLexToken;
}

uint32_t Fail(TQScriptLexer &lexer, uint16_t code)
{
    lexer.recordParseError(code);
    return 0;
}

bool SkipWord(TQScriptLexer &lexer, const char *word)
{
    TQSymbolType t_type;
    if (lexer.next(t_type) != kTQLexToken)
        return false;
    if (lexer.tokenEquals(word))
        return true;
    lexer.backup();
    return false;
}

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

// The expressions of the nodes in order, each as a string with the code.
bool EvalNodes(TQExecContext &ctxt, TQGoCommand::Node *node, uint16_t error)
{
    for (; node != nullptr; node = node->next)
    {
        if (node->expression == nullptr)
            continue;
        TQStringRef t_value;
        if (!ctxt.evalAsString(node->expression, error, t_value))
            return false;
        TQValueRelease(t_value);
    }
    return true;
}

}  // namespace

TQGoCommand::~TQGoCommand()
{
    DeleteNodes(m_background);
    DeleteNodes(m_stacks);
    DeleteNodes(m_card);
    delete m_window;
    delete m_widget;
}

bool TQGoCommand::addNode(uint32_t type, uint32_t form, TQExpression *expression)
{
    Node *t_node = new Node;
    t_node->type = type;
    t_node->form = form;
    t_node->expression = expression;
    Node **t_slot = type == kTypeCard ? &m_card : type == kTypeBackground ? &m_background : &m_stacks;
    while (*t_slot != nullptr)
        t_slot = &(*t_slot)->next;
    *t_slot = t_node;
    return true;
}

uint32_t TQGoCommand::parse(TQScriptLexer &lexer)
{
    initPosition(lexer);
    if (Skip(lexer, kTQTableFactor, kTQTokenProperty, kPropertyInvisible))
        m_visibility = 2;
    else if (Skip(lexer, kTQTableFactor, kTQTokenProperty, kPropertyVisible))
        m_visibility = 1;

    uint32_t t_ordinal = 0;
    uint32_t t_last_type = 0;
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
            return Fail(lexer, 160);
        }
        const TQKeywordEntry *t_entry = nullptr;
        bool t_found = lexer.lookup(kTQTableGo, t_entry) == kTQLexToken ||
                       lexer.lookup(kTQTableFactor, t_entry) == kTQLexToken;
        if (!t_found)
        {
            if (t_nothing && !t_any_node)
            {
                lexer.backup();
                TQExpression *t_stack = nullptr;
                if (lexer.parseExpression(false, true, t_stack) != 1)
                {
                    delete t_stack;
                    return Fail(lexer, 151);
                }
                addNode(kTypeStack, kFormExpression, t_stack);
                t_any_node = true;
                t_nothing = false;
                continue;
            }
            if (t_any_node)
                return Fail(lexer, 159);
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
                if (Skip(lexer, kTQTableFactor, kTQTokenIn, 0))
                {
                    m_widget = new TQChunk(kTQChunkKindObject);
                    if (m_widget->parse(lexer, false) != 1)
                        return Fail(lexer, 567);
                    m_widget_direction = t_id;
                    return 1;
                }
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
                return Fail(lexer, 155);
            if (t_id == 0 || t_id == 27 || t_id == 28)
                return Fail(lexer, 153);
            if (t_id >= 8 && t_id <= 25)
            {
                t_ordinal = t_id;
                continue;
            }
            // Object words.
            t_nothing = false;
            uint32_t t_rank = t_id == kTypeCard ? 1 : t_id == kTypeBackground ? 2 : t_id == kTypeStack ? 3 : 0;
            uint32_t t_last_rank = t_last_type == kTypeCard ? 1 : t_last_type == kTypeBackground ? 2
                                                                  : t_last_type == kTypeStack ? 3 : 0;
            if (t_rank != 0 && t_rank <= t_last_rank)
                return Fail(lexer, 152);
            uint32_t t_form = t_ordinal;
            t_ordinal = 0;
            TQExpression *t_expression = nullptr;
            if (t_form == 0)
            {
                if (t_id == kTypeUrl || t_id >= kTypeControls)
                {
                    lexer.backup();
                    if (lexer.parseExpression(false, true, t_expression) != 1)
                    {
                        delete t_expression;
                        return Fail(lexer, 151);
                    }
                    addNode(kTypeCard, kFormExpression, t_expression);
                    t_any_node = true;
                    t_last_type = kTypeCard;
                    continue;
                }
                t_form = Skip(lexer, kTQTableFactor, kTQTokenProperty, 0) ? kFormId : kFormExpression;
                if (lexer.parseExpression(true, false, t_expression) != 1)
                {
                    delete t_expression;
                    return Fail(lexer, 151);
                }
            }
            if (t_rank == 0)
            {
                delete t_expression;
                return Fail(lexer, 150);
            }
            addNode(t_id, t_form, t_expression);
            t_any_node = true;
            t_last_type = t_id;
            continue;
        }
        case kTQTokenOf:
            t_nothing = true;
            continue;
        case kTQTokenPlural:
            if (t_entry->id != kPluralMarked)
                return Fail(lexer, 159);
            m_marked = 1;
            continue;
        case kTQTokenPreposition:
            if (t_nothing && !t_any_node)
                return Fail(lexer, 156);
            if (t_entry->id == kPrepositionAs)
            {
                if (lexer.next(t_type) != kTQLexToken)
                    return Fail(lexer, 161);
                const TQKeywordEntry *t_mode;
                if (lexer.lookup(kTQTableCommands, t_mode) == kTQLexToken)
                    for (const ModeWord &t_word : kModeWords)
                        if (t_word.statement == t_mode->id && t_mode->token_type == kTQTokenCommand)
                        {
                            m_mode = t_word.mode;
                            return 1;
                        }
                if (t_type == kTQSymbolNumber)
                {
                    TQExecContext t_ctxt;
                    uint32_t t_number;
                    if (t_ctxt.convertToUnsigned(lexer.getTokenString(), t_number) && t_number >= 1 &&
                        t_number <= 15)
                    {
                        m_mode = t_number;
                        return 1;
                    }
                }
                return Fail(lexer, 161);
            }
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
                    m_this_window = 1;
                    return 1;
                }
                if (lexer.parseExpression(false, true, m_window) != 1)
                    return Fail(lexer, 157);
                return 1;
            }
            for (const char *t_word : {"a", "an", "new", "window", "without", "dialog"})
                (void)SkipWord(lexer, t_word);
            return 1;
        default:
            if (t_any_node)
                return Fail(lexer, 159);
            lexer.backup();
            if (t_nothing)
            {
                TQExpression *t_stack = nullptr;
                if (lexer.parseExpression(false, true, t_stack) != 1)
                {
                    delete t_stack;
                    return Fail(lexer, 151);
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
    TQResultSetEmpty(ctxt);
    if (m_widget != nullptr)
    {
        TQObjectPart t_object;
        if (!m_widget->getObjectChecked(ctxt, t_object, true) || t_object.object == nullptr ||
            t_object.object->getType() != 59)
        {
            ctxt.throwError(879);
            return;
        }
        if (m_widget_direction == kFormBack)
            TQWidgetExecGoBack(ctxt, 879);
        else
            TQWidgetExecGoForward(ctxt, 879);
        return;
    }
    if (m_stacks == nullptr && m_background == nullptr && m_card == nullptr)
    {
        ctxt.throwError(231);
        return;
    }
    if (!EvalNodes(ctxt, m_stacks, 228) || !EvalNodes(ctxt, m_background, 226) || !EvalNodes(ctxt, m_card, 227))
        return;
    TQStringRef t_window = nullptr;
    if (m_this_window == 0 && !ctxt.evalAsOptionalString(m_window, 229, t_window))
        return;
    if (t_window != nullptr)
        TQValueRelease(t_window);
    if (m_stacks != nullptr && m_stacks->form == kFormHome)
        return TQInterfaceExecGoHome(ctxt, 228);
    if (m_card != nullptr)
        switch (m_card->form)
        {
        case kFormStart:
        case kFormFinish:
            return TQInterfaceExecGoHistoryEnd(ctxt, 227);
        case kFormBack:
        case kFormForth:
            return TQInterfaceExecGoInHistory(ctxt, 227);
        case kFormRecent:
            return TQInterfaceExecGoRecentCard(ctxt, 227);
        default:
            break;
        }
    if (m_window != nullptr)
        TQInterfaceExecGoCardInWindow(ctxt, 227);
    else
        TQInterfaceExecGoCardAsMode(ctxt, 227);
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
    if (lexer.next(t_type) != kTQLexToken)
        return 1;
    lexer.backup();
    if (Skip(lexer, kTQTableFactor, kTQTokenChunk, kTypeCard))
    {
        if (lexer.next(t_type) != kTQLexToken)
            return 1;
        lexer.backup();
        lexer.backup();
    }
    m_card = new TQChunk(kTQChunkKindObject);
    if (m_card->parse(lexer, false) != 1)
        return Fail(lexer, 299);
    return 1;
}

void TQPushCommand::exec(TQExecContext &ctxt)
{
    if (m_card != nullptr)
    {
        TQObjectPart t_object;
        if (!m_card->getObjectChecked(ctxt, t_object, true))
        {
            ctxt.throwError(464);
            return;
        }
        if (t_object.object == nullptr || t_object.object->getType() != kTQObjectTypeCard)
        {
            ctxt.throwError(463);
            return;
        }
        TQInterfaceExecPushCard(ctxt, 464);
        return;
    }
    if (m_recent != 0)
        TQInterfaceExecPushRecentCard(ctxt, 464);
    else
        TQInterfaceExecPushCurrentCard(ctxt, 464);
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
        return Fail(lexer, 281);
    if (lexer.next(t_type) != kTQLexToken)
        return 1;
    if (lexer.lookup(kTQTableFactor, t_entry) != kTQLexToken || t_entry->token_type != kTQTokenPreposition)
    {
        lexer.backup();
        return 1;
    }
    if (t_entry->id != kTQPrepositionInto && t_entry->id != kTQPrepositionBefore && t_entry->id != kTQPrepositionAfter)
        return Fail(lexer, 280);
    m_preposition = t_entry->id;
    m_destination = new TQChunk(kTQChunkKindDestination);
    if (m_destination->parse(lexer, false) != 1)
        return Fail(lexer, 279);
    return 1;
}

void TQPopCommand::exec(TQExecContext &ctxt)
{
    if (m_destination != nullptr)
        TQInterfaceEvalPoppedCard(ctxt, 397);
    else
        TQInterfaceExecPopToLast(ctxt, 397);
}
