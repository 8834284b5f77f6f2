// The behaviour registry: 100,000 distinct keys (ten stack names, 10,000
// button ids each) acquired and then released, so the table grows from 1,024
// buckets and shrinks back; and a second use of every key while the table is
// full (lookups that hit). Beside each, a std::unordered_map from the same
// key (id, the name's caseless identity) to a use count doing the same.
#include <unordered_map>
#include <vector>

#include "bench/bench-support.h"
#include "engine/objects/behaviors.h"

namespace
{

constexpr uint32_t kStackNames = 10;
constexpr uint32_t kIdsPerStack = 10000;
constexpr size_t kKeys = size_t(kStackNames) * kIdsPerStack;

struct Keys
{
    std::vector<TQNameRef> names;
    Keys()
    {
        for (uint32_t i = 0; i < kStackNames; i++)
            names.push_back(bench::MakeName("Library " + std::to_string(i)));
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
        for (TQNameRef t_name : t_keys.names)
            for (uint32_t t_id = 1; t_id <= kIdsPerStack; t_id++)
                t_uses[t_index++] = TQBehaviorRegistryAcquire(kUser, t_id, t_name);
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
        for (TQNameRef t_name : t_keys.names)
            for (uint32_t t_id = 1; t_id <= kIdsPerStack; t_id++)
                t_map[MapKey{t_id, TQNameGetCaselessSearchKey(t_name)}] += 1;
        for (TQNameRef t_name : t_keys.names)
            for (uint32_t t_id = 1; t_id <= kIdsPerStack; t_id++)
            {
                auto t_it = t_map.find(MapKey{t_id, TQNameGetCaselessSearchKey(t_name)});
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
    for (TQNameRef t_name : t_keys.names)
        for (uint32_t t_id = 1; t_id <= kIdsPerStack; t_id++)
            t_first[t_index++] = TQBehaviorRegistryAcquire(kUser, t_id, t_name);
    for (auto _ : state)
    {
        t_index = 0;
        for (TQNameRef t_name : t_keys.names)
            for (uint32_t t_id = 1; t_id <= kIdsPerStack; t_id++)
                t_second[t_index++] = TQBehaviorRegistryAcquire(kUser, t_id, t_name);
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
    for (TQNameRef t_name : t_keys.names)
        for (uint32_t t_id = 1; t_id <= kIdsPerStack; t_id++)
            t_map[MapKey{t_id, TQNameGetCaselessSearchKey(t_name)}] += 1;
    for (auto _ : state)
    {
        for (TQNameRef t_name : t_keys.names)
            for (uint32_t t_id = 1; t_id <= kIdsPerStack; t_id++)
                t_map[MapKey{t_id, TQNameGetCaselessSearchKey(t_name)}] += 1;
        for (TQNameRef t_name : t_keys.names)
            for (uint32_t t_id = 1; t_id <= kIdsPerStack; t_id++)
            {
                auto t_it = t_map.find(MapKey{t_id, TQNameGetCaselessSearchKey(t_name)});
                if (--t_it->second == 0)
                    t_map.erase(t_it);
            }
        benchmark::DoNotOptimize(t_map);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kKeys));
}
BENCHMARK(BM_UnorderedMapSecondUse)->Unit(benchmark::kMillisecond);

}  // namespace
