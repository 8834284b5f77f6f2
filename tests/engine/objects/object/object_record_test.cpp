// The object record: what each stack-file version writes and reads.
#include "engine/boot/engine-life.h"
#include "engine/objects/messages/behaviors.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/object/custom-property-sets.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/error-list.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "tests/foundation/allocation-probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes t_all;
    for (const Bytes &t_part : parts)
        t_all.insert(t_all.end(), t_part.begin(), t_part.end());
    return t_all;
}

// The characters go in as they are, without a length prefix or a closing zero, so a test that
// expects either adds those bytes itself, as in {0, 0, 0, 6} before "native".
Bytes Text(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

// Takes the bytes from the start of the handle's memory up to its size, so the position left by
// the last write does not matter. The result is a copy and outlives the handle.
Bytes Contents(TQMemoryFileHandle &handle)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(handle.getNativeHandle());
    return Bytes(t_bytes, t_bytes + handle.getSize());
}

// A control, so that the theme and layer parts apply.
class TestButton : public TQObject
{
public:
    int32_t getType() const override { return kTQObjectTypeButton; }
    uint8_t getLayerModeBits() const override { return m_layer; }
    // Only the low three bits are kept, so a mode of 8 would come back as 0. Fill uses 5, which
    // fits.
    void setLayerModeBits(uint8_t mode) override { m_layer = uint8_t(mode & 7); }

private:
    uint8_t m_layer = 0;
};

