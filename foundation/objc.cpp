// Objective-C types without an Objective-C run time.

#include "foundation/objc.h"

#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/value-private.h"

#include <cstring>

// Registers one custom value type for Objective-C objects and three foreign types, each one
// pointer wide, that bridge to it. TQObjcInitialize fills the four global slots, the object type
// first because the foreign descriptors name it as their bridge type, and TQObjcFinalize empties
// them with that type last. Importing a foreign reference makes an object value through one of the
// create functions, and exporting writes out what the matching getter returns. No path stores the
// given reference, so an imported pointer comes back out as null.
TQTypeInfoRef kTQObjcObjectTypeInfo = nullptr;
TQTypeInfoRef kTQObjcIdTypeInfo = nullptr;
TQTypeInfoRef kTQObjcRetainedIdTypeInfo = nullptr;
TQTypeInfoRef kTQObjcAutoreleasedIdTypeInfo = nullptr;

namespace
{

// An object value's body: the object reference.
inline void *&StoredReference(TQValueRef object)
{
    // Gives the word itself, not a copy; it fits only values of the custom type, whose body is
    // sizeof(void *) bytes.
    return *static_cast<void **>(TQValueGetCustomBody(object));
}

////////////////////////////////////////////////////////////////////////////////
// Object values

void ObjectDestroy(TQValueRef)
{
}

// Copying shares the value: with release set the caller's own reference passes to r_copy and the
// count stays as it is, otherwise a reference is added for the copy.
bool ObjectCopy(TQValueRef value, bool release, TQValueRef &r_copy)
{
    r_copy = release ? value : TQValueRetain(value);
    return true;
}

// Two separate values are equal when their stored references are the same; with both bodies null
// they compare equal.
bool ObjectIsEqualTo(TQValueRef value, TQValueRef other)
{
    return value == other || StoredReference(value) == StoredReference(other);
}

// Hashes what ObjectIsEqualTo compares, so equal values get equal hashes; hashing the value's own
// address would break that.
uint32_t ObjectHash(TQValueRef value)
{
    return TQHashPointer(StoredReference(value));
}

bool ObjectDescribe(TQValueRef value, TQStringRef &r_description)
{
    return TQStringFormat(r_description, "<objc object %p>", StoredReference(value));
}

const TQValueCustomCallbacks kObjectCallbacks = {
    0, ObjectDestroy, ObjectCopy, ObjectIsEqualTo, ObjectHash, ObjectDescribe, nullptr, nullptr,
};

////////////////////////////////////////////////////////////////////////////////
// Reference types: one pointer-sized word

inline void *Word(const void *contents)
{
    void *t_word;
    // memcpy reads the word whatever the alignment of contents, which a cast to void ** would not
    // allow.
    std::memcpy(&t_word, contents, sizeof(t_word));
    return t_word;
}

void ReferenceFinalize(void *)
{
}

// The source keeps its word after the move and needs no clearing, because ReferenceFinalize has
// nothing to release.
bool ReferenceMove(const TQForeignTypeDescriptor *, void *source, void *target)
{
    std::memcpy(target, source, sizeof(void *));
    return true;
}

// Copies the pointer without retaining anything, so source and target are two equal words with no
// count behind them.
bool ReferenceCopy(const TQForeignTypeDescriptor *, const void *source, void *target)
{
    std::memcpy(target, source, sizeof(void *));
    return true;
}

bool ReferenceEqual(const TQForeignTypeDescriptor *, const void *, const void *, bool &r_equal)
{
    r_equal = true;
    return true;
}

bool ReferenceHash(const TQForeignTypeDescriptor *, const void *contents, uint32_t &r_hash)
{
    // The pointer's value is hashed; the memory it points to is not read.
    r_hash = TQHashPointer(Word(contents));
    return true;
}

// Shared by the three exports, which differ only in the getter they pass in.
bool ExportWord(TQValueRef object, void *(*get)(TQValueRef), void *contents)
{
    void *t_word = get(object);
    std::memcpy(contents, &t_word, sizeof(t_word));
    return true;
}

// A foreign word of 0x1000, say, becomes an object value whose stored reference is null, since the
// create function drops it.
bool IdImport(const TQForeignTypeDescriptor *, const void *contents, bool, TQValueRef &r_value)
{
    return TQObjcObjectCreateWithId(Word(contents), r_value);
}

bool IdExport(const TQForeignTypeDescriptor *, TQValueRef value, bool, void *contents)
{
    return ExportWord(value, TQObjcObjectGetId, contents);
}

// Prints the word the contents hold, which an import followed by ObjectDescribe would show as
// null.
bool IdDescribe(const TQForeignTypeDescriptor *, const void *contents, TQStringRef &r_description)
{
    return TQStringFormat(r_description, "<objc id %p>", Word(contents));
}

bool RetainedIdImport(const TQForeignTypeDescriptor *, const void *contents, bool, TQValueRef &r_value)
{
    return TQObjcObjectCreateWithRetainedId(Word(contents), r_value);
}

// The getter returns null without looking at the value, so contents is overwritten with a null
// pointer.
bool RetainedIdExport(const TQForeignTypeDescriptor *, TQValueRef value, bool, void *contents)
{
    return ExportWord(value, TQObjcObjectGetRetainedId, contents);
}

bool RetainedIdDescribe(const TQForeignTypeDescriptor *, const void *contents, TQStringRef &r_description)
{
    return TQStringFormat(r_description, "<objc retained id %p>", Word(contents));
}

bool AutoreleasedIdImport(const TQForeignTypeDescriptor *, const void *contents, bool, TQValueRef &r_value)
{
    return TQObjcObjectCreateWithAutoreleasedId(Word(contents), r_value);
}

bool AutoreleasedIdExport(const TQForeignTypeDescriptor *, TQValueRef value, bool, void *contents)
{
    return ExportWord(value, TQObjcObjectGetAutoreleasedId, contents);
}

bool AutoreleasedIdDescribe(const TQForeignTypeDescriptor *, const void *contents, TQStringRef &r_description)
{
    return TQStringFormat(r_description, "<objc autoreleased id %p>", Word(contents));
}

struct ReferenceTypeRow
{
    // A row holds only what differs between the foreign types; the callbacks they share are set in
    // TQObjcInitialize.
    const char *name;
    TQTypeInfoRef *slot;
    // Taking the types from the descriptor makes a callback with the wrong signature fail to
    // compile in the table below.
    decltype(TQForeignTypeDescriptor::import_value) import_value;
    decltype(TQForeignTypeDescriptor::export_value) export_value;
    decltype(TQForeignTypeDescriptor::describe) describe;
};

const ReferenceTypeRow kReferenceTypes[] = {
    {"com.kestrix.objc.Id", &kTQObjcIdTypeInfo, IdImport, IdExport, IdDescribe},
    {"com.kestrix.objc.RetainedId", &kTQObjcRetainedIdTypeInfo, RetainedIdImport, RetainedIdExport,
     RetainedIdDescribe},
    {"com.kestrix.objc.AutoreleasedId", &kTQObjcAutoreleasedIdTypeInfo, AutoreleasedIdImport,
     AutoreleasedIdExport, AutoreleasedIdDescribe},
};

// One pointer primitive, matching the descriptor's size of sizeof(void *) and its layout_size of
// 1; the three must change together.
const uint8_t kReferenceLayout[] = {kTQForeignPrimitiveTypePointer};

// The length leaves out the terminating NUL. On success the caller owns the name and must release
// it.
bool NameCreate(const char *text, TQNameRef &r_name)
{
    return TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(text), uindex_t(std::strlen(text)), r_name);
}

}  // namespace

