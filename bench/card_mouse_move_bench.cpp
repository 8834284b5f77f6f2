// The pointer moved over a card of 500 buttons, 1,000 points along a path that
// crosses every row and column, under the browse tool and under the pointer
// tool with a tenth of the buttons selected (their handles are looked at
// first); beside a plain loop finding the topmost of the same 500 rectangles
// under each point.
#include "bench/pointer-sweep.h"
#include "bench/stack-bench-support.h"

#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/event-queue.h"

#include <vector>

namespace
{

constexpr int kColumns = 25, kRows = 20;
constexpr int kControls = kColumns * kRows;
constexpr int kPoints = 1000;
constexpr int kCellWidth = 32, kCellHeight = 25;
constexpr int kWidth = kColumns * kCellWidth, kHeight = kRows * kCellHeight;

TQRectangle CellRect(int i)
{
    // Each button fills most of its cell, so the path goes in and out of them.
    return TQRectangleMake(int16_t((i % kColumns) * kCellWidth + 2), int16_t((i / kColumns) * kCellHeight + 2),
                           kCellWidth - 4, kCellHeight - 4);
}

const std::vector<bench::SweepPoint> &Path()
{
    static const std::vector<bench::SweepPoint> s_path = bench::PointerSweep(kPoints, kWidth, kHeight);
    return s_path;
}

struct World
{
    World()
    {
        bench::StartStackEngine();
        stack = bench::MakeSubstack("Pointer moves");
        stack->setRect(TQRectangleMake(0, 0, kWidth, kHeight));
        card = new TQCard;
        card->setId(stack->allocateObjectId());
        card->setRect(TQRectangleMake(0, 0, kWidth, kHeight));
        stack->addCard(card);
        for (int i = 0; i < kControls; i++)
        {
            TQButton *t_button = new TQButton;
            t_button->setOwner(card);
            t_button->setId(stack->allocateObjectId());
            t_button->setName(bench::MakeName("Button " + std::to_string(i)));
            t_button->setRect(CellRect(i));
            t_button->setFlag(true, kTQObjectFlagVisible);
            stack->appendControl(t_button);
            card->addObject(t_button);
            buttons.push_back(t_button);
        }
        card->open();
    }

    TQStack *stack;
    TQCard *card;
    std::vector<TQButton *> buttons;
};

World &TheWorld()
{
    static World *s_world = new World;
    return *s_world;
}

void MovePointer(benchmark::State &state, World &world)
{
    for (auto _ : state)
        for (const bench::SweepPoint &t_point : Path())
        {
            g_mouse_x = t_point.x;
            g_mouse_y = t_point.y;
            benchmark::DoNotOptimize(world.card->mouseMove(t_point.x, t_point.y));
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPoints);
}

void BM_CardMouseMoveBrowse(benchmark::State &state)
{
    World &t_world = TheWorld();
    g_tool = kTQToolBrowse;
    MovePointer(state, t_world);
}
BENCHMARK(BM_CardMouseMoveBrowse)->Unit(benchmark::kMicrosecond);

void BM_CardMouseMovePointerTool(benchmark::State &state)
{
    World &t_world = TheWorld();
    g_tool = kTQToolPointer;
    for (int i = 0; i < kControls; i += 10)
        t_world.buttons[i]->setState(true, kTQObjectStateSelected);
    MovePointer(state, t_world);
    for (int i = 0; i < kControls; i += 10)
        t_world.buttons[i]->setState(false, kTQObjectStateSelected);
    g_tool = kTQToolBrowse;
}
BENCHMARK(BM_CardMouseMovePointerTool)->Unit(benchmark::kMicrosecond);

// Baseline: the topmost rectangle under each point, found by scanning the
// rectangles from the top down, and a change of the one under the pointer
// noted as an enter would be.
void BM_PlainRectangleLoop(benchmark::State &state)
{
    std::vector<TQRectangle> t_rects;
    for (int i = 0; i < kControls; i++)
        t_rects.push_back(CellRect(i));
    int t_over = -1;
    int64_t t_enters = 0;
    for (auto _ : state)
        for (const bench::SweepPoint &t_point : Path())
        {
            int t_found = -1;
            for (int i = kControls - 1; i >= 0; i--)
                if (TQRectangleContainsPoint(t_rects[i], t_point.x, t_point.y))
                {
                    t_found = i;
                    break;
                }
            if (t_found != t_over)
            {
                t_over = t_found;
                t_enters++;
            }
        }
    benchmark::DoNotOptimize(t_enters);
    state.SetItemsProcessed(int64_t(state.iterations()) * kPoints);
}
BENCHMARK(BM_PlainRectangleLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
