// The screen, key, mouse and stack-list functions against a UI driver that
// answers known values, and the geometry functions on a stack built in code.

#include "engine/exec/interface-functions.h"
#include "engine/exec/object-geometry.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/object-text.h"
#include "engine/script/error-list.h"
#include "engine/syntax/object-chunks.h"
#include "tests/engine/objects/card-fixture.h"

#include "foundation/list.h"
#include "foundation/memory.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string Text(TQValueRef value)
{
    if (value == nullptr)
        return "<null>";
    std::string t_text = NativeText(TQValueGetTypeCode(value) == kTQValueTypeCodeName
                                        ? TQNameGetString(static_cast<TQNameRef>(value))
                                        : static_cast<TQStringRef>(value));
    TQValueRelease(value);
    return t_text;
}

// A driver with two screens, a 24-bit display and whatever keys, buttons and
// pointer position the test sets.
class KnownDriver : public TQUIDriver
{
public:
    ~KnownDriver() override { clearDisplays(); }
    TQNameRef getDisplayName() override { return TQNAME(":1"); }
    uint16_t getDepth() override { return 24; }
    bool getDisplayList(bool, TQDisplay *&r_displays, uindex_t &r_count) override
    {
        if (!TQMemoryAllocate(2 * sizeof(TQDisplay), r_displays))
            return false;
        r_displays[0] = TQDisplay{0, TQRectangle{0, 0, 1024, 767}, TQRectangle{0, 24, 1024, 743}, 1.0f};
        r_displays[1] = TQDisplay{1, TQRectangle{1024, 0, 800, 600}, TQRectangle{1024, 0, 800, 560}, 1.0f};
        r_count = 2;
        return true;
    }
    void queryMouse(int16_t &r_x, int16_t &r_y) override
    {
        r_x = mouse_x;
        r_y = mouse_y;
    }
    uint16_t queryModifiers() override { return modifiers; }
    bool getMouseButtonState(uint16_t button, bool &r_aborted) override
    {
        r_aborted = aborted;
        return button == down_button;
    }
    bool getMouseClick(uint16_t, bool &r_aborted) override
    {
        r_aborted = aborted;
        return clicked;
    }
    void flushEvents(uint32_t kind) override { flushed = int32_t(kind); }
    bool getKeysDown(TQListRef &r_keys) override
    {
        return TQListCreateMutableWithDelimiterChar(',', r_keys) && TQListAppendFormat(r_keys, "%d", 65) &&
               TQListAppendFormat(r_keys, "%d", 65505);
    }

    TQImageBitmap *snapshot(TQRectangle rect, TQWindowId) override
    {
        snapshot_rect = rect;
        TQImageBitmap *t_bitmap = nullptr;
        if (!has_screen || !TQImageBitmapCreate(1, 1, t_bitmap))
            return nullptr;
        t_bitmap->pixels[0] = 0xFF10207Fu;
        return t_bitmap;
    }

    bool has_screen = false;
    TQRectangle snapshot_rect{-1, -1, 0, 0};
    uint16_t modifiers = 0;
    uint16_t down_button = 0;
    bool aborted = false;
    bool clicked = false;
    int16_t mouse_x = 0;
    int16_t mouse_y = 0;
    int32_t flushed = -1;
};

class InterfaceFunctions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        m_saved = g_ui_driver;
        g_ui_driver = &driver;
    }
    void TearDown() override
    {
        g_ui_driver = m_saved;
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = nullptr;
    }

    KnownDriver driver;
    TQExecContext ctxt;

private:
    TQUIDriver *m_saved = nullptr;
};

