// The steps that resolve an object reference one level at a time.
#include "engine/objects/object/object-references.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/group/group.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/random.h"
#include "engine/script/exec-context.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/property-ids.h"
#include "foundation/string.h"

namespace
{

// Resolves script references to cards, groups, controls, text and images one step at a time. A
// step narrows the object it is given to the type it needs, searches it, and then either writes
// object and part id to the result or records an error in the execution context. The public card,
// group and control functions mostly choose a kind and an error code and leave the search to the
// shared helpers at the top. Two pieces of state live on the stack during a card search:
// marked-only counting, switched on and off around the search, and the background filter, which
// TQReferenceCardContext sets for a group and the card-of-background searches clear afterwards.
TQStack *AsStack(TQObject *object)
{
    return object != nullptr && object->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(object) : nullptr;
}

TQCard *AsCard(TQObject *object)
{
    return object != nullptr && object->getType() == kTQObjectTypeCard ? static_cast<TQCard *>(object) : nullptr;
}

TQGroup *AsGroup(TQObject *object)
{
    return object != nullptr && object->getType() == kTQObjectTypeGroup ? static_cast<TQGroup *>(object) : nullptr;
}

// Writes whatever it is given, null included, so a caller that must report a missing object has to
// test for null first. The constant true lets CardFound finish in one statement.
bool Yield(TQObject *object, uint32_t part_id, TQObjectPart &r_result)
{
    r_result.object = object;
    r_result.part_id = part_id;
    return true;
}

// A card becomes its own part id, so a control step that follows sees shared controls through this
// card. On null the result keeps its previous contents.
bool CardFound(TQExecContext &ctxt, TQObject *card, TQObjectPart &r_result)
{
    if (card == nullptr)
    {
        ctxt.throwError(kTQExecErrorNoSuchCard);
        return false;
    }
    return Yield(card, card->getId(), r_result);
}

// A card search with marked-only counting when asked, ended in every case.
template <typename Search>
TQObject *SearchCards(TQStack *stack, bool marked, Search search)
{
    // Marked-only counting is a mode of the stack rather than an argument of the search, so it has
    // to be ended before returning; otherwise later searches of the same stack would still skip
    // unmarked cards. The search must therefore run to its end inside the callback and not be
    // deferred.
    if (marked)
        stack->beginMarkedCardsOnly();
    TQObject *t_card = search();
    if (marked)
        stack->endMarkedCardsOnly();
    return t_card;
}

bool IsWindow(TQStringRef name)
{
    return name != nullptr && TQStringIsEqualToCString(name, "window", kTQStringCompareExact);
}

// Tells whether the reference has already got as far as a card or group, in which case there is no
// stack left to search.
bool IsCardOrGroup(TQObject *object)
{
    return AsCard(object) != nullptr || AsGroup(object) != nullptr;
}

TQObject *CurrentCard(TQStack *stack)
{
    return stack->findCard(kTQChunkThis, nullptr, kTQObjectTypeCard);
}

// ---- the group's child search ----

TQControl *GroupChildByOrdinal(TQGroup *group, int32_t type, uint32_t n)
{
    // Ordinals are 1-based, and 0 would wrap around in the subtraction below.
    if (n == 0)
        return nullptr;
    // The children count from zero: n = 1 starts the counter at 0 and n = 3 at 2. The one variable
    // is handed to each child in turn, in child order, until one of them answers with a control.
    uint32_t t_remaining = n - 1;
    TQ_FOR_EACH_CHILD(group->getFirstChild(), t_child)
    {
        TQControl *t_found = t_child->findByOrdinal(type, t_remaining);
        if (t_found != nullptr)
            return t_found;
    }
    return nullptr;
}

// Only one of text and id matters: id for kTQChunkById, text for kTQChunkByNameOrNumber, and
// neither for the positional kinds. A miss is returned as null and left to the caller to report.
TQControl *GroupChild(TQGroup *group, int32_t type, uint32_t kind, TQStringRef text, uint32_t id)
{
    if (kind == kTQChunkById)
    {
        TQ_FOR_EACH_CHILD(group->getFirstChild(), t_child)
        {
            TQControl *t_found = t_child->findById(type, id, false);
            if (t_found != nullptr)
                return t_found;
        }
        return nullptr;
    }
    if (kind == kTQChunkByNameOrNumber)
    {
        uint32_t t_number;
        // Text that reads as a number is a position and does not fall back to a name: "3" asks for
        // the third match, and if there are only two the answer is null even when a child is named
        // 3.
        if (text != nullptr && TQStringToUnsignedInteger(text, t_number))
            return GroupChildByOrdinal(group, type, t_number);
        TQ_FOR_EACH_CHILD(group->getFirstChild(), t_child)
        {
            TQControl *t_found = t_child->findByName(type, text);
            if (t_found != nullptr)
                return t_found;
        }
        return nullptr;
    }
    // The total over all children of this type; last, middle and any are worked out from it below.
    uint32_t t_count = 0;
    TQ_FOR_EACH_CHILD(group->getFirstChild(), t_child)
    (void)t_child->countObjects(type, nullptr, t_count);
    // The ordinal kinds are consecutive constants, so the distance from kTQChunkFirst plus 1 is
    // the position: kTQChunkFirst gives 1 and kTQChunkTenth, nine later, gives 10. Inserting a
    // constant between them would shift the positions.
    if (kind >= kTQChunkFirst && kind <= kTQChunkTenth)
        return GroupChildByOrdinal(group, type, kind - kTQChunkFirst + 1);
    // Without this test, middle and any would go on to compute an ordinal from an empty group.
    if (t_count == 0)
        return nullptr;
    switch (kind)
    {
    case kTQChunkLast: return GroupChildByOrdinal(group, type, t_count);
    // With an even count the later of the two central children is taken: 4 gives 4 / 2 + 1 = 3, 5
    // also gives 3, and 1 gives 1.
    case kTQChunkMiddle: return GroupChildByOrdinal(group, type, t_count / 2 + 1);
    // The added 1 turns a draw of 0 into the ordinal of the first child.
    case kTQChunkAny: return GroupChildByOrdinal(group, type, uint32_t(TQRandomScaledInteger(int32_t(t_count))) + 1);
    default: return nullptr;
    }
}

// The card's methods take the id before the type, while findById on a group's children takes the
// type first. Both are integers, so swapped arguments would still compile.
TQControl *CardChild(TQCard *card, uint32_t kind, TQStringRef text, uint32_t id, int32_t type, uint32_t part_type)
{
    if (kind == kTQChunkById)
        return card->getChildById(id, type, int32_t(part_type));
    return card->getChild(kind, text, type, int32_t(part_type));
}

// Anything but a card, null included, ends in the same error as a control that is not found. The
// caller's part id is passed on unchanged, and the error code is a parameter so that groups and
// other controls can share this search.
void ControlOfCard(TQExecContext &ctxt, TQObject *card, uint32_t part_id, int32_t type, uint32_t part_type,
                   uint32_t kind, TQStringRef text, uint32_t id, uint16_t error, TQObjectPart &r_result)
{
    TQCard *t_card = AsCard(card);
    TQControl *t_found = t_card != nullptr ? CardChild(t_card, kind, text, id, type, part_type) : nullptr;
    if (t_found == nullptr)
        ctxt.throwError(error);
    else
        Yield(t_found, part_id, r_result);
}

void ControlOfCardOrStack(TQExecContext &ctxt, TQObject *card, int32_t type, uint32_t part_type, uint32_t id,
                          uint16_t error, TQObjectPart &r_result)
{
    TQCard *t_card = AsCard(card);
    TQStack *t_stack = t_card != nullptr ? t_card->getStackObject() : nullptr;
    // The stack is required even though the card is searched first: a card without one is an error
    // before any lookup.
    if (t_stack == nullptr)
    {
        ctxt.throwError(error);
        return;
    }
    TQControl *t_found = t_card->getChildById(id, type, int32_t(part_type));
    if (t_found != nullptr)
    {
        // The part id tells where the control was found: the card's own id when it is on the card,
        // 0 when only the stack knows it. The card has to be tried first, or a control shown on it
        // would lose its link to that card.
        Yield(t_found, t_card->getId(), r_result);
        return;
    }
    TQObject *t_control = t_stack->findControlById(type, id);
    if (t_control == nullptr)
        ctxt.throwError(error);
    else
        Yield(t_control, 0, r_result);
}

// The counterpart of ControlOfCard for groups. It has no part type, because GroupChild searches by
// control type alone.
void ControlOfGroup(TQExecContext &ctxt, TQObject *group, uint32_t part_id, int32_t type, uint32_t kind,
                    TQStringRef text, uint32_t id, uint16_t error, TQObjectPart &r_result)
{
    TQGroup *t_group = AsGroup(group);
    TQControl *t_found = t_group != nullptr ? GroupChild(t_group, type, kind, text, id) : nullptr;
    if (t_found == nullptr)
        ctxt.throwError(error);
    else
        Yield(t_found, part_id, r_result);
}

}  // namespace

