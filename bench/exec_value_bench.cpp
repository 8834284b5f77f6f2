// The script values' conversions and the typed property access beside their
// plain baselines: numbers to text beside snprintf("%.6f"), text to numbers
// (the string's numeric cache cold and warm) beside strtod, and typed fetch
// and store of an unsigned 16-bit and a set property beside calling the
// accessor directly.

#include "bench/bench-support.h"

#include "engine/objects/object/property-types.h"
#include "engine/script/exec-context.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// Measures script value conversions and typed property access against plain C calls and direct
// accessor calls. The conversion benchmarks pick their input by index from the tables here, so an
// engine row and its baseline with the same argument work on the same value. The property
// benchmarks build a descriptor with Entry whose accessors read and write two file-level
// variables, so no engine object is needed. Those variables keep what the last store left in them,
// across iterations and benchmarks.
const double kReals[] = {1.0 / 3, 1234.5678, -0.000125, 1e15 + 0.5};
constexpr int kRealCount = int(sizeof(kReals) / sizeof(kReals[0]));

void BM_ExecNumberToText(benchmark::State &state)
{
    TQExecContext t_ctxt;
    TQNumberRef t_number;
    // The number is made once, outside the loop, so only the conversion and the release of its
    // text are timed.
    if (!TQNumberCreateWithReal(kReals[state.range(0)], t_number))
        abort();
    for (auto _ : state)
    {
        TQStringRef t_text;
        if (!t_ctxt.convertToString(t_number, t_text))
            abort();
        benchmark::DoNotOptimize(t_text);
        TQValueRelease(t_text);
    }
    TQValueRelease(t_number);
}
// DenseRange includes its upper end, hence the count minus one: the arguments are 0 to 3, each an
// index into kReals.
BENCHMARK(BM_ExecNumberToText)->DenseRange(0, kRealCount - 1);

void BM_SnprintfReal(benchmark::State &state)
{
    double t_value = kReals[state.range(0)];
    // Ample for the widest input: 1e15 + 0.5 prints as 1000000000000000.500000, 23 characters and
    // the terminator.
    char t_buffer[64];
    for (auto _ : state)
    {
        int t_length = snprintf(t_buffer, sizeof(t_buffer), "%.6f", t_value);
        benchmark::DoNotOptimize(t_length);
        benchmark::DoNotOptimize(t_buffer);
    }
}
BENCHMARK(BM_SnprintfReal)->DenseRange(0, kRealCount - 1);

// A plain integer, a decimal, an exponent between blanks and a hexadecimal number. Each must
// convert, since the engine benchmarks abort on a text they cannot read as a number.
const char *const kNumberTexts[] = {"12", "3.14159", "  -1.5e3  ", "0x1F"};
constexpr int kNumberTextCount = int(sizeof(kNumberTexts) / sizeof(kNumberTexts[0]));

// Cold: a new string every time, so nothing is cached (its making counts).
void BM_ExecTextToNumberCold(benchmark::State &state)
{
    TQExecContext t_ctxt;
    const char *t_text = kNumberTexts[state.range(0)];
    // Measured before the loop, so that strlen is no part of the cold time.
    uindex_t t_length = uindex_t(strlen(t_text));
    for (auto _ : state)
    {
        TQStringRef t_string;
        if (!TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text), t_length, t_string))
            abort();
        double t_real;
        if (!t_ctxt.convertToReal(t_string, t_real))
            abort();
        benchmark::DoNotOptimize(t_real);
        TQValueRelease(t_string);
    }
    state.SetLabel(t_text);
}
BENCHMARK(BM_ExecTextToNumberCold)->DenseRange(0, kNumberTextCount - 1);

// Warm: the same string, parsed once and read from its cache after that.
void BM_ExecTextToNumberWarm(benchmark::State &state)
{
    TQExecContext t_ctxt;
    // One string serves all iterations; making a new one in the loop would turn this into the cold
    // case.
    TQStringRef t_string = bench::MakeString(kNumberTexts[state.range(0)]);
    for (auto _ : state)
    {
        double t_real;
        if (!t_ctxt.convertToReal(t_string, t_real))
            abort();
        benchmark::DoNotOptimize(t_real);
    }
    TQValueRelease(t_string);
    state.SetLabel(kNumberTexts[state.range(0)]);
}
BENCHMARK(BM_ExecTextToNumberWarm)->DenseRange(0, kNumberTextCount - 1);

void BM_StrtodText(benchmark::State &state)
{
    const char *t_text = kNumberTexts[state.range(0)];
    for (auto _ : state)
    {
        char *t_end;
        // strtod skips leading blanks and stops at the first character it cannot use: "  -1.5e3  "
        // gives -1500 with t_end at the trailing blanks, and "0x1F" gives 31.
        double t_value = strtod(t_text, &t_end);
        benchmark::DoNotOptimize(t_value);
        benchmark::DoNotOptimize(t_end);
    }
    state.SetLabel(t_text);
}
BENCHMARK(BM_StrtodText)->DenseRange(0, kNumberTextCount - 1);

