// A stack's lookups: cards, backgrounds, controls, clips and substacks by
// ordinal, id and name, and object counts.
#include "engine/objects/stack/stack.h"

#include "engine/objects/card/card.h"
#include "engine/objects/group/group.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack-support.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/random.h"
#include "engine/runtime/script-state.h"
#include "foundation/number.h"

#include <cmath>
#include <initializer_list>

using namespace tq_stack_support;

namespace
{

// A card's flag word bit: marked.
constexpr uint32_t kCardFlagMarked = 0x8000;
// Chunk kinds of a reference.
constexpr uint32_t kKindThis = 10;
constexpr uint32_t kKindTenth = 20;
constexpr uint32_t kKindMiddle = 24;
constexpr uint32_t kKindAny = 25;
constexpr uint32_t kKindId = 27;
constexpr uint32_t kKindExpression = 28;
constexpr int32_t kTypeAudioClip = 43;
constexpr int32_t kTypeVideoClip = 44;
constexpr int32_t kTypeBackground = 45;
constexpr int32_t kTypeAnyControl = 49;

bool CardIsMarked(TQObject *card)
{
    return (card->getFlags() & kCardFlagMarked) != 0;
}

// Whether one of the card's object references has the id.
bool CardHoldsObject(TQObject *card, uint32_t id)
{
    return card->getType() == kTQObjectTypeCard && static_cast<TQCard *>(card)->hasControlId(id);
}

uindex_t RingCount(TQObject *ring)
{
    uindex_t t_count = 0;
    TQObject *t_object = ring;
    if (t_object != nullptr)
        do
        {
            t_count++;
            t_object = Next(t_object);
        } while (t_object != ring);
    return t_count;
}

// A whole number in the value (a number, or text that reads as one).
bool ValueAsInteger(TQValueRef value, int64_t &r_number)
{
    if (value == nullptr)
        return false;
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeNumber)
    {
        double t_real = TQNumberFetchAsReal(static_cast<TQNumberRef>(value));
        // Ids and ordinals are unsigned 32-bit; nothing else names an object.
        if (!(t_real >= 0 && t_real <= 4294967295.0) || t_real != std::floor(t_real))
            return false;
        r_number = int64_t(t_real);
        return true;
    }
    if (TQValueGetTypeCode(value) != kTQValueTypeCodeString)
        return false;
    TQStringRef t_text = static_cast<TQStringRef>(value);
    uindex_t t_length = TQStringGetLength(t_text);
    if (t_length == 0 || t_length > 18)
        return false;
    int64_t t_number = 0;
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_char = TQStringGetCharAtIndex(t_text, i);
        if (t_char < '0' || t_char > '9')
            return false;
        t_number = t_number * 10 + (t_char - '0');
    }
    r_number = t_number;
    return true;
}

TQStringRef ValueAsString(TQValueRef value)
{
    if (value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeString)
        return static_cast<TQStringRef>(value);
    if (value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeName)
        return TQNameGetString(static_cast<TQNameRef>(value));
    return nullptr;
}

// The ordinal index the kind names among count objects; false for none.
bool OrdinalIndex(uint32_t kind, TQValueRef expression, uindex_t count, uindex_t &r_index)
{
    if (kind >= kKindFirst && kind <= kKindTenth)
        r_index = kind - kKindFirst;
    else if (kind == kKindLast)
    {
        if (count == 0)
            return false;
        r_index = count - 1;
    }
    else if (kind == kKindMiddle)
        r_index = count / 2;
    else if (kind == kKindAny)
    {
        if (count == 0)
            return false;
        r_index = uindex_t(TQRandomScaledInteger(int32_t(count)));
    }
    else if (kind == kKindExpression)
    {
        int64_t t_number;
        if (!ValueAsInteger(expression, t_number) || t_number <= 0 || t_number > int64_t(count))
            return false;
        r_index = uindex_t(t_number - 1);
    }
    else
        return false;
    return r_index < count;
}

