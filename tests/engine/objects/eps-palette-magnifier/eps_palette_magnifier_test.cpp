// EPS objects, colour palettes and magnifiers without a display.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/eps-palette-magnifier/color-palette.h"
#include "engine/objects/eps-palette-magnifier/eps.h"
#include "engine/objects/eps-palette-magnifier/magnifier.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/object/object-record.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/variable.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

using Bytes = std::vector<uint8_t>;

// A screen of 96 pixels an inch both ways.
class ScreenDriver : public TQUIDriver
{
public:
    // 254 millimetres is ten inches, so 960 pixels across them make 96 to the inch. A PostScript
    // point is 1/72 inch, so one pixel is 0.75 point, the factor the scale tests below use.
    uint16_t getWidthMM() override { return 254; }
    uint16_t getHeightMM() override { return 254; }
    uint16_t getWidth() override { return 960; }
    uint16_t getHeight() override { return 960; }
    uint16_t getImageDepth() override { return depth; }
    uint16_t depth = 32;
};

// Adds to the card fixture what records and palettes need: a screen to measure by and a fixed byte
// order for streams. Both are globals, so TearDown puts them back before the base class takes its
// own state down.
class ObjectsFixture : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        // With the swap on, numbers in a record are stored high byte first. The test that forges a
        // size writes its four bytes in that order and depends on this setting.
        TQStreamByteSwap = true;
        g_ui_driver = &driver;
    }
    void TearDown() override
    {
        // The global points at a member of this fixture, so it must be cleared before the fixture
        // is destroyed.
        g_ui_driver = nullptr;
        TQStreamByteSwap = false;
        CardFixture::TearDown();
    }
    // Returns the whole record, tag byte first. The bytes are copied out because the memory handle
    // ends with this call. A failed save is reported with EXPECT, since ASSERT cannot be used in a
    // function that returns a value.
    static Bytes Save(TQControl &control, uint32_t version)
    {
        TQMemoryFileHandle t_handle;
        EXPECT_EQ(control.saveRecord(&t_handle, nullptr, false, version), 0u);
        const uint8_t *t_bytes = static_cast<const uint8_t *>(t_handle.getNativeHandle());
        return Bytes(t_bytes, t_bytes + t_handle.getSize());
    }
    // Skips the first byte, the record's tag, because loadRecord starts after it. The vector must
    // hold at least that byte: with an empty one the length would wrap to 0xFFFFFFFF.
    static uint32_t Load(TQControl &control, const Bytes &bytes, uint32_t version)
    {
        TQMemoryFileHandle t_handle(bytes.data() + 1, uint32_t(bytes.size() - 1));
        return control.loadRecord(&t_handle, version);
    }
    // The length is passed along, so text with zero bytes inside arrives whole. A failed ASSERT
    // here leaves only this helper; the calling test goes on.
    static void SetText(TQEPS &eps, const std::string &text)
    {
        ASSERT_TRUE(eps.setPostScript(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size())));
    }
    ScreenDriver driver;
};

// ---- EPS ----

TEST_F(ObjectsFixture, NewEPSIsTheHalfScaledLetterPage)
{
    TQEPS t_eps;
    EXPECT_EQ(t_eps.getXExtent(), 612);
    EXPECT_EQ(t_eps.getYExtent(), 792);
    EXPECT_EQ(t_eps.getCurrentPage(), 1);
    // The border shows by default: twice its width more.
    int32_t t_border = (t_eps.getFlags() & kTQObjectFlagShowBorder) != 0 ? 2 * t_eps.getBorderWidth() : 0;
    // 612 points are 816 pixels at 96 to the inch, and half of that is 408; 792 points give 1056
    // and 528 in the same way.
    EXPECT_EQ(t_eps.getRect().width, 408 + t_border);
    EXPECT_EQ(t_eps.getRect().height, 528 + t_border);
}

