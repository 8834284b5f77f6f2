// Effect values of the canvas module through their natives: the defaults of
// each kind, properties a kind lacks, property arrays, setters that fail
// without touching their slot, interning that looks only at a kind's own
// fields, and the layer effect each kind becomes.
#include "engine/extensions/canvas/canvas-effects.h"
#include "engine/extensions/canvas/canvas-values.h"

#include "tests/engine/objects/stack_fixture.h"

#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using stacktest::Describe;
using stacktest::Text;

using stacktest::TakeError;

// Makes effects through the natives and reads them back through their getters or as a record.
// Setters work on a slot: a test retains an effect into a variable, the setter replaces the value
// there or leaves it, and whatever the slot then holds goes to Keep. Keep collects one reference
// for each value, and TearDown releases them. A failing native leaves its error pending until
// TakeError fetches it, and TearDown fails a test that leaves one behind, so calls expected to
// stay silent are checked without a word in the test.
class CanvasEffects : public ::testing::Test
{
protected:
    // Effects can only be made once their types are registered. A failed assertion here keeps the
    // test body from running.
    void SetUp() override { ASSERT_TRUE(TQCanvasEffectTypesEnsure()); }
    void TearDown() override
    {
        for (TQValueRef t_value : m_values)
            TQValueRelease(t_value);
        EXPECT_FALSE(TQErrorIsPending()) << TakeError();
    }
    // Takes over one reference and returns the value, so that calls can be nested. A value that is
    // received twice is kept twice, and one that is merely borrowed must be retained first.
    TQValueRef Keep(TQValueRef value)
    {
        m_values.push_back(value);
        return value;
    }
    TQValueRef Effect(int32_t type)
    {
        TQValueRef t_effect = nullptr;
        TQCanvasEffectMake(type, &t_effect);
        EXPECT_NE(t_effect, nullptr) << TakeError();
        return Keep(t_effect);
    }
    TQValueRef Number(double number)
    {
        TQNumberRef t_number = nullptr;
        EXPECT_TRUE(TQNumberCreateWithReal(number, t_number));
        return Keep(t_number);
    }
    TQValueRef Color(float red, float green, float blue, float alpha)
    {
        TQValueRef t_color = nullptr;
        EXPECT_TRUE(TQCanvasColorCreateWithRGBA(red, green, blue, alpha, t_color));
        return Keep(t_color);
    }
    // Builds an array with a single entry; the addresses of the two locals serve as key and value
    // lists of length one. The value still belongs to the caller.
    TQArrayRef Properties(const char *key, TQValueRef value)
    {
        TQNameRef t_key = TQNAME(key);
        TQArrayRef t_array = nullptr;
        EXPECT_TRUE(TQArrayCreate(false, &t_key, &value, 1, t_array));
        return static_cast<TQArrayRef>(Keep(t_array));
    }
    // The string out of a getter, "<none>" when it gave none.
    std::string String(void (*getter)(TQValueRef, TQStringRef *), TQValueRef effect)
    {
        TQStringRef t_string = nullptr;
        getter(effect, &t_string);
        return t_string != nullptr ? Text(Keep(t_string)) : "<none>";
    }
    // A float getter's number, or the error it threw.
    std::string Float(void (*getter)(TQValueRef, float *), TQValueRef effect)
    {
        // NaN marks a getter that wrote nothing, which is told apart from a real 0.
        float t_value = NAN;
        getter(effect, &t_value);
        if (TQErrorIsPending())
            return TakeError();
        // Two decimals are kept as a whole number, so 5 reads "500" and -45.5 reads "-4550".
        return std::isnan(t_value) ? "<none>" : std::to_string(int(t_value * 100));
    }

    std::vector<TQValueRef> m_values;
};