// Sizes the result first and lets the engine write the native characters straight into it. An
// empty string gives an empty text.
std::string Native(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

class ObjectRecord : public ::testing::Test
{
protected:
    // Builds the runtime state the records need. The names come first, because the tests make
    // names with TQNAME and the steps below may count on them; TearDown releases them last.
    void SetUp() override
    {
        ASSERT_TRUE(TQPredefinedNamesCreate());
        TQEngineInitializeGlobals();
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ASSERT_TRUE(TQDeletionPoolInitialize());
        // FreshObjectAt8100 moves this global origin. Resetting it here keeps the shift out of the
        // other tests, which expect a rectangle of eight zero bytes for an object that was given
        // none.
        TQSaveOrigin = {0, 0};
        // Stack files are big-endian; the hosts of both builds are not.
        TQStreamByteSwap = true;
    }
    // Undoes SetUp and also empties the font table, which WriteReadWriteIsIdentical fills. The
    // error list pointer is nulled after the delete so that nothing keeps pointing at the deleted
    // list.
    void TearDown() override
    {
        TQFontTableClear();
        TQDeletionPoolFinalize();
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = nullptr;
        TQEngineInitializeGlobals();
        TQPredefinedNamesRelease();
    }

    // Writes the record and, when asked, the set records right behind it on the same handle, the
    // order in which Load reads them back. Status 0 means success. A failed write is reported but
    // does not stop the helper, so the bytes written so far are still returned and compared.
    static Bytes Save(TQObject &object, uint32_t version, bool with_sets)
    {
        TQMemoryFileHandle t_handle;
        EXPECT_EQ(object.saveRecord(&t_handle, nullptr, false, version), 0u);
        if (with_sets)
        {
            EXPECT_EQ(object.saveCustomPropertySets(&t_handle, version), 0u);
        }
        return Contents(t_handle);
    }

    // Loads the bytes into a fresh button; the status of the record (and of
    // the set records when asked for) and what the handle has left.
    static uint32_t Load(const Bytes &bytes, uint32_t version, bool with_sets, std::unique_ptr<TestButton> &r_object,
                         uint64_t *r_left = nullptr)
    {
        // A new button for each load means that no value from an earlier load can make a later
        // check pass.
        r_object = std::make_unique<TestButton>();
        TQMemoryFileHandle t_handle(bytes.data(), uint32_t(bytes.size()));
        uint32_t t_status = r_object->loadRecord(&t_handle, version);
        // The set records are only tried after the main record has loaded, since they start where
        // it ends. The first nonzero status is the one returned.
        if (t_status == 0 && with_sets)
            t_status = r_object->loadCustomPropertySets(&t_handle, version);
        // This is filled in after a failed load too, and then tells how far the reader got.
        if (r_left != nullptr)
            *r_left = t_handle.getSize() - t_handle.tell();
        return t_status;
    }

    // Puts one value into the named set, creating the set if need be; the empty name means the
    // unnamed set. A set can exist without an array, so ensureArray has to run before the store.
    static void Store(TQObject &object, const char *set, const char *key, TQValueRef value)
    {
        TQCustomPropertySet *t_set = nullptr;
        ASSERT_TRUE(object.findOrCreateCustomPropertySet(TQNAME(set), false, t_set));
        ASSERT_TRUE(t_set->ensureArray());
        ASSERT_TRUE(TQArrayStoreValue(t_set->array, false, TQNAME(key), value));
    }

    // Makes an array with a single number in it. The caller owns the returned reference and has to
    // release it after storing it, as Fill does.
    static TQArrayRef Nested(const char *key, double number)
    {
        TQArrayRef t_array = nullptr;
        TQNumberRef t_number = nullptr;
        EXPECT_TRUE(TQArrayCreateMutable(t_array));
        EXPECT_TRUE(TQNumberCreateWithReal(number, t_number));
        EXPECT_TRUE(TQArrayStoreValue(t_array, false, TQNAME(key), t_number));
        TQValueRelease(t_number);
        return t_array;
    }

    // Everything the base record carries, set away from its defaults.
    static void Fill(TestButton &object, bool nested_sets)
    {
        object.setId(4711);
        // The character 0xFC lies outside ASCII, so a name that lost its high bit on the way would
        // show.
        object.setName(TQNAME("Knopf \xFC"));
        object.setScript(TQSTR("on mouseUp\n  beep\nend mouseUp"));
        object.setRect(TQRectangleMake(-5, 7, 120, 33));
        // Colours 0 and 2 are set and 1 is not, which leaves a gap in the mask. One has a name and
        // the other has none, so both forms are written.
        ASSERT_TRUE(object.setColor(0, TQObjectColor{0xFFFF, 0, 0x1234}, TQSTR("red")));
        ASSERT_TRUE(object.setColor(2, TQObjectColor{1, 2, 3}, nullptr));
        ASSERT_TRUE(object.setPatternFromString(5, TQSTR("1200")));
        object.setBorderWidth(4);
        object.setShadowOffset(-3);
        object.setTooltip(TQSTR("Tipp"));
        object.setAltId(9);
        // Ink 20 stays within the 24 that versions before 2700 know. A higher one would be
        // replaced at 2400, and the write, read, write comparison would fail there.
        object.setInk(20);
        object.setOpacity(60);
        object.setOptionBits(5);
        object.setTheme(1, 7);
        object.setLayerModeBits(5);
        object.setTextHeight(17);
        Store(object, "", "flat", TQSTR("eins"));
        Store(object, "Lib", "b", TQSTR("zwei"));
        if (nested_sets)
        {
            // One array serves both sets and is released once, after the second store. It puts a
            // nested value into the unnamed set and into a named one, which version 5500 writes in
            // different places.
            TQArrayRef t_nested = Nested("c", 1.5);
            Store(object, "", "deep", t_nested);
            Store(object, "Lib", "tief", t_nested);
            TQValueRelease(t_nested);
        }
    }
};

// Pins the smallest record byte for byte. The origin is added to the position only: x is 10 + 100
// = 110, or 0x6E, and y is 20 - 200 = -180, or 0xFF4C in 16 bits, while width 30 and height 40
// stay as they are.
TEST_F(ObjectRecord, FreshObjectAt8100)
{
    TQObject t_object;
    t_object.setId(1005);
    t_object.setName(TQNAME("A"));
    t_object.setRect(TQRectangleMake(10, 20, 30, 40));
    TQSaveOrigin = {100, -200};
    const Bytes t_expected = {
        0x00, 0x00, 0x03, 0xED,  // id
        0x00, 0x01, 'A',         // name
        0x00, 0x00, 0x09, 0x60,  // flags
        0x00, 0x00,              // colour and pattern mask
        0x00, 0x00,              // colour count
        0x00, 0x00,              // presence word
        0x00, 0x6E, 0xFF, 0x4C, 0x00, 0x1E, 0x00, 0x28,  // rectangle, moved by the origin
        0xB7,                    // check byte
    };
    EXPECT_EQ(Save(t_object, 8100, true), t_expected);
    // The check byte is one fixed function of the written flags and id.
    EXPECT_EQ(TQObjectRecordCheckByte(0x960, 1005), 0xB7);
    // The same flags with id 0 give another byte, so the id takes part in the check.
    EXPECT_EQ(TQObjectRecordCheckByte(0x960, 0), 0x84);

    // Nothing follows it: the next byte is the caller's.
    Bytes t_with_next = t_expected;
    // This extra byte stands for whatever the caller stores next. Even with set records asked for,
    // the load has to leave it unread, which is why one byte remains.
    t_with_next.push_back(0x04);
    std::unique_ptr<TestButton> t_loaded;
    uint64_t t_left = 0;
    ASSERT_EQ(Load(t_with_next, 8100, true, t_loaded, &t_left), 0u);
    EXPECT_EQ(t_left, 1u);
    EXPECT_EQ(t_loaded->getId(), 1005u);
    // Loading takes the position as it was stored and does not subtract the origin again.
    EXPECT_EQ(t_loaded->getRect().x, 110);
    EXPECT_EQ(t_loaded->getCustomPropertySets(), nullptr);
}

TEST_F(ObjectRecord, VersionsDecideOpacityInkAndScriptPlace)
{
    // A case changes one property of a fresh object and gives the end of the record that must
    // result. A case that is not stable skips the second write: ink 30 at 2400 is written as 3, so
    // the value read back is another one. Opacity 50 at 2400 is stable although it is lost,
    // because it leaves no trace in the bytes.
    struct Case
    {
        uint32_t version;
        std::function<void(TQObject &)> set;
        Bytes tail;  // from the presence word on
        bool stable;  // written again as read
    };
    const Bytes t_rect(8, 0);
    // 70000 characters are more than a 16-bit length can hold. In the 5500 case below the prefix
    // 0x00011171 is 70001, the characters and the zero byte after them.
    std::string t_long(70000, 'x');
    const Case t_cases[] = {
        // Opacity from 2700 on, with the check byte; neither before.
        {8100, [](TQObject &o) { o.setOpacity(50); }, Cat({{0x00, 0x20}, t_rect, {50, 0xB7}}), true},
        {2400, [](TQObject &o) { o.setOpacity(50); }, Cat({{0x00, 0x00}, t_rect}), true},
        // Inks beyond 24 did not exist before 2700.
        {2400, [](TQObject &o) { o.setInk(30); }, Cat({{0x04, 0x00}, t_rect, {3}}), false},
        {2700, [](TQObject &o) { o.setInk(30); }, Cat({{0x04, 0x00}, t_rect, {30, 0xB7}}), true},
        // A long script at 5500 leaves the main record, behind a 4-byte
        // prefix; the written flags lose 0x10.
        {5500, [&](TQObject &o) { o.setScript(TQSTR(t_long.c_str())); },
         Cat({{0x01, 0x00}, t_rect, {0x00, 0x01, 0x11, 0x71}, Text(t_long), {0x00, 0xB7}}), true},
    };
    for (const Case &t_case : t_cases)
    {
        TQObject t_object;
        // The id is fixed because the check byte depends on it: 1005 with flags 0x960 gives the
        // 0xB7 at the end of the tails from 2700 on.
        t_object.setId(1005);
        t_case.set(t_object);
        Bytes t_bytes = Save(t_object, t_case.version, false);
        // Must come before the comparison, which counts back from the end and would otherwise
        // start in front of the buffer.
        ASSERT_GE(t_bytes.size(), t_case.tail.size());
        EXPECT_EQ(Bytes(t_bytes.end() - ptrdiff_t(t_case.tail.size()), t_bytes.end()), t_case.tail)
            << t_case.version;
        // The flag word, after the id and the empty name.
        EXPECT_EQ(t_bytes[9], 0x60) << t_case.version;

        std::unique_ptr<TestButton> t_loaded;
        ASSERT_EQ(Load(t_bytes, t_case.version, false, t_loaded), 0u) << t_case.version;
        if (t_case.stable)
        {
            EXPECT_EQ(Save(*t_loaded, t_case.version, false), t_bytes);
        }
    }
    // At 7000 the same script stays in the main record.
    TQObject t_object;
    t_object.setScript(TQSTR(t_long.c_str()));
    Bytes t_bytes = Save(t_object, 7000, false);
    // Byte 9 is the last of the flag word, after four bytes of id and two of empty name. It now
    // has 0x10 set, the flag for a script in the main record, where the 5500 case above had 0x60.
    EXPECT_EQ(t_bytes[9], 0x70);
    // In order: id, empty name, flags, script length, script, mask, colour count, presence word,
    // rectangle and check byte, 70029 bytes in all.
    EXPECT_EQ(t_bytes.size(), 4 + 2 + 4 + 4 + 70000 + 2 + 2 + 2 + 8 + 1u);
}

TEST_F(ObjectRecord, CustomSetsAt8100)
{
    TQObject t_object;
    t_object.setId(7);
    Store(t_object, "", "a", TQSTR("x"));
    // Clearing drops the array but leaves the set in the list, so the record has to carry a set
    // that has a name field and no array.
    t_object.getCustomPropertySets()->clear();
    Store(t_object, "Lib", "b", TQSTR("y"));
    // Asking for "lib" finds "Lib", and the set becomes the current one under its stored spelling.
    // That moves it ahead of the unnamed set, which was created first.
    ASSERT_TRUE(t_object.makeCustomPropertySetCurrent(TQNAME("lib")));
    const Bytes t_expected = {
        0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x09, 0x60, 0x00, 0x00, 0x00, 0x00,
        0x80, 0x00,  // presence: custom sets
        0, 0, 0, 0, 0, 0, 0, 0, 0x94,
        // The current set first, then the unnamed set with no array.
        24, 0x00, 0x03, 'L', 'i', 'b', 13, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 'b', 8, 0x00, 0x01, 'y',
        24, 0x00, 0x00, 11,
    };
    EXPECT_EQ(TQObjectRecordCheckByte(0x960, 7), 0x94);
    Bytes t_bytes = Save(t_object, 8100, true);
    EXPECT_EQ(t_bytes, t_expected);

    std::unique_ptr<TestButton> t_loaded;
    ASSERT_EQ(Load(t_bytes, 8100, true, t_loaded), 0u);
    EXPECT_TRUE(TQNameIsEqualToCaseless(t_loaded->getCurrentCustomPropertySetName(), TQNAME("Lib")));
    // The second write only matches if loading kept the order of the sets, with the current one in
    // front.
    EXPECT_EQ(Save(*t_loaded, 8100, true), t_bytes);
}

TEST_F(ObjectRecord, CustomSetsAt5500)
{
    // Flat values of the unnamed set in the record, nested ones in the
    // extended block, a named set as a set record after it.
    TQObject t_object;
    t_object.setId(1);
    Store(t_object, "", "a", TQSTR("x"));
    TQArrayRef t_nested = Nested("c", 1.0);
    Store(t_object, "", "n", t_nested);
    TQValueRelease(t_nested);
    Store(t_object, "Lib", "b", TQSTR("y"));
    // The block length does not count its own four bytes: 0x2E is 46, made of 1 for the empty
    // script, 4 for the base block's header, 40 for its contents and 1 for the end. The header's
    // 0x28 is those 40: 8 + 7 + 20 + 4 + 1.
    const Bytes t_expected = Cat({
        {0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x09, 0x60, 0x00, 0x00, 0x00, 0x00},
        {0x81, 0x10},  // custom sets, script elsewhere, extended block
        Bytes(8, 0),
        {0x00, 0x00, 0x00, 0x01, 0x02, 'a', 0x00, 0x00, 0x01, 'x'},  // the unnamed set, flat
        {0x00, 0x00, 0x00, 0x2E, 0x00},                            // block length, empty script
        {0x00, 0x00, 0x28, 0x01},                                  // base block: custom section
        {0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02},          // set 1, two elements
        {0x05, 0x00, 0x00, 0x00, 0x1A, 'n', 0x00},                 // nested record
        {0x00, 0x00, 0x00, 0x01, 0x03, 0x00, 0x00, 0x00, 0x0E, 'c', 0x00, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0x00},
        {0x00, 0x00, 0x00, 0x00, 0x00},                            // end of array, end of section
        {0x00},                                                    // end of the block
        {TQObjectRecordCheckByte(0x960, 1)},
        {24, 0x00, 0x04, 'L', 'i', 'b', 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 'b', 0x00, 0x00, 0x01, 'y'},
    });
    Bytes t_bytes = Save(t_object, 5500, true);
    EXPECT_EQ(t_bytes, t_expected);

    std::unique_ptr<TestButton> t_loaded;
    ASSERT_EQ(Load(t_bytes, 5500, true, t_loaded), 0u);
    TQCustomPropertySet *t_unnamed = t_loaded->getCustomPropertySets();
    ASSERT_NE(t_unnamed, nullptr);
    EXPECT_TRUE(TQNameIsEmpty(t_unnamed->name));
    ASSERT_NE(t_unnamed->array, nullptr);
    // The flat "a" came from the main record and the nested "n" from the extended block. Loading
    // has to merge both into one array; if the second part replaced the first, the count would be
    // 1.
    EXPECT_EQ(TQArrayGetCount(t_unnamed->array), 2u);
    ASSERT_NE(t_unnamed->next, nullptr);
    EXPECT_TRUE(TQNameIsEqualToCaseless(t_unnamed->next->name, TQNAME("Lib")));
    EXPECT_EQ(Save(*t_loaded, 5500, true), t_bytes);
}

TEST_F(ObjectRecord, WriteReadWriteIsIdentical)
{
    ASSERT_TRUE(TQFontTableAdd(TQNAME("Arial"), 0, 0, false));
    // The versions lie on both sides of the changes tested above: opacity and high inks begin at
    // 2700, and a long script is outside the main record at 5500 but inside it at 7000.
    for (uint32_t t_version : {8100u, 8000u, 7000u, 5500u, 2700u, 2400u})
    {
        for (bool t_nested : {false, true})
        {
            TestButton t_object;
            Fill(t_object, t_nested);
            Bytes t_first = Save(t_object, t_version, true);
            std::unique_ptr<TestButton> t_loaded;
            // Starts at 1 so that the 0 expected below can only come from the load.
            uint64_t t_left = 1;
            ASSERT_EQ(Load(t_first, t_version, true, t_loaded, &t_left), 0u) << t_version;
            EXPECT_EQ(t_left, 0u);
            // Equal bytes show that nothing changed between the two writes, but a property that is
            // never written would pass as well. The getters below catch that by comparing with the
            // values Fill set.
            EXPECT_EQ(Save(*t_loaded, t_version, true), t_first) << t_version << " " << t_nested;
            EXPECT_EQ(Native(t_loaded->getScript()), "on mouseUp\n  beep\nend mouseUp");
            EXPECT_EQ(t_loaded->getBorderWidth(), 4);
            EXPECT_EQ(t_loaded->getShadowOffset(), -3);
            // Before 2700 the record has no place for opacity, so the loaded button keeps the
            // default of 100.
            EXPECT_EQ(t_loaded->getOpacity(), t_version >= 2700 ? 60 : 100);
            EXPECT_EQ(t_loaded->getThemeClass(), 7u);
            EXPECT_EQ(t_loaded->getLayerModeBits(), 5);
            TQObjectColor t_color{};
            EXPECT_TRUE(t_loaded->getColor(0, t_color));
            // The two bytes of 0x1234 differ, so a wrong byte order would show here.
            EXPECT_EQ(t_color.blue, 0x1234);
            uint32_t t_pattern = 0;
            EXPECT_TRUE(t_loaded->getPatternId(5, t_pattern));
            EXPECT_EQ(t_pattern, 1200u);
            EXPECT_EQ(Native(t_loaded->getTooltip()), "Tipp");
            EXPECT_EQ(t_loaded->getTextHeight(), 17);
        }
    }
}

TEST_F(ObjectRecord, CutRecordsFailAtEveryLength)
{
    for (uint32_t t_version : {8100u, 5500u, 2400u})
    {
        TestButton t_object;
        Fill(t_object, true);
        // The sets are left out so that the last byte belongs to the main record. Any shorter
        // piece then lacks something the reader needs.
        Bytes t_bytes = Save(t_object, t_version, false);
        // Starts at 0, the empty file, and stops one short of the full record, which would load.
        for (size_t t_length = 0; t_length < t_bytes.size(); t_length++)
        {
            Bytes t_cut(t_bytes.begin(), t_bytes.begin() + ptrdiff_t(t_length));
            std::unique_ptr<TestButton> t_loaded;
            EXPECT_NE(Load(t_cut, t_version, false, t_loaded), 0u) << t_version << " at " << t_length;
        }
    }
}

TEST_F(ObjectRecord, NewerPartsAreSkippedAndFalseLengthsRefused)
{
    // The common start of an object with id 1: id, empty name, flags, colour mask and colour
    // count, 14 bytes. The presence word comes next and differs from case to case.
    const Bytes t_head = {0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x09, 0x60, 0x00, 0x00, 0x00, 0x00};
    const Bytes t_rect(8, 0);
    // A base block with the theme and a part this reader does not know,
    // three bytes of it after the theme.
    const Bytes t_newer = Cat({t_head, {0x00, 0x10}, t_rect, {0x00, 0x00, 0x00, 0x1A},
                               {0x00, 0x00, 0x16, 0xA0}, {0, 0, 0, 6}, Text("native"), {0, 0, 0, 5}, Text("label"),
                               {1, 2, 3}, {0x00}});
    std::unique_ptr<TestButton> t_loaded;
    uint64_t t_left = 1;
    // The block's 0x1A is 26: a header of 4 and contents of 0x16, or 22, which are 4 + 6 for
    // "native", 4 + 5 for "label" and the 3 unknown bytes. The reader has to go by the lengths to
    // get past those 3; otherwise t_left would not be 0.
    ASSERT_EQ(Load(t_newer, 8100, false, t_loaded, &t_left), 0u);
    EXPECT_EQ(t_left, 0u);
    // The theme is stored as text and comes back as numbers: "native" is theme 1 and "label" is
    // class 6.
    EXPECT_EQ(t_loaded->getTheme(), 1u);
    EXPECT_EQ(t_loaded->getThemeClass(), 6u);

    struct Case
    {
        const char *what;
        Bytes bytes;
        uint32_t version;
    };
    // A length or count here promises more than the data holds, or a value is out of order or
    // unknown. In the colour mask case the mask 0x0001 has one bit while the count says 2; in "set
    // index behind" set 2 is followed by set 1.
    const Case t_cases[] = {
        {"block longer than the file", Cat({t_head, {0x00, 0x10}, t_rect, {0x7F, 0xFF, 0xFF, 0xFF}, {0, 0, 0x08, 0x20},
                                            {0x7F, 0xFF, 0xFF, 0x00}, Text("xy")}), 8100},
        {"theme text beyond the block", Cat({t_head, {0x00, 0x10}, t_rect, {0x00, 0x00, 0x00, 0x0A}, {0, 0, 0x08, 0x20},
                                             {0x00, 0x10, 0x00, 0x00}, Text("xy")}), 8100},
        {"unknown theme", Cat({t_head, {0x00, 0x10}, t_rect, {0x00, 0x00, 0x00, 0x0D}, {0, 0, 0x09, 0x20},
                               {0, 0, 0, 1}, Text("z"), {0, 0, 0, 0}, {0x00}}), 8100},
        {"colours the mask does not have", Cat({{0, 0, 0, 1, 0, 0, 0, 0, 0x09, 0x60, 0x00, 0x01, 0x00, 0x02}}), 8100},
        {"colour count beyond the file", Cat({{0, 0, 0, 1, 0, 0, 0, 0, 0x09, 0x60, 0x00, 0xFF, 0x00, 0x08}}), 8100},
        {"script length beyond the file", Cat({{0, 0, 0, 1, 0, 0, 0, 0, 0x09, 0x70, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}}),
         8100},
        {"set index behind", Cat({t_head, {0x81, 0x10}, t_rect, {0, 0, 0, 0}, {0x00, 0x00, 0x00, 0x13, 0x00},
                                  {0x00, 0x00, 0x0D, 0x01}, {0, 0, 0, 2}, {0, 0, 0, 0, 0}, {0, 0, 0, 1}, {0}, {0}}),
         5500},
        {"set index beyond the block", Cat({t_head, {0x81, 0x10}, t_rect, {0, 0, 0, 0}, {0x00, 0x00, 0x00, 0x0E, 0x00},
                                            {0x00, 0x00, 0x08, 0x01}, {0x7F, 0xFF, 0xFF, 0xFF}, {0, 0, 0, 0}, {0}}),
         5500},
        {"nested text beyond the block", Cat({t_head, {0x81, 0x10}, t_rect, {0, 0, 0, 0}, {0x00, 0x00, 0x00, 0x1A, 0x00},
                                              {0x00, 0x00, 0x15, 0x01}, {0, 0, 0, 1}, {0, 0, 0, 1},
                                              {2, 0, 0, 0, 9, 'k', 0, 0x7F, 0xFF, 0xFF, 0xFF}, {0}}),
         5500},
    };
    for (const Case &t_case : t_cases)
    {
        // Set up before the load so that it covers the reader's allocations.
        tq_test::AllocationProbe t_probe;
        std::unique_ptr<TestButton> t_object;
        // The status has to be exactly 2, where the cut records above accept any failure.
        EXPECT_EQ(Load(t_case.bytes, t_case.version, false, t_object), 2u) << t_case.what;
        if (t_probe.sees())
        {
            // A reader that allocated 0x7FFFFFFF bytes before comparing that length with the data
            // would go far past this limit of one megabyte, even if it failed correctly
            // afterwards.
            EXPECT_LT(t_probe.largest(), size_t(1) << 20) << t_case.what;
        }
    }
}

TEST_F(ObjectRecord, SetListOperations)
{
    TQObject t_object;
    TQCustomPropertySet *t_set = nullptr;
    // A fresh object has no sets at all, and searching does not create the unnamed one.
    EXPECT_FALSE(t_object.findCustomPropertySet(kTQEmptyName, true, t_set));
    ASSERT_TRUE(t_object.findOrCreateCustomPropertySet(TQNAME("Zwei"), false, t_set));
    // The unnamed set came first and stays current; the new set is second.
    EXPECT_TRUE(TQNameIsEmpty(t_object.getCurrentCustomPropertySetName()));
    EXPECT_EQ(t_object.getCustomPropertySets()->next, t_set);
    TQCustomPropertySet *t_found = nullptr;
    // With false the name is compared caselessly, so "zwei" finds "Zwei" and no second set is
    // needed.
    ASSERT_TRUE(t_object.findCustomPropertySet(TQNAME("zwei"), false, t_found));
    EXPECT_EQ(t_found, t_set);

    // Keys listed keep their values caselessly, new ones are empty, the rest go.
    ASSERT_TRUE(t_set->ensureArray());
    ASSERT_TRUE(TQArrayStoreValue(t_set->array, false, TQNAME("a"), TQSTR("1")));
    ASSERT_TRUE(TQArrayStoreValue(t_set->array, false, TQNAME("b"), TQSTR("2")));
    ASSERT_TRUE(TQArrayStoreValue(t_set->array, false, TQNAME("c"), TQSTR("3")));
    // The list holds one key per line. "B" takes over the value "2" stored under "b", "a" keeps
    // "1", "neu" is added empty and "c" is dropped, which leaves three keys.
    ASSERT_TRUE(t_set->setKeys(TQSTR("B\na\nneu")));
    TQStringRef t_keys = nullptr;
    ASSERT_TRUE(t_set->listKeys(t_keys));
    // Only the length is compared, 7 characters for three keys and two line breaks, so the test
    // does not depend on the order of the keys or on their case.
    EXPECT_EQ(Native(t_keys).size(), std::string("B\na\nneu").size());
    TQValueRelease(t_keys);
    TQValueRef t_value = nullptr;
    ASSERT_TRUE(TQArrayFetchValue(t_set->array, false, TQNAME("b"), t_value));
    EXPECT_EQ(Native(static_cast<TQStringRef>(t_value)), "2");
    ASSERT_TRUE(TQArrayFetchValue(t_set->array, false, TQNAME("neu"), t_value));
    EXPECT_EQ(Native(static_cast<TQStringRef>(t_value)), "");
    EXPECT_FALSE(TQArrayFetchValue(t_set->array, false, TQNAME("c"), t_value));

    // A copy of the object has sets of its own.
    TQObject t_copy(t_object);
    ASSERT_TRUE(t_copy.findCustomPropertySet(TQNAME("Zwei"), false, t_found));
    EXPECT_NE(t_found, t_set);
    ASSERT_TRUE(t_found->setArray(kTQEmptyArray));
    // Emptying the copy's set must leave the three keys of the original alone, so the two may not
    // share an array that changes in place.
    EXPECT_EQ(TQArrayGetCount(t_set->array), 3u);
}

TEST_F(ObjectRecord, BehaviourAndThemeParts)
{
    TestButton t_object;
    // The behaviour is kept as an id and a stack name. No stack "Lib" exists in this test, so
    // neither saving nor loading may need the object itself.
    ASSERT_TRUE(t_object.setBehavior(1005, TQNAME("Lib")));
    t_object.setTheme(1, 0);
    Bytes t_bytes = Save(t_object, 8100, false);
    // The contents are 17 bytes of behaviour, 4 + 6 for "native" and 4 for the empty class text,
    // together 31 or 0x1F. With the 4 bytes of the header the block length is 35 or 0x23.
    const Bytes t_expected_block = Cat({
        {0x00, 0x00, 0x00, 0x23},  // block length
        {0x00, 0x00, 0x1F, 0x22},  // base block: behaviour and theme, 31 bytes
        {0x01, 0x80, 0x00, 0x00, 0x03, 0xED, 0x00, 0x00, 0x00, 0x03, 'L', 'i', 'b', 0x00, 0x00, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x06}, Text("native"), {0x00, 0x00, 0x00, 0x00},
    });
    ASSERT_GE(t_bytes.size(), 24 + t_expected_block.size());
    // The block starts at byte 24: 14 bytes up to the colour count, 2 for the presence word and 8
    // for the rectangle.
    EXPECT_EQ(Bytes(t_bytes.begin() + 24, t_bytes.begin() + 24 + ptrdiff_t(t_expected_block.size())),
              t_expected_block);
    std::unique_ptr<TestButton> t_loaded;
    ASSERT_EQ(Load(t_bytes, 8100, false, t_loaded), 0u);
    ASSERT_NE(t_loaded->getBehavior(), nullptr);
    EXPECT_EQ(t_loaded->getBehavior()->getId(), 1005u);
    EXPECT_EQ(Native(TQNameGetString(t_loaded->getBehavior()->getStackName())), "Lib");
    EXPECT_EQ(t_loaded->getTheme(), 1u);
}

}  // namespace