// The pixel under the pointer, or black when the screen gives none.
TEST_F(InterfaceFunctions, MouseColorReadsThePixelUnderThePointer)
{
    driver.mouse_x = 130;
    driver.mouse_y = 80;
    TQColor t_colour{1, 1, 1};
    TQInterfaceEvalMouseColor(ctxt, t_colour);
    EXPECT_EQ(t_colour.red + t_colour.green + t_colour.blue, 0);
    driver.has_screen = true;
    TQInterfaceEvalMouseColor(ctxt, t_colour);
    EXPECT_EQ(t_colour.red, 0x1010);
    EXPECT_EQ(t_colour.green, 0x2020);
    EXPECT_EQ(t_colour.blue, 0x7F7F);
    EXPECT_EQ(driver.snapshot_rect.x, 130);
    EXPECT_EQ(driver.snapshot_rect.y, 80);
    EXPECT_EQ(driver.snapshot_rect.width, 1);
    EXPECT_EQ(driver.snapshot_rect.height, 1);
    EXPECT_FALSE(ctxt.isFailed());
}

TEST_F(InterfaceFunctions, KeysFromTheDriverAndFromTheEvent)
{
    typedef void (*KeyFunction)(TQExecContext &, TQNameRef &);
    const struct
    {
        KeyFunction function;
        KeyFunction event_function;
        uint32_t state;
        const char *name;
    } t_cases[] = {
        {TQInterfaceEvalShiftKey, TQInterfaceEvalEventShiftKey, 1, "shift"},
        {TQInterfaceEvalCommandKey, TQInterfaceEvalEventCommandKey, 2, "command"},
        // One bit serves the command and control keys.
        {TQInterfaceEvalControlKey, TQInterfaceEvalEventControlKey, 2, "control"},
        {TQInterfaceEvalOptionKey, TQInterfaceEvalEventOptionKey, 4, "option"},
        {TQInterfaceEvalCapsLockKey, TQInterfaceEvalEventCapsLockKey, 128, "caps lock"},
    };
    uint32_t t_saved_event = g_modifier_state;
    for (const auto &t_case : t_cases)
    {
        for (uint32_t t_word : {0u, t_case.state, 0xFFu & ~t_case.state})
        {
            const char *t_expected = (t_word & t_case.state) != 0 ? "down" : "up";
            driver.modifiers = uint16_t(t_word);
            g_modifier_state = 0;
            TQNameRef t_name = nullptr;
            t_case.function(ctxt, t_name);
            EXPECT_EQ(Text(t_name), t_expected) << t_case.name << " " << t_word;
            driver.modifiers = 0;
            g_modifier_state = t_word;
            t_case.event_function(ctxt, t_name);
            EXPECT_EQ(Text(t_name), t_expected) << "event " << t_case.name << " " << t_word;
        }
    }
    g_modifier_state = t_saved_event;
    TQStringRef t_keys = nullptr;
    TQInterfaceEvalKeysDown(ctxt, t_keys);
    EXPECT_EQ(Text(t_keys), "65,65505");
    EXPECT_FALSE(ctxt.isFailed());
}

TEST_F(InterfaceFunctions, ScreenFromTheDisplayList)
{
    double t_colors = 0;
    TQInterfaceEvalScreenColors(ctxt, t_colors);
    EXPECT_EQ(t_colors, 16777216.0);
    int32_t t_depth = 0;
    TQInterfaceEvalScreenDepth(ctxt, t_depth);
    EXPECT_EQ(t_depth, 24);
    TQNameRef t_name = nullptr;
    TQInterfaceEvalScreenName(ctxt, t_name);
    EXPECT_EQ(Text(t_name), ":1");

    const struct
    {
        void (*function)(TQExecContext &, TQStringRef &);
        const char *text;
    } t_cases[] = {
        {[](TQExecContext &c, TQStringRef &r) { TQInterfaceEvalScreenRect(c, false, r); }, "0,0,1024,767"},
        {[](TQExecContext &c, TQStringRef &r) { TQInterfaceEvalScreenRect(c, true, r); },
         "0,0,1024,767\n1024,0,1824,600"},
        // Integer halves of the first viewport.
        {TQInterfaceEvalScreenLoc, "512,383"},
    };
    for (const auto &t_case : t_cases)
    {
        TQStringRef t_text = nullptr;
        t_case.function(ctxt, t_text);
        EXPECT_EQ(Text(t_text), t_case.text);
    }
    EXPECT_FALSE(ctxt.isFailed());
}

