/*
 * Builds visual effect descriptions, queues them and reads the result back from the global list
 * g_visual_effects. An effect is made from argument pairs, executed to put it on the queue, and
 * freed by the test afterwards; the queue has to stay intact without it. Queue turns the list into
 * plain strings so that order, names, sounds and arguments can be compared at once. The list is
 * global, so the test clears it before it ends.
 */
#include "engine/exec/visual-effects.h"
#include "engine/script/exec-context.h"

#include "foundation/foundation.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::string Text(TQStringRef string)
{
    return string == nullptr ? "<none>" : scripttest::Utf8(string);
}

// Each queued effect as "name/sound/key=value,..." in queue order.
std::vector<std::string> Queue()
{
    std::vector<std::string> t_queue;
    for (TQVisualEffect *t_effect = g_visual_effects; t_effect != nullptr; t_effect = t_effect->next)
    {
        std::string t_text = Text(t_effect->name) + "/" + Text(t_effect->sound) + "/";
        for (TQVisualEffectArgumentNode *t_node = t_effect->arguments; t_node != nullptr; t_node = t_node->next)
            t_text += Text(t_node->key) + "=" + Text(t_node->value) + ",";
        t_queue.push_back(t_text);
    }
    return t_queue;
}

TEST(VisualEffects, QueueKeepsOrderDropsEmptySoundsAndMarksIds)
{
    TQExecContext ctxt;
    TQVisualEffectArgument t_pairs[2];
    // The value comes before the key. The flag marks the value as an id, which is why 12 reads
    // back as "id 12" while the plain 3 stays "3".
    ASSERT_TRUE(TQInterfaceMakeVisualEffectArgument(TQSTR("12"), TQSTR("target"), true, t_pairs[0]));
    ASSERT_TRUE(TQInterfaceMakeVisualEffectArgument(TQSTR("3"), TQSTR("steps"), false, t_pairs[1]));

    TQVisualEffectDescription t_effect;
    ASSERT_TRUE(TQInterfaceMakeVisualEffect(ctxt, TQSTR("dissolve"), TQSTR("bell"), t_pairs, 2, 17, 0, 32, 38,
                                            t_effect));
    // The pairs are freed before the effect is executed, so the description has to hold its own
    // hold on their texts.
    for (TQVisualEffectArgument &t_pair : t_pairs)
        TQInterfaceFreeVisualEffectArgument(t_pair);
    ASSERT_TRUE(TQInterfaceExecVisualEffect(ctxt, t_effect.name, t_effect.sound, t_effect.arguments,
                                            t_effect.argument_count, t_effect.kind, t_effect.direction,
                                            t_effect.speed, t_effect.destination));
    // Freed before the queue is read, which checks that the queued entry doesn't depend on the
    // description.
    TQInterfaceFreeVisualEffect(t_effect);
    ASSERT_TRUE(TQInterfaceExecVisualEffect(ctxt, TQSTR("wipe"), kTQEmptyString, nullptr, 0, 27, 8, 33, 38));

    // Arguments are prepended, so they stand reversed.
    EXPECT_EQ(Queue(), (std::vector<std::string>{"dissolve/bell/steps=3,target=id 12,", "wipe/<none>/"}));
    EXPECT_EQ(g_visual_effects->kind, 17u);
    EXPECT_EQ(g_visual_effects->next->direction, 8u);

    TQVisualEffectsClear();
    EXPECT_EQ(g_visual_effects, nullptr);
    EXPECT_EQ(ctxt.status, kTQExecStatusNormal);
}

} // namespace