TQTypeInfoRef TQObjcObjectTypeInfo()
{
    return kTQObjcObjectTypeInfo;
}

TQTypeInfoRef TQObjcIdTypeInfo()
{
    return kTQObjcIdTypeInfo;
}

TQTypeInfoRef TQObjcRetainedIdTypeInfo()
{
    return kTQObjcRetainedIdTypeInfo;
}

TQTypeInfoRef TQObjcAutoreleasedIdTypeInfo()
{
    return kTQObjcAutoreleasedIdTypeInfo;
}

// Needs TQObjcInitialize to have filled the object type's slot first.
bool TQObjcObjectCreateWithId(void *, TQValueRef &r_object)
{
    // The body is zero-filled: the stored reference is null.
    return TQValueCreateCustom(kTQObjcObjectTypeInfo, sizeof(void *), r_object);
}

bool TQObjcObjectCreateWithRetainedId(void *reference, TQValueRef &r_object)
{
    return TQObjcObjectCreateWithId(reference, r_object);
}

bool TQObjcObjectCreateWithAutoreleasedId(void *reference, TQValueRef &r_object)
{
    return TQObjcObjectCreateWithId(reference, r_object);
}

void *TQObjcObjectGetId(TQValueRef object)
{
    return StoredReference(object);
}

void *TQObjcObjectGetRetainedId(TQValueRef)
{
    return nullptr;
}

