// The behaviour registry: 100,000 distinct keys (ten stack names, 10,000
// button ids each) acquired and then released, so the table grows from 1,024
// buckets and shrinks back; and a second use of every key while the table is
// full (lookups that hit). Beside each, a std::unordered_map from the same
// key (id, the name's caseless identity) to a use count doing the same. The
// keys come in one fixed shuffled order, as objects of many stacks load: in
// id order the map's near-identity hash would walk its buckets in sequence.
#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

#include "bench/bench-support.h"
#include "engine/objects/messages/behaviors.h"

namespace
{

constexpr uint32_t kStackNames = 10;
constexpr uint32_t kIdsPerStack = 10000;
constexpr size_t kKeys = size_t(kStackNames) * kIdsPerStack;

struct Key
{
    TQNameRef name;
    uint32_t id;
};

struct Keys
{
    std::vector<Key> keys;
    Keys()
    {
        for (uint32_t i = 0; i < kStackNames; i++)
        {
            TQNameRef t_name = bench::MakeName("Library " + std::to_string(i));
            for (uint32_t t_id = 1; t_id <= kIdsPerStack; t_id++)
                keys.push_back({t_name, t_id});
        }
        std::mt19937 t_random(20261217);
        std::shuffle(keys.begin(), keys.end(), t_random);
    }
};

const Keys &GetKeys()
{
    static const Keys s_keys;
    return s_keys;
}

struct MapKey
{
    uint32_t id;
    const void *name;
    bool operator==(const MapKey &other) const { return id == other.id && name == other.name; }
};

struct MapKeyHash
{
    size_t operator()(const MapKey &key) const
    {
        return std::hash<const void *>()(key.name) * 31u + key.id;
    }
};

// The registry never touches the user of a use until it lists users.
TQObject *const kUser = nullptr;

void BM_RegistryAcquireRelease(benchmark::State &state)
{
    const Keys &t_keys = GetKeys();
    std::vector<TQBehaviorUse *> t_uses(kKeys);
    for (auto _ : state)
    {
        size_t t_index = 0;
        for (const Key &t_key : t_keys.keys)
            t_uses[t_index++] = TQBehaviorRegistryAcquire(kUser, t_key.id, t_key.name);
        for (TQBehaviorUse *t_use : t_uses)
            t_use->release();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeys));
}
BENCHMARK(BM_RegistryAcquireRelease)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapAcquireRelease(benchmark::State &state)
{
    const Keys &t_keys = GetKeys();
    for (auto _ : state)
    {
        std::unordered_map<MapKey, uint32_t, MapKeyHash> t_map;
        for (const Key &t_key : t_keys.keys)
            t_map[MapKey{t_key.id, TQNameGetCaselessSearchKey(t_key.name)}] += 1;
        for (const Key &t_key : t_keys.keys)
        {
            auto t_it = t_map.find(MapKey{t_key.id, TQNameGetCaselessSearchKey(t_key.name)});
            if (--t_it->second == 0)
                t_map.erase(t_it);
        }
        benchmark::DoNotOptimize(t_map);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeys));
}
BENCHMARK(BM_UnorderedMapAcquireRelease)->Unit(benchmark::kMillisecond);

void BM_RegistrySecondUse(benchmark::State &state)
{
    const Keys &t_keys = GetKeys();
    std::vector<TQBehaviorUse *> t_first(kKeys), t_second(kKeys);
    size_t t_index = 0;
    for (const Key &t_key : t_keys.keys)
        t_first[t_index++] = TQBehaviorRegistryAcquire(kUser, t_key.id, t_key.name);
    for (auto _ : state)
    {
        t_index = 0;
        for (const Key &t_key : t_keys.keys)
            t_second[t_index++] = TQBehaviorRegistryAcquire(kUser, t_key.id, t_key.name);
        for (TQBehaviorUse *t_use : t_second)
            t_use->release();
    }
    for (TQBehaviorUse *t_use : t_first)
        t_use->release();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeys));
}
BENCHMARK(BM_RegistrySecondUse)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapSecondUse(benchmark::State &state)
{
    const Keys &t_keys = GetKeys();
    std::unordered_map<MapKey, uint32_t, MapKeyHash> t_map;
    for (const Key &t_key : t_keys.keys)
        t_map[MapKey{t_key.id, TQNameGetCaselessSearchKey(t_key.name)}] += 1;
    for (auto _ : state)
    {
        for (const Key &t_key : t_keys.keys)
            t_map[MapKey{t_key.id, TQNameGetCaselessSearchKey(t_key.name)}] += 1;
        for (const Key &t_key : t_keys.keys)
        {
            auto t_it = t_map.find(MapKey{t_key.id, TQNameGetCaselessSearchKey(t_key.name)});
            if (--t_it->second == 0)
                t_map.erase(t_it);
        }
        benchmark::DoNotOptimize(t_map);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeys));
}
BENCHMARK(BM_UnorderedMapSecondUse)->Unit(benchmark::kMillisecond);

}  // namespace