TEST_F(CanvasEffects, EachKindStartsWithItsDefaultsAndRefusesWhatItLacks)
{
    struct Case
    {
        int32_t type;
        const char *name, *size, *spread, *distance, *angle, *source;
    };
    // A marker compared by address, not by text. A row must use kNo itself; another string with
    // the same words would be taken for an expected value.
    const char *const kNo = "not valid";
    // Size and distance start at 5, spread at 0 and the angle at 60, written in the hundredths
    // that Float returns.
    const Case kCases[] = {
        {0, "color overlay", kNo, kNo, kNo, kNo, kNo},
        {1, "inner shadow", "500", "0", "500", "6000", kNo},
        {2, "outer shadow", "500", "0", "500", "6000", kNo},
        {3, "inner glow", "500", "0", kNo, kNo, "edge"},
        {4, "outer glow", "500", "0", kNo, kNo, kNo},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TQValueRef t_effect = Effect(t_case.type);
        EXPECT_EQ(String(TQCanvasEffectGetTypeAsString, t_effect), t_case.name);
        EXPECT_EQ(String(TQCanvasEffectGetBlendModeAsString, t_effect), "source over");
        TQValueRef t_color = nullptr;
        TQCanvasEffectGetColor(t_effect, &t_color);
        EXPECT_EQ(Describe(Keep(t_color)), "<color: 0, 0, 0>");
        // Float has already taken the error when a property is refused, so each call starts with
        // none pending.
        auto t_expect = [&](void (*getter)(TQValueRef, float *), const char *property, const char *expected) {
            std::string t_got = Float(getter, t_effect);
            if (expected != kNo)
                EXPECT_EQ(t_got, expected) << property;
            else
                EXPECT_EQ(t_got, std::string("Property \"") + property + "\" not valid for effect type " + t_case.name);
        };
        t_expect(TQCanvasEffectGetSize, "size", t_case.size);
        t_expect(TQCanvasEffectGetSpread, "spread", t_case.spread);
        t_expect(TQCanvasEffectGetDistance, "distance", t_case.distance);
        t_expect(TQCanvasEffectGetAngle, "angle", t_case.angle);
        // Unlike Float, String leaves an error pending, and the branch below fetches it. Nothing
        // that could raise another error may come in between.
        std::string t_source = String(TQCanvasEffectGetSourceAsString, t_effect);
        if (t_case.source == kNo)
            EXPECT_EQ(TakeError(), std::string("Property \"source\" not valid for effect type ") + t_case.name);
        else
            EXPECT_EQ(t_source, t_case.source);
        // Starts false, so the true expected of an outer shadow must have been written by the
        // getter.
        bool t_knockout = false;
        TQCanvasEffectGetKnockOut(t_effect, &t_knockout);
        if (t_case.type == 2)
            EXPECT_TRUE(t_knockout);
        else
            EXPECT_EQ(TakeError(), std::string("Property \"knockout\" not valid for effect type ") + t_case.name);
        EXPECT_EQ(Describe(t_effect), "<no description>");
        EXPECT_FALSE(TQErrorIsPending());
    }
}

TEST_F(CanvasEffects, AKindWithoutANameHasOnlyColourAndBlendModeAndSaysNothingElse)
{
    // Type 9 matches none of the kinds from 0 to 4, yet an effect is still made for it.
    TQValueRef t_effect = Effect(9);
    EXPECT_EQ(String(TQCanvasEffectGetTypeAsString, t_effect), "<none>");
    EXPECT_EQ(String(TQCanvasEffectGetBlendModeAsString, t_effect), "source over");
    // Neither a number nor an error: for such a kind a missing property is passed over in silence.
    EXPECT_EQ(Float(TQCanvasEffectGetSize, t_effect), "<none>");
    // The slot needs a reference of its own, because a setter may replace what it holds. Here it
    // must still hold the same effect afterwards.
    TQValueRef t_slot = TQValueRetain(t_effect);
    TQCanvasEffectSetDistance(3, &t_slot);
    EXPECT_EQ(Keep(t_slot), t_effect);
    TQValueRef t_made = nullptr;
    // Gives no effect and no error either; TearDown would report one.
    TQCanvasEffectMakeWithPropertyArray(9, Properties("size", Number(3)), &t_made);
    EXPECT_EQ(t_made, nullptr);
    int32_t t_type = 0;
    TQCanvasEffectEvaluateType(9, &t_type);
    EXPECT_EQ(t_type, 9);
}

