// Pending messages: 1,000,000 messages posted to the UI driver's sorted list
// and delivered one per dispatch, as the wait does, against a std::multimap
// keyed by due time doing the same. Two shapes: a short list kept at a steady
// length (timers firing while new ones are set), and batches posted in full
// before they are delivered.
#include <map>

#include "bench/bench-support.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/ui-driver.h"

namespace
{

constexpr int kMessages = 1000000;

double s_now = 0.0;
int64_t s_delivered = 0;

double Now(void *)
{
    return s_now;
}

bool Sleep(void *, double seconds)
{
    s_now += seconds;
    return false;
}

TQMessageStatus Deliver(TQObjectHandle *, TQNameRef, TQParameter *)
{
    s_delivered++;
    return kTQMessageStatusHandled;
}

TQMessageStatus Send(TQObjectHandle *, TQNameRef, TQParameter *)
{
    return kTQMessageStatusHandled;
}

bool NoLongId(TQObjectHandle *, TQStringRef &)
{
    return false;
}

bool NoStacks()
{
    return false;
}

struct Setup
{
    char object = 0;
    TQObjectHandle *target = nullptr;
    TQNameRef message = TQNAME("tick");

    Setup()
    {
        TQEngineClock t_clock = {Now, Sleep, nullptr};
        TQEngineSetClock(&t_clock);
        TQEngineObjectSeam t_seam{};  // null entries take the defaults
        t_seam.deliver_timer = Deliver;
        t_seam.send = Send;
        t_seam.copy_long_id = NoLongId;
        t_seam.has_open_stacks = NoStacks;
        TQEngineSetObjectSeam(&t_seam);
        target = TQObjectHandle::create(reinterpret_cast<TQObject *>(&object));
        if (target == nullptr)
            abort();
    }
    ~Setup()
    {
        target->release();
        TQEngineSetObjectSeam(nullptr);
        TQEngineSetClock(nullptr);
    }
};

void DeliverOne(TQUIDriver &driver)
{
    double t_now = s_now;
    double t_wake = s_now + 60.0;
    if (!driver.dispatchPendingMessages(t_now, t_wake, true))
        abort();
}

// A refused post would make the run measure less than it claims.
void Add(TQUIDriver &driver, const Setup &setup, double due)
{
    if (!driver.addMessage(setup.target, setup.message, due, nullptr))
        abort();
}

// Posts in batches of `length` due times, each batch delivered in full.
void BM_PendingBatches(benchmark::State &state)
{
    const int t_length = int(state.range(0));
    Setup t_setup;
    for (auto _ : state)
    {
        TQUIDriver *t_driver = new TQUIDriver;
        s_delivered = 0;
        for (int t_done = 0; t_done < kMessages; t_done += t_length)
        {
            for (int i = 0; i < t_length; i++)
                Add(*t_driver, t_setup, s_now - t_length + i);
            for (int i = 0; i < t_length; i++)
                DeliverOne(*t_driver);
        }
        if (s_delivered != (kMessages / t_length) * t_length)
            abort();
        delete t_driver;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
}
BENCHMARK(BM_PendingBatches)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// A list of `length` records; each step delivers the earliest and posts one.
void BM_PendingSteady(benchmark::State &state)
{
    const int t_length = int(state.range(0));
    Setup t_setup;
    for (auto _ : state)
    {
        TQUIDriver *t_driver = new TQUIDriver;
        s_delivered = 0;
        double t_due = s_now - kMessages - t_length;
        for (int i = 0; i < t_length; i++)
            Add(*t_driver, t_setup, t_due++);
        for (int i = 0; i < kMessages; i++)
        {
            DeliverOne(*t_driver);
            Add(*t_driver, t_setup, t_due++);
        }
        delete t_driver;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
}
BENCHMARK(BM_PendingSteady)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// Baseline: the same records in a std::multimap keyed by due time.
struct Record
{
    TQObjectHandle *target;
    TQNameRef message;
    uint32_t id;
};

void MapDeliverOne(std::multimap<double, Record> &x_map)
{
    auto t_first = x_map.begin();
    Record t_record = t_first->second;
    x_map.erase(t_first);
    if (t_record.target->isValid())
        s_delivered++;
    t_record.target->release();
    TQValueRelease(t_record.message);
}

void MapAdd(std::multimap<double, Record> &x_map, const Setup &setup, double due, uint32_t id)
{
    x_map.emplace(due, Record{setup.target->retain(), TQValueRetain(setup.message), id});
}

void BM_MultimapBatches(benchmark::State &state)
{
    const int t_length = int(state.range(0));
    Setup t_setup;
    for (auto _ : state)
    {
        std::multimap<double, Record> t_map;
        uint32_t t_id = 0;
        for (int t_done = 0; t_done < kMessages; t_done += t_length)
        {
            for (int i = 0; i < t_length; i++)
                MapAdd(t_map, t_setup, s_now - t_length + i, ++t_id);
            for (int i = 0; i < t_length; i++)
                MapDeliverOne(t_map);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
}
BENCHMARK(BM_MultimapBatches)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_MultimapSteady(benchmark::State &state)
{
    const int t_length = int(state.range(0));
    Setup t_setup;
    for (auto _ : state)
    {
        std::multimap<double, Record> t_map;
        uint32_t t_id = 0;
        double t_due = s_now - kMessages - t_length;
        for (int i = 0; i < t_length; i++)
            MapAdd(t_map, t_setup, t_due++, ++t_id);
        for (int i = 0; i < kMessages; i++)
        {
            MapDeliverOne(t_map);
            MapAdd(t_map, t_setup, t_due++, ++t_id);
        }
        while (!t_map.empty())
            MapDeliverOne(t_map);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages);
}
BENCHMARK(BM_MultimapSteady)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
