// Stacks: finding 100,000 objects by id through a stack's id cache against a
// std::unordered_map of the same ids, hits and misses in a shuffled order;
// a message nobody handles travelling from a substack's card through the
// substack and its main stack to the root dispatch object, against the same
// chain of virtual calls doing nothing else; and finding cards of a
// 10,000-card stack by number, id and name against a scan of a std::vector.
//
// Ids are handed out in sequence; the cache's hash spreads them over the
// table, so a miss ends at the first empty slot as a hit ends at its entry.
#include "bench/bench-support.h"
#include "engine/boot/engine-life.h"
#include "engine/objects/card/card.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <algorithm>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{

// Number of objects in both tables, and of lookups in one round of each id benchmark.
constexpr uint32_t kObjects = 100000;

class Button : public TQObject
{
public:
    int32_t getType() const override { return kTQObjectTypeButton; }
};

class Card : public TQCard
{
};

// The objects, their ids shuffled for lookups, ids nobody has, and both
// tables filled with every object.
struct Objects
{
    TQStack stack;
    // Owns the buttons. Each has its own allocation, so its address stays the same when the vector
    // grows; the map keeps plain pointers to them.
    std::vector<std::unique_ptr<Button>> buttons;
    std::vector<uint32_t> hits;
    std::vector<uint32_t> misses;
    std::unordered_map<uint32_t, TQObject *> map;

    Objects()
    {
        // A fixed seed, so the shuffled orders are the same from run to run.
        std::mt19937 t_random(7);
        for (uint32_t i = 0; i < kObjects; i++)
        {
            buttons.push_back(std::make_unique<Button>());
            // The id is set before the button goes into either table, since they are searched by
            // it.
            buttons.back()->setId(stack.allocateObjectId());
            stack.addToIdCache(buttons.back().get());
            map.emplace(buttons.back()->getId(), buttons.back().get());
            hits.push_back(buttons.back()->getId());
            // Runs from 2,000,000 to 2,299,997 in steps of 3. These must lie above the ids the
            // stack hands out; the miss benchmarks abort if one is found.
            misses.push_back(2000000 + i * 3);
        }
        // Looked up in the order of creation, the buttons would be met much as they were
        // allocated, which flatters the processor's caches. Both tables are asked in this same
        // shuffled order.
        std::shuffle(hits.begin(), hits.end(), t_random);
        std::shuffle(misses.begin(), misses.end(), t_random);
    }
};

Objects &GetObjects()
{
    // Built on first use, before the caller's timed loop, and shared by the four id benchmarks. It
    // is never deleted, so no destructor runs for it at exit.
    static Objects *s_objects = new Objects;
    return *s_objects;
}