bool ObjectNameMatches(TQObject *object, TQStringRef name)
{
    return NameIs(object->getName(), name) || TQObjectNameMatches(name, uint32_t(object->getType()), object->getName());
}

}  // namespace

// ---- lookups ----

bool TQStack::cardPassesFilters(TQObject *card) const
{
    if ((getState() & kTQStackStateMarkedOnly) != 0 && !CardIsMarked(card))
        return false;
    if (m_background_filter != 0 && !CardHoldsObject(card, m_background_filter))
        return false;
    return true;
}

TQObject *TQStack::cardAtOrdinal(uint32_t kind, TQValueRef expression)
{
    TQObject *t_list = cardList();
    // A position counted from the front needs no count of the cards: walking
    // off the end is the same miss as a position past the count, so a lookup
    // near the front does not cost a walk over every card.
    int64_t t_position = 0;
    if (kind >= kKindFirst && kind <= kKindTenth)
        t_position = int64_t(kind - kKindFirst) + 1;
    else if (kind == kKindExpression && (!ValueAsInteger(expression, t_position) || t_position <= 0))
        return nullptr;
    if (t_position > 0)
    {
        TQObject *t_card = t_list;
        if (t_card != nullptr)
            do
            {
                if (cardPassesFilters(t_card) && --t_position == 0)
                    return t_card;
                t_card = Next(t_card);
            } while (t_card != t_list);
        return nullptr;
    }
    if (kind == kKindLast)
    {
        // The last card that passes is the first one met walking backwards.
        if (t_list == nullptr)
            return nullptr;
        TQObject *t_card = t_list;
        do
        {
            t_card = Prev(t_card);
            if (cardPassesFilters(t_card))
                return t_card;
        } while (t_card != t_list);
        return nullptr;
    }
    uindex_t t_count = 0;
    TQObject *t_card = t_list;
    if (t_card != nullptr)
        do
        {
            if (cardPassesFilters(t_card))
                t_count++;
            t_card = Next(t_card);
        } while (t_card != t_list);
    uindex_t t_index;
    if (!OrdinalIndex(kind, expression, t_count, t_index))
        return nullptr;
    t_card = t_list;
    do
    {
        if (cardPassesFilters(t_card) && t_index-- == 0)
            return t_card;
        t_card = Next(t_card);
    } while (t_card != t_list);
    return nullptr;
}

TQObject *TQStack::findRelativeCard(uint32_t kind)
{
    TQObject *t_list = cardList();
    if (t_list == nullptr)
        return nullptr;
    TQObject *t_current = m_current_card != nullptr ? m_current_card : t_list;
    if (kind == kKindThis)
        return t_current;
    if (kind != kKindNext && kind != kKindPrevious)
        return nullptr;
    TQObject *t_card = t_current;
    do
    {
        t_card = kind == kKindNext ? Next(t_card) : Prev(t_card);
        if (cardPassesFilters(t_card))
            return t_card;
    } while (t_card != t_current);
    return nullptr;
}

TQObject *TQStack::findCard(uint32_t kind, TQValueRef expression, int32_t type)
{
    if (type != kTQObjectTypeCard)
        return nullptr;
    if (m_cards == nullptr)
    {
        TQObject *t_card = CardCreateFromTemplate(this);
        if (t_card == nullptr)
            return nullptr;
        t_card->appendToList(m_cards);
        m_current_card = t_card;
    }
    TQObject *t_list = cardList();
    switch (kind)
    {
    case kKindThis:
    case kKindNext:
    case kKindPrevious:
        return findRelativeCard(kind);
    case kKindId:
    {
        int64_t t_id;
        if (!ValueAsInteger(expression, t_id))
            return nullptr;
        if (m_editing == nullptr && m_current_card != nullptr && m_current_card->getId() == uint64_t(t_id))
            return m_current_card;
        TQObject *t_card = t_list;
        do
        {
            if (t_card->getId() == uint64_t(t_id) && cardPassesFilters(t_card))
                return t_card;
            t_card = Next(t_card);
        } while (t_card != t_list);
        return nullptr;
    }
    case kKindExpression:
    {
        // Only the word in lower case: "Window" is a card name like any other.
        TQStringRef t_text = ValueAsString(expression);
        if (t_text != nullptr && TQStringIsEqualToCString(t_text, "window", kTQStringCompareExact))
            return findRelativeCard(kKindThis);
        int64_t t_number;
        if (ValueAsInteger(expression, t_number))
            return cardAtOrdinal(kind, expression);
        if (t_text == nullptr)
            return nullptr;
        TQObject *t_card = t_list;
        do
        {
            if (ObjectNameMatches(t_card, t_text) && cardPassesFilters(t_card))
                return t_card;
            t_card = Next(t_card);
        } while (t_card != t_list);
        return nullptr;
    }
    default:
        return cardAtOrdinal(kind, expression);
    }
}