// Without a driver of its own the engine answers as the headless driver does.
TEST_F(InterfaceFunctions, TheHeadlessDriversDefaults)
{
    TQUIDriver t_headless;
    g_ui_driver = &t_headless;
    TQNameRef t_name = nullptr;
    TQInterfaceEvalMouse(ctxt, 1, t_name);
    EXPECT_EQ(Text(t_name), "up");
    TQInterfaceEvalShiftKey(ctxt, t_name);
    EXPECT_EQ(Text(t_name), "up");
    bool t_click = true;
    TQInterfaceEvalMouseClick(ctxt, t_click);
    EXPECT_FALSE(t_click);
    double t_colors = 0;
    TQInterfaceEvalScreenColors(ctxt, t_colors);
    EXPECT_EQ(t_colors, 1.0);
    for (auto t_function : {+[](TQExecContext &c, TQStringRef &r) { TQInterfaceEvalScreenRect(c, false, r); },
                            +[](TQExecContext &c, TQStringRef &r) { TQInterfaceEvalScreenLoc(c, r); },
                            +[](TQExecContext &c, TQStringRef &r) { TQInterfaceEvalMouseLoc(c, r); }})
    {
        TQStringRef t_text = nullptr;
        t_function(ctxt, t_text);
        std::string t_value = Text(t_text);
        EXPECT_TRUE(t_value == "0,0,0,0" || t_value == "0,0") << t_value;
    }
    EXPECT_FALSE(ctxt.isFailed());
    t_headless.clearDisplays();
    g_ui_driver = &driver;
}

TEST_F(InterfaceFunctions, MouseButtonsClicksAndAborts)
{
    driver.down_button = 3;
    TQNameRef t_name = nullptr;
    TQInterfaceEvalMouse(ctxt, 3, t_name);
    EXPECT_EQ(Text(t_name), "down");
    TQInterfaceEvalMouse(ctxt, 1, t_name);
    EXPECT_EQ(Text(t_name), "up");
    driver.clicked = true;
    bool t_click = false;
    TQInterfaceEvalMouseClick(ctxt, t_click);
    EXPECT_TRUE(t_click);
    EXPECT_FALSE(ctxt.isFailed());

    driver.aborted = true;
    t_name = nullptr;
    TQInterfaceEvalMouse(ctxt, 3, t_name);
    EXPECT_TRUE(ctxt.isFailed());
    EXPECT_EQ(t_name, nullptr);
    ctxt.status = kTQExecStatusNormal;
    TQInterfaceEvalMouseClick(ctxt, t_click);
    EXPECT_TRUE(ctxt.isFailed());
    TQStringRef t_errors = nullptr;
    ASSERT_TRUE(TQExecErrors->copyText(t_errors));
    std::string t_lines = Text(t_errors);
    EXPECT_EQ(t_lines.rfind("624,", 0), 0u) << t_lines;
    EXPECT_NE(t_lines.find("\n624,"), std::string::npos) << t_lines;
}

TEST_F(InterfaceFunctions, FlushEventsByKindName)
{
    const struct
    {
        const char *kind;
        int32_t flushed;
    } t_cases[] = {{"all", 0}, {"KEYUP", 4}, {"mousedown", 1}, {"system", 9}, {"keys", -1}, {"", -1}};
    for (const auto &t_case : t_cases)
    {
        driver.flushed = -1;
        TQStringRef t_result = nullptr;
        TQNameRef t_kind = nullptr;
        ASSERT_TRUE(TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_case.kind),
                                                uindex_t(strlen(t_case.kind)), t_kind));
        TQInterfaceExecFlushEvents(ctxt, t_kind, t_result);
        TQValueRelease(t_kind);
        EXPECT_EQ(Text(t_result), "");
        EXPECT_EQ(driver.flushed, t_case.flushed) << t_case.kind;
    }
}