TEST_F(ObjectsFixture, StructuringComments)
{
    struct Case
    {
        const char *name;
        std::string text;
        int16_t x_offset, y_offset;
        uint16_t x_extent, y_extent, pages;
    };
    // Extents are the differences of the corners: 310 - 10 = 300 and 420 - 20 = 400. A box put off
    // to the end is taken from the trailer, a malformed one leaves the letter page at offset 0,
    // and keywords match in either case. Text without a page comment counts 0 pages.
    const Case t_cases[] = {
        {"box", "%!PS\n%%BoundingBox: 10 20 310 420\n", 10, 20, 300, 400, 0},
        {"atend", "%!PS\n%%BoundingBox: (atend)\n%%Page: 1 1\n%%Trailer\n%%BoundingBox: 0 0 100 50\n", 0, 0, 100, 50, 1},
        {"malformed", "%!PS\n%%BoundingBox: 10 20 x\n", 0, 0, 612, 792, 0},
        {"caseless, three pages", "%!PS\n%%boundingbox: 1 2 3 4\n%%Page: 1 1\nx\n%%Page: 2 2\n%%page: 3 3\n", 1, 2, 2,
         2, 3},
    };
    for (const Case &t_case : t_cases)
    {
        TQEPS t_eps;
        SetText(t_eps, t_case.text);
        EXPECT_EQ(t_eps.getXOffset(), t_case.x_offset) << t_case.name;
        EXPECT_EQ(t_eps.getYOffset(), t_case.y_offset) << t_case.name;
        EXPECT_EQ(t_eps.getXExtent(), t_case.x_extent) << t_case.name;
        EXPECT_EQ(t_eps.getYExtent(), t_case.y_extent) << t_case.name;
        EXPECT_EQ(t_eps.getPageCount(), t_case.pages) << t_case.name;
    }
    TQEPS t_pages;
    SetText(t_pages, "%!PS\n%%Page: 1 1\nA\n%%Page: 2 2\n");
    ASSERT_EQ(t_pages.getPageCount(), 2);
    // Offsets point at the page comment itself. The first line takes 5 bytes; the page comment of
    // 12 and the 2 bytes of "A" and its newline bring the second to 5 + 12 + 2 = 19.
    EXPECT_EQ(t_pages.getPageOffsets()[0], 5u);
    EXPECT_EQ(t_pages.getPageOffsets()[1], 19u);
}

TEST_F(ObjectsFixture, DOSHeaderAndPreviewAreTakenOut)
{
    std::string t_body = "%!PS\n%%BeginPreview: 1 1 1 1\nFF\n%%EndPreview\n%%BoundingBox: 0 0 72 72\n";
    // The explicit lengths keep the zero bytes, which would otherwise end the literal early. The
    // second group is the offset of the text, 32, low byte first whatever the stream swap says.
    std::string t_file = std::string("\xC5\xD0\xD3\xC6", 4) + std::string("\x20\0\0\0", 4);
    uint32_t t_length = uint32_t(t_body.size());
    // Only the low byte of the length is filled in, which is enough while the body stays under 256
    // bytes; it has 70 now.
    t_file += std::string(1, char(t_length & 255)) + std::string(3, '\0');
    // Zeros fill the header from 12 bytes up to the 32 its offset names. The tail lies past the
    // stated length, so it must not show up in the kept text.
    t_file += std::string(32 - t_file.size(), '\0') + t_body + "binary tail";
    TQEPS t_eps;
    SetText(t_eps, t_file);
    std::string t_kept(reinterpret_cast<const char *>(t_eps.getPostScript()), t_eps.getPostScriptSize());
    EXPECT_EQ(t_kept, "%!PS\n%%BoundingBox: 0 0 72 72\n");
    // A zero byte follows the text and is not counted in its size.
    EXPECT_EQ(t_eps.getPostScript()[t_eps.getPostScriptSize()], 0);
    EXPECT_EQ(t_eps.getXExtent(), 72);

    // An offset and length beyond the data keep what there is.
    std::string t_bad = std::string("\xC5\xD0\xD3\xC6", 4) + std::string("\xF0\xFF\xFF\xFF", 4) +
                        std::string("\xF0\xFF\xFF\xFF", 4) + "xyz";
    TQEPS t_short;
    SetText(t_short, t_bad);
    // Offset and length are both 0xFFFFFFF0 against 15 bytes of data, and their sum wraps in 32
    // bits to 0xFFFFFFE0, so a check on the sum alone could not be relied on. The offset is past
    // the end, which leaves nothing to keep.
    EXPECT_EQ(t_short.getPostScriptSize(), 0u);
}

