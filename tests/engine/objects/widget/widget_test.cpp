// The widget object over a scripted widget tree: which life-cycle handlers
// a load, clone, delete and undo send, what state each carries, and the
// record written and read back.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/control/native-layer.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/object/interface-values.h"
#include "engine/render/graphics-context.h"
#include "engine/objects/widget/widget.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/array.h"
#include "foundation/error.h"

#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// The tree the extension layer would give: a kind "missing" cannot be made,
// "OnSave" answers the state last handed to "OnLoad" (or none), and every
// handler call is logged as "handler(argument)".
struct ScriptedTree
{
    // The operations are static functions, so what they record sits in statics that every test in
    // this file shares. SetUp empties the log, and tests clear it again before the step they want
    // to watch.
    static std::vector<std::string> log;
    // Either null or one reference owned here. "OnLoad" swaps it, "OnSave" hands out a further
    // reference, and TearDown releases what is left.
    static TQValueRef saved;

    // A null pointer gives "" and the null value gives "null", so the log tells "OnLoad()" from
    // "OnLoad(null)".
    static std::string Text(TQValueRef value)
    {
        if (value == nullptr)
            return "";
        if (TQValueGetTypeCode(value) == kTQValueTypeCodeNull)
            return "null";
        if (TQValueGetTypeCode(value) == kTQValueTypeCodeString)
            return NativeText(static_cast<TQStringRef>(value));
        return "value";
    }
    // "OnCreate" is logged before the kind is looked at, so a refused kind leaves that entry too.
    // On success r_root carries a reference of its own for the caller; on refusal an error is
    // thrown and r_root stays untouched.
    static bool CreateRoot(TQWidget *, TQNameRef kind, TQValueRef &r_root)
    {
        log.push_back("OnCreate");
        if (TQNameIsEqualToCaseless(kind, TQNAME("missing")))
            return TQErrorThrowGeneric(TQSTR("unknown module"));
        r_root = TQValueRetain(TQSTR("root"));
        return true;
    }
    // CallHandler and NotifyTree both end here, so a handler leaves the same kind of log entry
    // whichever of the three operations sent it.
    static bool CallBlocked(TQValueRef, TQNameRef handler, TQValueRef *arguments, uindex_t count,
                            TQValueRef *r_result)
    {
        std::string t_name = NativeText(TQNameGetString(handler));
        // The argument is read only when there is one, since NotifyTree passes a null array with
        // count 0. For "OnSave" the slot is an output, so it is logged as "OnSave()".
        log.push_back(t_name + "(" + (count != 0 && t_name != "OnSave" ? Text(arguments[0]) : "") + ")");
        // "OnSave" fills its out parameter.
        if (t_name == "OnSave")
        {
            EXPECT_EQ(count, 1u);
            // With nothing saved the slot stays as the caller set it, which stands for a widget
            // without a state. Otherwise the caller gets its own reference and the saved one
            // remains here.
            if (count == 1 && saved != nullptr)
                arguments[0] = TQValueRetain(saved);
            return true;
        }
        if (t_name == "OnLoad")
        {
            if (saved != nullptr)
                TQValueRelease(saved);
            saved = TQValueRetain(arguments[0]);
        }
        // NotifyTree passes no place for a result, so the pointer has to be checked before it is
        // written.
        if (r_result != nullptr)
            *r_result = nullptr;
        return true;
    }
    static bool CallHandler(TQValueRef widget, TQNameRef handler, TQValueRef *arguments, uindex_t count,
                            TQValueRef *r_result)
    {
        return CallBlocked(widget, handler, arguments, count, r_result);
    }
    static bool NotifyTree(TQValueRef widget, TQNameRef handler)
    {
        return CallBlocked(widget, handler, nullptr, 0, nullptr);
    }
    static bool Open(TQValueRef) { return log.push_back("open"), true; }
    static bool Close(TQValueRef) { return log.push_back("close"), true; }
    static void FireTimer(TQValueRef, TQParameter *) {}
    static void ToolChanged(TQValueRef, uint32_t) {}
    static TQScriptInstanceRef Instance(TQValueRef) { return nullptr; }
    static bool Draw(TQValueRef, TQGContext *) { return log.push_back("draw"), true; }
    // The call succeeds but finds nothing: true with a null r_found.
    static bool HitTest(TQValueRef, float, float, TQValueRef &r_found)
    {
        r_found = nullptr;
        return true;
    }
};