// On a stack built in code: the stack lists, within and intersect.
class InterfaceFunctionsOnAStack : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        card = NewCard(stack, "c1");
        ASSERT_TRUE(stack->setCurrentCard(card, false, false));
        stack->setRect(TQRectangleMake(100, 50, 400, 300));
        first = Place(new HiliteControl, card, "b1");
        first->setRect(TQRectangleMake(10, 10, 50, 20));
        second = Place(new HiliteControl, card, "b2");
        second->setRect(TQRectangleMake(40, 25, 50, 20));
        third = Place(new HiliteControl, card, "b3");
        third->setRect(TQRectangleMake(200, 200, 10, 10));
        TQSyntaxInstallObjectText();
    }
    void TearDown() override
    {
        TQObjectTextSetSeam(nullptr);
        g_open_stacks.clear();
        CardFixture::TearDown();
    }

    std::string Evaluated(void (*function)(TQExecContext &, TQStringRef &))
    {
        TQStringRef t_text = nullptr;
        function(ctxt, t_text);
        return ctxt.isFailed() ? "error" : Text(t_text);
    }

    TQCard *card = nullptr;
    HiliteControl *first = nullptr;
    HiliteControl *second = nullptr;
    HiliteControl *third = nullptr;
    TQExecContext ctxt;
};

TEST_F(InterfaceFunctionsOnAStack, StackListsInWindowOrder)
{
    TQStack *t_other = NewStack("Other");
    stack->setFileName(TQSTR("/tmp/main.kwx"));
    t_other->setFileName(TQSTR("/tmp/other.kwx"));
    EXPECT_EQ(Evaluated(TQInterfaceEvalStacks), "");
    EXPECT_EQ(Evaluated(TQInterfaceEvalMainStacks), "Main\nOther");
    g_open_stacks.add(stack);
    g_open_stacks.add(t_other);
    // The stack added last is in front.
    EXPECT_EQ(Evaluated(TQInterfaceEvalStacks), "/tmp/other.kwx\n/tmp/main.kwx");
    const struct
    {
        uint32_t index;
        const char *name;
    } t_cases[] = {{1, "stack \"/tmp/other.kwx\""}, {2, "stack \"/tmp/main.kwx\""}, {3, ""}, {70000, ""}};
    for (const auto &t_case : t_cases)
    {
        TQStringRef t_text = nullptr;
        TQInterfaceEvalTopStackAt(ctxt, t_case.index, t_text);
        EXPECT_EQ(Text(t_text), t_case.name) << t_case.index;
    }
    // Texts naming objects, for the operations that take one.
    const struct
    {
        const char *text;
        bool found;
    } t_references[] = {
        {"stack \"Other\"", true}, {"card 1 of stack \"Main\"", true}, {"card 7", false}, {"not an object", false}};
    for (const auto &t_case : t_references)
    {
        TQObjectPart t_object;
        EXPECT_EQ(TQInterfaceResolveObjectString(ctxt, TQSTR(t_case.text), t_object), t_case.found) << t_case.text;
        EXPECT_EQ(t_object.object != nullptr, t_case.found) << t_case.text;
    }
    EXPECT_EQ(ErrorText(), "");
    g_open_stacks.remove(t_other);
    EXPECT_EQ(Evaluated(TQInterfaceEvalStacks), "/tmp/main.kwx");
    EXPECT_FALSE(ctxt.isFailed());
}