TEST_F(ObjectsFixture, EPSRecordsRoundTripAndRefuseOversizedData)
{
    TQEPS t_eps;
    t_eps.setOwner(stack);
    SetText(t_eps, "%!PS\n%%BoundingBox: 10 20 310 420\n%%Page: 1 1\n%%Page: 2 2\n%%Page: 3 3\n");
    t_eps.setScales(0.5, 0.5);
    Bytes t_bytes = Save(t_eps, 8100);
    TQEPS t_read;
    t_read.setOwner(stack);
    ASSERT_EQ(Load(t_read, t_bytes, 8100), 0u);
    EXPECT_EQ(t_read.getPostScriptSize(), t_eps.getPostScriptSize());
    EXPECT_EQ(t_read.getPageCount(), 3);
    // A scale is stored in units of 1/65535. One half would be 32767.5 units, so it is kept as
    // 32767 and comes back slightly under 0.5.
    EXPECT_NEAR(t_read.getXScale(), 32767 / 65535.0, 1e-12);
    // Saving what was read must give the same bytes, which also covers the fields not compared one
    // by one above.
    EXPECT_EQ(Save(t_read, 8100), t_bytes);

    // A size larger than the rest of the record is refused before any
    // allocation; 0xFFFFFFFF would wrap size + 1 on 32 bits.
    TQEPS t_empty;
    t_empty.setOwner(stack);
    Bytes t_small = Save(t_empty, 8100);
    TQEPS t_probe;
    TQMemoryFileHandle t_handle(t_small.data() + 1, uint32_t(t_small.size() - 1));
    // Reading just the base object's part leaves the handle where the EPS part begins, which is
    // its four-byte text size. This finds the place without a fixed offset that would shift
    // whenever the object part changes.
    ASSERT_EQ(t_probe.TQObject::loadRecord(&t_handle, 8100), 0u);
    // The handle was opened one byte into the record, so the tag is added back to get an index
    // into the full vector.
    size_t t_size_at = size_t(t_handle.tell()) + 1;
    // The largest unsigned and signed values test for wrapping. The record's own size is the near
    // miss: it is too large only because the tag, the object part and the size field have already
    // used some of those bytes.
    for (uint32_t t_size : {0xFFFFFFFFu, 0x7FFFFFFFu, uint32_t(t_small.size())})
    {
        Bytes t_forged = t_small;
        t_forged[t_size_at] = uint8_t(t_size >> 24);
        t_forged[t_size_at + 1] = uint8_t(t_size >> 16);
        t_forged[t_size_at + 2] = uint8_t(t_size >> 8);
        t_forged[t_size_at + 3] = uint8_t(t_size);
        TQEPS t_refused;
        EXPECT_EQ(Load(t_refused, t_forged, 8100), 2u) << t_size;
    }
}