std::vector<std::string> ScriptedTree::log;
TQValueRef ScriptedTree::saved = nullptr;

// The entries are matched to the structure's fields by position, so their order must follow its
// declaration.
const TQWidgetTreeOperations kScriptedTree = {
    ScriptedTree::CreateRoot, ScriptedTree::CallBlocked, ScriptedTree::CallHandler, ScriptedTree::NotifyTree,
    ScriptedTree::Open,       ScriptedTree::Close,       ScriptedTree::FireTimer,   ScriptedTree::ToolChanged,
    ScriptedTree::Instance,   ScriptedTree::Draw,        ScriptedTree::HitTest,
};

// Puts the scripted tree in place of the real one for each test and gives the tests a way to write
// a widget to bytes and read it back.
class WidgetFixture : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        // This flag and the operations table are global. TearDown puts both back, in the reverse
        // order of SetUp and with the base class last, so that later tests don't inherit them.
        TQStreamByteSwap = true;
        TQWidgetSetTreeOperations(&kScriptedTree);
        ScriptedTree::log.clear();
    }
    void TearDown() override
    {
        TQWidgetSetTreeOperations(nullptr);
        if (ScriptedTree::saved != nullptr)
            TQValueRelease(ScriptedTree::saved);
        ScriptedTree::saved = nullptr;
        TQStreamByteSwap = false;
        CardFixture::TearDown();
    }

    // Writes the widget's record into memory and checks the returned status against expected, 0
    // unless the caller awaits a failure. The version is printed when the check fails.
    static Bytes Save(TQWidget &widget, uint32_t version, uint32_t expected = 0)
    {
        TQMemoryFileHandle t_handle;
        EXPECT_EQ(widget.saveRecord(&t_handle, nullptr, false, version), expected) << version;
        // The bytes are copied out because the handle that holds them ends with this function.
        const uint8_t *t_bytes = static_cast<const uint8_t *>(t_handle.getNativeHandle());
        return Bytes(t_bytes, t_bytes + t_handle.getSize());
    }

    // Reads a record made by Save into a new widget, in format 8100. The first byte is the record
    // tag; it is checked here and skipped, since loadRecord is given what follows it.
    std::unique_ptr<TQWidget> Load(const Bytes &bytes)
    {
        auto t_widget = std::make_unique<TQWidget>();
        t_widget->setOwner(stack);
        EXPECT_EQ(bytes.at(0), kTQRecordTagWidget);
        TQMemoryFileHandle t_handle(bytes.data() + 1, uint32_t(bytes.size() - 1));
        EXPECT_EQ(t_widget->loadRecord(&t_handle, 8100), 0u);
        return t_widget;
    }

    static TQValueRef State(const char *text) { return TQSTR(text); }
};

// A kind that cannot be made leaves a placeholder: no root, but the kind and the state are kept,
// and they must survive a save and a load.
TEST_F(WidgetFixture, MissingKindKeepsKindAndStateThroughTheRecord)
{
    TQWidget t_widget;
    t_widget.setOwner(stack);
    EXPECT_FALSE(t_widget.createInstance(TQNAME("missing"), State("level 7")));
    EXPECT_EQ(t_widget.getWidgetRoot(), nullptr);
    // CreateRoot threw an error, so this shows that createInstance has dealt with it and leaves
    // none pending for its caller.
    EXPECT_FALSE(TQErrorIsPending());
    Bytes t_first = Save(t_widget, 8100);
    ScriptedTree::log.clear();

    auto t_loaded = Load(t_first);
    EXPECT_EQ(NativeText(TQNameGetString(t_loaded->getKind())), "missing");
    EXPECT_EQ(ScriptedTree::Text(t_loaded->getKeptState()), "level 7");
    // No instance, so no "OnLoad": the state stays kept.
    EXPECT_EQ(ScriptedTree::log, (std::vector<std::string>{"OnCreate"}));
    // Saving the loaded placeholder again gives the same bytes, so the round trip loses nothing
    // that the record holds.
    EXPECT_EQ(Save(*t_loaded, 8100), t_first);
}

