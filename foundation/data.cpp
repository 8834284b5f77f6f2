// Data: byte strings. Immutable values own a buffer of exactly their length;
// a mutable value shares an immutable value's bytes (indirect) until it
// changes.

#include "foundation/data.h"

#include "foundation/memory.h"
#include "foundation/string.h"
#include "foundation/value-private.h"

#include <cstring>

namespace
{

constexpr uint32_t kFlagMutable = 0x1;
constexpr uint32_t kFlagIndirect = 0x2;

struct TQDataRecord : TQDataObj
{
    union
    {
        uindex_t length;
        TQDataRecord *target;  // indirect values
    };
    uindex_t capacity;
    uint8_t *bytes;
};

inline TQDataRecord *RecordOf(TQDataRef data)
{
    return static_cast<TQDataRecord *>(data);
}

inline TQDataRecord *Contents(TQDataRef data)
{
    TQDataRecord *t_data = RecordOf(data);
    return (t_data->flags & kFlagIndirect) != 0 ? t_data->target : t_data;
}

bool CreateImmutable(uint8_t *bytes, uindex_t length, TQDataRecord *&r_data)
{
    if (!TQValueAllocate(kTQValueTypeCodeData, r_data))
        return false;
    r_data->length = length;
    r_data->bytes = bytes;
    return true;
}

// Trims the buffer of a mutable direct value to its length; a length of 0
// frees it.
bool ShrinkToLength(TQDataRecord *data)
{
    if (data->length == 0)
    {
        TQMemoryDeallocate(data->bytes);
        data->bytes = nullptr;
    }
    else if (data->capacity != data->length)
    {
        uint8_t *t_bytes;
        if (!TQMemoryReallocate(data->bytes, data->length, t_bytes))
            return false;
        data->bytes = t_bytes;
    }
    data->capacity = 0;
    return true;
}

// Hands the bytes of a mutable direct value to an immutable value (the empty
// constant when there are none) and makes the source indirect to it; the
// source holds the only new reference, lent through r_immutable.
bool Split(TQDataRecord *data, TQDataRecord *&r_immutable)
{
    if (!ShrinkToLength(data))
        return false;
    TQDataRecord *t_immutable;
    if (data->length == 0)
        t_immutable = TQValueRetain(RecordOf(kTQEmptyData));
    else if (!CreateImmutable(data->bytes, data->length, t_immutable))
        return false;
    data->bytes = nullptr;
    data->target = t_immutable;
    data->flags |= kFlagIndirect;
    r_immutable = t_immutable;
    return true;
}

}  // namespace

TQDataRef kTQEmptyData = nullptr;

bool TQDataCreateWithBytes(const uint8_t *bytes, uindex_t count, TQDataRef &r_data)
{
    if ((count == 0 || bytes == nullptr) && kTQEmptyData != nullptr)
    {
        r_data = TQValueRetain(kTQEmptyData);
        return true;
    }
    uint8_t *t_bytes = nullptr;
    if (count != 0 && bytes != nullptr)
    {
        void *t_block;
        if (!TQMemoryAllocateCopy(bytes, count, t_block))
            return false;
        t_bytes = static_cast<uint8_t *>(t_block);
    }
    else
        count = 0;
    TQDataRecord *t_data;
    if (!CreateImmutable(t_bytes, count, t_data))
    {
        TQMemoryDeallocate(t_bytes);
        return false;
    }
    r_data = t_data;
    return true;
}

bool TQDataCopy(TQDataRef data, TQDataRef &r_copy)
{
    TQDataRecord *t_data = RecordOf(data);
    if ((t_data->flags & kFlagMutable) == 0)
    {
        r_copy = TQValueRetain(data);
        return true;
    }
    if ((t_data->flags & kFlagIndirect) != 0)
    {
        r_copy = TQValueRetain(t_data->target);
        return true;
    }
    TQDataRecord *t_immutable;
    if (!Split(t_data, t_immutable))
        return false;
    r_copy = TQValueRetain(t_immutable);
    return true;
}

bool TQDataCopyAndRelease(TQDataRef data, TQDataRef &r_copy)
{
    TQDataRecord *t_data = RecordOf(data);
    if ((t_data->flags & kFlagMutable) == 0)
    {
        r_copy = data;
        return true;
    }
    if ((t_data->flags & kFlagIndirect) != 0)
    {
        r_copy = TQValueRetain(t_data->target);
        TQValueRelease(data);
        return true;
    }
    if (TQValueGetRetainCount(data) == 1)
    {
        if (!ShrinkToLength(t_data))
            return false;
        t_data->flags &= ~kFlagMutable;
        r_copy = data;
        return true;
    }
    TQDataRecord *t_immutable;
    if (!Split(t_data, t_immutable))
        return false;
    r_copy = TQValueRetain(t_immutable);
    TQValueRelease(data);
    return true;
}

bool TQDataIsMutable(TQDataRef data)
{
    return (RecordOf(data)->flags & kFlagMutable) != 0;
}

uindex_t TQDataGetLength(TQDataRef data)
{
    return Contents(data)->length;
}

bool TQDataIsEmpty(TQDataRef data)
{
    return TQDataGetLength(data) == 0;
}

const uint8_t *TQDataGetBytePtr(TQDataRef data)
{
    return Contents(data)->bytes;
}

bool TQDataIsEqualTo(TQDataRef data, TQDataRef other)
{
    TQDataRecord *t_a = Contents(data);
    TQDataRecord *t_b = Contents(other);
    if (t_a->length != t_b->length)
        return false;
    return t_a->length == 0 || memcmp(t_a->bytes, t_b->bytes, t_a->length) == 0;
}

// ---------------------------------------------------------------------------
// Value kind operations

static void DataDestroy(TQValueRef value)
{
    TQDataRecord *t_data = RecordOf(static_cast<TQDataRef>(value));
    if ((t_data->flags & kFlagIndirect) != 0)
        TQValueRelease(t_data->target);
    else
        TQMemoryDeallocate(t_data->bytes);
}

static bool DataCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    TQDataRef t_data = static_cast<TQDataRef>(value);
    TQDataRef t_copy;
    if (!(release ? TQDataCopyAndRelease(t_data, t_copy) : TQDataCopy(t_data, t_copy)))
        return false;
    r_copy = t_copy;
    return true;
}

static bool DataEqual(TQValueRef value, TQValueRef other)
{
    return TQDataIsEqualTo(static_cast<TQDataRef>(value), static_cast<TQDataRef>(other));
}

static uint32_t DataHash(TQValueRef value)
{
    TQDataRecord *t_data = Contents(static_cast<TQDataRef>(value));
    return TQHashBytes(t_data->bytes, t_data->length);
}

static bool DataDescribe(TQValueRef value, TQStringRef &r_description)
{
    return TQStringFormat(r_description, "<data: %u B>", unsigned(TQDataGetLength(static_cast<TQDataRef>(value))));
}

const TQValueKindOps kTQDataKindOps = {
    DataDestroy, DataCopy, DataEqual, DataHash, DataDescribe,
};

// The table of one-byte values comes with the range copies that hand them out.
bool TQDataInitialize()
{
    return TQDataCreateWithBytes(nullptr, 0, kTQEmptyData);
}

void TQDataFinalize()
{
    TQValueRelease(kTQEmptyData);
    kTQEmptyData = nullptr;
}
