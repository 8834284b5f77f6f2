/*
 * Drives the clipboard and drag helpers on plain bytes and numbers, with no clipboard or window
 * involved. HTML, file lists and bitmaps are encoded and decoded through foundation data objects,
 * and hand-built headers supply the odd and damaged input. File lists and version-5 bitmaps also
 * go there and back, so a change to one direction must keep the other in step. The remaining tests
 * cover the format table, text terminators, and the mapping between engine actions, drop effects
 * and key states.
 */
#include <gtest/gtest.h>

#include "platform/windows/logic/win32-clipboard-logic.h"

#include "foundation/data.h"
#include "foundation/foundation.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "tests/platform/windows/html-format-sample.h"

#include <string>
#include <vector>

namespace
{

// Starts the foundation once for the suite and offers helpers that move values between foundation
// objects and std::string, so that failed comparisons print readable text.
class Win32ClipboardLogic : public ::testing::Test
{
protected:
    // Another suite of this program may have started the foundation.
    static void SetUpTestSuite()
    {
        // A null kTQEmptyString is the sign that the foundation is not running yet. The tests
        // below create strings and data objects, so this has to come before them.
        if (kTQEmptyString == nullptr)
        {
            ASSERT_TRUE(TQFoundationInitialize());
        }
    }

    // Copies by length, not up to a NUL, because bitmaps and file lists have zero bytes inside.
    static std::string Bytes(TQDataRef data)
    {
        return std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(data)), TQDataGetLength(data));
    }

    static std::string Text(TQStringRef string)
    {
        char *t_utf8 = nullptr;
        EXPECT_TRUE(TQStringConvertToUTF8String(string, t_utf8));
        std::string t_text = t_utf8 != nullptr ? t_utf8 : "";
        // The converted buffer belongs to the caller and is freed here, after t_text has taken its
        // own copy.
        TQMemoryDeallocate(t_utf8);
        return t_text;
    }

    // The caller owns the string returned; the tests hand it to a TQValueHolder with Set, which
    // releases it at the end of the scope.
    static TQStringRef Make(const char *text)
    {
        TQStringRef t_string = nullptr;
        EXPECT_TRUE(TQStringCreateWithCString(text, t_string));
        return t_string;
    }
};

TEST_F(Win32ClipboardLogic, AFragmentGoesIntoADocumentWithItsOffsets)
{
    TQValueHolder<TQDataObj> t_document;
    // The 8 counts the bytes of the fragment without its terminating NUL.
    ASSERT_TRUE(TQWin32EncodeHTMLFragment(reinterpret_cast<const uint8_t *>("<b>x</b>"), 8, t_document.Ref()));
    EXPECT_EQ(Bytes(t_document.Get()), kBoldHTMLDocument);
    std::string t_bytes = Bytes(t_document.Get());
    // The fragment fills bytes 138 to 145 and 33 bytes of closing text follow, which makes 179. A
    // change in the header's length moves these numbers and the 105 used in the decoding cases.
    EXPECT_EQ(t_bytes.substr(138, 8), "<b>x</b>");
    EXPECT_EQ(t_bytes.size(), 179u);
}

TEST_F(Win32ClipboardLogic, DecodingTakesTheDocumentBetweenStartAndEndHTML)
{
    struct Case
    {
        std::string data;
        std::string html;
    };
    // Offsets count from the first byte of the data, header included. In the second case the two
    // header lines take 13 and 11 bytes, so a is byte 24 and bytes 25 up to but not including 28
    // are "bcd". In the clamping case the digits begin at byte 47, so 53 starts at 6. The last
    // case shows that a lone carriage return also ends a line.
    const Case kCases[] = {
        {kBoldHTMLDocument, std::string(kBoldHTMLDocument).substr(105)},
        // Names in any case, bare line feeds, values with leading zeros.
        {"starthtml:25\nENDHTML:28\nabcdefghij", "bcd"},
        // The end clamps to the data, the start to the end.
        {"StartHTML:53\r\nEndHTML:99999999999999999999999\r\n0123456789", "6789"},
        {"StartHTML:90\r\nEndHTML:20\r\n", ""},
        // Without either line the answer is empty.
        {"Version:0.9\r\nStartHTML:0000000010\r\n<html>", ""},
        {"EndHTML:5\r\nabc", ""},
        // A value with no digits is no value.
        {"StartHTML:x\r\nEndHTML:3\r\nabc", ""},
        // The header stops at the first line that is no header line.
        {"StartHTML:0\r\n<p>\r\nEndHTML:3\r\n", ""},
        {"", ""},
        {"StartHTML:0\rEndHTML:4", "Star"},
    };
    for (const Case &c : kCases)
    {
        TQValueHolder<TQDataObj> t_html;
        // Missing or useless offsets are no failure: each case must return true, with an empty
        // data object where nothing can be taken.
        ASSERT_TRUE(TQWin32DecodeHTMLDocument(reinterpret_cast<const uint8_t *>(c.data.data()), c.data.size(),
                                              t_html.Ref()));
        EXPECT_EQ(Bytes(t_html.Get()), c.html) << c.data;
    }
}