TQObject *TQStack::getCardById(uint32_t id)
{
    TQObject *t_cached = findInIdCache(id);
    if (t_cached != nullptr && t_cached->getType() == kTQObjectTypeCard)
        return t_cached;
    TQObject *t_card = m_cards;
    if (t_card != nullptr)
        do
        {
            if (t_card->getId() == id)
            {
                addToIdCache(t_card);
                return t_card;
            }
            t_card = Next(t_card);
        } while (t_card != m_cards);
    return nullptr;
}

TQObject *TQStack::findCardById(uint32_t id)
{
    return getCardById(id);
}

TQObject *TQStack::findCardByName(TQStringRef name)
{
    TQObject *t_card = m_cards;
    if (t_card != nullptr)
        do
        {
            if (ObjectNameMatches(t_card, name))
                return t_card;
            t_card = Next(t_card);
        } while (t_card != m_cards);
    return nullptr;
}

bool TQStack::countObjects(int32_t type, TQObject *stop, uint32_t &r_count)
{
    uint32_t t_count = 0;
    switch (type)
    {
    case kTQObjectTypeStack:
    {
        TQStack *t_stack = m_substacks;
        if (t_stack != nullptr)
            do
            {
                t_count++;
                if (t_stack == stop)
                    break;
                t_stack = NextStack(t_stack);
            } while (t_stack != m_substacks);
        break;
    }
    case kTypeAudioClip:
        t_count = uint32_t(RingCount(m_audio_clips));
        break;
    case kTypeVideoClip:
        t_count = uint32_t(RingCount(m_video_clips));
        break;
    case kTQObjectTypeCard:
    case kTypeBackground:
    {
        TQObject *t_list = type == kTQObjectTypeCard ? cardList() : m_controls;
        TQObject *t_object = t_list;
        if (t_object != nullptr)
            do
            {
                if (type == kTQObjectTypeCard ? cardPassesFilters(t_object)
                                              : t_object->getType() == kTQObjectTypeGroup)
                    t_count++;
                if (t_object == stop)
                    break;
                t_object = Next(t_object);
            } while (t_object != t_list);
        break;
    }
    default:
        // Controls are counted by the card or group that holds them.
        break;
    }
    r_count = t_count;
    return true;
}

TQObject *TQStack::findClipById(int32_t type, uint32_t id)
{
    TQObject *t_ring = type == kTypeAudioClip ? m_audio_clips : type == kTypeVideoClip ? m_video_clips : nullptr;
    TQObject *t_clip = t_ring;
    if (t_clip != nullptr)
        do
        {
            if (t_clip->getId() == id)
                return t_clip;
            t_clip = Next(t_clip);
        } while (t_clip != t_ring);
    return nullptr;
}

