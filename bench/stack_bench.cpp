// Stacks: finding 100,000 objects by id through a stack's id cache against a
// std::unordered_map of the same ids, hits and misses in a shuffled order;
// and a message nobody handles travelling from a substack's card through the
// substack and its main stack to the root dispatch object, against the same
// chain of virtual calls doing nothing else.
//
// The cache's misses are slow by design: its hash keeps sequential ids in
// consecutive slots, linear probing makes them one long run, and a miss
// that lands in the run walks to its end.
#include "bench/bench-support.h"
#include "engine/objects/dispatch.h"
#include "engine/objects/object.h"
#include "engine/objects/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"

#include <algorithm>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{

constexpr uint32_t kObjects = 100000;

class Button : public TQObject
{
public:
    int32_t getType() const override { return kTQObjectTypeButton; }
};

class Card : public TQObject
{
public:
    int32_t getType() const override { return kTQObjectTypeCard; }
};

// The objects, their ids shuffled for lookups, ids nobody has, and both
// tables filled with every object.
struct Objects
{
    TQStack stack;
    std::vector<std::unique_ptr<Button>> buttons;
    std::vector<uint32_t> hits;
    std::vector<uint32_t> misses;
    std::unordered_map<uint32_t, TQObject *> map;

    Objects()
    {
        std::mt19937 t_random(7);
        for (uint32_t i = 0; i < kObjects; i++)
        {
            buttons.push_back(std::make_unique<Button>());
            buttons.back()->setId(stack.allocateObjectId());
            stack.addToIdCache(buttons.back().get());
            map.emplace(buttons.back()->getId(), buttons.back().get());
            hits.push_back(buttons.back()->getId());
            misses.push_back(2000000 + i * 3);
        }
        std::shuffle(hits.begin(), hits.end(), t_random);
        std::shuffle(misses.begin(), misses.end(), t_random);
    }
};

Objects &GetObjects()
{
    static Objects *s_objects = new Objects;
    return *s_objects;
}

void BM_IdCacheHits(benchmark::State &state)
{
    Objects &t_objects = GetObjects();
    for (auto _ : state)
        for (uint32_t t_id : t_objects.hits)
        {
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
    if (!TQPredefinedNamesCreate())
        abort();
    TQEngineInitializeGlobals();
    TQDispatch *t_root = TQDispatch::create();
    if (t_root == nullptr)
        abort();
    g_dispatch = t_root;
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
            TQMessageStatus t_status = t_card->handle(1, t_message, nullptr, t_card);
            if (t_status != kTQMessageStatusNotHandled)
                abort();
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
    TQValueRelease(t_message);
    t_root->destroy();
    g_dispatch = nullptr;
    TQPredefinedNamesRelease();
}
BENCHMARK(BM_UnhandledMessageToDispatch)->Unit(benchmark::kMillisecond);

// Baseline: four objects, each asked in turn through one virtual call.
class Station
{
public:
    virtual ~Station() = default;
    virtual uint32_t handle(uint32_t kind, TQNameRef message, Station *from)
    {
        (void)from;
        if (m_handles == message)
            return 1;
        return m_owner != nullptr ? m_owner->handle(kind, message, this) : 10;
    }
    Station *m_owner = nullptr;
    TQNameRef m_handles = nullptr;
};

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
    benchmark::DoNotOptimize(t_start);
    TQNameRef t_message = bench::MakeName("nobodyHandlesThis");
    for (auto _ : state)
        for (int i = 0; i < kMessages; i++)
        {
            uint32_t t_status = t_start->handle(1, t_message, t_start);
            if (t_status != 10)
                abort();
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
    TQValueRelease(t_message);
}
BENCHMARK(BM_VirtualChain)->Unit(benchmark::kMillisecond);

}  // namespace
