// Proper lists: an element array sized exactly to the length, shared
// copy-on-write between a mutable list and its immutable copies.

#include "foundation/properlist.h"

#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/string.h"
#include "foundation/value-private.h"

namespace
{

constexpr uint32_t kFlagMutable = 0x1;
constexpr uint32_t kFlagIndirect = 0x2;

struct TQProperListRecord : TQProperListObj
{
    union
    {
        TQValueRef *elements;
        TQProperListRecord *target;  // indirect lists
    };
    uindex_t length;
};

inline TQProperListRecord *RecordOf(TQProperListRef list)
{
    return static_cast<TQProperListRecord *>(list);
}

inline bool IsMutable(const TQProperListRecord *list)
{
    return (list->flags & kFlagMutable) != 0;
}

inline bool IsIndirect(const TQProperListRecord *list)
{
    return (list->flags & kFlagIndirect) != 0;
}

inline TQProperListRecord *Contents(TQProperListRef list)
{
    TQProperListRecord *t_list = RecordOf(list);
    return IsIndirect(t_list) ? t_list->target : t_list;
}

// First step of every change: takes the target's elements over when nothing
// else holds them, else retains them into a new array.
bool ResolveIndirect(TQProperListRecord *list)
{
    if (!IsIndirect(list))
        return true;
    TQProperListRecord *t_target = list->target;
    uindex_t t_length = t_target->length;
    TQValueRef *t_elements = nullptr;
    if (TQValueGetRetainCount(t_target) == 1)
    {
        t_elements = t_target->elements;
        t_target->elements = nullptr;
        t_target->length = 0;
    }
    else if (t_length != 0)
    {
        if (!TQMemoryAllocate(size_t(t_length) * sizeof(TQValueRef), t_elements))
            return false;
        for (uindex_t i = 0; i < t_length; i++)
            t_elements[i] = TQValueRetain(t_target->elements[i]);
    }
    list->flags &= ~kFlagIndirect;
    list->elements = t_elements;
    list->length = t_length;
    TQValueRelease(t_target);
    return true;
}

bool FreezeElements(TQProperListRecord *list)
{
    for (uindex_t i = 0; i < list->length; i++)
    {
        TQValueRef t_copy;
        if (!TQValueCopyAndRelease(list->elements[i], t_copy))
            return false;
        list->elements[i] = t_copy;
    }
    return true;
}

// Moves the elements of a frozen mutable direct list into a new immutable
// list and makes the source indirect to it; the new list is lent.
bool MoveIntoImmutable(TQProperListRecord *list, TQProperListRecord *&r_immutable)
{
    TQProperListRecord *t_immutable;
    if (!TQValueAllocate(kTQValueTypeCodeProperList, t_immutable))
        return false;
    t_immutable->elements = list->elements;
    t_immutable->length = list->length;
    list->target = t_immutable;
    list->flags |= kFlagIndirect;
    r_immutable = t_immutable;
    return true;
}

bool Split(TQProperListRecord *list, TQProperListRecord *&r_immutable)
{
    return FreezeElements(list) && MoveIntoImmutable(list, r_immutable);
}

}  // namespace

TQProperListRef kTQEmptyProperList = nullptr;

bool TQProperListCreateMutable(TQProperListRef &r_list)
{
    TQProperListRecord *t_list;
    if (!TQValueAllocate(kTQValueTypeCodeProperList, t_list))
        return false;
    t_list->flags |= kFlagMutable;
    r_list = t_list;
    return true;
}

bool TQProperListCreate(const TQValueRef *values, uindex_t count, TQProperListRef &r_list)
{
    if (count == 0)
    {
        TQProperListRecord *t_list;
        if (!TQValueAllocate(kTQValueTypeCodeProperList, t_list))
            return false;
        r_list = t_list;
        return true;
    }
    TQProperListRef t_list;
    if (!TQProperListCreateMutable(t_list))
        return false;
    TQProperListRecord *t_record = RecordOf(t_list);
    if (!TQMemoryAllocate(size_t(count) * sizeof(TQValueRef), t_record->elements))
    {
        TQValueRelease(t_list);
        return false;
    }
    for (uindex_t i = 0; i < count; i++)
        t_record->elements[i] = TQValueRetain(values[i]);
    t_record->length = count;
    if (!TQProperListCopyAndRelease(t_list, r_list))
    {
        TQValueRelease(t_list);
        return false;
    }
    return true;
}

bool TQProperListCopy(TQProperListRef list, TQProperListRef &r_copy)
{
    TQProperListRecord *t_list = RecordOf(list);
    if (!IsMutable(t_list))
    {
        r_copy = TQValueRetain(list);
        return true;
    }
    if (IsIndirect(t_list))
    {
        r_copy = TQValueRetain(t_list->target);
        return true;
    }
    TQProperListRecord *t_immutable;
    if (!Split(t_list, t_immutable))
        return false;
    r_copy = TQValueRetain(t_immutable);
    return true;
}

bool TQProperListCopyAndRelease(TQProperListRef list, TQProperListRef &r_copy)
{
    TQProperListRecord *t_list = RecordOf(list);
    if (!IsMutable(t_list))
    {
        r_copy = list;
        return true;
    }
    if (IsIndirect(t_list))
    {
        r_copy = TQValueRetain(t_list->target);
        TQValueRelease(list);
        return true;
    }
    if (!FreezeElements(t_list))
        return false;
    if (TQValueGetRetainCount(list) == 1)
    {
        t_list->flags &= ~kFlagMutable;
        r_copy = list;
        return true;
    }
    TQProperListRecord *t_immutable;
    if (!MoveIntoImmutable(t_list, t_immutable))
        return false;
    r_copy = TQValueRetain(t_immutable);
    TQValueRelease(list);
    return true;
}