TQObject *TQStack::findClipByName(int32_t type, TQStringRef name)
{
    TQObject *t_ring = type == kTypeAudioClip ? m_audio_clips : type == kTypeVideoClip ? m_video_clips : nullptr;
    uindex_t t_index;
    int64_t t_number;
    if (ValueAsInteger(name, t_number) && OrdinalIndex(kKindExpression, name, RingCount(t_ring), t_index))
        return RingAt(t_ring, t_index);
    TQObject *t_clip = t_ring;
    if (t_clip != nullptr)
        do
        {
            if (ObjectNameMatches(t_clip, name))
                return t_clip;
            t_clip = Next(t_clip);
        } while (t_clip != t_ring);
    return nullptr;
}

TQObject *TQStack::findControlById(int32_t type, uint32_t id)
{
    TQObject *t_cached = findInIdCache(id);
    if (t_cached != nullptr &&
        (t_cached->getType() == type || (type == kTypeAnyControl && t_cached->getType() > kTQObjectTypeCard)))
        return t_cached;
    // Groups search their children through the control class; the stack
    // asks its own ring.
    for (TQObject *t_ring : {m_controls, m_editing != nullptr ? m_saved_controls : nullptr})
    {
        TQObject *t_control = t_ring;
        if (t_control != nullptr)
            do
            {
                if (t_control->getId() == id &&
                    (t_control->getType() == type || (type == kTypeAnyControl && t_control->isControl())))
                {
                    addToIdCache(t_control);
                    return t_control;
                }
                if (t_control->getType() == kTQObjectTypeGroup)
                {
                    TQObject *t_child = static_cast<TQGroup *>(t_control)->findDeepById(type, id);
                    if (t_child != nullptr)
                    {
                        addToIdCache(t_child);
                        return t_child;
                    }
                }
                t_control = Next(t_control);
            } while (t_control != t_ring);
    }
    return nullptr;
}

TQObject *TQStack::findControlByName(int32_t type, TQStringRef name)
{
    TQObject *t_control = m_controls;
    if (t_control != nullptr)
        do
        {
            if ((t_control->getType() == type || (type == kTypeAnyControl && t_control->isControl())) &&
                ObjectNameMatches(t_control, name))
                return t_control;
            t_control = Next(t_control);
        } while (t_control != m_controls);
    return nullptr;
}

TQObject *TQStack::findObjectByIdInTree(int32_t type, uint32_t id)
{
    TQStack *t_main = getMainStack();
    TQObject *t_found = type == kTypeAudioClip || type == kTypeVideoClip ? t_main->findClipById(type, id)
                                                                         : t_main->findControlById(type, id);
    TQStack *t_substack = t_main->m_substacks;
    if (t_found == nullptr && t_substack != nullptr)
        do
        {
            t_found = type == kTypeAudioClip || type == kTypeVideoClip ? t_substack->findClipById(type, id)
                                                                       : t_substack->findControlById(type, id);
            t_substack = NextStack(t_substack);
        } while (t_found == nullptr && t_substack != t_main->m_substacks);
    return t_found;
}

TQObject *TQStack::findObjectById(int32_t type, uint32_t id)
{
    if (id == 0)
        return nullptr;
    TQObject *t_found = type == kTypeAudioClip || type == kTypeVideoClip ? findClipById(type, id)
                                                                         : findControlById(type, id);
    if (t_found == nullptr)
        t_found = findObjectByIdInTree(type, id);
    if (t_found == nullptr && g_dispatch != nullptr)
        t_found = g_dispatch->findObjectById(type, id);
    return t_found;
}

TQObject *TQStack::findObjectByNameInTree(int32_t type, TQStringRef name)
{
    TQStack *t_main = getMainStack();
    bool t_clip = type == kTypeAudioClip || type == kTypeVideoClip;
    TQObject *t_found = t_clip ? t_main->findClipByName(type, name) : t_main->findControlByName(type, name);
    TQStack *t_substack = t_main->m_substacks;
    if (t_found == nullptr && t_substack != nullptr)
        do
        {
            t_found = t_clip ? t_substack->findClipByName(type, name) : t_substack->findControlByName(type, name);
            t_substack = NextStack(t_substack);
        } while (t_found == nullptr && t_substack != t_main->m_substacks);
    return t_found;
}

