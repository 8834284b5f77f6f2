// The object steps of chunk resolution over the lookups of stacks, cards and
// groups. Where the engine keeps no handle yet (the interface's click, mouse
// and found objects) the source records that there is none, so a
// script that names one fails through its context instead of reaching the
// wrong object.
#include "engine/objects/object/chunk-objects.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/field/field.h"
#include "engine/objects/group/group.h"
#include "engine/objects/image/image-editable.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"
#include "foundation/name.h"
#include "foundation/number.h"

namespace
{

void Found(TQObject *object, uint32_t part_id, TQObjectPart &r_object)
{
    r_object.object = object;
    r_object.part_id = part_id;
}

void NotFound(TQExecContext &ctxt, uint16_t code, TQObjectPart &r_object)
{
    r_object = TQObjectPart();
    ctxt.throwError(code);
}

void FromHandle(TQExecContext &ctxt, TQObjectHandle *handle, TQObjectPart &r_object)
{
    if (handle == nullptr || !handle->isValid())
        NotFound(ctxt, kTQExecErrorNoSourceObject, r_object);
    else
        Found(handle->get(), 0, r_object);
}

bool IsNamed(TQObject *object, TQStringRef name)
{
    TQNameRef t_name = object != nullptr ? object->getName() : nullptr;
    return t_name != nullptr && TQStringIsEqualTo(TQNameGetString(t_name), name, kTQStringCompareCaseless);
}

void Result(TQExecContext &ctxt, TQObject *found, uint32_t part_id, uint16_t code, TQObjectPart &r_object)
{
    if (found == nullptr)
        NotFound(ctxt, code, r_object);
    else
        Found(found, part_id, r_object);
}

// The engine's found or focused field, on the card it shows.
void FieldSource(TQExecContext &ctxt, TQField *field, TQObjectPart &r_object)
{
    Result(ctxt, field, 0, kTQExecErrorNoSourceObject, r_object);
}

TQStack *AsStack(TQObject *object)
{
    return object != nullptr && object->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(object) : nullptr;
}

// The stack with the alternate id: this one, else a substack of its main
// stack. A zero id names none.
TQStack *StackByAltIdInTree(TQStack *stack, uint32_t id)
{
    if (id == 0)
        return nullptr;
    if (stack->getAltId() == id)
        return stack;
    TQStack *t_ring = stack->getMainStack()->getSubstacks();
    for (TQStack *t_sub = t_ring; t_sub != nullptr;)
    {
        if (t_sub->getAltId() == id)
            return t_sub;
        t_sub = static_cast<TQStack *>(t_sub->next());
        if (t_sub == t_ring)
            break;
    }
    return nullptr;
}

}  // namespace

void TQChunkGetSelectedObject(TQExecContext &ctxt, TQObjectPart &r_object)
{
    TQObjectHandle *t_first = g_selection_list.getFirst();
    FromHandle(ctxt, t_first, r_object);
    if (t_first != nullptr)
        t_first->release();
}
TQStack *TQGetLiveMouseStack()
{
    return g_mouse_stack != nullptr && TQEventGetStackSeam().stack_is_alive(g_mouse_stack) ? g_mouse_stack : nullptr;
}

TQControl *TQGetMouseControl()
{
    TQStack *t_stack = TQGetLiveMouseStack();
    TQObject *t_card = t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
    return t_card != nullptr ? static_cast<TQCard *>(t_card)->getMouseFocusedControl() : nullptr;
}