// Builds a 20-byte header with the offset of the names, low byte first, at byte 0 and the wide
// flag at byte 16, then the names. They always follow the header directly whatever offset is
// given, so a case can make the two disagree. Only two bytes of the offset are written, which
// limits it to 0xFFFF, and narrow names keep just the low byte of each unit.
std::vector<uint8_t> FileList(uint32_t offset, bool wide, const std::u16string &names)
{
    std::vector<uint8_t> t_data(20, 0);
    t_data[0] = uint8_t(offset);
    t_data[1] = uint8_t(offset >> 8);
    t_data[16] = wide ? 1 : 0;
    for (char16_t t_unit : names)
    {
        t_data.push_back(uint8_t(t_unit));
        if (wide)
            t_data.push_back(uint8_t(t_unit >> 8));
    }
    return t_data;
}

TEST_F(Win32ClipboardLogic, AFileListEncodesAsAWideListBehindItsHeader)
{
    TQValueHolder<TQStringObj> t_paths;
    t_paths.Set(Make("C:/a.txt\nD:/b"));
    TQValueHolder<TQDataObj> t_list;
    ASSERT_TRUE(TQWin32EncodeFileList(t_paths.Get(), t_list.Ref()));
    // The explicit 15 is needed because the constructor would otherwise stop at the first NUL: 8
    // units, a NUL, 4 units and the closing two.
    std::vector<uint8_t> t_expected = FileList(20, true, std::u16string(u"C:/a.txt\0D:/b\0\0", 15));
    std::string t_bytes = Bytes(t_list.Get());
    EXPECT_EQ(std::vector<uint8_t>(t_bytes.begin(), t_bytes.end()), t_expected);

    TQValueHolder<TQStringObj> t_back;
    // With nullptr for the conversion the names come back as they stand in the list.
    ASSERT_TRUE(TQWin32DecodeFileList(TQDataGetBytePtr(t_list.Get()), TQDataGetLength(t_list.Get()), nullptr,
                                      t_back.Ref()));
    EXPECT_EQ(Text(t_back.Get()), "C:/a.txt\nD:/b");
}

TEST_F(Win32ClipboardLogic, AFileListIsReadOnlyWithinItsData)
{
    struct Case
    {
        std::vector<uint8_t> data;
        bool decodes;
        std::string paths;
    };
    // The zz lies behind the double NUL and must not turn up among the paths.
    const std::u16string kTwo(u"a\0bc\0\0zz", 8);
    // Eight wide units make 16 bytes, so the offset 20 + 16 points exactly at the end of the data
    // and is refused. The offset 22 skips the two narrow dashes and begins at x.
    const Case kCases[] = {
        {FileList(20, true, kTwo), true, "a\nbc"},
        {FileList(20, false, kTwo), true, "a\nbc"},
        // The names may start further on.
        {FileList(22, false, std::u16string(u"--x\0\0", 5)), true, "x"},
        // An offset inside the header or at or past the end is refused.
        {FileList(19, true, kTwo), false, ""},
        {FileList(0, true, kTwo), false, ""},
        {FileList(20 + 16, true, kTwo), false, ""},
        {FileList(0xFFFF, true, kTwo), false, ""},
        {std::vector<uint8_t>(20, 0), false, ""},
        {std::vector<uint8_t>(3, 0), false, ""},
        // Without a double NUL the names end with the data; an odd byte at
        // the end of wide names is no unit.
        {FileList(20, true, std::u16string(u"ab\0cd", 5)), true, "ab\ncd"},
        {[] {
             std::vector<uint8_t> t_data = FileList(20, true, u"ab");
             t_data.push_back('c');
             return t_data;
         }(),
         true, "ab"},
        // Empty names between single NULs are skipped.
        {FileList(20, true, std::u16string(u"\0a\0\0", 4)), true, "a"},
    };
    for (const Case &c : kCases)
    {
        TQValueHolder<TQStringObj> t_paths;
        bool t_decoded = TQWin32DecodeFileList(c.data.data(), c.data.size(), nullptr, t_paths.Ref());
        EXPECT_EQ(t_decoded, c.decodes) << c.paths;
        // Text is compared only after a successful decode, as a refused list has no paths to read.
        if (t_decoded && c.decodes)
        {
            EXPECT_EQ(Text(t_paths.Get()), c.paths);
        }
    }
}

