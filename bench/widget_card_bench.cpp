// The widget path's overhead: a card of 200 switch widgets (the test module,
// drawn by its byte code through the canvas) drawn off screen beside a card
// of 200 buttons drawn the same way; and 10,000 pointer moves along one path
// over the widgets, through the widget event manager, beside the same moves
// over the buttons.
#include "bench/card-bench-support.h"
#include "bench/pointer-sweep.h"
#include "bench/stack-bench-support.h"

#include "engine/extensions/widget-events.h"
#include "engine/extensions/widget-tree.h"
#include "engine/objects/button/button.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/widget/widget.h"
#include "engine/render/graphics-context.h"
#include "engine/runtime/event-queue.h"
#include "platform/linux/entry.h"
#include "platform/linux/seams.h"
#include "script-vm/script-vm.h"
#include "tools/module-writer/source.h"

#include "foundation/name.h"
#include "foundation/system.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{

// Draws and moves the pointer over two cards of one substack, one filled with switch widgets and
// one with buttons on the same grid, so that the kind of control is what differs. World is built
// once, on first use: it starts the engine, loads the modules, fills both cards and keeps a list
// of controls for each. The draw benchmarks hand one list to DrawAll; the move benchmarks hand one
// card to MoveOver, which replays the path from Path().
constexpr int kColumns = 10, kRows = 20;
constexpr int kControls = kColumns * kRows;
constexpr int kMoves = 10000;
constexpr int kCellWidth = 64, kCellHeight = 28;
// 640 by 560, used for the stack, both cards, the drawing surface and the pointer path.
constexpr int kWidth = kColumns * kCellWidth, kHeight = kRows * kCellHeight;

// Cells are numbered along the rows. For i = 23 the column is 3 and the row 2, giving left 196,
// top 58, width 56 and height 24; neighbours are 8 apart across and 4 down.
TQRectangle CellRect(int i)
{
    // Each control fills most of its cell, so the path goes in and out.
    return TQRectangleMake(int16_t((i % kColumns) * kCellWidth + 4), int16_t((i / kColumns) * kCellHeight + 2),
                           kCellWidth - 8, kCellHeight - 4);
}

// Kept after the first call, so both cards get the same points.
const std::vector<bench::SweepPoint> &Path()
{
    static const std::vector<bench::SweepPoint> s_path = bench::PointerSweep(kMoves, kWidth, kHeight);
    return s_path;
}

// The switch's byte code made from its source and registered.
void LoadSwitchModule()
{
    // The module source is read from the source tree at run time, so the tree must still be at the
    // path compiled in.
    std::ifstream t_file(std::string(RUNVANE_SOURCE_DIR) + "/tests/scripts/extensions/modules/switch.kxm");
    std::stringstream t_text;
    t_text << t_file.rdbuf();
    kxwriter::ModuleSource t_source;
    std::string t_message;
    if (!kxwriter::ReadModuleSourceText(t_text.str(), t_source, t_message))
    {
        fprintf(stderr, "%s\n", t_message.c_str());
        abort();
    }
    kxwriter::Bytes t_bytes = t_source.builder->Write();
    TQScriptModuleRef t_module = nullptr;
    // The module reference is not passed on; World asks for the switch by name.
    if (!TQScriptCreateModuleFromBytes(t_bytes.data(), uindex_t(t_bytes.size()), t_module))
        abort();
}

