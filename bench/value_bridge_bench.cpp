// A 10,000-element array converted each way between script and extension
// values: a sequence array made a List argument and a list made a script
// array, beside the foundation's own conversions between arrays and lists.
#include "bench/bench-support.h"

#include "engine/extensions/value-bridge.h"
#include "engine/script/exec-context.h"

#include "foundation/array.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/typeinfo.h"

namespace
{

// Times conversions between a 10,000-number array and a list in both directions, through the
// extension bridge and through direct foundation calls. MakeSequence builds the array and MakeList
// derives the list from it, both before the timed loops. The bridge converts in place in a slot,
// while the foundation calls write to a separate result. A failed step aborts, so no time is
// reported for a conversion that did not succeed.
constexpr int kElements = 10000;

// The array with the keys 1 to 10,000 and their numbers.
TQArrayRef MakeSequence()
{
    TQArrayRef t_array = nullptr;
    if (!TQArrayCreateMutable(t_array))
        abort();
    for (int i = 1; i <= kElements; i++)
    {
        TQNumberRef t_number = nullptr;
        if (!TQNumberCreateWithInteger(i, t_number) || !TQArrayStoreValueAtIndex(t_array, i, t_number))
            abort();
        TQValueRelease(t_number);
    }
    TQArrayRef t_frozen = nullptr;
    // The mutable array is handed over here and not released separately; t_frozen is the reference
    // the caller gets.
    if (!TQArrayCopyAndRelease(t_array, t_frozen))
        abort();
    return t_frozen;
}

// The caller owns the returned list; the array it was made from is released before returning.
TQProperListRef MakeList()
{
    TQArrayRef t_array = MakeSequence();
    TQProperListRef t_list = nullptr;
    // A true return without a list also counts as failure.
    if (!TQArrayConvertToProperList(t_array, t_list) || t_list == nullptr)
        abort();
    TQValueRelease(t_array);
    return t_list;
}

void BM_ArrayToListParameter10K(benchmark::State &state)
{
    TQArrayRef t_array = MakeSequence();
    TQExecContext t_context;
    for (auto _ : state)
    {
        // The slot needs its own reference because the conversion may put another value in it;
        // t_array keeps the source for the next pass.
        TQValueRef t_slot = TQValueRetain(t_array);
        bool t_convertible = false;
        // The return value and t_convertible are separate answers, and both must be true.
        if (!TQExtensionConvertToType(t_context, kTQProperListTypeInfo, t_slot, t_convertible) || !t_convertible)
            abort();
        benchmark::DoNotOptimize(t_slot);
        TQValueRelease(t_slot);
    }
    TQValueRelease(t_array);
}
BENCHMARK(BM_ArrayToListParameter10K);

void BM_FoundationArrayToList10K(benchmark::State &state)
{
    TQArrayRef t_array = MakeSequence();
    for (auto _ : state)
    {
        TQProperListRef t_list = nullptr;
        if (!TQArrayConvertToProperList(t_array, t_list) || t_list == nullptr)
            abort();
        benchmark::DoNotOptimize(t_list);
        TQValueRelease(t_list);
    }
    TQValueRelease(t_array);
}
BENCHMARK(BM_FoundationArrayToList10K);

void BM_ListToScriptArray10K(benchmark::State &state)
{
    TQProperListRef t_list = MakeList();
    for (auto _ : state)
    {
        TQValueRef t_slot = TQValueRetain(t_list);
        // On success the slot holds what the release below gives back, while t_list still holds
        // the source.
        if (!TQExtensionMakeScriptValue(t_slot))
            abort();
        benchmark::DoNotOptimize(t_slot);
        TQValueRelease(t_slot);
    }
    TQValueRelease(t_list);
}
BENCHMARK(BM_ListToScriptArray10K);

void BM_FoundationListToArray10K(benchmark::State &state)
{
    TQProperListRef t_list = MakeList();
    for (auto _ : state)
    {
        TQArrayRef t_array = nullptr;
        if (!TQProperListConvertToArray(t_list, t_array))
            abort();
        benchmark::DoNotOptimize(t_array);
        TQValueRelease(t_array);
    }
    TQValueRelease(t_list);
}
BENCHMARK(BM_FoundationListToArray10K);

}  // namespace