// The engine holds no active image handle yet: that source is empty.
void TQChunkGetTopStack(TQExecContext &ctxt, TQObjectPart &r_object)
{
    Result(ctxt, g_top_stack, 0, kTQExecErrorNoSourceObject, r_object);
}
void TQChunkGetClickStack(TQExecContext &ctxt, TQObjectPart &r_object)
{
    TQStack *t_stack =
        g_click_stack != nullptr && TQEventGetStackSeam().stack_is_alive(g_click_stack) ? g_click_stack : nullptr;
    Result(ctxt, t_stack, 0, kTQExecErrorNoSourceObject, r_object);
}
void TQChunkGetMouseStack(TQExecContext &ctxt, TQObjectPart &r_object)
{
    Result(ctxt, TQGetLiveMouseStack(), 0, kTQExecErrorNoSourceObject, r_object);
}
void TQChunkGetClickField(TQExecContext &ctxt, TQObjectPart &r_object)
{
    FieldSource(ctxt, TQFieldGetClicked(), r_object);
}
void TQChunkGetFoundField(TQExecContext &ctxt, TQObjectPart &r_object)
{
    FieldSource(ctxt, TQFieldGetFound(), r_object);
}
void TQChunkGetSelectedField(TQExecContext &ctxt, TQObjectPart &r_object)
{
    FieldSource(ctxt, TQFieldGetActive(), r_object);
}
void TQChunkGetSelectedImage(TQExecContext &ctxt, TQObjectPart &r_object)
{
    FromHandle(ctxt, g_edited_image, r_object);
}
void TQChunkGetMouseControl(TQExecContext &ctxt, TQObjectPart &r_object)
{
    Result(ctxt, TQGetLiveMouseStack() != nullptr ? TQGetMouseControl() : nullptr, 0, kTQExecErrorNoSourceObject,
           r_object);
}

void TQChunkGetFocusedObject(TQExecContext &ctxt, TQObjectPart &r_object)
{
    TQStack *t_stack = TQStackGetDefault();
    TQObject *t_card = t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
    if (t_card == nullptr)
    {
        NotFound(ctxt, kTQExecErrorNoSourceObject, r_object);
        return;
    }
    TQObject *t_focused = static_cast<TQCard *>(t_card)->getKeyFocusedControl();
    Found(t_focused != nullptr ? t_focused : t_card, 0, r_object);
}

void TQChunkGetHelpStack(TQExecContext &ctxt, TQObjectPart &r_object)
{
    TQStack *t_stack = TQStackGetDefault();
    TQStringRef t_name = nullptr;
    TQStack *t_help = nullptr;
    if (t_stack != nullptr && TQStringCreateWithCString("help", t_name))
    {
        t_help = t_stack->findStackByName(t_name);
        TQValueRelease(t_name);
    }
    if (t_help == nullptr)
        NotFound(ctxt, kTQExecErrorNoSourceObject, r_object);
    else
        Found(t_help, 0, r_object);
}

void TQChunkGetFirstStack(TQExecContext &ctxt, TQObjectPart &r_object)
{
    TQStack *t_first = g_dispatch != nullptr ? g_dispatch->getStacks() : nullptr;
    if (t_first == nullptr)
        NotFound(ctxt, kTQExecErrorNoSourceObject, r_object);
    else
        Found(t_first, 0, r_object);
}

void TQChunkGetDefaultStack(TQExecContext &ctxt, TQObjectPart &r_object)
{
    if (g_default_stack == nullptr || !g_default_stack->isValid())
        NotFound(ctxt, kTQExecErrorNoSuchStack, r_object);
    else
        Found(g_default_stack->get(), 0, r_object);
}

void TQChunkGetStackByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, TQStringRef name,
                           TQObjectPart &r_object)
{
    TQStack *t_stack = AsStack(stack);
    TQStack *t_found = t_stack != nullptr ? t_stack->findStackByName(name) : nullptr;
    if (t_found == nullptr)
        NotFound(ctxt, kTQExecErrorNoSuchStack, r_object);
    else
        Found(t_found, part_id, r_object);
}

void TQChunkGetStackById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t id, TQObjectPart &r_object)
{
    TQStack *t_stack = AsStack(stack);
    TQStack *t_found = t_stack != nullptr ? StackByAltIdInTree(t_stack, id) : nullptr;
    // Then every open stack and its substacks.
    TQStack *t_ring = g_dispatch != nullptr ? g_dispatch->getStacks() : nullptr;
    for (TQStack *t_open = t_ring; t_found == nullptr && t_open != nullptr;)
    {
        t_found = StackByAltIdInTree(t_open, id);
        t_open = static_cast<TQStack *>(t_open->next());
        if (t_open == t_ring)
            break;
    }
    if (t_found == nullptr)
        NotFound(ctxt, kTQExecErrorNoSuchStack, r_object);
    else
        Found(t_found, part_id, r_object);
}

void TQChunkGetSubstackByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, TQStringRef name,
                              TQObjectPart &r_object)
{
    TQStack *t_stack = AsStack(stack);
    TQStack *t_found = t_stack != nullptr ? t_stack->findSubstackOrSelf(name) : nullptr;
    if (t_found == nullptr)
        NotFound(ctxt, kTQExecErrorNoSuchStack, r_object);
    else
        Found(t_found, part_id, r_object);
}

void TQChunkGetSubstackById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t id,
                            TQObjectPart &r_object)
{
    TQStack *t_stack = AsStack(stack);
    TQStack *t_found = t_stack != nullptr ? StackByAltIdInTree(t_stack, id) : nullptr;
    if (t_found == nullptr)
        NotFound(ctxt, kTQExecErrorNoSuchStack, r_object);
    else
        Found(t_found, part_id, r_object);
}

// ---- clips ----

namespace
{

void ClipByOrdinal(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t ordinal, int32_t type,
                   TQObjectPart &r_object)
{
    TQStack *t_stack = AsStack(stack);
    Result(ctxt, t_stack != nullptr ? t_stack->findClip(ordinal, nullptr, type) : nullptr, part_id,
           kTQExecErrorNoSuchControl, r_object);
}

void ClipById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t id, int32_t type,
              TQObjectPart &r_object)
{
    TQStack *t_stack = AsStack(stack);
    TQObject *t_clip = nullptr;
    if (t_stack != nullptr)
    {
        t_clip = t_stack->findClipById(type, id);
        if (t_clip == nullptr)
            t_clip = t_stack->findObjectById(type, id);
    }
    Result(ctxt, t_clip, part_id, kTQExecErrorNoSuchControl, r_object);
}

}  // namespace

void TQChunkGetAudioClipByOrdinal(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t ordinal,
                                  TQObjectPart &r_object)
{
    ClipByOrdinal(ctxt, stack, part_id, ordinal, kTQChunkAudioClip, r_object);
}
void TQChunkGetAudioClipById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t id,
                             TQObjectPart &r_object)
{
    ClipById(ctxt, stack, part_id, id, kTQChunkAudioClip, r_object);
}
void TQChunkGetAudioClipByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, TQStringRef name,
                               TQObjectPart &r_object)
{
    TQStack *t_stack = AsStack(stack);
    TQObject *t_clip = t_stack != nullptr ? t_stack->findClipByName(kTQChunkAudioClip, name) : nullptr;
    // The clip that is playing answers to its name from anywhere.
    if (t_clip == nullptr && g_playing_clip != nullptr && g_playing_clip->isValid() &&
        IsNamed(g_playing_clip->get(), name))
        t_clip = g_playing_clip->get();
    Result(ctxt, t_clip, part_id, kTQExecErrorNoSuchControl, r_object);
}
void TQChunkGetVideoClipByOrdinal(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t ordinal,
                                  TQObjectPart &r_object)
{
    ClipByOrdinal(ctxt, stack, part_id, ordinal, kTQChunkVideoClip, r_object);
}
void TQChunkGetVideoClipById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t id,
                             TQObjectPart &r_object)
{
    ClipById(ctxt, stack, part_id, id, kTQChunkVideoClip, r_object);
}
void TQChunkGetVideoClipByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, TQStringRef name,
                               TQObjectPart &r_object)
{
    TQStack *t_stack = AsStack(stack);
    TQObject *t_clip = t_stack != nullptr ? t_stack->findClipByName(kTQChunkVideoClip, name) : nullptr;
    // A clip being played answers to its name from anywhere.
    if (t_clip == nullptr && g_dispatch != nullptr)
        t_clip = g_dispatch->findPlayingVideoClip(name);
    Result(ctxt, t_clip, part_id, kTQExecErrorNoSuchControl, r_object);
}

// ---- backgrounds ----

