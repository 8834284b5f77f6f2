// Type infos. Every record is interned on creation, so identity is equality.
//
// Invariant kept by TQNamedTypeInfoBind: the graph of "next type" links (alias
// target, named binding, optional base, custom and foreign base) has no cycle.
// Creation can only link to types that already exist, so binding is the only
// way a cycle could form, and binding refuses it. Every walk below relies on
// that to terminate.

#include "foundation/typeinfo.h"

#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/set.h"
#include "foundation/string.h"
#include "foundation/value-private.h"

namespace
{

// Builds, compares and resolves the records that describe types. A creator fills a fresh record
// and interns it, so the caller may be handed an older, equal record instead of the new one. Named
// types start empty and are bound later; resolution strips aliases and optionals down to a named
// or plain type, and conformance and defaults work from there. Start-up must run before other
// types are made, because absent base and return types are replaced by the undefined type it sets
// up. One flags word carries the kind in its low eight bits and the handler marks above them.
constexpr uint32_t kKindMask = 0xFF;
constexpr uint32_t kHandlerFlagForeign = 0x100;
constexpr uint32_t kHandlerFlagVariadic = 0x200;

// The kind in the flags tells which union member is live, and nothing else records it, so test the
// kind before reading a member. Builtin kinds and the any kind use no member at all. References
// stored in a member are retained by the creator and given back in TypeInfoDestroy, so a new field
// needs a line in both.
struct TQTypeInfoRecord : TQTypeInfoObj
{
    union
    {
        // The callbacks are a copy held in the record, so the caller's structure need not outlive
        // the creating call. The base is the undefined type when none was given.
        struct
        {
            TQValueCustomCallbacks callbacks;
            TQTypeInfoRef base;
        } custom;
        // The array is owned by the record, with each name and type retained; it stays null when
        // there are no fields.
        struct
        {
            TQRecordTypeFieldInfo *fields;
            uindex_t count;
        } record;
        // The count covers only the stored parameters: a variadic one shows up as a flag, not as
        // an entry.
        struct
        {
            TQHandlerTypeFieldInfo *parameters;
            uindex_t count;
            TQTypeInfoRef return_type;
            void **layout_types;  // filled lazily by the native-call layer
            void *prepared;       // list of prepared call interfaces, likewise
        } handler;
        struct
        {
            TQNameRef domain;
            TQStringRef message;
        } error;
        // The descriptor copy owns its layout codes and holds its three types
        // retained; the layout type is a libffi primitive for one code, else
        // owned here (with its element list in the same block).
        struct
        {
            TQForeignTypeDescriptor descriptor;
            ffi_type *layout_type;
        } foreign;
        struct
        {
            TQTypeInfoRef base;
        } optional;
        // Unlike a named type, an alias gets its target at creation and keeps it for life.
        struct
        {
            TQNameRef name;
            TQTypeInfoRef target;
        } alias;
        // The bound type is null until binding, and again after unbinding. Code that reads it
        // directly must handle the null or go through a resolving function that reports it.
        struct
        {
            TQNameRef name;
            TQTypeInfoRef bound;
        } named;
    };
};

inline TQTypeInfoRecord *RecordOf(TQTypeInfoRef type)
{
    return static_cast<TQTypeInfoRecord *>(type);
}

// Masking matters because handlers carry extra bits: a foreign handler's flags are its kind plus
// 0x100, which would match no kind if compared whole.
inline uint32_t KindOf(TQTypeInfoRef type)
{
    return type->flags & kKindMask;
}

// A named type stands for its bound type, one level; anything else for itself.
inline TQTypeInfoRecord *Followed(TQTypeInfoRef type)
{
    // An unbound named type comes back as itself, so the result may still be of the named kind.
    // Callers that go on to read another union member must know the type is bound.
    TQTypeInfoRecord *t_record = RecordOf(type);
    if (KindOf(type) == kTQTypeInfoKindNamed && t_record->named.bound != nullptr)
        return RecordOf(t_record->named.bound);
    return t_record;
}

// Hands out a record that is not interned yet; the caller fills the matching union member and
// passes it to Intern, or releases it.
bool Allocate(uint32_t kind, TQTypeInfoRecord *&r_record)
{
    if (!TQValueAllocate(kTQValueTypeCodeTypeInfo, r_record))
        return false;
    // The kind is or-ed in, so flag bits set by the allocation survive. It also means the low byte
    // has to be zero at this point, or the kinds would mix.
    r_record->flags |= kind;
    return true;
}

// Interns a fresh record; on failure the record is released.
bool Intern(TQTypeInfoRecord *record, TQTypeInfoRef &r_type)
{
    TQValueRef t_unique;
    // On success the record has been given up and may have been replaced by an equal one, so only
    // the returned reference may be used afterwards. On failure it still belongs to this function,
    // hence the release, which runs TypeInfoDestroy and drops what the creator had retained.
    if (!TQValueInterAndRelease(record, t_unique))
    {
        TQValueRelease(record);
        return false;
    }
    r_type = static_cast<TQTypeInfoRef>(t_unique);
    return true;
}

// Chains one 32-bit value onto a running hash. The bytes are taken as they lie in memory.
uint32_t HashWord(uint32_t hash, uint32_t word)
{
    return TQHashBytesStream(hash, &word, sizeof(word));
}

// Hashes the address and not what it points to. That agrees with TypeInfoEqual, which mostly
// compares references, but the hash differs from one run to the next and must not be stored.
uint32_t HashReference(uint32_t hash, const void *reference)
{
    uintptr_t t_value = reinterpret_cast<uintptr_t>(reference);
    return TQHashBytesStream(hash, &t_value, sizeof(t_value));
}

// Lets later code compare with the undefined type alone and skip a null check. It gives null
// itself while the undefined type has not been set up yet.
TQTypeInfoRef MissingAsNull(TQTypeInfoRef type)
{
    return type != nullptr ? type : kTQNullTypeInfo;
}

// The caller must have checked that the type, or the type a named one is bound to, is foreign;
// otherwise another union member would be read as a descriptor.
TQTypeInfoRef ForeignTypeInfoGetBridgeType(TQTypeInfoRef type)
{
    return Followed(type)->foreign.descriptor.bridge_type;
}

TQTypeInfoRef ForeignTypeInfoGetBaseType(TQTypeInfoRef type)
{
    return Followed(type)->foreign.descriptor.base_type;
}

// The next type of the link graph (see the invariant above), or null.
TQTypeInfoRef NextLinkedType(TQTypeInfoRef type)
{
    // Only links that some walk follows without a bound are listed. Whoever adds a walk along
    // another type reference must add that link here too, or binding can no longer keep the graph
    // free of cycles.
    TQTypeInfoRecord *t_record = RecordOf(type);
    switch (KindOf(type))
    {
    case kTQTypeInfoKindAlias:
        return t_record->alias.target;
    case kTQTypeInfoKindNamed:
        return t_record->named.bound;
    case kTQTypeInfoKindOptional:
        return t_record->optional.base;
    case kTQTypeInfoKindCustom:
        return t_record->custom.base;
    case kTQTypeInfoKindForeign:
        return ForeignTypeInfoGetBaseType(type);
    default:
        return nullptr;
    }
}

// Returns the result of the throw, so the binding can pass it straight on as its failure.
bool ThrowCycle(TQTypeInfoRef named_type)
{
    return TQErrorCreateAndThrowWithMessage(kTQGenericErrorTypeInfo,
                                            TQSTR("Can't bind typeinfo %{name}: binding would form a cycle"), "name",
                                            static_cast<TQValueRef>(RecordOf(named_type)->named.name), nullptr);
}

// The base chain walk of conformance: true when target_named is met before
// the undefined type.
bool BaseChainReaches(TQTypeInfoRef start, TQTypeInfoRef target_named)
{
    // With custom type C based on the named type B and B as the target, the first turn looks at C
    // and moves to its base, and the second meets B and gives true. A null target is never met,
    // since the loop ends before a null type is compared.
    TQTypeInfoRef t_type = start;
    while (t_type != nullptr && t_type != kTQNullTypeInfo)
    {
        // The comparison comes before the named type is opened, because the target is the named
        // type itself; once replaced by its bound type it would no longer match.
        if (t_type == target_named)
            return true;
        TQTypeInfoRef t_holder = t_type;
        if (KindOf(t_holder) == kTQTypeInfoKindNamed)
        {
            // An unbound base ends the walk with a plain no, without raising an error.
            t_holder = RecordOf(t_holder)->named.bound;
            if (t_holder == nullptr)
                return false;
        }
        switch (KindOf(t_holder))
        {
        case kTQTypeInfoKindCustom:
            t_type = RecordOf(t_holder)->custom.base;
            break;
        case kTQTypeInfoKindForeign:
            t_type = ForeignTypeInfoGetBaseType(t_holder);
            break;
        default:
            // Only custom and foreign types have bases.
            return false;
        }
    }
    return false;
}

// This table and the next two are read with one index, so their rows must stay in step. Note the
// two list rows: the string list fills kTQListTypeInfo, while the general list fills
// kTQProperListTypeInfo.
const char *const kBuiltinNames[] = {
    "kestrix.lang.undefined", "kestrix.lang.boolean", "kestrix.lang.number", "kestrix.lang.string",
    "kestrix.lang.name",      "kestrix.lang.data",    "kestrix.lang.array",  "kestrix.lang.stringlist",
    "kestrix.lang.set",       "kestrix.lang.list",    "kestrix.lang.any",
};
// The numbers are value type codes, which TQTypeInfoGetDefault relies on when it switches over
// them. They do not simply count up: row 3, string, has kind 4 and row 4, name, has kind 3.
const uint32_t kBuiltinKinds[] = {0, 1, 2, 4, 3, 5, 6, 7, 8, 9, kTQTypeInfoKindAny};
// Addresses of the globals, so that start-up can fill them and shut-down can clear them in a loop.
TQTypeInfoRef *const kBuiltinSlots[] = {
    &kTQNullTypeInfo,  &kTQBooleanTypeInfo, &kTQNumberTypeInfo, &kTQStringTypeInfo,
    &kTQNameTypeInfo,  &kTQDataTypeInfo,    &kTQArrayTypeInfo,  &kTQListTypeInfo,
    &kTQSetTypeInfo,   &kTQProperListTypeInfo, &kTQAnyTypeInfo,
};

}  // namespace