TEST_F(ObjectsFixture, EPSPreviewImageTravelsWithTheRecordAndTheCopy)
{
    TQEPS t_eps;
    t_eps.setOwner(stack);
    SetText(t_eps, "%!PS\n%%BoundingBox: 0 0 72 72\n%%Page: 1 1\n");
    TQImage *t_image = static_cast<TQImage *>(TQImageCreate());
    ASSERT_NE(t_image, nullptr);
    t_image->setName(TQNAME("thumb"));
    t_image->setRect(TQRectangle{0, 0, 24, 24});
    // The EPS object becomes the image's owner, so the test never deletes it. The pointer is kept
    // only to save the image by itself further down, while t_eps is still alive.
    t_eps.setPreview(t_image);
    EXPECT_EQ(t_image->getOwner(), &t_eps);
    Bytes t_bytes = Save(t_eps, 8100);

    TQEPS t_read;
    t_read.setOwner(stack);
    ASSERT_EQ(Load(t_read, t_bytes, 8100), 0u);
    ASSERT_NE(t_read.getPreview(), nullptr);
    EXPECT_EQ(t_read.getPreview()->getOwner(), &t_read);
    EXPECT_TRUE(TQNameIsEqualToCaseless(t_read.getPreview()->getName(), TQNAME("thumb")));
    // The page table follows the image's record.
    EXPECT_EQ(t_read.getPageCount(), 1);
    EXPECT_EQ(Save(t_read, 8100), t_bytes);

    TQEPS t_copy(t_read);
    ASSERT_NE(t_copy.getPreview(), nullptr);
    // The copy gets an image of its own rather than sharing one, and still saves to identical
    // bytes.
    EXPECT_NE(t_copy.getPreview(), t_read.getPreview());
    EXPECT_EQ(t_copy.getPreview()->getOwner(), &t_copy);
    t_copy.setOwner(stack);
    EXPECT_EQ(Save(t_copy, 8100), t_bytes);

    // The preview's record must be an image's; a cut one fails the load.
    Bytes t_alone = Save(*t_image, 8100);
    // The image's record sits unchanged inside the EPS record, so a search for its bytes finds
    // where it starts, and that first byte is its tag.
    auto t_at = std::search(t_bytes.begin(), t_bytes.end(), t_alone.begin(), t_alone.end());
    ASSERT_NE(t_at, t_bytes.end());
    Bytes t_forged = t_bytes;
    t_forged[size_t(t_at - t_bytes.begin())] = kTQRecordTagEPS;
    TQEPS t_refused;
    t_refused.setOwner(stack);
    EXPECT_EQ(Load(t_refused, t_forged, 8100), 2u);
    EXPECT_EQ(t_refused.getPreview(), nullptr);
    // Keeps the image's tag and seven bytes more, so the data runs out inside the nested record.
    // The check below accepts any non-zero status.
    Bytes t_cut(t_bytes.begin(), t_at + 8);
    TQEPS t_short;
    t_short.setOwner(stack);
    EXPECT_NE(Load(t_short, t_cut, 8100), 0u);
    EXPECT_EQ(t_short.getPreview(), nullptr);

    // Without the preview the flag goes too.
    t_read.setPreview(nullptr);
    TQEPS t_plain;
    t_plain.setOwner(stack);
    // A flag left set would make the load look for an image's record where the page table now
    // stands.
    ASSERT_EQ(Load(t_plain, Save(t_read, 8100), 8100), 0u);
    EXPECT_EQ(t_plain.getPreview(), nullptr);
}

// A huge scale is kept within 32 bits rather than wrapping.
TEST_F(ObjectsFixture, EPSScaleIsStoredWithinThirtyTwoBits)
{
    TQEPS t_eps;
    t_eps.setOwner(stack);
    t_eps.setScales(1e9, 1e9);
    Bytes t_bytes = Save(t_eps, 8100);
    TQEPS t_read;
    t_read.setOwner(stack);
    ASSERT_EQ(Load(t_read, t_bytes, 8100), 0u);
    // 1e9 times 65535 is about 6.6e13, far over the signed 32-bit limit. It is held at 2147483647,
    // which reads back as about 32768.5.
    EXPECT_NEAR(t_read.getXScale(), 2147483647.0 / 65535, 1e-6);
}

// A scale read from a record is written back as it was read: n / 65535
// times 65535 falls just short of n for many n, and truncating it lost a
// unit at every save.
TEST_F(ObjectsFixture, EPSScaleKeepsItsValueFromSaveToSave)
{
    // The values run from the smallest step through 65535, which is a scale of 1, to 1000003, a
    // scale of about 15.26.
    for (int32_t t_fixed : {1, 23920, 32767, 65535, 1000003})
    {
        TQEPS t_eps;
        t_eps.setOwner(stack);
        t_eps.setScales(t_fixed / 65535.0, t_fixed / 65535.0);
        Bytes t_bytes = Save(t_eps, 8100);
        TQEPS t_read;
        t_read.setOwner(stack);
        ASSERT_EQ(Load(t_read, t_bytes, 8100), 0u);
        // An exact comparison is right here: the same whole number divided by 65535.0 always gives
        // the same double.
        EXPECT_EQ(t_read.getXScale(), t_fixed / 65535.0) << t_fixed;
        EXPECT_EQ(Save(t_read, 8100), t_bytes) << t_fixed;
    }
}