bool TQProperListMutableCopy(TQProperListRef list, TQProperListRef &r_copy)
{
    TQProperListRecord *t_list = RecordOf(list);
    TQProperListRecord *t_shared;
    if (!IsMutable(t_list))
        t_shared = t_list;
    else if (IsIndirect(t_list))
        t_shared = t_list->target;
    else if (!Split(t_list, t_shared))
        return false;

    TQProperListRecord *t_copy;
    if (!TQValueAllocate(kTQValueTypeCodeProperList, t_copy))
        return false;
    t_copy->flags |= kFlagMutable | kFlagIndirect;
    t_copy->target = TQValueRetain(t_shared);
    t_copy->length = t_shared->length;
    r_copy = t_copy;
    return true;
}

bool TQProperListMutableCopyAndRelease(TQProperListRef list, TQProperListRef &r_copy)
{
    // An interned list must not change under the unique-value table.
    if (TQValueGetRetainCount(list) == 1 && (list->flags & kTQValueFlagIsInterned) == 0)
    {
        list->flags |= kFlagMutable;
        r_copy = list;
        return true;
    }
    if (!TQProperListMutableCopy(list, r_copy))
        return false;
    TQValueRelease(list);
    return true;
}

bool TQProperListIsMutable(TQProperListRef list)
{
    return IsMutable(RecordOf(list));
}

uindex_t TQProperListGetLength(TQProperListRef list)
{
    return Contents(list)->length;
}

bool TQProperListIsEmpty(TQProperListRef list)
{
    return TQProperListGetLength(list) == 0;
}

bool TQProperListIsEqualTo(TQProperListRef list, TQProperListRef other)
{
    TQProperListRecord *t_a = Contents(list);
    TQProperListRecord *t_b = Contents(other);
    if (t_a->length != t_b->length)
        return false;
    for (uindex_t i = 0; i < t_a->length; i++)
        if (!TQValueIsEqualTo(t_a->elements[i], t_b->elements[i]))
            return false;
    return true;
}

TQValueRef TQProperListFetchElementAtIndex(TQProperListRef list, uindex_t index)
{
    TQProperListRecord *t_list = Contents(list);
    return index < t_list->length ? t_list->elements[index] : kTQNull;
}

bool TQProperListPushElementOntoBack(TQProperListRef list, TQValueRef value)
{
    TQProperListRecord *t_list = RecordOf(list);
    if (!ResolveIndirect(t_list))
        return false;
    TQValueRef *t_elements;
    if (!TQMemoryReallocate(t_list->elements, size_t(t_list->length + 1) * sizeof(TQValueRef), t_elements))
        return false;
    t_elements[t_list->length] = TQValueRetain(value);
    t_list->elements = t_elements;
    t_list->length++;
    return true;
}

// ---------------------------------------------------------------------------
// Value kind operations

static void ProperListDestroy(TQValueRef value)
{
    TQProperListRecord *t_list = RecordOf(static_cast<TQProperListRef>(value));
    if (IsIndirect(t_list))
    {
        TQValueRelease(t_list->target);
        return;
    }
    for (uindex_t i = 0; i < t_list->length; i++)
        TQValueRelease(t_list->elements[i]);
    TQMemoryDeallocate(t_list->elements);
}

static bool ProperListCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    TQProperListRef t_list = static_cast<TQProperListRef>(value);
    TQProperListRef t_copy;
    if (!(release ? TQProperListCopyAndRelease(t_list, t_copy) : TQProperListCopy(t_list, t_copy)))
        return false;
    r_copy = t_copy;
    return true;
}

static bool ProperListEqual(TQValueRef value, TQValueRef other)
{
    return TQProperListIsEqualTo(static_cast<TQProperListRef>(value), static_cast<TQProperListRef>(other));
}

static uint32_t ProperListHash(TQValueRef value)
{
    return TQProperListGetLength(static_cast<TQProperListRef>(value));
}

static bool ProperListDescribe(TQValueRef value, TQStringRef &r_description)
{
    TQProperListRecord *t_list = Contents(static_cast<TQProperListRef>(value));
    if (t_list->length == 0)
        return TQStringFormat(r_description, "[]");

    TQListRef t_joined;
    if (!TQListCreateMutableWithDelimiter(TQSTR(", "), t_joined))
        return false;
    for (uindex_t i = 0; i < t_list->length; i++)
    {
        TQStringRef t_element;
        if (!TQValueCopyDescription(t_list->elements[i], t_element))
        {
            TQValueRelease(t_joined);
            return false;
        }
        bool t_appended = TQListAppend(t_joined, t_element);
        TQValueRelease(t_element);
        if (!t_appended)
        {
            TQValueRelease(t_joined);
            return false;
        }
    }
    TQStringRef t_text;
    if (!TQListCopyAsStringAndRelease(t_joined, t_text))
    {
        TQValueRelease(t_joined);
        return false;
    }
    bool t_success = TQStringFormat(r_description, "[%@]", static_cast<TQValueRef>(t_text));
    TQValueRelease(t_text);
    return t_success;
}

const TQValueKindOps kTQProperListKindOps = {
    ProperListDestroy, ProperListCopy, ProperListEqual, ProperListHash, ProperListDescribe,
};

bool TQProperListInitialize()
{
    return TQProperListCreate(nullptr, 0, kTQEmptyProperList);
}

void TQProperListFinalize()
{
    TQValueRelease(kTQEmptyProperList);
    kTQEmptyProperList = nullptr;
}
