// Module initialisers of the virtual machine's own built-in modules, the
// foreign string types, and the shims of foundation functions that modules
// bind directly (their signatures are not the shims' convention).

#include "script-vm/builtin-natives.h"

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/handler.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstring>

TQTypeInfoRef kTQForeignNullInZStringErrorTypeInfo = nullptr;
TQTypeInfoRef kTQMathDomainErrorTypeInfo = nullptr;

namespace
{

TQTypeInfoRef s_native_cstring_type = nullptr;
TQTypeInfoRef s_wstring_type = nullptr;
TQTypeInfoRef s_utf8_string_type = nullptr;

// One string flavour: its unit size and its conversions.
struct StringKind
{
    size_t unit;
    bool (*create)(void *buffer, bool release, TQStringRef &r_string);
    bool (*convert)(TQStringRef string, void *&r_buffer);
};

size_t UnitCount(const void *buffer, size_t unit)
{
    if (unit == 1)
        return strlen(static_cast<const char *>(buffer));
    const unichar_t *t_chars = static_cast<const unichar_t *>(buffer);
    size_t t_count = 0;
    while (t_chars[t_count] != 0)
        t_count++;
    return t_count;
}

bool CreateNative(void *buffer, bool release, TQStringRef &r_string)
{
    char *t_chars = static_cast<char *>(buffer);
    return release ? TQStringCreateWithCStringAndRelease(t_chars, r_string)
                   : TQStringCreateWithCString(t_chars, r_string);
}

bool ConvertNative(TQStringRef string, void *&r_buffer)
{
    char *t_chars = nullptr;
    if (!TQStringConvertToCString(string, t_chars))
        return false;
    r_buffer = t_chars;
    return true;
}

bool CreateWide(void *buffer, bool release, TQStringRef &r_string)
{
    unichar_t *t_chars = static_cast<unichar_t *>(buffer);
    return release ? TQStringCreateWithWStringAndRelease(t_chars, r_string)
                   : TQStringCreateWithWString(t_chars, r_string);
}

bool ConvertWide(TQStringRef string, void *&r_buffer)
{
    unichar_t *t_chars = nullptr;
    if (!TQStringConvertToWString(string, t_chars))
        return false;
    r_buffer = t_chars;
    return true;
}

bool CreateUTF8(void *buffer, bool release, TQStringRef &r_string)
{
    uint8_t *t_bytes = static_cast<uint8_t *>(buffer);
    uindex_t t_count = uindex_t(strlen(static_cast<const char *>(buffer)));
    return release ? TQStringCreateWithBytesAndRelease(t_bytes, t_count, kTQStringEncodingUTF8, false, r_string)
                   : TQStringCreateWithBytes(t_bytes, t_count, kTQStringEncodingUTF8, false, r_string);
}

bool ConvertUTF8(TQStringRef string, void *&r_buffer)
{
    char *t_chars = nullptr;
    if (!TQStringConvertToUTF8String(string, t_chars))
        return false;
    r_buffer = t_chars;
    return true;
}

const StringKind kNativeKind = {1, CreateNative, ConvertNative};
const StringKind kWideKind = {sizeof(unichar_t), CreateWide, ConvertWide};
const StringKind kUTF8Kind = {1, CreateUTF8, ConvertUTF8};

// The descriptor is the type info's own copy; the flavour follows from its
// address among the three.
const StringKind &KindOf(const TQForeignTypeDescriptor *descriptor)
{
    if (descriptor == TQForeignTypeInfoGetDescriptor(s_wstring_type))
        return kWideKind;
    if (descriptor == TQForeignTypeInfoGetDescriptor(s_utf8_string_type))
        return kUTF8Kind;
    return kNativeKind;
}

void *&Slot(void *contents)
{
    return *static_cast<void **>(contents);
}

void *Buffer(const void *contents)
{
    return *static_cast<void *const *>(contents);
}

bool Initialize(void *contents)
{
    Slot(contents) = nullptr;
    return true;
}

void Finalize(void *contents)
{
    TQMemoryDeallocate(Slot(contents));
    Slot(contents) = nullptr;
}

bool IsDefined(const void *contents)
{
    return Buffer(contents) != nullptr;
}

bool Move(const TQForeignTypeDescriptor *, void *source, void *target)
{
    Slot(target) = Slot(source);
    Slot(source) = nullptr;
    return true;
}

bool Copy(const TQForeignTypeDescriptor *descriptor, const void *source, void *target)
{
    const void *t_buffer = Buffer(source);
    if (t_buffer == nullptr)
    {
        Slot(target) = nullptr;
        return true;
    }
    size_t t_unit = KindOf(descriptor).unit;
    size_t t_bytes = (UnitCount(t_buffer, t_unit) + 1) * t_unit;
    void *t_copy = nullptr;
    if (!TQMemoryAllocate(t_bytes, t_copy))
        return false;
    memcpy(t_copy, t_buffer, t_bytes);
    Slot(target) = t_copy;
    return true;
}

bool Equal(const TQForeignTypeDescriptor *descriptor, const void *contents, const void *other, bool &r_equal)
{
    const void *t_left = Buffer(contents);
    const void *t_right = Buffer(other);
    if (t_left == nullptr || t_right == nullptr)
    {
        r_equal = t_left == t_right;
        return true;
    }
    size_t t_unit = KindOf(descriptor).unit;
    size_t t_count = UnitCount(t_left, t_unit);
    r_equal = t_count == UnitCount(t_right, t_unit) && memcmp(t_left, t_right, t_count * t_unit) == 0;
    return true;
}

bool Hash(const TQForeignTypeDescriptor *descriptor, const void *contents, uint32_t &r_hash)
{
    const void *t_buffer = Buffer(contents);
    if (t_buffer == nullptr)
    {
        r_hash = 0;
        return true;
    }
    size_t t_unit = KindOf(descriptor).unit;
    r_hash = TQHashBytes(t_buffer, UnitCount(t_buffer, t_unit) * t_unit);
    return true;
}

bool Import(const TQForeignTypeDescriptor *descriptor, const void *contents, bool release, TQValueRef &r_value)
{
    void *t_buffer = Buffer(contents);
    if (t_buffer == nullptr)
    {
        r_value = TQValueRetain(kTQEmptyString);
        return true;
    }
    TQStringRef t_string = nullptr;
    if (!KindOf(descriptor).create(t_buffer, release, t_string))
        return false;
    r_value = t_string;
    return true;
}

bool Export(const TQForeignTypeDescriptor *descriptor, TQValueRef value, bool release, void *contents)
{
    TQStringRef t_string = static_cast<TQStringRef>(value);
    uindex_t t_index = 0;
    if (TQStringFirstIndexOfChar(t_string, 0, 0, kTQStringCompareExact, t_index))
        return TQErrorCreateAndThrow(kTQForeignNullInZStringErrorTypeInfo, static_cast<const char *>(nullptr));
    void *t_buffer = nullptr;
    if (!KindOf(descriptor).convert(t_string, t_buffer))
        return false;
    if (release)
        TQValueRelease(value);
    Slot(contents) = t_buffer;
    return true;
}

const uint8_t kPointerLayout[] = {kTQForeignPrimitiveTypePointer};

bool CreateStringType(const char *name, TQTypeInfoRef &r_type)
{
    TQForeignTypeDescriptor t_descriptor = {};
    t_descriptor.size = uint32_t(sizeof(void *));
    t_descriptor.base_type = kTQNullTypeInfo;
    t_descriptor.bridge_type = kTQStringTypeInfo;
    t_descriptor.layout = kPointerLayout;
    t_descriptor.layout_size = 1;
    t_descriptor.initialize = Initialize;
    t_descriptor.finalize = Finalize;
    t_descriptor.is_defined = IsDefined;
    t_descriptor.move = Move;
    t_descriptor.copy = Copy;
    t_descriptor.equal = Equal;
    t_descriptor.hash = Hash;
    t_descriptor.import_value = Import;
    t_descriptor.export_value = Export;
    return TQNamedForeignTypeInfoCreate(TQNAME(name), &t_descriptor, r_type);
}

void Clear(TQTypeInfoRef &x_type)
{
    TQValueRelease(x_type);
    x_type = nullptr;
}

}  // namespace