TEST_F(ObjectsFixture, EPSScalesFollowTheSize)
{
    TQEPS t_eps;
    // Without a border the whole rectangle belongs to the page, so the expected scales need no
    // correction.
    t_eps.setFlag(false, kTQObjectFlagShowBorder);
    t_eps.setRect(TQRectangleMake(0, 0, 200, 100));
    // The rectangle is 150 by 75 points. The width would allow 150 / 612, about 0.245, and the
    // height 75 / 792, about 0.095; the smaller serves both axes, so the page keeps its shape and
    // fits.
    EXPECT_NEAR(t_eps.getXScale(), 100 * 0.75 / 792, 1e-9);
    EXPECT_EQ(t_eps.getYScale(), t_eps.getXScale());
    t_eps.setFlag(true, kTQEPSFlagScaleIndependently);
    // One pixel more in height makes this a different rectangle from the last. Each axis now
    // follows its own side: 150 / 612 across and 75.75 / 792 down.
    t_eps.setRect(TQRectangleMake(0, 0, 200, 101));
    EXPECT_NEAR(t_eps.getXScale(), 200 * 0.75 / 612, 1e-9);
    EXPECT_NEAR(t_eps.getYScale(), 101 * 0.75 / 792, 1e-9);
}

// ---- colour palettes ----

TEST_F(ObjectsFixture, PaletteGridsByDepth)
{
    struct Case
    {
        uint16_t depth;
        uint32_t rows, columns;
    };
    // Up to depth 8 the cells number two to the power of the depth, as with 8 by 8 = 64 for depth
    // 6. Depth 24 gets the same 256 cells as depth 8.
    const Case t_cases[] = {{1, 1, 2}, {2, 2, 2}, {4, 4, 4}, {6, 8, 8}, {8, 16, 16}, {24, 16, 16}};
    for (const Case &t_case : t_cases)
    {
        uint32_t t_rows = 0, t_columns = 0;
        TQColorPalette::getGrid(t_case.depth, t_rows, t_columns);
        EXPECT_EQ(t_rows, t_case.rows) << t_case.depth;
        EXPECT_EQ(t_columns, t_case.columns) << t_case.depth;
    }
}

TEST_F(ObjectsFixture, PaletteClickPicksTheCellUnderThePointer)
{
    TQCard *t_card = NewCard(stack, "card");
    TQColorPalette *t_palette = Place(new TQColorPalette, t_card, "palette");
    t_palette->setRect(TQRectangleMake(40, 20, 160, 160));
    // mouseDown takes only a button, so the pointer's place has to be set first.
    t_palette->setLastMouse(40 + 25, 20 + 12);
    ASSERT_TRUE(t_palette->mouseDown(1));
    // On the 32-bit screen the grid is 16 by 16, so cells are 10 pixels wide and high. The point
    // 25 across and 12 down lies in column 2 of row 1: 1 * 16 + 2 = 18.
    EXPECT_EQ(t_palette->getSelectedColor(), TQColorPalette::packedEntry(18));
    EXPECT_NE(log.find("palette:mouseDown|"), std::string::npos) << log;
    ASSERT_TRUE(t_palette->mouseUp(1, false));
    // The first release ended the press, so a second one has nothing to end and is not handled.
    EXPECT_FALSE(t_palette->mouseUp(1, false));
    TQColorPalette t_copy(*t_palette);
    // The selected colour does not travel with a copy, which starts again at 0.
    EXPECT_EQ(t_copy.getSelectedColor(), 0u);
}

// ---- magnifiers ----

TEST_F(ObjectsFixture, MagnifierWithoutImageDoesNothing)
{
    // This magnifier is neither placed on a card nor opened, and its handlers must still answer
    // false.
    TQMagnifier t_magnifier;
    EXPECT_FALSE(t_magnifier.mouseMove(1, 1));
    EXPECT_FALSE(t_magnifier.mouseDown(1));
    EXPECT_FALSE(t_magnifier.mouseUp(1, false));
    EXPECT_FALSE(t_magnifier.mouseDoubleDown(1));
    EXPECT_FALSE(t_magnifier.focusNext(true));
}

struct ImageLog
{
    int cursors = 0;
    int moves = 0;
    int ended = 0;
};
// The seam's entries are plain function pointers made from lambdas without captures, so their
// counts have to live outside the test. The test resets them before use.
ImageLog s_image;