namespace
{

TQObject *BackgroundByOrdinal(TQObject *stack, uint32_t ordinal)
{
    TQStack *t_stack = AsStack(stack);
    return t_stack != nullptr ? t_stack->findBackground(ordinal, nullptr, kTQObjectTypeGroup) : nullptr;
}

TQObject *BackgroundById(TQObject *stack, uint32_t id)
{
    TQStack *t_stack = AsStack(stack);
    TQNumberRef t_id = nullptr;
    if (t_stack == nullptr || !TQNumberCreateWithUnsignedInteger(id, t_id))
        return nullptr;
    TQObject *t_found = t_stack->findBackground(kTQChunkById, t_id, kTQObjectTypeGroup);
    TQValueRelease(t_id);
    return t_found;
}

TQObject *BackgroundByName(TQObject *stack, TQStringRef name)
{
    TQStack *t_stack = AsStack(stack);
    return t_stack != nullptr ? t_stack->findBackground(kTQChunkByNameOrNumber, name, kTQObjectTypeGroup) : nullptr;
}

void FilterByBackground(TQObject *stack, uint32_t part_id, TQObject *background, TQObjectPart &x_object)
{
    if (background == nullptr)
        return;
    static_cast<TQStack *>(stack)->setBackgroundFilter(background->getId());
    Found(stack, part_id, x_object);
}

}  // namespace

void TQChunkGetBackgroundByOrdinal(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t ordinal,
                                   TQObjectPart &r_object)
{
    Result(ctxt, BackgroundByOrdinal(stack, ordinal), part_id, kTQExecErrorNoSuchBackground, r_object);
}
void TQChunkGetBackgroundById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, uint32_t id,
                              TQObjectPart &r_object)
{
    Result(ctxt, BackgroundById(stack, id), part_id, kTQExecErrorNoSuchBackground, r_object);
}
void TQChunkGetBackgroundByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, TQStringRef name,
                                TQObjectPart &r_object)
{
    Result(ctxt, BackgroundByName(stack, name), part_id, kTQExecErrorNoSuchBackground, r_object);
}
void TQChunkGetCardBackgroundByOrdinal(TQExecContext &, TQObject *stack, uint32_t part_id, uint32_t ordinal,
                                       TQObjectPart &x_object)
{
    FilterByBackground(stack, part_id, BackgroundByOrdinal(stack, ordinal), x_object);
}
void TQChunkGetCardBackgroundById(TQExecContext &, TQObject *stack, uint32_t part_id, uint32_t id,
                                  TQObjectPart &x_object)
{
    FilterByBackground(stack, part_id, BackgroundById(stack, id), x_object);
}
void TQChunkGetCardBackgroundByName(TQExecContext &, TQObject *stack, uint32_t part_id, TQStringRef name,
                                    TQObjectPart &x_object)
{
    FilterByBackground(stack, part_id, BackgroundByName(stack, name), x_object);
}

// ---- cards ----

namespace
{

// The stack's card lookup under the marked-only filter when asked; the
// background filter a card step was given ends with it.
void CardLookup(TQExecContext &ctxt, TQObject *stack, uint32_t kind, TQValueRef expression, bool marked,
                TQObjectPart &r_object)
{
    TQStack *t_stack = AsStack(stack);
    TQObject *t_card = nullptr;
    if (t_stack != nullptr)
    {
        if (marked)
            t_stack->beginMarkedCardsOnly();
        t_card = t_stack->findCard(kind, expression, kTQObjectTypeCard);
        if (marked)
            t_stack->endMarkedCardsOnly();
        t_stack->clearBackgroundFilter();
    }
    Result(ctxt, t_card, t_card != nullptr ? t_card->getId() : 0, kTQExecErrorNoSuchCard, r_object);
}

}  // namespace

void TQChunkGetCardByOrdinal(TQExecContext &ctxt, TQObject *stack, uint32_t, uint32_t ordinal, bool marked,
                             TQObjectPart &r_object)
{
    if (ordinal == kTQChunkRecent)
    {
        TQStack *t_stack = AsStack(stack);
        if (t_stack != nullptr)
            t_stack->clearBackgroundFilter();
        TQObject *t_card = g_recent_cards.getCard(-1);
        Result(ctxt, t_card, t_card != nullptr ? t_card->getId() : 0, kTQExecErrorNoSuchCard, r_object);
        return;
    }
    CardLookup(ctxt, stack, ordinal, nullptr, marked, r_object);
}

