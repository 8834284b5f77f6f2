// Interface global properties and the value types they share: timing,
// cursors, locks, stack-file versions, backdrops, named colours, tab stops
// and screen rectangles.

#include "engine/exec/global-settings.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/redraw.h"
#include "engine/runtime/script-state.h"
#include "foundation/memory.h"
#include "tests/engine/syntax/global_property_access.h"
#include "tests/support/redraw_counter.h"

#include <cstring>
#include <vector>

namespace
{

// Sets and reads interface properties by numeric id through Get and Set, comparing the text a
// script would see and, in places, the engine global behind it. A refused Set returns false, and
// the test then reads the error code with Codes. The InterfaceProperties fixture sets up the
// interface globals around its tests, while the plain tests call the value functions directly with
// their own TQExecContext and release what they get back. Several tests change process-wide state
// such as the tool, the UI driver or the dispatch root, and put it back before they end.
constexpr uint32_t kIdleRate = 46;
constexpr uint32_t kIdleTicks = 47;
constexpr uint32_t kCursor = 21;
constexpr uint32_t kDefaultCursor = 22;
constexpr uint32_t kLockScreen = 35;
constexpr uint32_t kStackFileVersion = 143;
constexpr uint32_t kBackdrop = 133;
constexpr uint32_t kHiliteColor = 241;
constexpr uint32_t kLinkColor = 174;
constexpr uint32_t kJpegQuality = 164;
constexpr uint32_t kTool = 147;

// Interface globals are built after the base fixture and finalized before it, so they live inside
// its lifetime. The lock count is zeroed on both sides, so a test that ends with the screen locked
// cannot affect the next one.
class InterfaceProperties : public GlobalPropertyFixture
{
protected:
    void SetUp() override
    {
        GlobalPropertyFixture::SetUp();
        TQInterfaceInitializeGlobals();
        g_screen_lock_count = 0;
    }
    void TearDown() override
    {
        TQInterfaceFinalizeGlobals();
        g_screen_lock_count = 0;
        GlobalPropertyFixture::TearDown();
    }
};

// The two idle properties share one value, held in milliseconds and converted at 60 ticks a second
// with the fraction dropped. A rate of 200 gives 200 * 60 / 1000 = 12 ticks, and 1 tick gives 1000
// / 60 = 16. Setting 0 ticks would give a rate of 0, so the rate is raised to 1, which reads back
// as 0 ticks.
TEST_F(InterfaceProperties, TimingValuesKeepTheirFloorsAndIdleTicksFollowsIdleRate)
{
    EXPECT_EQ(Get(kIdleRate), "200");
    EXPECT_EQ(Get(kIdleTicks), "12");
    EXPECT_TRUE(Set(kIdleTicks, "1"));
    EXPECT_EQ(Get(kIdleRate), "16");
    EXPECT_TRUE(Set(kIdleTicks, "0"));
    EXPECT_EQ(Get(kIdleRate), "1");
    EXPECT_EQ(Get(kIdleTicks), "0");

    // idlerate, blinkrate, repeatrate and syncrate never hold 0.
    for (uint32_t t_id : {46u, 49u, 51u, 54u})
    {
        EXPECT_TRUE(Set(t_id, "0")) << t_id;
        EXPECT_EQ(Get(t_id), "1") << t_id;
    }
    // The others take 0 as it is.
    EXPECT_TRUE(Set(52, "0"));
    EXPECT_EQ(Get(52), "0");

    // A quality above the range is clamped and the Set still succeeds, unlike the 16-bit overflow
    // below, which is an error.
    EXPECT_TRUE(Set(kJpegQuality, "150"));
    EXPECT_EQ(Get(kJpegQuality), "100");
    // The unsigned 16-bit type refuses what does not fit.
    EXPECT_FALSE(Set(kIdleRate, "70000"));
    EXPECT_EQ(Codes(), "453");
}

// Id 6 is not stored as given: the first Set reads back as 16 and the next as 17, so setting it
// again moves the busy cursor on. Ordinary ids such as 4 read back unchanged.
TEST_F(InterfaceProperties, TheBusyCursorTurnsAndUnknownImagesFail)
{
    EXPECT_EQ(Get(kCursor), "0");
    EXPECT_TRUE(Set(kCursor, "6"));
    EXPECT_EQ(Get(kCursor), "16");
    EXPECT_TRUE(Set(kCursor, "6"));
    EXPECT_EQ(Get(kCursor), "17");
    EXPECT_TRUE(Set(kCursor, "4"));
    EXPECT_EQ(Get(kCursor), "4");
    // No image answers for ids above the engine's own; 29 falls back.
    EXPECT_TRUE(Set(kCursor, "29"));
    EXPECT_EQ(Get(kCursor), "29");
    // A refused cursor leaves the previous id, 29, in place.
    EXPECT_FALSE(Set(kCursor, "1234"));
    EXPECT_EQ(Codes(), "451");
    EXPECT_EQ(Get(kCursor), "29");
    EXPECT_TRUE(Set(kCursor, ""));
    EXPECT_EQ(Get(kCursor), "0");

    // The default cursor keeps the id even when no image answers.
    EXPECT_FALSE(Set(kDefaultCursor, "500"));
    EXPECT_EQ(Codes(), "451");
    EXPECT_EQ(Get(kDefaultCursor), "500");
}

// Two locks need two unlocks: after true, true, false the count is still 1 and the property reads
// true. The last, unmatched unlock succeeds but must stop at 0, or later locks and unlocks would
// no longer balance.
TEST_F(InterfaceProperties, TheScreenLockCounts)
{
    EXPECT_EQ(Get(kLockScreen), "false");
    EXPECT_TRUE(Set(kLockScreen, "true"));
    EXPECT_TRUE(Set(kLockScreen, "true"));
    EXPECT_TRUE(Set(kLockScreen, "false"));
    EXPECT_EQ(Get(kLockScreen), "true");
    EXPECT_TRUE(Set(kLockScreen, "false"));
    EXPECT_EQ(Get(kLockScreen), "false");
    EXPECT_TRUE(Set(kLockScreen, "false"));
    EXPECT_EQ(g_screen_lock_count, 0);
}

TEST_F(InterfaceProperties, StackFileVersions)
{
    struct Case
    {
        const char *text;
        const char *read;  // null: refused with 632
    };
    // Accepted versions here run from 2.4 to 8.1, and 8.1.1 is already too new. A third part of
    // zero is dropped on reading, so 8.1.0 comes back as 8.1. A major number alone, empty text and
    // letters are refused.
    const Case t_cases[] = {
        {"7.0", "7.0"},   {"5.5", "5.5"}, {"2.7.2", "2.7.2"}, {"8.1", "8.1"}, {"8.1.0", "8.1"},
        {"8.0.9", "8.0.9"}, {"2.4", "2.4"}, {"1.0", nullptr}, {"8.2", nullptr}, {"8.1.1", nullptr},
        {"9.0", nullptr}, {"7", nullptr},  {"", nullptr},     {"x.y", nullptr},
    };
    for (const Case &t_case : t_cases)
    {
        // Starting each case from 8.1 makes a refused value visible: the property must still read
        // 8.1 afterwards.
        ASSERT_TRUE(Set(kStackFileVersion, "8.1"));
        EXPECT_EQ(Set(kStackFileVersion, t_case.text), t_case.read != nullptr) << t_case.text;
        EXPECT_EQ(Codes(), t_case.read != nullptr ? "" : "632") << t_case.text;
        EXPECT_EQ(Get(kStackFileVersion), t_case.read != nullptr ? t_case.read : "8.1") << t_case.text;
    }
    // The version is packed into one decimal number, major * 1000 + minor * 100 + revision * 10.
    // So 2.7.2 becomes 2000 + 700 + 20 = 2720, and 8.0.9 becomes 8000 + 90 = 8090.
    ASSERT_TRUE(Set(kStackFileVersion, "2.7.2"));
    EXPECT_EQ(g_stackfileversion, 2720u);
    ASSERT_TRUE(Set(kStackFileVersion, "8.0.9"));
    EXPECT_EQ(g_stackfileversion, 8090u);
}

TEST_F(InterfaceProperties, Backdrops)
{
    struct Case
    {
        const char *text;
        const char *read;
        uint32_t kind;
        uint32_t pattern;
    };
    // Built-in patterns are stored 136 above the number a script uses: 5 is kept as 5 + 136 = 141,
    // and a stored 200 reads back as 200 - 136 = 64. An id of 400 lies outside that range and
    // reads back unchanged. Both 0 and the empty text mean no backdrop.
    const Case t_cases[] = {
        {"red", "red", kTQBackdropColor, 0},
        {"none", "none", kTQBackdropNone, 0},
        {"5", "5", kTQBackdropPattern, 141},
        {"NONE", "none", kTQBackdropNone, 0},
        // Image ids are stored as given; those in the built-in range read
        // back as built-in patterns.
        {"200", "64", kTQBackdropPattern, 200},
        {"400", "400", kTQBackdropPattern, 400},
        {"", "none", kTQBackdropNone, 0},
        {"10,20,30", "10,20,30", kTQBackdropColor, 0},
        {"0", "none", kTQBackdropNone, 0},
    };
    // The cases run on one global without a reset, so each must replace the kind its predecessor
    // left, as when NONE follows a pattern.
    for (const Case &t_case : t_cases)
    {
        EXPECT_TRUE(Set(kBackdrop, t_case.text)) << t_case.text;
        EXPECT_EQ(Get(kBackdrop), t_case.read) << t_case.text;
        EXPECT_EQ(g_backdrop.kind, t_case.kind) << t_case.text;
        // For the other kinds the pattern column is only a filler and is not compared.
        if (t_case.kind == kTQBackdropPattern)
        {
            EXPECT_EQ(g_backdrop.pattern, t_case.pattern) << t_case.text;
        }
    }
    EXPECT_FALSE(Set(kBackdrop, "no such colour"));
    EXPECT_EQ(Codes(), "415");
    // The last table case left none, and the refused colour must not disturb it.
    EXPECT_EQ(Get(kBackdrop), "none");
}

// A colour given by name reads back in the script's own spelling, while one given as numbers is
// formatted from its channels.
TEST_F(InterfaceProperties, NamedColoursKeepTheNameTheScriptGave)
{
    EXPECT_EQ(Get(kHiliteColor), "0,0,128");
    EXPECT_EQ(Get(kLinkColor), "0,0,239");
    EXPECT_TRUE(Set(kHiliteColor, "Red"));
    EXPECT_EQ(Get(kHiliteColor), "Red");
    // Channels hold 16 bits, so full red is 0xFFFF and not 255.
    EXPECT_EQ(g_hilitecolor.red, 0xFFFF);
    EXPECT_TRUE(Set(kHiliteColor, "255,128,0"));
    EXPECT_EQ(Get(kHiliteColor), "255,128,0");
    EXPECT_FALSE(Set(kHiliteColor, "nonsense colour"));
    EXPECT_EQ(Codes(), "415");
    EXPECT_EQ(Get(kHiliteColor), "255,128,0");
    // All spellings share the property.
    EXPECT_TRUE(Set(kHiliteColor, "blue"));
    const TQPropertyInfo *t_row = TQGlobalPropertyFind(kHiliteColor, false, false);
    // Comparing addresses proves that the property row uses the one shared named-colour type and
    // not merely a similar one.
    EXPECT_EQ(static_cast<const TQCustomPropertyType *>(t_row->type_info), &kTQInterfaceNamedColorType);

    // The counter is created after the hilite changes, so the single reset it sees belongs to the
    // link colour.
    RedrawCounter t_stacks;
    EXPECT_TRUE(Set(kLinkColor, "green"));
    EXPECT_EQ(t_stacks.resets(), 1u);
}

TEST(NamedColor, FormatAndEquality)
{
    TQExecContext t_ctxt;
    TQNamedColor t_named;
    // The name and the channels disagree on purpose: black channels under the name Red show that
    // formatting prefers the name.
    TQNamedColorMake(TQColor{0, 0, 0}, TQSTR("Red"), t_named);
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQNamedColorFormat(t_ctxt, t_named, t_text));
    EXPECT_EQ(GlobalText(t_text), "Red");
    TQValueRelease(t_text);