// These hold the named types, not the builtin records bound to them, so they are to be compared
// with the named_type of a resolved type. They are null before start-up and after shut-down.
TQTypeInfoRef kTQNullTypeInfo = nullptr;
TQTypeInfoRef kTQBooleanTypeInfo = nullptr;
TQTypeInfoRef kTQNumberTypeInfo = nullptr;
TQTypeInfoRef kTQStringTypeInfo = nullptr;
TQTypeInfoRef kTQNameTypeInfo = nullptr;
TQTypeInfoRef kTQDataTypeInfo = nullptr;
TQTypeInfoRef kTQArrayTypeInfo = nullptr;
TQTypeInfoRef kTQListTypeInfo = nullptr;
TQTypeInfoRef kTQSetTypeInfo = nullptr;
TQTypeInfoRef kTQProperListTypeInfo = nullptr;
TQTypeInfoRef kTQAnyTypeInfo = nullptr;

// Each of these functions hands out the global's reference without retaining it, so the caller
// must not release it unless it retains it first.
TQTypeInfoRef TQNullTypeInfo() { return kTQNullTypeInfo; }
TQTypeInfoRef TQBooleanTypeInfo() { return kTQBooleanTypeInfo; }
TQTypeInfoRef TQNumberTypeInfo() { return kTQNumberTypeInfo; }
TQTypeInfoRef TQStringTypeInfo() { return kTQStringTypeInfo; }
TQTypeInfoRef TQNameTypeInfo() { return kTQNameTypeInfo; }
TQTypeInfoRef TQDataTypeInfo() { return kTQDataTypeInfo; }
TQTypeInfoRef TQArrayTypeInfo() { return kTQArrayTypeInfo; }
TQTypeInfoRef TQListTypeInfo() { return kTQListTypeInfo; }
TQTypeInfoRef TQSetTypeInfo() { return kTQSetTypeInfo; }
TQTypeInfoRef TQProperListTypeInfo() { return kTQProperListTypeInfo; }
TQTypeInfoRef TQAnyTypeInfo() { return kTQAnyTypeInfo; }

// ---------------------------------------------------------------------------
// Creation

bool TQBuiltinTypeInfoCreate(uint32_t kind, TQTypeInfoRef &r_type)
{
    // No union member is filled, as the kind says everything. Two builtin records of one kind are
    // equal, so a second call with the same kind gets the interned record.
    TQTypeInfoRecord *t_record;
    if (!Allocate(kind, t_record))
        return false;
    return Intern(t_record, r_type);
}

bool TQAliasTypeInfoCreate(TQNameRef name, TQTypeInfoRef target, TQTypeInfoRef &r_type)
{
    TQTypeInfoRecord *t_record;
    if (!Allocate(kTQTypeInfoKindAlias, t_record))
        return false;
    // The name and target are retained before interning, so that the record can be released as a
    // whole if that fails.
    t_record->alias.name = TQValueRetain(name);
    t_record->alias.target = TQValueRetain(target);
    return Intern(t_record, r_type);
}

// Because named types intern by name, asking again for a non-empty name can return the existing
// type, with whatever binding it has. The empty name never matches, so it gives a new type on each
// call.
bool TQNamedTypeInfoCreate(TQNameRef name, TQTypeInfoRef &r_type)
{
    TQTypeInfoRecord *t_record;
    if (!Allocate(kTQTypeInfoKindNamed, t_record))
        return false;
    t_record->named.name = TQValueRetain(name);
    t_record->named.bound = nullptr;
    return Intern(t_record, r_type);
}

