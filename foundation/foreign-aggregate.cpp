// Aggregate foreign types: C structures of primitive members, converted to and
// from proper lists with one element per member.
//
// Members are placed as the platform's C compiler places them (each at the
// next multiple of its alignment, the whole padded to the largest one), which
// is also how libffi lays out the structure type when it passes one. On 32-bit
// x86 that aligns 64-bit members and doubles to 4 bytes.

#include "foundation/foreign.h"

#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string.h"

#include <cstring>

namespace
{

// The layout code of a binding letter, 0 for none.
uint8_t CodeOfLetter(unichar_t letter)
{
    // Case matters and does not map simply to signedness: "b" is signed like "C" and "H", and "N"
    // is the double. No letter gives the void code, so that code can serve as the answer for an
    // unknown letter, which TQAggregateTypeInfo tests for.
    switch (letter)
    {
    case 'a':
        return kTQForeignPrimitiveTypeBool;
    case 'c': case 'h':
        return kTQForeignPrimitiveTypeUInt8;
    case 'b': case 'C': case 'H':
        return kTQForeignPrimitiveTypeSInt8;
    case 'd': case 'i':
        return kTQForeignPrimitiveTypeUInt16;
    case 'D': case 'I':
        return kTQForeignPrimitiveTypeSInt16;
    case 'e': case 'f': case 'j': case 'l': case 'm': case 'o': case 'p':
        return kTQForeignPrimitiveTypeUInt32;
    case 'E': case 'F': case 'J': case 'L': case 'M': case 'O': case 'P':
        return kTQForeignPrimitiveTypeSInt32;
    case 'g': case 'k':
        return kTQForeignPrimitiveTypeUInt64;
    case 'G': case 'K':
        return kTQForeignPrimitiveTypeSInt64;
    case 'n': case 'q':
        return kTQForeignPrimitiveTypeFloat;
    case 'N':
        return kTQForeignPrimitiveTypeDouble;
    case 'r':
        return kTQForeignPrimitiveTypePointer;
    default:
        return kTQForeignPrimitiveTypeVoid;
    }
}

// The builtin foreign type a member of the code converts through.
TQTypeInfoRef ElementTypeOf(uint8_t code)
{
    // These variables are filled by TQForeignInitialize, so the answer is meaningful only after
    // start-up. The default stands for the pointer code, the one remaining code CodeOfLetter can
    // give to a member.
    switch (code)
    {
    case kTQForeignPrimitiveTypeBool: return kTQBoolTypeInfo;
    case kTQForeignPrimitiveTypeUInt8: return kTQUInt8TypeInfo;
    case kTQForeignPrimitiveTypeSInt8: return kTQSInt8TypeInfo;
    case kTQForeignPrimitiveTypeUInt16: return kTQUInt16TypeInfo;
    case kTQForeignPrimitiveTypeSInt16: return kTQSInt16TypeInfo;
    case kTQForeignPrimitiveTypeUInt32: return kTQUInt32TypeInfo;
    case kTQForeignPrimitiveTypeSInt32: return kTQSInt32TypeInfo;
    case kTQForeignPrimitiveTypeUInt64: return kTQUInt64TypeInfo;
    case kTQForeignPrimitiveTypeSInt64: return kTQSInt64TypeInfo;
    case kTQForeignPrimitiveTypeFloat: return kTQFloatTypeInfo;
    case kTQForeignPrimitiveTypeDouble: return kTQDoubleTypeInfo;
    default: return kTQPointerTypeInfo;
    }
}

size_t AlignUp(size_t offset, size_t alignment)
{
    // Rounds up by integer division, so the alignment must not be 0: offset 5 at alignment 4 gives
    // 8 / 4 * 4 = 8, while offset 8 gives 11 / 4 * 4 = 8 and stays put.
    return (offset + alignment - 1) / alignment * alignment;
}

// Walks the members of a layout in order, giving each one's offset.
class MemberCursor
{
public:
    // The descriptor is borrowed and must outlive the cursor. Just its layout and layout_size are
    // read, which lets TQAggregateTypeInfo run a cursor before the size is known.
    explicit MemberCursor(const TQForeignTypeDescriptor *descriptor) : m_descriptor(descriptor) {}

    bool Next(uint8_t &r_code, size_t &r_offset, size_t &r_size)
    {
        if (m_index == m_descriptor->layout_size)
            return false;
        r_code = m_descriptor->layout[m_index++];
        const ffi_type *t_type = TQForeignPrimitiveTypeGetLayoutType(r_code);
        // For the binding "cEc" the members land at 0, 4 and 8: after the first byte m_end is 1,
        // which rounds up to 4 for the 32-bit member, and its end at 8 already suits the last
        // byte.
        r_offset = AlignUp(m_end, t_type->alignment);
        r_size = t_type->size;
        m_end = r_offset + r_size;
        if (t_type->alignment > m_alignment)
            m_alignment = t_type->alignment;
        return true;
    }