    TQNamedColor t_plain;
    // Only the high byte of a channel is printed: 0xFFFF gives 255 and 0x8080 gives 128.
    TQNamedColorMake(TQColor{0xFFFF, 0x8080, 0}, nullptr, t_plain);
    ASSERT_TRUE(TQNamedColorFormat(t_ctxt, t_plain, t_text));
    EXPECT_EQ(GlobalText(t_text), "255,128,0");
    TQValueRelease(t_text);

    // Two named colours are equal when their names match without regard to case, whatever the
    // channels hold. A named and an unnamed colour differ even with the same channels, and two
    // unnamed ones are compared by channels.
    TQNamedColor t_upper;
    TQNamedColorMake(TQColor{1, 2, 3}, TQSTR("RED"), t_upper);
    TQNamedColor t_same_channels;
    TQNamedColorMake(TQColor{0xFFFF, 0x8080, 0}, nullptr, t_same_channels);
    TQNamedColor t_red_channels;
    TQNamedColorMake(TQColor{0, 0, 0}, nullptr, t_red_channels);
    EXPECT_TRUE(TQNamedColorIsEqual(t_named, t_upper));
    EXPECT_FALSE(TQNamedColorIsEqual(t_named, t_red_channels));
    EXPECT_TRUE(TQNamedColorIsEqual(t_plain, t_same_channels));
    // The list holds pointers so that the colours themselves are freed, not copies of them.
    for (TQNamedColor *t_color : {&t_named, &t_plain, &t_upper, &t_same_channels, &t_red_channels})
        TQNamedColorFree(*t_color);