bool TQOptionalTypeInfoCreate(TQTypeInfoRef base, TQTypeInfoRef &r_type)
{
    // An optional of an optional is the same type, so the base is handed back with a reference of
    // its own, just as a new type would be. Only the type itself is tested: an alias of an
    // optional still gets a wrapper.
    if (KindOf(base) == kTQTypeInfoKindOptional)
    {
        r_type = TQValueRetain(base);
        return true;
    }
    TQTypeInfoRecord *t_record;
    if (!Allocate(kTQTypeInfoKindOptional, t_record))
        return false;
    t_record->optional.base = TQValueRetain(base);
    return Intern(t_record, r_type);
}

// Record types are never shared: TypeInfoEqual refuses two separate records even when their fields
// agree, so each successful call gives a distinct type.
bool TQRecordTypeInfoCreate(const TQRecordTypeFieldInfo *fields, index_t count, TQTypeInfoRef &r_type)
{
    uindex_t t_count = 0;
    // A negative count means the array ends with an entry whose name is null. Entries named a, b
    // and null give a count of 2.
    if (count < 0)
    {
        while (fields[t_count].name != nullptr)
            t_count++;
    }
    else
        t_count = uindex_t(count);

    TQRecordTypeFieldInfo *t_fields = nullptr;
    // The array is made before the record, so a failed record allocation has to free it by hand.
    // Once the record holds it, releasing the record does that.
    if (t_count != 0 && !TQMemoryAllocateZeroedArray(t_count, t_fields))
        return false;

    TQTypeInfoRecord *t_record;
    if (!Allocate(kTQTypeInfoKindRecord, t_record))
    {
        TQMemoryFreeArray(t_fields);
        return false;
    }
    for (uindex_t i = 0; i < t_count; i++)
    {
        t_fields[i].name = TQValueRetain(fields[i].name);
        t_fields[i].type = TQValueRetain(fields[i].type);
    }
    t_record->record.fields = t_fields;
    t_record->record.count = t_count;
    return Intern(t_record, r_type);
}

// Shared by both public creators, which differ only in the foreign mark. A negative count means
// that the parameters end at the first one with a null type.
static bool HandlerTypeInfoCreate(bool foreign, const TQHandlerTypeFieldInfo *parameters, index_t count,
                                  TQTypeInfoRef return_type, TQTypeInfoRef &r_type)
{
    uindex_t t_count = 0;
    if (count < 0)
    {
        while (parameters[t_count].type != nullptr)
            t_count++;
    }
    else
        t_count = uindex_t(count);

    TQTypeInfoRecord *t_record;
    // From here on the record owns what is put into it, so the error paths just release it. They
    // run before parameters and count are set, and layout_types and prepared are not set here at
    // all, so this code depends on a fresh record being zeroed.
    if (!Allocate(kTQTypeInfoKindHandler, t_record))
        return false;
    if (foreign)
        t_record->flags |= kHandlerFlagForeign;
    // A missing return type becomes the undefined type, which the native-call layer turns into a
    // void return.
    t_record->handler.return_type = TQValueRetain(MissingAsNull(return_type));

    // A variadic parameter stands only last and never first; it is not stored.
    uindex_t t_stored = t_count;
    for (uindex_t i = 0; i < t_count; i++)
    {
        if (parameters[i].mode != kTQHandlerParameterModeVariadic)
            continue;
        // With three parameters and the variadic one at index 2, the check passes and two are
        // stored. A lone variadic parameter fails because its index is 0, and of two variadic ones
        // the first fails because it is not last.
        if (i == 0 || i != t_count - 1)
        {
            TQValueRelease(t_record);
            return TQErrorThrowGeneric(TQSTR("Variadic parameter cannot be first, and must be last"));
        }
        t_record->flags |= kHandlerFlagVariadic;
        t_stored = i;
    }

    if (t_stored != 0 && !TQMemoryAllocateZeroedArray(t_stored, t_record->handler.parameters))
    {
        TQValueRelease(t_record);
        return false;
    }
    for (uindex_t i = 0; i < t_stored; i++)
    {
        t_record->handler.parameters[i].type = TQValueRetain(parameters[i].type);
        t_record->handler.parameters[i].mode = parameters[i].mode;
    }
    // The count is set once all entries are filled, since TypeInfoDestroy uses it to decide how
    // many types to release.
    t_record->handler.count = t_stored;
    return Intern(t_record, r_type);
}

bool TQHandlerTypeInfoCreate(const TQHandlerTypeFieldInfo *parameters, index_t count, TQTypeInfoRef return_type,
                             TQTypeInfoRef &r_type)
{
    return HandlerTypeInfoCreate(false, parameters, count, return_type, r_type);
}

bool TQForeignHandlerTypeInfoCreate(const TQHandlerTypeFieldInfo *parameters, index_t count,
                                    TQTypeInfoRef return_type, TQTypeInfoRef &r_type)
{
    return HandlerTypeInfoCreate(true, parameters, count, return_type, r_type);
}

bool TQErrorTypeInfoCreate(TQNameRef domain, TQStringRef message, TQTypeInfoRef &r_type)
{
    TQTypeInfoRecord *t_record;
    if (!Allocate(kTQTypeInfoKindError, t_record))
        return false;
    t_record->error.domain = TQValueRetain(domain);
    t_record->error.message = TQValueRetain(message);
    return Intern(t_record, r_type);
}

// A custom type is equal only to itself, so two calls with the same base and callbacks give two
// types that do not conform to each other through identity. Give such a type a name when it has to
// be found again.
bool TQCustomTypeInfoCreate(TQTypeInfoRef base, const TQValueCustomCallbacks *callbacks, TQTypeInfoRef &r_type)
{
    TQTypeInfoRecord *t_record;
    if (!Allocate(kTQTypeInfoKindCustom, t_record))
        return false;
    t_record->custom.callbacks = *callbacks;
    t_record->custom.base = TQValueRetain(MissingAsNull(base));
    return Intern(t_record, r_type);
}

// Binds a fresh unnamed type to the named type of the name and hands that out.
static bool BindToNewNamed(TQNameRef name, TQTypeInfoRef type, TQTypeInfoRef &r_type)
{
    // The caller's reference to the type is used up on every path, failures included. After a
    // successful bind the named type holds its own reference, which keeps the bound type alive.
    TQTypeInfoRef t_named;
    if (!TQNamedTypeInfoCreate(name, t_named))
    {
        TQValueRelease(type);
        return false;
    }
    // The named type need not be new: if the name is already in use and bound, the bind fails with
    // the already-bound error. The release that follows then drops only this call's reference to
    // it.
    bool t_bound = TQNamedTypeInfoBind(t_named, type);
    TQValueRelease(type);
    if (!t_bound)
    {
        TQValueRelease(t_named);
        return false;
    }
    r_type = t_named;
    return true;
}

bool TQNamedErrorTypeInfoCreate(TQNameRef name, TQNameRef domain, TQStringRef message, TQTypeInfoRef &r_type)
{
    TQTypeInfoRef t_type;
    if (!TQErrorTypeInfoCreate(domain, message, t_type))
        return false;
    return BindToNewNamed(name, t_type, r_type);
}

