// Bitmap effect properties: keys, defaults and the limits of their values.
#include "engine/render/bitmap-effects.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/exec-value.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Asks for the length first, because the buffer must already have its full size before the
// characters are written into it. An empty string gives an empty result.
std::string Native(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

// Each test starts with no effects at all: record is null until a successful Set makes it, and Set
// hands it on so that the engine can replace the pointer. The one ctxt serves all calls of a test,
// so an error status stays in it until TakeErrors resets it.
class BitmapEffectProperties : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The error list is a global, so it is put aside here and a fresh one takes its place.
        // TearDown must restore it, or later tests would use a deleted list.
        m_saved = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
    }
    void TearDown() override
    {
        // Some tests end with record still null or already freed and set to null, so destroy is
        // also called with null.
        TQBitmapEffects::destroy(record);
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = m_saved;
    }

    // A null key stands for the whole effect instead of one of its properties, and reaches the
    // engine as a null name.
    TQNameRef Key(const char *key) { return key == nullptr ? nullptr : TQNAME(key); }

    bool Set(uint32_t kind, const char *key, TQValueRef value, bool &r_changed)
    {
        TQExecValue t_value;
        // The extra reference is the one given up when t_value is freed below. The caller keeps
        // its own, as the array test does when it releases its array after Set.
        TQExecValueSetValueRef(t_value, TQValueRetain(value));
        bool t_done = TQBitmapEffects::setProperty(ctxt, record, Key(key), kind, t_value, r_changed);
        TQExecValueFree(t_value);
        return t_done;
    }

    bool Set(uint32_t kind, const char *key, const char *text, bool &r_changed)
    {
        return Set(kind, key, TQSTR(text), r_changed);
    }

    // The text of a value, or "<error>".
    std::string Get(uint32_t kind, const char *key)
    {
        TQExecValue t_value;
        if (!TQBitmapEffects::getProperty(ctxt, record, Key(key), kind, t_value))
            return "<error>";
        TQValueRef t_ref = nullptr;
        // The check is an EXPECT because a fatal ASSERT cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_ref));
        TQExecValueFree(t_value);
        std::string t_text = Text(t_ref);
        TQValueRelease(t_ref);
        return t_text;
    }

    std::string Text(TQValueRef value)
    {
        // An array has no plain text to compare, so a marker shows that the whole effect was read
        // and was not empty.
        if (TQValueGetTypeCode(value) == kTQValueTypeCodeArray)
            return "<array>";
        TQStringRef t_string = nullptr;
        EXPECT_TRUE(ctxt.convertToString(value, t_string));
        std::string t_text = Native(t_string);
        TQValueRelease(t_string);
        return t_text;
    }

    // The first error's code, then the list is emptied.
    std::string TakeErrors()
    {
        TQStringRef t_text = nullptr;
        EXPECT_TRUE(TQExecErrors->copyText(t_text));
        std::string t_out = Native(t_text);
        TQValueRelease(t_text);
        TQExecErrors->clear();
        // Clearing the list does not touch the context, so its status is set back by hand before
        // the next call.
        ctxt.status = kTQExecStatusNormal;
        // "687,0,0" gives "687". With no comma, find returns npos and the whole text is kept, so
        // an empty list gives "".
        return t_out.substr(0, t_out.find(','));
    }

    TQExecContext ctxt;
    TQBitmapEffects *record = nullptr;
    TQErrorList *m_saved = nullptr;
};

// Reading from a null record is no error: the whole effect and a single valid key both read as
// empty text.
TEST_F(BitmapEffectProperties, AbsentEffectsReadEmpty)
{
    EXPECT_EQ(Get(kTQBitmapEffectDropShadow, nullptr), "");
    EXPECT_EQ(Get(kTQBitmapEffectDropShadow, "opacity"), "");
}

// Two refusals are told apart. "angle" is a key, but not one of the outer glow, which gives 687;
// "shadow" is no key of any kind, which gives 686. A refused Set must also leave record null and
// not make an empty one.
TEST_F(BitmapEffectProperties, KeysAreCheckedForTheKind)
{
    EXPECT_EQ(Get(kTQBitmapEffectOuterGlow, "angle"), "<error>");
    EXPECT_EQ(TakeErrors(), "687");
    EXPECT_EQ(Get(kTQBitmapEffectOuterGlow, "shadow"), "<error>");
    EXPECT_EQ(TakeErrors(), "686");
    bool t_changed = true;
    EXPECT_FALSE(Set(kTQBitmapEffectInnerGlow, "knockout", "true", t_changed));
    EXPECT_EQ(TakeErrors(), "687");
    EXPECT_EQ(record, nullptr);
}