TEST_F(Win32ClipboardLogic, EachNameGoesThroughTheNativePathConversion)
{
    std::vector<uint8_t> t_list = FileList(20, true, std::u16string(u"C:\\x\0D:\\y\\z\0\0", 13));
    // Called for one name at a time, without separators. It builds the result in a mutable string
    // and hands out a copy through r_path; false reports that an allocation failed.
    auto t_slashes = [](TQStringRef native, TQStringRef &r_path) {
        TQValueHolder<TQStringObj> t_path;
        if (!TQStringCreateMutable(0, t_path.Ref()))
            return false;
        for (uindex_t i = 0; i < TQStringGetLength(native); i++)
        {
            unichar_t t_char = TQStringGetCharAtIndex(native, i);
            if (!TQStringAppendChar(t_path.Get(), t_char == '\\' ? unichar_t('/') : t_char))
                return false;
        }
        return TQStringCopy(t_path.Get(), r_path);
    };
    TQValueHolder<TQStringObj> t_paths;
    ASSERT_TRUE(TQWin32DecodeFileList(t_list.data(), t_list.size(), t_slashes, t_paths.Ref()));
    EXPECT_EQ(Text(t_paths.Get()), "C:/x\nD:/y/z");
}

TEST_F(Win32ClipboardLogic, FormatRowsAnswerNamesIgnoringCase)
{
    struct Case
    {
        const char *name;
        bool found;
        uint32_t row;
        uint32_t number;
    };
    // The row numbers are positions in the table, so inserting or moving a row breaks these cases.
    // A number of 0, as for "html format", marks a row with no predefined format number; Windows
    // assigns one when such a name is registered.
    const Case kCases[] = {
        {"CF_UNICODETEXT", true, 1, 13}, {"cf_text", true, 4, 1},      {"html format", true, 6, 0},
        {"CF_DIBV5", true, 14, 17},      {"CF_HDROP", true, 18, 15},   {"CF_LOCALE", true, 27, 16},
        {"CF_WAVE", true, 34, 12},       {"Preferred DropEffect", false, 0, 0}, {"", false, 0, 0},
    };
    for (const Case &c : kCases)
    {
        TQValueHolder<TQStringObj> t_name;
    t_name.Set(Make(c.name));
        // No case expects row 99, so a lookup that returns true without setting the row is caught.
        uint32_t t_row = 99;
        ASSERT_EQ(TQWin32ClipboardFindFormatRow(t_name.Get(), t_row), c.found) << c.name;
        if (!c.found)
            continue;
        EXPECT_EQ(t_row, c.row) << c.name;
        EXPECT_EQ(TQWin32ClipboardFormatRowAt(t_row).number, c.number) << c.name;
    }
    // Row 0 has no name, so no lookup by name should lead to it.
    EXPECT_EQ(TQWin32ClipboardFormatRowAt(0).name, nullptr);
    EXPECT_STREQ(TQWin32ClipboardFormatRowAt(15).name, "com.pelorin.kwexland.objects/1");
}

TEST_F(Win32ClipboardLogic, TextLosesOneTerminatorOfItsFormat)
{
    const uint8_t kBytes[] = {'a', 0, 0, 0};
    // Format 13 is wide text and loses two zero bytes: 4 becomes 2, and 3 becomes 1 even though
    // the length is odd. One byte is too short to hold a wide terminator. Formats 1 and 7 lose a
    // single zero byte, and 8 is not text and keeps its length.
    EXPECT_EQ(TQWin32StripTextTerminator(13, kBytes, 4), 2u);
    EXPECT_EQ(TQWin32StripTextTerminator(13, kBytes, 3), 1u);
    EXPECT_EQ(TQWin32StripTextTerminator(13, kBytes, 1), 1u);
    EXPECT_EQ(TQWin32StripTextTerminator(1, kBytes, 4), 3u);
    EXPECT_EQ(TQWin32StripTextTerminator(7, kBytes, 1), 1u);
    EXPECT_EQ(TQWin32StripTextTerminator(8, kBytes, 4), 4u);
}