bool TQNamedCustomTypeInfoCreate(TQNameRef name, TQTypeInfoRef base, const TQValueCustomCallbacks *callbacks,
                                 TQTypeInfoRef &r_type)
{
    TQTypeInfoRef t_type;
    if (!TQCustomTypeInfoCreate(base, callbacks, t_type))
        return false;
    return BindToNewNamed(name, t_type, r_type);
}

bool TQForeignTypeInfoCreate(const TQForeignTypeDescriptor *descriptor, TQTypeInfoRef &r_type)
{
    uint32_t t_count = descriptor->layout_size;
    // All codes are checked before anything is allocated, so a bad code can return with nothing to
    // free, and the later lookups of the same codes give a layout type.
    for (uint32_t i = 0; i < t_count; i++)
        if (TQForeignPrimitiveTypeGetLayoutType(descriptor->layout[i]) == nullptr)
            return TQErrorThrowGeneric(TQSTR("Invalid foreign type layout code"));

    uint8_t *t_layout = nullptr;
    if (t_count != 0)
    {
        void *t_copy;
        // The record must own its codes, because the descriptor belongs to the caller and may be
        // gone after the call.
        if (!TQMemoryAllocateCopy(descriptor->layout, t_count, t_copy))
            return false;
        t_layout = static_cast<uint8_t *>(t_copy);
    }

    ffi_type *t_layout_type;
    // A single code uses the shared primitive type, which must never be freed. Any other number,
    // zero included, takes the structure path, so freeing has to test for exactly one code.
    if (t_count == 1)
        t_layout_type = TQForeignPrimitiveTypeGetLayoutType(t_layout[0]);
    else
    {
        // The element list (null-terminated) follows the structure type.
        void *t_block;
        // One block holds the structure type, then the element pointers and their null terminator.
        // For three codes that is one ffi_type and four pointers, and a single delete frees it
        // all.
        if (!TQMemoryNew(sizeof(ffi_type) + (size_t(t_count) + 1) * sizeof(ffi_type *), t_block))
        {
            TQMemoryDeallocate(t_layout);
            return false;
        }
        t_layout_type = static_cast<ffi_type *>(t_block);
        ffi_type **t_elements = reinterpret_cast<ffi_type **>(t_layout_type + 1);
        for (uint32_t i = 0; i < t_count; i++)
            t_elements[i] = TQForeignPrimitiveTypeGetLayoutType(t_layout[i]);
        t_elements[t_count] = nullptr;
        // Size and alignment of zero tell libffi to work them out from the elements when a call
        // interface is prepared.
        t_layout_type->size = 0;
        t_layout_type->alignment = 0;
        t_layout_type->type = FFI_TYPE_STRUCT;
        t_layout_type->elements = t_elements;
    }

    TQTypeInfoRecord *t_record;
    if (!Allocate(kTQTypeInfoKindForeign, t_record))
    {
        // The record does not own anything yet, so both allocations are undone here, again leaving
        // a primitive layout type alone.
        if (t_count != 1)
            TQMemoryDelete(t_layout_type);
        TQMemoryDeallocate(t_layout);
        return false;
    }
    TQForeignTypeDescriptor &t_copy = t_record->foreign.descriptor;
    // The whole structure is copied first, and then each pointer the record must own or retain is
    // replaced. Doing this in the other order would put the caller's pointers back.
    t_copy = *descriptor;
    t_copy.layout = t_layout;
    t_copy.base_type = TQValueRetain(MissingAsNull(descriptor->base_type));
    t_copy.bridge_type = TQValueRetain(MissingAsNull(descriptor->bridge_type));
    t_copy.promoted_type = TQValueRetain(MissingAsNull(descriptor->promoted_type));
    t_record->foreign.layout_type = t_layout_type;
    return Intern(t_record, r_type);
}

// The binding may fail after the foreign type was made, in which case BindToNewNamed has already
// released it.
bool TQNamedForeignTypeInfoCreate(TQNameRef name, const TQForeignTypeDescriptor *descriptor, TQTypeInfoRef &r_type)
{
    TQTypeInfoRef t_type;
    if (!TQForeignTypeInfoCreate(descriptor, t_type))
        return false;
    return BindToNewNamed(name, t_type, r_type);
}

// ---------------------------------------------------------------------------
// Kind tests and accessors

uint32_t TQTypeInfoGetKind(TQTypeInfoRef type) { return KindOf(type); }
bool TQTypeInfoIsAlias(TQTypeInfoRef type) { return KindOf(type) == kTQTypeInfoKindAlias; }
// The kind tests look at the type itself and do not follow a binding, so a named type bound to a
// record is named and not a record. Resolve first when the underlying kind is wanted.
bool TQTypeInfoIsNamed(TQTypeInfoRef type) { return KindOf(type) == kTQTypeInfoKindNamed; }
bool TQTypeInfoIsOptional(TQTypeInfoRef type) { return KindOf(type) == kTQTypeInfoKindOptional; }
bool TQTypeInfoIsHandler(TQTypeInfoRef type) { return KindOf(type) == kTQTypeInfoKindHandler; }
bool TQTypeInfoIsRecord(TQTypeInfoRef type) { return KindOf(type) == kTQTypeInfoKindRecord; }
bool TQTypeInfoIsError(TQTypeInfoRef type) { return KindOf(type) == kTQTypeInfoKindError; }
bool TQTypeInfoIsForeign(TQTypeInfoRef type) { return KindOf(type) == kTQTypeInfoKindForeign; }
bool TQTypeInfoIsCustom(TQTypeInfoRef type) { return KindOf(type) == kTQTypeInfoKindCustom; }

// The accessors for aliases, named types and optionals read their own record, without following a
// binding and without checking the kind. The references they return are borrowed.
TQNameRef TQAliasTypeInfoGetName(TQTypeInfoRef type) { return RecordOf(type)->alias.name; }
TQTypeInfoRef TQAliasTypeInfoGetTarget(TQTypeInfoRef type) { return RecordOf(type)->alias.target; }
TQNameRef TQNamedTypeInfoGetName(TQTypeInfoRef type) { return RecordOf(type)->named.name; }
bool TQNamedTypeInfoIsBound(TQTypeInfoRef type) { return RecordOf(type)->named.bound != nullptr; }
TQTypeInfoRef TQNamedTypeInfoGetBoundTypeInfo(TQTypeInfoRef type) { return RecordOf(type)->named.bound; }
TQTypeInfoRef TQOptionalTypeInfoGetBaseTypeInfo(TQTypeInfoRef type) { return RecordOf(type)->optional.base; }

// From here on the accessors accept a bound named type as well as the type itself. They check
// neither the kind nor the index, so the caller must have done both, and an unbound named type
// must not be passed.
uindex_t TQRecordTypeInfoGetFieldCount(TQTypeInfoRef type) { return Followed(type)->record.count; }
TQNameRef TQRecordTypeInfoGetFieldName(TQTypeInfoRef type, uindex_t index)
{
    return Followed(type)->record.fields[index].name;
}
TQTypeInfoRef TQRecordTypeInfoGetFieldType(TQTypeInfoRef type, uindex_t index)
{
    return Followed(type)->record.fields[index].type;
}