void TQChunkGetThisCard(TQExecContext &ctxt, TQObjectPart &r_object)
{
    if (g_default_stack == nullptr || !g_default_stack->isValid())
    {
        NotFound(ctxt, kTQExecErrorNoSuchStack, r_object);
        return;
    }
    // The card the stack shows, as its lookup would give it, without the
    // lookup's walk.
    TQStack *t_stack = AsStack(g_default_stack->get());
    TQObject *t_card = t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
    if (t_card != nullptr && t_stack->getCards() != nullptr && !t_stack->isEditingBackground())
    {
        t_stack->clearBackgroundFilter();
        Found(t_card, t_card->getId(), r_object);
        return;
    }
    CardLookup(ctxt, g_default_stack->get(), kTQChunkThis, nullptr, false, r_object);
}

void TQChunkGetCardById(TQExecContext &ctxt, TQObject *stack, uint32_t, uint32_t id, bool marked,
                        TQObjectPart &r_object)
{
    // The shown card is the lookup's first answer: no number is made for it.
    TQStack *t_stack = AsStack(stack);
    TQObject *t_current = t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
    if (!marked && t_current != nullptr && t_current->getId() == id && t_stack->getCards() != nullptr &&
        !t_stack->isEditingBackground())
    {
        t_stack->clearBackgroundFilter();
        Found(t_current, id, r_object);
        return;
    }
    TQNumberRef t_id = nullptr;
    if (!TQNumberCreateWithUnsignedInteger(id, t_id))
    {
        NotFound(ctxt, kTQExecErrorNoSuchCard, r_object);
        return;
    }
    CardLookup(ctxt, stack, kTQChunkById, t_id, marked, r_object);
    TQValueRelease(t_id);
}

void TQChunkGetCardByName(TQExecContext &ctxt, TQObject *stack, uint32_t, TQStringRef name, bool marked,
                          TQObjectPart &r_object)
{
    CardLookup(ctxt, stack, kTQChunkByNameOrNumber, name, marked, r_object);
}

void TQInterfaceFindStackOf(TQObject *object, uint32_t part_id, TQObjectPart &r_object)
{
    TQObject *t_stack = object != nullptr && object->getType() != kTQObjectTypeStack ? object->getStackObject()
                                                                                      : object;
    Found(t_stack, part_id, r_object);
}

void TQInterfaceFindCardStart(TQObject *object, uint32_t part_id, TQObjectPart &r_object)
{
    if (object == nullptr || (object->getType() != kTQObjectTypeGroup && object->getType() != kTQObjectTypeCard))
    {
        Found(object, part_id, r_object);
        return;
    }
    TQStack *t_stack = object->getStackObject();
    if (t_stack != nullptr && object->getType() == kTQObjectTypeGroup)
        t_stack->setBackgroundFilter(object->getId());
    Found(t_stack, object->getType() == kTQObjectTypeGroup ? part_id : 0, r_object);
}

// ---- groups and controls ----