// ---- cards ----

void TQReferenceCurrentCard(TQExecContext &ctxt, TQObject *object, uint32_t part_id, TQObjectPart &r_result)
{
    // A card or group already reached stands for itself and keeps its part id; only a stack is
    // asked for its current card.
    if (IsCardOrGroup(object))
    {
        Yield(object, part_id, r_result);
        return;
    }
    TQStack *t_stack = AsStack(object);
    CardFound(ctxt, t_stack != nullptr ? CurrentCard(t_stack) : nullptr, r_result);
}

void TQReferenceCardById(TQExecContext &ctxt, TQObject *stack, uint32_t, bool marked, uint32_t id,
                         TQObjectPart &r_result)
{
    TQStack *t_stack = AsStack(stack);
    // An object that is not a stack leaves the card null, which CardFound reports like an unknown
    // id.
    TQObject *t_card =
        t_stack != nullptr ? SearchCards(t_stack, marked, [&] { return t_stack->findCardById(id); }) : nullptr;
    CardFound(ctxt, t_card, r_result);
}

void TQReferenceCardByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, bool marked, TQStringRef name,
                           TQObjectPart &r_result)
{
    // With a card or group as the starting point, "window" means that object, so it is returned
    // with the part id it came with. Any other name needs a stack and ends in the no-such-card
    // error here.
    if (IsWindow(name) && IsCardOrGroup(stack))
    {
        Yield(stack, part_id, r_result);
        return;
    }
    TQStack *t_stack = AsStack(stack);
    TQObject *t_card = nullptr;
    if (t_stack != nullptr)
        t_card = SearchCards(t_stack, marked, [&] {
            // Only the exact word names the window's card; a number is a
            // position.
            uint32_t t_number;
            // The word is tested before the number and the name, so a card that is itself named
            // "window" cannot be reached by that name.
            if (IsWindow(name))
                return CurrentCard(t_stack);
            // "7" goes to the search by number, and text that is not an unsigned integer goes to
            // the search by name.
            if (name != nullptr && TQStringToUnsignedInteger(name, t_number))
                return t_stack->findCard(kTQChunkByNameOrNumber, name, kTQObjectTypeCard);
            return t_stack->findCardByName(name);
        });
    CardFound(ctxt, t_card, r_result);
}

