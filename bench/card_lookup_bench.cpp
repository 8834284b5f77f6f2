// Finding a control on a card of 5,000 by id, by name and by number, beside
// the same lookups over a plain std::vector scan and a std::unordered_map.
#include "bench/bench-support.h"
#include "engine/objects/card.h"
#include "engine/objects/control.h"
#include "engine/objects/stack.h"
#include "engine/runtime/predefined-names.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <strings.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

constexpr int kControls = 5000;
constexpr int kTargets = 64;

class Button : public TQControl
{
public:
    int32_t getType() const override { return kTQObjectTypeButton; }
    const char *getTypeName() const override { return "button"; }
};

struct Entry
{
    uint32_t id;
    std::string name;
    int32_t type;
};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// One open card of a stack with the controls, and the same ids and names as
// plain entries; the targets are spread over the whole card.
struct World
{
    World()
    {
        if (!TQPredefinedNamesCreate())
            abort();
        stack = new TQStack;
        card = new TQCard;
        card->setId(stack->allocateObjectId());
        stack->addCard(card);
        for (int i = 0; i < kControls; i++)
        {
            Button *t_button = new Button;
            std::string t_name = "Control " + std::to_string(i);
            t_button->setId(stack->allocateObjectId());
            t_button->setName(bench::MakeName(t_name));
            t_button->setOwner(card);
            stack->appendControl(t_button);
            card->addObject(t_button);
            entries.push_back({t_button->getId(), t_name, kTQObjectTypeButton});
            by_id[t_button->getId()] = i;
            by_name[Lower(t_name)] = i;
        }
        card->open();
        for (int i = 0; i < kTargets; i++)
        {
            int t_index = int((uint64_t(i) * 7919u) % kControls);
            target_index.push_back(t_index);
            target_names.push_back(bench::MakeString(entries[t_index].name));
        }
    }

    TQStack *stack;
    TQCard *card;
    std::vector<Entry> entries;
    std::unordered_map<uint32_t, int> by_id;
    std::unordered_map<std::string, int> by_name;
    std::vector<int> target_index;
    std::vector<TQStringRef> target_names;
};

World &TheWorld()
{
    static World *s_world = new World;
    return *s_world;
}

void BM_CardFindById(benchmark::State &state)
{
    World &t_world = TheWorld();
    size_t i = 0;
    for (auto _ : state)
    {
        uint32_t t_id = t_world.entries[t_world.target_index[i++ % kTargets]].id;
        benchmark::DoNotOptimize(t_world.card->getChildById(t_id, kTQObjectTypeButton, kTQCardFilterAll));
    }
}
BENCHMARK(BM_CardFindById);

void BM_VectorScanById(benchmark::State &state)
{
    World &t_world = TheWorld();
    size_t i = 0;
    for (auto _ : state)
    {
        uint32_t t_id = t_world.entries[t_world.target_index[i++ % kTargets]].id;
        const Entry *t_found = nullptr;
        for (const Entry &t_entry : t_world.entries)
            if (t_entry.type == kTQObjectTypeButton && t_entry.id == t_id)
            {
                t_found = &t_entry;
                break;
            }
        benchmark::DoNotOptimize(t_found);
    }
}
BENCHMARK(BM_VectorScanById);

void BM_UnorderedMapById(benchmark::State &state)
{
    World &t_world = TheWorld();
    size_t i = 0;
    for (auto _ : state)
    {
        uint32_t t_id = t_world.entries[t_world.target_index[i++ % kTargets]].id;
        benchmark::DoNotOptimize(t_world.by_id.find(t_id));
    }
}
BENCHMARK(BM_UnorderedMapById);

void BM_CardFindByName(benchmark::State &state)
{
    World &t_world = TheWorld();
    size_t i = 0;
    for (auto _ : state)
    {
        TQStringRef t_name = t_world.target_names[i++ % kTargets];
        benchmark::DoNotOptimize(t_world.card->getChildByName(t_name, kTQObjectTypeButton, kTQCardFilterAll));
    }
}
BENCHMARK(BM_CardFindByName);

void BM_VectorScanByName(benchmark::State &state)
{
    World &t_world = TheWorld();
    size_t i = 0;
    for (auto _ : state)
    {
        const std::string &t_name = t_world.entries[t_world.target_index[i++ % kTargets]].name;
        const Entry *t_found = nullptr;
        for (const Entry &t_entry : t_world.entries)
            if (t_entry.type == kTQObjectTypeButton && t_entry.name.size() == t_name.size() &&
                strcasecmp(t_entry.name.c_str(), t_name.c_str()) == 0)
            {
                t_found = &t_entry;
                break;
            }
        benchmark::DoNotOptimize(t_found);
    }
}
BENCHMARK(BM_VectorScanByName);

void BM_UnorderedMapByName(benchmark::State &state)
{
    World &t_world = TheWorld();
    size_t i = 0;
    for (auto _ : state)
    {
        const std::string &t_name = t_world.entries[t_world.target_index[i++ % kTargets]].name;
        benchmark::DoNotOptimize(t_world.by_name.find(Lower(t_name)));
    }
}
BENCHMARK(BM_UnorderedMapByName);

void BM_CardFindByNumber(benchmark::State &state)
{
    World &t_world = TheWorld();
    size_t i = 0;
    for (auto _ : state)
    {
        uint32_t t_number = uint32_t(t_world.target_index[i++ % kTargets] + 1);
        benchmark::DoNotOptimize(t_world.card->getChildByOrdinal(t_number, kTQObjectTypeButton, kTQCardFilterAll));
    }
}
BENCHMARK(BM_CardFindByNumber);

void BM_VectorScanByNumber(benchmark::State &state)
{
    World &t_world = TheWorld();
    size_t i = 0;
    for (auto _ : state)
    {
        uint32_t t_remaining = uint32_t(t_world.target_index[i++ % kTargets]);
        const Entry *t_found = nullptr;
        for (const Entry &t_entry : t_world.entries)
            if (t_entry.type == kTQObjectTypeButton && t_remaining-- == 0)
            {
                t_found = &t_entry;
                break;
            }
        benchmark::DoNotOptimize(t_found);
    }
}
BENCHMARK(BM_VectorScanByNumber);

}  // namespace
