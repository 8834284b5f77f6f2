// String lists: a delimiter and the text accumulated so far.

#include "foundation/list.h"

#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/value-private.h"

namespace
{

constexpr uint32_t kFlagMutable = 0x1;

struct TQListRecord : TQListObj
{
    TQStringRef delimiter;
    TQStringRef text;  // null until the first append
};

inline TQListRecord *RecordOf(TQListRef list)
{
    return static_cast<TQListRecord *>(list);
}

inline TQStringRef TextOf(TQListRef list)
{
    TQStringRef t_text = RecordOf(list)->text;
    return t_text != nullptr ? t_text : kTQEmptyString;
}

// Prepares the text for the next element: creates it for the first one,
// otherwise writes the delimiter.
bool BeginElement(TQListRecord *list)
{
    if (list->text == nullptr)
        return TQStringCreateMutable(0, list->text);
    return TQStringAppend(list->text, list->delimiter);
}

bool CreateList(TQStringRef delimiter, TQStringRef text, bool is_mutable, TQListRef &r_list)
{
    TQListRecord *t_list;
    if (!TQValueAllocate(kTQValueTypeCodeList, t_list))
        return false;
    if (is_mutable)
        t_list->flags |= kFlagMutable;
    t_list->delimiter = TQValueRetain(delimiter);
    t_list->text = text;
    r_list = t_list;
    return true;
}

}  // namespace

TQListRef kTQEmptyList = nullptr;

bool TQListCreateMutableWithDelimiterChar(char_t delimiter, TQListRef &r_list)
{
    TQStringRef t_delimiter;
    if (!TQStringCreateWithNativeChars(&delimiter, 1, t_delimiter))
        return false;
    bool t_success = TQListCreateMutableWithDelimiter(t_delimiter, r_list);
    TQValueRelease(t_delimiter);
    return t_success;
}

bool TQListCreateMutableWithDelimiter(TQStringRef delimiter, TQListRef &r_list)
{
    return CreateList(delimiter, nullptr, true, r_list);
}

bool TQListAppend(TQListRef list, TQValueRef element)
{
    TQListRecord *t_list = RecordOf(list);
    if (!BeginElement(t_list))
        return false;
    switch (TQValueGetTypeCode(element))
    {
    case kTQValueTypeCodeBoolean:
        return TQStringAppend(t_list->text, element == kTQTrue ? kTQTrueString : kTQFalseString);
    case kTQValueTypeCodeName:
        return TQStringAppend(t_list->text, TQNameGetString(static_cast<TQNameRef>(element)));
    case kTQValueTypeCodeString:
        return TQStringAppend(t_list->text, static_cast<TQStringRef>(element));
    case kTQValueTypeCodeList:
        return TQStringAppend(t_list->text, TextOf(static_cast<TQListRef>(element)));
    default:
    {
        TQStringRef t_description;
        if (!TQStringFormat(t_description, "%@", element))
            return false;
        bool t_success = TQStringAppend(t_list->text, t_description);
        TQValueRelease(t_description);
        return t_success;
    }
    }
}

bool TQListAppendNativeChars(TQListRef list, const char_t *chars, uindex_t count)
{
    TQListRecord *t_list = RecordOf(list);
    return BeginElement(t_list) && TQStringAppendNativeChars(t_list->text, chars, count);
}

bool TQListAppendFormat(TQListRef list, const char *format, ...)
{
    // Like every append, the delimiter goes in first and stays if the
    // element then fails.
    TQListRecord *t_list = RecordOf(list);
    if (!BeginElement(t_list))
        return false;
    va_list t_args;
    va_start(t_args, format);
    TQStringRef t_element;
    bool t_success = TQStringFormatV(t_element, format, t_args);
    va_end(t_args);
    if (!t_success)
        return false;
    t_success = TQStringAppend(t_list->text, t_element);
    TQValueRelease(t_element);
    return t_success;
}

bool TQListAppendSubstring(TQListRef list, TQStringRef string, TQRange range)
{
    TQListRecord *t_list = RecordOf(list);
    return BeginElement(t_list) && TQStringAppendFormat(t_list->text, "%*@", &range, string);
}

bool TQListCopyAsString(TQListRef list, TQStringRef &r_string)
{
    TQStringRef t_text = RecordOf(list)->text;
    if (t_text == nullptr)
    {
        r_string = TQValueRetain(kTQEmptyString);
        return true;
    }
    return TQStringCopy(t_text, r_string);
}

bool TQListCopyAsStringAndRelease(TQListRef list, TQStringRef &r_string)
{
    if (!TQListCopyAsString(list, r_string))
        return false;
    TQValueRelease(list);
    return true;
}

bool TQListCopy(TQListRef list, TQListRef &r_copy)
{
    TQListRecord *t_list = RecordOf(list);
    if ((t_list->flags & kFlagMutable) == 0)
    {
        r_copy = TQValueRetain(list);
        return true;
    }
    TQStringRef t_text = nullptr;
    if (t_list->text != nullptr && !TQStringCopy(t_list->text, t_text))
        return false;
    if (!CreateList(t_list->delimiter, t_text, false, r_copy))
    {
        TQValueRelease(t_text);
        return false;
    }
    return true;
}

bool TQListCopyAndRelease(TQListRef list, TQListRef &r_copy)
{
    TQListRecord *t_list = RecordOf(list);
    if ((t_list->flags & kFlagMutable) != 0 && TQValueGetRetainCount(list) == 1)
    {
        // The text of an immutable list is immutable too.
        if (t_list->text != nullptr)
        {
            TQStringRef t_text;
            if (!TQStringCopyAndRelease(t_list->text, t_text))
                return false;
            t_list->text = t_text;
        }
        t_list->flags &= ~kFlagMutable;
        r_copy = list;
        return true;
    }
    if (!TQListCopy(list, r_copy))
        return false;
    TQValueRelease(list);
    return true;
}

bool TQListIsEmpty(TQListRef list)
{
    return RecordOf(list)->text == nullptr;
}

// ---------------------------------------------------------------------------
// Value kind operations

static void ListDestroy(TQValueRef value)
{
    TQListRecord *t_list = RecordOf(static_cast<TQListRef>(value));
    TQValueRelease(t_list->delimiter);
    TQValueRelease(t_list->text);
}

static bool ListCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    TQListRef t_list = static_cast<TQListRef>(value);
    TQListRef t_copy;
    if (!(release ? TQListCopyAndRelease(t_list, t_copy) : TQListCopy(t_list, t_copy)))
        return false;
    r_copy = t_copy;
    return true;
}

static bool ListEqual(TQValueRef value, TQValueRef other)
{
    return TQStringIsEqualTo(TextOf(static_cast<TQListRef>(value)), TextOf(static_cast<TQListRef>(other)),
                             kTQStringCompareExact);
}

static uint32_t ListHash(TQValueRef value)
{
    return TQStringHash(TextOf(static_cast<TQListRef>(value)), kTQStringCompareExact);
}

static bool ListDescribe(TQValueRef value, TQStringRef &r_description)
{
    return TQValueCopyDescription(TextOf(static_cast<TQListRef>(value)), r_description);
}

const TQValueKindOps kTQListKindOps = {
    ListDestroy, ListCopy, ListEqual, ListHash, ListDescribe,
};

bool TQListInitialize()
{
    return CreateList(kTQLineEndString, nullptr, false, kTQEmptyList);
}

void TQListFinalize()
{
    TQValueRelease(kTQEmptyList);
    kTQEmptyList = nullptr;
}