TEST_F(CanvasEffects, EqualEffectsAreOneValueWhateverTheFieldsTheirKindLacks)
{
    // Equality here is identity: making the same kind twice must return one shared value.
    EXPECT_EQ(Effect(2), Effect(2));
    EXPECT_NE(Effect(1), Effect(2));
    TQValueRef t_overlay = Effect(0);
    // The record is a copy, so changing it does not touch the overlay. Size, distance and knockout
    // mean nothing to this kind, and differences in them must not produce a second value.
    TQCanvasEffectRecord t_record = TQCanvasEffectGetRecord(t_overlay);
    t_record.size = 7;
    t_record.distance = 3;
    t_record.knockout = true;
    TQValueRef t_other = nullptr;
    ASSERT_TRUE(TQCanvasEffectCreate(t_record, t_other));
    EXPECT_EQ(Keep(t_other), t_overlay);
    EXPECT_EQ(TQValueHash(t_other), TQValueHash(t_overlay));
    // The blend mode belongs to each kind, so this change does make another value. 13 is the
    // number that "multiply" reads back as.
    t_record.blend_mode = 13;
    ASSERT_TRUE(TQCanvasEffectCreate(t_record, t_other));
    EXPECT_NE(Keep(t_other), t_overlay);
    EXPECT_EQ(TQValueGetTypeInfo(t_overlay), TQCanvasEffectTypeInfo());
}

TEST_F(CanvasEffects, PropertyArrays)
{
    struct Case
    {
        int32_t type;
        const char *key;
        TQValueRef value;
        // An empty text means success, as TakeError gives an empty string when nothing is pending.
        // Rows expected to fail have no getter.
        const char *error;
        void (*getter)(TQValueRef, float *);
        const char *got;
    };
    // Keys match in any case, while messages show them in lower case. Values are not converted:
    // the string "10" is refused as a size and the number 0 as a knockout. A value of the wrong
    // type is reported before the kind is considered, so "far" as the distance of an outer glow is
    // an invalid value, not an invalid property.
    const Case kCases[] = {
        {4, "Size", Number(10), "", TQCanvasEffectGetSize, "1000"},
        {1, "ANGLE", Number(-45.5), "", TQCanvasEffectGetAngle, "-4550"},
        {4, "size", TQSTR("10"), "Invalid value for effect property \"size\" - 10", nullptr, nullptr},
        {4, "opacity", Number(1), "Unrecognised effect property \"opacity\".", nullptr, nullptr},
        {4, "distance", Number(1), "Property \"distance\" not valid for effect type outer glow", nullptr, nullptr},
        {4, "distance", TQSTR("far"), "Invalid value for effect property \"distance\" - far", nullptr, nullptr},
        {1, "knockout", kTQTrue, "Property \"knockout\" not valid for effect type inner shadow", nullptr, nullptr},
        {2, "knockout", Number(0), "Invalid value for effect property \"knockout\" - 0.000000", nullptr, nullptr},
        {3, "source", TQSTR("middle"), "Invalid value for effect property \"source\" - middle", nullptr, nullptr},
        {4, "source", TQSTR("edge"), "Property \"source\" not valid for effect type outer glow", nullptr, nullptr},
        {0, "blend mode", TQSTR("nearly"), "Invalid value for effect property \"blend mode\" - nearly", nullptr,
         nullptr},
        {0, "color", Number(1), "Invalid value for effect property \"color\" - 1.000000", nullptr, nullptr},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.key);
        TQValueRef t_effect = nullptr;
        TQCanvasEffectMakeWithPropertyArray(t_case.type, Properties(t_case.key, t_case.value), &t_effect);
        EXPECT_EQ(TakeError(), t_case.error);
        if (t_case.getter == nullptr)
        {
            EXPECT_EQ(t_effect, nullptr);
            // A failed row has nothing to keep or read.
            continue;
        }
        ASSERT_NE(Keep(t_effect), nullptr);
        EXPECT_EQ(Float(t_case.getter, t_effect), t_case.got);
    }
}

TEST_F(CanvasEffects, PropertyArraysSetNamesBooleansAndColours)
{
    TQValueRef t_effect = nullptr;
    // Names of values match in any case too, and come back in lower case.
    TQCanvasEffectMakeWithPropertyArray(3, Properties("Source", TQSTR("CENTER")), &t_effect);
    ASSERT_NE(Keep(t_effect), nullptr) << TakeError();
    EXPECT_EQ(String(TQCanvasEffectGetSourceAsString, t_effect), "center");
    TQCanvasEffectMakeWithPropertyArray(2, Properties("knockout", kTQFalse), &t_effect);
    ASSERT_NE(Keep(t_effect), nullptr) << TakeError();
    // Starts true, the opposite of what is expected, so the getter has to write it.
    bool t_knockout = true;
    TQCanvasEffectGetKnockOut(t_effect, &t_knockout);
    EXPECT_FALSE(t_knockout);
    TQCanvasEffectMakeWithPropertyArray(0, Properties("blend mode", TQSTR("Multiply")), &t_effect);
    ASSERT_NE(Keep(t_effect), nullptr) << TakeError();
    EXPECT_EQ(TQCanvasEffectGetRecord(t_effect).blend_mode, 13);
    TQValueRef t_red = Color(1, 0, 0, 1);
    TQCanvasEffectMakeWithPropertyArray(4, Properties("COLOR", t_red), &t_effect);
    ASSERT_NE(Keep(t_effect), nullptr) << TakeError();
    // The effect must hold the very colour value that was put in the array.
    EXPECT_EQ(TQCanvasEffectGetRecord(t_effect).color, t_red);
}