bool TQHandlerTypeInfoIsForeign(TQTypeInfoRef type) { return (Followed(type)->flags & kHandlerFlagForeign) != 0; }
// The parameter count leaves the variadic parameter out, so this flag is the only sign of it.
bool TQHandlerTypeInfoIsVariadic(TQTypeInfoRef type) { return (Followed(type)->flags & kHandlerFlagVariadic) != 0; }
TQTypeInfoRef TQHandlerTypeInfoGetReturnType(TQTypeInfoRef type) { return Followed(type)->handler.return_type; }
uindex_t TQHandlerTypeInfoGetParameterCount(TQTypeInfoRef type) { return Followed(type)->handler.count; }
TQHandlerParameterMode TQHandlerTypeInfoGetParameterMode(TQTypeInfoRef type, uindex_t index)
{
    return Followed(type)->handler.parameters[index].mode;
}
TQTypeInfoRef TQHandlerTypeInfoGetParameterType(TQTypeInfoRef type, uindex_t index)
{
    return Followed(type)->handler.parameters[index].type;
}

TQNameRef TQErrorTypeInfoGetDomain(TQTypeInfoRef type) { return Followed(type)->error.domain; }
TQStringRef TQErrorTypeInfoGetMessage(TQTypeInfoRef type) { return Followed(type)->error.message; }
// The pointer leads into the record and is valid only while the type is alive.
const TQValueCustomCallbacks *TQCustomTypeInfoGetCallbacks(TQTypeInfoRef type)
{
    return &Followed(type)->custom.callbacks;
}
TQTypeInfoRef TQCustomTypeInfoGetBaseTypeInfo(TQTypeInfoRef type) { return Followed(type)->custom.base; }
const TQForeignTypeDescriptor *TQForeignTypeInfoGetDescriptor(TQTypeInfoRef type)
{
    return &Followed(type)->foreign.descriptor;
}
ffi_type *TQForeignTypeInfoGetLayoutType(TQTypeInfoRef type) { return Followed(type)->foreign.layout_type; }

// ---------------------------------------------------------------------------
// Binding and resolution

bool TQNamedTypeInfoBind(TQTypeInfoRef named_type, TQTypeInfoRef type)
{
    TQTypeInfoRecord *t_record = RecordOf(named_type);
    // A bound type has to be unbound before it can be bound to something else; binding it again to
    // the same type is refused too.
    if (t_record->named.bound != nullptr)
        return TQErrorCreateAndThrowWithMessage(kTQGenericErrorTypeInfo,
                                                TQSTR("Can't bind typeinfo %{name}: already bound to %{self}"),
                                                "name", static_cast<TQValueRef>(t_record->named.name), "self",
                                                static_cast<TQValueRef>(t_record->named.bound), nullptr);

    // The link graph is acyclic, so this walk ends; it meets the named type
    // exactly when the new link would close a cycle.
    for (TQTypeInfoRef t_type = type; t_type != nullptr; t_type = NextLinkedType(t_type))
        if (t_type == named_type)
            return ThrowCycle(named_type);

    // The retain comes after all checks, so a refused binding leaves both types untouched.
    t_record->named.bound = TQValueRetain(type);
    return true;
}

bool TQNamedTypeInfoUnbind(TQTypeInfoRef named_type)
{
    TQTypeInfoRecord *t_record = RecordOf(named_type);
    if (t_record->named.bound == nullptr)
        return TQErrorThrowGeneric(TQSTR("Can't unbind typeinfo: not bound"));
    // This may free the bound type, so borrowed references to it, such as those in a
    // TQResolvedTypeInfo, must not be used after unbinding.
    TQValueRelease(t_record->named.bound);
    t_record->named.bound = nullptr;
    return true;
}

bool TQNamedTypeInfoResolve(TQTypeInfoRef named_type, TQTypeInfoRef &r_bound_type)
{
    TQTypeInfoRecord *t_record = RecordOf(named_type);
    if (t_record->named.bound == nullptr)
        return TQErrorThrowGeneric(TQSTR("Can't resolve typeinfo: not bound"));
    // The result is borrowed from the named type: the caller does not release it, and it lasts no
    // longer than the binding.
    r_bound_type = t_record->named.bound;
    return true;
}

// Strips aliases and optionals until it meets a named type or a plain one. An optional of an alias
// of the number type gives is_optional true, named_type the number type and type its builtin
// record. The references are borrowed, and on failure the result is not filled.
bool TQTypeInfoResolve(TQTypeInfoRef type, TQResolvedTypeInfo &r_resolved)
{
    bool t_optional = false;
    for (;;)
    {
        switch (KindOf(type))
        {
        case kTQTypeInfoKindAlias:
            type = RecordOf(type)->alias.target;
            continue;
        case kTQTypeInfoKindOptional:
            // The mark is kept in a local because the walk goes on; it holds no matter how many
            // aliases stand before or after the optional.
            t_optional = true;
            type = RecordOf(type)->optional.base;
            continue;
        case kTQTypeInfoKindNamed:
        {
            TQTypeInfoRef t_bound = nullptr;
            if (!TQNamedTypeInfoResolve(type, t_bound))
                return false;
            r_resolved.is_optional = t_optional;
            // The walk stops at the first named type and opens its binding by one level only, so
            // type is whatever was bound, and the name is kept for the comparisons by identity.
            r_resolved.named_type = type;
            r_resolved.type = t_bound;
            return true;
        }
        default:
            r_resolved.is_optional = t_optional;
            r_resolved.named_type = nullptr;
            r_resolved.type = type;
            return true;
        }
    }
}

// ---------------------------------------------------------------------------
// Conformance

bool TQTypeInfoConforms(TQTypeInfoRef source, TQTypeInfoRef target)
{
    // Identical types conform before anything is resolved, so an unbound named type still conforms
    // to itself.
    if (source == target)
        return true;
    TQResolvedTypeInfo t_source, t_target;
    // False has two meanings here: the types do not conform, or one of them is unbound and an
    // error is pending.
    if (!TQTypeInfoResolve(source, t_source) || !TQTypeInfoResolve(target, t_target))
        return false;
    return TQResolvedTypeInfoConforms(t_source, t_target);
}