// Version 7000 lies below the widget's minimum of 8000, so the save must report an error and write
// no byte at all, not even the tag.
TEST_F(WidgetFixture, NoRecordBeforeTheWidgetFormat)
{
    TQWidget t_widget;
    t_widget.setOwner(stack);
    (void)t_widget.createInstance(TQNAME("missing"), State("s"));
    EXPECT_TRUE(Save(t_widget, 7000, kTQStreamStatusError).empty());
    EXPECT_EQ(t_widget.minimumSaveVersion(), 8000u);
}

TEST_F(WidgetFixture, LoadSendsOnLoadOnlyForAState)
{
    struct Case
    {
        const char *state;
        std::vector<std::string> calls;
    };
    const Case t_cases[] = {
        {"on", {"OnCreate", "OnLoad(on)"}},
        {nullptr, {"OnCreate"}},
    };
    for (const Case &t_case : t_cases)
    {
        TQWidget t_source;
        t_source.setOwner(stack);
        ASSERT_TRUE(t_source.createInstance(TQNAME("switch"), t_case.state != nullptr ? State(t_case.state) : nullptr));
        // In the first case createInstance sent "OnLoad(on)", which set the saved state, and this
        // save fetches it through "OnSave". In the second nothing was saved, so the record holds
        // no state.
        Bytes t_bytes = Save(t_source, 8100);
        ScriptedTree::log.clear();
        auto t_loaded = Load(t_bytes);
        EXPECT_NE(t_loaded->getWidgetRoot(), nullptr);
        EXPECT_EQ(t_loaded->getKeptState(), nullptr);
        EXPECT_EQ(ScriptedTree::log, t_case.calls) << (t_case.state != nullptr ? t_case.state : "none");
        // Without this reset the second case would still find "on" from the first: its "OnSave"
        // would answer that, and the load would send an "OnLoad" the case does not expect.
        if (ScriptedTree::saved != nullptr)
            TQValueRelease(ScriptedTree::saved);
        ScriptedTree::saved = nullptr;
    }
}

TEST_F(WidgetFixture, CloneCarriesOnlyALiveState)
{
    TQWidget t_live;
    t_live.setOwner(stack);
    ASSERT_TRUE(t_live.createInstance(TQNAME("switch"), State("on")));
    ScriptedTree::log.clear();
    std::unique_ptr<TQControl> t_copy(t_live.clone(false, 0, false));
    ASSERT_NE(t_copy, nullptr);
    // The source is asked for its state first; only then is the copy created and given that state.
    EXPECT_EQ(ScriptedTree::log, (std::vector<std::string>{"OnSave()", "OnCreate", "OnLoad(on)"}));

    // A placeholder's kept state stays behind: the copy gets the null state.
    TQWidget t_placeholder;
    t_placeholder.setOwner(stack);
    (void)t_placeholder.createInstance(TQNAME("missing"), State("kept"));
    std::unique_ptr<TQControl> t_second(t_placeholder.clone(false, 0, false));
    ASSERT_NE(t_second, nullptr);
    // clone answers the base type, but the copy of a widget is itself a widget.
    auto *t_widget = static_cast<TQWidget *>(t_second.get());
    EXPECT_EQ(NativeText(TQNameGetString(t_widget->getKind())), "missing");
    EXPECT_EQ(t_widget->getKeptState(), nullptr);
}

