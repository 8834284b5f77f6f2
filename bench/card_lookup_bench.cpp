// Finding a control on a card of 5,000 by id, by name and by number, beside
// the same lookups over a plain std::vector scan and a std::unordered_map;
// writing and reading that card's record beside a plain big-endian loop over
// the same ids.
#include "bench/bench-support.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/stackfile-stream.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <strings.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

// Compares a card's own lookups and record streaming with plain containers and loops over the same
// data. One World, built on first use and kept for the whole run, holds the card with its 5,000
// buttons and mirrors their ids and names in a vector and two maps. The lookup benchmarks cycle
// through the same 64 targets, so each method answers the same questions. The record benchmarks
// share the bytes CardRecord saves once, and the streaming ones set the global byte order flag
// before they start.
constexpr int kControls = 5000;
constexpr int kTargets = 64;

// A bare control that reports itself as a button, so that lookups filtered by type have something
// to match.
class Button : public TQControl
{
public:
    int32_t getType() const override { return kTQObjectTypeButton; }
    const char *getTypeName() const override { return "button"; }
};

// What a scan needs to know of one control. Its place in the vector is the order in which the
// control was added, counted from 0.
struct Entry
{
    uint32_t id;
    std::string name;
    int32_t type;
};

// Folds case for the keys of by_name. The lambda takes unsigned char because tolower is undefined
// for negative values, which a plain char can hold.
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
            // The entry, both maps and the card are filled in the same pass, so index i means the
            // same control in all of them.
            entries.push_back({t_button->getId(), t_name, kTQObjectTypeButton});
            by_id[t_button->getId()] = i;
            by_name[Lower(t_name)] = i;
        }
        // Opened once all the controls are on it, so the lookups run on an open, complete card.
        card->open();
        for (int i = 0; i < kTargets; i++)
        {
            // 7919 shares no factor with 5,000, so the 64 targets are all different: 0, 2919, 838,
            // 3757 and so on.
            int t_index = int((uint64_t(i) * 7919u) % kControls);
            target_index.push_back(t_index);
            // Made here so that the timed loop of BM_CardFindByName doesn't pay for creating
            // strings.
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

// Allocated and never deleted, so no destructor of the card or stack runs at exit.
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

// Stops at the first match, so the cost follows the target's place: index 2919 takes 2,920
// entries, index 0 only one.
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

// The map is keyed by id alone; unlike the other two lookups by id, this one doesn't look at the
// type.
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
        // The cheap tests come first, so strcasecmp runs only on names of equal length. For
        // "Control 838" the first 100 entries fall out by length and the next 739 are compared.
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
        // The keys are stored in lower case, so the name must be folded before the search; that
        // copy is part of the measured cost.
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
        // Ordinals count from 1 and the indexes from 0: index 2919 is button number 2920.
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
        // The countdown sits behind the type test, so only buttons use it up. Starting from 838,
        // it skips 838 buttons and finds the one at index 838. The step below zero wraps, but the
        // loop ends right there.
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

// ---- the card's record ----

// The card's record as the stack file holds it, made once.
const std::vector<uint8_t> &CardRecord()
{
    static std::vector<uint8_t> *s_record = [] {
        // Set before saving, because the plain loops expect the ids with their high byte first.
        TQStreamByteSwap = true;
        TQMemoryFileHandle t_handle;
        if (TheWorld().card->saveRecord(&t_handle, nullptr, false, 8100) != kTQStreamStatusSuccess)
            abort();
        const uint8_t *t_bytes = static_cast<const uint8_t *>(t_handle.getNativeHandle());
        // The bytes are copied because the handle that holds them ends with this lambda.
        auto *t_record = new std::vector<uint8_t>(t_bytes, t_bytes + t_handle.getSize());
        // The next object's tag ends the references.
        t_record->push_back(8);
        return t_record;
    }();
    return *s_record;
}

void BM_CardRecordWrite(benchmark::State &state)
{
    World &t_world = TheWorld();
    TQStreamByteSwap = true;
    // Calling CardRecord here builds the record, if need be, before timing starts.
    size_t t_bytes = CardRecord().size();
    for (auto _ : state)
    {
        // A new handle each time, so growing its buffer is measured; the plain loop likewise
        // starts from an empty vector with nothing reserved.
        TQMemoryFileHandle t_handle;
        benchmark::DoNotOptimize(t_world.card->saveRecord(&t_handle, nullptr, false, 8100));
        benchmark::DoNotOptimize(t_handle.getSize());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_bytes));
}
BENCHMARK(BM_CardRecordWrite);

void BM_PlainBigEndianWrite(benchmark::State &state)
{
    World &t_world = TheWorld();
    size_t t_bytes = CardRecord().size();
    for (auto _ : state)
    {
        std::vector<uint8_t> t_out;
        for (const Entry &t_entry : t_world.entries)
        {
            uint32_t t_id = t_entry.id;
            // A reference is the tag 7 and the id with its high byte first: id 1027 becomes 7, 0,
            // 0, 4, 3.
            const uint8_t t_reference[5] = {7, uint8_t(t_id >> 24), uint8_t(t_id >> 16), uint8_t(t_id >> 8),
                                            uint8_t(t_id)};
            t_out.insert(t_out.end(), t_reference, t_reference + 5);
        }
        benchmark::DoNotOptimize(t_out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_bytes));
}
BENCHMARK(BM_PlainBigEndianWrite);

void BM_CardRecordRead(benchmark::State &state)
{
    World &t_world = TheWorld();
    const std::vector<uint8_t> &t_record = CardRecord();
    TQStreamByteSwap = true;
    for (auto _ : state)
    {
        // loadRecord starts behind the first byte that saveRecord wrote, so the handle skips it
        // and is one byte shorter.
        TQMemoryFileHandle t_handle(t_record.data() + 1, uint32_t(t_record.size() - 1));
        TQCard *t_card = new TQCard;
        // The new card gets the stack as its owner before loading but is never added to it, so it
        // can be deleted on its own.
        t_card->setOwner(t_world.stack);
        if (t_card->loadRecord(&t_handle, 8100) != kTQStreamStatusSuccess)
            abort();
        benchmark::DoNotOptimize(t_card->getObjects());
        delete t_card;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_record.size()));
}
BENCHMARK(BM_CardRecordRead);

void BM_PlainBigEndianRead(benchmark::State &state)
{
    const std::vector<uint8_t> &t_record = CardRecord();
    // The references start where the base record ends: the last 5 bytes
    // per control before the closing tag.
    size_t t_start = t_record.size() - 1 - size_t(kControls) * 5;
    for (auto _ : state)
    {
        std::vector<uint32_t> t_ids;
        size_t i = t_start;
        // The closing 8 stops the loop after the last reference, so reading the four id bytes
        // behind a 7 stays within the record.
        while (i < t_record.size() && t_record[i] == 7)
        {
            // Each byte is widened before the shift; as an int, a high byte of 128 or more would
            // run into the sign bit.
            t_ids.push_back(uint32_t(t_record[i + 1]) << 24 | uint32_t(t_record[i + 2]) << 16 |
                            uint32_t(t_record[i + 3]) << 8 | uint32_t(t_record[i + 4]));
            i += 5;
        }
        benchmark::DoNotOptimize(t_ids.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_record.size()));
}
BENCHMARK(BM_PlainBigEndianRead);

}  // namespace