TQObject *TQStack::findObjectByName(int32_t type, TQStringRef name)
{
    int64_t t_number;
    if (ValueAsInteger(name, t_number) && t_number > 0 && t_number <= 0xFFFFFFFF)
    {
        TQObject *t_by_id = findObjectById(type, uint32_t(t_number));
        if (t_by_id != nullptr)
            return t_by_id;
    }
    bool t_clip = type == kTypeAudioClip || type == kTypeVideoClip;
    TQObject *t_found = t_clip ? findClipByName(type, name) : findControlByName(type, name);
    if (t_found == nullptr)
        t_found = findObjectByNameInTree(type, name);
    if (t_found == nullptr && g_dispatch != nullptr)
        t_found = g_dispatch->findObjectByName(type, name);
    return t_found;
}

TQStack *TQStack::nameMatches(int32_t type, TQStringRef name)
{
    if (type != kTQObjectTypeStack)
        return nullptr;
    if (NameIs(getName(), name) || TQObjectNameMatches(name, kTQObjectTypeStack, getName()))
        return this;
    if (!TQStringIsEmpty(m_file_name) && TQStringIsEqualTo(m_file_name, name, kTQStringCompareCaseless))
        return this;
    return nullptr;
}

TQStack *TQStack::findSubstack(TQStringRef name)
{
    TQStack *t_main = getMainStack();
    TQStack *t_ring = t_main->m_substacks;
    int64_t t_number;
    if (ValueAsInteger(name, t_number))
    {
        uindex_t t_index;
        if (!OrdinalIndex(kKindExpression, name, RingCount(t_ring), t_index))
            return nullptr;
        return static_cast<TQStack *>(RingAt(t_ring, t_index));
    }
    TQStack *t_stack = t_ring;
    if (t_stack != nullptr)
        do
        {
            if (t_stack->nameMatches(kTQObjectTypeStack, name) != nullptr)
                return t_stack;
            t_stack = NextStack(t_stack);
        } while (t_stack != t_ring);
    return nullptr;
}

TQStack *TQStack::findSubstackOrSelf(TQStringRef name)
{
    if (nameMatches(kTQObjectTypeStack, name) != nullptr)
        return this;
    return findSubstack(name);
}

TQStack *TQStack::findStackByName(TQStringRef name)
{
    TQStack *t_found = findSubstackOrSelf(name);
    if (t_found == nullptr && g_dispatch != nullptr)
        t_found = g_dispatch->findStackByName(name);
    return t_found;
}

// ---- clips, backgrounds and substacks by reference ----

TQObject *TQStack::findClip(uint32_t kind, TQValueRef expression, int32_t type)
{
    TQObject *t_ring = type == kTypeAudioClip ? m_audio_clips : type == kTypeVideoClip ? m_video_clips : nullptr;
    if (kind == kKindId)
    {
        int64_t t_id;
        return ValueAsInteger(expression, t_id) && t_id >= 0 && t_id <= 0xFFFFFFFF ? findClipById(type, uint32_t(t_id))
                                                                                  : nullptr;
    }
    if (kind == kKindExpression)
    {
        int64_t t_number;
        TQStringRef t_name = ValueAsString(expression);
        if (!ValueAsInteger(expression, t_number) && t_name != nullptr)
            return findClipByName(type, t_name);
    }
    uindex_t t_index;
    if (!OrdinalIndex(kind, expression, RingCount(t_ring), t_index))
        return nullptr;
    return RingAt(t_ring, t_index);
}