void TQReferenceCardOfBackgroundByOrdinal(TQExecContext &ctxt, TQObject *stack, uint32_t, bool marked,
                                          uint32_t kind, TQObjectPart &r_result)
{
    TQStack *t_stack = AsStack(stack);
    if (t_stack == nullptr)
    {
        ctxt.throwError(kTQExecErrorNoSuchCard);
        return;
    }
    if (kind == kTQChunkRecent)
    {
        CardFound(ctxt, g_recent_cards.getCard(-1), r_result);
        return;
    }
    // The background filter has to stay in force until the search is over and is dropped before
    // the result is examined, so it goes whether or not a card was found.
    TQObject *t_card = SearchCards(t_stack, marked, [&] { return t_stack->findCard(kind, nullptr, kTQObjectTypeCard); });
    t_stack->clearBackgroundFilter();
    CardFound(ctxt, t_card, r_result);
}

void TQReferenceCardOfBackgroundById(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, bool marked,
                                     uint32_t id, TQObjectPart &r_result)
{
    TQStack *t_stack = AsStack(stack);
    if (t_stack == nullptr)
    {
        ctxt.throwError(kTQExecErrorNoSuchCard);
        return;
    }
    // A failed lookup only records its error in the context and returns normally, so the filter is
    // cleared after a miss as well.
    TQReferenceCardById(ctxt, stack, part_id, marked, id, r_result);
    t_stack->clearBackgroundFilter();
}

