// Helpers shared by the foundation tests: making values from C texts, reading
// texts back, and fixtures that keep the pending error from leaking between
// tests.

#pragma once

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <ostream>
#include <string>

// Found by argument lookup, so beside TQRange in the global namespace.
inline bool operator==(TQRange left, TQRange right)
{
    return left.start == right.start && left.count == right.count;
}

inline std::ostream &operator<<(std::ostream &stream, TQRange range)
{
    return stream << "{" << range.start << ", " << range.count << "}";
}

// Test hooks of the value core.
uint32_t TQValueTestGetPoolCount(TQValueTypeCode code);
uint32_t TQValueTestGetUniqueTableCapacity();
uint32_t TQValueTestGetUniqueTableUsed();
uint32_t TQValueTestGetUniqueTableTombstoneCount();
// Called before each unit of the foundation starts or stops; a false answer
// to a start makes that unit fail to start.
void TQFoundationTestSetStepHook(bool (*hook)(const char *step, bool starting));

namespace tq_test
{

// A C text as the native characters the foundation takes.
inline const char_t *NativeChars(const char *text)
{
    return reinterpret_cast<const char_t *>(text);
}

// A new immutable string; the caller releases it.
inline TQStringRef MakeString(const char *text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithCString(text, t_string)) << text;
    return t_string;
}

// A new mutable string holding the text natively; the caller releases it.
inline TQStringRef MakeMutableString(const char *text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateMutable(0, t_string));
    EXPECT_TRUE(TQStringAppendNativeChars(t_string, NativeChars(text), uindex_t(strlen(text)))) << text;
    return t_string;
}

// A new immutable string of the units, native when every unit has a native
// form; the caller releases it.
inline TQStringRef MakeText(const std::u16string &units)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithChars(units.data(), uindex_t(units.size()), t_string));
    return t_string;
}

// A new immutable string of the units in UTF-16 storage, even when every unit
// has a native form; the caller releases it.
inline TQStringRef MakeUnicodeStorage(const std::u16string &units)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateUnicodeWithChars(units.data(), uindex_t(units.size()), t_string));
    return t_string;
}

// A new immutable data of the bytes; the caller releases it.
inline TQDataRef MakeData(const std::string &bytes)
{
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(bytes.data()), uindex_t(bytes.size()), t_data));
    return t_data;
}

// The data's bytes.
inline std::string BytesOf(TQDataRef data)
{
    uindex_t t_length = TQDataGetLength(data);
    return t_length == 0 ? std::string() : std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(data)), t_length);
}

// A new integer number; the caller releases it.
inline TQNumberRef MakeNumber(int32_t value)
{
    TQNumberRef t_number = nullptr;
    EXPECT_TRUE(TQNumberCreateWithInteger(value, t_number));
    return t_number;
}

// The name of the text; the caller releases it.
inline TQNameRef MakeName(const char *text)
{
    TQNameRef t_name = nullptr;
    EXPECT_TRUE(TQNameCreateWithNativeChars(NativeChars(text), uindex_t(strlen(text)), t_name)) << text;
    return t_name;
}

// The UTF-16 units of the string.
inline std::u16string TextOf(TQStringRef string)
{
    std::u16string t_text(TQStringGetLength(string), u'\0');
    TQStringGetChars(string, TQRangeMake(0, 0xFFFFFFFFu), t_text.data());
    return t_text;
}

// The string's units, each cut to one byte: for comparing with plain texts.
inline std::string ToStd(TQStringRef string)
{
    std::string t_text;
    uindex_t t_length = TQStringGetLength(string);
    for (uindex_t i = 0; i < t_length; i++)
    {
        // Only Latin-1 text is spelled out, so no other unit can pass for it.
        unichar_t t_unit = TQStringGetCharAtIndex(string, i);
        t_text.push_back(t_unit <= 0xFF ? static_cast<char>(t_unit) : '\x1A');
    }
    return t_text;
}

inline std::string Describe(TQValueRef value)
{
    TQStringRef t_description = nullptr;
    EXPECT_TRUE(TQValueCopyDescription(value, t_description));
    if (t_description == nullptr)
        return "<failed>";
    std::string t_text = ToStd(t_description);
    TQValueRelease(t_description);
    return t_text;
}

// Switches LC_NUMERIC to a locale whose decimal separator is a comma; false
// when none is installed. The caller sets it back to "C".
inline bool SelectDecimalCommaLocale()
{
    const char *const t_locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "German_Germany.1252"};
    for (const char *t_locale : t_locales)
        if (setlocale(LC_NUMERIC, t_locale) != nullptr)
            return true;
    return false;
}

// Checks that the last failure left exactly the out-of-memory error pending,
// and clears it.
inline void ExpectOutOfMemoryPending()
{
    ASSERT_TRUE(TQErrorIsPending());
    EXPECT_EQ(TQErrorGetType(TQErrorPeek()), kTQOutOfMemoryErrorTypeInfo);
    TQErrorReset();
}

// The value core's copy of an immutable value is the value itself.
inline void ExpectValueCopyIsSame(TQValueRef value)
{
    TQValueRef t_copy = nullptr;
    ASSERT_TRUE(TQValueCopy(value, t_copy));
    EXPECT_EQ(t_copy, value);
    TQValueRelease(t_copy);
}

// The value core's copy of a mutable value is a new, equal value.
inline void ExpectValueCopyIsNewAndEqual(TQValueRef value)
{
    TQValueRef t_copy = nullptr;
    ASSERT_TRUE(TQValueCopy(value, t_copy));
    EXPECT_NE(t_copy, value);
    EXPECT_TRUE(TQValueIsEqualTo(t_copy, value));
    TQValueRelease(t_copy);
}

// Each test starts with no error pending.
class ClearErrorTest : public testing::Test
{
protected:
    void SetUp() override { TQErrorReset(); }
};

// ...and fails if it leaves one pending.
class NoPendingErrorTest : public ClearErrorTest
{
protected:
    void TearDown() override { EXPECT_FALSE(TQErrorIsPending()); }
};

// ...and clears whatever it leaves pending.
class ResetErrorTest : public ClearErrorTest
{
protected:
    void TearDown() override { TQErrorReset(); }
};

}  // namespace tq_test