TEST_F(BitmapEffectProperties, FirstSetMakesTheDefaults)
{
    bool t_changed = false;
    // The upper-case key shows that keys match without regard to case.
    ASSERT_TRUE(Set(kTQBitmapEffectDropShadow, "SIZE", "9", t_changed));
    EXPECT_TRUE(t_changed);
    ASSERT_NE(record, nullptr);
    // kinds is a bit set with one bit for each effect present; the drop shadow's is 1.
    EXPECT_EQ(record->kinds, 1u);
    const struct
    {
        const char *key;
        const char *value;
    } kExpected[] = {{"color", "0,0,0"}, {"opacity", "191"}, {"blendmode", "normal"}, {"filter", "box3pass"},
                     {"size", "9"},      {"spread", "0"},    {"knockout", "true"},    {"distance", "5"},
                     {"angle", "60"}};
    // Only size was set, so the other eight values are those a new drop shadow starts with.
    for (const auto &t_entry : kExpected)
        EXPECT_EQ(Get(kTQBitmapEffectDropShadow, t_entry.key), t_entry.value) << t_entry.key;

    // The same value again is no change.
    ASSERT_TRUE(Set(kTQBitmapEffectDropShadow, "size", "9", t_changed));
    EXPECT_FALSE(t_changed);
}

// Numbers out of range are brought into it, not refused: opacity 300 stops at 255 and distance
// 40000 at 32767, while the angle wraps, 370 - 360 = 10.
TEST_F(BitmapEffectProperties, NumbersAreLimitedNamesAreNot)
{
    bool t_changed = false;
    ASSERT_TRUE(Set(kTQBitmapEffectDropShadow, "opacity", "300", t_changed));
    ASSERT_TRUE(Set(kTQBitmapEffectDropShadow, "distance", "40000", t_changed));
    ASSERT_TRUE(Set(kTQBitmapEffectDropShadow, "angle", "370", t_changed));
    EXPECT_EQ(Get(kTQBitmapEffectDropShadow, "opacity"), "255");
    EXPECT_EQ(Get(kTQBitmapEffectDropShadow, "distance"), "32767");
    EXPECT_EQ(Get(kTQBitmapEffectDropShadow, "angle"), "10");

    // "screen" is no name of the effect blend modes.
    ASSERT_TRUE(Set(kTQBitmapEffectDropShadow, "blendmode", "screen", t_changed));
    // Set returned true although 855 was recorded, so its result alone does not show that a name
    // was accepted. The old blend mode stays.
    EXPECT_EQ(TakeErrors(), "855");
    EXPECT_EQ(Get(kTQBitmapEffectDropShadow, "blendmode"), "normal");
    ASSERT_TRUE(Set(kTQBitmapEffectDropShadow, "blendmode", "ColorDodge", t_changed));
    // Names match without regard to case and read back in lower case.
    EXPECT_EQ(Get(kTQBitmapEffectDropShadow, "blendmode"), "colordodge");
}

// The size set beforehand must survive an array that does not name it, and the unknown key
// "nonsense" is passed over without failing the call.
TEST_F(BitmapEffectProperties, ArraysSetOnlyWhatTheyName)
{
    bool t_changed = false;
    ASSERT_TRUE(Set(kTQBitmapEffectDropShadow, "size", "7", t_changed));
    TQArrayRef t_array = nullptr;
    ASSERT_TRUE(TQArrayCreateMutable(t_array));
    ASSERT_TRUE(TQArrayStoreValue(t_array, false, TQNAME("distance"), TQSTR("12")));
    ASSERT_TRUE(TQArrayStoreValue(t_array, false, TQNAME("nonsense"), TQSTR("1")));
    ASSERT_TRUE(Set(kTQBitmapEffectDropShadow, nullptr, t_array, t_changed));
    TQValueRelease(t_array);
    EXPECT_TRUE(t_changed);
    EXPECT_EQ(Get(kTQBitmapEffectDropShadow, "distance"), "12");
    EXPECT_EQ(Get(kTQBitmapEffectDropShadow, "size"), "7");
    EXPECT_EQ(Get(kTQBitmapEffectDropShadow, nullptr), "<array>");
}

// The inner glow has bit 8 and the color overlay bit 16, so kinds goes from 24 to 16 and then the
// record is gone.
TEST_F(BitmapEffectProperties, EmptyRemovesOneKindAndTheLastFreesTheRecord)
{
    bool t_changed = false;
    ASSERT_TRUE(Set(kTQBitmapEffectInnerGlow, "range", "10", t_changed));
    ASSERT_TRUE(Set(kTQBitmapEffectColorOverlay, "color", "red", t_changed));
    EXPECT_EQ(record->kinds, 8u | 16u);
    EXPECT_EQ(Get(kTQBitmapEffectColorOverlay, "color"), "255,0,0");
    // An empty value with no key removes the whole kind. Doing it again succeeds but reports no
    // change.
    ASSERT_TRUE(Set(kTQBitmapEffectInnerGlow, nullptr, "", t_changed));
    EXPECT_TRUE(t_changed);
    EXPECT_EQ(record->kinds, 16u);
    ASSERT_TRUE(Set(kTQBitmapEffectInnerGlow, nullptr, "", t_changed));
    EXPECT_FALSE(t_changed);
    ASSERT_TRUE(Set(kTQBitmapEffectColorOverlay, nullptr, "", t_changed));
    EXPECT_EQ(record, nullptr);
}

} // namespace