// Deleting asks the live instance for its state, drops the root and keeps the state in the widget.
// Undo builds a new instance from it.
TEST_F(WidgetFixture, DeleteKeepsTheStateAndUndoHandsItBack)
{
    TQCard *t_card = NewCard(stack, "card");
    ASSERT_NE(t_card->getHandle(), nullptr);
    TQWidget *t_widget = Place(new TQWidget, t_card, "widget");
    ASSERT_TRUE(t_widget->createInstance(TQNAME("switch"), State("on")));
    ScriptedTree::log.clear();
    ASSERT_TRUE(t_widget->deleteWithSavedState(false));
    EXPECT_EQ(t_widget->getWidgetRoot(), nullptr);
    EXPECT_EQ(ScriptedTree::Text(t_widget->getKeptState()), "on");

    TQUndoRecord t_record;
    t_record.kind = kTQUndoDeleted;
    // The record holds a reference of its own to the card's handle, given back once undo has run.
    t_record.card = t_card->getHandle()->retain();
    ScriptedTree::log.clear();
    t_widget->undo(&t_record);
    t_record.card->release();
    // Undo turns the record round, so that the same record can next delete the widget again.
    EXPECT_EQ(t_record.kind, kTQUndoDeleteAgain);
    EXPECT_NE(t_widget->getWidgetRoot(), nullptr);
    // The state has moved into the new instance, so the widget no longer keeps a copy.
    EXPECT_EQ(t_widget->getKeptState(), nullptr);
    EXPECT_EQ(ScriptedTree::log, (std::vector<std::string>{"OnCreate", "OnLoad(on)"}));
}

// A view that logs its painting, drawn into contexts or not.
class PaintingLayer : public TQNativeLayer
{
public:
    // Static because the factory makes the layer and the test holds no pointer to it; the test
    // sets it before each draw.
    static inline bool can_render = false;
    bool getNativeView(void *&r_view) override
    {
        r_view = nullptr;
        return true;
    }
    bool getCanRenderToContext() override { return can_render; }

protected:
    void doAttach() override {}
    void doDetach() override {}
    bool doPaint(TQDrawContext *) override { return ScriptedTree::log.push_back("paint"), true; }
    void doSetVisible(bool) override {}
    void doSetGeometry(const TQRectangle &) override {}
    void doSetViewportGeometry(const TQRectangle &) override {}
    void doRelayer() override {}
};

TEST_F(WidgetFixture, OutsideRunModeALayerDrawnIntoContextsStandsInForItsView)
{
    TQNativeLayerSetFactory([](TQObject *, void *) -> TQNativeLayer * { return new PaintingLayer; });
    TQCard *t_card = NewCard(stack, "card");
    TQWidget *t_widget = Place(new TQWidget, t_card, "widget");
    ASSERT_TRUE(t_widget->createInstance(TQNAME("switch"), nullptr));
    // Only the address matters: it is a non-null view to hand to setNativeLayer, and PaintingLayer
    // never looks at it.
    int t_view = 0;
    ASSERT_TRUE(t_widget->setNativeLayer(&t_view));
    TQGraphicsContext t_context(20, 20, true);
    struct Case
    {
        uint32_t tool;
        bool can_render;
        std::vector<std::string> expected;
    } const kCases[] = {
        // Run mode: the tree, whose root shows the view instead of painting.
        {kTQToolBrowse, true, {"draw"}},
        {kTQToolPointer, true, {"paint"}},
        {kTQToolPointer, false, {}},
    };
    // The tool is global and decides between run mode and editing, so the old value is put back
    // after the loop.
    const uint32_t t_saved_tool = g_tool;
    for (const Case &t_case : kCases)
    {
        g_tool = t_case.tool;
        PaintingLayer::can_render = t_case.can_render;
        ScriptedTree::log.clear();
        t_widget->draw(&t_context, t_widget->getRect(), true, false);
        // With the pointer tool and a layer that cannot draw into contexts, neither the tree nor
        // the layer is called, so the log stays empty.
        EXPECT_EQ(ScriptedTree::log, t_case.expected) << t_case.tool << " " << t_case.can_render;
    }
    g_tool = t_saved_tool;
    // The layer is taken off while its factory is still set, and the factory is then cleared for
    // later tests.
    ASSERT_TRUE(t_widget->setNativeLayer(nullptr));
    TQNativeLayerSetFactory(nullptr);
}

}  // namespace