namespace
{

// The groups of a control ring, in order: the stack's backgrounds (groups
// inside groups are not counted).
uindex_t CountGroups(TQObject *ring)
{
    uindex_t t_count = 0;
    TQObject *t_object = ring;
    if (t_object != nullptr)
        do
        {
            if (t_object->getType() == kTQObjectTypeGroup)
                t_count++;
            t_object = Next(t_object);
        } while (t_object != ring);
    return t_count;
}

TQObject *GroupAt(TQObject *ring, uindex_t index)
{
    TQObject *t_object = ring;
    if (t_object != nullptr)
        do
        {
            if (t_object->getType() == kTQObjectTypeGroup && index-- == 0)
                return t_object;
            t_object = Next(t_object);
        } while (t_object != ring);
    return nullptr;
}

// The first background group among the card's object references.
TQObject *CardFirstBackground(TQObject *card)
{
    if (card == nullptr || card->getType() != kTQObjectTypeCard)
        return nullptr;
    TQObjectRef *t_first = static_cast<TQCard *>(card)->getObjects();
    for (TQObjectRef *t_entry = t_first; t_entry != nullptr;)
    {
        TQObject *t_object = t_entry->getObject();
        if (t_object != nullptr && t_object->getType() == kTQObjectTypeGroup &&
            (t_object->getFlags() & kTQGroupFlagNotBackground) == 0)
            return t_object;
        t_entry = t_entry->nextRef();
        if (t_entry == t_first)
            break;
    }
    return nullptr;
}

}  // namespace

TQObject *TQStack::findRelativeBackground(uint32_t kind)
{
    TQObject *t_ring = m_editing != nullptr ? m_saved_controls : m_controls;
    TQObject *t_this = m_editing != nullptr ? m_editing : CardFirstBackground(m_current_card);
    if (kind == kKindThis)
        return t_this;
    if ((kind != kKindNext && kind != kKindPrevious) || t_this == nullptr || t_ring == nullptr)
        return nullptr;
    TQObject *t_object = t_this;
    do
    {
        t_object = kind == kKindNext ? Next(t_object) : Prev(t_object);
        if (t_object->getType() == kTQObjectTypeGroup)
            return t_object;
    } while (t_object != t_this);
    return nullptr;
}

TQObject *TQStack::findBackground(uint32_t kind, TQValueRef expression, int32_t type)
{
    if (type != kTQObjectTypeGroup)
        return nullptr;
    TQObject *t_ring = m_editing != nullptr ? m_saved_controls : m_controls;
    if (kind == kKindThis || kind == kKindNext || kind == kKindPrevious)
        return findRelativeBackground(kind);
    if (kind == kKindId)
    {
        int64_t t_id;
        if (!ValueAsInteger(expression, t_id))
            return nullptr;
        TQObject *t_object = t_ring;
        if (t_object != nullptr)
            do
            {
                if (t_object->getType() == kTQObjectTypeGroup && t_object->getId() == uint64_t(t_id))
                    return t_object;
                t_object = Next(t_object);
            } while (t_object != t_ring);
        return nullptr;
    }
    if (kind == kKindExpression)
    {
        int64_t t_number;
        TQStringRef t_name = ValueAsString(expression);
        if (!ValueAsInteger(expression, t_number))
        {
            TQObject *t_object = t_ring;
            if (t_name != nullptr && t_object != nullptr)
                do
                {
                    if (t_object->getType() == kTQObjectTypeGroup && ObjectNameMatches(t_object, t_name))
                        return t_object;
                    t_object = Next(t_object);
                } while (t_object != t_ring);
            return nullptr;
        }
    }
    uindex_t t_index;
    if (!OrdinalIndex(kind, expression, CountGroups(t_ring), t_index))
        return nullptr;
    return GroupAt(t_ring, t_index);
}

TQStack *TQStack::findStackOfWindowIn(TQWindowId window)
{
    if (window == 0)
        return nullptr;
    if (m_window == window)
        return this;
    TQStack *t_stack = m_substacks;
    if (t_stack != nullptr)
        do
        {
            if (t_stack->m_window == window)
                return t_stack;
            t_stack = NextStack(t_stack);
        } while (t_stack != m_substacks);
    return nullptr;
}

TQStack *TQStackGetDefault()
{
    TQObject *t_object = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
    return t_object != nullptr && t_object->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(t_object)
                                                                            : nullptr;
}