void BM_IdCacheHits(benchmark::State &state)
{
    Objects &t_objects = GetObjects();
    for (auto _ : state)
        for (uint32_t t_id : t_objects.hits)
        {
            // Each of these ids was added to the cache, so null is a wrong answer and stops the
            // run instead of being timed as a lookup.
            TQObject *t_found = t_objects.stack.findInIdCache(t_id);
            if (t_found == nullptr)
                abort();
            benchmark::DoNotOptimize(t_found);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}
BENCHMARK(BM_IdCacheHits)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapHits(benchmark::State &state)
{
    Objects &t_objects = GetObjects();
    for (auto _ : state)
        for (uint32_t t_id : t_objects.hits)
        {
            // The same ids in the same order as BM_IdCacheHits, with the same abort on a wrong
            // answer.
            auto t_found = t_objects.map.find(t_id);
            if (t_found == t_objects.map.end())
                abort();
            benchmark::DoNotOptimize(t_found->second);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}
BENCHMARK(BM_UnorderedMapHits)->Unit(benchmark::kMillisecond);

void BM_IdCacheMisses(benchmark::State &state)
{
    Objects &t_objects = GetObjects();
    for (auto _ : state)
        for (uint32_t t_id : t_objects.misses)
        {
            // Here null is the right answer: anything else means that an id meant to be unused
            // belongs to an object.
            TQObject *t_found = t_objects.stack.findInIdCache(t_id);
            if (t_found != nullptr)
                abort();
            benchmark::DoNotOptimize(t_found);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}
BENCHMARK(BM_IdCacheMisses)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapMisses(benchmark::State &state)
{
    Objects &t_objects = GetObjects();
    for (auto _ : state)
        for (uint32_t t_id : t_objects.misses)
        {
            // The counterpart of the cache's misses. The iterator is only compared with end and
            // never dereferenced.
            auto t_found = t_objects.map.find(t_id);
            if (t_found != t_objects.map.end())
                abort();
            benchmark::DoNotOptimize(t_found);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}
BENCHMARK(BM_UnorderedMapMisses)->Unit(benchmark::kMillisecond);

// ---- an unhandled message to the end of the path ----

constexpr int kMessages = 100000;

void BM_UnhandledMessageToDispatch(benchmark::State &state)
{
    // Names, globals and objects are set up in each call and taken down at the end, because the
    // library may call this function more than once.
    if (!TQPredefinedNamesCreate())
        abort();
    TQEngineInitializeGlobals();
    TQDispatch *t_root = TQDispatch::create();
    if (t_root == nullptr)
        abort();
    // The global has to name the same root that the main stack is attached to; it is cleared again
    // after the root is destroyed.
    g_dispatch = t_root;
    // Builds the path from the top down: root, main stack, substack, card. The main stack's owner
    // is set here by hand, the other two are attached through the append and add calls.
    TQStack *t_main = new TQStack;
    t_main->setOwner(t_root);
    t_root->appendStack(t_main);
    TQStack *t_sub = new TQStack;
    t_main->appendSubstack(t_sub);
    Card *t_card = new Card;
    t_sub->addCard(t_card);
    TQNameRef t_message = bench::MakeName("nobodyHandlesThis");
    for (auto _ : state)
        for (int i = 0; i < kMessages; i++)
        {
            // Sent to the card, with the card also as the last argument. Any status but not
            // handled would mean that something on the path took the message, and the run would no
            // longer measure the full way.
            TQMessageStatus t_status = t_card->handle(1, t_message, nullptr, t_card);
            if (t_status != kTQMessageStatusNotHandled)
                abort();
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
    TQValueRelease(t_message);
    t_root->destroy();
    // Cleared so that the global does not go on pointing at the destroyed root.
    g_dispatch = nullptr;
    TQPredefinedNamesRelease();
}
BENCHMARK(BM_UnhandledMessageToDispatch)->Unit(benchmark::kMillisecond);

// Baseline: four objects, each asked in turn through one virtual call.
class Station
{
public:
    virtual ~Station() = default;
    // Answers 1 if this station handles the message, otherwise passes it to the owner with itself
    // as the sender. A station without an owner ends the path with 10.
    virtual uint32_t handle(uint32_t kind, TQNameRef message, Station *from)
    {
        (void)from;
        // One comparison of name references, not of text. m_handles stays null in this benchmark,
        // so a message with a real name does not match.
        if (m_handles == message)
            return 1;
        return m_owner != nullptr ? m_owner->handle(kind, message, this) : 10;
    }
    // A plain link, not ownership; the stations live on the benchmark's stack.
    Station *m_owner = nullptr;
    TQNameRef m_handles = nullptr;
};

// The end of the chain: it answers 10 itself without looking at an owner.
class Root : public Station
{
public:
    uint32_t handle(uint32_t, TQNameRef message, Station *) override { return m_handles == message ? 1 : 10; }
};

void BM_VirtualChain(benchmark::State &state)
{
    Root t_root;
    Station t_main, t_sub, t_card;
    t_main.m_owner = &t_root;
    t_sub.m_owner = &t_main;
    t_card.m_owner = &t_sub;
    Station *t_start = &t_card;
    // Hides from the compiler which object the pointer names, so that it cannot resolve the
    // virtual calls in advance and fold the chain away.
    benchmark::DoNotOptimize(t_start);
    TQNameRef t_message = bench::MakeName("nobodyHandlesThis");
    for (auto _ : state)
        for (int i = 0; i < kMessages; i++)
        {
            // Goes through card, substack, main stack and root, four calls, and comes back with
            // the root's 10.
            uint32_t t_status = t_start->handle(1, t_message, t_start);
            if (t_status != 10)
                abort();
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
    TQValueRelease(t_message);
}
BENCHMARK(BM_VirtualChain)->Unit(benchmark::kMillisecond);

// ---- cards of a large stack ----

constexpr uint32_t kCards = 10000;
// Lookups in a round, and the length of each lookup list; the item counts below depend on the two
// being equal.
constexpr uint32_t kCardLookups = 1000;
constexpr uint32_t kKindId = 27;
// Used for numbers and for names alike, so findCard has to tell from the value which of the two it
// was given.
constexpr uint32_t kKindExpression = 28;

struct Cards
{
    TQStack stack;
    // In stack order: the card at index i has number i + 1 and the name at index i of names.
    std::vector<TQObject *> cards;
    std::vector<std::string> names;
    // What each round looks up: numbers, ids and names, spread over the stack.
    std::vector<TQValueRef> numbers, ids, name_values;
    // The same ids as in ids, as plain integers, so that the vector scan does not have to unpack
    // number values.
    std::vector<uint32_t> plain_ids;

    Cards()
    {
        if (!TQPredefinedNamesCreate())
            abort();
        TQEngineInitializeGlobals();
        for (uint32_t i = 0; i < kCards; i++)
        {
            Card *t_card = new Card;
            t_card->setId(stack.allocateObjectId());
            names.push_back("card" + std::to_string(i));
            TQNameRef t_name = bench::MakeName(names.back());
            t_card->setName(t_name);
            // Drops the reference made here; the card's name is read later through getName.
            TQValueRelease(t_name);
            // Appended after the current card, which the last one becomes.
            stack.addCard(t_card);
            cards.push_back(t_card);
        }
        std::mt19937 t_random(11);
        for (uint32_t i = 0; i < kCardLookups; i++)
        {
            // Drawn with a fixed seed and possibly repeated. One index feeds all the lists, so
            // position k means the same card in each: index 41 gives number 42, the id of that
            // card and "card41".
            uint32_t t_index = t_random() % kCards;
            TQNumberRef t_number = nullptr, t_id = nullptr;
            // Card numbers count from 1, so index 0 is asked for as 1.
            if (!TQNumberCreateWithUnsignedInteger(t_index + 1, t_number) ||
                !TQNumberCreateWithUnsignedInteger(cards[t_index]->getId(), t_id))
                abort();
            numbers.push_back(t_number);
            ids.push_back(t_id);
            plain_ids.push_back(cards[t_index]->getId());
            name_values.push_back(bench::MakeString(names[t_index]));
        }
    }
};

Cards &GetCards()
{
    // Made once and never deleted, like the objects above. The benchmarks call GetCards before
    // their loops, so building 10,000 cards is not timed.
    static Cards *s_cards = new Cards;
    return *s_cards;
}

// The shared loop of the three engine searches. Values must hold kCardLookups entries, because the
// item count is worked out from that constant and not from the list.
void FindCards(benchmark::State &state, uint32_t kind, const std::vector<TQValueRef> &values)
{
    Cards &t_cards = GetCards();
    for (auto _ : state)
        for (TQValueRef t_value : values)
        {
            TQObject *t_found = t_cards.stack.findCard(kind, t_value, kTQObjectTypeCard);
            // Each value was taken from a card in the stack, so finding nothing is an error.
            if (t_found == nullptr)
                abort();
            benchmark::DoNotOptimize(t_found);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCardLookups);
}

void BM_FindCardByNumber(benchmark::State &state)
{
    FindCards(state, kKindExpression, GetCards().numbers);
}
BENCHMARK(BM_FindCardByNumber)->Unit(benchmark::kMillisecond);

void BM_FindCardById(benchmark::State &state)
{
    FindCards(state, kKindId, GetCards().ids);
}
BENCHMARK(BM_FindCardById)->Unit(benchmark::kMillisecond);

void BM_FindCardByName(benchmark::State &state)
{
    // The names are passed as strings, not as name values.
    FindCards(state, kKindExpression, GetCards().name_values);
}
BENCHMARK(BM_FindCardByName)->Unit(benchmark::kMillisecond);

// Baseline: the same ids and names found by scanning a vector.
void BM_VectorScanById(benchmark::State &state)
{
    Cards &t_cards = GetCards();
    for (auto _ : state)
        for (uint32_t t_id : t_cards.plain_ids)
        {
            // Stops at the first match. With cards drawn evenly from the stack, a lookup passes
            // about half of the 10,000 on average.
            auto t_found = std::find_if(t_cards.cards.begin(), t_cards.cards.end(),
                                        [t_id](TQObject *card) { return card->getId() == t_id; });
            if (t_found == t_cards.cards.end())
                abort();
            benchmark::DoNotOptimize(*t_found);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCardLookups);
}
BENCHMARK(BM_VectorScanById)->Unit(benchmark::kMillisecond);

void BM_VectorScanByName(benchmark::State &state)
{
    Cards &t_cards = GetCards();
    for (auto _ : state)
        for (TQValueRef t_value : t_cards.name_values)
        {
            auto t_found = std::find_if(t_cards.cards.begin(), t_cards.cards.end(), [t_value](TQObject *card) {
                // The cast holds because name_values was filled by MakeString. Whole strings are
                // compared, so "card1" does not match "card10", and case is ignored.
                return TQStringIsEqualTo(TQNameGetString(card->getName()), TQStringRef(t_value), kTQStringCompareCaseless);
            });
            if (t_found == t_cards.cards.end())
                abort();
            benchmark::DoNotOptimize(*t_found);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCardLookups);
}
BENCHMARK(BM_VectorScanByName)->Unit(benchmark::kMillisecond);

}  // namespace