TEST_F(Win32ClipboardLogic, BitmapsGainAndLoseTheFileHeader)
{
    // A version-5 header of a 32-bit picture: the pixels at 138.
    std::vector<uint8_t> t_dib(124 + 4, 0);
    // Only the header size and the bit depth are filled in; the other fields may stay zero.
    t_dib[0] = 124;
    t_dib[14] = 32;
    TQValueHolder<TQDataObj> t_file;
    ASSERT_TRUE(TQWin32DIBToBitmapFile(t_dib.data(), t_dib.size(), t_file.Ref()));
    std::string t_bytes = Bytes(t_file.Get());
    ASSERT_EQ(t_bytes.size(), 14u + 128u);
    EXPECT_EQ(t_bytes.substr(0, 2), "BM");
    // The file size is 14 + 128 = 142 and the pixels start at 14 + 124 = 138, so both fit in the
    // lowest byte of their fields.
    EXPECT_EQ(uint8_t(t_bytes[2]), 142);
    EXPECT_EQ(uint8_t(t_bytes[10]), 138);
    TQValueHolder<TQDataObj> t_back;
    ASSERT_TRUE(TQWin32BitmapFileToDIB(TQDataGetBytePtr(t_file.Get()), TQDataGetLength(t_file.Get()), t_back.Ref()));
    EXPECT_EQ(Bytes(t_back.Get()), std::string(t_dib.begin(), t_dib.end()));

    // Another program's version-3 DIB with bit fields and with a palette.
    struct Case
    {
        uint16_t bits;
        uint32_t compression;
        uint32_t used;
        uint32_t offset;
    };
    // Pixels start after the 14-byte file header, the 40-byte DIB header and whatever lies
    // between. Bit fields add three 4-byte masks, 12 bytes. An 8-bit picture with a used count of
    // 0 has the full 256 colours of 4 bytes, 1024, while a count of 3 gives 12.
    const Case kCases[] = {{32, 3, 0, 14 + 40 + 12}, {24, 0, 0, 54}, {8, 0, 0, 54 + 1024}, {4, 0, 3, 54 + 12}};
    for (const Case &c : kCases)
    {
        std::vector<uint8_t> t_v3(2000, 0);
        t_v3[0] = 40;
        t_v3[14] = uint8_t(c.bits);
        t_v3[16] = uint8_t(c.compression);
        t_v3[32] = uint8_t(c.used);
        TQValueHolder<TQDataObj> t_bmp;
        ASSERT_TRUE(TQWin32DIBToBitmapFile(t_v3.data(), t_v3.size(), t_bmp.Ref()));
        const uint8_t *t_header = TQDataGetBytePtr(t_bmp.Get());
        // Two bytes are joined because the 8-bit case gives 1078, more than one byte holds.
        EXPECT_EQ(uint32_t(t_header[10] | t_header[11] << 8), c.offset) << c.bits;
    }

    TQValueHolder<TQDataObj> t_short;
    // Four bytes are less than a file header; the call still succeeds and gives empty data.
    ASSERT_TRUE(TQWin32BitmapFileToDIB(reinterpret_cast<const uint8_t *>("BM12"), 4, t_short.Ref()));
    EXPECT_EQ(TQDataGetLength(t_short.Get()), 0u);
}

TEST_F(Win32ClipboardLogic, PixelsBecomeABottomUpVersion5Bitmap)
{
    const uint32_t kPixels[] = {0xFF112233, 0xFF445566, 0x80000000, 0x00000000};
    TQValueHolder<TQDataObj> t_dib;
    // The 8 is the length of a row in bytes, two pixels of four bytes each.
    ASSERT_TRUE(TQWin32PixelsToDIBV5(kPixels, 2, 2, 8, t_dib.Ref()));
    std::string t_bytes = Bytes(t_dib.Get());
    ASSERT_EQ(t_bytes.size(), 124u + 16u);
    auto t_word = [&](size_t at) {
        return uint32_t(uint8_t(t_bytes[at])) | uint32_t(uint8_t(t_bytes[at + 1])) << 8 |
               uint32_t(uint8_t(t_bytes[at + 2])) << 16 | uint32_t(uint8_t(t_bytes[at + 3])) << 24;
    };
    EXPECT_EQ(t_word(0), 124u);
    EXPECT_EQ(t_word(4), 2u);
    EXPECT_EQ(t_word(8), 2u);
    // Two 16-bit fields read as one word: 1 plane in the low half, 32 bits per pixel in the high
    // half.
    EXPECT_EQ(t_word(12), 0x00200001u);
    EXPECT_EQ(t_word(16), 0u);
    EXPECT_EQ(t_word(52), 0xFF000000u);
    EXPECT_EQ(t_word(56), 0x57696E20u);
    // The last row first.
    EXPECT_EQ(t_word(124), 0x80000000u);
    // One row of 8 bytes further on comes the picture's first row, with its pixel values
    // unchanged.
    EXPECT_EQ(t_word(132), 0xFF112233u);
    // A size of zero is refused, not turned into an empty bitmap.
    EXPECT_FALSE(TQWin32PixelsToDIBV5(kPixels, 0, 2, 8, t_dib.Ref()));
}