TEST_F(CanvasEffects, SettersReplaceTheSlotOrFailLeavingItAlone)
{
    struct Case
    {
        int32_t type;
        void (*set)(TQValueRef *);
        const char *error;
    };
    // Where success is expected, the new setting differs from the kind's default. Equal effects
    // are one value, so setting a default again would give back the same reference and look like a
    // setter that did nothing.
    const Case kCases[] = {
        {1, [](TQValueRef *x) { TQCanvasEffectSetBlendModeAsString(TQSTR("Multiply"), x); }, ""},
        {1, [](TQValueRef *x) { TQCanvasEffectSetBlendModeAsString(TQSTR("brighter"), x); },
         "Invalid value for effect property \"blend mode\" - brighter"},
        {3, [](TQValueRef *x) { TQCanvasEffectSetDistance(10, x); },
         "Property \"distance\" not valid for effect type inner glow"},
        {0, [](TQValueRef *x) { TQCanvasEffectSetSize(10, x); },
         "Property \"size\" not valid for effect type color overlay"},
        {3, [](TQValueRef *x) { TQCanvasEffectSetSourceAsString(TQSTR("Center"), x); }, ""},
        {3, [](TQValueRef *x) { TQCanvasEffectSetSourceAsString(TQSTR("inside"), x); },
         "Invalid value for effect property \"source\" - inside"},
        {4, [](TQValueRef *x) { TQCanvasEffectSetKnockOut(false, x); },
         "Property \"knockout\" not valid for effect type outer glow"},
        {2, [](TQValueRef *x) { TQCanvasEffectSetKnockOut(false, x); }, ""},
        {4, [](TQValueRef *x) { TQCanvasEffectSetSpread(1.5f, x); }, ""},
        {1, [](TQValueRef *x) { TQCanvasEffectSetAngle(90, x); }, ""},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.error);
        TQValueRef t_before = Effect(t_case.type);
        // Keep already holds one reference to the effect, so it outlives a replacement in the slot
        // and can be compared with the result.
        TQValueRef t_slot = TQValueRetain(t_before);
        t_case.set(&t_slot);
        EXPECT_EQ(TakeError(), t_case.error);
        // The slot owns one reference whether the setter succeeded or failed, so it is kept in
        // both cases.
        Keep(t_slot);
        if (*t_case.error != '\0')
            EXPECT_EQ(t_slot, t_before);
        else
            EXPECT_NE(t_slot, t_before);
    }

    TQValueRef t_slot = TQValueRetain(Effect(1));
    TQCanvasEffectSetBlendModeAsString(TQSTR("MULTIPLY"), &t_slot);
    EXPECT_EQ(TQCanvasEffectGetRecord(Keep(t_slot)).blend_mode, 13);
    EXPECT_EQ(String(TQCanvasEffectGetBlendModeAsString, t_slot), "multiply");
    t_slot = TQValueRetain(Effect(4));
    // A spread above 1 is stored as it is given and is only limited when the layer effect is
    // filled in.
    TQCanvasEffectSetSpread(1.5f, &t_slot);
    EXPECT_EQ(Float(TQCanvasEffectGetSpread, Keep(t_slot)), "150");
    TQValueRef t_blue = Color(0, 0, 1, 0.5f);
    t_slot = TQValueRetain(Effect(0));
    TQCanvasEffectSetColor(t_blue, &t_slot);
    TQValueRef t_color = nullptr;
    TQCanvasEffectGetColor(Keep(t_slot), &t_color);
    EXPECT_EQ(Keep(t_color), t_blue);
}