// The order of the tests matters: named identity and the undefined type come first, then any, then
// the rules by kind. The source's own optional mark is not looked at.
bool TQResolvedTypeInfoConforms(const TQResolvedTypeInfo &source, const TQResolvedTypeInfo &target)
{
    if (source.named_type != nullptr && source.named_type == target.named_type)
        return true;
    // Undefined fits only an optional target, or itself by the test above. As this comes before
    // the test for any, undefined conforms to an optional any but not to a plain one.
    if (source.named_type != nullptr && source.named_type == kTQNullTypeInfo)
        return target.is_optional;
    if (target.named_type != nullptr && target.named_type == kTQAnyTypeInfo)
        return true;

    uint32_t t_source_kind = KindOf(source.type);
    uint32_t t_target_kind = KindOf(target.type);

    if (t_source_kind == kTQTypeInfoKindForeign)
    {
        // A bridge type is the type a foreign value stands for on the other side. Foreign types
        // with the same bridge conform to each other, and a foreign type conforms to its bridge.
        // The undefined type means there is no bridge and must be left out, or all unbridged
        // foreign types would match.
        TQTypeInfoRef t_bridge = ForeignTypeInfoGetBridgeType(source.type);
        if (t_bridge != kTQNullTypeInfo)
        {
            if (t_target_kind == kTQTypeInfoKindForeign && ForeignTypeInfoGetBridgeType(target.type) == t_bridge)
                return true;
            if (t_bridge == target.named_type)
                return true;
        }
        // Without a match by bridge, the target can still be one of the named base types of the
        // source.
        return BaseChainReaches(source.type, target.named_type);
    }

    if (t_target_kind == kTQTypeInfoKindForeign)
    {
        // The source is not foreign at this point, so the only way in is to be exactly the bridge
        // type of the target.
        TQTypeInfoRef t_bridge = ForeignTypeInfoGetBridgeType(target.type);
        return t_bridge != kTQNullTypeInfo && t_bridge == source.named_type;
    }

    // Records conform only by identity, which was settled before this point.
    if (t_source_kind == kTQTypeInfoKindRecord)
        return false;

    if (t_source_kind == kTQTypeInfoKindCustom)
        return BaseChainReaches(source.type, target.named_type);

    if (t_source_kind == kTQTypeInfoKindHandler && t_target_kind == kTQTypeInfoKindHandler)
    {
        TQTypeInfoRecord *t_s = RecordOf(source.type);
        TQTypeInfoRecord *t_t = RecordOf(target.type);
        if (t_s->handler.count != t_t->handler.count)
            return false;
        // The return type must conform in the same direction as the handlers do: a source
        // returning number fits a target returning any, but not the other way round.
        if (!TQTypeInfoConforms(t_s->handler.return_type, t_t->handler.return_type))
            return false;
        for (uindex_t i = 0; i < t_s->handler.count; i++)
        {
            const TQHandlerTypeFieldInfo &t_sp = t_s->handler.parameters[i];
            const TQHandlerTypeFieldInfo &t_tp = t_t->handler.parameters[i];
            if (t_sp.mode != t_tp.mode)
                return false;
            // An in parameter is tested from source to target and an out parameter from target to
            // source. Inout passes both conditions, so its types must conform in both directions.
            if (t_sp.mode != kTQHandlerParameterModeOut && !TQTypeInfoConforms(t_sp.type, t_tp.type))
                return false;
            if (t_sp.mode != kTQHandlerParameterModeIn && !TQTypeInfoConforms(t_tp.type, t_sp.type))
                return false;
        }
        return true;
    }

    return false;
}

// ---------------------------------------------------------------------------
// Defaults

TQValueRef TQTypeInfoGetDefault(TQTypeInfoRef type)
{
    for (;;)
    {
        uint32_t t_kind = KindOf(type);
        // Type kinds and value type codes share one switch, which works because the builtin kinds
        // are value type codes and the two sets do not overlap.
        switch (t_kind)
        {
        case kTQTypeInfoKindAlias:
            type = RecordOf(type)->alias.target;
            continue;
        case kTQTypeInfoKindNamed:
            type = RecordOf(type)->named.bound;
            if (type == nullptr)
                return nullptr;
            continue;
        case kTQTypeInfoKindOptional:
        // An optional defaults to null whatever its base is, so the base is not visited.
        case kTQValueTypeCodeNull:
            return kTQNull;
        case kTQValueTypeCodeBoolean:
            return kTQFalse;
        case kTQValueTypeCodeNumber:
            return kTQZero;
        case kTQValueTypeCodeName:
            return kTQEmptyName;
        case kTQValueTypeCodeString:
            return kTQEmptyString;
        case kTQValueTypeCodeData:
            return kTQEmptyData;
        case kTQValueTypeCodeArray:
            return kTQEmptyArray;
        case kTQValueTypeCodeList:
            return kTQEmptyList;
        case kTQValueTypeCodeSet:
            return kTQEmptySet;
        case kTQValueTypeCodeProperList:
            return kTQEmptyProperList;
        default:
            return nullptr;
        }
    }
}

// ---------------------------------------------------------------------------
// Value kind operations

// Defined with the handler types' native-call caches at the end of this file.
static void HandlerTypeInfoFreeLayout(TQTypeInfoRecord *record);

// Undoes what the creators did, kind by kind. It also runs for a record that was half made or lost
// to an equal one in interning, so it must cope with every state a creator can release.
static void TypeInfoDestroy(TQValueRef value)
{
    TQTypeInfoRef t_type = static_cast<TQTypeInfoRef>(value);
    TQTypeInfoRecord *t_record = RecordOf(t_type);
    switch (KindOf(t_type))
    {
    case kTQTypeInfoKindCustom:
        TQValueRelease(t_record->custom.base);
        break;
    case kTQTypeInfoKindRecord:
        for (uindex_t i = 0; i < t_record->record.count; i++)
        {
            TQValueRelease(t_record->record.fields[i].name);
            TQValueRelease(t_record->record.fields[i].type);
        }
        TQMemoryFreeArray(t_record->record.fields);
        break;
    case kTQTypeInfoKindHandler:
        for (uindex_t i = 0; i < t_record->handler.count; i++)
            TQValueRelease(t_record->handler.parameters[i].type);
        TQValueRelease(t_record->handler.return_type);
        TQMemoryFreeArray(t_record->handler.parameters);
        // The cached call data belongs to the handler type and is freed with it, so a call
        // interface must not be used after its type is gone.
        HandlerTypeInfoFreeLayout(t_record);
        break;
    case kTQTypeInfoKindError:
        TQValueRelease(t_record->error.domain);
        TQValueRelease(t_record->error.message);
        break;
    case kTQTypeInfoKindForeign:
    {
        TQForeignTypeDescriptor &t_descriptor = t_record->foreign.descriptor;
        TQValueRelease(t_descriptor.base_type);
        TQValueRelease(t_descriptor.bridge_type);
        TQValueRelease(t_descriptor.promoted_type);
        // The same test as at creation: with exactly one code the layout type is libffi's own and
        // stays.
        if (t_descriptor.layout_size != 1)
            TQMemoryDelete(t_record->foreign.layout_type);
        TQMemoryDeallocate(const_cast<uint8_t *>(t_descriptor.layout));
        break;
    }
    case kTQTypeInfoKindOptional:
        TQValueRelease(t_record->optional.base);
        break;
    case kTQTypeInfoKindAlias:
        TQValueRelease(t_record->alias.name);
        TQValueRelease(t_record->alias.target);
        break;
    case kTQTypeInfoKindNamed:
        TQValueRelease(t_record->named.name);
        TQValueRelease(t_record->named.bound);
        break;
    default:
        break;
    }
}