void TQReferenceCardOfBackgroundByName(TQExecContext &ctxt, TQObject *stack, uint32_t part_id, bool marked,
                                       TQStringRef name, TQObjectPart &r_result)
{
    if (IsWindow(name) && IsCardOrGroup(stack))
    {
        // Unlike TQReferenceCardByName, this step drops the part id and yields 0.
        Yield(stack, 0, r_result);
        return;
    }
    TQStack *t_stack = AsStack(stack);
    if (t_stack == nullptr)
    {
        ctxt.throwError(kTQExecErrorNoSuchCard);
        return;
    }
    TQReferenceCardByName(ctxt, stack, part_id, marked, name, r_result);
    t_stack->clearBackgroundFilter();
}

// ---- groups ----

void TQReferenceGroupOfCardByOrdinal(TQExecContext &ctxt, TQObject *card, uint32_t part_id, uint32_t part_type,
                                     uint32_t kind, TQObjectPart &r_result)
{
    // Positional kinds need neither text nor id, hence the null and the 0. The group steps differ
    // from the control steps further down only in the fixed type and the error code.
    ControlOfCard(ctxt, card, part_id, kTQObjectTypeGroup, part_type, kind, nullptr, 0, kTQExecErrorNoSuchBackground,
                  r_result);
}

void TQReferenceGroupOfCardById(TQExecContext &ctxt, TQObject *card, uint32_t part_id, uint32_t part_type,
                                uint32_t id, TQObjectPart &r_result)
{
    ControlOfCard(ctxt, card, part_id, kTQObjectTypeGroup, part_type, kTQChunkById, nullptr, id,
                  kTQExecErrorNoSuchBackground, r_result);
}

void TQReferenceGroupOfCardByName(TQExecContext &ctxt, TQObject *card, uint32_t part_id, uint32_t part_type,
                                  TQStringRef name, TQObjectPart &r_result)
{
    ControlOfCard(ctxt, card, part_id, kTQObjectTypeGroup, part_type, kTQChunkByNameOrNumber, name, 0,
                  kTQExecErrorNoSuchBackground, r_result);
}

void TQReferenceGroupOfCardOrStackById(TQExecContext &ctxt, TQObject *card, uint32_t, uint32_t part_type,
                                       uint32_t id, TQObjectPart &r_result)
{
    // The incoming part id is unused, since ControlOfCardOrStack derives a new one from where the
    // group is found.
    ControlOfCardOrStack(ctxt, card, kTQObjectTypeGroup, part_type, id, kTQExecErrorNoSuchBackground, r_result);
}

void TQReferenceGroupOfGroupByOrdinal(TQExecContext &ctxt, TQObject *group, uint32_t part_id, uint32_t kind,
                                      TQObjectPart &r_result)
{
    ControlOfGroup(ctxt, group, part_id, kTQObjectTypeGroup, kind, nullptr, 0, kTQExecErrorNoSuchBackground,
                   r_result);
}