TEST_F(InterfaceFunctionsOnAStack, WithinAndIntersect)
{
    const struct
    {
        TQPoint point;
        bool within;
    } t_points[] = {
        {{10, 10}, true}, {{59, 29}, true}, {{60, 10}, false}, {{9, 10}, false}, {{0, 0}, false},
    };
    for (const auto &t_case : t_points)
    {
        bool t_within = !t_case.within;
        TQInterfaceEvalWithin(ctxt, first, 0, t_case.point, t_within);
        EXPECT_EQ(t_within, t_case.within) << t_case.point.x << "," << t_case.point.y;
    }
    // A card holds the point its rectangle holds.
    bool t_within = false;
    TQInterfaceEvalWithin(ctxt, card, 0, TQPoint{399, 299}, t_within);
    EXPECT_TRUE(t_within);

    bool t_overlap = false;
    TQInterfaceEvalIntersectBounds(ctxt, first, 0, second, 0, t_overlap);
    EXPECT_TRUE(t_overlap);
    TQInterfaceEvalIntersectBounds(ctxt, first, 0, third, 0, t_overlap);
    EXPECT_FALSE(t_overlap);
    // A class that cannot draw itself yet, over the first.
    HiliteControl *t_undrawn = Place(new HiliteControl(kTQObjectTypeWidget), card, "w1");
    t_undrawn->setRect(TQRectangleMake(40, 25, 50, 20));
    const struct
    {
        const char *threshold;
        TQObject *other;
        const char *outcome;
    } t_thresholds[] = {
        {"bounds", second, "true"},
        {"0", second, "true"},
        {"256", second, "false"},
        {"opaque pixels", third, "false"},
        {"Pixels", third, "false"},
        {"some", second, "748"},
        // Drawn off screen, these buttons show nothing.
        {"pixels", second, "false"},
        // Overlapping objects that cannot be drawn: no code, since the
        // threshold is good.
        {"pixels", t_undrawn, "failed"},
    };
    for (const auto &t_case : t_thresholds)
    {
        TQExecContext t_ctxt;
        bool t_result = false;
        TQInterfaceEvalIntersect(t_ctxt, first, 0, t_case.other, 0, TQSTR(t_case.threshold), t_result);
        std::string t_outcome = !t_ctxt.isFailed() ? (t_result ? "true" : "false")
                                : TQExecErrors->isEmpty() ? "failed" : ErrorText().substr(0, 3);
        EXPECT_EQ(t_outcome, t_case.outcome) << t_case.threshold;
        TQExecErrors->clear();
    }
}

// The pointer and points map through the default stack's window position.
TEST_F(InterfaceFunctionsOnAStack, MouseAndPointsOnTheDefaultStacksCard)
{
    KnownDriver t_driver;
    t_driver.mouse_x = 130;
    t_driver.mouse_y = 80;
    TQUIDriver *t_saved = g_ui_driver;
    g_ui_driver = &t_driver;
    EXPECT_EQ(Evaluated(TQInterfaceEvalMouseLoc), "30,30");
    int32_t t_h = 0;
    TQInterfaceEvalMouseH(ctxt, t_h);
    EXPECT_EQ(t_h, 30);
    TQPoint t_point{};
    TQInterfaceEvalGlobalLoc(ctxt, TQPoint{30, 30}, t_point);
    EXPECT_EQ(t_point.x, 130);
    EXPECT_EQ(t_point.y, 80);
    TQInterfaceEvalLocalLoc(ctxt, TQPoint{130, 80}, t_point);
    EXPECT_EQ(t_point.x, 30);
    EXPECT_EQ(t_point.y, 30);
    // No click yet, and no stack under the pointer.
    EXPECT_EQ(Evaluated(TQInterfaceEvalClickLoc), "0,0");
    EXPECT_EQ(Evaluated(TQInterfaceEvalMouseStack), "");
    EXPECT_EQ(Evaluated(TQInterfaceEvalMouseControl), "");
    EXPECT_EQ(Evaluated(TQInterfaceEvalFocusedObject), "");
    g_ui_driver = t_saved;
}

}  // namespace