// Decides what interning shares. Types held inside are compared by reference, which is enough
// because they are interned themselves. Whatever is equal here must also hash alike in
// TypeInfoHash.
static bool TypeInfoEqual(TQValueRef value, TQValueRef other)
{
    if (value == other)
        return true;
    TQTypeInfoRef t_a = static_cast<TQTypeInfoRef>(value);
    TQTypeInfoRef t_b = static_cast<TQTypeInfoRef>(other);
    uint32_t t_kind = KindOf(t_a);
    if (t_kind != KindOf(t_b))
        return false;
    TQTypeInfoRecord *t_ra = RecordOf(t_a);
    TQTypeInfoRecord *t_rb = RecordOf(t_b);
    switch (t_kind)
    {
    case kTQTypeInfoKindHandler:
    {
        // A foreign handler type and an ordinary one with the same signature stay separate types.
        if ((t_a->flags & kHandlerFlagForeign) != (t_b->flags & kHandlerFlagForeign) ||
            t_ra->handler.count != t_rb->handler.count || t_ra->handler.return_type != t_rb->handler.return_type)
            return false;
        for (uindex_t i = 0; i < t_ra->handler.count; i++)
            if (t_ra->handler.parameters[i].type != t_rb->handler.parameters[i].type ||
                t_ra->handler.parameters[i].mode != t_rb->handler.parameters[i].mode)
                return false;
        return true;
    }
    case kTQTypeInfoKindError:
        return t_ra->error.domain == t_rb->error.domain && t_ra->error.message == t_rb->error.message;
    case kTQTypeInfoKindOptional:
        return t_ra->optional.base == t_rb->optional.base;
    case kTQTypeInfoKindAlias:
        // An alias with the empty name is never shared (its hash is its identity).
        return t_ra->alias.name != kTQEmptyName && t_rb->alias.name != kTQEmptyName &&
               TQNameIsEqualToCaseless(t_ra->alias.name, t_rb->alias.name) &&
               t_ra->alias.target == t_rb->alias.target;
    case kTQTypeInfoKindNamed:
        return t_ra->named.name != kTQEmptyName && t_rb->named.name != kTQEmptyName &&
               TQNameIsEqualToCaseless(t_ra->named.name, t_rb->named.name);
    case kTQTypeInfoKindCustom:
    case kTQTypeInfoKindRecord:
    case kTQTypeInfoKindForeign:
        // Two separate records of these kinds are never equal, so each creation gives its own
        // type.
        return false;
    default:
        // Builtin kinds and any: one record per kind.
        return true;
    }
}

// Custom and foreign types hash by address, as they equal only themselves. Other kinds start from
// the kind and add the parts that tell them apart. Leaving a part out of the hash costs only
// collisions; adding one that TypeInfoEqual ignores would keep equal types from being shared.
static uint32_t TypeInfoHash(TQValueRef value)
{
    TQTypeInfoRef t_type = static_cast<TQTypeInfoRef>(value);
    TQTypeInfoRecord *t_record = RecordOf(t_type);
    uint32_t t_kind = KindOf(t_type);
    switch (t_kind)
    {
    case kTQTypeInfoKindCustom:
    case kTQTypeInfoKindForeign:
        return TQHashPointer(t_type);
    case kTQTypeInfoKindAlias:
        if (t_record->alias.name == kTQEmptyName)
            return TQHashPointer(t_type);
        break;
    default:
        break;
    }

    uint32_t t_hash = HashWord(0, t_kind);
    switch (t_kind)
    {
    // The content is hashed although records are never equal, which does no harm, since unequal
    // values may share a hash.
    case kTQTypeInfoKindRecord:
        t_hash = HashWord(t_hash, t_record->record.count);
        for (uindex_t i = 0; i < t_record->record.count; i++)
        {
            t_hash = HashReference(t_hash, t_record->record.fields[i].name);
            t_hash = HashReference(t_hash, t_record->record.fields[i].type);
        }
        break;
    case kTQTypeInfoKindHandler:
        t_hash = HashWord(t_hash, t_record->handler.count);
        t_hash = HashReference(t_hash, t_record->handler.return_type);
        for (uindex_t i = 0; i < t_record->handler.count; i++)
        {
            t_hash = HashReference(t_hash, t_record->handler.parameters[i].type);
            t_hash = HashWord(t_hash, t_record->handler.parameters[i].mode);
        }
        break;
    case kTQTypeInfoKindError:
        t_hash = HashReference(t_hash, t_record->error.domain);
        t_hash = HashReference(t_hash, t_record->error.message);
        break;
    case kTQTypeInfoKindOptional:
        t_hash = HashReference(t_hash, t_record->optional.base);
        break;
    case kTQTypeInfoKindAlias:
        t_hash = HashReference(t_hash, t_record->alias.name);
        t_hash = HashReference(t_hash, t_record->alias.target);
        break;
    case kTQTypeInfoKindNamed:
        t_hash = HashReference(t_hash, t_record->named.name);
        break;
    default:
        break;
    }
    return t_hash;
}

static bool TypeInfoDescribe(TQValueRef value, TQStringRef &r_description)
{
    TQTypeInfoRef t_type = static_cast<TQTypeInfoRef>(value);
    // Only the type itself is looked at, so an optional of a named type is described by its
    // address and not by the name of its base.
    TQStringRef t_prefix = TQTypeInfoIsOptional(t_type) ? TQSTR("optional ") : kTQEmptyString;
    TQStringRef t_label;
    if (TQTypeInfoIsNamed(t_type))
        t_label = TQValueRetain(TQNameGetString(RecordOf(t_type)->named.name));
    else if (!TQStringFormat(t_label, "unnamed[%p]", static_cast<void *>(t_type)))
        return false;
    bool t_success = TQStringFormat(r_description, "<type: %@%@>", static_cast<TQValueRef>(t_prefix),
                                    static_cast<TQValueRef>(t_label));
    TQValueRelease(t_label);
    return t_success;
}

// The entries are positional, so their order must follow the structure's declaration.
const TQValueKindOps kTQTypeInfoKindOps = {
    TypeInfoDestroy, nullptr, TypeInfoEqual, TypeInfoHash, TypeInfoDescribe,
};

// ---------------------------------------------------------------------------
// Start-up and shut-down

bool TQTypeInfoInitialize()
{
    // Each turn makes a builtin record and a named type, binds them and keeps the named one in its
    // global. A failure stops at once and leaves the globals filled so far, which
    // TQTypeInfoFinalize can release.
    for (unsigned i = 0; i < sizeof(kBuiltinKinds) / sizeof(kBuiltinKinds[0]); i++)
    {
        TQTypeInfoRef t_builtin;
        if (!TQBuiltinTypeInfoCreate(kBuiltinKinds[i], t_builtin))
            return false;
        const char *t_text = kBuiltinNames[i];
        uindex_t t_length = 0;
        while (t_text[t_length] != '\0')
            t_length++;
        TQNameRef t_name;
        if (!TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text), t_length, t_name))
        {
            TQValueRelease(t_builtin);
            return false;
        }
        TQTypeInfoRef t_named;
        bool t_success = TQNamedTypeInfoCreate(t_name, t_named);
        TQValueRelease(t_name);
        if (t_success)
        {
            t_success = TQNamedTypeInfoBind(t_named, t_builtin);
            if (t_success)
                *kBuiltinSlots[i] = TQValueRetain(t_named);
            TQValueRelease(t_named);
        }
        TQValueRelease(t_builtin);
        if (!t_success)
            return false;
    }
    return true;
}