void TQReferenceGroupOfGroupById(TQExecContext &ctxt, TQObject *group, uint32_t part_id, uint32_t id,
                                 TQObjectPart &r_result)
{
    ControlOfGroup(ctxt, group, part_id, kTQObjectTypeGroup, kTQChunkById, nullptr, id, kTQExecErrorNoSuchBackground,
                   r_result);
}

void TQReferenceGroupOfGroupByName(TQExecContext &ctxt, TQObject *group, uint32_t part_id, TQStringRef name,
                                   TQObjectPart &r_result)
{
    ControlOfGroup(ctxt, group, part_id, kTQObjectTypeGroup, kTQChunkByNameOrNumber, name, 0,
                   kTQExecErrorNoSuchBackground, r_result);
}

void TQReferenceMenubar(TQExecContext &ctxt, TQObjectPart &r_result)
{
    // The default stack keeps no menu-bar handle of its own yet; the global
    // one is the engine's.
    TQObject *t_group = g_defaultmenubar != nullptr ? g_defaultmenubar->get() : nullptr;
    // Null covers two cases: no handle has been set, or the handle's object is gone.
    if (t_group == nullptr)
        ctxt.throwError(kTQExecErrorNoSuchBackground);
    else
        Yield(t_group, 0, r_result);
}

// ---- controls ----

void TQReferenceControlOfCardByOrdinal(TQExecContext &ctxt, TQObject *card, uint32_t part_id, int32_t type,
                                       uint32_t part_type, uint32_t kind, TQObjectPart &r_result)
{
    ControlOfCard(ctxt, card, part_id, type, part_type, kind, nullptr, 0, kTQExecErrorNoSuchControl, r_result);
}

void TQReferenceControlOfCardById(TQExecContext &ctxt, TQObject *card, uint32_t part_id, int32_t type,
                                  uint32_t part_type, uint32_t id, TQObjectPart &r_result)
{
    ControlOfCard(ctxt, card, part_id, type, part_type, kTQChunkById, nullptr, id, kTQExecErrorNoSuchControl,
                  r_result);
}

void TQReferenceControlOfCardOrStackById(TQExecContext &ctxt, TQObject *card, uint32_t, int32_t type,
                                         uint32_t part_type, uint32_t id, TQObjectPart &r_result)
{
    // As with groups, the part id comes from where the control is found, not from the caller.
    ControlOfCardOrStack(ctxt, card, type, part_type, id, kTQExecErrorNoSuchControl, r_result);
}

void TQReferenceControlOfCardByName(TQExecContext &ctxt, TQObject *card, uint32_t part_id, int32_t type,
                                    uint32_t part_type, TQStringRef name, TQObjectPart &r_result)
{
    ControlOfCard(ctxt, card, part_id, type, part_type, kTQChunkByNameOrNumber, name, 0, kTQExecErrorNoSuchControl,
                  r_result);
}

void TQReferenceControlOfGroupByOrdinal(TQExecContext &ctxt, TQObject *group, uint32_t part_id, int32_t type,
                                        uint32_t kind, TQObjectPart &r_result)
{
    ControlOfGroup(ctxt, group, part_id, type, kind, nullptr, 0, kTQExecErrorNoSuchControl, r_result);
}

void TQReferenceControlOfGroupById(TQExecContext &ctxt, TQObject *group, uint32_t part_id, int32_t type,
                                   uint32_t id, TQObjectPart &r_result)
{
    ControlOfGroup(ctxt, group, part_id, type, kTQChunkById, nullptr, id, kTQExecErrorNoSuchControl, r_result);
}

void TQReferenceControlOfGroupByName(TQExecContext &ctxt, TQObject *group, uint32_t part_id, int32_t type,
                                     TQStringRef name, TQObjectPart &r_result)
{
    ControlOfGroup(ctxt, group, part_id, type, kTQChunkByNameOrNumber, name, 0, kTQExecErrorNoSuchControl,
                   r_result);
}

// ---- contexts ----

