/*
 * Keeps pending visual effects in one global singly linked list, oldest first, and frees each
 * effect with its strings and argument chain.
 */
#include "engine/render/visual-effect-queue.h"

TQVisualEffect *g_visual_effects = nullptr;
uint32_t g_effectrate = 2000;

void TQVisualEffectsAppend(TQVisualEffect *effect)
{
    // Stepping along the links themselves makes an empty queue no special case. The effect's next
    // must already be null, since nothing here sets it.
    TQVisualEffect **t_end = &g_visual_effects;
    while (*t_end != nullptr)
        t_end = &(*t_end)->next;
    *t_end = effect;
}

void TQVisualEffectDestroy(TQVisualEffect *effect)
{
    if (effect == nullptr)
        return;
    TQValueRelease(effect->name);
    TQValueRelease(effect->sound);
    while (effect->arguments != nullptr)
    {
        TQVisualEffectArgumentNode *t_node = effect->arguments;
        effect->arguments = t_node->next;
        TQValueRelease(t_node->key);
        TQValueRelease(t_node->value);
        delete t_node;
    }
    delete effect;
}

void TQVisualEffectsClear()
{
    while (g_visual_effects != nullptr)
    {
        TQVisualEffect *t_effect = g_visual_effects;
        g_visual_effects = t_effect->next;
        TQVisualEffectDestroy(t_effect);
    }
}