TEST_F(ObjectsFixture, MagnifierForwardsAndTakesTheCursorOncePerEntry)
{
    // Static, because the seam is installed by address and has to outlast the calls made through
    // it. The first entry reports that an image is there; the null ones are left out of this test.
    static const TQMagnifierImageSeam s_seam = {
        [] { return true; },
        nullptr,
        [](int16_t, int16_t) {
            s_image.moves++;
            return true;
        },
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        [] { s_image.ended++; },
        [](TQObject *) { s_image.cursors++; },
    };
    s_image = ImageLog{};
    TQMagnifierSetImageSeam(&s_seam);
    TQCard *t_card = NewCard(stack, "card");
    TQMagnifier *t_first = Place(new TQMagnifier, t_card, "m1");
    TQMagnifier *t_second = Place(new TQMagnifier, t_card, "m2");
    t_first->open();
    EXPECT_EQ(TQCurrentMagnifier != nullptr ? TQCurrentMagnifier->get() : nullptr, t_first);
    EXPECT_TRUE(t_first->mouseMove(3, 4));
    EXPECT_TRUE(t_first->mouseMove(5, 6));
    // Two moves in a row count as one entry, so the cursor is taken once. Only mouseLeft makes the
    // next move count as a new entry, while all three moves are forwarded.
    EXPECT_EQ(s_image.cursors, 1);
    t_first->mouseLeft();
    EXPECT_TRUE(t_first->mouseMove(5, 6));
    EXPECT_EQ(s_image.cursors, 2);
    EXPECT_EQ(s_image.moves, 3);
    EXPECT_FALSE(t_first->mouseDown(1));
    t_second->open();
    EXPECT_EQ(TQCurrentMagnifier != nullptr ? TQCurrentMagnifier->get() : nullptr, t_second);
    t_first->close();
    // Closing the first magnifier clears the current one, although the second had taken that place
    // and is still open.
    EXPECT_EQ(TQCurrentMagnifier, nullptr);
    EXPECT_EQ(s_image.ended, 1);
    t_second->close();
    // The seam is global and would reach later tests. Only EXPECT is used above, so this line runs
    // even after a failed check.
    TQMagnifierSetImageSeam(nullptr);
}

// ---- a stack file of all three ----

Bytes ReadFile(const std::string &path)
{
    // A file that cannot be opened gives an empty vector, so a missing file shows up as a mismatch
    // in the caller's comparison.
    std::ifstream t_in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>());
}

// Adds a temporary folder and the result variable to the object fixture, with helpers that write
// and read stack files through root.
class DeviceStackFixture : public ObjectsFixture
{
protected:
    void SetUp() override
    {
        ObjectsFixture::SetUp();
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
        ASSERT_TRUE(testsupport::MakeTempFolder("device-stack", folder));
    }
    void TearDown() override
    {
        // TearDown runs even when an ASSERT in SetUp failed, so there may be no folder to remove.
        if (!folder.empty())
        {
            EXPECT_TRUE(testsupport::RemoveFolder(folder)) << folder;
        }
        TQresult->destroy();
        TQresult = nullptr;
        ObjectsFixture::TearDown();
    }
    uint32_t Write(TQStack *on, const std::string &path, uint32_t version)
    {
        TQStringRef t_path = MakeString(path.c_str());
        uint32_t t_status = root->writeStackFile(on, t_path, version);
        TQValueRelease(t_path);
        return t_status;
    }
    // Turns any failing status into null, so callers check only the pointer. A stack that was read
    // stays under root until destroyStack is called on it.
    TQStack *Read(const std::string &path)
    {
        TQStringRef t_path = MakeString(path.c_str());
        TQStack *t_read = nullptr;
        uint32_t t_status = root->loadStackFile(t_path, t_read);
        TQValueRelease(t_path);
        return t_status == 0 ? t_read : nullptr;
    }
    // A stack beside the fixture's main one (a main stack of the program is
    // never written): one card with an EPS object holding two pages and a
    // preview image, a colour palette and a magnifier.
    TQStack *DeviceStack()
    {
        TQStack *t_stack = NewStack("Devices");
        TQCard *t_card = NewCard(t_stack, "card");
        TQEPS *t_eps = Place(new TQEPS, t_card, "eps");
        t_eps->setName(TQNAME("Poster"));
        SetText(*t_eps, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 10 20 310 420\n%%Page: 1 1\nshowpage\n"
                        "%%Page: 2 2\nshowpage\n");
        TQImage *t_preview = static_cast<TQImage *>(TQImageCreate());
        t_preview->setName(TQNAME("thumb"));
        t_preview->setRect(TQRectangle{0, 0, 16, 16});
        t_eps->setPreview(t_preview);
        t_eps->setRect(TQRectangleMake(10, 10, 150, 200));
        // The ids are what ties the two sides together: the objects made here are destroyed before
        // the file is read, so the test looks up their successors by id. Each call overwrites the
        // ids of the one before.
        eps_id = t_eps->getId();
        TQColorPalette *t_palette = Place(new TQColorPalette, t_card, "palette");
        t_palette->setName(TQNAME("Colours"));
        t_palette->setRect(TQRectangleMake(170, 10, 160, 160));
        palette_id = t_palette->getId();
        TQMagnifier *t_magnifier = Place(new TQMagnifier, t_card, "magnifier");
        t_magnifier->setName(TQNAME("Loupe"));
        t_magnifier->setRect(TQRectangleMake(170, 180, 100, 80));
        magnifier_id = t_magnifier->getId();
        return t_stack;
    }