namespace
{

int32_t LayerFilter(uint32_t layer)
{
    return layer == kTQChunkBackground ? kTQCardFilterBackground
           : layer == kTQChunkCard     ? kTQCardFilterCard
                                       : kTQCardFilterAll;
}

bool IsPlace(TQObject *place)
{
    return place != nullptr &&
           (place->getType() == kTQObjectTypeCard || place->getType() == kTQObjectTypeGroup);
}

TQObject *ByOrdinal(TQObject *place, int32_t type, uint32_t layer, uint32_t ordinal)
{
    if (place->getType() == kTQObjectTypeCard)
        return static_cast<TQCard *>(place)->getChild(ordinal, nullptr, type, LayerFilter(layer));
    return static_cast<TQGroup *>(place)->findChildByOrdinal(ordinal, type);
}

TQObject *ById(TQObject *place, int32_t type, uint32_t layer, uint32_t id, bool stack_wide)
{
    TQObject *t_found = place->getType() == kTQObjectTypeCard
                            ? static_cast<TQCard *>(place)->getChildById(id, type, LayerFilter(layer))
                            : static_cast<TQGroup *>(place)->findChildById(id, type);
    if (t_found == nullptr && stack_wide && place->getType() == kTQObjectTypeCard)
    {
        TQStack *t_stack = place->getStackObject();
        if (t_stack != nullptr)
            t_found = t_stack->findControlById(type, id);
    }
    return t_found;
}

TQObject *ByName(TQObject *place, int32_t type, uint32_t layer, TQStringRef name)
{
    if (place->getType() == kTQObjectTypeCard)
        return static_cast<TQCard *>(place)->getChild(kTQChunkByNameOrNumber, name, type, LayerFilter(layer));
    return static_cast<TQGroup *>(place)->findChildByNameOrNumber(name, type);
}

// Below anything but a card or a group no control can be named: 94.
bool CheckPlace(TQExecContext &ctxt, TQObject *place, TQObjectPart &r_object)
{
    if (IsPlace(place))
        return true;
    NotFound(ctxt, kTQExecErrorChunkNoText, r_object);
    return false;
}

}  // namespace

void TQChunkGetGroupByOrdinal(TQExecContext &ctxt, TQObject *place, uint32_t part_id, uint32_t layer,
                              uint32_t ordinal, TQObjectPart &r_object)
{
    if (CheckPlace(ctxt, place, r_object))
        Result(ctxt, ByOrdinal(place, kTQObjectTypeGroup, layer, ordinal), part_id, kTQExecErrorNoSuchBackground,
               r_object);
}
void TQChunkGetGroupById(TQExecContext &ctxt, TQObject *place, uint32_t part_id, uint32_t layer, uint32_t id,
                         bool stack_wide, TQObjectPart &r_object)
{
    if (CheckPlace(ctxt, place, r_object))
        Result(ctxt, ById(place, kTQObjectTypeGroup, layer, id, stack_wide), part_id, kTQExecErrorNoSuchBackground,
               r_object);
}
void TQChunkGetGroupByName(TQExecContext &ctxt, TQObject *place, uint32_t part_id, uint32_t layer, TQStringRef name,
                           TQObjectPart &r_object)
{
    if (CheckPlace(ctxt, place, r_object))
        Result(ctxt, ByName(place, kTQObjectTypeGroup, layer, name), part_id, kTQExecErrorNoSuchBackground,
               r_object);
}
void TQChunkGetControlByOrdinal(TQExecContext &ctxt, TQObject *place, uint32_t part_id, int32_t type,
                                uint32_t layer, uint32_t ordinal, TQObjectPart &r_object)
{
    if (CheckPlace(ctxt, place, r_object))
        Result(ctxt, ByOrdinal(place, type, layer, ordinal), part_id, kTQExecErrorNoSuchControl, r_object);
}
void TQChunkGetControlById(TQExecContext &ctxt, TQObject *place, uint32_t part_id, int32_t type, uint32_t layer,
                           uint32_t id, bool stack_wide, TQObjectPart &r_object)
{
    if (CheckPlace(ctxt, place, r_object))
        Result(ctxt, ById(place, type, layer, id, stack_wide), part_id, kTQExecErrorNoSuchControl, r_object);
}
void TQChunkGetControlByName(TQExecContext &ctxt, TQObject *place, uint32_t part_id, int32_t type, uint32_t layer,
                             TQStringRef name, TQObjectPart &r_object)
{
    if (CheckPlace(ctxt, place, r_object))
        Result(ctxt, ByName(place, type, layer, name), part_id, kTQExecErrorNoSuchControl, r_object);
}

// The default stack's own menu bar waits for its accessor: the engine's
// default menu bar serves.
void TQChunkGetMenuBar(TQExecContext &ctxt, TQObjectPart &r_object)
{
    if (g_defaultmenubar == nullptr || !g_defaultmenubar->isValid())
        NotFound(ctxt, kTQExecErrorNoSuchBackground, r_object);
    else
        Found(g_defaultmenubar->get(), 0, r_object);
}