    TQNamedColor t_parsed;
    // The empty name, which the setters take for no colour: not black.
    ASSERT_TRUE(TQExecParseColor(t_ctxt, kTQEmptyString, t_parsed));
    // A null name means that the colour is given by its channels, so an empty but non-null name is
    // what tells no colour from black.
    ASSERT_NE(t_parsed.name, nullptr);
    EXPECT_TRUE(TQStringIsEmpty(t_parsed.name));
    TQNamedColorFree(t_parsed);
}

TEST(TabStops, PositionsAndWidths)
{
    TQExecContext t_ctxt;
    struct Case
    {
        bool widths;
        std::vector<uint32_t> numbers;
        std::vector<uint16_t> stops;
    };
    // With widths false the numbers are positions, but one smaller than the stop before it is
    // added to that stop: 10, 5, 30 gives 10, 10 + 5 = 15, then 30. An equal number is kept as it
    // is. With widths true the stops are running sums, 10, 15, 45, and they wrap at 16 bits, so
    // 65535 + 1 becomes 0.
    const Case t_cases[] = {
        {false, {10, 5, 30}, {10, 15, 30}},
        {true, {10, 5, 30}, {10, 15, 45}},
        {false, {}, {}},
        {false, {100, 100}, {100, 100}},
        {true, {65535, 1}, {65535, 0}},
    };
    for (const Case &t_case : t_cases)
    {
        uint16_t *t_stops = nullptr;
        uindex_t t_count = 0;
        ASSERT_TRUE(TQInterfaceMakeTabStops(t_ctxt, t_case.widths, t_case.numbers.data(),
                                            uindex_t(t_case.numbers.size()), t_stops, t_count));
        EXPECT_EQ(std::vector<uint16_t>(t_stops, t_stops + t_count), t_case.stops);
        // The caller owns the array. An empty list may yield no array at all, which still forms a
        // valid empty range above.
        if (t_stops != nullptr)
            TQMemoryDeallocate(t_stops);
    }
    // A single number that does not fit 16 bits fails the whole call, even though the 10 before it
    // is valid.
    const uint32_t t_too_wide[] = {10, 65536};
    uint16_t *t_stops = nullptr;
    // The count starts at 7 so that the 0 expected below proves the failing call resets its
    // outputs.
    uindex_t t_count = 7;
    EXPECT_FALSE(TQInterfaceMakeTabStops(t_ctxt, false, t_too_wide, 2, t_stops, t_count));
    EXPECT_EQ(t_stops, nullptr);
    EXPECT_EQ(t_count, 0u);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
}