void TQTypeInfoFinalize()
{
    for (TQTypeInfoRef *t_slot : kBuiltinSlots)
    {
        // Releasing the named type may free it, and with it the last reference to its builtin
        // record. Clearing the global afterwards keeps a second call from releasing it again.
        TQValueRelease(*t_slot);
        *t_slot = nullptr;
    }
}

// ===========================================================================
// Handler types' native-call caches (maintained with the handler values): the
// libffi layout types of the return value and parameters, built on first use,
// and the call interfaces prepared from them, one per calling convention.

#include "foundation/foreign.h"
#include "foundation/handler.h"

namespace
{

// One node of the list that hangs off a handler type. Each is allocated separately and never
// moved, so a pointer to its cif stays good while others are added.
struct TQHandlerPreparedInterface
{
    TQHandlerPreparedInterface *next;
    uint32_t abi;
    ffi_cif cif;
};

// The record stores plain pointers, so this helper and the next are the places that turn them back
// into their real types.
inline ffi_type **HandlerLayoutTypes(TQTypeInfoRecord *record)
{
    return reinterpret_cast<ffi_type **>(record->handler.layout_types);
}

inline TQHandlerPreparedInterface *HandlerPreparedInterfaces(TQTypeInfoRecord *record)
{
    return static_cast<TQHandlerPreparedInterface *>(record->handler.prepared);
}

// Entry 0 is the return type, entries 1 to n the parameters. Stored only when
// complete.
bool HandlerBuildLayoutTypes(TQTypeInfoRecord *record)
{
    // A handler with three parameters gets four entries. No terminator is needed, as libffi is
    // given the count.
    uindex_t t_count = record->handler.count;
    ffi_type **t_types;
    if (!TQMemoryAllocate((size_t(t_count) + 1) * sizeof(ffi_type *), t_types))
        return false;

    TQResolvedTypeInfo t_resolved;
    bool t_success = TQHandlerTypeInfoResolveType(record->handler.return_type, t_resolved);
    if (t_success)
    {
        // The undefined type is recognised by its named type, before the kinds are looked at. A
        // foreign return type uses its own layout.
        if (t_resolved.named_type == kTQNullTypeInfo)
            t_types[0] = &ffi_type_void;
        else if (KindOf(t_resolved.type) == kTQTypeInfoKindForeign)
            t_types[0] = TQForeignTypeInfoGetLayoutType(t_resolved.type);
        else
            t_types[0] = &ffi_type_pointer;  // a value reference
    }
    for (uindex_t i = 0; t_success && i < t_count; i++)
    {
        const TQHandlerTypeFieldInfo &t_parameter = record->handler.parameters[i];
        t_success = TQHandlerTypeInfoResolveType(t_parameter.type, t_resolved);
        if (!t_success)
            break;
        // Out and inout parameters pass the address of their storage.
        if (t_parameter.mode == kTQHandlerParameterModeIn && KindOf(t_resolved.type) == kTQTypeInfoKindForeign)
            t_types[i + 1] = TQForeignTypeInfoGetLayoutType(t_resolved.type);
        else
            t_types[i + 1] = &ffi_type_pointer;
    }
    if (!t_success)
    {
        TQMemoryDeallocate(t_types);
        return false;
    }
    // A failed build leaves layout_types null, so the next request tries again, for example once a
    // missing type has been bound.
    record->handler.layout_types = reinterpret_cast<void **>(t_types);
    return true;
}

}  // namespace

// The layout array and the prepared interfaces go together, because a cif keeps pointers into the
// array. Freeing only the array would leave every cached cif dangling.
static void HandlerTypeInfoFreeLayout(TQTypeInfoRecord *record)
{
    TQMemoryDeallocate(record->handler.layout_types);
    record->handler.layout_types = nullptr;
    TQHandlerPreparedInterface *t_entry = HandlerPreparedInterfaces(record);
    while (t_entry != nullptr)
    {
        // The next pointer is read before the node that holds it is freed.
        TQHandlerPreparedInterface *t_next = t_entry->next;
        TQMemoryDeallocate(t_entry);
        t_entry = t_next;
    }
    record->handler.prepared = nullptr;
}

// Gives the same kind of result as TQTypeInfoResolve, but by recursion and with the unbound-type
// error. A named type is opened by one level, and the references are borrowed.
bool TQHandlerTypeInfoResolveType(TQTypeInfoRef type, TQResolvedTypeInfo &r_resolved)
{
    switch (KindOf(type))
    {
    case kTQTypeInfoKindAlias:
        return TQHandlerTypeInfoResolveType(RecordOf(type)->alias.target, r_resolved);
    case kTQTypeInfoKindNamed:
        if (RecordOf(type)->named.bound == nullptr)
            return TQErrorThrowUnboundType(type);
        r_resolved = {false, type, RecordOf(type)->named.bound};
        return true;
    case kTQTypeInfoKindOptional:
        if (!TQHandlerTypeInfoResolveType(RecordOf(type)->optional.base, r_resolved))
            return false;
        // Set after the inner call, which overwrites the whole result and would clear the mark.
        r_resolved.is_optional = true;
        return true;
    default:
        r_resolved = {false, nullptr, type};
        return true;
    }
}

// Looks for an interface already prepared for this calling convention and prepares one if there is
// none. The result is owned by the handler type, so the caller does not free it. A named type
// shares the cache of the type it is bound to.
bool TQHandlerTypeInfoGetLayoutType(TQTypeInfoRef type, uint32_t abi, ffi_cif *&r_cif)
{
    TQTypeInfoRecord *t_record = Followed(type);
    for (TQHandlerPreparedInterface *t_entry = HandlerPreparedInterfaces(t_record); t_entry != nullptr;
         t_entry = t_entry->next)
        if (t_entry->abi == abi)
        {
            r_cif = &t_entry->cif;
            return true;
        }

    // The layout types do not depend on the calling convention: asking for two conventions builds
    // the array once and prepares two interfaces from it.
    if (t_record->handler.layout_types == nullptr && !HandlerBuildLayoutTypes(t_record))
        return false;

    TQHandlerPreparedInterface *t_entry;
    if (!TQMemoryAllocate(sizeof(TQHandlerPreparedInterface), t_entry))
        return false;
    ffi_type **t_types = HandlerLayoutTypes(t_record);
    // The first entry is passed as the return type and the rest as the arguments. The cif keeps
    // these pointers instead of copying the types.
    if (ffi_prep_cif(&t_entry->cif, ffi_abi(abi), t_record->handler.count, t_types[0], t_types + 1) != FFI_OK)
    {
        TQMemoryDeallocate(t_entry);
        return TQErrorThrowGeneric(TQSTR("unexpected libffi failure"));
    }
    // The node joins the list only after libffi has accepted it, so a later search never finds a
    // half-prepared interface.
    t_entry->abi = abi;
    t_entry->next = HandlerPreparedInterfaces(t_record);
    t_record->handler.prepared = t_entry;
    r_cif = &t_entry->cif;
    return true;
}