uint32_t TQChunkGetCardIdOf(TQObject *object)
{
    for (TQObject *t_owner = object != nullptr ? object->getOwner() : nullptr; t_owner != nullptr;
         t_owner = t_owner->getOwner())
    {
        if (t_owner->getType() == kTQObjectTypeCard)
            return t_owner->getId();
        if (t_owner->getType() == kTQObjectTypeStack)
        {
            TQObject *t_card = static_cast<TQStack *>(t_owner)->getCurrentCard();
            return t_card != nullptr ? t_card->getId() : 0;
        }
    }
    return 0;
}

// ---- counting ----

void TQChunkCountObjects(TQExecContext &, TQObject *object, uint32_t type, uint32_t layer, uindex_t &r_count)
{
    r_count = 0;
    if (object == nullptr)
        return;
    uint32_t t_count = 0;
    switch (object->getType())
    {
    case kTQObjectTypeStack: {
        TQStack *t_stack = static_cast<TQStack *>(object);
        if (type == kTQChunkMarked)
        {
            t_stack->beginMarkedCardsOnly();
            (void)t_stack->countObjects(kTQObjectTypeCard, nullptr, t_count);
            t_stack->endMarkedCardsOnly();
        }
        else if (type <= kTQChunkCard)
            (void)t_stack->countObjects(int32_t(type), nullptr, t_count);
        else
        {
            // Controls count on the current card.
            TQObject *t_card = t_stack->getCurrentCard();
            if (t_card != nullptr)
                (void)static_cast<TQCard *>(t_card)->countChildren(int32_t(type), LayerFilter(layer), nullptr,
                                                                   t_count, true);
        }
        break;
    }
    case kTQObjectTypeCard:
        if (type >= kTQChunkGroup)
            (void)static_cast<TQCard *>(object)->countChildren(int32_t(type), LayerFilter(layer), nullptr, t_count,
                                                               true);
        break;
    case kTQObjectTypeGroup:
        if (type == kTQChunkCard || type >= kTQChunkGroup)
        {
            TQGroup *t_group = static_cast<TQGroup *>(object);
            TQ_FOR_EACH_CHILD(t_group->getFirstChild(), t_child)
            if (t_child->countObjects(int32_t(type), nullptr, t_count))
                break;
            if (type == kTQChunkCard)
            {
                t_count = 0;
                (void)t_group->countObjects(kTQObjectTypeCard, nullptr, t_count);
            }
        }
        break;
    default:
        break;
    }
    r_count = t_count;
}

bool TQInterfaceIsStackText(TQStringRef text)
{
    uindex_t t_length = TQStringGetLength(text);
    TQStringRef t_legacy = nullptr;
    if (TQStringCreateWithCString("# Quintora ", t_legacy))
    {
        bool t_has = TQStringContains(text, t_legacy, kTQStringCompareExact);
        TQValueRelease(t_legacy);
        if (t_has)
            return true;
    }
    if (t_length > 8 && TQStringBeginsWithCString(text, "KWEX", kTQStringCompareExact))
        return true;
    // A script-only stack saved with a byte-order mark, as native bytes.
    if (t_length > 12 && TQStringBeginsWithCString(text, "\xEF\xBB\xBFscript \"", kTQStringCompareExact))
        return true;
    TQScriptLexer t_lexer;
    TQErrorLockCount += 1;
    bool t_script = false;
    if (t_lexer.initWithString(text))
    {
        TQSymbolType t_type;
        const TQKeywordEntry *t_entry;
        if (t_lexer.next(t_type) == kTQLexToken && t_type == kTQSymbolIdentifier &&
            t_lexer.lookupFactor(t_entry) == kTQLexToken && t_entry->token_type == kTQTokenProperty &&
            t_lexer.tokenEquals("script") && t_lexer.next(t_type) == kTQLexToken && t_type == kTQSymbolLiteral)
        {
            TQLexResult t_read = t_lexer.next(t_type);
            t_script = t_read == kTQLexEndOfLine || t_read == kTQLexEndOfScript;
        }
    }
    TQErrorLockCount -= 1;
    t_lexer.finalize();
    return t_script;
}