// ---- typed property access ----

uint16_t s_width = 120;
// Bits 0 and 2, which kModifierEntries names shift and control. This is the same set that the
// store benchmark writes as text.
uint32_t s_modifiers = 0x5;

// The accessors ignore the context and the target and only copy through the untyped pointer, so
// the caller must supply storage of the matching width, here 16 bits.
void GetWidth(TQExecContext &, const TQPropertyTarget &, void *r_native)
{
    *static_cast<uint16_t *>(r_native) = s_width;
}

void SetWidth(TQExecContext &, const TQPropertyTarget &, const void *native)
{
    s_width = *static_cast<const uint16_t *>(native);
}

void GetModifiers(TQExecContext &, const TQPropertyTarget &, void *r_native)
{
    *static_cast<uint32_t *>(r_native) = s_modifiers;
}

void SetModifiers(TQExecContext &, const TQPropertyTarget &, const void *native)
{
    s_modifiers = *static_cast<const uint32_t *>(native);
}

// Each name goes with its bit number, not a mask: control is 2 and stands for 1 << 2 = 4. The
// count in kModifiers has to match this table.
const TQSetPropertyTypeEntry kModifierEntries[] = {{"shift", 0}, {"option", 1}, {"control", 2}, {"command", 3}};
const TQSetPropertyType kModifiers = {"Bench.Modifiers", 4, kModifierEntries};

// Builds the descriptor for one type code. Every code other than the set type gets the 16-bit
// width accessors, so a new code passed here must also have a 16-bit native value.
TQPropertyInfo Entry(uint32_t code)
{
    TQPropertyInfo t_info{};
    t_info.type = code;
    if (code == kTQPropertyTypeSet)
    {
        // The set type needs its name table to translate between bits and text; the descriptor
        // only points to it, so the table must outlive it.
        t_info.type_info = &kModifiers;
        t_info.getter.local = GetModifiers;
        t_info.setter.plain = SetModifiers;
    }
    else
    {
        t_info.getter.plain = GetWidth;
        t_info.setter.plain = SetWidth;
    }
    return t_info;
}

// range(0): the property value type code (5 or 22).
void BM_PropertyFetchTyped(benchmark::State &state)
{
    TQExecContext t_ctxt;
    TQPropertyInfo t_info = Entry(uint32_t(state.range(0)));
    // A null target is enough because none of the accessors looks at it.
    TQPropertyTarget t_target{nullptr, 0, nullptr};
    for (auto _ : state)
    {
        // Starts as an empty value and is freed in each pass, so whatever the fetch puts there
        // does not pile up.
        TQExecValue t_value = TQExecValueMakeNone();
        TQPropertyFetchTyped(t_ctxt, t_info, t_target, t_value);
        benchmark::DoNotOptimize(t_value);
        TQExecValueFree(t_value);
    }
}
BENCHMARK(BM_PropertyFetchTyped)->Arg(5)->Arg(22);

void BM_PropertyStoreTyped(benchmark::State &state)
{
    TQExecContext t_ctxt;
    TQPropertyInfo t_info = Entry(uint32_t(state.range(0)));
    TQPropertyTarget t_target{nullptr, 0, nullptr};
    // The text has to suit the type: a number for the 16-bit property, comma-separated element
    // names for the set.
    TQStringRef t_text = bench::MakeString(state.range(0) == 5 ? "240" : "shift,control");
    for (auto _ : state)
    {
        TQExecValue t_value;
        // The value gets a reference of its own in each pass, because t_text has to last until the
        // release after the loop. The loop does not free the value after the store.
        TQExecValueSetValueRef(t_value, TQValueRetain(t_text));
        TQPropertyStoreTyped(t_ctxt, t_info, t_target, t_value);
        // Stops the run if the text is refused, so that an error path is never timed as a store.
        if (t_ctxt.isFailed())
            abort();
    }
    TQValueRelease(t_text);
}
BENCHMARK(BM_PropertyStoreTyped)->Arg(5)->Arg(22);

// The baseline: the accessor called directly with its native value.
void BM_PropertyDirectAccessor(benchmark::State &state)
{
    TQExecContext t_ctxt;
    TQPropertyInfo t_info = Entry(uint32_t(state.range(0)));
    TQPropertyTarget t_target{nullptr, 0, nullptr};
    for (auto _ : state)
    {
        // Four bytes hold either native type. The width getter fills only two of them, and the
        // zero gives the rest a defined value.
        uint32_t t_native = 0;
        t_info.getter.plain(t_ctxt, t_target, &t_native);
        benchmark::DoNotOptimize(t_native);
        t_info.setter.plain(t_ctxt, t_target, &t_native);
    }
}
BENCHMARK(BM_PropertyDirectAccessor)->Arg(5)->Arg(22);

}  // namespace