// A driver with two screens.
class TwoScreens : public TQUIDriver
{
public:
    bool getDisplayList(bool, TQDisplay *&r_displays, uindex_t &r_count) override
    {
        if (!TQMemoryAllocate(2 * sizeof(TQDisplay), r_displays))
            return false;
        // The second rectangle is the working area: the first screen loses 24 at the top, leaving
        // 768 - 24 = 744, and the second loses 40 at the bottom. The second screen begins at x
        // 1024, right beside the first.
        r_displays[0] = TQDisplay{0, TQRectangle{0, 0, 1024, 768}, TQRectangle{0, 24, 1024, 744}, 1.0f};
        r_displays[1] = TQDisplay{1, TQRectangle{1024, 0, 800, 600}, TQRectangle{1024, 0, 800, 560}, 1.0f};
        r_count = 2;
        return true;
    }
};

TEST(ScreenRects, FirstDisplayAndEveryDisplay)
{
    TQExecContext t_ctxt;
    TQRectangle t_rect;
    // The driver is a global shared by every test in the process, so it is saved here and restored
    // at the end.
    TQUIDriver *t_old = g_ui_driver;
    g_ui_driver = nullptr;
    // Without a driver the queries still write their outputs: an empty rectangle, and an empty
    // string that must be released.
    TQInterfaceGetScreenRect(t_ctxt, true, false, t_rect);
    EXPECT_EQ(t_rect.width, 0);
    TQStringRef t_text = nullptr;
    TQInterfaceGetScreenRects(t_ctxt, false, false, t_text);
    ASSERT_NE(t_text, nullptr);
    EXPECT_EQ(GlobalText(t_text), "");
    TQValueRelease(t_text);

    TwoScreens t_driver;
    g_ui_driver = &t_driver;
    TQInterfaceGetScreenRect(t_ctxt, true, false, t_rect);
    EXPECT_EQ(t_rect.y, 24);
    EXPECT_EQ(t_rect.height, 744);
    TQInterfaceGetScreenRect(t_ctxt, false, false, t_rect);
    EXPECT_EQ(t_rect.height, 768);
    // The text form gives left, top, right and bottom, not sizes: the second screen ends at 1024 +
    // 800 = 1824. Displays are separated by a newline, with none after the last.
    TQInterfaceGetScreenRects(t_ctxt, false, false, t_text);
    EXPECT_EQ(GlobalText(t_text), "0,0,1024,768\n1024,0,1824,600");
    TQValueRelease(t_text);
    TQInterfaceGetScreenRects(t_ctxt, true, false, t_text);
    EXPECT_EQ(GlobalText(t_text), "0,24,1024,768\n1024,0,1824,560");
    TQValueRelease(t_text);
    // The display list is cleared while the local driver still exists and before the global stops
    // pointing at it.
    t_driver.clearDisplays();
    g_ui_driver = t_old;
}