struct World
{
    // The steps build on each other: the script system starts before a module is looked up, the
    // widget module is made usable before the switch module is loaded, and both come before the
    // first widget instance.
    World()
    {
        bench::StartStackEngine();
        TQPlatformRegisterSeams();
        if (!TQSInitialize() || !TQPlatformBuiltinModulesRegistered() || !TQScriptInitialize())
            abort();
        TQScriptModuleRef t_widget_module = nullptr;
        if (!TQScriptLookupModule(bench::MakeName("com.kestrix.widget"), t_widget_module) ||
            !TQScriptEnsureModuleIsUsable(t_widget_module))
            abort();
        LoadSwitchModule();
        TQWidgetHostInitialize();
        TQWidgetEventsInitialize();
        stack = bench::MakeSubstack("Widgets");
        stack->setRect(TQRectangleMake(0, 0, kWidth, kHeight));
        widgets = addCard();
        buttons = addCard();
        for (int i = 0; i < kControls; i++)
        {
            TQWidget *t_widget = new TQWidget;
            // Placed first, so the widget has its owner, id and rectangle when createInstance
            // runs.
            place(t_widget, widgets, i);
            if (!t_widget->createInstance(bench::MakeName("com.runvane.test.switch"), nullptr) ||
                t_widget->getWidgetRoot() == nullptr)
                abort();
            place(new TQButton, buttons, i);
        }
        // The cards are opened only once they hold their controls.
        widgets->open();
        buttons->open();
    }

    TQCard *addCard()
    {
        TQCard *t_card = new TQCard;
        t_card->setId(stack->allocateObjectId());
        t_card->setRect(TQRectangleMake(0, 0, kWidth, kHeight));
        stack->addCard(t_card);
        return t_card;
    }
    // Gives the control its owner, id, cell and visible flag, adds it to both stack and card, and
    // files it in the list for that card. The list is chosen by comparing with widgets, so that
    // member must be set before the first call.
    void place(TQControl *control, TQCard *card, int i)
    {
        control->setOwner(card);
        control->setId(stack->allocateObjectId());
        control->setRect(CellRect(i));
        control->setFlag(true, kTQObjectFlagVisible);
        stack->appendControl(control);
        card->addObject(control);
        (card == widgets ? widget_controls : button_controls).push_back(control);
    }

    TQStack *stack = nullptr;
    TQCard *widgets = nullptr;
    TQCard *buttons = nullptr;
    std::vector<TQControl *> widget_controls;
    std::vector<TQControl *> button_controls;
};

World &TheWorld()
{
    // Allocated with new and not deleted, so no World destructor runs at exit.
    static World *s_world = new World;
    return *s_world;
}

// The whole card area is passed as the area to draw, so no control falls outside it. One context
// serves the whole run, and later passes paint over earlier ones.
void DrawAll(benchmark::State &state, const std::vector<TQControl *> &controls)
{
    TQGraphicsContext t_context(kWidth, kHeight, true);
    TQRectangle t_all = TQRectangleMake(0, 0, kWidth, kHeight);
    for (auto _ : state)
        for (TQControl *t_control : controls)
            t_control->draw(&t_context, t_all, false, false);
    state.SetItemsProcessed(int64_t(state.iterations()) * kControls);
}

void BM_Draw200SwitchWidgets(benchmark::State &state)
{
    DrawAll(state, TheWorld().widget_controls);
}
BENCHMARK(BM_Draw200SwitchWidgets)->Unit(benchmark::kMillisecond);

// Baseline: as many buttons at the same places.
void BM_Draw200Buttons(benchmark::State &state)
{
    DrawAll(state, TheWorld().button_controls);
}
BENCHMARK(BM_Draw200Buttons)->Unit(benchmark::kMillisecond);

void MoveOver(benchmark::State &state, TQCard *card)
{
    // The tool is global state, so it is set before the first move.
    g_tool = kTQToolBrowse;
    for (auto _ : state)
        for (const bench::SweepPoint &t_point : Path())
        {
            // The pointer globals are kept equal to the coordinates passed to mouseMove, so code
            // reading either sees the same position.
            g_mouse_x = t_point.x;
            g_mouse_y = t_point.y;
            benchmark::DoNotOptimize(card->mouseMove(t_point.x, t_point.y));
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMoves);
}

void BM_MovesOverSwitchWidgets(benchmark::State &state)
{
    MoveOver(state, TheWorld().widgets);
}
BENCHMARK(BM_MovesOverSwitchWidgets)->Unit(benchmark::kMillisecond);

// Baseline: the same moves over the buttons.
void BM_MovesOverButtons(benchmark::State &state)
{
    MoveOver(state, TheWorld().buttons);
}
BENCHMARK(BM_MovesOverButtons)->Unit(benchmark::kMillisecond);

}  // namespace