    // Next has already advanced the index, so after a call this is the one-based position of the
    // member just returned.
    uint32_t Index() const { return m_index; }
    // Covers the members walked so far, so it is the structure's size once Next has returned
    // false. With "cEc" the end at 9 is padded to 12; an empty layout gives 0 because the
    // alignment starts at 1.
    size_t PaddedSize() const { return AlignUp(m_end, m_alignment); }

private:
    const TQForeignTypeDescriptor *m_descriptor;
    uint32_t m_index = 0;
    size_t m_end = 0;
    size_t m_alignment = 1;
};

bool AggregateCopy(const TQForeignTypeDescriptor *descriptor, const void *source, void *target)
{
    std::memcpy(target, source, descriptor->size);
    return true;
}

bool AggregateMove(const TQForeignTypeDescriptor *descriptor, void *source, void *target)
{
    std::memcpy(target, source, descriptor->size);
    return true;
}

// The members are primitives and a pointer member is held as a bare address, so an aggregate owns
// nothing that needs freeing.
void AggregateFinalize(void *) {}

bool AggregateEqual(const TQForeignTypeDescriptor *descriptor, const void *contents, const void *other,
                    bool &r_equal)
{
    r_equal = std::memcmp(contents, other, descriptor->size) == 0;
    return true;
}

bool AggregateHash(const TQForeignTypeDescriptor *descriptor, const void *contents, uint32_t &r_hash)
{
    // The hash covers the same bytes that AggregateEqual compares, which gives equal aggregates
    // equal hashes; the two must change together.
    r_hash = TQHashBytes(contents, descriptor->size);
    return true;
}

bool AggregateDescribe(const TQForeignTypeDescriptor *, const void *, TQStringRef &r_description)
{
    return TQStringCreateWithCString("<foreign aggregate>", r_description);
}

bool ImportMember(uint8_t code, const void *member, TQValueRef &r_element)
{
    TQTypeInfoRef t_type = ElementTypeOf(code);
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_type);
    if (t_descriptor->bridge_type != kTQNullTypeInfo)
        return t_descriptor->import_value(t_descriptor, member, false, r_element);
    // Members without a bridge type are the pointers. A null address becomes the null value and
    // other addresses become foreign pointer values; ExportMember takes both forms back.
    if (t_descriptor->is_defined != nullptr && !t_descriptor->is_defined(member))
    {
        r_element = TQValueRetain(kTQNull);
        return true;
    }
    TQForeignValueRef t_value;
    if (!TQForeignValueCreate(t_type, member, t_value))
        return false;
    r_element = t_value;
    return true;
}

bool AggregateImport(const TQForeignTypeDescriptor *descriptor, const void *contents, bool, TQValueRef &r_value)
{
    TQProperListRef t_list;
    if (!TQProperListCreateMutable(t_list))
        return false;
    MemberCursor t_cursor(descriptor);
    uint8_t t_code;
    size_t t_offset, t_size;
    while (t_cursor.Next(t_code, t_offset, t_size))
    {
        TQValueRef t_element;
        if (!ImportMember(t_code, static_cast<const uint8_t *>(contents) + t_offset, t_element))
        {
            TQValueRelease(t_list);
            return false;
        }
        bool t_added = TQProperListPushElementOntoBack(t_list, t_element);
        // The local reference is dropped before the result is tested, so both outcomes leave just
        // the list to look after.
        TQValueRelease(t_element);
        if (!t_added)
        {
            TQValueRelease(t_list);
            return false;
        }
    }
    TQProperListRef t_frozen;
    if (!TQProperListCopyAndRelease(t_list, t_frozen))
    {
        TQValueRelease(t_list);
        return false;
    }
    r_value = t_frozen;
    return true;
}

bool ExportMember(uint8_t code, TQValueRef element, void *member, size_t size)
{
    TQTypeInfoRef t_type = ElementTypeOf(code);
    const TQForeignTypeDescriptor *t_descriptor = TQForeignTypeInfoGetDescriptor(t_type);
    // A type info has no type info of its own; it is never a member's value.
    if (TQValueGetTypeCode(element) == kTQValueTypeCodeTypeInfo)
        return false;
    TQTypeInfoRef t_element_type = TQValueGetTypeInfo(element);

    // A foreign value of exactly the member's type is copied as raw bytes, with no conversion and
    // no range check.
    if (t_element_type == t_type)
    {
        std::memcpy(member, TQForeignValueGetContentsPtr(element), size);
        return true;
    }

    if (t_element_type == t_descriptor->bridge_type)
    {
        if (t_descriptor->bridge_type == kTQNullTypeInfo)
        {
            // The null value given for a pointer member is stored as a null address.
            std::memset(member, 0, size);
            return true;
        }
        return t_descriptor->export_value(t_descriptor, element, false, member);
    }

    // A foreign value of another (unnamed) foreign type with the same bridge
    // goes through the bridge value.
    if (t_element_type != nullptr && TQTypeInfoIsForeign(t_element_type))
    {
        const TQForeignTypeDescriptor *t_other = TQForeignTypeInfoGetDescriptor(t_element_type);
        // A foreign C unsigned int holding 7 fits an "e" member this way: both types bridge
        // through numbers, so it is imported as the number 7 and exported as a uint32. The
        // exporter's range check still applies, so 300 for a "c" member overflows.
        if (t_other->bridge_type == t_descriptor->bridge_type && t_other->import_value != nullptr &&
            t_descriptor->export_value != nullptr)
        {
            TQValueRef t_bridged;
            if (!t_other->import_value(t_other, TQForeignValueGetContentsPtr(element), false, t_bridged))
                return false;
            bool t_success = t_descriptor->export_value(t_descriptor, t_bridged, false, member);
            TQValueRelease(t_bridged);
            return t_success;
        }
    }
    // Reached for instance by a string given for a number member. Nothing is thrown here, and
    // ThrowFieldError then reports a type mismatch.
    return false;
}