TEST_F(CanvasEffects, EachKindFillsItsOneLayerSlot)
{
    // Makes an effect of the kind, lets the caller change it in its slot and turns it into layer
    // effects. The structure starts zeroed, so a flag that reads true was set by the fill.
    auto t_with = [&](int32_t type, void (*change)(TQValueRef *)) {
        TQValueRef t_slot = TQValueRetain(Effect(type));
        if (change != nullptr)
            change(&t_slot);
        TQGBitmapEffects t_effects = {};
        TQCanvasEffectFillLayerEffects(Keep(t_slot), t_effects);
        return t_effects;
    };

    // The offset is the distance along the angle: 10 at 90 degrees gives x = 0 and y = 10. The
    // spread of 1.5 is limited to 1, while size, colour and blend mode keep their defaults.
    TQGBitmapEffects t_inner = t_with(1, [](TQValueRef *x) {
        TQCanvasEffectSetDistance(10, x);
        TQCanvasEffectSetAngle(90, x);
        TQCanvasEffectSetSpread(1.5f, x);
    });
    EXPECT_TRUE(t_inner.has_inner_shadow);
    EXPECT_FALSE(t_inner.has_drop_shadow || t_inner.has_color_overlay || t_inner.has_inner_glow ||
                 t_inner.has_outer_glow || t_inner.hide_content);
    EXPECT_NEAR(t_inner.inner_shadow.x_offset, 0, 1e-5);
    EXPECT_NEAR(t_inner.inner_shadow.y_offset, 10, 1e-5);
    EXPECT_EQ(t_inner.inner_shadow.spread, 1);
    EXPECT_EQ(t_inner.inner_shadow.size, 5);
    EXPECT_EQ(t_inner.inner_shadow.color, 0xFF000000u);
    EXPECT_EQ(t_inner.inner_shadow.blend_mode, 2);

    TQGBitmapEffects t_drop = t_with(2, nullptr);
    ASSERT_TRUE(t_drop.has_drop_shadow);
    EXPECT_TRUE(t_drop.drop_shadow.knockout);
    // The defaults give 5 * cos 60 = 2.5 across and 5 * sin 60, about 4.33, down.
    EXPECT_NEAR(t_drop.drop_shadow.x_offset, 2.5, 1e-5);
    EXPECT_NEAR(t_drop.drop_shadow.y_offset, 5 * std::sqrt(3.0) / 2, 1e-5);

    TQGBitmapEffects t_edge = t_with(3, nullptr);
    ASSERT_TRUE(t_edge.has_inner_glow);
    EXPECT_TRUE(t_edge.inner_glow.edge_source);
    TQGBitmapEffects t_centre = t_with(3, [](TQValueRef *x) { TQCanvasEffectSetSourceAsString(TQSTR("center"), x); });
    EXPECT_FALSE(t_centre.inner_glow.edge_source);

    TQGBitmapEffects t_outer = t_with(4, [](TQValueRef *x) { TQCanvasEffectSetSpread(-2, x); });
    ASSERT_TRUE(t_outer.has_outer_glow);
    // The lower limit: a spread of -2 becomes 0.
    EXPECT_EQ(t_outer.outer_glow.spread, 0);

    TQGBitmapEffects t_overlay = t_with(0, [](TQValueRef *x) {
        TQCanvasEffectSetBlendModeAsString(TQSTR("screen"), x);
    });
    ASSERT_TRUE(t_overlay.has_color_overlay);
    EXPECT_EQ(t_overlay.color_overlay.blend_mode, 14);
    TQValueRef t_slot = TQValueRetain(Effect(0));
    TQCanvasEffectSetColor(Color(1, 0.5f, 0, 0.5f), &t_slot);
    // Fills a structure that already holds an overlay, so the new colour has to replace the old
    // one.
    TQCanvasEffectFillLayerEffects(Keep(t_slot), t_overlay);
    // The channels are alpha, red, green and blue from the top byte down. A half is 127.5, cut to
    // 127 or 0x7F, for both alpha and green.
    EXPECT_EQ(t_overlay.color_overlay.color, 0x7FFF7F00u);

    // A number that stands for no kind sets none of the five flags.
    TQGBitmapEffects t_none = t_with(7, nullptr);
    EXPECT_FALSE(t_none.has_color_overlay || t_none.has_inner_shadow || t_none.has_drop_shadow ||
                 t_none.has_inner_glow || t_none.has_outer_glow);
}

}  // namespace