TEST_F(InterfaceProperties, LocksToolsAndLookAndFeel)
{
    EXPECT_TRUE(Set(32, "true"));
    EXPECT_TRUE(g_lockmessages);
    EXPECT_EQ(Get(32), "true");
    EXPECT_TRUE(Set(32, "false"));

    EXPECT_EQ(Get(kTool), "browse tool");
    // The tool is written straight to the global, so only the number-to-name lookup is under test,
    // and it has to be put back by hand.
    g_tool = 19;
    EXPECT_EQ(Get(kTool), "regular polygon tool");
    g_tool = kTQToolBrowse;

    EXPECT_EQ(Get(127), "Motif");
    // Look names match without regard to case and read back in the engine's own spelling.
    EXPECT_TRUE(Set(127, "windows 95"));
    EXPECT_EQ(Get(127), "Windows 95");
    // The native look needs a theme, which a headless engine has not.
    EXPECT_TRUE(Set(127, "Appearance Manager"));
    EXPECT_EQ(Get(127), "Windows 95");
    EXPECT_FALSE(Set(127, "Aqua"));
    EXPECT_EQ(Codes(), "855");

    EXPECT_TRUE(Set(172, "surround"));
    EXPECT_EQ(Get(172), "surround");
    EXPECT_EQ(Get(162), "");
    EXPECT_TRUE(Set(162, ""));
    EXPECT_EQ(Get(330), "");
    EXPECT_EQ(Get(196), "foreground");
}

TEST_F(InterfaceProperties, TheDefaultStackIsFoundByName)
{
    // The pool is set up before any object exists and finalized only after the stack and the root
    // are gone.
    ASSERT_TRUE(TQDeletionPoolInitialize());
    TQDispatch *t_root = TQDispatch::create();
    ASSERT_NE(t_root, nullptr);
    g_dispatch = t_root;
    TQStack *t_stack = new TQStack;
    t_stack->setName(TQNAME("Trainer"));
    t_stack->setOwner(t_root);
    t_root->appendStack(t_stack);

    EXPECT_EQ(Get(26), "");
    // The name is matched without regard to case, and reading gives the stack's own spelling.
    EXPECT_TRUE(Set(26, "trainer"));
    EXPECT_EQ(Get(26), "Trainer");
    // The chosen stack is held through an object handle, not a bare pointer.
    ASSERT_NE(g_chosen_default_stack, nullptr);
    EXPECT_EQ(g_chosen_default_stack->get(), t_stack);
    EXPECT_FALSE(Set(26, "Nowhere"));
    EXPECT_EQ(Codes(), "454");
    EXPECT_EQ(Get(26), "Trainer");
    // No card has been visited.
    EXPECT_EQ(Get(330), "");
    EXPECT_EQ(Get(331), "");

    // Both globals hold handles that would outlive this test. They are released and nulled before
    // the stack is deleted, so that later tests start with no default stack.
    for (TQObjectHandle **t_handle : {&g_default_stack, &g_chosen_default_stack})
    {
        if (*t_handle != nullptr)
            (*t_handle)->release();
        *t_handle = nullptr;
    }
    // The stack leaves the root's list before it is deleted, and the global is cleared before the
    // root is destroyed, so neither is left pointing at a dead object.
    t_root->removeStack(t_stack);
    delete t_stack;
    g_dispatch = nullptr;
    t_root->destroy();
    TQDeletionPoolFinalize();
}

}  // namespace