void *TQObjcObjectGetAutoreleasedId(TQValueRef)
{
    return nullptr;
}

// Handler and context are neither called nor kept. The caller owns the value returned.
TQValueRef TQObjcObjectCreateActionProxy(TQHandlerRef, TQValueRef)
{
    TQValueRef t_proxy;
    if (!TQObjcObjectCreateWithRetainedId(nullptr, t_proxy))
        return nullptr;
    return t_proxy;
}

void *TQObjcObjectGetActionProxySelector()
{
    return nullptr;
}

// Leaves r_delegate untouched, so a caller must not read it after the false result.
bool TQObjcCreateDelegateWithContext(TQStringRef, TQArrayRef, TQValueRef, TQValueRef &)
{
    return false;
}

bool TQObjcCreateDelegate(TQStringRef, TQArrayRef, TQValueRef &)
{
    return false;
}

bool TQObjcCreateInformalDelegateWithContext(TQProperListRef, TQArrayRef, TQValueRef, TQValueRef &)
{
    return false;
}

bool TQObjcCreateInformalDelegate(TQProperListRef, TQArrayRef, TQValueRef &)
{
    return false;
}

bool TQObjcModuleInitialize()
{
    return true;
}

void TQObjcModuleFinalize()
{
}

bool TQObjcInitialize()
{
    TQNameRef t_name;
    if (!NameCreate("com.kestrix.objc.ObjcObject", t_name))
        return false;
    bool t_success = TQNamedCustomTypeInfoCreate(t_name, kTQNullTypeInfo, &kObjectCallbacks, kTQObjcObjectTypeInfo);
    // Released before the result is tested, so success and failure both give the name back.
    TQValueRelease(t_name);
    if (!t_success)
        return false;

    for (const ReferenceTypeRow &t_row : kReferenceTypes)
    {
        // Zero-filled first, so a member not set below is null or 0.
        TQForeignTypeDescriptor t_descriptor = {};
        t_descriptor.size = sizeof(void *);
        t_descriptor.base_type = kTQNullTypeInfo;
        t_descriptor.bridge_type = kTQObjcObjectTypeInfo;
        t_descriptor.layout = kReferenceLayout;
        t_descriptor.layout_size = 1;
        t_descriptor.finalize = ReferenceFinalize;
        t_descriptor.move = ReferenceMove;
        t_descriptor.copy = ReferenceCopy;
        t_descriptor.equal = ReferenceEqual;
        t_descriptor.hash = ReferenceHash;
        t_descriptor.import_value = t_row.import_value;
        t_descriptor.export_value = t_row.export_value;
        t_descriptor.describe = t_row.describe;
        t_descriptor.promoted_type = kTQNullTypeInfo;
        // A failure here leaves the types already made in their slots; TQObjcFinalize releases
        // those and skips the null ones.
        if (!NameCreate(t_row.name, t_name))
            return false;
        t_success = TQNamedForeignTypeInfoCreate(t_name, &t_descriptor, *t_row.slot);
        TQValueRelease(t_name);
        if (!t_success)
            return false;
    }
    return true;
}

void TQObjcFinalize()
{
    // The foreign types go before the object type, which their descriptors named as bridge type.
    TQTypeInfoRef *const kOrder[] = {&kTQObjcIdTypeInfo, &kTQObjcRetainedIdTypeInfo, &kTQObjcAutoreleasedIdTypeInfo,
                                     &kTQObjcObjectTypeInfo};
    for (TQTypeInfoRef *t_slot : kOrder)
    {
        // A slot is null when initialization stopped early; clearing each slot afterwards makes a
        // second call do nothing.
        if (*t_slot != nullptr)
            TQValueRelease(*t_slot);
        *t_slot = nullptr;
    }
}