bool TQForeignModuleInitialize()
{
    if (!TQNamedErrorTypeInfoCreate(TQNAME("com.kestrix.foreign.NullInZStringError"), TQNAME("foreign"),
                                    TQSTR("cannot export char U+0000 in nul-terminated string buffer"),
                                    kTQForeignNullInZStringErrorTypeInfo) ||
        !CreateStringType("com.kestrix.foreign.NativeCString", s_native_cstring_type) ||
        !CreateStringType("com.kestrix.foreign.WString", s_wstring_type) ||
        !CreateStringType("com.kestrix.foreign.UTF8String", s_utf8_string_type))
    {
        TQForeignModuleFinalize();
        return false;
    }
    return true;
}

void TQForeignModuleFinalize()
{
    Clear(s_native_cstring_type);
    Clear(s_wstring_type);
    Clear(s_utf8_string_type);
    Clear(kTQForeignNullInZStringErrorTypeInfo);
}

TQTypeInfoRef TQNativeCStringTypeInfo()
{
    return s_native_cstring_type;
}

TQTypeInfoRef TQWStringTypeInfo()
{
    return s_wstring_type;
}

TQTypeInfoRef TQUTF8StringTypeInfo()
{
    return s_utf8_string_type;
}

bool TQMathModuleInitialize()
{
    return TQNamedErrorTypeInfoCreate(TQNAME("com.kestrix.math.DomainError"), TQNAME("math"),
                                      TQSTR("mathematical function domain error"), kTQMathDomainErrorTypeInfo);
}

void TQMathModuleFinalize()
{
    Clear(kTQMathDomainErrorTypeInfo);
}

// Foundation functions bound by "com.kestrix.objc" and
// "com.kestrix.unittest.__impl"; out arguments arrive as cell addresses.
void TQHandlerGetFunctionPtrShim(void *r_result, void **arguments)
{
    *static_cast<bool *>(r_result) =
        TQHandlerGetFunctionPtr(*static_cast<TQHandlerRef *>(arguments[0]), **static_cast<void ***>(arguments[1]));
}

void TQMemoryDeleteShim(void *, void **arguments)
{
    TQMemoryDelete(*static_cast<void **>(arguments[0]));
}

void TQValueCopyDescriptionShim(void *r_result, void **arguments)
{
    *static_cast<bool *>(r_result) = TQValueCopyDescription(*static_cast<TQValueRef *>(arguments[0]),
                                                            **static_cast<TQStringRef **>(arguments[1]));
}

void TQStringEncodeShim(void *r_result, void **arguments)
{
    *static_cast<bool *>(r_result) =
        TQStringEncode(*static_cast<TQStringRef *>(arguments[0]),
                       TQStringEncoding(*static_cast<uint32_t *>(arguments[1])), *static_cast<bool *>(arguments[2]),
                       **static_cast<TQDataRef **>(arguments[3]));
}