TEST_F(Win32ClipboardLogic, ActionsAndEffectsKeepMoveWithMoveAndCopyWithCopy)
{
    // Engine actions are 1 for move, 2 for copy and 4 for link, whereas OLE numbers copy 1 and
    // move 2. Passing the bits through unconverted would swap the two.
    EXPECT_EQ(TQWin32EffectsOfActions(1), kTQWin32EffectMove);
    EXPECT_EQ(TQWin32EffectsOfActions(2), kTQWin32EffectCopy);
    EXPECT_EQ(TQWin32EffectsOfActions(7), kTQWin32EffectMove | kTQWin32EffectCopy | kTQWin32EffectLink);
    EXPECT_EQ(TQWin32ActionOfDropEffect(kTQWin32EffectCopy), 2u);
    // When several effects are set, move wins over copy.
    EXPECT_EQ(TQWin32ActionOfDropEffect(kTQWin32EffectMove | kTQWin32EffectCopy), 1u);
    EXPECT_EQ(TQWin32ActionOfDropEffect(kTQWin32EffectLink), 4u);
    EXPECT_EQ(TQWin32ActionOfDropEffect(0), 0u);

    struct Case
    {
        uint32_t action;
        uint32_t allowed;
        uint32_t over;
        uint32_t drop;
    };
    const uint32_t kAll = kTQWin32EffectMove | kTQWin32EffectCopy | kTQWin32EffectLink;
    // The effect shown while dragging is limited to what the source allows, but the one reported
    // at the drop follows the action. Link with only copy allowed therefore shows copy and drops
    // as link.
    const Case kCases[] = {
        {0, kAll, kTQWin32EffectNone, kTQWin32EffectNone},
        {1, kAll, kTQWin32EffectMove, kTQWin32EffectMove},
        // A move the source does not allow shows as copy.
        {1, kTQWin32EffectCopy, kTQWin32EffectCopy, kTQWin32EffectMove},
        {2, kAll, kTQWin32EffectCopy, kTQWin32EffectCopy},
        {4, kAll, kTQWin32EffectLink, kTQWin32EffectLink},
        {4, kTQWin32EffectCopy, kTQWin32EffectCopy, kTQWin32EffectLink},
        // Values the engine does not know leave the effect alone.
        {3, kTQWin32EffectLink, kTQWin32EffectLink, kTQWin32EffectLink},
    };
    for (const Case &c : kCases)
    {
        EXPECT_EQ(TQWin32DragOverEffect(c.action, c.allowed), c.over) << c.action << " " << c.allowed;
        EXPECT_EQ(TQWin32DropEffect(c.action, c.allowed), c.drop) << c.action << " " << c.allowed;
    }
}

TEST_F(Win32ClipboardLogic, KeyStatesGiveModifiersAndTheDragsNextStep)
{
    EXPECT_EQ(TQWin32ModifiersOfKeyState(0x04), 1u);
    EXPECT_EQ(TQWin32ModifiersOfKeyState(0x08), 2u);
    EXPECT_EQ(TQWin32ModifiersOfKeyState(0x20), 4u);
    // 0x2D is 0x20 + 0x08 + 0x04 + 0x01: the three keys add up to 7 and the mouse button bit adds
    // nothing.
    EXPECT_EQ(TQWin32ModifiersOfKeyState(0x2D), 7u);
    EXPECT_EQ(TQWin32ModifiersOfKeyState(0x01), 0u);
    // A true first argument cancels whatever the button does. Otherwise the drag goes on while bit
    // 0x01 is set and drops once it is clear.
    EXPECT_EQ(TQWin32ContinueDrag(false, 0x01), TQWin32DragStep::kContinue);
    EXPECT_EQ(TQWin32ContinueDrag(false, 0x00), TQWin32DragStep::kDrop);
    EXPECT_EQ(TQWin32ContinueDrag(true, 0x01), TQWin32DragStep::kCancel);
    EXPECT_EQ(TQWin32ContinueDrag(true, 0x00), TQWin32DragStep::kCancel);
}

}  // namespace
