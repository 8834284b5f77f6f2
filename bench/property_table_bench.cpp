// Property lookup by id: a control's table (20 entries) over the object
// table (157 entries), searched in order as every property read does, beside
// a std::unordered_map from (id, effective, keyed) to the entry. The ids
// asked for are the entries' own, in a fixed shuffled order, so lookups land
// anywhere in either table; one in eight asks for an id no table holds.
#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

#include "bench/bench-support.h"
#include "engine/objects/control/control-properties.h"
#include "engine/objects/object/object-properties.h"
#include "engine/objects/object/property-table.h"

namespace
{

constexpr uint32_t kObjectEntries = 157;
constexpr uint32_t kControlEntries = 20;

struct Tables
{
    std::vector<TQPropertyInfo> object_entries;
    std::vector<TQPropertyInfo> control_entries;
    TQPropertyTable object_table{};
    TQPropertyTable control_table{};
    std::vector<uint32_t> requests;

    static TQPropertyInfo Entry(uint32_t id)
    {
        TQPropertyInfo t_info{};
        t_info.property_id = id;
        t_info.type = 5;
        return t_info;
    }

    Tables()
    {
        // Ids spread like the keyword table's: the object table from 200,
        // the control's own above 450.
        for (uint32_t i = 0; i < kObjectEntries; i++)
            object_entries.push_back(Entry(200 + i * 3));
        for (uint32_t i = 0; i < kControlEntries; i++)
            control_entries.push_back(Entry(700 + i));
        object_table = TQPropertyTable{nullptr, kObjectEntries, object_entries.data()};
        control_table = TQPropertyTable{&object_table, kControlEntries, control_entries.data()};
        for (const TQPropertyInfo &t_entry : object_entries)
            requests.push_back(t_entry.property_id);
        for (const TQPropertyInfo &t_entry : control_entries)
            requests.push_back(t_entry.property_id);
        for (uint32_t i = 0; i < (kObjectEntries + kControlEntries) / 7; i++)
            requests.push_back(100000 + i);
        std::mt19937 t_random(20261217);
        std::shuffle(requests.begin(), requests.end(), t_random);
    }
};

const Tables &GetTables()
{
    static const Tables s_tables;
    return s_tables;
}

uint64_t KeyOf(uint32_t id, bool effective, bool keyed)
{
    return (uint64_t(id) << 2) | (effective ? 2u : 0u) | (keyed ? 1u : 0u);
}

void BM_PropertyTableFind(benchmark::State &state)
{
    const Tables &t_tables = GetTables();
    for (auto _ : state)
    {
        uint32_t t_found = 0;
        for (uint32_t t_id : t_tables.requests)
            t_found += TQPropertyTableFind(&t_tables.control_table, t_id, false, false) != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(t_found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t_tables.requests.size()));
}
BENCHMARK(BM_PropertyTableFind);

void BM_UnorderedMapFind(benchmark::State &state)
{
    const Tables &t_tables = GetTables();
    std::unordered_map<uint64_t, const TQPropertyInfo *> t_map;
    // The control's entries mask the object's, as in the chain.
    for (const TQPropertyInfo &t_entry : t_tables.object_entries)
        t_map[KeyOf(t_entry.property_id, false, false)] = &t_entry;
    for (const TQPropertyInfo &t_entry : t_tables.control_entries)
        t_map[KeyOf(t_entry.property_id, false, false)] = &t_entry;
    for (auto _ : state)
    {
        uint32_t t_found = 0;
        for (uint32_t t_id : t_tables.requests)
            t_found += t_map.find(KeyOf(t_id, false, false)) != t_map.end() ? 1 : 0;
        benchmark::DoNotOptimize(t_found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t_tables.requests.size()));
}
BENCHMARK(BM_UnorderedMapFind);

// The engine's own control and object tables: every plain, effective and
// keyed form they hold, plus misses, in a shuffled order.
struct RealRequest
{
    uint32_t id;
    bool effective;
    bool keyed;
};

const std::vector<RealRequest> &GetRealRequests()
{
    static const std::vector<RealRequest> s_requests = [] {
        std::vector<RealRequest> t_requests;
        for (const TQPropertyTable *t_table = &kTQControlPropertyTable; t_table != nullptr; t_table = t_table->parent)
            for (uint32_t i = 0; i < t_table->count; i++)
                t_requests.push_back({t_table->entries[i].property_id, t_table->entries[i].effective != 0,
                                      t_table->entries[i].is_array != 0});
        size_t t_hits = t_requests.size();
        for (uint32_t i = 0; i < t_hits / 7; i++)
            t_requests.push_back({100000 + i, false, false});
        std::mt19937 t_random(20261217);
        std::shuffle(t_requests.begin(), t_requests.end(), t_random);
        return t_requests;
    }();
    return s_requests;
}

void BM_EngineTablesFind(benchmark::State &state)
{
    const std::vector<RealRequest> &t_requests = GetRealRequests();
    for (auto _ : state)
    {
        uint32_t t_found = 0;
        for (const RealRequest &t_request : t_requests)
            t_found += TQPropertyTableFind(&kTQControlPropertyTable, t_request.id, t_request.effective,
                                           t_request.keyed) != nullptr
                           ? 1
                           : 0;
        benchmark::DoNotOptimize(t_found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t_requests.size()));
}
BENCHMARK(BM_EngineTablesFind);

void BM_EngineTablesUnorderedMapFind(benchmark::State &state)
{
    const std::vector<RealRequest> &t_requests = GetRealRequests();
    std::unordered_map<uint64_t, const TQPropertyInfo *> t_map;
    // Parents first, so that the control's entries mask the object's.
    for (const TQPropertyInfo &t_entry : kTQObjectPropertyEntries)
        t_map.emplace(KeyOf(t_entry.property_id, t_entry.effective != 0, t_entry.is_array != 0), &t_entry);
    for (const TQPropertyInfo &t_entry : kTQControlPropertyEntries)
        t_map[KeyOf(t_entry.property_id, t_entry.effective != 0, t_entry.is_array != 0)] = &t_entry;
    for (auto _ : state)
    {
        uint32_t t_found = 0;
        for (const RealRequest &t_request : t_requests)
            t_found += t_map.find(KeyOf(t_request.id, t_request.effective, t_request.keyed)) != t_map.end() ? 1 : 0;
        benchmark::DoNotOptimize(t_found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t_requests.size()));
}
BENCHMARK(BM_EngineTablesUnorderedMapFind);

}  // namespace