    std::string folder;
    uint32_t eps_id = 0;
    uint32_t palette_id = 0;
    uint32_t magnifier_id = 0;
};

// Written, read back and written again, the stack keeps its bytes at every
// version form the three records have; the file at 8100 is the stack-file
// seed the program's own tests open, so it must stay what the writer makes.
TEST_F(DeviceStackFixture, AStackOfTheThreeSavesReadsAndSavesByteExact)
{
    const char *t_seeds = getenv("RUNVANE_WRITE_DEVICE_STACK_SEEDS");
    for (uint32_t t_version : {2700u, 5500u, 7000u, 8100u})
    {
        TQStack *t_stack = DeviceStack();
        std::string t_first = folder + "/devices-" + std::to_string(t_version);
        ASSERT_EQ(Write(t_stack, t_first, t_version), 0u) << t_version;
        // The file holds a stack of the same name, so the written one goes before it is read back;
        // no two stacks called Devices stand under root at once.
        root->destroyStack(t_stack, true);
        Bytes t_bytes = ReadFile(t_first);

        TQStack *t_read = Read(t_first);
        ASSERT_NE(t_read, nullptr) << t_version;
        TQObject *t_object = t_read->findControlById(kTQObjectTypeEPS, eps_id);
        ASSERT_NE(t_object, nullptr) << t_version;
        TQEPS *t_eps = static_cast<TQEPS *>(t_object);
        EXPECT_EQ(t_eps->getPageCount(), 2);
        // From the bounding box, 310 - 10 = 300.
        EXPECT_EQ(t_eps->getXExtent(), 300);
        ASSERT_NE(t_eps->getPreview(), nullptr);
        EXPECT_TRUE(TQNameIsEqualToCaseless(t_eps->getPreview()->getName(), TQNAME("thumb")));
        EXPECT_NE(t_read->findControlById(kTQObjectTypeColorPalette, palette_id), nullptr) << t_version;
        EXPECT_NE(t_read->findControlById(kTQObjectTypeMagnifier, magnifier_id), nullptr) << t_version;
        std::string t_second = folder + "/again-" + std::to_string(t_version);
        ASSERT_EQ(Write(t_read, t_second, t_version), 0u) << t_version;
        EXPECT_EQ(ReadFile(t_second), t_bytes) << t_version;
        root->destroyStack(t_read, true);

        std::string t_seed = std::string(RUNVANE_SOURCE_DIR) + "/fuzz/corpus/stack_file_fuzz/devices-" +
                             std::to_string(t_version);
        // With the variable set, the seed is replaced before it is compared, so the check below
        // then shows only that the file was written. The corpus folder must already exist, as the
        // stream does not create it.
        if (t_seeds != nullptr)
        {
            std::ofstream t_out(t_seed, std::ios::binary | std::ios::trunc);
            // The stream closes at the end of this block, so the bytes are on file before the seed
            // is read again.
            t_out.write(reinterpret_cast<const char *>(t_bytes.data()), std::streamsize(t_bytes.size()));
        }
        // Catches what the round trip cannot: a change in the writer alters both written files
        // alike, but not the stored seed.
        EXPECT_EQ(ReadFile(t_seed), t_bytes) << t_seed;
    }
}

}  // namespace