void TQReferenceStackOfObject(TQObject *object, uint32_t part_id, TQObjectPart &r_result)
{
    // No error is recorded here, so the caller has to test the object for null. The part id is
    // passed on even when the object changes to its stack.
    r_result.part_id = part_id;
    r_result.object = object == nullptr || AsStack(object) != nullptr ? object : object->getStackObject();
}

void TQReferenceCardContext(TQObject *object, uint32_t part_id, TQObjectPart &r_result)
{
    if (AsGroup(object) != nullptr)
    {
        // A group narrows the card search that follows: its id becomes the filter on its stack,
        // and the card-of-background steps rely on that. With no stack, null is yielded without an
        // error, and the next card step then reports no such card.
        TQStack *t_stack = object->getStackObject();
        if (t_stack != nullptr)
            t_stack->setBackgroundFilter(object->getId());
        Yield(t_stack, part_id, r_result);
        return;
    }
    if (AsCard(object) != nullptr)
    {
        // A card sets no filter, so the search that follows covers the whole stack; the part id is
        // reset because it no longer describes the object yielded.
        Yield(object->getStackObject(), 0, r_result);
        return;
    }
    Yield(object, part_id, r_result);
}

// ---- text ----

void TQReferenceMarkObjectText(TQExecContext &ctxt, TQObject *object, uint32_t part_id, TQReferenceTextMark &r_mark)
{
    // The mark is overwritten without releasing any text it holds, so it must not own one on
    // entry.
    r_mark = TQReferenceTextMark();
    int32_t t_type = object != nullptr ? object->getType() : kTQObjectTypeNone;
    bool t_has_text = t_type == kTQObjectTypeButton || t_type == kTQObjectTypeField || t_type == kTQObjectTypeImage ||
                      t_type == kTQObjectTypeAudioClip || t_type == kTQObjectTypeVideoClip;
    if (!t_has_text)
    {
        // The shared empty string is retained so that the mark owns a reference on every path and
        // the caller can release it the same way after success or failure. Start and finish both
        // stay 0.
        r_mark.text = TQValueRetain(kTQEmptyString);
        ctxt.throwError(kTQExecErrorChunkNoText);
        return;
    }
    TQStringRef t_text = nullptr;
    if (!object->getStringProperty(ctxt, part_id, kTQPropertyText, false, t_text))
    {
        // A failed property read leaves an empty mark, and this step adds no error of its own.
        r_mark.text = TQValueRetain(kTQEmptyString);
        return;
    }
    // The reference obtained from getStringProperty passes to the mark, so it is not released
    // here. The range covers the whole text: "hello" gives start 0 and finish 5.
    r_mark.text = t_text;
    r_mark.finish = TQStringGetLength(t_text);
}

namespace
{

void SetItToImage(TQExecContext &ctxt, TQObject *image)
{
    // An image that is not found is not an error: "it" is emptied and the status left alone, so a
    // script can test the result.
    if (image == nullptr)
    {
        ctxt.setIt(kTQEmptyString);
        return;
    }
    TQStringRef t_long_id = nullptr;
    if (!image->getStringProperty(ctxt, 0, kTQPropertyLongId, false, t_long_id))
    {
        // Here the image exists but its long id could not be read, so the status becomes an error
        // and "it" keeps its old value.
        ctxt.status = kTQExecStatusError;
        return;
    }
    ctxt.setIt(t_long_id);
    // The property call handed over a reference, which has to be given up once "it" is set.
    TQValueRelease(t_long_id);
}

}  // namespace

void TQReferenceResolveImageById(TQExecContext &ctxt, TQObject *object, uint32_t id)
{
    // A null object counts as an image not found, so "it" ends up empty rather than keeping a
    // stale value.
    SetItToImage(ctxt, object != nullptr ? object->findImageById(id) : nullptr);
}

void TQReferenceResolveImageByName(TQExecContext &ctxt, TQObject *object, TQStringRef name)
{
    SetItToImage(ctxt, object != nullptr ? object->findImageByName(name) : nullptr);
}