bool ThrowFieldError(uint32_t index)
{
    // Takes the pending error over so that its message can become the reason of the new one.
    // t_reason is borrowed from t_inner, so t_inner must stay alive until the new error has been
    // thrown.
    TQErrorRef t_inner = nullptr;
    TQStringRef t_reason;
    if (TQErrorIsPending() && TQErrorCatch(t_inner))
        t_reason = TQErrorGetMessage(t_inner);
    else
        t_reason = TQSTR("type mismatch");

    TQNumberRef t_field;
    // Fields are reported from 1: exporting the list 1, 300 to "cc" fails at index 1, and the
    // error names field 2.
    if (!TQNumberCreateWithUnsignedInteger(index + 1, t_field))
    {
        TQValueRelease(t_inner);
        return false;
    }
    TQErrorCreateAndThrow(kTQForeignAggregateExportErrorTypeInfo, "field", static_cast<TQValueRef>(t_field),
                          "reason", static_cast<TQValueRef>(t_reason), nullptr);
    TQValueRelease(t_field);
    TQValueRelease(t_inner);
    return false;
}

bool AggregateExport(const TQForeignTypeDescriptor *descriptor, TQValueRef value, bool, void *contents)
{
    TQProperListRef t_list = static_cast<TQProperListRef>(value);
    // A list of the wrong length is refused before anything is written, and without an error being
    // thrown.
    if (TQProperListGetLength(t_list) != descriptor->layout_size)
        return false;
    MemberCursor t_cursor(descriptor);
    uint8_t t_code;
    size_t t_offset, t_size;
    while (t_cursor.Next(t_code, t_offset, t_size))
    {
        uint32_t t_index = t_cursor.Index() - 1;
        TQValueRef t_element = TQProperListFetchElementAtIndex(t_list, t_index);
        // Stops at the first bad member; the members before it have already been written to
        // contents by then.
        if (!ExportMember(t_code, t_element, static_cast<uint8_t *>(contents) + t_offset, t_size))
            return ThrowFieldError(t_index);
    }
    return true;
}

}  // namespace

bool TQAggregateTypeInfo(TQStringRef binding, TQTypeInfoRef &r_type)
{
    uindex_t t_count = TQStringGetLength(binding);
    uint8_t *t_codes = nullptr;
    // An empty binding skips the allocation and goes on to make a type with no members and size 0.
    if (t_count != 0 && !TQMemoryAllocate(t_count, t_codes))
        return false;
    for (uindex_t i = 0; i < t_count; i++)
    {
        t_codes[i] = CodeOfLetter(TQStringGetCharAtIndex(binding, i));
        if (t_codes[i] == kTQForeignPrimitiveTypeVoid)
        {
            TQMemoryDeallocate(t_codes);
            return false;
        }
    }

    // Fields not set below stay null, among them initialize, is_defined and promote.
    TQForeignTypeDescriptor t_descriptor = {};
    t_descriptor.base_type = kTQNullTypeInfo;
    t_descriptor.bridge_type = kTQProperListTypeInfo;
    t_descriptor.layout = t_codes;
    t_descriptor.layout_size = t_count;
    t_descriptor.finalize = AggregateFinalize;
    t_descriptor.move = AggregateMove;
    t_descriptor.copy = AggregateCopy;
    t_descriptor.equal = AggregateEqual;
    t_descriptor.hash = AggregateHash;
    t_descriptor.import_value = AggregateImport;
    t_descriptor.export_value = AggregateExport;
    t_descriptor.describe = AggregateDescribe;
    t_descriptor.promoted_type = kTQNullTypeInfo;

    MemberCursor t_cursor(&t_descriptor);
    uint8_t t_code;
    size_t t_offset, t_size;
    // The walk is run for its end state alone; PaddedSize needs every member to have been visited.
    while (t_cursor.Next(t_code, t_offset, t_size))
    {
    }
    t_descriptor.size = uint32_t(t_cursor.PaddedSize());

    bool t_success = TQForeignTypeInfoCreate(&t_descriptor, r_type);
    // The codes last only for this call and are freed whether or not the type was created.
    TQMemoryDeallocate(t_codes);
    return t_success;
}
